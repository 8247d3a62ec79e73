// The chart screens' cases around the run loop and the commodity: a double
// click outside the boxes, the futures store changing its contracts, the
// manual clearing by commodity (flags or an index-futures record), the
// minute chart's refusals (emerging stocks by linkage, world stocks and raw
// materials from Ctrl+R), the Hong Kong index list, the commodity's stored
// record redrawing the title row, a user chart's overlay name, the broker
// entry on an unusable locator and the settings keeper at the end of a chart.
#include "chart/view/DayTekScreen.h"
#include "chart/view/CommodityMenus.h"
#include "chart/view/MinTekScreen.h"

#include "support/ChartViewFixture.h"
#include "support/DayScreenFixture.h"
#include "support/FakeRecordLink.h"
#include "support/TraceCapture.h"
#include "support/FakeTekDoc.h"
#include "support/TestCharts.h"
#include "support/StockPageStub.h"

#include "chart/framework/ChartRegistry.h"
#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyNameTable.h"
#include "display/TextOut.h"
#include "foundation/AppFolders.h"
#include "foundation/Channel.h"
#include "foundation/IniKeeper.h"
#include "frame/MainMenu.h"
#include "feed/TickReqManger.h"
#include "frame/StockPageHelpers.h"
#include "kernel/CurValueReader.h"
#include "lists/Shuttle.h"
#include "shell/ShellServices.h"
#include "shell/ShellState.h"
#include "shell/SystemConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using chartview::tStockKey;
using N_System::N_Channel::C_Channel;

std::vector<chartview::C_DaySource::T_DayRecord> vTwentyCaseDays(const std::string&) {
    chartview::C_DaySource s;
    s.vAddWeekdays(static_cast<int>(N_Tek::llDaysFromCivil(2024, 4, 1)), 20, [](int d, size_t k) {
        const uint32_t p = 4000 + 9 * static_cast<uint32_t>(k % 6);
        return chartview::C_DaySource::tDay(d, p, p - 10, p + 25, p - 25);
    });
    return s.m_vDays;
}

// No minute files: the minute document is empty, its section still the period's.
class C_NoMinutes : public I_MinHistorySource {
public:
    bool bReadMinutes(const C_Commodity&, E_Open, const std::string&, bool, std::vector<T_MinRecord>&) override {
        return false;
    }
    bool bReadFloatMinutes(const C_Commodity&, bool, std::vector<T_MinFloatRecord>&) override { return false; }
    bool bReadBuySell(const C_Commodity&, bool, std::vector<T_BuySellRecord>&) override { return false; }
    bool bReadPower(const std::string&, std::vector<T_PowerRecord>&) override { return false; }
    int iNameDecimals(const C_Commodity&) override { return 2; }
    int iElectronicTrading() override { return 0; }
    std::vector<T_SessionRow> vSessionRows(const C_Commodity&) override { return {}; }
    bool bReadIndexTicks(const C_Commodity&, std::vector<T_IndexTick>&) override { return false; }
    bool bReadIndexStatistics(const C_Commodity&, std::vector<T_OrderStatTick>&, std::vector<T_TradeStatTick>&) override {
        return false;
    }
};

// A link whose futures store changes its contracts after a number of asks.
class C_ChangingLink : public C_FakeLink {
public:
    int32_t iGetFuturesValue() override { return ++m_iAsked > m_iChangeAfter ? 7 : 3; }
    int m_iAsked = 0;
    int m_iChangeAfter = 1000000;
};

// The program's services as far as these cases need them.
class C_Services : public I_TekScreenServices {
public:
    int iKeyInCommodity(int, C_SHUTTLE&) override { return 0; }
    void vSaveTaskState(C_SHUTTLE&) override {}
    bool bLoadUserChartDefinition(const std::string& sFile, std::string& sName) override {
        if (sFile != "U1.CHT") return false;
        sName = "我的指標";
        return true;
    }
    bool bGetCommodityInfoRecord(const C_Commodity&, uint8_t* p) override {
        if (std::memcmp(p, m_aby, 30) == 0) return false;
        std::memcpy(p, m_aby, 30);
        return true;
    }
    uint8_t m_aby[30] = {};
};

// The Hong Kong kernel's index list.
class C_HongKongKernel : public C_FakeRecordKernel {
public:
    C_HongKongKernel() : C_FakeRecordKernel("港股", 278, "HK") {}
    void vGetAllKeys(std::vector<T_StockInfoKeys>& v, const char*, const char*) override {
        for (const auto& [k, r] : m_mRecords) v.push_back(k);
    }
};

T_StockInfoKeys tHongKong(uint16_t wCode) {
    T_StockInfoKeys k = tStockKey(wCode);
    k.vSetMarket(278);
    return k;
}

