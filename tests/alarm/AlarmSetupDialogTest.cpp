// The alarm manager over a session without a kernel on a stored ALARM.SET,
// on a 1024 x 768 headless screen with font 16; what its keys open is
// recorded through the dialog's seams.
#include "support/DialogTestHost.h"
#include "FakeResultServices.h"
#include "alarm/AlarmManager.h"
#include "alarm/AlarmSettingFile.h"
#include "alarm/AlarmSetupDialog.h"
#include "alarm/AlarmStockStore.h"
#include "foundation/AppFolders.h"
#include "foundation/KeyCode.h"
#include "gui/TextBase.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace N_TarnAlarm;
namespace fs = std::filesystem;

// Types 0 to 4 pick a name from kaszGroupTypes, and a higher number gives 其他 without reading past
// the table. The tests below use 1 for trend lines, 2 for the basic group and 4 for a hidden one.
// The index text ends in the type, such as 00000003 for 3.
N_Alarm::T_AlarmGroup tSetupGroup(const char* pszName, int iType, std::vector<N_Alarm::T_AlarmCondition> v = {}) {
    N_Alarm::T_AlarmGroup g;
    g.Name = pszName;
    g.Type = iType < 5 ? N_Alarm::kaszGroupTypes[iType] : "其他";
    g.Index = "0000000" + std::to_string(iType);
    g.Conditions = std::move(v);
    return g;
}

// Text, ID and identifier all come from pszText, so two conditions built with the same text share
// an identifier. The file name is a user strategy's, neither the built-in nor the trend-line one.
N_Alarm::T_AlarmCondition tSetupCondition(const char* pszText, std::vector<double> vArgs, N_Alarm::T_TextSet sStocks) {
    N_Alarm::T_AlarmCondition c;
    c.DecFile = "USERDEC\\a.DEC";
    c.DecCondID = pszText;
    c.Text = pszText;
    c.AlarmConditionID = std::string("id") + pszText;
    c.Argument = std::move(vArgs);
    c.StockID = std::move(sStocks);
    return c;
}

