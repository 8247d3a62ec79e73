// The warrant kernel: its layout over hand-built warrant rows, the
// underlying stock and expiry from the name table, dispatch, status files,
// ticks, the market trial state and the modes.
#include "decode/NameTableWriter.h"
#include "decode/SecondsCount.h"
#include "decode/StockNameLookup.h"
#include "foundation/Channel.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "kernel/DyCommodityTable.h"
#include "kernel/DyPacketRecord.h"
#include "kernel/TickData.h"
#include "markets/stock/KernelStockC.h"
#include "markets/stock/StockKernelACurStatusData.h"
#include "markets/stock/StockKernelATickData.h"
#include "markets/stock/StockKernelCCurStatusStructInfo.h"
#include "markets/stock/StockKernelCEntity.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "tickfile/StockTickFiles.h"
#include "support/TempRootFolder.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace N_ApKernel::N_Kernel;

namespace {

// The first two codes are warrants of the test name table. kOld is in no table row, so it stands
// for a warrant that has vanished from the list.
constexpr uint16_t kWarrant = 10001, kUnlinked = 10002, kOld = 10009;

// Kind 2 is the warrants' kind. Pass 0 to get the key of a listed stock, since the same code under
// another kind is another key.
T_StockInfoKeys tWarrantKernelKey(uint16_t wCode, uint16_t wKind = 2) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, wKind, wCode);
    return k;
}

// Copies the bytes instead of writing through an int32_t pointer, because row offsets such as 167
// or 171 are not aligned to four.
void vWarrantKernelPut32(uint8_t* pRow, int iOffset, int32_t v) { std::memcpy(pRow + iOffset, &v, 4); }

// Empties the channel in order of arrival, copying each message before vPopFront takes it away.
// Calling it and ignoring the result resets the channel, so that the next drain holds new notices
// alone.
std::vector<std::vector<uint8_t>> vWarrantKernelDrain(N_System::N_Channel::C_Channel& c) {
    std::vector<std::vector<uint8_t>> v;
    for (; c.bHasMessage(); c.vPopFront()) v.emplace_back(c.pFrontData(), c.pFrontData() + c.iFrontSize());
    return v;
}

// A data root of its own with a name table: 2330 (listed), two warrants
// (the first on 2330, expiring at 1700000000) and a listed record whose
// code a warrant row had before.
class WarrantKernel : public ::testing::Test, protected C_TempRootFolder {
protected:
    // The folder comes first, since the name table is written into it, and the listeners are open
    // before any kernel starts, so nothing sent during a start is missed. The clock stands at 5000
    // until a test moves it.
    void SetUp() override {
        vMakeRoot();
        m_oClock.m_dwTick = 5000;
        N_Platform::vSetClock(&m_oClock);
        using W = C_NameTableWriter;
        W w;
        w.vAddHeader({0, 0, 0, 0, 0, 0, 0, 0});
        // The order matters: the category bits, the pairs and the dates below name a stock by its
        // row index here, 0 to 3, not by its code.
        w.vAddStocks({W::tStock(0, 2330, "2330", "台積電"), W::tStock(0, 3001, "030003", "昔日權證"),
                      W::tStock(2, kWarrant, "030001", "台積電購01"), W::tStock(2, kUnlinked, "030002", "元大")});
        // One list per stock row: rows 0 and 1 carry bit 0, rows 2 and 3 bit 1. So 3001 counts as
        // a listed stock here although its name speaks of a warrant.
        w.vAddCategoryBits({{0}, {0}, {1}, {1}}, 4);
        w.vAddCategories({W::tCategory(0, "上市", "K0", "0"), W::tCategory(1, "權證", "K2", "2")});
        // Row 2 (code 10001) points to row 0 (2330). Row 3 gets neither a pair nor a date, which
        // makes it the case without underlying or expiry.
        w.vAddWarrantPairs({{2, 0}});
        w.vAddDates({{2, 1700000000}});
        ASSERT_TRUE(w.bWrite("XNAME8.STK"));
        ASSERT_TRUE(bLoadStockNameTable("XNAME8.STK"));
        m_oNotices.iOpenListener("StkKrnlCToDIRode");
        m_oTicks.iOpenListener("StkKrnlCToDIRode(Tick)");
    }
    // The kernel goes first, while the name tables, the clock and the folder it was started with
    // still exist. The folder goes last.
    void TearDown() override {
        m_pKernel.reset();
        vFreeNameTables();
        N_Platform::vSetClock(nullptr);
        vRemoveRoot();
    }
    // Starts a kernel on the current folder, so a second call in a test acts as a restart from the
    // files saved before. The returned reference dies with the kernel: after another rStart or a
    // reset of m_pKernel it must not be used.
    C_StockKernelCEntity& rStart(const char* pszMode = "讀寫") {
        // Without this the old kernel would live until the assignment below, that is, beside the
        // new one on the same files and channels.
        m_pKernel.reset();
        m_pKernel = std::make_unique<C_KernelStockC>();
        EXPECT_TRUE(m_pKernel->pGetEntity()->bInitial(pszMode));
        return *m_pKernel->pGetEntity();
    }
    bool bExists(const char* psz) const { return std::filesystem::exists(m_sRoot + "/" + psz); }

