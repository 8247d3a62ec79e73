// The spread quote list (476) over the real spread kernel "價差" fed with the
// server's packet forms: the signed price and volume cells, the rows and
// their keys, sorting, the settings tables, the keys and the linkage.
#include "screens/derivatives/SpreadQuoteData.h"
#include "screens/derivatives/SpreadQuoteScreen.h"

#include "support/MisPacketBuilder.h"
#include "support/DialogTestHost.h"
#include "support/TraceCapture.h"
#include "foundation/AppFolders.h"
#include "foundation/Channel.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "gui/GridViewEntity.h"
#include "kernel/ApKernel.h"
#include "kernel/KernelLookup.h"
#include "lists/Shuttle.h"
#include "markets/futures/PriceDifferenceKernel.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "shell/LinkTexts.h"
#include "shell/SystemConfig.h"
#include "frame/KeyinID.h"
#include "frame/LayoutScenario.h"
#include "shell/ShellState.h"
#include "support/CompactDigits.h"
#include "support/TypedCodeCases.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace N_SpreadQuote;
using N_ApKernel::N_Kernel::C_PriceDifferenceKernel;
using N_GUI::N_Controls::T_CellInfo;
using N_GUI::N_Controls::T_GridColumn;
using N_MisTest::P;
using Bytes = std::vector<uint8_t>;

namespace {

using N_TestSupport::sCompactShown;

// Added to a price before it goes into a packet, so a negative spread travels as a positive
// number: -7 is sent as 99999993.
constexpr int32_t kOffset = 100000000;

// Packs the month in the low byte, the code in the two middle bytes and 0x96 on top, so
// dwSpread(0x63, 1) is 0x96000163. The shifts bind tighter than the |, and 0x96u is unsigned so
// that its shift into the top bit is well defined.
uint32_t dwSpread(uint8_t byMonth, uint16_t wCode = 0) { return byMonth | static_cast<uint32_t>(wCode) << 8 | 0x96u << 24; }

// The same key as dwSpread, laid out byte by byte with the low code byte first. Packets are sent
// with dwSpread and results compared with tSpread, so a change to one layout has to be made in the
// other.
T_StockInfoKeys tSpread(uint8_t byMonth, uint16_t wCode = 0) {
    T_StockInfoKeys k;
    k.abyKey[0] = byMonth;
    k.abyKey[1] = static_cast<uint8_t>(wCode);
    k.abyKey[2] = static_cast<uint8_t>(wCode >> 8);
    k.abyKey[3] = 0x96;
    return k;
}

// Lets a test choose which kernels the lookup sees. It takes a bare pointer; in the fixture the
// kernel stays owned by m_pKernel, and a manager that was given nothing stands for a missing
// kernel.
class C_OneKernelManager : public N_ApKernel::C_ApKernel {
public:
    void vAdd(N_ApKernel::C_Kernel* p) { m_vKernels.push_back(p); }
};

// The menu runner's shared state: g_iMenuKey is what iRecordMenu returns in place of a user's
// choice, g_vMenus the menu texts in the order they were run. Both are globals that outlive a
// fixture, so SetUp resets them.
int32_t g_iMenuKey = 0;
std::vector<std::string> g_vMenus;
int32_t iRecordMenu(const std::string& s, int) {
    g_vMenus.push_back(s);
    return g_iMenuKey;
}

}  // namespace

