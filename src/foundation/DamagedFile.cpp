#include "foundation/DamagedFile.h"

#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "foundation/WholeFile.h"
#include "platform/Big5.h"
#include "platform/WinPath.h"

#include <cstdio>

namespace {

// The whole file; false when it is not there or cannot be read.
bool bReadRaw(const std::string& sPath, std::string& sBytes) {
    return eReadWholeFile(sPath, sBytes) == E_FileRead::kRead;
}

}  // namespace

std::string sDamagedFileName(const std::string& sPath) {
    size_t last = N_Platform::uBig5FindLast(sPath, '\\');
    const size_t slash = sPath.rfind('/');
    if (slash != std::string::npos && (last == std::string::npos || slash > last)) last = slash;
    return last == std::string::npos ? sPath : sPath.substr(last + 1);
}

std::string sDamagedFileMessage(const std::string& sPath, const std::string& sCopy) {
    const std::string sName = sDamagedFileName(sPath) + " 讀取不完整, ";
    if (sCopy.empty() || sCopy == "-") return sName + "無法另存, 不寫入";
    return sName + "原檔存成 " + sDamagedFileName(sCopy);
}

std::string sKeepDamagedCopy(const std::string& sPath, const std::string& sWhy) {
    if (sPath.empty() || !N_Platform::bPathExists(sPath)) return "";
    std::string sRaw;
    if (!bReadRaw(sPath, sRaw)) {
        iBugOut(0, "檔案[%s]%s，讀不到原檔，不寫入", sPath.c_str(), sWhy.c_str());
        return "";
    }
    return sKeepDamagedBytes(sPath, sRaw, sWhy);
}

std::string sKeepDamagedBytes(const std::string& sPath, const std::string& sRaw, const std::string& sWhy) {
    // The first of ".bad", ".bad2" ... ".bad99" that is free or already holds
    // these bytes; each name is looked up once.
    std::string sCopy;
    bool bFree = false, bHeld = false;
    for (int i = 1; i < 100 && !bFree && !bHeld; ++i) {
        sCopy = sPath + ".bad" + (i == 1 ? std::string() : std::to_string(i));
        if (!N_Platform::bPathExists(sCopy)) {
            bFree = true;
        } else {
            std::string sOld;
            bHeld = bReadRaw(sCopy, sOld) && sOld == sRaw;
        }
    }
    if (!bHeld && (!bFree || !bWriteFileAtomic(sCopy, sRaw))) {
        // Without the copy a save would be the loss: the file stays as it is.
        iBugOut(0, "檔案[%s]%s，無法存成[%s]，不寫入", sPath.c_str(), sWhy.c_str(), sCopy.c_str());
        return "";
    }
    iBugOut(0, "檔案[%s]%s，原檔存成[%s]", sPath.c_str(), sWhy.c_str(), sCopy.c_str());
    return sCopy;
}

bool bDamagedFileSetAside(const std::string& sPath, const std::string& sWhy) {
    if (sPath.empty() || !N_Platform::bPathExists(sPath)) return true;
    return !sKeepDamagedCopy(sPath, sWhy).empty();
}
