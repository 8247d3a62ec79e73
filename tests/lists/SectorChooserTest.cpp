// The sector chooser's menu: the categories of group 11 and of markets 0,
// 1 and 2 (repeats kept), "%s %s" or the name alone, then the user sectors
// of USERKIND.DAT that hold stocks as 301 + n; the menu's answer becomes a
// category row, 7 or 8 for "007" and "008", a user sector, or nothing.
#include "support/FakeFolderEnvironment.h"
#include "support/TempRootFolder.h"
#include "support/ListFileWriter.h"
#include "support/ListFixture.h"

#include "lists/SectorChooser.h"

#include <gtest/gtest.h>

#include <map>

namespace {

T_StockInfoKeys tSectorChooserStock(uint16_t wKind, uint16_t wCode) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, wKind, wCode);
    return k;
}

class C_CategoryFixture : public C_ListFixture {
public:
    struct T_Category {
        const char* pszCode;
        const char* pszName;
    };
    std::vector<T_Category> vCategories = {{"11", "水泥"}, {"", "無代碼類"}, {"007", "電子"}, {"008", "金融"}};
    std::map<int32_t, std::vector<int32_t>> mMarkets = {{0, {1, 2}}, {1, {3}}, {2, {1}}};
    std::vector<int32_t> vGroup11 = {0};

    int32_t iCategoryCount() override { return static_cast<int32_t>(vCategories.size()); }
    std::string sCategoryName(int32_t i) override { return vCategories.at(static_cast<size_t>(i)).pszName; }
    std::string sCategoryCode(int32_t i) override { return vCategories.at(static_cast<size_t>(i)).pszCode; }
    int32_t iCollectCategories(int32_t iMarket, std::vector<int32_t>& v, int32_t iGroup) override {
        v = iGroup == 11 ? (iMarket == 0 ? vGroup11 : std::vector<int32_t>{}) : mMarkets[iMarket];
        return static_cast<int32_t>(v.size());
    }
};

int32_t g_iAnswer = 0;
int g_iRuns = 0;
std::vector<std::string> g_vItems;
int32_t iScriptedMenu(const std::vector<N_GUI::T_HelpEntry>& v) {
    ++g_iRuns;
    g_vItems.clear();
    for (const N_GUI::T_HelpEntry& e : v) g_vItems.push_back(std::to_string(e.iValue) + "=" + e.szText);
    return g_iAnswer;
}

class SectorChooserTest : public C_TempDataRoot {
protected:
    void SetUp() override {
        C_TempDataRoot::SetUp();
        vSetFolderEnvironment(&m_env);
        C_FakeFolderEnvironment::s_iScreen = 0;
        vSetKindMenuRunner(&iScriptedMenu);
        g_iRuns = 0;
    }
    void TearDown() override {
        vSetKindMenuRunner(nullptr);
        vSetFolderEnvironment(nullptr);
        C_TempDataRoot::TearDown();
    }
    void vWriteUserKinds(const std::map<std::string, std::vector<T_StockInfoKeys>>& lists) {
        ASSERT_TRUE(bWriteListFile(sAt("SYSTEM/01/USERKIND.DAT"), lists));
    }
    C_CategoryFixture m_fix;
    C_FakeFolderEnvironment m_env;
};

TEST_F(SectorChooserTest, TheMenuListsCategoriesInCollectionOrderThenUserSectorsWithStocks) {
    // Sector 1 is empty, sector 3 holds 2330, sector 5 only a commodity the table lacks.
    vWriteUserKinds({{"KINDST1.DAT", {}}, {"KINDST3.DAT", {tSectorChooserStock(0, 2330)}}, {"KINDST5.DAT", {tSectorChooserStock(0, 9999)}}});
    int32_t iRow = -1;
    g_iAnswer = 0xFC18;
    EXPECT_EQ(0, iChooseKind(iRow));
    const std::vector<std::string> expected = {"0=11 水泥", "1=無代碼類", "2=007 電子", "3=008 金融",
                                               "1=無代碼類", "304=304 自設分類股"};
    EXPECT_EQ(expected, g_vItems);
}

TEST_F(SectorChooserTest, TheAnswerBecomesACategoryRowAUserSectorOrNothing) {
    vWriteUserKinds({{"KINDST3.DAT", {tSectorChooserStock(0, 2330)}}});
    struct Case {
        int32_t iAnswer, iResult, iRow;   // iRow: out afterwards (it starts at -5)
    };
    const Case cases[] = {
        {0, 1, 0},       {1, 1, 1},           {2, 7, 2},      {3, 8, 3},      {304, 304, -5},
        {0xFC18, 0, -5}, {0xFFB0, 0, -5},
        // The window's redraw answer and rows past the table are no category.
        {0xFF69, 0, -5}, {4, 0, -5},         {-1, 0, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iAnswer);
        g_iAnswer = c.iAnswer;
        int32_t iRow = -5;
        EXPECT_EQ(c.iResult, iChooseKind(iRow));
        EXPECT_EQ(c.iRow, iRow);
    }
}

TEST_F(SectorChooserTest, MissingListsLeaveTheCategoriesAndABadRowOpensNoMenu) {
    int32_t iRow = -1;
    g_iAnswer = 0xFC18;
    EXPECT_EQ(0, iChooseKind(iRow));
    EXPECT_EQ(5u, g_vItems.size());   // no USERKIND.DAT: categories only
    EXPECT_EQ(1, g_iRuns);

    m_fix.mMarkets[2] = {4};
    g_iAnswer = 1;
    EXPECT_EQ(0, iChooseKind(iRow));
    EXPECT_EQ(1, g_iRuns);

    m_fix.mMarkets.clear();
    m_fix.vGroup11.clear();
    EXPECT_EQ(0, iChooseKind(iRow));   // an empty menu is not opened
    EXPECT_EQ(1, g_iRuns);
}

TEST_F(SectorChooserTest, ItemTextsStayWithinEightyBytesOnACharacterBoundary) {
    std::string sLong;
    for (int i = 0; i < 45; ++i) sLong += "類";
    m_fix.vCategories = {{"11", sLong.c_str()}};
    m_fix.mMarkets.clear();
    int32_t iRow = -1;
    g_iAnswer = 0xFC18;
    iChooseKind(iRow);
    ASSERT_EQ(1u, g_vItems.size());
    // "0=" + "11 " + 38 characters: 3 + 76 = 79 bytes, the 40th would pass 80.
    EXPECT_EQ("0=11 " + sLong.substr(0, 76), g_vItems[0]);
}

}  // namespace
