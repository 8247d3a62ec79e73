// The real-time series reader: the first passes that turn the live market
// into today's base bars, the refresh pass that merges them into every
// series, and the estimated whole-day volume.
#include "formula/data/TarnGetRTData.h"

#include "decode/SecondsCount.h"
#include "formula/data/CommodityService.h"
#include "formula/data/FormulaStockKey.h"
#include "history/GuessTable.h"
#include "shell/AppAccessors.h"
#include "shell/ShellTrace.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace RTData {

using namespace N_FormulaData;

namespace {

// Sizes the session arrays below, and iGetSessions limits a caller's count to it.
constexpr int kRTMaxSessions = 4;
// Minutes of two days: sessions past midnight stay within them.
constexpr int kRTMaxRecords = 2 * 1440;

bool bRTIntraday(int iKind) { return iKind == PERIOD_MIN1 || iKind == PERIOD_MIN5; }

int iRTPeriodKey(int iKind, int32_t iDay) { return C_FS2DataManager::iPeriodKey(iKind, iDay); }

// The largest distance in minutes at which two base bars still count as consecutive in
// vCombineMinuteBars.
int32_t iRTStep(int iKind) { return iKind == PERIOD_MIN5 ? 5 : 1; }

// The value of a minute key for the date and time fields.
double dRTDateTimeOf(int iRule, int32_t iMinute) {
    // Minute 1500 gives date 1440, time 60 and date with time 1500.
    if (iRule == RT_DATE) return static_cast<double>(iMinute / 1440 * 1440);
    if (iRule == RT_TIME) return static_cast<double>(iMinute % 1440);
    return static_cast<double>(iMinute);
}

// Where the real-time tail of a series starts.
size_t uRealTimeStart(const T_RawSeries& r) {
    // The last history bar is an index into the whole series. Adding one makes it a count, and the
    // bars missing at the front are taken off: last bar 99 and first held 20 give 80. Index 0
    // alone is ambiguous, so byHasHistory tells one bar from none.
    int64_t h = r.tHead.iLastHistoryBar;
    if (r.tHead.iLastHistoryBar != 0 || r.tHead.byHasHistory != 0) ++h;
    h = r.tHead.iFirstBarHeld < h ? h - r.tHead.iFirstBarHeld : 0;
    return static_cast<size_t>(std::max<int64_t>(h, 0));
}

// Removes the tail left by an earlier refresh, so it is rebuilt instead of appended twice. A
// series shorter than the start is not padded.
void vCutToRealTimeStart(T_RawSeries& r) {
    const size_t h = uRealTimeStart(r);
    if (r.vValues.size() > h) r.vValues.resize(h);
    if (r.vTimes.size() > h) r.vTimes.resize(h);
}

// Volume is added only for a later day than the bar's, so merging one day twice does not count it
// twice: 500 at day 10 plus 80 of day 11 is 580, and a second value of day 11 leaves 580.
double dRTMergeValue(int iRule, double dOld, double dNew, int32_t iOldDay, int32_t iNewDay) {
    switch (iRule) {
    case RT_CLOSE: return dNew;
    case RT_HIGH: return std::max(dOld, dNew);
    case RT_LOW: return std::min(dOld, dNew);
    case RT_VOLUME: return iNewDay > iOldDay ? dOld + dNew : dOld;
    default: return dOld;  // open keeps its value
    }
}

// The day bars of the kernels that keep their own day, and every volume:
// the tail rebuilt from the last history bar.
void vMergeDayBars(int iRule, T_RawSeries& r, const std::vector<int32_t>& vTimes, const std::vector<double>& vValues) {
    const int iKind = r.tHead.wPeriodKind;
    vCutToRealTimeStart(r);
    // An earlier refresh may have merged today into the last history bar. Resetting it to the
    // reference and its key makes the merge start from history each time; without this the volume
    // would grow at each refresh.
    if (r.vValues.empty()) {
        r.vValues.push_back(r.tHead.dReference);
        r.vTimes.push_back(r.tHead.iReferenceKey);
    } else {
        r.vValues.back() = r.tHead.dReference;
        r.vTimes.back() = r.tHead.iReferenceKey;
    }
    std::vector<double> vKeptValues;
    std::vector<int32_t> vKeptTimes;
    for (size_t i = 0; i < vTimes.size() && i < vValues.size(); ++i) {
        const int32_t d = vTimes[i];
        // Days up to the reference key are already contained in the reference.
        if (d <= r.tHead.iReferenceKey) continue;
        // Until a new bar is started, a day of the same period joins the history bar. For weekly
        // volume, a reference of 300 on Wednesday and 50 on Thursday give 350 dated Thursday, and
        // 40 on the next Monday starts a bar of its own. New bars are gathered apart, so r's last
        // bar remains the history bar during the loop.
        if (vKeptTimes.empty() && iRTPeriodKey(iKind, d) == iRTPeriodKey(iKind, r.vTimes.back())) {
            r.vValues.back() = dRTMergeValue(iRule, r.vValues.back(), vValues[i], r.vTimes.back(), d);
            r.vTimes.back() = d;
            continue;
        }
        if (!vKeptTimes.empty() && iRTPeriodKey(iKind, d) == iRTPeriodKey(iKind, vKeptTimes.back())) {
            vKeptValues.back() = dRTMergeValue(iRule, vKeptValues.back(), vValues[i], vKeptTimes.back(), d);
            vKeptTimes.back() = d;
            continue;
        }
        vKeptValues.push_back(vValues[i]);
        vKeptTimes.push_back(d);
    }
    r.vValues.insert(r.vValues.end(), vKeptValues.begin(), vKeptValues.end());
    r.vTimes.insert(r.vTimes.end(), vKeptTimes.begin(), vKeptTimes.end());
}

}  // namespace

