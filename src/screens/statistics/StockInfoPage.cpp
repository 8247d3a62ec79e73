/*
 * Draws one page with three panels for a stock (margin trading, depository holdings, foreign
 * investment) and runs its key loop until a key or a popup names the next screen.
 * iStockInfoPageMain builds the page, and bInit must accept the stock before iRun starts. Each
 * load goes through tReadInfoValues, which reduces three ring files to one T_InfoValues for a day
 * range, into m_tValues and on to the vShow methods. m_tCommodity is the stock asked for and
 * m_tShown the one on screen; iRun compares them, and looks at m_bRedraw, to decide when to load.
 * Labels and figures are drawn separately but placed from the same tInfoGeometry.
 */
#include "screens/statistics/StockInfoPage.h"

#include "frame/ServiceKeys.h"
#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "foundation/LittleEndian.h"
#include "foundation/SmallHelpers.h"
#include "history/RingFile.h"
#include "lists/StockChooser.h"
#include "lists/StockListHolder.h"
#include "shell/ScreenCodes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace N_StockInfo {

namespace {

constexpr const char* kInfoListFile = "INFOLST.DAT";
// The screens' standard colours: background black, header band blue.
constexpr int kInfoBackground = 0, kInfoHeader = 1;

// The whole ring oldest first; empty when the file is missing or unusable.
template <class Ring>
std::vector<uint8_t> vInfoReadRing(Ring& ring, const std::string& sCode, bool& bNoMemory) {
    const int m = std::max(ring.iCount(sCode.c_str()), 0);
    const int iSize = ring.iRecordSize();
    // The count and record size are taken first because the ring is closed here, before iReadFile
    // is given the code again.
    ring.vClose();
    std::vector<uint8_t> v;
    if (m <= 0 || iSize <= 0) return v;
    try {
        v.resize(static_cast<size_t>(m) * static_cast<size_t>(iSize));
    } catch (const std::bad_alloc&) {
        bNoMemory = true;
        return {};
    }
    const int w = ring.iReadFile(sCode.c_str(), m, v.data(), static_cast<int>(v.size()));
    if (w <= 0) return {};
    // Fewer records than counted may arrive, and they sit at the end of the buffer, so the unused
    // front is cut off. With m = 5 and w = 3 the first two record slots go and the oldest record
    // read becomes index 0.
    v.erase(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(m - w) * iSize);
    return v;
}

// The newest record whose day is not after iEnd; -1 none.
int iInfoNewestUpTo(const std::vector<uint8_t>& v, int iSize, int32_t iEnd) {
    // Relies on the oldest-first order: the first match from the back is the newest. The day is
    // the signed 16-bit value that opens a record. Days 10, 12, 15 with iEnd = 13 give index 1.
    // iSize must not be zero.
    for (int i = static_cast<int>(v.size()) / iSize - 1; i >= 0; --i)
        if (N_LittleEndian::i16(v.data(), static_cast<std::ptrdiff_t>(i) * iSize) <= iEnd) return i;
    return -1;
}

// Zero is written without decimals, any other value with two: 12.5 becomes "12.50%".
std::string sInfoPercent(double d) {
    if (d == 0) return "0%";
    char sz[32];
    std::snprintf(sz, sizeof sz, "%.2f%%", d);
    return sz;
}

}  // namespace

// Bytes not listed, odd ones other than 15 included, fall back to mode 0.
int iFrameModeOfLayoutByte(int b) {
    switch (b) {
        case 8: return 4;
        case 10: return 1;
        case 12: return 3;
        case 15: return 5;
        default: return 0;
    }
}

// From 15 the steps run 12, 10, 8 and back to 15. Any odd byte enters at 12, and an even byte
// outside the cycle, such as the 2 from iNextLayoutByteN, goes to 15.
int iNextLayoutByteL(int b) {
    if (b & 1) return 12;
    if (b == 12) return 10;
    if (b == 10) return 8;
    return 15;
}

// Switches between 15 and 2; the low bit alone decides, so 12 also goes to 15.
int iNextLayoutByteN(int b) { return (b & 1) ? 2 : 15; }

