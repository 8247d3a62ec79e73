/*
 * Holds what the trade queries share: the key record, the column layout and cell drawing, number
 * texts, the key input bar and the exchange of requests and answers through files. vLayoutColumns
 * has to run before titles or cells are drawn, as both use the positions it stores. For an
 * exchange, bSendQueryRequest writes the key into the node's request file and notes that file's
 * time in g_tTdRequestTime; iWaitQueryResult then polls for an answer that is not older. The send
 * therefore has to come before the wait.
 */
#include "tradereport/TD_DATA.h"

#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/KeyScript.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "foundation/LittleEndian.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "shell/SystemConfig.h"
#include "tradereport/TdDatagram.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string.h>

namespace N_TradeReport {

// ---- the key record

void T_TdQueryKey::vClear() { std::memset(this, 0, sizeof *this); }

// Clears the whole record, so the account has to be set before the password and the stock code. A
// long text is cut so that a terminating zero remains.
void T_TdQueryKey::vSetAccount(const std::string& s) {
    vClear();
    std::memcpy(szAccount, s.data(), std::min(s.size(), sizeof szAccount - 1));
}

void T_TdQueryKey::vSetPassword(const std::string& s) {
    std::memset(szPassword, 0, sizeof szPassword);
    std::memcpy(szPassword, s.data(), std::min(s.size(), sizeof szPassword - 1));
}

// The code is padded with blanks to six characters: "2330" becomes "2330" and two blanks, and a
// longer code is cut. An empty text leaves zeros, not blanks, so "no stock" stays different from a
// blank code.
void T_TdQueryKey::vSetStockCode(const std::string& s) {
    std::memset(szStockCode, 0, sizeof szStockCode);
    if (s.empty()) return;
    std::memset(szStockCode, ' ', 6);
    std::memcpy(szStockCode, s.data(), std::min<size_t>(s.size(), 6));
}

void T_TdQueryKey::vCopyKey(const T_TdQueryKey& t) {
    std::memcpy(szAccount, t.szAccount, sizeof szAccount);
    std::memcpy(szPassword, t.szPassword, sizeof szPassword);
    std::memcpy(szStockCode, t.szStockCode, sizeof szStockCode);
}

// explicit_bzero is used because a plain memset of memory that is not read again may be optimised
// away.
void T_TdQueryKey::vWipePassword() { explicit_bzero(szPassword, sizeof szPassword); }

// ---- the base of the query objects

C_TD_DATA::C_TD_DATA(I_TdQueryHost* pHost) : m_pHost(pHost) {
    std::fill(std::begin(m_anSortOrder), std::end(m_anSortOrder), int16_t(-1));
    std::error_code ec;
    // The error code overload does not throw for a file system error, so construction goes on if
    // the folder cannot be made.
    std::filesystem::create_directories(N_Platform::sNativePath("DEALSYS"), ec);
    m_pFormat = std::make_unique<T_TdColumnFormat>();
    m_pFormat->vLoadFees();
}

C_TD_DATA::~C_TD_DATA() = default;

// Sets the first n places to the natural order, 0, 1, 2 and so on; places from n on keep what they
// had. False means there was nothing to order.
bool C_TD_DATA::bFillSortOrder(int n) {
    n = std::clamp(n, 0, kMaxRows);
    for (int i = 0; i < n; ++i) m_anSortOrder[i] = static_cast<int16_t>(i);
    return n != 0;
}

void C_TD_DATA::vLayoutColumns() {
    m_nShownCount = 0;
    std::fill(std::begin(m_anShown), std::end(m_anShown), int16_t(0));
    std::fill(std::begin(m_anColumnX), std::end(m_anColumnX), int16_t(0));
    std::fill(std::begin(m_anTitleX), std::end(m_anTitleX), int16_t(0));
    const int F = iGetFontSize(), X = iGetMaxX();
    int iTotal = 0, x = 4;
    for (size_t i = 0; i < m_pFormat->vEntries.size() && m_nShownCount < kMaxColumns; ++i) {
        const T_TdColumn c = m_pFormat->vEntries[i];
        if (!c.cShown || c.cCode >= 0x50) continue;
        // Half the font size is the width of one character, and one more character is the gap.
        // With a font size of 24 a column of width 6 takes 7 * 12 = 84 pixels, so a first column
        // at x 4 puts the second at 88.
        const int iStep = (c.cWidth + 1) * (F / 2);
        iTotal += iStep;
        // Stops at the first column that would reach into the right margin of three font sizes. A
        // narrower column further on is not tried, so the shown columns keep the format's order
        // without holes.
        if (iTotal > X - 3 * F) break;
        const size_t uTitle =
            c.cTitleKind == 1 ? strnlen(c.szTitle1, 9) + strnlen(c.szTitle2, 9) : strnlen(c.szTitle2, 9);
        const int n = m_nShownCount++;
        m_anShown[n] = static_cast<int16_t>(i);
        m_anColumnX[n] = static_cast<int16_t>(x);
        // Right-aligns the title over the cells: four characters over a width of 6 start two
        // characters further right. A title wider than its column starts left of it.
        m_anTitleX[n] = static_cast<int16_t>(x + (c.cWidth - int(uTitle)) * (F / 2));
        x += iStep;
    }
}

void C_TD_DATA::vDrawColumnTitles(int iChosen) {
    const int F = iGetFontSize(), T = iGetThirdFontSize();
    vSetFillStyle(1, 0);
    vDrawBar(0, F + 6, iGetMaxX(), 3 * F + 14);
    for (int n = 0; n < m_nShownCount; ++n) {
        const T_TdColumn c = m_pFormat->vEntries[size_t(m_anShown[n])];
        // iChosen counts shown columns, not format entries; a value outside them, such as -1,
        // highlights none.
        const uint32_t dwColour = n == iChosen ? 12 : 10;
        const std::string s1(c.szTitle1, strnlen(c.szTitle1, 9)), s2(c.szTitle2, strnlen(c.szTitle2, 9));
        if (c.cTitleKind == 1) {
            // A title of kind 1 is one text stored in two halves, so both go on the lower line and
            // the upper one is blanked.
            const std::string sJoined = s1 + s2;
            vTextOutThirdFont(m_anTitleX[n], 2 * F - T + 8, std::string(sJoined.size(), ' '), dwColour);
            vTextOutThirdFont(m_anTitleX[n], 2 * F + 8, sJoined, dwColour);
        } else {
            vTextOutThirdFont(m_anTitleX[n], 2 * F - T + 8, s1, dwColour);
            vTextOutThirdFont(m_anTitleX[n], 2 * F + 8, s2, dwColour);
        }
    }
}

std::string C_TD_DATA::sQuantityText(int64_t llValue) const {
    if (llValue == 0) return std::string();
    char sz[80];
    // Setting 2 shows whole thousands as 張 and the rest as marked single shares: 3000 gives "3張"
    // and 1500 gives "*1500股". Setting 0 adds thousands marks, and other values give plain digits.
    if (m_pFormat->nS == 2) {
        if (llValue % 1000 == 0)
            std::snprintf(sz, sizeof sz, "%" PRId64 "張", llValue / 1000);
        else
            std::snprintf(sz, sizeof sz, "*%" PRId64 "股", llValue);
        return sz;
    }
    std::snprintf(sz, sizeof sz, "%" PRId64, llValue);
    std::string s = sz;
    if (m_pFormat->nS == 0) vInsertThousands(s);
    return s;
}

std::string C_TD_DATA::sAmountText(double dValue) const {
    char sz[80];
    // The sign is dropped in each of the formats: -1234567 with setting 0 gives "1,234,567$". A
    // caller that needs the direction has to show it by other means.
    const double d = dValue < 0 ? -dValue : dValue;
    if (m_pFormat->nT == 1) {
        std::snprintf(sz, sizeof sz, "%.2f", d);
        return sz;
    }
    std::snprintf(sz, sizeof sz, "%.0f", d);
    std::string s = sz;
    if (m_pFormat->nT == 0) vInsertThousandsDollar(s);
    return s;
}

int C_TD_DATA::iRowsPerPage() {
    const int F = iGetFontSize(), T = iGetThirdFontSize(), H = iGetScreenHeight();
    // Takes the bands above and below the list from the height. With a font size of 24, a third
    // font of 24 and a height of 768, 607 pixels are left, and lines of 28 give 21 rows. A change
    // here has to fit iRowY and vClearListArea.
    return (H - 2 * F - 2 * F - 3 * F / 4 - F - 23) / (T + 4);
}

int C_TD_DATA::iRowY(int iRow) { return iRow * (iGetThirdFontSize() + 4) + 3 * iGetFontSize() + 20; }

void C_TD_DATA::vClearListArea() {
    const int F = iGetFontSize();
    vSetFillStyle(1, 0);
    vDrawBar(2, 3 * F + 16, iGetMaxX() - 2, iGetScreenHeight() - 3 * F / 4 - 2 * F - 8);
}

void C_TD_DATA::vDrawCell(int iRow, int iPosition, const std::string& sText, int iColour) const {
    if (iPosition < 0 || iPosition >= m_nShownCount) return;
    const int iWidth = m_pFormat->vEntries[size_t(m_anShown[iPosition])].cWidth;
    std::string s = sText;
    if (iWidth > 0 && int(s.size()) < iWidth) s.insert(0, size_t(iWidth) - s.size(), ' ');
    vTextOutThirdFont(m_anColumnX[iPosition], iRowY(iRow), s, uint32_t(iColour));
}

int16_t C_TD_DATA::nPageUp(int16_t nFirstRow) const {
    // A step that would pass row 0 is not taken: with 20 rows a page, row 30 goes to 10, and row
    // 10 stays.
    const int n = nFirstRow - iRowsPerPage();
    return n >= 0 ? static_cast<int16_t>(n) : nFirstRow;
}

int16_t C_TD_DATA::nPageDown(int16_t nFirstRow) {
    const int iPage = iRowsPerPage();
    // The step also stays below kMaxRows and is refused while iPageLock gives 1.
    if (iGetRowCount() >= nFirstRow + iPage && iPageLock() != 1 && nFirstRow + iPage < kMaxRows)
        return static_cast<int16_t>(nFirstRow + iPage);
    return nFirstRow;
}

// ---- texts

void vStripSign(std::string& s) { s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == '+' || c == '-'; }), s.end()); }
void vStripBlanks(std::string& s) { s.erase(std::remove(s.begin(), s.end(), ' '), s.end()); }
void vStripMoneyMarks(std::string& s) {
    s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == ',' || c == '$'; }), s.end());
}

