// The download screen's dialog on a headless screen: its layout and
// colours, the keys of both modes and what each stores in TELE.SET, and the
// damaged-kinds report.
#include "download/DailyDownload.h"
#include "download/TeleData.h"
#include "download/TeleDialog.h"
#include "download/TeleHistory.h"
#include "download/TeleServices.h"
#include "download/TeleSystem.h"
#include "foundation/KeyCode.h"
#include "display/MessageBoxes.h"
#include "display/SurfacePng.h"
#include "display/TeleChannel.h"
#include "shell/ExitCheck.h"
#include "shell/ShellServices.h"
#include "gui/Application.h"

#include "support/TempRootFolder.h"
#include "support/GuiTestScreen.h"
#include "support/TraceCapture.h"
#include "support/TestOutput.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <functional>
#include <string>
#include <vector>

namespace {

using N_TeleHistory::C_AllHisData;
using N_TeleHistory::C_TeleDialog;

class TeleDialogTest : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    void SetUp() override {
        guitest::C_GuiScreenTest::SetUp();
        vMakeRoot();
        std::filesystem::create_directories(sAt("SYSTEM/01"));
    }
    void TearDown() override {
        vRemoveRoot();
        guitest::C_GuiScreenTest::TearDown();
    }
    void vKeys(C_TeleDialog& d, const std::vector<int>& v) {
        for (int k : v) {
            N_GUI::T_GuiEvent ev = guitest::tKey(k);
            d.vOnKey(&ev);
        }
    }
    // The stored choice of a kind: -1 when TELE.SET has none.
    static int iStoredChoice(const std::string& sKey) {
        N_TeleHistory::C_TeleSetting s;
        bool b = false;
        return s.bGetChoice(sKey, b) ? int(b) : -1;
    }
};

TEST_F(TeleDialogTest, TheActionsTheMarksAndTheRowsHaveTheirTextsColoursAndPlaces) {
    C_AllHisData t;
    t.pFindKind("OI")->bChosen = false;
    C_TeleDialog d(t, rProgramTeleRunEnv());
    const int W = m_pScreen->m_nWidth, H = m_pScreen->m_nHeight;
    d.vSetRect(0, 0, W, H);
    d.vDraw();
    const int q = d.m_q;
    const std::vector<std::string> vActions = {"每日電傳", "更改設定", "電傳換版", "刪除中間檔", "日期全部重設", "離開"};
    ASSERT_EQ(6, d.m_tActions.iCount());
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(vActions[i], d.m_tActions.m_vItems[i].sText);
        EXPECT_EQ(14, d.m_tActions.m_vItems[i].iColor);
        EXPECT_EQ(12, d.m_tActions.m_vItems[i].iCurColor);
    }
    ASSERT_EQ(t.iCount(), d.m_tKinds.iCount());
    // Row 0 (技術分析) chosen, row 1 (融資融券) not.
    EXPECT_EQ("o", d.m_tMarks.m_vItems[0].sText);
    EXPECT_EQ(" ", d.m_tMarks.m_vItems[1].sText);
    EXPECT_EQ(12, d.m_tMarks.m_vItems[1].iColor);
    EXPECT_EQ(14, d.m_tKinds.m_vItems[0].iColor);
    EXPECT_EQ(12, d.m_tKinds.m_vItems[0].iCurColor);
    EXPECT_EQ(7, d.m_tKinds.m_vItems[1].iColor);
    EXPECT_EQ(7, d.m_tKinds.m_vItems[1].iCurColor);
    EXPECT_EQ(t.sKindLine(0), d.m_tKinds.m_vItems[0].sText);
    EXPECT_EQ("電 傳 作 業", d.m_tActionTitle.m_sText);
    EXPECT_EQ("電 傳 設 定", d.m_tSettingsTitle.m_sText);
    EXPECT_EQ("操作按鍵: 空格 方向鍵 ENTER ESC", d.m_tKeyHelp.m_sText);
    // The panel 27q wide and centred; the action list 6q x 6q; the kinds
    // part from 9q, the mark column q and the text column 18q.
    EXPECT_EQ((W - 27 * q) / 2, d.m_iPanelX);
    EXPECT_EQ(6 * q, d.m_tActions.m_iWidth);
    EXPECT_GE(d.m_tActions.m_iHeight, 6 * q);
    EXPECT_GE(d.m_tActions.m_iPageRows, 6);
    EXPECT_EQ(d.m_iPanelX + 9 * q + q / 2, d.m_tMarks.m_iX);
    EXPECT_EQ(q, d.m_tMarks.m_iWidth);
    EXPECT_EQ(18 * q, d.m_tKinds.m_iWidth);
    // Both columns page together.
    EXPECT_GT(d.m_tKinds.m_iPageRows, 8);
    EXPECT_EQ(d.m_tKinds.m_iPageRows, d.m_tMarks.m_iPageRows);
    // The double frame of the action box in colour 10, the dialog's in 14.
    EXPECT_GT(iCount(d.m_iPanelX, d.m_iPanelY + q, d.m_iPanelX + 7 * q, d.m_iPanelY + q + d.m_iActionBoxHeight, 10), 20 * q);
    EXPECT_GT(iCount(0, 0, W - 1, 0, 14), W / 2);
    EXPECT_FALSE(d.m_bSettingsMode);
}

