// Headless snapshots of the day chart screen 172 with the data-source
// charts: 法人買賣超 and its running total on the fixture stock (the 300 bars
// of the indicator library's ohlcv300.csv as 2330's day history, with a JP
// file of the same days), ADL, OBOS and 漲跌數 on the fixture market index
// "1000" (its breadth history files written with the history classes).
// Every box holds its chart and draws; the frames are kept as PNG under
// the test output folder (and in $TQ_SNAPSHOT_DIR when set).
#include "chart/datasource/AdlCharts.h"
#include "chart/datasource/BrokerCharts.h"
#include "chart/datasource/FundamentalCharts.h"
#include "chart/datasource/DataSourceCharts.h"
#include "chart/datasource/JpCharts.h"
#include "chart/datasource/TopJpCharts.h"
#include "chart/indicators/IndicatorCharts.h"

#include "BasicFixture.h"
#include "BrokerFixture.h"
#include "DataSourceFixture.h"
#include "support/DayScreenFixture.h"
#undef TQ_TEST_DATA_DIR
#define TQ_TEST_DATA_DIR TQ_INDICATOR_DATA_DIR
#include "support/IndicatorFixture.h"
#include "support/TestOutput.h"

#include "chart/framework/ChartRegistry.h"
#include "chart/framework/ChartSetup.h"
#include "foundation/KeyCode.h"
#include "lists/Shuttle.h"
#include "decode/SecondsCount.h"
#include "display/SurfacePng.h"
#include "foundation/SQLiteDb.h"
#include "history/HisKinds.h"
#include "history/RingFile.h"
#include "history/RingFileFormat.h"
#include "kernel/DivTranslate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

using chartview::tStockKey;

