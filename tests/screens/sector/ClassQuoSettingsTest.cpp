// The sector quote screen's settings in SETTING.DAT: what a save writes
// comes back at the next entry, the reading rules of the stored values, an
// outdated table, the older table and a damaged grid layout.
#include "screens/sector/ClassQuoScreen.h"

#include "support/GuiTestScreen.h"
#include "support/FakeHub.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "gui/GridViewEntity.h"
#include "lists/Shuttle.h"
#include "platform/WinPath.h"
#include "shell/SystemConfig.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using namespace N_ClassQuo;

namespace {

// Runs the sector quote screen against a settings file in a temporary root folder and compares its
// fields with what was stored. A test seeds a table with vStore or lets one screen save, then
// builds a C_ClassQuo over a stub of one sector with one stock, and bInitClassQuo takes in the
// settings. tStored reads the file again to check what reached the disk. A screen also saves when
// it is destroyed, so the inner blocks decide which save comes before the next read or edit.
class C_OneSector : public I_ClassMembers {
public:
    void vCollectSectors(std::vector<int32_t>& a) override { a = {4}; }
    void vCollectMembers(int32_t, std::vector<T_StockInfoKeys>& a) override { a = {tStockKey(0, 1101)}; }
    std::string sCategoryCode(int32_t) override { return "01"; }
    std::string sCategoryName(int32_t) override { return "水泥"; }
};

const char* const kTableName = "分類股報價格式(610R05)";

class ClassQuoSettingsTest : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    // The root folder must exist before the base set-up runs. g_tConfig is global, so it is copied
    // here and put back in TearDown; otherwise a switch turned off in one test would carry over to
    // the next.
    void SetUp() override {
        vMakeRoot();
        C_GuiScreenTest::SetUp();
        m_saved = g_tConfig;
    }
    // Undoes SetUp in reverse order, with the folder removed last.
    void TearDown() override {
        g_tConfig = m_saved;
        C_GuiScreenTest::TearDown();
        vRemoveRoot();
    }
    // A stored settings row of the given ints and texts.
    void vStore(const char* pszTable, const std::map<std::string, int32_t>& mInt,
                const std::map<std::string, std::string>& mText) {
        C_DataSet ds;
        // Loading first keeps the other tables of the file. The result is not checked, as a new
        // root folder need not hold a file yet.
        C_ScreenSetting::bLoadSetting(ds);
        // Dropping the table first leaves it with just the columns given here, which lets a test
        // leave out columns the screen would write itself.
        ds.bRemoveTable(pszTable);
        C_DataSetTable* t = ds.pTable(pszTable);
        C_DataSetTableRef ref(t);
        ref.bAddStringColumn("名稱", "");
        for (const auto& [k, v] : mInt) ref.bAddInt32Column(k);
        for (const auto& [k, v] : mText) ref.bAddStringColumn(k, "");
        C_DataSetRow r = t->tBegin();
        // The row is appended once the columns exist, and r then stands on it for the cell writes
        // below.
        r.vAppendRow();
        r.tGetCell("名稱").vSetString("報價");
        for (const auto& [k, v] : mInt) r.tGetCell(k).vSetInt32(v);
        for (const auto& [k, v] : mText) r.tGetCell(k).vSetString(v);
        // A fatal assertion compiles only in a function returning void, so this helper must keep
        // that return type.
        ASSERT_TRUE(C_ScreenSetting::bSaveSetting(ds));
    }
    // Reads the file anew at each call. Tables and rows found in the result belong to that data
    // set, so a caller that keeps such a pointer must keep the data set too.
    C_DataSet tStored() {
        C_DataSet ds;
        C_ScreenSetting::bLoadSetting(ds);
        return ds;
    }
    // Lists the columns by their data binding, in grid order, so a changed order fails a
    // comparison as well as a changed set.
    std::vector<std::string> vHeaders(N_GUI::N_Controls::C_GridView& g) {
        std::vector<std::string> v;
        for (const auto& c : *g.pGetColumns()) v.push_back(c.DataBinding);
        return v;
    }

    T_SystemConfig m_saved;
    C_FakeHub m_hub;
    // The screens are given pointers to this and to the shuttle. As fixture members both outlive
    // the screens, which are locals of the test bodies.
    C_OneSector m_members;
    C_SHUTTLE m_shuttle;
};