// The price codes 6 to 9 follow the rules of 1 to 4, and 10 that of 5. -1 marks a field without a
// live update. Callers recognise the date and time rules by iRule >= RT_DATE, so those constants
// must stay above the price and volume rules.
int iRealTimeRule(int iCode) {
    switch (iCode) {
    case 1: case 6: return RT_CLOSE;
    case 2: case 7: return RT_OPEN;
    case 3: case 8: return RT_HIGH;
    case 4: case 9: return RT_LOW;
    case 5: case 10: return RT_VOLUME;
    case 202: return RT_DATE;
    case 203: return RT_TIME;
    case 204: return RT_DATETIME;
    default: return -1;
    }
}

// Joins up to n base bars into one and appends the result, skipping bars not later than the last
// time already held. Times must ascend. A gap larger than the step ends the run, so no joined bar
// spans a break: minutes 541, 542, 543 and 601 with n 2 give bars at 542, 543 and 601. An n below
// 1 counts as 1.
void vCombineMinuteBars(int iRule, int iPeriodKind, int n, const std::vector<double>& V,
                        const std::vector<int32_t>& T, std::vector<double>& vOutValues,
                        std::vector<int32_t>& vOutTimes) {
    const size_t c = std::min(V.size(), T.size());
    const int32_t iLast = vOutTimes.empty() ? 0 : vOutTimes.back();
    const int32_t iStep = iRTStep(iPeriodKind);
    const size_t un = static_cast<size_t>(std::max(n, 1));
    size_t i = 0;
    while (i < c && T[i] <= iLast) ++i;
    while (i < c) {
        // One run: consecutive base bars.
        size_t e = i + 1;
        while (e < c && T[e] - T[e - 1] <= iStep) ++e;
        for (size_t f = i; f < e; f += un) {
            // l is the last bar of the group, inclusive. Cutting it at the end of the run lets a
            // short group through as a bar of its own, stamped with its last base bar's time.
            const size_t l = std::min(e, f + un) - 1;
            double d = 0;
            switch (iRule) {
            case RT_OPEN: d = V[f]; break;
            case RT_HIGH:
                d = *std::max_element(V.begin() + static_cast<ptrdiff_t>(f), V.begin() + static_cast<ptrdiff_t>(l) + 1);
                break;
            case RT_LOW:
                d = *std::min_element(V.begin() + static_cast<ptrdiff_t>(f), V.begin() + static_cast<ptrdiff_t>(l) + 1);
                break;
            case RT_VOLUME:
                for (size_t k = f; k <= l; ++k) d += V[k];
                break;
            // Taken from the group's last time; the values in V are not used.
            case RT_DATE: case RT_TIME: case RT_DATETIME: d = dRTDateTimeOf(iRule, T[l]); break;
            default: d = V[l]; break;
            }
            vOutValues.push_back(d);
            vOutTimes.push_back(T[l]);
        }
        i = e;
    }
}

