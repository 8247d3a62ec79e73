// The test market's fundamentals database: a small SQLite file made in
// memory with the client's own schema (fundamentals/BasicSchema.h) and rows
// in every table for each listed and OTC stock it plays. Units are the
// feed's: FIN_SOLD in thousands, the quarterly statements, cash flows and
// balance sheets in NTD. Each company's figures are its model's
// (quoteserver/CompanyModel.h).
#include "quoteserver/MarketData.h"

#include "quoteserver/CompanyModel.h"
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/TeleDownload.h"

#include "fundamentals/BasicSchema.h"
#include "fundamentals/SummarySchema.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace N_QuoteServer {

namespace {

using T_Cell = C_MarketData::T_FundamentalsCell;

// One row into the named table, every value a bound parameter.
void vInsertRow(sqlite3* db, const char* pszTable, const std::vector<T_Cell>& vCells) {
    std::string sSql = std::string("INSERT INTO ") + pszTable + " VALUES (";
    for (size_t i = 0; i < vCells.size(); ++i) sSql += i ? ",?" : "?";
    sSql += ")";
    sqlite3_stmt* p = nullptr;
    if (sqlite3_prepare_v2(db, sSql.c_str(), -1, &p, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "quoteserver: fundamentals %s: %s\n", pszTable, sqlite3_errmsg(db));
        sqlite3_finalize(p);
        return;
    }
    for (size_t i = 0; i < vCells.size(); ++i) {
        const int k = static_cast<int>(i) + 1;
        if (const auto* pl = std::get_if<long long>(&vCells[i])) sqlite3_bind_int64(p, k, *pl);
        else if (const auto* pd = std::get_if<double>(&vCells[i])) sqlite3_bind_double(p, k, *pd);
        else if (const auto* ps = std::get_if<std::string>(&vCells[i]))
            sqlite3_bind_text(p, k, ps->c_str(), static_cast<int>(ps->size()), SQLITE_TRANSIENT);
        else sqlite3_bind_null(p, k);
    }
    if (sqlite3_step(p) != SQLITE_DONE)
        std::fprintf(stderr, "quoteserver: fundamentals %s: %s\n", pszTable, sqlite3_errmsg(db));
    sqlite3_finalize(p);
}

// yyyymm, n months earlier.
int iMonthsBack(int ym, int n) {
    const int k = (ym / 100) * 12 + ym % 100 - 1 - n;
    return (k / 12) * 100 + k % 12 + 1;
}

// Days since 1970-01-01 of a calendar date (the proleptic Gregorian count).
int iDayNumber(int y, int m, int d) {
    y -= m <= 2;
    const int iEra = (y >= 0 ? y : y - 399) / 400;
    const int iYoe = y - iEra * 400;
    const int iDoy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int iDoe = iYoe * 365 + iYoe / 4 - iYoe / 100 + iDoy;
    return iEra * 146097 + iDoe - 719468;
}

// The 11 figures of an income statement (both layouts share the shape):
// revenue, cost, gross profit, operating expense, operating income,
// non-operating revenue, the ninth column (0), income before tax, tax, net
// income, earnings per share.
std::vector<T_Cell> vIncomeRow(long long llType, const std::string& sId, int iKey, const double (&ad)[5]) {
    const double dRevenue = ad[0], dCost = ad[1], dOpr = ad[2], dNonOpr = ad[3], dEps = ad[4];
    return {llType, sId, static_cast<long long>(iKey), dRevenue, dCost, dRevenue - dCost, dRevenue - dCost - dOpr,
            dOpr, dNonOpr, 0.0, dOpr, dOpr * 0.2, dOpr * 0.8, std::round(dEps * 100) / 100};
}

}  // namespace

// The companies that have fundamentals, with their market type: the listed
// (0) and OTC (1) stocks, then the emerging stocks (2), which have no
// industry of the universe's.
static std::vector<std::pair<C_MarketData::T_Stock, long long>> vFundamentalsCompanies(
    const std::vector<C_MarketData::T_Stock>& vStocks, const std::vector<C_MarketData::T_Emerging>& vEmerging) {
    std::vector<std::pair<C_MarketData::T_Stock, long long>> v;
    for (const C_MarketData::T_Stock& t : vStocks)
        if (t.byType == 0) v.emplace_back(t, t.bOtc ? 1 : 0);
    for (const C_MarketData::T_Emerging& e : vEmerging) {
        C_MarketData::T_Stock t;
        t.sCode = e.sCode;
        t.sName = e.sName;
        t.iUniverse = -1;
        v.emplace_back(std::move(t), 2);
    }
    return v;
}

