/*
 * Shows the hits of an alarm condition test and the alarm history in two modal dialogs, each made
 * of a title, clickable labels and a list. The caller fills a dialog from a result table and then
 * calls bDoModal, which places it, saves the background and reads events in its own loop until ESC
 * or the closing key. Commodity lookups, the list menu and the settings refresh go through a
 * services object that can be replaced. The test dialog keeps the key texts beside its list rows,
 * while the history dialog keeps whole records and rebuilds its list from them at each sort.
 */
#include "alarm/AlarmResultDialogs.h"

#include "alarm/AlarmMaintenance.h"
#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/TextOut.h"
#include "formula/data/FormulaStockKey.h"
#include "foundation/BugOut.h"
#include "foundation/DataSetTableBody.h"
#include "gui/Application.h"
#include "gui/UserPortfolioMeun.h"
#include "kernel/Commodity.h"
#include "lists/StockListFile.h"
#include "lists/UserGroupEdit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace N_TarnAlarm {

namespace {

constexpr int32_t kiResultFrame = 14;

// The services in use while no others are set; they work on the program's own commodities, stock
// groups and menus.
class C_ProgramAlarmResultServices : public I_AlarmResultServices {
public:
    bool bResolve(const std::string& sKeyText, T_AlarmHitCommodity& t) override {
        // The test's rows carry a key text, the message log's a plain code.
        N_FormulaData::C_StockIDKey k;
        // What counts is bValid after the parse: a text that gives no valid key is looked up as a
        // plain code, so both dialogs can use this one call.
        k.bParse(sKeyText.c_str());
        C_Commodity c = k.bValid() ? C_Commodity(k.rKey()) : C_Commodity(sKeyText.c_str());
        // Nothing is written to t before this check, so a failed lookup leaves the caller's record
        // as it was.
        if (!c.bIsValid() || !c.pGetKey()) return false;
        t.sCode = c.sGetCode();
        t.sName = c.sGetName();
        t.tKey = *c.pGetKey();
        // Two keys are handed out: tKey decides the row colour, tListKey is the one that goes into
        // stock groups and potential lists.
        t.tListKey = c.rOwnKey();
        return true;
    }
    bool bNameOfCode(const std::string& sCode, std::string& sName) override {
        C_Commodity c(sCode.c_str());
        if (!c.bIsValid()) return false;
        sName = c.sGetName();
        return true;
    }
    void vAddToUserStockGroup(const T_StockInfoKeys& tListKey) override {
        C_UserGroupEdit e;
        bAddToUserStockGroup(e, tListKey, -1);
    }
    int32_t iChoosePotentialList() override {
        N_DialogBoxes::C_UserPortfolioMeun dlg(2, "潛力股設定", "多重潛力股名稱", "多重潛力股");
        return dlg.iDoModal();
    }
    void vRefreshAlarmSettings(const char* pszMessage) override { N_TarnAlarm::vRefreshAlarmSettings(0, pszMessage); }
};

C_ProgramAlarmResultServices g_tProgramResultServices;
I_AlarmResultServices* g_pResultServices = nullptr;

// The dialogs use the font size as their row height, so a size of zero or less is replaced by 24
// to keep the layout from collapsing.
int32_t iResultFont() {
    const int f = iGetFontSize();
    return f > 0 ? f : 24;
}

// Counts bytes, not characters, at half the font height each: 10 bytes at height 24 give 120
// pixels.
int32_t iResultTextWidth(const std::string& s, int32_t h) { return static_cast<int32_t>(s.size()) * (h / 2); }

// Accepts the negative index of a column that was not found, so callers can pass on the result of
// iFindColumn unchecked; such a cell reads as empty, like a null one.
std::string sResultCell(const C_DataSetTableBody& t, int iColumn, int iRow) {
    const std::string* p = iColumn >= 0 ? t.pText(iColumn, iRow) : nullptr;
    return p ? *p : std::string();
}

void vStyleResultList(N_GUI::N_Controls::C_ListBox& l, int32_t h) {
    l.vSetBkColor(0, 0);
    l.m_iCurBkColor = 1;
    l.m_iCurBkColorKind = 0;
    l.vSetFontSize(h);
}

void vStyleResultButton(N_GUI::N_Controls::C_Lable& l, int32_t h) {
    l.vSetFontSize(h);
    l.vSetTextColor(11, 0);
    l.vSetBkColor(0, 0);
    N_GUI::N_Controls::vEnableLabelHover(l);
}

// The area the result dialogs sit in: a share of the screen, centred.
struct T_ResultArea {
    int32_t x, y, w, h;
};
// The origin is cut down to whole pixels, the size is rounded. A share of 0.98 with an origin of
// about 0.01 on a 1000 x 800 screen gives x 10, y 8, width 980 and height 784. The area is centred
// only when the caller passes an origin of half of what the share leaves over.
T_ResultArea tResultArea(double dShare, double dOrigin) {
    const int32_t sw = iGetScreenWidth(), sh = iGetScreenHeight();
    return {static_cast<int32_t>(sw * dOrigin), static_cast<int32_t>(sh * dOrigin),
            static_cast<int32_t>(std::lround(sw * dShare)), static_cast<int32_t>(std::lround(sh * dShare))};
}

// A click on a label is turned into the key that does the same job, so mouse and keyboard both go
// through vOnKey, and the action starts from the dialog's loop instead of inside the label's
// handler.
void vPostSaveKey(void*, N_GUI::T_GuiEvent*) { bPostKey('S', 0); }
void vPostAddKey(void*, N_GUI::T_GuiEvent*) { bPostKey(KEY_ALT | KEY_F10, 0); }

}  // namespace

