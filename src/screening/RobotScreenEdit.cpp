// The editing side of the robot screen: the window's items in ROBOT.DAT,
// the robot's alarm group kept in step with the gold items, the cell texts
// and every editor behind ENTER, DEL and the item moves.
#include "screening/RobotScreen.h"

#include "alarm/ConditionInfo.h"
#include "decode/NameTableRecords.h"
#include "decode/StockNameLookup.h"
#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/MessageBoxes.h"
#include "display/TextOut.h"
#include "formula/FmaSelector.h"
#include "formula/firstgen/FsStore.h"
#include "foundation/BugOut.h"
#include "foundation/DamagedFile.h"
#include "foundation/FolderUtil.h"
#include "gui/UserPortfolioMeun.h"
#include "lists/SectorChooser.h"
#include "platform/Big5.h"
#include "screening/FsFormulaList.h"
#include "screening/RobotItems.h"
#include "screening/ScreeningFlags.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// vFindRobotGroup compares a group name with this prefix byte by byte, so the literal must stay in
// the same encoding as the names the alarm settings return.
constexpr const char* kRobotScrGroupPrefix = "機器人黃金";  // ten Big5 bytes
constexpr const char* kRobotScrEditingRefused = "選股機器人運作中！請中斷後再進行編輯";

// Turns a fixed-size record field into a string. strnlen stops at n, so a field filled to its last
// byte with no terminating zero is still read only within its bounds.
std::string sRobotScrFixedText(const char* p, size_t n) { return std::string(p, strnlen(p, n)); }

// The potential-stock group list's own dialog.
int iRobotScrGroupDialog() {
    N_DialogBoxes::C_UserPortfolioMeun dlg(2, "潛力股設定", "多重潛力股名稱", "多重潛力股");
    return dlg.iDoModal();
}

}  // namespace

// ---- items

bool FS_Robot_Main::bLoadItems() {
    // Fills the table from the calling window's ROBOT.DAT. A window without the file gets five
    // enabled defaults. When the file cannot be read, false is returned and m_atItems keeps what
    // it held.
    iBugOut(0, "FS_Robot_Main::讀機器人條件設定");
    const int iScreen = rInputHost().iCurrentScreenIndex();
    // Reset ahead of the early returns, so a count from a previous load cannot go on blocking
    // vRemoveUnusedConditions.
    m_iDamagedItems = 0;
    const std::string sFile = sRobotItemFile(iScreen);
    if (sFile.empty()) return false;
    if (!bPathExists(sFile)) {
        for (int i = 0; i < kRows; ++i) {
            T_RobotItem& t = rItem(i);
            // Rows 0 to 4 become enabled new items saving to groups 0 to 4, one group each. Rows 5
            // to 9 are left empty.
            if (i < 5) {
                t.vMakeNew();
                t.iEnabled = 1;
                t.iGroup = i;
            } else {
                t.vClear();
            }
        }
        // None of the default items refers to an earlier gold condition, so the robot group is
        // emptied with them. Removal runs from the last index down, so the index passed is always
        // the current last one.
        if (m_pAlarm && m_iRobotGroup >= 0) {
            for (int n = m_pAlarm->iConditionCount(m_iRobotGroup); n > 0; --n) m_pAlarm->vRemoveCondition(m_iRobotGroup, n - 1);
            m_vConditions.clear();
        }
        iBugOut(0, "[ROBOT] 無 ROBOT.DAT, 使用預設五個項目");
        return true;
    }
    // The read works on a copy, which goes back into m_atItems only after success.
    T_RobotItems a;
    std::copy(m_atItems.begin(), m_atItems.end(), a.begin());
    std::string sCopy;
    const bool bRead = bReadRobotItems(a, iScreen, true, &m_iDamagedItems, &sCopy);
    // Told once a visit (the items are read again after every completion).
    if (!sCopy.empty() && !m_bToldDamaged) {
        m_bToldDamaged = true;
        vError(sDamagedFileMessage(sFile, sCopy));
    }
    if (!bRead) {
        iBugOut(0, "[ROBOT] ROBOT.DAT 無法完整讀取");
        return false;
    }
    std::copy(a.begin(), a.end(), m_atItems.begin());
    if (m_iDamagedItems > 0)
        iBugOut(0, "[ROBOT] ROBOT.DAT: %d damaged items loaded empty; the robot alarm group is left as it is", m_iDamagedItems);
    return true;
}

