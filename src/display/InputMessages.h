#pragma once
// The input part of the screen-window message callback: keyboard,
// character, input-method, mouse and wheel messages of a screen window
// become key codes and events on that screen's queue. Runs on the main
// thread only. Window-manager commands (move, size, minimise from the
// title bar) post no key code: they are the window's business.
#include <cstdint>
#include <string_view>
#include <vector>

constexpr uint32_t WM_IME_CHAR_MSG = 0x0286;

// 1 when the message counts as handled (F1-F12 keys, the close and key-menu
// commands, Alt+Enter), so that it does not reach the default handling.
uint8_t uPostInputMessage(uint16_t nScreen, uint32_t uMsg, uint64_t wParam, int64_t lParam);

// The keyboard state at the time of a message as modifier bits (Shift 1,
// Ctrl 2, Alt 4). Built in: the state the key messages themselves left;
// a window backend may install the system's keyboard state instead.
using T_ModifierQuery = int (*)();
void vSetModifierQuery(T_ModifierQuery pfn);
int iCurrentModifiers();

// Window actions the keys ask for: Shift+F12 minimises the screen's window
// (built in: through the screen manager's backend).
using T_MinimiseWindow = void (*)(uint16_t nScreen);
void vSetMinimiseWindow(T_MinimiseWindow pfn);

// Forgets the remembered button screen, skip count and key state (tests,
// and a new screen set).
void vResetInputMessageState();

// A window message as a window backend produces it.
struct T_WindowMessage {
    uint32_t uMsg = 0;
    uint64_t wParam = 0;
    int64_t lParam = 0;
};

// Window-system keys (SDL key symbols) to virtual keys; 0 for keys the
// program has no code for.
int iSdlKeyToVirtualKey(int32_t iSdlSym);
// SDL modifier state to modifier bits.
int iSdlModToKeyBits(uint16_t wSdlMod);
// One SDL key press or release as the key message a window would get: the
// virtual key, the system form while Alt is held (and for Alt itself), the
// scan code, Alt context, repeat and release bits in lParam. uMsg 0 for a
// key the program has no code for.
T_WindowMessage tSdlKeyMessage(int32_t iSdlSym, uint16_t wSdlMod, int iScancode, bool bRepeat, bool bUp);
// The key message of virtual key vk as a window gets it: the system form
// while Alt is held (and for Alt itself), the scan code's low byte, the Alt
// context, repeat and release bits in lParam. Every source of key messages
// (the window backend, the key script) shapes them here.
T_WindowMessage tKeyMessage(int vk, bool bAlt, int iScancode, bool bRepeat, bool bUp);
// Typed text (UTF-8) as the character messages a window would get: ASCII
// as character messages, anything else converted to Big5 as input-method
// characters followed by the byte messages those bring. Nothing while Ctrl
// or Alt is held: such keys arrive as key codes.
void vTextInputMessages(std::string_view sUtf8, int iModifiers, std::vector<T_WindowMessage>& out);
