// The warrant information page of screen 283: its lines from a warrant's
// facts, the stepping to a stock the home page shows, following the
// linkage table, and the entry's visit of a warrant, on a headless screen
// over the test quote server's name tables and database (the facts of its
// two warrants given by the test).
#include "screens/fundamentals/WarrantPage.h"

#include "support/GuiTestScreen.h"
#include "support/FundamentalsTestMarket.h"
#include "support/TraceCapture.h"

#include "decode/OldKindCount.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "foundation/KeyCode.h"
#include "lists/Shuttle.h"
#include "lists/TypedCodeLookup.h"
#include "markets/stock/StockNameDirectoryView.h"
#include "platform/WinPath.h"
#include "quoteserver/MarketData.h"
#include "screens/derivatives/SubsInfo.h"
#include "screens/fundamentals/HomePage.h"
#include "shell/LinkTexts.h"
#include "shell/ShellState.h"
#include "shell/SystemConfig.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using N_TRANS_SUBS::T_SubsInfo;

// The parameters are the facts that change the wording of the page; the rest is fixed so that the
// expected lines differ just where a case means them to. Numbers stay text, as the strike "610.5"
// does, and reach the page unformatted except for the ratio.
T_SubsInfo tFacts(const char* pszKind, const char* pszStyle, const char* pszRatio) {
    T_SubsInfo t;
    t.strKind = pszKind;
    t.strStyle = pszStyle;
    t.strRatio = pszRatio;
    t.strBroker = "元大";
    t.strVolume = "5000";
    t.strStartDate = "2026/06/01";
    t.strExerEnd = "2027/06/01";
    t.strRefStrike = "600";
    t.strStrike = "610.5";
    t.strStrikeCurrCode = "NTD";
    t.strStock = "2330";
    return t;
}

// The kind C or P selects call or put in the first line. The style selects the date line: listing
// to expiry for the European, the exercise period for the American, and none for the third, which
// is traced instead. The ratio gets three decimals, so "1" reads 1.000.
TEST(WarrantPageLines, EachStyleAndRatio) {
    struct T_Case {
        T_SubsInfo t;
        std::vector<std::string> vLines;
        bool bTraced;
    };
    const std::vector<T_Case> cases = {
        {tFacts("C", "歐式", "0.125"),
         {"  權證名稱: 台積電購01(030001)(認購權證、不等比例發行)", "  發行公司: 元大", "  證券組合: 台積電",
          "  權證類別: 歐式", "  發行單位數量: 5000仟單位", "  上市日-履約到期日: 2026/06/01 - 2027/06/01",
          "  原始履約價: 600元", "  行使比例: 0.125", "  履 約 價: 610.5 元", "  交易幣別: NTD"},
         false},
        {tFacts("P", "美式", "1"),
         {"  權證名稱: 台積電購01(030001)(認售權證、不等比例發行)", "  發行公司: 元大", "  證券組合: 台積電",
          "  權證類別: 美式", "  發行單位數量: 5000仟單位", "  履約期間: 2026/06/01 - 2027/06/01",
          "  原始履約價: 600元", "  行使比例: 1.000", "  履 約 價: 610.5 元", "  交易幣別: NTD"},
         false},
        {tFacts("C", "百慕達式", "0.5"),
         {"  權證名稱: 台積電購01(030001)(認購權證、不等比例發行)", "  發行公司: 元大", "  證券組合: 台積電",
          "  權證類別: 百慕達式", "  發行單位數量: 5000仟單位", "  原始履約價: 600元", "  行使比例: 0.500",
          "  履 約 價: 610.5 元", "  交易幣別: NTD"},
         true},
    };
    for (const T_Case& c : cases) {
        // A new capture for each case keeps a trace line of one style from counting for the next.
        C_TraceCapture trace;
        EXPECT_EQ(c.vLines, vWarrantPageLines(c.t, "台積電購01", "030001", "台積電")) << c.t.strStyle;
        EXPECT_EQ(c.bTraced, trace.bHasLineStarting("自由式??")) << c.t.strStyle;
    }
}

