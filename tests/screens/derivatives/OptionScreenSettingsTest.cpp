// The option screen's stores: the font and lower-line table of SETTING.DAT,
// the setup section of SetupKIV.DAT, OPTSCRN.DAT and ComboKey.DAT, byte for
// byte where they are binary, and nothing written while settings are frozen.
#include "screens/derivatives/OptionScreenSettings.h"
#include "screens/derivatives/QuotationManagerOption.h"

#include "support/DialogTestHost.h"
#include "display/TextOut.h"
#include "foundation/AppFolders.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/IniKeeper.h"
#include "foundation/ScreenSetting.h"
#include "shell/ShellState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Fixture for the screen's stores. A test writes a store's file or table, runs the code under
// test, then reads the bytes or the table back. byLayoutReload is the global that freezes the
// settings: while it is 1 the save functions return false and leave the files alone. It is set to
// 0 before and after a test, so a test that ends while frozen does not block the next one's saves.
class OptionScreenSettings : public guitest::C_DialogTest {
protected:
    void SetUp() override {
        C_DialogTest::SetUp();
        std::filesystem::create_directories(m_sRoot + "/SYSTEM");
        g_tCycle.byLayoutReload = 0;
    }
    void TearDown() override {
        g_tCycle.byLayoutReload = 0;
        // The keeper is shared by the managers, so it is dropped here while the test's folder
        // still stands and does not carry values over into the next test.
        vDestroyIniKeeper();
        C_DialogTest::TearDown();
    }
    std::string sNative(const char* pszFile) { return N_Platform::sNativePath(sTaskFile(pszFile)); }
    // Opened in binary so that CR LF pairs and zero bytes come back as stored. A missing file
    // gives an empty string.
    std::string sBytes(const char* pszFile) {
        std::ifstream f(sNative(pszFile), std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
    // before the next line of a test reads it. Earlier content is replaced.
    void vWrite(const char* pszFile, const std::string& s) { std::ofstream(sNative(pszFile), std::ios::binary) << s; }
    // Rows of the settings table: name, version, font size, mode word.
    void vTable(const std::vector<std::tuple<std::string, std::string, int32_t, std::string>>& vRows) {
        C_DataSet ds;
        C_DataSetTable* t = ds.pTable(kOptionSettingTable);
        C_DataSetTableRef ref(t);
        ref.bAddStringColumn("名稱", "");
        ref.bAddStringColumn("紀錄檔版本", "");
        ref.bAddInt32Column("字型大小");
        ref.bAddStringColumn("新聞列顯示方式", "");
        // A second table with one row, there to show that dropping or saving the option table
        // leaves its neighbours in place.
        C_DataSetTable* o = ds.pTable("其他畫面");
        C_DataSetTableRef(o).bAddStringColumn("x", "kept");
        C_DataSetRow(o).vAppendRow();
        for (const auto& [sName, sVersion, iFont, sWord] : vRows) {
            C_DataSetRow r = t->tBegin();
            r.vAppendRow();
            r.tGetCell("名稱").vSetString(sName);
            r.tGetCell("紀錄檔版本").vSetString(sVersion);
            r.tGetCell("字型大小").vSetInt32(iFont);
            r.tGetCell("新聞列顯示方式").vSetString(sWord);
        }
        // A failed assertion leaves just this helper, not the test that called it.
        ASSERT_TRUE(C_ScreenSetting::bSaveSetting(ds));
    }
    // Loads into a new data set, so the answer tells what was stored and not what an earlier load
    // held.
    bool bHasTable(const char* pszName) {
        C_DataSet ds;
        C_ScreenSetting::bLoadSetting(ds);
        return ds.pFindTable(pszName) != nullptr;
    }
    // The section's text as the manager wrote it.
    void vSetup(const std::string& sBody) {
        // The keeper goes first: the next manager then reads the text written here and not the
        // values of the case before.
        vDestroyIniKeeper();
        vWrite("SetupKIV.DAT", "[OPTION_QUOTATION_MAIN]\r\n" + sBody);
    }
};

// Rows are taken in order, and a bad one ends the load with false and untouched outputs. An
// unknown mode word fails just when no earlier row gave a mode: 16 with LOWER_NONE followed by 24
// with "?" yields font 24 and mode 0. A table without a matching row still returns true, so true
// does not mean that the outputs were set.
TEST_F(OptionScreenSettings, TheFontTableIsReadFromItsValidRowsOnly) {
    struct T_Case {
        const char* pszWhat;
        std::vector<std::tuple<std::string, std::string, int32_t, std::string>> vRows;
        bool bResult;
        int32_t iFont, iMode;
    } kCases[] = {
        {"one row", {{"選擇權", "1.0", 20, "LOWER_NEWS"}}, true, 20, 4},
        {"font 0 fails before a valid row", {{"選擇權", "1.0", 0, "LOWER_ALL"}, {"選擇權", "1.0", 24, "LOWER_ALL"}}, false, -1, -1},
        {"unknown mode first", {{"選擇權", "1.0", 16, "LOWER_X"}}, false, -1, -1},
        {"unknown mode keeps the earlier one", {{"選擇權", "1.0", 16, "LOWER_NONE"}, {"選擇權", "1.0", 24, "?"}}, true, 24, 0},
        {"other rows skipped", {{"期貨", "1.0", 32, "LOWER_ALL"}}, true, -1, -1},
    };
    for (const T_Case& c : kCases) {
        vTable(c.vRows);
        // -1 is neither a font nor a mode, so an output left alone can be told from one that was
        // written.
        int32_t iFont = -1, iMode = -1;
        EXPECT_EQ(bLoadOptionFontSetting(iFont, iMode), c.bResult) << c.pszWhat;
        EXPECT_EQ(iFont, c.iFont) << c.pszWhat;
        EXPECT_EQ(iMode, c.iMode) << c.pszWhat;
    }
    // With the folder gone there is no table to load, which is a failure, unlike a table whose
    // rows belong to other screens.
    std::filesystem::remove_all(m_sRoot + "/SYSTEM");
    int32_t iFont = -1, iMode = -1;
    EXPECT_FALSE(bLoadOptionFontSetting(iFont, iMode));
}

// The first load still hands out the old row's 24 and mode 2, but removes the table from the
// stored settings. The second load therefore finds nothing, returns false and leaves both outputs
// at -1.
TEST_F(OptionScreenSettings, AnotherVersionIsUsedOnceThenDroppedWithTheOtherTablesKept) {
    vTable({{"選擇權", "0.9", 24, "LOWER_LOWER"}});
    int32_t iFont = -1, iMode = -1;
    EXPECT_TRUE(bLoadOptionFontSetting(iFont, iMode));
    EXPECT_EQ(iFont, 24);
    EXPECT_EQ(iMode, 2);
    EXPECT_FALSE(bHasTable(kOptionSettingTable));
    EXPECT_TRUE(bHasTable("其他畫面"));
    iFont = iMode = -1;
    EXPECT_FALSE(bLoadOptionFontSetting(iFont, iMode));
}

TEST_F(OptionScreenSettings, SavingWritesTheRowOrCreatesTheTableAndNothingWhileFrozen) {
    EXPECT_TRUE(bSaveOptionFontSetting(20, 2));
    int32_t iFont = -1, iMode = -1;
    EXPECT_TRUE(bLoadOptionFontSetting(iFont, iMode));
    EXPECT_EQ(iFont, 20);
    EXPECT_EQ(iMode, 2);
    // An unknown mode is stored as LOWER_NONE; a stale row takes the version.
    vTable({{"選擇權", "0.9", 16, "LOWER_ALL"}, {"期貨", "0.9", 16, "LOWER_ALL"}});
    // The row must take the current version along with the font. Had it kept "0.9", the load below
    // would have dropped the table, which the check for the table after it would show.
    EXPECT_TRUE(bSaveOptionFontSetting(24, 7));
    EXPECT_TRUE(bLoadOptionFontSetting(iFont, iMode));
    EXPECT_EQ(iFont, 24);
    EXPECT_EQ(iMode, 0);
    EXPECT_TRUE(bHasTable(kOptionSettingTable));  // the "0.9" of the other row is not looked at
    EXPECT_TRUE(bHasTable("其他畫面"));
    g_tCycle.byLayoutReload = 1;
    // The refused save would have stored 32, so reading 24 afterwards proves that the file was
    // left alone and not just that false came back.
    EXPECT_FALSE(bSaveOptionFontSetting(32, 15));
    g_tCycle.byLayoutReload = 0;
    EXPECT_TRUE(bLoadOptionFontSetting(iFont, iMode));
    EXPECT_EQ(iFont, 24);
}

TEST_F(OptionScreenSettings, TheSetupSectionKeepsItsValuesInRange) {
    struct T_Case {
        const char* pszBody;
        T_OptionSetup tWant;
        int32_t iFont;
    };
    T_OptionSetup tDefault;
    // The largest accepted values: position 5000 and type 49, where 5001 and 50 are refused in the
    // last case. ScreenNumber 1 stands for two sub-screens, so the keys with index 1 are read too.
    T_OptionSetup t1 = tDefault;
    t1.byLowerMode = 2;
    t1.iScreenNumber = 1;
    t1.iActiveScreen = 1;
    t1.iShowOptionDetail = 1;
    t1.aiStockCurPos[0] = 5000;
    t1.aiStockType[1] = 49;
    t1.aiSortItem[1] = 100;
    T_OptionSetup t2 = tDefault;
    // The refused 5001 becomes 0. As ScreenNumber 3 is refused too, the number stays at its
    // default of one sub-screen, and StockType[1]=5 leaves no trace in the result.
    t2.aiStockCurPos[0] = 0;
    T_Case kCases[] = {
        {"", tDefault, 16},
        {"LowerStatus=LOWER_LOWER\r\nScreenNumber=1\r\nActiveScreen=1\r\nShowOptionDetail=1\r\nStockCurPos[0]=5000\r\n"
         "StockType[1]=49\r\nSortItem[1]=100\r\nUserFontSize=24\r\n",
         t1, 24},
        // Out of range: ScreenNumber 3, ActiveScreen above it, StockType 50,
        // StockCurPos 5001; an unknown mode word is LOWER_ALL; an empty font 16.
        {"LowerStatus=LOWER_X\r\nScreenNumber=3\r\nActiveScreen=1\r\nStockType[0]=50\r\nStockCurPos[0]=5001\r\n"
         "StockType[1]=5\r\nShowOptionDetail=2\r\nUserFontSize=\r\n",
         t2, 16},
    };
    for (const T_Case& c : kCases) {
        vSetup(c.pszBody);
        // 20 is none of the expected sizes, so a 16 or 24 found after the read must have been set
        // by the manager.
        ASSERT_TRUE(bSetThirdFontSize(20));
        C_QuotationManagerOption m;
        m.vReadWriteSetup(false);
        const T_OptionSetup& g = m.m_tSetup;
        const T_OptionSetup& w = c.tWant;
        EXPECT_EQ(g.byLowerMode, w.byLowerMode) << c.pszBody;
        EXPECT_EQ(g.iScreenNumber, w.iScreenNumber) << c.pszBody;
        EXPECT_EQ(g.iActiveScreen, w.iActiveScreen) << c.pszBody;
        EXPECT_EQ(g.iShowOptionDetail, w.iShowOptionDetail) << c.pszBody;
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(g.aiStockType[i], w.aiStockType[i]) << c.pszBody << " " << i;
            EXPECT_EQ(g.aiStockCurPos[i], w.aiStockCurPos[i]) << c.pszBody << " " << i;
            EXPECT_EQ(g.aiSortItem[i], w.aiSortItem[i]) << c.pszBody << " " << i;
        }
        // The size read is kept twice in the manager and also made the current third font. A
        // change that misses one of the three places fails here.
        EXPECT_EQ(m.m_iUserFontSize, c.iFont) << c.pszBody;
        EXPECT_EQ(m.m_iSavedFontSize, c.iFont) << c.pszBody;
        EXPECT_EQ(iGetThirdFontSize(), c.iFont) << c.pszBody;
    }
}

TEST_F(OptionScreenSettings, TheSetupSectionIsWrittenInKeyOrderAndReadBack) {
    // The manager is given no font of its own: the 24 in the file comes from the third font that
    // is current when the section is written.
    ASSERT_TRUE(bSetThirdFontSize(24));
    C_QuotationManagerOption m;
    m.m_tSetup.byLowerMode = 2;
    m.m_tSetup.aiTitleCurPos[0] = 7;
    m.vReadWriteSetup(true);
    vDestroyIniKeeper();
    const std::string s = sBytes("SetupKIV.DAT");
    // One unbroken string is searched for, so a key that is moved, added between others or ended
    // without CR LF fails the test.
    EXPECT_NE(s.find("LowerStatus=LOWER_LOWER\r\nScreenNumber=0\r\nActiveScreen=0\r\nShowOptionDetail=0\r\n"
                     "HalfScreenFlag[0]=0\r\nStockType[0]=13\r\nStockCurPos[0]=0\r\nStockCursorPos[0]=0\r\n"
                     "TitleCurPos[0]=7\r\nTitleCursorPos[0]=0\r\nSortFlag[0]=0\r\nSortItem[0]=0\r\nUserFontSize=24\r\n"),
              std::string::npos)
        << s;
    EXPECT_EQ(s.find("[1]"), std::string::npos);  // one sub-screen
    C_QuotationManagerOption r;
    r.vReadWriteSetup(false);
    EXPECT_EQ(r.m_tSetup.byLowerMode, 2);
    EXPECT_EQ(r.m_tSetup.aiTitleCurPos[0], 7);
    EXPECT_EQ(r.m_iUserFontSize, 24);
    // Frozen: nothing written.
    vDestroyIniKeeper();
    g_tCycle.byLayoutReload = 1;
    // Mode 4 differs from the stored 2, so a write that slipped through the freeze would change
    // the file compared below.
    m.m_tSetup.byLowerMode = 4;
    m.vReadWriteSetup(true);
    vDestroyIniKeeper();
    EXPECT_EQ(sBytes("SetupKIV.DAT"), s);
}

TEST_F(OptionScreenSettings, TheSelectedRowFileIsOneLittleEndianInt) {
    int32_t iRow = 9;
    EXPECT_FALSE(bLoadCursorRowFile(iRow));  // missing
    // The length is given because the bytes are data, not text. They read as -1, which is refused
    // like a missing file, and the caller's 9 survives both failures.
    vWrite(kOptionScreenFile, std::string("\xFF\xFF\xFF\xFF", 4));
    EXPECT_FALSE(bLoadCursorRowFile(iRow));  // negative: no row
    EXPECT_EQ(iRow, 9);
    // Row 0 is the lowest valid row and must not be mistaken for "no row".
    EXPECT_TRUE(bSaveCursorRowFile(0));
    EXPECT_EQ(sBytes(kOptionScreenFile), std::string(4, '\0'));
    // Four different bytes show the order: 0x01020304 is stored as 04 03 02 01. None is zero, so a
    // plain literal can be compared.
    EXPECT_TRUE(bSaveCursorRowFile(0x01020304));
    EXPECT_EQ(sBytes(kOptionScreenFile), "\x04\x03\x02\x01");
    EXPECT_TRUE(bLoadCursorRowFile(iRow));
    EXPECT_EQ(iRow, 0x01020304);
    vWrite(kOptionScreenFile, std::string("\x01\x00\x00", 3));
    EXPECT_FALSE(bLoadCursorRowFile(iRow));  // short
    g_tCycle.byLayoutReload = 1;
    EXPECT_FALSE(bSaveCursorRowFile(5));
    EXPECT_EQ(sBytes(kOptionScreenFile), std::string("\x01\x00\x00", 3));
}

TEST_F(OptionScreenSettings, TheComboKeyIsWrittenOnlyIntoAnExistingFile) {
    T_StockInfoKeys k;
    k.vSet(0x94, 0x40, 0x66, 18000, 'C');
    // Writing is silent about a missing file: it neither creates one nor reports anything, so the
    // test has to look at the folder.
    vWriteComboKey(k);
    EXPECT_FALSE(std::filesystem::exists(sNative(kComboKeyFile)));
    T_StockInfoKeys r;
    EXPECT_FALSE(bReadComboKey(r));
    vWrite(kComboKeyFile, std::string(11, 'x'));
    vWriteComboKey(k);
    const std::string s = sBytes(kComboKeyFile);
    ASSERT_EQ(s.size(), 11u);
    EXPECT_EQ(s, std::string(reinterpret_cast<const char*>(k.abyKey), 11));
    EXPECT_TRUE(bReadComboKey(r));
    EXPECT_EQ(r, k);
    // A longer file keeps its tail; a shorter one is no key.
    vWrite(kComboKeyFile, std::string(14, 'y'));
    // The key replaces the first 11 of the 14 bytes in place. Opening the file with truncation
    // would lose the three that follow.
    vWriteComboKey(k);
    EXPECT_EQ(sBytes(kComboKeyFile).substr(11), "yyy");
    // Ten bytes are no key either: nothing of them is taken.
    for (const std::string& sShort : {std::string("short"), std::string(10, 'z')}) {
        vWrite(kComboKeyFile, sShort);
        // Starting from a full key shows that a failed read clears its output. The selected row's
        // load differs: it leaves the caller's value as it was.
        T_StockInfoKeys z = k;
        EXPECT_FALSE(bReadComboKey(z)) << sShort;
        EXPECT_EQ(z, T_StockInfoKeys()) << sShort;
    }
}

}  // namespace