    // The platform holds this clock by address, so TearDown has to hand back nullptr before the
    // fixture is destroyed.
    N_Platform::C_ManualClock m_oClock;
    N_System::N_Channel::C_Channel m_oNotices, m_oTicks;
    std::unique_ptr<C_KernelStockC> m_pKernel;
};

// A hand-built warrant row read through the layout.
class WarrantLayout : public ::testing::Test {
protected:
    // Fills the minimum of a row: text code at 0, short name at 10 (three double-byte characters,
    // six bytes), code word at 20, kind word at 22. The rest stays zero, so a test sets just the
    // bytes it is about.
    void SetUp() override {
        const uint16_t wKind = 2, wCode = kWarrant;
        std::memcpy(m_abyRow, "030001", 6);
        std::memcpy(m_abyRow + 10, "台積購", 6);
        std::memcpy(m_abyRow + 20, &wCode, 2);
        std::memcpy(m_abyRow + 22, &wKind, 2);
        ASSERT_TRUE(m_oStore.InitFirst());
        // The data object reads m_abyRow in place. Tests can therefore change bytes after SetUp
        // and see the new values at the next read.
        m_pData = std::make_unique<T_StockKernelCCurStatusData>(nullptr, m_abyRow, &m_oStore, &m_oDy);
    }
    // The name must be one of the layout's: iGetIndexByName answers -1 for an unknown one, and
    // that index goes straight into pGetItem.
    int32_t iInt(const char* pszName) { return m_oInfo.pGetItem(m_oInfo.iGetIndexByName(pszName))->iGetInt32(m_pData.get()); }
    std::string sText(const char* pszName) {
        return m_oInfo.pGetItem(m_oInfo.iGetIndexByName(pszName))->sGetString(m_pData.get(), "?");
    }
    // The best-five block at 164: header byte at 166, pairs from 167.
    void vBook(int b, int s, int iPairs) {
        // The buy count starts at bit 1 and the sell count at bit 5: b = 2 and s = 2 give 4 | 64 =
        // 0x44.
        m_abyRow[166] = static_cast<uint8_t>(b << 1 | s << 5);
        for (int k = 0; k < iPairs; ++k) {
            // Pair k takes eight bytes, price 100 + k and then quantity 10 + k, so a value read
            // back tells which pair it came from. The buy pairs come first and the sell pairs
            // follow them.
            vWarrantKernelPut32(m_abyRow, 167 + 8 * k, 100 + k);
            vWarrantKernelPut32(m_abyRow, 171 + 8 * k, 10 + k);
        }
    }
    uint8_t m_abyRow[389] = {};
    L_XnameCurStatus m_oStore;
    C_DyCommodityTable m_oDy;
    C_StockKernelCCurStatusStructInfo m_oInfo;
    // Declared last and so destroyed first, before the row, the store and the dynamic table it
    // points to.
    std::unique_ptr<T_StockKernelCCurStatusData> m_pData;
};

