// Screen 157: a visit shows the sectors' live averages and leaves by ESC
// for the quote main screen, keeping the day's highs and lows; the screen
// timer's closed window across the counter's wrap.
#include "screens/sector/ClassQuoScreen.h"

#include "support/GuiTestScreen.h"
#include "support/FakeHub.h"
#include "foundation/KeyCode.h"
#include "foundation/Channel.h"
#include "frame/KeyinID.h"
#include "gui/GridViewEntity.h"
#include "foundation/AppFolders.h"
#include "lists/Shuttle.h"
#include "support/FakeNameDirectory.h"
#include "support/ListFileWriter.h"
#include "platform/WinPath.h"
#include "screens/quote/ReadWriteScreen.h"
#include "shell/SystemConfig.h"
#include "support/TempRootFolder.h"
#include "shell/ScreenEntries.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using namespace N_ClassQuo;

namespace {

// Position 0 is sector 4 with stocks 1101 and 1102, position 1 is sector 7 with 1216. Tests move
// between the two by position or by DOWN. A number other than 4 is answered as if it were 7.
class C_TwoSectors : public I_ClassMembers {
public:
    void vCollectSectors(std::vector<int32_t>& a) override { a = {4, 7}; }
    void vCollectMembers(int32_t c, std::vector<T_StockInfoKeys>& a) override {
        a.clear();
        if (c == 4) a = {tStockKey(0, 1101), tStockKey(0, 1102)};
        else a = {tStockKey(0, 1216)};
    }
    std::string sCategoryCode(int32_t c) override { return c == 4 ? "01" : "02"; }
    std::string sCategoryName(int32_t c) override { return c == 4 ? "水泥" : "食品"; }
};

// The timer counts as running from its start up to and including start plus period, computed
// modulo 2^32. Here 0xFFFFFF00 + 0x200 wraps to 0x100, so 0x100 is still inside and 0x101 is
// outside. A tick just before the start, 0xFFFFFEFF, is outside as well and reports elapsed.
TEST(ScreenTimer, ClosedWindowAcrossTheWrap) {
    T_ScreenTimer t;
    t.vRestart(0xFFFFFF00u, 0x200);   // deadline 0x100 after the wrap
    const struct {
        uint32_t dwNow;
        bool bElapsed;
    } cases[] = {{0xFFFFFF00u, false}, {0xFFFFFFFFu, false}, {0, false},          {0x100, false},
                 {0x101, true},        {0xFFFFFEFFu, true},  {0x7FFFFFFFu, true}};
    for (const auto& c : cases) EXPECT_EQ(t.bElapsed(c.dwNow), c.bElapsed) << std::hex << c.dwNow;
    t.vRestart(1000, 30000);
    // 1000 + 30000 = 31000 is the last tick inside the window, which is why tests that want a
    // timer to fire move the clock by more than the period.
    EXPECT_FALSE(t.bElapsed(31000));
    EXPECT_TRUE(t.bElapsed(31001));
    EXPECT_TRUE(t.bElapsed(999));
}

// Joins the fake GUI host with a temporary root folder, because the screen both draws and keeps
// files. Tests either post keys and call iRunClassQuo, or skip the loop and call the load, layout
// and key methods themselves.
class ClassQuoScreenTest : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    void SetUp() override {
        // The root is made before the base set-up and removed after the base tear-down, so it is
        // there for as long as the host exists.
        vMakeRoot();
        C_GuiScreenTest::SetUp();
        // Well above the 30000 ms sort period, so a timer that still has its start at 0 counts as
        // elapsed on the first check.
        m_pHost->m_clock.m_dwTick = 100000;
    }
    void TearDown() override {
        C_GuiScreenTest::TearDown();
        vRemoveRoot();
    }
    C_FakeHub m_hub;
    C_TwoSectors m_members;
    C_SHUTTLE m_shuttle;
};

TEST_F(ClassQuoScreenTest, AVisitShowsTheAveragesAndEscapeReturnsToTheQuoteMainScreen) {
    // 1101 +2 % and 1102 -1 % average to +0.5 %; 1216 has no record yet.
    m_hub.rAdd(0, tStockKey(0, 1101)).mInt = {{6, 5100}, {12, 5000}, {22, 300}};
    m_hub.rAdd(0, tStockKey(0, 1102)).mInt = {{6, 4950}, {12, 5000}, {22, 200}};
    C_ClassQuo screen(&m_shuttle, &m_members);
    EXPECT_TRUE(screen.bInitClassQuo());
    // Keys are queued before the run, since iRunClassQuo returns only when something ends the
    // visit; here ESC leads to screen 144.
    m_pHost->vPost(27);
    EXPECT_EQ(144, screen.iRunClassQuo());
    C_SystemClassQuoData& d = screen.rClassData();
    ASSERT_EQ(d.iGetRowCount(), 2);
    // (+2 % - 1 %) / 2 = 0.5 %, held as 50 hundredths of a percent, while the volumes 300 and 200
    // are added.
    EXPECT_EQ(d.m_aRows[0].changeRate, 50);
    EXPECT_EQ(d.m_aRows[0].volume, 500);
    EXPECT_EQ(d.m_aRows[1].volume, 0);

    // The refresh timer's period passed: the rows are recomputed.
    m_hub.rAdd(0, tStockKey(0, 1216)).mInt = {{6, 3030}, {12, 3000}, {22, 70}};
    // Two periods put the clock clearly past the closed window; exactly one period after the start
    // would still count as inside it.
    m_pHost->m_clock.m_dwTick += 2 * C_ClassQuo::kRefreshPeriod;
    screen.vOnTimers();
    EXPECT_EQ(d.m_aRows[1].volume, 70);
    // 3030 against 3000 is +1 %, so 100 hundredths. The sector had no record during the run, which
    // shows that the timer reads the hub again.
    EXPECT_EQ(d.m_aRows[1].changeRate, 100);
}

TEST_F(ClassQuoScreenTest, TheDayHighsAndLowsAreKeptWhenTheScreenCloses) {
    m_hub.rAdd(0, tStockKey(0, 1216)).mInt = {{6, 3030}, {12, 3000}, {22, 70}};
    {
        // The scope ends the screen's life before the file is looked for, so both the end of the
        // run and the destruction lie behind the check.
        C_ClassQuo screen(&m_shuttle, &m_members);
        EXPECT_TRUE(screen.bInitClassQuo());
        m_pHost->vPost(27);
        screen.iRunClassQuo();
    }
    const std::string sFile = m_sRoot + "/SYSCURFILE0.DAT";
    ASSERT_TRUE(std::filesystem::exists(sFile));
    // The day in 4 bytes and one record of 18 bytes for each of the two sectors, including sector
    // 4, whose stocks have no quotes.
    EXPECT_EQ(std::filesystem::file_size(sFile), 4u + 2 * 18);
}

// The quote main screen that ESC, F3 or ENTER on a sector leads to shows one
// block, whatever the record held before.
TEST_F(ClassQuoScreenTest, EnteringSetsTheQuoteRecordToOneBlock) {
    {
        // Leaves a record with two blocks and a sort key on disk, so that the values found later
        // can only come from the screen's entry.
        C_ReadWrite_SCREEN r;
        r.vReset();
        r.quo_no = 2;
        r.sort_key = 587;
        ASSERT_TRUE(r.bSaveSetting());
    }
    C_ClassQuo screen(&m_shuttle, &m_members);
    EXPECT_TRUE(screen.bInitClassQuo());
    // A fresh object is read from disk; bInitClassQuo alone must have saved the record, as the
    // screen is not run here.
    C_ReadWrite_SCREEN r;
    ASSERT_TRUE(r.bReadSetting());
    EXPECT_EQ(r.quo_no, 1);
    EXPECT_EQ(r.sort_key, 0) << "the status display is not kept either";
}

