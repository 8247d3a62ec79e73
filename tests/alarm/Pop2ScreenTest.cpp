// The pop-up monitor over fixture day files and a fake pop-up manager: the
// day index and its clean-up, the index line that names no day, the own-stock
// text, the jumps and their codes, the kind switch, the status line and the
// body edges.
#include "support/GuiTestScreen.h"

#include "alarm/PopHistory.h"
#include "alarm/Pop2Screen.h"
#include "alarm/PopupAlarmManager.h"
#include "foundation/KeyCode.h"
#include "platform/WinPath.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdlib.h>

using namespace N_Alarm;
namespace fs = std::filesystem;

namespace {

// Holds the switches as plain members and logs the calls that change the manager's stock list, so
// a test can set a state, send keys and compare both afterwards.
class C_FakePopupManager : public I_PopupAlarmManager {
public:
    bool bAlarmOn() override { return m_bAlarm; }
    void vSetAlarmOn(bool b) override { m_bAlarm = b; }
    bool bMessageOn() override { return m_bMessage; }
    void vSetMessageOn(bool b) override { m_bMessage = b; }
    bool bSoundOn() override { return m_bSound; }
    void vSetSoundOn(bool b) override { m_bSound = b; }
    int32_t iNewLines(int32_t k) override { return m_aNew[k]; }
    void vClearNewLines(int32_t k) override { m_aNew[k] = 0; }
    // The comma operator counts the call and then returns false. m_aShown[0] belongs to this step
    // and m_aShown[1] to the second one, which lets the tests count how many keys each kind of
    // screen waited for.
    bool bShowNextPopup() override { return ++m_aShown[0], false; }
    bool bShowNextPopup2() override { return ++m_aShown[1], false; }
    void vSetUserPop2Alarms(bool b) override { m_vLog.push_back(b ? "alarms on" : "alarms off"); }
    int32_t iLoadPop2StockList() override { return m_vLog.push_back("reload"), 0; }
    bool m_bAlarm = true, m_bMessage = true, m_bSound = false;
    int32_t m_aNew[2] = {0, 0};
    int32_t m_aShown[2] = {0, 0};
    std::vector<std::string> m_vLog;
};

// Stands in for keyboard, menu, day chooser and stock services. Answers are set before a run, and
// what the screen passed in is kept for the checks afterwards.
class C_FakePop2Services : public I_Pop2ScreenServices {
public:
    int32_t iReadKey() override {
        // A used-up script answers ESC, so a key loop that outlives its keys is told to leave. It
        // also keeps front() from being called on an empty deque, which is undefined.
        if (m_dKeys.empty()) return KEY_ESC;
        const int32_t k = m_dKeys.front();
        m_dKeys.pop_front();
        return k;
    }
    int32_t iRunMenu(const std::string& s, bool, int32_t, int32_t) override {
        m_sMenu = s;
        return m_iMenuKey;
    }
    // Reads the index at the moment the chooser would open, which proves the screen wrote it
    // beforehand. An empty m_sPick plays the user who leaves without choosing.
    bool bPickLine(const std::string& sPath, std::string& sOut) override {
        std::ifstream f(N_Platform::sNativePath(sPath), std::ios::binary);
        m_sIndex.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        sOut = m_sPick;
        return !m_sPick.empty();
    }
    // The code is recorded even when it is refused. 9999 is the one code this fake turns down.
    bool bSetCurrentStock(const std::string& s) override {
        m_sCurrent = s;
        return s != "9999";
    }
    void vEditOwnStocks() override { m_vLog.push_back("edit"); }
    bool bOwnStockText(uint16_t, uint16_t wCode, std::string& sName, std::string& sCode) override {
        sName = "N" + std::to_string(wCode);
        sCode = std::to_string(wCode);
        return true;
    }
    void vShowError(const std::string& s) override { m_vLog.push_back("error " + s); }
    // These folders have to match the ones the fixture creates in SetUp: kind 0 reads POPUPHIS,
    // the other kind the nested POP2HIS.
    std::string sHistoryFolder(int32_t iKind) override { return iKind == 0 ? "POPUPHIS\\" : "SYSTEM\\POPUPHIS\\POP2HIS\\"; }
    std::string sSystemFile(const std::string& s) override { return "SYSTEM\\" + s; }