TEST_F(WarrantLayout, FiftySevenFieldsByIndexNameAndType) {
    // Fields 0-47 are the listed layout's own; 48-56 the warrant's.
    const char* const kOwn[9][2] = {{"標的股代碼", "String"}, {"標的股名稱", "String"}, {"到期日", "String"},
                                    {"股名字體色", "Int32"},  {"股名背景色", "Int32"},  {"買賣盤狀態", "Int32"},
                                    {"漲跌停狀態", "Int32"},  {"內外盤狀態", "Int32"},  {"試撮合狀態", "Int32"}};
    C_StockKernelACurStatusStructInfo oListed;
    // Fatal on purpose: the loop below fetches items up to index 56 and uses them without a null
    // check.
    ASSERT_EQ(m_oInfo.iGetItemCount(), 57);
    for (int i = 0; i < 57; ++i) {
        N_ApKernel::T_CurStatusStructItem* p = m_oInfo.pGetItem(i);
        const std::string sName = i < 48 ? oListed.pGetItem(i)->sGetName() : kOwn[i - 48][0];
        const std::string sType = i < 48 ? oListed.pGetItem(i)->sGetType() : kOwn[i - 48][1];
        EXPECT_EQ(p->sGetName(), sName) << i;
        EXPECT_EQ(p->sGetType(), sType) << i;
        // Also proves the names unique: if two fields shared one, the lookup could not return both
        // indexes.
        EXPECT_EQ(m_oInfo.iGetIndexByName(sName), i);
    }
    EXPECT_EQ(m_oInfo.pGetItem(41)->sGetName(), "開收盤時間");
    EXPECT_EQ(m_oInfo.pGetItem(47)->sGetName(), "交易日");
    EXPECT_EQ(m_oInfo.iGetIndexByName("暫停交易狀態"), -1);
}

// Sell level n is pair b + n - 1. With b = 2 and s = 2 the first sell price is pair 2 (102) and
// the second sell quantity pair 3 (13), while a third level on either side is beyond its count and
// reads 0.
TEST_F(WarrantLayout, BestOrdersFromTheRowsOwnBlock) {
    const struct {
        int b, s;
        const char* pszItem;
        int32_t iExpected;
    } aCases[] = {
        {2, 2, "委買價一", 100}, {2, 2, "委買量二", 11}, {2, 2, "委買價三", 0},
        {2, 2, "委賣價一", 102}, {2, 2, "委賣量二", 13}, {2, 2, "委賣價三", 0},
        {3, 3, "委賣價三", 105},  // the sixth pair: b + 2
        {5, 5, "委賣量五", 19},  {0, 1, "委買價一", 0},  {0, 1, "委賣價一", 100},
    };
    for (const auto& c : aCases) {
        // The 83 bytes from 164 reach to the end of the tenth pair, as 167 + 10 * 8 = 247 = 164 +
        // 83.
        std::memset(m_abyRow + 164, 0, 83);
        vBook(c.b, c.s, c.b + c.s);
        EXPECT_EQ(iInt(c.pszItem), c.iExpected) << c.pszItem << " b=" << c.b << " s=" << c.s;
    }
    vBook(3, 2, 5);
    // Fields 45 and 46 add up the quantities of the buy and the sell side: pairs 0 to 2 make 33,
    // pairs 3 and 4 make 27.
    EXPECT_DOUBLE_EQ(m_oInfo.pGetItem(45)->dGetDouble(m_pData.get()), 10 + 11 + 12);
    EXPECT_DOUBLE_EQ(m_oInfo.pGetItem(46)->dGetDouble(m_pData.get()), 13 + 14);
    // A header claiming more levels than the block holds reads nothing beyond it.
    m_abyRow[166] = 7 << 1 | 7 << 5;
    // With seven buys claimed, the fifth sell would be pair 11, its quantity at 171 + 88 = 259,
    // past the block's end at 247. The answer has to be 0, not whatever the row holds there.
    EXPECT_EQ(iInt("委賣量五"), 0);
}

TEST_F(WarrantLayout, TrendKnowsNoExtendedTrading) {
    const struct {
        uint8_t t;
        int32_t iValue;
        const char* pszText;
    } aCases[] = {{0, 0, ""}, {1, 2, "趨跌"}, {2, 1, "趨漲"}, {3, 0, ""}};
    for (const auto& c : aCases) {
        // The six upper bits are set to show that the two lowest alone decide. The values cross
        // over: bits 1 give state 2 and bits 2 give state 1, while 3 counts as no trend.
        m_abyRow[273] = static_cast<uint8_t>(0xFC | c.t);
        EXPECT_EQ(iInt("趨漲跌狀態"), c.iValue) << int(c.t);
        EXPECT_EQ(sText("趨漲跌狀態"), c.pszText) << int(c.t);
    }
}