class DataSourceSnapshot : public C_DayScreenTest {
protected:
    void SetUp() override {
        C_DayScreenTest::SetUp();
        vScreen("1024x768");
        vClearChartRegistry();
        vRegisterIndicatorCharts();
        vRegisterDataSourceCharts();
        vSetFileArrReader([this](const std::string& s, int iSize, int) -> std::unique_ptr<I_FileArrReader> {
            const auto it = m_oFiles.mFiles.find(s);
            if (it == m_oFiles.mFiles.end()) return nullptr;
            return std::make_unique<datasourcetest::C_MemoryFileArr>(it->second, iSize);
        });
        std::vector<T_JP_DATA> vJp;
        std::vector<T_NEW_ADL_DATA> vAdl;
        uint32_t k = 0;
        for (const T_GRID_REC& r : indicatortest::vFixtureBars()) {
            auto c = [](float f) { return static_cast<uint32_t>(std::lround(f * 100)); };
            const int d = r.lTime / 86400;
            m_oSource.vAdd(d, c(r.fClose), c(r.fOpen), c(r.fHigh), c(r.fLow), static_cast<uint32_t>(r.fVolume));
            // Flows that turn with the close, some days against it.
            const int32_t l = static_cast<int32_t>(std::lround((r.fClose - r.fOpen) * 400)) + (k % 7 == 0 ? -300 : 40);
            vJp.push_back({static_cast<int16_t>(d), l, l / 5, -l / 3});
            T_NEW_ADL_DATA a;
            a.m_Key = static_cast<int16_t>(d);
            a.m_aValue[0] = 400 + (r.fClose >= r.fOpen ? 300 : 0) + k % 50;
            a.m_aValue[1] = 400 + (r.fClose < r.fOpen ? 300 : 0) + (k * 7) % 50;
            a.m_aValue[2] = 80;
            a.m_aValue[3] = a.m_aValue[0] + a.m_aValue[1] + 80;
            vAdl.push_back(a);
            ++k;
        }
        vAddStock(tStockKey(2330), 0, 2330, "台積電");
        vAddStock(tStockKey(1000), 0, 1000, "加權指數");
        m_oFiles.vPut(sJpFilePath(C_Commodity(tStockKey(2330))), vJp);
        vWriteMarginAndHoldings();
        for (const char* pszMarket : {"1000", "4000"}) {
            KIV::ADLHisFile f(false);
            ASSERT_TRUE(f.bOpen(pszMarket));
            ASSERT_EQ(f.iWrite(vAdl.data(), static_cast<uint32_t>(vAdl.size())), static_cast<int>(vAdl.size()));
        }
    }
    // 2330's margin and foreign-holdings ring files over the fixture days
    // (the newest day written as the daily conversion writes it, which
    // puts the margin limit and the base lots into the headers).
    void vWriteMarginAndHoldings() {
        std::vector<T_OIRecord> vOi;
        std::vector<T_TWFRecord> vTwf;
        uint32_t k = 0;
        for (const T_GRID_REC& r : indicatortest::vFixtureBars()) {
            T_OIRecord o{};
            o.sDay = static_cast<int16_t>(r.lTime / 86400);
            o.uA = 5000;
            o.uB = 90000;
            o.auD[3] = 40000 + static_cast<uint32_t>(std::lround(r.fClose * 300)) + (k * 37) % 900;  // margin balance
            o.auD[8] = 6000 + (k * 53) % 700;                                                        // short balance
            o.auD[0] = 800 + (k * 11) % 300;
            o.auD[5] = 200 + (k * 7) % 150;
            o.uC = 50 + (k * 13) % 120;  // offsets
            std::memset(o.acFlag, ' ', sizeof o.acFlag);
            vOi.push_back(o);
            T_TWFRecord t{};
            t.sDay = o.sDay;
            t.alValue[0] = 300000 + static_cast<int32_t>(std::lround(r.fClose * 500));
            t.alValue[2] = t.alValue[0] + 20000 + static_cast<int32_t>((k * 97) % 3000);
            vTwf.push_back(t);
            ++k;
        }
        const int n = static_cast<int>(vOi.size());
        C_FILE_OI oi;
        ASSERT_EQ(oi.iWriteFile("2330", n - 1, vOi.data()), n - 1);
        ASSERT_TRUE(oi.bWriteRecord("2330", &vOi.back(), vOi.back().sDay));
        C_FILE_TWF twf;
        ASSERT_EQ(twf.iWriteFile("2330", n - 1, vTwf.data()), n - 1);
        T_TWFInput in{};
        in.sDay = vTwf.back().sDay;
        in.lCapital = 1000000;
        in.alValue[0] = vTwf.back().alValue[0];
        in.alValue[2] = vTwf.back().alValue[2];
        ASSERT_TRUE(twf.bWriteRecord("2330", &in, in.sDay));
    }
    void TearDown() override {
        vCloseDayScreen();
        vSetFileArrReader(nullptr);
        vSetDocArrayMaker(nullptr);
        C_DayScreenTest::TearDown();
    }
    C_DAY_TEK_VIEW& rDrawn(const std::string& sTekText, uint16_t wCode) {
        rOpenDayScreen(sTekText, C_Commodity(tStockKey(wCode)), m_oSource);
        EXPECT_TRUE(m_pScreen->bPrepare());
        m_pView->xorCursor(true);
        vClear(0);
        m_pView->vSet(VIEW_FRAME | VIEW_WINDOW_CHANGED | VIEW_CURSOR_MOVED | VIEW_LINES);
        m_pView->xorCursor(true);
        return *m_pView;
    }
    void vKeep(const std::string& sName) {
        const std::string s = N_TestSupport::sTestOutputFolder() + "day_screen_" + sName + ".png";
        EXPECT_TRUE(bSaveOffScreenPng(*guitest::C_GuiScreenTest::m_pScreen, s));
        if (const char* d = std::getenv("TQ_SNAPSHOT_DIR"))
            std::filesystem::copy_file(s, std::string(d) + "/day_screen_" + sName + ".png",
                                       std::filesystem::copy_options::overwrite_existing);
    }
    int iLinePixels(C_DAY_TEK_VIEW& v, int i) const {
        const T_BoxRect& r = v.rBox(i).m_rcPlot;
        int n = 0;
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x) {
                const uint32_t p = dwAt(x, y);
                n += p != dwPal(0) && p != dwPal(7) && p != dwPal(8) && p != dwPal(1);
            }
        return n;
    }

    chartview::C_DaySource m_oSource;
    datasourcetest::T_FileArrStore m_oFiles;
};