// Groups purely by count, without looking at gaps in time, and fills prices that are not positive.
// C carries the base closes for those fills; iBarsFromArrangement supplies them for open, high and
// low only.
void vGroupFixedBars(int iRule, T_RawSeries& r, int n, const std::vector<double>& V, const std::vector<int32_t>& T,
                     const std::vector<double>& C) {
    const size_t c = std::min(V.size(), T.size());
    const size_t un = static_cast<size_t>(std::max(n, 1));
    // Looks at r as it grows, so it gives the group just written, or the last history bar for the
    // first group.
    auto dPrevious = [&r]() { return r.vValues.empty() ? 0.0 : r.vValues.back(); };
    // The fill of a high or low group whose value is not positive.
    auto dFill = [&](size_t l, bool bFull) {
        if (bFull) {
            // A full group ends at index 0 only when it is the first and n is 1. It has no close
            // before it, so the reference stands in, and C[l - 1] below stays in range.
            if (l == 0) return r.tHead.dReference;
            if (l < C.size()) return C[l - 1] != 0 ? C[l - 1] : dPrevious();
            return 0.0;
        }
        return l + 1 < C.size() ? C[l] : 0.0;
    };
    for (size_t f = 0; f < c; f += un) {
        const size_t l = std::min(c, f + un) - 1;
        // Only the last group can be short; it is the bar still being formed.
        const bool bFull = l - f + 1 == un;
        double d = 0;
        switch (iRule) {
        case RT_OPEN:
            d = V[f];
            // A group whose first bar has no price opens at the close before it: the reference for
            // the first group, then the base close, or the last value written if that close is 0.
            // When C does not reach that far, a full group is left out and a short one stays at 0.
            if (d <= 0) {
                if (f == 0) d = r.tHead.dReference;
                else if (f - 1 < C.size()) d = C[f - 1] != 0 ? C[f - 1] : dPrevious();
                else if (bFull) continue;
                else d = 0;
            }
            break;
        case RT_HIGH:
            d = *std::max_element(V.begin() + static_cast<ptrdiff_t>(f), V.begin() + static_cast<ptrdiff_t>(l) + 1);
            if (d <= 0) d = dFill(l, bFull);
            break;
        case RT_LOW:
            if (bFull) {
                d = *std::min_element(V.begin() + static_cast<ptrdiff_t>(f),
                                      V.begin() + static_cast<ptrdiff_t>(l) + 1);
            } else {
                // A short group counts only positive lows, since the 0 of a minute without trade
                // would win the minimum. The reference is the start when the first low is 0: lows
                // 0, 52, 50 with reference 51 give 50.
                d = V[f] == 0 ? r.tHead.dReference : V[f];
                for (size_t k = f; k <= l; ++k)
                    if (V[k] > 0 && (d <= 0 || V[k] < d)) d = V[k];
            }
            if (d <= 0) d = dFill(l, bFull);
            break;
        case RT_VOLUME:
            d = 0;
            for (size_t k = f; k <= l; ++k) d += V[k];
            break;
        default:
            d = V[l];
            // A close without a price carries on the last value written.
            if (d <= 0) d = dPrevious();
            break;
        }
        r.vValues.push_back(d);
        r.vTimes.push_back(T[l]);
    }
}

// Scales the volume so far to a whole day by the table's factor h for the current minute. With
// iDayVolume 10000 and h 2500, a volume of 300 gives 1200. Without a table the answer is 0.
double dEstimateDayVolume(double dVolume, int iMinuteOfDay, int iSessionMinutes, const T_GuessTable* pTable,
                          T_EstimateMemory& rMemory) {
    if (pTable == nullptr) return 0;
    // A session length of 0 or less counts as 270 minutes.
    const int L = iSessionMinutes > 0 ? iSessionMinutes : 270;
    int iClock = iMinuteOfDay;
    const int mNow = iClock - 540;
    // The memory holds the minute at which the present volume was first seen. While the volume
    // stands still during the session that minute is used instead of the clock, so the estimate
    // does not sink merely because time passes. Outside the session the real clock counts.
    if (dVolume != rMemory.dVolume || !rMemory.bSet) {
        rMemory.dVolume = dVolume;
        rMemory.bSet = true;
        rMemory.iMinuteOfDay = iClock;
    } else if (mNow >= 0 && mNow < L) {
        iClock = rMemory.iMinuteOfDay;
    }
    const int m = iClock - 540;
    // Five-minute slot since minute 540, which is 09:00, rounded downwards. Plain division would
    // put m = -1 into slot 0; this gives -1, which the next test turns away.
    const int e = m >= 0 ? m / 5 : -((-m + 4) / 5);
    // The thirty minutes before the open have no factors of their own.
    if (e < 0 || e >= L / 5) return 0;
    const int64_t g = static_cast<int64_t>(iClock % 5) * 60;
    // A slot outside the table reads as 0, so a table shorter than the session needs no check at
    // the call.
    auto F = [pTable](int k) -> int64_t {
        return k >= 0 && k < static_cast<int>(pTable->aiSlots.size()) ? pTable->aiSlots[static_cast<size_t>(k)] : 0;
    };
    // Moves from the previous slot's factor toward the present one by the seconds g within the
    // slot. From 3000 to 3900 the step is 3 per second, so two minutes in give 3360. The first
    // slot has no predecessor and counts its opening minute as 60 seconds, as g = 0 would leave h
    // at 0.
    int64_t h = 0;
    if (e >= 1) h = F(e - 1) + ((F(e) - F(e - 1)) / 300) * g;
    else h = (F(0) / 300) * (g == 0 ? 60 : g);
    // Also keeps the division below from a zero factor.
    if (h <= 0) return 0;
    return std::trunc(dVolume * pTable->iDayVolume / static_cast<double>(h) + 0.5);
}

