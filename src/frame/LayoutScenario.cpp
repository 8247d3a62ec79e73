/*
 * Keeps ten groups of saved screen layouts, numbered 0 to 9, and lets the user save into one or
 * switch to another. The current group and category live in two atomics and in a table of the
 * settings file; saving and the load menu read them from there first. Saving stores the task and
 * browser states, backs them up, and only then records the new group. Switching restores an
 * archive, sets the reload flag in g_tCycle and writes the settings. Group names are kept apart,
 * with default names behind the user's own.
 */
#include "frame/LayoutScenario.h"

#include "foundation/KeyCode.h"
#include "display/MessageBoxes.h"
#include "foundation/BugOut.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "frame/MenuEngine.h"
#include "frame/TaskState.h"
#include "frame/UserDataBackup.h"
#include "frame/WebPages.h"
#include "gui/SplitDialog.h"
#include "platform/Big5.h"
#include "shell/ShellState.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <vector>

namespace N_Frame {

std::atomic<int> g_iLayoutGroup{9};
std::atomic<int> g_iLayoutCategory{0};

namespace {

const char* const kSource = "..\\..\\..\\Util\\Taskut";
const char* const kTable = "情境看盤";
const char* const kNames = "版面配置名稱";

std::atomic<I_LayoutScenarioChooser*> g_pChooser{nullptr};

// Groups count from 0 but are shown by their key: group 0 as 1, group 8 as 9, and group 9 as (9 +
// 1) % 10 = 0.
int iShownDigit(int iGroup) { return (iGroup + 1) % 10; }

// A Big5 character takes two bytes, so a plain cut at n could split one; uBig5CutPos gives the
// place to cut instead.
std::string sCut(const std::string& s, size_t n) { return s.substr(0, N_Platform::uBig5CutPos(s, n)); }

// Runs a list menu over owned line buffers (renaming writes into them).
int iListMenu(std::vector<std::string>& vLines, std::vector<int32_t>& vHot, int iFirst, int iRename, int iWidth) {
    // vHot must have an entry for each line, as the menu gets one count for both.
    std::vector<std::vector<char>> vBuf;
    std::vector<char*> vPtr;
    for (const std::string& s : vLines) {
        // At least 128 zeroed bytes leave room for a longer name; the extra byte ends a line that
        // is longer than that.
        std::vector<char> b(std::max<size_t>(s.size() + 1, 128), 0);
        std::memcpy(b.data(), s.data(), s.size());
        vBuf.push_back(std::move(b));
    }
    for (auto& b : vBuf) vPtr.push_back(b.data());
    int16_t iChanges = 0;
    int r;
    do {
        // Without renaming, a click outside shows the menu again; with renaming it is returned to
        // the caller.
        r = iShowListMenu(vPtr.data(), vHot.data(), static_cast<int32_t>(vPtr.size()), &iChanges, false, iFirst, iRename,
                          iWidth);
    } while (r == MENU_CLICK_OUTSIDE && iRename == RENAME_NONE);
    // Copied back whatever the result, so names changed before the user left the menu are kept.
    for (size_t i = 0; i < vLines.size(); ++i) vLines[i] = vBuf[i].data();
    return r;
}

class C_BuiltInChooser : public I_LayoutScenarioChooser {
public:
    int iMenuSaveLayoutScenario() override {
        const int iCurrent = g_iLayoutGroup;
        std::vector<std::string> vLines = {"    儲存 自選情境看盤    ", std::string(25, '-')};
        std::vector<int32_t> vHot = {MENU_TITLE_ROW, MENU_TITLE_ROW2};
        for (int i = 0; i < 10; ++i) {
            std::string sName;
            // A row can exist with an empty name, since vSetLayoutName creates all ten rows at
            // once, so an empty name falls back on the default just as a missing one does.
            if (!sGetLayoutName(i, sName, false) || sName.empty()) sGetLayoutName(i, sName, true);
            if (sName.empty()) sName = "自設情境看盤";
            char ac[160];
            std::snprintf(ac, sizeof ac, "%s[%d]%s", i == iCurrent ? "o " : "  ", iShownDigit(i), sName.c_str());
            vLines.push_back(sCut(ac, 39));
            vHot.push_back(i == 9 ? '0' : '1' + i);
        }
        vLines.push_back("  [Q]   離  開   ");
        vHot.push_back('Q');
        // The cursor starts on the title: ENTER alone saves into no group.
        const int r = iListMenu(vLines, vHot, 0, RENAME_LAYOUTS, 20);
        for (int i = 0; i < 10; ++i) {
            // Two title lines come first, so group i is line i + 2. The mark "o " and the digit
            // "[1]" take 2 + 3 = 5 bytes, and the rest is the name.
            const std::string& s = vLines[static_cast<size_t>(i) + 2];
            if (s.size() > 5) vSetLayoutName(i, s.substr(5));
        }
        // Rows count the two titles: row 2 is group 0 and row 11 is group 9. Row 12, the leave
        // line, gives -1.
        if (r >= 2 && r <= 11) return r - 2;
        return -1;
    }
};
C_BuiltInChooser g_builtIn;


}  // namespace

bool bLayoutReloadPending() { return g_tCycle.byLayoutReload != 0; }

void vSetLayoutScenarioChooser(I_LayoutScenarioChooser* p) { g_pChooser.store(p); }

int iMenuSaveLayoutScenario() {
    I_LayoutScenarioChooser* p = g_pChooser.load();
    return (p ? p : &g_builtIn)->iMenuSaveLayoutScenario();
}

bool bLoadLayoutScenarioSettings() {
    C_DataSet ds;
    C_ScreenSetting::bLoadFirstWindowSetting(ds, kLayoutSettingsFile);
    if (C_DataSetTable* t = ds.pFindTable(kTable)) {
        bool bOldVersion = false;
        for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r) {
            if (r.tGetCell("名稱").sGetString() != kTable) continue;
            g_iLayoutCategory = r.tGetCell("情境看盤設定類別").lGetInt32();
            g_iLayoutGroup = r.tGetCell("情境看盤設定組別").lGetInt32();
            bOldVersion = r.tGetCell("紀錄檔版本").sGetString() != "1.0";
        }
        if (g_iLayoutGroup < 0 || g_iLayoutGroup > 9) g_iLayoutGroup = 9;  // a damaged row: the default group
        if (bOldVersion) {
            // Written by an older version: its option quote settings do not fit.
            C_DataSet setting;
            if (C_ScreenSetting::bLoadSetting(setting) && setting.bRemoveTable("選擇權畫面報價設定"))
                C_ScreenSetting::bSaveSetting(setting);
        }
        iBugOut(0, "目前組別:[%d]", iShownDigit(g_iLayoutGroup));
        return true;
    }
    g_iLayoutCategory = 0;
    g_iLayoutGroup = 9;
    iBugOut(0, "目前組別:[%d]", 0);
    // Without a stored table, group 9 is taken. A successful archive call here returns false;
    // otherwise the result is that of making a new backup for group 9.
    if (bRestoreLayoutArchive(9, true, false)) return false;
    return bBackupLayoutArchive(9, 0, false);
}

