// The task state as the program wires it: the cycle builds and frees the
// table, the per-screen loop's restore puts the screen to reopen and the
// list type into its shuttle, and task files keep still during a layout
// switch.
#include "app/ProgramSystem.h"
#include "app/TaskStateWiring.h"

#include "support/BrowserPagesFile.h"
#include "support/FakeFolderEnvironment.h"
#include "support/TempRootFolder.h"
#include "support/ListFixture.h"
#include "app/ScreenLayerServices.h"
#include "app/ScreenLoopEntries.h"
#include "lists/Shuttle.h"
#include "foundation/SmallHelpers.h"
#include "shell/ScreenEntries.h"
#include "shell/ShellState.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "frame/WebPages.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class TaskStateWiringTest : public C_TempDataRoot {
protected:
    void SetUp() override {
        C_TempDataRoot::SetUp();
        m_env.m_iScreens = 2;
        vSetFolderEnvironment(&m_env);
        C_FakeFolderEnvironment::s_iScreen = 0;
        g_tCycle.byLayoutReload = 0;
        vRegisterTaskStateEntries();
    }
    void TearDown() override {
        N_Frame::vFreeTaskStates();
        for (const char* p : {"vRestoreScreenTask", "vRememberScreen", "vSaveFrom", "bInitNavigator",
                              "vLoadNavigatorLists", "vFreeNavigator", "vResetBrowserTaskState"})
            vRegisterEntry(p, {});
        rScreenShuttle().vFreeAndReset();
        vSetTaskFileWriteGate(nullptr);
        g_tCycle.byLayoutReload = 0;
        vSetFolderEnvironment(nullptr);
        C_TempDataRoot::TearDown();
    }
    static int iCallFor(const char* pszName, T_Shuttle& nav, int iScreen) {
        T_EntryCall c;
        c.pszName = pszName;
        c.pNav = &nav;
        c.iArg1 = iScreen;
        return iCallService(c, -1);
    }
    int iRestore(T_Shuttle& nav, int iScreen) { return iCallFor("vRestoreScreenTask", nav, iScreen); }
    C_FakeFolderEnvironment m_env;
    C_ProgramSystem m_system;
};

TEST_F(TaskStateWiringTest, CycleBuildsTheTableAndFreesIt) {
    ASSERT_TRUE(m_system.bRebuildTaskRecords(false));
    EXPECT_TRUE(bExists("SYSTEM/01/TASKMSET.Dat"));
    EXPECT_EQ(N_Frame::iTaskStateCount(), 2);
    m_system.vFreeConstructed();
    EXPECT_EQ(N_Frame::iTaskStateCount(), 0);
    EXPECT_EQ(N_Frame::pTaskState(0), nullptr);
}

// The font dialog's save: the screen's second font size is its unified
// font in the task file, and the next start reads it back for that screen.
TEST_F(TaskStateWiringTest, TheFontDialogsSizeIsKeptForItsScreenAcrossARestart) {
    ASSERT_TRUE(m_system.bRebuildTaskRecords(false));
    const int16_t iFirst = N_Frame::pTaskState(0)->iQuoteFontSize;
    C_FakeFolderEnvironment::s_iScreen = 1;
    C_AppDisplayFacts facts;
    EXPECT_TRUE(facts.bSaveUnifiedFont(1, 32));
    m_system.vFreeConstructed();
    EXPECT_FALSE(facts.bSaveUnifiedFont(1, 24)) << "no task table: nothing is saved";
    ASSERT_TRUE(m_system.bRebuildTaskRecords(false));
    EXPECT_EQ(N_Frame::pTaskState(1)->iQuoteFontSize, 32);
    EXPECT_EQ(N_Frame::pTaskState(0)->iQuoteFontSize, iFirst);
    C_FakeFolderEnvironment::s_iScreen = 0;
}

TEST_F(TaskStateWiringTest, RestoreReopensTheRememberedScreenOfTheCallingScreen) {
    ASSERT_TRUE(m_system.bRebuildTaskRecords(false));
    struct T_Case {
        int iScreen, iFunc, iListType, iWantListType;
    };
    // The quote main screen (144) keeps the loop's list type.
    for (const T_Case& c : {T_Case{0, 150, 3, 3}, T_Case{1, 144, 5, 1}}) {
        N_Frame::T_TaskState* p = N_Frame::pTaskState(c.iScreen);
        ASSERT_NE(p, nullptr);
        p->FuncStatus = int16_t(c.iFunc);
        p->UserStockType = int16_t(c.iListType);
        p->IsShowWeight = 1;
        p->WeightPos = 4;
        C_FakeFolderEnvironment::s_iScreen = c.iScreen;
        T_Shuttle nav;
        EXPECT_EQ(iRestore(nav, c.iScreen), 1);
        EXPECT_EQ(nav.iNextCode, c.iFunc) << "screen " << c.iScreen;
        EXPECT_EQ(nav.iListType, c.iWantListType) << "screen " << c.iScreen;
        EXPECT_TRUE(rScreenTaskRecord(c.iScreen).bShowWeight);
        EXPECT_EQ(rScreenTaskRecord(c.iScreen).iWeightPos, 4);
    }
}

