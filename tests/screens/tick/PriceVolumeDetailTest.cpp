// Screen 146, the price-volume detail table: its geometry, rows, paging,
// layout byte and keys.
#include "support/TickTestFixture.h"
#include "support/ScreenLoopFakes.h"
#include "support/TypedCodeFakes.h"

#include "foundation/KeyCode.h"
#include "frame/MainMenu.h"
#include "frame/ScreenFrame.h"
#include "platform/Big5.h"
#include "screens/tick/PriceVolumeDetail.h"
#include "foundation/Channel.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "shell/ScreenEntries.h"
#include "shell/ShellState.h"
#include "screens/tick/TickScreenCommon.h"

#include <fstream>
#include <memory>
#include <utility>

using namespace ticktest;

namespace {

class PriceVolumeDetailTest : public C_TickScreenTest {
protected:
    std::unique_ptr<C_PriceVolumeDetailScreen> pOpened() {
        m_nav.m_CurStock = m_tStock;
        auto p = std::make_unique<C_PriceVolumeDetailScreen>(&m_nav);
        EXPECT_TRUE(p->bInit());
        p->vDrawStatic();
        return p;
    }
    void vTicks(int n, int32_t iFirstSecond = 9 * 3600) {
        for (int i = 0; i < n; ++i) {
            const int s = iFirstSecond + i;
            m_svc.m_vTicks.push_back(C_FakeTickServices::tAt(s / 3600, s / 60 % 60, s % 60, 50000, 1, 49900, 50000));
        }
        m_svc.m_bChanged = true;
    }
    std::string sStateFile() const { return m_sRoot + "/SYSTEM/RT_PQLST.DAT"; }
};

class PriceVolumeDetailLargeTest : public PriceVolumeDetailTest {
protected:
    void SetUp() override { vOpen("1024x768", 16); }
};

TEST_F(PriceVolumeDetailLargeTest, GeometryFollowsTheFontAndTheFrame) {
    auto p = pOpened();
    const int fs = 16, h = 8;
    const int iBottom = p->m_pFrame->m_iFrameTop - 2;
    const int iRows = (iBottom - 3 * h - 6) / (fs + 4) - 1;
    EXPECT_EQ(iRows, p->m_iRows);
    EXPECT_GT(iRows, 20);
    EXPECT_EQ(3 * h, p->m_iTop);
    EXPECT_EQ(fs + 3 * h + 8, p->m_iFirstRowY);
    EXPECT_EQ((fs + 4) * (iRows + 1) + 6 + 3 * h - 1, p->m_iTableBottom);
    const int L = (1024 - 62 * h - 6) / 2;
    EXPECT_EQ(L + 2, p->xColumn(0));
    EXPECT_EQ(L + 31 * h + 4, p->xColumn(1));
}

TEST_F(PriceVolumeDetailTest, RowsShowTimesDashesAndMarketOrders) {
    m_svc.m_vTicks = {
        C_FakeTickServices::tAt(0, 0, 0, 50000, 3, 49900, 50000),     // word 0: 18:00:00
        C_FakeTickServices::tAt(14, 5, 0, 50000, 2, 49900, 50000),    // after 14:00
        C_FakeTickServices::tAt(10, 0, 0, 50000, 4, 999999, 50100),   // a market bid
        C_FakeTickServices::tAt(10, 0, 1, 49900, 5, 49900, 50000),    // at the bid: inner
    };
    m_svc.m_vTicks[0].wTime = 100;
    auto p = pOpened();
    const int fs = p->m_iF, h = p->m_iH, x = p->xColumn(0);
    auto y = [&](int r) { return p->m_iFirstRowY + r * (fs + 4) + 2; };
    EXPECT_EQ("18:01:40", sReadText(x, y(0), 8, fs, 14));
    EXPECT_EQ("----", sReadText(x + 9 * h, y(1), 4, fs, 15));
    EXPECT_EQ("----", sReadText(x + 14 * h, y(1), 4, fs, 15));
    EXPECT_EQ("\xA5\xAB\xBB\xF9", sReadText(x + 9 * h, y(2), 4, fs, 12));  // 市價
    EXPECT_EQ("     4", sReadText(x + 24 * h, y(2), 6, fs, 12));              // outer
    EXPECT_EQ("     5", sReadText(x + 24 * h, y(3), 6, fs, 11));              // inner
}

class LendingDetailTest : public C_TickScreenTest {
protected:
    std::unique_ptr<C_PriceVolumeDetailScreen> pOpened() {
        m_nav.m_CurStock = m_tStock;
        auto p = std::make_unique<C_PriceVolumeDetailScreen>(&m_nav, true);
        EXPECT_TRUE(p->bInit());
        p->vDrawStatic();
        return p;
    }
    // The text at row r of the first column, at half-width offset c, n wide.
    std::string sAt(const C_PriceVolumeDetailScreen& s, int r, int c, int n, int iColour) {
        return sReadText(s.xColumn(0) + c * s.m_iH, s.m_iFirstRowY + r * (s.m_iF + 4) + 2, n, s.m_iF, iColour);
    }
    // Nothing drawn at row r from half-width offset c on, n wide.
    bool bEmpty(const C_PriceVolumeDetailScreen& s, int r, int c, int n) {
        const int x = s.xColumn(0) + c * s.m_iH, y = s.m_iFirstRowY + r * (s.m_iF + 4) + 2;
        int k = 0;
        for (int i = 1; i < 16; ++i) k += iCount(x, y, x + n * s.m_iH - 1, y + s.m_iF - 1, i);
        return k == 0;
    }
};

TEST_F(LendingDetailTest, RowsShowTheBalanceAndItsChangesFromTheOpen) {
    using T = I_StockTickServices::T_LendingTick;
    m_svc.m_vLending = {T{0, 5000}, T{0, 5200}, T{33000, 5100}, T{33060, 5100}, T{33120, 5200}, T{-1, 4000}};
    auto p = pOpened();
    const std::string sBefore = "\xBD\x4C    \xAB\x65";  // 盤    前
    struct T_Row {
        int iRow;
        std::string sTime, sChange, sSum;  // empty: the column stays empty
        int iChangeColour, iSumColour;
    };
    const T_Row aRows[] = {
        {0, sBefore, "", "", 0, 0},
        {1, sBefore, "", "", 0, 0},
        {2, "09:10:00", "   -100", "   -100", 11, 11},  // against the last balance before the open
        {3, "09:11:00", "", "   -100", 0, 11},          // unchanged: no change column
        {4, "09:12:00", "   +100", "", 12, 0},          // back at the opening balance
    };
    for (const T_Row& r : aRows) {
        SCOPED_TRACE(r.iRow);
        EXPECT_EQ(r.sTime, sAt(*p, r.iRow, 0, 8, 14));
        if (r.sChange.empty()) EXPECT_TRUE(bEmpty(*p, r.iRow, 17, 7));
        else EXPECT_EQ(r.sChange, sAt(*p, r.iRow, 17, 7, r.iChangeColour));
        if (r.sSum.empty()) EXPECT_TRUE(bEmpty(*p, r.iRow, 24, 7));
        else EXPECT_EQ(r.sSum, sAt(*p, r.iRow, 24, 7, r.iSumColour));
    }
    EXPECT_EQ("    5200", sAt(*p, 1, 9, 8, 15));
    // A negative time shows the before-the-open form.
    EXPECT_EQ(sBefore, sAt(*p, 5, 0, 8, 14));
}

TEST_F(LendingDetailTest, KeysAndTheEntry) {
    auto p = pOpened();
    EXPECT_EQ(-1, p->iOnKey(578));  // C_B asks the server for every lending tick
    EXPECT_EQ(1, m_svc.m_iLendingRequests);
    EXPECT_EQ(0, m_svc.m_iStockBackFills);
    EXPECT_EQ(165, p->iOnKey(KEY_REDRAW));
    EXPECT_EQ(145, p->iOnKey(KEY_ESC));
    p.reset();
    // A stock without lending ticks: back to 144 after the failure trace.
    C_TraceLines trace;
    m_nav.m_CurStock = m_tStock;
    m_svc.m_bLendingBind = false;
    EXPECT_EQ(144, iLendingDetailScreen(&m_nav));
    EXPECT_TRUE(trace.bHas("[借券分時明細表] in"));
    EXPECT_TRUE(trace.bHas("[借券分時明細表] iInitSSB_List Failed"));
    EXPECT_TRUE(trace.bHas("[借券分時明細表] out"));
    EXPECT_EQ(1, m_svc.m_iLendingUnbinds);
}

// Each pass runs the trade-report notice step and shows the tracking
// systems' queued popups; a jump the popup window asks for comes before the
// key (ESC here), for the price-volume table and the lending table alike.
TEST_F(PriceVolumeDetailTest, TheLoopRunsNoticesAndPopupsAndTakesThePopupJump) {
    for (bool bLending : {false, true}) {
        SCOPED_TRACE(bLending);
        C_FakeScreenLoop loop(true);
        loop.m_iJumpOnTake = 1;
        loop.m_iJumpCode = 142;
        m_nav.m_CurStock = m_tStock;
        C_PriceVolumeDetailScreen s(&m_nav, bLending);
        ASSERT_TRUE(s.bInit());
        m_pHost->vPost(KEY_ESC);
        EXPECT_EQ(142, s.iRun());
        EXPECT_EQ(1, loop.m_iPostponed);
        EXPECT_EQ(1, loop.m_iRoutines);
        EXPECT_EQ(1, loop.m_iShown);
    }
}

TEST_F(PriceVolumeDetailTest, ANegativeVolumeShowsNoVolumeAndNoTime) {
    m_svc.m_vTicks = {C_FakeTickServices::tAt(10, 0, 0, 50000, -1, 49900, 50000)};
    auto p = pOpened();
    const int fs = p->m_iF, h = p->m_iH, x = p->xColumn(0), y = p->m_iFirstRowY + 2;
    EXPECT_EQ("00:00:00", sReadText(x, y, 8, fs, 14));
    int n = 0;
    for (int c = 1; c < 16; ++c) n += iCount(x + 24 * h, y, x + 30 * h, y + fs - 1, c);
    EXPECT_EQ(0, n);
}

TEST_F(PriceVolumeDetailTest, PagesFollowTheNewestTickUntilTheUserPagesBack) {
    auto p = pOpened();
    const int32_t iPage = 2 * p->m_iRows;
    ASSERT_GT(iPage, 4);
    // No tick: nothing to page.
    for (int32_t k : {KEY_END, KEY_PGDN, KEY_PGUP}) EXPECT_EQ(-1, p->iOnKey(k));
    EXPECT_EQ(0, p->m_iPageFirst);
    vTicks(3);
    p->vUpdateRows(false);
    EXPECT_EQ(2, p->m_iLast);
    EXPECT_EQ(0, p->m_iPageFirst);
    // The first tick beyond a full page opens the next page.
    vTicks(iPage - 2);
    p->vUpdateRows(false);
    EXPECT_EQ(iPage, p->m_iPageFirst);
    EXPECT_TRUE(p->m_bFollow);
    // Paged back, the page stays while ticks come in, until END.
    EXPECT_EQ(-1, p->iOnKey(KEY_PGUP));
    EXPECT_EQ(0, p->m_iPageFirst);
    EXPECT_FALSE(p->m_bFollow);
    vTicks(iPage);
    p->vUpdateRows(false);
    EXPECT_EQ(0, p->m_iPageFirst);
    EXPECT_EQ(-1, p->iOnKey(KEY_END));
    EXPECT_EQ(2 * iPage, p->m_iPageFirst);
    EXPECT_TRUE(p->m_bFollow);
}

TEST_F(PriceVolumeDetailTest, PagingKeysMoveOnlyWhereThereIsAPage) {
    vTicks(1);
    auto p = pOpened();
    const int32_t iPage = 2 * p->m_iRows;
    vTicks(2 * iPage);  // three pages: 0, iPage, 2 iPage
    p->vUpdateRows(false);
    ASSERT_EQ(2 * iPage, p->m_iPageFirst);
    struct T_Case {
        int32_t iKey;
        int32_t iPageAfter;
        bool bFollow;
    };
    const T_Case aCases[] = {
        {KEY_PGDN, 2, true},          // the last page: no move, the flag kept
        {KEY_PGUP, 1, false},         {MOUSE_WHEEL_UP, 0, false}, {KEY_UP, 0, false},
        {KEY_DOWN, 1, false},         {KEY_HOME, 0, false},       {KEY_HOME, 0, false},
        {MOUSE_WHEEL_DOWN, 1, false}, {KEY_END, 2, true},         {KEY_END, 2, true},
        {KEY_LEFT, 1, false},         {KEY_RIGHT, 2, false},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.iKey);
        EXPECT_EQ(-1, p->iOnKey(c.iKey));
        EXPECT_EQ(c.iPageAfter * iPage, p->m_iPageFirst);
        EXPECT_EQ(c.bFollow, p->m_bFollow);
    }
}

