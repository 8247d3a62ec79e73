/*
 * Offers modal lists of names the user can edit and keeps them in tables of .DAT files. The mode
 * number picks the file, the way it is loaded and saved, and which keys work. Construction adds a
 * missing name table with default names, then loads the names into m_vNames and the list box.
 * iDoModal feeds keys to iOnMenuKey, and mouse actions are posted as the same keys. Renaming
 * changes only m_vNames; leaving the menu writes them back, with or without a choice. A second
 * dialog without a title shares the layout and drawing helpers and lists the category names.
 */
#include "gui/UserPortfolioMeun.h"

#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "display/MessageBoxes.h"
#include "foundation/KeyCode.h"
#include "display/TextOut.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "foundation/WholeFile.h"
#include "gui/EditBox.h"
#include "gui/YesNoDialog.h"
#include "platform/Big5.h"
#include "platform/WinPath.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace N_DialogBoxes {

namespace {

// Null until vSetMultiUserNames is called. The object is not owned here and must live as long as
// menus may be created.
std::atomic<I_MultiUserNames*> g_pMultiUser{nullptr};

// Falls back to 16 when the font size is zero or negative, since the layout is built from
// multiples of it.
int iUserPortfolioMeunFont() {
    const int f = iGetFontSize();
    return f > 0 ? f : 16;
}

// The position comes from uBig5CutPos, because a plain cut at n bytes could split a two-byte Big5
// character.
std::string sUserPortfolioMeunCut(const std::string& s, size_t n) { return s.substr(0, N_Platform::uBig5CutPos(s, n)); }

void vFrame(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int iColor) { vDrawRectangleColor(x1, y1, x2, y2, iColor); }

// The placement, labels and drawing both name dialogs share.
using N_GUI::N_Controls::C_Lable;
using N_GUI::N_Controls::C_ListBox;

// Measures from the bottom edge, so a taller dialog gains room at the top for the title. At F = 16
// and H = 224 the list starts at y + 32 and is 160 high, ten rows of 16, with the buttons at y +
// 200. The list's rectangle is handed back as well, because vRename places its editor by it.
void vPlaceParts(N_GUI::C_Control& dlg, C_ListBox& list, C_Lable& quit, C_Lable& edit, C_Lable* pTitle, bool bCentreQuit, int F, int32_t& lx, int32_t& ly, int32_t& lw, int32_t& lh) {
    const int32_t x = dlg.m_iX, y = dlg.m_iY, W = dlg.m_iWidth, H = dlg.m_iHeight, h = F / 2;
    if (pTitle) pTitle->vSetRect(x + F / 2, y + F / 2, 11 * F, F);
    lx = x + F / 2;
    ly = y + H - 12 * F;
    lw = 11 * F;
    lh = 10 * F;
    list.vSetRect(lx, ly, lw, lh);
    const int32_t yb = y + H - static_cast<int32_t>(1.5 * F);
    // Counts half a font size per byte: a text of 8 bytes is 64 pixels wide at F = 16.
    const int32_t qw = h * static_cast<int32_t>(quit.m_sText.size());
    quit.vSetRect(bCentreQuit ? x + (W - qw) / 2 : x + F / 2, yb, qw, F);
    edit.vSetRect(x + F + qw, yb, h * static_cast<int32_t>(edit.m_sText.size()), F);
}

void vDrawParts(N_GUI::C_Control& dlg, C_ListBox& list, C_Lable& quit, C_Lable& edit, C_Lable* pTitle,
                bool bShowEdit) {
    const int32_t x = dlg.m_iX, y = dlg.m_iY, r = dlg.iRight(), b = dlg.iBottom();
    vSetFillStyle(1, 0);
    vDrawBar(x, y, r, b);
    for (int i = 0; i < 5; ++i) vFrame(x + i, y + i, r - i, b - i, 10);
    // Two pixels inside the innermost green ring.
    vFrame(x + 6, y + 6, r - 6, b - 6, 15);
    if (pTitle) {
        for (int i = 1; i <= 5; ++i) vFrame(pTitle->m_iX - i, pTitle->m_iY - i, pTitle->iRight() + i, pTitle->iBottom() + i, 6);
        pTitle->vDraw();
    }
    list.vDraw();
    quit.vDraw();
    if (bShowEdit) edit.vDraw();
}

// Must run before the first vSetRect, because vPlaceParts sizes the buttons by the texts set here.
void vSetupParts(N_GUI::C_Control& dlg, N_GUI::C_Application& app, C_ListBox& list, C_Lable& quit, C_Lable& edit) {
    quit.vSetText("[Q] 離開");
    edit.vSetText("[E] 編輯名稱");
    vMakeButtonLabel(quit, true);
    vMakeButtonLabel(edit, true);
    list.vSetFontSize(iUserPortfolioMeunFont());
    list.vSetBkColor(0, 0);
    // A click is posted as a key, so mouse and keyboard take the same path and the handler needs
    // no pointer to the dialog.
    quit.vSetEventHandler(MOUSE_LBUTTON_DOWN, nullptr, [](void*, N_GUI::T_GuiEvent*) { bPostKey('Q', 0); });
    edit.vSetEventHandler(MOUSE_LBUTTON_DOWN, nullptr, [](void*, N_GUI::T_GuiEvent*) { bPostKey('E', 0); });
    list.m_iCurBkColor = 1;
    // The wheel becomes paging keys, which iDoModal drops in modes other than 10.
    list.vSetMouseHandler(nullptr, [](void*, N_GUI::T_GuiEvent* e) {
        bPostKey(e->iCode == MOUSE_WHEEL_UP ? KEY_PGUP : KEY_PGDN, 0);
    });
    list.vSetDoubleClickHandler(nullptr, [](void*, N_GUI::T_GuiEvent*) { bPostKey(KEY_ENTER, 0); });
    dlg.vAddChild(&list);
    dlg.vAddChild(&quit);
    dlg.vAddChild(&edit);
    // Only the dialog is registered with the application; the parts hang on it as children.
    app.vAddControl(&dlg);
    list.vSetFocus(true);
}

// Keeps the cursor where it was as far as the new list allows: position 7 with five names becomes
// 4, no selection becomes 0, and an empty list gives -1.
void vFillList(C_ListBox& list, const std::vector<std::string>& v) {
    const int iCur = std::max(0, list.iGetCurSel());
    list.m_vItems.clear();
    for (const std::string& s : v) {
        N_GUI::N_Controls::T_ListItem it;
        it.sText = s;
        it.iColor = it.iCurColor = 14;
        list.m_vItems.push_back(it);
    }
    list.iSetCurSel(std::min(iCur, static_cast<int>(v.size()) - 1));
}

// Runs a one-line editor over a rectangle: true with the text on ENTER.
bool bRunInPlaceEdit(int32_t x, int32_t y, int32_t w, int32_t h, std::string& sText, int iMaxLen) {
    // With an application object of its own the editor is the only control that gets events, so
    // the dialog underneath does not react to the typing.
    N_GUI::C_Application app;
    N_GUI::N_Controls::C_EditBox edit;
    vSetTextStyle(edit, 15, 0);
    if (N_GUI::N_Controls::C_TextBase* t = edit.pText()) t->m_iMaxLen = iMaxLen;
    edit.vSetTextOfEdit(sText);
    edit.vSetRect(x, y, w, h);
    if (N_GUI::N_Controls::C_TextBase* t = edit.pText()) t->vCursorEnd();
    app.vAddControl(&edit);
    edit.vSetFocus(true);
    edit.vDraw();
    for (;;) {
        N_GUI::T_GuiEvent ev = N_GUI::C_Application::vGetEvent();
        if (ev.iKind == N_GUI::GUI_EVENT_KEY) {
            if (ev.iCode == 0) continue;
            // The ending keys are caught before dispatch. On a cancel sText keeps the caller's
            // text, and in both cases the caller has to repair the screen under the editor.
            if (ev.iCode == KEY_ENTER) {
                sText = edit.sGetText();
                return true;
            }
            if (ev.iCode == KEY_ESC || ev.iCode == KEY_CLOSING) return false;
        }
        app.bDispatchEvent(&ev);
    }
}

// A null table gives an empty list, so the result of pFindTable can be passed straight in.
std::vector<std::string> vReadNameColumn(C_DataSetTable* t) {
    std::vector<std::string> v;
    if (!t) return v;
    for (C_DataSetRow row = t->tBegin(); row.bIsValid(); ++row) v.push_back(row.tGetCell("名稱").sGetString());
    return v;
}

// Appends without looking at rows already there, so it is for a table that is absent or still
// empty; a filled one would get further rows.
void vAddNameTable(C_DataSet& ds, const std::string& sName, const std::vector<std::string>& vRows) {
    C_DataSetTable* t = ds.pTable(sName);
    C_DataSetTableRef(t).bAddStringColumn("名稱", "");
    C_DataSetRow row = t->tBegin();
    for (const std::string& s : vRows) {
        row.vAppendRow();
        row.tGetCell("名稱").vSetString(s);
    }
}

// Gives 100 names, numbered 301 to 400. The number and its blank take four bytes, as the prefix
// "[1] " does in the other modes, so vRename can split both at byte 4.
std::vector<std::string> vCategoryDefaults(const std::string& sDefault) {
    std::vector<std::string> v;
    for (int i = 0; i < 100; ++i) v.push_back(std::to_string(301 + i) + " " + sDefault);
    return v;
}

}  // namespace

