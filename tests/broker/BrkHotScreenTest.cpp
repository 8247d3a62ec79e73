// Screen 213 on the headless surface: the rows' derivation, the condition
// texts of the header and the print, the start sort by 庫存, ENTER into
// screen 212 nested and back, F8's FILTERF8.DAT, the date reset and the
// entry's cancels.
#include "BrokerFixture.h"
#include "support/GuiTestScreen.h"
#include "support/StatTableFixture.h"

#include "broker/BrkFilter.h"
#include "broker/BrkHotScreen.h"
#include "broker/BrkOneStkScreen.h"
#include "broker/BrkStkScreen.h"
#include "foundation/KeyCode.h"
#include "foundation/AppFolders.h"
#include "gui/GridViewEntity.h"
#include "history/BrokerDateText.h"
#include "history/MiiSchema.h"
#include "lists/Shuttle.h"
#include "lists/TypedCodeLookup.h"
#include "platform/WinPath.h"
#include "shell/LinkTexts.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

using namespace N_BRKHOT;

namespace {

// Worked out during static initialization, before any fixture exists, so lDateTextToDay has to
// work without set-up.
const int32_t kHotDay0305 = static_cast<int32_t>(lDateTextToDay("2024-03-05"));
const int32_t kHotDay0306 = static_cast<int32_t>(lDateTextToDay("2024-03-06"));

// Shares and money are both shown in thousands, and the cost is net money over net lots with its
// sign kept: 1 lot and -50 give -50, 2 lots and 210 give 105. Without net lots it is the mean of
// the two averages, (100 + 120) / 2 = 110. If 800 of money shrinks to 0 thousand, the buy average
// 800 / 1000 = 0.8 stands in.
TEST(BrkHotRowsTest, DerivationKeepsANegativeCost) {
    struct T_Case {
        const char* pszWhat;
        T_HOTSum s;
        double dNet, dMoney, dCost;
    };
    const T_Case kCases[] = {
        {"inventory and money of opposite signs", {2000, 1000, 100000, 150000}, 1, -50, -50},
        {"lots cancel, money not: the mean", {1000, 1000, 100000, 120000}, 0, -20, 110},
        {"money under a thousand: the buy average", {1000, 0, 800, 0}, 1, 0, 0.8},
        {"plain", {3000, 1000, 300000, 90000}, 2, 210, 105},
    };
    C_HOTData d;
    // Gives empty stock facts, so the rows are derived from the sums alone.
    d.m_fnFacts = [](const std::string&) { return T_BrkStockFacts{}; };
    for (const T_Case& c : kCases) {
        // The same code is added each time and must replace its record, not add to it: the second
        // case expects 0 lots, although the first left 1.
        d.vAddStock(c.s, "2330");
        const T_BrkStkRecord& r = d.m_mStocks.at("2330");
        EXPECT_DOUBLE_EQ(r.dNetLots, c.dNet) << c.pszWhat;
        EXPECT_DOUBLE_EQ(r.dNetMoney, c.dMoney) << c.pszWhat;
        EXPECT_DOUBLE_EQ(r.dCost, c.dCost) << c.pszWhat;
    }
    N_GUI::N_Controls::T_CellInfo info;
    d.m_vItems[7]->vGetCellInfo(const_cast<char*>("2330"), &info, false);   // 庫存成本, any sign
    d.vAddStock(kCases[0].s, "2330");
    // The same cell is asked again after the record changed, so the text must come from the
    // current record. The negative cost has to reach the cell and not be blanked.
    d.m_vItems[7]->vGetCellInfo(const_cast<char*>("2330"), &info, false);
    EXPECT_EQ(info.strData, N_BRKBRK::sCompactPrice(-50));
}

TEST(BrkHotRowsTest, ConditionTextsOfHeaderAndPrint) {
    struct T_Case {
        int16_t nKind, nValue;
        const char* pszText;
    };
    // Kind 0 holds hundredths of a percent and keeps two decimals even for a whole number, so 200
    // reads 2.00%. The other two kinds print the value as it is.
    for (const T_Case& c : {T_Case{0, 250, "以比例過濾 2.50%"}, T_Case{0, 200, "以比例過濾 2.00%"},
                            T_Case{1, 300, "以張數過濾 300張"}, T_Case{2, 100, "以名次過濾 100名"}}) {
        const T_BrokerFilter t{c.nKind, c.nValue};
        EXPECT_EQ(sHotFilterText(t), c.pszText);
        // All three pointers are null, so the head line has to be made from the filter alone.
        C_BrkHotPrn prn(nullptr, nullptr, nullptr, t);
        EXPECT_EQ(prn.sHeadLine(), c.pszText) << "the print has the header's decimals";
    }
}

// Runs the screen on real converted broker files in a temporary root, while the screens it opens
// and the date dialog are replaced by recorders. Much of this state is global, so whatever SetUp
// changes TearDown has to put back.
class BrkHotScreenTest : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    void SetUp() override {
        C_GuiScreenTest::SetUp();
        vMakeRoot();
        // The copy has to be taken before the hooks below are replaced, as TearDown writes it back
        // whole.
        m_tSavedConvert = rBrokerConvertEnv();
        rBrokerConvertEnv().fnSkipStock = [](const std::string&) { return false; };
        rBrokerConvertEnv().fnPollScreen = [] {};
        rBrokerConvertEnv().fnNowSeconds = [] { return int64_t(0); };
        stattest::vInstallNames({{0, 1, "1101", "台泥"}, {0, 2, "2330", "台積電"}, {0, 3, "2603", "長榮"}});
        const std::vector<T_WpbRow> kBrokers = {{"1020", "合庫", "1", "1", "2", "1", "1"},
                                                {"1030", "土銀", "1", "1", "2", "1", "1"}};
        // Each row is stock, branch, shares bought and sold, then money bought and sold. Over both
        // days 2603 nets 8 lots, 2330 nets 2 - 2 + 1 = 1 and 1101 nets -4, which gives the order
        // 2603, 2330, 1101 that the tests rely on.
        vWrite("20240305.BK0", sBk0Bytes("20240305", kBrokers,
                                         {{"2330", "1020", "3000", "1000", "1500000", "480000"},
                                          {"2330", "1030", "0", "2000", "0", "1000000"},
                                          {"2603", "1020", "8000", "0", "400000", "0"},
                                          {"1101", "1030", "0", "4000", "0", "160000"}}));
        vWrite("20240306.BK0", sBk0Bytes("20240306", kBrokers, {{"2330", "1020", "1000", "0", "510000", "0"}}));
        ASSERT_TRUE(bConvertBrokerFile("20240305.BK0"));
        ASSERT_TRUE(bConvertBrokerFile("20240306.BK0"));
        vSetBeginDayEndDay();
        // The resets come before the recorders are installed, since they would wipe them out.
        N_BRKBRK::vResetBrkScreenEnv();
        vResetHotEnv();
        // Keeps the screen's name with the stock current at the call, so a test can check what was
        // handed over. It answers 101.
        N_BRKBRK::rBrkScreenEnv().fnScreen = [this](const char* psz, int) {
            m_vScreens.push_back(std::string(psz) + ":" + rScreenShuttle().m_CurStock.sGetCode());
            return 101;
        };
        // Plays the date dialog: it either refuses and leaves both dates untouched, or narrows the
        // range to 5 March alone.
        N_BRKBRK::rBrkScreenEnv().fnDateRange = [this](int32_t, int32_t, int32_t& s, int32_t& e) {
            ++m_iRangeAsked;
            if (!m_bAcceptRange) return false;
            s = e = kHotDay0305;
            return true;
        };
        rHotEnv().fnOneStock = [this](T_Shuttle& nav, int) {
            m_vScreens.push_back("212:" + rScreenShuttle().m_CurStock.sGetCode());
            // Spoils the caller's range on purpose, to show that the ranking puts its own dates
            // back.
            nav.aiSelect[0] = nav.aiSelect[1] = 0;   // a date reset there
            return m_iOneStockAnswer;
        };
        // The computations poll a key to keep the screen alive: none of the
        // keys the tests post is taken there.
        rHotEnv().tProgress = tQuietProgress();
        // Screen 212 computes with its own progress hooks, and one test opens the real one, so it
        // needs the quiet ones too.
        N_BRKONESTK::rOneStkEnv().tProgress = tQuietProgress();
        rScreenShuttle().m_CurStock = T_CommodityLocator{};
    }
    static T_BrkProgress tQuietProgress() {
        T_BrkProgress t;
        t.fnShow = [](const std::string&) {};
        // Answers without looking at the host's queue, so a posted key is left for the screen's
        // own loop.
        t.fnPoll = [] { return 0; };
        return t;
    }
    void TearDown() override {
        // The recorders capture this fixture, so they have to be gone before it is.
        N_BRKBRK::vResetBrkScreenEnv();
        vResetHotEnv();
        N_BRKONESTK::vResetOneStkEnv();
        rScreenShuttle().m_CurStock = T_CommodityLocator{};
        stattest::vDropNames();
        rBrokerConvertEnv() = m_tSavedConvert;
        vRemoveRoot();
        C_GuiScreenTest::TearDown();
    }
    // Opens the screen on both converted days. The default filter {2, 5} asks for five places
    // where there are only two branches, so every nonzero net is selected.
    std::unique_ptr<C_BrkHotScreen> pOpen(T_BrokerFilter t = {2, 5}) {
        m_nav.aiSelect[0] = kHotDay0305;
        m_nav.aiSelect[1] = kHotDay0306;
        auto p = std::make_unique<C_BrkHotScreen>();
        EXPECT_TRUE(p->bSetup(&m_nav, t, 0));
        return p;
    }
    // Tests that call iOnKey directly never enter iRun, so the grids, the focus and the first sort
    // are set up here. Without it there is no focused grid for the keys to act on.
    static void vStart(C_BrkHotScreen& s) {
        s.m_oApp.vAddControl(&s.m_oLeft);
        s.m_oApp.vAddControl(&s.m_oRight);
        s.m_oLeft.vSetFocus(true);
        s.iSortBy("庫存");
    }

