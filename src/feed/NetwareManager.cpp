#include "feed/NetwareManager.h"

#include "feed/RequestPackets.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "platform/Big5.h"
#include "platform/Clock.h"
#include "platform/SocketSys.h"
#include "platform/WinPath.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

constexpr const char* kSourceFile = "WNet/Netware";
constexpr const char* kNodeFile = "bkiv\\info\\codeip.prn";

std::vector<uint8_t> vControl(char cKind, const std::string& sNode, int iSize) {
    std::vector<uint8_t> v(size_t(iSize), 0);
    v[0] = 0x5C;
    v[1] = static_cast<uint8_t>(cKind);
    std::memcpy(v.data() + 2, sNode.data(), std::min<size_t>(8, sNode.size()));
    return v;
}

bool bWindowOut(uint32_t dwNow, uint32_t dwStart, uint32_t dwEnd) {
    // Outside [start, end] read as a range that may wrap.
    return dwStart <= dwEnd ? (dwNow < dwStart || dwNow > dwEnd) : (dwNow > dwEnd && dwNow < dwStart);
}

}  // namespace

C_NetwareManager& rNetwareManager() {
    static C_NetwareManager s;
    return s;
}

std::string C_NetwareManager::sNodeField(const uint8_t* p) {
    const char* q = reinterpret_cast<const char*>(p);
    return std::string(q, strnlen(q, 8));
}

void C_NetwareManager::vSetNode(const std::string& s) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    m_sNodeId = s.substr(0, 8);
}

std::string C_NetwareManager::sNodeId() {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    return m_sNodeId;
}

std::string C_NetwareManager::sNodeFolder() { return sNodeId() + "\\"; }

void C_NetwareManager::vSetNodeID() {
    // The first card with a hardware address (the loopback has none).
    std::string sCard;
    int i = 0;
    for (const N_Platform::T_Adapter& a : N_Platform::vListAdapters()) {
        if (a.bLoopback || a.iMacLength < 6) continue;
        bool bZero = true;
        for (int k = 0; k < 6; ++k) bZero = bZero && a.abyMac[k] == 0;
        if (bZero) continue;
        iBugOut(0, "UDP網卡[%d][%02X%02X%02X%02X%02X%02X]", i++, a.abyMac[0], a.abyMac[1], a.abyMac[2], a.abyMac[3],
                a.abyMac[4], a.abyMac[5]);
        if (sCard.empty()) {
            char sz[9];
            std::snprintf(sz, sizeof sz, "%02X%02X%02X%02X", a.abyMac[5], a.abyMac[4], a.abyMac[3], a.abyMac[2]);
            sCard = sz;
        }
    }
    iBugOut(0, sCard.empty() ? "★★★C_NetwareManager_NONE[%s]" : "★C_NetwareManager_UDP[%s]", sCard.c_str());
    std::error_code ec;
    std::filesystem::create_directories(N_Platform::sNativePath("bkiv\\info"), ec);
    std::string sId = sCard;
    if (!N_Platform::bPathExists(kNodeFile)) {
        FILE* f = N_Platform::pOpenFile(kNodeFile, "wb");
        if (!f) iBugOut(0, "[C_NetwareManager]檔案開啟有誤[%s][%d]", kSourceFile, __LINE__);
        else {
            if (std::fwrite(sCard.data(), 1, sCard.size(), f) != sCard.size())
                iBugOut(0, "[C_NetwareManager]檔案寫入有誤[%s][%d]", kSourceFile, __LINE__);
            std::fclose(f);
        }
    } else if (FILE* f = N_Platform::pOpenFile(kNodeFile, "rb")) {
        // A stored id stays in force after the card changes; as many bytes
        // as the card's id has are read, so without a card the id is empty.
        char sz[9] = {};
        const size_t n = sCard.empty() ? 0 : std::fread(sz, 1, sCard.size(), f);
        std::fclose(f);
        if (n == 0 && !sCard.empty()) iBugOut(0, "[C_NetwareManager]檔案讀取有誤[%s][%d]", kSourceFile, __LINE__);
        else sId.assign(sz, n);
    } else {
        iBugOut(0, "[C_NetwareManager]檔案開啟有誤[%s][%d]", kSourceFile, __LINE__);
    }
    vSetNode(sId);
}

void C_NetwareManager::vSetNodeIDFromCommandLine(const std::string& sText) {
    std::string s = sText.substr(0, 8);
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    vSetNode(s);
}

void C_NetwareManager::vResetClientRegistry() {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    m_nMaxClientNo = m_nCurClientNo = 0;
    m_mRegistry.clear();
}

void C_NetwareManager::vSetMaxClientNo(int iMax) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    m_nMaxClientNo = static_cast<int16_t>(std::max(0, std::min<int>(iMax, kMaxClients)));
}