// Turns the mark characters of one 62-byte margin record into at most three texts. p must point at
// the start of a whole record, since bytes 55 to 61 are read.
void vMarginStatusTexts(const uint8_t* p, std::string as[3]) {
    struct T_Mark {
        char c;
        const char* psz;
    };
    static constexpr T_Mark kMarks[] = {{'$', "降低融資比率"}, {'O', "停 止 融 資"},   {'@', "融 資 分 配"},
                                        {'X', "停 止 融 券"},   {'%', "融 券 分 配"},   {'*', "券餘>60%資餘"},
                                        {'A', "股價波動過劇"}, {'B', "股權過度集中"}, {'C', "成交量異常"}};
    for (int i = 0; i < 3; ++i) as[i].clear();
    for (int k = 55; k <= 61; ++k) {
        const char c = static_cast<char>(p[k]);
        const T_Mark* pMark = nullptr;
        for (const T_Mark& m : kMarks)
            if (m.c == c) pMark = &m;
        if (!pMark) continue;
        // The first two marks keep their slots and each later one replaces the third. Marks '$',
        // 'O', 'A', 'C' in that order leave the texts of '$', 'O' and 'C'.
        if (as[0].empty())
            as[0] = pMark->psz;
        else if (as[1].empty())
            as[1] = pMark->psz;
        else
            as[2] = pMark->psz;
    }
}

// Sums the margin flows over iStart to iEnd, but takes balances, holdings and foreign figures from
// the newest record not after iEnd. A ring without a usable record leaves its part of t at the
// defaults, and the other rings are still read.
T_InfoValues tReadInfoValues(const std::string& sCode, int32_t iStart, int32_t iEnd) {
    T_InfoValues t;
    bool bNoMemory = false;
    {
        C_FILE_OI f;
        const std::vector<uint8_t> v = vInfoReadRing(f, sCode, bNoMemory);
        // Must equal the ring's iRecordSize(), because vInfoReadRing sizes the buffer by that
        // while the offsets below step by this constant.
        constexpr int kSize = 62;
        const int i = v.empty() ? -1 : iInfoNewestUpTo(v, kSize, iEnd);
        // Walks back from the newest usable record to the first one inside the range. Days 10, 11,
        // 12, 13 with range 11 to 12 give i = 2 and j = 1, so records 1 and 2 are summed and
        // record 0 supplies the balances before the range.
        int j = i;
        while (j > 0 && N_LittleEndian::i16(v.data(), static_cast<std::ptrdiff_t>(j - 1) * kSize) >= iStart) --j;
        // j can still lie before iStart when no day falls in the range; the figures then stay at
        // their defaults.
        if (i >= 0 && N_LittleEndian::i16(v.data(), static_cast<std::ptrdiff_t>(j) * kSize) >= iStart) {
            auto u = [&](int r, int o) { return N_LittleEndian::i32(v.data(), static_cast<std::ptrdiff_t>(r) * kSize + o); };
            // A range's sums pass the 32-bit fields of its days.
            int64_t lVol = 0, lDayTrade = 0, lBuy = 0, lSell = 0, lCash = 0, lShortSell = 0, lShortBuy = 0, lShortCash = 0;
            for (int r = j; r <= i; ++r) {
                lVol += u(r, 2);
                lDayTrade += u(r, 10);
                lBuy += u(r, 14);
                lSell += u(r, 18);
                lCash += u(r, 22);
                lShortSell += u(r, 34);
                lShortBuy += u(r, 38);
                lShortCash += u(r, 42);
            }
            // The balances before the range: the record before it, or its
            // first record when that is the oldest one read.
            const int p = j > 0 ? j - 1 : j;
            // The order is a contract with vShowOiValues, which picks entries by index: 0 is
            // volume, odd entries fill the left column and the even ones from 2 the right. Entries
            // 7, 8 and 11 come from the last day, 9 and 10 from record p.
            const int64_t a[13] = {lVol,      lBuy,       lShortBuy, lSell,    lShortSell, lCash, lShortCash,
                                   u(i, 26),  u(i, 46),   u(p, 26),  u(p, 46), u(i, 6),    lDayTrade};
            std::copy(a, a + 13, t.alOi);
            vMarginStatusTexts(v.data() + static_cast<std::ptrdiff_t>(i) * kSize, t.asStatus);
        }
    }
    {
        C_FILE_GHR f;
        const std::vector<uint8_t> v = vInfoReadRing(f, sCode, bNoMemory);
        const int i = v.empty() ? -1 : iInfoNewestUpTo(v, 10, iEnd);
        if (i >= 0) {
            t.lHoldings = N_LittleEndian::i32(v.data(), static_cast<std::ptrdiff_t>(i) * 10 + 2);
            // The ratio is stored in hundredths of a percent: 1234 is shown as "12.34%".
            t.sGhrRatio = sInfoPercent(N_LittleEndian::i32(v.data(), static_cast<std::ptrdiff_t>(i) * 10 + 6) / 100.0);
        }
    }
    {
        C_FILE_TWF f;
        const int n = f.iCount(sCode.c_str());
        // lCapital() is asked only after a count above zero and before vClose; vInfoReadRing then
        // starts over with the same ring object.
        const uint32_t uIssued = n > 0 ? static_cast<uint32_t>(f.lCapital()) : 0;
        f.vClose();
        const std::vector<uint8_t> v = vInfoReadRing(f, sCode, bNoMemory);
        const int i = v.empty() ? -1 : iInfoNewestUpTo(v, 16, iEnd);
        if (i >= 0) {
            const uint8_t* p = v.data() + static_cast<std::ptrdiff_t>(i) * 16;
            const uint32_t uRemain = N_LittleEndian::u32(p, 2), uHeld = N_LittleEndian::u32(p, 10);
            t.lRemain = static_cast<int32_t>(uRemain);
            t.lHeld = static_cast<int32_t>(uHeld);
            // The product is formed in double because uHeld * 100 would pass 32 bits from
            // 42,949,673 upward. 250 held of 1000 issued gives "25.00%"; an issue of zero gives
            // "0%" instead of a division by zero.
            t.sTwfRate = uIssued == 0 ? "0%" : sInfoPercent(static_cast<double>(uHeld) * 100.0 / uIssued);
            t.iReason = N_LittleEndian::i16(p, 14);
        }
    }
    // The three reads share one flag, so a failed allocation in any of them marks the whole
    // result.
    t.bNoMemory = bNoMemory;
    return t;
}