    T_Shuttle m_nav;
    T_BrokerConvertEnv m_tSavedConvert;
    std::vector<std::string> m_vScreens;
    // Set to false, it makes the date dialog answer as if cancelled.
    bool m_bAcceptRange = true;
    int m_iRangeAsked = 0;
    // What the replaced screen 212 returns: 101 brings the ranking back, another code is passed
    // on.
    int m_iOneStockAnswer = 101;
};

TEST_F(BrkHotScreenTest, OpensSortedByInventoryWithTheConditionInTheHeader) {
    // This first screen is only for the header. Kind 0 is used because its text has decimals.
    auto p = pOpen({0, 250});
    EXPECT_EQ(p->m_tHeader.tLeft.m_sText, "以比例過濾 2.50%");
    EXPECT_EQ(p->m_tHeader.tCenter.m_sText, "主力選股排行表");
    p = pOpen();
    C_BrkHotScreen& s = *p;
    // Posted before iRun, which keeps reading keys until one ends it; without a waiting key the
    // test would not return.
    m_pHost->vPost(KEY_ESC);
    EXPECT_EQ(s.iRun(), 101);
    EXPECT_EQ(s.m_sSortColumn, "庫存");
    ASSERT_EQ(s.m_tData.m_vRows.size(), 3u);
    EXPECT_EQ(s.m_tData.m_vRows.front(), "2603");
    EXPECT_EQ(s.m_tData.m_vRows.back(), "1101");
    // Checks the order on the numbers themselves, so that it is 庫存, descending, that sorts and not
    // just the two end rows that fit.
    for (size_t i = 1; i < s.m_tData.m_vRows.size(); ++i)
        EXPECT_GE(s.m_tData.m_mStocks.at(s.m_tData.m_vRows[i - 1]).dNetLots,
                  s.m_tData.m_mStocks.at(s.m_tData.m_vRows[i]).dNetLots);
    // 8000 shares bought show as 8 lots, and 4000 sold as 4 lots with a positive sign.
    EXPECT_DOUBLE_EQ(s.m_tData.m_mStocks.at("2603").dBuyLots, 8);
    EXPECT_DOUBLE_EQ(s.m_tData.m_mStocks.at("1101").dSellLots, 4);
    // 庫存 is the third of the left grid's columns compared below; the name is held apart from them
    // as the leader column.
    EXPECT_EQ(s.m_oLeft.m_pEntity->iGetAttribute("標題游標位置"), 3) << "on 庫存";
    const auto& lead = s.m_oLeft.m_pEntity->m_tLeaderColumn;
    EXPECT_EQ(lead.DataBinding, "名稱");
    EXPECT_TRUE(lead.WidthByAsciiNumber == 13 || lead.WidthByAsciiNumber == 22);
    std::vector<std::string> v;
    for (const auto& c : *s.m_oLeft.pGetColumns()) v.push_back(c.DataBinding);
    EXPECT_EQ(v, (std::vector<std::string>{"買超", "賣超", "庫存", "鎖定率"}));
}