struct T_KeyCase {
    const char* pszName;
    std::vector<int> vKeys;
    int iResult;       // m_iResult after the keys
    int iStoredDm;     // DM's choice in TELE.SET, -1 none
    bool bSettings;    // settings mode after the keys
};

TEST_F(TeleDialogTest, TheKeysOfBothModesStoreWhatTheyShould) {
    const std::vector<T_KeyCase> vCases = {
        {"ESC in operations leaves and stores nothing", {27}, 1, -1, false},
        {"離開 leaves and stores nothing", {136, 136, 136, 136, 136, 13}, 1, -1, false},
        {"更改設定, SPACE on 技術分析, ESC stores the choices", {136, 13, 32, 27}, 0, 0, false},
        {"ESC in settings without a change stores both", {136, 13, 27}, 0, 1, false},
        {"the closing code with nothing due leaves", {N_GUI::GUI_CODE_CLOSING}, 1, -1, false},
        {"UP at the top stays on 每日電傳, DOWN DOWN UP lands on 更改設定", {134, 136, 136, 134, 13}, 0, -1, true},
    };
    for (const T_KeyCase& c : vCases) {
        vRemoveRoot();
        vMakeRoot();
        std::filesystem::create_directories(sAt("SYSTEM/01"));
        C_AllHisData t;
        C_TeleDialog d(t, rProgramTeleRunEnv());
        d.vSetRect(0, 0, m_pScreen->m_nWidth, m_pScreen->m_nHeight);
        vKeys(d, c.vKeys);
        EXPECT_EQ(c.iResult, d.m_iResult) << c.pszName;
        EXPECT_EQ(c.bSettings, d.m_bSettingsMode) << c.pszName;
        EXPECT_EQ(c.iStoredDm, iStoredChoice("DM")) << c.pszName;
    }
}

TEST_F(TeleDialogTest, SpaceOnARowWithoutANameChangesNothing) {
    C_AllHisData t;
    t.rRow(0).sName.clear();
    C_TeleDialog d(t, rProgramTeleRunEnv());
    d.vSetRect(0, 0, m_pScreen->m_nWidth, m_pScreen->m_nHeight);
    vKeys(d, {136, 13, 32});
    EXPECT_TRUE(t.rRow(0).bChosen);
    EXPECT_EQ("o", d.m_tMarks.m_vItems[0].sText);
    // The next row toggles.
    vKeys(d, {136, 32});
    EXPECT_FALSE(t.rRow(1).bChosen);
    EXPECT_EQ(" ", d.m_tMarks.m_vItems[1].sText);
    EXPECT_EQ(7, d.m_tKinds.m_vItems[1].iColor);
}

TEST_F(TeleDialogTest, ResettingAllDatesGivesEveryNamedDataKindTheRangeAndLeavesTheOptionRows) {
    C_AllHisData t;
    t.rRow(2).sName.clear();
    C_TeleDialog d(t, rProgramTeleRunEnv());
    d.vSetRect(0, 0, m_pScreen->m_nWidth, m_pScreen->m_nHeight);
    int iAsked = 0;
    d.m_fnPickRange = [&](int32_t& a, int32_t& b) {
        ++iAsked;
        a = 19720;
        b = 19727;
        return true;
    };
    vKeys(d, {136, 13, 'd'});
    EXPECT_EQ(1, iAsked);
    EXPECT_EQ(19720, t.lGetStartDate(0));
    EXPECT_EQ(19727, t.lGetEndDate(0));
    EXPECT_EQ(0, t.pFindKind("SUBS")->lStartDay);
    EXPECT_NE(19720, t.lGetStartDate(2));
    EXPECT_EQ(t.sKindLine(0), d.m_tKinds.m_vItems[0].sText);
    // A cancelled pick changes no range.
    d.m_fnPickRange = [](int32_t&, int32_t&) { return false; };
    vKeys(d, {13});
    EXPECT_EQ(19720, t.lGetStartDate(0));
}