// Feeds packets through a broadcast channel into a real kernel, then reads them back through the
// screen or its data. SetUp installs global hooks that point at fixture members, and TearDown has
// to withdraw them before those members go.
class SpreadQuote : public guitest::C_DialogTest {
protected:
    void SetUp() override {
        C_DialogTest::SetUp();
        std::filesystem::create_directories(m_sRoot + "/SYSTEM");
        m_clock.m_dwTick = 5000;
        m_clock.m_tLocal.iYear = 2026;
        m_clock.m_tLocal.iMonth = 3;
        m_clock.m_tLocal.iDay = 16;
        // The clock is installed before the kernel is built and removed in TearDown after the
        // kernel is destroyed, so the kernel spends its whole life on the fixed time.
        N_Platform::vSetClock(&m_clock);
        m_pKernel = std::make_unique<C_PriceDifferenceKernel>("讀寫", "讀寫");
        // A failed ASSERT here leaves SetUp early; gtest then skips the test body but still runs
        // TearDown, which therefore has to cope with a half-finished setup.
        ASSERT_TRUE(m_pKernel->bInitial("CUR_PD.DAT", ".\\TICK"));
        ASSERT_GE(m_oSend.iOpenBroadcaster("RIKernelPacket"), 0);
        m_tManager.vAdd(m_pKernel.get());
        N_ApKernel::vSetLookupManager(&m_tManager);
        g_tConfig.bQuoControl = false;
        // A value of 1 freezes the settings, and some tests set it. It is cleared at both ends so
        // that later tests can write theirs.
        g_tCycle.byLayoutReload = 0;
        g_iMenuKey = 0;
        g_vMenus.clear();
        vSetSpreadMenuRunner(iRecordMenu);
        N_Shell::vResetLastLinkTexts();
        // The window's quote-screen record, as the quote main screen leaves it.
        C_ReadWrite_SCREEN rec;
        ASSERT_TRUE(rec.bSaveSetting());
    }
    void TearDown() override {
        vSetSpreadMenuRunner(nullptr);
        g_tConfig.bQuoControl = false;
        g_tCycle.byLayoutReload = 0;
        // The manager holds a bare pointer to the kernel, so the lookup is cut off before
        // m_pKernel is released.
        N_ApKernel::vSetLookupManager(nullptr);
        m_oSend.vClose();
        m_pKernel.reset();
        N_Platform::vSetClock(nullptr);
        C_DialogTest::TearDown();
    }
    // Runs the kernel's routine after each packet, so a caller can read the result as soon as
    // vSend returns and packets take effect in the order sent.
    void vSend(const Bytes& v) {
        m_oSend.iSend(v.data(), static_cast<int>(v.size()));
        m_pKernel->vRoutine();
    }
    // A spread's day: decimals (0x08 | d), code and name texts, exchange id.
    void vSpreadDay(uint32_t k, int iDecimals, const char* pszCode, const char* pszName) {
        vSend(P(2319, k).d(0).d(0).d(30000).d(0).d(0).d(kOffset).b(3).b(12).w(0).b(3).b(16).v);
        // The decimals share their byte with the 0x08 bit: 2 decimals give 0x0A, 0 decimals give
        // 0x08. iDecimals has to stay below 8 or it would run into that bit.
        vSend(P(322, k).b(static_cast<uint8_t>(0x08 | iDecimals)).b(0).b(0).b(0).b(0).z(pszCode).z(pszName).v);
        vSend(P(422, k).z(pszCode).v);
    }
    // Sends bid and ask as two packets. In both, just the first price slot and the first volume
    // slot are filled, with volume 5 for the bid and 7 for the ask; the other slots stay at raw 0,
    // without kOffset.
    void vBook(uint32_t k, int32_t iBid, int32_t iAsk) {
        vSend(P(2311, k).d(kOffset + iBid).d(0).d(0).d(0).d(0).d(5).d(0).d(0).d(0).d(0).v);
        vSend(P(2312, k).d(kOffset + iAsk).d(0).d(0).d(0).d(0).d(7).d(0).d(0).d(0).d(0).v);
    }
    // iSequence moves three fields together: 2 gives 60302, 12 and 2. Callers count it up from
    // trade to trade, and a test that adds trades after vThreeSpreads goes on from 3.
    void vTrade(uint32_t k, int32_t iPrice, int32_t iVolume, int32_t iSequence) {
        vSend(P(2319, k).d(kOffset + iPrice).d(iVolume).d(60300 + iSequence).d(10 + iSequence).d(1).d(0).d(iSequence)
                  .b(3).b(16).v);
    }
    // Three spreads: 台指 (2 decimals), 小台 (1 decimal), 電子 (0 decimals).
    void vThreeSpreads() {
        // The sending order fixes the kernel order, so code 0, 1 or 2 is also the row number while
        // no sort is active.
        vSpreadDay(dwSpread(0x63), 2, "TXS0304", "台指03/04");
        vSpreadDay(dwSpread(0x63, 1), 1, "MXS0304", "小台03/04");
        vSpreadDay(dwSpread(0x63, 2), 0, "TES0304", "電子03/04");
        // Raw numbers and real prices rank differently on purpose: 1240 is more than 125, yet
        // 12.40 is less than 12.5. A sort that ignored the decimals would put the first spread on
        // top.
        vTrade(dwSpread(0x63), 1240, 2, 0);     // 12.40
        vTrade(dwSpread(0x63, 1), 125, 3, 1);   // 12.5
        vTrade(dwSpread(0x63, 2), -7, 4, 2);    // -7
    }
    // Formats one cell straight from the data, with no grid or screen involved. pszItem has to
    // name an existing item, because the result of pFindItem is used unchecked.
    T_CellInfo tCell(C_SpreadData& d, int iRow, const char* pszItem) {
        T_CellInfo c;
        d.pFindItem(pszItem)->vGetCellInfo(d.pGetRow(iRow), &c, false);
        return c;
    }
    // Builds a screen up to the point where keys can be sent, without entering its run loop.
    // Settings saved by an earlier screen are picked up here, so calling it again in a test stands
    // for the next visit.
    std::unique_ptr<C_SpreadQuoteScreen> pScreen() {
        auto p = std::make_unique<C_SpreadQuoteScreen>();
        EXPECT_TRUE(p->bInit(&m_nav));
        p->m_pEntity->vSetDataSource(p->m_pData.get());
        p->vSetupColumns();
        return p;
    }
    static N_GUI::T_GuiEvent tKey(int32_t k) {
        N_GUI::T_GuiEvent e{};
        e.iKind = N_GUI::GUI_EVENT_KEY;
        e.iCode = k;
        return e;
    }