TEST_F(BrkHotScreenTest, EnterOpensTheOneStockRankingInPlaceAndComesBack) {
    auto p = pOpen();
    C_BrkHotScreen& s = *p;
    vStart(s);
    s.m_oLeft.m_pEntity->vSetAttribute("游標位置", 1);
    const std::string sRow = s.m_tData.m_vRows[1];
    // A sort other than the starting one, so that falling back to 庫存 on return would be noticed.
    // The sort may move the rows, so the cursor is set again by code and not by position.
    s.iSortBy("買超");
    s.vPlaceCursorOn(sRow);
    EXPECT_EQ(s.iOnKey(KEY_ENTER), 0);
    ASSERT_EQ(m_vScreens.size(), 1u);
    EXPECT_EQ(m_vScreens[0], "212:" + sRow);
    // The replaced screen 212 set both dates to 0 in this same navigator.
    EXPECT_EQ(m_nav.aiSelect[0], kHotDay0305) << "this screen's range stays";
    EXPECT_EQ(m_nav.aiSelect[1], kHotDay0306);
    EXPECT_EQ(s.sCursorStock(s.m_oLeft), sRow) << "the cursor back on the stock";
    EXPECT_EQ(s.m_sSortColumn, "買超") << "and the sort as it was";
    m_iOneStockAnswer = 215;
    EXPECT_EQ(s.iOnKey(KEY_ENTER), 215) << "another code ends this screen";
    // The real screen 212, nested on this thread: ESC there comes back here.
    rHotEnv().fnOneStock = T_HotEnv{}.fnOneStock;
    // Brings back the real screen 212 but also drops the quiet progress, which is therefore set
    // again on the next line.
    vResetHotEnv();
    rHotEnv().tProgress = tQuietProgress();
    // Meant for the nested screen's loop. If a computation polled the key away, the nested screen
    // would wait for ever.
    m_pHost->vPost(KEY_ESC);
    EXPECT_EQ(s.iOnKey(KEY_ENTER), 0);
    EXPECT_EQ(s.sCursorStock(s.m_oLeft), sRow);
}

