#include "shell/ConfigReader.h"

#include "foundation/BugOut.h"
#include "foundation/DamagedFile.h"
#include "foundation/FolderUtil.h"
#include "foundation/IniFile.h"
#include "foundation/IniKeeper.h"
#include "foundation/WholeFile.h"
#include "platform/WinPath.h"
#include "shell/ConfigKeys.h"
#include "shell/IniRef.h"
#include "shell/SystemConfig.h"

#include <atomic>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

constexpr const char* kConfigName = "CONFIG.DAT";
constexpr const char* kConfigReaderSection = "SYSTEM";

std::string sVersionLine() {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%s=%d.%02d", "FORMAT_VERSION", 1, 0);
    return buf;
}

const char* const kDefaultLines[] = {
    "[SYSTEM]", "IP_ADDR=", "IP_ADDRBK=", "AUTO=N", "AUTOTELE=Y", "HIS_DAYMAX=32767", "HIS_MINMAX=180",
    "HIS_TFEMIN1COUNT=19000", "IS_QuoControl=N", "IS_KindQuoControl=N", "FS_REALTIME=N", "OTHER_TEK=Y", "PHONE=",
    "BISDIVUSE=Y", "AUTOSHUTDOWNTIME=99:00:00", "DRAW_SYSTEMMEM_NONEXC=N", "DRAW_SYSTEMMEM_EXC=N",
    "DRAW_PRI_MODE=1", "DRAW_OFF_MODE=1", "ROBOT_SEARCH=Y", "IsShowEmergency=Y", "ShowEmergencyTime=30",
    "SelfStockNO=", "SelfKindNO=", "BLINK=Y", "QUOBAR=Y", "ISFULLSCREEN=N", "ISAUTOSPLIT=Y", "MONITORSHOW=",
    "COLOR=Y", "TEKGUESSBAR=Y", "NETWARE(Y/N)=N", "ISOCKET=14442", "OSOCKET=14952", "IUDPSOCKET=18794",
    "OUDPSOCKET=19304", "SERVERSAVE=Y", "DSCP_PACKET=15", "DSCP_SECOND=100", "NOTSEND_OPTION=N",
    "NOTSEND_TFETWI=N", "NOTSEND_SUBS=N", "NOTSEND_GF=N", "NOTSEND_OTC=N", "NOTSEND_OCS=N", "HAVEDOSCLIENT=N",
    "IPXADAPTER=", "UDPADAPTER=", "NETCACULATE=N", "USED_DEAL=N", "IPX_DEAL=N", "AUTO_READ_DEAL=N", "DEALONLY=N",
    "DEALONLYTIME=10800", "NONORDER=N", "NONPASSWORD=N", "INQUIRE_DEAL=Y", "INQUIRE_GHR=Y", "INQUIRE_CASH=Y",
    "SubNet=", "TVWALL=N", "TVWALLRefreshTime=30", "TVWALLQUOTITLECHANGE=Y", "FILLREDKBAR=N",
    "CONSULTANTMEDIA=N",
};

bool bReadWhole(const std::string& sPath, std::string& sBytes) {
    return eReadWholeFile(sPath, sBytes) == E_FileRead::kRead;
}

// Appends text to a file, creating it; false when it cannot be opened.
bool bAppendText(const std::string& sPath, const std::string& sText) {
    FILE* f = N_Platform::pOpenFile(sPath, "ab");
    if (!f) return false;
    bool ok = std::fwrite(sText.data(), 1, sText.size(), f) == sText.size();
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

bool bIsBlank(char c) { return c == ' ' || c == '\t'; }

// The rewritten form: "[SYSTEM]", every line that is not a section line,
// the version line. Lines keep their text; line ends become CR LF.
std::string sUpgradedText(const std::string& sOld) {
    std::string out = "[SYSTEM]\r\n";
    size_t from = 0;
    while (from < sOld.size()) {
        size_t nl = sOld.find('\n', from);
        size_t end = nl == std::string::npos ? sOld.size() : nl;
        std::string line = sOld.substr(from, end - from);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t i = 0;
        while (i < line.size() && bIsBlank(line[i])) ++i;
        if (i >= line.size() || line[i] != '[') out += line + "\r\n";
        if (nl == std::string::npos) break;
        from = nl + 1;
    }
    return out + sVersionLine() + "\r\n";
}

}  // namespace

std::string sNodeFile(const char* pszName) { return g_tLan.sNodeId + "\\" + pszName; }

