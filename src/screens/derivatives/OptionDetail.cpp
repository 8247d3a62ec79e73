/*
 * Paints the quote panel of one strike as one or two sides, call and put. Binding a row builds the
 * panel's own row object from that row's commodity key; a full draw paints frames and labels and
 * then forces out the values, while a value draw repaints just the cells whose columns changed.
 * Both sides read the same row object, the put side by adding its offset to the call's column ids.
 * The frame pass and the value pass each compute the label positions from one label table, so a
 * layout change has to be made in both.
 */
#include "screens/derivatives/OptionDetail.h"

#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "frame/ScreenHelpers.h"
#include "kernel/Commodity.h"
#include "screens/derivatives/OptionQuoteTable.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char kMarketText[] = "   M   ";

struct T_Label {
    const char* pszText;
    int iColumn;
    int iPlace;  // 1 column 1, 2 column 2, 3 book area, 4 right of the book
    int iRow;    // 1..7
};
// Both passes walk the table in this order. Limit up (4) has to stay ahead of limit down (5),
// because drawing 4 sets the flag that 5 tests. Places 3 and 4 use rows 6 and 7, since the book
// covers the rows above them.
constexpr T_Label kDetailLabels[C_OptionDetail::kLabels] = {
    {"委買筆", 30, 1, 1}, {"委買量", 31, 1, 2}, {"委賣筆", 32, 1, 3}, {"委賣量", 33, 1, 4}, {"總買筆", 35, 1, 5},
    {"總賣筆", 36, 1, 6}, {"總量", 34, 1, 7},   {"開盤", 1, 2, 1},    {"最高", 2, 2, 2},    {"最低", 3, 2, 3},
    {"參考", 6, 2, 4},    {"漲停", 4, 2, 5},    {"跌停", 5, 2, 6},    {"到期日", 0, 2, 7},  {"漲跌", 42, 3, 6},
    {"漲幅", 43, 3, 7},   {"未平倉", 41, 4, 6}, {"隱含", 44, 4, 7}};

// Width of a text in pixels at font size a (a half-width byte is a/2).
int32_t iTextWidth(const std::string& s, int32_t a) { return static_cast<int32_t>(s.size()) * a / 2; }

// '7' (0x37) becomes 0x17; signs, blanks and '%' pass through unchanged.
char cSmall(char c) { return c >= '0' && c <= '9' ? static_cast<char>(c - 0x20) : c; }

// For values from 0 up, the zero padding keeps at least one digit before the decimals: 5 with d =
// 2 gives "005". No decimal point is written; the small digits show where the decimals begin.
std::string sPadded(int64_t v, int d) {
    char a[40];
    const int n = d > 0 ? std::snprintf(a, sizeof a, "%0*lld", d + 1, static_cast<long long>(v))
                        : std::snprintf(a, sizeof a, "%lld", static_cast<long long>(v));
    return std::string(a, static_cast<size_t>(std::clamp(n, 0, static_cast<int>(sizeof a) - 1)));
}

void vSmallTail(std::string& s, size_t uCount) {
    const size_t u = std::min(uCount, s.size());
    for (size_t i = s.size() - u; i < s.size(); ++i) s[i] = cSmall(s[i]);
}

}  // namespace

std::string sOptionDetailNumber(int32_t v, int iDecimals) {
    if (v == 0) return {};
    const int d = std::clamp(iDecimals, 0, 9);
    std::string s = sPadded(v, d);
    if (d > 0) vSmallTail(s, static_cast<size_t>(d));
    return s;
}

std::string sOptionDetailChange(int32_t c, int32_t d, int iDecimals) {
    if (c <= 0 || d <= 0 || c == d) return {};
    const int dec = std::clamp(iDecimals, 0, 9);
    const int64_t v = static_cast<int64_t>(c) - d;
    const std::string sDigits = sPadded(v < 0 ? -v : v, dec);
    std::string s = (v > 0 ? "+" : "-") + sDigits;
    // Cut to four characters: fewer small digits are kept.
    const size_t uInt = 1 + sDigits.size() - static_cast<size_t>(dec);
    size_t uSmall = static_cast<size_t>(dec);
    // With two decimals, 12345 against 10000 gives "+2345", cut to "+234"; uInt is 3 (the sign and
    // two whole digits), so one small digit remains. 10550 against 10400 gives "+150", which fits
    // and keeps both.
    if (s.size() > 4) {
        s.resize(4);
        uSmall = s.size() > uInt ? s.size() - uInt : 0;
    }
    vSmallTail(s, uSmall);
    return s;
}

