// Surfaces, presentation and colour handling of one screen.
#include "display/DDrawScreen.h"

#include "display/InkCheck.h"

#include "display/ScreenBackend.h"
#include "display/ScreenManager.h"
#include "display/ScreenSettings.h"
#include "foundation/BugOut.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cstring>

const COLORREF g_acrPalette[16] = {
    0x000000, 0xA00000, 0x00A000, 0xA0A000, 0x0000A0, 0xA000A0, 0x0070A0, 0xA0A0A0,
    0x606060, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};
const uint8_t g_abSystemPaletteIndex[16] = {0, 4, 2, 6, 1, 5, 3, 7, 248, 252, 250, 254, 249, 253, 251, 255};

namespace {

// One writer per write mode and pixel size; 3 bytes are a word then a byte.
template <int N> uint32_t dwLoad(const uint8_t* p) {
    if constexpr (N == 1) return p[0];
    else if constexpr (N == 2) { uint16_t w; std::memcpy(&w, p, 2); return w; }
    else if constexpr (N == 3) { uint16_t w; std::memcpy(&w, p, 2); return w | (uint32_t(p[2]) << 16); }
    else { uint32_t d; std::memcpy(&d, p, 4); return d; }
}
template <int N> void vStore(uint8_t* p, uint32_t v) {
    if constexpr (N == 1) p[0] = uint8_t(v);
    else if constexpr (N == 2) { uint16_t w = uint16_t(v); std::memcpy(p, &w, 2); }
    else if constexpr (N == 3) { uint16_t w = uint16_t(v); std::memcpy(p, &w, 2); p[2] = uint8_t(v >> 16); }
    else std::memcpy(p, &v, 4);
}
template <int N> void vPutCopy(uint8_t* p, uint32_t v) { vStore<N>(p, v); }
template <int N> void vPutXor(uint8_t* p, uint32_t v) { vStore<N>(p, dwLoad<N>(p) ^ v); }
template <int N> void vPutOr(uint8_t* p, uint32_t v) { vStore<N>(p, dwLoad<N>(p) | v); }
template <int N> void vPutAnd(uint8_t* p, uint32_t v) { vStore<N>(p, dwLoad<N>(p) & v); }

const PFN_PutPixel s_apfnWriters[4][4] = {
    {vPutCopy<1>, vPutXor<1>, vPutOr<1>, vPutAnd<1>},
    {vPutCopy<2>, vPutXor<2>, vPutOr<2>, vPutAnd<2>},
    {vPutCopy<3>, vPutXor<3>, vPutOr<3>, vPutAnd<3>},
    {vPutCopy<4>, vPutXor<4>, vPutOr<4>, vPutAnd<4>},
};

uint32_t dwLoadAny(const uint8_t* p, int n) {
    switch (n) {
    case 1: return dwLoad<1>(p);
    case 2: return dwLoad<2>(p);
    case 3: return dwLoad<3>(p);
    default: return dwLoad<4>(p);
    }
}

// Display and drawing sizes of the resolution classes 1-5.
bool bClassSize(int iClass, int& w, int& h) {
    static const int s_aSizes[5][2] = {{640, 400}, {640, 480}, {800, 600}, {1024, 768}, {1280, 1024}};
    if (iClass < 1 || iClass > 5) return false;
    w = s_aSizes[iClass - 1][0];
    h = s_aSizes[iClass - 1][1];
    return true;
}

}  // namespace

int iResolutionClass(int iWidth, int iHeight) {
    if (iWidth > 1024 && iHeight >= 768) return 5;
    if (iWidth >= 1024 && iHeight >= 768) return 4;
    if (iWidth >= 800 && iHeight >= 600) return 3;
    if (iWidth < 640) return 255;
    if (iHeight >= 480) return 2;
    if (iHeight >= 400) return 1;
    return 255;
}

