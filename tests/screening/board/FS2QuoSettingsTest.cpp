// FS2Quo.set over a temporary data root: the board's tables written and
// read back, the value rules of a hand-made screen table, the key list
// shrinking, the user layout and foreign tables surviving a normal leave, a
// file of the old version, no writes while the program leaves or a layout
// scenario is switched in, and damaged files and layout blobs.
#include "screening/board/FS2QuoSettings.h"

#include "foundation/AppFolders.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetStream.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "gui/GridView.h"
#include "gui/GridViewEntity.h"
#include "platform/WinPath.h"
#include "shell/ExitCheck.h"
#include "shell/ShellState.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace N_FS2MixQuo;
using N_GUI::N_Controls::C_GridViewEntity;
using N_GUI::N_Controls::T_GridColumn;

// Joins the columns' DataBinding texts with single spaces in grid order, so one string comparison
// checks both which columns a layout has and their order. A grid without columns gives an empty
// string.
std::string sFS2SetBindings(C_GridViewEntity& g) {
    std::string s;
    for (const T_GridColumn& c : *g.pGetColumns()) s += (s.empty() ? "" : " ") + c.DataBinding;
    return s;
}

// The layout expected whenever no usable stored one exists. It is compared as text with
// sFS2SetBindings, so a change in the order of the default columns has to be made here as well.
const std::string kDefaultBindings = "買進 賣出 成交 漲跌 漲幅 總量 代碼 現量 內盤 外盤 最高 最低 昨收 未平倉 價差";