// The pointer is kept but not owned: the object must live until another one is set. Null brings
// the program's own services back.
void vSetAlarmResultServices(I_AlarmResultServices* p) { g_pResultServices = p; }

I_AlarmResultServices& rAlarmResultServices() {
    return g_pResultServices ? *g_pResultServices : g_tProgramResultServices;
}

int32_t iAlarmKindColor(const T_StockInfoKeys& tKey) {
    switch (tKey.wKind()) {
    case 0: return 14;
    case 1: return 10;
    default: return 15;
    }
}

// List 0 has a name without a number and with an upper-case extension; the others carry at least
// two digits, so 3 gives "FS_STK03.dat" and 12 gives "FS_STK12.dat".
std::string sPotentialListFile(int32_t iList) {
    if (iList == 0) return "FS_STK.DAT";
    char sz[32];
    std::snprintf(sz, sizeof sz, "FS_STK%02d.dat", static_cast<int>(iList));
    return sz;
}

// ---- the condition test ---------------------------------------------------------------

C_TestConditionDialog::C_TestConditionDialog() {
    const int32_t h = iResultFont();
    m_oTitle.vSetFontSize(h);
    m_oTitle.m_iHAlign = N_GUI::N_Controls::ALIGN_LEFT;
    m_oTitle.vSetText("達到警示條件(0)");
    m_oAdd.vSetText("加入自選股(A_F10)");
    m_oSave.vSetText("全存潛力股(S)");
    for (N_GUI::N_Controls::C_Lable* p : {&m_oAdd, &m_oSave}) vStyleResultButton(*p, h);
    m_oAdd.vSetEventHandler(MOUSE_LBUTTON_DOWN, this, &vPostAddKey);
    m_oSave.vSetEventHandler(MOUSE_LBUTTON_DOWN, this, &vPostSaveKey);
    vStyleResultList(m_oList, h);
    for (N_GUI::C_Control* p : {static_cast<N_GUI::C_Control*>(&m_oTitle), static_cast<N_GUI::C_Control*>(&m_oAdd),
                                static_cast<N_GUI::C_Control*>(&m_oSave), static_cast<N_GUI::C_Control*>(&m_oList)})
        vAddChild(p);
    m_oList.vSetFocus(true);
}

C_TestConditionDialog::~C_TestConditionDialog() = default;

