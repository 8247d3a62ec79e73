/*
 * Turns dividend events into bar times and moves a bar's four prices across them. Either bLoad or
 * vSetEvents fills the sorted list, and m_lRefTime must be set too before bTranslateRecord, which
 * compares the period keys of bar, reference and event to pick the events that count. bNextEvent
 * relies on the same sorting.
 */
#include "chart/view/ChartDivTranslate.h"

#include "foundation/BugOut.h"
#include "kernel/DivTranslate.h"

#include <algorithm>

namespace {
// Noon of the store's ex-date (seconds of the day at 00:00) in seconds; 0 when it is no date.
int32_t lNoonOfDate(int32_t lDate) {
    if (lDate <= 0) return 0;
    // Computed in 64 bits; a noon past INT32_MAX counts as no date.
    const int64_t ll = static_cast<int64_t>(N_GUI::iDivDayOfDate(lDate)) * 86400 + 43200;
    return ll <= INT32_MAX ? static_cast<int32_t>(ll) : 0;
}
}  // namespace

bool C_ChartDivTranslate::bLoad(const std::string& sCode) {
    N_GUI::C_DivTranslate oStore;
    std::vector<T_ChartDivEvent> v;
    if (oStore.vLoad(sCode)) {
        for (const N_GUI::T_DivEvent& e : oStore.m_vEvents) {
            const int32_t t = lNoonOfDate(e.lDate);
            if (t == 0) {
                iBugOut(0, "[Tek] dividend row of %s with the date %d left out", sCode.c_str(), e.lDate);
                continue;
            }
            v.push_back({t, e.fEXR, e.fDIV});
        }
    }
    // Also runs after a failed load, so the events of an earlier code do not stay.
    vSetEvents(std::move(v));
    return m_bEventsLoaded;
}

void C_ChartDivTranslate::vSetEvents(std::vector<T_ChartDivEvent> v) {
    std::stable_sort(v.begin(), v.end(), [](const T_ChartDivEvent& a, const T_ChartDivEvent& b) { return a.lTime < b.lTime; });
    m_vEvents = std::move(v);
    m_iEventCount = static_cast<int32_t>(m_vEvents.size());
    m_bEventsLoaded = m_iEventCount > 0;
}

bool C_ChartDivTranslate::bIsFirstDay(int32_t te, T_PeriodKey f) {
    // Day 0, 1 January 1970, was a Thursday, hence the 4; day 4 gives 8 % 7 = 1, a Monday.
    const bool bMonday = (((te - 1) / 86400 + 4) % 7) == 1;
    if (f == &iWeekKey) return bMonday;
    if (f == &iMonthKey) {
        const int iDay = N_Tek::tCivilOf(static_cast<int64_t>(te) - 1 + N_Tek::kTimezoneBias).iDay;
        return iDay == 1 || (iDay == 2 && bMonday);
    }
    // Other keys count each event as a first-day one, so an event on a day bar's own day leaves
    // that bar unchanged.
    return true;
}

bool C_ChartDivTranslate::bTranslateRecord(const T_GRID_REC& tSource, T_GRID_REC& tOut, T_PeriodKey f) const {
    tOut = tSource;
    if (!f || m_vEvents.empty()) return true;
    const int R = f(m_lRefTime), K = f(tSource.lTime);
    float fClose = tSource.fClose, fOpen = tSource.fOpen, fHigh = tSource.fHigh, fLow = tSource.fLow;
    const bool bPeriodBars = f == &iWeekKey || f == &iMonthKey;
    if (K <= R) {
        for (auto it = m_vEvents.rbegin(); it != m_vEvents.rend(); ++it) {
            const int E = f(it->lTime);
            if (E > R) continue;
            // The list is sorted by time, so once an event's period precedes the bar's the rest do
            // too.
            if (E < K) break;
            const float F = 1.0f + it->fStock / 10.0f;
            // With a stock part of 1 and cash 2, F is 1.1 and 112 becomes (112 - 2) / 1.1 = 100.
            auto back = [&](float p) { return (p - it->fCash) / F; };
            if (E > K) {
                fClose = back(fClose);
                fOpen = back(fOpen);
                fHigh = back(fHigh);
                fLow = back(fLow);
            } else if (bPeriodBars && it->fStock < 0) {
                // A capital reduction inside the bar's own week or month is logged and changes no
                // price.
                iBugOut(0, "當日日期[%d] 減資日期[%d]", (tSource.lTime - 1) / 86400, (it->lTime - 1) / 86400);
            } else if (!bIsFirstDay(it->lTime, f)) {
                // The event lies inside the bar's period: the close is already on the later basis,
                // so open and high are converted and the range is widened to hold both ends.
                fOpen = back(fOpen);
                fHigh = back(fHigh);
                fHigh = std::max(fHigh, fClose);
                fLow = std::min(fLow, fOpen);
            }
        }
    } else {
        for (const T_ChartDivEvent& e : m_vEvents) {
            const int E = f(e.lTime);
            if (E <= R) continue;
            if (E > K) break;
            const float F = 1.0f + e.fStock / 10.0f;
            // The inverse of back: 100 * 1.1 + 2 = 112.
            auto forward = [&](float p) { return p * F + e.fCash; };
            if (E < K || bIsFirstDay(e.lTime, f)) {
                fClose = forward(fClose);
                fOpen = forward(fOpen);
                fHigh = forward(fHigh);
                fLow = forward(fLow);
            } else {
                // Here the open already has the earlier basis, so close and low are converted.
                fClose = forward(fClose);
                fLow = forward(fLow);
                fHigh = std::max(fHigh, fClose);
                fLow = std::min(fLow, fOpen);
            }
        }
    }
    tOut.fClose = fClose;
    tOut.fOpen = fOpen;
    tOut.fHigh = fHigh;
    tOut.fLow = fLow;
    return true;
}

bool C_ChartDivTranslate::bNextEvent(const T_GRID_REC& tBar, T_GRID_REC& tOut) const {
    for (const T_ChartDivEvent& e : m_vEvents) {
        if (e.lTime > tBar.lTime) {
            tOut.lTime = e.lTime;
            return true;
        }
    }
    return false;
}
