#include "frame/FunctionMenus.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "support/FakeFolderEnvironment.h"
#include "support/TempRootFolder.h"
#include "support/GuiTestScreen.h"
#include "display/KeyNameTable.h"
#include "frame/WebPages.h"

using namespace N_Frame;
using ::testing::ElementsAre;

namespace {

constexpr int kEnter = 13, kEsc = 27, kUp = 134, kDown = 136;

// Plays scripted keys the way the menu engine answers them: hot keys
// choose at once, ENTER takes the cursor, ESC cancels, a press outside the
// box ends the run with 0xFFB0.
class C_ScriptedEngine : public I_TextMenuEngine {
public:
    int iShowListMenu(std::vector<std::string>& vItems, std::vector<int32_t>& vKeys, int16_t&, int iFirst) override {
        m_vRuns.push_back("show " + std::to_string(iFirst));
        return iPlay(vItems, vKeys, iFirst);
    }
    std::deque<int> m_dKeys;
    std::vector<std::string> m_vRuns;

private:
    int iPlay(const std::vector<std::string>& vItems, const std::vector<int32_t>& vKeys, int iCursor) {
        const int n = static_cast<int>(vItems.size());
        while (!m_dKeys.empty()) {
            const int k = m_dKeys.front();
            m_dKeys.pop_front();
            if (k == kClickOutside) return kClickOutside;
            if (k == kEnter) return iCursor;
            if (k == kEsc) return -1;
            if (k == kDown) { iCursor = (iCursor + 1) % n; continue; }
            if (k == kUp) { iCursor = (iCursor + n - 1) % n; continue; }
            for (int i = 0; i < n; ++i)
                if (vKeys[i] == k) return i;
        }
        return -1;  // the closing code
    }
};

// Chooses the row whose HotKey is the scripted character and answers the
// key code of its Return text.
class C_ScriptedPopMenu : public I_PopMenuRunner {
public:
    bool bRunPopMenu(const std::string& sText, const std::string& sStyle, int iPlacement, int iWidth,
                     int& iKey) override {
        m_sText = sText;
        m_sStyle = sStyle;
        EXPECT_EQ(iPlacement, 0);
        EXPECT_EQ(iWidth, 0);
        const std::string sHot = std::string("HotKey='") + m_cChoice + "'>";
        const size_t uHot = sText.find(sHot);
        if (m_cChoice == 0 || uHot == std::string::npos) return false;
        const size_t uRet = sText.rfind("Return='", uHot) + 8;
        iKey = iKeyNameToCodeSafe(sText.substr(uRet, sText.find('\'', uRet) - uRet).c_str());
        return true;
    }
    char m_cChoice = 0;
    std::string m_sText, m_sStyle;
};

class FunctionMenusTest : public C_TempDataRoot {
protected:
    void SetUp() override {
        C_TempDataRoot::SetUp();
        vSetFolderEnvironment(&m_env);
        vSetTextMenuEngine(&m_engine);
        vSetPopMenuRunner(&m_pop);
    }
    void TearDown() override {
        vSetTextMenuEngine(nullptr);
        vSetPopMenuRunner(nullptr);
        vSetFolderEnvironment(nullptr);
        C_TempDataRoot::TearDown();
    }
    C_FakeFolderEnvironment m_env;
    C_ScriptedEngine m_engine;
    C_ScriptedPopMenu m_pop;
};

TEST_F(FunctionMenusTest, TextMenusWithScriptedKeys) {
    struct T_Case {
        const char* pszMenu;
        std::function<int()> fn;
        std::vector<int> vKeys;
        int iResult;
    };
    const T_Case cases[] = {
        {"fundamentals hot key", iMenuBasicAnalysis, {'C'}, 2},
        {"fundamentals cursor", iMenuBasicAnalysis, {kDown, kDown, kEnter}, 2},
        {"fundamentals Q", iMenuBasicAnalysis, {'Q'}, -1},
        {"fundamentals ESC", iMenuBasicAnalysis, {kEsc}, -1},
        {"ranking scope D", iMenuRankingScope, {'D'}, 3},
        {"ranking scope E", iMenuRankingScope, {'E'}, 4},
        {"user list 0 is the tenth", iMenuUserListTen, {'0'}, 9},
        {"user list 9", iMenuUserListTen, {'9'}, 8},
        {"backspace chooses nothing", iMenuUserListTen, {8, 9, kEsc}, -1},
        {"potential list 1", iMenuPotentialListTen, {'1'}, 0},
        {"futures or options", iMenuFuturesOrOptions, {'B'}, 'B'},
        {"futures or options Q", iMenuFuturesOrOptions, {'Q'}, 27},
        {"institutional F", iMenuInstitutionalTables, {'F'}, 'F'},
        {"chips A", iMenuChipRankings, {'A'}, 'A'},
        {"performance", iMenuPerformance, {kEnter}, 'A'},
        {"performance ESC", iMenuPerformance, {kEsc}, 27},
        {"listed/otc/both C", iMenuListedOtcBoth, {'C'}, 'C'},
        {"listed/otc B", iMenuListedOtc, {'B'}, 'B'},
        {"depository C", iMenuListedOtcDepository, {'C'}, 'C'},
        {"kind B", iMenuListedOtcKind, {'B'}, 1},
        {"kind Q", iMenuListedOtcKind, {'Q'}, 27},
        {"warrant C", iMenuListedOtcWarrant, {'C'}, 2},
        {"broker E after a click outside", iMenuBrokerFunctions, {kClickOutside, 'E'}, 'E'},
        {"taiwan/hong kong", iMenuTaiwanHongKong, {'2'}, 278},
        {"taiwan/hong kong click outside", iMenuTaiwanHongKong, {kClickOutside, '1'}, -1},
        {"screening S_F3", iMenuScreening, {kShiftF3}, 324},
        {"screening S_F6", iMenuScreening, {kShiftF6}, 325},
        {"screening T", iMenuScreening, {'T'}, 323},
        {"screening Q", iMenuScreening, {'Q'}, 101},
        {"screening ESC", iMenuScreening, {kEsc}, 101},
    };
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.pszMenu);
        m_engine.m_dKeys.assign(c.vKeys.begin(), c.vKeys.end());
        m_engine.m_vRuns.clear();
        EXPECT_EQ(c.fn(), c.iResult);
    }
}

