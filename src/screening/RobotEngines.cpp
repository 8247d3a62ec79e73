// The robot's three engines and the program's services under them.
#include "screening/RobotEngines.h"

#include "alarm/AlarmFlags.h"
#include "alarm/AlarmKernel.h"
#include "alarm/AlarmManager.h"
#include "alarm/AlarmResultDialogs.h"
#include "formula/firstgen/FsError.h"
#include "formula/firstgen/FsResultCache.h"
#include "formula/firstgen/FsStore.h"
#include "foundation/BugOut.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/Singleton.h"
#include "lists/StockListFile.h"
#include "screening/FS2Searcher.h"
#include "screening/FsResultList.h"
#include "screening/FsSearch.h"
#include "screening/RobotKernel.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace N_FastSrchRobot {

namespace {

// The first-generation formula messages of a robot run go to the trace:
// the robot's thread has no screen and waits for no key.
class C_RobotFsSinkHold {
public:
    // m_tSink is declared before m_pOld, so it is fully built when its address is handed over.
    // pSetFsErrorSink gives back the sink it replaces, which is kept for the destructor; changing
    // the member order would break this.
    C_RobotFsSinkHold() : m_tSink("[ROBOT] "), m_pOld(pSetFsErrorSink(&m_tSink)) {}
    // The destructor body runs before the members are destroyed, so the earlier sink is back in
    // place before m_tSink goes away. Holds must therefore end in the reverse order of their
    // start.
    ~C_RobotFsSinkHold() { pSetFsErrorSink(m_pOld); }
    C_RobotFsSinkHold(const C_RobotFsSinkHold&) = delete;
    C_RobotFsSinkHold& operator=(const C_RobotFsSinkHold&) = delete;

private:
    C_FsTraceErrorSink m_tSink;
    I_FsErrorSink* m_pOld;
};

std::vector<T_StockInfoKeys> vRobotKeysOf(const std::vector<T_FSResultEntry>& a) {
    std::vector<T_StockInfoKeys> v;
    v.reserve(a.size());
    for (const T_FSResultEntry& e : a) v.push_back(e.tKey);
    return v;
}

class C_ProgramRobotSmart : public I_RobotSmartSearch {
public:
    bool bLoadStore(int iScreen) override { return bLoadFormulaStoreOf(iScreen); }
    void vReleaseStore() override { vReleaseFormulaStore(); }
    void vDeleteCaches(int iScreen) override { vDeleteResultFiles(iScreen); }
    bool bTradingRefuses() override { return rFSSearchServices().bTradingRefuses(true); }
    // The condition goes into the shared current group before the search runs. False means the
    // search did not complete, and iRunSmart reports it as an interruption. If the search
    // completes but no list can be built, vFound stays as the caller passed it and the answer is
    // still true.
    bool bSearch(int16_t iCondition, std::vector<T_StockInfoKeys>& vFound) override {
        rFSCurrentGroup().iSearchCode = iCondition;
        if (!bRunSmartSearch()) return false;
        std::vector<T_FSResultEntry> a;
        if (bBuildFSResultList(rFSCurrentGroup(), a)) vFound = vRobotKeysOf(a);
        return true;
    }
};

class C_ProgramRobotLists : public I_RobotListFiles {
public:
    // An empty file name means the group has no list file: nothing is written and the caller gets
    // false, as for a failed write.
    bool bSaveGroup(int iScreen, int iGroup, const std::vector<T_StockInfoKeys>& vKeys) override {
        const std::string sFile = sRobotGroupFile(iGroup);
        if (sFile.empty()) return false;
        C_StockListFile f;
        f.m_sListName = sFile;
        f.vSetGroupKeysFor(vKeys, iScreen);
        return f.bSaveFor(iScreen, sFile);
    }
};

class C_ProgramRobotAdvanced : public I_RobotAdvancedSearch {
public:
    void vDeleteResult(int iScreen) override { bDeleteFS2Result(iScreen); }
    // Answers 1 when finished, otherwise the searcher's own code, or -1 when the result cannot be
    // listed or saved. iCount is 0 unless the list was built. With 12 stocks and group 3 the list
    // is saved and iCount is 12; with group -1 iCount is still 12 but nothing is saved.
    int iSearch(const T_FS2SearchSetting& t, int iGroup, int iScreen, int& iCount) override {
        C_FS2Searcher tSearcher;
        const int r = tSearcher.iRunForRobot(t, iScreen);
        iCount = 0;
        if (r != 1) return r;
        std::vector<T_FSResultEntry> a;
        T_FSDispGroup tSlots;
        if (!bBuildFS2ResultList(iScreen, a, tSlots)) return -1;
        iCount = static_cast<int>(a.size());
        // As the smart selection saves: a result with stocks only.
        if (!a.empty() && iGroup >= 0 && !rProgramLists().bSaveGroup(iScreen, iGroup, vRobotKeysOf(a))) return -1;
        return 1;
    }
    // One list writer serves both this engine and the services of tProgramRobotServices; it is
    // built at the first call.
    static I_RobotListFiles& rProgramLists() {
        static C_ProgramRobotLists s;
        return s;
    }
};

}  // namespace

