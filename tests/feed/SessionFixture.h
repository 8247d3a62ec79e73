/*
 * Gives session tests a live C_LtsSession without a network: sent packets are kept in vectors, and
 * the hooks answer from fixture members. A test feeds packets through vEvent, then reads the
 * transport's vectors or the commands caught by m_sent. The session holder, hooks and clock are
 * global, so TearDown destroys the session first, while the hooks and clock it may use are still
 * in place.
 */
#pragma once
// A session over a recording transport on a manual clock, with the hooks
// and control-text state of a fresh process.
#include "feed/ControlTexts.h"
#include "feed/LtsSessionHolder.h"
#include "feed/RequestPackets.h"
#include "feed/ServerEventLinks.h"
#include "feed/SessionHooks.h"
#include "foundation/Channel.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using T_Packet = std::vector<uint8_t>;

class C_RecordingTransport : public C_LtsTransport {
public:
    // The mode at the moment of sending picks the list; whatever is not MODE_TCP lands in m_vUdp.
    void vSend(const uint8_t* p, int n) override {
        (byMode() == MODE_TCP ? m_vTcp : m_vUdp).emplace_back(p, p + n);
    }
    bool bReplaying() override { return false; }
    void vStopAll() override {}
    std::vector<std::string> m_vCalls;
    std::vector<T_Packet> m_vUdp, m_vTcp;
    bool m_bFailStart = false;

protected:
    bool bStartManager(uint8_t by, const std::string& s) override {
        m_vCalls.push_back(std::string(by == MODE_TCP ? "start tcp " : "start udp ") + s);
        return !m_bFailStart;
    }
    void vStopManager(uint8_t by) override { m_vCalls.push_back(by == MODE_TCP ? "stop tcp" : "stop udp"); }
};

// Byte 0 is '#', the text follows and zeros fill the rest: "AB" gives '#', 'A', 'B' and 18 zeros.
// At the default size text past 20 characters is cut, and exactly 20 leave no closing zero. uSize
// must be at least 1.
inline T_Packet oText(const std::string& s, size_t uSize = 21) {
    T_Packet v(uSize, 0);
    v[0] = '#';
    for (size_t i = 0; i < s.size() && i + 1 < uSize; ++i) v[i + 1] = static_cast<uint8_t>(s[i]);
    return v;
}

inline bool bIsLogin(const T_Packet& v) { return v.size() == 18 && v[0] == 20 && v[2] == 8 && v[4] != 0; }

// Drains a channel that the test listens on.
class C_Listen {
public:
    explicit C_Listen(const std::string& s) { m_c.iOpenListener(s); }
    std::vector<std::string> vTake() {
        std::vector<std::string> v;
        while (m_c.bHasMessage()) {
            v.emplace_back(reinterpret_cast<const char*>(m_c.pFrontData()), static_cast<size_t>(m_c.iFrontSize()));
            m_c.vPopFront();
        }
        return v;
    }

private:
    N_System::N_Channel::C_Channel m_c;
};

class C_SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_clock.m_dwTick = 100000;
        N_Platform::vSetClock(&m_clock);
        vResetControlTexts();
        N_Feed::rSessionHooks() = N_Feed::T_SessionHooks{};
        // The lambda reads the member when called, so a test can change m_sConfigured after SetUp.
        // It holds this, which is why TearDown clears the hooks.
        N_Feed::rSessionHooks().fnConfiguredServer = [this] { return m_sConfigured; };
        N_Feed::rSessionHooks().fnRedirectAllowList = [this] { return m_sAllow; };
        N_Feed::rSessionHooks().fnLoginId = [] { return uint16_t(0x1234); };
        N_Feed::rSessionHooks().fnLoginWord = [] { return uint16_t(0x0506); };
        N_Feed::rSessionHooks().fnSleep = [this](uint32_t dw) { m_clock.m_dwTick += dw; };
        N_Feed::rSessionHooks().fnSetAutoReconnect = [this](bool b) { m_iAutoReconnect = b; };
        auto p = std::make_unique<C_RecordingTransport>();
        // Taken before the move: the holder owns the transport, so this pointer is valid only
        // until vDestroy.
        m_pTransport = p.get();
        C_LtsSessionHolder::pCreate(std::move(p));
        ASSERT_TRUE(bReconnectTS(""));
        vSetTSConnectMode("RealTime");
        // Only the call list is cleared; packets recorded during this start stay in m_vUdp and
        // m_vTcp.
        m_pTransport->m_vCalls.clear();
    }
    void TearDown() override {
        C_LtsSessionHolder::vDestroy();
        vCloseConnectNotices();
        N_Feed::rSessionHooks() = N_Feed::T_SessionHooks{};
        N_Platform::vSetClock(nullptr);
    }
    C_LtsSession& rSession() { return g_pLtsSession->rSession(); }
    // One server event as the pump hands it over: the session first, then
    // the dispatch of what it did not consume.
    void vEvent(const T_Packet& v) {
        if (!rSession().bOnServerEvent(v.data(), static_cast<int>(v.size())))
            vDispatchBySessionState(v.data(), static_cast<uint16_t>(v.size()));
    }
    void vNoEvent() { vDispatchBySessionState(nullptr, 0); }
    // The named commands queued for the server, in order.
    std::vector<std::string> vNamedCommands() {
        std::vector<std::string> v;
        // Draining also discards messages that are not 21-byte '$' commands. For '$', 'A', 'B', 0
        // the zero is at index 3, so substr(1, 2) gives AB.
        for (const std::string& s : m_sent.vTake())
            if (s.size() == 21 && s[0] == '$') v.push_back(s.substr(1, s.find('\0') - 1));
        return v;
    }

    N_Platform::C_ManualClock m_clock;
    C_RecordingTransport* m_pTransport = nullptr;
    std::string m_sConfigured = "10.1.2.3";
    std::string m_sAllow;
    // Stays -1 until the hook is called, then holds 0 or 1.
    int m_iAutoReconnect = -1;
    C_Listen m_sent{N_Feed::sSendChannelName(0)};
};