// Hosts the dialog with its outside calls replaced by recorders. A test sets the answers (m_sName,
// m_iSeconds, m_vAnswers), sends keys or a script, then compares m_vLog, the list texts or the
// files written. Groups must be stored before pDialog is called, since the new dialog already
// shows them.
class AlarmSetupDialog : public guitest::C_DialogTest {
protected:
    void SetUp() override {
        guitest::C_DialogTest::SetUp();
        vSetAlarmResultServices(&m_tServices);
        // Logs the direct flag and both filters as they are when the save begins, then runs the
        // real save, so that tests can read the file afterwards.
        vSetAlarmManagerSaver([this](N_Alarm::T_AlarmManagerSession& s) {
            m_vLog.push_back("save direct=" + std::to_string(s->m_bDirect) + " marks=" +
                             std::to_string(s->m_iGroupFilter) + "," + std::to_string(s->m_iConditionFilter));
            return s.bSaveSequence();
        });
    }
    // The hooks hold this fixture's address, so they are cleared before the base class is torn
    // down and the fixture goes away.
    void TearDown() override {
        vSetAlarmManagerSaver(nullptr);
        vSetAlarmConditionEditor(nullptr);
        vSetAlarmResultServices(nullptr);
        guitest::C_DialogTest::TearDown();
    }
    void vStore(const N_Alarm::T_AlarmGroupList& v, int32_t iTimer = 0) {
        // The folder has to exist before the file can be written into it.
        fs::create_directories(N_Platform::sNativePath("UserAlam"));
        ASSERT_TRUE(N_Alarm::bWriteAlarmSettingFile(".\\UserAlam\\ALARM.SET", iTimer, v));
    }
    // The read's result isn't checked here; callers that must know whether it succeeded call
    // bReadAlarmSettingFile themselves.
    N_Alarm::T_AlarmGroupList vStored() {
        int32_t i = 0;
        N_Alarm::T_AlarmGroupList v;
        N_Alarm::bReadAlarmSettingFile(".\\UserAlam\\ALARM.SET", i, v);
        return v;
    }
    // Builds a dialog over a session without a kernel. The session's folder is set before
    // ownership passes to the dialog, and the seams are filled before any key is sent. The seams
    // capture the fixture, so the dialog must not outlive the test.
    std::unique_ptr<C_AlarmSetupDialog> pDialog() {
        auto s = std::make_unique<N_Alarm::T_AlarmManagerSession>(nullptr);
        (*s)->vAlarmManSetFolder(".\\UserAlam\\");
        auto d = std::make_unique<C_AlarmSetupDialog>(std::move(s));
        d->m_sAlarmStockFile = ".\\UserAlam\\1G_ALARM.DAT";
        d->m_fnAskGroupName = [this](std::string& s) {
            m_vLog.push_back("name [" + s + "]");
            // An empty m_sName plays the cancelled dialog, leaving the name as it was.
            if (m_sName.empty()) return false;
            s = m_sName;
            return true;
        };
        d->m_fnAskDisplayTime = [this](int32_t& i) {
            m_vLog.push_back("time " + std::to_string(i));
            // Zero seconds is both the fixture's initial value and a legal answer; m_bTimeAnswered
            // tells the two apart.
            if (m_iSeconds == 0 && !m_bTimeAnswered) return false;
            i = m_iSeconds;
            return true;
        };
        d->m_fnShowTest = [this](C_DataSetTableBody&) { m_vLog.push_back("test"); };
        d->m_fnShowHistory = [this](C_DataSetTableBody&) { m_vLog.push_back("history"); };
        d->m_fnShowMenu = [this](int32_t, int32_t, const std::string& sMenu) {
            m_sMenuText = sMenu;
            // Answers are used up from the front, one for each menu shown. With none left the menu
            // returns an empty string, as if closed without a choice.
            if (m_vAnswers.empty()) return std::string();
            std::string s = m_vAnswers.front();
            m_vAnswers.erase(m_vAnswers.begin());
            return s;
        };
        d->vSetRect(0, 0, 1024, 768);
        d->vFocusGroups();
        return d;
    }
    static std::vector<std::string> vTexts(const C_SelectListBox& l) {
        std::vector<std::string> v;
        for (int i = 0; i < l.iGetCount(); ++i) v.push_back(l.sGetText(i));
        return v;
    }
    // Texts and marks are two lists with a cursor each, so both are moved to the same row before
    // the focus is set again.
    static void vSelect(C_AlarmSetupDialog& d, int r) {
        d.m_oGroups.m_oTexts.iSetCurSel(r);
        d.m_oGroups.m_oMarks.iSetCurSel(r);
        d.vFocusGroups();
    }
    alarmtest::C_FakeResultServices m_tServices;
    std::vector<std::string> m_vLog;
    std::string m_sName;
    int32_t m_iSeconds = 0;
    bool m_bTimeAnswered = false;  // 0 typed rather than the dialog cancelled
    std::vector<std::string> m_vAnswers;
    std::string m_sMenuText;
};

// Nothing is stored, so the cursor starts on the add item. The four keys are still reported as
// handled, although the focus stays on the group list and no seam is reached.
TEST_F(AlarmSetupDialog, WithoutGroupsOnlyTheAddItemAndNothingToTestOrRecompute) {
    auto d = pDialog();
    EXPECT_EQ(vTexts(d->m_oGroups), std::vector<std::string>{"<< 新增群組 >>"});
    EXPECT_EQ(d->m_oConditions.iGetCount(), 0);
    EXPECT_TRUE(d->m_bAddGroupCurrent);
    for (int32_t k : {int32_t(KEY_RIGHT), int32_t('G'), int32_t('H'), int32_t('R')}) {
        EXPECT_TRUE(d->iOnDialogKey(k)) << k;
        EXPECT_EQ(d->m_iFocusList, 1);
    }
    // The streamed front() runs only if the expectation fails, that is, when the log has an entry;
    // it isn't evaluated on an empty vector.
    EXPECT_TRUE(m_vLog.empty()) << m_vLog.front();
}