class TekScreenCases : public C_DayScreenTest {
protected:
    void SetUp() override {
        C_DayScreenTest::SetUp();
        vScreen("800x600");
        m_oSource.m_fnDays = vTwentyCaseDays;
        vAddStock(tStockKey(2330), 0, 2330, "台積電");
        vAddStock(tStockKey(2317), 0, 2317, "鴻海");
        vAddStock(tStockKey(6666, 112), 112, 6666, "興櫃股");
        m_oManager.vAdd(&m_oFutures);
        m_oManager.vAdd(&m_oHongKong);
        m_oNavigator.m_CurStock.tKey = tStockKey(2330);
        vSetTekScreenServices(&m_oServices);
        m_bQuoControl = g_tConfig.bQuoControl;
        m_iScreenCount = g_tStartup.iScreenCount;
    }
    void TearDown() override {
        m_pMinScreen.reset();
        m_pMinView.reset();
        vSetProductMenuRunner(nullptr);
        vSetKernelRecordLink(nullptr);
        vSetTekScreenServices(nullptr);
        g_tConfig.bQuoControl = m_bQuoControl;
        g_tStartup.iScreenCount = m_iScreenCount;
        C_DayScreenTest::TearDown();
    }
    FO_DAY_TEK_SCREEN& rDay(const C_Commodity& o, const char* pszTek = "[通用/一般]\r\n日線類別=0\r\n") {
        return rOpenDayScreen(pszTek, o, m_oSource);
    }
    // A minute chart of the commodity over the same TEK.INI (five-minute bars).
    FO_MIN5_TEK_SCREEN& rMinute(const C_Commodity& o) {
        m_pMinScreen.reset();
        m_pMinView.reset();
        if (!m_pTek) rDay(C_Commodity(tStockKey(2330)));
        m_pMinView = std::make_unique<C_MIN5_TEK_VIEW>(m_pTek.get(), nullptr, T_BoxRect{0, 0, 799, 599});
        m_pMinScreen = std::make_unique<FO_MIN5_TEK_SCREEN>(o, m_pMinView.get(), &iDayKey, false, &m_oMinutes);
        return *m_pMinScreen;
    }
    int iPress(FO_TEK_SCREEN& s, int iKey, int* pNext) {
        *pNext = -1;
        return s.iOnKey(&iKey, pNext, m_oNavigator);
    }
    void vSendOn(const char* pszChannel, const std::string& sText) {
        C_Channel out;
        out.iOpenBroadcaster(pszChannel);
        out.iSend(sText.c_str(), static_cast<int>(sText.size()) + 1);
        out.vClose();
    }
    std::string sDiskTek() {
        std::ifstream in(m_sRoot + "/SYSTEM/TEK.INI", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }

    chartview::C_DaySource m_oSource;
    C_NoMinutes m_oMinutes;
    C_FakeRecordKernel m_oFutures{"台指", 0, "TW"};
    C_HongKongKernel m_oHongKong;
    C_Services m_oServices;
    C_SHUTTLE m_oNavigator;
    std::unique_ptr<C_MIN5_TEK_VIEW> m_pMinView;
    std::unique_ptr<FO_MIN5_TEK_SCREEN> m_pMinScreen;
    bool m_bQuoControl = false;
    int m_iScreenCount = 0;
};

// A double click outside the boxes, the logo, the title strip and the period
// box: back to the quotes, to the screening ranking the chart came from, or
// (nested) ESC.
TEST_F(TekScreenCases, ADoubleClickOutsideTheBoxes) {
    struct Row {
        const char* pszWhat;
        bool bNested;
        uint8_t byFromRanking;
        int iResult, iNext, iKey;
    };
    const Row rows[] = {
        {"from the quotes", false, 0, 2, 144, MOUSE_LBUTTON_DBLCLK},
        {"opened from the screening ranking", false, 1, 2, 272, MOUSE_LBUTTON_DBLCLK},
        {"nested", true, 1, 1, -1, KEY_ESC},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pszWhat);
        FO_DAY_TEK_SCREEN& s = rDay(C_Commodity(tStockKey(2330)));
        ASSERT_TRUE(s.bPrepare());
        s.m_bNested = r.bNested;
        C_TEK_VIEW& v = *s.pView();
        // The value scale right of box 0's plot.
        const int x = v.rBox(0).m_rcPlot.right + 20, y = v.rBox(0).m_rcPlot.top + 50;
        for (int i = 0; i < v.iBoxCount(); ++i) {
            const T_BoxRect& p = v.rBox(i).m_rcPlot;
            const T_BoxRect& l = v.rBox(i).m_rcLabel;
            ASSERT_FALSE(x >= p.left && x <= p.right && y >= p.top && y <= p.bottom);
            ASSERT_FALSE(x >= l.left && x <= l.right && y >= l.top && y <= l.bottom);
        }
        m_pHost->vPost(MOUSE_MOVE, 0, x, y);
        m_oNavigator.rFundamentalsReturn() = r.byFromRanking;
        m_oNavigator.m_iLastWord = 5;
        int iKey = MOUSE_LBUTTON_DBLCLK, iNext = -1;
        EXPECT_EQ(s.iOnKey(&iKey, &iNext, m_oNavigator), r.iResult);
        EXPECT_EQ(iNext, r.iNext);
        EXPECT_EQ(iKey, r.iKey);
        EXPECT_EQ(m_oNavigator.m_iLastWord, r.iNext == 144 ? -1 : 5) << "the pending hot key cleared only for the quotes";
    }
}

// Test bars whose live refresh the test gives.
class C_LiveDoc : public C_FakeTekDoc {
public:
    using C_FakeTekDoc::C_FakeTekDoc;
    bool bRefreshLastBars() override {
        if (m_fnRefresh) m_fnRefresh(*this);
        return true;
    }
    std::function<void(C_LiveDoc&)> m_fnRefresh;
};

// A screen over such a document.
class C_BarsScreen : public FO_TEK_SCREEN {
public:
    C_BarsScreen(std::unique_ptr<C_LiveDoc> pDoc, C_TEK_VIEW* pView) : FO_TEK_SCREEN(std::move(pDoc), pView, 172) {}
    int iSwitchPeriod(int, int, int*) override { return 0; }
    bool bDataChanged() override { return false; }
    C_LiveDoc& rDoc() { return *static_cast<C_LiveDoc*>(m_pDoc.get()); }
};

// A live change with the cursor on the last bar: today's bar changing is
// computed and shown again (the cursor stays), a new bar takes the cursor.
TEST_F(TekScreenCases, LiveBarsReachTheChartWithTheCursorOnTheLast) {
    rDay(C_Commodity(tStockKey(2330)));
    C_TEK_VIEW oView(m_pTek.get(), nullptr, T_BoxRect{0, 0, 799, 599});
    auto pDoc = std::make_unique<C_LiveDoc>(C_Commodity(tStockKey(2330)));
    pDoc->m_vRecords = testcharts::vTestBars(60);
    pDoc->m_iBaseCount = pDoc->m_iLoadedCount = 59;  // today's bar is live
    C_BarsScreen s(std::move(pDoc), &oView);
    C_LiveDoc& d = s.rDoc();
    ASSERT_TRUE(s.bPrepare());
    ASSERT_EQ(oView.iCursor(), 59);
    const int F = iGetFontSize();
    const int xClose = oView.iLeftPartWidth() + F;
    struct Row {
        const char* pszWhat;
        bool bNewBar;
        float fClose;
        const char* pszShown;  // the close cell's first columns, decimals as small digits
        int iCursor;
        bool bCursorBack;  // the cursor one bar before the last first
    };
    const Row rows[] = {
        {"today's bar trades higher", false, 150.25f, "150\x12", 59, false},
        {"and lower", false, 80.5f, "80\x15", 59, false},
        {"a new bar", true, 99.75f, "99\x17", 60, false},
        {"a new bar with the cursor elsewhere", true, 98.5f, nullptr, 59, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pszWhat);
        if (r.bCursorBack) {
            oView.xorCursor(true);
            oView.vMoveCursor(-1);
            oView.xorCursor(true);
        }
        d.m_fnRefresh = [&r](C_LiveDoc& doc) {
            if (r.bNewBar) doc.m_vRecords.push_back(doc.m_vRecords.back());
            T_GRID_REC& t = doc.m_vRecords.back();
            t.lTime = 86400 * (19700 + doc.iGetRecordCount() - 1) + 43200;
            t.fClose = r.fClose;
            t.fHigh = std::max(t.fHigh, r.fClose);
            t.fLow = std::min(t.fLow, r.fClose);
            doc.m_iLoadedCount = doc.iGetRecordCount() - 1;  // what a refresh of the last bar leaves
        };
        // The title row blanked: only a redraw of the value panel writes it again.
        vSetViewPort(0, 0, iGetScreenWidth() - 1, iGetScreenHeight() - 1, 1);
        vSetFillStyle(1, 0, 0, 0);
        vDrawBar(0, 0, iGetScreenWidth() - 1, F);
        d.m_bPoll = true;
        s.vLiveUpdate();
        d.m_bPoll = false;
        EXPECT_EQ(oView.iCursor(), r.iCursor);
        EXPECT_EQ(oView.iSeenCount(), d.iGetRecordCount());
        if (r.pszShown) {
            EXPECT_EQ(sReadText(xClose, 0, static_cast<int>(std::strlen(r.pszShown)), F, 14), r.pszShown);
        }
    }
}

