#include "app/ScreenLayerServices.h"

#include "display/ConnectionStatus.h"
#include "display/DDrawScreen.h"
#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/ScreenManager.h"
#include "display/ScreenSnapshot.h"
#include "display/TextFileViewer.h"
#include "display/TextOut.h"
#include "feed/ControlTexts.h"
#include "feed/NetwareManager.h"
#include "frame/MenuEngine.h"
#include "frame/ScreenHelpers.h"
#include "gui/HelpMessageDialog.h"
#include "gui/YesNoDialog.h"
#include "foundation/BugOut.h"
#include "foundation/StockInfoKeys.h"
#include "kernel/Commodity.h"
#include "lists/KeyInBox.h"
#include "lists/KindCounts.h"
#include "platform/Clock.h"
#include "shell/MappingTable.h"
#include "shell/AppCycle.h"
#include "shell/Bulletin.h"
#include "shell/CommandLine.h"
#include "shell/CycleServices.h"
#include "shell/DataFeedBlock.h"
#include "shell/ExitCheck.h"
#include "shell/ScreenDispatch.h"
#include "news/RealtimeMessage.h"
#include "frame/TaskState.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"

#include <algorithm>

namespace {

I_SessionLink& rSession() { return *rShell().pSession; }

}  // namespace

// The toolkit's dialog on a screen thread; a question asked before any
// screen exists is answered by keys.
static int iAskToolkitYesNo(const std::string& sText, int iStyle, int iValue, const std::string& sYes,
                            const std::string& sNo) {
    int iAnswer = 0;
    if (pCurrentScreen() == nullptr) {
        iAnswer = iKeyYesNoQuestion(sText, iStyle, sYes, sNo);
    } else {
        N_DialogBoxes::C_YesNoDialog d(iStyle, iValue != 0);
        d.vSetMessage(sText);
        if (!sYes.empty() || !sNo.empty()) {
            const bool bStyle1 = iStyle == 1;
            d.vSetButtons(sYes.empty() ? (bStyle1 ? "確認(Y or 1)" : "確認(Y)") : sYes,
                          sNo.empty() ? (bStyle1 ? "取消(N or 0)" : "取消(N)") : sNo);
        }
        iAnswer = d.iDoModal();
    }
    iBugOut(0, "[box] %s -> %d", sText.c_str(), iAnswer);
    return iAnswer;
}

int C_AppBoxServices::iYesNoDialog(const std::string& sText, int iStyle, int iValue, const std::string& sYes,
                                   const std::string& sNo) {
    return iAskToolkitYesNo(sText, iStyle, iValue, sYes, sNo);
}

int C_AppBoxServices::iHelpDialog(const std::string& sText) {
    iBugOut(0, "[box] help: %s", sText.c_str());
    if (pCurrentScreen() == nullptr) return KEY_ESC;
    N_DialogBoxes::C_HelpMessageDialog d;
    d.vSetText(sText);
    return d.iDoModal();
}

// A beep on the sound device, then the pause that presents the screen and
// drops the keys typed meanwhile (55/56 of it while the link is up).
void C_AppBoxServices::vBeepAndWait(uint32_t dwMilliseconds) { N_Frame::vBeepAndWait(dwMilliseconds); }

bool C_AppBoxServices::bIsLanClient() { return bIsNetClient(); }
bool C_AppBoxServices::bConversionRunning() { return g_bTeleConverting; }

void C_AppBoxServices::vFatalTeardown() {
    rSession().vCloseTSConnection();
    vTeardown(3);
    vFreeEnvironment();
}

std::string C_AppBoxServices::sCommodityName(const T_CommodityLocator& tLocator) {
    C_Commodity o(tLocator.tKey);
    return o.bIsValid() ? o.sGetName() : std::string();
}

bool C_AppKeyFilterHooks::bCheckExitRequest() { return ::bCheckExitRequest(); }
void C_AppKeyFilterHooks::vShowEmergencyNews() { iShowEmergencyNewsPopup(); }
// Changed name tables restart the cycle unless the data server converts
// history meanwhile: every screen unwinds to its loop, which leaves on the
// server's new-start flag and asks the cycle for the restart.
namespace {
// Set when the cycle read the name tables while a change was pending: the
// change is then answered, until the flag is seen clear again.
std::atomic<bool> g_bNameChangeAnswered{false};
}  // namespace

void vNoteNameTablesReloaded() { g_bNameChangeAnswered = g_tLoopFlags.bNameChange.load(); }

