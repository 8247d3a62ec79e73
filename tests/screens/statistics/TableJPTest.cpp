// The three institutional investors table's rows: the sums over a day range
// from the stocks' institutional day files with the range's result file,
// the change rate from the day history, the cells and their ratios to
// capital, the ranking and the range filters on any column.
#include "support/StatTableFixture.h"

#include "chart/datasource/JpRecordFormat.h"
#include "download/FileArrReader.h"
#include "gui/GridView.h"
#include "gui/GridViewEntity.h"
#include "history/HisKinds.h"
#include "kernel/CommoditySet.h"
#include "screens/statistics/TableJP.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace stattest;
using N_GUI::N_Controls::T_CellInfo;

namespace {

// Takes the rows as the stock's whole day file, under the path that C_CommodityFilePath builds
// from the code. The parent directory is created first, so a first stock can be written into an
// empty data root.
void vWriteJp(const char* pszCode, const std::vector<T_JP_DATA>& v) {
    const std::string s = C_CommodityFilePath("JP", ".JP").szGetPath(pszCode, 255);
    std::filesystem::create_directories(std::filesystem::path(sNative(s)).parent_path());
    ASSERT_TRUE(bWriteLinearFileArr(s, v.data(), static_cast<int>(v.size()), sizeof(T_JP_DATA))) << pszCode;
}

// Day history records: day, high, low.
void vWriteDays(const char* pszCode, const std::vector<std::array<int32_t, 3>>& vDays) {
    KIV::DayHisFile f(false);
    ASSERT_TRUE(f.bOpen(pszCode));
    for (const auto& d : vDays) {
        KIV::DayRecord46 r{};
        // The key is a 16-bit day number; the days used here, around 16800, fit in it.
        r.m_Key = static_cast<int16_t>(d[0]);
        // High and low go in as 4-byte values at byte offsets 10 and 14, through memcpy because
        // these offsets need not be aligned. The other bytes stay zero from r{}. If the record
        // layout moves, these offsets must move with it.
        const uint32_t dwHigh = static_cast<uint32_t>(d[1]), dwLow = static_cast<uint32_t>(d[2]);
        std::memcpy(reinterpret_cast<uint8_t*>(&r) + 10, &dwHigh, 4);
        std::memcpy(reinterpret_cast<uint8_t*>(&r) + 14, &dwLow, 4);
        ASSERT_EQ(f.iWrite(r), 1);
    }
    // Closed before the caller asks for a rate, which reads the same stock's days again.
    f.vClose();
}

// At file scope because the lookup gets nothing but a code and so has no way to reach the fixture.
std::map<std::string, int32_t> g_mCapital;
int32_t iTestCapital(const std::string& s) {
    const auto it = g_mCapital.find(s);
    // A code that is not in the map has capital 0, the case in which the ratio cells show 0.
    return it == g_mCapital.end() ? 0 : it->second;
}

// Builds a row whose total always agrees with its three parts: 1500, -600 and 0 give 900. Rank and
// kind stay 0 from r{}, and the mark of 1 is the value the filter test expects to find again after
// each pass.
T_JpTableRecord tRow(uint16_t wCode, int32_t lForeign, int32_t lTrust, int32_t lDealer, float fRate = 0) {
    T_JpTableRecord r{};
    r.wCode = wCode;
    r.lForeign = lForeign;
    r.lTrust = lTrust;
    r.lDealer = lDealer;
    r.lTotal = lForeign + lTrust + lDealer;
    r.fChangeRate = fRate;
    r.byMark = 1;
    return r;
}

class TableJPTest : public C_StatTableTest {
protected:
    void SetUp() override {
        C_StatTableTest::SetUp();
        // The map outlives a test, so capitals from an earlier one would otherwise change the
        // ratios here.
        g_mCapital.clear();
        vSetJpCapitalLookup(iTestCapital);
    }
    void TearDown() override {
        vSetJpCapitalLookup(nullptr);
        C_StatTableTest::TearDown();
    }
    // p is a display position, not a code word, so the result follows the current ranking. The
    // item must exist, as the found pointer is used unchecked.
    std::string sCell(N_TableJP::C_DataJP& d, int32_t p, const char* pszItem, int* pColor = nullptr) {
        T_CellInfo c;
        d.pFindItem(pszItem)->vGetCellInfo(d.pGetRow(p), &c, false);
        if (pColor) *pColor = c.iTextColor;
        return c.strData;
    }
    std::vector<uint16_t> vShownCodes(N_TableJP::C_DataJP& d) {
        std::vector<uint16_t> v;
        // The unary plus turns the field into a plain value, so no reference is bound to a member
        // of the record; a packed record would not allow one. The same idiom is used in the checks
        // below.
        for (int32_t p = 0; p < d.iGetRowCount(); ++p) v.push_back(+static_cast<T_JpTableRecord*>(d.pGetRow(p))->wCode);
        return v;
    }
};

TEST_F(TableJPTest, TheRangeSumsTheDaysInsideItIntoTheKindsResultFile) {
    vInstallNames({{0, 0x0101, "1101", "台泥"}, {0, 0x0102, "1102", "亞泥"}, {0, 0x0103, "1103", "嘉泥"},
                   {1, 0x0201, "5347", "世界"}});
    // Days 16800 and 16809 lie one day outside the range on either side, so an off-by-one at a
    // bound shows in the sums. Inside remain 100+50=150, 20-5=15 and -3+7=4, together 169.
    vWriteJp("1101", {{16800, 1, 1, 1}, {16801, 100, 20, -3}, {16805, 50, -5, 7}, {16809, 1000, 1000, 1000}});
    // A ring that ends before the range: the stock's row holds zeros.
    vWriteJp("1102", {{16790, 9, 9, 9}});
    vWriteJp("5347", {{16803, -40, 0, 2}});
    // Sized before the result array is made from it, because the results land in these elements.
    std::vector<T_JpTableRecord> v(static_cast<size_t>(iGetOldKindCount(0)));
    ASSERT_EQ(3u, v.size());
    T_ResultArray t = T_ResultArray::tOf(v);
    ASSERT_EQ(3, C_TABLE_FILE_JP(0).iGetResults(16801, 16808, t));
    // The file name holds the two days in hexadecimal: 16801 is 41A1 and 16808 is 41A8. The size
    // is exactly three records of 27 bytes, so stocks without data in the range are stored too.
    EXPECT_EQ(size_t(3 * 27), vFileBytes("JP\\41A141A8.TBX").size());
    EXPECT_EQ(0x0101, +v[0].wCode);
    EXPECT_EQ(150, +v[0].lForeign);
    EXPECT_EQ(15, +v[0].lTrust);
    EXPECT_EQ(4, +v[0].lDealer);
    EXPECT_EQ(169, +v[0].lTotal);
    EXPECT_EQ(1, +v[0].byMark);
    // Row 1 has a file without a day in the range and row 2 has no file at all; both still get a
    // marked row.
    for (size_t i : {1u, 2u}) {
        EXPECT_EQ(0, +v[i].lTotal) << i;
        EXPECT_EQ(1, +v[i].byMark) << i;
        EXPECT_EQ(0, +v[i].wKind) << i;
    }
    EXPECT_EQ(0x0103, +v[2].wCode);

    // Read back from the file the second time.
    std::vector<T_JpTableRecord> v2(v.size());
    T_ResultArray t2 = T_ResultArray::tOf(v2);
    ASSERT_EQ(3, C_TABLE_FILE_JP(0).iGetResults(16801, 16808, t2));
    // Comparing bytes also covers the fields not checked one by one above.
    EXPECT_EQ(0, std::memcmp(v.data(), v2.data(), v.size() * sizeof v[0]));

    // The OTC kind: its own file.
    std::vector<T_JpTableRecord> vOtc(1);
    T_ResultArray t3 = T_ResultArray::tOf(vOtc);
    ASSERT_EQ(1, C_TABLE_FILE_JP(1).iGetResults(16801, 16808, t3));
    EXPECT_FALSE(vFileBytes("JP\\41A141A8.TBO").empty());
    EXPECT_EQ(1, +vOtc[0].wKind);
    // -40 + 0 + 2.
    EXPECT_EQ(-38, +vOtc[0].lTotal);
}

// The rate is (end high - start low) / start low in percent: (60-50)/50 gives 20.00. With the end
// day missing, day 16805 supplies the high: (50-40)/40 gives 25.00. A replacement day must itself
// lie inside the range, otherwise the rate is 0. A low of 0 on the end day also gives 0, although
// that low is not part of the formula.
TEST_F(TableJPTest, TheChangeRateRunsFromTheStartDaysLowToTheEndDaysHigh) {
    struct T_Case {
        const char* pszName;
        std::vector<std::array<int32_t, 3>> vDays;  // day, high, low
        int32_t a, b;
        const char* pszRate;
    };
    const T_Case kCases[] = {
        {"low 50 to high 60", {{16801, 55, 50}, {16805, 58, 52}, {16808, 60, 57}}, 16801, 16808, "20.00"},
        {"start low 0", {{16801, 55, 0}, {16808, 60, 57}}, 16801, 16808, "0.00"},
        {"end low 0", {{16801, 55, 50}, {16808, 60, 0}}, 16801, 16808, "0.00"},
        // The end day missing: the last day before it.
        {"end day missing", {{16801, 55, 40}, {16805, 50, 45}, {16809, 99, 90}}, 16801, 16808, "25.00"},
        // The start day missing: the first day after it.
        {"start day missing", {{16799, 10, 5}, {16802, 44, 40}, {16808, 50, 48}}, 16801, 16808, "25.00"},
        {"no day inside", {{16790, 10, 5}, {16809, 44, 40}}, 16801, 16808, "0.00"},
        {"range past the file", {{16790, 10, 5}}, 16801, 16808, "0.00"},
    };
    int i = 0;
    for (const T_Case& c : kCases) {
        SCOPED_TRACE(c.pszName);
        // Each case has its own code, so its days never mix with those of another case in one
        // file.
        const std::string sCode = std::to_string(3000 + i++);
        vWriteDays(sCode.c_str(), c.vDays);
        char sz[16];
        // Compared as text with two decimals, which keeps float rounding out of the check.
        std::snprintf(sz, sizeof sz, "%.2f", static_cast<double>(fJpChangeRate(sCode, c.a, c.b)));
        EXPECT_STREQ(c.pszRate, sz);
    }
    EXPECT_EQ(0.0f, fJpChangeRate("9999", 16801, 16808)) << "no day file";
    // The pass creates no day file.
    for (const auto& e : std::filesystem::recursive_directory_iterator(m_sRoot))
        EXPECT_EQ(std::string::npos, e.path().filename().string().find("9999")) << e.path();
}

TEST_F(TableJPTest, CellsShowTheSumsRatiosToCapitalAndTheirSignColours) {
    vInstallNames({{0, 1, "1101", "台泥"}, {0, 2, "1102", "亞泥"}, {0, 3, "1103", "嘉泥"}});
    // 1103 is left out on purpose of the third row's case: its capital is then 0.
    g_mCapital = {{"1101", 30000}, {"1102", 20000}};
    N_TableJP::C_DataJP d;
    ASSERT_TRUE(d.bSetRows({tRow(1, 1500, -600, 0, 12.5f), tRow(2, -400, 100, 50, -3.25f), tRow(3, 7, 8, 9)}));
    struct T_Case {
        int32_t p;
        const char* pszItem;
        const char* pszText;
        int iColor;
    };
    // A ratio is the sum times 1000 over the capital, shown with a percent sign: 1500*1000/30000
    // gives 50.00% and (-400+100+50)*1000/20000 gives -12.50%. In row 2 the ratio reads 0.00% yet
    // has colour 12, as for its positive sum of 7, while a change rate of 0 has colour 15.
    const T_Case kCases[] = {
        {0, "名稱", "  1 台泥", 14},      {0, "外資", "   1500", 12},   {0, "投信", "   -600", 11},
        {0, "自營商", "      0", 15},     {0, "總量", "    900", 12},   {0, "外本比", "50.00%", 12},
        {0, "投本比", "-20.00%", 11},     {0, "法本比", "30.00%", 12},  {0, "漲跌幅", "  12.50%", 12},
        {1, "名稱", "  2 亞泥", 14},      {1, "法本比", "-12.50%", 11}, {1, "漲跌幅", "  -3.25%", 11},
        // No capital: the ratios show 0.
        {2, "外本比", "0.00%", 12},       {2, "漲跌幅", "   0.00%", 15},
    };
    for (const T_Case& c : kCases) {
        // Starts at a value that no case expects, so a colour left unset fails.
        int iColor = -1;
        EXPECT_EQ(c.pszText, sCell(d, c.p, c.pszItem, &iColor)) << c.p << " " << c.pszItem;
        EXPECT_EQ(c.iColor, iColor) << c.p << " " << c.pszItem;
    }
    // The rank cell after a ranking by 外資.
    d.vRankShown("外資");
    EXPECT_EQ("   1", sCell(d, 0, "名次"));
    // The foreign sums 1500, 7 and -400 rank in descending order.
    EXPECT_EQ((std::vector<uint16_t>{1, 3, 2}), vShownCodes(d));
    // The second view shows the table from its end.
    N_TableJP::C_DataJPTwo two(&d);
    // Unlike a half view, this one counts the whole table; its first row is the last rank, code
    // word 2.
    EXPECT_EQ(3, two.iGetRowCount());
    EXPECT_EQ(2, +static_cast<T_JpTableRecord*>(two.pGetRow(0))->wCode);
}

TEST_F(TableJPTest, EachSortItemRanksByItsOwnValue) {
    vInstallNames({{0, 1, "1101", "台泥"}, {0, 2, "1102", "亞泥"}, {0, 3, "1103", "嘉泥"}});
    // 1103 has the smallest sums but the largest ratio to its capital.
    g_mCapital = {{"1101", 100000}, {"1102", 50000}, {"1103", 10}};
    N_TableJP::C_DataJP d;
    ASSERT_TRUE(d.bSetRows({tRow(1, 300, 10, 5, 1.0f), tRow(2, 200, 30, -50, 9.0f), tRow(3, 1, 2, 1, -2.0f)}));
    struct T_Case {
        const char* pszItem;
        std::vector<uint16_t> vOrder;
    };
    // For 外本比 the values are 3, 4 and 100 by code word, so the order is the reverse of the one by
    // 總量. No two rows tie under any item, so each expected order is unique.
    for (const T_Case& c : {T_Case{"總量", {1, 2, 3}}, T_Case{"投信", {2, 1, 3}}, T_Case{"自營商", {1, 3, 2}},
                            T_Case{"漲跌幅", {2, 1, 3}}, T_Case{"外本比", {3, 2, 1}}, T_Case{"投本比", {3, 2, 1}},
                            T_Case{"法本比", {3, 2, 1}}}) {
        // The same table is ranked again and again, so each result must not depend on the order
        // left by the item before.
        d.vRankShown(c.pszItem);
        EXPECT_EQ(c.vOrder, vShownCodes(d)) << c.pszItem;
        for (int32_t p = 0; p < 3; ++p) EXPECT_EQ(p + 1, +static_cast<T_JpTableRecord*>(d.pGetRow(p))->wRank);
    }
}

class TableJPFilterTest : public TableJPTest {
protected:
    // Fifteen stocks: totals 10, 20 … 150 by code word, foreign the reverse.
    void SetUp() override {
        TableJPTest::SetUp();
        std::vector<T_Stock> v;
        m_vCodes.clear();
        // The codes are complete before the next loop takes c_str() pointers to them, since a
        // growing vector would move the strings. As a member the vector also keeps them alive for
        // the whole test.
        for (int i = 0; i < 15; ++i) m_vCodes.push_back(std::to_string(1101 + i));
        std::vector<T_JpTableRecord> vRows;
        for (int i = 0; i < 15; ++i) {
            v.push_back({0, static_cast<uint16_t>(i + 1), m_vCodes[static_cast<size_t>(i)].c_str(), "股"});
            // The dealer sum is chosen to bring the total to 10*(i+1). For i = 0 that is 150 + 0 -
            // 140 = 10, for i = 14 it is 10 + 0 + 140 = 150.
            vRows.push_back(tRow(static_cast<uint16_t>(i + 1), 150 - 10 * i, 0, 10 * (i + 1) - (150 - 10 * i)));
        }
        vInstallNames(v);
        ASSERT_TRUE(m_d.bSetRows(vRows));
        // Table and grid are linked both ways; without m_pGrid a filter pass changes nothing.
        m_d.m_pGrid = &m_grid;
        m_grid.m_pEntity->vSetDataSource(&m_d);
        m_d.m_bFilterSwitch = true;
    }
    void TearDown() override {
        // m_d is declared after m_grid and so destroyed first; detaching it here keeps the grid
        // from holding a dead source.
        m_grid.m_pEntity->vSetDataSource(nullptr);
        TableJPTest::TearDown();
    }
    std::vector<std::string> m_vCodes;
    N_GUI::N_Controls::C_GridView m_grid;
    N_TableJP::C_DataJP m_d;
};

TEST_F(TableJPFilterTest, RangesOnAnyColumnKeepTheRowsInsideThem) {
    struct T_Case {
        const char* pszName;
        std::vector<N_TableJP::T_JpFilter> vFilters;
        const char* pszSort;
        std::vector<uint16_t> vShown;  // in display order
    };
    // A filter names the item, then the upper bound, then the lower one. An empty text leaves that
    // side open and both bounds are inclusive: 外資 from 40 to 70 keeps code words 12 to 9. The rows
    // have a change rate of 0, so a lower bound of 0.5 leaves none.
    const T_Case kCases[] = {
        {"名次 up to 10 by 總量", {{"名次", "10", "", 0}}, "總量", {15, 14, 13, 12, 11, 10, 9, 8, 7, 6}},
        {"名次 1 to 3 by 外資", {{"名次", "3", "1", 0}}, "外資", {1, 2, 3}},
        // A range on 外資 keeps exactly the rows whose foreign sum lies in it.
        {"外資 40 to 70", {{"外資", "70", "40", 0}}, "總量", {12, 11, 10, 9}},
        {"外資 at least 130", {{"外資", "", "130", 0}}, "外資", {1, 2, 3}},
        {"漲跌幅 above 0: none", {{"漲跌幅", "", "0.5", 0}}, "總量", {}},
        {"two filters", {{"外資", "100", "", 0}, {"名次", "2", "", 0}}, "總量", {15, 14}},
        {"no filters", {}, "總量", {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
    };
    for (const T_Case& c : kCases) {
        SCOPED_TRACE(c.pszName);
        // Set again for each case, because a pass with an empty filter list turns the switch off.
        m_d.m_bFilterSwitch = true;
        m_d.m_vFilters = c.vFilters;
        // Ranked before filtering, since a 名次 range refers to the ranks of this sort. The rows
        // come from the full table each time: 15 are back in the last case after 2 were shown in
        // the one before.
        m_d.vRankShown(c.pszSort);
        m_d.vApplyFilters();
        EXPECT_EQ(c.vShown, vShownCodes(m_d));
        // The rows left are numbered from 1 without gaps: code word 12 is fourth by 總量 in the full
        // table but first within 外資 40 to 70.
        for (int32_t p = 0; p < m_d.iGetRowCount(); ++p)
            EXPECT_EQ(p + 1, +static_cast<T_JpTableRecord*>(m_d.pGetRow(p))->wRank);
        // Every row keeps its mark for the next pass.
        for (const T_JpTableRecord& r : m_d.m_vAll) EXPECT_EQ(1, +r.byMark);
        EXPECT_EQ(!c.vFilters.empty(), m_d.m_bFilterSwitch);
    }
}

TEST_F(TableJPFilterTest, NothingChangesWhileTheSwitchIsOffOrWithoutAGrid) {
    // This filter would leave two rows, so a count of 15 proves that the pass did not run.
    m_d.m_vFilters = {{"名次", "2", "", 0}};
    m_d.vRankShown("總量");
    m_d.m_bFilterSwitch = false;
    m_d.vApplyFilters();
    EXPECT_EQ(15, m_d.iGetRowCount());
    m_d.m_bFilterSwitch = true;
    m_d.m_pGrid = nullptr;
    m_d.vApplyFilters();
    EXPECT_EQ(15, m_d.iGetRowCount());
}

}  // namespace
