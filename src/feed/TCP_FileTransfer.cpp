// Files both ways, remote commands and packet recording of the framed
// client. Every name from the server is resolved inside the data root; a
// received file grows as "<name>.part" and takes its name when complete.
#include "feed/TCP_FileClient.h"
#include "feed/PushRefusals.h"

#include "foundation/BugOut.h"
#include "foundation/DamagedFile.h"
#include "foundation/FileTime.h"
#include "foundation/Process.h"
#include "foundation/WholeFile.h"
#include "platform/Clock.h"
#include "platform/DiskWrite.h"
#include "platform/ThreadSys.h"
#include "platform/WinPath.h"
#include "shell/PushedFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

namespace {
constexpr uint32_t kArchive = 0x20;

// A NUL-terminated text inside the packet, cut at its end when unterminated.
std::string sTextAt(const uint8_t* p, int iLength, int iFrom) {
    if (iFrom >= iLength) return {};
    const char* s = reinterpret_cast<const char*>(p + iFrom);
    size_t n = strnlen(s, static_cast<size_t>(iLength - iFrom));
    return std::string(s, n);
}
bool bStat(const std::string& sNative, struct stat& st) { return ::stat(sNative.c_str(), &st) == 0; }
uint64_t ullWrite(const struct stat& st) {
    return W_FileTime::FromUnix(st.st_mtim.tv_sec, st.st_mtim.tv_nsec).ullValue();
}
bool bReadNative(const std::string& sNative, std::string& sBytes) {
    return eReadWholeNative(sNative, sBytes) == E_FileRead::kRead;
}
// Bytes free for the program on the disk of a native path (its deepest
// folder there), or the room a test gave the disk; -1 when unknown.
int64_t llFreeBytes(const std::string& sNative) {
    if (const int64_t llRoom = N_Platform::llDiskRoomForTests(); llRoom >= 0) return llRoom;
    std::filesystem::path p(sNative);
    std::error_code ec;
    while (p.has_parent_path() && p != p.parent_path()) {
        p = p.parent_path();
        if (std::filesystem::is_directory(p, ec)) break;
    }
    struct statvfs v;
    if (::statvfs(p.c_str(), &v) != 0) return -1;
    return static_cast<int64_t>(v.f_bavail) * static_cast<int64_t>(v.f_frsize);
}
bool bWriteNative(const std::string& sNative, const std::string& sBytes) {
    std::ofstream out(sNative, std::ios::binary | std::ios::trunc);
    out << sBytes;
    out.close();
    return !out.fail();
}
bool bSameTime(uint64_t a, uint64_t b) {
    return W_FileTime::iCompare(T_FileTime::FromValue(a), T_FileTime::FromValue(b)) == 0;
}
}  // namespace

// ---- file to the client -----------------------------------------------------

bool W_TCP_FileClient::bLocalTimes(const std::string& sNative, uint64_t& ullWriteTime, int64_t& llSize) {
    struct stat st;
    if (!bStat(sNative, st) || !S_ISREG(st.st_mode)) return false;
    ullWriteTime = ullWrite(st);
    llSize = st.st_size;
    return true;
}