TEST_F(DataSourceSnapshot, EveryBoxDrawsItsDataSourceChart) {
    struct Case {
        const char* pszName;
        uint16_t wCode;
        int aiIds[3];  // boxes 2-4
    };
    const Case cases[] = {
        {"jp_net_total_foreign", 2330, {58, 78, 59}},
        {"adl_obos_risefall", 1000, {26, 28, 219}},
        {"adr_trend_trust", 1000, {27, 222, 80}},
        {"margin_holdings_offsets", 2330, {39, 52, 201}},
        {"margin_flows_rate", 2330, {30, 34, 49}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        std::string s = "[通用/一般]\r\n日線類別=0\r\n日線乘子=1\r\n[日  線]\r\n";
        for (int k = 0; k < 3; ++k) s += "視窗_" + std::to_string(k + 2) + "=" + std::to_string(c.aiIds[k]) + "\r\n";
        C_DAY_TEK_VIEW& v = rDrawn(s, c.wCode);
        ASSERT_GE(v.iBoxCount(), 4);
        vKeep(c.pszName);
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k + 2);
            C_TEKCHART* p = v.rBox(k + 1).pChart();
            ASSERT_NE(p, nullptr) << "box " << k + 2 << " has no chart";
            EXPECT_EQ(p->iChartId(), c.aiIds[k]);
            // 投信T on the index has no file: a flat line at 0.
            EXPECT_GT(iLinePixels(v, k + 1), c.aiIds[k] == 80 ? 20 : 150) << p->sGetName();
        }
    }
}


// F10 on a large-trader box of an index future's chart: Tab and ENTER in its
// panel make the screen build the box's chart again, now of the ten largest
// traders (the key the panel wrote); the other box keeps its chart.
TEST_F(DataSourceSnapshot, TheLargeTraderPanelsTabRebuildsTheBoxWithTheOtherGroup) {
    C_ChartSetupPanel oPanel;
    vSetChartSetupPanel(&oPanel);
    C_DAY_TEK_VIEW& v = rDrawn("[通用/一般]\r\n日線類別=0\r\n日線乘子=1\r\n[日  線]\r\n視窗_2=58\r\n", 2330);
    ASSERT_NE(v.pDocument(), nullptr);
    // The day document of an index future (its K records' fields 15-20).
    v.pDocument()->m_tFlags.bTfeFutures = true;
    struct Case {
        int iId;
        int iBox;
    };
    for (const Case& c : {Case{233, 2}, Case{232, 3}}) {
        SCOPED_TRACE(c.iId);
        v.vSelectBox(c.iBox - v.iCurrentBox());
        ASSERT_EQ(v.iCurrentBox(), c.iBox);
        v.vSetChartId(c.iId);
        const C_TEKCHART* pBefore = v.rBox(c.iBox).pChart();
        ASSERT_NE(pBefore, nullptr);
        ASSERT_EQ(pBefore->iChartId(), c.iId);
        for (int k : {KEY_TAB, KEY_ENTER}) m_pHost->vPost(k);
        v.bOpenChartSetup();
        const C_TEKCHART* p = v.rBox(c.iBox).pChart();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->iChartId(), c.iId);
        const int iTop = c.iId == 233 ? dynamic_cast<const C_TEKCHART_TOP_JP_BS&>(*p).iTopCount()
                                      : dynamic_cast<const C_TEKCHART_TOP_JP_OI&>(*p).iTopCount();
        EXPECT_EQ(iTop, 1) << "built again from the key written";
        // Again: back to the five largest.
        for (int k : {KEY_TAB, KEY_ENTER}) m_pHost->vPost(k);
        v.bOpenChartSetup();
        ASSERT_NE(v.rBox(c.iBox).pChart(), nullptr);
        EXPECT_EQ(c.iId == 233 ? dynamic_cast<const C_TEKCHART_TOP_JP_BS&>(*v.rBox(c.iBox).pChart()).iTopCount()
                               : dynamic_cast<const C_TEKCHART_TOP_JP_OI&>(*v.rBox(c.iBox).pChart()).iTopCount(),
                  0);
        ASSERT_NE(v.rBox(1).pChart(), nullptr);
        EXPECT_EQ(v.rBox(1).pChart()->iChartId(), 58);
    }
    vSetChartSetupPanel(nullptr);
}

