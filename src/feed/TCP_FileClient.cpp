/*
 * Keeps one framed session with a server over TCP. Incoming bytes pass from the socket through a
 * read-ahead buffer into m_reader, and bDispatch acts on the first byte of each packet; data
 * payloads end in m_receive for another thread to take. Outgoing blocks wait in m_batch, are
 * packed into one frame, encoded into m_vPending and sent as the socket accepts them, with
 * m_sendQueue holding frames that must wait their turn. Once bStart has launched the worker, other
 * threads leave work or a close request and wake it through an eventfd, while m_sendLock guards
 * the sending side. The bits of m_byState record login, compression and idleness, and they decide
 * what each pass does and how long the worker sleeps.
 */
#include "feed/TCP_FileClient.h"

#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "foundation/FileTime.h"
#include "foundation/Process.h"
#include "foundation/Time.h"
#include "platform/Clock.h"
#include "platform/ThreadSys.h"
#include "platform/WinPath.h"

#include <fcntl.h>
#include <lzo/lzo1x.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

namespace {
// A batched block of this many bytes or more is logged and dropped; 32767 is the longest that
// passes the test.
constexpr int kMultiLimit = 32768;
constexpr int kRecordEvery = 100;
std::atomic<int> g_iProcessCalls{0};  // shared by every client

}  // namespace

// These forwards make the session take its seconds, its stamp and its date text from one time
// object.
int64_t C_TimeOwnerLink::llNowSeconds() { return m_rTime.llCurrentSeconds(); }
std::string C_TimeOwnerLink::sProgramStamp() { return m_rTime.sProgramStamp(); }
std::string C_TimeOwnerLink::sDateText() { return m_rTime.sDateText(); }
bool C_TimeOwnerLink::bClockRunning() { return m_rTime.bClockAlive(); }
void C_TimeOwnerLink::vStartClock(int iPeriodMs) {
    m_rTime.vSetInterval(iPeriodMs);
    m_rTime.bStartClock();
}
W_Process* C_TimeOwnerLink::pProcess() { return &m_rTime.rProcess(); }

// The eventfd is non-blocking, so neither a wake nor its read can stall a thread. If it cannot be
// created it stays negative, and the worker falls back to short timed waits. A replay file takes
// precedence over recording.
W_TCP_FileClient::W_TCP_FileClient(I_TCP_FileClientOwner& rOwner, bool bRecord, const char* pszReplayFile)
    : m_rOwner(rOwner), m_iWakeFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    m_coder.vSetKey(kFrameKey, sizeof(kFrameKey));
    m_reader.vSetCoder(m_coder, m_bySeed);
    // A copy of the reader's capacity for bSendData, which other threads call while the worker may
    // be growing the reader's buffer. iReadFrame renews it after growth.
    m_iCapacityShown = m_reader.iCapacity();
    if (m_lzo.bInit()) m_reader.vSetDecompressor(&m_lzo);
    m_receive.m_iId = kReceiveLimit;
    if (pszReplayFile && *pszReplayFile) {
        m_pReplay = N_Platform::pOpenFile(pszReplayFile, "rb");
    } else if (bRecord) {
        // A folder that cannot be made raises no exception, because ec takes the error. m_pRecord
        // is created only if the file opens, and an empty m_pRecord switches recording off. Append
        // mode lets sessions with the same date text add to one file.
        std::string sFolder = N_Platform::sNativePath("RRPacket");
        std::error_code ec;
        std::filesystem::create_directories(sFolder, ec);
        std::string sFile = "RRPacket\\" + m_rOwner.sDateText() + ".dat";
        m_pRecordFile = N_Platform::pOpenFile(sFile, "ab");
        if (m_pRecordFile) m_pRecord = std::make_unique<W_StringFIFO>();
    }
}

// The order matters: vStop asks the worker to end, and the join waits for however long that takes.
// With the worker gone, vClose runs here directly instead of being handed over. The wake
// descriptor goes last, since vClose and vStop may still write to it.
W_TCP_FileClient::~W_TCP_FileClient() {
    vStop();
    // The threads are gone before the session is taken apart.
    if (m_thread.joinable()) m_thread.join();
    if (m_replayThread.joinable()) m_replayThread.join();
    vClose();
    // The records still in memory must be written before their file is closed.
    if (m_pRecord) vWriteRecords();
    if (m_pRecordFile) std::fclose(m_pRecordFile);
    if (m_pReplay) std::fclose(m_pReplay);
    m_tcp.vClose();
    if (m_iWakeFd >= 0) ::close(m_iWakeFd);
}

// Text beyond 511 characters is cut. With no log channel set, nothing is formatted.
void W_TCP_FileClient::vLog(const char* pszFormat, ...) {
    if (!m_pLog) return;
    char sz[512];
    va_list ap;
    va_start(ap, pszFormat);
    std::vsnprintf(sz, sizeof sz, pszFormat, ap);
    va_end(ap);
    m_pLog->bPush(sz, 0);
}

