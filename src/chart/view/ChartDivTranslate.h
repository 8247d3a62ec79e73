#pragma once
// The ex-rights adjuster of the chart documents: a commodity's stock
// dividends, cash dividends and capital reductions, in bar time, convert a
// bar's close, open, high and low to the price basis of a reference time,
// period by period (day, week or month bars, by the document's bar key).
#include "chart/framework/GridRec.h"
#include "chart/framework/PeriodKeys.h"

#include <cstdint>
#include <string>
#include <vector>

// One event: its time in bar-time seconds (noon of its day, so that
// (t - 1) / 86400 is the day), the stock part s per 10 shares (negative: a
// capital reduction) and the cash part c. F = 1 + s / 10.
struct T_ChartDivEvent {
    int32_t lTime = 0;
    float fStock = 0;
    float fCash = 0;
};

class C_ChartDivTranslate {
public:
    virtual ~C_ChartDivTranslate() = default;

    // The events of the commodity's code text from the dividend store; the
    // store's yyyymmdd dates become noon of their day. False when there are none.
    bool bLoad(const std::string& sCode);
    // Events given directly, sorted here by time (tests, other stores).
    void vSetEvents(std::vector<T_ChartDivEvent> v);

    // The bar with close, open, high and low on the basis of m_lRefTime
    // under the period key f; every other field copied.
    bool bTranslateRecord(const T_GRID_REC& tSource, T_GRID_REC& tOut, T_PeriodKey f) const;
    // The first event later than the bar's time: its time in tOut.lTime.
    bool bNextEvent(const T_GRID_REC& tBar, T_GRID_REC& tOut) const;
    // Whether the event at te falls on the first trading day of its period.
    static bool bIsFirstDay(int32_t te, T_PeriodKey f);

    int32_t m_lRefTime = 0;
    bool m_bEventsLoaded = false;
    std::vector<T_ChartDivEvent> m_vEvents;
    int32_t m_iEventCount = 0;
};
