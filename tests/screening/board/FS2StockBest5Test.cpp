// The best-five side panel of a stock on the board over a kernel in memory
// on a headless screen: the ladder's texts and totals, its scrolling and
// the return to the first row on a change, the recent trades, the price and
// volume tables and their scrolling, the mode cycle and the row heights.
#include "screening/board/FS2StockBest5.h"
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

// A single stock, 2330, lives in the fake kernel. Tests change its record through rRec() and then
// draw or update the panel, which reads the values back through m_data.
class FS2StockBest5Test : public guitest::C_GuiScreenTest {
protected:
    void SetUp() override {
        guitest::C_GuiScreenTest::SetUp();
        m_kernel.vAddBestFiveLevels();
        m_manager.vAdd(&m_kernel);
        N_ApKernel::vSetLookupManager(&m_manager);
        m_dir.vAdd(0, 2330, "2330", "台積電", 2);
        boardtest::T_BoardRec& r = rRec();
        r.sCode = r.sName = "2330";
        // One decimal place, so prices are whole numbers in tenths: 500 stands for 50.0 and 505
        // for 50.5.
        r.m = {{"小數位數", 1}, {"參考價", 500}};
        m_pStock = std::make_unique<C_Commodity>(tBoardKey(0, 2330));
    }
    void TearDown() override {
        // The global lookup pointer refers to a fixture member, so it is cleared before that
        // member is destroyed.
        N_ApKernel::vSetLookupManager(nullptr);
        guitest::C_GuiScreenTest::TearDown();
    }
    boardtest::T_BoardRec& rRec() { return m_kernel.m_mRecs[tBoardKey(0, 2330)]; }
    void vKey(C_StockTypeBest5& p, int32_t iCode) {
        N_GUI::T_GuiEvent e = guitest::tKey(iCode);
        p.vOnKey(&e);
    }
    // Bound to 2330 in the mode, laid out with n rows of the mode's kind.
    void vOpen(C_StockTypeBest5& p, int32_t iMode, int n) {
        ASSERT_TRUE(m_data.bBind(m_pStock.get()));
        p.vBind(&m_data, iMode);
        const int32_t R = p.m_iRowHeight;
        // Mode 1 needs just its n rows, the other modes one row more, plus 6 pixels in either
        // case. A ladder of 12 rows is thus 13 * R + 6 high. The assertion below catches any drift
        // between this sum and the panel's own.
        p.vSetRect(0, 0, 200, iMode == 1 ? n * R + 6 : (n + 1) * R + 6);
        ASSERT_EQ(p.iVisibleRows(), n);
        p.vDraw();
    }
    std::vector<std::pair<std::string, std::string>> vTable(C_StockTypeBest5& p) {
        std::vector<std::pair<std::string, std::string>> v;
        // Labels 2 and 3 of a row hold price and volume. Rows with an empty price are skipped, so
        // the result contains just the filled part of the table.
        for (T_LabelQuad& q : p.m_vTable)
            if (!q.pLabel(2)->m_sText.empty()) v.emplace_back(q.pLabel(2)->m_sText, q.pLabel(3)->m_sText);
        return v;
    }

    C_FakeNameDirectory m_dir;
    boardtest::C_BoardKernel m_kernel;
    boardtest::C_BoardManager m_manager;
    // m_data is bound to this object by plain pointer and is declared after it, so it is destroyed
    // first.
    std::unique_ptr<C_Commodity> m_pStock;
    C_FS2CommodityData m_data;
};

