/*
 * Takes broker day files into three SQLite stores: broker names, trades by stock and broker, and
 * turnover by broker. bConvertBrokerDay and vConvertCvstransBk0 find the files; bConvertBk0File
 * reads one into a data set and runs the info, top and turnover steps in that order. The info step
 * must come first, because it checks the file and sets m_szDate, the day by which the other two
 * delete and insert. Boxes, screen polling and the stock filter are reached through
 * rBrokerConvertEnv. vRebuildTopIndexes stands apart and adds missing indexes to the trade store
 * on request.
 */
#include "broker/BrokerDbConvert.h"

#include "broker/BrokerSchema.h"
#include "decode/SecondsCount.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/MessageBoxes.h"
#include "display/TeleChannel.h"
#include "download/TeleHistory.h"
#include "foundation/BugOut.h"
#include "gui/YesNoDialog.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/Find.h"
#include "foundation/FolderUtil.h"
#include "foundation/SQLiteDb.h"
#include "foundation/SQLiteStmt.h"
#include "foundation/StreamAdapter.h"
#include "foundation/WholeFile.h"
#include "history/BrokerDateText.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "shell/ExitCheck.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

using namespace N_BrokerSchema;

// Rows read, left-out warrants included, after which the Top inserts are committed and a new
// transaction begins.
constexpr int kTopBatchRows = 50000;

void vTraceBrokerPos(int iLine) { iBugOut(0, "[%s] [%d]", __FILE__, iLine); }

std::string sBrokerCell(C_DataSetRow& row, const char* pszColumn) { return row.tGetCell(pszColumn).sGetString(); }
// Empty text or text that does not start with a number gives 0, here and in dBrokerFloat.
int iBrokerInt(C_DataSetRow& row, const char* pszColumn) {
    return static_cast<int>(std::strtol(sBrokerCell(row, pszColumn).c_str(), nullptr, 10));
}
double dBrokerFloat(C_DataSetRow& row, const char* pszColumn) {
    return std::strtod(sBrokerCell(row, pszColumn).c_str(), nullptr);
}
// Shortens text for messages and the log; the stores get the full cell.
std::string sBrokerCut(const std::string& s, size_t n) { return s.size() > n ? s.substr(0, n) : s; }

// Warrant rows are left out while warrant data is not chosen and the name
// table knows the stock as one of the warrant market (kind 2).
bool bProgramSkipsStock(const std::string& sCode) {
    // Without a name table, or for a code it does not know, the row is kept: it takes a match of
    // kind 2 to leave one out.
    if (g_bTeleSubs.load()) return false;
    const C_StockNameTable* pTable = pGetStockNameTable();
    if (!pTable) return false;
    const T_StockNameRecord* p = pTable->pFindByCode(sCode.c_str());
    return p && p->byKind == 2;
}

// Keeps the screen and global keys going between files. One call takes at most one event from the
// queue; a character event is dropped, any other goes to the global key filter.
void vProgramPollScreen() {
    if (bCheckExitRequest()) return;
    vFlushScreen();
    rInputHost().vSleep(10);
    T_InputQueue* pQueue = pInputQueue(rInputHost().iCurrentScreenIndex());
    T_InputEvent ev;
    if (!pQueue || !pQueue->bPop(ev) || ev.wCode == KEY_CHAR_EVENT) return;
    uint32_t dwCode = ev.wCode;
    vFilterGlobalKey(dwCode);
}

// Appends to sBytes and leaves it untouched when the read fails.
bool bReadWholeFile(const char* pszPath, std::string& sBytes) {
    std::string s;
    if (eReadWholeFile(pszPath, s) != E_FileRead::kRead) return false;
    sBytes += s;
    return true;
}

}  // namespace

// One set of hooks for the whole program, built at the first call and returned by reference, so an
// entry can be replaced. The stock filter and the screen poll may be empty, as their callers test
// them; the box and question hooks are called without a test.
T_BrokerConvertEnv& rBrokerConvertEnv() {
    static T_BrokerConvertEnv s_tEnv{bProgramSkipsStock,
                                     [] { return lGetNowSeconds(); },
                                     vProgramPollScreen,
                                     [](const std::string& s) { return N_DialogBoxes::bAskYesNo(s); },
                                     [](const std::string& s) { vShowErrorMessage(0, s, 2.0f); },
                                     [](const std::string& s) { vShowStatusBox(s); }};
    return s_tEnv;
}