int16_t C_NetwareManager::nCurClientNo() {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    return m_nCurClientNo;
}

int16_t C_NetwareManager::nMaxClientNo() {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    return m_nMaxClientNo;
}

bool C_NetwareManager::bRegistered(const std::string& sNode) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    return m_mRegistry.count(sNode) != 0;
}

int C_NetwareManager::ClientRegister(const std::string& sNode, bool bQuiet, bool bTool) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (m_nMaxClientNo > kMaxClients) m_nMaxClientNo = kMaxClients;
    auto it = m_mRegistry.find(sNode);
    if (bQuiet && bTool) {
        if (it != m_mRegistry.end()) it->second.byAlive = 1;
        return 2;
    }
    if (it != m_mRegistry.end() && !bTool) {
        it->second.byAlive = 1;
        return 2;
    }
    if (it == m_mRegistry.end() && bTool) m_iToolCount = 0;
    if (m_nCurClientNo >= m_nMaxClientNo) return 0;
    m_mRegistry.emplace(sNode, T_ClientEntry{});
    ++m_nCurClientNo;
    if (bTool) {
        ++m_iToolCount;
        iBugOut(0, "[網路版連線] [TOOL] [%s]已連線數[%d]  註冊表client數[%d]", sNode.c_str(), m_iToolCount,
                static_cast<int>(m_mRegistry.size()));
    }
    return 1;
}

int C_NetwareManager::ClientLogout(const std::string& sNode, bool bAll) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (m_nMaxClientNo > kMaxClients) m_nMaxClientNo = kMaxClients;
    if (m_nCurClientNo > m_nMaxClientNo) m_nCurClientNo = m_nMaxClientNo;
    auto it = m_mRegistry.find(sNode);
    if (it == m_mRegistry.end() && !bAll) return 0;
    if (it != m_mRegistry.end()) {
        m_mRegistry.erase(it);
        if (m_nCurClientNo > 0) --m_nCurClientNo;
    }
    if (bAll) m_iToolCount = 0;
    return -1;
}

int C_NetwareManager::iAnswerClientRegister(const std::string& sNode, bool bQuiet, bool bTool) {
    int iResult = ClientRegister(sNode, bQuiet, bTool);
    if (bQuiet) return iResult;
    if (iResult == 2) iBugOut(0, "[網路版連線]ClientRegister[%s]已經在註冊表中", sNode.c_str());
    else if (iResult == 1) iBugOut(0, "[網路版連線]ClientRegister[%s]註冊成功", sNode.c_str());
    if (iResult == 1 || iResult == 2) {
        const uint32_t dwNow = N_Platform::dwGetTickCount();
        const bool bSaveOn = !m_tHooks.fnServerSave || m_tHooks.fnServerSave();
        if (bSaveOn && (!m_bSaveTimerSet || N_Platform::iTickDiff(dwNow, m_dwSaveDue) >= 0)) {
            iBugOut(0, "[網路版連線]Client[%s]登入，存CVS_檔", sNode.c_str());
            if (m_tHooks.fnSaveStatusFiles) m_tHooks.fnSaveStatusFiles();
            m_bSaveTimerSet = true;
            m_dwSaveDue = dwNow + kSaveEveryMs;
            N_System::N_Channel::C_Channel c;
            c.iOpenBroadcaster("Client登入");
            const char szText[] = "Client登入";
            c.iSend(szText, sizeof szText);
            c.vClose();
            iBugOut(0, "[網路版連線]DS存CVS_檔完畢");
        } else {
            iBugOut(0, "[網路版連線]Client[%s]登入，但沒有TimeOut，所以不寫CVS_檔", sNode.c_str());
        }
    }
    if (iResult == 2) iResult = 1;
    else if (iResult == 1) iBugOut(0, "[網路版連線]告知Client[%s]可以登入", sNode.c_str());
    std::vector<uint8_t> v = vControl('/', sNode, 31);
    v[10] = static_cast<uint8_t>(iResult);
    v[11] = static_cast<uint8_t>(static_cast<uint16_t>(iResult) >> 8);
    vSend(v.data(), 31);
    return iResult;
}

int C_NetwareManager::iAnswerClientLogout(const std::string& sNode, bool bAll) {
    iBugOut(0, "[網路版連線]回應Client[%s]登出要求", sNode.c_str());
    const int iResult = ClientLogout(sNode, bAll);
    iBugOut(0, iResult == -1 ? "[網路版連線]ClientLogout[%s]成功" : "[網路版連線]ClientLogout[%s]沒註冊", sNode.c_str());
    std::vector<uint8_t> v = vControl('#', sNode, 12);
    const uint16_t w = static_cast<uint16_t>(static_cast<int16_t>(iResult));
    v[10] = static_cast<uint8_t>(w);
    v[11] = static_cast<uint8_t>(w >> 8);
    vSend(v.data(), 12);
    return iResult;
}

