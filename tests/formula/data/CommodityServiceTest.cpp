// The commodity service's trading sessions: each kind of commodity over a
// session table, trading hours and a day length the test gives, and the
// international-finance road through the real sessions lookup.
#include "formula/data/CommodityService.h"

#include "kernel/Commodity.h"
#include "decode/IntlTradingSessions.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using N_FormulaData::I_ServiceInputs;
using N_FormulaData::T_ServedCommodity;

constexpr int32_t kTradeDay = 20000;  // a day number
// A seconds count of the trade day at hh:mm (wall clock plus 18000).
int32_t tAt(int hh, int mm) { return kTradeDay * 86400 + 18000 + 60 * (60 * hh + mm); }
// A point of the trading-day line at hh:mm.
int32_t lineAt(int hh, int mm) { return 18000 + 60 * (60 * hh + mm); }

class C_Inputs : public I_ServiceInputs {
public:
    void vLoadSessionTable(const C_Commodity&, C_TradingSessions& r) override {
        ++m_iTableReads;
        r.vSetByTradingDay(m_bTradeDay);
        for (const auto& [o, c] : m_vTable) r.vAddTradingSession(o, c);
    }
    int iTradingMinutes() override { return m_iMinutes; }
    bool bKeyTradingHours(const T_StockInfoKeys&, std::vector<std::pair<int32_t, int32_t>>& v) override {
        v = m_vHours;
        return !v.empty();
    }
    std::vector<std::pair<int32_t, int32_t>> m_vTable;
    bool m_bTradeDay = false;
    int m_iMinutes = 0;
    std::vector<std::pair<int32_t, int32_t>> m_vHours;
    int m_iTableReads = 0;
};

T_StockInfoKeys tOldKey(uint16_t wKind, uint16_t wCode) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, wKind, wCode);
    return k;
}

T_StockInfoKeys tDynamicKey(uint8_t byKind, uint16_t wCode, uint8_t byExtra) {
    T_StockInfoKeys k;
    k.abyKey[0] = byExtra;
    k.abyKey[1] = static_cast<uint8_t>(wCode);
    k.abyKey[2] = static_cast<uint8_t>(wCode >> 8);
    k.abyKey[3] = byKind;
    return k;
}

enum E_What { FUTURES, EXTENDED, STOCK, INTERFACE, DYNAMIC_KEY, DYNAMIC_COMMODITY, NOTHING };

T_ServedCommodity tServed(E_What e) {
    T_ServedCommodity t;
    switch (e) {
    case FUTURES:
        t.bFuturesKernel = true;
        t.tOwnKey = t.tLocatorKey = tDynamicKey(1, 3, 0);
        break;
    case EXTENDED:
        t.bExtendedKind = true;
        t.tOwnKey = tOldKey(static_cast<uint16_t>(-50), 7);
        break;
    case STOCK: t.tOwnKey = t.tLocatorKey = tOldKey(0, 2330); break;
    case INTERFACE: t.bInterface = true; break;
    case DYNAMIC_KEY: t.tOwnKey = tDynamicKey(148, 3, 5); break;
    case DYNAMIC_COMMODITY: t.bDynamicCommodity = true; break;
    case NOTHING: break;
    }
    return t;
}

struct T_Case {
    const char* pszWhat;
    E_What eWhat;
    std::vector<std::pair<int32_t, int32_t>> vTable;
    bool bTradeDay;
    int iMinutes;
    std::vector<std::pair<int32_t, int32_t>> vHours;
    std::vector<std::pair<int32_t, int32_t>> vExpected;
};

TEST(CommodityService, EachKindOfCommodityAnswersByItsOwnRule) {
    const std::vector<T_Case> vCases = {
        {"台指 with one session of its trade day", FUTURES, {{tAt(8, 45), tAt(13, 45)}}, true, 270, {}, {{525, 825}}},
        {"futures, two sessions of the trade day", FUTURES,
         {{tAt(15, 0), tAt(23, 59)}, {tAt(8, 45), tAt(13, 45)}}, true, 0, {}, {{900, 1439}, {525, 825}}},
        {"摩根 without session data or trading hours", FUTURES, {}, false, 270, {}, {{1, 1440}}},
        {"futures whose table has no trade day take the key's hours", FUTURES, {{31500, 49500}}, false, 0,
         {{lineAt(23, 0), lineAt(5, 0) + 86400}}, {{1380, 1740}}},
        {"futures with the key's two sessions", FUTURES, {}, false, 0,
         {{lineAt(8, 45), lineAt(13, 45)}, {lineAt(15, 0), lineAt(5, 0) + 86400}}, {{525, 825}, {900, 1740}}},
        {"extended kind without session data, minutes unset", EXTENDED, {}, false, 0, {}, {{525, 825}}},
        {"extended kind, minutes 180", EXTENDED, {}, false, 180, {}, {{540, 735}}},
        {"extended kind, minutes 270", EXTENDED, {}, false, 270, {}, {{525, 825}}},
        {"extended kind with its trade day's session", EXTENDED, {{tAt(9, 0), tAt(13, 30)}}, true, 0, {},
         {{540, 810}}},
        {"plain stock, minutes 270", STOCK, {}, false, 270, {}, {{540, 810}}},
        {"plain stock, minutes 180", STOCK, {}, false, 180, {}, {{540, 720}}},
        {"plain stock, minutes unset", STOCK, {}, false, 0, {}, {{540, 810}}},
        {"interface commodity", INTERFACE, {}, false, 200, {}, {{540, 740}}},
        {"dynamic key with trading hours", DYNAMIC_KEY, {}, false, 0, {{lineAt(8, 45), lineAt(13, 45)}},
         {{525, 825}}},
        {"dynamic key without trading hours", DYNAMIC_KEY, {}, false, 0, {}, {{1, 1440}}},
        {"international index with its trade day's session", DYNAMIC_COMMODITY, {{tAt(21, 30), tAt(23, 0)}}, true,
         0, {}, {{1290, 1380}}},
        {"international index without session data", DYNAMIC_COMMODITY, {}, false, 270, {}, {}},
        {"international index with sessions of no trade day", DYNAMIC_COMMODITY, {{31500, 49500}}, false, 0, {}, {}},
        {"nothing the service serves", NOTHING, {}, false, 270, {{lineAt(8, 45), lineAt(13, 45)}}, {}},
    };
    const C_Commodity oAny{T_StockInfoKeys{}};
    for (const T_Case& c : vCases) {
        C_Inputs in;
        in.m_vTable = c.vTable;
        in.m_bTradeDay = c.bTradeDay;
        in.m_iMinutes = c.iMinutes;
        in.m_vHours = c.vHours;
        T_MinutePair a[7];
        const int n = N_FormulaData::iSessionsOf(tServed(c.eWhat), oAny, in, a, 7);
        std::vector<std::pair<int32_t, int32_t>> v;
        for (int i = 0; i < n; ++i) v.emplace_back(a[i].iOpen, a[i].iClose);
        EXPECT_EQ(v, c.vExpected) << c.pszWhat;
    }
}