// Fills the list and m_vKeys in step: entry i of one belongs to row i of the other, and
// vAddToUserStockGroup relies on that. A row whose commodity is not resolved enters neither, but
// is still counted in the title, so five valid rows with one unresolved show "(5)" above four
// lines.
void C_TestConditionDialog::vSetResult(const C_DataSetTableBody& rTable) {
    m_oList.m_vItems.clear();
    m_vKeys.clear();
    const int iKey = rTable.iFindColumn("商品Key");
    const int iName = rTable.iFindColumn("條件名稱");
    int32_t iRows = 0;
    for (int r = rTable.iFirstRow(); r >= 0; r = rTable.iNextRow(r)) {
        if (!rTable.bIsRowValid(r)) continue;
        ++iRows;
        const std::string sKey = sResultCell(rTable, iKey, r);
        T_AlarmHitCommodity c;
        if (!rAlarmResultServices().bResolve(sKey, c)) continue;
        N_GUI::N_Controls::T_ListItem it;
        it.sText = c.sCode + " " + c.sName + " " + sResultCell(rTable, iName, r);
        if (it.sText.size() > 127) it.sText.resize(127);
        it.iColor = iAlarmKindColor(c.tKey);
        it.iCurColor = it.iColor;
        m_oList.m_vItems.push_back(it);
        m_vKeys.push_back(sKey);
    }
    m_oTitle.vSetText("達到警示條件(" + std::to_string(iRows) + ")");
    // An empty list gets the selection -1, which vAddToUserStockGroup turns away.
    m_oList.iSetCurSel(m_oList.m_vItems.empty() ? -1 : 0);
}

// The buttons are placed from the right: the add button ends 3 pixels inside the frame, the save
// button half a font height to its left. Their widths follow their texts, so a new text moves them
// by itself. The list takes the rest: at font 24 and height 720 it starts 30 pixels down and is
// 687 high, which leaves 3 at the bottom.
void C_TestConditionDialog::vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) {
    C_Control::vSetRect(x, y, iWidth, iHeight);
    const int32_t h = iResultFont();
    m_oTitle.vSetRect(x + 3, y + 3, iWidth - 6, h);
    const int32_t wAdd = iResultTextWidth(m_oAdd.m_sText, h);
    const int32_t wSave = iResultTextWidth(m_oSave.m_sText, h);
    const int32_t xAdd = x + 3 + iWidth - 6 - wAdd;
    m_oAdd.vSetRect(xAdd, y + 3, wAdd, h);
    m_oSave.vSetRect(xAdd - h / 2 - wSave, y + 3, wSave, h);
    m_oList.vSetRect(x + 3, y + h + 6, iWidth - 6, iHeight - h - 9);
}

// Sets bHandled for the dialog's own shortcuts; bDoModal then does not pass the key on to the
// list.
void C_TestConditionDialog::vOnKey(N_GUI::T_GuiEvent* pEvent) {
    if (!pEvent || pEvent->iKind != N_GUI::GUI_EVENT_KEY) return;
    if (pEvent->iCode == 'S' || pEvent->iCode == 's') {
        vSaveAllAsPotential();
        pEvent->bHandled = 1;
    } else if (pEvent->iCode == (KEY_ALT | KEY_F10)) {
        vAddToUserStockGroup();
        pEvent->bHandled = 1;
    }
}

void C_TestConditionDialog::vDraw() {
    N_GUI::vFillScreenRect(m_iX, m_iY, iRight(), iBottom(), 0);
    N_GUI::vFrameScreenRect(m_iX, m_iY, iRight(), iBottom(), kiResultFrame);
    // The title's rectangle spans the whole top row, under the buttons too, so it is drawn before
    // them.
    m_oTitle.vDraw();
    m_oSave.vDraw();
    m_oAdd.vDraw();
    m_oList.vDraw();
}

