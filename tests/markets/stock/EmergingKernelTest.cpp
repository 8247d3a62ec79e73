// The emerging-stock kernel: its layout over hand-built rows, the check of
// its rows against the name file (and that file's damage), dispatch, status
// files, ticks without notices, the commodity list and the routine's guard.
#include "support/TempRootFolder.h"
#include "decode/EmergingRowFormat.h"
#include "decode/NameTableWriter.h"
#include "decode/OldNameList.h"
#include "decode/SectionFile.h"
#include "decode/SecondsCount.h"
#include "foundation/Channel.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "kernel/DyCommodityTable.h"
#include "kernel/DyPacketRecord.h"
#include "kernel/DyValue.h"
#include "kernel/KernelFactory.h"
#include "kernel/TickData.h"
#include "markets/stock/OCSKernel.h"
#include "markets/stock/OCSKernelCurStatus.h"
#include "markets/stock/OCSKernelEntity.h"
#include "markets/stock/StockKernelATickData.h"
#include "platform/Clock.h"
#include "platform/TraceSink.h"

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

using namespace N_ApKernel::N_Kernel;

namespace {

// Kind 112 is the default because the stocks of these tests are filed under it; a row is found
// only by kind and code together.
T_StockInfoKeys tKey(uint16_t wCode, uint16_t wKind = 112) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, wKind, wCode);
    return k;
}

// Copies the bytes because the row and packet offsets, such as 135, need not be aligned for a
// direct 32-bit store.
void vPut32(uint8_t* p, int iAt, int32_t v) { std::memcpy(p + iAt, &v, 4); }
void vPut16(uint8_t* p, int iAt, uint16_t v) { std::memcpy(p + iAt, &v, 2); }

// Empties the channel and returns copies of its messages. Each is copied before vPopFront drops
// it, and a second call sees only what arrived in between.
std::vector<std::vector<uint8_t>> vDrain(N_System::N_Channel::C_Channel& c) {
    std::vector<std::vector<uint8_t>> v;
    for (; c.bHasMessage(); c.vPopFront()) v.emplace_back(c.pFrontData(), c.pFrontData() + c.iFrontSize());
    return v;
}

// Taken by the tap and by each reader of g_vTrace. The list is global and outlives a test, so the
// kernel fixture clears it in SetUp.
std::mutex g_traceLock;
std::vector<std::string> g_vTrace;
// Going through c_str() keeps the text only up to its first zero byte.
void vTap(void*, const N_Platform::T_TraceMessage& m) {
    std::lock_guard<std::mutex> h(g_traceLock);
    g_vTrace.push_back(m.sData.c_str());
}
// Looks for a part of a line, so a test can leave out what surrounds the text it expects.
bool bTraced(const std::string& s) {
    std::lock_guard<std::mutex> h(g_traceLock);
    for (const std::string& t : g_vTrace)
        if (t.find(s) != std::string::npos) return true;
    return false;
}

// The record must exist before oFind can give it, so it is added or updated first. The value is
// stored in its encoded form, with the length the encoder returns.
void vSetDy(C_DyCommodityTable& t, const char* pszKey, int32_t iField, int32_t iValue) {
    t.bAddOrUpdate(pszKey, 0, 1);
    uint8_t ab[8];
    t.oFind(pszKey)->oGetValue(iField)->bSetData(ab, iEncodeDyInt32(iValue, ab));
}

// A single row without a kernel behind it: the items read m_abyRow and m_oDy through m_pData. The
// tests change the bytes after SetUp and see the new values at once, because the data object
// refers to the row instead of copying it.
class EmergingLayout : public ::testing::Test {
protected:
    void SetUp() override {
        const uint16_t wKind = 112, wCode = 7402;
        std::memcpy(m_abyRow, "7402", 4);
        // Each Chinese character takes two bytes in these strings, so two characters fill four
        // bytes.
        std::memcpy(m_abyRow + 10, "錦明", 4);
        vPut16(m_abyRow, 20, wCode);
        vPut16(m_abyRow, 22, wKind);
        m_pData = std::make_unique<T_OCSKernel_CurStatusData>(m_abyRow, nullptr, nullptr, &m_oDy);
    }
    N_ApKernel::T_CurStatusStructItem& rItem(const char* pszName) {
        const int i = m_oInfo.iGetIndexByName(pszName);
        // A fatal ASSERT cannot be used in a function that returns a value, so a wrong name is
        // reported here and the test goes on.
        EXPECT_GE(i, 0) << pszName;
        return *m_oInfo.pGetItem(i);
    }
    int32_t iInt(const char* pszName) { return rItem(pszName).iGetInt32(m_pData.get()); }
    // The "?" is the text handed in for an item that has none of its own, which lets a test tell
    // that case from an empty string.
    std::string sText(const char* pszName) { return rItem(pszName).sGetString(m_pData.get(), "?"); }

