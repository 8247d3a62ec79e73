#pragma once
// The schema of the fundamentals database HIS\BASIC\BASIC.DB: the 17 tables
// in their fixed order (readers and the statement routing name a table by
// its position), the consolidated twins ("<table>_CNSOD"), the index of
// INCOME_STAT_CSIN and the date mark BAS_INFO. Header-only, so that the test
// quote server builds its database from the very same texts.
#include <cstdio>
#include <string>
#include <vector>

namespace N_BasicSchema {

struct T_BasTable {
    const char* pszName;
    const char* pszColumns;  // the text between the CREATE statement's parentheses
    bool bTwin;              // a "_CNSOD" twin with the same columns follows it
};

inline constexpr const char* kIncomeColumns =
    "type SMALLINT, id char(6), yqtr SMALLINT, OPR_REVENUE DOUBLE, OPR_COST DOUBLE, GRS_PROFIT DOUBLE, "
    "OPR_EXPENSE DOUBLE, NET_OPR_INCOME DOUBLE, NON_OPR_REVENUE DOUBLE, NON_OPR_EXPENSE DOUBLE, "
    "NET_INC_B4_TAX DOUBLE, INC_TAX DOUBLE, NET_INCOME DOUBLE, NET_INC_P_SHARE DOUBLE, PRIMARY KEY (id, yqtr)";
inline constexpr const char* kBalanceColumns =
    "type SMALLINT, id char(6), yqtr SMALLINT, CURR_ASSET DOUBLE, LTERM_INVEST DOUBLE, PROPERTY_NET DOUBLE, "
    "OTHER_ASSET_NET DOUBLE, CURR_LIAB DOUBLE, LTERM_LIAB DOUBLE, OTHER_LIAB DOUBLE, CAPITAL_STOCK DOUBLE, "
    "CAPITAL_SURPLUS DOUBLE, RETAINED_EARN DOUBLE, TOTAL_ASSETS DOUBLE, TOTAL_LIAB DOUBLE, HOLDER_EQUITY DOUBLE, "
    "PRIMARY KEY (id, yqtr)";
inline constexpr const char* kBalanceIfrsColumns =
    "type SMALLINT, id char(6), yqtr SMALLINT, TOTAL_ASSETS_IFRS DOUBLE, CURR_ASSET_IFRS DOUBLE, "
    "NonCURR_ASSET_IFRS DOUBLE, PROPERTY_PLAN_IFRS DOUBLE, Intangible_ASSET_IFRS DOUBLE, "
    "OTHER_NonCURR_ASSET_IFRS DOUBLE, TOTAL_LIAB_IFRS DOUBLE, CURR_LIAB_IFRS DOUBLE, NonCURR_LIAB_IFRS DOUBLE, "
    "OTHER_NonCURR_LIAB_IFRS DOUBLE, TOTAL_EQUITY_IFRS DOUBLE, CAPITAL_STOCK_IFRS DOUBLE, "
    "CAPITAL_SURPLUS_IFRS DOUBLE, RETAINED_EARN_IFRS DOUBLE, OTHER_EQUITY_IFRS DOUBLE, NonCOL_EQUITY_IFRS DOUBLE, "
    "PARENT_EQUITY_IFRS DOUBLE, PRIMARY KEY (id, yqtr)";
inline constexpr const char* kIncomeIfrsColumns =
    "type SMALLINT, id char(6), yqtr SMALLINT, OPR_REVENUE_IFRS DOUBLE, OPR_COST_IFRS DOUBLE, "
    "GRS_PROFIT_IFRS DOUBLE, OPR_EXPENSE_IFRS DOUBLE, NET_OPR_INCOME_IFRS DOUBLE, NON_OPR_REVENUE_IFRS DOUBLE, "
    "COST_OF_SALES_IFRS DOUBLE, NET_INC_B4_TAX_IFRS DOUBLE, INC_TAX_IFRS DOUBLE, NET_INCOME_IFRS DOUBLE, "
    "NET_INC_P_SHARE_IFRS DOUBLE, PRIMARY KEY (id, yqtr)";

enum E_BasTable {
    BAS_CORBAS = 0, BAS_BBSCOR, BAS_INCOME_STAT, BAS_BLNC_SHEET, BAS_FIN_ANALYSIS, BAS_FIN_SOLD, BAS_FIN_EARN,
    BAS_FIC_DIV, BAS_FIC_CASH, BAS_FIC_MET, BAS_BLNC_SHEET_IFRS, BAS_CASH_FLOW_IFRS, BAS_INCOME_STAT_IFRS,
    BAS_INCOME_STAT_CSIN, BAS_INCOME_STAT_CNSOD, BAS_BLNC_SHEET_CNSOD, BAS_CURRENCY_STAT, BAS_TABLE_COUNT
};

inline constexpr T_BasTable kTables[BAS_TABLE_COUNT] = {
    {"CORBAS",
     "type SMALLINT, id char(6), ct_code char(6), nm char(14), nm_e char(40), tsecode char(6), otccode char(6), "
     "fin_rmk SMALLINT, acc_mm SMALLINT, PRIMARY KEY (id)",
     false},
    {"BBSCOR",
     "type SMALLINT, id char(6), ct_code char(9), nm_c char(28), est_date INT, pre char(14), gel char(14), "
     "addr char(60), tel char(15), fax char(15), note char(120), PRIMARY KEY (id)",
     false},
    {"INCOME_STAT", kIncomeColumns, true},
    {"BLNC_SHEET", kBalanceColumns, true},
    {"FIN_ANALYSIS",
     "type SMALLINT, id char(6), yqtr SMALLINT, NET_WTH_P_SHARE DOUBLE, R_SELF_ASSETS DOUBLE, R_DEBT_ASSETS DOUBLE, "
     "R_LDEBT_EQU DOUBLE, R_FIXED_ASSETS DOUBLE, R_LIQUID DOUBLE, R_DYNAMIC DOUBLE, INTEREST_GRNT DOUBLE, "
     "RCV_TURNOVER DOUBLE, STORE_TURNOVER DOUBLE, FIXED_TURNOVER DOUBLE, R_GROSS_PROFIT DOUBLE, R_NET_INCOME DOUBLE, "
     "R_COST DOUBLE, R_NON_OPERATE DOUBLE, R_PRF_HOLD_EQU DOUBLE, R_PRF_ASSET DOUBLE, PRIMARY KEY (id, yqtr)",
     true},
    {"FIN_SOLD",
     "type SMALLINT, id char(6), ym INT, kind SMALLINT, SALES INT, ACC_SALES INT, ACC_SALES_FIS INT, EXPENSE INT, "
     "ACC_EXPENSE INT, PRIMARY KEY (id, ym, kind)",
     true},
    {"FIN_EARN",
     "type SMALLINT, id char(6), ym INT,EARN_CT INT, EARN_ANNOUNCE INT, ACC_EARN INT, ACC_EARN_FIS INT, "
     "PRIMARY KEY (id, ym)",
     true},
    {"FIC_DIV",
     "type SMALLINT, id char(6), div_year SMALLINT, risu_b_date INT, RISU_DATE DOUBLE, TOTAL_DIV DOUBLE, "
     "EARN_DIV DOUBLE, CAP_DIV DOUBLE, PRIMARY KEY (id, div_year, risu_b_date)",
     false},
    {"FIC_CASH",
     "type SMALLINT, id char(6), cash_date INT, div_year SMALLINT, cash_div DOUBLE, PRIMARY KEY (id, cash_date)",
     false},
    {"FIC_MET",
     "type SMALLINT, id char(6), meet_date INT, meet_time char(6), meet_place char(100), meet_desti DOUBLE, "
     "ele_drt_no DOUBLE, ele_sup_no DOUBLE, re_drt_no DOUBLE, re_sup_no DOUBLE, trn_bgn_dt DOUBLE, "
     "trn_end_dt DOUBLE, trn_lst_dt char(15), trn_place char(21), info_dept char(21), info_tel char(21), "
     "note char(41), PRIMARY KEY (id, meet_date)",
     false},
    {"BLNC_SHEET_IFRS", kBalanceIfrsColumns, false},
    {"CASH_FLOW_IFRS",
     "type SMALLINT, id char(6), yqtr SMALLINT, CASH_OPERATE_IFRS DOUBLE, CASH_INVEST_IFRS DOUBLE, "
     "CASH_FINANCE_IFRS DOUBLE, EXCHANGE_RATE_IFRS DOUBLE, CURR_CASH_FLOW_IFRS DOUBLE, PRIMARY KEY (id, yqtr)",
     false},
    {"INCOME_STAT_IFRS", kIncomeIfrsColumns, false},
    {"INCOME_STAT_CSIN", kIncomeIfrsColumns, false},
    {"INCOME_STAT_CNSOD", kIncomeIfrsColumns, true},
    {"BLNC_SHEET_CNSOD", kBalanceIfrsColumns, true},
    {"CURRENCY_STAT",
     "yearall INT, M1A_DAYAVE DOUBLE, RATE_M1A_DAYAVE DOUBLE, M1B_DAYAVE DOUBLE, RATE_M1B_DAYAVE DOUBLE, "
     "M2_DAYAVE DOUBLE, RATE_M2_DAYAVE DOUBLE, M1A_MONTH DOUBLE, RATE_M1A_MONTH DOUBLE, M1B_MONTH DOUBLE, "
     "RATE_M1B_MONTH DOUBLE, M2_MONTH DOUBLE, RATE_M2_MONTH DOUBLE, PRIMARY KEY (yearall)",
     true},
};

inline constexpr const char* kIndex =
    "CREATE INDEX IF NOT EXISTS [INCOME_STAT_CSIN_ID] ON [INCOME_STAT_CSIN]( [id] ASC )";
inline constexpr const char* kBasInfo =
    "CREATE TABLE IF NOT EXISTS BAS_INFO(Version INT NOT NULL, MaxDate DATE NOT NULL,PRIMARY KEY (Version))";

// The statements that create every missing table, twin, the index and
// BAS_INFO, in order. The consolidated IFRS tables (INCOME_STAT_CNSOD,
// BLNC_SHEET_CNSOD) come first: the twins of INCOME_STAT and BLNC_SHEET bear
// the same names, and list order would give BLNC_SHEET_CNSOD the 16 pre-IFRS
// columns its readers refuse; this way the twin CREATEs of those two do
// nothing on a new database, and an existing one keeps what it has.
inline std::vector<std::string> vCreateStatements() {
    std::vector<std::string> v;
    auto vTable = [&v](const T_BasTable& t, bool bTwin) {
        char sz[1000];
        std::snprintf(sz, sizeof sz, bTwin ? "CREATE TABLE IF NOT EXISTS %s_CNSOD(%s);" : "CREATE TABLE IF NOT EXISTS %s(%s);",
                      t.pszName, t.pszColumns);
        v.emplace_back(sz);
    };
    vTable(kTables[BAS_INCOME_STAT_CNSOD], false);
    vTable(kTables[BAS_BLNC_SHEET_CNSOD], false);
    for (const T_BasTable& t : kTables) {
        vTable(t, false);
        if (t.bTwin) vTable(t, true);
    }
    v.emplace_back(kIndex);
    v.emplace_back(kBasInfo);
    return v;
}

}  // namespace N_BasicSchema