void C_MarketData::vFundamentalsRows(const T_FundamentalsRowSink& fnRow) const {
    const int iNewestMonth = iMonthsBack(m_iYear * 100 + m_iMonth, 1);
    int i = 0;
    for (const auto& [t, llType] : vFundamentalsCompanies(m_vStocks, m_vEmerging)) {
        const std::string& sId = t.sCode;
        // The company's model: its universe stock (an emerging stock's found by its code).
        const T_UniverseStock* pCompany =
            t.iUniverse >= 0 ? &m_universe.vStocks()[static_cast<size_t>(t.iUniverse)] : nullptr;
        for (const T_UniverseStock& s : m_universe.vStocks())
            if (!pCompany && s.byMarket == kMarketEmerging && s.sCode == sId) pCompany = &s;
        if (!pCompany) continue;
        const C_CompanyModel company(*pCompany, i, m_iYear, m_iMonth);
        const double dCapital = company.dCapital();
        std::string sIndustry = "00";
        if (t.iUniverse >= 0 && static_cast<size_t>(t.iUniverse) < m_universe.vStocks().size()) {
            const int k = m_universe.vStocks()[static_cast<size_t>(t.iUniverse)].iIndustry;
            if (k >= 0 && static_cast<size_t>(k) < m_universe.vIndustries().size())
                sIndustry = m_universe.vIndustries()[static_cast<size_t>(k)].sCategoryCode;
        }

        // The company's basic data and profile.
        fnRow("CORBAS", {llType, sId, sIndustry, t.sName, "Test Company " + sId, llType == 0 ? sId : "",
                                  llType == 1 ? sId : "", 0LL, 1LL});
        fnRow("BBSCOR",
                   {llType, sId, std::to_string(12345670 + i), t.sName + "股份有限公司",
                    static_cast<long long>((1950 + 7 * i) * 10000 + 101 + i), "王董事", "李經理",
                    "台北市信義區測試路" + std::to_string(i + 1) + "號", "02-2345-678" + std::to_string(i),
                    "02-2345-679" + std::to_string(i),
                    "一、主要產品之研發、製造與銷售。二、相關零組件之代工服務。三、轉投資事業之管理。四、前各項有關之進出口貿易業務。"});

        // 24 months of revenue and operating expenses, single month and
        // accumulated within the (calendar) fiscal year; the consolidated
        // twin a fifth larger.
        long long llAccSales = 0, llAccExpense = 0;
        for (int k = 0; k < 24; ++k) {
            const int ym = iMonthsBack(iNewestMonth, 23 - k);
            if (ym % 100 == 1 || k == 0) llAccSales = llAccExpense = 0;
            const long long llSales = company.llMonthSales(ym);
            const long long llExpense = llSales / 10;
            llAccSales += llSales;
            llAccExpense += llExpense;
            fnRow("FIN_SOLD", {llType, sId, static_cast<long long>(ym), 0LL, llSales, llAccSales, llAccSales,
                                        llExpense, llAccExpense});
            fnRow("FIN_SOLD_CNSOD", {llType, sId, static_cast<long long>(ym), 0LL, llSales * 6 / 5,
                                              llAccSales * 6 / 5, llAccSales * 6 / 5, llExpense * 6 / 5,
                                              llAccExpense * 6 / 5});
        }

        // The quarters: eight up to the one before the trade date's, and
        // four before them in the pre-IFRS tables, each the company's three
        // months of revenue. INCOME_STAT_IFRS and INCOME_STAT hold the
        // year-to-date sums from each year's first quarter,
        // INCOME_STAT_CSIN the single quarters; the consolidated
        // INCOME_STAT_CNSOD is INCOME_STAT_IFRS a twentieth larger.
        double adYtd[5] = {};
        for (int q = -4; q < 8; ++q) {
            const C_CompanyModel::T_Quarter tq = company.tQuarter(7 - q);
            const int iKey = tq.iKey;
            const long long llKey = iKey;
            const double dGross = tq.dGross, dOperating = tq.dOperating;
            if (iKey % 10 == 1) std::fill(std::begin(adYtd), std::end(adYtd), 0.0);
            const double adQuarter[5] = {tq.dRevenue, tq.dCost, tq.dOperatingIncome, tq.dNonOperating, tq.dEps};
            for (int k = 0; k < 5; ++k) adYtd[k] += adQuarter[k];
            const double dAssets = dCapital * 2.5 + 1.0e6 * q;
            const double dLiab = dAssets * 0.4;
            const double dEquity = dAssets - dLiab;
            if (q < 0) {
                fnRow("INCOME_STAT", vIncomeRow(llType, sId, iKey, adYtd));
                fnRow("BLNC_SHEET",
                           {llType, sId, llKey, dAssets * 0.35, dAssets * 0.15, dAssets * 0.40, dAssets * 0.10,
                            dLiab * 0.6, dLiab * 0.3, dLiab * 0.1, dCapital, dEquity * 0.2,
                            dEquity - dCapital - dEquity * 0.2, dAssets, dLiab, dEquity});
                continue;
            }
            fnRow("INCOME_STAT_IFRS", vIncomeRow(llType, sId, iKey, adYtd));
            const double adConsolidated[5] = {adYtd[0] * 1.05, adYtd[1] * 1.05, adYtd[2] * 1.05, adYtd[3] * 1.05,
                                              adYtd[4]};
            fnRow("INCOME_STAT_CNSOD", vIncomeRow(llType, sId, iKey, adConsolidated));
            fnRow("INCOME_STAT_CSIN", vIncomeRow(llType, sId, iKey, adQuarter));
            // The ratios: the consolidated twin as the expert picks and the
            // chip analysis read it, the parent-only table a little lower.
            // Each is the quarter's own: R_NET_INCOME its operating margin,
            // as the single-quarter statement gives it.
            for (const bool bConsolidated : {true, false}) {
                const double dLess = bConsolidated ? 0.0 : 1.0;
                fnRow(bConsolidated ? "FIN_ANALYSIS_CNSOD" : "FIN_ANALYSIS",
                           {llType, sId, llKey, 20.0 + q - dLess, 60.0, 40.0, 10.0, 35.0, 180.0, 140.0, 25.0, 8.0,
                            6.0, 3.5, dGross * 100, dOperating * 100, 100 - dGross * 100, 5.0,
                            8.0 + 0.5 * q - dLess, 4.0 + 0.25 * q - dLess});
            }
            // The cash flows accumulate within the year, as the statements do.
            const double dOprYtd = adYtd[2];
            fnRow("CASH_FLOW_IFRS", {llType, sId, llKey, dOprYtd * 1.1, -dOprYtd * 0.4, -dOprYtd * 0.3,
                                              dOprYtd * 0.01, dOprYtd * 0.41});
            // The parent-only IFRS balance sheet and the consolidated one, a
            // tenth larger with a small non-controlling interest.
            for (const bool bConsolidated : {false, true}) {
                const double dScale = bConsolidated ? 1.1 : 1.0;
                const double dA = dAssets * dScale, dL = dLiab * dScale, dE = dA - dL;
                const double dNonControlling = bConsolidated ? dE * 0.02 : 0.0;
                fnRow(bConsolidated ? "BLNC_SHEET_CNSOD" : "BLNC_SHEET_IFRS",
                           {llType, sId, llKey, dA, dA * 0.35, dA * 0.65, dA * 0.45, dA * 0.05, dA * 0.15, dL,
                            dL * 0.6, dL * 0.4, dL * 0.1, dE, dCapital, dE * 0.2, dE - dCapital - dE * 0.25,
                            dE * 0.05, dNonControlling, dE - dNonControlling});
            }
        }

        // Monthly earnings: the last three months and the whole of the last
        // year (month 00). The announced estimate of earnings per share (in
        // hundredths) is a tenth above last year's; the accumulated
        // earnings (thousands) are the year's revenue so far at the newest
        // quarter's net margin, and the achievement (percent) their share of
        // the estimate's months so far.
        const double dNetMargin = company.tQuarter(0).dOperating * 0.8;
        const double dEstimateEps = std::round(company.dYearEps(m_iYear - 1) * 110) / 100;
        for (int k = 0; k < 4; ++k) {
            const int ym = k < 3 ? iMonthsBack(iNewestMonth, 2 - k) : (m_iYear - 1) * 100 + 12;
            double dAccSales = 0;
            for (int m = (ym / 100) * 100 + 1; m <= ym; ++m) dAccSales += static_cast<double>(company.llMonthSales(m));
            const long long llEarn = std::llround(dAccSales * dNetMargin);
            const double dPlanned = dEstimateEps * company.dShares() / 1000 * (ym % 100) / 12;
            const long long llAchieved = dPlanned > 0 ? std::llround(llEarn * 100.0 / dPlanned) : 0;
            const long long llYm = k < 3 ? ym : (m_iYear - 1) * 100LL;
            for (const char* pszTable : {"FIN_EARN", "FIN_EARN_CNSOD"})
                fnRow(pszTable,
                           {llType, sId, llYm, llAchieved, std::llround(dEstimateEps * 100), llEarn, llEarn});
        }
        // Stock dividends of the last year, every stock but the second
        // (which pays cash only); cash dividends of three years.
        if (i != 1)
            fnRow("FIC_DIV", {llType, sId, static_cast<long long>(m_iYear - 1),
                                       (m_iYear - 1) * 10000LL + 701, (m_iYear - 1) * 10000.0 + 715, 1.0 + 0.1 * i,
                                       0.6 + 0.1 * i, 0.4});
        // The third stock pays its stock dividend of that year in two parts.
        if (i == 2)
            fnRow("FIC_DIV", {llType, sId, static_cast<long long>(m_iYear - 1), (m_iYear - 1) * 10000LL + 901,
                                       (m_iYear - 1) * 10000.0 + 915, 0.5, 0.3, 0.2});
        // The cash dividends of three years, each from the year before's earnings.
        for (int y = 1; y <= 3; ++y)
            fnRow("FIC_CASH", {llType, sId, (m_iYear - y) * 10000LL + 715, static_cast<long long>(m_iYear - y),
                                        company.dCashDividend(m_iYear - y)});
        // The latest shareholders' meeting: a regular one (kind 0) for every
        // other stock, an extraordinary one for the rest.
        fnRow("FIC_MET",
                   {llType, sId, (m_iYear - 1) * 10000LL + 612 + i, "09:00", "台北市信義區測試路1號 本公司會議室",
                    i % 2 == 0 ? 0.0 : 1.0, 7.0, 3.0, 0.0, 0.0, (m_iYear - 1) * 10000.0 + 414, (m_iYear - 1) * 10000.0 + 612,
                    std::to_string(m_iYear - 1) + "0413", "股務代理部", "股務室", "02-2345-6789", "常會"});
        ++i;
    }
    // Money supply: twelve months up to the one before the trade date and
    // the whole of the last year (month 00), in hundred millions, growing
    // 0.4% a month; the year's figure is its months' average (the series'
    // value in the middle of last year, half a year before its December).
    const int iLastDecember = 11 - (iNewestMonth / 100 == m_iYear ? iNewestMonth % 100 : 0);
    for (int k = 0; k < 13; ++k) {
        const long long llYm = k < 12 ? iMonthsBack(iNewestMonth, 11 - k) : (m_iYear - 1) * 100LL;
        const double d = 1.0 + 0.004 * (k < 12 ? k : iLastDecember - 5.5);
        fnRow("CURRENCY_STAT", {llYm, 210000.0 * d, 5.1, 230000.0 * d, 5.6, 560000.0 * d, 6.2, 212000.0 * d,
                                         5.0, 232000.0 * d, 5.5, 561000.0 * d, 6.1});
    }
}