// The futures store changed its contracts while the chart ran: the loop
// leaves with the screen's own code, and the entry builds the chart again.
TEST_F(TekScreenCases, TheFuturesStoreChangingItsContractsRebuildsTheChart) {
    C_ChangingLink oLink;
    oLink.m_iChangeAfter = 3;
    vSetKernelRecordLink(&oLink);
    FO_DAY_TEK_SCREEN& s = rDay(C_Commodity(tStockKey(2330)));
    EXPECT_EQ(s.iRun(m_oNavigator), 172);
    EXPECT_GT(oLink.m_iAsked, 3);
}

// "台指期貨,手動清盤" ends the chart of an index-futures contract with a month
// letter, or of a commodity whose live record is of the index futures' route
// (0x94 in its fourth byte); others drop it, and the other markets' clearings
// concern only the dynamic kinds.
TEST_F(TekScreenCases, TheManualClearingByCommodity) {
    T_StockInfoKeys tContract, tRouted, tOtherRoute;
    tContract.vSetNew(0x81, 1, 12);
    tRouted.vSetNew(0x94, 2, 12);
    tOtherRoute.vSetNew(0x82, 3, 12);
    m_oFutures.m_mRecords[tContract] = {"FITXZ6", "台指12", 0, 0, 0, 0.0, true};
    C_FakeLink oLink;
    oLink.rNew(oLink.m_mFutures, tRouted);
    oLink.rNew(oLink.m_mFutures, tOtherRoute);
    vSetKernelRecordLink(&oLink);
    struct Row {
        const char* pszWhat;
        T_StockInfoKeys tKey;
        const char* pszText;
        int iResult;
    };
    const Row rows[] = {
        {"a listed stock", tStockKey(2330), "台指期貨,手動清盤", 0},
        {"an index-futures contract", tContract, "台指期貨,手動清盤", 144},
        {"a record of the index futures' route", tRouted, "台指期貨,手動清盤", 144},
        {"a record of another route", tOtherRoute, "台指期貨,手動清盤", 0},
        {"another market's clearing", tContract, "DUroExchange清盤", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pszWhat);
        FO_DAY_TEK_SCREEN& s = rDay(C_Commodity(r.tKey));
        s.vOpenListeners();
        C_TraceCapture oTrace;
        vSendOn("需要重新Reload的Kernel", r.pszText);
        EXPECT_EQ(s.iTakeReloadMessage(), r.iResult);
        EXPECT_FALSE(s.m_pReloadListener->bHasMessage()) << "taken in every case";
        bool bTraced = false;
        for (const std::string& l : oTrace.vLines()) bTraced |= l.find("★技術分析收到[") != std::string::npos;
        EXPECT_EQ(bTraced, r.iResult == 144);
        s.vCloseListeners();
    }
}

// A minute chart on a linkage channel stays on its commodity when the
// message names an emerging stock, and says so; a listed stock moves it.
TEST_F(TekScreenCases, AMinuteChartRefusesAnEmergingStockByLinkage) {
    g_tConfig.bQuoControl = true;
    N_Frame::vSaveLinkChannel(3);
    FO_MIN5_TEK_SCREEN& s = rMinute(C_Commodity(tStockKey(2330)));
    ASSERT_EQ(s.m_iLinkChannel, 3);
    ASSERT_NE(s.pDoc()->sGetIniSection().find("分線"), std::string::npos);
    s.vOpenListeners();
    C_TraceCapture oTrace;
    vSendOn("連動機制#03", "技術分析," + T_StockInfoKeys::sKeyText(tStockKey(6666, 112)));
    EXPECT_EQ(s.iTakeLinkMessage(m_oNavigator), 0);
    EXPECT_EQ(m_oNavigator.m_CurStock.tKey, tStockKey(2330));
    bool bTraced = false;
    for (const std::string& l : oTrace.vLines())
        bTraced |= l.find("[連動機制#03]技術分析為分線，連動商品[興櫃股]為興櫃，不產生連動") != std::string::npos;
    EXPECT_TRUE(bTraced);
    vSendOn("連動機制#03", "技術分析," + T_StockInfoKeys::sKeyText(tStockKey(2317)));
    EXPECT_EQ(s.iTakeLinkMessage(m_oNavigator), 173);
    EXPECT_EQ(m_oNavigator.m_CurStock.tKey.wCode(), tStockKey(2317).wCode());
    s.vCloseListeners();
}

// Ctrl+R: a minute chart ignores a world stock (29) and a raw material (30)
// but takes an international index (24); a day chart takes all three. The
// screen is built again in every case.
TEST_F(TekScreenCases, CtrlROnTheMinuteAndTheDayChart) {
    oTestCommodity(1);  // the outside-market symbols resolve
    struct Row {
        const char* pszTitle;
        int iListType;
        bool bMinuteTakes;
    };
    const Row rows[] = {{"國際個股", 29, false}, {"原物料", 30, false}, {"國際指數", 24, true}};
    for (bool bMinute : {true, false}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(testing::Message() << r.pszTitle << (bMinute ? " minute" : " day"));
            const std::string sTitle = r.pszTitle;
            vSetProductMenuRunner([sTitle](const T_ProductMenu&, std::string& t, std::string& k) {
                t = sTitle;
                k = "480,GOLD";
                return true;
            });
            m_oNavigator = C_SHUTTLE();
            m_oNavigator.m_CurStock.tKey = tStockKey(2330);
            FO_TEK_SCREEN& s = bMinute ? static_cast<FO_TEK_SCREEN&>(rMinute(C_Commodity(tStockKey(2330))))
                                       : rDay(C_Commodity(tStockKey(2330)));
            int iNext = -1;
            EXPECT_EQ(iPress(s, iKeyNameToCodeSafe("C_R"), &iNext), 2);
            EXPECT_EQ(iNext, bMinute ? 173 : 172);
            const bool bTaken = !bMinute || r.bMinuteTakes;
            EXPECT_EQ(m_oNavigator.rActive().m_iListType == r.iListType, bTaken);
            EXPECT_EQ(m_oNavigator.GetCurId().sText == "GOLD", bTaken);
        }
    }
}

