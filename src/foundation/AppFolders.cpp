#include "foundation/AppFolders.h"

#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "foundation/Singleton.h"
#include "platform/WinPath.h"

#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

// Stand-in until the shell installs the real environment.
class C_SingleScreenEnvironment : public I_FolderEnvironment {
public:
    bool bNetworkMode() const override { return false; }
    std::string sNodeFolder() const override { return std::string(); }
    int iScreenCount() const override { return 1; }
    int iCurrentScreenIndex() const override { return 0; }
};

C_SingleScreenEnvironment g_defaultEnvironment;
std::atomic<I_FolderEnvironment*> g_pEnvironment{nullptr};
std::atomic<bool> g_bAbsenceTraced{false};

std::string sScreenNumber(int iScreen) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", iScreen + 1);
    return buf;
}

// Creates the folder when missing; answers whether it is a folder
// afterwards (a file of that name counts as a failure).
bool bEnsureFolder(const std::string& sFolder) {
    // The folder that is there (the settings paths ask at every file) is
    // answered by one look-up.
    if (N_Platform::bIsFolder(sFolder)) return true;
    if (!bPathExists(sFolder)) bMakeDirectoryTree(sFolder);
    return N_Platform::bIsFolder(sFolder);
}

void vMakeFolderSet() { N_System::N_Memory::C_Singleton<C_AppFolders>::rInstance(); }

std::string sScreenFolder(int iScreen) {
    vMakeFolderSet();
    if (iScreen < 0) iScreen = 0;
    std::string folder = sDataRootFolder() + "SYSTEM\\" + sScreenNumber(iScreen) + "\\";
    bEnsureFolder(folder);
    return folder;
}

}  // namespace

void vSetFolderEnvironment(I_FolderEnvironment* pEnvironment) { g_pEnvironment.store(pEnvironment); }

I_FolderEnvironment& rFolderEnvironment() {
    if (I_FolderEnvironment* p = g_pEnvironment.load()) return *p;
    if (!g_bAbsenceTraced.exchange(true))
        iBugOut(0, "C_AppFolders: no screen environment installed, one screen without network mode");
    return g_defaultEnvironment;
}

C_AppFolders::C_AppFolders() {
    I_FolderEnvironment& env = rFolderEnvironment();
    std::string root = sDataRootFolder();
    int n = env.iScreenCount();
    if (n < 1) n = 1;
    for (int i = 0; i < n; ++i) bEnsureFolder(root + "SYSTEM\\" + sScreenNumber(i) + "\\");
    bEnsureFolder(root + "LAYOUT\\DEFAULT\\");
    bEnsureFolder(root + "LAYOUT\\CUSTOM\\");
}

std::string sDataRootFolder() {
    I_FolderEnvironment& env = rFolderEnvironment();
    return env.bNetworkMode() ? env.sNodeFolder() : std::string(".\\");
}

namespace {

// Root + folder, created when missing; the creation result goes to the caller.
std::string sRootFolderCreated(const char* pszFolder, bool* pbCreated) {
    std::string f = sDataRootFolder() + pszFolder;
    bool ok = bEnsureFolder(f);
    if (pbCreated) *pbCreated = ok;
    return f;
}

}  // namespace

std::string sMakePath(const std::string& sFolder, const std::string& sFile) { return sFolder + sFile; }

std::string sBackupFolder(bool* pbCreated) { return sRootFolderCreated("BACKUP\\", pbCreated); }

std::string sUserStockBackupFolder() { return sRootFolderCreated("BACKUP\\USERSTK\\", nullptr); }

std::string sTxtFolder(bool* pbCreated) { return sRootFolderCreated("TXT\\", pbCreated); }

std::string sTxtFilePath(const std::string& sSubFolder, const std::string& sFile) {
    return sTxtFolder() + sSubFolder + "\\" + sFile;
}

std::string sSystemFolder(bool bUseRoot) {
    if (bUseRoot && rFolderEnvironment().bNetworkMode()) return sDataRootFolder() + "SYSTEM\\";
    return ".\\SYSTEM\\";
}

std::string sSystemFolderCreated() { return sRootFolderCreated("SYSTEM\\", nullptr); }

std::string sTaskFolder(bool* pbCreated) { return sRootFolderCreated("TASK\\", pbCreated); }

