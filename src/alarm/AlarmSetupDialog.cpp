/*
 * Runs the full-screen alarm manager, with the groups in one list and the current group's
 * conditions in the other, and the small dialog for the popup display time. Typed keys, button
 * clicks and menu answers meet in iOnDialogKey, which takes the dialog-wide keys and passes the
 * rest to the handler of the focused list. Rows carry indexes into the session's model, so adding,
 * removing or swapping is followed by a refill. Edits reach the model at once; leaving by ESC or
 * TAB runs the save, whose result bDoModal returns.
 */
#include "alarm/AlarmSetupDialog.h"

#include "alarm/AlarmManager.h"
#include "alarm/AlarmResultDialogs.h"
#include "alarm/AlarmSettings.h"
#include "alarm/AlarmStockStore.h"
#include "alarm/CommodityDialogs.h"
#include "alarm/ConditionInfoDialog.h"
#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyNameTable.h"
#include "display/MessageBoxes.h"
#include "display/TextOut.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/DamagedFile.h"
#include "foundation/WholeFile.h"
#include "foundation/DataSetTableBody.h"
#include "frame/HelpMenus.h"
#include "frame/PopMenuWindow.h"
#include "gui/Application.h"
#include "gui/KeyInDialog.h"
#include "gui/TextBase.h"
#include "gui/YesNoDialog.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

namespace N_TarnAlarm {

namespace {

// Both hooks are optional: while one is empty, the session's own save sequence or the built-in
// condition dialog is used. They are shared by every dialog of the process.
PFN_AlarmManagerSave g_fnAlarmManagerSave;
PFN_EditAlarmCondition g_fnEditAlarmCondition;

constexpr int32_t kiSetupFrame = 14;

// Seconds whose milliseconds a 32-bit timer holds.
constexpr int64_t kMaxDisplaySeconds = INT32_MAX / 1000;
// The limit is 2147483 seconds: times 1000 that is 2147483000, which still fits in 32 bits, while
// one second more would overflow. The check must come before any multiplication by 1000.
bool bDisplaySecondsFit(int64_t ll) { return ll >= -kMaxDisplaySeconds && ll <= kMaxDisplaySeconds; }

std::string sSetupMenu() {
    static const N_Frame::T_HelpMenuRow kRows[] = {
        {"ESC", "ESC", "返回", "\n    ", " "},
        {"TAB", "TAB", "警示股設定", "\n    ", " ", 0, N_Frame::E_HelpMenuRow::Item, "\n"},
    };
    return N_Frame::sHelpMenuText(kRows, false);
}

// The layout and the button widths are multiples of this height, so a font size of zero or less is
// replaced by 24 to keep them from collapsing.
int32_t iSetupFont() {
    const int f = iGetFontSize();
    return f > 0 ? f : 24;
}

// The letter c must be given in upper case: 'G' then matches both "G" and "g", while a lower-case
// c would match only itself.
bool bSetupKeyIs(int32_t iKey, char c) { return iKey == c || iKey == std::tolower(static_cast<unsigned char>(c)); }

int iScreenIndexForTrace() { return rFolderEnvironment().iCurrentScreenIndex(); }

}  // namespace

void vSetAlarmManagerSaver(PFN_AlarmManagerSave fn) { g_fnAlarmManagerSave = std::move(fn); }
void vSetAlarmConditionEditor(PFN_EditAlarmCondition fn) { g_fnEditAlarmCondition = std::move(fn); }

bool bRunAlarmManagerSave(N_Alarm::T_AlarmManagerSession& r) {
    if (g_fnAlarmManagerSave) return g_fnAlarmManagerSave(r);
    return r.bSaveSequence();
}

// Lenient reading: blanks, one sign, then digits up to the first other character, so " -12x" gives
// -12 and an empty text gives 0. Once the value reaches 100000000 no more digits are taken; the
// largest result is 999999999, which fits the return type.
int32_t iDisplayTimeText(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    bool bNegative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) bNegative = s[i++] == '-';
    int64_t ll = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && ll < 100000000) ll = ll * 10 + (s[i++] - '0');
    return static_cast<int32_t>(bNegative ? -ll : ll);
}

// ---- the display time ----------------------------------------------------------------

C_SetDisplayTimeDialog::C_SetDisplayTimeDialog() {
    const int32_t h = iSetupFont();
    m_oCaption.vSetFontSize(h);
    m_oCaption.vSetTextColor(15, 0);
    m_oCaption.vSetBkColor(0, 0);
    m_oCaption.m_iHAlign = N_GUI::N_Controls::ALIGN_LEFT;
    m_oCaption.vSetText("訊息停留時間  : ");
    N_DialogBoxes::vSetTextStyle(m_oEdit, 15, 8);
    m_oEdit.vSetFontSize(h);
    vAddChild(&m_oCaption);
    vAddChild(&m_oEdit);
    m_oEdit.vSetFocus(true);
    vSetValue(3);
}

C_SetDisplayTimeDialog::~C_SetDisplayTimeDialog() = default;

void C_SetDisplayTimeDialog::vSetValue(int32_t iSeconds) {
    // Zero or a negative time opens the box with 3. This holds only for the value shown at the
    // start; bDoModal accepts a typed 0.
    m_iValue = iSeconds > 0 ? iSeconds : 3;
    m_oEdit.vSetTextOfEdit(std::to_string(m_iValue));
}

std::string C_SetDisplayTimeDialog::sGetInputText() const { return m_oEdit.sGetText(); }

// The caption as wide as its text at half a font height per byte, the edit
// box beside it to the frame, both on the middle row.
void C_SetDisplayTimeDialog::vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) {
    C_Control::vSetRect(x, y, iWidth, iHeight);
    const int32_t h = iSetupFont();
    const int32_t w = static_cast<int32_t>(m_oCaption.m_sText.size()) * (h / 2);
    const int32_t yRow = y + (iHeight - h) / 2;
    m_oCaption.vSetRect(x + 3, yRow, w, h);
    // What is left of the width after the caption and the three-pixel margin on both sides goes to
    // the edit box, held at 0 when the caption alone is wider than the dialog.
    m_oEdit.vSetRect(x + 3 + w, yRow, std::max(0, iWidth - 6 - w), h);
}