// With HigherHint on, a sector at a new high repaints on its own and its
// category row is underlined in colour 15 (the selected row in 14).
TEST_F(ClassQuoScreenTest, ACategoryRowAtANewHighIsUnderlinedWithHigherHint) {
    const bool bSaved = g_tConfig.bHigherHint;
    // Switched on before the screen is built, so the whole set-up sees the option.
    g_tConfig.bHigherHint = true;
    {
        C_ClassQuo screen(&m_shuttle, &m_members);
        EXPECT_TRUE(screen.bInitClassQuo());
        C_SystemClassQuoData& d = screen.rClassData();
        // The run loop is not used, so the rows are loaded by hand; the mark is then set directly
        // instead of through rising quotes.
        d.vLoadClassRows();
        ASSERT_EQ(d.iGetRowCount(), 2);
        d.m_aRows[1].atNewHigh = 1;
        // The calls go through the grid's data interface, the way the grid control itself reaches
        // the rows.
        N_GUI::N_Controls::C_GridView::I_Data& rData = d;
        EXPECT_TRUE(rData.bIsRowDirty(1));
        EXPECT_FALSE(rData.bIsRowDirty(0));
        N_GUI::N_Controls::T_GridRowStrip strip;
        // The strip covers y 100 to 119, so the underline is looked for at 119, its last line, and
        // y 110 must show plain background.
        strip.tRect = N_GUI::N_Controls::T_GridRect{10, 100, 200, 20};
        N_GUI::N_Controls::T_RowColours c;
        rData.vDrawRowBackground(&c, 1, &strip, false);
        EXPECT_EQ(dwAt(50, 119), dwPal(15));
        EXPECT_EQ(dwAt(50, 110), dwPal(0));
        // Row 0 has no new high, so this line comes from the selection alone. The next call draws
        // the same strip unselected and must wipe it.
        rData.vDrawRowBackground(&c, 0, &strip, true);
        EXPECT_EQ(dwAt(50, 119), dwPal(14));
        rData.vDrawRowBackground(&c, 0, &strip, false);
        EXPECT_EQ(dwAt(50, 119), dwPal(0)) << "no mark, no line";
    }
    g_tConfig.bHigherHint = bSaved;
}

// U's font size reaches all three grids, the second stock grid too.
TEST_F(ClassQuoScreenTest, TheGridOptionsReachTheSecondStockGrid) {
    C_ClassQuo screen(&m_shuttle, &m_members);
    EXPECT_TRUE(screen.bInitClassQuo());
    screen.rClassData().vLoadClassRows();
    // Without the run loop a test does the preparation itself: load the category rows, lay out the
    // grids, then send keys. The first INS splits the screen and the second shows the stock grid
    // alone, the state from which the dual view can be opened.
    screen.vSetBounds();
    screen.iOnClassQuoKey(KEY_INS);
    screen.iOnClassQuoKey(KEY_INS);
    screen.vToggleDualView(1);
    screen.m_iFontSize = 24;
    screen.vApplyGridOptions();
    for (N_GUI::N_Controls::C_GridView* g : {&screen.rKindGrid(), &screen.rSubKindGrid()}) {
        // The options are stored in the grid's entity, so its presence is asserted before it is
        // read.
        ASSERT_TRUE(g->m_pEntity);
        EXPECT_EQ(g->m_pEntity->iGetAttribute("字型大小"), 24);
    }
}

TEST_F(ClassQuoScreenTest, InsSplitsTheScreenAndTheStockGridFollowsTheCategoryCursor) {
    C_ClassQuo screen(&m_shuttle, &m_members);
    EXPECT_TRUE(screen.bInitClassQuo());
    // INS splits the screen with the focus left on the categories, so DOWN moves the category
    // cursor to sector 7 and the stock grid beside it has to load that sector.
    for (int k : {KEY_INS, KEY_DOWN}) m_pHost->vPost(k);
    m_pHost->vPost(27);
    EXPECT_EQ(144, screen.iRunClassQuo());
    EXPECT_EQ(screen.m_iRightMode, 1);
    EXPECT_EQ(screen.m_bKindView, 1);
    EXPECT_EQ(screen.rKindData().m_iSectorId, 7);
    ASSERT_EQ(screen.rKindData().iGetRowCount(), 1);
    EXPECT_EQ(static_cast<T_KindQuoRow*>(screen.rKindData().pGetRow(0))->tKey.wCode(), 1216);
    // The split view's divider; the focused category half is outlined.
    const int W = m_pScreen->m_nWidth, h = (W - 1) / 2;
    // h is the middle column, where the divider is drawn in colour 6. The frame in colour 3 is
    // looked for at the left edge and must be missing at the right edge, as only the focused half
    // has it.
    EXPECT_EQ(dwAt(h, 10), dwPal(6));
    EXPECT_EQ(dwAt(0, 10), dwPal(3));
    EXPECT_NE(dwAt(W - 1, 10), dwPal(3));
}

// In the dual view each stock grid filters by its own columns' bounds: a
// lower bound on 漲幅 in grid 2 keeps only its rising member, and grid 1,
// with no bound, keeps both.
TEST_F(ClassQuoScreenTest, TheSecondStockGridFiltersByItsOwnBounds) {
    // 1101 stands at +2 % and 1102 at -1 %, so a lower bound of 0 keeps the first and drops the
    // second.
    m_hub.rAdd(0, tStockKey(0, 1101)).mInt = {{6, 5100}, {12, 5000}};
    m_hub.rAdd(0, tStockKey(0, 1102)).mInt = {{6, 4950}, {12, 5000}};
    C_ClassQuo screen(&m_shuttle, &m_members);
    EXPECT_TRUE(screen.bInitClassQuo());
    screen.rClassData().vLoadClassRows();
    screen.vSetBounds();
    screen.iOnClassQuoKey(KEY_INS);
    screen.iOnClassQuoKey(KEY_INS);
    screen.vToggleDualView(1);
    ASSERT_TRUE(screen.bIsDualView());
    // Both grids must hold the same sector, otherwise different row counts at the end would say
    // nothing about the filters.
    screen.rSubKindData().vLoadKindRows(0);
    ASSERT_EQ(screen.rSubKindData().iGetRowCount(), 2);
    std::vector<N_GUI::N_Controls::T_GridColumn>* pColumns = screen.rSubKindGrid().pGetColumns();
    ASSERT_NE(pColumns, nullptr);
    bool bFound = false;
    // The column is found by its data binding, not by position, and bFound guards against a bound
    // that was never set.
    for (N_GUI::N_Controls::T_GridColumn& c : *pColumns)
        if (c.DataBinding == "漲幅") c.strMin = "0", bFound = true;
    ASSERT_TRUE(bFound);
    const bool bSelect = g_tConfig.tSelectSwitch.bOn;
    // The switch is needed while the filters are built. It goes back to its former value right
    // after, and applying the finished filters further down does not depend on turning it on
    // again.
    g_tConfig.tSelectSwitch.bOn = true;
    screen.vBuildKindFilters();
    g_tConfig.tSelectSwitch.bOn = bSelect;
    ASSERT_TRUE(screen.rSubKindGrid().m_pEntity);
    EXPECT_EQ(screen.rSubKindGrid().m_pEntity->m_tState.bSelectMode, 1) << "the bound column is framed";
    // Both grids apply their filters, so the two rows left in grid 1 show that the bound did not
    // spread, not that filtering was skipped.
    screen.rSubKindData().vApplyFilters();
    screen.rKindData().vApplyFilters();
    ASSERT_EQ(screen.rSubKindData().iGetRowCount(), 1);
    EXPECT_EQ(static_cast<T_KindQuoRow*>(screen.rSubKindData().pGetRow(0))->tKey.wCode(), 1101);
    EXPECT_EQ(screen.rKindData().iGetRowCount(), 2);
}

