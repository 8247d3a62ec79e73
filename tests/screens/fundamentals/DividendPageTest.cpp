// The ex-rights and dividends page (05/10): the latest dividend by the
// latest dividend year, the table of up to ten years (sums of a year's
// records, earnings per share, payout ratio, share capital), the latest
// meeting, the all-empty notice, and rows that do not fit a 640 x 400
// screen.
#include "HomePagesTestSupport.h"

namespace hometest {
namespace {

// The tests insert rows for stock 2330, take a view from tLoad, draw it with vDrawDividends and
// then read what the recorder m_rec caught, mostly one screen row at a time through vRow. Each
// change of the tables is followed by a new tLoad before the next draw. At the fixture's usual
// screen size, row 4 holds the latest dividend, rows 10 to 19 the years and row 24 the meeting.
class DividendPageTest : public HomePagesTest {
protected:
    // iDay has two uses: as risu_b_date it tells the records of one year apart, and RISU_DATE
    // falls on day 10 + iDay of July. vStock(2023, 1, ...) stores 20230711, which the page shows
    // as 112/07/11. Values from 0 to 21 keep the date real.
    void vStock(int iYear, int iDay, double dEarn, double dCap) {
        vExec("INSERT INTO FIC_DIV (type, id, div_year, risu_b_date, RISU_DATE, EARN_DIV, CAP_DIV) VALUES (0, '2330', " +
              std::to_string(iYear) + ", " + std::to_string(iDay) + ", " + std::to_string(iYear) + "07" +
              std::to_string(10 + iDay) + ", " + std::to_string(dEarn) + ", " + std::to_string(dCap) + ")");
    }
    // The payment date lies in August of the dividend year itself: vCash(2024, 1, ...) stores
    // 20240811, shown as 113/08/11.
    void vCash(int iYear, int iDay, double d) {
        vExec("INSERT INTO FIC_CASH (type, id, cash_date, div_year, cash_div) VALUES (0, '2330', " +
              std::to_string(iYear) + "08" + std::to_string(10 + iDay) + ", " + std::to_string(iYear) + ", " +
              std::to_string(d) + ")");
    }
    // The texts of a row, left to right.
    std::vector<std::string> vRow(const T_HomePageView& v, int iRow) const {
        std::vector<std::string> vs;
        for (const T_Text& t : vAt(v.iRowY(iRow))) vs.push_back(t.s);
        return vs;
    }
    using VS = std::vector<std::string>;
};

TEST_F(DividendPageTest, TheLatestDividendByTheLatestDividendYear) {
    vCompany("2330");
    // The stock dividend is of 2023 and the cash dividend of 2024, so the latest year comes from
    // the cash table alone. The row must then show dashes for the stock columns and not borrow the
    // 2023 values. Year 2024 is shown as 2024 - 1911 = 113.
    vStock(2023, 1, 1.5, 0.5);
    vCash(2024, 1, 3.25);
    const T_HomePageView v = tLoad();
    N_HomePages::vDrawDividends(v);
    EXPECT_EQ((VS{" 113", "   - - -", "   - - -", "   3.250", "   - - -", "113/08/11"}), vRow(v, 4));
    // Both of one year: every column.
    vCash(2023, 2, 2.0);
    vExec("DELETE FROM FIC_CASH WHERE div_year = 2024");
    const T_HomePageView v2 = tLoad();
    N_HomePages::vDrawDividends(v2);
    EXPECT_EQ((VS{" 112", "   1.500", "   0.500", "   2.000", "112/07/11", "112/08/12"}), vRow(v2, 4));
}

TEST_F(DividendPageTest, TheYearTable) {
    vCompany("2330");
    // 2023: two stock-dividend records and cash 3.5 against EPS 7.0 (the
    // fourth quarter's year-to-date figure) and capital of Q1.
    vStock(2023, 1, 1.0, 0.25);
    // A second record of the same year makes the page add: 1.0 + 0.5 = 1.500 and 0.25 + 0.25 =
    // 0.500.
    vStock(2023, 2, 0.5, 0.25);
    vCash(2023, 1, 2.0);
    vCash(2023, 2, 1.5);
    // Only the fourth quarter's 7.0 may be used. Cash 3.5 / 7.0 gives 50.00%; adding the three
    // quarters would give 14.0 and 25.00%. The stock dividend takes no part in the ratio.
    for (auto [q, eps] : {std::pair{20234, 7.0}, std::pair{20233, 5.0}, std::pair{20231, 2.0}})
        vExec("INSERT INTO INCOME_STAT_CNSOD (type, id, yqtr, NET_INC_P_SHARE_IFRS) VALUES (0, '2330', " +
              std::to_string(q) + ", " + std::to_string(eps) + ")");
    // Share capital is shown in units of 100 million. The first quarter's 12345678901 becomes 123,
    // while this fourth-quarter figure would show as 999 if it were picked by mistake.
    vExec("INSERT INTO BLNC_SHEET_IFRS (type, id, yqtr, CAPITAL_STOCK_IFRS) VALUES (0, '2330', 20234, 99900000000)");
    vExec("INSERT INTO BLNC_SHEET_IFRS (type, id, yqtr, CAPITAL_STOCK_IFRS) VALUES (0, '2330', 20231, 12345678901)");
    // 2022: cash only, no statements; 2024: statements only (no row).
    vCash(2022, 1, 1.0);
    vExec("INSERT INTO INCOME_STAT_CNSOD (type, id, yqtr, NET_INC_P_SHARE_IFRS) VALUES (0, '2330', 20241, 3.0)");
    const T_HomePageView v = tLoad();
    N_HomePages::vDrawDividends(v);
    EXPECT_EQ((VS{"112年", "1.500", "0.500", "3.500", "7.000", "50.00%", "123"}), vRow(v, 10));
    EXPECT_EQ((VS{"111年", "- - -", "- - -", "1.000", "- - -", "- - -", "- - -"}), vRow(v, 11));
    EXPECT_TRUE(vRow(v, 12).empty());
    // Each value ends at its column's right edge.
    const int m2 = 3 * v.F + 2, c2 = (v.W - m2) / 6;
    // The payout ratio is the sixth text of the row and ends five column widths right of m2. Its
    // six half-width characters take F / 2 pixels each, so the text starts 6 * (F / 2) before that
    // edge.
    EXPECT_EQ("50.00%", sAt(m2 + 5 * c2 - 6 * (v.F / 2), v.iRowY(10)));
    EXPECT_TRUE(m_rec.vStatus.empty());
}

TEST_F(DividendPageTest, OnlyTheTenLatestYears) {
    vCompany("2330");
    // Fifteen years go in, 99 to 113 in the page's counting. The ten latest are 104 to 113 and
    // fill rows 10 to 19, newest first.
    for (int y = 2010; y <= 2024; ++y) vCash(y, 1, 1.0);
    const T_HomePageView v = tLoad();
    N_HomePages::vDrawDividends(v);
    EXPECT_EQ("113年", vRow(v, 10).front());
    EXPECT_EQ("104年", vRow(v, 19).front());
    // The search covers every recorded text, so an eleventh year would be caught wherever it was
    // drawn.
    for (const T_Text& t : m_rec.vTexts) EXPECT_EQ(std::string::npos, t.s.find("103年"));
}

TEST_F(DividendPageTest, TheMeeting) {
    vCompany("2330");
    // pszValues holds meet_desti and then the four seat counts. A count of 9.999999 stands for no
    // figure: four of them give 無, and one among others is left out of the sum, so 7 + 2 + 0 gives
    // 9 seats. The second case adds up to 7 + 3 = 10.
    struct {
        const char* pszValues;
        const char* pszKind;
        const char* pszElection;
    } const aCases[] = {
        {"0, 9.999999, 9.999999, 9.999999, 9.999999", "股東常會", "無"},
        {"1, 7, 3, 0, 0", "臨時會", "改選10人"},
        {"0, 7, 9.999999, 2, 0", "股東常會", "改選9人"},
    };
    for (const auto& c : aCases) {
        // Every case uses the same meeting date, so the previous row has to go before the next is
        // inserted.
        vExec("DELETE FROM FIC_MET");
        vExec(std::string("INSERT INTO FIC_MET (type, id, meet_date, meet_desti, ele_drt_no, ele_sup_no, re_drt_no, "
                          "re_sup_no, trn_bgn_dt, trn_end_dt) VALUES (0, '2330', 20240612, ") +
              c.pszValues + ", 20240414, 20240612)");
        const T_HomePageView v = tLoad();
        N_HomePages::vDrawDividends(v);
        EXPECT_EQ((VS{"113/06/12", c.pszKind, "113/04/14", "113/06/12", c.pszElection}), vRow(v, 24)) << c.pszValues;
    }
}

TEST_F(DividendPageTest, ThreeEmptyTablesShowTheNotice) {
    vCompany("2330");
    const T_HomePageView v = tLoad();
    N_HomePages::vDrawDividends(v);
    EXPECT_EQ((VS{"無資料"}), m_rec.vStatus);
    EXPECT_TRUE(vRow(v, 4).empty());
    EXPECT_TRUE(vRow(v, 10).empty());
    EXPECT_TRUE(vRow(v, 24).empty());
    // One table with data: no notice.
    vExec("INSERT INTO FIC_MET (type, id, meet_date) VALUES (0, '2330', 20240612)");
    // A single meeting row is enough to suppress the notice, although both dividend tables are
    // still empty.
    N_HomePages::vDrawDividends(tLoad());
    EXPECT_TRUE(m_rec.vStatus.empty());
}

class DividendPageSmallScreenTest : public DividendPageTest {
protected:
    // The base SetUp is not called, because vStartAt already starts the screen, here at the
    // smaller size.
    void SetUp() override { vStartAt("640x400", 16); }
};

TEST_F(DividendPageSmallScreenTest, RowsThatDoNotFitAreNotDrawn) {
    vCompany("2330");
    vStock(2023, 1, 1.5, 0.5);
    vCash(2023, 1, 2.0);
    vExec("INSERT INTO FIC_MET (type, id, meet_date, meet_desti) VALUES (0, '2330', 20240612, 0)");
    T_HomePageView v = tLoad();
    // The test depends on this: with 22 rows, the meeting's row 24 lies below the screen, while
    // rows 4 and 10 still fit.
    ASSERT_EQ(22, v.iRows);
    // Forwarding to the real painter has to be set before the draw, since iCount looks at painted
    // pixels and not at the recorder.
    m_rec.pForward = m_pScreenPainter;
    N_HomePages::vDrawDividends(v);
    for (const T_Text& t : m_rec.vTexts) {
        EXPECT_GE(t.y, 0) << t.s;
        EXPECT_NE("股東常會", t.s);
    }
    for (const T_Line& l : m_rec.vLines) {
        EXPECT_LT(l.y1, v.H);
        EXPECT_LT(l.y2, v.H);
    }
    // The title row holds the title's colour only: no value (colour 14)
    // and no line (colour 11) reached it.
    EXPECT_EQ(0, iCount(0, 0, v.W - 1, v.R - 1, 14));
    // This area ends one pixel row higher than the others, so a line along v.R - 1 is accepted.
    EXPECT_EQ(0, iCount(0, 0, v.W - 1, v.R - 2, 11));
    // Without this check the two zero counts would also pass on a screen where nothing was
    // painted.
    EXPECT_GT(iCount(0, 0, v.W - 1, v.R - 1, 15), 0);
}

// Each table gets one row so that the pages have values to draw. A page added to aPages needs a
// row in its own table, or it passes with little on the screen.
TEST_F(DividendPageSmallScreenTest, NoPageWritesOverTheTitleRow) {
    vCompany("2330");
    vStock(2023, 1, 1.5, 0.5);
    vCash(2023, 1, 2.0);
    vExec("INSERT INTO FIC_MET (type, id, meet_date, meet_desti) VALUES (0, '2330', 20240612, 0)");
    vExec("INSERT INTO FIN_SOLD_CNSOD (type, id, ym, kind, SALES) VALUES (0, '2330', 202403, 0, 1000)");
    vExec("INSERT INTO INCOME_STAT_IFRS (type, id, yqtr, OPR_REVENUE_IFRS) VALUES (0, '2330', 20241, 1e9)");
    vExec("INSERT INTO CASH_FLOW_IFRS (type, id, yqtr, CASH_OPERATE_IFRS) VALUES (0, '2330', 20241, 1e9)");
    vExec("INSERT INTO FIN_ANALYSIS_CNSOD (type, id, yqtr, R_SELF_ASSETS) VALUES (0, '2330', 20241, 40)");
    vExec("INSERT INTO BLNC_SHEET_IFRS (type, id, yqtr, TOTAL_ASSETS_IFRS) VALUES (0, '2330', 20241, 1e11)");
    m_rec.pForward = m_pScreenPainter;
    struct {
        const char* pszPage;
        void (*pfn)(const T_HomePageView&);
    } const aPages[] = {
        {"overview", N_HomePages::vDrawOverview},
        {"monthly revenue", N_HomePages::vDrawMonthRevenue},
        {"quarters", N_HomePages::vDrawQuarterRevenue},
        {"dividends", N_HomePages::vDrawDividends},
        {"ratios", N_HomePages::vDrawFinRatios},
        {"balance sheet", N_HomePages::vDrawBalanceSheet},
        {"cash flow", [](const T_HomePageView& v) { N_HomePages::vDrawCashFlow(v, 0); }},
    };
    for (const auto& p : aPages) {
        const T_HomePageView v = tLoad();
        // The screen is cleared between pages, so that pixels of the previous page are not counted
        // against this one.
        vClear(0);
        p.pfn(v);
        for (const T_Text& t : m_rec.vTexts) EXPECT_GE(t.y, 0) << p.pszPage << ": " << t.s;
        EXPECT_EQ(0, iCount(0, 0, v.W - 1, v.R - 1, 14)) << p.pszPage;
    }
}

}  // namespace
}  // namespace hometest