// Success is judged by the stream's state after the whole set has been taken in.
bool bReadBrokerDaySet(const std::string& sBytes, C_DataSet& ds) {
    std::istringstream in(sBytes, std::ios::binary);
    N_System::N_IO::C_ZlibInStream z(in.rdbuf());
    ds.vRead(z);
    return !z.fail();
}

// Done up front because SQLite can create a database file but not the folder it lies in.
C_BrokerDbConvert::C_BrokerDbConvert() { bMakeFolderPath(kTopDb); }

// m_bFileFault tells a bad file from a failing store. It is set when the file cannot be read or
// unpacked, has no broker rows or has a bad date, and stays false when a database cannot be opened
// or a table cannot be made. vConvertCvstransBk0 decides by it whether the file is kept.
bool C_BrokerDbConvert::bConvertBk0File(const char* pszPath) {
    m_bFileFault = false;
    iBugOut(0, "[券商進出]中間檔[%s]開啟", pszPath);
    std::string sBytes;
    if (!bReadWholeFile(pszPath, sBytes)) {
        iBugOut(0, "[券商進出]中間檔[%s]開啟失敗", pszPath);
        m_bFileFault = true;
        return false;
    }
    iBugOut(0, "[券商進出]中間檔[%s]開啟成功", pszPath);
    C_DataSet ds;
    if (!bReadBrokerDaySet(sBytes, ds)) {
        iBugOut(0, "[券商進出][C_ZlibInStream]元件載入檔案[%s]失敗", pszPath);
        m_bFileFault = true;
        return false;
    }
    // Stops at the first step that fails, with the earlier ones already committed. Top and
    // Turnover drop the day's rows before inserting, so converting the same file again does not
    // double them.
    return bConvertInfoDb(ds) && bConvertTopDb(ds) && bConvertTurnoverDb(ds);
}

// The second look at the table is the result, so a CREATE that failed shows up as false.
bool C_BrokerDbConvert::bCreateBrokerInfoTable(C_SQLiteDb& db) {
    if (!db.bTableExists("BrokerInfo")) db.iExec(kCreateBrokerInfo);
    return db.bTableExists("BrokerInfo");
}

bool C_BrokerDbConvert::bConvertInfoDb(C_DataSet& ds) {
    iBugOut(0, "[券商進出] 轉INFO.DB");
    C_DataSetTable* pWpb = ds.pTable("WPBData");
    C_DataSetRow first = pWpb->tBegin();
    // The file is checked before any store is touched: without broker rows,
    // or with a date that is not a real yyyymmdd, nothing is written.
    if (!first.bIsValid()) {
        iBugOut(0, "[券商進出] 中間檔無券商資料");
        m_bFileFault = true;
        return false;
    }
    // The first row's date stands for the whole file; the dates of later rows are not read.
    const std::string sDate = sBrokerCell(first, "date");
    if (!bIsEightDigitDate(sDate.c_str())) {
        iBugOut(0, "[券商進出] 中間檔日期[%s]不正確", sBrokerCut(sDate, 20).c_str());
        m_bFileFault = true;
        return false;
    }
    // 20240105 becomes 2024-01-05. In this form text order is date order, which the MAX in the
    // DELETE below relies on.
    std::snprintf(m_szDate, sizeof m_szDate, "%.4s-%.2s-%.2s", sDate.c_str(), sDate.c_str() + 4, sDate.c_str() + 6);
    C_SQLiteDb db;
    if (!db.bOpen(kInfoDb, false)) return false;
    if (!bCreateBrokerInfoTable(db)) return false;
    vTeleMessage("券商代碼轉檔");
    db.iExec("BEGIN");
    {
        // The inner block ends the statement before the COMMIT and the close.
        C_SQLiteStmt st = db.tGenStatement("INSERT OR REPLACE INTO [BrokerInfo] VALUES(?,?,?)");
        for (C_DataSetRow row = pWpb->tBegin(); row.bIsValid(); ++row) {
            const std::string sName = sBrokerCell(row, "name");
            vTeleStockMsg(sBrokerCut(sName, 80));
            st.bBindText(1, m_szDate);
            st.bBindText(2, sBrokerCell(row, "brokerid"));
            st.bBindText(3, sName);
            st.iExecute();
        }
    }
    // Leaves the rows of the newest date in the table: brokers from a file of 2024-01-04 are gone
    // again if rows of 2024-01-05 are there.
    db.iExec("DELETE FROM [BrokerInfo]WHERE [Date]<>(SELECT MAX([Date]) FROM [BrokerInfo])");
    vTeleMessage("券商代碼整理中");
    db.iExec("COMMIT");
    db.vClose();
    vTeleMessage("券商代碼轉檔結束");
    iBugOut(0, "[券商進出] 轉INFO.DB OK...");
    return true;
}

