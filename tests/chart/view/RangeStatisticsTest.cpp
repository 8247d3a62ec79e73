// The chart view's range statistics over charts whose range lines the test
// gives: which charts are asked over which bars, the market index's swing,
// the merge of repeated labels, the window's layout (two columns on a small
// screen, the exit line last) and its drawing, keys and restored pixels; and
// the screen keys that mark the first bar and confirm.
#include "chart/view/DayDoc.h"
#include "chart/view/TekView.h"

#include "support/ChartTestScreen.h"
#include "support/TraceCapture.h"
#include "support/TestOutput.h"

#include "chart/framework/ChartRegistry.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "foundation/AppFolders.h"
#include "foundation/IniKeeper.h"
#include "shell/IniRef.h"
#include "shell/ShellState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

namespace {

// Derives the date text from the bar's own time, so a test can build the expected "從" and "到"
// lines by asking the document about the same bar.
class C_DatedDoc : public C_FakeTekDoc {
public:
    using C_FakeTekDoc::C_FakeTekDoc;
    std::string sGetBarDateText(int iBar) const override {
        // A bar without a time leaves the first member zero and gets an empty text instead of a
        // formatted zero date.
        T_TimePos t;
        pPosToTime(&t, iBar);
        return t.first ? C_DAY_DOC_MILD::sRocDateText(t.first) : std::string();
    }
};

// What a fake chart of an id answers, and the ranges it was asked for.
struct T_FakeRange {
    // pszClassName hands out a pointer into this string, so the entry must stay in the map,
    // unchanged, while a caller holds that pointer.
    std::string sClass;
    // Empty means the chart answers with no reader at all, not with a reader that has no lines.
    std::vector<std::string> vLines;
    bool bThrows = false;  // the maker throws
    // One half-open pair for each question: bars 30 to 45 are recorded as (30, 46).
    std::vector<std::pair<int, int>> vAsked;
    // Counted before the maker may throw, so a failed attempt counts too.
    int iMade = 0;
};
// Shared by the makers, the charts and the tests, keyed by chart id. Makers and charts look their
// entry up again at each call, so a test may change lines or flags after registration and still be
// heard. Entries must outlive the view, since its charts read them.
std::map<int, T_FakeRange> g_mFakes;
T_FakeRange tFake(const char* pszClass, std::vector<std::string> v) {
    T_FakeRange r;
    r.sClass = pszClass;
    r.vLines = std::move(v);
    return r;
}

// Holds its own copy of the lines, so a later change to the map does not disturb a reader already
// given out. Index by index it answers true until the end, then false with the caller's string
// untouched.
class C_Lines : public C_RANGE_TEXT {
public:
    explicit C_Lines(std::vector<std::string> v) : m_v(std::move(v)) {}
    bool bGetItem(int i, std::string& s) override {
        // The negative test comes first; otherwise the cast to size_t below would turn -1 into a
        // huge index.
        if (i < 0 || i >= static_cast<int>(m_v.size())) return false;
        s = m_v[static_cast<size_t>(i)];
        return true;
    }

private:
    std::vector<std::string> m_v;
};

// Does no calculation of its own: it notes the bars it is asked about and returns the lines its id
// has in g_mFakes.
class C_RangeChart : public C_TEKCHART {
public:
    C_RangeChart(const T_ChartBuild& b, int iId)
        : C_TEKCHART(b.pDoc, *b.pSection, b.pArgs ? b.pArgs : new C_AVGLINE_ARGS(1, "", 0), b.sName.c_str()),
          m_iId(iId) {
        vSetSeries(pNewSeriesArray(1), 1);
    }
    void vCompute(int) override {}
    std::unique_ptr<C_RANGE_TEXT> pGetRangeInfo(int a, int e) override {
        T_FakeRange& r = g_mFakes[m_iId];
        // Noted before the check for empty lines, so a chart with nothing to say, such as id 5,
        // still shows that it was asked.
        r.vAsked.emplace_back(a, e);
        if (r.vLines.empty()) return nullptr;
        return std::make_unique<C_Lines>(r.vLines);
    }
    const char* pszClassName() const override { return g_mFakes[m_iId].sClass.c_str(); }

private:
    int m_iId;
};

void vRegisterFakes() {
    for (auto& [iId, r] : g_mFakes) {
        // The maker runs long after this loop has ended, so it captures a copy of the id and not
        // the loop's binding.
        const int id = iId;
        vRegisterChartClass(id, [id](const T_ChartBuild& b) -> C_TEKCHART* {
            T_FakeRange& f = g_mFakes[id];
            ++f.iMade;
            if (f.bThrows) {
                // The arguments come as a raw pointer that is normally handed on to the chart.
                // Here no chart comes into being to take them, so they are released before the
                // throw.
                delete b.pArgs;
                throw std::runtime_error("no data on minutes");
            }
            return new C_RangeChart(b, id);
        });
    }
}

bool bHas(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }
bool bHasLabel(const std::vector<std::string>& v, const std::string& sLabel) {
    // rfind from position 0 is a starts-with test. The tab belongs to the match: "大盤漲跌" must not
    // be found in a line that begins with "大盤漲跌幅".
    return std::any_of(v.begin(), v.end(), [&](const std::string& s) { return s.rfind(sLabel + "\t", 0) == 0; });
}

class RangeStatisticsTest : public C_ChartRootTest {
protected:
    void SetUp() override {
        C_ChartRootTest::SetUp();
        vScreen("1024x768");
        // Sixty bars, so the valid indexes in these tests are 0 to 59.
        m_oDoc.m_vRecords = testcharts::vTestBars(60);
        // K, VOL, KD and RSI boxes; the built K and volume charts; the
        // institutional charts of stocks and futures; the margin chart.
        g_mFakes.clear();
        g_mFakes[0] = tFake("C_KCHART", {"平均股價\t100.00", "漲跌\t8.00"});
        g_mFakes[2] = tFake("C_VOLUME", {"成交量\t1234"});
        g_mFakes[6] = tFake("C_KD", {"KD\t1"});
        g_mFakes[5] = tFake("C_RSI", {});
        g_mFakes[58] = tFake("C_TEKCHART_JP", {"法人買賣超\t10"});
        g_mFakes[234] = tFake("C_TEKCHART_JP", {"前五大未平倉買賣超\t5"});
        g_mFakes[31] = tFake("C_CHART_CASHR", {"融資\t3"});
        vClearChartRegistry();
        // Registers the ids that are in g_mFakes at this moment, so the map has to be filled
        // first; an id added later would have no maker.
        vRegisterFakes();
    }
    void TearDown() override {
        // The view holds a raw pointer to the ini reference and its charts read g_mFakes, so it
        // goes before both.
        m_pView.reset();
        m_pTek.reset();
        vClearChartRegistry();
        g_mFakes.clear();
        C_ChartRootTest::TearDown();
    }
    // Builds a fresh view on the given document, or on m_oDoc for null. Each call destroys the
    // previous view, so a reference from an earlier call must not be used afterwards.
    C_TEK_VIEW& rView(C_TEK_DOC* pDoc = nullptr) {
        m_pView.reset();
        m_pTek.reset();
        vDestroyIniKeeper();
        vCreateIniKeeper();
        m_pTek = std::make_unique<C_IniRef>(sTaskFile("TEK.INI").c_str(), true);
        m_pView = std::make_unique<C_TEK_VIEW>(m_pTek.get(), nullptr,
                                               T_BoxRect{0, 0, iGetScreenWidth() - 1, iGetScreenHeight() - 1});
        m_pView->doc(pDoc ? pDoc : &m_oDoc);
        // Reads m_pIndex when the view asks, so a test can set or drop the index document after
        // the view is built. Null stands for no index.
        m_pView->m_fnMarketIndexDoc = [this]() -> C_TEK_DOC* { return m_pIndex.get(); };
        // Feeds the scripted keys in order and answers -1 once they run out, so a test neither
        // blocks nor reads from an empty queue.
        m_pView->m_fnWaitKey = [this] {
            if (m_dKeys.empty()) return -1;
            const int k = m_dKeys.front();
            m_dKeys.pop_front();
            return k;
        };
        return *m_pView;
    }
    // The range from bar a (the first mark) to bar b (the cursor).
    std::vector<std::string> vRange(C_TEK_VIEW& v, int a, int b) {
        // The order matters: starting the range mode marks the bar the cursor is on, so the cursor
        // goes to a first and to b only afterwards.
        v.vSetCursor(a);
        EXPECT_TRUE(v.bStartRangeMode());
        v.vSetCursor(b);
        return v.vCollectRangeStatistics();
    }

