// The user-defined indicator chart over a scripted formula run: periods,
// the results laid on the bars, ranges, scale and margins, the drawing
// effects, signs and captions, errors and the recompute after a bad result.
#include "chart/user/SelftChart.h"

#include "support/ChartTestScreen.h"
#include "support/FakeTekDoc.h"
#include "support/TraceCapture.h"

#include "chart/framework/ChartRegistry.h"
#include "chart/framework/SeriesAverages.h"
#include "chart/user/CustomChartDef.h"
#include "foundation/KeyCode.h"
#include "foundation/XmlDocument.h"
#include "shell/IniRef.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Results by function name; every call and run is written down.
class C_ScriptedRun : public I_UserChartRun {
public:
    // Values and times are separate vectors so that a test can give them different lengths. Times
    // count periods of the document: day numbers for day bars, minutes (seconds / 60) for minute
    // bars.
    struct T_Result {
        std::vector<double> vValues;
        std::vector<int32_t> vTimes;
    };
    // Keyed by the function name alone; the group plays no part. A function without an entry reads
    // as an empty result.
    std::map<std::string, T_Result> m_mResults;
    // Calls in the order they came. The tests compare these strings word for word, so a change of
    // wording here changes their expectations.
    std::vector<std::string> m_vLog;
    // The function that bAddFunction refuses. Copied in when the run is made, so a test has to set
    // the fixture's m_sFailOn before it builds the chart.
    std::string m_sFailOn;

    void vAddSearchPath(const std::string& s) override { m_vLog.push_back("path " + s); }
    bool bAddFunction(const std::string& sGroup, const std::string& sFunction, uint8_t cCode, uint8_t cMult,
                      const double adArgs[8], T_UserChartResultRef& rRef) override {
        // Logged before the refusal below, so a refused function is in the log too. Only the first
        // argument is written, cut to an integer: parameter "12,26," shows as 12.
        m_vLog.push_back("add " + sGroup + "." + sFunction + " " + std::to_string(cCode) + "/" +
                         std::to_string(cMult) + " " + std::to_string(static_cast<int>(adArgs[0])));
        if (sFunction == m_sFailOn) return false;
        rRef.iKind = 0;
        // Taken before the name is pushed, so the index is the position the name is about to get;
        // rOf uses it to find the name again.
        rRef.iIndex = static_cast<int32_t>(m_vNames.size());
        m_vNames.push_back(sFunction);
        return true;
    }
    std::string sErrorText() override { return "找不到函數"; }
    bool bStart(const C_TEK_DOC&) override {
        m_vLog.push_back("start");
        return true;
    }
    bool bExecute(bool bRealtime) override {
        m_vLog.push_back(bRealtime ? "run realtime-step" : "run");
        return true;
    }
    bool bExecuteRealtime() override {
        m_vLog.push_back("run newest");
        return true;
    }
    // The reference points into m_mResults. A std::map never moves its elements, so it stays valid
    // when a later lookup inserts another function.
    const std::vector<double>& rValues(const T_UserChartResultRef& r) override { return rOf(r).vValues; }
    const std::vector<int32_t>& rTimes(const T_UserChartResultRef& r) override { return rOf(r).vTimes; }
    bool bRefreshData() override { return false; }

private:
    // From index to name to result. An index never handed out throws from at(); a name without a
    // scripted result gets an empty one inserted by operator[].
    T_Result& rOf(const T_UserChartResultRef& r) { return m_mResults[m_vNames.at(static_cast<size_t>(r.iIndex))]; }
    std::vector<std::string> m_vNames;
};

// sMore is pasted in as raw attributes without escaping, so it must already be valid XML.
std::string sLineXml(const std::string& sFunction, const std::string& sColour, const std::string& sMore = "") {
    return "<Formula group=\"GRP\" function=\"" + sFunction + "\" color=\"" + sColour + "\" " + sMore + "/>";
}
// Conditions are RED throughout, which the drawing tests count as colour 4, apart from the lines
// in YELLOW (14) and LIGHTGREEN (10).
std::string sConditionXml(const std::string& sFunction, const std::string& sMore) {
    return "<Condition group=\"GRP\" function=\"" + sFunction + "\" color=\"RED\" " + sMore + "/>";
}