std::vector<uint8_t> C_MarketData::vFundamentalsDatabase() const {
    using namespace N_BasicSchema;
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) {
        sqlite3_close(db);
        return {};
    }
    for (const std::string& s : vCreateStatements()) sqlite3_exec(db, s.c_str(), nullptr, nullptr, nullptr);
    // The summary tables stay empty: the client builds them on first use.
    for (const std::string& s : vSummaryCreateStatements()) sqlite3_exec(db, s.c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    vFundamentalsRows([db](const char* pszTable, const std::vector<T_FundamentalsCell>& v) { vInsertRow(db, pszTable, v); });
    // The date mark: every file up to the day before the trade date applied.
    vInsertRow(db, "BAS_INFO", {1LL, static_cast<long long>(iDayNumber(m_iYear, m_iMonth, m_iDay) - 1)});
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

namespace N_QuoteServer {

namespace {

// The column names of a schema table, in order.
std::vector<std::string> vSchemaColumns(const char* pszTable) {
    std::vector<std::string> v;
    for (const N_BasicSchema::T_BasTable& t : N_BasicSchema::kTables) {
        if (std::string(t.pszName) != pszTable) continue;
        std::string sPiece;
        int iDepth = 0;
        auto vTake = [&v, &sPiece]() {
            const size_t b = sPiece.find_first_not_of(' ');
            if (b != std::string::npos && sPiece.compare(b, 7, "PRIMARY") != 0)
                v.push_back(sPiece.substr(b, sPiece.find(' ', b) - b));
            sPiece.clear();
        };
        for (const char* p = t.pszColumns; *p; ++p) {
            iDepth += *p == '(' ? 1 : *p == ')' ? -1 : 0;
            if (*p == ',' && iDepth == 0) vTake();
            else sPiece += *p;
        }
        vTake();
    }
    return v;
}

// The values of a row as a statement file writes them: texts in single
// quotes, numbers in decimals, NULL.
std::string sSqlValues(const std::vector<C_MarketData::T_FundamentalsCell>& vCells) {
    std::string s;
    for (size_t i = 0; i < vCells.size(); ++i) {
        if (i) s += ",";
        char sz[64];
        if (const auto* pl = std::get_if<long long>(&vCells[i])) std::snprintf(sz, sizeof sz, "%lld", *pl), s += sz;
        else if (const auto* pd = std::get_if<double>(&vCells[i])) std::snprintf(sz, sizeof sz, "%.6f", *pd), s += sz;
        else if (const auto* ps = std::get_if<std::string>(&vCells[i])) s += "'" + *ps + "'";
        else s += "NULL";
    }
    return s;
}

long long llCellInt(const C_MarketData::T_FundamentalsCell& c) {
    const auto* p = std::get_if<long long>(&c);
    return p ? *p : -1;
}

}  // namespace

std::vector<std::pair<std::string, std::vector<uint8_t>>> C_MarketData::vFundamentalsDayFiles(int iDay) const {
    const int iNewestMonth = iMonthsBack(m_iYear * 100 + m_iMonth, 1);
    const int n = m_iYear * 4 + (m_iMonth - 1) / 3 - 1;
    const long long llNewestQuarter = (n / 4) * 10 + n % 4 + 1;
    // .SQ3 the companies' basic data (applied first), .SQL the newest month's
    // revenue and earnings, the dividends and the money supply, .SQ2 the
    // consolidated twins of the month, .SQ4 the newest single quarter (a
    // table only raw statements reach).
    std::string sSql, sSq2, sSq3, sSq4;
    vFundamentalsRows([&](const char* pszTable, const std::vector<T_FundamentalsCell>& v) {
        const std::string sTable = pszTable;
        const long long llKey = v.size() > 2 ? llCellInt(v[2]) : -1;
        std::string* ps = nullptr;
        std::string sName = sTable;
        if (sTable == "CORBAS" || sTable == "BBSCOR") ps = &sSq3;
        else if ((sTable == "FIN_SOLD" || sTable == "FIN_EARN") && llKey == iNewestMonth) ps = &sSql;
        else if (sTable == "FIC_CASH") ps = &sSql;
        else if (sTable == "CURRENCY_STAT" && llCellInt(v[0]) == iNewestMonth) ps = &sSql;
        else if ((sTable == "FIN_SOLD_CNSOD" || sTable == "FIN_EARN_CNSOD") && llKey == iNewestMonth) {
            ps = &sSq2;
            sName = sTable.substr(0, sTable.size() - 6);
        } else if (sTable == "INCOME_STAT_CSIN" && llKey == llNewestQuarter) {
            sSq4 += "INSERT OR REPLACE INTO INCOME_STAT_CSIN VALUES (" + sSqlValues(v) + ");\r\n";
            return;
        }
        if (!ps) return;
        std::string sColumns;
        for (const std::string& c : vSchemaColumns(sName.c_str())) sColumns += (sColumns.empty() ? "" : ",") + c;
        *ps += "INSERT INTO " + sTable + " (" + sColumns + ") VALUES (" + sSqlValues(v) + ")\r\n";
    });
    char sz[16];
    std::snprintf(sz, sizeof sz, "%08d", static_cast<int>(C_HistoryMaker::iDateOf(iDay)));
    const std::string sDay = sz;
    return {{sDay + ".PSY", vZipEntries({{sDay + ".SQ4", sSq4}})},
            {sDay + ".PSZ", vZipEntries({{sDay + ".SQL", sSql}})},
            {sDay + ".PSX", vZipEntries({{sDay + ".SQ2", sSq2}, {sDay + ".SQ3", sSq3}})}};
}

}  // namespace N_QuoteServer
