// The moving-average sums and the period bars of the derived-data manager.
#include "markets/index/HisDataManger.h"

#include "decode/TradeDate.h"
#include "foundation/BugOut.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <climits>

namespace N_ApKernel {

namespace {

// The index must be 0 to 4. The reference points into the global configuration, not into the local
// array, so it stays valid after the return.
const T_CountSwitch& rLine(int k) {
    const T_SystemConfig& c = g_tConfig;
    const T_CountSwitch* a[5] = {&c.tDayM1, &c.tDayM2, &c.tDayM3, &c.tDayM4, &c.tDayM5};
    return *a[k];
}

bool bAnyLine() {
    for (int k = 0; k < 5; ++k)
        if (rLine(k).bOn) return true;
    return false;
}

int32_t iDayOf(int32_t iTime) { return iTime / 86400; }

}  // namespace

// Compares whole day numbers, since a record's time is the noon of its day. It decides in both sum
// methods whether the newest record is today or the day before.
bool C_HisDataManger::bHistoryHoldsToday() const {
    return !m_vDayRaw.empty() &&
           iDayOf(m_vDayRaw.back().iTime) == g_lTradeDate.load(std::memory_order_relaxed) / 86400;
}

namespace {

// Sum of the closes of the records [iEnd - iLength + 1, iEnd], the start
// raised to 0; 0 when nothing is left.
int32_t iWindowSum(const std::vector<T_KRecord>& v, int64_t iEnd, int64_t iLength) {
    // The end is clamped before the start is derived from it, so an end past the last record
    // shifts the whole window back. With 100 records, end 99 and length 20 cover 80 to 99. A short
    // history gives the sum of fewer closes, and the caller is not told.
    if (iLength <= 0 || iEnd < 0) return 0;
    iEnd = std::min<int64_t>(iEnd, static_cast<int64_t>(v.size()) - 1);
    const int64_t iStart = std::max<int64_t>(iEnd - iLength + 1, 0);
    if (iStart > iEnd) return 0;
    double d = 0;
    for (int64_t i = iStart; i <= iEnd; ++i) d += v[static_cast<size_t>(i)].fClose;
    // The sums are 32-bit fields: a damaged file's closes saturate them.
    if (d > INT32_MAX || d < INT32_MIN) {
        iBugOut(0, "[C_HisDataManger] 收盤價加總 %.0f 超出範圍, 以 %s 計", d, d > 0 ? "上限" : "下限");
        return d > 0 ? INT32_MAX : INT32_MIN;
    }
    return static_cast<int32_t>(d);
}

}  // namespace

// Sums the closes of the window that ends iOffset days before today, on the raw and not the
// adjusted closes. T is the index today has, or would have if its record is not there yet. Take
// 100 records and a period of 20: with today held, offset 0 covers 80 to 99 and offset 1 covers 79
// to 98. Without today, offset 1 covers 80 to 99. A line that is off, a period of 0 or an empty
// history gives 0.
int32_t C_HisDataManger::iSumCloses(bool bOn, int iPeriod, int iOffset) const {
    if (!bOn || iPeriod <= 0 || m_vDayRaw.empty()) return 0;
    const bool bToday = bHistoryHoldsToday();
    const int64_t T = static_cast<int64_t>(m_vDayRaw.size()) - (bToday ? 1 : 0);
    const int64_t b = std::max(iOffset, 0);
    // Without today's record the live price completes the offset-0 window.
    if (!bToday && b == 0) return iWindowSum(m_vDayRaw, static_cast<int64_t>(m_vDayRaw.size()) - 1, iPeriod - 1);
    return iWindowSum(m_vDayRaw, T - b, iPeriod);
}

// For offsets of 1 or more, its window ends one day earlier than that of iSumCloses for the same
// offset. With 100 records, today not among them, and a period of 20, offset 1 covers 79 to 98.
// The offset is not raised to 0 here; the callers pass 1 and 2.
int32_t C_HisDataManger::iSumClosesBefore(bool bOn, int iPeriod, int iOffset) const {
    if (!bOn || iPeriod <= 0 || m_vDayRaw.empty()) return 0;
    const int64_t T = static_cast<int64_t>(m_vDayRaw.size()) - (bHistoryHoldsToday() ? 1 : 0);
    return iWindowSum(m_vDayRaw, T - 1 - iOffset, iPeriod);
}

// Uses fixed periods of 20 and 60 days and passes true for the switch, so these sums exist
// whatever lines the user has configured. It reads the raw day records of the code loaded last, so
// it must run before the next code is loaded.
void C_HisDataManger::vCalcCommonMa(const std::string& sCode) {
    T_CommonMaSums t;
    if (!m_vDayRaw.empty()) t.iLastDay = iDayOf(m_vDayRaw.back().iTime);
    t.iCount = static_cast<int32_t>(m_vDayRaw.size());
    t.iShortSum = iSumCloses(true, 20, 0);
    t.iShortSumBack1 = iSumCloses(true, 20, 1);
    t.iLongSum = iSumCloses(true, 60, 0);
    t.iLongSumBack1 = iSumCloses(true, 60, 1);
    t.iShortSumBefore1 = iSumClosesBefore(true, 20, 1);
    t.iLongSumBefore1 = iSumClosesBefore(true, 60, 1);
    // The sums are finished before the lock is taken, so readers wait just for the store.
    std::lock_guard<std::recursive_mutex> h(m_csData);
    m_mapCommonMa[sCode] = t;
}

void C_HisDataManger::vCalcMaSums(const std::string& sCode) {
    // With no line switched on nothing is stored, and an entry from an earlier pass stays in the
    // map.
    if (!bAnyLine()) return;
    T_MaSums t;
    if (!m_vDayRaw.empty()) t.iLastDay = iDayOf(m_vDayRaw.back().iTime);
    t.iCount = static_cast<int32_t>(m_vDayRaw.size());
    // A line that is off gets zeros in its slots, so the position k keeps meaning the same line
    // for the getters.
    for (int k = 0; k < 5; ++k) {
        const bool bOn = rLine(k).bOn;
        const int n = rLine(k).iCount;
        t.atLine[k].iSum = iSumCloses(bOn, n, 0);
        t.atLine[k].iBack1 = iSumCloses(bOn, n, 1);
        t.aiBefore1[k] = iSumClosesBefore(bOn, n, 1);
        t.aiBack2[k] = iSumCloses(bOn, n, 2);
        t.aiBefore2[k] = iSumClosesBefore(bOn, n, 2);
    }
    std::lock_guard<std::recursive_mutex> h(m_csData);
    m_mapMaSums[sCode] = t;
}

void C_HisDataManger::vCalcMaLines(const std::string& sCode) {
    if (!bAnyLine()) return;
    T_KBarValues t;
    if (!m_vDayRaw.empty()) t.iLastDay = iDayOf(m_vDayRaw.back().iTime);
    t.iCount = static_cast<int32_t>(m_vDayRaw.size());
    std::vector<int32_t>* av[5] = {&t.vM1, &t.vM2, &t.vM3, &t.vM4, &t.vM5};
    // At most five days are stored, fewer when the history is shorter.
    const int j = std::min<int>(t.iCount, 5);
    for (int k = 0; k < 5; ++k)
        for (int b = 0; b < j; ++b) av[k]->push_back(iSumCloses(rLine(k).bOn, rLine(k).iCount, b));
    std::lock_guard<std::recursive_mutex> h(m_csData);
    m_mapMaLines[sCode] = t;
}

// Copies the last n records, oldest first, or the whole history when it is shorter. Where the open
// is not wanted it is set to 0, so a reader must not take that 0 for a price.
std::vector<T_PriceBar> C_HisDataManger::vNewestBars(const std::vector<T_KRecord>& v, size_t n, bool bWithOpen) {
    std::vector<T_PriceBar> vBars;
    for (size_t i = v.size() > n ? v.size() - n : 0; i < v.size(); ++i) {
        const T_KRecord& k = v[i];
        vBars.push_back({k.iTime, k.fHigh, k.fLow, bWithOpen ? k.fOpen : 0.0f, k.fClose});
    }
    return vBars;
}

void C_HisDataManger::vKeepDayBars(const std::string& sCode) {
    // Keeps three bars or one: a history of two days yields just its newest bar. The bars come
    // from the adjusted records, unlike the moving-average sums.
    std::vector<T_PriceBar> v = vNewestBars(m_vDay, m_vDay.size() >= 3 ? 3 : 1, false);
    std::lock_guard<std::recursive_mutex> h(m_csData);
    m_mapDayBars[sCode] = std::move(v);
}

// A period needs two bars (this and the previous) or it keeps none.
void C_HisDataManger::vKeepTwoNewest(std::map<std::string, std::vector<T_PriceBar>>& m, const std::string& sCode,
                                     const std::vector<T_KRecord>& v) {
    // With fewer than two records an empty vector is still stored. It replaces the bars of an
    // earlier pass, and the getters treat it like a missing code.
    std::vector<T_PriceBar> vBars;
    if (v.size() >= 2) vBars = vNewestBars(v, 2, true);
    std::lock_guard<std::recursive_mutex> h(m_csData);
    m[sCode] = std::move(vBars);
}

void C_HisDataManger::vKeepWeekBars(const std::string& sCode) { vKeepTwoNewest(m_mapWeekBars, sCode, m_vWeek); }

void C_HisDataManger::vKeepMonthBars(const std::string& sCode) { vKeepTwoNewest(m_mapMonthBars, sCode, m_vMonth); }

void C_HisDataManger::vKeepQuarterBars(const std::string& sCode) {
    vKeepTwoNewest(m_mapQuarterBars, sCode, m_vQuarter);
}

void C_HisDataManger::vKeepYearBars(const std::string& sCode) { vKeepTwoNewest(m_mapYearBars, sCode, m_vYear); }

// ---- accessors -----------------------------------------------------------------

bool C_HisDataManger::bGetMaSums(const std::string& sCode, T_MaSums& t) {
    std::lock_guard<std::recursive_mutex> h(m_csData);
    auto it = m_mapMaSums.find(sCode);
    t = it == m_mapMaSums.end() ? T_MaSums{} : it->second;
    return it != m_mapMaSums.end();
}

bool C_HisDataManger::bGetCommonMa(const std::string& sCode, T_CommonMaSums& t) {
    std::lock_guard<std::recursive_mutex> h(m_csData);
    auto it = m_mapCommonMa.find(sCode);
    t = it == m_mapCommonMa.end() ? T_CommonMaSums{} : it->second;
    return it != m_mapCommonMa.end();
}

// These getters drop the found flag, so an unknown code gives the field's default value. Each call
// locks and copies the whole record by itself, and two calls may fall on either side of an update.
// Use bGetCommonMa where several fields must belong together.
#define TQ_COMMON_FIELD(name, field)                                 \
    int32_t C_HisDataManger::name(const std::string& sCode) {        \
        T_CommonMaSums t;                                            \
        bGetCommonMa(sCode, t);                                      \
        return t.field;                                              \
    }
TQ_COMMON_FIELD(iGetCommonLastDay, iLastDay)
TQ_COMMON_FIELD(iGetCommonCount, iCount)
TQ_COMMON_FIELD(iGetShortMaSum, iShortSum)
TQ_COMMON_FIELD(iGetShortMaSumBack1, iShortSumBack1)
TQ_COMMON_FIELD(iGetLongMaSum, iLongSum)
TQ_COMMON_FIELD(iGetLongMaSumBack1, iLongSumBack1)
TQ_COMMON_FIELD(iGetShortMaSumBefore1, iShortSumBefore1)
TQ_COMMON_FIELD(iGetLongMaSumBefore1, iLongSumBefore1)
#undef TQ_COMMON_FIELD

#define TQ_MA_FIELD(name, expr)                                      \
    int32_t C_HisDataManger::name(const std::string& sCode) {        \
        T_MaSums t;                                                  \
        bGetMaSums(sCode, t);                                        \
        return t.expr;                                               \
    }
TQ_MA_FIELD(iGetMaLastDay, iLastDay)
TQ_MA_FIELD(iGetMaCount, iCount)
TQ_MA_FIELD(iGetM1Sum, atLine[0].iSum)
TQ_MA_FIELD(iGetM2Sum, atLine[1].iSum)
TQ_MA_FIELD(iGetM3Sum, atLine[2].iSum)
TQ_MA_FIELD(iGetM4Sum, atLine[3].iSum)
TQ_MA_FIELD(iGetM5Sum, atLine[4].iSum)
TQ_MA_FIELD(iGetM1SumBack1, atLine[0].iBack1)
TQ_MA_FIELD(iGetM2SumBack1, atLine[1].iBack1)
TQ_MA_FIELD(iGetM3SumBack1, atLine[2].iBack1)
TQ_MA_FIELD(iGetM4SumBack1, atLine[3].iBack1)
TQ_MA_FIELD(iGetM5SumBack1, atLine[4].iBack1)
TQ_MA_FIELD(iGetM1SumBefore1, aiBefore1[0])
TQ_MA_FIELD(iGetM2SumBefore1, aiBefore1[1])
TQ_MA_FIELD(iGetM3SumBefore1, aiBefore1[2])
TQ_MA_FIELD(iGetM4SumBefore1, aiBefore1[3])
TQ_MA_FIELD(iGetM5SumBefore1, aiBefore1[4])
TQ_MA_FIELD(iGetM1SumBack2, aiBack2[0])
TQ_MA_FIELD(iGetM2SumBack2, aiBack2[1])
TQ_MA_FIELD(iGetM3SumBack2, aiBack2[2])
TQ_MA_FIELD(iGetM4SumBack2, aiBack2[3])
TQ_MA_FIELD(iGetM5SumBack2, aiBack2[4])
TQ_MA_FIELD(iGetM1SumBefore2, aiBefore2[0])
TQ_MA_FIELD(iGetM2SumBefore2, aiBefore2[1])
TQ_MA_FIELD(iGetM3SumBefore2, aiBefore2[2])
TQ_MA_FIELD(iGetM4SumBefore2, aiBefore2[3])
TQ_MA_FIELD(iGetM5SumBefore2, aiBefore2[4])
#undef TQ_MA_FIELD

bool C_HisDataManger::bGetMaLines(const std::string& sCode, const std::string& sKind, T_KBarValues& t) {
    std::lock_guard<std::recursive_mutex> h(m_csData);
    auto it = m_mapMaLines.find(sCode);
    // A kind other than this one is answered like an unknown code, with an emptied output.
    if (sKind != "MA線" || it == m_mapMaLines.end()) {
        t = T_KBarValues{};
        return false;
    }
    t = it->second;
    return true;
}

// The offset counts back from the newest bar and must not be negative. On false the output is left
// untouched, unlike in the moving-average getters.
bool C_HisDataManger::bGetBar(const std::map<std::string, std::vector<T_PriceBar>>& m, const std::string& sCode,
                              T_PriceBar& t, int iOffset) {
    std::lock_guard<std::recursive_mutex> h(m_csData);
    auto it = m.find(sCode);
    if (it == m.end() || it->second.empty()) return false;
    const std::vector<T_PriceBar>& v = it->second;
    const int64_t i = static_cast<int64_t>(v.size()) - 1 - iOffset;
    // An offset beyond the oldest bar falls back to the newest one. With three bars, offset 2
    // gives the oldest and offset 3 the newest again.
    t = i < 0 ? v.back() : v[static_cast<size_t>(i)];
    return true;
}

bool C_HisDataManger::bGetDayBar(const std::string& s, T_PriceBar& t, int b) { return bGetBar(m_mapDayBars, s, t, b); }
bool C_HisDataManger::bGetWeekBar(const std::string& s, T_PriceBar& t, int b) { return bGetBar(m_mapWeekBars, s, t, b); }
bool C_HisDataManger::bGetMonthBar(const std::string& s, T_PriceBar& t, int b) {
    return bGetBar(m_mapMonthBars, s, t, b);
}
bool C_HisDataManger::bGetQuarterBar(const std::string& s, T_PriceBar& t, int b) {
    return bGetBar(m_mapQuarterBars, s, t, b);
}
bool C_HisDataManger::bGetYearBar(const std::string& s, T_PriceBar& t, int b) { return bGetBar(m_mapYearBars, s, t, b); }

bool C_HisDataManger::bGetBars(E_BarKind eKind, const std::string& sCode, std::vector<T_PriceBar>& v) {
    // The enum value is used directly as the index, so this order must match E_BarKind, and a kind
    // added there needs a map here.
    const std::map<std::string, std::vector<T_PriceBar>>* am[5] = {&m_mapDayBars, &m_mapWeekBars, &m_mapMonthBars,
                                                                  &m_mapQuarterBars, &m_mapYearBars};
    v.clear();
    std::lock_guard<std::recursive_mutex> h(m_csData);
    const auto& m = *am[eKind];
    auto it = m.find(sCode);
    if (it == m.end() || it->second.empty()) return false;
    // Copied under the lock, so the caller can keep using the bars while a later pass replaces
    // them.
    v = it->second;
    return true;
}

}  // namespace N_ApKernel