void C_SetDisplayTimeDialog::vDraw() {
    N_GUI::vFillScreenRect(m_iX, m_iY, iRight(), iBottom(), 0);
    N_GUI::vFrameScreenRect(m_iX, m_iY, iRight(), iBottom(), kiSetupFrame);
    m_oCaption.vDraw();
    m_oEdit.vDraw();
}

bool C_SetDisplayTimeDialog::bDoModal() {
    N_GUI::C_Application app;
    app.vAddControl(this);
    m_oEdit.vSetFocus(true);
    // The value it opens with is selected: typing replaces it.
    if (N_GUI::N_Controls::C_TextBase* t = m_oEdit.pText()) t->vSelectAll();
    const int32_t h = iSetupFont();
    // Ten font heights wide and two high plus the margins: a height of 24 gives a box of 246 by
    // 54, centred on the screen.
    const int32_t W = 10 * h + 6, H = 2 * h + 6;
    vSetRect((iGetScreenWidth() - W) / 2, (iGetScreenHeight() - H) / 2, W, H);
    // The screen behind the box has to be kept before the first draw, since vRestoreBackground
    // puts it back once the loop ends.
    vSaveBackground();
    vDraw();
    const int iNoButton = 0;
    const bool bConfirmed = N_DialogBoxes::bRunOkCancelLoop(app, iNoButton);
    const std::string sText = sGetInputText();
    vRestoreBackground();
    app.vRemoveControl(this);
    // On a cancel, as on a time out of range below, m_iValue keeps the value it was opened with.
    if (!bConfirmed) return false;
    const int32_t i = iDisplayTimeText(sText);
    // The timer is kept in milliseconds in 32 bits: only seconds whose
    // milliseconds it holds are taken. 0 and below are taken as typed: the
    // popups then close at once, and the button shows no seconds.
    if (!bDisplaySecondsFit(i)) {
        iBugOut(0, "[Alarm] 訊息停留時間 %d 秒超出範圍: 未變更", static_cast<int>(i));
        return false;
    }
    m_iValue = i;
    return true;
}

// ---- the manager ---------------------------------------------------------------------

C_AlarmSetupDialog::C_AlarmSetupDialog(std::unique_ptr<N_Alarm::T_AlarmManagerSession> pSession)
    : m_sAlarmStockFile(N_OldAlarmUserInterface::sAlarmStockFilePath()), m_pSession(std::move(pSession)) {
    // A null session is replaced by an empty one, so later code can dereference m_pSession;
    // whether there is a model to work on is still asked through bHasModel.
    if (!m_pSession) m_pSession = std::make_unique<N_Alarm::T_AlarmManagerSession>();
    const int32_t h = iSetupFont();
    m_oTitle.vSetFontSize(h);
    m_oTitle.vSetText("即 時 警 示");
    for (N_GUI::N_Controls::C_Lable& l : m_aButtons) {
        l.vSetFontSize(h);
        l.vSetTextColor(11, 0);
        l.vSetBkColor(0, 0);
        N_GUI::N_Controls::vEnableLabelHover(l);
    }
    // A click only posts the button's key, so it takes the same way through iOnDialogKey as typing
    // and acts on the focused list. The order must match the texts set in vShowButtons: index 3 is
    // DEL in both. The array is static so that the handlers, which capture nothing, can read it.
    static const int32_t kaButtonKeys[7] = {'T', 'A', 'C', KEY_DEL, 'G', 'H', 'R'};
    static const N_GUI::PFN_GuiHandler kaPost[7] = {
        [](void*, N_GUI::T_GuiEvent*) { bPostKey(kaButtonKeys[0], 0); },
        [](void*, N_GUI::T_GuiEvent*) { bPostKey(kaButtonKeys[1], 0); },
        [](void*, N_GUI::T_GuiEvent*) { bPostKey(kaButtonKeys[2], 0); },
        [](void*, N_GUI::T_GuiEvent*) { bPostKey(kaButtonKeys[3], 0); },
        [](void*, N_GUI::T_GuiEvent*) { bPostKey(kaButtonKeys[4], 0); },
        [](void*, N_GUI::T_GuiEvent*) { bPostKey(kaButtonKeys[5], 0); },
        [](void*, N_GUI::T_GuiEvent*) { bPostKey(kaButtonKeys[6], 0); },
    };
    for (int i = 0; i < 7; ++i) m_aButtons[i].vSetEventHandler(MOUSE_LBUTTON_DOWN, this, kaPost[i]);
    for (C_SelectListBox* l : {&m_oGroups, &m_oConditions}) {
        l->vSetFontSize(h);
        l->m_bReorder = 1;
    }
    // The notice record does not carry its code: one handler per code.
    m_oGroups.vSetNotifyHandler(SELECT_LIST_CURSOR, this, [](void* p, N_GUI::T_GuiEvent* e) {
        e->iCode = SELECT_LIST_CURSOR;
        vOnGroupNotice(p, e);
    });
    m_oGroups.vSetNotifyHandler(SELECT_LIST_SWAP, this, [](void* p, N_GUI::T_GuiEvent* e) {
        e->iCode = SELECT_LIST_SWAP;
        vOnGroupNotice(p, e);
    });
    m_oGroups.vSetNotifyHandler(SELECT_LIST_MARK, this, [](void* p, N_GUI::T_GuiEvent* e) {
        e->iCode = SELECT_LIST_MARK;
        vOnGroupNotice(p, e);
    });
    m_oConditions.vSetNotifyHandler(SELECT_LIST_SWAP, this, [](void* p, N_GUI::T_GuiEvent* e) {
        e->iCode = SELECT_LIST_SWAP;
        vOnConditionNotice(p, e);
    });
    m_oConditions.vSetNotifyHandler(SELECT_LIST_MARK, this, [](void* p, N_GUI::T_GuiEvent* e) {
        e->iCode = SELECT_LIST_MARK;
        vOnConditionNotice(p, e);
    });
    vAddChild(&m_oTitle);
    vAddChild(&m_oMark);
    for (N_GUI::N_Controls::C_Lable& l : m_aButtons) vAddChild(&l);
    vAddChild(&m_oGroups);
    vAddChild(&m_oConditions);

    // Loaded first: without a kernel the time shown is the one of ALARM.SET.
    if (bHasModel()) (*m_pSession)->bAlarmManLoadSettings();
    // The model keeps milliseconds and the dialog whole seconds; the division drops the rest, so
    // 3500 is shown as 3.
    m_iDisplaySeconds = bHasModel() ? (*m_pSession)->iAlarmManMessageTimer() / 1000 : 0;
    // Groups are filled first, because the condition list is built from the row selected among
    // them.
    vFillGroupList();
    vFillConditionList();
    m_iFocusList = 1;
    vShowButtons();
}

