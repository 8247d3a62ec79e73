// The settings screen run from scripted input on a headless screen: the
// page list of both node kinds, the keys and the mouse of the three areas,
// the two dialogs, the help box, the save question and what a save writes.
#include "settings/SettingsScreen.h"

#include "support/DialogTestHost.h"
#include "support/TraceCapture.h"
#include "support/TestOutput.h"

#include "chart/datasource/BrokerData.h"
#include "foundation/KeyCode.h"
#include "display/MessageBoxes.h"
#include "display/SurfacePng.h"
#include "foundation/IniKeeper.h"
#include "gui/Clipboard.h"
#include "gui/TextBase.h"
#include "feed/LtsSession.h"
#include "shell/ConfigReader.h"
#include "shell/DownloadTimes.h"
#include "shell/SystemConfig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace N_SetUpSys;

class C_ScreenBrokerStatistics : public I_BrokerStatistics {
public:
    int iGetHisDefLength() override { return 200; }
    bool bSetHisDefLength(int i) override {
        vStored.push_back(i);
        return true;
    }
    void vGetBrokerGroupIds(std::vector<std::string>& v, int) override { v.clear(); }
    bool bLoadFloatShares() override { return false; }
    bool bFloatSharesLoaded() override { return false; }
    int iGetFloatShares(const std::string&) override { return 0; }
    void vLoadBrokerNames(std::map<std::string, std::string>&) override {}
    bool bEditBrokerFilter(const std::string&, const std::string&) override { return false; }
    std::vector<int> vStored;
};

// Answers the save question and records it.
class C_SaveAnswer : public I_BoxServices {
public:
    int iYesNoDialog(const std::string& sText, int, int, const std::string&, const std::string&) override {
        vAsked.push_back(sText);
        if (!bAnswerByNextKey) return iAnswer;
        // As the box reads its answer: the next key of the queue, Y for yes.
        T_InputEvent ev;
        while (iReadInputEvent(ev) != 0)
            if (ev.wCode != KEY_CHAR_EVENT) return ev.wCode == 'Y' ? 1 : 0;
        return 0;
    }
    int iHelpDialog(const std::string&) override { return 27; }
    void vBeepAndWait(uint32_t) override { ++iBeeps; }
    bool bIsLanClient() override { return false; }
    bool bConversionRunning() override { return false; }
    void vFatalTeardown() override {}
    int iAnswer = 0;
    bool bAnswerByNextKey = false;
    int iBeeps = 0;
    std::vector<std::string> vAsked;
};

constexpr int kF = 16;
// 1024 x 768 at font 16: the body inset 13, the page list at (18, 34), the
// columns at x 317 and 696 from y 34, the help box from y 464.
constexpr int kPageX = 18, kListY = 34, kCaptionX = 317, kValueX = 696, kHelpY = 464;

