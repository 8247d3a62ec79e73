#pragma once
// The link of the TCP transport: the framed client with its clock, and the
// two channels the link speaks on besides "TsEvent": maintenance commands
// (':' packets) and file progress.
#include "feed/TCP_FileClient.h"
#include "foundation/Channel.h"
#include "foundation/Time.h"

#include <memory>
#include <string>

class C_TcpLink {
public:
    static constexpr int kPopBuffer = 2500;
    static constexpr const char* kVersionText = "TARN V6.37";

    struct T_Replay {
        std::string sFile;
        int iPeriodMs = 0;
        int iCount = -1;
    };

    // Live: record flag from the settings; the client starts closed.
    explicit C_TcpLink(bool bRecord);
    // Replay: the client replays the record file instead of connecting.
    explicit C_TcpLink(const T_Replay& tReplay);
    virtual ~C_TcpLink();
    C_TcpLink(const C_TcpLink&) = delete;
    C_TcpLink& operator=(const C_TcpLink&) = delete;

    bool bConnect(const std::string& sDotted, uint16_t wPort);
    // > 0: a packet of that length; 0: a command text went to its channel;
    // -1: queue empty; -2: no client, an empty entry or one too long.
    int iPopPacket(uint8_t* pBuffer);
    void vReportProgress();

    W_TCP_FileClient* pClient() { return m_pClient.get(); }
    // "TARN V6.37" and " [a.b.c.d]" per local address.
    static std::string sClientName();

private:
    W_Time m_time;
    C_TimeOwnerLink m_owner;
    N_System::N_Channel::C_Channel m_command;
    N_System::N_Channel::C_Channel m_message;
    int32_t m_iLastRemaining = -1;
    std::unique_ptr<W_TCP_FileClient> m_pClient;
};
