/*
 * Holds the process-wide display settings of the quote columns and refreshes them from the system
 * configuration. One apply call fills two separate sets, the column settings kept here and the
 * grid's cell-format settings, by copying each, overwriting the copy field by field and storing it
 * back only if it differs.
 */
#include "quotefields/QuoteFieldSettings.h"

#include "gui/QuoteCellFormat.h"
#include "shell/SystemConfig.h"

#include <mutex>

namespace N_Quote {

// Created with the struct's defaults on the first call, so columns formatted before any
// configuration is applied use those. The reference is to the live object, not a snapshot.
T_QuoteFieldSettings& rQuoteFieldSettings() {
    static T_QuoteFieldSettings s;
    return s;
}

namespace {
std::mutex g_csApplyQuoteFields;
}  // namespace

// Each quote screen's load applies the configuration on its own thread
// while other screens format cells with these values: the values are built
// in copies and stored only when the configuration changed them, so that a
// load that changes nothing writes nothing the other screens read. The
// appliers take turns.
void vApplyQuoteFieldConfig(const T_SystemConfig& c) {
    // Held from the first copy to the last store; otherwise a slower load could write back a copy
    // taken before another load's change.
    std::lock_guard<std::mutex> h(g_csApplyQuoteFields);
    // Starting from the current values means that a field added to the struct but not assigned
    // below keeps its value and never causes a store.
    T_QuoteFieldSettings f = rQuoteFieldSettings();
    f.bTotalVolFilter = c.tTotalVolFilter.bOn;
    // Narrowed before the comparison at the end, so an unchanged double gives the same float and
    // does not count as a change.
    f.fTotalVolThreshold = static_cast<float>(c.tTotalVolFilter.dValue);
    f.iTotalVolWidth = c.iTotalVolWidth;
    f.bGuessVolFilter = c.tGuessVolFilter.bOn;
    f.iGuessVolThreshold = c.tGuessVolFilter.iCount;
    f.iGuessVol = c.iGuessVol;
    f.iMarketWidth = c.iMarketWidth;
    f.iSecondaryHighWidth = c.iSecondaryHighWidth;
    f.iSecondaryLowWidth = c.iSecondaryLowWidth;
    f.bDivUse = c.bDivUse;
    for (int i = 0; i < 3; ++i) {
        f.aiDayDifDm[i] = c.aiDayDifDm[i];
        f.aiMinDifDm[i] = c.aiMinDifDm[i];
    }
    f.iMinRsvBars = c.tMinRsv.iCount;
    // The array positions do not follow the field numbers: elements 4, 5 and 6 holding 1.0, 1.5
    // and 0.2 give dNearHigh1 = 1.0, dNearHigh2 = 1.5 and dNearHigh3 = 0.2.
    f.dNearHigh2 = c.adSecondaryHigh[5];
    f.dNearHigh1 = c.adSecondaryHigh[4];
    f.dNearHigh3 = c.adSecondaryHigh[6];
    for (int i = 0; i < 5; ++i) f.aiRsvThreshold[i] = c.aiRsvParameter[i];
    // Zero stands for switched off: a count of 9 gives 9 when on and 0 when off. The minute count
    // above is taken whatever its switch says.
    f.iDayRsvBars = c.tDayRsv.bOn ? c.tDayRsv.iCount : 0;
    // Only the periods are carried over, so an average that is switched off still has its period
    // here.
    const T_CountSwitch* apMa[5] = {&c.tDayM1, &c.tDayM2, &c.tDayM3, &c.tDayM4, &c.tDayM5};
    for (int i = 0; i < 5; ++i) f.aiDayMaPeriods[i] = apMa[i]->iCount;
    f.bBullRankFilter = c.bBullIndex5Rank;
    f.iBullRankMinimum = c.aiBullIndex5Rank[0];
    f.iBullRankLevel = c.aiBullIndex5Rank[1];
    // The same value also goes into the cell settings below as iGuessInteger, so both sets must be
    // filled from one configuration.
    f.iGuessVolRefCount = c.iGuessVolRefCount;
    f.bRsvFilter = c.bRsvFilter;
    for (int i = 0; i < 4; ++i) f.aiRsvFilter[i] = c.aiRsvFilter[i];
    f.iRsvWidth = c.iRsvWidth;
    f.iDifWidth = c.iDifWidth;
    f.iDmWidth = c.iDmWidth;
    f.iJ2Width = c.iJ2Width;
    f.iYoyWidth = c.iYoyWidth;
    f.iMomWidth = c.iMomWidth;
    f.iEpsWidth = c.iEpsWidth;
    f.iSicWidth = c.iSicWidth;
    f.iJpSheetWidth = c.iJpSheetWidth;
    f.iGrossProfitMarginWidth = c.iGrossProfitMarginWidth;
    f.iOperatingProfitMarginWidth = c.iOperatingProfitMarginWidth;
    f.iPeWidth = c.iPeWidth;
    f.iNetIncomeMarginWidth = c.iNetIncomeMarginWidth;
    f.iSmRateWidth = c.iSmRateWidth;
    f.iMoneyRemainRateWidth = c.iMoneyRemainRateWidth;
    f.iNonOperateWidth = c.iNonOperateWidth;
    f.iInstitutionalRateWidth = c.iInstitutionalRateWidth;
    f.iSmallRateWidth = c.iSmallRateWidth;
    f.iCapitalWidth = c.iCapitalWidth;
    f.bSmRateFilter = c.tSmRateFilter.bOn;
    f.dSmRateThreshold = c.tSmRateFilter.dValue;
    f.iPreUpDownRateWidth = c.iPreUpDownRateWidth;
    f.iMoneyWidth = c.iMoneyWidth;
    f.iDayTradeRateWidth = c.iDayTradeRateWidth;
    f.iEpsYoyWidth = c.iEpsYoyWidth;
    f.aiRangeWidths[0] = c.iWeekRateWidth;
    f.aiRangeWidths[1] = c.iMonthRateWidth;
    f.aiRangeWidths[2] = c.iQuarterRateWidth;
    f.aiRangeWidths[3] = c.iYearRateWidth;
    f.iAbsBigInVolWidth = c.iAbsBigInVolWidth;
    f.iTurnOverWidth = c.iTurnOverWidth;

    N_GUI::N_Controls::T_QuoteCellSettings q = N_GUI::N_Controls::rQuoteCellSettings();
    q.bPercentMark = c.bShowPercentMark;
    q.bTradeVolFilter = c.tTradeVolFilter.bOn;
    q.iTradeVolThreshold = c.tTradeVolFilter.iCount;
    q.iVolIncreaseColSize = c.iVolIncreaseColSize;
    q.iGuessRate = c.iGuessRate;
    q.bGuessVolRefRateFilter = c.bGuessVolRefRateFilter;
    q.fGuessThreshold = static_cast<float>(c.dGuessVolRefRate);
    q.iGuessInteger = c.iGuessVolRefCount;
    q.iOscWidth = c.iOscWidth;
    q.iInOutVolRate = c.iInOutVolRate;
    q.bInOutVolRateFilter = c.tInOutVolRateFilter.bOn;
    q.fInOutThreshold = static_cast<float>(c.tInOutVolRateFilter.dValue);
    q.bSecondaryHighFilter = c.bSecondaryHighFilter;
    for (int i = 0; i < 7; ++i) q.adSecondary[i] = c.adSecondaryHigh[i];
    q.bBullIndexSimple = c.bBullIndexSimple;
    q.iLimitVolRateWidth = c.iLimitVolRateWidth;
    q.iUpDownRateRateWidth = c.iUpDownRateRateWidth;
    q.iRsvRateWidth = c.iRsvRateWidth;
    q.bRsvRateFilter = c.bRsvRateFilter;
    q.fRsvThreshold = static_cast<float>(c.iRsvRate);
    // Each set is compared and stored by itself. If only iRsvWidth changes from 2 to 3, this whole
    // struct is rewritten while the cell settings stay untouched.
    if (!(f == rQuoteFieldSettings())) rQuoteFieldSettings() = f;
    if (!(q == N_GUI::N_Controls::rQuoteCellSettings())) N_GUI::N_Controls::rQuoteCellSettings() = q;
}

}  // namespace N_Quote
