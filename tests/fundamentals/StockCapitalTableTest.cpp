// The share-capital table: nothing is served before the ready mark, an
// update clears it, ids match whole (a four-character id and the same id
// with a letter are two entries, in either order), a second figure for an
// id replaces the first.
#include "fundamentals/StockCapitalTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace N_Fundamentals;

struct T_Step {
    std::string sId;
    int32_t lCapital;
};

struct T_Case {
    const char* pszName;
    std::vector<T_Step> vSteps;
    std::vector<T_Step> vExpected;   // after the ready mark
};

class StockCapitalTableTest : public ::testing::TestWithParam<T_Case> {
protected:
    void SetUp() override { vInitStockCapitalTable(); }
    void TearDown() override { vFreeStockCapitalTable(); }
};

TEST_P(StockCapitalTableTest, LookupsAfterTheReadyMark) {
    const T_Case& c = GetParam();
    for (const T_Step& s : c.vSteps) N_Fundamentals::vSetStockCapital(s.sId, s.lCapital);
    for (const T_Step& s : c.vExpected) EXPECT_EQ(0, iGetStockCapital(s.sId)) << s.sId << " before the mark";
    vSetStockCapitalReady();
    for (const T_Step& s : c.vExpected) EXPECT_EQ(s.lCapital, iGetStockCapital(s.sId)) << s.sId;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StockCapitalTableTest,
    ::testing::Values(
        T_Case{"ShortIdFirst", {{"2330", 10}, {"2330A", 20}}, {{"2330", 10}, {"2330A", 20}, {"233", 0}}},
        T_Case{"LongIdFirst", {{"2330A", 20}, {"2330", 10}}, {{"2330", 10}, {"2330A", 20}}},
        T_Case{"SixCharacters", {{"00632R", 5}, {"00632R", 6}}, {{"00632R", 6}, {"00632", 0}}},
        T_Case{"LaterFigureWins", {{"1101", 1}, {"1101", 2}, {"1102", 3}}, {{"1101", 2}, {"1102", 3}}},
        T_Case{"AbsentId", {{"1101", 1}}, {{"9999", 0}}}),
    [](const ::testing::TestParamInfo<T_Case>& i) { return std::string(i.param.pszName); });

TEST(StockCapitalTable, AnUpdateClearsTheMarkUntilItsCallerSetsIt) {
    vInitStockCapitalTable();
    EXPECT_TRUE(bStockCapitalTableEmpty());
    EXPECT_EQ(0, iGetStockCapital("1101")) << "before the first load";
    N_Fundamentals::vSetStockCapital("1101", 7361);
    vSetStockCapitalReady();
    EXPECT_FALSE(bStockCapitalTableEmpty());
    EXPECT_EQ(7361, iGetStockCapital("1101"));
    N_Fundamentals::vSetStockCapital("1101", 7361);   // the same figure: only the mark changes
    EXPECT_EQ(0, iGetStockCapital("1101"));
    vSetStockCapitalReady();
    EXPECT_EQ(7361, iGetStockCapital("1101"));
    vFreeStockCapitalTable();
    EXPECT_TRUE(bStockCapitalTableEmpty());
}

}  // namespace
