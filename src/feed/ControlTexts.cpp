/*
 * Turns the quote server's login answers and '#' texts into the number of the next state, acting
 * on them through session calls, hooks and named channels. Notices of changed files wait on a
 * listener opened by vOpenConnectNotices. They are taken one per pass by vProcessConnectNotices or
 * all at once when "ALL FILES CHECKED" arrives, and both ways end in vChangedFile. Where both
 * locks are needed, g_changedFileLock is taken before g_noticeLock; the opposite order could
 * deadlock the two threads.
 */
#include "feed/ControlTexts.h"

#include "feed/PushRefusals.h"
#include "feed/LtsSessionHolder.h"
#include "feed/RequestPackets.h"
#include "feed/SessionHooks.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "foundation/ProgramFolders.h"
#include "platform/Big5.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "shell/ScreenDispatch.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

using N_System::N_Channel::C_Channel;

T_ConnectFlags g_tConnectFlags;

namespace {

constexpr uint32_t kLoginWindowMs = 30000;
constexpr uint32_t kRetryWindowMs = 5000;

// Both windows are start and end ticks set by iHandleLoginAnswer: the first bounds the whole wait
// for an answer, the second spaces the sends inside it.
N_Feed::T_Timer g_tLoginWindow;
N_Feed::T_Timer g_tRetryWindow;

// The login's resend period. TWQUOTE_LOGIN_RESEND_MS (500-5000) shortens it
// for the scripted runs: over TCP the first login goes before the link is
// made and is lost, so each of their hundreds of starts waited a whole period
// for the resend. Read at each send, so that a test can set it.
uint32_t dwRetryWindowMs() {
    const char* psz = std::getenv("TWQUOTE_LOGIN_RESEND_MS");
    const long l = psz ? std::strtol(psz, nullptr, 10) : 0;
    // A missing, non-numeric or out-of-range value gives the full period: "499" yields 5000, "500"
    // yields 500.
    return l >= 500 && l <= long{kRetryWindowMs} ? static_cast<uint32_t>(l) : kRetryWindowMs;
}

// The two listeners are created and destroyed together, so a null g_pNotices means that neither is
// open.
struct T_NoticeEndpoints {
    C_Channel oMessages;
    C_Channel oChangedFiles;
};
// Guards g_pNotices and the taking of messages from its listeners. It is released before a message
// is acted on, so handlers run without it.
std::mutex g_noticeLock;
// Held while a delivered file is taken and acted on, so that "ALL FILES
// CHECKED" on the session's thread sees the work of the routine's pass.
std::mutex g_changedFileLock;
std::unique_ptr<T_NoticeEndpoints> g_pNotices;

// Matches '#' and then the name as a prefix, ignoring case; bytes after the name are not looked
// at. A new name that begins with an existing one must therefore be tested before it. For
// "HELLO_AP" bytes 0 to 8 are compared, so its arguments start at byte 9.
bool bIsText(const uint8_t* p, int iLength, const char* pszName) {
    const int n = static_cast<int>(std::strlen(pszName));
    if (iLength < 1 + n || p[0] != '#') return false;
    for (int i = 0; i < n; ++i)
        if (std::toupper(p[1 + i]) != std::toupper(static_cast<unsigned char>(pszName[i]))) return false;
    return true;
}

void vSendOn(const char* pszChannel, const std::string& s) {
    C_Channel c;
    c.iOpenBroadcaster(pszChannel);
    // The closing zero is sent along; the listeners in this file cut the text at it.
    c.iSend(s.c_str(), static_cast<int>(s.size()) + 1);
    c.vClose();
}

void vBroadcastToClients(const char* pszText) {
    if (N_Feed::bHookLanDataServer()) N_Feed::vBroadcastLanText({pszText});
}

// The login's step lives in the session's action word. Without a session a write is dropped and
// wAction reads 0, the step that starts a login.
void vAction(uint16_t w) {
    if (g_pLtsSession) g_pLtsSession->rSession().vSetActionWord(w);
}
uint16_t wAction() { return g_pLtsSession ? g_pLtsSession->rSession().wActionWord() : 0; }

std::string sDotted(uint32_t dw) {
    // The longest result is 15 characters and its zero, so 20 bytes are enough.
    char sz[20];
    std::snprintf(sz, sizeof sz, "%u.%u.%u.%u", dw >> 24, (dw >> 16) & 255, (dw >> 8) & 255, dw & 255);
    return sz;
}

// The same notice goes out before the file is replaced and again afterwards, the second time even
// if the copy failed.
void vRecommendationFile() {
    C_Channel notice;
    notice.iOpenBroadcaster("連線後異動檔案通知");
    const std::string sName = "ATL\\RCMDSTK.TJG";
    notice.iSend(sName.c_str(), static_cast<int>(sName.size()) + 1);
    std::error_code ec;
    const std::string sTarget = N_Platform::sNativePath("RCMDSTK.TJG");
    // The old file has to go first, because copy_file without options fails when the target
    // exists.
    std::filesystem::remove(sTarget, ec);
    if (!std::filesystem::copy_file(N_Platform::sNativePath(sName), sTarget, ec))
        iBugOut(0, "[TRANS] RCMDSTK.TJG 複製失敗[%s]", ec.message().c_str());
    notice.iSend(sName.c_str(), static_cast<int>(sName.size()) + 1);
    notice.vClose();
}

// Both callers hold g_changedFileLock. The name is compared as a whole, folder included, and one
// that matches nothing, such as an empty name, is ignored.
void vChangedFile(const std::string& sName) {
    const N_Feed::T_SessionHooks& h = N_Feed::rSessionHooks();
    auto bIs = [&](const char* psz) { return N_Platform::bBig5EqualNoCase(sName, psz); };
    if (bIs("GUESS.DAT")) {
        vBroadcastToClients("AP_RELOAD_GUESS");
        N_Feed::bHookRun(h.fnReloadGuessTable, "estimated-volume table reload");
    } else if (bIs("FUT_OCT2.DAT") || bIs("FUT_OCT.DAT")) {
        vBroadcastToClients("AP_RELOAD_FUT_OCT");
        N_Feed::bHookRun(h.fnReloadOpenCloseTables, "futures open/close table reload");
    } else if (bIs("FUT_FIL1.DAT")) {
        vBroadcastToClients("AP_RELOAD_FUT_FIL1");
    } else if (bIs("FUT_FIL3.DAT")) {
        vBroadcastToClients("AP_RELOAD_FUT_FIL3");
    } else if (bIs("SKINDIDX.XML")) {
        vBroadcastToClients("AP_RELOAD_IDX_XML");
        N_Feed::bHookRun(h.fnReloadKindFile, "sector file reload");
    } else if (bIs("XNAME8.STK") || bIs("ONAME2.STK") || bIs("ONAME.STK")) {
        // Only noted here and acted on at "ALL FILES CHECKED", so several name tables in one
        // delivery lead to a single restart.
        g_tConnectFlags.bNameTableChanged = true;
    } else if (bIs("CVS_EINF.DAT")) {
        vBroadcastToClients("AP_RELOAD_ETF_INFO");
        N_Feed::bHookRun(h.fnReloadCurrencyTable, "ETF currency table reload");
    } else if (bIs("CUR_OIMD.DAT")) {
        N_Feed::bHookRun(h.fnLoadIntlDailyData, "international daily data reload");
    } else if (bIs("ATL\\RCMDSTK.TJG")) {
        vRecommendationFile();
    } else if (sName.size() == 13 && N_Platform::bBig5EqualNoCase(sName.substr(0, 5), "NEWS\\") &&
               N_Platform::bBig5EqualNoCase(sName.substr(9), ".Q01")) {
        // An advisor's pick list ("NEWS\\%04X.Q01"): the pages showing its
        // source read it again.
        char* pEnd = nullptr;
        const std::string sHex = sName.substr(5, 4);
        const unsigned long u = std::strtoul(sHex.c_str(), &pEnd, 16);
        // The number must use up all four characters. "NEWS\12AB.Q01" gives 0x12AB, sent as the
        // bytes AB 12.
        if (pEnd == sHex.c_str() + 4) {
            const uint8_t ab[2] = {static_cast<uint8_t>(u & 0xFF), static_cast<uint8_t>(u >> 8 & 0xFF)};
            C_Channel notice;
            notice.iOpenBroadcaster("更新精選報價");
            notice.iSend(ab, 2);
            notice.vClose();
        }
    }
}

// The files the session delivered before "ALL FILES CHECKED" count for it:
// their notices may still wait for the application routine's next pass.
void vTakeDeliveredFiles() {
    // Held for the whole drain. Getting it also means waiting for a file that
    // vProcessConnectNotices has already popped but not finished.
    std::lock_guard<std::mutex> apply(g_changedFileLock);
    for (;;) {
        std::string sFile;
        {
            std::lock_guard<std::mutex> hold(g_noticeLock);
            // Looked at afresh in each round, so a notice that arrives during a reload is taken as
            // well.
            if (!g_pNotices || !g_pNotices->oChangedFiles.bHasMessage()) return;
            C_Channel& f = g_pNotices->oChangedFiles;
            const int n = f.iFrontSize();
            const char* p = reinterpret_cast<const char*>(f.pFrontData());
            // The length bounds the search for the zero, so an unterminated message is not read
            // past its end.
            if (p && n > 0) sFile.assign(p, strnlen(p, static_cast<size_t>(n)));
            f.vPopFront();
        }
        vChangedFile(sFile);
    }
}

}  // namespace