// Takes the span covered by the three files together, judged by one fixed code in each. If any
// lookup fails it returns false and leaves both arguments as they were, which vDrawPage relies on.
bool bGetReferenceRange(int32_t& iStart, int32_t& iEnd) {
    int a[3] = {}, b[3] = {};
    C_FILE_OI oi;
    C_FILE_TWF twf;
    C_FILE_GHR ghr;
    if (!oi.bGetLastKeys("1000", a[0], b[0]) || !twf.bGetLastKeys("2330", a[1], b[1]) ||
        !ghr.bGetLastKeys("2330", a[2], b[2]))
        return false;
    // The union, not the overlap: spans 100-200, 90-210 and 120-205 give 90-210, so a day in the
    // range need not exist in every file.
    iStart = std::min({a[0], a[1], a[2]});
    iEnd = std::max({b[0], b[1], b[2]});
    return true;
}

}  // namespace N_StockInfo

using namespace N_StockInfo;

C_StockInfoPage::C_StockInfoPage(I_StockInfoPageHost& rHost) : m_rHost(rHost) {}

// Both ends of each range count as index codes; 0xFFFF lies outside them.
bool C_StockInfoPage::bIsIndexCodeWord(uint16_t w) {
    return w == 0xFFB0 || (w >= 0xFFC0 && w <= 0xFFD2) || (w >= 0xFFE0 && w <= 0xFFFE);
}

// The gate for every stock the page displays: bInit applies it on entry and iRun on each change of
// stock.
bool C_StockInfoPage::bShowable(const T_CommodityLocator& t) {
    if (bIsIndexCodeWord(t.tKey.wCode())) return false;
    const int iKind = t.iGetKind();
    return (iKind == 0 || iKind == 1) && !bIsSettingFlagged(t);
}

bool C_StockInfoPage::bInit(const T_CommodityLocator& tContext) {
    uint8_t b = 0;
    // If the byte cannot be read, the member's present value is written out instead, so the file
    // holds a byte for the next entry. The layout is applied even when the stock is then refused.
    if (bReadTaskFileBlock(kInfoListFile, &b, 1))
        m_byLayout = b;
    else
        vWriteTaskFileBlock(kInfoListFile, &m_byLayout, 1);
    vApplyLayoutByte();
    m_tCommodity = tContext;
    return bShowable(m_tCommodity);
}

void C_StockInfoPage::vApplyLayoutByte() { m_rHost.vSetFrameMode(iFrameModeOfLayoutByte(m_byLayout)); }

// While the host reports bExiting() the file keeps its content and a changed m_byLayout is
// dropped.
void C_StockInfoPage::vSaveLayoutByte() {
    if (!m_rHost.bExiting()) vWriteTaskFileBlock(kInfoListFile, &m_byLayout, 1);
}

// Offers the reference range as the starting values and accepts the two days in either order. The
// arguments are written only on success, so a caller may pass its live range and ignore the
// result.
bool C_StockInfoPage::bAskInfoDateRange(int32_t& iStart, int32_t& iEnd) {
    int32_t a = 0, b = 0;
    if (!bGetReferenceRange(a, b)) return false;
    if (!m_rHost.bRunDateRange(a, b)) return false;
    if (b < a) std::swap(a, b);
    iStart = a;
    iEnd = b;
    return true;
}

