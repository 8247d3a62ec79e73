#include "shell/PushedFiles.h"

#include "foundation/DamagedFile.h"
#include "foundation/IniFile.h"
#include "platform/Big5.h"
#include "platform/WinPath.h"
#include "shell/ConfigReader.h"
#include "shell/InstanceLock.h"
#include "shell/ProgramLauncher.h"
#include "shell/SystemConfig.h"

#include <strings.h>

#include <cstring>

#include <filesystem>

namespace {

constexpr const char* kaszKeptKeys[] = {
    // where the terminal connects
    "IP_ADDR", "IP_ADDRBK", "TEL", "TELBK", "COM", "COMBK", "PHONE", "ISOCKET", "OSOCKET", "IUDPSOCKET", "OUDPSOCKET",
    "NETWARE(Y/N)", "USEIPX(Y/N)", "USEUDP(Y/N)", "IPXADAPTER", "UDPADAPTER", "SubNet", "SERVERNET", "CLIENTNET",
    // whom it serves: the LAN's data server, and clients of the older kind
    "DATASERVER(Y/N)", "HAVEDOSCLIENT",
    // a recorded stream in place of the live one
    "IsRecordPacket", "ServerRecordPacket", "ClientRecordPacket", "RR_PacketFile", "ReplayTimeCount",
    "ReplayPacketCount",
    // what the server may run here
    "REMOTE_SHELL", "REMOTE_EXEC", "REMOTE_FILES", "TS_REDIRECT_ALLOW",
    // the trade reports' passwords, and whose reports count as fills: the
    // back-office senders heard and whether reports are heard from the LAN
    "NONPASSWORD", "DEAL_PASSKEY", "DEAL_PASS_OPEN", "DEAL_SENDERS", "IPX_DEAL"};

// The section the program reads its settings from.
constexpr const char* kszConfigSection = "SYSTEM";
// The file's form: another value makes the next start rewrite the file,
// which takes the keys of every section into the program's.
constexpr const char* kszFormKey = "FORMAT_VERSION";

// The path mapping's letter-case rule: ASCII letters alike, other bytes as
// they are.
std::string sFolded(const std::string& s) {
    std::string t = s;
    for (char& c : t)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return t;
}

// The file a native path names once links are followed, in the folded form.
std::string sFileKey(const std::string& sNative) {
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::weakly_canonical(sNative, ec);
    return sFolded(ec ? sNative : p.string());
}

std::string sLastPart(const std::string& sNative) {
    const size_t u = sNative.rfind('/');
    return u == std::string::npos ? sNative : sNative.substr(u + 1);
}

bool bBlank(char c) { return c == ' ' || c == '\t'; }

// The data root in the folded form of sFileKey.
std::string sRootKey() {
    const std::string s = sFileKey(N_Platform::sNativePath("CONFIG.DAT"));
    return s.substr(0, s.size() - std::strlen("/CONFIG.DAT"));
}

// The parts of a folded native path below the data root; none outside it.
std::vector<std::string> vPartsBelowRoot(const std::string& sKey) {
    std::vector<std::string> v;
    const std::string sRoot = sRootKey();
    if (sKey.size() <= sRoot.size() + 1 || sKey.compare(0, sRoot.size(), sRoot) != 0 || sKey[sRoot.size()] != '/')
        return v;
    size_t uFrom = sRoot.size() + 1;
    for (;;) {
        const size_t uEnd = sKey.find('/', uFrom);
        v.push_back(sKey.substr(uFrom, uEnd == std::string::npos ? std::string::npos : uEnd - uFrom));
        if (uEnd == std::string::npos) return v;
        uFrom = uEnd + 1;
    }
}

// A folder the program may take as a node's: the node id is at most eight
// characters, and a stored or given id other than the card's may be any.
bool bNodeFolderName(const std::string& s) { return !s.empty() && s.size() <= 8; }

// A node folder's CONFIG.DAT, whatever the node id of the moment: the
// program reads a node's copy once the LAN edition is on, under the id it
// has then (FFFFFFFF before the LAN start-up sets one).
bool bNodeCopyKey(const std::string& sKey) {
    const std::vector<std::string> v = vPartsBelowRoot(sKey);
    return v.size() == 2 && bNodeFolderName(v[0]) && v[1] == "CONFIG.DAT";
}

// A folder that holds a CONFIG.DAT of its own, in any letter case.
bool bHoldsConfig(const std::string& sNative) {
    std::error_code ec;
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(sNative, ec))) return false;
    for (const auto& e : std::filesystem::directory_iterator(sNative, ec))
        if (::strcasecmp(e.path().filename().c_str(), "CONFIG.DAT") == 0) return true;
    return false;
}

}  // namespace