struct T_Pt {
    int x, y;
};

// A point inside row i of a list (the first pixel row of it, 2 in).
T_Pt tRowPoint(const N_GUI::N_Controls::C_ListBox& l, int i) {
    for (int y = l.m_iY; y <= l.m_iY + l.m_iHeight; ++y)
        if (l.iItemAt(l.m_iX + 2, y) == i) return {l.m_iX + 2, y + 2};
    ADD_FAILURE() << "no row " << i;
    return {0, 0};
}

struct T_MouseStep {
    int iCode;
    char cTarget;  // 'h' header, 'a' action list, 'k' kinds, 'm' marks
    int iRow;
};

struct T_MouseCase {
    const char* pszName;
    std::vector<int> vKeys;  // before the mouse
    std::vector<T_MouseStep> vSteps;
    int iResult;
    bool bSettings;
    int iStoredDm;   // DM's choice in TELE.SET, -1 none
    int iKindsRow;   // the kinds' cursor after
    bool bRow1Chosen;
    int iPicks;      // date-range dialogs opened
};

TEST_F(TeleDialogTest, TheMouseMapsOntoTheKeysOfBothModes) {
    constexpr int D = MOUSE_LBUTTON_DOWN, DD = MOUSE_LBUTTON_DBLCLK, R = MOUSE_RBUTTON_DOWN;
    const std::vector<T_MouseCase> vCases = {
        {"a click on the header leaves and stores nothing", {}, {{D, 'h', 0}}, 1, false, -1, 0, false, 0},
        {"in settings mode a click on the header is ESC twice: stored, then left",
         {136, 13}, {{D, 'h', 0}}, 1, false, 1, 0, false, 0},
        {"a double click on 更改設定 is ENTER on it", {}, {{D, 'a', 1}, {DD, 'a', 1}}, 0, true, -1, 0, false, 0},
        {"a double click on 離開 in settings mode leaves settings mode, then leaves",
         {136, 13}, {{D, 'a', 5}, {DD, 'a', 5}}, 1, false, -1, 0, false, 0},
        {"a click on a kind enters settings mode on its row", {}, {{D, 'k', 2}}, 0, true, -1, 2, false, 0},
        {"a click on a mark moves both columns", {}, {{D, 'm', 3}}, 0, true, -1, 3, false, 0},
        {"a double click on a kind toggles it", {}, {{D, 'k', 1}, {DD, 'k', 1}}, 0, true, -1, 1, true, 0},
        {"a right click on a kind edits its dates", {}, {{R, 'k', 0}}, 0, true, -1, 0, false, 1},
        {"a click past the last row changes nothing", {}, {{D, 'k', -1}}, 0, false, -1, 0, false, 0},
    };
    for (const T_MouseCase& c : vCases) {
        SCOPED_TRACE(c.pszName);
        vRemoveRoot();
        vMakeRoot();
        std::filesystem::create_directories(sAt("SYSTEM/01"));
        C_AllHisData t;
        t.rRow(1).bChosen = false;
        C_TeleDialog d(t, rProgramTeleRunEnv());
        N_GUI::C_Application app;
        d.vSetRect(0, 0, m_pScreen->m_nWidth, m_pScreen->m_nHeight);
        app.vAddControl(&d);
        int iPicks = 0;
        d.m_fnPickRange = [&](int32_t&, int32_t&) {
            ++iPicks;
            return false;
        };
        vKeys(d, c.vKeys);
        for (const T_MouseStep& m : c.vSteps) {
            T_Pt pt{d.m_tHeader.m_iX + 4, d.m_tHeader.m_iY + 2};
            if (m.cTarget == 'a') pt = tRowPoint(d.m_tActions, m.iRow);
            if (m.cTarget == 'k' || m.cTarget == 'm') {
                const N_GUI::N_Controls::C_ListBox& l = m.cTarget == 'k' ? d.m_tKinds : d.m_tMarks;
                pt = m.iRow >= 0 ? tRowPoint(l, m.iRow) : T_Pt{l.m_iX + 2, l.m_iY + l.m_iHeight - 1};
            }
            N_GUI::T_GuiEvent ev = guitest::tMouse(m.iCode, pt.x, pt.y);
            app.bDispatchEvent(&ev);
        }
        EXPECT_EQ(c.iResult, d.m_iResult);
        EXPECT_EQ(c.bSettings, d.m_bSettingsMode);
        EXPECT_EQ(c.iStoredDm, iStoredChoice("DM"));
        EXPECT_EQ(c.iKindsRow, d.m_tKinds.iGetCurSel());
        EXPECT_EQ(d.m_tKinds.iGetCurSel(), d.m_tMarks.iGetCurSel());
        EXPECT_EQ(c.bRow1Chosen, t.rRow(1).bChosen);
        EXPECT_EQ(c.iPicks, iPicks);
        app.vRemoveControl(&d);
    }
}

