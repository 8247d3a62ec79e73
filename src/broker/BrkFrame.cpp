/*
 * Supplies what the broker screens share: their event loop, callbacks for grids and labels, and
 * helpers for columns, text and menus. The loop offers an event to the controls first, apart from
 * a fixed set of keys, and then to the screen's own handler, whose result decides when the loop
 * ends. A popup menu does not act on a choice itself but posts its key code to the input queue.
 * The callbacks cast an untyped pointer, so each must be registered with the control type it
 * expects.
 */
#include "broker/BrkFrame.h"

#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "frame/PopMenuWindow.h"
#include "gui/Application.h"
#include "gui/GridView.h"
#include "gui/GridViewEntity.h"
#include "gui/Lable.h"

#include <algorithm>
#include <iterator>

namespace N_BRKBRK {

using N_GUI::T_GuiEvent;
using N_GUI::N_Controls::C_GridView;
using N_GUI::N_Controls::C_Lable;
using N_GUI::N_Controls::T_GridColumn;
using N_GUI::N_Controls::T_LabelTriple;

// Positions count from 1 so that 0 can mean not found; a match on the third column gives 3.
int iBrkColumnPosition(const std::string& s, std::span<const T_BrkColumnDef> v) {
    for (size_t i = 0; i < v.size(); ++i)
        if (s == v[i].pszBinding) return static_cast<int>(i) + 1;
    return 0;
}

std::string sBrkTakeResortColumn(std::string& rColumn, bool bHalfScreen, std::span<const char* const> vFullOnly,
                                 const char* pszDefault) {
    // A column shown only in full screen cannot stay the sort column in half screen, so the
    // default takes its place.
    if (bHalfScreen && std::find(vFullOnly.begin(), vFullOnly.end(), rColumn) != vFullOnly.end()) rColumn = pszDefault;
    std::string sKept = rColumn;
    // Emptied so that the request is used once; a second call finds no column unless one was set
    // again.
    rColumn.clear();
    return sKept;
}

bool bBrkLeavesScreen(int n) { return n == 142 || n == 144 || n == 147 || n == 148 || n == 150; }

std::string sBrkTrim(const std::string& s) {
    const char* kBlank = " \t\r\n";
    const size_t a = s.find_first_not_of(kBlank);
    if (a == std::string::npos) return std::string();
    // A non-blank character is known to exist here, so the search from the end cannot fail.
    return s.substr(a, s.find_last_not_of(kBlank) - a + 1);
}

// Cuts to at most n bytes without splitting a two-byte character, taking a byte of 0x81 or more as
// the first of a pair. Two such characters cut to three bytes leave only the first, two bytes
// long.
std::string sBrkCutBytes(const std::string& s, size_t n) {
    size_t i = 0;
    while (i < s.size()) {
        const size_t k = static_cast<unsigned char>(s[i]) >= 0x81 ? 2 : 1;
        if (i + k > n) break;
        i += k;
    }
    return s.substr(0, i);
}

std::string sBrkRule(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "─";
    return s;
}

// These codes are kept from the controls by iRunBrkEvents, so only the screen's handler acts on
// them.
bool bBrkHeldKey(int32_t c) {
    static const int32_t kHeld[] = {KEY_TAB, KEY_PGUP, KEY_PGDN, KEY_END, KEY_HOME, KEY_UP, KEY_DOWN,
                                    KEY_SHIFT | KEY_LEFT, KEY_SHIFT | KEY_UP, KEY_SHIFT | KEY_RIGHT,
                                    KEY_SHIFT | KEY_DOWN, KEY_CTRL | KEY_END, KEY_CTRL | KEY_HOME,
                                    KEY_CTRL | KEY_LEFT, KEY_CTRL | KEY_RIGHT, MOUSE_WHEEL_UP, MOUSE_WHEEL_DOWN};
    return std::find(std::begin(kHeld), std::end(kHeld), c) != std::end(kHeld);
}

// A handler keeps the loop running by returning 0 or less; the first positive result ends it and
// is returned.
int32_t iRunBrkEvents(N_GUI::C_Application& app, const std::function<int32_t(int32_t)>& fnKey,
                      const std::function<int32_t(int32_t, int32_t, int32_t)>& fnMouse) {
    int32_t iResult = 0;
    while (iResult < 1) {
        T_GuiEvent ev = N_GUI::C_Application::vGetEvent();
        if (ev.iCode == 0) continue;
        const int32_t c = ev.iCode;
        // Dispatched before the handler runs, so the handler sees the controls as the event left
        // them, such as which grid has the focus.
        if (!bBrkHeldKey(c)) app.bDispatchEvent(&ev);
        if (ev.iKind == N_GUI::GUI_EVENT_KEY) iResult = fnKey(c);
        else if (ev.iKind == N_GUI::GUI_EVENT_MOUSE) iResult = fnMouse(c, ev.iX, ev.iY);
    }
    return iResult;
}

// p must point to a C_GridView. The option alone changes no pixels, hence the redraw.
void vBrkGridFocusThunk(void* p, T_GuiEvent* e) {
    auto* g = static_cast<C_GridView*>(p);
    g->m_pEntity->vSetOption(e->cState ? "顯示游標" : "關閉游標");
    g->vDraw();
}

void vBrkHoverThunk(void* p, T_GuiEvent* e) {
    auto* l = static_cast<C_Lable*>(p);
    l->vSetBkColor(e->cState ? 7 : 12);
    l->vDraw();
}

// The left grid is asked first, and a grid without the focus is passed over even if it has a
// notified column. The pointer refers to the column's own string, so it is good only while that
// column exists.
const std::string* pBrkNotifiedBinding(C_GridView& rLeft, C_GridView& rRight) {
    for (C_GridView* g : {&rLeft, &rRight}) {
        const T_GridColumn* c = g->m_pEntity->m_pNotifiedColumn;
        if (g->m_bFocus && c) return &c->DataBinding;
    }
    return nullptr;
}

// The right grid counts only in half screen; a hit result of 1 is taken as the head.
bool bBrkOnGridHead(C_GridView& rLeft, C_GridView& rRight, bool bHalfScreen, int32_t x, int32_t y) {
    return rLeft.iHitTest(x, y) == 1 || (bHalfScreen && rRight.iHitTest(x, y) == 1);
}

const N_Frame::T_HelpMenuRow kBrkStatsMenu[6] = {
    N_Frame::oHelpSubMenu("券商進出統計表"),
    oBrkMenuRow("A", "個股券商選股排行"),
    oBrkMenuRow("B", "主力選股排行"),
    oBrkMenuRow("C", "自營商選股排行"),
    oBrkMenuRow("D", "券商選股排行"),
    N_Frame::oHelpEndSubMenu(),
};

namespace {

// Closes every menu built by sBrkMenuText. RIGHT and LEFT carry the half-screen flag, which that
// function passes on only in half screen.
const N_Frame::T_HelpMenuRow kBrkMenuTail[] = {
    oBrkMenuRow("TAB", "全半畫面切換"),
    oBrkMenuRow("RIGHT", "向右選擇表格項目", kBrkHalfScreen),
    oBrkMenuRow("LEFT", "向左選擇表格項目", kBrkHalfScreen),
    oBrkMenuRow("SPACE", "顯示項目排序"),
    oBrkMenuRow("C_LEFT", "排序項目向左移動"),
    oBrkMenuRow("C_RIGHT", "排序項目向右移動"),
    oBrkMenuRow("C_HOME", "第一筆"),
    oBrkMenuRow("C_END", "最後一筆"),
    oBrkMenuRow("HOME", "本頁第一筆"),
    oBrkMenuRow("END", "本頁最後一筆"),
    oBrkMenuRow("?", "查詢個股"),
};

}  // namespace

std::string sBrkMenuText(std::span<const N_Frame::T_HelpMenuRow> vHead, bool bHalfScreen) {
    std::string s = "<Menu>";
    N_Frame::vAppendHelpMenuRows(s, vHead);
    N_Frame::vAppendHelpMenuRows(s, kBrkMenuTail, bHalfScreen ? kBrkHalfScreen : 0);
    return s + "</Menu>";
}

std::string sBrkRankingMenu(const char* pszEnterLabel, bool bHalfScreen) {
    using N_Frame::E_HelpMenuRow;
    // Built anew at each call because the ENTER row takes the caller's label, which has to stay
    // valid until the text is made.
    const N_Frame::T_HelpMenuRow aHead[] = {
        oBrkMenuRow("ESC", "返回"),
        N_Frame::oHelpSubMenu("券商進出統計表"),
        oBrkMenuRow("A", "個股商選股排行"),
        oBrkMenuRow("B", "主力選股排行"),
        oBrkMenuRow("C", "自營商選股排行"),
        oBrkMenuRow("D", "券商選股排行"),
        N_Frame::oHelpEndSubMenu(),
        N_Frame::oHelpSeparator("    ", E_HelpMenuRow::SeparatorPair),
        oBrkMenuRow("ENTER", pszEnterLabel),
        oBrkMenuRow("F8", "日線技術分析"),
        oBrkMenuRow("F9", "分線技術分析"),
        oBrkMenuRow("C_F5", "分價量表"),
        oBrkMenuRow("C_P", "資料列印"),
        oBrkMenuRow("!", "日期重新設定"),
    };
    return sBrkMenuText(aHead, bHalfScreen);
}

void vBrkRightMenu(const std::string& sMenu) {
    N_PopMenu::T_PopMenuCall call(sMenu);
    // Nothing is posted when the menu is cancelled or the choice has no key code.
    if (call.bRun(1, 0, nullptr) && call.m_iKeyCode != 0) bPostKey(call.m_iKeyCode, 0);
}

void vBrkUnhoverDate(N_GUI::C_Application& app, T_LabelTriple& h, int32_t x, int32_t y) {
    // While the pointer is still on the date the highlight stays. Otherwise the label is taken out
    // and added again, then gets colour 12, the one vBrkHoverThunk gives a label that is not
    // hovered.
    if (h.tRight.bHitTest(x, y)) return;
    app.vRemoveControl(&h.tRight);
    app.vAddControl(&h.tRight);
    h.tRight.vSetBkColor(12);
    h.vDraw();
}

}  // namespace N_BRKBRK