// Writes the table back to the calling window's ROBOT.DAT. It refuses while the robot runs, so
// false can mean a run in progress as well as a failed write.
bool FS_Robot_Main::bSaveItems() {
    if (g_bRobotRunning.load()) {
        iBugOut(0, "[ROBOT] 執行中不能儲存條件");
        return false;
    }
    T_RobotItems a;
    std::copy(m_atItems.begin(), m_atItems.end(), a.begin());
    const bool b = bWriteRobotItems(a, rInputHost().iCurrentScreenIndex());
    if (!b) iBugOut(0, "[ROBOT] ROBOT.DAT 無法寫入");
    return b;
}

// Zeroes the completion record of one item, or of all ten when iItem is -1. Only memory changes;
// the file keeps its old values until bSaveItems.
void FS_Robot_Main::vClearCompletion(int iItem) {
    for (int i = 0; i < kRows; ++i) {
        if (iItem != -1 && i != iItem) continue;
        rItem(i).tSchedule.vSetCompletion(0, 0, 0, 0);
    }
}

// ---- the robot's alarm group

void FS_Robot_Main::vFindRobotGroup() {
    // -1 stands for no robot group. It stays when there is no alarm object, the settings do not
    // load or no name matches, and the gold functions below then do nothing with the alarm group.
    m_iRobotGroup = -1;
    m_vConditions.clear();
    if (!m_pAlarm || !m_pAlarm->bLoad()) return;
    iBugOut(0, "[ROBOT] 黃金 元件選找群組");
    const size_t uPrefix = std::strlen(kRobotScrGroupPrefix);
    for (int g = 0; g < m_pAlarm->iGroupCount(); ++g) {
        // compare looks at the first uPrefix bytes only, so any suffix is accepted, while a name
        // shorter than the prefix never matches. The first match wins and later groups are not
        // looked at.
        if (m_pAlarm->sGroupName(g).compare(0, uPrefix, kRobotScrGroupPrefix) != 0) continue;
        m_pAlarm->vSwitchGroupOn(g);
        m_iRobotGroup = g;
        vBuildConditionList();
        return;
    }
}

// Rebuilds m_vConditions so that entry c describes condition c of the robot group. iGoldIndex is
// used as an index into both, so the two must stay parallel. Conditions whose formulas are no
// longer registered are removed from the group on the way.
void FS_Robot_Main::vBuildConditionList() {
    m_vConditions.clear();
    if (!m_pAlarm || m_iRobotGroup < 0) return;
    // The loop header has no increment on purpose: after a removal the next condition slides into
    // index c and must be examined there. The count is asked again on each pass because it
    // shrinks.
    for (int c = 0; c < m_pAlarm->iConditionCount(m_iRobotGroup);) {
        N_TarnAlarm::T_ConditionInfo t;
        std::vector<std::string> vNames;
        if (!m_pAlarm->bReadCondition(m_iRobotGroup, c, t, vNames)) {
            // A condition that does not read still takes an entry; skipping it would shift every
            // later entry against the group's own numbering.
            m_vConditions.push_back(t);
            ++c;
            continue;
        }
        // One unregistered formula is enough to make the condition stale. Empty names are ignored,
        // as they name no formula.
        const bool bStale = std::any_of(vNames.begin(), vNames.end(), [this](const std::string& s) {
            return !s.empty() && !m_pAlarm->bIsFormulaRegistered(s);
        });
        if (!bStale) {
            m_vConditions.push_back(t);
            ++c;
            continue;
        }
        // The gold items keep naming their own conditions after the removal:
        // the one that named it has none, those above it move down.
        iBugOut(0, "[ROBOT] 黃金 條件[%d] 的公式已不存在, 移除", c);
        m_pAlarm->vRemoveCondition(m_iRobotGroup, c);
        // With condition 1 removed, items naming 0, 1 and 2 end up with 0, -1 and 1. An item left
        // with -1 shows an empty condition cell, and its next edit creates a new condition.
        for (T_RobotItem& t2 : m_atItems) {
            if (t2.byInUse != 1 || t2.iEngine != kRobotEngineGold) continue;
            if (t2.iGoldIndex == c) t2.iGoldIndex = -1;
            else if (t2.iGoldIndex > c) --t2.iGoldIndex;
        }
    }
}

