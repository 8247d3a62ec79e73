#pragma once
// What the screening robot's three engines use of the rest of the program,
// each through one narrow interface: the first-generation driver (smart),
// the second-generation search (advanced), the alarm manager (gold) and the
// potential-stock list files. The program's are the defaults; tests install
// fakes.
#include "foundation/StockInfoKeys.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct T_FS2SearchSetting;

namespace N_Alarm {
class I_AlarmManagerKernel;
class T_AlarmManagerSession;
}  // namespace N_Alarm

namespace N_FastSrchRobot {

// The first-generation driver over one window's formula store.
class I_RobotSmartSearch {
public:
    virtual ~I_RobotSmartSearch() = default;
    virtual bool bLoadStore(int iScreen) = 0;
    virtual void vReleaseStore() = 0;
    // The window's four result caches.
    virtual void vDeleteCaches(int iScreen) = 0;
    // The trading-hours guard without a box: true when no calculation may run now.
    virtual bool bTradingRefuses() = 0;
    // The current group's search code becomes the condition; the search
    // runs (true completed, false not started or stopped) and the stocks
    // that met the condition are given.
    virtual bool bSearch(int16_t iCondition, std::vector<T_StockInfoKeys>& vFound) = 0;
};

// The second-generation search.
class I_RobotAdvancedSearch {
public:
    virtual ~I_RobotAdvancedSearch() = default;
    virtual void vDeleteResult(int iScreen) = 0;
    // 1 searched (iCount the stocks saved into the group), 0 stopped, -1 failed.
    virtual int iSearch(const T_FS2SearchSetting& t, int iGroup, int iScreen, int& iCount) = 0;
};

// The alarm manager, as far as the gold engine needs it.
class I_RobotGoldAlarms {
public:
    virtual ~I_RobotGoldAlarms() = default;
    // False when the alarm kernel does not run (its start failed or the alarms are off).
    virtual bool bKernelRunning() = 0;
    // A session with the settings loaded; false when either fails.
    virtual bool bOpen() = 0;
    virtual void vClose() = 0;
    virtual int iGroupCount() = 0;
    virtual std::string sGroupName(int iGroup) = 0;
    virtual int iConditionCount(int iGroup) = 0;
    // The condition evaluated over its own commodities: the key texts of
    // the rows that met it, in the order found.
    virtual void vEvaluate(int iGroup, int iCondition, std::vector<std::string>& vKeyTexts) = 0;
    // A key text as a commodity; false when it names none.
    virtual bool bResolve(const std::string& sKeyText, T_StockInfoKeys& k) = 0;
};

// The program's: an alarm-manager session of src/alarm. The kernel null is
// the program's alarm kernel; fnRunning empty asks whether its thread runs.
// Key texts resolve through the alarm result services.
class C_AlarmRobotGold : public I_RobotGoldAlarms {
public:
    explicit C_AlarmRobotGold(N_Alarm::I_AlarmManagerKernel* pKernel = nullptr, std::function<bool()> fnRunning = {});
    ~C_AlarmRobotGold() override;
    bool bKernelRunning() override;
    bool bOpen() override;
    void vClose() override;
    int iGroupCount() override;
    std::string sGroupName(int iGroup) override;
    int iConditionCount(int iGroup) override;
    void vEvaluate(int iGroup, int iCondition, std::vector<std::string>& vKeyTexts) override;
    bool bResolve(const std::string& sKeyText, T_StockInfoKeys& k) override;

private:
    N_Alarm::I_AlarmManagerKernel* m_pKernel;
    std::function<bool()> m_fnRunning;
    std::unique_ptr<N_Alarm::T_AlarmManagerSession> m_pSession;
};

// The potential-stock list files of a window.
class I_RobotListFiles {
public:
    virtual ~I_RobotListFiles() = default;
    // The group's list replaced by the keys, an empty list included.
    virtual bool bSaveGroup(int iScreen, int iGroup, const std::vector<T_StockInfoKeys>& vKeys) = 0;
};

struct T_RobotServices {
    I_RobotSmartSearch* pSmart = nullptr;
    I_RobotAdvancedSearch* pAdvanced = nullptr;
    I_RobotGoldAlarms* pGold = nullptr;
    I_RobotListFiles* pLists = nullptr;
};
// The program's (the defaults of every null entry).
T_RobotServices tProgramRobotServices();

// The first ten bytes of the robot's alarm group name.
constexpr const char* kRobotGoldGroupPrefix = "機器人黃金";

}  // namespace N_FastSrchRobot
