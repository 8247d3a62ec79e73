#pragma once
// The base of every control, grid and dialog of the toolkit: a rectangle in
// screen pixels with child controls, callbacks by code, timers that follow
// the control between applications, a focus flag and an optional saved copy
// of the screen under it.
#include "display/DrawApi.h"
#include "gui/Application.h"
#include "gui/GuiEvent.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace N_GUI {

typedef void (*PFN_GuiHandler)(void* pData, T_GuiEvent* pEvent);

struct T_GuiHandler {
    void* pData = nullptr;
    PFN_GuiHandler pfn = nullptr;
};

// Paint kinds of vBeginPaint.
enum : int {
    PAINT_OWN_RECT = 0,
    PAINT_CLIP_TO_VIEW = 1,
    PAINT_BOUND_WITH_VIEW = 2,
};

class C_Control {
public:
    C_Control();
    C_Control(const C_Control& other);
    // Copies everything but the saved image and the place among the
    // controls: the copy starts with no saved image, and a control keeps its
    // own parent and children (the other's children are the other's).
    C_Control& operator=(const C_Control& other);
    // Leaves its parent and lets go of the children still there.
    virtual ~C_Control();

    virtual void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight);
    virtual void vOnKey(T_GuiEvent* pEvent);
    virtual void vDraw();

    // Both edges inclusive: a point at x + width still hits.
    bool bHitTest(int32_t x, int32_t y) const;
    void vBeginPaint(int iKind);
    void vEndPaint();

    // A control has one parent: adding a child takes it from its old one.
    // A child destroyed first leaves the list by itself, so no parent is
    // left pointing at it.
    void vAddChild(C_Control* pChild);
    void vRemoveChild(C_Control* pChild);
    void vSetApplication(C_Application* pApplication);

    // A null function removes the handler.
    void vSetEventHandler(int32_t iCode, void* pData, PFN_GuiHandler pfn);
    void vSetMouseHandler(void* pData, PFN_GuiHandler pfn);   // both wheel codes
    void vSetDoubleClickHandler(void* pData, PFN_GuiHandler pfn);
    void vSetMouseMoveHandler(void* pData, PFN_GuiHandler pfn);
    void vSetFocusHandler(void* pData, PFN_GuiHandler pfn);
    void vSetNotifyHandler(int32_t iCode, void* pData, PFN_GuiHandler pfn);
    void vSetPreHook(void* pData, PFN_GuiHandler pfn);
    void vSetPostHook(void* pData, PFN_GuiHandler pfn);

    bool bFireEvent(T_GuiEvent* pEvent);
    void vNotify(int32_t iCode, T_GuiEvent* pRecord);
    void vSetTimer(PFN_GuiTimer pfnCallback, int32_t iPeriod);
    void vRestartTimer(PFN_GuiTimer pfnCallback);
    void vSendKey(int32_t iCode);

    void vSetFocus(bool bOn);
    bool bDeliverMouseEvent(T_GuiEvent* pEvent);

    void vSaveBackground();
    void vRestoreBackground();
    bool bCopyToClipboard(const std::string& sText);
    bool bPasteFromClipboard(std::string& sText);

    int32_t iRight() const;
    int32_t iBottom() const;

    int32_t m_iX = 0;
    int32_t m_iY = 0;
    int32_t m_iWidth = 0;
    int32_t m_iHeight = 0;
    T_ViewSettings m_tSavedView;
    std::unique_ptr<uint8_t[]> m_pSavedImage;
    std::vector<C_Control*> m_vChildren;
    C_Control* m_pParent = nullptr;  // the control whose m_vChildren holds this one
    std::map<int32_t, T_GuiHandler> m_mEventHandlers;
    std::map<int32_t, T_GuiHandler> m_mNotifyHandlers;
    std::map<PFN_GuiTimer, int32_t> m_mTimers;
    uint8_t m_bFocus = 0;
    uint8_t m_bViewSaved = 0;
    C_Application* m_pApplication = nullptr;
    void* m_pPreHookData = nullptr;
    PFN_GuiHandler m_pfnPreHook = nullptr;
    void* m_pPostHookData = nullptr;
    PFN_GuiHandler m_pfnPostHook = nullptr;

private:
    void vFireNotice(int32_t iCode, uint8_t cState);
};

// Puts back a viewport read with vGetViewSettings.
void vRestoreViewSettings(const T_ViewSettings& tView);

// A fill and an outline in screen coordinates, corners included, whatever
// the viewport (which is put back after).
void vFillScreenRect(int x1, int y1, int x2, int y2, int32_t iColor, int32_t iKind = COLOR_KIND_INDEX);
void vFrameScreenRect(int x1, int y1, int x2, int y2, int32_t iColor);

// A control with a modal run.
class C_Dialog : public C_Control {
public:
    // Runs the dialog until it is closed: true accepted, false cancelled.
    virtual bool bDoModal() { return true; }
};

}  // namespace N_GUI