// The fundamentals charts on the fixture stock: 本益比 and 淨值比 from its
// other-data file, 殖利率 with the days the file leaves out taken from the
// dividend store, and EPS from the fundamentals arrays (the fake database),
// drawn once their loaders are done.
TEST_F(DataSourceSnapshot, TheFundamentalsChartsDrawOnTheFixtureStock) {
    datasourcetest::T_FakeTables t;
    vSetBasicStoreOpener([&t]() -> std::unique_ptr<I_BAS_STOCK_READER> {
        return std::make_unique<datasourcetest::C_FakeBasicStore>(t);
    });
    const std::vector<T_GRID_REC>& vBars = indicatortest::vFixtureBars();
    std::vector<T_OTHER> vOther;
    for (size_t k = 0; k < vBars.size(); ++k) {
        T_OTHER r;
        r.sDay = static_cast<int16_t>(vBars[k].lTime / 86400);
        r.uPE = static_cast<uint32_t>(std::lround(vBars[k].fClose / 2.5 * 100));
        r.uPB = static_cast<uint32_t>(std::lround(vBars[k].fClose / 18.0 * 100));
        r.lYield = k % 5 == 0 ? -1 : static_cast<int32_t>(std::lround(3.0 / vBars[k].fClose * 10000));
        vOther.push_back(r);
    }
    C_FILE_OTHER f;
    ASSERT_EQ(static_cast<int>(vOther.size()), f.iWriteFile("2330", static_cast<int>(vOther.size()), vOther.data()));
    {
        std::filesystem::create_directories(m_sRoot + "/HIS/MISC/DIV");
        C_SQLiteDb db;
        ASSERT_TRUE(db.bOpen(N_GUI::C_DivDB::kPath, false));
        db.iExec("CREATE TABLE DivTable (ID TEXT, lYear INTEGER, lDate INTEGER, fEXR REAL, fDIV REAL, fZero INTEGER)");
        for (int y = 1990; y < 2040; ++y)
            db.iExec(("INSERT INTO DivTable VALUES ('2330'," + std::to_string(y) + ",0,0,3.0,0)").c_str());
    }
    // Eight quarters of year-to-date EPS over the fixture's span.
    T_PacketDate d0, d1;
    T_PacketTime tt;
    vSecondsToDateTime(vBars.front().lTime, d0, tt);
    vSecondsToDateTime(vBars.back().lTime, d1, tt);
    for (int y = d0.iYear; y <= d1.iYear; ++y)
        for (int q = 1; q <= 4; ++q) {
            t.mIncome[BAS_TABLE_INCOME_STAT_IFRS].push_back(datasourcetest::tQuarter(y * 10 + q, 0.8 * q + 0.1 * (y % 3)));
            t.mIncome[BAS_TABLE_INCOME_STAT_CSIN].push_back(datasourcetest::tQuarter(y * 10 + q, 0.8));
        }
    std::string s = "[通用/一般]\r\n日線類別=0\r\n日線乘子=1\r\n[日  線]\r\n視窗_2=66\r\n視窗_3=274\r\n視窗_4=260\r\n";
    rOpenDayScreen(s, C_Commodity(tStockKey(2330)), m_oSource);
    ASSERT_TRUE(m_pScreen->bPrepare());
    C_TEK_DOC* pDoc = m_pView->pDocument();
    ASSERT_NE(nullptr, pDoc);
    for (int k : {BAS_TABLE_INCOME_STAT_IFRS, BAS_TABLE_INCOME_STAT_CSIN}) pBasicArrayOf(pDoc, k)->vWaitLoaderDone();
    // The loaders' arrival makes the view's next cycle compute every box again.
    m_pView->xorCursor(true);
    vClear(0);
    m_pView->vSet(VIEW_FRAME | VIEW_WINDOW_CHANGED | VIEW_CURSOR_MOVED | VIEW_LINES);
    m_pView->xorCursor(true);
    C_DAY_TEK_VIEW& v = *m_pView;
    vKeep("pe_yield_eps");
    const int aiIds[3] = {66, 274, 260};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(aiIds[k]);
        C_TEKCHART* p = v.rBox(k + 1).pChart();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(aiIds[k], p->iChartId());
        EXPECT_TRUE(p->m_bReady) << "computed after the arrival";
        EXPECT_GT(iLinePixels(v, k + 1), 150);
    }
    auto* pYield = dynamic_cast<C_DIVIDEND_YIELD*>(v.rBox(2).pChart());
    ASSERT_NE(nullptr, pYield);
    // A left-out day: 3.0 over the close.
    const float fClose = vBars[5].fClose;
    EXPECT_NEAR(static_cast<int>(3.0f / fClose * 10000.0f) / 100.0f, pYield->rSeries(0)[5], 1e-4);
    // A day of the file: its hundredths of a percent.
    EXPECT_NEAR(std::lround(3.0 / vBars[6].fClose * 10000) / 100.0f, pYield->rSeries(0)[6], 1e-4);
    vSetBasicStoreOpener(nullptr);
}

}  // namespace

