/*
 * Runs the full-screen news viewer: a source is picked from a menu, then a loop feeds keys and
 * mouse events to a control made of a news list and the story of the selected line. The model
 * holds the source, the filters and the lines; vRebuildList copies its lines into the list box and
 * vShowSelectedStory puts the selected story into the text box. The loop calls vRebuildList after
 * a filter change and draws afterwards. Mode 0 gives the list most of the height, mode 1 gives it
 * to the story, and a timer picks up changes in the model.
 */
#include "news/RealtimeNewsViewer.h"

#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "frame/HelpMenus.h"
#include "frame/PopMenuWindow.h"
#include "news/NewsKernel.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace N_RealtimeNews {

namespace {

using N_GUI::T_GuiEvent;

constexpr int kNewsKeyCtrlB = KEY_CTRL | 'B';
constexpr int kNewsKeyCtrlN = KEY_CTRL | 'N';
constexpr int kNewsKeyCtrlUp = KEY_CTRL | KEY_UP;
constexpr int kNewsKeyCtrlDown = KEY_CTRL | KEY_DOWN;

// The sources offered: the general news first (1029 reads 1020, else 1021),
// then the emergency announcements.
struct T_NewsSourceEntry {
    uint16_t wSource;
    const char* pszLabel;
};
// The menu answers with an index into this table, so the order here is also the order offered.
const T_NewsSourceEntry kNewsSources[] = {
    {1029, " 新聞中心 即時新聞 "},
    {9966, " 緊急公告 "},
};

// Rounds to the nearest whole number for values from zero up: 2.4 gives 2 and 2.5 gives 3. The
// cast cuts toward zero, so -1.2 would give 0.
int iRound(double d) { return static_cast<int>(d + 0.5); }

std::string sNewsViewerMenu() {
    static const N_Frame::T_HelpMenuRow kRows[] = {
        {"ESC", "ESC", "返回", "    ", " "},
        {"C", "C", "分類新聞", "    ", " "},
        {"F", "F", "關鍵字搜尋", "    ", " "},
    };
    return N_Frame::sHelpMenuText(kRows, false);
}

// Answers 0 when the menu is left without a choice, which vShowNewsMenu takes as no key to post.
int iRunNewsMenu(const std::string& sMenu, int iPlacement) {
    N_PopMenu::T_PopMenuCall call(sMenu);
    return call.bRun(iPlacement, 0, nullptr) ? call.m_iKeyCode : 0;
}

// Calls the control's key handler directly, past the application's dispatch, so one key can be
// turned into another for a chosen control. The event lives only for the call.
void vSendKeyTo(N_GUI::C_Control& c, int iCode) {
    T_GuiEvent e;
    e.iKind = N_GUI::GUI_EVENT_KEY;
    e.iCode = iCode;
    c.vOnKey(&e);
}

// Leaves wSource and sLabel as they were unless a source was chosen, so a cancelled menu does not
// disturb the caller's present source.
bool bAskNewsSource(uint16_t& wSource, std::string& sLabel) {
    N_PopMenu::T_PopMenuCall call(sNewsSourceMenuText());
    call.m_iPreselected = 0;
    const bool bChosen = call.bRun(3, 0, nullptr);
    iBugOut(0, "[C_RealtimeNewsViewer] 選擇來源 [%s] %d", call.m_sReturn.c_str(), int(bChosen));
    if (!bChosen) return false;
    // A redraw answer counts as no choice, even though bRun reported one.
    if (call.m_sReturn == "VK_REDRAW_KIV" || call.m_sReturn.empty()) return false;
    char* pEnd = nullptr;
    const long l = std::strtol(call.m_sReturn.c_str(), &pEnd, 10);
    // The answer must start with a number that indexes the table: "1" takes source 9966, "2" is
    // past the end, and "abc" leaves pEnd at the start and is turned down.
    if (pEnd == call.m_sReturn.c_str() || l < 0 || l >= long(std::size(kNewsSources))) return false;
    wSource = kNewsSources[l].wSource;
    sLabel = kNewsSources[l].pszLabel;
    return true;
}

}  // namespace

std::string sNewsSourceMenuText() {
    std::string sText = "<Menu>";
    for (size_t i = 0; i < std::size(kNewsSources); ++i) {
        char sz[160];
        // A row longer than 159 bytes would be cut, closing tag included, so a much longer label
        // needs a larger buffer.
        std::snprintf(sz, sizeof sz, "<Item Return='%d'\tHotKey=''>%s</Item>", int(i), kNewsSources[i].pszLabel);
        sText += sz;
    }
    return sText + "</Menu>";
}

