#include "frame/TaskState.h"

#include <gtest/gtest.h>

#include <thread>

#include "support/FakeFolderEnvironment.h"
#include "support/TempRootFolder.h"
#include "FrameFakes.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTableRef.h"
#include "shell/ShellState.h"

using namespace N_Frame;

namespace {

const char* const kColumns[] = {"MonitorNum",       "FuncStatus", "UserStockType", "KindHandle",
                                "StockKind",        "Simple_StockType", "Simple_Uno", "StockInfoKey",
                                "DynamicKey",       "IsShowWeight", "WeightPos"};

class TaskStateTest : public C_TempDataRoot {
protected:
    void SetUp() override {
        C_TempDataRoot::SetUp();
        m_env.m_iScreens = 2;
        vSetFolderEnvironment(&m_env);
        C_FakeFolderEnvironment::s_iScreen = 0;
        vSetTaskLookups(&m_lookups);
        g_tCycle.byLayoutReload = 0;
    }
    void TearDown() override {
        vFreeTaskStates();
        vSetTaskLookups(nullptr);
        vSetFolderEnvironment(nullptr);
        C_TempDataRoot::TearDown();
    }
    // The rows of a table as texts, column by column.
    std::vector<std::vector<std::string>> vDump(const char* pszTable, const std::vector<std::string>& vCols) {
        C_DataSet set;
        bLoadTaskFile(set);
        std::vector<std::vector<std::string>> v;
        for (C_DataSetRow row(set.pFindTable(pszTable)); row.bIsValid(); ++row) {
            std::vector<std::string> r;
            for (const std::string& c : vCols) r.push_back(row.tGetCell(c).sGetString());
            v.push_back(r);
        }
        return v;
    }
    // Writes a task file of state rows with the given screen codes and
    // dynamic-key texts.
    void vWriteRows(const std::vector<std::pair<std::string, std::string>>& vRows) {
        C_DataSet set;
        C_DataSetTable* p = set.pTable(kTaskStateTable);
        C_DataSetTableRef ref(p);
        for (const char* c : kColumns) ref.bAddStringColumn(c, "");
        int i = 0;
        for (const auto& [sCode, sId] : vRows) {
            C_DataSetRow row(p);
            row.iAppendRow();
            row.tGetCell("MonitorNum").vSetString(std::to_string(i++));
            row.tGetCell("FuncStatus").vSetString(sCode);
            row.tGetCell("DynamicKey").vSetString(sId);
        }
        ASSERT_TRUE(bSaveTaskFile(set));
    }
    C_FakeFolderEnvironment m_env;
    frametest::C_FakeLookups m_lookups;
};

TEST_F(TaskStateTest, FirstStartWritesDefaultRows) {
    ASSERT_TRUE(bInitTaskStates(false));
    EXPECT_TRUE(bExists("SYSTEM/01/TASKMSET.Dat"));
    const std::vector<std::string> vCols(std::begin(kColumns), std::end(kColumns));
    const auto v = vDump(kTaskStateTable, vCols);
    ASSERT_EQ(v.size(), 2u);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(v[i], (std::vector<std::string>{std::to_string(i), "144", "1", "0", "", "0", "257", "", "0,",
                                                  "0", "0"}));
    EXPECT_EQ(vDump(kQuoteFontTable, {"螢幕編號", "統一字型"}),
              (std::vector<std::vector<std::string>>{{"0", "20"}, {"1", "20"}}));
    EXPECT_FALSE(bResetTaskStatesIfMissing());
}

TEST_F(TaskStateTest, LoadedScreenCodesAndIdentifiers) {
    struct T_Case {
        const char* pszCode;
        int iRestored;
        const char* pszId;
        int iNumber;
        const char* pszText;
    };
    const T_Case cases[] = {
        {"102", 101, "7,2330", 7, "2330"}, {"157", 157, "5,", 0, ""},       {"476", 476, "1,a,b", 0, ""},
        {"475", 101, ",x", 0, ""},         {"470", 101, "", 0, ""},          {"491", 491, "12,TXF", 12, "TXF"},
    };
    m_env.m_iScreens = static_cast<int>(std::size(cases));
    std::vector<std::pair<std::string, std::string>> vRows;
    for (const T_Case& c : cases) vRows.push_back({c.pszCode, c.pszId});
    vWriteRows(vRows);
    ASSERT_TRUE(bInitTaskStates(false));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].pszCode);
        const T_TaskState* p = pTaskState(static_cast<int>(i));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->FuncStatus, cases[i].iRestored);
        EXPECT_EQ(p->iDynamicKeyNumber, cases[i].iNumber);
        EXPECT_EQ(p->sDynamicKeyText, cases[i].pszText);
        EXPECT_EQ(p->bValidatePending, 0);
    }
}

