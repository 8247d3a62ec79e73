// The chart view over a document of test bars with the test charts, on a
// full headless screen: the window and cursor rules, the options stored and
// read back, the redraw cycle's draw/remove pair, the value cells and the
// frame, a snapshot of the whole view, and the period picked by dates.
#include "chart/view/DayDoc.h"
#include "chart/view/TekView.h"

#include "support/TestCharts.h"
#include "support/ChartTestScreen.h"
#include "support/TraceCapture.h"

#include "chart/framework/ChartRegistry.h"
#include "display/TextTarget.h"
#include "foundation/AppFolders.h"
#include "foundation/IniFile.h"
#include "foundation/IniKeeper.h"
#include "lists/HistoryDateRange.h"
#include "platform/WinPath.h"
#include "shell/IniRef.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

// Test bars with the day document's date texts.
class C_TekViewDatedDoc : public C_FakeTekDoc {
public:
    using C_FakeTekDoc::C_FakeTekDoc;
    std::string sGetBarDateText(int iBar) const override {
        T_TimePos t;
        pPosToTime(&t, iBar);
        return t.first ? C_DAY_DOC_MILD::sRocDateText(t.first) : std::string();
    }
};

class TekViewTest : public C_ChartRootTest {
protected:
    void SetUp() override {
        C_ChartRootTest::SetUp();
        vScreen("1024x768");
        m_oDoc.m_vRecords = testcharts::vTestBars(200);
    }
    void TearDown() override {
        m_pView.reset();
        m_pTek.reset();
        C_ChartRootTest::TearDown();
    }
    std::string sTekPath() const { return m_sRoot + "/SYSTEM/TEK.INI"; }
    std::string sReadTek() {
        std::ifstream in(sTekPath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // A view over the window's TEK.INI with that text, the document attached.
    C_TEK_VIEW& rView(const std::string& sTekText) {
        m_pView.reset();
        m_pTek.reset();
        std::filesystem::create_directories(m_sRoot + "/SYSTEM");
        std::ofstream(sTekPath(), std::ios::binary) << sTekText;
        vDestroyIniKeeper();
        vCreateIniKeeper();
        m_pTek = std::make_unique<C_IniRef>(sTaskFile("TEK.INI").c_str(), true);
        m_pView = std::make_unique<C_TEK_VIEW>(m_pTek.get(), nullptr,
                                               T_BoxRect{0, 0, iGetScreenWidth() - 1, iGetScreenHeight() - 1});
        m_pView->doc(&m_oDoc);
        return *m_pView;
    }
    // What a screen does at entry: frame bit, then the drawing call.
    void vFirstDraw(C_TEK_VIEW& v) {
        v.vSet(VIEW_FRAME);
        v.xorCursor(true);
    }

    C_TekViewDatedDoc m_oDoc{oTestCommodity(1)};
    std::unique_ptr<C_IniRef> m_pTek;
    std::unique_ptr<C_TEK_VIEW> m_pView;
};

TEST_F(TekViewTest, TheDefaultWindowShowsSevenEighthsOfItsBarsAndTheCursorOnTheLast) {
    // At 1024 x 768 box 0's plot is 883 pixels wide (P), so 96 bars are asked
    // for: 9 pixels per bar, 98 bars.
    struct {
        int iBars;
        const char* pszTek;
        int iWantCount, iWantFirst, iWantCursor;
    } cases[] = {
        {200, "", 98, 200 - 98 * 7 / 8, 199},
        {10, "", 98, 0, 9},  // fewer bars than the window
        {0, "", 98, 0, -1},  // empty: no cursor
        {200, "[日  線]\r\n使用原視窗、游標=1\r\n視窗寬度=1\r\n", 4, 198, 199},
        {200, "[日  線]\r\n使用原視窗、游標=1\r\n視窗寬度=5000\r\n", 883, 0, 199},  // one pixel per bar
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.iBars);
        m_oDoc.m_vRecords = testcharts::vTestBars(c.iBars);
        C_TEK_VIEW& v = rView(c.pszTek);
        ASSERT_EQ(v.rBox(0).m_rcPlot.right - v.rBox(0).m_rcPlot.left - 1, 883);
        EXPECT_EQ(v.iBarCount(), c.iWantCount);
        EXPECT_EQ(v.iFirstBar(), c.iWantFirst);
        EXPECT_EQ(v.iCursor(), c.iWantCursor);
        EXPECT_EQ(v.iSeenCount(), c.iBars);
    }
}

TEST_F(TekViewTest, CursorMovesTheWindowByQuartersAndStopsAtTheLastRecord) {
    C_TEK_VIEW& v = rView("");
    v.vSetWindow(100, 40);
    v.vSetCursor(139);
    v.vMoveCursor(1);
    EXPECT_EQ(v.iFirstBar(), 110) << "a quarter of 40";
    EXPECT_EQ(v.iCursor(), 140);
    v.vMoveCursor(-31);
    EXPECT_EQ(v.iFirstBar(), 100);
    EXPECT_EQ(v.iCursor(), 109);
    v.vCursorToLastBar();
    EXPECT_EQ(v.iFirstBar(), 160);
    EXPECT_EQ(v.iCursor(), 199);
    v.vMoveCursor(1);
    EXPECT_EQ(v.iCursor(), 199) << "past the data the cursor stays on the last record";
    EXPECT_EQ(v.iFirstBar(), 170) << "while the window moves a quarter, up to half a window past the end";
    v.vScrollWindow(-10);
    EXPECT_EQ(v.iFirstBar(), 160);
    EXPECT_EQ(v.iCursor(), 189) << "keeps its place on the screen";
    v.vCursorToFirstBar();
    EXPECT_EQ(v.iFirstBar(), 0);
    EXPECT_EQ(v.iCursor(), 0);
    v.vSetWindow(500, 40);
    EXPECT_EQ(v.iFirstBar(), 180) << "at least half a window of bars at the right";
}

TEST_F(TekViewTest, ZoomStopsAtFourBarsAndAtOnePixelPerBar) {
    C_TEK_VIEW& v = rView("");
    const int P = v.rBox(0).m_rcPlot.right - v.rBox(0).m_rcPlot.left - 1;
    int n = 0;
    while (v.bZoomBy(1) && ++n < 1000) {
    }
    EXPECT_EQ(v.iBarCount(), P / (P / 4)) << "the last count above 3";
    EXPECT_GE(v.iBarCount(), 4);
    EXPECT_FALSE(v.bZoomBy(1));
    for (int i = 0; i < 1000; ++i) v.vZoomOutStep();
    EXPECT_EQ(v.iBarCount(), P) << "one pixel per bar";
    EXPECT_GE(v.iCursor(), v.iFirstBar());
}

TEST_F(TekViewTest, StoredOptionsBringBackTheSameWindowAndCursor) {
    C_TEK_VIEW& v = rView("");
    v.vSetWindow(50, 60);
    v.vSetCursor(70);
    v.vCycleCursorMode();
    v.vSaveOptions(true);
    v.vSaveOptions(false);
    m_pTek->pFile()->bSave();
    const std::string s = sReadTek();
    EXPECT_NE(s.find("使用原視窗、游標=1"), std::string::npos) << s;
    EXPECT_NE(s.find("游標在最後=0"), std::string::npos) << s;
    C_TEK_VIEW& w = rView(s);
    EXPECT_EQ(w.iFirstBar(), 50);
    EXPECT_EQ(w.iBarCount(), 60);
    EXPECT_EQ(w.iCursor(), 70);
    EXPECT_EQ(w.iCursorMode(), 1);

    // Kept options (a loaded setting group) write nothing.
    w.vSet(VIEW_KEEP_OPTIONS);
    w.vSetCursor(80);
    w.vSaveOptions(true);
    m_pTek->pFile()->bSave();
    EXPECT_EQ(sReadTek(), s);

    // A first bar that is no bar time: the default window, one trace line.
    C_TraceCapture oTrace;
    std::string t = s;
    const size_t u = t.find("視窗左界=");
    ASSERT_NE(u, std::string::npos);
    t.insert(u + std::strlen("視窗左界="), "12x");
    C_TEK_VIEW& x = rView(t);
    EXPECT_EQ(x.iBarCount(), 883 / (883 / 60)) << "the stored width, fitted to whole pixels";
    EXPECT_NE(x.iFirstBar(), 50);
    int n = 0;
    for (const std::string& l : oTrace.vLines()) n += l.find("視窗左界") != std::string::npos;
    EXPECT_EQ(n, 1);
}

TEST_F(TekViewTest, DrawingAndRemovingTheCursorLeavesThePictureAsItWas) {
    for (const char* pszSize : {"1024x768", "640x480"}) {
        SCOPED_TRACE(pszSize);
        vDropScreen();
        vScreen(pszSize);
        for (int iMode = 0; iMode < 3; ++iMode) {
            C_TEK_VIEW& v = rView("");
            vFirstDraw(v);
            v.xorCursor(true);  // removed
            const auto before = vSurface();
            for (int k = 0; k < iMode; ++k) v.vCycleCursorMode();
            v.xorCursor(true);  // the mode marks are drawn the same by both calls
            v.xorCursor(true);
            const auto withMarks = vSurface();
            v.xorCursor(true);
            EXPECT_NE(vSurface(), withMarks) << "the cursor is drawn";
            v.xorCursor(true);
            EXPECT_EQ(vSurface(), withMarks) << "mode " << iMode;
            if (iMode == 0) EXPECT_EQ(withMarks, before);
        }
        // A cursor value above the range: the label's rectangle starts above the plot.
        C_TEK_VIEW& v = rView("");
        vFirstDraw(v);
        v.xorCursor(true);
        v.vSetCursorValue(T_ScaledValue{100, v.rBox(0).pChart()->tMax().fValue + 40});
        v.xorCursor(false);  // the value panel again
        v.xorCursor(false);
        const auto before = vSurface();
        v.xorCursor(false);
        EXPECT_NE(vSurface(), before);
        v.xorCursor(false);
        EXPECT_EQ(vSurface(), before);
    }
}

TEST_F(TekViewTest, ANewBarIsComputedWhenTheEndWasShown) {
    C_TEK_VIEW& v = rView("");
    vFirstDraw(v);
    v.xorCursor(true);
    T_GRID_REC r = m_oDoc.m_vRecords.back();
    r.lTime += 86400;
    m_oDoc.m_vRecords.push_back(r);
    v.xorCursor(true);
    EXPECT_EQ(v.iSeenCount(), 201);
    v.xorCursor(true);
    v.vSetWindow(0, 40);
    m_oDoc.m_vRecords.push_back(r);
    v.xorCursor(true);
    EXPECT_EQ(v.iSeenCount(), 201) << "the end is not shown: nothing computed yet";
}

TEST_F(TekViewTest, PriceAndVolumeCells) {
    struct {
        float v;
        int iDecimals;
        bool bFitted;
        const char* pszWant;  // the bytes the test font writes, small digits as code - 32
    } cases[] = {
        {1234567.89f, 2, true, "1234568"},
        {123456.78f, 2, true, "123456\x18"},
        {48.3f, 1, false, "48\x13"},
        {12.0f, 0, false, "12"},
    };
    for (const auto& c : cases) {
        vClear(0);
        if (c.bFitted) vDrawFittedPriceCell(100, 100, 300, 16, c.v, c.v, c.iDecimals);
        else vDrawPriceCell(100, 100, 300, 16, c.v, c.v, c.iDecimals, 0);
        EXPECT_EQ(sReadText(100, 100, 12, 16, 14), c.pszWant) << c.v;
    }
    vClear(0);
    const auto before = vSurface();
    vDrawVolumeCell(100, 100, 16, 0, 5);
    EXPECT_EQ(vSurface(), before) << "a volume of 0 leaves the cell empty";
    vDrawVolumeCell(100, 100, 16, 2500, 2500);
    EXPECT_EQ(sReadText(100, 101, 8, 16, 14), "2500");
    EXPECT_EQ(iCount(100 + 4 * 8, 100, 100 + 6 * 8, 116, 12) + iCount(100 + 4 * 8, 100, 100 + 6 * 8, 116, 11), 0)
        << "equal to the previous bar: no arrow";
    vDrawVolumeCell(300, 100, 16, 2600, 2500);
    EXPECT_GT(iCount(300 + 4 * 8, 102, 300 + 5 * 8, 110, 12), 0) << "up arrow in light red";
}

TEST_F(TekViewTest, SnapshotOfTheViewWithItsFrameFourBoxesAndTheValuePanel) {
    C_TEK_VIEW& v = rView("");
    vFirstDraw(v);
    ASSERT_EQ(v.iBoxCount(), 4);
    const int F = iGetFontSize();
    EXPECT_EQ(sReadText(0, F + 3, 8, F, 15).empty(), false);
    // The cell captions in grey and the date of the cursor bar in brown.
    EXPECT_EQ(sReadText(v.iLeftPartWidth(), 1, 2, F, 7), "收");
    EXPECT_EQ(sReadText(v.iLeftPartWidth() - v.iDateWidth(), 1, 8, F, 6), C_DAY_DOC_MILD::sRocDateText(m_oDoc.m_vRecords[199].lTime));
    vExpectGolden("view_day_1024");
}

// ---- the period picked by dates ---------------------------------------------

// The dialog's answer for the next period selection; false: cancelled.
bool g_bDialogAnswers = true;
int32_t g_lDialogFrom = 0, g_lDialogTo = 0, g_lOfferedFirst = 0, g_lOfferedLast = 0;
bool bScriptedRange(int32_t iFirst, int32_t iLast, int32_t& iStart, int32_t& iEnd) {
    g_lOfferedFirst = iFirst;
    g_lOfferedLast = iLast;
    if (!g_bDialogAnswers) return false;
    iStart = g_lDialogFrom;
    iEnd = g_lDialogTo;
    return true;
}

class TekViewPeriod : public TekViewTest {
protected:
    void SetUp() override {
        TekViewTest::SetUp();
        vSetDateRangeRunner(&bScriptedRange);
        g_bDialogAnswers = true;
    }
    void TearDown() override {
        vSetDateRangeRunner(nullptr);
        TekViewTest::TearDown();
    }
    // Bars on the days 19700-19709 and 19720-19729: a gap of ten days.
    void vGappedBars() {
        m_oDoc.m_vRecords = testcharts::vTestBars(20);
        for (int i = 0; i < 20; ++i) m_oDoc.m_vRecords[static_cast<size_t>(i)].lTime = 86400 * (19700 + i + (i >= 10 ? 10 : 0)) + 43200;
    }
    C_TEK_VIEW& rPeriodView() {
        C_TEK_VIEW& v = rView("");
        vFirstDraw(v);
        v.m_fnMessage = [this](const std::string& s) { m_vsMessages.push_back(s); };
        return v;
    }
    std::vector<std::string> m_vsMessages;
};

TEST_F(TekViewPeriod, SectionKinds) {
    const std::pair<const char*, int> rows[] = {{"日  線", 1}, {"3日線", 2}, {"週  線", 3}, {"月  線", 4},
                                                {"五分線", 0}, {"", 0}};
    for (const auto& r : rows) EXPECT_EQ(C_TEK_VIEW::iClassifySection(r.first), r.second) << r.first;
}

// Days of no bar take the bars next to them; days around the whole gap
// alone show the message.
TEST_F(TekViewPeriod, DayRangesOverAGapInTheHistory) {
    vGappedBars();
    C_TEK_VIEW& v = rPeriodView();
    struct Row {
        int32_t iFrom, iTo;
        bool bFound;
        int iFirst, iLast;
    };
    const Row rows[] = {
        {19703, 19706, true, 3, 6},    // both days traded
        {19690, 19705, true, 0, 5},    // from before the first bar
        {19725, 19800, true, 15, 19},  // to after the last bar
        {19707, 19715, true, 7, 9},    // to in the gap: the bar before it
        {19712, 19722, true, 10, 12},  // from in the gap: the bar after it
        {19712, 19718, false, -1, -1}, // only the gap
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.iFrom << "-" << r.iTo);
        m_vsMessages.clear();
        int iFirst = -1, iLast = -1;
        EXPECT_EQ(v.bFindDayRange(r.iFrom, r.iTo, iFirst, iLast), r.bFound);
        if (r.bFound) {
            EXPECT_EQ(iFirst, r.iFirst);
            EXPECT_EQ(iLast, r.iLast);
            EXPECT_TRUE(m_vsMessages.empty());
        } else {
            EXPECT_EQ(m_vsMessages, std::vector<std::string>{"您所選的日期沒有歷史資料"});
        }
    }
}