// The type menu of the sources 1000-1999: a list box of its own at (3, 3).
bool bAskNewsType(uint16_t wSource, std::string& sCode, std::string& sLabel) {
    // Other sources, 9966 among them, return at once with no box shown.
    if (wSource < 1000 || wSource > 1999) return false;
    const auto& vTypes = vNewsTypes();
    N_GUI::N_Controls::C_ListBox list;
    // The list's own font size comes first, then the screen's; the floor of 1 keeps the box from
    // getting a zero size.
    const int a = std::max(1, list.iFontSize() > 0 ? list.iFontSize() : iGetFontSize());
    for (const auto& t : vTypes) {
        N_GUI::N_Controls::T_ListItem item;
        item.sText = std::string(" ") + t.pszLabel;
        list.m_vItems.push_back(item);
    }
    // Six font sizes wide and at most 15 lines high: with size 24 and 20 types the box is 144 by
    // 360.
    list.vSetRect(3, 3, 6 * a, std::min<int>(int(vTypes.size()), 15) * a);
    N_GUI::C_Application app;
    app.vAddControl(&list);
    list.vSaveBackground();
    list.vDraw();
    int iChosen = -1;
    bool bDone = false;
    while (!bDone) {
        T_GuiEvent ev = N_GUI::C_Application::vGetEvent();
        if (ev.iKind == N_GUI::GUI_EVENT_KEY) {
            // A key event with code 0 carries no key; that turn is used to run the timers.
            if (ev.iCode == 0) {
                app.vRunTimers();
                continue;
            }
            if (ev.iCode == KEY_ENTER) {
                iChosen = list.iGetCurSel();
                bDone = true;
                continue;
            }
            if (ev.iCode == KEY_ESC || ev.iCode == KEY_CLOSING) {
                bDone = true;
                continue;
            }
        } else if (ev.iKind == N_GUI::GUI_EVENT_MOUSE && ev.iCode == MOUSE_LBUTTON_DBLCLK) {
            // A double-click on a line takes it.
            if (const int32_t i = list.iItemAt(ev.iX, ev.iY); i >= 0 && i < int32_t(vTypes.size())) {
                iChosen = i;
                bDone = true;
                continue;
            }
        }
        app.bDispatchEvent(&ev);
    }
    // Reached by Enter, double-click, Esc and closing alike, so the screen under the box comes
    // back whatever the outcome.
    list.vRestoreBackground();
    app.vRemoveControl(&list);
    // Esc and closing leave iChosen at -1, and the range test also covers Enter without a valid
    // selection. The out parameters then keep their old values.
    if (iChosen < 0 || iChosen >= int(vTypes.size())) return false;
    sCode = vTypes[size_t(iChosen)].pszCode;
    sLabel = vTypes[size_t(iChosen)].pszLabel;
    return true;
}

// Enter returns true even with an empty text, which the caller sets as the keyword and so drops
// that filter. Esc and closing return false with sOut empty.
bool bAskNewsKeyword(std::string& sOut) {
    N_GUI::N_Controls::C_EditBox edit;
    N_GUI::N_Controls::C_Lable label;
    int a = iGetFontSize();
    if (a <= 0) a = 24;
    // Centres the box: with size 24 on a 1024 by 768 screen it is 480 by 58 and starts at (272,
    // 355).
    const int x0 = (iGetScreenWidth() - 20 * a) / 2, y0 = (iGetScreenHeight() - 2 * a - 10) / 2;
    // This control is never added to the application; it only keeps the screen under the dialog.
    // It must save before the bar is drawn, or the restore would bring the dialog back.
    N_GUI::C_Control box;
    box.vSetRect(x0, y0, 20 * a, 2 * a + 10);
    box.vSaveBackground();
    vDrawBar(x0, y0, x0 + 20 * a, y0 + 2 * a + 10);
    vDrawRectangleColor(x0, y0, x0 + 20 * a, y0 + 2 * a + 10, 14);
    vDrawRectangleColor(x0 + 2, y0 + 2, x0 + 20 * a - 2, y0 + 2 * a + 8, 14);
    label.vSetRect(x0 + 4, y0 + 4, 20 * a - 8, a);
    label.vSetTextColor(10);
    label.vSetText("請輸入篩選新聞的關鍵字:");
    edit.vSetRect(x0 + 4, y0 + a + 6, 20 * a - 8, a);
    N_GUI::C_Application app;
    app.vAddControl(&label);
    app.vAddControl(&edit);
    edit.vSetFocus(true);
    label.vDraw();
    edit.vDraw();
    sOut.clear();
    // Below zero the loop goes on; 1 stands for Enter, 0 for Esc or closing.
    int iResult = -1;
    while (iResult < 0) {
        T_GuiEvent ev = N_GUI::C_Application::vGetEvent();
        if (ev.iKind == N_GUI::GUI_EVENT_KEY) {
            if (ev.iCode == 0) {
                app.vRunTimers();
                continue;
            }
            if (ev.iCode == KEY_ENTER) {
                sOut = edit.sGetText();
                iResult = 1;
                continue;
            }
            if (ev.iCode == KEY_ESC || ev.iCode == KEY_CLOSING) {
                iResult = 0;
                continue;
            }
        }
        app.bDispatchEvent(&ev);
    }
    app.vRemoveControl(&edit);
    app.vRemoveControl(&label);
    box.vRestoreBackground();
    return iResult == 1;
}

