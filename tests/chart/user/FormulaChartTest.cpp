// The user formula chart (chart id 65): its settings value read with
// defaults, the formula's name, references expanded within their range, the
// postfix order against a shunting-yard conversion in the test, the
// formulas shown as not valid, the average line against the simple moving
// average in double, an empty document, a live recompute, and the text
// written over an invalid formula.
#include "chart/user/FormulaChart.h"

#include "support/ChartTestScreen.h"
#include "support/FakeTekDoc.h"

#include "chart/framework/ChartRegistry.h"
#include "foundation/AppFolders.h"
#include "formula/firstgen/FsStore.h"
#include "platform/WinPath.h"
#include "shell/IniRef.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The formula lines of the fixture, number → text (a line ends with CR LF).
const std::map<int, std::string> kFormulaLines = {
    {1, "D 1 C > O"},
    {2, "D 1 C - O"},
    {3, "D 1 FORM2 * 2"},
    {4, "D 1 FORM4 + 1"},
    {5, "D 1 FORM3 + FORM1"},
    {6, "D 1 C COND3 > cOnD4 O"},
    {7, "D 1X- C"},
    {8, "D 1 FORM9 + 1"},
    {9, "D 1 FORM8"},
    {10, "D 1 c > O"},
    {11, "D 1 C > > O"},
    {12, [] {
         // A long line: 5 characters plus 150 times 5 make 755. Each term adds zero, so the result
         // must still be the close, and a term lost or misread on the way would show as an invalid
         // formula or a wrong value.
         std::string s = "D 1 C";
         for (int i = 0; i < 150; ++i) s += " + 00";
         return s;
     }()},
    {13, "D 1 O"},
    {14, "D 1 ( C + O"},
    {15, "D 1 C >"},
    {16, "D 1 ( C + O ) * 2 > H ? 1#C : C - 1"},
    {17, "D 1 C > O & H > L | C = O"},
    {18, "D 1 C * O + 2 - H / L"},
};

// The postfix order by the usual shunting-yard conversion with these
// precedences, operators of equal precedence from left to right.
std::vector<std::string> vShuntingYard(const std::string& sInfix) {
    // Comparisons share one level with & and |, unlike in C, so formula 17 runs strictly from left
    // to right: C > O & H > L becomes C O > H & L >. The ? and : bind loosest, which makes the C -
    // 1 after the colon in formula 16 one whole branch.
    static const std::map<std::string, int> kPrec = {{"?", 1}, {":", 1}, {">", 2}, {"<", 2}, {"=", 2}, {">=", 2},
                                                    {"<=", 2}, {"&", 2}, {"|", 2}, {"+", 3}, {"-", 3}, {"*", 4},
                                                    {"/", 4}};
    std::vector<std::string> out, ops;
    size_t i = 0;
    while (i < sInfix.size()) {
        // Tokens are separated by exactly one blank; two in a row would put an empty token into
        // the output. The last token ends at the end of the text.
        size_t e = sInfix.find(' ', i);
        if (e == std::string::npos) e = sInfix.size();
        const std::string t = sInfix.substr(i, e - i);
        i = e + 1;
        if (t == "(") {
            ops.push_back(t);
        } else if (t == ")") {
            while (!ops.empty() && ops.back() != "(") out.push_back(ops.back()), ops.pop_back();
            // Drops the opening parenthesis itself, which never goes to the output. The stack is
            // empty here if there was none.
            if (!ops.empty()) ops.pop_back();
        } else if (kPrec.count(t)) {
            // The >= takes off operators of equal precedence first, which gives the order from
            // left to right: C - O + H becomes C O - H +. The parenthesis must be tested before
            // kPrec.at, which throws for a key it does not hold.
            while (!ops.empty() && ops.back() != "(" && kPrec.at(ops.back()) >= kPrec.at(t))
                out.push_back(ops.back()), ops.pop_back();
            ops.push_back(t);
        } else {
            // Operands go straight out, 1#C as a single token.
            out.push_back(t);
        }
    }
    while (!ops.empty()) out.push_back(ops.back()), ops.pop_back();
    return out;
}