TEST_F(FS2StockBest5Test, LadderTextsAndTotals) {
    struct T_Case {
        const char* pszWhat;
        std::map<std::string, int32_t> mFields;
        std::string sAskTotal, sAskOne, sAskFive, sBidOne;
        int32_t iBidOneColor;
    };
    // The first case adds up to 1000 + 2000 + 3000 + 4000 + 95000 = 105000, shown as "105K", while
    // the single 95000 stays written out. A price of 999999 means a market order and shows as 市價
    // in colour 12; zero fields show dashes, but a zero total stays empty.
    const T_Case kCases[] = {
        {"asks 1000 to 95000",
         {{"委賣價一", 505}, {"委賣量一", 1000}, {"委賣量二", 2000}, {"委賣量三", 3000}, {"委賣量四", 4000},
          {"委賣量五", 95000}, {"委買價一", 500}},
         "105K", "1000", "95000", sCompact("50", {0}), 15},
        {"all zero", {}, "", "----", "----", "----", 15},
        {"market bid", {{"委買價一", 999999}}, "", "----", "----", "市價", 12},
    };
    for (const T_Case& c : kCases) {
        // The record outlives the loop pass, so it is reset to its base fields; otherwise prices
        // of the previous case would remain.
        rRec().m = {{"小數位數", 1}, {"參考價", 500}};
        for (const auto& [k, v] : c.mFields) rRec().m[k] = v;
        C_StockTypeBest5 p;
        vOpen(p, 0, 12);
        EXPECT_EQ(p.m_vCells[0].sGetText(2), c.sAskTotal) << c.pszWhat;
        // The asks run downwards from the fifth to the first: cell 1 is the fifth, cell 5 the best
        // ask, and cell 6 the best bid right below it.
        EXPECT_EQ(p.m_vCells[5].sGetText(2), c.sAskOne) << c.pszWhat;
        EXPECT_EQ(p.m_vCells[1].sGetText(2), c.sAskFive) << c.pszWhat;
        EXPECT_EQ(p.m_vCells[6].sGetText(1), c.sBidOne) << c.pszWhat;
        EXPECT_EQ(p.m_vCells[6].iGetColor(1), c.iBidOneColor) << c.pszWhat;
        // The labels show the cells; the totals' price label stays empty.
        EXPECT_EQ(p.m_vLadder[0].pLabel(0)->m_sText, "總委賣量");
        EXPECT_EQ(p.m_vLadder[0].pLabel(1)->m_sText, "") << c.pszWhat;
        EXPECT_EQ(p.m_vLadder[6].pLabel(1)->m_sText, c.sBidOne) << c.pszWhat;
        EXPECT_EQ(p.m_vLadder[11].pLabel(0)->m_sText, "總委買量");
    }
}

TEST_F(FS2StockBest5Test, LadderScrollsWithinItsRowsAndAChangeReturnsToTheFirst) {
    rRec().m["委賣價一"] = 505;
    C_StockTypeBest5 p;
    vOpen(p, 0, 8);
    p.vUpdate();  // takes the values the forced draw did not ask about
    // 8 of the 12 rows are visible, so the offset ends at 12 - 8 = 4 and the fifth key press
    // changes nothing.
    for (int32_t iWant : {1, 2, 3, 4, 4}) {
        vKey(p, KEY_DOWN);
        EXPECT_EQ(p.m_iRowOffset, iWant);
    }
    // At offset 4 the top label shows cell 4, the second ask. Labels move with the scrolling,
    // cells keep their places.
    EXPECT_EQ(p.m_vLadder[0].pLabel(0)->m_sText, "賣2");
    p.vUpdate();
    EXPECT_EQ(p.m_iRowOffset, 4) << "nothing changed";
    rRec().m["委賣價一"] = 510;
    p.vUpdate();
    EXPECT_EQ(p.m_iRowOffset, 0);
    EXPECT_EQ(p.m_vCells[5].sGetText(1), sCompact("51", {0}));
    for (int i = 0; i < 3; ++i) vKey(p, KEY_UP);
    EXPECT_EQ(p.m_iRowOffset, 0);

    C_StockTypeBest5 q;
    vOpen(q, 0, 12);
    vKey(q, KEY_DOWN);
    EXPECT_EQ(q.m_iRowOffset, 0) << "all twelve rows are shown";
}

TEST_F(FS2StockBest5Test, RecentTradesNewestLastSkippingZeroVolumes) {
    rRec().m["委買價一"] = 999999;
    rRec().vTicks = {
        {{"委買價", 499}, {"委賣價", 501}, {"成交價", 499}, {"成交量", 3}},
        {{"委買價", 500}, {"委賣價", 502}, {"成交價", 502}, {"成交量", 0}},
        {{"委買價", 999999}, {"委賣價", 502}, {"成交價", 502}, {"成交量", 150000}},
    };
    C_StockTypeBest5 p;
    vOpen(p, 1, 15);
    EXPECT_EQ(p.m_vCells[1].sGetText(0), "市價");
    EXPECT_EQ(p.m_vCells[1].iGetColor(0), 12);
    // Trades fill upwards from the last row, newest at the bottom. Of the three ticks the middle
    // one has no volume, so the first tick lands directly above the newest, in row 13.
    const T_CellRow4& tNewest = p.m_vCells[14];
    EXPECT_EQ(tNewest.sGetText(0), "市價");
    EXPECT_EQ(tNewest.iGetColor(0), 12);
    EXPECT_EQ(tNewest.sGetText(2), sCompact("50", {2}));
    EXPECT_EQ(tNewest.sGetText(3), "150K");
    const T_CellRow4& tOlder = p.m_vCells[13];
    EXPECT_EQ(tOlder.sGetText(3), "3");
    EXPECT_EQ(tOlder.iGetColor(3), 11);  // 499 below (499 + 501) / 2
    EXPECT_EQ(p.m_vCells[12].sGetText(3), "") << "the zero-volume tick takes no row";
    EXPECT_EQ(p.m_vLadder[6].pLabel(3)->m_sText, "現量");
}

