/*
 * Works out the names and folders under which formula sets are kept, and converts the conversion
 * marker between two maps and its byte form. The functions hold no state. tFmaFindFolders splits a
 * window folder into base and user folder; sFmaWindowFile takes such a base and asks
 * bFmaBaseHasWindows whether a window folder belongs in between. sFmaMarkerBytes and
 * bFmaParseMarker share one 16-byte record layout, so a change to one side needs the same change
 * on the other.
 */
#include "formula/FmaFolders.h"

#include <cstdio>
#include <strings.h>
#include <vector>

#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "foundation/LittleEndian.h"
#include "platform/Big5.h"

namespace {

constexpr size_t kFdRecordBytes = 16;

// The backslash-separated components of a path, Big5-aware.
std::vector<std::string> vFdComponents(const std::string& s) {
    std::vector<std::string> v;
    size_t p = 0;
    // The <= gives one more pass at the end of the text, so "TASK\02\" splits into "TASK", "02"
    // and an empty component, and an empty path into one empty component.
    while (p <= s.size()) {
        // The second byte of a Big5 character can be 0x5C, the code of the backslash; a byte-wise
        // search would split such a character.
        size_t e = N_Platform::uBig5Find(s, '\\', p);
        if (e == std::string::npos) e = s.size();
        v.push_back(s.substr(p, e - p));
        p = e + 1;
    }
    return v;
}

void vFdPutRecords(std::string& s, const T_FmaRecordMap& m) {
    char b[kFdRecordBytes];
    N_LittleEndian::vPutI32(b, 0, static_cast<int32_t>(m.size()));
    s.append(b, 4);
    for (const auto& [k, t] : m) {
        N_LittleEndian::vPutI32(b, 0, t.iWindow);
        N_LittleEndian::vPutI32(b, 4, t.iChanged);
        N_LittleEndian::vPutI32(b, 8, t.iTime);
        N_LittleEndian::vPutI32(b, 12, t.iSize);
        s.append(b, kFdRecordBytes);
    }
}

// One count and its records from p on; false when the reading ends here.
bool bFdReadRecords(const std::string& s, size_t& p, T_FmaRecordMap& m) {
    if (s.size() - p < 4) return false;
    const int32_t iCount = N_LittleEndian::i32(s.data(), static_cast<std::ptrdiff_t>(p));
    p += 4;
    // Say 40 bytes follow the count: two records fit, so a count of 3 reads two and returns false,
    // while a count of 2 reads both and leaves p at the next section.
    const size_t uFits = (s.size() - p) / kFdRecordBytes;
    const bool bWhole = iCount >= 0 && static_cast<size_t>(iCount) <= uFits;
    const size_t uRead = bWhole ? static_cast<size_t>(iCount) : uFits;
    for (size_t i = 0; i < uRead; ++i, p += kFdRecordBytes) {
        T_FmaSourceRecord t;
        t.iWindow = N_LittleEndian::i32(s.data(), static_cast<std::ptrdiff_t>(p));
        t.iChanged = N_LittleEndian::i32(s.data(), static_cast<std::ptrdiff_t>(p + 4));
        t.iTime = N_LittleEndian::i32(s.data(), static_cast<std::ptrdiff_t>(p + 8));
        t.iSize = N_LittleEndian::i32(s.data(), static_cast<std::ptrdiff_t>(p + 12));
        // The first record of a window stays; a repeated one is dropped, though p still moves past
        // its 16 bytes.
        m.emplace(t.iWindow, t);
    }
    return bWhole;
}

}  // namespace

std::string sFmaSetBaseName(const char* pszStem, const char* pszShortStem, int iWindow) {
    char sz[32];
    if (iWindow >= 1 && iWindow <= 9) {
        std::string s = pszStem;
        if (!s.empty()) s.back() = static_cast<char>('0' + iWindow);
        return s;
    }
    std::snprintf(sz, sizeof sz, "%s%2d", pszShortStem, iWindow);
    return sz;
}

std::string sFmaUserSetName(int iKind, int iWindow) {
    return iKind == kFmaConditions ? sFmaSetBaseName("_KIVCond", "_KIVCo", iWindow)
                                   : sFmaSetBaseName("_KIVForm", "_KIVFo", iWindow);
}