void vSetMultiUserNames(I_MultiUserNames* p) { g_pMultiUser.store(p); }

// ---- the general name menu ---------------------------------------------------

C_UserPortfolioMeun::C_UserPortfolioMeun(int iMode, const std::string& sTitle, const std::string& sTableName,
                                         const std::string& sDefaultName)
    : m_iMode(iMode), m_sTableName(sTableName), m_sDefaultName(sDefaultName), m_sTitle(sTitle) {
    const char* pszFile = "USERID.DAT";
    // Modes 1, 3, 4, 7 and 8 take USERID.DAT through the default. A mode given SETTING.DAT or
    // TEKNAME.DAT here must also be named in bWindowFile, which selects the matching load and
    // save.
    switch (iMode) {
        case 2: pszFile = "FS_ID.DAT"; break;
        case 10: pszFile = "KINDNAME.DAT"; break;
        case 11:
        case 12: pszFile = "TEKNAME.DAT"; break;
        case 5:
        case 6:
        case 9: pszFile = "SETTING.DAT"; break;
        default: break;
    }
    std::snprintf(m_szFile, sizeof m_szFile, "%s", pszFile);
    m_oTitle.vSetText(sTitle);
    m_oTitle.vSetFontSize(iUserPortfolioMeunFont());
    m_oTitle.vSetBkColor(12, 0);
    m_oTitle.vSetTextColor(15, 0);
    vSetupParts(*this, m_oApplication, m_oList, m_oQuit, m_oEdit);
    vAddChild(&m_oTitle);
    bEnsureNameTable();
    m_iFontSize = iUserPortfolioMeunFont();
    const int32_t F = m_iFontSize;
    vSetRect((iGetScreenWidth() - 12 * F) / 2, static_cast<int32_t>((iGetScreenHeight() - 12.5 * F) / 2), 12 * F, 14 * F);
    vLoadNames();
}