void sConfigPath(std::string& sPath) {
    if (!g_tLan.bNetware) {
        sPath = kConfigName;
        return;
    }
    std::string node = sNodeFile(kConfigName);
    if (N_Platform::bPathExists(node)) sPath = node;
    else if (N_Platform::bPathExists(kConfigName)) sPath = kConfigName;
}

std::string sConfigPathText() {
    std::string s;
    sConfigPath(s);
    return s;
}

std::string sDefaultConfigText() {
    std::string s;
    for (const char* line : kDefaultLines) s += std::string(line) + "\r\n";
    return s;
}

std::string vWriteDefaultConfig() {
    if (!bAppendText(kConfigName, sDefaultConfigText())) {
        iBugOut(0, "無法寫入預設設定檔[%s]", kConfigName);
        return "";
    }
    return kConfigName;
}

namespace {

// A settings file that does not read whole is kept as NAME.bad first, byte
// for byte as it is on disk, before the start adds a key or rewrites a
// line; then it holds what the reader understood. False when the file is
// there but must be left as it is: unreadable, or damaged with no copy made.
bool bSetAsideFirst(const std::string& sPath) {
    if (sPath.empty()) return true;
    C_IniFile f(sPath.c_str());
    if (bThereButUnread(f.eRead())) return false;
    if (f.eRead() != E_FileRead::kRead || f.iUnreadLines() == 0) return true;
    if (sKeepDamagedCopy(sPath, "有" + std::to_string(f.iUnreadLines()) + "行讀不到").empty()) return false;
    if (!bWriteFileAtomic(sPath, f.sFormat())) iBugOut(0, "設定檔[%s]無法重寫", sPath.c_str());
    return true;
}

}  // namespace

void vEnsureSubNetKey() {
    FILE* f = N_Platform::pOpenFile(kConfigName, "a+b");
    if (!f) return;
    std::rewind(f);
    char buf[255];
    bool bFound = false;
    while (!bFound && std::fgets(buf, sizeof buf, f)) {
        std::string key;
        for (const char* p = buf; *p && *p != '='; ++p)
            if (!bIsBlank(*p) && *p != '\r' && *p != '\n') key += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
        bFound = key.compare(0, 6, "SUBNET") == 0 && key.size() >= 6;
    }
    if (!bFound) {
        long size = (std::fseek(f, 0, SEEK_END) == 0) ? std::ftell(f) : 0;
        bool bNeedBreak = false;
        if (size > 0 && std::fseek(f, -1, SEEK_END) == 0) bNeedBreak = std::fgetc(f) != '\n';
        std::fseek(f, 0, SEEK_END);
        std::fputs(bNeedBreak ? "\r\nSubNet=\r\n" : "SubNet=\r\n", f);
    }
    std::fclose(f);
}

bool bHasFormatVersion(FILE* pFile) {
    if (!pFile) return false;
    const std::string version = sVersionLine();
    char buf[512];
    bool bFirst = true;
    bool bSection = false;
    while (std::fgets(buf, sizeof buf, pFile)) {
        std::string line;
        for (const char* p = buf; *p; ++p)
            if (!bIsBlank(*p)) line += *p;
        if (bFirst) {
            bFirst = false;
            bSection = line.compare(0, 7, "[SYSTEM") == 0;
            if (!bSection) return false;
            continue;
        }
        if (line.compare(0, version.size(), version) == 0) return true;
    }
    return false;
}

std::unique_ptr<C_IniRef> pOpenUpgraded(const std::string& sPath) {
    FILE* f = sPath.empty() || !bSetAsideFirst(sPath) ? nullptr : N_Platform::pOpenFile(sPath, "rb");
    if (f) {
        bool bCurrent = bHasFormatVersion(f);
        std::fclose(f);
        std::string old;
        // The new form is written beside the file and renamed over it, so a
        // crash or a full disk leaves the old file whole, never none.
        if (!bCurrent && bReadWhole(sPath, old) && !bWriteFileAtomic(sPath, sUpgradedText(old)))
            iBugOut(0, "設定檔格式更新失敗[%s]", sPath.c_str());
    }
    // A copy the keeper still holds predates the rewrite (and any line added
    // on disk): forget it, so the reference reads the file as it stands.
    if (C_IniKeeper* k = pIniKeeper()) k->vDropFile(sPath.c_str());
    return std::make_unique<C_IniRef>(sPath.c_str(), true);
}

