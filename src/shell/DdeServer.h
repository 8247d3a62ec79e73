#pragma once
// The DDE server for outside programs. There is no DDE here: the server
// keeps the topic, item and advise logic of one and serves it over a
// user-only Unix stream socket ("tarn.dde" in $XDG_RUNTIME_DIR, else in a
// 0700 folder of this user under the temporary folder). Frames are a
// 16-bit little-endian length and a payload whose first byte says what it is:
//   client 'C' <service> 0 <topic>  connect a conversation (one per socket)
//   client 'S' <item>               start an advise link
//   client 'X' <item>               stop it
//   server 'A' 1|0                  the answer to each of those
//   server 'V' <topic> 0 <item> 0 <XlTable bytes>   an advised value
// Every 200 ms the changed values of all links are pushed.
#include "foundation/Thread.h"
#include "shell/DdeTopicMap.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

constexpr const char* kDdeServiceName = "tarn";
constexpr size_t kDdeFrameMax = 256;

// The socket path: $TWQUOTE_DDE, else the per-user place above.
std::string sDdeSocketPath();

class C_DdeServer : public N_System::N_Thread::C_Thread {
public:
    static constexpr int kMaxClients = 32;
    static constexpr uint32_t kAdvisePeriod = 200;

    C_DdeServer(C_DdeTopicMap& rMap, std::string sSocketPath);
    ~C_DdeServer() override;

    // Listens on the socket (a stale one is replaced); false when it
    // cannot be made.
    bool bOpen();
    // The server's initialisation at the start of its run: listens unless
    // it already does. A stop closes the socket, so every start serves anew.
    bool bInitDde();
    void vClose();
    bool bIsOpen() const { return m_iListen >= 0; }
    // Handles what arrives within iTimeoutMs: new clients, their frames.
    void vServeOnce(int iTimeoutMs);
    // Pushes the new and changed values of every link.
    void vAdvisePass();
    int iClientCount() const { return int(m_vClients.size()); }

protected:
    void vRun() override;

private:
    struct T_Client {
        int fd = -1;
        std::string sTopic;
        bool bConnected = false;
        std::set<std::string> setItems;
        std::vector<uint8_t> vIn;
    };
    void vAccept();
    bool bRead(T_Client& c);
    bool bHandle(T_Client& c, const uint8_t* p, size_t n);
    // The DDE callback: one request frame of a client, its first byte the
    // transaction; answers 1 (accepted) or 0, and -1 for a frame of no
    // transaction this server knows (its client is let go).
    int iDdeCallback(T_Client& c, const uint8_t* p, size_t n);
    bool bOnDdeConnect(T_Client& c, const std::string& sBody);
    bool bOnDdeAdvStart(T_Client& c, const std::string& sBody);
    bool bOnDdeAdvStop(T_Client& c, const std::string& sBody);
    bool bSend(T_Client& c, const std::vector<uint8_t>& vPayload);
    void vDrop(size_t i);

    C_DdeTopicMap& m_rMap;
    std::string m_sPath;
    int m_iListen = -1;
    std::vector<T_Client> m_vClients;
};

// The process-wide topic map and server of the program.
C_DdeTopicMap& rDdeTopicMap();
bool bStartDdeServer();
void vStopDdeServer();

// One conversation of an outside program (tools/ddeclient and tests).
class C_DdeClient {
public:
    ~C_DdeClient();
    bool bConnect(const std::string& sPath, const std::string& sService, const std::string& sTopic);
    bool bAdvise(const std::string& sItem);
    bool bStopAdvise(const std::string& sItem);
    // The next advised value within iTimeoutMs.
    bool bReadValue(std::string& sTopic, std::string& sItem, std::string& sText, int iTimeoutMs);
    void vClose();

private:
    bool bSend(char cKind, const std::string& sBody);
    bool bReadFrame(std::vector<uint8_t>& v, int iTimeoutMs);
    bool bAnswer(int iTimeoutMs);
    int m_fd = -1;
    std::vector<uint8_t> m_vIn;
    std::vector<std::vector<uint8_t>> m_vPending;  // values read while waiting for an answer
};
