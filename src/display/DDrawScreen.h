#pragma once
// One screen of the program: an off-screen drawing surface in memory, a
// front buffer that presentation fills, and the drawing state. All drawing
// is done here on the surface memory; a backend (window or headless) shows
// the front buffer. Callers hold m_csLock around every surface operation.
#include "display/DisplayTypes.h"
#include "display/SurfaceBytes.h"

#include <cstdint>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class I_ScreenBackend;
class C_DDrawScreen;
class C_InkCheck;

typedef void (*PFN_PutPixel)(uint8_t* p, uint32_t dwValue);
typedef void (*PFN_ScreenNotice)(C_DDrawScreen* pScreen, uint32_t dwResult);

// Presentation result bits.
enum : uint32_t {
    PRESENT_OFFSCREEN_LOST = 0x2,
    PRESENT_NO_PRIMARY = 0x10,
    PRESENT_PRIMARY_LOST = 0x20,
    PRESENT_OFFSCREEN_RESTORED = 0x100000,
    PRESENT_PRIMARY_RESTORED = 0x200000,
};

// Resolution class of a size: 1 = 640x400, 2 = 640x480, 3 = 800x600,
// 4 = 1024x768, 5 = larger, 255 = smaller.
int iResolutionClass(int iWidth, int iHeight);
// First standard size (1024x768, 800x600, 640x480, 640x400) inside the
// given one; the given size when none fits.
void vFitStandardSize(int iWidth, int iHeight, int& iOutWidth, int& iOutHeight);

// The fixed palette as COLORREFs, and the 1-byte system palette entries.
extern const COLORREF g_acrPalette[16];
extern const uint8_t g_abSystemPaletteIndex[16];
// The 8x8 character set (code page 437 layout), 8 bytes per glyph.
extern const uint8_t g_abFont8x8[256][8];

class C_DDrawScreen {
public:
    C_DDrawScreen();
    ~C_DDrawScreen();
    C_DDrawScreen(const C_DDrawScreen&) = delete;
    C_DDrawScreen& operator=(const C_DDrawScreen&) = delete;

    // ---- surfaces and presentation
    void vDestroy();
    void vReset();
    bool bCreateDDraw();
    bool bCreateSurfaces();
    void vReleaseSurfaces();
    bool bSetCooperativeLevel(bool bExclusive);
    void vReadDisplayFormat();
    void vSetupPixelFormat();
    bool bHasNoGuid() const;
    uint32_t iRestoreLostSurfaces();
    void vFlush();
    void vDrawFocusFrame();

    // ---- screen-manager geometry
    void vPlaceWindow(bool bOnlyIfChanged);
    void vDecideSplit();
    void vComputePartSize();
    void vComputePartRect();

    // ---- colours and state
    uint32_t lColorToPixel(uint32_t dwColor, bool bColorRef) const;
    COLORREF lPixelToColorRef(uint32_t dwValue, bool bPixel) const;
    int iFindPaletteIndex(uint32_t dwValue, int iKind, bool bDefault15) const;
    void vInitPalettePixels();
    void vSetDrawColor(int iIndex);
    void vSetTextColor(uint32_t dwValue, int iKind);
    void vSetFillColor(uint32_t dwValue, int iKind);
    void vSetBkColor(uint32_t dwValue, int iKind);
    void vSetFillPattern(int iPattern);
    void vSetLineStyle(int iStyle, uint32_t dwUserPattern);
    void vSetWriteMode(int iMode);
    void vSetViewPort(int x1, int y1, int x2, int y2, bool bClip);
    // Converts a colour of any kind to a pixel value of the current format.
    uint32_t dwKindToPixel(uint32_t dwValue, int iKind) const;

