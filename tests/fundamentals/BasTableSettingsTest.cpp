// BasicTable.set over a temporary data root: the first run, a layout and
// a font size kept across screens, files of another version, damaged
// files, the old dividend table name, the saved cursor row, and no writes
// while a layout scenario is switched in.
#include "fundamentals/BasTableSettings.h"

#include "support/GuiTestScreen.h"

#include "foundation/AppFolders.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "gui/GridView.h"
#include "gui/GridViewEntity.h"
#include "foundation/BugOut.h"
#include "platform/TraceSink.h"
#include "platform/WinPath.h"
#include "shell/ShellState.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace N_TableBAS;
using N_GUI::N_Controls::C_GridView;
using N_GUI::N_Controls::C_GridViewEntity;
using N_GUI::N_Controls::T_GridColumn;

// Saves grid layouts to BasicTable.set, loads them back, and in between alters the saved data to
// stand for other situations. A save writes one table under the layout's name and one shared table
// with the font size and the version, so a load can bring the font size even where it finds no
// layout. Some tests edit the tables through C_DataSet and save them again; the damage test
// overwrites the raw bytes. Messages traced during a load reach vBasSetTap, which adds them to the
// one list held here; SetUp empties that list and bBasSetTraced searches it.
std::vector<std::string>& vBasSetTraces() {
    static std::vector<std::string> v;
    return v;
}
// Keeps the message text alone: one closing NUL is dropped, then the first kBugOutPrefix
// characters. A message no longer than that prefix is kept whole.
void vBasSetTap(void*, const N_Platform::T_TraceMessage& msg) {
    std::string s = msg.sData;
    if (!s.empty() && s.back() == '\0') s.pop_back();
    vBasSetTraces().push_back(s.size() > kBugOutPrefix ? s.substr(kBugOutPrefix) : s);
}
bool bBasSetTraced(const std::string& sPart) {
    for (const std::string& s : vBasSetTraces())
        if (s.find(sPart) != std::string::npos) return true;
    return false;
}

// A data source of ten rows without contents. The grid needs a non-null pointer for a row that
// exists, so the object returns itself for 0 to 9 and null outside that range.
class C_TenRows : public C_GridView::I_Data {
public:
    void* pGetRow(int32_t i) override { return i >= 0 && i < 10 ? this : nullptr; }
    int32_t iGetRowCount() override { return 10; }
};

class BasTableSettingsTest : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    void SetUp() override {
        // The override hides the base SetUp, so it is called by name; it comes first, and TearDown
        // undoes the steps in reverse.
        guitest::C_GuiScreenTest::SetUp();
        vMakeRoot();
        g_tCycle.byLayoutReload = 0;
        vBasSetTraces().clear();
        N_Platform::vSetTraceTap(&vBasSetTap, nullptr);
    }
    void TearDown() override {
        N_Platform::vSetTraceTap(nullptr, nullptr);
        // One test sets this global to 1; without the reset here the value would outlive the
        // fixture.
        g_tCycle.byLayoutReload = 0;
        vRemoveRoot();
        guitest::C_GuiScreenTest::TearDown();
    }
    // Replaces the whole column list, giving each column its name both as first and as second
    // argument.
    static void vColumns(C_GridViewEntity& g, const std::vector<std::string>& v) {
        g.pGetColumns()->clear();
        for (const std::string& s : v) {
            T_GridColumn c;
            c.vSet(s, s, 8, 1);
            g.pGetColumns()->push_back(c);
        }
    }
    static std::string sBindings(C_GridViewEntity& g) {
        std::string s;
        for (const T_GridColumn& c : *g.pGetColumns()) s += (s.empty() ? "" : " ") + c.DataBinding;
        return s;
    }
    // Reads the settings from disk on each call, so a test sees what was really saved. The load
    // result is dropped; callers check the tables they need.
    static C_DataSet tFile() {
        C_DataSet ds;
        C_ScreenSetting::bLoadSetting(ds, kBasSettingsFile);
        return ds;
    }
    static std::string sPath() { return N_Platform::sNativePath(sWindowSystemFile(kBasSettingsFile)); }
    // A file written by the code itself with one layout, then its shared
    // table given another version (empty: removed).
    void vFileWithVersion(const char* pszVersion) {
        C_GridViewEntity g;
        vColumns(g, {"X"});
        // Two layouts are saved so that a test can tell dropping the opened table from dropping
        // them all.
        vSaveBasTableSettings("營收盈餘", g, 20);
        vSaveBasTableSettings("營業能力", g, 20);
        C_DataSet ds = tFile();
        if (*pszVersion) {
            // Writing through this row changes ds itself, which is why the save below carries the
            // new version.
            C_DataSetRow r = ds.pFindTable(kBasSharedTable)->tBegin();
            r.tGetCell("紀錄檔版本").vSetString(pszVersion);
        } else {
            ds.bRemoveTable(kBasSharedTable);
        }
        ASSERT_TRUE(C_ScreenSetting::bSaveSetting(ds, kBasSettingsFile));
    }
};