std::string sOptionDetailPercent(int32_t c, int32_t d) {
    if (c <= 0 || d <= 0 || c == d) return {};
    // Hundredths of a percent, in 64 bits so that the product cannot overflow: 10550 against 10400
    // gives 150 * 10000 / 10400 = 144, or 1.44%. The sign is dropped; the colour set in
    // vDrawSideValues tells a rise from a fall.
    const int64_t p = std::llabs(static_cast<int64_t>(c) - d) * 10000 / d;
    char a[40];
    std::string s;
    // Below 10% the "%" is cut off and the last two digits are small: 144 shows as " 144", 45 as "
    // 045".
    if (p < 1000) {
        std::snprintf(a, sizeof a, p < 100 ? " %03lld%%" : " %3lld%%", static_cast<long long>(p));
        s = a;
        s.resize(std::min<size_t>(s.size(), 4));
        vSmallTail(s, 2);
    } else if (p < 10000) {
        // One decimal is left: 2345 becomes " 234%" with the 4 small, for 23.4%.
        std::snprintf(a, sizeof a, " %3lld%%", static_cast<long long>(p / 10));
        s = a;
        // The last digit (before the "%") small.
        if (s.size() >= 2) s[s.size() - 2] = cSmall(s[s.size() - 2]);
    } else {
        std::snprintf(a, sizeof a, "%4lld%%", static_cast<long long>(p / 100));
        s = a;
    }
    return s;
}

int32_t C_OptionDetail::iFontRule(int32_t iRight, int32_t t) {
    if (iRight / 2 >= 10 * t + t / 2 + 10 * t) return t;
    const int c = iGetResolutionClass();
    return c == 3 || c == 4 ? 20 : 16;
}

// iMode 0 shows both sides, 1 the call and 2 the put; other values are taken as 0.
C_OptionDetail::C_OptionDetail(int32_t iLeft, int32_t iTop, int32_t iRight, int32_t iBottom, int iMode)
    : m_iLeft(iLeft), m_iTop(iTop), m_iRight(iRight), m_iMode(iMode < 0 || iMode > 2 ? 0 : iMode) {
    const int32_t f = iFontRule(iRight, iGetThirdFontSize());
    bSetSecondFontSize(f);
    m_iFont = f;
    // Room for nine lines of the font: the heading and seven rows take 8a + 10 pixels with this
    // border and gap, 138 of the 144 added at size 16.
    m_iBottom = iBottom + 9 * f;
    m_iBorder = 2;
    m_iGap = 1;
    m_bRedrawAll = true;
}

C_OptionDetail::~C_OptionDetail() = default;

// A null row leaves the former binding in place. Nothing is drawn here; the next draw shows the
// new row in full.
void C_OptionDetail::vBindRow(const C_OPTInfo* pRow) {
    if (!pRow) return;
    m_pBoundFrom = pRow;
    // bIsChanged and vRefresh are called on this object, not on the row passed in.
    m_pInfo = std::make_unique<C_OPTInfo>();
    m_pInfo->m_pUnderlying = pRow->m_pUnderlying;
    C_Commodity* pCall = pRow->pCommodity(true);
    C_Commodity* pPut = pRow->pCommodity(false);
    C_Commodity* p = pCall ? pCall : pPut;
    if (p && p->pGetKey()) {
        m_pInfo->vInitFromKey(*p->pGetKey());
    } else {
        // Without a key iDrawValues draws nothing and returns 0, though pBoundRow still names the
        // row.
        m_pInfo.reset();
    }
    m_bRedrawAll = true;
}