// Gives the chart its inputs: a definition file, day bars and scripted results. The constructor
// compiles and runs the formulas, so vDefine and vResult have to come before pChart(); a result
// added later does not reach the run, which holds its own copy.
class SelftChart : public C_ChartRootTest {
protected:
    void SetUp() override {
        C_ChartRootTest::SetUp();
        vScreen("800x600");
        vSetViewPort(kAreaX, kAreaY, kAreaX + kAreaW - 1, kAreaY + kAreaH - 1, 1);
        // The maker is shared by all charts and captures this fixture. It copies the results and
        // the failing name at the moment the chart asks for a run.
        vSetUserChartRunMaker([this](const std::string& sFolder) -> std::unique_ptr<I_UserChartRun> {
            m_sFolder = sFolder;
            auto p = std::make_unique<C_ScriptedRun>();
            p->m_mResults = m_mResults;
            p->m_sFailOn = m_sFailOn;
            // Only a look at the run; ownership goes to the chart. The pointer may be used only as
            // long as that chart keeps its run.
            m_pLastRun = p.get();
            return p;
        });
    }
    void TearDown() override {
        // Drops the maker first, because its captured pointer to the fixture would dangle once the
        // test object is gone.
        vSetUserChartRunMaker({});
        m_pSection.reset();
        C_ChartRootTest::TearDown();
    }
    // A definition file of these lines and conditions, named in the section.
    void vDefine(const std::string& sLines, const std::string& sConditions = "", const std::string& sSetting = "") {
        // An empty argument leaves its whole group out of the file. The same file name is written
        // on each call, so a loop can redefine the chart between rounds.
        std::string s = "<?xml version=\"1.0\" ?>\n<CustomChart>";
        if (!sLines.empty()) s += "<FormulaGroup>" + sLines + "</FormulaGroup>";
        if (!sConditions.empty()) s += "<ConditionGroup>" + sConditions + "</ConditionGroup>";
        s += "<Setting><ChartName name=\"000\" cname=\"自  0\"/>" + sSetting + "</Setting></CustomChart>";
        vWrite("userfma/cht/csm000.cht", s);
        // The section holds the path with backslashes while the file was written with forward
        // slashes; the chart has to translate it.
        bIniSetValue(C_IniKey(*m_pSection, "參數 自設"), ".\\userfma\\cht\\csm000.cht");
    }
    // n day bars from day 100, closes 10, 11, ...
    void vDays(int n, int iFirstDay = 100) {
        // The arguments after the time are close, open, high, low and volume. The extra 3600
        // seconds put the bar inside its day, so the bar at 86400 * 100 + 3600 still has to match
        // the result time 100.
        for (int i = 0; i < n; ++i)
            m_oDoc.m_vRecords.push_back(tBar(86400 * (iFirstDay + i) + 3600, 10.0f + static_cast<float>(i),
                                             10.0f + static_cast<float>(i), 12.0f + static_cast<float>(i),
                                             9.0f + static_cast<float>(i), 500));
    }
    // Without times the values fall on days 100, 101, ..., which are the days vDays makes by
    // default. Leaving the times out suits day charts only.
    void vResult(const std::string& sFunction, std::vector<double> vValues, std::vector<int32_t> vTimes = {}) {
        // Runs before the moves below, since it still needs the size of vValues.
        if (vTimes.empty())
            for (size_t i = 0; i < vValues.size(); ++i) vTimes.push_back(100 + static_cast<int32_t>(i));
        m_mResults[sFunction] = {std::move(vValues), std::move(vTimes)};
    }
    std::unique_ptr<C_SelftChart> pChart() {
        // The last argument is the preference document, which only the setup test supplies. The
        // character cell set next is 16 high and 8 wide, and the text tests measure in those
        // units.
        auto p = std::make_unique<C_SelftChart>(&m_oDoc, *m_pSection, nullptr);
        p->vSetCharSize(16, 8);
        return p;
    }
    // Laid out over every bar in the test area and drawn.
    void vDraw(C_SelftChart& c) {
        const int n = m_oDoc.iGetRecordCount();
        // The order matters: the range finds the bars shown and their extremes, the scale turns
        // them into pixels and margins, and the drawing uses both.
        c.vRecalcRange(0, n);
        c.vCalcScale(kAreaW, kAreaH);
        c.vDrawLines();
    }
    // One pixel column over the full height; the same x is given twice because both ends of the
    // area are included.
    int iCountColumn(int x, int iColour) const { return iCountArea(x, 0, x, kAreaH - 1, iColour); }

    C_IniRef m_oTekIni{nullptr};
    // Built from m_oTekIni, so it must stay declared after it. Held by pointer so that TearDown
    // can release it before the base class cleans up.
    std::unique_ptr<T_IniSectionRef> m_pSection = std::make_unique<T_IniSectionRef>(m_oTekIni, "日  線~圖0");
    C_FakeTekDoc m_oDoc{oTestCommodity(1)};
    std::map<std::string, C_ScriptedRun::T_Result> m_mResults;
    std::string m_sFailOn;
    std::string m_sFolder;
    C_ScriptedRun* m_pLastRun = nullptr;
};

