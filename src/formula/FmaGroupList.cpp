/*
 * Turns formula group files and the user's own formula sets into selector entries, display rows
 * and lookup entries, for the one kind held in m_iKind. bCollectFmaGroups drives the listing: it
 * goes through the numbered user sets, then bFillSelector scans the user folder and "FORMULA" and
 * appends the groups that have a public formula of that kind. Loading one group or set fills rows
 * for display and, in step with them, m_mLibrary or m_mUser, which pFindEntry searches by name.
 * Each load clears its own map first, so lookups answer for the last group and the last user set
 * loaded.
 */
#include "formula/FmaGroupList.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "formula/ConvertedFormula.h"
#include "formula/FmaFolders.h"
#include "formula/FmaGroup.h"
#include "formula/FmaSetFile.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "platform/Big5.h"

namespace {

std::string sGlCut(const std::string& s, size_t uMax) { return s.substr(0, N_Platform::uBig5CutPos(s, uMax)); }

// Zeroes the whole field and asks for at most uField - 1 bytes, which leaves room for the NUL.
// uField must be at least 1, because 0 would wrap to a huge limit.
void vGlCopy(char* pDest, size_t uField, const std::string& s) {
    const std::string t = sGlCut(s, uField - 1);
    std::memset(pDest, 0, uField);
    std::memcpy(pDest, t.data(), t.size());
}

// The length is bounded by n, so a field filled to its last byte without a NUL is still read
// within its own size.
std::string sGlField(const char* p, size_t n) { return std::string(p, strnlen(p, n)); }

std::string sGlLower(const std::string& s) { return N_Platform::sBig5Lower(s); }

const T_FmaEntry g_tZeroEntry{};

// Kind 2 counts in steps of five minutes, so a count of 3 gives "<15分線>". A count of 0 is shown as
// one unit, and kinds 3 to 5 print a number only from 2 upwards.
std::string sGlPeriodCell(int iKind, int iCount) {
    char sz[32] = {};
    switch (iKind) {
    case 1:
        if (iCount == 0) return "< 1分線>";
        std::snprintf(sz, sizeof sz, "<%2d分線>", iCount);
        return sz;
    case 2:
        if (iCount == 0) return "< 5分線>";
        std::snprintf(sz, sizeof sz, "<%2d分線>", iCount * 5);
        return sz;
    case 3:
        if (iCount < 2) return "< 日線 >";
        std::snprintf(sz, sizeof sz, "<%2d日線>", iCount);
        return sz;
    case 4:
        if (iCount < 2) return "< 週線 >";
        std::snprintf(sz, sizeof sz, "<%2d週線>", iCount);
        return sz;
    case 5:
        if (iCount < 2) return "< 月線 >";
        std::snprintf(sz, sizeof sz, "<%2d月線>", iCount);
        return sz;
    default:
        return std::string();  // a kind the group format does not know has no cell
    }
}

}  // namespace

// Six decimals are printed, then trailing zeros and a bare point removed: 0.5 goes from "0.500000"
// to "0.5", 20 ends as "20", and 0.0000001 as "0". The largest double takes about 317 characters,
// which the buffer holds.
std::string sFmaArgumentText(double d) {
    char sz[400];
    std::snprintf(sz, sizeof sz, "%f", d);
    std::string s = sz;
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return s;
}

// A zero leaves its place empty but keeps its comma, so the position still tells which argument is
// meant: 5, 0, 20 gives "5,,20". If all are zero the cell is empty and the caller drops it.
std::string sFmaArgumentsCell(int nArgs, const double* pd) {
    const int n = nArgs < 0 ? 0 : nArgs > 8 ? 8 : nArgs;
    bool bAny = false;
    for (int i = 0; i < n; ++i) bAny = bAny || pd[i] != 0.0;
    if (!bAny) return std::string();
    std::string s;
    for (int i = 0; i < n; ++i) {
        const std::string t = sFmaArgumentText(pd[i]);
        if (i > 0) s += ",";
        if (t != "0") s += t;
    }
    return s;
}

