// The user broker group editor: adding in overwrite and insert mode, a
// broker already in the group, deleting, the cursor's last place, and the
// screen's keys with the save question on leaving.
#include "BrokerFixture.h"
#include "support/GuiTestScreen.h"

#include "broker/BrkDefScreen.h"
#include "broker/BrkStkScreen.h"
#include "foundation/KeyCode.h"
#include "foundation/AppFolders.h"
#include "platform/WinPath.h"

namespace {

struct T_AddCase {
    const char* pszWhat;
    std::vector<int32_t> vStart;
    int iCursor;
    bool bInsert;
    int32_t lCode;
    bool bYes;
    std::vector<int32_t> vWant;
    int iWantCursor;
};

TEST(BrkGroupEditTest, AddingAtTheCursor) {
    const T_AddCase kCases[] = {
        {"overwrite on the second of three", {1, 2, 3}, 1, false, 9, false, {1, 9, 3}, 1},
        {"insert on the second of three", {1, 2, 3}, 1, true, 9, false, {1, 9, 2, 3}, 1},
        {"overwrite on the empty slot appends", {1, 2, 3}, 3, false, 9, false, {1, 2, 3, 9}, 4},
        {"insert on the empty slot appends", {1, 2, 3}, 3, true, 9, false, {1, 2, 3, 9}, 3},
        {"overwrite into an empty group", {}, 0, false, 9, false, {9}, 1},
        {"a listed broker moves on yes", {1, 2, 3}, 0, false, 3, true, {3, 1, 2}, 0},
        {"a listed broker stays on no", {1, 2, 3}, 0, false, 3, false, {1, 2, 3}, 0},
        {"a moved broker is inserted in insert mode", {1, 2, 3}, 1, true, 1, true, {2, 1, 3}, 1},
    };
    for (const T_AddCase& c : kCases) {
        T_BrokerGroups g;
        g[0] = c.vStart;
        C_BrkGroupEdit e(g);
        e.m_iCursor = c.iCursor;
        e.m_bInsert = c.bInsert;
        std::vector<std::string> vAsked;
        e.bAdd(c.lCode, [&](const std::string& s) {
            vAsked.push_back(s);
            return c.bYes;
        });
        EXPECT_EQ(e.m_vCurrent, c.vWant) << c.pszWhat;
        EXPECT_EQ(e.m_iCursor, c.iWantCursor) << c.pszWhat;
        const bool bListed = std::find(c.vStart.begin(), c.vStart.end(), c.lCode) != c.vStart.end();
        EXPECT_EQ(vAsked, bListed ? std::vector<std::string>{"取代現有券商?"} : std::vector<std::string>{})
            << c.pszWhat;
    }
}

TEST(BrkGroupEditTest, DeletingSwitchingGroupsAndTheLastCursorPlace) {
    T_BrokerGroups g;
    g[0] = {1, 2, 3};
    g[5] = {7};
    C_BrkGroupEdit e(g);
    e.m_iCursor = 1;
    e.vDelete();
    EXPECT_EQ(e.m_vCurrent, (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(e.m_iCursor, 1);
    e.m_iCursor = 2;
    e.vBackspace();
    EXPECT_EQ(e.m_vCurrent, (std::vector<int32_t>{1}));
    EXPECT_EQ(e.m_iCursor, 1);
    e.vShowGroup(5);
    EXPECT_EQ(e.m_vCurrent, (std::vector<int32_t>{7}));
    EXPECT_EQ(e.m_aGroups[0], (std::vector<int32_t>{1}));   // stored on the switch
    std::vector<int32_t> v;
    for (int i = 0; i < 60; ++i) v.push_back(0x1000 + i);
    e.m_vCurrent = v;
    e.vMoveCursor(100);
    EXPECT_EQ(e.m_iCursor, 39);
    // Appending at the last place keeps the cursor there.
    e.m_vCurrent.resize(39);
    e.m_iCursor = 39;
    e.bAdd(0x9999, nullptr);
    EXPECT_EQ(e.m_iCursor, 39);
    EXPECT_EQ(e.m_vCurrent.size(), 40u);
}

TEST(BrkGroupEditTest, MenuTextIsByteExact) {
    EXPECT_EQ(N_BRKDEF::sBrkDefMenuText(),
              "<Menu>    <Item Return='ESC' HotKey='ESC'>返回</Item><Item SubMenu='券商進出統計表'\tHotKey=''>    "
              "<Item Return='A' HotKey='A'>個股券商選股排行</Item>    <Item Return='B' HotKey='B'>主力選股排行</Item>    "
              "<Item Return='C' HotKey='C'>自營商選股排行</Item>    <Item Return='D' HotKey='D'>券商選股排行</Item>"
              "</Item>    <Item Return='TAB' HotKey='TAB'>作用視窗切換</Item></Menu>");
}

class BrkDefScreenTest : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    void SetUp() override {
        C_GuiScreenTest::SetUp();
        vMakeRoot();
        m_tSaved = rBrokerConvertEnv();
        rBrokerConvertEnv().fnSkipStock = [](const std::string&) { return false; };
        rBrokerConvertEnv().fnPollScreen = [] {};
        vWrite("20240305.BK0", sBk0Bytes("20240305",
                                         {{"1020", "合庫", "1", "1", "2", "1", "1"},
                                          {"9A00", "模擬券商9A00", "1", "1", "2", "1", "1"}},
                                         {}));
        ASSERT_TRUE(bConvertBrokerFile("20240305.BK0"));
        N_BRKBRK::vResetBrkScreenEnv();
        N_BRKBRK::rBrkScreenEnv().fnAskYesNo = [this](const std::string& s) {
            m_vAsked.push_back(s);
            return s == "確定儲存嗎?" ? m_bSave : m_bReplace;
        };
    }
    void TearDown() override {
        N_BRKBRK::vResetBrkScreenEnv();
        rBrokerConvertEnv() = m_tSaved;
        vRemoveRoot();
        C_GuiScreenTest::TearDown();
    }
    std::string sFile() const {
        std::ifstream in(N_Platform::sNativePath(sFirstWindowFile("BRKDEF.DAT", true)), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void vKeys(std::initializer_list<int> l) {
        for (int k : l) m_pHost->vPost(k);
    }
    T_BrokerConvertEnv m_tSaved;
    std::vector<std::string> m_vAsked;
    bool m_bSave = true;
    bool m_bReplace = true;
};

TEST_F(BrkDefScreenTest, LeavingWithDAndNoKeepsTheFileAndOpens215) {
    T_BrokerGroups g;
    g[1] = {0x1020};
    ASSERT_TRUE(bSaveBrokerGroups(g));
    const std::string sBefore = sFile();
    m_bSave = false;
    // TAB twice to the broker list, ENTER adds 1020 to group 0, D leaves.
    vKeys({KEY_TAB, KEY_TAB, KEY_ENTER, 'D'});
    EXPECT_EQ(N_BRKDEF::iBrkDefMain(), 215);
    EXPECT_EQ(m_vAsked, (std::vector<std::string>{"確定儲存嗎?"}));
    EXPECT_EQ(sFile(), sBefore);
}

// A click on the mode label " OVR " at the top right switches to insert mode
// as INS does: ENTER then inserts the broker before the cursor's instead of
// writing over it; a click beside the label changes nothing.
TEST_F(BrkDefScreenTest, AClickOnTheModeLabelSwitchesInsertAsInsDoes) {
    const int F = iGetFontSize(), W = iGetScreenWidth();
    struct T_Case {
        const char* pszWhat;
        std::vector<std::vector<int>> vBefore;   // events before TAB TAB ENTER ESC
        std::vector<int32_t> vWant;
    };
    const T_Case kCases[] = {
        {"overwrite at first", {}, {0x1020}},
        {"a click on the label", {{MOUSE_LBUTTON_DOWN, 0, W - 4 * F + F, F + F / 2}}, {0x1020, 0x9A00}},
        {"INS", {{KEY_INS}}, {0x1020, 0x9A00}},
        {"two clicks on the label", {{MOUSE_LBUTTON_DOWN, 0, W - 4 * F + F, F + F / 2}, {MOUSE_LBUTTON_DOWN, 0, W - 4 * F + F, F + F / 2}}, {0x1020}},
        {"a click left of the label", {{MOUSE_LBUTTON_DOWN, 0, W - 4 * F - 4, F + F / 2}}, {0x1020}},
    };
    for (const T_Case& c : kCases) {
        T_BrokerGroups g;
        g[0] = {0x9A00};
        ASSERT_TRUE(bSaveBrokerGroups(g));
        for (const auto& e : c.vBefore) m_pHost->vPost(e[0], e.size() > 1 ? e[1] : 0, e.size() > 2 ? e[2] : 0, e.size() > 3 ? e[3] : 0);
        vKeys({KEY_TAB, KEY_TAB, KEY_ENTER, KEY_ESC});
        EXPECT_EQ(N_BRKDEF::iBrkDefMain(), 101) << c.pszWhat;
        ASSERT_TRUE(bLoadBrokerGroupsForEdit(g));
        EXPECT_EQ(g[0], c.vWant) << c.pszWhat;
    }
}

TEST_F(BrkDefScreenTest, EnterAddsTheBrokerAndLettersEToJShowGroupsFourToNine) {
    // Group 0 gets 1020, F shows group 5, which gets 9A00 (END, the last broker); ESC saves on yes.
    vKeys({KEY_TAB, KEY_TAB, KEY_ENTER, 'F', KEY_END, KEY_ENTER, KEY_ESC});
    EXPECT_EQ(N_BRKDEF::iBrkDefMain(), 101);
    T_BrokerGroups g;
    ASSERT_TRUE(bLoadBrokerGroupsForEdit(g));
    EXPECT_EQ(g[0], (std::vector<int32_t>{0x1020}));
    EXPECT_EQ(g[5], (std::vector<int32_t>{0x9A00}));
    std::vector<std::string> v;
    ASSERT_TRUE(bLoadUserBrokerGroup(v, 995));
    EXPECT_EQ(v, (std::vector<std::string>{"9A00"}));
}

// The cursor of the list that has the keys stands on blue (colour 1), the
// cursors of the other two lists on grey (colour 7); TAB moves the keys
// from the group's brokers to the groups and to all brokers.
TEST_F(BrkDefScreenTest, TheFocusedListsCursorIsBlueTheOthersGrey) {
    T_BrokerGroups g;
    g[0] = {0x1020};
    ASSERT_TRUE(bSaveBrokerGroups(g));
    const int F = iGetFontSize(), W = iGetScreenWidth(), H = iGetScreenHeight();
    // Inside each list's frame: the group's brokers, the groups, all brokers.
    const int aRect[3][4] = {{12, 2 * F + 2, W - 12, 6 * F + 38},
                             {12, 6 * F + 42, 8 * F + 16, H - 12},
                             {8 * F + 20, 6 * F + 42, W - 12, H - 12}};
    for (int iFocus = 0; iFocus < 3; ++iFocus) {
        vClear(0);
        for (int i = 0; i < iFocus; ++i) vKeys({KEY_TAB});
        vKeys({KEY_ESC});
        EXPECT_EQ(N_BRKDEF::iBrkDefMain(), 101);
        for (int v = 0; v < 3; ++v) {
            const auto& r = aRect[v];
            const int iBlue = iCount(r[0], r[1], r[2], r[3], 1), iGrey = iCount(r[0], r[1], r[2], r[3], 7);
            if (v == iFocus) {
                EXPECT_GT(iBlue, 0) << "focus " << iFocus << " list " << v;
                EXPECT_EQ(iGrey, 0) << "focus " << iFocus << " list " << v;
            } else {
                EXPECT_EQ(iBlue, 0) << "focus " << iFocus << " list " << v;
                EXPECT_GT(iGrey, 0) << "focus " << iFocus << " list " << v;
            }
        }
    }
}

// The title "自  定  券  商" stands in a blue box at the top.
TEST_F(BrkDefScreenTest, TheTitleStandsInItsBox) {
    const int F = iGetFontSize(), W = iGetScreenWidth();
    vKeys({KEY_ESC});
    EXPECT_EQ(N_BRKDEF::iBrkDefMain(), 101);
    EXPECT_EQ(sReadText(W / 2 - 4 * F, 2, 14, F, 15), "自  定  券  商");
    // Blue all round the title: before it, after it and below its glyph row.
    EXPECT_GT(iCount(W / 2 - 4 * F - F / 2 + 2, 1, W / 2 - 4 * F - 1, F + 3, 1), 0);
    EXPECT_GT(iCount(W / 2 + 3 * F + 1, 1, W / 2 + 3 * F + F / 2 - 2, F + 3, 1), 0);
    EXPECT_GT(iCount(W / 2 - 4 * F, F + 2, W / 2 + 3 * F, F + 3, 1), 0);
}

}  // namespace
