/*
 * Holds the editable list of alarm groups and conditions, and on saving brings the computed
 * strategy states in line with it before writing ALARM.SET. Editing methods address groups and
 * conditions by position and put time stamps on changes that matter to the computed states. A save
 * compares those stamps with the stored file, recomputes what differs, deletes state files no
 * longer needed, writes the settings and restarts the kernel. The session handle runs this
 * re-organisation twice, first to count the work and then to do it, with lock-guarded counters for
 * progress. A pair of numbers in AlamHis.Dat is kept apart from the settings.
 */
#include "alarm/AlarmManager.h"

#include "alarm/AlarmCommodityList.h"
#include "alarm/AlarmSettingFile.h"
#include "alarm/DefaultCaculate.h"
#include "foundation/BugOut.h"
#include "foundation/DataSetStream.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTypeInfo.h"
#include "foundation/FolderUtil.h"
#include "formula/Decision.h"
#include "foundation/WholeFile.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace N_Alarm {

namespace {

// Points at a flag owned elsewhere, which has to stay alive while it is installed. Null reads as
// not converting.
std::atomic<const std::atomic<bool>*> g_pConversionFlag{nullptr};

bool bAlarmManConverting() {
    const std::atomic<bool>* p = g_pConversionFlag.load();
    return p && p->load();
}

const char* const kszOnceMode = "只警示一次";
const char* const kszContinuousMode = "連續警示";
const char* const kszStampSource = "RealTime\\Alarm3\\AlarmMan";

void vBreakDownUtc(int64_t llUnix, std::tm& t) {
    const std::time_t tt = static_cast<std::time_t>(llUnix);
    gmtime_r(&tt, &t);
}

}  // namespace

void vSetAlarmConversionFlag(const std::atomic<bool>* p) { g_pConversionFlag.store(p); }

