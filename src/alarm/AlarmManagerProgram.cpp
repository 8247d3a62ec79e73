// The program's parts of the alarm-manager sessions: the process-wide
// kernel, the formula platform's strategy runtime and the commodities of
// the name tables.
#include "alarm/AlarmKernel.h"
#include "alarm/AlarmManager.h"
#include "alarm/AlarmMessageQuery.h"

#include "formula/DecisionRuntime.h"
#include "formula/data/FormulaStockKey.h"
#include "foundation/StockInfoKeys.h"

#include <sstream>

namespace N_Alarm {

namespace {

// Each method forwards to rAlarmKernel(), so the adapter holds no state of its own. What needs the
// core goes through bWithCore, which hands it to the lambda only while there is one.
class C_ProgramManagerKernel : public I_AlarmManagerKernel {
public:
    void vEnterSession() override { rAlarmKernel().vEnterSession(); }
    void vLeaveSession() override { rAlarmKernel().vLeaveSession(); }
    std::string sGetRootFolder(const std::string& sDefault) override { return rAlarmKernel().sGetRootFolder(sDefault); }
    bool bRestart() override { return rAlarmKernel().bRestart(); }
    bool bGetMessageTimer(int32_t& iTimer) override {
        return rAlarmKernel().bWithCore([&](C_AlarmKernelCore& c) { iTimer = c.pMessage()->iMessageTimer(); });
    }
    void vSetMessageTimer(int32_t iTimer) override { rAlarmKernel().vSetMessageTimer(iTimer); }
    bool bSaveState(const std::string& sAlarmFolder, const std::string& sIndex, const std::string& sID,
                    const std::string& sRuntime, const T_ConditionStates& mStates) override {
        return rAlarmKernel().bSaveConditionStateLocked(sAlarmFolder, sIndex, sID, sRuntime, mStates);
    }
    bool bLoadState(const std::string& sAlarmFolder, const std::string& sIndex, const std::string& sID,
                    std::string& sRuntime, T_ConditionStates& mStates) override {
        // bLoadConditionState is a free function that is not handed the kernel, so the kernel lock
        // is taken here and held for the whole read. Without it a session could read a state file
        // while bSaveState is still writing it.
        std::lock_guard<std::recursive_mutex> hold(rAlarmKernel().rKernelLock());
        return bLoadConditionState(sAlarmFolder, sIndex, sID, sRuntime, mStates);
    }
    void vTestCondition(const std::string& sGroupIndex, const T_AlarmCondition& c, C_DataSetTableBody& rOut) override {
        rAlarmKernel().vTestCondition(sGroupIndex, c, rOut);
    }
    void vQueryMessages(const C_DataSetTableBody& rQuery, C_DataSetTableBody& rOut) override {
        // The result is dropped: without a core the lambda does not run and rOut stays as the
        // caller passed it.
        rAlarmKernel().bWithCore([&](C_AlarmKernelCore& c) {
            vQueryAlarmMessages(rQuery, rOut, *c.pMessage(), &c.rCommodities());
        });
    }
};

// One loaded runtime serves all commodities of a condition. Each bComputeStock call binds a fresh
// local state to m_runtime and gives back only its archive text, so nothing keeps a pointer to the
// runtime after the call.
class C_ProgramRallyRuntime : public I_AlarmRallyRuntime {
public:
    C_DecisionRuntime m_runtime;

    std::string sRuntimeArchive() const override {
        std::ostringstream s;
        m_runtime.vWriteArchive(s);
        return s.str();
    }
    bool bComputeStock(const std::string& sKeyID, std::string& sState) override {
        C_DecisionStockData d;
        // The || stops before bExecute when the binding failed. sState is written only after both
        // succeed, so a failed commodity leaves the caller's text as it was.
        if (!d.bAttach(sKeyID, &m_runtime) || !d.bExecute()) return false;
        std::ostringstream s;
        d.vWriteArchive(s);
        sState = s.str();
        return true;
    }
};

class C_ProgramRallyStrategies : public I_AlarmRallyStrategies {
public:
    std::unique_ptr<I_AlarmRallyRuntime> pLoad(const T_AlarmCondition& c) override {
        auto p = std::make_unique<C_ProgramRallyRuntime>();
        if (!p->m_runtime.bLoadCondition(c.DecFile, c.DecCondID, c.Argument)) return nullptr;
        // The period flag: the minute periods (types 1 and 2) run intraday.
        p->m_runtime.vSetIntraday(c.PeriodType == 1 || c.PeriodType == 2);
        // The ranges are checked before the casts below, which would wrap silently: a type of 257
        // would become 1, a minute period, and a count of 65536 would become 0.
        if (c.PeriodType < 0 || c.PeriodType > 255 || c.PeriodCount < 0 || c.PeriodCount > 65535) return nullptr;
        if (!p->m_runtime.bBuild(static_cast<uint8_t>(c.PeriodType), static_cast<uint16_t>(c.PeriodCount)))
            return nullptr;
        return p;
    }
    std::unique_ptr<I_AlarmRallyRuntime> pFromArchive(const std::string& sRuntime) override {
        auto p = std::make_unique<C_ProgramRallyRuntime>();
        std::istringstream s(sRuntime);
        p->m_runtime.vReadArchive(s);
        return p;
    }
};

class C_ProgramOldAlarmCommodities : public I_OldAlarmCommodities {
public:
    // The text must parse to a valid key and the key must have a code before the locator is asked
    // for the decimals, so iDecimals is changed only when the result is true.
    bool bFind(const std::string& sStockID, std::string& sCode, int32_t& iDecimals) override {
        N_FormulaData::C_StockIDKey k;
        k.bParse(sStockID.c_str());
        if (!k.bValid()) return false;
        if (!N_FormulaData::rProgramStockKeySources().bCodeOfKey(k.rKey(), sCode)) return false;
        T_CommodityLocator tLocator;
        tLocator.vSetKey(k.rKey());
        iDecimals = tLocator.iGetDecimals();
        return true;
    }
};

}  // namespace

// The function-local static is built on the first call and lives until the program ends, so
// sessions may keep the reference. The two functions below work the same way.
I_AlarmManagerKernel& rProgramAlarmManagerKernel() {
    static C_ProgramManagerKernel s;
    return s;
}

I_AlarmRallyStrategies& rProgramAlarmRallyStrategies() {
    static C_ProgramRallyStrategies s;
    return s;
}

I_OldAlarmCommodities& rProgramOldAlarmCommodities() {
    static C_ProgramOldAlarmCommodities s;
    return s;
}

}  // namespace N_Alarm
