/*
 * Gives the clean-up checks their common tools: path and date text, file status, guarded deletion,
 * folder listing and the base class C_CheckHistory. Its constructor reads the cut-off once, so
 * bDateRule compares against the same date for the life of the object. A derived check gathers
 * paths with vKeep, and bMoveKeepSet later hands them to the caller's set.
 */
#include "history/HisCheck.h"

#include "decode/TradingClockFile.h"
#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "history/HisFileSys.h"
#include "platform/Big5.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"

#include <sys/stat.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace KIV {

I_HisCheckMarket* pNewHisCheckMarket();  // HisCheckMarket.cpp

namespace {

// Not owned: the pointer is stored as given and never deleted here, so an installed object must
// outlive its use.
I_HisCheckMarket* g_pMarket = nullptr;

I_HisCheckMarket& rDefaultMarket() {
    static I_HisCheckMarket* p = pNewHisCheckMarket();
    return *p;
}

}  // namespace

I_HisCheckMarket& rHisCheckMarket() { return g_pMarket ? *g_pMarket : rDefaultMarket(); }
void vSetHisCheckMarket(I_HisCheckMarket* pMarket) { g_pMarket = pMarket; }

std::string sHisUpper(const std::string& s) {
    std::string r = s;
    size_t i = 0;
    while (i < r.size()) {
        // Stepping by whole characters matters because a Big5 trail byte can have the value of a
        // small letter. Raising a trail byte 0x61 to 0x41 would turn the character into another
        // one.
        const size_t n = N_Platform::uBig5CharLen(r, i);
        if (n == 1) r[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(r[i])));
        i += n;
    }
    return r;
}

std::string sUtcDayText(int64_t llTime) {
    const time_t t = static_cast<time_t>(llTime);
    tm u{};
    if (!gmtime_r(&t, &u)) return "00000000";
    char sz[40];
    std::snprintf(sz, sizeof sz, "%04d%02d%02d", u.tm_year + 1900, u.tm_mon + 1, u.tm_mday);
    return sz;
}

std::string sLocalDayText(int32_t iDay) {
    // The widening comes before the multiplication: day 24856 gives 2147558400 seconds, already
    // past the 32-bit signed range.
    const N_Platform::T_LocalTime lt = N_Platform::tToLocalTime(int64_t(iDay) * 86400);
    char sz[40];
    std::snprintf(sz, sizeof sz, "%04d%02d%02d", lt.iYear, lt.iMonth, lt.iDay);
    return sz;
}

bool bHasLogName(const std::string& sName) { return sName.find(".log") != std::string::npos; }

std::vector<std::string> vSplitParts(const std::string& s, char c) {
    std::vector<std::string> v;
    size_t start = 0;
    // The loop also runs with start at the end of the text, where nothing is pushed and start
    // moves past the size. "A..B" split at '.' gives "A" and "B".
    while (start <= s.size()) {
        size_t at = s.find(c, start);
        if (at == std::string::npos) at = s.size();
        if (at > start) v.push_back(s.substr(start, at - start));
        start = at + 1;
    }
    return v;
}

bool bReadTradeTime(int32_t& iTime) {
    T_TradingClock t{};
    if (!bReadTradingClockFile("CVS_TI.DAT", t)) return false;
    iTime = t.lDate;
    return true;
}

bool bReadCutOff(int32_t& iCutOffDay, std::string& sCutOffDate) {
    int32_t iTime = 0;
    if (!bReadTradeTime(iTime)) return false;
    // Whole days are taken by integer division: a time of 1700000000 is day 19675, so the cut-off
    // is day 19585.
    iCutOffDay = iTime / 86400 - 90;
    sCutOffDate = sLocalDayText(iCutOffDay);
    return true;
}

const char* pszMarketWord(int32_t iKind) {
    switch (iKind) {
        case 0: return "上市";
        case 1: return "上櫃";
        case 2: return "權證";
        case 112: return "興櫃";
        default: return "其它";
    }
}