C_AlarmSetupDialog::~C_AlarmSetupDialog() = default;

bool C_AlarmSetupDialog::bHasModel() const { return m_pSession && m_pSession->bValid(); }

std::string C_AlarmSetupDialog::sDamagedMessage() const {
    // A file that could not be read is asked about before a damaged one, as the two get different
    // messages. An empty result means there is nothing to tell the user.
    if (bHasModel() && bThereButUnread((*m_pSession)->eAlarmManFileRead())) {
        // Said here at every open: a refused save of it then says nothing more.
        (void)sUnreadFileMessageOnce((*m_pSession)->sAlarmManFolder() + "ALARM.SET");
        return sUnreadFileMessage("ALARM.SET", (*m_pSession)->eAlarmManFileRead());
    }
    if (!bHasModel() || !(*m_pSession)->bAlarmManDamaged()) return "";
    const std::string& sCopy = (*m_pSession)->sAlarmManDamagedCopy();
    return sDamagedFileMessage("ALARM.SET", sCopy);
}

// Returns the group's index in the model, or -1 on the add row or with no selection. The row
// number must not be used for this: with group 1 hidden, row 1 stands for group 2.
int32_t C_AlarmSetupDialog::iCurrentGroup() const {
    const int r = m_oGroups.iGetCurSel();
    if (r < 0 || m_oGroups.bIsTitle(r)) return -1;
    return m_oGroups.iGetCurValue();
}

int32_t C_AlarmSetupDialog::iCurrentGroupType() const {
    const int32_t g = iCurrentGroup();
    // 6 is the answer for no group as well as for an unknown type, so the comparisons with types 0
    // to 4 all fail.
    if (g < 0 || !bHasModel()) return 6;
    return m_pSession->operator->()->iAlarmManGroupType(static_cast<uint32_t>(g));
}

void C_AlarmSetupDialog::vFillGroupList() {
    const int iKeep = m_oGroups.iGetCurSel();
    // Marks, texts and values are parallel lists, one entry per row, and have to be emptied
    // together.
    m_oGroups.m_oMarks.m_vItems.clear();
    m_oGroups.m_oTexts.m_vItems.clear();
    m_oGroups.m_vValues.clear();
    if (bHasModel()) {
        N_Alarm::C_AlarmManager& m = m_pSession->rManager();
        const N_Alarm::T_AlarmGroupList& v = m.vGroups();
        for (size_t i = 0; i < v.size(); ++i) {
            // Hidden groups are skipped, but the value stored for the next row is still its
            // position in the model, not its row.
            if (m.iAlarmManGroupType(static_cast<uint32_t>(i)) == 4 && !m_bShowHidden) continue;
            m_oGroups.vAddItem(v[i].Switch != 0, v[i].Name, static_cast<int32_t>(i));
        }
    }
    m_oGroups.vAddTitle(kszAddGroupItem);
    // The cursor stays on its row where it can. After the last of five rows is gone, 4 becomes 3,
    // and a former -1 becomes 0. The add row put in above keeps the count at 1 or more, so the
    // clamp range is valid.
    m_oGroups.m_oTexts.iSetCurSel(std::clamp(iKeep, 0, m_oGroups.iGetCount() - 1));
    m_oGroups.m_oMarks.iSetCurSel(m_oGroups.m_oTexts.iGetCurSel());
}