C_RealtimeNewsViewer::C_RealtimeNewsViewer() {
    vAddChild(&m_title);
    vAddChild(&m_mark);
    vAddChild(&m_clock);
    vAddChild(&m_list);
    vAddChild(&m_story);
    m_title.vSetTextColor(14);
    m_title.vSetText("即 時 新 聞");
    // vShowSelectedStory looks this style up by the same name, so the two strings must stay equal.
    if (N_GUI::N_Controls::C_TextBase* p = m_story.pText()) p->vDefineStyle("document.default", 11, 0, 0, 0);
    vSetTimer(&C_RealtimeNewsViewer::vTimer, 1000);
    m_fnRunMenu = iRunNewsMenu;
    // The list's own button handler is replaced: a click selects a line in
    // list mode only, and shows its story.
    m_list.vSetEventHandler(MOUSE_LBUTTON_DOWN, this, &C_RealtimeNewsViewer::vOnListButton);
    m_list.vSetDoubleClickHandler(this, &C_RealtimeNewsViewer::vOnListDoubleClick);
    m_list.vSetMouseHandler(this, &C_RealtimeNewsViewer::vOnListWheel);
    for (N_GUI::C_Control* c : {static_cast<N_GUI::C_Control*>(&m_list), static_cast<N_GUI::C_Control*>(&m_story),
                                static_cast<N_GUI::C_Control*>(&m_title)})
        c->vSetEventHandler(MOUSE_RBUTTON_DOWN, this, &C_RealtimeNewsViewer::vOnRightButton);
    m_mark.vSetDoubleClickHandler(this, &C_RealtimeNewsViewer::vOnMarkDoubleClick);
}

// The choice is posted as a key rather than acted on here, so it reaches the event loop and is
// handled there like a typed key. An empty runner counts as no choice.
void C_RealtimeNewsViewer::vShowNewsMenu(int iPlacement) {
    const int iKey = m_fnRunMenu ? m_fnRunMenu(sNewsViewerMenu(), iPlacement) : 0;
    if (iKey != 0) bPostKey(iKey, 0);
}

// In reading mode the click is marked handled and dropped. In list mode a click that hits no line
// changes nothing.
void C_RealtimeNewsViewer::vOnListButton(void* p, T_GuiEvent* e) {
    auto& v = *static_cast<C_RealtimeNewsViewer*>(p);
    e->bHandled = 1;
    if (v.m_iMode != 0) return;
    const int32_t i = v.m_list.iItemAt(e->iX, e->iY);
    if (i < 0) return;
    v.m_list.iSetCurSel(i);
    v.m_list.vDraw();
    v.vShowSelectedStory();
    v.m_story.vDraw();
}

// Switches between the two modes. From list mode the line under the pointer is selected first; a
// double-click beside the lines keeps the selection but still switches. The mode has to change
// before vDraw, which picks its frames by it.
void C_RealtimeNewsViewer::vOnListDoubleClick(void* p, T_GuiEvent* e) {
    auto& v = *static_cast<C_RealtimeNewsViewer*>(p);
    e->bHandled = 1;
    if (v.m_iMode == 0) {
        const int32_t i = v.m_list.iItemAt(e->iX, e->iY);
        if (i >= 0) v.m_list.iSetCurSel(i);
        v.vReadingMode();
    } else {
        v.vListMode();
    }
    v.vDraw();
}