    N_Platform::C_ManualClock m_clock;
    std::unique_ptr<C_PriceDifferenceKernel> m_pKernel;
    N_System::N_Channel::C_Channel m_oSend;
    C_OneKernelManager m_tManager;
    // Shared by the screens a test builds, so the current stock, list kind and futures mode carry
    // over from one pScreen() to the next.
    C_SHUTTLE m_nav;
};

// In the expected texts <n> marks a compact digit, which stands for a decimal place without a
// point: 1234 with 2 decimals is 12.34 and shows as +12<3><4>. Zero has no sign and its own
// colour, while -5 with 2 decimals keeps its minus in front of a whole part of 0.
TEST_F(SpreadQuote, PriceCellsAreSignedWithCompactDecimalsAndColouredBySign) {
    struct T_Case {
        int iDecimals;
        int32_t iPrice;
        const char* pszText;
        int32_t iColor;
    } kCases[] = {{2, 1234, "+12<3><4>", 12}, {2, -5, "-0<0><5>", 11}, {2, 0, "0<0><0>", 15},
                  {0, 7, "+7", 12},           {0, -7, "-7", 11},        {1, -35, "-3<5>", 11}};
    for (const T_Case& c : kCases) {
        SCOPED_TRACE(c.iPrice);
        // Sending the day again for the same key changes the decimals of the existing spread
        // instead of adding one, which is why the row count stays 1 in every case.
        vSpreadDay(dwSpread(0x63), c.iDecimals, "TXS0304", "台指03/04");
        vTrade(dwSpread(0x63), c.iPrice, 1, 0);
        C_SpreadData d;
        ASSERT_EQ(d.iGetRowCount(), 1);
        const T_CellInfo t = tCell(d, 0, "成交價");
        EXPECT_EQ(sCompactShown(t.strData), c.pszText);
        EXPECT_EQ(t.iTextColor, c.iColor);
        EXPECT_EQ(t.iBackColor, 0);
    }
    // No ask yet: the no-value mark gives an empty cell in colour 0.
    C_SpreadData d;
    const T_CellInfo t = tCell(d, 0, "委賣價一");
    EXPECT_EQ(t.strData, "");
    EXPECT_EQ(t.iTextColor, 0);
    // No handle: the cell is left as it was.
    N_SpreadQuote::T_PriceFieldIndex idx;
    T_CellInfo u;
    u.strData = "x";
    vFormatSpreadPriceCell(idx, 5, nullptr, u);
    EXPECT_EQ(u.strData, "x");
}

// With bid 100 and ask 110 the middle is 105. A trade at 104 lies below it and gets colour 11; 106
// gets 12, and so does 105, so a trade exactly in the middle counts with the upper half.
TEST_F(SpreadQuote, VolumeCellsFollowWhereTheTradeLiesBetweenBidAndAsk) {
    vSpreadDay(dwSpread(0x63), 0, "TXS0304", "台指03/04");
    vBook(dwSpread(0x63), 100, 110);
    struct T_Case {
        int32_t iPrice, iColor;
    } kCases[] = {{104, 11}, {105, 12}, {106, 12}};
    int iSequence = 0;
    for (const T_Case& c : kCases) {
        vTrade(dwSpread(0x63), c.iPrice, 3, iSequence++);
        C_SpreadData d;
        const T_CellInfo t = tCell(d, 0, "現成交量");
        EXPECT_EQ(t.strData, "3") << c.iPrice;
        EXPECT_EQ(t.iTextColor, c.iColor) << c.iPrice;
    }
    // Totals show 0 as "0"; the name in white, the code in grey.
    C_SpreadData d;
    EXPECT_EQ(tCell(d, 0, "未平倉量").strData, "0");
    EXPECT_EQ(tCell(d, 0, "名稱").strData, "台指03/04");
    EXPECT_EQ(tCell(d, 0, "名稱").iTextColor, 15);
    EXPECT_EQ(tCell(d, 0, "代碼").iTextColor, 7);
    // Pins the number of items, so adding or removing one means changing this figure too.
    EXPECT_EQ(d.m_vItems.size(), 12u);
}

