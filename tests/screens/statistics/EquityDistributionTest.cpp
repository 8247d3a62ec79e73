// The shareholding structure ranking's rows: the retail and large-holder
// sums of a day's levels, the change columns over a range (a start day equal
// to the end day, no start list, no end list), the rise text, the sort and
// the filter conditions, six-character codes, and the store read in the
// order its rows went in.
#include "support/StatTableFixture.h"

#include "support/GhrFixture.h"
#include "download/GHRTransManger.h"
#include "screens/statistics/EquityDistribution.h"

#include <cstring>
#include <string>
#include <vector>

using namespace stattest;
using N_GUI::N_Controls::T_CellInfo;

namespace {

constexpr int32_t kEquityFirst = 20000, kEquitySecond = 20007;

// A day's level list of n records: level i holds aShares[i] shares, one
// holder and 1 % of the issue; the last record is the total row.
std::vector<T_EquityStructureRecord> vEquityLevels(const char* pszCode, int32_t iDay, const std::vector<int64_t>& vShares) {
    std::vector<T_EquityStructureRecord> v;
    for (size_t i = 0; i < vShares.size(); ++i) {
        T_EquityStructureRecord r{};
        std::strncpy(r.id, pszCode, sizeof r.id - 1);
        std::snprintf(r.UnitRating, sizeof r.UnitRating, "%s", i == 0 ? "1-999" : "level");
        std::snprintf(r.Share, sizeof r.Share, "%lld", static_cast<long long>(vShares[i]));
        r.HeadCount = 1;
        r.ym = iDay;
        r.HoldRate = 1.0f;
        v.push_back(r);
    }
    return v;
}

std::vector<int64_t> vEquitySixteen(int64_t llEach) { return std::vector<int64_t>(16, llEach); }

std::vector<T_EquityStructureRecord> g_vEquityStore;
bool bFakeEquityStore(std::vector<T_EquityStructureRecord>& v, int32_t iFrom, int32_t iTo) {
    for (const T_EquityStructureRecord& r : g_vEquityStore)
        if (r.ym >= iFrom && r.ym <= iTo) v.push_back(r);
    return true;
}

void vAddEquity(const std::vector<T_EquityStructureRecord>& v) { g_vEquityStore.insert(g_vEquityStore.end(), v.begin(), v.end()); }

class EquityDistributionTest : public C_StatTableTest {
protected:
    void SetUp() override {
        C_StatTableTest::SetUp();
        g_vEquityStore.clear();
        vSetEquityRowsReader(bFakeEquityStore);
        vInstallNames({{0, 1, "1101", "台泥"}, {0, 2, "2330", "台積電"}, {0, 3, "00631L", "正2"}, {0, 4, "2603", "長榮"}});
    }
    void TearDown() override {
        vSetEquityRowsReader(nullptr);
        C_StatTableTest::TearDown();
    }
    void vLoad(C_DataEquityDistribution& d, int32_t iStart, int32_t iEnd) {
        std::vector<T_StockInfoKeys> vKeys;
        for (uint16_t w = 1; w <= 4; ++w) {
            T_StockInfoKeys k;
            k.vSetKind(0);
            k.vSetCode(w);
            vKeys.push_back(k);
        }
        d.vBuildRows(vKeys);
        ASSERT_TRUE(d.bLoad(iStart, iEnd));
    }
    // A column's cell of the row of a code, and its sort value.
    static T_CellInfo tCell(C_DataEquityDistribution& d, const std::string& sColumn, const std::string& sCode) {
        T_CellInfo c;
        c.strData = "untouched";
        c.iTextColor = 99;
        for (int32_t p = 0; p < d.iGetRowCount(); ++p) {
            auto* r = static_cast<T_EquityRow*>(d.pGetRow(p));
            if (r->sCode == sCode) d.pFindItem(sColumn)->vGetCellInfo(r, &c, false);
        }
        return c;
    }
    static double dValue(C_DataEquityDistribution& d, const std::string& sColumn, const std::string& sCode) {
        for (int32_t p = 0; p < d.iGetRowCount(); ++p) {
            auto* r = static_cast<T_EquityRow*>(d.pGetRow(p));
            if (r->sCode == sCode) return d.pFindItem(sColumn)->dGetValue(r);
        }
        return -12345;
    }
    static std::string sOrder(C_DataEquityDistribution& d) {
        std::string s;
        for (int32_t p = 0; p < d.iGetRowCount(); ++p) s += static_cast<T_EquityRow*>(d.pGetRow(p))->sCode + " ";
        return s;
    }
};

TEST_F(EquityDistributionTest, TheGroupsSumTheirLevelsWithTheDefaultsAndOtherLevels) {
    // Level i holds i thousand shares: retail (1..7) 28 lots, large (11..14) 50 lots.
    std::vector<int64_t> v;
    for (int i = 0; i < 16; ++i) v.push_back(1000 * i);
    vAddEquity(vEquityLevels("1101", kEquitySecond, v));
    struct T_Case {
        int32_t R, L;
        const char *pszLargeHeads, *pszLargeLots, *pszLargeRate, *pszRetailHeads, *pszRetailLots, *pszRetailRate;
    } kCases[] = {
        {8, 11, "4", "50", "4.00", "7", "28", "7.00"},
        {1, 15, "0", "0", "0.00", "0", "0", "0.00"},  // no retail level; L at the total row
        {14, 6, "9", "90", "9.00", "13", "91", "13.00"},  // the two groups may overlap
    };
    for (const T_Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.R) + "/" + std::to_string(c.L));
        C_DataEquityDistribution d;
        d.m_iRetail = c.R;
        d.m_iLarge = c.L;
        vLoad(d, kEquitySecond, kEquitySecond);
        ASSERT_EQ(d.iGetRowCount(), 1);
        EXPECT_EQ(tCell(d, "大戶數", "1101").strData, c.pszLargeHeads);
        EXPECT_EQ(tCell(d, "大戶張", "1101").strData, c.pszLargeLots);
        EXPECT_EQ(tCell(d, "大戶比", "1101").strData, c.pszLargeRate);
        EXPECT_EQ(tCell(d, "散戶數", "1101").strData, c.pszRetailHeads);
        EXPECT_EQ(tCell(d, "散戶張", "1101").strData, c.pszRetailLots);
        EXPECT_EQ(tCell(d, "散戶比", "1101").strData, c.pszRetailRate);
    }
}

