#pragma once
// Turning one number of a quote row into the text and colours of one grid
// cell: prices, changes, volumes, percentages and ratios, with decimals as
// compact digits (codes 0x10-0x19, drawn small by the bitmap font), the
// market-order sentinels and the colours by sign, reference or limit price.
// Nothing is drawn here.
#include "gui/GridView.h"

#include <cstdint>
#include <string>

namespace N_GUI::N_Controls {

// The configuration values the formatting reads (start-up copies them
// from the configuration after every read).
struct T_QuoteCellSettings {
    bool bPercentMark = true;               // "SHOW_QUOTE_PERCENTAGEMARK"
    bool bTradeVolFilter = false;           // "TradeVolFilter"
    int32_t iTradeVolThreshold = 0;
    int32_t iVolIncreaseColSize = -1;       // width settings: -1 when absent
    int32_t iGuessRate = -1;
    bool bGuessVolRefRateFilter = false;    // "GuessVolRefRateFilter"
    float fGuessThreshold = 0;
    int32_t iGuessInteger = 0;
    int32_t iOscWidth = -1;
    int32_t iInOutVolRate = -1;
    bool bInOutVolRateFilter = false;       // "InOutVolRateFilter"
    float fInOutThreshold = 0;
    bool bSecondaryHighFilter = false;      // "SecondaryHighFilter": lo1, hi1, lo2, hi2, ...
    double adSecondary[7] = {0, 0, 0, 0, 0, 0, 0};
    bool bBullIndexSimple = false;          // "BullIndexSimpleVerSwitch"
    int32_t iLimitVolRateWidth = -1;
    int32_t iUpDownRateRateWidth = -1;
    int32_t iRsvRateWidth = -1;
    bool bRsvRateFilter = false;            // "RSVRateFilter"
    float fRsvThreshold = 0;
    bool operator==(const T_QuoteCellSettings&) const = default;
};

// The process-wide values; tests and start-up set them.
T_QuoteCellSettings& rQuoteCellSettings();

// An empty text without colours of its own (both kinds none).
void vEmptyCell(T_CellInfo& c);
// A text in a palette colour, without a fill of its own.
void vPaletteTextCell(T_CellInfo& c, const std::string& s, int32_t iColor);

// The compact digit of a decimal digit character.
inline char cCompactDigit(char c) { return static_cast<char>(c - 0x20); }

void sFormatNameCell(T_CellInfo& c, const std::string& sName, int32_t k, int32_t A, int32_t B, int32_t C, int32_t D);
void sFormatDecimalCell(T_CellInfo& c, float v, float r, int32_t n, bool bFlag);
void sFormatChangeCell(T_CellInfo& c, float v, bool bPercent, int32_t n, bool bShowZero);
void sFormatFixedDecimals(T_CellInfo& c, int32_t a, int32_t b, int32_t d, int32_t m);
// A rate through the width setting n (-1 two decimals, 0 units, above 0
// the units over 10^n, empty below that), then the change cell, zero shown.
void sFormatChangeByWidthCell(T_CellInfo& c, float x, bool bPercent, int32_t n);
void sFormatFixedDecimalsStr(T_CellInfo& c, int32_t a, int32_t d);
void sFormatIntSignCell(T_CellInfo& c, int32_t a, bool bColour);
void sFormatPriceCell(T_CellInfo& c, int32_t a, int32_t b, int32_t U, int32_t L, int32_t d);
void sFormatBidPriceCell(T_CellInfo& c, int32_t a, int32_t b, int32_t U, int32_t L, int32_t d, int32_t s, int32_t t,
                         bool X, bool S);
void sFormatAskPriceCell(T_CellInfo& c, int32_t a, int32_t b, int32_t U, int32_t L, int32_t d, int32_t s, bool X,
                         bool S);
void sFormatWithSign(T_CellInfo& c, int32_t a, int32_t b, int32_t U, int32_t L, int32_t d, int32_t f, int32_t y);
void sFormatChangePercentCell(T_CellInfo& c, int32_t a, int32_t b, int32_t n);
void sFormatChangePercentC2Cell(T_CellInfo& c, int32_t a, int32_t b);
void sFormatVolumeCell(T_CellInfo& c, int32_t a, int32_t s, int32_t y);
void sFormatVolIncreaseCell(T_CellInfo& c, int32_t a, int32_t b);
void sFormatGuessRateCell(T_CellInfo& c, int32_t a, int32_t b);
void sFormatOscCell(T_CellInfo& c, int32_t a, int32_t b, int32_t base, int32_t d, int32_t e);
void sFormatInOutVolRateCell(T_CellInfo& c, int32_t a, int32_t b);
void sFormatCountCell(T_CellInfo& c, int32_t a, int32_t b);
void sFormatWeightedChangeCell(T_CellInfo& c, int32_t a, bool f, int32_t b, int32_t base, int32_t d);
void sFormatPlainDecimalsCell(T_CellInfo& c, int32_t a, int32_t n);
void sFormatScaledRoundCell(T_CellInfo& c, int32_t a, int32_t b, int32_t scale, int32_t d);
void sFormatScaledIntCell(T_CellInfo& c, int32_t a, int32_t b, int32_t n);
// a / 10^n against b: two compact decimals (moved 0.0005 away from zero) with
// w < 0, else the integer part / 10^w, no text under 10^w; empty for 0.
void sFormatScaledValueCell(T_CellInfo& c, int32_t a, int32_t b, int32_t n, int32_t w);
// a / 10^n + 0.0005 against b with two compact decimals when w < 0, else
// a / 10^(n+w), an empty cell under it; empty for 0.
void sFormatScaledIntCell(T_CellInfo& c, int32_t a, int32_t b, int32_t n, int32_t w);
void sFormatRatioCell(T_CellInfo& c, int32_t a, double v, double r);
void sFormatScaledDecimalsCell(T_CellInfo& c, int32_t a, int32_t b, int32_t scale, int32_t d);
void sFormatInt64DiffCell(T_CellInfo& c, int64_t p, int64_t q);
void sFormatInt64Cell(T_CellInfo& c, int64_t v);
void sFormatPrecisionCell(T_CellInfo& c, int32_t n, double v, double r);
void sFormatSecondaryRangeCell(T_CellInfo& c, int32_t a, int32_t b, int32_t base, bool g, int32_t d);
void sFormatIntCellA(T_CellInfo& c, int32_t a);
void sFormatIntCellB(T_CellInfo& c, int32_t a, int32_t b);
void sFormatIntCellC(T_CellInfo& c, int32_t a, int32_t f);
void sFormatIntCellD(T_CellInfo& c, int32_t a);
void sFormatIntCellE(T_CellInfo& c, int32_t a, int32_t b);
void sFormatLimitVolRateCell(T_CellInfo& c, int32_t a, int32_t b);
void sFormatUpDownRateRatioCell(T_CellInfo& c, int32_t d, int32_t a, int32_t b, int32_t base, double t);
void sFormatRsvRateCell(T_CellInfo& c, float a, float b);

// The quote columns' names of these rules.
inline void sFormatBidCell(T_CellInfo& c, int32_t p, int32_t r, int32_t U, int32_t L, int32_t d, int32_t iHalt,
                           int32_t iTrend, bool bTrial, bool bFutures) {
    sFormatBidPriceCell(c, p, r, U, L, d, iHalt, iTrend, bTrial, bFutures);
}
inline void sFormatAskCell(T_CellInfo& c, int32_t p, int32_t r, int32_t U, int32_t L, int32_t d, int32_t iTrend,
                           bool bTrial, bool bFutures) {
    sFormatAskPriceCell(c, p, r, U, L, d, iTrend, bTrial, bFutures);
}
inline void sFormatLimitPriceCell(T_CellInfo& c, int32_t p, int32_t r, int32_t U, int32_t L, int32_t d) {
    sFormatPriceCell(c, p, r, U, L, d);
}
inline void sFormatPriceLimitCell(T_CellInfo& c, int32_t p, int32_t r, int32_t U, int32_t L, int32_t d) {
    sFormatPriceCell(c, p, r, U, L, d);
}
inline void sFormatChangeRateCell(T_CellInfo& c, int32_t iPrice, int32_t iBase) {
    sFormatChangePercentC2Cell(c, iPrice, iBase);
}
inline void sFormatTickVolumeCell(T_CellInfo& c, int32_t iVolume, int32_t iInOut, int32_t iTrial) {
    sFormatVolumeCell(c, iVolume, iInOut, iTrial);
}
inline void sFormatAvgPriceCell(T_CellInfo& c, int32_t iValue, int32_t d) { sFormatPlainDecimalsCell(c, iValue, d); }
inline void sFormatAvgChangeRateCell(T_CellInfo& c, int32_t iPrice, int32_t iAverage) {
    sFormatChangePercentC2Cell(c, iPrice, iAverage);
}
inline void sFormatTradeVolCell(T_CellInfo& c, int32_t iVolume, int32_t iInOut, int32_t iTrial) {
    sFormatVolumeCell(c, iVolume, iInOut, iTrial);
}
inline void sFormatLimitVolCell(T_CellInfo& c, int32_t iUp, int32_t iDown) { sFormatCountCell(c, iUp, iDown); }
inline void sFormatVolRateCell(T_CellInfo& c, int32_t iVolume, int32_t iBase) {
    sFormatVolIncreaseCell(c, iVolume, iBase);
}
inline void sFormatInOutRateCell(T_CellInfo& c, int32_t iIn, int32_t iOut) { sFormatInOutVolRateCell(c, iIn, iOut); }
inline void sFormatSecondaryCell(T_CellInfo& c, int32_t iPrice, int32_t iRef, int32_t iExtreme, bool bHigh,
                                 int32_t iWidth) {
    sFormatSecondaryRangeCell(c, iPrice, iRef, iExtreme, bHigh, iWidth);
}

}  // namespace N_GUI::N_Controls