TEST_F(SpreadQuote, WithoutTheKernelTheListIsEmptyAndHasNoKeys) {
    N_ApKernel::vSetLookupManager(nullptr);
    C_OneKernelManager none;
    // An empty manager makes the lookup itself run and find nothing. The data then answers with 0
    // rows, a null row and false for a key, and the screen has to work with all three.
    N_ApKernel::vSetLookupManager(&none);
    C_SpreadData d;
    EXPECT_EQ(d.iGetRowCount(), 0);
    EXPECT_EQ(d.pGetRow(0), nullptr);
    T_StockInfoKeys k;
    EXPECT_FALSE(d.bGetRowKey(0, k));
    auto p = pScreen();
    EXPECT_EQ(p->iOnKey(tKey(13)), 0);  // ENTER without a row stays
    EXPECT_EQ(p->iCheckSpreadList(), 0);
}

TEST_F(SpreadQuote, SortingComparesRealPricesKeepsTiesAndPickingTwiceRestoresTheKernelOrder) {
    vThreeSpreads();
    auto p = pScreen();
    C_SpreadData& d = *p->m_pData;
    ASSERT_EQ(d.iGetRowCount(), 3);
    // In vSet the first text is the caption and the second the item name; the sort key checked
    // below is the item name.
    T_GridColumn trade;
    trade.vSet("成交", "成交價", 7, 1);
    p->vOnColumnEvent(&trade);
    EXPECT_EQ(p->m_iHeaderEvent, -1);
    // m_vOrder maps a shown row to its kernel row: {1, 0, 2} puts kernel row 1 on top.
    EXPECT_EQ(p->m_sSortKey, "成交價");
    // 12.5 (1 decimal) above 12.40 (2 decimals) above -7.
    EXPECT_EQ(d.m_vOrder, (std::vector<int32_t>{1, 0, 2}));
    T_StockInfoKeys k;
    ASSERT_TRUE(d.bGetRowKey(0, k));
    // bGetRowKey and pGetRow have to go through the same order, otherwise the key acted on would
    // belong to another row than the one shown.
    EXPECT_EQ(k, tSpread(0x63, 1));
    EXPECT_EQ(static_cast<T_SpreadQuoteRow*>(d.pGetRow(0))->oHandle.oGetKey(), tSpread(0x63, 1));
    // Volumes compare raw: 4 > 3 > 2.
    T_GridColumn volume;
    volume.vSet("現量", "現成交量", 4, 1);
    // Picking a different column sorts by it at once; just a repeat of the current column switches
    // sorting off.
    p->vOnColumnEvent(&volume);
    EXPECT_EQ(d.m_vOrder, (std::vector<int32_t>{2, 1, 0}));
    // The same column again: the kernel order, no sort key.
    p->vOnColumnEvent(&volume);
    EXPECT_TRUE(p->m_sSortKey.empty());
    EXPECT_FALSE(d.m_bUseOrder);
    EXPECT_EQ(d.m_vOrder, (std::vector<int32_t>{0, 1, 2}));
    // The name column only sets the header flag.
    T_GridColumn name;
    name.vSet("價差", "名稱", 23, 0);
    p->vOnColumnEvent(&name);
    EXPECT_EQ(p->m_iHeaderEvent, 1);
    EXPECT_TRUE(p->m_sSortKey.empty());
    // Equal values keep their order.
    vTrade(dwSpread(0x63), 100, 1, 3);     // 1.00
    vTrade(dwSpread(0x63, 1), 10, 1, 4);   // 1.0
    vTrade(dwSpread(0x63, 2), 1, 1, 5);    // 1
    // The raw prices are now 100, 10 and 1, but with their decimals all three equal 1. A stable
    // sort leaves the kernel order, while comparing raw numbers would too, so the earlier 12.5
    // against 12.40 is what tells the two apart.
    p->vOnColumnEvent(&trade);
    EXPECT_EQ(d.m_vOrder, (std::vector<int32_t>{0, 1, 2}));
    // Clamped keys: past the end the last shown row.
    ASSERT_TRUE(d.bGetRowKey(99, k));
    EXPECT_EQ(k, tSpread(0x63, 2));
}