// Inputs passed in are not owned and must outlive the reader; the market is taken over.
C_TarnGetRTData::C_TarnGetRTData(std::unique_ptr<I_ManagerMarket> pMarket, I_RealTimeInputs* pInputs)
    : m_oDataManager(std::move(pMarket)), m_pInputs(pInputs ? pInputs : &rProgramRealTimeInputs()) {}

C_TarnGetRTData::~C_TarnGetRTData() = default;

// bInternational is written even when the code is null, so the caller need not preset it.
int C_TarnGetRTData::iGetSessions(const char* pszCode, bool& bInternational, T_MinutePair* pPairs, int iMax) {
    bInternational = false;
    if (pszCode == nullptr) return 0;
    const std::string s(pszCode);
    bInternational = m_oDataManager.rKind(s).bInternational;
    return m_oDataManager.iGetCommoditySessions(s, pPairs, std::min(iMax, kRTMaxSessions));
}

bool C_TarnGetRTData::bHasNewRealTime(const T_RawSeries& r) {
    return m_oDataManager.bHasNewData(r.tHead.szStockID, r.tHead.wPeriodKind);
}

void C_TarnGetRTData::vRefreshSeries(std::vector<T_RawSeries>& vSeries) {
    for (T_RawSeries& r : vSeries) {
        // The flag may be set by the history load, and vUpdate returns at once when it is.
        // Clearing it first lets live data reach a series whose file already holds today.
        r.tHead.byHasToday = 0;
        // A field without a live update keeps its values; the later series
        // are refreshed still.
        if (iRealTimeRule(r.tHead.wFieldCode) < 0) continue;
        vUpdate(r);
    }
}

// Fetches today's base bars into V and T, index by index in step, and merges them by the minute or
// the day path. A result of -1, for no trade day, a period outside minute to month or no minute
// records, leaves the series as it was.
void C_TarnGetRTData::vUpdate(T_RawSeries& r) {
    if (r.tHead.byHasToday) return;
    T_MinutePair aPairs[kRTMaxSessions];
    bool bInternational = false;
    const int nSessions = iGetSessions(r.tHead.szStockID, bInternational, aPairs, kRTMaxSessions);
    std::vector<double> V;
    std::vector<int32_t> T;
    if (iGetBaseBars(r, V, T) == -1) return;
    if (bRTIntraday(r.tHead.wPeriodKind)) vUpdateMinute(r, nSessions, V, T);
    else vUpdateDay(r, V, T);
}

void C_TarnGetRTData::vUpdateMinute(T_RawSeries& r, int nSessions, const std::vector<double>& V,
                                    const std::vector<int32_t>& T) {
    const int iRule = iRealTimeRule(r.tHead.wFieldCode);
    // Must come before either path: one continues after the last time held, the other appends
    // without looking at times.
    vCutToRealTimeStart(r);
    if (nSessions >= 1) {
        vCombineMinuteBars(iRule, r.tHead.wPeriodKind, r.tHead.wMultiplier, V, T, r.vValues, r.vTimes);
        return;
    }
    // Without sessions the date and time fields get no live bars, and the series ends at its
    // history.
    if (iRule >= RT_DATE) {
        vShellTrace("◢跑來這表示 iPeriod <= 0");
        return;
    }
    vGroupFixedBars(iRule, r, r.tHead.wMultiplier, V, T, m_vBaseCloses);
}

