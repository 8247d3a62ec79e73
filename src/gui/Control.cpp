/*
 * Implements the base of the controls: rectangle, view port handling, handlers, timers, focus,
 * mouse delivery and clipboard access. Controls form a tree by plain pointers without owning each
 * other, and share one application object that records which control has the focus and the hover
 * place. Handlers, timers and a wish for the focus may be set before the application is known;
 * vSetApplication then makes timers and focus effective for the control and its children. Painting
 * goes between vBeginPaint and vEndPaint, which save and restore a single view.
 */
#include "gui/Control.h"

#include "gui/Clipboard.h"
#include "gui/GuiRect.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace N_GUI {

// All corners lie off the screen, so with clipping on nothing drawn can show.
void vSetEmptyViewPort() { ::vSetViewPort(-2, -2, -2, -2, 1); }

void vRestoreViewSettings(const T_ViewSettings& v) { ::vSetViewPort(v.left, v.top, v.right, v.bottom, v.clip); }

void vFillScreenRect(int x1, int y1, int x2, int y2, int32_t iColor, int32_t iKind) {
    T_ViewSettings v;
    vGetViewSettings(&v);
    ::vSetViewPort(0, 0, iGetMaxX(), iGetMaxY(), 1);
    ::vSetFillStyle(1, static_cast<uint32_t>(iColor), 0, iKind);
    ::vDrawBar(x1, y1, x2, y2);
    vRestoreViewSettings(v);
}

void vFrameScreenRect(int x1, int y1, int x2, int y2, int32_t iColor) {
    T_ViewSettings v;
    vGetViewSettings(&v);
    ::vSetViewPort(0, 0, iGetMaxX(), iGetMaxY(), 1);
    ::vDrawRectangleColor(x1, y1, x2, y2, iColor);
    vRestoreViewSettings(v);
}

namespace {

const int32_t kButtonDownCodes[] = {0xFFDC, 0xFFDF, 0xFFE2};
constexpr int32_t kMouseMove = 0xFFE5;

bool bIsButtonDown(int32_t iCode) {
    return std::find(std::begin(kButtonDownCodes), std::end(kButtonDownCodes), iCode) != std::end(kButtonDownCodes);
}

// Corners in left-to-right order, whatever the sign of the size.
T_SignedRect tNormalised(const T_SignedRect& r) {
    T_RectCorners c = tRectCorners(r);
    return vRectFromCorners(iMin(c.left, c.right), iMin(c.top, c.bottom), iMax(c.left, c.right),
                            iMax(c.top, c.bottom));
}

}  // namespace

C_Control::C_Control() = default;

C_Control::C_Control(const C_Control& other) { *this = other; }

// Parent and children are not copied: the copy stands outside the tree. Handler data pointers are
// taken as they are, so they still point to whatever the source's handlers used. Timers are copied
// as entries only; vSetApplication registers them.
C_Control& C_Control::operator=(const C_Control& other) {
    if (this == &other) return *this;
    m_iX = other.m_iX;
    m_iY = other.m_iY;
    m_iWidth = other.m_iWidth;
    m_iHeight = other.m_iHeight;
    m_tSavedView = other.m_tSavedView;
    // The image buffer has a single owner, so the copy starts without one and vRestoreBackground
    // does nothing on it until it saves its own.
    m_pSavedImage.reset();
    m_mEventHandlers = other.m_mEventHandlers;
    m_mNotifyHandlers = other.m_mNotifyHandlers;
    m_mTimers = other.m_mTimers;
    m_bFocus = other.m_bFocus;
    m_bViewSaved = other.m_bViewSaved;
    m_pApplication = other.m_pApplication;
    m_pPreHookData = other.m_pPreHookData;
    m_pfnPreHook = other.m_pfnPreHook;
    m_pPostHookData = other.m_pPostHookData;
    m_pfnPostHook = other.m_pfnPostHook;
    return *this;
}

C_Control::~C_Control() {
    if (C_Application* pApp = m_pApplication) {
        // Goes to the application directly, because vSetTimer would erase entries from the map
        // this loop is walking.
        for (const auto& [pfn, iPeriod] : m_mTimers) pApp->pSetTimer(this, pfn, 0);
        pApp->vRemoveControl(this);
        // A child is not in the application's list, yet it may hold the
        // focus or the hover place: never leave them pointing at freed memory.
        pApp->vForgetControl(this);
    }
    if (m_pParent) m_pParent->vRemoveChild(this);
    // Children are not owned and may live on; they only lose their pointer to this parent.
    for (C_Control* pChild : m_vChildren) pChild->m_pParent = nullptr;
}

