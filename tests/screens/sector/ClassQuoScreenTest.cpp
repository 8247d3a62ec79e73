// Screen 157: a visit shows the sectors' live averages and leaves by ESC
// for the quote main screen, keeping the day's highs and lows; the screen
// timer's closed window across the counter's wrap.
#include "screens/sector/ClassQuoScreen.h"

#include "../../gui/GuiTestScreen.h"
#include "../../quotefields/FakeHub.h"
#include "display/KeyCode.h"
#include "foundation/Channel.h"
#include "gui/GridViewEntity.h"
#include "lists/Shuttle.h"
#include "platform/WinPath.h"
#include "shell/SystemConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using namespace N_ClassQuo;

namespace {

class C_TwoSectors : public I_ClassMembers {
public:
    void vCollectSectors(std::vector<int32_t>& a) override { a = {4, 7}; }
    void vCollectMembers(int32_t c, std::vector<T_StockInfoKeys>& a) override {
        a.clear();
        if (c == 4) a = {tStockKey(0, 1101), tStockKey(0, 1102)};
        else a = {tStockKey(0, 1216)};
    }
    std::string sCategoryCode(int32_t c) override { return c == 4 ? "01" : "02"; }
    std::string sCategoryName(int32_t c) override { return c == 4 ? "水泥" : "食品"; }
};

TEST(ScreenTimer, ClosedWindowAcrossTheWrap) {
    T_ScreenTimer t;
    t.vRestart(0xFFFFFF00u, 0x200);   // deadline 0x100 after the wrap
    const struct {
        uint32_t dwNow;
        bool bElapsed;
    } cases[] = {{0xFFFFFF00u, false}, {0xFFFFFFFFu, false}, {0, false},          {0x100, false},
                 {0x101, true},        {0xFFFFFEFFu, true},  {0x7FFFFFFFu, true}};
    for (const auto& c : cases) EXPECT_EQ(t.bElapsed(c.dwNow), c.bElapsed) << std::hex << c.dwNow;
    t.vRestart(1000, 30000);
    EXPECT_FALSE(t.bElapsed(31000));
    EXPECT_TRUE(t.bElapsed(31001));
    EXPECT_TRUE(t.bElapsed(999));
}

class ClassQuoScreenTest : public guitest::C_GuiScreenTest {
protected:
    void SetUp() override {
        char sz[] = "/tmp/tq-sector-XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(sz));
        m_sRoot = sz;
        N_Platform::vSetDataRoot(m_sRoot);
        C_GuiScreenTest::SetUp();
        m_pHost->m_clock.m_dwTick = 100000;
    }
    void TearDown() override {
        C_GuiScreenTest::TearDown();
        N_Platform::vSetDataRoot(".");
        std::error_code ec;
        std::filesystem::remove_all(m_sRoot, ec);
    }
    std::string m_sRoot;
    C_FakeHub m_hub;
    C_TwoSectors m_members;
    C_SHUTTLE m_shuttle;
};

TEST_F(ClassQuoScreenTest, AVisitShowsTheAveragesAndEscapeReturnsToTheQuoteMainScreen) {
    // 1101 +2 % and 1102 -1 % average to +0.5 %; 1216 has no record yet.
    m_hub.rAdd(0, tStockKey(0, 1101)).mInt = {{6, 5100}, {12, 5000}, {22, 300}};
    m_hub.rAdd(0, tStockKey(0, 1102)).mInt = {{6, 4950}, {12, 5000}, {22, 200}};
    C_ClassQuoMain screen(&m_shuttle, &m_members);
    m_pHost->vPost(27);
    EXPECT_EQ(144, screen.iRun());
    C_SystemClassQuoData& d = screen.rClassData();
    ASSERT_EQ(d.iGetRowCount(), 2);
    EXPECT_EQ(d.m_aRows[0].changeRate, 50);
    EXPECT_EQ(d.m_aRows[0].volume, 500);
    EXPECT_EQ(d.m_aRows[1].volume, 0);

    // The refresh timer's period passed: the rows are recomputed.
    m_hub.rAdd(0, tStockKey(0, 1216)).mInt = {{6, 3030}, {12, 3000}, {22, 70}};
    m_pHost->m_clock.m_dwTick += 2 * C_ClassQuoMain::kRefreshPeriod;
    screen.vOnTimers();
    EXPECT_EQ(d.m_aRows[1].volume, 70);
    EXPECT_EQ(d.m_aRows[1].changeRate, 100);
}

TEST_F(ClassQuoScreenTest, TheDayHighsAndLowsAreKeptWhenTheScreenCloses) {
    m_hub.rAdd(0, tStockKey(0, 1216)).mInt = {{6, 3030}, {12, 3000}, {22, 70}};
    {
        C_ClassQuoMain screen(&m_shuttle, &m_members);
        m_pHost->vPost(27);
        screen.iRun();
    }
    const std::string sFile = m_sRoot + "/SYSCURFILE0.DAT";
    ASSERT_TRUE(std::filesystem::exists(sFile));
    EXPECT_EQ(std::filesystem::file_size(sFile), 4u + 2 * 18);
}

TEST_F(ClassQuoScreenTest, InsSplitsTheScreenAndTheStockGridFollowsTheCategoryCursor) {
    C_ClassQuoMain screen(&m_shuttle, &m_members);
    for (int k : {KEY_INS, KEY_DOWN}) m_pHost->vPost(k);
    m_pHost->vPost(27);
    EXPECT_EQ(144, screen.iRun());
    EXPECT_EQ(screen.m_iRightMode, 1);
    EXPECT_EQ(screen.m_bKindView, 1);
    EXPECT_EQ(screen.rKindData().m_iSectorId, 7);
    ASSERT_EQ(screen.rKindData().iGetRowCount(), 1);
    EXPECT_EQ(static_cast<T_KindQuoRow*>(screen.rKindData().pGetRow(0))->tKey.wCode(), 1216);
    // The split view's divider; the focused category half is outlined.
    const int W = m_pScreen->m_nWidth, h = (W - 1) / 2;
    EXPECT_EQ(dwAt(h, 10), dwPal(6));
    EXPECT_EQ(dwAt(0, 10), dwPal(3));
    EXPECT_NE(dwAt(W - 1, 10), dwPal(3));
}

TEST_F(ClassQuoScreenTest, InsCyclesSplitStockGridAloneAndBack) {
    C_ClassQuoMain screen(&m_shuttle, &m_members);
    screen.rClassData().vLoadClassRows();
    screen.vSetBounds();
    const std::pair<int32_t, uint8_t> steps[] = {{1, 1}, {2, 1}, {0, 0}, {1, 1}};
    for (const auto& [iMode, byView] : steps) {
        screen.iOnKey(KEY_INS);
        EXPECT_EQ(screen.m_iRightMode, iMode);
        EXPECT_EQ(screen.m_bKindView, byView);
    }
    EXPECT_EQ(screen.rKindData().m_iSectorId, 4);
    EXPECT_EQ(screen.rKindData().iGetRowCount(), 2);
}

TEST_F(ClassQuoScreenTest, EnterOnAStockHandsItToTheTickScreen) {
    m_hub.rAdd(0, tStockKey(0, 1101)).mInt = {{6, 5100}, {12, 5000}};
    m_hub.rAdd(0, tStockKey(0, 1102)).mInt = {{6, 5200}, {12, 5000}};
    C_ClassQuoMain screen(&m_shuttle, &m_members);
    for (int k : {KEY_INS, KEY_TAB, KEY_DOWN, KEY_ENTER}) m_pHost->vPost(k);
    EXPECT_EQ(145, screen.iRun());
    EXPECT_EQ(m_shuttle.m_iViaCQ, 1);
    EXPECT_EQ(m_shuttle.rClassQuoReturn(), 1);
    EXPECT_EQ(m_shuttle.m_CurStock.tKey.wCode(), 1102);
}

void vSend(const char* pszChannel, const std::string& sText) {
    N_System::N_Channel::C_Channel c;
    c.iOpenBroadcaster(pszChannel);
    c.iSend(sText.c_str(), static_cast<int>(sText.size() + 1));
}

TEST_F(ClassQuoScreenTest, CategorySortRequestsToggleTheDirectionAndNameTheSortInTheLeader) {
    C_ClassQuoMain screen(&m_shuttle, &m_members);
    screen.rClassData().vLoadClassRows();
    screen.vSetBounds();
    // Nothing while stock grid 1 has no rows.
    screen.vSortClassByTitle("振幅");
    EXPECT_EQ(screen.m_byClassSortOn, 0);
    screen.iOnKey(KEY_INS);
    for (uint8_t byAscending : {1, 0, 1}) {
        screen.vSortClassByTitle("振幅");
        EXPECT_EQ(screen.m_byClassAscending, byAscending);
    }
    EXPECT_EQ(screen.rClassGrid().m_pEntity->m_tLeaderColumn.HeaderText, "系統 振幅");
    EXPECT_EQ(screen.rClassGrid().m_pEntity->m_tLeaderColumn.ColorBack1, 1);
    screen.vSortClassByTitle("買賣氣");
    EXPECT_EQ(screen.m_byClassSortOn, 0);
    EXPECT_EQ(screen.rClassGrid().m_pEntity->m_tLeaderColumn.HeaderText, "系統分類股");
    EXPECT_EQ(screen.rClassGrid().m_pEntity->m_tLeaderColumn.ColorBack1, 6);
    // The stock grid's leader names the sector under the category cursor.
    EXPECT_EQ(screen.rKindGrid().m_pEntity->m_tLeaderColumn.HeaderText, "水泥");
}

TEST_F(ClassQuoScreenTest, KernelReloadsRebuildTheSameKindAndOtherNoticesAreDropped) {
    C_TwoSectors user;
    struct T_Case {
        int32_t iKind;
        const char* pszText;
        int32_t iResult;
    } const cases[] = {
        {C_ClassQuoMain::kSystemKind, "台灣上市", 1}, {C_ClassQuoMain::kSystemKind, "台灣上櫃", 1},
        {C_ClassQuoMain::kUserKind, "台灣權證", 2},   {C_ClassQuoMain::kSystemKind, "台灣期貨", 144},
    };
    for (const T_Case& c : cases) {
        C_ClassQuoMain screen(&m_shuttle, c.iKind == C_ClassQuoMain::kUserKind ? &user : &m_members, c.iKind);
        vSend("需要重新Reload的Kernel", c.pszText);
        m_pHost->vPost(27);
        EXPECT_EQ(screen.iRun(), c.iResult) << c.pszText;
    }
}

TEST_F(ClassQuoScreenTest, UserSectorNoticesReenterOrRereadTheNames) {
    C_TwoSectors user;
    C_ClassQuoMain screen(&m_shuttle, &user, C_ClassQuoMain::kUserKind);
    screen.rClassData().vLoadClassRows();
    vSend("需要重新Reload的自設類股", "names");
    EXPECT_EQ(screen.iCheckChannels(), 0);
    vSend("需要重新Reload的自設類股", " ,3");
    EXPECT_EQ(screen.iCheckChannels(), 157);
    EXPECT_EQ(m_shuttle.m_iViaCQ, 2);
    // A system screen does not listen to the user sectors.
    C_ClassQuoMain system(&m_shuttle, &m_members);
    vSend("需要重新Reload的自設類股", " ,3");
    EXPECT_EQ(system.iCheckChannels(), 0);
}

TEST_F(ClassQuoScreenTest, ControlQSwitchesBetweenTheUsersAndTheMarketsSectors) {
    C_TwoSectors user;
    m_shuttle.m_iViaCQ = 2;   // left for the tick screen from the user's sectors
    m_pHost->vPost(593);
    m_pHost->vPost(27);
    EXPECT_EQ(iClassQuoLoop(&m_shuttle, &m_members, &user), 144);
    // Both kinds were shown: each kept its day's highs and lows.
    EXPECT_TRUE(std::filesystem::exists(m_sRoot + "/USERCURFILE0.DAT"));
    EXPECT_TRUE(std::filesystem::exists(m_sRoot + "/SYSCURFILE0.DAT"));
    EXPECT_EQ(m_shuttle.m_iViaCQ, 0);
}

TEST_F(ClassQuoScreenTest, EnterOnACategoryShowsTheSectorOnTheQuoteMainScreen) {
    C_ClassQuoMain screen(&m_shuttle, &m_members);
    m_pHost->vPost(KEY_DOWN);
    m_pHost->vPost(KEY_ENTER);
    EXPECT_EQ(screen.iRun(), 144);
    EXPECT_EQ(m_shuttle.m_iViaCQ, 1);
    EXPECT_EQ(m_shuttle.rActive().m_iCategory, 7);
}

TEST(UserSectorName, SkipsTheNumberAndCutsAtACharacter) {
    const std::pair<std::string, std::string> cases[] = {
        {"301 水泥類", "水泥類"},
        {"301", ""},
        {"301 ", ""},
        // 19 bytes would split the tenth character: nine are kept.
        {"301 一二三四五六七八九十", "一二三四五六七八九"},
    };
    for (const auto& [sIn, sOut] : cases) EXPECT_EQ(sUserSectorName(sIn), sOut) << sIn;
}

std::vector<std::string> vDrain(N_System::N_Channel::C_Channel& c) {
    std::vector<std::string> v;
    while (c.bHasMessage()) {
        v.emplace_back(reinterpret_cast<const char*>(c.pFrontData()));
        c.vPopFront();
    }
    return v;
}

TEST_F(ClassQuoScreenTest, TheCategoryUnderTheCursorIsAnnouncedOnlyWithKindLinkageOn) {
    const T_SystemConfig saved = g_tConfig;
    N_System::N_Channel::C_Channel in;
    in.iOpenListener("分類股連動機制");
    for (bool bOn : {false, true}) {
        g_tConfig.bKindQuoControl = bOn;
        C_ClassQuoMain screen(&m_shuttle, &m_members);
        m_pHost->vPost(KEY_DOWN);
        m_pHost->vPost(27);
        screen.iRun();
        const std::vector<std::string> v = vDrain(in);
        if (bOn)
            EXPECT_EQ(v, (std::vector<std::string>{"報價畫面,USER_STOCK_KIND,4", "報價畫面,USER_STOCK_KIND,7"}));
        else
            EXPECT_TRUE(v.empty());
    }
    g_tConfig = saved;
}

TEST_F(ClassQuoScreenTest, TheStockGridAloneFollowsAListedSectorOfAnotherWindow) {
    C_ClassQuoMain screen(&m_shuttle, &m_members);
    screen.rClassData().vLoadClassRows();
    screen.vSetBounds();
    screen.iOnKey(KEY_INS);   // split: the category grid has the focus
    vSend("分類股連動機制", "報價畫面,USER_STOCK_KIND,7");
    screen.iCheckChannels();
    EXPECT_EQ(screen.rKindData().m_iSectorId, 4);
    screen.iOnKey(KEY_INS);   // the stock grid alone, focused
    struct T_Case {
        const char* pszText;
        int32_t iSector;
    } const cases[] = {
        {"報價畫面,USER_STOCK_KIND,9", 4},       // not a listed sector
        {"報價畫面,USER_STOCK_KIND,7x", 4},      // not a number
        {"報價畫面,USER_STOCK_KINDSELF,7", 4},   // a user group on a system screen
        {"報價畫面,USER_STOCK_KIND", 4},
        {"報價畫面,USER_STOCK_KIND,7", 7},
    };
    for (const T_Case& c : cases) {
        vSend("分類股連動機制", c.pszText);
        screen.iCheckChannels();
        EXPECT_EQ(screen.rKindData().m_iSectorId, c.iSector) << c.pszText;
    }
    EXPECT_EQ(screen.rKindData().iGetRowCount(), 1);
    EXPECT_EQ(screen.m_bLinked, 0);
}

TEST_F(ClassQuoScreenTest, TheStockUnderTheStockCursorIsAnnouncedOnlyWithQuoteLinkageOn) {
    const T_SystemConfig saved = g_tConfig;
    N_System::N_Channel::C_Channel in;
    in.iOpenListener("連動機制#00");
    for (bool bOn : {false, true}) {
        g_tConfig.bQuoControl = bOn;
        C_ClassQuoMain screen(&m_shuttle, &m_members);
        for (int k : {KEY_INS, KEY_TAB, KEY_DOWN}) m_pHost->vPost(k);
        m_pHost->vPost(27);
        screen.iRun();
        const std::vector<std::string> v = vDrain(in);
        if (bOn) {
            ASSERT_EQ(v.size(), 2u);
            EXPECT_EQ(v[0].rfind("走勢畫面,145,", 0), 0u) << v[0];
            EXPECT_EQ(v[1].rfind("技術分析,", 0), 0u) << v[1];
        } else {
            EXPECT_TRUE(v.empty());
        }
    }
    g_tConfig = saved;
}

}  // namespace