TEST_F(AlarmSetupDialog, EnterOnTheAddItemAppendsAUserGroupOnlyThere) {
    vStore({tSetupGroup("預設", 3), tSetupGroup("趨勢", 1)});
    auto d = pDialog();
    m_sName = "我的";
    // With two stored groups the add item is row 2. The new group takes that row and pushes the
    // add item down to row 3.
    vSelect(*d, 2);
    d->iOnDialogKey(KEY_ENTER);
    ASSERT_EQ(vTexts(d->m_oGroups), (std::vector<std::string>{"預設", "趨勢", "我的", "<< 新增群組 >>"}));
    EXPECT_EQ(d->m_oGroups.m_vValues[2], 2);
    // ENTER and DEL on the other types change nothing.
    for (int r : {0, 1}) {
        vSelect(*d, r);
        // Cleared inside the loop, because the log still holds the name question from adding the
        // group.
        m_vLog.clear();
        d->iOnDialogKey(KEY_ENTER);
        d->iOnDialogKey(KEY_DEL);
        EXPECT_TRUE(m_vLog.empty()) << r;
        EXPECT_EQ(d->m_oGroups.iGetCount(), 4);
    }
    // On the user group: renamed, then deleted.
    vSelect(*d, 2);
    m_sName = "改名";
    d->iOnDialogKey(KEY_ENTER);
    // The name seam is handed the present name, so a rename starts from the old text.
    EXPECT_EQ(m_vLog.back(), "name [我的]");
    EXPECT_EQ(d->m_oGroups.sGetText(2), "改名");
    d->iOnDialogKey(KEY_DEL);
    EXPECT_EQ(vTexts(d->m_oGroups), (std::vector<std::string>{"預設", "趨勢", "<< 新增群組 >>"}));
    // Destroying the dialog without a modal run must not write, so the file still has the two
    // groups stored at the start.
    d.reset();
    EXPECT_EQ(vStored().size(), 2u) << "nothing saved without leaving";
}

TEST_F(AlarmSetupDialog, HiddenGroupsOnlyWhileCtrlE) {
    // The hidden group sits between two visible ones to show that Ctrl+E reveals it in its stored
    // place and not at the end.
    vStore({tSetupGroup("a", 0), tSetupGroup("hidden", 4), tSetupGroup("b", 0)});
    auto d = pDialog();
    const std::vector<std::string> vShown{"a", "b", "<< 新增群組 >>"};
    EXPECT_EQ(vTexts(d->m_oGroups), vShown);
    d->iOnDialogKey(KEY_CTRL | 'E');
    EXPECT_EQ(vTexts(d->m_oGroups), (std::vector<std::string>{"a", "hidden", "b", "<< 新增群組 >>"}));
    d->iOnDialogKey(KEY_CTRL | 'E');
    EXPECT_EQ(vTexts(d->m_oGroups), vShown);
}

TEST_F(AlarmSetupDialog, BasicGroupKeepsTheFocusAndItsSwitchReachesTheAlarmStockFile) {
    vStore({tSetupGroup("警示股設定", 2, {tSetupCondition("成交價高於", {600}, {"02330"})})});
    // Writes an alarm-stock file from a default table first, so the switch has a table and a
    // column to be written to.
    N_OldAlarmUserInterface::C_AlarmStockTable t;
    C_DataSet ds;
    t.vFillSet(ds);
    ASSERT_TRUE(N_OldAlarmUserInterface::bSaveAlarmStockFile(".\\UserAlam\\1G_ALARM.DAT", ds));
    auto d = pDialog();
    // For the basic group neither the key nor a direct focus call reaches the condition list; the
    // focus stays on list 1.
    d->iOnDialogKey(KEY_RIGHT);
    EXPECT_EQ(d->m_iFocusList, 1);
    d->vFocusConditions();  // a click
    EXPECT_EQ(d->m_iFocusList, 1);
    // Clearing the mark writes to the file at once: it is read back below while the dialog is
    // still open and hasn't been left.
    d->m_oGroups.vSetMark(0, false);
    C_DataSet back;
    ASSERT_TRUE(N_OldAlarmUserInterface::bLoadAlarmStockFile(".\\UserAlam\\1G_ALARM.DAT", back));
    C_DataSetTable* s = back.pFindTable("警示股設定");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(C_DataSetCell(s, s->pBody()->iFindColumn("開關"), 0).iGetInt16(), 0);
    // A condition's check toggle is undone at once.
    d->m_oConditions.vSetMark(0, false);
    EXPECT_TRUE(d->m_oConditions.bIsMarked(0));
}

// On a node of the LAN edition the basic group's switch and the display
// time go into the node's own 1G_ALARM.DAT, the one the alarm-stock grid
// reads and writes, not into the shared folder's.
TEST_F(AlarmSetupDialog, ALanNodeWritesItsOwnAlarmStockFile) {
    class C_Node : public I_FolderEnvironment {
    public:
        bool bNetworkMode() const override { return true; }
        std::string sNodeFolder() const override { return "AB12\\"; }
        int iScreenCount() const override { return 1; }
        int iCurrentScreenIndex() const override { return 0; }
    } tNode;
    // The environment is in place while session and dialog are built and withdrawn before the
    // check, so the path must have been fixed during construction. tNode is local, which is why
    // its address is taken out again.
    vSetFolderEnvironment(&tNode);
    auto s = std::make_unique<N_Alarm::T_AlarmManagerSession>(nullptr);
    C_AlarmSetupDialog d(std::move(s));
    vSetFolderEnvironment(nullptr);
    EXPECT_EQ(d.m_sAlarmStockFile, "AB12\\UserAlam\\1G_ALARM.DAT");
}

