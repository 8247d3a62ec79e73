// The board's tick panel over a kernel in memory on a headless screen with
// a manual clock: the back-fill requests a second after binding and then a
// minute apart (Ctrl+B restarting the period), the detail view's timer
// refreshing only the table, the settings table read and written, the
// market index and overlay commodities, the chart widths, the best-five
// mode cycle and the three menus.
#include "screening/board/FS2TickChart.h"

#include "support/GuiTestScreen.h"
#include "support/FakeNameDirectory.h"
#include "support/FakeBoardKernel.h"
#include "foundation/KeyCode.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "kernel/Commodity.h"
#include "platform/WinPath.h"
#include "screens/tick/TickChart.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <utility>

namespace {

using namespace N_FS2MixQuo;
using boardtest::tBoardKey;

// Writes each request down as text ended by a semicolon, so one string comparison checks which
// requests were made, how many there were and in what order.
class C_FakeTickBackFill : public I_FS2TickBackFill {
public:
    void vTickList(N_ApKernel::C_Tick&, const char* pszMode) override { m_sLog += std::string("list ") + pszMode + ";"; }
    void vFutures(const C_Commodity&, bool bForced) override { m_sLog += bForced ? "futures forced;" : "futures;"; }
    // The first word of the key is logged too, which shows that the request went out for the bound
    // stock: market 0, code 2330 gives "stock 2330;".
    void vStock(const T_StockInfoKeys& k, bool bForced) override {
        m_sLog += (bForced ? "stock forced " : "stock ") + std::to_string(k.wWord(0)) + ";";
    }
    // Hands over the log and leaves it empty, so each expectation sees just the requests made
    // since the previous call. A request left untaken would turn up in the next comparison.
    std::string sTake() { return std::exchange(m_sLog, std::string()); }
    std::string m_sLog;
};

// Sets up one stock and one futures contract in a kernel held in memory. The panels are locals of
// the test bodies, so they are destroyed before TearDown unhooks the kernel and removes the
// folder, which matters because a panel writes its settings when it is destroyed.
class FS2TickChartTest : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    void SetUp() override {
        guitest::C_GuiScreenTest::SetUp();
        vMakeRoot();
        m_kernel.vAddBestFiveLevels();
        m_manager.vAdd(&m_kernel);
        // The lookup manager is global state pointing at a fixture member. It is set before the
        // commodities are built, and TearDown resets it to null while that member still exists.
        N_ApKernel::vSetLookupManager(&m_manager);
        m_dir.vAdd(0, 2330, "2330", "台積電", 2);
        m_dir.vAdd(3, 1, "TXF", "台指期", 0);
        for (auto [w, c] : {std::pair<uint16_t, uint16_t>{0, 2330}, {3, 1}}) {
            boardtest::T_BoardRec& r = m_kernel.m_mRecs[tBoardKey(w, c)];
            r.sCode = r.sName = w == 0 ? "2330" : "TXF";
            // With two decimal places the reference 50000 stands for 500.00. Prices in these
            // records are whole numbers scaled this way.
            r.m = {{"小數位數", 2}, {"參考價", 50000}};
        }
        m_pStock = std::make_unique<C_Commodity>(tBoardKey(0, 2330));
        m_pFutures = std::make_unique<C_Commodity>(tBoardKey(3, 1));
    }
    void TearDown() override {
        N_ApKernel::vSetLookupManager(nullptr);
        vRemoveRoot();
        guitest::C_GuiScreenTest::TearDown();
    }
    // Times in the tests are milliseconds after m_dwStart: vAt(1000) sets the clock to 6000.
    // Moving the clock triggers nothing by itself, so a test must call vOnTimer afterwards for the
    // panel to notice.
    void vAt(uint32_t dwMs) { m_pHost->m_clock.m_dwTick = m_dwStart + dwMs; }
    // Calls the panel's key handler directly instead of posting to the host's queue, so the effect
    // can be checked as soon as this returns.
    void vKey(C_FS2TickChart& p, int32_t iCode) {
        N_GUI::T_GuiEvent e = guitest::tKey(iCode);
        p.vOnKey(&e);
    }