// On a Hong Kong commodity HIDE_KEY_KINDINFO picks a Hong Kong index for the
// navigator without leaving; C_T does the same and builds the chart again.
TEST_F(TekScreenCases, HongKongIndexesFromTheKindKeys) {
    m_oHongKong.m_mRecords[tHongKong(1)] = {"HSI", "恆生指數", 0, 0, 0, 0.0, true};
    m_oHongKong.m_mRecords[tHongKong(2)] = {"HSCEI", "國企指數", 0, 0, 0, 0.0, true};
    struct Row {
        const char* pszKey;
        int iAnswer;  // the help window's key
        int iResult, iNext;
        bool bMoved;
    };
    const Row rows[] = {
        {"HIDE_KEY_KINDINFO", KEY_ENTER, 0, -1, true},
        {"HIDE_KEY_KINDINFO", KEY_ESC, 0, -1, false},
        {"C_T", KEY_ENTER, 2, 172, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.pszKey << " " << r.iAnswer);
        FO_DAY_TEK_SCREEN& s = rDay(C_Commodity(tHongKong(1)));
        ASSERT_TRUE(s.bPrepare());
        m_oNavigator = C_SHUTTLE();
        m_oNavigator.m_CurStock.tKey = tHongKong(7);
        m_pHost->vPost(r.iAnswer);
        int iNext = -1;
        EXPECT_EQ(iPress(s, iKeyNameToCodeSafe(r.pszKey), &iNext), r.iResult);
        EXPECT_EQ(iNext, r.iNext);
        EXPECT_EQ(m_oNavigator.m_CurStock.tKey == tHongKong(1), r.bMoved);
        EXPECT_EQ(m_oNavigator.m_CurStock.tKey == tHongKong(7), !r.bMoved);
    }
}

// The commodity's stored record changing redraws the title row and the
// value panel at the next idle pass; an unchanged record redraws nothing.
TEST_F(TekScreenCases, AChangedStoredRecordRedrawsTheTitleRow) {
    FO_DAY_TEK_SCREEN& s = rDay(C_Commodity(tStockKey(2330)));
    ASSERT_TRUE(s.bPrepare());
    s.vLiveUpdate();  // the first pass takes the record as it is
    const int F = iGetFontSize();
    auto blankTitle = [&] {
        vSetViewPort(0, 0, iGetScreenWidth() - 1, iGetScreenHeight() - 1, 1);
        vSetFillStyle(1, 0, 0, 0);
        vDrawBar(0, 0, iGetScreenWidth() - 1, F);
    };
    blankTitle();
    s.vLiveUpdate();
    EXPECT_EQ(sReadText(3 * F + 2, 1, 6, F, 14), "") << "nothing changed";
    m_oServices.m_aby[12] = 0x42;
    s.vLiveUpdate();
    EXPECT_EQ(sReadText(3 * F + 2, 1, 6, F, 14), "台積電");
    EXPECT_EQ(sReadText(s.pView()->iLeftPartWidth(), 1, 2, F, 7), "收");
    EXPECT_FALSE(s.bDataChanged()) << "the copy was replaced";
}

// A user chart among the overlays is named "<catalogue name>: <its name>";
// one whose definition does not load keeps the catalogue name.
TEST_F(TekScreenCases, AUserChartOverlayName) {
    const std::pair<const char*, const char*> rows[] = {{"U1.CHT", "自設指標: 我的指標"}, {"GONE.CHT", "自設指標"}};
    for (const auto& [pszFile, pszWant] : rows) {
        FO_DAY_TEK_SCREEN& s = rDay(C_Commodity(tStockKey(2330)));
        ASSERT_TRUE(s.bPrepare());
        s.pView()->vSetOverlayUserSetLabel(0, pszFile);
        EXPECT_EQ(s.sOverlayName("自設指標", 0), pszWant);
    }
}

// The broker entry refuses a locator that names no code word and no row of
// its name table: 145 at once, no chart.
TEST_F(TekScreenCases, TheBrokerEntryOnAnUnusableLocator) {
    m_oNavigator.m_CurStock = T_CommodityLocator();
    m_oNavigator.m_CurStock.tKey = tStockKey(1234);
    m_oNavigator.m_CurStock.iRow = -1;
    const int aiBrokers[2] = {9200, 9201};
    C_TraceCapture oTrace;
    EXPECT_EQ(iTekDayBrokerMain(m_oNavigator, aiBrokers, 2), 145);
    for (const std::string& l : oTrace.vLines()) EXPECT_EQ(l.find("日線 IN"), std::string::npos) << l;
}

// With one screen the day chart's settings reach the disk when the chart
// ends (the settings keeper is replaced); with more screens they stay with
// the keeper.
TEST_F(TekScreenCases, TheSettingsKeeperAtTheEndOfAChart) {
    for (int iScreens : {2, 1}) {
        SCOPED_TRACE(iScreens);
        vCloseDayScreen();
        vDestroyIniKeeper();
        std::ofstream(m_sRoot + "/SYSTEM/TEK.INI", std::ios::binary) << "[通用/一般]\r\n日線類別=0\r\n";
        vCreateIniKeeper();
        g_tStartup.iScreenCount = iScreens;
        m_oNavigator.m_CurStock.tKey = tStockKey(2330);
        m_pHost->vPost(KEY_ESC);
        iTekDayMain(m_oNavigator, false);
        EXPECT_EQ(sDiskTek().find("使用原視窗、游標=1") != std::string::npos, iScreens == 1) << sDiskTek();
    }
}

}  // namespace

namespace {

// The market status the page services report.
class C_StatusPages : public N_TestSupport::C_StockPageStub {
public:
    int iDayNumber() override { return 19700; }
    int iSecondsOfDay() override { return 10 * 3600; }
    uint8_t byMarketStatus() override { return m_byStatus; }
    uint8_t m_byStatus = 0;
};

// Keys read by the mouse and the list: the wheel pages like PGUP/PGDN, a
// page that cannot step stays (the settings saved), the market word 278
// ignores leaving for the screens that market has not.
TEST_F(TekScreenCases, WheelPagingAndTheHongKongMarketsIgnoredLeaves) {
    FO_DAY_TEK_SCREEN& s = rDay(C_Commodity(tStockKey(2330)));
    ASSERT_TRUE(s.bPrepare());
    const std::pair<int, int> wheel[] = {{MOUSE_WHEEL_UP, KEY_PGUP}, {MOUSE_WHEEL_DOWN, KEY_PGDN}};
    for (const auto& [iMouse, iPage] : wheel) {
        int iKey = iMouse, iNext = -1;
        EXPECT_EQ(s.iOnKey(&iKey, &iNext, m_oNavigator), 1);
        EXPECT_EQ(iKey, iPage);
        // The navigator has no list: no step, the chart stays.
        EXPECT_EQ(s.iOnKey(&iKey, &iNext, m_oNavigator), 0);
        EXPECT_EQ(iNext, -1);
    }
    struct Row {
        const char* pszKey;
        uint16_t wMarket;
        bool bLeaves;
        int iNext;
    };
    const Row rows[] = {
        {"F5", 278, false, 147}, {"F6", 278, false, 148}, {"F2", 278, false, 142},
        {"F4", 278, true, 144},  {"F5", 0, true, 147},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.pszKey << " on market " << r.wMarket);
        m_oNavigator.m_CurStock.tKey = tStockKey(2330);
        m_oNavigator.m_CurStock.tKey.vSetMarket(r.wMarket);
        int iKey = iKeyNameToCodeSafe(r.pszKey), iNext = -1;
        EXPECT_EQ(s.bProcessKeys(&iKey, m_oNavigator, &iNext), r.bLeaves);
        EXPECT_EQ(iNext, r.iNext);
    }
}

