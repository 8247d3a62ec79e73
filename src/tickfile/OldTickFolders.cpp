/*
 * Lists the folders of a tick path and deletes those whose names read as a month and day that is
 * neither today nor a kept date. The names are all collected and counted before the first
 * deletion, so the search does not run over a folder that is changing.
 */
#include "tickfile/OldTickFolders.h"

#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"

#include <vector>

namespace NTick::NKernel {

namespace {
// A folder name carries no year, so February has 29 days here and "0229" is always a valid date.
constexpr int32_t kDaysOfMonth[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr size_t kFewestFolders = 7;
}  // namespace

int32_t iDayFolderDate(const std::string& sName) {
    if (sName.size() != 4) return -1;
    for (char c : sName)
        if (c < '0' || c > '9') return -1;
    const int32_t iMonth = (sName[0] - '0') * 10 + (sName[1] - '0');
    const int32_t iDay = (sName[2] - '0') * 10 + (sName[3] - '0');
    if (iMonth < 1 || iMonth > 12 || iDay < 1 || iDay > kDaysOfMonth[iMonth - 1]) return -1;
    // "0315" gives 315; the kept dates and iToday must come in this same form to match.
    return iMonth * 100 + iDay;
}

int32_t iDeleteOldTickFolders(const std::string& sTickPath, const std::set<int32_t>& setKeep, int32_t iToday) {
    if (setKeep.empty()) return 0;
    std::string sBase = sTickPath;
    if (!sBase.empty() && sBase.back() != '\\') sBase += '\\';
    std::vector<std::string> vFolders;
    C_FindFile f;
    for (bool b = f.bFindFirst(sBase + "*.*"); b; b = f.bFindNext()) {
        const std::string& s = f.sFileName();
        if (s == "." || s == ".." || !f.bIsFolder()) continue;
        vFolders.push_back(s);
    }
    // Each real folder counts towards the seven, including those whose names are not dates.
    if (vFolders.size() < kFewestFolders) return 0;
    int32_t iDeleted = 0;
    for (const std::string& s : vFolders) {
        const int32_t iDate = iDayFolderDate(s);
        if (iDate < 0 || iDate == iToday || setKeep.count(iDate)) continue;
        // A folder that cannot be deleted is not counted, and the loop goes on to the next.
        if (bDeleteDirectoryTree(sBase + s)) {
            ++iDeleted;
            iBugOut(0, "[TickFolder] 刪除舊的TICK目錄[%s]", (sBase + s).c_str());
        }
    }
    return iDeleted;
}

}  // namespace NTick::NKernel
