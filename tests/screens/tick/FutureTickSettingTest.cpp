// The futures tick trend screen's settings file RT_TTICK.SET: a first start,
// rows missing, flag texts, signed columns, keys, and saves.
#include "support/TickTestFixture.h"

#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "screens/tick/FutureTickSetting.h"
#include "shell/ShellState.h"

#include <string>
#include <vector>

using namespace ticktest;

namespace {

// Fixture for the settings tests. Its two helpers read the stored file as plain tables, so a test
// can tell what was written from what the loader makes of it.
class FutureTickSettingTest : public C_TickScreenTest {
protected:
    static C_DataSet dsStored() {
        C_DataSet ds;
        C_ScreenSetting::bLoadSetting(ds, kTTickSettingFile);
        return ds;
    }
    // One column of every row of a table, as text.
    static std::vector<std::string> vColumn(C_DataSet& ds, const char* pszTable, const char* pszColumn, bool bText) {
        std::vector<std::string> v;
        for (C_DataSetRow r(ds.pFindTable(pszTable)); r.bIsValid(); ++r) {
            const C_DataSetCell c = r.tGetCell(pszColumn);
            // Tries the 8, 16 and 32 bit readings in turn and takes the first that is not zero, so
            // a caller need not name the column's width; a zero in all three prints as 0.
            v.push_back(bText ? c.sGetString()
                              : std::to_string(c.iGetInt8() ? c.iGetInt8() : c.iGetInt16() ? c.iGetInt16() : c.lGetInt32()));
        }
        return v;
    }
};

using V = std::vector<std::string>;

TEST_F(FutureTickSettingTest, AFirstStartShowsOneTickTrendAreaAndWritesTheNewRows) {
    T_TTickSetting s;
    // Loading also writes: rows and columns the file lacks are added and saved, two rows in the
    // chart and area tables and one in the common table.
    EXPECT_TRUE(bLoadTTickSetting(s));
    EXPECT_EQ(0, s.iScreenNumber);
    EXPECT_EQ(0, s.aiFunctionType[0]);
    EXPECT_EQ(15, s.cLowerFlag);
    EXPECT_EQ(1, s.bIsShowInventTitle);
    EXPECT_EQ(60, s.aiMergeTime[0]);
    C_DataSet ds = dsStored();
    struct T_Case {
        const char* pszTable;
        const char* pszColumn;
        bool bText;
        V vWant;
    };
    // The file holds 0 for iMergeTime although the record above says 60: the default period is
    // applied when the value is read and is not written back.
    const T_Case aCases[] = {
        {kTTickChartTable, "bShowData2", true, V{"false", "false"}},
        {kTTickChartTable, "iSecondChartStyle", false, V{"0", "0"}},
        {kTTickAreaTable, "iMergeTime", false, V{"0", "0"}},
        {kTTickAreaTable, "bMultipleTickFlag", true, V{"false", "false"}},
        {kTTickAreaTable, "YearMonth", false, V{"0", "0"}},
        {kTTickCommonTable, "cLowerFlag", false, V{"15"}},
        {kTTickCommonTable, "bIsShowInventTitle", true, V{"true"}},
    };
    for (const T_Case& c : aCases) EXPECT_EQ(c.vWant, vColumn(ds, c.pszTable, c.pszColumn, c.bText)) << c.pszColumn;
}

TEST_F(FutureTickSettingTest, MissingRowsGiveTheDefaults) {
    // A common table without a row, a per-area table with one row, no chart table.
    C_DataSet dsShort;
    {
        // The table gets the column but no row. The flag then reads as 5, not as the 15 of a first
        // start.
        C_DataSetTableRef(dsShort.pTable(kTTickCommonTable)).bAddInt8Column("cLowerFlag");
        C_DataSetTable* t = dsShort.pTable(kTTickAreaTable);
        C_DataSetTableRef(t).bAddInt16Column("iMergeTime");
        C_DataSetRow r = t->tBegin();
        r.vAppendRow();
        r.tGetCell("iMergeTime").vSetInt16(30);
    }
    T_TTickSetting t;
    // The record is filled with other values beforehand, to prove that the reader overwrites each
    // of them and does not just leave fields without a row alone.
    t.aiMergeTime[1] = 5;
    t.aiScreenCursor[1] = 9;
    t.cLowerFlag = 12;
    t.bIsShowInventTitle = 0;
    vReadTTickSetting(dsShort, t);
    EXPECT_EQ(5, t.cLowerFlag);
    EXPECT_EQ(1, t.bIsShowInventTitle);
    // The first area has a row and gives its 30; the second has none and gets 60 in place of the 5
    // set above.
    EXPECT_EQ(30, t.aiMergeTime[0]);
    EXPECT_EQ(60, t.aiMergeTime[1]);
    EXPECT_EQ(0, t.aiScreenCursor[1]);
    // The missing chart table was created with its two new rows.
    EXPECT_EQ((V{"false", "false"}), vColumn(dsShort, kTTickChartTable, "bShowData2", true));
}

TEST_F(FutureTickSettingTest, UnusablePeriodsAndActiveAreasAreNotTaken) {
    struct T_Case {
        int32_t iMerge, iScreens, iActive;
        int32_t iWantMerge, iWantActive;
    };
    // A period of 0, -5 or 7 becomes 60, while 1, 15 and 30 are kept. The active area may be 1
    // only when iScreenNumber is 1; in the third case it is 0, so 1 turns into 0, and -1 and 2 are
    // refused even with two areas.
    const T_Case aCases[] = {
        {30, 1, 1, 30, 1}, {0, 1, 0, 60, 0}, {-5, 0, 1, 60, 0}, {7, 1, 2, 60, 0},
        {1, 1, -1, 1, 0},  {15, 0, 0, 15, 0},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.iMerge);
        T_TTickSetting s;
        s.aiMergeTime[0] = c.iMerge;
        s.iScreenNumber = c.iScreens;
        s.iActiveScreen = c.iActive;
        C_DataSet ds;
        // The writer stores the values unchecked; the limits are applied only by the reader, into
        // t. That is why the table still shows -5 or 7 at the end.
        vWriteTTickSetting(ds, s);
        T_TTickSetting t;
        vReadTTickSetting(ds, t);
        EXPECT_EQ(c.iWantMerge, t.aiMergeTime[0]);
        EXPECT_EQ(c.iWantActive, t.iActiveScreen);
        // The set keeps what it held.
        EXPECT_EQ(std::to_string(c.iMerge), vColumn(ds, kTTickAreaTable, "iMergeTime", false)[0]);
    }
}