// The typed-code entry answers "07" as the category of sector 7.
class C_SectorCodes : public N_Frame::I_KeyinServices {
public:
    // The constructor installs the object as the global key entry service and the destructor takes
    // it out again. A test must therefore create it before the screen, so that it is destroyed
    // after it.
    C_SectorCodes() { N_Frame::vSetKeyinServices(this); }
    ~C_SectorCodes() override { N_Frame::vSetKeyinServices(nullptr); }
    // An empty answer means that the typed text is no stock, which leaves the category lookup to
    // decide.
    N_Frame::T_TypedCommodity tCommodityFromText(const std::string&, const T_StockInfoKeys&) override { return {}; }
    bool bMappingHasSymbol(const std::string&, const std::string&) override { return false; }
    bool bFindIdentifier(const std::string&, const std::string&, int32_t&) override { return false; }
    void vBuildBrokerIndexes() override {}
    void vRestartSession() override {}
    bool bNameTablesLoaded() override { return true; }
    int iFindCategoryByCode(const std::string& s) override { return s == "07" ? 7 : -1; }
    bool bFirstStockOfCategory(int i, T_CommodityLocator& t) override {
        if (i != 7) return false;
        t.vSetKey(tStockKey(0, 1216));
        return true;
    }
    bool bFirstStockByCodePrefix(const std::string&, T_CommodityLocator&) override { return false; }
    std::string sStoredCode(const std::string& s) override { return s; }
    bool bIsPublicIndexCode(const std::string&) override { return false; }
    bool bIsFuture(const T_CommodityLocator&) override { return false; }
    std::string sCodeOf(const T_StockInfoKeys&) override { return std::string(); }
    bool bIndexOfCode(const std::string&, T_CommodityLocator&) override { return false; }
};

// In the dual view a typed category code puts its sector into the focused
// stock grid; the other grid keeps its own.
TEST_F(ClassQuoScreenTest, ATypedSectorCodeFillsTheFocusedGridOfTheDualView) {
    C_SectorCodes codes;
    C_ClassQuo screen(&m_shuttle, &m_members);
    EXPECT_TRUE(screen.bInitClassQuo());
    screen.rClassData().vLoadClassRows();
    screen.vSetBounds();
    screen.iOnClassQuoKey(KEY_INS);
    screen.iOnClassQuoKey(KEY_INS);
    screen.vToggleDualView(1);
    ASSERT_TRUE(screen.bIsDualView());
    // Neither grid may start at 7, or the test could not tell which of them took the typed sector.
    const int32_t iBefore1 = screen.rKindData().m_iSectorId, iBefore2 = screen.rSubKindData().m_iSectorId;
    ASSERT_NE(iBefore1, 7);
    ASSERT_NE(iBefore2, 7);
    // The rest of the code is queued first, because iHandleKey('0') starts the entry and reads the
    // following keys from the host: '0', then '7' and ENTER, make "07".
    m_pHost->vPost('7');
    m_pHost->vPost(KEY_ENTER);
    EXPECT_EQ(screen.iHandleKey('0'), 0);
    const int32_t iAfter1 = screen.rKindData().m_iSectorId, iAfter2 = screen.rSubKindData().m_iSectorId;
    // Exactly one grid may change. The condition accepts either one as the focused grid, and the
    // checks below use the one that changed.
    EXPECT_TRUE((iAfter1 == 7 && iAfter2 == iBefore2) || (iAfter2 == 7 && iAfter1 == iBefore1))
        << iAfter1 << " " << iAfter2;
    C_SystemKindQuoData& d = iAfter1 == 7 ? screen.rKindData() : screen.rSubKindData();
    ASSERT_EQ(d.iGetRowCount(), 1);
    EXPECT_EQ(static_cast<T_KindQuoRow*>(d.pGetRow(0))->tKey.wCode(), 1216);
}

TEST_F(ClassQuoScreenTest, InsCyclesSplitStockGridAloneAndBack) {
    C_ClassQuo screen(&m_shuttle, &m_members);
    EXPECT_TRUE(screen.bInitClassQuo());
    screen.rClassData().vLoadClassRows();
    screen.vSetBounds();
    // Pairs of m_iRightMode and m_bKindView after each INS: split, stock grid alone, categories
    // alone, and split again, which proves that the cycle closes.
    const std::pair<int32_t, uint8_t> steps[] = {{1, 1}, {2, 1}, {0, 0}, {1, 1}};
    for (const auto& [iMode, byView] : steps) {
        screen.iOnClassQuoKey(KEY_INS);
        EXPECT_EQ(screen.m_iRightMode, iMode);
        EXPECT_EQ(screen.m_bKindView, byView);
    }
    // The category cursor never moved, so after four key presses the stock grid still shows the
    // first sector and its two stocks.
    EXPECT_EQ(screen.rKindData().m_iSectorId, 4);
    EXPECT_EQ(screen.rKindData().iGetRowCount(), 2);
}

TEST_F(ClassQuoScreenTest, EnterOnAStockHandsItToTheTickScreen) {
    m_hub.rAdd(0, tStockKey(0, 1101)).mInt = {{6, 5100}, {12, 5000}};
    m_hub.rAdd(0, tStockKey(0, 1102)).mInt = {{6, 5200}, {12, 5000}};
    C_ClassQuo screen(&m_shuttle, &m_members);
    EXPECT_TRUE(screen.bInitClassQuo());
    // INS splits the screen, TAB gives the stock grid the focus, DOWN goes to its second stock and
    // ENTER opens it. That is why 1102 and not 1101 must reach the shuttle.
    for (int k : {KEY_INS, KEY_TAB, KEY_DOWN, KEY_ENTER}) m_pHost->vPost(k);
    EXPECT_EQ(145, screen.iRunClassQuo());
    EXPECT_EQ(m_shuttle.iClassQuoReturnKind(), 1);
    EXPECT_EQ(m_shuttle.rClassQuoReturn(), 1);
    EXPECT_EQ(m_shuttle.m_CurStock.tKey.wCode(), 1102);
}

// Sends the text with its terminating zero, since receivers read the data as a C string. The
// broadcaster lives only for this call, so a listener has to be open beforehand; tests therefore
// initialise the screen first.
void vSend(const char* pszChannel, const std::string& sText) {
    N_System::N_Channel::C_Channel c;
    c.iOpenBroadcaster(pszChannel);
    c.iSend(sText.c_str(), static_cast<int>(sText.size() + 1));
}

TEST_F(ClassQuoScreenTest, CategorySortRequestsToggleTheDirectionAndNameTheSortInTheLeader) {
    C_ClassQuo screen(&m_shuttle, &m_members);
    EXPECT_TRUE(screen.bInitClassQuo());
    screen.rClassData().vLoadClassRows();
    screen.vSetBounds();
    // Nothing while stock grid 1 has no rows.
    screen.vSortClassByTitle("振幅");
    EXPECT_EQ(screen.m_byClassSortOn, 0);
    screen.iOnClassQuoKey(KEY_INS);
    // The first request sorts ascending and each repeat turns the direction, so the third ends
    // ascending again.
    for (uint8_t byAscending : {1, 0, 1}) {
        screen.vSortClassByTitle("振幅");
        EXPECT_EQ(screen.m_byClassAscending, byAscending);
    }
    EXPECT_EQ(screen.rClassGrid().m_pEntity->m_tLeaderColumn.HeaderText, "系統 振幅");
    EXPECT_EQ(screen.rClassGrid().m_pEntity->m_tLeaderColumn.ColorBack1, 1);
    // This title switches the sort off instead of sorting by it, and the leader column falls back
    // to its plain text and colour.
    screen.vSortClassByTitle("買賣氣");
    EXPECT_EQ(screen.m_byClassSortOn, 0);
    EXPECT_EQ(screen.rClassGrid().m_pEntity->m_tLeaderColumn.HeaderText, "系統分類股");
    EXPECT_EQ(screen.rClassGrid().m_pEntity->m_tLeaderColumn.ColorBack1, 6);
    // The stock grid's leader names the sector under the category cursor.
    EXPECT_EQ(screen.rKindGrid().m_pEntity->m_tLeaderColumn.HeaderText, "水泥");
}

