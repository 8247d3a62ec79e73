#pragma once
// The fundamentals database HIS\BASIC\BASIC.DB. A job builds its own
// object: C_BAS_SQL() makes the folder, the file and every missing table of
// the schema (BasicSchema.h) and keeps the connection until it is destroyed;
// pOpenExisting opens an existing file read-only for the readers of the
// charts and the chip analysis, which never create a database. Readers: the
// all-stock readers of the monthly revenue, the quarterly income statement,
// the financial analysis, the cash flows, the cash dividends and the share
// capital. Every reader groups the rows by stock code (column 1, "id") in
// the order of its query, does nothing while the database is closed, and
// traces a damaged or missing table ("C_BAS_SQL::<reader> 資料庫內容異常!!!")
// instead of throwing. A NULL cell reads as the marker of its kind: 9999
// (16-bit), 99999999 (32-bit), 9.999999046325684 (double).
#include "fundamentals/BasicRecords.h"
#include "fundamentals/BasicSqlComponents.h"
#include "fundamentals/BasicStockReader.h"
#include "markets/index/ChipSources.h"
#include "fundamentals/ExpertRecords.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CppSQLite3DB;

// Runs the schema's CREATE ... IF NOT EXISTS statements on an open store, as
// one statement after the other would. On a store that can be written, a
// table's statement is left out when the table is there already (it would
// do nothing, and each costs a parse); the others run, and a read-only store
// runs every one, so that its refusal is the answer it was. Throws as
// iExecDML throws.
void vRunBasCreateStatements(CppSQLite3DB& db, const std::vector<std::string>& vStatements);

