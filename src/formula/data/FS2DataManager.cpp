/*
 * Turns the ticks of a commodity code into minute bars and answers related questions about the
 * code: whether new data has come, its current values, its night session bar and its period keys.
 * What it knows of the market comes through the I_ManagerMarket object, and the kind that object
 * reports for a code decides which tick source and which summing rule apply. Kinds, arrangements
 * and record copies are kept per code between calls, whereas minute bars are built anew on each
 * request.
 */
#include "formula/data/FS2DataManager.h"

#include "formula/RawSeries.h"
#include "foundation/BugOut.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace N_FormulaData {

namespace {

// Sizes the session arrays below and also caps how many sessions the summing reads, so a caller's
// larger count is cut to four.
constexpr int kMaxSessions = 4;

// The K record being summed over one minute.
struct T_MinuteSum {
    // Tells a minute without a price from one that has begun; the first price must set all four
    // fields, or the low would be compared with the bar's initial value.
    bool bPriced = false;
    T_MinuteBar tBar;
    void vAdd(double dPrice, double dVolume) {
        const auto f = static_cast<float>(dPrice);
        if (!bPriced) {
            tBar.fClose = tBar.fOpen = tBar.fHigh = tBar.fLow = f;
            bPriced = true;
        } else {
            tBar.fClose = f;
            tBar.fHigh = std::max(tBar.fHigh, f);
            tBar.fLow = std::min(tBar.fLow, f);
        }
        tBar.fVolume += static_cast<float>(dVolume);
    }
};

// The minutes of each session from its open, one at a time, up to the
// next session's open; the last session has no end. fnTime gives a tick's
// time on the minutes' scale; bOnMinuteStartsNext makes a tick at the
// minute itself belong to the next minute.
template <class TimeOf>
int iSumMinutes(const std::vector<T_ManagedTick>& vTicks, const T_MinutePair* pSessions, int nSessions,
                double dDivisor, bool bOnMinuteStartsNext, TimeOf fnTime, std::vector<T_MinuteBar>& vOut) {
    // One index runs through the ticks once across all sessions, so they must come in ascending
    // time. A tick that is earlier than its predecessor is not sorted back but joins the minute
    // being summed. Without sessions, or with a divisor of 0, the output is empty.
    vOut.clear();
    if (pSessions == nullptr || nSessions <= 0 || dDivisor == 0) return 0;
    nSessions = std::min(nSessions, kMaxSessions);
    size_t k = 0;
    auto bIn = [&](int64_t t, int64_t lLimit) { return bOnMinuteStartsNext ? t < lLimit : t <= lLimit; };
    for (int s = 0; s < nSessions && k < vTicks.size(); ++s) {
        const bool bLast = s + 1 == nSessions;
        const int64_t lClose = int64_t{pSessions[s].iClose} * 60;
        const int64_t lEnd = bLast ? std::numeric_limits<int64_t>::max() : int64_t{pSessions[s + 1].iOpen} * 60;
        for (int64_t m = int64_t{pSessions[s].iOpen} * 60; m <= lEnd && k < vTicks.size(); m += 60) {
            // Before the close a minute takes ticks up to its own stamp. From the close on, a
            // session that is not the last takes everything up to the next open. With sessions
            // 540-720 and 780-810, a tick at second 45000 lands in the bar stamped 43200, the
            // close. The last session goes on minute by minute until the ticks run out.
            const int64_t lLimit = m < lClose || bLast ? m : lEnd;
            T_MinuteSum sum;
            while (k < vTicks.size() && bIn(fnTime(vTicks[k]), lLimit)) {
                // A tick with price 0 is consumed, but neither its price nor its volume is
                // counted.
                if (vTicks[k].iPrice != 0) sum.vAdd(vTicks[k].iPrice / dDivisor, vTicks[k].iVolume);
                ++k;
            }
            // Minutes without a priced tick leave a gap; no bar is filled in from the one before.
            if (!sum.bPriced) continue;
            sum.tBar.iTime = static_cast<int32_t>(m);
            vOut.push_back(sum.tBar);
        }
    }
    return static_cast<int>(vOut.size());
}

}  // namespace