std::string sFmaPublishedSetName(int iKind, int iWindow) {
    return iKind == kFmaConditions ? sFmaSetBaseName("_LimCond", "_LimCo", iWindow)
                                   : sFmaSetBaseName("_LimForm", "_LimFo", iWindow);
}

T_FmaFolders tFmaFindFolders(const std::string& sWindowFolder) {
    T_FmaFolders t;
    const std::vector<std::string> v = vFdComponents(sWindowFolder);
    std::string sUpTo;
    for (size_t i = 0; i < v.size(); ++i) {
        const std::string& c = v[i];
        const bool bMark = strcasecmp(c.c_str(), "TASK") == 0 || strcasecmp(c.c_str(), "SYSTEM") == 0;
        if (bMark) {
            // sUser still holds the value of the pass before, so "AB12\TASK\01\" ends with base
            // "AB12\TASK" and user folder "AB12\USERFMA".
            t.sBase = sUpTo.empty() ? c : sUpTo + "\\" + c;
            return t;
        }
        sUpTo = i == 0 ? c : sUpTo + "\\" + c;
        t.sUser = sUpTo + "\\USERFMA";
    }
    // No window component: the folders of the data root.
    t.sUser = "USERFMA";
    return t;
}

bool bFmaBaseHasWindows(const std::string& sBase) {
    // Finds the letters anywhere in the path, not as a whole component as tFmaFindFolders does.
    for (size_t i = 0; i + 4 <= sBase.size(); ++i)
        if (strncasecmp(sBase.c_str() + i, "TASK", 4) == 0) return true;
    return false;
}

std::string sFmaWindowFile(const std::string& sBase, int iWindow, const std::string& sFile) {
    char sz[16];
    if (!bFmaBaseHasWindows(sBase)) return sBase + "\\" + sFile;
    std::snprintf(sz, sizeof sz, "%02d", iWindow);
    return sBase + "\\" + sz + "\\" + sFile;
}

std::string sUserFmaFolder(int iWindow) { return tFmaFindFolders(sTaskFileOf("", iWindow)).sUser; }

int iFmaFindGroupFiles(const std::string& sFolder, std::map<std::string, std::string>& mFiles) {
    C_FindFile f;
    int n = 0;
    for (bool b = f.bFindFirst(sFolder + "\\*.FMA"); b; b = f.bFindNext()) {
        if (f.bIsFolder()) continue;
        std::string sLower = f.sFileName();
        for (char& c : sLower)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        // A name already in the map keeps its path and is not counted, so when several folders
        // fill one map the first folder wins.
        if (mFiles.emplace(sLower, sFolder + "\\" + f.sFileName()).second) ++n;
    }
    return n;
}

std::string sFmaMarkerBytes(const T_FmaRecordMap& mUser, const T_FmaRecordMap& mPublished) {
    std::string s;
    vFdPutRecords(s, mUser);
    vFdPutRecords(s, mPublished);
    return s;
}

bool bFmaParseMarker(const std::string& sBytes, T_FmaRecordMap& mUser, T_FmaRecordMap& mPublished) {
    mUser.clear();
    mPublished.clear();
    if (sBytes.size() < 4) return false;
    size_t p = 0;
    // After a count that did not fit, the start of the second section is unknown, so that map
    // stays empty. The result is still true, and the maps hold what could be read.
    if (bFdReadRecords(sBytes, p, mUser)) bFdReadRecords(sBytes, p, mPublished);
    return true;
}

bool bFmaSourceStat(const std::string& sPath, int32_t& iTime, int32_t& iSize) {
    C_FindFile f;
    if (!f.bFindFirst(sPath)) return false;
    if (f.bIsFolder()) {
        iBugOut(0, "檔案[%s]不是檔案(資料夾), 不讀也不寫入", sPath.c_str());
        return false;
    }
    iTime = static_cast<int32_t>(static_cast<uint32_t>(f.tData().llWriteTime));
    iSize = static_cast<int32_t>(static_cast<uint32_t>(f.tData().llSize));
    return true;
}

bool bFmaRecordCurrent(const T_FmaSourceRecord& t, int32_t iTime, int32_t iSize) {
    // A default T_FmaSourceRecord has iChanged 1, so it never passes for current, whatever its
    // time and size.
    return t.iChanged == 0 && static_cast<int64_t>(t.iTime) == static_cast<int64_t>(iTime) && t.iSize == iSize;
}