void C_AlarmSetupDialog::vFillConditionList() {
    const int iKeep = m_oConditions.iGetCurSel();
    m_oConditions.m_oMarks.m_vItems.clear();
    m_oConditions.m_oTexts.m_vItems.clear();
    m_oConditions.m_vValues.clear();
    // The cache holds one entry per condition row, in row order, and vEditCondition looks its
    // starting values up by row. Every condition added to the list below therefore also needs its
    // push to the cache.
    m_vCache.clear();
    const int r = m_oGroups.iGetCurSel();
    // The add row is recognised by its text. With it current, the condition list stays empty and
    // m_bAddGroupCurrent keeps the focus from moving there.
    m_bAddGroupCurrent = r < 0 || m_oGroups.sGetText(r) == kszAddGroupItem;
    if (m_bAddGroupCurrent || !bHasModel()) return;
    N_Alarm::C_AlarmManager& m = m_pSession->rManager();
    const int32_t g = m_oGroups.iGetCurValue();
    if (g < 0 || g >= m.iAlarmManGroupCount()) return;
    const uint32_t uG = static_cast<uint32_t>(g);
    const N_Alarm::T_AlarmGroup& tGroup = m.vGroups()[uG];
    const bool bTrend = m.iAlarmManGroupType(uG) == 1;
    for (size_t i = 0; i < tGroup.Conditions.size(); ++i) {
        const N_Alarm::T_AlarmCondition& c = tGroup.Conditions[i];
        const uint32_t uC = static_cast<uint32_t>(i);
        T_ConditionInfo t;
        t.m_sItemName = m.sAlarmManText(uG, uC);
        t.m_sDecFile = sDecFileForDialog(c.DecFile);
        t.m_sDecCondID = c.DecCondID;
        // Trend-line conditions show just their text. Their cache entry has only name, file and
        // identifier, which is enough because iOnConditionKey does not let ENTER edit them.
        if (bTrend) {
            m_vCache.push_back(t);
            m_oConditions.vAddItem(c.Switch != 0, c.Text, static_cast<int32_t>(i));
            continue;
        }
        t.m_sMode = m.sAlarmManAlarmModeText(uG, uC);
        t.m_iPeriodType = c.PeriodType;
        t.m_iPeriodCount = c.PeriodCount;
        t.m_vArguments = c.Argument;
        t.m_vStockID.assign(c.StockID.begin(), c.StockID.end());
        std::string s;
        if (t.m_vStockID.empty()) {
            s = "----  ";
        } else {
            const std::string& sFirst = t.m_vStockID.front();
            // The first character is a kind mark and is not shown. A lone "02330" reads "2330",
            // its name when one is found, then two blanks; with more commodities, two dots replace
            // the blanks. Only texts marked '0' are looked up by name.
            std::string sShown = sFirst.size() > 1 ? sFirst.substr(1) : std::string();
            std::string sName;
            if (!sFirst.empty() && sFirst[0] == '0' && rAlarmResultServices().bNameOfCode(sShown, sName))
                sShown += " " + sName;
            s = sShown + (t.m_vStockID.size() == 1 ? "  " : "..");
        }
        s += t.m_sItemName;
        // Argument values follow in brackets, formatted as in the gathered labels: 5 and 0.5 are
        // shown as "(5,0.5)".
        if (!t.m_vArguments.empty()) {
            s += "(";
            for (size_t a = 0; a < t.m_vArguments.size(); ++a)
                s += (a ? "," : "") + N_Alarm::sFormatArgument(t.m_vArguments[a]);
            s += ")";
        }
        m_vCache.push_back(t);
        m_oConditions.vAddItem(c.Switch != 0, s, static_cast<int32_t>(i));
    }
    if (!bTrend) m_oConditions.vAddTitle(kszAddConditionItem);
    // A trend-line group gets no add row, so its list can be empty; clamping to an upper bound of
    // -1 would then be invalid.
    if (m_oConditions.iGetCount() > 0) {
        m_oConditions.m_oTexts.iSetCurSel(std::clamp(iKeep, 0, m_oConditions.iGetCount() - 1));
        m_oConditions.m_oMarks.iSetCurSel(m_oConditions.m_oTexts.iGetCurSel());
    }
}

void C_AlarmSetupDialog::vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) {
    C_Control::vSetRect(x, y, iWidth, iHeight);
    const int32_t h = iSetupFont();
    m_oTitle.vSetRect(x, y, iWidth, h);
    m_oMark.vSetRect(x, y, 3 * h, h);
    // Frames are stored as left, top, width and height, while the drawing calls take right and
    // bottom edges; vDraw converts them. The frame has to be set before vShowButtons, which places
    // the buttons from it.
    m_aFrame[0] = x + 10;
    m_aFrame[1] = y + h + 10;
    m_aFrame[2] = iWidth - 20;
    m_aFrame[3] = iHeight - h - 20;
    const int32_t bx = m_aFrame[0] + 3, by = m_aFrame[1] + 3, bh = h + 2;
    const int32_t ax = bx, ay = by + bh;
    const int32_t aw = m_aFrame[0] + m_aFrame[2] - 3 - ax, ah = m_aFrame[1] + m_aFrame[3] - ay;
    // The groups get three tenths of the inner width and the conditions seven. An inner width of
    // 998 splits into 299 and 699.
    const int32_t gw = static_cast<int32_t>(std::lround(aw * 0.3));
    const int32_t cw = static_cast<int32_t>(std::lround(aw * 0.7));
    const int32_t aG[4] = {ax, ay, gw, ah}, aC[4] = {ax + gw, ay, cw, ah};
    std::copy(aG, aG + 4, m_aGroupPanel);
    std::copy(aC, aC + 4, m_aConditionPanel);
    m_oGroups.vSetRect(ax + 2, ay + 2, gw - 4, ah - 4);
    m_oConditions.vSetRect(ax + gw + 2, ay + 2, cw - 4, ah - 4);
    if (m_iFocusList == 1 || m_iFocusList == 2) vShowButtons();
}

void C_AlarmSetupDialog::vShowButtons() {
    const int32_t h = iSetupFont();
    // Only a positive time is named on the button. Since this changes the length of the text, the
    // buttons are laid out again below after every change.
    m_aButtons[0].vSetText(m_iDisplaySeconds > 0 ? "顯示" + std::to_string(m_iDisplaySeconds) + "秒(T)" : "顯示(T)");
    static const char* const kaTexts[6] = {"全選(A)", "全取消(C)", "移除(DEL)", "驗證(G)", "歷史(H)", "重整(R)"};
    for (int i = 0; i < 6; ++i) m_aButtons[i + 1].vSetText(kaTexts[i]);
    int32_t x = m_aFrame[0] + 3;
    const int32_t y = m_aFrame[1] + 3 + 1;
    for (N_GUI::N_Controls::C_Lable& l : m_aButtons) {
        // Each width follows from the text's byte count at half a font height per byte, and half a
        // height separates neighbours. Texts must be set before this loop, or the rectangles would
        // fit the old ones.
        const int32_t w = static_cast<int32_t>(l.m_sText.size()) * (h / 2);
        l.vSetRect(x, y, w, h);
        x += w + h / 2;
    }
}

void C_AlarmSetupDialog::vDraw() {
    // The background is cleared first, as it would otherwise cover the frames and lists drawn
    // after it.
    N_GUI::vFillScreenRect(m_iX, m_iY, iRight(), iBottom(), 0);
    auto vFrame = [](const int32_t* a) { N_GUI::vFrameScreenRect(a[0], a[1], a[0] + a[2], a[1] + a[3], kiSetupFrame); };
    vFrame(m_aFrame);
    vFrame(m_aGroupPanel);
    vFrame(m_aConditionPanel);
    m_oTitle.vDraw();
    m_oMark.vDraw();
    m_oGroups.vDraw();
    m_oConditions.vDraw();
    for (N_GUI::N_Controls::C_Lable& l : m_aButtons) l.vDraw();
}