// Only the key text is kept per row, so the commodity is resolved again here. The closing redraw
// repairs whatever the service has drawn over the dialog.
void C_TestConditionDialog::vAddToUserStockGroup() {
    const int32_t i = m_oList.iGetCurSel();
    if (m_vKeys.empty() || i < 0 || i >= static_cast<int32_t>(m_vKeys.size())) return;
    T_AlarmHitCommodity c;
    if (rAlarmResultServices().bResolve(m_vKeys[static_cast<size_t>(i)], c))
        rAlarmResultServices().vAddToUserStockGroup(c.tListKey);
    vDraw();
}

void C_TestConditionDialog::vSaveAllAsPotential() {
    I_AlarmResultServices& s = rAlarmResultServices();
    const int32_t iList = s.iChoosePotentialList();
    // Redrawn before the choice is tested, because the menu was on top of the dialog even when the
    // user picked nothing.
    vDraw();
    if (iList < 0) return;
    std::vector<T_StockInfoKeys> vKeys;
    std::set<T_StockInfoKeys> sSeen;
    for (const std::string& sKey : m_vKeys) {
        T_AlarmHitCommodity c;
        if (!s.bResolve(sKey, c)) continue;
        // A commodity that met several conditions has several rows but is saved once, at the place
        // of its first hit: rows A, B, A give the list A, B.
        if (sSeen.insert(c.tListKey).second) vKeys.push_back(c.tListKey);
    }
    const std::string sFile = sPotentialListFile(iList);
    C_StockListFile f;
    f.m_sListName = sFile;
    f.vSetGroupKeys(vKeys);
    if (!f.bSave(sFile)) iBugOut(0, "[警示驗證] %s 寫入失敗", sFile.c_str());
    // Must follow the save, so that the refresh works with the list just written.
    s.vRefreshAlarmSettings("潛力股重整中...");
    vDraw();
}

bool C_TestConditionDialog::bDoModal() {
    N_GUI::C_Application app;
    app.vAddControl(this);
    m_oList.vSetFocus(true);
    const T_ResultArea a = tResultArea(0.9, 0.04999999999999999);
    const int32_t w = 25 * iResultFont();
    // At font 24 the dialog is 600 wide; in an area that starts at 49 and is 900 wide, its left
    // edge falls on 49 + (900 - 600) / 2 = 199.
    vSetRect(a.x + (a.w - w) / 2, a.y, w, a.h);
    // The order matters: the background is saved once the rectangle is known and before the first
    // drawing, otherwise vRestoreBackground would put back the wrong area or the dialog itself.
    vSaveBackground();
    vDraw();
    iBugOut(0, "[Alarm] %s 列[%d]", m_oTitle.m_sText.c_str(), static_cast<int>(m_oList.m_vItems.size()));
    for (const N_GUI::N_Controls::T_ListItem& it : m_oList.m_vItems) iBugOut(0, "[Alarm] 達到警示條件 [%s]", it.sText.c_str());
    for (;;) {
        N_GUI::T_GuiEvent ev = N_GUI::C_Application::vGetEvent();
        if (ev.iKind == N_GUI::GUI_EVENT_KEY) {
            if (ev.iCode == KEY_ESC || ev.iCode == KEY_CLOSING) break;
            // A key event with code 0 carries no key; it only gives the timers their turn.
            if (ev.iCode == 0) {
                app.vRunTimers();
                continue;
            }
            // The shortcuts are tried before the controls see the key, so the focused list cannot
            // use up an "S" first.
            vOnKey(&ev);
            if (ev.bHandled) continue;
        }
        app.bDispatchEvent(&ev);
    }
    vRestoreBackground();
    // The application object ends with this call while the dialog belongs to the caller, so the
    // two are parted here.
    app.vRemoveControl(this);
    return false;
}

// ---- the alarm history ----------------------------------------------------------------

namespace {
// The numbers passed to vSortBy are the cases of the switch in vSortHistory. The cast back from
// void* holds because the constructor registers these handlers with the dialog's own this pointer.
void vSortByTime(void* p, N_GUI::T_GuiEvent*) { static_cast<C_HistoryMessageDialog*>(p)->vSortBy(0); }
void vSortByCommodity(void* p, N_GUI::T_GuiEvent*) { static_cast<C_HistoryMessageDialog*>(p)->vSortBy(1); }
void vSortByItem(void* p, N_GUI::T_GuiEvent*) { static_cast<C_HistoryMessageDialog*>(p)->vSortBy(2); }
}  // namespace