void C_StockInfoPage::vDrawTitle() {
    // The bar wipes the old name before the new one is written, as a shorter name would leave the
    // tail of the longer one. The width follows the font, taken as at least 8.
    const int iFont = std::max(iGetFontSizeByKind(0), 8);
    vSetFillStyle(1, kInfoHeader);
    vDrawBar(0, 0, 4 * iFont, 24);
    vTextOut(0, 0, m_tShown.sGetName(), 14);
    vDrawStockTitleBox(m_tShown);
}

namespace {

// A panel's frame: filled, framed twice, cut into rows and four columns.
void vInfoPanelFrame(int x1, int y1, int x2, int y2, int iRows, const char* pszCaption) {
    vSetFillStyle(1, kInfoBackground);
    vDrawBar(x1, y1, x2, y2);
    vDrawRectangleColor(x1, y1, x2, y2, 15);
    vDrawRectangleColor(x1 + 2, y1 + 2, x2 - 2, y2 - 2, 15);
    // The 4 pixels taken off are the two 2-pixel gaps between the outer and inner frames.
    // Whole-number division leaves any remainder to the last row or column. Every method that
    // places cells repeats these two formulas and must change with them.
    const int c = (x2 - x1 - 4) / 4;
    const int h = (y2 - y1 - 4) / iRows;
    vSetColor(15);
    for (int r = 1; r < iRows; ++r) vDrawLine(x1 + 2, y1 + 2 + r * h, x2 - 2, y1 + 2 + r * h);
    for (int k = 1; k < 4; ++k) vDrawLine(x1 + 2 + k * c, y1 + 2, x1 + 2 + k * c, y2 - 2);
    // A second line two pixels right of the middle one separates the halves, hence the extra 2 in
    // the x of every right-half cell.
    vDrawLine(x1 + 4 + 2 * c, y1 + 2, x1 + 4 + 2 * c, y2 - 2);
    vSetFillStyle(1, kInfoHeader);
    // The caption band covers the first two cells of the top row and stays inside the lines around
    // them.
    vDrawBar(x1 + 3, y1 + 3, x1 + 2 + 2 * c - 1, y1 + 2 + h - 1);
    vTextOutThirdFont(x1 + 6, y1 + 4, pszCaption, 14, static_cast<C_DDrawScreen*>(nullptr));
}

// A cell of the row of height h from x (the pixel after its left line) to
// the line at xRight, cleared inside its lines first, written in the screen's
// third font (the page sets its size). Right-aligned in 9 characters, its
// last character ends one blank column short of the right line; where the
// cell holds fewer (a column of the panels is 59 pixels wide at 16 pixels a
// character from 1024x768 on, and the right half's columns lose two pixels
// to the double line) the leading blanks that do not fit are dropped.
void vDrawInfoLabel(int x, int y, int xRight, int h, const std::string& s, int iColor) {
    char sz[64];
    // At most 19 bytes are kept, so the padded text always fits sz.
    std::snprintf(sz, sizeof sz, "%*s", 9, s.substr(0, 19).c_str());
    // One byte of text is counted as half the font size wide: 8 pixels at size 16. The font size
    // must therefore be set before any cell is drawn.
    const int iChar = std::max(1, iGetThirdFontSize() / 2);
    // A 59-pixel left column has 57 usable pixels, room for 7 characters at 8 pixels, so a
    // 9-character field loses up to two leading blanks. Only blanks are dropped, never a digit.
    const size_t uRoom = static_cast<size_t>(std::max(1, (xRight - 1 - x) / iChar));
    size_t uFrom = 0;
    while (std::strlen(sz + uFrom) > uRoom && sz[uFrom] == ' ') ++uFrom;
    // Source and target overlap, which memmove allows; the added 1 carries the terminating zero
    // along.
    std::memmove(sz, sz + uFrom, std::strlen(sz + uFrom) + 1);
    vSetFillStyle(1, kInfoBackground);
    // y is one pixel below the row's upper line, so the next line is at y + h - 1 and the bar ends
    // two pixels above it.
    vDrawBar(x, y + 1, xRight - 1, y + h - 3);
    const int xText = xRight - 1 - static_cast<int>(std::strlen(sz)) * iChar;
    vTextOutThirdFont(xText, y + 2, sz, static_cast<uint32_t>(iColor), static_cast<C_DDrawScreen*>(nullptr));
}

// The sign chooses the colour: 12 for positive, 10 for zero, 11 for negative.
void vDrawInfoNumber(int x, int y, int xRight, int h, int64_t l) {
    char sz[32];
    std::snprintf(sz, sizeof sz, "%*lld", 9, static_cast<long long>(l));
    vDrawInfoLabel(x, y, xRight, h, sz, l > 0 ? 12 : l == 0 ? 10 : 11);
}

// Outer corners of the panels, with prefix g for vDrawGhrPanel, t for vDrawTwfPanel and o for
// vDrawOiPanel; e is the enlargement the corners are computed from.
struct T_InfoGeometry {
    int e;
    int gx1, gy1, gx2, gy2;
    int tx1, ty1, tx2, ty2;
    int ox1, oy1, ox2, oy2;
};

// With e = 0 the o panel runs from x 40 to 280 and its columns are (240 - 4) / 4 = 59 pixels; with
// e = 40 it runs from 60 to 360 and they are 74. The t panel starts at the g panel's left edge, so
// the two stay aligned.
T_InfoGeometry tInfoGeometry() {
    T_InfoGeometry g{};
    g.e = iGetResolutionClass() == 3 ? 40 : 0;
    g.gx1 = 300 + static_cast<int>(3.5 * g.e);
    g.gy1 = 40;
    g.gx2 = g.gx1 + 280 + static_cast<int>(1.5 * g.e);
    g.gy2 = 84 + static_cast<int>(0.3 * g.e);
    g.tx1 = g.gx1;
    g.ty1 = 120;
    g.tx2 = g.tx1 + 240 + static_cast<int>(1.5 * g.e);
    g.ty2 = 240 + static_cast<int>(0.5 * g.e);
    g.ox1 = 40 + static_cast<int>(0.5 * g.e);
    g.oy1 = 40;
    g.ox2 = g.ox1 + 240 + static_cast<int>(1.5 * g.e);
    g.oy2 = 254 + static_cast<int>(1.2 * g.e);
    return g;
}

}  // namespace