    // Zero-filled, so a field a test has not written reads as 0. Row and dynamic table are
    // declared before m_pData and therefore outlive the object that points into them.
    uint8_t m_abyRow[389] = {};
    C_DyCommodityTable m_oDy;
    C_OCSKernel_CurStatusStructInfo m_oInfo;
    std::unique_ptr<T_OCSKernel_CurStatusData> m_pData;
};

TEST_F(EmergingLayout, FortySevenFieldsReadTheirRowPlaces) {
    ASSERT_EQ(m_oInfo.iGetItemCount(), 47);
    // Each plain field at its own place: a distinct value per offset.
    const struct {
        const char* pszName;
        int iOffset;
    } aCases[] = {{"委買價一", 82}, {"委買量一", 98},  {"委賣價一", 86}, {"委賣量一", 102}, {"成交價", 90},
                  {"現成交量", 94}, {"最高價", 74},    {"最低價", 78},   {"今日均", 66},    {"參考價", 70},
                  {"昨日均", 70},   {"股票數量", 118}, {"筆數", 114},    {"總成交量", 110}, {"總金額", 106},
                  {"開盤價", 135},  {"委買價二", 142}, {"委賣價二", 146}, {"委買量二", 150}, {"委賣量二", 154},
                  {"委買價五", 190}, {"委賣量五", 202}};
    // All values are written before any is read, so an item that reads a neighbour's place, or a
    // field that overlaps another, shows a wrong number. 參考價 and 昨日均 share offset 70 and both
    // expect 1070. The further price levels lie 16 bytes apart: level two's bid is at 142, level
    // five's at 142 + 3 * 16 = 190.
    for (const auto& c : aCases) vPut32(m_abyRow, c.iOffset, 1000 + c.iOffset);
    for (const auto& c : aCases) EXPECT_EQ(iInt(c.pszName), 1000 + c.iOffset) << c.pszName;
    // Other tests fetch items by number, so the order is part of the layout; 46 is the last of the
    // 47.
    EXPECT_EQ(m_oInfo.pGetItem(30)->sGetName(), "委買價二");
    EXPECT_EQ(m_oInfo.pGetItem(46)->sGetName(), "金額");
    EXPECT_EQ(sText("名稱"), "錦明");
    // The longer name at offset 39 takes precedence once it is filled; until then the name at
    // offset 10 is shown.
    std::memcpy(m_abyRow + 39, "錦明實業", 8);
    EXPECT_EQ(sText("名稱"), "錦明實業");
    EXPECT_EQ(sText("代碼"), "7402");
    EXPECT_EQ(sText("輸入碼"), "7402");
    EXPECT_EQ(iInt("小數位數"), 2);
}

// Ties the items to the N_EmergingRow constants and accessors, so that an offset changed on one
// side alone makes the test fail.
TEST_F(EmergingLayout, EveryRowItemReadsTheRowFormatsOffset) {
    namespace E = N_EmergingRow;
    const struct {
        const char* pszName;
        int32_t iAt;
    } aCases[] = {{"委買價一", E::kBid},           {"委買量一", E::kBidVolume},     {"委賣價一", E::kAsk},
                  {"委賣量一", E::kAskVolume},     {"成交價", E::kLast},            {"現成交量", E::kTickVolume},
                  {"最高價", E::kHigh},            {"最低價", E::kLow},             {"今日均", E::kAverage},
                  {"參考價", E::kYesterdayAverage}, {"昨日均", E::kYesterdayAverage}, {"股票數量", E::kShares},
                  {"筆數", E::kTrades},            {"總成交量", E::kTotalVolume},   {"總金額", E::kAmount},
                  {"開盤價", E::kOpen},            {"委買價二", E::iLevelBidAt(2)}, {"委買量二", E::iLevelBidVolumeAt(2)},
                  {"委賣價二", E::iLevelAskAt(2)}, {"委賣量二", E::iLevelAskVolumeAt(2)},
                  {"委買價三", E::iLevelBidAt(3)}, {"委買量三", E::iLevelBidVolumeAt(3)},
                  {"委賣價三", E::iLevelAskAt(3)}, {"委賣量三", E::iLevelAskVolumeAt(3)},
                  {"委買價四", E::iLevelBidAt(4)}, {"委買量四", E::iLevelBidVolumeAt(4)},
                  {"委賣價四", E::iLevelAskAt(4)}, {"委賣量四", E::iLevelAskVolumeAt(4)},
                  {"委買價五", E::iLevelBidAt(5)}, {"委買量五", E::iLevelBidVolumeAt(5)},
                  {"委賣價五", E::iLevelAskAt(5)}, {"委賣量五", E::iLevelAskVolumeAt(5)}};
    for (const auto& c : aCases) vPut32(m_abyRow, c.iAt, 5000 + c.iAt);
    for (const auto& c : aCases) EXPECT_EQ(iInt(c.pszName), 5000 + c.iAt) << c.pszName;
    for (int iLevel = 1; iLevel <= 5; ++iLevel) {
        // The accessors agree with the items level by level.
        static const char* const kDigits[] = {"", "一", "二", "三", "四", "五"};
        // The loop includes level one, whose fields lie apart from those of the deeper levels, so
        // the accessor has to treat it as a case of its own.
        EXPECT_EQ(E::iBid(m_abyRow, iLevel), iInt((std::string("委買價") + kDigits[iLevel]).c_str())) << iLevel;
        EXPECT_EQ(E::iAskVolume(m_abyRow, iLevel), iInt((std::string("委賣量") + kDigits[iLevel]).c_str())) << iLevel;
    }
    // Above 32767, so a signed 16-bit read would turn the time negative.
    vPut16(m_abyRow, E::kTradeTime, 41000);
    m_abyRow[E::kTradingState] = 7;
    EXPECT_EQ(iInt("成交時間"), 41000);
    EXPECT_EQ(iInt("交易狀態"), 7);
}