TEST_F(SpreadQuote, TheFirstVisitWritesBothTablesAndAnOldSortlessTableGainsItsColumn) {
    vThreeSpreads();
    const std::string sOld = N_Platform::sNativePath(sTaskFile("SetFile.DAT"));
    std::filesystem::create_directories(std::filesystem::path(sOld).parent_path());
    // The temporary stream closes at the end of this statement, so the file is no longer open when
    // the screen removes it.
    std::ofstream(sOld) << "old";
    {
        auto p = pScreen();
        // Mode 5 is the default when nothing is stored. In the table the mode is kept as its text,
        // here LOWER_ALL, while the screen works with the number.
        EXPECT_EQ(p->m_iLowerMode, 5);
        EXPECT_TRUE(p->m_sSortKey.empty());
        EXPECT_FALSE(std::filesystem::exists(sOld));
        ASSERT_TRUE(p->bSaveSetting());
    }
    C_DataSet set;
    ASSERT_TRUE(C_ScreenSetting::bLoadSetting(set));
    C_DataSetTable* t = set.pFindTable("價差");
    ASSERT_NE(t, nullptr);
    C_DataSetRow r = t->tBegin();
    ASSERT_TRUE(r.bIsValid());
    EXPECT_EQ(r.tGetCell("名稱").sGetString(), "報價");
    int n = 0;
    EXPECT_NE(r.tGetCell("Data").pGetBinary(n), nullptr);
    EXPECT_GT(n, 0);
    EXPECT_EQ(r.tGetCell("SortKey").sGetString(), "");
    C_DataSetTable* c = set.pFindTable("共用設定");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->tBegin().tGetCell("Data").sGetString(), "LOWER_ALL");
    // An older table without SortKey, and mode LOWER_TIME: read, then the column is added.
    C_DataSet old;
    C_DataSetTable* o = old.pTable("價差");
    C_DataSetTableRef ref(o);
    // The column SortKey is left out here, and Data gets no value in the row, so the screen has to
    // load a table that lacks both.
    ref.bAddStringColumn("名稱", "");
    ref.bAddBinaryColumn("Data");
    C_DataSetRow orow(o);
    orow.vAppendRow();
    orow.tGetCell("名稱").vSetString("報價");
    C_DataSetTable* oc = old.pTable("共用設定");
    C_DataSetTableRef cref(oc);
    cref.bAddStringColumn("名稱", "");
    cref.bAddStringColumn("Data", "");
    C_DataSetRow crow(oc);
    crow.vAppendRow();
    crow.tGetCell("名稱").vSetString("Lower_Status");
    crow.tGetCell("Data").vSetString("LOWER_TIME");
    ASSERT_TRUE(C_ScreenSetting::bSaveSetting(old));
    {
        auto p = pScreen();
        EXPECT_EQ(p->m_iLowerMode, 4);
        // Set directly instead of by picking a column, so the save alone has to add the missing
        // column and store the key.
        p->m_sSortKey = "最高價";
        ASSERT_TRUE(p->bSaveSetting());
    }
    C_DataSet again;
    ASSERT_TRUE(C_ScreenSetting::bLoadSetting(again));
    EXPECT_EQ(again.pFindTable("價差")->tBegin().tGetCell("SortKey").sGetString(), "最高價");
    // The stored sort applies at the next visit.
    auto p = pScreen();
    EXPECT_EQ(p->m_sSortKey, "最高價");
    EXPECT_TRUE(p->m_pData->m_bUseOrder);
    // Frozen settings: nothing is written.
    g_tCycle.byLayoutReload = 1;
    EXPECT_FALSE(p->bSaveSetting());
}