std::string sRallyLogDate(int64_t llUnix) {
    // As the log has always been named: five hours behind UTC, so a save
    // at 03:00 UTC is filed under the day before.
    std::tm t{};
    vBreakDownUtc(llUnix - 18000, t);
    char sz[48];
    std::snprintf(sz, sizeof sz, "%04d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    return sz;
}

// Entering the kernel session here is matched by leaving it in the destructor, which is also why a
// null kernel is tested in both. Without a kernel no folder is set, so the caller has to give one
// through vAlarmManSetFolder before loading or saving.
C_AlarmManager::C_AlarmManager(I_AlarmManagerKernel* pKernel, I_AlarmRallyStrategies* pStrategies)
    : m_pKernel(pKernel), m_pStrategies(pStrategies ? pStrategies : &rProgramAlarmRallyStrategies()) {
    if (m_pKernel) {
        m_pKernel->vEnterSession();
        const std::string sFolder = m_pKernel->sGetRootFolder(".\\") + "UserAlam\\";
        vAlarmManSetFolder(sFolder.c_str());
    }
}

C_AlarmManager::~C_AlarmManager() {
    if (m_pKernel) m_pKernel->vLeaveSession();
}

// A null argument keeps the present folder but still creates it when it does not exist.
void C_AlarmManager::vAlarmManSetFolder(const char* pszFolder) {
    if (pszFolder) m_sFolder = pszFolder;
    if (!bPathExists(m_sFolder)) bMakeDirectoryTree(m_sFolder);
}

bool C_AlarmManager::bAlarmManLoadSettings() {
    // Both lists are emptied first, so a failed load does not leave groups of an earlier one
    // behind. The groups that could not be read are kept apart, because bAlarmManSave hands them
    // back to the writer.
    m_vGroups.clear();
    m_vUnreadGroups.clear();
    const E_AlarmSetRead e =
        eLoadUserAlarmSettings(m_sFolder + "ALARM.SET", m_iMessageTimer, m_vGroups, &m_vUnreadGroups, m_sDamagedCopy,
                               &m_eFileRead);
    // Damage is remembered separately from the return value: false covers each result other than a
    // full read, while bAlarmManSave refuses to overwrite only in certain damaged cases.
    m_bDamaged = e == E_AlarmSetRead::kDamaged;

    return e == E_AlarmSetRead::kRead;
}

int32_t C_AlarmManager::iAlarmManMessageTimer() {
    // A kernel without a core has no timer to give: the session keeps its
    // own, so a save never writes 0 and makes every popup vanish at once.
    int32_t i = 0;
    if (m_pKernel && m_pKernel->bGetMessageTimer(i) && i != m_iMessageTimer) m_iMessageTimer = i;
    return m_iMessageTimer;
}

void C_AlarmManager::vAlarmManSetMessageTimer(int32_t i) {
    m_iMessageTimer = i;
    if (m_pKernel) m_pKernel->vSetMessageTimer(i);
}

// The counters have their own lock so that another thread can read the progress while a save is
// running. The lock does not cover the groups.
void C_AlarmManager::vSetCounters(int32_t iTotal, int32_t iDone) {
    std::lock_guard<std::mutex> hold(m_sessionLock);
    m_iTotal = iTotal;
    m_iDone = iDone;
}

int32_t C_AlarmManager::iTotal() {
    std::lock_guard<std::mutex> hold(m_sessionLock);
    return m_iTotal;
}

int32_t C_AlarmManager::iDone() {
    std::lock_guard<std::mutex> hold(m_sessionLock);
    return m_iDone;
}

void C_AlarmManager::vAddTotal(int32_t i) {
    std::lock_guard<std::mutex> hold(m_sessionLock);
    m_iTotal += i;
}

void C_AlarmManager::vCountDone() {
    std::lock_guard<std::mutex> hold(m_sessionLock);
    ++m_iDone;
}

// The bounds check that the condition methods rely on: a position past either list gives null, and
// the setters then do nothing. The pointer goes into a vector, so it must not be kept across
// adding, removing or swapping conditions or groups.
T_AlarmCondition* C_AlarmManager::pCondition(uint32_t uGroup, uint32_t uCondition) {
    if (uGroup >= m_vGroups.size()) return nullptr;
    std::vector<T_AlarmCondition>& v = m_vGroups[uGroup].Conditions;
    return uCondition < v.size() ? &v[uCondition] : nullptr;
}

const T_AlarmCondition* C_AlarmManager::pCondition(uint32_t uGroup, uint32_t uCondition) const {
    if (uGroup >= m_vGroups.size()) return nullptr;
    const std::vector<T_AlarmCondition>& v = m_vGroups[uGroup].Conditions;
    return uCondition < v.size() ? &v[uCondition] : nullptr;
}

// ---- groups

int C_AlarmManager::iAlarmManAddGroup(const char* pszName, int iType) {
    // Accepts types 0 to 4, the positions in kaszGroupTypes, and answers -1 for others or a null
    // name. The group goes to the end, switched on, and its position is returned. Its Index is
    // what ties it to its state folder later.
    if (!pszName || iType < 0 || iType > 4) return -1;
    T_AlarmGroup g;
    g.Switch = 1;
    g.Type = kaszGroupTypes[iType];
    g.Name = pszName;
    const uint32_t uPosition = static_cast<uint32_t>(m_vGroups.size());
    // A position reused within the same second would repeat an Index: the
    // seconds part is bumped until no existing group holds it.
    int32_t iSeconds = iAlarmSecondsOfDay();
    auto bTaken = [this](const std::string& s) {
        for (const T_AlarmGroup& o : m_vGroups)
            if (o.Index == s) return true;
        return false;
    };
    // The first try uses the current second; each collision adds one. If the Index for second 500
    // is taken, 501 is tried next, and the limit of 99999 makes the search end.
    g.Index = sAlarmIdentifier(uPosition, iSeconds);
    while (bTaken(g.Index) && iSeconds < 99999) g.Index = sAlarmIdentifier(uPosition, ++iSeconds);
    m_vGroups.push_back(std::move(g));
    return static_cast<int>(uPosition);
}

bool C_AlarmManager::bAlarmManRemoveGroup(uint32_t uGroup) {
    if (uGroup >= m_vGroups.size()) return false;
    // Later groups move down one position, so positions held by a caller are stale afterwards. The
    // state folder is not touched here; vRallyGroups deletes it when it finds the Index missing
    // from the edited list.
    m_vGroups.erase(m_vGroups.begin() + uGroup);
    return true;
}

void C_AlarmManager::vAlarmManSwapGroups(uint32_t a, uint32_t b) {
    const uint32_t n = static_cast<uint32_t>(m_vGroups.size());
    if (n == 0) return;
    // Positions past the end are clamped to the last group: with three groups, swapping 1 and 9
    // swaps 1 and 2. The condition swap below ignores such positions instead.
    if (a >= n) a = n - 1;
    if (b >= n) b = n - 1;
    if (a != b) std::swap(m_vGroups[a], m_vGroups[b]);
}

void C_AlarmManager::vAlarmManSwapConditions(uint32_t uGroup, uint32_t a, uint32_t b) {
    if (uGroup >= m_vGroups.size()) return;
    std::vector<T_AlarmCondition>& v = m_vGroups[uGroup].Conditions;
    if (a < v.size() && b < v.size() && a != b) std::swap(v[a], v[b]);
}

int C_AlarmManager::iAlarmManGroupType(uint32_t uGroup) const {
    if (uGroup >= m_vGroups.size()) return kNoGroupType;
    // The type is stored as text, so it is looked up by comparison. A text that matches none of
    // the five gives kNoGroupType, which callers must not use as an index into the table.
    for (int i = 0; i < 5; ++i)
        if (m_vGroups[uGroup].Type == kaszGroupTypes[i]) return i;
    return kNoGroupType;
}

std::string C_AlarmManager::sAlarmManGroupName(uint32_t uGroup) const {
    return uGroup < m_vGroups.size() ? m_vGroups[uGroup].Name : std::string();
}

std::string C_AlarmManager::sAlarmManGroupIndex(uint32_t uGroup) const {
    return uGroup < m_vGroups.size() ? m_vGroups[uGroup].Index : std::string();
}

void C_AlarmManager::vAlarmManSetGroupName(uint32_t uGroup, const std::string& s) {
    if (uGroup < m_vGroups.size()) m_vGroups[uGroup].Name = s;
}

void C_AlarmManager::vAlarmManSetGroupSwitch(uint32_t uGroup, bool bOn) {
    if (uGroup < m_vGroups.size()) m_vGroups[uGroup].Switch = bOn ? 1 : 0;
}

void C_AlarmManager::vAlarmManTestGroup(uint32_t uGroup, C_DataSetTableBody& rOut) {
    if (!m_pKernel || uGroup >= m_vGroups.size()) return;
    const T_AlarmGroup& g = m_vGroups[uGroup];
    // Conditions are tested whatever their own switch or the group's switch says.
    for (const T_AlarmCondition& c : g.Conditions) m_pKernel->vTestCondition(g.Index, c, rOut);
}

// ---- conditions

int C_AlarmManager::iAlarmManConditionCount(uint32_t uGroup) const {
    return uGroup < m_vGroups.size() ? static_cast<int>(m_vGroups[uGroup].Conditions.size()) : 0;
}

int C_AlarmManager::iAlarmManAddCondition(uint32_t uGroup, const char* pszFile, const char* pszName) {
    // The file decides how the name is checked: an empty or default file needs a known built-in
    // condition, a strategy file must hold the condition, and the trend-line file is accepted
    // without a name check. A failed check returns -1 before the list is changed.
    if (!pszName || uGroup >= m_vGroups.size()) return -1;
    const std::string sFile = pszFile ? pszFile : "";
    const std::string sName = pszName;
    if (sFile.empty() || sFile == kszDefaultConditionFile) {
        if (!C_DefaultCaculate::bIsDefaultCondition(sName)) return -1;
    } else if (sFile != kszTrendLineFile) {
        // A strategy condition must be one its file holds: an unknown name
        // would be saved as an empty condition that never fires.
        C_DecisionHandle hFile;
        if (!hFile.pDecision() || !hFile.pDecision()->bLoad(sFile)) return -1;
        if (!hFile.tFindCondition(sName).bValid()) return -1;
    }
    std::vector<T_AlarmCondition>& v = m_vGroups[uGroup].Conditions;
    // The empty record has to exist first, because vAlarmManSetDecision finds it by position and
    // fills it in.
    v.emplace_back();
    const uint32_t uPosition = static_cast<uint32_t>(v.size() - 1);
    vAlarmManSetDecision(uGroup, uPosition, sFile, sName);
    return static_cast<int>(uPosition);
}

void C_AlarmManager::vAlarmManSetDecision(uint32_t uGroup, uint32_t uCondition, const std::string& sFile,
                                          const std::string& sName) {
    // Chooses the initialiser by the same three-way file test as adding does, but does not check
    // the name. A caller changing an existing condition has to pass a valid one.
    T_AlarmCondition* p = pCondition(uGroup, uCondition);
    if (!p) return;
    const int iPosition = static_cast<int>(uCondition);
    if (sFile.empty() || sFile == kszDefaultConditionFile)
        vInitBuiltInCondition(iPosition, *p, sName);
    else if (sFile == kszTrendLineFile)
        vInitTrendLineCondition(iPosition, *p, sFile, sName);
    else
        vInitStrategyCondition(iPosition, *p, sFile, sName);
}

void C_AlarmManager::vAlarmManRemoveCondition(uint32_t uGroup, uint32_t uCondition) {
    if (!pCondition(uGroup, uCondition)) return;
    std::vector<T_AlarmCondition>& v = m_vGroups[uGroup].Conditions;
    v.erase(v.begin() + uCondition);
}

void C_AlarmManager::vAlarmManRemoveConditionsByName(uint32_t uGroup, const std::string& sName) {
    if (uGroup >= m_vGroups.size()) return;
    std::vector<T_AlarmCondition>& v = m_vGroups[uGroup].Conditions;
    // The position stays put after an erase because the next condition slides into it. Removing A
    // from A, A, B erases twice at 0, then steps over B. All matches go, whereas
    // iAlarmManFindCondition stops at the first.
    for (size_t i = 0; i < v.size();) {
        if (v[i].DecCondID == sName)
            v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

int C_AlarmManager::iAlarmManFindCondition(uint32_t uGroup, const std::string& sName) const {
    if (uGroup >= m_vGroups.size()) return -1;
    const std::vector<T_AlarmCondition>& v = m_vGroups[uGroup].Conditions;
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i].DecCondID == sName) return static_cast<int>(i);
    return -1;
}

std::string C_AlarmManager::sAlarmManText(uint32_t uGroup, uint32_t uCondition) const {
    const T_AlarmCondition* p = pCondition(uGroup, uCondition);
    return p ? p->Text : std::string();
}

std::string C_AlarmManager::sAlarmManDecFile(uint32_t uGroup, uint32_t uCondition) const {
    const T_AlarmCondition* p = pCondition(uGroup, uCondition);
    return p ? p->DecFile : std::string();
}

std::string C_AlarmManager::sAlarmManDecCondID(uint32_t uGroup, uint32_t uCondition) const {
    const T_AlarmCondition* p = pCondition(uGroup, uCondition);
    return p ? p->DecCondID : std::string();
}

std::string C_AlarmManager::sAlarmManAlarmModeText(uint32_t uGroup, uint32_t uCondition) const {
    const T_AlarmCondition* p = pCondition(uGroup, uCondition);
    // Modes other than 0 and 1 give an empty text. The setter below ignores an unknown text, so
    // writing such an empty text back leaves the mode unchanged.
    if (!p) return {};
    if (p->ActionMode == 0) return kszOnceMode;
    if (p->ActionMode == 1) return kszContinuousMode;
    return {};
}

void C_AlarmManager::vAlarmManSetAlarmMode(uint32_t uGroup, uint32_t uCondition, const std::string& sMode) {
    T_AlarmCondition* p = pCondition(uGroup, uCondition);
    if (!p) return;
    int32_t i;
    if (sMode == kszOnceMode)
        i = 0;
    else if (sMode == kszContinuousMode)
        i = 1;
    else
        return;
    // The mode is no part of what the re-organisation compares: no stamp.
    p->ActionMode = i;
}

void C_AlarmManager::vAlarmManSetConditionArgs(uint32_t uGroup, uint32_t uCondition, const std::vector<double>& v) {
    T_AlarmCondition* p = pCondition(uGroup, uCondition);
    // Equal arguments return early to keep the Condition stamp. A new stamp makes the next
    // comparing save recompute the states of all the condition's commodities, so setting the same
    // values again must not count as a change.
    if (!p || p->Argument == v) return;
    p->Argument = v;
    p->ModifyTime.Condition = iAlarmSecondsOfDay();
}

void C_AlarmManager::vAlarmManSetConditionStocks(uint32_t uGroup, uint32_t uCondition,
                                                 const std::vector<std::string>& v) {
    if (T_AlarmCondition* p = pCondition(uGroup, uCondition)) vSetConditionStocks(*p, v, m_pResolver);
}

void C_AlarmManager::vAlarmManSetPeriod(uint32_t uGroup, uint32_t uCondition, int32_t iType, int32_t iCount) {
    T_AlarmCondition* p = pCondition(uGroup, uCondition);
    // As with the arguments, an unchanged period keeps its stamp and so avoids a full
    // recomputation.
    if (!p || (p->PeriodType == iType && p->PeriodCount == iCount)) return;
    p->PeriodType = iType;
    p->PeriodCount = iCount;
    p->ModifyTime.Condition = iAlarmSecondsOfDay();
}

void C_AlarmManager::vAlarmManSetAlarmMsg(uint32_t uGroup, uint32_t uCondition, const std::string& s) {
    T_AlarmCondition* p = pCondition(uGroup, uCondition);
    if (!p) return;
    p->AlarmMsg = s;
    // This stamps Action rather than Condition: vRallyConditions does not look at Action, so a new
    // message text causes no recomputation.
    p->ModifyTime.Action = iAlarmSecondsOfDay();
}

void C_AlarmManager::vAlarmManSetSwitch(uint32_t uGroup, uint32_t uCondition, bool bOn) {
    if (T_AlarmCondition* p = pCondition(uGroup, uCondition)) p->Switch = bOn ? 1 : 0;
}

void C_AlarmManager::vAlarmManSetText(uint32_t uGroup, uint32_t uCondition, const char* pszText) {
    T_AlarmCondition* p = pCondition(uGroup, uCondition);
    if (p && pszText) p->Text = pszText;
}

void C_AlarmManager::vAlarmManAddAuthority(uint32_t uGroup, uint32_t uCondition, const std::vector<std::string>& v) {
    // Adds to the entries already there; nothing is removed. The getter below, in contrast,
    // replaces the caller's list, and leaves it untouched when the condition does not exist.
    if (T_AlarmCondition* p = pCondition(uGroup, uCondition)) p->Authority.insert(v.begin(), v.end());
}

void C_AlarmManager::vAlarmManGetAuthority(uint32_t uGroup, uint32_t uCondition, std::vector<std::string>& v) const {
    const T_AlarmCondition* p = pCondition(uGroup, uCondition);
    if (!p) return;
    v.assign(p->Authority.begin(), p->Authority.end());
}

bool C_AlarmManager::bAlarmManSwitch(uint32_t uGroup, uint32_t uCondition) const {
    const T_AlarmCondition* p = pCondition(uGroup, uCondition);
    return p && p->Switch != 0;
}

void C_AlarmManager::vAlarmManGetPeriod(uint32_t uGroup, uint32_t uCondition, int32_t& iType, int32_t& iCount) const {
    // The caller's two values stay as they were when there is no such condition, so they should be
    // initialised before the call.
    if (const T_AlarmCondition* p = pCondition(uGroup, uCondition)) {
        iType = p->PeriodType;
        iCount = p->PeriodCount;
    }
}

void C_AlarmManager::vAlarmManTestCondition(uint32_t uGroup, uint32_t uCondition, C_DataSetTableBody& rOut) {
    const T_AlarmCondition* p = pCondition(uGroup, uCondition);
    if (m_pKernel && p) m_pKernel->vTestCondition(m_vGroups[uGroup].Index, *p, rOut);
}

void C_AlarmManager::vAlarmManResolveAllStocks() {
    for (T_AlarmGroup& g : m_vGroups)
        for (T_AlarmCondition& c : g.Conditions) {
            // The selectors are copied out first, since vSetConditionStocks receives the condition
            // itself for changing and should not read its input from the set it may rewrite.
            const std::vector<std::string> v(c.StockID.begin(), c.StockID.end());
            vSetConditionStocks(c, v, m_pResolver);
        }
}

void C_AlarmManager::vAlarmManQueryMessages(const T_GroupKeySelection& tSelection, C_DataSetTableBody& rOut) {
    if (!m_pKernel) return;
    T_GroupKeyMap m;
    vCollectGroupKeys(m_vGroups, tSelection, m);
    C_DataSetTableBody q;
    static const char* const kaszColumns[5] = {"開始時間", "結束時間", "群組名稱", "條件名稱", "股票"};
    for (const char* psz : kaszColumns) q.bAddColumn(psz, DSTYPE_STRING);
    // One row per group name and condition label, so a group with two selected labels gives two
    // rows. The two time columns are left unfilled, and the commodities are joined with a comma
    // after each one: A and B become "A,B,".
    for (const auto& [sName, mLabels] : m)
        for (const auto& [sLabel, sStocks] : mLabels) {
            const int iRow = q.iAppendRow();
            std::string sList;
            for (const std::string& s : sStocks) sList += s + ",";
            if (std::string* p = q.pText(2, iRow)) *p = sName;
            if (std::string* p = q.pText(3, iRow)) *p = sLabel;
            if (std::string* p = q.pText(4, iRow)) *p = sList;
        }
    m_pKernel->vQueryMessages(q, rOut);
}

// ---- saving

bool C_AlarmManager::bAlarmManRally(bool bCountMode, bool bDirect) {
    // One pass of the re-organisation. In count mode it adds up the work and writes no states and
    // no log; otherwise it computes. The log's heading takes the total left by an earlier counting
    // pass, so bSaveSequence must run that pass first.
    m_vLogLines.clear();
    m_bCountMode = bCountMode ? 1 : 0;
    if (!bCountMode) {
        std::tm t{};
        vBreakDownUtc(N_Platform::llGetUnixTime() - 18000, t);
        char sz[128];
        std::snprintf(sz, sizeof sz, "\n%04d/%02d/%02d-%02d:%02d:%02d 重整數量[%d]\n", t.tm_year + 1900, t.tm_mon + 1,
                      t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, static_cast<int>(iTotal()));
        m_vLogLines.emplace_back(sz);
    }
    if (bDirect) {
        // The direct way skips the comparison with the stored file and recomputes each condition
        // let through. A filter of -1 lets all positions pass; during a conversion, conditions
        // that are off or belong to a group that is off are skipped too.
        const bool bTele = bAlarmManConverting();
        for (size_t i = 0; i < m_vGroups.size(); ++i) {
            if (m_iGroupFilter != -1 && static_cast<size_t>(m_iGroupFilter) != i) continue;
            T_AlarmGroup& g = m_vGroups[i];
            for (size_t j = 0; j < g.Conditions.size(); ++j) {
                if (m_iConditionFilter != -1 && static_cast<size_t>(m_iConditionFilter) != j) continue;
                T_AlarmCondition& c = g.Conditions[j];
                if (bTele && (c.Switch != 1 || g.Switch != 1)) continue;
                // The new stamp goes into the list that is saved afterwards, so the file records
                // when the states were computed.
                c.ModifyTime.Condition = iAlarmSecondsOfDay();
                iRallyCondition(g, c);
                iBugOut(0, "g_tele=%s, iGroupCount:[%d], iCondCount[%d], cond[%d], size[%d]", bTele ? "true" : "false",
                        static_cast<int>(i), static_cast<int>(j), static_cast<int>(c.Switch),
                        static_cast<int>(iTotal()));
            }
        }
    } else {
        // The timer read here goes into a local variable and is dropped: the comparison needs the
        // stored groups only, and the session's own timer must survive.
        int32_t iTimer = 2000;
        T_AlarmGroupList vStored;
        bReadAlarmSettingFile(m_sFolder + "ALARM.SET", iTimer, vStored);
        vRallyGroups(m_vGroups, std::move(vStored));
    }
    if (!bCountMode) vWriteRallyLog();
    return true;
}

bool C_AlarmManager::bAlarmManSave() {
    // A damaged file may be overwritten only when a copy of it was kept and at least one group,
    // read or unread, is in hand. With a copy and one unread group the save goes on; with a copy
    // and no groups it stops, so a damaged file is not replaced by an empty one.
    if (m_bDamaged && (m_sDamagedCopy.empty() || (m_vGroups.empty() && m_vUnreadGroups.empty()))) {
        iBugOut(0, "[Alarm] %sALARM.SET did not read whole and %s: it is not saved over", m_sFolder.c_str(),
                m_sDamagedCopy.empty() ? "no copy of it could be kept" : "nothing of it was read");
        return false;
    }
    // This has to come before the write: the comparison reads the old ALARM.SET, and after
    // writing, the edited and stored groups would match and nothing would be recomputed.
    bAlarmManRally(false, m_bDirect != 0);
    if (!bWriteAlarmSettingFile(m_sFolder + "ALARM.SET", m_iMessageTimer, m_vGroups, &m_vUnreadGroups)) return false;
    // The restart follows the write so that the kernel starts on the new settings. False here
    // means the restart failed, although the file is already written.
    if (m_pKernel && !m_pKernel->bRestart()) return false;
    return true;
}

// ---- the re-organisation

int C_AlarmManager::iRallyCondition(const T_AlarmGroup& g, const T_AlarmCondition& c) {
    // Category 0 is the one with a strategy runtime and a state file; other categories are
    // returned at once. The result tells the category and not success: a strategy that does not
    // load also gives 0.
    const int iCategory = iConditionCategory(c);
    if (iCategory != 0) return iCategory;
    std::unique_ptr<I_AlarmRallyRuntime> pRuntime = m_pStrategies->pLoad(c);
    if (!pRuntime) {
        if (!m_bCountMode)
            iBugOut(0, "[Alarm] %s [%s] %s: the strategy does not load, no state is computed", g.Name.c_str(),
                    c.DecFile.c_str(), c.DecCondID.c_str());
        return 0;
    }
    if (m_bCountMode) {
        // The counting run only counts: the real run writes the file, so an
        // interrupted save never leaves a state file without commodities.
        vAddTotal(static_cast<int32_t>(c.KeyID.size()));
        return 0;
    }
    T_ConditionStates mStates;
    // A commodity whose computation fails is left out of the saved states and is not counted as
    // done. With three commodities and one failure, the total is 3 and the done count ends at 2,
    // so progress need not reach the total.
    for (const std::string& sKey : c.KeyID) {
        N_Platform::vSleep(1);
        std::string sState;
        if (!pRuntime->bComputeStock(sKey, sState)) continue;
        mStates[sKey] = std::move(sState);
        vCountDone();
        vAddRallyLogLine(g, c, sKey);
    }
    // Saved once after the loop, with the runtime and the states together, so a run that stops
    // midway leaves the earlier state file as it was.
    if (m_pKernel) m_pKernel->bSaveState(m_sFolder, g.Index, c.AlarmConditionID, pRuntime->sRuntimeArchive(), mStates);
    return 0;
}

bool C_AlarmManager::bRallyConditionStocks(const std::string& sIndex, const std::string& sID, const T_TextSet& sNew,
                                           T_TextSet sStored) {
    // Updates a state file for a changed commodity list alone. True asks the caller for a full
    // recomputation, false means nothing more is needed. sStored is a private copy that shrinks to
    // the removed commodities: new A, B, C against stored B, C, D gives A as added and leaves D.
    std::vector<std::string> vAdded;
    for (const std::string& s : sNew) {
        if (!sStored.erase(s)) vAdded.push_back(s);
    }
    if (vAdded.empty() && sStored.empty()) return false;
    // Removals cost no computation, so only additions are counted. Returning false keeps the
    // caller from counting the whole condition as well.
    if (m_bCountMode) {
        vAddTotal(static_cast<int32_t>(vAdded.size()));
        return false;
    }
    // Without a kernel, a readable state file or a runtime restored from it, there is nothing to
    // update, so the caller is asked to rebuild.
    if (!m_pKernel) return true;
    std::string sRuntime;
    T_ConditionStates mStates;
    if (!m_pKernel->bLoadState(m_sFolder, sIndex, sID, sRuntime, mStates)) return true;
    std::unique_ptr<I_AlarmRallyRuntime> pRuntime = m_pStrategies->pFromArchive(sRuntime);
    if (!pRuntime) return true;
    for (const std::string& s : vAdded) {
        N_Platform::vSleep(1);
        // A state already in the file is kept and not computed again, even if the stored settings
        // did not list the commodity.
        if (mStates.count(s)) continue;
        std::string sState;
        if (!pRuntime->bComputeStock(s, sState)) continue;
        mStates[s] = std::move(sState);
        vCountDone();
    }
    for (const std::string& s : sStored) mStates.erase(s);
    // The negation turns a failed save into a request for a full rebuild. The runtime archive is
    // written back just as it was loaded.
    return !m_pKernel->bSaveState(m_sFolder, sIndex, sID, sRuntime, mStates);
}

void C_AlarmManager::vRallyConditions(const T_AlarmGroup& g, T_AlarmGroup tStored) {
    // Stored conditions are taken out of this list as they are matched, so what remains at the end
    // has no edited counterpart. Matching goes by AlarmConditionID, which makes reordering
    // conditions harmless.
    std::vector<T_AlarmCondition>& vStored = tStored.Conditions;
    for (const T_AlarmCondition& c : g.Conditions) {
        // An edited condition without a strategy takes no match. If it was a strategy condition
        // under the same identifier before, the stored record stays in the list and its state file
        // is deleted below.
        if (iConditionCategory(c) != 0) continue;
        bool bFound = false;
        bool bRebuild = true;
        for (auto it = vStored.begin(); it != vStored.end();) {
            if (iConditionCategory(*it) != 0) {
                it = vStored.erase(it);
                continue;
            }
            if (it->AlarmConditionID != c.AlarmConditionID) {
                ++it;
                continue;
            }
            // Moved out before the erase, which invalidates the iterator; the stamps and
            // commodities are still needed afterwards.
            const T_AlarmCondition o = std::move(*it);
            vStored.erase(it);
            bFound = true;
            // A different Condition stamp leaves bRebuild true. With equal Condition stamps the
            // StockID stamps decide: equal means nothing to do, different means updating by
            // commodity. For Condition 36000 in both and StockID 36000 against 36120, only the
            // added and removed commodities are handled.
            if (c.ModifyTime.Condition == o.ModifyTime.Condition) {
                bRebuild = c.ModifyTime.StockID != o.ModifyTime.StockID &&
                           bRallyConditionStocks(tStored.Index, o.AlarmConditionID, c.KeyID, o.KeyID);
            }
            break;
        }
        if (!bFound || bRebuild) iRallyCondition(g, c);
    }
    for (const T_AlarmCondition& o : vStored)
        if (iConditionCategory(o) == 0) vDeleteStateFile(tStored.Index, o.AlarmConditionID);
}

void C_AlarmManager::vRallyGroups(const T_AlarmGroupList& vEdited, T_AlarmGroupList vStored) {
    for (const T_AlarmGroup& g : vEdited) {
        // Groups are matched by Index, so renaming or moving a group does not recompute its
        // conditions. An Index not found in the stored file counts as new, and its conditions are
        // computed in full.
        auto it = vStored.begin();
        while (it != vStored.end() && it->Index != g.Index) ++it;
        if (it != vStored.end()) {
            T_AlarmGroup tCopy = std::move(*it);
            vStored.erase(it);
            vRallyConditions(g, std::move(tCopy));
        } else {
            for (const T_AlarmCondition& c : g.Conditions) iRallyCondition(g, c);
        }
    }
    // Only groups missing from the edited list are left by now, since each match was taken out
    // above.
    for (const T_AlarmGroup& t : vStored) vDeleteGroupFolder(t.Index);
}

void C_AlarmManager::vDeleteStateFile(const std::string& sIndex, const std::string& sID) {
    // Only the real run deletes; only a generated Index and identifier name
    // a file, so nothing outside the alarm folder is touched.
    if (m_bCountMode) return;
    std::string sPath;
    if (!bConditionStatePath(m_sFolder, sIndex, sID, sPath) || !bPathExists(sPath)) return;
    // The error code form does not throw, so a file that cannot be removed does not stop the save;
    // after a short wait the run goes on.
    std::error_code ec;
    if (!std::filesystem::remove(N_Platform::sNativePath(sPath), ec)) N_Platform::vSleep(50);
}

void C_AlarmManager::vDeleteGroupFolder(const std::string& sIndex) {
    // The Index becomes part of a path that is deleted with its contents, so a text that is not a
    // generated identifier is refused.
    if (m_bCountMode || !bIsAlarmIdentifier(sIndex)) return;
    const std::string sPath = m_sFolder + sIndex + "\\";
    if (bPathExists(sPath)) bDeleteDirectoryTree(sPath);
}

void C_AlarmManager::vAddRallyLogLine(const T_AlarmGroup& g, const T_AlarmCondition& c, const std::string& sKeyID) {
    // Only the count and the key go into the fixed buffer; names and arguments have no set length
    // and are appended to the string. iDone is read after vCountDone, so the first line shows 1. A
    // condition without arguments gets no brackets.
    char sz[100];
    std::snprintf(sz, sizeof sz, "第[%d]筆重整OK, ID[%s]", static_cast<int>(iDone()), sKeyID.c_str());
    std::string s = sz;
    s += " 群組:";
    s += g.Name;
    s += " 條件:";
    s += c.Text;
    if (!c.Argument.empty()) {
        s += "(";
        for (size_t i = 0; i < c.Argument.size(); ++i) {
            if (i) s += ",";
            s += sFormatArgument(c.Argument[i]);
        }
        s += ")";
    }
    s += "\n";
    m_vLogLines.push_back(std::move(s));
}

void C_AlarmManager::vWriteRallyLog() {
    const std::string sFolder = m_sFolder + "Log\\Rally\\";
    if (!bPathExists(sFolder)) bMakeDirectoryTree(sFolder);
    // Opened for appending, so saves falling on the same log date share one file. If it cannot be
    // opened the lines are dropped and the save continues.
    std::ofstream f(N_Platform::sNativePath(sFolder + sRallyLogDate(N_Platform::llGetUnixTime())),
                    std::ios::binary | std::ios::app);
    if (!f) return;
    // Text mode as the log has always been written: CR LF line ends.
    for (const std::string& s : m_vLogLines)
        for (char ch : s) {
            if (ch == '\n') f.put('\r');
            f.put(ch);
        }
}

// ---- the history stamp

bool C_AlarmManager::bAlarmManCheckHistoryStamp(uint32_t uCount, int32_t iDate) {
    const std::string sPath = m_sFolder + "AlamHis.Dat";
    iBugOut(0, "AlamHisPath[%s]", sPath.c_str());
    // Without a stored stamp both values stay 0, so a first check with the pair 0 and 0 reports no
    // change and writes no file.
    int32_t iStoredCount = 0;
    int32_t iStoredDate = 0;
    {
        std::istringstream f;
        bOpenWholeNative(N_Platform::sNativePath(sPath), f);
        if (f) {
            iBugOut(0, "[%s] [%d]", kszStampSource, __LINE__);
            ReadCompactInt(f, iStoredCount);
            ReadCompactInt(f, iStoredDate);
            // A damaged stamp reads as none.
            if (!f) iStoredCount = iStoredDate = 0;
        }
    }
    // The count is read into a signed variable and cast back for the comparison, so a stored -1
    // would equal 4294967295.
    if (static_cast<uint32_t>(iStoredCount) == uCount && iStoredDate == iDate) return false;
    std::ofstream f(N_Platform::sNativePath(sPath), std::ios::binary | std::ios::trunc);
    if (!f) return false;
    iBugOut(0, "[%s] [%d]", kszStampSource, __LINE__);
    WriteCompactUInt(f, uCount);
    WriteCompactInt(f, iDate);
    // Closing flushes the data, so the test after it also catches a write that fails only then.
    // True therefore means that the pair was new and has been stored.
    f.close();
    return !f.fail();
}

// ---- the handle

T_AlarmManagerSession::T_AlarmManagerSession(I_AlarmManagerKernel* pKernel, I_AlarmRallyStrategies* pStrategies)
    : m_pResolver(std::make_unique<C_AlarmCommodityResolver>()),
      m_pManager(std::make_unique<C_AlarmManager>(pKernel, pStrategies)) {
    // The manager holds a plain pointer to the resolver, which this handle owns. The destructor
    // therefore releases the manager first.
    m_pManager->vSetResolver(m_pResolver.get());
}

T_AlarmManagerSession::T_AlarmManagerSession() : T_AlarmManagerSession(&rProgramAlarmManagerKernel()) {}

T_AlarmManagerSession::~T_AlarmManagerSession() {
    m_pManager.reset();
    m_pResolver.reset();
}

void T_AlarmManagerSession::vAlarmManSetRallyFilter(int32_t iGroup, int32_t iCondition) {
    if (!m_pManager) return;
    // Both filters are positions in the lists, not identifiers, so they go stale when groups or
    // conditions move. bAlarmManRally applies them in its direct way only.
    m_pManager->m_iGroupFilter = iGroup;
    m_pManager->m_iConditionFilter = iCondition;
}

bool T_AlarmManagerSession::bAlarmManCheckHistoryStamp(uint32_t uCount, int32_t iDate) {
    return m_pManager && m_pManager->bAlarmManCheckHistoryStamp(uCount, iDate);
}

bool T_AlarmManagerSession::bSaveSequence() {
    if (!m_pManager) return false;
    // The order matters: the counters are cleared, the counting pass sets the total, and the save
    // then runs the real pass that raises the done count. Skipping the first pass would leave the
    // progress without a total.
    m_pManager->vSetCounters(0, 0);
    m_pManager->bAlarmManRally(true, m_pManager->m_bDirect != 0);
    return m_pManager->bAlarmManSave();
}

}  // namespace N_Alarm