class FormulaChart : public C_ChartRootTest {
protected:
    void SetUp() override {
        C_ChartRootTest::SetUp();
        vScreen("800x600");
        std::string s;
        // The line's position in the file is the formula's number. A number missing from the map
        // still writes an empty line, so those after it keep theirs.
        for (int n = 1; n <= 18; ++n) s += (kFormulaLines.count(n) ? kFormulaLines.at(n) : std::string()) + "\r\n";
        vFile("FORMULA.TXT", s);
        // Forty bars, one a day at 12:00 UTC, with prices that rise and fall: for i = 1, c is 50 +
        // 14 - 1 = 63. All prices are multiples of 0.5, which a float holds exactly, so the tests
        // can compare many results with EXPECT_EQ.
        for (int i = 0; i < 40; ++i) {
            const float c = 50.0f + static_cast<float>((i * 37) % 23) - static_cast<float>(i % 5);
            m_oDoc.m_vRecords.push_back(tBar(86400 * (20000 + i) + 43200, c, c - 1.5f + static_cast<float>(i % 4),
                                             c + 2, c - 3, 1000));
        }
    }
    void TearDown() override {
        // The section reference is made from m_oTekIni. It is released here, before the base class
        // tears down, and not with the members, which are destroyed later.
        m_oSection.reset();
        C_ChartRootTest::TearDown();
    }
    static void vFile(const std::string& sName, const std::string& sText) {
        // Binary mode keeps CR LF as written; text mode on Windows would turn it into CR CR LF. An
        // existing file of that name is replaced.
        std::ofstream os(N_Platform::sNativePath(sTaskFile(sName)), std::ios::binary);
        os << sText;
    }
    // Stores the settings first, because the chart takes them from the section while it is built.
    // All charts of a test share this one key, so each call replaces the settings of the call
    // before, and an empty text passes null to clear them. The chart uses the document and the
    // section of the fixture and must not outlive them.
    std::unique_ptr<C_UCHART1> pChart(const std::string& sSettings, C_TEK_DOC* pDoc = nullptr) {
        bIniSetValue(C_IniKey(*m_oSection, "參數 自定"), sSettings.empty() ? nullptr : sSettings.c_str());
        return std::make_unique<C_UCHART1>(pDoc ? pDoc : &m_oDoc, *m_oSection, &m_oTekIni);
    }
    // Copies the words into strings so that a comparison looks at their text and not at the
    // pointers.
    std::vector<std::string> vPostfixOf(const C_UCHART1& c) {
        std::vector<std::string> v;
        for (const char* p : c.vPostfix()) v.push_back(p);
        return v;
    }

    // Must stay declared before m_oSection, whose initializer uses it.
    C_IniRef m_oTekIni{nullptr};
    std::unique_ptr<T_IniSectionRef> m_oSection = std::make_unique<T_IniSectionRef>(m_oTekIni, "日  線~圖0");
    C_FakeTekDoc m_oDoc{oTestCommodity(1)};
};

}  // namespace

TEST_F(FormulaChart, TheSettingsValueGivesFormulaPeriodAndColoursWithDefaults) {
    struct T_Case {
        const char* pszValue;
        const char *pszFormula, *pszPeriod;
        int iColour0, iColour1;
    };
    // Each field falls back on its own: abc 20 gives formula 1 but keeps the period 20. Formulas
    // run from 1 to 200, periods from 1 to 999 and colours from 0 to 15; a value outside gives the
    // defaults 1, 6, 14 and 10. 12x is not read as 12. The colours are the fourth and fifth
    // fields.
    const T_Case kCases[] = {
        {"", "AI 1", "6 MA", 14, 10},       {"0", "AI 1", "6 MA", 14, 10},
        {"201", "AI 1", "6 MA", 14, 10},    {"abc 20", "AI 1", "20 MA", 14, 10},
        {"12x", "AI 1", "6 MA", 14, 10},    {"5 0", "AI 5", "6 MA", 14, 10},
        {"5 1000", "AI 5", "6 MA", 14, 10}, {"200 999", "AI 200", "999 MA", 14, 10},
        {"12 20 1 3 9", "AI 12", "20 MA", 3, 9}, {"2 6 0 16 -1", "AI 2", "6 MA", 14, 10},
        {"2 6 0 0 15", "AI 2", "6 MA", 0, 15},
    };
    for (const T_Case& k : kCases) {
        SCOPED_TRACE(k.pszValue);
        std::unique_ptr<C_UCHART1> c = pChart(k.pszValue);
        EXPECT_EQ(c->iChartId(), 65);
        EXPECT_EQ(c->sGetName(), "自定");
        EXPECT_EQ(c->rCaptions(), (std::vector<std::string>{k.pszFormula, k.pszPeriod}));
        EXPECT_EQ(c->iGetLineColour(0), k.iColour0);
        EXPECT_EQ(c->iGetLineColour(1), k.iColour1);
        // atoi stops at the blank, so "20 MA" gives 20.
        EXPECT_EQ(c->iAveragePeriod(), std::atoi(k.pszPeriod));
    }
}