bool bSaveLayoutScenarioSettings() {
    // Loaded first so that whatever else the data set holds goes back with the save.
    C_DataSet ds;
    C_ScreenSetting::bLoadFirstWindowSetting(ds, kLayoutSettingsFile);
    if (C_DataSetTable* t = ds.pFindTable(kTable)) {
        for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r) {
            if (r.tGetCell("名稱").sGetString() != kTable) continue;
            // This version keeps the next load from removing the option quote settings as out of
            // date.
            r.tGetCell("紀錄檔版本").vSetString("1.0");
            r.tGetCell("情境看盤設定類別").vSetInt32(g_iLayoutCategory);
            r.tGetCell("情境看盤設定組別").vSetInt32(g_iLayoutGroup);
        }
    } else {
        C_DataSetTable* n = ds.pTable(kTable);
        C_DataSetTableRef ref(n);
        ref.bAddStringColumn("名稱", "");
        ref.bAddStringColumn("紀錄檔版本", "");
        ref.bAddInt32Column("情境看盤設定類別");
        ref.bAddInt32Column("情境看盤設定組別");
        C_DataSetRow r = n->tBegin();
        r.vAppendRow();
        r.tGetCell("名稱").vSetString(kTable);
        r.tGetCell("紀錄檔版本").vSetString("1.0");
        r.tGetCell("情境看盤設定類別").vSetInt32(g_iLayoutCategory);
        r.tGetCell("情境看盤設定組別").vSetInt32(g_iLayoutGroup);
    }
    return C_ScreenSetting::bSaveFirstWindowSetting(ds, kLayoutSettingsFile);
}

bool bSaveLayoutScenario() {
    bLoadLayoutScenarioSettings();
    const int g = iMenuSaveLayoutScenario();
    if (g < 0 || g > 9) return false;
    // The states must be saved before the backup is made, or it would hold older ones. The group
    // is recorded last, so a failed backup leaves the previous group current.
    vSaveTaskStates();
    bRefreshBrowserWindowState();
    if (!bBackupLayoutArchive(g, g_iLayoutCategory, true)) return false;
    g_iLayoutGroup = g;
    g_iLayoutCategory = 0;
    return bSaveLayoutScenarioSettings();
}