// Bytes ready to be read, in the buffer and on the socket together: 300 read ahead and 1200 on the
// socket give 1500. The socket count is cached to save a system call; -1 means unknown and makes
// the next call ask again. A failed query counts as 0.
int W_TCP_FileClient::iPending() {
    if (m_iSocketWaiting < 0) {
        ++m_uPendingChecks;
        const int n = m_tcp.iPending();
        m_iSocketWaiting = n < 0 ? 0 : n;
    }
    return iAhead() + m_iSocketWaiting;
}

// Hands out buffered bytes first and refills with one large receive when none are left, so a
// caller may get fewer than it asked for: asking for 100 with 40 buffered returns 40, and the next
// call refills. A receive result of 0 or less is passed on unchanged.
int W_TCP_FileClient::iTakeStream(uint8_t* p, int n) {
    if (m_uAheadPos == m_uAheadEnd) {
        m_uAheadPos = m_uAheadEnd = 0;
        if (m_vAhead.empty()) m_vAhead.resize(64 * 1024);
        const int r = m_tcp.iReceive(m_vAhead.data(), static_cast<int>(m_vAhead.size()));
        // The receive took bytes off the socket, so the cached count no longer holds.
        m_iSocketWaiting = -1;
        if (r <= 0) return r;
        m_uAheadEnd = static_cast<size_t>(r);
    }
    const size_t k = std::min(static_cast<size_t>(n), m_uAheadEnd - m_uAheadPos);
    std::memcpy(p, m_vAhead.data() + m_uAheadPos, k);
    m_uAheadPos += k;
    return static_cast<int>(k);
}

bool W_TCP_FileClient::bCanSend() const {
    // A half-sent frame or a batch being packed also counts as not ready; vRunThread then backs
    // off for longer.
    return !m_bClosed.load() && !(m_byState & STATE_BATCH) && m_vPending.empty();
}

// ---- session ---------------------------------------------------------------

bool W_TCP_FileClient::bForeignThread() const {
    // True for a caller that is not the running worker. Until vRunThread has stored its id,
    // m_tWorker equals no thread's id, so everyone counts as foreign for that moment.
    return m_bRunning.load() && m_tWorker.load() != std::this_thread::get_id();
}

// Prepares a connected socket for a new run. The flags and queues of an earlier run are cleared
// first, because the loops below stop on them. Login, compression offer and stamp go out from the
// calling thread before the worker exists. A greeting that could not be sent does not fail the
// start; a thread that could not be created does.
bool W_TCP_FileClient::bStart(bool bRunThread) {
    m_bClosed = false;
    m_bStop = false;
    m_bCloseAsked = false;
    m_tWorker = std::thread::id{};
    m_iLoginA = m_iLoginB = 0;
    m_bRequestLimit = false;
    m_sendQueue.vClear();
    m_receive.vClear();
    m_uAheadPos = m_uAheadEnd = 0;
    int iCap = m_reader.iCapacity();
    // Room for at least one full packet plus 256 bytes: a capacity of 40000 asks for 40256, a
    // small one for 32768.
    int iGot = m_tcp.iSetOption(SO_RCVBUF, std::max(32768, iCap + 256));
    m_tcp.iSetOption(SO_SNDBUF, std::max(16384, iCap + 256));
    vLog("Client RecvBuff:%d", iGot);
    if (!m_rOwner.bClockRunning()) m_rOwner.vStartClock(500);
    // The first keep-alive is due one period after the start.
    m_llNextAlive = m_rOwner.llNowSeconds() + iKeepAliveSeconds();
    m_llLastPacket = m_rOwner.llNowSeconds();
    if (!m_sName.empty()) bSendLogin(nullptr);
    // Each greeting needs the previous frame to be fully out, since these frames are refused
    // rather than queued. bCheckAlive later repeats an offer or stamp whose state bit is still
    // clear.
    if (bSendCompressOffer()) bFlushSend();
    if (bSendStamp()) {
        if (bFlushSend())
            m_byState |= STATE_STAMP;
        else
            m_byState &= ~STATE_STAMP;
    }
    m_iMiss = 0;  // before the thread starts: it counts misses from here on
    if (bRunThread) {
        // A finished but unjoined thread must be joined first: assigning over a joinable
        // std::thread ends the program.
        if (m_thread.joinable()) m_thread.join();
        // Set before the thread exists, because vRunThread leaves its loop as soon as it finds
        // this false.
        m_bRunning = true;
        try {
            m_thread = std::thread(&W_TCP_FileClient::vRunThread, this);
        } catch (...) {
            m_bRunning = false;
            vLog("WTFC %s RunThread Error!!", m_sName.c_str());
            return false;
        }
    }
    vLog("WTFC %s Started...", m_sName.c_str());
    return true;
}