// The application has held a pointer to this dialog since vSetupParts; it is taken out while both
// still exist.
C_UserPortfolioMeun::~C_UserPortfolioMeun() { m_oApplication.vRemoveControl(this); }

// Plain modes are those whose file goes through bLoadUserDataSetFile: neither window settings nor
// the shared file of mode 10.
bool C_UserPortfolioMeun::bPlain() const { return !bWindowFile() && m_iMode != 10; }
bool C_UserPortfolioMeun::bWindowFile() const {
    return m_iMode == 5 || m_iMode == 6 || m_iMode == 9 || m_iMode == 11 || m_iMode == 12;
}

std::string C_UserPortfolioMeun::sFilePath() const {
    return m_iMode == 10 ? sFirstWindowFile(m_szFile, true) : sWindowSystemFile(m_szFile);
}

// In a plain mode an absent file returns true with an empty set, so false means that the file is
// there but could not be read. Callers rely on that difference before they write.
bool C_UserPortfolioMeun::bLoad(C_DataSet& ds) const {
    ds.vClear();
    if (m_iMode == 10) return C_ScreenSetting::bLoadSharedSetting(ds, m_szFile);
    if (bWindowFile()) return C_ScreenSetting::bLoadSetting(ds, m_szFile);
    const std::string sPath = sWindowSystemFile(m_szFile);
    if (!N_Platform::bPathExists(sPath)) return true;  // an absent file is an empty set
    return bLoadUserDataSetFile(sPath.c_str(), ds);
}