TEST_F(EmergingLayout, PackedDatesUnsignedWordsAndTheAmount) {
    // The low byte is the day and the high byte holds year and month, one hex digit each: 0xD70F
    // is year 13, month 7, day 15, and 0x1A05 is year 1, month 10, day 5.
    vPut16(m_abyRow, 126, 0xD70F);
    vPut16(m_abyRow, 124, 0x1A05);
    vPut16(m_abyRow, 122, 50000);
    // This state byte widens without sign to 240, while the same 0xF0 as a day byte reads as -16
    // below.
    m_abyRow[130] = 0xF0;
    EXPECT_EQ(iInt("交易日月份"), 7);
    EXPECT_EQ(iInt("交易日日期"), 15);
    EXPECT_EQ(sText("前一交易日"), "13-07-15");
    EXPECT_EQ(sText("狀態日"), "01-10-05");
    EXPECT_EQ(iInt("前一交易日期"), 0xD70F);  // widened without sign
    EXPECT_EQ(iInt("成交時間"), 50000);
    EXPECT_EQ(iInt("交易狀態"), 0xF0);
    vPut16(m_abyRow, 126, 0x07F0);
    EXPECT_EQ(iInt("交易日日期"), -16);  // a signed byte
    const struct {
        int32_t iAmount, iMillions;
    } aAmounts[] = {{2999999, 2}, {-2999999, -2}, {999999, 0}, {1000000, 1}};
    // The division by a million cuts toward zero on both sides: -2999999 gives -2, not -3, and
    // 999999 gives 0.
    for (const auto& c : aAmounts) {
        vPut32(m_abyRow, 106, c.iAmount);
        EXPECT_EQ(iInt("金額"), c.iMillions) << c.iAmount;
    }
}

TEST_F(EmergingLayout, SessionTableOnlyForKind112) {
    C_DataSetTable t;
    rItem("開收盤時間").vGetTable(m_pData.get(), t);
    // The times are seconds of the day: 32400 is 09:00 and 54000 is 15:00.
    EXPECT_EQ(t.tBegin().tGetCell("開盤時間").lGetInt32(), 32400);
    EXPECT_EQ(t.tBegin().tGetCell("收盤時間").lGetInt32(), 54000);
    vPut16(m_abyRow, 22, 1);
    C_DataSetTable u;
    rItem("開收盤時間").vGetTable(m_pData.get(), u);
    // Either no body at all or a body without the column will do. The body is looked at only after
    // bHasBody, as the || stops there when there is none.
    EXPECT_TRUE(!u.bHasBody() || u.pBody()->iFindColumn("開盤時間") < 0);
}

TEST_F(EmergingLayout, HaltStateFromTheDynamicRecord) {
    // Without a dynamic record the number is 0.
    EXPECT_EQ(iInt("暫停交易狀態"), 0);
    EXPECT_EQ(sText("暫停交易狀態"), "?");  // no record: the caller's text
    const struct {
        int32_t iState, iTime;
        const char* pszText;
    } aCases[] = {{1, 101500, "暫停交易10:15:00"}, {2, 93005, "預備恢復 9:30:05"}, {3, 133000, "已恢復13:30:00"},
                  {4, 0, ""}};
    for (const auto& c : aCases) {
        vSetDy(m_oDy, "7402", 219, c.iState);
        // Field 217 holds the time of the halt and 218 that of the resumption. The record keeps
        // the 101500 written by the first case, so 9:30:05 in the second shows that state 2 reads
        // 218. The times are HHMMSS numbers, and an hour below ten is padded with a blank.
        vSetDy(m_oDy, "7402", c.iState == 1 ? 217 : 218, c.iTime);
        EXPECT_EQ(iInt("暫停交易狀態"), c.iState);
        EXPECT_EQ(sText("暫停交易狀態"), c.pszText) << c.iState;
    }
}