// Ends the session once, whoever asks. From a foreign thread it is a request that returns at once,
// so the session may still be open afterwards.
void W_TCP_FileClient::vClose() {
    if (m_bClosed.load()) return;
    if (bForeignThread()) {
        // The worker is using the socket, the queues and the files: it closes at its next step.
        m_bCloseAsked = true;
        vWakeWorker();
        return;
    }
    // The exchange lets one caller through. It also ends the recursion when bFlushSend finds the
    // socket dead below and calls vClose again.
    if (m_bClosed.exchange(true)) return;
    m_bCloseAsked = false;
    m_uAheadPos = m_uAheadEnd = 0;
    T_RecursiveLockHold hold(m_sendLock);
    if (!bSocketDead() && !m_tcp.bIsClosed()) {
        vLog("WTFC %s Close Connect.", m_sName.c_str());
        // Batched blocks get up to 10 s to leave, in steps of 10 ms. m_bClosed is already true, so
        // ProcessMultiCmdQueue does not stay in its own retry wait here.
        uint32_t dwStart = N_Platform::dwGetTickCount();
        while (!N_Platform::bTickElapsed(N_Platform::dwGetTickCount(), dwStart, 10000) && !bSocketDead() &&
               !m_batch.bEmpty()) {
            if (bFlushSend()) ProcessMultiCmdQueue();
            N_Platform::vSleep(10);
        }
        bFlushSend();
        m_tcp.vClose();
        vLog("WTFC %s Close Finish.", m_sName.c_str());
    } else {
        vLog("WTFC %s Close Disconnect.", m_sName.c_str());
    }
    // With the login bit left set, bSendLogin(nullptr) would take the next run for logged in and
    // send nothing.
    m_byState &= ~STATE_LOGIN;
    m_byState |= STATE_IDLE;
    m_bRequestLimit = false;
    m_receive.vClear();
    m_sendQueue.vClear();
    m_batch.vClear();
    vCloseTransFile();
    vCloseRetrieve();
    m_vPending.clear();
    m_uSent = 0;
    m_reader.vReset();
}

// The first call raises the flag and waits up to 2 s (200 steps of 10 ms) for the worker, which
// closes the session itself when it sees the flag. It does not join the thread, and later calls
// return at once.
void W_TCP_FileClient::vStop() {
    if (m_bStop.exchange(true)) return;
    vWakeWorker();
    for (int i = 0; i < 200 && m_bRunning.load(); ++i) N_Platform::vSleep(10);
}

bool W_TCP_FileClient::bIsClosed() {
    // While the socket object is busy it is not probed; the answer is the flag as it stands.
    if (m_bClosed.load() || m_tcp.bBusy()) return m_bClosed.load();
    if (bForeignThread()) {
        // No probe from here: it may close the socket under the worker. The worker probes
        // each loop itself; a socket already gone is only reported to it.
        if (m_tcp.bReconnectNeeded() || m_tcp.iSocket() < 0) m_bCloseAsked = true;
        return m_bClosed.load();
    }
    // Frames read ahead before the peer's end are handled first.
    if (m_tcp.bReconnectNeeded() || (iAhead() == 0 && m_tcp.bIsClosed())) vClose();
    return m_bClosed.load();
}

// During a login the new name is sent at once as a fresh login. Otherwise it is stored for bStart
// or for the server's login request. An empty name is refused and the old one stays.
bool W_TCP_FileClient::bSetName(const char* pszName) {
    if (!pszName || !*pszName) return false;
    m_sName = pszName;
    if (m_byState & STATE_LOGIN) return bSendLogin(m_sName.c_str());
    return true;
}

// Queues a block for the worker; true means queued, not sent. Length 0 stands for a C string with
// its terminator, so "abc" becomes 4 bytes.
bool W_TCP_FileClient::bSendData(const void* pData, int iLength) {
    if (!pData) return false;
    if (iLength == 0) iLength = static_cast<int>(std::strlen(static_cast<const char*>(pData))) + 1;
    if (m_bClosed.load() || iLength > m_iCapacityShown.load()) return false;
    if (!m_batch.bPush(pData, iLength)) return false;
    vWakeWorker();
    return true;
}

// ---- frames ----------------------------------------------------------------

bool W_TCP_FileClient::bSendFrame(const uint8_t* p, int iLength, bool bMayQueue) {
    // One encoded frame is in flight at a time. While m_vPending still holds bytes, a new frame is
    // queued unencoded if the caller allows it and refused otherwise. The callers hold m_sendLock.
    if (!m_vPending.empty()) return bMayQueue && m_sendQueue.bPush(p, iLength);
    // Compression starts after the server's own 254 packet has set STATE_COMPRESS, and needs a
    // working LZO on this side.
    W_LZO1X_Compressor* pComp = (m_byState & STATE_COMPRESS) && m_lzo.bInitialised() ? &m_lzo : nullptr;
    if (!bEncodeFrame(m_coder, m_bySeed, pComp, p, iLength, m_vPending)) {
        // A partly built frame must go, or it would be taken for one in flight and block those
        // after it.
        m_vPending.clear();
        return false;
    }
    m_uSent = 0;
    bFlushSend();
    return true;
}

