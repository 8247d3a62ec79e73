/*
 * Turns a constant list of table names and column texts into CREATE TABLE statements, leaving it
 * to the caller to run them. vSummaryCreateStatements walks kSummaryTables from first to last, so
 * the array's order is the creation order, and a table marked bTwin yields two statements.
 */
#pragma once
// The summary tables of BASIC.DB, one row per stock, in their creation
// order; header-only, so that the test quote server's database carries
// them too. FINHEALTH has no key.
#include <cstdio>
#include <string>
#include <vector>

namespace N_BasicSchema {

struct T_SummaryTable {
    const char* pszName;
    // Goes between the parentheses as it stands, so it carries its own PRIMARY KEY clause where
    // the table has one.
    const char* pszColumns;
    bool bTwin;   // a "_CNSOD" twin with the same columns follows it
};

// A column changed here reaches new databases only: IF NOT EXISTS leaves a table that is already
// there as it was.
inline constexpr T_SummaryTable kSummaryTables[] = {
    {"DIVCASH",
     "basID char(6), basRISU_DATE DOUBLE, basCASH_DATE DOUBLE, basEARN_DIV DOUBLE, basCAP_DIV DOUBLE, "
     "basCASH_DIV DOUBLE, PRIMARY KEY (basID)",
     false},
    {"SOLDEARN",
     "basID char(6), basYM INT, basSALES INT, basLastACC_SALES_R DOUBLE, basLastMSALES_R DOUBLE, basEARN_EPS DOUBLE, "
     "basLastYSALES_R DOUBLE, basACC_SALES INT, basEARN_CT DOUBLE, basACC_SALES_FIS DOUBLE, basEXPENSE DOUBLE, "
     "basACC_EXPENSE DOUBLE, basEarn_ESP_YM INT, PRIMARY KEY (basID)",
     true},
    {"INCOMEAB",
     "basID char(6), basYQTR INT, basNET_INC_P_SHARE DOUBLE, basPE DOUBLE, basR_NET_INCOME DOUBLE, "
     "basGRS_PROFIT DOUBLE, basNET_OPR_INCOME DOUBLE, basOPR_REVENUE DOUBLE, basOPR_COST DOUBLE, "
     "basOPR_EXPENSE DOUBLE, PRIMARY KEY (basID)",
     true},
    {"FINANCE",
     "basID char(6), basYQTR INT, basR_PRF_HOLD_EQU DOUBLE, basR_PRF_ASSET DOUBLE, basNET_WTH_P_SHARE DOUBLE, "
     "basR_LDEBT_EQU DOUBLE, basR_FIXED_ASSETS DOUBLE, basR_LIQUID DOUBLE, basR_DYNAMIC DOUBLE, "
     "basRCV_TURNOVER DOUBLE, PRIMARY KEY (basID)",
     true},
    {"FINHEALTH",
     "basID char(6), basYQTR INT, basLastMSALES_R DOUBLE, basLastYSALES_R DOUBLE, basNET_INC_P_SHARE DOUBLE, "
     "basPB DOUBLE, basPE DOUBLE, basR_NET_INCOME DOUBLE, basR_GROSS_PROFIT DOUBLE, basNET_IN_RATE DOUBLE, "
     "basR_NON_OPERATE DOUBLE, basR_PRF_HOLD_EQU DOUBLE, basR_PRF_ASSET DOUBLE, basR_DEBT_ASSETS DOUBLE, "
     "basCASH_DIV DOUBLE, basFREE_CASH_FLOW_IFRS DOUBLE, basCAPITAL_STOCK DOUBLE, basNET_WTH_P_SHARE DOUBLE",
     false},
};

inline std::vector<std::string> vSummaryCreateStatements() {
    std::vector<std::string> v;
    for (const T_SummaryTable& t : kSummaryTables) {
        // snprintf cuts a longer statement without an error, so the column text, name and fixed
        // words must stay below 1000 characters together. The longest list, FINHEALTH's, is under
        // 500.
        char sz[1000];
        std::snprintf(sz, sizeof sz, "CREATE TABLE IF NOT EXISTS %s(%s);", t.pszName, t.pszColumns);
        v.emplace_back(sz);
        // DIVCASH stops here with one statement, while SOLDEARN goes on to SOLDEARN_CNSOD; the
        // five tables give eight statements.
        if (!t.bTwin) continue;
        std::snprintf(sz, sizeof sz, "CREATE TABLE IF NOT EXISTS %s_CNSOD(%s);", t.pszName, t.pszColumns);
        v.emplace_back(sz);
    }
    return v;
}

}  // namespace N_BasicSchema
