// The screen manager: screens from the display devices, splits, windows,
// focus frame, zoom of part screens and the screen window procedure.
#include "display/ScreenManager.h"

#include "display/DDrawScreen.h"
#include "display/ScreenBackend.h"
#include "display/ScreenSettings.h"
#include "display/WinMsg.h"
#include "foundation/BugOut.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cstring>
#include <mutex>

// Owned here: bCreateScreens replaces it and vDestroyScreens deletes it. It is null before and
// after, so the lookups test it.
C_ScreenManager* g_pScreenManager = nullptr;
// Monitor id n refers to entry n - 1; id 0 means the whole desktop and has no entry.
// vRebuildMonitorList must fill it before devices are enumerated.
std::vector<T_MonitorInfo> g_vMonitors;
int g_nScreenCount = 0;

const uint16_t g_awCursorAnd[21] = {0x7FFF, 0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F, 0x003F, 0x001F,
                                    0x000F, 0x00FF, 0x00FF, 0x187F, 0x387F, 0x7C3F, 0xFC3F, 0xFE1F, 0xFE1F, 0xFF3F};
const uint16_t g_awCursorXor[21] = {0x0000, 0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00, 0x7F80, 0x7FC0,
                                    0x7E00, 0x7E00, 0x6600, 0x4300, 0x0300, 0x0180, 0x0180, 0x00C0, 0x00C0, 0x0000};

namespace {

// Recursive because one thread can lock the same screen twice: the failure path of
// bCreateScreenWindows still holds p's lock while its loop locks every screen, p included.
typedef std::lock_guard<std::recursive_mutex> T_ScreenLock;

// Reads a per-device setting from a list that may be shorter than the number of devices. The last
// entry repeats: with two entries, device 5 gets the second. An empty list gives the default.
template <typename T>
T tEntry(const std::vector<T>& v, size_t i, T tDefault) {
    if (v.empty()) return tDefault;
    return v[std::min(i, v.size() - 1)];
}

// Counts from now, so the first tick comes a full m_nTimerPeriod after this call.
void vStartTimer1(C_DDrawScreen* p) {
    p->m_bTimer1 = true;
    p->m_dwTimer1At = N_Platform::dwGetTickCount();
}

}  // namespace

// ---- manager

C_ScreenManager::C_ScreenManager(T_WindowId hMainWnd, bool bFullScreen, uint16_t nMainDisplayer)
    : m_bWindowed(!bFullScreen), m_hMainWnd(hMainWnd), m_nMainDisplayer(nMainDisplayer) {
    // The lists are copied because vSelectShownScreens may overwrite them; the shared settings
    // stay as they were.
    const T_ScreenSettings& s = rScreenSettings();
    m_vbSplitAllowed = s.vbSplitAllowed;
    m_vbStandardPartSize = s.vbStandardPartSize;
    m_vbShown = s.vbShown;
    m_vsSplitLayout = s.vsSplitLayout;
    m_vnMinScreenSize = s.vnMinScreenSize;
    // Taken once, here. The backend must be set before the manager is built, else
    // bEnumDDrawDevices finds none and reports no screens.
    m_pBackend = pScreenBackend();
}

C_ScreenManager::~C_ScreenManager() { vFreeScreens(); }

// Takes each screen off the head of the list before deleting it, so the search for other users of
// its window covers just the screens still to go.
void C_ScreenManager::vFreeScreens() {
    while (m_pScreens) {
        C_DDrawScreen* p = m_pScreens;
        m_pScreens = p->m_pNext;
        if (m_pBackend && p->m_hWnd) {
            bool bShared = false;
            // In EXCLUSIVE_ALWAYS mode the screens share one window. With three sharing, the first
            // two find another holder and leave it open; the third destroys it.
            for (C_DDrawScreen* q = m_pScreens; q; q = q->m_pNext) bShared |= q->m_hWnd == p->m_hWnd;
            if (!bShared) m_pBackend->vDestroyWindow(p->m_hWnd);
        }
        delete p;
    }
    m_nScreenCount = 0;
}

