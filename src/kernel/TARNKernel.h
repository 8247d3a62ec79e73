#pragma once
// The kernel manager of one application cycle. It creates every market
// kernel through its factory, keeps the started ones in the kernel list and
// runs five threads: its own (the server event pump and the connection
// upkeep), the two kernel-routine threads, the application routine and the
// update hub. It also performs the market clears.
#include "foundation/Channel.h"
#include "foundation/Thread.h"
#include "kernel/ApKernel.h"
#include "kernel/KernelFactory.h"
#include "kernel/KernelLink.h"
#include "kernel/KernelServices.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class C_TARNKernel;

// Threads of the manager; each runs one kind of pass of its manager.
class C_ManagerThread : public N_System::N_Thread::C_Thread {
public:
    C_ManagerThread(C_TARNKernel& rManager, const char* pszName) : m_rManager(rManager), m_pszName(pszName) {}
    ~C_ManagerThread() override { vStop(); }
    const char* pszName() const { return m_pszName; }

protected:
    void vRun() override;
    // One pass; true to start the next one at once, false to wait for
    // channel traffic, at most uIdleWaitMs.
    virtual bool bPass() = 0;
    virtual uint32_t uIdleWaitMs() const;
    C_TARNKernel& m_rManager;

private:
    const char* m_pszName;
};

class C_FirstPartKernelRoution : public C_ManagerThread {
public:
    explicit C_FirstPartKernelRoution(C_TARNKernel& r) : C_ManagerThread(r, "C_FirstPartKernelRoution") {}

protected:
    bool bPass() override;
    uint32_t uIdleWaitMs() const override;
};

class C_KernelRoution : public C_ManagerThread {
public:
    explicit C_KernelRoution(C_TARNKernel& r) : C_ManagerThread(r, "C_KernelRoution") {}

protected:
    bool bPass() override;
    uint32_t uIdleWaitMs() const override;
};

class C_ApplicationRoution : public C_ManagerThread {
public:
    explicit C_ApplicationRoution(C_TARNKernel& r) : C_ManagerThread(r, "C_ApplicationRoution") {}

protected:
    bool bPass() override;
};

class C_DIRodeRoution : public C_ManagerThread {
public:
    explicit C_DIRodeRoution(C_TARNKernel& r) : C_ManagerThread(r, "C_DIRodeRoution") {}

protected:
    bool bPass() override;
    uint32_t uIdleWaitMs() const override;
};

class C_TARNKernel : public N_ApKernel::C_ApKernel, public N_System::N_Thread::C_Thread {
public:
    static constexpr uint32_t kMemoryReportMs = 1782000;
    static constexpr uint32_t kRollCallMs = 60000;
    static constexpr uint32_t kReturnFreeHeapMs = 60000;
    // Between two minutes: the resident size is looked at once a second, and
    // the free heap goes back when it has risen by kReturnRisenBytes since its
    // lowest after the last return.
    static constexpr uint32_t kLookAtResidentMs = 1000;
    static constexpr size_t kReturnRisenBytes = size_t(2) << 20;
    // A backlog of the kernels' packets (at least kBacklogPackets seen at a
    // look) that has drained, nothing queued at two looks in a row, gives
    // the free heap back then, whatever it rose by: the blocks it held and
    // the notices it made are freed by then.
    static constexpr int kBacklogPackets = 2000;

    // pszMode: "讀寫" stand-alone and on a LAN data server, "唯讀" on a LAN
    // client. A null factory is the program's registry.
    explicit C_TARNKernel(const char* pszMode, N_ApKernel::I_KernelFactory* pFactory = nullptr,
                          N_ApKernel::T_KernelServices tServices = {});
    ~C_TARNKernel() override;

    // Starts the five threads; false (each failure traced) when one could
    // not be created.
    bool bStart();
    // Stops the five threads, the own thread first: a clearing on it stops
    // and starts the others, so nothing else touches them while it runs.
    void vTerminate();
    // A step of a clearing that runs while no routine of the manager does.
    using T_ClearStep = void (*)(void* pContext);
    // "清盤", "手動清盤" or "刪除無效CurStatus". Every routine but the calling
    // one is stopped for the clearing and started again after it; pfnStep
    // (null for none) runs first in that window. On the own thread (the
    // server packets' clearing) the other four stop; on any other thread all
    // five, one such clearing at a time.
    void vClearMarkets(const char* pszReason, T_ClearStep pfnStep = nullptr, void* pStepContext = nullptr);

