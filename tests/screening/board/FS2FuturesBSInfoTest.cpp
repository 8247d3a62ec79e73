// The futures bid/ask statistics panel of the board over a kernel in memory
// on a headless screen: the statistic rows shown by height and their
// scrolling, the sixteen values from an order-count row, the row the chart
// cursor selects, the outer/inner ratio, the compact high and low prices,
// and the reset on binding.
#include "screening/board/FS2FuturesBSInfo.h"
#include "screening/board/FS2CommodityData.h"

#include "support/GuiTestScreen.h"
#include "support/FakeNameDirectory.h"
#include "support/FakeBoardKernel.h"
#include "foundation/KeyCode.h"
#include "kernel/Commodity.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace N_FS2MixQuo;
using boardtest::sCompact;
using boardtest::tBoardKey;

// One data object, bound in SetUp, serves the panels a test opens. Tests then edit the kernel
// record behind it and look at what the panel shows.
class FS2FuturesBSInfoTest : public guitest::C_GuiScreenTest {
protected:
    void SetUp() override {
        guitest::C_GuiScreenTest::SetUp();
        m_kernel.vAddBestFiveLevels();
        m_manager.vAdd(&m_kernel);
        N_ApKernel::vSetLookupManager(&m_manager);
        m_dir.vAdd(3, 1, "TXF", "台指期", 0);
        boardtest::T_BoardRec& r = rRec();
        r.sCode = r.sName = "TXF";
        // Just the first bid level is filled, 16990 with volume 12. The ask volume beside it is
        // left out and has to show as "0".
        r.m = {{"小數位數", 0}, {"參考價", 17000}, {"委買價一", 16990}, {"委買量一", 12}};
        m_pFutures = std::make_unique<C_Commodity>(tBoardKey(3, 1));
        // A fatal failure here keeps the test body from running, so the tests can rely on m_data
        // being bound as futures.
        ASSERT_TRUE(m_data.bBind(m_pFutures.get()));
        ASSERT_TRUE(m_data.m_bFutureB);
    }
    void TearDown() override {
        // The lookup points at a member of this fixture and has to be cleared before that member
        // is destroyed.
        N_ApKernel::vSetLookupManager(nullptr);
        guitest::C_GuiScreenTest::TearDown();
    }
    boardtest::T_BoardRec& rRec() { return m_kernel.m_mRecs[tBoardKey(3, 1)]; }
    // Sizes the panel in rows of its own row height. Seven rows go to the fixed part: 7 leave no
    // statistics, 10 leave three, and 24 leave room for seventeen, enough for the sixteen there
    // are.
    void vOpen(C_FuturesBSInfo& p, int iRows) {
        p.vBind(&m_data);
        p.vSetRect(0, 0, 240, iRows * p.m_iRowHeight + 6);
        p.vDraw();
    }
    // The index is that of the statistic, not of a line on screen: m_vStats holds the whole set,
    // and m_vStatLabels the lines in view. Text 1 and colour 1 belong to the value.
    static std::string sValue(const C_FuturesBSInfo& p, int i) { return p.m_vStats[static_cast<size_t>(i)].sGetText(1); }
    static int32_t iColor(const C_FuturesBSInfo& p, int i) { return p.m_vStats[static_cast<size_t>(i)].m_aiFore[1]; }

    C_FakeNameDirectory m_dir;
    boardtest::C_BoardKernel m_kernel;
    boardtest::C_BoardManager m_manager;
    std::unique_ptr<C_Commodity> m_pFutures;
    C_FS2CommodityData m_data;
};