TEST_F(ClassQuoScreenTest, KernelReloadsRebuildTheSameKindAndOtherNoticesAreDropped) {
    C_TwoSectors user;
    // A reload of a stock market ends the run with the number of the kind to open again, 1 for the
    // market's sectors and 2 for the user's. The futures notice is dropped, so there the queued
    // ESC decides and gives 144.
    struct T_Case {
        int32_t iKind;
        const char* pszText;
        int32_t iResult;
    } const cases[] = {
        {C_ClassQuo::kSystemKind, "台灣上市", 1}, {C_ClassQuo::kSystemKind, "台灣上櫃", 1},
        {C_ClassQuo::kUserKind, "台灣權證", 2},   {C_ClassQuo::kSystemKind, "台灣期貨", 144},
    };
    for (const T_Case& c : cases) {
        C_ClassQuo screen(&m_shuttle, c.iKind == C_ClassQuo::kUserKind ? &user : &m_members, c.iKind);
        EXPECT_TRUE(screen.bInitClassQuo());
        vSend("需要重新Reload的Kernel", c.pszText);
        // Queued in every case so that the loop also ends when the notice is dropped. A result of
        // 1 or 2 shows that the notice was handled before the key.
        m_pHost->vPost(27);
        EXPECT_EQ(screen.iRunClassQuo(), c.iResult) << c.pszText;
    }
}

TEST_F(ClassQuoScreenTest, UserSectorNoticesReenterOrRereadTheNames) {
    C_TwoSectors user;
    C_ClassQuo screen(&m_shuttle, &user, C_ClassQuo::kUserKind);
    EXPECT_TRUE(screen.bInitClassQuo());
    screen.rClassData().vLoadClassRows();
    // A text with no group number only makes the screen read the names again, and 0 means that it
    // stays. A text such as " ,3", with a number after the comma, asks for screen 157 to be
    // entered anew.
    vSend("需要重新Reload的自設類股", "names");
    EXPECT_EQ(screen.iCheckChannels(), 0);
    vSend("需要重新Reload的自設類股", " ,3");
    EXPECT_EQ(screen.iCheckChannels(), 157);
    EXPECT_EQ(m_shuttle.iClassQuoReturnKind(), 2);
    // A system screen does not listen to the user sectors.
    C_ClassQuo system(&m_shuttle, &m_members);
    EXPECT_TRUE(system.bInitClassQuo());
    vSend("需要重新Reload的自設類股", " ,3");
    EXPECT_EQ(system.iCheckChannels(), 0);
}

TEST_F(ClassQuoScreenTest, ControlQSwitchesBetweenTheUsersAndTheMarketsSectors) {
    C_TwoSectors user;
    m_shuttle.iClassQuoReturnKind() = 2;   // left for the tick screen from the user's sectors
    // The loop opens the user's sectors because of the stored return kind; 593 ends that visit and
    // opens the market's sectors, and ESC then leaves the loop itself.
    m_pHost->vPost(593);
    m_pHost->vPost(27);
    EXPECT_EQ(iClassQuoLoop(&m_shuttle, &m_members, &user), 144);
    // Both kinds were shown: each kept its day's highs and lows.
    EXPECT_TRUE(std::filesystem::exists(m_sRoot + "/USERCURFILE0.DAT"));
    EXPECT_TRUE(std::filesystem::exists(m_sRoot + "/SYSCURFILE0.DAT"));
    // The return kind is used up by the visit, so a later entry does not start in the user's
    // sectors because of an old value.
    EXPECT_EQ(m_shuttle.iClassQuoReturnKind(), 0);
}

TEST_F(ClassQuoScreenTest, WithoutANavigatorTheScreenIsNotInitialisedAndTheEntryStays) {
    // A null shuttle makes the set-up fail, and the loop answers 0 instead of a screen number,
    // while the object still reports its kind.
    C_SystemClassQuo system(nullptr, &m_members);
    EXPECT_FALSE(system.bInitClassQuo());
    EXPECT_EQ(iClassQuoLoop(nullptr, &m_members, &m_members), 0);
    // The kinds' own classes keep their kind.
    C_TwoSectors user;
    C_UserClassQuo screen(&m_shuttle, &user);
    EXPECT_EQ(screen.m_iKind, C_ClassQuo::kUserKind);
    EXPECT_EQ(system.m_iKind, C_ClassQuo::kSystemKind);
}

TEST_F(ClassQuoScreenTest, TheNavigatorStepsThroughTheSectorShown) {
    ASSERT_TRUE(m_shuttle.bInit());
    // A market sector: the navigator's list is that sector.
    {
        C_ClassQuo screen(&m_shuttle, &m_members);
        EXPECT_TRUE(screen.bInitClassQuo());
        screen.rClassData().vLoadClassRows();
        // The argument is a position among the loaded categories, not a category number: position
        // 1 is sector 7. Loading the stock rows is what switches the navigator's active list.
        screen.rKindData().vLoadKindRows(1);
        ASSERT_EQ(screen.rKindData().m_iSectorId, 7);
        EXPECT_EQ(m_shuttle.rActive().m_iListType, 6);
        EXPECT_EQ(m_shuttle.rActive().iListKindCode(), 7);
    }
    // A user group: its list file of the user sectors.
    C_FakeNameDirectory names;
    names.vAdd(0, 1101, "1101", "台泥");
    names.vAdd(0, 1102, "1102", "亞泥");
    names.vAdd(0, 1216, "1216", "統一");
    // Each block is tied to its sector by the number in its name, KINDST4.DAT for category 4, so
    // the numbers must match those that C_TwoSectors returns.
    ASSERT_TRUE(bWriteListFile(N_Platform::sNativePath(sFirstWindowFile("USERKIND.DAT", true)),
                               {{"KINDST4.DAT", {tStockKey(0, 1101), tStockKey(0, 1102)}},
                                {"KINDST7.DAT", {tStockKey(0, 1216)}}}));
    C_TwoSectors user;
    C_ClassQuo screen(&m_shuttle, &user, C_ClassQuo::kUserKind);
    EXPECT_TRUE(screen.bInitClassQuo());
    screen.rClassData().vLoadClassRows();
    // Each pair holds a position and the stock codes wanted there. Both groups are loaded on the
    // same screen, so the second pass also shows that the first list is replaced and not extended.
    for (const auto& [iPosition, vWant] :
         {std::pair<int32_t, std::vector<uint16_t>>{0, {1101, 1102}}, {1, {1216}}}) {
        screen.rKindData().vLoadKindRows(iPosition);
        const C_StockList& l = m_shuttle.rActive();
        std::vector<uint16_t> vCodes;
        for (int32_t i = 0; i < l.m_iCount; ++i) vCodes.push_back(l.pEntry(i)->tKey.wCode());
        EXPECT_EQ(vCodes, vWant) << iPosition;
    }
}