TEST_F(EmergingLayout, WritesOfTheReferenceAndTheTradeDate) {
    C_DataSetTable t;
    // Gives the table its columns and the row's present values, against which the updates below
    // are compared.
    m_oInfo.vFillSnapshot(&t, m_pData.get());
    vPut32(m_abyRow, 70, 2500);
    // The item and 昨日均 read the same four bytes but own separate columns, so each reports the
    // change to 2500 once; repeating the call finds equal values and returns false.
    EXPECT_TRUE(rItem("參考價").bUpdateColumn(m_pData.get(), &t));
    EXPECT_TRUE(rItem("昨日均").bUpdateColumn(m_pData.get(), &t));
    EXPECT_FALSE(rItem("昨日均").bUpdateColumn(m_pData.get(), &t));
    EXPECT_EQ(t.tBegin().tGetCell("昨日均").lGetInt32(), 2500);
    // Reports an update although the row's date has not moved since the snapshot, unlike 小數位數,
    // which reports none.
    EXPECT_TRUE(rItem("交易日月份").bUpdateColumn(m_pData.get(), &t));
    EXPECT_FALSE(rItem("小數位數").bUpdateColumn(m_pData.get(), &t));
    // A reference of 0 counts as no value: the update is refused although the cell still holds
    // 2500.
    vPut32(m_abyRow, 70, 0);
    EXPECT_FALSE(rItem("參考價").bUpdateColumn(m_pData.get(), &t));
}

// A data root with a kernel and the name files the test writes.
class EmergingKernel : public C_TempDataRoot {
protected:
    // Clock, trace tap and both listeners are in place before a test starts a kernel, so what the
    // kernel traces or announces while it initialises is caught too.
    void SetUp() override {
        C_TempDataRoot::SetUp();
        m_oClock.m_dwTick = 5000;
        N_Platform::vSetClock(&m_oClock);
        {
            std::lock_guard<std::mutex> h(g_traceLock);
            g_vTrace.clear();
        }
        N_Platform::vSetTraceTap(&vTap, nullptr);
        m_oNotices.iOpenListener("OCSKrnlCToDIRode");
        m_oTicks.iOpenListener("OCSKrnlCToDIRode(Tick)");
    }
    void TearDown() override {
        // The kernel goes first: a kernel opened for writing saves its files when it is destroyed,
        // which needs the clock and the data folder that are taken away below.
        m_pKernel.reset();
        // The old name list is global; the dynamic-notice test loads it, and it must not reach the
        // next test.
        vFreeOldNameList();
        N_Platform::vSetTraceTap(nullptr, nullptr);
        N_Platform::vSetClock(nullptr);
        C_TempDataRoot::TearDown();
    }
    // Builds a name file in memory. The wide form goes into section type 7 and is written as
    // ONAME2.STK, the short form into type 4 for ONAME.STK.
    static std::vector<uint8_t> vNameFile(const std::vector<C_SectionFileWriter::T_Name>& v, bool bWide = true) {
        C_SectionFileWriter w;
        w.vAddSection(bWide ? 7 : 4, C_SectionFileWriter::aNameList(v, bWide));
        return w.aImage();
    }
    void vWriteBytes(const std::string& sName, const std::vector<uint8_t>& v) {
        // Built from the iterator range so that zero bytes inside the image are kept.
        vWrite(sName, std::string(v.begin(), v.end()));
    }
    // Starts a fresh kernel over the files in the data folder, which is how the tests play a
    // restart. The returned entity belongs to m_pKernel, so it is dead after the next call.
    C_OCSKernelEntity& rStart(const char* pszMode = "讀寫") {
        // The old kernel must be gone, its files saved, before the new one is built. The
        // assignment alone would build the new kernel while the old one still lived.
        m_pKernel.reset();
        m_pKernel = std::make_unique<C_OCSKernel>();
        EXPECT_TRUE(m_pKernel->pGetEntity()->bInitial(pszMode));
        return *m_pKernel->pGetEntity();
    }
    // The codes in the order of the commodity list, so comparisons check the order as well as the
    // contents.
    std::vector<uint16_t> vCodes() {
        std::vector<std::pair<uint8_t*, T_StockInfoKeys>> v;
        m_pKernel->vGetCommodityList(v);
        std::vector<uint16_t> w;
        for (const auto& [p, k] : v) w.push_back(k.wCode());
        return w;
    }

    N_Platform::C_ManualClock m_oClock;
    N_System::N_Channel::C_Channel m_oNotices, m_oTicks;
    std::unique_ptr<C_OCSKernel> m_pKernel;
};

