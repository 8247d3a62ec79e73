#include "download/TeleTransfer.h"

#include "download/DailyDownload.h"
#include "download/TeleFiles.h"
#include "download/TeleSystem.h"
#include "feed/LtsSessionHolder.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "foundation/Packages.h"
#include "platform/Clock.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

constexpr const char* kTransferCommandChannel = "Command to C_ExDB";
constexpr const char* kTransferMessageChannel = "連線的訊息顯示";

bool bTransferWord(const char* pszAfterColon, const char* pszWord) {
    return strncasecmp(pszAfterColon, pszWord, std::strlen(pszWord)) == 0;
}

// The name has the extension: longer than it plus the dot, the dot before it.
bool bTransferHasExtension(const std::string& s, const char* pszExt) {
    const size_t n = std::strlen(pszExt);
    return s.size() > n + 1 && s[s.size() - n - 1] == '.' && strcasecmp(s.c_str() + s.size() - n, pszExt) == 0;
}

}  // namespace

C_TeleTransfer::C_TeleTransfer(std::function<void(const uint8_t*, int)> fnSend) : m_fnSend(std::move(fnSend)) {}

C_TeleTransfer::~C_TeleTransfer() { vEndRun(); }

void C_TeleTransfer::vBeginRun() {
    // Fresh queues: nothing left from a run that ended early is read.
    vEndRun();
    m_pCommands = std::make_unique<N_System::N_Channel::C_Channel>();
    m_pMessages = std::make_unique<N_System::N_Channel::C_Channel>();
    m_pCommands->iOpenListener(kTransferCommandChannel);
    m_pMessages->iOpenListener(kTransferMessageChannel);
}

void C_TeleTransfer::vEndRun() {
    m_pCommands.reset();
    m_pMessages.reset();
}

void C_TeleTransfer::vRestartWindow() { m_dwWindowStart = N_Platform::dwGetTickCount(); }

std::string C_TeleTransfer::sModeAnswer(int32_t lFirst, int32_t lLast, int iCode) {
    std::string s("MODE", 4);
    s.push_back('\0');
    auto vPut16 = [&](int32_t l) {
        s.push_back(static_cast<char>(l & 0xFF));
        s.push_back(static_cast<char>((l >> 8) & 0xFF));
    };
    vPut16(iCode);
    vPut16(lFirst);
    vPut16(lLast);
    s.append("VEXATIME", 8);
    s.push_back('\0');
    return s;
}