TEST_F(TeleDialogTest, TheListsWheelPostsPageKeys) {
    C_AllHisData t;
    C_TeleDialog d(t, rProgramTeleRunEnv());
    N_GUI::C_Application app;
    d.vSetRect(0, 0, m_pScreen->m_nWidth, m_pScreen->m_nHeight);
    app.vAddControl(&d);
    for (auto [iWheel, iKey] : {std::pair{int(MOUSE_WHEEL_UP), 129}, std::pair{int(MOUSE_WHEEL_DOWN), 130}}) {
        const T_Pt pt = tRowPoint(d.m_tKinds, 1);
        N_GUI::T_GuiEvent ev = guitest::tMouse(iWheel, pt.x, pt.y);
        app.bDispatchEvent(&ev);
        T_InputEvent raw;
        ASSERT_TRUE(pInputQueue(0)->bPop(raw)) << iWheel;
        EXPECT_EQ(iKey, raw.wCode) << iWheel;
    }
    app.vRemoveControl(&d);
}

// ---- the screen itself: entering during a conversion, its end ----------------------

// The run's side as the screen sees it: the conversion's running flag under
// the test's hand; every other call is logged and answers nothing.
class C_ScreenRunEnv : public I_TeleRunEnv {
public:
    bool bSessionUp() override { return true; }
    void vStopKernels() override { vLog("stop-kernels"); }
    void vStartKernels() override { vLog("start-kernels"); }
    void vCloseConnection() override { vLog("close"); }
    int iGetState() override { return 6; }
    void vSetState(int) override { vLog("state"); }
    void vSetConnectMode(const std::string&) override { vLog("mode"); }
    std::string sServerAddress() override { return "127.0.0.1"; }
    bool bAddressValid(const std::string&) override { return false; }
    bool bOpenTransport(const std::string&) override {
        vLog("connect");
        return false;
    }
    bool bLogin() override {
        vLog("login");
        return false;
    }
    void vShowDisconnectReason() override {}
    bool bExitRequested() override { return false; }
    void vSendNamedCommand(const std::string& s) override { vLog("cmd:" + s); }
    bool bRealUser() override { return true; }
    bool bSendComplete() override { return false; }
    void vClearSendComplete() override {}
    void vOpenEvents() override {}
    bool bNextEvent(std::string&) override { return false; }
    void vCloseEvents() override {}
    int iPollKey() override { return 27; }
    void vSleep(uint32_t) override {}
    bool bBackFillUserTicks() override { return true; }
    bool bTakeEmergencyMark() override { return false; }
    void vShowEmergencyNotice() override { vLog("notice"); }
    void vApplyFileCommands() override {}
    void vClearKernelMarkets(const char*) override {}
    void vShowReport(const std::vector<std::string>&) override {}
    void vHideReport() override {}
    // Drawn as the program draws it (no time limit: shown, no wait), and recorded.
    void vInfoBox(const std::string& s, int iSeconds) override {
        vInfoBoxes.push_back(s + ":" + std::to_string(iSeconds));
        if (iSeconds == 0) vShowErrorMessage(0, s, 0);
    }
    bool bDownloadNewVersion() override { return false; }
    bool bConversionRunning() override { return m_bRunning; }
    bool bStartConversionThread() override {
        vLog("start-conversion");
        return false;
    }
    bool bAutoLogin() override { return false; }
    bool bLanClient() override { return false; }
    void vCheckNameTables() override {}
    void vLog(const std::string& s) { vCalls.push_back(s); }