    C_FakeNameDirectory m_dir;
    boardtest::C_BoardKernel m_kernel;
    boardtest::C_BoardManager m_manager;
    std::unique_ptr<C_Commodity> m_pStock, m_pFutures;
    C_FakeTickBackFill m_fill;
    uint32_t m_dwStart = 5000;
};

TEST_F(FS2TickChartTest, BackFillASecondAfterBindingThenEveryMinute) {
    vAt(0);
    C_FS2TickChart p(&m_fill);
    p.vSetRect(0, 0, 800, 400);
    p.vSetCommodity(m_pStock.get());
    ASSERT_TRUE(p.bLoaded());
    // Binding happens at 0, so 999 is still too early and 1000 sends the first request. The next
    // one is counted from there: 60999 is 59999 ms later and stays silent, while 61000 completes
    // the 60000 ms. Each step takes the log, so an empty text means that no request was made at
    // that step.
    const std::pair<uint32_t, const char*> kSteps[] = {
        {333, ""}, {999, ""}, {1000, "stock 2330;"}, {1333, ""}, {60999, ""}, {61000, "stock 2330;"}, {90000, ""}};
    for (const auto& [ms, psz] : kSteps) {
        vAt(ms);
        p.vOnTimer();
        EXPECT_EQ(m_fill.sTake(), psz) << ms;
    }
    vAt(100000);
    vKey(p, KEY_CTRL | 'B');
    EXPECT_EQ(m_fill.sTake(), "stock forced 2330;");
    vAt(121000);  // the minute after 61000 has passed, but Ctrl+B restarted it
    p.vOnTimer();
    EXPECT_EQ(m_fill.sTake(), "");
    // Exactly 60000 ms after the forced request at 100000. The request is an ordinary one again,
    // without "forced".
    vAt(160000);
    p.vOnTimer();
    EXPECT_EQ(m_fill.sTake(), "stock 2330;");
}

TEST_F(FS2TickChartTest, FuturesBackFillAsksForTheOrderCountsToo) {
    vAt(0);
    C_FS2TickChart p(&m_fill);
    p.vSetRect(0, 0, 800, 400);
    // A single row of order counts; the bid/ask panel's m_iLastOrderCount is expected to become 1
    // from it at the end of the test.
    m_kernel.m_mRecs[tBoardKey(3, 1)].vFutTicks = {{{"時間", 100}, {"累計委買口數", 3}}};
    p.vSetCommodity(m_pFutures.get());
    vAt(1000);
    p.vOnTimer();
    // The order is part of the check: the order-count list is asked for first, then the price
    // series, both from the same timer call.
    EXPECT_EQ(m_fill.sTake(), "list 正常回補;futures;");
    EXPECT_EQ(p.m_tBSInfo.m_iLastOrderCount, -1) << "both flags: the bid/ask panel has no area and is not refreshed";
    vKey(p, KEY_CTRL | 'B');
    EXPECT_EQ(m_fill.sTake(), "futures forced;") << "forced with the first futures flag: the series alone";
    // Leaves m_bFutureB as the one futures flag. Ctrl+B now asks for the list as well, with the
    // forced mode text instead of the normal one.
    p.m_tData.m_bFutureA = false;
    vKey(p, KEY_CTRL | 'B');
    EXPECT_EQ(m_fill.sTake(), "list 強迫回補;futures forced;");
    // The flag was changed directly in the data, which does not move anything on the panel.
    // Setting the same rectangle again redoes the layout, and the bid/ask panel gets an area. The
    // clock has not moved since the forced request, so the timer call that follows is not due to
    // back-fill.
    p.vSetRect(0, 0, 800, 400);
    p.vOnTimer();
    EXPECT_EQ(p.m_tBSInfo.m_iLastOrderCount, 1) << "the \"台指\" market alone: refreshed by the timer";
}

