// The board's quote grid over the program's listed-stock kernel fed by the
// test quote server's market: rows of 2330 and 2317, one trade of 2330
// played through the kernel flashes "成交", "漲跌" and "漲幅" once each and
// colours the trade against the reference the server gave; the grid with
// the board's default columns drawn on a headless screen and kept as a PNG;
// and the chart panel on the program's day chart of 2330 over the history
// the market's history maker writes, kept as a PNG too.
#include "screening/board/FS2QuoData.h"
#include "screening/board/FS2QuoSettings.h"
#include "screening/board/FS2TekAnalysis.h"

#include "support/GuiTestScreen.h"
#include "decode/StockNameLookup.h"
#include "chart/indicators/IndicatorCharts.h"
#include "display/BitmapFont.h"
#include "foundation/KeyCode.h"
#include "display/SurfacePng.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "feed/ServerEventLinks.h"
#include "gui/GridViewEntity.h"
#include "kernel/Commodity.h"
#include "kernel/ApKernel.h"
#include "kernel/KernelLookup.h"
#include "lists/Shuttle.h"
#include "markets/stock/KernelStockA.h"
#include "markets/stock/StockDerivedThreads.h"
#include "markets/stock/StockKernelAEntity.h"
#include "markets/stock/StockNameDirectoryView.h"
#include "platform/WinPath.h"
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/MarketData.h"
#include "shell/ScreenCodes.h"
#include "support/TempRootFolder.h"
#include "support/TestOutput.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

using namespace N_FS2MixQuo;
using N_ApKernel::N_Kernel::C_KernelStockA;
using N_QuoteServer::C_MarketData;
using N_QuoteServer::T_Packet;

// Stands in for the legacy side of the server links: it reports 0 for each packet and never asks
// for a clear or a reconnect.
class C_LiveBoardNoLegacy : public N_Feed::I_LegacyPackets {
public:
    int iProcessLegacyPacket(const uint8_t*, int) override { return 0; }
    bool bTakeApClearRequest() override { return false; }
    bool bTakeReconnectRequest() override { return false; }
};

// Ignores the requests the stock entity makes for derived work, so no background thread is started
// through this interface and the tests run on packets alone.
class C_LiveBoardNoThreads : public N_ApKernel::N_Kernel::I_StockDerivedThreads {
public:
    void vSetCodes(const std::vector<std::string>&) override {}
    void vRestartHisData() override {}
    void vRestartChipAnalysis() override {}
    void vSetReloadFlag(const std::string&) override {}
};

// Opens the base class's kernel list to the fixture. The list takes a plain pointer; the fixture's
// m_pListed is what frees the kernel.
class C_LiveBoardManager : public N_ApKernel::C_ApKernel {
public:
    void vAdd(N_ApKernel::C_Kernel* p) { m_vKernels.push_back(p); }
};

// Builds a key in market 0, the listed stocks.
T_StockInfoKeys tLiveBoardKey(uint16_t wCode) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, 0, wCode);
    return k;
}