TEST_F(EquityDistributionTest, TheChangeColumnsOverTheRange) {
    // 1101: the large levels hold 1,999 then 1,000 shares. 2330: no start
    // list. 2603: a start list only. 00631L: both days, a six-character code.
    std::vector<int64_t> vStart(13, 0), vEnd(13, 0);
    vStart[11] = 1999;
    vEnd[11] = 1000;
    vAddEquity(vEquityLevels("1101", kEquityFirst, vStart));
    vAddEquity(vEquityLevels("1101", kEquitySecond, vEnd));
    vAddEquity(vEquityLevels("2330", kEquitySecond, vEquitySixteen(5000)));
    vAddEquity(vEquityLevels("2603", kEquityFirst, vEquitySixteen(5000)));
    vAddEquity(vEquityLevels("00631L", kEquityFirst, vEquitySixteen(1000)));
    vAddEquity(vEquityLevels("00631L", kEquitySecond, vEquitySixteen(3000)));
    C_DataEquityDistribution d;
    vLoad(d, kEquityFirst, kEquitySecond);
    ASSERT_EQ(d.iGetRowCount(), 4);
    struct T_Case {
        const char *pszCode, *pszColumn, *pszText;
        int iColor;
        double dSort;
    } kCases[] = {
        {"1101", "大戶張增", "0", 15, -0.999},   // 1 - 1 lots, the sort by shares
        {"1101", "大戶數增", "0", 15, 0},
        {"2330", "大戶張增", "20", 12, 20},      // no start list: the whole end value
        {"2330", "散戶數增", "7", 12, 7},
        {"2330", "大戶增比", "4.00", 12, 4},
        {"2603", "大戶張增", "untouched", 99, 0},  // no end list: the cell stays empty
        {"2603", "散戶增比", "untouched", 99, 0},
        {"00631L", "大戶張增", "8", 12, 8},
        {"00631L", "散戶張", "21", 15, 21},
    };
    for (const T_Case& c : kCases) {
        SCOPED_TRACE(std::string(c.pszCode) + " " + c.pszColumn);
        const T_CellInfo t = tCell(d, c.pszColumn, c.pszCode);
        EXPECT_EQ(t.strData, c.pszText);
        EXPECT_EQ(t.iTextColor, c.iColor);
        EXPECT_DOUBLE_EQ(dValue(d, c.pszColumn, c.pszCode), c.dSort);
    }
}