// A double click on a box's side panel: its name line opens the indicator
// menu (INS), the rest the parameter panel (F10); the box becomes current.
TEST_F(TekScreenCases, ADoubleClickOnASidePanel) {
    FO_DAY_TEK_SCREEN& s = rDay(C_Commodity(tStockKey(2330)));
    ASSERT_TRUE(s.bPrepare());
    C_TEK_VIEW& v = *s.pView();
    const int f = iGetFontSize();
    const T_BoxRect l = v.rBox(1).m_rcLabel;
    const std::pair<int, int> rows[] = {{l.top + 2, KEY_INS}, {l.top + f + 8, KEY_F1 + 9}};
    for (const auto& [y, iWant] : rows) {
        SCOPED_TRACE(y);
        v.vSelectBox(-v.iCurrentBox());
        m_pHost->vPost(MOUSE_MOVE, 0, l.left + 5, y);
        int iKey = MOUSE_LBUTTON_DBLCLK, iNext = -1;
        EXPECT_EQ(s.iOnKey(&iKey, &iNext, m_oNavigator), 1);
        EXPECT_EQ(iKey, iWant);
        EXPECT_EQ(v.iCurrentBox(), 1);
    }
}

// ESC leaves with the commodity's default screen (a listed stock's tick
// screen, an option's quote screen, which takes the navigator's key as its
// panel key); in a drawing mode ESC only ends the mode.
TEST_F(TekScreenCases, EscapeByCommodityAndInADrawingMode) {
    T_StockInfoKeys tOption;
    tOption.vSet(0x90, 1, 12, 18000, 'C');
    const std::pair<T_StockInfoKeys, int> rows[] = {{tStockKey(2330), 145}, {tOption, 433}};
    for (const auto& [tKey, iWant] : rows) {
        SCOPED_TRACE(iWant);
        FO_DAY_TEK_SCREEN& s = rDay(C_Commodity(tKey));
        m_oNavigator = C_SHUTTLE();
        m_oNavigator.m_CurStock.tKey = tKey;
        m_pHost->vPost(KEY_ESC);
        EXPECT_EQ(s.iRun(m_oNavigator), iWant);
        EXPECT_EQ(m_oNavigator.m_tSecondKey == tKey, iWant == 433) << "the option panel's key";
    }
    FO_DAY_TEK_SCREEN& s = rDay(C_Commodity(tStockKey(2330)));
    ASSERT_TRUE(s.bPrepare());
    s.pView()->m_iEditMode = 5;
    int iKey = KEY_ESC, iNext = -1;
    EXPECT_EQ(s.iOnKey(&iKey, &iNext, m_oNavigator), 0);
    EXPECT_EQ(s.pView()->m_iEditMode, 0);
}

// An exception in a key's handling is traced; the loop reads the next key
// with the cursor drawn again.
TEST_F(TekScreenCases, AnExceptionInAKeyIsTracedAndTheLoopGoesOn) {
    class C_Throwing : public C_Services {
    public:
        int iKeyInCommodity(int, C_SHUTTLE&) override { throw std::runtime_error("typed code"); }
    } oThrowing;
    vSetTekScreenServices(&oThrowing);
    FO_DAY_TEK_SCREEN& s = rDay(C_Commodity(tStockKey(2330)));
    ASSERT_TRUE(s.bPrepare());
    C_TraceCapture oTrace;
    int iKey = '5', iNext = -1;
    EXPECT_FALSE(s.bProcessKeys(&iKey, m_oNavigator, &iNext));
    EXPECT_TRUE(s.pView()->bIsSet(VIEW_CURSOR_DRAWN));
    bool bTraced = false;
    for (const std::string& l : oTrace.vLines()) bTraced |= l.find("[FO_TEK_SCREEN] Exception") != std::string::npos;
    EXPECT_TRUE(bTraced);
    vSetTekScreenServices(&m_oServices);
}

// Recalling a setting group that was never stored asks whether to take the
// defaults; "No" keeps the minute multiplier the screen had.
TEST_F(TekScreenCases, AnUnsetGroupAnsweredNoKeepsTheMinuteMultiplier) {
    FO_DAY_TEK_SCREEN& s = rDay(C_Commodity(tStockKey(2330)), "[通用/一般]\r\n日線類別=0\r\n分線乘子=6\r\n");
    ASSERT_TRUE(s.bPrepare());
    m_pHost->vPost(KEY_ESC);
    int iNext = -1;
    EXPECT_EQ(iPress(s, iKeyNameToCodeSafe("C_1"), &iNext), 0);
    EXPECT_EQ(iNext, -1);
    EXPECT_EQ(s.pView()->iGetMinuteMultiplier(), 6);
}

// The number prompt of 多日線設定: 3 gives three days a bar (a quarter chart
// comes back to days), ENTER on nothing gives 1.
TEST_F(TekScreenCases, TheDaysPerBarPrompt) {
    struct Row {
        int iKind;
        std::vector<int> vKeys;
        int iMultiplier, iDayKind;
    };
    const Row rows[] = {{0, {'3', KEY_ENTER}, 3, 0}, {7, {'3', KEY_ENTER}, 3, 0}, {0, {KEY_ENTER}, 1, 0},
                        {1, {'2', KEY_ENTER}, 2, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.iKind);
        FO_DAY_TEK_SCREEN& s = rDay(C_Commodity(tStockKey(2330)),
                                    ("[通用/一般]\r\n日線類別=" + std::to_string(r.iKind) + "\r\n").c_str());
        for (int k : r.vKeys) m_pHost->vPost(k);
        int iNext = -1, iKey = 0;
        EXPECT_EQ(s.iAskMultiplier(&iNext, m_oNavigator, false, &iKey), 2);
        EXPECT_EQ(iNext, 172);
        EXPECT_EQ(s.pView()->iGetDayMultiplier(), r.iMultiplier);
        EXPECT_EQ(s.pView()->iGetDayKind(), r.iDayKind);
    }
}

