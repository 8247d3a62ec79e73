#pragma once
// The protocol layer of the TCP session with the quote server: frames,
// login, keep-alive, compression agreement, data packets single and
// batched, files both ways, remote commands (fenced) and packet recording
// and replay. Its own worker thread does all socket work.
#include "feed/FrameCodec.h"
#include "foundation/ChannelTraffic.h"
#include "foundation/LZO1X_Compressor.h"
#include "foundation/RecursiveLock.h"
#include "foundation/StringFIFO.h"
#include "foundation/TCP_Client.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class W_Process;
class W_Time;

// What the client needs of its owner link.
class I_TCP_FileClientOwner {
public:
    virtual ~I_TCP_FileClientOwner() = default;
    virtual int64_t llNowSeconds() = 0;  // whole seconds
    virtual std::string sProgramStamp() = 0;
    virtual std::string sDateText() = 0;  // "%4d%02d%02d"
    virtual bool bClockRunning() = 0;
    virtual void vStartClock(int iPeriodMs) = 0;
    virtual W_Process* pProcess() = 0;  // null: no runner
};

// The owner link over the process clock object.
class C_TimeOwnerLink : public I_TCP_FileClientOwner {
public:
    explicit C_TimeOwnerLink(W_Time& rTime) : m_rTime(rTime) {}
    int64_t llNowSeconds() override;
    std::string sProgramStamp() override;
    std::string sDateText() override;
    bool bClockRunning() override;
    void vStartClock(int iPeriodMs) override;
    W_Process* pProcess() override;

private:
    W_Time& m_rTime;
};

// Which remote commands this machine lets the server run. Everything is off
// unless the owner turns it on (the quote link turns on the file commands);
// shutdown and changing the current folder are never carried out.
struct T_RemoteCommandPolicy {
    bool bShell = false;  // 0xFF: an allowed program, no shell
    bool bExec = false;   // 0xF8, 0xF9, spawn modes: allowed programs, no server arguments
    bool bFiles = false;  // 0xFA..0xFD inside the data root
    bool bRetrieve = true;  // type 9 inside the data root
    std::vector<std::string> vAllowedPrograms;  // native absolute paths
};

// Transfer block of files in both directions.
#pragma pack(push, 1)
struct T_TransBlock {
    int32_t iOffset = 0;
    int32_t iLength = 0;
    int32_t iSize = 0;
    uint64_t ullCreation = 0;
    uint64_t ullAccess = 0;
    uint64_t ullWrite = 0;
    uint32_t dwAttributes = 0;
};
#pragma pack(pop)
static_assert(sizeof(T_TransBlock) == 40);

class W_TCP_FileClient {
public:
    enum : uint8_t {
        STATE_LOGIN = 0x01,
        STATE_BATCH = 0x04,
        STATE_STAMP = 0x08,
        STATE_IDLE = 0x10,
        STATE_COMPRESS = 0x40,
        STATE_OFFER = 0x80
    };
    static constexpr int kReceiveLimit = 100;
    static constexpr int kChunkWriteTries = 3;
    static constexpr int kKeepAlivePeriod = 25;  // seconds
    // Unanswered keep-alives, with nothing else received, that break the
    // link while the stock market trades (a server need not say anything,
    // nor answer a keep-alive, when no quote is due).
    static constexpr int kSilentMisses = 4;
    // The market status of the last date packet 'Z' received (0 before one):
    // 0xBB while the stock market trades.
    static constexpr uint8_t kStatusTrading = 0xBB;
    uint8_t byMarketStatus() const { return m_byMarketStatus; }
    static int iKeepAliveSeconds();
    // Longest record replayed: the packet buffer's size.
    static constexpr int kReplayMaxRecord = kFramePacketMinimum;

    // Record: keep every packet the owner pops in the day's record file.
    // A replay file name puts the client in replay mode instead.
    W_TCP_FileClient(I_TCP_FileClientOwner& rOwner, bool bRecord, const char* pszReplayFile);
    virtual ~W_TCP_FileClient();
    W_TCP_FileClient(const W_TCP_FileClient&) = delete;
    W_TCP_FileClient& operator=(const W_TCP_FileClient&) = delete;

    W_TCP_Client& rTcp() { return m_tcp; }
    void vSetPolicy(const T_RemoteCommandPolicy& t) { m_policy = t; }
    void vAttachLog(W_StringFIFO* p) { m_pLog = p; }
    void vSetClientId(int i) { m_iClientId = i; }