TEST_F(FormulaChart, ReferencesExpandInParenthesesOnlyToLowerNumbers) {
    struct T_Case {
        const char* pszSettings;
        const char* pszExpanded;  // null: not checked
        bool bInvalid;
    };
    // A reference is replaced by the other formula's text without its "D 1 ". Formula 4 names
    // itself and 8 names a higher number: the text ends after the opening parenthesis and the
    // formula is invalid, which rules out endless recursion. Formula 9 may use 8 but takes over
    // its break, hence ( ( ). COND words are dropped in any letter case, while a lower-case c is
    // an unknown word. Number 99 has no line, which gives an empty text but no error.
    const T_Case kCases[] = {
        {"1", "D 1 C > O", false},
        {"3", "D 1 ( C - O ) * 2", false},
        {"5", "D 1 ( ( C - O ) * 2 ) + ( C > O )", false},
        {"4", "D 1 (", true},
        {"8", "D 1 (", true},
        {"9", "D 1 ( ( )", true},
        {"6", "D 1 C > O", false},
        {"7", "D 1X - C", false},
        {"10", "D 1 c > O", true},
        {"11", nullptr, true},
        {"14", nullptr, true},
        {"15", nullptr, true},
        {"13", "D 1 O", false},
        {"99", "", false},
    };
    for (const T_Case& k : kCases) {
        SCOPED_TRACE(k.pszSettings);
        std::unique_ptr<C_UCHART1> c = pChart(k.pszSettings);
        if (k.pszExpanded) EXPECT_EQ(c->sExpanded(), k.pszExpanded);
        EXPECT_EQ(c->bInvalid(), k.bInvalid);
    }
}

TEST_F(FormulaChart, LinesAreEvaluatedInTheOrderOfThePrecedences) {
    // These formulas hold no references, so the line in the file, without its first four
    // characters "D 1 ", is already the expanded infix text.
    for (int n : {1, 2, 16, 17, 18}) {
        SCOPED_TRACE(n);
        std::unique_ptr<C_UCHART1> c = pChart(std::to_string(n));
        ASSERT_FALSE(c->bInvalid());
        EXPECT_EQ(vPostfixOf(*c), vShuntingYard(kFormulaLines.at(n).substr(4)));
    }
    std::unique_ptr<C_UCHART1> c = pChart("16");
    c->vCompute(0);
    const std::vector<T_GRID_REC>& r = m_oDoc.m_vRecords;
    ASSERT_EQ(c->rSeries(0).size(), r.size());
    for (size_t i = 0; i < r.size(); ++i) {
        const float fCond = (r[i].fClose + r[i].fOpen) * 2 > r[i].fHigh ? 1.0f : 0.0f;
        // 1#C is the close of the bar before. The first bar has none and gets 0.
        const float fPrev = i > 0 ? r[i - 1].fClose : 0.0f;
        EXPECT_EQ(c->rSeries(0)[i], fCond != 0 ? fPrev : r[i].fClose - 1) << i;
    }
}

