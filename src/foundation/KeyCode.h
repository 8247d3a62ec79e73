#pragma once
// The program's key-code space. Keys are 16-bit codes: base keys 1-255 plus
// 256 times the modifier bits (Shift 1, Ctrl 2, Alt 4); hidden command codes
// from the key-name table; and a few codes of their own for closing,
// redrawing, typed characters and the mouse.
#include <cstdint>

enum : uint16_t {
    KEY_BACKSPACE = 8,
    KEY_TAB = 9,
    KEY_ENTER = 13,
    KEY_ESC = 27,
    KEY_SPACE = 32,
    KEY_PGUP = 129,
    KEY_PGDN = 130,
    KEY_END = 131,
    KEY_HOME = 132,
    KEY_LEFT = 133,
    KEY_UP = 134,
    KEY_RIGHT = 135,
    KEY_DOWN = 136,
    KEY_INS = 141,
    KEY_DEL = 142,
    KEY_F1 = 144,
    KEY_F2 = 145,
    KEY_F3 = 146,
    KEY_F4 = 147,
    KEY_F5 = 148,
    KEY_F6 = 149,
    KEY_F7 = 150,
    KEY_F8 = 151,
    KEY_F9 = 152,
    KEY_F10 = 153,
    KEY_F11 = 154,
    KEY_F12 = 155,
    KEY_PRINT_SCRN = 160,
    KEY_NUM_LOCK = 161,
    KEY_CAPS_LOCK = 162,
    KEY_LWIN = 163,
    KEY_RWIN = 164,
    KEY_APPS = 165,
    KEY_SCROLL_LOCK = 166,

    // Modifiers added to a base key: KEY_CTRL | KEY_F5, KEY_SHIFT | KEY_LEFT,
    // KEY_CTRL | 'B', KEY_CTRL | KEY_ALT | KEY_F10.
    KEY_SHIFT = 0x100,
    KEY_CTRL = 0x200,
    KEY_ALT = 0x400,

    KEY_CTRL_A = KEY_CTRL | 'A',
    KEY_ALT_Z = KEY_ALT | 'Z',

    // A function menu closed without a choice.
    KEY_MENU_CANCEL = 0xFC18,

    KEY_CLOSING = 0xFC19,
    KEY_REDRAW = 0xFF69,
    KEY_CHAR_EVENT = 0xFF70,

    MOUSE_WHEEL_UP = 0xFFDA,
    MOUSE_WHEEL_DOWN = 0xFFDB,
    MOUSE_LBUTTON_DOWN = 0xFFDC,
    MOUSE_LBUTTON_UP = 0xFFDD,
    MOUSE_LBUTTON_DBLCLK = 0xFFDE,
    MOUSE_RBUTTON_DOWN = 0xFFDF,
    MOUSE_RBUTTON_UP = 0xFFE0,
    MOUSE_RBUTTON_DBLCLK = 0xFFE1,
    MOUSE_MBUTTON_DOWN = 0xFFE2,
    MOUSE_MBUTTON_UP = 0xFFE3,
    MOUSE_MBUTTON_DBLCLK = 0xFFE4,
    MOUSE_MOVE = 0xFFE5,
};

static_assert(KEY_F12 - KEY_F1 == 11 && KEY_CTRL_A == 577 && KEY_ALT_Z == 1114);

// Modifier bits of key events.
enum : uint8_t { KEYMOD_SHIFT = 1, KEYMOD_CTRL = 2, KEYMOD_ALT = 4 };

// The input method's "still composing" virtual key; never queued.
constexpr int VK_PROCESSKEY_CODE = 229;

inline bool bIsMouseCode(uint32_t code) { return code >= MOUSE_WHEEL_UP && code <= MOUSE_MOVE; }