TEST_F(TekViewPeriod, DateTextSearchFindsABarWithThePrefix) {
    C_TEK_VIEW& v = rPeriodView();
    const int n = m_oDoc.iGetRecordCount();
    for (int i : {0, 1, 57, 120, n - 1}) EXPECT_EQ(v.iFindBarByDateText(m_oDoc.sGetBarDateText(i)), i);
    // A month prefix: one of the month's bars, not necessarily its first.
    const std::string sMonth = m_oDoc.sGetBarDateText(100).substr(0, 6);
    const int k = v.iFindBarByDateText(sMonth);
    EXPECT_EQ(m_oDoc.sGetBarDateText(k).substr(0, 6), sMonth);
    EXPECT_EQ(v.iFindBarByDateText("000"), 0) << "before every bar";
}

// The picked days become the window, the cursor on the first of them; a
// range wider than the plot shows P bars of one pixel.
TEST_F(TekViewPeriod, PickedDaysBecomeTheWindow) {
    m_oDoc.m_vRecords = testcharts::vTestBars(1500);
    C_TEK_VIEW& v = rPeriodView();
    const T_BoxRect& r = v.rBox(0).m_rcPlot;
    const int P = r.right - r.left - 2;
    ASSERT_LT(P, 1500);
    struct Row {
        int32_t iFrom, iTo;
        int iFirst, iCount;
    };
    const Row rows[] = {
        {19710, 19729, 10, 20},    // 20 days
        {19729, 19710, 10, 20},    // picked the other way round
        {19700, 19700 + 1499, 0, P},  // more bars than pixels
    };
    for (const Row& w : rows) {
        SCOPED_TRACE(testing::Message() << w.iFrom << "-" << w.iTo);
        g_lDialogFrom = w.iFrom;
        g_lDialogTo = w.iTo;
        ASSERT_TRUE(v.bSelectPeriod());
        EXPECT_EQ(g_lOfferedFirst, 19700);
        EXPECT_EQ(g_lOfferedLast, 19700 + 1499);
        EXPECT_EQ(v.iFirstBar(), w.iFirst);
        EXPECT_EQ(v.iBarCount(), w.iCount);
        EXPECT_EQ(v.iCursor(), w.iFirst);
    }
    // Cancelled: nothing changes.
    g_bDialogAnswers = false;
    const int iFirst = v.iFirstBar(), iCount = v.iBarCount(), iCursor = v.iCursor();
    EXPECT_FALSE(v.bSelectPeriod());
    EXPECT_EQ(v.iFirstBar(), iFirst);
    EXPECT_EQ(v.iBarCount(), iCount);
    EXPECT_EQ(v.iCursor(), iCursor);
}