// Keeps what lies between the last backslash and the first dot after it: "FORMULA\abc.x.FMA" gives
// "abc".
void vGroupTitle(const std::string& sPath, std::string& sOut) {
    const size_t b = N_Platform::uBig5FindLast(sPath, '\\');
    std::string s = b == std::string::npos ? sPath : sPath.substr(b + 1);
    s = s.substr(0, s.find('.'));
    sOut = sGlCut(s, 32);
}

// Adds path-to-name pairs to mResult and records lower-case file names in m_mGroupFiles, which
// carries over between calls. A false return can leave both partly filled.
bool C_FmaGroupList::bScanGroups(std::map<std::string, std::string>& mResult, const std::string& sFolder) {
    CFmaGroup g;
    const int n = rFolderEnvironment().iScreenCount();
    // The published sets (always those of the user folder) first, so that
    // no walk lists them twice.
    const std::string sUser = m_sUserFolder.empty() ? sUserFmaFolder() : m_sUserFolder;
    for (int d = 1; d <= n; ++d) {
        const std::string sFile = sFmaPublishedSetName(m_iKind, d) + ".FMA";
        const std::string sPath = sUser + "\\" + sFile;
        // A published set that does not load is passed over, whereas a file found by the folder
        // walk below fails the whole scan.
        if (!g.bLoadFile(sPath)) continue;
        TFmaGroupHeader h;
        if (!g.bGetHeader(h)) {
            iBugOut(0, "[FmaGroupList] %s: no group header", sPath.c_str());
            return false;
        }
        mResult[sPath] = sGlField(h.szName, sizeof h.szName);
        m_mGroupFiles[sGlLower(sFile)] = sPath;
    }
    C_FindFile f;
    std::vector<std::string> vNames;
    for (bool b = f.bFindFirst(sFolder + "\\*"); b; b = f.bFindNext()) {
        const std::string& s = f.sFileName();
        if (s == "." || s == ".." || f.bIsFolder()) continue;
        const size_t p = s.find('.');
        if (p == std::string::npos) continue;
        if (strncasecmp(s.c_str(), "_KIVFo", 6) == 0 || strncasecmp(s.c_str(), "_KIVCo", 6) == 0) continue;
        // The check ignores the folder, so a name already taken from an earlier folder hides the
        // same name here.
        if (m_mGroupFiles.count(sGlLower(s))) continue;
        // The extension starts at the first dot, so "a.b.FMA" is compared as "b.FMA" and left out.
        if (strcasecmp(s.c_str() + p + 1, "FMA") != 0) continue;
        vNames.push_back(s);
    }
    for (const std::string& s : vNames) {
        const std::string sPath = sFolder + "\\" + s;
        TFmaGroupHeader h;
        if (!g.bLoadFile(sPath) || !g.bGetHeader(h)) {
            iBugOut(0, "[FmaGroupList] %s: the group file does not load", sPath.c_str());
            return false;
        }
        const std::string sName = sGlField(h.szName, sizeof h.szName);
        mResult[sPath] = sName.empty() ? s.substr(0, s.find('.')) : sName;
        m_mGroupFiles[sGlLower(s)] = sPath;
    }
    return true;
}

// A file that does not load counts as lacking the kind, so it drops out of the selector without an
// error.
bool C_FmaGroupList::bHasKind(const std::string& sPath) {
    CFmaGroup g;
    std::vector<CFmaGroup::TListed> v;
    if (!g.bLoadFile(sPath) || !g.bListPublicFormulas(v)) return false;
    for (const CFmaGroup::TListed& f : v)
        if (f.tHeader.cCondition == m_iKind) return true;
    return false;
}

bool C_FmaGroupList::bFillSelector(std::vector<T_FmaGroupEntry>& vGroups, const std::string& sFolder) {
    m_mGroupFiles.clear();
    // Must be set before the scans: bScanGroups looks here for the published sets even while it
    // walks "FORMULA".
    m_sUserFolder = sFolder;
    std::map<std::string, std::string> m;
    // The user folder goes first, so its files win over files of the same name in "FORMULA".
    if (!bScanGroups(m, sFolder) || !bScanGroups(m, "FORMULA")) return false;
    for (const auto& [sPath, sName] : m) {
        if (!bHasKind(sPath)) continue;
        T_FmaGroupEntry e;
        e.sName = sGlCut(sName, 40);
        e.nLength = static_cast<int16_t>(e.sName.size());
        e.nColor = 14;
        e.sPath = sPath;
        vGroups.push_back(e);
    }
    return true;
}