// Makes the indexes along with a new Top table. An existing Top is not given any here; that is
// left to bBuildTopIndexes.
bool C_BrokerDbConvert::bCreateTopTables(C_SQLiteDb& db) {
    if (!db.bTableExists("Top")) {
        db.iExec(kCreateTop);
        for (const char* psz : kCreateTopIndexes) db.iExec(psz);
        if (!db.bTableExists("Top")) return false;
    }
    if (!db.bTableExists("DBInfo")) {
        db.iExec(kCreateTopInfo);
        if (!db.bTableExists("DBInfo")) return false;
        // Filled when DBInfo is new, with 1 as the first value and this file's day as the other
        // two.
        C_SQLiteStmt st = db.tGenStatement("INSERT OR REPLACE INTO [DBInfo] VALUES(?,?,?) ");
        st.bBindInt(1, 1);
        st.bBindText(2, m_szDate);
        st.bBindText(3, m_szDate);
        st.iExecute();
    }
    return true;
}

// Needs m_szDate from bConvertInfoDb. The day's old rows go first, then the new ones are inserted
// in batches, each in its own transaction, which keeps a single transaction from growing with the
// size of the file.
bool C_BrokerDbConvert::bConvertTopDb(C_DataSet& ds) {
    iBugOut(0, "[券商進出] 轉TOP.DB");
    vTeleMessage("進出資料轉檔中");
    C_SQLiteDb db;
    if (!db.bOpen(kTopDb, false)) {
        vTraceBrokerPos(__LINE__);
        return false;
    }
    db.iExec("BEGIN");
    if (!bCreateTopTables(db)) {
        vTraceBrokerPos(__LINE__);
        // Ends the transaction opened above before the early return.
        db.iExec("COMMIT");
        return false;
    }
    {
        C_SQLiteStmt del = db.tGenStatement("DELETE FROM [Top] WHERE [Date]=?");
        del.bBindText(1, m_szDate);
        del.iExecute();
    }
    db.iExec("COMMIT");
    db.iExec("BEGIN");
    C_DataSetTable* pBrk = ds.pTable("BrkData");
    const T_BrokerConvertEnv& env = rBrokerConvertEnv();
    long lSeen = 0, lWarrants = 0;
    int iBatch = 0;
    C_SQLiteStmt st = db.tGenStatement("INSERT OR REPLACE INTO [Top] VALUES(?,?,?,?,?,?,?) ");
    for (C_DataSetRow row = pBrk->tBegin(); row.bIsValid(); ++row) {
        const std::string sId = sBrokerCell(row, "id");
        // An empty hook keeps all stocks.
        if (env.fnSkipStock && env.fnSkipStock(sId)) {
            ++lWarrants;
        } else {
            vTeleStockMsg(sBrokerCut(sId, 80));
            st.bBindText(1, m_szDate);
            st.bBindText(2, sId);
            st.bBindText(3, sBrokerCell(row, "brokerid"));
            st.bBindDouble(4, dBrokerFloat(row, "buy_stock"));
            st.bBindDouble(5, dBrokerFloat(row, "sell_stock"));
            st.bBindDouble(6, dBrokerFloat(row, "buy_money"));
            st.bBindDouble(7, dBrokerFloat(row, "sell_money"));
            st.iExecute();
        }
        // The statement is finalized before the COMMIT and made anew for the next transaction.
        // With 120000 rows the commits fall after 50000 and 100000, and the last 20000 go with the
        // COMMIT behind the loop.
        if (++iBatch >= kTopBatchRows) {
            st.pFinalize();
            db.iExec("COMMIT");
            db.iExec("BEGIN");
            st = db.tGenStatement("INSERT OR REPLACE INTO [Top] VALUES(?,?,?,?,?,?,?) ");
            iBugOut(0, "Commit");
            iBatch = 0;
        }
        ++lSeen;
    }
    // Finalized by hand because st lives to the end of the function, while SQLite does not fully
    // close a connection that still has open statements.
    st.pFinalize();
    vTeleMessage("進出資料整理中");
    db.iExec("COMMIT");
    db.vClose();
    vTeleMessage("進出資料轉檔結束");
    // lSeen counts the left-out warrants too, so the rows handed to the insert are lSeen minus
    // lWarrants.
    iBugOut(0, "[券商進出] 轉TOP.DB檔資料數[%ld]權證數[%ld]", lSeen, lWarrants);
    iBugOut(0, "[券商進出] 轉TOP.DB OK...");
    return true;
}

