/*
 * Reads, edits and writes stock lists kept as tables with one text row per commodity. A load turns
 * a list name into a path, reads the file into m_tDataSet and parses one table into m_vKeys; texts
 * starting with 'R' that have no present key wait in m_vPending for bResolvePending. Setting keys
 * rebuilds the table in memory only, so a save must follow. A save writes the whole data set, so
 * the file's other lists must be in it by then. bExpandKeys hands out the keys and, with push on,
 * registers those of kind 2; the destructor takes that registration back.
 */
#include "lists/StockListFile.h"

#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "foundation/WholeFile.h"
#include "lists/StockIDKey.h"
#include "lists/StockListServices.h"
#include "platform/WinPath.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>

namespace {

namespace fs = std::filesystem;

// Searching backwards from position 0 can match at the very start only, so the rest of the string
// is never scanned.
bool bStarts(const std::string& s, const char* pszPrefix) { return s.rfind(pszPrefix, 0) == 0; }

// An entry that does not read is traced once a run, not at every load.
bool bFirstSightOf(const std::string& sEntry) {
    // The set is shared by all list objects and keeps its entries until the program ends; the lock
    // lets loads on several threads use it.
    static std::mutex s_lock;
    static std::set<std::string> s_seen;
    std::lock_guard<std::mutex> hold(s_lock);
    return s_seen.insert(sEntry).second;
}

bool bFileExists(const std::string& sPath) {
    // With an error code passed, a path that cannot be examined counts as absent instead of
    // throwing.
    std::error_code ec;
    return !sPath.empty() && fs::exists(N_Platform::sNativePath(sPath), ec);
}

// Copies without ever overwriting; a failure is only traced by the caller.
void vCopyOnce(const std::string& sFrom, const std::string& sTo) {
    std::error_code ec;
    const fs::path to = N_Platform::sNativePath(sTo);
    // The folder comes first because copy_file does not create missing parents. If this fails, the
    // copy fails too, and neither error leaves the function.
    fs::create_directories(to.parent_path(), ec);
    // With the option none, an existing target is an error and stays as it is.
    fs::copy_file(N_Platform::sNativePath(sFrom), to, fs::copy_options::none, ec);
}

// Two keys are equal only when all bytes of abyKey agree.
bool bStockListFileKeysEqual(const T_StockInfoKeys& a, const T_StockInfoKeys& b) {
    return std::memcmp(a.abyKey, b.abyKey, sizeof a.abyKey) == 0;
}
bool bContains(const std::vector<T_StockInfoKeys>& v, const T_StockInfoKeys& k) {
    return std::any_of(v.begin(), v.end(), [&](const T_StockInfoKeys& x) { return bStockListFileKeysEqual(x, k); });
}
bool bEmptyKey(const T_StockInfoKeys& k) {
    return std::all_of(std::begin(k.abyKey), std::end(k.abyKey), [](uint8_t b) { return b == 0; });
}

// Collects the row numbers before the caller touches a row, so callers can change cells while they
// go through the result. No table or no body gives an empty list, and a negative row number ends
// the walk.
std::vector<int> vLiveRows(const C_DataSetTable* p) {
    std::vector<int> v;
    const C_DataSetTableBody* b = p ? p->pBody() : nullptr;
    if (!b) return v;
    for (int i = b->iFirstRow(); i >= 0; i = b->iNextRow(i))
        if (b->bIsRowValid(i)) v.push_back(i);
    return v;
}

// The table emptied of its rows (or made), with its "ID" column.
C_DataSetTable* pFreshIdTable(C_DataSet& set, const std::string& sName) {
    // Removing the table first drops its old rows and columns, so a caller must go on with the
    // returned pointer and not one it found earlier.
    set.bRemoveTable(sName);
    C_DataSetTable* p = set.pTable(sName);
    C_DataSetTableRef(p).bAddStringColumn("ID", "");
    return p;
}

void vAppendId(C_DataSetTable* p, const std::string& sText) {
    C_DataSetRow row(p);
    row.iAppendRow();
    row.tGetCell("ID").vSetString(sText);
}

// A stored row as a rewrite of its list sees it: the key it stands for now,
// or none when the program cannot read it now (a contract whose market is
// not loaded, a text of no form it knows).
struct T_StoredRow {
    // The exact text of the file, needed to write an unreadable row back unchanged; tKey means
    // something only while bReadable is true.
    std::string sText;
    bool bReadable = false;
    T_StockInfoKeys tKey;
};

std::vector<T_StoredRow> vStoredRows(C_DataSetTable* p) {
    std::vector<T_StoredRow> v;
    for (int i : vLiveRows(p)) {
        C_DataSetRow row(p);
        row.vSeek(i);
        T_StoredRow r;
        r.sText = row.tGetCell("ID").sGetString();
        C_StockIDKey id;
        if (id.bParse(r.sText)) {
            // A text starting with 'R' is a futures contract whose key changes over time, so the
            // key parsed from the text is not used; the services give the present one.
            if (r.sText[0] != 'R') {
                r.bReadable = true;
                r.tKey = id.m_tKey;
            } else {
                r.bReadable = rStockListServices().bFindPresentKey(r.sText, r.tKey);
            }
        }
        v.push_back(r);
    }
    return v;
}

// The rows of a rewritten list: one per key that has a text, with the
// stored rows that cannot be read now kept as they are, each after the
// nearest row before it that is still in the list (first when none is).
std::vector<std::string> vMergedTexts(const std::vector<T_StoredRow>& vStored, const std::vector<T_StockInfoKeys>& vKeys) {
    // One entry per key, empty when the key has no text, so that index i means the same key in
    // vTexts and vKeys.
    std::vector<std::string> vTexts;
    for (const T_StockInfoKeys& k : vKeys) {
        C_StockIDKey id;
        vTexts.push_back(id.bMakeIDText(k) ? id.m_sText : std::string());
    }
    // anchors[i + 1]: the kept rows that follow key i; anchors[0]: those first.
    std::vector<std::vector<std::string>> anchors(vKeys.size() + 1);
    // Example: stored A, X, B with X unreadable and new keys B, A. The nearest readable row before
    // X is A, now at index 1, so X goes to anchors[2] and the result is B, A, X. If the new keys
    // are only B, A is not found, X goes to anchors[0] and the result is X, B.
    for (size_t j = 0; j < vStored.size(); ++j) {
        const T_StoredRow& r = vStored[j];
        // Readable rows are skipped because the new keys decide about them: a key no longer in
        // vKeys is a removed entry. An unreadable row whose text a new key already writes would
        // come out twice.
        if (r.bReadable || std::find(vTexts.begin(), vTexts.end(), r.sText) != vTexts.end()) continue;
        size_t uAt = 0;
        // Walks back from row j - 1; a uAt other than 0 ends the walk, as an anchor has been
        // found.
        for (size_t b = j; b-- > 0 && uAt == 0;) {
            if (!vStored[b].bReadable) continue;
            for (size_t i = 0; i < vKeys.size(); ++i)
                if (bStockListFileKeysEqual(vKeys[i], vStored[b].tKey)) {
                    uAt = i + 1;
                    break;
                }
        }
        anchors[uAt].push_back(r.sText);
    }
    std::vector<std::string> vOut(anchors[0]);
    for (size_t i = 0; i < vKeys.size(); ++i) {
        if (!vTexts[i].empty()) vOut.push_back(vTexts[i]);
        vOut.insert(vOut.end(), anchors[i + 1].begin(), anchors[i + 1].end());
    }
    return vOut;
}

}  // namespace

