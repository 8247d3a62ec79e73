/*
 * Edits one alarm condition in a modal dialog: watched commodities on the left, item, period,
 * arguments and mode on the right, two buttons below. m_tCondition is the working copy;
 * vSetCondition fills it, the key handlers change it, and vGetCondition hands it out with the
 * arguments read from the edit boxes. The focus is kept in m_iFocus and m_iArgFocus, which
 * vHighlight turns into colours and control focus. bDoModal repeats vRunConditionDialog until the
 * user cancels or confirms with numbers in all arguments. bEditConditionInDialog wraps the whole
 * run and is installed as the alarm condition editor.
 */
#include "alarm/ConditionInfoDialog.h"

#include "alarm/AlarmMaintenance.h"
#include "alarm/AlarmSetupDialog.h"
#include "alarm/CommodityDialogs.h"
#include "alarm/SelectDecisionDialog.h"
#include "display/MessageBoxes.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "foundation/KeyCode.h"
#include "gui/Application.h"
#include "gui/TextBase.h"
#include "kernel/Commodity.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace N_TarnAlarm {

namespace {

constexpr int32_t kiInfoFrame = 14, kiInfoEditFrame = 8, kiInfoEditFocus = 7, kiInfoFocusBk = 1;
constexpr const char* kaszInfoModes[] = {kszModeOnce, kszModeContinuous};

// Label, period kind and count; for kind 2 the count is in 5-minute units, so 12 is the 60-minute
// line. The first entry is also the fallback of vShowConditionPeriod.
const C_ConditionInfoDialog::T_PeriodEntry kaInfoPeriods[] = {
    {"< 日  線 >", 3, 1}, {"< 週  線 >", 4, 1}, {"< 月  線 >", 5, 1}, {"<  5分線 >", 2, 1},
    {"< 10分線 >", 2, 2}, {"< 15分線 >", 2, 3}, {"< 20分線 >", 2, 4}, {"< 30分線 >", 2, 6},
    {"< 45分線 >", 2, 9}, {"< 60分線 >", 2, 12}, {"< 90分線 >", 2, 18},
};

int32_t iInfoFont() {
    const int f = iGetFontSize();
    return f > 0 ? f : 24;
}

void vInfoFrameAround(const N_GUI::C_Control& c, int32_t iColor) {
    N_GUI::vFrameScreenRect(c.m_iX - 1, c.m_iY - 1, c.iRight() + 1, c.iBottom() + 1, iColor);
}

// A selection box of the texts; the chosen row, -1 when cancelled.
int32_t iInfoPick(const std::vector<std::string>& v) {
    C_SelectSomethingBox box;
    for (const std::string& s : v) box.vAddItem(s);
    if (box.iDoModal() != 1) return -1;
    return box.m_oList.iGetCurSel();
}

}  // namespace

// Needs an exact match of kind and count; an empty result tells vShowConditionPeriod that the pair
// is not one the dialog offers.
std::string sConditionPeriodName(int32_t iKind, int32_t iCount) {
    for (const auto& t : kaInfoPeriods)
        if (t.iKind == iKind && t.iCount == iCount) return t.pszName;
    return {};
}

// Makes the list text of a selector by dropping its kind character: "2所有上市股" shows as 所有上市股. A
// stock selector is looked up and shows code and name, with the colour telling its kind; a code
// that is not valid shows as typed in colour 15. An empty selector or an unknown kind gives an
// empty text.
std::string sConditionStockRow(const std::string& sSelector, int32_t* piColor) {
    if (piColor) *piColor = 15;
    if (sSelector.empty()) return {};
    const std::string sRest = sSelector.substr(1);
    switch (sSelector[0]) {
    case '0': {
        C_Commodity o(sRest.c_str());
        if (!o.bIsValid()) return sRest;
        if (piColor) *piColor = o.bIsKind0() ? 14 : o.bIsKind1() ? 10 : 15;
        char sz[160];
        // The code is padded to six places so that the names line up; snprintf cuts a row that
        // would not fit the buffer.
        std::snprintf(sz, sizeof sz, "%-6s %s", o.sGetCode().c_str(), o.sGetName().c_str());
        return sz;
    }
    case '1':
    case '2':
    case '3': return sRest;
    default: return {};
    }
}

