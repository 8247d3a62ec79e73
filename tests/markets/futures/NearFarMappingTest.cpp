// The near/far-month mapping: sets of contract rows against the expected
// today map, key list, expired contracts and the previous day's contracts,
// including a roll day, the exchange's flags, the January cut-off and the
// five-year window; the display order of Mapping.TBL.
#include "support/TraceCapture.h"

#include "kernel/FutureRow.h"
#include "markets/futures/PrepareRouteIndexStkInfoKeys.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

using namespace N_ApKernel::N_Kernel;

namespace {

using Row = std::array<uint8_t, kFutureRowSize>;

struct T_RowSpec {
    uint8_t byMonth;
    uint8_t byTradeMonth, byTradeDay;
    uint8_t byNearFar = 0;
    const char* pszId = "TXF";
    uint16_t wCode = 0;
    uint8_t byPrevMonth = 0, byPrevDay = 0;
};

Row tRow(const T_RowSpec& s) {
    Row r{};
    T_FutureRow f{};
    f.byMonth = s.byMonth;
    f.wCode = s.wCode;
    f.byKind = 0x94;
    std::strncpy(f.szExchangeId, s.pszId, sizeof f.szExchangeId - 1);
    std::strncpy(f.szCode, "TX", sizeof f.szCode - 1);
    f.byNearFar = s.byNearFar;
    f.byTradeMonth = s.byTradeMonth;
    f.byTradeDay = s.byTradeDay;
    f.byPrevMonth = s.byPrevMonth;
    f.byPrevDay = s.byPrevDay;
    std::memcpy(r.data(), &f, sizeof f);
    return r;
}

T_StockInfoKeys k(uint8_t byMonth, uint16_t wCode = 0) {
    T_StockInfoKeys t;
    t.abyKey[0] = byMonth;
    t.abyKey[1] = static_cast<uint8_t>(wCode);
    t.abyKey[2] = static_cast<uint8_t>(wCode >> 8);
    t.abyKey[3] = 0x94;
    return t;
}

std::vector<uint8_t> vMonths(const std::vector<T_StockInfoKeys>& v) {
    std::vector<uint8_t> o;
    for (const T_StockInfoKeys& t : v) o.push_back(t.abyKey[0]);
    return o;
}

struct T_Case {
    const char* pszName;
    int32_t aiToday[3];
    std::vector<T_RowSpec> vRows;
    std::vector<uint8_t> vKeyMonths;  // the key list, by month byte
    int iNear, iFar;                  // the mapped month codes; -1 none
    std::vector<uint8_t> vExpired;
};

class NearFarCases : public ::testing::TestWithParam<T_Case> {};

TEST_P(NearFarCases, MapTheRowsAsTheExchangesCalendarSays) {
    const T_Case& c = GetParam();
    C_PrepareRouteIndexStkInfoKeys m;
    m.vSetToday(c.aiToday[0], c.aiToday[1], c.aiToday[2]);
    std::vector<Row> vRows;
    for (const T_RowSpec& s : c.vRows) vRows.push_back(tRow(s));
    for (const Row& r : vRows) m.vAddRow(r.data());
    std::vector<T_StockInfoKeys> vChanged;
    m.vBuild(vChanged);
    EXPECT_EQ(vMonths(m.vKeyList()), c.vKeyMonths);
    const T_StockInfoKeys* n = m.pGetTodayKey(k(255));
    const T_StockInfoKeys* f = m.pGetTodayKey(k(254));
    EXPECT_EQ(n ? n->abyKey[0] : -1, c.iNear);
    EXPECT_EQ(f ? f->abyKey[0] : -1, c.iFar);
    std::vector<uint8_t> vExpired;
    for (const T_NearFarContract& e : m.vExpired()) vExpired.push_back(e.byMonth);
    EXPECT_EQ(vExpired, c.vExpired);
    // A first build reports the near pseudo key as changed.
    EXPECT_EQ(vChanged.size(), n ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, NearFarCases,
    ::testing::Values(
        T_Case{"MarchAprilJune", {6, 3, 10}, {{0x66, 3, 10}, {0x63, 3, 10}, {0x64, 3, 10}},
               {0x63, 0x64, 0x66, 255, 254}, 0x63, 0x64, {}},
        T_Case{"FlagsWin", {6, 3, 10}, {{0x63, 3, 10}, {0x66, 3, 10, 0x81}, {0x69, 3, 10, 0x82}},
               {0x63, 0x66, 0x69, 255, 254}, 0x66, 0x69, {}},
        T_Case{"OneContract", {6, 3, 10}, {{0x63, 3, 10}}, {0x63, 255}, 0x63, -1, {}},
        T_Case{"CommodityRowFirst", {6, 3, 10}, {{0x00, 3, 10}, {0x63, 3, 10}}, {0x00, 0x63, 255}, 0x63, -1, {}},
        // January 5: a December 30 trade date is last year's, not the latest.
        T_Case{"JanuaryCutOff", {7, 1, 5}, {{0x72, 12, 30}, {0x73, 1, 5}}, {0x73, 255}, 0x73, -1, {0x72}},
        // March 2026: the month before is February; five years on (year
        // digit 1) only January is kept, a contract of last year goes.
        T_Case{"FiveYearWindow", {6, 3, 10}, {{0x63, 3, 10}, {0x11, 3, 10}, {0x12, 3, 10}, {0x5C, 3, 10}},
               {0x63, 0x11, 255, 254}, 0x63, 0x11, {0x12, 0x5C}},
        T_Case{"WithdrawnIsExpired", {6, 3, 19}, {{0x63, 3, 18, 0, "------"}, {0x64, 3, 19}, {0x65, 3, 19}},
               {0x64, 0x65, 255, 254}, 0x64, 0x65, {0x63}},
        T_Case{"StaleTradeDateIsExpired", {6, 3, 19}, {{0x63, 3, 18}, {0x64, 3, 19}}, {0x64, 255}, 0x64, -1, {0x63}}),
    [](const auto& i) { return std::string(i.param.pszName); });

TEST(NearFarMapping, ARollDayMapsTheNearKeyOnAndRemembersYesterdaysContract) {
    C_PrepareRouteIndexStkInfoKeys m;
    std::vector<T_StockInfoKeys> vChanged;
    // March 18: March is the near month.
    m.vSetToday(6, 3, 18);
    std::vector<Row> v = {tRow({0x63, 3, 18, 0, "TXFC6", 0, 3, 17}), tRow({0x64, 3, 18, 0, "TXFD6", 0, 3, 17}),
                          tRow({0x65, 3, 18, 0, "TXFE6", 0, 3, 17})};
    for (const Row& r : v) m.vAddRow(r.data());
    m.vBuild(vChanged);
    ASSERT_EQ(vChanged.size(), 1u);
    EXPECT_EQ(m.iChangeCounter(), 1);
    // The same rows again: nothing changed, the counter stays.
    vChanged.clear();
    m.vClearRows();
    for (const Row& r : v) m.vAddRow(r.data());
    m.vBuild(vChanged);
    EXPECT_TRUE(vChanged.empty());
    EXPECT_EQ(m.iChangeCounter(), 1);
    // March 19: March is withdrawn, the others trade today.
    m.vSetToday(6, 3, 19);
    v = {tRow({0x63, 3, 18, 0, "------", 0, 3, 17}), tRow({0x64, 3, 19, 0, "TXFD6", 0, 3, 18}),
         tRow({0x65, 3, 19, 0, "TXFE6", 0, 3, 18})};
    m.vClearRows();
    for (const Row& r : v) m.vAddRow(r.data());
    m.vBuild(vChanged);
    ASSERT_EQ(vChanged.size(), 1u);
    EXPECT_EQ(vChanged[0], k(255));
    EXPECT_EQ(m.iChangeCounter(), 2);
    EXPECT_EQ(*m.pGetTodayKey(k(255)), k(0x64));
    EXPECT_EQ(*m.pGetTodayKey(k(254)), k(0x65));
    EXPECT_EQ(*m.tpGetNearFarBeforMonthKey(k(255)), k(0x63));
    EXPECT_EQ(*m.tpGetNearFarBeforMonthKey(k(254)), k(0x64));
    EXPECT_EQ(m.tpGetNearFarBeforMonthKey(k(0x64)), nullptr);
    C_TraceCapture trace;
    m.vShowAll();
    EXPECT_TRUE(trace.bHasLineStarting("Key[94,0000,FF]今[94,0000,64]昨[94,0000,63]換月第一天"));
    EXPECT_TRUE(trace.bHasLineStarting("Key[94,0000,FE]今[94,0000,65]昨[94,0000,64]換月第一天"));
    // A manual clear: the next build reports the near key again.
    m.vReset();
    EXPECT_TRUE(m.vKeyList().empty());
    for (const Row& r : v) m.vAddRow(r.data());
    vChanged.clear();
    m.vBuild(vChanged);
    EXPECT_EQ(vChanged.size(), 1u);
}

TEST(NearFarMapping, APlainKeyIsNoPseudoKey) {
    C_PrepareRouteIndexStkInfoKeys m;
    C_TraceCapture trace;
    EXPECT_EQ(m.pGetTodayKey(k(0x63)), nullptr);
    EXPECT_TRUE(trace.bHasLineStarting("[C_PrepareRouteIndexStkInfoKeys]邏輯錯誤[996]"));
}

TEST(NearFarMapping, CounterWrapsAfterTenThousandChanges) {
    C_PrepareRouteIndexStkInfoKeys m;
    m.vSetToday(6, 3, 10);
    std::vector<T_StockInfoKeys> vChanged;
    for (int i = 0; i < 10001; ++i) {
        // Two months take turns as the near month.
        const Row r = tRow({static_cast<uint8_t>(i % 2 ? 0x64 : 0x63), 3, 10});
        m.vClearRows();
        m.vAddRow(r.data());
        m.vBuild(vChanged);
    }
    EXPECT_EQ(m.iChangeCounter(), 1);
}

TEST(NearFarMapping, DisplayOrderFollowsTheScreenOrderTableThenTheGroupText) {
    const std::vector<T_StockInfoKeys> vKeys = {k(0x63, 0), k(255, 0), k(0x63, 1), k(255, 1), k(0x63, 0x2000)};
    std::vector<T_StockInfoKeys> vOut;
    C_PrepareRouteIndexStkInfoKeys::vDisplayOrder(vKeys, {"94,2000", "94,0001", "8A,000F"}, vOut);
    const std::vector<T_StockInfoKeys> vWant = {k(0x63, 0x2000), k(0x63, 1), k(255, 1), k(0x63, 0), k(255, 0)};
    EXPECT_EQ(vOut, vWant);
}

}  // namespace