void C_NetwareManager::vReSetClientNodeID() {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    for (auto& [sNode, e] : m_mRegistry) {
        iBugOut(0, "[網路版連線]Client[%s]vReSetClientNodeID()", sNode.c_str());
        e.byAlive = 0;
        e.dwWindowStart = dwNow;
        e.dwWindowEnd = dwNow + kAnswerWindowMs;
    }
}

void C_NetwareManager::vRemoveInvalidClients() {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    for (auto it = m_mRegistry.begin(); it != m_mRegistry.end();) {
        if (it->second.byAlive == 0 && bWindowOut(dwNow, it->second.dwWindowStart, it->second.dwWindowEnd)) {
            iBugOut(0, "[網路版連線]Client[%s]連線無效，從註冊表中刪除 Alive=[%d]", it->first.c_str(), it->second.byAlive);
            it = m_mRegistry.erase(it);
            if (m_nCurClientNo > 0) --m_nCurClientNo;
        } else {
            ++it;
        }
    }
}

std::string C_NetwareManager::sNodeListText() {
    if (!bDataServer()) {
        iBugOut(0, "Not A KIV_Server !!");
        return "";
    }
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    std::string sOut;
    auto vLine = [&](const char* pszFormat, auto... a) {
        char sz[50];
        std::snprintf(sz, sizeof sz, pszFormat, a...);
        iBugOut(0, "%s", sz);
        sOut += sz;
        sOut += '\n';
    };
    vLine("KIV_Server NodeID=[%s]", m_sNodeId.c_str());
    vLine("MaxClientNo=<%d>", int(m_nMaxClientNo));
    vLine("CurClientNo=<%d>", int(m_nCurClientNo));
    int i = 0;
    for (const auto& [sNode, e] : m_mRegistry) vLine("[%3d] NodeID=[%s]", ++i, sNode.c_str());
    return sOut;
}

void C_NetwareManager::vSend(const uint8_t* p, int n) {
    if (m_tHooks.fnSend) m_tHooks.fnSend(p, n);
    else iBugOut(0, "[網路版連線] LAN relay not attached: %d bytes not sent", n);
}

void C_NetwareManager::vSleep(uint32_t dw) {
    if (m_tHooks.fnSleep) m_tHooks.fnSleep(dw);
    else N_Platform::vSleep(dw);
}

void C_NetwareManager::vSendRegisterRequest(const std::string& sNode, bool bQuiet) {
    const std::vector<uint8_t> v = vControl(bQuiet ? '%' : '?', sNode, 10);
    vSend(v.data(), 10);
}

void C_NetwareManager::vSendLogoutRequest(const std::string& sNode) {
    iBugOut(0, "[網路版連線]發Client[%s]登出要求", sNode.c_str());
    const std::vector<uint8_t> v = vControl('!', sNode, 10);
    vSend(v.data(), 10);
}

bool C_NetwareManager::bRegisteredSender(const std::string& sSender) {
    if (sSender.empty()) return false;
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    for (const auto& [sNode, e] : m_mRegistry)
        if (e.sSender == sSender) return true;
    return false;
}

void C_NetwareManager::vNoteSender(const std::string& sNode, const std::string& sSender) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    auto it = m_mRegistry.find(sNode);
    if (it != m_mRegistry.end() && !sSender.empty()) it->second.sSender = sSender;
}

bool C_NetwareManager::bSenderMatches(const std::string& sNode, const std::string& sSender) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    auto it = m_mRegistry.find(sNode);
    return it == m_mRegistry.end() || it->second.sSender.empty() || it->second.sSender == sSender;
}

