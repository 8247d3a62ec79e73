#pragma once
// The LAN edition's node id and the data server's client registry: the id
// from the network card (kept in "bkiv\info\codeip.prn" under the data
// root) or from the command line, the client limit and count, the LAN
// control packets of both sides, the clients' login and logout loops and
// the data server's liveness check.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

// What the registry needs of the relay and the rest of the program.
struct T_LanHooks {
    std::function<void(const uint8_t*, int)> fnSend;  // the relay's selected transport
    std::function<bool()> fnDataServer;
    std::function<bool()> fnServerSave;         // SERVERSAVE is not N
    std::function<void()> fnSaveStatusFiles;    // the data server's current-status files
    std::function<void()> fnDownloadStateNotice;
    std::function<bool(const uint8_t*, int)> fnServeLanRequest;  // 0xD1 requests of clients
    std::function<bool()> fnToolPackets;        // the LAN test tool's packets are accepted
    std::function<int(uint8_t*, int)> fnPollRecord;  // the reception ring (client loops)
    std::function<void(uint32_t)> fnSleep;
};

class C_NetwareManager {
public:
    static constexpr int16_t kMaxClients = 249;
    static constexpr uint32_t kAnswerWindowMs = 5000;
    static constexpr uint32_t kSaveEveryMs = 5005;

    struct T_ClientEntry {
        uint8_t byAlive = 1;
        uint32_t dwWindowStart = 0;
        uint32_t dwWindowEnd = 0;
        std::string sSender;  // where its register request came from
    };

    T_LanHooks& rHooks() { return m_tHooks; }

    // Node id.
    void vSetNodeID();
    void vSetNodeIDFromCommandLine(const std::string& sText);
    std::string sNodeId();
    std::string sNodeFolder();

    // Registry (data server).
    void vResetClientRegistry();
    void vSetMaxClientNo(int iMax);
    int ClientRegister(const std::string& sNode, bool bQuiet, bool bTool);
    int ClientLogout(const std::string& sNode, bool bAll);
    int iAnswerClientRegister(const std::string& sNode, bool bQuiet, bool bTool);
    int iAnswerClientLogout(const std::string& sNode, bool bAll);
    void vReSetClientNodeID();
    void vRemoveInvalidClients();
    std::string sNodeListText();
    int16_t nCurClientNo();
    int16_t nMaxClientNo();
    bool bRegistered(const std::string& sNode);

    // Both sides.
    void vSendRegisterRequest(const std::string& sNode, bool bQuiet);
    void vSendLogoutRequest(const std::string& sNode);
    // One LAN packet; bSessionRealTime: the quote-server session is real
    // time; sSender: who sent it (the data server serves requests only of
    // registered senders).
    void vProcessLanPacket(int iLength, const uint8_t* p, bool bSessionRealTime, const std::string& sSender = "");
    bool bRegisteredSender(const std::string& sSender);

    // Client.
    int16_t nLoginStatus() const { return m_nLoginStatus.load(); }
    void vPollLanEvents(int iCount);
    int iClientLogin();
    void vClientLogout();

    // The 8-byte node id field of the control packets.
    static std::string sNodeField(const uint8_t* p);

private:
    bool bDataServer() { return m_tHooks.fnDataServer && m_tHooks.fnDataServer(); }
    void vSend(const uint8_t* p, int n);
    void vSleep(uint32_t dw);
    void vSetNode(const std::string& s);
    void vNoteSender(const std::string& sNode, const std::string& sSender);
    bool bSenderMatches(const std::string& sNode, const std::string& sSender);

    T_LanHooks m_tHooks;
    std::recursive_mutex m_lock;  // the registry is read by the status display while written
    std::string m_sNodeId = "FFFFFFFF";
    int16_t m_nMaxClientNo = 0;
    int16_t m_nCurClientNo = 0;
    int32_t m_iToolCount = 0;
    std::map<std::string, T_ClientEntry> m_mRegistry;
    std::atomic<int16_t> m_nLoginStatus{-1};
    bool m_bSaveTimerSet = false;
    uint32_t m_dwSaveDue = 0;
};

C_NetwareManager& rNetwareManager();
