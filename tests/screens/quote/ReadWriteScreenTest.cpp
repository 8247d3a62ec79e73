/*
 * Checks how the quote screen record moves between memory and NQUOSCRN.SET, and how it is taken
 * over from the fixed-length NQUOSCRN.DAT. The tests work in a temporary data root, where they
 * save a record or build a data set by hand and then read it back through a fresh object. The
 * settings file holds tables of several writers, so some tests compare table bytes to show that a
 * save leaves the others alone. The quote-kind functions work on the same file, with table names
 * that carry a version. Saving depends on the global layout switch, which the fixture resets
 * around each test.
 */
#include "support/FakeFolderEnvironment.h"
#include "support/TempRootFolder.h"
#include "support/TraceCapture.h"

#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/DataSetTypeInfo.h"
#include "foundation/ScreenSetting.h"
#include "lists/ActiveListChoice.h"
#include "screens/quote/QuoteKindTable.h"
#include "screens/quote/ReadWriteScreen.h"
#include "shell/ShellState.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <sstream>

namespace {

// Relative to the temporary root; this is where a save lands while the fake environment's screen
// number is 0.
const char* const kSetPath = "SYSTEM/01/NQUOSCRN.SET";

// Supplies a fixed list choice. Clearing the change mark does nothing, so the choice stays the
// same however often it is asked for.
class C_FakeOwner : public I_ActiveListChoice {
public:
    T_ActiveListChoice tGetActiveListChoice() const override { return m_tChoice; }
    void vClearActiveListChanged() override {}
    T_ActiveListChoice m_tChoice;
};

class ReadWriteScreenTest : public C_TempDataRoot {
protected:
    // The root must exist before the environment is used. The screen number and the layout switch
    // are static or global and outlive a test, so they are set back here.
    void SetUp() override {
        C_TempDataRoot::SetUp();
        vSetFolderEnvironment(&m_env);
        C_FakeFolderEnvironment::s_iScreen = 0;
        g_tCycle.byLayoutReload = 0;
    }
    // Resetting the switch matters most after the test that sets it, since a value left at 1 would
    // make later saves fail. The environment is detached while m_env still exists.
    void TearDown() override {
        g_tCycle.byLayoutReload = 0;
        vSetFolderEnvironment(nullptr);
        C_TempDataRoot::TearDown();
    }
    // Loads from disk, so a test sees what was really written and not the state of the record
    // object.
    C_DataSet tLoad() {
        C_DataSet set;
        EXPECT_TRUE(C_ScreenSetting::bLoadSetting(set, "NQUOSCRN.SET"));
        return set;
    }
    // A missing table gives an empty string, so a table lost in a save shows up as a difference
    // from its earlier bytes.
    static std::string sTableBytes(C_DataSet& set, const char* pszName) {
        std::ostringstream s;
        if (C_DataSetTable* p = set.pFindTable(pszName)) p->vWrite(s);
        return s.str();
    }
    C_FakeFolderEnvironment m_env;
};

// A failed read still leaves a usable record with its defaults, and saving that record creates the
// file. Both STK_SCREEN and NT_SCREEN get two rows, one per block, although quo_no is 1.
TEST_F(ReadWriteScreenTest, FreshWindowGivesDefaultsAndTheFirstSaveMakesFourTables) {
    C_ReadWrite_SCREEN r;
    EXPECT_FALSE(r.bReadSetting());
    EXPECT_EQ(r.quo_no, 1);
    EXPECT_EQ(r.lower_flag, 15);
    EXPECT_EQ(r.blocks[1].user_type, 1);
    EXPECT_EQ(r.blocks[1].t_cursor, -1);
    EXPECT_EQ(r.blocks[0].quo_type, 1);
    EXPECT_EQ(r.m_nVersion, C_ReadWrite_SCREEN::kRecordVersion);
    ASSERT_TRUE(r.bSaveSetting());

    C_DataSet set = tLoad();
    struct T_Case {
        const char* pszTable;
        int iRows;
        const char* pszColumn;
        int iType;
    };
    const T_Case cases[] = {
        {"版號", 1, "紀錄檔版本", DSTYPE_INT16},   {"LOCAL", 1, "quo_no", DSTYPE_INT16},
        {"LOCAL", 1, "pos_flag", DSTYPE_INT32},     {"LOCAL", 1, "lower_flag", DSTYPE_INT32},
        {"LOCAL", 1, "bIndexNearFarFlag", DSTYPE_INT16}, {"STK_SCREEN", 2, "user_kind", DSTYPE_STRING},
        {"STK_SCREEN", 2, "handle", DSTYPE_INT16}, {"STK_SCREEN", 2, "quo_type", DSTYPE_INT16},
        {"NT_SCREEN", 2, "small_flag", DSTYPE_INT16},
    };
    for (const T_Case& c : cases) {
        SCOPED_TRACE(std::string(c.pszTable) + "." + c.pszColumn);
        C_DataSetTableRef ref(set.pFindTable(c.pszTable));
        EXPECT_EQ(ref.iRowCount(), c.iRows);
        EXPECT_EQ(ref.iColumnType(c.pszColumn), c.iType);
    }
    EXPECT_EQ(C_DataSetTableRef(set.pFindTable("STK_SCREEN")).iColumnCount(), 16);
    // A record that starts fresh is stored as version 2; one taken over from the binary file keeps
    // version 1.
    EXPECT_EQ(C_DataSetRow(set.pFindTable("版號")).tGetCell("紀錄檔版本").iGetInt16(), 2);
}

TEST_F(ReadWriteScreenTest, SaveAndReadRoundTrip) {
    C_ReadWrite_SCREEN w;
    w.quo_no = 2;
    // Set before the setters below, because they write to the active block. The kind, handle and
    // item values are therefore expected in blocks[1].
    w.active = 1;
    w.sort_key = 588;
    w.pos_flag = 1;
    w.lower_flag = 10;
    w.bIndexNearFarFlag = 1;
    w.vSetQuoType(6);
    w.vSetUserKind("12");
    w.vSetHandle(-3);
    w.vSetUserKindItem(42);
    w.vSetUserStockItem(7);
    w.vSetFsStockItem(9);
    w.blocks[0].t_sort_index = 5;
    w.nt[1].small_flag = 4;
    ASSERT_TRUE(w.bSaveSetting());
    C_ReadWrite_SCREEN r;
    ASSERT_TRUE(r.bReadSetting());
    // Comparing the packed forms covers all packed fields at once, including those without an
    // expectation of their own.
    T_PackedScreen a, b;
    w.bToPacked(&a);
    r.bToPacked(&b);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    EXPECT_EQ(r.blocks[1].user_kind_item, 42);
    EXPECT_EQ(r.blocks[1].handle, -3);
    EXPECT_STREQ(r.blocks[1].user_kind, "12");
    EXPECT_FALSE(r.bToPacked(nullptr));
}

// quo_no 2, active 1, sort_key 587, pos 1, lower 12, quo_type 1 and 2,
// block 0: "AB", type 5, items 0x32, 7, 8, 1, 0, 3, -1, 2, 4, 65537, 0x12345678,
// block 1: "", type 6, items 0x01, zeros, t_cursor 9, isShowSpecial -2,
// NT 1 2 3 / 4 5 6, near/far 1.
const uint8_t kDat83[83] = {
    0x02, 0x00, 0x01, 0x00, 0x4B, 0x02, 0x01, 0x0C, 0x01, 0x00, 0x02, 0x00,
    'A',  'B',  0x00, 0x05, 0x32, 0x07, 0x00, 0x08, 0x00, 0x01, 0x00, 0x00, 0x00, 0x03, 0x00, 0xFF, 0xFF,
    0x02, 0x00, 0x04, 0x00, 0x01, 0x00, 0x01, 0x00, 0x78, 0x56, 0x34, 0x12,
    0x00, 0x00, 0x00, 0x06, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x09, 0x00,
    0x00, 0x00, 0x00, 0x00, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00,
    0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00, 0x05, 0x00, 0x06, 0x00, 0x01};

TEST_F(ReadWriteScreenTest, OldBinaryFileGivesEveryFieldAtItsOffset) {
    // The length is passed explicitly because the data contains zero bytes; as a plain C string it
    // would end after the first byte.
    vWrite("SYSTEM/NQUOSCRN.DAT", std::string(reinterpret_cast<const char*>(kDat83), 83));
    C_ReadWrite_SCREEN r;
    // The binary layout has no place for this field, so a value set beforehand must survive the
    // read.
    r.blocks[0].user_kind_item = 17;
    ASSERT_TRUE(r.bReadSetting());
    EXPECT_EQ(r.m_nVersion, 1);
    EXPECT_EQ(r.quo_no, 2);
    EXPECT_EQ(r.active, 1);
    // Stored low byte first: 0x4B, 0x02 is 2 * 256 + 75 = 587.
    EXPECT_EQ(r.sort_key, 587);
    EXPECT_EQ(r.pos_flag, 1);
    EXPECT_EQ(r.lower_flag, 12);
    EXPECT_EQ(r.blocks[0].quo_type, 1);
    EXPECT_EQ(r.blocks[1].quo_type, 2);
    const T_StkScreen& b = r.blocks[0];
    EXPECT_STREQ(b.user_kind, "AB");
    EXPECT_EQ(b.user_type, 5);
    // Two items share the byte 0x32: the low half, 2, is the user stock item and the high half, 3,
    // the FS stock item.
    EXPECT_EQ(b.iUserStockItem(), 2);
    EXPECT_EQ(b.iFsStockItem(), 3);
    EXPECT_EQ(b.cur_pos, 7);
    EXPECT_EQ(b.tab, 8);
    EXPECT_EQ(b.cyclic_flag, 1);
    EXPECT_EQ(b.t_head, 3);
    EXPECT_EQ(b.t_cursor, -1);
    EXPECT_EQ(b.sort_status, 2);
    EXPECT_EQ(b.t_sort_index, 4);
    // 65537 needs more than 16 bits, so it proves that all four bytes are read; two bytes alone
    // would give 1.
    EXPECT_EQ(b.isShowSpecial, 65537);
    EXPECT_EQ(b.handle, 0x12345678);
    EXPECT_EQ(b.user_kind_item, 17);   // not in the old file
    EXPECT_EQ(r.blocks[1].user_type, 6);
    EXPECT_EQ(r.blocks[1].t_cursor, 9);
    EXPECT_EQ(r.blocks[1].isShowSpecial, -2);
    EXPECT_EQ(r.nt[0].small_flag, 3);
    EXPECT_EQ(r.nt[1].tab, 4);
    EXPECT_EQ(r.bIndexNearFarFlag, 1);
    // The next save carries version 1 into the new file.
    ASSERT_TRUE(r.bSaveSetting());
    C_DataSet set = tLoad();
    EXPECT_EQ(C_DataSetRow(set.pFindTable("版號")).tGetCell("紀錄檔版本").iGetInt16(), 1);
}

// The length must match exactly: one byte too few or too many rejects the whole file, which stays
// on disk.
TEST_F(ReadWriteScreenTest, OldBinaryFileOfAnotherLengthIsNotRead) {
    for (size_t n : {82u, 84u}) {
        SCOPED_TRACE(n);
        std::string s(reinterpret_cast<const char*>(kDat83), 83);
        s.resize(n, '\0');
        vWrite("SYSTEM/NQUOSCRN.DAT", s);
        C_ReadWrite_SCREEN r;
        // The file begins with 2 for this field, so a value still at 1 shows that nothing was
        // copied before the refusal.
        r.quo_no = 1;
        EXPECT_FALSE(r.bReadSetting());
        EXPECT_EQ(r.quo_no, 1);
        EXPECT_EQ(r.m_nVersion, C_ReadWrite_SCREEN::kRecordVersion);
        EXPECT_TRUE(bExists("SYSTEM/NQUOSCRN.DAT"));
    }
}

TEST_F(ReadWriteScreenTest, RangeChecksLogAndReplace) {
    C_TraceCapture trace;
    // Without a working listener the missing trace lines below would say nothing about the range
    // checks.
    ASSERT_TRUE(trace.bListening());
    C_ReadWrite_SCREEN w;
    // The halves of the byte are checked separately. In 0x3C the low half 12 is out of range and
    // becomes 0 while 3 stays, giving 0x30; in 0xB1 the high half 11 goes and 1 stays, giving
    // 0x01.
    w.blocks[0].byItems = 0x3C;   // user 12, FS 3
    w.blocks[1].byItems = 0xB1;   // user 1, FS 11
    w.blocks[1].user_kind_item = 150;
    // Only 587 and 588 are accepted as stored sort keys, so 600 is replaced by 0.
    w.sort_key = 600;
    w.vCheckRanges();
    EXPECT_EQ(w.blocks[0].byItems, 0x30);
    EXPECT_EQ(w.blocks[1].byItems, 0x01);
    EXPECT_EQ(w.blocks[1].user_kind_item, 0);
    EXPECT_EQ(w.sort_key, 0);
    EXPECT_TRUE(trace.bWaitForLine("[C_ReadWrite_SCREEN] user_stock_item[12] 超過可設定範圍"));
    EXPECT_TRUE(trace.bWaitForLine("[C_ReadWrite_SCREEN] FS_stock_item[11] 超過可設定範圍"));
    EXPECT_TRUE(trace.bWaitForLine("[C_ReadWrite_SCREEN] user_kind_item[150] 超過可設定範圍"));
    EXPECT_TRUE(trace.bWaitForLine("[C_ReadWrite_SCREEN] 原Sortkey=[600]，key非'C_L'、'C_K'修改為0 "));

    // The check has to come before any narrowing: cut to its low byte, 300 would turn into 44
    // instead of 0.
    w.vSetQuoType(300);
    EXPECT_EQ(w.iGetQuoType(), 0);
    w.vSetQuoNo(3);
    EXPECT_EQ(w.quo_no, 1);
    EXPECT_TRUE(trace.bWaitForLine("[C_ReadWrite_SCREEN] bCanUseQuoNo(3) 超過可設定範圍"));
    // An active index of 2 names no block. The setter then changes neither handle and the getter
    // answers 0.
    w.active = 2;
    w.vSetHandle(5);
    EXPECT_EQ(w.iGetQuoType(), 0);
    EXPECT_EQ(w.blocks[0].handle, 0);
    EXPECT_EQ(w.blocks[1].handle, 0);
    EXPECT_TRUE(trace.bWaitForLine("[C_ReadWrite_SCREEN] bCanUseActive(2) 超過可設定範圍"));
    w.active = 0;
    // The text field holds two characters and a terminator, so the rest of a longer kind is cut
    // off.
    w.vSetUserKind("ABCD");
    EXPECT_STREQ(w.blocks[0].user_kind, "AB");
}

// Builds a file with only a few columns and a single STK_SCREEN row, to separate three cases: a
// value that does not fit, a missing column and a missing row.
TEST_F(ReadWriteScreenTest, ReadingTakesLowBytesMissingColumnsAndTextLimits) {
    C_DataSet set;
    C_DataSetTable* pLocal = set.pTable("LOCAL");
    C_DataSetTableRef(pLocal).bAddInt32Column("pos_flag");
    C_DataSetTableRef(pLocal).bAddInt16Column("bIndexNearFarFlag");
    C_DataSetRow rl(pLocal);
    rl.iAppendRow();
    // 257 is 0x0101; only the low byte is taken, so it reads back as 1.
    rl.tGetCell("pos_flag").vSetInt32(257);
    rl.tGetCell("bIndexNearFarFlag").vSetInt16(5);
    C_DataSetTable* pStk = set.pTable("STK_SCREEN");
    C_DataSetTableRef(pStk).bAddStringColumn("user_kind", "");
    C_DataSetTableRef(pStk).bAddInt16Column("user_stock_item");
    C_DataSetRow rs(pStk);
    rs.iAppendRow();
    rs.tGetCell("user_kind").vSetString("ABCD");
    // 12 lies outside the item's range, so reading applies the range check too and gives 0.
    rs.tGetCell("user_stock_item").vSetInt16(12);
    ASSERT_TRUE(C_ScreenSetting::bSaveSetting(set, "NQUOSCRN.SET"));

    C_ReadWrite_SCREEN r;
    ASSERT_TRUE(r.bReadSetting());
    EXPECT_EQ(r.pos_flag, 1);
    EXPECT_EQ(r.bIndexNearFarFlag, 1);
    EXPECT_EQ(r.quo_no, 0);               // a missing column reads 0
    EXPECT_STREQ(r.blocks[0].user_kind, "AB");
    EXPECT_EQ(r.blocks[0].iUserStockItem(), 0);
    // The row exists but the column does not, so the default of -1 is overwritten with 0. The
    // second block has no row at all and keeps its -1.
    EXPECT_EQ(r.blocks[0].t_cursor, 0);
    EXPECT_EQ(r.blocks[1].t_cursor, -1);  // no second row: as it was
    ASSERT_TRUE(r.bSaveSetting());
    C_DataSet after = tLoad();
    // Saving fills the columns a table already has and adds none, so both tables keep their two
    // columns.
    EXPECT_EQ(C_DataSetTableRef(after.pFindTable("STK_SCREEN")).iColumnCount(), 2);
    EXPECT_EQ(C_DataSetTableRef(after.pFindTable("LOCAL")).iColumnCount(), 2);

    // Another window's file through its path.
    C_ReadWrite_SCREEN other;
    // Reading by path does not go through the current screen number; a path without a file gives
    // false.
    EXPECT_TRUE(other.bReadSettingFrom(sAt(kSetPath)));
    EXPECT_EQ(other.pos_flag, 1);
    EXPECT_FALSE(other.bReadSettingFrom(sAt("SYSTEM/05/NQUOSCRN.SET")));
}

// While a layout switch is under way a save returns false and leaves the file byte for byte as it
// was. The changed quo_no makes sure that a write would be visible.
TEST_F(ReadWriteScreenTest, LayoutSwitchRefusesTheSave) {
    C_ReadWrite_SCREEN r;
    ASSERT_TRUE(r.bSaveSetting());
    const std::string before = sRead(kSetPath);
    g_tCycle.byLayoutReload = 1;
    r.quo_no = 2;
    EXPECT_FALSE(r.bSaveSetting());
    EXPECT_EQ(sRead(kSetPath), before);
}

// A save has to load the existing data set and replace only the record's own tables. Writing a new
// set would lose the two foreign tables built here.
TEST_F(ReadWriteScreenTest, OtherWritersTablesSurviveASave) {
    C_DataSet set;
    C_DataSetTable* p = set.pTable("成交股(385R02)");
    C_DataSetTableRef(p).bAddStringColumn("代碼", "");
    C_DataSetRow(p).iAppendRow();
    C_DataSetRow(p).tGetCell("代碼").vSetString("2330");
    C_DataSetTable* q = set.pTable(kQuoteSharedTable);
    C_DataSetTableRef(q).bAddInt32Column("自動排序時間");
    C_DataSetRow(q).iAppendRow();
    C_DataSetRow(q).tGetCell("自動排序時間").vSetInt32(12345);
    ASSERT_TRUE(C_ScreenSetting::bSaveSetting(set, "NQUOSCRN.SET"));
    const std::string a = sTableBytes(set, "成交股(385R02)"), b = sTableBytes(set, kQuoteSharedTable);

    C_ReadWrite_SCREEN r;
    r.quo_no = 2;
    ASSERT_TRUE(r.bSaveSetting());
    C_DataSet after = tLoad();
    EXPECT_EQ(sTableBytes(after, "成交股(385R02)"), a);
    EXPECT_EQ(sTableBytes(after, kQuoteSharedTable), b);
}

TEST_F(ReadWriteScreenTest, QuoteKindTableReadsTheNewestPresentAndWritesTheNewest) {
    // The names run from oldest to newest. Only the middle table is created below, so reading and
    // writing must choose different ones.
    const T_QuoteKindNames names{{"上市櫃(385R02)", "上市櫃(500R01)", "上市櫃(610R05)"}, "", ""};
    C_DataSet set;
    C_DataSetTable* p = set.pTable("上市櫃(500R01)");
    C_DataSetTableRef ref(p);
    ref.bAddBinaryColumn("Data");
    ref.bAddStringColumn("自動排序項目", "");
    ref.bAddStringColumn("排序項目", "");
    ref.bAddInt32Column("股名欄位寬度");
    for (const char* psz : {"成交", "漲幅"}) {
        C_DataSetRow r(p);
        r.iAppendRow();
        r.tGetCell("排序項目").vSetString(psz);
        r.tGetCell("自動排序項目").vSetString("總量");
        r.tGetCell("股名欄位寬度").vSetInt32(8);
        r.tGetCell("Data").vSetBinary("xy", 2);
    }
    ASSERT_TRUE(C_ScreenSetting::bSaveSetting(set, "NQUOSCRN.SET"));
    const std::string sOld = sTableBytes(set, "上市櫃(500R01)");

    bool bPresent = false;
    // Reading takes the newest table that exists, 500R01. Writing always aims at 610R05, present
    // or not, and the custom flag adds a suffix to the name.
    EXPECT_EQ(sChooseQuoteTable(set, names, false, false, &bPresent), "上市櫃(500R01)");
    EXPECT_TRUE(bPresent);
    EXPECT_EQ(sChooseQuoteTable(set, names, false, true, &bPresent), "上市櫃(610R05)");
    EXPECT_FALSE(bPresent);
    EXPECT_EQ(sChooseQuoteTable(set, names, true, true, nullptr), "上市櫃(610R05)(用戶自訂)");

    T_QuoteKindRow row;
    T_QuoteSharedRow shared;
    // The block index selects the row: block 1 gets the second row, whose sort item is 漲幅.
    ASSERT_TRUE(bReadQuoteKindTable(names, false, 1, row, shared));
    EXPECT_EQ(row.sSortItem, "漲幅");
    EXPECT_EQ(row.iNameWidth, 8);
    EXPECT_EQ(row.vData, (std::vector<uint8_t>{'x', 'y'}));
    // The file has no shared table yet, so the reader supplies the default of 30000.
    EXPECT_EQ(shared.iAutoSortTime, 30000);   // no shared table

    row.sSortItem = "總量";
    shared.iTabMode = 1;
    // Read from 500R01, the row is written to a new 610R05 table, and the older table must keep
    // its bytes.
    ASSERT_TRUE(bSaveQuoteKindTable(names, false, 1, false, row, shared));
    C_DataSet after = tLoad();
    EXPECT_EQ(sTableBytes(after, "上市櫃(500R01)"), sOld);
    ASSERT_TRUE(after.bHasTable("上市櫃(610R05)"));
    C_DataSetRow r1(after.pFindTable("上市櫃(610R05)"));
    r1.vSeek(1);
    EXPECT_EQ(r1.tGetCell("排序項目").sGetString(), "總量");
    // Only block 1 was saved, yet the shared table has two rows, because a row's position stands
    // for its block.
    EXPECT_EQ(C_DataSetTableRef(after.pFindTable(kQuoteSharedTable)).iRowCount(), 2);

    // Block 0 of the newest table now, block 1 saved alone leaves row 0.
    T_QuoteKindRow row0;
    ASSERT_TRUE(bReadQuoteKindTable(names, false, 0, row0, shared));
    EXPECT_EQ(shared.iTabMode, 1);
    row.sSortItem = "成交";
    ASSERT_TRUE(bSaveQuoteKindTable(names, false, 1, false, row, shared));
    T_QuoteKindRow again;
    bReadQuoteKindTable(names, false, 0, again, shared);
    EXPECT_EQ(again.sSortItem, row0.sSortItem);
}

// Setting the type must work without a file: the call starts from the defaults and creates the
// file itself.
TEST_F(ReadWriteScreenTest, SetQuoTypeOnAWindowWithoutFiles) {
    C_ReadWrite_SCREEN r;
    ASSERT_FALSE(bExists(kSetPath));
    EXPECT_TRUE(r.bSetQuoType(2));
    ASSERT_TRUE(bExists(kSetPath));
    C_ReadWrite_SCREEN check;
    ASSERT_TRUE(check.bReadSetting());
    EXPECT_EQ(check.iGetQuoType(), 2);
}

// The new type decides which part of the owner's choice is copied. Type 6 takes the kind and
// handle, 33 the kind item, 5 the stock item and 1 none of them; the fields not copied are
// expected empty or 0.
TEST_F(ReadWriteScreenTest, SetQuoTypeCopiesTheListChoiceAndSkipsNeedlessWrites) {
    C_FakeOwner owner;
    owner.m_tChoice = {"17", 23, 45, 6};
    struct T_Case {
        uint8_t byType;
        const char* pszKind;
        int32_t iHandle, iUserKindItem, iUserStockItem;
    };
    const T_Case cases[] = {{6, "17", 23, 0, 0}, {33, "", 0, 45, 0}, {5, "", 0, 0, 6}, {1, "", 0, 0, 0}};
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.byType);
        // Removing the file keeps values stored by one case from reaching the next.
        std::filesystem::remove(sAt(kSetPath));
        C_ReadWrite_SCREEN r(&owner);
        ASSERT_TRUE(r.bSetQuoType(c.byType));
        C_ReadWrite_SCREEN check;
        ASSERT_TRUE(check.bReadSetting());
        const T_StkScreen& b = check.blocks[0];
        EXPECT_EQ(b.user_type, c.byType);
        EXPECT_STREQ(b.user_kind, c.pszKind);
        EXPECT_EQ(b.handle, c.iHandle);
        EXPECT_EQ(b.user_kind_item, c.iUserKindItem);
        EXPECT_EQ(b.iUserStockItem(), c.iUserStockItem);
    }

    // Same type, plain block with its cursor at 0: nothing is written.
    C_ReadWrite_SCREEN r;
    r.blocks[0].user_type = 2;
    // A fresh block has its cursor at -1, so it is set to 0 here to meet the condition for
    // skipping the write.
    r.blocks[0].t_cursor = 0;
    ASSERT_TRUE(r.bSaveSetting());
    // Every save replaces the file, so a write shows as a new inode.
    auto inode = [this] {
        struct stat st {};
        ::stat(sAt(kSetPath).c_str(), &st);
        return st.st_ino;
    };
    const auto iOld = inode();
    // This object has not read the file itself, so the call must fetch the stored type 2 before it
    // can tell that nothing changes.
    C_ReadWrite_SCREEN same;
    same.bSetQuoType(2);
    EXPECT_EQ(inode(), iOld);
    C_ReadWrite_SCREEN changed;
    EXPECT_TRUE(changed.bSetQuoType(3));
    EXPECT_NE(inode(), iOld);
}

}  // namespace
