// The home page's revenue chart page and income-statement page: the title
// from the field-name table, a missing SALES drawn as no value, the empty
// grid without revenue, the income figures in 億, the per-share figures,
// the columns beyond the records, the ratio rows matched by quarter; and
// both pages from a BASIC.DB of bound INSERTs, kept as PNG goldens at
// 1024 x 768 and 640 x 400.
#include "HomeChartRecorder.h"

#include "display/SurfacePng.h"
#include "fundamentals/BasicSql.h"
#include "fundamentals/FieldInfo.h"
#include "platform/WinPath.h"
#include "screens/fundamentals/ChartPages.h"
#include "screens/fundamentals/HomePageBuffer.h"
#include "support/TempRootFolder.h"
#include "support/TestOutput.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace chartpages_test {

using homechart::C_HomeChartRecorder;
using homechart::sTrimmed;

// Hand-built records go to the two page-drawing functions, and a recorder logs each drawing call
// so that the tests can look texts, bars and lines up by position, colour and wording. The
// expected positions are worked out for a named screen size, so each test calls vScreen before it
// builds the row callback or draws. The fixture lends the program its own field-name table through
// the global opFieldInfo and counts header calls. A derived fixture takes the same pages from a
// real database, first through the recorder and then as pictures compared with stored ones.
class ChartPagesTest : public homechart::C_HomeChartTest {
protected:
    // The old pointer is kept before the ASSERT, which leaves SetUp on failure: TearDown then
    // still puts back the right table, not null.
    void SetUp() override {
        m_pKept = opFieldInfo;
        ASSERT_TRUE(m_tFields.bBuild());
        opFieldInfo = &m_tFields;
    }
    void TearDown() override {
        opFieldInfo = m_pKept;
        homechart::C_HomeChartTest::TearDown();
    }
    // Row r of the page: r x (F + 2), -1 past the screen.
    std::function<int(int)> fnRows() const {
        // Both numbers are fixed when the callback is made, so call fnRows after vScreen. At 768
        // lines and F 32, R is 34 and n is 22: row 21 lies at y 714 and row 22 gives -1.
        const int R = iGetFontSize() + 2, n = iGetScreenHeight() / R;
        return [R, n](int r) { return r < 0 || r >= n ? -1 : r * R; };
    }
    // Stands in for the page header: it draws nothing and only counts, so a test can check that a
    // page asks for its header exactly once.
    std::function<void()> fnHeader() {
        return [this] { ++m_iHeaders; };
    }
    T_FieldInfoTable m_tFields;
    T_FieldInfoTable* m_pKept = nullptr;
    int m_iHeaders = 0;
};

// The record starts zeroed and the copy stops one byte short of the field, so szId keeps its
// terminator. Fields not set here stay 0, which is a real value and not the null marker.
T_BAS_FIN_SOLD tMonth(int32_t ym, int32_t lSales) {
    T_BAS_FIN_SOLD r{};
    std::strncpy(r.szId, "2330", sizeof r.szId - 1);
    r.lYm = ym;
    r.lSales = lSales;
    return r;
}

// 24 months of 2023 and 2024, newest first, SALES = 1000 + month index.
std::vector<T_BAS_FIN_SOLD> vTwoYears() {
    std::vector<T_BAS_FIN_SOLD> v;
    // i = 23 gives 202412 with 1023 and i = 0 gives 202301 with 1000, so each figure tells which
    // month it came from.
    for (int i = 23; i >= 0; --i) v.push_back(tMonth((2023 + i / 12) * 100 + i % 12 + 1, 1000 + i));
    return v;
}

// The value row of the month table i at 1024 x 768 (F 32): its twelve
// cells, blanks trimmed.
std::vector<std::string> vMonthCells(const C_HomeChartRecorder& r, int i) {
    // The value row of table 0 lies at y 302 and that of table 1, 384 lower, at y 686. The match
    // is exact: a layout change makes the list come back empty, which is why callers check for
    // twelve cells before indexing.
    const int y = 3 * 32 + 160 + i * 384 + 32 + 16 - 2;
    std::vector<std::string> v;
    for (const auto& o : r.vOps("8x8"))
        if (o.y1 == y) v.push_back(sTrimmed(o.sText));
    return v;
}

