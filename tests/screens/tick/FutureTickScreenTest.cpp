// The futures tick trend screen over the fake futures kernel: its areas,
// the keys the screen handles, the rebuild codes, linkage and the menus.
#include "support/FutureTickKernel.h"
#include "support/TickTestFixture.h"
#include "support/TypedCodeFakes.h"

#include "foundation/KeyCode.h"
#include "frame/MainMenu.h"
#include "frame/ScreenFrame.h"
#include "kernel/ApKernel.h"
#include "platform/Big5.h"
#include "screens/tick/FutureTickLists.h"
#include "screens/tick/FutureTickScreen.h"
#include "screens/tick/FutureTickSetting.h"
#include "screens/tick/FutureTickTrend.h"
#include "screens/tick/TickChart.h"
#include "shell/SystemConfig.h"
#include "shell/ScreenEntries.h"

#include <fstream>

using futfix::tContract;

namespace {

// Fixture for the screen tests: a fake kernel with two contracts, a navigator standing on the
// first, and a screen that is built from a saved settings file, as the values of a test reach it
// only that way.
class FutureScreenTest : public ticktest::C_TickScreenTest {
protected:
    void SetUp() override {
        vOpen("1280x1024", 16);
        m_tManager.vAdd(&m_tKernel);
        N_ApKernel::vSetLookupManager(&m_tManager);
        // Each contract is entered twice, under its own key and under a copy whose first key byte
        // is 0, so that a lookup by either finds a record, ticks and orders. The bare index
        // expressions create empty entries.
        for (const T_StockInfoKeys& k : {m_tTx, m_tTx2}) {
            T_StockInfoKeys c = k;
            c.abyKey[0] = 0;
            for (const T_StockInfoKeys& q : {k, c}) {
                m_tKernel.m_mRecords[q].mValues["參考價"] = 230450;
                m_tKernel.m_mSeries[q];
                m_tKernel.m_mOrders[q];
            }
        }
        m_nav.m_CurStock.tKey = m_tTx;
    }
    void TearDown() override {
        // The screen goes first: it saves its settings as it is destroyed and was built on the
        // navigator, so the lookup manager and the base fixture must still be in place.
        m_pScreen.reset();
        N_ApKernel::vSetLookupManager(nullptr);
        ticktest::C_TickScreenTest::TearDown();
    }
    // The settings file with the record's values, then the screen built on it.
    C_FutureTickScreen& rBuild(const T_TTickSetting& s) {
        m_pScreen.reset();  // the screen saves its set when it goes
        // Written only after the old screen has gone; the other way round, its parting save would
        // replace these values.
        EXPECT_TRUE(bSaveTTickSetting(s));
        m_pScreen = std::make_unique<C_FutureTickScreen>(&m_nav);
        // The fonts are set by hand because these tests build the screen directly and do not go
        // through RT_TTick, which chooses them.
        m_pScreen->m_iPanelFont = m_pScreen->m_iPanelFont2 = 16;
        EXPECT_TRUE(m_pScreen->bBuildAreas());
        // The reference is good only until the next rBuild or TearDown, which destroys the screen
        // behind it.
        return *m_pScreen;
    }
    futfix::C_Kernel m_tKernel{"台指"};
    tickfake::C_Manager m_tManager;
    futfix::C_FakeServices m_tServices;
    const T_StockInfoKeys m_tTx = tContract(0x94, 1, 0x61);
    const T_StockInfoKeys m_tTx2 = tContract(0x94, 1, 0x62);
    std::unique_ptr<C_FutureTickScreen> m_pScreen;
};

}  // namespace

