// Record layouts and the current-status handle over a fake kernel with a
// fixed layout and a dynamic one.
#include "support/FakeRecordKernel.h"

#include "foundation/DataSetTableBody.h"
#include "kernel/CurStatus.h"
#include "kernel/DynamicCurStatusStructInfo.h"

#include <gtest/gtest.h>

#include <map>

using N_ApKernel::C_CurStatus;

namespace {

// The map entries and the handles both build their key here, so a code names the same record on
// either side.
T_StockInfoKeys tKey(uint16_t wCode) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, 0, wCode);
    return k;
}

class RecordLayout : public ::testing::Test {
protected:
    // Both records are marked valid and differ in price and volume, so a handle moved from 2330 to
    // 1101 must show other numbers.
    void SetUp() override {
        m_oKernel.m_mRecords[tKey(2330)] = {"2330", "台積電", 5000, 7, 123456789012LL, 1.5, true};
        m_oKernel.m_mRecords[tKey(1101)] = {"1101", "台泥", 3000, 2, 0, 0.0, true};
    }
    C_CurStatus oHandle(uint16_t wCode) {
        C_CurStatus h;
        h.vAttach(&m_oKernel, tKey(wCode));
        return h;
    }
    C_FakeRecordKernel m_oKernel;
};

TEST_F(RecordLayout, NamesFindTheirIndexAndUnknownNamesFindNothing) {
    N_ApKernel::C_CurStatusStructInfo& r = *m_oKernel.pGetCurStatusStructInfo();
    // A name must match exactly: a trailing space already misses. 總量 stands at both 4 and 5, and
    // the lookup gives the later one.
    const std::map<std::string, int> mCases = {
        {"代碼", 0}, {"名稱", 2}, {"成交價", 3}, {"總量", 5}, {"開收盤時間", 8}, {"成交價 ", -1}, {"", -1}};
    for (const auto& [sName, iIndex] : mCases) EXPECT_EQ(r.iGetIndexByName(sName), iIndex) << sName;
    EXPECT_EQ(r.iGetItemCount(), 9);
    // The count is 9, so 9 is the first index past the end; it gives null, as a negative index
    // does.
    EXPECT_EQ(r.pGetItem(9), nullptr);
    EXPECT_EQ(r.pGetItem(-1), nullptr);
    EXPECT_EQ(r.pGetItemByName("沒有"), nullptr);
    ASSERT_NE(r.pGetItem(0), nullptr);
    EXPECT_EQ(r.pGetItem(0)->pGetOwner(), &r);
    EXPECT_EQ(r.pGetItem(3)->sGetType(), "Int32");
}

TEST_F(RecordLayout, HandleReadsEveryTypeByNameAndIndexWithDefaultsForMisses) {
    C_CurStatus h = oHandle(2330);
    ASSERT_TRUE(h.bIsReady());
    EXPECT_EQ(h.iGetInt32ByName("成交價"), 5000);
    EXPECT_EQ(h.iGetInt32ByIndex(3), 5000);
    EXPECT_EQ(h.iGetInt32ByName("總量"), 70);  // the later of the two
    EXPECT_EQ(h.iGetInt32ByIndex(4), 7);
    EXPECT_EQ(h.llGetInt64ByIndex(6), 123456789012LL);
    EXPECT_DOUBLE_EQ(h.dGetDoubleByIndex(7), 1.5);
    EXPECT_EQ(h.sGetTextByName("名稱", "-"), "台積電");
    EXPECT_EQ(h.sGetTextByName("輸入碼", "-"), "2330");
    // A handle never checks the type word.
    EXPECT_EQ(h.iGetInt32ByName("名稱"), 0);
    EXPECT_EQ(h.sGetTextByIndex(3, "預設"), "預設");
    EXPECT_EQ(h.iGetInt32ByIndex(9), 0);
    EXPECT_EQ(h.sGetTextByIndex(9, "預設"), "預設");
    EXPECT_EQ(h.iGetInt32ByName("沒有"), 0);
    EXPECT_EQ(h.oGetKey(), tKey(2330));

    // The call fills a table that the caller owns, and the two times are then read by column name
    // from its first row.
    C_DataSetTable t;
    h.vGetOpenCloseTime(t);
    EXPECT_EQ(t.tBegin().tGetCell("開盤時間").lGetInt32(), 32400);
    EXPECT_EQ(t.tBegin().tGetCell("收盤時間").lGetInt32(), 48600);
}