// Drops the group's conditions that no gold item in use names, for instance those left behind by
// vDeleteItem or by switching an item to another engine.
void FS_Robot_Main::vRemoveUnusedConditions() {
    if (!m_pAlarm || m_iRobotGroup < 0) return;
    if (m_iDamagedItems > 0) return;
    // One condition goes per pass and the search then starts afresh, since the removal renumbers
    // those above it. With conditions 0, 1, 2 and items naming 0 and 2, the first pass removes 1
    // and turns the 2 into 1; the second finds nothing unused and returns.
    for (;;) {
        const int n = m_pAlarm->iConditionCount(m_iRobotGroup);
        int iUnused = -1;
        for (int c = 0; c < n && iUnused < 0; ++c) {
            const bool bUsed = std::any_of(m_atItems.begin(), m_atItems.end(), [c](const T_RobotItem& t) {
                return t.byInUse == 1 && t.iEngine == kRobotEngineGold && t.iGoldIndex == c;
            });
            if (!bUsed) iUnused = c;
        }
        if (iUnused < 0) return;
        // No item names iUnused itself, so only higher indexes need lowering.
        for (T_RobotItem& t : m_atItems)
            if (t.byInUse == 1 && t.iEngine == kRobotEngineGold && t.iGoldIndex > iUnused) --t.iGoldIndex;
        m_pAlarm->vRemoveCondition(m_iRobotGroup, iUnused);
    }
}

// ---- cell texts

std::string FS_Robot_Main::sCellText(int iRow, int iColumn) {
    // Gives the text of one table cell. A row not in use is blank in every column, its number
    // included. Columns 6 and up come from the schedule, which receives the column number itself.
    const T_RobotItem& t = rItem(iRow);
    if (t.byInUse != 1) return "";
    switch (iColumn) {
    case 0: return std::to_string(iRow + 1);
    case 1: return "";
    case 2: {
        static const char* const kNames[3] = {"智慧選股", "進階選股", "黃金即時"};
        return t.iEngine >= 0 && t.iEngine <= 2 ? kNames[t.iEngine] : "";
    }
    case 3: return " " + sConditionText(iRow);
    case 4: return " " + sScopeText(iRow);
    case 5: return " " + sGroupName(t.iGroup);
    default: return t.tSchedule.sText(iColumn);
    }
}

std::string FS_Robot_Main::sConditionText(int iRow) {
    const T_RobotItem& t = rItem(iRow);
    switch (t.iEngine) {
    case kRobotEngineSmart: return sSmartConditionName(iRow);
    case kRobotEngineAdvanced: return sRobotScrFixedText(t.tSetting.tSearch.szTitle, sizeof t.tSetting.tSearch.szTitle);
    case kRobotEngineGold:
        // The index is checked because it may be -1 after a removal, or may not fit the conditions
        // found on this visit. The cell is then blank.
        if (t.iGoldIndex >= 0 && t.iGoldIndex < static_cast<int>(m_vConditions.size()))
            return m_vConditions[static_cast<size_t>(t.iGoldIndex)].m_sItemName;
        return "";
    default: return "";
    }
}

// Returns the name of a smart condition, using szName in the item as a cache. Code that changes
// iCondition must clear szName, as bChooseSmartCondition does, or the old name stays on show.
std::string FS_Robot_Main::sSmartConditionName(int iRow) {
    T_RobotItem& t = rItem(iRow);
    std::string s = sRobotScrFixedText(t.szName, sizeof t.szName);
    // During a run only the cached name is used, even an empty one, so drawing the table does not
    // load the formula store then.
    if (!s.empty() || g_bRobotRunning.load()) return s;
    // Only a user condition 0-99 has a name in the store.
    if (t.iCondition < 0 || t.iCondition >= 100) return "";
    if (!bLoadFormulaStore()) {
        vShowErrorMessage(1, "", 0.0f);
        iWaitKey();
        return "";
    }
    // Conditions are numbered from 0 in the item but from 1 in the name map, so condition 0 is
    // looked up as label 1.
    if (C_FS_NameMap* p = pConditionNames()) s = p->szLabel(t.iCondition + 1);
    vReleaseFormulaStore();
    // The cut position comes from the Big5 helper because a cut at a plain byte count could split
    // a two-byte character.
    s.resize(N_Platform::uBig5CutPos(s, 6));
    std::memset(t.szName, 0, sizeof t.szName);
    // The field was zeroed and at most its size less one is copied, so it stays terminated. An
    // empty name leaves the cache empty, and the store is loaded again at the next call.
    std::memcpy(t.szName, s.data(), std::min(s.size(), sizeof t.szName - 1));
    return s;
}