// Works on whole devices, before any is split: first moves the main displayer to the head of the
// list, then deletes the devices that are not to be shown.
void C_ScreenManager::vSelectShownScreens() {
    // The setting counts monitors from 1, m_nMonitorIndex from 0: a value of 2 picks index 1.
    // Values 0 and 1 leave the order alone, as does a number no monitor has.
    if (m_nMainDisplayer >= 2) {
        C_DDrawScreen** pp = &m_pScreens;
        while (*pp && (*pp)->m_nMonitorIndex + 1 != m_nMainDisplayer) pp = &(*pp)->m_pNext;
        if (*pp && *pp != m_pScreens) {
            C_DDrawScreen* p = *pp;
            *pp = p->m_pNext;
            p->m_pNext = m_pScreens;
            m_pScreens = p;
        }
    }
    // The shown bits belong to the monitors in enumeration order, so moving
    // the main displayer to the front never hands it another monitor's bit.
    bool bAny = false;
    // Only devices that have their own entry in m_vbShown count here. Those beyond its end inherit
    // a decision in the loop below, which cannot prevent the fallback.
    for (C_DDrawScreen* p = m_pScreens; p; p = p->m_pNext)
        if (size_t(p->m_nDeviceOrder) < m_vbShown.size() && m_vbShown[p->m_nDeviceOrder]) bAny = true;
    bool bFallback = false;
    // With nothing to show, the manager's own lists are replaced too, so the later split decision
    // in bEnumDDrawDevices also runs on these values.
    if (!bAny) {
        m_vbSplitAllowed = {false};
        m_vbStandardPartSize = {true};
        m_vbShown = {true, false};
        m_vsSplitLayout = {""};
        m_vnMinScreenSize = {0};
        bFallback = true;  // the head of the list alone stays
    }
    // pp points at the link that leads to the current screen, so removing one needs no special
    // case for the head.
    C_DDrawScreen** pp = &m_pScreens;
    bool bPrev = true;
    for (int i = 0; *pp; ++i) {
        C_DDrawScreen* p = *pp;
        // In the fallback the bits go by position in the list. A main displayer moved to the front
        // stays even if its device order is 1, which would otherwise pick the false entry.
        const size_t k = bFallback ? size_t(i) : size_t(p->m_nDeviceOrder);
        // A screen past the end of the list follows the screen before it. With {true, false} and
        // four devices in order, the first stays and the other three go.
        const bool bShown = k < m_vbShown.size() ? bool(m_vbShown[k]) : bPrev;
        bPrev = bShown;
        if (bShown) {
            pp = &p->m_pNext;
        } else {
            *pp = p->m_pNext;
            // No window needs closing: bCreateScreenWindows creates them after this selection.
            delete p;
        }
    }
}

// ---- geometry of a screen

void C_DDrawScreen::vDecideSplit() {
    // The smallest part allowed is 640 x 480, or 800 x 600 for size class 1.
    int mw = 640, mh = 480;
    if (m_nMinSizeClass == 1) {
        mw = 800;
        mh = 600;
    }
    const int W = m_rcMonitor.iWidth(), H = m_rcMonitor.iHeight();
    m_nColumns = m_nRows = 1;
    m_bSplit = false;
    // Neither direction has room for two parts, so the single whole screen set above stands. One
    // direction with room is enough to go on.
    if (W < 2 * mw && H < 2 * mh) return;
    const std::string& s = m_sSplitLayout;
    if (s.empty()) {
        // Without a named layout, as many parts as fit: 1920 x 1080 with the 640 x 480 minimum
        // gives 3 columns and 2 rows, six parts.
        m_nColumns = std::max(1, W / mw);
        m_nRows = std::max(1, H / mh);
        m_bSplit = true;
        return;
    }
    int c = 1, r = 1;
    // "V2" to "V4" ask for that many columns in one row, "H2" for two rows, "4" for two by two.
    // Other texts leave 1 x 1.
    if (s[0] == 'V') c = (s.size() >= 2 && s[1] >= '2' && s[1] <= '4') ? s[1] - '0' : 1;
    else if (s == "H2") r = 2;
    else if (s == "4") c = r = 2;
    for (;;) {
        // Each round takes one off a count whose parts come out too small. "V4" on 1920 x 1080
        // starts at 480 pixels a part, below 640, and settles at three columns of 640. The tests
        // for at least 1 come first to keep a zero count out of the division.
        const bool bWideOk = c >= 1 && W / c >= mw, bHighOk = r >= 1 && H / r >= mh;
        if (bWideOk && bHighOk) break;
        if (c < 1 && r < 1) {
            iBugOut(0, "Exception:螢幕解析度過低");
            m_nColumns = m_nRows = 1;
            return;
        }
        if (!bWideOk) --c;
        if (!bHighOk) --r;
        // Columns, rows and the split flag still hold the unsplit values set at the top, so
        // nothing needs undoing.
        if (c == 1 && r == 1) return;  // shrunk to no split
    }
    // A layout that names a single part ("V1", unknown texts) is no split,
    // like one that shrank to 1 x 1: the screen keeps its whole monitor.
    m_nColumns = c;
    m_nRows = r;
    m_bSplit = c * r > 1;
}

// Sets the drawing size from the split, window and zoom state. vComputePartRect and vPlaceWindow
// build on the result, so it has to be current before they run.
void C_DDrawScreen::vComputePartSize() {
    // A whole screen draws at its display size: the monitor in full screen,
    // the window's client area when windowed.
    if (!m_bSplit || m_nColumns <= 0 || m_nRows <= 0 || m_bWindowed || m_nZoomState != 0) {
        m_nWidth = m_nDisplayWidth;
        m_nHeight = m_nDisplayHeight;
        return;
    }
    // Integer division drops any remainder: 1920 x 1080 in 3 x 2 parts gives 640 x 540, which the
    // standard-size option may then change.
    const int w = m_rcMonitor.iWidth() / m_nColumns, h = m_rcMonitor.iHeight() / m_nRows;
    if (m_bStandardPartSize) vFitStandardSize(w, h, m_nWidth, m_nHeight);
    else {
        m_nWidth = w;
        m_nHeight = h;
    }
}