TEST_F(EmergingKernel, RowsFollowTheNameFileAndComeBackFromTheirFiles) {
    vWriteBytes("ONAME2.STK", vNameFile({{"7402", "錦明", 112, 7402}, {"7556", "意德士", 112, 7556}}));
    C_OCSKernelEntity& e = rStart();
    EXPECT_EQ(m_pKernel->rName(), "興櫃");
    EXPECT_EQ(vCodes(), (std::vector<uint16_t>{7402, 7556}));
    EXPECT_TRUE(bTraced("共加[2]商品、共刪[0]商品"));
    // Volume and a dynamic record make 7556 a stock with saved state, so its removal after the
    // restart is not just that of an empty row.
    vPut32(e.pFindRow(tKey(7556)), 110, 12000);
    e.rDy().bAddOrUpdate("7556", 0, 1);
    e.vSaveStatusFiles();
    EXPECT_TRUE(std::filesystem::exists(sAt("CUR_OCS.DAT")));
    EXPECT_TRUE(std::filesystem::exists(sAt("DYCUR_OCS.DAT")));

    // 7556 leaves the file, 7001 joins; 7556's saved row goes.
    vWriteBytes("ONAME2.STK", vNameFile({{"7402", "錦明", 112, 7402}, {"7001", "合一", 112, 7001}}));
    rStart();
    // The saved rows are compared with the name file on start: 7001 is new and 7556 is gone, while
    // 7402 is kept and counts as neither.
    EXPECT_TRUE(bTraced("共加[1]商品、共刪[1]商品"));
    // The list is ordered by code, not as in the name file, where 7001 stands after 7402.
    EXPECT_EQ(vCodes(), (std::vector<uint16_t>{7001, 7402}));
    // The one dynamic record saved before the restart is still counted, although the row of 7556
    // has been dropped.
    EXPECT_EQ(m_pKernel->pGetEntity()->rDy().iSize(), 1);
    EXPECT_EQ(m_pKernel->GetKeyByText("代碼", "7001"), tKey(7001));
    std::vector<T_StockInfoKeys> vKeys;
    m_pKernel->vGetAllKeys(vKeys, nullptr, nullptr);
    EXPECT_EQ(vKeys, (std::vector<T_StockInfoKeys>{tKey(7001), tKey(7402)}));
    // The caller owns what pNewCurStatusData returns, hence the unique_ptr. For a key without a
    // row, as 7556 below, it returns null.
    std::unique_ptr<N_ApKernel::T_Data> p(m_pKernel->pNewCurStatusData(tKey(7001)));
    ASSERT_NE(dynamic_cast<T_OCSKernel_CurStatusData*>(p.get()), nullptr);
    EXPECT_EQ(m_pKernel->pGetCurStatusStructInfo()->pGetItem(0)->sGetString(p.get(), ""), "合一");
    EXPECT_EQ(m_pKernel->pNewCurStatusData(tKey(7556)), nullptr);
}

TEST_F(EmergingKernel, AClientLoginSavesWithItsOwnLine) {
    vWriteBytes("ONAME2.STK", vNameFile({{"7402", "錦明", 112, 7402}}));
    C_OCSKernelEntity& e = rStart();
    const uint8_t abPacket[] = {0x80, 0, 0};
    m_oClock.m_dwTick = 6000;
    e.bDecodePacket(abPacket, sizeof abPacket);  // the first packet saves
    N_System::N_Channel::C_Channel oLogin;
    oLogin.iOpenBroadcaster("Client登入");
    const char kLogin[] = "Client登入";
    // The size includes the closing zero byte of the text.
    oLogin.iSend(kLogin, sizeof kLogin);
    m_oClock.m_dwTick = 7000;
    // The login shows its effect with a further packet at a later tick of the clock, since the
    // first packet's save has already happened.
    e.bDecodePacket(abPacket, sizeof abPacket);
    EXPECT_TRUE(bTraced("Client Login 寫OCS CurrentStatus檔案"));
    // The emerging kernel's own line replaces the general one; both would mean that the save was
    // traced twice.
    EXPECT_FALSE(bTraced("Kernel] Client Login"));
}

TEST_F(EmergingKernel, LargeFilesRepeatedRecordsAndTheShortForm) {
    // Past 1024 bytes the check value is the CRC of the blocks' CRCs.
    std::vector<C_SectionFileWriter::T_Name> v;
    // Codes 7001 to 7040 make 40 records, and the repeat below a 41st. The repeat must neither add
    // a row nor raise the traced count.
    for (uint16_t c = 7001; c < 7041; ++c) v.push_back({std::to_string(c), "名" + std::to_string(c), 112, c});
    v.push_back(v.front());  // a record repeated
    const std::vector<uint8_t> vImage = vNameFile(v);
    // Guards the premise: with a smaller image the rest would pass without ever touching the check
    // by blocks.
    ASSERT_GT(vImage.size(), 1024u);
    vWriteBytes("ONAME2.STK", vImage);
    rStart();
    EXPECT_EQ(vCodes().size(), 40u);
    EXPECT_TRUE(bTraced("共加[40]商品、共刪[0]商品"));

    std::filesystem::remove(sAt("ONAME2.STK"));
    std::filesystem::remove(sAt("CUR_OCS.DAT"));
    // The last argument selects the short form, which is read because ONAME2.STK has just been
    // removed.
    vWriteBytes("ONAME.STK", vNameFile({{"7999", "短名", 112, 7999}}, false));
    rStart();
    EXPECT_EQ(vCodes(), (std::vector<uint16_t>{7999}));
}