class LiveBoardRowsTest : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    // The steps build on each other. The folder must exist before the name table is written into
    // it, and the table must be loaded before the name directory is installed over it. The entity
    // gets its thread interface and trading minutes before bInitial, and the manager is made
    // global once the kernel is ready. Packets come last: the date first, then the snapshot that
    // fills the stocks.
    void SetUp() override {
        guitest::C_GuiScreenTest::SetUp();
        // The morning of the day the market plays: its date packet's.
        m_pHost->m_clock.m_tLocal = N_Platform::T_LocalTime{2026, 12, 17, 10, 0, 0, 0, 4};
        vMakeRoot();
        N_Feed::rServerEventLinks().pLegacy = &m_oLegacy;
        const std::vector<uint8_t> v = m_market.vNameTable();
        std::ofstream(m_sRoot + "/XNAME8.STK", std::ios::binary)
            .write(reinterpret_cast<const char*>(v.data()), std::streamsize(v.size()));
        ASSERT_TRUE(bLoadStockNameTable("XNAME8.STK"));
        N_ApKernel::N_Kernel::vInstallStockNameDirectory();
        m_pListed = std::make_unique<C_KernelStockA>();
        m_pListed->pGetEntity()->vSetDerived(nullptr, &m_oThreads);
        m_pListed->pGetEntity()->vSetTradingMinutes([] { return 270; });
        ASSERT_TRUE(m_pListed->pGetEntity()->bInitial("讀寫"));
        m_manager.vAdd(m_pListed.get());
        N_ApKernel::vSetLookupManager(&m_manager);
        vPlay(C_MarketData::oDatePacket(2026, 12, 17));
        for (const T_Packet& p : m_market.vSnapshot()) vPlay(p);
    }
    // Takes things down in reverse: the global lookup is cleared before the kernel it leads to is
    // freed, and the folder goes after the kernel.
    void TearDown() override {
        N_ApKernel::vSetLookupManager(nullptr);
        m_pListed.reset();
        N_Feed::rServerEventLinks().pLegacy = nullptr;
        vRemoveRoot();
        guitest::C_GuiScreenTest::TearDown();
    }
    void vPlay(const T_Packet& p) {
        // The market's stream also holds packets that are not for this kernel. They are dropped
        // here, so callers can play whatever oNext gives them.
        if (C_KernelStockA::bTakesPacket(p.data(), static_cast<int>(p.size())))
            m_pListed->vProcessPacket(p.data(), static_cast<int>(p.size()));
    }
    // Asks every column once whether its cell in this row has changed, and counts the yes answers
    // by column name. Asking is not a plain query: the column remembers the value it was asked
    // about, so a second call without new data reports nothing for it.
    static std::map<std::string, int> mRefresh(C_FS2QuoData& d, int iRow) {
        std::map<std::string, int> m;
        for (auto* p : d.m_vItems)
            if (p->bIsChanged(d.pGetRow(iRow), iRow)) ++m[p->m_sName];
        return m;
    }
    // The bitmap fonts the build generates, when it does, for the snapshots.
    static void vUseGeneratedFonts() {
#ifdef TQ_FONT_DIR
        // The loader searches below the data root, so the root is moved to the parent of the font
        // folder for the duration of the load and then put back. The load is checked with EXPECT,
        // not ASSERT, so that the root is restored even when it fails; otherwise the rest of the
        // test would look for its files in the wrong place.
        const std::filesystem::path fonts = TQ_FONT_DIR;
        const std::string sRoot = N_Platform::sDataRoot();
        N_Platform::vSetDataRoot(fonts.parent_path().string());
        EXPECT_TRUE(bLoadBitmapFonts());
        N_Platform::vSetDataRoot(sRoot);
#endif
    }
    static void vKeepSnapshot(const C_DDrawScreen& screen, const char* pszName) {
        // The copy in the test output folder must succeed. The second one is made only when the
        // environment variable is set, and its result is ignored.
        EXPECT_TRUE(bSaveOffScreenPng(screen, N_TestSupport::sTestOutputFolder() + pszName));
        if (const char* p = std::getenv("TQ_SNAPSHOT_DIR")) bSaveOffScreenPng(screen, std::string(p) + "/" + pszName);
    }
    // Finds a listed stock by its code; the OTC flag is checked as well, so an OTC entry with that
    // code does not match. A miss records a failure and still returns the first stock, because the
    // function must return a reference.
    const C_MarketData::T_Stock& rStock(uint16_t wCode) const {
        for (const C_MarketData::T_Stock& t : m_market.vStocks())
            if (!t.bOtc && t.wCode == wCode) return t;
        ADD_FAILURE() << wCode;
        return m_market.vStocks().front();
    }

    C_LiveBoardNoLegacy m_oLegacy;
    C_LiveBoardNoThreads m_oThreads;
    // The chart test hands the same 7 to the history maker along with this market's universe.
    C_MarketData m_market{7};
    std::unique_ptr<C_KernelStockA> m_pListed;
    C_LiveBoardManager m_manager;
};