    C_DatedDoc m_oDoc{oTestCommodity(1)};
    std::unique_ptr<C_FakeTekDoc> m_pIndex;
    std::unique_ptr<C_IniRef> m_pTek;
    std::unique_ptr<C_TEK_VIEW> m_pView;
    std::deque<int> m_dKeys;
};

TEST_F(RangeStatisticsTest, AOneBarRangeCountsOneAndAsksEveryChartForThatBar) {
    C_TEK_VIEW& v = rView();
    const std::vector<std::string> s = vRange(v, 40, 40);
    ASSERT_GE(s.size(), 4u);
    EXPECT_EQ(s[0], "從\t" + m_oDoc.sGetBarDateText(40));
    EXPECT_EQ(s[1], "到\t" + m_oDoc.sGetBarDateText(40));
    EXPECT_EQ(s[2], "資料筆數\t1");
    EXPECT_EQ(s[3], "");
    EXPECT_EQ(s.back(), "按 <ESC> 鍵離開");
    // The built charts and the boxes' charts over [40, 41).
    for (int iId : {0, 2, 6, 5, 58, 31}) {
        SCOPED_TRACE(iId);
        // Without this check the loop below would pass for a chart that was never asked.
        ASSERT_FALSE(g_mFakes[iId].vAsked.empty());
        for (const auto& r : g_mFakes[iId].vAsked) EXPECT_EQ(r, std::make_pair(40, 41));
    }
    EXPECT_TRUE(g_mFakes[234].vAsked.empty()) << "a stock's document asks the stock variant";
}

TEST_F(RangeStatisticsTest, TheRangeRunsFromTheSmallerBarWhicheverWayTheCursorMoved) {
    C_TEK_VIEW& v = rView();
    for (const auto& [a, b] : {std::pair{30, 45}, std::pair{45, 30}}) {
        // The same view serves both passes and the charts keep adding to the list, so it is
        // emptied for front() to be this pass's question.
        g_mFakes[0].vAsked.clear();
        const std::vector<std::string> s = vRange(v, a, b);
        EXPECT_EQ(s[0], "從\t" + m_oDoc.sGetBarDateText(30));
        EXPECT_EQ(s[1], "到\t" + m_oDoc.sGetBarDateText(45));
        // Both ends count: 45 - 30 + 1 = 16.
        EXPECT_EQ(s[2], "資料筆數\t16");
        ASSERT_FALSE(g_mFakes[0].vAsked.empty());
        EXPECT_EQ(g_mFakes[0].vAsked.front(), std::make_pair(30, 46));
    }
    // Collecting does not end the range mode; the view is still in mode 11, where a refused start
    // leaves 0.
    EXPECT_EQ(v.m_iEditMode, 11);
}

TEST_F(RangeStatisticsTest, ARepeatedLabelKeepsTheFirstPairAndEveryPlainLine) {
    // Eleven lines become nine: the second "漲跌" and the second "量" go although their values
    // differ. Blank lines, the line without a tab and both lines with two tabs stay, since only a
    // label with a single value counts as a pair.
    std::vector<std::string> v = {"從\tA", "", "漲跌\t1.00", "台積電", "漲跌\t9.99", "", "a\tb\tc", "a\tb\tc",
                                  "量\t5",  "量\t6", "按 <ESC> 鍵離開"};
    C_TEK_VIEW::vMergeStatisticLines(v);
    const std::vector<std::string> want = {"從\tA", "", "漲跌\t1.00", "台積電", "", "a\tb\tc", "a\tb\tc", "量\t5",
                                           "按 <ESC> 鍵離開"};
    EXPECT_EQ(v, want);

    // Through the view: the box chart KD gives the K chart's label again.
    g_mFakes[6].vLines = {"漲跌\t99.00", "KD\t1"};
    C_TEK_VIEW& w = rView();
    const std::vector<std::string> s = vRange(w, 10, 20);
    EXPECT_TRUE(bHas(s, "漲跌\t8.00"));
    EXPECT_FALSE(bHas(s, "漲跌\t99.00"));
    EXPECT_TRUE(bHas(s, "KD\t1"));
    EXPECT_EQ(std::count(s.begin(), s.end(), "成交量\t1234"), 1) << "two built volume charts and the box";
}

TEST_F(RangeStatisticsTest, InstitutionalAndMarginLinesOnlyOnDayWeekAndMonthDocuments) {
    T_StockInfoKeys tDynamic;
    tDynamic.abyKey[3] = 0x20;  // a route byte and no strike: a dynamic key
    // The last three flags are the expectations: bStock for chart 58, bFuture for chart 234 and
    // bMargin for chart 31. Both minute titles expect none of them, whatever the futures flag
    // says.
    struct {
        const char* pszSection;
        bool bFutures, bDynamic;
        bool bStock, bFuture, bMargin;
    } cases[] = {
        {"日  線", false, false, true, false, true},
        {"週  線", false, false, true, false, true},
        {"月  線", false, true, true, false, false},  // a dynamic key: no margin chart
        {"日  線", true, true, false, true, false},   // an index future: its own variant
        {"5分線", false, false, false, false, false},
        {"1分  線", true, true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pszSection) + (c.bFutures ? " futures" : "") + (c.bDynamic ? " dynamic" : ""));
        // The counters live in the map and outlast each view, so they are set back to keep the
        // earlier cases out of the count.
        for (auto& [iId, f] : g_mFakes) f.iMade = 0;
        // A commodity copied by assignment is looked up again: each case makes its own document.
        C_DatedDoc oDoc(c.bDynamic ? C_Commodity(tDynamic) : oTestCommodity(1));
        ASSERT_EQ(oDoc.m_oCommodity.bIsDynamicLocator(), c.bDynamic);
        oDoc.m_vRecords = m_oDoc.m_vRecords;
        oDoc.m_tFlags.bTfeFutures = c.bFutures;
        oDoc.m_sTitle = c.pszSection;
        C_TEK_VIEW& v = rView(&oDoc);
        const std::vector<std::string> s = vRange(v, 5, 25);
        // The view points at this pass's document, which dies at the end of the loop body, so the
        // view has to go first.
        m_pView.reset();
        EXPECT_EQ(bHasLabel(s, "法人買賣超"), c.bStock);
        // Stricter than looking at the lines: where no stock variant is expected the chart must
        // not even be made, and otherwise exactly once.
        EXPECT_EQ(g_mFakes[58].iMade, c.bStock ? 1 : 0);
        EXPECT_EQ(bHasLabel(s, "前五大未平倉買賣超"), c.bFuture);
        EXPECT_EQ(bHasLabel(s, "融資"), c.bMargin);
        EXPECT_EQ(s.back(), "按 <ESC> 鍵離開");
    }
}