// Covers four ways of not being ready: a handle never attached, a record marked invalid, a code
// without a record, and a kernel without a layout. Each must answer with defaults and report no
// change.
TEST_F(RecordLayout, HandlesThatAreNotReadyAnswerDefaults) {
    m_oKernel.m_mRecords[tKey(9999)] = {"9999", "停", 10, 0, 0, 0.0, false};
    C_FakeRecordKernel oBare("空", 0, "TW", false);
    oBare.m_mRecords[tKey(2330)] = {"2330", "台積電", 5000, 7, 0, 0.0, true};
    C_CurStatus hDefault, hInvalid = oHandle(9999), hUnknown = oHandle(1), hNoLayout;
    hNoLayout.vAttach(&oBare, tKey(2330));
    for (C_CurStatus* p : {&hDefault, &hInvalid, &hUnknown, &hNoLayout}) {
        EXPECT_FALSE(p->bIsReady());
        EXPECT_EQ(p->iGetInt32ByIndex(3), 0);
        EXPECT_EQ(p->llGetInt64ByIndex(6), 0);
        EXPECT_EQ(p->dGetDoubleByIndex(7), 0.0);
        EXPECT_EQ(p->sGetTextByIndex(2, "預設"), "預設");
        EXPECT_FALSE(p->bGetFieldToDataSet(3));
    }
    EXPECT_EQ(hDefault.iGetIndexByName("成交價"), -1);
    EXPECT_EQ(hNoLayout.iGetIndexByName("成交價"), -1);
    // Finding an index needs only the layout, so it works on a handle whose record is invalid.
    EXPECT_EQ(hInvalid.iGetIndexByName("成交價"), 3);
}

// Each handle compares a field with the cell in its own snapshot and stores the new value there.
// Attaching fills the snapshot, so the first test is false. Going 5000, 5010, 5000 counts as two
// changes, because the comparison is with the value last seen and not with the first one.
TEST_F(RecordLayout, ChangeTestIsTrueExactlyOncePerChange) {
    C_CurStatus h = oHandle(2330);
    T_FakeRecord& r = m_oKernel.m_mRecords[tKey(2330)];
    EXPECT_FALSE(h.bGetFieldToDataSet(3));
    r.iPrice = 5010;
    EXPECT_TRUE(h.bGetFieldToDataSet(3));
    EXPECT_FALSE(h.bGetFieldToDataSet(3));
    r.iPrice = 5000;
    EXPECT_TRUE(h.bGetFieldToDataSet(3));
    // Text, 64-bit and table fields have no snapshot column.
    r.sName = "新名";
    for (int i : {0, 2, 6, 8}) EXPECT_FALSE(h.bGetFieldToDataSet(i)) << i;
    EXPECT_EQ(m_oKernel.pGetCurStatusStructInfo()->pGetItem(2)->iGetColumn(), -1);
}

TEST_F(RecordLayout, RebindingGivesTheSameColumnsAndNoChangeRightAfter) {
    C_CurStatus h = oHandle(2330);
    // The reference is held across the second vAttach below, so the test also requires that
    // rebinding refills this same body.
    C_DataSetTableBody& rBody = *h.rSnapshot().pBody();
    const int iColumns = rBody.iColumnCount();
    // 成交價 and one shared 總量: the duplicate name adds no second column.
    EXPECT_EQ(iColumns, 2);
    N_ApKernel::C_CurStatusStructInfo& rInfo = *m_oKernel.pGetCurStatusStructInfo();
    EXPECT_EQ(rInfo.pGetItem(4)->iGetColumn(), rInfo.pGetItem(5)->iGetColumn());

    h.vAttach(&m_oKernel, tKey(1101));
    EXPECT_EQ(rBody.iColumnCount(), iColumns);
    EXPECT_EQ(rBody.sColumnNameAt(0, ""), "成交價");
    // Rebinding replaces the row; a second one would leave the old record's values in front.
    EXPECT_EQ(rBody.iRowCount(), 1);
    for (int i : {0, 1, 2, 3, 6, 7, 8}) EXPECT_FALSE(h.bGetFieldToDataSet(i)) << i;
    // The two 總量 items test against one cell, which holds the later one's
    // value after the build.
    EXPECT_FALSE(h.bGetFieldToDataSet(5));
    // Item 5 has to be tested before item 4. Item 4 reads 2 for record 1101 and writes it into the
    // shared cell, after which item 5 would see a change as well.
    EXPECT_TRUE(h.bGetFieldToDataSet(4));
    EXPECT_EQ(h.iGetInt32ByName("成交價"), 3000);

    // A second handle finds the columns resolved and builds the same table.
    C_CurStatus h2 = oHandle(2330);
    EXPECT_EQ(h2.rSnapshot().pBody()->iFindColumn("總量"), rInfo.pGetItem(5)->iGetColumn());
}

