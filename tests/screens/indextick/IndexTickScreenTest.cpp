// The index tick chart screens 492 and 542: what differs between them (keys,
// broadcast text, menus, data items), their settings in SETTING.DAT, the L
// cycle and the refresh deadline across the counter's wrap.
#include "support/DialogTestHost.h"
#include "support/TypedCodeFakes.h"

#include "foundation/Channel.h"
#include "foundation/KeyCode.h"
#include "display/KeyNameTable.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "lists/Shuttle.h"
#include "screens/indextick/IndexTickScreen.h"
#include "screens/tick/TickChart.h"
#include "shell/ShellState.h"
#include "shell/SystemConfig.h"
#include "screens/tick/TickScreenCommon.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

// Base of the screen tests. It creates the SYSTEM folder under the test's root and clears the
// global reload flag, because a screen does not save its settings while that flag is set.
class IndexScreenTest : public guitest::C_DialogTest {
protected:
    void SetUp() override {
        C_DialogTest::SetUp();
        std::filesystem::create_directories(m_sRoot + "/SYSTEM");
        g_tCycle.byLayoutReload = 0;
    }
    // Returns either chart through the common base class, so one test body can drive both. Each
    // value other than S_NATIONAL gives the Taiwan chart.
    std::unique_ptr<N_IndexTick::C_TickScreenBase> pScreen(N_IndexTick::E_Screen e) {
        if (e == N_IndexTick::S_NATIONAL) return std::make_unique<NationalTick::C_TickScreen>();
        return std::make_unique<N_STKIDXTick::C_TickScreen>();
    }
};

}  // namespace

// The first argument is the current count, the second the deadline. Due normally means now >=
// deadline. Across the wrap a smaller count is due too, but only if it is below 0x10000000 and the
// deadline is at least 0xF0000000; the last three checks sit on either side of these two limits.
TEST(IndexTickRules, DeadlineDueAcrossTheWrap) {
    using N_IndexTick::bIndexTickDue;
    EXPECT_FALSE(bIndexTickDue(1000, 1001));
    EXPECT_TRUE(bIndexTickDue(1001, 1001));
    EXPECT_TRUE(bIndexTickDue(0x0FFFFFFFu, 0xF0000000u)) << "the counter wrapped below 0x10000000";
    EXPECT_FALSE(bIndexTickDue(0x10000000u, 0xF0000000u));
    EXPECT_FALSE(bIndexTickDue(0x0FFFFFFFu, 0xEFFFFFFFu)) << "a deadline at 0xEFFFFFFF waits";
}

// The difference table: one run per screen.
struct T_Difference {
    N_IndexTick::E_Screen eScreen;
    // The screen's own table in the settings; the lower panel and the link group are kept outside
    // it.
    const char* pszTable;
    const char* pszUpper;
    int32_t iSpace, iPgUpWithoutMove, iF9;
    // Compared with the presence of a 'TAB' entry in the full menu, not with the result of
    // pressing the key.
    bool bTabHandled;
};

class IndexScreenDifferences : public IndexScreenTest, public ::testing::WithParamInterface<T_Difference> {};