// The branches must mirror those of bLoad, so that names go back to where they came from.
bool C_UserPortfolioMeun::bSave(const C_DataSet& ds) const {
    if (m_iMode == 10) return C_ScreenSetting::bSaveSharedSetting(ds, m_szFile);
    if (bWindowFile()) return C_ScreenSetting::bSaveSetting(ds, m_szFile);
    return bSaveUserDataSetFile(sWindowSystemFile(m_szFile).c_str(), ds);
}

// Writes only when the table is missing, so stored names are not replaced by defaults. The set is
// loaded first and saved whole, which keeps the file's other tables.
bool C_UserPortfolioMeun::bEnsureNameTable() {
    C_DataSet ds;
    // The list-name files also hold the lists: one that exists but cannot be
    // read is never replaced by one holding only the names.
    if (!bLoad(ds) && bPlain()) {
        iBugOut(0, "[C_UserPortfolioMeun] %s 無法讀取, 名稱表不寫入", m_szFile);
        return false;
    }
    if (ds.bHasTable(m_sTableName)) return true;
    std::vector<std::string> vRows;
    if (m_iMode == 10) {
        vRows = vCategoryDefaults(m_sDefaultName);
    } else {
        vRows.assign(10, m_sDefaultName);
        // In these modes the names may come from the installed reader, provided MutiUser.txt
        // exists. Slots 0 to 9 are asked one by one; a negative return or an empty name leaves the
        // default in that slot.
        const bool bListMode = m_iMode == 1 || m_iMode == 3 || m_iMode == 4 || m_iMode == 7 || m_iMode == 8;
        if (bListMode && N_Platform::bPathExists(sTaskFileOf("MutiUser.txt", -1))) {
            if (I_MultiUserNames* p = g_pMultiUser.load()) {
                for (int i = 0; i < 10; ++i) {
                    std::string s;
                    if (p->iReadMutiUserName(s, i) >= 0 && !s.empty()) vRows[static_cast<size_t>(i)] = s;
                }
            } else {
                // This function runs in the constructor and again in vLoadNames, so the message is
                // limited to one per process.
                static std::once_flag once;
                std::call_once(once, [] { iBugOut(0, "list names: no reader of MutiUser.txt installed, default names used"); });
            }
        }
    }
    vAddNameTable(ds, m_sTableName, vRows);
    return bSave(ds);
}