void vFitStandardSize(int iWidth, int iHeight, int& iOutWidth, int& iOutHeight) {
    static const int s_aStandard[4][2] = {{1024, 768}, {800, 600}, {640, 480}, {640, 400}};
    for (const auto& a : s_aStandard) {
        if (a[0] <= iWidth && a[1] <= iHeight) {
            iOutWidth = a[0];
            iOutHeight = a[1];
            return;
        }
    }
    iOutWidth = iWidth;
    iOutHeight = iHeight;
}

C_DDrawScreen::C_DDrawScreen() { vReset(); }

C_DDrawScreen::~C_DDrawScreen() { vDestroy(); }

void C_DDrawScreen::vDestroy() {
    std::lock_guard<std::recursive_mutex> lock(m_csLock);
    vReleaseSurfaces();
    m_bHasDevice = false;
    vReset();
    m_sDriverName.clear();
    m_sDescription.clear();
    m_sSplitLayout.clear();
}

void C_DDrawScreen::vReset() {
    m_nScreen = 0;
    m_hWnd = 0;
    std::memset(m_guidDevice, 0, sizeof m_guidDevice);
    m_hMonitor = 0;
    m_nBytesPerPixel = 4;
    m_b555 = false;
    m_nTimerPeriod = 60;
    m_bSysMemExc = true;
    m_bSysMemNonExc = false;
    m_bStandardPartSize = true;
    m_bSplit = false;
    m_nColumns = m_nRows = 1;
    m_nPartIndex = 0;
    m_nZoomState = 0;
    m_crText = m_crFill = m_crDraw = 0xFFFFFF;
    m_crBk = 0;
    m_nLineThickness = 1;
    m_nLineStyle = 0;
    m_dwLinePattern = 0xFFFFFFFF;
    m_nFillPattern = 1;
    std::memset(m_abFillPattern, 0xFF, sizeof m_abFillPattern);
    m_nWriteMode = 0;
    m_bExclusive = m_bWindowed = m_bPresenting = m_bDrawn = m_bFrameDirty = m_bFocused = m_bReady = false;
    m_bTimerPresent = false;
    m_bTimer1 = false;
    m_bClip = false;
    vSetupPixelFormat();
}

bool C_DDrawScreen::bHasNoGuid() const {
    for (uint8_t b : m_guidDevice)
        if (b) return false;
    return true;
}

bool C_DDrawScreen::bCreateDDraw() {
    vReleaseSurfaces();
    m_bHasDevice = false;
    const T_ScreenSettings& settings = rScreenSettings();
    m_bSysMemNonExc = settings.bSysMemNonExc;
    m_bSysMemExc = settings.bSysMemExc;
    m_nPrimarySurfaceMode = settings.iPrimaryMode > 0 ? settings.iPrimaryMode : 0;
    m_nOffScreenMode = settings.iOffScreenMode > 0 ? settings.iOffScreenMode : 0;
    iBugOut(0, "[DdrawCore.cpp]  C_DDrawScreen::bCreateDDraw");
    iBugOut(0, "=>direct draw memory param : NonExc=[%d], Exc=[%d]", m_bSysMemNonExc, m_bSysMemExc);
    iBugOut(0, "  m_nPrimarySurfaceMode=[%d], m_nOffScreenMode=[%d]", m_nPrimarySurfaceMode, m_nOffScreenMode);
    // Surfaces live in program memory whatever the memory mode says; the
    // device object stands for the display the screen draws for.
    m_bHasDevice = true;
    if (!bCreateSurfaces()) {
        iBugOut(0, "[%s][%d] DDraw Create Error %X", m_sDriverName.c_str(), m_nScreen, 0x80004005u);
        vReleaseSurfaces();
        m_bHasDevice = false;
        return false;
    }
    return true;
}

bool C_DDrawScreen::bSetCooperativeLevel(bool bExclusive) {
    m_bExclusive = bExclusive;
    return true;
}