void C_TarnGetRTData::vUpdateDay(T_RawSeries& r, const std::vector<double>& V, const std::vector<int32_t>& T) {
    const int iRule = iRealTimeRule(r.tHead.wFieldCode);
    // The merge compares with the last bar held, so an empty series cannot be continued here.
    if (iRule >= RT_DATE || r.vValues.empty() || T.empty() || V.empty()) return;
    const int iKind = r.tHead.wPeriodKind;
    // Commodities of the futures kernel may deliver two base bars, the night session's before the
    // day's, so vMergeDayBars receives the full lists. For the others only the front bar is used
    // below.
    const bool bOwnDay = m_oDataManager.rKind(r.tHead.szStockID).bFuturesKernel;
    const int32_t d = T.front();
    const double v = V.front();
    if (iRule == RT_VOLUME) {
        // Runs for both sorts because it also sets the tail back to history. For the other
        // commodities the last bar is then overwritten with g.
        vMergeDayBars(iRule, r, T, V);
        if (bOwnDay) return;
        double g = r.tHead.wMultiplier < 2 ? v : r.tHead.dReference + v;
        // A week or month whose history already holds part of it: today's
        // volume is added to the history's share of the bar.
        if (iKind == PERIOD_WEEK || iKind == PERIOD_MONTH)
            g = iRTPeriodKey(iKind, r.tHead.iReferenceKey) != iRTPeriodKey(iKind, d) ? v : r.tHead.dReference + v;
        // The value is assigned, not added, so repeated refreshes do not count today again. With a
        // reference of 900 in the same week and 100 today the bar is 1000 each time; in a new week
        // a bar of 100 is appended.
        if (iRTPeriodKey(iKind, r.vTimes.back()) == iRTPeriodKey(iKind, d)) {
            r.vValues.back() = g;
            r.vTimes.back() = d;
        } else {
            r.vValues.push_back(g);
            r.vTimes.push_back(d);
        }
        return;
    }
    if (bOwnDay) {
        vMergeDayBars(iRule, r, T, V);
        return;
    }
    // A price of 0 or less is no trade yet: the bar keeps its price, and a
    // new bar starts at the reference, as the bar building does.
    if (iRTPeriodKey(iKind, r.vTimes.back()) == iRTPeriodKey(iKind, d)) {
        // The tail is not cut on this path. Replacing the close and taking the maximum or minimum
        // give the same result when repeated with the same price. Open has no branch, so a running
        // bar keeps the open it has, and the time moves to today even without a trade.
        double& rLast = r.vValues.back();
        if (v > 0) {
            if (iRule == RT_CLOSE) rLast = v;
            else if (iRule == RT_HIGH) rLast = std::max(rLast, v);
            else if (iRule == RT_LOW) rLast = std::min(rLast, v);
        }
        r.vTimes.back() = d;
    } else {
        r.vValues.push_back(v > 0 ? v : double(r.tHead.dReference));  // a packed field: by value
        r.vTimes.push_back(d);
    }
}

// The return value is a status: the trade day, or -1 when there is nothing to merge. The day path
// always delivers at least one bar.
int C_TarnGetRTData::iGetBaseBars(const T_RawSeries& r, std::vector<double>& V, std::vector<int32_t>& T) {
    const int iTradeDay = m_pInputs->iTradeDay();
    const int iKind = r.tHead.wPeriodKind;
    if (iTradeDay == 0 || iKind < PERIOD_MIN1 || iKind > PERIOD_MONTH) return -1;
    if (bRTIntraday(iKind)) return iGetMinuteBaseBars(r, V, T) < 0 ? -1 : iTradeDay;
    vGetDayBaseBar(r, iTradeDay, V, T);
    return iTradeDay;
}

int C_TarnGetRTData::iGetMinuteBaseBars(const T_RawSeries& r, std::vector<double>& V, std::vector<int32_t>& T) {
    V.clear();
    T.clear();
    // Emptied with V and T, or the fills would use closes of the series handled before.
    m_vBaseCloses.clear();
    const std::string sCode(r.tHead.szStockID);
    int iKeyKind = 0;
    // Interface commodities go straight to the minute records. Of the others, kinds 1 and 2 take
    // the arrangement, while kind 3 and texts that do not parse give 0 bars. That 0 is not an
    // error, so vUpdateMinute still cuts the series back to its history.
    if (!m_oDataManager.rKind(sCode).bInterface) {
        iKeyKind = m_pInputs->iKeyKind(r.tHead.szStockID);
        if (iKeyKind < 0 || iKeyKind == 3) return 0;
        if (iKeyKind == 1 || iKeyKind == 2) return iBarsFromArrangement(r, V, T);
    }
    std::vector<T_BaseBar> vBars;
    const int n = iBarsFromMinuteRecords(r, vBars, T);
    if (n < 0) return -1;
    const int iRule = iRealTimeRule(r.tHead.wFieldCode);
    for (size_t i = 0; i < vBars.size(); ++i) {
        const T_BaseBar& b = vBars[i];
        switch (iRule) {
        case RT_OPEN: V.push_back(b.fOpen); break;
        case RT_HIGH: V.push_back(b.fHigh); break;
        case RT_LOW: V.push_back(b.fLow); break;
        case RT_VOLUME: V.push_back(b.fVolume); break;
        case RT_DATE: case RT_TIME: case RT_DATETIME: V.push_back(dRTDateTimeOf(iRule, T[i])); break;
        default: V.push_back(b.fClose); break;
        }
    }
    return n;
}