// The wheel pages through the list in list mode and moves it by one line in reading mode, so there
// it steps from story to story. The keys go straight to the list, because in reading mode vOnKey
// would hand Up and Down to the story box.
void C_RealtimeNewsViewer::vOnListWheel(void* p, T_GuiEvent* e) {
    auto& v = *static_cast<C_RealtimeNewsViewer*>(p);
    e->bHandled = 1;
    const bool bForward = e->iCode == MOUSE_WHEEL_UP;
    if (v.m_iMode == 0) vSendKeyTo(v.m_list, bForward ? KEY_PGUP : KEY_PGDN);
    else vSendKeyTo(v.m_list, bForward ? KEY_UP : KEY_DOWN);
    v.vShowSelectedStory();
    v.m_story.vDraw();
}

void C_RealtimeNewsViewer::vOnRightButton(void* p, T_GuiEvent* e) {
    e->bHandled = 1;
    static_cast<C_RealtimeNewsViewer*>(p)->vShowNewsMenu(1);
}

void C_RealtimeNewsViewer::vOnMarkDoubleClick(void* p, T_GuiEvent* e) {
    e->bHandled = 1;
    static_cast<C_RealtimeNewsViewer*>(p)->vShowNewsMenu(2);
}

C_RealtimeNewsViewer::~C_RealtimeNewsViewer() = default;

void C_RealtimeNewsViewer::vTimer(N_GUI::C_Control* p, N_GUI::T_GuiEvent*) {
    static_cast<C_RealtimeNewsViewer*>(p)->vOnTimer();
}

void C_RealtimeNewsViewer::vSetRect(int32_t x, int32_t y, int32_t W, int32_t H) {
    C_Control::vSetRect(x, y, W, H);
    const int s = iGetFontSize();
    m_title.vSetFontSize(s);
    m_clock.vSetFontSize(s);
    m_list.vSetFontSize(s);
    m_story.vSetFontSize(s);
    m_title.vSetRect(x, y, W, s + 4);
    m_mark.vSetRect(x, y, 3 * s, s);
    m_clock.vSetRect(x + W - 4 * s, y, 4 * s, s);
    // T is the top below the title strip and E the height left under it. With y 0, H 768 and font
    // size 24, T is 28 and E is 740, split into 518 for the list and 222 for the story.
    const int T = y + s + 4, E = H - s - 4;
    const int L = iRound(E * 0.7), S = iRound(E * 0.3);
    // Frames 0 and 1 hold list and story in list mode, 2 and 3 in reading mode. Frame 2 is s + 4
    // high, which leaves the list exactly one font size after the inset in vPlaceBoxes. All four
    // are worked out here, so a mode change needs no new layout.
    m_aFrames[0] = {x + 2, T + 2, W - 4, L - 4};
    m_aFrames[1] = {x + 2, T + L + 2, W - 4, S - 4};
    m_aFrames[2] = {x + 2, T + 2, W - 4, s + 4};
    m_aFrames[3] = {x + 2, T + s + 10, W - 4, E - s - 12};
    vPlaceBoxes();
}

// Each box sits 2 inside its frame on every side, which keeps it clear of the frame lines vDraw
// puts around it.
void C_RealtimeNewsViewer::vPlaceBoxes() {
    const T_Frame& l = m_aFrames[m_iMode == 0 ? 0 : 2];
    const T_Frame& t = m_aFrames[m_iMode == 0 ? 1 : 3];
    m_list.vSetRect(l.x + 2, l.y + 2, l.w - 4, l.h - 4);
    m_story.vSetRect(t.x + 2, t.y + 2, t.w - 4, t.h - 4);
    // The index stays the same; the call comes after vSetRect so that the list handles its
    // selection with the new height.
    m_list.iSetCurSel(m_list.iGetCurSel());
}

// Like vReadingMode, this only moves the boxes; the caller has to draw.
void C_RealtimeNewsViewer::vListMode() {
    m_iMode = 0;
    vPlaceBoxes();
}

void C_RealtimeNewsViewer::vReadingMode() {
    m_iMode = 1;
    vPlaceBoxes();
}

void C_RealtimeNewsViewer::vDraw() {
    // Comes first, so that what the other mode left on the screen is covered before the children
    // are drawn.
    vDrawBar(m_iX, m_iY, m_iX + m_iWidth, m_iY + m_iHeight);
    m_title.vDraw();
    m_mark.vDraw();
    m_clock.vDraw();
    for (int i : {m_iMode == 0 ? 0 : 2, m_iMode == 0 ? 1 : 3}) {
        const T_Frame& f = m_aFrames[i];
        vDrawRectangleColor(f.x, f.y, f.x + f.w, f.y + f.h, 14);
    }
    m_list.vDraw();
    // This also uses up a m_bSkipStory set by a rebuild just before, in which case the text box is
    // drawn with the story it already has.
    vShowSelectedStory();
    m_story.vDraw();
}