bool C_DDrawScreen::bCreateSurfaces() {
    vReleaseSurfaces();
    if (!m_bHasDevice) return false;
    if (m_pBackend && m_hWnd) m_pBackend->vSetWindowStyle(m_hWnd, m_bWindowed);

    T_Rect rc = m_rcMonitor;
    if (m_pBackend) bGetMonitorRect(m_hMonitor, rc);
    m_rcMonitor = rc;
    const int W = rc.iWidth(), H = rc.iHeight();
    int iDispW = 0, iDispH = 0;
    if (!bClassSize(m_nModeResolution, iDispW, iDispH)) {
        if (m_bWindowed) vFitStandardSize(W - 8, H - 40, iDispW, iDispH);
        else {
            iDispW = W;
            iDispH = H;
        }
        iBugOut(0, "    %d  (%d x %d) ==>  (%d x %d)", m_bWindowed, W, H, iDispW, iDispH);
    }
    if (iDispW <= 0 || iDispH <= 0) {
        iBugOut(0, "    bCreateSurfaces [%s][%d] Surfaces Create Error %X", m_sDriverName.c_str(), m_nScreen, 0x80070057u);
        vReleaseSurfaces();
        return false;
    }
    if (!bSetCooperativeLevel(m_bExclusive)) return false;
    m_nWidth = m_nDisplayWidth = iDispW;
    m_nHeight = m_nDisplayHeight = iDispH;
    vReadDisplayFormat();
    vComputePartRect();

    iBugOut(0, "    [%s][%d] Create Primary surface Mode[%d]", m_sDriverName.c_str(), m_nScreen, m_nPrimarySurfaceMode);
    m_bHasPrimary = true;

    int iDrawW = 0, iDrawH = 0;
    if (bClassSize(m_nSurfaceResolution, iDrawW, iDrawH)) {
        m_nWidth = iDrawW;
        m_nHeight = iDrawH;
    } else {
        vComputePartSize();
    }
    m_nPitch = m_nWidth * m_nBytesPerPixel;
    m_vOffScreen.vZeroed(size_t(m_nPitch) * size_t(m_nHeight));
    m_nResolutionClass = uint16_t(iResolutionClass(m_nWidth, m_nHeight));
    iBugOut(0, "    bCreateSurfaces [%s][%d] Surfaces Create ok", m_sDriverName.c_str(), m_nScreen);
    vPlaceWindow(false);
    vComputePartRect();
    // The front buffer is this screen's area of the display.
    m_nFrontWidth = m_rcPart.iWidth();
    m_nFrontHeight = m_rcPart.iHeight();
    m_vFront.vZeroed(size_t(m_nFrontWidth) * size_t(m_nFrontHeight) * m_nBytesPerPixel);
    vMarkRows(0, m_nHeight);
    ++m_nFrontSerial;
    vSetupPixelFormat();
    m_pInk.reset(C_InkCheck::bEnabled() ? new C_InkCheck(m_nScreen, m_nWidth, m_nHeight) : nullptr);
    m_bReady = true;
    return true;
}

void C_DDrawScreen::vReleaseSurfaces() {
    m_pInk.reset();
    m_vOffScreen.clear();
    m_vOffScreen.shrink_to_fit();
    m_vFront.clear();
    m_vFront.shrink_to_fit();
    m_bHasPrimary = false;
    m_nPitch = 0;
    m_nFrontWidth = m_nFrontHeight = 0;
    m_bReady = false;
    m_nResolutionClass = 255;
}

void C_DDrawScreen::vReadDisplayFormat() {
    if (!m_pBackend) return;  // a screen of its own keeps the format it was given
    T_DisplayFormat fmt = m_pBackend->tDisplayFormat(m_nMonitorIndex);
    if (fmt.iBitsPerPixel <= 0) return;
    m_nBytesPerPixel = uint16_t((fmt.iBitsPerPixel + 7) / 8);
    if (m_nBytesPerPixel == 2) m_b555 = fmt.b555 || fmt.iBitsPerPixel == 15;
}