int C_TeleTransfer::iProcessCommand(const uint8_t* pData, uint32_t uLength, int32_t lFirst, int32_t lLast,
                                    int iCode) {
    if (!pData || uLength == 0) {
        iBugOut(0, "iProcessCommand[NULL] ERROR_FOUND");
        return FAILED;
    }
    const char* psz = reinterpret_cast<const char*>(pData);
    const size_t uText = strnlen(psz, uLength);
    const std::string sText(psz, uText);
    // Bytes after the text's NUL (READ's status).
    const uint32_t uAfter = uText + 1 < uLength ? uLength - static_cast<uint32_t>(uText) - 1 : 0;
    if (uAfter > 0) {
        std::string sHex;
        for (uint32_t i = 0; i < uAfter && i < 16; ++i) {
            char sz[4];
            std::snprintf(sz, sizeof(sz), "%02X,", pData[uText + 1 + i]);
            sHex += sz;
        }
        iBugOut(0, "iProcessCommand[%s][%s] START", sText.c_str(), sHex.c_str());
    } else {
        iBugOut(0, "iProcessCommand[%s] START", sText.c_str());
    }
    if (sText.empty() || sText[0] != ':') {
        iBugOut(0, "iProcessCommand[%s] OK", sText.c_str());
        return GO_ON;
    }
    const char* pszCmd = sText.c_str() + 1;
    if (bTransferWord(pszCmd, "DONE")) {
        iBugOut(0, "iProcessCommand[%s] OK LEAVE", pszCmd);
        return LEAVE;
    }
    if (bTransferWord(pszCmd, "READ")) {
        if (uAfter == 0) {
            iBugOut(0, "iProcessCommand[%s] ERROR__Size", pszCmd);
            return FAILED;
        }
        const std::string sName = sText.size() > 6 ? sText.substr(6) : std::string();
        const uint8_t byStatus = pData[uText + 1];
        std::string sNative;
        if (byStatus == 0) {
            // Not whole: the file goes, when its name lies inside the data root.
            if (bResolveReceivedFile(sName, sNative)) {
                std::error_code ec;
                std::filesystem::remove(sNative, ec);
            }
            iBugOut(0, "iProcessCommand[%s] ERROR_FOUND", pszCmd);
            return FAILED;
        }
        if (byStatus == 1) {
            if (strncasecmp(sName.c_str(), "EMERGY.DOC", 10) == 0) g_bEmergencyDocArrived = true;
            else if (strncasecmp(sName.c_str(), "EMERGY.EXE", 10) == 0) g_bEmergyExeArrived = true;
            else if (strncasecmp(sName.c_str(), "EMERGY1.EXE", 11) == 0) g_bEmergy1ExeArrived = true;
            else if (bTransferHasExtension(sName, "PKZ") && bResolveReceivedFile(sName, sNative))
                bAddPackageFile(PACKAGE_PKZ, sName.c_str());
            else if (bTransferHasExtension(sName, "PLZ") && bResolveReceivedFile(sName, sNative))
                bAddPackageFile(PACKAGE_PLZ, sName.c_str());
        }
        iBugOut(0, "iProcessCommand[%s] OK", pszCmd);
        return GO_ON;
    }
    if (bTransferWord(pszCmd, "MODE")) {
        const std::string s = sModeAnswer(lFirst, lLast, iCode);
        if (m_fnSend) m_fnSend(reinterpret_cast<const uint8_t*>(s.data()), static_cast<int>(s.size()));
        else iSendToLiveSession(reinterpret_cast<const uint8_t*>(s.data()), static_cast<int>(s.size()), 0);
        iBugOut(0, "iProcessCommand[%s] OK", pszCmd);
        return GO_ON;
    }
    // Every other word is the server's maintenance command.
    int r = FAILED;
    try {
        r = rTeleCommands().iRunCommand(pszCmd, lFirst, lLast, iCode);
    } catch (...) {
        iBugOut(0, "C_ExDB exception");
        return FAILED;
    }
    if (r == GO_ON) iBugOut(0, "iProcessCommand[%s] OK", pszCmd);
    return r;
}

int C_TeleTransfer::iPollCommand(int32_t lFirst, int32_t lLast, int iCode) {
    const unsigned char* p = nullptr;
    int n = 0;
    if (m_pCommands && m_pCommands->bFront(p, n)) {
        int iResult = FAILED;
        if (p && n > 0) iResult = iProcessCommand(p, static_cast<uint32_t>(n), lFirst, lLast, iCode);
        else iBugOut(0, "[EXDB] Channel Data Error");
        m_pCommands->vPopFront();
        vRestartWindow();
        return iResult;
    }
    if (m_pMessages && m_pMessages->bFront(p, n)) {
        m_pMessages->vPopFront();
        vRestartWindow();
    }
    return GO_ON;
}

bool C_TeleTransfer::bCommandLoop(int32_t lFirst, int32_t lLast, int iCode) {
    vRestartWindow();
    for (;;) {
        vTeleSleep(1);
        const int r = iPollCommand(lFirst, lLast, iCode);
        if (r == LEAVE) {
            iBugOut(0, "C_ExDB LEAVE");
            return true;
        }
        if (r == FAILED) {
            iBugOut(0, "C_ExDB ERROR_FOUND");
            return false;
        }
        // The window holds its end: 5,000 ms after the last message.
        if (static_cast<uint32_t>(N_Platform::dwGetTickCount() - m_dwWindowStart) > kWindowMs) {
            iBugOut(0, "C_ExDB TimeOut");
            return false;
        }
    }
}

bool C_TeleTransfer::bRunSession(int32_t lFirst, int32_t lLast, int iCode) {
    if (!m_pCommands) vBeginRun();
    try {
        rTeleCommands().vSessionStarts();
        return bCommandLoop(lFirst, lLast, iCode);
    } catch (...) {
        iBugOut(0, "[EXDB] 失敗 F=[%d]L=[%d]A=[%d]", lFirst, lLast, iCode);
        return false;
    }
}
