/*
 * Opens named web pages in browser windows and remembers which were open. A request finds its
 * page's table in Browser.DAT, builds an address and sends it, Base64 encoded, to the page window
 * host, which must know a window of that title first. The host can be replaced; the built-in one
 * works through xdg-open and keeps a list of titles in place of windows. The open state is kept in
 * a table of the task file, loaded, changed and saved under the task file lock, from which
 * bRestoreBrowserWindows opens the pages again.
 */
#include "frame/WebPages.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <memory>
#include <cstring>
#include <mutex>

#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "frame/TaskState.h"
#include "platform/Clock.h"
#include "platform/ProcessStart.h"

namespace N_Frame {

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

C_XdgPageWindowHost g_tXdgHost;
std::atomic<I_PageWindowHost*> g_pHost{nullptr};
std::mutex g_tDefaultsLock;
T_WebLinkDefaults g_tDefaults;
std::mutex g_tXdgLock;

// The texts are copied into fixed fields of 100 bytes; longer ones are
// refused rather than cut, so a page never opens for the wrong code.
bool bFits(const char* psz) { return !psz || std::strlen(psz) < 100; }

std::vector<std::string> vPageNames() {
    std::vector<std::string> v;
    int n = 0;
    vReadBrowserPageNames(v, n);
    return v;
}

bool bIsPageName(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

void vAddStateColumns(C_DataSetTable* p) {
    C_DataSetTableRef ref(p);
    ref.bAddStringColumn("BrowerName", "");
    ref.bAddInt32Column("IsOpen");
    ref.bAddStringColumn("ID", "");
}

}  // namespace

// ---- Base64 and addresses ---------------------------------------------------

void vBase64EncodeTriple(const uint8_t* p, int n, char* pOut) {
    // n is 1 to 3; bytes beyond it are not read and count as zero. A single A, 0x41, gives v =
    // 0x410000, whose two upper groups are both 16, so the output is QQ==.
    const uint32_t v = (static_cast<uint32_t>(p[0]) << 16) | (n > 1 ? static_cast<uint32_t>(p[1]) << 8 : 0) |
                       (n > 2 ? static_cast<uint32_t>(p[2]) : 0);
    pOut[0] = kAlphabet[(v >> 18) & 63];
    pOut[1] = kAlphabet[(v >> 12) & 63];
    pOut[2] = n > 1 ? kAlphabet[(v >> 6) & 63] : '=';
    pOut[3] = n > 2 ? kAlphabet[v & 63] : '=';
}

// Appends to vOut and pads at the end of each call, so one text should come in one call: padding
// in the middle is refused by bDecodeBase64.
void vAppendBase64(std::vector<char>& vOut, const void* pData, size_t uLength) {
    const uint8_t* p = static_cast<const uint8_t*>(pData);
    for (size_t i = 0; i < uLength; i += 3) {
        char sz[4];
        vBase64EncodeTriple(p + i, static_cast<int>(std::min<size_t>(3, uLength - i)), sz);
        vOut.insert(vOut.end(), sz, sz + 4);
    }
}

// Strict: the length must divide by 4 and a foreign character fails. Empty input gives empty text
// and true. On false sOut may hold the groups decoded so far.
bool bDecodeBase64(const std::vector<char>& vIn, std::string& sOut) {
    sOut.clear();
    if (vIn.size() % 4 != 0) return false;
    for (size_t i = 0; i < vIn.size(); i += 4) {
        uint32_t v = 0;
        int iPad = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = vIn[i + k];
            uint32_t d = 0;
            // Padding counts just in the last two places of the last group; the test of iPad below
            // refuses a letter after it. The test of c is needed because strchr also finds the
            // terminating zero.
            if (c == '=' && k >= 2 && i + 4 == vIn.size()) {
                ++iPad;
            } else if (const char* q = std::strchr(kAlphabet, c); q && c && iPad == 0) {
                d = static_cast<uint32_t>(q - kAlphabet);
            } else {
                return false;
            }
            v = (v << 6) | d;
        }
        sOut += static_cast<char>(v >> 16);
        if (iPad < 2) sOut += static_cast<char>((v >> 8) & 0xFF);
        if (iPad < 1) sOut += static_cast<char>(v & 0xFF);
    }
    return true;
}

// Works on bytes, not characters, so the text keeps its encoding: B3 5C becomes %B3%5C and a blank
// %20.
std::string sUrlEncode(const std::string& s) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string r;
    for (unsigned char c : s) {
        if (std::isalnum(c) && c < 0x80) {
            r += static_cast<char>(c);
        } else if (c == '-' || c == '.' || c == '_' || c == '~') {
            r += static_cast<char>(c);
        } else {
            r += '%';
            r += kHex[c >> 4];
            r += kHex[c & 15];
        }
    }
    return r;
}