void C_Control::vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) {
    m_iX = x;
    m_iY = y;
    m_iWidth = iWidth;
    m_iHeight = iHeight;
}

void C_Control::vOnKey(T_GuiEvent*) {}
void C_Control::vDraw() {}

int32_t C_Control::iRight() const { return iRectEdge(m_iX, m_iWidth); }
int32_t C_Control::iBottom() const { return iRectEdge(m_iY, m_iHeight); }

bool C_Control::bHitTest(int32_t x, int32_t y) const {
    const int32_t dx = x - m_iX, dy = y - m_iY;
    // Both edges count as inside: at x 5 with width 10, positions 5 to 15 hit. A negative size
    // never hits.
    return dx >= 0 && dx <= m_iWidth && dy >= 0 && dy <= m_iHeight;
}

void C_Control::vBeginPaint(int iKind) {
    // There is room for one saved view, so painting does not nest: a second begin first ends the
    // earlier one. Otherwise the control's own port would be saved as the caller's view.
    if (m_bViewSaved) {
        vRestoreViewSettings(m_tSavedView);
        m_bViewSaved = 0;
    }
    vGetViewSettings(&m_tSavedView);
    T_RectCorners c{m_iX, m_iY, iRight(), iBottom()};
    bool bEmpty = false;
    if (iKind == PAINT_CLIP_TO_VIEW || iKind == PAINT_BOUND_WITH_VIEW) {
        // Sizes may be negative, so the corners are put in order before the rectangles are
        // intersected or joined.
        const T_SignedRect own = tNormalised({m_iX, m_iY, m_iWidth, m_iHeight});
        const T_SignedRect view =
            vRectFromCorners(m_tSavedView.left, m_tSavedView.top, m_tSavedView.right, m_tSavedView.bottom);
        if (iKind == PAINT_CLIP_TO_VIEW) {
            c = tIntersectRects(own, view);
            // Disjoint rectangles give crossed corners: nothing is visible.
            bEmpty = c.right < c.left || c.bottom < c.top;
        } else {
            c = tUnionRects(own, view);
        }
    }
    // A rectangle without width or height also gets the empty port, so drawing into it leaves no
    // mark.
    if (!bEmpty && c.left != c.right && c.top != c.bottom)
        ::vSetViewPort(c.left, c.top, c.right, c.bottom, 1);
    else
        vSetEmptyViewPort();
    m_bViewSaved = 1;
}

void C_Control::vEndPaint() {
    if (!m_bViewSaved) return;
    vRestoreViewSettings(m_tSavedView);
    m_bViewSaved = 0;
}

// Adding a child again keeps its place, and a child of another parent is moved over. The child is
// not owned. Later children are asked first for mouse events, so they lie on top.
void C_Control::vAddChild(C_Control* pChild) {
    if (!pChild || pChild == this) return;
    if (pChild->m_pParent && pChild->m_pParent != this) pChild->m_pParent->vRemoveChild(pChild);
    if (std::find(m_vChildren.begin(), m_vChildren.end(), pChild) == m_vChildren.end()) m_vChildren.push_back(pChild);
    pChild->m_pParent = this;
    if (m_pApplication) pChild->vSetApplication(m_pApplication);
}

void C_Control::vRemoveChild(C_Control* pChild) {
    auto it = std::find(m_vChildren.begin(), m_vChildren.end(), pChild);
    if (it == m_vChildren.end()) return;
    m_vChildren.erase(it);
    pChild->m_pParent = nullptr;
}

void C_Control::vSetApplication(C_Application* pApplication) {
    for (const auto& [pfn, iPeriod] : m_mTimers) {
        // Timers are taken off the old application before the new one gets them, so that only one
        // of them calls this control. Null just detaches.
        if (m_pApplication && m_pApplication != pApplication) m_pApplication->pSetTimer(this, pfn, 0);
        if (pApplication) pApplication->pSetTimer(this, pfn, iPeriod);
    }
    m_pApplication = pApplication;
    // A focus flag set while there was no application becomes the real focus here, and the notice
    // that was skipped then is sent now.
    if (m_bFocus && pApplication) {
        if (C_Control* pOld = pApplication->m_pFocus) pOld->vSetFocus(false);
        pApplication->m_pFocus = this;
        // Set again because the former holder may be this very control, whose flag the call above
        // has just cleared.
        m_bFocus = 1;
        vFireNotice(GUI_CODE_FOCUS, 1);
    }
    // Done last, so a child that wants the focus takes it from its parent.
    for (C_Control* pChild : m_vChildren) pChild->vSetApplication(pApplication);
}

