// The deletion of the rows of stocks no longer traded from BASIC.DB: an id
// that is neither in the stock name table nor an emerging stock goes when
// its day history is at least 15 days old.
#include "fundamentals/BasicSql.h"

#include "decode/SecondsCount.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "display/TeleChannel.h"
#include "foundation/BugOut.h"
#include "foundation/CppSQLite3DB.h"
#include "foundation/CppSQLite3Exception.h"
#include "foundation/StockInfoKeys.h"
#include "fundamentals/BasicSchema.h"
#include "history/HisKinds.h"
#include "history/HisPath.h"
#include "kernel/Commodity.h"
#include "platform/WinPath.h"

#include <sqlite3.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

// The codes of the emerging-stock kernel's commodities.
std::set<std::string> sPurgeEmergingCodes() {
    std::map<T_StockInfoKeys, int32_t> mKeys;
    vGetEmergingCommodityKeys(mKeys);
    std::set<std::string> s;
    for (const auto& [tKey, i] : mKeys)
        if (const T_StockNameRecord* p = pFindStockByKindCode(tKey.wKind(), tKey.wCode())) s.insert(p->szCode);
    return s;
}

std::mutex& rPurgeSourceLock() {
    static std::mutex m;
    return m;
}
std::function<std::set<std::string>()>& rPurgeEmergingSource() {
    static std::function<std::set<std::string>()> fn = sPurgeEmergingCodes;
    return fn;
}

std::vector<std::string> vPurgeIds(CppSQLite3DB& db, const std::string& sTable) {
    std::vector<std::string> v;
    sqlite3_stmt* p = db.pCompile(("SELECT DISTINCT id FROM " + sTable).c_str());
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(p)) == SQLITE_ROW) {
        const unsigned char* psz = sqlite3_column_text(p, 0);
        v.emplace_back(psz ? reinterpret_cast<const char*>(psz) : "");
    }
    sqlite3_finalize(p);
    if (rc != SQLITE_DONE) throw CppSQLite3Exception(rc, sqlite3_errmsg(db.pHandle()));
    return v;
}

void vPurgeDelete(CppSQLite3DB& db, const std::string& sTable, const std::string& sId) {
    sqlite3_stmt* p = db.pCompile(("DELETE FROM " + sTable + " WHERE id=?").c_str());
    sqlite3_bind_text(p, 1, sId.c_str(), static_cast<int>(sId.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(p);
    sqlite3_finalize(p);
    if (rc != SQLITE_DONE) throw CppSQLite3Exception(rc, sqlite3_errmsg(db.pHandle()));
}

}  // namespace

void vSetBasEmergingCodeSource(std::function<std::set<std::string>()> fn) {
    std::lock_guard<std::mutex> h(rPurgeSourceLock());
    rPurgeEmergingSource() = fn ? std::move(fn) : std::function<std::set<std::string>()>(sPurgeEmergingCodes);
}

bool C_BAS_SQL::bMayDeleteId(const std::string& sId, int iToday) {
    // A missing day file is no history: the id may go. The existence is
    // tested first, so that no file or folder is created under HIS\DAY.
    const std::string sPath = KIV::sCharFolder("HIS\\DAY\\", sId) + sId;
    if (sId.empty() || !N_Platform::bPathExists(sPath)) return true;
    KIV::DayHisFile f(true);
    // A file that exists but cannot be read keeps the id, in the twins'
    // pass too: not being able to read a history is no proof it is old.
    if (!f.bOpen(sId.c_str())) return false;
    int iFirst = 0, iLast = 0;
    if (!f.bGetFirstLastDate(iFirst, iLast)) iLast = 0;
    f.vClose();
    return iToday - iLast > 14;
}

void C_BAS_SQL::vDeleteUnusedStocks() {
    if (!m_bOpen) return;
    const int iToday = static_cast<int>((lGetNowSeconds() - 18000) / 86400);
    std::set<std::string> sEmerging;
    {
        std::lock_guard<std::mutex> h(rPurgeSourceLock());
        if (rPurgeEmergingSource()) sEmerging = rPurgeEmergingSource()();
    }
    const C_StockNameTable* pNames = pGetStockNameTable();
    std::map<std::string, bool> mDecided;
    for (int iTable = 0; iTable < N_BasicSchema::BAS_CURRENCY_STAT; ++iTable) {
        const N_BasicSchema::T_BasTable& t = N_BasicSchema::kTables[iTable];
        for (const bool bTwin : {false, true}) {
            if (bTwin && !t.bTwin) continue;
            const std::string sTable = std::string(t.pszName) + (bTwin ? "_CNSOD" : "");
            const std::vector<std::string> vIds = vPurgeIds(*m_pDb, sTable);
            if (!pNames) continue;
            for (const std::string& sId : vIds) {
                // Looked up by its first seven characters, without regard to case.
                const bool bListed = pNames->iFindRowByCode(sId.substr(0, 7).c_str()) >= 0;
                auto it = mDecided.find(sId);
                if (it == mDecided.end()) it = mDecided.emplace(sId, bMayDeleteId(sId, iToday)).first;
                if (bListed || sEmerging.count(sId) || !it->second) continue;
                vPurgeDelete(*m_pDb, sTable, sId);
                iBugOut(0, "[基本分析] 刪除 %s [%s]", sTable.c_str(), sId.c_str());
            }
        }
    }
}

void vDeleteUnusedBasHistory() {
    iBugOut(0, "[基本分析] 開始刪除資料庫的無用歷史資料");
    C_BAS_SQL db;
    db.bBeginTransaction();
    vTeleMessage("重整檔案，請稍待...");
    db.vDeleteUnusedStocks();
    db.bCommitTransaction();
    iBugOut(0, "[基本分析] 成功刪除資料庫的無用歷史資料");
}

bool bDeleteUselessBasHistory() {
    try {
        vDeleteUnusedBasHistory();
        return true;
    } catch (const CppSQLite3Exception& e) {
        iBugOut(0, "[基本分析] 刪除資料庫的無用歷史資料失敗 [%s]", e.szErrorMessage());
        return false;
    }
}