// Accepts http or https in upper or lower case, with at least one character after the slashes and
// no blank or control character. Bytes from 0x80 up pass.
bool bWebAddress(const std::string& s) {
    auto bStarts = [&s](const char* p) {
        const size_t n = std::strlen(p);
        if (s.size() <= n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(s[i])) != p[i]) return false;
        return true;
    };
    if (!bStarts("http://") && !bStarts("https://")) return false;
    for (unsigned char c : s)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

// ---- the Linux host -----------------------------------------------------------

bool C_XdgPageWindowHost::bFindWindow(const std::string& sTitle) {
    // Looks at recorded titles, not at the screen: a page counts as open until vCloseWindow, even
    // when the user has closed the browser.
    std::lock_guard<std::mutex> l(g_tXdgLock);
    return std::find(m_vOpen.begin(), m_vOpen.end(), sTitle) != m_vOpen.end();
}

// Starts nothing yet: it checks that xdg-open is there and records the title, so that the
// bFindWindow that follows succeeds. The page opens in bSendCopyData.
bool C_XdgPageWindowHost::bStartViewer(const std::string& sTitle, uint32_t) {
    std::lock_guard<std::mutex> l(g_tXdgLock);
    if (N_Platform::sFindSystemProgram("xdg-open").empty()) {
        iBugOut(0, "[CALLING_BROWSER] xdg-open is not installed");
        return false;
    }
    if (std::find(m_vOpen.begin(), m_vOpen.end(), sTitle) == m_vOpen.end()) m_vOpen.push_back(sTitle);
    return true;
}

bool C_XdgPageWindowHost::bSendCopyData(const std::string&, uint32_t dwData, const std::vector<char>& vBytes) {
    std::string s;
    if (!bDecodeBase64(vBytes, s)) return false;
    if (!s.empty() && s.back() == '\0') s.pop_back();
    // Mode 2 carries a second text in front of the page address; the
    // desktop opener gets the page itself.
    if (dwData == 2 || dwData == 3) {
        // The first blank divides the texts. Mode 3 has it at position 0, so the rest is the
        // address; without one the address is empty and bShellOpen refuses it.
        const size_t uBlank = s.find(' ');
        s = uBlank == std::string::npos ? std::string() : s.substr(uBlank + 1);
    } else if (dwData != 1) {
        return true;
    }
    return bShellOpen(s);
}

bool C_XdgPageWindowHost::bShellOpen(const std::string& sAddress) {
    if (!bWebAddress(sAddress)) {
        iBugOut(0, "[CALLING_BROWSER] not a web address, not opened: [%s]", sAddress.c_str());
        return false;
    }
    // Past the check the argument begins with http, so xdg-open cannot take it for an option or a
    // local file.
    return N_Platform::bStartSystemProgram("xdg-open", {sAddress});
}

void C_XdgPageWindowHost::vCloseWindow(const std::string& sTitle) {
    std::lock_guard<std::mutex> l(g_tXdgLock);
    m_vOpen.erase(std::remove(m_vOpen.begin(), m_vOpen.end(), sTitle), m_vOpen.end());
}

void vSetPageWindowHost(I_PageWindowHost* p) { g_pHost = p; }
I_PageWindowHost& rPageWindowHost() {
    I_PageWindowHost* p = g_pHost.load();
    return p ? *p : g_tXdgHost;
}

void vSetWebLinkDefaults(const T_WebLinkDefaults& t) {
    std::lock_guard<std::mutex> l(g_tDefaultsLock);
    g_tDefaults = t;
}
T_WebLinkDefaults tWebLinkDefaults() {
    std::lock_guard<std::mutex> l(g_tDefaultsLock);
    return g_tDefaults;
}

// ---- one request --------------------------------------------------------------

bool T_WebPageRequest::bLoadBrowserPages() {
    tPages.vClear();
    return bLoadDataSetFile(".\\Browser.DAT", tPages, "ZIP");
}

// The last row wins when a table has several. A table without rows gives mode 0 and an empty
// address and still true; without the table the outputs are left as they were.
bool T_WebPageRequest::bPageValues(const std::string& sPage, int& iMode, std::string& sAddress,
                                   std::string* psAuth) {
    C_DataSetTable* p = tPages.pFindTable(sPage);
    if (!p) return false;
    iMode = 0;
    sAddress.clear();
    for (C_DataSetRow row(p); row.bIsValid(); ++row) {
        iMode = row.tGetCell("模式").iGetInt16();
        sAddress = row.tGetCell("連線網址").sGetString();
        if (psAuth) *psAuth = row.tGetCell("認證網址").sGetString();
    }
    return true;
}