std::vector<C_OptionDetail::T_Side> C_OptionDetail::vSides() {
    std::vector<T_Side> v;
    T_Side s;
    s.L = m_iLeft;
    s.R = m_iRight;
    s.T = m_iTop;
    s.B = m_iBottom;
    s.a = m_iFont;
    if (m_iMode != 0) {
        s.iOffset = m_iMode == 2 ? C_OPTQuoTitle::kPutOffset : 0;
        v.push_back(s);
        return v;
    }
    // Each half takes the font rule on its own width; the rows must still
    // fit the height laid out for the panel.
    const int32_t iHalf = iFontRule((m_iRight - m_iLeft) / 2, iGetThirdFontSize());
    // A panel 144 high caps the font at 16 even if the width allows more; 8 is the floor.
    s.a = std::max<int32_t>(8, std::min<int32_t>(iHalf, (m_iBottom - m_iTop) / 9));
    const int32_t iMid = (m_iLeft + m_iRight) / 2;
    T_Side c = s, p = s;
    // With iMid = 399 the call ends at 396 and the put starts at 399. The outlines lie outside
    // each side, so both halves draw theirs on the same two columns, 397 and 398.
    c.R = iMid - m_iBorder - 1;
    p.L = c.R + m_iBorder + 1;
    p.iOffset = C_OPTQuoTitle::kPutOffset;
    v.push_back(c);
    v.push_back(p);
    return v;
}

// The fill wipes the whole side, old values included, so values have to be drawn after it.
void C_OptionDetail::vDrawFrame(const T_Side& s) {
    const int32_t a = s.a, b = m_iBorder;
    const int32_t bx = s.R - 10 * a;
    N_Frame::vFillBox(s.L, s.T, s.R, s.B, 0);
    for (int k = 0; k < 2; ++k) vDrawRectangleColor(s.L - 2 + k, s.T - 2 + k, s.R + 2 - k, s.B + 1 - k, 3);
    // The title, centred between the left edge and the book.
    const bool bCall = s.iOffset == 0;
    const std::string s1 = bCall ? "買權(" : "賣權(", s2 = bCall ? "CALL" : "PUT", s3 = ")";
    const int32_t w = iTextWidth(s1 + s2 + s3, a);
    int32_t x = s.L + std::max<int32_t>(0, (bx - s.L - w) / 2);
    vDrawRectangleColor(s.L, s.T, bx - a / 2 - b, s.T + a + 2, 4);
    vTextOutSize(x, s.T + 1, s1, 10, a);
    x += iTextWidth(s1, a);
    vTextOutSize(x, s.T + 1, s2, bCall ? 12 : 11, a);
    x += iTextWidth(s2, a);
    vTextOutSize(x, s.T + 1, s3, 10, a);
    // The book's heading bar and outline.
    N_Frame::vFillBox(bx - a / 2, s.T, s.R, s.T + a + 2, 8);
    vDrawRectangleColor(bx - a / 2 - 1, s.T, s.R, s.T + 6 * a + b + 2, 5);
    static const char* const kHeads[4] = {"買五", "量", "賣五", "量"};
    const int32_t aiHeadX[4] = {bx, bx + a * 7 / 2, bx + a * 11 / 2, bx + 9 * a};
    for (int i = 0; i < 4; ++i) vTextOutSize(aiHeadX[i], s.T + 1, kHeads[i], 14, a);
    const bool bWide = iGetScreenWidth() >= 800;
    // Left edge of the second label column. With L = 0, R = 400 and a = 16 it is max(116, 111) =
    // 116. vDrawSideValues repeats this formula and has to agree.
    const int32_t x2 = s.L + std::max<int32_t>((s.R - 10 * a - a / 2 - s.L) / 2, (a < 24 ? 7 * a : 6 * a) - 1);
    for (int i = 0; i < kLabels; ++i) {
        const T_Label& l = kDetailLabels[i];
        if (l.iPlace == 2 && !bWide) continue;
        const int32_t y = s.T + a + b + 1 + (l.iRow - 1) * (a + m_iGap);
        const int32_t xl = l.iPlace == 1 ? s.L : l.iPlace == 2 ? x2 : l.iPlace == 3 ? s.R - 10 * a - a / 2
                                                                    : (l.iRow == 6 ? s.R - 6 * a : s.R - 5 * a);
        const int32_t iLimit = l.iPlace <= 2 ? bx : s.R - b;
        if (xl + iTextWidth(l.pszText, a) > iLimit) continue;
        vTextOutSize(xl, y, l.pszText, 14, a);
        m_vDrawnLabels.emplace_back(l.pszText);
    }
}

