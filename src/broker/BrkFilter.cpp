/*
 * Loads, saves and edits the broker filter conditions as bytes and vectors, without drawing or key
 * handling. Loading runs from a capped file read through a parser into records. Saving builds the
 * full byte string first and then replaces the file in one step, with the same field order in both
 * directions. The text functions turn a stored value into what the user sees and a typed entry
 * back into decimal text. The list functions change the caller's vector and selection in memory;
 * storing the list afterwards is left to the caller, though deleting a condition also removes its
 * result files at once.
 */
#include "broker/BrkFilter.h"

#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "foundation/LittleEndian.h"
#include "foundation/WholeFile.h"
#include "platform/WinPath.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace N_BRKFILTER {

// Indexed by kind, so the order must stay that of the kinds; callers keep the index within 0-2.
const char* const kFilterKindNames[3] = {"以比例過濾", "以張數過濾", "以名次過濾"};

namespace {

// At most uMax bytes of the file. One there but unreadable (a folder, no
// read right) reads as missing and is left to the writers as it is.
bool bReadFilterBytes(const std::string& sPath, std::string& s, size_t uMax) {
    if (eReadWholeFile(sPath, s) != E_FileRead::kRead) return false;
    // The cut comes after the read, so a caller that must notice a longer file asks for one byte
    // more than it uses. With an exact cap, as in the six-byte defaults, a seven-byte file passes
    // by its first six bytes.
    if (s.size() > uMax) s.resize(uMax);
    return true;
}

void vPutInt16(std::string& s, int16_t n) {
    char a[2];
    N_LittleEndian::vPut<int16_t>(a, 0, n);
    s.append(a, 2);
}

// The whole file under a temporary name, renamed over the old one; the
// folder is made first (a fresh window folder may not exist yet).
bool bWriteFilterFile(const std::string& sPath, const std::string& sBytes) {
    std::string sFolder, sName;
    N_Platform::vSplitWinPath(sPath, sFolder, sName);
    // A bare file name has no folder to make. The result is not looked at here; the caller learns
    // of success or failure from the write.
    if (!sFolder.empty()) bMakeDirectoryTree(sFolder);
    return bWriteFileAtomic(sPath, sBytes);
}

// An empty string is refused, so a part that may be empty, such as the whole percent in ".5", has
// to be tested for that first.
bool bAllDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::vector<T_BrkFilterEntry> vParseFilterList(const std::string& sBytes, bool& bTrimmed) {
    const size_t uWhole = std::min(sBytes.size() / sizeof(T_BrkFilterEntry), kMaxFilterRecords);
    std::vector<T_BrkFilterEntry> v(uWhole);
    for (size_t i = 0; i < uWhole; ++i) {
        const char* p = sBytes.data() + i * sizeof(T_BrkFilterEntry);
        v[i].nKind = N_LittleEndian::i16(p, 0);
        v[i].nValue = N_LittleEndian::i16(p, 2);
        v[i].nFile = N_LittleEndian::i16(p, 4);
    }
    // Twenty bytes give three records, 18 bytes, so two are left over and the flag is set; 66
    // bytes give eleven records and leave it clear.
    bTrimmed = sBytes.size() != uWhole * sizeof(T_BrkFilterEntry);
    return v;
}

std::string sFilterListBytes(const std::vector<T_BrkFilterEntry>& v) {
    std::string s;
    for (const T_BrkFilterEntry& e : v) {
        vPutInt16(s, e.nKind);
        vPutInt16(s, e.nValue);
        vPutInt16(s, e.nFile);
    }
    return s;
}

std::vector<T_BrkFilterEntry> vLoadFilterList(const std::string& sPath) {
    std::string s;
    // One byte past the eleven records tells a longer file.
    if (!bReadFilterBytes(sPath, s, kMaxFilterRecords * sizeof(T_BrkFilterEntry) + 1)) return {};
    bool bTrimmed = false;
    std::vector<T_BrkFilterEntry> v = vParseFilterList(s, bTrimmed);
    if (bTrimmed)
        iBugOut(0, "FILTER.GRP: %zu bytes read, %zu whole records taken (%s)", s.size(), v.size(), sPath.c_str());
    return v;
}

bool bSaveFilterList(const std::string& sPath, const std::vector<T_BrkFilterEntry>& v) {
    return bWriteFilterFile(sPath, sFilterListBytes(v));
}

T_FilterDefaults tLoadFilterDefaults(const std::string& sPath) {
    std::string s;
    if (bReadFilterBytes(sPath, s, 6) && s.size() == 6)
        return {N_LittleEndian::i16(s.data(), 0), N_LittleEndian::i16(s.data(), 2), N_LittleEndian::i16(s.data(), 4)};
    // Reached for a file that is missing, unreadable or short. The values are returned even when
    // writing them fails, so the caller has usable defaults in any case.
    const T_FilterDefaults a = {kDefaultRatio, kDefaultLots, kDefaultRank};
    if (!bSaveFilterDefaults(sPath, a)) iBugOut(0, "filter defaults not written (%s)", sPath.c_str());
    return a;
}

bool bSaveFilterDefaults(const std::string& sPath, const T_FilterDefaults& a) {
    std::string s;
    for (int16_t n : a) vPutInt16(s, n);
    return bWriteFilterFile(sPath, s);
}

// t is changed only on success, so a value the caller put there beforehand survives a failed read.
bool bReadBrkFilter(const std::string& sPath, T_BrokerFilter& t) {
    std::string s;
    if (!bReadFilterBytes(sPath, s, 4) || s.size() != 4) return false;
    t.nKind = N_LittleEndian::i16(s.data(), 0);
    t.nValue = N_LittleEndian::i16(s.data(), 2);
    return true;
}

bool bWriteBrkFilter(const T_BrokerFilter& t, const std::string& sPath) {
    std::string s;
    vPutInt16(s, t.nKind);
    vPutInt16(s, t.nValue);
    return bWriteFilterFile(sPath, s);
}

// Works on the text, not on a number: for kind 0 the last two digits are the hundredths. "1250"
// gives "12.50%", "200" gives " 2.00%" with a blank to keep the width, "50" gives "0.50%" and "5"
// gives "0.05%".
std::string sFilterValueText(int iKind, const std::string& t) {
    char sz[32] = {};
    switch (iKind) {
    case 0: {
        const size_t n = t.size();
        std::string sInt, sDec;
        // Five characters and more (only a hand-made defaults file holds
        // them) keep all but the last two as the whole percent.
        if (n >= 4) sInt = t.substr(0, n - 2);
        else if (n == 3) sInt = " " + t.substr(0, 1);
        else sInt = "0";
        sDec = n >= 2 ? t.substr(n - 2) : "0" + t;
        std::snprintf(sz, sizeof sz, "%s.%s%%", sInt.c_str(), sDec.c_str());
        return sz;
    }
    case 1:
        std::snprintf(sz, sizeof sz, "%5s張", t.c_str());
        return sz;
    case 2:
        std::snprintf(sz, sizeof sz, "%5s名", t.c_str());
        return sz;
    default:
        return std::string();
    }
}

bool bAcceptFilterEntry(int iKind, const std::string& sTyped, std::string& sValue) {
    if (sTyped.empty()) return false;
    const size_t uDot = sTyped.find('.');
    if (iKind == 1 || iKind == 2) {
        // The number as entered up to its point; the text kept is its
        // decimal form, so the shown value is the stored one.
        const long l = std::strtol(sTyped.c_str(), nullptr, 10);
        // 32767 is the largest int16_t, so the text still fits the record field later; a rank of
        // "500" becomes "300". Conversion stops at the point, so "12.5" lots are kept as "12".
        const long lMax = iKind == 2 ? 300 : 32767;
        sValue = std::to_string(std::min(l, lMax));
        return true;
    }
    if (iKind != 0) return false;
    if (uDot == std::string::npos) {
        // Two digits at most keep the hundredths within int16_t: "99" becomes "9900", and "3"
        // becomes "300", shown as 3.00%.
        if (sTyped.size() > 2 || !bAllDigits(sTyped)) return false;
        sValue = sTyped + "00";
        return true;
    }
    std::string sInt = sTyped.substr(0, uDot);
    std::string sDec = sTyped.substr(uDot + 1);
    // Pads or cuts to two decimals without rounding: "1.5" becomes 150 and "1.239" becomes 123. A
    // missing whole part is allowed, so ".5" becomes 50.
    sDec = (sDec + "00").substr(0, 2);
    if (sInt.size() > 2 || (!sInt.empty() && !bAllDigits(sInt)) || !bAllDigits(sDec)) return false;
    const std::string s = sInt + sDec;
    // Leading zeros go, so "0.05" is kept as 5 like the defaults file holds it.
    sValue = std::to_string(std::atoi(s.c_str()));
    return true;
}

// Duplicates are judged by kind and value alone; the file number plays no part. iSelected moves
// only when a row is appended.
bool bAddFilterCondition(std::vector<T_BrkFilterEntry>& v, int& iSelected, const T_BrokerFilter& t) {
    for (const T_BrkFilterEntry& e : v)
        if (e.nKind == t.nKind && e.nValue == t.nValue) return false;
    if (static_cast<int>(v.size()) < kMaxFilterRows) {
        // File numbers outside 0-9 count as free.
        int16_t nFree = 0;
        // At most nine rows exist here, so they cannot use up all ten numbers and the loop stops
        // at a free one, the lowest.
        for (; nFree < 10; ++nFree)
            if (std::none_of(v.begin(), v.end(), [&](const T_BrkFilterEntry& e) { return e.nFile == nFree; })) break;
        v.push_back({t.nKind, t.nValue, nFree});
        iSelected = static_cast<int>(v.size()) - 1;
        return true;
    }
    // Also reached with eleven rows, which a loaded file can hold although the list grows only to
    // ten.
    if (iSelected < 0 || iSelected >= static_cast<int>(v.size())) return false;
    v[static_cast<size_t>(iSelected)].nKind = t.nKind;
    v[static_cast<size_t>(iSelected)].nValue = t.nValue;
    return true;
}

std::vector<std::string> vFilterResultFiles(int iFile) {
    std::vector<std::string> v;
    for (const char* psz : {"xfilter%d.quk", "xfilter%d.new", "ofilter%d.quk", "ofilter%d.new"}) {
        char sz[32];
        std::snprintf(sz, sizeof sz, psz, iFile);
        v.push_back(sQuickFile(sz));
    }
    return v;
}

bool bDeleteFilterCondition(std::vector<T_BrkFilterEntry>& v, int& iSelected) {
    if (iSelected < 0 || iSelected >= static_cast<int>(v.size())) return false;
    const int iFile = v[static_cast<size_t>(iSelected)].nFile;
    // A number outside 0-9 names no result files, so only the row goes. A file that is not there
    // is no error, as the result of the removal is ignored.
    if (iFile >= 0 && iFile <= 9)
        for (const std::string& s : vFilterResultFiles(iFile)) std::remove(N_Platform::sNativePath(s).c_str());
    v.erase(v.begin() + iSelected);
    // Deleting the last of four rows moves the selection from 3 to 2; deleting the only row leaves
    // -1, which the next call refuses.
    if (iSelected >= static_cast<int>(v.size())) iSelected = static_cast<int>(v.size()) - 1;
    return true;
}

}  // namespace N_BRKFILTER