bool W_TCP_FileClient::bRecvTransRequest(const uint8_t* p, int iLength) {
    vCloseTransFile();
    if (iLength < 1 + static_cast<int>(sizeof(T_TransBlock)) + 1) return false;
    std::memcpy(&m_tTrans, p + 1, sizeof m_tTrans);
    m_sTransName = sTextAt(p, iLength, 1 + sizeof(T_TransBlock));
    m_sTransNative.clear();
    m_bTransMerge = false;
    m_tTrans.dwAttributes = kArchive;
    if (!N_Platform::bOutsidePath(m_sTransName, m_sTransNative)) {
        iBugOut(0, "WTFC %s refused a file outside the data root [%s]", m_sName.c_str(), m_sTransName.c_str());
        m_sTransNative.clear();
        m_tTrans.iLength = 0;
        return false;
    }
    // Judged by the file it would write: a name the mapping alters says
    // one file and writes another.
    if (const std::string sAltered = sAlteredNamePart(m_sTransName); !sAltered.empty()) {
        iBugOut(0, "WTFC %s refused [%s]: the name holds %s, which its path would not", m_sName.c_str(),
                m_sTransName.c_str(), sAltered.c_str());
        m_sTransNative.clear();
        m_tTrans.iLength = 0;
        return false;
    }
    const E_PushedFile eKind = ePushedFileKind(m_sTransName, m_sTransNative);
    if (eKind == E_PushedFile::kRefuse) {
        iBugOut(0, "WTFC %s refused [%s]: the program-start check's manifest, the data root's lock file, and a "
                "folder in place of them or of a CONFIG.DAT, are never taken from the server",
                m_sName.c_str(), m_sTransName.c_str());
        m_sTransNative.clear();
        m_tTrans.iLength = 0;
        return false;
    }
    m_bTransMerge = eKind == E_PushedFile::kMergeConfig;
    if (m_tTrans.iOffset == -1) {
        m_tTrans.iOffset = 0;
        uint64_t ullW = 0;
        int64_t llSize = 0;
        std::string sPart = m_sTransNative + ".part";
        bool bPart = bLocalTimes(sPart, ullW, llSize);
        // A merged CONFIG.DAT is the user's file, never a copy of the push
        // to resume: only its part counts.
        bool bFinal = !bPart && !m_bTransMerge && bLocalTimes(m_sTransNative, ullW, llSize);
        if (bPart || bFinal) {
            if (bSameTime(ullW, m_tTrans.ullWrite) && llSize == m_tTrans.iSize && bFinal) {
                m_tTrans.iLength = 0;
                return false;  // the client has the file
            }
            if (bSameTime(ullW, m_tTrans.ullWrite) && llSize <= m_tTrans.iSize) {
                if (bFinal && std::rename(m_sTransNative.c_str(), sPart.c_str()) != 0) llSize = 0;
                m_tTrans.iOffset = static_cast<int32_t>(llSize);
                m_tTrans.iLength = m_tTrans.iSize - static_cast<int32_t>(llSize);
            } else {
                m_tTrans.iOffset = 0;
                m_tTrans.iLength = m_tTrans.iSize;
            }
        }
    }
    if (!OpenTrans(m_tTrans.iOffset, m_tTrans.iLength)) {
        m_tTrans.iLength = 0;
        return false;
    }
    vCheckTransEnd();
    return m_iTransFd >= 0;
}

bool W_TCP_FileClient::bSendTransReply(bool bOpen) {
    uint8_t a[10] = {6, 0};
    if (!bOpen) return bSendFrame(a, 2, false);
    a[1] = 1;
    vPutLe32(a + 2, m_tTrans.iOffset);
    vPutLe32(a + 6, m_tTrans.iLength);
    return bSendFrame(a, 10, false);
}

bool W_TCP_FileClient::bRecvTransInfo(const uint8_t* p, int iLength) {
    if (iLength < 2 || p[1] != 1 || iLength < 2 + static_cast<int>(sizeof(T_TransBlock)) ||
        m_sTransNative.empty()) {
        vCloseTransFile();
        return false;
    }
    std::memcpy(&m_tTrans, p + 2, sizeof m_tTrans);
    uint64_t ullW = 0;
    int64_t llSize = 0;
    if (bLocalTimes(m_sTransNative + ".part", ullW, llSize) ||
        (!m_bTransMerge && bLocalTimes(m_sTransNative, ullW, llSize))) {
        if (bSameTime(ullW, m_tTrans.ullWrite) && llSize == m_tTrans.iSize) return bSendTransPosition(0, 0);
        if (!bSameTime(ullW, m_tTrans.ullWrite)) {
            // Offset and length from the server: a sum past 32 bits wants the whole size.
            const int64_t llEnd = int64_t{m_tTrans.iOffset} + m_tTrans.iLength;
            m_tTrans.iLength = m_tTrans.iLength > 0 && llEnd <= INT32_MAX ? static_cast<int32_t>(llEnd) : m_tTrans.iSize;
            m_tTrans.iOffset = 0;
        }
    }
    if (!OpenTrans(m_tTrans.iOffset, m_tTrans.iLength)) {
        vCloseTransFile();
        return false;
    }
    vCheckTransEnd();
    return m_iTransFd >= 0;
}

bool W_TCP_FileClient::bOpenTransFd() {
    std::string sPart = m_sTransNative + ".part";
    m_iTransFd = ::open(sPart.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_iTransFd < 0) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(sPart).parent_path(), ec);
        m_iTransFd = ::open(sPart.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    }
    return m_iTransFd >= 0;
}