class C_BAS_SQL : public N_ApKernel::I_ChipFundamentalsDb,
                  public N_Quote::I_ExpertFundamentals,
                  public I_BAS_STOCK_READER {
public:
    static constexpr const char* kPath = "HIS\\BASIC\\BASIC.DB";
    // The fixed tables the readers query; no outside text reaches the SQL.
    static constexpr const char* kFinSold = "FIN_SOLD";
    static constexpr const char* kIncomeStat = "INCOME_STAT_CSIN";
    static constexpr const char* kFinAnalysis = "FIN_ANALYSIS_CNSOD";
    static constexpr const char* kCashFlow = "CASH_FLOW_IFRS";
    static constexpr const char* kCashDividend = "FIC_CASH";
    static constexpr const char* kBalanceSheet = "BLNC_SHEET_IFRS";

    static constexpr const char* kFolder = "HIS\\BASIC";

    // Creates HIS\BASIC, BASIC.DB and the schema (bOpenDatabase). A database
    // error while the tables are created leaves as CppSQLite3Exception; a
    // folder or file that cannot be made leaves the object closed.
    C_BAS_SQL();
    // An existing file, read-only; closed (traced once) when it is missing
    // or cannot be opened.
    static std::unique_ptr<C_BAS_SQL> pOpenExisting(const char* pszPath = kPath);
    ~C_BAS_SQL() override;
    C_BAS_SQL(const C_BAS_SQL&) = delete;
    C_BAS_SQL& operator=(const C_BAS_SQL&) = delete;

    bool bIsOpen() const override;

    // Opens HIS\BASIC\BASIC.DB (made when missing) and creates the tables;
    // the open state.
    bool bOpenDatabase();
    // Every missing table, twin, the index and BAS_INFO; nothing when closed.
    void vCreateTables();
    // False, executing nothing, when closed. There is no rollback: a
    // transaction not committed is rolled back when the object closes.
    bool bBeginTransaction();
    bool bCommitTransaction();
    // The date mark of BAS_INFO (a day number), raised only: a day not later
    // than the stored one writes nothing. False when closed or on a
    // database error (traced "[<message>]").
    bool bUpdateMaxDate(int iDay);
    // iDay = the mark, 0 when none; false when closed or on an error.
    bool bGetMaxDate(int& iDay);

    // The deletion pass: in tables 0 to 15 and their twins (CURRENCY_STAT
    // never), the rows of every id that is not in the stock name table, not
    // an emerging stock and whose day history is at least 15 days old (no
    // day file: no history). Each id is decided once per pass; nothing is
    // deleted without a stock name table. Database errors are not caught.
    void vDeleteUnusedStocks();

    // The statement components (BasicSqlComponents.h).
    C_BAS_SQL_INSERT_INTO& rInsertInto() { return m_tInsertInto; }
    C_BAS_SQL_DELETE_FROM& rDeleteFrom() { return m_tDeleteFrom; }

    // The inserts of the INSERT lines (BasicInserts.cpp): the values of the
    // INSERT INTO component, iCount of them, into the table (its "_CNSOD"
    // twin while bCnsod is on, for the tables that have one). The row of the
    // same key goes first, so a line applied twice leaves one row. 1
    // written; 0 a wrong count, a value that is no number, or a failed
    // statement; -1 a database error (traced).
    int16_t SQLite_InsertCompanyData(int16_t iCount);
    int16_t SQLite_InsertCompanyData2(int16_t iCount);
    int16_t SQLite_InsertIncomeStat(int16_t iCount);
    int16_t SQLite_InsertBalanceSheet(int16_t iCount);
    int16_t SQLite_InsertFinAnalysis(int16_t iCount);
    int16_t SQLite_InsertFinSold(int16_t iCount);
    int16_t SQLite_InsertFinEarn(int16_t iCount);
    int16_t SQLite_InsertFicDiv(int16_t iCount);
    int16_t SQLite_InsertFicCash(int16_t iCount);
    int16_t SQLite_InsertFicMet(int16_t iCount);
    int16_t SQLite_InsertBalanceSheetIFRS(int16_t iCount);
    int16_t SQLite_InsertCashFlowIFRS(int16_t iCount);
    int16_t SQLite_InsertIncomeStatIFRS(int16_t iCount);
    int16_t SQLite_InsertCurrencyStat(int16_t iCount);

    // The import of a day's statement files (BasicImport.cpp): a day number
    // and a folder prefix ("cvstrans\" or empty). 1 when .SQL, .SQ2 and .SQ3
    // were applied without a reported error, 0 otherwise, -1 when a file
    // was aborted (its transaction rolled back by the close).
    static int16_t bImportSqlFiles(int iDay, const char* pszPrefix);
    // One statement file: 1 no error, 0 errors logged in BAS_ERR.TXT, -1
    // aborted by a database error.
    int iApplySqlFile(const std::string& sPath);
    // The .SQ4 file, every line executed as it stands under the table limit;
    // 1 applied, 0 not opened.
    int bApplyRawSqlFile(const std::string& sPath);
    // The three kinds of line.
    int16_t iApplyInsert(const char* pszLine);
    int bApplyTruncate(const char* pszLine);
    int bApplyOther(const char* pszLine);

    // The consolidated-figures switch: the readers of INCOME_STAT,
    // BLNC_SHEET, FIN_ANALYSIS and FIN_EARN read the "_CNSOD" twins while it
    // is on. Set by the users, never by the object.
    bool bCnsod = false;

    // The expert picks' forms, by column position.
    int iGetFinSold(std::map<std::string, std::vector<N_Quote::T_ExpertMonthRow>>& m) override;
    int iGetIncomeStatCSIN(std::map<std::string, std::vector<N_Quote::T_ExpertQuarterRow>>& m) override;

    // The chip analysis forms, by column name.
    int iGetFinSold(std::map<std::string, std::vector<N_ApKernel::T_FinSoldRow>>& m) override;
    int iGetIncomeStatCSIN(std::map<std::string, std::vector<N_ApKernel::T_IncomeRow>>& m) override;
    int iGetFinAnalysis(std::map<std::string, std::vector<N_ApKernel::T_FinAnalysisRow>>& m) override;
    int iGetvectCashFlowIFRS(std::map<std::string, std::vector<N_ApKernel::T_CashFlowRow>>& m) override;
    int iGetvectCashFlowIFRS(std::map<std::string, std::vector<N_ApKernel::T_CashDividendRow>>& m) override;
    int iGetBalanceSheetIFRS() override;

    // One stock's rows, for the day chart's fundamentals arrays.
    void vSetConsolidated(bool b) override { bCnsod = b; }
    int iCountStockRows(int iTable, const std::string& sId) override;
    int iGetIncomeStatIFRS(const std::string& sId, int n, T_BAS_INCOME_ROW* pRows, int iTable) override;
    int iGetFinAnalysis(const std::string& sId, int n, T_BAS_FIN_ANALYSIS_ROW* pRows) override;
    int iGetFinSold(const std::string& sId, int n, T_BAS_FIN_SOLD_ROW* pRows) override;
    int iGetIncomeStatCSIN(const std::string& sId, std::vector<T_BAS_INCOME_ROW>& v) override;
    // The table of a number (0 to 16), "_CNSOD" appended under the twin
    // rule for INCOME_STAT, BLNC_SHEET, FIN_ANALYSIS and FIN_EARN while the
    // switch is on; empty for an unknown number.
    std::string sTableOf(int iTable, bool bTwinRule) const;

    // One stock's rows into fixed records (BasicRecords.h), in the order of
    // the table's key after id. Array readers fill at most n records and
    // answer 1; 0 when closed or when the table has another column count
    // (nothing written); -1 and a trace line "C_BAS_SQL::<reader>
    // 資料庫內容異常[<id>]!!!" on a database error, keeping the records
    // filled before it.
    // The company's row; 1 when it has one, 0 (record untouched) without or
    // on another layout. A database error leaves as CppSQLite3Exception.
    int iGetCompanyData(const std::string& sId, T_BAS_CORBAS& r);
    int iGetCompanyData2(const std::string& sId, T_BAS_BBSCOR& r);
    int iGetIncomeStat(const std::string& sId, uint16_t n, T_BAS_INCOME_ROW* p);
    int iGetBalanceSheet(const std::string& sId, uint16_t n, T_BAS_QUARTER_RECORD<13>* p);
    int iGetFinEarn(const std::string& sId, uint16_t n, T_BAS_FIN_EARN* p);
    int iGetFicDiv(const std::string& sId, uint16_t n, T_BAS_FIC_DIV* p);
    int iGetFicCash(const std::string& sId, uint16_t n, T_BAS_FIC_CASH* p);
    int iGetFicMet(const std::string& sId, uint16_t n, T_BAS_FIC_MET* p);
    // Every row of a table into its stock's vector, in the statement's
    // order; the map is not cleared. 1 when done, 0 when closed or on
    // another column count, -1 and "C_BAS_SQL::<reader> 資料庫內容異常!!!"
    // on a database error (what was gathered stays).
    int iGetFinSold(std::map<std::string, std::vector<T_BAS_FIN_SOLD_ROW>>& m);
    int iGetIncomeStatCSIN(std::map<std::string, std::vector<T_BAS_INCOME_ROW>>& m);
    // FIN_ANALYSIS_CNSOD whatever the switch.
    int iGetFinAnalysis(std::map<std::string, std::vector<T_BAS_FIN_ANALYSIS_ROW>>& m);
    int iGetvectCashFlowIFRS(std::map<std::string, std::vector<T_BAS_QUARTER_RECORD<5>>>& m);
    int iGetvectCashFlowIFRS(std::map<std::string, std::vector<T_BAS_FIC_CASH>>& m);

    // The n-th meeting (1 the oldest): only meet_date and meet_time are
    // written, 99999999 and empty when n is past the rows.
    int iGetFicMet(const std::string& sId, int n, T_BAS_FIC_MET& r);
    // Table 10 or 15, as named.
    int iGetBalanceSheetIFRS(const std::string& sId, uint16_t n, T_BAS_QUARTER_RECORD<17>* p, int iTable);
    int iGetCashFlowIFRS(const std::string& sId, uint16_t n, T_BAS_QUARTER_RECORD<5>* p);

    // A column of a reader: by name, or by position when the name is null.
    struct T_Column {
        const char* pszName;
        int iPosition;
    };
    // Every row of the table in the given order: the id and the chosen
    // columns' values (markers for NULL). The rows read; 0 and a trace line
    // for a missing table or column.
    int iReadRows(const char* pszReader, const char* pszTable, const char* pszOrder,
                  const std::vector<T_Column>& vColumns,
                  const std::function<void(const std::string&, const std::vector<double>&)>& fnRow);

private:
    struct T_ReadOnly {};
    C_BAS_SQL(T_ReadOnly, const char* pszPath);

    // The engine of the array readers and the company readers; pFields is
    // the record's field list (BasicReaders.cpp).
    int iReadStockArray(const char* pszTrace, const std::string& sTable, const char* pszOrder, int iColumns,
                        const std::string& sId, int n, void* pRecords, size_t uSize, const void* pFields);
    bool bMayDeleteId(const std::string& sId, int iToday);
    int iReadAllStocks(const char* pszReader, const char* pszTable, const char* pszOrder, int iColumns, size_t uSize,
                       const void* pFields, const std::function<void(const void*)>& fnRecord);
    int iReadCompany(const std::string& sTable, int iColumns, const std::string& sId, void* pRecord, size_t uSize,
                     const void* pFields);

    // The insert engine of one table of the schema list.
    int16_t iInsertRow(int iPosition, int16_t iCount);
    // Executes outside SQL under the table limit; the SQLite result, with
    // the database's message on a failure (SQLITE_AUTH: refused).
    int iExecLimited(const std::string& sSql, std::string& sError);

    C_BAS_SQL_INSERT_INTO m_tInsertInto;
    C_BAS_SQL_DELETE_FROM m_tDeleteFrom;
    std::unique_ptr<CppSQLite3DB> m_pDb;
    bool m_bOpen = false;
};

// For the history download: the deletion pass in one transaction, rolled
// back when a database error leaves it as CppSQLite3Exception.
void vDeleteUnusedBasHistory();
// The same for the download's kinds: false (traced) on a database error.
bool bDeleteUselessBasHistory();
// The emerging-stock codes the deletion keeps; null restores the
// emerging-stock kernel's.
void vSetBasEmergingCodeSource(std::function<std::set<std::string>()> fn);

// For the history download: the date mark of a fresh object; always true,
// the day or 0.
bool bGetBasMaxDate(int* piDay);

// The factories the program installs for the expert picks and the chip
// analysis thread.
void vInstallFundamentalsDatabase();
