// Screen 325 on a headless screen: the keys that need an alert under the
// cursor, the tab and lower-strip keys, ESC during a layout switch, 'U',
// the links it sends and the settings a visit leaves.
#include "support/GuiTestScreen.h"
#include "alarm/PriceVolumeBoard.h"

#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "foundation/Channel.h"
#include "foundation/DataSet.h"
#include "frame/KeyinID.h"
#include "foundation/ScreenSetting.h"
#include "gui/GridViewEntity.h"
#include "lists/Shuttle.h"
#include "platform/WinPath.h"
#include "shell/ShellState.h"
#include "shell/SystemConfig.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

using namespace N_ALARMPV_QUO;

// Reports no recent hits and skips no commodity, so it adds no alerts of its own to a board.
class C_NoTickSource : public I_PVTickSource {
public:
    bool bRecent(int32_t, int32_t, T_PVSorter&) override { return false; }
    bool bSkipCommodity(const T_StockInfoKeys&) override { return false; }
};

// Gives each test a root folder of its own, so settings and alert stores saved by one test do not
// reach the next. g_tConfig is global: tests may change it, because the copy taken in SetUp is put
// back in TearDown.
class PriceVolumeBoard : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        std::filesystem::create_directories(m_sRoot + "/SYSTEM");
        C_GuiScreenTest::SetUp();
        // Copied after the base SetUp, so anything that changes in the configuration is part of
        // what comes back.
        m_tSavedConfig = g_tConfig;
    }
    void TearDown() override {
        g_tConfig = m_tSavedConfig;
        // The escape test ends with this global flag at 1; left so, the next test would run as if
        // a layout switch were under way.
        g_tCycle.byLayoutReload = 0;
        C_GuiScreenTest::TearDown();
        vRemoveRoot();
    }
    // The board laid out with its rings sized, as iRun leaves it before its loop.
    void vReady(C_AlarmPVQuoManager& b) {
        // The settings come first because they supply the tab that vOnTabChanged opens below.
        b.vReadSettings();
        b.vSetGridOptions();
        b.vLayout();
        b.vOnTabChanged(b.m_iCurrentTab);
        b.vResizeRings();
        // No alert has been appended yet, so iCount is the number of places in the ring, not of
        // alerts held. A failed ASSERT here returns from vReady alone; the calling test goes on.
        ASSERT_GT(b.m_vKinds[0].tRing.iCount, 1);
    }
    static T_AlertRecord tAlert(uint16_t wCode) {
        T_AlertRecord r;
        vSetCommodityKey(r.tKey, 0, wCode);
        std::snprintf(r.szCode, sizeof r.szCode, "%u", wCode);
        // Each alert carries condition 5 whichever ring a test appends it to, so the condition
        // does not choose the ring here.
        r.iCondition = 5;
        return r;
    }
    T_SystemConfig m_tSavedConfig;
    C_NoTickSource m_src;
    C_SHUTTLE m_shuttle;
};

TEST_F(PriceVolumeBoard, CursorKeysNeedAnAlertUnderTheCursor) {
    ASSERT_TRUE(m_shuttle.bInit());
    // Pairs of a key and the screen number iOnKey returns for it. A modifier is OR-ed into the key
    // code.
    const std::pair<int32_t, int32_t> kKeys[] = {
        {KEY_ENTER, 145}, {KEY_F8, 172}, {KEY_F9, 173}, {KEY_CTRL | KEY_F5, 351}};
    for (const auto& [iKey, iScreen] : kKeys) {
        // A fresh board for each key, since the alert appended below would otherwise spoil the
        // next key's empty-ring check.
        C_AlarmPVQuoManager b(&m_shuttle, &m_src);
        vReady(b);
        EXPECT_EQ(b.iOnKey(iKey), 0) << iKey;
        vAppendPVRing(b.m_vKinds[0].tRing, tAlert(2330));
        EXPECT_EQ(b.iOnKey(iKey), iScreen) << iKey;
        EXPECT_EQ(m_shuttle.m_CurStock.tKey.wCode(), 2330);
    }
}