TEST_F(FutureScreenTest, OneOrTwoAreasAndTheInactiveAreasCommodity) {
    T_TTickSetting s;
    C_FutureTickScreen& a = rBuild(s);
    // One area takes the full width of 1280 pixels, 0 to 1279. With two areas the left edge moves
    // to 1, and the lower area begins on the row right after the upper one.
    EXPECT_EQ(a.m_aArea[0].iLeft, 0);
    EXPECT_EQ(a.m_aArea[0].iRight, 1279);
    ASSERT_TRUE(a.m_apTrend[0]);
    EXPECT_FALSE(a.m_apTrend[1]);
    EXPECT_EQ(a.m_pFrame->m_iMode, 5) << "frame flags 15";

    s.iScreenNumber = 1;
    s.atKey[1] = T_StockInfoKeys();
    C_FutureTickScreen& b = rBuild(s);
    ASSERT_TRUE(b.m_apTrend[0] && b.m_apTrend[1]);
    EXPECT_EQ(b.m_aArea[0].iLeft, 1);
    EXPECT_EQ(b.m_aArea[1].iTop, b.m_aArea[0].iBottom + 1);
    EXPECT_EQ(b.m_apTrend[1]->rGetCommodityKey().abyKey[0], 0x61) << "an all-zero saved key: the navigator's";

    s.atKey[1] = m_tTx2;
    // The second contract is listed as known before the screen is built, so that the inactive area
    // can take its saved key.
    m_tServices.m_vKnown = {m_tTx2};
    C_FutureTickScreen& c = rBuild(s);
    EXPECT_EQ(c.m_apTrend[1]->rGetCommodityKey().abyKey[0], 0x62) << "the inactive area shows its own";
    EXPECT_EQ(c.m_apTrend[0]->rGetCommodityKey().abyKey[0], 0x61) << "the active area the navigator's";
}

TEST_F(FutureScreenTest, InsOnAListInTheLowerAreaKeepsThatList) {
    T_TTickSetting s;
    s.iScreenNumber = 1;
    s.iActiveScreen = 1;
    s.aiFunctionType[1] = 1;
    C_FutureTickScreen& a = rBuild(s);
    ASSERT_TRUE(a.m_apList[1]);
    // INS changes nothing by itself: it answers the rebuild code of the list shown, 423 for kind
    // 1, and iApplyResult then stores that kind and turns the code into 145.
    const int32_t r = a.iDispatchKey(KEY_INS);
    EXPECT_EQ(r, 423);
    EXPECT_EQ(a.iApplyResult(r), 145);
    // The switch to one area also moves the active area from 1 to 0, so the kind has to end up in
    // slot 0; left in slot 1 it would not be shown.
    EXPECT_EQ(a.m_pSetting->iScreenNumber, 0);
    EXPECT_EQ(a.m_pSetting->iActiveScreen, 0);
    EXPECT_EQ(a.m_pSetting->aiFunctionType[0], 1) << "one area showing the same list";
}

TEST_F(FutureScreenTest, AClickSwitchesOnlyFromTheInactiveArea) {
    T_TTickSetting s;
    s.iScreenNumber = 1;
    C_FutureTickScreen& a = rBuild(s);
    // A copy of the lower area's edges, used to place the pointer for both clicks.
    const T_TTickRect r1 = a.m_aArea[1];
    a.m_iMouseX = r1.iLeft + 20;
    a.m_iMouseY = a.m_aArea[0].iTop + 40;
    a.iDispatchKey(MOUSE_LBUTTON_DOWN);
    EXPECT_EQ(a.m_pSetting->iActiveScreen, 0) << "a click in the active area";
    // This row is the last one of the upper, active area, since the lower area starts one below
    // it. A click there still counts for the lower area.
    a.m_iMouseY = r1.iTop - 1;
    a.iDispatchKey(MOUSE_LBUTTON_DOWN);
    EXPECT_EQ(a.m_pSetting->iActiveScreen, 1) << "one pixel of slack";
    // From the lower area the same key leads back to the upper one.
    a.iDispatchKey(265);  // S_TAB
    EXPECT_EQ(a.m_pSetting->iActiveScreen, 0);
}

