// The overview page (01/10): the profile cells and their empty forms, the
// business rows, the dividend rows the latest dividend year decides, the
// ratios with their trend, the no-value band, and the valuation read from
// the stock's .OTH ring (a missing or short file shows a blank).
#include "HomePagesTestSupport.h"

#include "foundation/LittleEndian.h"
#include "history/RingFile.h"
#include "screens/fundamentals/RowBlock.h"

#include <cstring>
#include <fstream>

namespace hometest {
namespace {

// Ten rows: four of two cells, then six of one, so 4 x 2 + 6 x 1 = 14 cells. Cells 0 to 7 sit in
// pairs and 8 to 13 have a row each, which is where the 14 asserted after iBuild and the cell
// numbers in the cases come from.
const uint8_t kCounts[10] = {2, 2, 2, 2, 1, 1, 1, 1, 1, 1};

class OverviewPageTest : public HomePagesTest {
protected:
    // The right column's value of row r (pixel row r x F).
    std::string sRight(const T_HomePageView& v, int r) const {
        return sAt(v.W / 2 + 15 * (v.F / 2), r * v.F);
    }
    std::string sLeft(const T_HomePageView& v, int r) const { return sAt(15 * (v.F / 2), r * v.F); }
    // Ten significant digits keep 9.9999999 as it is; std::to_string, with its six decimals, would
    // write 10.000000 and move the value out of the no-value band.
    static std::string sSql(double d) {
        char sz[40];
        std::snprintf(sz, sizeof sz, "%.10g", d);
        return sz;
    }
    // Clears the table, then writes the newest ratio under 20241 and, for two records, the older
    // one under 20234, so the trend is also read across a year boundary. With nRecords 1 dBefore
    // is ignored, with 0 both are.
    void vRatios(double dNow, double dBefore, int nRecords) {
        vExec("DELETE FROM FIN_ANALYSIS_CNSOD");
        if (nRecords >= 1)
            vExec("INSERT INTO FIN_ANALYSIS_CNSOD (type, id, yqtr, R_DEBT_ASSETS) VALUES (0, '2330', 20241, " +
                  sSql(dNow) + ")");
        if (nRecords >= 2)
            vExec("INSERT INTO FIN_ANALYSIS_CNSOD (type, id, yqtr, R_DEBT_ASSETS) VALUES (0, '2330', 20234, " +
                  sSql(dBefore) + ")");
    }
};

TEST_F(OverviewPageTest, ProfileCellsAndTheirEmptyForms) {
    vCompany("2330");
    // The updates add up: nothing restores a column between cases, so each case looks at its own
    // cell and at cells 0 and 1, which no update touches. Month 13 is refused both as acc_mm and
    // inside est_date, and the text NULL counts as no name in either case of letters. 1987 becomes
    // 1987 - 1911 = 76.
    struct {
        const char* pszSql;
        int iCell;
        const char* pszCell;
    } const aCases[] = {
        {"UPDATE CORBAS SET acc_mm = 12", 3, "會計年度月份:12月"},
        {"UPDATE CORBAS SET acc_mm = 0", 3, "會計年度月份: "},
        {"UPDATE CORBAS SET acc_mm = 13", 3, "會計年度月份: "},
        {"UPDATE CORBAS SET nm_e = 'A'", 9, "英文全名    : "},
        {"UPDATE CORBAS SET nm_e = 'Taiwan Test Co'", 9, "英文全名    :Taiwan Test Co"},
        {"UPDATE BBSCOR SET pre = 'NULL'", 4, "董事長      :"},
        {"UPDATE BBSCOR SET gel = 'null'", 5, "總經理      :"},
        {"UPDATE BBSCOR SET gel = '李經理'", 5, "總經理      :李經理"},
        {"UPDATE BBSCOR SET est_date = 19870221", 2, "創立日期    :76/02/21"},
        {"UPDATE BBSCOR SET est_date = 19871321", 2, "創立日期    :"},
        {"UPDATE BBSCOR SET fax = '02-1234'", 7, "02-1234"},
        {"UPDATE BBSCOR SET note = NULL", 11, "業務比重    :"},
    };
    for (const auto& c : aCases) {
        vExec(c.pszSql);
        // Loaded anew for each case, since the row was changed by the update just before.
        T_HomePageView v = tLoad();
        C_ROW_BLOCK blk;
        ASSERT_EQ(14, blk.iBuild(static_cast<int16_t>(v.F), kCounts, static_cast<int16_t>(v.R + 1)));
        ASSERT_TRUE(N_HomePages::bSetProfileTexts(blk, v, "2330"));
        EXPECT_STREQ(c.pszCell, blk.pszCell(c.iCell)) << c.pszSql;
        EXPECT_STREQ("股票名稱    :台積電", blk.pszCell(0));
        EXPECT_STREQ("股票代碼    :2330", blk.pszCell(1));
    }
}

TEST_F(OverviewPageTest, TheBusinessNoteShowsAtMostThreeRows) {
    vCompany("2330");
    // 60 full-width characters: on a 640-pixel-wide page of F = 24 a row
    // holds 640 / 24 - 8 = 18 of them, so the fourth row is not shown.
    std::string sNote;
    // The checks below count two bytes a character: a row of 18 is the 36 bytes cut from the
    // front. Three rows take 54 of the 60 characters and the last six are dropped.
    for (int i = 0; i < 60; ++i) sNote += "業";
    T_HomePageView v = tLoad();
    // Set after loading and before the rows are made, because the wrapping depends on the view's
    // width.
    v.W = 640;
    C_ROW_BLOCK blk;
    ASSERT_EQ(14, blk.iBuild(static_cast<int16_t>(v.F), kCounts, static_cast<int16_t>(v.R + 1)));
    ASSERT_TRUE(N_HomePages::bSetBusinessRows(blk, v, sNote.c_str()));
    const std::string sRow(sNote, 0, 36);
    EXPECT_EQ("業務比重    :" + sRow, blk.pszCell(11));
    EXPECT_EQ("             " + sRow, blk.pszCell(12));
    EXPECT_EQ("             " + sRow, blk.pszCell(13));
    // An empty note leaves the label and two rows of blanks.
    ASSERT_TRUE(N_HomePages::bSetBusinessRows(blk, v, ""));
    // The same block still held the long note, so this also shows that old text is overwritten in
    // all three rows.
    EXPECT_STREQ("業務比重    :", blk.pszCell(11));
    EXPECT_STREQ("             ", blk.pszCell(12));
    EXPECT_STREQ("             ", blk.pszCell(13));
}

TEST_F(OverviewPageTest, TheLatestDividendYearDecidesTheDividendRows) {
    vCompany("2330");
    // The later of the two years wins and the other kind's rows are left out; equal years show
    // both. With 2024 for stock and 2023 for cash only rows 16, 18 and 19 are drawn.
    struct {
        int iStockYear, iCashYear;  // 0: no record
        bool bStockRows, bCashRows;
    } const aCases[] = {
        {0, 2024, false, true},
        {2024, 2024, true, true},
        {2024, 2023, true, false},
        {2022, 2023, false, true},
        {2024, 0, true, false},
    };
    for (const auto& c : aCases) {
        // Both tables are emptied first, otherwise a later year from an earlier case would go on
        // deciding the rows.
        vExec("DELETE FROM FIC_DIV");
        vExec("DELETE FROM FIC_CASH");
        if (c.iStockYear)
            vExec("INSERT INTO FIC_DIV (type, id, div_year, risu_b_date, RISU_DATE, EARN_DIV, CAP_DIV) VALUES (0, '2330', " +
                  std::to_string(c.iStockYear) + ", 1, " + std::to_string(c.iStockYear) + "0715, 1.5, 0.5)");
        if (c.iCashYear)
            vExec("INSERT INTO FIC_CASH (type, id, cash_date, div_year, cash_div) VALUES (0, '2330', " +
                  std::to_string(c.iCashYear) + "0801, " + std::to_string(c.iCashYear) + ", 3.5)");
        const T_HomePageView v = tLoad();
        N_HomePages::vDrawOverview(v);
        const std::string sCase = std::to_string(c.iStockYear) + "/" + std::to_string(c.iCashYear);
        // Rows 16, 18 and 19 are the stock dividend's, 17 and 20 the cash dividend's.
        EXPECT_EQ(c.bStockRows ? std::to_string(c.iStockYear - 1911) + "/07/15" : "<none>", sLeft(v, 16)) << sCase;
        EXPECT_EQ(c.bStockRows ? "          1.500" : "<none>", sLeft(v, 18)) << sCase;
        EXPECT_EQ(c.bStockRows ? "          0.500" : "<none>", sLeft(v, 19)) << sCase;
        EXPECT_EQ(c.bCashRows ? std::to_string(c.iCashYear - 1911) + "/08/01" : "<none>", sLeft(v, 17)) << sCase;
        EXPECT_EQ(c.bCashRows ? "          3.500" : "<none>", sLeft(v, 20)) << sCase;
    }
}

TEST_F(OverviewPageTest, RatiosWithTheirTrend) {
    vCompany("2330");
    // The arrow compares the newest ratio with the one before: 45.2 after 40.1 points up. Equal
    // ratios put a blank in the arrow's place and another at the end, which keeps the width.
    // Without a usable older ratio the newest stands alone, padded in front to 15 characters;
    // without a usable newest one the older is not shown either.
    struct {
        double dNow, dBefore;
        int n;
        const char* pszShown;
    } const aCases[] = {
        {45.2, 40.1, 2, "45.20%↑(40.10%)"},
        {40.1, 45.2, 2, "40.10%↓(45.20%)"},
        {45.2, 45.2, 2, "45.20% (45.20%) "},
        {45.2, 0, 1, "         45.20%"},
        {45.2, 9.999999, 2, "         45.20%"},
        {9.9999999, 40.1, 2, " "},
        {0, 0, 0, " "},
    };
    for (const auto& c : aCases) {
        vRatios(c.dNow, c.dBefore, c.n);
        const T_HomePageView v = tLoad();
        N_HomePages::vDrawOverview(v);
        EXPECT_EQ(c.pszShown, sRight(v, 20)) << c.dNow << " " << c.dBefore << " " << c.n;
    }
}

TEST_F(OverviewPageTest, TheNoValueBandShowsABlank) {
    vCompany("2330");
    // The values are SQL text, so their digits reach the statement unrounded. 9.99999 is still an
    // ordinary figure and comes out rounded as 10%, while 9.999999 already counts as no value: the
    // band begins between the two.
    struct {
        const char* pszValue;
        const char* pszShown;
    } const aCases[] = {{"9.999999", " "}, {"9.9999999", " "}, {"9.99999", "            10%"}, {"31.5", "         31.50%"}};
    for (const auto& c : aCases) {
        vExec("DELETE FROM FIN_ANALYSIS_CNSOD");
        vExec(std::string("INSERT INTO FIN_ANALYSIS_CNSOD (type, id, yqtr, R_GROSS_PROFIT) VALUES (0, '2330', 20241, ") +
              c.pszValue + ")");
        const T_HomePageView v = tLoad();
        N_HomePages::vDrawOverview(v);
        EXPECT_EQ(c.pszShown, sRight(v, 15)) << c.pszValue;
    }
}

TEST_F(OverviewPageTest, ValuationFromTheOtherDataRing) {
    vCompany("2330");
    // Builds one zeroed record with the P/E at byte 2 and the P/B at byte 14, both in hundredths:
    // 1234 is shown as 12.34.
    auto fnRecord = [](uint32_t uPe, uint32_t uPb) {
        std::vector<uint8_t> a(C_FILE_OTHER::kRecordSize, 0);
        N_LittleEndian::vPut(a.data(), 2, uPe);
        N_LittleEndian::vPut(a.data(), 14, uPb);
        return a;
    };
    // Each figure is looked for on its own, and a zero falls back to the older record. In the
    // first case the P/E 12.34 comes from the older record and the P/B 2.60 from the newest, so
    // the two may stem from different records.
    struct {
        const char* pszCase;
        std::vector<std::pair<uint32_t, uint32_t>> vRecords;  // oldest first
        bool bShorten;
        const char* pszPe;
        const char* pszPb;
    } const aCases[] = {
        {"newest P/E 0", {{1234, 250}, {0, 260}}, false, "          12.34", "           2.60"},
        {"both set", {{1234, 250}, {1500, 0}}, false, "          15.00", "           2.50"},
        {"both 0", {{0, 0}, {0, 0}}, false, " ", " "},
        {"one record", {{999, 101}}, false, "           9.99", "           1.01"},
        {"no file", {}, false, " ", " "},
        {"shorter than its header", {{1234, 250}, {1500, 260}}, true, " ", " "},
    };
    for (const auto& c : aCases) {
        std::error_code ec;
        // Files of the case before must go, or the case without a file would read them. The error
        // code form does not throw on a file system error.
        std::filesystem::remove_all(m_sRoot + "/OTHER", ec);
        C_FILE_OTHER f;
        for (size_t i = 0; i < c.vRecords.size(); ++i) {
            const std::vector<uint8_t> a = fnRecord(c.vRecords[i].first, c.vRecords[i].second);
            // The first record creates the file and later ones are appended with a rising number,
            // so the last in the list is the newest. An empty list creates nothing.
            ASSERT_TRUE(i == 0 ? f.bCreate("2330", a.data(), 100) : f.bAppend("2330", a.data(), 100 + int(i)));
        }
        if (c.bShorten) {
            // The records written would give 15.00 and 2.60; with 30 bytes cut from the end
            // neither is shown.
            for (const auto& e : std::filesystem::directory_iterator(m_sRoot + "/OTHER"))
                std::filesystem::resize_file(e.path(), std::filesystem::file_size(e.path()) - 30);
        }
        const T_HomePageView v = tLoad();
        N_HomePages::vDrawOverview(v);
        EXPECT_EQ(c.pszPe, sRight(v, 17)) << c.pszCase;
        EXPECT_EQ(c.pszPb, sRight(v, 19)) << c.pszCase;
        // The page is drawn whatever the file: the last row is there.
        EXPECT_NE("<none>", sAt(v.W / 2, 22 * v.F)) << c.pszCase;
    }
}

TEST_F(OverviewPageTest, MeetingEarningsCapitalTitleAndFrame) {
    vCompany("2330");
    // A place of 45 full-width characters takes three rows of 18 on a
    // 640-pixel-wide page: two shown.
    std::string sPlace;
    // 45 characters are 90 bytes, wrapped as 36, 36 and 18; the last 18 bytes have no row.
    for (int i = 0; i < 45; ++i) sPlace += "會";
    vExec("INSERT INTO FIC_MET (type, id, meet_date, meet_time, meet_place) VALUES (0, '2330', 20240612, '0', '" +
          sPlace + "')");
    vExec("INSERT INTO BLNC_SHEET_IFRS (type, id, yqtr, CAPITAL_STOCK_IFRS) VALUES (0, '2330', 20241, 25930380458)");
    vExec("INSERT INTO INCOME_STAT_IFRS (type, id, yqtr, NET_INC_P_SHARE_IFRS) VALUES (0, '2330', 20243, 12.5)");
    T_HomePageView v = tLoad();
    v.W = 640;
    N_HomePages::vDrawOverview(v);
    EXPECT_EQ(std::string(sPlace, 0, 36), sLeft(v, 13));
    EXPECT_EQ(std::string(sPlace, 36, 36), sLeft(v, 14));
    // The left column's x does not depend on W, so texts of the first drawing would be found again
    // and its frame lines counted twice.
    m_rec.vClear();
    v.W = 1024;
    N_HomePages::vDrawOverview(v);
    // A time of "0" counts as none.
    EXPECT_EQ("113/06/12 ", sLeft(v, 15));
    // The capital is shown in hundred millions: 25930380458 / 100000000 = 259.30. The earnings
    // below carry the quarter of their own record, 20243, although the balance sheet is from
    // 20241.
    EXPECT_EQ("         259.30", sLeft(v, 21));
    EXPECT_EQ("      12.50(3Q)", sRight(v, 18));
    const T_Text* pTitle = pAt((v.W - 1 - 8 * v.F) / 2, 0);
    // Stops the test here when there is no title, since the pointer is read next.
    ASSERT_NE(nullptr, pTitle);
    EXPECT_EQ("公司基本面總覽(合併)", pTitle->s);
    EXPECT_EQ(15, pTitle->iColor);
    int nFrame = 0;
    for (const T_Line& l : m_rec.vLines) nFrame += l.iColor == 10 && l.iThickness == 3;
    EXPECT_EQ(4, nFrame);
    // Any line in the frame's colour must start at one of two heights, the top R + 1 or 11 x F +
    // 23, which is 287 for F = 24.
    for (const T_Line& l : m_rec.vLines)
        if (l.iColor == 10) EXPECT_TRUE(l.y1 == v.R + 1 || l.y1 == 11 * v.F + 23) << l.y1;
}

}  // namespace
}  // namespace hometest
