/*
 * Draws a page frame with a row or column of tabs and turns clicks into page changes. Changes to
 * style, titles or rectangle only set a dirty flag, and the next draw or mouse event works out the
 * tab rectangles, so code that reads them must check the flag first. Selecting a page moves the
 * mark, notifies with the old and the new index, and redraws. Neighbouring tabs overlap by 10
 * pixels, which is why the selected one is drawn last and hit first.
 */
#include "gui/TabbedPage.h"

#include "display/DrawApi.h"
#include "platform/Big5.h"

#include <algorithm>

namespace N_GUI {
namespace N_Controls {

namespace {
constexpr int32_t kTabbedPageButtonDown = 0xFFDC, kTabbedPageMouseMove = 0xFFE5;
constexpr int32_t kPale = 0x0096FFFF;  // RGB (255, 255, 150)

void vTabbedPageFill(int x1, int y1, int x2, int y2, int iColor) {
    vSetFillStyle(1, static_cast<uint32_t>(iColor), 0, 0);
    vDrawBar(x1, y1, x2, y2);
}
}  // namespace

C_TabbedPage::C_TabbedPage() {
    vSetEventHandler(kTabbedPageButtonDown, this, &C_TabbedPage::vOnButtonDown);
    vSetMouseMoveHandler(this, &C_TabbedPage::vOnMouseMove);
}

C_TabbedPage::~C_TabbedPage() = default;

// Each word sets one property and leaves the others alone. The fixed length can only be switched
// on here, and has to be on before vAddPage for titles to be cut to it.
void C_TabbedPage::vSetStyle(const std::string& sWord) {
    if (sWord == "橫式頁籤") m_bVertical = 0;
    else if (sWord == "直式頁籤") m_bVertical = 1;
    else if (sWord == "全部頁籤") m_bPart = 0;
    else if (sWord == "部分頁籤") m_bPart = 1;
    else if (sWord == "固定長度") m_bFixedLen = 1;
    m_bDirty = 1;
}

void C_TabbedPage::vAddPage(const std::string& sTitle) {
    auto t = std::make_unique<T_Tab>();
    // Titles are held to 29 bytes. With a fixed length of 8, a title of 12 bytes is cut to 8,
    // while one of 5 stays as it is.
    size_t n = std::min<size_t>(sTitle.size(), 29);
    if (m_bFixedLen && sTitle.size() >= static_cast<size_t>(m_iFixedLen))
        n = std::min<size_t>(static_cast<size_t>(std::max(0, m_iFixedLen)), 29);
    t->sTitle = sTitle.substr(0, n);
    m_vTabs.push_back(std::move(t));
    m_bDirty = 1;
}

void C_TabbedPage::vClearPages() {
    m_vTabs.clear();
    // The hover index would otherwise point at a tab that is gone.
    m_iHoverTab = -1;
    m_bDirty = 1;
}

// Also returns 0 when no tab is selected or there are none, so 0 alone does not prove that a page
// exists.
int32_t C_TabbedPage::iCurrentPage() const {
    for (size_t i = 0; i < m_vTabs.size(); ++i)
        if (m_vTabs[i]->bSelected) return static_cast<int32_t>(i);
    return 0;
}

// An index out of range leaves the selection alone, but the notice is still sent and the tabs are
// redrawn.
void C_TabbedPage::vSelectPage(int32_t iIndex) {
    if (m_vTabs.empty()) return;
    const int32_t iOld = iCurrentPage();
    if (iIndex >= 0 && iIndex < static_cast<int32_t>(m_vTabs.size())) {
        // Clearing before setting matters when the current page is chosen again: the other order
        // would leave it unselected.
        m_vTabs[static_cast<size_t>(iOld)]->bSelected = 0;
        m_vTabs[static_cast<size_t>(iIndex)]->bSelected = 1;
    }
    T_GuiEvent ev;
    // The event carries page numbers, not a position: iX is the old page, iY the requested one.
    ev.iX = iOld;
    ev.iY = iIndex;
    vNotify(0, &ev);
    vDraw();
}

void C_TabbedPage::vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) {
    C_Control::vSetRect(x, y, iWidth, iHeight);
    m_tPage = {x, y, iWidth, iHeight};
    m_bDirty = 1;
}

// Shortens a title to the half cells that fit. With a font of 16 and a label of 80 there are 10,
// so a longer title keeps 9 bytes and gets a point.
std::string C_TabbedPage::sFitTitle(const std::string& sTitle, int32_t iLabelWidth, int32_t iFontSize) {
    const int32_t h = std::max(1, iFontSize / 2);
    const int32_t N = iLabelWidth / h;
    if (static_cast<int32_t>(sTitle.size()) <= N) return sTitle;
    if (N <= 2) return "..";
    const size_t uKeep = static_cast<size_t>(N - 1);
    std::string s = sTitle.substr(0, uKeep);
    // A double-byte character cut by the end leaves its lead byte: that
    // byte becomes a point as well.
    for (size_t i = 0; i < uKeep;) {
        // The walk has to begin at the start, because a Big5 trail byte cannot be told from other
        // bytes on its own. With six double-byte characters and 9 bytes kept, the fifth begins at
        // byte 8 and would end past the cut; byte 8 becomes a point, giving four characters and
        // two points.
        const size_t n = N_Platform::uBig5CharLen(sTitle, i);
        if (i + n > uKeep) {
            s.back() = '.';
            break;
        }
        i += n;
    }
    return s + ".";
}

void C_TabbedPage::vLayout() {
    m_bDirty = 0;
    const T_Rect4& p = m_tPage;
    m_tStrip = m_bVertical ? T_Rect4{p.x, p.y + 4, p.w - 4, p.h - 8} : T_Rect4{p.x + 4, p.y, p.w - 8, p.h - 4};
    const T_Rect4& s = m_tStrip;
    const int32_t n = static_cast<int32_t>(m_vTabs.size()), f = m_iFontSize;
    if (n == 0) return;
    // Tabs start out unplaced because the cut further down can stop early. An unplaced tab is
    // neither drawn nor hit.
    for (auto& t : m_vTabs) {
        t->bPlaced = 0;
        t->tRect = T_Rect4();
    }
    if (m_bVertical) {
        // Full-size tabs are used when they fit or when only part of them need show. With f = 16
        // and 5 tabs the limit is 220. A strip of 190 is below it, so the step becomes 180 / 5 =
        // 36 and the height 46, and the last tab ends exactly at 4 * 36 + 46 = 190.
        const bool bFree = n * (f + 5) * 2 + 10 < s.h || m_bPart;
        const int32_t iHeight = bFree ? f * 2 + 20 : (s.h - 10) / n + 10;
        const int32_t iStep = bFree ? f * 2 + 10 : (s.h - 10) / n;
        for (int32_t i = 0; i < n; ++i) {
            m_vTabs[static_cast<size_t>(i)]->tRect = {s.x, s.y + i * iStep, s.w, iHeight};
            m_vTabs[static_cast<size_t>(i)]->bPlaced = 1;
        }
    } else {
        auto iTextWidth = [&](const T_Tab& t, bool bFixed) {
            return (f / 2) * ((bFixed ? m_iFixedLen : static_cast<int32_t>(t.sTitle.size())) + 1);
        };
        // The 10 stands for the end of the last tab, which no neighbour covers. Three titles of 6
        // bytes at f = 16 take 56 each, so the sum is 10 + 3 * 66 = 208. The natural title lengths
        // count here, even with a fixed length.
        int32_t iSum = 10;
        for (auto& t : m_vTabs) iSum += iTextWidth(*t, false) + 10;
        if (iSum < s.w || m_bPart) {
            int32_t x = s.x;
            for (auto& t : m_vTabs) {
                const int32_t tw = iTextWidth(*t, m_bFixedLen != 0);
                int32_t w = tw + 20;
                const bool bPasses = x + w > s.x + p.w;
                if (!(iSum < s.w) && m_bFixedLen && bPasses) {
                    // The first tab that passes the edge is cut there; no further tab.
                    w = s.x + p.w - x;
                    // Nothing may be left for this tab; it then stays unplaced like those after
                    // it.
                    if (w > 0) {
                        t->tRect = {x, s.y, w, s.h};
                        t->bPlaced = 1;
                    }
                    break;
                }
                t->tRect = {x, s.y, w, s.h};
                t->bPlaced = 1;
                x += tw + 10;
            }
        } else {
            // Too many tabs share the strip evenly; each is 10 wider than the step, so it reaches
            // under the next.
            const int32_t iStep = (s.w - 10) / n;
            for (int32_t i = 0; i < n; ++i) {
                m_vTabs[static_cast<size_t>(i)]->tRect = {s.x + i * iStep, s.y, iStep + 10, s.h};
                m_vTabs[static_cast<size_t>(i)]->bPlaced = 1;
            }
        }
    }
    for (auto& pt : m_vTabs) {
        T_Tab& t = *pt;
        const T_Rect4& r = t.tRect;
        if (m_bVertical) {
            t.tLabel.vSetRect(r.x + 2, r.y + 2, r.w - 4, r.h - 24);
            // The last 20 pixels of a tab stay free of the label; this corner shows the hover
            // colour.
            t.tCorner = {r.x, r.y + r.h - 20, r.w, 20};
        } else {
            t.tLabel.vSetRect(r.x + 2, r.y + 2, r.w - 24, r.h - 4);
            t.tCorner = {r.x + r.w - 20, r.y, 20, r.h};
        }
        t.tLabel.vSetFontSize(f);
        // Shortened from the full title at each layout, so a wider tab shows more of it again.
        t.tLabel.vSetText(sFitTitle(t.sTitle, t.tLabel.m_iWidth, f));
    }
}

void C_TabbedPage::vFillCorner(const T_Tab& t, int iColor) {
    if (!t.bPlaced) return;
    const T_Rect4& c = t.tCorner;
    vTabbedPageFill(c.x, c.y, c.x + c.w - 1, c.y + c.h - 1, iColor);
}

void C_TabbedPage::vDrawTab(T_Tab& t) {
    if (!t.bPlaced) return;
    if (t.bSelected) {
        t.tLabel.vSetTextColor(kPale, 1);
        t.tLabel.vSetBkColor(0);
    } else {
        t.tLabel.vSetTextColor(0);
        t.tLabel.vSetBkColor(kPale, 1);
    }
    t.tLabel.vDraw();
    // The closing stroke of a selected tab has colour 0, the one vDraw fills the page with, so the
    // tab seems to open onto the page. It is drawn last and covers the ends of its neighbours.
    const int a = t.bSelected ? 15 : 8, b = t.bSelected ? 0 : 15;
    const T_Rect4& r = t.tRect;
    const int x1 = r.x, y1 = r.y, x2 = r.x + r.w - 1, y2 = r.y + r.h - 1;
    // Three strokes of the outline in one colour, the closing stroke (the
    // side that opens onto the page) in the other; two pixels thick.
    if (m_bVertical) {
        vTabbedPageFill(x1, y1, x2, y1 + 1, a);
        vTabbedPageFill(x1, y1, x1 + 1, y2, a);
        vTabbedPageFill(x1, y2 - 1, x2, y2, a);
        vTabbedPageFill(x2 - 1, y1, x2, y2, b);
    } else {
        vTabbedPageFill(x1, y1, x1 + 1, y2, a);
        vTabbedPageFill(x1, y1, x2, y1 + 1, a);
        vTabbedPageFill(x2 - 1, y1, x2, y2, a);
        vTabbedPageFill(x1, y2 - 1, x2, y2, b);
    }
}

void C_TabbedPage::vDraw() {
    if (m_bDirty) vLayout();
    // Tab positions are screen coordinates, so the view is widened to the full screen while
    // drawing and the caller's settings are put back at the end.
    T_ViewSettings v;
    vGetViewSettings(&v);
    ::vSetViewPort(0, 0, iGetMaxX(), iGetMaxY(), 1);
    const T_Rect4& p = m_tPage;
    const int x2 = p.x + p.w - 1, y2 = p.y + p.h - 1;
    vTabbedPageFill(p.x, p.y, x2, y2, 0);
    vTabbedPageFill(p.x, p.y, x2, p.y + 1, 15);
    vTabbedPageFill(p.x, y2 - 1, x2, y2, 15);
    vTabbedPageFill(p.x, p.y, p.x + 1, y2, 15);
    vTabbedPageFill(x2 - 1, p.y, x2, y2, 15);
    for (auto& t : m_vTabs)
        if (!t->bSelected) vDrawTab(*t);
    for (auto& t : m_vTabs)
        if (t->bSelected) vDrawTab(*t);
    vRestoreViewSettings(v);
}

int32_t C_TabbedPage::iTabAt(int32_t x, int32_t y) const {
    // The selected tab is drawn last, so it wins where tabs overlap.
    for (size_t i = 0; i < m_vTabs.size(); ++i)
        if (m_vTabs[i]->bSelected && m_vTabs[i]->bPlaced && m_vTabs[i]->tRect.bHit(x, y)) return static_cast<int32_t>(i);
    // Goes backwards because later tabs are painted over earlier ones. If tab 0 covers 0..75 and
    // tab 1 starts at 66, x = 70 gives tab 1, unless tab 0 is selected.
    for (size_t i = m_vTabs.size(); i-- > 0;)
        if (m_vTabs[i]->bPlaced && m_vTabs[i]->tRect.bHit(x, y)) return static_cast<int32_t>(i);
    return -1;
}

void C_TabbedPage::vOnButtonDown(void* pData, T_GuiEvent* pEvent) {
    auto* p = static_cast<C_TabbedPage*>(pData);
    if (p->m_bDirty) p->vLayout();
    const int32_t i = p->iTabAt(pEvent->iX, pEvent->iY);
    if (i >= 0) p->vSelectPage(i);
}

void C_TabbedPage::vOnMouseMove(void* pData, T_GuiEvent* pEvent) {
    auto* p = static_cast<C_TabbedPage*>(pData);
    if (p->m_bDirty) p->vLayout();
    const int32_t i = p->iTabAt(pEvent->iX, pEvent->iY);
    // Moves within the same tab draw nothing.
    if (i == p->m_iHoverTab) return;
    T_ViewSettings v;
    vGetViewSettings(&v);
    ::vSetViewPort(0, 0, iGetMaxX(), iGetMaxY(), 1);
    if (p->m_iHoverTab >= 0 && p->m_iHoverTab < static_cast<int32_t>(p->m_vTabs.size())) {
        const T_Tab& old = *p->m_vTabs[static_cast<size_t>(p->m_iHoverTab)];
        // The corner left behind gets the outline colour that vDrawTab uses for a tab in that
        // state.
        p->vFillCorner(old, old.bSelected ? 15 : 8);
    }
    if (i >= 0) p->vFillCorner(*p->m_vTabs[static_cast<size_t>(i)], 7);
    p->m_iHoverTab = i;
    vRestoreViewSettings(v);
}

}  // namespace N_Controls
}  // namespace N_GUI
