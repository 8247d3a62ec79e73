// The market analysis screen 143: its series, detail window and view, the
// state file RT_RIDX.DAT, the layout and grid, the cursor keys and the entry.
#include "TrendChartFixture.h"
#include "support/ScreenLoopFakes.h"

#include "foundation/KeyCode.h"
#include "screens/analysis/MarketAnalysisScreen.h"

#include <fstream>
#include <iterator>

using namespace analysistest;

namespace {

// The tests fill a fake feed, start the real screen and compare its fields, logged strokes and
// saved bytes with values worked out by hand. Data runs from the feed into the index and lead
// series, then from the lead series through the detail window to the visible part that the cursor
// moves in. Each stage reads what the one before it left in the screen object, so a test that sets
// the lead series itself must still call the later stages in that order.
class MarketAnalysisTest : public C_TrendScreenTest {
protected:
    void SetUp() override {
        C_TrendScreenTest::SetUp();
        vResetMarketAnalysisProcessFlags();
    }
    std::string sPath() const { return m_sRoot + "/SYSTEM/RT_RIDX.DAT"; }
    // A missing file gives an empty vector, so check the size before indexing a byte.
    std::vector<uint8_t> vFile() const {
        std::ifstream in(sPath(), std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    // "1000" with n minute rows of price 10000 + row, "1000LI" with its ticks.
    void vFeed(int n, const std::vector<std::pair<int, int>>& vLead = {}) {
        T_FakeCommodityData& m = m_feed.rAdd("1000");
        // 9000 lies outside the row prices, so a 9000 in a result can only be the reference price.
        m.mStatus["參考價"] = 9000;
        auto& p = m.tRows.m["成交價"];
        p.clear();
        for (int i = 0; i < n; ++i) p.push_back(10000 + i);
        T_FakeCommodityData& l = m_feed.rAdd("1000LI");
        l.tRows.m["時間"].clear();
        l.tRows.m["成交價"].clear();
        // Time and price are pushed together because a tick is the pair at one row of both
        // columns.
        for (const auto& [t, v] : vLead) l.tRows.m["時間"].push_back(t), l.tRows.m["成交價"].push_back(v);
    }
    std::unique_ptr<C_MarketAnalysisScreen> pStarted() {
        auto p = std::make_unique<C_MarketAnalysisScreen>();
        EXPECT_TRUE(p->bStart(&m_nav));
        return p;
    }
    // A lead series of c slots of rising values.
    static std::vector<int> vSlots(int c) {
        // The value gives away its slot: 20000 + i sits in slot i, so a test can read a window's
        // start from its first value.
        std::vector<int> v;
        for (int i = 0; i < c; ++i) v.push_back(20000 + i);
        return v;
    }
};

// The reference price comes first, then rows 5, 10, 15 and so on, then the newest row unless it is
// already there. With n = 8 the newest is row 7, giving 10007; with n = 11 row 10 is both and
// appears once. Row 0 is never taken.
TEST_F(MarketAnalysisTest, IndexSeriesTakesEveryFifthMinuteAndTheLatest) {
    struct {
        int n;
        std::vector<int> v;
    } kCases[] = {
        {0, {9000}},
        {1, {9000}},
        {8, {9000, 10005, 10007}},
        {11, {9000, 10005, 10010}},
        {300, {}},  // filled below: stops at row 270
    };
    // 54 values, 10005 to 10270; rows 271 to 299 add nothing, not even as the newest.
    for (int i = 5; i <= 270; i += 5) kCases[4].v.push_back(10000 + i);
    kCases[4].v.insert(kCases[4].v.begin(), 9000);
    for (const auto& c : kCases) {
        vFeed(c.n);
        auto p = pStarted();
        p->vBuildIndexSeries();
        EXPECT_EQ(c.v, p->m_vIndex) << "n = " << c.n;
    }
}

TEST_F(MarketAnalysisTest, LeadSeriesIsAGridOfFiveSecondSlotsFromHalfPastEight) {
    // The first tick at 09:00:07: 361 zero fillers (08:30:00 ... 09:00:00), the tick in slot 361.
    vFeed(0, {{32407, 2000}, {32410, 2001}});
    auto p = pStarted();
    p->vBuildLeadSeries();
    ASSERT_EQ(363u, p->m_vLead.size());
    EXPECT_EQ(0, *std::max_element(p->m_vLead.begin(), p->m_vLead.begin() + 361));
    EXPECT_EQ(2000, p->m_vLead[361]);
    EXPECT_EQ(2001, p->m_vLead[362]);

    // After 13:30:00 a gap of 10 seconds repeats the last value twice; a zero time appends 0.
    std::vector<std::pair<int, int>> v;
    for (int t = 30600; t <= 48600; t += 5) v.push_back({t, 3000});
    v.push_back({48615, 3100});
    v.push_back({0, 7});
    vFeed(0, v);
    p = pStarted();
    p->vBuildLeadSeries();
    // 3601 ticks up to 13:30:00, two repeats for 48605 and 48610, then 3100 and the 0 make 3605.
    ASSERT_EQ(3605u, p->m_vLead.size());
    EXPECT_EQ((std::vector<int>{3000, 3000, 3000, 3100, 0}),
              std::vector<int>(p->m_vLead.end() - 5, p->m_vLead.end()));

    // No ticks: the weighted index's reference price.
    vFeed(0);
    p = pStarted();
    p->vBuildLeadSeries();
    EXPECT_EQ(std::vector<int>{9000}, p->m_vLead);
}

// The window holds at most 720 slots, one hour. Beyond that its start moves by 120 slots, as often
// as needed to fit: 900 slots are 180 too many, so it starts at slot 240, at 30600 + 240 * 5 =
// 31800, and keeps 660.
TEST_F(MarketAnalysisTest, DetailWindowMovesOnInStepsOfTenMinutes) {
    vFeed(0);
    struct {
        int c, iSlot, iStart, iCount;
    } kCases[] = {{0, 0, 30600, 0}, {720, 0, 30600, 720}, {721, 120, 31200, 601}, {900, 240, 31800, 660}};
    for (const auto& k : kCases) {
        auto p = pStarted();
        p->m_vLead = vSlots(k.c);
        p->vBuildDetailWindow();
        EXPECT_EQ(k.iStart, p->m_iWindowStart) << k.c;
        EXPECT_EQ(k.iCount, p->m_iDetailCount) << k.c;
        ASSERT_EQ(static_cast<size_t>(k.iCount), p->m_vDetail.size());
        if (k.c) {
            EXPECT_EQ(20000 + k.iSlot, p->m_vDetail.front());
            EXPECT_EQ(20000 + k.iSlot, p->m_iWindowLow);
            EXPECT_EQ(20000 + k.c - 1, p->m_iWindowHigh);
        }
    }
}

// Level n shows 180 * (5 - n) slots. The first is the smallest multiple of 180 that leaves the
// newest slot visible: at level 4 with 600 slots, 600 - 180 = 420 goes up to 540. The view then
// covers 540 to 719 while data ends at 599, hence the min in the expected high.
TEST_F(MarketAnalysisTest, DetailViewShowsTheLatestSlotsOfTheLevel) {
    vFeed(0);
    struct {
        int iLevel, d, S, f;
    } kCases[] = {{1, 720, 720, 0}, {2, 720, 540, 180}, {3, 700, 360, 360}, {4, 100, 180, 0}, {4, 600, 180, 540},
                  {4, 500, 180, 360}};
    for (const auto& k : kCases) {
        auto p = pStarted();
        p->m_tState.iLevel = k.iLevel;
        p->m_vLead = vSlots(k.d);
        p->vBuildDetailWindow();
        p->vComputeDetailView();
        EXPECT_EQ(k.S, p->m_tState.iShownSlots) << k.iLevel << "/" << k.d;
        EXPECT_EQ(k.f, p->m_tState.iFirstSlot) << k.iLevel << "/" << k.d;
        EXPECT_EQ(30600 + 5 * k.f, p->m_tState.iStartTime);
        EXPECT_EQ(20000 + k.f, p->m_tState.iLow);
        EXPECT_EQ(20000 + std::min(k.f + k.S, k.d) - 1, p->m_tState.iHigh);
    }
}

TEST_F(MarketAnalysisTest, StateFileDefaultsAndWritesOnlyWhenChanged) {
    vFeed(0);
    {
        auto p = pStarted();
        // Other tests read this layout by offset: 0 is the level, 24 the cursor colour and 28 the
        // value that L switches. Moving a field means changing those indexes too.
        const std::vector<uint8_t> kDefaults = {1, 0, 0, 0, 0, 0, 0, 0, 0xD0, 2, 0, 0, 0x88, 0x77, 0, 0,
                                                0, 0, 0, 0, 0, 0, 0, 0, 14, 0, 0, 0, 15};
        EXPECT_EQ(kDefaults, vFile());
    }
    // Unchanged: leaving leaves the file alone (its time stamp would show
    // nothing; a removed file stays removed).
    {
        auto p = pStarted();
        std::filesystem::remove(sPath());
        p->vLeave();
        EXPECT_FALSE(std::filesystem::exists(sPath()));
    }
    {
        auto p = pStarted();
        std::filesystem::remove(sPath());
        EXPECT_TRUE(p->bChangeLevel(1));
        // A step of 0 changes nothing and answers false; the level stays 2 and is still saved.
        EXPECT_FALSE(p->bChangeLevel(0));
        p->vLeave();
        ASSERT_EQ(29u, vFile().size());
        EXPECT_EQ(2, vFile()[0]);
    }
    // Another length reads as missing: the defaults are written at once.
    {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the screen starts.
        std::ofstream(sPath(), std::ios::binary | std::ios::trunc) << "short";
        auto p = pStarted();
        EXPECT_EQ(1, p->m_tState.iLevel);
        EXPECT_EQ(29u, vFile().size());
    }
}

TEST_F(MarketAnalysisTest, LevelKeysStayWithinOneToFour) {
    vFeed(0);
    auto p = pStarted();
    EXPECT_EQ(-1, p->iOnKey('+'));
    EXPECT_EQ(1, p->m_tState.iLevel);
    for (int i = 0; i < 5; ++i) p->iOnKey('-');
    EXPECT_EQ(4, p->m_tState.iLevel);
    // Read without vLeave: the level keys save by themselves.
    EXPECT_EQ(4, vFile()[0]);
}

// The day chart is three units high and the detail chart two, with inclusive bottoms: 25 + 3 * 128
// - 1 = 408 and 425 + 2 * 128 - 1 = 680.
TEST_F(MarketAnalysisTest, LayoutOfTheTwoCharts) {
    const T_MarketAnalysisLayout t = tMarketAnalysisLayout(16, 700);
    EXPECT_EQ(25, t.iDayTop);
    EXPECT_EQ(128, t.iUnit);
    EXPECT_EQ(408, t.iDayBottom);
    EXPECT_EQ(425, t.iDetailTop);
    EXPECT_EQ(680, t.iDetailBottom);
}

TEST_F(MarketAnalysisTest, GridStepsAndTheWidenedFlatRange) {
    EXPECT_EQ(360, iGridStep(3720, 300, 10));  // the day: every 30 minutes
    EXPECT_EQ(60, iGridStep(180, 60, 3));      // level 4: every 5 minutes
    EXPECT_EQ(0, iGridStep(20, 60, 3));        // too few slots
    vFeed(0);
    auto p = pStarted();
    C_StrokeLog log;
    // One value: 10000 ± 10 gives the lines at the two ends.
    p->vDrawTimePriceGrid(0, 0, 400, 40, 10000, 10000, 30600, 180, 60, 3);
    // 180 slots in steps of 60 give lines at 0, 60, 120 and 180, both ends included.
    EXPECT_EQ(4u, log.vOf('L', 7, 4).size());  // 08:30, 08:35, 08:40, 08:45
    std::vector<int> vY;
    for (const T_TrendStroke& s : log.vOf('L', 2, 4)) vY.push_back(s.y1);
    EXPECT_EQ((std::vector<int>{32, 8}), vY);
}

TEST_F(MarketAnalysisTest, CursorKeysAndItsColour) {
    vFeed(0);
    auto p = pStarted();
    p->m_vLead = vSlots(100);
    p->vBuildDetailWindow();
    p->m_tState.iLevel = 4;
    p->vComputeDetailView();  // f = 0, last = 99
    p->m_iCursor = 99;
    // Following starts switched off, to show that a key pressed at the last slot does not switch
    // it on.
    p->m_bFollow = 0;
    p->iOnKey(KEY_RIGHT);
    EXPECT_EQ(99, p->m_iCursor);
    EXPECT_EQ(0, p->m_bFollow);  // nothing moved
    p->m_iCursor = 94;
    // With 256 added the arrow moves 12 slots, one minute, and stops at the last one: 94 + 12 is
    // cut to 99, while 99 - 12 gives 87. Reaching the last slot turns following on, moving off it
    // turns it off.
    p->iOnKey(256 + KEY_RIGHT);
    EXPECT_EQ(99, p->m_iCursor);
    EXPECT_EQ(1, p->m_bFollow);
    p->iOnKey(256 + KEY_LEFT);
    EXPECT_EQ(87, p->m_iCursor);
    EXPECT_EQ(0, p->m_bFollow);
    p->iOnKey(KEY_HOME);
    EXPECT_EQ(0, p->m_iCursor);
    p->iOnKey(KEY_RIGHT);
    EXPECT_EQ(1, p->m_iCursor);
    EXPECT_EQ(0, p->m_bFollow);
    p->iOnKey(KEY_END);
    EXPECT_EQ(99, p->m_iCursor);
    EXPECT_EQ(1, p->m_bFollow);
    // BACKSPACE: 14 → 0 → 1, each written.
    p->iOnKey(KEY_BACKSPACE);
    p->iOnKey(KEY_BACKSPACE);
    EXPECT_EQ(1, p->m_tState.iCursorColour);
    EXPECT_EQ(1, vFile()[24]);
}

// Each pass runs the trade-report notice step and shows the tracking
// systems' queued popups; a jump the popup window asks for comes before the
// key (ESC here).
TEST_F(MarketAnalysisTest, TheLoopRunsNoticesAndPopupsAndTakesThePopupJump) {
    vFeed(0);
    auto p = pStarted();
    C_FakeScreenLoop loop(true);
    loop.m_iJumpOnTake = 1;
    m_pHost->vPost(KEY_ESC);
    // ESC alone would give 142, so 145 proves that the jump was taken first.
    EXPECT_EQ(145, p->iRun());
    EXPECT_EQ(1, loop.m_iPostponed);
    EXPECT_EQ(1, loop.m_iRoutines);
    EXPECT_EQ(1, loop.m_iShown);
}

// The result is the number of the screen to go to; 143, this screen's own number, enters it again.
TEST_F(MarketAnalysisTest, KeysThatLeave) {
    vFeed(0);
    auto p = pStarted();
    EXPECT_EQ(142, p->iOnKey(KEY_ESC));
    EXPECT_EQ(142, p->iOnKey(KEY_F1 + 1));
    EXPECT_EQ(172, p->iOnKey(KEY_F1 + 7));
    EXPECT_EQ(143, p->iOnKey(KEY_REDRAW));
    EXPECT_EQ(101, p->iOnKey(KEY_CLOSING));
    // L: 15 → 12, written, and the screen is built again.
    EXPECT_EQ(143, p->iOnKey('L'));
    EXPECT_EQ(12, vFile()[28]);
}

TEST_F(MarketAnalysisTest, RefreshPassDrawsBothChartsOnTheFirstPass) {
    std::vector<std::pair<int, int>> v;
    // 200 ticks from 09:00:00 follow 360 zero slots, 560 in all. That fits one window, so the
    // cursor ends on slot 559.
    for (int t = 32400; t < 32400 + 5 * 200; t += 5) v.push_back({t, 20000 + (t / 5) % 7});
    vFeed(30, v);
    auto p = pStarted();
    p->vLayout();
    p->vDrawWholeScreen();
    // Created after the full draw, so that the counts below cover the refresh alone.
    C_StrokeLog log;
    p->vRefreshCharts();
    EXPECT_EQ(0, p->m_bFirstPass);
    EXPECT_EQ(0, p->m_byDayFlags);
    EXPECT_EQ(0, p->m_byDetailFlags);
    // From 30 rows come 9000, rows 5, 10, 15, 20 and 25, and the newest, row 29.
    EXPECT_EQ(7u, log.vOf('B', 14).size());  // the reference and six five-minute points
    EXPECT_FALSE(log.vOf('L', 12).empty());
    EXPECT_EQ(p->m_iDetailCount - 1, p->m_iCursor);
    // Nothing new: nothing is drawn again.
    log.m_v.clear();
    p->vRefreshCharts();
    EXPECT_TRUE(log.m_v.empty());
}

TEST_F(MarketAnalysisTest, EntryWithoutTheLeadingIndexGivesTheMarketTrendScreen) {
    // vFeed is not used here because it would also add "1000LI".
    m_feed.rAdd("1000");
    EXPECT_EQ(142, iRunMarketAnalysis(&m_nav));
    // The state file is written even though the screen does not open.
    EXPECT_EQ(29u, vFile().size());
}

TEST_F(MarketAnalysisTest, MenuItemsAreWrittenAsTheMenuReadsThem) {
    C_MarketAnalysisScreen s;
    std::string t;
    s.vBuildMenuText(&t);
    EXPECT_EQ(0u, t.find("<Menu>\t<Item Return='ESC'\tHotKey='ESC'>返回</Item>"));
    EXPECT_NE(std::string::npos, t.find("\t<Item Return='BACKSPACE'\t    HotKey='BACKSPACE'>游標顯示開關</Item>"));
    EXPECT_NE(std::string::npos, t.find("\t<Item Return=''\t    HotKey='SHIFT+左右鍵'>游標快速移動</Item>"));
    // "</Menu>" has seven characters, so nothing may follow it, not even a line end.
    EXPECT_EQ(t.size() - 7, t.rfind("</Menu>"));
}

}  // namespace