C_AlarmRobotGold::C_AlarmRobotGold(N_Alarm::I_AlarmManagerKernel* pKernel, std::function<bool()> fnRunning)
    : m_pKernel(pKernel), m_fnRunning(std::move(fnRunning)) {}

C_AlarmRobotGold::~C_AlarmRobotGold() = default;

// A function given to the constructor decides alone; otherwise the program's kernel is asked, and
// no living kernel counts as not running.
bool C_AlarmRobotGold::bKernelRunning() {
    if (m_fnRunning) return m_fnRunning();
    N_Alarm::C_AlarmKernel* p = N_System::N_Memory::C_Singleton<N_Alarm::C_AlarmKernel>::pInstanceIfAlive();
    return p && p->bRunning();
}

// The session object stays in m_pSession even when the answer is false, so vClose belongs after a
// failed open too.
bool C_AlarmRobotGold::bOpen() {
    m_pSession = m_pKernel ? std::make_unique<N_Alarm::T_AlarmManagerSession>(m_pKernel)
                           : std::make_unique<N_Alarm::T_AlarmManagerSession>();
    return m_pSession->bValid() && (*m_pSession)->bAlarmManLoadSettings();
}

void C_AlarmRobotGold::vClose() { m_pSession.reset(); }

int C_AlarmRobotGold::iGroupCount() { return m_pSession ? (*m_pSession)->iAlarmManGroupCount() : 0; }

std::string C_AlarmRobotGold::sGroupName(int iGroup) {
    return m_pSession && iGroup >= 0 ? (*m_pSession)->sAlarmManGroupName(static_cast<uint32_t>(iGroup)) : "";
}

int C_AlarmRobotGold::iConditionCount(int iGroup) {
    return m_pSession && iGroup >= 0 ? (*m_pSession)->iAlarmManConditionCount(static_cast<uint32_t>(iGroup)) : 0;
}

// The output is emptied first, so a missing session, a negative index or a table without the key
// column all give an empty list rather than the texts of an earlier call.
void C_AlarmRobotGold::vEvaluate(int iGroup, int iCondition, std::vector<std::string>& vKeyTexts) {
    vKeyTexts.clear();
    // The signs are checked before the casts below: -1 as uint32_t would be 4294967295.
    if (!m_pSession || iGroup < 0 || iCondition < 0) return;
    C_DataSetTableBody tTable;
    (*m_pSession)->vAlarmManTestCondition(static_cast<uint32_t>(iGroup), static_cast<uint32_t>(iCondition), tTable);
    const int iKey = tTable.iFindColumn("商品Key");
    if (iKey < 0) return;
    for (int r = tTable.iFirstRow(); r >= 0; r = tTable.iNextRow(r)) {
        if (!tTable.bIsRowValid(r)) continue;
        if (const std::string* p = tTable.pText(iKey, r)) vKeyTexts.push_back(*p);
    }
}

// k is written only when the text resolves; on false it keeps its value.
bool C_AlarmRobotGold::bResolve(const std::string& sKeyText, T_StockInfoKeys& k) {
    N_TarnAlarm::T_AlarmHitCommodity c;
    if (!N_TarnAlarm::rAlarmResultServices().bResolve(sKeyText, c)) return false;
    k = c.tListKey;
    return true;
}

// The engines are function statics, so the returned pointers stay good after the call and every
// call hands out the same objects.
T_RobotServices tProgramRobotServices() {
    static C_ProgramRobotSmart s_tSmart;
    static C_ProgramRobotAdvanced s_tAdvanced;
    static C_AlarmRobotGold s_tGold;
    T_RobotServices t;
    t.pSmart = &s_tSmart;
    t.pAdvanced = &s_tAdvanced;
    t.pGold = &s_tGold;
    t.pLists = &C_ProgramRobotAdvanced::rProgramLists();
    return t;
}

// ---- the engines

int C_FS_RobotData::iRunItem(int iItem) {
    // The run methods index m_aItems without a check of their own, so this test must come first.
    // Items count from 0 here and from 1 in the trace: item 0 is logged as 1.
    if (iItem < 0 || iItem >= kRobotItemCount) return -1;
    switch (m_aItems[static_cast<size_t>(iItem)].iEngine) {
    case kRobotEngineSmart:
        iBugOut(0, "[ROBOT] 開始選股 [智慧] 項目[%d]", iItem + 1);
        return iRunSmart(iItem);
    case kRobotEngineAdvanced:
        iBugOut(0, "[ROBOT] 開始選股 [進階] 項目[%d]", iItem + 1);
        return iRunAdvanced(iItem);
    case kRobotEngineGold:
        iBugOut(0, "[ROBOT] 開始選股 [黃金] 項目[%d]", iItem + 1);
        return iRunGold(iItem);
    default: return -1;
    }
}