int iMinuteRecordsOfListTicks(const std::vector<T_ManagedTick>& vTicks, const T_MinutePair* pSessions, int nSessions,
                              double dDivisor, std::vector<T_MinuteBar>& vOut) {
    // Times below 21600 move up into 64800-86399: 3600 becomes 68400, while 21600 stays. A tick
    // exactly on a minute belongs to that minute, so 32400 goes into the bar stamped 32400 and
    // 32401 into 32460.
    return iSumMinutes(vTicks, pSessions, nSessions, dDivisor, false,
                       [](const T_ManagedTick& t) { return int64_t{t.iTime < 21600 ? t.iTime + 64800 : t.iTime}; },
                       vOut);
}

int iMinuteRecordsOfSelection(const std::vector<T_ManagedTick>& vTicks, const T_MinutePair* pSessions, int nSessions,
                              double dDivisor, bool bFuturesKernel, std::vector<T_MinuteBar>& vOut) {
    return iSumMinutes(vTicks, pSessions, nSessions, dDivisor, bFuturesKernel,
                       [](const T_ManagedTick& t) {
                           // Taking one second off puts a tick at exactly midnight at 86399, the
                           // end of its day, instead of 0. Together with the strict comparison for
                           // the futures kernel, a tick at 32400 still falls in the bar stamped
                           // 32400, and one at 32401 in the next. The remainder of a negative time
                           // is brought back into 0-86399.
                           const int64_t l = (int64_t{t.iTime} - 1) % 86400;
                           return l < 0 ? l + 86400 : l;
                       },
                       vOut);
}

int iMinuteRecordsOfInterfaceTicks(const std::vector<T_ManagedTick>& vTicks, std::vector<T_MinuteBar>& vOut) {
    vOut.clear();
    // Volumes here are running totals, so each bar takes the difference from the tick before. The
    // first tick serves only as the starting total, and fewer than two ticks give no bars. Totals
    // of 5000 and 8000 give a volume of 3. The subtraction is done in 64 bits so that it cannot
    // overflow.
    for (size_t i = 1; i < vTicks.size(); ++i) {
        T_MinuteBar b;
        b.fClose = b.fOpen = b.fHigh = b.fLow = static_cast<float>(vTicks[i].iPrice / 100.0);
        b.fVolume2 = static_cast<float>((int64_t{vTicks[i].iVolume} - vTicks[i - 1].iVolume) / 1000.0);
        b.iTime = vTicks[i].iTime;
        vOut.push_back(b);
    }
    return static_cast<int>(vOut.size());
}

C_FS2DataManager::C_FS2DataManager(std::unique_ptr<I_ManagerMarket> pMarket)
    : m_pMarket(pMarket ? std::move(pMarket) : pProgramManagerMarket()) {}

C_FS2DataManager::~C_FS2DataManager() = default;

// The market is asked once per code and the answer is kept, so a kind that changes later is not
// noticed by this manager.
const T_ManagedKind& C_FS2DataManager::rKind(const std::string& sCode) {
    auto it = m_mapKinds.find(sCode);
    if (it == m_mapKinds.end()) it = m_mapKinds.emplace(sCode, m_pMarket->tKind(sCode)).first;
    return it->second;
}

C_ArrangeMin2* C_FS2DataManager::pGetArrangement(const std::string& sCode, uint16_t wPeriodKind) {
    const auto key = std::make_pair(sCode, wPeriodKind);
    auto it = m_mapArrangements.find(key);
    if (it != m_mapArrangements.end()) return it->second.pArrange.get();
    T_Arrangement a;
    a.pArrange = std::make_unique<C_ArrangeMin2>(wPeriodKind);
    a.pSource = m_pMarket->pArrangeSource(sCode);
    if (a.pSource) a.pArrange->vInitFromSource(*a.pSource);
    // Taken before the move: the arrangement itself lives on the heap, so the pointer stays good
    // when its owner goes into the map.
    C_ArrangeMin2* p = a.pArrange.get();
    m_mapArrangements.emplace(key, std::move(a));
    return p;
}