TEST_F(FutureScreenTest, RebuildCodesSetTheActiveAreasKind) {
    T_TTickSetting s;
    C_FutureTickScreen& a = rBuild(s);
    struct T_Case {
        int32_t r, iResult, iKind;
    } const cases[] = {{423, 145, 1}, {424, 145, 2}, {425, 145, 3}, {145, 145, 0}, {144, 144, 0}, {-1, -1, 0}};
    // The cases run in order on one screen. 423, 424 and 425 set kinds 1, 2 and 3 and all answer
    // 145; a plain 145 then takes the kind from 3 back to 0, and 144 and -1 pass through
    // unchanged.
    for (const T_Case& c : cases) {
        EXPECT_EQ(a.iApplyResult(c.r), c.iResult) << c.r;
        EXPECT_EQ(a.m_pSetting->aiFunctionType[0], c.iKind) << c.r;
    }
    a.m_pSetting->aiFunctionType[0] = 2;
    // The other direction: kind 2 gives the code that would set kind 2 again.
    EXPECT_EQ(a.iRebuildCode(), 424);
}

TEST_F(FutureScreenTest, ScreenKeys) {
    T_TTickSetting s;
    C_FutureTickScreen& a = rBuild(s);
    const uint8_t aSteps[] = {4, 2, 0, 15};
    // Each press moves on from the flag the last one left, so the order matters: 4, 2, 0 and then
    // 15.
    for (uint8_t c : aSteps) {
        EXPECT_EQ(a.iDispatchKey('L'), 145);
        EXPECT_EQ(a.m_pSetting->cLowerFlag, c);
    }
    EXPECT_EQ(a.iDispatchKey(596), 145);  // C_T
    EXPECT_EQ(a.m_pSetting->abMultipleTickFlag[0], 1);
    EXPECT_EQ(a.iDispatchKey(KEY_F1 + 7), 172);
    EXPECT_EQ(a.iDispatchKey(KEY_F1 + 8), 173);
    EXPECT_EQ(a.iDispatchKey(KEY_CLOSING), 101);
    // A point inside the chart that is not one of the hot areas. A double click there answers 172,
    // the same as KEY_F1 + 7 above.
    a.m_iMouseX = 600;
    a.m_iMouseY = 300;
    EXPECT_EQ(a.iDispatchKey(MOUSE_LBUTTON_DBLCLK), 172) << "outside the hot areas";
    EXPECT_EQ(a.iDispatchKey(KEY_ESC), 144);
}

// A typed number that names no commodity (a user-sector number among them)
// ends neither the tick trend nor a list: the typed-code entry of a tick
// screen knows no sectors; a typed stock opens its tick screen.
TEST_F(FutureScreenTest, TypedNumbersThatNameNothingKeepEveryAreaKind) {
    typedtest::C_OneTypedStock codes("2317", 2317);
    for (int32_t iKind : {0, 1, 2, 3}) {
        SCOPED_TRACE(iKind);
        T_TTickSetting s;
        s.aiFunctionType[0] = iKind;
        // The round before ended on stock 2317, so the navigator is put back on the futures
        // contract.
        m_nav.m_CurStock.tKey = m_tTx;
        C_FutureTickScreen& a = rBuild(s);
        // The rest of the number is queued before the first digit is dispatched, because the entry
        // that digit opens reads the following keys from the host. Together they make 326, which
        // names nothing.
        for (int32_t c : {'2', '6'}) m_pHost->vPost(c);
        m_pHost->vPost(KEY_ENTER);
        EXPECT_EQ(a.iDispatchKey('3'), -1);
        // After the 2 dispatched below, these make 2317, the one code that the fake knows.
        for (int32_t c : {'3', '1', '7'}) m_pHost->vPost(c);
        m_pHost->vPost(KEY_ENTER);
        EXPECT_EQ(a.iDispatchKey('2'), 145);
        EXPECT_EQ(m_nav.m_CurStock.tKey.wCode(), 2317);
    }
}

