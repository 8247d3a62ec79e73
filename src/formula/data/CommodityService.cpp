// The commodity service's trading sessions: futures of the 摩根 and 台指
// kernels from their session table or the key's trading hours, extended
// kinds from the table or the day's length, ordinary stocks from the day's
// length, dynamic keys from the international sessions lookup.
#include "formula/data/CommodityService.h"

#include "foundation/DataSetTable.h"
#include "kernel/Commodity.h"
#include "kernel/CurStatus.h"
#include "decode/IntlTradingSessions.h"
#include "shell/AppAccessors.h"

#include <algorithm>

namespace N_FormulaData {

namespace {

constexpr int32_t kLineStart = 18000;  // the count's 00:00 of a day
constexpr int kDefaultMinutes = 270;

bool bExtendedKindWord(int16_t i) { return i == -80 || (i >= -64 && i <= -46) || (i >= -32 && i <= -2); }

// Minutes of the day of a seconds count (local wall clock plus 18000).
uint16_t wMinuteOfDay(int64_t t) {
    int64_t d = (t - kLineStart) % 86400;
    if (d < 0) d += 86400;
    return static_cast<uint16_t>(d / 60);
}

int iPut(T_MinutePair* p, int iMax, int n, int32_t iOpen, int32_t iClose) {
    if (n >= iMax) return n;
    p[n] = {iOpen, iClose};
    return n + 1;
}

// The sessions of a table whose rows carry a trade day; -1 for any other table.
int iFromTradeDayTable(C_TradingSessions& t, T_MinutePair* p, int iMax) {
    if (t.iCount() < 1 || !t.bByTradingDay()) return -1;
    int n = 0;
    for (int i = 0; i < t.iCount() && n < iMax; ++i) {
        const T_TradingSession s = t.oGetTradingSession(i);
        n = iPut(p, iMax, n, wMinuteOfDay(s.iOpen), wMinuteOfDay(s.iClose));
    }
    return n;
}

// The trading hours of a key, else one session over the whole day.
int iFromKeyHours(const T_StockInfoKeys& tKey, I_ServiceInputs& in, T_MinutePair* p, int iMax) {
    std::vector<std::pair<int32_t, int32_t>> v;
    if (!in.bKeyTradingHours(tKey, v) || v.empty()) return iPut(p, iMax, 0, 1, 1440);
    int n = 0;
    for (const auto& [o, c] : v) n = iPut(p, iMax, n, (o - kLineStart) / 60, (c - kLineStart) / 60);
    return n;
}

class C_ProgramInputs : public I_ServiceInputs {
public:
    void vLoadSessionTable(const C_Commodity& c, C_TradingSessions& r) override {
        N_ApKernel::C_CurStatus s;
        c.oGetCurStatus(s);
        C_DataSetTable t;
        s.vGetOpenCloseTime(t);
        r.vLoadTradingSessions(&t);
    }
    int iTradingMinutes() override { return iGetTradingMinutesOrZero(); }
    bool bKeyTradingHours(const T_StockInfoKeys& k, std::vector<std::pair<int32_t, int32_t>>& v) override {
        std::vector<T_SessionPair> w;
        v.clear();
        if (!bGetIntlTradingSessions(k, w)) return false;
        for (const T_SessionPair& s : w) v.emplace_back(s.iOpen, s.iClose);
        return !v.empty();
    }
};

}  // namespace

T_ServedCommodity tServedCommodity(const C_Commodity& c) {
    T_ServedCommodity t;
    t.bFuturesKernel = c.bIsTwiFutures() || c.bIsTfeFutures();
    t.tOwnKey = c.rOwnKey();
    t.tLocatorKey = c.rLocator().tKey;
    // Negative kind words: their high byte (key byte 3) is 0xFF.
    t.bExtendedKind = bExtendedKindWord(static_cast<int16_t>(t.tOwnKey.wKind()));
    t.bInterface = !c.oGetCurStatusPtr().bEmpty();
    t.bDynamicCommodity = bIsDynamicCommodity(c);
    return t;
}

int iSessionsOf(const T_ServedCommodity& w, const C_Commodity& c, I_ServiceInputs& in, T_MinutePair* p, int iMax) {
    if (iMax <= 0) return 0;
    if (w.bFuturesKernel) {
        C_TradingSessions t;
        in.vLoadSessionTable(c, t);
        const int n = iFromTradeDayTable(t, p, iMax);
        if (n >= 0) return n;
        return iFromKeyHours(w.bInterface ? w.tOwnKey : w.tLocatorKey, in, p, iMax);
    }
    if (w.bExtendedKind) {
        C_TradingSessions t;
        in.vLoadSessionTable(c, t);
        const int n = iFromTradeDayTable(t, p, iMax);
        if (n >= 0) return n;
        const int m = in.iTradingMinutes();
        return iPut(p, iMax, 0, m > 0 && m <= 180 ? 540 : 525, m > 0 ? m + 555 : 825);
    }
    const T_StockInfoKeys& k = w.tOwnKey;
    if ((!k.bIsNewForm() && k.wCode() != 0) || w.bInterface) {
        const int m = in.iTradingMinutes();
        return iPut(p, iMax, 0, 540, 540 + (m > 0 ? m : kDefaultMinutes));
    }
    if (k.bIsDynamic()) return iFromKeyHours(k, in, p, iMax);
    if (w.bDynamicCommodity) {
        C_TradingSessions t;
        in.vLoadSessionTable(c, t);
        return std::max(iFromTradeDayTable(t, p, iMax), 0);
    }
    return 0;
}

C_PLOV_STOCK_SERVICE::C_PLOV_STOCK_SERVICE(I_ServiceInputs* pInputs, C_ThreadTickLists* pTickLists,
                                           I_ServiceRecords* pRecords, I_ServiceIndexTables* pIndexTables)
    : m_pInputs(pInputs), m_pTickLists(pTickLists), m_pRecords(pRecords), m_pIndexTables(pIndexTables) {}

int C_PLOV_STOCK_SERVICE::iGetTradingSessions(const C_Commodity& c, T_MinutePair* pOut, int iCapacity) {
    if (iCapacity <= 0 || !pOut) return 0;
    I_ServiceInputs& in = m_pInputs ? *m_pInputs : rProgramServiceInputs();
    return iSessionsOf(tServedCommodity(c), c, in, pOut, iCapacity);
}

int C_PLOV_STOCK_SERVICE::iGetTradeDay() { return ::C_PLOV_STOCK_SERVICE::iGetTradeDay(); }

I_ServiceInputs& rProgramServiceInputs() {
    static C_ProgramInputs s_inputs;
    return s_inputs;
}

}  // namespace N_FormulaData