bool W_TCP_FileClient::OpenTrans(int32_t iPosition, int32_t iRemaining) {
    if (m_iTransFd >= 0) ::close(std::exchange(m_iTransFd, -1));
    // The size and position come from the server: a size below 0, or a
    // position below 0 (other than -1, the local length) or past the size,
    // is refused before any file is made.
    if (m_tTrans.iSize < 0 || iPosition < -1 || iPosition > m_tTrans.iSize) {
        iBugOut(0, "WTFC %s refused [%s]: position %d of size %d", m_sName.c_str(), m_sTransName.c_str(), iPosition,
                m_tTrans.iSize);
        bSendTransPosition(0, 0);
        m_tTrans.iOffset = 0;
        return false;
    }
    // A push has a bound, and fits on the disk with a margin to spare: a
    // server that sent any size would fill it. A pushed CONFIG.DAT is read
    // whole before it is taken, so its bound is that of a settings file.
    const int64_t llMost = m_bTransMerge ? kMostPushedConfigBytes : kMostPushedBytes;
    const int64_t llFree = m_sTransNative.empty() ? -1 : llFreeBytes(m_sTransNative);
    const bool bTooLarge = int64_t{m_tTrans.iSize} > llMost;
    if (bTooLarge || (llFree >= 0 && llFree < m_tTrans.iSize + kPushDiskMargin)) {
        if (bTooLarge)
            iBugOut(0, "WTFC %s refused [%s]: %d bytes, past the %lld a push%s may bring", m_sName.c_str(),
                    m_sTransName.c_str(), m_tTrans.iSize, static_cast<long long>(llMost),
                    m_bTransMerge ? " of CONFIG.DAT" : "");
        else
            iBugOut(0, "WTFC %s refused [%s]: %d bytes do not fit in the %lld free on the disk with %lld to spare",
                    m_sName.c_str(), m_sTransName.c_str(), m_tTrans.iSize, static_cast<long long>(llFree),
                    static_cast<long long>(kPushDiskMargin));
        vNotePushRefused(m_sTransName, bTooLarge ? E_PushRefusal::kTooLarge : E_PushRefusal::kNoRoom);
        // Nothing of it stays: a part from before is of the same push.
        if (!m_sTransNative.empty()) ::unlink((m_sTransNative + ".part").c_str());
        bSendTransPosition(0, 0);
        m_tTrans.iOffset = 0;
        return false;
    }
    if (m_sTransNative.empty() || !bOpenTransFd()) {
        bSendTransPosition(0, 0);
        m_tTrans.iOffset = 0;
        return false;
    }
    struct stat st;
    if (iPosition == -1)
        iPosition = ::fstat(m_iTransFd, &st) == 0 ? static_cast<int32_t>(std::min<off_t>(st.st_size, INT32_MAX)) : 0;
    // Both at least 0 here: the difference fits.
    if (iRemaining == -1) iRemaining = m_tTrans.iSize - iPosition;
    if (iRemaining < 0 || iPosition < 0) {
        iPosition = 0;
        iRemaining = m_tTrans.iSize;
    }
    if (::ftruncate(m_iTransFd, iPosition) != 0) {
        ::close(std::exchange(m_iTransFd, -1));
        m_tTrans.iLength = 0;
        return false;
    }
    m_tTrans.iOffset = iPosition;
    m_tTrans.iLength = iRemaining;
    vLog("WTFC %s OpenTrans[%s]", m_sName.c_str(), m_sTransName.c_str());
    return true;
}