// The entry for senders that may not hold the lock yet; it is recursive, so the worker can come
// here from inside a pass.
bool W_TCP_FileClient::bSendFrameLocked(const uint8_t* p, int iLength, bool bMayQueue) {
    T_RecursiveLockHold hold(m_sendLock);
    const bool bSent = bSendFrame(p, iLength, bMayQueue);
    // What the socket did not take yet is the worker's to send.
    if (bForeignThread() && !m_vPending.empty()) vWakeWorker();
    return bSent;
}

// Sends what is left of the current frame and answers true when none remains. If the socket takes
// 600 of 1000 bytes, m_uSent becomes 600 and the next call offers the other 400.
bool W_TCP_FileClient::bFlushSend() {
    if (m_vPending.empty()) return true;
    int n = m_tcp.iSend(m_vPending.data() + m_uSent, static_cast<int>(m_vPending.size() - m_uSent));
    if (n > 0) m_uSent += static_cast<size_t>(n);
    if (n <= 0) {
        // No progress means either a dead socket or a full one. For a full one the keep-alive
        // schedule decides how long to put up with it. A keep-alive sent from there lands in
        // m_sendQueue, because m_vPending is not empty, so it does not re-enter this method.
        if (bSocketDead())
            vClose();
        else
            bCheckAlive(false);
    }
    if (m_uSent < m_vPending.size()) return false;
    m_vPending.clear();
    m_uSent = 0;
    return true;
}

// Gives the length of the next complete packet in m_reader, or 0 if there is none yet or the
// session was closed. The source tells the reader 0 for "nothing now" and -1 for a dead socket.
int W_TCP_FileClient::iReadFrame() {
    W_FrameReader::T_Source src{[this](uint8_t* p, int n) {
                                    int r = iTakeStream(p, n);
                                    if (r > 0) return r;
                                    return bSocketDead() ? -1 : 0;
                                },
                                [this] { return iPending(); }};
    auto e = m_reader.eRead(src, (m_byState & STATE_LOGIN) != 0);
    if (int iGrew = m_reader.iTakeGrowth()) {
        m_iCapacityShown = m_reader.iCapacity();
        vLog("[%s].NewPacketBuf(%u, 4096)", m_sName.c_str(), iGrew);
    }
    if (int iDrop = m_reader.iTakeDropped())
        vLog("WTFC %s dropped a compressed frame of %d bytes that did not unpack", m_sName.c_str(), iDrop);
    if (e == W_FrameReader::READ_CLOSE) {
        vClose();
        return 0;
    }
    if (e != W_FrameReader::READ_PACKET) return 0;
    // A packet that came compressed leaves the miss count alone, while m_llLastPacket moves with
    // each packet. The silence test in bCheckAlive therefore looks at both.
    if (m_reader.bUncompressed()) m_iMiss = 0;
    m_llLastPacket = m_rOwner.llNowSeconds();
    return m_reader.iPacketLength();
}

int W_TCP_FileClient::iReadFrameIfRoom() {
    // With the receive queue full the bytes stay on the socket, and TCP's own flow control slows
    // the server down.
    if (bReceiveFull()) return 0;
    if (iAhead() == 0 && iPending() < 1) return 0;
    return iReadFrame();
}

// ---- protocol --------------------------------------------------------------

bool W_TCP_FileClient::bSendLogin(const char* pszName) {
    // A given name forces a new login; null sends the stored name unless a login already stands.
    if (pszName) {
        m_byState &= ~STATE_LOGIN;
    } else {
        if (m_byState & STATE_LOGIN) return true;
        if (m_sName.empty()) return false;
        pszName = m_sName.c_str();
    }
    int n = static_cast<int>(std::strlen(pszName));
    // The packet is the type byte, seven characters of text, the name and a terminator, so a name
    // of 6 characters makes 15 bytes.
    if (n + 10 >= m_reader.iCapacity()) return false;
    std::vector<uint8_t> v;
    v.push_back(1);
    for (char c : std::string("Login\x03:")) v.push_back(static_cast<uint8_t>(c));
    v.insert(v.end(), pszName, pszName + n);
    v.push_back(0);
    T_RecursiveLockHold hold(m_sendLock);
    if (!bSendFrame(v.data(), static_cast<int>(v.size()), false)) return false;
    // The login counts as made once its last byte has been handed to the socket; no answer is
    // awaited.
    if (bFlushSend())
        m_byState |= STATE_LOGIN;
    else
        m_byState &= ~STATE_LOGIN;
    return (m_byState & STATE_LOGIN) != 0;
}

// Offers compression with the library's version text. STATE_OFFER notes that the offer was
// accepted for sending, not that the server agreed.
bool W_TCP_FileClient::bSendCompressOffer() {
    std::string s = lzo_version_string();
    std::vector<uint8_t> v{254};
    v.insert(v.end(), s.begin(), s.end());
    v.push_back(0);
    T_RecursiveLockHold hold(m_sendLock);
    bool b = bSendFrame(v.data(), static_cast<int>(v.size()), false);
    if (b)
        m_byState |= STATE_OFFER;
    else
        m_byState &= ~STATE_OFFER;
    return b;
}