TEST_F(WarrantLayout, ColoursAndTrialTestsOfTheWarrant) {
    EXPECT_EQ(iInt("股名字體色"), 0xFFFFFF);
    EXPECT_EQ(iInt("股名背景色"), 0);
    C_DataSetTable t;
    m_oInfo.pGetItem(51)->vPrepareColumn(&t);
    // A false return means the column did not change. The name's colour is constant, so it gives
    // no update even on a freshly prepared column.
    EXPECT_FALSE(m_oInfo.pGetItem(51)->bUpdateColumn(m_pData.get(), &t));
    EXPECT_FALSE(m_oInfo.pGetItem(39)->bUpdateColumn(m_pData.get(), &t));
    EXPECT_EQ(iInt("小數位數"), 2);

    // In trial matching: the value test shows the trial price, the mark is
    // never given, and both tests create "##TSE" field 234.
    m_abyRow[305] = 0x08;
    // Offset 98 holds the last trade price and 306 the trial price. Bit 0x08 of byte 305 chooses
    // between them, so the two differ to show which was read.
    vWarrantKernelPut32(m_abyRow, 98, 500);
    vWarrantKernelPut32(m_abyRow, 306, 510);
    // The market's record has to exist beforehand. Reading the price then adds field 234 to it, so
    // this getter has a side effect on the dynamic table.
    m_oDy.bAddOrUpdate("##TSE", 0, 1);
    EXPECT_EQ(iInt("成交價"), 510);
    EXPECT_TRUE(m_oDy.oFind("##TSE")->bHasField(234));
    EXPECT_EQ(m_oInfo.pGetItem(6)->iGetMark(m_pData.get()), 0);
    // A second table, because the price read above has already created field 234 in m_oDy. Here
    // the field can come from item 56 alone.
    C_DyCommodityTable oDy;
    oDy.bAddOrUpdate("##TSE", 0, 1);
    T_StockKernelCCurStatusData h(nullptr, m_abyRow, &m_oStore, &oDy);
    EXPECT_EQ(m_oInfo.pGetItem(56)->iGetInt32(&h), 1);
    EXPECT_TRUE(oDy.oFind("##TSE")->bHasField(234));
    EXPECT_EQ(sText("試撮合狀態"), "試撮合");
    m_abyRow[305] = 0;
    EXPECT_EQ(sText("試撮合狀態"), "");
    EXPECT_EQ(iInt("成交價"), 500);
}

// One switch of the state takes two successful updates before the column is settled, so a single
// call does not bring the new value across.
TEST_F(WarrantLayout, TrialStateWriteReportsTheSwitchFirst) {
    C_DataSetTable t;
    N_ApKernel::T_CurStatusStructItem* p = m_oInfo.pGetItem(56);
    // The snapshot records the row while the trial bit is still clear. Setting the bit afterwards
    // is what makes the first update a switch.
    m_oInfo.vFillSnapshot(&t, m_pData.get());
    m_abyRow[305] = 0x08;
    EXPECT_TRUE(p->bUpdateColumn(m_pData.get(), &t));   // the new state alone
    EXPECT_TRUE(p->bUpdateColumn(m_pData.get(), &t));   // then its value
    EXPECT_FALSE(p->bUpdateColumn(m_pData.get(), &t));  // nothing new
}

TEST_F(WarrantLayout, StatusFieldsAsTheListedOnes) {
    // The last price equals the 330 at offset 70, the upper limit, and not the 270 at 74, so the
    // limit state is 1. The book further down has a sell level and no buy level, which gives the
    // order state 2.
    vWarrantKernelPut32(m_abyRow, 98, 330);
    vWarrantKernelPut32(m_abyRow, 70, 330);
    vWarrantKernelPut32(m_abyRow, 74, 270);
    const int16_t iInOut = 12;
    std::memcpy(m_abyRow + 134, &iInOut, 2);
    vBook(0, 1, 1);
    EXPECT_EQ(iInt("漲跌停狀態"), 1);
    EXPECT_EQ(sText("漲跌停狀態"), "漲停");
    EXPECT_EQ(iInt("內外盤狀態"), 2);
    EXPECT_EQ(iInt("買賣盤狀態"), 2);
    EXPECT_EQ(sText("名稱"), "台積購");
    // The name at offset 39 wins over the short one at 10 once it is filled. While it was empty,
    // the check above got the short name.
    std::memcpy(m_abyRow + 39, "台積電購01", 10);
    EXPECT_EQ(sText("名稱"), "台積電購01");
    EXPECT_EQ(sText("代碼"), "030001");
}