bool W_TCP_FileClient::bRecvTransData(const uint8_t* p, int iLength) {
    if (m_iTransFd < 0 || iLength < 7) return false;
    int32_t iOffset = iGetLe32(p + 1);
    int n = std::min<int>(p[5] | (p[6] << 8), iLength - 7);
    if (iOffset > m_tTrans.iOffset) {
        bSendTransPosition(m_tTrans.iOffset, m_tTrans.iLength);
        return true;
    }
    if (iOffset < m_tTrans.iOffset) return true;
    if (int64_t{m_tTrans.iOffset} + n > INT32_MAX) {
        iBugOut(0, "WTFC %s refused a chunk of [%s] past 32 bits at %d", m_sName.c_str(), m_sTransName.c_str(),
                m_tTrans.iOffset);
        bSendTransPosition(m_tTrans.iOffset, 0);
        return false;
    }
    for (int iTry = 0; iTry < kChunkWriteTries; ++iTry) {
        if (m_iTransFd < 0 && !bOpenTransFd()) break;
        ssize_t w = ::pwrite(m_iTransFd, p + 7, static_cast<size_t>(n), m_tTrans.iOffset);
        if (w == n) {
            m_tTrans.iOffset += n;
            m_tTrans.iLength -= n;
            vCheckTransEnd();
            return true;
        }
        // A short or failed write: reopen and write the chunk again.
        ::close(std::exchange(m_iTransFd, -1));
    }
    iBugOut(0, "WTFC %s cannot write [%s] at %d", m_sName.c_str(), m_sTransName.c_str(), m_tTrans.iOffset);
    bSendTransPosition(m_tTrans.iOffset, 0);
    return false;
}

void W_TCP_FileClient::vCheckTransEnd() {
    if (m_iTransFd < 0) return;
    if (m_tTrans.iOffset < m_tTrans.iSize && m_tTrans.iLength > 0) return;
    if (bSendTransPosition(m_tTrans.iOffset, 0)) vCloseTransFile();
}

bool W_TCP_FileClient::bSendTransPosition(int32_t iPosition, int32_t iValue) {
    if (iPosition == -1) iPosition = m_tTrans.iOffset;
    uint8_t a[9] = {5};
    vPutLe32(a + 1, iPosition);
    vPutLe32(a + 5, iValue);
    return bSendFrame(a, 9, true);
}

void W_TCP_FileClient::vCloseTransFile() {
    if (m_iTransFd < 0) return;
    struct stat st;
    off_t llLength = ::fstat(m_iTransFd, &st) == 0 ? st.st_size : 0;
    ::close(std::exchange(m_iTransFd, -1));
    std::string sPart = m_sTransNative + ".part";
    if (llLength == 0) {
        ::unlink(sPart.c_str());
    } else {
        if (llLength >= m_tTrans.iSize && m_bTransMerge && !bKeepUserConfigKeys(sPart)) {
            m_tTrans.iLength = 0;
            return;
        }
        T_FileTime c = T_FileTime::FromValue(m_tTrans.ullCreation);
        T_FileTime a = T_FileTime::FromValue(m_tTrans.ullAccess);
        T_FileTime w = T_FileTime::FromValue(m_tTrans.ullWrite);
        W_FileTime().bSetTimes(sPart, &c, &a, &w);
        // Only a whole file takes its name; a part waits for a resume.
        if (llLength >= m_tTrans.iSize) std::rename(sPart.c_str(), m_sTransNative.c_str());
    }
    m_tTrans.iLength = 0;
}

bool W_TCP_FileClient::bKeepUserConfigKeys(const std::string& sPart) {
    const T_PushedConfig t = tMergePushedConfig(m_sTransNative, sPart);
    if (!t.sWhyNot.empty()) {
        // Nothing of a push the settings reader does not take whole replaces
        // the user's file; its bytes are kept beside it to be looked at.
        std::string sPushed;
        if (t.bPushedDamaged && bReadNative(sPart, sPushed))
            sKeepDamagedBytes(m_sTransNative, sPushed, "由伺服器送來, 讀取不完整");
        ::unlink(sPart.c_str());
        iBugOut(0, "WTFC %s pushed [%s] not taken: %s", m_sName.c_str(), m_sTransName.c_str(), t.sWhyNot.c_str());
        return false;
    }
    std::string sKeys;
    for (const std::string& k : t.vChanged) sKeys += (sKeys.empty() ? "" : ",") + k;
    if (!bWriteNative(sPart, t.sMerged)) {
        // Nothing of a push that could not be filtered replaces the user's file.
        iBugOut(0, "WTFC %s pushed [%s] could not be filtered: not taken", m_sName.c_str(), m_sTransName.c_str());
        ::unlink(sPart.c_str());
        return false;
    }
    iBugOut(0, "WTFC %s pushed [%s]: the keys [%s] kept from the user's file", m_sName.c_str(), m_sTransName.c_str(),
            sKeys.c_str());
    return true;
}

