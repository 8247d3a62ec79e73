/*
 * Shows a modal window with a stock list and a search box, and gives back the row the user picks.
 * T_ChooseOneStockHolder::bRun gathers the rows from the attached source, then loops over events;
 * each edit rebuilds the list, and Enter or a double click ends in vTakeRow, whose m_bChosen stops
 * the loop. m_vRows keeps all gathered rows while m_vShown gives, for each list line, its index
 * there, so list and m_vShown must change together.
 */
#include "gui/ChooseOneStockDialog.h"

#include "display/DrawApi.h"
#include "display/KeyScript.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "gui/Application.h"
#include "gui/TextSearch.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <new>
#include <utility>

namespace N_GUI {

namespace {

constexpr int32_t kLeftDown = 0xFFDC, kDoubleClick = 0xFFDE, kWheelAway = 0xFFDA, kWheelToward = 0xFFDB;

// Stands in while no source is attached: it offers no rows, so the window opens with an empty list
// instead of failing.
class C_NoStockSource : public I_ChooseStockSource {
public:
    bool bNameTableLoaded() override {
        // exchange gives the old value, so the trace is written once even when several threads
        // ask.
        if (!m_bTraced.exchange(true)) iBugOut(0, "choose-one-stock: no stock name table attached");
        return false;
    }
    int32_t iRecordCount() override { return 0; }
    bool bGetRecord(int32_t, T_ChooseRecord&) override { return false; }
    std::vector<std::pair<std::string, std::string>> vRegistryOther() override { return {}; }
    std::string sSetLocator(T_CommodityLocator& t, int32_t iKind, int32_t iCodeWord) override {
        vSetCommodityKey(t.tKey, static_cast<uint16_t>(iKind), static_cast<uint16_t>(iCodeWord));
        return std::string();
    }
    std::atomic<bool> m_bTraced{false};
};

C_NoStockSource g_tNoSource;
std::atomic<I_ChooseStockSource*> g_pSource{nullptr};

I_ChooseStockSource& rSource() {
    // Read once, so the test and the use see the same pointer even if the source is replaced in
    // between. The source is not owned and must outlive its use.
    I_ChooseStockSource* p = g_pSource;
    return p ? *p : g_tNoSource;
}

bool bStartsWith(const std::string& s, const char* p) { return s.compare(0, std::char_traits<char>::length(p), p) == 0; }

std::string sFormat41(const char* pszFormat, const std::string& a, const std::string& b) {
    // Holds 41 bytes and the final zero; what lies beyond is cut from the shown text and from the
    // searched text alike.
    char s[42];
    std::snprintf(s, sizeof s, pszFormat, a.c_str(), b.c_str());
    return s;
}

}  // namespace

void vSetChooseStockSource(I_ChooseStockSource* p) { g_pSource = p; }

// Numeric prefixes gain a dot, letter prefixes become their digits without one: "4012" gives
// ".4012", "E-12" gives "4012", and "2330" stays.
std::string sDisplayStockCode(const std::string& sCode) {
    for (const char* p : {"10", "40", "70", "90"})
        if (bStartsWith(sCode, p)) return "." + sCode;
    static const char* const kLetters[][2] = {{"B-", "10"}, {"E-", "40"}, {"H-", "70"}, {"J-", "90"}};
    for (const auto& l : kLetters)
        if (bStartsWith(sCode, l[0])) return l[1] + sCode.substr(2);
    return sCode;
}

C_ChooseOneStockDialog::C_ChooseOneStockDialog() {
    vAddChild(&m_oList);
    vAddChild(&m_oEdit);
    m_oEdit.vSetFocus(true);
    m_oEdit.vSetTextOfEdit("");
    m_oList.m_iCurBkColor = 1;
    m_oList.m_iCurBkColorKind = 0;
    m_oList.vSetDoubleClickHandler(this, &C_ChooseOneStockDialog::vOnListDoubleClick);
    m_oList.vSetMouseHandler(this, &C_ChooseOneStockDialog::vOnListWheel);
    // Attached last, so clearing the text above cannot reach vOnEditChanged.
    m_oEdit.vSetNotifyHandler(0, this, &C_ChooseOneStockDialog::vOnEditChanged);
}

C_ChooseOneStockDialog::~C_ChooseOneStockDialog() = default;

void C_ChooseOneStockDialog::vCollectRows() {
    m_vRows.clear();
    I_ChooseStockSource& src = rSource();
    if (src.bNameTableLoaded()) {
        const int32_t n = src.iRecordCount();
        for (int32_t i = 0; i < n; ++i) {
            T_ChooseRecord r;
            if (!src.bGetRecord(i, r)) continue;
            if (r.iKind != 0 && r.iKind != 1 && r.iKind != 2 && r.iKind != 5) continue;
            std::string sCode = r.sCode.substr(0, 31);
            // Codes beginning with 10 or 40 are dropped unless indexes are wanted, and when kept
            // they get no dot; the others go through sDisplayStockCode.
            const bool bIndex = sCode.size() >= 2 && (sCode[0] == '1' || sCode[0] == '4') && sCode[1] == '0';
            if (bIndex && !m_bWithIndexes) continue;
            if (!bIndex) sCode = sDisplayStockCode(sCode);
            const std::string sName = r.sFullName.empty() ? r.sShortName : r.sFullName;
            // A two-byte name part followed by two blanks loses the blanks.
            std::string sSearchName = sName;
            // Lets an unbroken search word match: "AB  CD" is searched as "ABCD", while the
            // display keeps the blanks.
            if (sSearchName.size() > 4 && sSearchName[2] == ' ' && sSearchName[3] == ' ') sSearchName.erase(2, 2);
            T_ChooseRow row;
            row.sDisplay = sFormat41(" %-6s %s", sCode, sName);
            // The code comes first because vTakeRow may read it back as the first word.
            row.sSearch = sFormat41("%s %s", sCode, sSearchName);
            row.iKind = r.iKind;
            row.iCodeWord = r.iCodeWord;
            m_vRows.push_back(row);
        }
    }
    if (m_bWithRegistry) {
        for (const auto& [sCode, sName] : src.vRegistryOther()) {
            T_ChooseRow row;
            row.sDisplay = sFormat41(" %-6s %s", sCode, sName);
            row.sSearch = sFormat41(" %s %s", sCode, sName);
            m_vRows.push_back(row);
        }
    }
}

// Keeps the rows whose search text contains every typed word, in any order: "AB 23" finds "2330
// ABC". An empty box shows all rows.
void C_ChooseOneStockDialog::vBuildList() {
    m_oList.m_vItems.clear();
    m_vShown.clear();
    const std::string sText = m_oEdit.pText() ? m_oEdit.sGetText() : std::string();
    std::vector<std::string> vWords;
    if (!sText.empty()) {
        vSplitString(sText, " ", vWords);
        if (vWords.empty()) return;  // blanks only: an empty list
    }
    for (size_t i = 0; i < m_vRows.size(); ++i) {
        const T_ChooseRow& r = m_vRows[i];
        bool bAll = true;
        for (const std::string& w : vWords)
            if (iFindTextBig5(r.sSearch, w) < 0) {
                bAll = false;
                break;
            }
        if (!bAll) continue;
        N_Controls::T_ListItem it;
        it.sText = r.sDisplay;
        it.iColor = it.iCurColor = r.iKind == 0 ? 14 : r.iKind == 1 ? 10 : 15;
        m_oList.m_vItems.push_back(it);
        // Pushed in step with the list item, so line k of the list is row m_vShown[k].
        m_vShown.push_back(static_cast<int32_t>(i));
    }
}

void C_ChooseOneStockDialog::vTakeRow() {
    const int32_t i = m_oList.iGetCurSel();
    // With no valid selection nothing is chosen, m_bChosen stays as it was and the window remains
    // open.
    if (m_vShown.empty() || m_oList.m_vItems.empty() || i < 0 || i >= static_cast<int32_t>(m_vShown.size())) return;
    m_sChoice.clear();
    const T_ChooseRow& r = m_vRows[static_cast<size_t>(m_vShown[static_cast<size_t>(i)])];
    // A row with a kind or a code word is chosen through the source, which fills m_tChosen. One
    // with both 0 leaves m_tChosen alone and gives its code as text.
    if (r.iKind != 0 || r.iCodeWord != 0) {
        m_sChoice = rSource().sSetLocator(m_tChosen, r.iKind, r.iCodeWord);
    } else {
        std::vector<std::string> v;
        vSplitString(r.sSearch, " ", v);
        if (v.size() == 1 || v.size() == 2) m_sChoice = v[0];
    }
    m_bChosen = 1;
}

void C_ChooseOneStockDialog::vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) {
    C_Control::vSetRect(x, y, iWidth, iHeight);
    const int F = iGetFontSize(), R = F + 1;
    m_oEdit.vSetFontSize(F);
    m_oEdit.vSetRect(x + 4, y + iHeight - R - 4, iWidth - 8, R);
    m_oList.vSetFontSize(F);
    // The list ends 4 pixels above the edit box; the separating line that vDraw puts at the box's
    // top minus 3 falls into that gap.
    m_oList.vSetRect(x + 4, y + 4, iWidth - 8, iHeight - R - 12);
}