std::string sTaskFolderPath() { return sTaskFolder(); }

std::string sWindowSystemFolder() { return sScreenFolder(rFolderEnvironment().iCurrentScreenIndex()); }

std::string sWindowSystemFolderOf(int iScreen) { return sScreenFolder(iScreen); }

std::string sFirstWindowFolder(bool bUseRoot) {
    std::string f = sSystemFolder(bUseRoot) + "01\\";
    bEnsureFolder(f);
    return f;
}

std::string sLayoutCustomFolder() { return sDataRootFolder() + "LAYOUT\\CUSTOM\\"; }

std::string sLayoutDefaultFolder() { return ".\\LAYOUT\\DEFAULT\\"; }

std::string sWindowSystemFile(const std::string& sFile) { return sMakePath(sWindowSystemFolder(), sFile); }

std::string sWindowSystemFileOf(const std::string& sFile, int iScreen) {
    return sMakePath(sWindowSystemFolderOf(iScreen), sFile);
}

std::string sFirstWindowFile(const std::string& sFile, bool bUseRoot) {
    return sMakePath(sFirstWindowFolder(bUseRoot), sFile);
}

std::string sTdqScreenFile() { return sMakePath(sFirstWindowFolder(true), "TDQSCRN.DAT"); }
std::string sLayoutCustomFile(const std::string& sFile) { return sMakePath(sLayoutCustomFolder(), sFile); }
std::string sLayoutDefaultFile(const std::string& sFile) { return sMakePath(sLayoutDefaultFolder(), sFile); }
std::string sSystemFile(const std::string& sFile) { return "SYSTEM\\" + sFile; }
std::string sBrokerFile(const std::string& sFile) { return "BROKER\\" + sFile; }
std::string sQuickFile(const std::string& sFile) { return "QUICK\\" + sFile; }
std::string sScreenFile(const std::string& sFile) { return "SCREEN\\" + sFile; }
std::string sTwfFile(const std::string& sFile) { return "TWF\\" + sFile; }
std::string sGhrFile(const std::string& sFile) { return "GHR\\" + sFile; }
std::string sJpFile(const std::string& sFile) { return "JP\\" + sFile; }
std::string sChooseFile(const std::string& sFile) { return "CHOOSE\\" + sFile; }
std::string sHelpFile(const std::string& sFile) { return "HELP\\" + sFile; }
std::string sPlainFile(const std::string& sFile) { return sFile; }

std::string sTaskFile(const std::string& sFile) { return sTaskFileOf(sFile, -1); }

std::string sTaskFileOf(const std::string& sFile, int iScreen) {
    if (sFile == "USERPOP2.DAT") return sMakePath("SYSTEM\\", sFile);
    I_FolderEnvironment& env = rFolderEnvironment();
    if (iScreen == -1)
        iScreen = env.iCurrentScreenIndex();
    else if (iScreen < 0)
        iScreen = 0;
    bool bSeveral = env.iScreenCount() >= 2;
    std::string root = env.bNetworkMode() ? sDataRootFolder() : std::string();
    std::string folder = bSeveral ? root + "TASK\\" + sScreenNumber(iScreen) + "\\" : root + "SYSTEM\\";
    return sMakePath(folder, sFile);
}

std::string sFirstTaskFile(const std::string& sFile) {
    std::string root = sDataRootFolder();
    if (rFolderEnvironment().iScreenCount() < 2) return sMakePath(root + "SYSTEM\\", sFile);
    return sMakePath(root + "TASK\\01\\", sFile);
}

bool bHasExtension(const char* pszPath, const char* pszExtension) {
    if (!pszPath || !pszExtension) return false;
    size_t n = std::strlen(pszPath), e = std::strlen(pszExtension);
    if (n < e + 2) return false;
    size_t dot = n - e - 1;
    if (pszPath[dot] != '.') return false;
    for (size_t i = 0; i < e; ++i) {
        unsigned char a = static_cast<unsigned char>(pszPath[dot + 1 + i]);
        unsigned char b = static_cast<unsigned char>(pszExtension[i]);
        if (a >= 'A' && a <= 'Z') a += 'a' - 'A';
        if (b >= 'A' && b <= 'Z') b += 'a' - 'A';
        if (a != b) return false;
    }
    return true;
}