std::string sAlteredNamePart(const std::string& sName) {
    if (sName.find('\0') != std::string::npos) return "a NUL";
    for (unsigned char c : sName)
        if ((c < 0x20 && c != '\t') || c == 0x7F) return "a control byte";
    const std::string s = N_Platform::sBig5Replace(sName, '\\', '/');
    size_t uFrom = 0;
    for (;;) {
        size_t uEnd = N_Platform::uBig5Find(s, '/', uFrom);
        if (uEnd == std::string::npos) uEnd = s.size();
        const std::string sPart = s.substr(uFrom, uEnd - uFrom);
        if (sPart.empty()) return "an empty part";
        if (sPart == ".") return "a \".\" part";
        if (bBlank(sPart.front()) || bBlank(sPart.back())) return "blanks at a part's end";
        // DOS drops a part's trailing dots: "CONFIG.DAT." is CONFIG.DAT there.
        if (sPart.back() == '.') return "a dot at a part's end";
        if (uEnd == s.size()) return s.find('\t') == std::string::npos ? "" : "a control byte";
        uFrom = uEnd + 1;
    }
}

E_PushedFile ePushedFileKind(const std::string& sName, const std::string& sNative) {
    if (!sAlteredNamePart(sName).empty() || sNative.empty()) return E_PushedFile::kRefuse;
    if (::strcasecmp(sLastPart(sNative).c_str(), kProgramManifest) == 0) return E_PushedFile::kRefuse;
    const std::string sKey = sFileKey(sNative);
    std::vector<std::string> vConfigs{sFileKey(N_Platform::sNativePath("CONFIG.DAT"))};
    vConfigs.push_back(sFileKey(N_Platform::sNativePath(sNodeFile("CONFIG.DAT"))));
    if (sKey == sFileKey(N_Platform::sNativePath(kProgramManifest))) return E_PushedFile::kRefuse;
    // The lock that keeps a second copy off this data root: renamed over, the
    // running copy would hold a file no other start sees.
    const std::string sLock = sFileKey(N_Platform::sNativePath(kszInstanceLockFile));
    if (sKey == sLock) return E_PushedFile::kRefuse;
    // Every node's copy, as the current node's: nothing below one, and no
    // node folder that holds one goes or is replaced.
    const std::vector<std::string> vParts = vPartsBelowRoot(sKey);
    if (vParts.size() > 2 && bNodeFolderName(vParts[0]) && vParts[1] == "CONFIG.DAT") return E_PushedFile::kRefuse;
    if (vParts.size() == 1 && bNodeFolderName(vParts[0]) && bHoldsConfig(sNative)) return E_PushedFile::kRefuse;
    std::vector<std::string> vGuarded = vConfigs;
    vGuarded.push_back(sFileKey(N_Platform::sNativePath(kProgramManifest)));
    vGuarded.push_back(sLock);
    // A file below one of them would make a folder of it; a folder above one
    // holds it: renamed away or into place, the file goes or comes with it.
    for (const std::string& g : vGuarded) {
        if (sKey.size() > g.size() && sKey.compare(0, g.size(), g) == 0 && sKey[g.size()] == '/')
            return E_PushedFile::kRefuse;
        if (g.size() > sKey.size() && g.compare(0, sKey.size(), sKey) == 0 && g[sKey.size()] == '/')
            return E_PushedFile::kRefuse;
    }
    for (const std::string& c : vConfigs)
        if (sKey == c) return E_PushedFile::kMergeConfig;
    return bNodeCopyKey(sKey) ? E_PushedFile::kMergeConfig : E_PushedFile::kTake;
}