namespace {
std::atomic<T_ConfigReadHook> g_pfnConfigRead{nullptr};
void vConfigRead() {
    if (T_ConfigReadHook pfn = g_pfnConfigRead.load()) pfn();
}
}  // namespace

void vSetConfigReadHook(T_ConfigReadHook pfn) { g_pfnConfigRead.store(pfn); }

void vReadConfigFull(const std::string& sGivenPath) {
    std::string path = sGivenPath;
    const bool bExists = !path.empty() && N_Platform::bPathExists(path);
    if (bExists && !bSetAsideFirst(path)) {
        // Read as it stands, never written to in this run.
        iBugOut(0, "設定檔[%s]讀不到或無法另存, 不修改", path.c_str());
    } else if (bExists) {
        vEnsureSubNetKey();
    } else {
        std::string written = vWriteDefaultConfig();
        if (!written.empty()) path = written;
    }
    std::unique_ptr<C_IniRef> ref = pOpenUpgraded(path);
    vApplyFullConfigKeys(*ref);
    vConfigRead();
}

void vReadConfigNode(const std::string& sPath) {
    std::unique_ptr<C_IniRef> ref = pOpenUpgraded(sPath);
    if (!sPath.empty() && N_Platform::bPathExists(sPath)) vApplyNodeConfigKeys(*ref);
    vReadApSetup(sNodeFile("APSETUP.DAT"));
    if (bIsNetClient()) {
        C_IniFile* f = ref->pFile();
        const char* v = f ? f->pGetValue("ClientRecordPacket", kConfigReaderSection) : nullptr;
        if (v && (*v == 'Y' || *v == 'y')) g_tConfig.bClientRecordPacket = true;
        else if (v && (*v == 'N' || *v == 'n')) g_tConfig.bClientRecordPacket = false;
        if (g_tConfig.bClientRecordPacket) iBugOut(0, "◢█◣client要錄包");
    }
    vConfigRead();
}

void vReadConfigStandAlone() {
    std::string path;
    if (N_Platform::bPathExists(kConfigName)) path = kConfigName;
    else sConfigPath(path);
    iBugOut(0, "讀取單機Config[%s]", path.c_str());
    vReadConfigFull(path);
}

void vReadConfigNetNode() {
    std::string path;
    sConfigPath(path);
    iBugOut(0, "讀取網路版[%s]", path.c_str());
    if (!g_tLan.bNetware) return;
    if (g_tLan.bDataServer) vReadConfigFull(path);
    else vReadConfigNode(path);
}

void vRereadConfig() {
    vReadConfigStandAlone();
    if (g_tLan.bNetware) vReadConfigNetNode();
}

void vEnsureApSetup(const std::string& sPath) {
    if (!N_Platform::bPathExists(sPath)) {
        std::string folder, name;
        N_Platform::vSplitWinPath(sPath, folder, name);
        // A first start of a client may come before its node folder exists.
        if (!folder.empty()) bMakeDirectoryTree(folder);
        if (!bAppendText(sPath, "[SYSTEM]\r\nISFULLSCREEN=N\r\nTEKGUESSBAR=Y\r\n"))
            iBugOut(0, "無法建立[%s]", sPath.c_str());
        // The keeper may hold the empty copy of the missing file, which would
        // never be saved.
        if (C_IniKeeper* k = pIniKeeper()) k->vDropFile(sPath.c_str());
    }
    C_IniRef ref(sPath.c_str(), true);
    C_IniSection sec(ref, kConfigReaderSection);
    C_IniKey key(sec, "ISFULLSCREEN");
    if (sIniGetText(key).empty()) bIniSetValue(key, "N");
}

void vReadApSetup(const std::string& sPath) {
    std::unique_ptr<C_IniRef> ref = pOpenUpgraded(sPath);
    // Released before the file is made or fixed, then read as it stands.
    ref.reset();
    vEnsureApSetup(sPath);
    C_IniRef now(sPath.c_str(), true);
    vApplyApSetupKeys(now);
}

void vSaveFullScreenFlag(bool bFullScreen) {
    g_tConfig.bFullScreen = bFullScreen;
    std::string path = (!g_tLan.bNetware || g_tLan.bDataServer) ? std::string(kConfigName) : sNodeFile("APSETUP.DAT");
    C_IniRef ref(path.c_str(), true);
    C_IniSection sec(ref, kConfigReaderSection);
    bIniSetValue(C_IniKey(sec, "ISFULLSCREEN"), bFullScreen ? "Y" : "N");
}
