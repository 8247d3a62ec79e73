/*
 * Computes and draws the price-volume views: a list of horizontal volume bars, one row per price,
 * and a panel of figures for the selected row. A common base keeps the row geometry, the selection
 * and the cursor day's items; one descendant adds up many days, the other tabulates the cursor day
 * by price or by volume. The views ask their owner for the source, cursor, date range and marked
 * price whenever they need them. vRecompute has to run before drawing, as it loads the items, fits
 * pitch and scale and picks the selected row. Prices are compared as integers, already multiplied
 * by their decimal factor.
 */
#include "screens/statistics/PQViews.h"

#include "chart/framework/GridRec.h"
#include "chart/framework/TekDoc.h"
#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "history/PQHisFile.h"
#include "screens/statistics/PQDataSource.h"
#include "screens/statistics/PQKChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The exponent is held to -8 to 8, so an odd decimals value cannot blow up the factor.
double dPow10(int d) { return std::pow(10.0, std::clamp(d, -8, 8)); }

// Row r of the list at its y, bar iHeight pixels high.
void vFillBox(int x1, int y1, int x2, int y2, int iColour) {
    vSetFillStyle(1, static_cast<uint32_t>(iColour));
    vDrawBar(x1, y1, x2, y2);
}

// Null for a missing document or a bar outside it, so callers can pass a computed index unchecked.
// r is the caller's buffer and is meaningful only after a result that is not null.
const T_GRID_REC* pPQRecord(C_TEK_DOC* pDoc, int i, T_GRID_REC& r) {
    if (!pDoc || i < 0 || i >= pDoc->iGetRecordCount()) return nullptr;
    return pDoc->pGetRecord(&r, i);
}

// The format must take a long; the parameter widens the int32_t values passed in. Text beyond 31
// characters is cut.
std::string sPQFormat(const char* pszFormat, long l) {
    char sz[32];
    std::snprintf(sz, sizeof sz, pszFormat, l);
    return sz;
}

}  // namespace

// Futures use 2 decimals whatever the source reports, and so does a view without a source.
int iPQPriceDecimals(C_PQ_SOURCE* pSource) {
    if (!pSource) return 2;
    return pSource->bIsFutures() ? 2 : pSource->iGetDecimals();
}

// Draws no decimal point: the last 2 digits, or 4 when there are more than 2 decimals, are moved
// down by 32 to character codes 16-25. 12345 with 2 decimals becomes "123" followed by codes 20
// and 21. A minus sign is not shifted. The field of 7 half-width characters is blanked first, so a
// shorter price leaves nothing of a longer one.
void vDrawPQPrice(int x, int y, int32_t lPrice, int iDecimals) {
    const int fs = iGetFontSize();
    vFillBox(x, y, x + 7 * fs / 2 - 1, y + fs - 1, 0);
    std::string s = sPQFormat("%ld", static_cast<long>(lPrice));
    if (s.size() > 7) s.resize(7);
    const size_t uSmall = std::min(s.size(), static_cast<size_t>(iDecimals > 2 ? 4 : 2));
    for (size_t i = s.size() - uSmall; i < s.size(); ++i)
        if (s[i] >= '0' && s[i] <= '9') s[i] = static_cast<char>(s[i] - 32);
    vTextOut(x, y, s, 14);
}

// ---- the base ----------------------------------------------------------------------

C_PQ_STOCK_VIEW::C_PQ_STOCK_VIEW(I_PQ_VIEW_OWNER& rOwner) : m_rOwner(rOwner) {}
// Takes over the owner and the two rectangles, not the items, selection or row geometry, which
// belong to the old view's order. The new view therefore needs vRecompute before it is drawn.
C_PQ_STOCK_VIEW::C_PQ_STOCK_VIEW(const C_PQ_STOCK_VIEW& rOld)
    : SWITCH_SET<unsigned int>(), m_rOwner(rOld.m_rOwner), m_rcList(rOld.m_rcList), m_rcPanel(rOld.m_rcPanel) {}
C_PQ_STOCK_VIEW::~C_PQ_STOCK_VIEW() = default;

void C_PQ_STOCK_VIEW::vSetListRect(const T_PQ_RECT& r) { m_rcList = r; }
void C_PQ_STOCK_VIEW::vSetPanelRect(const T_PQ_RECT& r) { m_rcPanel = r; }

int C_PQ_STOCK_VIEW::iDecimals() const { return iPQPriceDecimals(m_rOwner.pPQSource()); }

// value x 10^d + 0.5 for every d: the rounding of a marked price that
// lies between two integer prices (a term of 5 x 10^(1-d) is 0.5 only at d = 2).
int32_t C_PQ_STOCK_VIEW::iScreenPrice() const {
    // A normalized 45.6 at scale 100 with 2 decimals gives about 4560.5, which the cast cuts to
    // 4560. The cast cuts toward zero, so adding 0.5 rounds properly for prices that are not
    // negative.
    const T_ScaledValue t = m_rOwner.tMarkedPrice().oNormalized();
    const double d = static_cast<double>(t.fValue) * 100.0 / t.iScale;
    return static_cast<int32_t>(d * dPow10(iDecimals()) + 0.5);
}

