// The fundamental, chip and period-change columns of the sector stock
// grids: revenue growth, EPS and its growth, capital, margins, price ratios
// with the valuation band, yield, returns, debt, dividends, cash flow; the
// margin, institutional, day-trade, holder and lending figures; the week to
// year changes. Most fields come with the previous period's value, which
// colours the cell.
#include "screens/sector/KindQuoValueColumns.h"

#include "gui/QuoteCellFormat.h"
#include "screens/sector/KindQuoFieldColumn.h"
#include "shell/SystemConfig.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace N_ClassQuo {

namespace {

namespace C = N_GUI::N_Controls;
using H = C_FieldColumn;
using R = T_KindQuoRow;

// Asked anew for each cell, so a changed setting shows the next time a cell is formatted.
bool bMark() { return C::rQuoteCellSettings().bPercentMark; }
// Field 3 gives the number of decimals when positive: 3 gives 3, while 0 gives 2. An undeclared
// field also reads as 0, so a column using this must list 3 among its ints to get the row's own
// value.
int32_t iDec(const H& h) { return h.Int(3) > 0 ? h.Int(3) : 2; }
// Makes the int sort values from doubles, cutting toward zero: 12.9 gives 12 and -12.9 gives -12.
// Converting an out-of-range double to int is undefined in C++, hence the limits before the cast.
int32_t iTruncInt(double x) {
    // Only NaN differs from itself. It would fail both range tests below and reach the cast, so it
    // is caught first and sorts as 0.
    if (!(x == x)) return 0;
    if (x >= 2147483647.0) return 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int literal.
    if (x <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int32_t>(x);
}

// EPS年增率: EPS over the year-ago EPS, less one (a ratio).
double dEpsGrowth(const H& h) {
    // A zero base gives 0.0 instead of a division by zero. The cell tests field 119 itself and is
    // left empty then, though the row still sorts as growth of 0.
    const int32_t ly = h.Int(119);
    // The cast comes before the division, which would otherwise drop the fraction. With 375 now
    // and 250 a year ago the ratio is 0.5: the cell formats 50 and the int sort value is 5000.
    return ly == 0 ? 0.0 : static_cast<double>(h.Int(67)) / ly - 1;
}

// 股本 in hundredths of ten thousands, through "%.2f" and back.
int32_t iCapitalHundredths(int32_t CAP) {
    if (CAP <= 0) return 0;
    char ac[100];
    // Rounding goes through text so that the number matches two printed decimals: 12345 becomes
    // 1.2345, then "1.23", and the result is 123. The largest int gives 214748.36, well within the
    // buffer.
    std::snprintf(ac, sizeof ac, "%.2f", CAP / 10000.0);
    // The 0.001 keeps the cut from losing a hundredth: 0.29 times 100 is just under 29 in binary
    // and would become 28. A small amount such as 40 prints as "0.00" and returns 0, which the
    // cell shows as empty.
    return static_cast<int32_t>((std::atof(ac) + 0.001) * 100);
}

// 評價: 1 expensive, 2 fair, 3 cheap within the price-to-book band; 0 unknown.
int32_t iValuationRank(const H& h) {
    const int32_t P = h.Int(6), BH = h.Int(116), BL = h.Int(117);
    // Widened before subtracting, so the difference cannot overflow an int.
    const double span = static_cast<double>(BH) - BL;
    // Field 99 stands in when field 98 is zero.
    const double bv = h.Dbl(98) != 0.0 ? h.Dbl(98) : h.Dbl(99);
    // Without a band, a book value or a price there is nothing to compare; the cell is empty for
    // rank 0.
    if (span == 0 || bv == 0.0 || P == 0) return 0;
    // The limits lie a quarter of the span inside each end. With BH 200 and BL 100 they are 175
    // and 125; times a book value of 20 they become 3500 and 2500, on the same scale as P.
    const double high = BL + 0.75 * span, low = BL + 0.25 * span;
    // Both limits belong to the outer ranks: in that example 3500 ranks 1, 2500 ranks 3 and 3000
    // ranks 2. The products are cut to whole numbers before comparing, as P is an int.
    if (P >= static_cast<int32_t>(high * bv)) return 1;
    if (P <= static_cast<int32_t>(low * bv)) return 3;
    return 2;
}

// 大戶增比 / 散戶增比: |d| with two compact decimals, the sign in the colour.
void vHolderChangeCell(double D, T_CellInfo& c) {
    const float d = static_cast<float>(D);
    // The formatter sees only the magnitude, so the colour it picks cannot tell a rise from a
    // fall.
    C::sFormatChangeCell(c, std::fabs(d), false, -1, true);
    // Set after formatting to replace the formatter's colour: 1.5 is drawn in 12, -1.5 with the
    // same digits in 11, and 0 in 15.
    c.iTextColor = d > 0 ? 12 : d < 0 ? 11 : 15;
}

// A period change: blank at 0.
void vPeriodCell(double X, int32_t w, T_CellInfo& c) { C::sFormatChangeCell(c, static_cast<float>(X), bMark(), w, false); }

// Variadic because some bodies hold commas outside parentheses, as in brace lists, which the
// preprocessor would take as argument separators. The lambdas capture nothing, which lets them
// convert to the plain function pointers of T_Spec. A return in a body ends that cell only.
#define CELL(...) [](H & h, R&, T_CellInfo & c) { __VA_ARGS__; }
#define INT(...) [](H & h) -> int32_t { return __VA_ARGS__; }
// The stated return type matters: a body such as h.Int(71) would otherwise yield an int lambda,
// which does not convert to F_Double.
#define DBL(...) [](H & h) -> double { return __VA_ARGS__; }

// Called inside the lambdas, so widths and the 券資比 filter are read when a cell is made; values
// copied into the table would stay as they were when it was built.
const T_SystemConfig& G() { return g_tConfig; }

// The four lists are int, double, text and index ids, in that order. An id used by a function but
// left out of its list silently reads as 0; 評價 lists 90 just for its double value. Int values keep
// decimals by scaling: a 券資比 of 0.25 sorts as 2500. Cells and sort values can differ: below its
// filter 券資比 is blank yet keeps its value, and 法人買賣超 shows 2999 as 2 while its int value stays
// 2999. The fixed colour 15 is set only where the formatter gave a colour, leaving uncoloured
// cells alone.
const H::T_Spec kSpecs[] = {
    // ---- fundamentals
    {"YOY", "C_YOY", 5, {3, 63, 65}, {}, {}, {},
     CELL(C::sFormatScaledValueCell(c, h.Int(63), h.Int(65), iDec(h), G().iYoyWidth)), INT(h.Int(63)),
     DBL(h.Int(63) / 100.0)},
    {"MOM", "C_MOM", 5, {3, 64, 66}, {}, {}, {},
     CELL(C::sFormatScaledValueCell(c, h.Int(64), h.Int(66), iDec(h), G().iMomWidth)), INT(h.Int(64)),
     DBL(h.Int(64) / 100.0)},
    {"EPS", "C_EPS", 5, {3, 67, 68}, {}, {}, {},
     CELL(C::sFormatScaledValueCell(c, h.Int(67), h.Int(68), iDec(h), G().iEpsWidth)), INT(h.Int(67)),
     DBL(h.Int(67) / 100.0)},
    {"EPS年增率", "C_EPSYoY", 6, {119, 67}, {}, {}, {},
     CELL(if (h.Int(119) == 0) return C::vEmptyCell(c);
          C::sFormatChangeCell(c, static_cast<float>(dEpsGrowth(h) * 100), bMark(), G().iEpsYoyWidth, true)),
     INT(iTruncInt(dEpsGrowth(h) * 10000)), DBL(dEpsGrowth(h))},
    {"股本", "C_Capital", 5, {75}, {}, {}, {},
     CELL(C::vPaletteTextCell(c, "", 15); if (h.Int(75) <= 0) return; const int32_t k = iCapitalHundredths(h.Int(75));
          if (k == 0) return C::vEmptyCell(c); C::sFormatFixedDecimals(c, k, k, 2, G().iCapitalWidth)),
     INT(h.Int(75)), DBL(h.Int(75) / 10000.0)},
    {"毛利率", "C_GrossProfitMargin", 6, {76, 77}, {}, {}, {},
     CELL(C::sFormatScaledIntCell(c, h.Int(76), h.Int(77), 2, G().iGrossProfitMarginWidth)), INT(h.Int(76)),
     DBL(h.Int(76) / 100.0)},
    {"營益率", "C_OperatingProfitMargin", 6, {78, 79}, {}, {}, {},
     CELL(C::sFormatScaledIntCell(c, h.Int(78), h.Int(79), 2, G().iOperatingProfitMarginWidth)), INT(h.Int(78)),
     DBL(h.Int(78) / 100.0)},
    {"淨利率", "C_NetIncomeMargin", 6, {94, 95}, {}, {}, {},
     CELL(C::sFormatScaledIntCell(c, h.Int(94), h.Int(95), 2, G().iNetIncomeMarginWidth)), INT(h.Int(94)),
     DBL(h.Int(94) / 100.0)},
    {"淨值", "C_PB", 6, {}, {98, 99}, {}, {}, CELL(C::sFormatRatioCell(c, -1, h.Dbl(98), h.Dbl(99))),
     INT(iTruncInt(h.Dbl(98) * 100)), DBL(h.Dbl(98))},
    {"股價淨值比", "C_PBR", 6, {3, 90, 91}, {}, {}, {},
     CELL(C::sFormatScaledIntCell(c, h.Int(90), h.Int(91), iDec(h), -1)), INT(h.Int(90)), DBL(h.Int(90) / 100.0)},
    {"評價", "C_PricePBRRank", 4, {6, 90, 116, 117}, {98, 99}, {}, {},
     CELL(static const char* const kText[] = {"", "昂貴", "合理", "便宜"}; static const int32_t kColour[] = {15, 12, 15, 11};
          const int32_t k = iValuationRank(h); if (k == 0) return C::vEmptyCell(c);
          C::vPaletteTextCell(c, kText[k], kColour[k])),
     INT(iValuationRank(h)), DBL(h.Int(90) / 100.0)},
    {"本益比", "C_PE", 6, {80, 81}, {}, {}, {},
     CELL(C::sFormatScaledIntCell(c, h.Int(80), h.Int(81), 2, G().iPeWidth)), INT(h.Int(80)), DBL(h.Int(80) / 100.0)},
    {"殖利率", "C_DividendYield", 6, {3, 92, 93}, {}, {}, {},
     CELL(C::sFormatScaledIntCell(c, h.Int(92), h.Int(93), iDec(h), -1)), INT(h.Int(92)), DBL(h.Int(92) / 100.0)},
    {"股東權益報酬率", "C_PRFHoldEQU", 6, {}, {104, 105}, {}, {},
     CELL(C::sFormatRatioCell(c, -1, h.Dbl(104), h.Dbl(105))), INT(iTruncInt(h.Dbl(104) * 100)), DBL(h.Dbl(104))},
    {"資產報酬率", "C_PRFAssets", 6, {}, {106, 107}, {}, {}, CELL(C::sFormatRatioCell(c, -1, h.Dbl(106), h.Dbl(107))),
     INT(iTruncInt(h.Dbl(106) * 100)), DBL(h.Dbl(106))},
    {"現金股利", "C_CashDiv", 6, {}, {108, 109}, {}, {}, CELL(C::sFormatRatioCell(c, -1, h.Dbl(108), h.Dbl(109))),
     INT(iTruncInt(h.Dbl(108) * 100)), DBL(h.Dbl(108))},
    {"自由現金流", "C_FreeCashFlow", 6, {}, {110, 111}, {}, {}, CELL(C::sFormatRatioCell(c, -1, h.Dbl(110), h.Dbl(111))),
     INT(iTruncInt(h.Dbl(110) * 100)), DBL(h.Dbl(110))},
    {"負債比率", "C_DebtAssets", 6, {}, {100, 101}, {}, {}, CELL(C::sFormatRatioCell(c, -1, h.Dbl(100), h.Dbl(101))),
     INT(iTruncInt(h.Dbl(100) * 100)), DBL(h.Dbl(100))},
    {"業外營收比率", "C_NonOperate", 6, {}, {102, 103}, {}, {},
     CELL(C::sFormatRatioCell(c, G().iNonOperateWidth, h.Dbl(102), h.Dbl(103))), INT(iTruncInt(h.Dbl(102) * 100)),
     DBL(h.Dbl(102))},
    // ---- chips
    {"券資比", "C_SMRate", 6, {}, {69, 70}, {}, {},
     CELL(if (G().tSmRateFilter.bOn && h.Dbl(69) < G().tSmRateFilter.dValue) return C::vEmptyCell(c);
          C::sFormatRatioCell(c, G().iSmRateWidth, h.Dbl(69), h.Dbl(70))),
     INT(iTruncInt(h.Dbl(69) * 10000)), DBL(h.Dbl(69))},
    {"券增量", "C_SInc", 6, {71, 72}, {}, {}, {}, CELL(C::sFormatScaledIntCell(c, h.Int(71), h.Int(72), G().iSicWidth)),
     INT(h.Int(71)), DBL(h.Int(71))},
    {"資餘率", "C_MoneyRemainRate", 0, {}, {96, 97}, {}, {},
     CELL(C::sFormatRatioCell(c, G().iMoneyRemainRateWidth, h.Dbl(96), h.Dbl(97))), INT(iTruncInt(h.Dbl(96) * 10000)),
     DBL(h.Dbl(96))},
    {"法人買賣超", "C_JPSheet", 6, {73, 74}, {}, {}, {},
     CELL(C::sFormatScaledIntCell(c, h.Int(73) / 1000, h.Int(74) / 1000, G().iJpSheetWidth)), INT(h.Int(73)),
     DBL(h.Int(73) / 1000)},
    {"當沖率", "C_DayTradeRate", 6, {}, {118}, {}, {},
     CELL(C::sFormatChangeCell(c, static_cast<float>(h.Dbl(118) * 100), bMark(), G().iDayTradeRateWidth, true);
          if (c.iTextColorKind != C::GRID_NO_COLOR) c.iTextColor = 15),
     INT(iTruncInt(h.Dbl(118) * 10000)), DBL(h.Dbl(118) * 100)},
    {"大戶比", "C_InstitutionalRate", 6, {}, {112}, {}, {},
     CELL(C::sFormatChangeCell(c, static_cast<float>(h.Dbl(112)), false, G().iInstitutionalRateWidth, true);
          if (c.iTextColorKind != C::GRID_NO_COLOR) c.iTextColor = 15),
     INT(iTruncInt(h.Dbl(112) * 100)), DBL(h.Dbl(112))},
    {"大戶增比", "C_InstitutionalRateInc", 6, {}, {113}, {}, {}, CELL(vHolderChangeCell(h.Dbl(113), c)),
     INT(iTruncInt(h.Dbl(113) * 100)), DBL(h.Dbl(113))},
    {"散戶比", "C_SmallRate", 6, {}, {114}, {}, {},
     CELL(C::sFormatChangeCell(c, static_cast<float>(h.Dbl(114)), false, G().iSmallRateWidth, true);
          if (c.iTextColorKind != C::GRID_NO_COLOR) c.iTextColor = 15),
     INT(iTruncInt(h.Dbl(114) * 100)), DBL(h.Dbl(114))},
    {"散戶增比", "C_SmallRateInc", 6, {}, {115}, {}, {}, CELL(vHolderChangeCell(h.Dbl(115), c)),
     INT(iTruncInt(h.Dbl(115) * 100)), DBL(h.Dbl(115))},
    {"借券增減", "C_BorrowStockIncrease", 6, {120}, {}, {}, {}, CELL(C::sFormatIntSignCell(c, h.Int(120), true)),
     INT(h.Int(120)), DBL(h.Int(120))},
    {"借券餘額", "C_BorrowStockRemain", 6, {121, 120}, {}, {}, {},
     CELL(C::vPaletteTextCell(c, std::to_string(h.Int(121)), h.Int(120) > 0 ? 12 : h.Int(120) < 0 ? 11 : 15)),
     INT(h.Int(121)), DBL(h.Int(121))},
    // ---- period changes
    {"週幅", "C_WeekUpdownRate", 0, {}, {48}, {}, {}, CELL(vPeriodCell(h.Dbl(48), G().iWeekRateWidth, c)),
     INT(iTruncInt(h.Dbl(48) * 100)), DBL(h.Dbl(48))},
    {"月幅", "C_MonthUpdownRate", 0, {}, {49}, {}, {}, CELL(vPeriodCell(h.Dbl(49), G().iMonthRateWidth, c)),
     INT(iTruncInt(h.Dbl(49) * 100)), DBL(h.Dbl(49))},
    {"季幅", "C_QuarterUpdownRate", 0, {}, {50}, {}, {}, CELL(vPeriodCell(h.Dbl(50), G().iQuarterRateWidth, c)),
     INT(iTruncInt(h.Dbl(50) * 100)), DBL(h.Dbl(50))},
    {"年幅", "C_YearUpdownRate", 0, {}, {51}, {}, {}, CELL(vPeriodCell(h.Dbl(51), G().iYearRateWidth, c)),
     INT(iTruncInt(h.Dbl(51) * 100)), DBL(h.Dbl(51))},
};

#undef CELL
#undef INT
#undef DBL

}  // namespace

// The new column belongs to the caller. It copies the strings, id lists and function pointers of
// its table row, so it keeps no reference to the table.
N_GUI::N_Controls::C_GridView::I_Item* pNewFundamentalColumn(const std::string& sTitle) {
    for (const H::T_Spec& t : kSpecs)
        if (sTitle == t.pszTitle) return new C_FieldColumn(t);
    // Null tells the caller that the title is not in this table; the match is exact, so "EPS" does
    // not find "EPS年增率".
    return nullptr;
}

}  // namespace N_ClassQuo
