#pragma once
// The frame parts the two-grid broker rankings (the broker picks, the main
// force picks and the one-stock broker table) share: the event loop with its
// held-key table, the grid and header handlers, the mouse menu and the date
// label's hover, and the text helpers of their printouts.
#include "frame/HelpMenus.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace N_GUI {
class C_Application;
struct T_GuiEvent;
namespace N_Controls {
class C_GridView;
struct T_LabelTriple;
}  // namespace N_Controls
}  // namespace N_GUI

namespace N_BRKBRK {

// One grid column: header text, bound item, width in ASCII characters.
struct T_BrkColumnDef {
    const char* pszHeader;
    const char* pszBinding;
    int32_t iWidth;
};
// The position number of a column in a set, 0 when absent.
int iBrkColumnPosition(const std::string& s, std::span<const T_BrkColumnDef> v);

// Takes the sort column out of rColumn (left empty) for the resort after the
// half-screen toggle; in half-screen mode a full-screen-only column gives way
// to pszDefault.
std::string sBrkTakeResortColumn(std::string& rColumn, bool bHalfScreen, std::span<const char* const> vFullOnly,
                                 const char* pszDefault);
// True for the codes a chart returns that leave the ranking altogether.
bool bBrkLeavesScreen(int n);
// s without the blanks around it.
std::string sBrkTrim(const std::string& s);
// At most n bytes of s, without splitting a double-byte character.
std::string sBrkCutBytes(const std::string& s, size_t n);
// n box-drawing rule characters.
std::string sBrkRule(int n);

// True for the keys and wheel turns the grids get from the screen itself
// (forwarded to the focused grid) rather than from the dispatcher.
bool bBrkHeldKey(int32_t c);
// Runs the screen's events until a handler returns 1 or more: every event
// but a held key goes to the dispatcher first, then keys to fnKey and mouse
// events to fnMouse. Returns what the handler returned.
int32_t iRunBrkEvents(N_GUI::C_Application& app, const std::function<int32_t(int32_t)>& fnKey,
                      const std::function<int32_t(int32_t, int32_t, int32_t)>& fnMouse);

// The grid's focus handler: the cursor shows only in the focused grid.
void vBrkGridFocusThunk(void* p, N_GUI::T_GuiEvent* e);
// The date label's hover handler.
void vBrkHoverThunk(void* p, N_GUI::T_GuiEvent* e);
// The bound item of the column clicked in the focused grid, null without one.
const std::string* pBrkNotifiedBinding(N_GUI::N_Controls::C_GridView& rLeft, N_GUI::N_Controls::C_GridView& rRight);
// The grids' sort-by-column handler of a screen T with m_oLeft, m_oRight and
// iSortBy: sorts by the clicked column of the focused grid.
template <class T>
void vBrkSortThunk(void* p, N_GUI::T_GuiEvent*) {
    auto* s = static_cast<T*>(p);
    if (const std::string* b = pBrkNotifiedBinding(s->m_oLeft, s->m_oRight)) s->iSortBy(*b);
}

// True when (x, y) is on the left grid's header or, in half-screen mode, the right one's.
bool bBrkOnGridHead(N_GUI::N_Controls::C_GridView& rLeft, N_GUI::N_Controls::C_GridView& rRight, bool bHalfScreen,
                    int32_t x, int32_t y);
// A help-menu row of the broker tables, returning and hot-keyed by pszKey.
constexpr N_Frame::T_HelpMenuRow oBrkMenuRow(const char* pszKey, const char* pszLabel, unsigned uWhen = 0) {
    return {pszKey, pszKey, pszLabel, "    ", " ", uWhen};
}
// The sub-menu of the four statistics tables.
extern const N_Frame::T_HelpMenuRow kBrkStatsMenu[6];
// The flag of the rows only a half screen shows.
inline constexpr unsigned kBrkHalfScreen = 1;
// "<Menu>", the head rows, the function menu's end from the half-screen
// toggle on (the left and right table items only in half-screen mode) and
// the closing tag.
std::string sBrkMenuText(std::span<const N_Frame::T_HelpMenuRow> vHead, bool bHalfScreen);
// The function menu of the broker picks and main force rankings, ENTER
// labelled as given.
std::string sBrkRankingMenu(const char* pszEnterLabel, bool bHalfScreen);
// The right-button menu: posts the chosen key.
void vBrkRightMenu(const std::string& sMenu);
// The mouse off the date label: it goes back on top, unlit.
void vBrkUnhoverDate(N_GUI::C_Application& app, N_GUI::N_Controls::T_LabelTriple& h, int32_t x, int32_t y);

}  // namespace N_BRKBRK
