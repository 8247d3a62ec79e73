// The estimate, limit and market columns of the sector stock grids:
// estimated volume and its ratio, the new high and low against the
// reference, weight, market value and index points, amount, volume growth,
// the limit-board share and mark, turnover, the inner/outer difference and
// the order-size balance, yesterday's change, the notes and the row number.
#include "screens/sector/KindQuoValueColumns.h"

#include "gui/QuoteCellFormat.h"
#include "screens/sector/KindQuoFieldColumn.h"
#include "shell/SystemConfig.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace N_ClassQuo {

namespace {

namespace C = N_GUI::N_Controls;
using H = C_FieldColumn;
using R = T_KindQuoRow;

bool bKindQuoMarketColumnsMark() { return C::rQuoteCellSettings().bPercentMark; }

// Stops at 10^18, the largest power of ten an int64 holds. Zero or negative n gives 1.
int64_t llPow10(int32_t n) {
    int64_t x = 1;
    for (int32_t i = 0; i < n && i < 18; ++i) x *= 10;
    return x;
}

// a x 10000 / b in single precision and a x 100 / b in double; 0 when either is 0 (or they are equal).
int32_t iRatio(int32_t a, int32_t b) {
    // In hundredths of a percent: 150 over 120 gives 12500, where dRatio gives 125.0. Float keeps
    // about seven digits, so large volumes may differ slightly from dRatio in the last places.
    return a == 0 || b == 0 ? 0 : static_cast<int32_t>(static_cast<float>(a) * 10000.0f / static_cast<float>(b));
}
double dRatio(int32_t a, int32_t b) { return a == 0 || b == 0 ? 0.0 : a * 100.0 / b; }
int32_t iChange(int32_t a, int32_t b) {
    // Equal values mean no change here and give 0, while iRatio gives 10000 for them. 105 over 100
    // gives 500, and dChange gives 5.0.
    return a == 0 || b == 0 || a == b ? 0
                                      : static_cast<int32_t>(static_cast<float>(a - b) * 10000.0f / static_cast<float>(b));
}
double dChange(int32_t a, int32_t b) { return a == 0 || b == 0 || a == b ? 0.0 : (a - b) * 100.0 / b; }

// 創今高 / 破今低: the extreme X against the reference.
void vExtremeCell(int32_t X, int32_t Ref, T_CellInfo& c) {
    // An extreme equal to the reference leaves the cell blank instead of showing a zero change.
    if (X == 0 || Ref == 0 || X == Ref) return C::vEmptyCell(c);
    C::sFormatChangeCell(c, static_cast<float>((X - Ref) * 100.0 / Ref), bKindQuoMarketColumnsMark(), -1, true);
}
int32_t iKindQuoMarketColumnsExtreme(int32_t X, int32_t Ref) {
    // The difference is widened before the multiplication because a gap above 214748 x 10000 would
    // overflow 32 bits. 10500 against 10000 gives 500, meaning 5.00 percent.
    return X == 0 || Ref == 0 || X == Ref ? 0 : static_cast<int32_t>(static_cast<int64_t>(X - Ref) * 10000 / Ref);
}

// 昨漲比: today's change over yesterday's (yesterday below 1 % counts as 1).
double dRelativeChange(const H& h) {
    const int32_t P = h.Int(6), Ref = h.Int(12), R0 = h.Int(15);
    if (P == 0 || Ref == 0 || R0 == 0) return 0.0;
    const double today = static_cast<double>(P - Ref) / Ref, yesterday = static_cast<double>(Ref - R0) / R0;
    // With 3 percent today and 2 percent yesterday the result is 150. If yesterday rose less than
    // 1 percent or fell, the divisor is 1.0 and the result is simply today's change in percent,
    // here 3.
    return today * 100 / (yesterday >= 0.01 ? yesterday : 1.0);
}

// 點數: the index points the stock moved its market index by, in hundredths.
double dPoints(const H& h) {
    const int32_t P = h.Int(6), Ref = h.Int(12), W = h.Int(16), MV = h.Int(17), IR = h.IndexInt(12);
    // The market value serves only as a sign that the weight is present; it does not enter the
    // product.
    if (MV == 0 || P == 0 || Ref == 0 || IR == 0 || P == Ref) return 0.0;
    const float ratio = static_cast<float>(P - Ref) / static_cast<float>(Ref);
    // A rise from 100 to 105, an index reference of 1800000 and a weight of 250 give 0.05 x 18000
    // x 2.5 = 2250, that is 22.5 points. The weight stays a percentage and is not made a fraction,
    // which is why the result is in hundredths and the double value divides by 100.
    return ratio * (IR / 100.0) * (W / 100.0);
}

// 停總比: the limit-up volume, else the limit-down one, over the total.
double dLimitShare(const H& h) {
    const int32_t V = h.Int(22), LU = h.Int(27), LD = h.Int(28);
    // The limit-up volume wins when both are positive, and a zero total gives 0 before any
    // division. 300 of 1200 gives 25.0.
    const int32_t n = LU > 0 && V != 0 ? LU : LD > 0 && V != 0 ? LD : 0;
    return n == 0 ? 0.0 : n * 100.0 / V;
}

// 周轉率: the total over a hundredth of the capital, in single precision.
float fTurnOver(const H& h) {
    const int32_t CAP = h.Int(75);
    // A capital of zero or below gives 0, and the cell then stays blank. A total of 500 on a
    // capital of 20000 gives 500 / 200 = 2.5.
    if (CAP <= 0) return 0.0f;
    return static_cast<float>(h.Int(22)) / (static_cast<float>(CAP) / 100.0f);
}

// 大單: the order-size balance, ranked 1 (大賣) to 7 (大買), 4 平手.
struct T_Balance {
    const char* pszText;
    int32_t iColour;
    int32_t iRank;
    double dValue;
};
T_Balance tBalance(const H& h) {
    const int32_t BO = h.Int(52), MO = h.Int(53), SO = h.Int(54), BI = h.Int(55), MI = h.Int(56), SI = h.Int(57);
    // Sums and differences are taken in 64 bits, since three int32 volumes can exceed the 32-bit
    // range.
    const int64_t outSum = static_cast<int64_t>(BO) + MO + SO, inSum = static_cast<int64_t>(BI) + MI + SI;
    const int64_t dB = static_cast<int64_t>(BO) - BI, dM = static_cast<int64_t>(MO) - MI,
                  dS = static_cast<int64_t>(SO) - SI;
    T_Balance t{"平手", 15, 4, 0.0};
    if (inSum < outSum) {
        const int64_t m = dS < dM ? dM : dS;
        // The size with the largest surplus names the balance, and on a tie the bigger size wins.
        // Out volumes 50, 20, 10 against in volumes 10, 25, 15 give differences 40, -5, -5, so 大買
        // with rank 7 and value 40.
        if (dB >= m) t = {"大買", 12, 7, static_cast<double>(std::llabs(dB))};
        else if (m == dM) t = {"中買", 12, 6, static_cast<double>(std::llabs(dM))};
        else t = {"小買", 15, 5, static_cast<double>(std::llabs(dS))};
    } else if (outSum < inSum) {
        // The same choice with the signs turned: the most negative difference wins, and ties again
        // go to the bigger size.
        const int64_t m = dM < dS ? dM : dS;
        if (dB <= m) t = {"大賣", 11, 1, static_cast<double>(std::llabs(dB))};
        else if (m == dM) t = {"中賣", 11, 2, static_cast<double>(std::llabs(dM))};
        else t = {"小賣", 15, 3, static_cast<double>(std::llabs(dS))};
    }
    // With no volumes at all only the text is cleared; rank 4 and value 0 stay, so the row still
    // compares as a tie.
    if (BO == 0 && MO == 0 && SO == 0 && BI == 0 && MI == 0 && SI == 0) t.pszText = "";
    return t;
}

// Each entry gives title, name, width, the fields it needs, and functions for the cell, the int
// value and the double value. Every field read with Int must stand in the first list; the index
// field of 點數 and the texts of 註記 have lists of their own. The functions capture nothing and get
// their data through h. A null function means the column supplies no such value.
const H::T_Spec kKindQuoMarketColumnsSpecs[] = {
    {"預估量", "C_GuessVol", 6, {31}, {}, {}, {},
     [](H& h, R&, T_CellInfo& c) {
         const T_SystemConfig& g = g_tConfig;
         const int32_t E = h.Int(31);
         // The filter and the unit below only blank the cell; the int and double values still
         // return the full estimate.
         if (g.tGuessVolFilter.bOn && E < g.tGuessVolFilter.iCount) return C::vEmptyCell(c);
         if (g.iGuessVol < 0) return C::vPaletteTextCell(c, std::to_string(E), 15);
         const int64_t d = llPow10(g.iGuessVol);
         // With a setting of 3 the unit is 1000: 12345 shows 12, and 999 leaves the cell blank
         // instead of showing 0. A negative setting was handled above and shows the whole number.
         if (E < d) return C::vEmptyCell(c);
         C::vPaletteTextCell(c, std::to_string(E / d), 15);
     },
     [](H& h) { return h.Int(31); }, [](H& h) { return static_cast<double>(h.Int(31)); }},
    {"估昨比", "C_GuessRefRate", 6, {26, 31}, {}, {}, {},
     [](H& h, R&, T_CellInfo& c) { C::sFormatGuessRateCell(c, h.Int(31), h.Int(26)); },
     [](H& h) { return iRatio(h.Int(31), h.Int(26)); }, [](H& h) { return dRatio(h.Int(31), h.Int(26)); }},
    {"創今高", "C_UpPrice", 6, {10, 12}, {}, {}, {},
     [](H& h, R&, T_CellInfo& c) { vExtremeCell(h.Int(10), h.Int(12), c); },
     [](H& h) { return iKindQuoMarketColumnsExtreme(h.Int(10), h.Int(12)); }, nullptr},
    {"破今低", "C_DownPrice", 6, {11, 12}, {}, {}, {},
     [](H& h, R&, T_CellInfo& c) { vExtremeCell(h.Int(11), h.Int(12), c); },
     [](H& h) { return iKindQuoMarketColumnsExtreme(h.Int(11), h.Int(12)); }, nullptr},
    {"漲昨", "C_PreUpdownRate", 6, {15, 12}, {}, {}, {},
     [](H& h, R&, T_CellInfo& c) {
         // Compares field 12 with field 15, so the live price plays no part and the value does not
         // move with trades.
         C::sFormatChangePercentCell(c, h.Int(12), h.Int(15), g_tConfig.iPreUpDownRateWidth);
     },
     [](H& h) { return iChange(h.Int(12), h.Int(15)); }, [](H& h) { return dChange(h.Int(12), h.Int(15)); }},
    {"昨漲比", "C_UpdownRateRate", 6, {6, 12, 15}, {}, {}, {},
     [](H& h, R&, T_CellInfo& c) {
         // Field 12 appears twice because it closes yesterday's change and opens today's. The 0.01
         // must match the threshold in dRelativeChange, or cell and value would disagree.
         C::sFormatUpDownRateRatioCell(c, h.Int(6), h.Int(12), h.Int(12), h.Int(15), 0.01);
     },
     [](H& h) { return static_cast<int32_t>(dRelativeChange(h) * 100); }, [](H& h) { return dRelativeChange(h); }},
    {"權值", "C_Weight", 5, {16, 17}, {}, {}, {},
     [](H& h, R&, T_CellInfo& c) {
         if (h.Int(17) == 0) return C::vEmptyCell(c);
         C::sFormatChangeCell(c, static_cast<float>(h.Int(16) / 100.0), bKindQuoMarketColumnsMark(), -1, true);
         // Set after the formatting call so that this fixed colour is the one that remains.
         c.iTextColor = 15;
     },
     [](H& h) { return h.Int(17) == 0 ? 0 : h.Int(16); }, [](H& h) { return h.Int(16) / 100.0; }},
    {"市值億", "C_Market", 7, {17}, {}, {}, {},
     [](H& h, R&, T_CellInfo& c) {
         if (h.Int(17) == 0) return C::vEmptyCell(c);
         C::sFormatFixedDecimals(c, h.Int(17), h.Int(17), 2, g_tConfig.iMarketWidth);
     },
     [](H& h) { return h.Int(17); }, [](H& h) { return h.Int(17) / 100.0; }},
    {"點數", "C_Count", 5, {6, 12, 16, 17}, {}, {}, {12},
     [](H& h, R&, T_CellInfo& c) {
         // The flag repeats the tests of dPoints on the market value and the index reference, so
         // the cell and the value agree on when the points exist.
         C::sFormatWeightedChangeCell(c, h.Int(16), h.Int(17) != 0 && h.IndexInt(12) != 0, h.Int(6), h.Int(12),
                                      h.IndexInt(12));
     },
     [](H& h) { return static_cast<int32_t>(dPoints(h)); }, [](H& h) { return dPoints(h) / 100.0; }},
    {"金額", "C_Money", 6, {18, 19}, {}, {}, {},
     [](H& h, R& r, T_CellInfo& c) {
         // The index market shows its total amount, in the others' units.
         const int32_t n = r.iMarket == 3 ? h.Int(19) / 10 : h.Int(18);
         C::sFormatFixedDecimals(c, n, n, 2, g_tConfig.iMoneyWidth);
     },
     [](H& h) { return h.Int(18); }, [](H& h) { return h.Int(18) / 100.0; }},
    {"昨日量增率", "C_PreVolumeRate", 0, {26, 32}, {}, {}, {},
     [](H& h, R&, T_CellInfo& c) { C::sFormatVolIncreaseCell(c, h.Int(26), h.Int(32)); },
     [](H& h) { return h.Int(26) == h.Int(32) ? 0 : iRatio(h.Int(26), h.Int(32)); },
     [](H& h) { return h.Int(26) == h.Int(32) ? 0.0 : dRatio(h.Int(26), h.Int(32)); }},
    {"停總比", "C_LimitVolRate", 0, {22, 27, 28}, {}, {}, {},
     [](H& h, R&, T_CellInfo& c) {
         const int32_t V = h.Int(22), LU = h.Int(27), LD = h.Int(28);
         // Must choose the same volume as dLimitShare, which supplies the int and double values of
         // this column.
         const int32_t n = LU > 0 && V != 0 ? LU : LD > 0 && V != 0 ? LD : 0;
         if (n == 0) return C::vEmptyCell(c);
         C::sFormatLimitVolRateCell(c, n, V);
     },
     [](H& h) { return static_cast<int32_t>(dLimitShare(h) * 100); }, [](H& h) { return dLimitShare(h); }},
    {"周轉率", "C_TurnOver", 0, {22, 26, 75}, {}, {}, {},
     [](H& h, R&, T_CellInfo& c) {
         // Blanks the cell first, so the return for a missing capital leaves nothing from earlier
         // in it.
         C::vEmptyCell(c);
         if (h.Int(75) <= 0) return;
         C::sFormatChangeCell(c, fTurnOver(h), false, g_tConfig.iTurnOverWidth, true);
         const int32_t V = h.Int(22), YV = h.Int(26);
         // The colour compares today's total with field 26 and says nothing about the rate itself,
         // so it is set after the rate has been formatted.
         c.iTextColor = V > YV ? 12 : V < YV ? 11 : 15;
     },
     [](H& h) { return static_cast<int32_t>(static_cast<double>(fTurnOver(h)) * 100); },
     [](H& h) { return static_cast<double>(fTurnOver(h)); }},
    {"大差額", "C_AbsBigInVol", 0, {24, 25}, {}, {}, {},
     [](H& h, R&, T_CellInfo& c) {
         const int32_t IN = h.Int(24), OUT = h.Int(25);
         // Widened before subtracting, because two int32 values of opposite sign can lie further
         // apart than 32 bits allow.
         const int64_t d = std::llabs(static_cast<int64_t>(IN) - OUT);
         const int32_t w = g_tConfig.iAbsBigInVolWidth;
         std::string s;
         // With a width of 3, 12345 shows 12 and 999 leaves the text empty; zero or a negative
         // width shows every digit.
         if (w <= 0) s = std::to_string(d);
         else if (d >= llPow10(w)) s = std::to_string(d / llPow10(w));
         C::vPaletteTextCell(c, s, OUT > IN ? 12 : OUT < IN ? 11 : 15);
     },
     [](H& h) {
         // The gap can reach 4294967295, so it is capped at the int32 maximum before the cast;
         // without the cap a huge gap could turn negative.
         return static_cast<int32_t>(std::min<int64_t>(std::llabs(static_cast<int64_t>(h.Int(24)) - h.Int(25)),
                                                        2147483647));
     },
     nullptr},
    {"大單", "C_OutInVol", 0, {52, 53, 54, 55, 56, 57}, {}, {}, {},
     [](H& h, R&, T_CellInfo& c) {
         const T_Balance t = tBalance(h);
         C::vPaletteTextCell(c, t.pszText, t.iColour);
     },
     [](H& h) { return tBalance(h).iRank; }, [](H& h) { return tBalance(h).dValue; }},
    {"漲停板", "C_LimitIndex", 0, {131}, {}, {}, {},
     [](H& h, R&, T_CellInfo& c) { C::sFormatIntCellA(c, h.Int(131) == 1 ? 1 : 0); },
     [](H& h) { return h.Int(131) == 1 ? 1 : 0; }, [](H& h) { return h.Int(131) == 1 ? 1.0 : 0.0; }},
    {"註記", "C_Mark", 6, {136, 137}, {}, {136, 137}, {},
     [](H& h, R&, T_CellInfo& c) {
         const std::string ab = h.Text(136), nt = h.Text(137);
         // Joins the two texts with field 137 first; the plus sign appears only when both are
         // present. The int value weights field 137 by ten, so it leads while field 136 stays
         // below 10.
         C::vPaletteTextCell(c, nt.empty() ? ab : ab.empty() ? nt : nt + "+" + ab, 10);
     },
     [](H& h) { return h.Int(137) * 10 + h.Int(136); }, nullptr},
    {"項次", "C_Rank", 0, {}, {}, {}, {},
     [](H&, R&, T_CellInfo& c) {
         // The base wrote the row number.
         c.iTextColor = 7;
         c.iTextColorKind = 0;
         c.iBackColorKind = C::GRID_NO_COLOR;
     },
     nullptr, nullptr},
};

}  // namespace

N_GUI::N_Controls::C_GridView::I_Item* pNewMarketColumn(const std::string& sTitle) {
    // The table is searched in order and the first equal title wins, so titles must stay unique.
    // The caller owns the new column, and null means the title is not in this table.
    for (const H::T_Spec& t : kKindQuoMarketColumnsSpecs)
        if (sTitle == t.pszTitle) return new C_FieldColumn(t);
    return nullptr;
}

}  // namespace N_ClassQuo
