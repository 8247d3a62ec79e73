// The multi-chart layout over two stocks of a fake name table on a headless
// screen of 1024 x 768: the panes a "multitek.ini" gives, what leaving
// writes back, where each pane takes its commodity from, the layout keys,
// the mouse's pane choice and a pane that switches between day and minute
// bars in place.
#include "chart/view/MultiTekLayout.h"

#include "support/ChartViewFixture.h"
#include "support/ChartTestScreen.h"
#include "support/FakeNameDirectory.h"
#include "support/FakeRecordKernel.h"

#include "chart/framework/ChartRegistry.h"
#include "chart/view/TekScreen.h"
#include "chart/view/TekView.h"
#include "chart/framework/TekDoc.h"
#include "foundation/KeyCode.h"
#include "display/KeyNameTable.h"
#include "display/TextTarget.h"
#include "foundation/AppFolders.h"
#include "foundation/IniKeeper.h"
#include "kernel/ApKernel.h"
#include "kernel/Commodity.h"
#include "kernel/KernelLookup.h"
#include "lists/Shuttle.h"
#include "platform/WinPath.h"

#include "shell/ExitCheck.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using chartview::tStockKey;

// The layout with the menu's answer given and its pane choice reachable.
class C_TestLayout : public C_MultiTekLayout {
public:
    int iChooseLayout() override {
        ++m_iMenus;
        return m_iChoice;
    }
    void vSetCurrent(int i) { m_iCurrent = i; }
    int m_iChoice = -1;
    int m_iMenus = 0;
};

// A typed code moves the navigator to 2317.
class C_TypedCode : public I_TekScreenServices {
public:
    int iKeyInCommodity(int, C_SHUTTLE& n) override {
        n.m_CurStock.vClear();
        n.m_CurStock.tKey = tStockKey(2317);
        return 4;
    }
    void vSaveTaskState(C_SHUTTLE&) override {}
};