// Week and month documents keep the unit of a day, 86400 seconds, because their result times are
// day numbers as well; only the two minute kinds count in units of 60.
TEST(SelftChartPeriods, EachDocumentKindHasItsCodeWordAndUnit) {
    struct T_Case {
        int iKind;
        bool bKnown;
        int iCode;
        const char* pszWord;
        int iUnit;
    } kCases[] = {{0, true, 3, "Day", 86400}, {1, true, 4, "Week", 86400}, {2, true, 5, "Month", 86400},
                  {3, true, 2, "Min5", 60},   {4, true, 1, "Min1", 60},    {5, false, 0, "", 0},
                  {-1, false, 0, "", 0}};
    for (const T_Case& c : kCases) {
        uint8_t cCode = 0;
        std::string sWord;
        int iUnit = 0;
        ASSERT_EQ(bUserChartPeriod(c.iKind, cCode, sWord, iUnit), c.bKnown) << c.iKind;
        // For an unknown kind only the false answer is checked, not what the output arguments
        // hold.
        if (!c.bKnown) continue;
        EXPECT_EQ(cCode, c.iCode) << c.iKind;
        EXPECT_EQ(sWord, c.pszWord);
        EXPECT_EQ(iUnit, c.iUnit);
    }
}

TEST_F(SelftChart, TheDefinitionLoadsWithThePeriodTextAndCompilesEachReference) {
    vDefine(sLineXml("MA", "YELLOW", "parameter=\"5,\"") + sLineXml("EMA", "WHITE", "parameter=\"12,26,\""));
    vDays(3);
    m_oDoc.m_iGroupSize = 1;
    auto p = pChart();
    ASSERT_NE(p->pDefinition(), nullptr);
    EXPECT_EQ(p->sPeriodText(), "Day_1");
    EXPECT_EQ(p->iChartId(), 221);
    EXPECT_EQ(p->sGetDisplayName(), "自  0");
    EXPECT_EQ(m_sFolder, "userfma");
    // In "3/1 5" the 3 is the code of the day period, the 1 the document's group size and the 5
    // the first parameter. The search path comes before the functions, and the start and first run
    // after them.
    EXPECT_EQ(m_pLastRun->m_vLog, (std::vector<std::string>{"path formula", "add GRP.MA 3/1 5", "add GRP.EMA 3/1 12",
                                                             "start", "run"}));
    // 0 is a definition without the K overlap, 1 one with it and -1 no definition at all.
    EXPECT_EQ(p->iOverlayState(), 0);
}

// Each row spoils one thing and leaves the rest usable. Besides the missing definition, no run may
// be asked for, which is why m_pLastRun is cleared in each round.
TEST_F(SelftChart, OtherKindsPathsAndFilesLeaveTheChartWithoutADefinition) {
    struct T_Case {
        const char* pszName;
        int iKind;
        const char* pszPath;
    } kCases[] = {{"kind outside 0-4", 6, ".\\userfma\\cht\\csm000.cht"},
                  {"another extension", 0, ".\\userfma\\cht\\csm000.txt"},
                  {"no extension", 0, ".\\userfma\\cht\\csm000"},
                  {"a missing file", 0, ".\\userfma\\cht\\csm001.cht"},
                  {"no path", 0, ""}};
    vDefine(sLineXml("MA", "YELLOW"));
    // The .txt file exists, so that row does not fail merely because nothing is there to open.
    vWrite("userfma/cht/csm000.txt", "");
    for (const T_Case& c : kCases) {
        m_oDoc.m_iKind = c.iKind;
        bIniSetValue(C_IniKey(*m_pSection, "參數 自設"), *c.pszPath ? c.pszPath : nullptr);
        m_pLastRun = nullptr;
        auto p = pChart();
        EXPECT_EQ(p->pDefinition(), nullptr) << c.pszName;
        EXPECT_EQ(m_pLastRun, nullptr) << c.pszName;
        EXPECT_EQ(p->iOverlayState(), -1) << c.pszName;
    }
}

TEST_F(SelftChart, UpperCaseExtensionLoadsAndMinuteDocumentsUseMinuteKeys) {
    vDefine(sLineXml("MA", "YELLOW"));
    // The file on disk is csm000.cht, so both the extension check and the search for the file have
    // to ignore case.
    bIniSetValue(C_IniKey(*m_pSection, "參數 自設"), ".\\userfma\\cht\\csm000.CHT");
    m_oDoc.m_iKind = 4;
    m_oDoc.m_iGroupSize = 1;
    const int32_t t0 = 86400 * 100 + 9 * 3600;
    for (int i = 0; i < 3; ++i) m_oDoc.m_vRecords.push_back(tBar(t0 + 60 * i, 10));
    // t0 is 8672400, 9:00 on day 100, so the keys are 144540, 144541 and 144542. Day numbers would
    // give all three bars the same key.
    vResult("MA", {1, 2, 3}, {t0 / 60, t0 / 60 + 1, t0 / 60 + 2});
    auto p = pChart();
    ASSERT_NE(p->pDefinition(), nullptr);
    EXPECT_EQ(p->sPeriodText(), "Min1_1");
    EXPECT_EQ(p->iTimeUnit(), 60);
    p->vCompute(0);
    EXPECT_EQ(p->rSeries(0), (std::vector<float>{1, 2, 3}));
}