TEST_F(BrkHotScreenTest, F8WritesTheConditionForTheCharts) {
    auto p = pOpen({1, 3});
    C_BrkHotScreen& s = *p;
    // The cursor starts on the first row, which is 2603 with its 8 lots; that is the stock the
    // chart must receive.
    vStart(s);
    EXPECT_EQ(s.iOnKey(KEY_F8), 0);
    ASSERT_FALSE(m_vScreens.empty());
    EXPECT_EQ(m_vScreens.back(), "iTekDayMain:2603");
    // Opened as binary, so that the bytes are compared without any newline translation.
    std::ifstream in(N_Platform::sNativePath(sTaskFile("FILTERF8.DAT")), std::ios::binary);
    const std::string sBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Two 16-bit values with the low byte first: kind 1, then value 3. The length of 4 is given
    // because the text contains zero bytes and would otherwise end after the first one.
    EXPECT_EQ(sBytes, std::string("\x01\x00\x03\x00", 4));
    T_BrokerFilter t;
    // Read back through the reader as well, so writer and reader are held to the same layout.
    ASSERT_TRUE(N_BRKFILTER::bReadBrkFilter(sTaskFile("FILTERF8.DAT"), t));
    EXPECT_EQ(t.nKind, 1);
    EXPECT_EQ(t.nValue, 3);
}