TEST_F(FS2TickChartTest, TheDetailViewRefreshesOnlyTheTable) {
    vAt(0);
    C_FS2TickChart p(&m_fill);
    p.m_tSettings.bDetailView = true;
    p.vSetRect(0, 0, 800, 400);
    p.vSetCommodity(m_pStock.get());
    // The rows arrive after the commodity was bound, so the three rows counted below can only come
    // from the refresh made by the timer.
    m_kernel.m_mRecs[tBoardKey(0, 2330)].vTicks.assign(3, {{"成交價", 50000}, {"成交量", 1}});
    m_kernel.m_mRecs[tBoardKey(0, 2330)].bTicksChanged = true;
    // Well past both the first second and the minute, so the empty log means that the detail view
    // held the request back, not that it was not yet due.
    vAt(70000);
    p.vOnTimer();
    EXPECT_EQ(m_fill.sTake(), "") << "no back-fill from the detail view";
    EXPECT_EQ(p.m_tDetail.sPageText(), "1/1");
    EXPECT_EQ(p.m_tDetail.rRows().m_iLastRowCount, 3);
    vKey(p, KEY_SPACE);
    EXPECT_FALSE(p.m_tSettings.bDetailView);
}

TEST_F(FS2TickChartTest, AnInvalidCommodityTakesNoKeys) {
    C_FS2TickChart p(&m_fill);
    p.vSetRect(0, 0, 800, 400);
    p.vSetCommodity(nullptr);
    EXPECT_FALSE(p.bLoaded());
    // With a valid commodity the space key switches between chart and detail view. Here the
    // setting must stay as it was, and the timer must stay silent even 70 seconds on.
    vKey(p, KEY_SPACE);
    EXPECT_FALSE(p.m_tSettings.bDetailView);
    vAt(70000);
    p.vOnTimer();
    EXPECT_EQ(m_fill.sTake(), "");
}

TEST_F(FS2TickChartTest, ChartWidthsByKindOfCommodity) {
    C_FS2TickChart p(&m_fill);
    // The layout keeps a margin of 2 on each side, so 804 leaves 800 to share out. The chart takes
    // its part from the left and the side panel starts where it ends: 2 + 464 = 466 for a stock.
    p.vSetRect(0, 0, 804, 404);
    p.vSetCommodity(m_pStock.get());
    EXPECT_EQ(p.m_aiChartArea[2], 464);  // 0.58 of 800
    EXPECT_EQ(p.m_tBest5.m_iX, 2 + 464);
    // The flags are set by hand on a bound stock to reach the other layouts. Each change needs a
    // new vSetRect, since the widths are worked out there. With m_bFutureB alone the bid/ask panel
    // gets the remaining 800 - 480 = 320.
    p.m_tData.m_bFutureA = false;
    p.m_tData.m_bFutureB = true;
    p.vSetRect(0, 0, 804, 404);
    EXPECT_EQ(p.m_aiChartArea[2], 480);  // 0.6 of 800
    EXPECT_EQ(p.m_tBSInfo.m_iX, 2 + 480);
    EXPECT_EQ(p.m_tBSInfo.m_iWidth, 320);
    p.m_tData.m_bFutureA = true;
    p.vSetRect(0, 0, 804, 404);
    EXPECT_EQ(p.m_aiChartArea[2], 800) << "both flags: the chart takes the area";
}

TEST_F(FS2TickChartTest, TabCyclesTheBestFiveModes) {
    C_FS2TickChart p(&m_fill);
    p.vSetRect(0, 0, 800, 400);
    p.vSetCommodity(m_pStock.get());
    std::vector<int32_t> v;
    for (int i = 0; i < 5; ++i) {
        vKey(p, KEY_TAB);
        v.push_back(p.m_tBest5.iMode());
    }
    // The mode starts at 1, so the first Tab gives 2. After 3 it wraps to 0, and the fifth press
    // is back at 2.
    EXPECT_EQ(v, (std::vector<int32_t>{2, 3, 0, 1, 2}));
}