int32_t C_PQ_STOCK_VIEW::iCursorDay() const {
    C_PQ_SOURCE* p = m_rOwner.pPQSource();
    T_GRID_REC r;
    // The cursor offset counts back from the end of the window: with 50 bars and offset 1 the bar
    // is 49, the last one counted from 0. Record times are in seconds, hence the division into
    // days; 0 means no bar, and the loaders then leave the day empty.
    const int i = m_rOwner.iWindowBars() - m_rOwner.iCursorOffset();
    if (!p || !pPQRecord(p->pGetDayDoc(), i, r)) return 0;
    return r.lTime / 86400;
}

// The selection indexes the cursor day here. A view whose rows come from another list has to
// override this, as the accumulated one does. Without a selected row the marked price stands in.
int C_PQ_STOCK_VIEW::iSelectedPrice() {
    if (m_iSelected < 0 || m_iSelected >= static_cast<int>(m_vDay.size())) return iScreenPrice();
    return m_vDay[static_cast<size_t>(m_iSelected)].lPrice;
}

bool C_PQ_STOCK_VIEW::bMoveSelection(int iRows) {
    const int n = iRowCount();
    if (n <= 0) return false;
    // Steps past either end stop at the end. From -1, no selection, a step of one in either
    // direction lands on row 0. The result is false when the row did not change.
    const int r = std::clamp(m_iSelected + iRows, 0, n - 1);
    if (r == m_iSelected) return false;
    m_iSelected = r;
    return true;
}

void C_PQ_STOCK_VIEW::vLayoutRows(const T_PQ_ITEM* p, int n) {
    const int H = m_rcList.bottom - m_rcList.top;
    // An empty list or a rectangle without room gets pitch 0, which vDrawSelection takes as
    // nothing to frame, and scale 1, which keeps the division in vDrawRowBar defined.
    if (n <= 0 || H <= 2) {
        m_iPitch = m_iBarHeight = 0;
        m_iFirstY = m_rcList.top;
        m_fScale = 1;
        return;
    }
    // With H = 202 and 30 rows the pitch is 6 and 20 pixels are left over. The first row starts 11
    // below the top, so the rest is split above and below. Pitch 6 has a gap of 2, which moves the
    // start to 12 and leaves bars 4 high.
    m_iPitch = (H - 2) / n;
    m_iFirstY = m_rcList.top + ((H - 2) % n + 2) / 2;
    const int g = m_iPitch <= 1 ? 0 : m_iPitch <= 4 ? 1 : m_iPitch <= 7 ? 2 : m_iPitch / 4;
    m_iFirstY += g / 2;
    m_iBarHeight = m_iPitch - g;
    int32_t lMax = 0;
    for (int i = 0; i < n; ++i) lMax = std::max(lMax, p[i].lVolume);
    // The scale is volume per pixel, fitted to the largest row: 3000 over 150 pixels gives 20, so
    // a volume of 500 is drawn 25 long. Without any volume it stays 1 to avoid a division by 0.
    const int w = m_rcList.right - m_rcList.left - 3;
    m_fScale = lMax > 0 && w > 0 ? static_cast<float>(lMax) / static_cast<float>(w) : 1.0f;
}

void C_PQ_STOCK_VIEW::vDrawRowBar(int r, int32_t lVolume, int iColour, int iTopInset, int iBottomInset) const {
    // Rounded to the nearest pixel, so a volume worth less than half a pixel gets no bar. The
    // right end is clipped below because the volume may exceed the one the scale was fitted to.
    const int iLength = static_cast<int>(static_cast<float>(lVolume) / m_fScale + 0.5f);
    const int y1 = iRowY(r) + iTopInset, y2 = iRowY(r) + m_iBarHeight - 1 - iBottomInset;
    if (iLength < 1 || y2 < y1) return;
    const int x1 = m_rcList.left + 2;
    vFillBox(x1, y1, std::min<int>(x1 + iLength - 1, m_rcList.right - 1), y2, iColour);
}

void C_PQ_STOCK_VIEW::vDrawSelection() {
    if (m_iSelected < 0 || m_iSelected >= iRowCount() || m_iPitch <= 0) return;
    const int y = iRowY(m_iSelected);
    vSetWriteMode(1);
    vSetColor(15);
    vDrawRectangle(m_rcList.left + 1, y - 1, m_rcList.right - 1, y + std::max(m_iBarHeight, 1));
    // The write mode goes back to 0 at once, as later drawing would otherwise inherit mode 1.
    vSetWriteMode(0);
}

// ---- the accumulated distribution ---------------------------------------------------