C_ConditionInfoDialog::C_ConditionInfoDialog() : m_vPeriods(std::begin(kaInfoPeriods), std::end(kaInfoPeriods)) {
    m_oStocks.vSetBkColor(0, 0);
    m_oStocks.m_iCurBkColor = kiInfoFocusBk;
    vAddChild(&m_oStocks);
    for (auto* l : {&m_oItem, &m_oPeriod, &m_oMode, &m_oOk, &m_oCancel}) vAddChild(l);
    m_oOk.vSetText("確認(Y)");
    m_oCancel.vSetText("取消(ESC)");
    m_oOk.vSetTextColor(11);
    m_oCancel.vSetTextColor(11);
    // Even an empty condition gets its add row here, so the stock list is not empty when the
    // dialog is first used.
    vFillConditionStockList();
    vShowConditionItem();
    vShowConditionMode();
    vFocusTo(FOCUS_ITEM);
}

// The argument controls are made at run time and belong to the two vectors; they leave the child
// list while they still exist.
C_ConditionInfoDialog::~C_ConditionInfoDialog() {
    for (auto& p : m_vArgLables) vRemoveChild(p.get());
    for (auto& p : m_vArgEdits) vRemoveChild(p.get());
}

void C_ConditionInfoDialog::vSetCondition(const T_ConditionInfo& t) {
    m_tCondition = t;
    // The layout comes first because it makes as many edit boxes as there are arguments;
    // vShowConditionArguments can only fill boxes that exist.
    vLayoutConditionDialog();
    vShowConditionItem();
    vShowConditionPeriod();
    vShowConditionMode();
    vFillConditionStockList();
    vShowConditionArguments();
}

// The arguments come from the edit texts, not from m_tCondition. strtod turns a text that is no
// number into 0, so the values are meaningful once iFirstBadArgument has passed them, as bDoModal
// makes sure before it returns true.
void C_ConditionInfoDialog::vGetCondition(T_ConditionInfo& r) const {
    T_ConditionInfo t = m_tCondition;
    t.m_vArguments.clear();
    for (const auto& p : m_vArgEdits) t.m_vArguments.push_back(std::strtod(p->sGetText().c_str(), nullptr));
    r = t;
}

// The qualified name picks the function of the namespace; unqualified, the method would call
// itself.
void C_ConditionInfoDialog::vMakeDefaultCondition(T_ConditionInfo& r) { N_TarnAlarm::vMakeDefaultCondition(r); }

void C_ConditionInfoDialog::vShowConditionItem() {
    const std::string s = sDecisionItemText(m_tCondition);
    m_oItem.vSetText(s.empty() ? kszNewConditionItem : s);
}

// Also corrects the condition: a kind and count missing from the table are replaced by the first
// entry, the day line, so that what is shown is also what is kept.
void C_ConditionInfoDialog::vShowConditionPeriod() {
    std::string s = sConditionPeriodName(m_tCondition.m_iPeriodType, m_tCondition.m_iPeriodCount);
    if (s.empty()) {
        m_tCondition.m_iPeriodType = m_vPeriods[0].iKind;
        m_tCondition.m_iPeriodCount = m_vPeriods[0].iCount;
        s = m_vPeriods[0].pszName;
    }
    m_oPeriod.vSetText(s);
}

void C_ConditionInfoDialog::vShowConditionMode() {
    // The session's alert modes are the two the settings know; an empty mode
    // takes the first.
    if (m_tCondition.m_sMode.empty()) m_tCondition.m_sMode = kaszInfoModes[0];
    m_oMode.vSetText("模式:" + m_tCondition.m_sMode);
}

// Rebuilds the list so that row i is m_vStockID[i] and one more row for adding comes last.
// Selectors without a readable text still get a row, because vOnListKey deletes by row number.
void C_ConditionInfoDialog::vFillConditionStockList() {
    const int32_t iCur = m_oStocks.iGetCurSel();
    m_oStocks.m_vItems.clear();
    auto vRow = [this](const std::string& s, int32_t iColor) {
        N_GUI::N_Controls::T_ListItem t;
        t.sText = s;
        t.iColor = iColor;
        t.iCurColor = iColor;
        m_oStocks.m_vItems.push_back(t);
    };
    for (const std::string& s : m_tCondition.m_vStockID) {
        int32_t iColor = 15;
        const std::string sRow = sConditionStockRow(s, &iColor);
        vRow(sRow, iColor);
    }
    vRow(kszAddStockItem, 15);
    // The add row makes the count at least 1, so the clamp range is valid. After the last of three
    // selectors (row 2) is deleted, the cursor stays on 2, which is now the add row.
    m_oStocks.iSetCurSel(std::clamp(iCur, 0, m_oStocks.iCount() - 1));
}