void C_DDrawScreen::vChoosePixelWriters() {
    int n = std::clamp<int>(m_nBytesPerPixel, 1, 4) - 1;
    m_pfnPutPixelCopy = s_apfnWriters[n][0];
    m_pfnPutPixelGlyph = s_apfnWriters[n][0];
    m_pfnPutPixelLine = s_apfnWriters[n][(m_nWriteMode >= 0 && m_nWriteMode <= 3) ? m_nWriteMode : 0];
}

void C_DDrawScreen::vSetupPixelFormat() {
    vReadDisplayFormat();
    vChoosePixelWriters();
    vInitPalettePixels();
    m_dwBkPixel = lColorToPixel(m_crBk, true);
    m_dwDrawPixel = lColorToPixel(m_crDraw, true);
    m_dwFillPixel = lColorToPixel(m_crFill, true);
    m_dwTextPixel = lColorToPixel(m_crText, true);
    if (m_nBytesPerPixel == 1) m_dwDrawHalfPixel = m_dwDrawPixel;
    else if (m_nBytesPerPixel == 2) m_dwDrawHalfPixel = (m_dwDrawPixel >> 1) & (m_b555 ? 0x3DEF : 0x7BEF);
    else m_dwDrawHalfPixel = (m_dwDrawPixel >> 1) & 0x7F7F7F;
    m_rcViewport = T_Rect{0, 0, m_nWidth, m_nHeight};
    m_rcClip = m_rcViewport;
    m_bClip = true;
}

// ---- colours

uint32_t C_DDrawScreen::lColorToPixel(uint32_t dwColor, bool bColorRef) const {
    COLORREF cr;
    if (!bColorRef) {
        int i = int(dwColor & 15);
        if (m_nBytesPerPixel == 1) return g_abSystemPaletteIndex[i];
        cr = g_acrPalette[i];
    } else {
        cr = dwColor & 0xFFFFFF;
    }
    const uint32_t r = cr & 0xFF, g = (cr >> 8) & 0xFF, b = (cr >> 16) & 0xFF;
    switch (m_nBytesPerPixel) {
    case 1: {
        // The system palette holds the 16 colours only: take the nearest.
        int iBest = 0;
        int iBestDist = 1 << 30;
        for (int i = 0; i < 16; ++i) {
            const COLORREF p = g_acrPalette[i];
            int dr = int(p & 0xFF) - int(r), dg = int((p >> 8) & 0xFF) - int(g), db = int((p >> 16) & 0xFF) - int(b);
            int d = dr * dr + dg * dg + db * db;
            if (d < iBestDist) {
                iBestDist = d;
                iBest = i;
            }
        }
        return g_abSystemPaletteIndex[iBest];
    }
    case 2:
        if (m_b555) return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
        return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
    default:
        return (r << 16) | (g << 8) | b;
    }
}

COLORREF C_DDrawScreen::lPixelToColorRef(uint32_t dwValue, bool bPixel) const {
    if (!bPixel) return g_acrPalette[dwValue & 15];
    switch (m_nBytesPerPixel) {
    case 1: return dwValue;
    case 2: {
        uint32_t r, g, b;
        if (m_b555) {
            r = ((dwValue >> 10) & 31) * 255 / 31;
            g = ((dwValue >> 5) & 31) * 255 / 31;
        } else {
            r = ((dwValue >> 11) & 31) * 255 / 31;
            g = ((dwValue >> 5) & 63) * 255 / 63;
        }
        b = (dwValue & 31) * 255 / 31;
        return r | (g << 8) | (b << 16);
    }
    default:
        return ((dwValue >> 16) & 0xFF) | (dwValue & 0xFF00) | ((dwValue & 0xFF) << 16);
    }
}