TEST_F(PriceVolumeDetailTest, TheLayoutByteCyclesAndAWrongFileIsRewritten) {
    {
        std::filesystem::create_directories(m_sRoot + "/SYSTEM");
        std::ofstream f(sStateFile(), std::ios::binary);
        f << "xx";
    }
    auto p = pOpened();
    EXPECT_EQ(15, p->m_byLayout);
    EXPECT_EQ(1u, std::filesystem::file_size(sStateFile()));
    EXPECT_EQ(5, p->m_pFrame->m_iMode);
    std::vector<int> v;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(146, p->iOnKey('L'));
        v.push_back(p->m_byLayout);
    }
    EXPECT_EQ((std::vector<int>{12, 10, 8, 15}), v);
    struct T_Mode {
        uint8_t b;
        int iMode;
    };
    for (T_Mode m : {T_Mode{15, 5}, T_Mode{12, 3}, T_Mode{10, 1}, T_Mode{8, 4}, T_Mode{7, -1}})
        EXPECT_EQ(m.iMode, iTimeSharingFrameMode(m.b));
}

TEST_F(PriceVolumeDetailTest, KeysLeadWhereTheTableSays) {
    auto p = pOpened();
    const std::pair<int32_t, int32_t> aCases[] = {
        {KEY_ESC, 145}, {KEY_SPACE, 145}, {KEY_F1 + 1, 142}, {KEY_F1 + 4, 147}, {KEY_F1 + 5, 148},
        {KEY_F1 + 6, 150}, {KEY_F1 + 7, 172}, {KEY_F1 + 8, 173}, {660, 351}, {1174, 153},
        {KEY_CLOSING, 101}, {KEY_REDRAW, 146},
        // Without trade reports T and F12 do nothing.
        {'T', -1}, {KEY_F12, -1}, {0, -1},
    };
    for (auto [k, r] : aCases) {
        SCOPED_TRACE(k);
        EXPECT_EQ(r, p->iOnKey(k));
    }
    // A double click away from the logo and the frame strips opens the day chart.
    p->m_iMouseX = p->xColumn(1) + 10;
    p->m_iMouseY = p->m_iFirstRowY + 10;
    EXPECT_EQ(172, p->iOnKey(MOUSE_LBUTTON_DBLCLK));
    // F1 shows the menu; its items end with the layout scenarios.
    m_svc.m_vMenus.clear();
    EXPECT_EQ(-1, p->iOnKey(KEY_F1));
    ASSERT_EQ(1u, m_svc.m_vMenus.size());
    EXPECT_EQ(0u, m_svc.m_vMenus[0].find("<Menu>\t<Item Return='ESC'\tHotKey='ESC'>返回</Item>"));
    EXPECT_NE(std::string::npos, m_svc.m_vMenus[0].find("<Item Return='F3'\tHotKey='F3/F4'>報價畫面</Item>"));
}