// Finds or starts the window named szName, then sends the text for the mode: 1 the address, 2
// sSecond and the address with a blank between, 3 a blank and the address. Other modes send an
// empty payload. True means that a window was found, whatever became of the message.
bool T_WebPageRequest::bSendToBrowser(int iMode, const std::string& sAddress, const std::string& sSecond) {
    I_PageWindowHost& host = rPageWindowHost();
    const std::string sTitle = szName;
    if (!host.bFindWindow(sTitle)) {
        if (!host.bStartViewer(sTitle, N_Platform::dwGetTickCount()) || !host.bFindWindow(sTitle)) {
            iBugOut(0, "[CALLING_BROWSER] browser.exe 開啟失敗");
            return false;
        }
    }
    host.vPlaceWindow(sTitle, rFolderEnvironment().iCurrentScreenIndex());
    iBugOut(0, "[CALLING_BROWSER] browser.exe 開啟成功 準備發送網址");
    std::string sText;
    bool bText = true;
    switch (iMode) {
        case 1: sText = sAddress; break;
        case 2: sText = (sSecond + " " + sAddress).substr(0, 199); break;
        case 3: sText = (" " + sAddress).substr(0, 199); break;
        default: bText = false; break;
    }
    vPayload.clear();
    // The extra byte is the terminating zero, so with the 199-byte cut modes 2 and 3 send at most
    // 200 bytes before encoding.
    if (bText) vAppendBase64(vPayload, sText.c_str(), sText.size() + 1);
    host.bSendCopyData(sTitle, iMode < 0 ? 0u : static_cast<uint32_t>(iMode), vPayload);
    iBugOut(0, "[CALLING_BROWSER] 已發送網址");
    return true;
}

bool T_WebPageRequest::bShellOpen(const std::string& sAddress) {
    return rPageWindowHost().bShellOpen(sAddress);
}

// Chooses address and fallback by the page name. The first pages open just when their table
// exists; others fall back on the web link defaults. An unknown name opens nothing, and the result
// is true in each case.
bool T_WebPageRequest::bOpenNamedPage() {
    const std::string sName = szName;
    const std::string sText = sUrlEncode(szText);
    const T_WebLinkDefaults d = tWebLinkDefaults();
    int iMode = 0;
    std::string sAddress, sAuth;
    auto bTable = [&](const char* pszPage, std::string* psAuth = nullptr) {
        return bPageValues(pszPage, iMode, sAddress, psAuth);
    };
    if (sName == "基本分析" || sName == "券商分公司進出(加值功能)") {
        if (bTable(sName.c_str())) bSendToBrowser(iMode, sAddress + sText);
    } else if (sName == "期權金舵手(加值功能)") {
        if (bTable(sName.c_str(), &sAuth)) bSendToBrowser(iMode, sAddress, sAuth);
    } else if (sName == "產業總覽(加值功能)") {
        if (bTable("產業總覽V2(加值功能)")) bSendToBrowser(iMode, sAddress);
    } else if (sName == "大盤分析") {
        if (bTable(sName.c_str()))
            bSendToBrowser(iMode, sAddress + sText);
        else
            bSendToBrowser(1, d.sAnalysisSite + sText);
    } else if (sName == "雲梭星線上教學網頁" || sName == "產品交流FB") {
        const std::string& sDefault = sName == "產品交流FB" ? d.sSocialPage : d.sHomePage;
        // These two go to the desktop opener: the default without a table, the table's address
        // with mode 4, and nothing with another mode.
        if (!bTable(sName.c_str()))
            bShellOpen(sDefault);
        else if (iMode == 4)
            bShellOpen(sAddress);
    } else if (sName == "投資筆記") {
        if (bTable(sName.c_str()))
            bSendToBrowser(iMode, sAddress);
        else
            bSendToBrowser(1, d.sNotesSite);
    }
    return true;
}

// ---- entry points -------------------------------------------------------------

void vOpenWebPage(const char* pszName, const char* pszText) {
    if (!pszName || !bFits(pszName) || !bFits(pszText)) {
        iBugOut(0, "[CALLING_BROWSER] page name or text too long, not opened");
        return;
    }
    auto p = std::make_unique<T_WebPageRequest>();
    std::strncpy(p->szName, pszName, sizeof p->szName - 1);
    if (pszText) std::strncpy(p->szText, pszText, sizeof p->szText - 1);
    p->bLoadBrowserPages();
    p->bOpenNamedPage();
}