C_PQ_ACCU_VIEW::C_PQ_ACCU_VIEW(I_PQ_VIEW_OWNER& rOwner) : C_PQ_STOCK_VIEW(rOwner) { vInit(); }
C_PQ_ACCU_VIEW::C_PQ_ACCU_VIEW(const C_PQ_STOCK_VIEW& rOld) : C_PQ_STOCK_VIEW(rOld) {
    vInit();
    // The base copied the rectangle without working out this view's columns and rows, so it is set
    // again through the override.
    vSetPanelRect(m_rcPanel);
}
C_PQ_ACCU_VIEW::~C_PQ_ACCU_VIEW() = default;

void C_PQ_ACCU_VIEW::vInit() {
    m_pAccu = std::make_unique<T_PQ_ITEM[]>(MAX_ACCU_ITEM);
    // The levels are computed on construction and not by vRecompute; after a change of range or
    // decay they stay as they were until this is called again.
    vComputeLevels();
}

// Adds the days into pList, newest first, and returns the number of prices. pList must have room
// for MAX_ACCU_ITEM items. Without a start day it takes the bars on show: a window of 200 with 50
// shown means bars 150 to 199.
int C_PQ_ACCU_VIEW::iAccumulate(T_PQ_ITEM* pList, int16_t sStart, uint16_t uEnd, int iDecayRate, int iDecayDays) const {
    C_PQ_SOURCE* pSource = m_rOwner.pPQSource();
    C_TEK_DOC* pDoc = pSource ? pSource->pGetDayDoc() : nullptr;
    if (!pDoc) return 0;
    const int iDocBars = pDoc->iGetRecordCount();
    int iFirst = 0, iLast = -1;
    T_GRID_REC r;
    if (sStart <= 0) {
        iLast = std::min(m_rOwner.iWindowBars(), iDocBars) - 1;
        iFirst = std::max(0, iLast + 1 - m_rOwner.iBarsShown());
    } else {
        // The bar count serves as "not found yet". If no bar lies in the range, iLast ends up
        // below iFirst, both for a range past the last day and for one falling between two bars,
        // and the sum is empty.
        iFirst = iDocBars;
        for (int i = 0; i < iDocBars; ++i) {
            pDoc->pGetRecord(&r, i);
            const int32_t iDay = r.lTime / 86400;
            if (iDay >= sStart && iFirst == iDocBars) iFirst = i;
            if (iDay <= static_cast<int32_t>(uEnd)) iLast = i;
        }
    }
    int iCount = 0;
    if (iLast < iFirst) return 0;
    const float c = static_cast<float>(iDecayRate) / 100.0f;
    float w = 1;
    for (int i = iLast, k = 0; i >= iFirst; --i, ++k) {
        // With rate 95 and 30 days the newest day weighs 0.95, the one before 0.9025, and the
        // thirtieth about 0.21; older days keep that last weight. With 0 days w stays 1 and the
        // result is a plain sum.
        if (k < iDecayDays) w *= c;
        pDoc->pGetRecord(&r, i);
        pSource->bAddDayPQ(w, r.lTime / 86400, pList, iCount);
    }
    return iCount;
}