TEST_F(FunctionMenusTest, AClickOutsideShowsTheSameBoxAgain) {
    m_engine.m_dKeys = {kClickOutside, kClickOutside, 'C'};
    EXPECT_EQ(iMenuBasicAnalysis(), 2);
    EXPECT_THAT(m_engine.m_vRuns, ElementsAre("show 0", "show 0", "show 0"));
}

TEST_F(FunctionMenusTest, MarketWithFundsWorksOnTheSetting) {
    int32_t iSetting = 1;
    m_engine.m_dKeys = {kEnter};
    EXPECT_FALSE(iMenuMarketWithFunds(iSetting));
    EXPECT_THAT(m_engine.m_vRuns, ElementsAre("show 1"));
    m_engine.m_dKeys = {kClickOutside, 'A'};
    m_engine.m_vRuns.clear();
    EXPECT_TRUE(iMenuMarketWithFunds(iSetting));
    EXPECT_EQ(iSetting, 0);
    EXPECT_EQ(m_engine.m_vRuns.back().substr(m_engine.m_vRuns.back().size() - 2), " 1");
    m_engine.m_dKeys = {'Q'};
    EXPECT_FALSE(iMenuMarketWithFunds(iSetting));
    EXPECT_EQ(iSetting, 0);
}

TEST_F(FunctionMenusTest, OnlineLinksOpenPagesUntilLeft) {
    struct C_Host : I_PageWindowHost {
        bool bFindWindow(const std::string&) override { return false; }
        bool bStartViewer(const std::string&, uint32_t) override { return false; }
        void vPlaceWindow(const std::string&, int) override {}
        bool bSendCopyData(const std::string&, uint32_t, const std::vector<char>&) override { return true; }
        bool bShellOpen(const std::string& s) override {
            m_vOpened.push_back(s);
            return true;
        }
        void vCloseWindow(const std::string&) override {}
        std::vector<std::string> m_vOpened;
    } host;
    vSetPageWindowHost(&host);
    T_WebLinkDefaults d;
    d.sSocialPage = "https://social.example/";
    d.sHomePage = "https://home.example/";
    vSetWebLinkDefaults(d);
    m_engine.m_dKeys = {'2', '1', kEsc};
    EXPECT_EQ(iMenuOnlineLinks(), -1);
    EXPECT_THAT(host.m_vOpened, ElementsAre("https://social.example/", "https://home.example/"));
    EXPECT_THAT(m_engine.m_vRuns, ElementsAre("show 0", "show 1", "show 0"));
    vSetPageWindowHost(nullptr);
    vSetWebLinkDefaults(T_WebLinkDefaults());
}

