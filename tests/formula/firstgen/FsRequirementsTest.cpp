// Indicator requirements from compiled conditions: which requests merge into
// one object, the parameter lists that grow to five, the order by period
// code and the bar counts of day, week, month and minute lists.
#include "support/FsRunFixture.h"

#include "formula/firstgen/FsCompiler.h"
#include "formula/firstgen/FsParser.h"
#include "formula/firstgen/FsRequirements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using N_FsRunTest::C_FsRunFixture;

// A requirement cut down to what the tests compare, so that a whole list can be checked with one
// EXPECT_EQ.
struct T_ReqWant {
    int iType, iPeriod, iBars;
    std::vector<int> aiParams; // the ones in use
    int iLines;
};

std::vector<T_ReqWant> aFsReqs(const C_FSRequirementList& r) {
    std::vector<T_ReqWant> a;
    // Copies the first iParamCount parameters, so whatever the unused places hold does not affect
    // the comparison.
    for (const T_FSRequirement& q : r.aItems())
        a.push_back({q.iType, q.iPeriodCode, q.iBars, std::vector<int>(q.aiParam, q.aiParam + q.iParamCount),
                     q.iLineCount});
    return a;
}

// EXPECT_EQ on the vectors finds this operator and PrintTo through the namespace of T_ReqWant, so
// both must stay in the same namespace as the type.
bool operator==(const T_ReqWant& a, const T_ReqWant& b) {
    return a.iType == b.iType && a.iPeriod == b.iPeriod && a.iBars == b.iBars && a.aiParams == b.aiParams &&
           a.iLines == b.iLines;
}

void PrintTo(const T_ReqWant& r, std::ostream* os) {
    *os << "{type " << r.iType << " period " << r.iPeriod << " bars " << r.iBars << " lines " << r.iLines << " [";
    for (int i : r.aiParams) *os << i << " ";
    *os << "]}";
}

class FsRequirements : public C_FsRunFixture {
protected:
    // Each text a day condition "D <period> <text>" (or a full line when it
    // starts with "M " or "D "), all compiled at shift 0.
    void vCompile(const std::vector<std::string>& vTexts) {
        std::vector<std::string> vLines;
        // rfind with position 0 tests for a prefix. "C > 5MA" becomes "D 1 C > 5MA", while "D 2 C
        // > 5MA" is passed on as it is.
        for (const std::string& s : vTexts) vLines.push_back(s.rfind("M ", 0) == 0 || s.rfind("D ", 0) == 0 ? s : "D 1 " + s);
        vItems(false, vLines);
        // The lists are built from compiled expressions, so every line must be compiled before
        // bBuild. A failed assertion leaves just this helper; the calling test goes on.
        for (size_t i = 0; i < vLines.size(); ++i) ASSERT_TRUE(bFSEnsureExpr(static_cast<int>(i), 0, 0)) << vLines[i];
    }
};

TEST_F(FsRequirements, MergingTable) {
    struct T_Case {
        const char* pszName;
        std::vector<std::string> vTexts;
        std::vector<T_ReqWant> aWant;
    };
    // The bar count is the largest days-ago number plus one: "3#5MA" needs 4 bars, and the merged
    // MA object takes that for both its periods. MA requests gather up to five periods, so 1 to 5
    // fill one object and 6 opens another. MACD and KD merge when all their parameters agree, and
    // DMI by its one parameter. The line count is that of the whole indicator, not of the lines
    // used: a lone C asks for all five price lines.
    const std::vector<T_Case> aCases = {
        {"two MA periods in one", {"C > 5MA", "C > 20MA"}, {{0, 1, 1, {}, 5}, {1, 1, 1, {5, 20}, 1}}},
        {"a repeated period adds nothing", {"5MA > 20MA & 3#5MA > 20MA"}, {{1, 1, 4, {5, 20}, 1}}},
        {"a sixth period starts another",
         {"1MA > 2MA & 3MA > 4MA", "5MA > 6MA"},
         {{1, 1, 1, {1, 2, 3, 4, 5}, 1}, {1, 1, 1, {6}, 1}}},
        {"a weekly MA apart, after the day one", {"D 2 C > 5MA", "C > 5MA"}, {{0, 1, 1, {}, 5}, {1, 1, 1, {5}, 1}, {0, 2, 1, {}, 5}, {1, 2, 1, {5}, 1}}},
        {"MACD and DIFF of one setting share", {"12,26,9MACD > 12,26,9DIFF"}, {{11, 1, 1, {12, 26, 9}, 2}}},
        {"another MACD setting apart", {"12,26,9MACD > 5,10,9MACD"}, {{11, 1, 1, {12, 26, 9}, 2}, {11, 1, 1, {5, 10, 9}, 2}}},
        {"K and D of one setting", {"9,3,3K > 9,3,3D & 2#9,3,3RSV > 50"}, {{8, 1, 3, {9, 3, 3}, 3}}},
        {"DMI by its first parameter", {"14DI+ > 14DI- & 14ADX > 7ADX"}, {{13, 1, 1, {14}, 4}, {13, 1, 1, {7}, 4}}},
        {"the price lines are one object", {"C > O & H > 4#L & V > 0"}, {{0, 1, 5, {}, 5}}},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // Compiled expressions outlive a case, so without this the requests of the last case would
        // be merged into the next list.
        vFSClearExprs();
        vCompile(c.vTexts);
        C_FSRequirementList tDay(0);
        ASSERT_TRUE(tDay.bBuild(54));
        EXPECT_EQ(aFsReqs(tDay), c.aWant);
        // The cases hold day and week conditions, so the minute list must build without error and
        // stay empty.
        C_FSRequirementList tMinute(1);
        ASSERT_TRUE(tMinute.bBuild(54));
        EXPECT_TRUE(tMinute.aItems().empty());
    }
    EXPECT_TRUE(m_tCaught.m_vTexts.empty());
}