    // Session. While the worker thread runs it alone closes the session:
    // vClose and bIsClosed from another thread only ask it to, and the
    // closed flag turns true once the worker has done so.
    bool bStart(bool bRunThread = true);
    void vClose();
    void vStop();
    bool bIsClosed();
    bool bSetName(const char* pszName);
    bool bSendData(const void* pData, int iLength);

    W_StringFIFO& rReceiveQueue() { return m_receive; }
    // Wakes the thread that takes the received packets (it watches before it looks).
    N_System::N_Channel::C_TrafficSource& rReceiveTraffic() { return m_receiveTraffic; }
    W_StringFIFO* pRecordQueue() { return m_pRecord.get(); }

    // Frames.
    bool bSendFrame(const uint8_t* p, int iLength, bool bMayQueue);
    bool bSendFrameLocked(const uint8_t* p, int iLength, bool bMayQueue);
    bool bFlushSend();
    int iReadFrame();
    int iReadFrameIfRoom();
    // The receive queue is at its limit: nothing can be read until its
    // reader takes some, however many bytes wait on the socket.
    bool bReceiveFull() const { return m_receive.iCount() >= m_receive.m_iId; }
    // How often the socket was asked for its waiting bytes (tests: a pass
    // that cannot read must not keep asking).
    uint64_t uPendingChecks() const { return m_uPendingChecks; }
    const uint8_t* pPacket() const { return m_reader.pPacket(); }

    // Protocol steps (the worker runs them; tests drive them directly).
    void vProcess();
    void vProcessPass();
    bool bCheckAlive(bool bRearm);
    bool bSendLogin(const char* pszName);
    bool bSendCompressOffer();
    bool bSendStamp();
    bool bSendKeepAlive();
    bool bAnswerKeepAlive();
    void RecvReqLogin(int32_t a, int32_t b);
    void ProcessMultiCmdQueue();
    bool bDispatch(const uint8_t* p, int iLength);

    // File to the client.
    bool bRecvTransRequest(const uint8_t* p, int iLength);
    bool bSendTransReply(bool bOpen);
    bool bRecvTransInfo(const uint8_t* p, int iLength);
    bool bRecvTransData(const uint8_t* p, int iLength);
    bool OpenTrans(int32_t iPosition, int32_t iRemaining);
    void vCheckTransEnd();
    bool bSendTransPosition(int32_t iPosition, int32_t iValue);
    void vCloseTransFile();
    // File from the client.
    bool OpenRetrieve(const uint8_t* p, int iLength);
    bool bSendRetrieveReply(bool bOk);
    bool bRecvRetrievePosition(const uint8_t* p, int iLength);
    bool bSendRetrieveChunk();
    void vCheckRetrieveEnd();
    void vPaceFileSend();
    // Remote command.
    bool RecvCMD(const uint8_t* p, int iLength);
    int iRunCommand(uint8_t bySub, const std::string& sText);
    const std::string& sLastRemoteText() const { return m_sRemoteText; }
    // Recording and replay.
    void vWriteRecords();
    bool bReplayPackets(int iCount);
    bool bIsReplaying() const { return m_pReplay != nullptr && !m_pRecord; }
    bool bStartReplay(int iPeriodMs, int iCount);