TEST_F(PriceVolumeBoard, CtrlTabWrapsAndLCyclesTheLowerStrip) {
    C_AlarmPVQuoManager b(&m_shuttle, &m_src);
    vReady(b);
    // Starts at the tab before the last, so two presses show both a plain step and the wrap: 7 to
    // 8, then 8 to 0.
    b.m_iCurrentTab = 7;
    EXPECT_EQ(b.iOnKey(KEY_CTRL | KEY_TAB), 0);
    EXPECT_EQ(b.m_iCurrentTab, 8);
    EXPECT_EQ(b.m_oGrid.m_pEntity->m_tLeaderColumn.HeaderText, "跌停打開");
    EXPECT_EQ(b.iOnKey(KEY_CTRL | KEY_TAB), 0);
    EXPECT_EQ(b.m_iCurrentTab, 0);
    // The rows point at the tab's own ring rather than at a copy, so a tab change has to repoint
    // them as well as retitle the leader column.
    EXPECT_EQ(b.m_oRows.m_pList, &b.m_vKinds[0].tRing);
    EXPECT_EQ(b.m_oGrid.m_pEntity->m_tLeaderColumn.HeaderText, "創今高");
    // The list opens with the mode before the first press, which is 5 on a board without saved
    // settings. Six presses then give 0, 1, 2, 3, 4 and 5, a full round of six modes.
    std::vector<int32_t> v{b.m_iLowerMode};
    for (int i = 0; i < 6; ++i) {
        b.iOnKey('L');
        v.push_back(b.m_iLowerMode);
    }
    EXPECT_EQ(v, (std::vector<int32_t>{5, 0, 1, 2, 3, 4, 5}));
}

TEST_F(PriceVolumeBoard, EscapeDuringALayoutSwitchLeavesTheRecordAsItWas) {
    for (bool bSwitch : {false, true}) {
        C_AlarmPVQuoManager b(&m_shuttle, &m_src);
        vReady(b);
        // Type 1 differs from the 36 that a normal ESC writes, so the two outcomes can be told
        // apart. The key returns 101 in both cases.
        b.m_oRecord.bSetQuoType(1);
        g_tCycle.byLayoutReload = bSwitch ? 1 : 0;
        EXPECT_EQ(b.iOnKey(KEY_ESC), 101);
        EXPECT_EQ(b.m_oRecord.iGetQuoType(), bSwitch ? 1 : 36) << bSwitch;
    }
}

TEST_F(PriceVolumeBoard, FontKeyRebuildsTheBoardEvenWhenCancelled) {
    C_AlarmPVQuoManager b(&m_shuttle, &m_src);
    vReady(b);
    // Posted ahead because the font dialog reads its keys while iOnKey is still running; a key
    // posted after the call would come too late to end it.
    bPostKey(KEY_ESC, 0);
    // The return value is this board's own screen number, so the board is entered anew although
    // ESC left the font size at 20.
    EXPECT_EQ(b.iOnKey('U'), 325);
    EXPECT_EQ(b.m_iFontSize, 20);
}

TEST_F(PriceVolumeBoard, TheColumnDialogStartsTheGridAtItsFirstColumnAfterEnterAndDefaults) {
    struct T_Case {
        int32_t iKey;      // how the dialog ends: ENTER 0, 'R' 2, ESC 1
        int32_t iBegin;    // the grid's first shown column afterwards
    };
    const T_Case aCases[] = {{KEY_ENTER, 0}, {'R', 0}, {KEY_ESC, 2}};
    for (const T_Case& c : aCases) {
        C_AlarmPVQuoManager b(&m_shuttle, &m_src);
        vReady(b);
        // This reference is used again after iOnKey, so the test relies on the column dialog
        // keeping the same entity object.
        N_GUI::N_Controls::C_GridViewEntity& e = *b.m_oGrid.m_pEntity;
        // Column 2 is set beforehand so that a 0 afterwards proves a reset, and a 2 after ESC
        // proves that nothing was touched.
        e.vSetAttribute("標題起始欄位", 2);
        ASSERT_EQ(e.iGetAttribute("標題起始欄位"), 2);
        bPostKey(c.iKey, 0);
        EXPECT_EQ(b.iOnKey('-'), 0);
        EXPECT_EQ(e.iGetAttribute("標題起始欄位"), c.iBegin) << c.iKey;
    }
}

