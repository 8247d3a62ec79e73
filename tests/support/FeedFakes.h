#pragma once
// Fakes of the neighbours of the server event road; every call is written
// to one shared log, so tests can assert the order.
#include "feed/ServerEventLinks.h"
#include "platform/Clock.h"

#include <deque>
#include <string>
#include <utility>
#include <vector>

using T_Log = std::vector<std::string>;

class C_FakeSession : public N_Feed::I_TsSession {
public:
    explicit C_FakeSession(T_Log& r) : m_rLog(r) {}
    bool bIsTSConnected() override { return m_bConnected; }
    bool bGetNextEvent(const uint8_t*& pData, uint16_t& wSize) override {
        if (m_dEvents.empty()) return false;
        m_vCurrent = m_dEvents.front();
        m_dEvents.pop_front();
        ++m_iTaken;
        pData = m_vCurrent.data();
        wSize = uint16_t(m_vCurrent.size());
        return true;
    }
    void vDispatchBySessionState(const uint8_t*, uint16_t) override { m_rLog.push_back("dispatch"); }
    void vSendPending() override { m_rLog.push_back("sendPending"); }
    int iGetState() override { return m_iState; }
    void vSetState(int i) override {
        m_iState = i;
        m_rLog.push_back("state" + std::to_string(i));
    }
    void vMarkConnected() override { m_rLog.push_back("markConnected"); }
    void vCloseTSConnection() override { m_rLog.push_back("close"); }
    void vReopenTSConnection() override { m_rLog.push_back("reopen"); }
    void vSetConnectMode(const char* psz) override { m_rLog.push_back(std::string("mode:") + psz); }

    T_Log& m_rLog;
    bool m_bConnected = true;
    int m_iState = N_Feed::AP_STATUS_REAL_TIME;
    int m_iTaken = 0;
    std::deque<std::vector<uint8_t>> m_dEvents;
    std::vector<uint8_t> m_vCurrent;
};

class C_FakeLegacy : public N_Feed::I_LegacyPackets {
public:
    explicit C_FakeLegacy(T_Log& r) : m_rLog(r) {}
    int iProcessLegacyPacket(const uint8_t* p, int iLength) override {
        m_rLog.push_back("legacy");
        m_vSeen.emplace_back(p, p + iLength);
        if (m_pClock) m_pClock->m_dwTick += m_dwCostMs;
        return m_iAnswer;
    }
    bool bTakeApClearRequest() override {
        m_rLog.push_back("takeApClear");
        return std::exchange(m_bApClear, false);
    }
    bool bTakeReconnectRequest() override {
        m_rLog.push_back("takeReconnect");
        return std::exchange(m_bReconnect, false);
    }

    T_Log& m_rLog;
    int m_iAnswer = 0;
    bool m_bApClear = false, m_bReconnect = false;
    std::vector<std::vector<uint8_t>> m_vSeen;
    N_Platform::C_ManualClock* m_pClock = nullptr;
    uint32_t m_dwCostMs = 0;
};

class C_FakeNews : public N_Feed::I_NewsKernel {
public:
    explicit C_FakeNews(T_Log& r) : m_rLog(r) {}
    bool bRunning() override { return m_bRunning; }
    void vTakePacket(const uint8_t*, int) override { m_rLog.push_back("news"); }
    void vCommitRows() override { m_rLog.push_back("newsCommit"); }
    T_Log& m_rLog;
    bool m_bRunning = false;
};

class C_FakeLan : public N_Feed::I_LanNode {
public:
    explicit C_FakeLan(T_Log& r) : m_rLog(r) {}
    bool bLanEdition() override { return m_bLan; }
    bool bDataServer() override { return m_bServer; }
    int iLoginStatus() override { return m_iLogin; }
    bool bUdpRecordReceiver() override { return m_bUdp; }
    int iPopRecord(uint8_t* p) override {
        if (m_vRecords.empty()) return 0;
        auto v = m_vRecords.front();
        m_vRecords.erase(m_vRecords.begin());
        std::copy(v.begin(), v.end(), p);
        return int(v.size());
    }
    void vHandleControlRecord(const uint8_t*, int n) override { m_rLog.push_back("control" + std::to_string(n)); }
    void vDropExpiredClients() override { m_rLog.push_back("dropExpired"); }
    void vRollCall() override { m_rLog.push_back("rollCall"); }

    T_Log& m_rLog;
    bool m_bLan = false, m_bServer = false, m_bUdp = false;
    int m_iLogin = 1;
    std::vector<std::vector<uint8_t>> m_vRecords;
};

class C_FakeFeedSteps : public N_Feed::I_FeedSteps {
public:
    explicit C_FakeFeedSteps(T_Log& r) : m_rLog(r) {}
    void vAfterLegacyUpdate() override { m_rLog.push_back("afterLegacy"); }
    void vTickRequestStep() override { m_rLog.push_back("tickRequests"); }
    bool bEventBufferRoutine() override {
        m_rLog.push_back("eventBuffer");
        return true;
    }
    void vRefreshAfterConnect() override { m_rLog.push_back("refresh"); }
    void vUserHabitStep() override { m_rLog.push_back("userHabit"); }
    void vSendNamedCommand(const char* psz) override { m_rLog.push_back(std::string("named:") + psz); }
    int iSendPacketToTS(uint16_t w, const void* p, int n) override {
        m_rLog.push_back("send" + std::to_string(w) + ":" + std::string(static_cast<const char*>(p), size_t(n)));
        return n;
    }
    T_Log& m_rLog;
};

class C_FakeKernelSteps : public N_Feed::I_KernelSteps {
public:
    explicit C_FakeKernelSteps(T_Log& r) : m_rLog(r) {}
    void vPushRegistrationsRoutine() override { m_rLog.push_back("pushRegistrations"); }
    void vTickCacheStep(bool b) override { m_rLog.push_back(b ? "tickCache:notClient" : "tickCache:client"); }
    T_Log& m_rLog;
};
