#include "foundation/ScreenSetting.h"
#include "foundation/WholeFile.h"

#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/DamagedFile.h"
#include "foundation/DataSet.h"
#include "foundation/FolderUtil.h"
#include "foundation/StreamAdapter.h"
#include "platform/WinPath.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>

namespace {

const char* pszOrDefault(const char* pszFile) { return pszFile ? pszFile : "SETTING.DAT"; }

enum class E_Packing { Plain, Zlib, Lzo };

E_Packing ePacking(const char* pszPacking) {
    if (pszPacking && std::strcmp(pszPacking, "ZIP") == 0) return E_Packing::Zlib;
    if (pszPacking && std::strcmp(pszPacking, "LZO") == 0) return E_Packing::Lzo;
    return E_Packing::Plain;
}

// Writes the set through a block stream over the target and flushes it:
// only the flush moves the last block.
template <typename T_OutStream>
bool bWriteFramed(const C_DataSet& rSet, std::ostream& target) {
    T_OutStream z(target.rdbuf());
    rSet.vWrite(z);
    z.flush();
    return !z.fail();
}

// The set's bytes as the packing frames them; false when a writer failed.
bool bFrameSet(const C_DataSet& rSet, E_Packing ePack, std::string& sBytes) {
    std::ostringstream mem(std::ios::binary);
    bool ok = true;
    switch (ePack) {
        case E_Packing::Zlib:
            ok = bWriteFramed<N_System::N_IO::C_ZlibOutStream>(rSet, mem);
            break;
        case E_Packing::Lzo:
            ok = bWriteFramed<N_System::N_IO::C_LzoOutStream>(rSet, mem);
            break;
        case E_Packing::Plain:
            rSet.vWrite(mem);
            break;
    }
    ok = ok && !mem.fail();
    sBytes = mem.str();
    return ok;
}

// Reads the set from the source through the packing's reader; answers
// whether the reading stream stayed free of errors.
bool bReadSet(std::istream& source, E_Packing ePack, C_DataSet& rSet, bool bStrictEnd) {
    auto bOk = [bStrictEnd](const std::istream& s) { return bStrictEnd ? s.good() : !s.fail(); };
    switch (ePack) {
        case E_Packing::Zlib: {
            N_System::N_IO::C_ZlibInStream z(source.rdbuf());
            // Strict: nothing of the last block is left after the set's end.
            return bOk(rSet.vRead(z)) && (!bStrictEnd || z.rdbuf()->in_avail() <= 0);
        }
        case E_Packing::Lzo: {
            N_System::N_IO::C_LzoInStream z(source.rdbuf());
            return bOk(rSet.vRead(z));
        }
        case E_Packing::Plain:
            rSet.vRead(source);
            return bOk(source);
    }
    return false;
}

// The settings files that did not read whole and could not be kept aside:
// nothing is saved over them while the program runs.
std::mutex g_damagedLock;
std::set<std::string> g_sDamagedWithoutCopy;

void vKeepDamagedSetting(const std::string& sPath) {
    const std::string sCopy = sKeepDamagedCopy(sPath, "讀取不完整");
    std::lock_guard<std::mutex> hold(g_damagedLock);
    if (sCopy.empty()) g_sDamagedWithoutCopy.insert(N_Platform::sNativePath(sPath));
    else g_sDamagedWithoutCopy.erase(N_Platform::sNativePath(sPath));
}

bool bDamagedWithoutCopy(const std::string& sPath) {
    std::lock_guard<std::mutex> hold(g_damagedLock);
    return !g_sDamagedWithoutCopy.empty() && g_sDamagedWithoutCopy.count(N_Platform::sNativePath(sPath)) != 0;
}

}  // namespace

bool C_ScreenSetting::bLoadDataSet(C_DataSet& rSet, const std::string& sPath) {
    std::string bytes;
    const E_FileRead e = eReadWholeFile(sPath, bytes);
    // Not there, or there and not readable (which no save replaces): no set.
    if (e != E_FileRead::kRead) return false;
    if (bReadDataSetBytes(rSet, bytes)) return true;
    vKeepDamagedSetting(sPath);
    return false;
}

bool C_ScreenSetting::bReadDataSetBytes(C_DataSet& rSet, const std::string& sBytes) {
    std::istringstream mem(sBytes, std::ios::binary);
    // A settings file is written whole or not at all: an empty one is damage
    // too, and so are bytes after the set's last block.
    return !sBytes.empty() && bReadSet(mem, E_Packing::Zlib, rSet, true) &&
           mem.peek() == std::istringstream::traits_type::eof();
}

bool C_ScreenSetting::bSaveDataSet(const C_DataSet& rSet, const std::string& sPath) {
    std::string bytes;
    if (!bFrameSet(rSet, E_Packing::Zlib, bytes)) return false;
    return bSaveDataSetBytes(bytes, sPath);
}

bool C_ScreenSetting::bSaveDataSetBytes(const std::string& bytes, const std::string& sPath) {
    if (bDamagedWithoutCopy(sPath)) {
        iBugOut(0, "C_ScreenSetting::bSaveDataSet %s 讀取不完整且無法另存, 不寫入", sPath.c_str());
        return false;
    }
    if (!bWriteFileAtomic(sPath, bytes)) {
        iBugOut(0, "C_ScreenSetting::bSaveDataSet ERROR!!!!");
        return false;
    }
    return true;
}