void C_PQ_ACCU_VIEW::vComputeLevels() {
    // A price of -1 means no level was found, which vDrawPanel shows as an empty field.
    m_lPressurePrice = m_lSupportPrice = -1;
    m_lPressureVolume = m_lSupportVolume = 0;
    C_PQ_SOURCE* pSource = m_rOwner.pPQSource();
    C_TEK_DOC* pDoc = pSource ? pSource->pGetDayDoc() : nullptr;
    if (!pDoc || pDoc->iGetRecordCount() <= 0) return;
    int16_t sStart = m_rOwner.sRangeStart();
    uint16_t uEnd = m_rOwner.uRangeEnd();
    // Without a caller's range the source's whole day range is used. Passing a start of 0 on to
    // iAccumulate would take just the bars on show, and the levels would then shift with the zoom.
    if (sStart <= 0) {
        int32_t a = 0, b = 0;
        if (!pSource->bGetDayRange(a, b)) return;
        sStart = static_cast<int16_t>(a);
        uEnd = static_cast<uint16_t>(b);
    }
    // A list of its own, so the decayed volumes do not overwrite the plain sums held in m_pAccu.
    std::vector<T_PQ_ITEM> vList(MAX_ACCU_ITEM);
    int n = iAccumulate(vList.data(), sStart, uEnd, m_rOwner.iDecayRate(), m_rOwner.iDecayDays());
    if (n > MAX_ACCU_ITEM) {
        iBugOut(0, "[Exception] [PQ] n > MAX_ACCU_ITEM");
        n = MAX_ACCU_ITEM;
    }
    T_GRID_REC r;
    // The reference price is the close of the document's last bar, wherever the cursor stands.
    pDoc->pGetRecord(&r, pDoc->iGetRecordCount() - 1);
    const int d = iDecimals();
    const int32_t P = static_cast<int32_t>(static_cast<double>(r.fClose) * dPow10(d) + 0.5);
    int32_t U = pDoc->m_iLimitUp, L = pDoc->m_iLimitDown;
    // The limits are compared with list prices below, so both must be in the same units. For
    // futures the first four characters of the code choose the factor: 100, 10 or 1.
    if (pSource->bIsFutures()) {
        const std::string sCode = pSource->pGetCommodity()->sGetCode();
        auto starts = [&](const char* p) { return sCode.compare(0, 4, p) == 0; };
        const int iFactor = starts("7000") || starts("7003") || starts("7004") || starts("7010") ? 100
                            : starts("7002") || starts("7011")                                   ? 10
                                                                                                 : 1;
        U *= iFactor;
        L *= iFactor;
    }
    m_lUpper = U;
    m_lLower = L;
    int i = 0;
    while (i < n && vList[static_cast<size_t>(i)].lPrice > P) ++i;
    // The list runs from high to low. A close that is itself in the list belongs to neither
    // search: for 105, 103, 101 and a close of 103, pressure starts at 105 and support at 101.
    int iStart = i == n ? n - 1 : vList[static_cast<size_t>(i)].lPrice == P ? i - 1 : i;
    // Goes away from the close up to the upper limit. The strict comparison keeps the price nearer
    // the close when two volumes are equal, and a volume of 0 does not make a level.
    for (int j = iStart; j >= 0 && vList[static_cast<size_t>(j)].lPrice <= U; --j)
        if (vList[static_cast<size_t>(j)].lVolume > m_lPressureVolume) {
            m_lPressureVolume = vList[static_cast<size_t>(j)].lVolume;
            m_lPressurePrice = vList[static_cast<size_t>(j)].lPrice;
        }
    iBugOut(0, "[壓力] 價[%d] 量[%d]", m_lPressurePrice, m_lPressureVolume);
    // When every listed price is above the close there is nothing to search for support, and it
    // stays -1.
    if (i < n)
        for (int j = i + 1; j < n && vList[static_cast<size_t>(j)].lPrice >= L; ++j)
            if (vList[static_cast<size_t>(j)].lVolume > m_lSupportVolume) {
                m_lSupportVolume = vList[static_cast<size_t>(j)].lVolume;
                m_lSupportPrice = vList[static_cast<size_t>(j)].lPrice;
            }
    iBugOut(0, "[支撐] 價[%d] 量[%d]", m_lSupportPrice, m_lSupportVolume);
}

void C_PQ_ACCU_VIEW::vRecompute() {
    // Rate 100 over 0 days leaves each day at full weight, unlike the decayed sums behind the
    // levels. The order below matters: vLoadDay looks up the marked price in this list and so
    // needs the new count.
    m_iAccuCount = std::min(iAccumulate(m_pAccu.get(), m_rOwner.sRangeStart(), m_rOwner.uRangeEnd(), 100, 0),
                            MAX_ACCU_ITEM);
    vLayoutRows(m_pAccu.get(), m_iAccuCount);
    vLoadDay();
}

void C_PQ_ACCU_VIEW::vLayoutRows(const T_PQ_ITEM* p, int n) {
    C_PQ_STOCK_VIEW::vLayoutRows(p, n);
    // Keeps the base's pitch, first row and scale but redoes the bar height: pitch 5 has a gap of
    // 1 here and 2 in the base, so the bar is 4 high instead of 3. The insets then thin the day's
    // bar to 2 pixels, leaving the accumulated bar visible around it.
    const int g = m_iPitch <= 1 ? 0 : m_iPitch <= 5 ? 1 : m_iPitch <= 7 ? 2 : m_iPitch / 4;
    m_iBarHeight = m_iPitch - g;
    m_iTopInset = m_iBarHeight > 3 ? 1 : 0;
    m_iBottomInset = m_iBarHeight > 1 ? 1 : 0;
}

void C_PQ_ACCU_VIEW::vLoadDay() {
    m_vDay.clear();
    if (C_PQ_SOURCE* p = m_rOwner.pPQSource()) {
        if (const int32_t iDay = iCursorDay()) p->iGetDayPQ(iDay, m_vDay);
    }
    // drawDayBars walks this list and the accumulated one side by side, so both must run from high
    // to low. No new layout follows: the day's bars share the accumulated scale.
    std::sort(m_vDay.begin(), m_vDay.end(), [](const T_PQ_ITEM& a, const T_PQ_ITEM& b) { return a.lPrice > b.lPrice; });
    vSelectScreenPrice();
}

int C_PQ_ACCU_VIEW::iSelectedPrice() {
    if (m_iSelected < 0 || m_iSelected >= m_iAccuCount) return iScreenPrice();
    return m_pAccu[static_cast<size_t>(m_iSelected)].lPrice;
}