// Right-aligns the text against xRight. An empty text still clears the cell, which removes an
// older value. At a = 16 a three-byte text takes 24 pixels, but 64 are cleared unless xLeft stops
// it earlier, so a longer old number goes too.
void C_OptionDetail::vPut(const T_Side& s, int iColumn, int32_t xRight, int32_t y, const std::string& sText, int iFg,
                          int iBg, int32_t xLeft) {
    const int32_t a = s.a;
    const int32_t w = iTextWidth(sText, a);
    T_DrawnCell c;
    c.iSide = s.iOffset == 0 ? 0 : 1;
    c.iColumn = iColumn;
    c.sText = sText;
    c.iForeground = iFg;
    c.iBackground = iBg;
    // Each cell is cleared over the width it may take before its text.
    // A book cell stops at its left neighbour's edge: a wider clearing
    // wiped all but the first digit of each price beside its volume.
    const int32_t wClear = std::max<int32_t>(w, 4 * a);
    c.xCleared = std::max(xRight - wClear, xLeft);
    c.xText = xRight - w;
    c.xRight = xRight - 1;
    c.y = y;
    N_Frame::vFillBox(c.xCleared, y, xRight - 1, y + a - 1, iBg);
    if (!sText.empty()) vTextOutSize(xRight - w, y, sText, iFg, a);
    m_vDrawn.push_back(std::move(c));
}