C_HistoryMessageDialog::C_HistoryMessageDialog() {
    const int32_t h = iResultFont();
    m_oTitle.vSetFontSize(h);
    m_oTitle.m_iHAlign = N_GUI::N_Controls::ALIGN_LEFT;
    m_oTitle.vSetText("歷 史 警 示");
    // The blanks are part of the layout, since vSetRect takes the first two column widths from
    // these texts. In an encoding with two bytes per Chinese character they are 9 and 25 bytes
    // long, the widths to which the time and the commodity are padded in the list rows, so each
    // heading stands above its column.
    m_aColumns[0].vSetText("  時 間  ");
    m_aColumns[1].vSetText("          商 品          ");
    m_aColumns[2].vSetText("警 示 項 目");
    for (N_GUI::N_Controls::C_Lable& l : m_aColumns) vStyleResultButton(l, h);
    m_aColumns[0].vSetEventHandler(MOUSE_LBUTTON_DOWN, this, &vSortByTime);
    m_aColumns[1].vSetEventHandler(MOUSE_LBUTTON_DOWN, this, &vSortByCommodity);
    m_aColumns[2].vSetEventHandler(MOUSE_LBUTTON_DOWN, this, &vSortByItem);
    vStyleResultList(m_oList, h);
    vAddChild(&m_oTitle);
    for (N_GUI::N_Controls::C_Lable& l : m_aColumns) vAddChild(&l);
    vAddChild(&m_oList);
    m_oList.vSetFocus(true);
}

C_HistoryMessageDialog::~C_HistoryMessageDialog() = default;

// Keeps one record per row whose code can be resolved. The lookup serves as that test and gives
// the colour; the name shown is the one in the table. Unlike in the test dialog, the title counts
// only the rows kept.
void C_HistoryMessageDialog::vSetHistory(const C_DataSetTableBody& rTable) {
    m_vRecords.clear();
    const int iCode = rTable.iFindColumn("商品代碼");
    const int iTime = rTable.iFindColumn("時間");
    const int iName = rTable.iFindColumn("商品名稱");
    const int iGroup = rTable.iFindColumn("群組名稱");
    const int iCondition = rTable.iFindColumn("條件名稱");
    for (int r = rTable.iFirstRow(); r >= 0; r = rTable.iNextRow(r)) {
        if (!rTable.bIsRowValid(r)) continue;
        T_AlarmHitCommodity c;
        const std::string sCode = sResultCell(rTable, iCode, r);
        if (!rAlarmResultServices().bResolve(sCode, c)) continue;
        T_Record t;
        t.sTime = sResultCell(rTable, iTime, r);
        // A time such as "09:30:15" gets one blank to reach 9 bytes, so the commodity starts at
        // the same place in each row; a longer text is not cut.
        if (t.sTime.size() < 9) t.sTime.resize(9, ' ');
        t.sName = sResultCell(rTable, iName, r);
        t.sCode = sCode;
        t.sItem = sResultCell(rTable, iGroup, r) + "." + sResultCell(rTable, iCondition, r);
        t.iColor = iAlarmKindColor(c.tKey);
        m_vRecords.push_back(t);
    }
    m_oTitle.vSetText("歷 史 警 示(" + std::to_string(m_vRecords.size()) + ")");
    vSortHistory();
}