// A typed code on either table opens the typed stock's price-volume table
// (the entry is named for it); a number that names no stock, such as a
// user-sector number, leaves the table where it is.
TEST_F(PriceVolumeDetailTest, TypedCodesOpenTheTypedStocksTableAndNothingElse) {
    typedtest::C_OneTypedStock codes("2317", 2317);
    struct T_Case {
        bool bLending;
        const char* pszTyped;
        int32_t iResult;
        uint16_t wStockAfter;
    };
    const T_Case aCases[] = {
        {false, "2317", 146, 2317}, {true, "2317", 146, 2317},
        {false, "326", -1, 0},      {true, "326", -1, 0},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(std::string(c.bLending ? "165 " : "146 ") + c.pszTyped);
        m_nav.m_CurStock = m_tStock;
        C_PriceVolumeDetailScreen s(&m_nav, c.bLending);
        ASSERT_TRUE(s.bInit());
        for (const char* p = c.pszTyped + 1; *p; ++p) m_pHost->vPost(*p);
        m_pHost->vPost(KEY_ENTER);
        EXPECT_EQ(c.iResult, s.iOnKey(c.pszTyped[0]));
        EXPECT_EQ(c.wStockAfter ? c.wStockAfter : m_tStock.tKey.wCode(), m_nav.m_CurStock.tKey.wCode());
    }
}