// ---- file from the client ----------------------------------------------------

void W_TCP_FileClient::vCloseRetrieve() {
    if (m_iSendFd >= 0) ::close(std::exchange(m_iSendFd, -1));
}

bool W_TCP_FileClient::OpenRetrieve(const uint8_t* p, int iLength) {
    bool bOk = false;
    if (iLength >= 10) {
        m_tSend.iOffset = iGetLe32(p + 1);
        m_tSend.iLength = iGetLe32(p + 5);
        std::string sPath = sTextAt(p, iLength, 9), sNative;
        struct stat st;
        if (m_tSend.iOffset < -1 || (m_tSend.iLength < 1 && m_tSend.iLength != -1)) {
        } else if (!m_policy.bRetrieve || !N_Platform::bOutsidePath(sPath, sNative)) {
            iBugOut(0, "WTFC %s refused to send [%s]", m_sName.c_str(), sPath.c_str());
        } else if (bStat(sNative, st) && S_ISREG(st.st_mode)) {
            m_tSend.iSize = static_cast<int32_t>(st.st_size);
            m_tSend.dwAttributes = kArchive;
            m_sSendPath = sPath;
            T_FileTime c, a, w;
            W_FileTime().bGetTimes(sNative, &c, &a, &w);
            m_tSend.ullCreation = c.ullValue();
            m_tSend.ullAccess = a.ullValue();
            m_tSend.ullWrite = w.ullValue();
            vCloseRetrieve();
            m_iSendFd = ::open(sNative.c_str(), O_RDONLY | O_CLOEXEC);
            struct stat st2;
            bOk = m_iSendFd >= 0 && ::fstat(m_iSendFd, &st2) == 0 && st2.st_size == st.st_size;
            if (bOk) vLog("WTFC %s OpenRetrieve[%s]", m_sName.c_str(), sPath.c_str());
        }
    }
    if (!bOk) {
        m_tSend.iOffset = m_tSend.iLength = m_tSend.iSize = -1;
        m_tSend.ullCreation = m_tSend.ullAccess = m_tSend.ullWrite = ~0ULL;
        m_tSend.dwAttributes = ~0U;
        vCloseRetrieve();
    }
    return bOk;
}

bool W_TCP_FileClient::bSendRetrieveReply(bool bOk) {
    uint8_t a[2 + sizeof(T_TransBlock)] = {9, 0};
    if (!bOk) return bSendFrame(a, 2, false);
    a[1] = 1;
    std::memcpy(a + 2, &m_tSend, sizeof m_tSend);
    if (m_tSend.iOffset < 0) m_tSend.iOffset = 0;
    if (m_tSend.iLength == -1) m_tSend.iLength = m_tSend.iSize - m_tSend.iOffset;
    if (m_tSend.iLength < 0) {
        m_tSend.iOffset = 0;
        m_tSend.iLength = m_tSend.iSize;
    }
    return bSendFrame(a, sizeof a, false);
}

bool W_TCP_FileClient::bRecvRetrievePosition(const uint8_t* p, int iLength) {
    if (m_iSendFd < 0 || iLength < 9) return false;
    int32_t iOffset = iGetLe32(p + 1), iLen = iGetLe32(p + 5);
    if (iOffset < 0) return false;
    if (iLen == -1) iLen = m_tSend.iSize - iOffset;
    if (iLen < 0) return false;
    m_tSend.iOffset = iOffset;
    m_tSend.iLength = iLen;
    if (iLen == 0) vCheckRetrieveEnd();
    return true;
}

bool W_TCP_FileClient::bSendRetrieveChunk() {
    if (m_iSendFd < 0) return false;
    int n = iCapacity() - 7;
    if (m_tSend.iSize < m_tSend.iOffset) {
        m_tSend.iOffset = 0;
        m_tSend.iLength = m_tSend.iSize;
    }
    if (m_tSend.iLength == -1) m_tSend.iLength = m_tSend.iSize - m_tSend.iOffset;
    if (m_tSend.iLength == 0) return false;
    if (m_tSend.iLength < 0) {
        vCloseRetrieve();
        return false;
    }
    int iCount = std::min(n, m_tSend.iLength);
    std::vector<uint8_t> v(static_cast<size_t>(7 + iCount));
    v[0] = 10;
    vPutLe32(v.data() + 1, m_tSend.iOffset);
    v[5] = static_cast<uint8_t>(iCount & 0xFF);
    v[6] = static_cast<uint8_t>(iCount >> 8);
    if (::pread(m_iSendFd, v.data() + 7, static_cast<size_t>(iCount), m_tSend.iOffset) != iCount) {
        vCloseRetrieve();
        return false;
    }
    if (!bSendFrame(v.data(), static_cast<int>(v.size()), false)) return false;
    m_tSend.iOffset += iCount;
    m_tSend.iLength -= iCount;
    return true;
}