TEST_F(FS2TickChartTest, MarketIndexAndOverlayKeys) {
    // The first word of the key picks the index: market 1 gives "4000", markets 0 and 2 give
    // "1000".
    EXPECT_STREQ(C_FS2TickChart::pszMarketIndexCode(tBoardKey(1, 6488)), "4000");
    EXPECT_STREQ(C_FS2TickChart::pszMarketIndexCode(tBoardKey(0, 2330)), "1000");
    EXPECT_STREQ(C_FS2TickChart::pszMarketIndexCode(tBoardKey(2, 3001)), "1000");
    T_StockInfoKeys k;
    // Every byte gets a different non-zero value, so a byte that is moved, kept or cleared wrongly
    // shows up. The overlay key keeps bytes 1 to 3 and has zero in byte 0 and in bytes 4 to 10.
    for (int i = 0; i < 11; ++i) k.abyKey[i] = static_cast<uint8_t>(0xA0 + i);
    const T_StockInfoKeys o = C_FS2TickChart::tOverlayKey(k);
    const uint8_t abyWant[11] = {0, 0xA1, 0xA2, 0xA3, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(o.abyKey[i], abyWant[i]) << i;
}

TEST_F(FS2TickChartTest, SettingsTable) {
    struct T_Case {
        const char* pszWhat;
        std::vector<std::vector<std::string>> vRows;  // the six columns' texts, numbers for the INT16 ones
        bool bAutoWidth, bLimit, bOverlay, bDetail;
        int32_t iFutures, iStock;
    };
    // The modes have upper ends of 6 for futures and 3 for stocks: 6 and 3 are kept, while 7 and 4
    // fall back to 0. A flag is on only for its one text, and any other text, empty included,
    // turns it off. In the last case the empty texts of the second row therefore clear the auto
    // width that the first row set.
    const T_Case kCases[] = {
        {"no rows", {}, false, false, false, false, 0, 0},
        {"all set", {{"自動寬度", "漲停跌停模式", "3", "顯示副圖", "2", "開啟"}}, true, true, true, true, 3, 2},
        {"out of range", {{"", "", "7", "", "4", ""}}, false, false, false, false, 0, 0},
        {"other texts", {{"交易盤寬度", "最高最低模式", "6", "不顯示副圖", "3", "關閉"}}, false, false, false, false, 6, 3},
        {"last row wins", {{"自動寬度", "", "1", "", "1", ""}, {"", "", "2", "", "0", "開啟"}}, false, false, false,
         true, 2, 0},
    };
    const char* const kColumns[6] = {"時間刻度", "價位刻度", "委買賣Tick圖", "現貨揭示", "股票Tick圖", "分時明細"};
    for (const T_Case& c : kCases) {
        C_DataSet ds;
        C_DataSetTable* t = ds.pTable(kTickTable);
        C_DataSetTableRef r(t);
        // The text columns are added before the two number columns, so their order in the table
        // differs from kColumns. That does no harm, because cells are reached by name.
        for (int i : {0, 1, 3, 5}) r.bAddStringColumn(kColumns[i], "");
        for (int i : {2, 4}) r.bAddInt16Column(kColumns[i]);
        for (const auto& row : c.vRows) {
            C_DataSetRow w = t->tBegin();
            w.vAppendRow();
            for (int i = 0; i < 6; ++i) {
                // std::stoi throws on an empty text, so positions 2 and 4 of each row must hold a
                // number even when the case is not about them.
                if (i == 2 || i == 4) w.tGetCell(kColumns[i]).vSetInt16(std::stoi(row[static_cast<size_t>(i)]));
                else w.tGetCell(kColumns[i]).vSetString(row[static_cast<size_t>(i)]);
            }
        }
        const T_FS2TickSettings s = tReadTickSettings(ds);
        EXPECT_EQ(s.bAutoWidth, c.bAutoWidth) << c.pszWhat;
        EXPECT_EQ(s.bLimitRange, c.bLimit) << c.pszWhat;
        EXPECT_EQ(s.bSpotOverlay, c.bOverlay) << c.pszWhat;
        EXPECT_EQ(s.bDetailView, c.bDetail) << c.pszWhat;
        EXPECT_EQ(s.iFuturesMode, c.iFutures) << c.pszWhat;
        EXPECT_EQ(s.iStockMode, c.iStock) << c.pszWhat;
    }
    C_DataSet ds;
    T_FS2TickSettings w;
    w.bAutoWidth = w.bSpotOverlay = w.bDetailView = true;
    w.iFuturesMode = 5;
    w.iStockMode = 1;
    vWriteTickSettings(ds, w);
    vWriteTickSettings(ds, w);  // the same row again, not a second one
    const T_FS2TickSettings rd = tReadTickSettings(ds);
    EXPECT_TRUE(rd.bAutoWidth && rd.bSpotOverlay && rd.bDetailView);
    EXPECT_FALSE(rd.bLimitRange);
    EXPECT_EQ(rd.iFuturesMode, 5);
    EXPECT_EQ(rd.iStockMode, 1);
    EXPECT_FALSE(T_FS2TickSettings{}.bSpotOverlay) << "the overlay is hidden by default";
}

TEST_F(FS2TickChartTest, SettingsAreReadAtConstructionAndWrittenAtDestruction) {
    {
        // The inner block matters: p writes its settings when it is destroyed at the closing
        // brace, and q reads them when it is built after it.
        C_FS2TickChart p(&m_fill);
        EXPECT_FALSE(p.m_tSettings.bDetailView);
        p.m_tSettings.bDetailView = true;
        p.m_tSettings.iFuturesMode = 4;
    }
    C_FS2TickChart q(&m_fill);
    EXPECT_TRUE(q.m_tSettings.bDetailView);
    EXPECT_EQ(q.m_tSettings.iFuturesMode, 4);
    EXPECT_EQ(q.m_iBest5Mode, 1) << "the best-five mode is not kept";
}

// Needs no screen or kernel, because the choice is a static function of menu and key. The detail
// menu opens at the mouse for both keys, the futures menu for neither, and the stock menu for
// 65503 but not for F1.
TEST(FS2TickChartMenus, WhereEachMenuOpensForItsKeys) {
    struct T_Case {
        C_FS2TickChart::E_Menu eMenu;
        int32_t iCode;
        bool bAtMouse;
    };
    const T_Case kCases[] = {
        {C_FS2TickChart::kDetailMenu, KEY_F1, true},    {C_FS2TickChart::kDetailMenu, 65503, true},
        {C_FS2TickChart::kFuturesMenu, KEY_F1, false},  {C_FS2TickChart::kFuturesMenu, 65503, false},
        {C_FS2TickChart::kStockMenu, KEY_F1, false},    {C_FS2TickChart::kStockMenu, 65503, true},
    };
    for (const T_Case& c : kCases)
        EXPECT_EQ(C_FS2TickChart::bMenuAtMouse(c.eMenu, c.iCode), c.bAtMouse) << c.eMenu << " " << c.iCode;
}

TEST_F(FS2TickChartTest, TheThreeMenus) {
    // The same key text serves as the returned value and as the hot key. The menus are compared as
    // whole strings, so item order, quotes and attribute order all count.
    auto item = [](const char* k, const char* t) { return std::string("<Item Return='") + k + "' HotKey='" + k + "'>" + t + "</Item>"; };
    const std::string sHead = item("C_TAB", "切換主操作視窗");
    const std::string sSep = "<Item Set='分隔線' />";
    EXPECT_EQ(C_FS2TickChart::sMenuText(C_FS2TickChart::kDetailMenu),
              "<Menu>" + sHead + item("SPACE", "TICK走勢圖切換") + item("C_B", "即時資料補送") + sSep +
                  item("PGUP", "上一頁") + item("PGDN", "下一頁") + item("C_HOME", "移至第一頁") +
                  item("C_END", "移至最後一頁") + "</Menu>");
    EXPECT_EQ(C_FS2TickChart::sMenuText(C_FS2TickChart::kFuturesMenu),
              "<Menu>" + sHead + item("SPACE", "分時價量明細切換") + item("C_B", "即時資料補送") + sSep +
                  item("TAB", "期貨時間軸比例切換") + item("+", "期貨時間軸縮小") + item("-", "期貨時間軸放大") +
                  item("W", "期貨委買委賣走勢切換") + item("C_S", "期貨顯示比例切換") +
                  item("C_W", "期貨現貨疊圖切換") + "</Menu>");
    EXPECT_EQ(C_FS2TickChart::sMenuText(C_FS2TickChart::kStockMenu),
              "<Menu>" + sHead + item("SPACE", "分時價量明細切換") + item("C_B", "即時資料補送") + sSep +
                  item("TAB", "股票分價/分量/最近成交切換") + item("+", "股票顯示比例切換(漲停跌停模式)") +
                  item("-", "股票顯示比例切換(最高最低模式)") + item("W", "股票大盤類股圖切換") + "</Menu>");
}

}  // namespace