// The user's sectors follow USERKIND.DAT on every refresh: a group whose
// stock was replaced elsewhere counts the new one; a group emptied elsewhere
// keeps its row.
TEST_F(ClassQuoScreenTest, AUserSectorRefreshReadsItsGroupAgain) {
    C_FakeNameDirectory names;
    names.vAdd(0, 1101, "1101", "台泥");
    names.vAdd(0, 1102, "1102", "亞泥");
    m_hub.rAdd(0, tStockKey(0, 1101)).mInt = {{6, 5100}, {12, 5000}, {22, 300}};
    m_hub.rAdd(0, tStockKey(0, 1102)).mInt = {{6, 4900}, {12, 5000}, {22, 70}};
    const std::string sPath = N_Platform::sNativePath(sFirstWindowFile("USERKIND.DAT", true));
    ASSERT_TRUE(bWriteListFile(sPath, {{"KINDST4.DAT", {tStockKey(0, 1101)}}, {"KINDST7.DAT", {tStockKey(0, 1102)}}}));
    // No member source is passed in; this class takes its groups from the list file written above.
    C_UserClassQuoData d(0, T_ClassQuoSettings{});
    d.vLoadClassRows();
    ASSERT_EQ(d.m_aRows.size(), 2u);
    // The code counts up from 301 by the group's number, so KINDST4.DAT becomes 301 + 4 = 305.
    EXPECT_EQ(std::string(d.m_aRows[0].code), "305");
    EXPECT_EQ(d.m_aRows[0].volume, 300);
    EXPECT_EQ(d.m_aRows[1].volume, 70);
    // Group 4 changes its stock and group 7 loses its only one, without telling the data object;
    // just the refresh that follows can notice it.
    ASSERT_TRUE(bWriteListFile(sPath, {{"KINDST4.DAT", {tStockKey(0, 1102)}}, {"KINDST7.DAT", {}}}));
    d.vRefreshClassRows();
    EXPECT_EQ(d.m_aRows[0].volume, 70);
    // The new member 1102 stands at 4900 against 5000. Its volume of 70 in the first row proves
    // that 1101 with 300 is no longer counted.
    EXPECT_EQ(d.m_aRows[0].change, -100);
    // The emptied group shows the volume from before, neither 0 nor a removed row.
    EXPECT_EQ(d.m_aRows[1].volume, 70);
}

TEST_F(ClassQuoScreenTest, EnterOnACategoryShowsTheSectorOnTheQuoteMainScreen) {
    C_ClassQuo screen(&m_shuttle, &m_members);
    EXPECT_TRUE(screen.bInitClassQuo());
    // DOWN moves to the second category, so the active list must carry code 7; a screen that
    // ignored the cursor would hand over 4.
    m_pHost->vPost(KEY_DOWN);
    m_pHost->vPost(KEY_ENTER);
    EXPECT_EQ(screen.iRunClassQuo(), 144);
    EXPECT_EQ(m_shuttle.iClassQuoReturnKind(), 1);
    EXPECT_EQ(m_shuttle.rActive().iListKindCode(), 7);
}

TEST(UserSectorName, SkipsTheNumberAndCutsAtACharacter) {
    const std::pair<std::string, std::string> cases[] = {
        {"301 水泥類", "水泥類"},
        {"301", ""},
        {"301 ", ""},
        // 19 bytes would split the tenth character: nine are kept.
        {"301 一二三四五六七八九十", "一二三四五六七八九"},
    };
    for (const auto& [sIn, sOut] : cases) EXPECT_EQ(sUserSectorName(sIn), sOut) << sIn;
}

// Takes the waiting messages out in order and returns their texts. The text is copied before
// vPopFront, because the pointer belongs to the message being removed. Draining also empties the
// listener, so a loop can use it again in the next pass.
std::vector<std::string> vDrain(N_System::N_Channel::C_Channel& c) {
    std::vector<std::string> v;
    while (c.bHasMessage()) {
        v.emplace_back(reinterpret_cast<const char*>(c.pFrontData()));
        c.vPopFront();
    }
    return v;
}

TEST_F(ClassQuoScreenTest, TheCategoryUnderTheCursorIsAnnouncedOnlyWithKindLinkageOn) {
    const T_SystemConfig saved = g_tConfig;
    N_System::N_Channel::C_Channel in;
    // Opened ahead of the screens, in the role of another window, so that it also hears what is
    // announced while a screen starts.
    in.iOpenListener("分類股連動機制");
    for (bool bOn : {false, true}) {
        // Set before the screen is built, as the first sector is already announced without a key
        // being pressed: with the option on, 4 comes first and 7 follows after DOWN.
        g_tConfig.bKindQuoControl = bOn;
        C_ClassQuo screen(&m_shuttle, &m_members);
        EXPECT_TRUE(screen.bInitClassQuo());
        m_pHost->vPost(KEY_DOWN);
        m_pHost->vPost(27);
        screen.iRunClassQuo();
        const std::vector<std::string> v = vDrain(in);
        if (bOn)
            EXPECT_EQ(v, (std::vector<std::string>{"報價畫面,USER_STOCK_KIND,4", "報價畫面,USER_STOCK_KIND,7"}));
        else
            EXPECT_TRUE(v.empty());
    }
    g_tConfig = saved;
}

TEST_F(ClassQuoScreenTest, TheStockGridAloneFollowsAListedSectorOfAnotherWindow) {
    C_ClassQuo screen(&m_shuttle, &m_members);
    EXPECT_TRUE(screen.bInitClassQuo());
    screen.rClassData().vLoadClassRows();
    screen.vSetBounds();
    screen.iOnClassQuoKey(KEY_INS);   // split: the category grid has the focus
    vSend("分類股連動機制", "報價畫面,USER_STOCK_KIND,7");
    screen.iCheckChannels();
    EXPECT_EQ(screen.rKindData().m_iSectorId, 4);
    // A linked sector is taken only by a focused stock grid. In the split view above the
    // categories had the focus, so the message left sector 4 in place.
    screen.iOnClassQuoKey(KEY_INS);   // the stock grid alone, focused
    struct T_Case {
        const char* pszText;
        int32_t iSector;
    } const cases[] = {
        {"報價畫面,USER_STOCK_KIND,9", 4},       // not a listed sector
        {"報價畫面,USER_STOCK_KIND,7x", 4},      // not a number
        {"報價畫面,USER_STOCK_KINDSELF,7", 4},   // a user group on a system screen
        {"報價畫面,USER_STOCK_KIND", 4},
        {"報價畫面,USER_STOCK_KIND,7", 7},
    };
    // The refused texts come first and share one screen, so sector 4 must survive all of them
    // before the last text switches to 7.
    for (const T_Case& c : cases) {
        vSend("分類股連動機制", c.pszText);
        screen.iCheckChannels();
        EXPECT_EQ(screen.rKindData().m_iSectorId, c.iSector) << c.pszText;
    }
    EXPECT_EQ(screen.rKindData().iGetRowCount(), 1);
    EXPECT_EQ(screen.m_bLinked, 0);
}

TEST_F(ClassQuoScreenTest, TheStockUnderTheStockCursorIsAnnouncedOnlyWithQuoteLinkageOn) {
    const T_SystemConfig saved = g_tConfig;
    N_System::N_Channel::C_Channel in;
    in.iOpenListener("連動機制#00");
    for (bool bOn : {false, true}) {
        g_tConfig.bQuoControl = bOn;
        C_ClassQuo screen(&m_shuttle, &m_members);
        EXPECT_TRUE(screen.bInitClassQuo());
        // TAB is needed because the announcement follows the stock grid's cursor and not the
        // category cursor.
        for (int k : {KEY_INS, KEY_TAB, KEY_DOWN}) m_pHost->vPost(k);
        m_pHost->vPost(27);
        screen.iRunClassQuo();
        const std::vector<std::string> v = vDrain(in);
        if (bOn) {
            ASSERT_EQ(v.size(), 2u);
            // Only the start of each text is compared, since the part that names the stock follows
            // it. rfind with position 0 matches a prefix and nothing later in the string.
            EXPECT_EQ(v[0].rfind("走勢畫面,145,", 0), 0u) << v[0];
            EXPECT_EQ(v[1].rfind("技術分析,", 0), 0u) << v[1];
        } else {
            EXPECT_TRUE(v.empty());
        }
    }
    g_tConfig = saved;
}