void vInsertThousands(std::string& s) {
    std::string sSign;
    const size_t uFirst = s.find_first_not_of(' ');
    if (uFirst != std::string::npos && (s[uFirst] == '+' || s[uFirst] == '-')) sSign = s[uFirst];
    // The sign is taken off first and put back at the end, so it is never counted as a digit or
    // parted from the number by a comma.
    std::string t = s;
    vStripSign(t);
    std::string r;
    int iDigits = 0;
    // Works from the right and sets a comma before each fourth digit: "1234567" becomes
    // "1,234,567". The point restarts the count, so "1234.5" becomes "1,234.5".
    for (size_t i = t.size(); i-- > 0;) {
        const char c = t[i];
        if (c == '.') {
            iDigits = 0;
            r.insert(r.begin(), c);
            continue;
        }
        if (c >= '0' && c <= '9') {
            if (iDigits == 3 && !r.empty() && r[0] != '.') r.insert(r.begin(), ',');
            iDigits = iDigits == 3 ? 1 : iDigits + 1;
        }
        r.insert(r.begin(), c);
    }
    r = sSign + r;
    // A result past 19 characters keeps the text without marks.
    if (r.size() <= 19) s = r;
}

void vInsertThousandsDollar(std::string& s) {
    std::string t = s;
    vInsertThousands(t);
    // If the dollar sign would make it longer than 19 characters, s keeps its first form, without
    // commas as well.
    if (t.size() + 1 <= 19) s = t + "$";
}