TEST_F(PriceVolumeDetailTest, DoubleClicksOpenTheMenuTheNewsOrTheDayChart) {
    auto p = pOpened();
    // The logo box: the menu (F1), which stays on the screen.
    const N_Frame::T_HotRect& rLogo = p->m_tLogo.mAreas.at(0);
    p->m_iMouseX = (rLogo.left + rLogo.right) / 2;
    p->m_iMouseY = (rLogo.top + rLogo.bottom) / 2;
    m_svc.m_vMenus.clear();
    EXPECT_EQ(-1, p->iOnKey(MOUSE_LBUTTON_DBLCLK));
    EXPECT_EQ(1u, m_svc.m_vMenus.size());
    // The news line (frame mode 5 shows it): the news viewer (C_N), then
    // the screen again.
    if (p->m_pFrame->m_iMode == 3 || p->m_pFrame->m_iMode == 5) {
        const N_Frame::T_FrameRect& r = p->m_pFrame->m_rcMarquee;
        p->m_iMouseX = (r.left + r.right) / 2;
        p->m_iMouseY = (r.top + r.bottom) / 2;
        ASSERT_EQ(0, p->m_pFrame->iHitTest(p->m_iMouseX, p->m_iMouseY));
        int nNews = 0;
        vRegisterEntry("vShowRealtimeNewsViewer", [&nNews](T_EntryCall&) { return ++nNews, 0; });
        EXPECT_EQ(146, p->iOnKey(MOUSE_LBUTTON_DBLCLK));
        vRegisterEntry("vShowRealtimeNewsViewer", {});
        EXPECT_EQ(1, nNews) << "the news viewer was opened";
    } else {
        ADD_FAILURE() << "the frame shows no news line in mode " << p->m_pFrame->m_iMode;
    }
}