TEST_F(FsRequirements, BarCounts) {
    struct T_Case {
        const char* pszLine;
        int iMinute;
        int iFiveMinuteBars;
        int iBarCount;
    };
    // The bars needed are multiplied by the period: 9#5MA needs 9 + 1 = 10 day bars, 3#5MA by week
    // 4 x 6 = 24 and by month 4 x 26 = 104. For minute lists the factor is the argument of bBuild,
    // so 2#5MA gives 3 x 54 = 162. The MA period itself adds nothing.
    const T_Case aCases[] = {
        {"D 1 C > 9#5MA", 0, 54, 10},
        {"D 2 C > 3#5MA", 0, 54, 4 * 6},
        {"D 3 C > 3#5MA", 0, 54, 4 * 26},
        {"M 1 C > 2#5MA", 1, 54, 3 * 54},
        {"M 6 C > 5MA", 1, 48, 48},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszLine);
        vFSClearExprs();
        vCompile({c.pszLine});
        C_FSRequirementList t(c.iMinute);
        ASSERT_TRUE(t.bBuild(c.iFiveMinuteBars));
        EXPECT_EQ(t.iBarCount(), c.iBarCount);
        // The list of the other kind must not count the condition; with nothing to serve its bar
        // count is 0.
        C_FSRequirementList tOther(1 - c.iMinute);
        ASSERT_TRUE(tOther.bBuild(c.iFiveMinuteBars));
        EXPECT_EQ(tOther.iBarCount(), 0);
    }
}

TEST_F(FsRequirements, LargestBarsOfTheListWins) {
    // The week condition in the middle is the largest once scaled, though the day condition has
    // the largest days-ago number. Taking the first, the last or the unscaled maximum would give
    // another result.
    vCompile({"D 1 C > 30#5MA", "D 2 C > 9#5MA", "D 3 C > 1#20MA"});
    C_FSRequirementList t(0);
    ASSERT_TRUE(t.bBuild(54));
    // Day 31 bars, week 10 x 6, month 2 x 26.
    EXPECT_EQ(t.iBarCount(), 60);
}

TEST_F(FsRequirements, UnknownTypeRefused) {
    C_FSRequirementList t(0);
    T_FSExpr tItem;
    tItem.iPeriodCode = 1;
    for (int iType : {28, 42, -1}) {
        m_tCaught.m_vTexts.clear();
        // The node is made by hand so that bAdd meets these types directly, without the parser in
        // front of it. A refusal reports once and leaves the list empty.
        T_FSNode tNode;
        tNode.iKind = FS_NODE_INDICATOR;
        tNode.iType = static_cast<int16_t>(iType);
        EXPECT_FALSE(t.bAdd(tNode, tItem));
        EXPECT_EQ(m_tCaught.m_vTexts, std::vector<std::string>{"不明指標"});
    }
    EXPECT_TRUE(t.aItems().empty());
}

TEST_F(FsRequirements, InsertedByPeriodCode) {
    C_FSRequirementList t(0);
    // bCreate is called directly, so nothing is merged and six objects arrive. The parameter i + 1
    // records the order of arrival: period 1 comes second and fourth, which gives {1, 2} and {1,
    // 4} at the front.
    const int aiPeriods[] = {3, 1, 2, 1, 3, 2};
    for (size_t i = 0; i < std::size(aiPeriods); ++i) {
        T_FSExpr tItem;
        tItem.iPeriodCode = aiPeriods[i];
        T_FSNode tNode;
        tNode.iKind = FS_NODE_INDICATOR;
        tNode.iType = 12; // MTM, one parameter per line
        tNode.alParam[0] = static_cast<int32_t>(i + 1);
        ASSERT_TRUE(t.bCreate(tNode, tItem));
    }
    std::vector<std::pair<int, int>> a;
    for (const T_FSRequirement& r : t.aItems()) a.push_back({r.iPeriodCode, r.aiParam[0]});
    // Equal period codes keep their order of arrival.
    EXPECT_EQ(a, (std::vector<std::pair<int, int>>{{1, 2}, {1, 4}, {2, 3}, {2, 6}, {3, 1}, {3, 5}}));
}

} // namespace