TEST_F(EmergingKernel, DamagedNameFilesChangeNothing) {
    vWriteBytes("ONAME2.STK", vNameFile({{"7402", "錦明", 112, 7402}}));
    rStart();
    ASSERT_EQ(vCodes(), (std::vector<uint16_t>{7402}));
    m_pKernel.reset();  // saves the row

    // Names 7001, not 7402, so a damaged file that was accepted after all would show up in the
    // codes.
    std::vector<uint8_t> vGood = vNameFile({{"7001", "合一", 112, 7001}});
    // ONAME.STK would be good; it is not read while ONAME2.STK opens.
    vWriteBytes("ONAME.STK", vGood);
    std::vector<uint8_t> vCrc = vGood;
    // One flipped bit in the contents, with the check value left as it was.
    vCrc.back() ^= 0x01;
    std::vector<uint8_t> vMany = vGood;  // seventeen sections claimed
    vMany[2] = 17;
    std::vector<uint8_t> vPast = vGood;  // the section runs past the end
    const uint32_t dwEnd = static_cast<uint32_t>(vPast.size() + 100);
    // Overwrites a 32-bit field of the first section's entry, which starts at byte 4, with an end
    // 100 bytes past the image.
    std::memcpy(vPast.data() + 4 + 6, &dwEnd, 4);
    // Cut after 100 bytes, so both the contents and the check value disagree with the header.
    std::vector<uint8_t> vShort(vGood.begin(), vGood.begin() + 100);
    for (std::vector<uint8_t>* p : {&vMany, &vPast}) {
        // The check value sits in the first two bytes and covers all that follows. It is worked
        // out anew so that these two files fail on their structure and not already on the
        // checksum.
        const uint16_t w = C_SectionFile::wComputeCrc(p->data() + 2, p->size() - 2);
        std::memcpy(p->data(), &w, 2);
    }
    for (const auto* p : {&vCrc, &vMany, &vPast, &vShort}) {
        vWriteBytes("ONAME2.STK", *p);
        rStart();
        // The row comes back from the saved status file each time, as a refused name file neither
        // adds nor removes anything.
        EXPECT_EQ(vCodes(), (std::vector<uint16_t>{7402})) << p->size();
    }
    EXPECT_TRUE(bTraced("共加[0]商品、共刪[0]商品"));
    // Without ONAME2.STK the short file is read.
    std::filesystem::remove(sAt("ONAME2.STK"));
    rStart();
    // Now the good list counts, and the normal comparison replaces 7402 with 7001.
    EXPECT_EQ(vCodes(), (std::vector<uint16_t>{7001}));
}

// bTakesPacket is static and looks at the bytes alone, so no kernel or data folder is needed.
TEST(EmergingDispatch, OwnPacketTypesOnly) {
    // A 'P' packet belongs here only if the kind in bytes 3 and 4 is 112, and it must be long
    // enough to have a letter in byte 5. A 'Z' packet is taken at exactly eight bytes; a ninth
    // makes it foreign.
    const struct {
        std::vector<uint8_t> v;
        bool bTaken;
    } aCases[] = {
        {{'p', 'T'}, true},           {{'!', 0, 0}, true},
        {{'P', 1, 2, 112, 0, 'O'}, true}, {{'P', 1, 2, 112, 0, 'Q'}, true},
        {{'P', 1, 2, 2, 0, 'Q'}, false}, {{'P', 1, 2, 112, 0}, false},
        {{'S', 'D'}, false},          {{'O', 0}, false},
        {{'Z', 0, 0, 0, 1, 2, 3, 4}, true}, {{'Z', 0, 0, 0, 1, 2, 3, 4, 5}, false},
        {{0x80}, false},
    };
    for (const auto& c : aCases)
        EXPECT_EQ(C_OCSKernel::bTakesPacket(c.v.data(), int(c.v.size())), c.bTaken) << int(c.v[0]) << " " << c.v.size();
}