// The back-fill timer of 146: due on the first pass, then every 59 400 ms,
// also when the tick counter wrapped; each request and C_B are forced.
TEST_F(PriceVolumeDetailTest, TheBackFillTimerRunsAcrossTheCounterWrap) {
    struct T_Step {
        uint32_t dwAdvance;  // ms since the last step
        int iRequests;       // forced requests so far
    };
    struct T_Case {
        const char* pszName;
        uint32_t dwStart;
        std::vector<T_Step> vSteps;
    };
    const T_Case aCases[] = {
        {"no wrap", 100000, {{0, 1}, {59399, 1}, {1, 2}, {59400, 3}}},
        // The next time wraps past 2^32 to a small value.
        {"next time wrapped", 0xFFFFF000u, {{0, 1}, {30000, 1}, {29400, 2}}},
        // The next time stays high (top bits all 1) while the counter wraps
        // past 2^32 to a value whose top bits are 0: due.
        {"counter wrapped", 0xFFFF0000u, {{0, 1}, {30000, 1}, {0x9000u, 2}}},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        m_pHost->m_clock.m_dwTick = c.dwStart;
        m_svc.m_iStockBackFills = m_svc.m_iForcedStockBackFills = 0;
        auto p = pOpened();
        for (const T_Step& t : c.vSteps) {
            m_pHost->m_clock.m_dwTick += t.dwAdvance;
            p->vIdle();
            EXPECT_EQ(t.iRequests, m_svc.m_iForcedStockBackFills) << "after +" << t.dwAdvance;
        }
        EXPECT_EQ(m_svc.m_iStockBackFills, m_svc.m_iForcedStockBackFills);
        const int n = m_svc.m_iForcedStockBackFills;
        EXPECT_EQ(-1, p->iOnKey(578));  // C_B
        EXPECT_EQ(n + 1, m_svc.m_iForcedStockBackFills);
    }
}