TEST_F(TaskStateTest, RowsBeyondTheScreenCountAreIgnoredAndKept) {
    vWriteRows({{"150", "1,A"}, {"160", "2,B"}, {"170", "3,C"}});
    ASSERT_TRUE(bInitTaskStates(false));
    EXPECT_EQ(iTaskStateCount(), 2);
    EXPECT_EQ(pTaskState(1)->FuncStatus, 160);
    pTaskState(0)->FuncStatus = 141;
    vSaveTaskStates();
    const auto v = vDump(kTaskStateTable, {"FuncStatus", "DynamicKey"});
    EXPECT_EQ(v, (std::vector<std::vector<std::string>>{{"141", "1,A"}, {"160", "2,B"}, {"170", "3,C"}}));
}

TEST_F(TaskStateTest, FontSizeSavesAndApplies) {
    ASSERT_TRUE(bInitTaskStates(false));
    pTaskState(0)->iQuoteFontSize = 18;
    pTaskState(1)->iQuoteFontSize = 32;
    vSaveTaskStates();
    EXPECT_EQ(vDump(kQuoteFontTable, {"統一字型"}), (std::vector<std::vector<std::string>>{{"20"}, {"32"}}));
    vSaveQuoteFontSettings();
    EXPECT_EQ(vDump(kQuoteFontTable, {"統一字型"}), (std::vector<std::vector<std::string>>{{"18"}, {"32"}}));
    EXPECT_FALSE(bApplyQuoteFontSize());
    EXPECT_EQ(m_lookups.m_iFont, 16);
    C_FakeFolderEnvironment::s_iScreen = 1;
    EXPECT_TRUE(bApplyQuoteFontSize());
    EXPECT_EQ(m_lookups.m_iFont, 32);
    m_lookups.m_iFont = 24;
    vRememberQuoteFontSize();
    EXPECT_EQ(vDump(kQuoteFontTable, {"統一字型"}), (std::vector<std::vector<std::string>>{{"18"}, {"24"}}));
    C_FakeFolderEnvironment::s_iScreen = 0;
}

TEST_F(TaskStateTest, NavigatorRoundTripThroughTheFile) {
    ASSERT_TRUE(bInitTaskStates(false));
    frametest::C_FakeNavigator nav;
    nav.m_iCode = 160;
    nav.m_iListType = 7;
    nav.m_iHandle = 3;
    nav.m_sKind = "AB";
    vSetCommodityKey(nav.m_tCur.tKey, 1, 0x0456);
    nav.m_iId = 9;
    nav.m_sId = "2330";
    nav.m_bWeight = true;
    vRememberCurrentScreen(nav);
    vSaveCurrentTaskState(nav);
    nav.m_iCode = 102;  // not restorable: remembered screen stays 160
    vRememberCurrentScreen(nav);
    vFreeTaskStates();  // writes the file

    ASSERT_TRUE(bInitTaskStates(true));
    frametest::C_FakeNavigator back;
    vRestoreTaskState(back);
    EXPECT_EQ(back.m_iCode, 160);
    EXPECT_EQ(back.m_iListType, 7);
    EXPECT_EQ(back.m_iHandle, 3);
    EXPECT_EQ(back.m_sKind, "AB");
    EXPECT_EQ(back.m_tCur.tKey, nav.m_tCur.tKey);
    EXPECT_EQ(back.m_iId, 9);
    EXPECT_EQ(back.m_sId, "2330");
    EXPECT_TRUE(back.m_bIdChanged);
    EXPECT_TRUE(back.m_bWeight);
    EXPECT_EQ(back.m_vCalls, (std::vector<std::string>{"list 7", "position 1110"}));
    EXPECT_EQ(pTaskState(0)->Simple_StockType, 1);
    EXPECT_EQ(pTaskState(0)->Simple_Uno, 0x0456);
}