TEST_F(FormulaChart, ValuesOfReferencesNegationsAndPublishedFormulas) {
    C_FS_PublishedMap oList(sTaskFile("formmap.txt"), 1);
    oList.bSetText(105, "D 1 C");
    oList.bSetText(120, "D 1 FORM5 * 3");
    oList.bSetName(130, "ABC");
    ASSERT_TRUE(oList.bSave());
    const std::vector<T_GRID_REC>& r = m_oDoc.m_vRecords;
    struct T_Case {
        const char* pszSettings;
        std::function<float(const T_GRID_REC&)> fn;
    };
    const T_Case kCases[] = {
        {"3", [](const T_GRID_REC& t) { return (t.fClose - t.fOpen) * 2; }},
        {"7", [](const T_GRID_REC& t) { return -t.fClose; }},
        {"13", [](const T_GRID_REC& t) { return t.fOpen; }},
        {"120", [](const T_GRID_REC& t) { return t.fClose * 3; }},
        {"99", [](const T_GRID_REC&) { return 0.0f; }},
        {"12", [](const T_GRID_REC& t) { return t.fClose; }},
    };
    for (const T_Case& k : kCases) {
        SCOPED_TRACE(k.pszSettings);
        std::unique_ptr<C_UCHART1> c = pChart(k.pszSettings);
        ASSERT_FALSE(c->bInvalid());
        c->vCompute(0);
        ASSERT_EQ(c->rSeries(0).size(), r.size());
        for (size_t i = 0; i < r.size(); ++i) EXPECT_EQ(c->rSeries(0)[i], k.fn(r[i])) << i;
    }
    EXPECT_EQ(pChart("120")->sExpanded(), "D 1 ( C ) * 3");
}

TEST_F(FormulaChart, TheNameComesFromTheMapsOrIsTheNumber) {
    vFile("formula.map", "8,Alpha\r\n9,LongerThanSeven\r\n");
    C_FS_PublishedMap oList(sTaskFile("formmap.txt"), 1);
    oList.bSetName(130, "ABC");
    ASSERT_TRUE(oList.bSave());
    struct T_Case {
        const char *pszSettings, *pszName;
    };
    // Names from formula.map are padded or cut to seven characters. Without a name the number is
    // shown, padded to three places. The name of published formula 130 comes as it is, without
    // padding. The empty settings give formula 1.
    for (const T_Case& k : {T_Case{"7", "自 7  "}, T_Case{"8", "Alpha  "}, T_Case{"9", "LongerT"},
                            T_Case{"150", "自 150"}, T_Case{"130", "ABC"}, T_Case{"", "自 1  "}}) {
        EXPECT_EQ(pChart(k.pszSettings)->sGetDisplayName(), k.pszName) << k.pszSettings;
    }
}

TEST_F(FormulaChart, TheAverageLineIsTheRunningMeanThenTheSimpleAverage) {
    // With 40 bars, 39 and 40 fill the window just at the end and 100 never fills it, so that line
    // stays a running mean throughout. Period 1 must repeat the formula's own line.
    for (int m : {1, 6, 20, 39, 40, 100}) {
        SCOPED_TRACE(m);
        std::unique_ptr<C_UCHART1> c = pChart("2 " + std::to_string(m));
        c->vCompute(0);
        const std::vector<float>& v0 = c->rSeries(0);
        const std::vector<float>& v1 = c->rSeries(1);
        ASSERT_EQ(v1.size(), v0.size());
        for (size_t i = 0; i < v0.size(); ++i) {
            // First bar of the window: for m = 6, bar 2 averages bars 0 to 2 and bar 10 averages 5
            // to 10. The comparison comes before the subtraction because size_t would wrap below
            // zero.
            const size_t uFrom = i + 1 >= static_cast<size_t>(m) ? i + 1 - static_cast<size_t>(m) : 0;
            double d = 0;
            for (size_t j = uFrom; j <= i; ++j) d += v0[j];
            d /= static_cast<double>(i - uFrom + 1);
            // The tolerance is relative, but not below 1e-4, since C - O can average close to
            // zero.
            EXPECT_NEAR(v1[i], d, 1e-4 * std::max(1.0, std::fabs(d))) << i;
        }
    }
}