int C_FS_RobotData::iRunSmart(int iItem) {
    const T_RobotItem& r = m_aItems[static_cast<size_t>(iItem)];
    // Read once, so that loading the store and both cache deletions name the same window.
    const int iScreen = m_iRunScreen.load();
    const int32_t iCondition = r.iCondition;
    // Conditions 0-99 only: a scope code or a published number is no condition of the store.
    if (iCondition < 0 || iCondition > 99) {
        iBugOut(0, "[ROBOT] 項目[%d] condition %d is not 0-99", iItem + 1, iCondition);
        return -1;
    }
    I_RobotSmartSearch& s = *m_tServices.pSmart;
    // Set before the store is loaded and held to the end of the method, so messages from loading,
    // searching and releasing all reach the trace.
    C_RobotFsSinkHold tSink;
    iBugOut(0, "[ROBOT] FS 啟動元件");
    if (!s.bLoadStore(iScreen)) {
        iBugOut(0, "[ROBOT] FS 元件 formula store of window %d cannot be loaded", iScreen + 1);
        return -1;
    }
    iBugOut(0, "[ROBOT] FS 元件 刪除結果檔");
    // Result files of an earlier run are removed before the search and this run's after it, so
    // neither is left for the next one.
    s.vDeleteCaches(iScreen);
    std::vector<T_StockInfoKeys> vFound;
    int iResult = 0;
    // The 0-99 check above keeps this cast from changing the value; 65541 would narrow to 5.
    if (s.bSearch(static_cast<int16_t>(iCondition), vFound)) {
        const int iCount = iSaveSmartResult(iItem, vFound);
        if (iCount >= 0) {
            // Set only for a finished run, zero stocks included; an interrupted or failed one
            // leaves the earlier count.
            m_iResultCount = iCount;
            iBugOut(0, "[ROBOT] 完成選股 項目[%d] 選股數[%d]", iItem + 1, iCount);
            iResult = 1;
        } else {
            iResult = -1;
        }
    } else {
        iBugOut(0, "[ROBOT] 中斷 項目[%d]", iItem + 1);
    }
    iBugOut(0, "[ROBOT] FS 元件 刪除結果檔");
    // The outcome is carried in iResult instead of returned at once, so a finished, failed or
    // interrupted search all pass through this cleanup and the release of the store.
    s.vDeleteCaches(iScreen);
    iBugOut(0, "[ROBOT] FS 解構元件");
    s.vReleaseStore();
    return iResult;
}

int C_FS_RobotData::iRunAdvanced(int iItem) {
    const T_RobotItem& r = m_aItems[static_cast<size_t>(iItem)];
    const int iScreen = m_iRunScreen.load();
    I_RobotAdvancedSearch& s = *m_tServices.pAdvanced;
    iBugOut(0, "[ROBOT] FS2 啟動元件");
    iBugOut(0, "[ROBOT] FS2 刪結果檔");
    s.vDeleteResult(iScreen);
    iBugOut(0, "[ROBOT] FS2 計算");
    T_FS2SearchSetting t;
    // Copies sizeof t raw bytes, so the item's tSetting must hold at least that many in the same
    // layout, and T_FS2SearchSetting must stay trivially copyable.
    std::memcpy(&t, &r.tSetting, sizeof t);
    int iCount = 0;
    const int iOutcome = s.iSearch(t, r.iGroup, iScreen, iCount);
    iBugOut(0, "[ROBOT] FS2 刪結果檔");
    // The result can go now: iSearch has already built its list from it and saved the group.
    s.vDeleteResult(iScreen);
    iBugOut(0, "[ROBOT] FS2 解構元件");
    // The outcome apart from the count: a failure is an error, a stop an interruption.
    if (iOutcome < 0) {
        iBugOut(0, "[ROBOT] 項目[%d] second-generation search failed", iItem + 1);
        return -1;
    }
    if (iOutcome == 0) {
        iBugOut(0, "[ROBOT] 中斷 項目[%d]", iItem + 1);
        return 0;
    }
    m_iResultCount = iCount;
    // As the smart selection's save without a screen: stocks saved, the alarms refreshed.
    if (iCount > 0 && r.iGroup >= 0) vRequestRobotAlarmRefresh();
    iBugOut(0, "[ROBOT] 完成選股 項目[%d] 選股數[%d]", iItem + 1, iCount);
    return 1;
}