int iCompareTdTextKeys(const std::string& a, const std::string& b) {
    // Compares bytes, at most 60, and stops at a zero. Numbers in such keys order correctly only
    // when they are padded to equal length.
    return strncmp(a.c_str(), b.c_str(), 60);
}

// ---- the key input bar

int iTdKeyFieldX(int iField) {
    // With a font size of 24 the fields start at x 112, 296 and 480. Each is 120 pixels wide, room
    // for ten characters, so the fields do not overlap.
    const int F = iGetFontSize();
    switch (iField) {
    case kTdAccountField: return 9 * (F / 2) + 4;
    case kTdPasswordField: return 19 * (F / 2) + 5 * (F / 2) + 8;
    default: return 34 * (F / 2) + 5 * (F / 2) + 12;
    }
}

int iTdKeyBarY() { return iGetScreenHeight() - iGetFontSize() - 5; }

void vDrawKeyField(int iField, int iGround, const std::string& sText) {
    const int F = iGetFontSize(), x = iTdKeyFieldX(iField), y = iTdKeyBarY();
    vSetFillStyle(1, uint32_t(iGround));
    vDrawBar(x, y, x + 5 * F - 1, y + F - 1);
    // The password appears as one X per character, so its length can be seen but not its text.
    const std::string s = iField == kTdPasswordField ? std::string(sText.size(), 'X') : sText;
    vTextOut(x, y, s, 15);
}