void C_AlarmSetupDialog::vFocusGroups() {
    for (N_GUI::N_Controls::C_ListBox* l : {&m_oGroups.m_oMarks, &m_oGroups.m_oTexts}) {
        l->m_iCurBkColor = 1;
        l->m_bShowCursor = 1;
    }
    // The conditions are rebuilt for the group under the cursor before their cursor is hidden, so
    // the right side matches the group that now has the focus.
    vFillConditionList();
    for (N_GUI::N_Controls::C_ListBox* l : {&m_oConditions.m_oMarks, &m_oConditions.m_oTexts}) l->m_bShowCursor = 0;
    m_iFocusList = 1;
    vShowButtons();
    vDraw();
}

void C_AlarmSetupDialog::vFocusConditions() {
    // The basic group's conditions cannot take the focus, so the groups get it back. On the add
    // row nothing changes at all. Callers that need to know whether the move worked must look at
    // m_iFocusList afterwards, as the mouse code in bDoModal does.
    if (iCurrentGroupType() == 2) {
        vFocusGroups();
        return;
    }
    if (m_bAddGroupCurrent) return;
    // The group's cursor stays visible in another colour, so the user still sees whose conditions
    // are being worked on.
    for (N_GUI::N_Controls::C_ListBox* l : {&m_oGroups.m_oMarks, &m_oGroups.m_oTexts}) l->m_iCurBkColor = 8;
    for (N_GUI::N_Controls::C_ListBox* l : {&m_oConditions.m_oMarks, &m_oConditions.m_oTexts}) {
        l->m_iCurBkColor = 1;
        l->m_bShowCursor = 1;
    }
    // Marks and texts are two list boxes that act as one, so the mark column's cursor is brought
    // to the text's row.
    m_oConditions.m_oMarks.iSetCurSel(m_oConditions.m_oTexts.iGetCurSel());
    m_iFocusList = 2;
    vShowButtons();
    vDraw();
}

void C_AlarmSetupDialog::vOnGroupNotice(void* p, N_GUI::T_GuiEvent* e) {
    auto* d = static_cast<C_AlarmSetupDialog*>(p);
    // The event is the front part of a larger notice record. Element 1 of aiData is the value of
    // the row concerned, 2 its new mark, and 3 the value of the other row in a swap; a negative
    // value is no group and is ignored.
    auto* n = static_cast<T_SelectListNotice*>(e);
    if (!d->bHasModel()) return;
    N_Alarm::C_AlarmManager& m = d->m_pSession->rManager();
    if (e->iCode == SELECT_LIST_MARK) {
        const int32_t g = n->aiData[1];
        if (g < 0) return;
        const bool bOn = n->aiData[2] != 0;
        m.vAlarmManSetGroupSwitch(static_cast<uint32_t>(g), bOn);
        // The basic group's switch is also kept in the alarm-stock file, so both places are
        // written together.
        if (m.iAlarmManGroupType(static_cast<uint32_t>(g)) == 2)
            N_OldAlarmUserInterface::bSetAlarmStockSwitch(d->m_sAlarmStockFile, bOn);
    } else if (e->iCode == SELECT_LIST_SWAP) {
        if (n->aiData[1] < 0 || n->aiData[3] < 0) return;
        m.vAlarmManSwapGroups(static_cast<uint32_t>(n->aiData[1]), static_cast<uint32_t>(n->aiData[3]));
        // After the swap the indexes in the rows no longer fit the model's order, so both lists
        // are rebuilt before anything else can use them.
        d->vFillGroupList();
        d->vFillConditionList();
        d->vDraw();
    } else {
        // What remains is a cursor move: another group is current and its conditions have to be
        // shown.
        d->vFillConditionList();
        d->vDraw();
    }
}

void C_AlarmSetupDialog::vOnConditionNotice(void* p, N_GUI::T_GuiEvent* e) {
    auto* d = static_cast<C_AlarmSetupDialog*>(p);
    auto* n = static_cast<T_SelectListNotice*>(e);
    const int32_t g = d->iCurrentGroup();
    if (!d->bHasModel() || g < 0) return;
    N_Alarm::C_AlarmManager& m = d->m_pSession->rManager();
    if (e->iCode == SELECT_LIST_MARK) {
        if (d->iCurrentGroupType() == 2) {
            // The model is left alone here; the refill shows the switch it holds.
            d->vFillConditionList();  // the basic group's conditions follow the alarm-stock screen
            d->vDraw();
            return;
        }
        if (n->aiData[1] >= 0)
            m.vAlarmManSetSwitch(static_cast<uint32_t>(g), static_cast<uint32_t>(n->aiData[1]),
                                          n->aiData[2] != 0);
    } else if (e->iCode == SELECT_LIST_SWAP) {
        // Swapped by their positions in the group: the rows' values.
        if (n->aiData[1] >= 0 && n->aiData[3] >= 0)
            m.vAlarmManSwapConditions(static_cast<uint32_t>(g), static_cast<uint32_t>(n->aiData[1]),
                                      static_cast<uint32_t>(n->aiData[3]));
        d->vFillConditionList();
        d->vDraw();
    }
}

void C_AlarmSetupDialog::vMarkAll(C_SelectListBox& l, bool bOn) {
    // Only rows whose mark differs are set, and the add row is passed over because it stands for
    // no entry.
    for (int r = 0; r < l.iGetCount(); ++r)
        if (!l.bIsTitle(r) && l.bIsMarked(r) != bOn) l.vSetMark(r, bOn);
    vDraw();
}

