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

#include "ChartViewFixture.h"
#include "DayScreenFixture.h"
#include "../../kernel/FakeRecordLink.h"
#include "../../kernel/TraceCapture.h"
#include "../framework/FakeTekDoc.h"
#include "../TestCharts.h"

#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "display/KeyCode.h"
#include "display/KeyNameTable.h"
#include "display/TextOut.h"
#include "foundation/AppFolders.h"
#include "foundation/Channel.h"
#include "foundation/IniKeeper.h"
#include "frame/MainMenu.h"
#include "kernel/CurValueReader.h"
#include "lists/Shuttle.h"
#include "shell/ShellState.h"
#include "shell/SystemConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <fstream>
#include <iterator>

namespace {

using chartview::tStockKey;
using N_System::N_Channel::C_Channel;

std::vector<chartview::C_DaySource::T_DayRecord> vTwentyDays(const std::string&) {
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
        m_oSource.m_fnDays = vTwentyDays;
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
    EXPECT_EQ(sReadText(3 * F + 1, 1, 6, F, 14), "") << "nothing changed";
    m_oServices.m_aby[12] = 0x42;
    s.vLiveUpdate();
    EXPECT_EQ(sReadText(3 * F + 1, 1, 6, F, 14), "台積電");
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