void vDrawKeyFields(int iFocused, int iCount, const std::string asTexts[3]) {
    for (int i = 0; i < std::min(iCount, 3); ++i) vDrawKeyField(i, i == iFocused ? 7 : 2, asTexts[i]);
}

namespace {

// One range check takes digits and letters of both cases, and also the signs that lie between them
// in ASCII, such as ':' and '_'. Blanks are refused.
bool bTdKeyChar(int iCode) { return iCode >= '0' && iCode <= 'z'; }

}  // namespace

// A character event counts as no key, and iEditKeyField passes over key 0.
int iTdEventKey(const T_InputEvent& ev) { return ev.wCode == KEY_CHAR_EVENT ? 0 : ev.wCode; }

// One poll takes at least a 10 ms sleep, which keeps the loops around it from using the processor
// without pause. A scripted key is offered only when no real event waits.
bool bTdPollEvent(T_InputEvent& ev) {
    I_InputHost& host = rInputHost();
    host.vFlushScreen();
    host.vSleep(10);
    if (iReadInputEvent(ev) == 0) {
        bOfferScriptedKey();
        return false;
    }
    vFilterGlobalKeyEvent(ev);
    return true;
}

// iFirstKey is the key that opened the field; if it is a key character it becomes the first one of
// the text. Returns 1 on ENTER and 0 on ESC, closing or an exit request. After 0 sText still holds
// what was typed, so the caller must not use it as confirmed.
int iEditKeyField(std::string& sText, int iField, int iFirstKey) {
    sText.clear();
    if (bTdKeyChar(iFirstKey)) sText += char(iFirstKey);
    vDrawKeyField(iField, 7, sText);
    for (;;) {
        if (rKeyFilterHooks().bCheckExitRequest()) return 0;
        T_InputEvent ev;
        if (!bTdPollEvent(ev)) continue;
        const int iKey = iTdEventKey(ev);
        if (iKey == 0) continue;
        if (iKey == KEY_ESC || iKey == KEY_CLOSING) return 0;
        if (iKey == KEY_ENTER) return 1;
        if (iKey == KEY_BACKSPACE) {
            if (!sText.empty()) sText.pop_back();
        } else if (bTdKeyChar(iKey) && sText.size() < (iField == kTdStockField ? 6u : 8u)) {
            sText += char(iKey);
        } else {
            continue;
        }
        vDrawKeyField(iField, 7, sText);
    }
}