// The screens move the thread's own navigator; what the dispatcher saves
// after a screen is that navigator's commodity, and a window restored from
// it starts on that commodity again.
TEST_F(TaskStateWiringTest, SaveAfterAScreenKeepsTheNavigatorsCommodity) {
    C_ListFixture fix;
    vRegisterScreenLoopEntries();
    ASSERT_TRUE(m_system.bRebuildTaskRecords(false));
    struct T_Case {
        int iScreen, iFunc;
        uint16_t wCode;
    };
    for (const T_Case& c : {T_Case{0, 145, 2330}, T_Case{1, 150, 1102}}) {
        SCOPED_TRACE(c.iScreen);
        C_FakeFolderEnvironment::s_iScreen = c.iScreen;
        T_Shuttle nav;
        ASSERT_EQ(iCallFor("bInitNavigator", nav, c.iScreen), 1);
        rScreenShuttle().iSetCurStock(0, c.wCode);
        nav.iNextCode = c.iFunc;
        ASSERT_EQ(iCallFor("vRememberScreen", nav, c.iScreen), 1);
        ASSERT_EQ(iCallFor("vSaveFrom", nav, c.iScreen), 1);
        const N_Frame::T_TaskState* p = N_Frame::pTaskState(c.iScreen);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->FuncStatus, c.iFunc);
        EXPECT_EQ(p->StockInfoKey, rScreenShuttle().m_CurStock.tKey);
        EXPECT_EQ(p->StockInfoKey.wCode(), c.wCode);
        EXPECT_EQ(p->Simple_Uno, c.wCode);
    }

    // Screen 0 again, its navigator moved on meanwhile: the restore puts it
    // back on the saved commodity.
    C_FakeFolderEnvironment::s_iScreen = 0;
    rScreenShuttle().iSetCurStock(0, 1101);
    T_Shuttle again;
    ASSERT_EQ(iRestore(again, 0), 1);
    ASSERT_EQ(iCallFor("vLoadNavigatorLists", again, 0), 1);
    EXPECT_EQ(again.iNextCode, 145);
    EXPECT_EQ(rScreenShuttle().m_CurStock.tKey.wCode(), 2330);
    // The screens open only a commodity whose row is known.
    EXPECT_TRUE(rScreenShuttle().m_CurStock.bHasRow());
}

// What the save takes from the navigator a screen left (its active list's
// type and kind code, its current symbol while that is current) the restore
// gives a fresh navigator again; a commodity by key leaves no symbol behind.
TEST_F(TaskStateWiringTest, SaveAfterAScreenKeepsTheNavigatorsListAndSymbol) {
    C_ListFixture fix;
    vRegisterScreenLoopEntries();
    ASSERT_TRUE(m_system.bRebuildTaskRecords(false));
    struct T_Case {
        int iFunc, iListType;
        const char* pszKindCode;
        uint16_t wCode;
        bool bSymbol;
    } aCases[] = {
        {145, 2, "", 1102, false},
        {492, 3, "24", 2330, true},
        {150, 1, "", 1101, false},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.iFunc);
        T_Shuttle nav;
        ASSERT_EQ(iRestore(nav, 0), 1);
        ASSERT_EQ(iCallFor("vLoadNavigatorLists", nav, 0), 1);
        // The screen moves the navigator: another list, another stock, and
        // for the world index's screen its symbol.
        C_SHUTTLE& n = rScreenShuttle();
        std::snprintf(n.rActive().m_szSectorCode, sizeof n.rActive().m_szSectorCode, "%s", c.pszKindCode);
        n.iSetListType(c.iListType);
        n.iSetCurStock(0, c.wCode);
        n.vSetCurId(T_IdText{1584, "DJI"});
        if (!c.bSymbol) n.vSyncKeyListKey();  // a stock chosen after the symbol
        nav.iNextCode = c.iFunc;
        ASSERT_EQ(iCallFor("vRememberScreen", nav, 0), 1);
        ASSERT_EQ(iCallFor("vSaveFrom", nav, 0), 1);
        const N_Frame::T_TaskState* p = N_Frame::pTaskState(0);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->UserStockType, c.iListType);
        EXPECT_STREQ(p->StockKind, c.pszKindCode);
        EXPECT_EQ(p->iDynamicKeyNumber, c.bSymbol ? 1584 : 0);
        EXPECT_EQ(p->sDynamicKeyText, c.bSymbol ? "DJI" : "");
        // The window opened again, in a fresh navigator.
        n.vFreeAndReset();
        T_Shuttle again;
        ASSERT_EQ(iCallFor("bInitNavigator", again, 0), 1);
        ASSERT_EQ(iRestore(again, 0), 1);
        ASSERT_EQ(iCallFor("vLoadNavigatorLists", again, 0), 1);
        EXPECT_EQ(again.iNextCode, c.iFunc);
        EXPECT_EQ(n.rActive().m_iListType, c.iListType);
        EXPECT_STREQ(n.rActive().m_szSectorCode, c.pszKindCode);
        EXPECT_EQ(n.m_CurStock.tKey.wCode(), c.wCode);
        EXPECT_EQ(n.m_bIdCurrent, c.bSymbol ? 1 : 0);
        if (c.bSymbol) EXPECT_EQ(n.GetCurId().sText, "DJI");
    }
}