// Sets m_rcPart relative to the monitor's top-left corner, not the desktop's. A zoomed part and a
// whole full-screen one start at 0,0.
void C_DDrawScreen::vComputePartRect() {
    int x = 0, y = 0;
    if (m_bSplit && m_nZoomState == 0) {
        int i = m_nPartIndex;
        // An index outside the grid is placed as part 0.
        if (i < 0 || i >= m_nColumns * m_nRows) i = 0;
        // Parts count left to right from the bottom row up. In a 3 x 2 grid of 640 x 540 parts,
        // index 0 sits at 0,540 and index 4 at 640,0.
        x = (i % m_nColumns) * m_nWidth;
        y = (m_nRows - i / m_nColumns - 1) * m_nHeight;
    } else if (!m_bSplit && m_bWindowed && !m_bExclusive && m_hWnd && m_pBackend) {
        T_Point pt;
        // The backend answers in desktop coordinates, so the monitor's corner is taken off. If it
        // has no answer, the part stays at 0,0.
        if (m_pBackend->bClientOrigin(m_hWnd, pt)) {
            x = pt.x - m_rcMonitor.left;
            y = pt.y - m_rcMonitor.top;
        }
    }
    m_rcPart = T_Rect{x, y, x + m_nWidth, y + m_nHeight};
}

// Re-reads the monitor rectangle, stores it and moves the window to match. With bOnlyIfChanged, a
// screen whose monitor has not moved or changed size is left alone.
void C_DDrawScreen::vPlaceWindow(bool bOnlyIfChanged) {
    if (!m_pBackend) return;  // a screen of its own has no window
    T_Rect rc;
    // Zoom state 2 marks a part put away while a neighbour is zoomed. Placing it would give its
    // window a size again and bring it back over the zoomed one.
    if (!bGetMonitorRect(m_hMonitor, rc) || m_nZoomState == 2) return;
    if (bOnlyIfChanged && rc == m_rcMonitor) return;
    m_rcMonitor = rc;
    int x = rc.left, y = rc.top, w, h;
    if (!m_bSplit || m_bWindowed) {
        // A windowed screen's client area is its drawing size.
        const int cw = m_bWindowed && m_nWidth > 0 ? m_nWidth : rc.iWidth();
        const int ch = m_bWindowed && m_nHeight > 0 ? m_nHeight : rc.iHeight();
        vWindowSizeForClient(m_bWindowed, cw, ch, w, h);
    } else {
        vComputePartRect();
        // The part rectangle is relative to the monitor: on one starting at x 1920, a part at 640
        // gets its window at 2560.
        x += m_rcPart.left;
        y += m_rcPart.top;
        w = m_nWidth;
        h = m_nHeight;
    }
    iBugOut(0, "[%s][%d] ReMove Window to %d,%d [%d X %d]", m_sDriverName.c_str(), m_nScreen, x, y, w, h);
    if (m_pBackend && m_hWnd) m_pBackend->vSetWindowPos(m_hWnd, x, y, w, h, m_bExclusive);
}

// ---- monitors and devices

void vRebuildMonitorList() {
    // Cleared first so that without a backend the list ends up empty instead of keeping old
    // monitors.
    g_vMonitors.clear();
    if (I_ScreenBackend* pBackend = pScreenBackend()) g_vMonitors = pBackend->vListMonitors();
}

// Id 0 gives the desktop rectangle, 1 and up the entries of g_vMonitors. An id outside the list
// returns false and leaves rc untouched.
bool bGetMonitorRect(T_MonitorId hMonitor, T_Rect& rc) {
    I_ScreenBackend* pBackend = pScreenBackend();
    if (!pBackend) return false;
    if (hMonitor == 0) {
        rc = pBackend->rcDesktop();
        return !rc.bEmpty();
    }
    if (hMonitor < 1 || size_t(hMonitor) > g_vMonitors.size()) return false;
    rc = g_vMonitors[size_t(hMonitor - 1)].rcMonitor;
    return true;
}

// Without a frame, or without a backend to measure it, the outer size equals the client size.
void vWindowSizeForClient(bool bWindowed, int iWidth, int iHeight, int& iOutWidth, int& iOutHeight) {
    iOutWidth = iWidth;
    iOutHeight = iHeight;
    if (!bWindowed) return;
    if (I_ScreenBackend* pBackend = pScreenBackend()) pBackend->vFramedWindowSize(iWidth, iHeight, iOutWidth, iOutHeight);
}

