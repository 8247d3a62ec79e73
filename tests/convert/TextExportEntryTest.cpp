// The text export's menus through a scripted popup runner: the menu texts
// byte for byte, the item results, the way item 7 skips the market menu and
// the names and texts the dialogue derives.
#include "convert/TextExportEntry.h"

#include "frame/FunctionMenus.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

using namespace N_TextExport;

// Answers each menu with the next scripted key (0: nothing chosen) and
// keeps the texts it was shown; an exhausted script cancels.
class C_ScriptedMenus : public N_Frame::I_PopMenuRunner {
public:
    bool bRunPopMenu(const std::string& sText, const std::string& sStyle, int iPlacement, int iWidth,
                     int& iKey) override {
        m_vTexts.push_back(sText);
        m_vStyles.push_back(sStyle);
        EXPECT_EQ(0, iPlacement);
        EXPECT_EQ(0, iWidth);
        if (m_dKeys.empty() || m_dKeys.front() == 0) {
            if (!m_dKeys.empty()) m_dKeys.pop_front();
            return false;
        }
        iKey = m_dKeys.front();
        m_dKeys.pop_front();
        return true;
    }
    std::deque<int> m_dKeys;
    std::vector<std::string> m_vTexts, m_vStyles;
};

class TextExportEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        N_Frame::vSetPopMenuRunner(&m_menus);
        T_TextExportHooks t;
        t.fnStatus = [this](const std::string& s) { m_vStatus.push_back(s); };
        t.fnError = [this](const std::string& s) { m_vErrors.push_back(s); };
        t.fnChooseCommodity = [this](int iKind) {
            m_vChosenKinds.push_back(iKind);
            return std::string();
        };
        t.fnToday = [] { return 19727; };
        vSetTextExportHooks(t);
    }
    void TearDown() override {
        N_Frame::vSetPopMenuRunner(nullptr);
        vSetTextExportHooks({});
    }
    C_ScriptedMenus m_menus;
    std::vector<std::string> m_vStatus, m_vErrors;
    std::vector<int> m_vChosenKinds;
};

const char* const kDataMenu =
    "<Menu>"
    "\t<Item Return='0'\tHotKey=''>個股當日分時價量</Item>"
    "\t<Item Return='1'\tHotKey=''>日線資料</Item>"
    "\t<Item Return='2'\tHotKey=''>分線資料</Item>"
    "\t<Item Return='3'\tHotKey=''>週線資料</Item>"
    "\t<Item Return='4'\tHotKey=''>月線資料</Item>"
    "\t<Item Return='5'\tHotKey=''>融資融券資料</Item>"
    "\t<Item Return='6'\tHotKey=''>外資分析資料</Item>"
    "\t<Item Return='7'\tHotKey=''>目前行情狀態</Item>"
    "\t<Item Return='8'\tHotKey=''>離開</Item>"
    "</Menu>";

TEST_F(TextExportEntryTest, DataMenuTextAndResults) {
    struct Case {
        int iKey;
        int iResult;
    };
    const Case kCases[] = {{'0', 0}, {'1', 1}, {'5', 5}, {'7', 7}, {'8', 27}, {0, 27}};
    for (const Case& c : kCases) {
        m_menus.m_dKeys = {c.iKey};
        m_menus.m_vTexts.clear();
        EXPECT_EQ(c.iResult, iChooseExportData()) << c.iKey;
        ASSERT_EQ(1u, m_menus.m_vTexts.size());
        EXPECT_EQ(kDataMenu, m_menus.m_vTexts[0]);
        EXPECT_EQ("舊選單模式", m_menus.m_vStyles.back());
    }
}

TEST_F(TextExportEntryTest, ScopeMenuTextAndResults) {
    const std::pair<int, int> kCases[] = {{'0', 0}, {'1', 1}, {'8', 27}, {0, 27}};
    for (const auto& [iKey, iResult] : kCases) {
        m_menus.m_dKeys = {iKey};
        m_menus.m_vTexts.clear();
        EXPECT_EQ(iResult, iChooseExportScope()) << iKey;
        ASSERT_EQ(1u, m_menus.m_vTexts.size());
        EXPECT_EQ("<Menu>\t<Item Return='0'\tHotKey=''>轉換全部股票</Item>\t<Item Return='1'\tHotKey=''>轉換單一股票</Item>"
                  "\t<Item Return='8'\tHotKey=''>離開</Item></Menu>",
                  m_menus.m_vTexts[0]);
    }
}