int C_TarnGetRTData::iBarsFromMinuteRecords(const T_RawSeries& r, std::vector<T_BaseBar>& vBars,
                                            std::vector<int32_t>& T) {
    const bool bFive = r.tHead.wPeriodKind == PERIOD_MIN5;
    // Seconds per bar. Both limits below make 270 minutes: 54 bars of 300 seconds or 270 of 60.
    const int32_t b = bFive ? 300 : 60;
    const int32_t iLimit = bFive ? 54 : 270;
    const std::string sCode(r.tHead.szStockID);
    // One collection of the records: a day has at most one a minute.
    std::vector<T_MinuteBar>& vRecords = m_vRecords;
    // Grown to the maximum before the call and cut to the count afterwards. As a member the buffer
    // keeps its memory between refreshes.
    vRecords.resize(kRTMaxRecords);
    const int nRecords = m_oDataManager.iGetMinuteRecords(sCode, kRTMaxRecords, vRecords.data());
    if (nRecords <= 0) return -1;
    vRecords.resize(static_cast<size_t>(nRecords));
    T_MinutePair aPairs[kRTMaxSessions];
    const int nSessions = m_oDataManager.iGetCommoditySessions(sCode, aPairs, kRTMaxSessions);
    if (vRecords.empty() || nSessions <= 0) return -1;
    // Session start in seconds of the day; an open minute of 0 falls back to 32400, which is
    // 09:00.
    const int32_t s = aPairs[0].iOpen != 0 ? aPairs[0].iOpen * 60 : 32400;
    const int32_t D = m_pInputs->iTradeDay();
    const T_ManagedKind& k = m_oDataManager.rKind(sCode);
    // The one-session markets stop at the session's last bar.
    const bool bCap = nSessions == 1 && !k.bInterface && !k.bExtendedKind;
    for (const T_MinuteBar& m : vRecords) {
        if (m.iTime < s) continue;
        // A time on a boundary belongs to the bar it closes. With s 32400 and one-minute bars,
        // 32460 falls back to bar 0 and 32461 goes to bar 1. A record at s itself stays in bar 0.
        int32_t i = (m.iTime - s) / b;
        if ((m.iTime - s) % b == 0 && i > 0) --i;
        if (bCap) i = std::min(i, iLimit - 1);
        const float fVolume = k.bInterface ? m.fVolume2 : m.fVolume;
        if (i < static_cast<int32_t>(vBars.size())) {
            T_BaseBar& o = vBars[static_cast<size_t>(i)];
            o.fHigh = std::max(o.fHigh, m.fHigh);
            // A low of 0 is no price and must not win the minimum.
            if (m.fLow != 0 && m.fLow < o.fLow) o.fLow = m.fLow;
            o.fClose = m.fClose;
            o.fVolume += fVolume;
            continue;
        }
        // Bars without a record are filled flat at the last close, or at the reference before the
        // first trade, with volume 0. This keeps the index tied to the clock, and the times below
        // are computed from the index alone.
        while (static_cast<int32_t>(vBars.size()) < i) {
            const float f = vBars.empty() ? static_cast<float>(r.tHead.dReference) : vBars.back().fClose;
            vBars.push_back(T_BaseBar{f, f, f, f, 0});
        }
        vBars.push_back(T_BaseBar{m.fClose, m.fOpen, m.fHigh, m.fLow, fVolume});
    }
    T.clear();
    // Bars are stamped with their end: with s 32400, bar 0 is minute 541 of the trade day for
    // one-minute bars and minute 545 for five-minute bars.
    for (size_t j = 0; j < vBars.size(); ++j)
        T.push_back(D * 1440 + (static_cast<int32_t>(j + 1) * b + s) / 60);
    return static_cast<int>(vBars.size());
}

int C_TarnGetRTData::iBarsFromArrangement(const T_RawSeries& r, std::vector<double>& V, std::vector<int32_t>& T) {
    C_ArrangeMin2* p = m_oDataManager.pGetArrangement(r.tHead.szStockID, r.tHead.wPeriodKind);
    std::vector<T_MinuteBar> vBars;
    if (p == nullptr || !p->bGetBars(vBars)) return 0;
    const int iRule = iRealTimeRule(r.tHead.wFieldCode);
    for (const T_MinuteBar& b : vBars) {
        // These times are seconds that include the day, unlike the minute records, which count
        // within the day. Second 176460 gives key 2941, date 2880 and time 61.
        T.push_back(b.iTime / 60);
        switch (iRule) {
        case RT_OPEN: V.push_back(b.fOpen); break;
        case RT_HIGH: V.push_back(b.fHigh); break;
        case RT_LOW: V.push_back(b.fLow); break;
        case RT_VOLUME: V.push_back(b.fVolume); break;
        case RT_DATE: V.push_back(static_cast<double>(b.iTime / 86400 * 1440)); break;
        case RT_TIME: V.push_back(static_cast<double>(b.iTime / 60 % 1440)); break;
        case RT_DATETIME: V.push_back(static_cast<double>(b.iTime / 60)); break;
        default: V.push_back(b.fClose); break;
        }
        // Kept for the fills in vGroupFixedBars, whose close and volume rules do not look at them.
        if (iRule == RT_OPEN || iRule == RT_HIGH || iRule == RT_LOW) m_vBaseCloses.push_back(b.fClose);
    }
    return static_cast<int>(vBars.size());
}

