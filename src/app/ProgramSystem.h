#pragma once
// The services of the cycle as the program has them: the shell's own
// outside-program interfaces are real (the data-feed block, the request
// service, the DDE server), the layout scenario, the sector index, the
// process-wide stock table and the task states; the steps the constructor
// names stand in until their subsystems are wired here.
#include "shell/MissingServices.h"

class C_ProgramSystem : public C_MissingSystem {
public:
    C_ProgramSystem();
    bool bLoadDownloadSchedule() override;
    bool bLoadExRightsData() override;
    void vReadCurrentLayoutScenario() override;
    bool bLoadKindIndex() override;
    void vLoadIntlDailyData() override;
    bool bLoadStockLists() override;
    bool bWriteDataFeedInfo() override;
    bool bStartDdeServer() override;
    void vStopDdeServer() override;
    bool bStartTarnDllService() override;
    void vStopTarnDllService() override;
    // The screens' task states: built (or reloaded) with the cycle's
    // services, saved and freed with them.
    bool bRebuildTaskRecords(bool bReload) override;
    // The quote rows' view of the screens' tick lists.
    bool bSetupTickUtilities() override;
    // The fundamentals field-name table (and the error log's purge).
    bool bLoadFundamentalFields() override;
    // The investment ledger: made at each construction, saved and freed with
    // the constructed objects.
    bool bLoadInvestmentAccounts() override;
    void vFreeConstructed() override;
    void vCloseBrowserWindows() override;
    // The market clearing empties the newly-traded-stock rings.
    void vNotifyMarketCleared() override;
    // The alarm kernel on the alarm folder's data root; cleared at teardown.
    bool bCreateAlarmKernel(const std::string& sFolder) override;
    void vClearAlarmKernel() override;
    // The screening robot's kernel thread on the data folder; cleared at teardown.
    bool bCreateRobotKernel(const std::string& sFolder) override;
    void vClearRobotKernel() override;
    // The trade reports' receiver and account watcher ("USED_DEAL" on).
    bool bLoadTradeAccounts() override;
    void vReleaseTradeAccounts() override;
};
