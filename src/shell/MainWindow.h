#pragma once
// The main thread's window side: the tray icon, the main window procedure
// (tray timer, tray double click) and the message callback the screen
// manager calls for every message of a screen window, which turns keys,
// characters, input-method characters and mouse messages into codes on the
// screen's input queue and ends the application when screen 0 is told to.
#include <cstdint>
#include <mutex>
#include <string>

// Window messages as the shell sees them (the window backend produces them).
namespace N_ShellMsg {
enum : uint32_t {
    WM_DESTROY = 0x0002,
    WM_SIZE = 0x0005,
    WM_SETFOCUS = 0x0007,
    WM_DISPLAYCHANGE = 0x007E,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_SYSKEYDOWN = 0x0104,
    WM_SYSKEYUP = 0x0105,
    WM_SYSCOMMAND = 0x0112,
    WM_TIMER = 0x0113,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_MBUTTONDBLCLK = 0x0209,
    WM_MOUSEWHEEL = 0x020A,
    WM_IME_CHAR = 0x0286,
    WM_TRAY_ICON = 1034,
    WM_TRAY_CALLBACK = 1035,
};
constexpr uint64_t SIZE_MAXIMIZED = 2;
constexpr uint64_t SC_MAXIMIZE = 61488;
constexpr uint64_t SC_MAXIMIZE2 = 61490;
constexpr uint64_t SC_CLOSE = 61536;
constexpr uint64_t SC_KEYMENU = 61696;
constexpr uint64_t SC_FIRST_SYSTEM = 0xF000;
constexpr int VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17, VK_MENU = 18, VK_SNAPSHOT = 44;
constexpr int VK_NUMPAD0 = 96, VK_NUMPAD9 = 105, VK_F1 = 112, VK_F12 = 123;
}  // namespace N_ShellMsg
constexpr uint32_t WM_TIMER_MSG = N_ShellMsg::WM_TIMER;

constexpr uint16_t kMouseMove = 65509;
constexpr uint16_t kWheelForward = 65498;
constexpr uint16_t kWheelBackward = 65499;

// The tray icon. There is no tray here: the object keeps the tip and icon it
// was given (tests and the status line read them) and traces each change.
class C_TrayIcon {
public:
    C_TrayIcon();
    virtual ~C_TrayIcon();
    C_TrayIcon(const C_TrayIcon&) = delete;
    C_TrayIcon& operator=(const C_TrayIcon&) = delete;
    void vSetTip(const std::string& sTip);
    void vSetIcon(int iIcon);
    std::string sTip() const;
    int iIcon() const;
    int iIconChanges() const;

private:
    mutable std::mutex m_lock;
    std::string m_sTip = "*** 開始了 ***";
    int m_iIcon = 0;
    int m_iIconChanges = 0;
};
extern C_TrayIcon* g_pTrayIcon;

int64_t iMainWindowProc(uint32_t uMsg, uint64_t wParam, int64_t lParam);
bool bScreenWindowMessage(int iScreen, uint32_t uMsg, uint64_t wParam, int64_t lParam);

// Modifier bits of the keyboard now (Shift 1, Ctrl 2, Alt 4).
int iKeyModifiers();
// The keyboard state source: by default the state the key messages left; a
// window backend may install the system's.
void vSetKeyModifierQuery(int (*pfnQuery)());
// 65500-65508 for the button messages, 0 for any other.
uint16_t iMouseMessageCode(uint32_t uMsg);

void vSuspendScreenThread(int i);
void vResumeScreenThread(int i);
void vSuspendAllScreenThreads();
void vResumeAllScreenThreads();

// The window state of the screens (the last focused screen, full screen,
// the input-method skip count, the last button message).
struct T_ScreenWindowState {
    int iFocusScreen = 0;
    bool bFullScreen = false;
    int iImeSkip = 0;
    int iButtonX = 0, iButtonY = 0, iButtonScreen = 0;
    int iTrayPicture = 0;
    int iKeyState = 0;
};
T_ScreenWindowState& rScreenWindowState();
void vResetScreenWindowState();
