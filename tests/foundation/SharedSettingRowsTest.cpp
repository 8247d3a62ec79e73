// The shared rows of the screens' settings: the lower area's mode and the
// linkage channel, written into tables that may or may not exist.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/SharedSettingRows.h"

namespace {

struct T_Row {
    std::string sName, sData;
};

// A table of string rows 名稱/Data as another screen may have left it.
void vMakeTable(C_DataSet& ds, const char* pszTable, const std::vector<T_Row>& vRows) {
    C_DataSetTable* t = ds.pTable(pszTable);
    C_DataSetTableRef ref(t);
    ref.bAddStringColumn("名稱", "");
    ref.bAddStringColumn("Data", "");
    for (const T_Row& row : vRows) {
        C_DataSetRow r = t->tBegin();
        r.vAppendRow();
        r.tGetCell("名稱").vSetString(row.sName);
        r.tGetCell("Data").vSetString(row.sData);
    }
}

std::vector<T_Row> vRowsOf(C_DataSet& ds, const char* pszTable) {
    std::vector<T_Row> v;
    if (C_DataSetTable* t = ds.pFindTable(pszTable))
        for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r)
            v.push_back({r.tGetCell("名稱").sGetString(), r.tGetCell("Data").sGetString()});
    return v;
}

struct T_LowerCase {
    const char* pszWhat;
    bool bTable;
    std::vector<T_Row> vBefore;
    bool bAddRow;
    std::vector<T_Row> vAfter;
};

class SharedLowerStatus : public testing::TestWithParam<T_LowerCase> {};

TEST_P(SharedLowerStatus, SetsTheRowAndLeavesTheOthers) {
    const T_LowerCase& c = GetParam();
    C_DataSet ds;
    if (c.bTable) vMakeTable(ds, "共用設定", c.vBefore);
    vSetSharedLowerStatus(ds, "LOWER_TIME", "共用設定", c.bAddRow);
    const std::vector<T_Row> v = vRowsOf(ds, "共用設定");
    ASSERT_EQ(v.size(), c.vAfter.size()) << c.pszWhat;
    for (size_t i = 0; i < v.size(); ++i) {
        EXPECT_EQ(v[i].sName, c.vAfter[i].sName) << c.pszWhat << " row " << i;
        EXPECT_EQ(v[i].sData, c.vAfter[i].sData) << c.pszWhat << " row " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SharedLowerStatus,
    testing::Values(
        T_LowerCase{"no table", false, {}, false, {{"Lower_Status", "LOWER_TIME"}}},
        T_LowerCase{"no table, row asked for", false, {}, true, {{"Lower_Status", "LOWER_TIME"}}},
        T_LowerCase{"row among others",
                    true,
                    {{"Other", "x"}, {"Lower_Status", "LOWER_ALL"}},
                    false,
                    {{"Other", "x"}, {"Lower_Status", "LOWER_TIME"}}},
        T_LowerCase{"every such row", true, {{"Lower_Status", "A"}, {"Lower_Status", "B"}}, false,
                    {{"Lower_Status", "LOWER_TIME"}, {"Lower_Status", "LOWER_TIME"}}},
        T_LowerCase{"table without the row stays so", true, {{"Other", "x"}}, false, {{"Other", "x"}}},
        T_LowerCase{"table without the row gains it", true, {{"Other", "x"}}, true,
                    {{"Other", "x"}, {"Lower_Status", "LOWER_TIME"}}}));

TEST(SharedLowerStatusTable, NewTableOfANamedVariantCarriesTheVersionOnlyWhenGiven) {
    C_DataSet ds;
    vSetSharedLowerStatus(ds, "LOWER_NEWS_TIME", "共用設定(505)", false, "2.0");
    vSetSharedLowerStatus(ds, "LOWER_ALL", "共用設定");
    ASSERT_EQ(vRowsOf(ds, "共用設定(505)").size(), 1u);
    C_DataSetRow r = ds.pFindTable("共用設定(505)")->tBegin();
    EXPECT_EQ(r.tGetCell("Data").sGetString(), "LOWER_NEWS_TIME");
    EXPECT_EQ(r.tGetCell("紀錄檔版本").sGetString(), "2.0");
    C_DataSetTableRef plain(ds.pFindTable("共用設定"));
    EXPECT_EQ(plain.iColumnType("紀錄檔版本"), 0);
    EXPECT_EQ(plain.iColumnCount(), 2);
}

TEST(LinkChannelRow, MadeWhenMissingAndSetInPlaceAfterwards) {
    C_DataSet ds;
    vSetLinkChannelRow(ds, 3);
    vSetLinkChannelRow(ds, -1);
    C_DataSetTable* t = ds.pFindTable("連動機制");
    ASSERT_NE(t, nullptr);
    C_DataSetTableRef ref(t);
    ASSERT_EQ(ref.iRowCount(), 1);
    C_DataSetRow r = t->tBegin();
    EXPECT_EQ(r.tGetCell("名稱").sGetString(), "連動");
    EXPECT_EQ(r.tGetCell("Data").lGetInt32(), -1);
}

TEST(LinkChannelRow, ATableWithoutTheRowGainsIt) {
    C_DataSet ds;
    C_DataSetTable* t = ds.pTable("連動機制");
    C_DataSetTableRef ref(t);
    ref.bAddStringColumn("名稱", "");
    ref.bAddInt32Column("Data");
    C_DataSetRow other = t->tBegin();
    other.vAppendRow();
    other.tGetCell("名稱").vSetString("其他");
    other.tGetCell("Data").vSetInt32(7);
    vSetLinkChannelRow(ds, 5);
    ASSERT_EQ(ref.iRowCount(), 2);
    C_DataSetRow r = t->tBegin();
    EXPECT_EQ(r.tGetCell("Data").lGetInt32(), 7);
    ++r;
    EXPECT_EQ(r.tGetCell("名稱").sGetString(), "連動");
    EXPECT_EQ(r.tGetCell("Data").lGetInt32(), 5);
}

}  // namespace