    // State, for the owner and tests.
    uint8_t byState() const { return m_byState; }
    int iMissCount() const { return m_iMiss; }
    int64_t llNextAlive() const { return m_llNextAlive; }
    int iCapacity() const { return m_reader.iCapacity(); }
    int iResyncCount() const { return m_reader.iResyncCount(); }
    int iDroppedFrames() const { return m_reader.iDroppedFrames(); }
    bool bFramePending() const { return !m_vPending.empty(); }
    bool bRunning() const { return m_bRunning.load(); }
    W_StringFIFO& rBatchQueue() { return m_batch; }
    W_StringFIFO& rSendQueue() { return m_sendQueue; }
    const std::string& sTransName() const { return m_sTransName; }
    int32_t iTransRemaining() const { return m_tTrans.iLength; }
    bool bTransOpen() const { return m_iTransFd >= 0; }
    // The file being received as another thread may show it: copied at the end of each pass,
    // since the receive state itself belongs to the client's own thread.
    struct T_TransShown {
        bool bOpen = false;
        int32_t iRemaining = 0;
        std::string sName;
    };
    T_TransShown tTransShown() const;
    bool bRetrieveOpen() const { return m_iSendFd >= 0; }
    const T_TransBlock& rRetrieveBlock() const { return m_tSend; }
    int iPacing() const { return m_iPacing; }
    // The server's login request reached its limit (equal values).
    bool bRequestLimit() const { return m_bRequestLimit.load(); }

private:
    void vLog(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
    bool bCanSend() const;
    bool bSocketDead() { return m_tcp.iSocket() < 0; }
    // Bytes read ahead of the frames and on the socket.
    int iPending();
    // Up to n bytes of the stream: from what was read ahead, else from one
    // read of what the socket holds. recv's result when it has none.
    int iTakeStream(uint8_t* p, int n);
    int iAhead() const { return static_cast<int>(m_uAheadEnd - m_uAheadPos); }
    // True on any thread but the worker's while the worker runs.
    bool bForeignThread() const;
    void vRunThread();
    // Waits up to iMs for bytes from the server or a wake from another thread.
    void vWaitForBytes(int iMs);
    // Another thread queued work or asked for a stop or close: the worker's
    // idle wait ends at once.
    void vWakeWorker();
    static constexpr int kIdleStepMs = 10;
    static constexpr int kIdleWakeWaitMs = 200;  // the idle wait when work and bytes end it
    void vReplayThread(int iPeriodMs, int iCount);
    bool bWait(int iTotalMs, int iStepMs, bool bWake);
    bool bOpenTransFd();
    // A whole pushed CONFIG.DAT laid over the user's in the part file; false when
    // the push is refused (the part is then gone).
    bool bKeepUserConfigKeys(const std::string& sPart);
    bool bLocalTimes(const std::string& sNative, uint64_t& ullWrite, int64_t& llSize);
    void vCloseRetrieve();

    I_TCP_FileClientOwner& m_rOwner;
    W_TCP_Client m_tcp;
    W_EasyCoder m_coder;
    uint8_t m_bySeed = kFrameCheckSeed;
    int m_iMiss = 0;
    int32_t m_iLoginA = 0, m_iLoginB = 0;
    std::atomic<bool> m_bRequestLimit{false};
    int m_iClientId = -1;
    int64_t m_llNextAlive = 0;
    int64_t m_llLastPacket = 0;  // clock seconds of the last packet of any kind
    uint8_t m_byMarketStatus = 0;  // of the last date packet, kept across links
    // A data packet on its way to the receive queue: a date packet's status
    // is noted.
    void vNoteDataPacket(const uint8_t* p, int n) {
        if (n == 8 && p[0] == 'Z') m_byMarketStatus = p[1];
    }
    int m_iAliveFailures = 0;
    std::atomic<bool> m_bClosed{true};
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bCloseAsked{false};  // another thread wants the session closed
    int m_iWakeFd = -1;                        // vWakeWorker's; -1: the idle wait looks every kIdleStepMs
    std::atomic<std::thread::id> m_tWorker{};
    uint8_t m_byState = 0;
    std::string m_sName;
    W_FrameReader m_reader;
    std::atomic<int> m_iCapacityShown{0};  // the reader's capacity, for senders on other threads
    std::vector<uint8_t> m_vPending;
    size_t m_uSent = 0;
    W_StringFIFO m_batch;
    W_StringFIFO m_receive;
    uint64_t m_uPendingChecks = 0;
    // The socket's waiting bytes as last asked, -1 once a receive or a wait
    // may have changed them (a pass asks the socket once, not at each look).
    int m_iSocketWaiting = -1;
    // The stream is read a socket's worth at a time, not a frame's header
    // and payload apart: a busy session made tens of thousands of reads and
    // pending-byte queries a second. Only the worker touches it.
    std::vector<uint8_t> m_vAhead;
    size_t m_uAheadPos = 0;
    size_t m_uAheadEnd = 0;
    N_System::N_Channel::C_TrafficSource m_receiveTraffic;
    W_StringFIFO m_sendQueue;
    T_RecursiveLock m_sendLock;
    W_LZO1X_Compressor m_lzo;
    W_StringFIFO* m_pLog = nullptr;
    std::atomic<bool> m_bRunning{false};
    std::thread m_thread;
    T_RemoteCommandPolicy m_policy;
    std::string m_sRemoteText;

    // File receive.
    T_TransBlock m_tTrans;
    int m_iTransFd = -1;
    std::string m_sTransName;  // as the server named it
    std::string m_sTransNative;
    bool m_bTransMerge = false;  // the file is a CONFIG.DAT the program reads
    mutable std::mutex m_transShownLock;
    T_TransShown m_tTransShown;
    // File send.
    T_TransBlock m_tSend;
    int m_iSendFd = -1;
    std::string m_sSendPath;
    int m_iPacing = 20;

    // Recording and replay.
    std::unique_ptr<W_StringFIFO> m_pRecord;
    FILE* m_pRecordFile = nullptr;
    FILE* m_pReplay = nullptr;
    int m_iReplayed = 0;
    std::thread m_replayThread;
};