TEST_F(SpreadQuote, EnterOnTheThirdSortedRowOpensItsTickChart) {
    vThreeSpreads();
    auto p = pScreen();
    T_GridColumn trade;
    trade.vSet("成交", "成交價", 7, 1);
    p->vOnColumnEvent(&trade);  // 12.5, 12.40, -7
    // The cursor counts shown rows, not kernel rows. The sort order is {1, 0, 2}, so position 2 is
    // the spread at -7.
    p->m_pEntity->vSetCursorPosition(2);
    EXPECT_EQ(p->iCursorRow(), 2);
    EXPECT_EQ(p->iOnKey(tKey(13)), 477);
    // The navigator's stock is set before the screen number is returned, so the chart that opens
    // next finds the chosen spread there.
    EXPECT_EQ(m_nav.m_CurStock.tKey, tSpread(0x63, 2));
    // The record holds quote type 18.
    C_ReadWrite_SCREEN rec;
    ASSERT_TRUE(rec.bReadSetting());
    // The quote type sits in the block that active selects: block 1 when active is 1, otherwise
    // block 0.
    EXPECT_EQ(rec.blocks[rec.active == 1 ? 1 : 0].user_type, 18);
}

TEST_F(SpreadQuote, KeysLeaveWithTheirScreensAndLCyclesTheLowerLines) {
    vThreeSpreads();
    auto p = pScreen();
    // The result is the number of the screen to go to, and 0 means stay. Keys 27 and 0xFC19 both
    // lead to 101.
    struct T_Case {
        int32_t iKey, iWant;
    } kCases[] = {{27, 101}, {0xFC19, 101}, {145, 142}, {147, 144}, {148, 147}, {149, 148}, {150, 150},
                  {657, 421}, {663, 471}, {665, 491}, {1174, 153}, {1170, 144}, {9, 0}, {1114, 0}};
    // One screen answers the whole table, since iOnKey reports the next screen without closing
    // this one. Side effects add up: the 9 in the table already switches the block count once.
    for (const T_Case& c : kCases) EXPECT_EQ(p->iOnKey(tKey(c.iKey)), c.iWant) << c.iKey;
    // Alt+F6: the stock futures word and quote type 46.
    EXPECT_EQ(p->iOnKey(tKey(1173)), 144);
    EXPECT_EQ(m_nav.m_iFutMode, 1);
    // 1173 and 1169 both lead to 144; m_iFutMode tells the next screen which of the two was meant,
    // so it has to be written in both cases.
    EXPECT_EQ(p->iOnKey(tKey(1169)), 144);
    EXPECT_EQ(m_nav.m_iFutMode, 0);
    p->m_iLowerMode = 5;
    // From 5, the last mode, L wraps round to 0. The result 476 is the list's own number, so the
    // screen is entered again with the new lower lines.
    EXPECT_EQ(p->iOnKey(tKey('L')), 476);
    EXPECT_EQ(p->m_iLowerMode, 0);
    EXPECT_STREQ(C_SpreadQuoteScreen::pszLowerText(p->m_iLowerMode), "LOWER_NONE");
    // TAB switches between one and two blocks.
    const int32_t iBlocks = p->m_pEntity->iGetAttribute("區塊數量");
    p->iOnKey(tKey(9));
    EXPECT_NE(p->m_pEntity->iGetAttribute("區塊數量"), iBlocks);
    // F1 runs the full menu; a header double click on 名稱 does the same.
    EXPECT_EQ(p->iOnKey(tKey(144)), 0);
    ASSERT_EQ(g_vMenus.size(), 1u);
    EXPECT_NE(g_vMenus[0].find("<Item SubMenu='主畫面'\tHotKey=''>"), std::string::npos);
    EXPECT_NE(g_vMenus[0].find("\t<Item Return='ESC'\t\tHotKey='ESC'>返回</Item>"), std::string::npos);
    EXPECT_NE(g_vMenus[0].find("HotKey='C_←'>報價項目向左移動"), std::string::npos);
    N_GUI::T_GuiEvent dbl{};
    dbl.iKind = N_GUI::GUI_EVENT_MOUSE;
    dbl.iCode = 0xFFDE;
    dbl.iX = 100;
    dbl.iY = 30;
    // What a double click does depends on this flag, not on the position: the same event runs the
    // menu at 1, opens the chart at 0 and does nothing more than reset the flag at -1. The flag is
    // used up by the click, so the second click below finds 0.
    p->m_iHeaderEvent = 1;
    EXPECT_EQ(p->iOnMouse(dbl), 0);
    EXPECT_EQ(g_vMenus.size(), 2u);
    EXPECT_EQ(p->m_iHeaderEvent, 0);
    // A data cell opens the tick chart; another header only resets the flag.
    EXPECT_EQ(p->iOnMouse(dbl), 477);
    p->m_iHeaderEvent = -1;
    EXPECT_EQ(p->iOnMouse(dbl), 0);
    EXPECT_EQ(p->m_iHeaderEvent, 0);
    // The right button: the short menu with its separator.
    dbl.iCode = 0xFFDF;
    EXPECT_EQ(p->iOnMouse(dbl), 0);
    ASSERT_EQ(g_vMenus.size(), 3u);
    EXPECT_NE(g_vMenus[2].find("\t<Item Set='分隔線' />"), std::string::npos);
    EXPECT_EQ(g_vMenus[2].find("SubMenu"), std::string::npos);
}