void vReadBrowserPageNames(std::vector<std::string>& vNames, int& iCount) {
    vNames.clear();
    T_WebPageRequest t;
    if (t.bLoadBrowserPages()) t.tPages.vGetTableNames(vNames);
    iCount = static_cast<int>(vNames.size());
}

// Opens no window; it records sId for the page and refreshes IsOpen of the known pages in the task
// file. A name missing from Browser.DAT changes nothing.
bool bOpenBrowserWindow(const std::string& sName, const std::string& sId) {
    const std::vector<std::string> vNames = vPageNames();
    if (!bIsPageName(vNames, sName)) return false;
    I_PageWindowHost& host = rPageWindowHost();
    // Held from loading to saving, so that a change made in between by another holder of the lock
    // is not overwritten.
    std::lock_guard<std::recursive_mutex> l(rTaskFileLock());
    C_DataSet set;
    bLoadTaskFile(set);
    if (C_DataSetTable* p = set.pFindTable(kBrowserStateTable)) {
        bool bFound = false;
        for (C_DataSetRow row(p); row.bIsValid(); ++row) {
            const std::string s = row.tGetCell("BrowerName").sGetString();
            if (!bIsPageName(vNames, s)) continue;
            row.tGetCell("IsOpen").vSetInt32(host.bFindWindow(s) ? 1 : 0);
            if (s == sName) {
                row.tGetCell("ID").vSetString(sId);
                bFound = true;
            }
        }
        if (!bFound) {
            C_DataSetRow row(p);
            row.iAppendRow();
            row.tGetCell("BrowerName").vSetString(sName);
            row.tGetCell("IsOpen").vSetInt32(1);
            row.tGetCell("ID").vSetString(sId);
        }
    } else {
        C_DataSetTable* pNew = set.pTable(kBrowserStateTable);
        vAddStateColumns(pNew);
        for (const std::string& s : vNames) {
            C_DataSetRow row(pNew);
            row.iAppendRow();
            row.tGetCell("BrowerName").vSetString(s);
            row.tGetCell("IsOpen").vSetInt32(host.bFindWindow(s) ? 1 : 0);
            row.tGetCell("ID").vSetString(s == sName ? sId : std::string());
        }
    }
    return bSaveTaskFile(set);
}

// Reopens the pages stored as open, with their IDs as text. False means no state table; having no
// page to reopen is still true.
bool bRestoreBrowserWindows() {
    const std::vector<std::string> vNames = vPageNames();
    std::vector<std::pair<std::string, std::string>> vOpen;
    {
        std::lock_guard<std::recursive_mutex> l(rTaskFileLock());
        C_DataSet set;
        bLoadTaskFile(set);
        C_DataSetTable* p = set.pFindTable(kBrowserStateTable);
        if (!p) return false;
        for (C_DataSetRow row(p); row.bIsValid(); ++row) {
            const std::string s = row.tGetCell("BrowerName").sGetString();
            if (bIsPageName(vNames, s) && row.tGetCell("IsOpen").lGetInt32() != 0)
                vOpen.push_back({s, row.tGetCell("ID").sGetString()});
        }
    }
    // Runs after the lock is released, so starting viewers does not block others from the task
    // file.
    for (const auto& [sName, sId] : vOpen) vOpenWebPage(sName.c_str(), sId.c_str());
    return true;
}

bool bRefreshBrowserWindowState() {
    const std::vector<std::string> vNames = vPageNames();
    std::lock_guard<std::recursive_mutex> l(rTaskFileLock());
    C_DataSet set;
    bLoadTaskFile(set);
    C_DataSetTable* p = set.pFindTable(kBrowserStateTable);
    if (!p) return false;
    for (C_DataSetRow row(p); row.bIsValid(); ++row) {
        const std::string s = row.tGetCell("BrowerName").sGetString();
        if (bIsPageName(vNames, s)) row.tGetCell("IsOpen").vSetInt32(rPageWindowHost().bFindWindow(s) ? 1 : 0);
    }
    bSaveTaskFile(set);
    return true;
}

// The stored state is not touched. To keep it for bRestoreBrowserWindows,
// bRefreshBrowserWindowState has to run before this, since afterwards it would find these pages
// closed.
void vCloseBrowserWindows() {
    for (const std::string& s : vPageNames()) rPageWindowHost().vCloseWindow(s);
}

}  // namespace N_Frame
