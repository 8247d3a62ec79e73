#pragma once
// The cycle's services of the market-data side: the kernel manager with
// its threads (which pump the quote-server events) and the update counters.
#include "app/ProgramSystem.h"

class C_QuoteSystem : public C_ProgramSystem {
public:
    int iLoadStatusTables(bool bWriter) override;
    void vSaveStatusTables(int iMode) override;
    void vSetStatusTableHooks() override;
    bool bCreateKernel(bool bReadWrite) override;
    bool bHasKernel() override;
    void vDeleteKernel() override;
    bool bStartKernel() override;
    void vTerminateKernel() override;
    void vClearNewDownloadRequest() override;
    bool bCreateUpdateCounters() override;
    // GUESS.DAT, else built from the listed index's 5-minute history.
    bool bLoadGuessTable() override;
    // The update hub's records of every board, built after the kernels
    // started and cleared at teardown.
    bool bCreateUpdateHub() override;
    void vClearUpdateHub() override;
    // The warrant list's first load of the cycle, after the ex-rights
    // restoration; later loads follow the file's changes by themselves.
    void vStartWarrantLoader() override;
};

// The session's hooks that reach the screens, the kernel manager and the
// update counters.
void vInstallSessionProgramHooks();
