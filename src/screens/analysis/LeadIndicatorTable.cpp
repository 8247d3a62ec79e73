// The statistics table of the market trend screen: committed and traded
// lots and orders at the cursor bar with their averages, differences,
// ratios and interval parts; the title row with the bar length and the
// index's open, high and low; the fixed-price trading view; the C_F1 switch.
#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "display/ValueDrawing.h"
#include "frame/ScreenHelpers.h"
#include "frame/TradeStatePanel.h"
#include "gui/QuoteCellPainter.h"
#include "screens/analysis/LeadIndicatorScreen.h"
#include "shell/AppAccessors.h"

#include <cstring>

namespace N_Analysis {

namespace {

// Paints the table in two passes that share iTableY and the row numbers: the labels clear the area
// and write the words, then the values fill in the cells. The value pass turns the cursor bar into
// an end row and a start row, reads both, and derives averages, differences and ratios from the
// end row and the interval rows from the pair. The tendency box, the fixed-price view and the
// compact mode shorten the table, so both passes test the same switches. The position in this
// array is the table row.
const char* const kLabels[18] = {
    "委買張數            張   ", "委買筆數            筆   ", "平均買張            張/筆", "委賣張數            張   ",
    "委賣筆數            筆   ", "平均賣張            張/筆", "成交張數            張   ", "成交筆數            筆   ",
    "平均成交            張/筆", "買張-賣張           張   ", "買筆-賣筆           筆   ", "買張/賣張           張/張",
    "買筆/賣筆           筆/筆", "五分鐘買張          張   ", "五分鐘買筆          筆   ", "五分鐘賣張          張   ",
    "五分鐘賣筆          筆   ", "均買-均賣           張/筆"};
const char* const kOneMinuteLabels[4] = {"一分鐘買張          張   ", "一分鐘買筆          筆   ",
                                         "一分鐘賣張          張   ", "一分鐘賣筆          筆   "};
const char* const kBanner = "     << 定價交易 >>     ";

// The six quantities of the table at one row.
struct T_TableRow {
    // Holds buy lots and orders, sell lots and orders, then traded lots and orders. tRead fills it
    // by position, so the member order matters.
    int64_t B = 0, Bn = 0, S = 0, Sn = 0, T = 0, Tn = 0;
};

int iLeadIndicatorTableSignColor(int64_t d) { return d > 0 ? 12 : d < 0 ? 11 : 15; }

}  // namespace

namespace {

// y of table row k.
int iTableY(const C_LeadIndicatorScreen& s, int k) {
    // Resolution class 1 sets the rows one font height higher: with top 100 and font 16, row 3 is
    // at 130 there and at 146 elsewhere.
    const int F = iGetFontSize();
    return iGetResolutionClass() == 1 ? s.m_iTableTop + (k - 1) * F - 2 : s.m_iTableTop + k * F - 2;
}

int iTitleY() { return iGetResolutionClass() == 1 ? iGetFontSize() : iGetFontSize() + 2; }

void vDrawTitleWords(const C_LeadIndicatorScreen& s) {
    const int F = iGetFontSize(), H = F / 2, y0 = iTitleY();
    vTextOut(3, y0 + 2, s.m_bOneMinute ? "一分鐘" : "五分鐘", 13);
    vTextOut(4 * F + 3, y0, "開", 10);
    vTextOut(4 * F + 3 + 19 * H, y0, "高", 10);
    vTextOut(4 * F + 3 + 38 * H, y0, "低", 10);
}

void vDrawTitleValues(const C_LeadIndicatorScreen& s) {
    if (!s.m_pMainIndex) return;
    const int F = iGetFontSize(), H = F / 2, y0 = iTitleY();
    const int r = s.m_pMainIndex->iStatus("參考價");
    // The values start one font width, or two half widths, right of their words: 19 becomes 21 and
    // 38 becomes 40. Moving a word in vDrawTitleWords means moving its value here.
    N_GUI::vDrawIndexChangeCell(4 * F + 3 + F, y0, s.m_pMainIndex->iStatus("開盤價"), r);
    N_GUI::vDrawIndexChangeCell(4 * F + 3 + 21 * H, y0, s.m_iDayHigh, r);
    N_GUI::vDrawIndexChangeCell(4 * F + 3 + 40 * H, y0, s.m_iDayLow, r);
}

}  // namespace

void C_LeadIndicatorScreen::vDrawStatTableLabels() {
    const int F = iGetFontSize(), H = F / 2, W = iGetScreenWidth();
    const int xL = W - 25 * H;
    const bool bBox = rTendencyBox() != 0;
    int n = bBox ? 9 : m_iTableRows;
    // The fixed-price view fills rows 0 to 12, so the interval labels from row 13 on are left out.
    // The 9 above matches the value pass, which stops after row 8 while the box is shown.
    if (m_bFixedPriceView && n == 17) n = 13;
    N_Frame::vFillBox(xL, m_iTableTop - 2, W, m_iTableBottom - 2, 0);
    for (int k = 0; k < n && k < 18; ++k) vTextOut(xL, iTableY(*this, k), kLabels[k], 14);
    // The four one-minute words replace the five-minute ones where the table shows them.
    if (m_bOneMinute && !bBox && !m_bFixedPriceView && n >= 17) {
        N_Frame::vFillBox(xL, m_iTableTop + 13 * F - 2, W, m_iTableTop + 17 * F - 2, 0);
        for (int k = 0; k < 4; ++k) vTextOut(xL, iTableY(*this, 13 + k), kOneMinuteLabels[k], 14);
    }
    // Needs room for more than 19 font heights: with font 16 a bottom of 320 gives 20 and passes,
    // 319 gives 19 and does not. The value of this row is drawn under the same test.
    if (F > 0 && m_iBottom / F > 19) vTextOut(xL, iTableY(*this, n), kLabels[17], 14);
    if ((bBox || m_bFixedPriceView) && rFrameLayout() != 15)
        N_Frame::vFillBox(xL, m_iTableBottom - 2, W, m_iTableBottom + F - 2, 0);
    if (m_bFixedPriceView) {
        const int y = iTableY(*this, n + 1);
        N_Frame::vFillBox(xL, y, xL + static_cast<int>(std::strlen(kBanner)) * H - 1, y + F - 1, 15);
        vTextOut(xL, y, kBanner, 0);
    }
    vDrawTitleWords(*this);
}

void C_LeadIndicatorScreen::vDrawStatTableValues(int c) {
    if (m_bFixedPriceView) {
        vDrawFixedPriceValues();
        return;
    }
    const int F = iGetFontSize(), H = F / 2, W = iGetScreenWidth();
    const int xV = W - 25 * H + 5 * F;
    const int N = iGetTradingMinutes();
    T_TableRow q, q0;
    int a = 0;
    if (m_bWholeMarket) {
        if (!m_pMainIndex) return;
        const int rows = m_pMainIndex->iRowCount();
        if (rows <= 0) return;
        a = m_bOneMinute ? c : 5 * c;
        a = a > N ? N : std::min(a, rows - 1);
        int a0 = 0;
        // a0 is the minute where the bar starts. In five-minute mode 15 goes back to 10, and 13,
        // reached when the rows end inside a bar, also goes to 10. Minute 0 has no earlier row and
        // is paired with itself.
        if (m_bOneMinute) a0 = a < 1 ? 0 : a - 1;
        else a0 = a == 0 ? 0 : (a % 5 == 0 ? a - 5 : 5 * (a / 5));
        auto tRead = [&](int iRow) {
            I_TrendCommodity& m = *m_pMainIndex;
            return T_TableRow{m.iValue(iRow, "委買張數"), m.iValue(iRow, "委買筆數"), m.iValue(iRow, "委賣張數"),
                              m.iValue(iRow, "委賣筆數"), m.iValue(iRow, "成交張數"), m.iValue(iRow, "成交筆數")};
        };
        q = tRead(a), q0 = tRead(a0);
    } else {
        const int d = iStatsRows();
        if (d <= 0) return;
        const int p = m_bOneMinute ? m_iTicksPerMinute : m_iTicksPerFiveMinutes;
        if (p <= 0) return;
        // Bar 3 in five-minute mode with 12 ticks a minute is row 3 * 60 = 180, limited by the end
        // of trading and by the last row, so 151 rows give 150.
        a = std::min(std::min(c * p, N * m_iTicksPerMinute), d - 1);
        // Goes back to the bar's first row: from 180 to 120, and from a partly filled bar at 150
        // also to 120.
        const int a0 = a == 0 ? 0 : (a % p > 0 ? a - a % p : a - p);
        I_TrendStream* po = m_pOrderStream.get();
        I_TrendStream* pt = m_pTradeStream.get();
        // Both locks are held until the last read, because the lambdas below read without locking.
        // They are released in reverse order; iStatsRows has finished with its own lock before
        // this point.
        if (po) po->vLock();
        if (pt) pt->vLock();
        auto O = [&](int iRow, const char* f) -> int64_t { return po ? po->iValue(iRow, po->iField(f)) : 0; };
        auto Tr = [&](int iRow, const char* f) -> int64_t { return pt ? pt->iValue(iRow, pt->iField(f)) : 0; };
        auto tOrders = [&](int iRow, T_TableRow& t) {
            t.B = O(iRow, "股票委託買進數量") - O(iRow, "股票漲停委託買進數量");
            t.Bn = O(iRow, "股票委託買進筆數") - O(iRow, "股票漲停委託買進筆數");
            t.S = O(iRow, "股票委託賣出數量") - O(iRow, "股票跌停委託賣出數量");
            t.Sn = O(iRow, "股票委託賣出筆數") - O(iRow, "股票跌停委託賣出筆數");
        };
        int iOrderRow = a, iTradeRow = a;
        // A zero in one of the four order totals moves the order figures back one row, so an
        // incomplete newest row does not blank the table. The test uses the raw totals, before the
        // limit parts come off. The trade figures make the same choice on their own, so the two
        // may come from neighbouring rows.
        if (a > 1 && (O(a, "股票委託買進數量") == 0 || O(a, "股票委託買進筆數") == 0 || O(a, "股票委託賣出數量") == 0 ||
                      O(a, "股票委託賣出筆數") == 0))
            iOrderRow = a - 1;
        if (a > 1 && (Tr(a, "股票成交量") == 0 || Tr(a, "股票成交筆數") == 0)) iTradeRow = a - 1;
        tOrders(iOrderRow, q);
        q.T = Tr(iTradeRow, "股票成交量"), q.Tn = Tr(iTradeRow, "股票成交筆數");
        tOrders(a0, q0);
        q0.T = Tr(a0, "股票成交量"), q0.Tn = Tr(a0, "股票成交筆數");
        if (pt) pt->vUnlock();
        if (po) po->vUnlock();
    }
    vDrawTitleValues(*this);
    auto vInt = [&](int k, int64_t v, int iColor) { N_GUI::vDrawIntCell(xV, iTableY(*this, k), v, iColor, 0); };
    // Returns the thousandths it has drawn, so that the last row can subtract the two averages
    // without computing them again.
    auto vRatio = [&](int k, int64_t x, int64_t y, int iColor) {
        const int32_t t = iThousandths(x, y);
        N_GUI::vDrawPrice3Cell(xV, iTableY(*this, k), t, iColor, 0);
        return t;
    };
    int32_t iAvgBuy = 0, iAvgSell = 0;
    bool bAvgBuy = false, bAvgSell = false;
    // From here on a quantity that is not positive leaves its cell undrawn instead of showing 0,
    // and a ratio needs both of its parts.
    if (q.B > 0) vInt(0, q.B, 12);
    if (q.Bn > 0) vInt(1, q.Bn, 12);
    if (q.B > 0 && q.Bn > 0) iAvgBuy = vRatio(2, q.B, q.Bn, 15), bAvgBuy = true;
    if (q.S > 0) vInt(3, q.S, 11);
    if (q.Sn > 0) vInt(4, q.Sn, 11);
    if (q.S > 0 && q.Sn > 0) iAvgSell = vRatio(5, q.S, q.Sn, 15), bAvgSell = true;
    if (q.T > 0) vInt(6, q.T, 15);
    if (q.Tn > 0) vInt(7, q.Tn, 15);
    if (q.T > 0 && q.Tn > 0) vRatio(8, q.T, q.Tn, 15);
    if (rTendencyBox()) return;
    if (q.B > 0 && q.S > 0) vInt(9, q.B - q.S, iLeadIndicatorTableSignColor(q.B - q.S));
    if (q.Bn > 0 && q.Sn > 0) vInt(10, q.Bn - q.Sn, iLeadIndicatorTableSignColor(q.Bn - q.Sn));
    if (q.B > 0 && q.S > 0) vRatio(11, q.B, q.S, 15);
    if (q.Bn > 0 && q.Sn > 0) vRatio(12, q.Bn, q.Sn, 15);
    if (m_bCompactTv) {
        if (q.B > 0 && q.S > 0) {
            // The bar takes the place of the interval rows, a font height and about a quarter
            // below row 12. The division comes first: fonts 16 and 18 both give 5 * 4 = 20.
            const int y = iTableY(*this, 12) + 5 * (F / 4);
            vDrawPercentBar(W - 25 * H, y, static_cast<float>(q.S), static_cast<float>(q.B), W, y + F);
        }
        return;
    }
    // An interval needs a positive total at both ends; with a start of 0 the whole total would
    // appear as the bar's share. At row 0 nothing precedes, so the totals themselves are shown.
    if (a > 0) {
        if (q.B > 0 && q0.B > 0) vInt(13, q.B - q0.B, 12);
        if (q.Bn > 0 && q0.Bn > 0) vInt(14, q.Bn - q0.Bn, 12);
        if (q.S > 0 && q0.S > 0) vInt(15, q.S - q0.S, 11);
        if (q.Sn > 0 && q0.Sn > 0) vInt(16, q.Sn - q0.Sn, 11);
    } else {
        if (q.B > 0) vInt(13, q.B, 12);
        if (q.Bn > 0) vInt(14, q.Bn, 12);
        if (q.S > 0) vInt(15, q.S, 11);
        if (q.Sn > 0) vInt(16, q.Sn, 11);
    }
    if (bAvgBuy && bAvgSell && iAvgBuy > 0 && iAvgSell > 0 && F > 0 && m_iBottom / F > 19) {
        const int32_t d = iAvgBuy - iAvgSell;
        N_GUI::vDrawPrice3Cell(xV, iTableY(*this, 17), d, iLeadIndicatorTableSignColor(d), 0);
    }
}

// Reads the index's current status values, so the cursor position plays no part. Up to 270 rows
// the title values alone are drawn.
void C_LeadIndicatorScreen::vDrawFixedPriceValues() {
    vDrawTitleValues(*this);
    if (!m_pMainIndex || m_pMainIndex->iRowCount() <= 270) return;
    const int F = iGetFontSize(), H = F / 2, W = iGetScreenWidth();
    const int xV = W - 25 * H + 5 * F;
    I_TrendCommodity& m = *m_pMainIndex;
    const int64_t Bf = m.iStatus("委買張"), Bnf = m.iStatus("委買筆"), Sf = m.iStatus("委賣張"),
                  Snf = m.iStatus("委賣筆"), Tf = m.iStatus("成交張數"), Tnf = m.iStatus("成交筆數");
    auto vInt = [&](int k, int64_t v, int iColor) { N_GUI::vDrawIntCell(xV, iTableY(*this, k), v, iColor, 0); };
    auto vPer = [&](int k, int64_t x, int64_t y) {
        N_GUI::vDrawPrice3Cell(xV, iTableY(*this, k), static_cast<int32_t>(y ? x * 1000 / y : 0), 15, 0);
    };
    // Unlike the normal view, committed quantities are drawn even at 0. The ratios in rows 11 and
    // 12 rely on vPer, which shows 0 for a zero divisor.
    vInt(0, Bf, 12);
    vInt(1, Bnf, 12);
    if (Bnf != 0) vPer(2, Bf, Bnf);
    vInt(3, Sf, 11);
    vInt(4, Snf, 11);
    if (Snf != 0) vPer(5, Sf, Snf);
    if (Tf > 0) vInt(6, Tf, 15);
    if (Tnf > 0) vInt(7, Tnf, 15);
    if (Tnf != 0) vPer(8, Tf, Tnf);
    if (rTendencyBox()) return;
    vInt(9, Bf - Sf, iLeadIndicatorTableSignColor(Bf - Sf));
    vInt(10, Bnf - Snf, iLeadIndicatorTableSignColor(Bnf - Snf));
    vPer(11, Bf, Sf);
    vPer(12, Bnf, Snf);
}

void C_LeadIndicatorScreen::vApplyTendencySwitch() {
    // Before the first C_F1 of this object the state read from the file
    // stands: a cursor move must not hide a box the user had shown.
    if (m_bCompactTv) {
        rTendencyBox() = 0;
    } else if (m_cTendencyCycle != 0) {
        // The count runs on and its remainder picks the view: 1 and 4 show the box, 2 and 5 the
        // fixed-price view, 3 and 6 neither. The box and the fixed-price view are set together so
        // that they exclude each other.
        switch (m_cTendencyCycle % 3) {
        case 1: rTendencyBox() = 1, m_bFixedPriceView = 0; break;
        case 2: rTendencyBox() = 0, m_bFixedPriceView = 1; break;
        default: rTendencyBox() = 0, m_bFixedPriceView = 0; break;
        }
    }
    m_iTendencyShown = rTendencyBox();
    if (rTendencyBox() && m_pTendencyBox) {
        m_pTendencyBox->bDrawFrame();
        m_pTendencyBox->vUpdate(true);
    }
}

}  // namespace N_Analysis