TEST_F(RangeStatisticsTest, AThrowingInstitutionalChartIsTracedAndTheCollectionGoesOn) {
    // Takes effect although the makers are already registered, because the maker reads the flag
    // when it runs.
    g_mFakes[58].bThrows = true;
    C_TraceCapture oTrace;
    C_TEK_VIEW& v = rView();
    const std::vector<std::string> s = vRange(v, 5, 25);
    EXPECT_TRUE(oTrace.bHasLineStarting("三大法人、融資融券，在分線會有作用？[TekViewRange.cpp]["));
    EXPECT_FALSE(bHasLabel(s, "法人買賣超"));
    EXPECT_TRUE(bHas(s, "KD\t1")) << "the boxes still give their lines";
    EXPECT_EQ(s.back(), "按 <ESC> 鍵離開");
}

TEST_F(RangeStatisticsTest, TheMarketSwingIsTheIndexsHighestHighLessItsLowestLowOverTheRange) {
    // The index's own bars: highs and lows of their own, fewer than the stock's.
    m_pIndex = std::make_unique<C_FakeTekDoc>(oTestCommodity(2));
    for (int i = 0; i < 30; ++i) {
        // The factor runs 0, 11, 5, 16 and so on, so prices jump between 9000 and 9592 and the
        // extremes of a range need not lie at its ends.
        const float f = 9000.0f + 37.0f * static_cast<float>((i * 11) % 17);
        // One bar at noon of each successive day. High and low stand unevenly off the close, so
        // mixing them up with it would change the result.
        m_pIndex->m_vRecords.push_back(tBar(86400 * (19700 + i) + 43200, f, f, f + 25.5f, f - 40.25f));
    }
    // Works out the two expected lines with both ends included, stopping at the index's last bar,
    // 29: the range 20 to 50 uses bars 20 to 29. For bar 7 alone the price is 9333, so the swing
    // is 9358.50 - 9292.75 = 65.75, and over the low that is 0.71%.
    auto want = [&](int a, int b) {
        float h = 0, l = 1e30f;
        for (int i = a; i <= b && i < 30; ++i) {
            h = std::max(h, m_pIndex->m_vRecords[size_t(i)].fHigh);
            l = std::min(l, m_pIndex->m_vRecords[size_t(i)].fLow);
        }
        char sz[2][64];
        std::snprintf(sz[0], sizeof sz[0], "大盤漲跌\t%.2f", static_cast<double>(h) - l);
        std::snprintf(sz[1], sizeof sz[1], "大盤漲跌幅\t%.2f%%", (static_cast<double>(h) - l) * 100 / l);
        return std::pair<std::string, std::string>(sz[0], sz[1]);
    };
    C_TEK_VIEW& v = rView();
    for (const auto& [a, b] : {std::pair{3, 12}, std::pair{20, 50}, std::pair{7, 7}}) {
        SCOPED_TRACE(a);
        const std::vector<std::string> s = vRange(v, a, b);
        EXPECT_TRUE(bHas(s, want(a, b).first));
        EXPECT_TRUE(bHas(s, want(a, b).second));
    }
    // A range past the index's last bar, and no index document at all.
    for (bool bIndex : {true, false}) {
        if (!bIndex) m_pIndex.reset();
        const std::vector<std::string> s = vRange(v, 40, 50);
        // Bar 40 lies past the last index bar, so both passes have nothing to measure: the swing
        // line stays with zero, while the percentage line, which would divide by a low, is left
        // out.
        EXPECT_TRUE(bHas(s, "大盤漲跌\t0.00"));
        EXPECT_FALSE(bHasLabel(s, "大盤漲跌幅"));
    }
}

