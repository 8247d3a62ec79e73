// The test market's fundamentals database: a small SQLite file made in
// memory, with the tables and column order of the real one.
#include "quoteserver/MarketData.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdio>
#include <string>

namespace N_QuoteServer {

namespace {

const char* const kSchema =
    "CREATE TABLE FIN_SOLD (type SMALLINT, id TEXT, ym INT, kind SMALLINT, SALES INT, ACC_SALES INT, "
    "ACC_SALES_FIS INT, EXPENSE INT, ACC_EXPENSE INT);"
    "CREATE TABLE INCOME_STAT_CSIN (type SMALLINT, id TEXT, yqtr SMALLINT, OPR_REVENUE_IFRS DOUBLE, "
    "OPR_COST_IFRS DOUBLE, GRS_PROFIT_IFRS DOUBLE, OPR_EXPENSE_IFRS DOUBLE, NET_OPR_INCOME_IFRS DOUBLE, "
    "NON_OPR_REVENUE_IFRS DOUBLE, NON_OPR_EXPENSE_IFRS DOUBLE, NET_INC_B4_TAX_IFRS DOUBLE, INC_TAX_IFRS DOUBLE, "
    "NET_INCOME_IFRS DOUBLE, NET_INC_P_SHARE_IFRS DOUBLE);"
    "CREATE TABLE INCOME_STAT_IFRS (type SMALLINT, id TEXT, yqtr SMALLINT, OPR_REVENUE_IFRS DOUBLE, "
    "OPR_COST_IFRS DOUBLE, GRS_PROFIT_IFRS DOUBLE, OPR_EXPENSE_IFRS DOUBLE, NET_OPR_INCOME_IFRS DOUBLE, "
    "NON_OPR_REVENUE_IFRS DOUBLE, NON_OPR_EXPENSE_IFRS DOUBLE, NET_INC_B4_TAX_IFRS DOUBLE, INC_TAX_IFRS DOUBLE, "
    "NET_INCOME_IFRS DOUBLE, NET_INC_P_SHARE_IFRS DOUBLE);"
    "CREATE TABLE INCOME_STAT (type SMALLINT, id TEXT, yqtr SMALLINT, OPR_REVENUE DOUBLE, OPR_COST DOUBLE, "
    "GRS_PROFIT DOUBLE, OPR_EXPENSE DOUBLE, NET_OPR_INCOME DOUBLE, NON_OPR_REVENUE DOUBLE, NON_OPR_EXPENSE DOUBLE, "
    "NET_INC_B4_TAX DOUBLE, INC_TAX DOUBLE, NET_INCOME DOUBLE, NET_INC_P_SHARE DOUBLE);"
    "CREATE TABLE FIN_ANALYSIS_CNSOD (type SMALLINT, id TEXT, yqtr SMALLINT, NET_WTH_P_SHARE DOUBLE, "
    "R_DEBT_ASSETS DOUBLE, R_NON_OPERATE DOUBLE, R_PRF_HOLD_EQU DOUBLE, R_PRF_ASSET DOUBLE);"
    "CREATE TABLE CASH_FLOW_IFRS (type SMALLINT, id TEXT, yqtr SMALLINT, CASH_OPERATE_IFRS DOUBLE, "
    "CASH_INVEST_IFRS DOUBLE);"
    "CREATE TABLE FIC_CASH (type SMALLINT, id TEXT, cash_date INT, cash_div DOUBLE);"
    "CREATE TABLE BLNC_SHEET_IFRS (type SMALLINT, id TEXT, yqtr SMALLINT, CAPITAL_STOCK_IFRS DOUBLE);";

// yyyymm, n months earlier.
int iMonthsBack(int ym, int n) {
    const int k = (ym / 100) * 12 + ym % 100 - 1 - n;
    return (k / 12) * 100 + k % 12 + 1;
}

// Month k (0 oldest, 23 newest) of revenue shape s, in thousands:
// 0 accelerating growth, 1 steady 2% a month, 2 falling, 3 flat with a
// 10% jump in the newest month.
double dSales(int s, int k, double dBase) {
    switch (s) {
    case 0: return dBase * std::exp(0.0005 * k * k);
    case 1: return dBase * std::pow(1.02, k);
    case 2: return dBase * std::pow(0.98, k);
    default: return dBase * (k == 23 ? 1.10 : 1.0);
    }
}

// Quarter q (0 oldest, 7 newest) of earnings shape s: earnings per share
// and the gross and operating margins. 0 rising earnings and margins,
// 1 a loss turned into a profit, 2 flat.
void vQuarter(int s, int q, double& dEps, double& dGross, double& dOperating) {
    switch (s) {
    case 0: dEps = 0.5 + 0.25 * q; dGross = 0.20 + 0.01 * q; dOperating = 0.10 + 0.005 * q; return;
    case 1: dEps = q == 7 ? 0.8 : -0.3 - 0.05 * q; dGross = 0.15; dOperating = q == 7 ? 0.06 : -0.02; return;
    default: dEps = 1.0; dGross = 0.25; dOperating = 0.12; return;
    }
}

}  // namespace

std::vector<uint8_t> C_MarketData::vFundamentalsDatabase() const {
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) {
        sqlite3_close(db);
        return {};
    }
    sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    auto vRun = [db](const std::string& s) { sqlite3_exec(db, s.c_str(), nullptr, nullptr, nullptr); };
    const int iNewestMonth = iMonthsBack(m_iYear * 100 + m_iMonth, 1);
    const int iQuarter = (m_iMonth - 1) / 3;   // 0-based quarter of the trade date
    int i = 0;
    for (const T_Stock& t : m_vStocks) {
        if (t.byType != 0) continue;
        const std::string sId = "'" + t.sCode + "'";
        const double dBase = 100000.0 + 5000.0 * i;
        char sz[512];
        for (int k = 0; k < 24; ++k) {
            const long long llSales = std::llround(dSales(i % 4, k, dBase));
            std::snprintf(sz, sizeof sz, "INSERT INTO FIN_SOLD VALUES (0,%s,%d,0,%lld,0,0,0,0);", sId.c_str(),
                          iMonthsBack(iNewestMonth, 23 - k), llSales);
            vRun(sz);
        }
        // The year-to-date statements: the quarters' figures summed from
        // the first quarter of their year (INCOME_STAT_IFRS for the eight
        // quarters, the older INCOME_STAT for the four before them).
        double adYtd[5] = {};
        for (int q = -4; q < 8; ++q) {
            // Eight quarters up to the one before the trade date's.
            const int n = m_iYear * 4 + iQuarter - 8 + q;
            const int iKey = (n / 4) * 10 + n % 4 + 1;
            double dEps = 0, dGross = 0, dOperating = 0;
            vQuarter(i % 3, std::max(q, 0), dEps, dGross, dOperating);
            const double dRevenue = 3 * dBase;
            const double dCost = dRevenue * (1 - dGross);
            const double dOpr = dRevenue * dOperating;
            const double dNonOpr = dRevenue * 0.01 * (1 + q % 3);
            if (n % 4 == 0) std::fill(std::begin(adYtd), std::end(adYtd), 0.0);
            const double adQuarter[5] = {dRevenue, dCost, dOpr, dNonOpr, dEps};
            for (int k = 0; k < 5; ++k) adYtd[k] += adQuarter[k];
            std::snprintf(sz, sizeof sz,
                          "INSERT INTO %s VALUES (0,%s,%d,%.1f,%.1f,%.1f,%.1f,%.1f,%.1f,0,%.1f,%.1f,%.1f,%.2f);",
                          q < 0 ? "INCOME_STAT" : "INCOME_STAT_IFRS", sId.c_str(), iKey, adYtd[0], adYtd[1],
                          adYtd[0] - adYtd[1], adYtd[0] - adYtd[1] - adYtd[2], adYtd[2], adYtd[3], adYtd[2] * 1.0,
                          adYtd[2] * 0.2, adYtd[2] * 0.8, adYtd[4]);
            vRun(sz);
            if (q < 0) continue;
            std::snprintf(sz, sizeof sz,
                          "INSERT INTO INCOME_STAT_CSIN VALUES (0,%s,%d,%.1f,%.1f,%.1f,%.1f,%.1f,0,0,%.1f,%.1f,%.1f,%.2f);",
                          sId.c_str(), iKey, dRevenue, dCost, dRevenue - dCost, dRevenue - dCost - dOpr, dOpr, dOpr,
                          dOpr * 0.2, dOpr * 0.8, dEps);
            vRun(sz);
            std::snprintf(sz, sizeof sz, "INSERT INTO FIN_ANALYSIS_CNSOD VALUES (0,%s,%d,%.2f,%.2f,%.2f,%.2f,%.2f);",
                          sId.c_str(), iKey, 20.0 + q, 40.0, 5.0, 8.0 + 0.5 * q, 4.0 + 0.25 * q);
            vRun(sz);
            std::snprintf(sz, sizeof sz, "INSERT INTO CASH_FLOW_IFRS VALUES (0,%s,%d,%.1f,%.1f);", sId.c_str(), iKey,
                          dOpr * 1.1, -dOpr * 0.4);
            vRun(sz);
            std::snprintf(sz, sizeof sz, "INSERT INTO BLNC_SHEET_IFRS VALUES (0,%s,%d,%.1f);", sId.c_str(), iKey,
                          1.0e8 * (10 + i));
            vRun(sz);
        }
        for (int y = 1; y <= 3; ++y) {
            std::snprintf(sz, sizeof sz, "INSERT INTO FIC_CASH VALUES (0,%s,%d,%.2f);", sId.c_str(),
                          (m_iYear - y) * 10000 + 715, 1.0 + 0.5 * (i % 3));
            vRun(sz);
        }
        ++i;
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_int64 llSize = 0;
    unsigned char* p = sqlite3_serialize(db, "main", &llSize, 0);
    std::vector<uint8_t> v;
    if (p) v.assign(p, p + llSize);
    sqlite3_free(p);
    sqlite3_close(db);
    return v;
}

}  // namespace N_QuoteServer