bool bSwitchLayoutScenario(int iKey) {
    const int g = iKey - kLoadLayoutKeyFirst;
    if (g < 0 || g > 9) return false;
    // The archive is called on twice: here with true, before the user is asked, and again with
    // false after the answer. A failure here ends the switch without a dialog.
    if (!bRestoreLayoutArchive(g, true, true)) return false;
    int iAnswer = 27;
    {
        N_DialogBoxes::C_SplitDialog d;
        d.vSetSize(25, 6);
        d.vAddText(0, "即將切換到其他情境看盤畫面，請選擇是否儲存目前\n環境設定，按下<Enter>後可以選擇儲存組別", 2.0 / 3);
        d.vAddButton(1, 2, "<Enter>儲存", KEY_ENTER, 1.0 / 3);
        d.vAddButton(1, 3, "<No>不儲存", 'N', 0.5);
        d.vAddButton(2, 4, "<ESC>取消選擇", KEY_ESC, 0.5);
        // ESC, closing and the redraw key all leave without a switch.
        if (d.bDoModal()) iAnswer = d.m_iResultKey;
    }
    if (iAnswer != KEY_ENTER && iAnswer != 'N') return false;
    if (iAnswer == KEY_ENTER) {
        if (!bSaveLayoutScenario()) return false;
        if (g_iLayoutGroup == g && g_iLayoutCategory == 0) return false;  // saved into the target: nothing to switch
    }
    if (!bRestoreLayoutArchive(g, false, true)) return false;
    auto vStore = [&] {
        iBugOut(0, "[%s] [%d], 儲存目前組別", kSource, __LINE__);
        g_iLayoutGroup = g;
        g_iLayoutCategory = 0;
        // Set before the settings are saved, so bLayoutReloadPending reports the switch even if
        // the save throws.
        g_tCycle.byLayoutReload = 1;
        bSaveLayoutScenarioSettings();
        iBugOut(0, "[%s] [%d] 儲存目前組別結束", kSource, __LINE__);
    };
    try {
        vStore();
    } catch (const std::exception&) {
        iBugOut(0, "發生例外狀況，原因不明[%s] [%d]", kSource, __LINE__);
        vShowErrorMessage(0, "情境看盤設定載入失敗...", 0.0f);  // shown without waiting
        // This second try stands outside the try block: an exception here goes to the caller.
        vStore();
    }
    return true;
}

int iMenuLayoutScenario() {
    bLoadLayoutScenarioSettings();
    const int iCurrent = g_iLayoutGroup;
    std::vector<std::string> vLines;
    std::vector<int32_t> vHot;
    for (int i = 0; i < 10; ++i) {
        const char c = i == 9 ? '0' : static_cast<char>('1' + i);
        std::string sName;
        if (!sGetLayoutName(i, sName, false) || sName.empty()) sGetLayoutName(i, sName, true);
        char ac[256];
        if (sName.empty())
            std::snprintf(ac, sizeof ac, "%s %c 選擇自設情境看盤%d", i == iCurrent ? "o " : "  ", c, i + 1);
        else
            std::snprintf(ac, sizeof ac, "%s %c %s", i == iCurrent ? "o " : "  ", c, sName.c_str());
        vLines.push_back(sCut(ac, 79));
        vHot.push_back(c);
    }
    char ac[32];
    std::snprintf(ac, sizeof ac, "   %c 離開", 'Q');
    vLines.push_back(ac);
    vHot.push_back('Q');
    const int r = iListMenu(vLines, vHot, 0, RENAME_NONE, 0);
    if (r < 0 || r > 10) return KEY_ESC;
    // Row 2 gives kLoadLayoutKeyFirst + 2, which bSwitchLayoutScenario turns back into group 2;
    // row 10 is the leave line.
    return r == 10 ? 'Q' : kLoadLayoutKeyFirst + r;
}

bool sGetLayoutName(int iGroup, std::string& sName, bool bDefault) {
    // Cleared first so that a miss leaves no old name behind. A true result can still come with an
    // empty name.
    sName.clear();
    C_DataSet ds;
    if (bDefault)
        C_ScreenSetting::bLoadDefaultLayout(ds);
    else
        C_ScreenSetting::bLoadCustomLayout(ds);
    C_DataSetTable* t = ds.pFindTable(kNames);
    if (!t) return false;
    for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r)
        if (r.tGetCell("LayOutNum").lGetInt32() == iGroup) {
            sName = r.tGetCell("LayOutName").sGetString();
            return true;
        }
    return false;
}

void vSetLayoutName(int iGroup, const std::string& sName) {
    C_DataSet ds;
    C_ScreenSetting::bLoadCustomLayout(ds);
    if (C_DataSetTable* t = ds.pFindTable(kNames)) {
        for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r)
            if (r.tGetCell("LayOutNum").lGetInt32() == iGroup) {
                r.tGetCell("LayOutName").vSetString(sName);
                break;
            }
    } else {
        C_DataSetTable* n = ds.pTable(kNames);
        C_DataSetTableRef ref(n);
        ref.bAddInt32Column("LayOutNum");
        ref.bAddStringColumn("LayOutName", "");
        C_DataSetRow r = n->tBegin();
        // All ten rows are made at once, so later calls find a row for each group. The other nine
        // names stay empty, and the menus look up the defaults for them.
        for (int i = 0; i < 10; ++i) {
            r.vAppendRow();
            r.tGetCell("LayOutNum").vSetInt32(i);
            r.tGetCell("LayOutName").vSetString(i == iGroup ? sName : std::string());
        }
    }
    C_ScreenSetting::bSaveCustomLayout(ds);
}

}  // namespace N_Frame