TEST_F(FormulaChart, ALiveRecomputeMatchesAFreshChart) {
    std::unique_ptr<C_UCHART1> c = pChart("5 6");
    c->vCompute(0);
    m_oDoc.m_vRecords.back().fClose += 4;
    m_oDoc.m_vRecords.push_back(tBar(86400 * 20100 + 43200, 61, 60, 63, 58, 1000));
    // Of the 41 records now, 41 - 2 = 39 is the bar whose close was changed. Starting one later
    // would leave its old value in the line and in the averages after it.
    c->vCompute(static_cast<int>(m_oDoc.m_vRecords.size()) - 2);
    std::unique_ptr<C_UCHART1> d = pChart("5 6");
    d->vCompute(0);
    // The formula's line must match exactly. The average is allowed a small rounding difference,
    // as its sums may be reached by another route.
    EXPECT_EQ(c->rSeries(0), d->rSeries(0));
    for (size_t i = 0; i < d->rSeries(1).size(); ++i)
        EXPECT_NEAR(c->rSeries(1)[i], d->rSeries(1)[i], 1e-4 * std::fabs(d->rSeries(1)[i]) + 1e-6) << i;
}

TEST_F(FormulaChart, AnEmptyDocumentBuildsNoEvaluatorAndLaterRecordsComputeNothing) {
    C_FakeTekDoc oEmpty{oTestCommodity(1)};
    std::unique_ptr<C_UCHART1> c = pChart("1", &oEmpty);
    EXPECT_FALSE(c->bHasEvaluator());
    // The records arrive after the chart was built. Whether there is an evaluator was settled
    // then, and vCompute does not make up for it, so both series stay empty.
    oEmpty.m_vRecords = m_oDoc.m_vRecords;
    c->vCompute(0);
    EXPECT_TRUE(c->rSeries(0).empty());
    EXPECT_TRUE(c->rSeries(1).empty());
    // An unbound word deletes the evaluator too.
    EXPECT_FALSE(pChart("10")->bHasEvaluator());
}

TEST_F(FormulaChart, WithoutAFormulaFileEveryBarIsZero) {
    // SetUp has written the file, so it is removed before the chart is built. A formula without
    // text is valid and gives 0 for each bar, like number 99 above.
    std::filesystem::remove(N_Platform::sNativePath(sTaskFile("FORMULA.TXT")));
    std::unique_ptr<C_UCHART1> c = pChart("3");
    EXPECT_FALSE(c->bInvalid());
    c->vCompute(0);
    EXPECT_EQ(c->rSeries(0), std::vector<float>(m_oDoc.m_vRecords.size(), 0.0f));
}

TEST_F(FormulaChart, AnInvalidFormulaWritesItsMessageAndDrawsNoLine) {
    vSetViewPort(kAreaX, kAreaY, kAreaX + kAreaW - 1, kAreaY + kAreaH - 1, 1);
    for (const char* psz : {"10", "11"}) {
        // Without this, the pixels of the first formula would still be counted for the second.
        vClearArea();
        std::unique_ptr<C_UCHART1> c = pChart(psz);
        c->vSetCharSize(16, 8);
        c->vCompute(0);
        c->vDrawLines();
        // The message is looked for by its colour 15 in the top left corner, 80 by 16 pixels. The
        // next check uses 14, the default colour of the formula's line, over the whole area.
        EXPECT_GT(iCountArea(0, 0, 80, 16, 15), 20) << psz;
        EXPECT_EQ(iCountArea(0, 0, kAreaW - 1, kAreaH - 1, 14), 0) << psz;
    }
}

TEST_F(FormulaChart, ChartIdSixtyFiveIsRegistered) {
    vRegisterFormulaChart();
    ASSERT_TRUE(bChartClassRegistered(65));
    T_ChartBuild b;
    b.iChartId = 65;
    b.pDoc = &m_oDoc;
    b.pSection = m_oSection.get();
    // The maker returns a plain pointer that the caller owns. The document and the section stay
    // with the fixture.
    std::unique_ptr<C_TEKCHART> p(fnChartMaker(65)(b));
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->pszClassName(), "C_UCHART1");
    EXPECT_EQ(p->iChartId(), 65);
}