int C_DDrawScreen::iFindPaletteIndex(uint32_t dwValue, int iKind, bool bDefault15) const {
    for (int i = 0; i < 16; ++i) {
        if (iKind == COLOR_KIND_COLORREF ? g_acrPalette[i] == dwValue : m_adwPalettePixel[i] == dwValue) return i;
    }
    return (bDefault15 && dwValue != 0x8080) ? 15 : 0;
}

void C_DDrawScreen::vInitPalettePixels() {
    for (int i = 0; i < 16; ++i) m_adwPalettePixel[i] = lColorToPixel(uint32_t(i), false);
}

uint32_t C_DDrawScreen::dwKindToPixel(uint32_t dwValue, int iKind) const {
    if (iKind == COLOR_KIND_PIXEL) return dwValue;
    return lColorToPixel(dwValue, iKind == COLOR_KIND_COLORREF);
}

void C_DDrawScreen::vSetDrawColor(int iIndex) {
    m_crDraw = g_acrPalette[iIndex & 15];
    m_dwDrawPixel = lColorToPixel(uint32_t(iIndex), false);
    if (m_nBytesPerPixel == 1) m_dwDrawHalfPixel = m_dwDrawPixel;
    else if (m_nBytesPerPixel == 2) m_dwDrawHalfPixel = (m_dwDrawPixel >> 1) & (m_b555 ? 0x3DEF : 0x7BEF);
    else m_dwDrawHalfPixel = (m_dwDrawPixel >> 1) & 0x7F7F7F;
}

namespace {
COLORREF crOfKind(const C_DDrawScreen& s, uint32_t dwValue, int iKind) {
    if (iKind == COLOR_KIND_COLORREF) return dwValue & 0xFFFFFF;
    return s.lPixelToColorRef(iKind == COLOR_KIND_INDEX ? (dwValue & 15) : dwValue, iKind == COLOR_KIND_PIXEL);
}
}  // namespace

void C_DDrawScreen::vSetTextColor(uint32_t dwValue, int iKind) {
    m_dwTextPixel = dwKindToPixel(dwValue, iKind);
    m_crText = crOfKind(*this, dwValue, iKind);
}

void C_DDrawScreen::vSetFillColor(uint32_t dwValue, int iKind) {
    m_dwFillPixel = dwKindToPixel(dwValue, iKind);
    m_crFill = crOfKind(*this, dwValue, iKind);
}

void C_DDrawScreen::vSetBkColor(uint32_t dwValue, int iKind) {
    m_dwBkPixel = dwKindToPixel(dwValue, iKind);
    m_crBk = crOfKind(*this, dwValue, iKind);
}

void C_DDrawScreen::vSetFillPattern(int iPattern) {
    static const uint8_t s_abPatterns[12][8] = {
        {0, 0, 0, 0, 0, 0, 0, 0},
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
        {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},
        {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},
        {0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70, 0xE0, 0xC1},
        {0xC1, 0xE0, 0x70, 0x38, 0x1C, 0x0E, 0x07, 0x83},
        {0xC9, 0xE4, 0x72, 0x39, 0x9C, 0x4E, 0x27, 0x93},
        {0x88, 0x88, 0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88},
        {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},
        {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},
        {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},
        {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},
    };
    if (iPattern >= 0 && iPattern < 12) {
        m_nFillPattern = iPattern;
        std::memcpy(m_abFillPattern, s_abPatterns[iPattern], 8);
    } else {
        // 12 and above (and anything unknown) keep the bytes last selected.
        m_nFillPattern = 12;
    }
}

void C_DDrawScreen::vSetLineStyle(int iStyle, uint32_t dwUserPattern) {
    static const uint32_t s_adwStyles[4] = {0xFFFFFFFF, 0x11111111, 0x5F5F5F5F, 0x1F1F1F1F};
    if (iStyle < 0 || iStyle > 4) return;
    m_nLineStyle = iStyle;
    m_dwLinePattern = iStyle == 4 ? dwUserPattern : s_adwStyles[iStyle];
}