// With IS_QuoControl on, the cursor's stock goes to the linked tick screen and
// chart on the cursor keys, ENTER, F8 and F9, and the screens opened from
// the ranking page through its stocks in the order shown.
TEST_F(BrkHotScreenTest, CursorEnterAndChartsLinkTheStockAndHandTheRankingToTheCharts) {
    // The switch is global and is put back at the end of the test.
    const bool bKept = g_tConfig.bQuoControl;
    g_tConfig.bQuoControl = true;
    ASSERT_TRUE(rScreenShuttle().bInit());   // lists of the program's size
    auto p = pOpen();
    C_BrkHotScreen& s = *p;
    vStart(s);
    // Turns a code into the key text that the links and the lists use, so the expectations don't
    // depend on how keys are written.
    auto keyText = [](const std::string& sCode) {
        T_CommodityLocator t;
        EXPECT_GE(lFindCommodityByCode(sCode.c_str(), static_cast<int32_t>(sCode.size()), t), 0) << sCode;
        return T_StockInfoKeys::sKeyText(t.tKey);
    };
    std::vector<std::string> vRankedKeys;
    for (const std::string& sCode : s.m_tData.m_vRows) vRankedKeys.push_back(keyText(sCode));
    // What a screen opened from the ranking finds in the navigator.
    std::vector<std::string> vSeen;
    // Notes the type of the navigator's active list and its keys in order, at the moment the other
    // screen is opened. Looking after the return could miss a list that was only set for the call.
    auto seen = [&vSeen](const std::string& sWhat) {
        C_SHUTTLE& nav = rScreenShuttle();
        std::string s = sWhat + " list " + std::to_string(nav.rActive().m_iListType) + ":";
        for (int32_t i = 0; i < nav.rActive().m_iCount; ++i)
            if (const T_CommodityLocator* e = nav.rActive().pEntry(i)) s += " " + T_StockInfoKeys::sKeyText(e->tKey);
        vSeen.push_back(s);
    };
    // Both recorders refer to locals of this test and replace the fixture's, so m_vScreens stays
    // empty here.
    N_BRKBRK::rBrkScreenEnv().fnScreen = [&](const char* psz, int) {
        seen(psz);
        return 101;
    };
    rHotEnv().fnOneStock = [&](T_Shuttle&, int) {
        seen("212");
        return 101;
    };
    // Each key gets a space in front, which is the format that seen builds.
    std::string sRanked;
    for (const std::string& k : vRankedKeys) sRanked += " " + k;
    struct T_Case {
        int32_t iKey;
        int iRow;               // the row linked, in ranking order
        const char* pszScreen;  // the screen opened, with the ranking as its list
    };
    // The cases are one sequence on one screen, so their order matters. The cursor starts at row
    // 0, DOWN takes it to 1, ENTER leaves it there, DOWN goes to 2 for F8, and UP returns to 1 for
    // F9.
    for (const T_Case& c : {T_Case{KEY_DOWN, 1, nullptr}, T_Case{KEY_ENTER, 1, "212"},
                            T_Case{KEY_DOWN, 2, nullptr}, T_Case{KEY_F8, 2, "iTekDayMain"},
                            T_Case{KEY_UP, 1, nullptr}, T_Case{KEY_F9, 1, "iTekMin5Main"}}) {
        // Cleared before each key. ENTER must send the same text as the DOWN before it, so a text
        // left over from that step would hide a missing link.
        N_Shell::vSetLastLinkText(N_Shell::kLinkTick, 0, "none");
        N_Shell::vSetLastLinkText(N_Shell::kLinkChart, 0, "none");
        vSeen.clear();
        EXPECT_EQ(s.iOnKey(c.iKey), 0) << c.iKey;
        const std::string& k = vRankedKeys[static_cast<size_t>(c.iRow)];
        EXPECT_EQ(N_Shell::sLastLinkText(N_Shell::kLinkTick, 0), "走勢畫面,145," + k) << c.iKey;
        EXPECT_EQ(N_Shell::sLastLinkText(N_Shell::kLinkChart, 0), "技術分析," + k) << c.iKey;
        if (c.pszScreen) EXPECT_EQ(vSeen, std::vector<std::string>{std::string(c.pszScreen) + " list 7:" + sRanked}) << c.iKey;
        else EXPECT_TRUE(vSeen.empty()) << c.iKey;
    }
    // Back from the price-volume table the stock at the left cursor is linked again.
    N_Shell::vSetLastLinkText(N_Shell::kLinkTick, 0, "none");
    N_Shell::vSetLastLinkText(N_Shell::kLinkChart, 0, "none");
    vSeen.clear();
    // The cursor is still on row 1 after F9, so that is the stock expected in both links.
    EXPECT_EQ(s.iOnKey(KEY_CTRL | KEY_F5), 0);
    ASSERT_EQ(vSeen.size(), 1u);
    // Compares only the start of the entry, the screen's name; the list it was given is not
    // checked here.
    EXPECT_EQ(vSeen[0].rfind("iPQScreenMain", 0), 0u) << vSeen[0];
    EXPECT_EQ(N_Shell::sLastLinkText(N_Shell::kLinkTick, 0), "走勢畫面,145," + vRankedKeys[1]);
    EXPECT_EQ(N_Shell::sLastLinkText(N_Shell::kLinkChart, 0), "技術分析," + vRankedKeys[1]);
    // Off, nothing is linked.
    g_tConfig.bQuoControl = false;
    N_Shell::vSetLastLinkText(N_Shell::kLinkTick, 0, "none");
    s.iOnKey(KEY_DOWN);
    EXPECT_EQ(N_Shell::sLastLinkText(N_Shell::kLinkTick, 0), "none");
    g_tConfig.bQuoControl = bKept;
    rScreenShuttle().vFreeAndReset();
}