// Returns 1 when the key is used up and 0 when the focused list should have it. The dialog-wide
// keys are tested first, so they work alike in both lists; ENTER, DEL, A, C and the sideways
// arrows depend on the focus.
int32_t C_AlarmSetupDialog::iOnDialogKey(int32_t iKey) {
    if (iKey == KEY_TAB) {
        // Only a flag is set: the loop in bDoModal sees it after the key and leaves by way of the
        // save.
        m_bLeaveToAlarmStocks = true;
        return 1;
    }
    if (bSetupKeyIs(iKey, 'G')) {
        vTestConditions();
        return 1;
    }
    if (bSetupKeyIs(iKey, 'H')) {
        vShowHistory();
        return 1;
    }
    if (bSetupKeyIs(iKey, 'R')) {
        vRecomputeCurrent();
        return 1;
    }
    if (bSetupKeyIs(iKey, 'T')) {
        vSetDisplayTime();
        return 1;
    }
    if (iKey == (KEY_CTRL | 'E')) {
        // Showing or hiding the hidden groups shifts the rows, so the cursor may land on another
        // group; the conditions are refilled for that reason.
        m_bShowHidden = !m_bShowHidden;
        vFillGroupList();
        vFillConditionList();
        vDraw();
        return 1;
    }
    if (iKey == KEY_REDRAW) {
        // The layout is computed again from the current screen size, not just redrawn.
        vSetRect(0, 0, iGetScreenWidth(), iGetScreenHeight());
        vDraw();
        return 1;
    }
    if (m_iFocusList == 1) return iOnGroupKey(iKey);
    if (m_iFocusList == 2) return iOnConditionKey(iKey);
    return 0;
}

int32_t C_AlarmSetupDialog::iOnGroupKey(int32_t iKey) {
    const int32_t g = iCurrentGroup();
    const int32_t iType = iCurrentGroupType();
    if (g >= 0) {
        // Only user groups, type 0, may be renamed or removed. The key is still reported as used,
        // so it does not reach the list. On the add row g is -1 and the test is skipped, which
        // lets ENTER create a group.
        if ((iKey == KEY_ENTER || iKey == KEY_DEL) && iType != 0) return 1;
        if (iKey == KEY_RIGHT && (iType == 2 || iType == 4)) return 1;
    }
    switch (iKey) {
    case KEY_ENTER: {
        std::string sName = g >= 0 ? m_oGroups.sGetText(m_oGroups.iGetCurSel()) : std::string();
        // The hook, when set, stands in for the dialog. Either way sName goes in as the present
        // name, empty for a new group, and is replaced by the typed one on confirmation.
        const bool bOk = m_fnAskGroupName ? m_fnAskGroupName(sName) : [&] {
            C_GroupInfoDialog dlg;
            dlg.m_oEdit.vSetTextOfEdit(sName);
            if (!dlg.bDoModal()) return false;
            sName = dlg.sGetInputText();
            return true;
        }();
        if (bOk && bHasModel() && !sName.empty()) {
            // Without a current group a user group is added; otherwise the current one gets the
            // new name. A cancelled or empty name reaches neither branch.
            if (g < 0)
                (*m_pSession)->iAlarmManAddGroup(sName.c_str(), 0);
            else
                (*m_pSession)->vAlarmManSetGroupName(static_cast<uint32_t>(g), sName);
            vFillGroupList();
            vFillConditionList();
        }
        vDraw();
        return 1;
    }
    case 'A':
    case 'a':
    case 'C':
    case 'c':
        vMarkAll(m_oGroups, iKey == 'A' || iKey == 'a');
        return 1;
    case KEY_RIGHT:
        if (!m_bAddGroupCurrent && m_oConditions.iGetCount() > 0) vFocusConditions();
        return 1;
    case KEY_DEL:
        if (g >= 0 && bHasModel()) {
            (*m_pSession)->bAlarmManRemoveGroup(static_cast<uint32_t>(g));
            vFillGroupList();
            vFillConditionList();
            vDraw();
        }
        return 1;
    default:
        break;
    }
    return 0;  // the arrows and SPACE reach the list through the dispatch
}

int32_t C_AlarmSetupDialog::iOnConditionKey(int32_t iKey) {
    const int32_t iType = iCurrentGroupType();
    if (iCurrentGroup() >= 0) {
        // Trend-line conditions can be removed here but not edited; those of a hidden group can be
        // neither.
        if (iKey == KEY_ENTER && (iType == 1 || iType == 4)) return 1;
        if (iKey == KEY_DEL && iType == 4) return 1;
    }
    switch (iKey) {
    case KEY_ENTER:
        vEditCondition();
        return 1;
    case 'A':
    case 'a':
    case 'C':
    case 'c':
        vMarkAll(m_oConditions, iKey == 'A' || iKey == 'a');
        return 1;
    case KEY_LEFT:
        vFocusGroups();
        return 1;
    case KEY_DEL: {
        const int r = m_oConditions.iGetCurSel();
        const int32_t g = iCurrentGroup();
        // The add row cannot be removed. The refill that follows is needed because the conditions
        // behind the removed one move up by one index.
        if (r >= 0 && !m_oConditions.bIsTitle(r) && g >= 0 && bHasModel()) {
            (*m_pSession)->vAlarmManRemoveCondition(static_cast<uint32_t>(g),
                                                   static_cast<uint32_t>(m_oConditions.iGetCurValue()));
            vFillConditionList();
            vDraw();
        }
        return 1;
    }
    default:
        break;
    }
    return 0;
}