TEST_F(FS2FuturesBSInfoTest, StatisticRowsByHeightAndTheirScrolling) {
    C_FuturesBSInfo low;
    vOpen(low, 7);
    EXPECT_EQ(low.iVisibleStats(), 0);
    EXPECT_EQ(low.m_vBest[0].pLabel(2)->m_sText, "賣五");
    EXPECT_EQ(low.m_vBest[1].pLabel(1)->m_sText, "12");
    EXPECT_EQ(low.m_vBest[1].pLabel(3)->m_sText, "0");

    C_FuturesBSInfo p;
    vOpen(p, 10);
    ASSERT_EQ(p.iVisibleStats(), 3);
    EXPECT_EQ(p.m_vStatLabels[0].pLabel(0)->m_sText, "總委買口數");
    EXPECT_EQ(p.m_vStatLabels[2].pLabel(0)->m_sText, "均買 口/筆");
    EXPECT_TRUE(p.bScroll(-1)) << "UP at the first keeps it first and redraws";
    EXPECT_EQ(p.m_iFirstStat, 0);
    // Twenty presses are more than the list can move. With 16 statistics and three in view the
    // first one stops at 16 - 3 = 13, which puts statistic 15, the lowest price, on the third
    // line.
    for (int i = 0; i < 20; ++i) {
        N_GUI::T_GuiEvent e = guitest::tKey(KEY_DOWN);
        p.vOnKey(&e);
    }
    EXPECT_EQ(p.m_iFirstStat, 13);
    EXPECT_EQ(p.m_vStatLabels[2].pLabel(0)->m_sText, "當期最低價");
    // Scrolling down at the end reports false, unlike scrolling up at the start, which reports
    // true.
    EXPECT_FALSE(p.bScroll(1));
}

TEST_F(FS2FuturesBSInfoTest, ValuesOfAnOrderCountRow) {
    struct T_Case {
        const char* pszWhat;
        int32_t iBuyLots, iBuyOrders, iSellLots, iSellOrders;
        std::map<int, std::pair<std::string, int32_t>> mWant;  // statistic: text, colour
    };
    // Traced for "equal lots": 50/10 = 5.00 lots a buy order (2) and 50/25 = 2.00 a sell order
    // (5); the orders differ by 10 - 25 = -15 (9) and the averages by 3.00 (10); lots against lots
    // is 1.00 (11) and orders against orders 10/25 = 0.40 (12). A zero divisor gives 0.00, so
    // without buy orders statistic 10 is 0 - 3.00. Ratios above, at and below 1 are coloured 12,
    // 15 and 11.
    const T_Case kCases[] = {
        {"no buy orders", 40, 0, 30, 10,
         {{0, {"40", 12}}, {2, {"  0.00", 15}}, {5, {"  3.00", 15}}, {8, {"10", 12}}, {10, {" -3.00", 11}},
          {11, {"  1.33", 12}}}},
        {"equal lots", 50, 10, 50, 25,
         {{2, {"  5.00", 15}}, {5, {"  2.00", 15}}, {9, {"-15", 11}}, {10, {"  3.00", 12}}, {11, {"  1.00", 15}},
          {12, {"  0.40", 11}}}},
        {"fewer buy lots", 20, 5, 50, 5, {{8, {"-30", 11}}, {11, {"  0.40", 11}}, {12, {"  1.00", 15}}}},
        {"no sell lots", 20, 5, 0, 0, {{3, {"0", 11}}, {11, {"  0.00", 11}}, {12, {"  0.00", 11}}}},
    };
    for (const T_Case& c : kCases) {
        rRec().vFutTicks = {{{"時間", 100},
                             {"累計委買口數", c.iBuyLots},
                             {"累計委買筆數", c.iBuyOrders},
                             {"累計委賣口數", c.iSellLots},
                             {"累計委賣筆數", c.iSellOrders}}};
        C_FuturesBSInfo p;
        vOpen(p, 24);
        for (const auto& [i, want] : c.mWant) {
            EXPECT_EQ(sValue(p, i), want.first) << c.pszWhat << " " << i;
            EXPECT_EQ(iColor(p, i), want.second) << c.pszWhat << " " << i;
        }
    }
}

TEST_F(FS2FuturesBSInfoTest, TheCursorSelectsTheLastOrderRowAtOrBeforeItsTime) {
    // Each row's buy lots are its time over 100, so the value shown tells which row was used: "2"
    // is row 1, the one of time 200.
    for (int32_t t : {100, 200, 300, 400}) rRec().vFutTicks.push_back({{"時間", t}, {"累計委買口數", t / 100}});
    rRec().vTicks = {{{"時間", 50}}, {{"時間", 200}}, {{"時間", 250}}, {{"時間", 900}}};
    C_FuturesBSInfo p;
    vOpen(p, 24);
    EXPECT_EQ(sValue(p, 0), "4") << "latest";
    // The cursor is a tick index whose time is looked up among the order rows. Tick 2 has time
    // 250, so row 1 (200) is the last one not later. Tick 0 has time 50, before the first row, and
    // gets row 0. Tick 3 at 900 gets the last row, and -1 means no cursor.
    const std::pair<int32_t, int32_t> kCases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 3}, {-1, -1}};
    for (const auto& [iCursor, iRow] : kCases) {
        p.m_iCursorTick = iCursor;
        EXPECT_EQ(p.iFindOrderStatRow(), iRow) << iCursor;
    }
    // Unlike the plain assignment above, the setter also brings the shown values up to date.
    p.vSetCursorTick(2);
    EXPECT_EQ(sValue(p, 0), "2");
    p.vSetCursorTick(-1);
    EXPECT_EQ(sValue(p, 0), "4") << "back to the latest row";
}