bool W_TCP_FileClient::bSendStamp() {
    std::string s = m_rOwner.sProgramStamp();
    // The 3 covers the two leading bytes and the terminator.
    if (s.empty() || static_cast<int>(s.size()) + 3 > m_reader.iCapacity()) return false;
    std::vector<uint8_t> v{41, 0x81};
    v.insert(v.end(), s.begin(), s.end());
    v.push_back(0);
    return bSendFrameLocked(v.data(), static_cast<int>(v.size()), false);
}

// A keep-alive is a single zero byte. It may be queued behind a half-sent frame, and that counts
// as success.
bool W_TCP_FileClient::bSendKeepAlive() {
    vCheckRetrieveEnd();
    const uint8_t b = 0;
    return bSendFrameLocked(&b, 1, true);
}

bool W_TCP_FileClient::bAnswerKeepAlive() {
    vCheckRetrieveEnd();
    vCheckRetrieveEnd();
    const uint8_t b = 0;
    return bSendFrameLocked(&b, 1, true);
}

// Equal numbers raise the request limit: 50/50 sets it, 3/50 clears it. The login that follows
// sends nothing if one already stands.
void W_TCP_FileClient::RecvReqLogin(int32_t a, int32_t b) {
    m_iLoginA = a;
    m_iLoginB = b;
    m_bRequestLimit = a == b;
    vLog("WTFC %s RecvReqLogin[%d/%d]", m_sName.c_str(), a, b);
    bSendLogin(nullptr);
}

int W_TCP_FileClient::iKeepAliveSeconds() {
    // TWQUOTE_KEEPALIVE_SECONDS (1-25) shortens the period for the scripted
    // runs of a stalling server; the program's period is 25 s.
    static const int iPeriod = [] {
        const char* psz = std::getenv("TWQUOTE_KEEPALIVE_SECONDS");
        const int i = psz ? std::atoi(psz) : 0;
        return i >= 1 && i <= kKeepAlivePeriod ? i : kKeepAlivePeriod;
    }();
    return iPeriod;
}

// Runs the keep-alive schedule and answers whether the session is still open. Misses 0 to 3 each
// send a keep-alive one period apart, 4 to 6 just wait 20 s each, and after that one more
// keep-alive decides. Without a login nothing is sent. bRearm restarts the timer after traffic but
// leaves the miss count to iReadFrame.
bool W_TCP_FileClient::bCheckAlive(bool bRearm) {
    if (!(m_byState & STATE_LOGIN) || m_bClosed.load()) return !m_bClosed.load();
    int64_t llNow = m_rOwner.llNowSeconds();
    const int iPeriod = iKeepAliveSeconds();
    if (bRearm) {
        m_iAliveFailures = 0;
        m_llNextAlive = llNow + iPeriod;
        return true;
    }
    if (llNow <= m_llNextAlive) return true;
    if (m_iMiss <= 3) {
        if (bSendKeepAlive()) {
            ++m_iMiss;
            // Four keep-alives unanswered and nothing else from the server
            // since the first of them while the stocks trade: an open socket
            // that stopped sending shows frozen quotes as live. It is broken
            // as a closed one is. Outside trading a server may well be
            // silent: the schedule below keeps such a link.
            if (m_iMiss >= kSilentMisses && m_byMarketStatus == kStatusTrading &&
                llNow - m_llLastPacket >= (kSilentMisses - 1) * int64_t{iPeriod}) {
                // With four misses and a 25 s period the limit is 3 x 25 = 75 s without a packet.
                iBugOut(0, "WTFC %s nothing received for %lld s, %d keep-alives unanswered: the link is broken",
                        m_sName.c_str(), static_cast<long long>(llNow - m_llLastPacket), m_iMiss);
                vClose();
                return false;
            }
            if (!(m_byState & STATE_STAMP)) {
                if (bSendStamp())
                    m_byState |= STATE_STAMP;
                else
                    m_byState &= ~STATE_STAMP;
            }
            if (!(m_byState & STATE_OFFER)) bSendCompressOffer();
            m_llNextAlive = llNow + iPeriod;
        } else if (++m_iAliveFailures > 10) {
            // Failed sends are retried every 10 s; the eleventh since the last rearm closes the
            // session.
            vClose();
        } else {
            m_llNextAlive = llNow + 10;
        }
    } else if (m_iMiss <= 6) {
        ++m_iMiss;
        m_llNextAlive = llNow + 20;
    } else if (bSendKeepAlive()) {
        // Back to 2 rather than 0: two more keep-alives follow before the waiting stage returns.
        m_iMiss = 2;
        m_llNextAlive = llNow + iPeriod;
    } else {
        vClose();
    }
    return !m_bClosed.load();
}