TEST_F(PriceVolumeDetailTest, TheMenuEqualsItsGoldenBytes) {
    auto p = pOpened();
    std::ifstream f(TQ_TEST_DATA_DIR "/pvdetail_menu.txt");
    ASSERT_TRUE(f);
    std::string sLayout, sGolden, sLine;
    N_Frame::vAppendLayoutMenu(sLayout);
    while (std::getline(f, sLine)) sGolden += sLine == "@LAYOUT@" ? sLayout : N_Platform::sUtf8ToBig5(sLine);
    const std::string s = p->sMenuText();
    EXPECT_EQ(N_Platform::sBig5ToUtf8(s), N_Platform::sBig5ToUtf8(sGolden));
    EXPECT_TRUE(s == sGolden) << "the bytes differ";
}

TEST(TickScreenCommon, LowerPanelNamesAndTheLCycle) {
    EXPECT_EQ(LOWER_NEWS_TIME, iLowerPanelByName("LOWER_NEWS_TIME"));
    EXPECT_EQ(LOWER_NONE, iLowerPanelByName("LOWER_NONE"));
    EXPECT_EQ(LOWER_ALL, iLowerPanelByName("lower_none"));
    EXPECT_EQ(LOWER_ALL, iLowerPanelByName(""));
    for (int32_t v = 0; v < 6; ++v) EXPECT_EQ(v, iLowerPanelByName(pszLowerPanelName(v)));
    std::vector<int32_t> vCycle;
    int32_t v = LOWER_ALL;
    for (int i = 0; i < 4; ++i) vCycle.push_back(v = iNextLowerPanel(v));
    EXPECT_EQ((std::vector<int32_t>{3, 1, 4, 5}), vCycle);
    EXPECT_EQ(LOWER_ALL, iNextLowerPanel(0));
    EXPECT_EQ(LOWER_ALL, iNextLowerPanel(2));
}

}  // namespace

