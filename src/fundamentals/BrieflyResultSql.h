#pragma once
// The five summary tables of HIS\BASIC\BASIC.DB, one row per listed and OTC
// stock: DIVCASH (latest stock and cash dividend), SOLDEARN (latest month's
// revenue and its growth), INCOMEAB (latest quarter's income figures),
// FINANCE (latest ratios) and FINHEALTH (the screening's figures), the
// first three of the last four also as "_CNSOD" twins. A job builds its own
// object on its stack: bOpen, set m_bCnsod, one operation, destroy.
//
// The rebuild walks the old kinds 0 and 1 of the stock name directory and
// replaces each stock's row (one DELETE, one INSERT, every value bound).
// Database errors in the source queries leave as CppSQLite3Exception; the
// caller's transaction is then never committed and the close discards it.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CppSQLite3DB;
class CppSQLite3Table;
class C_SummaryQuery;

class C_BRIEFLY_RESULT_SQL {
public:
    // Summary kinds of iBuildSummary.
    static constexpr int kDivCash = 18;
    static constexpr int kSoldEarn = 19;
    static constexpr int kIncomeAbility = 20;
    static constexpr int kFinance = 21;
    static constexpr int kFinHealth = 22;

    C_BRIEFLY_RESULT_SQL();
    virtual ~C_BRIEFLY_RESULT_SQL();
    C_BRIEFLY_RESULT_SQL(const C_BRIEFLY_RESULT_SQL&) = delete;
    C_BRIEFLY_RESULT_SQL& operator=(const C_BRIEFLY_RESULT_SQL&) = delete;

    // Opens HIS\BASIC\BASIC.DB (folder and file made when missing) and
    // creates every missing table; false, nothing thrown, when it cannot.
    bool bOpen();
    bool bIsOpen() const { return m_bOpen; }
    // The summary tables and twins, then the base schema; nothing when closed.
    void vCreateTables();
    // "BEGIN TRANSACTION" / "COMMIT TRANSACTION"; false, nothing run, when closed.
    bool bBeginTransaction();
    bool bCommitTransaction();

    // One kind for every listed, then every OTC stock; 1 after the pass, 0
    // for a kind outside 18-22 or when the stock counts are not available.
    // While closed the pass walks the stocks (progress texts) and writes
    // nothing.
    int iBuildSummary(int iKind);
    // One pass over iCount rows of the kind-0 (iFirst 0) or kind-1 section
    // of the name directory, iFirst the section's first row; 1.
    int iBuildDivCash(int iCount, int iFirst);
    int iBuildSoldEarn(int iCount, int iFirst);
    int iBuildIncomeAbility(int iCount, int iFirst);
    int iBuildFinance(int iCount, int iFirst);
    int iBuildFinHealth(int iCount, int iFirst);

    // Category stocks, "00" codes (funds) and codes whose number is not in
    // the loaded stock name table get no summary row. Without a loaded
    // table only the first two are skipped.
    static bool bSkipSummaryStock(const std::string& sCode);

    // Readers: the whole table into the caller's table ordered by basId,
    // leaving out ids not in the loaded stock name table; an empty table is
    // first built in its own transaction. DIVCASH also attaches each
    // stock's latest meeting: its date as the key number (99999999 for
    // NULL), its time as the second key text. SOLDEARN, INCOMEAB and
    // FINANCE read the twin while m_bCnsod is set. Nothing when closed.
    void GetBuildDIVCASH(CppSQLite3Table& t);
    void GetBuildSOLDEARN(CppSQLite3Table& t);
    void GetBuildINCOMEAB(CppSQLite3Table& t);
    void GetBuildFINANCE(CppSQLite3Table& t);
    // CURRENCY_STAT (or its twin), newest yearall first.
    void GetCURRENCY_STAT(CppSQLite3Table& t);
    // FINHEALTH has rows; false when closed.
    bool bHasFinHealth();
    // The FINHEALTH rows meeting the screening's condition (built by the
    // screening from the fixed FINHEALTH column names and finite bounds,
    // ending with a blank; empty for all rows), ordered by basId.
    void GetBuildFIN_HEALTH(CppSQLite3Table& t, const std::string& sCondition);

    // Read and write the "_CNSOD" twins. Set by the users, never by the object.
    bool m_bCnsod = false;

private:
    int iPass(int iKind, int iCount, int iFirst);
    void vWriteRow(const char* pszTable, bool bTwin, const std::vector<std::string>& vCells);
    void vWriteDivCash(const std::string& sCode);
    void vWriteSoldEarn(const std::string& sCode);
    void vWriteIncomeAbility(const std::string& sCode);
    void vWriteFinance(const std::string& sCode);
    // FINHEALTH's six sources A-F of one stock, in that order.
    using T_FinHealthSources = std::array<std::unique_ptr<C_SummaryQuery>, 6>;
    void vQueryFinHealthSource(const std::string& sCode, T_FinHealthSources& aSources);
    void vWriteFinHealth(const std::string& sCode, T_FinHealthSources& aSources);
    void vReadSummary(CppSQLite3Table& t, const char* pszTable, int iKind, bool bMeetings);

    std::unique_ptr<CppSQLite3DB> m_pDb;
    bool m_bOpen = false;
};

// The full rebuild after an import, on the caller's thread: kinds 18-21
// with the switch off, then 18-22 with it on, in one transaction. False
// when BASIC.DB cannot be opened or a database error ended the rebuild
// (traced; the transaction is discarded and the tables stay as they were).
bool bBuildBasSummary();