// Dialogs that answer as a test sets them, and log what they were shown.
class C_FakeDialogs : public I_ClassQuoDialogs {
public:
    C_FakeDialogs() { vSetClassQuoDialogs(this); }
    ~C_FakeDialogs() override { vSetClassQuoDialogs(nullptr); }
    bool bAskPeriod(int32_t iKind, int32_t iSeconds, int32_t& iMs) override {
        m_vLog.push_back("period " + std::to_string(iKind) + " " + std::to_string(iSeconds));
        // Mimics a dialog that refuses periods under two seconds: iMs is then left untouched and
        // the caller has to keep its old value. An accepted 45 becomes 45000.
        if (m_iSeconds < 2) return false;
        iMs = m_iSeconds * 1000;
        return true;
    }
    bool bEditText(std::string& s) override {
        // The note shown is logged before it is replaced, so a test can count the calls even when
        // the text is empty.
        m_vLog.push_back("note " + s);
        s = m_sText;
        return true;
    }
    int32_t iPopMenuKey(const std::string& s, int32_t) override {
        m_sMenu = s;
        return 0;
    }
    std::string sChooseItem(const std::string& s) override {
        m_sMenu = s;
        return m_sChoice;
    }
    int32_t iRunColumnDialog(N_GUI::N_Controls::C_GridView&, N_GUI::N_Controls::C_GridView::I_Data&, bool) override {
        return m_iColumnResult;
    }
    int32_t iChooseSector(int32_t& iCategory) override {
        iCategory = m_iCategory;
        return m_iChosen;
    }
    int32_t iChooseUserGroup(std::string& s) override {
        // The text is handed back even when no group is chosen, which lets a test rename a sector
        // and still leave the list.
        s = m_sResult;
        return m_iGroup;
    }
    int32_t iRunUserKindEditor(C_SHUTTLE*, int32_t g) override {
        m_vLog.push_back("editor " + std::to_string(g));
        return 1;
    }
    void vAddToUserGroup(const T_StockInfoKeys& k, int32_t n) override {
        m_vLog.push_back("add " + std::to_string(k.wCode()) + " " + std::to_string(n));
    }
    void vOpenWebPage(const char* p) override { m_vLog.push_back(p); }
    bool bChangeFontSize() override { return false; }

    int32_t m_iSeconds = 0, m_iColumnResult = 1, m_iGroup = -1, m_iChosen = 0, m_iCategory = 0;
    std::string m_sText, m_sChoice, m_sMenu, m_sResult;
    std::vector<std::string> m_vLog;
};

TEST_F(ClassQuoScreenTest, TheLeaderViewListsOneStockPerSectorAndInsReplacesIt) {
    m_hub.rAdd(0, tStockKey(0, 1101)).mInt = {{6, 5100}, {12, 5000}, {22, 300}};
    m_hub.rAdd(0, tStockKey(0, 1216)).mInt = {{6, 3030}, {12, 3000}, {22, 70}};
    C_ClassQuo screen(&m_shuttle, &m_members);
    EXPECT_TRUE(screen.bInitClassQuo());
    screen.rClassData().vLoadClassRows();
    screen.vSetBounds();
    // This key walks the same three modes as INS but lists one stock for each sector, so the two
    // rows here belong to two different sectors.
    screen.iOnClassQuoKey(397);   // S_INS
    EXPECT_EQ(screen.m_iRightMode, 1);
    EXPECT_EQ(screen.m_bLeaderView, 1);
    EXPECT_EQ(screen.rKindData().m_byLeaderMode, 1);
    ASSERT_EQ(screen.rKindData().iGetRowCount(), 2);
    EXPECT_EQ(screen.rKindGrid().m_pEntity->m_tLeaderColumn.HeaderText, "優先股");
    // The automatic sort on 總量 names the volume.
    screen.m_byKindAutoOn = 1;
    // The flag is set by hand, so the title has to be asked for explicitly; it names the sort
    // column only while the automatic sort is on.
    screen.vSetKindTitleColumn();
    EXPECT_EQ(screen.rKindGrid().m_pEntity->m_tLeaderColumn.HeaderText, "成交量");
    screen.m_byKindAutoOn = 0;
    // INS at the same mode: the sector-stock view instead.
    screen.iOnClassQuoKey(KEY_INS);
    EXPECT_EQ(screen.m_iRightMode, 1);
    EXPECT_EQ(screen.m_bLeaderView, 0);
    EXPECT_EQ(screen.m_bKindView, 1);
    EXPECT_EQ(screen.rKindData().m_byLeaderMode, 0);
    // Again two rows, but now 1101 and 1102 of sector 4; the count alone does not tell the views
    // apart, the flags above do.
    EXPECT_EQ(screen.rKindData().iGetRowCount(), 2);
    // S_INS from the stock grid alone in the leader view: back to the category grid alone.
    screen.iOnClassQuoKey(397);
    EXPECT_EQ(screen.m_bLeaderView, 1);
    // The earlier press only swapped the contents of the split view for leaders. From here the key
    // moves on to the stock grid alone and then back to the categories, which clears both view
    // flags.
    screen.iOnClassQuoKey(397);
    EXPECT_EQ(screen.m_iRightMode, 2);
    screen.iOnClassQuoKey(397);
    EXPECT_EQ(screen.m_iRightMode, 0);
    EXPECT_EQ(screen.m_bLeaderView, 0);
    EXPECT_EQ(screen.m_bKindView, 0);
}

TEST_F(ClassQuoScreenTest, KeysOfTheLowerLineTheSortSwitchAndEscape) {
    C_FakeDialogs dlg;
    C_ClassQuo screen(&m_shuttle, &m_members);
    EXPECT_TRUE(screen.bInitClassQuo());
    screen.rClassData().vLoadClassRows();
    screen.vSetBounds();
    // The list gives the value after each press, so the order 3, 1, 4, 5 is part of what is
    // tested.
    for (int32_t iMode : {3, 1, 4, 5}) {
        screen.iOnClassQuoKey('L');
        EXPECT_EQ(screen.m_iLowerLine, iMode);
    }
    // S on an unsorted grid: the automatic sort on its title, descending; twice: off.
    screen.iOnClassQuoKey('S');
    EXPECT_EQ(screen.m_byClassAutoOn, 1);
    EXPECT_EQ(screen.m_byClassAscending, 0);
    EXPECT_EQ(screen.m_sClassSortTitle, "總量");
    EXPECT_EQ(screen.rClassGrid().m_pEntity->m_tLeaderColumn.HeaderText, "系統 總量");
    screen.iOnClassQuoKey('S');
    EXPECT_EQ(screen.m_byClassAutoOn, 0);
    EXPECT_EQ(screen.m_sClassSortTitle, "名稱");
    screen.iOnClassQuoKey(KEY_DOWN);
    // ESC names the next screen and also leaves the cursor on the first sector, although DOWN was
    // sent just before.
    EXPECT_EQ(screen.iOnClassQuoKey(27), 144);
    EXPECT_EQ(screen.iCursorSector(), 4);
    // Pairs of key code and result. The result is the number of the screen to open, except for
    // 593, where 2 is the kind to switch to.
    const std::pair<int32_t, int32_t> returns[] = {{145, 142}, {146, 144}, {147, 144}, {148, 147},
                                                   {149, 148}, {150, 150}, {593, 2}};
    for (const auto& [iKey, iScreen] : returns) EXPECT_EQ(screen.iOnClassQuoKey(iKey), iScreen) << iKey;
    // F8 without a stock grid: nothing.
    EXPECT_EQ(screen.iOnClassQuoKey(151), 0);
}

// Ctrl+N opens the real-time news viewer and Ctrl+I the industry overview
// page, the screen staying; only Ctrl+N opens the news.
TEST_F(ClassQuoScreenTest, ControlNOpensTheNewsViewerAndTheScreenStays) {
    int iNews = 0;
    // The entry keeps a reference to the local counter, so it must be replaced with an empty one
    // before the test ends, as the last line does.
    vRegisterEntry("vShowRealtimeNewsViewer", [&iNews](T_EntryCall&) {
        ++iNews;
        return 0;
    });
    C_FakeDialogs dlg;
    C_ClassQuo screen(&m_shuttle, &m_members);
    EXPECT_TRUE(screen.bInitClassQuo());
    screen.rClassData().vLoadClassRows();
    screen.vSetBounds();
    // Result 0 means that the screen stays. The counter is checked after both keys so that the
    // second one cannot open the news unnoticed.
    EXPECT_EQ(screen.iOnClassQuoKey(KEY_CTRL | 'N'), 0);
    EXPECT_EQ(iNews, 1);
    EXPECT_EQ(screen.iOnClassQuoKey(KEY_CTRL | 'I'), 0);
    EXPECT_EQ(iNews, 1);
    vRegisterEntry("vShowRealtimeNewsViewer", {});
}