TEST_F(ChartPagesTest, TheRevenueChartShowsTwoYearsUnderTheTitleOfField61) {
    vScreen("1024x768");
    C_HomeChartRecorder r;
    const std::vector<T_BAS_FIN_SOLD> v = vTwoYears();
    vDrawHomeRevenueChart(v.data(), static_cast<int>(v.size()), fnHeader());
    // The years are expected in the Republic of China count, year less 1911: 2023 is 112年. The
    // records come newest first but the cells run from January, so v0[0] is the oldest record and
    // v1[11] the newest.
    const homechart::T_Drawn* pTitle = r.pFind("text", "單月營收(合併)");
    ASSERT_NE(nullptr, pTitle);
    EXPECT_EQ(1, pTitle->y1);
    EXPECT_EQ(15, pTitle->iColor);
    EXPECT_EQ(1, m_iHeaders);
    ASSERT_NE(nullptr, r.pFind("text", "112年"));
    ASSERT_NE(nullptr, r.pFind("text", "113年"));
    const std::vector<std::string> v0 = vMonthCells(r, 0), v1 = vMonthCells(r, 1);
    ASSERT_EQ(12u, v0.size());
    ASSERT_EQ(12u, v1.size());
    EXPECT_EQ("1,000", v0[0]);
    EXPECT_EQ("1,011", v0[11]);
    EXPECT_EQ("1,023", v1[11]);
    EXPECT_NE(nullptr, r.pFind("font", "單位: 千"));
    EXPECT_TRUE(r.vTexts("status").empty());
}

TEST_F(ChartPagesTest, AMissingSalesReachesTheChartAsNoValueAndIsDrawnAsZero) {
    vScreen("1024x768");
    C_HomeChartRecorder r;
    std::vector<T_BAS_FIN_SOLD> v = vTwoYears();
    // The newest record is at index 0, so this hole must turn up in the last cell of the second
    // table, v1[11], with November's 1,022 untouched beside it.
    v[0].lSales = kBasNullInt32;  // December 2024
    vDrawHomeRevenueChart(v.data(), static_cast<int>(v.size()), fnHeader());
    const std::vector<std::string> v1 = vMonthCells(r, 1);
    ASSERT_EQ(12u, v1.size());
    EXPECT_EQ("0", v1[11]);
    EXPECT_EQ("1,022", v1[10]);
    // The scale tops at the largest real figure, 1022: its bar is the
    // tallest (four fifths of 160) and the scale numbers are not divided.
    int iTallest = 0;
    for (const auto& o : r.vOps("bar"))
        if (o.iPattern == 1 && o.iColor == 14) iTallest = std::max(iTallest, o.y2 - o.y1);
    EXPECT_EQ(128, iTallest);
    EXPECT_NE(nullptr, r.pFind("8x8", " 1022~"));
}

TEST_F(ChartPagesTest, WithoutRevenueTheEmptyGridAndNoDataAreShown) {
    struct {
        const char* pszScreen;
        bool bUnusable;  // records whose first month is 13
    } const aCases[] = {{"1024x768", false}, {"640x400", false}, {"1024x768", true}};
    for (const auto& c : aCases) {
        vScreen(c.pszScreen);
        C_HomeChartRecorder r;
        m_iHeaders = 0;
        // Two records are handed over and the older one has a valid month, yet the 13 in the
        // newest one alone is enough for an empty grid.
        const std::vector<T_BAS_FIN_SOLD> v = {tMonth(202313, 5), tMonth(202312, 6)};
        if (c.bUnusable) vDrawHomeRevenueChart(v.data(), 2, fnHeader());
        else vDrawHomeRevenueChart(nullptr, 0, fnHeader());
        int iMonths = 0;
        // The && is evaluated before +=, so each matching label adds 1. Twelve months in two
        // tables make 24, which shows that the grid is drawn even with nothing to fill it.
        for (const auto& o : r.vOps("font")) iMonths += o.iColor == 14 && o.sText.find("月") != std::string::npos;
        EXPECT_EQ(24, iMonths) << c.pszScreen;
        EXPECT_NE(nullptr, r.pFind("font", "單月營收(合併)"));
        EXPECT_NE(nullptr, r.pFind("font", "單位: 億"));
        EXPECT_EQ(1, m_iHeaders);
        // The no-data message belongs to an empty record list only. With unusable records the grid
        // is just as empty, but the status line must stay silent.
        EXPECT_EQ(c.bUnusable ? std::vector<std::string>{} : std::vector<std::string>{"無資料"}, r.vTexts("status"))
            << c.pszScreen;
        // No bars: only the screen fills.
        for (const auto& o : r.vOps("bar")) EXPECT_EQ(0, o.x1) << c.pszScreen;
    }
}

