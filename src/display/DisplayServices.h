#pragma once
// What the start screen, the connection panel, the font dialog and the
// snapshot need from the subsystems above the screen layer (configuration,
// mapping tables, the quote session, the update hub, status boxes, task
// settings). The program installs the real services; until one is wired the
// built-in answers are the documented fallbacks, and each missing service
// is traced once.
#include <cstdint>
#include <string>

// Counters and addresses of the packet road, read from their owners.
struct T_ConnectionFacts {
    bool bSessionConnected = false;
    bool bRealTimeSession = false;
    int iRack = 0;
    int iChannel = 0;
    std::string sServerAddress;        // the session's, else the configured one
    int32_t lNodesNow = 0;             // LAN data server: client nodes now
    int32_t lNodesAccepted = 0;        // and accepted
    uint32_t dwPacketsReceived = 0;    // since start
    uint32_t dwHubPending1 = 0;
    uint32_t dwHubPending2 = 0;
    uint32_t dwKernelPending = 0;
    int iSenderBlocks = 0;             // LAN data server relay queues
    int iOtherRelayBlocks = 0;
    int iRelayPackets = 1;             // DSCP_PACKET
    int iRelaySeconds = 10;            // DSCP_SECOND
};

class I_DisplayServices {
public:
    virtual ~I_DisplayServices() = default;
    // The program's version string, e.g. "TARN V6.37".
    virtual std::string sVersionText() = 0;
    virtual bool bLanEdition() = 0;
    // LAN edition and not the data server.
    virtual bool bLanClientNode() = 0;
    virtual bool bLanDataServer() = 0;
    // The node id text; empty when none is set.
    virtual std::string sNodeId() = 0;
    // The mapping tables' support phone row; empty when the file or row is missing.
    virtual std::string sSupportPhone() = 0;
    // The program-wide box pattern of the message boxes (1 solid).
    virtual int iBoxPattern() = 0;
    virtual void vReadConnectionFacts(T_ConnectionFacts& t) = 0;
    // The session state byte; -1 when there is no session.
    virtual int iSessionState() = 0;
    virtual void vSetNameTableRepair(bool bOn) = 0;
    virtual void vShowStatusBox(const std::string& sText) = 0;
    // Error box of a type with a text and no time-out.
    virtual void vShowErrorBox(int iType, const std::string& sText) = 0;
    // Stores the screen's second font size as its unified font and saves
    // the task settings; false when they cannot be saved.
    virtual bool bSaveUnifiedFont(int iScreen, int iSecondSize) = 0;
};
I_DisplayServices& rDisplayServices();
// Null restores the built-in answers. The caller keeps the services alive.
void vSetDisplayServices(I_DisplayServices* pServices);

// Node id text with its fallback "FFFFFFFF".
std::string sNodeIdOrDefault();