void C_OptionDetail::vDrawSideValues(const T_Side& s) {
    C_OPTInfo& r = *m_pInfo;
    const int32_t a = s.a, b = m_iBorder, o = s.iOffset;
    const int32_t bx = s.R - 10 * a;
    auto changed = [&](int iCol) { return m_bRedrawAll || r.bIsChanged(iCol + o); };
    auto item = [&](int iCol, std::string& sText, int32_t& v, int& fg, int& bg) {
        sText.clear();
        v = 0;
        // The returned word packs the colours: foreground in the high byte, background in the low
        // one.
        const uint16_t w = r.wGetItem(iCol + o, sText, v);
        fg = w >> 8;
        bg = w & 0xFF;
    };
    // The book: five levels of bid and ask prices and volumes.
    const int32_t aiRight[4] = {bx + a * 13 / 4, bx + a * 21 / 4, bx + a * 35 / 4, s.R - 1};
    for (int iLevel = 0; iLevel < 5; ++iLevel) {
        const int32_t y = s.T + a + 3 + iLevel * a;
        for (int q = 0; q < 4; ++q) {
            // q runs over bid price, bid volume, ask price and ask volume: columns 10-14, 15-19,
            // 20-24 and 25-29. Ask volume at iLevel 2 is 10 + 10 + 5 + 2 = 27.
            const int iCol = 10 + (q / 2) * 10 + (q % 2) * 5 + iLevel;
            if (!changed(iCol)) continue;
            std::string sText;
            int32_t v = 0;
            int fg = 0, bg = 0;
            item(iCol, sText, v, fg, bg);
            std::string sShown;
            // The first level's two prices take the row's own text, which may be the market text;
            // the other cells format the number.
            if (q % 2 == 0 && iLevel == 0) {
                if (sText == kMarketText) {
                    sShown = "  M  ";
                    fg = q == 0 ? 12 : 11;
                    bg = 0;
                } else {
                    sShown = sText;
                }
            } else {
                sShown = sOptionDetailNumber(v, r.iGetDecimals(iCol + o));
            }
            vPut(s, iCol, aiRight[q], y, sShown, fg, bg, q == 0 ? bx - a / 2 : aiRight[q - 1] + 1);
        }
    }
    // The detail values.
    const bool bWide = iGetScreenWidth() >= 800;
    const int32_t x2 = s.L + std::max<int32_t>((s.R - 10 * a - a / 2 - s.L) / 2, (a < 24 ? 7 * a : 6 * a) - 1);
    for (int i = 0; i < kLabels; ++i) {
        const T_Label& l = kDetailLabels[i];
        if (l.iPlace == 2 && !bWide) continue;
        const int iCol = l.iColumn;
        // The change and its percentage follow the trade and reference.
        const bool bChanged = iCol == 42 || iCol == 43 ? changed(42) || changed(8) || changed(6) : changed(iCol);
        if (!bChanged) continue;
        const int32_t y = s.T + a + b + 1 + (l.iRow - 1) * (a + m_iGap);
        int32_t xRight = 0, iLimit = 0;
        switch (l.iPlace) {
            case 1:
                xRight = bWide ? x2 - a / 2 : bx - a;
                iLimit = bx;
                break;
            case 2:
                xRight = bx - a;
                iLimit = bx;
                break;
            case 3:
                xRight = s.R - 6 * a - a / 4;
                iLimit = s.R;
                break;
            default:
                xRight = s.R - 1;
                iLimit = s.R;
                break;
        }
        const int32_t xLabelEnd =
            (l.iPlace == 1 ? s.L : l.iPlace == 2 ? x2 : l.iPlace == 3 ? s.R - 10 * a - a / 2
                                                   : (l.iRow == 6 ? s.R - 6 * a : s.R - 5 * a)) +
            iTextWidth(l.pszText, a);
        std::string sText, sShown;
        int32_t v = 0;
        int fg = 0, bg = 0;
        item(iCol, sText, v, fg, bg);
        // Both are computed from the trade (8) and the reference (6), not taken from the row's
        // text, hence the wider change test above. Equal prices give an empty text, so the colour
        // chosen for them does not show.
        if (iCol == 42 || iCol == 43) {
            std::string sx;
            int32_t c = 0, d = 0;
            int f2 = 0, b2 = 0;
            item(8, sx, c, f2, b2);
            item(6, sx, d, f2, b2);
            sShown = iCol == 42 ? sOptionDetailChange(c, d, r.iGetDecimals(42 + o)) : sOptionDetailPercent(c, d);
            fg = c - d > 0 ? 12 : 11;
            bg = 0;
        } else if (iCol == 0) {
            const long n = std::strtol(sText.c_str(), nullptr, 10);
            sShown = n == 0 ? std::string() : std::to_string(n);
        } else if (iCol == 4) {
            // The flag outlives the call because a later pass may redraw column 5 without column
            // 4.
            m_bNoLimitUp = v == kNoLimitUp;
            sShown = m_bNoLimitUp ? std::string() : sOptionDetailNumber(v, r.iGetDecimals(iCol + o));
        } else if (iCol == 5) {
            // A limit down of 10 can also be a real price, so it is blanked only when the limit up
            // was "no limit" too.
            sShown = v == kNoLimitDown && m_bNoLimitUp ? std::string() : sOptionDetailNumber(v, r.iGetDecimals(iCol + o));
        } else {
            sShown = sOptionDetailNumber(v, r.iGetDecimals(iCol + o));
        }
        // Skipped when the value would not fit before its limit.
        if (xRight > iLimit || xRight - iTextWidth(sShown, a) < xLabelEnd) continue;
        vPut(s, iCol, xRight, y, sShown, fg, bg);
    }
}

// The frames erase the values, so the full redraw is forced before the values are drawn. Without a
// bound row the frames still appear and the result is 0.
int C_OptionDetail::iDraw() {
    m_vDrawnLabels.clear();
    const std::vector<T_Side> v = vSides();
    for (const T_Side& s : v) vDrawFrame(s);
    m_bRedrawAll = true;
    return iDrawValues();
}

int C_OptionDetail::iDrawValues() {
    m_vDrawn.clear();
    if (!m_pInfo) return 0;
    for (const T_Side& s : vSides()) vDrawSideValues(s);
    m_bRedrawAll = false;
    // Comes after the loop because both sides test bIsChanged on this one object.
    m_pInfo->vRefresh();
    return 1;
}