bool C_ScreenSetting::bLoadSetting(C_DataSet& rSet, const char* pszFile) {
    return bLoadDataSet(rSet, sWindowSystemFile(pszOrDefault(pszFile)));
}
bool C_ScreenSetting::bSaveSetting(const C_DataSet& rSet, const char* pszFile) {
    return bSaveDataSet(rSet, sWindowSystemFile(pszOrDefault(pszFile)));
}
bool C_ScreenSetting::bLoadFirstWindowSetting(C_DataSet& rSet, const char* pszFile) {
    return bLoadDataSet(rSet, sWindowSystemFileOf(pszOrDefault(pszFile), 0));
}
bool C_ScreenSetting::bSaveFirstWindowSetting(const C_DataSet& rSet, const char* pszFile) {
    return bSaveDataSet(rSet, sWindowSystemFileOf(pszOrDefault(pszFile), 0));
}
bool C_ScreenSetting::bLoadSharedSetting(C_DataSet& rSet, const char* pszFile) {
    return bLoadDataSet(rSet, sFirstWindowFile(pszOrDefault(pszFile), true));
}
bool C_ScreenSetting::bSaveSharedSetting(const C_DataSet& rSet, const char* pszFile) {
    return bSaveDataSet(rSet, sFirstWindowFile(pszOrDefault(pszFile), true));
}
bool C_ScreenSetting::bLoadSharedSettingNoRoot(C_DataSet& rSet, const char* pszFile) {
    return bLoadDataSet(rSet, sFirstWindowFile(pszOrDefault(pszFile), false));
}
bool C_ScreenSetting::bSaveSharedSettingNoRoot(const C_DataSet& rSet, const char* pszFile) {
    return bSaveDataSet(rSet, sFirstWindowFile(pszOrDefault(pszFile), false));
}
bool C_ScreenSetting::bLoadCustomLayout(C_DataSet& rSet, const char* pszFile) {
    return bLoadDataSet(rSet, sLayoutCustomFile(pszOrDefault(pszFile)));
}
bool C_ScreenSetting::bSaveCustomLayout(const C_DataSet& rSet, const char* pszFile) {
    // The folder set makes LAYOUT\CUSTOM\ at start; one removed since then
    // is made again rather than losing the user's layout.
    std::string folder = sLayoutCustomFolder();
    if (!bPathExists(folder)) bMakeDirectoryTree(folder);
    return bSaveDataSet(rSet, sMakePath(folder, pszOrDefault(pszFile)));
}
bool C_ScreenSetting::bLoadDefaultLayout(C_DataSet& rSet, const char* pszFile) {
    return bLoadDataSet(rSet, sLayoutDefaultFile(pszOrDefault(pszFile)));
}

bool bLoadDataSetFile(const char* pszPath, C_DataSet& rSet, const char* pszPacking) {
    if (!pszPath || !*pszPath) return false;
    std::string bytes;
    if (eReadWholeFile(pszPath, bytes) != E_FileRead::kRead) return false;
    std::istringstream in(bytes, std::ios::binary);
    return bReadSet(in, ePacking(pszPacking), rSet, false);
}

bool bSaveDataSetFile(const char* pszPath, const C_DataSet& rSet, const char* pszPacking) {
    if (!pszPath || !*pszPath) return false;
    std::string bytes;
    if (!bFrameSet(rSet, ePacking(pszPacking), bytes)) return false;
    return bWriteFileAtomic(pszPath, bytes);
}

namespace {

// The user's file read whole: its bytes are there, the stream ended clean
// and nothing follows the set's end mark (the program writes a list file
// whole, so bytes after it are damage the next save would drop unseen).
bool bReadUserSet(const std::string& sPath, C_DataSet& rSet, E_FileRead& e) {
    std::string bytes;
    e = eReadWholeFile(sPath, bytes);
    if (e != E_FileRead::kRead || bytes.empty()) return false;
    std::istringstream mem(bytes, std::ios::binary);
    return bReadSet(mem, E_Packing::Plain, rSet, false) &&
           mem.peek() == std::istringstream::traits_type::eof();
}

}  // namespace

bool bLoadUserDataSetFile(const char* pszPath, C_DataSet& rSet, std::string* psCopy) {
    if (psCopy) psCopy->clear();
    if (!pszPath || !*pszPath) return false;
    E_FileRead e = E_FileRead::kMissing;
    if (bReadUserSet(pszPath, rSet, e)) return true;
    // One there but unreadable is no damage to keep a copy of: the writers
    // leave it as it is, and its screen says so.
    if (e == E_FileRead::kRead) {
        const std::string sCopy = sKeepDamagedCopy(pszPath, "讀取不完整");
        if (psCopy) *psCopy = sCopy.empty() ? "-" : sCopy;
    }
    return false;
}

bool bSaveUserDataSetFile(const char* pszPath, const C_DataSet& rSet) {
    if (!pszPath || !*pszPath) return false;
    C_DataSet probe;
    E_FileRead e = E_FileRead::kMissing;
    const bool bWhole = bReadUserSet(pszPath, probe, e);
    if (bThereButUnread(e)) {
        vTellRefusedUnreadSave(pszPath);
        return false;
    }
    if (!bWhole && e == E_FileRead::kRead && !bDamagedFileSetAside(pszPath, "讀取不完整")) return false;
    return bSaveDataSetFile(pszPath, rSet, "");
}

bool bDataSetFileBytes(const C_DataSet& rSet, const char* pszPacking, std::string& sBytes) {
    return bFrameSet(rSet, ePacking(pszPacking), sBytes);
}