void C_ConditionInfoDialog::vShowConditionArguments() {
    // Stops at the shorter of boxes and values; the two differ while a new argument list has not
    // been laid out yet.
    for (size_t i = 0; i < m_vArgEdits.size() && i < m_tCondition.m_vArguments.size(); ++i) {
        m_vArgLables[i]->vSetText("參數" + std::to_string(i + 1) + " : ");
        m_vArgEdits[i]->vSetTextOfEdit(m_tCondition.sArgumentText(i));
    }
}

// Sizes the dialog from its contents and places each control. With font 24 (d = 12), three
// commodities, a period row and two arguments, the list needs 4 * 24 = 96 and the right side 60 +
// 36 + 12 + 50 = 158, so E is 158 and the dialog is 624 by 218. It must run again whenever the
// number of commodities or arguments changes.
void C_ConditionInfoDialog::vLayoutConditionDialog() {
    const int32_t h = iInfoFont(), d = h / 2;
    const size_t n = m_tCondition.m_vArguments.size();
    // The boxes are rebuilt only when their number changes; otherwise they stay with their text
    // and cursor. Removing them from the child list must come before clear destroys them.
    if (m_vArgEdits.size() != n) {
        for (auto& p : m_vArgLables) vRemoveChild(p.get());
        for (auto& p : m_vArgEdits) vRemoveChild(p.get());
        m_vArgLables.clear();
        m_vArgEdits.clear();
        for (size_t i = 0; i < n; ++i) {
            m_vArgLables.push_back(std::make_unique<N_GUI::N_Controls::C_Lable>());
            m_vArgEdits.push_back(std::make_unique<N_GUI::N_Controls::C_EditBox>());
            if (N_GUI::N_Controls::C_TextBase* t = m_vArgEdits.back()->pText())
                t->m_eNumberEntry = N_GUI::N_Controls::C_TextBase::NUMBER_DECIMAL;
            m_vArgLables.back()->m_iHAlign = N_GUI::N_Controls::ALIGN_LEFT;
            vAddChild(m_vArgLables.back().get());
            vAddChild(m_vArgEdits.back().get());
        }
        // The focused edit box is gone and m_iArgFocus may lie past the new end, so the focus
        // falls back to the item.
        if (m_iFocus == FOCUS_ARGUMENT) m_iFocus = FOCUS_ITEM;
    }
    // The height grows with the list up to ten rows, the add row included.
    const int32_t iRows = std::clamp(static_cast<int32_t>(m_tCondition.m_vStockID.size()) + 1, 1, 10);
    const int32_t L = h * iRows;
    // Item row, gap and mode row are there in each layout; the period and the arguments add their
    // own height.
    int32_t R = 2 * h + d;
    if (bPeriodShown()) R += h + d;
    if (n > 0) R += d + static_cast<int32_t>(n) * (h + 1);
    const int32_t E = std::max(L, R), W = 25 * h;
    // The 5 * d are the margin above, the gap before the buttons, the button row (two halves) and
    // the margin below.
    const int32_t iW = W + 2 * d, iH = E + 5 * d;
    // The saved background belongs to the old rectangle, so it goes back before vSetRect changes
    // that, and the new area is saved after. The first layout has nothing to restore.
    if (m_bLaidOut) vRestoreBackground();
    vSetRect((iGetScreenWidth() - iW) / 2, (iGetScreenHeight() - iH) / 2, iW, iH);
    vSaveBackground();
    m_bLaidOut = 1;
    m_iContentX = m_iX + d;
    m_iContentY = m_iY + d;
    m_iContentW = W;
    m_iContentH = E;
    const int32_t X = m_iContentX, Y = m_iContentY;
    m_oStocks.vSetFontSize(h);
    m_oStocks.vSetRect(X, Y, 12 * h, E);
    // The list's 12 font sizes, the gap d and this width add up to the content width of 25 font
    // sizes.
    const int32_t xR = X + 12 * h + d, wR = 13 * h - d;
    for (auto* l : {&m_oItem, &m_oPeriod, &m_oMode, &m_oOk, &m_oCancel}) l->vSetFontSize(h);
    m_oItem.vSetRect(xR, Y, wR, h);
    if (bPeriodShown()) m_oPeriod.vSetRect(xR, Y + h + d, wR, h);
    // The arguments move up into the place of the period row when that is not shown.
    const int32_t y0 = bPeriodShown() ? Y + 2 * h + 2 * d : Y + h + d;
    const int32_t wLable = static_cast<int32_t>(std::lround(wR * 0.55)), wEdit = static_cast<int32_t>(std::lround(wR * 0.45));
    for (size_t i = 0; i < n; ++i) {
        const int32_t y = y0 + static_cast<int32_t>(i) * (h + 1);
        m_vArgLables[i]->vSetFontSize(h);
        m_vArgLables[i]->vSetRect(xR, y, wLable, h);
        m_vArgEdits[i]->vSetFontSize(h);
        m_vArgEdits[i]->vSetRect(xR + wLable, y, wEdit, h);
    }
    // The mode row sits at the bottom of the content area, whichever column set the height.
    m_oMode.vSetRect(xR, Y + E - h, wR, h);
    // Half a font size for each byte of the longer caption; both buttons get this width, so the
    // pair can be centred.
    const int32_t wButton = static_cast<int32_t>(std::string("取消(ESC)").size()) * d;
    const int32_t xButtons = m_iX + (iW - (2 * wButton + d)) / 2;
    m_oOk.vSetRect(xButtons, Y + E + d, wButton, h);
    m_oCancel.vSetRect(xButtons + wButton + d, Y + E + d, wButton, h);
    vHighlight();
}

