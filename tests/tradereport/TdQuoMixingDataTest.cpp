// The comprehensive screen's quote grid: the price text and the cells of
// every column kind over a kernel in memory, the change tests (the change
// column flashes with the last price), the rows of a key list and the sort.
#include "tradereport/TdQuoMixingData.h"

#include "support/FakeNameDirectory.h"
#include "support/TdQuoFakeKernel.h"
#include "kernel/KernelLookup.h"

#include <gtest/gtest.h>

#include <map>

using namespace N_TdQuoMixing;
using N_TdQuoTest::T_QuoRec;

namespace {

std::string sTdQuoCompact(const std::string& s, std::initializer_list<int> v) {
    std::string r = s;
    for (int d : v) r += static_cast<char>(0x10 + d);
    return r;
}

T_StockInfoKeys tTdQuoKey(uint16_t wKind, uint16_t wCode) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, wKind, wCode);
    return k;
}

class TdQuoMixingData : public ::testing::Test {
protected:
    void SetUp() override {
        m_manager.vAdd(&m_kernel);
        N_ApKernel::vSetLookupManager(&m_manager);
    }
    void TearDown() override { N_ApKernel::vSetLookupManager(nullptr); }
    T_QuoRec& rAdd(uint16_t wCode, const char* pszCode, const char* pszName) {
        m_dir.vAdd(0, wCode, pszCode, pszName, 2);
        T_QuoRec& r = m_kernel.m_mRecs[tTdQuoKey(0, wCode)];
        r.sCode = pszCode, r.sName = pszName;
        r.m = {{"小數位數", 2}, {"參考價", 10000}, {"漲停價", 11000}, {"跌停價", 9000}};
        return r;
    }
    T_CellInfo tCell(const char* pszItem, int32_t iRow = 0, bool bSelected = false) {
        T_CellInfo t;
        C_GridView::I_Item* p = m_data.pFindItem(pszItem);
        EXPECT_NE(p, nullptr) << pszItem;
        if (p) p->vGetCellInfo(m_data.pGetRow(iRow), &t, bSelected);
        return t;
    }
    bool bChanged(const char* pszItem, int32_t iRow = 0) {
        return m_data.pFindItem(pszItem)->bIsChanged(m_data.pGetRow(iRow), iRow);
    }

    using C_GridView = N_GUI::N_Controls::C_GridView;
    C_FakeNameDirectory m_dir;
    N_TdQuoTest::C_QuoKernel m_kernel;
    N_TdQuoTest::C_QuoManager m_manager;
    C_TdQuoMixingData m_data;
};

TEST_F(TdQuoMixingData, PriceTextKeepsOneDigitBeforeTheCompactDecimals) {
    T_QuoRec& rec = rAdd(2330, "2330", "台積電");
    m_data.vSetCommodities({tTdQuoKey(0, 2330)});
    T_TdQuoRow& r = m_data.m_vRows[0];
    struct T_Case {
        int32_t iDecimals, iValue;
        std::string sText;
        int32_t iColor;
    };
    const T_Case kCases[] = {
        {2, 12345, sTdQuoCompact("123", {4, 5}), 12}, {2, 5, sTdQuoCompact("0", {0, 5}), 11},
        {2, -5, sTdQuoCompact("-0", {0, 5}), 11},     {0, 12345, "12345", 12},
        {2, 10000, sTdQuoCompact("100", {0, 0}), 15}, {1, 7, sTdQuoCompact("0", {7}), 11},
        // A damaged record's decimals are bounded by what a price text holds.
        {40, 7, sTdQuoCompact("0", {0, 0, 0, 0, 0, 0, 0, 0, 7}), 11},
        {-3, 42, "42", 11},
    };
    for (const T_Case& c : kCases) {
        rec.m["小數位數"] = c.iDecimals;
        int32_t iColor = -1;
        EXPECT_EQ(r.szFormatPrice(c.iValue, iColor), c.sText) << c.iDecimals << " " << c.iValue;
        EXPECT_EQ(iColor, c.iColor) << c.iValue;
    }
}

TEST_F(TdQuoMixingData, ALayoutWithoutDecimalsWritesWholeNumbers) {
    N_TdQuoTest::C_QuoKernel k(false);
    N_TdQuoTest::C_QuoManager m;
    m.vAdd(&k);
    N_ApKernel::vSetLookupManager(&m);
    m_dir.vAdd(0, 2330, "2330", "台積電");
    k.m_mRecs[tTdQuoKey(0, 2330)] = T_QuoRec{"2330", "台積電", {{"成交價", 12345}}};
    m_data.vSetCommodities({tTdQuoKey(0, 2330)});
    EXPECT_EQ(tCell("成交價").strData, "12345");
}

