#pragma once
// Shared by the app tests that run the listed-stock kernel in-process and
// log its session in to the test quote server on loopback.

#include "decode/StockNameLookup.h"
#include "feed/ControlTexts.h"
#include "feed/LtsSessionHolder.h"
#include "feed/ServerEventLinks.h"
#include "feed/SessionHooks.h"
#include "kernel/ApKernel.h"
#include "markets/stock/StockDerivedThreads.h"
#include "platform/Clock.h"
#include "quoteserver/QuoteServer.h"
#include "support/LoopbackTestSupport.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace N_TestListedLoopback {

// The listed kernel without its derived threads: these tests feed it packets only.
class C_NoDerivedThreads : public N_ApKernel::N_Kernel::I_StockDerivedThreads {
public:
    void vSetCodes(const std::vector<std::string>&) override {}
    void vRestartHisData() override {}
    void vRestartChipAnalysis() override {}
    void vSetReloadFlag(const std::string&) override {}
};

// A kernel manager holding the kernels the test adds.
class C_TestKernelManager : public N_ApKernel::C_ApKernel {
public:
    void vAdd(N_ApKernel::C_Kernel* p) { m_vKernels.push_back(p); }
};

// The server's name table as XNAME8.STK in the data root, loaded as the program loads it.
inline bool bLoadNameTable(const std::filesystem::path& root, const std::vector<uint8_t>& v) {
    std::ofstream(root / "XNAME8.STK", std::ios::binary)
        .write(reinterpret_cast<const char*>(v.data()), std::streamsize(v.size()));
    return bLoadStockNameTable("XNAME8.STK");
}

// The session's hooks for a login to the server *psServer names, the session
// holder and its server-event link.
inline void vOpenLoopbackSession(const std::string* psServer) {
    vResetControlTexts();
    N_Feed::rSessionHooks() = N_Feed::T_SessionHooks{};
    N_Feed::T_SessionHooks& h = N_Feed::rSessionHooks();
    h.fnConfiguredServer = [psServer] { return *psServer; };
    h.fnRedirectAllowList = [] { return std::string(); };
    h.fnLoginId = [] { return uint16_t(0x1234); };
    h.fnLoginWord = [] { return uint16_t(0x0506); };
    h.fnSleep = [](uint32_t dw) { N_Platform::vSleep(dw ? 1 : 0); };
    C_LtsSessionHolder::pCreate();
    N_Feed::rServerEventLinks().pSession = &N_Feed::rTsSessionLink();
}

// A test quote server with the options t on the first free loopback address
// into rp; false when none was free.
inline bool bStartLoopbackServer(std::unique_ptr<N_QuoteServer::C_QuoteServer>& rp, N_QuoteServer::T_ServerOptions t) {
    for (int i = 0; i < 40; ++i) {
        t.sAddress = N_TestLoopback::sLoopbackAddress(i, 20);
        rp = std::make_unique<N_QuoteServer::C_QuoteServer>(t);
        if (rp->bStart()) return true;
    }
    return false;
}

// Moves the clock 10 ms per step until the condition holds; the bound
// counts steps, so a slow machine only waits longer.
template <class F>
bool bDriveClock(N_TestLoopback::C_SteppedClock& rClock, F fnDone, int iMaxSteps = 30000) {
    for (int i = 0; i < iMaxSteps; ++i) {
        if (fnDone()) return true;
        rClock.m_dwTick += 10;
        N_Platform::vSleep(1);
    }
    return fnDone();
}

// The open session connected to the configured server and logged in in real time.
inline bool bLogInRealTime(N_TestLoopback::C_SteppedClock& rClock) {
    if (!bReconnectTS("")) return false;
    vSetTSConnectMode("RealTime");
    vSendTSLogin();
    auto f = std::async(std::launch::async, [] { return g_pLtsSession->rSession().bWaitingForLogin(); });
    if (!bDriveClock(rClock, [&] { return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }))
        return false;
    return f.get();
}

}  // namespace N_TestListedLoopback