// Runs once for each row of the table below. The number iOnKey returns is the screen to go to, and
// 0 means no change of screen.
TEST_P(IndexScreenDifferences, KeysTextsAndItems) {
    const T_Difference& d = GetParam();
    C_SHUTTLE nav;
    T_StockInfoKeys k;
    vSetCommodityKey(k, 95, 1);
    nav.m_CurStock.vSetKey(k);
    // The navigator gets both an identifier and a commodity key, so the broadcast text shows which
    // one a screen uses: the national chart sends "7,TWI", the Taiwan chart the text of the key.
    nav.vSetCurId(T_IdText(7, "TWI"));
    auto s = pScreen(d.eScreen);
    s->m_pNavigator = &nav;
    EXPECT_STREQ(s->pszTableName(), d.pszTable);
    EXPECT_STREQ(s->pszUpperItem(), d.pszUpper);
    EXPECT_EQ(s->iOnKey(KEY_ESC), 144) << "no quote record, no list type 24";
    // SPACE leads to the number after the chart's own: 492 to 493 and 542 to 543.
    EXPECT_EQ(s->iOnKey(KEY_SPACE), d.iSpace);
    EXPECT_EQ(s->iOnKey(iKeyNameToCodeSafe("F9")), d.iF9);
    EXPECT_EQ(s->iOnKey(KEY_CLOSING), 101);
    EXPECT_EQ(s->iOnKey(iKeyNameToCodeSafe("F2")), 0) << "F2 has no handler";
    const std::string sText = s->sBroadcastText();
    if (d.eScreen == N_IndexTick::S_NATIONAL) EXPECT_EQ(sText, "技術分析,7,TWI");
    else EXPECT_EQ(sText, "技術分析," + T_StockInfoKeys::sKeyText(k));
    const std::string sFull = s->sBuildMenu(true);
    EXPECT_EQ(sFull.find("'TAB'") != std::string::npos, d.bTabHandled);
    // Both sides are conditions: the entry is missing exactly when m_iLinkGroup is not negative. A
    // screen that belongs to a group therefore does not offer to open the link window.
    EXPECT_NE(sFull.find("開啟連動視窗") == std::string::npos, s->m_iLinkGroup < 0);
    const std::string sShort = s->sBuildMenu(false);
    EXPECT_NE(sShort.find("<Item Set='分隔線' />"), std::string::npos);
    EXPECT_NE(sShort.find(d.eScreen == N_IndexTick::S_NATIONAL ? "技術分析" : "日線技術分析"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    BothScreens, IndexScreenDifferences,
    ::testing::Values(T_Difference{N_IndexTick::S_NATIONAL, "國際指數Tick走勢圖", "成交價", 493, 0, 173, true},
                      T_Difference{N_IndexTick::S_TAIWAN, "台盤指數Tick走勢圖", "新大盤類股成交價", 543, 0, 173,
                                   false}));

// Keys the chart has no use for are the screens' shared keys: a typed stock
// opens its tick screen and is announced to the chart screens, a number that
// names no stock opens nothing, the product pages of the menu open; F9 on
// the Taiwan index chart is a shared key too and is announced.
TEST_F(IndexScreenTest, SharedKeysTypeCodesOpenProductPagesAndAnnounce) {
    // This fake makes 2317 the one code that names a stock, so 326 can serve as the failing input.
    typedtest::C_OneTypedStock codes("2317", 2317);
    typedtest::C_PageOpenings pages;
    // g_tConfig is shared by the whole test program, so the old value is kept here and put back
    // after the loop.
    const bool bLinked = g_tConfig.bQuoControl;
    g_tConfig.bQuoControl = true;
    N_System::N_Channel::C_Channel link;
    // The listener has to be open before the screens announce anything, since the checks read the
    // announcements from it.
    link.iOpenListener("連動機制#00");
    for (N_IndexTick::E_Screen e : {N_IndexTick::S_NATIONAL, N_IndexTick::S_TAIWAN}) {
        SCOPED_TRACE(e);
        C_SHUTTLE nav;
        T_StockInfoKeys k;
        vSetCommodityKey(k, 95, 1);
        nav.m_CurStock.vSetKey(k);
        auto s = pScreen(e);
        s->m_pNavigator = &nav;
        while (link.bHasMessage()) link.vPopFront();
        // The rest of the code is queued before the first digit goes to iOnKey. The typed-code
        // input opened by '3' then takes '2', '6' and ENTER from the queue; queued any later, they
        // would not be there for it.
        for (int32_t c : {'2', '6'}) m_pHost->vPost(c);
        m_pHost->vPost(KEY_ENTER);
        EXPECT_EQ(s->iOnKey('3'), 0) << "326 names no stock";
        EXPECT_FALSE(link.bHasMessage());
        for (int32_t c : {'3', '1', '7'}) m_pHost->vPost(c);
        m_pHost->vPost(KEY_ENTER);
        // '2' followed by the queued 3, 1, 7 makes 2317. The stock goes into the navigator, its
        // tick screen 145 is returned and one announcement is sent.
        EXPECT_EQ(s->iOnKey('2'), 145);
        EXPECT_EQ(nav.m_CurStock.tKey.wCode(), 2317);
        ASSERT_TRUE(link.bHasMessage());
        EXPECT_EQ(sChannelFrontText(link), s->sBroadcastText());
        // Takes the announcement of the typed stock off the channel, so the next check sees only
        // what F9 sends.
        link.vPopFront();
        EXPECT_EQ(s->iOnKey(iKeyNameToCodeSafe("F9")), 173);
        EXPECT_EQ(link.bHasMessage(), e == N_IndexTick::S_TAIWAN) << "only the Taiwan chart's F9 is a shared key";
        // Opens the help page and stays on the chart. One call per pass of the loop gives the two
        // equal entries expected at the end.
        EXPECT_EQ(s->iOnKey(54017), 0);
    }
    g_tConfig.bQuoControl = bLinked;
    EXPECT_EQ(pages.m_vCalls, (std::vector<std::string>(2, "shell https://home.example/"))) << "線上教學 on each screen";
}

// The panel starts at 5, the last of six, so the first L wraps to 0 and five more lead back to 5.
// Each press returns 542, the chart's own number, which enters the screen again with the new
// panel.
TEST_F(IndexScreenTest, LowerPanelWalksAllSixAndReentersEachTime) {
    auto s = pScreen(N_IndexTick::S_TAIWAN);
    EXPECT_EQ(s->m_iLower, 5);
    const int32_t aSteps[] = {0, 1, 2, 3, 4, 5};
    for (int32_t v : aSteps) {
        EXPECT_EQ(s->iOnKey('L'), 542);
        EXPECT_EQ(s->m_iLower, v);
    }
}

TEST_F(IndexScreenTest, SettingsSaveAndLoadTheirThreeTables) {
    {
        // The saving screen lives only in this block. The values checked further down come from a
        // new object, so they can only have been read from the file.
        auto s = pScreen(N_IndexTick::S_NATIONAL);
        s->m_sDayMode = "雙日TICK";
        s->m_sWidthMode = "自動寬度";
        s->m_sCursorState = "不顯示游標";
        s->m_iPriceLineMode = 1;
        s->m_iLower = 2;
        s->m_iLinkGroup = 12;  // kept as it stands: these screens do not clamp
        s->vSaveSettings();
    }
    C_DataSet ds;
    ASSERT_TRUE(C_ScreenSetting::bLoadSetting(ds));
    ASSERT_NE(ds.pFindTable("國際指數Tick走勢圖"), nullptr);
    C_DataSetRow r = ds.pFindTable("共用設定")->tBegin();
    ASSERT_TRUE(r.bIsValid());
    EXPECT_EQ(r.tGetCell("Data").sGetString(), "LOWER_NEWS");
    auto s = pScreen(N_IndexTick::S_NATIONAL);
    s->vLoadSettings();
    EXPECT_EQ(s->m_sDayMode, "雙日TICK");
    EXPECT_EQ(s->m_sWidthMode, "自動寬度");
    EXPECT_EQ(s->m_sCursorState, "不顯示游標");
    EXPECT_EQ(s->m_iPriceLineMode, 1);
    EXPECT_EQ(s->m_iLower, 2);
    EXPECT_EQ(s->m_iLinkGroup, 12);
    // The other screen shares the lower panel and the group, not its own table.
    auto t = pScreen(N_IndexTick::S_TAIWAN);
    t->vLoadSettings();
    EXPECT_EQ(t->m_iLower, 2);
    EXPECT_EQ(t->m_sDayMode, "當日TICK");
    // A day mode other than "雙日TICK" reads as "當日TICK".
    C_DataSetTable* p = ds.pFindTable("國際指數Tick走勢圖");
    // Changes the stored day mode behind the screen's back. The screen still holds "雙日TICK" from
    // the first load, so seeing "當日TICK" afterwards proves that the unknown text was read and
    // replaced.
    C_DataSetRow(p).tGetCell("天數").vSetString("三日TICK");
    ASSERT_TRUE(C_ScreenSetting::bSaveSetting(ds));
    s->vLoadSettings();
    EXPECT_EQ(s->m_sDayMode, "當日TICK");
}

TEST_F(IndexScreenTest, NothingIsSavedWhileTheLayoutReloads) {
    g_tCycle.byLayoutReload = 1;
    auto s = pScreen(N_IndexTick::S_TAIWAN);
    s->vSaveSettings();
    C_DataSet ds;
    // The result is left unchecked because there may be no settings file at all; either way the
    // screen's table must be absent.
    C_ScreenSetting::bLoadSetting(ds);
    EXPECT_EQ(ds.pFindTable("台盤指數Tick走勢圖"), nullptr);
    // The flag is global, so it is cleared again for the tests that follow.
    g_tCycle.byLayoutReload = 0;
}
