// Any bytes as the fundamentals database HIS\BASIC\BASIC.DB, opened
// read-only by C_BAS_SQL::pOpenExisting: every all-stock reader
// (C_BAS_SQL::iReadRows) and the one-stock readers of the day chart, over
// whatever tables and columns the damaged file holds; then the creating
// open over the same file with its date mark. No crash, no row past the
// caller's buffer; a file that is no database leaves as CppSQLite3Exception.
// The file is a store in memory (FuzzMemDb.h) holding the input byte for
// byte, with its empty namesake on disk: the connections read the same
// bytes without a file lock, a journal look-up and a read from disk at
// every statement. The store and the folders are kept between inputs.
#include "fundamentals/BasicSql.h"

#include "FuzzFolders.h"
#include "FuzzMemDb.h"
#include "FuzzSupport.h"
#include "foundation/CppSQLite3Exception.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

void vReadAll() {
    const std::unique_ptr<C_BAS_SQL> pDb = C_BAS_SQL::pOpenExisting();
    C_BAS_SQL& db = *pDb;
    vFuzzReached();
    if (!db.bIsOpen()) return;
    {
        std::map<std::string, std::vector<N_Quote::T_ExpertMonthRow>> m1;
        std::map<std::string, std::vector<N_Quote::T_ExpertQuarterRow>> m2;
        std::map<std::string, std::vector<N_ApKernel::T_FinSoldRow>> m3;
        std::map<std::string, std::vector<N_ApKernel::T_IncomeRow>> m4;
        std::map<std::string, std::vector<N_ApKernel::T_FinAnalysisRow>> m5;
        std::map<std::string, std::vector<N_ApKernel::T_CashFlowRow>> m6;
        std::map<std::string, std::vector<N_ApKernel::T_CashDividendRow>> m7;
        db.iGetFinSold(m1);
        db.iGetIncomeStatCSIN(m2);
        db.iGetFinSold(m3);
        db.iGetIncomeStatCSIN(m4);
        db.iGetFinAnalysis(m5);
        db.iGetvectCashFlowIFRS(m6);
        db.iGetvectCashFlowIFRS(m7);
        db.iGetBalanceSheetIFRS();
        // The same tables into the fixed records.
        std::map<std::string, std::vector<T_BAS_FIN_SOLD>> r1;
        std::map<std::string, std::vector<T_BAS_INCOME_STAT_IFRS>> r2;
        std::map<std::string, std::vector<T_BAS_FIN_ANALYSIS>> r3;
        std::map<std::string, std::vector<T_BAS_CASH_FLOW_IFRS>> r4;
        std::map<std::string, std::vector<T_BAS_FIC_CASH>> r5;
        db.iGetFinSold(r1);
        db.iGetIncomeStatCSIN(r2);
        db.iGetFinAnalysis(r3);
        db.iGetvectCashFlowIFRS(r4);
        db.iGetvectCashFlowIFRS(r5);
    }
    for (bool bConsolidated : {false, true}) {
        db.vSetConsolidated(bConsolidated);
        T_BAS_INCOME_ROW aIncome[4];
        T_BAS_FIN_ANALYSIS_ROW aAnalysis[4];
        T_BAS_FIN_SOLD_ROW aSold[4];
        for (int iTable = 0; iTable < 4; ++iTable) {
            db.iCountStockRows(iTable, "2330");
            db.iGetIncomeStatIFRS("2330", 4, aIncome, iTable);
        }
        db.iGetFinAnalysis("2330", 4, aAnalysis);
        db.iGetFinSold("2330", 4, aSold);
        std::vector<T_BAS_INCOME_ROW> v;
        db.iGetIncomeStatCSIN("2330", v);
        // The home page's readers, every table by its record.
        T_BAS_INCOME_STAT aStat[4];
        T_BAS_BLNC_SHEET aSheet[4];
        T_BAS_FIN_EARN aEarn[4];
        T_BAS_FIC_DIV aDiv[4];
        T_BAS_FIC_CASH aCash[4];
        T_BAS_FIC_MET aMet[4];
        T_BAS_BLNC_SHEET_IFRS aIfrs[4];
        T_BAS_CASH_FLOW_IFRS aFlow[4];
        db.iGetIncomeStat("2330", 4, aStat);
        db.iGetBalanceSheet("2330", 4, aSheet);
        db.iGetFinEarn("2330", 4, aEarn);
        db.iGetFicDiv("2330", 4, aDiv);
        db.iGetFicCash("2330", 4, aCash);
        db.iGetFicMet("2330", 4, aMet);
        db.iGetFicMet("2330", 3, aMet[0]);
        db.iGetBalanceSheetIFRS("2330", 4, aIfrs, 10);
        db.iGetBalanceSheetIFRS("2330", 4, aIfrs, 15);
        db.iGetCashFlowIFRS("2330", 4, aFlow);
        // The company readers let a database error go to their caller.
        try {
            T_BAS_CORBAS tCompany;
            T_BAS_BBSCOR tProfile;
            db.iGetCompanyData("2330", tCompany);
            db.iGetCompanyData2("2330", tProfile);
        } catch (const CppSQLite3Exception&) {
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 262144) return 0;
    sFuzzRoot();
    // The last input's files go, its folders stay, as a start after the
    // first one finds them; the store in memory stays for the process, set
    // to the input whole, and its empty namesake is put back on disk.
    vClearFuzzFiles();
    static C_FuzzMemDbs& s_dbs = *new C_FuzzMemDbs;  // kept for the whole process
    static sqlite3* const s_pStore = s_dbs.pKeep("HIS\\BASIC\\BASIC.DB");
    vFuzzRequire(s_pStore != nullptr, "BASIC.DB in memory");
    vPutFuzzFile("HIS/BASIC/BASIC.DB", nullptr, 0);
    C_FuzzMemDbs::vSetBytes(s_pStore, data, size);
    vReadAll();
    try {
        C_BAS_SQL db;
        int iDay = 0;
        db.bGetMaxDate(iDay);
        db.bUpdateMaxDate(iDay + 1);
    } catch (const CppSQLite3Exception&) {
    }
    return 0;
}