namespace {

// The broker and depository charts on the fixture stock: 進出 and 庫存V of
// the main force (stores written for the fixture's days: a branch that
// buys 3 % of each day's volume for 40 days, then sells as much, and
// others below the filter's 2 %), and 集保V from its ring file.
TEST_F(DataSourceSnapshot, TheBrokerAndDepositoryChartsDrawOnTheFixtureStock) {
    const std::vector<T_GRID_REC>& vBars = indicatortest::vFixtureBars();
    std::vector<T_GHRRecord> vGhr;
    {
        datasourcetest::C_BrokerStores st;
        const int iFirst = vBars.front().lTime / 86400, iLast = vBars.back().lTime / 86400;
        st.vRange(iFirst, iLast);
        for (size_t k = 0; k < vBars.size(); ++k) {
            const int d = vBars[k].lTime / 86400;
            const int64_t llLots = std::max<int64_t>(static_cast<int64_t>(vBars[k].fVolume), 100);
            const double dNet = static_cast<double>(llLots * 30);  // 3 % in shares
            const bool bBuy = (k / 40) % 2 == 0;
            st.vVolume(d, llLots);
            st.vTop(d, "1A2B", bBuy ? dNet : 0, bBuy ? 0 : dNet, (bBuy ? dNet : 0) * vBars[k].fClose,
                    (bBuy ? 0 : dNet) * vBars[k].fClose);
            st.vTop(d, "3C", 10000, 9000);  // one lot: never the main force
            st.vDealer(d, dNet / 3, 0);
            if (k % 5 == 0)
                vGhr.push_back({static_cast<int16_t>(d),
                                {static_cast<int32_t>(500000 + 40 * k), static_cast<int32_t>(6000 + 3 * k)}});
        }
    }
    C_FILE_GHR g;
    ASSERT_EQ(static_cast<int>(vGhr.size()), g.iWriteFile("2330", static_cast<int>(vGhr.size()), vGhr.data()));
    std::string s = "[通用/一般]\r\n日線類別=0\r\n日線乘子=1\r\n[日  線]\r\n視窗_2=43\r\n視窗_3=45\r\n視窗_4=54\r\n";
    rOpenDayScreen(s, C_Commodity(tStockKey(2330)), m_oSource);
    ASSERT_TRUE(m_pScreen->bPrepare());
    C_TEK_DOC* pDoc = m_pView->pDocument();
    ASSERT_NE(nullptr, pDoc);
    pBrkArrayOf(pDoc, -1)->vWaitLoaderDone();
    m_pView->xorCursor(true);
    vClear(0);
    m_pView->vSet(VIEW_FRAME | VIEW_WINDOW_CHANGED | VIEW_CURSOR_MOVED | VIEW_LINES);
    m_pView->xorCursor(true);
    C_DAY_TEK_VIEW& v = *m_pView;
    vKeep("broker_inventory_holdings");
    const int aiIds[3] = {43, 45, 54};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(aiIds[k]);
        C_TEKCHART* p = v.rBox(k + 1).pChart();
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(aiIds[k], p->iChartId());
        EXPECT_TRUE(p->m_bReady);
        EXPECT_GT(iLinePixels(v, k + 1), 150);
    }
    // The main force is the branch of 3 %: its lots on a buying day, and
    // the inventory of the newest bar is the sum of its nets.
    auto* p43 = dynamic_cast<C_BRK_BUY_SELL*>(v.rBox(1).pChart());
    ASSERT_NE(nullptr, p43);
    const size_t n = vBars.size();
    const int64_t llLots0 = std::max<int64_t>(static_cast<int64_t>(vBars[n - 1].fVolume), 100);
    const bool bLastBuys = ((n - 1) / 40) % 2 == 0;
    EXPECT_FLOAT_EQ(bLastBuys ? static_cast<float>(llLots0 * 30 / 1000) : 0.0f, p43->rSeries(0)[n - 1]);
    auto* p45 = dynamic_cast<C_SVOLUME*>(v.rBox(2).pChart());
    ASSERT_NE(nullptr, p45);
    EXPECT_NE(0.0f, p45->rSeries(0)[n - 1]);
}

}  // namespace