// Packs waiting blocks into one type 12 frame: type byte, 16-bit length, then each block behind
// its own length. It needs a login and no frame in flight. STATE_BATCH bars a second entry while
// the send below waits.
void W_TCP_FileClient::ProcessMultiCmdQueue() {
    if (!m_vPending.empty() || !(m_byState & STATE_LOGIN) || (m_byState & STATE_BATCH) || m_batch.bEmpty()) return;
    m_byState |= STATE_BATCH;
    int iCap = m_reader.iCapacity();
    std::vector<uint8_t> v(static_cast<size_t>(iCap));
    v[0] = 12;
    // The first three bytes are kept for the type and the length, which is known only at the end.
    int iUsed = 3;
    int iBlocks = 0;
    std::vector<uint8_t> block(static_cast<size_t>(kMultiLimit + 8));
    while (!m_batch.bEmpty()) {
        // Look at the front block without taking it: pop a copy and push it
        // back to the front is not possible, so measure first.
        int iLen = m_batch.iPop(static_cast<int>(block.size()), block.data());
        if (iLen >= kMultiLimit) {
            vLog("Handel %d ProcessMultiCmdQueue len %d error", m_iClientId, iLen);
            continue;
        }
        // Lengths below 128 take one byte, others two. Blocks of 100 and 200 bytes need 101 and
        // 202, which brings iUsed from 3 to 306.
        int iNeed = (iLen < 128 ? 1 : 2) + iLen;
        if (iUsed + iNeed > iCap) {
            // Does not fit: it leads the next batch.
            W_StringFIFO rest;
            // The queue has no way to push at its front, so the block goes first into a second
            // queue, the remainder follows, and all of it moves back. This keeps the sending
            // order.
            rest.bPush(block.data(), iLen);
            std::vector<uint8_t> tmp(static_cast<size_t>(kMultiLimit + 8));
            while (!m_batch.bEmpty()) {
                int n = m_batch.iPop(static_cast<int>(tmp.size()), tmp.data());
                rest.bPush(tmp.data(), n);
            }
            while (!rest.bEmpty()) {
                int n = rest.iPop(static_cast<int>(tmp.size()), tmp.data());
                m_batch.bPush(tmp.data(), n);
            }
            break;
        }
        iUsed += W_DynamicShort::iEncode(v.data() + iUsed, iLen);
        std::memcpy(v.data() + iUsed, block.data(), static_cast<size_t>(iLen));
        iUsed += iLen;
        ++iBlocks;
    }
    if (iBlocks) {
        // The length leaves out the header and goes low byte first: 303 is stored as 2F 01 in hex.
        uint16_t n = static_cast<uint16_t>(iUsed - 3);
        v[1] = static_cast<uint8_t>(n & 0xFF);
        v[2] = static_cast<uint8_t>(n >> 8);
        while (!bSendFrameLocked(v.data(), iUsed, false) && !m_bClosed.load()) bWait(3000, 500, false);
    }
    m_byState &= ~STATE_BATCH;
}

// Acts on one packet by its first byte. True lets the pass read on; false, as for an unknown type,
// ends its reading.
bool W_TCP_FileClient::bDispatch(const uint8_t* p, int iLength) {
    if (iLength < 1) return true;
    switch (p[0]) {
    case 0:
        bAnswerKeepAlive();
        return true;
    case 1:
        // Nine bytes are the type and two 32-bit numbers; a shorter packet is ignored.
        if (iLength >= 9) RecvReqLogin(iGetLe32(p + 1), iGetLe32(p + 5));
        return true;
    case 3:
        return iLength >= 2 && p[1] == 1;
    case 4:
        return bRecvTransInfo(p, iLength);
    case 5:
        return bRecvTransData(p, iLength);
    case 6: {
        // The outcome goes into the reply, so a refused request is answered too.
        bool bOpen = bRecvTransRequest(p, iLength);
        return bSendTransReply(bOpen);
    }
    case 7:
    case 41:
        return true;
    case 8: {
        if (iLength < 3) return true;
        // The stated length is limited to what arrived: a length of 500 in a packet of 203 bytes
        // gives 200.
        int n = std::min<int>(wGetLe16(p + 1), iLength - 3);
        if (n > 0) {
            vNoteDataPacket(p + 3, n);
            m_receive.bPush(p + 3, n);
        }
        return true;
    }
    case 9: {
        bool bOk = OpenRetrieve(p, iLength);
        return bSendRetrieveReply(bOk);
    }
    case 10:
        return bRecvRetrievePosition(p, iLength);
    case 11:
    case 12: {
        if (iLength < 3) return true;
        // Both types carry a list of entries and differ in the length before each: one plain byte
        // for 11, one or two encoded bytes for 12. iEnd keeps the walk inside both the stated and
        // the received length.
        int iEnd = 3 + std::min<int>(wGetLe16(p + 1), iLength - 3);
        int i = 3;
        while (i < iEnd) {
            int n = 0;
            if (p[0] == 11) {
                n = p[i++];
            } else {
                int k = W_DynamicShort::iDecode(p + i, iEnd - i, n);
                if (!k) break;
                i += k;
            }
            if (n > iEnd - i) break;  // an entry past the packet: the rest is lost
            // An empty entry carries nothing; the owner would drop it anyway.
            if (n > 0) vNoteDataPacket(p + i, n);
            if (n > 0 && !m_receive.bPush(p + i, n)) break;
            i += n;
        }
        return true;
    }
    case 40:
        return RecvCMD(p, iLength);
    case 254:
        // The server agrees to compression, so bSendFrame may compress from the next frame on.
        m_byState |= STATE_COMPRESS;
        return true;
    default:
        return false;
    }
}