TEST_F(BasTableSettingsTest, FirstRunHasNoLayoutAndTheFirstSaveWritesBothTables) {
    C_GridViewEntity g;
    int32_t iFont = 24;
    EXPECT_FALSE(bLoadBasTableSettings("營收盈餘", g, iFont));
    // A load that finds nothing leaves the caller's font size alone.
    EXPECT_EQ(24, iFont);
    vColumns(g, {"年度月份", "單月營收"});
    vSaveBasTableSettings("營收盈餘", g, 24);
    C_DataSet ds = tFile();
    ASSERT_TRUE(ds.bHasTable(kBasSharedTable));
    C_DataSetRow r = ds.pFindTable(kBasSharedTable)->tBegin();
    ASSERT_TRUE(r.bIsValid());
    EXPECT_EQ(24, r.tGetCell("字型大小").lGetInt32());
    EXPECT_EQ("V1.0", r.tGetCell("紀錄檔版本").sGetString());
    EXPECT_TRUE(ds.bHasTable("營收盈餘"));
    // One shared table and one layout, nothing else.
    EXPECT_EQ(2, ds.iTableCount());
}

TEST_F(BasTableSettingsTest, ALayoutReloadsAndTheFontSizeReachesTheOtherTables) {
    {
        C_GridViewEntity g;
        vColumns(g, {"年度月份", "達成率", "單月營收"});
        vSaveBasTableSettings("營收盈餘", g, 32);
    }
    C_GridViewEntity g;
    int32_t iFont = 24;
    ASSERT_TRUE(bLoadBasTableSettings("營收盈餘", g, iFont));
    EXPECT_EQ("年度月份 達成率 單月營收", sBindings(g));
    EXPECT_EQ(32, iFont);
    C_GridViewEntity h;
    int32_t iOther = 24;
    // The result speaks of the layout only: it is false here although the font size 32 of the
    // other table arrives.
    EXPECT_FALSE(bLoadBasTableSettings("營業能力", h, iOther)) << "no layout of its own";
    EXPECT_EQ(32, iOther);
}

TEST_F(BasTableSettingsTest, AnotherOrNoVersionDropsOnlyTheOpeningTable) {
    for (const char* pszVersion : {"V0.9", ""}) {
        SCOPED_TRACE(pszVersion);
        vFileWithVersion(pszVersion);
        C_GridViewEntity g;
        int32_t iFont = 24;
        EXPECT_FALSE(bLoadBasTableSettings("營收盈餘", g, iFont));
        // Read again from disk: the load itself must have removed the opened layout from the saved
        // settings, not just ignored it.
        const C_DataSet ds = tFile();
        EXPECT_FALSE(ds.bHasTable("營收盈餘"));
        EXPECT_TRUE(ds.bHasTable("營業能力"));
        EXPECT_TRUE(bBasSetTraced("版本不符"));
        // Traces and file are cleared, so the second round cannot pass on what the first one left.
        vBasSetTraces().clear();
        std::filesystem::remove(sPath());
    }
}