namespace {

// F10 on 進出 of the main force runs the filter editor; a new filter leaves
// the chart in its box and the main force loads again under it.
TEST_F(DataSourceSnapshot, ANewFilterFromTheBarChartsEditorLoadsTheMainForceAgain) {
    datasourcetest::C_FakeBrokerStatistics oStats;
    oStats.m_bEditChanges = true;
    oStats.m_tEdited = {1, 100};  // 100 lots
    vSetBrokerStatistics(&oStats);
    vResetBrokerFilter();
    const std::vector<T_GRID_REC>& vBars = indicatortest::vFixtureBars();
    const int iLast = vBars.back().lTime / 86400;
    {
        datasourcetest::C_BrokerStores st;
        st.vRange(iLast - 60, iLast);
        st.vTop(iLast, "1A2B", 60000, 0);  // 60 lots
        st.vVolume(iLast, 1000);
        st.vDealer(iLast, 0, 0);
    }
    std::string s = "[通用/一般]\r\n日線類別=0\r\n日線乘子=1\r\n[日  線]\r\n視窗_2=43\r\n目前視窗=1\r\n";
    rOpenDayScreen(s, C_Commodity(tStockKey(2330)), m_oSource);
    ASSERT_TRUE(m_pScreen->bPrepare());
    C_TEK_DOC* pDoc = m_pView->pDocument();
    C_BRK_AUTO_ARRAY* pArray = pBrkArrayOf(pDoc, -1);
    ASSERT_NE(nullptr, pArray);
    pArray->vWaitLoaderDone();
    // 2.00 % of 1000 lots: the 60 lots count.
    EXPECT_EQ(60, pArray->vSnapshot().back().fBuy);
    ASSERT_EQ(1, m_pView->iCurrentBox());
    // F10 on the screen: the editor's new filter builds the broker charts again.
    C_SHUTTLE oNavigator;
    int iKey = KEY_F1 + 9, iNext = -1;
    m_pScreen->iOnKey(&iKey, &iNext, oNavigator);
    pArray = pBrkArrayOf(pDoc, -1);
    EXPECT_EQ(1u, oStats.m_vEdits.size());
    EXPECT_EQ(1, tBrokerFilter().nKind);
    pArray->vWaitLoaderDone();
    EXPECT_TRUE(pArray->bDone());
    EXPECT_EQ(0, pArray->vSnapshot().back().fBuy);  // below 100 lots
    ASSERT_NE(nullptr, m_pView->rBox(1).pChart());
    EXPECT_EQ(43, m_pView->rBox(1).pChart()->iChartId());
    vSetBrokerStatistics(nullptr);
    vResetBrokerFilter();
}

}  // namespace