// Each kind has its own test: interface codes by price, ordinary codes by their stored record, and
// dynamic or extended keys by refreshing their arrangement. International codes without a dynamic
// key never report new data. The first-call flag belongs to the whole manager, not to a code, and
// ordinary codes do not use it up.
bool C_FS2DataManager::bHasNewData(const std::string& sCode, uint16_t wPeriodKind) {
    const T_ManagedKind& k = rKind(sCode);
    if (k.bInterface) {
        const bool bFirst = m_bFirstCall;
        m_bFirstCall = false;
        // The market is asked before the flag is looked at; with the operands swapped, the first
        // call would skip the question.
        return m_pMarket->bInterfacePriceChanged(sCode) || bFirst;
    }
    if (!k.bDynamicKey) {
        if (k.bInternational) return false;
        if (!k.bExtendedKind) return m_pMarket->bStoredRecordChanged(sCode, m_mapRecordCopies[sCode]);
    }
    if (!m_bFirstCall) return pGetArrangement(sCode, wPeriodKind)->bRefresh();
    m_bFirstCall = false;
    return true;
}

// Interface codes are handled before the name table is checked, since they do not wait for it. For
// the others an unready table gives an empty result, the same as having no ticks.
void C_FS2DataManager::vCollectRecords(const std::string& sCode, std::vector<T_MinuteBar>& v) {
    v.clear();
    if (sCode.empty()) return;
    const T_ManagedKind& k = rKind(sCode);
    std::vector<T_ManagedTick> vTicks;
    if (k.bInterface) {
        m_pMarket->vInterfaceTicks(sCode, vTicks);
        iMinuteRecordsOfInterfaceTicks(vTicks, v);
        return;
    }
    if (!m_pMarket->bNameTableReady()) return;
    T_MinutePair aSessions[kMaxSessions];
    if (k.bFuturesKernel) {
        const int n = m_pMarket->iSessions(sCode, aSessions, kMaxSessions);
        m_pMarket->vSelectionTicks(sCode, vTicks);
        // The clamp keeps the divisor between 1 and 10^9, so it is never 0; two decimals give 100.
        const double dDivisor = std::pow(10.0, std::clamp(m_pMarket->iDecimals(sCode), 0, 9));
        iMinuteRecordsOfSelection(vTicks, aSessions, n, dDivisor, true, v);
        return;
    }
    m_pMarket->vTickListTicks(sCode, vTicks);
    const int n = m_pMarket->iSessions(sCode, aSessions, kMaxSessions);
    // Matches the start of the code, so longer codes count too. For these a tick price of 12345
    // means 12.345 instead of 123.45.
    const bool bThousandths = sCode.rfind("7005", 0) == 0 || sCode.rfind("7006", 0) == 0;
    iMinuteRecordsOfListTicks(vTicks, aSessions, n, bThousandths ? 1000 : 100, v);
}

// A null output asks for the count alone. Every call collects the ticks again, so the count can
// have grown by the time the bars are fetched; the copy is limited by the capacity, and a negative
// one counts as 0.
int C_FS2DataManager::iGetMinuteRecords(const std::string& sCode, int iCapacity, T_MinuteBar* pOut) {
    std::vector<T_MinuteBar> v;
    vCollectRecords(sCode, v);
    if (pOut == nullptr) return static_cast<int>(v.size());
    const int n = std::min(static_cast<int>(v.size()), std::max(iCapacity, 0));
    std::copy(v.begin(), v.begin() + n, pOut);
    return n;
}

bool C_FS2DataManager::bGetCurRecord(const std::string& sCode, double (&adValues)[5]) {
    std::fill(std::begin(adValues), std::end(adValues), 0.0);
    if (sCode.empty()) return false;
    return m_pMarket->bCurValues(sCode, adValues);
}

