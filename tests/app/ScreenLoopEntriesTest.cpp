// The per-screen loop's navigator entries as the program registers them: the
// calling thread's navigator is set up on the listed market of the name
// tables, takes the list type the task state restored, steps through its
// list and is freed at the end of the loop.
#include "support/FakeFolderEnvironment.h"
#include "support/TempRootFolder.h"
#include "support/ListFixture.h"

#include "app/ScreenLoopEntries.h"
#include "lists/Shuttle.h"
#include "lists/StockListFile.h"
#include "lists/StockListServices.h"
#include "shell/ScreenEntries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kEntries[] = {"bInitNavigator",      "vDestroyNavigator",
                                    "vLoadNavigatorLists", "vNormaliseQuoteScreenSettings",
                                    "vReloadStockLists",   "vFreeNavigator"};

class ScreenLoopEntries : public C_TempDataRoot {
protected:
    void SetUp() override {
        C_TempDataRoot::SetUp();
        vSetFolderEnvironment(&m_env);
        C_FakeFolderEnvironment::s_iScreen = 0;
        rScreenShuttle().vFreeAndReset();
        vRegisterScreenLoopEntries();
    }
    void TearDown() override {
        for (const char* p : kEntries) vRegisterEntry(p, {});
        rScreenShuttle().vFreeAndReset();
        vSetFolderEnvironment(nullptr);
        C_TempDataRoot::TearDown();
    }
    static int iCall(const char* pszName, T_Shuttle* pNav = nullptr) {
        T_EntryCall c;
        c.pszName = pszName;
        c.pNav = pNav;
        return iCallService(c, -1);
    }
    C_ListFixture m_fix;
    C_FakeFolderEnvironment m_env;
};

TEST_F(ScreenLoopEntries, TheNavigatorStepsThroughTheListedStocksAndWraps) {
    ASSERT_EQ(iCall("bInitNavigator"), 1);
    ASSERT_TRUE(bScreenShuttleReady());
    C_SHUTTLE& n = rScreenShuttle();
    EXPECT_EQ(n.rActive().m_iListType, 1);
    // The cut-off 1216 is not listed; the rest in code order, then round.
    std::vector<std::string> vSeen;
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(n.iNextStockInfo(1, 0), 1);
        vSeen.push_back(n.m_CurStock.sGetCode());
    }
    EXPECT_EQ(vSeen, (std::vector<std::string>{"1102", "2303", "2330", "1101", "1102"}));
}

// A window whose lists exist only as an older release's single-list files
// (4-byte kind and code records in the task place) starts with them.
TEST_F(ScreenLoopEntries, TheLoopStartTakesOverTheOldSingleListFiles) {
    m_env.m_iScreens = 2;  // window 1 of two: its own task place
    fs::create_directories(sAt("TASK/01"));
    std::ofstream(sAt("TASK/01/USERST3.DAT"), std::ios::binary) << std::string("\x00\x00\x1A\x09", 4);
    ASSERT_FALSE(fs::exists(sAt("SYSTEM/01/USERID.DAT")));
    ASSERT_EQ(iCall("bInitNavigator"), 1);
    C_StockListFile f;
    ASSERT_TRUE(f.bLoad(-1, "USERST3.DAT"));
    ASSERT_EQ(f.m_vKeys.size(), 1u);
    EXPECT_EQ(f.m_vKeys[0].wCode(), 2330);
}

TEST_F(ScreenLoopEntries, TheRestoredListTypeChoosesTheList) {
    struct T_Case {
        int iType;
        int iListType;
        int iCount;
    } const kCases[] = {{1, 1, 4}, {2, 2, 3}, {0, 1, 4}, {49, 1, 4}};
    ASSERT_EQ(iCall("bInitNavigator"), 1);
    for (const T_Case& c : kCases) {
        SCOPED_TRACE(c.iType);
        T_Shuttle nav;
        nav.iListType = c.iType;
        EXPECT_EQ(iCall("vLoadNavigatorLists", &nav), 1);
        EXPECT_EQ(rScreenShuttle().rActive().m_iListType, c.iListType);
        EXPECT_EQ(rScreenShuttle().rActive().m_iCount, c.iCount);
    }
}

TEST_F(ScreenLoopEntries, EachThreadHasItsOwnNavigatorAndTheEndFreesIt) {
    ASSERT_EQ(iCall("bInitNavigator"), 1);
    bool bOtherReady = true;
    std::thread([&] { bOtherReady = bScreenShuttleReady(); }).join();
    EXPECT_FALSE(bOtherReady);
    iCall("vFreeNavigator");
    EXPECT_FALSE(bScreenShuttleReady());
    EXPECT_EQ(rScreenShuttle().rActive().m_iCount, 0);
}

}  // namespace