void C_RealtimeNewsViewer::vSelectSource(uint16_t wSource, const std::string& sLabel) {
    m_model.vSelectSource(wSource, sLabel);
    m_title.vSetText(sLabel);
    // Must come before the rebuild, which hands the current selection to the model as the one to
    // go by; otherwise the old source's position would be used for the new one.
    m_list.iSetCurSel(0);
    vRebuildList();
}

// The order matters: the model is rebuilt before its title and lines are read, and the new index
// is set once the new items are in, so that it refers to them. Nothing is drawn here; the callers
// do that.
void C_RealtimeNewsViewer::vRebuildList() {
    bool bKeep = false;
    const int iSel = m_model.iRebuild(m_list.iGetCurSel(), !m_story.sGetText().empty(), bKeep);
    m_title.vSetText(m_model.sTitle());
    m_list.m_vItems.clear();
    for (const T_NewsLine& t : m_model.vLines()) {
        N_GUI::N_Controls::T_ListItem item;
        item.sText = t.sText;
        item.iColor = item.iCurColor = t.iColor;
        m_list.m_vItems.push_back(item);
    }
    m_list.iSetCurSel(iSel);
    // Works for one call only: the next vShowSelectedStory clears the flag and leaves the text box
    // alone, so a story being read is not set again.
    m_bSkipStory = bKeep;
    iBugOut(0, "[C_RealtimeNewsViewer] 來源[%d] 新聞[%d]則", int(m_model.wSource()), int(m_model.vLines().size()));
}

void C_RealtimeNewsViewer::vShowSelectedStory() {
    if (m_bSkipStory) {
        m_bSkipStory = false;
        return;
    }
    const std::string s = m_model.sStoryOf(m_list.iGetCurSel());
    if (N_GUI::N_Controls::C_TextBase* p = m_story.pText()) p->vSetText(s, p->iFindStyle("document.default"));
}

void C_RealtimeNewsViewer::vOnTimer() {
    // A pass that finds no change ends here and costs no drawing.
    if (!m_model.bOnTimer()) return;
    vRebuildList();
    m_list.vDraw();
    vShowSelectedStory();
    m_story.vDraw();
}

// Needs a valid selected line, so with an empty list nothing is asked for. A LAN client only has
// its database reloaded; otherwise the requests go to the kernel if it is ready, and a timer pass
// follows at once either way.
void C_RealtimeNewsViewer::vRefreshSelected() {
    const int iSel = m_list.iGetCurSel();
    if (iSel < 0 || iSel >= int(m_model.vLines().size())) return;
    if (C_NewsKernel::bLanClient()) {
        // The day's file is read again; the next timer pass finds the new counters.
        C_NewsKernel::vReloadDb();
        return;
    }
    if (C_NewsKernel::bIsReady()) {
        C_NewsKernel::bRequestGapsNow(m_model.wSource());
        C_NewsKernel::bRequestOne(m_model.wSource(), m_model.vLines()[size_t(iSel)].wSerial);
    }
    vOnTimer();
    // A pass has just been made by hand, so the interval starts afresh from here.
    vRestartTimer(&C_RealtimeNewsViewer::vTimer);
}