// Smart items show a fixed scope, gold items the first commodity of their condition, and advanced
// items the scope stored in tSetting.
std::string FS_Robot_Main::sScopeText(int iRow) {
    const T_RobotItem& t = rItem(iRow);
    if (t.iEngine == kRobotEngineSmart) return "上市櫃";
    if (t.iEngine == kRobotEngineGold) {
        if (t.iGoldIndex < 0 || t.iGoldIndex >= static_cast<int>(m_vConditions.size())) return "";
        const std::vector<std::string>& v = m_vConditions[static_cast<size_t>(t.iGoldIndex)].m_vStockID;
        if (v.empty() || v[0].empty()) return "";
        // The first character is the market mark.
        const size_t uSkip = static_cast<unsigned char>(v[0][0]) >= 0x81 && v[0].size() > 1 ? 2 : 1;
        return v[0].substr(uSkip);
    }
    if (t.iEngine != kRobotEngineAdvanced) return "";
    char sz[32];
    switch (t.tSetting.iScope) {
    case kFS2ScopeAll: return "上市櫃";
    case kFS2ScopeListed: return "上市";
    case kFS2ScopeOtc: return "上櫃";
    case kFS2ScopeSelf:
        // iList counts from 0, so list 0 shows as 1. The same field holds the group number under
        // kFS2ScopePotential; iScope decides how it is read.
        std::snprintf(sz, sizeof sz, "自選股%-2d", t.tSetting.iList + 1);
        return sz;
    case kFS2ScopeCategory:
        if (pGetStockNameTable())
            if (const T_NameCategory* p = pGetCategory(t.tSetting.iCategory))
                return sRobotScrFixedText(p->szName, sizeof p->szName);
        return "";
    case kFS2ScopePotential: return sGroupName(t.tSetting.iList);
    default: return "";
    }
}

// Gives the short name of a potential-stock group: the user's own name when there is one, else a
// fixed name by number. A number outside 0 to 9 gets the general "潛力股".
std::string FS_Robot_Main::sGroupName(int iGroup) {
    static const char* const kFixed[10] = {"潛力一", "潛力二", "潛力三", "潛力四", "潛力五",
                                           "潛力六", "潛力七", "潛力八", "潛力九", "潛力十"};
    std::string s = iGroup >= 0 && iGroup < 10 ? kFixed[iGroup] : "潛力股";
    if (iGroup >= 0 && iGroup < static_cast<int>(m_vGroupNames.size())) {
        const std::string& sFull = m_vGroupNames[static_cast<size_t>(iGroup)];
        // The first four bytes are the "[1] " mark of the full name, so "[1] ABC" gives "ABC". A
        // name of four bytes or less has nothing after the mark and keeps the fixed name.
        if (sFull.size() > 4) {
            const std::string sName = sFull.substr(4);
            // This text is the list's general title and not a name the user gave, so the fixed
            // name, which tells the groups apart, is kept.
            if (sName != "多重潛力股") s = sName;
        }
    }
    return s;
}

// ---- editors

bool FS_Robot_Main::bRefuseWhileRunning() {
    if (!g_bRobotRunning.load()) return false;
    vError(kRobotScrEditingRefused);
    return true;
}

void FS_Robot_Main::vEditCell() {
    if (bRefuseWhileRunning()) return;
    // On an empty row the user is first asked to create an item; if one is made, the editor of the
    // current column opens on it straight away.
    if (bEnsureItem(m_iRow)) vEditItemCell(m_iRow, m_iColumn);
}

// Makes sure the row holds an item before it is edited. False means the user declined or no group
// was free, and the row is still empty.
bool FS_Robot_Main::bEnsureItem(int iRow) {
    if (rItem(iRow).byInUse == 1) return true;
    bool bMade = false;
    if (bAsk("是否設定新條件")) {
        if (bNewItem(iRow)) {
            vDrawRow(iRow);
            bMade = true;
        } else {
            vError("設定新條件錯誤");
        }
    }
    vRedrawUnderEditBox();
    return bMade;
}

bool FS_Robot_Main::bNewItem(int iRow) {
    // Items in use hold distinct groups, so a new item takes the lowest free one: with 0, 1 and 3
    // held it gets 2. vChooseGroup keeps the groups distinct afterwards.
    for (int g = 0; g < 10; ++g) {
        const bool bHeld = std::any_of(m_atItems.begin(), m_atItems.end(), [g](const T_RobotItem& t) {
            return t.byInUse == 1 && t.iGroup == g;
        });
        if (bHeld) continue;
        rItem(iRow).vMakeNew();
        rItem(iRow).iGroup = g;
        return true;
    }
    // Every group is held: the row stays empty rather than half made.
    return false;
}