// Draws only the frame and the labels in columns one and three; vShowGhrValues fills the columns
// beside them.
void C_StockInfoPage::vDrawGhrPanel() {
    const T_InfoGeometry g = tInfoGeometry();
    vInfoPanelFrame(g.gx1, g.gy1, g.gx2, g.gy2, 2, "集  保  庫  存");
    const int gc = (g.gx2 - g.gx1 - 4) / 4, gh = (g.gy2 - g.gy1 - 4) / 2;
    vDrawInfoLabel(g.gx1 + 3, g.gy1 + 3 + gh, g.gx1 + 2 + gc, gh, "庫  存", 3);
    vDrawInfoLabel(g.gx1 + 3 + 2 * gc + 2, g.gy1 + 3 + gh, g.gx1 + 2 + 3 * gc, gh, "比  率", 3);
}

// Each label spans the two left columns, and clearing its cell also wipes the column line between
// them in that row.
void C_StockInfoPage::vDrawTwfPanel() {
    const T_InfoGeometry g = tInfoGeometry();
    vInfoPanelFrame(g.tx1, g.ty1, g.tx2, g.ty2, 5, "  外      資");
    const int th = (g.ty2 - g.ty1 - 4) / 5, tc = (g.tx2 - g.tx1 - 4) / 4;
    const char* const kTwf[] = {"尚可投資張數", "持有張數    ", "持股率    ", "與前日異動原因"};
    for (int r = 0; r < 4; ++r) vDrawInfoLabel(g.tx1 + 3, g.ty1 + 3 + (r + 1) * th, g.tx1 + 2 + 2 * tc, th, kTwf[r], 3);
}

// Labels start in row 1 because row 0 holds the caption, apart from the volume label in its right
// half. The order of both lists must match the index tables in vShowOiValues.
void C_StockInfoPage::vDrawOiPanel() {
    const T_InfoGeometry g = tInfoGeometry();
    vInfoPanelFrame(g.ox1, g.oy1, g.ox2, g.oy2, 10, "融  資  融  券");
    const int oc = (g.ox2 - g.ox1 - 4) / 4, oh = (g.oy2 - g.oy1 - 4) / 10;
    vDrawInfoLabel(g.ox1 + 3 + 2 * oc + 2, g.oy1 + 3, g.ox1 + 2 + 3 * oc, oh, "成交量", 3);
    const char* const kLeft[] = {"資  買", "資  賣", "資現償", "資  餘", " 昨資餘", "限  額", "狀  態", "狀  態", "狀  態"};
    const char* const kRight[] = {"券  買", "券  賣", "券現償", "券  餘", "昨券餘", "當沖量"};
    for (int r = 0; r < 9; ++r) vDrawInfoLabel(g.ox1 + 3, g.oy1 + 3 + (r + 1) * oh, g.ox1 + 2 + oc, oh, kLeft[r], 3);
    for (int r = 0; r < 6; ++r) vDrawInfoLabel(g.ox1 + 3 + 2 * oc + 2, g.oy1 + 3 + (r + 1) * oh, g.ox1 + 2 + 3 * oc, oh, kRight[r], 3);
}