void C_DDrawScreen::vSetWriteMode(int iMode) {
    m_nWriteMode = (iMode >= 0 && iMode <= 3) ? iMode : 0;
    vChoosePixelWriters();
}

void C_DDrawScreen::vSetViewPort(int x1, int y1, int x2, int y2, bool bClip) {
    m_rcViewport = T_Rect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1};
    m_bClip = bClip;
    T_Rect rcSurface{0, 0, m_nWidth, m_nHeight};
    if (bClip) {
        m_rcClip = T_Rect{std::max(m_rcViewport.left, 0), std::max(m_rcViewport.top, 0),
                          std::min(m_rcViewport.right, m_nWidth), std::min(m_rcViewport.bottom, m_nHeight)};
        if (m_rcClip.bEmpty()) m_rcClip = T_Rect{0, 0, 0, 0};
    } else {
        m_rcClip = rcSurface;
    }
}

// ---- presentation

uint32_t C_DDrawScreen::iRestoreLostSurfaces() {
    if (!m_bHasDevice || m_vOffScreen.empty()) return 0;
    uint32_t dwResult = 0;
    if (m_bLoseOffScreen) {
        if (m_bRestoreFails) {
            iBugOut(0, "[%s][%d] Restore OffScreen Surface Error %X (%X)", m_sDriverName.c_str(), m_nScreen,
                    0x887601C2u, 0x8876024Bu);
            return PRESENT_OFFSCREEN_LOST;
        }
        // A restored surface has lost what was drawn on it.
        std::fill(m_vOffScreen.begin(), m_vOffScreen.end(), 0);
        if (m_pInk) m_pInk->vClear();
        m_sStatusBoxText.clear();
        m_bLoseOffScreen = false;
        dwResult |= PRESENT_OFFSCREEN_RESTORED;
    }
    if (!m_bHasPrimary) return dwResult | PRESENT_NO_PRIMARY;
    if (m_bLosePrimary) {
        if (m_bRestoreFails) return dwResult | PRESENT_PRIMARY_LOST;
        std::fill(m_vFront.begin(), m_vFront.end(), 0);
        m_bLosePrimary = false;
        dwResult |= PRESENT_PRIMARY_RESTORED;
    }
    return dwResult;
}

void C_DDrawScreen::vFlush() {
    std::lock_guard<std::recursive_mutex> lock(m_csLock);
    if (m_pInk && m_bPresenting) m_pInk->vCheck(N_Platform::dwGetTickCount());
    if (!m_bPresenting || !m_bReady || !m_bDrawn) return;
    const uint32_t dwResult = iRestoreLostSurfaces();
    if (m_pfnNotice && (dwResult & m_dwNoticeMask)) m_pfnNotice(this, dwResult);
    if (!(dwResult & 0x33)) {
        const int w = std::min(m_nWidth, m_nFrontWidth), h = std::min(m_nHeight, m_nFrontHeight);
        int x0 = 0, y0 = 0, x1 = w, y1 = h;
        if (m_bFocused) {
            if (m_bFrameDirty) vDrawFocusFrame();
            // The inner area only, so the 2-pixel frame stays visible.
            x0 = y0 = 2;
            x1 = w - 2;
            y1 = h - 2;
        }
        const bool bWhole = (dwResult & PRESENT_PRIMARY_RESTORED) != 0;
        // A restored surface changed everywhere; other rows are alike on both.
        // (Drawn without rows: all of them.)
        if ((dwResult & (PRESENT_PRIMARY_RESTORED | PRESENT_OFFSCREEN_RESTORED)) || m_iDrawnTop >= m_iDrawnBottom)
            vMarkRows(0, h);
        vCopyChangedRows(x0, std::max(y0, m_iDrawnTop), x1, std::min(y1, m_iDrawnBottom));
        m_iDrawnTop = 1 << 30;
        m_iDrawnBottom = 0;
        m_vRowsDrawn.assign(size_t(std::max(m_nHeight, m_nFrontHeight)), 0);
        if (bWhole) m_vFrontDamage.assign(1, T_Rect{0, 0, m_nFrontWidth, m_nFrontHeight});
        ++m_nPresentCount;
        // Nothing changed since the last presentation: nothing to show.
        if (!m_vFrontDamage.empty()) {
            ++m_nFrontSerial;
            if (m_pBackend) m_pBackend->vFrontBufferReady(*this);
        }
    }
    m_bDrawn = false;
}