TEST_F(AlarmSetupDialog, TrendLineGroupHasNoAddItemRefusesEnterAndDeletes) {
    N_Alarm::T_AlarmCondition c = tSetupCondition("趨勢線一", {1, 2}, {"02330"});
    c.DecFile = N_Alarm::kszTrendLineFile;
    vStore({tSetupGroup("趨勢", 1, {c, tSetupCondition("趨勢線二", {}, {})})});
    // Installed only to record: had ENTER opened an editor, "edit" would be in the log. Returning
    // false would leave the condition unchanged.
    vSetAlarmConditionEditor([this](T_ConditionInfo&) {
        m_vLog.push_back("edit");
        return false;
    });
    auto d = pDialog();
    // Rows of a trend-line group show the bare text. The first has a code and arguments and the
    // second has neither, yet no code, no dashes and no parentheses appear. The second also has
    // another file name, so the group's type decides this.
    EXPECT_EQ(vTexts(d->m_oConditions), (std::vector<std::string>{"趨勢線一", "趨勢線二"}));
    d->iOnDialogKey(KEY_RIGHT);
    ASSERT_EQ(d->m_iFocusList, 2);
    d->iOnDialogKey(KEY_ENTER);
    EXPECT_TRUE(m_vLog.empty());
    d->iOnDialogKey(KEY_DEL);
    EXPECT_EQ(vTexts(d->m_oConditions), std::vector<std::string>{"趨勢線二"});
}

TEST_F(AlarmSetupDialog, DisplayTime) {
    vStore({tSetupGroup("a", 0)}, 0);
    N_OldAlarmUserInterface::C_AlarmStockTable t;
    C_DataSet ds;
    t.vFillSet(ds);
    ASSERT_TRUE(N_OldAlarmUserInterface::bSaveAlarmStockFile(".\\UserAlam\\1G_ALARM.DAT", ds));
    auto d = pDialog();
    EXPECT_EQ(d->m_aButtons[0].m_sText, "顯示(T)");
    // The stored timer is 0, yet the seam is offered 3. Its answer counts as cancelled, because
    // m_iSeconds is 0 and m_bTimeAnswered is still false.
    d->iOnDialogKey('T');
    EXPECT_EQ(m_vLog, std::vector<std::string>{"time 3"});
    m_iSeconds = 25;
    d->iOnDialogKey('T');
    EXPECT_EQ(d->m_aButtons[0].m_sText, "顯示25秒(T)");
    // The seconds are already in the alarm-stock file before the dialog is left, whereas ALARM.SET
    // gets its timer on leaving.
    C_DataSet back;
    ASSERT_TRUE(N_OldAlarmUserInterface::bLoadAlarmStockFile(".\\UserAlam\\1G_ALARM.DAT", back));
    N_OldAlarmUserInterface::C_AlarmStockTable u;
    u.bLoadFromSet(back);
    EXPECT_EQ(u.m_iDisplaySeconds, 25);
    // 0 is taken: the button shows no seconds, the timers hold 0.
    m_iSeconds = 0;
    m_bTimeAnswered = true;
    d->iOnDialogKey('T');
    EXPECT_EQ(d->m_aButtons[0].m_sText, "顯示(T)");
    ASSERT_TRUE(N_OldAlarmUserInterface::bLoadAlarmStockFile(".\\UserAlam\\1G_ALARM.DAT", back));
    N_OldAlarmUserInterface::C_AlarmStockTable z;
    z.bLoadFromSet(back);
    EXPECT_EQ(z.m_iDisplaySeconds, 0);
    // Leaving with ESC saves and returns true; the zero must arrive in ALARM.SET as a timer of 0
    // and not as the preset 3.
    vScript({{KEY_ESC}});
    EXPECT_TRUE(d->bDoModal());
    int32_t iZeroTimer = -1;
    N_Alarm::T_AlarmGroupList vZero;
    ASSERT_TRUE(N_Alarm::bReadAlarmSettingFile(".\\UserAlam\\ALARM.SET", iZeroTimer, vZero));
    EXPECT_EQ(iZeroTimer, 0);
    m_iSeconds = 25;
    d->iOnDialogKey('T');
    // Leaving saves the timer in milliseconds.
    vScript({{KEY_ESC}});
    EXPECT_TRUE(d->bDoModal());
    int32_t iTimer = 0;
    N_Alarm::T_AlarmGroupList v;
    ASSERT_TRUE(N_Alarm::bReadAlarmSettingFile(".\\UserAlam\\ALARM.SET", iTimer, v));
    // 25 seconds are stored as 25 * 1000 milliseconds.
    EXPECT_EQ(iTimer, 25000);
    // The buttons: half a font height apart, in their order.
    static const char* const kaTexts[7] = {"顯示25秒(T)", "全選(A)", "全取消(C)", "移除(DEL)", "驗證(G)", "歷史(H)", "重整(R)"};
    // Positions are valid here because the modal runs above laid the buttons out. With font 16 the
    // gap between two buttons is 8 pixels.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(d->m_aButtons[i].m_sText, kaTexts[i]);
        if (i > 0) EXPECT_EQ(d->m_aButtons[i].m_iX, d->m_aButtons[i - 1].m_iX + d->m_aButtons[i - 1].m_iWidth + 8);
    }
}

