// The task state as the program wires it: the cycle builds and frees the
// table, the per-screen loop's restore puts the screen to reopen and the
// list type into its shuttle, and task files keep still during a layout
// switch.
#include "app/ProgramSystem.h"
#include "app/TaskStateWiring.h"

#include "../foundation/FakeFolderEnvironment.h"
#include "../foundation/TempDataRoot.h"
#include "foundation/SmallHelpers.h"
#include "shell/ScreenEntries.h"
#include "shell/ShellState.h"

#include <gtest/gtest.h>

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
        vRegisterEntry("vRestoreScreenTask", {});
        vSetTaskFileWriteGate(nullptr);
        g_tCycle.byLayoutReload = 0;
        vSetFolderEnvironment(nullptr);
        C_TempDataRoot::TearDown();
    }
    int iRestore(T_Shuttle& nav, int iScreen) {
        T_EntryCall c;
        c.pszName = "vRestoreScreenTask";
        c.pNav = &nav;
        c.iArg1 = iScreen;
        return iCallService(c, -1);
    }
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

}  // namespace