// The market index's chart refreshes its companions once per change of the
// market status; a stock's never.
TEST_F(TekScreenCases, RefreshOncePerMarketStatusChange) {
    C_StatusPages oPages;
    N_Frame::vSetStockPageServices(&oPages);
    m_oKernel.m_mRecords[tStockKey(0xFFE0)] = {"1000", "加權指數", 0, 0, 0, 0.0, true};
    struct Row {
        const char* pszCode;
        uint16_t wCode;
        std::vector<uint8_t> vStatus;
        std::vector<bool> vWant;
    };
    const Row rows[] = {{"1000", 0xFFE0, {0, 1, 1, 2, 2, 0}, {false, true, false, true, false, true}},
                        {"2330", 2330, {0, 1, 2}, {false, false, false}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pszCode);
        FO_DAY_TEK_SCREEN& s = rDay(C_Commodity(tStockKey(r.wCode)));
        ASSERT_EQ(s.pDoc()->m_oCommodity.sGetCode(), r.pszCode);
        for (size_t i = 0; i < r.vStatus.size(); ++i) {
            oPages.m_byStatus = r.vStatus[i];
            EXPECT_EQ(s.bNeedRefresh(), r.vWant[i]) << i;
        }
    }
    N_Frame::vSetStockPageServices(nullptr);
}

// A typed code that resolves to nothing: the screen is cleared and the
// entry goes back to the quotes.
TEST_F(TekScreenCases, AnUnresolvedTypedCodeGoesBackToTheQuotes) {
    vClear(15);
    m_oNavigator.m_CurStock = T_CommodityLocator(0, "ZZZZ");
    EXPECT_EQ(iTekDayMain(m_oNavigator, false), 144);
    EXPECT_EQ(iCount(0, 0, iGetScreenWidth() - 1, iGetScreenHeight() - 1, 15), 0) << "cleared";
}

}  // namespace

namespace {

C_TEKCHART* pMakeMirror(const T_ChartBuild& b) {
    T_ChartBuild c = b;
    c.sName = "鏡射K";
    return new testcharts::C_TestKChart(c);
}

// UP moves the value cursor a grid step up, on the upside-down 鏡射K down
// (up on its picture); Shift+UP ten steps up on both.
TEST_F(TekScreenCases, UpOnTheMirrorChartMovesTheValueDown) {
    vRegisterChartClass(85, &pMakeMirror);
    struct Row {
        const char* pszChartKey;
        const char* pszKey;
        int iSign;
    };
    const Row rows[] = {{"Q", "UP", 1}, {"X", "UP", -1}, {"Q", "S_UP", 1}, {"X", "S_UP", 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.pszChartKey << " " << r.pszKey);
        FO_DAY_TEK_SCREEN& s = rDay(C_Commodity(tStockKey(2330)));
        ASSERT_TRUE(s.bPrepare());
        int iNext = -1, iKey = iKeyNameToCodeSafe(r.pszChartKey);
        s.bProcessKeys(&iKey, m_oNavigator, &iNext);  // the chart laid out and drawn
        ASSERT_NE(s.pView()->rBox(0).pChart(), nullptr);
        ASSERT_EQ(s.pView()->rBox(0).pChart()->sGetName(), r.pszChartKey[0] == 'X' ? "鏡射K" : "K");
        const float fBefore = s.pView()->tCursorValue().oNormalized().fValue;
        iKey = iKeyNameToCodeSafe(r.pszKey);
        s.bProcessKeys(&iKey, m_oNavigator, &iNext);
        const float fAfter = s.pView()->tCursorValue().oNormalized().fValue;
        EXPECT_EQ(fAfter > fBefore ? 1 : fAfter < fBefore ? -1 : 0, r.iSign) << fBefore << " -> " << fAfter;
    }
}

// An emerging stock's minute keys switch to day bars: Alt+5 on its day
// chart changes nothing; a listed stock's Alt+5 leads to ten-minute bars.
TEST_F(TekScreenCases, MinuteKeysOfAnEmergingStockGiveDays) {
    const std::pair<T_StockInfoKeys, int> rows[] = {{tStockKey(6666, 112), -1}, {tStockKey(2330), 173}};
    for (const auto& [tKey, iWant] : rows) {
        SCOPED_TRACE(iWant);
        FO_DAY_TEK_SCREEN& s = rDay(C_Commodity(tKey));
        int iNext = -1;
        EXPECT_EQ(iPress(s, iKeyNameToCodeSafe("A_5"), &iNext), iWant < 0 ? 0 : 2);
        EXPECT_EQ(iNext, iWant);
        EXPECT_EQ(s.pView()->iGetMinuteMultiplier(), iWant < 0 ? 1 : 2);
    }
}

}  // namespace

namespace {

// A linkage message naming the commodity already shown is ignored, except
// for an option, whose chart is built again.
TEST_F(TekScreenCases, TheSameCommodityByLinkageRebuildsOnlyAnOption) {
    g_tConfig.bQuoControl = true;
    N_Frame::vSaveLinkChannel(3);
    T_StockInfoKeys tOption;
    tOption.vSet(0x90, 1, 12, 18000, 'C');
    const std::pair<T_StockInfoKeys, int> rows[] = {{tStockKey(2330), 0}, {tOption, 172}};
    for (const auto& [tKey, iWant] : rows) {
        SCOPED_TRACE(iWant);
        FO_DAY_TEK_SCREEN& s = rDay(C_Commodity(tKey));
        s.vOpenListeners();
        m_oNavigator.m_CurStock.tKey = tKey;
        vSendOn("連動機制#03", "技術分析," + T_StockInfoKeys::sKeyText(tKey));
        EXPECT_EQ(s.iTakeLinkMessage(m_oNavigator), iWant);
        s.vCloseListeners();
    }
}

}  // namespace