// Sorts pairs of a key text and a record index and leaves m_vRecords in table order, so equal keys
// come out the same way whatever the sort before was. The time is appended to the code or item:
// two hits of code 2330 at 09:05:00 and 10:00:00 stay together, the earlier first.
void C_HistoryMessageDialog::vSortHistory() {
    std::vector<std::pair<std::string, size_t>> v;
    v.reserve(m_vRecords.size());
    for (size_t i = 0; i < m_vRecords.size(); ++i) {
        const T_Record& r = m_vRecords[i];
        switch (m_iSortKey) {
        case 1: v.emplace_back(r.sCode + r.sTime, i); break;
        case 2: v.emplace_back(r.sItem + r.sTime, i); break;
        default: v.emplace_back(r.sTime, i); break;
        }
    }
    // Byte order (the strings compare as unsigned bytes); ties keep table order.
    std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    m_oList.m_vItems.clear();
    for (const auto& [sKey, i] : v) {
        const T_Record& r = m_vRecords[i];
        std::string sCommodity = r.sName + " " + r.sCode;
        if (sCommodity.size() < 25) sCommodity.resize(25, ' ');
        N_GUI::N_Controls::T_ListItem it;
        it.sText = r.sTime + sCommodity + r.sItem;
        it.iColor = r.iColor;
        it.iCurColor = r.iColor;
        m_oList.m_vItems.push_back(it);
    }
    // Rows have moved, so the selection goes back to the top after each sort.
    m_oList.iSetCurSel(m_oList.m_vItems.empty() ? -1 : 0);
}

// The chosen key stays in m_iSortKey, so a later vSetHistory sorts the new records the same way.
void C_HistoryMessageDialog::vSortBy(int32_t iKey) {
    m_iSortKey = iKey;
    vSortHistory();
    vDraw();
}

void C_HistoryMessageDialog::vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) {
    C_Control::vSetRect(x, y, iWidth, iHeight);
    const int32_t h = iResultFont();
    m_oTitle.vSetRect(x + 3, y + 3, iWidth - 6, h);
    int32_t cx = x + 3;
    for (int i = 0; i < 2; ++i) {
        const int32_t w = iResultTextWidth(m_aColumns[i].m_sText, h);
        m_aColumns[i].vSetRect(cx, y + h + 6, w, h);
        cx += w;
    }
    // The last heading takes what is left of the row and never less than 0: with x 0, width 720
    // and cx at 411 it gets 717 - 411 = 306 pixels.
    m_aColumns[2].vSetRect(cx, y + h + 6, std::max(0, x + 3 + iWidth - 6 - cx), h);
    m_oList.vSetRect(x + 3, y + 2 * h + 9, iWidth - 6, iHeight - 2 * h - 12);
}

void C_HistoryMessageDialog::vDraw() {
    N_GUI::vFillScreenRect(m_iX, m_iY, iRight(), iBottom(), 0);
    N_GUI::vFrameScreenRect(m_iX, m_iY, iRight(), iBottom(), kiResultFrame);
    m_oTitle.vDraw();
    for (N_GUI::N_Controls::C_Lable& l : m_aColumns) l.vDraw();
    m_oList.vDraw();
}

// Works like the loop of the test dialog, but has no shortcuts of its own: apart from the keys
// that end it, each real key goes to the controls.
bool C_HistoryMessageDialog::bDoModal() {
    N_GUI::C_Application app;
    app.vAddControl(this);
    m_oList.vSetFocus(true);
    const T_ResultArea a = tResultArea(0.98, 0.010000000000000009);
    const int32_t w = 30 * iResultFont();
    vSetRect(a.x + (a.w - w) / 2, a.y, w, a.h);
    vSaveBackground();
    vDraw();
    iBugOut(0, "[Alarm] %s", m_oTitle.m_sText.c_str());
    for (;;) {
        N_GUI::T_GuiEvent ev = N_GUI::C_Application::vGetEvent();
        if (ev.iKind == N_GUI::GUI_EVENT_KEY) {
            if (ev.iCode == KEY_ESC || ev.iCode == KEY_CLOSING) break;
            // The list keeps the focus whatever was clicked.
            if (app.m_pFocus) app.m_pFocus->vSetFocus(false);
            m_oList.vSetFocus(true);
            // Tested only after the focus was put back, so an event with code 0 is enough to
            // return the focus to the list after a click on a heading.
            if (ev.iCode == 0) {
                app.vRunTimers();
                continue;
            }
        }
        app.bDispatchEvent(&ev);
    }
    vRestoreBackground();
    app.vRemoveControl(this);
    return false;
}

}  // namespace N_TarnAlarm