void C_StockInfoPage::vDrawPage() {
    const int W = iGetScreenWidth();
    vSetFillStyle(1, kInfoBackground);
    vDrawBar(0, 0, W - 1, iGetScreenHeight() - 1);
    m_rHost.vUpdateFrame(true);
    // The cells' third font is 16 pixels on every screen: a 9-character
    // label of the 20-pixel font (90 pixels) does not fit the 74-pixel
    // columns the panels have at 800x600.
    bSetThirdFontSize(16);
    vSetFillStyle(1, kInfoHeader);
    vDrawBar(0, 0, W - 1, 24);
    vTextOut(W / 2 - 150, 0, "融資融券‧集保‧外資─綜合顯示", 14);
    vTextOut(0, 0, m_tCommodity.sGetName(), 14);
    vDrawStockTitleBox(m_tCommodity);
    // Missing reference files leave the range unset: the panels show day 0's.
    int32_t a = m_iStart, b = m_iEnd;
    if (bGetReferenceRange(a, b)) m_iEnd = b;
    // The page opens on a single day, the newest in the reference files. A full redraw therefore
    // also discards a range chosen earlier.
    m_iStart = m_iEnd;
    vDrawGhrPanel();
    vDrawTwfPanel();
    vDrawOiPanel();
    // The panels hold labels only at this point; the flag makes iRun load and draw the figures on
    // its next pass.
    m_bRedraw = true;
}

void C_StockInfoPage::vShowValues() {
    // Every shown stock's values are read anew: a stock without rings shows
    // zeros, never the previous stock's figures.
    N_StockInfo::T_InfoValues t = tReadInfoValues(m_tShown.sGetCode(), m_iStart, m_iEnd);
    // Leaves before m_tValues is replaced, so the earlier figures stay both in memory and on
    // screen.
    if (t.bNoMemory) {
        m_rHost.vShowOutOfMemory();
        return;
    }
    m_tValues = t;
    iBugOut(0, "[綜合顯示] %s 區間[%d-%d] 量[%lld] 資餘[%lld] 庫存[%d] 外資持有[%d]", m_tShown.sGetCode().c_str(),
            static_cast<int>(m_iStart), static_cast<int>(m_iEnd), static_cast<long long>(t.alOi[0]),
            static_cast<long long>(t.alOi[7]), static_cast<int>(t.lHoldings), static_cast<int>(t.lHeld));
    vShowOiValues();
    vShowGhrValues();
    vShowTwfValues();
}

void C_StockInfoPage::vShowOiValues() {
    const T_InfoGeometry g = tInfoGeometry();
    const int oc = (g.ox2 - g.ox1 - 4) / 4, oh = (g.oy2 - g.oy1 - 4) / 10;
    // Figures sit in columns two and four: xl is just right of the left labels, and xr includes
    // the 2 pixels of the double line.
    const int xl = g.ox1 + 3 + oc, xr = g.ox1 + 3 + 3 * oc + 2;
    const int xlEnd = g.ox1 + 2 + 2 * oc, xrEnd = g.ox2 - 2;
    auto y = [&](int r) { return g.oy1 + 3 + r * oh; };
    const int64_t* a = m_tValues.alOi;
    vDrawInfoNumber(xr, y(0), xrEnd, oh, a[0]);
    const int kLeftRows[] = {1, 3, 5, 7, 9, 11};  // 資買 資賣 資現償 資餘 昨資餘 限額
    const int kRightRows[] = {2, 4, 6, 8, 10, 12};
    for (int r = 0; r < 6; ++r) {
        vDrawInfoNumber(xl, y(r + 1), xlEnd, oh, a[kLeftRows[r]]);
        vDrawInfoNumber(xr, y(r + 1), xrEnd, oh, a[kRightRows[r]]);
    }
    // The status rows 7 to 9 run across to the right frame, below the six rows of paired figures.
    // An empty text is drawn too, which clears the previous stock's mark. The min keeps the
    // unsigned subtraction from wrapping when a text is longer than 18 bytes.
    for (int r = 0; r < 3; ++r) vDrawInfoLabel(xl, y(7 + r), xrEnd, oh, m_tValues.asStatus[r].empty() ? "" : std::string(18 - std::min<size_t>(18, m_tValues.asStatus[r].size()), ' ') + m_tValues.asStatus[r], 3);
}