TEST_F(ClassQuoScreenTest, TheSortTimeDialogRestartsOnlyTheFocusedGridsTimer) {
    C_FakeDialogs dlg;
    C_ClassQuo screen(&m_shuttle, &m_members);
    EXPECT_TRUE(screen.bInitClassQuo());
    screen.rClassData().vLoadClassRows();
    screen.vSetBounds();
    screen.iOnClassQuoKey(KEY_INS);
    screen.iOnClassQuoKey(KEY_TAB);   // the stock grid
    dlg.m_iSeconds = 45;
    // Only the focused grid is affected: its period becomes 45000 ms and its timer starts at the
    // current tick, while the category timer keeps 30000 ms and a start of 0.
    screen.iOnClassQuoKey(596);
    EXPECT_EQ(screen.m_iKindSortPeriod, 45000);
    EXPECT_EQ(screen.m_iClassSortPeriod, 30000);
    EXPECT_EQ(screen.m_tKindSort.dwStart, m_pHost->m_clock.m_dwTick);
    EXPECT_EQ(screen.m_tClassSort.dwStart, 0u);
    // The dialog is offered the period in force before the change, 30000 ms, converted to 30
    // seconds.
    EXPECT_EQ(dlg.m_vLog.back(), "period 0 30");
    // A refused value keeps the period.
    dlg.m_iSeconds = 1;
    screen.iOnClassQuoKey(596);
    EXPECT_EQ(screen.m_iKindSortPeriod, 45000);
}

TEST_F(ClassQuoScreenTest, TheAutomaticSortSortsTheStockGridOnItsTimer) {
    C_FakeDialogs dlg;
    C_ClassQuo screen(&m_shuttle, &m_members);
    EXPECT_TRUE(screen.bInitClassQuo());
    screen.rClassData().vLoadClassRows();
    screen.vSetBounds();
    screen.iOnClassQuoKey(KEY_INS);
    screen.iOnClassQuoKey(KEY_TAB);
    // An empty choice means that the menu was left, so the sort must stay off. The same menu is
    // opened by key 595 further down.
    dlg.m_sChoice = "";
    EXPECT_EQ(screen.iRunAutoSortMenu(), 0);   // left: nothing changes
    EXPECT_EQ(screen.m_byKindAutoOn, 0);
    dlg.m_sChoice = "漲幅";
    screen.iOnClassQuoKey(595);   // C_S
    EXPECT_EQ(screen.m_byKindAutoOn, 1);
    EXPECT_EQ(screen.m_sKindSortTitle, "漲幅");
    EXPECT_NE(dlg.m_sMenu.find("<Item Return='買賣氣' \t\tHotKey=''>"), std::string::npos);
    // Reads the first row as displayed, while the next helper writes to the stored rows by index.
    // Sorting changes what the first one sees, yet index 0 still means 1101 for the second.
    auto first = [&screen] { return static_cast<T_KindQuoRow*>(screen.rKindData().pGetRow(0))->tKey.wCode(); };
    auto last = [&screen](size_t i, int32_t P) {
        T_KindQuoRow& r = screen.rKindData().m_vRows[i];
        r.aiValues[T_KindQuoRow::vLast] = P;
        r.aiValues[T_KindQuoRow::vReference] = 5000;
    };
    last(0, 5100);
    last(1, 5200);
    // The rates are now +2 % for 1101 and +4 % for 1102. The sort is due at the first check and
    // runs from high to low, so 1102 comes first.
    screen.vOnTimers();
    EXPECT_EQ(first(), 1102);
    // The next sort waits for the period.
    last(0, 5400);
    screen.vOnTimers();
    EXPECT_EQ(first(), 1102);
    // At 30000 ticks the closed window would still hold the sort back, so one more is added; 1101
    // then stands at +8 % and moves to the top.
    m_pHost->m_clock.m_dwTick += 30001;
    screen.vOnTimers();
    EXPECT_EQ(first(), 1101);
}

TEST_F(ClassQuoScreenTest, TheMenuOffersTheStockKeysOnlyOnAStockGridAndOneLinkageItem) {
    C_ClassQuo screen(&m_shuttle, &m_members);
    EXPECT_TRUE(screen.bInitClassQuo());
    screen.rClassData().vLoadClassRows();
    screen.vSetBounds();
    // Builds the menu anew on each call, so a check sees the current focus and switches and not an
    // earlier text.
    auto has = [&screen](const char* p) { return screen.sBuildClassQuoMenu().find(p) != std::string::npos; };
    EXPECT_TRUE(has(">類股報價<"));
    EXPECT_FALSE(has(">個股走勢圖<"));
    EXPECT_FALSE(has("'F8'"));
    // With the categories focused neither linkage item is offered. On a stock grid exactly one is,
    // and key 50543 swaps it for the other.
    EXPECT_FALSE(has("HIDE_KEY_LF") || has("HIDE_KEY_L0"));
    screen.iOnClassQuoKey(KEY_INS);
    screen.iOnClassQuoKey(KEY_TAB);
    EXPECT_TRUE(has(">個股走勢圖<"));
    EXPECT_TRUE(has("'F9'"));
    EXPECT_TRUE(has("HIDE_KEY_LF"));
    EXPECT_FALSE(has("HIDE_KEY_L0"));
    screen.iOnClassQuoKey(50543);
    EXPECT_EQ(screen.m_byKindLinkIn, 0);
    EXPECT_TRUE(has("HIDE_KEY_L0"));
    EXPECT_FALSE(has("HIDE_KEY_LF"));
}

TEST_F(ClassQuoScreenTest, TheCategoryAutoSortMenuEscapesTheColumnTitles) {
    C_FakeDialogs dlg;
    C_ClassQuo screen(&m_shuttle, &m_members);
    EXPECT_TRUE(screen.bInitClassQuo());
    screen.rClassData().vLoadClassRows();
    screen.vSetBounds();
    N_GUI::N_Controls::T_GridColumn c;
    // Put in unescaped, the quote and bracket would close the attribute and add an item to the
    // menu markup. The check is therefore that the raw sequence Return='ESC does not appear.
    c.vSet("a<b", "x'><Item Return='ESC", 6, 1);
    screen.rClassGrid().pGetColumns()->push_back(c);
    screen.iOnClassQuoKey(595);
    EXPECT_EQ(dlg.m_sMenu.find("Return='ESC"), std::string::npos) << dlg.m_sMenu;
    EXPECT_NE(dlg.m_sMenu.find("<Item Return='代碼'\tHotKey=''>"), std::string::npos);
}

