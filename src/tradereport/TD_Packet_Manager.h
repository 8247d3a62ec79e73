#pragma once
// The trade-report receiver: the one worker thread of the trade reports. It
// takes the back office's datagrams over UDP (port 14946) or IPX (socket
// 0x623A, the program's IPX-over-UDP stand-in: only installations of this
// program speak it, so a real back office reaches a Linux station by UDP),
// checks sender, length and CRC, learns the trade-kind texts, and turns
// every deal of a watched account into a T_TdReportRecord that it appends
// to the day log TDLOG\YYYYMMDD.LOG and sends on "成交回報警示". The day log
// rolls over only at a clearing ("清盤", "手動清盤" on
// "與TS連線後異動的檔案").
//
// Lock: m_lock guards the watched-account set, the day-log handle and the
// writing and sending of a record; screen threads take it through
// vSetWatchedAccounts and vFlushDayLog. The dictionaries are the receiver
// thread's alone.
#include "foundation/Channel.h"
#include "foundation/Thread.h"
#include "tradereport/TdReportFormat.h"
#include "tradereport/TdSenderFilter.h"

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>

class W_UDP;
class W_IPX;
class W_IP_Info;

namespace N_TradeReport {

// One line a minute for a refusal that a flood could repeat.
struct T_TdTraceLimit {
    bool bDue(uint32_t dwNow);
    uint32_t dwLast = 0;
    bool bTraced = false;
    int iSkipped = 0;
};

class C_TD_Packet_Manager : public N_System::N_Thread::C_Thread {
public:
    C_TD_Packet_Manager();
    ~C_TD_Packet_Manager() override;

    // The process's receiver, built at its first use.
    static C_TD_Packet_Manager& rInstance();

    // Replaces the watched set (account texts padded to 8; only keys count).
    void vSetWatchedAccounts(const std::map<std::string, uint16_t>& mAccounts);
    // One datagram as received, with its sender (IPv4, network order).
    void vHandleDatagram(const uint8_t* p, int iLength, uint32_t dwSender);
    // Takes the clearing texts waiting on the file-notice channel.
    void vCheckClearing();
    // Flushes and closes an open day log and opens today's log name.
    bool bOpenDayLog();
    // Readers of the day log call it before they read the file.
    void vFlushDayLog();
    bool bDayLogOpen();
    std::string sLogName();
    std::string sLogPath();

    // The transport and senders the next run uses; read from the settings
    // (LAN transport, "DEAL_SENDERS") by vConstructTDRealTimePacketManager.
    void vSetTransport(bool bUdp) { m_bUdp = bUdp; }
    void vSetSenders(const std::string& sList) { m_senders.vSetSenders(sList); }
    // The UDP port bound (14946; tests bind a free one).
    void vSetUdpPort(uint16_t wPort) { m_wInPort = wPort; }
    uint16_t wUdpPort() const { return m_wInPort; }
    // The IPX socket number bound (0x623A; tests bind a free one).
    void vSetIpxSocket(uint16_t wSocket) { m_wIpxSocket = wSocket; }
    // The socket is open (between its opening and the run's end).
    bool bSocketOpen() const { return m_bSocketOpen.load(); }

    // What the receiver learnt (its thread's, or a stopped receiver's).
    const std::map<std::string, std::string>& rStockKinds() const { return m_mStockKinds; }
    const std::map<std::string, std::string>& rFutureKinds() const { return m_mFutureKinds; }

protected:
    void vRun() override;

private:
    void vReceiveLoop();
    bool bOpenSocket();
    void vCloseSockets();
    // 0 none, -1 error, else the bytes of one datagram and its sender.
    int iReceiveOne(uint8_t* pBuffer, uint32_t& dwSender);
    void vKindEntry(const uint8_t* pPayload, bool bStock);
    void vDeal(uint8_t* pPayload, int iLength, bool bStock);
    void vCloseDayLogLocked();
    bool bOpenDayLogLocked();
    void vClear(bool bManual);

    std::unique_ptr<W_IPX> m_pIpx;
    std::unique_ptr<W_IP_Info> m_pIpxStartup;
    std::unique_ptr<W_UDP> m_pUdp;
    std::unique_ptr<W_IP_Info> m_pUdpStartup;
    std::recursive_mutex m_lock;
    uint16_t m_wInPort = kTdUdpPort;
    uint16_t m_wOutPort = kTdOutPort;
    uint16_t m_wIpxSocket = kTdIpxSocket;
    bool m_bUdp = true;
    std::atomic<bool> m_bSocketOpen{false};
    N_System::N_Channel::C_Channel m_oReports;
    N_System::N_Channel::C_Channel m_oFileNotice;
    FILE* m_pDayLog = nullptr;
    std::map<std::string, std::string> m_mStockKinds;
    std::map<std::string, std::string> m_mFutureKinds;
    std::map<std::string, uint16_t> m_mWatched;
    std::string m_sLogName;
    C_TdSenderFilter m_senders;
    uint32_t m_dwLastOpenTry = 0;
    T_TdTraceLimit m_tNoSocket, m_tOpen, m_tSender, m_tTruncated, m_tAccount;
};

// The UDP port the program's receiver binds: 14946, or the port that
// TWQUOTE_DEAL_PORT names (the test runs give each program a free one, so
// that several programs on one machine each receive their back office's
// reports). A value that is not a whole port number is not used, bValid false.
struct T_DealPort {
    uint16_t wPort = kTdUdpPort;
    bool bFromEnvironment = false;
    bool bValid = true;
};
T_DealPort tDealPort(const char* pszEnvironment);

// "IPX_DEAL" on: (re)starts the receiver with the settings' transport and
// senders; waits until it runs. Off: nothing.
void vConstructTDRealTimePacketManager();
// "IPX_DEAL" on: stops the receiver and waits until it has left its loop.
void vDestructTDRealTimePacketManager();

// Today's day-log name "%04d%02d%02d.LOG" from the local date.
std::string sTdLogNameToday();

}  // namespace N_TradeReport