// The wheel over the group list moves its cursor as Ctrl+UP and Ctrl+DOWN
// do; over the condition list it leaves the group list alone.
TEST_F(AlarmSetupDialog, TheWheelOverTheGroupListScrollsIt) {
    N_Alarm::T_AlarmGroupList v;
    for (int i = 0; i < 40; ++i) v.push_back(tSetupGroup(("g" + std::to_string(i)).c_str(), 3));
    vStore(v);
    auto d = pDialog();
    vScript({{KEY_ESC}});
    ASSERT_TRUE(d->bDoModal());   // lays the dialog out on the screen
    const C_SelectListBox& g = d->m_oGroups;
    // The centres are taken after the first modal run, since positions and sizes come from that
    // layout.
    const int gx = g.m_iX + g.m_iWidth / 2, gy = g.m_iY + g.m_iHeight / 2;
    const int cx = d->m_oConditions.m_iX + d->m_oConditions.m_iWidth / 2,
              cy = d->m_oConditions.m_iY + d->m_oConditions.m_iHeight / 2;
    ASSERT_EQ(g.iGetCurSel(), 0);
    // A wheel event carries the mouse position, and that position decides which list it acts on.
    // ESC ends each modal run while the cursor stays where it was.
    vScript({{MOUSE_WHEEL_DOWN, 0, gx, gy}, {KEY_ESC}});
    ASSERT_TRUE(d->bDoModal());
    const int iAfterOne = g.iGetCurSel();
    EXPECT_GT(iAfterOne, 0);
    vScript({{MOUSE_WHEEL_DOWN, 0, cx, cy}, {KEY_ESC}});
    ASSERT_TRUE(d->bDoModal());
    EXPECT_EQ(g.iGetCurSel(), iAfterOne) << "the wheel over the conditions";
    // One step down and one up must cancel out, so the cursor ends on the row it had before.
    vScript({{MOUSE_WHEEL_DOWN, 0, gx, gy}, {MOUSE_WHEEL_UP, 0, gx, gy}, {KEY_ESC}});
    ASSERT_TRUE(d->bDoModal());
    EXPECT_EQ(g.iGetCurSel(), iAfterOne);
    // Ctrl+DOWN moves it the same way.
    N_GUI::T_GuiEvent k;
    k.iKind = N_GUI::GUI_EVENT_KEY;
    k.iCode = KEY_CTRL | KEY_DOWN;
    // Goes straight to the group list's key handler, without the dialog's modal loop.
    d->m_oGroups.vOnKey(&k);
    const int iByKey = g.iGetCurSel();
    // Up comes first this time; the cursor is below the top row, so the step has room and the step
    // down brings it back.
    vScript({{MOUSE_WHEEL_UP, 0, gx, gy}, {MOUSE_WHEEL_DOWN, 0, gx, gy}, {KEY_ESC}});
    ASSERT_TRUE(d->bDoModal());
    EXPECT_EQ(g.iGetCurSel(), iByKey);
}