C_StockListFile::~C_StockListFile() { vDropKind2Keys(); }

// A copy has its own registrations.
C_StockListFile::C_StockListFile(const C_StockListFile& o)
    : m_vKeys(o.m_vKeys), m_vPending(o.m_vPending), m_tDataSet(o.m_tDataSet), m_sListName(o.m_sListName),
      m_sPath(o.m_sPath), m_byFirstWindow(o.m_byFirstWindow), m_byPush(o.m_byPush),
      m_byNoRewrite(o.m_byNoRewrite), m_sDamagedCopy(o.m_sDamagedCopy), m_sLoadedPath(o.m_sLoadedPath) {}

// Takes over the lists but not m_vKind2Keys: those are the other object's registrations, and
// copying them would make both objects unregister the same keys.
C_StockListFile& C_StockListFile::operator=(const C_StockListFile& o) {
    // Without this test, assigning an object to itself would drop its registrations.
    if (this == &o) return *this;
    vDropKind2Keys();
    m_vKeys = o.m_vKeys;
    m_vPending = o.m_vPending;
    m_tDataSet = o.m_tDataSet;
    m_sListName = o.m_sListName;
    m_sPath = o.m_sPath;
    m_byFirstWindow = o.m_byFirstWindow;
    m_byPush = o.m_byPush;
    m_byNoRewrite = o.m_byNoRewrite;
    m_sDamagedCopy = o.m_sDamagedCopy;
    m_sLoadedPath = o.m_sLoadedPath;
    return *this;
}