// Opens the editor for one column of an item that is already in use. It does not check for a run
// itself; vEditCell does that first.
void FS_Robot_Main::vEditItemCell(int iRow, int iColumn) {
    T_RobotItem& t = rItem(iRow);
    switch (iColumn) {
    case 0: vError("調整項目順序請使用(S+↑)、(S+↓)"); break;
    case 1:
        t.iEnabled = t.iEnabled != 1 ? 1 : 0;
        vDrawRow(iRow);
        break;
    case 2: {
        // The unary plus hands clamp a plain value instead of the field itself, and the clamp
        // keeps a stored engine outside 0 to 2 from being passed as the first entry.
        const int iChoice = iMenu({"智慧選股", "進階選股", "黃金即時", "[E] 離開"}, {'1', '2', '3', 'Q'},
                                  std::clamp(+t.iEngine, 0, 2));
        if (iChoice < 0 || iChoice > 2) break;
        // Choosing the current engine again keeps the cached name but still opens the condition
        // editor below.
        if (iChoice != t.iEngine) {
            t.iEngine = iChoice;
            std::memset(t.szName, 0, sizeof t.szName);
        }
        if (iChoice == kRobotEngineGold) {
            vEditGoldCondition(iRow);
            break;
        }
        vDrawRow(iRow);
        bChooseCondition(iRow);
        vRedrawUnderEditBox();
        vDrawRow(iRow);
        break;
    }
    case 3:
        if (t.iEngine == kRobotEngineGold) {
            vEditGoldCondition(iRow);
        } else {
            bChooseCondition(iRow);
            vRedrawUnderEditBox();
            vDrawRow(iRow);
        }
        break;
    case 4:
        // The scope is edited only for advanced items. A gold item's commodities belong to its
        // condition, so the condition dialog opens instead, and a smart item's scope is fixed.
        if (t.iEngine == kRobotEngineAdvanced) {
            if (bChooseScope(iRow)) vDrawRow(iRow);
        } else if (t.iEngine == kRobotEngineGold) {
            vEditGoldCondition(iRow);
        }
        break;
    case 5:
        vChooseGroup(iRow);
        // The whole table is redrawn because the choice may have swapped groups with another row,
        // and group names may have been edited in the list.
        vDrawRows();
        break;
    case 6:
        bChooseScheduleMode(iRow);
        vDrawRow(iRow);
        break;
    case 7:
    case 8:
    case 9:
        // A timed item has only a start time, column 8. Its period and end, columns 7 and 9, are
        // refused.
        if (t.tSchedule.iMode == kRobotModeTimed && iColumn != 8) {
            vError("定時執行無法設定週期與結束時間");
            break;
        }
        bEditTime(iRow, iColumn);
        vRedrawUnderEditBox();
        vDrawRow(iRow);
        break;
    case 10: vError("無法設定"); break;
    default: break;
    }
}

bool FS_Robot_Main::bChooseCondition(int iRow) {
    switch (rItem(iRow).iEngine) {
    case kRobotEngineSmart: return bChooseSmartCondition(iRow);
    case kRobotEngineAdvanced: return bChooseAdvancedFormula(iRow);
    case kRobotEngineGold: vEditGoldCondition(iRow); return true;
    default: return false;
    }
}

// Lets the user pick the condition of a smart item. True only when the item changed; leaving the
// list, picking the same condition or picking one the robot cannot run gives false and leaves the
// item alone.
bool FS_Robot_Main::bChooseSmartCondition(int iRow) {
    T_RobotItem& t = rItem(iRow);
    int n = -1;
    if (rRobotScreenHooks().fnChooseSmartCondition) {
        n = rRobotScreenHooks().fnChooseSmartCondition();
    } else {
        if (!bLoadFormulaStore()) {
            vShowErrorMessage(1, "", 0.0f);
            iWaitKey();
            return false;
        }
        vSetEditBox(1);
        vDrawEditBox("智慧選股條件");
        n = iChooseFormula(m_tEdit.x0, m_iEditTitleBottom, m_tEdit.x1, m_tEdit.y1, 0, 100);
        // Pairs with the load above. The store is needed while the list is open, so it is released
        // only after the choice is made.
        vReleaseFormulaStore();
        vSetEditBox(0);
    }
    if (n == -1 || n == t.iCondition) return false;
    // Only a user condition 0-99 is a condition the robot can run: a scope
    // code would save every stock of the scope, a published number does not compile.
    if (n < 0 || n >= 100) {
        iBugOut(0, "[ROBOT] 智慧選股條件 %d 不能用於選股機器人", n);
        return false;
    }
    t.iCondition = n;
    std::memset(t.szName, 0, sizeof t.szName);
    return true;
}