TEST_F(RangeStatisticsTest, AWindowThatWouldReachTheBottomSplitsIntoTwoColumns) {
    // Gives n lines in all: n - 1 pairs and the exit line.
    auto lines = [](int n) {
        std::vector<std::string> v;
        for (int i = 0; i < n - 1; ++i) v.push_back("項目" + std::to_string(i) + "\t" + std::to_string(i * 7));
        v.push_back("按 <ESC> 鍵離開");
        return v;
    };
    struct {
        int iLines, iTop, iScreenHeight;
        bool bMinute;
        int iWantLines, iWantColumns, iWantRows;
    } cases[] = {
        {10, 41, 768, false, 10, 1, 10},   // 16 x 10 + 10 = 170: fits
        {30, 41, 480, false, 30, 2, 15},   // 490 reaches 480: two columns, no fill past 28
        {20, 41, 300, false, 28, 2, 14},   // filled up to 28 lines
        {20, 41, 300, true, 20, 2, 10},    // a minute document is not filled
        {17, 300, 480, false, 28, 2, 14},  // 282 from 300 reaches 480
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.iLines);
        std::vector<std::string> v = lines(c.iLines);
        // The layout may change the list itself. With 20 lines from 41, 41 + 330 = 371 passes 300,
        // so the list grows to 28 and stands in two columns of 14.
        const T_RangeWindowLayout t = tLayoutRangeWindow(v, 16, c.iTop, c.iScreenHeight, c.bMinute);
        EXPECT_EQ(static_cast<int>(v.size()), c.iWantLines);
        // Filler has to go in before the exit line, not after it.
        EXPECT_EQ(v.back(), "按 <ESC> 鍵離開");
        EXPECT_EQ(t.iColumns, c.iWantColumns);
        EXPECT_EQ(t.iRows, c.iWantRows);
        EXPECT_EQ(t.iHeight, 16 * c.iWantRows + 10);
        // The widest pair: "項目N" (6 bytes) and its value; the exit line, without a tab, is fs / 2.
        int iWidest = 0;
        for (int i = 0; i < c.iLines - 1; ++i) {
            const int iLabel = static_cast<int>(std::string("項目").size() + std::to_string(i).size());
            // Label bytes count half of 16 each, value characters a full 16, plus a gap of 3. The
            // loop covers only the original lines, because filler must not widen a column.
            iWidest = std::max(iWidest, 16 * (iLabel / 2 + static_cast<int>(std::to_string(i * 7).size())) + 3);
        }
        EXPECT_EQ(t.iColumnWidth, iWidest + 10);
        EXPECT_EQ(t.iWidth, c.iWantColumns * t.iColumnWidth);
    }
}

