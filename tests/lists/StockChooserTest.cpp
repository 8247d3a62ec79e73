// The stock list picker over one market: paging and scrolling wrap round
// the list, a typed code of another market switches the list and is the
// pick, types without contract data give nothing; the code box in the
// corner shows a commodity's code but not an index kind's.
#include "support/FakeFolderEnvironment.h"
#include "support/TempRootFolder.h"
#include "support/ListFixture.h"
#include "RecordingScreen.h"

#include "lists/KindCounts.h"
#include "lists/StockChooser.h"

#include <gtest/gtest.h>

namespace {

T_StockInfoKeys tStockChooserStock(uint16_t wKind, uint16_t wCode) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, wKind, wCode);
    return k;
}

class StockChooserTest : public C_TempDataRoot {
protected:
    void SetUp() override {
        C_TempDataRoot::SetUp();
        vSetFolderEnvironment(&m_env);
        m_fix.vRecords.insert(m_fix.vRecords.begin(), {0, 1000, "1000", "加權"});
        // Twenty warrants in all: kind 2 follows the OTC stocks.
        auto at = m_fix.vRecords.begin() + 11;
        for (int i = 3; i <= 20; ++i) {
            m_vCodes.push_back("0" + std::to_string(3000 + i) + "P");
            at = m_fix.vRecords.insert(at, {2, static_cast<uint16_t>(3000 + i), m_vCodes.back().c_str(), "權證"}) + 1;
        }
        ASSERT_EQ(20, m_fix.iGetKindRange(2, nullptr));
        ASSERT_EQ(bRebuildStockTable(), 1);
        m_screen.m_iRowX = 320;   // half of 640, a multiple of 8
    }
    void TearDown() override {
        if (T_KindCounts* p = pGetKindCounts()) p->vDelete();
        vSetFolderEnvironment(nullptr);
        C_TempDataRoot::TearDown();
    }
    // The code list position p of the warrants shows.
    std::string sWarrant(int p) {
        T_ListNameRecord r;
        return m_fix.bGetRecordByKindRow(2, p, r) ? r.sCode : "?";
    }
    // y of the list: (480 - 12 rows of 16) / 2 - 3 rows.
    static constexpr int kTop = 96;

    std::deque<std::string> m_vCodes;
    C_ListFixture m_fix;
    C_FakeFolderEnvironment m_env;
    C_RecordingScreen m_screen;
};

TEST_F(StockChooserTest, PagingAndScrollingWrapRoundTheList) {
    C_StockPicker p;
    ASSERT_TRUE(p.bInit(2));   // type 2: the warrants, no index rows
    EXPECT_EQ(20, p.m_iTotal);
    EXPECT_EQ(12, p.m_iShown);
    EXPECT_EQ(320, p.m_iX);
    EXPECT_EQ(kTop, p.m_iY);
    struct Case {
        int iTop;
        std::vector<int> vKeys;
        int iTopAfter;
        int iFirstShown, iLastShown;   // list positions in rows 0 and 11
    };
    const Case cases[] = {
        {12, {130}, 4, 4, 15},         // page down from 12: 24 mod 20
        {4, {129}, 12, 12, 3},         // page up back
        {0, {133}, 19, 19, 10},        // up on the first row of position 0
        {19, {135}, 19, 19, 10},       // down moves the cursor only
        {0, {131}, 8, 8, 19},          // end
        {15, {132}, 0, 0, 11},         // home
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iTop);
        p.m_iTop = static_cast<int16_t>(c.iTop);
        m_screen.m_qKeys.assign(c.vKeys.begin(), c.vKeys.end());
        T_CommodityLocator out;
        EXPECT_EQ(-1, p.iRun(out));   // the spent script ends in ESC
        EXPECT_EQ(c.iTopAfter, p.m_iTop);
        EXPECT_EQ(sWarrant(c.iFirstShown), m_screen.sRow(kTop, 0));
        EXPECT_EQ(sWarrant(c.iLastShown), m_screen.sRow(kTop, 11));
    }
    // Eleven downs reach the last row; the twelfth scrolls.
    p.m_iTop = 0;
    m_screen.m_qKeys.assign(12, 136);
    m_screen.m_qKeys.push_back(13);
    T_CommodityLocator out;
    EXPECT_EQ(12, p.iRun(out));
    EXPECT_EQ(1, p.m_iTop);
    EXPECT_TRUE(out.tKey == tStockChooserStock(2, 3013));
}

TEST_F(StockChooserTest, ATypedCodeOfAnotherMarketSwitchesTheListAndIsThePick) {
    m_screen.vType("2330\r");
    T_CommodityLocator out;
    // On the OTC list: the key-in box finds the listed 2330 (row 3 of kind 0).
    EXPECT_EQ(3, iPickStock(1, out));
    EXPECT_TRUE(out.tKey == tStockChooserStock(0, 2330));

    // ENTER on the first row of the OTC list, index rows after its stocks.
    m_screen.vType("\r");
    EXPECT_EQ(0, iPickStock(1, out));
    EXPECT_TRUE(out.tKey == tStockChooserStock(1, 6488));
}

TEST_F(StockChooserTest, NothingToListGivesNoPickAndAModeChangeDropsTheSavedArea) {
    T_CommodityLocator out;
    out.tKey = tStockChooserStock(9, 9);
    // No futures kernels: no contract data for types 3 and 4.
    EXPECT_EQ(-1, iPickStock(3, out));
    EXPECT_EQ(-1, iPickStock(4, out));
    EXPECT_TRUE(out.tKey == tStockChooserStock(9, 9));
    EXPECT_EQ(0, m_screen.m_iGets);

    m_screen.m_qKeys = {136};
    m_screen.m_iBppAfterKeys = 4;
    EXPECT_EQ(-1, iPickStock(0, out));
    EXPECT_EQ(1, m_screen.m_iGets);
    EXPECT_EQ(0, m_screen.m_iPuts);
}

TEST_F(StockChooserTest, TheCodeBoxStaysEmptyForIndexKindsAndRowlessLocators) {
    struct Case {
        uint16_t wKind, wCode;
        int iRow;
        const char* pszShown;
    };
    const Case cases[] = {{0, 2330, 3, "2330"}, {9, 1, 0, ""}, {8, 2330, 3, ""}, {0, 2330, -1, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wKind);
        m_screen.m_vTexts.clear();
        m_screen.m_vFills.clear();
        T_CommodityLocator t;
        vSetCommodityKey(t.tKey, c.wKind, c.wCode);
        t.iRow = c.iRow;
        vDrawStockTitleBox(t);
        EXPECT_EQ(std::vector<int>{1}, m_screen.m_vFills);
        EXPECT_EQ(c.pszShown[0] ? std::vector<std::string>{c.pszShown} : std::vector<std::string>{}, m_screen.m_vTexts);
    }
}

}  // namespace