    std::deque<int32_t> m_dKeys;
    int32_t m_iMenuKey = 0;
    std::string m_sMenu, m_sPick, m_sIndex, m_sCurrent;
    std::vector<std::string> m_vLog;
};

// Ten titles, matching the ten cells that sDayRow writes. The day chooser test relies on this when
// it expects 10 columns.
const char* const kszDayTitle =
    "<TITLE><F=10>日期,<F=10>時間,<F=10>股名,<F=10>代號,<F=10>狀態,<F=10>價位,<F=10>漲跌,<F=10>現量,<F=10>總量,"
    "<F=10>昨收量\r\n";

// The date lands in cell 0 and the code in cell 3, the two cells from which the tests recognise a
// row.
std::string sDayRow(int iDay, const char* pszTime, const char* pszCode) {
    return std::to_string(iDay) + "," + pszTime + ",<f=14>股" + pszCode + "," + pszCode +
           ",<f=12>大買,<f=12><b=0>50.5,<f=12>1.0,10,100,90\r\n";
}

// Combines a test screen with a temporary root holding both history folders. The font size is
// fixed because the number of visible rows and columns depends on it.
class Pop2Screen : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    void SetUp() override {
        C_GuiScreenTest::SetUp();
        ASSERT_TRUE(bSetFontSize(16));
        vMakeRoot();
        fs::create_directories(m_sRoot + "/POPUPHIS");
        fs::create_directories(m_sRoot + "/SYSTEM/POPUPHIS/POP2HIS");
        // iPop2Main takes only the kind and the services, so the manager has to be registered
        // globally before a run.
        vSetPopupAlarmManager(&m_tManager);
    }
    void TearDown() override {
        // The registered manager is a member of this fixture. The global pointer is cleared first
        // so that it never outlives the object.
        vSetPopupAlarmManager(nullptr);
        vRemoveRoot();
        C_GuiScreenTest::TearDown();
    }
    void vWrite(const std::string& sRel, const std::string& s) {
        std::ofstream(m_sRoot + "/" + sRel, std::ios::binary) << s;
    }
    std::string sRead(const std::string& sRel) {
        std::ifstream f(m_sRoot + "/" + sRel, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    }
    // The days are written out of order, and each gets an older row for 1101 and a newer one for
    // 2330. Tests can then tell the order of the days from the order within a day.
    void vFiveDays() {
        for (int d : {20260102, 20260105, 20260103, 20260106, 20260107})
            vWrite("POPUPHIS/" + std::to_string(d) + ".POP",
                   std::string(kszDayTitle) + sDayRow(d, "09:00:00", "1101") + sDayRow(d, "10:00:00", "2330"));
    }
    // assign replaces the whole script, so keys left over from an earlier run cannot leak into
    // this one.
    int32_t iRun(int32_t iKind, std::initializer_list<int32_t> l) {
        m_tServices.m_dKeys.assign(l.begin(), l.end());
        return iPop2Main(iKind, m_tServices);
    }

    C_FakePopupManager m_tManager;
    C_FakePop2Services m_tServices;
};

// Writing the index also deletes day files: of five days the three newest stay, and 20260102 and
// 20260103 are removed. POP.POP has no date in its name, so it is neither listed nor deleted.
TEST_F(Pop2Screen, TheIndexKeepsTheThreeNewestDays) {
    vFiveDays();
    vWrite("POPUPHIS/POP.POP", kszDayTitle);
    ASSERT_TRUE(bWriteHistoryIndex("POPUPHIS\\"));
    EXPECT_EQ(sRead("POPUPHIS/HISFILE.IDX"), "2026/01/07\n2026/01/06\n2026/01/05\n全部的資料");
    for (int d : {20260105, 20260106, 20260107}) EXPECT_TRUE(fs::exists(m_sRoot + "/POPUPHIS/" + std::to_string(d) + ".POP"));
    for (int d : {20260102, 20260103}) EXPECT_FALSE(fs::exists(m_sRoot + "/POPUPHIS/" + std::to_string(d) + ".POP"));
    EXPECT_TRUE(fs::exists(m_sRoot + "/POPUPHIS/POP.POP"));
    // Rewritten shorter: nothing of the longer text stays.
    fs::remove(m_sRoot + "/POPUPHIS/20260107.POP");
    ASSERT_TRUE(bWriteHistoryIndex("POPUPHIS\\"));
    EXPECT_EQ(sRead("POPUPHIS/HISFILE.IDX"), "2026/01/06\n2026/01/05\n全部的資料");
    // A folder that does not exist is reported as false.
    EXPECT_FALSE(bWriteHistoryIndex("NOFOLDER\\"));
}

// The line becomes part of a file name, so only the exact form of a date is accepted: 2026/01/05
// gives 20260105.POP, with or without a line end. A one-digit day, a trailing letter or a relative
// path gives an empty name.
TEST_F(Pop2Screen, OnlyADayOrAllDaysIsTakenFromTheIndex) {
    struct T_Case {
        const char* pszLine;
        std::string sWant;
        bool bAll;
    } const kaCases[] = {
        {"2026/01/05", "POPUPHIS\\20260105.POP", false},
        {"2026/01/05\r\n", "POPUPHIS\\20260105.POP", false},
        {"全部的資料", "", true},
        {"../../x", "", false},
        {"..\\..\\SYSTEM\\CONFIG", "", false},
        {"2026/01/5", "", false},
        {"20260105X", "", false},
        {"", "", false},
    };
    for (const T_Case& c : kaCases) {
        // bAll starts as the opposite of the expected answer, so a case passes only if the
        // function sets the flag itself, also for lines it refuses.
        bool bAll = !c.bAll;
        EXPECT_EQ(sDayFileOfIndexLine("POPUPHIS\\", c.pszLine, bAll), c.sWant) << c.pszLine;
        EXPECT_EQ(bAll, c.bAll) << c.pszLine;
    }
}

// The binary stock list becomes a marked-up text with four name and code pairs per line, sorted by
// code.
TEST_F(Pop2Screen, OwnStockTextLines) {
    auto sRecords = [](int n) {
        std::string s;
        for (int i = n; i > 0; --i) {  // written in falling order: the text sorts them
            const int c = 1000 + i;
            // A record is four bytes, the last two being the code with its low byte first: 1009 is
            // 0x03F1 and is written as F1 03. The character list keeps the zero bytes, which a C
            // string would end at.
            s += std::string{'\0', '\0', static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
        }
        return s;
    };
    const std::string sTitle =
        "<TITLE><F=10>股名,<F=10>代號,<F=10>股名,<F=10>代號,<F=10>股名,<F=10>代號,<F=10>股名,<F=10>代號\r\n";
    std::string sFull;
    // Every fourth stock closes a line, so the eight stocks fill exactly two.
    for (int i = 1; i <= 8; ++i)
        sFull += "<f=14>N" + std::to_string(1000 + i) + ",<f=15>" + std::to_string(1000 + i) + (i % 4 ? "," : "\r\n");
    // The text ends with a line padded to eight cells. Nine stocks leave one pair and six blanks
    // on it; eight or none leave a line of blanks only. Seven bytes are no whole number of
    // records, so the call fails, but the title line has already been written.
    struct T_Case {
        std::string sDat;
        bool bOk;
        std::string sWant;
    } const kaCases[] = {
        {sRecords(9), true, sTitle + sFull + "<f=14>N1009,<f=15>1009," + " , , , , , ," + "\r\n"},
        {sRecords(8), true, sTitle + sFull + " , , , , , , , ,\r\n"},
        {sRecords(0), true, sTitle + " , , , , , , , ,\r\n"},
        {std::string(7, '\x01'), false, sTitle},
    };
    for (const T_Case& c : kaCases) {
        vWrite("SYSTEM/USERPOP2.DAT", c.sDat);
        fs::permissions(m_sRoot + "/SYSTEM/USERPOP2.DAT", fs::perms::owner_read);  // read only is enough
        C_Pop2Screen s(m_tManager, m_tServices, 1);
        EXPECT_EQ(s.bWriteUserPop2Text(), c.bOk) << c.sDat.size();
        EXPECT_EQ(sRead("SYSTEM/USERPOP2.TXT"), c.sWant) << c.sDat.size();
        // Full access is given back before the delete because some platforms refuse to remove a
        // read-only file.
        fs::permissions(m_sRoot + "/SYSTEM/USERPOP2.DAT", fs::perms::owner_all);
        fs::remove(m_sRoot + "/SYSTEM/USERPOP2.DAT");
    }
    // No list: nothing is written.
    fs::remove(m_sRoot + "/SYSTEM/USERPOP2.TXT");
    C_Pop2Screen s(m_tManager, m_tServices, 1);
    EXPECT_FALSE(s.bWriteUserPop2Text());
    EXPECT_FALSE(fs::exists(m_sRoot + "/SYSTEM/USERPOP2.TXT"));
}

// Without a registered manager the call returns 1, the same code as ESC, and the key still in the
// queue shows that no input was read.
TEST_F(Pop2Screen, NoManagerReturnsAtOnce) {
    vSetPopupAlarmManager(nullptr);
    m_tServices.m_dKeys = {KEY_ENTER};
    EXPECT_EQ(iPop2Main(0, m_tServices), 1);
    EXPECT_EQ(m_tServices.m_dKeys.size(), 1u);
}

// One key per run: a jump key ends iPop2Main with its own code, and F3 and F4 share 144. Jumps
// need a row under the cursor, so the day files are written first.
TEST_F(Pop2Screen, JumpCodesFromTheNewestDay) {
    vFiveDays();
    struct T_Case {
        int32_t iKey;
        int32_t iWant;
    } const kaCases[] = {
        {KEY_ENTER, 145}, {KEY_F8, 172}, {KEY_F9, 173}, {KEY_F2, 142}, {KEY_F3, 144},
        {KEY_F4, 144},    {KEY_F5, 147}, {KEY_F6, 148}, {KEY_F7, 150}, {KEY_ESC, 1},
    };
    for (const T_Case& c : kaCases) EXPECT_EQ(iRun(0, {c.iKey}), c.iWant) << c.iKey;
    // The newest line of the newest day is at the top; DOWN reaches the older one.
    m_tServices.m_sCurrent.clear();
    // The runs in the table above have counted too, so the count restarts here. One key and then
    // two keys give the 3 expected below.
    m_tManager.m_aShown[0] = 0;
    EXPECT_EQ(iRun(0, {KEY_ENTER}), 145);
    EXPECT_EQ(m_tServices.m_sCurrent, "2330");
    EXPECT_EQ(iRun(0, {KEY_DOWN, KEY_ENTER}), 145);
    EXPECT_EQ(m_tServices.m_sCurrent, "1101");
    EXPECT_EQ(m_tManager.m_aShown[0], 3);  // the pop-up step before each key
}

// With no day files the screen falls back to POP.POP, which does not exist either. The jump keys
// are then ignored until ESC ends the run with 1, and no current stock is set.
TEST_F(Pop2Screen, AMissingViewFileGivesAnEmptyTableAndNoJumps) {
    EXPECT_EQ(iRun(0, {KEY_ENTER, KEY_F2, KEY_F7, KEY_F9, KEY_ESC}), 1);
    C_Pop2Screen s(m_tManager, m_tServices, 0);
    s.vSetupPop2Screen();
    s.vLoadView();
    EXPECT_EQ(s.m_iRows, 0);
    EXPECT_EQ(s.m_sViewFile, "POPUPHIS\\POP.POP");
    // -1 means the screen stays open; any other value would end it with that code.
    EXPECT_EQ(s.iOnKey(KEY_ENTER), -1);
    EXPECT_TRUE(m_tServices.m_sCurrent.empty());
}

// Before any choice the newest day alone is shown, two rows. All days then gives six, since
// writing the index has cut the five days to three.
TEST_F(Pop2Screen, DayChooserAllDaysNewestFirst) {
    vFiveDays();
    C_Pop2Screen s(m_tManager, m_tServices, 0);
    s.vSetupPop2Screen();
    s.vLoadView();
    EXPECT_EQ(s.m_iRows, 2);
    m_tServices.m_sPick = "全部的資料";
    s.iOnKey(KEY_F10);  // the index is written first: three days kept
    EXPECT_EQ(m_tServices.m_sIndex, "2026/01/07\n2026/01/06\n2026/01/05\n全部的資料");
    ASSERT_EQ(s.m_iRows, 6);
    EXPECT_EQ(s.m_iColumns, 10);
    std::string sDays;
    // The table holds the oldest day first, and iTableRow turns a screen row into a table row so
    // that the newest is on top. substr(6) takes the day out of the date, 07 out of 20260107.
    for (int r = 0; r < s.m_iRows; ++r) sDays += s.m_tTable.sCell(s.iTableRow(r), 0).substr(6) + " ";
    EXPECT_EQ(sDays, "07 07 06 06 05 05 ");
    // One day; then a line that names no day changes nothing.
    m_tServices.m_sPick = "2026/01/06";
    s.iOnKey(KEY_F10);
    EXPECT_EQ(s.m_sViewFile, "POPUPHIS\\20260106.POP");
    EXPECT_EQ(s.m_iRows, 2);
    m_tServices.m_sPick = "../../x";
    s.iOnKey(KEY_F10);
    EXPECT_EQ(s.m_sViewFile, "POPUPHIS\\20260106.POP");
    EXPECT_FALSE(s.m_bAllDays);
}

// The two kinds differ in folder, title, status line and menu. Ctrl+F7 and Shift+F7 switch between
// them inside the open screen, and the table is loaded again each time.
TEST_F(Pop2Screen, KindSwitchStatusAndToggles) {
    vFiveDays();
    vWrite("SYSTEM/POPUPHIS/POP2HIS/20260107.POP", std::string(kszDayTitle) + sDayRow(20260107, "11:00:00", "2454"));
    C_Pop2Screen s(m_tManager, m_tServices, 0);
    s.vSetupPop2Screen();
    s.vLoadView();
    EXPECT_EQ(s.m_sTitle, "鐵衛主力追蹤系統");
    using V = std::vector<std::pair<std::string, int32_t>>;
    EXPECT_EQ(s.vStatusTexts(), (V{{"          警示開啟中", 15}, {"  Ctrl+F8", 7}}));
    s.iOnKey(KEY_CTRL | KEY_F8);
    EXPECT_EQ(s.vStatusTexts(), (V{{"  Ctrl+F8 警示關閉中", 7}}));
    s.iOnKey('F');  // 雪鴞 only
    EXPECT_TRUE(m_tManager.m_bMessage);

    EXPECT_EQ(s.iOnKey(KEY_SHIFT | KEY_F7), -1);
    EXPECT_EQ(s.m_sTitle, "雪鴞追擊系統");
    EXPECT_EQ(s.m_iRows, 1);
    EXPECT_EQ(s.m_tTable.sCell(0, 3), "2454");
    // A filled mark in colour 15 is a switch that is on, a hollow one in colour 7 a switch that is
    // off. The fake starts with sound off and messages on.
    EXPECT_EQ(s.vStatusTexts(), (V{{"          ◇S 聲音", 7}, {" ◆F 訊息", 15}}));
    // The letters work in either case: 'f' turns messages off and 'S' turns sound on.
    s.iOnKey('f');
    s.iOnKey('S');
    EXPECT_EQ(s.vStatusTexts(), (V{{"          ◆S 聲音", 15}, {" ◇F 訊息", 7}}));
    EXPECT_NE(s.sMenuText().find("設定自選股"), std::string::npos);
    s.iOnKey(KEY_CTRL | KEY_F7);
    EXPECT_EQ(s.m_iRows, 2);
    EXPECT_EQ(s.sMenuText().find("設定自選股"), std::string::npos);
    // The menu's answer acts as typed.
    m_tServices.m_iMenuKey = KEY_SHIFT | KEY_F7;
    s.iOnKey(KEY_F1);
    EXPECT_EQ(s.m_iKind, 1);
}

TEST_F(Pop2Screen, OwnStockEditingReloadsTheManagersList) {
    // 0x16 0x09 is 0x0916, the code 2326 looked for in the text below.
    vWrite("SYSTEM/USERPOP2.DAT", std::string{'\0', '\0', '\x16', '\x09'});
    EXPECT_EQ(iRun(1, {KEY_F11, KEY_ESC}), 1);
    EXPECT_EQ(m_tServices.m_vLog, (std::vector<std::string>{"edit"}));
    // The order matters: the manager's alarms are off while its list is reloaded and come on again
    // only afterwards.
    EXPECT_EQ(m_tManager.m_vLog, (std::vector<std::string>{"alarms off", "reload", "alarms on"}));
    EXPECT_NE(sRead("SYSTEM/USERPOP2.TXT").find("<f=15>2326,"), std::string::npos);
    EXPECT_EQ(iRun(0, {KEY_F11, KEY_ESC}), 1);  // 鐵衛 has no own stocks
    EXPECT_EQ(m_tServices.m_vLog.size(), 1u);
}

TEST_F(Pop2Screen, TheOwnStockViewerShowsTheListFileAndGivesTheHistoryBack) {
    // The file holds 2326 and then 1002, from 0x03EA. The text sorts them, so 1002 stands in the
    // first pair of cells and 2326 in the second.
    vWrite("SYSTEM/USERPOP2.DAT", std::string{'\0', '\0', '\x16', '\x09', '\0', '\0', '\xEA', '\x03'});
    std::unique_ptr<C_Pop2Screen> p = pInitPop2ScreenFile(m_tManager, m_tServices, "SYSTEM\\USERPOP2.TXT");
    C_Pop2Screen& v = *p;
    EXPECT_EQ(v.m_iKind, 1);  // the own stocks are 雪鴞's
    // The viewer loads the text file, not the binary list, so the text has to be written before
    // vLoadView.
    ASSERT_TRUE(v.bWriteUserPop2Text());
    v.vSetupPop2Screen();
    v.vLoadView();
    EXPECT_EQ(v.m_sTitle, "自  選  股");
    EXPECT_TRUE(v.vStatusTexts().empty());
    ASSERT_EQ(v.m_iRows, 1);
    EXPECT_EQ(v.iTableRow(0), 0);  // file order
    EXPECT_EQ(v.m_tTable.sCell(0, 1), "1002");
    EXPECT_EQ(v.m_tTable.sCell(0, 3), "2326");
    // F12 in the history: the viewer takes keys until ESC, the history the rest.
    m_tManager.m_aShown[1] = 0;
    // F12 is read by the history, DOWN, F2 and ESC by the viewer, F5 and the last ESC by the
    // history again. This kind has no day file here, so F5 does not jump and the run ends with 1.
    EXPECT_EQ(iRun(1, {KEY_F12, KEY_DOWN, KEY_F2, KEY_ESC, KEY_F5, KEY_ESC}), 1);
    EXPECT_EQ(m_tManager.m_aShown[1], 6);  // one step per key of either loop
    EXPECT_EQ(iRun(0, {KEY_F12, KEY_ESC}), 1);  // 鐵衛: no viewer
}

// m_aEdge holds the colours of the left, right, upper and lower edge in that order: 15 where
// something is hidden beyond it, 7 where nothing is.
TEST_F(Pop2Screen, NewLinesReloadAndEdgesShowWhatIsHidden) {
    std::string s = kszDayTitle;
    for (int i = 0; i < 80; ++i) s += sDayRow(20260107, "09:00:00", std::to_string(1000 + i).c_str());
    vWrite("POPUPHIS/20260107.POP", s);
    C_Pop2Screen p(m_tManager, m_tServices, 0);
    p.vSetupPop2Screen();
    p.vLoadView();
    p.vDraw();
    EXPECT_EQ(p.m_aEdge[2], 7);   // nothing above
    EXPECT_EQ(p.m_aEdge[3], 15);  // more below
    EXPECT_EQ(p.m_aEdge[0], 7);
    p.iOnKey(KEY_PGDN);
    EXPECT_EQ(p.m_aEdge[2], 15);
    // Page down moves by one whole page, so the cursor lands on the first row that was out of
    // sight before.
    EXPECT_EQ(p.m_iCursor, p.m_iVisibleRows);
    // A narrow screen hides columns on the right; C_RIGHT scrolls them in.
    vDropScreen();
    vMakeScreen("640x480", true);
    ASSERT_TRUE(bSetFontSize(24));
    C_Pop2Screen n(m_tManager, m_tServices, 0);
    n.vSetupPop2Screen();
    n.vLoadView();
    n.vDraw();
    EXPECT_FALSE(n.m_bAllColumnsShown);
    EXPECT_EQ(n.m_aEdge[1], 15);
    n.iOnKey(KEY_CTRL | KEY_RIGHT);
    EXPECT_EQ(n.m_iFirstColumn, 1);
    EXPECT_EQ(n.m_aEdge[0], 15);
}

}  // namespace