// adK holds close, open, high, low and volume in that order. Code 10 is not the volume so far but
// the estimate for the whole day. -1 says that the code has no value here.
double C_TarnGetRTData::dFieldOfK(const T_RawSeries& r, const double (&adK)[5]) {
    const int iCode = r.tHead.wFieldCode;
    if (iCode >= 1 && iCode <= 5) return adK[iCode - 1];
    if (iCode >= 6 && iCode <= 9) return adK[iCode - 6];
    if (iCode != 10) return -1;
    const int64_t llNow = m_pInputs->llNowSeconds() - kSecondsCountBase;
    // The second remainder keeps the minute within the day even when the difference is negative.
    const int iMinuteOfDay = static_cast<int>(((llNow % 86400) + 86400) % 86400 / 60);
    const std::shared_ptr<const T_GuessTable> p = m_pInputs->pGuessTable();
    return dEstimateDayVolume(adK[4], iMinuteOfDay, m_pInputs->iTradingMinutes(), p.get(), m_tEstimate);
}

namespace {

// The day of a futures record: the tick's date with month and day
// replaced, the year advanced when January follows a later month.
int32_t iRTDayOfMonthDay(int64_t llSeconds, int32_t iMonth, int32_t iDay) {
    T_PacketDate d{};
    T_PacketTime t{};
    vSecondsToDateTime(llSeconds, d, t);
    const int iTickMonth = d.byMonth;
    if (iMonth == 1 && iTickMonth > iMonth) ++d.iYear;
    d.byMonth = static_cast<uint8_t>(iMonth);
    d.byDay = static_cast<uint8_t>(iDay);
    // The tick's time of day is still in t; the whole-number division drops it.
    return static_cast<int32_t>((lDateTimeToSeconds(d, t) - kSecondsCountBase) / kSecondsPerDay);
}

}  // namespace

// The inputs' answer parses the text and resolves it through the commodity
// lookup, a copy of its current status: asked once per reader and text, as
// the data manager keeps each code's kind, not at every refresh.
int C_TarnGetRTData::iKeyKindOf(const char* pszStockID) {
    const auto it = m_mKeyKinds.find(pszStockID);
    if (it != m_mKeyKinds.end()) return it->second;
    const int iKind = m_pInputs->iKeyKind(pszStockID);
    // A text that does not parse is not remembered, so it is asked again at the next call.
    if (iKind >= 0) m_mKeyKinds.emplace(pszStockID, iKind);
    return iKind;
}

