#pragma once
// The data folders below the working folder and the per-screen paths. Every
// answer is a relative program path ("SYSTEM\01\SETTING.DAT"); the data root
// is ".\" outside network mode and the LAN node's folder ("AB12\") in it.
// Paths are built as strings of their own, so no thread shares a buffer.
#include <string>

// What the folders need of the shell and the screen layer: network mode,
// the node folder, the screen count and the calling thread's screen.
class I_FolderEnvironment {
public:
    virtual ~I_FolderEnvironment() = default;
    virtual bool bNetworkMode() const = 0;
    // The node id and a backslash ("AB12\"), empty until the id is set.
    virtual std::string sNodeFolder() const = 0;
    virtual int iScreenCount() const = 0;
    // The screen whose thread calls; 0 for a thread that owns no screen.
    virtual int iCurrentScreenIndex() const = 0;
};

// Installs the environment (null: the stand-in of one screen, no network
// mode, which traces once that nothing was installed). The caller keeps it alive.
void vSetFolderEnvironment(I_FolderEnvironment* pEnvironment);
I_FolderEnvironment& rFolderEnvironment();

// The folder set: made once, at the first use of a screen-folder helper;
// making it creates SYSTEM\01\ .. SYSTEM\NN\ for every screen and both
// layout folders, each only when missing.
class C_AppFolders {
public:
    C_AppFolders();
    virtual ~C_AppFolders() = default;
};

std::string sDataRootFolder();

std::string sBackupFolder(bool* pbCreated = nullptr);
std::string sUserStockBackupFolder();
std::string sTxtFolder(bool* pbCreated = nullptr);
std::string sTxtFilePath(const std::string& sSubFolder, const std::string& sFile);
std::string sSystemFolder(bool bUseRoot);
std::string sSystemFolderCreated();
std::string sTaskFolder(bool* pbCreated = nullptr);
std::string sTaskFolderPath();
std::string sWindowSystemFolder();
// A negative screen gives screen 0's folder.
std::string sWindowSystemFolderOf(int iScreen);
std::string sFirstWindowFolder(bool bUseRoot);
std::string sLayoutCustomFolder();
std::string sLayoutDefaultFolder();

std::string sWindowSystemFile(const std::string& sFile);
std::string sWindowSystemFileOf(const std::string& sFile, int iScreen);
std::string sFirstWindowFile(const std::string& sFile, bool bUseRoot);
std::string sTdqScreenFile();
std::string sLayoutCustomFile(const std::string& sFile);
std::string sLayoutDefaultFile(const std::string& sFile);
std::string sSystemFile(const std::string& sFile);
std::string sBrokerFile(const std::string& sFile);
std::string sQuickFile(const std::string& sFile);
std::string sScreenFile(const std::string& sFile);
std::string sTwfFile(const std::string& sFile);
std::string sGhrFile(const std::string& sFile);
std::string sJpFile(const std::string& sFile);
std::string sChooseFile(const std::string& sFile);
std::string sHelpFile(const std::string& sFile);
std::string sPlainFile(const std::string& sFile);
// The calling screen's task file: SYSTEM\ with one screen, TASK\NN\ with
// several (with the root in network mode); USERPOP2.DAT always SYSTEM\.
std::string sTaskFile(const std::string& sFile);
// -1: the calling screen; any other negative index: screen 0.
std::string sTaskFileOf(const std::string& sFile, int iScreen);
std::string sFirstTaskFile(const std::string& sFile);
std::string sMakePath(const std::string& sFolder, const std::string& sFile);

// The path ends in '.' + the extension (ASCII case ignored) with at least
// one character before the dot; false for a null argument.
bool bHasExtension(const char* pszPath, const char* pszExtension);