TEST_F(LiveBoardRowsTest, OneTradeOf2330FlashesItsThreeCellsOnceAndColoursByTheReference) {
    C_FS2QuoData d;
    d.vLoadKeys({tLiveBoardKey(2330), tLiveBoardKey(2317)});
    ASSERT_EQ(d.iGetRowCount(), 2);
    T_FS2QuoRow& r = d.m_vRows[0];
    EXPECT_EQ(r.sText(T_FS2QuoRow::kName), rStock(2330).sName);
    EXPECT_EQ(r.iValue(T_FS2QuoRow::kReference), rStock(2330).iReference);
    // Uses up the changes left from loading the rows, so that what mRefresh reports later comes
    // from the trade.
    for (int i = 0; i < 2; ++i) {
        mRefresh(d, 0);
        mRefresh(d, 1);
    }
    // Play the server's rounds until 2330 trades.
    const int32_t iBefore = r.iValue(T_FS2QuoRow::kTrade);
    int iPackets = 0;
    // Waits for a different price, so a trade at the unchanged price does not end the loop. The
    // limit of 20000 packets keeps the test from running forever, and the assertion after the loop
    // tells the two ways out apart.
    while (r.iValue(T_FS2QuoRow::kTrade) == iBefore && iPackets < 20000) {
        vPlay(m_market.oNext());
        ++iPackets;
    }
    ASSERT_NE(r.iValue(T_FS2QuoRow::kTrade), iBefore);
    const std::map<std::string, int> m = mRefresh(d, 0);
    for (const char* psz : {"成交", "漲跌", "漲幅"}) EXPECT_EQ(m.count(psz) ? m.at(psz) : 0, 1) << psz;
    const std::map<std::string, int> mAgain = mRefresh(d, 0);
    for (const char* psz : {"成交", "漲跌", "漲幅"}) EXPECT_EQ(mAgain.count(psz), 0u) << psz;

    T_CellInfo t;
    d.pFindItem("成交")->vGetCellInfo(d.pGetRow(0), &t, false);
    const int32_t P = r.iValue(T_FS2QuoRow::kTrade), R = rStock(2330).iReference;
    // The limits are tested first, as a price at the upper limit is also above the reference. With
    // a reference of 1000 and limits of 1100 and 900, a trade at 1100 or 900 gives 14, 1050 gives
    // 12, 950 gives 11 and 1000 gives 15.
    const int32_t iExpected = P >= rStock(2330).iUp ? 14 : P <= rStock(2330).iDown ? 14 : P == R ? 15 : P > R ? 12 : 11;
    EXPECT_EQ(t.iTextColor, iExpected);
    T_CellInfo tChange;
    d.pFindItem("漲跌")->vGetCellInfo(d.pGetRow(0), &tChange, false);
    // The change column has no colour of its own for the limits: at the upper limit the trade is
    // 14 while the change stays 12.
    EXPECT_EQ(tChange.iTextColor, P > R ? 12 : P < R ? 11 : 15);

    // The grid of the board's default columns, kept for a look.
    vUseGeneratedFonts();
    N_GUI::N_Controls::C_GridViewEntity g;
    T_FS2QuoBoardSettings tSettings;
    vSetBoardDefaultColumns(g, tSettings);
    g.vSetDataSource(&d);
    g.m_tState.vSetFontSize(16);
    g.vSetRect(0, 0, 1000, 120);
    // Clears the screen to 0 first, so the pixels of colour 14 counted below come from this
    // drawing.
    vClear(0);
    g.vDraw();
    EXPECT_GT(iCount(0, 0, 999, 119, 14), 0);  // the names of listed stocks
    vKeepSnapshot(*m_pScreen, "board_quote_grid.png");
    // The name is drawn in 2 while the grid flashes its cell.
    N_GUI::N_Controls::C_GridView::I_Item* pName = d.pFindItem("名稱");
    N_GUI::N_Controls::T_GridCell& tNameCell = g.m_tCursor.vBlocks[0].vRows[0].vCells[0];
    // The last argument is the flash state. Both calls draw the same cell, and the colour is read
    // from the grid's text pen, which keeps what the last call set.
    pName->vDrawCell(d.pGetRow(0), &tNameCell, false, &g.m_tState, nullptr, 0, true);
    EXPECT_EQ(g.m_tState.tTextPen.m_dwColor, 2u);
    pName->vDrawCell(d.pGetRow(0), &tNameCell, false, &g.m_tState, nullptr, 0, false);
    EXPECT_EQ(g.m_tState.tTextPen.m_dwColor, 14u);

    // The grid's own refresh asks the columns in its order: the next trade
    // of 2330 starts the highlight of its three cells and of no other price.
    const int32_t iLast = r.iValue(T_FS2QuoRow::kTrade);
    iPackets = 0;
    while (r.iValue(T_FS2QuoRow::kTrade) == iLast && iPackets < 20000) {
        vPlay(m_market.oNext());
        ++iPackets;
    }
    ASSERT_NE(r.iValue(T_FS2QuoRow::kTrade), iLast);
    g.vRefresh();
    std::map<std::string, int> mPhase;
    // Collects the highlight phase of each cell under its column's binding, passing over cells
    // without a column. A cell that has just changed stands at 3, one at rest at 0.
    for (const N_GUI::N_Controls::T_GridCell& c : g.m_tCursor.vBlocks[0].vRows[0].vCells)
        if (c.pColumn) mPhase[c.pColumn->DataBinding] = c.iPhase;
    for (const char* psz : {"成交", "漲跌", "漲幅"}) EXPECT_EQ(mPhase[psz], 3) << psz;
    for (const char* psz : {"名稱", "代碼", "昨收", "未平倉", "價差"}) EXPECT_EQ(mPhase[psz], 0) << psz;
}