    // ---- primitives (coordinates relative to the viewport)
    uint8_t* pLockPixel(int x, int y, uint8_t** ppAddress, int* pPitch);
    void vHLine(int x1, int y, int x2);
    void vVLine(int x, int y1, int y2);
    void vLine(int x1, int y1, int x2, int y2);
    void vRectangle(int x1, int y1, int x2, int y2);
    void vBar(int x1, int y1, int x2, int y2);
    void vPutPixel(int x, int y);
    void vDrawBitmap1(int x, int y, const uint8_t* pBits, int iWidth, int iHeight);
    void vDrawCurve(int x1, int y1, int x2, int y2, int x3, int y3);
    void vEllipse(int cx, int cy, int rx, int ry, bool bFilled);
    void vFillPolygon(int nPoints, const T_Point* pPoints);
    void vGetImage(int x1, int y1, int x2, int y2, uint8_t* pBuffer);
    void vPutImage(int x, int y, const uint8_t* pBuffer);
    void vScrollRect(int x1, int y1, int x2, int y2, int dx, int dy, uint32_t dwColor, int iKind);
    void vDrawStatusText(int y, const std::string& sText);
    bool bCollectColors(int x1, int y1, int x2, int y2, std::vector<uint8_t>& vIndexes);

    // ---- reading pixels back (snapshots, tests); absolute surface position
    uint32_t dwGetPixel(int x, int y) const;
    uint32_t dwGetFrontPixel(int x, int y) const;
    // Row y of the off-screen surface or of the front buffer as RGB bytes
    // (three a pixel, the surface's width); false outside the surface.
    bool bGetRgbRow(bool bFront, int y, uint8_t* pRgb) const;
    int iBytesPerPixel() const { return m_nBytesPerPixel; }

    // ---- fields
    PFN_PutPixel m_pfnPutPixelCopy = nullptr;
    PFN_PutPixel m_pfnPutPixelGlyph = nullptr;
    PFN_PutPixel m_pfnPutPixelLine = nullptr;
    uint32_t m_dwNoticeMask = 0;
    uint32_t m_adwPalettePixel[16] = {};
    PFN_ScreenNotice m_pfnNotice = nullptr;
    std::recursive_mutex m_csLock;  // recursive like the critical section it stands for
    // The font-size record, owned by the screen, typed by the font code.
    std::shared_ptr<void> m_pFontSizes;
    bool m_b555 = false;
    uint8_t m_abFillPattern[8] = {};
    T_Rect m_rcMonitor;
    uint8_t m_guidDevice[16] = {};
    T_MonitorId m_hMonitor = 0;
    uint16_t m_nScreen = 0;
    std::string m_sDriverName;
    int m_nMonitorIndex = 0;
    std::string m_sDescription;
    C_DDrawScreen* m_pNext = nullptr;
    std::string m_sSplitLayout;
    bool m_bExclusive = false;
    bool m_bSysMemNonExc = false;
    bool m_bSysMemExc = true;
    int m_nPrimarySurfaceMode = 0;
    int m_nOffScreenMode = 0;
    bool m_bWindowed = false;
    uint16_t m_nModeResolution = 0;
    T_WindowId m_hWnd = 0;
    uint16_t m_nSurfaceResolution = 0;
    bool m_bSplit = false;
    int m_nColumns = 1;
    int m_nRows = 1;
    int m_nPartIndex = 0;
    bool m_bStandardPartSize = true;
    uint16_t m_nMinSizeClass = 0;
    uint16_t m_nBytesPerPixel = 4;
    uint16_t m_nResolutionClass = 255;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nDisplayWidth = 0;
    int m_nDisplayHeight = 0;
    T_Rect m_rcPart;
    bool m_bPresenting = false;
    bool m_bDrawn = false;
    // Rows [m_iDrawnTop, m_iDrawnBottom) where the drawing surface or the
    // front buffer changed since the last presentation: only they can differ
    // between the two. Everything at first.
    int m_iDrawnTop = 0;
    int m_iDrawnBottom = 1 << 30;
    // Within that range, the rows drawn on (non-zero); a row at or past the
    // end counts as drawn. A screen that repaints its clock at the top and a
    // cell at the bottom compares those rows only, not all between.
    std::vector<uint8_t> m_vRowsDrawn;
    void vMarkRows(int iTop, int iBottom);
    void vMarkDrawn(int iTop, int iBottom) {
        m_bDrawn = true;
        vMarkRows(iTop, iBottom);
    }
    void vMarkAllDrawn() { vMarkDrawn(0, 1 << 30); }
    bool m_bFrameDirty = false;
    bool m_bFocused = false;
    bool m_bReady = false;
    int m_nTimerPeriod = 60;
    T_Rect m_rcViewport;
    T_Rect m_rcClip;
    bool m_bClip = false;
    uint32_t m_dwBkPixel = 0;
    COLORREF m_crBk = 0;
    uint32_t m_dwDrawPixel = 0;
    COLORREF m_crDraw = 0xFFFFFF;
    uint32_t m_dwDrawHalfPixel = 0;
    uint32_t m_dwFillPixel = 0;
    COLORREF m_crFill = 0xFFFFFF;
    uint32_t m_dwTextPixel = 0;
    COLORREF m_crText = 0xFFFFFF;
    int m_nFillPattern = 1;
    int m_nLineStyle = 0;
    int m_nLineThickness = 1;
    uint32_t m_dwLinePattern = 0xFFFFFFFF;
    int m_nWriteMode = 0;
    std::atomic<bool> m_bTimerPresent{false};  // set by the screen thread, read by the main thread
    int m_nZoomState = 0;
    std::atomic<uint32_t> m_dwThreadId{0};  // its thread: set by the main thread, read by any
    int m_nDeviceOrder = 0;       // position in the device enumeration
    std::atomic<bool> m_bTimer1{false};       // window timer 1 runs
    std::atomic<uint32_t> m_dwTimer1At{0};    // tick of its last expiry