// Appends one device to the manager's list. Calls must come primary driver first, then the
// monitors, because the freeing below relies on that order.
bool bOnDDrawDevice(const uint8_t* pGuid, const std::string& sDescription, const std::string& sDriverName,
                    C_ScreenManager* pManager, T_MonitorId hMonitor) {
    uint32_t dwGuid = 0;
    if (pGuid) std::memcpy(&dwGuid, pGuid, 4);
    iBugOut(0, "pid:%-8X H:%-8X  [%s] [%s]  ", dwGuid, unsigned(hMonitor), sDescription.c_str(), sDriverName.c_str());
    // The primary driver, which has no guid, stands alone in the list. The first monitor device
    // that follows throws it out, so the list holds either the primary or the monitors, not both.
    if (!pGuid || (pManager->m_pScreens && pManager->m_pScreens->bHasNoGuid())) pManager->vFreeScreens();
    auto p = new C_DDrawScreen();
    if (pGuid) std::memcpy(p->m_guidDevice, pGuid, 16);
    p->m_hMonitor = hMonitor;
    p->m_sDescription = sDescription;
    p->m_sDriverName = sDriverName;
    p->m_pBackend = pManager->m_pBackend;
    p->m_nMonitorIndex = 0;
    for (size_t i = 0; i < g_vMonitors.size(); ++i) {
        // The device name ties the device to its monitor; with no match the index stays 0.
        if (g_vMonitors[i].sDeviceName == sDriverName) {
            p->m_nMonitorIndex = int(i);
            break;
        }
    }
    iBugOut(0, "pid:[%d]  ", p->m_nMonitorIndex);
    T_Rect rc;
    if (bGetMonitorRect(hMonitor, rc)) p->m_rcMonitor = rc;
    C_DDrawScreen** pp = &pManager->m_pScreens;
    // The order is the number of devices already listed. As the primary is freed before the first
    // monitor is added, the monitors get 0, 1, 2 in enumeration order, the numbers the settings
    // lists are indexed by.
    int iOrder = 0;
    while (*pp) {
        pp = &(*pp)->m_pNext;
        ++iOrder;
    }
    p->m_nDeviceOrder = iOrder;
    *pp = p;
    return true;
}

// Returns the number of screens, not a flag; 0 means failure. Builds the device list, drops the
// hidden devices, splits the rest into parts and numbers the result.
int bEnumDDrawDevices(C_ScreenManager* pManager) {
    if (!pManager->m_pBackend) {
        iBugOut(0, "!!! 無法讀取 ddraw.dll 請重裝 DirectX !!![%uld]", 0u);
        return 0;
    }
    pManager->vFreeScreens();
    // The devices as a display enumeration reports them: the primary display
    // driver first, then one device per monitor when there are several.
    bOnDDrawDevice(nullptr, "Primary Display Driver", "display", pManager, 0);
    if (g_vMonitors.size() > 1) {
        for (size_t i = 0; i < g_vMonitors.size(); ++i) {
            uint8_t guid[16] = {};
            // The same number serves as guid and monitor id. It starts at 1 because id 0 is the
            // desktop.
            const uint32_t dw = uint32_t(i + 1);
            std::memcpy(guid, &dw, 4);
            bOnDDrawDevice(guid, g_vMonitors[i].sDescription, g_vMonitors[i].sDeviceName, pManager, T_MonitorId(i + 1));
        }
    }
    // Has to come before the split: it chooses among devices, and its fallback may replace the
    // lists read just below.
    pManager->vSelectShownScreens();
    for (C_DDrawScreen* p = pManager->m_pScreens; p;) {
        // Settings follow the device order, not the position in the list, so a main displayer
        // moved to the front keeps its own.
        const size_t k = size_t(p->m_nDeviceOrder);
        const bool bSplitAllowed = tEntry(pManager->m_vbSplitAllowed, k, true);
        const bool bStandard = tEntry(pManager->m_vbStandardPartSize, k, true);
        const std::string sLayout = tEntry(pManager->m_vsSplitLayout, k, std::string());
        const uint16_t nMin = tEntry(pManager->m_vnMinScreenSize, k, uint16_t(0));
        T_Rect rc;
        if (bGetMonitorRect(p->m_hMonitor, rc)) p->m_rcMonitor = rc;
        // Saved before parts are linked in behind p; otherwise the loop would visit the new parts
        // and split them again.
        C_DDrawScreen* pNext = p->m_pNext;
        if (bSplitAllowed) {
            p->m_nMinSizeClass = nMin;
            p->m_sSplitLayout = sLayout;
            p->vDecideSplit();
            p->m_bStandardPartSize = bStandard;
            C_DDrawScreen* pTail = p;
            // p itself serves as the first part, so the count starts at 1: a 3 x 2 split adds five
            // screens.
            for (int i = 1; p->m_bSplit && i < p->m_nColumns * p->m_nRows; ++i) {
                auto q = new C_DDrawScreen();
                std::memcpy(q->m_guidDevice, p->m_guidDevice, 16);
                q->m_hMonitor = p->m_hMonitor;
                q->m_sDescription = p->m_sDescription;
                q->m_sDriverName = p->m_sDriverName;
                q->m_nMonitorIndex = p->m_nMonitorIndex;
                q->m_nDeviceOrder = p->m_nDeviceOrder;
                q->m_rcMonitor = p->m_rcMonitor;
                q->m_bStandardPartSize = p->m_bStandardPartSize;
                q->m_nColumns = p->m_nColumns;
                q->m_nRows = p->m_nRows;
                q->m_nMinSizeClass = p->m_nMinSizeClass;
                q->m_sSplitLayout = p->m_sSplitLayout;
                q->m_nPartIndex = i;
                q->m_bSplit = true;
                q->m_pBackend = p->m_pBackend;
                // Each part goes in right behind the previous one, so the parts of a monitor stay
                // together and in order ahead of the next device.
                q->m_pNext = pTail->m_pNext;
                pTail->m_pNext = q;
                pTail = q;
            }
        }
        p = pNext;
    }
    int n = 0;
    // Numbers are given after splitting and follow the list. A monitor split in four followed by a
    // whole one gives 0 to 3 and then 4.
    for (C_DDrawScreen* p = pManager->m_pScreens; p; p = p->m_pNext) p->m_nScreen = uint16_t(n++);
    return n;
}