    std::atomic<bool> m_bRunning{true};
    std::vector<std::string> vCalls;
    std::vector<std::string> vInfoBoxes;  // text and seconds
};

// The boxes drawn as the program draws them, and recorded.
class C_DrawnBoxes : public I_TeleScreen {
public:
    explicit C_DrawnBoxes(I_TeleScreen& r) : m_r(r) {}
    void vErrorBox(int iType, const std::string& s) override {
        vEvents.push_back("box:" + s);
        m_r.vErrorBox(iType, s);
    }
    void vStatusBox(const std::string& s) override {
        vEvents.push_back("status:" + s);
        m_r.vStatusBox(s);
    }
    void vClearStatusBox() override { m_r.vClearStatusBox(); }
    int iWaitKey() override { return 27; }
    I_TeleScreen& m_r;
    std::vector<std::string> vEvents;
};

class C_RecordedTeleLines : public I_TeleLines {
public:
    void vShowMessage(const std::string& s) override { vLines.push_back("message:" + s); }
    void vClearMessage() override { vLines.push_back("message-clear"); }
    void vShowTransType(const std::string& s) override { vLines.push_back("type:" + s); }
    void vClearTransType() override { vLines.push_back("type-clear"); }
    void vShowStock(const std::string& s) override { vLines.push_back("stock:" + s); }
    void vClearStock() override {}
    std::vector<std::string> vLines;
};

class C_CountedSchedule : public I_DownloadSchedule {
public:
    bool bInitDownloadSchedule() override { return false; }
    bool bScheduleLoaded() override { return true; }
    bool bIsDownloadDue() override { return false; }
    void vMarkFiredDone() override { ++iMarked; }
    int iMarked = 0;
};

// The screen's reads of the input, each one a flush first: the hook sees the
// screen as it is between two events.
class C_HookedHost : public guitest::C_ScriptedHost {
public:
    void vFlushScreen() override {
        if (m_fnOnFlush) m_fnOnFlush();
    }
    void vFlushScreenLocked() override {}
    std::function<void()> m_fnOnFlush;
};

class TeleScreenTest : public TeleDialogTest {
protected:
    void SetUp() override {
        TeleDialogTest::SetUp();
        m_pHost.reset();
        auto p = std::make_unique<C_HookedHost>();
        m_pHooked = p.get();
        m_pHost = std::move(p);
        m_pBoxes = std::make_unique<C_DrawnBoxes>(rTeleScreen());
        vSetTeleScreen(m_pBoxes.get());
        vSetTeleLines(&m_tLines);
        vSetDownloadSchedule(&m_tSchedule);
        vResetTeleState();
        g_bAutoTeleDue = false;
        g_iTeleStartMark = 0;
        // The ranges the download screen stored last.
        C_AllHisData t;
        t.pFindKind("DM")->lStartDay = 19720;
        t.pFindKind("DM")->lEndDay = 19725;
        t.vSaveDates();
    }
    void TearDown() override {
        g_bAutoTeleDue = false;
        vSetDownloadSchedule(nullptr);
        vSetTeleLines(nullptr);
        vSetTeleScreen(nullptr);
        vResetTeleState();
        TeleDialogTest::TearDown();
    }
    void vKeep(const std::string& sName) {
        const std::string s = N_TestSupport::sTestOutputFolder() + "tele_screen_" + sName + ".png";
        EXPECT_TRUE(bSaveOffScreenPng(*m_pScreen, s));
        if (const char* d = std::getenv("TQ_SNAPSHOT_DIR"))
            std::filesystem::copy_file(s, std::string(d) + "/tele_screen_" + sName + ".png",
                                       std::filesystem::copy_options::overwrite_existing);
    }
    // Every file of the data root and its bytes.
    std::map<std::string, std::string> mFiles() const {
        std::map<std::string, std::string> m;
        for (const auto& e : std::filesystem::recursive_directory_iterator(sAt("")))
            if (e.is_regular_file()) {
                std::ifstream f(e.path(), std::ios::binary);
                m[e.path().string()] = std::string(std::istreambuf_iterator<char>(f), {});
            }
        return m;
    }
    bool bBoxShown(const std::string& s) const {
        return std::find(m_pBoxes->vEvents.begin(), m_pBoxes->vEvents.end(), s) != m_pBoxes->vEvents.end();
    }

