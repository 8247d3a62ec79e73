/*
 * Prunes two SQLite databases stock by stock and registers the day files of international
 * commodities. The broker check lists the stock ids of StkVol, then removes from both databases
 * either all rows of an id or those before its effective day, inside one transaction per database.
 * The international check deletes nothing; it sends ids from the market maps and two kernels
 * through bKeepDayFile into the keep-set.
 */
#include "history/HisCheckBroker.h"

#include "decode/StockNameLookup.h"
#include "feed/NameID.h"
#include "foundation/BugOut.h"
#include "foundation/IdText.h"
#include "foundation/SQLiteDb.h"
#include "history/BrokerDateText.h"
#include "history/HisPath.h"
#include "kernel/ApKernel.h"
#include "platform/WinPath.h"

#include <sqlite3.h>

#include <cstdlib>
#include <ctime>

namespace KIV {

std::string sSqlDate(int32_t iDay) {
    char sz[16];
    vDayToDateText(iDay, sz, sizeof sz);
    return sz;
}

bool bOpenExistingDb(C_SQLiteDb& db, const char* pszPath) {
    return N_Platform::bPathExists(pszPath) && db.bOpen(pszPath);
}

bool bDeleteStockRows(C_SQLiteDb& db, const char* pszTable, const char* pszIdColumn, const std::string& sId,
                      const char* pszBefore) {
    // SQL parameters can stand only for values, so the table and column names have to be formatted
    // into the text while id and date are bound.
    const std::string sSql = pszBefore ? sHisFormat("delete from %s where %s = ? and Date < ?", pszTable, pszIdColumn)
                                       : sHisFormat("delete from %s where %s = ?", pszTable, pszIdColumn);
    C_SQLiteStmt st = db.tGenStatement(sSql.c_str());
    if (!st.bIsValid() || !st.bBindText(1, sId)) return false;
    if (pszBefore && !st.bBindText(2, pszBefore)) return false;
    st.iExecute();
    return st.iLastErrorCode() == 0;
}

// ---- broker branches ----------------------------------------------------------

bool C_CheckBrokerHistoryFile::bCheck() {
    // Registered before the databases are opened, so the four files are in the keep-set even when
    // the check ends early with false.
    for (const char* psz : {"HIS\\BROKER\\TOP.DB", "HIS\\BROKER\\StkVol.DB", "HIS\\BROKER\\INFO.DB",
                            "HIS\\BROKER\\TURNOVER.DB"})
        vKeep(psz);
    C_SQLiteDb top, vol;
    if (!bOpenExistingDb(top, "HIS\\BROKER\\TOP.DB") || !bOpenExistingDb(vol, "HIS\\BROKER\\StkVol.DB") ||
        !top.bTableExists("Top") || !vol.bTableExists("StkVol"))
        return false;
    // The ids are collected and the query finalized before the first delete, so no rows are
    // removed from StkVol while it is still being read.
    std::vector<std::string> vIds;
    if (sqlite3_stmt* p = vol.pPrepare("select distinct StockId from StkVol")) {
        while (sqlite3_step(p) == SQLITE_ROW) {
            const unsigned char* psz = sqlite3_column_text(p, 0);
            if (psz) vIds.emplace_back(reinterpret_cast<const char*>(psz));
        }
        sqlite3_finalize(p);
    }
    // One transaction around the whole loop spares SQLite a separate commit for each delete.
    top.iExec("BEGIN TRANSACTION;");
    vol.iExec("BEGIN TRANSACTION;");
    for (const std::string& sId : vIds) {
        rHisCheckMarket().vStatus(sId);
        // With no name table a missing kind would say nothing about the stock, so its rows are
        // left alone.
        if (!pGetStockNameTable()) continue;
        if (iGetStockKindByCode(sId.c_str()) < 0) {
            iBugOut(0, "[刪除無用歷史資料][券商進出][Top][%s]", sId.c_str());
            const bool bTop = bDeleteStockRows(top, "Top", "StockId", sId);
            const bool bVol = bDeleteStockRows(vol, "StkVol", "StockId", sId);
            iBugOut(0, "[刪除無用歷史資料][券商進出][StkVol][%s]", sId.c_str());
            if (!bTop || !bVol) iBugOut(0, "[刪除無用歷史資料][券商進出][%s]失敗", sId.c_str());
            continue;
        }
        // A day of 0 or less gives no listing date to cut at, so the stock keeps its rows.
        const int32_t iDay = iGetStockDays(sId.c_str());
        if (iDay <= 0) continue;
        const std::string sDay = sLocalDayText(iDay), sBefore = sSqlDate(iDay);
        iBugOut(0, "[刪除無用歷史資料][券商進出][Top][id=%s][生效日=%s]", sId.c_str(), sDay.c_str());
        // The comparison is strict: with a sBefore of 2022-01-08, a row dated 2022-01-07 goes and
        // one dated 2022-01-08 stays.
        const bool bTop = bDeleteStockRows(top, "Top", "StockId", sId, sBefore.c_str());
        const bool bVol = bDeleteStockRows(vol, "StkVol", "StockId", sId, sBefore.c_str());
        iBugOut(0, "[刪除無用歷史資料][券商進出][StkVol][id=%s][生效日=%s]", sId.c_str(), sDay.c_str());
        if (!bTop || !bVol) iBugOut(0, "[刪除無用歷史資料][券商進出][%s]失敗", sId.c_str());
    }
    rHisCheckMarket().vStatus("資料庫重整中");
    top.iExec("COMMIT TRANSACTION;");
    vol.iExec("COMMIT TRANSACTION;");
    rHisCheckMarket().vStatus("券商進出完成");
    return true;
}

// ---- international ------------------------------------------------------------

bool C_CheckIMDHistoryFile::bKeepDayFile(const T_IdText& tId) {
    if (!rHisCheckMarket().bIntlValid(tId.iId, tId.sText)) return false;
    std::string sPath;
    switch (tId.iId) {
        case 0x630:
        case 0x400:
        case 0x1E0:
            if (!bHisSafeName(tId.sText)) return false;
            sPath = sHisFormat("HIS\\DAY\\%04X\\%s", tId.iId, tId.sText.c_str());
            break;
        case 0x1D0: {
            // The two parts change places in the path: "A;B" is kept as HIS\DAY\01D0\B\A. An id
            // that does not split into exactly two parts is not registered.
            const std::vector<std::string> v = vSplitParts(tId.sText, ';');
            if (v.size() != 2 || !bHisSafeName(v[0]) || !bHisSafeName(v[1])) return false;
            sPath = sHisFormat("HIS\\DAY\\%04X\\%s\\%s", tId.iId, v[1].c_str(), v[0].c_str());
            break;
        }
        default:
            return false;
    }
    vKeep(sPath);
    return true;
}

bool C_CheckIMDHistoryFile::bCheck() {
    for (bool bStocks : {true, false}) {
        std::map<std::string, std::string> m;
        rHisCheckMarket().vIntlMarketMap(m, bStocks);
        for (const auto& [sKey, sName] : m) {
            const std::vector<std::string> v = vSplitParts(sKey, ',');
            // The number in the map key is decimal: "1584,XYZ" is market 0x630 and keeps
            // HIS\DAY\0630\XYZ. Ids that bKeepDayFile turns down are passed over without ending
            // the loop.
            if (v.size() == 2) bKeepDayFile(T_IdText(std::atoi(v[0].c_str()), v[1]));
        }
    }
    const N_ApKernel::C_ApKernel* p = rHisCheckMarket().pKernels();
    for (const char* pszKernel : {"國際指數", "國際外匯"}) {
        if (!p || !p->pFindKernel(pszKernel)) continue;
        std::vector<T_NameID> v;
        p->pListOf(pszKernel, v, "", "");
        for (const T_NameID& t : v) bKeepDayFile(T_IdText(t.iID, t.sName));
    }
    return true;
}

}  // namespace KIV