// Emptying the list after the unregistering makes a second call do nothing, so the destructor may
// follow an earlier drop.
void C_StockListFile::vDropKind2Keys() {
    if (!m_vKind2Keys.empty()) rStockListServices().vUnregisterCommodityList(m_vKind2Keys);
    m_vKind2Keys.clear();
}

std::string C_StockListFile::sGroupTableName(int32_t n, const std::string& sName) {
    if (n == 0) return sName;
    if (sName == "USERSTK.DAT") {
        std::string s = sName;
        s[6] = static_cast<char>('0' + n % 10);
        return s;
    }
    char ac[64];
    std::snprintf(ac, sizeof ac, "%s%02d.dat", sName.substr(0, sName.find('.')).c_str(), n);
    return ac;
}

// Sets m_sPath from the name's prefix and returns a pointer into it, so the result holds only
// until the path is set again; the callers here copy it into a string. Lists with the same prefix
// share a file: USERSTK.DAT and USERST3.DAT both lead to USERID.DAT. A name with no known prefix
// leaves m_sPath as it was.
const char* C_StockListFile::sGetPath(int32_t iWindow, bool bForWindow, const std::string& sName) {
    struct T_Moved {
        const char* pszPrefix;
        const char* pszFile;
        const char* pszTrace;
    };
    static const T_Moved kMoved[] = {
        {"USERST", "USERID.DAT", "[舊自選股路徑→新自選股路徑], [%s]→[%s]"},
        {"FS", "FS_ID.DAT", "[舊潛力股路徑→潛力股路徑], [%s]→[%s]"},
    };
    for (const T_Moved& m : kMoved) {
        if (!bStarts(sName, m.pszPrefix)) continue;
        // Decides only where an old file is looked for, not the path returned. With
        // m_byFirstWindow set to 1 it is the first window's place, but for the FS file only when
        // bForWindow is false.
        const bool bFirst = m_byFirstWindow == 1 && (m.pszFile[0] == 'U' || !bForWindow);
        const std::string sOld = bFirst ? sFirstTaskFile(m.pszFile) : sTaskFileOf(m.pszFile, iWindow);
        const std::string sNew = iWindow == -1 ? sWindowSystemFile(m.pszFile) : sWindowSystemFileOf(m.pszFile, iWindow);
        // The old file is taken over only while the new one is absent; otherwise it would compete
        // with lists saved since. The trace is written even when there was no old file to copy.
        if (!bFileExists(sNew)) {
            if (bFileExists(sOld)) vCopyOnce(sOld, sNew);
            iBugOut(0, m.pszTrace, sOld.c_str(), sNew.c_str());
        }
        m_sPath = sNew;
        return m_sPath.c_str();
    }
    if (bStarts(sName, "OCSSEL"))
        m_sPath = m_byFirstWindow == 1 ? sFirstTaskFile("OCSSELF.DAT") : sTaskFile("OCSSELF.DAT");
    else if (bStarts(sName, "KINDST"))
        m_sPath = sFirstWindowFile("USERKIND.DAT", true);
    return m_sPath.c_str();
}