// Marks each key event as handled, whether or not it did anything; other kinds of events are left
// untouched.
void C_RealtimeNewsViewer::vOnKey(T_GuiEvent* e) {
    if (e->iKind != N_GUI::GUI_EVENT_KEY) return;
    const int k = e->iCode;
    if (m_iMode == 0) {
        // The list moves its selection first, and the switch then shows the story of the line it
        // moved to. The other way round, the story would lag one key behind.
        m_list.vOnKey(e);
        switch (k) {
            case KEY_ENTER:
            case KEY_SPACE: vReadingMode(); vDraw(); break;
            case KEY_UP: case KEY_PGUP: case KEY_PGDN: case KEY_HOME: case KEY_END: case KEY_DOWN:
                vShowSelectedStory();
                m_story.vDraw();
                break;
            case kNewsKeyCtrlUp:
            case kNewsKeyCtrlDown:
                // The list gets a second, plain key event here, which turns the Ctrl arrows into
                // page moves.
                vSendKeyTo(m_list, k == kNewsKeyCtrlUp ? KEY_PGUP : KEY_PGDN);
                vShowSelectedStory();
                m_story.vDraw();
                break;
            case kNewsKeyCtrlB: vRefreshSelected(); vDraw(); break;
            default: break;
        }
        e->bHandled = 1;
        return;
    }
    switch (k) {
        // Esc only returns to the list here; the viewer's loop gives Esc its other meanings in
        // mode 0 alone.
        case KEY_ESC:
        case KEY_SPACE: vListMode(); vDraw(); break;
        // The page keys change the story by moving the list one line. Keys not named in this
        // switch, the plain arrows included, go to the story box.
        case KEY_PGUP:
        case KEY_PGDN:
            vSendKeyTo(m_list, k == KEY_PGUP ? KEY_UP : KEY_DOWN);
            vShowSelectedStory();
            m_story.vDraw();
            break;
        case kNewsKeyCtrlB: vRefreshSelected(); vDraw(); break;
        default: m_story.vOnKey(e); break;
    }
    e->bHandled = 1;
}

// Nothing is built or drawn if no source is chosen. Otherwise this stays in its own event loop
// until closing, or until Esc in list mode finds no filter left to drop.
void vShowRealtimeNewsViewer() {
    uint16_t wSource = 0;
    std::string sLabel;
    if (!bAskNewsSource(wSource, sLabel)) return;
    C_RealtimeNewsViewer viewer;
    viewer.vSetRect(0, 0, iGetScreenWidth(), iGetScreenHeight());
    viewer.vSelectSource(wSource, sLabel);
    N_GUI::C_Application app;
    app.vAddControl(&viewer);
    viewer.vDraw();
    for (;;) {
        T_GuiEvent ev = N_GUI::C_Application::vGetEvent();
        if (ev.iKind == N_GUI::GUI_EVENT_KEY) {
            const int k = ev.iCode;
            if (k == 0) {
                app.vRunTimers();
                continue;
            }
            if (k == KEY_CLOSING) break;
            if (k == KEY_REDRAW) {
                // The screen size is read again, and vSetRect also takes the font size anew; the
                // mode and the selection are kept.
                viewer.vSetRect(0, 0, iGetScreenWidth(), iGetScreenHeight());
                viewer.vDraw();
                continue;
            }
            // These keys act in list mode only. In reading mode they fall through to vOnKey, which
            // passes letters on to the story box.
            if (viewer.iMode() == 0) {
                if (k == KEY_ESC) {
                    // The keyword first, then the type, then the viewer.
                    if (viewer.bHasKeyword()) viewer.vSetKeyword("");
                    else if (viewer.bHasTypeFilter()) viewer.vSetTypeFilter("", "");
                    else break;
                    viewer.vRebuildList();
                    // Going through the viewer's own key handler selects the first line and also
                    // uses up a m_bSkipStory left by the rebuild, so the vDraw that follows does
                    // load the first line's story.
                    vSendKeyTo(viewer, KEY_HOME);
                    viewer.vDraw();
                    continue;
                }
                if (k == 'C' || k == 'c') {
                    std::string sCode, sTypeLabel;
                    if (bAskNewsType(viewer.rModel().wSource(), sCode, sTypeLabel)) {
                        viewer.vSetTypeFilter(sCode, sTypeLabel);
                        // A new type drops the keyword, while a new keyword below leaves the type
                        // in place and so narrows it further.
                        viewer.vSetKeyword("");
                        viewer.vRebuildList();
                        vSendKeyTo(viewer, KEY_HOME);
                    }
                    viewer.vDraw();
                    continue;
                }
                if (k == 'F' || k == 'f') {
                    std::string sKeyword;
                    if (bAskNewsKeyword(sKeyword)) {
                        viewer.vSetKeyword(sKeyword);
                        viewer.vRebuildList();
                        vSendKeyTo(viewer, KEY_HOME);
                    }
                    viewer.vDraw();
                    continue;
                }
                if (k == kNewsKeyCtrlN) {
                    if (bAskNewsSource(wSource, sLabel)) viewer.vSelectSource(wSource, sLabel);
                    viewer.vDraw();
                    continue;
                }
            }
            viewer.vOnKey(&ev);
            continue;
        }
        app.bDispatchEvent(&ev);
    }
    // Each way out of the loop is a break, so the viewer is taken out of the application before
    // either of them is destroyed.
    app.vRemoveControl(&viewer);
}

}  // namespace N_RealtimeNews