// Rebuilds m_vNames from the file, so renames not yet saved are dropped.
void C_UserPortfolioMeun::vLoadNames() {
    bEnsureNameTable();
    C_DataSet ds;
    bLoad(ds);
    const std::vector<std::string> v = vReadNameColumn(ds.pFindTable(m_sTableName));
    m_vNames.clear();
    for (size_t i = 0; i < v.size(); ++i) {
        // The tenth entry is labelled [0], as (9 + 1) % 10 = 0, to match the digit keys. Names of
        // mode 10 already begin with their own number.
        std::string s = m_iMode == 10 ? v[i] : "[" + std::to_string((i + 1) % 10) + "] " + v[i];
        // The limit of 40 bytes includes the prefix, which leaves 36 for the name itself.
        m_vNames.push_back(sUserPortfolioMeunCut(s, 40));
    }
    vRebuildList();
}

void C_UserPortfolioMeun::vRebuildList() { vFillList(m_oList, m_vNames); }

// Loads the file again and changes only name rows, so the other tables stored in it survive the
// save.
void C_UserPortfolioMeun::vSaveNames() {
    C_DataSet ds;
    if (!bLoad(ds) && bPlain()) {
        iBugOut(0, "[C_UserPortfolioMeun] %s 無法讀取, 名稱不寫入", m_szFile);
        return;
    }
    C_DataSetTable* t = ds.pTable(m_sTableName);
    C_DataSetTableRef(t).bAddStringColumn("名稱", "");  // false, changing nothing, when it is there
    auto vWrite = [](C_DataSetTable* pTable, size_t i, const std::string& s) {
        C_DataSetRow r = pTable->tBegin();
        r.vSeek(static_cast<int>(i));
        // Adds rows until row i exists: a table of 8 rows asked for index 9 gets two more.
        while (!r.bIsValidAt()) {
            r.vAppendRow();
            r.vSeek(static_cast<int>(i));
        }
        r.tGetCell("名稱").vSetString(s);
    };
    // The four-byte prefix is for display and is cut off before storing; a text of four bytes or
    // fewer is stored empty. Mode 10 is stored whole, its number being part of the name.
    for (size_t i = 0; i < m_vNames.size(); ++i)
        vWrite(t, i, m_iMode == 10 ? m_vNames[i] : (m_vNames[i].size() > 4 ? m_vNames[i].substr(4) : std::string()));
    // Mode 11 keeps a second table, whose names include the prefix. When first made it gets ten
    // rows, and a name still reading 設定自訂 goes in as 選擇自訂.
    if (m_iMode == 11) {
        // Asked before pTable, which supplies a table even where there was none.
        const bool bHad = ds.bHasTable("技術分析讀取名稱");
        C_DataSetTable* r = ds.pTable("技術分析讀取名稱");
        if (!bHad) {
            std::vector<std::string> vRows;
            for (size_t i = 0; i < 10; ++i) vRows.push_back(i < m_vNames.size() ? m_vNames[i] : std::string());
            // The length test has to come first, because substr(4) throws when the text is shorter
            // than four bytes.
            for (size_t i = 0; i < vRows.size(); ++i)
                if (vRows[i].size() >= 4 && vRows[i].substr(4) == "設定自訂") vRows[i] = "[" + std::to_string(i) + "] 選擇自訂";
            vAddNameTable(ds, "技術分析讀取名稱", vRows);
        } else {
            // An entry still called 設定自訂 is passed over, so its row in the second table keeps the
            // text it had.
            for (size_t i = 0; i < m_vNames.size(); ++i)
                if (!(m_vNames[i].size() >= 4 && m_vNames[i].substr(4) == "設定自訂")) vWrite(r, i, m_vNames[i]);
        }
    }
    bSave(ds);
}

// Gives the name as listed, prefix included. An index out of range, such as the -1 iDoModal
// returns without a choice, gives an empty text.
std::string C_UserPortfolioMeun::sGetName(int i) const {
    return i >= 0 && i < static_cast<int>(m_vNames.size()) ? m_vNames[static_cast<size_t>(i)] : std::string();
}