void C_ConditionInfoDialog::vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) {
    N_GUI::C_Control::vSetRect(x, y, iWidth, iHeight);
}

// Brings the controls in line with m_iFocus and m_iArgFocus. At most one of them ends up marked: a
// label by its background, the list by its cursor, an edit box by its focus. Nothing is drawn
// here.
void C_ConditionInfoDialog::vHighlight() {
    const auto vBk = [this](N_GUI::N_Controls::C_Lable& l, int32_t iFocus) { l.vSetBkColor(m_iFocus == iFocus ? kiInfoFocusBk : 0); };
    vBk(m_oItem, FOCUS_ITEM);
    vBk(m_oPeriod, FOCUS_PERIOD);
    vBk(m_oMode, FOCUS_MODE);
    vBk(m_oOk, FOCUS_OK);
    vBk(m_oCancel, FOCUS_CANCEL);
    m_oStocks.m_bShowCursor = m_iFocus == FOCUS_LIST ? 1 : 0;
    m_oStocks.vSetFocus(m_iFocus == FOCUS_LIST);
    for (size_t i = 0; i < m_vArgEdits.size(); ++i)
        m_vArgEdits[i]->vSetFocus(m_iFocus == FOCUS_ARGUMENT && static_cast<int32_t>(i) == m_iArgFocus);
}

// Moves the focus to a place that exists: without arguments a request for one goes to the mode,
// and a hidden period gives way to the item. The argument number is clamped to the boxes there
// are. Drawing is left to the caller.
void C_ConditionInfoDialog::vFocusTo(int32_t iFocus, int32_t iArgument) {
    if (iFocus == FOCUS_ARGUMENT) {
        if (m_vArgEdits.empty()) iFocus = FOCUS_MODE;
        else {
            m_iArgFocus = std::clamp(iArgument, 0, static_cast<int32_t>(m_vArgEdits.size()) - 1);
            // The value is taken whole: typing replaces it.
            if (N_GUI::N_Controls::C_TextBase* p = m_vArgEdits[static_cast<size_t>(m_iArgFocus)]->pText()) p->vSelectAll();
        }
    }
    if (iFocus == FOCUS_PERIOD && !bPeriodShown()) iFocus = FOCUS_ITEM;
    m_iFocus = iFocus;
    vHighlight();
}