void W_TCP_FileClient::vCheckRetrieveEnd() {
    if (m_iSendFd >= 0 && (m_tSend.iLength == 0 || m_tSend.iOffset >= m_tSend.iSize)) vCloseRetrieve();
}

void W_TCP_FileClient::vPaceFileSend() {
    int c = m_iPacing, iSent = 0;
    bool bEarly = false;
    while (iSent < c && !m_bClosed.load() && m_iSendFd >= 0 && m_vPending.empty()) {
        if (iPending() > 3) {
            bEarly = true;
            break;
        }
        if (!bSendRetrieveChunk()) break;
        ++iSent;
        // Let other threads send between chunks.
        m_sendLock.bUnlock();
        m_sendLock.vLock();
    }
    if (iSent == c && m_iPacing < 20)
        ++m_iPacing;
    else if (bEarly && m_iPacing > 0)
        --m_iPacing;
    vCheckTransEnd();
}

// ---- remote commands ----------------------------------------------------------

bool W_TCP_FileClient::RecvCMD(const uint8_t* p, int iLength) {
    if (iLength < 2) return true;
    std::string sText = sTextAt(p, iLength, 2);
    vLog("WTFC %s RecvCMD[%s]", m_sName.c_str(), sText.c_str());
    if (p[1] == 0x81) {
        m_sRemoteText = sText;
        return true;
    }
    int32_t iResult = iRunCommand(p[1], sText);
    uint8_t a[5] = {40};
    vPutLe32(a + 1, iResult);
    return bSendFrame(a, 5, true);
}