TEST_F(EquityDistributionTest, AStartDayEqualToTheEndDayShowsTheWholeEndValue) {
    vAddEquity(vEquityLevels("2330", kEquitySecond, vEquitySixteen(5000)));
    C_DataEquityDistribution d;
    vLoad(d, kEquitySecond, kEquitySecond);
    EXPECT_EQ(tCell(d, "大戶張增", "2330").strData, "20");
    EXPECT_EQ(tCell(d, "散戶數增", "2330").strData, "7");
}

TEST_F(EquityDistributionTest, RowsWithoutAnyDayAreDropped) {
    vAddEquity(vEquityLevels("2330", kEquitySecond, vEquitySixteen(5000)));
    vAddEquity(vEquityLevels("9999", kEquitySecond, vEquitySixteen(5000)));  // no such stock: ignored
    C_DataEquityDistribution d;
    vLoad(d, kEquityFirst, kEquitySecond);
    EXPECT_EQ(sOrder(d), "2330 ");
}

TEST(EquityRise, TheWholePercentTwoCompactDecimalsAndThePercentSign) {
    EXPECT_EQ(sEquityRiseText(-3.5f), std::string("3") + char(0x15) + char(0x10) + "%");
    EXPECT_EQ(sEquityRiseText(12.345f), std::string("12") + char(0x13) + char(0x14) + "%");
    EXPECT_EQ(sEquityRiseText(0.0f), std::string("0") + char(0x10) + char(0x10) + "%");
}

TEST_F(EquityDistributionTest, ARiseBelowZeroIsDrawnInColour11) {
    vAddEquity(vEquityLevels("2330", kEquitySecond, vEquitySixteen(5000)));
    C_DataEquityDistribution d;
    vLoad(d, kEquitySecond, kEquitySecond);
    static_cast<T_EquityRow*>(d.pGetRow(0))->fRise = -3.5f;
    const T_CellInfo t = tCell(d, "漲幅", "2330");
    EXPECT_EQ(t.iTextColor, 11);
    EXPECT_EQ(t.strData, std::string("3") + char(0x15) + char(0x10) + "%");
}

TEST_F(EquityDistributionTest, SortingTwiceByOneColumnAndByTheNameGiveTheNaturalOrder) {
    vAddEquity(vEquityLevels("1101", kEquitySecond, vEquitySixteen(1000)));
    vAddEquity(vEquityLevels("2330", kEquitySecond, vEquitySixteen(9000)));
    vAddEquity(vEquityLevels("2603", kEquitySecond, vEquitySixteen(4000)));
    C_DataEquityDistribution d;
    vLoad(d, kEquitySecond, kEquitySecond);
    EXPECT_EQ(sOrder(d), "1101 2330 2603 ");
    d.bSetSortColumn("大戶張");
    EXPECT_EQ(sOrder(d), "2330 2603 1101 ");
    d.bSetSortColumn("大戶張");
    EXPECT_EQ(sOrder(d), "1101 2330 2603 ");
    d.bSetSortColumn("名稱");
    EXPECT_EQ(sOrder(d), "1101 2330 2603 ");
    EXPECT_EQ(d.iFindRowOfCode(4), 2);
    EXPECT_EQ(d.iFindRowOfCode(9), 0);
}

