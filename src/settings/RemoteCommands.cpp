#include "settings/RemoteCommands.h"

#include "display/MessageBoxes.h"
#include "display/TextOut.h"
#include "feed/RequestPackets.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "foundation/Packages.h"
#include "frame/ScreenHelpers.h"
#include "platform/Big5.h"
#include "platform/WinPath.h"

#include <strings.h>

#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

constexpr const char* kRemoteMessageChannel = "連線的訊息顯示";
// A longer name is no file name of this program's.
constexpr size_t kRemoteNameMax = 255;

class C_ProgramCommandHost : public I_RemoteCommandHost {
public:
    void vSendToServer(const void* pData, uint16_t wLength) override { N_Feed::iSendPacketToTS(pData, wLength, 0); }
    void vBeepAndWait(uint32_t dwMs) override { N_Frame::vBeepAndWait(dwMs); }
    int iFontSize() override { return ::iGetFontSize(); }
    void vPlaceMessageAreas(int iFirstX, int iFirstY, int iSecondX, int iSecondY) override {
        T_MessageAreas t;
        t.iStatusX = iFirstX;
        t.iStatusY = iFirstY;
        t.iCommodityX = iSecondX;
        t.iCommodityY = iSecondY;
        vSetMessageAreas(t);
    }
    void vShowStatus(const std::string& sText) override { vShowStatusBox(sText); }
    void vBroadcastMessage(const std::string& sText) override {
        N_System::N_Channel::C_Channel tOut;
        tOut.iOpenBroadcaster(kRemoteMessageChannel);
        tOut.iSend(sText.c_str(), static_cast<int>(sText.size() + 1));
    }
};

C_ProgramCommandHost g_tProgramCommandHost;

// The command words in the order they are matched, each over its own
// length, and where the argument starts after the text's ':'. DONE, READ
// and MODE are the transfer's own.
enum E_RemoteWord { WORD_COPY, WORD_DEL, WORD_REVER, WORD_SEND, WORD_PRINT, WORD_VER, WORD_CHDIR, WORD_REN, WORD_DOS };
struct T_RemoteWord {
    const char* pszWord;
    size_t uArgument;
    E_RemoteWord eWord;
};
constexpr T_RemoteWord kRemoteWords[] = {
    {"COPY", 5, WORD_COPY}, {"DEL", 4, WORD_DEL},     {"REVER", 6, WORD_REVER}, {"SEND", 0, WORD_SEND}, {"PRINT", 5, WORD_PRINT},
    {"VER", 0, WORD_VER},   {"CHDIR", 6, WORD_CHDIR}, {"REN", 4, WORD_REN},     {"DOS", 4, WORD_DOS}};

// A name of the server: the leading run of bytes 0x21-0x7F from uPos; uPos
// is left on the byte that ended it.
std::string sRemoteName(const std::string& s, size_t& uPos) {
    const size_t uStart = uPos;
    while (uPos < s.size() && static_cast<unsigned char>(s[uPos]) >= 0x21 && static_cast<unsigned char>(s[uPos]) <= 0x7F)
        ++uPos;
    return s.substr(uStart, uPos - uStart);
}

// The names of an argument, each followed by one separator.
std::vector<std::string> vRemoteNames(const std::string& s, int iCount) {
    std::vector<std::string> v;
    size_t uPos = 0;
    for (int i = 0; i < iCount; ++i) {
        v.push_back(sRemoteName(s, uPos));
        if (uPos < s.size()) ++uPos;
    }
    return v;
}

bool bPlainRemoteName(const std::string& s) {
    return !s.empty() && s.find_first_of("\\/:") == std::string::npos && s != "." && s != "..";
}

}  // namespace

C_RemoteCommands::C_RemoteCommands(I_RemoteCommandHost* pHost)
    : m_rHost(pHost ? *pHost : static_cast<I_RemoteCommandHost&>(g_tProgramCommandHost)) {}

C_RemoteCommands::~C_RemoteCommands() = default;

void C_RemoteCommands::vSessionStarts() { m_sFolder.clear(); }

bool C_RemoteCommands::bResolve(const std::string& sName, std::string& sNative) const {
    const std::string sPath = m_sFolder.empty() ? sName : m_sFolder + "\\" + sName;
    if (!sName.empty() && sPath.size() <= kRemoteNameMax && sName.find(':') == std::string::npos &&
        N_Platform::bOutsidePath(sPath, sNative))
        return true;
    iBugOut(0, "[EXDB] refused name [%s]", sName.c_str());
    return false;
}

int C_RemoteCommands::iRenameFilePair(const std::string& sText) {
    bool bRefused = false;
    return iRename(sText, bRefused);
}

