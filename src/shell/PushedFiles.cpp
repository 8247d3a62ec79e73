#include "shell/PushedFiles.h"

#include "platform/Big5.h"
#include "shell/ProgramLauncher.h"

#include <strings.h>

#include <map>

namespace {

constexpr const char* kaszKeptKeys[] = {
    // where the terminal connects
    "IP_ADDR", "IP_ADDRBK", "TEL", "TELBK", "COM", "COMBK", "PHONE", "ISOCKET", "OSOCKET", "IUDPSOCKET", "OUDPSOCKET",
    "NETWARE(Y/N)", "USEIPX(Y/N)", "USEUDP(Y/N)", "IPXADAPTER", "UDPADAPTER", "SubNet", "SERVERNET", "CLIENTNET",
    // a recorded stream in place of the live one
    "IsRecordPacket", "ServerRecordPacket", "RR_PacketFile", "ReplayTimeCount", "ReplayPacketCount",
    // what the server may run here
    "REMOTE_SHELL", "REMOTE_EXEC", "REMOTE_FILES", "TS_REDIRECT_ALLOW",
    // the trade reports' passwords
    "NONPASSWORD", "DEAL_PASSKEY", "DEAL_PASS_OPEN"};

std::string sLastPart(const std::string& sName) {
    size_t uLast = N_Platform::uBig5FindLast(sName, '\\');
    const size_t uSlash = sName.rfind('/');
    if (uSlash != std::string::npos && (uLast == std::string::npos || uSlash > uLast)) uLast = uSlash;
    return uLast == std::string::npos ? sName : sName.substr(uLast + 1);
}

std::string sTrimmed(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

// The lines of a text, their line ends taken off.
std::vector<std::string> vLines(const std::string& s) {
    std::vector<std::string> v;
    size_t p = 0;
    while (p < s.size()) {
        size_t e = s.find('\n', p);
        if (e == std::string::npos) e = s.size();
        std::string sLine = s.substr(p, e - p);
        if (!sLine.empty() && sLine.back() == '\r') sLine.pop_back();
        v.push_back(std::move(sLine));
        p = e + 1;
    }
    return v;
}

// The key of a "key=value" line, "" for any other line.
std::string sLineKey(const std::string& sLine) {
    const std::string s = sTrimmed(sLine);
    if (s.empty() || s[0] == '[' || s[0] == ';') return "";
    const size_t uEq = s.find('=');
    return uEq == std::string::npos ? "" : sTrimmed(s.substr(0, uEq));
}

// The name of a "[name]" line as the reader takes it (between the brackets,
// compared without regard to case); false for any other line.
bool bSectionLine(const std::string& sLine, std::string& sName) {
    const std::string s = sTrimmed(sLine);
    if (s.empty() || s[0] != '[') return false;
    const size_t uClose = s.find(']', 1);
    sName = s.substr(1, uClose == std::string::npos ? std::string::npos : uClose - 1);
    return true;
}

// The section the program reads its settings from.
constexpr const char* kszConfigSection = "SYSTEM";

std::string sFolded(const std::string& s) {
    std::string t = s;
    for (char& c : t)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return t;
}

}  // namespace

E_PushedFile ePushedFileKind(const std::string& sName) {
    const std::string sLast = sTrimmed(sLastPart(sName));
    if (::strcasecmp(sLast.c_str(), kProgramManifest) == 0) return E_PushedFile::kRefuse;
    if (::strcasecmp(sLast.c_str(), "CONFIG.DAT") == 0) return E_PushedFile::kMergeConfig;
    return E_PushedFile::kTake;
}

bool bConfigKeyKeptFromPush(const std::string& sKey) {
    for (const char* psz : kaszKeptKeys)
        if (::strcasecmp(sKey.c_str(), psz) == 0) return true;
    return false;
}

std::string sMergePushedConfig(const std::string& sUser, const std::string& sPushed,
                               std::vector<std::string>& vChanged) {
    vChanged.clear();
    std::vector<std::string> vKeptLines;
    std::map<std::string, std::string> mUser;  // folded key: value
    // Only the user's lines the program reads are kept: those of its section.
    bool bInConfig = false;
    for (const std::string& sLine : vLines(sUser)) {
        std::string sSection;
        if (bSectionLine(sLine, sSection)) {
            bInConfig = ::strcasecmp(sSection.c_str(), kszConfigSection) == 0;
            continue;
        }
        const std::string sKey = sLineKey(sLine);
        if (!bInConfig || sKey.empty() || !bConfigKeyKeptFromPush(sKey)) continue;
        vKeptLines.push_back(sLine);
        mUser[sFolded(sKey)] = sTrimmed(sLine.substr(sLine.find('=') + 1));
    }
    std::string sOut;
    bool bPlaced = false, bAnySection = false;
    auto vPlace = [&] {
        for (const std::string& s : vKeptLines) sOut += s + "\r\n";
        bPlaced = true;
    };
    for (const std::string& sLine : vLines(sPushed)) {
        std::string sSection;
        if (bSectionLine(sLine, sSection)) {
            sOut += sLine + "\r\n";
            bAnySection = true;
            // Under the section the program reads: below another one the
            // user's addresses and switches would read as not set.
            if (!bPlaced && ::strcasecmp(sSection.c_str(), kszConfigSection) == 0) vPlace();
            continue;
        }
        const std::string sKey = sLineKey(sLine);
        if (!sKey.empty() && bConfigKeyKeptFromPush(sKey)) {
            const auto it = mUser.find(sFolded(sKey));
            const std::string sValue = sTrimmed(sLine.substr(sLine.find('=') + 1));
            if (it == mUser.end() || it->second != sValue) vChanged.push_back(sKey);
            continue;
        }
        sOut += sLine + "\r\n";
    }
    if (bPlaced) return sOut;
    if (bAnySection) {
        // Sections, none of them the program's: the user's keys open it at the end.
        if (vKeptLines.empty()) return sOut;
        sOut += std::string("[") + kszConfigSection + "]\r\n";
        vPlace();
        return sOut;
    }
    // A pushed file without a section: the user's keys open it under one.
    const std::string sPushedPart = sOut;
    sOut = std::string("[") + kszConfigSection + "]\r\n";
    vPlace();
    return sOut + sPushedPart;
}