int C_PQ_ACCU_VIEW::iSelectPrice(int32_t lPrice) {
    const T_PQ_ITEM* b = m_pAccu.get();
    const T_PQ_ITEM* e = b + m_iAccuCount;
    // The comparison is reversed to suit the falling order. For 105, 103, 101, asking 103 gives
    // row 1; asking 102 stops at 101, which differs, and gives -1.
    const T_PQ_ITEM* it =
        std::lower_bound(b, e, lPrice, [](const T_PQ_ITEM& t, int32_t l) { return t.lPrice > l; });
    m_iSelected = it != e && it->lPrice == lPrice ? static_cast<int>(it - b) : -1;
    return m_iSelected;
}

void C_PQ_ACCU_VIEW::drawDayBars(bool bHighlight) {
    int j = 0;
    bool bMissing = false;
    // j does not go back, so one pass serves both lists. A missing price leaves j in place,
    // because the row it stopped at may match the next, lower price.
    for (const T_PQ_ITEM& t : m_vDay) {
        while (j < m_iAccuCount && m_pAccu[static_cast<size_t>(j)].lPrice > t.lPrice) ++j;
        if (j >= m_iAccuCount || m_pAccu[static_cast<size_t>(j)].lPrice != t.lPrice) {
            bMissing = true;
            continue;
        }
        vDrawRowBar(j, t.lVolume, bHighlight ? 15 : 7, m_iTopInset, m_iBottomInset);
    }
    // The cursor may stand outside the accumulated days, or a full list
    // dropped the price: that day's share is not drawn.
    if (bMissing && m_iMissingTraces == 0) {
        // Counted so that a view writes the trace once and not on each redraw.
        ++m_iMissingTraces;
        iBugOut(0, "[PQ] day %d has prices outside the accumulated list", iCursorDay());
    }
}

void C_PQ_ACCU_VIEW::vDrawList() {
    vSetViewPort(0, 0, iGetScreenWidth() - 1, iGetScreenHeight() - 1, 1);
    vFillBox(m_rcList.left, m_rcList.top, m_rcList.right, m_rcList.bottom, 0);
    for (int r = 0; r < m_iAccuCount; ++r) vDrawRowBar(r, m_pAccu[static_cast<size_t>(r)].lVolume, 7);
    // The day's bars go over the accumulated ones, and the selection frame comes last so that no
    // bar covers it.
    drawDayBars(true);
    vDrawSelection();
}

void C_PQ_ACCU_VIEW::vSetPanelRect(const T_PQ_RECT& r) {
    C_PQ_STOCK_VIEW::vSetPanelRect(r);
    // Lays the panel out in proportion: 290 wide gives u = 20 and columns 10, 50 and 170 from the
    // left; 310 high gives v = 40 and rows 50 apart, starting 10 below the top.
    const int u = 2 * (r.right - r.left) / 29, v = 4 * (r.bottom - r.top) / 31;
    m_aiColumn[0] = r.left + u / 2;
    m_aiColumn[1] = r.left + 5 * u / 2;
    m_aiColumn[2] = r.left + 17 * u / 2;
    for (int i = 0; i < 6; ++i) m_aiRow[i] = r.top + v / 4 + i * 5 * v / 4;
}

// Draws the border and fixed captions. vDrawPanel blanks and rewrites just the value fields, so
// the frame has to be drawn before it. The average captions are left out for futures, as are their
// values.
void C_PQ_ACCU_VIEW::vDrawPanelFrame() {
    vSetViewPort(0, 0, iGetScreenWidth() - 1, iGetScreenHeight() - 1, 1);
    vFillBox(m_rcPanel.left, m_rcPanel.top, m_rcPanel.right, m_rcPanel.bottom, 0);
    vDrawRectangleColor(m_rcPanel.left, m_rcPanel.top, m_rcPanel.right, m_rcPanel.bottom, 8);
    static const char* const apszCaption[4] = {"價", "量", "分", "析"};
    for (int i = 0; i < 4; ++i) vTextOut(m_aiColumn[0], m_aiRow[i + 1], apszCaption[i], 11);
    vTextOut(m_aiColumn[1], m_aiRow[0], "分價", 7);
    vTextOut(m_aiColumn[2], m_aiRow[0], "累計", 7);
    vTextOut(m_aiColumn[1], m_aiRow[1], "分量", 7);
    vTextOut(m_aiColumn[2], m_aiRow[1], "比率", 7);
    C_PQ_SOURCE* p = m_rOwner.pPQSource();
    if (p && !p->bIsFutures()) {
        vTextOut(m_aiColumn[1], m_aiRow[2], "  均", 7);
        vTextOut(m_aiColumn[2], m_aiRow[2], "  均", 7);
    }
    vTextOut(m_aiColumn[1], m_aiRow[4], "壓力", 12);
    vTextOut(m_aiColumn[2], m_aiRow[4], "支撐", 10);
}