// The full width: the right grid, focused, at the frame's gap of 20; the
// left grid at 40 in every layout.
TEST_F(BrkHotScreenTest, FullScreenGapsOfEachGrid) {
    auto p = pOpen();
    C_BrkHotScreen& s = *p;
    vStart(s);
    EXPECT_EQ(s.iOnKey(KEY_TAB), 0);
    ASSERT_FALSE(s.m_bHalfScreen);
    EXPECT_EQ(s.m_oLeft.m_pEntity->iGetAttribute("欄位間隔比例(%)"), 40);
    EXPECT_EQ(s.iOnKey(KEY_TAB), 0);
    s.m_oRight.vSetFocus(true);
    EXPECT_EQ(s.m_oRight.m_pEntity->iGetAttribute("欄位間隔比例(%)"), 40) << "half screen";
    EXPECT_EQ(s.iOnKey(KEY_TAB), 0);
    ASSERT_FALSE(s.m_bHalfScreen);
    ASSERT_TRUE(s.bRightFocused());
    EXPECT_EQ(s.m_oRight.m_pEntity->iGetAttribute("欄位間隔比例(%)"), 20);
    EXPECT_EQ(s.m_oLeft.m_pEntity->iGetAttribute("欄位間隔比例(%)"), 40);
}

TEST_F(BrkHotScreenTest, DateResetSortsByInventoryAgainAndACancelKeepsTheRange) {
    auto p = pOpen();
    C_BrkHotScreen& s = *p;
    vStart(s);
    // Moves the sort away from 庫存, so it can be seen that a cancelled reset keeps it and an
    // accepted one does not.
    s.iSortBy("賣超");
    m_bAcceptRange = false;
    // A cancel and an accepted range both return 0, so only the dates and the sort tell them
    // apart.
    EXPECT_EQ(s.iOnKey('!'), 0);
    EXPECT_EQ(m_nav.aiSelect[0], kHotDay0305);
    EXPECT_EQ(m_nav.aiSelect[1], kHotDay0306);
    EXPECT_EQ(s.m_sSortColumn, "賣超");
    m_bAcceptRange = true;
    EXPECT_EQ(s.iOnKey('!'), 0);
    // The end date is the one that moves, from 6 to 5 March; the start was already there. 2603 has
    // all its trades on the 5th and stays first.
    EXPECT_EQ(m_nav.aiSelect[1], kHotDay0305);
    EXPECT_EQ(s.m_sSortColumn, "庫存");
    EXPECT_EQ(s.m_tData.m_vRows.front(), "2603");
    // B asks for everything again; C leaves for the dealer ranking.
    EXPECT_EQ(s.iOnKey('C'), 214);
    // The lower-case letter works as well. The start date is set to 0, so the old range is not
    // carried into the next entry.
    EXPECT_EQ(s.iOnKey('b'), 213);
    EXPECT_EQ(m_nav.aiSelect[0], 0);
}

TEST_F(BrkHotScreenTest, EntryCancelsAndTheClearedStockAtTheEnd) {
    // A negative answer means that the choice of the condition was cancelled, and the entry ends
    // with 102 before any screen opens.
    rHotEnv().fnChooseFilter = [](T_BrokerFilter&) { return -1; };
    EXPECT_EQ(iBrkHotMain(m_nav, 0), 102);
    rHotEnv().fnChooseFilter = [](T_BrokerFilter& t) {
        t = T_BrokerFilter{2, 5};
        return 0;
    };
    // The condition is now accepted and the date range refused. The code is the same 102, apart
    // from the 101 of a screen that was opened and left.
    m_bAcceptRange = false;
    EXPECT_EQ(iBrkHotMain(m_nav, 0), 102) << "the date range cancelled";
    m_bAcceptRange = true;
    T_CommodityLocator t;
    ASSERT_GE(lFindCommodityByCode("2330", 4, t), 0);
    // Sets a valid current stock first, as otherwise the last check would pass without anything
    // having been cleared.
    rScreenShuttle().iSetCurStockKey(t);
    // The entry runs the screen's own loop this time, so the key that ends it has to be waiting
    // already.
    m_pHost->vPost(KEY_ESC);
    EXPECT_EQ(iBrkHotMain(m_nav, 0), 101);
    EXPECT_FALSE(rScreenShuttle().m_CurStock.bIsValid());
}

}  // namespace