int C_RemoteCommands::iRename(const std::string& sText, bool& bRefused) {
    if (sText.size() > 80) return 0;
    size_t uPos = 0;
    const std::string sOld = sRemoteName(sText, uPos);
    ++uPos;
    const std::string sNew = uPos < sText.size() ? sRemoteName(sText, uPos) : std::string();
    std::string sOldNative, sNewNative;
    if (!bResolve(sOld, sOldNative) || !bResolve(sNew, sNewNative)) {
        bRefused = true;
        return 0;
    }
    // One step over the target: a rename that fails leaves it as it was.
    std::error_code ec;
    std::filesystem::rename(sOldNative, sNewNative, ec);
    if (ec) {
        iBugOut(0, "[EXDB] REN [%s] -> [%s] failed: %s", sOld.c_str(), sNew.c_str(), ec.message().c_str());
        return 0;
    }
    return 1;
}

int C_RemoteCommands::iQueue(char cLetter, const char* pszWord, const std::string& sArgument) {
    if (iUnpackQueueCount() >= kUnpackQueueSize) {
        iBugOut(0, "[EXDB] %s dropped: the deferred list is full", pszWord);
        return GO_ON;
    }
    std::string sEntry = sArgument;
    if (cLetter == 'V') {
        // The new version comes as plain file names of the data root.
        const std::vector<std::string> v = vRemoteNames(sEntry, 2);
        if (!bPlainRemoteName(v[0]) || (!v[1].empty() && !bPlainRemoteName(v[1]))) {
            iBugOut(0, "[EXDB] refused name [%s]", sArgument.c_str());
            return FAILED;
        }
    } else {
        // The names as the session folder gives them.
        std::vector<std::string> v = vRemoteNames(sEntry, cLetter == 'C' ? 2 : 1);
        if (!m_sFolder.empty()) {
            sEntry.clear();
            for (std::string& s : v) {
                if (s.empty()) continue;
                if (!sEntry.empty()) sEntry += ' ';
                sEntry += m_sFolder + "\\" + s;
            }
        }
        std::string sNative;
        for (const std::string& s : v)
            if (!s.empty() && !bResolve(s, sNative)) return FAILED;
    }
    // The entry keeps the first 38 characters.
    if (sEntry.size() > kEntryTextMax) sEntry.resize(N_Platform::uBig5CutPos(sEntry, kEntryTextMax));
    if (!bQueueUnpackCommand(cLetter, sEntry)) iBugOut(0, "[EXDB] %s dropped: no deferred list", pszWord);
    return GO_ON;
}

void C_RemoteCommands::vPrint(const std::string& sArgument) {
    static const std::string kCall = " 請電傳";
    if (sArgument.compare(0, kCall.size(), kCall) == 0) {
        // The two areas one above the other at row 35 of half the font,
        // then one row down, where they stay until the next layout.
        const int f = m_rHost.iFontSize();
        const int x = f & ~1;
        const int h = (f / 2) * 35;
        m_rHost.vPlaceMessageAreas(x, h - f, x, h);
        m_rHost.vShowStatus(sArgument.substr(1));
        m_rHost.vPlaceMessageAreas(x, h, x, h + f);
        return;
    }
    iBugOut(0, "iProcessCommand[%s]", sArgument.c_str());
    m_rHost.vBroadcastMessage(sArgument);
}

int C_RemoteCommands::iChangeFolder(const std::string& sArgument) {
    std::string sNative;
    if (!bResolve(sArgument, sNative)) return FAILED;
    std::error_code ec;
    if (!std::filesystem::is_directory(sNative, ec)) {
        // As a failed change of folder: the session goes on where it was.
        iBugOut(0, "[EXDB] CHDIR [%s]: no such folder", sArgument.c_str());
        return GO_ON;
    }
    m_sFolder = m_sFolder.empty() ? sArgument : m_sFolder + "\\" + sArgument;
    return GO_ON;
}

int C_RemoteCommands::iRunCommand(const char* pszCommand, int32_t, int32_t, int) {
    if (!pszCommand) return FAILED;
    const std::string sText(pszCommand);
    for (const T_RemoteWord& w : kRemoteWords) {
        if (strncasecmp(pszCommand, w.pszWord, std::strlen(w.pszWord)) != 0) continue;
        const std::string sArgument = w.uArgument < sText.size() ? sText.substr(w.uArgument) : std::string();
        switch (w.eWord) {
            case WORD_COPY: return iQueue('C', "COPY", sArgument);
            case WORD_DEL: return iQueue('K', "DEL", sArgument);
            case WORD_REVER: return iQueue('V', "REVER", sArgument);
            case WORD_SEND: return GO_ON;
            case WORD_PRINT: vPrint(sArgument); return GO_ON;
            case WORD_VER:
                m_rHost.vSendToServer(kVersionText, static_cast<uint16_t>(std::strlen(kVersionText) + 1));
                return GO_ON;
            case WORD_CHDIR: return iChangeFolder(sArgument);
            case WORD_REN: {
                bool bRefused = false;
                iRename(sArgument, bRefused);
                return bRefused ? FAILED : GO_ON;
            }
            case WORD_DOS:
                // The server's command line is never run.
                iBugOut(0, "[EXDB] DOS refused [%s]", sArgument.c_str());
                return GO_ON;
        }
        return GO_ON;
    }
    m_rHost.vBeepAndWait(30);
    return GO_ON;
}