TEST_F(TdQuoMixingData, ColumnCells) {
    T_QuoRec& rec = rAdd(2330, "2330", "台積電");
    m_data.vSetCommodities({tTdQuoKey(0, 2330)});
    ASSERT_EQ(m_data.m_vItems.size(), 21u);
    EXPECT_EQ(m_data.pFindItem("C_Item13"), nullptr);
    constexpr int32_t kNone = -1, kRow = 0xFFFF;
    struct T_Case {
        const char* pszWhat;
        const char* pszItem;
        std::map<std::string, int32_t> mFields;
        std::string sText;
        int32_t iColor, iBack, iBackKind;
    };
    const T_Case kCases[] = {
        {"bid at market", "委買價一", {{"委買價一", 999999}}, "市價", 12, kNone, kRow},
        {"ask at market", "委賣價一", {{"委賣價一", 999999}}, "市價", 11, kNone, kRow},
        {"bid", "委買價一", {{"委買價一", 10050}}, sTdQuoCompact("100", {5, 0}), 12, 0, 0},
        {"last at limit up", "成交價", {{"成交價", 11000}}, sTdQuoCompact("110", {0, 0}), 14, 12, 0},
        {"last above limit up", "成交價", {{"成交價", 11500}}, sTdQuoCompact("115", {0, 0}), 14, 12, 0},
        {"last at limit down", "成交價", {{"成交價", 9000}}, sTdQuoCompact("90", {0, 0}), 14, 9, 0},
        {"limit up 0 never colours", "成交價", {{"成交價", 11000}, {"漲停價", 0}}, sTdQuoCompact("110", {0, 0}), 12, 0, 0},
        {"limit down 0 never colours", "最低價", {{"最低價", 8000}, {"跌停價", 0}}, sTdQuoCompact("80", {0, 0}), 11, 0, 0},
        {"no trade", "成交價", {{"成交價", 0}}, "", 0, 0, 0},
        {"change up", "漲跌", {{"成交價", 10500}}, "+" + sTdQuoCompact("5", {0, 0}), 12, kNone, kRow},
        {"change down", "漲跌", {{"成交價", 9950}}, sTdQuoCompact("-0", {5, 0}), 11, kNone, kRow},
        {"no change", "漲跌", {{"成交價", 10000}}, "", 15, kNone, kRow},
        {"change without trade", "漲跌", {{"成交價", 0}}, "", 15, kNone, kRow},
        {"change without reference", "漲跌", {{"成交價", 10500}, {"參考價", 0}}, "", 15, kNone, kRow},
        {"volume above the mid", "現成交量", {{"現成交量", 12}, {"委買價一", 10000}, {"委賣價一", 10050}, {"成交價", 10050}}, "12", 12, kNone, kRow},
        {"volume at the mid", "現成交量", {{"現成交量", 3}, {"委買價一", 10000}, {"委賣價一", 10050}, {"成交價", 10025}}, "3", 11, kNone, kRow},
        {"total volume", "總成交量", {{"總成交量", 4321}}, "4321", 15, kNone, kRow},
        {"inside volume", "內盤量", {{"內盤量", 7}}, "7", 15, kNone, kRow},
        {"reference keeps white on black", "參考價", {{"漲停價", 10000}}, sTdQuoCompact("100", {0, 0}), 15, 0, 0},
        // The limit volume takes the price cell, limit colours included.
        {"limit volume as a price", "停板量", {{"停板量", 250}}, sTdQuoCompact("2", {5, 0}), 14, 9, 0},
        {"limit volume in range", "停板量", {{"停板量", 9500}}, sTdQuoCompact("95", {0, 0}), 11, 0, 0},
    };
    const std::map<std::string, int32_t> kBase = rec.m;
    for (const T_Case& c : kCases) {
        rec.m = kBase;
        for (const auto& f : c.mFields) rec.m[f.first] = f.second;
        const T_CellInfo t = tCell(c.pszItem);
        EXPECT_EQ(t.strData, c.sText) << c.pszWhat;
        EXPECT_EQ(t.iTextColor, c.iColor) << c.pszWhat;
        if (c.iBack != kNone) EXPECT_EQ(t.iBackColor, c.iBack) << c.pszWhat;
        EXPECT_EQ(t.iBackColorKind, c.iBackKind) << c.pszWhat;
    }
    EXPECT_EQ(tCell("代碼").strData, "2330");
    EXPECT_EQ(tCell("輸入碼").strData, "2330");
}

TEST_F(TdQuoMixingData, NameColourFollowsTheKind) {
    rAdd(2330, "2330", "台積電");
    m_dir.vAdd(1, 1, "0001", "水泥");
    m_kernel.m_mRecs[tTdQuoKey(1, 1)] = T_QuoRec{"0001", "水泥", {}};
    m_data.vSetCommodities({tTdQuoKey(0, 2330), tTdQuoKey(1, 1)});
    EXPECT_EQ(tCell("名稱", 0).strData, "台積電");
    EXPECT_EQ(tCell("名稱", 0).iTextColor, 14);
    EXPECT_EQ(tCell("名稱", 1).iTextColor, 10);
    EXPECT_EQ(tCell("名稱", 0, true).iTextColor, 2);
}