T_BAS_INCOME_STAT_IFRS tIncome(int16_t yqtr, double dRevenue, double dEps) {
    T_BAS_INCOME_STAT_IFRS r{};
    std::strncpy(r.szId, "2330", sizeof r.szId - 1);
    r.sYqtr = yqtr;
    // Figure i holds (i + 1) hundred million, so the page shows it as i + 1 and a wrong field is
    // seen at once: "6.00" can only be ad[5]. Revenue and the per-share figure then replace the
    // first and last.
    for (int i = 0; i < 11; ++i) r.ad[i] = 1.0e8 * (i + 1);
    r.ad[0] = dRevenue;
    r.ad[10] = dEps;
    return r;
}

T_BAS_FIN_ANALYSIS tAnalysis(int16_t yqtr, double dMargin, double dNetWorth) {
    T_BAS_FIN_ANALYSIS r{};
    std::strncpy(r.szId, "2330", sizeof r.szId - 1);
    r.sYqtr = yqtr;
    // Only these two figures are set, the margin for row 15 and the net worth for row 16; the
    // others remain 0.
    r.ad[12] = dMargin;   // R_NET_INCOME
    r.ad[0] = dNetWorth;  // NET_WTH_P_SHARE
    return r;
}

// The page's value texts by row and column at 1024 x 768: m = 196, c = 206.
std::string sValue(const C_HomeChartRecorder& r, int iRow, int k) {
    const homechart::T_Drawn* p = r.pAt("text", 196 + 1 + k * 206, iRow * 34);
    return p ? p->sText : std::string("<none>");
}

TEST_F(ChartPagesTest, TheIncomeStatementShowsHundredMillionsPerShareFiguresAndDashesBeyondTheRecords) {
    vScreen("1024x768");
    C_HomeChartRecorder r;
    const std::vector<T_BAS_INCOME_STAT_IFRS> vI = {tIncome(20243, 12345678901.0, 2.5),
                                                     tIncome(20242, kBasNullDouble, 1.25)};
    // Newest first as kept, but the ratios of another order: matched by quarter.
    const std::vector<T_BAS_FIN_ANALYSIS> vA = {tAnalysis(20242, 12.5, 30.25), tAnalysis(20243, kBasNullDouble, 31)};
    vDrawHomeIncomeStatement(vI.data(), 2, vA.data(), 2, fnRows(), fnHeader());

    // 12345678901 / 100,000,000 = 123.4568, shown as 123.46, while per-share figures and ratios
    // are not divided. Rows 15 and 16 prove the match by quarter: taken by index, the 12.50% of
    // 2024 Q2 would land in column 0 instead of column 1.
    struct {
        int iRow, k;
        const char* pszWant;
    } const aCases[] = {
        {4, 0, "123.46"},   {4, 1, "- - -"},   {5, 0, "2.00"},    {6, 0, "3.00"},   {9, 0, "6.00"},
        {11, 0, "8.00"},    {13, 1, "10.00"},  {14, 0, "2.50元"}, {14, 1, "1.25元"}, {15, 0, "- - -"},
        {15, 1, "12.50%"},  {16, 0, "31.00元"}, {16, 1, "30.25元"},
    };
    for (const auto& c : aCases) {
        const std::string s = sValue(r, c.iRow, c.k);
        EXPECT_EQ(c.pszWant, sTrimmed(s)) << "row " << c.iRow << " column " << c.k;
        // Right-aligned to 2 x (206 / 32) = 12 characters.
        EXPECT_EQ(12u, s.size()) << "row " << c.iRow << " column " << c.k;
    }
    // Columns 2 and 3: dashes in every item row, no headings.
    for (int iRow : {4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16})
        for (int k : {2, 3}) EXPECT_EQ("- - -", sTrimmed(sValue(r, iRow, k))) << iRow << "/" << k;
    // The whole lists are compared, so exactly two headings in each row also proves that columns 2
    // and 3 have none.
    std::vector<std::string> vYears, vQuarters;
    for (const auto& o : r.vOps("text")) {
        if (o.y1 == 2 * 34) vYears.push_back(o.sText);
        if (o.y1 == 3 * 34) vQuarters.push_back(o.sText);
    }
    EXPECT_EQ((std::vector<std::string>{"113年", "113年"}), vYears);
    EXPECT_EQ((std::vector<std::string>{"第 3季", "第 2季"}), vQuarters);
    // The two-row item: labels on rows 9 and 10, values on 9 only.
    EXPECT_NE(nullptr, r.pAt("text", 2, 9 * 34));
    EXPECT_EQ("業外收入", r.pAt("text", 2, 9 * 34)->sText);
    EXPECT_EQ("及支出", r.pAt("text", 2, 10 * 34)->sText);
    EXPECT_EQ("<none>", sValue(r, 10, 0));
    EXPECT_EQ("營業收入", r.pAt("text", 2, 4 * 34)->sText);
    EXPECT_EQ("營益率", r.pAt("text", 2, 15 * 34)->sText);
    EXPECT_EQ("每股淨值", r.pAt("text", 2, 16 * 34)->sText);
    EXPECT_EQ(14, r.pAt("text", 197, 4 * 34)->iColor);
    EXPECT_TRUE(r.vTexts("status").empty());
    EXPECT_EQ(1, m_iHeaders);
    // The page draws in several colours but must leave 7 as the current one for whatever is drawn
    // next.
    EXPECT_EQ(7, r.m_iColor);
}

