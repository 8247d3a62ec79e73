#pragma once
// The alarm kernel: the process-wide worker that turns market changes into
// alarms. It keeps its own copy of the alarm settings, opens a mailbox with
// the update hub for every market that holds a watched commodity, asks the
// server to push the watched futures and indexes, drains the hub's change
// notices and tests every changed commodity against the conditions that
// watch it. Everything it evaluates lives in one core; clearing the kernel
// throws the core away and builds a fresh one.
//
// Locks, always in this order: the kernel lock, the message log's lock, the
// hub's and the channels' own locks. The stop wait never holds the kernel
// lock.
#include "alarm/AlarmKernelSettings.h"
#include "alarm/AlarmMessage.h"
#include "alarm/AlarmValueMemory.h"
#include "alarm/DefaultCaculate.h"
#include "alarm/RealTimeData.h"
#include "foundation/StockInfoKeys.h"
#include "foundation/Thread.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class C_DataSetTableBody;
class C_DecisionRuntime;
class C_DecisionStockData;

namespace N_System::N_Channel {
class C_Channel;
}

namespace N_Alarm {

// What the kernel asks of the update hub and of the server connection.
class I_AlarmKernelHub {
public:
    virtual ~I_AlarmKernelHub() = default;
    // Opens the listener "DIRode[AlarmKernel][%d]" as tick condition 0 of the
    // market; false (the channel closed) when the hub refuses.
    virtual bool bRegisterAlarmKernel(N_System::N_Channel::C_Channel& rMailbox, int32_t iMarket) = 0;
    virtual void vUnRegisterTickCondition(const std::string& sMailbox, int32_t iMarket, int32_t iCondition) = 0;
    virtual void vRegisterCommodityList(const std::vector<T_StockInfoKeys>& vKeys) = 0;
    virtual void vUnregisterCommodityList(const std::vector<T_StockInfoKeys>& vKeys) = 0;
};

// The program's: the process-wide update hub and the stock-list services'
// push registration.
I_AlarmKernelHub& rProgramAlarmKernelHub();

// A strategy condition's value for one commodity: runs the commodity's data
// object in real-time mode and gives the last value of the result series.
using T_StrategyValue = std::function<double(C_DecisionRuntime& rRuntime, C_DecisionStockData& rData)>;

// The parts a core is built with; null members: the program's.
struct T_AlarmKernelParts {
    I_AlarmKernelHub* pHub = nullptr;
    I_AlarmStrategyStates* pStates = nullptr;
    N_FormulaData::I_StockKeySources* pSources = nullptr;
    I_AlarmPopup* pPopup = nullptr;
    T_AlarmSoundPlayer fnSound;  // empty: the beeper's device
    T_StrategyValue fnStrategy;  // empty: the program's
};

// The parts the process-wide kernel is built with: install them before its
// first use.
void vInstallAlarmKernelParts(const T_AlarmKernelParts& tParts);

// The executable text that the gold-stock trace lines begin with.
void vSetAlarmExecutableText(const std::string& s);

// Gold-stock states: condition text -> (commodity key text -> on).
using T_GoldStates = std::map<std::string, std::map<std::string, bool>>;

class C_AlarmKernelCore : public I_AlarmWatchRegistrar {
public:
    static constexpr int32_t kDiscardBacklog = 300;
    static constexpr int32_t kNoticesPerPass = 50;

    explicit C_AlarmKernelCore(const T_AlarmKernelParts& tParts);
    ~C_AlarmKernelCore() override;
    C_AlarmKernelCore(const C_AlarmKernelCore&) = delete;
    C_AlarmKernelCore& operator=(const C_AlarmKernelCore&) = delete;

    // Null: ".\" and ".\UserAlam\" (the day file stays where it is).
    void vSetRootFolder(const char* pszRoot);
    const std::string& sRootFolder() const { return m_sRootFolder; }
    const std::string& sAlarmFolder() const { return m_sAlarmFolder; }