    C_HookedHost* m_pHooked = nullptr;
    std::unique_ptr<C_DrawnBoxes> m_pBoxes;
    C_RecordedTeleLines m_tLines;
    C_CountedSchedule m_tSchedule;
    C_ScreenRunEnv m_tEnv;
};

struct T_ConvertingCase {
    const char* pszName;
    std::vector<int> vKeys;
    bool bDue;           // the automatic download is due on entering
    int iMarked;         // schedule entries marked done
    bool bSkipTraced;    // "轉檔中遇到自動電傳"
};

// Entered while the conversion runs: the stored ranges (no kind's defaults),
// the box and the last tele texts; only ESC (or the closing code with nothing
// due) leaves, every other key is ignored, and a download falling due is
// skipped and marked done.
TEST_F(TeleScreenTest, EnteringDuringAConversionShowsTheStoredRangesAndOnlyEscLeaves) {
    const std::vector<T_ConvertingCase> vCases = {
        {"ENTER, T, D, SPACE, ESC", {13, 't', 'd', 32, 27}, false, 0, false},
        {"the closing code with nothing due", {N_GUI::GUI_CODE_CLOSING}, false, 0, false},
        {"the closing code with the download due, then ESC", {N_GUI::GUI_CODE_CLOSING, 27}, true, 1, true},
    };
    bool bKept = false;
    for (const T_ConvertingCase& c : vCases) {
        SCOPED_TRACE(c.pszName);
        vClear(0);
        m_pBoxes->vEvents.clear();
        m_tLines.vLines.clear();
        m_tEnv.vCalls.clear();
        m_tEnv.vInfoBoxes.clear();
        m_tSchedule.iMarked = 0;
        vTeleMessage("轉檔中 20240105");
        vTeleTransType("日線");
        N_TeleHistory::C_TeleData tData;
        // Other ranges in memory: the screen must take TELE.SET's.
        tData.m_AllHisData.pFindKind("DM")->lStartDay = 1;
        std::string sDmLine;
        // The screen as it stands before its last key, kept once.
        m_pHooked->m_fnOnFlush = [&] {
            if (!bKept && pInputQueue(0)->events.size() == 1) {
                bKept = true;
                vKeep("converting");
            }
        };
        g_bAutoTeleDue = c.bDue;
        const std::map<std::string, std::string> mBefore = mFiles();
        C_TraceCapture trace;
        for (int k : c.vKeys) m_pHost->vPost(k);
        const bool bExit = N_TeleHistory::bHistoryDownloadScreen(true, tData, m_tEnv, [&](C_TeleDialog& d) {
            sDmLine = d.m_tKinds.m_vItems[0].sText;
        });
        m_pHooked->m_fnOnFlush = nullptr;
        EXPECT_FALSE(bExit);
        EXPECT_TRUE(pInputQueue(0)->events.empty()) << "every key read";
        EXPECT_EQ(19720, tData.m_AllHisData.pFindKind("DM")->lStartDay);
        EXPECT_EQ(tData.m_AllHisData.sKindLine(0), sDmLine);
        // The whole text in a box of its own, shown without a wait: the
        // status box keeps 20 bytes and the tele lines write over it.
        EXPECT_EQ(std::vector<std::string>{"歷史資料轉檔中！(可按ESC離開):0"}, m_tEnv.vInfoBoxes);
        EXPECT_FALSE(bBoxShown("status:歷史資料轉檔中！(可按ESC離開)"));
        EXPECT_NE(m_tLines.vLines.end(), std::find(m_tLines.vLines.begin(), m_tLines.vLines.end(), "message:轉檔中 20240105"));
        EXPECT_NE(m_tLines.vLines.end(), std::find(m_tLines.vLines.begin(), m_tLines.vLines.end(), "type:日線"));
        // Nothing started, nothing stored, the pending mark set on leaving.
        EXPECT_TRUE(m_tEnv.vCalls.empty()) << m_tEnv.vCalls.front();
        EXPECT_EQ(mBefore, mFiles()) << "TELE.SET and TELEDATE.SET as they were";
        EXPECT_EQ(1, g_iTeleStartMark.load());
        EXPECT_EQ(c.iMarked, m_tSchedule.iMarked);
        EXPECT_FALSE(g_bAutoTeleDue.load());
        EXPECT_EQ(c.bSkipTraced, trace.bHasLineStarting("轉檔中遇到自動電傳"));
        g_iTeleStartMark = 0;
    }
    EXPECT_TRUE(bKept);
}