// One round of work, in fixed order: the half-sent frame, then one queued frame, then reading,
// then the batch and file sending. The send lock is held throughout, so other threads that need it
// wait for the end of the pass.
void W_TCP_FileClient::vProcessPass() {
    T_RecursiveLockHold hold(m_sendLock);
    m_iSocketWaiting = -1;
    if (!m_vPending.empty()) {
        m_byState &= ~STATE_IDLE;
        bFlushSend();
    } else if (m_byState & STATE_LOGIN) {
        // The idle bit needs all of it: nothing batched, nothing to read and neither transfer file
        // open. vRunThread then waits on poll instead of sleeping.
        if (!m_batch.bEmpty())
            m_byState &= ~STATE_IDLE;
        else if (iPending() == 0 && m_iTransFd < 0 && m_iSendFd < 0)
            m_byState |= STATE_IDLE;
        else
            m_byState &= ~STATE_IDLE;
    }
    if (!m_sendQueue.bEmpty()) {
        if (m_vPending.empty()) {
            std::vector<uint8_t> v(static_cast<size_t>(kFramePacketMinimum + kFrameMaxPayload));
            int n = m_sendQueue.iPop(static_cast<int>(v.size()), v.data());
            // Popped before sending: a refused frame goes back to the front.
            if (n > 0 && !bSendFrame(v.data(), n, false)) {
                // Same detour as in ProcessMultiCmdQueue: the refused frame must stay ahead of the
                // ones behind it.
                W_StringFIFO rest;
                rest.bPush(v.data(), n);
                while (!m_sendQueue.bEmpty()) {
                    int k = m_sendQueue.iPop(static_cast<int>(v.size()), v.data());
                    rest.bPush(v.data(), k);
                }
                while (!rest.bEmpty()) {
                    int k = rest.iPop(static_cast<int>(v.size()), v.data());
                    m_sendQueue.bPush(v.data(), k);
                }
            }
        }
        m_byState &= ~STATE_IDLE;
        // Nothing is read while frames were queued; the next pass carries on.
        return;
    }
    bool bEnded = false;
    for (int i = 0; i < 5000; ++i) {
        // Checked before each packet, because handling one may close the session or queue a reply,
        // and that reply should go out before more is read.
        if (m_bClosed.load() || m_bStop.load() || m_bCloseAsked.load() || !m_sendQueue.bEmpty()) {
            bEnded = true;
            break;
        }
        int n = iReadFrameIfRoom();
        if (!n && !bReceiveFull() && iPending() > 3) n = iReadFrameIfRoom();
        if (n) {
            // Leaving here does not set bEnded, so batch and file sending still get their turn.
            if (!bDispatch(m_reader.pPacket(), n)) break;
            continue;
        }
        if (i == 0) {
            // Nothing arrived in this pass, so a keep-alive may be due. After at least one packet
            // the timer is restarted instead.
            if (m_vPending.empty()) bCheckAlive(false);
            break;
        }
        bCheckAlive(true);
        // A full receive queue ends the pass: the bytes on the socket wait
        // for its reader (asking the socket again meanwhile only spins).
        if (bReceiveFull()) break;
        // With no byte left on the socket the pass ends: the wait after it
        // wakes at the next byte, where polling on cost a call per turn.
        if (iPending() == 0) break;
    }
    if (bEnded) return;
    if (!m_bClosed.load()) ProcessMultiCmdQueue();
    // File data yields to commands: it moves when no frame is in flight and at most 100 blocks are
    // batched.
    if (!m_bClosed.load() && m_vPending.empty() && m_batch.iCount() <= 100) vPaceFileSend();
}

void W_TCP_FileClient::vProcess() {
    // Only recording clients advance the shared counter, and the one whose call reaches 100 writes
    // its own records.
    if (m_pRecord && ++g_iProcessCalls >= kRecordEvery) {
        g_iProcessCalls = 0;
        vWriteRecords();
    }
    // Requests from other threads are carried out here, on the thread that uses the socket.
    if (m_bStop.load() || m_bCloseAsked.load()) {
        vClose();
        return;
    }
    const int iReceived = m_receive.iCount();
    // Up to 20 passes while more than a full packet's capacity is waiting, so a burst is worked
    // off without a sleep in between.
    for (int i = 0; i < 20; ++i) {
        vProcessPass();
        if (m_bStop.load() || m_bClosed.load() || bReceiveFull() || iPending() <= m_reader.iCapacity()) break;
    }
    bool bShownMoved;
    {
        // Other threads read the progress from this copy under its lock, not from the transfer
        // fields the worker is changing.
        std::lock_guard<std::mutex> hold(m_transShownLock);
        const bool bOpen = bTransOpen();
        bShownMoved = bOpen != m_tTransShown.bOpen || m_tTransShown.iRemaining != m_tTrans.iLength ||
                      m_tTransShown.sName != m_sTransName;
        m_tTransShown.bOpen = bOpen;
        m_tTransShown.iRemaining = m_tTrans.iLength;
        if (m_tTransShown.sName != m_sTransName) m_tTransShown.sName = m_sTransName;
    }
    // The thread that takes the received packets waits for them, and
    // reports the transfer's progress when it wakes.
    if (bShownMoved || m_receive.iCount() != iReceived) m_receiveTraffic.vSignal();
}