// A copy has its own data object and its own snapshot, while both data objects still read the same
// fake record. That is why the new price of 5100 is seen through both handles, and each reports it
// once for itself.
TEST_F(RecordLayout, CopiesCloneTheDataAndKeepTheirOwnSnapshot) {
    auto p = std::make_unique<C_CurStatus>(oHandle(2330));
    C_CurStatus oCopy(*p);
    EXPECT_NE(oCopy.pGetData(), p->pGetData());
    T_FakeRecord& r = m_oKernel.m_mRecords[tKey(2330)];
    r.iPrice = 5100;
    EXPECT_TRUE(p->bGetFieldToDataSet(3));
    // Destroying the original shows that the copy does not lean on its data.
    p.reset();
    EXPECT_EQ(oCopy.iGetInt32ByName("成交價"), 5100);
    EXPECT_TRUE(oCopy.bGetFieldToDataSet(3));  // the copy had not seen it yet

    N_ApKernel::T_Data* pData = oCopy.pGetData();
    // Assigning through a reference makes this a self-assignment, which must keep the data object
    // and not free and clone it.
    C_CurStatus& rSame = oCopy;
    oCopy = rSame;
    EXPECT_EQ(oCopy.pGetData(), pData);

    C_CurStatus oOther = oHandle(1101);
    oOther = oCopy;
    EXPECT_EQ(oOther.oGetKey(), tKey(2330));
    // The copy had already taken in 5100, so the handle assigned from it has nothing left to
    // report.
    EXPECT_FALSE(oOther.bGetFieldToDataSet(3));
}

// A write needs a table, a prepared column and a first row, and it answers false while one of them
// is absent. With all three, writing 1 into the new row is a change, writing 1 again is not, and
// writing 0 is one again.
TEST(SnapshotValue, WritesOnlyIntoAFirstRowAndReportsChanges) {
    N_ApKernel::T_StructItemPrepareTableInt32 oItem("成交價");
    C_DataSetTable t;
    EXPECT_FALSE(oItem.bWriteToDataSet(1, nullptr));
    oItem.vPrepareColumn(&t);
    oItem.vSetColumn(0);
    EXPECT_FALSE(oItem.bWriteToDataSet(1, &t));  // no row yet
    t.tBegin().vAppendRow();
    EXPECT_TRUE(oItem.bWriteToDataSet(1, &t));
    EXPECT_FALSE(oItem.bWriteToDataSet(1, &t));
    EXPECT_TRUE(oItem.bWriteToDataSet(0, &t));
}

// The item remembers column 0, but in this table 0 is 總量. The write has to go by the column's
// name, or 42 would land in the wrong cell.
TEST(SnapshotValue, ATableOrderedOtherwiseIsWrittenByName) {
    N_ApKernel::T_StructItemPrepareTableInt32 oPrice("成交價");
    oPrice.vSetColumn(0);
    C_DataSetTable t;
    C_DataSetTableRef(&t).bAddInt32Column("總量");
    C_DataSetTableRef(&t).bAddInt32Column("成交價");
    t.tBegin().vAppendRow();
    EXPECT_TRUE(oPrice.bWriteToDataSet(42, &t));
    EXPECT_EQ(t.tBegin().tGetCell("總量").lGetInt32(), 0);
    EXPECT_EQ(t.tBegin().tGetCell("成交價").lGetInt32(), 42);
}

// Field numbers of a fake field-name registry.
class C_FakeDynamicInfo : public N_ApKernel::C_DynamicCurStatusStructInfo {
public:
    // A field number of 0 stands for an unknown name; the layout turns it into index -1.
    int iGetDynamicFieldNumber(const std::string& s) override {
        static const std::map<std::string, int> m = {{"代碼", 1}, {"成交價", 6}, {"名稱", 3}};
        auto it = m.find(s);
        return it == m.end() ? 0 : it->second;
    }
    std::unique_ptr<N_ApKernel::T_DynamicItem> pNewDynamicItem(const std::string& s, int i) override {
        struct T_Item : N_ApKernel::T_DynamicItem {
            using T_DynamicItem::T_DynamicItem;
            // Adding the field number gives items on one record different values: a price of 5000
            // reads as 5006 through field 6 and as 5001 through field 1.
            int32_t iGetInt32(N_ApKernel::T_Data* p) override { return N_FakeItems::rOf(p).iPrice + m_iFieldNo; }
        };
        return std::make_unique<T_Item>(s, i);
    }
};