namespace {

// SETTING.DAT with the link rows given (and another table that a save must keep).
void vWriteLinkRows(const std::vector<int32_t>& vRows) {
    C_DataSet ds;
    C_DataSetTableRef link(ds.pTable("連動機制"));
    link.bAddStringColumn("名稱", "");
    link.bAddInt32Column("Data");
    C_DataSetRow r(ds.pFindTable("連動機制"));
    for (int32_t v : vRows) {
        r.vAppendRow();
        r.tGetCell("名稱").vSetString("連動");
        r.tGetCell("Data").vSetInt32(v);
    }
    C_DataSetTableRef other(ds.pTable("其他"));
    other.bAddStringColumn("名稱", "");
    C_DataSetRow o(ds.pFindTable("其他"));
    o.vAppendRow();
    o.tGetCell("名稱").vSetString("留著");
    ASSERT_TRUE(C_ScreenSetting::bSaveSetting(ds));
}

// The link rows and the other table's row as SETTING.DAT holds them.
std::pair<std::vector<int32_t>, std::string> tStoredLinkRows() {
    C_DataSet ds;
    C_ScreenSetting::bLoadSetting(ds);
    std::vector<int32_t> v;
    for (C_DataSetRow r(ds.pFindTable("連動機制")); r.bIsValid(); ++r) v.push_back(r.tGetCell("Data").lGetInt32());
    C_DataSetRow o(ds.pFindTable("其他"));
    return {v, o.bIsValid() ? o.tGetCell("名稱").sGetString() : std::string()};
}

class TickLinkSettingsTest : public C_TickScreenTest {};

TEST_F(TickLinkSettingsTest, TheGroupReadsInRangeAndASaveSetsEveryRow) {
    struct T_Case {
        std::vector<int32_t> vRows;
        int32_t iGroup;
    };
    const T_Case aCases[] = {
        {{12}, 0}, {{-5}, 0}, {{-1}, -1}, {{3, 5}, 5}, {{9}, 9}, {{}, 0},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(::testing::PrintToString(c.vRows));
        vWriteLinkRows(c.vRows);
        int32_t i = 77;
        EXPECT_TRUE(bLoadLinkSettings(i));
        EXPECT_EQ(c.iGroup, i);
    }
    vWriteLinkRows({3, 5});
    EXPECT_TRUE(bSaveLinkSettings(7));
    EXPECT_EQ((std::pair<std::vector<int32_t>, std::string>{{7, 7}, "留著"}), tStoredLinkRows());
    // A value out of range is saved as 0.
    EXPECT_TRUE(bSaveLinkSettings(12));
    EXPECT_EQ((std::pair<std::vector<int32_t>, std::string>{{0, 0}, "留著"}), tStoredLinkRows());
    // Nothing is written while a layout reload holds the settings.
    g_tCycle.byLayoutReload = 1;
    EXPECT_FALSE(bSaveLinkSettings(4));
    g_tCycle.byLayoutReload = 0;
    EXPECT_EQ((std::pair<std::vector<int32_t>, std::string>{{0, 0}, "留著"}), tStoredLinkRows());
}

TEST(TickScreenCommon, ReloadNoticesMatchTheirTextsAndAreAlwaysDropped) {
    N_System::N_Channel::C_Channel listener, sender;
    ASSERT_GE(listener.iOpenListener("需要重新Reload的Kernel"), 0);
    ASSERT_GE(sender.iOpenBroadcaster("需要重新Reload的Kernel"), 0);
    const std::vector<T_ReloadAction> v = {{"台灣上市", 146}, {"KernelX", 148}};
    struct T_Case {
        std::string sBytes;  // as sent, NUL included or not
        int32_t iResult;
        const char* pszText;
    };
    const T_Case aCases[] = {
        {std::string("台灣上市", 8) + '\0', 146, "台灣上市"},
        {std::string("kernelx") + '\0', 148, "kernelx"},       // single-byte letters fold
        {std::string("台灣期貨") + '\0', 0, "台灣期貨"},       // not the screen's kernel
        {std::string("KernelX"), 148, "KernelX"},              // no NUL: bounded by its length
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszText);
        sender.iSend(c.sBytes.data(), static_cast<int>(c.sBytes.size()));
        std::string s;
        EXPECT_EQ(c.iResult, iCheckReloadNotice(listener, v, &s));
        EXPECT_EQ(c.pszText, s);
        EXPECT_FALSE(listener.bHasMessage());
    }
    EXPECT_EQ(0, iCheckReloadNotice(listener, v));
}

TEST(TickScreenCommon, AKeptLinkListenerHoldsWhatWasSentUntilTheNextScreenTakesIt) {
    N_System::N_Channel::C_Channel sender;
    ASSERT_GE(sender.iOpenBroadcaster("連動機制#03"), 0);
    auto p = std::make_unique<N_System::N_Channel::C_Channel>();
    ASSERT_GE(p->iOpenListener("連動機制#03"), 0);
    vKeepLinkListener(std::move(p), 3);
    // The other screen's cursor moves on while the tick screen is built again.
    for (const std::string m : {"走勢畫面,145,A", "走勢畫面,145,B"})
        sender.iSend(m.c_str(), static_cast<int>(m.size()) + 1);
    std::unique_ptr<N_System::N_Channel::C_Channel> pTaken = pTakeLinkListener(3);
    ASSERT_TRUE(pTaken);
    EXPECT_EQ(2, pTaken->iQueueSize());
    // Handed over once.
    EXPECT_FALSE(pTakeLinkListener(3));
    // Kept for another group: closed, not handed over.
    vKeepLinkListener(std::move(pTaken), 3);
    EXPECT_FALSE(pTakeLinkListener(4));
    EXPECT_FALSE(pTakeLinkListener(3));
}

}  // namespace
