// The fundamentals entry of the screen codes 271, 272 and 284-289, through
// the dispatcher's entry "iFundamentalsTable" with the kind it passes, on a
// headless screen over the test quote server's database: scripted menus,
// the tables' keys, the letters between tables, the home-page path (its
// market menu, the fund refused), the screening's conversion question and
// the financial-expert quote kind.
#include "screens/fundamentals/BasTableEntry.h"

#include "support/GuiTestScreen.h"
#include "support/FundamentalsTestMarket.h"
#include "support/TraceCapture.h"

#include "decode/OldKindCount.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "foundation/KeyCode.h"
#include "foundation/StockInfoKeys.h"
#include "frame/FunctionMenus.h"
#include "frame/TaskState.h"
#include "fundamentals/BasTableData.h"
#include "fundamentals/BrieflyResultSql.h"
#include "lists/Shuttle.h"
#include "markets/stock/StockNameDirectoryView.h"
#include "platform/WinPath.h"
#include "quoteserver/MarketData.h"
#include "shell/ScreenEntries.h"
#include "shell/ShellState.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace N_TableBAS;

// Answers each menu with the next scripted hot key (ESC: left) and records
// the first item of every menu shown.
class C_BasScriptedMenus : public N_Frame::I_TextMenuEngine {
public:
    int iShowListMenu(std::vector<std::string>& vItems, std::vector<int32_t>& vKeys, int16_t&, int) override {
        m_vShown.push_back(vItems.empty() ? std::string() : vItems[0]);
        if (m_dKeys.empty()) return -1;
        const int k = m_dKeys.front();
        m_dKeys.pop_front();
        for (size_t i = 0; i < vKeys.size(); ++i)
            if (vKeys[i] == k) return static_cast<int>(i);
        return -1;
    }
    std::deque<int> m_dKeys;
    std::vector<std::string> m_vShown;
};

const char* const kBasFunctionMenu = "A  公司基本面總覽";
const char* const kBasMarketMenu = "A 上市股票";

class BasTableEntryTest : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeScreen("1024x768", true);
        vMakeRoot();
        g_tCycle.byLayoutReload = 0;
        const N_QuoteServer::C_MarketData market(7);
        fundamentalstest::vInstallTestNameTable(market);
        if (HasFatalFailure()) return;
        fundamentalstest::vWriteTestFundamentals(market, m_sRoot);
        ASSERT_TRUE(bBuildBasSummary());
        vSetBasNoteTitleSource([](const T_StockInfoKeys&, std::string&) { return false; });
        vSetBasPriceSource([](int32_t, int32_t) { return 0; });
        N_Frame::vSetTextMenuEngine(&m_menus);
        vRegisterFundamentalsTables();
        for (const char* psz : {"iShowStockDocPage", "iFinSelfScreenMain", "bAskContinueDuringConversion",
                                "vSetQuoteScreenKind"})
            vRegisterEntry(psz, [this, psz](T_EntryCall& c) {
                m_vCalls.push_back(std::string(psz) + " " + std::to_string(c.iArg1));
                return m_mAnswers[psz];
            });
        m_mAnswers["bAskContinueDuringConversion"] = 1;
        m_mAnswers["iFinSelfScreenMain"] = 147;
        m_mAnswers["vSetQuoteScreenKind"] = 1;
    }
    void TearDown() override {
        for (const char* psz : {"iShowStockDocPage", "iFinSelfScreenMain", "bAskContinueDuringConversion",
                                "vSetQuoteScreenKind"})
            vRegisterEntry(psz, nullptr);
        vSetBasStockChooser(nullptr);
        N_Frame::vSetTextMenuEngine(nullptr);
        vSetBasNoteTitleSource(nullptr);
        vSetBasPriceSource(nullptr);
        vFreeNameTables();
        vRemoveRoot();
        vDropScreen();
    }
    int iEnter(int iKind) {
        T_EntryCall c;
        c.pszName = "iFundamentalsTable";
        c.iArg1 = iKind;
        return iRunScreenEntry(c);
    }
    void vKeys(const std::vector<int>& v) {
        for (int k : v) m_pHost->vPost(k);
    }
    C_BasScriptedMenus m_menus;
    std::vector<std::string> m_vCalls;
    std::map<std::string, int> m_mAnswers;
};

TEST(BasTableKinds, KindsToMenuIndexes) {
    const std::pair<int, int> cases[] = {{-1, -1}, {16, 5}, {17, 0}, {18, 1}, {19, 2}, {20, 3},
                                         {21, 4},  {22, 6}, {15, -2}, {23, -2}, {0, -2}, {-2, -2}};
    for (auto [iKind, iIndex] : cases) EXPECT_EQ(iIndex, iBasIndexOfKind(iKind)) << iKind;
    EXPECT_EQ(289, iBasTableCodeOfKind(16));
    EXPECT_EQ(285, iBasTableCodeOfKind(18));
    EXPECT_EQ(0, iBasTableCodeOfKind(22));
}