TEST_F(EmergingKernel, PacketsMoveTheRowsAndTicksGoWithoutNotices) {
    vWriteBytes("ONAME2.STK", vNameFile({{"7402", "錦明", 112, 7402}}));
    C_OCSKernelEntity& e = rStart();
    // The date's members run year, day, month, so this is December 17th, as byDay() confirms. The
    // ticks are filed under it, so it is set before the first trade.
    e.vSetTradeDate(static_cast<int32_t>(lDateTimeToSeconds(T_PacketDate{2026, 17, 12}, T_PacketTime{})));
    EXPECT_EQ(e.byDay(), 17);
    // 'c': yesterday's average 25.00 and its date; 'T': a trade with its
    // tick number 0 at 09:10:00.
    const uint8_t abC[] = {'p', 'c', 0xEA, 0x1C, 0xC4, 0x09, 0, 0, 0x10, 0xA7};
    m_pKernel->vProcessPacket(abC, sizeof abC);
    // Bytes 4 and 5 are the tick number 0. The last price goes to offset 14, the volume to 18 and
    // the time to 22, where 33000 seconds are 09:10:00.
    uint8_t abT[24] = {'p', 'T', 0xEA, 0x1C, 0, 0};
    vPut32(abT, 6, 2495);
    vPut32(abT, 10, 2505);
    vPut32(abT, 14, 2500);
    vPut32(abT, 18, 3000);
    vPut16(abT, 22, 33000);
    m_pKernel->vProcessPacket(abT, sizeof abT);
    // The notices are checked only after a pass of the routine, so an empty tick channel below is
    // not just a matter of having looked too early.
    m_pKernel->vRoutine();
    std::unique_ptr<N_ApKernel::T_Data> p(m_pKernel->pNewCurStatusData(tKey(7402)));
    N_ApKernel::C_CurStatusStructInfo& r = *m_pKernel->pGetCurStatusStructInfo();
    EXPECT_EQ(r.pGetItem(12)->iGetInt32(p.get()), 2500);
    EXPECT_EQ(r.pGetItem(19)->iGetInt32(p.get()), 0xA710);
    EXPECT_FALSE(vDrain(m_oNotices).empty());
    EXPECT_TRUE(vDrain(m_oTicks).empty());  // no tick notices at all

    std::unique_ptr<N_ApKernel::T_TickData> t(m_pKernel->pNewTickData(tKey(7402), "其他"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->sGetTickKind(), "興櫃Tick");
    // The tick data are read between vLock and vUnlock, the count and the items under one lock so
    // that they belong together.
    t->vLock();
    ASSERT_EQ(t->iGetCount(), 1);
    N_ApKernel::C_TickStructInfo& rTicks = *m_pKernel->pGetTickStructInfo();
    ASSERT_EQ(rTicks.iGetItemCount(), 5);
    EXPECT_EQ(rTicks.pGetItem(0)->iGetInt32(t.get(), 0), 33000);
    EXPECT_EQ(rTicks.pGetItem(3)->iGetInt32(t.get(), 0), 2500);
    EXPECT_EQ(rTicks.pGetItem(4)->iGetInt32(t.get(), 0), 3000);
    t->vUnlock();
    // The ticks went to the day's OCS file.
    bool bOcs = false;
    for (const auto& f : std::filesystem::recursive_directory_iterator(m_sRoot))
        if (f.path().filename().string().find("OCS") != std::string::npos) bOcs = true;
    EXPECT_TRUE(bOcs);

    C_DataSetTable tRequest;
    t->vMakeBackFillRequest("0,5", tRequest);
    int n = 0;
    const uint8_t* pb = tRequest.tBegin().tGetCell("補Tick封包結構").pGetBinary(n);
    // The request for ticks 0 to 5 is eight bytes: 0x70 is 'p', then 'T', the code 7402, and the
    // first and last number in two bytes each.
    EXPECT_EQ(std::vector<uint8_t>(pb, pb + n), (std::vector<uint8_t>{0x70, 'T', 0xEA, 0x1C, 0, 0, 5, 0}));
    EXPECT_EQ(tRequest.tBegin().tGetCell("結構長度").lGetInt32(), 8);

    std::unique_ptr<N_ApKernel::T_TickData> u(m_pKernel->pNewTickData(tKey(7777), nullptr));
    // An unknown stock still yields an object, one without ticks, so a caller need not expect
    // null; the failed lookup is only traced.
    ASSERT_NE(u, nullptr);
    u->vLock();
    EXPECT_EQ(u->iGetCount(), 0);
    EXPECT_TRUE(bTraced("興櫃的key找不到cur"));
}

// A tick screen opened on the stock before the server gave the trade date
// (and before the stock traded) follows the ticks that come after it.
TEST_F(EmergingKernel, ATickHandleTakenBeforeTheTradeDateSeesTheLaterTicks) {
    vWriteBytes("ONAME2.STK", vNameFile({{"7402", "錦明", 112, 7402}}));
    C_OCSKernelEntity& e = rStart();
    // Taken while there is neither a trade date nor a tick. The same object is kept to the end, so
    // it has to find the ticks that are stored later.
    std::unique_ptr<N_ApKernel::T_TickData> t(m_pKernel->pNewTickData(tKey(7402), nullptr));
    ASSERT_NE(t, nullptr);
    t->vLock();
    EXPECT_EQ(t->iGetCount(), 0);
    t->vUnlock();
    // Uses up whatever change the new handle reports at first, so that the true after the trade
    // stems from the tick.
    t->bHasChanged();
    e.vSetTradeDate(static_cast<int32_t>(lDateTimeToSeconds(T_PacketDate{2026, 17, 12}, T_PacketTime{})));
    uint8_t abT[24] = {'p', 'T', 0xEA, 0x1C, 0, 0};
    vPut32(abT, 6, 2495);
    vPut32(abT, 10, 2505);
    vPut32(abT, 14, 2500);
    vPut32(abT, 18, 3000);
    vPut16(abT, 22, 33000);
    m_pKernel->vProcessPacket(abT, sizeof abT);
    m_pKernel->vRoutine();
    EXPECT_TRUE(t->bHasChanged());
    t->vLock();
    EXPECT_EQ(t->iGetCount(), 1);
    EXPECT_EQ(m_pKernel->pGetTickStructInfo()->pGetItem(3)->iGetInt32(t.get(), 0), 2500);
    t->vUnlock();
}

TEST_F(EmergingKernel, DynamicNoticesByTheEmergingNameList) {
    vWriteBytes("ONAME2.STK", vNameFile({{"7402", "錦明", 112, 7402}}));
    ASSERT_TRUE(bLoadOldNameList(".\\"));
    N_System::N_Channel::C_Channel oOut;
    oOut.iOpenBroadcaster("0x003OCur");
    rStart();
    // Drops what the start itself announced; the count at the end is then that of the two records
    // sent below.
    vDrain(m_oNotices);
    // 7402 is in the loaded name list and 9999 is not, so only the first may lead to a notice.
    for (const char* psz : {"7402", "9999"}) {
        T_DyPacketRecord r;
        ASSERT_TRUE(r.bSetTextKey(1, 3, psz));
        r.bAddValue(219, 1);
        const uint8_t* pb = r.pSerialize();
        oOut.iSend(pb, r.iGetSerializedLength());
    }
    m_pKernel->pGetEntity()->vProcessDynamicNotices();
    const auto v = vDrain(m_oNotices);
    ASSERT_EQ(v.size(), 1u);
    // The stock key of 11 bytes follows the first four bytes of the notice.
    EXPECT_EQ(std::memcmp(v[0].data() + 4, tKey(7402).abyKey, 11), 0);
}

TEST_F(EmergingKernel, ModesAndClearing) {
    vWriteBytes("ONAME2.STK", vNameFile({{"7402", "錦明", 112, 7402}}));
    C_OCSKernelEntity& e = rStart("唯讀");
    // In the mode 唯讀 neither this explicit save nor the destruction below may leave a file behind.
    e.vSaveStatusFiles();
    m_pKernel.reset();
    EXPECT_FALSE(std::filesystem::exists(sAt("CUR_OCS.DAT")));
    N_System::N_Channel::C_Channel oReload;
    // Opened before the clearing calls, since a listener is needed to tell that no message was
    // sent.
    oReload.iOpenListener("需要重新Reload的Kernel");
    C_OCSKernelEntity& e2 = rStart("其他");
    // The mode 其他 runs without a tick manager, so code that uses the pointer has to allow for
    // null.
    EXPECT_EQ(e2.pTickManager(), nullptr);
    e2.vClear("清盤");
    EXPECT_FALSE(oReload.bHasMessage());
    C_OCSKernelEntity& e3 = rStart();
    vPut32(e3.pFindRow(tKey(7402)), 90, 2500);
    // Closing the day does not ask for a reload; of the clearings tried here only the manual one
    // on a writing kernel does.
    e3.vClear("收盤");
    EXPECT_FALSE(oReload.bHasMessage());
    e3.vClear("手動清盤");
    ASSERT_TRUE(oReload.bHasMessage());
    // Four characters of two bytes each and the closing zero byte make nine.
    EXPECT_EQ(oReload.iFrontSize(), 9);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(oReload.pFrontData())), "台灣興櫃");
    std::unique_ptr<N_ApKernel::T_Data> p(m_pKernel->pNewCurStatusData(tKey(7402)));
    EXPECT_EQ(m_pKernel->pGetCurStatusStructInfo()->pGetItem(7)->iGetInt32(p.get()), 0);
}

