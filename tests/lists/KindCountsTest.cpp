/*
 * Rebuilds the stock table inside a temporary data folder and checks how it is laid out and which
 * marks it gives. The fixture points the process-wide environment, list services and callbacks at
 * its own fakes, and a test then calls bRebuildStockTable before it reads pGetKindCounts. One test
 * follows kinds to slots and slots to held marks. The other writes a list file per window, loads
 * it into that window's map and reads back what a push hands to the recording service.
 */
#include "support/FakeFolderEnvironment.h"
#include "support/TempRootFolder.h"
#include "support/ListFixture.h"

#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "lists/KindCounts.h"
#include "lists/StockListServices.h"

#include <gtest/gtest.h>

namespace {

T_StockInfoKeys tKindCountsStock(uint16_t wKind, uint16_t wCode) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, wKind, wCode);
    return k;
}

// Finds nothing for any lookup and records only the register calls. Each call adds one inner
// vector, so the outer size counts calls and the inner size counts keys.
class C_Push : public I_StockListServices {
public:
    bool bFindPresentKey(const std::string&, T_StockInfoKeys&) override { return false; }
    int32_t iCollectCommodities(std::vector<T_ListCommodity>& v) override {
        v.clear();
        return 0;
    }
    void vKernelKeys(const char*, std::vector<T_StockInfoKeys>& v) override { v.clear(); }
    bool bIsIndexFutures(const T_StockInfoKeys&) override { return false; }
    void vRegisterCommodityList(const std::vector<T_StockInfoKeys>& v) override { vRegistered.push_back(v); }
    void vUnregisterCommodityList(const std::vector<T_StockInfoKeys>& v) override { vUnregistered.push_back(v); }
    bool bCollectCommodities(uint8_t, int32_t, std::vector<T_StockInfoKeys>& v) override {
        v.clear();
        return false;
    }
    int32_t iFsStockItemOf(int32_t) override { return -1; }
    std::vector<std::vector<T_StockInfoKeys>> vRegistered, vUnregistered;
};

// vBox is a free function with no fixture to write to, so its messages land in a global. It
// outlives a test, hence the clear before the rebuild.
std::vector<std::string> g_vBoxes;
bool bKindCountsCapitalEmpty() { return true; }
void vBox(const char* psz) { g_vBoxes.push_back(psz); }

class KindCountsTest : public C_TempDataRoot {
protected:
    void SetUp() override {
        C_TempDataRoot::SetUp();
        m_env.m_iScreens = 3;
        vSetFolderEnvironment(&m_env);
        // The screen number is static and survives the fixture, so each test has to start it at 0
        // again.
        C_FakeFolderEnvironment::s_iScreen = 0;
        vSetStockListServices(&m_push);
    }
    // The registered pointers lead to members of this fixture and must be cleared before it is
    // destroyed. The table may not exist if a test stopped early, so it is deleted only when
    // present.
    void TearDown() override {
        vSetShareCapitalEmptyTest(nullptr);
        vSetStockTableStatusBox(nullptr);
        if (T_KindCounts* p = pGetKindCounts()) p->vDelete();
        vSetStockListServices(nullptr);
        vSetFolderEnvironment(nullptr);
        C_TempDataRoot::TearDown();
    }
    // Writes one ID row per key, in the given order. The table inside is named USERSTK.DAT
    // although the file is USERID.DAT. A failed ASSERT here leaves only this helper, and the
    // calling test runs on.
    void vWriteSelf(const char* pszFolder, const std::vector<T_StockInfoKeys>& keys) {
        C_DataSet set;
        C_DataSetTable* p = set.pTable("USERSTK.DAT");
        C_DataSetTableRef(p).bAddStringColumn("ID", "");
        for (const T_StockInfoKeys& k : keys) {
            C_DataSetRow r(p);
            r.iAppendRow();
            r.tGetCell("ID").vSetString(T_StockInfoKeys::sKeyText(k));
        }
        std::filesystem::create_directories(sAt(pszFolder));
        ASSERT_TRUE(bSaveDataSetFile(sAt(std::string(pszFolder) + "/USERID.DAT").c_str(), set, ""));
    }
    C_ListFixture m_fix;
    C_FakeFolderEnvironment m_env;
    C_Push m_push;
};