// Handles Enter and passes four codes on to the list, so the selection can move while the edit box
// has the focus. Other keys are left to the edit box.
void C_ChooseOneStockDialog::vOnKey(T_GuiEvent* pEvent) {
    if (!pEvent || pEvent->iKind != GUI_EVENT_KEY) return;
    switch (pEvent->iCode) {
    case 13:
        vTakeRow();
        pEvent->bHandled = 1;
        break;
    case 129:
    case 130:
    case 134:
    case 136:
        m_oList.vOnKey(pEvent);
        break;
    default:
        break;
    }
}

void C_ChooseOneStockDialog::vDraw() {
    // The fill wipes the whole window, so it precedes the frames and the two children.
    N_GUI::vFillScreenRect(m_iX, m_iY, iRight(), iBottom(), 0);
    N_GUI::vFrameScreenRect(m_iX, m_iY, iRight(), iBottom(), 14);
    N_GUI::vFrameScreenRect(m_iX + 2, m_iY + 2, iRight() - 2, iBottom() - 2, 14);
    // Top and bottom are equal, so the frame shrinks to one horizontal line.
    N_GUI::vFrameScreenRect(m_iX + 2, m_oEdit.m_iY - 3, iRight() - 2, m_oEdit.m_iY - 3, 14);
    m_oEdit.vDraw();
    m_oList.vDraw();
}