TEST_F(WarrantKernel, UnderlyingAndExpiryFromTheNameTable) {
    C_StockKernelCCurStatusStructInfo oInfo;
    uint8_t abyRow[389] = {};
    const uint16_t wKind = 2;
    std::memcpy(abyRow + 22, &wKind, 2);
    L_XnameCurStatus oStore;
    // No dynamic table is given, and the row holds nothing but kind and code word. Fields 48 to 50
    // must get their texts through the name table from these two.
    T_StockKernelCCurStatusData h(nullptr, abyRow, &oStore, nullptr);
    const struct {
        uint16_t wCode;
        const char *pszCode, *pszName, *pszExpiry;
    } aCases[] = {{kWarrant, "2330", "台積電", "23/11/14"}, {kUnlinked, "", "", ""}, {4444, "", "", ""}};
    for (const auto& c : aCases) {
        std::memcpy(abyRow + 20, &c.wCode, 2);
        EXPECT_EQ(oInfo.pGetItem(48)->sGetString(&h, "?"), c.pszCode) << c.wCode;
        EXPECT_EQ(oInfo.pGetItem(49)->sGetString(&h, "?"), c.pszName) << c.wCode;
        EXPECT_EQ(oInfo.pGetItem(50)->sGetString(&h, "?"), c.pszExpiry) << c.wCode;
    }
    // The lookup is made at each read, not kept from the loop above: with the tables freed, the
    // same warrant has no underlying any more.
    vFreeNameTables();
    std::memcpy(abyRow + 20, &kWarrant, 2);
    EXPECT_EQ(oInfo.pGetItem(48)->sGetString(&h, "?"), "");
}

// A 'P' packet is taken here when byte 3 is 2 and byte 5 is 'Q'. Changing either refuses it, and
// so does a length of five, which has no byte 5. A 'Z' packet is taken at eight bytes and refused
// at nine.
TEST(WarrantDispatch, OwnPacketTypesOnly) {
    const struct {
        std::vector<uint8_t> v;
        bool bTaken;
    } aCases[] = {
        {{'S', 'D'}, true},           {{0xFB}, true},
        {{0xFC}, true},               {{'P', 1, 2, 2, 0, 'Q'}, true},
        {{'P', 1, 2, 2, 0, 'O'}, false}, {{'P', 1, 2, 1, 0, 'Q'}, false},
        {{'P', 1, 2, 2, 0}, false},   {{'O', 0}, false},
        {{0xFD}, false},              {{'Z', 0, 0, 0, 1, 2, 3, 4}, true},
        {{'Z', 0, 0, 0, 1, 2, 3, 4, 5}, false}, {{0x80}, false},
    };
    for (const auto& c : aCases)
        EXPECT_EQ(C_KernelStockC::bTakesPacket(c.v.data(), int(c.v.size())), c.bTaken) << int(c.v[0]) << " " << c.v.size();
}