bool C_BrokerDbConvert::bCreateTurnoverTable(C_SQLiteDb& db) {
    if (!db.bTableExists("Turnover")) db.iExec(kCreateTurnover);
    return db.bTableExists("Turnover");
}

// Reads the WPBData rows a second time, now for the totals, and also needs m_szDate from
// bConvertInfoDb.
bool C_BrokerDbConvert::bConvertTurnoverDb(C_DataSet& ds) {
    C_SQLiteDb db;
    if (!db.bOpen(kTurnoverDb, false)) {
        vTraceBrokerPos(__LINE__);
        return false;
    }
    if (!bCreateTurnoverTable(db)) {
        vTraceBrokerPos(__LINE__);
        return false;
    }
    // Delete and inserts share one transaction here, so the day is exchanged as a whole at the
    // COMMIT.
    db.iExec("BEGIN");
    // A corrected file replaces the whole day: brokers it no longer lists
    // must not keep the old totals.
    {
        C_SQLiteStmt del = db.tGenStatement("DELETE FROM [Turnover] WHERE [Date]=?");
        del.bBindText(1, m_szDate);
        del.iExecute();
    }
    C_SQLiteStmt st = db.tGenStatement("INSERT OR REPLACE INTO [Turnover] VALUES(?,?,?,?,?,?,?)");
    vTeleMessage("進出資料二轉檔中");
    for (C_DataSetRow row = ds.pTable("WPBData")->tBegin(); row.bIsValid(); ++row) {
        const std::string sId = sBrokerCell(row, "brokerid");
        vTeleStockMsg(sBrokerCut(sId, 20));
        st.bBindText(1, m_szDate);
        st.bBindText(2, sId);
        // The three money columns are bound as whole numbers and the two quantities as floating
        // point.
        st.bBindInt(3, iBrokerInt(row, "buy_money"));
        st.bBindInt(4, iBrokerInt(row, "sell_money"));
        st.bBindInt(5, iBrokerInt(row, "totalmoney"));
        st.bBindDouble(6, dBrokerFloat(row, "buy_qty"));
        st.bBindDouble(7, dBrokerFloat(row, "sell_qty"));
        st.iExecute();
    }
    st.pFinalize();
    vTeleMessage("進出資料二整理中");
    db.iExec("COMMIT");
    db.vClose();
    vTeleMessage("進出資料二轉檔結束");
    return true;
}

// Polls the screen once before the work, and uses a new converter so that date and fault flag
// start fresh for this file.
bool bConvertBrokerFile(const char* pszPath) {
    vTeleMessage(pszPath);
    if (rBrokerConvertEnv().fnPollScreen) rBrokerConvertEnv().fnPollScreen();
    C_BrokerDbConvert c;
    return c.bConvertBk0File(pszPath);
}

bool bConvertBrokerDay(int32_t lDay) {
    // The date text has its dashes at offsets 4 and 7, so year, month and day are taken from 0, 5
    // and 8: 2024-01-05 leads to 20240105.BK0, a name without a folder.
    char szName[16];
    vDayToDateText(lDay, szName, sizeof szName);
    // yyyy-mm-dd to yyyymmdd.BK0
    const std::string sName = std::string(szName, 4) + std::string(szName + 5, 2) + std::string(szName + 8, 2) + ".BK0";
    if (!N_Platform::bPathExists(sName)) {
        iBugOut(0, "[券商進出] 中間檔[%s] 不存在", sName.c_str());
        return false;
    }
    return bConvertBrokerFile(sName.c_str());
}