// A kind that reports damaged data.
constexpr N_TeleHistory::T_TeleKindSpec kDamagedSpec{"BAD", 998, N_TeleHistory::T_TeleKindSpec::NO_SECOND, 0, "", "", false, "", ""};
class C_DamagedKind : public N_TeleHistory::C_HisData {
public:
    C_DamagedKind() : C_HisData(kDamagedSpec) { m_iErrorCode = -1; }
};

struct T_DamagedCase {
    const char* pszName;
    std::vector<int> vBoxKeys;  // read by the box; the last one closes it
};

// The conversion ends while the screen shows it: redrawn, 電傳轉檔完畢, and
// one box naming both damaged kinds on one line; each kind's mark is reset.
// The box closes on Y, ENTER or ESC; N does not close it (no second button).
TEST_F(TeleScreenTest, TheConversionsEndShowsTheDamagedKindsInOneBox) {
    const std::vector<T_DamagedCase> vCases = {
        {"Y", {'Y'}}, {"ENTER", {13}}, {"ESC", {27}}, {"N, then Y", {'N', 'Y'}},
    };
    bool bKept = false;
    for (const T_DamagedCase& c : vCases) {
        SCOPED_TRACE(c.pszName);
        vClear(0);
        m_pBoxes->vEvents.clear();
        m_tEnv.m_bRunning = true;
        N_TeleHistory::C_TeleData tData;
        tData.m_bDone = 1;
        C_AllHisData& t = tData.m_AllHisData;
        for (int i : {0, 1}) t.rRow(i).pHisData = std::make_unique<C_DamagedKind>();
        const std::vector<std::string> vNames = {t.rRow(0).sName, t.rRow(1).sName};
        std::vector<std::string> vTexts;
        int iFlushes = 0, iBoxReads = 0;
        bool bBoxUp = false;
        m_pHooked->m_fnOnFlush = [&] {
            // The conversion ends before the second event is read.
            if (++iFlushes == 2) m_tEnv.m_bRunning = false;
            if (!bBoxUp) return;
            if (iBoxReads++ == 0 && !bKept) {
                bKept = true;
                vKeep("damaged_kinds");
            }
        };
        // One key the loop drops (the round that sees the end), the box's
        // keys, then ESC to leave.
        m_pHost->vPost('x');
        m_pHost->vPost('x');
        for (int k : c.vBoxKeys) m_pHost->vPost(k);
        m_pHost->vPost(27);
        const bool bExit = N_TeleHistory::bHistoryDownloadScreen(false, tData, m_tEnv, [&](C_TeleDialog& d) {
            auto fnReal = d.m_fnMessageBox;
            d.m_fnMessageBox = [&, fnReal](const std::string& s) {
                vTexts.push_back(s);
                bBoxUp = true;
                fnReal(s);
                bBoxUp = false;
            };
        });
        m_pHooked->m_fnOnFlush = nullptr;
        EXPECT_FALSE(bExit);
        EXPECT_TRUE(pInputQueue(0)->events.empty()) << "every key read";
        ASSERT_EQ(1u, vTexts.size());
        EXPECT_EQ(N_TeleHistory::sDamagedKindsText(vNames), vTexts[0]);
        EXPECT_EQ(c.vBoxKeys.size(), static_cast<size_t>(iBoxReads)) << "the box read its keys";
        EXPECT_TRUE(bBoxShown("status:電傳轉檔完畢"));
        EXPECT_EQ(0, tData.m_bDone.load());
        for (int i : {0, 1}) EXPECT_EQ(0, t.rRow(i).pHisData->iErrorCode()) << i;
    }
    EXPECT_TRUE(bKept);
}

TEST(TeleDamagedKinds, TwoNamesShareALineAndTheTextStopsAt300Bytes) {
    EXPECT_EQ("資料毀損,請洽客服!\n錯誤:\n技術分析 融資融券 \n", N_TeleHistory::sDamagedKindsText({"技術分析", "融資融券"}));
    EXPECT_EQ("資料毀損,請洽客服!\n錯誤:\n技術分析 融資融券 \n國際金融 ",
              N_TeleHistory::sDamagedKindsText({"技術分析", "融資融券", "國際金融"}));
    const std::vector<std::string> vMany(40, "國際原物料");
    const std::string s = N_TeleHistory::sDamagedKindsText(vMany);
    EXPECT_LE(s.size(), 300u);
    EXPECT_GT(s.size(), 250u);
}

}  // namespace