TEST_F(EquityDistributionTest, TheConditionsKeepTheRowsWithinTheirBoundsAndColours) {
    // 大戶張 of 40, 100 and 120 lots (four large levels).
    vAddEquity(vEquityLevels("1101", kEquitySecond, vEquitySixteen(10000)));
    vAddEquity(vEquityLevels("2330", kEquitySecond, vEquitySixteen(25000)));
    vAddEquity(vEquityLevels("2603", kEquitySecond, vEquitySixteen(30000)));
    struct T_Case {
        T_EquityCondition c;
        const char* pszOrder;
    } kCases[] = {
        {{"大戶張", "100", "", 0}, "1101 2330 "},       // the bound itself is kept
        {{"大戶張", "", "100", 0}, "2330 2603 "},
        {{"大戶張", "", "", 1}, "1101 2330 2603 "},     // colour 15
        {{"大戶數增", "", "", 2}, "1101 2330 2603 "},   // no start list: rises, colour 12
        {{"大戶數增", "", "", 3}, ""},
        {{"大戶張", "", "", 4}, ""},                    // no such colour: every row goes
    };
    for (const T_Case& c : kCases) {
        SCOPED_TRACE(c.c.sColumn + " " + c.c.sUpper + "/" + c.c.sLower + " " + std::to_string(c.c.iColor));
        C_DataEquityDistribution d;
        vLoad(d, kEquityFirst, kEquitySecond);
        d.m_vConditions = {c.c};
        d.vApplyConditions();
        EXPECT_EQ(sOrder(d), c.pszOrder);
        // The next run starts from every row again.
        d.m_vConditions.clear();
        d.vApplyConditions();
        EXPECT_EQ(d.iGetRowCount(), 3);
    }
}

// Through the store itself: the six-character code is in the long-code
// table, and a day's levels come back in the order they went in.
TEST_F(EquityDistributionTest, TheStoresRowsKeepTheirLevelOrderAndLongCodes) {
    vSetEquityRowsReader(nullptr);
    std::vector<N_GhrFixture::T_GhrRow> v;
    for (const char* pszCode : {"2330", "00631L"}) {
        v.push_back({pszCode, 20240105, "1-999", 1, "999", 0.1});
        v.push_back({pszCode, 20240105, "400,001-600,000", 2, "500000", 1});
        v.push_back({pszCode, 20240105, "1-5", 3, "3000", 1});
        for (int i = 0; i < 9; ++i) v.push_back({pszCode, 20240105, "x" + std::to_string(i), 1, "0", 0});
        v.push_back({pszCode, 20240105, "合計", 9, "503999", 100});
    }
    {
        GHRTransManger store;
        ASSERT_TRUE(store.bIsOpen());
        C_DataSet ds;
        N_GhrFixture::vAddGhrTable(ds, "GHR", v);
        ASSERT_TRUE(store.bImportDataSet(ds));
    }
    C_DataEquityDistribution d;
    vLoad(d, 19727, 19727);
    ASSERT_EQ(d.iGetRowCount(), 2);
    for (const char* pszCode : {"2330", "00631L"}) {
        SCOPED_TRACE(pszCode);
        // Index 1 (level 2) is retail, index 11 (the last before the total) large.
        EXPECT_EQ(tCell(d, "散戶數", pszCode).strData, "10");
        EXPECT_EQ(tCell(d, "散戶張", pszCode).strData, "503");
        EXPECT_EQ(tCell(d, "大戶數", pszCode).strData, "1");
    }
}

}  // namespace