namespace {
bool bSameEight(const uint8_t* a, const uint8_t* b) {
    uint64_t x, y;
    std::memcpy(&x, a, sizeof x);
    std::memcpy(&y, b, sizeof y);
    return x == y;
}
}  // namespace

void C_DDrawScreen::vMarkRows(int iTop, int iBottom) {
    if (iTop < m_iDrawnTop) m_iDrawnTop = iTop;
    if (iBottom > m_iDrawnBottom) m_iDrawnBottom = iBottom;
    const int t = std::max(iTop, 0), b = std::min(iBottom, int(m_vRowsDrawn.size()));
    if (t < b) std::memset(m_vRowsDrawn.data() + t, 1, size_t(b - t));
}

// Copies the rows of [x0, x1) x [y0, y1) that differ from the front buffer,
// each from its first to its last changed pixel, and keeps the bands of
// changed rows as the damage.
void C_DDrawScreen::vCopyChangedRows(int x0, int y0, int x1, int y1) {
    m_vFrontDamage.clear();
    if (x1 <= x0) return;
    const int bpp = m_nBytesPerPixel;
    const size_t nRow = size_t(x1 - x0) * bpp;
    const int iFrontPitch = m_nFrontWidth * bpp;
    T_Rect band;
    bool bOpen = false;
    for (int y = y0; y < y1; ++y) {
        uint8_t* pFront = m_vFront.data() + size_t(y) * iFrontPitch + size_t(x0) * bpp;
        const uint8_t* pOff = m_vOffScreen.data() + size_t(y) * m_nPitch + size_t(x0) * bpp;
        const bool bDrawn = size_t(y) >= m_vRowsDrawn.size() || m_vRowsDrawn[size_t(y)];
        if (!bDrawn || std::memcmp(pFront, pOff, nRow) == 0) {
            if (bOpen) m_vFrontDamage.push_back(band);
            bOpen = false;
            continue;
        }
        // The row differs somewhere: both scans stop at a difference. Eight
        // bytes at a time first (a changed cell is a few dozen pixels of a
        // row of hundreds).
        size_t l = 0, r = nRow;
        while (l + 8 <= nRow && bSameEight(pFront + l, pOff + l)) l += 8;
        while (pFront[l] == pOff[l]) ++l;
        while (r >= 8 && bSameEight(pFront + r - 8, pOff + r - 8)) r -= 8;
        while (pFront[r - 1] == pOff[r - 1]) --r;
        l -= l % bpp;
        r += (bpp - r % bpp) % bpp;
        std::memcpy(pFront + l, pOff + l, r - l);
        const int iLeft = x0 + int(l / bpp), iRight = x0 + int(r / bpp);
        if (!bOpen) {
            band = T_Rect{iLeft, y, iRight, y + 1};
            bOpen = true;
        } else {
            band.left = std::min(band.left, iLeft);
            band.right = std::max(band.right, iRight);
            band.bottom = y + 1;
        }
    }
    if (bOpen) m_vFrontDamage.push_back(band);
    // Many small bands: one rectangle around them uploads faster.
    if (m_vFrontDamage.size() > 16) {
        T_Rect all = m_vFrontDamage.front();
        for (const T_Rect& rc : m_vFrontDamage) {
            all.left = std::min(all.left, rc.left);
            all.right = std::max(all.right, rc.right);
            all.bottom = rc.bottom;
        }
        m_vFrontDamage.assign(1, all);
    }
}