// Whatever number is typed is taken, as long as its milliseconds fit the
// 32-bit timer; a text without digits is 0.
TEST_F(AlarmSetupDialog, DisplayTimeDialogTakesTheSecondsTheTimerHolds) {
    struct T_Case {
        const char* pszText;  // null: ESC
        bool bResult;
        // The edge is 2147483647 milliseconds: 2147483 seconds make 2147483000 and fit, while
        // 2147484 make 2147484000 and don't. A refused number gives false and leaves the preset 3,
        // exactly as ESC does. Negative numbers follow the same limit.
        int32_t iValue;
    } const kaCases[] = {{"25", true, 25},           {" 7s", true, 7},          {"999", true, 999},
                         {"1000", true, 1000},       {"0", true, 0},            {"-5", true, -5},
                         {"", true, 0},              {"2147483", true, 2147483}, {"-2147483", true, -2147483},
                         {"2147484", false, 3},      {"-2147484", false, 3},    {"999999999", false, 3},
                         {nullptr, false, 3}};
    for (const T_Case& c : kaCases) {
        SCOPED_TRACE(c.pszText ? c.pszText : "ESC");
        C_SetDisplayTimeDialog dlg;
        // A fresh dialog for each case, given -1, so that the value left after a refusal is known
        // to be 3.
        dlg.vSetValue(-1);
        EXPECT_EQ(dlg.sGetInputText(), "3") << "a value not above 0 presets 3";
        if (c.pszText) {
            dlg.m_oEdit.pText()->vSetText(c.pszText, dlg.m_oEdit.pText()->iFindStyle("document.default"));
            dlg.m_oEdit.pText()->vCursorEnd();
        }
        vScript({{c.pszText ? KEY_ENTER : KEY_ESC}});
        EXPECT_EQ(dlg.bDoModal(), c.bResult);
        EXPECT_EQ(dlg.iGetValue(), c.iValue);
    }
}

// The box of 'T': 10 by 2 font heights and 6 pixels, centred, black in a
// frame of colour 14, the caption and the value on its middle row; the
// screen under it comes back when it closes, confirmed or not.
TEST_F(AlarmSetupDialog, TheDisplayTimeBoxAndTheScreenUnderIt) {
    for (const int iKey : {KEY_ENTER, KEY_ESC}) {
        SCOPED_TRACE(iKey);
        // An even fill in colour 3 gives a known background, unlike the box's own colours, to
        // compare with after closing.
        N_GUI::vFillScreenRect(0, 0, 1023, 767, 3);
        const std::vector<uint8_t> vBefore = vSurface();
        C_SetDisplayTimeDialog dlg;
        dlg.vSetValue(25);
        vScript({{iKey}});
        EXPECT_EQ(dlg.bDoModal(), iKey == KEY_ENTER);
        EXPECT_EQ(dlg.m_iWidth, 10 * 16 + 6);
        EXPECT_EQ(dlg.m_iHeight, 2 * 16 + 6);
        // The box is 166 by 38 pixels, which puts its corner at (429, 365).
        EXPECT_EQ(dlg.m_iX, (1024 - 166) / 2);
        EXPECT_EQ(dlg.m_iY, (768 - 38) / 2);
        // The caption as wide as its 16 bytes, the edit box to the frame.
        EXPECT_EQ(dlg.m_oCaption.m_iWidth, 16 * 8);
        // Inside the 3-pixel border the caption takes 128 pixels, so the edit box begins at 560
        // and ends at 592, leaving 32 pixels for the number.
        EXPECT_EQ(dlg.m_oEdit.m_iX, dlg.m_iX + 3 + 128);
        EXPECT_EQ(dlg.m_oEdit.m_iX + dlg.m_oEdit.m_iWidth, dlg.m_iX + 166 - 3);
        ASSERT_FALSE(m_pSnap->m_vShots.empty());
        const size_t n = 0;
        // Row 19 is half the box's height, so these two points lie on the left and right sides of
        // the frame, away from its corners.
        EXPECT_EQ(dwShotAt(n, dlg.m_iX, dlg.m_iY + 19), dwPal(14));
        EXPECT_EQ(dwShotAt(n, dlg.m_iX + 165, dlg.m_iY + 19), dwPal(14));
        EXPECT_EQ(dwShotAt(n, dlg.m_iX + 2, dlg.m_iY + 2), dwPal(0));
        EXPECT_EQ(sShotText(n, dlg.m_oCaption.m_iX, dlg.m_oCaption.m_iY, 16, 15), "訊息停留時間  : ");
        EXPECT_EQ(vSurface(), vBefore) << "the screen under the box is put back";
        EXPECT_EQ(dlg.iGetValue(), 25);
    }
}