TEST_F(BasTableEntryTest, MenuChoicesAndKindsThatLeave) {
    m_menus.m_dKeys = {'Q'};
    EXPECT_EQ(101, iEnter(-1));
    EXPECT_EQ(std::vector<std::string>{kBasFunctionMenu}, m_menus.m_vShown);
    EXPECT_EQ(1, rScreenShuttle().rActive().m_iListType);
    m_menus.m_vShown.clear();
    EXPECT_EQ(101, iEnter(99)) << "any other kind acts as leaving";
    EXPECT_TRUE(m_menus.m_vShown.empty());
    // H: the first quote block becomes the financial-expert list.
    m_menus.m_dKeys = {'H'};
    EXPECT_EQ(144, iEnter(-1));
    EXPECT_EQ(std::vector<std::string>{"vSetQuoteScreenKind 43"}, m_vCalls);
}

TEST_F(BasTableEntryTest, TheScreeningAsksDuringAConversion) {
    struct T_Case {
        int iAnswer;
        int iNext;
        std::vector<std::string> vCalls;
    };
    const T_Case cases[] = {
        {0, 101, {"bAskContinueDuringConversion 0"}},
        {1, 147, {"bAskContinueDuringConversion 0", "iFinSelfScreenMain 0"}},
    };
    for (const T_Case& c : cases) {
        m_vCalls.clear();
        m_mAnswers["bAskContinueDuringConversion"] = c.iAnswer;
        EXPECT_EQ(c.iNext, iEnter(22));
        EXPECT_EQ(c.vCalls, m_vCalls);
    }
    // G in the menu goes the same way.
    m_vCalls.clear();
    m_menus.m_dKeys = {'G'};
    EXPECT_EQ(147, iEnter(-1));
    EXPECT_EQ(2u, m_vCalls.size());
}

TEST_F(BasTableEntryTest, TablesOpenDirectlyAndTheirKeysLead) {
    // 285: the dividend table at once; ESC shows the function menu, Q leaves.
    m_menus.m_dKeys = {'Q'};
    vKeys({KEY_ESC});
    EXPECT_EQ(101, iEnter(18));
    EXPECT_EQ(std::vector<std::string>{kBasFunctionMenu}, m_menus.m_vShown);
    // C switches to the revenue table without the menu, then A to the
    // home page's market menu; Q there goes back to the function menu.
    m_menus.m_vShown.clear();
    m_menus.m_dKeys = {'Q', 'Q'};
    vKeys({'C', 'A'});
    C_TraceCapture trace;
    EXPECT_EQ(101, iEnter(18));
    EXPECT_EQ((std::vector<std::string>{kBasMarketMenu, kBasFunctionMenu}), m_menus.m_vShown);
    EXPECT_TRUE(trace.bHasLineStarting("table_kind = 2"));
    EXPECT_TRUE(trace.bHasLineStarting("table_kind = 0"));
    EXPECT_EQ(1, rScreenShuttle().rActive().m_iListType);
}

TEST_F(BasTableEntryTest, TheWindowsTaskStateRecordsTheTable) {
    ASSERT_TRUE(N_Frame::bInitTaskStates(false));
    ASSERT_NE(nullptr, N_Frame::pTaskState(0));
    // 287, the financial-ratio table, from the function menu (D); ESC and Q leave.
    m_menus.m_dKeys = {'D', 'Q'};
    vKeys({KEY_ESC});
    EXPECT_EQ(101, iEnter(-1));
    EXPECT_EQ(287, N_Frame::pTaskState(0)->FuncStatus) << "a layout restore reopens the table";
    N_Frame::vFreeTaskStates();
}

TEST_F(BasTableEntryTest, HomePagePathRefusesFundsAndRunsThePage) {
    // 284: C on the market menu, then the menu's Q; a fund, then Q; a stock.
    m_menus.m_dKeys = {'C', 'Q'};
    EXPECT_EQ(101, iEnter(17));
    EXPECT_EQ((std::vector<std::string>{kBasMarketMenu, kBasFunctionMenu}), m_menus.m_vShown);
    EXPECT_TRUE(m_vCalls.empty());

    m_menus.m_vShown.clear();
    m_menus.m_dKeys = {'A', 'Q'};
    vSetBasStockChooser([](T_CommodityLocator& t) {
        std::strcpy(t.szCode, "0050");
        return 1;
    });
    vKeys({' '});
    EXPECT_EQ(101, iEnter(17));
    EXPECT_TRUE(m_vCalls.empty()) << "a fund never reaches the home page";
    EXPECT_EQ((std::vector<std::string>{kBasMarketMenu, kBasFunctionMenu}), m_menus.m_vShown);

    // A cancelled choice shows the function menu.
    m_menus.m_vShown.clear();
    m_menus.m_dKeys = {'B', 'Q'};
    vSetBasStockChooser([](T_CommodityLocator&) { return 0; });
    EXPECT_EQ(101, iEnter(17));
    EXPECT_EQ((std::vector<std::string>{kBasMarketMenu, kBasFunctionMenu}), m_menus.m_vShown);

    // A stock: the page runs while it answers 3, and its next screen is taken.
    m_menus.m_dKeys = {'A'};
    vSetBasStockChooser([](T_CommodityLocator& t) {
        std::strcpy(t.szCode, "2330");
        return 1;
    });
    int iRuns = 0;
    vRegisterEntry("iShowStockDocPage", [&iRuns](T_EntryCall&) {
        rScreenShuttle().m_iScreenCode = 144;
        return ++iRuns < 3 ? 3 : 2;
    });
    EXPECT_EQ(144, iEnter(17));
    EXPECT_EQ(3, iRuns);
}

}  // namespace
