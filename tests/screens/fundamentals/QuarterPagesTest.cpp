// The quarter pages of the home page: single quarters made from
// year-to-date statements (04/10) and cash flows (09/10, 10/10) with their
// period headings over missing quarters and year boundaries, checked
// against the plain difference of two quarters where both exist; the
// balance sheet (07/10) and the ratios (06/10) with fewer than four records.
#include "HomePagesTestSupport.h"

#include <map>

namespace hometest {
namespace {

using VS = std::vector<std::string>;

class QuarterPagesTest : public HomePagesTest {
protected:
    // The texts of a row, left to right, blanks in front dropped.
    VS vRow(const T_HomePageView& v, int iRow) const {
        VS vs;
        for (const T_Text& t : vAt(v.iRowY(iRow))) vs.push_back(sTrim(t.s));
        return vs;
    }
    // Year-to-date revenue (millions) of the periods, into the income statements.
    void vIncome(const std::vector<std::pair<int, double>>& v) {
        vExec("DELETE FROM INCOME_STAT_IFRS");
        for (auto [q, d] : v)
            vExec("INSERT INTO INCOME_STAT_IFRS (type, id, yqtr, OPR_REVENUE_IFRS, OPR_COST_IFRS, NET_OPR_INCOME_IFRS, "
                  "NON_OPR_REVENUE_IFRS, NET_INC_P_SHARE_IFRS) VALUES (0, '2330', " +
                  std::to_string(q) + ", " + std::to_string(d * 1e6) + ", " + std::to_string(d * 0.6e6) + ", " +
                  std::to_string(d * 0.2e6) + ", " + std::to_string(d * 0.01e6) + ", " + std::to_string(d / 100) + ")");
    }
    void vCashFlow(const std::vector<std::pair<int, double>>& v, const char* pszInvest = nullptr) {
        vExec("DELETE FROM CASH_FLOW_IFRS");
        for (auto [q, d] : v)
            vExec("INSERT INTO CASH_FLOW_IFRS (type, id, yqtr, CASH_OPERATE_IFRS, CASH_INVEST_IFRS, CASH_FINANCE_IFRS, "
                  "EXCHANGE_RATE_IFRS, CURR_CASH_FLOW_IFRS) VALUES (0, '2330', " +
                  std::to_string(q) + ", " + std::to_string(d * 1e6) + ", " +
                  (pszInvest ? std::string(pszInvest) : std::to_string(-d * 0.5e6)) + ", 0, 0, " +
                  std::to_string(d * 0.5e6) + ")");
    }
};

struct T_QuarterCase {
    const char* pszCase;
    std::vector<std::pair<int, double>> vYtd;  // newest first
    VS vHeadings;
    VS vSingle;
};

// Year-to-date figures by period, and what a single quarter is where the
// quarter before it is there: the plain difference the pages must agree with.
std::map<int, double> mTextbookQuarters(const std::vector<std::pair<int, double>>& v) {
    std::map<int, double> m, mYtd(v.begin(), v.end());
    for (auto [q, d] : v) {
        if (q % 10 == 1) m[q] = d;
        else if (mYtd.count(q - 1)) m[q] = d - mYtd[q - 1];
    }
    return m;
}

const T_QuarterCase kQuarterCases[] = {
    {"three quarters", {{20243, 360}, {20242, 220}, {20241, 100}}, {"113年 Q3", "113年 Q2", "113年 Q1"},
     {"140", "120", "100"}},
    {"a missing second quarter and a year boundary",
     {{20243, 360}, {20241, 100}, {20234, 400}, {20233, 300}},
     {"113年(Q2-Q3)", "113年 Q1", "112年 Q4", "112年(Q1-Q3)"},
     {"260", "100", "100", "300"}},
    {"a fourth quarter after last year's", {{20244, 500}, {20234, 400}}, {"113年(Q1-Q4)", "112年(Q1-Q4)"},
     {"500", "400"}},
    {"a third quarter after last year's", {{20243, 360}, {20233, 300}}, {"113年(Q1-Q3)", "112年(Q1-Q3)"},
     {"360", "300"}},
};

TEST_F(QuarterPagesTest, SingleQuartersOfTheRevenuePage) {
    vCompany("2330");
    for (const T_QuarterCase& c : kQuarterCases) {
        vIncome(c.vYtd);
        const T_HomePageView v = tLoad();
        N_HomePages::vDrawQuarterRevenue(v);
        VS vHead = vRow(v, 1);
        ASSERT_FALSE(vHead.empty()) << c.pszCase;
        EXPECT_EQ("期別", vHead.front()) << c.pszCase;
        EXPECT_EQ(c.vHeadings, VS(vHead.begin() + 1, vHead.end())) << c.pszCase;
        const VS vRevenue = vRow(v, 2);
        ASSERT_EQ(5u, vRevenue.size()) << c.pszCase;
        EXPECT_EQ("營業收入淨額", vRevenue[0]);
        const std::map<int, double> mBook = mTextbookQuarters(c.vYtd);
        for (size_t k = 0; k < 4; ++k) {
            if (k >= c.vSingle.size()) {
                EXPECT_EQ("- - -", vRevenue[k + 1]) << c.pszCase << " column " << k;
                continue;
            }
            EXPECT_EQ(c.vSingle[k], vRevenue[k + 1]) << c.pszCase << " column " << k;
            auto it = mBook.find(c.vYtd[k].first);
            if (it != mBook.end()) {
                char sz[32];
                std::snprintf(sz, sizeof sz, "%.0f", it->second);
                EXPECT_EQ(sz, vRevenue[k + 1]) << c.pszCase << " column " << k << " against the plain difference";
            }
        }
        // The operating income differenced the same way: a fifth of revenue.
        const VS vOperating = vRow(v, 5);
        EXPECT_EQ(std::to_string(std::stoi(c.vSingle[0]) / 5), vOperating.at(1)) << c.pszCase;
        // The second block has nothing: the missing-value text, no heading.
        EXPECT_EQ((VS{"期別"}), vRow(v, 11)) << c.pszCase;
        EXPECT_EQ("   - - -", vAt(v.iRowY(12)).back().s) << c.pszCase;
    }
}

TEST_F(QuarterPagesTest, GrowthTurnoversAndEarnings) {
    vCompany("2330");
    // First quarters a year apart: 80 then 100.7 grow by 25.88 % (both
    // sums in double precision).
    vIncome({{20241, 100.7}, {20234, 400}, {20233, 300}, {20232, 200}, {20231, 80}, {20224, 300}});
    vExec("INSERT INTO FIN_ANALYSIS_CNSOD (type, id, yqtr, RCV_TURNOVER, STORE_TURNOVER) VALUES (0, '2330', 20241, "
          "9.999999, 6.25)");
    T_HomePageView v = tLoad();
    N_HomePages::vDrawQuarterRevenue(v);
    EXPECT_EQ("25.88％", vRow(v, 4).at(1));
    // 112 Q3 has no quarter a year earlier.
    EXPECT_EQ("- - -", vRow(v, 4).at(3));
    EXPECT_EQ("40.00％", vRow(v, 3).at(1));
    EXPECT_EQ("---", vRow(v, 7).at(1));
    EXPECT_EQ("6.25", vRow(v, 8).at(1));
    // Periods without a ratio record.
    EXPECT_EQ("- - -", vRow(v, 7).at(2));
    EXPECT_EQ("20.00％", vRow(v, 9).at(1));
    // Earnings per share: differenced within a year, the first quarter as is.
    EXPECT_EQ("1.01元", vRow(v, 10).at(1));
    EXPECT_EQ("1.00元", vRow(v, 10).at(2));
    EXPECT_TRUE(m_rec.vStatus.empty());

    // With single-quarter rows the earnings come from them, undifferenced.
    vExec("INSERT INTO INCOME_STAT_CSIN (type, id, yqtr, NET_INC_P_SHARE_IFRS) VALUES (0, '2330', 20241, 2.5), "
          "(0, '2330', 20234, 3.75)");
    v = tLoad();
    N_HomePages::vDrawQuarterRevenue(v);
    EXPECT_EQ("2.50元", vRow(v, 10).at(1));
    EXPECT_EQ("3.75元", vRow(v, 10).at(2));
    EXPECT_EQ("- - -", vRow(v, 10).at(3));
}

TEST_F(QuarterPagesTest, WithoutStatementsEveryCellIsMissing) {
    vCompany("2330");
    const T_HomePageView v = tLoad();
    N_HomePages::vDrawQuarterRevenue(v);
    for (int r : {2, 6, 10, 12, 20}) {
        const std::vector<T_Text> vt = vAt(v.iRowY(r));
        ASSERT_EQ(5u, vt.size()) << r;
        for (size_t k = 1; k < 5; ++k) EXPECT_EQ("   - - -", vt[k].s) << r;
    }
    EXPECT_EQ((VS{"無資料"}), m_rec.vStatus);
}

TEST_F(QuarterPagesTest, CashFlowAccumulatedAndSingleQuarter) {
    vCompany("2330");
    struct {
        const char* pszCase;
        std::vector<std::pair<int, double>> vYtd;
        VS vQuarters;
        VS vAccumulated, vSingle;
    } const aCases[] = {
        {"three quarters", {{20243, 1500}, {20242, 1200}, {20241, 500}}, {"第 3季", "第 2季", "第 1季"},
         {"1,500", "1,200", "500", "- - -"}, {"300", "700", "500", "- - -"}},
        {"a second quarter after last year's fourth", {{20242, 900}, {20234, 2000}, {20233, 1500}},
         {"第1-2季", "第 4季", "第1-3季"}, {"900", "2,000", "1,500", "- - -"}, {"900", "500", "1,500", "- - -"}},
        {"a third quarter without the second", {{20243, 1500}, {20241, 500}}, {"第2-3季", "第 1季"},
         {"1,500", "500", "- - -", "- - -"}, {"1,000", "500", "- - -", "- - -"}},
    };
    for (const auto& c : aCases) {
        vCashFlow(c.vYtd);
        for (int iMode : {1, 0}) {
            const T_HomePageView v = tLoad();
            N_HomePages::vDrawCashFlow(v, iMode);
            EXPECT_EQ(c.vQuarters, vRow(v, 3)) << c.pszCase;
            const VS vOperating = vRow(v, 6);
            ASSERT_EQ(5u, vOperating.size()) << c.pszCase;
            EXPECT_EQ(" a.營運現金流量", vAt(v.iRowY(6)).front().s);
            EXPECT_EQ(iMode == 1 ? c.vAccumulated : c.vSingle, VS(vOperating.begin() + 1, vOperating.end()))
                << c.pszCase << " mode " << iMode;
            // The second block: no records, no headings.
            EXPECT_EQ((VS{"期別"}), vRow(v, 10)) << c.pszCase;
        }
    }
    // Free cash flow wants both of its figures.
    vCashFlow({{20241, 500}}, "9.999999");
    const T_HomePageView v = tLoad();
    N_HomePages::vDrawCashFlow(v, 1);
    EXPECT_EQ("1.自由現金流量", vRow(v, 5).at(0));
    EXPECT_EQ("- - -", vRow(v, 5).at(1));
    EXPECT_EQ("500", vRow(v, 6).at(1));
    vCashFlow({{20241, 500}});
    N_HomePages::vDrawCashFlow(tLoad(), 1);
    EXPECT_EQ("250", vRow(v, 5).at(1));
}

TEST_F(QuarterPagesTest, BalanceSheetWithThreeRecords) {
    vCompany("2330");
    for (auto [q, d] : {std::pair{20243, 123456789012.0}, std::pair{20242, 100000000000.0}, std::pair{20241, 9.999999}})
        vExec("INSERT INTO BLNC_SHEET_IFRS (type, id, yqtr, TOTAL_ASSETS_IFRS, CAPITAL_STOCK_IFRS) VALUES (0, '2330', " +
              std::to_string(q) + ", " + std::to_string(d) + ", 25930380458)");
    const T_HomePageView v = tLoad();
    N_HomePages::vDrawBalanceSheet(v);
    EXPECT_EQ((VS{"113年", "113年", "113年"}), vRow(v, 2));
    EXPECT_EQ((VS{"第 3季", "第 2季", "第 1季"}), vRow(v, 3));
    EXPECT_EQ((VS{"資產總計", "1234.57", "1000.00", "- - -", "- - -"}), vRow(v, 4));
    EXPECT_EQ((VS{"股本", "259.30", "259.30", "259.30", "- - -"}), vRow(v, 11));
    // Totals at the edge, their parts indented.
    EXPECT_EQ(2, vAt(v.iRowY(7)).front().x);
    EXPECT_EQ(v.F + 2, vAt(v.iRowY(8)).front().x);
    EXPECT_TRUE(m_rec.vStatus.empty());
}

TEST_F(QuarterPagesTest, RatiosWithThreeRecords) {
    vCompany("2330");
    for (int q : {20243, 20242, 20241})
        vExec("INSERT INTO FIN_ANALYSIS_CNSOD (type, id, yqtr, NET_WTH_P_SHARE, R_SELF_ASSETS, RCV_TURNOVER) VALUES "
              "(0, '2330', " + std::to_string(q) + ", 23.4, 45.678, 9.999999)");
    const T_HomePageView v = tLoad();
    N_HomePages::vDrawFinRatios(v);
    EXPECT_EQ((VS{"113年", "113年", "113年"}), vRow(v, 2));
    const std::vector<T_Text> vSelf = vAt(v.iRowY(4));
    ASSERT_EQ(5u, vSelf.size());
    EXPECT_EQ("自有資本比率", vSelf[0].s);
    EXPECT_EQ("   45.68", vSelf[1].s);
    EXPECT_EQ("---", vSelf[4].s);
    EXPECT_EQ(" 23.40元", vAt(v.iRowY(19)).at(1).s);
    EXPECT_EQ((VS{"應收款項", "---", "---", "---", "---"}), vRow(v, 9));
    EXPECT_EQ((VS{"週轉率"}), vRow(v, 10));
    // No line between an item's two rows; one under its second.
    int nBetween = 0, nUnder = 0;
    for (const T_Line& l : m_rec.vLines) {
        if (l.y1 != l.y2) continue;
        nBetween += l.y1 == v.iRowBottom(9);
        nUnder += l.y1 == v.iRowBottom(10);
    }
    EXPECT_EQ(0, nBetween);
    EXPECT_EQ(1, nUnder);
}

}  // namespace
}  // namespace hometest
