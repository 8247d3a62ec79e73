/*
 * Keeps one remembered state per screen, with its last screen code, list, commodity and font size,
 * and moves it between the task file, a table in memory and the navigator. bInitTaskStates must
 * run first: it builds the table and fills it from the file. After that the calling screen's entry
 * is updated from its navigator, restored into it, or written back with the others, until
 * vFreeTaskStates drops the table. Where a function needs both locks, it takes the file lock
 * before the table lock; reversing that anywhere could deadlock two threads. Loaded states are
 * checked and unusable values replaced.
 */
#include "frame/TaskState.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "display/TextOut.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "platform/WinPath.h"
#include "shell/ShellState.h"

namespace N_Frame {

namespace {

// Until the name tables and the kernel attach their lookups: no name
// tables, plain key texts, the screen layer's second font.
class C_StandInLookups : public I_TaskLookups {
public:
    // With this answer vValidate clears the kind code, since nothing can confirm it.
    bool bNameTablesLoaded() override { return false; }
    uint16_t wFirstStockCode() override { return 0; }
    bool bKindCodeResolves(const std::string&) override { return false; }
    bool bLocatorHasMarket(const T_CommodityLocator& t) override { return t.bHasRow(); }
    std::string sCommodityKeyText(const T_StockInfoKeys& k) override { return T_StockInfoKeys::sKeyText(k); }
    bool bCommodityKeyFromText(const std::string& s, T_StockInfoKeys& k) override {
        T_StockInfoKeys t;
        vSetStockKeyFromText(t, s.c_str());
        // The parser returns nothing, so success is judged by whether the parsed key gives a text
        // again. On failure k keeps its old value.
        if (T_StockInfoKeys::sKeyText(t).empty()) return false;
        k = t;
        return true;
    }
    int iSecondFontSize() override { return iGetSecondFontSize(); }
    void vSetSecondFontSize(int iSize) override { bSetSecondFontSize(iSize); }
};

C_StandInLookups g_tTaskStateStandIn;
std::atomic<I_TaskLookups*> g_pLookups{nullptr};
std::atomic<bool> g_bStandInTraced{false};

std::recursive_mutex g_tTableLock;
// Null until bInitTaskStates has run and after vFreeTaskStates. It is read and replaced under
// g_tTableLock, and the small helpers below rely on their callers to hold that lock.
std::vector<T_TaskState>* g_pTaskStates = nullptr;

// The order must match the array of values in vSaveTaskStates, which pairs them by index. Loading
// goes by name, so renaming a column loses what older files hold under it.
const char* const kStateColumns[] = {"MonitorNum",       "FuncStatus", "UserStockType", "KindHandle",
                                     "StockKind",        "Simple_StockType", "Simple_Uno", "StockInfoKey",
                                     "DynamicKey",       "IsShowWeight", "WeightPos"};
const char* const kFontColumns[] = {"螢幕編號", "統一字型"};

int iScreenCount() { return rFolderEnvironment().iScreenCount(); }

// An empty or non-numeric cell gives 0, because atoi does.
int iCellInt(const C_DataSetRow& row, const char* pszColumn) {
    return std::atoi(row.tGetCell(pszColumn).sGetString().c_str());
}

// The format must take exactly one long; callers' smaller integers are widened by the parameter,
// which keeps "%ld" correct.
std::string sFormat(const char* pszFormat, long l) {
    char sz[32];
    std::snprintf(sz, sizeof sz, pszFormat, l);
    return sz;
}

// The DynamicKey text: number, comma, text, at most 49 characters.
std::string sDynamicKeyText(const T_TaskState& t) {
    char sz[50];
    std::snprintf(sz, sizeof sz, "%d,%s", t.iDynamicKeyNumber, t.sDynamicKeyText.c_str());
    return sz;
}

// Exactly two non-empty pieces between commas give the number and the text.
void vParseDynamicKey(const std::string& s, int32_t& iNumber, std::string& sText) {
    // Empty pieces are dropped before counting: "12,ABC" gives 12 and ABC, while "0," has one
    // piece and "1,A,B" three, and both of these give 0 and an empty text.
    std::vector<std::string> v;
    std::string cur;
    for (char c : s) {
        if (c == ',') {
            if (!cur.empty()) v.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) v.push_back(cur);
    iNumber = 0;
    sText.clear();
    if (v.size() == 2) {
        iNumber = std::atoi(v[0].c_str());
        sText = v[1];
    }
}

void vAddColumns(C_DataSet& set, const char* pszTable, const char* const* ppszColumns, int n) {
    C_DataSetTableRef ref(set.pTable(pszTable));
    for (int i = 0; i < n; ++i) ref.bAddStringColumn(ppszColumns[i], "");
}

// The table's next live row after iRow (-1 before the first), appended
// when there is none.
int iNextRowOrAppend(C_DataSetTable* pTable, int iRow) {
    C_DataSetRow row(pTable);
    const int iNext = iRow + 1;
    row.vSeek(iNext);
    if (row.bIsValid()) return iNext;
    return row.iAppendRow();
}

void vSetText(C_DataSetTable* pTable, int iRow, const char* pszColumn, const std::string& s) {
    C_DataSetRow row(pTable);
    row.vSeek(iRow);
    row.tGetCell(pszColumn).vSetString(s);
}

// The table must exist and its lock be held. Rows are matched to screens by position, the first
// live row being screen 0.
void vWriteFontRows(C_DataSet& set, bool bNormalise) {
    vAddColumns(set, kQuoteFontTable, kFontColumns, 2);
    C_DataSetTable* pFont = set.pTable(kQuoteFontTable);
    int iRow = -1;
    for (int i = 0; i < static_cast<int>(g_pTaskStates->size()); ++i) {
        iRow = iNextRowOrAppend(pFont, iRow);
        int iSize = (*g_pTaskStates)[i].iQuoteFontSize;
        // The replacement goes into the file alone; the entry in memory keeps its odd size.
        if (bNormalise && !bIsQuoteFontSize(iSize)) iSize = 20;
        vSetText(pFont, iRow, kFontColumns[0], sFormat("%ld", i));
        vSetText(pFont, iRow, kFontColumns[1], sFormat("%ld", iSize));
    }
}

// Call it with the table lock held and use the pointer no longer than that. A screen index outside
// the table falls back to entry 0; null means there is no table.
T_TaskState* pCallingEntry() {
    if (!g_pTaskStates || g_pTaskStates->empty()) return nullptr;
    int i = rFolderEnvironment().iCurrentScreenIndex();
    if (i < 0 || i >= static_cast<int>(g_pTaskStates->size())) i = 0;
    return &(*g_pTaskStates)[i];
}

T_CommodityLocator tLocatorOf(const T_StockInfoKeys& k) {
    T_CommodityLocator t;
    t.tKey = k;
    return t;
}

}  // namespace

void vSetTaskLookups(I_TaskLookups* p) { g_pLookups = p; }
bool bTaskLookupsAttached() { return g_pLookups.load() != nullptr; }

I_TaskLookups& rTaskLookups() {
    if (I_TaskLookups* p = g_pLookups.load()) return *p;
    if (!g_bStandInTraced.exchange(true))
        iBugOut(0, "[TaskState] no name-table lookups attached; keys kept in their plain form");
    return g_tTaskStateStandIn;
}

// Says which screens may be reopened at start. The ranges have gaps on purpose of the test: 474
// and 476 pass, 475 does not.
bool bIsRestorableScreen(int c) {
    return (c >= 141 && c <= 190) || (c >= 282 && c <= 290) || (c >= 351 && c <= 370) ||
           (c >= 421 && c <= 440) || (c >= 471 && c <= 474) || (c >= 476 && c <= 479) ||
           (c >= 491 && c <= 500);
}

bool bIsQuoteFontSize(int s) { return s == 16 || s == 20 || s == 24 || s == 32 || s == 40; }

// Recursive because bInitTaskStates holds it while calling vSaveTaskStates and bLoadTaskStates,
// which take it again. As a local static it is built on first use, whatever the order of start-up.
std::recursive_mutex& rTaskFileLock() {
    static std::recursive_mutex tLock;
    return tLock;
}

bool bLoadTaskFile(C_DataSet& rSet) { return C_ScreenSetting::bLoadFirstWindowSetting(rSet, kTaskFileName); }
bool bSaveTaskFile(const C_DataSet& rSet) {
    return C_ScreenSetting::bSaveFirstWindowSetting(rSet, kTaskFileName);
}

void T_TaskState::vSetDefaults() {
    *this = T_TaskState();
    // The plain member defaults cannot know this code, so it is asked for after the reset.
    Simple_Uno = rTaskLookups().wFirstStockCode();
}

// A screen that cannot be restored leaves the previous code in place, so the last restorable one
// is remembered.
void T_TaskState::vRememberScreen(const I_TaskNavigator& rNavigator) {
    const int iCode = rNavigator.iScreenCode();
    if (bIsRestorableScreen(iCode)) FuncStatus = static_cast<int16_t>(iCode);
}

// Copies the navigator's list and commodity into this entry. The screen code is not touched;
// vRememberScreen keeps that.
void T_TaskState::vSaveFrom(const I_TaskNavigator& rNavigator) {
    UserStockType = static_cast<int16_t>(rNavigator.iActiveListType());
    const std::string sKind = rNavigator.sActiveKindCode();
    // The kind code is at most two characters: a shorter one is filled with zeros, a longer one
    // cut, and the third byte always ends the text.
    StockKind[0] = sKind.size() > 0 ? sKind[0] : 0;
    StockKind[1] = sKind.size() > 1 ? sKind[1] : 0;
    StockKind[2] = 0;
    KindHandle = static_cast<int16_t>(rNavigator.iActiveKindHandle());
    const T_CommodityLocator tCur = rNavigator.tCurrentStock();
    StockInfoKey = tCur.tKey;
    Simple_StockType = static_cast<int16_t>(tCur.iGetKind());
    Simple_Uno = tCur.tKey.wCode();
    rNavigator.GetCurId(iDynamicKeyNumber, sDynamicKeyText);
    IsShowWeight = rNavigator.bShowWeight() ? 1 : 0;
    vValidate();
}

// Must come before vValidate, which does nothing until the flag is set here. A screen that cannot
// be restored becomes 101 and does not set the flag.
void T_TaskState::vCheckScreen() {
    if (bIsRestorableScreen(FuncStatus))
        bValidatePending = 1;
    else
        FuncStatus = 101;
}

void T_TaskState::vValidate() {
    if (!bValidatePending) return;
    // Cleared at once, so one vCheckScreen allows one validation; later calls from vSaveFrom then
    // return early.
    bValidatePending = 0;
    if (UserStockType < 1 || UserStockType > 48) UserStockType = 1;
    I_TaskLookups& r = rTaskLookups();
    // The tables are asked about first, so no code is looked up while none are loaded. strnlen
    // stops at two characters even if no zero follows.
    if (!r.bNameTablesLoaded() || !r.bKindCodeResolves(std::string(StockKind, strnlen(StockKind, 2))))
        StockKind[0] = StockKind[1] = StockKind[2] = 0;
    const T_CommodityLocator t = tLocatorOf(StockInfoKey);
    // A key passes when it is dynamic, or when it is of the old form with a kind from 0 to 7.
    const bool bKeyOk = t.tKey.bIsDynamic() || (!t.tKey.bIsNewForm() && t.tKey.wKind() < 8);
    if (!(r.bLocatorHasMarket(t) && bKeyOk)) {
        // The simple pair falls back to the first stock, while StockInfoKey itself stays as
        // loaded.
        Simple_StockType = 0;
        Simple_Uno = r.wFirstStockCode();
    }
}

// True when the task file is missing; entries that already exist are then set to defaults. With a
// file present nothing changes.
bool bResetTaskStatesIfMissing() {
    std::lock_guard<std::recursive_mutex> l(g_tTableLock);
    if (N_Platform::bPathExists(sWindowSystemFileOf(kTaskFileName, 0))) return false;
    if (g_pTaskStates)
        for (T_TaskState& t : *g_pTaskStates) t.vSetDefaults();
    return true;
}

bool bInitTaskStates(bool bReload) {
    {
        std::lock_guard<std::recursive_mutex> l(g_tTableLock);
        // An existing table is dropped even without bReload, so pointers handed out by pTaskState
        // before this call are no longer valid.
        if (bReload || g_pTaskStates) {
            delete g_pTaskStates;
            g_pTaskStates = nullptr;
        }
        // At least one entry is made even when no screens are reported, because pCallingEntry
        // falls back to entry 0.
        const int n = iScreenCount() > 0 ? iScreenCount() : 1;
        auto* p = new (std::nothrow) std::vector<T_TaskState>();
        if (!p) return false;
        try {
            p->resize(n);
        } catch (const std::bad_alloc&) {
            delete p;
            return false;
        }
        for (T_TaskState& t : *p) t.vSetDefaults();
        // Set after sizing and defaults are done. If memory runs out earlier, the function returns
        // false and the table stays null.
        g_pTaskStates = p;
    }
    // The table lock was released by the block above, so the file lock can be taken first here as
    // elsewhere.
    std::lock_guard<std::recursive_mutex> lf(rTaskFileLock());
    const std::string sPath = sWindowSystemFileOf(kTaskFileName, 0);
    if (!N_Platform::bPathExists(sPath)) {
        iBugOut(0, "[test]找不到設定檔[%s]", sPath.c_str());
        bResetTaskStatesIfMissing();
        {
            std::lock_guard<std::recursive_mutex> l(g_tTableLock);
            for (T_TaskState& t : *g_pTaskStates) {
                t.vCheckScreen();
                t.vValidate();
            }
        }
        // Writes the defaults out, so the load that follows finds a file to read.
        vSaveTaskStates();
    }
    bLoadTaskStates();
    return true;
}

void vFreeTaskStates() {
    // Saving comes before the table lock is taken, since it needs the file lock first. During a
    // layout reload it is skipped, and the states in memory do not overwrite the file.
    if (!g_tCycle.byLayoutReload) vSaveTaskStates();
    std::lock_guard<std::recursive_mutex> l(g_tTableLock);
    delete g_pTaskStates;
    g_pTaskStates = nullptr;
}

void vSaveTaskStates() {
    std::lock_guard<std::recursive_mutex> lf(rTaskFileLock());
    std::lock_guard<std::recursive_mutex> l(g_tTableLock);
    if (!g_pTaskStates) return;
    C_DataSet set;
    // Reads the present file first so that whatever else it holds survives the save. The result is
    // ignored: without a readable file the save goes on with the set as it is.
    bLoadTaskFile(set);
    vAddColumns(set, kTaskStateTable, kStateColumns, 11);
    C_DataSetTable* pState = set.pTable(kTaskStateTable);
    I_TaskLookups& r = rTaskLookups();
    int iRow = -1;
    for (int i = 0; i < static_cast<int>(g_pTaskStates->size()); ++i) {
        const T_TaskState& t = (*g_pTaskStates)[i];
        // Row i belongs to screen i by position, and missing rows are appended. Rows beyond the
        // number of screens are left as they were.
        iRow = iNextRowOrAppend(pState, iRow);
        const std::string v[11] = {sFormat("%ld", i),
                                   sFormat("%ld", t.FuncStatus),
                                   sFormat("%ld", t.UserStockType),
                                   sFormat("%ld", t.KindHandle),
                                   std::string(t.StockKind, strnlen(t.StockKind, 2)),
                                   sFormat("%ld", t.Simple_StockType),
                                   sFormat("%ld", t.Simple_Uno),
                                   r.sCommodityKeyText(t.StockInfoKey),
                                   sDynamicKeyText(t),
                                   sFormat("%ld", t.IsShowWeight),
                                   sFormat("%ld", t.WeightPos)};
        for (int c = 0; c < 11; ++c) vSetText(pState, iRow, kStateColumns[c], v[c]);
    }
    // The font sizes share this file, so they are written in the same pass, with a size off the
    // list saved as 20.
    vWriteFontRows(set, true);
    if (!bSaveTaskFile(set)) iBugOut(0, "[TaskState] %s could not be saved", kTaskFileName);
}

// False means there is no table yet. A file without state rows still gives true and leaves the
// entries as they are.
bool bLoadTaskStates() {
    std::lock_guard<std::recursive_mutex> lf(rTaskFileLock());
    std::lock_guard<std::recursive_mutex> l(g_tTableLock);
    if (!g_pTaskStates) return false;
    C_DataSet set;
    bLoadTaskFile(set);
    C_DataSetRow row(set.pFindTable(kTaskStateTable));
    C_DataSetRow font(set.pFindTable(kQuoteFontTable));
    I_TaskLookups& r = rTaskLookups();
    for (; row.bIsValid(); ++row) {
        T_TaskState t;
        const int iMonitor = iCellInt(row, "MonitorNum");
        t.FuncStatus = static_cast<int16_t>(iCellInt(row, "FuncStatus"));
        t.UserStockType = static_cast<int16_t>(iCellInt(row, "UserStockType"));
        t.KindHandle = static_cast<int16_t>(iCellInt(row, "KindHandle"));
        const std::string sKind = row.tGetCell("StockKind").sGetString();
        t.StockKind[0] = sKind.size() > 0 ? sKind[0] : 0;
        t.StockKind[1] = sKind.size() > 1 ? sKind[1] : 0;
        t.Simple_StockType = static_cast<int16_t>(iCellInt(row, "Simple_StockType"));
        t.Simple_Uno = static_cast<uint16_t>(iCellInt(row, "Simple_Uno"));
        T_StockInfoKeys k;
        // A text that gives no key leaves the default one in the state.
        if (r.bCommodityKeyFromText(row.tGetCell("StockInfoKey").sGetString(), k)) t.StockInfoKey = k;
        vParseDynamicKey(row.tGetCell("DynamicKey").sGetString(), t.iDynamicKeyNumber, t.sDynamicKeyText);
        t.IsShowWeight = iCellInt(row, "IsShowWeight");
        t.WeightPos = iCellInt(row, "WeightPos");
        // Font rows go with state rows by order, not by the screen number in them. When they run
        // out, the remaining states keep the default size.
        if (font.bIsValid()) {
            t.iQuoteFontSize = static_cast<int16_t>(iCellInt(font, kFontColumns[1]));
            ++font;
        }
        // A screen number outside the table ends the whole load: with two screens, a row numbered
        // 2 stops it and later rows are not read.
        if (iMonitor < 0 || iMonitor >= static_cast<int>(g_pTaskStates->size())) break;
        t.vCheckScreen();
        t.vValidate();
        (*g_pTaskStates)[iMonitor] = t;
    }
    return true;
}

void vRestoreTaskState(I_TaskNavigator& rNavigator) {
    T_TaskState t;
    {
        std::lock_guard<std::recursive_mutex> l(g_tTableLock);
        T_TaskState* p = pCallingEntry();
        if (!p) return;
        // Works on a copy, so the table lock is free again before the navigator is called.
        t = *p;
    }
    const T_CommodityLocator tLoc = tLocatorOf(t.StockInfoKey);
    rNavigator.vSetScreenCode(t.FuncStatus);
    rNavigator.vSetActiveKindHandle(t.KindHandle);
    rNavigator.vSetActiveKindCode(std::string(t.StockKind, strnlen(t.StockKind, 2)));
    // Screen 144 is restored without its saved list type.
    if (t.FuncStatus != 144) rNavigator.iSetListType(t.UserStockType);
    rNavigator.vPositionActiveListAt(tLoc);
    // Set a second time after the list calls, so the saved handle stands whatever those calls left
    // in its place.
    rNavigator.vSetActiveKindHandle(t.KindHandle);
    rNavigator.iSetCurStockKey(tLoc);
    rNavigator.vSetCurId(t.iDynamicKeyNumber, t.sDynamicKeyText);
    rNavigator.vSetShowWeight(t.IsShowWeight != 0);
    rNavigator.vSetWeightPos(t.WeightPos);
}

void vRememberCurrentScreen(const I_TaskNavigator& rNavigator) {
    std::lock_guard<std::recursive_mutex> l(g_tTableLock);
    if (T_TaskState* p = pCallingEntry()) p->vRememberScreen(rNavigator);
}

// Updates memory alone; the file changes at the next vSaveTaskStates.
void vSaveCurrentTaskState(const I_TaskNavigator& rNavigator) {
    std::lock_guard<std::recursive_mutex> l(g_tTableLock);
    if (T_TaskState* p = pCallingEntry()) p->vSaveFrom(rNavigator);
}

void vSaveQuoteFontSettings() { bSaveQuoteFontSettings(); }

bool bSaveQuoteFontSettings() {
    std::lock_guard<std::recursive_mutex> lf(rTaskFileLock());
    std::lock_guard<std::recursive_mutex> l(g_tTableLock);
    if (!g_pTaskStates) return false;
    C_DataSet set;
    bLoadTaskFile(set);
    // Sizes are written as they stand here, without the change to 20. The state rows keep what the
    // file held, so unsaved states in memory do not reach it.
    vWriteFontRows(set, false);
    if (bSaveTaskFile(set)) return true;
    iBugOut(0, "[TaskState] %s could not be saved", kTaskFileName);
    return false;
}

// Stores any size as given. One off the list is later passed over by bApplyQuoteFontSize and saved
// as 20 by vSaveTaskStates. False means no such screen or a failed save.
bool bStoreQuoteFontSize(int iScreen, int iSize) {
    {
        std::lock_guard<std::recursive_mutex> l(g_tTableLock);
        if (!g_pTaskStates || iScreen < 0 || iScreen >= static_cast<int>(g_pTaskStates->size())) return false;
        (*g_pTaskStates)[static_cast<size_t>(iScreen)].iQuoteFontSize = static_cast<int16_t>(iSize);
    }
    return bSaveQuoteFontSettings();
}

// The inner block ends the table lock before saving: holding it while waiting for the file lock
// could deadlock with a thread that is saving.
void vRememberQuoteFontSize() {
    {
        std::lock_guard<std::recursive_mutex> l(g_tTableLock);
        T_TaskState* p = pCallingEntry();
        if (!p) return;
        p->iQuoteFontSize = static_cast<int16_t>(rTaskLookups().iSecondFontSize());
    }
    vSaveQuoteFontSettings();
}

bool bApplyQuoteFontSize() {
    int iSize = 0;
    {
        std::lock_guard<std::recursive_mutex> l(g_tTableLock);
        T_TaskState* p = pCallingEntry();
        if (!p) return false;
        iSize = p->iQuoteFontSize;
    }
    // An entry with a size off the list leaves the current font alone and returns false.
    if (!bIsQuoteFontSize(iSize)) return false;
    rTaskLookups().vSetSecondFontSize(iSize);
    return true;
}

// The lock ends with the call, so the pointer is good until bInitTaskStates or vFreeTaskStates
// replaces the table. Null for a screen outside it.
T_TaskState* pTaskState(int iScreen) {
    std::lock_guard<std::recursive_mutex> l(g_tTableLock);
    if (!g_pTaskStates || iScreen < 0 || iScreen >= static_cast<int>(g_pTaskStates->size())) return nullptr;
    return &(*g_pTaskStates)[iScreen];
}

int iTaskStateCount() {
    std::lock_guard<std::recursive_mutex> l(g_tTableLock);
    return g_pTaskStates ? static_cast<int>(g_pTaskStates->size()) : 0;
}

}  // namespace N_Frame