TEST_F(TaskStateTest, ValidationResetsWhatDoesNotResolve) {
    ASSERT_TRUE(bInitTaskStates(false));
    T_TaskState t;
    t.bValidatePending = 1;
    t.UserStockType = 49;
    t.StockKind[0] = 'Z';
    t.StockKind[1] = 'Z';
    t.Simple_StockType = 3;
    t.Simple_Uno = 99;
    vSetCommodityKey(t.StockInfoKey, 9, 0x0456);  // old kind 9: not kept
    t.vValidate();
    EXPECT_EQ(t.UserStockType, 1);
    EXPECT_EQ(t.StockKind[0], 0);
    EXPECT_EQ(t.Simple_StockType, 0);
    EXPECT_EQ(t.Simple_Uno, 0x0101);
    // Nothing happens without a pending validation.
    t.UserStockType = 60;
    t.vValidate();
    EXPECT_EQ(t.UserStockType, 60);
}

TEST_F(TaskStateTest, QuoteMainScreenKeepsItsListType) {
    ASSERT_TRUE(bInitTaskStates(false));
    frametest::C_FakeNavigator nav;
    vRestoreTaskState(nav);
    EXPECT_EQ(nav.m_iCode, 144);
    EXPECT_EQ(nav.m_vCalls, (std::vector<std::string>{"position 0"}));
}

TEST_F(TaskStateTest, LayoutReloadKeepsTheRestoredFile) {
    ASSERT_TRUE(bInitTaskStates(false));
    vWriteRows({{"150", "1,A"}, {"160", "2,B"}});
    pTaskState(0)->FuncStatus = 141;
    g_tCycle.byLayoutReload = 1;
    vFreeTaskStates();
    g_tCycle.byLayoutReload = 0;
    ASSERT_TRUE(bInitTaskStates(true));
    EXPECT_EQ(pTaskState(0)->FuncStatus, 150);
}

// A task file that does not read whole (bytes flipped, cut, emptied) gives
// the default states, and the save that follows keeps it first as
// TASKMSET.Dat.bad, byte for byte; the copy outlives the save.
TEST_F(TaskStateTest, ADamagedTaskFileIsKeptAsideBeforeTheStatesAreSaved) {
    vWriteRows({{"150", "1,A"}, {"160", "2,B"}});
    const std::string sGood = sRead("SYSTEM/01/TASKMSET.Dat");
    std::string sFlipped = sGood;
    sFlipped[sFlipped.size() / 2] ^= 0x10;
    struct {
        const char* pszName;
        std::string sBytes;
    } const aCases[] = {
        {"flipped bytes", sFlipped},
        {"cut in half", sGood.substr(0, sGood.size() / 2)},
        {"emptied", std::string()},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        std::filesystem::remove(sAt("SYSTEM/01/TASKMSET.Dat.bad"));
        vWrite("SYSTEM/01/TASKMSET.Dat", c.sBytes);
        ASSERT_TRUE(bInitTaskStates(true));
        EXPECT_TRUE(bExists("SYSTEM/01/TASKMSET.Dat.bad")) << "kept at the load";
        pTaskState(1)->FuncStatus = 171;
        vSaveTaskStates();
        EXPECT_EQ(sRead("SYSTEM/01/TASKMSET.Dat.bad"), c.sBytes);
        EXPECT_EQ(vDump(kTaskStateTable, {"FuncStatus"})[1], std::vector<std::string>{"171"}) << "the save went on";
        vFreeTaskStates();
    }
}

TEST_F(TaskStateTest, SavesFromTwoScreenThreadsDoNotInterleave) {
    ASSERT_TRUE(bInitTaskStates(false));
    pTaskState(0)->FuncStatus = 151;
    pTaskState(1)->FuncStatus = 152;
    auto fn = [](int iScreen) {
        C_FakeFolderEnvironment::s_iScreen = iScreen;
        for (int i = 0; i < 30; ++i) {
            if (iScreen) vSaveQuoteFontSettings(); else vSaveTaskStates();
        }
    };
    std::thread a(fn, 0), b(fn, 1);
    a.join();
    b.join();
    EXPECT_EQ(vDump(kTaskStateTable, {"FuncStatus"}), (std::vector<std::vector<std::string>>{{"151"}, {"152"}}));
    EXPECT_EQ(vDump(kQuoteFontTable, {"螢幕編號"}), (std::vector<std::vector<std::string>>{{"0"}, {"1"}}));
}

}  // namespace