TEST_F(TdQuoMixingData, ChangeFlashesTogetherWithTheLastPrice) {
    T_QuoRec& rec = rAdd(2330, "2330", "台積電");
    rec.m["成交價"] = 10000;
    m_data.vSetCommodities({tTdQuoKey(0, 2330)});
    // A new row has not shown its change yet: without a price test between
    // them the change column flashes twice, then stays quiet.
    EXPECT_TRUE(bChanged("漲跌"));
    EXPECT_TRUE(bChanged("漲跌"));
    EXPECT_FALSE(bChanged("漲跌"));
    // Refreshes as the grid runs them, the price column before the change
    // column: both flash on the refresh where the price moved, only then.
    struct T_Step {
        int32_t iLast;
        bool bFlash;
    };
    const T_Step kSteps[] = {{10000, false}, {10100, true}, {10100, false}, {10100, false}, {9900, true}, {9900, false}};
    for (const T_Step& t : kSteps) {
        rec.m["成交價"] = t.iLast;
        EXPECT_EQ(bChanged("成交價"), t.bFlash) << t.iLast;
        EXPECT_EQ(bChanged("漲跌"), t.bFlash) << t.iLast;
    }
    // Columns without a test never flash.
    rec.sName = "台積";
    EXPECT_FALSE(bChanged("名稱"));
    rec.m["總成交量"] = 99;
    EXPECT_TRUE(bChanged("總成交量"));
}

TEST_F(TdQuoMixingData, RowsOfAKeyList) {
    rAdd(2330, "2330", "台積電").m["成交價"] = 10100;
    m_data.vSetCommodities({tTdQuoKey(0, 2330), tTdQuoKey(0, 9999)});
    ASSERT_EQ(m_data.iGetRowCount(), 2);
    // A key that names no commodity: an empty handle, empty cells.
    EXPECT_FALSE(m_data.m_vRows[1].oCur.bIsReady());
    EXPECT_EQ(tCell("成交價", 1).strData, "");
    EXPECT_EQ(tCell("名稱", 1).strData, "");
    EXPECT_EQ(m_data.pGetRow(2), nullptr);
    EXPECT_EQ(m_data.pGetRow(-1), nullptr);
    ASSERT_TRUE(m_data.bSortRows("成交價"));
    m_data.vSetCommodities({});
    EXPECT_EQ(m_data.iGetRowCount(), 0);
    EXPECT_TRUE(m_data.m_vSortIndex.empty());
    EXPECT_FALSE(m_data.bSortRows("成交價"));
    EXPECT_EQ(m_data.pGetRow(0), nullptr);
}

TEST_F(TdQuoMixingData, SortByValueLargestFirst) {
    rAdd(1101, "1101", "台泥").m = {{"成交價", 3000}, {"參考價", 3000}, {"總成交量", 50}};
    rAdd(2330, "2330", "台積電").m = {{"成交價", 60000}, {"參考價", 59000}, {"總成交量", 10}};
    rAdd(2603, "2603", "長榮").m = {{"成交價", 15000}, {"參考價", 0}, {"總成交量", 900}};
    rAdd(2882, "2882", "國泰金").m = {{"成交價", 5000}, {"參考價", 4500}, {"總成交量", 20}};
    m_data.vSetCommodities({tTdQuoKey(0, 1101), tTdQuoKey(0, 2330), tTdQuoKey(0, 2603), tTdQuoKey(0, 2882)});
    struct T_Case {
        const char* pszKey;
        std::vector<int32_t> vOrder;
    };
    const T_Case kCases[] = {
        {"成交價", {1, 2, 3, 0}},
        {"總成交量", {2, 0, 3, 1}},
        {"漲跌", {1, 3, 0, 2}},   // 1000, 500, 0, 0 (no reference)
        {"漲跌幅", {3, 1, 0, 2}}, // 1111, 169, 0, 0 (reference 0)
    };
    for (const T_Case& c : kCases) {
        ASSERT_TRUE(m_data.bSortRows(c.pszKey)) << c.pszKey;
        EXPECT_EQ(m_data.m_vSortIndex, c.vOrder) << c.pszKey;
        EXPECT_EQ(m_data.pGetRow(0), &m_data.m_vRows[size_t(c.vOrder[0])]) << c.pszKey;
    }
    EXPECT_EQ(llTdQuoSortValue(m_data.m_vRows[2], "漲跌幅"), 0);
    // 名稱 means list order: the index stays as it was.
    EXPECT_FALSE(m_data.bSortRows("名稱"));
    EXPECT_EQ(m_data.m_vSortIndex, (std::vector<int32_t>{3, 1, 0, 2}));
}

}  // namespace