void C_ChooseOneStockDialog::vOnListDoubleClick(void* pData, T_GuiEvent* pEvent) {
    auto* d = static_cast<C_ChooseOneStockDialog*>(pData);
    const int32_t i = d->m_oList.iItemAt(pEvent->iX, pEvent->iY);
    // A double click that hits no item leaves the selection alone, and the selected row is taken.
    if (i >= 0) d->m_oList.iSetCurSel(i);
    d->vTakeRow();
}

void C_ChooseOneStockDialog::vOnListWheel(void* pData, T_GuiEvent* pEvent) {
    auto* d = static_cast<C_ChooseOneStockDialog*>(pData);
    T_GuiEvent ev;
    ev.iKind = GUI_EVENT_KEY;
    // The wheel is replayed as one of the keys the list already handles; whatever is not
    // kWheelAway counts as the other direction.
    ev.iCode = pEvent->iCode == kWheelAway ? 129 : 130;
    d->m_oList.vOnKey(&ev);
}

void C_ChooseOneStockDialog::vOnEditChanged(void* pData, T_GuiEvent*) {
    auto* d = static_cast<C_ChooseOneStockDialog*>(pData);
    d->vBuildList();
    // An old selection would point into the former list, so it returns to the first line before
    // drawing.
    d->m_oList.iSetCurSel(0);
    d->m_oList.vDraw();
}