TEST_F(FS2StockBest5Test, PriceAndVolumeTables) {
    rRec().vTicks = {
        {{"成交價", 505}, {"成交量", 10}}, {{"成交價", 500}, {"成交量", 30}},
        {{"成交價", 505}, {"成交量", 20}}, {{"成交價", 490}, {"成交量", 0}},
    };
    C_StockTypeBest5 p;
    vOpen(p, 2, 10);
    EXPECT_EQ(p.m_tTitle.m_sText, "分  價  表");
    using V = std::vector<std::pair<std::string, std::string>>;
    // Ticks are summed by price and listed from the highest down: 505 gets 10 + 20 = 30, 500 gets
    // 30, and 490 traded nothing and is left out.
    EXPECT_EQ(vTable(p), (V{{sCompact("50", {5}), "30"}, {sCompact("50", {0}), "30"}}));
    p.vSetMode(3);
    // The labels are filled by drawing, so a change of mode shows in them only after this call.
    p.vDraw();
    EXPECT_EQ(p.m_tTitle.m_sText, "分  量  表");
    EXPECT_EQ(vTable(p), (V{{sCompact("50", {5}), "30"}}));
}

TEST_F(FS2StockBest5Test, TablesScrollToTheirLastFullPage) {
    struct T_Case {
        int iPrices, iRows;
        int32_t iLastOffset;
    };
    // The last offset is prices minus visible rows, but not below 0: 20 - 10 = 10, 50 - 10 = 40,
    // and 5 prices in 10 rows do not scroll.
    const T_Case kCases[] = {{20, 10, 10}, {50, 10, 40}, {5, 10, 0}};
    for (const T_Case& c : kCases) {
        rRec().vTicks.clear();
        // Distinct prices, because equal ones would be merged into one row and the row count would
        // no longer be iPrices.
        for (int i = 0; i < c.iPrices; ++i) rRec().vTicks.push_back({{"成交價", 400 + i}, {"成交量", 1}});
        C_StockTypeBest5 p;
        vOpen(p, 2, c.iRows);
        // Five presses more than there are prices, to push against the limit.
        for (int i = 0; i < c.iPrices + 5; ++i) vKey(p, KEY_DOWN);
        EXPECT_EQ(p.m_iTableOffset, c.iLastOffset) << c.iPrices;
        if (c.iPrices >= c.iRows) {
            EXPECT_EQ(vTable(p).back().first, sCompact("40", {0})) << "the lowest price is reached";
        }
        for (int i = 0; i < c.iPrices + 5; ++i) vKey(p, KEY_UP);
        EXPECT_EQ(p.m_iTableOffset, 0);
    }
}

TEST_F(FS2StockBest5Test, ModesAndRowHeights) {
    C_StockTypeBest5 p;
    // Without data the requested mode is ignored and the panel falls back to mode 0; with data, a
    // number outside 0-3 such as 9 does the same.
    p.vBind(nullptr, 2);
    EXPECT_EQ(p.m_pData, nullptr);
    EXPECT_EQ(p.iMode(), 0);
    ASSERT_TRUE(m_data.bBind(m_pStock.get()));
    p.vBind(&m_data, 9);
    EXPECT_EQ(p.iMode(), 0);
    EXPECT_EQ(p.m_iReference, 500);
    EXPECT_EQ(p.m_iDecimals, 1);
    int32_t iMode = 0;
    std::vector<int32_t> vSeen;
    for (int i = 0; i < 4; ++i) {
        iMode = (iMode + 1) % 4;
        p.vSetMode(iMode);
        vSeen.push_back(p.iMode());
    }
    EXPECT_EQ(vSeen, (std::vector<int32_t>{1, 2, 3, 0}));
    // The ladder has five asks, five bids and a total row at either end.
    EXPECT_EQ(p.m_iRowCount, 12);
    p.vSetMode(1);
    EXPECT_EQ(p.m_iRowCount, 15);
    // The pairs sit on both sides of the steps: 33 and above give 24, 25 to 32 give 20, and 24
    // gives 16.
    const std::pair<int32_t, int32_t> kHeights[] = {{40, 24}, {33, 24}, {32, 20}, {25, 20}, {24, 16}, {16, 16}};
    for (const auto& [f, r] : kHeights) EXPECT_EQ(C_StockTypeBest5::iRowHeightFor(f), r) << f;
}

}  // namespace
