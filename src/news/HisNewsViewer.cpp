/*
 * Shows the history news of one stock and runs the screen around it. C_HisNewsViewer draws the
 * title row, the list and the text, and has two modes: list mode with both areas large, and
 * reading mode with a flat list over a tall text. C_HisNewsScreen owns the viewer and runs the
 * loop: iOnEvent sees each event first, and what it leaves unhandled goes to the viewer. Stock
 * changes from keys, wheel, code entry or a linked window all end in the viewer's iLoadStock.
 * Timers run only when no input is waiting, and vCreate must come before iRun, vDestroy after it.
 */
#include "news/HisNewsViewer.h"

#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/TextFileViewer.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "frame/HelpMenus.h"
#include "frame/LayoutScenario.h"
#include "frame/MainMenu.h"
#include "frame/PopMenuWindow.h"
#include "kernel/Commodity.h"
#include "frame/StockPageHelpers.h"
#include "frame/TaskState.h"
#include "lists/Shuttle.h"
#include "news/RealtimeNewsViewer.h"
#include "screens/quote/ShuttleKeyinNavigator.h"
#include "shell/ScreenDispatch.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"

#include <cmath>
#include <cstring>

namespace N_HistoryNews {

namespace {

using N_GUI::T_GuiEvent;

// In list mode the screen takes plain PgUp and PgDn to change the stock, so these two page the
// list instead.
constexpr int kHisNewsCtrlUp = KEY_CTRL | KEY_UP;
constexpr int kHisNewsCtrlDown = KEY_CTRL | KEY_DOWN;
constexpr int kHisNewsSaveLayout = KEY_CTRL | KEY_ALT | KEY_F10;
constexpr int kHisNewsLinkOff = 50543;  // HIDE_KEY_LF; HIDE_KEY_L0 to L9 follow

// Sends a translated key in an event of its own, so the caller's event and its handled mark stay
// as they are.
void vHisNewsKeyTo(N_GUI::C_Control& c, int iCode) {
    T_GuiEvent e;
    e.iKind = N_GUI::GUI_EVENT_KEY;
    e.iCode = iCode;
    c.vOnKey(&e);
}

int iHisNewsRound(double d) { return int(std::lround(d)); }

// Copies the front message without removing it. The text ends at the first zero byte or at the
// message length, so a message without a terminator is read within its bounds.
std::string sHisNewsChannelText(N_System::N_Channel::C_Channel& c) {
    const unsigned char* p = nullptr;
    int n = 0;
    if (!c.bFront(p, n) || !p || n <= 0) return std::string();
    return std::string(reinterpret_cast<const char*>(p), ::strnlen(reinterpret_cast<const char*>(p), size_t(n)));
}

// The old listener is closed in every case; a negative group means no linkage and leaves it
// closed. Group 3 listens on "連動機制#03".
void vOpenHisNewsLink(N_System::N_Channel::C_Channel& c, int iGroup) {
    c.vClose();
    if (iGroup < 0) return;
    char sz[32];
    std::snprintf(sz, sizeof sz, "連動機制#%02d", iGroup);
    c.iOpenListener(sz);
}

}  // namespace

C_HisNewsViewer::C_HisNewsViewer() {
    vAddChild(&m_caption);
    vAddChild(&m_stock);
    vAddChild(&m_mark);
    vAddChild(&m_clock);
    vAddChild(&m_list);
    vAddChild(&m_text);
    m_caption.vSetTextColor(14);
    m_caption.vSetText(m_model.sCaption());
    // vShowContent looks this style up by the same name.
    if (N_GUI::N_Controls::C_TextBase* p = m_text.pText()) p->vDefineStyle("document.default", 11, 0, 0, 0);
    // The marquee sits in an application of its own, not among the children. Its timers can so run
    // on every pass of the loop, and vDraw has to draw it explicitly.
    m_marqueeApp.vAddControl(&m_marquee);
    vSetTimer(&C_HisNewsViewer::vTimer, 1000);
    // The list's own button handler is replaced: a click selects a row in
    // list mode only, and shows its content.
    m_list.vSetEventHandler(MOUSE_LBUTTON_DOWN, this, &C_HisNewsViewer::vOnListButton);
    m_list.vSetDoubleClickHandler(this, &C_HisNewsViewer::vOnListDoubleClick);
    m_list.vSetMouseHandler(this, &C_HisNewsViewer::vOnListWheel);
    // The title row is the caption label with the stock label, the product
    // mark and the clock over it: the wheel on any of them steps the stock.
    for (N_GUI::C_Control* c : {static_cast<N_GUI::C_Control*>(&m_caption), static_cast<N_GUI::C_Control*>(&m_stock),
                                static_cast<N_GUI::C_Control*>(&m_mark), static_cast<N_GUI::C_Control*>(&m_clock)})
        c->vSetMouseHandler(this, &C_HisNewsViewer::vOnTitleWheel);
}

// A point outside the rows keeps the selection.
void C_HisNewsViewer::vSelectRowAt(int32_t x, int32_t y) {
    const int32_t i = m_list.iItemAt(x, y);
    if (i >= 0) m_list.iSetCurSel(i);
}

// The event is marked handled even when nothing is done: in reading mode, or when the click hits
// no row.
void C_HisNewsViewer::vOnListButton(void* p, T_GuiEvent* e) {
    auto& v = *static_cast<C_HisNewsViewer*>(p);
    e->bHandled = 1;
    if (v.m_iMode != 0 || v.m_list.iItemAt(e->iX, e->iY) < 0) return;
    v.vSelectRowAt(e->iX, e->iY);
    v.m_list.vDraw();
    v.vShowContent();
    v.m_text.vDraw();
}

// Switches between the modes; from list mode, the row under the pointer is selected first so that
// its text is the one opened. Everything is redrawn because both areas move.
void C_HisNewsViewer::vOnListDoubleClick(void* p, T_GuiEvent* e) {
    auto& v = *static_cast<C_HisNewsViewer*>(p);
    e->bHandled = 1;
    if (v.m_iMode == 0) {
        v.vSelectRowAt(e->iX, e->iY);
        v.vSetReadingMode();
    } else {
        v.vSetListMode();
    }
    v.vDraw();
}

void C_HisNewsViewer::vOnListWheel(void* p, T_GuiEvent* e) {
    auto& v = *static_cast<C_HisNewsViewer*>(p);
    e->bHandled = 1;
    // The list is paged in list mode but moved by single rows in reading mode, where it is only
    // one font height tall.
    const bool bForward = e->iCode == MOUSE_WHEEL_UP;
    if (v.m_iMode == 0) vHisNewsKeyTo(v.m_list, bForward ? KEY_PGUP : KEY_PGDN);
    else vHisNewsKeyTo(v.m_list, bForward ? KEY_UP : KEY_DOWN);
    v.vShowContent();
    v.m_text.vDraw();
}

void C_HisNewsViewer::vOnTitleWheel(void* p, T_GuiEvent* e) {
    auto& v = *static_cast<C_HisNewsViewer*>(p);
    e->bHandled = 1;
    // Wheel up steps back as PgUp does, wheel down forward as PgDn; unlike the
    // keys' step, the wheel's leaves the task state to the screen's next save.
    if (v.m_fnStepStock) v.m_fnStepStock(e->iCode == MOUSE_WHEEL_UP ? -1 : 1);
}

// m_marqueeApp was given a pointer to m_marquee, so it is taken out while both members still
// exist.
C_HisNewsViewer::~C_HisNewsViewer() { m_marqueeApp.vRemoveControl(&m_marquee); }

void C_HisNewsViewer::vTimer(N_GUI::C_Control* p, T_GuiEvent*) { static_cast<C_HisNewsViewer*>(p)->vOnTimer(); }

// Computes the areas of both modes at once, so a mode change only has to pick a pair. With a font
// of 24 and a height of 768, 740 remain below the title: 518 for the list and 222 for the text.
void C_HisNewsViewer::vSetRect(int32_t x, int32_t y, int32_t W, int32_t H) {
    C_Control::vSetRect(x, y, W, H);
    const int f = iGetFontSize() > 0 ? iGetFontSize() : 24;
    m_caption.vSetFontSize(f);
    m_stock.vSetFontSize(f);
    m_clock.vSetFontSize(f);
    m_marquee.vSetFontSize(f);
    m_list.vSetFontSize(f);
    m_text.vSetFontSize(f);
    m_caption.vSetRect(x, y, W, f + 4);
    m_mark.vSetRect(x, y, 3 * f, f);
    m_stock.vSetRect(x + 3 * f, y, 7 * f, f);
    // Covers the left part of the stock label, where sStockLabel leaves blanks for a long name.
    m_marquee.vSetRect(x + 3 * f, y, 4 * f, f);
    m_clock.vSetRect(x + W - 4 * f, y, 4 * f, f);
    const int T = y + f + 4, b = H - f - 4;
    const int L = iHisNewsRound(b * 0.7), S = iHisNewsRound(b * 0.3);
    m_aAreas[0] = {x + 2, T + 2, W - 4, L - 4};
    m_aAreas[1] = {x + 2, T + L + 2, W - 4, S - 4};
    // The flat list area is f + 4 high; vPlaceAreas takes 4 more off, which leaves exactly one
    // font height for the list.
    m_aAreas[2] = {x + 2, T + 2, W - 4, f + 8 - 4};
    m_aAreas[3] = {x + 2, T + f + 8 + 2, W - 4, b - f - 8 - 4};
    vPlaceAreas();
}

// Areas 0 and 1 belong to list mode, 2 and 3 to reading mode. The controls lie 2 inside their area
// on each side, which leaves room for the frame that vDraw puts around it.
void C_HisNewsViewer::vPlaceAreas() {
    const T_Area& l = m_aAreas[m_iMode == 0 ? 0 : 2];
    const T_Area& t = m_aAreas[m_iMode == 0 ? 1 : 3];
    m_list.vSetRect(l.x + 2, l.y + 2, l.w - 4, l.h - 4);
    m_text.vSetRect(t.x + 2, t.y + 2, t.w - 4, t.h - 4);
    m_list.iSetCurSel(m_list.iGetCurSel());
}

void C_HisNewsViewer::vSetListMode() {
    m_iMode = 0;
    vPlaceAreas();
}

void C_HisNewsViewer::vSetReadingMode() {
    m_iMode = 1;
    vPlaceAreas();
}

void C_HisNewsViewer::vFillList(int iSelected) {
    m_list.m_vItems.clear();
    for (const std::string& s : m_model.vRows()) {
        N_GUI::N_Controls::T_ListItem item;
        item.sText = s;
        m_list.m_vItems.push_back(item);
    }
    m_list.iSetCurSel(m_list.m_vItems.empty() ? -1 : iSelected);
}

// Hands the old selection to the model, which returns it clamped to the new rows or -1 for none.
// The result is the number of rows.
int C_HisNewsViewer::iLoadStock(const std::string& sCode, const std::string& sName) {
    const int iSel = m_model.iLoadStock(sCode, sName, m_list.iGetCurSel());
    m_caption.vSetText(m_model.sCaption());
    vFillList(iSel);
    m_stock.vSetText(m_model.sStockLabel());
    m_bMarquee = m_model.bMarquee();
    if (m_bMarquee) m_marquee.vSetText(m_model.sName());
    // A mark left from the previous stock would keep its text on screen under the new one.
    m_bSkipContent = false;
    iBugOut(0, "[C_HisNewsViewer] [%s] 即時[%d] 共[%d]則", m_model.sCode().c_str(), m_model.iRealtimeCount(),
            int(m_model.vRows().size()));
    return int(m_model.vRows().size());
}

void C_HisNewsViewer::vAddRealtimeRows() {
    bool bSkip = false;
    const int iSel = m_model.iAddRealtimeRows(m_list.iGetCurSel(), bSkip);
    vFillList(iSel);
    m_bSkipContent = bSkip;
}

// The skip mark works once: vAddRealtimeRows sets it when the selected row still shows the same
// news, and the next call here uses it up without filling the text again.
void C_HisNewsViewer::vShowContent() {
    if (m_bSkipContent) {
        m_bSkipContent = false;
        return;
    }
    const std::string s = m_model.sContentOf(m_list.iGetCurSel());
    if (N_GUI::N_Controls::C_TextBase* p = m_text.pText()) p->vSetText(s, p->iFindStyle("document.default"));
}

// The rows come before the content, since vShowContent depends on the selection and the skip mark
// that the rebuild leaves. Whenever the model asks for a rebuild it sets bContent too, so the mark
// is used up in the same call.
void C_HisNewsViewer::vOnTimer() {
    bool bContent = false;
    if (m_model.bOnTimer(bContent)) {
        vAddRealtimeRows();
        m_list.vDraw();
    }
    if (!bContent) return;
    vShowContent();
    m_text.vDraw();
}

void C_HisNewsViewer::vRunMarquee() {
    if (m_bMarquee) m_marqueeApp.vRunTimers();
}

void C_HisNewsViewer::vDraw() {
    vDrawBar(m_iX, m_iY, m_iX + m_iWidth, m_iY + m_iHeight);
    // The caption spans the whole width, so it is drawn before the parts that lie over it; the
    // marquee likewise follows the stock label.
    m_caption.vDraw();
    m_stock.vDraw();
    if (m_bMarquee) m_marquee.vDraw();
    m_mark.vDraw();
    m_clock.vDraw();
    for (int i : {m_iMode == 0 ? 0 : 2, m_iMode == 0 ? 1 : 3}) {
        const T_Area& a = m_aAreas[i];
        vDrawRectangleColor(a.x, a.y, a.x + a.w, a.y + a.h, 14);
    }
    m_list.vDraw();
    vShowContent();
    m_text.vDraw();
}

// Gets the keys that the screen's iOnEvent left unhandled. In list mode they move the list or open
// a row; in reading mode those not listed go to the text.
void C_HisNewsViewer::vOnKey(T_GuiEvent* e) {
    if (e->iKind != N_GUI::GUI_EVENT_KEY) return;
    const int k = e->iCode;
    if (m_iMode == 0) {
        // The list box takes the key first: it ignores one already handled.
        m_list.vOnKey(e);
        e->bHandled = 1;
        switch (k) {
            case kHisNewsCtrlUp:
            case kHisNewsCtrlDown:
                vHisNewsKeyTo(m_list, k == kHisNewsCtrlUp ? KEY_PGUP : KEY_PGDN);
                m_list.vDraw();
                vShowContent();
                m_text.vDraw();
                break;
            case KEY_UP:
            case KEY_DOWN:
                m_list.vDraw();
                vShowContent();
                m_text.vDraw();
                break;
            case KEY_ENTER:
            case KEY_SPACE:
                vSetReadingMode();
                vDraw();
                break;
            case 'F':
            case 'f': {
                std::string s;
                if (N_RealtimeNews::bAskNewsKeyword(s)) {
                    vSetKeywords(s);
                    iReload();
                }
                // Drawn again whether or not keywords were given.
                vDraw();
                break;
            }
            default: break;
        }
        return;
    }
    switch (k) {
        case KEY_ESC:
        case KEY_SPACE:
            vSetListMode();
            vDraw();
            break;
        case KEY_PGUP:
        case KEY_PGDN:
            // The neighbouring news item is opened without leaving reading mode.
            vHisNewsKeyTo(m_list, k == KEY_PGUP ? KEY_UP : KEY_DOWN);
            vShowContent();
            m_text.vDraw();
            break;
        default: m_text.vOnKey(e); break;
    }
    e->bHandled = 1;
}

// ---- the screen ----

void C_HisNewsScreen::vCreate(C_SHUTTLE* pNavigator) {
    m_pNavigator = pNavigator;
    m_pViewer = new C_HisNewsViewer();
    m_pViewer->m_fnStepStock = [this](int iStep) { iStepStock(iStep); };
    m_pViewer->vSetRect(0, 0, iGetScreenWidth(), iGetScreenHeight());
    vLoadCurrent();
}

// Without a navigator, an empty code and name give an empty list.
void C_HisNewsScreen::vLoadCurrent() {
    if (!m_pNavigator) {
        m_pViewer->iLoadStock("", "");
        return;
    }
    const T_CommodityLocator& t = m_pNavigator->m_CurStock;
    m_pViewer->iLoadStock(t.sGetCode(), t.sGetName());
}

// Call only after iRun has returned, as its loop uses the viewer throughout.
void C_HisNewsScreen::vDestroy() {
    delete m_pViewer;
    m_pViewer = nullptr;
}

// Returns 0 and leaves the screen as it is when there is no navigator or it finds no stock in that
// direction.
int C_HisNewsScreen::iStepStock(int iStep) {
    if (!m_pNavigator || m_pNavigator->iNextStockInfo(iStep, 0) == 0) return 0;
    vLoadCurrent();
    m_pViewer->vDraw();
    return 1;
}

void C_HisNewsScreen::vStepStockAndSave(int iStep) {
    iStepStock(iStep);
    if (m_pNavigator) N_Frame::vSaveCurrentTaskState(C_ShuttleKeyinNavigator(*m_pNavigator));
}

bool C_HisNewsScreen::bOnProductMark(const T_GuiEvent& e) const {
    return e.iKind == N_GUI::GUI_EVENT_MOUSE && e.iCode == MOUSE_LBUTTON_DBLCLK && m_pViewer &&
           m_pViewer->m_mark.bHitTest(e.iX, e.iY);
}

std::string C_HisNewsScreen::sMenuText() const {
    constexpr unsigned kLinked = 1, kUnlinked = 2;
    static const N_Frame::T_HelpMenuRow kRows[] = {
        {"ESC", "ESC", "返回", "    ", " "},
        {"HIDE_KEY_L0", "", "開啟連動視窗", "\t", "\t\t", kUnlinked},
        {"HIDE_KEY_LF", "", "關閉連動視窗", "\t", "\t\t", kLinked},
    };
    // A negative group counts as unlinked; the same two marks on the rows tell the opening entry
    // from the closing one.
    return N_Frame::sHelpMenuText(kRows, true, m_iLinkGroup < 0 ? kUnlinked : kLinked);
}

// Returns 1 to leave the screen, otherwise 0. A code not handled here is posted as a key and comes
// back through the event loop.
int C_HisNewsScreen::iApplyMenuChoice(int iCode) {
    if (iCode == 0) return 0;
    if (iCode == KEY_ESC) return 1;
    if (iCode >= kHisNewsLinkOff && iCode <= kHisNewsLinkOff + 10) {
        // 50543 gives -1, linkage off; 50544 gives group 0 and 50553 group 9. iRun notices the new
        // value on its next pass and opens the matching channel.
        m_iLinkGroup = iCode - kHisNewsLinkOff - 1;
        N_Frame::vSaveLinkChannel(m_iLinkGroup);
        return 0;
    }
    if (iCode == KEY_REDRAW) {
        m_pViewer->vSetRect(0, 0, iGetScreenWidth(), iGetScreenHeight());
        m_pViewer->vDraw();
        return 0;
    }
    bPostKey(iCode, 0);
    return 0;
}

// A result other than 0 ends iRun. The order matters: menu, layout, closing and redraw keys work
// in both modes, while the keys after the mode check work in list mode only.
int C_HisNewsScreen::iOnEvent(T_GuiEvent& e) {
    const bool bRightButton = e.iKind == N_GUI::GUI_EVENT_MOUSE && e.iCode == MOUSE_RBUTTON_DOWN;
    if (bRightButton || bOnProductMark(e) || (e.iKind == N_GUI::GUI_EVENT_KEY && e.iCode == KEY_F1)) {
        e.bHandled = 1;
        const int iChosen = N_PopMenu::iRunScreenMenu(sMenuText(), bRightButton, e.iX, e.iY);
        if (iApplyMenuChoice(iChosen) == 1) return 1;
        m_pViewer->vDraw();
        return 0;
    }
    if (e.iKind != N_GUI::GUI_EVENT_KEY) return 0;
    const int k = e.iCode;
    if (N_Frame::bSwitchLayoutScenario(k)) return 116;
    if (k == kHisNewsSaveLayout) {
        N_Frame::bSaveLayoutScenario();
        e.bHandled = 1;
        return 0;
    }
    if (bIsMouseCode(uint32_t(k))) return 0;
    if (k == KEY_CLOSING) return -2;
    if (k == KEY_REDRAW) {
        m_pViewer->vSetRect(0, 0, iGetScreenWidth(), iGetScreenHeight());
        m_pViewer->vDraw();
        e.bHandled = 1;
        return 0;
    }
    // ESC, digits and page keys have other uses in reading mode, so they are left to the viewer.
    if (m_pViewer->iMode() == 1) return 0;
    if (k == KEY_ESC) {
        // With a filter set, the first ESC only removes it and shows the full list; the next one
        // leaves the screen.
        if (!m_pViewer->bHasKeywords()) return 1;
        m_pViewer->vSetKeywords("");
        m_pViewer->iReload();
        m_pViewer->vDraw();
        e.bHandled = 1;
        return 0;
    }
    if (k >= '0' && k <= '9') {
        e.bHandled = 1;
        I_ViewerStockEntry* p = pViewerStockEntry();
        T_CommodityLocator t;
        if (p && p->bKeyInStockCode(k, t)) {
            // The navigator moves along, so that PgUp and PgDn go on from the stock just entered.
            if (m_pNavigator) m_pNavigator->iSetCurStockKey(t);
            m_pViewer->iLoadStock(p->sCommodityCode(t), p->sCommodityName(t));
        }
        m_pViewer->vDraw();
        return 0;
    }
    if (k == KEY_PGUP || k == KEY_PGDN) {
        e.bHandled = 1;
        vStepStockAndSave(k == KEY_PGUP ? -1 : 1);
        return 0;
    }
    return 0;
}

// Accepts exactly one comma with exactly "技術分析" before it: "技術分析,ABC" gives "ABC". Otherwise
// sKeyText is not touched.
bool bTechLinkageKey(const std::string& sMessage, std::string& sKeyText) {
    const size_t u = sMessage.find(',');
    if (u == std::string::npos || sMessage.find(',', u + 1) != std::string::npos) return false;
    if (sMessage.compare(0, u, "技術分析") != 0) return false;
    sKeyText = sMessage.substr(u + 1);
    return true;
}

bool C_HisNewsScreen::bTakesLinkage() const { return g_tConfig.bQuoControl && m_iLinkGroup >= 0; }

// Returns 1 only when another stock was loaded. Messages of another form, invalid keys and kinds
// outside 0 to 2 are ignored.
int C_HisNewsScreen::iFollowLinkage(const std::string& sMessage) {
    std::string sKey;
    if (!bTechLinkageKey(sMessage, sKey)) return 0;
    const C_Commodity c(sKey.c_str());
    if (!c.bIsValid()) return 0;
    const int iKind = c.iGetOldKind();
    if (iKind < 0 || iKind > 2) return 0;
    // Refers into c, which therefore has to live until the stock is loaded.
    const T_CommodityLocator& t = c.rLocator();
    if (m_pNavigator) {
        // Repeated messages for the stock already shown cause no reload or redraw; without a
        // navigator, the model's code is compared instead.
        if (m_pNavigator->m_CurStock == t) return 0;
        m_pNavigator->iSetCurStockKey(t);
    } else if (t.sGetCode() == m_pViewer->rModel().sCode()) {
        return 0;
    }
    m_pViewer->iLoadStock(t.sGetCode(), t.sGetName());
    m_pViewer->vDraw();
    return 1;
}

int C_HisNewsScreen::iRun() {
    N_GUI::C_Application app;
    app.vAddControl(m_pViewer);
    m_iLinkGroup = N_Frame::iLoadLinkChannel();
    int iOpenGroup = m_iLinkGroup;
    N_System::N_Channel::C_Channel link;
    vOpenHisNewsLink(link, iOpenGroup);
    int iResult = 0;
    while (iResult == 0) {
        // The menu only changes m_iLinkGroup; the listener is exchanged here, between two events.
        if (m_iLinkGroup != iOpenGroup) {
            iOpenGroup = m_iLinkGroup;
            vOpenHisNewsLink(link, iOpenGroup);
        }
        if (bTakesLinkage() && link.bHasMessage()) {
            // The text is copied before the message is popped. One message at most is taken per
            // pass, so input and the marquee get their turn in between.
            const std::string s = sHisNewsChannelText(link);
            link.vPopFront();
            iFollowLinkage(s);
        }
        m_pViewer->vRunMarquee();
        T_GuiEvent ev = N_GUI::C_Application::vGetEvent();
        // A key event with code 0 means that no input is waiting; only then do the application's
        // timers run, the viewer's news check among them.
        if (ev.iKind == N_GUI::GUI_EVENT_KEY && ev.iCode == 0) {
            app.vRunTimers();
            continue;
        }
        iResult = iOnEvent(ev);
        if (iResult != 0) break;
        if (ev.bHandled) continue;
        if (ev.iKind == N_GUI::GUI_EVENT_KEY) m_pViewer->vOnKey(&ev);
        else app.bDispatchEvent(&ev);
    }
    link.vClose();
    // The local application must let go of the viewer, which lives on until vDestroy.
    app.vRemoveControl(m_pViewer);
    // Only 116 (layout switched) and -2 (closing) reach the caller as they are; any other ending
    // becomes 1.
    return iResult == 116 || iResult == -2 ? iResult : 1;
}

void vRegisterHistoryNewsScreen() {
    vRegisterEntry("iRunStockHistoryNews", [](T_EntryCall&) {
        // Over the stock page it was called from: the news screen's own code.
        const C_ScreenOnTop top(SCREEN_STOCK_NEWS);
        C_HisNewsScreen s;
        s.vCreate(&rReadyScreenShuttle());
        s.pViewer()->vDraw();
        // The result is kept so that vDestroy can free the viewer before returning; top stays in
        // force until then.
        const int i = s.iRun();
        s.vDestroy();
        return i;
    });
    vRegisterEntry("iStockNews", [](T_EntryCall&) { return N_Frame::iRunStockNewsScreen(false); });
}

}  // namespace N_HistoryNews