class FS2QuoSettingsTest : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        g_tCycle.byLayoutReload = 0;
        g_bExitAll = false;
    }
    // Runs after a failed ASSERT too, so a flag set halfway through a test cannot block the saves
    // of the next one.
    void TearDown() override {
        g_tCycle.byLayoutReload = 0;
        g_bExitAll = false;
        vRemoveRoot();
    }
    // Replaces the grid's columns rather than adding to them. Tests use a lone "X" as a marker: if
    // it is gone after a read, the reader really replaced the layout.
    static void vColumns(C_GridViewEntity& g, const std::vector<std::string>& v) {
        g.pGetColumns()->clear();
        for (const std::string& s : v) {
            T_GridColumn c;
            c.vSet(s, s, 6, 1);
            g.pGetColumns()->push_back(c);
        }
    }
    // The load result is dropped, so a missing file shows up only through the tables the caller
    // then looks for. Tests about failing loads call bLoadFS2QuoFile themselves.
    static C_DataSet tFile() {
        C_DataSet ds;
        bLoadFS2QuoFile(ds);
        return ds;
    }
    static std::string sPath() { return N_Platform::sNativePath(sWindowSystemFile(kFS2QuoFile)); }
    // Read in binary so that comparisons are byte for byte. A file that cannot be opened gives an
    // empty string, which is why a caller comparing before and after first asserts that the
    // content is not empty.
    static std::string sFileBytes() {
        std::ifstream f(sPath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    // The board's normal leave: load the file, write the board's tables, save.
    static bool bLeave(C_FS2QuoSettings& s) {
        // The result of bWriteSettings is discarded inside the callback, so true here speaks only
        // for the load and save around it. The false argument picks the board's own tables; true
        // would pick the user layout.
        return bRewriteFS2QuoFile([&](C_DataSet& ds) { s.bWriteSettings(ds, false); });
    }
    static std::vector<std::string> vKeysInFile() {
        // Held in a local because the rows walked below lie in this set; a temporary would be gone
        // before the loop body ran.
        C_DataSet ds = tFile();
        std::vector<std::string> v;
        for (C_DataSetRow r = ds.pTable(kKeyTable)->tBegin(); r.bIsValid(); ++r)
            v.push_back(r.tGetCell(kKeyColumn).sGetString());
        return v;
    }

    // Declared before m_settings, which is constructed over both and sees later changes to them.
    // Members are built in this order and destroyed in reverse, so the settings object never
    // outlives what it refers to.
    T_FS2QuoBoardSettings m_t;
    C_GridViewEntity m_grid;
    C_FS2QuoSettings m_settings{m_t, m_grid};
};

TEST_F(FS2QuoSettingsTest, BoardTablesComeBackAsWritten) {
    m_t.vGoldKeys = {"T2330M0", "T2317M0", "T6488M1"};
    m_t.bGoldMode = false;
    m_t.iListKind = 1;
    m_t.iListIndex = 7;
    m_t.iRefreshMs = 185000;  // stored as whole minutes
    m_t.iScreenMode = 1;
    m_t.iNameWidth = 9;
    m_t.iNameStyle = 3;
    m_t.iLowerMode = 3;
    m_t.sSortColumn = "漲幅";
    // Two columns only, so the layout check further down cannot be met by a fallback to the
    // default columns.
    vColumns(m_grid, {"成交", "總量"});
    ASSERT_TRUE(bLeave(m_settings));

    // A second settings object with its own values and grid does the reading, so what it reports
    // can only have come from the file.
    T_FS2QuoBoardSettings t;
    C_GridViewEntity g;
    C_FS2QuoSettings s(t, g);
    C_DataSet ds = tFile();
    ASSERT_TRUE(s.bReadSettings(ds, false));
    EXPECT_EQ(t.vGoldKeys, m_t.vGoldKeys);
    EXPECT_FALSE(t.bGoldMode);
    EXPECT_EQ(t.iListKind, 1);
    EXPECT_EQ(t.iListIndex, 7);
    // 185000 ms is stored as 185000 / 60000 = 3 minutes and comes back as 3 * 60000; the odd 5
    // seconds are lost.
    EXPECT_EQ(t.iRefreshMs, 180000);
    EXPECT_EQ(t.iScreenMode, 1);
    EXPECT_EQ(t.iNameWidth, 9);
    EXPECT_EQ(t.iNameStyle, 3);
    EXPECT_EQ(t.iLowerMode, 3);
    EXPECT_EQ(t.sSortColumn, "漲幅");
    EXPECT_EQ(sFS2SetBindings(g), "成交 總量");

    // The screen table's columns in their order, the texts as stored.
    const C_DataSetTableBody* p = ds.pFindTable(kScreenTable)->pBody();
    const char* const kOrder[] = {kGridColumn,     kGoldModeColumn,   kListKindColumn, kListIndexColumn,
                                  kRefreshColumn,  kScreenModeColumn, kNameWidthColumn, kNameStyleColumn};
    // The bound 8 is the number of names in kOrder and has to follow it when a column is added.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(p->sColumnNameAt(i, ""), kOrder[i]);
    C_DataSetRow r = ds.pTable(kScreenTable)->tBegin();
    EXPECT_EQ(r.tGetCell(kGoldModeColumn).sGetString(), kGoldOff);
    // The lower mode is stored as text in a table of its own: mode 3 becomes this word.
    EXPECT_EQ(ds.pTable(kLowerTable)->tBegin().tGetCell(kLowerColumn).sGetString(), "LOWER_NEWS_TIME");
}

TEST_F(FS2QuoSettingsTest, LowerFlagTextsAndModes) {
    struct T_Case {
        const char* pszText;
        int iMode;
    };
    // Matching is by exact, case-sensitive text. An empty, unknown or lower-case word falls back
    // to mode 1, the same mode that "LOWER_LOWER" and "LOWER_ALL" give.
    const T_Case kCases[] = {{"LOWER_NONE", 0}, {"LOWER_LOWER", 1},     {"LOWER_NEWS", 2}, {"LOWER_NEWS_TIME", 3},
                             {"LOWER_TIME", 4}, {"LOWER_ALL", 1},       {"", 1},           {"lower_none", 1}};
    for (const T_Case& c : kCases) {
        // The set holds the lower table alone, so the mode must be read even though the screen
        // table is absent. The result of the read is not checked for that reason.
        C_DataSet ds;
        C_DataSetTable* p = ds.pTable(kLowerTable);
        C_DataSetTableRef(p).bAddStringColumn(kLowerColumn, "");
        C_DataSetRow r = p->tBegin();
        r.vAppendRow();
        r.tGetCell(kLowerColumn).vSetString(c.pszText);
        // Starting from 2 exposes a reader that leaves the field untouched, since only
        // "LOWER_NEWS" expects 2.
        m_t.iLowerMode = 2;
        m_settings.bReadSettings(ds, false);
        EXPECT_EQ(m_t.iLowerMode, c.iMode) << c.pszText;
    }
    // Modes outside 0-4 are stored as "LOWER_ALL", which reads back as 1.
    EXPECT_STREQ(pszLowerFlagText(5), "LOWER_ALL");
    EXPECT_STREQ(pszLowerFlagText(-1), "LOWER_ALL");
    // 4 is the last mode with a word of its own; 5 and -1 lie just outside the range on either
    // side.
    EXPECT_STREQ(pszLowerFlagText(4), "LOWER_TIME");
}

// One screen table cell set by hand, the rest as the board wrote them.
TEST_F(FS2QuoSettingsTest, StoredValuesOutsideTheirRangeReadAsDefaults) {
    struct T_Case {
        const char* pszColumn;
        int iStored;
        // A pointer to member lets one loop check different fields: the case names the column to
        // damage and the field where the result must appear.
        int32_t T_FS2QuoBoardSettings::*pField;
        int32_t iExpected;
    };
    const T_Case kCases[] = {
        {kRefreshColumn, 0, &T_FS2QuoBoardSettings::iRefreshMs, 60000},
        {kRefreshColumn, -4, &T_FS2QuoBoardSettings::iRefreshMs, 60000},
        {kRefreshColumn, 3, &T_FS2QuoBoardSettings::iRefreshMs, 180000},
        {kNameWidthColumn, 0, &T_FS2QuoBoardSettings::iNameWidth, 6},   // 0 keeps the current value
        {kNameWidthColumn, 12, &T_FS2QuoBoardSettings::iNameWidth, 12},
    };
    for (const T_Case& c : kCases) {
        T_FS2QuoBoardSettings tWrite;
        // 120000 is stored as 2 minutes, a value no case expects, so a result of 60000 has to come
        // from the rule for zero and negative values.
        tWrite.iRefreshMs = 120000;
        C_FS2QuoSettings w(tWrite, m_grid);
        C_DataSet ds;
        // The full write comes first because it creates the columns and the row; the single cell
        // is then overwritten in place.
        ASSERT_TRUE(w.bWriteSettings(ds, false));
        C_DataSetRow r = ds.pTable(kScreenTable)->tBegin();
        // This compares addresses, not texts. It works because the case table was filled from the
        // same constant; a literal with equal text might not match. The width cell takes the
        // 32-bit setter, the refresh cell the 16-bit one.
        if (c.pszColumn == kNameWidthColumn)
            r.tGetCell(c.pszColumn).vSetInt32(c.iStored);
        else
            r.tGetCell(c.pszColumn).vSetInt16(c.iStored);
        // A fresh object supplies the current value that a stored width of 0 leaves alone, here 6.
        T_FS2QuoBoardSettings t;
        C_FS2QuoSettings s(t, m_grid);
        s.bReadSettings(ds, false);
        EXPECT_EQ(t.*c.pField, c.iExpected) << c.pszColumn << " " << c.iStored;
    }
    struct T_ModeCase {
        const char* pszColumn;
        int iStored;
        int T_FS2QuoBoardSettings::*pField;
        int iExpected;
    };
    // Accepted ranges are 0-1 for the list kind, 0-9 for the list index and 0-1 for the screen
    // mode. Values outside are reset to 0, not clamped to the nearest limit: a stored index of 10
    // gives 0, not 9.
    const T_ModeCase kModes[] = {
        {kListKindColumn, -1, &T_FS2QuoBoardSettings::iListKind, 0},  // would load no list at all
        {kListKindColumn, 2, &T_FS2QuoBoardSettings::iListKind, 0},
        {kListKindColumn, 1, &T_FS2QuoBoardSettings::iListKind, 1},
        {kListIndexColumn, 10, &T_FS2QuoBoardSettings::iListIndex, 0},
        {kListIndexColumn, -1, &T_FS2QuoBoardSettings::iListIndex, 0},
        {kListIndexColumn, 9, &T_FS2QuoBoardSettings::iListIndex, 9},
        {kScreenModeColumn, 2, &T_FS2QuoBoardSettings::iScreenMode, 0},
        {kScreenModeColumn, 1, &T_FS2QuoBoardSettings::iScreenMode, 1},
    };
    for (const T_ModeCase& c : kModes) {
        T_FS2QuoBoardSettings tWrite;
        tWrite.iListIndex = 4;
        C_FS2QuoSettings w(tWrite, m_grid);
        C_DataSet ds;
        ASSERT_TRUE(w.bWriteSettings(ds, false));
        ds.pTable(kScreenTable)->tBegin().tGetCell(c.pszColumn).vSetInt16(c.iStored);
        T_FS2QuoBoardSettings t;
        // Kind and screen mode start at 1, so an expected 0 proves that a bad value resets the
        // field instead of leaving it as it was.
        t.iListKind = 1;
        t.iScreenMode = 1;
        C_FS2QuoSettings s(t, m_grid);
        s.bReadSettings(ds, false);
        EXPECT_EQ(t.*c.pField, c.iExpected) << c.pszColumn << " " << c.iStored;
    }
}

TEST_F(FS2QuoSettingsTest, MissingSortRowKeepsTheUnsortedBoard) {
    C_DataSet ds;
    ASSERT_TRUE(m_settings.bWriteSettings(ds, false));
    ds.bRemoveTable(kSortTable);
    // A sort column is set first, so the read has to replace it actively; an untouched field would
    // fail the check.
    m_t.sSortColumn = "名稱";
    m_settings.bReadSettings(ds, false);
    EXPECT_EQ(m_t.sSortColumn, kUnsorted);
    ds.pTable(kSortTable);  // present, without columns or rows
    // m_t already holds kUnsorted from the read before, so this shows that a table without a row
    // leaves it so.
    m_settings.bReadSettings(ds, false);
    EXPECT_EQ(m_t.sSortColumn, kUnsorted);
}

TEST_F(FS2QuoSettingsTest, ShrunkKeyListLeavesExactlyItsKeys) {
    m_t.vGoldKeys = {"T2330M0", "T2317M0", "T2454M0", "T1101M0", "T2603M0"};
    ASSERT_TRUE(bLeave(m_settings));
    EXPECT_EQ(vKeysInFile().size(), 5u);
    // Down from five keys to two, and in another order: the three surplus rows must go and the
    // remaining ones must follow the new list.
    m_t.vGoldKeys = {"T2454M0", "T2330M0"};
    ASSERT_TRUE(bLeave(m_settings));
    EXPECT_EQ(vKeysInFile(), m_t.vGoldKeys);
    // Growing again must add just the one key; rows dropped by the previous save may not reappear.
    m_t.vGoldKeys = {"T2454M0", "T2330M0", "T1101M0"};
    ASSERT_TRUE(bLeave(m_settings));
    EXPECT_EQ(vKeysInFile(), m_t.vGoldKeys);
}

TEST_F(FS2QuoSettingsTest, NormalLeaveKeepsTheUserLayoutAndOtherWritersTables) {
    // The column dialog's step: the whole file, the user layout saved into it.
    vColumns(m_grid, {"成交", "漲跌"});
    C_DataSet ds = tFile();
    // With true the call also saves the set to the file itself. No save follows here, yet the user
    // table is found in the file at the end.
    ASSERT_TRUE(m_settings.bWriteSettings(ds, true));
    EXPECT_TRUE(ds.bHasTable(kUserTable));
    EXPECT_FALSE(ds.bHasTable(kScreenTable));
    // Stands in for another writer of the same file: it adds its own table to the loaded set and
    // leaves the others alone.
    ASSERT_TRUE(bRewriteFS2QuoFile([](C_DataSet& d) {
        C_DataSetTable* p = d.pTable("技術分析設定");
        C_DataSetTableRef(p).bAddStringColumn("日分線設定", "");
        C_DataSetRow r = p->tBegin();
        r.vAppendRow();
        r.tGetCell("日分線設定").vSetString("分線");
    }));
    // The layout in use changes; leaving writes the screen table only.
    vColumns(m_grid, {"總量"});
    ASSERT_TRUE(bLeave(m_settings));

    C_DataSet tRead = tFile();
    ASSERT_TRUE(tRead.bHasTable(kUserTable));
    EXPECT_EQ(tRead.pTable("技術分析設定")->tBegin().tGetCell("日分線設定").sGetString(), "分線");
    C_GridViewEntity g;
    T_FS2QuoBoardSettings t;
    C_FS2QuoSettings s(t, g);
    ASSERT_TRUE(s.bReadSettings(tRead, true));
    EXPECT_EQ(sFS2SetBindings(g), "成交 漲跌");
    // Read into the same grid as the user layout, so this also shows that a read replaces the
    // columns instead of appending to them.
    ASSERT_TRUE(s.bReadSettings(tRead, false));
    EXPECT_EQ(sFS2SetBindings(g), "總量");
}

TEST_F(FS2QuoSettingsTest, UserReadWithoutItsTableWritesItFromTheGrid) {
    vColumns(m_grid, {"最高", "最低"});
    C_DataSet ds;
    // With true, a read has a side effect when the user table is missing: it stores the present
    // grid as the user layout and saves it, so the next read finds it.
    ASSERT_TRUE(m_settings.bReadSettings(ds, true));
    C_DataSet tRead = tFile();
    ASSERT_TRUE(tRead.bHasTable(kUserTable));
    C_GridViewEntity g;
    T_FS2QuoBoardSettings t;
    C_FS2QuoSettings s(t, g);
    ASSERT_TRUE(s.bReadSettings(tRead, true));
    EXPECT_EQ(sFS2SetBindings(g), "最高 最低");
}

TEST_F(FS2QuoSettingsTest, OldTableOnlyOpensWithDefaultColumnsAndIsWrittenBackNew) {
    C_DataSet ds;
    // The old table has no grid, name width or name style column, so the layout must come from the
    // defaults while the other values are taken over.
    C_DataSetTable* p = ds.pTable(kOldScreenTable);
    C_DataSetTableRef ref(p);
    ref.bAddStringColumn(kGoldModeColumn, "");
    ref.bAddInt16Column(kListKindColumn);
    ref.bAddInt16Column(kListIndexColumn);
    ref.bAddInt16Column(kRefreshColumn);
    ref.bAddInt16Column(kScreenModeColumn);
    C_DataSetRow r = p->tBegin();
    r.vAppendRow();
    r.tGetCell(kGoldModeColumn).vSetString(kGoldOff);
    r.tGetCell(kListKindColumn).vSetInt16(1);
    r.tGetCell(kListIndexColumn).vSetInt16(3);
    r.tGetCell(kRefreshColumn).vSetInt16(5);
    r.tGetCell(kScreenModeColumn).vSetInt16(1);
    // Saved past the board's own writer, so the file holds the old table and nothing else.
    ASSERT_TRUE(C_ScreenSetting::bSaveSetting(ds, kFS2QuoFile));

    vColumns(m_grid, {"X"});
    C_DataSet tRead = tFile();
    ASSERT_TRUE(m_settings.bReadSettings(tRead, false));
    EXPECT_EQ(sFS2SetBindings(m_grid), kDefaultBindings);
    EXPECT_FALSE(m_t.bGoldMode);
    EXPECT_EQ(m_t.iListKind, 1);
    EXPECT_EQ(m_t.iListIndex, 3);
    // The old table counts in minutes as well: 5 * 60000 = 300000.
    EXPECT_EQ(m_t.iRefreshMs, 300000);
    EXPECT_EQ(m_t.iScreenMode, 1);

    ASSERT_TRUE(bLeave(m_settings));
    C_DataSet tNew = tFile();
    for (const char* psz : {kKeyTable, kScreenTable, kLowerTable, kSortTable}) EXPECT_TRUE(tNew.bHasTable(psz)) << psz;
    T_FS2QuoBoardSettings t;
    C_GridViewEntity g;
    C_FS2QuoSettings s(t, g);
    ASSERT_TRUE(s.bReadSettings(tNew, false));
    EXPECT_EQ(sFS2SetBindings(g), kDefaultBindings);
    EXPECT_EQ(t.iListIndex, 3);
}

TEST_F(FS2QuoSettingsTest, NothingIsWrittenWhileLeavingOrSwitchingLayouts) {
    m_t.vGoldKeys = {"T2330M0"};
    ASSERT_TRUE(bLeave(m_settings));
    const std::string sBefore = sFileBytes();
    ASSERT_FALSE(sBefore.empty());
    struct T_Case {
        const char* pszWhat;
        bool bExit;
        uint8_t byReload;
    };
    // One flag at a time, to show that either alone is enough to stop a write.
    const T_Case kCases[] = {{"exit pending", true, 0}, {"layout switch pending", false, 1}};
    for (const T_Case& c : kCases) {
        g_bExitAll = c.bExit;
        g_tCycle.byLayoutReload = c.byReload;
        // The keys differ from those in the file, so a write that slipped through would change its
        // bytes.
        m_t.vGoldKeys = {"T2317M0", "T2454M0"};
        bool bCalled = false;
        EXPECT_FALSE(bRewriteFS2QuoFile([&](C_DataSet&) { bCalled = true; })) << c.pszWhat;
        // The refusal comes before the callback, so work done inside a callback must not be relied
        // on when the function returns false.
        EXPECT_FALSE(bCalled) << c.pszWhat;
        C_DataSet ds = tFile();
        // The user layout write saves by itself, so it needs its own refusal; the direct save in
        // the next check is the third way into the file.
        EXPECT_FALSE(m_settings.bWriteSettings(ds, true)) << c.pszWhat;
        EXPECT_FALSE(bSaveFS2QuoFile(ds)) << c.pszWhat;
        EXPECT_EQ(sFileBytes(), sBefore) << c.pszWhat;
    }
}

TEST_F(FS2QuoSettingsTest, LayoutBlobCutAnywhereGivesTheDefaultColumns) {
    vColumns(m_grid, {"成交", "漲跌", "總量"});
    const std::vector<uint8_t> v = vGridLayoutBytes(m_grid);
    ASSERT_GT(v.size(), 40u);
    {
        C_GridViewEntity g;
        // The undamaged blob must load first; otherwise the failures below would prove nothing
        // about the cuts.
        ASSERT_TRUE(bLoadGridLayout(v.data(), static_cast<int>(v.size()), g));
        EXPECT_EQ(sFS2SetBindings(g), "成交 漲跌 總量");
    }
    // Every shorter prefix, through the reader of the file's tables.
    for (size_t n = 1; n < v.size(); ++n) {
        C_DataSet ds;
        ASSERT_TRUE(m_settings.bWriteSettings(ds, false));
        ds.pTable(kScreenTable)->tBegin().tGetCell(kGridColumn).vSetBinary(v.data(), static_cast<int>(n));
        C_GridViewEntity g;
        vColumns(g, {"X"});
        T_FS2QuoBoardSettings t;
        C_FS2QuoSettings s(t, g);
        // A damaged layout does not fail the read as a whole. The other values still count and
        // only the columns fall back to the defaults.
        EXPECT_TRUE(s.bReadSettings(ds, false));
        EXPECT_EQ(sFS2SetBindings(g), kDefaultBindings) << "cut at " << n;
    }
    for (size_t i = 0; i < v.size(); ++i) {
        std::vector<uint8_t> w = v;
        w[i] = 0x7F;  // a count byte of 127 value bytes, or a length of 127
        C_GridViewEntity g;
        vColumns(g, {"X"});
        // A changed byte may still leave a loadable blob, for example inside a text, so success is
        // not judged. A refusal must leave the grid untouched: the columns may be replaced only
        // once the blob has been read completely.
        if (!bLoadGridLayout(w.data(), static_cast<int>(w.size()), g)) EXPECT_EQ(sFS2SetBindings(g), "X") << i;
    }
    // A whole set of some other kind lays out nothing.
    C_GridViewEntity g;
    C_DataSet tOther;
    tOther.pTable("Master");
    std::vector<uint8_t> vOther;
    vSaveDataSetToBuffer(vOther, tOther);
    EXPECT_FALSE(bLoadGridLayout(vOther.data(), static_cast<int>(vOther.size()), g));
}

TEST_F(FS2QuoSettingsTest, FileCutShortOpensWithDefaults) {
    m_t.vGoldKeys = {"T2330M0", "T2317M0"};
    m_t.iListIndex = 5;
    ASSERT_TRUE(bLeave(m_settings));
    const std::string s = sFileBytes();
    for (size_t n : {size_t{0}, size_t{3}, s.size() / 2, s.size() - 1}) {
        // The stream is a temporary, closed at the end of this statement, so the shortened file is
        // complete on disk before it is loaded below.
        std::ofstream(sPath(), std::ios::binary | std::ios::trunc).write(s.data(), static_cast<std::streamsize>(n));
        C_DataSet ds;
        EXPECT_FALSE(bLoadFS2QuoFile(ds)) << n;
        T_FS2QuoBoardSettings t;
        C_GridViewEntity g;
        C_FS2QuoSettings st(t, g);
        st.bReadSettings(ds, false);
        // Only the ranges are checked, not exact defaults, so the test holds whatever the failed
        // load left in the set.
        EXPECT_GE(t.iListIndex, 0);
        EXPECT_LE(t.iListIndex, 9);
        EXPECT_GT(t.iRefreshMs, 0);
    }
}

}  // namespace
