/*
 * Runs the trade-report screens: it reads an account, password and optional stock code, checks
 * them, runs the query that belongs to the screen code and keeps its page up to date.
 * iTradeReportScreen is the way in; it loads the settings, lets iRunTdScreen loop, then saves and
 * cleans up. Keys pass through iTdMainKey, whose result steers the loop: negative means go on, 0
 * means query now, positive is the next screen's code. The session struct outlives the single
 * screen and carries the account, the kept key and the switches from one to the next.
 */
#include "tradereport/TdMainScreen.h"

#include "display/DrawApi.h"
#include "display/FontSizeDialog.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "foundation/KeyGroup.h"
#include "display/KeyFilter.h"
#include "display/KeyScript.h"
#include "display/KeyNameTable.h"
#include "display/MessageBoxes.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "frame/HelpMenus.h"
#include "frame/PopMenuWindow.h"
#include "lists/Shuttle.h"
#include "platform/WinPath.h"
#include "shell/ScreenCodes.h"
#include "shell/SystemConfig.h"
#include "tradereport/TD_COMBO.h"
#include "tradereport/TD_DEAL.h"
#include "tradereport/TD_FUTURE.h"
#include "tradereport/TdAccountWatcher.h"
#include "tradereport/TdDealStatistics.h"
#include "tradereport/TdPrompts.h"
#include "tradereport/TradeReportSystem.h"

#include <sys/stat.h>
#include <string.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace N_TradeReport {