void C_PQ_ACCU_VIEW::vDrawPanel() {
    vSetViewPort(0, 0, iGetScreenWidth() - 1, iGetScreenHeight() - 1, 1);
    const int fs = iGetFontSize();
    const int xv1 = m_aiColumn[1] + 5 * fs / 2, xv2 = m_aiColumn[2] + 5 * fs / 2;
    const int d = iDecimals();
    auto clear = [&](int x, int y) { vFillBox(x, y, x + 7 * fs / 2 - 1, y + fs - 1, 0); };
    auto text = [&](int x, int y, const std::string& s, int iColour) {
        clear(x, y);
        vTextOut(x, y, s.substr(0, 7), iColour);
    };
    vDrawPQPrice(xv1, m_aiRow[0], iScreenPrice(), d);
    const int32_t lAccu = m_iSelected >= 0 && m_iSelected < m_iAccuCount ? m_pAccu[static_cast<size_t>(m_iSelected)].lVolume : 0;
    text(xv2, m_aiRow[0], sPQFormat("%ld", lAccu), 14);
    // The cursor day's volume at the marked price and its share of the day.
    const int32_t lPrice = iSelectedPrice();
    // 64 bits, since a whole day's volumes together could exceed an int32_t. A volume of 300 in a
    // day of 2000 shows 15.0 %; a day without volume shows no share.
    int64_t llTotal = 0;
    int32_t lAt = 0;
    for (const T_PQ_ITEM& t : m_vDay) {
        llTotal += t.lVolume;
        if (t.lPrice == lPrice) lAt = t.lVolume;
    }
    text(xv1, m_aiRow[1], sPQFormat("%ld", lAt), 14);
    clear(xv2, m_aiRow[1]);
    if (llTotal > 0) {
        char sz[32];
        std::snprintf(sz, sizeof sz, "%-4.1f %%", static_cast<double>(lAt) * 100.0 / static_cast<double>(llTotal));
        vTextOut(xv2, m_aiRow[1], sz, 14);
    }
    C_PQ_SOURCE* p = m_rOwner.pPQSource();
    C_PQ_KCHART* pChart = m_rOwner.pPQKChart();
    if (p && !p->bIsFutures()) {
        const int iBar = m_rOwner.iWindowBars() - m_rOwner.iCursorOffset();
        for (int l = 0; l < 2; ++l) {
            const int x = l == 0 ? m_aiColumn[1] : m_aiColumn[2];
            const int xValue = l == 0 ? xv1 : xv2;
            vFillBox(x, m_aiRow[2], x + fs - 1, m_aiRow[2] + fs - 1, 0);
            clear(xValue, m_aiRow[2]);
            // The rise or fall mark after the value, kept inside the panel.
            const int xMark = std::min(xValue + 7 * fs / 2, static_cast<int>(m_rcPanel.right) - fs / 2);
            vFillBox(xMark, m_aiRow[2], xMark + fs / 2 - 1, m_aiRow[2] + fs - 1, 0);
            // The fields were blanked above, before this exit, so a line that is switched off
            // leaves no old average behind. A negative average further down means that the bar has
            // none.
            if (!pChart || l >= m_rOwner.iLinesShown()) continue;
            const float f = pChart->fGetAverageLine(l, iBar);
            if (f < 0) continue;
            vTextOut(x, m_aiRow[2], sPQFormat("%2d", m_rOwner.iLinePeriod(l)), kPQLineColour[l]);
            vDrawPQPrice(xValue, m_aiRow[2], static_cast<int32_t>(static_cast<double>(f) * dPow10(d) + 0.5), d);
            const float fPrev = pChart->fGetAverageLine(l, iBar - 1);
            if (fPrev < 0) continue;
            if (f > fPrev) vTextOut(xMark, m_aiRow[2], "\x0E", 12);
            else if (f < fPrev) vTextOut(xMark, m_aiRow[2], "\x0F", 11);
        }
    }
    clear(xv1, m_aiRow[4]);
    clear(xv1, m_aiRow[5]);
    if (m_lPressurePrice >= 0) {
        vDrawPQPrice(xv1, m_aiRow[4], m_lPressurePrice, d);
        text(xv1, m_aiRow[5], sPQFormat("%-7ld", m_lPressureVolume), 14);
    }
    clear(xv2, m_aiRow[4]);
    clear(xv2, m_aiRow[5]);
    if (m_lSupportPrice >= 0) {
        vDrawPQPrice(xv2, m_aiRow[4], m_lSupportPrice, d);
        text(xv2, m_aiRow[5], sPQFormat("%-7ld", m_lSupportVolume), 14);
    }
}

// ---- the cursor day by price or by volume --------------------------------------------

C_PQ_DAY_VIEW::C_PQ_DAY_VIEW(I_PQ_VIEW_OWNER& rOwner, bool bByQuantity)
    : C_PQ_STOCK_VIEW(rOwner), m_bByQuantity(bByQuantity) {}