void C_ConditionInfoDialog::vDraw() {
    // Before the first layout the controls have no places, so there is nothing to draw.
    if (!m_bLaidOut) return;
    N_GUI::vFillScreenRect(m_iX, m_iY, iRight(), iBottom(), 0);
    N_GUI::vFrameScreenRect(m_iX, m_iY, iRight(), iBottom(), kiInfoFrame);
    N_GUI::vFrameScreenRect(m_iX + 3, m_iY + 3, iRight() - 3, iBottom() - 3, kiInfoFrame);
    m_oStocks.vDraw();
    m_oItem.vDraw();
    if (bPeriodShown()) m_oPeriod.vDraw();
    for (size_t i = 0; i < m_vArgEdits.size(); ++i) {
        m_vArgLables[i]->vDraw();
        m_vArgEdits[i]->vDraw();
        const bool bFocused = m_iFocus == FOCUS_ARGUMENT && static_cast<int32_t>(i) == m_iArgFocus;
        vInfoFrameAround(*m_vArgEdits[i], bFocused ? kiInfoEditFocus : kiInfoEditFrame);
    }
    m_oMode.vDraw();
    m_oOk.vDraw();
    m_oCancel.vDraw();
}

// Follows a change that may alter the number of rows or arguments. The layout must come first, as
// it restores the background of the old size and makes the boxes the next call fills.
void C_ConditionInfoDialog::vAfterChange() {
    vLayoutConditionDialog();
    vShowConditionArguments();
    vDraw();
}

// An empty selector stands for a cancelled choice; the drawing then only covers what the chooser
// left on the screen. A selector already in the list is added a second time.
void C_ConditionInfoDialog::vAddStock(const std::string& sSelector) {
    if (sSelector.empty()) {
        vDraw();
        return;
    }
    m_tCondition.m_vStockID.push_back(sSelector);
    vFillConditionStockList();
    vAfterChange();
}

void C_ConditionInfoDialog::vFocusAfterPeriod() { vFocusTo(m_vArgEdits.empty() ? FOCUS_MODE : FOCUS_ARGUMENT, 0); }

void C_ConditionInfoDialog::vFocusAboveMode() {
    if (!m_vArgEdits.empty()) vFocusTo(FOCUS_ARGUMENT, static_cast<int32_t>(m_vArgEdits.size()) - 1);
    else vFocusTo(bPeriodShown() ? FOCUS_PERIOD : FOCUS_ITEM);
}

// Handles keys while the list has the focus. Enter and digits work only on the last row, the one
// for adding, and Delete only on the others. Those keys count as handled even on a row where they
// do nothing, as does Left; keys not named here return unhandled.
void C_ConditionInfoDialog::vOnListKey(N_GUI::T_GuiEvent* pEvent) {
    const int32_t k = pEvent->iCode;
    const int32_t iCur = m_oStocks.iGetCurSel();
    const bool bAddRow = iCur == m_oStocks.iCount() - 1;
    if (k == KEY_ENTER) {
        if (bAddRow) {
            C_SelectCommodityDialog dlg;
            const bool bChosen = dlg.iDoModal() == 1;
            vAddStock(bChosen ? dlg.sGetSelector() : std::string());
        }
    } else if (k == KEY_UP) {
        m_oStocks.vOnKey(pEvent);
    } else if (k == KEY_RIGHT) {
        vFocusTo(FOCUS_ITEM);
    } else if (k == KEY_DOWN) {
        m_oStocks.vOnKey(pEvent);
        // If Down did not move the cursor, the end of the list is reached and the focus goes on to
        // the OK button.
        if (m_oStocks.iGetCurSel() == iCur) vFocusTo(FOCUS_OK);
    } else if (k >= '0' && k <= '9') {
        if (bAddRow) {
            std::string sCode;
            // A digit skips the kind dialog and opens the stock chooser with that digit typed in;
            // the leading "0" makes the code a stock selector.
            vAddStock(rCommodityChoosers().bChooseOneStock(std::string(1, static_cast<char>(k)), sCode) ? "0" + sCode
                                                                                                       : std::string());
        }
    } else if (k == KEY_DEL) {
        if (!bAddRow && iCur >= 0 && static_cast<size_t>(iCur) < m_tCondition.m_vStockID.size()) {
            m_tCondition.m_vStockID.erase(m_tCondition.m_vStockID.begin() + iCur);
            vFillConditionStockList();
            vAfterChange();
        }
    } else if (k == KEY_PGUP || k == KEY_PGDN || k == KEY_HOME || k == KEY_END) {
        m_oStocks.vOnKey(pEvent);
    } else if (k != KEY_LEFT) {
        return;
    }
    pEvent->bHandled = 1;
}