void C_DDrawScreen::vDrawFocusFrame() {
    if (!m_bPresenting || !m_bReady || !m_bFocused || !m_bHasPrimary) return;
    // The front buffer covers the part rectangle, so the strips are drawn at
    // the drawing size from its corner.
    const int W = std::min(m_nWidth, m_nFrontWidth), H = std::min(m_nHeight, m_nFrontHeight);
    const int bpp = m_nBytesPerPixel, iPitch = m_nFrontWidth * bpp;
    auto vFill = [&](int l, int t, int r, int b) {
        l = std::max(l, 0);
        t = std::max(t, 0);
        r = std::min(r, W);
        b = std::min(b, H);
        for (int y = t; y < b; ++y)
            if (r > l) std::memset(m_vFront.data() + size_t(y) * iPitch + size_t(l) * bpp, 0xFF, size_t(r - l) * bpp);
    };
    vFill(0, 0, 2, H);
    vFill(0, 0, W, 2);
    vFill(W - 2, 0, W, H);
    vFill(0, H - 2, W, H);
    m_bFrameDirty = false;
    m_vFrontDamage = {T_Rect{0, 0, W, 2}, T_Rect{0, 2, 2, H - 2}, T_Rect{W - 2, 2, W, H - 2}, T_Rect{0, H - 2, W, H}};
    ++m_nFrontSerial;
    if (m_pBackend) m_pBackend->vFrontBufferReady(*this);
}

uint32_t C_DDrawScreen::dwGetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight || m_vOffScreen.empty()) return 0;
    return dwLoadAny(m_vOffScreen.data() + size_t(y) * m_nPitch + size_t(x) * m_nBytesPerPixel, m_nBytesPerPixel);
}

uint32_t C_DDrawScreen::dwGetFrontPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_nFrontWidth || y >= m_nFrontHeight || m_vFront.empty()) return 0;
    return dwLoadAny(m_vFront.data() + (size_t(y) * m_nFrontWidth + x) * m_nBytesPerPixel, m_nBytesPerPixel);
}

bool C_DDrawScreen::bGetRgbRow(bool bFront, int y, uint8_t* pRgb) const {
    const int w = bFront ? m_nFrontWidth : m_nWidth;
    const int h = bFront ? m_nFrontHeight : m_nHeight;
    const C_SurfaceBytes& v = bFront ? m_vFront : m_vOffScreen;
    if (y < 0 || y >= h || w <= 0 || v.empty()) return false;
    const int bpp = m_nBytesPerPixel;
    const uint8_t* p = v.data() + size_t(y) * (bFront ? size_t(w) * bpp : size_t(m_nPitch));
    auto put = [&pRgb](COLORREF cr) {
        *pRgb++ = uint8_t(cr & 0xFF);
        *pRgb++ = uint8_t((cr >> 8) & 0xFF);
        *pRgb++ = uint8_t((cr >> 16) & 0xFF);
    };
    if (bpp == 4) {
        // The common case, a frame a presentation: 0x00RRGGBB words.
        for (int x = 0; x < w; ++x, p += 4) {
            const uint32_t d = dwLoad<4>(p);
            *pRgb++ = uint8_t(d >> 16);
            *pRgb++ = uint8_t(d >> 8);
            *pRgb++ = uint8_t(d);
        }
    } else if (bpp == 1) {
        // System-palette entries back to their palette colours.
        for (int x = 0; x < w; ++x, ++p) {
            COLORREF cr = 0;
            for (int i = 0; i < 16; ++i)
                if (g_abSystemPaletteIndex[i] == *p) cr = g_acrPalette[i];
            put(cr);
        }
    } else {
        for (int x = 0; x < w; ++x, p += bpp) put(lPixelToColorRef(dwLoadAny(p, bpp), true));
    }
    return true;
}