// The market menus of the data items: their labels in order and the kinds
// their first items give; 27 is never a kind.
TEST_F(TextExportEntryTest, MarketMenusPerItem) {
    struct Case {
        int iItem;
        int iKey;
        int iKind;
        std::vector<const char*> vLabels;
    };
    const Case kCases[] = {
        {0, '4', 3, {"上市股票", "上櫃股票", "權證", "台指期貨", "摩根台指", "離開"}},
        {1, 'J', 112,
         {"上市股票", "上櫃股票", "台指期貨", "摩根台指", "自選股", "國際金融", "國際指數", "國際個股", "原物料",
          "興櫃股票", "離開"}},
        {2, '6', 11, {"上市股票", "上櫃股票", "台指期貨", "摩根台指", "自選股", "國際金融", "國際指數", "離開"}},
        {3, '2', 112, {"上市股票", "上櫃股票", "興櫃股票", "離開"}},
        {4, '0', 0, {"上市股票", "上櫃股票", "興櫃股票", "離開"}},
        {5, '1', 1, {"上市股票", "上櫃股票", "離開"}},
        {6, 0, 27, {"上市股票", "上櫃股票", "離開"}},
    };
    for (const Case& c : kCases) {
        m_menus.m_dKeys = {c.iKey};
        m_menus.m_vTexts.clear();
        EXPECT_EQ(c.iKind, iChooseExportMarket(c.iItem)) << "item " << c.iItem;
        ASSERT_EQ(1u, m_menus.m_vTexts.size());
        size_t at = 0;
        for (const char* psz : c.vLabels) {
            const size_t p = m_menus.m_vTexts[0].find(std::string(">") + psz + "</Item>", at);
            ASSERT_NE(std::string::npos, p) << "item " << c.iItem << " " << psz;
            at = p;
        }
    }
}

// 目前行情狀態 shows no market menu and no chooser; without the market
// summary tables the fifth table fails, which the status says.
TEST_F(TextExportEntryTest, QuoteTablesItemShowsNoMarketMenu) {
    m_menus.m_dKeys = {'7', '8'};
    EXPECT_EQ(27, iRunTextExport());
    ASSERT_EQ(2u, m_menus.m_vTexts.size());
    EXPECT_EQ(kDataMenu, m_menus.m_vTexts[0]);
    EXPECT_EQ(kDataMenu, m_menus.m_vTexts[1]);
    EXPECT_TRUE(m_vChosenKinds.empty());
    ASSERT_EQ(1u, m_vStatus.size());
    EXPECT_EQ("轉換失敗!, code=5", m_vStatus[0]);
}

// A cancelled market or scope menu goes back to the data menu; ticks are
// always one commodity (no scope menu, straight to the chooser), and a
// chooser without a commodity exports nothing and shows no result.
TEST_F(TextExportEntryTest, CancelsGoBackToTheDataMenu) {
    m_menus.m_dKeys = {'1', 0, '1', 'A', '8', '0', '0', '8'};
    EXPECT_EQ(27, iRunTextExport());
    ASSERT_EQ(8u, m_menus.m_vTexts.size());
    EXPECT_EQ(kDataMenu, m_menus.m_vTexts[2]);
    EXPECT_NE(std::string::npos, m_menus.m_vTexts[4].find("轉換全部股票"));
    EXPECT_EQ(kDataMenu, m_menus.m_vTexts[5]);
    EXPECT_EQ(kDataMenu, m_menus.m_vTexts[7]);
    EXPECT_EQ(std::vector<int>{0}, m_vChosenKinds);
    EXPECT_EQ(std::vector<std::string>{"設定轉換類別"}, m_vStatus);
}

TEST(TextExportEntryNames, RepresentativesAndUserListFiles) {
    struct Case {
        int iItem, iKind;
        const char* pszCode;
    };
    const Case kCases[] = {{1, 0, "1000"},  {1, 9, "1000"},  {2, 10, "1000"}, {1, 13, "1000"}, {1, 1, "4000"},
                           {3, 112, "4000"}, {1, 4, "7000"}, {2, 3, "9000"},  {6, 0, "2330"},  {6, 1, "2330"}};
    for (const Case& c : kCases) EXPECT_STREQ(c.pszCode, pszRepresentativeCode(c.iItem, c.iKind)) << c.iItem << "/" << c.iKind;
    EXPECT_EQ("USERST0.DAT", sUserListFileName(0));
    EXPECT_EQ("USERST3.DAT", sUserListFileName(3));
}

// The status box holds 20 bytes; a double-byte character across the edge
// is left out whole.
TEST(TextExportEntryNames, StatusTextsCutOnACharacter) {
    EXPECT_EQ("轉換文字檔成功", sFitStatusText("轉換文字檔成功"));
    EXPECT_EQ("轉換失敗!, code=12", sFitStatusText("轉換失敗!, code=12"));
    EXPECT_EQ("自選股:一二三四五六", sFitStatusText("自選股:一二三四五六七"));   // 7 + 12 bytes, the next would end at 21
    EXPECT_EQ(std::string(20, 'x'), sFitStatusText(std::string(25, 'x')));
}

}  // namespace