// Sets up what the page reads: a screen, a data folder, name tables, fundamentals and the facts of
// two warrants. Much of it is process-wide state, so TearDown has to put it back for the next
// test.
class WarrantPageTest : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeScreen("1024x768", true);
        vMakeRoot();
        g_tCycle.byLayoutReload = 0;
        const N_QuoteServer::C_MarketData market(7);
        fundamentalstest::vInstallTestNameTable(market);
        // A fatal assertion inside the helper returns only from the helper, so SetUp has to stop
        // by itself before using name tables that were not installed.
        if (HasFatalFailure()) return;
        fundamentalstest::vWriteTestFundamentals(market, m_sRoot);
        // The shuttle outlives a single test, so it is initialised just once.
        if (!bScreenShuttleReady()) rScreenShuttle().bInit();
        m_mFacts["030001"] = tFacts("C", "歐式", "0.1");
        m_mFacts["03002P"] = tFacts("P", "美式", "0.1");
        // The map is searched at each call, so a test can clear m_mFacts and the next load finds
        // nothing. An unknown code returns false and leaves the output as it was.
        vSetWarrantFactsSource([this](const std::string& s, T_SubsInfo& t) {
            auto it = m_mFacts.find(s);
            if (it == m_mFacts.end()) return false;
            t = it->second;
            return true;
        });
    }
    void TearDown() override {
        // The source holds a pointer to this fixture, so it must be removed before the fixture is
        // destroyed.
        vSetWarrantFactsSource(nullptr);
        g_tConfig.bQuoControl = false;
        // A link text left behind would be followed by the page of a later test.
        for (int i = 0; i < 10; ++i) N_Shell::vSetLastLinkText(N_Shell::kLinkChart, i, "");
        vFreeNameTables();
        vRemoveRoot();
        vDropScreen();
    }
    static T_CommodityLocator tStock(const char* psz) {
        T_CommodityLocator t;
        EXPECT_GE(lFindCommodityByCode(psz, static_cast<int32_t>(std::strlen(psz)), t), 0) << psz;
        return t;
    }
    std::map<std::string, T_SubsInfo> m_mFacts;
};

TEST_F(WarrantPageTest, AWarrantLoadsWhenTheListHoldsIt) {
    C_BAS_SUB_HOMEPAGE w;
    const T_CommodityLocator t = tStock("030001");
    // Kind 2 is what the name table gives this warrant; if it changed, the load below would be
    // testing something else.
    ASSERT_EQ(2, t.iGetKind());
    EXPECT_TRUE(w.bLoadWarrant(t));
    EXPECT_EQ("030001", w.sWarrantCode());
    // The warrant is still in the name table, so the refusal comes from the missing facts alone.
    m_mFacts.clear();
    EXPECT_FALSE(w.bLoadWarrant(t));
}

// The list holds a warrant and then a stock. Page down moves the shuttle from the first to the
// second, and since the warrant page cannot show a stock it ends with kStockReached, leaving the
// shuttle on 2330 for the caller.
TEST_F(WarrantPageTest, SteppingToAStockWithDataHandsOverToTheHomePage) {
    C_SHUTTLE& s = rScreenShuttle();
    std::vector<T_StockInfoKeys> v = {tStock("030001").tKey, tStock("2330").tKey};
    s.iSetListKeys(v);
    // The index is chosen after the list is filled, and iSetCurFromList then makes the entry at
    // that index the current stock.
    s.rActive().m_iCurIndex = 0;
    s.iSetCurFromList();
    C_BAS_SUB_HOMEPAGE w;
    ASSERT_TRUE(w.bLoadWarrant(s.m_CurStock));
    bool bHold = false;
    EXPECT_EQ(C_BAS_SUB_HOMEPAGE::kStockReached, w.iOnKey(KEY_PGDN, s, bHold));
    // Just the first four characters are compared, so whatever follows the code in the text does
    // not matter.
    EXPECT_EQ("2330", s.m_CurStock.sGetCode().substr(0, 4));
    EXPECT_EQ(C_BAS_SUB_HOMEPAGE::kLeave, w.iOnKey(KEY_ESC, s, bHold));
    EXPECT_EQ(C_BAS_SUB_HOMEPAGE::kClosing, w.iOnKey(KEY_CLOSING, s, bHold));
}