namespace {

// A kernel of identifier records (the international ones).
class C_IdKernel : public C_FakeRecordKernel {
public:
    C_IdKernel(const char* pszName, std::vector<T_NameID> v) : C_FakeRecordKernel(pszName, 0, "US"), m_v(std::move(v)) {}
    void vGetAllNameIDs(std::vector<T_NameID>& v, const char*, const char*) override { v = m_v; }
    std::vector<T_NameID> m_v;
};

// Without Mapping.TBL the international indexes and rates come in the
// kernels' order, and every listing says the table is missing.
TEST_F(TekScreenCases, InternationalIndexesWithoutTheMappingTable) {
    C_IdKernel oIndexes("國際指數", {{3, "DJI"}, {1, "SPX"}});
    C_IdKernel oRates("國際外匯", {{7, "JPY"}});
    m_oManager.vAdd(&oIndexes);
    m_oManager.vAdd(&oRates);
    C_TraceCapture oTrace;
    for (int i = 0; i < 2; ++i) {
        const std::vector<T_NameID> v = vIntlIndexRecords();
        ASSERT_EQ(v.size(), 3u);
        EXPECT_EQ(v[0].sName, "DJI");
        EXPECT_EQ(v[1].sName, "SPX");
        EXPECT_EQ(v[2].sName, "JPY");
    }
    int n = 0;
    for (const std::string& l : oTrace.vLines()) n += l.find("找不到Mapping.TBL") != std::string::npos;
    EXPECT_EQ(n, 2) << "one line each time";
    N_ApKernel::vSetLookupManager(nullptr);  // the kernels go first
}

// A typed world index (list type 24) opens its own minute chart, as its
// day chart, not one of the locator's stock.
TEST_F(TekScreenCases, TheMinuteEntryOpensTheNavigatorsWorldIndex) {
    C_FakeRecordKernel oWorld("國際指數", 3, "US");
    oWorld.m_mByName["DJI"] = {"DJI", "道瓊", 0, 0, 0, 0.0, true};
    m_oManager.vAdd(&oWorld);
    m_oNavigator.rActive().m_iListType = 24;
    m_oNavigator.vSetCurId(T_IdText(1584, "DJI"));
    C_TraceCapture oTrace;
    m_pHost->vPost(KEY_ESC);
    iTekMin5Main(m_oNavigator, false);
    int n = 0;
    for (const std::string& l : oTrace.vLines()) {
        n += l.find("[Tek] 分線 IN DJI") != std::string::npos;
        EXPECT_EQ(l.find("[Tek] 分線 IN 2330"), std::string::npos) << l;
    }
    EXPECT_EQ(n, 1);
    N_ApKernel::vSetLookupManager(nullptr);  // the kernel goes first
}

// The index screens leave the navigator in typed-code list mode on the code
// they show: both chart entries open that code, not the locator's stock.
TEST_F(TekScreenCases, BothChartEntriesOpenTheTypedListsCurrentCode) {
    struct T_Case {
        const char* pszEntry;
        int (*pfn)(C_SHUTTLE&, bool);
        const char* pszWanted;
        const char* pszLocator;
    };
    const T_Case aCases[] = {
        {"day", &iTekDayMain, "[Tek] 日線 IN 2317", "[Tek] 日線 IN 2330"},
        {"minute", &iTekMin5Main, "[Tek] 分線 IN 2317", "[Tek] 分線 IN 2330"},
    };
    for (const T_Case& c : aCases) {
        m_oNavigator = C_SHUTTLE();
        m_oNavigator.m_CurStock.tKey = tStockKey(2330);
        m_oNavigator.m_vSectorKinds.resize(2);
        std::strcpy(m_oNavigator.m_vSectorKinds[0].szText, "2330");
        std::strcpy(m_oNavigator.m_vSectorKinds[1].szText, "2317");
        m_oNavigator.m_iSectorIndex = 1;
        m_oNavigator.m_iSectorMode = 1;
        C_TraceCapture oTrace;
        m_pHost->vPost(KEY_ESC);
        c.pfn(m_oNavigator, false);
        int n = 0;
        for (const std::string& l : oTrace.vLines()) {
            n += l.find(c.pszWanted) != std::string::npos;
            EXPECT_EQ(l.find(c.pszLocator), std::string::npos) << c.pszEntry << ": " << l;
        }
        EXPECT_EQ(n, 1) << c.pszEntry;
    }
}

}  // namespace

namespace {

// A navigator on 2330 whose sector list holds three index codes, the second
// one pending for the next build.
void vPendingSecond(C_SHUTTLE& n) {
    n = C_SHUTTLE();
    n.m_CurStock.tKey = tStockKey(2330);
    n.m_vSectorKinds.resize(3);
    std::strcpy(n.m_vSectorKinds[0].szText, "1000");
    std::strcpy(n.m_vSectorKinds[1].szText, "M_010303");
    std::strcpy(n.m_vSectorKinds[2].szText, "M_010304");
    n.m_iSectorMode = 1;
    n.m_iSectorIndex = 1;
}

}  // namespace

// The keys that leave the chart for another screen drop the pending entry of
// the sector list, so the next chart opens the navigator's commodity; paging
// keeps it (the list is what PGUP and PGDN step through).
TEST_F(TekScreenCases, LeavingKeysDropThePendingSectorEntry) {
    struct T_Case {
        int iKey;
        int iWantNext;  // -1: the next code is left as it was
    };
    const T_Case aCases[] = {{KEY_ESC, -1}, {KEY_F2, 142}, {KEY_F5, 147}, {KEY_F6, 148}, {KEY_F7, 150}};
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.iKey);
        FO_DAY_TEK_SCREEN& s = rDay(C_Commodity(tStockKey(2330)));
        ASSERT_TRUE(s.bPrepare());
        vPendingSecond(m_oNavigator);
        int iNext = -1;
        EXPECT_EQ(iPress(s, c.iKey, &iNext), 2);
        EXPECT_EQ(iNext, c.iWantNext);
        EXPECT_EQ(m_oNavigator.m_iSectorMode, 0);
        EXPECT_EQ(m_oNavigator.m_iSectorIndex, 0);
    }
}

// Linkage to an index the sector list holds makes its entry the pending one;
// to a stock, or to an index the list does not hold, the chart is built on
// the message's commodity itself.
TEST_F(TekScreenCases, LinkageToAListedIndexOpensItsSectorEntry) {
    vAddStock(tStockKey(0x1003, 95), 95, 0x1003, "塑膠類");
    vAddStock(tStockKey(0x1005, 95), 95, 0x1005, "水泥類");
    g_tConfig.bQuoControl = true;
    N_Frame::vSaveLinkChannel(3);
    struct T_Case {
        T_StockInfoKeys tKey;
        int iWantMode, iWantIndex;
    };
    // 0x1003 is the public index 10303 ("M_010303", the list's second
    // entry); 0x1005 is 1002, which the list does not hold.
    const T_Case aCases[] = {{tStockKey(0x1003, 95), 1, 1}, {tStockKey(2317), 0, 0}, {tStockKey(0x1005, 95), 0, 0}};
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.tKey.wCode());
        FO_DAY_TEK_SCREEN& s = rDay(C_Commodity(tStockKey(2330)));
        vPendingSecond(m_oNavigator);
        m_oNavigator.m_iSectorMode = 0;
        m_oNavigator.m_iSectorIndex = 0;
        if (c.iWantMode == 0) m_oNavigator.m_iSectorMode = 1;  // whatever was pending goes
        s.vOpenListeners();
        vSendOn("連動機制#03", "技術分析," + T_StockInfoKeys::sKeyText(c.tKey));
        ASSERT_EQ(s.iTakeLinkMessage(m_oNavigator), 172);
        EXPECT_EQ(m_oNavigator.m_CurStock.tKey.wCode(), c.tKey.wCode());
        EXPECT_EQ(m_oNavigator.m_iSectorMode, c.iWantMode);
        EXPECT_EQ(m_oNavigator.m_iSectorIndex, c.iWantIndex);
        s.vCloseListeners();
    }
}