bool bRenameBringsNodeCopy(const std::string& sOldNative, const std::string& sNewNative) {
    const std::vector<std::string> v = vPartsBelowRoot(sFileKey(sNewNative));
    return v.size() == 1 && bNodeFolderName(v[0]) && bHoldsConfig(sOldNative);
}

bool bConfigKeyKeptFromPush(const std::string& sKey) {
    for (const char* psz : kaszKeptKeys)
        if (::strcasecmp(sKey.c_str(), psz) == 0) return true;
    return false;
}

T_PushedConfig tMergePushedConfig(const std::string& sUserNative, const std::string& sPushedNative) {
    T_PushedConfig t;
    std::error_code ecSize;
    const auto uSize = std::filesystem::file_size(sPushedNative, ecSize);
    if (!ecSize && uSize > static_cast<uintmax_t>(kMostPushedConfigBytes)) {
        t.sWhyNot = std::to_string(uSize) + " bytes, past the " + std::to_string(kMostPushedConfigBytes) +
                    " a settings file may have";
        return t;
    }
    C_IniFile pushed(sPushedNative.c_str());
    if (pushed.eRead() != E_FileRead::kRead) {
        t.sWhyNot = "the pushed file cannot be read";
        return t;
    }
    if (pushed.iUnreadLines() > 0) {
        t.sWhyNot = std::to_string(pushed.iUnreadLines()) + " line(s) skipped, cut or holding a NUL";
        t.bPushedDamaged = true;
        return t;
    }
    // A LAN node without its copy reads the data root's CONFIG.DAT in its
    // place: a pushed node copy is laid over that one, or the copy would come
    // without the kept keys and the node would read them as not set (no
    // server address, the LAN settings gone).
    std::string sBaseNative = sUserNative;
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(sUserNative, ec)) &&
        (bNodeCopyKey(sFileKey(sUserNative)) ||
         sFileKey(sUserNative) == sFileKey(N_Platform::sNativePath(sNodeFile("CONFIG.DAT")))))
        sBaseNative = N_Platform::sNativePath("CONFIG.DAT");
    C_IniFile user(sBaseNative.c_str());
    if (bThereButUnread(user.eRead())) {
        t.sWhyNot = "the user's file cannot be read";
        return t;
    }
    // The user's lines the reader could not take are lost to the merge: the
    // file is kept aside first (the data root's stays as it is).
    if (user.iUnreadLines() > 0 && sBaseNative == sUserNative &&
        !bDamagedFileSetAside(sUserNative, "有" + std::to_string(user.iUnreadLines()) + "行讀不到")) {
        t.sWhyNot = "the user's damaged file could not be kept aside";
        return t;
    }
    for (const T_IniSection& sec : pushed.vSections()) {
        const char* pszSection = sec.bNamed ? sec.sName.c_str() : kszConfigSection;
        for (const T_IniEntry& e : sec.vEntries) {
            if (bConfigKeyKeptFromPush(e.sKey) || ::strcasecmp(e.sKey.c_str(), kszFormKey) == 0) {
                const char* pszUser = user.pGetValue(e.sKey.c_str(), pszSection);
                if (!pszUser || e.sValue != pszUser) t.vChanged.push_back(e.sKey);
                continue;
            }
            user.bSetValue(e.sKey.c_str(), e.sValue.c_str(), pszSection);
        }
    }
    t.sMerged = user.sFormat();
    return t;
}