TEST(DynamicLayout, ItemsAreMadeOnTheFirstLookupUnderTheirFieldNumber) {
    C_FakeDynamicInfo oInfo;
    EXPECT_EQ(oInfo.iGetItemCount(), 0);
    // Asking by index creates nothing; the item appears with the name lookup on the next line.
    EXPECT_EQ(oInfo.pGetItem(6), nullptr);
    EXPECT_EQ(oInfo.iGetIndexByName("成交價"), 6);
    // 輸入碼 is not in the registry above, yet it leads to field 1 like 代碼. Both names share one
    // item, which is called 代碼, so the count stays at 2.
    EXPECT_EQ(oInfo.iGetIndexByName("輸入碼"), 1);
    EXPECT_EQ(oInfo.iGetIndexByName("代碼"), 1);
    EXPECT_EQ(oInfo.iGetIndexByName("沒有"), -1);
    EXPECT_EQ(oInfo.iGetItemCount(), 2);
    ASSERT_NE(oInfo.pGetItem(1), nullptr);
    EXPECT_EQ(oInfo.pGetItem(1)->sGetName(), "代碼");
    EXPECT_EQ(oInfo.pGetItem(6)->sGetType(), "Dynamic");
    EXPECT_EQ(oInfo.pGetItemByName("成交價"), oInfo.pGetItem(6));

    T_FakeRecord r{"2330", "台積電", 5000, 0, 0, 0.0, true};
    T_FakeData d(&r);
    C_DataSetTable t;
    oInfo.vFillSnapshot(&t, &d);
    EXPECT_EQ(t.pBody()->iColumnCount(), 2);
    // Columns follow the order in which items were first looked up, not their field numbers: field
    // 6 came first and has column 0.
    EXPECT_EQ(oInfo.pGetItem(6)->iGetColumn(), 0);
    EXPECT_EQ(oInfo.pGetItem(6)->iGetInt32(&d), 5006);
    EXPECT_FALSE(oInfo.pGetItem(6)->bUpdateColumn(&d, &t));
    r.iPrice = 5010;
    EXPECT_TRUE(oInfo.pGetItem(6)->bUpdateColumn(&d, &t));
}

// The layout can grow while snapshots built from it are alive. A later fill must include the new
// item, and an older table must keep working without it.
TEST(DynamicLayout, ASnapshotAfterTheLayoutGrewHoldsTheNewItemsColumn) {
    C_FakeDynamicInfo oInfo;
    EXPECT_EQ(oInfo.iGetIndexByName("成交價"), 6);
    T_FakeRecord r{"2330", "台積電", 5000, 0, 0, 0.0, true};
    T_FakeData d(&r);
    C_DataSetTable tBefore;
    oInfo.vFillSnapshot(&tBefore, &d);
    EXPECT_EQ(tBefore.pBody()->iColumnCount(), 1);

    // A lookup from another screen adds an item between two fills.
    EXPECT_EQ(oInfo.iGetIndexByName("代碼"), 1);
    C_DataSetTable tAfter;
    // A column left from another layout must not survive the fill: afterwards the table has
    // exactly the two item columns.
    C_DataSetTableRef(&tAfter).bAddInt32Column("舊欄");
    oInfo.vFillSnapshot(&tAfter, &d);
    C_DataSetTableBody& rBody = *tAfter.pBody();
    ASSERT_EQ(rBody.iColumnCount(), 2);
    EXPECT_EQ(rBody.sColumnNameAt(0, ""), "成交價");
    EXPECT_EQ(rBody.sColumnNameAt(1, ""), "代碼");
    EXPECT_EQ(rBody.iRowCount(), 1);
    EXPECT_EQ(oInfo.pGetItem(6)->iGetColumn(), 0);
    EXPECT_EQ(oInfo.pGetItem(1)->iGetColumn(), 1);
    EXPECT_EQ(tAfter.tBegin().tGetCell("代碼").lGetInt32(), 5001);
    EXPECT_EQ(tAfter.tBegin().tGetCell("成交價").lGetInt32(), 5006);
    EXPECT_FALSE(oInfo.pGetItem(1)->bUpdateColumn(&d, &tAfter));
    // The earlier snapshot keeps its own columns.
    EXPECT_EQ(tBefore.pBody()->iColumnCount(), 1);
    // The item now has column 1, which the earlier table lacks. The update answers false and adds
    // no column there.
    EXPECT_FALSE(oInfo.pGetItem(1)->bUpdateColumn(&d, &tBefore));

    // Filled again at the same count, a table gets the same layout.
    C_DataSetTable tAgain;
    oInfo.vFillSnapshot(&tAgain, &d);
    EXPECT_EQ(tAgain.pBody()->iColumnCount(), 2);
    EXPECT_EQ(tAgain.tBegin().tGetCell("代碼").lGetInt32(), 5001);
}

}  // namespace