void C_UserPortfolioMeun::vSetRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    C_Control::vSetRect(x, y, w, h);
    m_iFontSize = iUserPortfolioMeunFont();
    vPlaceParts(*this, m_oList, m_oQuit, m_oEdit, &m_oTitle, m_iMode == 12, m_iFontSize, m_iListX, m_iListY,
                m_iListWidth, m_iListHeight);
    // Mode 12 has no renaming: the empty rectangle leaves nothing to click, vDraw omits the label
    // and iOnMenuKey ignores E. This must follow vPlaceParts, which gives the label a size.
    if (m_iMode == 12) m_oEdit.vSetRect(0, 0, 0, 0);
}

void C_UserPortfolioMeun::vDraw() { vDrawParts(*this, m_oList, m_oQuit, m_oEdit, &m_oTitle, m_iMode != 12); }

// Edits the name under the cursor in place. Only m_vNames and the list change here; the file is
// written when the menu is left.
void C_UserPortfolioMeun::vRename() {
    if (m_vNames.empty()) return;
    const int i = m_oList.iGetCurSel();
    const int F = m_iFontSize;
    // The row is first redrawn without its highlight, so the picture saved below does not contain
    // it.
    m_oList.m_iCurBkColor = 0;
    m_oList.vDraw();
    // The prefix takes four half-size characters, or 2 * F, and stays visible: at F = 16 the
    // editor starts 32 pixels into the list and is 176 - 32 = 144 wide. The height follows
    // m_iCurRow, the row on screen, while i is the index among all names.
    const int32_t x = m_iListX + 2 * F, y = m_iListY + F * m_oList.m_iCurRow, w = m_iListWidth - 2 * F, h = F;
    const int iBytesPerPixel = iGetBytesPerPixel();
    std::vector<uint8_t> vSaved(static_cast<size_t>(std::max<int32_t>(lImageSize(x, y, x + w - 1, y + h - 1), 8)));
    vGetImage(x, y, x + w - 1, y + h - 1, vSaved.data());
    const std::string& sOld = m_vNames[static_cast<size_t>(i)];
    std::string sText = sOld.size() > 4 ? sOld.substr(4) : std::string();
    // A name still at its default opens as a blank field, and a field left blank brings the
    // default back.
    if (sText == m_sDefaultName) sText.clear();
    if (bRunInPlaceEdit(x, y, w, h, sText, 16)) {
        vSetFillStyle(1, 0);
        vDrawBar(x, y, x + w - 1, y + h - 1);
        // "[3] ABC" with XYZ typed becomes "[3] XYZ".
        const std::string sNew = sOld.substr(0, 4) + (sText.empty() ? m_sDefaultName : sText);
        // sOld refers to the entry itself, so the comparison must come before the assignment;
        // afterwards both would be equal.
        if (sNew != sOld) m_sResult = sNew;
        m_vNames[static_cast<size_t>(i)] = sNew;
        vRebuildList();
    } else if (iGetBytesPerPixel() == iBytesPerPixel) {
        // The saved pixels fit only the colour depth they were taken in. If that changed meanwhile
        // they are not used, and the redraw of the list below covers the spot.
        vPutImage(x, y, vSaved.data());
    }
    m_oList.m_iCurBkColor = 1;
    m_oList.vDraw();
}

// Returns 1 to end the run, 2 when the key is used up and 0 to let it go on to the controls.
int C_UserPortfolioMeun::iOnMenuKey(int c) {
    switch (c) {
        case KEY_ENTER:
            m_iSelected = m_vNames.empty() ? -1 : m_oList.iGetCurSel();
            vSaveNames();
            return 1;
        case 'Q':
        case KEY_ESC:
        case KEY_CLOSING:
            // Renames are saved here too; the -1 only says that nothing was chosen.
            vSaveNames();
            m_iSelected = -1;
            return 1;
        case 'E':
            if (m_iMode == 12) return 0;
            vRename();
            return 2;
        default: break;
    }
    if (m_iMode != 10 && c >= '0' && c <= '9') {
        // '1' is 49 and gives 10 % 10 = 0, the first entry; '0' is 48 and gives 9, the entry
        // labelled [0]. The cursor only moves, and ENTER still has to choose.
        m_oList.iSetCurSel((c - 39) % 10);
        m_oList.vDraw();
        return 2;
    }
    return 0;
}

