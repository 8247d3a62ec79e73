/*
 * Walks the folders of the per-stock statistics and decides for each file whether it is left
 * alone, deleted at once, entered in the keep-set or handed to the date rule. One walk,
 * C_CheckStatHistory::bCheckFolder, serves all kinds; the derived classes steer it through rRules
 * and the virtual hooks, so a new kind needs rules rather than another loop. Kinds with a database
 * beside their files reach it through rHisStores and open, change and close it in that order. The
 * two free functions at the end compact databases and report their progress as status text.
 */
#include "history/HisCheckStat.h"

#include "decode/StockNameLookup.h"
#include "foundation/BugOut.h"
#include "foundation/SQLiteDb.h"
#include "platform/WinPath.h"

#include <strings.h>

namespace KIV {

I_HisStores* pNewHisStores();  // HisStores.cpp

namespace {

// Borrowed, not owned: nothing here deletes the object, so whoever sets it must keep it alive
// while checks run.
I_HisStores* g_pStores = nullptr;

// The match is case-sensitive and may sit anywhere in the name: ".JP" is found in "2330.JP" but
// not in "2330.jp".
bool bHas(const std::string& s, const char* psz) { return s.find(psz) != std::string::npos; }

}  // namespace

I_HisStores& rHisStores() { return g_pStores ? *g_pStores : *pNewHisStores(); }
void vSetHisStores(I_HisStores* pStores) { g_pStores = pStores; }

// The id is the first of the name's dot parts. A name without parts gives no id, and the walk then
// leaves the file untouched.
bool C_CheckStatHistory::bIdOf(const std::string& sName, std::string& sId) const {
    const std::vector<std::string> v = vDotParts(sName);
    if (v.empty()) return false;
    sId = v.front();
    return true;
}

// The order of the tests matters. bPassOver comes first and so shields folders as well as files,
// and bDeleteAtOnce comes before the id lookup, so a listed stock's id does not save a file with
// the wrong extension.
bool C_CheckStatHistory::bCheckFolder(const std::string& sFolder) {
    const T_Rules& r = rRules();
    const std::string sPrefix = std::string("[刪除無用歷史資料][") + r.pszCategory + "]";
    const std::string sDeleteLine = sPrefix + "[刪除][%s]";
    const std::string sFailLine = sPrefix + "[刪除][%s]失敗";
    for (const T_HisEntry& e : vListHisFolder(sFolder)) {
        if (bPassOver(e.sName)) continue;
        if (e.bFolder) {
            bCheckFolder(sFolder + e.sName + "\\");
            continue;
        }
        rHisCheckMarket().vStatus(e.sName);
        const std::string sPath = sFolder + e.sName;
        if (bDeleteAtOnce(e.sName)) {
            vDeleteNow(sPath, sDeleteLine.c_str(), sFailLine.c_str(), sPath);
            continue;
        }
        std::string sId;
        if (!bIdOf(e.sName, sId)) continue;
        // Without the name table a listed id cannot be told from an unlisted one, so the file is
        // neither kept nor put to the date rule.
        if (!pGetStockNameTable()) continue;
        const int32_t iKind = iGetStockKindByCode(sId.c_str());
        // With bFourCharIds set, a listed id of six characters is not kept outright: it falls
        // through to the date rule like an unlisted one.
        if (iKind >= 0 && (!r.bFourCharIds || sId.size() == 4)) {
            iBugOut(0, "%s[保留][%sid][%s]", sPrefix.c_str(), pszMarketWord(iKind), sId.c_str());
            vKeep(sPath);
            continue;
        }
        // The age of a file means nothing without a known trade date, so it is kept rather than
        // judged.
        if (!m_bTradeDateKnown) {
            vKeep(sPath);
            continue;
        }
        // True means the rule chose the file for deletion, even if the deletion failed;
        // vAfterDateDeletion must not assume that the file is gone.
        if (bDateRule(sPath, r.pszDateLine, sFailLine.c_str()))
            vAfterDateDeletion(sId);
        else if (r.bKeepSurvivors)
            vKeep(sPath);
    }
    return true;
}

// ---- JP\ ----------------------------------------------------------------------

C_CheckJPHistoryFile::C_CheckJPHistoryFile() = default;

const C_CheckStatHistory::T_Rules& C_CheckJPHistoryFile::rRules() const {
    // Both flags stay false: a listed id is kept whatever its length, and a file that survives the
    // date rule does not enter the keep-set.
    static const T_Rules r{"三大法人", "[刪除無用歷史資料][三大法人][刪除][%s], Last Modified Day[%s]"};
    return r;
}

bool C_CheckJPHistoryFile::bPassOver(const std::string& s) const {
    // These names are compared whole, so "1000S" is passed over but "1000S.JP" goes on through the
    // walk.
    for (const char* psz : {"CONVDATE", "1000S", "1000B", "4000B", "4000S"})
        if (s == psz) return true;
    return bHas(s, ".TBX") || bHas(s, ".TBO");
}

bool C_CheckJPHistoryFile::bDeleteAtOnce(const std::string& s) const { return !bHas(s, ".JP"); }

bool C_CheckJPHistoryFile::bCheckFolder(const std::string& sFolder) {
    // The institutional stores; the large-trader store lives under MISC\.
    for (const char* psz : {"HIS\\MISC\\FuOpJP.JP", "HIS\\MISC\\FOQ\\FuOpJP.JP", "HIS\\TJP\\TOPJP", "HIS\\MISC\\TJP\\TOPJP", "HIS\\MII\\MII.DB"})
        vKeep(psz);
    return C_CheckStatHistory::bCheckFolder(sFolder);
}

// ---- OTHER\ -------------------------------------------------------------------

const C_CheckStatHistory::T_Rules& C_CheckOtherHistoryFile::rRules() const {
    // The last flag is bKeepSurvivors: a file of an unlisted id that is still too recent for the
    // date rule enters the keep-set.
    static const T_Rules r{"三大法人", " [刪除無用歷史資料][三大法人][刪除][%s], Last Modified Day[%s]", false, true};
    return r;
}

// The name must have exactly two dot parts: "2330.OTH" goes on to the id test, "2330.A.OTH" is
// deleted at once.
bool C_CheckOtherHistoryFile::bDeleteAtOnce(const std::string& s) const {
    return !bHas(s, ".OTH") || vDotParts(s).size() != 2;
}

// ---- YLOAN\ -------------------------------------------------------------------

const C_CheckStatHistory::T_Rules& C_CheckYLOANHistoryFile::rRules() const {
    static const T_Rules r{"融資融券", "[刪除無用歷史資料][融資融券][刪除][%s], Last Modified Day[%s]", true};
    return r;
}

bool C_CheckYLOANHistoryFile::bPassOver(const std::string& s) const { return bHas(s, ".OIC") || bHas(s, ".OIT"); }

bool C_CheckYLOANHistoryFile::bDeleteAtOnce(const std::string& s) const { return !bHas(s, ".TOI"); }

void C_CheckYLOANHistoryFile::vCheckBorrowStore() {
    I_HisStores& st = rHisStores();
    const bool bOpen = st.bOpenBorrowStore();
    if (bOpen) st.vBorrowExec("BEGIN TRANSACTION");
    // The path enters the keep-set even when the store did not open.
    vKeep("HIS\\OOW\\OIBro.DB");
    if (bOpen) st.vDeleteUnlistedBorrowRows();
    rHisCheckMarket().vStatus("券商進出完成");
    if (!bOpen) return;
    // The commit must come before the close, or the row deletions of the transaction would be
    // lost.
    st.vBorrowExec("COMMIT TRANSACTION");
    st.vWriteBorrowDBInfo();
    st.vCloseBorrowStore();
}

// ---- His\News\ ----------------------------------------------------------------

const C_CheckStatHistory::T_Rules& C_CheckNewsHistoryFile::rRules() const {
    static const T_Rules r{"個股新聞", "[刪除無用歷史資料][個股新聞][刪除][%s], Last Modified Day[%s]"};
    return r;
}

// The whole file name is the id here; nothing is cut at a dot.
bool C_CheckNewsHistoryFile::bIdOf(const std::string& sName, std::string& sId) const {
    sId = sName;
    return !sId.empty();
}

// ---- GHR\ ---------------------------------------------------------------------

const C_CheckStatHistory::T_Rules& C_CheckGHRHistoryFile::rRules() const {
    static const T_Rules r{"集保庫存", "[刪除無用歷史資料][集保庫存][刪除][%s], Last Modified Day[%s]", true};
    return r;
}

namespace {
bool bHasDbNoCase(const std::string& s) {
    // The bound i + 3 <= size skips names shorter than the pattern. A match may sit anywhere, so
    // "GHR.db-journal" counts as well as "GHR.db".
    for (size_t i = 0; i + 3 <= s.size(); ++i)
        if (::strncasecmp(s.c_str() + i, ".DB", 3) == 0) return true;
    return false;
}
}  // namespace

// The shareholding store GHR.db (".DB" in any case) is passed over, so that
// the date rule never reaches it.
bool C_CheckGHRHistoryFile::bPassOver(const std::string& s) const { return bHasDbNoCase(s); }

bool C_CheckGHRHistoryFile::bDeleteAtOnce(const std::string& s) const { return !bHas(s, ".GHR") && !bHasDbNoCase(s); }

bool C_CheckGHRHistoryFile::bCheckFolder(const std::string& sFolder) {
    // The store stays open for the whole walk because vAfterDateDeletion deletes rows in it for
    // each file the date rule takes. It is closed only if this open succeeded.
    const bool bOpen = rHisStores().bOpenShareholding();
    C_CheckStatHistory::bCheckFolder(sFolder);
    if (bOpen) rHisStores().vCloseShareholding();
    return true;
}

// Keeps the store in step with the files: the rows of an id go when its file falls to the date
// rule. A failure is traced and the walk goes on.
void C_CheckGHRHistoryFile::vAfterDateDeletion(const std::string& sId) {
    if (!rHisStores().bDeleteShareholdingRows(sId)) iBugOut(0, "[刪除無用歷史資料][股權結構][刪除][%s]失敗", sId.c_str());
}

// ---- His\PQL\ -----------------------------------------------------------------

const C_CheckStatHistory::T_Rules& C_CheckPQLHistoryFile::rRules() const {
    static const T_Rules r{"分價量表", "[刪除無用歷史資料][分價量表][刪除][%s], Last Modified Day[%s]"};
    return r;
}

bool C_CheckPQLHistoryFile::bIdOf(const std::string& sName, std::string& sId) const {
    sId = sName;
    // "H-0050" becomes "700050" for the lookup in the name table; the file itself keeps its name.
    if (sId.size() >= 2 && sId.compare(0, 2, "H-") == 0) sId.replace(0, 2, "70");
    return !sId.empty();
}

// ---- TWF\ ---------------------------------------------------------------------

const C_CheckStatHistory::T_Rules& C_CheckTWFHistoryFile::rRules() const {
    static const T_Rules r{"外資分析", "[刪除無用歷史資料][外資分析][刪除][%s], Last Modified Day[%s]"};
    return r;
}

// A name without dot parts is passed over here, since bDeleteAtOnce would otherwise delete it for
// lacking ".TWF".
bool C_CheckTWFHistoryFile::bPassOver(const std::string& s) const { return vDotParts(s).empty(); }

bool C_CheckTWFHistoryFile::bDeleteAtOnce(const std::string& s) const { return !bHas(s, ".TWF"); }

// ---- compaction steps ---------------------------------------------------------

bool bVacuumInstitutionalStore() {
    const char* pszText = "重整中(6/8)...Mii.DB";
    rHisCheckMarket().vStatus(pszText);
    // Opening a missing file would leave an empty database behind.
    if (!N_Platform::bPathExists("his\\MII\\Mii.DB")) return true;
    C_SQLiteDb db;
    if (!db.bOpen("his\\MII\\Mii.DB")) return true;
    iBugOut(0, "%s", pszText);
    db.iExec("VACUUM");
    db.vClose();
    return true;
}

void vVacuumBorrowStore() {
    I_HisStores& st = rHisStores();
    const bool bOpen = st.bOpenBorrowStore();
    const char* pszText = "重整中(7/8)...OIBro.DB";
    rHisCheckMarket().vStatus(pszText);
    iBugOut(0, "%s", pszText);
    if (!bOpen) return;
    // VACUUM cannot run inside a transaction, so no BEGIN precedes it as in vCheckBorrowStore.
    st.vBorrowExec("VACUUM");
    st.vWriteBorrowDBInfo();
    st.vCloseBorrowStore();
}

}  // namespace KIV