    // ---- the memory stand-ins of the device and its surfaces
    I_ScreenBackend* m_pBackend = nullptr;  // null: a screen of its own (tests)
    bool m_bHasDevice = false;              // the device object exists
    bool m_bHasPrimary = false;             // the front buffer exists
    C_SurfaceBytes m_vOffScreen;            // m_nWidth x m_nHeight, pitch m_nPitch
    int m_nPitch = 0;
    C_SurfaceBytes m_vFront;                // the screen's area of the display
    int m_nFrontWidth = 0;
    int m_nFrontHeight = 0;
    uint32_t m_nPresentCount = 0;           // copies made into the front buffer
    uint32_t m_nFrontSerial = 0;            // changes whenever the front buffer does
    // What the last change of the front buffer touched (front-buffer
    // pixels), for a backend that uploads only those parts.
    std::vector<T_Rect> m_vFrontDamage;
    // Surface-loss simulation: the memory surfaces never get lost by
    // themselves, so the recovery paths are reached through these.
    bool m_bLoseOffScreen = false;
    bool m_bLosePrimary = false;
    bool m_bRestoreFails = false;
    // The drawn-text check (TWQUOTE_INK_CHECK), while the surface exists.
    std::unique_ptr<C_InkCheck> m_pInk;
    // The status row's box while it stands: its text and the surface pixels
    // it painted. Anything drawn over the whole of it takes it away.
    std::string m_sStatusBoxText;
    T_Rect m_rcStatusBox;
    void vCovered(const T_Rect& rc) {
        if (!m_sStatusBoxText.empty() && rc.left <= m_rcStatusBox.left && rc.top <= m_rcStatusBox.top &&
            rc.right >= m_rcStatusBox.right && rc.bottom >= m_rcStatusBox.bottom)
            m_sStatusBoxText.clear();
    }

private:
    void vCopyChangedRows(int x0, int y0, int x1, int y1);
    bool bClipToSurface(T_Rect& rc) const;
    void vFillRectPixel(const T_Rect& rc, uint32_t dwPixel);
    uint8_t* pAt(int x, int y) { return m_vOffScreen.data() + y * m_nPitch + x * m_nBytesPerPixel; }
    void vChoosePixelWriters();
    // bFilled: a filled figure's pixels (the drawn-text check's "under what comes after").
    void vPlotPoints(std::vector<int64_t>& vPoints, uint32_t dwPixel, PFN_PutPixel pfn, bool bFilled = false);
    void vPlotPolyline(const std::vector<T_Point>& vPts, uint32_t dwPixel, PFN_PutPixel pfn, bool bClosed,
                       bool bFilled = false);
};
