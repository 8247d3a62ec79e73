#include "gui/HelpWindow.h"

#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "foundation/StockInfoKeys.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

namespace N_GUI {

namespace {

constexpr int32_t kEnded = 0xFC18, kOutside = 0xFFB0;
constexpr int32_t kHelpWindowLeftDown = 0xFFDC, kHelpWindowDoubleClick = 0xFFDE, kRightDown = 0xFFDF;
constexpr int32_t kHelpWindowWheelAway = 0xFFDA, kHelpWindowWheelToward = 0xFFDB;

class C_NoQuoteMenuServices : public I_QuoteMenuServices {
public:
    void vTrace() {
        if (!m_bTraced.exchange(true)) iBugOut(0, "help window: quote-menu services not attached; nothing is found");
    }
    int32_t iFindCategoryByCode(const std::string&) override {
        vTrace();
        return -1;
    }
    bool bListedIndexExists() override {
        vTrace();
        return false;
    }
    bool bFindCommodityByCode(const std::string&, T_CommodityLocator&) override { return false; }
    bool bListedNameTableExists() override {
        vTrace();
        return false;
    }
    void vStoreQuoteType(int32_t, int32_t) override {}
    std::atomic<bool> m_bTraced{false};
};

C_NoQuoteMenuServices g_tNoServices;
std::atomic<I_QuoteMenuServices*> g_pServices{nullptr};

I_QuoteMenuServices& rServices() {
    I_QuoteMenuServices* p = g_pServices;
    return p ? *p : g_tNoServices;
}

void vHelpWindowFill(int x1, int y1, int x2, int y2, int iColor) {
    vSetFillStyle(1, static_cast<uint32_t>(iColor), 0, 0);
    vDrawBar(x1, y1, x2, y2);
}

}  // namespace

void vSetQuoteMenuServices(I_QuoteMenuServices* p) { g_pServices = p; }

// ---- entries -----------------------------------------------------------------

C_HelpBlocks::C_HelpBlocks(const T_HelpEntry* pEntries, int32_t iCount)
    : m_iCount(pEntries ? std::max(0, iCount) : 0), m_pEntries(pEntries) {
    vMeasure();
}

void C_HelpBlocks::vMeasure() {
    int32_t iWidth = 0;
    for (int32_t i = 0; i < m_iCount; ++i)
        iWidth = std::max(iWidth, static_cast<int32_t>(strnlen(m_pEntries[i].szText, sizeof m_pEntries[i].szText)));
    if (m_bNumbered) iWidth += 4;
    m_iBufferLength = iWidth + (m_bNumbered ? 1 : 0);
    m_sBuffer.assign(static_cast<size_t>(m_iBufferLength) + 10, '\0');
    const int32_t F = iGetFontSize();
    m_iItemWidth = iWidth * (F / 2);
    m_iItemHeight = F;
}

void C_HelpBlocks::vDrawItem(int32_t i, int32_t x, int32_t y, bool bCursor) {
    if (i < 0 || i >= m_iCount) return;
    vHelpWindowFill(x, y, x + m_iItemWidth, y + m_iItemHeight, 0);
    const int32_t F = iGetFontSize();
    if (m_bNumbered) {
        char s[16];
        std::snprintf(s, sizeof s, "%2d", static_cast<int>(i + 1));
        vTextOut(x, y, s, 15);
        x += F * 3 / 2;
    }
    const T_HelpEntry& e = m_pEntries[i];
    vTextOut(x, y, std::string(e.szText, strnlen(e.szText, sizeof e.szText)), bCursor ? 14 : 12);
}

// ---- the table -----------------------------------------------------------------

void T_HelpTable::vLayout() {
    iCols = iRows = 0;
    if (!pBlocks) return;
    const int32_t N = pBlocks->iGetCount(), R = N - iBegin;
    if (N == 0 || R <= 0) return;
    const int32_t iw = pBlocks->m_iItemWidth, ih = pBlocks->m_iItemHeight;
    int32_t k = 0;
    for (int32_t x = iLeft + iMargin;; ++k) {
        if (iBegin == 0 && k >= R) break;
        if (x + iw > iRight - iMargin) break;
        x += iw + iColumnGap;
    }
    if (k == 0) return;
    iCols = k;
    int32_t r = 0;
    for (int32_t y = iTop + iMargin;; ++r) {
        if (iBegin == 0 && r * k >= R) break;
        if (y + ih > iBottom - iMargin) {
            // A full page: the rows are spread over the height.
            if (r > 2)
                iRowGap += ((iBottom - iMargin - iTop) - r * (ih + iRowGap)) / (r - 1);
            else if (r == 2)
                iRowGap += ((iBottom - iMargin - iTop) - 2 * (ih + iRowGap)) / 3;
            break;
        }
        y += ih + iRowGap;
    }
    iRows = r;
    if (r == 0) iCols = 0;
}

void T_HelpTable::vItemPos(int32_t iCell, int32_t& x, int32_t& y) const {
    const int32_t c = iCols > 0 ? iCell % iCols : 0, r = iCols > 0 ? iCell / iCols : 0;
    x = iLeft + iMargin + c * (pBlocks->m_iItemWidth + iColumnGap);
    y = iTop + iMargin + r * (pBlocks->m_iItemHeight + iRowGap);
}

void T_HelpTable::vDraw() {
    vHelpWindowFill(iLeft, iTop, iRight, iBottom, 0);
    vLayout();
    for (int32_t i = 0; i < iPage() && iBegin + i < pBlocks->iGetCount(); ++i) vRedrawCell(i);
}

void T_HelpTable::vRedrawCell(int32_t iCell) {
    int32_t x = 0, y = 0;
    vItemPos(iCell, x, y);
    pBlocks->vDrawItem(iBegin + iCell, x, y, iCell == iCursor);
}

void T_HelpTable::vGotoItem(int32_t i) {
    if (i < 0 || i >= pBlocks->iGetCount() || iCols == 0) return;
    const int32_t iCell = i - iBegin;
    if (iCell >= 0 && iCell < iPage()) {
        const int32_t iOld = iCursor;
        iCursor = iCell;
        vRedrawCell(iOld);
        vRedrawCell(iCursor);
        return;
    }
    iCursor = i % iCols;
    iBegin = i - iCursor;
    vDraw();
}

void T_HelpTable::vGotoLast() {
    const int32_t N = pBlocks->iGetCount(), P = iPage();
    if (iCols == 0 || P == 0) return;
    if (N < P) {
        iBegin = 0;
        iCursor = N - 1;
    } else if (N % iCols == 0) {
        iBegin = N - P;
        iCursor = P - 1;
    } else {
        iCursor = (iRows - 1) * iCols + N % iCols - 1;
        iBegin = N - 1 - iCursor;
    }
}

void T_HelpTable::vPageUp() {
    const int32_t iOld = iBegin;
    if (iBegin >= iPage())
        iBegin -= iPage();
    else
        iBegin = 0;
    if (iBegin != iOld) vDraw();
}

void T_HelpTable::vPageDown() {
    const int32_t N = pBlocks->iGetCount(), next = iBegin + iPage();
    if (iPage() == 0 || next >= N) return;
    iBegin = next;
    while (iBegin + iCursor >= N && iBegin >= iCols) iBegin -= iCols;
    vDraw();
}

void T_HelpTable::vHome() {
    iBegin = iCursor = 0;
    vDraw();
}

void T_HelpTable::vEnd() {
    vGotoLast();
    vDraw();
}

void T_HelpTable::vRight() {
    const int32_t N = pBlocks->iGetCount(), next = iBegin + iCursor + 1;
    if (iPage() == 0) return;
    if (next >= N) {
        iBegin = iCursor = 0;
        vDraw();
    } else if (iCursor + 1 == iPage()) {
        iBegin += iCols;
        iCursor = (iRows - 1) * iCols;
        vDraw();
    } else {
        vGotoItem(next);
    }
}

void T_HelpTable::vLeft() {
    if (iPage() == 0) return;
    if (iCursor == 0) {
        if (iBegin == 0) {
            vGotoLast();
        } else {
            iBegin -= iCols;
            iCursor = iCols - 1;
        }
        vDraw();
    } else {
        vGotoItem(iBegin + iCursor - 1);
    }
}

void T_HelpTable::vUp() {
    if (iPage() == 0) return;
    if (iCursor < iCols) {
        if (iBegin < iCols) {
            const int32_t iKeep = iCursor;
            vGotoLast();
            iCursor = iKeep;
            while (iCursor + iCols < iPage() && iBegin + iCursor + iCols < pBlocks->iGetCount()) iCursor += iCols;
        } else {
            iBegin -= iCols;
        }
        vDraw();
    } else {
        vGotoItem(iBegin + iCursor - iCols);
    }
}

void T_HelpTable::vDown() {
    if (iPage() == 0) return;
    const int32_t N = pBlocks->iGetCount();
    if (iBegin + iCursor + iCols < N) {
        if (iCursor + iCols < iPage()) {
            vGotoItem(iBegin + iCursor + iCols);
        } else {
            iBegin += iCols;
            vDraw();
        }
    } else {
        iBegin = 0;
        iCursor %= iCols;
        vDraw();
    }
}

bool T_HelpTable::bClickAt(int32_t x, int32_t y) {
    if (x < iLeft || x > iRight || y < iTop || y > iBottom) return false;
    for (int32_t i = 0; i < iPage() && iBegin + i < pBlocks->iGetCount(); ++i) {
        int32_t cx = 0, cy = 0;
        vItemPos(i, cx, cy);
        if (x >= cx && x <= cx + pBlocks->m_iItemWidth && y >= cy && y <= cy + pBlocks->m_iItemHeight) {
            vGotoItem(iBegin + i);
            return true;
        }
    }
    return false;
}

// ---- the window ----------------------------------------------------------------

C_HelpWindow::C_HelpWindow(const T_HelpEntry* pEntries, int32_t iCount)
    : m_pBlocks(std::make_unique<C_HelpBlocks>(pEntries, iCount)) {}

C_HelpWindow::~C_HelpWindow() {
    if (!m_vSavedArea.empty()) vPutImage(m_iLeft, m_iTop, m_vSavedArea.data());
}

void C_HelpWindow::vSetUnnumbered() {
    m_pBlocks->m_bNumbered = false;
    m_pBlocks->vMeasure();
}

void C_HelpWindow::vSetGaps(int32_t iColumnGap, int32_t iRowGap) {
    m_iColumnGap = iColumnGap;
    m_iRowGap = iRowGap;
}

void C_HelpWindow::vBuild(bool bDraw) {
    // Size: at most two columns, margins of 5, inside the screen less 25
    // pixels on every side, centred.
    const int32_t SW = iGetScreenWidth(), SH = iGetScreenHeight();
    const int32_t iMaxW = SW - 50, iMaxH = SH - 50, m = 5;
    const int32_t iw = m_pBlocks->m_iItemWidth, ih = m_pBlocks->m_iItemHeight, N = m_pBlocks->iGetCount();
    int32_t w = 2 * m, h = 0;
    bool bStopped = false;
    for (int32_t n = 1; n <= 2; ++n) {
        w += iw;
        const int32_t rows = N > 0 ? (N + n - 1) / n : 0;
        h = rows * ih + m_iRowGap * std::max(0, rows - 1) + 2 * m;
        if (w > iMaxW) {
            w -= iw + m_iColumnGap;
            bStopped = true;
            break;
        }
        if (w < iMaxW && h < iMaxH) {
            bStopped = true;
            break;
        }
        w += m_iColumnGap;
    }
    if (!bStopped) {
        h += m_iRowGap;
        if (w > iMaxW) w -= iw + m_iColumnGap;
    }
    h = std::min(h, iMaxH);
    const int32_t x1 = (SW - w) / 2, y1 = (SH - h) / 2;
    m_iLeft = x1 - m_iBorder;
    m_iTop = y1 - m_iBorder;
    m_iRight = x1 + w + m_iBorder;
    m_iBottom = y1 + h + m_iBorder;
    const int32_t lSize = lImageSize(m_iLeft, m_iTop, m_iRight, m_iBottom);
    if (lSize > 0) {
        m_vSavedArea.assign(static_cast<size_t>(lSize), 0);
        vGetImage(m_iLeft, m_iTop, m_iRight, m_iBottom, m_vSavedArea.data());
    }
    m_pView = std::make_unique<T_HelpTable>();
    T_HelpTable& v = *m_pView;
    v.iLeft = m_iLeft + m_iBorder;
    v.iTop = m_iTop + m_iBorder;
    v.iRight = m_iRight - m_iBorder;
    v.iBottom = m_iBottom - m_iBorder;
    v.iColumnGap = m_iColumnGap;
    v.iRowGap = m_iRowGap;
    v.iMargin = m;
    v.pBlocks = m_pBlocks.get();
    v.vLayout();
    if (bDraw) {
        v.vDraw();
        vDrawFrame();
    }
}

void C_HelpWindow::vDrawFrame() {
    for (int32_t k : {1, 3, 4, 5}) vDrawRectangleColor(m_iLeft + k, m_iTop + k, m_iRight - k, m_iBottom - k, 10);
    vDrawRectangleColor(m_iLeft + 2, m_iTop + 2, m_iRight - 2, m_iBottom - 2, 15);
}

bool C_HelpWindow::bInside(int32_t x, int32_t y) const {
    return x >= m_iLeft && x <= m_iRight && y >= m_iTop && y <= m_iBottom;
}

bool C_HelpWindow::bMoveKey(int32_t k, bool bWheelPages) {
    T_HelpTable& v = *m_pView;
    switch (k) {
    case KEY_PGUP: v.vPageUp(); return true;
    case KEY_PGDN: v.vPageDown(); return true;
    case KEY_END: v.vEnd(); return true;
    case KEY_HOME: v.vHome(); return true;
    case KEY_LEFT: v.vLeft(); return true;
    case KEY_UP: v.vUp(); return true;
    case KEY_RIGHT: v.vRight(); return true;
    case KEY_DOWN: v.vDown(); return true;
    case kHelpWindowWheelAway:
        bWheelPages ? v.vPageUp() : v.vLeft();
        return true;
    case kHelpWindowWheelToward:
        bWheelPages ? v.vPageDown() : v.vRight();
        return true;
    default: break;
    }
    if (k >= '0' && k <= '9') {
        int32_t n = m_tDigits.iAddDigit(k);
        while (n > m_pBlocks->iGetCount() && !m_tDigits.m_vDigits.empty()) {
            m_tDigits.vDropOldest();
            n = m_tDigits.iValue();
        }
        if (n >= 1) v.vGotoItem(n - 1);
        return true;
    }
    return false;
}

int32_t C_HelpWindow::iRun(bool) {
    // Built and drawn on the first run whatever the caller's shown-before flag says.
    if (!m_pView) vBuild(true);
    m_iChosenValue = 0;
    const int32_t N = m_pBlocks->iGetCount();
    const T_HelpEntry* e = m_pBlocks->m_pEntries;
    T_HelpTable& v = *m_pView;
    auto iChoose = [&](int32_t i) {
        m_iChosenValue = e[i].iValue;
        return e[i].iResult;
    };
    for (;;) {
        const int32_t k = iWaitKey();
        if (k == KEY_ESC || k == KEY_CLOSING) return kEnded;
        if (k == KEY_REDRAW) return KEY_REDRAW;
        if (k == kRightDown) return kOutside;
        if (k == kHelpWindowLeftDown || k == kHelpWindowDoubleClick) {
            int x = 0, y = 0;
            if (!bGetMousePos(x, y)) continue;
            if (!bInside(x, y)) return kOutside;
            const bool bHit = v.bClickAt(x, y);
            if (k == kHelpWindowDoubleClick && bHit && v.iCurrent() < N) return iChoose(v.iCurrent());
            continue;
        }
        if (k == KEY_ENTER) {
            // An empty list has no entry under the cursor to answer with.
            if (v.iCurrent() >= 0 && v.iCurrent() < N) return iChoose(v.iCurrent());
            continue;
        }
        for (int32_t i = 0; i < N; ++i)
            if (e[i].iKey == k) {
                v.vGotoItem(i);
                return iChoose(i);
            }
        for (int32_t iSilent : m_vSilentKeys)
            if (iSilent == k) return k;
        bMoveKey(k, false);
    }
}

void C_HelpWindow::vStoreQuoteType(int32_t iType) {
    I_QuoteMenuServices& s = rServices();
    if (!s.bListedNameTableExists()) return;
    s.vStoreQuoteType(iType >= 256 ? 0 : iType, m_iCategory);
}

int32_t C_HelpWindow::iRunQuoteMenu(const T_HelpChoice* pChoices, T_CommodityLocator& tLocator) {
    if (!m_pView) vBuild(true);
    m_iChosenValue = 0;
    const int32_t N = m_pBlocks->iGetCount();
    T_HelpTable& v = *m_pView;
    for (;;) {
        const int32_t k = iWaitKey();
        if (k == KEY_ESC || k == KEY_CLOSING) return kEnded;
        bool bChoose = k == KEY_ENTER;
        if (k == kHelpWindowLeftDown || k == kHelpWindowDoubleClick) {
            int x = 0, y = 0;
            if (!bGetMousePos(x, y)) continue;
            if (!bInside(x, y)) return kEnded;
            v.bClickAt(x, y);
            bChoose = k == kHelpWindowDoubleClick;
        }
        if (!bChoose) {
            bMoveKey(k, true);
            continue;
        }
        const int32_t i = v.iCurrent();
        if (!pChoices || i < 0 || i >= N) continue;
        const T_HelpChoice& c = pChoices[i];
        const std::string sText(c.szText, strnlen(c.szText, sizeof c.szText));
        I_QuoteMenuServices& s = rServices();
        if (c.iKind == 0) {
            if (sText.empty()) continue;
            if (sText == "A_F8") {
                m_iCategory = 7;
                vStoreQuoteType(14);
                return 14;
            }
            if (sText == ".70" || sText == ".90") return -1;
            if (sText == "999") return 155;
            m_iCategory = s.iFindCategoryByCode(sText);
            vStoreQuoteType(6);
            return 144;
        }
        if (c.iKind == 1) {
            if (sText == "1000") return 142;
            if (s.bListedIndexExists()) s.bFindCommodityByCode(sText, tLocator);
            return 145;
        }
        if (c.iKind == 2) {
            tLocator.vClear();
            std::memcpy(tLocator.tKey.abyKey, c.szText + 10, sizeof tLocator.tKey.abyKey);
            return 145;
        }
    }
}

}  // namespace N_GUI