// ---- creating and destroying

bool bCreateScreenWindows() {
    C_ScreenManager* pManager = g_pScreenManager;
    if (!pManager) return false;
    pManager->m_nScreenCount = bEnumDDrawDevices(pManager);
    if (pManager->m_nScreenCount == 0) return false;
    I_ScreenBackend* pBackend = pManager->m_pBackend;
    int i = 0;
    T_WindowId hShared = 0;
    for (C_DDrawScreen* p = pManager->m_pScreens; p; p = p->m_pNext, ++i) {
        T_ScreenLock lock(p->m_csLock);
        // Only the first screen can be windowed, and only if it is not split; the others cover
        // their monitor or part.
        const bool bFirstWindowed = (i == 0 && !p->m_bSplit) ? pManager->m_bWindowed : false;
        if (pManager->m_nExclusiveMode == EXCLUSIVE_ALWAYS) {
            p->m_bExclusive = true;
            p->m_bWindowed = false;
            iBugOut(0, "[EXCLUSIVE_ALWAYS] Screen[%d] Exclusive[%d] PartScreen[%d]", i, p->m_bExclusive, p->m_bWindowed);
        } else if (pManager->m_nExclusiveMode == EXCLUSIVE_NONE) {
            p->m_bExclusive = false;
            p->m_bWindowed = bFirstWindowed;
            iBugOut(0, "[EXCLUSIVE_NONE] Screen[%d] Exclusive[%d] PartScreen[%d]", i, p->m_bExclusive, p->m_bWindowed);
        } else {
            // Exclusive surfaces are not built here: a full screen is a
            // plain window over the whole monitor.
            p->m_bExclusive = false;
            p->m_bWindowed = bFirstWindowed;
            iBugOut(0, "[EXCLUSIVE_AUTO] Screen[%d] Exclusive[%d] PartScreen[%d]", i, p->m_bExclusive, p->m_bWindowed);
        }
        // In EXCLUSIVE_ALWAYS mode the first window serves every later screen; in the other modes
        // each screen asks for its own.
        if (pManager->m_nExclusiveMode == EXCLUSIVE_ALWAYS && hShared) p->m_hWnd = hShared;
        else p->m_hWnd = pBackend ? pBackend->hCreateWindow(p->m_nScreen) : 0;
        if (!hShared) hShared = p->m_hWnd;
        p->m_nModeResolution = pManager->m_nModeResolution;
        p->m_nSurfaceResolution = pManager->m_nSurfaceResolution;
        if (!p->bCreateDDraw()) {
            // One failed device gives up all of them. The windows stay open here; bCreateScreens
            // closes them by deleting the manager.
            for (C_DDrawScreen* q = pManager->m_pScreens; q; q = q->m_pNext) {
                T_ScreenLock lockQ(q->m_csLock);
                q->vReleaseSurfaces();
                q->m_bHasDevice = false;
            }
            return false;
        }
    }
    for (C_DDrawScreen* p = pManager->m_pScreens; p; p = p->m_pNext) {
        p->m_bPresenting = true;
        vStartTimer1(p);
        if (pBackend && p->m_hWnd) pBackend->vShowWindow(p->m_hWnd);
    }
    return true;
}

bool bCreateScreens() {
    const T_ScreenSettings& s = rScreenSettings();
    if (!s.bFromConfiguration)
        iBugOut(0, "[程式初始化] screen settings: built-in values (configuration reader not wired)");
    // The program chooses its backend before; a caller that chose none (a
    // test, a tool) gets the headless one, read from the environment.
    if (!pScreenBackend()) {
        std::vector<std::string> vNone;
        vSetScreenBackend(pCreateHeadlessBackend(tReadBackendOptions(vNone)));
    }
    // The order matters: the backend must exist to list the monitors, and the list must be filled
    // before bCreateScreenWindows enumerates devices from it.
    vRebuildMonitorList();
    delete g_pScreenManager;
    g_pScreenManager = new C_ScreenManager(0, s.bFullScreen, s.nMainDisplayer);
    if (!bCreateScreenWindows()) {
        delete g_pScreenManager;
        g_pScreenManager = nullptr;
        return false;
    }
    g_nScreenCount = g_pScreenManager->m_nScreenCount;
    return true;
}

// Deleting the manager frees its screens and closes their windows. A repeated call does nothing,
// as delete accepts null.
void vDestroyScreens() {
    delete g_pScreenManager;
    g_pScreenManager = nullptr;
    g_nScreenCount = 0;
}

// ---- lookups

void vSetAllScreensCallback(PFN_ScreenNotice pfnNotice) {
    if (!g_pScreenManager) return;
    for (C_DDrawScreen* p = g_pScreenManager->m_pScreens; p; p = p->m_pNext) {
        T_ScreenLock lock(p->m_csLock);
        // Replaces the whole mask, so notices a screen had asked for before are dropped.
        p->m_dwNoticeMask = PRESENT_OFFSCREEN_RESTORED;
        p->m_pfnNotice = pfnNotice;
    }
}