// The session's action word and the notice listeners are left as they are.
void vResetControlTexts() {
    g_tConnectFlags.bNameTableChanged = false;
    g_tConnectFlags.bRealUser = false;
    g_tConnectFlags.bSendComplete = false;
    g_tConnectFlags.bTransferRequest = false;
    g_tConnectFlags.bDownloadOnDataServer = false;
    g_tConnectFlags.nRack = g_tConnectFlags.nChannel = g_tConnectFlags.nStation = -1;
    g_tLoginWindow = {};
    g_tRetryWindow = {};
}

// Called with an answer or with none, when the timers alone move the login on. Returns 0 to go on
// waiting, 1 for result 9, 2 when the login window ran out, 3 for an unlisted result and 4 for
// result 10. The connection is closed here for 1 and 2, but not for 3.
int iHandleLoginAnswer(const uint8_t* p, int iLength) {
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    // The first word must be 24 and the second is the result, both little-endian: 18 00 0A 00 is
    // result 10. Other data is treated like no answer.
    if (p && iLength >= 4 && wGetLe16(p) == 24) {
        const uint16_t wResult = wGetLe16(p + 2);
        // Ends the current round. After result 8 this makes step 0 below open a new login window,
        // while the retry window keeps running, so the wait does not cause an early resend.
        vAction(0);
        switch (wResult) {
        case 8: break;  // wait: the 30 seconds start again below
        case 9: vCloseTSConnection(); return 1;
        case 10: return 4;
        default: return 3;
        }
    }
    // Tested only while a login is under way; at step 0 the window may be left over from an
    // earlier one.
    if (wAction() != 0 && N_Feed::bTimerDue(g_tLoginWindow, dwNow)) {
        vAction(0);
        vCloseTSConnection();
        return 2;
    }
    // Step 0 opens the window and falls into the send of step 2. Step 1 waits out the retry period
    // and only hands over, so the first resend goes out one call later. Step 2 then stays and
    // sends once per period. With calls every 100 ms and a period of 5000, a login sent at 0 is
    // repeated at about 5100.
    switch (wAction()) {
    case 0:
        g_tLoginWindow = {dwNow, dwNow + kLoginWindowMs};
        vAction(1);
        [[fallthrough]];
    case 2:
        if (N_Feed::bTimerDue(g_tRetryWindow, dwNow)) {
            if (!N_Feed::bHookLanClient()) N_Feed::vHookShowStatusBox("登錄中...");
            N_Feed::vReqLogin();
            g_tRetryWindow = {dwNow, dwNow + dwRetryWindowMs()};
        }
        return 0;
    case 1:
        if (N_Feed::bTimerDue(g_tRetryWindow, dwNow)) vAction(2);
        return 0;
    // An unexpected step is set back to 0, so the next call starts the login afresh.
    default: vAction(0); return 0;
    }
}