int W_TCP_FileClient::iRunCommand(uint8_t bySub, const std::string& sText) {
    auto refuse = [&](const char* pszWhy) {
        iBugOut(0, "WTFC %s remote command 0x%02X refused (%s)", m_sName.c_str(), bySub, pszWhy);
        return -1;
    };
    // The program of a command line: its first word, which must be on the
    // local allow-list. Arguments from the server are never passed on.
    auto program = [&](std::string& sProgram) {
        sProgram = sText.substr(0, sText.find(' '));
        return std::find(m_policy.vAllowedPrograms.begin(), m_policy.vAllowedPrograms.end(), sProgram) !=
               m_policy.vAllowedPrograms.end();
    };
    auto fenced = [&](const std::string& sName, std::string& sNative) {
        return N_Platform::bOutsidePath(sName, sNative);
    };
    W_Process* pProcess = m_rOwner.pProcess();
    std::string sNative, sProgram;
    switch (bySub) {
    case 0x80:
        return refuse("no session end from the server");
    case 0xFE:
        return refuse("the current folder stays");
    case 0xFA:
    case 0xFB:
    case 0xFC:
    case 0xFD: {
        if (!m_policy.bFiles) return refuse("file commands are off");
        if (bySub == 0xFB) {
            size_t i = sText.find(' ');
            if (i == std::string::npos) return -1;
            size_t j = sText.find_first_not_of(' ', i);
            std::string sOld = sText.substr(0, i), sNew = j == std::string::npos ? "" : sText.substr(j), sNewNative;
            if (!fenced(sOld, sNative) || !fenced(sNew, sNewNative)) return refuse("outside the data root");
            if (ePushedFileKind(sOld, sNative) != E_PushedFile::kTake ||
                ePushedFileKind(sNew, sNewNative) != E_PushedFile::kTake ||
                bRenameBringsNodeCopy(sNative, sNewNative))
                return refuse("the manifest and CONFIG.DAT are not renamed from the server");
            return std::rename(sNative.c_str(), sNewNative.c_str()) == 0 ? 0 : -1;
        }
        if (!fenced(sText, sNative)) return refuse("outside the data root");
        if (ePushedFileKind(sText, sNative) != E_PushedFile::kTake)
            return refuse("the manifest and CONFIG.DAT are not deleted from the server");
        if (bySub == 0xFA) return ::rmdir(sNative.c_str()) == 0 ? 0 : -1;
        struct stat st;
        if (::lstat(sNative.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return -1;
        return ::unlink(sNative.c_str()) == 0 ? 0 : -1;
    }
    case 0xFF:
        if (!m_policy.bShell) return refuse("remote shell is off");
        if (!pProcess || !program(sProgram)) return refuse("program not allowed");
        pProcess->vSetAllowedPrograms(m_policy.vAllowedPrograms);
        return pProcess->bRunCommand(sProgram.c_str()) ? 0 : -1;
    default:
        if (!m_policy.bExec) return refuse("remote program start is off");
        if (!pProcess || !program(sProgram)) return refuse("program not allowed");
        if (bySub == 0xF8) return pProcess->bStartChild(sProgram.c_str()) ? 0 : -1;
        if (bySub == 0xF9) {
            pProcess->bRestart(sProgram.c_str());
            return -1;  // returns only when the replacement failed
        }
        return pProcess->bSpawn(sProgram.c_str(), bySub) ? 0 : -1;
    }
}

// ---- recording and replay ------------------------------------------------------

void W_TCP_FileClient::vWriteRecords() {
    if (!m_pRecord || !m_pRecordFile) return;
    std::vector<uint8_t> v(0x10000);
    while (!m_pRecord->bEmpty()) {
        int n = m_pRecord->iPop(static_cast<int>(v.size()), v.data());
        if (n <= 0 || n > 0xFFFF) continue;
        uint8_t h[2] = {static_cast<uint8_t>(n & 0xFF), static_cast<uint8_t>(n >> 8)};
        if (std::fwrite(h, 1, 2, m_pRecordFile) != 2 ||
            std::fwrite(v.data(), 1, static_cast<size_t>(n), m_pRecordFile) != static_cast<size_t>(n)) {
            // The packet is lost; writing goes on at the file's end.
            std::clearerr(m_pRecordFile);
            std::fseek(m_pRecordFile, 0, SEEK_END);
        }
    }
    std::fflush(m_pRecordFile);
}

bool W_TCP_FileClient::bReplayPackets(int iCount) {
    if (!bIsReplaying()) return false;
    std::vector<uint8_t> v(0x10000);
    for (int i = 0; iCount <= 0 || i < iCount; ++i) {
        uint8_t h[2];
        if (std::fread(h, 1, 2, m_pReplay) != 2) {
            vLog("重播共讀到[%d]包", m_iReplayed);
            m_iReplayed = 0;
            std::fclose(std::exchange(m_pReplay, nullptr));
            return false;
        }
        int n = h[0] | (h[1] << 8);
        if (n > kReplayMaxRecord) {
            std::fseek(m_pReplay, n, SEEK_CUR);
            continue;
        }
        if (std::fread(v.data(), 1, static_cast<size_t>(n), m_pReplay) != static_cast<size_t>(n)) continue;
        if (n > 0 && m_receive.bPush(v.data(), n)) ++m_iReplayed;
    }
    return true;
}

void W_TCP_FileClient::vReplayThread(int iPeriodMs, int iCount) {
    N_Platform::vNameCurrentThread("FileReplay");
    uint32_t dwLast = N_Platform::dwGetTickCount();
    bool bFirst = true;
    while (bIsReplaying() && !m_bStop.load()) {
        uint32_t dwNow = N_Platform::dwGetTickCount();
        if (bFirst || N_Platform::bTickElapsed(dwNow, dwLast, static_cast<uint32_t>(iPeriodMs))) {
            bFirst = false;
            dwLast = dwNow;
            if (!bReplayPackets(iCount)) break;
        }
        N_Platform::vSleep(1);
    }
    m_bRunning = false;
}

bool W_TCP_FileClient::bStartReplay(int iPeriodMs, int iCount) {
    if (!bIsReplaying() || m_replayThread.joinable()) return false;
    m_bRunning = true;
    m_replayThread = std::thread(&W_TCP_FileClient::vReplayThread, this, std::max(0, iPeriodMs), iCount);
    return true;
}