// The typed-code resolver, noting the commodity each code is read beside.
class C_ContextKeyinServices : public N_Frame::I_KeyinServices {
public:
    // Notes the text and the context's code, then returns an empty result, so no commodity is
    // found for the typed text.
    N_Frame::T_TypedCommodity tCommodityFromText(const std::string& s, const T_StockInfoKeys& tContext) override {
        m_vAsked.emplace_back(s, tContext.wCode());
        return {};
    }
    bool bMappingHasSymbol(const std::string&, const std::string&) override { return false; }
    bool bFindIdentifier(const std::string&, const std::string&, int32_t&) override { return false; }
    void vBuildBrokerIndexes() override {}
    void vRestartSession() override {}
    bool bNameTablesLoaded() override { return true; }
    int iFindCategoryByCode(const std::string&) override { return -1; }
    bool bFirstStockOfCategory(int, T_CommodityLocator&) override { return false; }
    bool bFirstStockByCodePrefix(const std::string&, T_CommodityLocator&) override { return false; }
    // Hands the text back unchanged, so this service cannot alter a typed code.
    std::string sStoredCode(const std::string& s) override { return s; }
    bool bIsPublicIndexCode(const std::string&) override { return false; }
    bool bIsFuture(const T_CommodityLocator&) override { return false; }
    std::string sCodeOf(const T_StockInfoKeys&) override { return std::string(); }
    bool bIndexOfCode(const std::string&, T_CommodityLocator&) override { return false; }
    std::vector<std::pair<std::string, uint16_t>> m_vAsked;
};

TEST_F(PriceVolumeBoard, ATypedCodeIsReadBesideTheAlertUnderTheCursor) {
    ASSERT_TRUE(m_shuttle.bInit());
    C_ContextKeyinServices svc;
    // Registers a pointer to a local object, so it must be cleared before the test returns.
    N_Frame::vSetKeyinServices(&svc);
    C_AlarmPVQuoManager b(&m_shuttle, &m_src);
    vReady(b);
    // The navigator stands on another stock than the alert's.
    T_CommodityLocator loc;
    // 1101 differs from the alert's 2330, so the recorded context shows which of the two stocks
    // was used.
    vSetCommodityKey(loc.tKey, 0, 1101);
    m_shuttle.iSetCurStockKey(loc);
    EXPECT_EQ(b.iOnKey('9'), 0);  // no alert under the cursor: no box
    vAppendPVRing(b.m_vKinds[0].tRing, tAlert(2330));
    // The '3' sent below opens the box and is its first character; the box then takes these queued
    // keys, which makes "3456".
    for (int k : {int{'4'}, int{'5'}, int{'6'}, int{KEY_ENTER}}) bPostKey(k, 0);
    b.iOnKey('3');
    // Cleared ahead of the ASSERT, which would otherwise return on failure with the pointer still
    // registered.
    N_Frame::vSetKeyinServices(nullptr);
    ASSERT_EQ(svc.m_vAsked.size(), 1u);
    EXPECT_EQ(svc.m_vAsked[0].first, "3456");
    EXPECT_EQ(svc.m_vAsked[0].second, 2330);
}

TEST_F(PriceVolumeBoard, CursorMovesSendBothLinksWithTheirNul) {
    g_tConfig.bQuoControl = true;
    N_System::N_Channel::C_Channel links;
    // The listener is open before the first cursor key, so a message sent for the empty row would
    // be seen.
    links.iOpenListener("連動機制#00");
    C_AlarmPVQuoManager b(&m_shuttle, &m_src);
    vReady(b);
    EXPECT_EQ(b.iOnKey(KEY_DOWN), 0);
    EXPECT_FALSE(links.bHasMessage());  // an empty row links nothing
    vAppendPVRing(b.m_vKinds[0].tRing, tAlert(2330));
    b.iOnKey(KEY_HOME);
    const std::string sKey = T_StockInfoKeys::sKeyText(tAlert(2330).tKey);
    // The order matters: each message is taken from the front of the queue, the one with the
    // screen number first.
    const std::string kWant[] = {"走勢畫面,145," + sKey, "技術分析," + sKey};
    for (const std::string& s : kWant) {
        ASSERT_TRUE(links.bHasMessage());
        // Built from pointer and length, because a string made from the pointer alone would stop
        // at the NUL and hide whether it was sent.
        const std::string got(reinterpret_cast<const char*>(links.pFrontData()),
                              static_cast<size_t>(links.iFrontSize()));
        EXPECT_EQ(got, s + std::string(1, '\0'));
        links.vPopFront();
    }
}