// Fills adK in the order dFieldOfK expects and may move iDay from the trade day to the bar's own
// day. On false the caller writes a bar of 0 at the trade day and ignores both outputs.
bool C_TarnGetRTData::bGetTodayBar(const T_RawSeries& r, int iTradeDay, double (&adK)[5], int32_t& iDay) {
    const std::string sCode(r.tHead.szStockID);
    iDay = iTradeDay;
    const int iKeyKind = iKeyKindOf(r.tHead.szStockID);
    if (iKeyKind == 1 || iKeyKind == 2) {
        const int32_t iMonth = m_oDataManager.lGetQuoteValue(sCode, 50);
        const int32_t iDayOfMonth = m_oDataManager.lGetQuoteValue(sCode, 51);
        // Only kind 1 takes its day from the quote fields and so needs a tick and a usable month
        // and day; kind 2 stays on the trade day.
        if (iKeyKind == 1) {
            std::vector<N_FormulaData::T_ManagedTick> vTicks;
            m_oDataManager.rMarket().vSelectionTicks(sCode, vTicks);
            if (vTicks.empty()) return false;
            if ((iMonth & 0x8000) != 0 || (iDayOfMonth & 0x8000) != 0 || iMonth < 1 || iMonth > 12 ||
                iDayOfMonth < 1 || iDayOfMonth > 31)
                return false;
            iDay = iRTDayOfMonthDay(m_oDataManager.lGetQuoteValue(sCode, 8), iMonth, iDayOfMonth);
        }
        // Prices are whole numbers with this many decimals: 12345 with 2 decimals is 123.45. The
        // volume is not scaled.
        const int iDecimals = std::clamp(static_cast<int>(m_oDataManager.lGetQuoteValue(sCode, 47)), 0, 9);
        const double dDiv = std::pow(10.0, iDecimals);
        const int kFields[4] = {9, 2, 3, 4};
        for (int i = 0; i < 4; ++i) adK[i] = m_oDataManager.lGetQuoteValue(sCode, kFields[i]) / dDiv;
        adK[4] = m_oDataManager.lGetQuoteValue(sCode, 35);
        return true;
    }
    if (iKeyKind == 3) {
        // The order of the names fixes the indexes into a: decimals, trade price, trade day, open,
        // high, low, total volume. Changing it means changing the reads below.
        static const char* const kNames[7] = {"小數位數", "成交價", "交易日", "開盤價", "最高價", "最低價", "總成交量"};
        int32_t a[7] = {};
        if (!m_oDataManager.rMarket().bStatusFields(sCode, kNames, 7, a)) return false;
        // A whole number of the form YYYYMMDD, taken apart by division. The day goes into
        // T_PacketDate ahead of the month, while llDaysFromEpoch takes the month first.
        const int32_t iDate = a[2];
        if (iDate <= 0 || !bIsValidPacketDate(T_PacketDate{iDate / 10000, static_cast<uint8_t>(iDate % 100),
                                                             static_cast<uint8_t>(iDate / 100 % 100)}))
            return false;
        const double dDiv = std::pow(10.0, std::clamp(static_cast<int>(a[0]), 0, 9));
        adK[0] = a[1] / dDiv;
        adK[1] = a[3] / dDiv;
        adK[2] = a[4] / dDiv;
        adK[3] = a[5] / dDiv;
        adK[4] = a[6];
        iDay = static_cast<int32_t>(llDaysFromEpoch(iDate / 10000, iDate / 100 % 100, iDate % 100));
        return true;
    }
    if (iKeyKind == 0) {
        // The current record is asked for without the part after the first dot, as the history day
        // load does for its lookup.
        const std::string sStock = sCode.substr(0, sCode.find('.'));
        if (!m_oDataManager.bGetCurRecord(sStock, adK)) return false;
        if (m_oDataManager.rKind(sStock).bInterface) adK[4] /= 1000;
        return true;
    }
    return false;
}

void C_TarnGetRTData::vGetDayBaseBar(const T_RawSeries& r, int iTradeDay, std::vector<double>& V,
                                     std::vector<int32_t>& T) {
    const std::string sCode(r.tHead.szStockID);
    double adK[5] = {};
    // With both quote fields set, kind 1 can deliver the night session's bar first. It must
    // precede today's bar, because vMergeDayBars folds the list from front to back.
    if (iKeyKindOf(r.tHead.szStockID) == 1 && m_oDataManager.lGetQuoteValue(sCode, 52) != 0 &&
        m_oDataManager.lGetQuoteValue(sCode, 53) != 0) {
        int32_t iLatest = 0;
        if (m_oDataManager.bGetNightSessionK(sCode, adK, iLatest)) {
            const double d = dFieldOfK(r, adK);
            V.push_back(d == -1 ? r.tHead.dReference : d);
            T.push_back(iRTDayOfMonthDay(iLatest, m_oDataManager.lGetQuoteValue(sCode, 52),
                                         m_oDataManager.lGetQuoteValue(sCode, 53)));
        }
    }
    int32_t iDay = iTradeDay;
    const int iCode = r.tHead.wFieldCode;
    // A successful call overwrites the night values in adK, so the same array serves both bars.
    if (iCode >= 1 && iCode <= 10 && bGetTodayBar(r, iTradeDay, adK, iDay)) {
        V.push_back(dFieldOfK(r, adK));
        T.push_back(iDay);
        return;
    }
    // Keeps V and T from being empty. vUpdateDay reads a price of 0 as no trade yet for
    // commodities outside the futures kernel.
    V.push_back(0);
    T.push_back(iTradeDay);
}

namespace {

// Forwards each question to the running program and keeps no state of its own.
class C_ProgramRealTimeInputs final : public I_RealTimeInputs {
public:
    int iTradeDay() override { return N_FormulaData::C_PLOV_STOCK_SERVICE::iGetTradeDay(); }
    int iTradingMinutes() override { return iGetTradingMinutesOrZero(); }
    int64_t llNowSeconds() override { return lGetNowSeconds(); }
    std::shared_ptr<const T_GuessTable> pGuessTable() override { return pGetGuessTable(); }
    int iKeyKind(const char* pszStockID) override {
        C_StockIDKey k;
        k.bParse(pszStockID);
        return k.bValid() ? k.iKind() : -1;
    }
};

}  // namespace

// Created at the first call and kept until the program ends, so readers may hold the pointer
// without owning it.
I_RealTimeInputs& rProgramRealTimeInputs() {
    static C_ProgramRealTimeInputs s_inputs;
    return s_inputs;
}

}  // namespace RTData