TEST_F(AlarmSetupDialog, ConditionRows) {
    // The first character of a stored code isn't shown: 2所有上市股 appears without its 2. Codes are
    // kept sorted, so 01101 precedes 02330 and the row names 1101, with two dots for the rest. No
    // code gives dashes, and 8888 has no name to show.
    vStore({tSetupGroup("a", 0,
                        {tSetupCondition("三陽線翻紅", {}, {"2所有上市股"}),
                         tSetupCondition("三陽線翻紅", {5, 2.5}, {"2所有上市股"}),
                         tSetupCondition("成交價高於", {600}, {"02330", "01101"}),
                         tSetupCondition("總量大於", {}, {}), tSetupCondition("X", {}, {"08888"})})});
    auto d = pDialog();
    EXPECT_EQ(vTexts(d->m_oConditions),
              (std::vector<std::string>{"所有上市股  三陽線翻紅", "所有上市股  三陽線翻紅(5,2.5)",
                                        "1101 台泥..成交價高於(600)", "----  總量大於", "8888  X",
                                        "<< 新增警示條件 >>"}));
    // Six rows but five cache entries: the add item has none, so a row number must be checked
    // before it is used as a cache index.
    ASSERT_EQ(d->m_vCache.size(), 5u);
    EXPECT_EQ(d->m_vCache[1].m_vArguments, (std::vector<double>{5, 2.5}));
    // 'H' on the add item does nothing; on a condition it queries that one.
    d->iOnDialogKey(KEY_RIGHT);
    d->m_oConditions.m_oTexts.iSetCurSel(5);
    d->iOnDialogKey('H');
    EXPECT_TRUE(m_vLog.empty());
    d->m_oConditions.m_oTexts.iSetCurSel(1);
    d->iOnDialogKey('H');
    EXPECT_EQ(m_vLog, std::vector<std::string>{"history"});
}

TEST_F(AlarmSetupDialog, TestAndRecomputeSaveFirst) {
    vStore({tSetupGroup("a", 0, {tSetupCondition("c0", {}, {}), tSetupCondition("c1", {}, {})})});
    auto d = pDialog();
    d->iOnDialogKey('G');
    d->iOnDialogKey('R');
    d->iOnDialogKey(KEY_RIGHT);
    d->m_oConditions.m_oTexts.iSetCurSel(1);
    d->iOnDialogKey('R');
    d->iOnDialogKey('G');
    // On the group list R saves with the group filter alone; on the condition list it adds the
    // condition's row, here 1. The last G logs -1,-1 again, which shows that the filters don't
    // survive a recompute.
    EXPECT_EQ(m_vLog, (std::vector<std::string>{"save direct=0 marks=-1,-1", "test", "save direct=1 marks=0,-1",
                                                "save direct=1 marks=0,1", "save direct=0 marks=-1,-1", "test"}));
}

TEST_F(AlarmSetupDialog, MenuAndLeaving) {
    vStore({tSetupGroup("a", 0)});
    struct T_Case {
        std::vector<std::vector<int>> vScript;
        std::vector<std::string> vAnswers;
        bool bResult, bStocks, bSaved;
    } const kaCases[] = {
        {{{MOUSE_RBUTTON_DOWN, 2, 500, 400}}, {"ESC"}, true, false, true},
        {{{MOUSE_RBUTTON_DOWN, 2, 500, 400}}, {"重新顯示選單", "TAB"}, true, true, true},
        {{{MOUSE_RBUTTON_DOWN, 2, 500, 400}, {KEY_ESC}}, {""}, true, false, true},
        {{{KEY_TAB}}, {}, true, true, true},
        {{{KEY_CLOSING}}, {}, false, false, false},
    };
    for (const T_Case& c : kaCases) {
        SCOPED_TRACE(c.vScript.size() * 10 + c.vAnswers.size());
        auto d = pDialog();
        // The menu seam writes nothing to the log, so after this a non-empty log means that the
        // saver ran.
        m_vLog.clear();
        m_vAnswers = c.vAnswers;
        vScript(c.vScript);
        EXPECT_EQ(d->bDoModal(), c.bResult);
        EXPECT_TRUE(bEndedByScript());
        EXPECT_EQ(d->m_bLeaveToAlarmStocks, c.bStocks);
        EXPECT_EQ(!m_vLog.empty(), c.bSaved);
        // Leftover answers would mean that the menu was shown fewer times than expected.
        EXPECT_TRUE(m_vAnswers.empty());
    }
    EXPECT_NE(m_sMenuText.find("<Item Return='TAB' HotKey='TAB'>警示股設定</Item>"), std::string::npos);
}