// A thread whose navigator has no lists has nothing to tell: the save keeps
// the commodity the restore gave the screen.
TEST_F(TaskStateWiringTest, SaveWithoutANavigatorKeepsTheRestoredCommodity) {
    ASSERT_TRUE(m_system.bRebuildTaskRecords(false));
    N_Frame::T_TaskState* p = N_Frame::pTaskState(0);
    ASSERT_NE(p, nullptr);
    vSetCommodityKey(p->StockInfoKey, 0, 1102);
    T_Shuttle nav;
    ASSERT_EQ(iRestore(nav, 0), 1);
    ASSERT_FALSE(bScreenShuttleReady());
    vSetCommodityKey(p->StockInfoKey, 0, 0);
    ASSERT_EQ(iCallFor("vSaveFrom", nav, 0), 1);
    EXPECT_EQ(N_Frame::pTaskState(0)->StockInfoKey.wCode(), 1102);
}

TEST_F(TaskStateWiringTest, RestoreWithoutTheTableLeavesTheShuttle) {
    T_Shuttle nav;
    nav.iNextCode = 101;
    EXPECT_EQ(iRestore(nav, 0), 1);
    EXPECT_EQ(nav.iNextCode, 101);
}

TEST_F(TaskStateWiringTest, TaskFilesAreNotWrittenWhileTheLayoutReloads) {
    vInstallTaskFileWriteGate();
    const char kBlock[4] = {1, 2, 3, 4};
    char buf[4] = {};
    g_tCycle.byLayoutReload = 1;
    vWriteTaskFileBlock("GATE.DAT", kBlock, sizeof kBlock);
    EXPECT_FALSE(bReadTaskFileBlock("GATE.DAT", buf, sizeof buf));
    g_tCycle.byLayoutReload = 0;
    vWriteTaskFileBlock("GATE.DAT", kBlock, sizeof kBlock);
    ASSERT_TRUE(bReadTaskFileBlock("GATE.DAT", buf, sizeof buf));
    EXPECT_EQ(buf[3], 4);
}

// The page windows the program asks for, by title.
class C_PageHost : public N_Frame::I_PageWindowHost {
public:
    bool bFindWindow(const std::string& s) override { return std::count(m_vOpen.begin(), m_vOpen.end(), s) != 0; }
    bool bStartViewer(const std::string& s, uint32_t) override {
        m_vStarted.push_back(s);
        m_vOpen.push_back(s);
        return true;
    }
    void vPlaceWindow(const std::string&, int) override {}
    bool bSendCopyData(const std::string&, uint32_t, const std::vector<char>&) override { return true; }
    bool bShellOpen(const std::string&) override { return true; }
    void vCloseWindow(const std::string& s) override { m_vOpen.erase(std::remove(m_vOpen.begin(), m_vOpen.end(), s), m_vOpen.end()); }
    std::vector<std::string> m_vOpen, m_vStarted;
};

// Screen 0 of a layout reload: the page window the scenario had open opens
// again, one it had closed stays closed.
TEST_F(TaskStateWiringTest, TheLayoutReloadOpensTheRecordedPageWindowsAgain) {
    ASSERT_TRUE(bWriteBrowserPages(sAt("Browser.DAT"),
                                   {{"基本分析", 1, "https://a.example/?id="}, {"大盤分析", 1, "https://a.example/?id="}}));
    C_PageHost host;
    N_Frame::vSetPageWindowHost(&host);
    N_Frame::vOpenWebPage("基本分析", "2330");
    ASSERT_TRUE(N_Frame::bOpenBrowserWindow("基本分析", "2330"));
    host.m_vOpen.clear();
    host.m_vStarted.clear();
    g_tCycle.byLayoutReload = 1;
    T_Shuttle nav;
    EXPECT_EQ(iCallFor("vResetBrowserTaskState", nav, 0), 1);
    EXPECT_EQ(host.m_vStarted, std::vector<std::string>{"基本分析"});
    N_Frame::vSetPageWindowHost(nullptr);
}

}  // namespace