TEST_F(RangeStatisticsTest, TheWindowShowsLabelsAndRightAlignedValuesAndPutsThePixelsBack) {
    // SetUp has already opened the large screen; it is replaced before rView, which takes the
    // view's rectangle from the current screen size.
    vDropScreen();
    vScreen("640x360");
    // More lines than 360 pixels hold in one column.
    for (int i = 0; i < 14; ++i) g_mFakes[6].vLines.push_back("KD" + std::to_string(i) + "\t" + std::to_string(i * 3));
    C_TEK_VIEW& v = rView();
    v.vSet(VIEW_FRAME);
    v.xorCursor(true);
    v.xorCursor(true);
    v.vSetCursor(10);
    ASSERT_TRUE(v.bStartRangeMode());
    v.vSetCursor(30);
    // A copy for the test: laying it out below fills it the same way the window's own list is
    // expected to be filled, so line numbers can be compared.
    std::vector<std::string> vLaid = v.vCollectRangeStatistics();
    const int x0 = v.rBox(0).m_rcPlot.left + 1, y0 = v.rBox(0).m_rcPlot.top + 1;
    const T_RangeWindowLayout t = tLayoutRangeWindow(vLaid, 16, y0, 360, false);
    ASSERT_EQ(t.iColumns, 2);
    ASSERT_EQ(vLaid.size(), 28u) << "filled up to 28 lines";
    const int C = t.iColumnWidth;
    // Taken with the range mode on and the cursor already at bar 30, so whatever these draw
    // belongs to the picture that must come back.
    const auto before = vSurface();
    // What the window shows, read at the first key (one the window ignores), then ESC.
    std::map<std::string, std::string> mRead;
    m_dKeys = {'x', KEY_ESC};
    // Replaces the hook from rView. The window is on the screen only while it waits for a key, so
    // its pixels have to be read from inside the wait; the empty map limits that to the first key.
    v.m_fnWaitKey = [&] {
        if (mRead.empty()) {
            bSaveOffScreenPng(*m_pScreen, N_TestSupport::sTestOutputFolder() + "range_statistics.png");
            mRead["label"] = sReadText(x0 + 5, y0 + 5 + 2 * 16, 8, 16, 15);
            // "21" right-aligned: it ends 5 pixels before the first column's edge.
            mRead["value"] = sReadText(x0 + C - 16 - 5, y0 + 5 + 2 * 16, 2, 16, 14);
            mRead["second column"] = sReadText(x0 + C + 5, y0 + 5, 8, 16, 15);
            // (The test font's last glyph does not read back: 12 bytes are enough.)
            mRead["exit"] = sReadText(x0 + C + 5, y0 + 5 + 13 * 16, 12, 16, 15);
            mRead["inside"] = dwAt(x0 + 2, y0 + 2) == dwPal(0) ? "black" : "?";
            mRead["frame"] = dwAt(x0, y0 + 20) == dwPal(15) && dwAt(x0 + 2 * C - 1, y0 + 20) == dwPal(15) ? "15" : "?";
        }
        const int k = m_dKeys.empty() ? -1 : m_dKeys.front();
        if (!m_dKeys.empty()) m_dKeys.pop_front();
        return k;
    };
    v.vShowRangeStatistics();
    EXPECT_TRUE(m_dKeys.empty()) << "'x' was ignored, ESC closed the window";
    EXPECT_TRUE(vSurface() == before) << "the pixels under the window are back";
    EXPECT_EQ(mRead["label"], "資料筆數");
    // Bars 10 to 30 with both ends counted.
    EXPECT_EQ(mRead["value"], "21");
    // Line 14, the first of the second column, is a box line ("KD3").
    EXPECT_EQ(mRead["second column"], vLaid[14].substr(0, vLaid[14].find('\t')));
    EXPECT_EQ(mRead["exit"], std::string("按 <ESC> 鍵離開").substr(0, 12));
    EXPECT_EQ(mRead["inside"], "black");
    EXPECT_EQ(mRead["frame"], "15") << "the box style 1 frames in colour 15";
}