    bool bManagerStarted() const { return m_bStarted.load(); }
    N_ApKernel::C_KernelLink& rLink() { return m_oLink; }
    // The kernel of a role whether or not it made it into the list.
    N_ApKernel::C_Kernel* pKernelOf(N_ApKernel::E_KernelRole eRole) const;

    // The passes the threads run, one each.
    bool bOwnPass();
    // How long the own pass waits for traffic when it found nothing.
    uint32_t uOwnIdleWaitMs();
    bool bFirstPartPass();
    bool bKernelPass();
    void vApplicationPass();
    bool bHubPass();

    const C_ManagerThread& rFirstPartThread() const { return m_oFirstPart; }
    const C_ManagerThread& rKernelThread() const { return m_oKernelRoution; }
    const C_ManagerThread& rApplicationThread() const { return m_oApplication; }
    const C_ManagerThread& rHubThread() const { return m_oDIRode; }

protected:
    void vRun() override;

private:
    void vCreateKernels();
    void vClearOne(N_ApKernel::E_KernelRole eRole, const char* pszReason);
    void vClearStopped(const char* pszText, T_ClearStep pfnStep, void* pStepContext);
    // The four routines beside the own thread: stops those running, which
    // it returns as a mask, and starts those of a mask again.
    uint32_t uStopRoutines();
    bool bStartRoutines(uint32_t uMask);
    void vTerminateThreads();
    void vClearWait(uint32_t dwMilliseconds);
    void vFreeHeapPass(uint32_t dwNow);

    std::string m_sMode;
    N_ApKernel::I_KernelFactory& m_rFactory;
    N_ApKernel::T_KernelServices m_tServices;
    N_ApKernel::C_KernelLink m_oLink;
    std::unique_ptr<N_ApKernel::C_Kernel> m_apKernel[N_ApKernel::KR_COUNT];
    bool m_abListed[N_ApKernel::KR_COUNT] = {};
    N_System::N_Channel::C_Channel m_oFileNotify;
    N_System::N_Channel::C_Channel m_oHub;
    C_ApplicationRoution m_oApplication{*this};
    C_KernelRoution m_oKernelRoution{*this};
    C_DIRodeRoution m_oDIRode{*this};
    C_FirstPartKernelRoution m_oFirstPart{*this};
    std::atomic<bool> m_bStarted{false};
    // Held by a clearing or a stop from outside the manager's threads, from
    // before it stops the own thread until it has started it again.
    std::mutex m_outsideLock;
    // Timers of the application and own threads, each touched by its thread.
    uint32_t m_dwMemoryReportDue = 0;
    bool m_bMemoryReported = false;  // the first pass reports
    uint32_t m_dwFreeHeapReturned = 0;
    bool m_bFreeHeapTimed = false;  // the first pass starts the minute
    uint32_t m_dwResidentLooked = 0;
    size_t m_uResidentLow = 0;  // the lowest resident size since the last return
    int m_iBacklogLooks = 0;    // a backlog seen: 1, then 2 after the first look at it drained
    uint32_t m_dwRollCallStart = 0;
    bool m_bRollCallDone = false;
};

// Set by the system reset before bStart; cleared by the teardown after it
// terminated the threads and deleted the manager.
extern C_TARNKernel* g_pTARNKernel;
// While set, the own thread reopens a dropped quote-server connection.
extern std::atomic<bool> g_bAutoReconnect;

// The memory-report timer: due once the counter has reached the due time,
// read wrap-aware. (A plain "now >= due" test with a wrap exception would
// fire on every pass while the due time has wrapped and the counter has not.)
inline bool bTimerDue(uint32_t dwNow, uint32_t dwDue) { return int32_t(dwNow - dwDue) >= 0; }