// When the file is absent, the keys and the data set of the previous load stay, but m_sListName
// and the path already belong to the new name.
bool C_StockListFile::bLoad(int32_t iWindow, const std::string& sName) {
    m_sListName = sName;
    const std::string sPath = sGetPath(iWindow, false, sName);
    if (!bFileExists(sPath)) return false;
    m_vKeys.clear();
    m_tDataSet.vClear();
    // A file that does not read whole gives the lists read before the damage.
    if (!bLoadUserDataSetFile(sPath.c_str(), m_tDataSet, &m_sDamagedCopy) &&
        (m_sDamagedCopy == "-" || bUnreadThisRun(N_Platform::sNativePath(sPath))))
        return false;
    m_sLoadedPath = sPath;
    std::string sTable = sName;
    // An FS list loaded for a given window comes from the group chosen in that window's settings:
    // item 3 reads FS_STK03.dat. Items outside 1 to 9, including the -1 of unread settings, keep
    // the table asked for.
    if (bStarts(sName, "FS") && iWindow != -1) {
        const int32_t n = rStockListServices().iFsStockItemOf(iWindow);
        if (n >= 1 && n <= 9) sTable = sGroupTableName(n, "FS_STK.DAT");
    }
    vParseTable(iWindow, sTable);
    return true;
}

// Appends keys in row order without clearing m_vKeys first; bLoad does that. A missing or empty
// table returns before anything changes.
void C_StockListFile::vParseTable(int32_t iWindow, const std::string& sTable) {
    C_DataSetTable* p = m_tDataSet.pFindTable(sTable);
    const std::vector<int> vRows = vLiveRows(p);
    if (vRows.empty()) return;
    m_vPending.clear();
    bool bChanged = false;
    I_StockListServices& svc = rStockListServices();
    for (int i : vRows) {
        C_DataSetRow row(p);
        row.vSeek(i);
        const std::string sText = row.tGetCell("ID").sGetString();
        C_StockIDKey id;
        if (!id.bParse(sText)) {
            // Kept in the file as it is; the rewrites carry it along.
            if (bFirstSightOf(m_sLoadedPath + '|' + sTable + '|' + sText))
                iBugOut(0, "[C_StockListFile] %s 表[%s]的項目[%.40s]讀不懂, 保留原樣", m_sLoadedPath.c_str(), sTable.c_str(),
                        sText.c_str());
            continue;
        }
        // For these texts the parsed key is final and needs no lookup.
        if (sText[0] != 'R') {
            m_vKeys.push_back(id.m_tKey);
            continue;
        }
        // A futures contract: its key moves with the contract month.
        T_StockInfoKeys tNow;
        if (svc.bFindPresentKey(sText, tNow)) {
            C_StockIDKey now;
            // A present key that is all zeros or has no text goes neither to m_vKeys nor to
            // m_vPending; its row stays in the data set unchanged.
            if (!bEmptyKey(tNow) && now.bMakeIDText(tNow)) {
                m_vKeys.push_back(tNow);
                // The contract now has another key text, so the row is brought up to date;
                // otherwise the next load would start from the old text again.
                if (now.m_sText != sText) {
                    row.tGetCell("ID").vSetString(now.m_sText);
                    bChanged = true;
                }
            }
        } else {
            m_vPending.push_back(sText);
        }
    }
    // A m_byNoRewrite other than 0 leaves the new texts in memory only. The table name can stand
    // for the list name here, since only its prefix matters: FS_STK03.dat still leads to
    // FS_ID.DAT.
    if (bChanged && m_byNoRewrite == 0) {
        if (iWindow == -1) bSave(sTable);
        else bSaveFor(iWindow, sTable);
    }
}

// A list file that exists but does not read whole holds lists this object
// never saw: it is kept aside first, and not replaced while it cannot be.
bool C_StockListFile::bSaveTo(const std::string& sPath) {
    if (bSaveUserDataSetFile(sPath.c_str(), m_tDataSet)) return true;
    iBugOut(0, "[C_StockListFile] %s 無法寫入, 保留原檔", sPath.c_str());
    return false;
}

// The name only picks the path; the whole data set is written, not just the table of that name.
bool C_StockListFile::bSave(const std::string& sName) { return bSaveTo(sGetPath(-1, false, sName)); }