TEST_F(KindCountsTest, TableSlotsAndTheStatusBox) {
    vSetShareCapitalEmptyTest(&bKindCountsCapitalEmpty);
    vSetStockTableStatusBox(&vBox);
    g_vBoxes.clear();
    ASSERT_EQ(bRebuildStockTable(), 1);
    T_KindCounts* p = pGetKindCounts();
    ASSERT_NE(p, nullptr);
    // Kind 0 with its 30 index rows, kind 1 with its 21, then the warrants.
    EXPECT_EQ(p->m_iTotal, 35 + 24 + 2);
    struct T_Case {
        int32_t iKind, iFirst;
    };
    // A kind's first slot is the sum of the kinds before it: 35 rows of kind 0 put kind 1 at 35,
    // and 24 more put kind 2 at 59. Kinds 6 and 112 both give the end, 61, while 7 gives -1.
    for (const T_Case& c : {T_Case{0, 0}, T_Case{1, 35}, T_Case{2, 59}, T_Case{6, 61}, T_Case{112, 61}, T_Case{7, -1}})
        EXPECT_EQ(p->iSumUpTo(c.iKind), c.iFirst) << c.iKind;
    struct T_Slot {
        int32_t iSlot;
        T_StockInfoKeys tKey;
    };
    // Kind 1 has three ordinary stocks at 35 to 37, then its index rows: 0xFFB0 at 38 and the run
    // 0xFFEB to 0xFFFE at 39 to 58.
    for (const T_Slot& c : {T_Slot{35, tKindCountsStock(1, 6488)}, T_Slot{38, tKindCountsStock(1, 0xFFB0)}, T_Slot{39, tKindCountsStock(1, 0xFFEB)},
                            T_Slot{58, tKindCountsStock(1, 0xFFFE)}, T_Slot{59, tKindCountsStock(2, 3001)}})
        EXPECT_TRUE(p->m_pLocators[static_cast<size_t>(c.iSlot)].tKey == c.tKey) << c.iSlot;
    // The locators hold one entry more than m_iTotal; kind 0xFFFF tells this spare from a real
    // row.
    EXPECT_EQ(p->m_pLocators[61].tKey.wKind(), 0xFFFF);
    EXPECT_EQ(g_vBoxes, (std::vector<std::string>{"股本計算中"}));

    // Held marks by slot; a slot outside the table reads the spare one.
    p->m_pHeld[36] = 1;
    T_CommodityLocator t;
    t.vSetKindCode(1, 4128);
    EXPECT_TRUE(bIsHeldStock(t));
    t.vSetKindCode(1, 6488);
    EXPECT_FALSE(bIsHeldStock(t));
    T_CommodityLocator far;
    vSetCommodityKey(far.tKey, 2, 1);
    // Kind 2 owns only slots 59 and 60, so row 50 lies far beyond the table.
    far.iRow = 50;
    // Set on purpose, so the false below cannot come from a clear mark in slot 61.
    p->m_pHeld[61] = 1;
    EXPECT_FALSE(bIsHeldStock(far));
}

TEST_F(KindCountsTest, ListMarksPerWindow) {
    vWriteSelf("SYSTEM/01", {tKindCountsStock(0, 1101)});
    vWriteSelf("SYSTEM/02", {tKindCountsStock(0, 2330), tKindCountsStock(0, 9999), tKindCountsStock(1, 6488)});
    ASSERT_EQ(bRebuildStockTable(), 1);   // loads window 1's list
    T_KindCounts* p = pGetKindCounts();
    T_CommodityLocator a, b, c;
    a.vSetKindCode(0, 1101);
    b.vSetKindCode(0, 2330);
    c.vSetKindCode(1, 6488);
    EXPECT_TRUE(bIsInListMarks(&a, 0));
    EXPECT_FALSE(bIsInListMarks(&b, 0));
    EXPECT_FALSE(bIsInListMarks(nullptr, 0));

    C_FakeFolderEnvironment::s_iScreen = 1;
    // With -1 the current screen chooses the window: screen 1 reads SYSTEM/02 into map 1. Folders
    // count from 1, maps from 0.
    p->vLoadListMarks("USERSTK.DAT", -1);
    C_FakeFolderEnvironment::s_iScreen = 0;
    EXPECT_TRUE(bIsInListMarks(&b, 1));
    EXPECT_TRUE(bIsInListMarks(&c, 1));
    EXPECT_EQ(p->m_vWindowMarks[1].size(), 2u);   // the stale 9999 is not marked
    EXPECT_TRUE(bIsInListMarks(&a, 0));           // window 1 kept its map
    EXPECT_FALSE(bIsInListMarks(&b, 2));

    // Push: only kind-2 members, and nothing at all without them.
    vPushListMarks(1, true);
    EXPECT_TRUE(m_push.vRegistered.empty());
    vWriteSelf("SYSTEM/03", {tKindCountsStock(2, 3001), tKindCountsStock(0, 1102), tKindCountsStock(2, 3002)});
    // An explicit window overrides the current screen, which is 0 here.
    p->vLoadListMarks("USERSTK.DAT", 2);
    vPushListMarks(2, true);
    vPushListMarks(2, false);
    // Still one batch, so the push for window 1 added none. Its two keys are 3001 and 3002; 1102
    // is of kind 0 and stays out.
    ASSERT_EQ(m_push.vRegistered.size(), 1u);
    EXPECT_EQ(m_push.vRegistered[0].size(), 2u);
    ASSERT_EQ(m_push.vUnregistered.size(), 1u);

    // A missing list empties the window's map.
    std::filesystem::remove(sAt("SYSTEM/03/USERID.DAT"));
    p->vLoadListMarks("USERSTK.DAT", 2);
    EXPECT_TRUE(p->m_vWindowMarks[2].empty());
}

}  // namespace