void C_AlarmSetupDialog::vEditCondition() {
    const int32_t g = iCurrentGroup();
    const int r = m_oConditions.iGetCurSel();
    if (g < 0 || r < 0 || !bHasModel()) return;
    // ENTER on the add row makes a new condition from empty values; on any other row it edits the
    // one there.
    const bool bAdd = m_oConditions.bIsTitle(r);
    T_ConditionInfo t;
    if (!bAdd && static_cast<size_t>(r) < m_vCache.size()) t = m_vCache[static_cast<size_t>(r)];
    // A copy is kept to see whether the decision itself was changed. If just the period,
    // arguments, mode or commodities differ, vAlarmManSetDecision is not called.
    const T_ConditionInfo tBefore = t;
    if (g_fnEditAlarmCondition ? g_fnEditAlarmCondition(t) : bEditConditionInDialog(t)) {
        N_Alarm::C_AlarmManager& m = m_pSession->rManager();
        const uint32_t uG = static_cast<uint32_t>(g);
        int32_t c = bAdd ? -1 : m_oConditions.iGetCurValue();
        if (bAdd) {
            // The dialog names a built-in condition by an empty decision file, so the file is
            // mapped back to the model's form here and in the change below.
            c = m.iAlarmManAddCondition(uG, sDecFileForModel(t.m_sDecFile).c_str(), t.m_sDecCondID.c_str());
        } else if (t.m_sDecFile != tBefore.m_sDecFile || t.m_sDecCondID != tBefore.m_sDecCondID) {
            m.vAlarmManSetDecision(uG, static_cast<uint32_t>(c), sDecFileForModel(t.m_sDecFile), t.m_sDecCondID);
        }
        // A negative index means that nothing was added, and there is no condition to set values
        // on. These calls come after the decision is in place, so the values typed by the user are
        // the last ones written.
        if (c >= 0) {
            const uint32_t uC = static_cast<uint32_t>(c);
            m.vAlarmManSetPeriod(uG, uC, t.m_iPeriodType, t.m_iPeriodCount);
            m.vAlarmManSetConditionArgs(uG, uC, t.m_vArguments);
            m.vAlarmManSetAlarmMode(uG, uC, t.m_sMode);
            m.vAlarmManSetConditionStocks(uG, uC, t.m_vStockID);
        }
        vFillConditionList();
    }
    vDraw();
}

void C_AlarmSetupDialog::vSetDisplayTime() {
    // With no positive time set, the question starts from 3, the same value the dialog itself
    // falls back to.
    int32_t i = m_iDisplaySeconds > 0 ? m_iDisplaySeconds : 3;
    const bool bOk = m_fnAskDisplayTime ? m_fnAskDisplayTime(i) : [&] {
        C_SetDisplayTimeDialog dlg;
        dlg.vSetValue(i);
        if (!dlg.bDoModal()) return false;
        i = dlg.iGetValue();
        return true;
    }();
    // The range is checked again because the hook can return any number; both multiplications by
    // 1000 below rely on it.
    if (bOk && bDisplaySecondsFit(i)) {
        m_iDisplaySeconds = i;
        if (bHasModel()) (*m_pSession)->vAlarmManSetMessageTimer(i * 1000);
        if (m_iFocusList == 1 || m_iFocusList == 2) vShowButtons();
        // The time goes to the alarm-stock file as well as to the model, in milliseconds in both.
        N_OldAlarmUserInterface::bSetAlarmStockTime(m_sAlarmStockFile, i * 1000);
    }
    vDraw();
}

bool C_AlarmSetupDialog::bRunSave() {
    if (!m_pSession) return false;
    // An installed saver replaces the session's own sequence entirely, and its answer is passed on
    // unchanged.
    if (g_fnAlarmManagerSave) return g_fnAlarmManagerSave(*m_pSession);
    return m_pSession->bSaveSequence();
}

void C_AlarmSetupDialog::vTestConditions() {
    const int32_t g = iCurrentGroup();
    if (g < 0 || !bHasModel()) return;
    C_DataSetTableBody t;
    if (m_iFocusList == 2) {
        const int r = m_oConditions.iGetCurSel();
        // The row is checked before the save, so asking for a test on the add row costs nothing.
        // The save then precedes the test, taking the edits made so far with it.
        if (r < 0 || m_oConditions.bIsTitle(r)) return;
        bRunSave();
        (*m_pSession)->vAlarmManTestCondition(static_cast<uint32_t>(g), static_cast<uint32_t>(m_oConditions.iGetCurValue()), t);
    } else {
        bRunSave();
        (*m_pSession)->vAlarmManTestGroup(static_cast<uint32_t>(g), t);
    }
    if (m_fnShowTest) {
        m_fnShowTest(t);
    } else {
        C_TestConditionDialog dlg;
        dlg.vSetResult(t);
        dlg.bDoModal();
    }
    vDraw();
}

void C_AlarmSetupDialog::vRecomputeCurrent() {
    const int32_t g = iCurrentGroup();
    if (g < 0 || !bHasModel()) return;
    // -1 stands for the whole group; it is replaced by a condition's index only when the condition
    // list has the focus.
    int32_t c = -1;
    if (m_iFocusList == 2) {
        const int r = m_oConditions.iGetCurSel();
        if (r < 0 || m_oConditions.bIsTitle(r)) return;
        c = m_oConditions.iGetCurValue();
    }
    (*m_pSession)->m_bDirect = 1;
    // The filter limits the coming save to this group or condition. It and the direct flag must be
    // reset afterwards, since the session lives on and the save on leaving would otherwise still
    // be limited.
    m_pSession->vAlarmManSetRallyFilter(g, c);
    bRunSave();
    (*m_pSession)->m_bDirect = 0;
    m_pSession->vAlarmManSetRallyFilter(-1, -1);
    vDraw();
}

void C_AlarmSetupDialog::vShowHistory() {
    const int32_t g = iCurrentGroup();
    if (g < 0 || !bHasModel()) return;
    N_Alarm::T_GroupKeySelection tSel;
    tSel.iGroup = g;
    // With the focus on the groups, iCondition keeps its default of -1, which selects every
    // condition of the group.
    if (m_iFocusList == 2) {
        const int r = m_oConditions.iGetCurSel();
        if (r < 0 || m_oConditions.bIsTitle(r)) return;
        tSel.iCondition = m_oConditions.iGetCurValue();
    }
    C_DataSetTableBody t;
    (*m_pSession)->vAlarmManQueryMessages(tSel, t);
    if (m_fnShowHistory) {
        m_fnShowHistory(t);
    } else {
        C_HistoryMessageDialog dlg;
        dlg.vSetHistory(t);
        dlg.bDoModal();
    }
    vDraw();
}

