// The bar building of a load: the history store's merge onto common axes
// with its fills, and one builder per field kind that groups the history
// by the multiplier and joins today's bars of the real-time reader.
#include "formula/data/BarBuilding.h"

#include "formula/data/FS2DataManager.h"
#include "formula/data/SeriesFields.h"
#include "formula/data/TarnGetRTData.h"

#include <algorithm>
#include <cstring>

namespace N_FormulaData {

namespace {

// Loads the requested series, lines them up on one time axis per period kind, then groups the bars
// and joins today's live ones. vBuildAllBars runs this in two passes: the first puts the series
// through T_HistoryStore::vMerge, the second hands the stored series to bBuildOne, which picks a
// builder by field and data kind. The passes must not be interleaved, because a later merge may
// still insert bars into series stored earlier. Requests and stored series are matched by index,
// so vMerge has to add exactly one entry per call.
bool bBBIntraday(int iKind) { return iKind == PERIOD_MIN1 || iKind == PERIOD_MIN5; }

// The bucket a time falls in for comparisons: the day, week or month of a
// day number; intraday minute keys as they are.
int32_t iBBBucket(int iKind, int32_t t) {
    if (iKind == PERIOD_WEEK || iKind == PERIOD_MONTH) return C_FS2DataManager::iPeriodKey(iKind, t);
    return t;
}

// Index of the last group when values are grouped by n, rounding up: 7 values by 3 make (7 + 2) /
// 3 = 3 groups, so 2. No values also gives 0, the same as a single group, so byHasHistory is
// needed to tell the two apart.
int32_t iBBLastBar(size_t uCount, int n) {
    if (uCount == 0) return 0;
    const size_t un = static_cast<size_t>(std::max(n, 1));
    return static_cast<int32_t>((uCount + un - 1) / un) - 1;
}

enum E_BBRule { BB_C, BB_O, BB_H, BB_L, BB_V };

// Codes 6 to 9 repeat the order of 1 to 4: close, open, high, low. Other codes fall to the close
// rule.
int iBBPriceRule(int iCode) {
    switch (iCode) {
    case 2: case 7: return BB_O;
    case 3: case 8: return BB_H;
    case 4: case 9: return BB_L;
    default: return BB_C;
    }
}

// One bar of the values f..l by the series' rule, ending at l's time.
void vBBCombine(int iRule, const std::vector<double>& V, const std::vector<int32_t>& T, size_t f, size_t l,
                std::vector<double>& vOut, std::vector<int32_t>& vOutTimes) {
    // Starting from the first value is the whole of the open rule, which no branch below touches.
    // Values 5, 9, 3 give open 5, high 9, low 3, close 3 and volume 17.
    double d = V[f];
    for (size_t k = f + 1; k <= l; ++k) {
        if (iRule == BB_C) d = V[k];
        else if (iRule == BB_H) d = std::max(d, V[k]);
        else if (iRule == BB_L) d = std::min(d, V[k]);
        else if (iRule == BB_V) d += V[k];
    }
    vOut.push_back(d);
    vOutTimes.push_back(T[l]);
}

// Groups of n from the oldest, the last possibly shorter.
void vBBGroup(int iRule, int n, const std::vector<double>& V, const std::vector<int32_t>& T,
              std::vector<double>& vOut, std::vector<int32_t>& vOutTimes) {
    // A surplus value or time without its partner is dropped.
    const size_t c = std::min(V.size(), T.size());
    const size_t un = static_cast<size_t>(std::max(n, 1));
    for (size_t f = 0; f < c; f += un) {
        // Inclusive end, cut at the last value: 7 values by 3 give the groups 0-2, 3-5 and 6-6.
        const size_t l = std::min(c, f + un) - 1;
        vBBCombine(iRule, V, T, f, l, vOut, vOutTimes);
    }
}

// Groups of up to n bars of one calendar day.
void vBBGroupByDay(int iRule, int n, const std::vector<double>& V, const std::vector<int32_t>& T,
                   std::vector<double>& vOut, std::vector<int32_t>& vOutTimes) {
    const size_t c = std::min(V.size(), T.size());
    const size_t un = static_cast<size_t>(std::max(n, 1));
    size_t f = 0;
    while (f < c) {
        // Times here are minutes, 1440 to a day, so the quotient is the day. A group ends at n
        // bars or at the day's last bar, whichever comes first: days of 4 and 2 bars by 3 give
        // groups of 3, 1 and 2.
        size_t l = f;
        while (l + 1 < c && l + 1 - f < un && T[l + 1] / 1440 == T[f] / 1440) ++l;
        vBBCombine(iRule, V, T, f, l, vOut, vOutTimes);
        f = l + 1;
    }
}

int iBBCombineRule(int iRule) {
    switch (iRule) {
    case BB_O: return RTData::RT_OPEN;
    case BB_H: return RTData::RT_HIGH;
    case BB_L: return RTData::RT_LOW;
    case BB_V: return RTData::RT_VOLUME;
    default: return RTData::RT_CLOSE;
    }
}

// What a builder learns about the history part of its series; vBuildAllBars copies it to the
// request's header. The defaults describe a series without history.
struct T_BBResult {
    uint8_t byHasHistory = 0;
    int32_t iLastHistoryBar = 0;
    double dReference = 0;
    int32_t iReferenceKey = 0;
};

// Day, week and month prices.
void vBuildDay(const T_RawSeries& S, T_RawSeries& out, RTData::FS_RealTimeClassFont& rRT, T_BBResult& res) {
    const int iKind = S.tHead.wPeriodKind;
    const int n = S.tHead.wMultiplier;
    const int iRule = iBBPriceRule(S.tHead.wFieldCode);
    std::vector<double> V = S.vValues;
    std::vector<int32_t> T = S.vTimes;
    const bool bHistory = !V.empty();
    res.byHasHistory = bHistory;
    // Counted before today's bars join, so it marks the last group that holds history even when
    // today extends that group.
    res.iLastHistoryBar = iBBLastBar(V.size(), n);
    if (bHistory) {
        // The newest single value, before any grouping. It also stands in below for a live value
        // of 0 that starts a new bar.
        res.dReference = V.back();
        res.iReferenceKey = T.back();
    }
    // When the history already holds today, joining the live bars would count the day twice.
    if (!S.tHead.byHasToday) {
        std::vector<double> X;
        std::vector<int32_t> XT;
        if (rRT.iGetBaseBars(S, X, XT) != -1) {
            for (size_t i = 0; i < X.size() && i < XT.size(); ++i) {
                const double x = X[i];
                const int32_t t = XT[i];
                const bool bOn = iRule == BB_O ? !T.empty() : bHistory;
                // A live bar in the same day, week or month as the last bar updates that bar
                // instead of adding one.
                if (bOn && !T.empty() && iBBBucket(iKind, T.back()) == iBBBucket(iKind, t)) {
                    if (iRule == BB_C) {
                        // A close that is not positive leaves both the value and the time as they
                        // were.
                        if (x > 0) {
                            V.back() = x;
                            T.back() = t;
                        }
                    } else if (iRule == BB_O) {
                        // The period's open was set by its first bar, so only the time moves on.
                        if (t != 0) T.back() = t;
                    } else if (iRule == BB_H) {
                        V.back() = std::max(V.back(), x);
                        T.back() = t;
                    } else {
                        // Without the test for 0, an empty live low would undercut every positive
                        // price.
                        if (x != 0 && x < V.back()) V.back() = x;
                        T.back() = t;
                    }
                } else {
                    V.push_back(x == 0 ? res.dReference : x);
                    T.push_back(t);
                }
            }
        }
    }
    // Grouping comes after the join, so today can fill up a group the history left short: 7 days
    // by 3 plus one new day give groups of 3, 3 and 2.
    vBBGroup(iRule, n, V, T, out.vValues, out.vTimes);
}

// Day, week and month volumes and the large-trader kind.
void vBuildDayVolume(const T_RawSeries& S, T_RawSeries& out, RTData::FS_RealTimeClassFont& rRT, T_BBResult& res) {
    const int iKind = S.tHead.wPeriodKind;
    const size_t un = static_cast<size_t>(std::max<int>(S.tHead.wMultiplier, 1));
    std::vector<double> V = S.vValues;
    std::vector<int32_t> T = S.vTimes;
    res.byHasHistory = !V.empty();
    res.iLastHistoryBar = iBBLastBar(V.size(), S.tHead.wMultiplier);
    if (!V.empty()) {
        // A short last group has its sum so far as the reference: 8 values by 3 start at 8 / 3 * 3
        // = 6 and add the values at 6 and 7.
        if (V.size() % un != 0) {
            res.dReference = 0;
            for (size_t k = V.size() / un * un; k < V.size(); ++k) res.dReference += V[k];
        } else {
            res.dReference = V.back();
        }
        res.iReferenceKey = T.back();
    }
    if (!S.tHead.byHasToday) {
        std::vector<double> X;
        std::vector<int32_t> XT;
        if (rRT.iGetBaseBars(S, X, XT) != -1) {
            for (size_t i = 0; i < X.size() && i < XT.size(); ++i) {
                if (!T.empty() && iBBBucket(iKind, T.back()) == iBBBucket(iKind, XT[i])) {
                    // Only a later day is added to the period's volume. On an equal time the
                    // history already counts that day, and its figure stands.
                    if (T.back() < XT[i]) V.back() += X[i];
                    T.back() = XT[i];
                } else {
                    V.push_back(X[i]);
                    T.push_back(XT[i]);
                }
            }
        }
    }
    vBBGroup(BB_V, S.tHead.wMultiplier, V, T, out.vValues, out.vTimes);
}

// One session found is enough; the pairs themselves and the international flag are not used.
bool bBBSessionMode(const T_RawSeries& S, RTData::FS_RealTimeClassFont& rRT) {
    T_MinutePair a[4];
    bool bInternational = false;
    return rRT.iGetSessions(S.tHead.szStockID, bInternational, a, 4) >= 1;
}

// One- and five-minute prices and volumes.
void vBuildIntraday(int iRule, const T_RawSeries& S, T_RawSeries& out, RTData::FS_RealTimeClassFont& rRT,
                    T_BBResult& res) {
    const int n = std::max<int>(S.tHead.wMultiplier, 1);
    const int iKind = S.tHead.wPeriodKind;
    const bool bSessions = bBBSessionMode(S, rRT);
    std::vector<double>& O = out.vValues;
    std::vector<int32_t>& OT = out.vTimes;
    if (bSessions) RTData::vCombineMinuteBars(iBBCombineRule(iRule), iKind, n, S.vValues, S.vTimes, O, OT);
    else vBBGroupByDay(iRule, n, S.vValues, S.vTimes, O, OT);
    // Taken from the grouped output while it holds history alone, since today's bars go into the
    // same vectors further down.
    res.byHasHistory = !O.empty();
    res.iLastHistoryBar = O.empty() ? 0 : static_cast<int32_t>(O.size()) - 1;
    res.dReference = S.tHead.dReference;
    res.iReferenceKey = S.tHead.iReferenceKey;
    if (S.tHead.byHasToday) return;
    std::vector<double> V;
    std::vector<int32_t> T;
    const int iDay = rRT.iGetBaseBars(S, V, T);
    if (iDay <= 0 || V.size() != T.size() || V.empty()) return;
    if (bSessions) {
        RTData::vCombineMinuteBars(iBBCombineRule(iRule), iKind, n, V, T, O, OT);
        return;
    }
    const size_t c = V.size();
    const size_t un = static_cast<size_t>(n);
    // Groups start anew at today's first bar, so a short last group of the history is not filled
    // up by today's minutes. 12 bars by 5 give 0-4, 5-9 and the unfinished 10-11.
    for (size_t f = 0; f < c; f += un) {
        const size_t l = std::min(c, f + un) - 1;
        const bool bFull = l - f + 1 == un;
        const auto b = V.begin() + static_cast<ptrdiff_t>(f), e = V.begin() + static_cast<ptrdiff_t>(l) + 1;
        double d = 0;
        int32_t t = T[l];
        switch (iRule) {
        case BB_O:
            d = V[f];
            // An unfinished bar carries its first minute's time. A full one carries its last,
            // unless its open has to be borrowed.
            if (!bFull) t = T[f];
            else if (d <= 0) {
                // Borrowed from the minute just before the group, or from the reference for
                // today's first group.
                d = f == 0 ? res.dReference : V[f - 1];
                t = T[f];
            }
            break;
        case BB_H:
            // An unfinished bar's high is never below 0; a full group without a positive high
            // takes its last value as it is.
            d = std::max(0.0, *std::max_element(b, e));
            if (bFull && d <= 0) d = V[l];
            break;
        case BB_L:
            d = *std::min_element(b, e);
            if (bFull && d <= 0) d = V[l];
            break;
        case BB_V:
            for (auto k = b; k != e; ++k) d += *k;
            break;
        default:
            d = V[l];
            // Repeats the bar before, which for today's first group is the last history bar.
            if (bFull && d <= 0) d = O.empty() ? 0.0 : O.back();
            break;
        }
        O.push_back(d);
        OT.push_back(t);
    }
}

// A minute key of 14945 is day 10, minute 545: it gives 14400 for code 202, 545 for 203 and 14945
// otherwise. With bDayTimes the key is a day number without a time of day, so 10 gives 14400 and
// code 203 gives 0. Multiplying by 1440.0 keeps the product out of 32-bit integer range limits.
double dBBDateValue(int iCode, int32_t t, bool bDayTimes) {
    if (bDayTimes) return iCode == 203 ? 0.0 : t * 1440.0;
    if (iCode == 202) return static_cast<double>(t / 1440 * 1440);
    if (iCode == 203) return static_cast<double>(t % 1440);
    return static_cast<double>(t);
}

// DATE, TIME and DATETIME at the minute kinds: from each bar's last time.
void vBuildIntradayDate(const T_RawSeries& S, T_RawSeries& out, RTData::FS_RealTimeClassFont& rRT, T_BBResult& res) {
    const int iCode = S.tHead.wFieldCode;
    const size_t un = static_cast<size_t>(std::max<int>(S.tHead.wMultiplier, 1));
    std::vector<double> vIgnored;
    std::vector<int32_t> T;
    // Only the times are wanted, and the rule has no effect on them. The values still go in
    // because their count limits the groups.
    vBBGroupByDay(BB_C, S.tHead.wMultiplier, S.vValues, S.vTimes, vIgnored, T);
    res.byHasHistory = !T.empty();
    res.iLastHistoryBar = T.empty() ? 0 : static_cast<int32_t>(T.size()) - 1;
    res.dReference = S.tHead.dReference;
    res.iReferenceKey = S.tHead.iReferenceKey;
    if (!S.tHead.byHasToday) {
        std::vector<double> V;
        std::vector<int32_t> X;
        // Each group of live times gives its last one: 7 times by 3 give those at 2, 5 and 6.
        if (rRT.iGetBaseBars(S, V, X) > 0)
            for (size_t f = 0; f < X.size(); f += un) T.push_back(X[std::min(X.size(), f + un) - 1]);
    }
    for (int32_t t : T) {
        out.vValues.push_back(dBBDateValue(iCode, t, false));
        out.vTimes.push_back(t);
    }
}

// DATE, TIME and DATETIME at the day kinds: from the day numbers only.
void vBuildDayDate(const T_RawSeries& S, T_RawSeries& out, RTData::FS_RealTimeClassFont& rRT, T_BBResult& res) {
    const int iKind = S.tHead.wPeriodKind;
    std::vector<int32_t> T = S.vTimes;
    res.byHasHistory = !T.empty();
    res.iLastHistoryBar = iBBLastBar(T.size(), S.tHead.wMultiplier);
    res.dReference = S.tHead.dReference;
    res.iReferenceKey = S.tHead.iReferenceKey;
    if (!S.tHead.byHasToday) {
        std::vector<double> V;
        std::vector<int32_t> X;
        const int d = rRT.iGetBaseBars(S, V, X);
        // With two live days, the first may fall in the last day, week or month of the history and
        // then only moves its time, while the second is appended without a comparison.
        if (X.size() == 2) {
            if (!T.empty() && iBBBucket(iKind, T.back()) == iBBBucket(iKind, X[0])) T.back() = X[0];
            else T.push_back(X[0]);
            T.push_back(X[1]);
        } else if (d >= 1) {
            // Here the reader's return value itself serves as the day number.
            if (!T.empty() && iBBBucket(iKind, T.back()) == iBBBucket(iKind, d)) T.back() = d;
            else T.push_back(d);
        }
    }
    // vBBGroup stops at the shorter of its two inputs, so it needs a value for each time even
    // though the values are thrown away.
    const std::vector<double> V(T.size(), 0.0);
    std::vector<double> vIgnored;
    std::vector<int32_t> G;
    vBBGroup(BB_C, S.tHead.wMultiplier, V, T, vIgnored, G);
    for (int32_t t : G) {
        out.vValues.push_back(dBBDateValue(S.tHead.wFieldCode, t, true));
        out.vTimes.push_back(t);
    }
}

// The chip, margin, fundamentals and broker kinds.
void vBuildSupplementary(const T_RawSeries& S, T_RawSeries& out, const T_BuildDays& tDays, T_BBResult& res) {
    const int iKind = S.tHead.wPeriodKind;
    const int n = std::max<int>(S.tHead.wMultiplier, 1);
    std::vector<double> V;
    std::vector<int32_t> T;
    // Entries of one week or month are summed into a single value, dated by the last of them,
    // before the multiplier is applied.
    if (iKind == PERIOD_WEEK || iKind == PERIOD_MONTH) {
        for (size_t i = 0; i < S.vValues.size() && i < S.vTimes.size(); ++i) {
            const int32_t t = S.vTimes[i];
            if (!T.empty() && iBBBucket(iKind, T.back()) == iBBBucket(iKind, t)) {
                V.back() += S.vValues[i];
                T.back() = t;
            } else {
                V.push_back(S.vValues[i]);
                T.push_back(t);
            }
        }
    } else {
        V = S.vValues;
        T = S.vTimes;
        // Both are cut to the shorter length. T goes first, as V then takes its size.
        T.resize(std::min(T.size(), V.size()));
        V.resize(T.size());
    }
    res.byHasHistory = !V.empty();
    res.iLastHistoryBar = iBBLastBar(V.size(), n);
    res.dReference = S.tHead.dReference;
    res.iReferenceKey = S.tHead.iReferenceKey;
    const int32_t iToday = tDays.iClockDay;
    if (iToday <= 0) {
        // No day known: no bar for today.
    } else if (V.empty() || S.tHead.wFieldCode == 0) {
        // Without history, or with field code 0, today's bar is added as 0 and no times are
        // compared.
        V.push_back(0.0);
        T.push_back(iToday);
    } else if (T.back() < iToday) {
        // Reached only when the history ends before today. A non-additive field at multiplier 1
        // carries its last value on, dated by the trade day; otherwise a 0 is added, which leaves
        // a group's sum unchanged.
        if (!bIsAdditiveField(S.tHead.wFieldCode) && n == 1) {
            V.push_back(V.back());
            T.push_back(tDays.iTradeDay);
        } else {
            V.push_back(0.0);
            T.push_back(iToday);
        }
    }
    const size_t un = static_cast<size_t>(n);
    for (size_t f = 0; f < V.size(); f += un) {
        const size_t l = std::min(V.size(), f + un) - 1;
        double d = 0;
        for (size_t k = f; k <= l; ++k) d += V[k];
        // At the minute kinds the bars keep their times but hold 0 in place of the sum.
        out.vValues.push_back(bBBIntraday(iKind) ? 0.0 : d);
        out.vTimes.push_back(T[l]);
    }
}

// Builds one series; false when no builder serves its field and kind.
bool bBuildOne(const T_RawSeries& S, T_RawSeries& out, RTData::FS_RealTimeClassFont& rRT, const T_BuildDays& tDays,
               T_BBResult& res) {
    const int iCode = S.tHead.wFieldCode;
    const int iPeriod = S.tHead.wPeriodKind;
    // The data kind, not the period asked for, picks the builder: a daily supplementary field
    // requested at a minute period has to reach vBuildSupplementary.
    const int k = iDataKindOfField(iCode, iPeriod);
    const bool bDate = iCode >= 202 && iCode <= 204;
    if (k == PERIOD_MIN1 || k == PERIOD_MIN5) {
        if (iCode >= 1 && iCode <= 5) {
            // Indexed by the code minus 1, so code 3 gives BB_H.
            static constexpr int kRules[5] = {BB_C, BB_O, BB_H, BB_L, BB_V};
            vBuildIntraday(kRules[iCode - 1], S, out, rRT, res);
            return true;
        }
        if (bDate) {
            vBuildIntradayDate(S, out, rRT, res);
            return true;
        }
        return false;
    }
    if (k >= PERIOD_DAY && k <= PERIOD_MONTH) {
        if (iCode >= 1 && iCode <= 4) {
            vBuildDay(S, out, rRT, res);
            return true;
        }
        if (iCode >= 6 && iCode <= 9) {
            vBuildDay(S, out, rRT, res);
            return true;
        }
        if (iCode == 5 || (iCode >= 10 && iCode <= 12)) {
            vBuildDayVolume(S, out, rRT, res);
            return true;
        }
        if (bDate) {
            vBuildDayDate(S, out, rRT, res);
            return true;
        }
        return false;
    }
    if (k == KIND_TOPJP) {
        vBuildDayVolume(S, out, rRT, res);
        return true;
    }
    // A range test that relies on the order of the kind constants; a new kind placed between these
    // two would land here as well.
    if (k >= KIND_NEWBASIC && k <= KIND_TWF) {
        vBuildSupplementary(S, out, tDays, res);
        return true;
    }
    return false;
}

}  // namespace

double dFillValue(const T_RawSeries& rFill, int32_t t) {
    if (rFill.vValues.empty() || rFill.vTimes.empty()) return 0.0;
    bool bFound = false;
    const int32_t r = iSearchAscending(rFill.vTimes, t, bFound);
    // Position 0 has no bar before it to take a value from.
    if (r == 0 || r == kNoIndex) return 0.0;
    const size_t u = static_cast<size_t>(r - 1);
    return u < rFill.vValues.size() ? rFill.vValues[u] : 0.0;
}

T_RawSeries tLoadRequestOf(const T_RawSeries& r) {
    T_RawSeries w;
    w.vSetStockID(r.tHead.szStockID);
    w.vSetFieldName(r.tHead.szFieldName);
    w.vParameters = r.vParameters;
    // The code is derived from the field name, not taken from the request's header; vBuildAllBars
    // later writes it back to the request.
    w.tHead.wFieldCode = static_cast<uint16_t>(iSeriesFieldCode(r.tHead.szFieldName));
    w.tHead.wMultiplier = r.tHead.wMultiplier;
    w.tHead.wPeriodKind = static_cast<uint16_t>(iDataKindOfField(w.tHead.wFieldCode, r.tHead.wPeriodKind));
    return w;
}

T_RawSeries T_HistoryStore::tFillSeries(const T_RawSeries& s) const {
    T_RawSeries f;
    // Without a loader the series stays empty, and dFillValue then gives 0.0.
    if (!m_fnLoad) return f;
    const int iCode = s.tHead.wFieldCode;
    f.vSetStockID(s.tHead.szStockID);
    f.vParameters = s.vParameters;
    f.tHead.wMultiplier = s.tHead.wMultiplier;
    // A missing open, high or low takes an earlier close, so codes 1 to 4 read series 1 and codes
    // 6 to 9 read series 6: code 8 gives 6. Other codes fill from their own series.
    const int iFill = iCode >= 1 && iCode <= 4 ? 1 : (iCode >= 6 && iCode <= 9 ? 6 : iCode);
    f.tHead.wFieldCode = static_cast<uint16_t>(iFill);
    f.vSetFieldName(iFill == 1 ? "C" : iFill == 6 ? "DIV_C" : s.tHead.szFieldName);
    f.tHead.wPeriodKind = static_cast<uint16_t>(iDataKindOfField(iFill, s.tHead.wPeriodKind));
    m_fnLoad(f);
    return f;
}

void T_HistoryStore::vMerge(T_RawSeries s) {
    const int p = s.tHead.wPeriodKind;
    const int f = s.tHead.wFieldCode;
    const bool bAdditive = bIsAdditiveField(f);
    // A daily supplementary series asked for at a minute kind keeps its own
    // day numbers: they are no minute keys of the axis.
    const bool bOwnTimes = bBBIntraday(p) && iDataKindOfField(f, p) >= KIND_NEWBASIC;
    auto it = std::find_if(vAxes.begin(), vAxes.end(), [p](const T_HistoryAxis& a) { return a.nPeriodKind == p; });
    // The first series of a period kind supplies the axis as it stands. A series with its own day
    // numbers neither starts an axis nor follows one.
    if (bOwnTimes || it == vAxes.end()) {
        if (!bOwnTimes) {
            T_HistoryAxis a;
            a.nPeriodKind = static_cast<int16_t>(p);
            std::memcpy(a.szStockID, s.tHead.szStockID, sizeof a.szStockID);
            // A copy, because s is moved into vLoaded just below.
            a.vTimes = s.vTimes;
            vAxes.push_back(std::move(a));
        }
        vLoaded.push_back(std::move(s));
        return;
    }
    // The fill series is read only when a value is missing.
    T_RawSeries tFill;
    bool bFillRead = false;
    auto dFill = [&](int32_t t) {
        if (!bFillRead) {
            tFill = tFillSeries(s);
            bFillRead = true;
        }
        return dFillValue(tFill, t);
    };
    std::vector<int32_t>& A = it->vTimes;
    std::vector<int32_t>& B = s.vTimes;
    std::vector<double>& SV = s.vValues;
    // Values and times must have equal length, as each insert below uses one index for both.
    SV.resize(B.size());
    T_GapList g;
    size_t a = 0, b = 0;
    // Both lists have to be ascending. Day axis 1, 2, 4 and series 2, 3, 4: the series gets 1 at
    // index 0, the axis gets 3 at index 2, and both end as 1, 2, 3, 4. Each insert moves both
    // indexes past the new entry.
    while (a < A.size() && b < B.size()) {
        // Compared by bucket, so two dates within one week match at the week kind, and each list
        // keeps its own date.
        const int32_t ka = iBBBucket(p, A[a]), kb = iBBBucket(p, B[b]);
        if (ka == kb) {
            ++a;
            ++b;
        } else if (kb < ka) {
            A.insert(A.begin() + static_cast<ptrdiff_t>(a), B[b]);
            // The position already counts the inserts made before it, so the gaps have to be
            // replayed in this order.
            g.vPositions.push_back(static_cast<int32_t>(a));
            g.vTimes.push_back(B[b]);
            ++a;
            ++b;
        } else {
            B.insert(B.begin() + static_cast<ptrdiff_t>(b), A[a]);
            // Ahead of the series' own first bar there is nothing to carry on, so the value is 0
            // whatever the field.
            SV.insert(SV.begin() + static_cast<ptrdiff_t>(b), bAdditive || b == 0 ? 0.0 : dFill(A[a]));
            ++a;
            ++b;
        }
    }
    for (; b < B.size(); ++b) {
        g.vPositions.push_back(static_cast<int32_t>(A.size()));
        g.vTimes.push_back(B[b]);
        A.push_back(B[b]);
    }
    for (; a < A.size(); ++a) {
        B.push_back(A[a]);
        SV.push_back(bAdditive ? 0.0 : dFill(A[a]));
    }
    if (!g.vTimes.empty()) {
        g.nPeriodKind = static_cast<int16_t>(p);
        g.nFieldCode = static_cast<int16_t>(f);
        std::memcpy(g.szStockID, s.tHead.szStockID, sizeof g.szStockID);
        vGaps.push_back(std::move(g));
        // Runs while s is not yet in vLoaded: s holds these bars already and would get them a
        // second time.
        vFillEarlier();
        // Emptied at once, or the next merge would insert the same bars again.
        vGaps.clear();
    }
    vLoaded.push_back(std::move(s));
}

void T_HistoryStore::vFillEarlier() {
    for (const T_GapList& g : vGaps) {
        for (T_RawSeries& L : vLoaded) {
            const int p = L.tHead.wPeriodKind;
            if (p != g.nPeriodKind) continue;
            // The same test as in vMerge: these series never joined the axis, so its positions
            // mean nothing to them.
            if (bBBIntraday(p) && iDataKindOfField(L.tHead.wFieldCode, p) >= KIND_NEWBASIC) continue;
            const bool bAdditive = bIsAdditiveField(L.tHead.wFieldCode);
            T_RawSeries tFill;
            // One read of the fill series serves all the gaps of this series; additive fields are
            // filled with 0 and need none.
            if (!bAdditive) tFill = tFillSeries(L);
            L.vValues.resize(L.vTimes.size());
            for (size_t i = 0; i < g.vPositions.size(); ++i) {
                const size_t c = std::min(static_cast<size_t>(g.vPositions[i]), L.vTimes.size());
                const int32_t t = g.vTimes[i];
                // Value and time go in at the same index c, which keeps the pairs aligned. A bar
                // put at the very front gets 0.
                L.vValues.insert(L.vValues.begin() + static_cast<ptrdiff_t>(c),
                                 !bAdditive && c != 0 ? dFillValue(tFill, t) : 0.0);
                L.vTimes.insert(L.vTimes.begin() + static_cast<ptrdiff_t>(c), t);
            }
        }
    }
}

void T_HistoryStore::vClear() {
    vLoaded.clear();
    vAxes.clear();
    vGaps.clear();
}

void vBuildAllBars(std::vector<T_RawSeries>& vRequested, const T_SeriesLoader& fnLoad,
                   RTData::FS_RealTimeClassFont& rRealTime, const T_BuildDays& tDays) {
    T_HistoryStore store(fnLoad);
    for (const T_RawSeries& r : vRequested) {
        T_RawSeries w = tLoadRequestOf(r);
        // Kinds 6 and 7 are accepted and get no bars.
        if (r.tHead.wPeriodKind <= PERIOD_MONTH && fnLoad) fnLoad(w);
        // The loader was given the data kind in this field; the axes and the builders go by the
        // period asked for.
        w.tHead.wPeriodKind = r.tHead.wPeriodKind;
        store.vMerge(std::move(w));
    }
    for (size_t i = 0; i < vRequested.size() && i < store.vLoaded.size(); ++i) {
        T_RawSeries& out = vRequested[i];
        const T_RawSeries& S = store.vLoaded[i];
        // The request is emptied first, so that a series skipped below ends without bars instead
        // of keeping old ones.
        out.vValues.clear();
        out.vTimes.clear();
        out.tHead.wFieldCode = S.tHead.wFieldCode;
        if (out.tHead.wPeriodKind > PERIOD_MONTH) continue;
        T_BBResult res;
        // A field and kind no builder serves (HOTPRICE, an ex-rights field
        // at minutes) leaves only this series without bars.
        if (!bBuildOne(S, out, rRealTime, tDays, res)) continue;
        out.tHead.byHasToday = S.tHead.byHasToday;
        out.tHead.byHasHistory = res.byHasHistory;
        out.tHead.iLastHistoryBar = res.iLastHistoryBar;
        out.tHead.iFirstBarHeld = 0;
        out.tHead.dReference = res.dReference;
        out.tHead.iReferenceKey = res.iReferenceKey;
    }
    store.vClear();
}

}  // namespace N_FormulaData