// Returns 0 after a text that drops the connection for a restart or disconnect, 6 for real time
// and 4 otherwise, unknown texts included. The two accepted lengths also keep the fixed offsets of
// "HELLO_AP", up to byte 14, inside the data.
int iHandleControlText(const uint8_t* p, int iLength) {
    if (!p || (iLength != 21 && iLength != 37) || p[0] != '#') return 4;
    const N_Feed::T_SessionHooks& h = N_Feed::rSessionHooks();
    if (bIsText(p, iLength, "RE_CONNECT")) {
        // Asked before the close, since it concerns the link that is about to be dropped.
        if (bIsTSConnected()) N_Feed::vHookSetAutoReconnect(true);
        vCloseTSConnection();
        if (g_pLtsSession) g_pLtsSession->bRestart();
        return 0;
    }
    if (bIsText(p, iLength, "TCP_DISCONNECT")) {
        iBugOut(0, "[TRANS]Receive[TCP_DISCONNECT]");
        vCloseTSConnection();
        // After "REAL_USER" the reconnect setting is left alone; otherwise this disconnect turns
        // it off.
        if (!g_tConnectFlags.bRealUser) N_Feed::vHookSetAutoReconnect(false);
        return 0;
    }
    if (bIsText(p, iLength, "HELLO_AP")) {
        // 0xFFFF in the place of the station number marks a redirect. Bytes 9 to 12 then hold the
        // new address, lowest byte first, so p[12] is printed first.
        if (p[13] == 0xFF && p[14] == 0xFF) {
            const uint32_t dw = static_cast<uint32_t>(p[9]) | (static_cast<uint32_t>(p[10]) << 8) |
                                (static_cast<uint32_t>(p[11]) << 16) | (static_cast<uint32_t>(p[12]) << 24);
            const std::string s = sDotted(dw);
            iBugOut(0, "[TRANS]Receive[%s]ReConnect[%s]", "HELLO_AP", s.c_str());
            if (!C_LtsSession::bRedirectAllowed(dw)) {
                iBugOut(0, "[TRANS]Receive[HELLO_AP] [%s] 不在允許的伺服器內，不轉址", s.c_str());
                // The present connection stays up and the state does not change course.
                return 4;
            }
            bSetTSServerIP(s);
            vCloseTSConnection();
            bRestartTSConnection();
            return 0;
        }
        N_Feed::vSendNamedCommand("NEW_TELE");
        // Without the redirect mark the same bytes are three little-endian words: rack, channel
        // and station.
        g_tConnectFlags.nRack = static_cast<int16_t>(wGetLe16(p + 9));
        g_tConnectFlags.nChannel = static_cast<int16_t>(wGetLe16(p + 11));
        g_tConnectFlags.nStation = static_cast<int16_t>(wGetLe16(p + 13));
        // The station file's numbers: the data-feed block written next shows
        // the station just assigned, the teardown keeps it in USER_ID.DAT and
        // the next start logs in with it.
        vSetStationNumbers(T_StationNumbers{g_tConnectFlags.nRack, g_tConnectFlags.nChannel, g_tConnectFlags.nStation});
        N_Feed::bHookRun(h.fnWriteDataFeedInfo, "data-feed block");
        return 4;
    }
    if (bIsText(p, iLength, "RE_LOGIN")) {
        vReLoginTS();
        return 4;
    }
    // The download session's acknowledgement (read by the download run from
    // "TsEvent") leads to real time as well, which ends its login wait.
    if (bIsText(p, iLength, "REAL_TIME") || bIsText(p, iLength, "TS_ACKNOWLEDGE")) return 6;
    if (bIsText(p, iLength, "REAL_USER")) {
        g_tConnectFlags.bRealUser = true;
        return 4;
    }
    if (bIsText(p, iLength, "TEK_USER")) {
        g_tConnectFlags.bRealUser = false;
        return 4;
    }
    if (bIsText(p, iLength, "REQ_LOGIN")) {
        if (N_Feed::bHookLanClient()) N_Feed::bHookRun(h.fnSendRegisterRequest, "LAN re-register notice");
        return 4;
    }
    if (bIsText(p, iLength, "TS_SEND_OK")) {
        N_Feed::vSendNamedCommand("AP_RECORD_OK");
        g_tConnectFlags.bSendComplete = true;
        iBugOut(0, "收到 TS_SEND_OK");
        return 4;
    }
    if (bIsText(p, iLength, "ALL FILES CHECKED")) {
        iBugOut(0, "[TRANS]Receive[ALL FILES CHECKED]");
        // Must come before the test of bNameTableChanged, because a notice still in the queue may
        // be the one that sets it.
        vTakeDeliveredFiles();
        // The log-in's files the client refused and no status text named.
        for (const std::string& s : vTakePushRefusals()) vSendOn("連線的訊息顯示", s);
        if (g_tConnectFlags.bNameTableChanged) {
            // Cleared once used, so a later "ALL FILES CHECKED" without a new name table asks for
            // no second restart.
            g_tConnectFlags.bNameTableChanged = false;
            g_tConnectFlags.bTransferRequest = true;
            // The transfer request is the server's call for a new start: the
            // screen loops leave and the cycle restarts on the new tables.
            g_tLoopFlags.bNewDownloadRequested = true;
            g_tLoopFlags.bNameChange = true;
            iBugOut(0, "◢ g_tApStatus.cXNameChange改為1");
        }
        // Sent even when a restart was just requested; only the connect mode selects the command.
        N_Feed::vSendNamedCommand(iGetTSConnectMode() == 7 ? "AP_TELE_TRANS" : "AP_REAL_TIME");
        return 4;
    }
    // The reload texts run their hook directly and, unlike vChangedFile, do not broadcast, so a
    // received text is not sent round again.
    if (bIsText(p, iLength, "AP_RELOAD_GUESS")) {
        N_Feed::bHookRun(h.fnReloadGuessTable, "estimated-volume table reload");
    } else if (bIsText(p, iLength, "AP_RELOAD_FUT_OCT")) {
        N_Feed::bHookRun(h.fnReloadOpenCloseTables, "futures open/close table reload");
    } else if (bIsText(p, iLength, "AP_RELOAD_FUT_FIL1")) {
        // There is no hook for this file or the next; the name goes onto the channel that
        // vOpenConnectNotices listens to, in the same form as a delivered file's.
        vSendOn("與TS連線後異動的檔案", "FUT_FIL1.DAT");
    } else if (bIsText(p, iLength, "AP_RELOAD_FUT_FIL3")) {
        vSendOn("與TS連線後異動的檔案", "FUT_FIL3.DAT");
    } else if (bIsText(p, iLength, "AP_RELOAD_IDX_XML")) {
        N_Feed::bHookRun(h.fnReloadKindFile, "sector file reload");
    } else if (bIsText(p, iLength, "AP_RELOAD_ETF_INFO")) {
        N_Feed::bHookRun(h.fnReloadCurrencyTable, "ETF currency table reload");
    } else if (bIsText(p, iLength, "DS_TELE_START")) {
        g_tConnectFlags.bDownloadOnDataServer = true;
        iBugOut(0, "收到DS開始電傳轉檔的通知！");
    } else if (bIsText(p, iLength, "DS_TELE_END")) {
        g_tConnectFlags.bDownloadOnDataServer = false;
        iBugOut(0, "收到DS結束電傳轉檔的通知！");
    }
    return 4;
}

