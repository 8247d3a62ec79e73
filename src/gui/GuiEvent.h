#pragma once
// The input event record of the GUI toolkit, passed by pointer to every
// handler and copied whole by the run loops.
#include <cstdint>

namespace N_GUI {

enum : int32_t {
    GUI_EVENT_KEY = 0,
    GUI_EVENT_MOUSE = 1,
    GUI_EVENT_CHAR = 2,
    GUI_EVENT_TIMER = 3,
};

// Codes the toolkit itself knows besides the key and mouse codes of the
// screen layer.
enum : int32_t {
    GUI_CODE_CLOSING = 0xFC19,
    GUI_CODE_REDRAW = 0xFF69,
    GUI_CODE_CHAR = 0xFF70,
    GUI_CODE_FOCUS = 0xFE01,
    GUI_CODE_HOVER = 0xFE02,
};

// The payload lives in separate fields rather than overlapping ones: the
// record never reaches a file or the wire, and each reader uses only the
// fields of its kind.
struct T_GuiEvent {
    int32_t iKind = GUI_EVENT_KEY;
    int32_t iCode = 0;
    uint8_t bHandled = 0;
    // mouse (kind 1); also the two values of a change notification
    int32_t iX = 0;
    int32_t iY = 0;
    uint8_t cButtons = 0;   // 1 left, 2 right, 4 Shift, 8 Ctrl, 16 middle
    // character (kind 2): one character, lead byte first, zero-terminated
    char acText[3] = {0, 0, 0};
    uint8_t cLength = 0;
    // timer (kind 3)
    int32_t iPeriod = 0;
    // focus and hover notices: 1 gained or entered, 0 lost or left
    uint8_t cState = 0;
};

}  // namespace N_GUI