// ---- the holder --------------------------------------------------------------------

T_ChooseOneStockHolder::T_ChooseOneStockHolder() {
    // A failed allocation gives null here instead of an exception; m_bValid then makes bRun return
    // false.
    m_pDialog.reset(new (std::nothrow) C_ChooseOneStockDialog());
    m_bValid = m_pDialog ? 1 : 0;
}

bool T_ChooseOneStockHolder::bRun() {
    if (!m_bValid) return false;
    // A local application gives the window its own controls, timers and focus, and its destructor
    // puts the move tracking back on every way out.
    C_Application app;
    C_ChooseOneStockDialog& d = *m_pDialog;
    const int F = iGetFontSize(), SW = iGetScreenWidth(), SH = iGetScreenHeight();
    // At font 16 on 1024 by 768: w = 208, left = (1023 - 208) / 2 = 407, top = 96 and h = 767 -
    // 192 = 575.
    const int w = 13 * F, left = (SW - 1 - 13 * F) / 2, top = SH / 8, h = SH - 1 - 2 * (SH / 8);
    app.vAddControl(&d);
    d.vCollectRows();
    d.vBuildList();
    d.vSetRect(left, top, w, h);
    // Focusing the focused box again would notify a loss and redraw it.
    if (app.m_pFocus != &d.m_oEdit) d.m_oEdit.vSetFocus(true);
    d.vSaveBackground();
    d.vDraw();
    // END puts the edit cursor after a preset text.
    T_GuiEvent end;
    end.iKind = GUI_EVENT_KEY;
    end.iCode = 131;
    app.bDispatchEvent(&end);
    // Nothing is dropped: the event that opened the window was taken by the
    // caller, and one key press is one event, so whatever is queued now is
    // the user's first key for the window.
    bool bResult = false;
    // Cleared by the first event that is not empty, of whatever kind, so a "?" typed later reaches
    // the edit box.
    bool bFirst = true;
    for (;;) {
        T_GuiEvent ev = vGetEvent();
        if (ev.iCode == 0) {
            // An empty pass skips bDispatchEvent, which otherwise runs the timers, so they are run
            // here.
            app.vRunTimers();
            // A key script (headless runs) types its next key into an idle pass.
            bOfferScriptedKey();
            continue;
        }
        // A keyboard gives "?" and "/", the keys that open the window, as
        // the key and then its character: the character that follows the
        // caller's key is not the user's first search letter (no code or
        // name begins with it).
        if (std::exchange(bFirst, false) && ev.iKind == GUI_EVENT_CHAR && ev.cLength == 1 &&
            (ev.acText[0] == '?' || ev.acText[0] == '/'))
            continue;
        if (ev.iKind == GUI_EVENT_KEY && ev.iCode == 27) break;
        if (ev.iCode == GUI_CODE_CLOSING) {
            // Closing leaves at once, without putting the background back.
            app.vRemoveControl(&d);
            return false;
        }
        // Called directly because bDispatchEvent gives keys to the focused control, here the edit
        // box, and the dialog would miss Enter and the list keys.
        if (ev.iKind == GUI_EVENT_KEY) d.vOnKey(&ev);
        // A left press outside the window closes it without a choice; the border positions
        // themselves still count as inside.
        if (ev.iKind == GUI_EVENT_MOUSE && ev.iCode == kLeftDown &&
            (ev.iX < left || ev.iX > left + 13 * F || ev.iY < top || ev.iY > top + h))
            break;
        app.bDispatchEvent(&ev);
        if (d.m_bChosen) {
            bResult = true;
            break;
        }
    }
    d.vRestoreBackground();
    app.vRemoveControl(&d);
    return bResult;
}

}  // namespace N_GUI