void C_ConditionInfoDialog::vOnItemKey(int32_t k) {
    if (k == KEY_ENTER) {
        C_SelectDecisionDialog dlg;
        if (dlg.bDoModal()) {
            // Only what defines the item is taken over; the commodities and the mode stay. The
            // period stays too unless vShowConditionPeriod finds it missing from the table.
            m_tCondition.m_vArguments = dlg.m_tResult.m_vArguments;
            m_tCondition.m_sItemName = dlg.m_tResult.m_sItemName;
            m_tCondition.m_sDecFile = dlg.m_tResult.m_sDecFile;
            m_tCondition.m_sDecCondID = dlg.m_tResult.m_sDecCondID;
            vShowConditionItem();
            vShowConditionPeriod();
        }
        // Needed after a cancelled choice as well, because the decision dialog has drawn over this
        // one.
        vAfterChange();
    } else if (k == KEY_LEFT) {
        vFocusTo(FOCUS_LIST);
    } else if (k == KEY_DOWN) {
        if (bPeriodShown()) vFocusTo(FOCUS_PERIOD);
        else vFocusAfterPeriod();
    }
}

void C_ConditionInfoDialog::vOnPeriodKey(int32_t k) {
    if (k == KEY_ENTER) {
        std::vector<std::string> v;
        for (const auto& t : m_vPeriods) v.push_back(t.pszName);
        const int32_t i = iInfoPick(v);
        if (i >= 0 && static_cast<size_t>(i) < m_vPeriods.size()) {
            m_tCondition.m_iPeriodType = m_vPeriods[static_cast<size_t>(i)].iKind;
            m_tCondition.m_iPeriodCount = m_vPeriods[static_cast<size_t>(i)].iCount;
            vShowConditionPeriod();
        }
        vDraw();
    } else if (k == KEY_LEFT) {
        vFocusTo(FOCUS_LIST);
    } else if (k == KEY_UP) {
        vFocusTo(FOCUS_ITEM);
    } else if (k == KEY_DOWN) {
        vFocusAfterPeriod();
    }
}

// Takes only Up and Down, which walk through the arguments and leave at either end. With bHandled
// false the event falls through in vRunConditionDialog to the focused edit box.
void C_ConditionInfoDialog::vOnArgumentKey(int32_t k, bool& bHandled) {
    bHandled = true;
    if (k == KEY_UP) {
        if (m_iArgFocus > 0) vFocusTo(FOCUS_ARGUMENT, m_iArgFocus - 1);
        else vFocusTo(bPeriodShown() ? FOCUS_PERIOD : FOCUS_ITEM);
    } else if (k == KEY_DOWN) {
        if (m_iArgFocus + 1 < static_cast<int32_t>(m_vArgEdits.size())) vFocusTo(FOCUS_ARGUMENT, m_iArgFocus + 1);
        else vFocusTo(FOCUS_MODE);
    } else {
        bHandled = false;  // the edit box's own
    }
}

void C_ConditionInfoDialog::vOnModeKey(int32_t k) {
    if (k == KEY_ENTER) {
        const int32_t i = iInfoPick({kaszInfoModes[0], kaszInfoModes[1]});
        if (i >= 0 && i < 2) {
            m_tCondition.m_sMode = kaszInfoModes[i];
            vShowConditionMode();
        }
        vDraw();
    } else if (k == KEY_UP) {
        vFocusAboveMode();
    } else if (k == KEY_DOWN) {
        vFocusTo(FOCUS_CANCEL);
    }
}

// Passes a key to the handler of the focused control. Except in the list and the arguments, each
// key counts as handled, even one that did nothing, so it goes no further. m_iResult becomes 1 for
// OK and 2 for cancel, which ends vRunConditionDialog.
void C_ConditionInfoDialog::vOnKey(N_GUI::T_GuiEvent* pEvent) {
    if (!pEvent || pEvent->iKind != N_GUI::GUI_EVENT_KEY) return;
    const int32_t k = pEvent->iCode;
    const int32_t iBefore = m_iFocus, iArgBefore = m_iArgFocus;
    bool bHandled = true;
    switch (m_iFocus) {
    case FOCUS_LIST: vOnListKey(pEvent); bHandled = pEvent->bHandled != 0; break;
    case FOCUS_ITEM: vOnItemKey(k); break;
    case FOCUS_PERIOD: vOnPeriodKey(k); break;
    case FOCUS_ARGUMENT: vOnArgumentKey(k, bHandled); break;
    case FOCUS_MODE: vOnModeKey(k); break;
    case FOCUS_OK:
        if (k == KEY_ENTER) m_iResult = 1;
        else if (k == KEY_UP) vFocusTo(FOCUS_LIST);
        else if (k == KEY_RIGHT || k == KEY_DOWN) vFocusTo(FOCUS_CANCEL);
        break;
    case FOCUS_CANCEL:
        if (k == KEY_ENTER) m_iResult = 2;
        else if (k == KEY_LEFT || k == KEY_DOWN) vFocusTo(FOCUS_OK);
        else if (k == KEY_UP) vFocusTo(FOCUS_MODE);
        break;
    default: break;
    }
    if (bHandled) pEvent->bHandled = 1;
    // The handlers draw their own changes; only a moved focus still needs a redraw, and none is
    // needed once the dialog is ending.
    if (m_iResult == 0 && (m_iFocus != iBefore || m_iArgFocus != iArgBefore)) vDraw();
}