struct T_WalkCase {
    const char* pszName;
    std::vector<double> vValues;
    std::vector<int32_t> vTimes;
    int iDays;  // records of the days 100 ...
    std::vector<float> vExpected;
};

class SelftChartWalk : public SelftChart, public ::testing::WithParamInterface<T_WalkCase> {};

// A record takes the value of the last result not later than itself. With results at 100, 102 and
// 105, day 101 keeps the 1, days 103 and 104 keep the 2, and day 106 keeps the 5. Before the first
// result time the value is 0; an empty result gives kNoValue.
TEST_P(SelftChartWalk, ResultTimesGiveEachRecordItsValue) {
    const T_WalkCase& c = GetParam();
    vDefine(sLineXml("MA", "YELLOW"));
    vDays(c.iDays);
    m_mResults["MA"] = {c.vValues, c.vTimes};
    auto p = pChart();
    p->vCompute(0);
    EXPECT_EQ(p->rSeries(0), c.vExpected);
    // A recompute from a later bar keeps the bars before it.
    p->vCompute(c.iDays / 2);
    // With seven days the restart is at bar 3, day 103, whose value 2 comes from the result of day
    // 102. The walk must find its place again instead of starting from nothing.
    EXPECT_EQ(p->rSeries(0), c.vExpected);
}

// The case name becomes part of the test name, so it has to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelftChartWalk,
    ::testing::Values(
        T_WalkCase{"GapsTakeTheLastValueAndTheTailTheLastResult", {1, 2, 5}, {100, 102, 105}, 7,
                   {1, 1, 2, 2, 2, 5, 5}},
        T_WalkCase{"RecordsBeforeTheFirstResultTimeGetZero", {7, 8}, {102, 103}, 4, {0, 0, 7, 8}},
        T_WalkCase{"EarlierResultsAreSkipped", {1, 2, 3, 4}, {90, 95, 100, 101}, 3, {3, 4, 4}},
        T_WalkCase{"AResultWithoutValuesOrTimesHasNoValue", {}, {}, 3, {kNoValue, kNoValue, kNoValue}}),
    [](const ::testing::TestParamInfo<T_WalkCase>& i) { return std::string(i.param.pszName); });

TEST_F(SelftChart, AResultWhoseCountsDifferIsNotDrawnAndTheNextPassRunsInFull) {
    vDefine(sLineXml("MA", "YELLOW") + sLineXml("EMA", "WHITE"));
    vDays(3);
    vResult("MA", {1, 2, 3});
    // Three values against two times cannot be matched to bars. Only this series is dropped; MA
    // keeps its values.
    m_mResults["EMA"] = {{1, 2, 3}, {100, 101}};
    auto p = pChart();
    // Created before the computing so that the trace lines written by both passes are caught.
    C_TraceCapture oTrace;
    p->vCompute(0);
    EXPECT_TRUE(oTrace.bHasLineStarting("FS2運算size有誤，不畫！值[3]時[2]"));
    EXPECT_TRUE(p->rSeries(1).empty());
    EXPECT_EQ(p->rSeries(0), (std::vector<float>{1, 2, 3}));
    EXPECT_TRUE(p->bRecomputePending());
    EXPECT_EQ(m_pLastRun->m_vLog.back(), "run newest");
    // An ordinary pass asks only for the newest result (bExecuteRealtime). The pending flag makes
    // this one call bExecute with the realtime flag instead, so the log ends differently.
    p->vCompute(0);
    EXPECT_TRUE(oTrace.bHasLineStarting("FS2指標重算"));
    EXPECT_EQ(m_pLastRun->m_vLog.back(), "run realtime-step");
}

// One refused function drops the whole run. MA was accepted and has results, yet it is not drawn
// either, and pRun() is null.
TEST_F(SelftChart, AFunctionTheTemplateRefusesShowsItsErrorTextAtTheCorner) {
    vDefine(sLineXml("MA", "YELLOW") + sLineXml("NOPE", "WHITE"));
    vDays(5);
    vResult("MA", {1, 2, 3, 4, 5});
    m_sFailOn = "NOPE";
    auto p = pChart();
    EXPECT_TRUE(p->bCompileError());
    EXPECT_EQ(p->sErrorText(), "找不到函數");
    EXPECT_EQ(p->pRun(), nullptr);
    vDraw(*p);
    // Only the first 40 pixels of the text row are sampled, in colour 15. The check for yellow
    // lines starts at row 20, below the text.
    EXPECT_GT(iCountArea(0, 0, 5 * 8, 15, 15), 10) << "the text at (0, 0)";
    EXPECT_EQ(iCountArea(0, 20, kAreaW - 1, kAreaH - 1, 14), 0) << "no line drawn";
}