bool FS_Robot_Main::bChooseAdvancedFormula(int iRow) {
    T_RobotItem& t = rItem(iRow);
    // The choice is gathered in a separate record and reaches the item only when complete, so
    // leaving the selector keeps the old formula.
    T_FS2FormulaRef r;
    bool bChosen = false;
    if (rRobotScreenHooks().fnChooseFormula) {
        bChosen = rRobotScreenHooks().fnChooseFormula(r);
    } else {
        vSetEditBox(1);
        C_FmaSelector tSelector;
        T_FmaRect aRects[4];
        aRects[0] = T_FmaRect{static_cast<int16_t>(m_tEdit.x0), static_cast<int16_t>(m_tEdit.x1),
                              static_cast<int16_t>(m_tEdit.y0), static_cast<int16_t>(m_tEdit.y1)};
        aRects[1] = aRects[0];
        aRects[2] = aRects[0];
        aRects[3] = aRects[0];
        int iSelected = 0;
        if (tSelector.bLoadUserGroups(1, &iSelected, aRects) && !tSelector.vGroups().empty() &&
            tSelector.iShowAndRun() == C_FmaSelector::kChosen) {
            const T_FmaEntry& e = tSelector.rChosen();
            std::memcpy(r.szTitle, e.szDisplay, sizeof r.szTitle);
            std::memcpy(r.szFormula, e.szName, sizeof r.szFormula);
            std::memcpy(r.szGroup, e.szGroup, sizeof r.szGroup);
            // The copies above take whole fields, so a terminator is forced at index 32 of each in
            // case the source text filled it.
            r.szTitle[32] = r.szFormula[32] = r.szGroup[32] = 0;
            // The count is held to 0 to 8 because the record has eight parameter slots. The loop
            // below fills all eight whatever the count.
            r.iParamCount = std::clamp<int16_t>(static_cast<int16_t>(e.nArgs), 0, 8);
            for (int i = 0; i < 8; ++i) r.vSetParam(i, e.adArgs[i]);
            r.wPeriod = static_cast<uint16_t>(e.nPeriodKind);
            r.wMinutes = static_cast<uint16_t>(e.nPeriodCount);
            bChosen = true;
        }
        vSetEditBox(0);
    }
    if (!bChosen) return false;
    t.tSetting.tSearch = r;
    iBugOut(0, "[ROBOT] 進階選股條件 [%s.%s]", r.szGroup, r.szFormula);
    return true;
}

// Sets the search scope of an advanced item. Leaving the main menu gives false and changes
// nothing, but leaving one of the lists behind it resets the scope to the whole market and gives
// true, so that the caller redraws.
bool FS_Robot_Main::bChooseScope(int iRow) {
    T_FS2SearchSetting& s = rItem(iRow).tSetting;
    const int iChoice =
        iMenu({"上市櫃", "上市", "上櫃", "自選股", "類股", "潛力股", "[E] 離開"}, {'1', '2', '3', '4', '5', '6', 'Q'}, 0);
    switch (iChoice) {
    case 0: s.iScope = kFS2ScopeAll; return true;
    case 1: s.iScope = kFS2ScopeListed; return true;
    case 2: s.iScope = kFS2ScopeOtc; return true;
    case 3: {
        const int n = iChooseSelfList();
        if (n < 0) {
            s.iScope = kFS2ScopeAll;
        } else {
            s.iScope = kFS2ScopeSelf;
            s.iList = n;
        }
        return true;
    }
    case 4: {
        // Without the stock name table there are no categories to offer, so the old scope is kept.
        if (!pGetStockNameTable()) return false;
        int32_t iKind = s.iCategory;
        const int r = rRobotScreenHooks().fnChooseSector ? rRobotScreenHooks().fnChooseSector(iKind) : iChooseKind(iKind);
        // A user sector (301 and above) is no scope of the search: the scope falls back as for no choice.
        if (r == 1 || r == 7 || r == 8) {
            s.iCategory = iKind;
            s.iScope = kFS2ScopeCategory;
        } else {
            s.iScope = kFS2ScopeAll;
        }
        return true;
    }
    case 5: {
        const int n = iChoosePotentialGroup();
        if (n < 0 || n > 9) {
            s.iScope = kFS2ScopeAll;
        } else {
            s.iScope = kFS2ScopePotential;
            s.iList = n;
        }
        return true;
    }
    default: return false;
    }
}

// Choosing a mode resets the schedule even if the item already had that mode: times set earlier
// are replaced by the mode's defaults.
bool FS_Robot_Main::bChooseScheduleMode(int iRow) {
    T_RobotSchedule& s = rItem(iRow).tSchedule;
    const int iChoice = iMenu({"定時執行", "重複執行", "[E] 離開"}, {'1', '2', 'Q'}, std::clamp(+s.iMode, 0, 1));
    if (iChoice == 0) {
        s.iMode = kRobotModeTimed;
        s.iStart = kRobotNewStart;
        s.iEnd = 0;
        s.iPeriod = 0;
        // The completion record belongs to the former schedule, so it is cleared with it.
        s.vSetCompletion(0, 0, 0, 0);
        return true;
    }
    if (iChoice == 1) {
        s.vSetRepeatDefaults();
        return true;
    }
    return false;
}