int C_FS_RobotData::iRunGold(int iItem) {
    const T_RobotItem& r = m_aItems[static_cast<size_t>(iItem)];
    I_RobotGoldAlarms& g = *m_tServices.pGold;
    iBugOut(0, "[ROBOT] 黃金 啟動元件");
    if (!g.bKernelRunning()) {
        iBugOut(0, "[ROBOT] 黃金 the alarm kernel does not run: 項目[%d] not run", iItem + 1);
        return kRobotNoGold;
    }
    // This outcome stands when the settings do not load, no group name has the prefix, or the
    // condition number lies outside the group.
    int iResult = kRobotNoGold;
    if (g.bOpen()) {
        const int n = g.iGroupCount();
        const int32_t c = r.iGoldIndex;
        iBugOut(0, "[ROBOT] 黃金 元件選找群組");
        const size_t uPrefix = std::strlen(kRobotGoldGroupPrefix);
        for (int i = 0; i < n; ++i) {
            // Compares only the first uPrefix characters, so a name may go on after the prefix,
            // while a shorter name does not match.
            if (g.sGroupName(i).compare(0, uPrefix, kRobotGoldGroupPrefix) != 0) continue;
            iBugOut(0, "[ROBOT] 黃金 元件 尋找警示編號");
            const int k = g.iConditionCount(i);
            // Conditions count from 0: a group with 3 conditions accepts 0, 1 and 2.
            if (c >= 0 && c < k) {
                iBugOut(0, "[ROBOT] 黃金 元件 選股");
                std::vector<std::string> vTexts;
                g.vEvaluate(i, c, vTexts);
                // Tested after the evaluation and before the save, because the save replaces the
                // whole list and a partial result would overwrite a complete one.
                if (N_Alarm::g_bRobotAbort.load()) {
                    // Stopped part way: the rows are not all there.
                    iBugOut(0, "[ROBOT] 中斷 項目[%d]", iItem + 1);
                    iResult = 0;
                    break;
                }
                iBugOut(0, "[ROBOT] 黃金 元件存潛力股");
                const int iCount = iSaveTableAsPotential(iItem, vTexts);
                if (iCount < 0) {
                    iResult = -1;
                    break;
                }
                m_iResultCount = iCount;
                iBugOut(0, "[ROBOT] 完成選股 項目[%d] 選股數[%d]", iItem + 1, iCount);
                iResult = 1;
            }
            // The first group with the prefix decides, even when it lacks the condition; later
            // groups are not tried.
            break;
        }
    }
    g.vClose();
    if (iResult == kRobotNoGold) iBugOut(0, "[ROBOT] 黃金 項目[%d]: no robot group or no condition %d", iItem + 1, r.iGoldIndex);
    return iResult;
}

// Answers the number of stocks found, or -1 when the list cannot be written. An empty result
// leaves the group's earlier list as it is and answers 0; group -1 with 5 stocks writes nothing
// and answers 5.
int C_FS_RobotData::iSaveSmartResult(int iItem, const std::vector<T_StockInfoKeys>& vFound) {
    const int32_t iGroup = m_aItems[static_cast<size_t>(iItem)].iGroup;
    // As the smart selection saves: a result with stocks only.
    if (!vFound.empty() && iGroup >= 0 && !m_tServices.pLists->bSaveGroup(m_iRunScreen.load(), iGroup, vFound)) {
        iBugOut(0, "[ROBOT] 項目[%d] %s not written", iItem + 1, sRobotGroupFile(iGroup).c_str());
        return -1;
    }
    // Reached only after a successful write, so the alarms are not refreshed for a list that did
    // not change.
    if (!vFound.empty() && iGroup >= 0) vRequestRobotAlarmRefresh();
    return static_cast<int>(vFound.size());
}

// Turns key texts into distinct stocks in order of first appearance. Of 4 texts, with one
// unresolved and two naming the same stock, 2 stocks are saved and 2 is the answer.
int C_FS_RobotData::iSaveTableAsPotential(int iItem, const std::vector<std::string>& vKeyTexts) {
    const T_RobotItem& r = m_aItems[static_cast<size_t>(iItem)];
    std::vector<T_StockInfoKeys> vKeys;
    for (const std::string& s : vKeyTexts) {
        T_StockInfoKeys k;
        if (!m_tServices.pGold->bResolve(s, k)) continue;
        if (std::find(vKeys.begin(), vKeys.end(), k) == vKeys.end()) vKeys.push_back(k);
    }
    // Group -1 saves nothing; the gold result replaces the list, an empty one included.
    if (r.iGroup >= 0 && !m_tServices.pLists->bSaveGroup(m_iRunScreen.load(), r.iGroup, vKeys)) {
        iBugOut(0, "[ROBOT] 項目[%d] %s not written", iItem + 1, sRobotGroupFile(r.iGroup).c_str());
        return -1;
    }
    return static_cast<int>(vKeys.size());
}

}  // namespace N_FastSrchRobot