T_HisFileStat tHisFileStat(const std::string& sPath) {
    T_HisFileStat r;
    struct stat st;
    if (::stat(N_Platform::sNativePath(sPath).c_str(), &st) != 0) return r;
    r.bRead = true;
    r.llSize = st.st_size;
    r.sDay = sUtcDayText(st.st_mtime);
    return r;
}

bool bDeleteHisTree(const std::string& sFolder) {
    // Trailing separators go first, since lstat on a path ending in a slash would look through a
    // link instead of at it.
    std::string sPath = sFolder;
    while (!sPath.empty() && sPath.back() == '\\') sPath.pop_back();
    if (sPath.empty()) return false;
    const std::string sNative = N_Platform::sNativePath(sPath);
    struct stat st;
    if (::lstat(sNative.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    // The folder must resolve inside the data root, never be the root itself.
    char* pszReal = ::realpath(sNative.c_str(), nullptr);
    char* pszRoot = ::realpath(N_Platform::sDataRoot().c_str(), nullptr);
    bool bInside = false;
    if (pszReal && pszRoot) {
        const std::string sReal(pszReal), sRoot(pszRoot);
        // A matching prefix is not enough. With the root "/d/app", the folder "/d/app2/x" shares
        // all six characters but has '2' where the slash must be. The size test shuts out the root
        // itself.
        bInside = sReal.size() > sRoot.size() + 1 && sReal.compare(0, sRoot.size(), sRoot) == 0 &&
                  sReal[sRoot.size()] == '/';
    }
    std::free(pszReal);
    std::free(pszRoot);
    if (!bInside) {
        iBugOut(0, "[刪除無用歷史資料][拒絕刪除資料根目錄外的目錄][%s]", sFolder.c_str());
        return false;
    }
    return bDeleteDirectoryTree(sPath);
}

std::vector<T_HisEntry> vListHisFolder(const std::string& sFolder) {
    std::vector<T_HisEntry> v;
    C_FindFile find;
    // The pattern is appended directly, so sFolder must end with a backslash.
    if (!find.bFindFirst(sFolder + "*.*")) return v;
    do {
        const std::string& s = find.sFileName();
        if (s == "." || s == ".." || bHasLogName(s)) continue;
        v.push_back({s, find.bIsFolder()});
    } while (find.bFindNext());
    return v;
}

C_CheckHistory::C_CheckHistory() { m_bTradeDateKnown = bReadCutOff(m_iCutOffDay, m_sCutOffDate); }

C_CheckHistory::~C_CheckHistory() = default;

bool C_CheckHistory::bMoveKeepSet(std::set<std::string>& rSet) {
    if (m_setKeepFiles.empty()) return false;
    rSet.insert(m_setKeepFiles.begin(), m_setKeepFiles.end());
    m_setKeepFiles.clear();
    return true;
}

bool C_CheckHistory::bDateRule(const std::string& sPath, const char* pszDeleteLine, const char* pszFailLine,
                               bool bAfter) {
    // Without a trade date nothing is judged, not even an empty file.
    if (!m_bTradeDateKnown) return false;
    const T_HisFileStat st = tHisFileStat(sPath);
    if (!st.bRead) return false;
    // Both texts are year, month and day in fixed width, so text order is date order. With a
    // cut-off of 20240301 and bAfter false, a file of 20240215 is deleted and one of 20240301
    // stays unless it is empty.
    const int c = st.sDay.compare(m_sCutOffDate);
    if (st.llSize != 0 && !(bAfter ? c > 0 : c < 0)) return false;
    iBugOut(0, pszDeleteLine, sPath.c_str(), st.sDay.c_str());
    if (!bDeleteFileRetry(sPath, 2)) iBugOut(0, pszFailLine, sPath.c_str());
    return true;
}

void C_CheckHistory::vDeleteNow(const std::string& sPath, const char* pszLine, const char* pszFailLine,
                                const std::string& sShown) {
    iBugOut(0, pszLine, sShown.c_str());
    if (!bDeleteFileRetry(sPath, 2)) iBugOut(0, pszFailLine, sPath.c_str());
}

}  // namespace KIV