TEST(CommodityService, NeverWritesMoreThanTheCallerHolds) {
    C_Inputs in;
    in.m_vHours = {{lineAt(8, 45), lineAt(13, 45)}, {lineAt(15, 0), lineAt(5, 0) + 86400}};
    T_MinutePair a[3] = {{-7, -7}, {-7, -7}, {-7, -7}};
    const C_Commodity oAny{T_StockInfoKeys{}};
    EXPECT_EQ(N_FormulaData::iSessionsOf(tServed(FUTURES), oAny, in, a, 1), 1);
    EXPECT_EQ(a[0].iOpen, 525);
    EXPECT_EQ(a[1].iOpen, -7) << "the second pair is not written";
    EXPECT_EQ(N_FormulaData::iSessionsOf(tServed(FUTURES), oAny, in, a, 0), 0);
    EXPECT_EQ(in.m_iTableReads, 1) << "a capacity of 0 reads nothing";
    N_FormulaData::C_PLOV_STOCK_SERVICE s(&in);
    EXPECT_EQ(s.iGetTradingSessions(oAny, a, -1), 0);
}

TEST(CommodityService, AnInternationalFinanceKeyGetsItsSessionsFromTheLookup) {
    // The program's inputs: no futures open/close table, so the built-in rows.
    vSetIntlOpenCloseSource(nullptr);
    N_FormulaData::C_PLOV_STOCK_SERVICE s;
    struct {
        T_StockInfoKeys tKey;
        std::vector<std::pair<int32_t, int32_t>> vExpected;
    } const vCases[] = {
        {tDynamicKey(148, 0x0003, 0x05), {{525, 825}}},  // the fallback row 08:45-13:45
        {tDynamicKey(148, 0x0003, 0x00), {{540, 810}}},  // the exact row 09:00-13:30
        {tDynamicKey(138, 0x000F, 0x07), {{885, 1375}, {525, 830}}},
        {tDynamicKey(129, 0x0018, 0x00), {{360, 1740}}},  // 06:00 to 05:00 of the next day
        {tDynamicKey(148, 0x0004, 0x00), {{1, 1440}}},   // no row: the whole day
    };
    for (const auto& c : vCases) {
        const C_Commodity o(c.tKey);
        T_MinutePair a[7];
        const int n = s.iGetTradingSessions(o, a, 7);
        std::vector<std::pair<int32_t, int32_t>> v;
        for (int i = 0; i < n; ++i) v.emplace_back(a[i].iOpen, a[i].iClose);
        EXPECT_EQ(v, c.vExpected) << int(c.tKey.abyKey[3]) << "/" << int(c.tKey.abyKey[1]);
    }
}

TEST(CommodityService, TheCommodityTellsWhichRuleServesIt) {
    const C_Commodity oStock(tOldKey(0, 2330));
    const T_ServedCommodity a = N_FormulaData::tServedCommodity(oStock);
    EXPECT_FALSE(a.bFuturesKernel || a.bExtendedKind || a.bInterface || a.bDynamicCommodity);
    EXPECT_EQ(a.tOwnKey.wCode(), 2330);
    for (const int16_t iKind : {-80, -64, -46, -32, -2})
        EXPECT_TRUE(N_FormulaData::tServedCommodity(C_Commodity(tOldKey(static_cast<uint16_t>(iKind), 5))).bExtendedKind)
            << iKind;
    for (const int16_t iKind : {-81, -65, -45, -33, -1, 0, 3})
        EXPECT_FALSE(N_FormulaData::tServedCommodity(C_Commodity(tOldKey(static_cast<uint16_t>(iKind), 5))).bExtendedKind)
            << iKind;
}

}  // namespace