TEST_F(ClassQuoSettingsTest, WhatASaveWritesComesBackAtTheNextEntry) {
    {
        // The block ends this screen before the second one loads, so the values compared below can
        // come only from the file.
        C_ClassQuo a(&m_shuttle, &m_members);
        EXPECT_TRUE(a.bInitClassQuo());
        a.m_bKindView = 1;
        a.m_iRightMode = 2;
        a.m_byKindAutoOn = 1;
        a.m_sKindAutoTitle = "漲幅";
        a.m_byKindAscending = 0;
        a.m_iKindSortPeriod = 45000;
        a.m_sClassSortTitle = "振幅";
        a.m_byClassSortOn = 1;
        a.m_iLowerLine = 3;
        a.m_iNameColumnWidth = 8;
        // Set to 0 on purpose: this is the one value below that does not come back as written.
        a.m_bySubKindAscending = 0;
        a.m_sSubKindSortTitle = "總量";
        a.m_dwRefreshPeriod = 60000;
        a.m_byKindLinkIn = 0;
        auto& cols = *a.rKindGrid().pGetColumns();
        // Cuts the default layout to its first two columns, so a layout that was not restored
        // would show up as a longer list.
        cols.resize(2);
        a.vSaveClassQuoSettings();
    }
    C_ClassQuo b(&m_shuttle, &m_members);
    EXPECT_TRUE(b.bInitClassQuo());
    EXPECT_EQ(b.m_bKindView, 1);
    EXPECT_EQ(b.m_iRightMode, 2);
    EXPECT_EQ(b.m_byKindAutoOn, 1);
    EXPECT_EQ(b.m_sKindAutoTitle, "漲幅");
    EXPECT_EQ(b.m_byKindAscending, 0);
    EXPECT_EQ(b.m_iKindSortPeriod, 45000);
    EXPECT_EQ(b.m_sClassSortTitle, "振幅");
    EXPECT_EQ(b.m_byClassSortOn, 1);
    EXPECT_EQ(b.m_iLowerLine, 3);
    EXPECT_EQ(b.m_iNameColumnWidth, 8);
    EXPECT_EQ(b.m_sSubKindSortTitle, "總量");
    // A stored 0 of a "not 0" column leaves the default: ascending.
    EXPECT_EQ(b.m_bySubKindAscending, 1);
    EXPECT_EQ(b.m_dwRefreshPeriod, 60000u);
    EXPECT_EQ(b.m_byKindLinkIn, 0);
    EXPECT_EQ(vHeaders(b.rKindGrid()), (std::vector<std::string>{"買進", "賣出"}));
    // Stock grid 2 keeps its layout; the shared table names the lower line.
    C_DataSet ds = tStored();
    C_DataSetTableRef ref(ds.pFindTable(kTableName));
    EXPECT_EQ(ref.iColumnCount(), 36);
    // A name that is not in the table serves as the reference, so a differing type shows that the
    // DataSTKSub column exists without naming a type code.
    EXPECT_NE(ref.iColumnType("DataSTKSub"), ref.iColumnType("沒有這欄"));
    C_DataSetRow r = ds.pFindTable("共用設定")->tBegin();
    ASSERT_TRUE(r.bIsValid());
    EXPECT_EQ(r.tGetCell("名稱").sGetString(), "Lower_Status");
    EXPECT_EQ(r.tGetCell("Data").sGetString(), "LOWER_NEWS_TIME");
}

TEST_F(ClassQuoSettingsTest, StoredValuesAreReadByTheirRules) {
    // With the day RSV off, the stored sort title 日RSV cannot be used and the stock grid falls
    // back to 名稱.
    g_tConfig.tDayRsv.bOn = false;
    // The two periods lie on either side of the lower limit: 1500 is refused and becomes 30000,
    // while 2000 is kept. The two sort directions are both 0, but the second grid ignores it and
    // stays ascending, whereas the first grid takes it as descending.
    vStore(kTableName,
           {{"類股自動排序時間", 1500}, {"自動排序時間", 2000}, {"類股第二畫面排序方式", 0}, {"類股排序方式", 0}},
           {{"紀錄檔版本", "V1.0.6"}, {"自動排序項目", ""}, {"類股第二畫面排序項目", ""}, {"類股排序項目", "日RSV"}});
    C_ClassQuo s(&m_shuttle, &m_members);
    EXPECT_TRUE(s.bInitClassQuo());
    EXPECT_EQ(s.m_iKindSortPeriod, 30000);
    EXPECT_EQ(s.m_iClassSortPeriod, 2000);
    EXPECT_EQ(s.m_bySubKindAscending, 1);
    EXPECT_EQ(s.m_byKindAscending, 0);
    EXPECT_EQ(s.m_sClassAutoTitle, "總量");
    EXPECT_EQ(s.m_sSubKindSortTitle, "名稱");
    EXPECT_EQ(s.m_sKindSortTitle, "名稱");
    // No layouts stored: the default columns.
    EXPECT_EQ(vHeaders(s.rClassGrid()), (std::vector<std::string>{"代碼", "漲跌", "漲跌幅", "振幅", "總量"}));
}