// ---- the request exchange

namespace {

// File time of the last request written, shared by all queries. While it is zero, before a first
// request, an answer of any later time is accepted.
struct timespec g_tTdRequestTime = {};

std::string sTdQueryFolder() { return N_Platform::sNativePath("DEALQRY"); }

bool bTdMakeOwnerFolder(const std::string& sNative) {
    if (::mkdir(sNative.c_str(), 0700) == 0) return true;
    struct stat st;
    // A folder that is already there counts as success, but a plain file of that name does not.
    // errno is read before stat can change it.
    return errno == EEXIST && ::stat(sNative.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool bTdNotOlder(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec >= b.tv_nsec);
}

// Waits one step of 10 ms; false on ESC or the exit request.
bool bTdWaitStep() {
    // Asked again at the end of the step, since an exit request may come up during the sleep or
    // while an event is handled.
    if (rKeyFilterHooks().bCheckExitRequest()) return false;
    I_InputHost& host = rInputHost();
    host.vFlushScreen();
    host.vSleep(10);
    T_InputEvent ev;
    if (iReadInputEvent(ev) != 0) {
        vFilterGlobalKeyEvent(ev);
        if (ev.wCode == KEY_ESC || ev.wCode == KEY_CLOSING) return false;
    }
    return !rKeyFilterHooks().bCheckExitRequest();
}

}  // namespace

// The record holds the code at 0, the node id at 2, the account at 11 and the password at 20. Code
// 375, hex 0177, is stored as the bytes 77 01. Texts of eight characters at most leave a zero at
// 10, 19 and 28 from the fill, provided the record reaches that far. After a refusal aOut is all
// zero.
bool bMakeTdRequest(const T_TdQueryKey& key, int16_t nCode, const std::string& sNodeId, uint8_t aOut[kTdRequestSize]) {
    std::memset(aOut, 0, kTdRequestSize);
    const std::string sAccount(key.szAccount, strnlen(key.szAccount, sizeof key.szAccount));
    const std::string sPassword(key.szPassword, strnlen(key.szPassword, sizeof key.szPassword));
    // Comes before the copies, which take eight bytes of the node id and up to eight of each text.
    // An empty password is allowed.
    if (!bIsTdNodeId(sNodeId) || sAccount.empty() || sAccount.size() > 8 || sPassword.size() > 8) return false;
    N_LittleEndian::vPut<int16_t>(aOut, 0, nCode);
    std::memcpy(aOut + 2, sNodeId.data(), 8);
    std::memcpy(aOut + 11, sAccount.data(), sAccount.size());
    std::memcpy(aOut + 20, sPassword.data(), sPassword.size());
    return true;
}

bool bWriteQueryRequest(const T_TdQueryKey& key, int16_t nCode) {
    const std::string sNode = g_tLan.sNodeId;
    const std::string sAccount(key.szAccount, strnlen(key.szAccount, sizeof key.szAccount));
    uint8_t a[kTdRequestSize];
    if (!bIsTdAccountText(sAccount) || !bMakeTdRequest(key, nCode, sNode, a)) {
        iBugOut(0, "[TD] query request refused: account or node id is not valid");
        // The buffer may hold the password, so each way out of this function wipes it.
        explicit_bzero(a, sizeof a);
        return false;
    }
    // The answer comes in the node's own folder of the working folder.
    const std::string sFolder = sTdQueryFolder();
    if (!bTdMakeOwnerFolder(sFolder) || !bTdMakeOwnerFolder(N_Platform::sNativePath(sNode))) {
        explicit_bzero(a, sizeof a);
        return false;
    }
    const std::string sFile = N_Platform::sNativePath("DEALQRY\\" + sNode + ".QRY");
    // O_APPEND adds the record behind those already in the file, so an earlier request that has
    // not been fetched is kept.
    const int fd = ::open(sFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    bool bOk = false;
    if (fd >= 0) {
        // The record goes out in a single write, and a short write counts as failure.
        bOk = ::write(fd, a, sizeof a) == ssize_t(sizeof a);
        struct stat st;
        // Taken from the open file after the write. Both times come from files, so answer and
        // request are not compared against a separate clock.
        if (bOk && ::fstat(fd, &st) == 0) g_tTdRequestTime = st.st_mtim;
        bOk = ::close(fd) == 0 && bOk;
    }
    explicit_bzero(a, sizeof a);
    return bOk;
}

bool bSendQueryRequest(const T_TdQueryKey& key, int16_t nCode) {
    // A refused account or node id stays refused: no retries.
    const std::string sAccount(key.szAccount, strnlen(key.szAccount, sizeof key.szAccount));
    if (!bIsTdAccountText(sAccount) || !bIsTdNodeId(g_tLan.sNodeId)) {
        iBugOut(0, "[TD] query request refused: account or node id is not valid");
        return false;
    }
    // Up to seven attempts with six waits of 330 ticks between them, 1980 ticks in all. Keys are
    // not read meanwhile, so ESC does not end this loop.
    for (int iTry = 0;; ++iTry) {
        if (bWriteQueryRequest(key, nCode)) return true;
        if (iTry == 6) return false;
        const uint32_t dwFrom = N_Platform::dwGetTickCount();
        while (!N_Platform::bTickElapsed(N_Platform::dwGetTickCount(), dwFrom, 330)) rInputHost().vSleep(10);
    }
}

// Returns the two-byte number stored in the answer. -1 also stands for a bad node id, ESC, a
// time-out and a short file, so a stored -1 cannot be told from these.
int16_t iWaitQueryResult(int16_t nCode) {
    const std::string sNode = g_tLan.sNodeId;
    if (!bIsTdNodeId(sNode)) return -1;
    char szName[16];
    // Code 375 waits for the file 375.RST in the node's folder.
    std::snprintf(szName, sizeof szName, "%d.RST", int(nCode));
    const std::string sFile = N_Platform::sNativePath(sNode + "\\" + szName);
    const uint32_t dwStart = N_Platform::dwGetTickCount();
    uint32_t dwTry = dwStart;
    for (;;) {
        if (!bTdWaitStep()) return -1;
        const uint32_t dwNow = N_Platform::dwGetTickCount();
        if (N_Platform::bTickElapsed(dwNow, dwTry, 330)) {
            dwTry = dwNow;
            struct stat st;
            FILE* f = nullptr;
            // An answer older than the request belongs to an earlier query; it is left alone and
            // the wait goes on.
            if (::stat(sFile.c_str(), &st) == 0 && bTdNotOlder(st.st_mtim, g_tTdRequestTime))
                f = std::fopen(sFile.c_str(), "rb");
            if (f) {
                uint8_t a[2];
                const bool bWhole = std::fread(a, 1, 2, f) == 2;
                std::fclose(f);
                // Removed even when it was too short, so a later wait for the same code does not
                // read this answer again.
                std::remove(sFile.c_str());
                return bWhole ? N_LittleEndian::i16(a) : int16_t(-1);
            }
        }
        // Stands after the look for the file, so an answer that is there on the last pass is still
        // taken.
        if (N_Platform::bTickElapsed(dwNow, dwStart, 1980)) return -1;
    }
}

}  // namespace N_TradeReport