// Gives the item another group. If an item in use already holds it, the two swap: when row 0 with
// group 2 chooses group 4 held by row 3, row 3 receives 2. No two items in use then share a group.
void FS_Robot_Main::vChooseGroup(int iRow) {
    T_RobotItem& t = rItem(iRow);
    const int g = iChoosePotentialGroup();
    if (g < 0 || g > 9 || g == t.iGroup) return;
    for (int i = 0; i < kRows; ++i) {
        if (i == iRow || rItem(i).byInUse != 1 || rItem(i).iGroup != g) continue;
        rItem(i).iGroup = t.iGroup;
        // Groups are distinct among the items in use, so there is at most one holder to find.
        break;
    }
    t.iGroup = g;
}

int FS_Robot_Main::iChoosePotentialGroup() {
    const int g = rRobotScreenHooks().fnChooseGroup ? rRobotScreenHooks().fnChooseGroup() : iRobotScrGroupDialog();
    // The names may have been edited in the list.
    vLoadGroupNames();
    return g;
}

int FS_Robot_Main::iChooseSelfList() {
    std::vector<std::string> v;
    std::vector<int> vHot;
    for (int n = 0; n < 10; ++n) {
        char sz[16];
        std::snprintf(sz, sizeof sz, "自選股%-2d", n + 1);
        v.push_back(sz);
        // Keys 1 to 9 choose the first nine lists and 0 the tenth.
        vHot.push_back(n == 9 ? '0' : '1' + n);
    }
    v.push_back("[E] 離開");
    vHot.push_back('E');
    const int i = iMenu(v, vHot, 0);
    // Index 10 is the leave entry, so it gives -1 just as a cancelled menu does.
    return i >= 0 && i <= 9 ? i : -1;
}

bool bRobotTimeDigit(std::string& sText, int iPosition, char c) {
    if (sText.size() != 5 || c < '0' || c > '9') return false;
    // The tens of hours go up to 2 and the tens of minutes up to 5. Position 2 is the colon and is
    // refused below.
    const char cMax = iPosition == 0 ? '2' : iPosition == 3 ? '5' : '9';
    if ((iPosition != 0 && iPosition != 1 && iPosition != 3 && iPosition != 4) || c > cMax) return false;
    sText[static_cast<size_t>(iPosition)] = c;
    // A time stays within the day: 2x hours go no further than 23.
    if (sText[0] == '2' && sText[1] > '3') sText[1] = '3';
    if (sText == "00:00") sText[4] = '1';
    return true;
}

// Edits the period, start or end as HH:MM and stores it in seconds. iColumn must be 7, 8 or 9,
// since it also selects the title. The schedule is written only after ENTER.
bool FS_Robot_Main::bEditTime(int iRow, int iColumn) {
    T_RobotSchedule& s = rItem(iRow).tSchedule;
    std::string sText = s.sText(iColumn);
    // A cell without a five-character time, such as "-", starts from "00:00", because the code
    // below indexes fixed positions.
    if (sText == "-" || sText.size() != 5) sText = "00:00";
    static const char* const kTitles[3] = {"週期設定", "開始時間", "結束時間"};
    vSetEditBox(2);
    const int F = m_iFont;
    int iPos = 0;
    bool bDone = false;
    for (;;) {
        vDrawEditBox(kTitles[iColumn - 7]);
        // Each character cell is F/2 wide, so five take 5F/2 and starting 5F/4 left of the middle
        // centres them. With a font of 16 the text starts 20 pixels left of the middle in cells of
        // 8.
        const int x = (m_tEdit.x0 + m_tEdit.x1) / 2 - 5 * F / 4, y = m_iEditTitleBottom + F / 2;
        for (int i = 0; i < 5; ++i) {
            const bool bCursor = i == iPos;
            vSetFillStyle(1, bCursor ? 1 : 0);
            ::vDrawBar(x + i * F / 2, y, x + (i + 1) * F / 2 - 1, y + F - 1);
            vTextOut(x + i * F / 2, y, sText.substr(static_cast<size_t>(i), 1), bCursor ? 15 : 14);
        }
        const int k = iWaitKey();
        if (k == KEY_ENTER) {
            bDone = true;
            break;
        }
        if (k == KEY_ESC || k == KEY_CLOSING) break;
        // The cursor steps over the colon at position 2, from 3 back to 1 and from 1 on to 3, and
        // stops at positions 0 and 4.
        if (k == KEY_LEFT) iPos = iPos == 3 ? 1 : std::max(0, iPos - 1);
        else if (k == KEY_RIGHT) iPos = iPos == 1 ? 3 : std::min(4, iPos + 1);
        else if (k >= '0' && k <= '9' && bRobotTimeDigit(sText, iPos, static_cast<char>(k)))
            iPos = iPos == 1 ? 3 : std::min(4, iPos + 1);
    }
    vSetEditBox(0);
    if (!bDone) return false;
    // "01:30" gives 1 * 3600 + 30 * 60 = 5400 seconds.
    const int v = ((sText[0] - '0') * 10 + (sText[1] - '0')) * 3600 + ((sText[3] - '0') * 10 + (sText[4] - '0')) * 60;
    if (iColumn == 7) s.iPeriod = v;
    else if (iColumn == 8) s.iStart = v;
    else s.iEnd = v;
    return true;
}