// Returns the chosen index, counted from 0, or -1 when the menu is left without a choice.
int C_UserPortfolioMeun::iDoModal() {
    vSaveBackground();
    vDraw();
    // The names and the lists of a file there but unreadable are not saved:
    // said before anything is chosen or renamed.
    if (const std::string sSaid = sUnreadFileMessageOnce(sFilePath()); !sSaid.empty()) {
        iBugOut(0, "[C_UserPortfolioMeun] %s", sSaid.c_str());
        vShowErrorMessage(0, sSaid, 2.0f);
        // The message may have covered the dialog, so it is painted again.
        vDraw();
    }
    m_oList.vSetFocus(true);
    for (;;) {
        N_GUI::T_GuiEvent ev = N_GUI::C_Application::vGetEvent();
        if (ev.iKind == N_GUI::GUI_EVENT_KEY) {
            if (ev.iCode == 0) {
                m_oApplication.vRunTimers();
                continue;
            }
            // These keys, including those posted by the wheel, are dropped where the usual ten
            // names fill the ten visible rows. The hundred names of mode 10 need paging, so there
            // they reach the list through the dispatch below.
            if (m_iMode != 10 && (ev.iCode == KEY_PGUP || ev.iCode == KEY_PGDN || ev.iCode == KEY_LEFT ||
                                  ev.iCode == KEY_RIGHT))
                continue;
            const int r = iOnMenuKey(ev.iCode);
            if (r == 1) break;
            if (r == 2) continue;
        }
        m_oApplication.bDispatchEvent(&ev);
    }
    vRestoreBackground();
    return m_iSelected;
}

// ---- the user-category names -------------------------------------------------

C_UserClassName::C_UserClassName() {
    vSetupParts(*this, m_oApplication, m_oList, m_oQuit, m_oEdit);
    m_iFontSize = iUserPortfolioMeunFont();
    const int32_t F = m_iFontSize;
    // Without a title 12.5 * F is enough: at F = 16 the dialog is 200 high and the list starts 8
    // pixels below its top edge.
    const int32_t w = 12 * F, h = static_cast<int32_t>(12.5 * F);
    vSetRect((iGetScreenWidth() - w) / 2, (iGetScreenHeight() - h) / 2, w, h);
}

C_UserClassName::~C_UserClassName() { m_oApplication.vRemoveControl(this); }

void C_UserClassName::vSetRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    C_Control::vSetRect(x, y, w, h);
    m_iFontSize = iUserPortfolioMeunFont();
    vPlaceParts(*this, m_oList, m_oQuit, m_oEdit, nullptr, false, m_iFontSize, m_iListX, m_iListY, m_iListWidth,
                m_iListHeight);
    // Placing the dialog also reloads the names, which is how the constructor gets its list
    // filled.
    bLoadNames();
}

void C_UserClassName::vDraw() { vDrawParts(*this, m_oList, m_oQuit, m_oEdit, nullptr, true); }

// Uses KINDNAME.DAT, the file that mode 10 of the other dialog also uses. A missing table is
// filled with the 100 defaults and saved before the names are read; the result is false when no
// name was found.
bool C_UserClassName::bLoadNames() {
    C_DataSet ds;
    C_ScreenSetting::bLoadSharedSetting(ds, "KINDNAME.DAT");
    if (!ds.bHasTable("自設類股名稱")) {
        vAddNameTable(ds, "自設類股名稱", vCategoryDefaults("自設分類股"));
        C_ScreenSetting::bSaveSharedSetting(ds, "KINDNAME.DAT");
    }
    m_vNames = vReadNameColumn(ds.pFindTable("自設類股名稱"));
    vFillList(m_oList, m_vNames);
    return !m_vNames.empty();
}

}  // namespace N_DialogBoxes