TEST_F(PriceVolumeBoard, AVisitsSettingsAndAlertsComeBack) {
    {
        C_AlarmPVQuoManager b(&m_shuttle, &m_src);
        vReady(b);
        // Two steps from tab 0 reach tab 2, and one 'L' turns lower mode 5 into 0, the values
        // expected from the second board.
        b.iOnKey(KEY_CTRL | KEY_TAB);
        b.iOnKey(KEY_CTRL | KEY_TAB);
        b.iOnKey('L');
        // Ring 4 is not the tab on show, so this also proves that alerts of hidden tabs are
        // stored.
        vAppendPVRing(b.m_vKinds[4].tRing, tAlert(1101));
        b.vSaveSettings();
    }  // the destructor writes the store
    C_AlarmPVQuoManager c(&m_shuttle, &m_src);
    vReady(c);
    EXPECT_EQ(c.m_iCurrentTab, 2);
    EXPECT_EQ(c.m_iLowerMode, 0);
    // Alerts are loaded by a call of their own; vReady brings back just the settings.
    c.vLoadAlarmStore();
    ASSERT_EQ(vPVRingOldestFirst(c.m_vKinds[4].tRing).size(), 1u);
    EXPECT_EQ(vPVRingOldestFirst(c.m_vKinds[4].tRing)[0].tKey.wCode(), 1101);
}

// '-' opens the column settings under the board's own name, whose lists let
// a maximum be set on 漲跌 (the lists of an unnamed grid do not).
TEST_F(PriceVolumeBoard, TheColumnSettingsTakeARangeOnTheChangeColumn) {
    g_tConfig.tSelectSwitch.bOn = true;
    C_AlarmPVQuoManager b(&m_shuttle, &m_src);
    vReady(b);
    const std::string sLeader = b.m_oGrid.m_pEntity->m_tLeaderColumn.DataBinding;
    // Counts the DOWN presses needed to reach 漲跌. With a leader column, one ordinary column and
    // then 漲跌, the count starts at 1 and ends at 2.
    int iRow = sLeader.empty() ? 0 : 1;   // the settings list the leader column first
    bool bFound = false;
    for (const N_GUI::N_Controls::T_GridColumn& c : *b.m_oGrid.pGetColumns()) {
        if (c.DataBinding == "漲跌") {
            bFound = true;
            break;
        }
        // The leader was counted at the start, so it is passed over if it turns up among the
        // columns too.
        if (c.DataBinding != sLeader) ++iRow;
    }
    // Without the column, iRow would have run past every row and the keys below would edit the
    // wrong place.
    ASSERT_TRUE(bFound);
    // To the rows, down to 漲跌, its parameters: TAB twice to the maximum,
    // "5", ENTER; ENTER keeps the columns.
    m_pHost->vPost(KEY_TAB);
    for (int i = 0; i < iRow; ++i) m_pHost->vPost(KEY_DOWN);
    m_pHost->vPost('S');
    m_pHost->vPost(KEY_TAB);
    m_pHost->vPost(KEY_TAB);
    m_pHost->vPost(0xFF70, 1, '5');
    m_pHost->vPost('5');
    m_pHost->vPost(KEY_ENTER);
    m_pHost->vPost(KEY_ENTER);
    EXPECT_EQ(b.iOnKey('-'), 0);
    // Starts as a text that differs from an empty maximum, so a missing column can be told from
    // one without a limit.
    std::string sMax = "-";
    for (const N_GUI::N_Controls::T_GridColumn& c : *b.m_oGrid.pGetColumns())
        if (c.DataBinding == "漲跌") sMax = c.strMax;
    EXPECT_EQ(sMax, "5");
}

TEST_F(PriceVolumeBoard, TheMenuTextKeepsItsSpacing) {
    const std::string s = C_AlarmPVQuoManager::sPopupMenuText();
    // Position 0 means that nothing precedes the menu. The literals mix tabs and runs of blanks,
    // and each must match exactly.
    EXPECT_EQ(s.find("<Menu><Item SubMenu='主畫面'\tHotKey=''>\t<Item Return='ESC'\t\tHotKey='ESC'>返回</Item>"), 0u);
    EXPECT_NE(s.find("\t<Item Return='U'\t\t\tHotKey='U'>報價字型設定</Item>"), std::string::npos);
    EXPECT_NE(s.find("<Item Return='HIDE_KEY_TARNFBWEBSITE'     HotKey=''>產品交流FB</Item>"), std::string::npos);
    // Compares the last match with the place where the closing tags must start if nothing follows
    // them.
    EXPECT_EQ(s.rfind("</Item></Menu>"), s.size() - std::strlen("</Item></Menu>"));
}

}  // namespace