class MultiTekLayout : public C_ChartRootTest {
protected:
    void SetUp() override {
        C_ChartRootTest::SetUp();
        vScreen("1024x768");
        m_oNames.vAdd(0, 2317, "2317", "鴻海", 2);
        m_oNames.vAdd(0, 2330, "2330", "台積電", 2);
        m_oKernel.m_mRecords[tStockKey(2317)] = {"2317", "鴻海", 0, 0, 0, 0.0, true};
        m_oKernel.m_mRecords[tStockKey(2330)] = {"2330", "台積電", 0, 0, 0, 0.0, true};
        m_oManager.vAdd(&m_oKernel);
        N_ApKernel::vSetLookupManager(&m_oManager);
        m_oNavigator.m_CurStock.tKey = tStockKey(2330);
    }
    void TearDown() override {
        vSetTekScreenServices(nullptr);
        N_ApKernel::vSetLookupManager(nullptr);
        C_ChartRootTest::TearDown();
    }
    std::string sLayoutPath() const { return sTaskFile("multitek.ini"); }
    std::string sLayoutFile() const { return m_sRoot + "/SYSTEM/multitek.ini"; }
    void vWriteLayout(const std::string& sText) {
        // The keeper lets go of its copy first (it writes it back), then reads the file anew.
        vDestroyIniKeeper();
        std::ofstream(sLayoutFile(), std::ios::binary) << sText;
        vCreateIniKeeper();
    }
    std::string sReadLayout() const {
        std::ifstream in(sLayoutFile(), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    static std::string sCodeOf(const C_MultiTekLayout& l, int i) {
        const T_MultiTekPane* p = l.pPane(i);
        if (!p || !p->pScreen() || !p->pScreen()->pDoc()) return "-";
        return p->pScreen()->pDoc()->m_oCommodity.sGetCode();
    }
    void vKeys(std::initializer_list<int> keys) {
        for (int k : keys) m_pHost->vPost(k);
    }
    static std::string sKeyText(uint16_t wCode) { return T_StockInfoKeys::sKeyText(tStockKey(wCode)); }

    C_FakeNameDirectory m_oNames;
    C_FakeRecordKernel m_oKernel{"上市", 0, "TW"};
    chartview::C_Manager m_oManager;
    C_SHUTTLE m_oNavigator;
};

// Without the file: two day panes, the upper and the lower half, both on the
// caller's commodity; leaving writes the count, the three codes and the
// commodities (the third pane has none).
TEST_F(MultiTekLayout, WithoutTheFileTwoDayPanesAndLeavingWritesThem) {
    C_TestLayout l;
    ASSERT_TRUE(l.bLoad(sLayoutPath()));
    vKeys({KEY_ESC});
    EXPECT_EQ(l.iRun(m_oNavigator), 145);
    ASSERT_EQ(l.iCount(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(l.rRect(i).left, 0);
        EXPECT_EQ(l.rRect(i).right, 1024);
        EXPECT_EQ(l.rRect(i).top, i * 384);
        EXPECT_EQ(l.rRect(i).bottom, (i + 1) * 384);
        EXPECT_EQ(l.iScreenCode(i), 172);
        EXPECT_EQ(sCodeOf(l, i), "2330");
        ASSERT_NE(l.pPane(i)->pView(), nullptr);
        EXPECT_EQ(l.pPane(i)->pScreen()->m_iScreenCode, 172);
    }
    EXPECT_EQ(l.pPane(2), nullptr);
    ASSERT_TRUE(l.bSave());
    const std::string s = sReadLayout();
    for (const std::string& e : {std::string("視窗排列=1"), std::string("Tek1=172"), std::string("Tek2=172"),
                                 std::string("Tek3=172"), "CZID1=" + sKeyText(2330) + "\r\n",
                                 "CZID2=" + sKeyText(2330) + "\r\n", std::string("CZID3=\r\n")})
        EXPECT_NE(s.find(e), std::string::npos) << e << " in\n" << s;
}

// The stored count and the screen's height give the panes; the last pane
// takes what the division leaves.
TEST_F(MultiTekLayout, PaneRectanglesOfTheCountAndTheHeight) {
    struct Row {
        const char* pszFile;
        const char* pszScreen;
        int iCount;
        int aiEdges[4];
    };
    const Row rows[] = {
        {"[通用]\r\n視窗排列=0\r\n", "1024x768", 1, {0, 768}},
        {"[通用]\r\n視窗排列=1\r\n", "1024x768", 2, {0, 384, 768}},
        {"[通用]\r\n視窗排列=7\r\n", "1024x768", 3, {0, 256, 512, 768}},
        {"[通用]\r\n視窗排列=2\r\n", "1024x767", 3, {0, 255, 510, 767}},
        {"[通用]\r\n視窗排列=\r\n", "1024x768", 2, {0, 384, 768}},     // empty: the default
        {"[通用]\r\n視窗排列=two\r\n", "1024x768", 1, {0, 768}},       // not a number: 0
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.pszFile << r.pszScreen);
        vDropScreen();
        vScreen(r.pszScreen);
        vWriteLayout(r.pszFile);
        C_TestLayout l;
        ASSERT_TRUE(l.bLoad(sLayoutPath()));
        ASSERT_EQ(l.iCount(), r.iCount);
        for (int i = 0; i < r.iCount; ++i) {
            EXPECT_EQ(l.rRect(i).top, r.aiEdges[i]);
            EXPECT_EQ(l.rRect(i).bottom, r.aiEdges[i + 1]);
            EXPECT_EQ(l.rRect(i).right, 1024);
        }
    }
}

// Where each pane takes its commodity: without the reload flag all follow
// the caller; with it the first pane follows the caller and a further one
// its stored commodity, or the caller's when it stores none; right after a
// count change every pane takes its stored one, an empty one the first
// pane's (copied into its slot).
TEST_F(MultiTekLayout, TheReloadFlagAndTheCountChangeChooseThePanesCommodities) {
    const std::string sFile = "[通用]\r\n視窗排列=2\r\nCZID1=" + sKeyText(2317) + "\r\nCZID2=" + sKeyText(2317) +
                              "\r\nCZID3=\r\n";
    struct Row {
        bool bReload;
        bool bCountChanged;
        const char* apszCodes[3];
    };
    const Row rows[] = {
        {false, false, {"2330", "2330", "2330"}},
        {true, false, {"2330", "2317", "2330"}},
        {true, true, {"2317", "2317", "2317"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.bReload << r.bCountChanged);
        vWriteLayout(sFile);
        C_TestLayout l;
        ASSERT_TRUE(l.bLoad(sLayoutPath()));
        if (r.bCountChanged) {
            // Two panes, then the menu's three.
            l.vArrangePanes(1);
            l.m_iChoice = 2;
            int iNext = 0;
            ASSERT_EQ(l.iOnKey(iKeyNameToCodeSafe("C_INS"), &iNext), 2);
            l.vArrangePanes(2);
        }
        m_oNavigator.m_bySettingsReload = r.bReload;
        ASSERT_TRUE(l.bPrepare(m_oNavigator));
        for (int i = 0; i < 3; ++i) EXPECT_EQ(sCodeOf(l, i), r.apszCodes[i]) << "pane " << i;
        if (r.bCountChanged) {
            EXPECT_EQ(l.sStoredCommodity(2), sKeyText(2317));
        }
    }
}

// C_INS: the present count or no choice changes nothing; another count
// moves a current pane beyond it to the last one and asks for the layout
// again.
TEST_F(MultiTekLayout, TheLayoutMenu) {
    struct Row {
        int iCount, iCurrent, iChoice;
        int iResult, iNewCount, iNewCurrent;
    };
    const Row rows[] = {
        {2, 1, 1, 1, 2, 1},   // the present count
        {2, 1, -1, 1, 2, 1},  // cancelled
        {2, 1, 7, 1, 2, 1},   // no such item
        {3, 2, 0, 2, 1, 0},   // one pane while the third is current
        {1, 0, 2, 2, 3, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.iCount << " " << r.iCurrent << " " << r.iChoice);
        C_TestLayout l;
        l.vArrangePanes(r.iCount - 1);
        l.vSetCurrent(r.iCurrent);
        l.m_iChoice = r.iChoice;
        int iNext = -5;
        EXPECT_EQ(l.iOnKey(iKeyNameToCodeSafe("C_INS"), &iNext), r.iResult);
        EXPECT_EQ(l.iCount(), r.iNewCount);
        EXPECT_EQ(l.iCurrent(), r.iNewCurrent);
        EXPECT_EQ(iNext, -5);
    }
    // The menu itself: its second item is two panes.
    C_MultiTekLayout l;
    vKeys({KEY_DOWN, KEY_ENTER});
    EXPECT_EQ(l.iChooseLayout(), 1);
}

// A press picks the pane under the mouse (top rows inside, bottom rows
// outside) and still reaches that pane; a press outside every pane is
// taken by the layout.
TEST_F(MultiTekLayout, APressPicksThePaneUnderTheMouse) {
    struct Row {
        int x, y;
        int iResult, iCurrent;
    };
    const Row rows[] = {
        {10, 384, 0, 1}, {10, 383, 0, 0}, {1023, 767, 0, 1}, {0, 0, 0, 0}, {1024, 100, 1, 0}, {10, 768, 1, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.x << "," << r.y);
        C_TestLayout l;
        l.vArrangePanes(1);
        m_pHost->vPost(MOUSE_MOVE, 0, r.x, r.y);
        int iNext = 0;
        EXPECT_EQ(l.iOnKey(MOUSE_LBUTTON_DOWN, &iNext), r.iResult);
        EXPECT_EQ(l.iCurrent(), r.iCurrent);
    }
}

// The keys that leave: ESC by the current pane's list, F8 and F9 the full
// screen charts; C_TAB steps the current pane round, C_F6 is swallowed.
TEST_F(MultiTekLayout, LayoutKeys) {
    C_TestLayout l;
    ASSERT_TRUE(l.bLoad(sLayoutPath()));
    ASSERT_TRUE(l.bPrepare(m_oNavigator));
    struct Row {
        int iMode;  // 0 plain, 1 typed codes, 2 world indexes, 3 international finance
        int iKey;
        int iResult, iNext;
    };
    const Row rows[] = {
        {0, KEY_ESC, 3, 145},    {1, KEY_ESC, 3, 142},     {2, KEY_ESC, 3, 492},
        {3, KEY_ESC, 3, 473},    {0, KEY_F1 + 7, 3, 172},  {0, KEY_F1 + 8, 3, 173},
        {0, iKeyNameToCodeSafe("C_F6"), 1, -1}, {0, 'Q', 0, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.iMode << " key " << r.iKey);
        C_SHUTTLE& n = *l.pNavigator(0);
        n.m_iSectorMode = r.iMode == 1;
        n.m_vSectorKinds.assign(1, T_SectorKind{});
        n.m_iSectorIndex = 0;
        n.m_aLists[0].m_iListType = r.iMode == 2 ? 24 : r.iMode == 3 ? 16 : 1;
        n.m_iActiveList = 0;
        int iNext = -1;
        EXPECT_EQ(l.iOnKey(r.iKey, &iNext), r.iResult);
        EXPECT_EQ(iNext, r.iNext);
    }
    int iNext = -1;
    for (int iExpected : {1, 0, 1}) {
        EXPECT_EQ(l.iOnKey(iKeyNameToCodeSafe("C_TAB"), &iNext), 1);
        EXPECT_EQ(l.iCurrent(), iExpected);
    }
    // The current pane's frame is yellow, the other's black.
    EXPECT_EQ(dwAt(500, 384), dwPal(14));
    EXPECT_EQ(dwAt(500, 383), dwPal(0));
}

// A pane whose day chart asks for minute bars becomes a minute chart in
// place; the other pane stays; leaving stores the new code.
TEST_F(MultiTekLayout, APaneAskingForTheMinuteChartBecomesOneInPlace) {
    C_TestLayout l;
    ASSERT_TRUE(l.bLoad(sLayoutPath()));
    vKeys({iKeyNameToCodeSafe("C_TAB"), iKeyNameToCodeSafe("A_4"), KEY_ESC});
    EXPECT_EQ(l.iRun(m_oNavigator), 145);
    EXPECT_EQ(l.iScreenCode(0), 172);
    EXPECT_EQ(l.iScreenCode(1), 173);
    ASSERT_NE(l.pPane(1), nullptr);
    EXPECT_EQ(l.pPane(1)->pScreen()->m_iScreenCode, 173);
    EXPECT_EQ(l.pPane(1)->pScreen()->pDoc()->m_sTitle, "五分線");
    EXPECT_EQ(l.pPane(0)->pScreen()->m_iScreenCode, 172);
    EXPECT_EQ(sCodeOf(l, 1), "2330");
    l.bSave();
    EXPECT_NE(sReadLayout().find("Tek2=173"), std::string::npos) << sReadLayout();
}

// The closing code passes the layout to the current pane, which leaves with
// 101; the caller's navigator becomes that pane's, on the commodity the
// pane moved to.
TEST_F(MultiTekLayout, TheClosingCodeLeavesWithTheCurrentPanesNavigator) {
    C_TypedCode oServices;
    vSetTekScreenServices(&oServices);
    C_TestLayout l;
    ASSERT_TRUE(l.bLoad(sLayoutPath()));
    vKeys({iKeyNameToCodeSafe("C_TAB"), '5', KEY_CLOSING});
    EXPECT_EQ(l.iRun(m_oNavigator), 101);
    EXPECT_EQ(sCodeOf(l, 0), "2330");
    EXPECT_EQ(sCodeOf(l, 1), "2317") << "the typed code moved the lower pane";
    EXPECT_EQ(m_oNavigator.m_CurStock.tKey, tStockKey(2317));
    l.bSave();
    const std::string s = sReadLayout();
    EXPECT_NE(s.find("CZID1=" + sKeyText(2330) + "\r\n"), std::string::npos) << s;
    EXPECT_NE(s.find("CZID2=" + sKeyText(2317) + "\r\n"), std::string::npos) << s;
}

// The screen writes its layout when it is left, unless the program is
// leaving.
TEST_F(MultiTekLayout, TheLayoutIsWrittenUnlessTheProgramIsLeaving) {
    for (bool bLeaving : {false, true}) {
        SCOPED_TRACE(bLeaving);
        std::filesystem::remove(sLayoutFile());
        vKeys({KEY_ESC});
        g_bExitAll = bLeaving;
        iMultiTekMain(m_oNavigator);
        g_bExitAll = false;
        vDestroyIniKeeper();  // what the keeper holds goes to its file
        vCreateIniKeeper();
        EXPECT_EQ(std::filesystem::exists(sLayoutFile()), !bLeaving);
    }
}

// A caller whose commodity does not resolve (a typed code no table has):
// no pane, 144.
TEST_F(MultiTekLayout, AnUnknownCommodityGives144) {
    T_SectorKind k;
    std::strcpy(k.szText, "ZZZ9");
    m_oNavigator.m_vSectorKinds.assign(1, k);
    m_oNavigator.m_iSectorMode = 1;
    m_oNavigator.m_iSectorIndex = 0;
    C_TestLayout l;
    ASSERT_TRUE(l.bLoad(sLayoutPath()));
    EXPECT_EQ(l.iRun(m_oNavigator), 144);
    EXPECT_EQ(iMultiTekMain(m_oNavigator), 144);
}

// The stored form of a navigator's commodity.
TEST_F(MultiTekLayout, StoredCommodityTexts) {
    C_SHUTTLE n;
    n.m_CurStock.tKey = tStockKey(2330);
    EXPECT_EQ(sNavigatorCommodityText(n), sKeyText(2330));
    n.m_aLists[0].m_iListType = 24;
    n.vSetCurId(T_IdText(12, "NIKKEI225_INDEX_OF_TOKYO_EXCHANGE"));
    EXPECT_EQ(sNavigatorCommodityText(n), "12,NIKKEI225_INDEX_OF_TOKYO_E") << "cut to 29";
    n.m_iSectorMode = 1;
    T_SectorKind k;
    std::strcpy(k.szText, "M_010300");
    n.m_vSectorKinds.assign(1, k);
    n.m_iSectorIndex = 0;
    EXPECT_EQ(sNavigatorCommodityText(n), "M_010300");
}

}  // namespace