// A double click on the news line opens the news viewer and rebuilds the
// screen; on a LAN client only the first screen opens the viewer.
TEST_F(FutureScreenTest, TheNewsLineOpensTheViewerOnALanClientOnlyOnTheFirstScreen) {
    T_TTickSetting s;
    C_FutureTickScreen& a = rBuild(s);
    ASSERT_EQ(a.m_pFrame->m_iMode, 5);
    const N_Frame::T_FrameRect& r = a.m_pFrame->m_rcMarquee;
    // The middle of the news line. The hit test must answer 0 there, so that the double click is
    // not taken for one of the frame's own items.
    a.m_iMouseX = (r.left + r.right) / 2;
    a.m_iMouseY = (r.top + r.bottom) / 2;
    ASSERT_EQ(0, a.m_pFrame->iHitTest(a.m_iMouseX, a.m_iMouseY));
    int nNews = 0;
    // Replaces the viewer with a counter, so that opening it can be checked without showing
    // anything.
    vRegisterEntry("vShowRealtimeNewsViewer", [&nNews](T_EntryCall&) { return ++nNews, 0; });
    const T_LanSettings tLan = g_tLan;
    struct T_Case {
        bool bLan, bClient;
        int iScreen, nViewers;
    };
    // In order: no LAN, the LAN's data server, a LAN client on its first screen, and a client on
    // its second. Only the last opens no viewer, while the answer is 145 for all four.
    const T_Case aCases[] = {{false, false, 1, 1}, {true, false, 1, 1}, {true, true, 0, 1}, {true, true, 1, 0}};
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.iScreen);
        g_tLan.bNetware = c.bLan;
        g_tLan.bDataServer = c.bLan && !c.bClient;
        m_pHost->m_iScreen = c.iScreen;
        nNews = 0;
        EXPECT_EQ(a.iDispatchKey(MOUSE_LBUTTON_DBLCLK), 145);
        EXPECT_EQ(nNews, c.nViewers);
    }
    m_pHost->m_iScreen = 0;
    g_tLan = tLan;
    // The counter refers to a local variable of this test, so the entry must be emptied before the
    // test ends. The LAN settings and the screen number are put back for the same reason: later
    // code would see them.
    vRegisterEntry("vShowRealtimeNewsViewer", {});
}

TEST_F(FutureScreenTest, LinkageMessageOfAnotherContractEndsWithItsCode) {
    T_TTickSetting s;
    C_FutureTickScreen& a = rBuild(s);
    T_CommodityLocator other;
    other.tKey = m_tTx2;
    T_CommodityLocator same;
    same.tKey = m_tTx;
    m_svc.m_mLinkTexts["TX2"] = other;
    m_svc.m_mLinkTexts["TX1"] = same;
    EXPECT_EQ(a.iTakeLinkageMessage("走勢畫面,145,TX1"), -1) << "the current contract changes nothing";
    // The message has three parts: the kind of screen, a decimal code and a commodity text. When
    // the contract is another one, the code in the middle becomes the result.
    EXPECT_EQ(a.iTakeLinkageMessage("走勢畫面,145,TX2"), 145);
    EXPECT_EQ(m_nav.m_CurStock.tKey.abyKey[0], 0x62);
    EXPECT_EQ(m_nav.rLinkageMark(), 1);
    // The navigator now stands on TX2, so TX1 would be a change here. The -1 therefore comes from
    // the form of the message and not from an unchanged contract.
    EXPECT_EQ(a.iTakeLinkageMessage("技術分析,TX1"), -1);
    EXPECT_EQ(a.iTakeLinkageMessage("走勢畫面,abc,TX1"), -1) << "a code that is not decimal";
}