void C_Control::vSetEventHandler(int32_t iCode, void* pData, PFN_GuiHandler pfn) {
    if (pfn)
        m_mEventHandlers[iCode] = T_GuiHandler{pData, pfn};
    else
        m_mEventHandlers.erase(iCode);
}

void C_Control::vSetMouseHandler(void* pData, PFN_GuiHandler pfn) {
    vSetEventHandler(0xFFDA, pData, pfn);
    vSetEventHandler(0xFFDB, pData, pfn);
}
void C_Control::vSetDoubleClickHandler(void* pData, PFN_GuiHandler pfn) { vSetEventHandler(0xFFDE, pData, pfn); }
void C_Control::vSetMouseMoveHandler(void* pData, PFN_GuiHandler pfn) { vSetEventHandler(kMouseMove, pData, pfn); }
void C_Control::vSetFocusHandler(void* pData, PFN_GuiHandler pfn) { vSetEventHandler(GUI_CODE_FOCUS, pData, pfn); }

void C_Control::vSetNotifyHandler(int32_t iCode, void* pData, PFN_GuiHandler pfn) {
    if (pfn)
        m_mNotifyHandlers[iCode] = T_GuiHandler{pData, pfn};
    else
        m_mNotifyHandlers.erase(iCode);
}

void C_Control::vSetPreHook(void* pData, PFN_GuiHandler pfn) {
    m_pPreHookData = pData;
    m_pfnPreHook = pfn;
}

void C_Control::vSetPostHook(void* pData, PFN_GuiHandler pfn) {
    m_pPostHookData = pData;
    m_pfnPostHook = pfn;
}

// The result tells whether a handler was registered, not what the handler did. Each code has at
// most one handler.
bool C_Control::bFireEvent(T_GuiEvent* pEvent) {
    auto it = m_mEventHandlers.find(pEvent->iCode);
    if (it == m_mEventHandlers.end()) return false;
    // Copied first: a handler may replace or remove itself.
    const T_GuiHandler h = it->second;
    h.pfn(h.pData, pEvent);
    return true;
}

void C_Control::vNotify(int32_t iCode, T_GuiEvent* pRecord) {
    auto it = m_mNotifyHandlers.find(iCode);
    if (it == m_mNotifyHandlers.end()) return;
    const T_GuiHandler h = it->second;
    h.pfn(h.pData, pRecord);
}

void C_Control::vSetTimer(PFN_GuiTimer pfnCallback, int32_t iPeriod) {
    // The entry is kept even without an application, so the timer starts once vSetApplication
    // runs. A period of 0 or less removes it.
    if (iPeriod > 0)
        m_mTimers[pfnCallback] = iPeriod;
    else
        m_mTimers.erase(pfnCallback);
    if (m_pApplication) m_pApplication->pSetTimer(this, pfnCallback, iPeriod > 0 ? iPeriod : 0);
}

void C_Control::vRestartTimer(PFN_GuiTimer pfnCallback) {
    if (m_pApplication) m_pApplication->vRestartTimer(this, pfnCallback);
}

// Goes straight to vOnKey, whether or not this control has the focus.
void C_Control::vSendKey(int32_t iCode) {
    if (iCode == GUI_CODE_CHAR) return;
    T_GuiEvent ev;
    ev.iKind = GUI_EVENT_KEY;
    ev.iCode = iCode;
    vOnKey(&ev);
}

void C_Control::vFireNotice(int32_t iCode, uint8_t cState) {
    T_GuiEvent ev;
    ev.iKind = GUI_EVENT_KEY;
    ev.iCode = iCode;
    ev.cState = cState;
    bFireEvent(&ev);
}