TEST_F(FS2FuturesBSInfoTest, OuterOverInnerVolume) {
    rRec().vTicks = {
        {{"委買價", 999999}, {"委賣價", 17010}, {"成交價", 17005}, {"成交量", 6}},  // market bid: outer
        {{"委買價", 17000}, {"委賣價", 17010}, {"成交價", 17000}, {"成交量", 4}},   // at the bid: inner
        {{"委買價", 0}, {"委賣價", 0}, {"成交價", 17000}, {"成交量", 3}},           // at the reference: outer
        {{"委買價", 0}, {"委賣價", 0}, {"成交價", 16990}, {"成交量", 1}},           // below it: inner
    };
    C_FuturesBSInfo p;
    vOpen(p, 24);
    // Outer volume is 6 + 3 = 9 and inner 4 + 1 = 5, so the ratio is 9/5 = 1.80.
    EXPECT_EQ(sValue(p, 13), "  1.80");
    EXPECT_EQ(iColor(p, 13), 12);
    // What remains is the first tick: 6 outer and 0 inner. The panel stays open, so the change
    // flag has to be raised, and the volumes are counted anew instead of added to the old ones. A
    // zero divisor again gives 0.00.
    rRec().vTicks.resize(1);
    rRec().bTicksChanged = true;
    EXPECT_TRUE(p.bRefreshStatistics(false));
    EXPECT_EQ(sValue(p, 13), "  0.00") << "no inner volume";
}

TEST_F(FS2FuturesBSInfoTest, HighAndLowPrices) {
    const struct {
        int32_t iPrice, iDecimals;
        // The whole part is padded to six places less the decimals: four for two decimals, five
        // for one, six for none. The decimals follow in compact digits, so 5 with two decimals is
        // 0 and then 0, 5.
        std::string sText;
    } kCases[] = {{12345, 2, sCompact(" 123", {4, 5})},
                  {5, 2, sCompact("   0", {0, 5})},
                  {17050, 0, " 17050"},
                  {0, 1, sCompact("    0", {0})}};
    for (const auto& c : kCases) EXPECT_EQ(sFuturesStatPrice(c.iPrice, c.iDecimals), c.sText) << c.iPrice;

    // The record changes after m_data was bound with zero decimals, and the panel opened next uses
    // two. The high is coloured 12 although 12345 is below the reference of 17000. The low is not
    // set and shows as zero.
    rRec().m["當期最高價"] = 12345;
    rRec().m["小數位數"] = 2;
    C_FuturesBSInfo p;
    vOpen(p, 24);
    EXPECT_EQ(sValue(p, 14), sCompact(" 123", {4, 5}));
    EXPECT_EQ(iColor(p, 14), 12);
    EXPECT_EQ(sValue(p, 15), sCompact("   0", {0, 0}));
}

TEST_F(FS2FuturesBSInfoTest, BindingClearsThePreviousCommoditysValues) {
    rRec().vFutTicks = {{{"時間", 100}, {"累計委買口數", 77}}};
    rRec().m["總買進成交筆"] = 9;
    C_FuturesBSInfo p;
    vOpen(p, 10);
    ASSERT_EQ(sValue(p, 0), "77");
    // Moves the list off its first statistic, so that the 0 checked below comes from the binding.
    p.bScroll(2);
    rRec().vFutTicks.clear();
    // Binding alone resets the values. Nothing is drawn or refreshed after it, so the 9 still in
    // the record does not show up.
    p.vBind(&m_data);
    EXPECT_EQ(p.m_iFirstStat, 0);
    for (int i = 0; i < C_FuturesBSInfo::kStatCount; ++i) EXPECT_EQ(sValue(p, i), "0") << i;
    // No row count equals -1, not even that of an empty list.
    EXPECT_EQ(p.m_iLastOrderCount, -1);
    EXPECT_FALSE(C_FuturesBSInfo().bRefreshStatistics(true)) << "nothing bound";
}

}  // namespace