C_DDrawScreen* pFindScreenByIndex(int nScreen) {
    if (!g_pScreenManager) return nullptr;
    for (C_DDrawScreen* p = g_pScreenManager->m_pScreens; p; p = p->m_pNext)
        if (p->m_nScreen == nScreen) return p;
    return nullptr;
}

// Unlike the other lookups this falls back to the first screen when no screen belongs to the
// thread; it returns null only when there are no screens.
C_DDrawScreen* pFindScreenByThread(uint32_t dwThreadId) {
    if (!g_pScreenManager || !g_pScreenManager->m_pScreens) return nullptr;
    for (C_DDrawScreen* p = g_pScreenManager->m_pScreens; p; p = p->m_pNext)
        if (p->m_dwThreadId == dwThreadId) return p;
    return g_pScreenManager->m_pScreens;
}

// When screens share a window, the first one in the list is returned.
C_DDrawScreen* pFindScreenByWindow(T_WindowId hWnd) {
    if (!g_pScreenManager || !hWnd) return nullptr;
    for (C_DDrawScreen* p = g_pScreenManager->m_pScreens; p; p = p->m_pNext)
        if (p->m_hWnd == hWnd) return p;
    return nullptr;
}

void vShowAllScreenWindows() {
    if (!g_pScreenManager || !g_pScreenManager->m_pBackend) return;
    for (C_DDrawScreen* p = g_pScreenManager->m_pScreens; p; p = p->m_pNext)
        if (p->m_hWnd) g_pScreenManager->m_pBackend->vShowWindow(p->m_hWnd);
}

void vMinimiseScreenWindow(int nScreen) {
    C_DDrawScreen* p = pFindScreenByIndex(nScreen);
    // The manager needs no test of its own: without one pFindScreenByIndex returned null.
    if (p && p->m_hWnd && g_pScreenManager->m_pBackend) g_pScreenManager->m_pBackend->vMinimiseWindow(p->m_hWnd);
}

// Tells whether the manager is in full-screen mode, not whether a screen has the input focus.
bool bScreensActive() { return g_pScreenManager && !g_pScreenManager->m_bWindowed; }

void vFocusFirstScreen() {
    if (!g_pScreenManager || !g_pScreenManager->m_pScreens || !g_pScreenManager->m_pBackend) return;
    g_pScreenManager->m_pBackend->vFocusWindow(g_pScreenManager->m_pScreens->m_hWnd);
}

void vSetScreenTitle(int nScreen, const std::string& sBig5) {
    C_DDrawScreen* p = pFindScreenByIndex(nScreen);
    if (p && p->m_hWnd && g_pScreenManager->m_pBackend) g_pScreenManager->m_pBackend->vSetWindowTitle(p->m_hWnd, sBig5);
}

// ---- full screen, focus, zoom

void vActivateScreens(bool bFullScreen) {
    C_ScreenManager* m = g_pScreenManager;
    if (!m || !m->m_pScreens) return;
    C_DDrawScreen* p0 = m->m_pScreens;
    // Nothing to do if the mode is already the wanted one. EXCLUSIVE_ALWAYS has no windowed mode,
    // and the first screen must be number 0 and ready, since its surfaces are rebuilt below.
    if (bFullScreen == !m->m_bWindowed || m->m_nExclusiveMode == EXCLUSIVE_ALWAYS || p0->m_nScreen != 0 || !p0->m_bReady)
        return;
    {
        T_ScreenLock lock(p0->m_csLock);
        // Surfaces go before the flags change and come back after, so the new ones are built for
        // the new mode.
        p0->vReleaseSurfaces();
        m->m_bWindowed = !bFullScreen;
        p0->m_bWindowed = !bFullScreen;
        // No exclusive surfaces here: full screen stays a plain window.
        p0->m_bExclusive = false;
        p0->bCreateSurfaces();
    }
    p0->m_bFrameDirty = true;
    for (C_DDrawScreen* p = p0->m_pNext; p; p = p->m_pNext) {
        T_ScreenLock lock(p->m_csLock);
        // The remaining screens move only if their monitor's rectangle changed along with the
        // switch.
        p->vPlaceWindow(true);
    }
}

// Gives one screen the focus and takes it from all others; a number no screen has leaves none
// focused. The frame is marked dirty only when the focus changes, so repeating the call does not
// mark it again.
void vSetFocusScreen(int nScreen) {
    if (!g_pScreenManager) return;
    for (C_DDrawScreen* p = g_pScreenManager->m_pScreens; p; p = p->m_pNext) {
        T_ScreenLock lock(p->m_csLock);
        if (p->m_nScreen == nScreen) {
            if (!p->m_bFocused) p->m_bFrameDirty = true;
            p->m_bFocused = true;
            if (p->m_bFrameDirty) p->vDrawFocusFrame();
        } else {
            if (p->m_bFocused) p->m_bFrameDirty = true;
            p->m_bFocused = false;
            // Marking the whole surface as drawn has it presented again, which replaces what the
            // window showed with the frame.
            if (p->m_bFrameDirty) p->vMarkAllDrawn();
        }
    }
}