TEST_F(FunctionMenusTest, PopupMenusMapTheirReturnTexts) {
    struct T_Case {
        const char* pszMenu;
        std::function<int()> fn;
        char cChoice;
        int iResult;
    };
    const T_Case cases[] = {
        {"export, flag clear, Q", [] { return iPopMenuExportMarkets(false); }, 'Q', 27},
        {"export, flag clear, J", [] { return iPopMenuExportMarkets(false); }, 'J', 112},
        {"export, flag clear, I", [] { return iPopMenuExportMarkets(false); }, 'I', 13},
        {"export, flag set, E", [] { return iPopMenuExportMarkets(true); }, 'E', 9},
        {"export, flag set, D", [] { return iPopMenuExportMarkets(true); }, 'D', 3},
        {"export, nothing chosen", [] { return iPopMenuExportMarkets(true); }, 0, 27},
        {"listed/otc/emerging C", iPopMenuListedOtcEmerging, 'C', 112},
        {"listed/otc B", iPopMenuListedOtc, 'B', 1},
        {"warrant/futures F", iPopMenuListedOtcWarrantFutures, 'F', 4},
        {"warrant/futures G", iPopMenuListedOtcWarrantFutures, 'G', 3},
    };
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.pszMenu);
        m_pop.m_cChoice = c.cChoice;
        EXPECT_EQ(c.fn(), c.iResult);
        EXPECT_EQ(m_pop.m_sStyle, "舊選單模式");
    }
    m_pop.m_cChoice = 'A';
    iPopMenuListedOtc();
    EXPECT_EQ(m_pop.m_sText,
              "<Menu>\t<Item Return='0'\tHotKey='A'>上市股票</Item>\t<Item Return='1'\tHotKey='B'>上櫃股票</Item>"
              "\t<Item Return='2'\tHotKey='Q'>離開</Item></Menu>");
}

// The program's own menu engine and popup menus on a headless screen.
class FunctionMenusScreenTest : public guitest::C_GuiScreenTest {
protected:
    void SetUp() override {
        guitest::C_GuiScreenTest::SetUp();
        vSetTextMenuEngine(nullptr);
        vSetPopMenuRunner(nullptr);
    }
};

TEST_F(FunctionMenusScreenTest, RealEngineAndPopupMenus) {
    m_pHost->vPost('D');
    EXPECT_EQ(iMenuRankingScope(), 3);
    m_pHost->vPost(kShiftF3);
    EXPECT_EQ(iMenuScreening(), 324);
    m_pHost->vPost(kEsc);
    EXPECT_EQ(iMenuListedOtc(), 27);
    const std::vector<uint8_t> vBefore = vSurface();
    m_pHost->vPost('Q');
    EXPECT_EQ(iPopMenuExportMarkets(false), 27);
    m_pHost->vPost('J');
    EXPECT_EQ(iPopMenuExportMarkets(false), 112);
    m_pHost->vPost(kEsc);
    EXPECT_EQ(iPopMenuListedOtc(), 27);
    EXPECT_EQ(vSurface(), vBefore);  // the popups put the screen back
}

}  // namespace