void vOpenConnectNotices() {
    std::lock_guard<std::mutex> hold(g_noticeLock);
    // A second call keeps the listeners already open, along with what waits in them.
    if (g_pNotices) return;
    g_pNotices = std::make_unique<T_NoticeEndpoints>();
    g_pNotices->oMessages.iOpenListener("連線的訊息顯示");
    g_pNotices->oChangedFiles.iOpenListener("與TS連線後異動的檔案");
}

void vCloseConnectNotices() {
    std::lock_guard<std::mutex> hold(g_noticeLock);
    // Later passes return at once until the listeners are opened again.
    g_pNotices.reset();
}

// Takes at most one text and one file, so a longer queue is worked off over several calls.
void vProcessConnectNotices() {
    std::string sMessage, sFile;
    bool bFile = false;
    // Held from the pop until vChangedFile returns. Otherwise "ALL FILES CHECKED" could find the
    // queue empty while the popped name table had not yet set its flag, and the restart would be
    // missed.
    std::unique_lock<std::mutex> apply(g_changedFileLock);
    {
        std::lock_guard<std::mutex> hold(g_noticeLock);
        if (!g_pNotices) return;
        C_Channel& m = g_pNotices->oMessages;
        if (m.bHasMessage()) {
            const int n = m.iFrontSize();
            const char* p = reinterpret_cast<const char*>(m.pFrontData());
            if (p && n > 0) sMessage.assign(p, strnlen(p, static_cast<size_t>(n)));
            m.vPopFront();
        }
        C_Channel& f = g_pNotices->oChangedFiles;
        if (f.bHasMessage()) {
            const int n = f.iFrontSize();
            const char* p = reinterpret_cast<const char*>(f.pFrontData());
            if (p && n > 0) sFile.assign(p, strnlen(p, static_cast<size_t>(n)));
            f.vPopFront();
            bFile = true;
        }
    }
    if (bFile) vChangedFile(sFile);
    // Released before the status box, so showing it does not hold up the session's thread.
    apply.unlock();
    if (!sMessage.empty()) N_Feed::vHookShowStatusBox(sMessage);
}

// Runs the four steps in this order; a hook that is not set is skipped and the rest still run.
void vAfterLegacyUpdate() {
    const N_Feed::T_SessionHooks& h = N_Feed::rSessionHooks();
    if (h.fnCheckNewlyTraded) h.fnCheckNewlyTraded();
    if (h.fnRequestMissingStatus) h.fnRequestMissingStatus();
    if (h.fnPassUpdatedToAccounts) h.fnPassUpdatedToAccounts();
    if (h.fnBumpUpdateCounters) h.fnBumpUpdateCounters();
}