TEST_F(ChartPagesTest, TheIncomeGridSkipsTheLinesInsideTwoRowCells) {
    vScreen("1024x768");
    C_HomeChartRecorder r;
    const std::vector<T_BAS_INCOME_STAT_IFRS> vI = {tIncome(20243, 1, 1)};
    vDrawHomeIncomeStatement(vI.data(), 1, nullptr, 0, fnRows(), fnHeader());
    std::vector<int> vRowsY;
    std::vector<int> vColumnsX;
    for (const auto& o : r.vOps("thick")) {
        EXPECT_EQ(11, o.iColor);
        if (o.y1 == o.y2) {
            EXPECT_EQ(0, o.x1);
            EXPECT_EQ(196 + 4 * 206, o.x2);
            vRowsY.push_back(o.y1);
        } else {
            EXPECT_EQ(2 * 34 - 1, o.y1);
            EXPECT_EQ(17 * 34 - 1, o.y2);
            vColumnsX.push_back(o.x1);
        }
    }
    // Lines lie at row x 34 - 1, with a second one a pixel lower at 67/68 and 135/136. Two are
    // absent: 101, between the year and quarter rows, and 339, inside the two-row item on rows 9
    // and 10. The lists are not sorted, so the drawing order counts too.
    const std::vector<int> vWantY = {67, 68, 135, 136, 169, 203, 237, 271, 305, 373, 407, 441, 475, 509, 543, 577};
    EXPECT_EQ(vWantY, vRowsY);
    EXPECT_EQ((std::vector<int>{0, 196, 402, 608, 814, 1020}), vColumnsX);
    // The ratio rows without analyses: dashes.
    EXPECT_EQ("- - -", sTrimmed(sValue(r, 15, 0)));
    EXPECT_EQ("- - -", sTrimmed(sValue(r, 16, 0)));
}

TEST_F(ChartPagesTest, WithoutIncomeStatementsEveryColumnIsDashedAndNoDataShown) {
    vScreen("640x400");
    C_HomeChartRecorder r;
    // An analysis without an income statement has no column to go to: the columns take their
    // quarters from the statements, so the ratio rows must be dashes as well.
    const std::vector<T_BAS_FIN_ANALYSIS> vA = {tAnalysis(20243, 5, 5)};
    vDrawHomeIncomeStatement(nullptr, 0, vA.data(), 1, fnRows(), fnHeader());
    EXPECT_EQ(std::vector<std::string>{"無資料"}, r.vTexts("status"));
    // 640 x 400, F 16: m = 100, c = 134, rows of 18.
    int iDashes = 0;
    for (const auto& o : r.vOps("text")) iDashes += sTrimmed(o.sText) == "- - -";
    // Twelve items in four columns give 48 dashed cells; the second row of the two-row item adds
    // none.
    EXPECT_EQ(12 * 4, iDashes);
    // The five-character title is 5 x 16 = 80 wide and centred, so it starts at x 280. The unit
    // text is 64 wide and ends at the right edge, one row lower.
    EXPECT_NE(nullptr, r.pAt("text", (640 - 80) / 2, 0));
    EXPECT_EQ("綜合損益表", r.pAt("text", (640 - 80) / 2, 0)->sText);
    EXPECT_EQ("單位: 億", r.pAt("text", 640 - 64, 18)->sText);
}

