// The day chart screen's broker charts and main broker, the data-source
// submenus and the trading-hours refusal, the indicator keys of the
// manager's charts, the linkage keys, nothing written while the program
// leaves, and the run loop's push registration.
#include "chart/view/DayTekScreen.h"

#include "support/ChartViewFixture.h"
#include "support/DayScreenFixture.h"
#include "support/ChartTestScreen.h"
#include "support/DialogTestHost.h"
#include "support/StockPageStub.h"

#include "chart/framework/ChartArgs.h"
#include "chart/view/BrokerCharts.h"
#include "foundation/KeyCode.h"
#include "display/KeyNameTable.h"
#include "foundation/AppFolders.h"
#include "frame/MainMenu.h"
#include "frame/StockPageHelpers.h"
#include "lists/Shuttle.h"
#include "shell/ExitCheck.h"
#include "shell/SystemConfig.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using chartview::tStockKey;

std::vector<chartview::C_DaySource::T_DayRecord> vFortyDays(const std::string&) {
    chartview::C_DaySource s;
    s.vAddWeekdays(static_cast<int>(N_Tek::llDaysFromCivil(2024, 3, 1)), 40, [](int d, size_t k) {
        const uint32_t p = 5000 + 11 * static_cast<uint32_t>(k % 7);
        return chartview::C_DaySource::tDay(d, p, p - 10, p + 30, p - 30);
    });
    return s.m_vDays;
}

// A broker chart that remembers its broker.
class C_FakeBrokerChart : public C_TEKCHART {
public:
    C_FakeBrokerChart(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, int iBroker)
        : C_TEKCHART(pDoc, rSection, new C_AVGLINE_ARGS(1, "MA", 1), "BRK", "MA"), m_iBroker(iBroker) {}
    void vCompute(int) override {}
    int m_iBroker;
};

// A trading-hours guard of a LAN client in the middle of a weekday.
class C_TradingPages : public N_TestSupport::C_StockPageStub {
public:
    bool bIsLanClient() override { return true; }
    int iDayNumber() override { return static_cast<int>(N_Tek::llDaysFromCivil(2024, 3, 6)); }  // a Wednesday
    int iSecondsOfDay() override { return 10 * 3600; }
    void vShowBox(const std::string& s) override { m_vBoxes.push_back(s); }
    std::vector<std::string> m_vBoxes;
};

class C_KeysPushRecorder : public I_CommodityPushSink {
public:
    bool bRegister(const T_StockInfoKeys&) override {
        ++m_iRegistered;
        return true;
    }
    void vUnregister(const T_StockInfoKeys&) override { ++m_iReleased; }
    int m_iRegistered = 0, m_iReleased = 0;
};