bool C_AppKeyFilterHooks::bRestartPending() {
    if (!g_tLoopFlags.bNameChange) {
        g_bNameChangeAnswered = false;
        return false;
    }
    return !g_bNameChangeAnswered && !g_tConnectFlags.bDownloadOnDataServer;
}
void C_AppKeyFilterHooks::vSetRestartExit() { g_tLoopFlags.bNewDownloadRequested = true; }
void C_AppKeyFilterHooks::vBackgroundRoutine() { ::vBackgroundRoutine(); }
int C_AppKeyFilterHooks::iAskYesNo(int iStyle, const std::string& sMessage) {
    return iAskToolkitYesNo(sMessage, iStyle, 0, "", "");
}
void C_AppKeyFilterHooks::vSaveSnapshot() { vSaveScreenSnapshot(); }

std::string C_AppKeyFilterHooks::sDrawConnectionStatus() {
    std::string s;
    vDrawConnectionStatus(&s);
    return s;
}

void C_AppKeyFilterHooks::vRedrawConnectionStatus() { vDrawConnectionStatus(nullptr); }
void C_AppKeyFilterHooks::vRestoreStatusScreen() { ::vRestoreStatusScreen(); }
// The data server's client nodes; elsewhere only the trace says why none.
void C_AppKeyFilterHooks::vAppendServerNodeList(std::string& sText) { sText += rNetwareManager().sNodeListText(); }

std::string C_AppDisplayFacts::sVersionText() { return kProgramVersionText; }
bool C_AppDisplayFacts::bLanEdition() { return g_tLan.bNetware; }
bool C_AppDisplayFacts::bLanClientNode() { return bIsNetClient(); }
bool C_AppDisplayFacts::bLanDataServer() { return bIsNetServer(); }
std::string C_AppDisplayFacts::sNodeId() { return g_tLan.sNodeId; }
// The mapping table's 客服電話 row first; without it the configured PHONE
// (which falls back on the 洽詢電話 row), then the screen's built-in text.
std::string C_AppDisplayFacts::sSupportPhone() {
    C_MappingTable tTable;
    std::string s;
    if (tTable.bLoad() && tTable.bGetMainScreenParameter("客服電話", s) && !s.empty()) return s;
    return g_tConfig.sPhone;
}
int C_AppDisplayFacts::iBoxPattern() { return g_iBoxPattern; }

void C_AppDisplayFacts::vReadConnectionFacts(T_ConnectionFacts& t) {
    t.bSessionConnected = rSession().bIsTSConnected();
    t.bRealTimeSession = t.bSessionConnected && rSession().bRealTimeUser();
    t.sServerAddress = g_tConfig.sServerAddress();
    t.iRelayPackets = g_tConfig.iDscpPacket;
    t.iRelaySeconds = g_tConfig.iDscpSecond;
}

int C_AppDisplayFacts::iSessionState() { return rSession().iGetTSState(); }
void C_AppDisplayFacts::vSetNameTableRepair(bool bOn) { m_bNameTableRepair = bOn; }
void C_AppDisplayFacts::vShowStatusBox(const std::string& sText) {
    iBugOut(0, "[status] %s", sText.c_str());
    ::vShowStatusBox(sText);
}
void C_AppDisplayFacts::vShowErrorBox(int iType, const std::string& sText) { vShowErrorMessage(iType, sText, 0); }

bool C_AppDisplayFacts::bSaveUnifiedFont(int iScreen, int iSecondSize) { return N_Frame::bStoreQuoteFontSize(iScreen, iSecondSize); }

int C_AppShellScreens::iCurrentScreenIndex() {
    C_DDrawScreen* p = pCurrentScreen();
    return p != nullptr ? p->m_nScreen : 0;
}

int C_AppShellScreens::iCurrentMonitorNumber() {
    C_DDrawScreen* p = pCurrentScreen();
    return p != nullptr ? p->m_nMonitorIndex + 1 : 0;
}

T_ScreenRect C_AppShellScreens::tCurrentMonitorRect() {
    T_ScreenRect r;
    if (C_DDrawScreen* p = pCurrentScreen()) {
        r.iLeft = p->m_rcMonitor.left;
        r.iTop = p->m_rcMonitor.top;
        r.iRight = p->m_rcMonitor.right;
        r.iBottom = p->m_rcMonitor.bottom;
    }
    return r;
}

bool C_AppShellScreens::bFullScreen() { return ::bScreensActive(); }
void C_AppShellScreens::vActivateScreens(bool bFullScreen) {
    ::vActivateScreens(bFullScreen);
    // Screen 0 has the size of its new mode now; its text follows, as after Alt+Enter.
    if (C_DDrawScreen* p = pFindScreenByIndex(0)) ::bInitScreenFontSizes(p);
}
void C_AppShellScreens::vInvalidateAllScreens() { ::vInvalidateAllScreens(); }

void C_AppShellDialogs::vBeepAndWait(uint32_t dwMilliseconds) { rBoxServices().vBeepAndWait(dwMilliseconds); }