// Passing true for bForWindow makes an FS name look for its old file at the given window, even
// when m_byFirstWindow is 1.
bool C_StockListFile::bSaveFor(int32_t iWindow, const std::string& sName) {
    return bSaveTo(sGetPath(iWindow, true, sName));
}

// Reads the file without parsing a table: m_vKeys ends up empty even on success, and m_sListName
// is not set. It serves questions such as bHasGroup. A file read only in part is accepted when the
// path of its copy is known.
bool C_StockListFile::bLoadDataSet(const char* pszName) {
    m_vKeys.clear();
    if (!pszName) return false;
    const std::string sPath = sGetPath(-1, false, pszName);
    m_tDataSet.vClear();
    if (!bLoadUserDataSetFile(sPath.c_str(), m_tDataSet, &m_sDamagedCopy) &&
        (m_sDamagedCopy.empty() || m_sDamagedCopy == "-"))
        return false;
    m_sLoadedPath = sPath;
    return true;
}

bool C_StockListFile::bHasGroup(int32_t n, const char* pszName) const {
    if (!pszName) return false;
    return bHasRows(sGroupTableName(n, pszName));
}

bool C_StockListFile::bHasRows(const std::string& sTable) const {
    return !vLiveRows(m_tDataSet.pFindTable(sTable)).empty();
}

// Changes memory only; the caller saves afterwards. m_sListName must already name the list,
// because it picks both the file and the table that is rebuilt.
void C_StockListFile::vSetGroupKeysAt(const std::vector<T_StockInfoKeys>& vKeys, int32_t iWindow, bool bForWindow) {
    if (&vKeys != &m_vKeys) m_vKeys = vKeys;
    const std::string sPath = sGetPath(iWindow, bForWindow, m_sListName);
    if (bFileExists(sPath)) {
        // The rewrite starts from the file's other lists: those read before
        // any damage (the file itself is kept aside by then).
        C_DataSet set;
        // Reading into a separate set leaves the tables in memory alone when the read gives
        // nothing usable.
        if (bLoadUserDataSetFile(sPath.c_str(), set, &m_sDamagedCopy) ||
            (m_sDamagedCopy != "-" && !bUnreadThisRun(N_Platform::sNativePath(sPath))))
            m_tDataSet = set;
    }
    // The keys hold only what could be read; the rows that could not be are
    // the user's entries all the same and must survive the rewrite.
    const std::vector<T_StoredRow> vStored = vStoredRows(m_tDataSet.pFindTable(m_sListName));
    // Must come after vStored is taken, since it removes the table together with the rows to be
    // kept.
    C_DataSetTable* p = pFreshIdTable(m_tDataSet, m_sListName);
    for (const std::string& sText : vMergedTexts(vStored, m_vKeys)) vAppendId(p, sText);
}

void C_StockListFile::vSetGroupKeys(const std::vector<T_StockInfoKeys>& vKeys) { vSetGroupKeysAt(vKeys, -1, false); }
void C_StockListFile::vSetGroupKeysFor(const std::vector<T_StockInfoKeys>& vKeys, int32_t iWindow) {
    vSetGroupKeysAt(vKeys, iWindow, true);
}

// Each key is tested against the growing result, so repeats within vKeys are dropped too: A, B
// plus B, C, C gives A, B, C. New keys go to the end.
void C_StockListFile::vAddKeys(const std::vector<T_StockInfoKeys>& vKeys) {
    std::vector<T_StockInfoKeys> v = m_vKeys;
    for (const T_StockInfoKeys& k : vKeys)
        if (!bContains(v, k)) v.push_back(k);
    vSetGroupKeys(v);
}