void C_AlarmSetupDialog::vOnKey(N_GUI::T_GuiEvent* pEvent) {
    if (!pEvent || pEvent->iKind != N_GUI::GUI_EVENT_KEY) return;
    // A key that is not marked as handled is passed on by bDoModal to the focused list, which is
    // how the arrows and SPACE get there.
    if (iOnDialogKey(pEvent->iCode)) pEvent->bHandled = 1;
}

// True only for ESC, which ends the dialog. Other answers act like the typed key and return false;
// TAB still leaves, through the flag that the caller checks next. An unknown key name gives code 0
// and does nothing.
bool C_AlarmSetupDialog::bOnMenuAnswer(const std::string& sReturn) {
    if (sReturn.empty()) return false;
    const int iCode = iKeyNameToCodeSafe(sReturn.c_str());
    if (iCode == KEY_ESC) return true;
    if (iCode == KEY_CLOSING) {
        iBugOut(0, "從警示股離開雲梭星[%d][%d]", iScreenIndexForTrace(), 4562);
        return false;
    }
    if (iCode != 0) iOnDialogKey(iCode);
    return false;
}

bool C_AlarmSetupDialog::bDoModal() {
    N_GUI::C_Application app;
    app.vAddControl(this);
    // The rectangle comes before the focus, because vFocusGroups lays out the buttons and draws
    // inside the frames set here.
    vSetRect(0, 0, iGetScreenWidth(), iGetScreenHeight());
    vFocusGroups();
    vDraw();
    iBugOut(0, "[Alarm] 即 時 警 示 群組[%d] 條件[%d]", bHasModel() ? (*m_pSession)->iAlarmManGroupCount() : 0,
            static_cast<int>(m_vCache.size()));
    // A file that did not read whole is named before anything is edited or saved.
    if (const std::string sDamaged = sDamagedMessage(); !sDamaged.empty()) {
        iBugOut(0, "[Alarm] %s", sDamaged.c_str());
        vShowErrorMessage(0, sDamaged, 5.0f);
        vDraw();
    }
    bool bLeave = false;
    while (!bLeave) {
        N_GUI::T_GuiEvent ev = N_GUI::C_Application::vGetEvent();
        if (ev.iKind == N_GUI::GUI_EVENT_KEY) {
            // A key event with code 0 carries no key; the timers are run in its place and the loop
            // goes on.
            if (ev.iCode == 0) {
                app.vRunTimers();
                continue;
            }
            if (ev.iCode == KEY_ESC) break;
            if (ev.iCode == KEY_CLOSING) {
                iBugOut(0, "從警示股離開雲梭星[%d]", iScreenIndexForTrace());
                app.vRemoveControl(this);
                // Closing the program returns at once without the save at the end of the method;
                // ESC and TAB go through it.
                return false;
            }
            vOnKey(&ev);
            if (m_bLeaveToAlarmStocks) break;
            // What the tables leave (the arrows, SPACE) goes to the list of the focus.
            if (!ev.bHandled && m_iFocusList == 1) m_oGroups.vOnKey(&ev);
            if (!ev.bHandled && m_iFocusList == 2) m_oConditions.vOnKey(&ev);
            continue;
        } else if (ev.iKind == N_GUI::GUI_EVENT_MOUSE) {
            if (ev.iCode == MOUSE_RBUTTON_DOWN) {
                // The menu is shown again for as long as its answer asks for that; any other
                // answer is handled once.
                for (;;) {
                    std::string s = m_fnShowMenu ? m_fnShowMenu(ev.iX, ev.iY, sSetupMenu()) : [&] {
                        N_PopMenu::T_PopMenuHolder h;
                        h.m_pWindow->m_tReader.bParse(sSetupMenu());
                        return N_PopMenu::sShowPopupMenu(h, ev.iX, ev.iY, sSetupMenu());
                    }();
                    if (s == "重新顯示選單") continue;
                    bLeave = bOnMenuAnswer(s);
                    break;
                }
                vDraw();
                if (bLeave || m_bLeaveToAlarmStocks) break;
                continue;
            }
            // The wheel over the group list scrolls it as Ctrl+UP and Ctrl+DOWN do.
            if ((ev.iCode == MOUSE_WHEEL_UP || ev.iCode == MOUSE_WHEEL_DOWN) && m_oGroups.bHitTest(ev.iX, ev.iY)) {
                N_GUI::T_GuiEvent k;
                k.iKind = N_GUI::GUI_EVENT_KEY;
                k.iCode = KEY_CTRL | (ev.iCode == MOUSE_WHEEL_UP ? KEY_UP : KEY_DOWN);
                m_oGroups.vOnKey(&k);
                continue;
            }
            if (ev.iCode == MOUSE_LBUTTON_DBLCLK &&
                (m_oGroups.bHitTest(ev.iX, ev.iY) || m_oConditions.bHitTest(ev.iX, ev.iY))) {
                // A double click acts as ENTER on the focused list: it renames or edits the
                // current entry, or adds one on the add row.
                iOnDialogKey(KEY_ENTER);
                continue;
            }
            if (ev.iCode == MOUSE_LBUTTON_DOWN) {
                // The focus moves before the click is dispatched, so the clicked list is already
                // the active one when it handles the press.
                if (m_oGroups.bHitTest(ev.iX, ev.iY) && m_iFocusList != 1) vFocusGroups();
                if (m_oConditions.bHitTest(ev.iX, ev.iY) && m_iFocusList != 2) vFocusConditions();
                // If the conditions did not get the focus, as with the basic group, the click is
                // dropped here, so it cannot move a cursor or change a mark in them.
                if (m_oConditions.bHitTest(ev.iX, ev.iY) && m_iFocusList != 2) continue;  // the basic group keeps it
            }
        }
        app.bDispatchEvent(&ev);
    }
    // Reached by ESC, TAB and the menu's ESC alike. The control is still registered during the
    // save and is removed only afterwards.
    const bool bResult = bRunSave();
    app.vRemoveControl(this);
    return bResult;
}

}  // namespace N_TarnAlarm