// Both pages from BASIC.DB through the home page's buffer.
class ChartPagesDbTest : public ChartPagesTest, protected C_TempRootFolder {
protected:
    void SetUp() override {
        ChartPagesTest::SetUp();
        vMakeRoot();
        m_sKeptRoot = N_Platform::sDataRoot();
        { C_BAS_SQL db; }
        // sqlite3_open makes an empty database when the file is absent and nothing below creates a
        // table, so the C_BAS_SQL scope must come first and be closed again before the rows are
        // written.
        ASSERT_EQ(SQLITE_OK, sqlite3_open((m_sRoot + "/HIS/BASIC/BASIC.DB").c_str(), &m_pRaw));
        vExec("INSERT INTO CORBAS (type, id, nm) VALUES (0, '2330', 'TSMC')");
        vExec("INSERT INTO BBSCOR (type, id, nm_c) VALUES (0, '2330', 'C2330')");
        for (int i = 0; i < 24; ++i) {
            // i = 13 gives 202402 with 150000 + 52000 = 202000, and i = 23 gives 202412 with
            // 242000; the page tests rely on these figures.
            const int ym = (2023 + i / 12) * 100 + i % 12 + 1;
            // March 2024 has no SALES.
            const std::string sSales = ym == 202403 ? "NULL" : std::to_string(150000 + 4000 * i);
            vExec("INSERT INTO FIN_SOLD (type, id, ym, kind, SALES) VALUES (0, '2330', " + std::to_string(ym) +
                  ", 0, " + sSales + ")");
        }
        // The quarters go in out of order, with 2023 Q4 last, so the pages are right only if
        // loading puts the newest first: 20243, 20242, 20241, 20234.
        const char* const apszQuarters[] = {"20241", "20242", "20243", "20234"};
        for (int i = 0; i < 4; ++i) {
            const std::string q = apszQuarters[i];
            const std::string sRevenue = i == 2 ? "12345678901" : std::to_string(3.0e9 * (i + 1));
            // No column names are given, so the 14 values must follow the table's own order: type,
            // id and quarter, then the eleven figures from revenue to the per-share figure.
            vExec("INSERT INTO INCOME_STAT_IFRS VALUES (0, '2330', " + q + ", " + sRevenue +
                  ", 2.0e9, 1.0e9, 4.0e8, 6.0e8, 5.0e7, 0, 6.5e8, 1.3e8, 5.2e8, " + (i == 2 ? "2.5" : "1.75") + ")");
            vExec("INSERT INTO FIN_ANALYSIS_CNSOD (type, id, yqtr, NET_WTH_P_SHARE, R_NET_INCOME) VALUES (0, '2330', " +
                  q + ", 25.5, " + (i == 1 ? "NULL" : "18.25") + ")");
        }
    }
    void TearDown() override {
        // The connection is closed before the folder goes, since an open database file can't be
        // deleted on Windows.
        sqlite3_close(m_pRaw);
        // The program's own root again: "." would take the settings the
        // next tests write into the folder they run from.
        N_Platform::vSetDataRoot(m_sKeptRoot);
        vRemoveRoot();
        ChartPagesTest::TearDown();
    }
    // Each statement commits by itself, so other connections see the row at once. A failed ASSERT
    // leaves only this helper: the caller carries on with its next statement, though the test is
    // marked as failed.
    void vExec(const std::string& s) {
        char* pErr = nullptr;
        ASSERT_EQ(SQLITE_OK, sqlite3_exec(m_pRaw, s.c_str(), nullptr, nullptr, &pErr)) << (pErr ? pErr : "") << s;
    }
    void vDrawChart(const C_BAS_HOMEPAGE_BUFFER& b) {
        vDrawHomeRevenueChart(b.pFinSold(), b.uCount(C_BAS_HOMEPAGE_BUFFER::CNT_FIN_SOLD), fnHeader());
    }
    void vDrawIncome(const C_BAS_HOMEPAGE_BUFFER& b) {
        vDrawHomeIncomeStatement(b.pIncomeStatIfrs(), b.uCount(C_BAS_HOMEPAGE_BUFFER::CNT_INCOME_STAT_IFRS),
                                 b.pFinAnalysis(), b.uCount(C_BAS_HOMEPAGE_BUFFER::CNT_FIN_ANALYSIS), fnRows(),
                                 fnHeader());
    }
    // Saves the screen as a PNG and compares it byte for byte with the stored one, so a change in
    // how the PNG is encoded fails just like a changed pixel.
    void vExpectGolden(const std::string& sName) {
        // Drawn into the test's own root (kept in $TQ_SNAPSHOT_DIR when set),
        // not into the folder the program runs in.
        const char* pszKeep = std::getenv("TQ_SNAPSHOT_DIR");
        const std::string sFolder = pszKeep ? std::string(pszKeep) : N_TestSupport::sTestOutputFolder();
        std::filesystem::create_directories(sFolder);
        const std::string sOut = sFolder + "/" + sName + ".png";
        ASSERT_TRUE(bSaveOffScreenPng(*m_pScreen, sOut));
        const std::string sGolden = std::string(TQ_TEST_DATA_DIR) + "/" + sName + ".png";
        // With the variable set, the fresh picture replaces the golden before the comparison, so
        // such a run passes here and proves nothing about the drawing.
        if (std::getenv("TQ_UPDATE_GOLDENS"))
            std::filesystem::copy_file(sOut, sGolden, std::filesystem::copy_options::overwrite_existing);
        std::ifstream a(sOut, std::ios::binary), g(sGolden, std::ios::binary);
        ASSERT_TRUE(g.good()) << "no golden " << sGolden;
        const std::string sA((std::istreambuf_iterator<char>(a)), {}), sG((std::istreambuf_iterator<char>(g)), {});
        // Comparing with == inside EXPECT_TRUE keeps the binary contents of both files out of the
        // failure message.
        EXPECT_TRUE(sA == sG) << sOut << " differs from " << sGolden;
    }
    std::string m_sKeptRoot;
    sqlite3* m_pRaw = nullptr;
};