// A row has two to four cells, since period and arguments are left out when empty. The name must
// go in first, as the last cell falls back to row[0] when there is no pet name.
void C_FmaGroupList::vAddFormulaCells(const TFmaHeader& h, const std::string&, T_FmaDisplayRow& row) const {
    const std::string sName = sGlField(h.szName, sizeof h.szName);
    row.push_back(T_GroupedListItem::tMake(sName, 0));
    const std::string sPeriod = h.cPeriodKind != 0 ? sGlPeriodCell(h.cPeriodKind, h.cPeriodCount) : std::string();
    if (!sPeriod.empty()) row.push_back(T_GroupedListItem::tMake(sPeriod, 12));
    double ad[8];
    std::memcpy(ad, h.adDefaults, sizeof ad);
    const std::string sArgs = sFmaArgumentsCell(h.cMaxParam, ad);
    if (!sArgs.empty()) row.push_back(T_GroupedListItem::tMake(sArgs, 15));
    const std::string sPet = sGlField(h.szPetName, sizeof h.szPetName);
    row.push_back(T_GroupedListItem::tMake(sPet.empty() ? row[0].sText() : sGlCut(sPet, 128), 15));
}

void C_FmaGroupList::vAddLibraryEntry(const TFmaHeader& h, const std::string& sComment, const std::string& sTitle) {
    const std::string sName = sGlField(h.szName, sizeof h.szName);
    const std::string sPet = sGlField(h.szPetName, sizeof h.szPetName);
    T_FmaEntry e;
    vGlCopy(e.szDisplay, sizeof e.szDisplay, sPet.empty() ? sName : sPet);
    // The whole name: a shortened one would name a function the group lacks.
    vGlCopy(e.szName, sizeof e.szName, sName);
    vGlCopy(e.szGroup, sizeof e.szGroup, sTitle);
    e.nArgs = static_cast<int16_t>(h.cMaxParam > 8 ? 8 : h.cMaxParam);
    std::memcpy(e.adArgs, h.adDefaults, sizeof e.adArgs);
    // Both minute kinds merge into kind 1 with the count in minutes, so kind 2 with count 3
    // becomes kind 1 with 15. Kinds 3 to 5 move down by one to close the gap.
    switch (h.cPeriodKind) {
    case 0: e.nPeriodKind = 0; e.nPeriodCount = h.cPeriodCount; break;
    case 1: e.nPeriodKind = 1; e.nPeriodCount = h.cPeriodCount; break;
    case 2: e.nPeriodKind = 1; e.nPeriodCount = static_cast<int16_t>(h.cPeriodCount * 5); break;
    case 3: case 4: case 5:
        e.nPeriodKind = static_cast<int16_t>(h.cPeriodKind - 1);
        e.nPeriodCount = h.cPeriodCount;
        break;
    default: e.nPeriodKind = h.cPeriodKind; e.nPeriodCount = h.cPeriodCount; break;
    }
    vGlCopy(e.szComment, sizeof e.szComment, sComment.size() <= 128 ? sComment : sGlCut(sComment, 127));
    m_mLibrary[sName] = e;
}

bool C_FmaGroupList::bLoadLibraryGroup(T_Rows& rows, T_Comments& comments, const std::string& sPath) {
    // Cleared before loading, so after a failure no entry of the previous group can be found.
    m_mLibrary.clear();
    CFmaGroup g;
    std::vector<CFmaGroup::TListed> v;
    if (!g.bLoadFile(sPath) || !g.bListPublicFormulas(v)) {
        iBugOut(0, "[FmaGroupList] %s: the group file does not load", sPath.c_str());
        return false;
    }
    std::string sTitle;
    if (!v.empty()) {
        comments[C_GroupedList::kListCommentKey] = g.sGetComment();
        vGroupTitle(sPath, sTitle);
    }
    for (const CFmaGroup::TListed& f : v) {
        if (f.tHeader.cCondition != m_iKind) continue;
        T_FmaDisplayRow row;
        vAddFormulaCells(f.tHeader, f.sComment, row);
        if (row.empty()) continue;
        vAddLibraryEntry(f.tHeader, f.sComment, sTitle);
        rows.push_back(row);
        if (!f.sComment.empty()) comments[sGlField(f.tHeader.szName, sizeof f.tHeader.szName)] = f.sComment;
    }
    return true;
}

