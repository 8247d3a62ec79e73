#pragma once
// The CONFIG.DAT display settings of the quote columns that the grid's cell
// formatting does not keep itself. Read at each format, so a changed setting
// shows at the next refresh.
#include <cstdint>

struct T_SystemConfig;

namespace N_Quote {

struct T_QuoteFieldSettings {
    bool bTotalVolFilter = false;    // "TotalVolFilter"
    float fTotalVolThreshold = 0;
    int32_t iTotalVolWidth = -1;     // "TotalVolWidth"
    bool bGuessVolFilter = false;    // "GuessVolFilter"
    int32_t iGuessVolThreshold = 0;
    int32_t iGuessVol = -1;          // "GuessVol"
    int32_t iMarketWidth = -1;       // "MarketWidth"
    int32_t iSecondaryHighWidth = -1;
    int32_t iSecondaryLowWidth = -1;
    // The signal columns.
    bool bDivUse = true;                     // "BISDIVUSE"
    int32_t aiDayDifDm[3] = {12, 24, 9};     // "DayDIFDMSwitch": fast, slow, signal periods
    int32_t aiMinDifDm[3] = {12, 24, 9};     // "MinDIFDMSwitch"
    int32_t iMinRsvBars = 9;                 // "MinRSVSwitch"
    double dNearHigh2 = 1.5;                 // "SecondaryHighFilter", its sixth value (H2, %)
    double dNearHigh1 = 1.0;                 // its fifth value
    double dNearHigh3 = 0.2;                 // its seventh value
    int32_t aiRsvThreshold[5] = {85, 0, 95, 85, 3};   // "RSVParameter": K1 ... K5
    int32_t iDayRsvBars = 0;                 // "DayRSVSwitch": 0 unless it begins with Y
    int32_t aiDayMaPeriods[5] = {0, 0, 0, 0, 0};   // "DayM1Switch" ... "DayM5Switch": the periods
    bool bBullRankFilter = false;            // "BullIndex5RankFilter": on, a (the shown minimum of 小合)
    int32_t iBullRankMinimum = 2;
    int32_t iBullRankLevel = 1;              // and b, the level the signal columns want exceeded
    int32_t iGuessVolRefCount = 100;         // "GuessVolRefRateFilter", its second value (%)
    bool bRsvFilter = false;                 // "RSVFilter": the bands a-b and c-d of 昨S
    int32_t aiRsvFilter[4] = {85, 100, 0, 15};
    int32_t iRsvWidth = -1;                  // "RSVWidth"
    int32_t iDifWidth = -1, iDmWidth = -1, iJ2Width = -1;   // "DIFWidth", "DMWidth", "J2Width"
    // The fundamentals and chip columns' widths (-1: two decimals) and "SMRateFilter".
    int32_t iYoyWidth = -1, iMomWidth = -1, iEpsWidth = -1;
    int32_t iSicWidth = 0, iJpSheetWidth = 0;   // 0 when their keys are empty
    int32_t iGrossProfitMarginWidth = -1, iOperatingProfitMarginWidth = -1, iPeWidth = -1;
    int32_t iNetIncomeMarginWidth = -1, iSmRateWidth = -1, iMoneyRemainRateWidth = -1;
    int32_t iNonOperateWidth = -1, iInstitutionalRateWidth = -1, iSmallRateWidth = -1, iCapitalWidth = -1;
    bool bSmRateFilter = false;
    double dSmRateThreshold = 0;
    // The value, range and turnover columns' widths (-1 when missing).
    int32_t iPreUpDownRateWidth = -1, iMoneyWidth = -1, iDayTradeRateWidth = -1, iEpsYoyWidth = -1;
    int32_t aiRangeWidths[4] = {-1, -1, -1, -1};   // "WeekRateWidth" ... "YearRateWidth"
    int32_t iAbsBigInVolWidth = -1, iTurnOverWidth = -1;
    bool operator==(const T_QuoteFieldSettings&) const = default;
};

T_QuoteFieldSettings& rQuoteFieldSettings();

// Copies the read configuration into these settings and into the grid's
// cell-format settings; start-up and every configuration reload call it.
void vApplyQuoteFieldConfig(const T_SystemConfig& c);

}  // namespace N_Quote