TEST_F(LiveBoardRowsTest, ChartPanelShowsTheDayChartOf2330) {
    // The history ends on the day that the clock and the date packet are set to. It has to be on
    // disk before the panel loads its chart, and the callback keeps the error text for the
    // assertion message.
    const N_QuoteServer::C_HistoryMaker maker(m_market.rUniverse(), 7, N_QuoteServer::C_HistoryMaker::iDayOf(2026, 12, 17),
                                              120, 1);
    N_QuoteServer::C_HistoryMaker::T_Counts tCounts;
    std::string sError;
    ASSERT_TRUE(maker.bWriteAll(tCounts, [&](const std::string& s) { sError = s; })) << sError;
    vRegisterIndicatorCharts();
    vUseGeneratedFonts();
    const C_Commodity o2330(tLiveBoardKey(2330));
    ASSERT_TRUE(o2330.bIsValid());
    C_SHUTTLE nav;
    {
        C_FS2TekAnalysis panel(&nav);
        panel.vSetRect(0, 0, 800, 480);
        // The focus has to be set before drawing, since the frame in colour 12 is checked below:
        // the whole top row, 800 pixels.
        panel.m_bFocus = 1;
        vClear(0);
        panel.vSetCommodity(&o2330, true);
        panel.vDraw();
        ASSERT_NE(panel.m_pPane, nullptr);
        EXPECT_TRUE(panel.m_pPane->bIsDay());
        EXPECT_EQ(iCount(0, 0, 799, 0, 12), 800);  // the focus frame
        // The chart drew inside the frame: more than its background.
        const int iInner = 796 * 476;
        EXPECT_LT(iCount(2, 2, 797, 477, 0), iInner);
        vKeepSnapshot(*m_pScreen, "board_chart_panel.png");
        panel.vLiveUpdate();
        panel.vHandleKey(KEY_F8);
        EXPECT_EQ(panel.m_bLeave, 1);
        EXPECT_EQ(panel.m_iNextScreen, SCREEN_DAY_CHART);
        // The minute chart of screen 173 in its place.
        panel.m_bLeave = 0;
        panel.m_bDayMode = 0;
        vClear(0);
        panel.vDraw();
        ASSERT_NE(panel.m_pPane, nullptr);
        EXPECT_FALSE(panel.m_pPane->bIsDay());
        EXPECT_LT(iCount(2, 2, 797, 477, 0), iInner);
        vKeepSnapshot(*m_pScreen, "board_chart_panel_minute.png");
        panel.vHandleKey(KEY_F9);
        EXPECT_EQ(panel.m_iNextScreen, SCREEN_MINUTE_CHART);
        // The settings file is read after this block, when the panel is gone, and is expected to
        // name the day chart, so the mode goes back to day first.
        panel.m_bDayMode = 1;
        // Without a commodity the message stands where the chart was.
        panel.vSetCommodity(nullptr, false);
        panel.vDraw();
        EXPECT_EQ(panel.m_pPane, nullptr);
    }
    // Reads the file into a fresh data set, so the value checked comes from disk and not from the
    // panel's memory.
    C_DataSet ds;
    ASSERT_TRUE(bLoadFS2QuoFile(ds));
    EXPECT_EQ(ds.pTable(kTekTable)->tBegin().tGetCell(kTekColumn).sGetString(), kTekDay);
}

}  // namespace