// Returns true when the event is used up; false lets vRunConditionDialog pass it on. A single
// click only moves the focus, a double click acts.
bool C_ConditionInfoDialog::bOnMouse(N_GUI::T_GuiEvent& ev) {
    const int32_t x = ev.iX, y = ev.iY;
    const bool bOnList = m_oStocks.bHitTest(x, y);
    if (ev.iCode == MOUSE_WHEEL_UP || ev.iCode == MOUSE_WHEEL_DOWN) {
        if (!bOnList) return false;
        N_GUI::T_GuiEvent k{};
        k.iKind = N_GUI::GUI_EVENT_KEY;
        // The wheel over the list works as a page key, whichever control has the focus.
        k.iCode = ev.iCode == MOUSE_WHEEL_UP ? KEY_PGUP : KEY_PGDN;
        m_oStocks.vOnKey(&k);
        m_oStocks.vDraw();
        return true;
    }
    if (ev.iCode == MOUSE_LBUTTON_DBLCLK) {
        const bool bOnTarget = bOnList || m_oItem.bHitTest(x, y) || m_oOk.bHitTest(x, y) || m_oCancel.bHitTest(x, y);
        if (!bOnTarget) return false;
        N_GUI::T_GuiEvent k{};
        k.iKind = N_GUI::GUI_EVENT_KEY;
        k.iCode = KEY_ENTER;
        // Enter goes to the focused control, not to the one under the point. This works because
        // the button-down that comes before a double click has already moved the focus there.
        vOnKey(&k);
        return true;
    }
    if (ev.iCode != MOUSE_LBUTTON_DOWN) return false;
    int32_t iFocus = -1, iArg = 0;
    if (bOnList) iFocus = FOCUS_LIST;
    else if (m_oItem.bHitTest(x, y)) iFocus = FOCUS_ITEM;
    else if (bPeriodShown() && m_oPeriod.bHitTest(x, y)) iFocus = FOCUS_PERIOD;
    else if (m_oMode.bHitTest(x, y)) iFocus = FOCUS_MODE;
    else if (m_oOk.bHitTest(x, y)) iFocus = FOCUS_OK;
    else if (m_oCancel.bHitTest(x, y)) iFocus = FOCUS_CANCEL;
    // The argument boxes are tried only when no other control was hit, and the search ends at the
    // first match.
    for (size_t i = 0; i < m_vArgEdits.size() && iFocus < 0; ++i)
        if (m_vArgEdits[i]->bHitTest(x, y)) {
            iFocus = FOCUS_ARGUMENT;
            iArg = static_cast<int32_t>(i);
        }
    // A click on an empty place is used up without effect.
    if (iFocus < 0) return true;
    if (iFocus != m_iFocus || iArg != m_iArgFocus) {
        vFocusTo(iFocus, iArg);
        vDraw();
    }
    // The list and the edit boxes place their own cursor under the click.
    return iFocus != FOCUS_LIST && iFocus != FOCUS_ARGUMENT;
}