TEST_F(AlarmSetupDialog, Panels) {
    vStore({tSetupGroup("a", 0, {tSetupCondition("三陽線翻紅", {5, 2.5}, {"2所有上市股"})})});
    auto d = pDialog();
    vScript({{KEY_ESC}});
    d->bDoModal();
    ASSERT_FALSE(m_pSnap->m_vShots.empty());
    // Frame (10, 26, 1004, 732); buttons from (13, 29), 18 high; the list area
    // from (13, 47) to (1011, 758): 998 wide, 0.3 of it for the groups.
    EXPECT_EQ(d->m_aFrame[0], 10);
    EXPECT_EQ(d->m_aFrame[1], 26);
    EXPECT_EQ(d->m_aGroupPanel[0], 13);
    EXPECT_EQ(d->m_aGroupPanel[1], 47);
    // 998 * 0.3 is 299.4, cut to 299; the condition panel gets the remaining 699, so rounding
    // leaves no gap between the two.
    EXPECT_EQ(d->m_aGroupPanel[2], 299);
    EXPECT_EQ(d->m_aConditionPanel[0], 13 + 299);
    EXPECT_EQ(d->m_aConditionPanel[2], 699);
    EXPECT_EQ(d->m_aGroupPanel[3], 758 - 47);
    const size_t n = 0;
    // At height 400 the four points are the outer frame's left side, the group panel's left side,
    // the line between the panels and the right side at 1011.
    EXPECT_EQ(dwShotAt(n, 10, 400), dwPal(14));
    EXPECT_EQ(dwShotAt(n, 13, 400), dwPal(14));
    EXPECT_EQ(dwShotAt(n, 13 + 299, 400), dwPal(14));
    EXPECT_EQ(dwShotAt(n, 13 + 299 + 699, 400), dwPal(14));
    // Both panels' first rows as drawn: the switched-on group and its condition (marked text 14).
    const N_GUI::N_Controls::C_ListBox& g = d->m_oGroups.m_oTexts;
    const N_GUI::N_Controls::C_ListBox& c = d->m_oConditions.m_oTexts;
    EXPECT_EQ(sShotText(n, g.m_iX, g.m_iY, 8, 14), "a");
    EXPECT_EQ(sShotText(n, c.m_iX, c.m_iY, 40, 14), "所有上市股  三陽線翻紅(5,2.5)");
    // The add item is one font height lower and has no switch, so it is drawn in 15 and not in the
    // marked colour 14.
    EXPECT_EQ(sShotText(n, c.m_iX, c.m_iY + 16, 40, 15), "<< 新增警示條件 >>");
}

}  // namespace

namespace {
TEST(AlarmDisplayTimeText, ReadsLikeADecimalInteger) {
    struct T_Case {
        const char* psz;
        int32_t i;
    } const kaCases[] = {{"25", 25}, {"  7s", 7}, {"-3", -3}, {"+4", 4}, {"", 0}, {"abc", 0}, {"999", 999}, {"1000", 1000}};
    for (const T_Case& c : kaCases) EXPECT_EQ(N_TarnAlarm::iDisplayTimeText(c.psz), c.i) << c.psz;
}
}  // namespace

namespace {

// With no editor installed, ENTER on a condition runs the condition info
// dialog itself: a typed parameter ended with Y lands in the manager.
TEST_F(AlarmSetupDialog, EnterOnAConditionRunsTheConditionDialogWhenNoEditorIsInstalled) {
    // Two arguments, so the test can see that typing changes the first and leaves the second at
    // 20.
    vStore({tSetupGroup("均線", 0, {tSetupCondition("總量大於", {5, 20}, {})})});
    auto d = pDialog();
    ASSERT_EQ(vTexts(d->m_oConditions), (std::vector<std::string>{"----  總量大於(5,20)", "<< 新增警示條件 >>"}));
    d->iOnDialogKey(KEY_RIGHT);
    ASSERT_EQ(d->m_iFocusList, 2);
    const int r = 0;
    d->m_oConditions.m_oTexts.iSetCurSel(r);
    // The two DOWN keys come before the typing. The 2 replaces the 5 and isn't joined to it as 25
    // or 52. Y is sent both as a character and as a key, and ends the dialog with the change
    // accepted.
    vScript({{KEY_DOWN}, {KEY_DOWN}, tChar("2"), tChar("Y"), {'Y'}});
    d->iOnDialogKey(KEY_ENTER);
    // Checked before the result, so that a dialog which didn't end as scripted is reported as such
    // and not just as a wrong argument.
    EXPECT_TRUE(bEndedByScript());
    ASSERT_GT(d->m_vCache.size(), static_cast<size_t>(r));
    EXPECT_EQ(d->m_vCache[static_cast<size_t>(r)].m_vArguments, (std::vector<double>{2, 20}));
}

}  // namespace