// A routine whose work throws once.
class C_ThrowingOCSKernel : public C_OCSKernel {
public:
    int m_iPasses = 0;

protected:
    // Overrides only the body, so the catch and the trace of vRoutine stay in play. The count goes
    // up before the throw, which is why the second pass gets through to the real work.
    void vRoutineBody() override {
        if (++m_iPasses == 1) throw std::runtime_error("broken pass");
        C_OCSKernel::vRoutineBody();
    }
};

TEST_F(EmergingKernel, AnExceptionInTheRoutineIsTracedAndTheNextPassRuns) {
    C_ThrowingOCSKernel k;
    ASSERT_TRUE(k.pGetEntity()->bInitial("讀寫"));
    k.vRoutine();
    EXPECT_TRUE(bTraced("[Kernel Exception][興櫃]"));
    // Has to run normally: the caught exception must not leave the routine blocked for good.
    k.vRoutine();
    EXPECT_EQ(k.m_iPasses, 2);
}

TEST_F(EmergingKernel, TheProgramsRegistryBuildsIt) {
    // Registration is an explicit call that puts the kernel into the global registry under KR_OCS;
    // the test asks for the entry without building a kernel from it.
    vRegisterOCSKernel();
    ASSERT_TRUE(N_ApKernel::rKernelRegistry().bHas(N_ApKernel::KR_OCS));
}

}  // namespace
