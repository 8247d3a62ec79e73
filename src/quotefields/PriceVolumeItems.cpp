/*
 * Implements the quote table's text, price, volume, change, ratio and index-weight columns on a
 * shared base. A column names the numbered fields it needs in vDeclareData, and its format and
 * value methods then read those same numbers, so the two sides have to be changed together. The
 * format method fills a cell, while the integer and double methods give plain numbers, often at a
 * different scale from the cell. Small local helpers hold the common rules for empty cells, rates
 * and clamping. The factory at the end connects registry numbers to classes.
 */
#include "quotefields/PriceVolumeItems.h"

#include "gui/QuoteCellFormat.h"
#include "quotefields/QuoteFieldSettings.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace N_Quote::C_Quote_Field {

using namespace N_GUI::N_Controls;

namespace {

void vEmpty(T_CellInfo& c) {
    c.strData.clear();
    c.iTextColorKind = GRID_NO_COLOR;
    c.iBackColorKind = GRID_NO_COLOR;
}

// A single-precision rate truncated to int, held inside the int range.
int32_t iTruncF(float f) {
    // Only NaN differs from itself. Casting NaN or an out-of-range float to an integer is
    // undefined, so these tests must come before the cast.
    if (!(f == f)) return 0;
    // This is the largest float below 2^31. The next one up no longer fits in 32 bits, and the
    // integer maximum itself has no exact float form.
    if (f >= 2147483520.0f) return std::numeric_limits<int32_t>::max();
    if (f <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(f);
}

int32_t iPow10(int32_t n) {
    int32_t p = 1;
    // Stops at nine factors because 10^10 does not fit in 32 bits. A negative n gives 1, and 12
    // gives the same 10^9 as 9.
    for (int32_t i = 0; i < n && i < 9; ++i) p *= 10;
    return p;
}

std::string sInt(int64_t v) {
    char ac[32];
    std::snprintf(ac, sizeof ac, "%lld", static_cast<long long>(v));
    return ac;
}

// "a", "a+b" or "b": the state and note texts.
std::string sJoin(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return a + "+" + b;
}

bool bFutures(const T_QuoteRow& row) { return row.m_iMarket == 6 || row.m_iMarket == 7; }

// The change rate of the price against a base, as the change columns show it.
void vChangeRateCell(T_CellInfo& c, int32_t iPrice, int32_t iBase) {
    // An unchanged price gives a blank cell, not a zero rate, just like a missing price or base.
    if (iPrice == 0 || iBase == 0 || iPrice == iBase) {
        vEmpty(c);
        return;
    }
    const float f = static_cast<float>(iPrice - iBase) * 100.0f / static_cast<float>(iBase);
    sFormatChangeCell(c, f, rQuoteCellSettings().bPercentMark, -1, true);
}

}  // namespace

// ---- shared rules

int32_t C_PriceVolumeField::iRate(int32_t a, int32_t b, int32_t base, float k) {
    // The factor k sets the scale: 105 against 100 on a base of 100 with k = 10000 gives 500,
    // which is 5.00 percent in hundredths. Passing 0 for b turns the change into a plain ratio of
    // a to base. A zero a counts as no value.
    if (a == 0 || base == 0 || a == b) return 0;
    return iTruncF(static_cast<float>(a - b) * k / static_cast<float>(base));
}

double C_PriceVolumeField::dRate(int32_t a, int32_t b, int32_t base, double k) {
    if (a == 0 || base == 0 || a == b) return 0.0;
    // The arithmetic stays in single precision and is widened only on return, so the double
    // carries no more accuracy than a float.
    return static_cast<float>(a - b) * static_cast<float>(k) / static_cast<float>(base);
}

void C_PriceVolumeField::vDeclareInts(std::initializer_list<int32_t> ids) {
    // Sets the listed entries to 0 without clearing the map, so several calls add up and a
    // repeated number is reset.
    for (int32_t i : ids) m_mInt[i] = 0;
}
void C_PriceVolumeField::vDeclareTexts(std::initializer_list<int32_t> ids) {
    for (int32_t i : ids) m_mString[i] = std::string();
}

void C_PriceVolumeField::vTextCell(T_CellInfo& c, const std::string& s, int32_t iColor) {
    c.strData = s;
    c.iTextColor = iColor;
    c.iTextColorKind = 0;
    c.iBackColorKind = GRID_NO_COLOR;
}

// ---- text columns

C_TextItem::C_TextItem(const char* pszTitle, int32_t iText, int32_t iColor, bool bWithPrices)
    : C_PriceVolumeField(pszTitle), m_iText(iText), m_iColor(iColor), m_bWithPrices(bWithPrices) {}

void C_TextItem::vDeclareData() {
    m_mInt.clear();
    m_mString.clear();
    // The price flag affects only what is declared; the cell uses the text and the colour alone.
    if (m_bWithPrices) vDeclareInts({6, 12});
    vDeclareTexts({m_iText});
}

void C_TextItem::vFormat(T_QuoteRow&, T_CellInfo& cell) { vTextCell(cell, S(m_iText), m_iColor); }

C_Item0::C_Item0() : C_PriceVolumeField("名稱") {}
void C_Item0::vDeclareData() {
    m_mInt.clear();
    m_mString.clear();
    vDeclareInts({133, 134, 135, 136});
    vDeclareTexts({0});
}
void C_Item0::vFormat(T_QuoteRow& row, T_CellInfo& cell) {
    sFormatNameCell(cell, S(0), row.m_iMarket, I(133), I(134), I(135), I(136));
}
// The row's key and update count are checked against the reader, and the answer is stored in the
// row as well as returned. A row without a commodity returns early and leaves m_bChanged as it
// was.
bool C_Item0::bIsRowUpdated(T_QuoteRow& row) {
    if (!row.bHasCommodity()) return false;
    row.m_bChanged = rDIRodeReader().bCheckCurNotify(row.m_iMarket, row.m_tKey, row.m_iUpdateCount);
    return row.m_bChanged;
}

C_Item1::C_Item1() : C_PriceVolumeField("代碼") {}
void C_Item1::vDeclareData() {
    m_mInt.clear();
    m_mString.clear();
    vDeclareTexts({1});
}
void C_Item1::vFormat(T_QuoteRow& row, T_CellInfo& cell) {
    // The row's code text is already the shown form for warrants.
    if (row.m_iMarket != 4) {
        vTextCell(cell, S(1), 7);
        return;
    }
    std::string sCode;
    row.sCodeText(sCode);
    vTextCell(cell, sCode, 7);
}
int32_t C_Item1::iGetValue() { return 0; }
double C_Item1::dGetValue() { return 0.0; }
// This hands out the declared text for all markets, while the cell for market 4 shows the row's
// own code text.
void C_Item1::sGetValue(std::string& sOut) { sOut = S(1); }

C_Item24::C_Item24() : C_PriceVolumeField("狀態") {}
void C_Item24::vDeclareData() {
    m_mInt.clear();
    m_mString.clear();
    vDeclareInts({132, 133, 134, 135, 139});
    vDeclareTexts({132, 133, 134, 135, 139});
}
void C_Item24::vFormat(T_QuoteRow&, T_CellInfo& cell) {
    std::string s;
    // With 139 set, a single text is shown and the later test wins: 135 before 134 before 139.
    // Otherwise the text of 134, or of 133 when that is empty, is joined by "+" with the text of
    // 132, which takes part only when its number is 1 or 2.
    if (I(139) != 0) {
        s = S(139);
        if (!S(134).empty()) s = S(134);
        if (!S(135).empty()) s = S(135);
    } else {
        const std::string& a = S(134).empty() ? S(133) : S(134);
        const std::string b = I(132) == 1 || I(132) == 2 ? S(132) : std::string();
        s = sJoin(a, b);
    }
    vTextCell(cell, s, 10);
}
// Packs five codes into decimal places so that sorting goes by 139 first, then 134, 135, 132 and
// 133. With 139 = 1, 132 = 2 and the rest 0 the key is 10020. The places stay separate only while
// the lower codes are single digits.
int32_t C_Item24::iGetValue() { return I(139) * 10000 + I(134) * 1000 + I(135) * 100 + I(132) * 10 + I(133); }
double C_Item24::dGetValue() { return 0.0; }
void C_Item24::sGetValue(std::string& sOut) { sOut.clear(); }

C_Item25::C_Item25() : C_PriceVolumeField("註記") {}
void C_Item25::vDeclareData() {
    m_mInt.clear();
    m_mString.clear();
    vDeclareInts({6, 12, 136, 137});
    vDeclareTexts({136, 137});
}
void C_Item25::vFormat(T_QuoteRow&, T_CellInfo& cell) { vTextCell(cell, sJoin(S(137), S(136)), 10); }
// The same order as in the cell text, 137 before 136: codes 2 and 3 give 23.
int32_t C_Item25::iGetValue() { return I(137) * 10 + I(136); }
double C_Item25::dGetValue() { return 0.0; }
void C_Item25::sGetValue(std::string& sOut) { sOut.clear(); }

// ---- price columns

C_PriceItem::C_PriceItem(const char* pszTitle, int32_t iField, E_PriceRule eRule)
    : C_PriceVolumeField(pszTitle), m_iField(iField), m_eRule(eRule) {}

void C_PriceItem::vDeclareData() {
    m_mInt.clear();
    m_mString.clear();
    // A previous average is formatted from its own value and the decimals alone, so it needs none
    // of the comparison prices declared below.
    if (m_eRule == E_PriceRule::kPrevAvg) {
        vDeclareInts({m_iField, 3});
        return;
    }
    vDeclareInts({m_iField, 3, 12, 13, 14});
    // These fields depend on the rule. The bid, ask and last cases in vFormat read them, so a flag
    // added there has to be declared here as well.
    switch (m_eRule) {
    case E_PriceRule::kBid: vDeclareInts({133, 132, 139}); break;
    case E_PriceRule::kAsk:
    case E_PriceRule::kLast: vDeclareInts({132, 139}); break;
    case E_PriceRule::kTodayAvg: vDeclareInts({132}); break;
    default: break;
    }
}

void C_PriceItem::vFormat(T_QuoteRow& row, T_CellInfo& cell) {
    const int32_t p = I(m_iField), d = iDecimals();
    switch (m_eRule) {
    case E_PriceRule::kBid:
        sFormatBidCell(cell, p, I(12), I(13), I(14), d, I(133), I(132), I(139) != 0, bFutures(row));
        break;
    case E_PriceRule::kAsk:
        sFormatAskCell(cell, p, I(12), I(13), I(14), d, I(132), I(139) != 0, bFutures(row));
        break;
    case E_PriceRule::kLast: sFormatWithSign(cell, p, I(12), I(13), I(14), d, I(132), I(139)); break;
    case E_PriceRule::kPlain:
    case E_PriceRule::kTodayAvg: sFormatLimitPriceCell(cell, p, I(12), I(13), I(14), d); break;
    case E_PriceRule::kPrevAvg: sFormatAvgPriceCell(cell, p, d); break;
    }
}

int32_t C_PriceItem::iGetValue() {
    const int32_t p = I(m_iField);
    // Averages are returned as stored; the scaling below applies to the other rules only.
    if (m_eRule == E_PriceRule::kTodayAvg || m_eRule == E_PriceRule::kPrevAvg) return p;
    // A market-order ask sorts below every priced one.
    if (m_eRule == E_PriceRule::kAsk && p == 999999) return -999999;
    // The product is formed in 64 bits and then clamped, so a huge price saturates and keeps its
    // place in the order. At a scale of 10000, 300000 would become 3000000000 and is returned as
    // INT32_MAX.
    const int64_t v = static_cast<int64_t>(p) * iScale();
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}

double C_PriceItem::dGetValue() {
    // Only the last-price rule has a double value: 12345 with two decimals gives 123.45.
    if (m_eRule != E_PriceRule::kLast) return 0.0;
    return I(m_iField) / std::pow(10.0, iDecimals());
}

// ---- volume columns

C_VolumeItem::C_VolumeItem(const char* pszTitle, int32_t iField, E_VolumeRule eRule, bool bDouble)
    : C_PriceVolumeField(pszTitle), m_iField(iField), m_eRule(eRule), m_bDouble(bDouble) {}

void C_VolumeItem::vDeclareData() {
    m_mInt.clear();
    m_mString.clear();
    switch (m_eRule) {
    // 23 is declared by number while vFormat and iGetValue read m_iField, so a column with this
    // rule has to be built with field 23.
    case E_VolumeRule::kTrade: vDeclareInts({23, 138, 139}); break;
    case E_VolumeRule::kLimit: vDeclareInts({27, 28}); break;
    default: vDeclareInts({m_iField}); break;
    }
}

void C_VolumeItem::vFormat(T_QuoteRow&, T_CellInfo& cell) {
    const int32_t v = I(m_iField);
    const T_QuoteFieldSettings& f = rQuoteFieldSettings();
    bool bFilter = false;
    // A negative width means that the volume is shown in full, without division.
    int32_t w = -1;
    switch (m_eRule) {
    case E_VolumeRule::kTrade: sFormatTradeVolCell(cell, v, I(138), I(139)); return;
    case E_VolumeRule::kLimit: sFormatLimitVolCell(cell, I(27), I(28)); return;
    case E_VolumeRule::kPlain: vTextCell(cell, sInt(v), 15); return;
    case E_VolumeRule::kTotal:
        bFilter = f.bTotalVolFilter && static_cast<float>(v) < f.fTotalVolThreshold;
        w = f.iTotalVolWidth;
        break;
    case E_VolumeRule::kGuess:
        bFilter = f.bGuessVolFilter && v < f.iGuessVolThreshold;
        w = f.iGuessVol;
        break;
    }
    // The filter looks at the undivided volume and comes before any shortening.
    if (bFilter) return vEmpty(cell);
    if (w < 0) return vTextCell(cell, sInt(v), 15);
    // The width is the number of digits cut off: at 3, a volume of 12345 shows as 12, and 999
    // gives a blank cell instead of 0.
    const int32_t p = iPow10(w);
    if (v < p) return vEmpty(cell);
    vTextCell(cell, sInt(v / p), 15);
}

int32_t C_VolumeItem::iGetValue() {
    // 27 takes precedence and 28 is used only when 27 is 0.
    if (m_eRule == E_VolumeRule::kLimit) return I(27) != 0 ? I(27) : I(28);
    return I(m_iField);
}

double C_VolumeItem::dGetValue() { return m_bDouble ? static_cast<double>(I(m_iField)) : 0.0; }

// ---- change columns

C_Item5::C_Item5() : C_PriceVolumeField("漲跌") {}
void C_Item5::vDeclareData() {
    m_mInt.clear();
    m_mString.clear();
    vDeclareInts({6, 12, 3});
}
void C_Item5::vFormat(T_QuoteRow&, T_CellInfo& cell) {
    if (I(6) == 0 || I(12) == 0 || I(6) == I(12)) return vEmpty(cell);
    sFormatFixedDecimalsStr(cell, I(6) - I(12), iDecimals());
}
int32_t C_Item5::iGetValue() {
    if (I(6) == 0 || I(12) == 0 || I(6) == I(12)) return 0;
    // The value is multiplied by iScale, whereas the cell shows the bare difference with the row's
    // decimals.
    return (I(6) - I(12)) * iScale();
}
double C_Item5::dGetValue() { return 0.0; }
void C_Item5::sGetValue(std::string& sOut) { sOut.clear(); }

C_Item6::C_Item6() : C_PriceVolumeField("漲幅") {}
void C_Item6::vDeclareData() {
    m_mInt.clear();
    m_mString.clear();
    vDeclareInts({6, 12, 128});
}
void C_Item6::vFormat(T_QuoteRow& row, T_CellInfo& cell) {
    // Emerging stocks have no reference price: their change is against yesterday's average.
    if (row.m_iMarket == 5) return sFormatAvgChangeRateCell(cell, I(6), I(128));
    vChangeRateCell(cell, I(6), I(12));
}
int32_t C_Item6::iGetValue() { return iRate(I(6), I(12), I(12), 10000.0f); }
double C_Item6::dGetValue() { return dRate(I(6), I(12), I(12), 100.0); }
void C_Item6::sGetValue(std::string& sOut) { sOut.clear(); }

C_Item46::C_Item46() : C_PriceVolumeField("漲跌") {}
void C_Item46::vDeclareData() {
    m_mInt.clear();
    m_mString.clear();
    vDeclareInts({6, 128, 3});
}
void C_Item46::vFormat(T_QuoteRow&, T_CellInfo& cell) {
    if (I(6) == 0 || I(128) == 0 || I(6) == I(128)) return vEmpty(cell);
    sFormatFixedDecimalsStr(cell, I(6) - I(128), iDecimals());
}
int32_t C_Item46::iGetValue() {
    if (I(6) == 0 || I(128) == 0 || I(6) == I(128)) return 0;
    // The difference stays in the price's own units, without the scale factor that C_Item5
    // applies.
    return I(6) - I(128);
}
double C_Item46::dGetValue() { return 0.0; }
void C_Item46::sGetValue(std::string& sOut) { sOut.clear(); }

C_Item47::C_Item47() : C_PriceVolumeField("漲幅") {}
void C_Item47::vDeclareData() {
    m_mInt.clear();
    m_mString.clear();
    vDeclareInts({6, 12, 128});
}
void C_Item47::vFormat(T_QuoteRow& row, T_CellInfo& cell) {
    if (row.m_iMarket == 5) return sFormatAvgChangeRateCell(cell, I(6), I(128));
    vChangeRateCell(cell, I(6), I(12));
}
int32_t C_Item47::iGetValue() { return iRate(I(6), I(128), I(128), 10000.0f); }
double C_Item47::dGetValue() { return 0.0; }
void C_Item47::sGetValue(std::string& sOut) { sOut.clear(); }

C_Item38::C_Item38() : C_PriceVolumeField("創今高") {}
void C_Item38::vDeclareData() {
    m_mInt.clear();
    m_mString.clear();
    vDeclareInts({10, 12});
}
void C_Item38::vFormat(T_QuoteRow&, T_CellInfo& cell) { vChangeRateCell(cell, I(10), I(12)); }
// Cell and value share the same two fields: 110 against 100 shows a 10 percent change and returns
// 1000.
int32_t C_Item38::iGetValue() { return iRate(I(10), I(12), I(12), 10000.0f); }
double C_Item38::dGetValue() { return 0.0; }
void C_Item38::sGetValue(std::string& sOut) { sOut.clear(); }

C_Item39::C_Item39() : C_PriceVolumeField("破今低") {}
void C_Item39::vDeclareData() {
    m_mInt.clear();
    m_mString.clear();
    vDeclareInts({11, 12});
}
void C_Item39::vFormat(T_QuoteRow&, T_CellInfo& cell) { vChangeRateCell(cell, I(11), I(12)); }
// A low under the reference gives a negative number: 95 against 100 returns -500, so an ascending
// sort puts the deepest falls first.
int32_t C_Item39::iGetValue() { return iRate(I(11), I(12), I(12), 10000.0f); }
double C_Item39::dGetValue() { return 0.0; }
void C_Item39::sGetValue(std::string& sOut) { sOut.clear(); }

C_Item29::C_Item29() : C_PriceVolumeField("價差") {}
void C_Item29::vDeclareData() {
    m_mInt.clear();
    m_mString.clear();
    vDeclareInts({122, 3});
}
void C_Item29::vFormat(T_QuoteRow&, T_CellInfo& cell) { sFormatFixedDecimalsStr(cell, I(122), iDecimals()); }
int32_t C_Item29::iGetValue() { return I(122); }
double C_Item29::dGetValue() { return 0.0; }
void C_Item29::sGetValue(std::string& sOut) { sOut.clear(); }

// ---- ratio columns

C_Item16::C_Item16() : C_PriceVolumeField("量增率") {}
void C_Item16::vDeclareData() {
    m_mInt.clear();
    m_mString.clear();
    vDeclareInts({22, 26});
}
void C_Item16::vFormat(T_QuoteRow&, T_CellInfo& cell) { sFormatVolRateCell(cell, I(22), I(26)); }
// This is today's share of the base volume, not the growth: 1500 over 1000 gives 15000, or 150
// percent in hundredths. Equal volumes count as no change and return 0, not 10000.
int32_t C_Item16::iGetValue() { return I(22) == I(26) ? 0 : iRate(I(22), 0, I(26), 10000.0f); }
double C_Item16::dGetValue() { return I(22) == I(26) ? 0.0 : dRate(I(22), 0, I(26), 100.0); }
void C_Item16::sGetValue(std::string& sOut) { sOut.clear(); }

C_Item73::C_Item73() : C_PriceVolumeField("昨日量增率") {}
void C_Item73::vDeclareData() {
    m_mInt.clear();
    m_mString.clear();
    vDeclareInts({26, 32});
}
void C_Item73::vFormat(T_QuoteRow&, T_CellInfo& cell) { sFormatVolRateCell(cell, I(26), I(32)); }
// Follows the rule of C_Item16 one step further back, with 26 over 32 and 0 for equal volumes.
int32_t C_Item73::iGetValue() { return I(26) == I(32) ? 0 : iRate(I(26), 0, I(32), 10000.0f); }
double C_Item73::dGetValue() { return I(26) == I(32) ? 0.0 : dRate(I(26), 0, I(32), 100.0); }
void C_Item73::sGetValue(std::string& sOut) { sOut.clear(); }

C_Item41::C_Item41() : C_PriceVolumeField("估昨比") {}
void C_Item41::vDeclareData() {
    m_mInt.clear();
    m_mString.clear();
    vDeclareInts({26, 31});
}
void C_Item41::vFormat(T_QuoteRow&, T_CellInfo& cell) { sFormatGuessRateCell(cell, I(31), I(26)); }
// Equal volumes are not singled out here, so a guess that matches 26 returns 10000. A zero 26
// returns 0.
int32_t C_Item41::iGetValue() { return iRate(I(31), 0, I(26), 10000.0f); }
double C_Item41::dGetValue() { return dRate(I(31), 0, I(26), 100.0); }
void C_Item41::sGetValue(std::string& sOut) { sOut.clear(); }

C_Item17::C_Item17() : C_PriceVolumeField("振幅") {}
void C_Item17::vDeclareData() {
    m_mInt.clear();
    m_mString.clear();
    vDeclareInts({6, 7, 8, 9, 12});
}
void C_Item17::vFormat(T_QuoteRow&, T_CellInfo& cell) { sFormatOscCell(cell, I(8), I(9), I(12), I(6), I(7)); }
// The day's span relative to the reference price: a high of 104 and a low of 98 on a reference of
// 100 give 600, or 6 percent.
int32_t C_Item17::iGetValue() { return I(8) == I(9) ? 0 : iRate(I(8), I(9), I(12), 10000.0f); }
double C_Item17::dGetValue() { return I(8) == I(9) ? 0.0 : dRate(I(8), I(9), I(12), 100.0); }
void C_Item17::sGetValue(std::string& sOut) { sOut.clear(); }

C_Item18::C_Item18() : C_PriceVolumeField("買賣氣") {}
void C_Item18::vDeclareData() {
    m_mInt.clear();
    m_mString.clear();
    vDeclareInts({24, 25});
}
void C_Item18::vFormat(T_QuoteRow&, T_CellInfo& cell) { sFormatInOutRateCell(cell, I(24), I(25)); }
int32_t C_Item18::iGetValue() {
    if (I(25) == 0) return 0;
    // With nothing in 24 there is no quotient, so a fixed large value stands in and sorts the row
    // high. Otherwise 300 in 25 over 200 in 24 gives 15000.
    if (I(24) == 0) return 1000000;
    return iRate(I(25), 0, I(24), 10000.0f);
}
double C_Item18::dGetValue() {
    if (I(25) == 0) return 0.0;
    if (I(24) == 0) return 1000000.0;
    return dRate(I(25), 0, I(24), 100.0);
}
void C_Item18::sGetValue(std::string& sOut) { sOut.clear(); }

C_Item74::C_Item74() : C_PriceVolumeField("次高") {}
void C_Item74::vDeclareData() {
    m_mInt.clear();
    m_mString.clear();
    vDeclareInts({6, 8, 12});
}
void C_Item74::vFormat(T_QuoteRow&, T_CellInfo& cell) {
    sFormatSecondaryCell(cell, I(6), I(12), I(8), true, rQuoteFieldSettings().iSecondaryHighWidth);
}
// The distance below the high as a share of the high, in thousandths of a percent: a price of 150
// under a high of 200 gives 25000. The rate columns above use hundredths, so the two kinds of
// value are not directly comparable.
int32_t C_Item74::iGetValue() { return I(8) == 0 ? 0 : iTruncF(static_cast<float>(I(8) - I(6)) / I(8) * 100000.0f); }
double C_Item74::dGetValue() { return I(8) == 0 ? 0.0 : static_cast<double>(I(8) - I(6)) / I(8) * 100.0; }
void C_Item74::sGetValue(std::string& sOut) { sOut.clear(); }

C_Item75::C_Item75() : C_PriceVolumeField("次低") {}
void C_Item75::vDeclareData() {
    m_mInt.clear();
    m_mString.clear();
    vDeclareInts({6, 9, 12});
}
void C_Item75::vFormat(T_QuoteRow&, T_CellInfo& cell) {
    sFormatSecondaryCell(cell, I(6), I(12), I(9), false, rQuoteFieldSettings().iSecondaryLowWidth);
}
// The mirror of C_Item74, but measured on the low: a price of 100 over a low of 80 gives 25000.
// The test for a zero low guards the division.
int32_t C_Item75::iGetValue() { return I(9) == 0 ? 0 : iTruncF(static_cast<float>(I(6) - I(9)) / I(9) * 100000.0f); }
double C_Item75::dGetValue() { return I(9) == 0 ? 0.0 : static_cast<double>(I(6) - I(9)) / I(9) * 100.0; }
void C_Item75::sGetValue(std::string& sOut) { sOut.clear(); }

namespace {
// 27 when positive, else 28 when positive; 0 without a total.
int32_t iLimitVolume(int32_t iUp, int32_t iDown, int32_t iTotal) {
    if (iTotal == 0) return 0;
    if (iUp > 0) return iUp;
    if (iDown > 0) return iDown;
    return 0;
}
}  // namespace

C_Item113::C_Item113() : C_PriceVolumeField("停總比") {}
void C_Item113::vDeclareData() { vDeclareInts({22, 27, 28}); }
void C_Item113::vFormat(T_QuoteRow&, T_CellInfo& cell) {
    const int32_t v = iLimitVolume(I(27), I(28), I(22));
    if (v == 0) return vEmpty(cell);
    sFormatLimitVolRateCell(cell, v, I(22));
}
// Without a total volume the ratio is 0 (its cell is empty then).
double C_Item113::dGetValue() {
    // A limit volume of 300 in a total of 1200 gives 25.0. The total is tested again before the
    // division, since a zero volume alone does not say that the total is zero.
    const int32_t v = iLimitVolume(I(27), I(28), I(22));
    return I(22) == 0 ? 0.0 : static_cast<double>(v) * 100.0 / I(22);
}
// Derived from the double, so both follow one rule; 25.0 becomes 2500 and further decimals are cut
// off.
int32_t C_Item113::iGetValue() { return static_cast<int32_t>(dGetValue() * 100); }
void C_Item113::sGetValue(std::string& sOut) { sOut.clear(); }

C_Item114::C_Item114() : C_PriceVolumeField("漲停板") {}
void C_Item114::vDeclareData() { vDeclareInts({131}); }
// Only the exact value 1 counts; any other state shows as 0.
void C_Item114::vFormat(T_QuoteRow&, T_CellInfo& cell) { sFormatIntCellA(cell, I(131) == 1 ? 1 : 0); }
int32_t C_Item114::iGetValue() { return I(131) == 1 ? 1 : 0; }
double C_Item114::dGetValue() { return iGetValue(); }
void C_Item114::sGetValue(std::string& sOut) { sOut.clear(); }

// ---- index columns

C_Item26::C_Item26() : C_PriceVolumeField("權值") {}
void C_Item26::vDeclareData() {
    m_mInt.clear();
    m_mString.clear();
    vDeclareInts({16, 17});
}
void C_Item26::vFormat(T_QuoteRow&, T_CellInfo& cell) {
    // The blank test is on 17, not on the weight itself, so a weight of 0 is still formatted when
    // 17 is present.
    if (I(17) == 0) return vEmpty(cell);
    // A weight, not a rate: two decimals and no percent mark.
    sFormatChangeCell(cell, static_cast<float>(I(16)) / 100.0f, false, -1, true);
    // Has to follow the formatter call so that this text colour stands whatever the formatter set.
    cell.iTextColor = 15;
}
int32_t C_Item26::iGetValue() { return I(17) == 0 ? 0 : I(16); }
double C_Item26::dGetValue() { return I(16) / 100.0; }
void C_Item26::sGetValue(std::string& sOut) { sOut.clear(); }

C_Item27::C_Item27() : C_PriceVolumeField("市值億") {}
void C_Item27::vDeclareData() {
    m_mInt.clear();
    m_mString.clear();
    vDeclareInts({17});
}
void C_Item27::vFormat(T_QuoteRow&, T_CellInfo& cell) {
    if (I(17) == 0) return vEmpty(cell);
    sFormatFixedDecimals(cell, I(17), I(17), 2, rQuoteFieldSettings().iMarketWidth);
}
int32_t C_Item27::iGetValue() { return I(17); }
// 17 is held in hundredths: 12345 gives 123.45.
double C_Item27::dGetValue() { return I(17) / 100.0; }
void C_Item27::sGetValue(std::string& sOut) { sOut.clear(); }

namespace {
// The index points a stock adds to its market index: its change rate (single
// precision) times the index reference / 100 times its weight / 100.
bool bIndexPoints(int32_t iPrice, int32_t iRef, int32_t iWeight, int32_t iValue, int32_t iIndexRef, int32_t& iOut) {
    // Cleared before any test, so the caller has 0 even on failure. C_Item28::iGetValue relies on
    // this, as it ignores the returned flag.
    iOut = 0;
    if (iValue == 0 || iPrice == 0 || iRef == 0 || iIndexRef == 0 || iPrice == iRef) return false;
    const float fRate = static_cast<float>(iPrice - iRef) / static_cast<float>(iRef);
    // The product comes out in hundredths of a point because the weight is a percentage and is
    // divided by 100 only once. A price of 125 on a reference of 100, an index reference of
    // 1800000 and a weight of 500 give 0.25 * 18000 * 5 = 22500, shown as 225.00.
    const double d = static_cast<double>(fRate) * (iIndexRef / 100.0) * (iWeight / 100.0);
    // Truncation goes toward zero, so contributions under a hundredth of a point become 0 on both
    // sides.
    iOut = iTruncF(static_cast<float>(std::trunc(d)));
    return true;
}

// The points cell: two decimals, empty without points.
void sFormatIndexPointCell(T_CellInfo& c, int32_t iPrice, int32_t iRef, int32_t iWeight, int32_t iValue,
                           int32_t iIndexRef) {
    int32_t iPoints = 0;
    if (!bIndexPoints(iPrice, iRef, iWeight, iValue, iIndexRef, iPoints)) return vEmpty(c);
    sFormatFixedDecimalsStr(c, iPoints, 2);
}
}  // namespace

C_Item28::C_Item28() : C_PriceVolumeField("點數") {}
void C_Item28::vDeclareData() {
    m_mInt.clear();
    m_mString.clear();
    m_mIndexInt.clear();
    vDeclareInts({3, 6, 12, 16, 17});
    // The index's field 12 lives in a map of its own, apart from the stock's field 12 declared
    // above. The point calculation needs both.
    m_mIndexInt[12] = 0;
}
void C_Item28::vFormat(T_QuoteRow&, T_CellInfo& cell) {
    sFormatIndexPointCell(cell, I(6), I(12), I(16), I(17), IndexI(12));
}
int32_t C_Item28::iGetValue() {
    int32_t iPoints = 0;
    bIndexPoints(I(6), I(12), I(16), I(17), IndexI(12), iPoints);
    return iPoints;
}
double C_Item28::dGetValue() { return iGetValue() / 100.0; }
void C_Item28::sGetValue(std::string& sOut) { sOut.clear(); }

// ---- by registry index

C_Field_Base* pNewPriceVolumeItem(int32_t iIndex) {
    // The numbers have gaps: 42 or 139, for instance, return null, and 139 is served by
    // pNewNearHighRsvItem. A new column needs its case here as well as its class, and the caller
    // takes over the new object.
    switch (iIndex) {
    case 0: return new C_Item0();
    case 1: return new C_Item1();
    case 2: return new C_Item2();
    case 3: return new C_Item3();
    case 4: return new C_Item4();
    case 5: return new C_Item5();
    case 6: return new C_Item6();
    case 7: return new C_Item7();
    case 8: return new C_Item8();
    case 9: return new C_Item9();
    case 10: return new C_Item10();
    case 11: return new C_Item11();
    case 12: return new C_Item12();
    case 13: return new C_Item13();
    case 14: return new C_Item14();
    case 15: return new C_Item15();
    case 16: return new C_Item16();
    case 17: return new C_Item17();
    case 18: return new C_Item18();
    case 19: return new C_Item19();
    case 20: return new C_Item20();
    case 21: return new C_Item21();
    case 22: return new C_Item22();
    case 23: return new C_Item23();
    case 24: return new C_Item24();
    case 25: return new C_Item25();
    case 26: return new C_Item26();
    case 27: return new C_Item27();
    case 28: return new C_Item28();
    case 29: return new C_Item29();
    case 30: return new C_Item30();
    case 31: return new C_Item31();
    case 32: return new C_Item32();
    case 33: return new C_Item33();
    case 34: return new C_Item34();
    case 35: return new C_Item35();
    case 36: return new C_Item36();
    case 37: return new C_Item37();
    case 38: return new C_Item38();
    case 39: return new C_Item39();
    case 40: return new C_Item40();
    case 41: return new C_Item41();
    case 46: return new C_Item46();
    case 47: return new C_Item47();
    case 73: return new C_Item73();
    case 74: return new C_Item74();
    case 75: return new C_Item75();
    case 113: return new C_Item113();
    case 114: return new C_Item114();
    case 115: return new C_Item115();
    case 132: return new C_Item132();
    case 133: return new C_Item133();
    case 134: return new C_Item134();
    case 151: return new C_Item151();
    default: return nullptr;
    }
}

}  // namespace N_Quote::C_Quote_Field