TEST_F(FutureScreenTest, FullMenuHoldsAreaSwitchOnlyWithTwoAreas) {
    T_TTickSetting s;
    C_FutureTickScreen& a = rBuild(s);
    // The arguments are full or short menu, number of areas and link group. A group of -1 means
    // none, so the menu offers to open a linked window; with group 3 it offers to close it.
    const std::string s1 = a.m_apTrend[0]->sMenuText(true, 1, -1);
    const std::string s2 = a.m_apTrend[0]->sMenuText(true, 2, 3);
    EXPECT_EQ(s1.find("雙視窗切換"), std::string::npos);
    EXPECT_NE(s2.find("\t<Item Return='S_TAB'\tHotKey='S_TAB'>雙視窗切換</Item>"), std::string::npos);
    EXPECT_NE(s1.find("開啟連動視窗"), std::string::npos);
    EXPECT_NE(s2.find("關閉連動視窗"), std::string::npos);
    // A search for the last match limited to position 0 finds the text only at the very start.
    EXPECT_EQ(s1.rfind("<Menu>", 0), 0u);
    const std::string sShort = a.m_apTrend[0]->sMenuText(false, 1, -1);
    EXPECT_EQ(sShort.find("SubMenu='主畫面'"), std::string::npos) << "the short menu is flat";
    EXPECT_NE(sShort.find("游標位置顯示"), std::string::npos);
}

// The menus byte for byte against golden texts written from the screen's
// menu lists (UTF-8, one element a line; "@LAYOUT@" stands for the layout
// submenu, which follows the installed scenarios).
TEST_F(FutureScreenTest, MenusEqualTheirGoldenBytes) {
    struct T_Case {
        bool bFull;
        int iAreas;
        int iLinkGroup;
        const char* pszFile;
    };
    const T_Case atCases[] = {
        {true, 1, -1, "ttick_menu_full_one_area.txt"},
        {true, 2, 3, "ttick_menu_full_two_areas.txt"},
        {false, 1, -1, "ttick_menu_short.txt"},
    };
    T_TTickSetting s;
    C_FutureTickScreen& a = rBuild(s);
    std::string sLayout;
    // Made at run time and already in Big5, so it goes into the golden text as it is, while the
    // other lines are converted from UTF-8.
    N_Frame::vAppendLayoutMenu(sLayout);
    for (const T_Case& c : atCases) {
        SCOPED_TRACE(c.pszFile);
        std::ifstream f(std::string(TQ_TEST_DATA_DIR "/") + c.pszFile);
        ASSERT_TRUE(f);
        std::string sGolden, sLine;
        while (std::getline(f, sLine)) sGolden += sLine == "@LAYOUT@" ? sLayout : N_Platform::sUtf8ToBig5(sLine);
        const std::string sMenu = a.m_apTrend[0]->sMenuText(c.bFull, c.iAreas, c.iLinkGroup);
        // Compared in UTF-8 first so that a failure prints readable text; the next check compares
        // the Big5 bytes themselves.
        EXPECT_EQ(N_Platform::sBig5ToUtf8(sMenu), N_Platform::sBig5ToUtf8(sGolden));
        EXPECT_TRUE(sMenu == sGolden) << "the bytes differ";
    }
}

TEST_F(FutureScreenTest, EntryChoosesThePanelFontAndRestoresTheThirdFont) {
    // Both sizes are set beforehand, so the third font can be compared with its old size of 20
    // after the screen has run with its own choice.
    ASSERT_TRUE(bSetFontSize(40));
    ASSERT_TRUE(bSetThirdFontSize(20));
    m_pHost->vPost(KEY_CLOSING);  // the loop ends at once with 101
    EXPECT_EQ(RT_TTick(&m_nav), 101);
    EXPECT_EQ(iGetThirdFontSize(), 20);
    T_TTickSetting s;
    // RT_TTick has destroyed its screen by now, and the file must hold the key that was current.
    ASSERT_TRUE(bLoadTTickSetting(s));
    EXPECT_EQ(s.atKey[0].abyKey[0], 0x61) << "the area's key saved on the way out";
}
