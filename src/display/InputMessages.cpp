/*
 * Translates the window messages of a screen window into key, character and mouse events and posts
 * them to that screen's queue. Keys and text from SDL are first shaped into the same messages, so
 * uPostInputMessage is the single place where messages become events. The skip count, last button
 * position and held modifiers carry over from one message to the next, so messages must be handed
 * in on one thread and in the order they arose. The two replaceable hooks are atomics and may be
 * set from another thread.
 */
#include "display/InputMessages.h"

#include "display/DDrawScreen.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/ScreenBackend.h"
#include "display/ScreenManager.h"
#include "display/WinMsg.h"
#include "platform/Big5.h"

#include <atomic>

#ifdef TQ_HAVE_SDL2
#include <SDL_keycode.h>
#endif

namespace {

constexpr int VK_SHIFT = 16, VK_CONTROL = 17, VK_MENU = 18, VK_SNAPSHOT = 44;
constexpr uint64_t SC_MAXIMIZE = 0xF030, SC_CLOSE = 0xF060, SC_KEYMENU = 0xF100;

// Main-thread state.
int g_iSkipChars = 0;          // character messages still to skip after an IME character
int g_iButtonScreen = 0;       // screen and position of the last button message
int g_iButtonX = 0, g_iButtonY = 0;
int g_iHeldModifiers = 0;      // from the key messages
std::atomic<T_ModifierQuery> g_pfnModifiers{nullptr};
std::atomic<T_MinimiseWindow> g_pfnMinimise{nullptr};

// The generic codes and their left and right forms share one bit. A result of 0 means "not a
// modifier", which the key handlers use as their branch test.
int iModifierBit(int vk) {
    switch (vk) {
    case VK_SHIFT: case 160: case 161: return KEYMOD_SHIFT;
    case VK_CONTROL: case 162: case 163: return KEYMOD_CTRL;
    case VK_MENU: case 164: case 165: return KEYMOD_ALT;
    default: return 0;
    }
}

// 96 to 105 are the numeric keypad digits.
bool bLetterOrDigit(int vk) { return (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9') || (vk >= 96 && vk <= 105); }

// The cast keeps the sign: a position one pixel left of the window arrives as 0xFFFF and becomes
// -1, not 65535.
int16_t nLoWord(int64_t l) { return static_cast<int16_t>(l & 0xFFFF); }
int16_t nHiWord(int64_t l) { return static_cast<int16_t>((l >> 16) & 0xFFFF); }

void vMinimise(uint16_t nScreen) {
    // The pointer is loaded once, so the one tested is the one called even if the hook is replaced
    // meanwhile.
    if (T_MinimiseWindow pfn = g_pfnMinimise.load()) {
        pfn(nScreen);
        return;
    }
    vMinimiseScreenWindow(nScreen);
}

// Alt+Z: the keyboard focus moves on to the next screen's window.
void vFocusNextScreen(uint16_t nScreen) {
    if (!g_pScreenManager || g_nScreenCount < 2) return;
    // The modulo wraps past the last screen: with three screens, index 2 leads to 0.
    C_DDrawScreen* p = pFindScreenByIndex((nScreen + 1) % g_nScreenCount);
    if (!p) p = pFindScreenByIndex(0);
    if (p && p->m_hWnd && g_pScreenManager->m_pBackend) g_pScreenManager->m_pBackend->vFocusWindow(p->m_hWnd);
}

// Modifier keys only update the held state and post nothing. Other keys are posted with the
// modifiers in force, except those that arrive by another route: a plain letter or digit through
// vChar, Print Screen through uKeyUp.
uint8_t uKeyDown(uint16_t nScreen, int vk, int64_t lParam) {
    if (int bit = iModifierBit(vk)) {
        g_iHeldModifiers |= bit;
        return 0;
    }
    if (vk == VK_SNAPSHOT) return 0;  // posted when released
    int mods = iCurrentModifiers();
    // The message's own Alt bit counts too, since Alt may have gone down while another window had
    // the focus and so be absent from the held state.
    if (lParam & KEY_ALT_CONTEXT) mods |= KEYMOD_ALT;
    const uint8_t handled = (vk >= 112 && vk <= 123) ? 1 : 0;
    // Only the unmodified key is left to vChar. Ctrl+C brings no letter as its character, so it
    // has to be posted here.
    if (bLetterOrDigit(vk) && mods == 0) return 0;  // comes as a character
    // The comparison is exact: Shift+F12 minimises and posts no code, while Ctrl+Shift+F12 goes on
    // to the queue as an ordinary key.
    if (vk == 123 && mods == KEYMOD_SHIFT) {
        vMinimise(nScreen);
        return handled;
    }
    if (vk == 13 && mods == KEYMOD_ALT) {
        // The display-mode switch, then a redraw of what it re-created.
        bHandleAltEnter(nScreen);
        vPostInputEvent(KEY_REDRAW, 0, nScreen, 0, 0);
        return 1;
    }
    // There is no return here, so the screen losing the focus still receives the Alt+Z code.
    if (vk == 'Z' && mods == KEYMOD_ALT) vFocusNextScreen(nScreen);
    vPostInputEvent(vk, mods, nScreen, 0, 0);
    return handled;
}

uint8_t uKeyUp(uint16_t nScreen, int vk, int64_t lParam) {
    if (int bit = iModifierBit(vk)) {
        g_iHeldModifiers &= ~bit;
        return 0;
    }
    if (vk == VK_SNAPSHOT) {
        int mods = iCurrentModifiers();
        if (lParam & KEY_ALT_CONTEXT) mods |= KEYMOD_ALT;
        vPostInputEvent(vk, mods, nScreen, 0, 0);
    }
    // The release of a function key is reported as handled just like its press, so the default
    // handling sees neither half.
    return (vk >= 112 && vk <= 123) ? 1 : 0;
}

// Posts the character as text and, for letters and digits, also as a key, because uKeyDown held
// that key back. Other characters get no key here: Enter, for one, was already posted by its key
// message and would arrive twice.
void vChar(uint16_t nScreen, int c) {
    if (g_iSkipChars > 0) {
        --g_iSkipChars;
        return;
    }
    c &= 0xFF;
    vPostTextEvent(nScreen, c);
    // Key codes use the capital letter, so 'a' (97) is posted as 65, the virtual key of A. The
    // text event before it keeps the case.
    if (c >= 'a' && c <= 'z')
        vPostInputEvent(c - 'a' + 'A', 0, nScreen, 0, 0);
    else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        vPostInputEvent(c, 0, nScreen, 0, 0);
}

int iButtonCode(uint32_t uMsg) {
    switch (uMsg) {
    case WM_LBUTTONDOWN: return MOUSE_LBUTTON_DOWN;
    case WM_LBUTTONUP: return MOUSE_LBUTTON_UP;
    case WM_LBUTTONDBLCLK: return MOUSE_LBUTTON_DBLCLK;
    case WM_RBUTTONDOWN: return MOUSE_RBUTTON_DOWN;
    case WM_RBUTTONUP: return MOUSE_RBUTTON_UP;
    case WM_RBUTTONDBLCLK: return MOUSE_RBUTTON_DBLCLK;
    case WM_MBUTTONDOWN: return MOUSE_MBUTTON_DOWN;
    case WM_MBUTTONUP: return MOUSE_MBUTTON_UP;
    case WM_MBUTTONDBLCLK: return MOUSE_MBUTTON_DBLCLK;
    default: return 0;
    }
}

}  // namespace

void vSetModifierQuery(T_ModifierQuery pfn) { g_pfnModifiers.store(pfn); }
void vSetMinimiseWindow(T_MinimiseWindow pfn) { g_pfnMinimise.store(pfn); }

int iCurrentModifiers() {
    // The mask keeps the three modifier bits. iMakeKeyCode shifts them into the upper byte of the
    // key code, where a stray bit would give a different key.
    if (T_ModifierQuery pfn = g_pfnModifiers.load()) return pfn() & 7;
    return g_iHeldModifiers;
}

// The installed hooks stay in place; only what earlier messages left behind is cleared.
void vResetInputMessageState() {
    g_iSkipChars = 0;
    g_iButtonScreen = g_iButtonX = g_iButtonY = 0;
    g_iHeldModifiers = 0;
}

uint8_t uPostInputMessage(uint16_t nScreen, uint32_t uMsg, uint64_t wParam, int64_t lParam) {
    switch (uMsg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: return uKeyDown(nScreen, static_cast<int>(wParam & 0xFFFF), lParam);
    case WM_KEYUP:
    case WM_SYSKEYUP: return uKeyUp(nScreen, static_cast<int>(wParam & 0xFFFF), lParam);
    case WM_CHAR: vChar(nScreen, static_cast<int>(wParam)); return 0;
    case WM_IME_CHAR_MSG:
        vPostCharEvent(nScreen, static_cast<uint16_t>(wParam));
        // The byte messages that follow repeat this character and must be dropped. For 0xA440 the
        // count is 2, which swallows 0xA4 and 0x40; otherwise 0x40 would show up as a typed '@'.
        // The count is set, not added to, so a leftover cannot grow.
        g_iSkipChars = (wParam & 0xFF00) ? 2 : 1;
        return 0;
    case WM_SYSCOMMAND: {
        // Windows uses the low four bits of the command itself, so they are masked off before
        // comparing.
        uint64_t cmd = wParam & 0xFFF0;
        if (cmd == SC_MAXIMIZE) vPostInputEvent(KEY_REDRAW, 0, nScreen, 0, 0);
        // Close and the key menu are ours; minimise, move and size are the
        // window manager's and post no code.
        return (cmd == SC_CLOSE || cmd == SC_KEYMENU) ? 1 : 0;
    }
    case WM_SIZE:
        if (wParam == SIZE_MAXIMIZED) vPostInputEvent(KEY_REDRAW, 0, 0, 0, 0);
        return 0;
    case WM_MOUSEMOVE:
        vPostInputEvent(MOUSE_MOVE, static_cast<int>(wParam & 0xFF), nScreen, nLoWord(lParam), nHiWord(lParam));
        return 0;
    case WM_MOUSEWHEEL: {
        // The upper word is a signed distance: 120 is up, while 0xFF88 is -120 and so down.
        int code = static_cast<int16_t>((wParam >> 16) & 0xFFFF) > 0 ? MOUSE_WHEEL_UP : MOUSE_WHEEL_DOWN;
        // The wheel goes to the screen and position of the last button message, not to nScreen.
        // Until a button has been used, that is screen 0 at 0,0.
        vPostInputEvent(code, static_cast<int>(wParam & 0xFF), g_iButtonScreen, g_iButtonX, g_iButtonY);
        return 0;
    }
    default:
        break;
    }
    if (int code = iButtonCode(uMsg)) {
        g_iButtonScreen = nScreen;
        g_iButtonX = nLoWord(lParam);
        g_iButtonY = nHiWord(lParam);
        vPostInputEvent(code, static_cast<int>(wParam & 0xFF), nScreen, g_iButtonX, g_iButtonY);
    }
    return 0;
}

// Lock states such as Caps Lock are in the SDL value too and are left out.
int iSdlModToKeyBits(uint16_t mod) {
    int bits = 0;
    if (mod & 0x0003) bits |= KEYMOD_SHIFT;  // KMOD_LSHIFT | KMOD_RSHIFT
    if (mod & 0x00C0) bits |= KEYMOD_CTRL;   // KMOD_LCTRL | KMOD_RCTRL
    if (mod & 0x0300) bits |= KEYMOD_ALT;    // KMOD_LALT | KMOD_RALT
    return bits;
}

T_WindowMessage tKeyMessage(int vk, bool bAlt, int iScancode, bool bRepeat, bool bUp) {
    T_WindowMessage m;
    m.uMsg = bAlt || vk == VK_MENU ? (bUp ? WM_SYSKEYUP : WM_SYSKEYDOWN) : (bUp ? WM_KEYUP : WM_KEYDOWN);
    m.wParam = static_cast<uint64_t>(vk);
    // The low word is a repeat count of 1 and bits 16 to 23 hold the scan code. Releasing scan
    // code 0x1E without Alt gives 0xC01E0001 once the bits below are added.
    m.lParam = 1 | (int64_t(iScancode & 0xFF) << 16);
    if (bAlt) m.lParam |= KEY_ALT_CONTEXT;
    // Bit 30 says the key was already down before this message, which holds for a repeat and for a
    // release.
    if (bRepeat || bUp) m.lParam |= 1LL << 30;
    if (bUp) m.lParam |= 1LL << 31;
    return m;
}

T_WindowMessage tSdlKeyMessage(int32_t iSdlSym, uint16_t wSdlMod, int iScancode, bool bRepeat, bool bUp) {
    const int vk = iSdlKeyToVirtualKey(iSdlSym);
    // An empty message passes through uPostInputMessage without effect, so a caller may hand it on
    // unchecked.
    if (vk == 0) return T_WindowMessage();
    return tKeyMessage(vk, (wSdlMod & 0x0300) != 0, iScancode, bRepeat, bUp);  // KMOD_LALT | KMOD_RALT
}

int iSdlKeyToVirtualKey(int32_t sym) {
#ifdef TQ_HAVE_SDL2
    if (sym >= SDLK_a && sym <= SDLK_z) return 'A' + (sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9) return sym;
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return 112 + (sym - SDLK_F1);
    // SDL numbers F13 to F24 apart from F1 to F12, so one range cannot cover both.
    if (sym >= SDLK_F13 && sym <= SDLK_F24) return 124 + (sym - SDLK_F13);
    // SDL places keypad 0 after keypad 9, hence its separate case below.
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return 97 + (sym - SDLK_KP_1);
    switch (sym) {
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_RETURN: case SDLK_KP_ENTER: return 13;
    case SDLK_ESCAPE: return 27;
    case SDLK_SPACE: return 32;
    case SDLK_PAGEUP: return 33;
    case SDLK_PAGEDOWN: return 34;
    case SDLK_END: return 35;
    case SDLK_HOME: return 36;
    case SDLK_LEFT: return 37;
    case SDLK_UP: return 38;
    case SDLK_RIGHT: return 39;
    case SDLK_DOWN: return 40;
    case SDLK_INSERT: return 45;
    case SDLK_DELETE: return 46;
    case SDLK_PAUSE: return 19;
    case SDLK_CAPSLOCK: return 20;
    case SDLK_PRINTSCREEN: return 44;
    case SDLK_LGUI: return 91;
    case SDLK_RGUI: return 92;
    case SDLK_APPLICATION: return 93;
    case SDLK_NUMLOCKCLEAR: return 144;
    case SDLK_SCROLLLOCK: return 145;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT: case SDLK_RALT: return VK_MENU;
    case SDLK_KP_0: return 96;
    case SDLK_KP_MULTIPLY: return 106;
    case SDLK_KP_PLUS: return 107;
    case SDLK_KP_MINUS: return 109;
    case SDLK_KP_PERIOD: return 110;
    case SDLK_KP_DIVIDE: return 111;
    case SDLK_SEMICOLON: return 186;
    case SDLK_EQUALS: return 187;
    case SDLK_COMMA: return 188;
    case SDLK_MINUS: return 189;
    case SDLK_PERIOD: return 190;
    case SDLK_SLASH: return 191;
    case SDLK_BACKQUOTE: return 192;
    case SDLK_LEFTBRACKET: return 219;
    case SDLK_BACKSLASH: return 220;
    case SDLK_RIGHTBRACKET: return 221;
    case SDLK_QUOTE: return 222;
    default: return 0;
    }
#else
    (void)sym;
    return 0;
#endif
}

// Appends to out and leaves what is already there. The order within a character matters: the
// input-method message must come directly before its byte messages, because it sets the count by
// which vChar skips them.
void vTextInputMessages(std::string_view sUtf8, int iModifiers, std::vector<T_WindowMessage>& out) {
    if (iModifiers & (KEYMOD_CTRL | KEYMOD_ALT)) return;
    std::string big5 = N_Platform::sUtf8ToBig5(sUtf8);
    for (size_t i = 0; i < big5.size();) {
        size_t n = N_Platform::uBig5CharLen(big5, i);
        uint8_t b0 = static_cast<uint8_t>(big5[i]);
        if (n == 2) {
            uint8_t b1 = static_cast<uint8_t>(big5[i + 1]);
            // Bytes A4 40 become 0xA440 followed by A4 and 40, matching a skip count of 2.
            out.push_back({WM_IME_CHAR_MSG, static_cast<uint64_t>(b0 << 8 | b1), 0});
            out.push_back({WM_CHAR, b0, 0});
            out.push_back({WM_CHAR, b1, 0});
        } else if (b0 >= 0x80) {
            // A lone high byte has an empty upper half, so the skip count is 1 and just one byte
            // message may follow.
            out.push_back({WM_IME_CHAR_MSG, b0, 0});
            out.push_back({WM_CHAR, b0, 0});
        } else {
            out.push_back({WM_CHAR, b0, 0});
        }
        i += n;
    }
}