void C_StockInfoPage::vShowGhrValues() {
    const T_InfoGeometry g = tInfoGeometry();
    const int gc = (g.gx2 - g.gx1 - 4) / 4, gh = (g.gy2 - g.gy1 - 4) / 2;
    vDrawInfoNumber(g.gx1 + 3 + gc, g.gy1 + 3 + gh, g.gx1 + 2 + 2 * gc, gh, m_tValues.lHoldings);
    vDrawInfoLabel(g.gx1 + 3 + 3 * gc + 2, g.gy1 + 3 + gh, g.gx2 - 2, gh, m_tValues.sGhrRatio, 10);
}

// Figures span the whole right half, in the row order of the labels from vDrawTwfPanel.
void C_StockInfoPage::vShowTwfValues() {
    const T_InfoGeometry g = tInfoGeometry();
    const int tc = (g.tx2 - g.tx1 - 4) / 4, th = (g.ty2 - g.ty1 - 4) / 5;
    const int xt = g.tx1 + 3 + 2 * tc + 2;
    vDrawInfoNumber(xt, g.ty1 + 3 + th, g.tx2 - 2, th, m_tValues.lRemain);
    vDrawInfoNumber(xt, g.ty1 + 3 + 2 * th, g.tx2 - 2, th, m_tValues.lHeld);
    vDrawInfoLabel(xt, g.ty1 + 3 + 3 * th, g.tx2 - 2, th, m_tValues.sTwfRate, 10);
    // A reason below 1 is shown as a blank cell, which also removes an older number.
    vDrawInfoLabel(xt, g.ty1 + 3 + 4 * th, g.tx2 - 2, th, m_tValues.iReason >= 1 ? std::to_string(m_tValues.iReason) : "", 3);
}

// Runs until a code of zero or more is known; -1 from iHandleKey means stay. The first pass always
// loads, because vDrawPage has set m_bRedraw.
int C_StockInfoPage::iRun() {
    m_tShown = m_tCommodity;
    if (m_rHost.bUsedDeal()) m_rHost.vPostponeNotice();
    vDrawPage();
    int iCode = -1;
    while (iCode < 0) {
        if (!(m_tCommodity == m_tShown) || m_bRedraw) {
            // The page never shows an index or another kind.
            if (bShowable(m_tCommodity))
                m_tShown = m_tCommodity;
            else
                m_tCommodity = m_tShown;
            vDrawTitle();
            vShowValues();
            m_bRedraw = false;
        }
        m_rHost.vUpdateFrame(false);
        if (m_bTitleBox) {
            vDrawStockTitleBox(m_tShown);
            m_bTitleBox = false;
        }
        m_rHost.vShowNextPopups();
        const int iKey = m_rHost.iReadKey();
        // Asked after the key is read but before it is handled: a jump from a popup wins and that
        // key is dropped.
        const int iJump = m_rHost.iTakePopupJump();
        if (iJump > 0) {
            iCode = iJump;
            break;
        }
        if (iKey == 0) continue;
        iCode = iHandleKey(iKey);
    }
    return iCode;
}