TEST_F(SpreadQuote, FrozenSettingsWriteNoRecordButTheKeyStillLeaves) {
    vThreeSpreads();
    auto p = pScreen();
    g_tCycle.byLayoutReload = 1;
    // The freeze holds back the write but not the navigation: the key still returns its screen
    // number.
    EXPECT_EQ(p->iOnKey(tKey(1175)), 144);
    C_ReadWrite_SCREEN after;
    after.bReadSetting();
    EXPECT_NE(after.blocks[0].user_type, 14);
}

TEST_F(SpreadQuote, TheLinkageNamesTheTickChartAndTheCursorRowOnGroupZero) {
    vThreeSpreads();
    auto p = pScreen();
    N_System::N_Channel::C_Channel in;
    // The listener is opened before the first broadcast, so the empty channel checked next shows
    // that nothing was sent, not that nobody was listening.
    ASSERT_GE(in.iOpenListener("連動機制#00"), 0);
    p->vBroadcastLink();
    EXPECT_FALSE(in.bHasMessage());  // IS_QuoControl off
    g_tConfig.bQuoControl = true;
    p->vDraw();  // laid out, as the run draws it before any key
    p->m_pEntity->vSetCursorPosition(1);
    ASSERT_EQ(p->iCursorRow(), 1);
    p->vBroadcastLink();
    const std::string sKey = T_StockInfoKeys::sKeyText(tSpread(0x63, 1));
    std::vector<std::string> v;
    while (in.bHasMessage()) {
        const unsigned char* q = nullptr;
        int n = 0;
        ASSERT_TRUE(in.bFront(q, n));
        // The message is copied with its explicit length before it is popped. The length counts
        // the closing zero byte, which is why the expected texts end in one while the remembered
        // link text does not.
        v.emplace_back(reinterpret_cast<const char*>(q), static_cast<size_t>(n));
        in.vPopFront();
    }
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0], std::string("走勢畫面,477,") + sKey + std::string(1, '\0'));
    EXPECT_EQ(v[1], std::string("技術分析,") + sKey + std::string(1, '\0'));
    EXPECT_EQ(N_Shell::sLastLinkText(N_Shell::kLinkTick, 0), "走勢畫面,477," + sKey);
    in.vClose();
}

// The typed-code resolver as the program's answers it for a market-0 row
// and an other-market one: category codes (two or three characters) and
// kernel input codes such as an emerging stock's belong to market 0. It
// notes the commodity each text is read beside.
class C_MarketTypedCodes : public N_Frame::I_KeyinServices {
public:
    // The object registers itself while it lives and clears the slot when it goes, so two of them
    // must not overlap. In the test it is declared before the screen and so outlives it.
    C_MarketTypedCodes() { N_Frame::vSetKeyinServices(this); }
    ~C_MarketTypedCodes() override { N_Frame::vSetKeyinServices(nullptr); }
    N_Frame::T_TypedCommodity tCommodityFromText(const std::string& s, const T_StockInfoKeys& tContext) override {
        // Noted before any decision, so a text that does not resolve leaves its context behind
        // too.
        m_vContexts.push_back(tContext);
        N_Frame::T_TypedCommodity c;
        // 7777 resolves just beside a market 0 commodity. Read beside the navigator's market 278
        // stock it would stay unknown, so a wrong context also shows up as a wrong result.
        if (s != "7777" || tContext.wMarket() != 0) return c;
        c.bValid = true;
        T_StockInfoKeys k;
        vSetCommodityKey(k, 112, 7777);
        c.tLocator.vSetKey(k);
        return c;
    }
    bool bMappingHasSymbol(const std::string&, const std::string&) override { return false; }
    bool bFindIdentifier(const std::string&, const std::string&, int32_t&) override { return false; }
    void vBuildBrokerIndexes() override {}
    void vRestartSession() override {}
    bool bNameTablesLoaded() override { return true; }
    // Knows one category, 24 as index 5, and gives -1 for anything else; bFirstStockOfCategory
    // answers for that same index.
    int iFindCategoryByCode(const std::string& s) override { return s == "24" ? 5 : -1; }
    bool bFirstStockOfCategory(int i, T_CommodityLocator& t) override {
        if (i != 5) return false;
        T_StockInfoKeys k;
        vSetCommodityKey(k, 0, 2402);
        t.vSetKey(k);
        return true;
    }
    bool bFirstStockByCodePrefix(const std::string&, T_CommodityLocator&) override { return false; }
    std::string sStoredCode(const std::string& s) override { return s; }
    bool bIsPublicIndexCode(const std::string&) override { return false; }
    bool bIsFuture(const T_CommodityLocator&) override { return false; }
    std::string sCodeOf(const T_StockInfoKeys&) override { return std::string(); }
    bool bIndexOfCode(const std::string&, T_CommodityLocator&) override { return false; }
    std::vector<T_StockInfoKeys> m_vContexts;
};