TEST_F(BasTableSettingsTest, DamagedFilesGiveTheDefaults) {
    C_GridViewEntity g;
    vColumns(g, {"X", "Y"});
    vSaveBasTableSettings("營收盈餘", g, 20);
    std::string sGood;
    {
        std::ifstream f(sPath(), std::ios::binary);
        sGood.assign(std::istreambuf_iterator<char>(f), {});
    }
    ASSERT_GT(sGood.size(), 8u);
    std::string sRandom;
    // A fixed formula, so the bytes are the same in every run; the cast keeps the low eight bits.
    // For i = 0 it gives 12345 >> 7 = 96.
    for (size_t i = 0; i < 300; ++i) sRandom += static_cast<char>((i * 1103515245u + 12345u) >> 7);
    // The first input starts like a good file and breaks off halfway, the second has no valid
    // start at all.
    for (const std::string& sBytes : {sGood.substr(0, sGood.size() / 2), sRandom}) {
        std::ofstream(sPath(), std::ios::binary | std::ios::trunc) << sBytes;
        C_GridViewEntity h;
        int32_t iFont = 24;
        // Cleared before the load, since the message looked for has to come from this very input.
        vBasSetTraces().clear();
        EXPECT_FALSE(bLoadBasTableSettings("營收盈餘", h, iFont));
        // A load that fails partway must not leave some of the columns in the grid.
        EXPECT_TRUE(h.pGetColumns()->empty());
        EXPECT_TRUE(bBasSetTraced("BasicTable.set")) << sBytes.size();
    }
}

TEST_F(BasTableSettingsTest, TheOldDividendTableIsReadOnceThenSavedUnderOneName) {
    {
        C_GridViewEntity g;
        vColumns(g, {"現金股利", "除權日期"});
        vSaveBasTableSettings("除權除息增資", g, 24);
        C_DataSet ds = tFile();
        // A copy, because the original is removed from ds before the renamed table is added.
        C_DataSetTable t = *ds.pFindTable("除權除息增資");
        t.vSetName(kBasOldDivCashTable);
        ds.bRemoveTable("除權除息增資");
        ds.bAddTable(t);
        ASSERT_TRUE(C_ScreenSetting::bSaveSetting(ds, kBasSettingsFile));
    }
    C_GridViewEntity g;
    int32_t iFont = 24;
    ASSERT_TRUE(bLoadBasTableSettings("除權除息增資", g, iFont));
    EXPECT_EQ("現金股利 除權日期", sBindings(g));
    // Saving writes the present name and removes the old one, so the old name is not consulted
    // again.
    vSaveBasTableSettings("除權除息增資", g, iFont);
    const C_DataSet ds = tFile();
    EXPECT_TRUE(ds.bHasTable("除權除息增資"));
    EXPECT_FALSE(ds.bHasTable(kBasOldDivCashTable));
    C_GridViewEntity h;
    ASSERT_TRUE(bLoadBasTableSettings("除權除息增資", h, iFont));
    EXPECT_EQ("現金股利 除權日期", sBindings(h));
}

TEST_F(BasTableSettingsTest, TheFileKeepsRowZeroAndTheScreenItsRow) {
    C_TenRows rows;
    C_GridViewEntity g;
    g.vSetDataSource(&rows);
    g.m_tState.vSetFontSize(16);
    g.vSetRect(0, 0, 400, 400);
    vColumns(g, {"X"});
    g.vDraw();
    g.vSetAttribute("游標位置", 4);
    ASSERT_EQ(4, g.iGetAttribute("游標位置"));
    vSaveBasTableSettings("營業能力", g, 24);
    // Row 0 goes to disk, but the live grid must still stand on row 4 after the save.
    EXPECT_EQ(4, g.iGetAttribute("游標位置"));
    C_GridViewEntity h;
    h.vSetDataSource(&rows);
    h.m_tState.vSetFontSize(16);
    h.vSetRect(0, 0, 400, 400);
    int32_t iFont = 24;
    ASSERT_TRUE(bLoadBasTableSettings("營業能力", h, iFont));
    h.vDraw();
    EXPECT_EQ(0, h.iGetAttribute("游標位置"));
}

TEST_F(BasTableSettingsTest, NothingIsWrittenWhileALayoutScenarioSwitches) {
    g_tCycle.byLayoutReload = 1;
    C_GridViewEntity g;
    vColumns(g, {"X"});
    vSaveBasTableSettings("營業能力", g, 24);
    // The root is new, so any file at this path would come from the save above.
    EXPECT_FALSE(std::filesystem::exists(sPath()));
}

}  // namespace