namespace {

// A trade day of the record.
struct T_BothDaysItem : N_ApKernel::T_StructItemPrepareTableInt32 {
    T_BothDaysItem(const char* pszName, int32_t iDay) : T_StructItemPrepareTableInt32(pszName), m_iDay(iDay) {}
    int32_t iGetInt32(N_ApKernel::T_Data*) override { return m_iDay; }
    int32_t m_iDay;
};
class C_BothDaysLayout : public C_FakeCurStatusStructInfo {
public:
    C_BothDaysLayout() {
        iAddItem(std::make_unique<T_BothDaysItem>("交易日", 20260316));
        iAddItem(std::make_unique<T_BothDaysItem>("前交易日", 20260313));
    }
};

// A tick container whose request packet is the back-fill text itself.
struct T_TextPacketTicks : T_FakeTickData {
    using T_FakeTickData::T_FakeTickData;
    T_TickData* pClone() const override { return new T_TextPacketTicks(m_pSeries, m_sRange); }
    void vMakeBackFillRequest(const char* psz, C_DataSetTable& t) override {
        const int n = static_cast<int>(std::strlen(psz));
        C_DataSetTableRef r(&t);
        r.bAddBinaryColumn("補Tick封包結構");
        r.bAddInt32Column("結構長度");
        C_DataSetRow row = t.tBegin();
        row.vAppendRow();
        row.tGetCell("補Tick封包結構").vSetBinary(reinterpret_cast<const uint8_t*>(psz), n);
        row.tGetCell("結構長度").vSetInt32(n);
    }
};

// A world index or rate kernel: records by identifier that carry both
// trade days, and the tick container above.
class C_TradeDayKernel : public C_FakeRecordKernel {
public:
    C_TradeDayKernel(const char* pszKernel, const char* pszId) : C_FakeRecordKernel(pszKernel, 0, "US") {
        m_pCurStatusInfo = std::make_shared<C_BothDaysLayout>();
        m_mByName[pszId] = {pszId, pszId, 0, 0, 0, 0.0, true};
    }
    N_ApKernel::T_TickData* pNewTickData(const T_NameID& t) override {
        return m_mByName.count(t.sName) ? new T_TextPacketTicks(&m_oSeries, m_sRange) : nullptr;
    }
    T_FakeSeries m_oSeries;
};

// The raw requests queued, as texts.
std::vector<std::string> vRawRequests() {
    std::vector<std::string> v;
    for (const T_TickReqInfo& e : rTickReqManger().vFirstList())
        if (e.iType == T_TickReqInfo::TYPE_RAW) v.emplace_back(e.vPacket.begin(), e.vPacket.end());
    return v;
}

}  // namespace

// Ctrl+B on a world index or an exchange rate asks its tick container for
// all ticks of the trade day and of the previous one, by the identifier.
TEST_F(TekScreenCases, ForcedBackFillOfAWorldCommodityAsksForBothTradeDays) {
    C_TradeDayKernel oIndexes("國際指數", "DJI"), oRates("國際外匯", "JPY");
    m_oManager.vAdd(&oIndexes);
    m_oManager.vAdd(&oRates);
    const T_NameID aCases[] = {{1584, "DJI"}, {1024, "JPY"}};
    for (const T_NameID& c : aCases) {
        SCOPED_TRACE(c.sName);
        rTickReqManger().vClear();
        FO_MIN5_TEK_SCREEN& s = rMinute(C_Commodity(c));
        int iNext = -1;
        EXPECT_EQ(iPress(s, iKeyNameToCodeSafe("C_B"), &iNext), 0);
        EXPECT_EQ(vRawRequests(), (std::vector<std::string>{c.sName + ",20260316,0,-1", c.sName + ",20260313,0,-1"}));
    }
    rTickReqManger().vClear();
    m_pMinScreen.reset();
    N_ApKernel::vSetLookupManager(nullptr);  // the kernels go first
}

namespace {

// The shell's answer for a chart running in the third window.
class C_ThirdWindow : public I_ShellScreens {
public:
    int iCurrentScreenIndex() override { return 2; }
    int iCurrentMonitorNumber() override { return 1; }
    T_ScreenRect tCurrentMonitorRect() override { return {}; }
    bool bFullScreen() override { return false; }
    void vActivateScreens(bool) override {}
    void vInvalidateAllScreens() override {}
};

// A world index kernel that fails while a chart resolves its commodity.
class C_FailingKernel : public C_FakeRecordKernel {
public:
    C_FailingKernel() : C_FakeRecordKernel("國際指數", 0, "US") {
        m_mByName["DJI"] = {"DJI", "道瓊", 0, 0, 0, 0.0, true};
    }
    N_ApKernel::T_Data* pNewCurStatusData(const T_NameID&) override { throw std::runtime_error("record gone"); }
};

}  // namespace

// A chart entry's failure line names the window it ran in, and only its
// screen index, source and step.
TEST_F(TekScreenCases, FailureLinesNameTheWindowOfTheChart) {
    C_FailingKernel oKernel;
    m_oManager.vAdd(&oKernel);
    C_ThirdWindow oWindows;
    vSetShellScreens(&oWindows);
    struct T_Case {
        const char* pszWhat;
        int (*pfn)(C_SHUTTLE&, bool);
        const char* pszLine;
        int iResult;
    };
    const T_Case aCases[] = {
        {"day", &iTekDayMain, "日線 Exception[2][Tek\\TEKDAY][2]", 144},
        {"minute", &iTekMin5Main, "分線 Exception1[2][Tek\\TEKMIN5][2]", 145},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        m_oNavigator = C_SHUTTLE();
        m_oNavigator.rActive().m_iListType = 24;
        m_oNavigator.vSetCurId(T_IdText(1584, "DJI"));
        C_TraceCapture oTrace;
        EXPECT_EQ(c.pfn(m_oNavigator, false), c.iResult);
        const std::vector<std::string> v = oTrace.vLines();
        EXPECT_EQ(std::count(v.begin(), v.end(), std::string(c.pszLine)), 1);
    }
    vSetShellScreens(nullptr);
    N_ApKernel::vSetLookupManager(nullptr);  // the kernel goes first
}