TEST_F(WarrantKernel, RowsFromTheCategoryAndBackFromItsFiles) {
    C_StockKernelCEntity& e = rStart();
    EXPECT_EQ(m_pKernel->rName(), "權證");
    EXPECT_TRUE(m_pKernel->bHasCommodity(tWarrantKernelKey(kWarrant)));
    EXPECT_TRUE(m_pKernel->bHasCommodity(tWarrantKernelKey(kUnlinked)));
    EXPECT_FALSE(m_pKernel->bHasCommodity(tWarrantKernelKey(2330, 0)));
    EXPECT_EQ(m_pKernel->GetKeyByText("代碼", "030001"), tWarrantKernelKey(kWarrant));
    // Offset 102 is what field 8 reads. The odd value 4321 marks the row, to be found again after
    // the restart.
    vWarrantKernelPut32(e.pFindRow(tWarrantKernelKey(kWarrant)), 102, 4321);
    // A warrant row the table no longer lists as a warrant, and one it
    // does not list at all.
    for (const auto& [wCode, pszCode] : {std::pair<uint16_t, const char*>{3001, "030003"}, {kOld, "030009"}}) {
        // Sixty bytes are enough to add a row. Code 3001 is in the name table under kind 0, kOld
        // not at all, so the two rows are stale in different ways.
        uint8_t ab[60] = {};
        std::memcpy(ab, pszCode, 6);
        const uint16_t wKind = 2;
        std::memcpy(ab + 20, &wCode, 2);
        std::memcpy(ab + 22, &wKind, 2);
        ASSERT_TRUE(e.pStore()->bAddItemRow(ab, true));
    }
    e.rDy().bAddOrUpdate("030001", 0, 1);
    e.vSaveStatusFiles();
    EXPECT_TRUE(bExists("CUR_SUBS.DAT"));
    EXPECT_TRUE(bExists("DYCUR_SUBS.DAT"));
    EXPECT_FALSE(bExists("HNT_SUBS.DAT"));
    EXPECT_FALSE(bExists("HNT_STK.DAT"));
    // Rows are saved at their full width of 389 bytes, also the two handed in with 60, which makes
    // 1945 bytes in all.
    EXPECT_EQ(std::filesystem::file_size(m_sRoot + "/CUR_SUBS.DAT"), 5u * 389u);

    // The restart reads the files just saved. From here on the reference e is dead, and the tests
    // go through m_pKernel.
    rStart();
    EXPECT_EQ(m_pKernel->pGetEntity()->rDy().iSize(), 1);
    // Both stale rows were in the saved file, yet neither comes back: a saved row needs a warrant
    // of the same code in the name table.
    EXPECT_FALSE(m_pKernel->bHasCommodity(tWarrantKernelKey(3001)));
    EXPECT_FALSE(m_pKernel->bHasCommodity(tWarrantKernelKey(kOld)));
    // The caller owns the new object, hence the unique_ptr. The cast shows that the kernel makes
    // its own data type and not just the base.
    std::unique_ptr<N_ApKernel::T_Data> p(m_pKernel->pNewCurStatusData(tWarrantKernelKey(kWarrant)));
    ASSERT_NE(dynamic_cast<T_StockKernelCCurStatusData*>(p.get()), nullptr);
    EXPECT_EQ(m_pKernel->pGetCurStatusStructInfo()->pGetItem(8)->iGetInt32(p.get()), 4321);
    EXPECT_EQ(m_pKernel->pGetCurStatusStructInfo()->pGetItem(0)->sGetString(p.get(), ""), "台積電購01");
}

// A client's login saves the status files at once, with the warrant
// kernel's own line (no prefix); the same for the emerging-stock kernel.
TEST_F(WarrantKernel, AClientLoginSavesWithItsOwnLine) {
    C_StockKernelCEntity& e = rStart();
    const uint8_t abPacket[] = {0x80, 0, 0};
    m_oClock.m_dwTick = 6000;
    e.bDecodePacket(abPacket, sizeof abPacket);  // the first packet saves
    N_System::N_Channel::C_Channel oLogin;
    oLogin.iOpenBroadcaster("Client登入");
    const char kLogin[] = "Client登入";
    // The size includes the terminating zero, so the text arrives as a C string.
    oLogin.iSend(kLogin, sizeof kLogin);
    // Capturing starts after the first packet's save and after the login message. The line can
    // then come from nothing but the second packet, which is where the login is acted on.
    C_TraceCapture trace;
    m_oClock.m_dwTick = 7000;
    e.bDecodePacket(abPacket, sizeof abPacket);
    EXPECT_TRUE(trace.bHasLineStarting("Client Login 寫STKC CurrentStatus檔案"));
}

TEST_F(WarrantKernel, ModesReadOnlyAndOther) {
    C_StockKernelCEntity& e = rStart("唯讀");
    // The length is given because the packet contains a zero byte.
    e.bDecodePacket(reinterpret_cast<const uint8_t*>("S\x80\x00"), 3);
    e.vSaveStatusFiles();
    // Destroying the kernel before looking for the files also covers a save on shutdown: read-only
    // mode must not write at any of these points.
    m_pKernel.reset();
    EXPECT_FALSE(bExists("CUR_SUBS.DAT"));
    EXPECT_FALSE(bExists("DYCUR_SUBS.DAT"));

    C_StockKernelCEntity& e2 = rStart("其他");
    EXPECT_EQ(e2.pStore()->pTickQueue(), nullptr);
    EXPECT_EQ(e2.pTickManager(), nullptr);
    vWarrantKernelPut32(e2.pFindRow(tWarrantKernelKey(kWarrant)), 102, 77);
    N_System::N_Channel::C_Channel oReload;
    oReload.iOpenListener("需要重新Reload的Kernel");
    // In this mode a clear neither asks for a reload nor touches the rows: the 77 written above is
    // still there at the end.
    e2.vClear("清盤");
    EXPECT_FALSE(oReload.bHasMessage());
    std::unique_ptr<N_ApKernel::T_Data> p(m_pKernel->pNewCurStatusData(tWarrantKernelKey(kWarrant)));
    EXPECT_EQ(m_pKernel->pGetCurStatusStructInfo()->pGetItem(8)->iGetInt32(p.get()), 77);
}