// Returns false only when collecting the commodities fails. With no commodities yet it returns
// true and the texts go on waiting, so true does not mean that m_vPending is empty.
bool C_StockListFile::bResolvePending() {
    if (m_vPending.empty()) return true;
    std::vector<T_ListCommodity> vAll;
    const int32_t n = rStockListServices().iCollectCommodities(vAll);
    if (n < 0) return false;
    if (n == 0) return true;
    C_DataSetTable* p = m_tDataSet.pFindTable(m_sListName);
    bool bResolved = false;
    for (auto it = m_vPending.begin(); it != m_vPending.end();) {
        bool bDone = false;
        // A pending text is a contract's key text: the commodity of that key
        // resolves it, as one whose code is that text does.
        C_StockIDKey pending;
        const bool bKeyText = pending.bParse(*it);
        for (const T_ListCommodity& c : vAll) {
            C_StockIDKey id;
            const bool bSame = c.sCode == *it || (bKeyText && bStockListFileKeysEqual(c.tKey, pending.m_tKey));
            // A match must have a key that is not all zeros and that can be written as text, as
            // the row is rewritten with it.
            if (!bSame || bEmptyKey(c.tKey) || !id.bMakeIDText(c.tKey)) continue;
            for (int i : vLiveRows(p)) {
                C_DataSetRow row(p);
                row.vSeek(i);
                if (row.tGetCell("ID").sGetString() != *it) continue;
                // The key joins the end of m_vKeys while its row keeps its place: rows A, P, B
                // with P pending give keys A, B, P until the list is loaded again.
                m_vKeys.push_back(c.tKey);
                row.tGetCell("ID").vSetString(id.m_sText);
                bDone = true;
                break;
            }
            if (bDone) break;
        }
        if (bDone) {
            bResolved = true;
            // erase returns the next entry, so the iterator moves on only in the other branch.
            it = m_vPending.erase(it);
        } else {
            ++it;
        }
    }
    // Back to the file the list was read from, and only with news.
    if (bResolved && m_byNoRewrite == 0 && !m_sLoadedPath.empty())
        bSaveTo(m_sLoadedPath);
    return true;
}

// Has two outcomes. If some key belongs to one of the two kernels below, all keys are handed out
// and m_vKeys stays. Otherwise the keys are filtered and m_vKeys itself is reduced to the dynamic
// keys that are not index futures. Returns false for an empty list or when the pending texts could
// not be checked.
bool C_StockListFile::bExpandKeys(std::vector<T_StockInfoKeys>& vOut) {
    if (!bResolvePending()) return false;
    I_StockListServices& svc = rStockListServices();
    // The previous registration goes before m_vKind2Keys is filled again; afterwards the old keys
    // would no longer be known for unregistering.
    if (m_byPush == 1) vDropKind2Keys();
    if (m_vKeys.empty()) return false;
    std::vector<T_StockInfoKeys> vEmerging, vSectors;
    svc.vKernelKeys("興櫃", vEmerging);
    svc.vKernelKeys("新大盤類股", vSectors);
    size_t uHits = 0;
    for (const T_StockInfoKeys& k : m_vKeys) {
        const bool bE = bContains(vEmerging, k), bS = bContains(vSectors, k);
        // A key found in both kernels counts twice, which is the only way the count can exceed the
        // number of keys.
        uHits += bE + bS;
        if (!bE && !bS && m_byPush == 1 && k.wKind() == 2) m_vKind2Keys.push_back(k);
        vOut.push_back(k);
    }
    if (uHits > 0 && uHits <= m_vKeys.size()) {
        if (m_byPush == 1 && !m_vKind2Keys.empty()) svc.vRegisterCommodityList(m_vKind2Keys);
        return true;
    }
    vOut.clear();
    // With push on, the keys gathered by the loop above are not registered yet, so emptying the
    // list is enough; the loop below gathers them anew.
    m_vKind2Keys.clear();
    bool bEmergingStock = false, bOther = false;
    for (const T_StockInfoKeys& k : m_vKeys) {
        // Only the keys before the first dynamic one decide whether the list is mixed.
        if (k.bIsDynamic()) break;
        (k.wKind() == 0x70 ? bEmergingStock : bOther) = true;
    }
    const bool bMixed = bEmergingStock && bOther;
    std::vector<T_StockInfoKeys> vKept;
    for (const T_StockInfoKeys& k : m_vKeys) {
        if (k.bIsDynamic() && !svc.bIsIndexFutures(k)) {
            vKept.push_back(k);
            continue;
        }
        // In a mixed list only kind 0x70 is handed out: kinds 0x70, 2 give just the first key. The
        // kind 2 key is still registered for push by the next line.
        if (!bMixed || k.wKind() == 0x70) vOut.push_back(k);
        if (m_byPush == 1 && k.wKind() == 2) m_vKind2Keys.push_back(k);
    }
    m_vKeys.swap(vKept);
    if (m_byPush == 1 && !m_vKind2Keys.empty()) svc.vRegisterCommodityList(m_vKind2Keys);
    return true;
}