TEST_F(FutureTickSettingTest, OnlyTheLowerCaseTrueSetsAFlag) {
    struct T_Case {
        const char* pszText;
        uint8_t bWant;
    };
    for (const T_Case& c : {T_Case{"true", 1}, T_Case{"True", 0}, T_Case{"TRUE", 0}, T_Case{"1", 0}, T_Case{"", 0}}) {
        C_DataSet ds;
        C_DataSetTable* t = ds.pTable(kTTickChartTable);
        // The text is given along with the column and no cell is set afterwards, so the appended
        // row takes it from there.
        C_DataSetTableRef(t).bAddStringColumn("bShowData2", c.pszText);
        C_DataSetRow r = t->tBegin();
        r.vAppendRow();
        T_TTickSetting s;
        vReadTTickSetting(ds, s);
        EXPECT_EQ(c.bWant, s.atOption[0].bShowData2) << c.pszText;
    }
}

TEST_F(FutureTickSettingTest, ASaveAndALoadGiveTheRecordBack) {
    T_TTickSetting s;
    // The values are spread over both areas, so a save or load that mixed up the two rows would
    // show.
    s.atOption[1].iTickChartStyle = 3;
    s.atOption[1].bUpDownLimitScaleY = 1;
    s.atOption[1].iSecondChartStyle = 8;
    s.atOption[0].iData2Style = 2;
    s.aiFunctionType[1] = 2;
    s.cLowerFlag = 10;
    s.iScreenNumber = 1;
    s.iActiveScreen = 1;
    s.aiMergeTime[1] = 30;
    s.aiScreenCursor[0] = -1;  // INT16: widened with its sign
    s.alCursorTickTime[1] = 133000;
    s.abChartToStripFlag[1] = 1;
    s.abMultipleTickFlag[0] = 1;
    s.bIsShowInventTitle = 0;
    vSetRouteKey(s.atKey[0], 17, 0x0203, 7);
    ASSERT_TRUE(bSaveTTickSetting(s));
    // A new record, so that each value checked below must have come from the file.
    T_TTickSetting t;
    EXPECT_TRUE(bLoadTTickSetting(t));
    EXPECT_EQ(3, t.atOption[1].iTickChartStyle);
    EXPECT_EQ(1, t.atOption[1].bUpDownLimitScaleY);
    EXPECT_EQ(8, t.atOption[1].iSecondChartStyle);
    EXPECT_EQ(2, t.atOption[0].iData2Style);
    EXPECT_EQ(2, t.aiFunctionType[1]);
    EXPECT_EQ(10, t.cLowerFlag);
    EXPECT_EQ(1, t.iScreenNumber);
    EXPECT_EQ(1, t.iActiveScreen);
    EXPECT_EQ(30, t.aiMergeTime[1]);
    EXPECT_EQ(-1, t.aiScreenCursor[0]);
    EXPECT_EQ(133000, t.alCursorTickTime[1]);
    EXPECT_EQ(1, t.abChartToStripFlag[1]);
    EXPECT_EQ(1, t.abMultipleTickFlag[0]);
    EXPECT_EQ(0, t.bIsShowInventTitle);
    T_StockInfoKeys k;
    // The key is made again from the same three numbers, so it is compared with an independent
    // copy.
    vSetRouteKey(k, 17, 0x0203, 7);
    EXPECT_TRUE(k == t.atKey[0]);
    EXPECT_TRUE(T_StockInfoKeys() == t.atKey[1]);
}