// Runs the dialog and returns true only when it was confirmed and each argument reads as a number.
// A cancelled dialog is not checked, so a bad text never keeps the user from leaving.
bool C_ConditionInfoDialog::bDoModal() {
    N_GUI::C_Application app;
    app.vAddControl(this);
    vLayoutConditionDialog();
    vShowConditionArguments();
    vDraw();
    m_iResult = 0;
    for (;;) {
        vRunConditionDialog(app);
        if (m_iResult != 1) break;
        // A parameter that is not a whole number is said and never kept.
        const int32_t i = iFirstBadArgument();
        if (i < 0) break;
        iBugOut(0, "[Alarm] condition dialog: parameter %d [%s] is not a number", i + 1,
                m_vArgEdits[static_cast<size_t>(i)]->sGetText().c_str());
        vMessageBoxF(55, "參數%d須為數字", i + 1);
        // vRunConditionDialog loops only while the result is 0, so it must be reset before the
        // dialog can go on with the bad argument focused.
        m_iResult = 0;
        vFocusTo(FOCUS_ARGUMENT, i);
        vDraw();
    }
    app.vRemoveControl(this);
    return m_iResult == 1;
}

int32_t C_ConditionInfoDialog::iFirstBadArgument() const {
    for (size_t i = 0; i < m_vArgEdits.size(); ++i)
        if (!N_GUI::N_Controls::C_TextBase::bIsNumberText(m_vArgEdits[i]->sGetText(),
                                                          N_GUI::N_Controls::C_TextBase::NUMBER_DECIMAL))
            return static_cast<int32_t>(i);
    return -1;
}

// Reads events until m_iResult is set. The order matters: the keys that end the dialog, the timers
// and the redraw come first, then the focused control's handler, then the mouse, and what remains
// goes to the focused edit box or the application.
void C_ConditionInfoDialog::vRunConditionDialog(N_GUI::C_Application& app) {
    while (m_iResult == 0) {
        N_GUI::T_GuiEvent ev = N_GUI::C_Application::vGetEvent();
        if (ev.iKind == N_GUI::GUI_EVENT_KEY) {
            if (ev.iCode == KEY_CLOSING || ev.iCode == KEY_ESC) {
                m_iResult = 2;
                break;
            }
            // Checked ahead of the focused control, so the Y key confirms from an argument box
            // too.
            if (ev.iCode == 'Y') {
                m_iResult = 1;
                break;
            }
            if (ev.iCode == 0) {
                app.vRunTimers();
                continue;
            }
            if (ev.iCode == KEY_REDRAW) {
                vDraw();
                continue;
            }
            vOnKey(&ev);
            // An unhandled key goes on below: in an argument this is how typing and cursor keys
            // reach the edit box.
            if (ev.bHandled) continue;
        }
        if (ev.iKind == N_GUI::GUI_EVENT_MOUSE && bOnMouse(ev)) continue;
        // The character of the Y key: the key that follows confirms.
        if (ev.iKind == N_GUI::GUI_EVENT_CHAR && ev.cLength == 1 && (ev.acText[0] == 'y' || ev.acText[0] == 'Y'))
            continue;
        // The edit box gets the event directly, and the continue keeps the application from
        // handing it out a second time.
        if (m_iFocus == FOCUS_ARGUMENT && !m_vArgEdits.empty()) {
            m_vArgEdits[static_cast<size_t>(m_iArgFocus)]->vOnKey(&ev);
            // A character a number does not take: the box beeped, the field is as it was.
            if (ev.iKind == N_GUI::GUI_EVENT_CHAR && !ev.bHandled)
                iBugOut(0, "[Alarm] condition dialog: parameter %d takes numbers only", m_iArgFocus + 1);
            continue;
        }
        app.bDispatchEvent(&ev);
    }
}

// Edits t in place: it is written only after a confirmed run, so a cancelled one leaves the
// caller's condition unchanged. The trace shows the arguments as typed, joined with commas.
bool bEditConditionInDialog(T_ConditionInfo& t) {
    C_ConditionInfoDialog dlg;
    dlg.vSetCondition(t);
    if (!dlg.bDoModal()) {
        iBugOut(0, "[Alarm] condition dialog: %s: left as it was", dlg.m_oItem.m_sText.c_str());
        return false;
    }
    dlg.vGetCondition(t);
    std::string sArgs;
    for (const auto& p : dlg.m_vArgEdits) sArgs += (sArgs.empty() ? "" : ",") + p->sGetText();
    iBugOut(0, "[Alarm] condition dialog: %s: kept, parameters [%s]", dlg.m_oItem.m_sText.c_str(), sArgs.c_str());
    return true;
}

void vInstallConditionInfoDialog() { vSetAlarmConditionEditor(&bEditConditionInDialog); }

}  // namespace N_TarnAlarm