// Returns the next screen's code, or -1 to stay. A key that changes m_tCommodity and returns -1
// leaves the loading to iRun. SCREEN_STOCK_COMBINED_INFO also ends the loop, after which
// iStockInfoPageMain saves the layout byte and hands back the stock.
int C_StockInfoPage::iHandleKey(int k) {
    if (m_rHost.bUsedDeal()) {
        // These keys act only when bUsedDeal() holds; otherwise they reach the default branch and
        // do nothing. A refused inquiry keeps the page open.
        if (k == 'T' || k == KEY_F12) return m_rHost.bInquire(371) ? 371 : -1;
        if (k == (KEY_CTRL | KEY_F12)) return m_rHost.bInquire(372) ? 372 : -1;
        if (k == (KEY_ALT | KEY_F12)) return m_rHost.bInquire(373) ? 373 : -1;
    }
    switch (k) {
        case KEY_ESC: return SCREEN_STOCK_TICK;
        case KEY_CLOSING: return SCREEN_START;
        case KEY_REDRAW: return SCREEN_STOCK_COMBINED_INFO;
        case '/':
        case '?': {
            T_CommodityLocator t = m_tCommodity;
            // The choice is made on a copy, so anything but 1 leaves the stock untouched. An
            // accepted stock stays in this loop, where iRun checks it with bShowable.
            if (m_rHost.iChooseStock(t) != 1) return SCREEN_STOCK_COMBINED_INFO;
            m_tCommodity = t;
            return -1;
        }
        case 'L':
            // Only the member changes here. The frame follows when the byte has been saved and
            // bInit reads it on the next entry.
            m_byLayout = static_cast<uint8_t>(iNextLayoutByteL(m_byLayout));
            return SCREEN_STOCK_COMBINED_INFO;
        case 'N':
            m_byLayout = static_cast<uint8_t>(iNextLayoutByteN(m_byLayout));
            return SCREEN_STOCK_COMBINED_INFO;
        case '\\':
        case '|':
            if (m_rHost.bRefuseDuringTrading())
                vDrawPage();
            else
                bAskInfoDateRange(m_iStart, m_iEnd);
            m_bRedraw = true;
            return -1;
        case KEY_PGUP:
        case KEY_PGDN: {
            T_CommodityLocator t = m_tCommodity;
            if (!m_rHost.bStepStock(k == KEY_PGUP ? -1 : 1, t)) return -1;
            m_tCommodity = t;
            // The new stock is not checked here; bInit does that if the page is entered again with
            // it.
            return SCREEN_STOCK_COMBINED_INFO;
        }
        case KEY_F2: return SCREEN_MARKET_TREND;
        case KEY_F3:
        case KEY_F4: return SCREEN_QUOTE_MAIN;
        case KEY_F5: return SCREEN_SECTOR_TREND;
        case KEY_F6: return SCREEN_MARKET_DETAIL;
        case KEY_F7: return SCREEN_WAVE_ANALYSIS;
        case KEY_F8: return SCREEN_DAY_CHART;
        case KEY_F9: return SCREEN_MINUTE_CHART;
        case KEY_F11: {
            const int n = m_rHost.iRunDocViewer(m_tCommodity);
            // Only these results of the viewer are passed on as the next screen; every other one
            // comes back to this page's code.
            for (int c : {101, 116, 142, 144, 147, 148, 150, 172, 173})
                if (n == c) return n;
            return SCREEN_STOCK_COMBINED_INFO;
        }
        case KEY_SHIFT | KEY_F7:
        case KEY_CTRL | KEY_F7: {
            const int n = m_rHost.iRunPopupHistory(k == (KEY_SHIFT | KEY_F7) ? 1 : 0);
            // Only 1 is translated. Other results pass straight through, so a negative one keeps
            // the page open.
            return n == 1 ? SCREEN_PRICE_VOLUME_DETAIL : n;
        }
        case KEY_SHIFT | KEY_F11:
            m_rHost.vOpenBasicAnalysis(m_tCommodity.sGetCode());
            return SCREEN_STOCK_COMBINED_INFO;
        case KEY_CTRL | 'B': m_rHost.vRequestTickBackFill(m_tCommodity); return -1;
        case KEY_CTRL | 'N': N_Frame::bRunServiceKey(k); return SCREEN_PRICE_VOLUME_DETAIL;
        case KEY_CTRL | KEY_F5: return SCREEN_PRICE_VOLUME_TABLE;
        case KEY_ALT | KEY_F10: m_rHost.vAddToUserGroup(m_tCommodity); return -1;
        case KEY_ALT | KEY_F11: {
            const int n = m_rHost.iRunNewsScreen(m_tCommodity);
            if (n == SCREEN_LAYOUT_RELOAD) {
                // Marked before returning because iStockInfoPageMain still calls vSaveLayoutByte,
                // which consults bExiting() before it writes.
                m_rHost.vMarkExiting();
                return SCREEN_LAYOUT_RELOAD;
            }
            return n == SCREEN_START ? SCREEN_START : SCREEN_STOCK_COMBINED_INFO;
        }
        default:
            if (k >= '0' && k <= '9') {
                T_CommodityLocator t = m_tCommodity;
                // The typed digit is handed on as the start of the entry; any result but 1 keeps
                // the current stock.
                if (m_rHost.iKeyInStock(k, t) != 1) return -1;
                m_tCommodity = t;
                return SCREEN_STOCK_COMBINED_INFO;
            }
            return -1;
    }
}

// Runs the page once and returns the next screen's code. If the allocation fails or bInit refuses
// the stock, the answer is SCREEN_STOCK_TICK and tContext keeps its value.
int iStockInfoPageMain(T_CommodityLocator& tContext, I_StockInfoPageHost& rHost) {
    C_StockInfoPage* p = new (std::nothrow) C_StockInfoPage(rHost);
    if (!p) return SCREEN_STOCK_TICK;
    int iCode = SCREEN_STOCK_TICK;
    if (p->bInit(tContext)) {
        iCode = p->iRun();
        // The caller's stock follows the one last selected on the page, and must be copied before
        // p is deleted.
        tContext = p->rCommodity();
    }
    p->vSaveLayoutByte();
    delete p;
    return iCode;
}