    // Loads ALARM.SET and registers the watched commodities.
    void SetData();
    // One pass: the drain, and when it brought a new commodity, the
    // evaluation of the changed set, which is then emptied.
    void vPass(bool bSessionsOpen);
    // True when a new commodity entered the changed set.
    bool bCheckBKChannel(bool bSessionsOpen);
    // Whether the last drain took or discarded a notice.
    bool bTookNotices() const { return m_bTookNotices; }
    void vEvaluateChanged();
    void vRegisterWatchedCommodities(const T_WatchedKeys& sKeys) override;
    // Hands the subscribed keys back (the end of the work routine).
    void vReleaseSubscriptions();
    // Tests one condition now against each of its commodities; a row per
    // hit: "商品Key", "條件名稱".
    void vTestCondition(const std::string& sGroupIndex, const T_AlarmCondition& c, C_DataSetTableBody& rOut);
    double ProcessFS2Alarm(C_DecisionRuntime* pRuntime, C_DecisionStockData* pData);

    int32_t iCountGoldAlarmsOn() const;
    void vShowMapAlarmKeys() const;

    bool bLoaded() const { return m_pSettings->bLoaded(); }
    int32_t iGeneration() const { return m_pSettings->iGeneration(); }
    const C_AlarmKernelSettings& rSettings() const { return *m_pSettings; }
    C_RealTimeDataMap& rCommodities() { return m_commodities; }
    C_DefaultCaculate& rDefault() { return m_default; }
    const std::shared_ptr<C_AlarmMessage>& pMessage() const { return m_pMessage; }
    std::set<T_StockInfoKeys>& rChanged() { return m_sChanged; }
    T_GoldStates& rGoldStates() { return m_mGold; }
    const std::vector<T_StockInfoKeys>& vSubscribed() const { return m_vSubscribed; }
    // The markets with a mailbox, open or refused, and a mailbox's queue.
    std::vector<int32_t> vMailboxMarkets() const;
    int iQueued(int32_t iMarket) const;

private:
    void vOpenMailbox(C_RealTimeData& rView);
    void vCloseMailboxes();
    void vEvaluateOne(const T_StockInfoKeys& tKey);
    void vNoteGoldState(const T_AlarmCondition& c, const T_StockInfoKeys& tKey, bool r, C_IRealTime& rView);
    void vQueueAlarm(const T_AlarmCondition& c, const T_AlarmGroupEntry& rGroup, C_IRealTime& rView);
    void vBuildWatchIndex();

    T_AlarmKernelParts m_tParts;
    I_AlarmKernelHub* m_pHub;
    C_RealTimeDataMap m_commodities;
    std::unique_ptr<C_AlarmValueMemory> m_pMemory;
    std::shared_ptr<C_AlarmMessage> m_pMessage;
    std::unique_ptr<C_AlarmKernelSettings> m_pSettings;
    C_DefaultCaculate m_default;
    std::set<T_StockInfoKeys> m_sChanged;
    bool m_bTookNotices = false;
    std::string m_sAlarmFolder = ".\\UserAlam\\";
    std::string m_sRootFolder = ".\\";
    T_GoldStates m_mGold;
    std::map<int32_t, std::unique_ptr<N_System::N_Channel::C_Channel>> m_mMailboxes;
    std::vector<T_StockInfoKeys> m_vSubscribed;
    // StockID text -> the conditions whose KeyID holds it, in group and
    // condition order, with their memory labels. Rebuilt at every load of
    // the settings, the only change of the registry the entries point into.
    // What a condition runs as is worked out when the settings load: the
    // pass over every changed commodity then compares no names.
    struct T_Watch {
        T_AlarmGroupEntry* pGroup;
        T_AlarmConditionEntry* pEntry;
        uint32_t uLabel;
        int16_t iKind;  // C_DefaultCaculate::iKindOf
        bool bGold;
        bool bRobot;
    };
    // Commodities watched by the same conditions share one list (a group's
    // conditions over a list of stocks): the pass reads it from the cache.
    std::vector<std::vector<T_Watch>> m_vWatchLists;
    std::unordered_map<std::string, const std::vector<T_Watch>*> m_mWatchIndex;
    // Each changed commodity's StockID text, made at its first evaluation
    // (the program's makes it through a commodity lookup, a copy of the
    // whole current status) and kept until the settings load again.
    std::map<T_StockInfoKeys, std::string> m_mIdTexts;
    // A changed commodity's road to its conditions, found at its first
    // evaluation and kept with the StockID text: its view, its watches and
    // its value memory, all held in containers whose elements stay put.
    struct T_CommodityPlan {
        C_RealTimeData* pView = nullptr;
        const std::vector<T_Watch>* pWatches = nullptr;
        C_AlarmValueMemory::T_Slots* pSlots = nullptr;
    };
    struct T_KeyHash {
        // The eleven bytes as two overlapping words, mixed by one multiply.
        size_t operator()(const T_StockInfoKeys& k) const noexcept {
            uint64_t a;
            uint32_t b;
            std::memcpy(&a, k.abyKey, sizeof a);
            std::memcpy(&b, k.abyKey + sizeof k.abyKey - sizeof b, sizeof b);
            const uint64_t h = (a ^ (uint64_t{b} << 21 | uint64_t{b} >> 11)) * 0x9E3779B97F4A7C15ull;
            return static_cast<size_t>(h ^ h >> 29);
        }
    };
    std::unordered_map<T_StockInfoKeys, T_CommodityPlan, T_KeyHash> m_mPlans;
    const T_CommodityPlan* pPlanOf(const T_StockInfoKeys& tKey);
};

class C_AlarmKernel : public N_System::N_Thread::C_Thread {
public:
    // The installed parts (the singleton's).
    C_AlarmKernel();
    explicit C_AlarmKernel(const T_AlarmKernelParts& tParts);
    ~C_AlarmKernel() override;