void C_StockListFile::vImportOldFile(const std::string& sName, const std::string& sTable) {
    if (sName.empty()) return;
    const std::string sTableName = sTable.empty() ? sName : sTable;
    C_DataSetTable* p = m_tDataSet.pFindTable(sTableName);
    // A table without rows is made anew so that it has its ID column; one with rows is kept and
    // the import adds to its end.
    if (vLiveRows(p).empty()) p = pFreshIdTable(m_tDataSet, sTableName);
    std::string bytes;
    if (eReadWholeFile(sTaskFile(sName), bytes) != E_FileRead::kRead) return;
    // Records are 4 bytes long, so another length means the record borders cannot be relied on,
    // and nothing is taken.
    if (bytes.size() % 4 != 0) {
        iBugOut(0, "[C_StockListFile] %s 長度[%d]不是4的倍數, 不匯入", sName.c_str(), static_cast<int>(bytes.size()));
        return;
    }
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        const auto* b = reinterpret_cast<const uint8_t*>(bytes.data() + i);
        C_StockIDKey id;
        // Each record is two 16-bit numbers, low byte first: bytes 02 00 39 05 give 2 and 1337. A
        // pair that bSetStock refuses is skipped.
        if (id.bSetStock(static_cast<uint16_t>(b[0] | b[1] << 8), static_cast<uint16_t>(b[2] | b[3] << 8)))
            vAppendId(p, id.m_sText);
    }
}

// For each kind the first case that fits wins: the new file exists and is left alone, the old
// combined file is copied, or the older single files are gathered into a new one. The last case
// replaces whatever this object had loaded.
void C_StockListFile::vMigrateOldFiles() {
    struct T_Kind {
        const char* pszFile;
        const char* pszList;
        const char* pszTrace;
        bool bSelf;
    };
    static const T_Kind kKinds[] = {
        {"USERID.DAT", "USERSTK.DAT", "[舊自選股路徑→新自選股路徑], [%s]→[%s]", true},
        {"FS_ID.DAT", "FS_STK.DAT", "[舊潛力股路徑→潛力股路徑], [%s]→[%s]", false},
    };
    for (const T_Kind& k : kKinds) {
        const std::string sOld = sTaskFile(k.pszFile), sNew = sWindowSystemFile(k.pszFile);
        if (bFileExists(sNew)) continue;
        if (bFileExists(sOld)) {
            vCopyOnce(sOld, sNew);
            iBugOut(0, k.pszTrace, sOld.c_str(), sNew.c_str());
            continue;
        }
        // Each kind starts from an empty set, so the tables of the first kind do not end up in the
        // file of the second.
        m_tDataSet.vClear();
        char ac[32];
        if (k.bSelf) {
            for (int n = 0; n <= 9; ++n) {
                std::snprintf(ac, sizeof ac, "USERST%d.DAT", n);
                if (bFileExists(sTaskFile(ac))) vImportOldFile(ac);
            }
            if (bFileExists(sTaskFile("USERSTK.DAT"))) vImportOldFile("USERSTK.DAT");
        } else {
            // The old group files become the group tables the readers look for.
            for (int n = 0; n <= 10; ++n) {
                // The number picks the file and sGroupTableName the table: FS_STK00.DAT fills
                // FS_STK.DAT, and FS_STK03.DAT fills FS_STK03.dat.
                std::snprintf(ac, sizeof ac, "FS_STK%02d.DAT", n);
                if (bFileExists(sTaskFile(ac))) vImportOldFile(ac, sGroupTableName(n, "FS_STK.DAT"));
            }
        }
        // Runs even when no single file was found; once the new file exists, the test at the top
        // of the loop skips this kind.
        bSave(k.pszList);
    }
}