// Another warrant is loaded into the same page, which stays; its own warrant is reported as kOwn
// and changes nothing; a stock is reported as kOther with the local change set, while the page
// keeps its warrant.
TEST_F(WarrantPageTest, TheLinkageTableLeadsToAnotherWarrantOrAStock) {
    g_tConfig.bQuoControl = true;
    C_SHUTTLE& s = rScreenShuttle();
    struct T_Case {
        const char* pszNamed;
        int16_t iResult;
        const char* pszWarrant;   // the page's warrant after
        bool bLocal;
    };
    const T_Case cases[] = {
        {"03002P", C_BAS_SUB_HOMEPAGE::kStay, "03002P", false},
        {"030001", C_BAS_SUB_HOMEPAGE::kOwn, "030001", false},
        {"2330", C_BAS_SUB_HOMEPAGE::kOther, "030001", true},
    };
    for (const T_Case& c : cases) {
        C_BAS_SUB_HOMEPAGE w;
        bool bHold = false;
        // At this point the page holds no warrant, and the key must still be answered with kStay.
        ASSERT_EQ(C_BAS_SUB_HOMEPAGE::kStay, w.iOnKey(50547, s, bHold));
        const T_CommodityLocator t = tStock("030001");
        ASSERT_TRUE(w.bLoadWarrant(t));
        s.iSetCurStockKey(t);
        // An entry naming the navigator's own stock is passed over: for the
        // page's own warrant the navigator names another stock.
        std::string sKey = T_StockInfoKeys::sKeyText(tStock(c.pszNamed).tKey);
        if (c.iResult == C_BAS_SUB_HOMEPAGE::kOwn) s.iSetCurStock(0, 2317);
        // The link text is a caption, a comma and the key text of the stock; the page has to find
        // the stock behind the comma.
        N_Shell::vSetLastLinkText(N_Shell::kLinkChart, 3, "技術分析," + sKey);
        // Key 0 stands for no key pressed, so the result comes from the link text alone.
        EXPECT_EQ(c.iResult, w.iOnKey(0, s, bHold)) << c.pszNamed;
        EXPECT_EQ(c.pszWarrant, w.sWarrantCode()) << c.pszNamed;
        EXPECT_EQ(c.bLocal, w.bLocalChange()) << c.pszNamed;
    }
}

// Runs the entry the shell calls: it has to pick the warrant page from the kind of the current
// stock, and its outcome is read from the return value and the shuttle's screen code.
TEST_F(WarrantPageTest, TheEntryShowsAWarrantAndLeavesWithESC) {
    C_SHUTTLE& s = rScreenShuttle();
    s.iSetCurStockKey(tStock("030001"));
    s.m_iScreenCode = 145;
    C_TraceCapture trace;
    // The key is posted before the call because the page runs its own key loop and would otherwise
    // wait for one.
    m_pHost->vPost(KEY_ESC);
    EXPECT_EQ(2, iRunFundamentalsHomePage(&s, 0));
    EXPECT_EQ(145, s.m_iScreenCode) << "back to the screen that called";
    EXPECT_TRUE(trace.bHasLineStarting("[C_BAS_SUB_HOMEPAGE] 030001 元大"));
    // Without facts nothing is shown: the caller's notice, and 144 next.
    m_mFacts.clear();
    // No key is posted this time: without facts the entry has to return before it waits for input.
    EXPECT_EQ(1, iRunFundamentalsHomePage(&s, 0));
    EXPECT_EQ(144, s.m_iScreenCode);
}

}  // namespace