W_TCP_FileClient::T_TransShown W_TCP_FileClient::tTransShown() const {
    std::lock_guard<std::mutex> hold(m_transShownLock);
    return m_tTransShown;
}

// Sleeps in steps and answers whether the session is still open: 3000 and 500 give at most six
// sleeps. With bWake it returns early once there is something to read or send.
bool W_TCP_FileClient::bWait(int iTotalMs, int iStepMs, bool bWake) {
    while (iTotalMs > 0 && !m_bClosed.load()) {
        if (m_tcp.bIsClosed()) return false;
        int iStep = std::min(iTotalMs, iStepMs);
        N_Platform::vSleep(iStep);
        m_iSocketWaiting = -1;
        iTotalMs -= iStep;
        if (bWake && (iPending() > 0 || !m_vPending.empty() || !m_batch.bEmpty())) return true;
    }
    return !m_bClosed.load();
}

void W_TCP_FileClient::vWakeWorker() {
    if (m_iWakeFd < 0) return;
    const uint64_t u = 1;
    // Wakes add up in the eventfd's counter, so several before the next read cost one wake-up. The
    // result can be ignored: a counter too full to add to is already readable.
    [[maybe_unused]] const ssize_t n = ::write(m_iWakeFd, &u, sizeof u);
}

void W_TCP_FileClient::vWaitForBytes(int iMs) {
    const int iSocket = m_tcp.iSocket();
    if (iSocket < 0) {
        N_Platform::vSleep(iMs);
        m_iSocketWaiting = -1;
        return;
    }
    pollfd aPoll[2] = {{iSocket, POLLIN, 0}, {m_iWakeFd, POLLIN, 0}};
    // Without a wake descriptor only the socket is polled, and the second entry keeps its zero
    // revents.
    const int n = ::poll(aPoll, m_iWakeFd >= 0 ? 2 : 1, iMs);
    m_iSocketWaiting = -1;
    if (n > 0 && (aPoll[1].revents & POLLIN)) {
        // One read sets the counter back to zero; otherwise each later poll would return at once.
        uint64_t u = 0;
        [[maybe_unused]] const ssize_t r = ::read(m_iWakeFd, &u, sizeof u);
        if (!(aPoll[0].revents & POLLIN)) return;
    }
    // Readable without bytes is the peer's end or an error, which the next
    // pass finds out: until then the old pace, not a spin.
    if (n > 0 && iPending() == 0) N_Platform::vSleep(1);
}

// The worker: probe, one vProcess, then a wait suited to the state. w is the wait in milliseconds;
// it shrinks while sending is possible and grows while it is blocked.
void W_TCP_FileClient::vRunThread() {
    N_Platform::vNameCurrentThread("FileClient");
    m_tWorker = std::this_thread::get_id();
    int w = 50;
    while (true) {
        if (m_bCloseAsked.load() || (!m_tcp.bBusy() && iAhead() == 0 && m_tcp.bIsClosed())) vClose();
        if (m_bClosed.load() || !m_bRunning.load()) break;
        vProcess();
        if (m_byState & STATE_IDLE) {
            // Bytes from the server and work that other threads queue end
            // the wait at once (without a wake, that work is looked for
            // every few milliseconds).
            // With the wake, only the keep-alive (seconds apart) is timed.
            const int iWait = m_iWakeFd >= 0 ? std::max(w, kIdleWakeWaitMs) : w;
            // Without a wake descriptor the wait is cut into short steps, so that queued work is
            // noticed between them.
            const int iStep = m_iWakeFd >= 0 ? iWait : kIdleStepMs;
            for (int i = 0; i < iWait; i += iStep) {
                if (iPending() > 0 || !m_vPending.empty() || !m_batch.bEmpty() || m_bStop.load()) break;
                vWaitForBytes(std::min(iStep, iWait - i));
            }
        } else if (bCanSend()) {
            N_Platform::vSleep(1);
            m_iSocketWaiting = -1;
            // Down by 10 while above 100, then by 1 to a floor of 20.
            if (w > 100)
                w -= 10;
            else if (w > 20)
                w -= 1;
        } else {
            // A blocked start at 50 ms continues with 61 and 72; from 150 on it grows by 1 up to
            // 1000. While a file is being sent it grows by 1 from the start and stops at 500.
            N_Platform::vSleep(w);
            m_iSocketWaiting = -1;
            ++w;
            if (m_iSendFd >= 0) {
                w = std::min(w, 500);
            } else {
                if (w < 150) w += 10;
                w = std::min(w, 1000);
            }
        }
    }
    // Releases the wait in vStop, and from here on vClose works directly in whichever thread calls
    // it.
    m_bRunning = false;
}