void vConvertCvstransBk0() {
    std::vector<std::string> vNames;
    {
        // The names are gathered before any conversion, because the loop below removes files and
        // would change the folder under a running search.
        C_FindFile f;
        for (bool b = f.bFindFirst("cvstrans\\*.BK0"); b; b = f.bFindNext())
            if (!f.bIsFolder()) vNames.push_back(f.sFileName());
    }
    for (const std::string& sName : vNames) {
        const std::string sPath = "cvstrans\\" + sName;
        vTeleMessage(sPath);
        if (rBrokerConvertEnv().fnPollScreen) rBrokerConvertEnv().fnPollScreen();
        C_BrokerDbConvert c;
        const bool bOk = c.bConvertBk0File(sPath.c_str());
        // A store that failed may work next time, so its file is kept. A faulty file would fail
        // again on every run and is removed like a converted one.
        if (!bOk && !c.bFileFault()) {
            iBugOut(0, "[券商進出] 中間檔[%s] 資料庫轉檔失敗，保留待下次轉檔", sPath.c_str());
            continue;
        }
        // A failed removal is not tried again here; after a short pause the loop goes on, and a
        // file still there is found by the next run.
        if (std::remove(N_Platform::sNativePath(sPath).c_str()) != 0)
            N_Platform::vSleep(50);
    }
}

// False means that no index was built: the store is not ready, the indexes are all there, or the
// question was answered with no.
bool C_BrokerDbConvert::bBuildTopIndexes(C_SQLiteDb& db) {
    const T_BrokerConvertEnv& env = rBrokerConvertEnv();
    if (!db.bIsOpen() || !db.bTableExists("Top")) {
        env.fnErrorBox("券商進出索引無法建立");
        return false;
    }
    bool bAll = true;
    // One missing name is enough to go on; IF NOT EXISTS lets the CREATE commands pass over the
    // indexes already present.
    for (const char* psz : kTopIndexNames) bAll = bAll && db.bIndexExists(psz);
    if (bAll) {
        iBugOut(0, "[券商進出] 已經建立索引，不需重複執行！");
        env.fnErrorBox("已經建立索引，不需重複執行！");
        return false;
    }
    if (!env.fnAskYesNo("警告!!建立券商進出索引，有助於提昇券商進出指標相關功能速度，但建立索引相當耗時，估計每30天資料需花0."
                        "5小時/150MB磁碟空間（視系統效能有所不同）。請確認磁碟空間足夠，執行期間請勿關閉雲梭星。若您需一年以上券商資"
                        "料，建議聯絡本公司客服索取新版資料庫檔案。確定要執行？"))
        return false;
    env.fnStatusBox("開始建立券商進出索引");
    db.iExec("CREATE INDEX IF NOT EXISTS [IndexStockId] ON [Top]( [StockId] ASC )");
    db.iExec("CREATE INDEX IF NOT EXISTS [IndexDate] ON [Top]( [Date] ASC )");
    db.iExec("CREATE INDEX IF NOT EXISTS [IndexStkIdBrkId] ON [Top]( [StockId] ASC,[BrokerId] ASC)");
    db.iExec("CREATE INDEX IF NOT EXISTS [IndexStkIdDate] ON [Top]( [StockId] ASC,[Date] DESC)");
    return true;
}

void vRebuildTopIndexes() {
    // Constructing the converter makes the folder but not the store, so the path test below still
    // tells whether there is anything to index.
    C_BrokerDbConvert c;
    C_SQLiteDb db;
    // An index command never creates the store it is to index.
    if (!N_Platform::bPathExists(kTopDb) || !db.bOpen(kTopDb, false)) {
        vTraceBrokerPos(__LINE__);
        rBrokerConvertEnv().fnErrorBox("券商進出資料無法重整,請洽客服!");
        return;
    }
    // The index builds share one transaction; when bBuildTopIndexes returns false, the COMMIT just
    // closes an empty one.
    db.iExec("BEGIN");
    if (c.bBuildTopIndexes(db)) rBrokerConvertEnv().fnStatusBox("完成");
    vTraceBrokerPos(__LINE__);
    db.iExec("COMMIT");
}