class DayTekScreenKeys : public C_DayScreenTest {
protected:
    void SetUp() override {
        C_DayScreenTest::SetUp();
        vScreen("800x600");
        m_oSource.m_fnDays = vFortyDays;
        vAddStock(tStockKey(2330), 0, 2330, "台積電");
        vRegisterBrokerChartClass(44, [this](const T_BrokerChartBuild& b) -> C_TEKCHART* {
            ++m_iMade;
            return new C_FakeBrokerChart(b.pDoc, *b.pSection, b.iBrokerId);
        });
        vSetBrokerChartProbe([](const C_TEKCHART& c, int& iBroker) {
            const auto* p = dynamic_cast<const C_FakeBrokerChart*>(&c);
            if (p) iBroker = p->m_iBroker;
            return p != nullptr;
        });
    }
    void TearDown() override {
        vClearBrokerChartClasses();
        N_Frame::vSetStockPageServices(nullptr);
        g_bExitAll = false;
        C_DayScreenTest::TearDown();
    }
    FO_DAY_TEK_SCREEN& rScreen(const std::string& sTekText, int iMainBroker = -1, const int* piBrokers = nullptr,
                               int iCount = 0) {
        vCloseDayScreen();
        vDestroyIniKeeper();
        std::ofstream(m_sRoot + "/SYSTEM/TEK.INI", std::ios::binary) << sTekText;
        vCreateIniKeeper();
        // As the entry holds it: changes reach the disk only when saved.
        m_pTek = std::make_unique<C_IniRef>(sTaskFile("TEK.INI").c_str(), false);
        m_pView = std::make_unique<C_DAY_TEK_VIEW>(m_pTek.get(), nullptr,
                                                   T_BoxRect{0, 0, iGetScreenWidth() - 1, iGetScreenHeight() - 1});
        m_pView->m_iMainBroker = iMainBroker;
        m_pScreen = std::make_unique<FO_DAY_TEK_SCREEN>(C_Commodity(tStockKey(2330)), m_pView.get(), piBrokers, iCount,
                                                        false, &m_oSource);
        return *m_pScreen;
    }
    int iPress(FO_DAY_TEK_SCREEN& s, const char* pszKey, int* pNext = nullptr) {
        int iKey = iKeyNameToCodeSafe(pszKey), iNext = -1;
        EXPECT_NE(iKey, 0) << pszKey;
        const int r = s.iOnKey(&iKey, &iNext, m_oNavigator);
        if (pNext) *pNext = iNext;
        m_iKeyAfter = iKey;
        return r;
    }
    std::string sFile() {
        std::ifstream in(m_sRoot + "/SYSTEM/TEK.INI", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    C_FakeBrokerChart* pBrokerChart(int iBox) { return dynamic_cast<C_FakeBrokerChart*>(m_pView->rBox(iBox).pChart()); }

    chartview::C_DaySource m_oSource;
    C_SHUTTLE m_oNavigator;
    int m_iMade = 0;
    int m_iKeyAfter = 0;
};

const char* const kDaily = "[通用/一般]\r\n日線類別=0\r\n日線乘子=1\r\n";

// Box 4 of a fresh layout shows the main broker's net buying; without a main
// broker the manager's default.
TEST_F(DayTekScreenKeys, BoxFourDefaultsToTheMainBrokersChart) {
    rScreen(kDaily, 77);
    EXPECT_EQ(m_pView->iGetDefaultChartId(3), 44);
    EXPECT_EQ(m_pView->iGetDefaultChartId(2), 6);
    ASSERT_TRUE(m_pScreen->bPrepare());
    ASSERT_NE(pBrokerChart(3), nullptr);
    EXPECT_EQ(pBrokerChart(3)->m_iBroker, 77);
    rScreen(kDaily, -1);
    EXPECT_EQ(m_pView->iGetDefaultChartId(3), 5);
}

// "主力券商切換" in the box's section: broker -1 whatever the main broker; C_TAB
// removes the key and the chart follows the main broker again, and back.
TEST_F(DayTekScreenKeys, TheMainBrokerSwitchOfABox) {
    const int aBrokers[] = {77, 88};
    rScreen(std::string(kDaily) + "[日  線~圖4]\r\n主力券商切換=1\r\n", 77, aBrokers, 2);
    ASSERT_TRUE(m_pScreen->bPrepare());
    ASSERT_NE(pBrokerChart(3), nullptr);
    EXPECT_EQ(pBrokerChart(3)->m_iBroker, -1);
    m_pView->vSelectBox(3 - m_pView->iCurrentBox());
    EXPECT_EQ(iPress(*m_pScreen, "C_TAB"), 0);
    ASSERT_NE(pBrokerChart(3), nullptr);
    EXPECT_EQ(pBrokerChart(3)->m_iBroker, 77);
    EXPECT_EQ(lReadInt(m_pTek.get(), "日  線~圖4", "主力券商切換", 0, -5), -5) << "the key is gone";
    EXPECT_EQ(iPress(*m_pScreen, "C_TAB"), 0);
    EXPECT_EQ(pBrokerChart(3)->m_iBroker, -1);
    EXPECT_EQ(lReadInt(m_pTek.get(), "日  線~圖4", "主力券商切換", 0, -5), 1);
}

// Paging through three brokers from index 0 goes to index 2 backwards; only
// the charts of the old broker follow; a main broker outside the list pages
// nowhere.
TEST_F(DayTekScreenKeys, BrokerPagingWrapsAndRebuildsOnlyTheOldBrokersCharts) {
    const int aBrokers[] = {11, 22, 33};
    FO_DAY_TEK_SCREEN& s = rScreen(std::string(kDaily) + "[日  線]\r\n視窗_1=44\r\n[日  線~圖1]\r\n主力券商切換=1\r\n", 11,
                                   aBrokers, 3);
    ASSERT_TRUE(s.bPrepare());
    ASSERT_EQ(s.m_iBrokerIndex, 0);
    ASSERT_NE(pBrokerChart(0), nullptr);
    ASSERT_NE(pBrokerChart(3), nullptr);
    EXPECT_EQ(iPress(s, "A_PGUP"), 0);
    EXPECT_EQ(s.m_iBrokerIndex, 2);
    EXPECT_EQ(m_pView->m_iMainBroker, 33);
    EXPECT_EQ(m_oNavigator.m_iChartBrokerId, 33);
    EXPECT_EQ(pBrokerChart(3)->m_iBroker, 33);
    EXPECT_EQ(pBrokerChart(0)->m_iBroker, -1) << "a box that does not follow the main broker stays";
    EXPECT_EQ(iPress(s, "A_PGDN"), 0);
    EXPECT_EQ(s.m_iBrokerIndex, 0);
    EXPECT_EQ(pBrokerChart(3)->m_iBroker, 11);

    FO_DAY_TEK_SCREEN& t = rScreen(kDaily, 99, aBrokers, 3);
    EXPECT_EQ(t.m_iBrokerIndex, -1);
    EXPECT_EQ(iPress(t, "A_PGUP"), 0);
    EXPECT_EQ(t.m_iBrokerIndex, -1);
    EXPECT_EQ(m_pView->m_iMainBroker, 99);
    EXPECT_FALSE(t.bSelectBroker(1));
}

// Only a day chart document reaches the broker charts.
TEST_F(DayTekScreenKeys, AnotherDocumentNeverReachesTheBrokerCharts) {
    rScreen(kDaily, 77);
    C_FakeTekDoc oDoc(oTestCommodity(2330));
    vFillDays(oDoc, 20);
    const T_IniSectionRef tSection(*m_pTek, "x~圖4");
    EXPECT_EQ(m_pView->pNewBrokerChart(44, 77, &oDoc, tSection), nullptr);
    std::unique_ptr<C_TEKCHART> p(m_pView->pNewChart(3, 44, "", &oDoc));
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(m_iMade, 0);
}

// The manager's charts of the indicator menu and the data-source ids are keyed.
TEST_F(DayTekScreenKeys, IndicatorKeysOfTheDayScreen) {
    FO_DAY_TEK_SCREEN& s = rScreen(kDaily);
    ASSERT_TRUE(s.bPrepare());
    const std::pair<const char*, int> cases[] = {{"HIDE_KEY_OPT_FC_OI_MONEY", 90}, {"HIDE_KEY_OPT_DEALER_OI_NUM", 95},
                                                 {"HIDE_KEY_INDEX_R", 62},         {"HIDE_KEY_CASH", 30},
                                                 {"A_K", 39},                      {"HIDE_KEY_RETAIL_COUNT", 88},
                                                 {"C_K", 44},                      {"HIDE_KEY_BKD_BUY_SELL", 275},
                                                 {"CA_S", 1000}};
    for (const auto& [pszKey, iId] : cases) {
        SCOPED_TRACE(pszKey);
        EXPECT_EQ(iPress(s, pszKey), 0);
        EXPECT_EQ(m_pView->iGetBoxChartId(m_pView->iCurrentBox()), iId);
    }
    EXPECT_EQ(m_pView->rBox(m_pView->iCurrentBox()).pChart(), nullptr) << "no class has id 1000: 圖表驅動器不存在";
}

// Ctrl+F3 marks the cursor bar (mode 11); ENTER shows the range statistics
// and keeps the mode for the next range; ESC leaves it. ENTER without the
// mode shows nothing.
TEST_F(DayTekScreenKeys, CtrlF3MarksTheFirstBarAndEnterShowsTheRange) {
    FO_DAY_TEK_SCREEN& s = rScreen(kDaily);
    ASSERT_TRUE(s.bPrepare());
    int iShown = 0;
    m_pView->m_fnWaitKey = [&] {
        ++iShown;
        return static_cast<int>(KEY_ESC);
    };
    EXPECT_EQ(iPress(s, "ENTER"), 0);
    EXPECT_EQ(iShown, 0);
    const int iLast = m_pView->iCursor();
    ASSERT_GT(iLast, 5);
    EXPECT_EQ(iPress(s, "C_F3"), 0);
    EXPECT_EQ(m_pView->m_iEditMode, 11);
    EXPECT_EQ(m_pView->m_iSavedCursor, iLast);
    for (int i = 0; i < 5; ++i) iPress(s, "LEFT");
    const std::vector<std::string> v = m_pView->vCollectRangeStatistics();
    ASSERT_GE(v.size(), 3u);
    EXPECT_EQ(v[2], "資料筆數\t6");
    EXPECT_EQ(iPress(s, "ENTER"), 0);
    EXPECT_EQ(iShown, 1);
    EXPECT_EQ(m_pView->m_iEditMode, 11) << "the same first bar serves again";
    EXPECT_EQ(iPress(s, "ENTER"), 0);
    EXPECT_EQ(iShown, 2);
    EXPECT_EQ(iPress(s, "ESC"), 0);
    EXPECT_EQ(m_pView->m_iEditMode, 0);
    EXPECT_EQ(iPress(s, "ENTER"), 0);
    EXPECT_EQ(iShown, 2);
}

// With OTHER_TEK on during trading on a LAN client the margin menu is not
// shown; off, it is shown, a row comes back as its key and ESC rebuilds.
TEST_F(DayTekScreenKeys, DataSourceMenusWaitForTheCloseWhereConfigured) {
    FO_DAY_TEK_SCREEN& s = rScreen(kDaily);
    ASSERT_TRUE(s.bPrepare());
    m_pHost = std::make_unique<guitest::C_SnapshotHost>(guitest::C_GuiScreenTest::m_pScreen);
    C_TradingPages oPages;
    N_Frame::vSetStockPageServices(&oPages);
    const bool bOtherTek = g_tConfig.bOtherTek;
    g_tConfig.bOtherTek = true;
    int iNext = -1;
    EXPECT_EQ(iPress(s, "A_A", &iNext), 0);
    ASSERT_EQ(oPages.m_vBoxes.size(), 1u);
    EXPECT_EQ(oPages.m_vBoxes[0], "盤中無法使用此計算.");
    g_tConfig.bOtherTek = false;
    m_pHost->vPost(iKeyNameToCodeSafe("A_C"));
    EXPECT_EQ(iPress(s, "A_A", &iNext), 1);
    EXPECT_EQ(m_iKeyAfter, iKeyNameToCodeSafe("A_C"));
    m_pHost->vPost(KEY_ESC);
    EXPECT_EQ(iPress(s, "A_Q", &iNext), 2);
    EXPECT_EQ(iNext, 172);
    g_tConfig.bOtherTek = bOtherTek;
}

// HIDE_KEY_L0 ... HIDE_KEY_L8, 50553 and HIDE_KEY_LF set the channel and
// store it in the screen settings.
TEST_F(DayTekScreenKeys, LinkageKeysSetAndStoreTheChannel) {
    FO_DAY_TEK_SCREEN& s = rScreen(kDaily);
    const std::pair<int, int> cases[] = {{iKeyNameToCodeSafe("HIDE_KEY_L3"), 3},
                                         {iKeyNameToCodeSafe("HIDE_KEY_L0"), 0},
                                         {50553, 9},
                                         {iKeyNameToCodeSafe("HIDE_KEY_LF"), -1}};
    for (const auto& [iKey, iChannel] : cases) {
        int k = iKey, iNext = -1;
        EXPECT_EQ(s.iOnKey(&k, &iNext, m_oNavigator), 0);
        EXPECT_EQ(s.m_iLinkChannel, iChannel);
        EXPECT_EQ(N_Frame::iLoadLinkChannel(), iChannel);
    }
}

// While the program leaves, a period key changes nothing on disk.
TEST_F(DayTekScreenKeys, NothingIsWrittenWhileTheProgramLeaves) {
    FO_DAY_TEK_SCREEN& s = rScreen(kDaily);
    const std::string sBefore = sFile();
    g_bExitAll = true;
    int iNext = -1;
    EXPECT_EQ(iPress(s, "A_2", &iNext), 2);
    vCloseDayScreen();
    EXPECT_EQ(sFile(), sBefore);
    g_bExitAll = false;
    FO_DAY_TEK_SCREEN& t = rScreen(kDaily);
    EXPECT_EQ(iPress(t, "A_2", &iNext), 2);
    EXPECT_NE(sFile().find("日線類別=1"), std::string::npos);
}

// The run loop registers a kind-2 commodity for push and releases it when it
// leaves; a listed stock is not registered.
TEST_F(DayTekScreenKeys, TheRunLoopReleasesItsPushRegistration) {
    C_KeysPushRecorder oRecorder;
    vSetCommodityPushSink(&oRecorder);
    for (uint16_t wKind : {2, 0}) {
        SCOPED_TRACE(wKind);
        oRecorder = C_KeysPushRecorder();
        FO_DAY_TEK_SCREEN& s = rScreen(kDaily);
        m_oNavigator.m_CurStock.tKey = tStockKey(2330, wKind);
        m_pHost = std::make_unique<guitest::C_SnapshotHost>(guitest::C_GuiScreenTest::m_pScreen);
        m_pHost->vPost(KEY_ESC);
        EXPECT_EQ(s.iRun(m_oNavigator), 145);
        EXPECT_EQ(oRecorder.m_iRegistered, wKind == 2 ? 1 : 0);
        EXPECT_EQ(oRecorder.m_iReleased, oRecorder.m_iRegistered);
    }
    vSetCommodityPushSink(nullptr);
}

// An emerging stock (old kind 112): the news and the price-volume table are
// refused (result 0, the next code left at the navigator's own), F9 does nothing.
TEST_F(DayTekScreenKeys, AnEmergingStockRefusesNewsAndThePriceVolumeTable) {
    vAddStock(tStockKey(6666, 112), 112, 6666, "興櫃股");
    vCloseDayScreen();
    vDestroyIniKeeper();
    std::ofstream(m_sRoot + "/SYSTEM/TEK.INI", std::ios::binary) << kDaily;
    vCreateIniKeeper();
    m_pTek = std::make_unique<C_IniRef>(sTaskFile("TEK.INI").c_str(), false);
    m_pView = std::make_unique<C_DAY_TEK_VIEW>(m_pTek.get(), nullptr, T_BoxRect{0, 0, 799, 599});
    m_pScreen = std::make_unique<FO_DAY_TEK_SCREEN>(C_Commodity(tStockKey(6666, 112)), m_pView.get(), nullptr, 0, false,
                                                    &m_oSource);
    ASSERT_TRUE(m_pScreen->pDoc()->m_oCommodity.bIsKind112());
    m_oNavigator.m_iScreenCode = 172;
    int iNext = -1;
    EXPECT_EQ(iPress(*m_pScreen, "A_F11", &iNext), 0);
    EXPECT_EQ(iNext, 172);
    EXPECT_EQ(iPress(*m_pScreen, "C_F5", &iNext), 0);
    EXPECT_EQ(iPress(*m_pScreen, "F9", &iNext), 0);
    EXPECT_EQ(iNext, -1);
}

}  // namespace

// Leaving a chart for the option tick chart hands it the current key as the
// navigator's option-panel key, the locator rebuilt from that key.
TEST(TekScreenServicesTest, ThePanelKeyIsTheNavigatorsCurrentKey) {
    C_SHUTTLE oNavigator;
    oNavigator.m_tSecondKey = tStockKey(1101);
    oNavigator.m_CurStock.tKey = tStockKey(2330, 4);
    rTekScreenServices().vSetPanelKey(oNavigator);
    EXPECT_EQ(oNavigator.m_tSecondKey, tStockKey(2330, 4));
    EXPECT_EQ(oNavigator.m_CurStock.tKey, tStockKey(2330, 4));
}

// '#' asks the broker picker over the chart's brokers; a chosen broker of the
// list becomes the main broker (its charts follow, the navigator keeps it);
// a cancelled pick or an id outside the list changes nothing.
TEST_F(DayTekScreenKeys, TheBrokerPickerChoosesTheMainBroker) {
    class C_Picker : public I_TekScreenServices {
    public:
        int iKeyInCommodity(int, C_SHUTTLE&) override { return 0; }
        void vSaveTaskState(C_SHUTTLE&) override {}
        bool bChooseBroker(const int* p, int n, int& iId) override {
            m_vOffered.assign(p, p + n);
            iId = m_iAnswer;
            return m_bChosen;
        }
        std::vector<int> m_vOffered;
        int m_iAnswer = 0;
        bool m_bChosen = false;
    } oPicker;
    vSetTekScreenServices(&oPicker);
    const int aBrokers[] = {11, 22, 33};
    const struct {
        bool bChosen;
        int iAnswer, iIndex, iMain;
    } kCases[] = {{true, 33, 2, 33}, {true, 22, 1, 22}, {false, 33, 0, 11}, {true, 99, 0, 11}};
    for (const auto& c : kCases) {
        FO_DAY_TEK_SCREEN& s = rScreen(kDaily, 11, aBrokers, 3);
        ASSERT_TRUE(s.bPrepare());
        m_oNavigator.m_iChartBrokerId = 11;
        oPicker.m_bChosen = c.bChosen;
        oPicker.m_iAnswer = c.iAnswer;
        oPicker.m_vOffered.clear();
        EXPECT_EQ(iPress(s, "#"), 0) << c.iAnswer;
        EXPECT_EQ(oPicker.m_vOffered, std::vector<int>({11, 22, 33}));
        EXPECT_EQ(s.m_iBrokerIndex, c.iIndex) << c.iAnswer;
        EXPECT_EQ(m_pView->m_iMainBroker, c.iMain) << c.iAnswer;
        EXPECT_EQ(m_oNavigator.m_iChartBrokerId, c.iMain) << c.iAnswer;
        ASSERT_NE(pBrokerChart(3), nullptr);
        EXPECT_EQ(pBrokerChart(3)->m_iBroker, c.iMain) << c.iAnswer;
    }
    // Without a broker list the picker is not asked.
    FO_DAY_TEK_SCREEN& t = rScreen(kDaily);
    ASSERT_TRUE(t.bPrepare());
    oPicker.m_vOffered = {1};
    EXPECT_EQ(iPress(t, "#"), 0);
    EXPECT_EQ(oPicker.m_vOffered, std::vector<int>({1}));
    vSetTekScreenServices(nullptr);
}