void C_Control::vSetFocus(bool bOn) {
    C_Application* pApp = m_pApplication;
    if (!pApp) {
        // Without an application the wish is only remembered and no notice goes out.
        m_bFocus = bOn ? 1 : 0;
        return;
    }
    if (bOn) {
        // The old holder gets its loss notice before the new one gets its gain notice, so an old
        // control can still clean up, as a combo box closes its list.
        if (C_Control* pOld = pApp->m_pFocus) pOld->vSetFocus(false);
        pApp->m_pFocus = this;
        m_bFocus = 1;
        vFireNotice(GUI_CODE_FOCUS, 1);
        // A focus handler may have handed the focus on (a tab strip to its grid).
        m_bFocus = pApp->m_pFocus == this ? 1 : 0;
        return;
    }
    // A control that does not hold the focus must not clear another's, so only its own flag is
    // reset.
    if (pApp->m_pFocus != this) {
        m_bFocus = 0;
        return;
    }
    // Cleared before the notice, so a handler that calls vSetFocus(false) again ends in the test
    // above instead of firing a second notice.
    pApp->m_pFocus = nullptr;
    vFireNotice(GUI_CODE_FOCUS, 0);
    m_bFocus = 0;
}

bool C_Control::bDeliverMouseEvent(T_GuiEvent* pEvent) {
    if (!pEvent || pEvent->iKind != GUI_EVENT_MOUSE) return false;
    // Runs ahead of the children and so sees events that one of them will take; the post hook runs
    // only when no child took the event.
    if (m_pfnPreHook) m_pfnPreHook(m_pPreHookData, pEvent);
    // Walks from the last child added to the first, so where children overlap the later one wins.
    // Positions are passed on unchanged: children use the same coordinates as their parent.
    for (size_t i = m_vChildren.size(); i-- > 0;) {
        C_Control* pChild = m_vChildren[i];
        if (pChild->bHitTest(pEvent->iX, pEvent->iY) && pChild->bDeliverMouseEvent(pEvent)) return true;
    }
    if (C_Application* pApp = m_pApplication; pApp && !pEvent->bHandled) {
        // The focus moves before the handlers run, so a press handler already finds its control
        // focused. An event marked handled by the pre-hook moves neither focus nor hover, but
        // still reaches the handlers.
        if (bIsButtonDown(pEvent->iCode) && pApp->m_pFocus != this) vSetFocus(true);
        if (pEvent->iCode == kMouseMove && pApp->m_pHover != this) {
            if (C_Control* pOld = pApp->m_pHover) pOld->vFireNotice(GUI_CODE_HOVER, 0);
            // Recorded between the two notices: the old control hears that it was left before the
            // new one hears that it was entered.
            pApp->m_pHover = this;
            vFireNotice(GUI_CODE_HOVER, 1);
        }
    }
    bFireEvent(pEvent);
    if (m_pfnPostHook) m_pfnPostHook(m_pPostHookData, pEvent);
    pEvent->bHandled = 1;
    return true;
}

// The image belongs to the current rectangle, which must not change until vRestoreBackground, or
// the pixels go back to the wrong place. When the size is not positive or memory runs out, no
// image is kept and the restore does nothing.
void C_Control::vSaveBackground() {
    m_pSavedImage.reset();
    const int32_t lSize = lImageSize(m_iX, m_iY, iRight(), iBottom());
    if (lSize <= 0) return;
    // Never smaller than the image header, which vPutImage reads.
    m_pSavedImage.reset(new (std::nothrow) uint8_t[std::max<int32_t>(lSize, 6)]());
    if (m_pSavedImage) vGetImage(m_iX, m_iY, iRight(), iBottom(), m_pSavedImage.get());
}

void C_Control::vRestoreBackground() {
    if (!m_pSavedImage) return;
    // vPutImage takes the upper left corner, which for a negative size is the far edge.
    vPutImage(iMin(m_iX, iRight()), iMin(m_iY, iBottom()), m_pSavedImage.get());
    m_pSavedImage.reset();
}

bool C_Control::bCopyToClipboard(const std::string& sText) {
    // What the clipboard holds ends at the first zero byte, as a C text does.
    return rClipboard().bSetText(std::string(sText.c_str()));
}

bool C_Control::bPasteFromClipboard(std::string& sText) {
    std::string s;
    // On failure the caller's text stays as it was.
    if (!rClipboard().bGetText(s)) return false;
    sText.assign(s.c_str());
    return true;
}

}  // namespace N_GUI