TEST_F(FutureTickSettingTest, ASaveKeepsTheFileElseAndNothingIsSavedDuringALayoutReload) {
    C_DataSet ds;
    C_DataSetTable* t = ds.pTable(kTTickCommonTable);
    // A column and a table that the settings code does not know are put in the file first. The
    // save has to merge its own columns into that file and not replace it.
    C_DataSetTableRef(t).bAddStringColumn("其他", "留著");
    C_DataSetRow r = t->tBegin();
    r.vAppendRow();
    C_DataSetTableRef(ds.pTable("別的表")).bAddInt32Column("x");
    ASSERT_TRUE(C_ScreenSetting::bSaveSetting(ds, kTTickSettingFile));
    T_TTickSetting s;
    s.cLowerFlag = 8;
    ASSERT_TRUE(bSaveTTickSetting(s));
    C_DataSet a = dsStored();
    EXPECT_EQ((V{"留著"}), vColumn(a, kTTickCommonTable, "其他", true));
    EXPECT_EQ((V{"8"}), vColumn(a, kTTickCommonTable, "cLowerFlag", false));
    EXPECT_NE(nullptr, a.pFindTable("別的表"));
    // While this flag is set the save answers false and leaves the file alone, so the 12 never
    // gets there and the 8 is still found.
    g_tCycle.byLayoutReload = 1;
    s.cLowerFlag = 12;
    EXPECT_FALSE(bSaveTTickSetting(s));
    // The flag is global, so it is cleared before another test saves.
    g_tCycle.byLayoutReload = 0;
    C_DataSet b = dsStored();
    EXPECT_EQ((V{"8"}), vColumn(b, kTTickCommonTable, "cLowerFlag", false));
}

}  // namespace