// Takes the focus from every screen. Only those that were focused, or whose frame was already
// dirty, are marked for presenting.
void vInvalidateAllScreens() {
    if (!g_pScreenManager) return;
    for (C_DDrawScreen* p = g_pScreenManager->m_pScreens; p; p = p->m_pNext) {
        T_ScreenLock lock(p->m_csLock);
        if (p->m_bFocused) p->m_bFrameDirty = true;
        p->m_bFocused = false;
        if (p->m_bFrameDirty) p->vMarkAllDrawn();
    }
}

void vPlaceScreenWindows() {
    if (!g_pScreenManager) return;
    for (C_DDrawScreen* p = g_pScreenManager->m_pScreens; p; p = p->m_pNext) {
        T_ScreenLock lock(p->m_csLock);
        p->vPlaceWindow(false);
    }
}

// Lets one part fill its monitor. The other parts of that monitor are put away first; parts on
// other monitors are untouched. pScreen and the manager must exist, which vTogglePartScreenZoom
// ensures.
void vZoomInPartScreen(C_DDrawScreen* pScreen) {
    C_ScreenManager* m = g_pScreenManager;
    for (C_DDrawScreen* p = m->m_pScreens; p; p = p->m_pNext) {
        if (p == pScreen || p->m_hMonitor != pScreen->m_hMonitor) continue;
        T_ScreenLock lock(p->m_csLock);
        // State 2 keeps the closing vPlaceScreenWindows from giving this window its size back.
        p->m_nZoomState = 2;
        if (m->m_pBackend && p->m_hWnd) m->m_pBackend->vSetWindowPos(p->m_hWnd, 0, 0, 0, 0, false);
        p->m_bPresenting = false;
        p->m_bTimer1 = false;
    }
    {
        T_ScreenLock lock(pScreen->m_csLock);
        // The zoom state decides the drawing size in vComputePartSize, so it changes between
        // releasing the old surfaces and creating the new ones.
        pScreen->vReleaseSurfaces();
        pScreen->m_nZoomState = 1;
        pScreen->bCreateSurfaces();
    }
    vPlaceScreenWindows();
}

// Reverses vZoomInPartScreen: the zoomed part returns to its normal state first, then its
// neighbours present again. Their state must be 0 before vPlaceScreenWindows, which skips state 2.
void vZoomOutPartScreen(C_DDrawScreen* pScreen) {
    C_ScreenManager* m = g_pScreenManager;
    {
        T_ScreenLock lock(pScreen->m_csLock);
        pScreen->vReleaseSurfaces();
        pScreen->m_nZoomState = 0;
        pScreen->bCreateSurfaces();
    }
    for (C_DDrawScreen* p = m->m_pScreens; p; p = p->m_pNext) {
        if (p == pScreen || p->m_hMonitor != pScreen->m_hMonitor) continue;
        T_ScreenLock lock(p->m_csLock);
        p->m_nZoomState = 0;
        p->m_bPresenting = true;
        p->vMarkAllDrawn();  // its window was away: show its surface again
        vStartTimer1(p);
    }
    vPlaceScreenWindows();
}

// Zoom state 0 is a normal part, 1 the zoomed one, 2 a part hidden behind it. A hidden part and an
// unsplit screen ignore the call.
void vTogglePartScreenZoom(int nScreen) {
    C_DDrawScreen* p = pFindScreenByIndex(nScreen);
    if (!p || !p->m_bSplit) return;
    if (p->m_nZoomState == 0) vZoomInPartScreen(p);
    else if (p->m_nZoomState == 1) vZoomOutPartScreen(p);
    else return;
    p->m_bFrameDirty = true;
}

// A part toggles its zoom; an unsplit screen 0 switches between window and full screen. True means
// the screen exists, even if nothing changed, as for an unsplit screen 1.
bool bHandleAltEnter(uint16_t nScreen) {
    C_DDrawScreen* p = pFindScreenByIndex(nScreen);
    if (!p) return false;
    if (p->m_bSplit) {
        if (p->m_nZoomState != 2) vTogglePartScreenZoom(nScreen);
    } else if (nScreen == 0) {
        vActivateScreens(!bScreensActive());
    }
    return true;
}

uint8_t uDefaultScreenMessage(uint16_t nScreen, uint32_t uMsg, uint64_t wParam, int64_t lParam) {
    // 0x0D is the Enter key; the context bit in lParam says Alt was held with it.
    if (uMsg == WM_SYSKEYDOWN && wParam == 0x0D && (lParam & KEY_ALT_CONTEXT)) return bHandleAltEnter(nScreen) ? 1 : 0;
    return 0;
}

// ---- window procedure and timers