TEST_F(ClassQuoSettingsTest, AnotherVersionDropsTheTableAtOnce) {
    vStore(kTableName, {{"類股畫面開關", 1}}, {{"紀錄檔版本", "V1.0.5"}});
    {
        C_ClassQuo s(&m_shuttle, &m_members);
        EXPECT_TRUE(s.bInitClassQuo());
        // The scalars are taken; the table is gone before any save.
        EXPECT_EQ(s.m_bKindView, 1);
        // This has to be checked while the screen is alive, because its destruction at the end of
        // the block writes the table again.
        EXPECT_EQ(tStored().pFindTable(kTableName), nullptr);
    }
    // The next save writes a fresh table.
    C_DataSet ds = tStored();
    ASSERT_NE(ds.pFindTable(kTableName), nullptr);
    EXPECT_EQ(ds.pFindTable(kTableName)->tBegin().tGetCell("紀錄檔版本").sGetString(), "V1.0.6");
}

TEST_F(ClassQuoSettingsTest, AnOldTableGainsTheSecondGridColumnsAsText) {
    // The seeded table has the current version, so it is kept and extended instead of dropped. It
    // lacks the second grid's columns and the name column width.
    vStore(kTableName, {{"類股排序開關", 1}}, {{"紀錄檔版本", "V1.0.6"}, {"類股排序項目", "漲幅"}});
    {
        C_ClassQuo s(&m_shuttle, &m_members);
        EXPECT_TRUE(s.bInitClassQuo());
        s.m_sSubKindSortTitle = "振幅";
        s.vSaveClassQuoSettings();
    }
    C_DataSet ds = tStored();
    C_DataSetTable* t = ds.pFindTable(kTableName);
    ASSERT_NE(t, nullptr);
    C_DataSetTableRef ref(t);
    // Types are compared with columns vStore made itself: 類股排序項目 is text and 類股排序開關 is a 32-bit
    // integer.
    EXPECT_EQ(ref.iColumnType("類股第二畫面排序項目"), ref.iColumnType("類股排序項目"));
    EXPECT_EQ(ref.iColumnType("類股第二畫面自動排序項目"), ref.iColumnType("類股排序項目"));
    EXPECT_EQ(ref.iColumnType("股名欄位寬度"), ref.iColumnType("類股排序開關"));
    EXPECT_EQ(t->tBegin().tGetCell("類股第二畫面排序項目").sGetString(), "振幅");
    // The value stored before the columns were added must survive the save.
    EXPECT_EQ(t->tBegin().tGetCell("類股排序項目").sGetString(), "漲幅");
}

TEST_F(ClassQuoSettingsTest, TheOlderTableGivesTheCategorySortAndBlocks) {
    // Only the older table is seeded. Its two-pane flag of 1 becomes 2 blocks, and its period of
    // 500 is too short and becomes 30000.
    vStore("類股漲跌幅報價格式", {{"是否雙窗格顯示", 1}, {"自動排序開關", 1}, {"自動排序時間", 500}},
           {{"自動排序項目", "漲跌幅"}});
    C_ClassQuo s(&m_shuttle, &m_members);
    EXPECT_TRUE(s.bInitClassQuo());
    EXPECT_EQ(s.m_iClassBlocks, 2);
    EXPECT_EQ(s.m_byClassAutoOn, 1);
    EXPECT_EQ(s.m_sClassSortTitle, "漲跌幅");
    EXPECT_EQ(s.m_iClassSortPeriod, 30000);
    // The block count must also reach the grid's own attribute, not just the screen's field.
    EXPECT_EQ(s.rClassGrid().m_pEntity->iGetAttribute("區塊數量"), 2);
}

TEST_F(ClassQuoSettingsTest, ADamagedLayoutGivesTheDefaultColumns) {
    {
        C_ClassQuo a(&m_shuttle, &m_members);
        EXPECT_TRUE(a.bInitClassQuo());
        // One column is saved so that the outcomes differ: a layout that was still accepted would
        // give 1 column, the defaults give 13.
        a.rKindGrid().pGetColumns()->resize(1);
        a.vSaveClassQuoSettings();
    }
    C_DataSet ds = tStored();
    C_DataSetRow r = ds.pFindTable(kTableName)->tBegin();
    int n = 0;
    const uint8_t* p = r.tGetCell("DataSTK").pGetBinary(n);
    ASSERT_GT(n, 8);
    // The first half of the bytes is copied out before the cell is overwritten, so the write does
    // not read from the data it replaces. A layout of 100 bytes would be cut to 50.
    const std::vector<uint8_t> vCut(p, p + n / 2);
    r.tGetCell("DataSTK").vSetBinary(vCut.data(), static_cast<int>(vCut.size()));
    ASSERT_TRUE(C_ScreenSetting::bSaveSetting(ds));
    C_ClassQuo b(&m_shuttle, &m_members);
    EXPECT_TRUE(b.bInitClassQuo());
    EXPECT_EQ(b.rKindGrid().pGetColumns()->size(), 13u);
}

}  // namespace