void C_NetwareManager::vProcessLanPacket(int n, const uint8_t* p, bool bSessionRealTime, const std::string& sSender) {
    if (!p || n < 1) return;
    const bool bServer = bDataServer();
    if (p[0] == 0x5C) {
        if (n < 10) return;
        const std::string sNode = sNodeField(p + 2);
        const char c = static_cast<char>(p[1]);
        const bool bTool = m_tHooks.fnToolPackets && m_tHooks.fnToolPackets();
        if (bServer) {
            switch (c) {
            case '?':
                iAnswerClientRegister(sNode, false, false);
                vNoteSender(sNode, sSender);
                if (m_tHooks.fnDownloadStateNotice) m_tHooks.fnDownloadStateNotice();
                return;
            case '%':
                iAnswerClientRegister(sNode, true, false);
                vNoteSender(sNode, sSender);
                return;
            case '!':
                // Only the node itself logs out: not another host naming it.
                if (!bSenderMatches(sNode, sSender)) {
                    iBugOut(0, "[網路版連線]Client[%s]登出要求來源不符[%s]，不處理", sNode.c_str(), sSender.c_str());
                    return;
                }
                iAnswerClientLogout(sNode, false);
                return;
            case '$':
            case '&':
            case '^':
                // The test tool's packets log in, out and again for any node:
                // only where a local setting lets the tool in.
                if (!bTool) {
                    iBugOut(0, "[網路版連線] [TOOL] 測試工具封包[%c]未啟用，不處理", c);
                    return;
                }
                if (c == '$') {
                    iBugOut(0, "[網路版連線] [TOOL] 收到Client登出要求");
                    iAnswerClientLogout(sNode, true);
                } else if (c == '^') {
                    iBugOut(0, "[網路版連線] [TOOL] ◢收到client重登通知 目前登入數=[%d]", m_iToolCount);
                    iAnswerClientRegister(sNode, true, true);
                } else if (n >= 11) {
                    const int iCount = p[10];
                    iBugOut(0, "[網路版連線] [TOOL] 收到Client登入要求 次數=[%d]", iCount);
                    for (int i = 0; i < iCount && m_iToolCount < iCount; ++i) {
                        iAnswerClientRegister(sNode, false, true);
                        if (m_tHooks.fnDownloadStateNotice) m_tHooks.fnDownloadStateNotice();
                    }
                }
                return;
            default: return;
            }
        }
        if ((c == '/' || c == '#') && n >= 12 && sNode == sNodeId()) {
            const int16_t nResult = static_cast<int16_t>(p[10] | (p[11] << 8));
            m_nLoginStatus = nResult;
            if (c == '/') {
                switch (nResult) {
                case 0: iBugOut(0, "◢█◣人數已達上限,不給登"); break;
                case 1: iBugOut(0, "◢█◣還有空位,可以登入"); break;
                case 2: iBugOut(0, "◢█◣你還活著,不需要重登"); break;
                case -1: iBugOut(0, "◢█◣見鬼了,收到封包還說沒反應"); break;
                default: iBugOut(0, "◢█◣收到什麼鬼封包?[%d]", nResult); break;
                }
            }
        }
        return;
    }
    if (!bServer) return;
    if (!bRegisteredSender(sSender)) {
        iBugOut(0, "[網路版連線] 未註冊來源[%s]的要求 %02X 不處理", sSender.c_str(), p[0]);
        return;
    }
    if (p[0] == 0xD1) {
        if (!m_tHooks.fnServeLanRequest || !m_tHooks.fnServeLanRequest(p, n))
            iBugOut(0, "[網路版連線] LAN request %02X %02X not served", p[0], n > 1 ? p[1] : 0);
        return;
    }
    // Everything else a client sends goes on to the quote server: its
    // subscriptions, status requests and named commands.
    if (bSessionRealTime) N_Feed::iSendPacketToTS(p, static_cast<uint16_t>(n), 0);
}

void C_NetwareManager::vPollLanEvents(int iCount) {
    if (bDataServer()) {
        m_nLoginStatus = -1;
        return;
    }
    uint8_t ab[2078];
    for (int i = 0; i < iCount && m_tHooks.fnPollRecord; ++i) {
        const int n = m_tHooks.fnPollRecord(ab, sizeof ab);
        if (n > 0) vProcessLanPacket(n, ab, false);
    }
}

int C_NetwareManager::iClientLogin() {
    m_nLoginStatus = -1;
    for (int iTry = 0; iTry < 20; ++iTry) {
        vSendRegisterRequest(sNodeId(), false);
        const uint32_t dwStart = N_Platform::dwGetTickCount();
        while (!N_Platform::bTickElapsed(N_Platform::dwGetTickCount(), dwStart, 1980)) {
            vSleep(1);
            vPollLanEvents(100);
            if (m_nLoginStatus.load() != -1) return m_nLoginStatus.load();
        }
    }
    return -1;
}

void C_NetwareManager::vClientLogout() {
    if (m_nLoginStatus.load() != 1) return;
    for (int iTry = 0; iTry < 6; ++iTry) {
        vSendLogoutRequest(sNodeId());
        const uint32_t dwStart = N_Platform::dwGetTickCount();
        while (!N_Platform::bTickElapsed(N_Platform::dwGetTickCount(), dwStart, 990)) {
            vPollLanEvents(200);
            if (m_nLoginStatus.load() != 1) {
                std::fprintf(stdout, "\nNetLogout Confirmed !!");
                return;
            }
            vSleep(1);
        }
    }
}