namespace {

T_TdScreenSession g_tTdSession;
// Not owned here. iRunTdScreen reads it once at its start, so a running screen keeps the query it
// has already made.
std::atomic<I_TdQueryScreens*> g_pTdQueries{nullptr};

constexpr uint32_t kTdRefreshMs = 1980;
constexpr uint32_t kTdIdleTickMs = 55;

// Until the query screens are installed: the title and no rows.
class C_TdNoQuery : public C_TD_DATA {
public:
    C_TdNoQuery(int iCode, I_TdQueryHost* pHost) : C_TD_DATA(pHost), m_iCode(iCode) {}
    // Success here and in bQuery lets iRunTdScreen carry on with its normal loop, so the keys
    // still work without a real query.
    int bInitial() override { return 1; }
    void vShowTitle(int) override {
        char sz[64];
        std::snprintf(sz, sizeof sz, "%d %s", m_iCode, kTdQueryNotBuilt);
        if (m_pHost) m_pHost->vDrawTdTitle(sz);
    }
    // 0 tells the SPACE key that nothing was sorted, so no page is drawn.
    int bSortBy(int16_t) override { return 0; }
    int bQuery(T_TdQueryKey*, int16_t, int16_t) override {
        vClearListArea();
        return 1;
    }
    void vShowPage(T_TdQueryKey*, int16_t) override {}
    static constexpr const char* kTdQueryNotBuilt = "此功能尚未開放";

private:
    int m_iCode;
};

// Swallows the key that ends the wait. An exit request ends it too, without a key, so callers must
// not take the return as an answer.
void vTdWaitKey() {
    for (;;) {
        if (rKeyFilterHooks().bCheckExitRequest()) return;
        // A key of a scripted run waits for an empty queue, as in every other key wait.
        bOfferScriptedKey();
        // Flushing before the sleep brings what was just drawn onto the screen; the sleep keeps
        // the loop from spinning.
        rInputHost().vFlushScreen();
        rInputHost().vSleep(10);
        T_InputEvent ev;
        if (iReadInputEvent(ev) == 0) continue;
        vFilterGlobalKeyEvent(ev);
        if (iTdEventKey(ev) != 0) return;
    }
}

// The same wait as vTdWaitKey, but it returns the key. An exit request comes back as KEY_ESC, so a
// dialog loop that ends on ESC ends then too.
int iTdReadKey() {
    for (;;) {
        if (rKeyFilterHooks().bCheckExitRequest()) return KEY_ESC;
        bOfferScriptedKey();
        rInputHost().vFlushScreen();
        rInputHost().vSleep(10);
        T_InputEvent ev;
        if (iReadInputEvent(ev) == 0) continue;
        vFilterGlobalKeyEvent(ev);
        if (const int k = iTdEventKey(ev); k != 0) return k;
    }
}

// The check-digit dialog's box centred on the screen, the set lines lit.
void vDrawTdCheckDigitBox(const T_TdScreenConfig& t, int iPosition) {
    static const char* const kLines[4] = {"後台融資融券有檢查碼", "後台融資融券無檢查碼", "後台集保庫存有檢查碼",
                                          "後台集保庫存無檢查碼"};
    // Six font heights hold the four lines and one empty line above and below them.
    const int F = iGetFontSize(), W = 223, Hb = 6 * F;
    const int x = (iGetScreenWidth() - W) / 2, y = (iGetScreenHeight() - Hb) / 2;
    vSetFillStyle(1, 1);
    vDrawBar(x, y, x + W - 1, y + Hb - 1);
    vDrawRectangleColor(x, y, x + W - 1, y + Hb - 1, 15);
    const bool abSet[4] = {t.nMarginCheckDigit == 1, t.nMarginCheckDigit != 1, t.nDepositCheckDigit == 1,
                           t.nDepositCheckDigit != 1};
    for (int i = 0; i < 4; ++i) vTextOut(x + 12, y + F + i * F, kLines[i], abSet[i] ? 14 : i == iPosition ? 15 : 7);
}

// A message box with its text alone, until a key.
void vTdMessage(const char* psz) {
    iBugOut(0, "[TdMainScreen] %s", psz);
    vShowErrorMessage(0, psz, 0);
    vTdWaitKey();
}

// The special user's requests carry no customer account; the request
// exchange takes only account texts, so they carry eight '0'.
T_TdQueryKey tTdSpecialKey() {
    T_TdQueryKey k{};
    k.vClear();
    k.vSetAccount("00000000");
    return k;
}

// The two results are written on success alone, so callers set them to 0 first. A directory or
// other non-regular file counts as no data.
bool bTdDealDataStat(const std::string& sAccount, int32_t& iSize, int32_t& iTime) {
    const std::string sPath = sTdDealDataPath(sAccount);
    struct stat st;
    if (sPath.empty() || ::stat(N_Platform::sNativePath(sPath).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    iSize = static_cast<int32_t>(st.st_size);
    iTime = static_cast<int32_t>(st.st_mtime);
    return true;
}

}  // namespace

T_TdScreenSession& rTdScreenSession() { return g_tTdSession; }

// explicit_bzero is used because the compiler may drop an ordinary clearing of memory that is not
// read again. The kept key is zeroed byte by byte, so its type must not come to own memory through
// members such as std::string. The keep-account switch and the special-user state stay as they
// are.
void vWipeTdKeptKey() {
    explicit_bzero(&g_tTdSession.tKept, sizeof g_tTdSession.tKept);
    explicit_bzero(g_tTdSession.szAccount, sizeof g_tTdSession.szAccount);
    explicit_bzero(g_tTdSession.szPassword, sizeof g_tTdSession.szPassword);
    g_tTdSession.bKeptKey = false;
}

// A session that has not chosen a size holds a value outside this list, and iTradeReportScreen
// then leaves the current font alone.
bool bIsTdFontSize(int iSize) { return iSize == 16 || iSize == 20 || iSize == 24 || iSize == 32 || iSize == 40; }

// The settings decide which screens may open; a code not listed here is refused.
bool bTdScreenOpen(int iCode) {
    switch (iCode) {
    case SCREEN_TRADE_REPORT: return g_tConfig.bInquireDeal;
    case SCREEN_TRADE_REPORT_CASH: return g_tConfig.bInquireCash;
    case SCREEN_TRADE_REPORT_HOLDINGS: return g_tConfig.bInquireGhr;
    case SCREEN_TRADE_REPORT + 3: return true;
    case SCREEN_TRADE_REPORT_ACCOUNTS_LAST: return g_tConfig.bInquireCash || g_tConfig.bInquireGhr;
    default: return false;
    }
}

// The name of the chosen row goes back through iKeyNameToCodeSafe in iOnScreenKey, so a row's key
// must be a name that function knows.
std::string sBuildTradeReportMenu() {
    // A row a line, Return and HotKey padded into columns.
    constexpr auto row = [](const char* pszKey, const char* pszGap, const char* pszClose, const char* pszText,
                            const char* pszHotKey = nullptr, const char* pszTail = "") {
        return N_Frame::T_HelpMenuRow{pszKey, pszHotKey, pszText, "\n    ", pszGap, 0, N_Frame::E_HelpMenuRow::Item, pszTail,
                                      pszClose};
    };
    // Key and gap make eight characters, as with ESC and five spaces or SPACE and three. The shown
    // key and its closing spaces make six columns: ESC takes three, SPACE one and C_左鍵 none.
    static const N_Frame::T_HelpMenuRow kRows[] = {
        row("ESC", "     ", "   ", "返回"),
        row("F1", "      ", "    ", "熱鍵查詢"),
        row("U", "       ", "     ", "改變顯示字型"),
        row("C_L", "     ", "   ", "特別使用者啟動開關"),
        row("C_S", "     ", "   ", "修改特別使用者密碼"),
        row("C_U", "     ", "   ", "修改客戶密碼"),
        row("F10", "     ", "   ", "設定主動回報帳號"),
        row("SPACE", "   ", " ", "顯示項目排序"),
        row("C_LEFT", "  ", "", "左移排序項目", "C_左鍵"),
        row("C_RIGHT", " ", "", "右移排序項目", "C_右鍵"),
        row("F12", "     ", "   ", "成交回報查詢"),
        row("F11", "     ", "   ", "期貨成交回報查詢"),
        row("A_F12", "   ", " ", "集保餘額查詢"),
        row("C_F12", "   ", " ", "融資券餘額查詢"),
        row("A_F11", "   ", " ", "資券集保餘額查詢", nullptr, "\n"),
    };
    return N_Frame::sHelpMenuText(kRows, false) + "\n";
}

// Null puts the placeholder query back for screens opened later.
void vSetTdQueryScreens(I_TdQueryScreens* p) { g_pTdQueries.store(p); }
bool bTdQueryScreensAttached() { return g_pTdQueries.load() != nullptr; }

C_TdMainScreen::C_TdMainScreen(int iCode, T_Hooks tHooks)
    : m_iCode(iCode), m_iScreenCode(iCode), m_tHooks(std::move(tHooks)) {
    // Defaults go in first, so the settings hold usable values before iTradeReportScreen loads the
    // saved ones over them.
    vDefaultTdConfig(m_tConfig);
    m_bStoreOpen = m_oStore.bOpen();
}

C_TdMainScreen::~C_TdMainScreen() {
    m_oStore.vClose();
    // The key holds the typed password, which would otherwise stay behind in memory after the
    // screen is gone.
    explicit_bzero(&m_tKey, sizeof m_tKey);
}

// The stock field comes last, so switching it off shortens the row without renumbering the others.
// Completing the field at this count minus one starts the query.
int C_TdMainScreen::iFieldCount() const { return g_tTdSession.bStockField ? 3 : 2; }

// The setting counts ticks of 55 ms: a value of 1000 gives 55 seconds.
void C_TdMainScreen::vSetIdleDeadline() { m_dwIdleDeadline = m_tHooks.fnNow() + uint32_t(g_tConfig.iDealOnlyTime) * kTdIdleTickMs; }

// Has to pick the same slot that the SPACE key writes in iOnFieldKey. The deal query has one sort
// column for each of its formats, and the clamp keeps a bad saved format inside the array.
int C_TdMainScreen::iSavedSortColumn() const {
    switch (m_iKind) {
    case 0: return m_tConfig.anDealSort[std::clamp<int>(m_tConfig.nDealFormat, 0, 4)];
    case 1: return m_tConfig.cKeepSort;
    case 2: return m_tConfig.cLoanSort;
    case 3: return m_tConfig.cComboSort;
    default: return m_tConfig.cFutureSort;
    }
}

void C_TdMainScreen::vDrawTdTitle(const std::string& sTitle) {
    const int W = iGetScreenWidth(), F = iGetFontSize();
    vSetFillStyle(1, 0);
    // Wipes the whole screen, so column titles, rows and key bar have to be drawn after the title.
    vDrawBar(0, 0, W - 1, iGetScreenHeight() - 1);
    vSetFillStyle(1, 1);
    vDrawBar(2, 2, W - 3, F + 4);
    vDrawRectangleColor(2, 2, W - 3, F + 4, 15);
    vDrawRectangleColor(4, 4, W - 5, F + 2, 15);
    // A byte is half the font size wide, and half of the whole width is taken off the centre: 20
    // bytes at size 16 are 160 pixels, so the text starts 80 to the left.
    vTextOut(W / 2 - int(sTitle.size()) * F / 4, 4, sTitle, 14);
    iBugOut(0, "[TdMainScreen] %s", sTitle.c_str());
}

void C_TdMainScreen::vDrawKeyBar() {
    // The password shows as one X a byte. strnlen stops at eight bytes, so the count does not
    // depend on a terminator within them. A stock code that begins with a space shows as empty.
    const std::string as[3] = {m_tKey.szAccount, std::string(strnlen(m_tKey.szPassword, 8), 'X'),
                               m_tKey.szStockCode[0] == ' ' ? std::string() : std::string(m_tKey.szStockCode)};
    const int F = iGetFontSize(), y = iTdKeyBarY();
    vTextOut(2, y, "查詢", m_tConfig.nQueryHighlight ? 13 : 15);
    // Each label ends one column before its field: three characters' room
    // before a field reached back into the field before it, which covered
    // the label's first character; two columns ran "帳號:" into "查詢".
    auto iLabelX = [F](int iField) { return iTdKeyFieldX(iField) - 5 * (F / 2) - 1; };
    vTextOut(iLabelX(kTdAccountField), y, "帳號:", 15);
    vTextOut(iLabelX(kTdPasswordField), y, "密碼:", 15);
    vTextOut(iLabelX(kTdStockField), y, "股票:", 15);
    if (!g_tTdSession.bStockField) vTextOut(iTdKeyFieldX(kTdStockField), y, "OFF", 13);
    vDrawKeyFields(m_nField, iFieldCount(), as);
    const int x = iGetScreenWidth() - 12 * F / 2;
    vTextOut(x, y, "保留帳號", 15);
    // The space after ON covers the last letter of an earlier OFF.
    vTextOut(x + 4 * F, y, g_tTdSession.bKeepAccount ? "ON " : "OFF", 13);
}

// The title comes first because vDrawTdTitle clears the screen. The rows are not drawn here; a
// caller that needs them again returns 0 to have the query run.
void C_TdMainScreen::vRedrawTdScreen(int iTitleMode) {
    if (m_pQuery) {
        m_pQuery->vShowTitle(iTitleMode);
        m_pQuery->vDrawColumnTitles(m_nChosenColumn);
    }
    vDrawKeyBar();
}

void C_TdMainScreen::vNextField(int iStep) {
    const int n = iFieldCount();
    // Adding n keeps the left side from going negative: from field 0 of 2, a step of -1 gives (0 -
    // 1 + 2) % 2 = 1.
    m_nField = (m_nField + iStep + n) % n;
    vDrawKeyBar();
}

// Returns 1 to go on, 0 when the deal screen has no report file and -2 for a wrong password.
// iRunTdScreen answers both failures by wiping the kept key and asking again.
int C_TdMainScreen::iCheckLogin() {
    vDrawKeyBar();
    iBugOut(0, "[TdMainScreen] account [%s]", m_tKey.szAccount);
    // The special user skips both the password check and the test for a report file.
    if (!g_tTdSession.bSpecialUser) {
        // The store's check fails closed; NONPASSWORD lifts it.
        m_oStore.vSetSpecialUser(false);
        if (!g_tConfig.bNonPassword && !m_oStore.bCheckPassword(m_tKey.szAccount, m_tKey.szPassword)) {
            // Wiped before the message, since vTdMessage waits for a key and may stand for a long
            // time.
            m_tKey.vWipePassword();
            vTdMessage("密碼輸入錯誤");
            return -2;
        }
        int32_t iSize = 0, iTime = 0;
        if (m_iCode == SCREEN_TRADE_REPORT && !bTdDealDataStat(m_tKey.szAccount, iSize, iTime)) {
            vTdMessage("尚無回報資料");
            return 0;
        }
    }
    int32_t iSize = 0, iTime = 0;
    // The size and time noted here are what bReportFileChanged later compares with. Without a file
    // the old values stay.
    if (bTdDealDataStat(m_tKey.szAccount, iSize, iTime)) {
        m_tKey.iFileSize = iSize;
        m_tKey.iFileTime = iTime;
    }
    return 1;
}

bool C_TdMainScreen::bReportFileChanged() {
    // While a new account is being typed the key is half old and half new, so no refresh may run
    // on it.
    if (!m_bKeyComplete) return false;
    int32_t iSize = 0, iTime = 0;
    if (!bTdDealDataStat(m_tKey.szAccount, iSize, iTime)) return false;
    // Both have to grow; a file with a newer time but no more data does not count. The new values
    // are stored below, so one change is reported once.
    if (iSize <= m_tKey.iFileSize || iTime <= m_tKey.iFileTime) return false;
    m_tKey.iFileSize = iSize;
    m_tKey.iFileTime = iTime;
    return true;
}

int C_TdMainScreen::iTypedKey(int iKey) {
    // The range runs from '0' to 'z'; function keys and other codes outside it end here.
    if (iKey < 48 || iKey > 122) return -1;
    std::string s;
    const int iField = m_nField;
    // A refused edit, or an account edited down to nothing, leaves the stored key alone and just
    // paints the bar again.
    if (iEditKeyField(s, iField, iKey) == 0 || (iField == kTdAccountField && s.empty())) {
        vDrawKeyBar();
        return -1;
    }
    if (iField == kTdAccountField) {
        if (!bIsTdAccountText(s)) {
            vDrawKeyBar();
            return -1;
        }
        const std::string sPadded = sPadTdAccount(s);
        // The session copy lets the next screen begin with the same account; the key copy is the
        // one this screen queries with.
        std::snprintf(g_tTdSession.szAccount, sizeof g_tTdSession.szAccount, "%s", sPadded.c_str());
        m_tKey.vSetAccount(sPadded);
        m_bKeyComplete = false;
        // Without passwords the account alone completes the key.
        if (g_tConfig.bNonPassword) {
            m_bKeyComplete = true;
            return 0;
        }
    } else if (iField == kTdPasswordField) {
        std::snprintf(g_tTdSession.szPassword, sizeof g_tTdSession.szPassword, "%s", s.c_str());
        m_tKey.vSetPassword(s);
        // The key now has the password, so the local copy is cleared before the string gives its
        // memory back.
        explicit_bzero(s.data(), s.size());
    } else {
        m_tKey.vSetStockCode(s.substr(0, 6));
    }
    if (g_tTdSession.szAccount[0] == 0) return -1;
    // Has to be worked out before vNextField, which moves m_nField on and wraps it to 0 after the
    // last field.
    const bool bLast = iField == iFieldCount() - 1;
    vNextField(1);
    if (!bLast) return -1;
    m_bKeyComplete = true;
    return 0;
}

// Switching off needs no password. Switching on goes one of two ways, and a cancelled prompt
// returns with the state unchanged.
void C_TdMainScreen::vToggleSuperUser() {
    if (g_tTdSession.bSpecialUser) {
        g_tTdSession.bSpecialUser = false;
    } else {
        T_TdQueryKey k = tTdSpecialKey();
        std::string s;
        // When request 5 is answered with 1, the special password is asked for and checked with
        // request 6. Otherwise the administrator's password has to pass request 4 first, and then
        // a new special password is sent with request 7.
        if (bSendQueryRequest(k, 5) && iWaitQueryResult(5) == 1) {
            if (!bAskSpecialPassword(false, s)) return;
            k.vSetPassword(s);
            explicit_bzero(s.data(), s.size());
            const bool bOk = bSendQueryRequest(k, 6) && iWaitQueryResult(6) == 1;
            k.vWipePassword();
            if (bOk)
                g_tTdSession.bSpecialUser = true;
            else
                vTdMessage("密碼輸入錯誤");
        } else {
            if (!bAskAdminPassword(s)) return;
            k.vSetPassword(s);
            explicit_bzero(s.data(), s.size());
            const bool bAdmin = bSendQueryRequest(k, 4) && iWaitQueryResult(4) == 1;
            k.vWipePassword();
            if (!bAdmin) {
                vTdMessage("密碼輸入錯誤");
            } else {
                if (!bAskSpecialPassword(true, s)) return;
                k.vSetPassword(s);
                explicit_bzero(s.data(), s.size());
                if (bSendQueryRequest(k, 7) && iWaitQueryResult(7) == 1) g_tTdSession.bSpecialUser = true;
                k.vWipePassword();
            }
        }
    }
    // The store keeps its own flag, so it is told the outcome here whichever way was taken.
    m_oStore.vSetSpecialUser(g_tTdSession.bSpecialUser);
    // Covers the keep-account text at the right end of the key bar until the next redraw.
    const int F = iGetFontSize(), x = iGetScreenWidth() - 12 * F / 2, y = iTdKeyBarY();
    vSetFillStyle(1, 0);
    vDrawBar(x, y, iGetScreenWidth() - 1, y + F - 1);
    vTextOut(x, y, "SuperUser", 15);
    vTextOut(x + 5 * F, y, g_tTdSession.bSpecialUser ? "ON" : "OFF", 13);
    iBugOut(0, "[TdMainScreen] SuperUser %s", g_tTdSession.bSpecialUser ? "ON" : "OFF");
}

void C_TdMainScreen::vChangeSpecialPassword() {
    // Works for a special user who is already switched on, which is why the old password is not
    // asked for again.
    if (!g_tTdSession.bSpecialUser) return;
    std::string s;
    if (!bAskSpecialPassword(true, s)) return;
    T_TdQueryKey k = tTdSpecialKey();
    k.vSetPassword(s);
    explicit_bzero(s.data(), s.size());
    const bool bOk = bSendQueryRequest(k, 7) && iWaitQueryResult(7) == 1;
    k.vWipePassword();
    vTdMessage(bOk ? "密碼修改完成" : "密碼修改失敗");
}

// Works on a key of its own: the account and password typed on the screen stay as they were, even
// when the changed password belongs to the same account.
void C_TdMainScreen::vChangeCustomerPassword() {
    std::string sAccount, s;
    if (!bAskAccount(sAccount)) return;
    T_TdQueryKey k{};
    k.vClear();
    k.vSetAccount(sAccount);
    if (!bAskPassword(false, s)) return;
    k.vSetPassword(s);
    explicit_bzero(s.data(), s.size());
    // The old password has to pass request 2 before a new one is asked for. The same key then
    // carries the new password in request 3, with the old one wiped in between.
    const bool bRight = bSendQueryRequest(k, 2) && iWaitQueryResult(2) == 1;
    k.vWipePassword();
    if (!bRight) {
        vTdMessage("密碼輸入錯誤");
        return;
    }
    if (!bAskPassword(true, s)) return;
    k.vSetPassword(s);
    explicit_bzero(s.data(), s.size());
    const bool bOk = bSendQueryRequest(k, 3) && iWaitQueryResult(3) == 1;
    k.vWipePassword();
    vTdMessage(bOk ? "密碼修改完成" : "密碼修改失敗");
}

// The key fields, the pages of rows and the sort column.
int C_TdMainScreen::iOnFieldKey(int iKey) {
    const bool bAccount = g_tTdSession.szAccount[0] != 0;
    const int iRows = std::max(1, C_TD_DATA::iRowsPerPage());
    switch (iKey) {
    case KEY_ENTER: {
        if (!bAccount) return -1;
        if (g_tConfig.bNonPassword && m_nField == kTdAccountField) {
            m_tKey.vSetStockCode("");
            m_bKeyComplete = true;
            return 0;
        }
        // Confirming an account drops the password, so one typed for an earlier account does not
        // go along with it. Confirming the password likewise empties the stock code. With two
        // fields, Enter on the account moves on and returns -1, and Enter on the password returns
        // 0.
        if (m_nField == kTdAccountField) m_tKey.vWipePassword();
        if (m_nField == kTdPasswordField) m_tKey.vSetStockCode("");
        const bool bLast = m_nField == iFieldCount() - 1;
        m_bKeyComplete = false;
        vNextField(1);
        if (!bLast) return -1;
        m_bKeyComplete = true;
        return 0;
    }
    case KEY_SPACE:
        // The Ctrl arrows move the chosen column alone; the rows keep their order until this key
        // applies it. The choice also goes into the settings, where iSavedSortColumn finds it for
        // the next query.
        if (m_pQuery && m_nChosenColumn != m_nAppliedColumn) {
            m_nAppliedColumn = m_nChosenColumn;
            if (m_iKind == 0) m_tConfig.anDealSort[std::clamp<int>(m_tConfig.nDealFormat, 0, 4)] = m_nAppliedColumn;
            else if (m_iKind == 1) m_tConfig.cKeepSort = uint8_t(m_nAppliedColumn);
            else if (m_iKind == 2) m_tConfig.cLoanSort = uint8_t(m_nAppliedColumn);
            else if (m_iKind == 3) m_tConfig.cComboSort = uint8_t(m_nAppliedColumn);
            else m_tConfig.cFutureSort = uint8_t(m_nAppliedColumn);
            if (m_pQuery->bSortBy(m_nAppliedColumn)) m_pQuery->vShowPage(&m_tKey, m_nFirstRow);
        }
        return -1;
    case KEY_PGUP:
        if (m_pQuery && m_nFirstRow - iRows >= 0) {
            m_nFirstRow = int16_t(m_nFirstRow - iRows);
            m_pQuery->vShowPage(&m_tKey, m_nFirstRow);
        }
        return -1;
    case KEY_PGDN:
        if (m_pQuery && m_pQuery->iGetRowCount() >= m_nFirstRow + iRows && m_pQuery->iPageLock() != 1) {
            m_nFirstRow = int16_t(m_nFirstRow + iRows);
            m_pQuery->vShowPage(&m_tKey, m_nFirstRow);
        }
        return -1;
    case KEY_LEFT:
    case KEY_UP:
        // Without an account the cursor stays on the account field.
        if (bAccount) vNextField(-1);
        return -1;
    case KEY_RIGHT:
    case KEY_DOWN:
        if (bAccount) vNextField(1);
        return -1;
    case KEY_CTRL | KEY_LEFT:
        if (m_pQuery && m_nChosenColumn > 0) {
            --m_nChosenColumn;
            m_pQuery->vDrawColumnTitles(m_nChosenColumn);
        }
        return -1;
    case KEY_CTRL | KEY_RIGHT:
        // Stops at the last column the query shows.
        if (m_pQuery && m_nChosenColumn + 1 < m_pQuery->m_nShownCount) {
            ++m_nChosenColumn;
            m_pQuery->vDrawColumnTitles(m_nChosenColumn);
        }
        return -1;
    default: break;
    }
    return kKeyNotTaken;
}

// The menu and the keys that lead to another screen or query.
int C_TdMainScreen::iOnScreenKey(int iKey) {
    switch (iKey) {
    case KEY_ESC:
    case KEY_F3:
    case KEY_F4: rScreenShuttle().iSetCurFromList(); return SCREEN_QUOTE_MAIN;
    case KEY_F1:
    case MOUSE_RBUTTON_DOWN: {
        N_PopMenu::T_PopMenuCall call(sBuildTradeReportMenu());
        if (!call.bRun(iKey == KEY_F1 ? 2 : 1, 0, "") || call.m_sReturn.empty()) return -1;
        const int iChosen = iKeyNameToCodeSafe(call.m_sReturn.c_str());
        // F1 chosen inside the menu is dropped, as it would open the menu again from within
        // itself.
        if (iChosen == 0 || iChosen == KEY_F1) return -1;
        // The choice takes the same way as a typed key, including the narrower key list of the
        // dealer mode.
        return iTdMainKey(iChosen);
    }
    case KEY_F2: return SCREEN_MARKET_TREND;
    case KEY_F5: return SCREEN_SECTOR_TREND;
    case KEY_F6: return SCREEN_MARKET_DETAIL;
    case KEY_F7: return SCREEN_WAVE_ANALYSIS;
    case KEY_F8: rScreenShuttle().iSetCurFromList(); return SCREEN_DAY_CHART;
    case KEY_F9: rScreenShuttle().iSetCurFromList(); return SCREEN_MINUTE_CHART;
    case KEY_F10: iShowWatchedAccountList(); return SCREEN_TRADE_REPORT;
    case KEY_F11: return SCREEN_TRADE_REPORT + 3;
    case KEY_F12: return g_tConfig.bInquireDeal ? SCREEN_TRADE_REPORT : -1;
    case KEY_CTRL | KEY_F12: return g_tConfig.bInquireCash ? SCREEN_TRADE_REPORT_CASH : -1;
    case KEY_ALT | KEY_F12: return g_tConfig.bInquireGhr ? SCREEN_TRADE_REPORT_HOLDINGS : -1;
    case KEY_ALT | KEY_F11:
        return g_tConfig.bInquireCash && g_tConfig.bInquireGhr ? SCREEN_TRADE_REPORT_ACCOUNTS_LAST : -1;
    case KEY_CTRL | KEY_F5: rScreenShuttle().iSetCurFromList(); return SCREEN_PRICE_VOLUME_TABLE;
    case KEY_CTRL | KEY_F11: m_iScreenCode = SCREEN_STOCK_COMBINED_INFO; return -1;
    case KEY_CLOSING: return SCREEN_START;
    case KEY_REDRAW: return m_iScreenCode;
    default: break;
    }
    return kKeyNotTaken;
}

// The users and passwords, the formats, the statistics, the account and check-digit
// settings, the font.
int C_TdMainScreen::iOnSettingKey(int iKey) {
    switch (iKey) {
    // The extra key wait leaves the ON or OFF readable, since the redraw paints the key bar over
    // it.
    case KEY_CTRL | 'L': vToggleSuperUser(); vTdWaitKey(); vRedrawTdScreen(-1); return -1;
    case KEY_CTRL | 'S': vChangeSpecialPassword(); vRedrawTdScreen(-1); return -1;
    case KEY_CTRL | 'U': vChangeCustomerPassword(); vRedrawTdScreen(-1); return -1;
    case KEY_ALT | '0':
    case KEY_ALT | '1':
    case KEY_ALT | '2': return iDealFormatKey(iKey);
    case KEY_ALT | '3':
    case KEY_ALT | '4': return iDetailModeKey(iKey);
    case KEY_ALT | 'W': {
        C_TD_DEAL* pDeal = dynamic_cast<C_TD_DEAL*>(m_pQuery.get());
        // Other queries have no deal rows to add up, so the key does nothing there.
        if (!pDeal) return -1;
        T_DealStatistics(*pDeal).vRun();
        vRedrawTdScreen(-1);
        // The window covered the rows and the redraw brings back the titles and the key bar alone;
        // 0 runs the query again, which fetches the rows.
        return 0;
    }
    case KEY_CTRL | 'E':
    case KEY_CTRL | 'T':
        if (C_TD_DEAL* pDeal = dynamic_cast<C_TD_DEAL*>(m_pQuery.get()); pDeal && g_tLan.bNetware) {
            pDeal->bMenuCommand(iKey);
            vRedrawTdScreen(-1);
        }
        return -1;
    case KEY_ALT | 'A':
        // The session switch works at once; the copy in the settings is what gets saved on
        // leaving.
        g_tTdSession.bKeepAccount = !g_tTdSession.bKeepAccount;
        m_tConfig.nKeepAccount = g_tTdSession.bKeepAccount ? 1 : 0;
        vRedrawTdScreen(-1);
        return 0;
    case KEY_ALT | 'B': {
        int iPosition = 0;
        // k starts at 0, which vTdCheckDigitKey ignores, so the box is drawn once before the first
        // key is read.
        for (int k = 0; k != KEY_ESC && k != KEY_CLOSING; k = iTdReadKey()) {
            vTdCheckDigitKey(iPosition, k, m_tConfig);
            vDrawTdCheckDigitBox(m_tConfig, iPosition);
        }
        iBugOut(0, "[TdMainScreen] check digits: margin %d, depository %d", int(m_tConfig.nMarginCheckDigit),
                int(m_tConfig.nDepositCheckDigit));
        // The query holds its own copies, set when the screen opened, so they have to follow the
        // change.
        if (m_pQuery) {
            m_pQuery->m_nMarginCheckDigit = m_tConfig.nMarginCheckDigit;
            m_pQuery->m_nDepositCheckDigit = m_tConfig.nDepositCheckDigit;
        }
        vRedrawTdScreen(-1);
        return -1;
    }
    case KEY_ALT | 'S':
        g_tTdSession.bStockField = !g_tTdSession.bStockField;
        // Switching the stock field off while the cursor is on it would leave field 2 of two; the
        // cursor goes back to field 1.
        if (m_nField >= iFieldCount()) m_nField = iFieldCount() - 1;
        vRedrawTdScreen(-1);
        return -1;
    case 'U': return iFontSizeKey();
    default: break;
    }
    return kKeyNotTaken;
}

// Key 0 means that nothing was pressed, and that is the turn on which the idle time is tested. Any
// real key in dealer mode pushes the deadline back.
int C_TdMainScreen::iTdMainKey(int iKey) {
    const bool bDealerOnly = g_tConfig.bDealOnly;
    if (iKey == 0) {
        if (bDealerOnly && bTdTimerDue(m_tHooks.fnNow(), m_dwIdleDeadline)) {
            // After the idle time the account goes and the cursor returns to the first field,
            // ready for the next person at the terminal.
            explicit_bzero(g_tTdSession.szAccount, sizeof g_tTdSession.szAccount);
            vRedrawTdScreen(-1);
            m_nField = kTdAccountField;
            m_tKey.vSetAccount("");
            m_bKeyComplete = false;
            vDrawKeyBar();
            vSetIdleDeadline();
        }
        return -1;
    }
    if (bDealerOnly) {
        static const int kTdDealerKeys[] = {KEY_ENTER, KEY_SPACE, 'U', KEY_PGUP, KEY_PGDN, KEY_LEFT, KEY_RIGHT, KEY_UP,
                                            KEY_DOWN, KEY_F11, KEY_F12, KEY_CTRL | 'L', KEY_CTRL | 'S', KEY_CTRL | 'U',
                                            KEY_CTRL | KEY_LEFT, KEY_CTRL | KEY_RIGHT, KEY_CTRL | KEY_F12, KEY_ALT | '0',
                                            KEY_ALT | '1', KEY_ALT | '2', KEY_ALT | '3', KEY_ALT | '4', KEY_ALT | 'A',
                                            KEY_ALT | 'B', KEY_ALT | 'S', KEY_ALT | 'W', KEY_ALT | KEY_F12, KEY_CLOSING};
        vSetIdleDeadline();
        // Keys outside the list go straight to iTypedKey, so in this mode neither ESC nor F1
        // reaches its usual handler.
        if (std::find(std::begin(kTdDealerKeys), std::end(kTdDealerKeys), iKey) == std::end(kTdDealerKeys))
            return iTypedKey(iKey);
    }
    // The order counts: the first group that takes the key ends the search. 'U' therefore opens
    // the font dialog before iTypedKey could treat it as text.
    for (const auto pfn : {&C_TdMainScreen::iOnFieldKey, &C_TdMainScreen::iOnScreenKey, &C_TdMainScreen::iOnSettingKey})
        if (const int r = (this->*pfn)(iKey); r != kKeyNotTaken) return r;
    return iTypedKey(iKey);
}

int C_TdMainScreen::iFontSizeKey() {
    const int iSize = iRunFontSizeDialogFor(iGetThirdFontSize());
    if (bIsTdFontSize(iSize)) {
        g_tTdSession.nFontSize = int16_t(iSize);
        m_tConfig.nFontSize = int16_t(iSize);
        iBugOut(0, "[TdMainScreen] font size %d", iSize);
    }
    // The new size is not applied here. Leaving with a screen code ends this run, and
    // iTradeReportScreen sets the session's size when a trade-report screen next opens.
    return m_iScreenCode;
}

int C_TdMainScreen::iDealFormatKey(int iKey) {
    C_TD_DEAL* pDeal = dynamic_cast<C_TD_DEAL*>(m_pQuery.get());
    // The query is asked first; if it refuses, no setting changes.
    if (!pDeal || !pDeal->bMenuCommand(iKey)) return -1;
    // The digits follow one another, so Alt+2 minus Alt+0 gives format 2.
    const int iFormat = iKey - (KEY_ALT | '0');
    m_tConfig.nDealFormat = int16_t(iFormat);
    m_tConfig.nDealModeKey = int16_t(iKey);
    // The format is stored above before the query runs again, because iSavedSortColumn looks up
    // the sort column by it.
    m_nChosenColumn = m_nAppliedColumn = m_tConfig.anDealSort[iFormat];
    vRedrawTdScreen(iFormat == 0 ? 4 : iFormat == 1 ? 0 : 1);
    return 0;
}

int C_TdMainScreen::iDetailModeKey(int iKey) {
    bool bDone = false;
    if (C_TD_DEAL* pDeal = dynamic_cast<C_TD_DEAL*>(m_pQuery.get())) {
        bDone = pDeal->bMenuCommand(iKey);
    } else if (C_TD_FUTURE* pFuture = dynamic_cast<C_TD_FUTURE*>(m_pQuery.get())) {
        // The futures columns come from their built-in table again.
        bDone = pFuture->bModeCommand(iKey);
        if (bDone) {
            // The mode just set is held across bInitial, so that setting the query up afresh
            // cannot lose it.
            const int16_t nMode = pFuture->m_nDisplayMode;
            pFuture->bInitial();
            pFuture->m_nDisplayMode = nMode;
        }
    }
    if (!bDone) return -1;
    m_tConfig.nDealFormat = int16_t(iKey - (KEY_ALT | '0'));
    // Alt+4 changes the format for now but leaves the saved mode key, so the next opening starts
    // with the earlier mode.
    if (iKey == (KEY_ALT | '3')) {
        m_tConfig.nDealModeKey = int16_t(iKey);
        m_nChosenColumn = m_nAppliedColumn = m_tConfig.anDealSort[3];
    }
    vRedrawTdScreen(-1);
    return 0;
}

// An exit request is turned into KEY_CLOSING, which iOnScreenKey answers with SCREEN_START, so the
// loops end by their normal way.
int C_TdMainScreen::iReadTdKey() {
    if (rKeyFilterHooks().bCheckExitRequest()) return KEY_CLOSING;
    T_InputEvent ev;
    if (!bTdPollEvent(ev)) return 0;
    return iTdEventKey(ev);
}

int C_TdMainScreen::iRunTdScreen() {
    if (g_tConfig.bDealOnly) vSetIdleDeadline();
    I_TdQueryScreens* pQueries = g_pTdQueries.load();
    m_pQuery = pQueries ? pQueries->pMakeQuery(m_iCode, this) : nullptr;
    // From here on m_pQuery is set, whether no screens are installed or they have no query for
    // this code.
    if (!m_pQuery) m_pQuery = std::make_unique<C_TdNoQuery>(m_iCode, this);
    if (!m_pQuery->bInitial()) return SCREEN_MAIN_MENU;
    // The kind selects the sort setting in iSavedSortColumn and in the SPACE key; the two have to
    // use the same numbers.
    m_iKind = m_iCode == SCREEN_TRADE_REPORT ? 0 : m_iCode == SCREEN_TRADE_REPORT_CASH ? 2
            : m_iCode == SCREEN_TRADE_REPORT_HOLDINGS ? 1 : m_iCode == SCREEN_TRADE_REPORT_ACCOUNTS_LAST ? 3 : 4;
    m_pQuery->m_nDepositCheckDigit = m_tConfig.nDepositCheckDigit;
    m_pQuery->m_nMarginCheckDigit = m_tConfig.nMarginCheckDigit;
    // The saved mode key: the futures query's display mode, the deal query's menu command.
    bool bModeTaken = false;
    if (C_TD_FUTURE* pFuture = dynamic_cast<C_TD_FUTURE*>(m_pQuery.get()))
        bModeTaken = pFuture->bModeCommand(m_tConfig.nDealModeKey);
    else if (C_TD_DEAL* pDeal = dynamic_cast<C_TD_DEAL*>(m_pQuery.get()))
        bModeTaken = pDeal->bMenuCommand(m_tConfig.nDealModeKey);
    else
        bModeTaken = true;
    // Alt+1 and Alt+2 give the same title modes, 0 and 1, as in iDealFormatKey. Other accepted
    // keys give 4, and a refused key -1.
    const int iMode = !bModeTaken ? -1
                    : m_tConfig.nDealModeKey == (KEY_ALT | '1') ? 0
                    : m_tConfig.nDealModeKey == (KEY_ALT | '2') ? 1 : 4;
    vRedrawTdScreen(iMode);
    // Only the account comes back from the session; the password has to be typed again unless a
    // kept key is used.
    if (g_tTdSession.szAccount[0]) m_tKey.vSetAccount(g_tTdSession.szAccount);
    for (;;) {
        // The key bar, or the kept key.
        if (g_tTdSession.bKeepAccount && g_tTdSession.bKeptKey) {
            m_tKey.vCopyKey(g_tTdSession.tKept);
            m_bKeyComplete = true;
        } else {
            for (;;) {
                const int r = iTdMainKey(iReadTdKey());
                if (r == 0) break;
                if (r > 0) return r;
            }
        }
        const int iLogin = iCheckLogin();
        if (iLogin == -2 || iLogin == 0) {
            // Also clears bKeptKey. Otherwise the loop would take up the same failing key again
            // and not get to reading new input.
            vWipeTdKeptKey();
            continue;
        }
        // Has to be set before bQuery, which takes the applied column as its sort order.
        m_nAppliedColumn = m_nChosenColumn = int16_t(iSavedSortColumn());
        m_nFirstRow = 0;
        vDrawKeyBar();
        m_pQuery->vDrawColumnTitles(m_nChosenColumn);
        if (!m_pQuery->bQuery(&m_tKey, m_nAppliedColumn, 0)) {
            vWipeTdKeptKey();
            continue;
        }
        m_dwRefreshDeadline = m_tHooks.fnNow() + kTdRefreshMs;
        for (bool bRestart = false; !bRestart;) {
            // The live prices beside the deal query's page.
            if (C_TD_DEAL* pDeal = dynamic_cast<C_TD_DEAL*>(m_pQuery.get())) pDeal->iRefreshDealPrices(&m_tKey, m_nFirstRow);
            else if (C_TD_COMBO* pCombo = dynamic_cast<C_TD_COMBO*>(m_pQuery.get())) pCombo->iRefreshPrices(m_nFirstRow);
            const uint32_t dwNow = m_tHooks.fnNow();
            // A missing hook counts as a known market state. The deadline moves on whether or not
            // the file changed, so the file is looked at no more than once in 1980 ms.
            if ((!m_tHooks.fnMarketStateKnown || m_tHooks.fnMarketStateKnown()) && bTdTimerDue(dwNow, m_dwRefreshDeadline)) {
                if (bReportFileChanged()) m_pQuery->bQuery(&m_tKey, m_nAppliedColumn, 0);
                m_dwRefreshDeadline = dwNow + kTdRefreshMs;
            }
            const int r = iTdMainKey(iReadTdKey());
            if (r > 0) {
                // Kept on the way out whatever the switch says; iTradeReportScreen decides
                // afterwards whether it may stay.
                g_tTdSession.tKept.vCopyKey(m_tKey);
                g_tTdSession.bKeptKey = true;
                return r;
            }
            // A new key or a changed format, while rows are shown, goes through the login again
            // before the query. A failed login goes back to the outer loop, and a query result of
            // -1 ends the screen.
            if (r == 0) {
                const int iAgain = iCheckLogin();
                if (iAgain != 1) {
                    vWipeTdKeptKey();
                    bRestart = true;
                } else if (m_pQuery->bQuery(&m_tKey, int16_t(iSavedSortColumn()), 0) == -1) {
                    return SCREEN_START;
                }
            }
            // In dealer mode an expired idle time also drops the kept key, so the outer loop waits
            // for a new account.
            if (g_tConfig.bDealOnly && bTdTimerDue(m_tHooks.fnNow(), m_dwIdleDeadline)) {
                vWipeTdKeptKey();
                bRestart = true;
            }
        }
    }
}

int iTradeReportScreen(int iCode, C_TdMainScreen::T_Hooks tHooks) {
    if (!bTdScreenOpen(iCode)) return SCREEN_QUOTE_MAIN;
    // The third font is shared with other screens, so its size is noted here and put back at the
    // end.
    const int iThird = iGetThirdFontSize();
    if (bIsTdFontSize(g_tTdSession.nFontSize)) bSetThirdFontSize(g_tTdSession.nFontSize);
    int iNext = SCREEN_MAIN_MENU;
    {
        // The block destroys the screen before the wiping and the font reset, which closes the
        // store and clears the screen's own key.
        C_TdMainScreen screen(iCode, std::move(tHooks));
        bLoadTdConfig(screen.m_tConfig);
        // A copy taken right after loading, so that the file is written only if something was
        // changed during the run.
        const T_TdScreenConfig tAtEntry = screen.m_tConfig;
        g_tTdSession.bKeepAccount = screen.m_tConfig.nKeepAccount != 0;
        iNext = screen.iRunTdScreen();
        bSaveTdConfigIfChanged(screen.m_tConfig, tAtEntry);
    }
    // Leaving the trade-report screens without keeping the account wipes it.
    const bool bStays = iNext >= SCREEN_TRADE_REPORT && iNext <= SCREEN_TRADE_REPORT_ACCOUNTS_LAST;
    // Moving between trade-report screens keeps the account even with the switch off, for example
    // on F12 from the holdings to the deals.
    if (!bStays && !g_tTdSession.bKeepAccount) vWipeTdKeptKey();
    bSetThirdFontSize(iThird);
    return iNext;
}

void vTdCheckDigitKey(int& iPosition, int iKey, T_TdScreenConfig& t) {
    if (iKey == KEY_PGUP || iKey == KEY_UP) iPosition = (iPosition + 1) % 4;
    else if (iKey == KEY_PGDN || iKey == KEY_DOWN) iPosition = (iPosition + 3) % 4;
    else return;
    // The line chosen is the setting made ("有" is 1).
    if (iPosition < 2) t.nMarginCheckDigit = iPosition == 0 ? 1 : 0;
    else t.nDepositCheckDigit = iPosition == 2 ? 1 : 0;
}

}  // namespace N_TradeReport