TEST_F(RangeStatisticsTest, ARedrawCodeClosesTheWindowAndIsQueuedAgain) {
    C_TEK_VIEW& v = rView();
    v.vSetCursor(10);
    ASSERT_TRUE(v.bStartRangeMode());
    m_dKeys = {'a', VK_REDRAW_KIV, KEY_ESC};
    v.vShowRangeStatistics();
    EXPECT_EQ(m_dKeys, std::deque<int>{KEY_ESC}) << "the redraw code ended the wait";
    T_InputEvent ev;
    int k = 0;
    // Other events may be queued ahead of the redraw code, so up to ten are read; the limit ends
    // the test if the code never comes.
    for (int i = 0; i < 10 && k != VK_REDRAW_KIV; ++i) k = iReadInputEvent(ev);
    EXPECT_EQ(k, VK_REDRAW_KIV);
    // The program's closing code ends it as ESC does.
    m_dKeys = {KEY_CLOSING, 'b'};
    // The range mode is still on after the first window, so a second one opens without marking a
    // bar again.
    v.vShowRangeStatistics();
    EXPECT_EQ(m_dKeys, std::deque<int>{'b'});
}

TEST_F(RangeStatisticsTest, TheRangeModeNeedsRecords) {
    // Emptied before the view is built, so the view never sees a bar.
    m_oDoc.m_vRecords.clear();
    C_TEK_VIEW& v = rView();
    EXPECT_FALSE(v.bStartRangeMode());
    EXPECT_EQ(v.m_iEditMode, 0);
    // Without records the list is wholly empty; even the exit line is missing.
    EXPECT_TRUE(v.vCollectRangeStatistics().empty());
}

}  // namespace
