// The monthly revenue page (02/10): the ROC month column of both halves,
// revenue in millions, the change on the month before and on a year
// earlier with their colours, a missing month, the year-to-date quarters
// and the note's font.
#include "HomePagesTestSupport.h"

namespace hometest {
namespace {

class MonthRevenuePageTest : public HomePagesTest {
protected:
    void vMonth(int ym, long long llSales) {
        vExec("INSERT INTO FIN_SOLD_CNSOD (type, id, ym, kind, SALES) VALUES (0, '2330', " + std::to_string(ym) + ", 0, " +
              std::to_string(llSales) + ")");
        vExec("INSERT INTO FIN_SOLD (type, id, ym, kind, SALES) VALUES (0, '2330', " + std::to_string(ym) + ", 0, " +
              std::to_string(llSales) + ")");
    }
    // A month row: left date, revenue, change; right date, revenue, change.
    std::vector<T_Text> vRow(const T_HomePageView& v, int iRow) const { return vAt(v.iRowY(iRow)); }
};

TEST_F(MonthRevenuePageTest, RocMonthsOfBothHalves) {
    vCompany("2330");
    vMonth(202403, 1000);
    const T_HomePageView v = tLoad();
    N_HomePages::vDrawMonthRevenue(v);
    const char* const aLeft[] = {"113/ 3", "    2", "    1", "112/12", "   11"};
    for (int n = 0; n < 5; ++n) EXPECT_EQ(aLeft[n], vRow(v, 2 + n).at(0).s) << n;
    // The right half goes on with March of the year before, without its year.
    EXPECT_EQ("    3", vRow(v, 2).at(3).s);
    EXPECT_EQ("    2", vRow(v, 3).at(3).s);
    EXPECT_TRUE(m_rec.vStatus.empty());
}

TEST_F(MonthRevenuePageTest, RevenueInMillionsAndTheChanges) {
    vCompany("2330");
    struct {
        long long llNow, llBefore;
        const char* pszChange;
        int iColor;
    } const aCases[] = {
        {120000, 100000, "20.00", 12},
        {80000, 100000, "-20.00", 11},
        {100000, 100000, "0.00", 15},
        // 1000000.00 is ten characters: cut at the point.
        {15001, 1, "1000000", 12},
    };
    for (const auto& c : aCases) {
        vExec("DELETE FROM FIN_SOLD");
        vExec("DELETE FROM FIN_SOLD_CNSOD");
        vMonth(202403, c.llNow);
        vMonth(202402, c.llBefore);
        // A year earlier, the same as the month before.
        vMonth(202303, c.llBefore);
        const T_HomePageView v = tLoad();
        N_HomePages::vDrawMonthRevenue(v);
        const std::vector<T_Text> vt = vRow(v, 2);
        ASSERT_EQ(6u, vt.size());
        EXPECT_EQ(c.pszChange, sTrim(vt[2].s)) << c.llNow;
        EXPECT_EQ(c.iColor, vt[2].iColor) << c.llNow;
        EXPECT_EQ(c.pszChange, sTrim(vt[5].s)) << c.llNow;
        EXPECT_EQ(c.iColor, vt[5].iColor) << c.llNow;
    }
    vExec("DELETE FROM FIN_SOLD");
    vExec("DELETE FROM FIN_SOLD_CNSOD");
    vMonth(202403, 1234567);
    const T_HomePageView v = tLoad();
    N_HomePages::vDrawMonthRevenue(v);
    EXPECT_EQ("1,234.57", sTrim(vRow(v, 2).at(1).s));
    EXPECT_EQ(14, vRow(v, 2).at(1).iColor);
}

TEST_F(MonthRevenuePageTest, AMissingMiddleMonth) {
    vCompany("2330");
    vMonth(202403, 100000);
    vMonth(202401, 100000);
    vMonth(202312, 100000);
    const T_HomePageView v = tLoad();
    N_HomePages::vDrawMonthRevenue(v);
    // March against the missing February, February against January.
    EXPECT_EQ("- - -", sTrim(vRow(v, 2).at(2).s));
    EXPECT_EQ(14, vRow(v, 2).at(2).iColor);
    EXPECT_EQ("- - -", sTrim(vRow(v, 3).at(1).s));
    EXPECT_EQ("-100.00", sTrim(vRow(v, 3).at(2).s));
    EXPECT_EQ(11, vRow(v, 3).at(2).iColor);
    EXPECT_EQ("0.00", sTrim(vRow(v, 4).at(2).s));
}

TEST_F(MonthRevenuePageTest, WithoutRevenueEveryMonthIsEmptyAndTheNoticeShows) {
    vCompany("2330");
    const T_HomePageView v = tLoad();
    N_HomePages::vDrawMonthRevenue(v);
    for (int r = 2; r <= 13; ++r) {
        const std::vector<T_Text> vt = vRow(v, r);
        ASSERT_EQ(6u, vt.size());
        EXPECT_EQ("---", vt[0].s);
        EXPECT_EQ("- - -", sTrim(vt[1].s));
        EXPECT_EQ("- - -", sTrim(vt[2].s));
    }
    EXPECT_EQ((std::vector<std::string>{"無資料"}), m_rec.vStatus);
}

TEST_F(MonthRevenuePageTest, TheYearToDateQuarters) {
    vCompany("2330");
    vMonth(202403, 1000);
    vExec("INSERT INTO INCOME_STAT_IFRS (type, id, yqtr, OPR_REVENUE_IFRS, NET_INC_P_SHARE_IFRS) VALUES "
          "(0, '2330', 20243, 1234560000, 9.999999), (0, '2330', 20242, 8000000000, 4.5), "
          "(0, '2330', 20241, 4000000000, 2.25)");
    vExec("INSERT INTO FIN_ANALYSIS_CNSOD (type, id, yqtr, R_NET_INCOME, R_NON_OPERATE) VALUES (0, '2330', 20243, 41.5, 2.25)");
    const T_HomePageView v = tLoad();
    N_HomePages::vDrawMonthRevenue(v);
    const int m4 = 4 * v.F + 4, q = (v.W - m4 - 1) / 4;
    EXPECT_EQ("113年 Q3", sAt(m4 + (q - 4 * v.F) / 2, v.iRowY(15)));
    EXPECT_EQ("<none>", sAt(m4 + 3 * q + (q - 4 * v.F) / 2, v.iRowY(15)));
    // Revenue in millions, made even in length and ending at the column's edge.
    EXPECT_EQ(" 1,235", sAt(m4 + q - v.F * 3, v.iRowY(16)));
    EXPECT_EQ(" 8,000", sAt(m4 + 2 * q - v.F * 3, v.iRowY(16)));
    EXPECT_EQ("- - -", sAt(m4 + 3 * q + 2, v.iRowY(16)));
    EXPECT_EQ("41.50%", sTrim(sAt(m4, v.iRowY(17))));
    EXPECT_EQ("2.25%", sTrim(sAt(m4, v.iRowY(18))));
    // The quarters without a ratio record, and the fourth column.
    EXPECT_EQ("- - -", sAt(m4 + q + 2, v.iRowY(17)));
    EXPECT_EQ("- - -", sAt(m4 + 3 * q + 2, v.iRowY(18)));
    EXPECT_EQ("   - - -", sAt(m4 + q - 4 * v.F, v.iRowY(19)));
    EXPECT_EQ("  4.50元", sAt(m4 + 2 * q - 4 * v.F, v.iRowY(19)));
    EXPECT_EQ("- - -", sAt(m4 + 3 * q + 2, v.iRowY(19)));
    EXPECT_EQ("營業收入", sAt(2, v.iRowY(16)));
    EXPECT_EQ("營益率", sAt(2, v.iRowY(17)));
    EXPECT_EQ("業外比率", sAt(2, v.iRowY(18)));
    EXPECT_EQ("每股盈餘", sAt(2, v.iRowY(19)));
}

TEST_F(MonthRevenuePageTest, TheNoteUsesTheSixteenPixelFontForAMainFontOfTwenty) {
    vCompany("2330");
    for (auto [iFont, iNote] : {std::pair{20, 16}, std::pair{24, 24}}) {
        ASSERT_TRUE(bSetFontSize(iFont));
        const T_HomePageView v = tLoad();
        N_HomePages::vDrawMonthRevenue(v);
        const std::vector<T_Text> vt = vAt(v.iRowY(20));
        ASSERT_EQ(1u, vt.size());
        EXPECT_EQ(iNote, vt[0].iSize) << iFont;
        EXPECT_EQ(0, vt[0].x);
    }
}

}  // namespace
}  // namespace hometest