int64_t iScreenWindowProc(T_WindowId hWnd, uint32_t uMsg, uint64_t wParam, int64_t lParam) {
    C_DDrawScreen* p = pFindScreenByWindow(hWnd);
    if (!p || !p->m_bReady) return 0;
    C_ScreenManager* m = g_pScreenManager;
    I_ScreenBackend* pBackend = m->m_pBackend;
    switch (uMsg) {
    case WM_MOVE: {
        T_ScreenLock lock(p->m_csLock);
        p->vComputePartRect();
        break;
    }
    case WM_SIZE: {
        static const char* s_apszSize[] = {"[%d] RESTORED %dx%d", "[%d] MINIMIZED %dx%d", "[%d] MAXIMIZED %dx%d",
                                           "[%d] MAX SHOW %dx%d", "[%d] MAX HIDE %dx%d", "[%d] NORMAL SHOW %dx%d"};
        // The client width is in the low 16 bits and the height in the next 16: 0x03000400 means
        // 1024 x 768.
        const int w = int(lParam & 0xFFFF), h = int((lParam >> 16) & 0xFFFF);
        // Size codes 0 to 4 pick their own text; larger ones share the last, which keeps the index
        // inside the table.
        iBugOut(0, s_apszSize[wParam < 5 ? wParam : 5], p->m_nScreen, w, h);
        if (wParam == SIZE_RESTORED || wParam == SIZE_MAXSHOW) {
            T_ScreenLock lock(p->m_csLock);
            // The style goes first so that the window has its frame, or none, when vPlaceWindow
            // sets a size worked out for that state.
            if (pBackend) pBackend->vSetWindowStyle(hWnd, p->m_bWindowed);
            p->vPlaceWindow(false);
            p->vComputePartRect();
            p->m_bPresenting = true;
            p->vMarkAllDrawn();
            vStartTimer1(p);
        } else if (wParam == SIZE_MINIMIZED || wParam == SIZE_MAXHIDE) {
            T_ScreenLock lock(p->m_csLock);
            if (pBackend) pBackend->vSetWindowStyle(hWnd, true);
            // No presenting and no timer while the window is away; the restored branch above turns
            // both on again.
            p->m_bPresenting = false;
            p->m_bTimer1 = false;
        } else if (wParam == SIZE_MAXIMIZED) {
            if (pBackend) pBackend->vSetWindowStyle(hWnd, false);
            // Maximising the first screen's window means full screen. vActivateScreens takes the
            // lock itself.
            if (p->m_nScreen == 0) vActivateScreens(true);
        }
        break;
    }
    case WM_ACTIVATE:
        // The high word of wParam is nonzero when the window is minimised, so this does the same
        // as the minimised size message.
        if ((wParam >> 16) & 0xFFFF) {
            T_ScreenLock lock(p->m_csLock);
            if (pBackend) pBackend->vSetWindowStyle(hWnd, true);
            p->m_bPresenting = false;
            p->m_bTimer1 = false;
        }
        break;
    case WM_PAINT: {
        T_ScreenLock lock(p->m_csLock);
        // The window lost its contents, so both the surface and the focus frame have to be shown
        // again.
        p->vMarkAllDrawn();
        p->m_bFrameDirty = true;
        break;
    }
    case WM_ACTIVATEAPP:
        if (wParam) {
            T_ScreenLock lock(p->m_csLock);
            p->vComputePartRect();
        }
        break;
    case WM_TIMER:
        if (wParam == SCREEN_TIMER_PRESENT && p->m_bTimerPresent) p->vFlush();
        break;
    default:
        break;
    }
    // An installed callback replaces the default one, so Alt+Enter then works only if that
    // callback deals with it.
    PFN_ScreenMessage pfn = m->m_pfnMessageCallback ? m->m_pfnMessageCallback : uDefaultScreenMessage;
    return pfn(p->m_nScreen, uMsg, wParam, lParam) ? 1 : 0;
}

// Gives the event loop the time until the next timer is due, at most iMaxMs. Armed at 1000 with a
// period of 50, a timer leaves 20 at tick 1030 and 0 at 1060, when it is overdue. Stopped timers
// do not count.
int iScreenTimerWaitMs(uint32_t dwNow, int iMaxMs) {
    int iWait = iMaxMs;
    if (!g_pScreenManager) return iWait;
    for (C_DDrawScreen* p = g_pScreenManager->m_pScreens; p; p = p->m_pNext) {
        if (!p->m_bTimer1) continue;
        const int32_t iLeft = N_Platform::iTickDiff(p->m_dwTimer1At + uint32_t(p->m_nTimerPeriod), dwNow);
        iWait = std::min(iWait, std::max(0, int(iLeft)));
    }
    return std::max(0, iWait);
}

void vRunScreenTimers(uint32_t dwNow) {
    if (!g_pScreenManager) return;
    for (C_DDrawScreen* p = g_pScreenManager->m_pScreens; p; p = p->m_pNext) {
        if (!p->m_bTimer1 || !N_Platform::bTickElapsed(dwNow, p->m_dwTimer1At, uint32_t(p->m_nTimerPeriod))) continue;
        // Restarts from now, so missed periods are not made up: armed at 1000 with period 50 and
        // reached at 1130, it ticks once and is next due at 1180.
        p->m_dwTimer1At = dwNow;
        // Calls the window procedure directly, so the timer message also reaches the message
        // callback.
        iScreenWindowProc(p->m_hWnd, WM_TIMER, SCREEN_TIMER_PRESENT, 0);
    }
}