C_PQ_DAY_VIEW::C_PQ_DAY_VIEW(const C_PQ_STOCK_VIEW& rOld, bool bByQuantity)
    : C_PQ_STOCK_VIEW(rOld), m_bByQuantity(bByQuantity) {
    // The base copied only the rectangle; the column and row figures below have to be worked out
    // for this view.
    vSetPanelRect(m_rcPanel);
}

void C_PQ_DAY_VIEW::vSetPanelRect(const T_PQ_RECT& r) {
    C_PQ_STOCK_VIEW::vSetPanelRect(r);
    const int hw = (r.right - r.left + 1) / 2;
    m_iMiddle = r.left + hw;
    // A table row is 19 characters of 8 pixels, 152, plus the 1 pixel it is indented, hence 153. A
    // half 200 wide puts the text 23 pixels in; a narrower half than 153 gets no margin.
    m_iColumnOffset = std::max(0, (hw - 153) / 2);
    m_iHeadingY = r.top + 2;
    m_iSeparatorY = m_iHeadingY + iGetFontSize() + 2;
    // Rows are 10 apart for characters 8 high. 125 pixels below the line hold 12 rows, so a page
    // of two columns has 24.
    m_iRowsPerColumn = std::max(0, (r.bottom - m_iSeparatorY - 3) / 10);
    m_iRowsPerPage = 2 * m_iRowsPerColumn;
}

void C_PQ_DAY_VIEW::vLoadDay() {
    m_vDay.clear();
    if (C_PQ_SOURCE* p = m_rOwner.pPQSource()) {
        if (const int32_t iDay = iCursorDay()) p->iGetDayPQ(iDay, m_vDay);
    }
    if (m_bByQuantity)
        std::sort(m_vDay.begin(), m_vDay.end(), [](const T_PQ_ITEM& a, const T_PQ_ITEM& b) { return a.lVolume > b.lVolume; });
    else
        std::sort(m_vDay.begin(), m_vDay.end(), [](const T_PQ_ITEM& a, const T_PQ_ITEM& b) { return a.lPrice > b.lPrice; });
    vLayoutRows(m_vDay.data(), static_cast<int>(m_vDay.size()));
    // If the marked price did not trade that day, the first row is selected: the highest price or
    // the largest volume, depending on the order.
    if (iSelectPrice(iScreenPrice()) < 0) m_iSelected = m_vDay.empty() ? -1 : 0;
}

void C_PQ_DAY_VIEW::vRecompute() { vLoadDay(); }

int C_PQ_DAY_VIEW::iSelectPrice(int32_t lPrice) {
    m_iSelected = -1;
    // Searched from the start, as the rows may be in volume order, where a binary search by price
    // would fail.
    for (size_t i = 0; i < m_vDay.size(); ++i)
        if (m_vDay[i].lPrice == lPrice) {
            m_iSelected = static_cast<int>(i);
            break;
        }
    return m_iSelected;
}

bool C_PQ_DAY_VIEW::bMoveSelection(int iRows) {
    const int iOldPage = iPage();
    if (!C_PQ_STOCK_VIEW::bMoveSelection(iRows)) return false;
    // Turning the page makes the next vDrawPanel paint the frame again, which also clears the
    // flag.
    if (iPage() != iOldPage) m_bRedrawFrame = true;
    return true;
}

void C_PQ_DAY_VIEW::vDrawList() {
    vSetViewPort(0, 0, iGetScreenWidth() - 1, iGetScreenHeight() - 1, 1);
    vFillBox(m_rcList.left, m_rcList.top, m_rcList.right, m_rcList.bottom, 0);
    for (size_t r = 0; r < m_vDay.size(); ++r) vDrawRowBar(static_cast<int>(r), m_vDay[r].lVolume, 7);
    vDrawSelection();
}

void C_PQ_DAY_VIEW::vDrawPanelFrame() {
    vSetViewPort(0, 0, iGetScreenWidth() - 1, iGetScreenHeight() - 1, 1);
    vFillBox(m_rcPanel.left, m_rcPanel.top, m_rcPanel.right, m_rcPanel.bottom, 0);
    vDrawRectangleColor(m_rcPanel.left, m_rcPanel.top, m_rcPanel.right, m_rcPanel.bottom, 8);
    for (int c = 0; c < 2; ++c) {
        const int x = (c == 0 ? m_rcPanel.left : m_iMiddle) + m_iColumnOffset + 1;
        vTextOut(x + 25, m_iHeadingY, "價", 2);
        vTextOut(x + 81, m_iHeadingY, "量", 2);
        vTextOut(x + 121, m_iHeadingY, "％", 2);
    }
    vSetColor(8);
    vDrawLine(m_rcPanel.left + 1, m_iSeparatorY, m_rcPanel.right - 1, m_iSeparatorY);
    vSetColor(8);
    vDrawLine(m_iMiddle, m_iSeparatorY, m_iMiddle, m_rcPanel.bottom - 1);
    m_bRedrawFrame = false;
}