TEST_F(SelftChart, WithoutAFormulaPlatformTheChartSaysSo) {
    // Takes away the maker installed by SetUp; it must happen before pChart(), because the
    // constructor is what asks for a run.
    vSetUserChartRunMaker({});
    vDefine(sLineXml("MA", "YELLOW"));
    vDays(3);
    auto p = pChart();
    EXPECT_TRUE(p->bCompileError());
    EXPECT_EQ(p->sErrorText(), "公式平台尚未提供");
}

// The sign unit is the largest of 16, 20, 24 and 32 that fits the bar pitch: 199 pixels over ten
// bars still give 20, 189 give 16. The margin equals the unit only if the height is more than two
// units. With unit 32, height 65 gives 32, but 64 gives 2.
TEST_F(SelftChart, SignUnitAndMarginsFollowThePitchAndTheHeight) {
    struct T_Case {
        int iBars, iWidth, iHeight, iUnit, iTop;
    } kCases[] = {{10, 219, 100, 20, 20}, {10, 219, 40, 20, 2}, {10, 199, 100, 20, 20}, {10, 189, 100, 16, 16},
                  {10, 239, 100, 24, 24}, {10, 319, 100, 32, 32}, {10, 319, 65, 32, 32}, {10, 319, 64, 32, 2}};
    vDefine(sLineXml("MA", "YELLOW"));
    vDays(10);
    vResult("MA", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    auto p = pChart();
    // One chart serves all the rows, so unit and margins have to be worked out afresh on each
    // scale and must not build on the previous row.
    for (const T_Case& c : kCases) {
        p->vRecalcRange(0, c.iBars);
        p->vCalcScale(c.iWidth, c.iHeight);
        EXPECT_EQ(p->iSignUnit(), c.iUnit) << c.iWidth << "x" << c.iHeight;
        EXPECT_EQ(p->iTopMargin(), c.iTop) << c.iWidth << "x" << c.iHeight;
        EXPECT_EQ(p->iVertMargins(), 2 * c.iTop) << c.iWidth << "x" << c.iHeight;
    }
}

TEST_F(SelftChart, ConditionsSetTheProvisionalMargins) {
    vDefine(sLineXml("MA", "YELLOW"), sConditionXml("UP", "position=\"up\" Sign=\"B\"") +
                                          sConditionXml("DN", "position=\"down\" Sign=\"S\" trace=\"on\" "
                                                              "TraceGroup=\"GRP\" TraceFunction=\"TR\""));
    vDays(3);
    auto p = pChart();
    // No scale has been calculated yet, so these are the margins the conditions alone set when the
    // chart was built; vCalcScale replaces them later.
    EXPECT_EQ(p->iTopMargin(), 20);
    EXPECT_EQ(p->iVertMargins(), 30) << "the traced condition below sets nothing";
    // A traced condition takes two series, its own result and its trace, so the series count is
    // not the count of lines and conditions.
    EXPECT_EQ(p->iSeriesCount(), 4) << "line, two conditions, one trace";
}

// In {5, 5, 0, 6, 6} the 0 of a SAR line means no value, so the minimum is 5; for a plain line it
// is a real 0. The condition's 100 and -100 must not show in either extreme.
TEST_F(SelftChart, TheRangeSkipsTheZerosOfSarLinesAndNeverTakesConditions) {
    struct T_Case {
        const char* pszEffect;
        float fMin;
    } kCases[] = {{"SARline", 5}, {"NoEffect", 0}};
    for (const T_Case& c : kCases) {
        vDefine(sLineXml("SAR", "YELLOW", std::string("LineEffect=\"") + c.pszEffect + "\""),
                sConditionXml("BIG", "position=\"up\" Sign=\"B\""));
        // vDays appends, so without the clearing the second round would have ten bars with each
        // day twice.
        m_oDoc.m_vRecords.clear();
        vDays(5);
        vResult("SAR", {5, 5, 0, 6, 6});
        vResult("BIG", {100, -100, 1, 0, 0});
        auto p = pChart();
        p->vRecalcRange(0, 5);
        EXPECT_FLOAT_EQ(p->tMin().fValue, c.fMin) << c.pszEffect;
        EXPECT_FLOAT_EQ(p->tMax().fValue, 6) << c.pszEffect;
    }
}

TEST_F(SelftChart, WithTheKOverlapTheRangeIsTheBarsRange) {
    vDefine(sLineXml("MA", "YELLOW"), "", "<KChartOverlap option=\"y\"/>");
    vDays(4);  // lows 9 ... 12, highs 12 ... 15
    // Values far outside the bars on both sides, so any use of the formula line would show in the
    // minimum or the maximum.
    vResult("MA", {-500, 0, 900, 1});
    auto p = pChart();
    EXPECT_EQ(p->iOverlayState(), 1);
    p->vRecalcRange(0, 4);
    EXPECT_FLOAT_EQ(p->tMin().fValue, 9);
    EXPECT_FLOAT_EQ(p->tMax().fValue, 15);
}

// The band needs two Reversal lines. In the second row HI still has the effect but no partner, and
// is drawn as a plain line.
TEST_F(SelftChart, TwoReversalLinesDrawOneBandAndALoneOneALine) {
    struct T_Case {
        const char* pszSecondEffect;
        bool bBand;
    } kCases[] = {{"Reversal", true}, {"NoEffect", false}};
    for (const T_Case& c : kCases) {
        // Both rounds draw on the same screen; a band left from the first would be counted in the
        // second.
        vClearArea();
        vDefine(sLineXml("HI", "YELLOW", "LineEffect=\"Reversal\"") +
                sLineXml("LO", "LIGHTGREEN", std::string("LineEffect=\"") + c.pszSecondEffect + "\""));
        m_oDoc.m_vRecords.clear();
        vDays(6);
        vResult("HI", {10, 10, 10, 10, 10, 10});
        vResult("LO", {2, 2, 2, 2, 2, 2});
        auto p = pChart();
        vDraw(*p);
        // Between the two lines, in the middle of the box.
        const int iInside = iCountArea(100, 80, 200, 120, 14) + iCountArea(100, 80, 200, 120, 10);
        if (c.bBand) EXPECT_GT(iInside, 1000) << "a filled band";
        else EXPECT_EQ(iInside, 0) << "two plain lines";
        // Holds in both rounds, so an empty middle cannot come from a chart that drew nothing.
        EXPECT_GT(iCountArea(0, 0, kAreaW - 1, kAreaH - 1, 14), 100) << c.pszSecondEffect;
    }
}

TEST_F(SelftChart, ASarLineBreaksAtItsZero) {
    vDefine(sLineXml("SAR", "YELLOW", "LineEffect=\"SARline\""));
    vDays(5);
    vResult("SAR", {5, 5, 0, 6, 6});
    auto p = pChart();
    vDraw(*p);
    // Five bars of 60 pixels: bar centres at 30, 90, 150, 210, 270.
    EXPECT_GT(iCountArea(31, 0, 89, kAreaH - 1, 14), 0) << "first segment";
    EXPECT_GT(iCountArea(211, 0, 269, kAreaH - 1, 14), 0) << "second segment";
    // From just after the second bar centre to just before the fourth. A line going down to the 0
    // and back, or straight across it, would leave yellow here.
    EXPECT_EQ(iCountArea(91, 0, 209, kAreaH - 1, 14), 0) << "nothing joined across the 0";
}

TEST_F(SelftChart, BarLinesStandOnTheWholePartOfTheirBase) {
    // The base 2.7 is cut to 2. Of the values 4, 2 and 1 only 4 lies above it; 2 equals the base,
    // so it has no height, but must still leave a mark in negcolor.
    vDefine(sLineXml("BAR", "YELLOW", "LineEffect=\"BARline\" invert_value=\"2.7\" upcolor=\"RED\" negcolor=\"GREEN\""));
    vDays(3);
    vResult("BAR", {4, 2, 1});
    auto p = pChart();
    vDraw(*p);
    EXPECT_GT(iCountColumn(30, 4), 0) << "4 is above the base 2";
    EXPECT_EQ(iCountColumn(30, 2), 0);
    EXPECT_GT(iCountColumn(130, 2), 0) << "2 itself takes negcolor";
    EXPECT_EQ(iCountColumn(130, 4), 0);
    EXPECT_GT(iCountColumn(230, 2), 0);
}

// The price signs become the bar's own numbers, with each decimal digit written as the character
// 0x10 + digit: 12.35 gives "12", 0x13, 0x15. Missing places are filled, so 12.3 with two decimals
// ends in 0x10. A bar value of 0 gives an empty text, and any other sign is passed through
// unchanged.
TEST_F(SelftChart, SignTextsShowTheBarsValuesWithACompactFraction) {
    vDefine(sLineXml("MA", "YELLOW"));
    m_oDoc.m_vRecords.push_back(tBar(86400 * 100, 12.35f, 12.3f, 12.5f, 12.1f, 1234));
    m_oDoc.m_vRecords.push_back(tBar(86400 * 101, 0, 0, 0, 0, 0));
    auto p = pChart();
    struct T_Case {
        int iDecimals;
        const char* pszSign;
        int iBar;
        std::string sText;
    } kCases[] = {{2, "收", 0, "12\x13\x15"}, {2, "開", 0, "12\x13\x10"}, {1, "高", 0, "12\x15"},
                  {0, "低", 0, "12"},          {2, "量", 0, "1234"},       {2, "收", 1, ""},
                  {2, "B", 0, "B"},            {2, "▲買", 1, "▲買"}};
    for (const T_Case& c : kCases) {
        // Changed after the chart was built, so the decimals have to be read from the document on
        // each call.
        m_oDoc.m_iDecimals = c.iDecimals;
        EXPECT_EQ(p->sSignText(c.pszSign, c.iBar), c.sText) << c.pszSign << " " << c.iDecimals;
    }
}

TEST_F(SelftChart, AConditionShowsItsSignFromTheValueOne) {
    vDefine(sLineXml("MA", "YELLOW"), sConditionXml("UP", "position=\"up\" Sign=\"買\"") +
                                          sConditionXml("DN", "position=\"down\" Sign=\"賣\""));
    vDays(17);  // 17 pixels a bar: signs in the font of 16
    vResult("MA", std::vector<double>(17, 1.0));
    std::vector<double> v(17, 0.0);
    // Just below and exactly at the threshold, on neighbouring bars, so that rounding or a test
    // for non-zero would show a sign at bar 7.
    v[7] = 0.99;
    v[8] = 1;
    vResult("UP", v);
    vResult("DN", v);
    auto p = pChart();
    vDraw(*p);
    // The rows checked below assume signs 16 pixels high, so the test stops here if the font is
    // another.
    ASSERT_EQ(p->iSignUnit(), 16);
    // Counts colour 4 in the 17 columns of bar b, between two rows. The MA line is yellow and does
    // not disturb the count.
    auto bar = [&](int b, int y1, int y2) { return iCountArea(b * 17, y1, b * 17 + 16, y2, 4); };
    EXPECT_EQ(bar(7, 0, kAreaH - 1), 0) << "0.99 is not true";
    EXPECT_GT(bar(8, 3, 3 + 15), 5) << "1 is: the up sign 3 pixels below the top";
    EXPECT_GT(bar(8, kAreaH - 3 - 16, kAreaH - 4), 5) << "the down sign above the bottom";
    // The space between the two signs stays empty, so neither sign is placed at the height of the
    // line.
    EXPECT_EQ(bar(8, 20, kAreaH - 3 - 17), 0);
    EXPECT_EQ(iCountArea(0, 0, 7 * 17 - 1, kAreaH - 1, 4), 0);
}

TEST_F(SelftChart, ATracedConditionSitsItsSignOnItsTraceLine) {
    vDefine(sLineXml("MA", "YELLOW"),
            sConditionXml("UP", "position=\"up\" Sign=\"買\" trace=\"on\" TraceGroup=\"GRP\" "
                                "TraceFunction=\"TR\" TraceColor=\"LIGHTGREEN\""));
    vDays(17);
    vResult("MA", std::vector<double>(17, 5.0));
    std::vector<double> vTrue(17, 0.0), vTrace;
    vTrue[8] = 1;
    // A rising trace, so the sign's row depends on the bar: at bar 8 it has to follow the value 8
    // and not an end of the range.
    for (int i = 0; i < 17; ++i) vTrace.push_back(i);
    vResult("UP", vTrue);
    vResult("TR", vTrace);
    auto p = pChart();
    ASSERT_EQ(p->iSeriesCount(), 3);
    vDraw(*p);
    EXPECT_FLOAT_EQ(p->tMax().fValue, 16) << "the trace widens the range";
    // Read after vDraw, because the row depends on the scale calculated there. The next two counts
    // make sure that no red lies above or below the 16 rows of the sign.
    const int r = p->iSignRow(8);
    const int iTop = r - p->iTopMargin();
    EXPECT_GT(iCountArea(8 * 17, iTop, 8 * 17 + 16, iTop + 15, 4), 5) << "the sign a top margin above the trace";
    EXPECT_EQ(iCountArea(0, 0, kAreaW - 1, iTop - 1, 4), 0);
    EXPECT_EQ(iCountArea(0, iTop + 16, kAreaW - 1, kAreaH - 1, 4), 0);
    EXPECT_GT(iCountArea(0, 0, kAreaW - 1, kAreaH - 1, 10), 50) << "the trace line in its colour";
}

TEST_F(SelftChart, TheSetupRunsTheParameterEditorOnTheDefinition) {
    vDefine(sLineXml("MA", "YELLOW", "parameter=\"5,\""));
    vDays(3);
    C_XmlDocument oPreference;
    auto p = std::make_unique<C_SelftChart>(&m_oDoc, *m_pSection, &oPreference);
    // The key is posted first because bOpenSetup waits for input inside the call. ESC gives false
    // and ENTER true, with the definition's file then named in the preference document.
    m_pHost->vPost(KEY_ESC);
    EXPECT_FALSE(p->bOpenSetup(T_Rect{}));
    m_pHost->vPost(KEY_ENTER);
    EXPECT_TRUE(p->bOpenSetup(T_Rect{}));
    EXPECT_NE(oPreference.sGetText().find("csm000.cht"), std::string::npos) << oPreference.sGetText();
    bIniSetValue(C_IniKey(*m_pSection, "參數 自設"), nullptr);
    auto pNone = pChart();
    // No key is posted here: without a definition the call has to return false without opening the
    // editor, or the test would wait for input.
    EXPECT_FALSE(pNone->bOpenSetup(T_Rect{}));
}

// Only the last comma of the parameter goes: "12,26," becomes "12,26 ", with the joining space
// kept even when no suffix follows. With neither part the label is "=== ", and a long one is cut
// to 29 characters.
TEST_F(SelftChart, CaptionLabelsJoinParameterAndSuffix) {
    struct T_Case {
        const char* pszParameter;
        const char* pszSuffix;
        const char* pszLabel;
    } kCases[] = {{"5,", "MA", "5 MA"}, {"12,26,", "", "12,26 "}, {"", "DIF", "DIF"}, {"", "", "=== "}};
    for (const T_Case& c : kCases)
        EXPECT_EQ(C_SelftChart::sCaptionLabel(c.pszParameter, c.pszSuffix), c.pszLabel) << c.pszParameter;
    EXPECT_EQ(C_SelftChart::sCaptionLabel("", std::string(40, 'x')).size(), 29u);
}

// Mode 0 draws the label and obeys ShowIndexText, mode 1 draws the value at the bar and obeys
// ShowIndexValue, and mode 2 draws nothing. Switching one off leaves the other working.
TEST_F(SelftChart, CaptionsDrawEachLinesLabelOrValueInItsColourWhenSwitchedOn) {
    struct T_Case {
        const char* pszSetting;
        int iMode;
        bool bDrawn;
    } kCases[] = {{"", 0, true},
                  {"", 1, true},
                  {"<ShowIndexText option=\"n\"/>", 0, false},
                  {"<ShowIndexText option=\"n\"/>", 1, true},
                  {"<ShowIndexValue option=\"n\"/>", 1, false},
                  {"", 2, false}};
    for (const T_Case& c : kCases) {
        vClearArea();
        vDefine(sLineXml("MA", "YELLOW", "parameter=\"5,\" suffix=\"MA\"") +
                    sLineXml("EMA", "LIGHTGREEN", "parameter=\"10,\" suffix=\"EM\""),
                "", c.pszSetting);
        m_oDoc.m_vRecords.clear();
        vDays(3);
        vResult("MA", {1, 2, 3.5});
        vResult("EMA", {4, 5, 6});
        auto p = pChart();
        // The captions need the computed series but no scale, so neither the range nor the drawing
        // is run first.
        p->vCompute(0);
        p->vDrawCaptions(2, c.iMode, 72);
        // One row of 18 pixels a line: the first in yellow, the second in light green.
        const int iFirst = iCountArea(0, 0, 72, 17, 14), iSecond = iCountArea(0, 18, 72, 35, 10);
        EXPECT_EQ(iFirst > 0, c.bDrawn) << c.pszSetting << " mode " << c.iMode;
        EXPECT_EQ(iSecond > 0, c.bDrawn) << c.pszSetting << " mode " << c.iMode;
        if (c.iMode == 0 && c.bDrawn) {
            // "5 MA" and "10 EM" end at the right edge, 8 pixels a character.
            EXPECT_EQ(iCountArea(0, 0, 72 - 4 * 8, 17, 14), 0);
            // "10 EM" takes 40 of the 72 pixels and so starts one character further left than "5
            // MA"; each line is aligned by its own length.
            EXPECT_EQ(iCountArea(0, 18, 72 - 5 * 8, 35, 10), 0);
            EXPECT_GT(iCountArea(72 - 4 * 8 + 1, 0, 72, 17, 14), 0);
        }
    }
}

TEST_F(SelftChart, TheLiveCountFollowsTheChartsAlive) {
    // Compared with the count at the start and not with 0, so charts alive elsewhere do not
    // matter.
    const int iBefore = C_SelftChart::iLiveCount();
    vDays(1);
    {
        auto a = pChart();
        auto b = pChart();
        EXPECT_EQ(C_SelftChart::iLiveCount(), iBefore + 2);
    }
    EXPECT_EQ(C_SelftChart::iLiveCount(), iBefore);
}

TEST_F(SelftChart, ChartId221IsRegisteredAndAttachesItsRunToTheDocument) {
    vRegisterUserCharts();
    ASSERT_TRUE(bChartClassRegistered(221));
    vDefine(sLineXml("MA", "YELLOW"));
    vDays(2);
    T_ChartBuild b;
    b.iChartId = 221;
    b.pDoc = &m_oDoc;
    b.pSection = m_pSection.get();
    // The maker returns a bare pointer that the caller owns; here the unique_ptr takes it at once.
    std::unique_ptr<C_TEKCHART> p(fnChartMaker(221)(b));
    EXPECT_STREQ(p->pszClassName(), "C_SelftChart");
    EXPECT_EQ(m_oDoc.m_mmLiveSources.size(), 1u);
    // Destroying the chart has to detach its run from the document, otherwise the document would
    // keep a source that no longer exists.
    p.reset();
    EXPECT_TRUE(m_oDoc.m_mmLiveSources.empty());
}

}  // namespace