    void vSetRootFolder(const char* pszRoot);
    std::string sGetRootFolder(const std::string& sDefault);
    // Stops the work routine and starts it again (it loads the settings).
    bool bRestart();
    // Stops the work routine and builds a fresh core; no thread until the
    // next bRestart.
    void vClearAll();
    // The first screen's background step: popups, sounds and the log.
    void vRoutine();
    int32_t iGetSettingsGeneration();
    int32_t iGetMessageTimer();
    void vSetMessageTimer(int32_t i);
    bool bSaveConditionStateLocked(const std::string& sAlarmFolder, const std::string& sIndex,
                                   const std::string& sConditionID, const std::string& sRuntime,
                                   const std::map<std::string, std::string>& mStates);
    void vTestCondition(const std::string& sGroupIndex, const T_AlarmCondition& c, C_DataSetTableBody& rOut);
    bool bQueryMessages(const T_AlarmMessageQuery& q, C_DataSetTableBody& rOut);

    void vShowMapAlarmKeys();
    int32_t iCountGoldAlarmsOn();
    void vCopyGoldStates(T_GoldStates& mOut);
    void vReplaceGoldStates(const T_GoldStates& m);
    void vClearGoldStates();

    // The alarm-manager sessions' count: while above 0 the notices are
    // consumed unread. It never goes below 0.
    void vEnterSession();
    void vLeaveSession();
    int32_t iSessionCount();

    // Runs fn on the core under the kernel lock (tests, the benchmark and
    // the sessions' operations); false without a core.
    bool bWithCore(const std::function<void(C_AlarmKernelCore&)>& fn);
    std::recursive_mutex& rKernelLock() { return m_lock; }
    // Called on the kernel's thread after each load of the settings.
    void vSetLoadHook(std::function<void()> fn);

protected:
    void vRun() override;

private:
    void vNewCore();

    std::recursive_mutex m_lock;
    // Serialises the stops and starts of the thread (sessions restart from
    // their own threads); taken before the kernel lock, never by the work
    // routine.
    std::mutex m_restartLock;
    std::unique_ptr<C_AlarmKernelCore> m_pCore;
    uint8_t m_bCore = 0;
    int32_t m_iSessions = 0;
    T_AlarmKernelParts m_tParts;
    // Guards only the copy of the message log that vRoutine takes.
    std::mutex m_messageHold;
    std::shared_ptr<C_AlarmMessage> m_pMessage;
    std::function<void()> m_fnLoadHook;
};

// The process-wide kernel.
C_AlarmKernel& rAlarmKernel();

// An open alarm-manager session's place in the kernel's count, given back
// on every path out.
class C_AlarmSessionCount {
public:
    explicit C_AlarmSessionCount(C_AlarmKernel& r) : m_r(r) { m_r.vEnterSession(); }
    ~C_AlarmSessionCount() { m_r.vLeaveSession(); }
    C_AlarmSessionCount(const C_AlarmSessionCount&) = delete;
    C_AlarmSessionCount& operator=(const C_AlarmSessionCount&) = delete;

private:
    C_AlarmKernel& m_r;
};

}  // namespace N_Alarm