// Edits the condition behind a gold item, or creates one when the item names none. The alarm group
// and m_vConditions are changed together so that their indexes still agree.
void FS_Robot_Main::vEditGoldCondition(int iRow) {
    if (!m_pAlarm || m_iRobotGroup < 0) {
        iBugOut(0, "[ROBOT] 黃金 無機器人警示群組, 不能設定條件");
        return;
    }
    T_RobotItem& t = rItem(iRow);
    const bool bExisting = t.iGoldIndex >= 0 && t.iGoldIndex < static_cast<int>(m_vConditions.size());
    // The dialog works on a copy, so a cancelled edit leaves the stored condition untouched.
    N_TarnAlarm::T_ConditionInfo tEdit = bExisting ? m_vConditions[static_cast<size_t>(t.iGoldIndex)]
                                                   : N_TarnAlarm::T_ConditionInfo{};
    if (m_pAlarm->bEditCondition(tEdit)) {
        if (bExisting) {
            m_pAlarm->vUpdateCondition(m_iRobotGroup, t.iGoldIndex, tEdit);
            m_vConditions[static_cast<size_t>(t.iGoldIndex)] = tEdit;
        } else {
            const int k = m_pAlarm->iAddCondition(m_iRobotGroup, tEdit);
            if (k >= 0) {
                t.iGoldIndex = k;
                // The new entry goes at the end of the list, which matches iGoldIndex only as long
                // as the group also appends new conditions at its end.
                m_vConditions.push_back(tEdit);
            } else {
                iBugOut(0, "[ROBOT] 黃金 新增條件失敗");
            }
        }
    }
    vDrawRows();
}

// ---- moves and deletion

void FS_Robot_Main::vMoveItemDown(int iRow) {
    if (bRefuseWhileRunning() || iRow < 0 || iRow >= kRows - 1) return;
    std::swap(m_atItems[static_cast<size_t>(iRow)], m_atItems[static_cast<size_t>(iRow + 1)]);
    m_iRow = iRow + 1;
    vDrawRow(iRow);
    vDrawRow(iRow + 1);
}

void FS_Robot_Main::vMoveItemUp(int iRow) {
    if (bRefuseWhileRunning() || iRow < 1 || iRow >= kRows) return;
    std::swap(m_atItems[static_cast<size_t>(iRow)], m_atItems[static_cast<size_t>(iRow - 1)]);
    m_iRow = iRow - 1;
    vDrawRow(iRow);
    vDrawRow(iRow - 1);
}

// Deletes an item after asking and closes the gap. The alarm group is not touched: a gold item's
// condition stays there until vRemoveUnusedConditions drops it.
void FS_Robot_Main::vDeleteItem(int iRow) {
    if (bRefuseWhileRunning() || iRow < 0 || iRow >= kRows) return;
    if (!bAsk("刪除此條件")) {
        vDrawRows();
        return;
    }
    if (rItem(iRow).byInUse == 1) {
        rItem(iRow).vClear();
        // The cleared row is swapped downwards past the items in use, each of which moves up one
        // row. Deleting row 1 of rows 0 to 3 moves rows 2 and 3 to 1 and 2, and the cursor ends on
        // the emptied row 3. If no item follows, the cursor stays where it was.
        for (int r = iRow; r < kRows - 1; ++r) {
            if (rItem(r + 1).byInUse != 1) continue;
            std::swap(m_atItems[static_cast<size_t>(r)], m_atItems[static_cast<size_t>(r + 1)]);
            m_iRow = r + 1;
        }
    }
    vDrawRows();
}