// The key is the number with an underscore: formula 7 is found as "_7", and shown as "7" if it has
// no name. sz is reused and must still hold the key at the last line.
void C_FmaGroupList::vAddUserEntry(const T_ConvertedFormula& f, const std::string& sTitle) {
    T_FmaEntry e;
    char sz[32];
    std::snprintf(sz, sizeof sz, "%d", f.iNumber);
    const std::string sName = f.sName();
    vGlCopy(e.szDisplay, sizeof e.szDisplay, sName.empty() ? std::string(sz) : sName);
    std::snprintf(sz, sizeof sz, "_%d", f.iNumber);
    vGlCopy(e.szName, sizeof e.szName, sz);
    vGlCopy(e.szGroup, sizeof e.szGroup, sTitle);
    e.nArgs = 0;
    e.nPeriodKind = static_cast<int16_t>(f.iPeriodKind >= 0 && f.iPeriodKind <= 65535 ? f.iPeriodKind : 0);
    e.nPeriodCount = static_cast<int16_t>(f.iPeriodCount >= 0 && f.iPeriodCount <= 65535 ? f.iPeriodCount : 0);
    m_mUser[sz] = e;
}

bool C_FmaGroupList::bLoadUserSet(T_Rows& rows, const std::string& sPath) {
    C_FmaDictionary dict;
    C_FmaSetFile set;
    m_mUser.clear();
    if (!set.bOpen(m_iKind, sPath)) {
        iBugOut(0, "[FmaGroupList] %s: the formula set does not open", sPath.c_str());
        return false;
    }
    std::vector<int> vNumbers;
    set.iListNumbers(vNumbers);
    std::string sTitle;
    vGroupTitle(sPath, sTitle);
    for (int n : vNumbers) {
        const T_ConvertedFormula* p = set.pFormula(n);
        if (!p) continue;
        T_FmaTokenRecords records;
        T_FmaDisplayRow row;
        // A formula that cannot be translated or laid out is skipped with its lookup entry, and
        // the rest of the set still loads.
        if (!bTranslateForDisplay(*p, dict, records) || !bBuildDisplayRow(*p, records, row) || row.empty()) continue;
        vAddUserEntry(*p, sTitle);
        rows.push_back(row);
    }
    return true;
}

// Library entries win over user entries of the same name. A miss returns the shared zero entry,
// and a found reference lasts only until its map is next cleared.
const T_FmaEntry& C_FmaGroupList::pFindEntry(const std::string& sName) const {
    const auto l = m_mLibrary.find(sName);
    if (l != m_mLibrary.end()) return l->second;
    const auto u = m_mUser.find(sName);
    if (u != m_mUser.end()) return u->second;
    return g_tZeroEntry;
}

// User sets come first in v and nUser marks where the group files begin. Empty sets are skipped
// but numbers are kept: if only sets 1 and 3 have rows, nUser is 2 and the names are "自編1" and
// "自編3".
bool bCollectFmaGroups(C_FmaGroupList& l, const std::string& sUserFolder, std::vector<T_FmaGroupEntry>& v,
                       int& nUser) {
    v.clear();
    nUser = 0;
    // The user sets open as empty ones when missing: their folder must be there.
    bMakeDirectoryTree(sUserFolder);
    const int n = rFolderEnvironment().iScreenCount();
    for (int i = 1; i <= n; ++i) {
        C_FmaGroupList::T_Rows rows;
        const std::string sPath = sUserFolder + "\\" + sFmaUserSetName(l.m_iKind, i) + ".dat";
        if (!l.bLoadUserSet(rows, sPath)) return false;
        if (rows.empty()) continue;
        char sz[32];
        std::snprintf(sz, sizeof sz, "自編%d", i);
        T_FmaGroupEntry e;
        e.sName = sz;
        e.nLength = static_cast<int16_t>(e.sName.size());
        e.sPath = sPath;
        v.push_back(e);
    }
    // Must be taken before bFillSelector, which appends to v.
    nUser = static_cast<int>(v.size());
    return l.bFillSelector(v, sUserFolder);
}