int32_t C_FS2DataManager::lGetQuoteValue(const std::string& sCode, int iField) {
    return sCode.empty() ? 0 : m_pMarket->lQuoteValue(sCode, iField);
}

std::string C_FS2DataManager::sGetContractCode(const std::string& sCode) {
    return sCode.empty() ? std::string() : m_pMarket->sContractCode(sCode);
}

// The five values are close, open, high, low and summed volume. They and the latest time are
// zeroed first, so a false answer leaves no values from an earlier call.
bool C_FS2DataManager::bGetNightSessionK(const std::string& sCode, double (&adK)[5], int32_t& iLatest) {
    std::fill(std::begin(adK), std::end(adK), 0.0);
    iLatest = 0;
    if (sCode.empty()) return false;
    const T_ManagedKind& k = rKind(sCode);
    const double dDivisor = std::pow(10.0, std::clamp(m_pMarket->iDecimals(sCode), 0, 9));
    std::vector<T_ManagedTick> vTicks;
    m_pMarket->vSelectionTicks(sCode, vTicks);
    bool bAny = false;
    for (const T_ManagedTick& t : vTicks) {
        // Must be tested on the raw time, because the shift below would turn a 0 into 46800.
        if (t.iTime == 0) continue;
        const int32_t iTime = k.bExtendedKind ? t.iTime + 46800 : t.iTime;
        iLatest = std::max(iLatest, iTime);
        const double d = t.iPrice / dDivisor;
        if (!bAny) {
            adK[0] = adK[1] = adK[2] = adK[3] = d;
            bAny = true;
        } else {
            adK[0] = d;
            adK[2] = std::max(adK[2], d);
            adK[3] = std::min(adK[3], d);
        }
        adK[4] += t.iVolume;
    }
    return bAny;
}

int C_FS2DataManager::iGetCommoditySessions(const std::string& sCode, T_MinutePair* pOut, int iMax) {
    return m_pMarket->iSessions(sCode, pOut, iMax);
}

// Kinds other than week and month use the day number itself as the key, so each day is its own
// period.
int C_FS2DataManager::iPeriodKey(int iKind, int iDay) {
    if (iKind == PERIOD_WEEK) return iWeekKey(iDay);
    if (iKind == PERIOD_MONTH) return iMonthKey(iDay);
    return iDay;
}

int C_FS2DataManager::iMonthKey(int iDay) { return N_FormulaData::iMonthKey(iDay); }

// Two minute kinds share a unit, so both get 1, even one minute against five. Otherwise a minute
// kind counts 1440 to the day: minute against day gives 1440 and 1.
void C_FS2DataManager::vPeriodUnits(int iKindA, int iKindB, int& iUnitA, int& iUnitB) {
    auto bMinute = [](int k) { return k == PERIOD_MIN1 || k == PERIOD_MIN5; };
    if (bMinute(iKindA) && bMinute(iKindB)) {
        iUnitA = iUnitB = 1;
        return;
    }
    iUnitA = bMinute(iKindA) ? 1440 : 1;
    iUnitB = bMinute(iKindB) ? 1440 : 1;
}

int C_FS2DataManager::iMonthOfMinute(int64_t llSeconds) {
    // The zone's bias added to a local breakdown cancels the zone: the date
    // of (t - 1) itself; years counted from 1900.
    const int64_t l = llSeconds - 1;
    // Rounds down for times before 1970 as well: -1 gives day -1, where plain division would give
    // 0. Because of the second taken off above, exact midnight belongs to the day that ends there.
    const int iDay = static_cast<int>((l >= 0 ? l : l - 86399) / 86400);
    // The constants add up to 841, so a month key of 0 gives 841, which is 70 x 12 + 1.
    return N_FormulaData::iMonthKey(iDay) + 23641 - 1900 * 12;
}

}  // namespace N_FormulaData