int C_AppShellDialogs::iShowListMenu(const std::vector<std::string>& vItems) {
    std::vector<std::string> vTexts(vItems);
    std::vector<char*> vp;
    for (std::string& t : vTexts) vp.push_back(t.data());
    int16_t nChanges = 0;
    const int32_t i = N_Frame::iShowListMenu(vp.data(), nullptr, int32_t(vp.size()), &nChanges);
    return i < 0 || i >= int32_t(vp.size()) ? kListMenuCancel : i;
}

// A bulletin over the whole screen less a margin of one character, under
// its title in the header strip; ESC leaves it.
void C_AppShellDialogs::vShowTextFile(const std::string& sPath, const std::string& sTitle) {
    iBugOut(0, "[box] %s (%s)", sTitle.c_str(), sPath.c_str());
    const int F = iGetFontSize();
    const int W = iGetScreenWidth(), H = iGetScreenHeight();
    C_TextFileViewer tViewer;
    tViewer.iShowFile(F, 2 * F + 8, W - F - 1, H - F - 1, sPath, 0, 0, sTitle.c_str(), false, false);
}

bool C_AppSessionState::bSessionActive() { return rSession().bIsTSConnected(); }

bool C_AppFolderEnvironment::bNetworkMode() const { return g_tLan.bNetware; }
// Empty until a node id is given.
std::string C_AppFolderEnvironment::sNodeFolder() const { return g_tSwitches.sNodeFolder; }
int C_AppFolderEnvironment::iScreenCount() const { return std::max(1, g_nScreenCount); }
int C_AppFolderEnvironment::iCurrentScreenIndex() const {
    C_DDrawScreen* p = pCurrentScreen();
    return p != nullptr ? p->m_nScreen : 0;
}

// Any market, index rows included, as the box opened from a screen's digit.
bool C_AppViewerStockEntry::bKeyInStockCode(int iFirstKey, T_CommodityLocator& tLocator) {
    return iKeyInStockCode(0, iFirstKey, tLocator, 1, 1, nullptr) >= 0;
}

std::string C_AppViewerStockEntry::sCommodityCode(const T_CommodityLocator& tLocator) {
    C_Commodity o(tLocator.tKey);
    return o.bIsValid() ? o.sGetCode() : tLocator.sGetCode();
}

std::string C_AppViewerStockEntry::sCommodityName(const T_CommodityLocator& tLocator) {
    C_Commodity o(tLocator.tKey);
    return o.bIsValid() ? o.sGetName() : std::string();
}

C_ScreenLayerServices::C_ScreenLayerServices() {
    N_Frame::vSetSessionState(&m_tSession);
    // TV_MODE and the display words record the calling screen's resolution class.
    vSetResolutionRefresh(&N_Frame::vRememberResolutionClass);
    vSetBoxServices(&m_tBoxes);
    vSetKeyFilterHooks(&m_tKeys);
    vSetDisplayServices(&m_tFacts);
    vSetShellScreens(&m_tScreens);
    vSetShellDialogs(&m_tDialogs);
    vSetViewerStockEntry(&m_tViewerEntry);
    vSetFolderEnvironment(&m_tFolders);
    // The stock table's notice while the share capitals are computed.
    vSetStockTableStatusBox([](const char* psz) { ::vShowStatusBox(psz ? psz : ""); });
    if (!bHasEntry("vShowBulletinList")) vRegisterEntry("vShowBulletinList", [](T_EntryCall&) { return iShowBulletins(); });
    // The connect step's bulletin NEWS00.DOC, under its title for its display
    // time (seconds); true once the viewer was set up.
    if (!bHasEntry("bShowTextFile"))
        vRegisterEntry("bShowTextFile", [](T_EntryCall& c) {
            const int X = iGetMaxX(), Y = iGetMaxY();
            C_TextFileViewer tViewer;
            if (!tViewer.bSetup("NEWS00.DOC", c.sText.c_str(), X / 64, Y / 64, X * 63 / 64, Y * 63 / 64, 0, false))
                return 0;
            iBugOut(0, "[box] %s (NEWS00.DOC, %d s)", c.sText.c_str(), c.iArg1);
            tViewer.iRun(c.iArg1);
            return 1;
        });
}

C_ScreenLayerServices::~C_ScreenLayerServices() {
    vSetStockTableStatusBox(nullptr);
    vSetFolderEnvironment(nullptr);
    vSetViewerStockEntry(nullptr);
    vSetResolutionRefresh(nullptr);
    N_Frame::vSetSessionState(nullptr);
    vSetShellDialogs(nullptr);
    vSetShellScreens(nullptr);
    vSetDisplayServices(nullptr);
    vSetKeyFilterHooks(nullptr);
    vSetBoxServices(nullptr);
}