TEST_F(SpreadQuote, ATypedCodeIsReadBesideTheCursorRowsContractNotTheNavigatorsStock) {
    vThreeSpreads();
    // The navigator stands on a commodity of another market (a linked
    // Hong Kong stock); the cursor is on the second spread.
    T_CommodityLocator away;
    vSetCommodityKey(away.tKey, 0, 700);
    away.tKey.vSetMarket(278);
    struct T_Case {
        const char* pszTyped;
        int32_t iResult;
        int32_t iListType;   // the navigator's list kind afterwards
        int32_t iCategory;   // its category afterwards
        uint16_t wStock;     // the navigator's stock afterwards
        uint16_t wMarket;    // and its market word
    } kCases[] = {
        // A category code makes the category the navigator's list (and its
        // stock the list's, none in this list).
        {"24", 0, 6, 5, 0, 0},
        // An emerging stock's code opens its tick screen.
        {"7777", 145, 12, -7, 7777, 0},
        // A code no market knows changes nothing.
        {"3456", 0, 18, -7, 700, 278},
    };
    for (const T_Case& c : kCases) {
        C_MarketTypedCodes svc;
        auto p = pScreen();
        p->vDraw();
        p->m_pEntity->vSetCursorPosition(1);
        ASSERT_EQ(p->iCursorRow(), 1);
        // Put back for each case, because the navigator outlives the screen and the case before
        // may have changed it. List kind 18 and category -7 are the starting values that an
        // unknown code has to leave alone.
        m_nav.iSetCurStockKey(away);
        m_nav.rActive().m_iListType = 18;
        m_nav.rActive().m_iCategory = -7;
        EXPECT_EQ(typedtest::iTypeCode(*m_pHost, c.pszTyped, [&](int32_t k) { return p->iOnKey(tKey(k)); }), c.iResult)
            << c.pszTyped;
        EXPECT_EQ(m_nav.rActive().m_iListType, c.iListType) << c.pszTyped;
        EXPECT_EQ(m_nav.rActive().m_iCategory, c.iCategory) << c.pszTyped;
        EXPECT_EQ(m_nav.m_CurStock.tKey.wCode(), c.wStock) << c.pszTyped;
        EXPECT_EQ(m_nav.m_CurStock.tKey.wMarket(), c.wMarket) << c.pszTyped;
        // Each context noted has to be the second spread, the cursor row. A text settled without
        // tCommodityFromText notes none, and the loop then has nothing to compare.
        for (const T_StockInfoKeys& k : svc.m_vContexts) EXPECT_EQ(k, tSpread(0x63, 1)) << c.pszTyped;
    }
}

TEST_F(SpreadQuote, ANewSpreadInTheKernelReentersTheScreen) {
    vThreeSpreads();
    auto p = pScreen();
    EXPECT_EQ(p->iCheckSpreadList(), 0);
    // The month byte 0x64 makes a new key, so the kernel gains a fourth spread the open screen has
    // not listed. The check answers with the list's own number, 476, to have it built again.
    vSpreadDay(dwSpread(0x64), 2, "TXS0405", "台指04/05");
    EXPECT_EQ(p->iCheckSpreadList(), 476);
}

TEST_F(SpreadQuote, TheRunShowsTheSpreadsAndEscapeLeaves) {
    vThreeSpreads();
    // The key is queued before the run starts, because iSpreadQuoteScreen returns just when a key
    // leaves the screen.
    vScript({{27}});
    EXPECT_EQ(iSpreadQuoteScreen(&m_nav), 101);
    ASSERT_FALSE(m_pSnap->m_vShots.empty());
    EXPECT_EQ(m_nav.rActive().m_iListType, 18);
}