class C_SettingsScreenTest : public guitest::C_DialogTest {
protected:
    void SetUp() override {
        C_DialogTest::SetUp();
        vSetBrokerStatistics(&m_tBroker);
        vSetBoxServices(&m_tBoxes);
        m_tOldConfig = g_tConfig;
        std::memcpy(m_aiOldTimes, g_aiDownloadTimes, sizeof m_aiOldTimes);
        g_tConfig.bAutoTele = false;
        for (int32_t& t : g_aiDownloadTimes) t = kNeverDue;
        std::filesystem::create_directories(m_sRoot + "/SYSTEM");
        vWriteFile("SYSTEM/AUTOTELE.TIM", "07:05:00\n");
        vConfig("IP_ADDR=10.0.0.1\r\nAUTO=Y\r\nHIS_MINMAX=100\r\nTVWALLRefreshTime=30\r\nBISDIVUSE=Y\r\n");
    }
    void TearDown() override {
        if (C_IniKeeper* k = pIniKeeper())
            for (const char* psz : {"CONFIG.DAT", "0000ABCD\\CONFIG.DAT"}) k->vDropFile(psz);
        std::memcpy(g_aiDownloadTimes, m_aiOldTimes, sizeof m_aiOldTimes);
        g_tConfig = m_tOldConfig;
        vSetBoxServices(nullptr);
        vSetBrokerStatistics(nullptr);
        C_DialogTest::TearDown();
    }
    void vWriteFile(const std::string& sName, const std::string& s) {
        std::filesystem::create_directories(std::filesystem::path(m_sRoot + "/" + sName).parent_path());
        std::ofstream(m_sRoot + "/" + sName, std::ios::binary) << s;
    }
    std::string sReadFile(const std::string& sName) {
        std::ifstream in(m_sRoot + "/" + sName, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    void vConfig(const std::string& sLines) {
        vWriteFile("CONFIG.DAT", "[SYSTEM]\r\n" + sLines);
        if (C_IniKeeper* k = pIniKeeper()) k->vDropFile("CONFIG.DAT");
    }
    // Keys by code; ENTER, ESC and so on as they are.
    static std::vector<std::vector<int>> vKeys(const std::vector<int>& v) {
        std::vector<std::vector<int>> r;
        for (int k : v) r.push_back({k});
        return r;
    }
    static std::vector<std::string> vTexts(const N_GUI::N_Controls::C_ListBox& l) {
        std::vector<std::string> v;
        for (const auto& t : l.m_vItems) v.push_back(t.sText);
        return v;
    }
    // The text box joins its lines by CR LF.
    static std::string sHelpText(const C_SetUpSysApplication& s) {
        std::string t = s.m_oHelp.sGetText();
        std::erase(t, '\r');
        return t;
    }

    C_ScreenBrokerStatistics m_tBroker;
    C_SaveAnswer m_tBoxes;
    T_SystemConfig m_tOldConfig;
    int32_t m_aiOldTimes[kDownloadTimeCount] = {};
};

TEST_F(C_SettingsScreenTest, PageListsOfBothNodeKinds) {
    {
        C_SetUpSysApplication s("CONFIG.DAT", false, "");
        EXPECT_EQ(vTexts(s.m_oPageList), (std::vector<std::string>{"連線設定", "電傳作業", "技術分析", "畫面顯示",
                                                                  "報價顯示位數", "區域網路版", "音效設定", "其他",
                                                                  "設定完成"}));
        EXPECT_EQ(s.m_iPage, 0);
        EXPECT_EQ(vTexts(s.m_oCaptions), (std::vector<std::string>{"主源IP", "備源IP", "自動連線"}));
        EXPECT_EQ(vTexts(s.m_oValues), (std::vector<std::string>{"10.0.0.1", "", "Y"}));
        EXPECT_EQ(s.m_cFocusArea, 'L');
        EXPECT_EQ(s.m_pFocus, &s.m_oPageList);
        EXPECT_EQ(s.m_oCaptions.m_bShowCursor, 0);
    }
    C_SetUpSysApplication lan("CONFIG.DAT", true, "0000ABCD\\CONFIG.DAT");
    EXPECT_EQ(vTexts(lan.m_oPageList), (std::vector<std::string>{"技術分析", "畫面顯示", "報價顯示位數", "音效設定",
                                                                "其他", "設定完成"}));
    EXPECT_EQ(lan.m_iPage, 2);
    EXPECT_EQ(vTexts(lan.m_oCaptions), (std::vector<std::string>{"除權還原機制", "紅K棒填滿效果"}));
}

// What the page shown and the cursors are after a script; the run ends by
// the closing that idle reads bring, which answers 0 and asks nothing.
TEST_F(C_SettingsScreenTest, KeysMoveThePagesAndTheRows) {
    struct Case {
        const char* pszWhat;
        bool bLan;
        std::vector<int> vKeys;
        int iPage;
        int iPageCursor;
        char cFocus;
        int iRow;
    };
    const int kCtrlTab = KEY_CTRL | KEY_TAB, kShiftUp = KEY_SHIFT | KEY_UP;
    const std::vector<Case> cases = {
        {"DOWN follows the list", false, {KEY_DOWN, KEY_DOWN}, 2, 2, 'L', 0},
        {"HOME moves the cursor only", false, {KEY_DOWN, KEY_DOWN, KEY_HOME}, 2, 0, 'L', 0},
        {"the next sync key loads it", false, {KEY_DOWN, KEY_DOWN, KEY_HOME, kShiftUp}, 0, 0, 'L', 0},
        {"PGDN in the page list is the list's", false, {KEY_PGDN}, 0, 8, 'L', 0},
        {"ENTER enters the columns", false, {KEY_DOWN, KEY_ENTER}, 1, 1, 'R', 0},
        {"PGDN moves one row", false, {KEY_DOWN, KEY_ENTER, KEY_PGDN, KEY_PGDN}, 1, 1, 'R', 2},
        {"UP on the first row stays", false, {KEY_ENTER, KEY_UP, KEY_PGUP}, 0, 0, 'R', 0},
        {"END to the last row", false, {KEY_DOWN, KEY_ENTER, KEY_END}, 1, 1, 'R', 9},
        {"ESC in the columns back to the list", false, {KEY_ENTER, KEY_DOWN, KEY_ESC}, 0, 0, 'L', 0},
        {"Ctrl+TAB to the help box", false, {KEY_ENTER, KEY_DOWN, kCtrlTab}, 0, 0, 'B', 1},
        {"ESC in the help box back to the columns", false, {KEY_ENTER, KEY_DOWN, kCtrlTab, KEY_ESC}, 0, 0, 'R', 1},
        {"Ctrl+TAB in the help box to the list", false, {KEY_ENTER, kCtrlTab, kCtrlTab}, 0, 0, 'L', 0},
        {"RIGHT does nothing", false, {KEY_ENTER, KEY_DOWN, KEY_RIGHT}, 0, 0, 'R', 1},
        {"a LAN client: 報價顯示位數 is page 4", true, {KEY_DOWN, KEY_DOWN}, 4, 2, 'L', 0},
        {"a LAN client: 音效設定 is page 6", true, {KEY_DOWN, KEY_DOWN, KEY_DOWN}, 6, 3, 'L', 0},
        {"a LAN client keeps the columns focused", true, {KEY_DOWN, KEY_ENTER}, 3, 1, 'R', 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        vScript(vKeys(c.vKeys));
        C_SetUpSysApplication s("CONFIG.DAT", c.bLan, "0000ABCD\\CONFIG.DAT");
        EXPECT_EQ(s.iRun(), 0);
        EXPECT_TRUE(m_tBoxes.vAsked.empty()) << "the closing asks nothing";
        EXPECT_EQ(s.m_iPage, c.iPage);
        EXPECT_EQ(s.m_oPageList.iGetCurSel(), c.iPageCursor);
        EXPECT_EQ(s.m_cFocusArea, c.cFocus);
        EXPECT_EQ(s.m_oCaptions.iGetCurSel(), c.iRow);
        EXPECT_EQ(s.m_oValues.iGetCurSel(), c.iRow) << "both columns move together";
    }
    EXPECT_EQ(sReadFile("CONFIG.DAT"),
              "[SYSTEM]\r\nIP_ADDR=10.0.0.1\r\nAUTO=Y\r\nHIS_MINMAX=100\r\nTVWALLRefreshTime=30\r\nBISDIVUSE=Y\r\n");
}

// Edits on the screen and what the save then writes; No writes nothing.
TEST_F(C_SettingsScreenTest, EditsReachTheFileOnlyWhenTheSaveIsConfirmed) {
    const int kDel = KEY_DEL;
    auto vEditKeys = [&](std::vector<std::vector<int>> v) {
        // 電傳作業, its second row (分線儲存天數), the key-in dialog.
        std::vector<std::vector<int>> r = {{KEY_DOWN}, {KEY_ENTER}, {KEY_DOWN}, {KEY_ENTER}, {KEY_HOME}, {kDel},
                                           {kDel}, {kDel}};
        r.insert(r.end(), v.begin(), v.end());
        r.push_back({KEY_ENTER});  // the dialog's confirm
        for (int k : {KEY_ESC, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER})
            r.push_back({k});  // to 設定完成 and ENTER there
        return r;
    };
    const std::string sBefore = sReadFile("CONFIG.DAT");
    struct Case {
        const char* pszWhat;
        std::vector<std::vector<int>> vTyped;
        int iAnswer;
        int iResult;
        const char* pszLine;  // in the file after the run; null: the file unchanged
    };
    const std::vector<Case> cases = {
        {"No keeps the file", {tChar("2"), tChar("0")}, 0, 0, nullptr},
        {"Yes saves the typed days", {tChar("2"), tChar("0")}, 1, 1, "HIS_MINMAX=20"},
        {"over the limit becomes 546", {tChar("9"), tChar("9"), tChar("9")}, 1, 1, "HIS_MINMAX=546"},
        {"0 keeps the old value", {tChar("0")}, 1, 1, "HIS_MINMAX=100"},
        {"letters are refused as they are typed", {tChar("2"), tChar("a"), tChar("x"), tChar("0")}, 1, 1,
         "HIS_MINMAX=20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        vConfig("IP_ADDR=10.0.0.1\r\nAUTO=Y\r\nHIS_MINMAX=100\r\nTVWALLRefreshTime=30\r\nBISDIVUSE=Y\r\n");
        m_tBoxes.vAsked.clear();
        m_tBoxes.iAnswer = c.iAnswer;
        vScript(vEditKeys(c.vTyped));
        vTraces();
        C_SetUpSysApplication s("CONFIG.DAT", false, "");
        EXPECT_EQ(s.iRun(), c.iResult);
        EXPECT_TRUE(bEndedByScript());
        EXPECT_EQ(m_tBoxes.vAsked, std::vector<std::string>{"確定儲存嗎?"});
        const std::string sAfter = sReadFile("CONFIG.DAT");
        if (!c.pszLine) {
            EXPECT_EQ(sAfter, sBefore);
            continue;
        }
        EXPECT_NE(sAfter.find(std::string("\r\n") + c.pszLine + "\r\n"), std::string::npos) << sAfter;
        EXPECT_EQ(sReadFile("SYSTEM/AUTOTELE.TIM"), "07:05:00\r\n99:00:00\r\n99:00:00\r\n99:00:00\r\n");
    }
}

// ENTER on 設定完成 and Y typed at once, before the screen took the ENTER:
// the Y answers the save question, it is not read by the page list first.
TEST_F(C_SettingsScreenTest, AYTypedAheadOfTheSaveQuestionAnswersIt) {
    vConfig("IP_ADDR=10.0.0.1\r\nAUTO=Y\r\nHIS_MINMAX=100\r\n");
    m_tBoxes.vAsked.clear();
    m_tBoxes.bAnswerByNextKey = true;
    std::vector<std::vector<int>> v;
    for (int i = 0; i < 8; ++i) v.push_back({KEY_DOWN});  // to 設定完成
    v.push_back({KEY_ENTER});
    v.push_back(tChar("y"));
    v.push_back({'Y'});
    vScript(v);
    C_SetUpSysApplication s("CONFIG.DAT", false, "");
    const int iResult = s.iRun();
    m_tBoxes.bAnswerByNextKey = false;
    EXPECT_EQ(m_tBoxes.vAsked, std::vector<std::string>{"確定儲存嗎?"});
    EXPECT_EQ(iResult, 1) << "the typed-ahead Y was read before the question came";
}

// Every changed row is traced by name when its page is taken back.
TEST_F(C_SettingsScreenTest, TheChangeTraceNamesEveryChangedRow) {
    m_tBoxes.iAnswer = 1;
    // 連線設定: 自動連線 Y -> N by the two-choice dialog (RIGHT, ENTER);
    // then 技術分析: 除權還原機制 Y -> N the same way; the save.
    vScript(vKeys({KEY_ENTER, KEY_DOWN, KEY_DOWN, KEY_ENTER, KEY_RIGHT, KEY_ENTER, KEY_ESC, KEY_DOWN, KEY_DOWN,
                   KEY_ENTER, KEY_ENTER, KEY_RIGHT, KEY_ENTER, KEY_ESC, KEY_ESC}));
    C_TraceCapture tTrace;
    C_SetUpSysApplication s("CONFIG.DAT", false, "");
    EXPECT_EQ(s.iRun(), 1);
    std::vector<std::string> vChanges;
    for (const std::string& t : tTrace.vLines())
        if (t.find("[設定異動]") != std::string::npos) vChanges.push_back(t);
    EXPECT_EQ(vChanges, (std::vector<std::string>{"[設定異動]Name[自動連線] Value[Y]=>[N]",
                                                  "[設定異動]Name[除權還原機制] Value[Y]=>[N]"}));
    const std::string sFile = sReadFile("CONFIG.DAT");
    EXPECT_NE(sFile.find("\r\nAUTO=N\r\n"), std::string::npos);
    EXPECT_NE(sFile.find("\r\nBISDIVUSE=N\r\n"), std::string::npos);
}

// The two-choice dialog preselects from the value: ENTER at once keeps a
// "Y" (the row without labels) and the label shown (the transport row);
// a stored value that is neither opens on the second choice.
TEST_F(C_SettingsScreenTest, TwoChoiceRowsPreselectFromTheValue) {
    struct Case {
        const char* pszWhat;
        const char* pszConfig;
        std::vector<int> vToRow;  // from the page list to the row, ENTER there
        std::vector<int> vDialog;
        const char* pszShown;
    };
    const std::vector<Case> cases = {
        {"Y kept by ENTER", "AUTO=Y\r\n", {KEY_ENTER, KEY_DOWN, KEY_DOWN}, {KEY_ENTER}, "Y"},
        {"N kept by ENTER", "AUTO=N\r\n", {KEY_ENTER, KEY_DOWN, KEY_DOWN}, {KEY_ENTER}, "N"},
        {"LEFT picks 開啟", "AUTO=N\r\n", {KEY_ENTER, KEY_DOWN, KEY_DOWN}, {KEY_LEFT, KEY_ENTER}, "Y"},
        {"ESC changes nothing", "AUTO=Y\r\n", {KEY_ENTER, KEY_DOWN, KEY_DOWN}, {KEY_RIGHT, KEY_ESC}, "Y"},
        // 區域網路版, row 8: 使用傳輸方式 with the labels IPX and UDP.
        {"a label kept by ENTER", "USEIPX(Y/N)=N\r\n",
         {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER, KEY_END, KEY_UP}, {KEY_ENTER}, "UDP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        vConfig(c.pszConfig);
        std::vector<int> v = c.vToRow;
        v.push_back(KEY_ENTER);
        v.insert(v.end(), c.vDialog.begin(), c.vDialog.end());
        vScript(vKeys(v));
        C_SetUpSysApplication s("CONFIG.DAT", false, "");
        EXPECT_EQ(s.iRun(), 0);
        const int32_t r = s.m_oValues.iGetCurSel();
        ASSERT_GE(r, 0);
        EXPECT_EQ(s.m_oValues.m_vItems[static_cast<size_t>(r)].sText, c.pszShown);
    }
}

TEST_F(C_SettingsScreenTest, TheYesNoDialogSelectsAndAnswers) {
    struct Case {
        const char* pszWhat;
        const char* pszValue;
        std::vector<std::vector<int>> vScript;
        bool bResult;
        int iChoice;
    };
    const int W = 15 * kF, H = static_cast<int>(3.5 * kF), x = (1024 - W) / 2, y = (768 - H) / 2;
    C_YesNoDialog probe;
    probe.vSetRect(x, y, W, H);
    const int xFirst = probe.m_oFirst.m_iX + 2, xSecond = probe.m_oSecond.m_iX + 2, yChoice = probe.m_oFirst.m_iY + 2;
    const int xOk = probe.m_oOk.m_iX + 2, xCancel = probe.m_oCancel.m_iX + 2, yButtons = probe.m_oOk.m_iY + 2;
    const std::vector<Case> cases = {
        {"Y preselects the first", "Y", {{KEY_ENTER}}, true, 1},
        {"anything else the second", "y", {{KEY_ENTER}}, true, 2},
        {"LEFT and RIGHT", "N", {{KEY_LEFT}, {KEY_RIGHT}, {KEY_LEFT}, {KEY_ENTER}}, true, 1},
        {"ESC cancels", "Y", {{KEY_RIGHT}, {KEY_ESC}}, false, 2},
        {"a click on a choice selects it", "Y", {{MOUSE_LBUTTON_DOWN, 1, xSecond, yChoice}, {KEY_ENTER}}, true, 2},
        {"a click on 確認", "N", {{MOUSE_LBUTTON_DOWN, 1, xFirst, yChoice}, {MOUSE_LBUTTON_DOWN, 1, xOk, yButtons}},
         true, 1},
        {"a click on 取消", "N", {{MOUSE_LBUTTON_DOWN, 1, xCancel, yButtons}}, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        vScript(c.vScript);
        C_YesNoDialog dlg;
        dlg.vSelectByValue(c.pszValue);
        EXPECT_EQ(dlg.bDoModal(), c.bResult);
        EXPECT_TRUE(bEndedByScript());
        EXPECT_EQ(dlg.m_iChoice, c.iChoice);
    }
    // Nothing but the closing: a cancel.
    vScript({});
    C_YesNoDialog closing;
    EXPECT_FALSE(closing.bDoModal());
}

// The key-in dialog takes no more than the key's length: a sixth character
// is refused for a five-character key.
TEST_F(C_SettingsScreenTest, TheKeyInDialogKeepsTheKeysLength) {
    m_tBoxes.iAnswer = 1;
    // 畫面顯示, row 13: 創今高漲幅％ (HigherUpDownRate, at most 5).
    std::vector<std::vector<int>> v = vKeys({KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER});
    for (int i = 0; i < 13; ++i) v.push_back({KEY_DOWN});
    for (int k : {KEY_ENTER, KEY_HOME, KEY_DEL}) v.push_back({k});
    for (const char* p : {"1", "2", "3", "4", "5", "6"}) v.push_back(tChar(p));
    for (int k : {KEY_ENTER, KEY_ESC, KEY_ESC}) v.push_back({k});
    vScript(v);
    C_SetUpSysApplication s("CONFIG.DAT", false, "");
    ASSERT_EQ(s.m_tCatalogue.sKeyOf("創今高漲幅％"), "HigherUpDownRate");
    EXPECT_EQ(s.iRun(), 1);
    EXPECT_NE(sReadFile("CONFIG.DAT").find("\r\nHigherUpDownRate=12345.00\r\n"), std::string::npos)
        << sReadFile("CONFIG.DAT");
}

// A pasted line break never reaches the file: the one-line edit box takes
// the pasted text as one line, so the row holds one value and no key is
// added (a text with a break that reaches the catalogue keeps its first
// line: the catalogue's own test).
TEST_F(C_SettingsScreenTest, APastedLineBreakAddsNoKey) {
    m_tBoxes.iAnswer = 1;
    ASSERT_TRUE(N_GUI::rClipboard().bSetText("A.invalid\r\nDATASERVER(Y/N)=Y"));
    // 連線設定, row 1 (備源IP, empty), the key-in dialog, Ctrl+V, ENTER; the
    // refusal's box answered, the dialog open again left.
    std::vector<std::vector<int>> v = vKeys({KEY_ENTER, KEY_DOWN, KEY_ENTER});
    v.push_back(tChar("\x16"));
    for (int k : {KEY_ENTER, KEY_ENTER, KEY_ESC, KEY_ESC, KEY_ESC}) v.push_back({k});
    vScript(v);
    C_SetUpSysApplication s("CONFIG.DAT", false, "");
    EXPECT_EQ(s.iRun(), 1);
    const std::string sRow = s.m_oValues.m_vItems[1].sText;
    EXPECT_EQ(sRow, "") << "an address row refuses a paste that is no address";
    const std::string sFile = sReadFile("CONFIG.DAT");
    EXPECT_NE(sFile.find("\r\nIP_ADDRBK=\r\n"), std::string::npos) << sFile;
    EXPECT_EQ(sFile.find("\r\nDATASERVER"), std::string::npos) << sFile;
}

// 連線設定, 主源IP: a host name is typed letter by letter, saved, and the
// connect step resolves the address it reads back; a name that resolves to
// nothing is refused and the row keeps its address.
TEST_F(C_SettingsScreenTest, TheAddressRowTakesAHostNameTheConnectStepResolves) {
    struct Case {
        const char* pszTyped;
        const char* pszLine;     // in the file after the save
        const char* pszConnect;  // what the connect step makes of it
    } const cases[] = {
        {"localhost", "IP_ADDR=localhost", "127.0.0.1"},
        {"10.0.0.7", "IP_ADDR=10.0.0.7", "10.0.0.7"},
        {"no-such-host.invalid", "IP_ADDR=10.0.0.1", "10.0.0.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszTyped);
        vConfig("IP_ADDR=10.0.0.1\r\nAUTO=Y\r\nHIS_MINMAX=100\r\nTVWALLRefreshTime=30\r\nBISDIVUSE=Y\r\n");
        m_tBoxes.iAnswer = 1;
        std::vector<std::vector<int>> v = vKeys({KEY_ENTER, KEY_ENTER, KEY_END});
        for (int i = 0; i < 8; ++i) v.push_back({KEY_BACKSPACE});
        for (const char* p = c.pszTyped; *p; ++p) v.push_back(tChar(std::string(1, *p).c_str()));
        v.push_back({KEY_ENTER});
        // A refused text: its box is answered and the dialog, open again, left.
        if (std::string(c.pszLine) == "IP_ADDR=10.0.0.1")
            for (int k : {KEY_ENTER, KEY_ESC}) v.push_back({k});
        for (int k : {KEY_ESC, KEY_ESC}) v.push_back({k});
        vScript(v);
        C_SetUpSysApplication s("CONFIG.DAT", false, "");
        EXPECT_EQ(s.iRun(), 1);
        const std::string sFile = sReadFile("CONFIG.DAT");
        EXPECT_NE(sFile.find(std::string("\r\n") + c.pszLine + "\r\n"), std::string::npos) << sFile;
        // The connect step reads the setting anew and checks it its own way.
        vReadConfigStandAlone();
        EXPECT_EQ(sServerAddressOf(g_tConfig.sIpAddr), c.pszConnect);
    }
}

// A save that cannot write is said on the screen (the box beeps before it
// waits) and still answers 1: what was written is read again.
TEST_F(C_SettingsScreenTest, AFailedSaveIsShown) {
    m_tBoxes.iAnswer = 1;
    vWriteFile("blocker", "a file where the folder should be");
    vScript(vKeys({KEY_ESC}));
    C_TraceCapture tTrace;
    C_SetUpSysApplication s("blocker\\CONFIG.DAT", false, "");
    EXPECT_EQ(s.iRun(), 1);
    EXPECT_EQ(m_tBoxes.iBeeps, 1) << "the failure box";
    EXPECT_TRUE(tTrace.bHasLineStarting("[系統設定] 無法寫入[blocker\\CONFIG.DAT]"));
    EXPECT_EQ(sReadFile("blocker"), "a file where the folder should be");
    m_tBoxes.iBeeps = 0;
    vScript(vKeys({KEY_ESC}));
    C_SetUpSysApplication ok("CONFIG.DAT", false, "");
    EXPECT_EQ(ok.iRun(), 1);
    EXPECT_EQ(m_tBoxes.iBeeps, 0) << "no box after a save that wrote";
}

TEST_F(C_SettingsScreenTest, HelpFollowsTheCaptionRow) {
    struct Case {
        const char* pszWhat;
        std::vector<int> vKeys;
        const char* pszHelp;
    };
    const std::vector<Case> cases = {
        {"the row's own help", {KEY_ENTER}, "設定自動登錄的連線IP\n格式為xxx.xxx.xxx.xxx"},
        {"after DOWN", {KEY_ENTER, KEY_DOWN, KEY_DOWN}, "設定雲梭星啟動後是否自動連線"},
        {"a download row shares 自動電傳時間", {KEY_DOWN, KEY_ENTER, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN},
         "設定自動電傳的時間，格式為hh:mm"},
        // 畫面顯示, row 10: 指示操控螢幕 has an empty help text.
        {"an empty help", {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN,
                           KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        vScript(vKeys(c.vKeys));
        C_SetUpSysApplication s("CONFIG.DAT", false, "");
        EXPECT_EQ(s.iRun(), 0);
        EXPECT_EQ(sHelpText(s), c.pszHelp);
    }
    C_SetUpSysApplication s("CONFIG.DAT", false, "");
    EXPECT_EQ(s.m_tCatalogue.sHelpOf("no such caption"), "無選項說明");
}

TEST_F(C_SettingsScreenTest, TheMouseSelectsPagesAndRows) {
    // A click on 其他 (entry 7) loads it; a click on its third value row
    // enters the columns there; a double click there opens the dialog,
    // which ESC leaves.
    vScript({{MOUSE_LBUTTON_DOWN, 1, kPageX + 4, kListY + 7 * kF + 4},
             {MOUSE_LBUTTON_DOWN, 1, kValueX + 4, kListY + 2 * kF + 4},
             {MOUSE_LBUTTON_DBLCLK, 1, kValueX + 4, kListY + 2 * kF + 4},
             {KEY_ESC}});
    C_SetUpSysApplication s("CONFIG.DAT", false, "");
    EXPECT_EQ(s.iRun(), 0);
    EXPECT_EQ(s.m_iPage, 7);
    EXPECT_EQ(s.m_cFocusArea, 'R');
    EXPECT_EQ(s.m_oCaptions.iGetCurSel(), 2);
    EXPECT_EQ(s.m_oValues.iGetCurSel(), 2);
    // The dialog took the ESC: the columns kept the focus.
    // A double click on 設定完成 asks to save.
    vScript({{MOUSE_LBUTTON_DOWN, 1, kPageX + 4, kListY + 8 * kF + 4},
             {MOUSE_LBUTTON_DBLCLK, 1, kPageX + 4, kListY + 8 * kF + 4}});
    C_SetUpSysApplication done("CONFIG.DAT", false, "");
    EXPECT_EQ(done.iRun(), 0);
    EXPECT_EQ(m_tBoxes.vAsked, std::vector<std::string>{"確定儲存嗎?"});
}

// A LAN client writes its node file only; the main file stays.
TEST_F(C_SettingsScreenTest, ALanClientSavesIntoTheNodeFile) {
    m_tBoxes.iAnswer = 1;
    const std::string sMain = sReadFile("CONFIG.DAT");
    std::filesystem::create_directories(m_sRoot + "/0000ABCD");
    // 技術分析: 紅K棒填滿效果 to 開啟, then 設定完成.
    vScript(vKeys({KEY_ENTER, KEY_DOWN, KEY_ENTER, KEY_LEFT, KEY_ENTER, KEY_ESC, KEY_END, KEY_ENTER}));
    C_SetUpSysApplication s("CONFIG.DAT", true, "0000ABCD\\CONFIG.DAT");
    EXPECT_EQ(s.iRun(), 1);
    EXPECT_EQ(sReadFile("CONFIG.DAT"), sMain);
    const std::string sNode = sReadFile("0000ABCD/CONFIG.DAT");
    EXPECT_NE(sNode.find("\r\nFILLREDKBAR=Y\r\n"), std::string::npos) << sNode;
    EXPECT_EQ(sNode.find("IP_ADDR"), std::string::npos);
}

TEST_F(C_SettingsScreenTest, TheNodeFileNeedsAHexNodeId) {
    struct Case {
        const char* pszId;
        bool bValid;
    };
    const std::vector<Case> cases = {{"0000ABCD", true}, {"ffffffff", true}, {"0000ABC", false},
                                     {"0000ABCDE", false}, {"..\\..\\xx", false}, {"0000ABCG", false},
                                     {"", false}, {"0000/BCD", false}};
    const std::string sOld = g_tLan.sNodeId;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszId);
        EXPECT_EQ(bValidNodeId(c.pszId), c.bValid);
        g_tLan.sNodeId = c.pszId;
        EXPECT_EQ(sNodeConfigPath(), c.bValid ? std::string(c.pszId) + "\\CONFIG.DAT" : std::string());
    }
    g_tLan.sNodeId = sOld;
}

// Snapshots: the page list, a page of two-choice rows, a key-in page with
// its help, and both dialogs; the PNGs stay in the test output folder.
TEST_F(C_SettingsScreenTest, Snapshots) {
    vScript(vKeys({KEY_DOWN, KEY_DOWN}));
    {
        C_SetUpSysApplication s("CONFIG.DAT", false, "");
        EXPECT_EQ(s.iRun(), 0);
    }
    EXPECT_TRUE(bSaveOffScreenPng(*m_pScreen, N_TestSupport::sTestOutputFolder() + "settings_page_list.png"));
    ASSERT_FALSE(m_pSnap->m_vShots.empty());
    size_t last = m_pSnap->m_vShots.size() - 1;
    EXPECT_EQ(sShotText(last, 512 - 11 * 4, 0, 11, 15), "系 統 設 定") << "the title, centred";
    EXPECT_EQ(dwShotAt(last, 2, 2), dwPal(8)) << "the title's background";
    EXPECT_EQ(sShotText(last, kPageX, kListY, 8, 14), "連線設定");
    EXPECT_EQ(sShotText(last, kPageX, kListY + 2 * kF, 8, 12), "技術分析") << "the cursor row";
    EXPECT_EQ(dwShotAt(last, kPageX + 200, kListY + 2 * kF + 8), dwPal(1)) << "the focused list's bar";
    EXPECT_EQ(sShotText(last, kPageX, kListY + 8 * kF, 8, 14), "設定完成");
    EXPECT_EQ(sShotText(last, kCaptionX, kListY, 12, 14), "除權還原機制");
    EXPECT_EQ(sShotText(last, kValueX, kListY + kF, 1, 14), "N") << "no cursor in the columns";
    EXPECT_EQ(dwShotAt(last, 16, 40), dwPal(12)) << "the page area framed as focused";

    // 電傳作業 in the columns, on 分線儲存天數: the help box below them.
    vScript(vKeys({KEY_DOWN, KEY_ENTER, KEY_DOWN}));
    {
        C_SetUpSysApplication s("CONFIG.DAT", false, "");
        EXPECT_EQ(s.iRun(), 0);
    }
    EXPECT_TRUE(bSaveOffScreenPng(*m_pScreen, N_TestSupport::sTestOutputFolder() + "settings_help.png"));
    last = m_pSnap->m_vShots.size() - 1;
    EXPECT_EQ(sShotText(last, kCaptionX, kListY + kF, 12, 12), "分線儲存天數");
    EXPECT_EQ(sShotText(last, kValueX, kListY + kF, 3, 12), "100");
    EXPECT_EQ(dwShotAt(last, kCaptionX + 200, kListY + kF + 8), dwPal(1)) << "the columns' bar";
    EXPECT_EQ(dwShotAt(last, kPageX + 200, kListY + kF + 8), dwPal(8)) << "the page list's bar";
    EXPECT_EQ(sShotText(last, kCaptionX, kHelpY, 34, 11), "設定分線歷史資料保留的天數(1~546)");

    // The key-in dialog over the page, then the two-choice dialog.
    const int W = 15 * kF, H = static_cast<int>(3.5 * kF), x = (1024 - W) / 2, y = (768 - H) / 2;
    const int c3 = (H - 2 * kF) / 3;
    vScript(vKeys({KEY_DOWN, KEY_ENTER, KEY_DOWN, KEY_ENTER}));
    m_pSnap->m_fnOnFlush = [this](size_t n) {
        if (n == 5) bSaveOffScreenPng(*m_pScreen, N_TestSupport::sTestOutputFolder() + "settings_keyin.png");
    };
    {
        C_SetUpSysApplication s("CONFIG.DAT", false, "");
        EXPECT_EQ(s.iRun(), 0);
    }
    ASSERT_GE(m_pSnap->m_vShots.size(), 5u);
    EXPECT_EQ(dwShotAt(4, x, y), dwPal(14)) << "the dialog's frame";
    EXPECT_EQ(sShotText(4, x + kF / 2, y + c3, 9, 10), "設定參數:");
    EXPECT_EQ(sShotText(4, x + kF + 9 * 8, y + c3, 3, 15), "100") << "the value in the edit box";

    vScript(vKeys({KEY_ENTER, KEY_DOWN, KEY_DOWN, KEY_ENTER}));
    m_pSnap->m_fnOnFlush = [this](size_t n) {
        if (n == 5) bSaveOffScreenPng(*m_pScreen, N_TestSupport::sTestOutputFolder() + "settings_choice.png");
    };
    {
        C_SetUpSysApplication s("CONFIG.DAT", false, "");
        EXPECT_EQ(s.iRun(), 0);
    }
    ASSERT_GE(m_pSnap->m_vShots.size(), 5u);
    C_YesNoDialog probe;
    probe.vSetRect(x, y, W, H);
    EXPECT_EQ(sShotText(4, probe.m_oPrompt.m_iX, probe.m_oPrompt.m_iY, 9, 10), "設定參數:");
    EXPECT_EQ(sShotText(4, probe.m_oFirst.m_iX, probe.m_oFirst.m_iY, 4, 14), "開啟");
    EXPECT_EQ(sShotText(4, probe.m_oSecond.m_iX, probe.m_oSecond.m_iY, 6, 14), "不開啟");
    EXPECT_EQ(dwShotAt(4, probe.m_oFirst.m_iX + 1, probe.m_oFirst.m_iY + 8), dwPal(8)) << "Y preselects 開啟";
    EXPECT_EQ(dwShotAt(4, probe.m_oSecond.m_iX + 1, probe.m_oSecond.m_iY + 8), dwPal(0));
    EXPECT_EQ(sShotText(4, probe.m_oOk.m_iX, probe.m_oOk.m_iY, 11, 11), "確認(ENTER)");
}

}  // namespace
