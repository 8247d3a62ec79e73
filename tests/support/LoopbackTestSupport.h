#pragma once
// Shared by the tests that run the session threads against the test quote
// server on loopback.

#include "feed/ControlTexts.h"
#include "feed/LtsSessionHolder.h"
#include "feed/ServerEventLinks.h"
#include "feed/SessionHooks.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "quoteserver/QuoteServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace N_TestLoopback {

// A clock the test moves while other threads read it.
class C_SteppedClock : public N_Platform::I_Clock {
public:
    explicit C_SteppedClock(uint32_t dwStart) : m_dwTick(dwStart) {}
    uint32_t dwTickCount() override { return m_dwTick.load(); }
    N_Platform::T_LocalTime tLocalTime() override { return N_Platform::tToLocalTime(1765900000); }
    int64_t llUnixTime() override { return 1765900000 + m_dwTick.load() / 1000; }
    std::atomic<uint32_t> m_dwTick;
};

// 127.b.c.d from the process id: parallel test processes get their own
// address for the fixed ports; a taken one moves on with the next step.
inline std::string sLoopbackAddress(int iStep, unsigned uBase = 10) {
    const unsigned p = static_cast<unsigned>(::getpid());
    const unsigned d = ((p & 0x7F) * 2 + 1 + static_cast<unsigned>(iStep)) % 254 + 1;
    return "127." + std::to_string(uBase + (p >> 16) % 200) + "." + std::to_string((p >> 7) & 0xFF) + "." +
           std::to_string(d);
}

// The process state of a session test on loopback: the stepped clock, the
// session's hooks, a data root of this process's own, the session holder
// with its server-event link, and the test quote servers started.
class C_LoopbackSessionTest : public ::testing::Test {
protected:
    explicit C_LoopbackSessionTest(uint32_t dwStart) : m_clock(dwStart) {}

    // The hooks every such test needs; a test adds its own after this.
    void vOpenSession(const std::string& sRootName) {
        N_Platform::vSetClock(&m_clock);
        vResetControlTexts();
        N_Feed::rSessionHooks() = N_Feed::T_SessionHooks{};
        N_Feed::T_SessionHooks& h = N_Feed::rSessionHooks();
        h.fnConfiguredServer = [this] { return m_sServer; };
        h.fnLoginId = [] { return uint16_t(0x1234); };
        h.fnLoginWord = [] { return uint16_t(0x0506); };
        h.fnSleep = [](uint32_t dw) { N_Platform::vSleep(dw ? 1 : 0); };
        m_root = std::filesystem::temp_directory_path() / (sRootName + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_root);
        N_Platform::vSetDataRoot(m_root.string());
        C_LtsSessionHolder::pCreate();
        N_Feed::rServerEventLinks().pSession = &N_Feed::rTsSessionLink();
    }
    void vCloseSession() {
        N_Feed::rServerEventLinks().pSession = nullptr;
        C_LtsSessionHolder::vDestroy();
        vCloseConnectNotices();
        for (auto& p : m_vServers) p->vStop();
        N_Feed::rSessionHooks() = N_Feed::T_SessionHooks{};
        N_Platform::vSetClock(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }

    // A test quote server on the next free loopback address.
    N_QuoteServer::C_QuoteServer& rStartServer(N_QuoteServer::T_ServerOptions t) {
        for (int i = 0; i < 40; ++i) {
            t.sAddress = sLoopbackAddress(m_iNextAddress++);
            auto p = std::make_unique<N_QuoteServer::C_QuoteServer>(t);
            if (p->bStart()) {
                m_vServers.push_back(std::move(p));
                return *m_vServers.back();
            }
        }
        ADD_FAILURE() << "no free loopback address";
        m_vServers.push_back(std::make_unique<N_QuoteServer::C_QuoteServer>(t));
        return *m_vServers.back();
    }

    // Moves the clock 10 ms per step until the condition holds; the bound
    // counts steps, so a slow machine only waits longer.
    template <class F>
    bool bDrive(F fnDone, int iMaxSteps = 20000) {
        for (int i = 0; i < iMaxSteps; ++i) {
            if (fnDone()) return true;
            m_clock.m_dwTick += 10;
            N_Platform::vSleep(1);
        }
        return fnDone();
    }

    // The session connected to m_sServer and logged in.
    void vConnect() {
        ASSERT_TRUE(bReconnectTS(""));
        vSetTSConnectMode("RealTime");
        vSendTSLogin();
        auto f = std::async(std::launch::async, [] { return g_pLtsSession->rSession().bWaitingForLogin(); });
        ASSERT_TRUE(bDrive([&] { return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
        ASSERT_TRUE(f.get());
    }

    C_SteppedClock m_clock;
    std::filesystem::path m_root;
    std::string m_sServer;
    std::vector<std::unique_ptr<N_QuoteServer::C_QuoteServer>> m_vServers;
    int m_iNextAddress = 0;
};

}  // namespace N_TestLoopback