const char* C_PQ_DAY_VIEW::pszMark(int32_t lPrice) const {
    C_PQ_SOURCE* p = m_rOwner.pPQSource();
    T_GRID_REC r;
    if (!p || !pPQRecord(p->pGetDayDoc(), m_rOwner.iWindowBars() - m_rOwner.iCursorOffset(), r)) return "";
    // The float is rounded to hundredths before comparing, so a close of 45.6 matches 4560. A
    // price that is both open and close has to be tested first, or it would lose one of its marks.
    const bool bClose = static_cast<int32_t>(r.fClose * 100 + 0.5f) == lPrice;
    const bool bOpen = static_cast<int32_t>(r.fOpen * 100 + 0.5f) == lPrice;
    return bClose && bOpen ? "OC" : bClose ? "C" : bOpen ? "O" : "";
}

void C_PQ_DAY_VIEW::vDrawTableRow(int i, bool bSelected) {
    if (m_iRowsPerPage <= 0) return;
    // The left column fills before the right. With 12 rows per column, item 30 is position 6, left
    // column; item 40 is position 16, the right column's row 4. i must be a valid index of the
    // day.
    const int iPos = i % m_iRowsPerPage;
    const int x = (iPos / m_iRowsPerColumn == 0 ? m_rcPanel.left : m_iMiddle) + m_iColumnOffset + 1;
    const int y = m_iSeparatorY + 3 + (iPos % m_iRowsPerColumn) * 10;
    int64_t llTotal = 0;
    for (const T_PQ_ITEM& t : m_vDay) llTotal += t.lVolume;
    const T_PQ_ITEM& t = m_vDay[static_cast<size_t>(i)];
    const char* pszM = pszMark(t.lPrice);
    char sz[64];
    std::snprintf(sz, sizeof sz, "%-2s%6.2f %5ld %4.1f", pszM, t.lPrice / 100.0, static_cast<long>(t.lVolume),
                  llTotal > 0 ? static_cast<double>(t.lVolume) * 100.0 / static_cast<double>(llTotal) : 0.0);
    const int iColour = std::strcmp(pszM, "OC") == 0 ? 5 : std::strcmp(pszM, "C") == 0 ? 12 : std::strcmp(pszM, "O") == 0 ? 10 : 3;
    vFillBox(x, y, x + 8 * static_cast<int>(std::strlen(sz)) - 1, y + 7, bSelected ? 1 : 0);
    vSetColor(iColour);
    vOutTextXY8x8(x, y, sz);
    if (bSelected) {
        vSetColor(15);
        // Skips the two mark characters, 16 pixels, so O and C keep their colour while the figures
        // turn to colour 15. The format pads the mark to 2 characters, so sz + 2 is within the
        // text.
        vOutTextXY8x8(x + 16, y, sz + 2);
    }
}

void C_PQ_DAY_VIEW::vDrawPanel() {
    vSetViewPort(0, 0, iGetScreenWidth() - 1, iGetScreenHeight() - 1, 1);
    if (m_bRedrawFrame) vDrawPanelFrame();
    // The two halves are cleared separately, leaving the border and the middle line standing.
    vFillBox(m_rcPanel.left + 1, m_iSeparatorY + 1, m_iMiddle - 1, m_rcPanel.bottom - 1, 0);
    vFillBox(m_iMiddle + 1, m_iSeparatorY + 1, m_rcPanel.right - 1, m_rcPanel.bottom - 1, 0);
    if (m_iRowsPerPage <= 0) return;
    const int iFirst = iPage() * m_iRowsPerPage;
    const int iEnd = std::min(static_cast<int>(m_vDay.size()), iFirst + m_iRowsPerPage);
    for (int i = iFirst; i < iEnd; ++i) vDrawTableRow(i, i == m_iSelected);
}

// With an old view the new one takes its owner and rectangles from there, and rOwner is not used.
// The old view is only read and stays the caller's. An unknown mode gives the accumulated view.
std::unique_ptr<C_PQ_STOCK_VIEW> pNewPQView(int iMode, I_PQ_VIEW_OWNER& rOwner, const C_PQ_STOCK_VIEW* pOld) {
    switch (iMode) {
    case PQ_BY_PRICE:
        return pOld ? std::make_unique<C_SORTED_BY_PRICE>(*pOld) : std::make_unique<C_SORTED_BY_PRICE>(rOwner);
    case PQ_BY_QUANTITY:
        return pOld ? std::make_unique<C_SORTED_BY_QUANTITY>(*pOld) : std::make_unique<C_SORTED_BY_QUANTITY>(rOwner);
    default:
        return pOld ? std::make_unique<C_PQ_ACCU_VIEW>(*pOld) : std::make_unique<C_PQ_ACCU_VIEW>(rOwner);
    }
}