TEST_F(ChartPagesDbTest, TheStoredRowsReachBothPages) {
    vScreen("1024x768");
    C_BAS_HOMEPAGE_BUFFER b;
    ASSERT_TRUE(b.bLoad("2330", true));
    C_HomeChartRecorder r;
    vDrawChart(b);
    const std::vector<std::string> v1 = vMonthCells(r, 1);
    ASSERT_EQ(12u, v1.size());
    EXPECT_EQ("202,000", v1[1]);
    EXPECT_EQ("0", v1[2]);  // the NULL SALES
    EXPECT_EQ("242,000", v1[11]);
    // Both pages share one recorder, so the chart's entries must go first, or a lookup by position
    // could find a text of the chart.
    r.vClearLog();
    vDrawIncome(b);
    EXPECT_EQ("123.46", sTrimmed(sValue(r, 4, 0)));
    EXPECT_EQ("2.50元", sTrimmed(sValue(r, 14, 0)));
    // 2023 Q4 was inserted last, with revenue 3.0e9 x 4 = 12,000,000,000, or 120.00 hundred
    // million; in column 3 it shows that the rows were sorted by quarter.
    EXPECT_EQ("120.00", sTrimmed(sValue(r, 4, 3)));  // 2023 Q4
    EXPECT_EQ("18.25%", sTrimmed(sValue(r, 15, 0)));
    EXPECT_EQ("- - -", sTrimmed(sValue(r, 15, 1)));  // 2024 Q2's NULL ratio
    EXPECT_EQ("25.50元", sTrimmed(sValue(r, 16, 1)));
    b.vFree();
}

TEST_F(ChartPagesDbTest, BothPagesAtTwoResolutionsMatchTheirGoldens) {
    for (const char* pszSize : {"1024x768", "640x400"}) {
        vScreen(pszSize);
        C_BAS_HOMEPAGE_BUFFER b;
        ASSERT_TRUE(b.bLoad("2330", true));
        // Both pages use the same surface, so it is cleared before each: leftovers of the chart
        // would otherwise get into the income picture.
        vClear(0);
        vDrawChart(b);
        vExpectGolden(std::string("home_chart_page_") + pszSize);
        vClear(0);
        vDrawIncome(b);
        vExpectGolden(std::string("home_income_page_") + pszSize);
        b.vFree();
    }
}

}  // namespace chartpages_test