TEST_F(WarrantKernel, TicksLandInTheSubsFilesAndLiveOnesTheHub) {
    C_StockKernelCEntity& e = rStart();
    // T_PacketDate takes year, day, month, so this is 17 December 2026.
    e.vSetTradeDate(static_cast<int32_t>(lDateTimeToSeconds(T_PacketDate{2026, 17, 12}, T_PacketTime{0, 0, 0, 0})));
    I_NotifyQueue* pQueue = e.pStore()->pTickQueue();
    ASSERT_NE(pQueue, nullptr);
    auto vUnit = [](int32_t iPrice, bool bLive, uint32_t dwCount) {
        std::vector<uint8_t> v(44, 0);
        const uint16_t wTime = 33000, wCode = kWarrant, wKind = 2;
        std::memcpy(v.data(), &wTime, 2);
        // The third value is the trade price. Its neighbours differ from it by one, so reading the
        // wrong one shows.
        const int32_t a[4] = {iPrice - 1, iPrice + 1, iPrice, 5};
        std::memcpy(v.data() + 2, a, 16);
        std::memcpy(v.data() + 20, &wCode, 2);
        std::memcpy(v.data() + 22, &wKind, 2);
        std::memcpy(v.data() + 24, "030001", 6);
        std::memcpy(v.data() + 34, &dwCount, 4);
        v[38] = bLive ? 0x80 : 0;
        return v;
    };
    // The counts 0, 1, 1 equal the ticks held before each unit. The one with price 0 is not
    // stored, so the third takes its place as tick 1, and two ticks remain.
    for (auto v : {vUnit(150, true, 0), vUnit(0, true, 1), vUnit(151, false, 1)}) {
        pQueue->bPush(v.data(), int32_t(v.size()));
        e.vProcessTickNotifyQueue();
    }
    e.vRoutine();
    const auto vNotices = vWarrantKernelDrain(m_oTicks);
    ASSERT_EQ(vNotices.size(), 1u);  // the live tick; price 0 and a re-sent tick give none
    EXPECT_EQ(std::memcmp(vNotices[0].data(), tWarrantKernelKey(kWarrant).abyKey, 11), 0);

    // The kind asked for is not the warrants' own, yet the kernel answers with its warrant ticks.
    // Further down nullptr is accepted as well.
    std::unique_ptr<N_ApKernel::T_TickData> p(m_pKernel->pNewTickData(tWarrantKernelKey(kWarrant), "借券可賣"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->sGetTickKind(), "權證Tick");
    p->vLock();
    ASSERT_EQ(p->iGetCount(), 2);
    N_ApKernel::C_TickStructInfo& rTicks = *m_pKernel->pGetTickStructInfo();
    ASSERT_EQ(rTicks.iGetItemCount(), 5);
    EXPECT_EQ(rTicks.pGetItem(rTicks.iGetIndexByName("成交價"))->iGetInt32(p.get(), 1), 151);
    EXPECT_EQ(rTicks.pGetItem(0)->iGetInt32(p.get(), 0), 33000);
    p->vUnlock();
    // The day's file of the warrants.
    bool bSubs = false;
    for (const auto& f : std::filesystem::recursive_directory_iterator(m_sRoot))
        if (f.path().filename().string().find("SUBS") != std::string::npos) bSubs = true;
    EXPECT_TRUE(bSubs);
    // An unknown code gives an empty object, not nullptr, and reading index 0 of it returns 0.
    std::unique_ptr<N_ApKernel::T_TickData> q(m_pKernel->pNewTickData(tWarrantKernelKey(4444), nullptr));
    ASSERT_NE(q, nullptr);
    q->vLock();
    EXPECT_EQ(q->iGetCount(), 0);
    EXPECT_EQ(rTicks.pGetItem(3)->iGetInt32(q.get(), 0), 0);
}

TEST_F(WarrantKernel, MarketTrialEndNotifiesEveryWarrant) {
    N_System::N_Channel::C_Channel oOut;
    oOut.iOpenBroadcaster("0x003CCur");
    C_StockKernelCEntity& e = rStart();
    // Sends field 234 for one key as a serialized dynamic record and lets the kernel work it off
    // at once, so the caller can drain the notices right after.
    auto vSend = [&](const char* pszKey, int32_t iState) {
        T_DyPacketRecord r;
        ASSERT_TRUE(r.bSetTextKey(1, 3, pszKey));
        r.bAddValue(234, iState);
        const uint8_t* p = r.pSerialize();
        oOut.iSend(p, r.iGetSerializedLength());
        e.vProcessDynamicNotices();
    };
    // Throws away whatever the start has sent, so the counts below begin at zero.
    vWarrantKernelDrain(m_oNotices);
    vSend("##TSE", 1);
    EXPECT_EQ(e.iMarketTrialState(), 1);
    EXPECT_TRUE(vWarrantKernelDrain(m_oNotices).empty());
    // The change from 1 to 2 is the trigger: one notice for each of the two warrants. State 1
    // before was just remembered, and the repeated 2 below gives nothing.
    vSend("##TSE", 2);
    const auto v = vWarrantKernelDrain(m_oNotices);
    ASSERT_EQ(v.size(), 2u);
    for (const auto& n : v) {
        // Four bytes of head and the 11-byte key. Byte 2 of the key, at 6 in the message, is the
        // low byte of the kind word.
        ASSERT_EQ(n.size(), 15u);
        EXPECT_EQ(n[4 + 2], 2);  // kind word 2
    }
    vSend("##TSE", 2);
    EXPECT_TRUE(vWarrantKernelDrain(m_oNotices).empty());
    // Under a warrant's own code the field concerns that warrant alone, so there is one notice and
    // not two.
    vSend("030002", 0);
    const auto w = vWarrantKernelDrain(m_oNotices);
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(std::memcmp(w[0].data() + 4, tWarrantKernelKey(kUnlinked).abyKey, 11), 0);
    vSend("2330", 0);  // a listed stock: not the warrants' notice
    EXPECT_TRUE(vWarrantKernelDrain(m_oNotices).empty());
}

TEST_F(WarrantKernel, TradeDateFromAFileOfSixBytesOnly) {
    // With 5 or 8 bytes the first four still hold a valid date, yet the kernel ignores the file
    // and leaves date and day at 0. The length alone decides.
    for (size_t n : {5u, 8u, 6u}) {
        const int32_t lDate = static_cast<int32_t>(lDateTimeToSeconds(T_PacketDate{2026, 3, 4}, T_PacketTime{}));
        uint8_t ab[8] = {};
        std::memcpy(ab, &lDate, 4);
        // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
        // before rStart reads them. Each round replaces the file.
        std::ofstream(m_sRoot + "/CVS_TI.DAT", std::ios::binary).write(reinterpret_cast<char*>(ab), std::streamsize(n));
        C_StockKernelCEntity& e = rStart();
        EXPECT_EQ(e.lTradeDate(), n == 6 ? lDate : 0) << n;
        EXPECT_EQ(e.byDay(), n == 6 ? 3 : 0) << n;
    }
}

TEST_F(WarrantKernel, ClearingBroadcastsItsReloadText) {
    C_StockKernelCEntity& e = rStart();
    vWarrantKernelPut32(e.pFindRow(tWarrantKernelKey(kWarrant)), 102, 88);
    N_System::N_Channel::C_Channel oReload;
    oReload.iOpenListener("需要重新Reload的Kernel");
    // The reason text decides about the broadcast: this one stays silent, while the manual clear
    // below sends the reload text.
    e.vClear("收盤");
    EXPECT_FALSE(oReload.bHasMessage());
    e.vClear("手動清盤");
    ASSERT_TRUE(oReload.bHasMessage());
    // Four double-byte characters and the terminating zero.
    EXPECT_EQ(oReload.iFrontSize(), 9);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(oReload.pFrontData())), "台灣權證");
    std::unique_ptr<N_ApKernel::T_Data> p(m_pKernel->pNewCurStatusData(tWarrantKernelKey(kWarrant)));
    // The 88 written at offset 102 is gone after the two clears, unlike in the mode without a tick
    // queue, where the row keeps its value.
    EXPECT_EQ(m_pKernel->pGetCurStatusStructInfo()->pGetItem(8)->iGetInt32(p.get()), 0);
}

}  // namespace