TEST_F(ClassQuoScreenTest, F10EditsAUserSectorAndAnnouncesTheSavedGroup) {
    C_FakeDialogs dlg;
    N_System::N_Channel::C_Channel in;
    in.iOpenListener("需要重新Reload的自設類股");
    C_ClassQuo screen(&m_shuttle, &m_members);
    EXPECT_TRUE(screen.bInitClassQuo());
    EXPECT_EQ(screen.iOnClassQuoKey(153), 0);   // left without a choice
    EXPECT_FALSE(in.bHasMessage());
    // From here the group list returns group 3, so F10 runs the editor and asks for screen 157
    // with the user's kind, although this screen shows the market's sectors.
    dlg.m_iGroup = 3;
    EXPECT_EQ(screen.iOnClassQuoKey(153), 157);
    EXPECT_EQ(m_shuttle.iClassQuoReturnKind(), 2);
    EXPECT_EQ(dlg.m_vLog, (std::vector<std::string>{"editor 3"}));
    // The message is a name and a group joined by a comma, with a blank in place of the name when
    // nothing was renamed.
    EXPECT_EQ(vDrain(in), (std::vector<std::string>{" ,3"}));
    // A sector renamed in the list and the list left: the name goes out.
    dlg.m_iGroup = -1;
    // The fake keeps this name for the following call too, which is why the last message carries
    // both the name and group 1.
    dlg.m_sResult = "302 科技";
    EXPECT_EQ(screen.iOnClassQuoKey(153), 0);
    EXPECT_EQ(vDrain(in), (std::vector<std::string>{"302 科技"}));
    // Renamed, then a group chosen and saved: the name and the group.
    dlg.m_iGroup = 1;
    EXPECT_EQ(screen.iOnClassQuoKey(153), 157);
    EXPECT_EQ(vDrain(in), (std::vector<std::string>{"302 科技,1"}));
}

TEST_F(ClassQuoScreenTest, NoteKeysEditTheNoteOfTheStockAtTheCursor) {
    C_FakeDialogs dlg;
    std::vector<std::string> vWritten;
    // The writer is a lambda without captures, so it reaches the test's vector through a static
    // pointer that is set again on every run.
    static std::vector<std::string>* s_pWritten = nullptr;
    s_pWritten = &vWritten;
    vSetUserNoteWriter([](int32_t, const T_StockInfoKeys& k, const std::string& s, int32_t n) {
        s_pWritten->push_back(std::to_string(k.wCode()) + " " + std::to_string(n) + " " + s);
    });
    m_hub.rAdd(0, tStockKey(0, 1101)).mInt = {{6, 5100}, {12, 5000}};
    C_ClassQuo screen(&m_shuttle, &m_members);
    EXPECT_TRUE(screen.bInitClassQuo());
    screen.rClassData().vLoadClassRows();
    screen.vSetBounds();
    screen.iOnClassQuoKey('H');   // the category grid: nothing
    EXPECT_TRUE(dlg.m_vLog.empty());
    screen.iOnClassQuoKey(KEY_INS);
    screen.iOnClassQuoKey(KEY_TAB);
    dlg.m_sText = "watch";
    screen.iOnClassQuoKey('h');
    // Removed as soon as the key is handled, because the writer points at a local vector.
    vSetUserNoteWriter(nullptr);
    ASSERT_EQ(dlg.m_vLog.size(), 1u);
    // The entry holds the stock code, the number passed along and the new text, so the edited note
    // went to the stock at the cursor.
    EXPECT_EQ(vWritten, (std::vector<std::string>{"1101 3 watch"}));
}


// A_F10 and the group keys take the stock at stock grid 1's cursor, also
// while the category grid beside it has the focus; the stock grid with the
// focus gives its own.
TEST_F(ClassQuoScreenTest, UserGroupKeysAddTheStockAtTheStockCursor) {
    C_FakeDialogs dlg;
    m_hub.rAdd(0, tStockKey(0, 1101)).mInt = {{6, 5100}, {12, 5000}};
    C_ClassQuo screen(&m_shuttle, &m_members);
    EXPECT_TRUE(screen.bInitClassQuo());
    screen.rClassData().vLoadClassRows();
    screen.vSetBounds();
    screen.iOnClassQuoKey(1177);   // A_F10, no stock grid shown: nothing
    EXPECT_TRUE(dlg.m_vLog.empty());
    screen.iOnClassQuoKey(KEY_INS);   // split view, the category grid keeps the focus
    ASSERT_EQ(screen.m_iRightMode, 1);
    // The group keys look at stock grid 1 even though the categories have the focus. Key 1177
    // names no group and passes -1, while 50578 passes group 2 directly.
    screen.iOnClassQuoKey(1177);
    screen.iOnClassQuoKey(50578);   // HIDE_KEY_A_F10_SELF3: group 2
    screen.iOnClassQuoKey(KEY_TAB);
    screen.iOnClassQuoKey(1177);
    EXPECT_EQ(dlg.m_vLog, (std::vector<std::string>{"add 1101 -1", "add 1101 2", "add 1101 -1"}));
}

TEST_F(ClassQuoScreenTest, ShiftTabAndControlTabToggleTheDualViewOfTwoSectors) {
    C_FakeDialogs dlg;
    C_ClassQuo screen(&m_shuttle, &m_members);
    EXPECT_TRUE(screen.bInitClassQuo());
    screen.rClassData().vLoadClassRows();
    screen.vSetBounds();
    // Only with the stock grid alone.
    screen.iOnClassQuoKey(265);
    EXPECT_EQ(screen.m_iDualMode, 0);
    screen.iOnClassQuoKey(KEY_INS);
    screen.iOnClassQuoKey(KEY_INS);   // the stock grid alone: sector 4
    ASSERT_EQ(screen.m_iRightMode, 2);
    screen.iOnClassQuoKey(265);
    EXPECT_EQ(screen.m_iDualMode, 1);
    EXPECT_TRUE(screen.bIsDualView());
    // Both grids shown, one above the other; grid 2 shows its own sector (position 0).
    const N_GUI::C_Control& g1 = screen.rKindGrid();
    // The references stay valid while the layout changes, so the same two variables show the grids
    // first stacked and then side by side.
    const N_GUI::C_Control& g2 = screen.rSubKindGrid();
    EXPECT_LT(g1.m_iY, g2.m_iY);
    EXPECT_EQ(g1.m_iX, g2.m_iX);
    EXPECT_EQ(screen.rSubKindData().m_iSectorId, 4);
    EXPECT_EQ(screen.rSubKindData().iGetRowCount(), 2);
    // C_TAB: side by side, grid 2 kept.
    screen.iOnClassQuoKey(521);
    // A different key in the dual view changes the arrangement and keeps both grids; repeating the
    // key of the current arrangement, as done later, ends the view.
    EXPECT_EQ(screen.m_iDualMode, 2);
    EXPECT_LT(g1.m_iX, g2.m_iX);
    EXPECT_EQ(g1.m_iY, g2.m_iY);
    // TAB gives grid 2 the focus; a linkage message then reaches grid 2 only.
    screen.iOnClassQuoKey(KEY_TAB);
    // The menu offers this entry while grid 2 has the focus, and it is gone once the dual view has
    // ended.
    EXPECT_TRUE(screen.sBuildClassQuoMenu().find("'C_E'") != std::string::npos);
    vSend("分類股連動機制", "報價畫面,USER_STOCK_KIND,7");
    screen.iCheckChannels();
    EXPECT_EQ(screen.rSubKindData().m_iSectorId, 7);
    EXPECT_EQ(screen.rKindData().m_iSectorId, 4);
    // C_E on grid 2: the chosen category.
    dlg.m_iChosen = 1;
    // Grid 2 was moved to sector 7 by the message before, so a return to 4 can only come from the
    // chosen category.
    dlg.m_iCategory = 4;
    screen.iOnClassQuoKey(581);
    EXPECT_EQ(screen.rSubKindData().m_iSectorId, 4);
    // The same key again: the dual view goes off, grid 1 has the focus.
    screen.iOnClassQuoKey(521);
    EXPECT_EQ(screen.m_iDualMode, 0);
    EXPECT_FALSE(screen.bIsDualView());
    EXPECT_TRUE(screen.sBuildClassQuoMenu().find("'C_E'") == std::string::npos);
    // The leader view ends the dual view.
    screen.iOnClassQuoKey(265);
    screen.iOnClassQuoKey(397);
    // The dual view is opened once more before this, so the 0 here is the work of the leader key.
    EXPECT_EQ(screen.m_iDualMode, 0);
    EXPECT_EQ(screen.m_bLeaderView, 1);
}

}  // namespace