// Week bars go by their date texts: the picker is offered the first and the
// last, and its answer is found by the search.
TEST_F(TekViewPeriod, WeekBarsByTheirDateTexts) {
    m_oDoc.m_sTitle = "週  線";
    g_lOfferedFirst = 0;
    C_TEK_VIEW& v = rPeriodView();
    std::string sOfferedFirst, sOfferedLast;
    v.m_fnPickDateTexts = [&](const std::string& a, const std::string& b, std::string& f, std::string& t) {
        sOfferedFirst = a;
        sOfferedLast = b;
        f = m_oDoc.sGetBarDateText(40);
        t = m_oDoc.sGetBarDateText(59);
        return true;
    };
    ASSERT_TRUE(v.bSelectPeriod());
    EXPECT_EQ(sOfferedFirst, m_oDoc.sGetBarDateText(0));
    EXPECT_EQ(sOfferedLast, m_oDoc.sGetBarDateText(199));
    EXPECT_EQ(v.iFirstBar(), 40);
    EXPECT_EQ(v.iCursor(), 40);
    // Week bars: the window takes as many bars as fit at the range's width.
    const T_BoxRect& r = v.rBox(0).m_rcPlot;
    const int P = r.right - r.left - 2;
    EXPECT_EQ(v.iBarCount(), (P + 1) / ((P + 1) / 20));
    EXPECT_EQ(g_lOfferedFirst, 0) << "no date-range dialog for week bars";
}

}  // namespace
