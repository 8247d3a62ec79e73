// The investment ledger screen: a full-screen key loop of text rows in the
// 16-pixel font (its positions are 8-pixel cells), on eleven pages: the
// overview, trades by type, holdings, closed positions, reminders, rates,
// the account chooser, bank accounts, history and the sort chooser.
#include "lists/StockLedger.h"

#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "foundation/KeyGroup.h"
#include "display/KeyFilter.h"
#include "display/KeyScript.h"
#include "display/TextOut.h"
#include "frame/MenuEngine.h"
#include "frame/ScreenFrame.h"
#include "frame/ScreenHelpers.h"
#include "gui/ChooseOneStockDialog.h"
#include "gui/FixedPointText.h"
#include "gui/QuoteCellPainter.h"
#include "gui/YesNoDialog.h"
#include "kernel/UpdateCounters.h"
#include "lists/KeyInBox.h"
#include "lists/KindCounts.h"
#include "lists/RocDateEntry.h"
#include "foundation/BugOut.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// The drawing code cuts these names by bytes, two to a character: offset 0 or 2 for a trade kind,
// offset 4 for an account's numeral. A changed name must keep the distinguishing character at the
// same place.
const char* const kTradeKindNames[4] = {"現股買進", "除權配股", "融資買進", "融券賣出"};
const char* const kAccountNames[10] = {"帳戶一", "帳戶二", "帳戶三", "帳戶四", "帳戶五",
                                       "帳戶六", "帳戶七", "帳戶八", "帳戶九", "帳戶十"};

namespace {

constexpr int kLedgerScreenF = 16;   // the ledger's font: its cells are 8 pixels wide
int iLedgerScreenRowY(int32_t iY) { return (4 + iY) * kLedgerScreenF + 6; }
int iTextRowY(int iRow) { return iRow * kLedgerScreenF + 6; }
void vLedgerScreenText(int x, int y, const std::string& s, int iColor) { vTextOutSize(x, y, s, iColor, kLedgerScreenF); }
void vBar(int x1, int y1, int x2, int y2, int iColor) { N_Frame::vFillBox(x1, y1, x2, y2, iColor); }
bool bNarrowScreen() { return iGetScreenWidth() <= 800; }

std::string sFormat(const char* pszFormat, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pszFormat, v);
    return buf;
}
std::string sLedgerScreenPrice(int32_t v) {
    char buf[32];
    N_GUI::sFormatScaledCompact(buf, sizeof buf, v, 0, 2);
    return buf;
}
std::string sDate(int32_t iDay) {
    char buf[32] = {};
    N_Frame::sFormatTradeDate(iDay, buf, sizeof buf, 1);
    return buf;
}

// The index of an entry is the page number, and the hot keys A to K follow the same order. Entry
// 11 has no page: choosing it leaves the ledger.
const char* const kPageMenu[12] = {"投 資  總 表", "普 通  交 易", "信 用  交 易", "庫 存  股 票",
                                   "平 倉  股 票", "設定買賣提示", "設定費率參數", "選擇銀行帳戶",
                                   "修改銀行帳戶", "平倉歷史資料", "選擇資料排序", "回報價畫面"};
// Pages 7 and 10 have empty titles because vEnterPage treats them as choosers and moves on to
// another page before it draws.
const char* const kPageTitle[11] = {"股票損益表─投資總表",     "股票損益表─普通交易", "股票損益表─信用交易",
                                    "股票損益表─庫存股票",     "股票損益表─平倉股票",
                                    "股票損益表─設定買賣提示", "股票損益表─設定費率參數", "",
                                    "股票損益表─修改銀行帳號", "股票損益表─平倉歷史資料", ""};

// Cursor bar cells of the trade pages (8 x cell + 66; column 0 at x 26).
const int kTradeCells[13] = {2, 1, 3, 5, 14, 19, 51, 60, 64, 20, 26, 34, 42};
// Pixel widths, while the positions above are cells: the trade price, column 4, starts at 8 * 14 +
// 66 = 178 and is 40 wide.
const int kTradeWidths[13] = {48, 16, 16, 64, 40, 72, 64, 40, 56, 48, 56, 48, 56};
const int kRateCells[6] = {0, 12, 23, 34, 45, 56};
const int kLedgerScreenReminderX[3] = {170, 210, 306};

std::string sAccountNumeral(int32_t iAccount) { return std::string(kAccountNames[iAccount] + 4, 2); }

// A numbered-line menu of fixed texts: the chosen index, -1 when left.
int32_t iMenu(const std::vector<std::string>& v, const char* pszHot) {
    // The menu takes writable char pointers, so each text is copied into its own NUL-padded buffer
    // of at least 25 bytes. The pointers are collected after the last buffer has its final size.
    std::vector<std::vector<char>> vBuf;
    std::vector<char*> vp;
    for (const std::string& s : v) {
        vBuf.emplace_back(s.begin(), s.end());
        vBuf.back().resize(std::max<size_t>(s.size() + 1, 25), '\0');
    }
    for (auto& b : vBuf) vp.push_back(b.data());
    int16_t nChanges = 0;
    return N_Frame::iShowStringListMenu(vp.data(), pszHot, static_cast<int32_t>(vp.size()), &nChanges, 1);
}

}  // namespace

// ---------------------------------------------------------------- entry fields

int32_t C_StockLedger::iKeyInPrice(int32_t x, int32_t y, int32_t iWidth, int32_t iFirstKey, bool* pbPoint) {
    // Returns hundredths, or -1 for ESC, closing or an empty field. iFirstKey is the key that
    // opened the field and becomes its first character when it is a digit or a point; any other
    // value starts the field empty. A second point is refused.
    std::string s;
    if (pbPoint) *pbPoint = false;
    if ((iFirstKey >= '0' && iFirstKey <= '9') || iFirstKey == '.') s.push_back(static_cast<char>(iFirstKey));
    auto vShow = [&] {
        vBar(x, y, x + iWidth * (kLedgerScreenF / 2) - 1, y + kLedgerScreenF - 1, 0);
        vLedgerScreenText(x, y, s, 15);
    };
    vShow();
    for (;;) {
        const int k = iWaitKey();
        if (k == KEY_ESC || k == KEY_CLOSING) return -1;
        if (k == KEY_ENTER) break;
        if (k == KEY_BACKSPACE) {
            if (!s.empty()) s.pop_back();
        } else if (static_cast<int32_t>(s.size()) < iWidth &&
                   ((k >= '0' && k <= '9') || (k == '.' && s.find('.') == std::string::npos))) {
            s.push_back(static_cast<char>(k));
        } else {
            continue;
        }
        vShow();
    }
    if (s.empty()) return -1;
    const size_t uPoint = s.find('.');
    if (pbPoint) *pbPoint = uPoint != std::string::npos;
    const std::string sWhole = s.substr(0, uPoint);
    std::string sDecimals = uPoint == std::string::npos ? std::string() : s.substr(uPoint + 1);
    // Padding and cutting give exactly two decimals without rounding: "12.5" becomes 1250,
    // "12.345" becomes 1234, and a lone "." becomes 0.
    sDecimals = (sDecimals + "00").substr(0, 2);
    const long lWhole = sWhole.empty() ? 0 : std::strtol(sWhole.c_str(), nullptr, 10);
    return static_cast<int32_t>(lWhole * 100 + std::strtol(sDecimals.c_str(), nullptr, 10));
}

// Like iKeyInPrice, but returns a float and accepts more than one point; atof stops at the second,
// so "1.2.3" is 1.2. At most 19 characters are taken whatever the width. ESC, closing and an empty
// field give -1.
float C_StockLedger::fKeyInNumber(int32_t x, int32_t y, int32_t iWidth, int32_t iFirstKey) {
    std::string s;
    const size_t uMax = static_cast<size_t>(std::clamp(iWidth, 0, 19));
    if (((iFirstKey >= '0' && iFirstKey <= '9') || iFirstKey == '.') && uMax > 0) s.push_back(static_cast<char>(iFirstKey));
    auto vShow = [&] {
        vBar(x, y, x + iWidth * (kLedgerScreenF / 2) - 1, y + kLedgerScreenF - 1, 0);
        vLedgerScreenText(x, y, s, 15);
    };
    vShow();
    for (;;) {
        const int k = iWaitKey();
        if (k == KEY_ESC || k == KEY_CLOSING) return -1.0f;
        if (k == KEY_ENTER) return s.empty() ? -1.0f : static_cast<float>(std::atof(s.c_str()));
        if (k == KEY_BACKSPACE) {
            if (!s.empty()) s.pop_back();
        } else if (s.size() < uMax && ((k >= '0' && k <= '9') || k == '.')) {
            s.push_back(static_cast<char>(k));
        } else {
            continue;
        }
        vShow();
    }
}

// The old text is shown only until a character is typed; typing replaces it instead of editing it.
// ESC and ENTER without input both return an empty string, so a caller cannot clear a text this
// way.
std::string C_StockLedger::vKeyInText(int32_t y, int32_t iFirstKey, const std::string& sText) {
    std::string s;
    if (iFirstKey > 32 && iFirstKey < 127) s.push_back(static_cast<char>(iFirstKey));
    const int x = 66;
    auto vShow = [&] {
        vBar(x, y, x + 22 * (kLedgerScreenF / 2) - 1, y + kLedgerScreenF - 1, 0);
        vLedgerScreenText(x, y, s.empty() ? sText : s, 15);
    };
    vShow();
    for (;;) {
        const int k = iWaitKey();
        if (k == KEY_ESC || k == KEY_CLOSING) return std::string();
        if (k == KEY_ENTER) return s;
        if (k == KEY_BACKSPACE) {
            if (!s.empty()) s.pop_back();
        } else if (k >= 32 && k < 127 && s.size() < 20) {
            s.push_back(static_cast<char>(k));
        } else {
            continue;
        }
        vShow();
    }
}

// ---------------------------------------------------------------- screen entry

void C_StockLedger::vRunScreen() {
    // Needs the ledger and history arrays to be allocated already. The bank table lives only while
    // the screen runs: it is allocated zeroed here, filled from its file and released after
    // saving.
    if (!m_pLedger || !m_pHistory) return;
    m_pBank.reset(new (std::nothrow) T_BankSlot[kBankSlots]());
    if (!m_pBank) return;
    bLoadHistoryFile();
    bLoadSetupFile();
    bLoadBankFile();
    // Defaults are put in only where no function was installed, so a caller can supply its own
    // question and message handling beforehand.
    if (!m_fnAskYesNo) m_fnAskYesNo = [](const char* psz) { return N_DialogBoxes::bAskYesNo(psz); };
    if (!m_fnMessage) m_fnMessage = [](const char* psz) { N_DialogBoxes::bAskYesNo(psz); };
    if (!m_pFrame) m_pFrame = std::make_unique<N_Frame::C_ScreenFrame>();
    m_pFrame->vLayout();
    iRun();
    float fValue = 0;
    int32_t n = 0;
    for (int32_t i = 0; i < kRows; ++i) {
        const T_TradeRow& t = m_pLedger[static_cast<size_t>(i)];
        if (!t.bIsValid()) continue;
        ++n;
        // Market value counts open rows only. The price is in hundredths: 5000 with 2 units gives
        // 50.00 * 2 * 1000 = 100000.
        if (bUnitsPresent(t.r.fUnits) && !bUnitsPresent(t.r.fClosedUnits))
            fValue += static_cast<float>(iCurrentPrice(t)) / 100.0f * t.r.fUnits * 1000.0f;
    }
    iBugOut(0, "[C_StockLedger] 股票損益表 %d 筆, 市值 %.0f, 投資總額 %.0f, 總帳面損益 %.0f", n, fValue, fTotalInvested(0),
            fTotalUnrealized(0));
    // The way out, in this order: the ledger, the marks and held marks from
    // it, the bank table, the setup, the history.
    vCompactLedger();
    vSaveLedgerFile();
    m_bLedgerLoaded = true;
    vClearAndMarkAll();
    // The held marks are derived from the ledger rows, which the screen may have added or deleted.
    // The table is absent before its first build.
    if (T_KindCounts* p = pGetKindCounts()) p->vLoadHeldMarks();
    vSaveBankFile();
    vSaveSetupFile();
    m_bSetupLoaded = true;
    m_pBank.reset();
    vSaveHistoryFile();
}

int32_t C_StockLedger::iChooseLedgerPage() {
    std::vector<std::string> v(kPageMenu, kPageMenu + 12);
    // One hot key per menu line. The last line answers to ESC (27), and the 0 ends the list.
    static const char kHot[13] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 27, 0};
    return iMenu(v, kHot);
}

// Polls instead of waiting, so live prices keep moving between keys. Leaving the first menu, or
// choosing its last line, returns before any page is drawn.
int32_t C_StockLedger::iRun() {
    m_bLeave = false;
    const int32_t iChosen = iChooseLedgerPage();
    if (iChosen < 0 || iChosen > 10) return 0;
    m_iPage = iChosen;
    vEnterPage();
    while (!m_bLeave) {
        const int k = iPollKey();
        if (k == 0) bOfferScriptedKey();
        if (m_pFrame) m_pFrame->bUpdate(0);
        // Pages 0 to 5 list ledger rows. On the later pages iRowAt returns plain positions, and
        // refreshing those would paint ledger prices over other content.
        if (m_iPage >= 0 && m_iPage <= 5)
            for (int32_t y = 0; y < kPageRows; ++y) vRefreshLiveRow(y);
        if (k != 0 && iOnKey(k) == 1) break;
    }
    return 0;
}

// Settles the page number first, then resets the cursor, builds the row map, draws, and takes the
// price baseline. The order matters: drawing and baseline both go through iRowAt, which reads the
// map.
void C_StockLedger::vEnterPage() {
    for (;;) {
        if (m_iPage == 10) {
            const int32_t c = iMenu({"交易日期排序", "平倉日期排序"}, "12");
            // Leaving the menu keeps the previous sort order, and the trades are still sorted by
            // it.
            if (c == 0 || c == 1) m_bSortByClose = c == 1;
            m_iPage = m_iRememberedPage;
            if (m_iPage >= 0 && m_iPage <= 4) vSortTrades(false, m_bSortByClose);
            if (m_iPage == 9) vSortTrades(true, m_bSortByClose);
        }
        if (m_pBank) {
            float f = 0;
            // The overview covers all ten accounts, so its deposit is their sum; other pages take
            // the current account's.
            if (m_iPage == 0)
                for (int32_t i = 0; i < 10; ++i) f += m_pBank[static_cast<size_t>(i)].fDeposit;
            else
                f = m_pBank[static_cast<size_t>(m_iCurrentAccount)].fDeposit;
            m_afRates[kRateDeposit] = f;
        }
        if (m_iPage == 7) {
            m_iCurrentAccount = std::max<int32_t>(0, iChooseAccount());
            m_iPage = m_iRememberedPage == 8 ? 0 : m_iRememberedPage;
            // Runs the loop again so that the deposit is taken for the newly chosen account and
            // the page returned to.
            continue;
        }
        break;
    }
    m_iX = m_iY = 0;
    // Pages 1 to 4 start at column 1; column 0, the stock name, is not reachable on them. The LEFT
    // and RIGHT keys keep to the same rule.
    m_iZ = m_iPage >= 1 && m_iPage <= 4 ? 1 : 0;
    m_iHalf = 1;
    // The history page shows its own 200 rows and pages over all of them.
    if (m_iPage == 9)
        m_iPageRowCount = kRows;
    else
        vBuildPageRows();
    vDrawFrame();
    iDrawPage();
    m_tTimers.vDisarmAll();
    // Records the price and update counters of what was just drawn. Without this baseline the
    // first refresh would compare against the previous page's rows and highlight prices that had
    // not changed.
    for (int32_t y = 0; y < kPageRows; ++y) {
        const int32_t r = iRowAt(y);
        m_aiShownPrice[y] = r >= 0 && m_iPage <= 5 ? iCurrentPrice(m_pLedger[static_cast<size_t>(r)]) : 0;
        if (r >= 0 && m_iPage <= 5) bCopyUpdateRow(m_pLedger[static_cast<size_t>(r)].tLoc, m_atShownCounters[y]);
    }
}

// Returns the account index 0 to 9, where hot key 0 is the tenth. Both callers turn the -1 of a
// menu that was left into 0, the first account.
int32_t C_StockLedger::iChooseAccount() {
    std::vector<std::string> v(kAccountNames, kAccountNames + 10);
    return iMenu(v, "1234567890");
}

int32_t C_StockLedger::iChooseTradeKind() {
    std::vector<std::string> v(kTradeKindNames, kTradeKindNames + 4);
    return iMenu(v, "ABCD");
}

// Fills the map from list position to ledger row: matching rows first in ledger order, then empty
// rows, then -1. If rows 0 and 3 match and 5 is the first empty one, the map begins 0, 3, 5 and
// the row count is 2.
void C_StockLedger::vBuildPageRows() {
    auto bPasses = [this](const T_TradeRow& t) {
        const T_TradeRecord& r = t.r;
        if (m_iPage == 0) return true;
        // Tested before validity and account, so the reminder page covers the trades of every
        // account, but only rows whose units equal the trade's units.
        if (m_iPage == 5) return r.fUnits == r.fTradeUnits;
        if (!t.bIsValid() || r.iAccount != m_iCurrentAccount) return false;
        switch (m_iPage) {
        case 1: return r.iKind == 0 || r.iKind == 1;
        case 2: return r.iKind == 2 || r.iKind == 3;
        case 3: return r.iKind >= 0 && !bUnitsPresent(r.fClosedUnits);
        case 4: return r.iKind >= 0 && bUnitsPresent(r.fClosedUnits);
        default: return false;
        }
    };
    int32_t n = 0;
    if (m_iPage == 0) {
        for (int32_t i = 0; i < kRows; ++i) m_aiPageRows[i] = i;
        m_iPageRowCount = kRows;
        return;
    }
    for (int32_t i = 0; i < kRows; ++i)
        if (bPasses(m_pLedger[static_cast<size_t>(i)])) m_aiPageRows[n++] = i;
    // Taken before the empty rows are appended, so paging counts matching rows alone.
    const int32_t iPassed = n;
    // Then the empty rows; on page 5 they passed already and are not listed twice.
    for (int32_t i = 0; i < kRows && n < kRows; ++i)
        if (!m_pLedger[static_cast<size_t>(i)].bIsValid() && !bPasses(m_pLedger[static_cast<size_t>(i)]))
            m_aiPageRows[n++] = i;
    for (int32_t i = n; i < kRows; ++i) m_aiPageRows[i] = -1;
    // At least 1, since the row keys use this count as a divisor.
    m_iPageRowCount = std::max<int32_t>(1, iPassed);
}

int32_t C_StockLedger::iColumnCount() const {
    switch (m_iPage) {
    case 5: return 3;
    case 6: return 6;
    case 8: return 2;
    case 9: return 9;
    default: return 13;
    }
}

int32_t C_StockLedger::iRowAt(int32_t iY) const {
    const int32_t p = m_iX + iY;
    if (p < 0 || p >= kRows) return -1;
    if (m_iPage == 9 || m_iPage == 6 || m_iPage == 8) return p;
    return m_aiPageRows[p];
}

int32_t C_StockLedger::iCursorRow() const { return iRowAt(m_iY); }

// ---------------------------------------------------------------- drawing

void C_StockLedger::vDrawFrame() {
    // Wipes the page area and draws only titles, headers and rules, so each caller in this code
    // follows it with iDrawPage to bring the rows back.
    const int W = iGetScreenWidth();
    // The page owns everything above the screen frame's strips: what the
    // calling screen left below the ledger's rows goes with the rest.
    const int iFrameTop = m_pFrame ? m_pFrame->m_iFrameTop : iGetScreenHeight();
    vBar(0, 0, W - 1, std::max(iTextRowY(18), iFrameTop - 1), 0);
    const bool bNarrow = bNarrowScreen();
    // Title box.
    const std::string sTitle = kPageTitle[std::clamp(m_iPage, 0, 10)];
    vSetColor(7);
    vDrawRectangle(2, 2, static_cast<int>(sTitle.size()) * 8 + 12, kLedgerScreenF + 5);
    vLedgerScreenText(8, iTextRowY(0), sTitle, 15);
    // Column headers.
    std::string h1, h2;
    if (m_iPage <= 4 || m_iPage == 9) {
        // The trade columns do not fit side by side. m_iHalf selects which half of them the
        // headers and rows show, and it follows the cursor column.
        if (m_iHalf == 1) {
            h1 = bNarrow ? "   股 名 類帳交易日期 交易   張數     持股成本   市價 維持 平倉日期 平倉 平倉   實現利得   報酬"
                         : "   股 名 類帳交易日期 交易   張數     持股成本   市價 維持 平倉日期 平倉  平倉";
            h2 = bNarrow ? "         別戶         價格           (含手續費)        率           價格 張數               率 "
                         : "         別戶         價格           (含手續費)        率           價格  張數";
        } else {
            h1 = bNarrow ? "   股 名 類帳  帳面損益    資券    資券    資券    融券"
                         : "   股 名 類帳  實現利得 報酬    帳面損益    資券    資券    資券    融券";
            h2 = bNarrow ? "         別戶             保證金   利率   維持率  手續費"
                         : "         別戶            率                保證金   利率   維持率  手續費";
        }
    } else if (m_iPage == 5) {
        h1 = " 股  名   交易日期   獲利 停損  現價 最高價 ";
        h2 = "                     了結                   ";
    } else if (m_iPage == 6) {
        h1 = "    銀行存款  停 損 點   手 續 費   交 易 稅  擔保品利率 保證金利率 ";
        h2 = "  融資利率   融資保證金 融資維持率 融券保證金 融券手續費  融券維持率";
    } else if (m_iPage == 8) {
        h1 = "              銀行帳號 ";
    }
    vSetColor(7);
    vDrawRectangle(2, iTextRowY(2) - 3, W - 3, iTextRowY(4) - 4);
    vLedgerScreenText(2, iTextRowY(2), h1, 11);
    vLedgerScreenText(2, iTextRowY(3), h2, 11);
    vLedgerScreenText(2, iTextRowY(15), "  銀行存款     投資總額     可用資金      總帳面損益 總實現利得 總報酬率 ", 11);
    vDrawLine(2, iTextRowY(15) - 3, W - 3, iTextRowY(15) - 3);
    vDrawLine(2, iTextRowY(17) + 2, W - 3, iTextRowY(17) + 2);
    if (m_iPage == 5) {
        // On the title line after the title, the stop label 4.5 font sizes on.
        const int x = static_cast<int>(sTitle.size()) * 8 + 24;
        vBar(x, iTextRowY(0), x + 9 * kLedgerScreenF, iTextRowY(0) + kLedgerScreenF - 1, 0);
        vLedgerScreenText(x, iTextRowY(0), m_bySoundOff ? "S警聲關閉" : "S警聲開啟", m_bySoundOff ? 7 : 14);
        vLedgerScreenText(x + (9 * kLedgerScreenF) / 2, iTextRowY(0), m_byStopOff ? "T停損關閉" : "T停損開啟", m_byStopOff ? 7 : 14);
    }
    if (m_iPage == 6) vLedgerScreenText(W - 200, iTextRowY(0), "F6取回預設值", m_bySoundOff ? 7 : 14);
    if ((m_iPage >= 1 && m_iPage <= 4) || m_iPage == 6)
        vLedgerScreenText(static_cast<int>(sTitle.size()) * 8 + 24, iTextRowY(0), kAccountNames[m_iCurrentAccount], 14);
    vLedgerScreenText(W - 64, iTextRowY(0), "第  頁", 11);
}

void C_StockLedger::vDrawTotalsLine() {
    const int y = iTextRowY(16);
    vBar(0, y, iGetScreenWidth() - 1, y + kLedgerScreenF - 1, 0);
    const int32_t p = m_iPage;
    vLedgerScreenText(10, y, sFormat("%5.0f", m_afRates[kRateDeposit]), 7);
    vLedgerScreenText(122, y, sFormat("%5.0f", fTotalInvested(p)), 10);
    vLedgerScreenText(218, y, sFormat("%5.0f", fAvailableFunds(p)), 7);
    vLedgerScreenText(338, y, sFormat("%5.0f", fTotalUnrealized(p)), 10);
    vLedgerScreenText(434, y, sFormat("%5.0f", fTotalRealized(p)), 7);
    const float fRate = fTotalReturnRate(p);
    // A return rate of 0 is left blank.
    if (fRate != 0) vLedgerScreenText(530, y, sFormat("%5.0f", fRate) + "%", 10);
}

int32_t C_StockLedger::iDrawPage() {
    const int W = iGetScreenWidth();
    char buf[16];
    // Ten rows make a page, so a top position of 20 is page 3. The number is drawn into the gap of
    // the page label that vDrawFrame leaves at the right of the title line.
    std::snprintf(buf, sizeof buf, "%2d", m_iX / 10 + 1);
    vBar(W - 48, iTextRowY(0), W - 33, iTextRowY(0) + kLedgerScreenF - 1, 0);
    vLedgerScreenText(W - 48, iTextRowY(0), buf, 15);
    vDrawTotalsLine();
    if (m_iPage == 6) return iDrawRatesPage();
    for (int32_t y = 0; y < kPageRows; ++y) vDrawRow(y);
    return 1;
}

// Redraws one line from scratch: wipe, cursor bar, then text. The bar must come before the text
// because it is a filled box.
void C_StockLedger::vDrawRow(int32_t iY) {
    const int y = iLedgerScreenRowY(iY);
    vBar(0, y, iGetScreenWidth() - 1, y + kLedgerScreenF - 1, 0);
    if (m_iPage == 6) {
        iDrawRatesPage();
        return;
    }
    if (m_iPage <= 5 && iRowAt(iY) < 0) return;
    if (iY == m_iY) {
        int x = 0, w = 0;
        if (m_iPage <= 4 || m_iPage == 9) {
            x = m_iZ == 0 ? 26 : 8 * kTradeCells[m_iZ] + 66;
            // On wide screens the realized profit and its rate stand in front of these columns and
            // push them 128 pixels right, the same shift as 138 to 266 in iDrawTradeRow.
            if (m_iZ >= 9 && !bNarrowScreen()) x += 128;
            w = kTradeWidths[m_iZ];
        } else if (m_iPage == 5) {
            x = kLedgerScreenReminderX[std::clamp(m_iZ, 0, 2)];
            w = 32;
        } else if (m_iPage == 8) {
            x = m_iZ == 0 ? 10 : 66;
            w = m_iZ == 0 ? 48 : 176;
        }
        if (w > 0) vBar(x, y, x + w - 1, y + kLedgerScreenF - 1, 1);
        const int32_t r = iCursorRow();
        // The cursor row's stock code on the top line.
        const int yCode = kLedgerScreenF + 7;
        // Cleared even when no code follows, so the previous cursor row's code does not stay on
        // the line.
        vBar(50, yCode, 50 + 12 * 8, yCode + kLedgerScreenF - 1, 0);
        if (r >= 0 && m_iPage != 8 && m_iPage != 9) {
            const T_TradeRow& t = m_pLedger[static_cast<size_t>(r)];
            const bool bHead = !bUnitsPresent(t.r.fTradeUnits) || t.r.fTradeUnits == t.r.fUnits;
            if (t.bIsValid() && bHead && m_iPage != 5) vLedgerScreenText(50, yCode, t.tLoc.sGetCode(), 14);
        }
    }
    if (m_iPage <= 4) iDrawTradeRow(iY);
    else if (m_iPage == 5) iDrawReminderRow(iY);
    else if (m_iPage == 8) iDrawBankRow(iY);
    else if (m_iPage == 9) iDrawHistoryRow(iY);
}

// Drawing is not read-only here: it replaces a negative kind or account by 0, fills a missing
// trade date with today, and stores the maintenance rate it computes in the row.
int32_t C_StockLedger::iDrawTradeRow(int32_t iY) {
    const int32_t iRow = iRowAt(iY);
    if (iRow < 0) return 0;
    const int y = iLedgerScreenRowY(iY);
    vLedgerScreenText(2, y, sFormat("%3.0f", m_iX + iY), 7);
    T_TradeRow& t = m_pLedger[static_cast<size_t>(iRow)];
    if (!t.bIsValid()) {
        vLedgerScreenText(26, y, "未  定", 7);
        return 1;
    }
    T_TradeRecord& r = t.r;
    if (r.iKind < 0) r.iKind = 0;
    if (r.iAccount < 0) r.iAccount = 0;
    if (m_iHalf == 1 && r.nTradeDate < 0) r.nTradeDate = static_cast<int16_t>(N_Frame::iTodayDayNumber());
    // A row whose units differ from its trade's units, say 2 of 5, is a continuation; its name,
    // kind, account, date and trade price are left blank because its head row shows them. The
    // holdings page prints them on each row.
    const bool bHead = !bUnitsPresent(r.fTradeUnits) || r.fTradeUnits == r.fUnits || m_iPage == 3;
    const int32_t iCur = iCurrentPrice(t);
    // Kind 1 has no purchase price: its trade price is forced to 0 and its highest price is set to
    // the live one at each drawing.
    if (bHead && r.iKind == 1) {
        r.iTradePrice = 0;
        r.iHighPrice = iCur;
    }
    const bool bNarrow = bNarrowScreen();
    if (bHead) {
        vLedgerScreenText(26, y, t.tLoc.sGetName().substr(0, 6), 14);
        // Prints one two-byte character. Kinds 2 and 3 begin with the same character, so their
        // second one is taken to tell them apart.
        if (r.iKind >= 0 && r.iKind <= 3) vLedgerScreenText(74, y, std::string(kTradeKindNames[r.iKind] + (r.iKind < 2 ? 0 : 2), 2), 7);
        if (r.iAccount >= 0 && r.iAccount <= 9) vLedgerScreenText(90, y, sAccountNumeral(r.iAccount), 14);
    }
    if (m_iHalf == 1) {
        if (bHead) vLedgerScreenText(106, y, sDate(r.nTradeDate), 7);
        if (bHead && r.iTradePrice >= 0) vLedgerScreenText(178, y, r.iTradePrice == 0 ? std::string("   0") : sLedgerScreenPrice(r.iTradePrice), 10);
        vLedgerScreenText(210, y, sFormat("%9.2f", r.fUnits), 7);
        if (r.iTradePrice >= 0 && bUnitsPresent(r.fUnits)) vLedgerScreenText(290, y, sFormat("%11.0f", fHoldingCost(t)), 10);
        N_GUI::vDrawPriceCellSized(394, y, iCur, t.tLoc, -1, kLedgerScreenF);
        if (r.iKind == 2 || r.iKind == 3) {
            const float f = r.iKind == 2 ? fMarginMaintenance(t) : fShortMaintenance(t);
            r.fMaintenance = f;
            // The threshold is stored as a fraction and the computed rate is a percentage, hence
            // the factor 100: 1.2 compares as 120. A rate at or below the threshold is drawn in
            // color 4.
            const float fThreshold = (r.iKind == 2 ? r.fMarginMaintenance : r.fShortMaintenance) * 100.0f;
            vLedgerScreenText(434, y, sFormat("%.2f", f), f > fThreshold ? 7 : 4);
        }
        if (r.nCloseDate > 0) vLedgerScreenText(474, y, sDate(r.nCloseDate), 10);
        if (r.iClosePrice > 0) vLedgerScreenText(546, y, sLedgerScreenPrice(r.iClosePrice), 7);
        if (bUnitsPresent(r.fClosedUnits)) vLedgerScreenText(578, y, sFormat("%7.2f", r.fClosedUnits), 10);
    }
    // Narrow screens show the realized profit at x 634 in both halves, wide ones at x 114 in the
    // second half only. A closing price alone is not enough: the row needs closed units and a live
    // price.
    const bool bRealizedShown = (bNarrow && m_iHalf == 1) || m_iHalf == 2;
    if (bRealizedShown && iCur >= 1 && r.nCloseDate >= 0 && r.iClosePrice >= 0 && bUnitsPresent(r.fClosedUnits) &&
        r.iKind >= 0) {
        const int x = bNarrow ? 634 : 114;
        const float f = fRealizedProfit(t);
        vLedgerScreenText(f >= 0 ? x + 8 : x, y, sFormat("%5.0f", f), f >= 0 ? 11 : 4);
        const float fRate = fReturnRate(t);
        // -1 from fReturnRate means that there is no rate to print.
        if (fRate != -1.0f) vLedgerScreenText(x + 80, y, sFormat("%5.2f", fRate) + "%", 10);
    }
    if (m_iHalf == 2) {
        const int x = bNarrow ? 138 : 266;
        if (iCur >= 1 && r.iTradePrice >= 0 && bUnitsPresent(r.fUnits) && r.iKind >= 0)
            vLedgerScreenText(x, y, sFormat("%5.0f", fUnrealizedProfit(t)), 7);
        if (bHead && (r.iKind == 2 || r.iKind == 3)) {
            // Half a percent is added before the cut to an integer, so a stored 0.396 prints as
            // 40%.
            auto sPercent = [](float v) {
                char b[32];
                std::snprintf(b, sizeof b, "%5d%%", static_cast<int>((v + 0.005f) * 100.0f));
                return std::string(b);
            };
            const bool bMargin = r.iKind == 2;
            vLedgerScreenText(x + 72, y, sPercent(bMargin ? r.fMarginRatio : r.fShortDeposit), 7);
            vLedgerScreenText(x + 136, y, sFormat("%5.2f%%", (bMargin ? r.fMarginInterest : r.fShortInterest) * 100.0f), 7);
            vLedgerScreenText(x + 200, y, sPercent(bMargin ? r.fMarginMaintenance : r.fShortMaintenance), 7);
            if (!bMargin) vLedgerScreenText(x + 272, y, sFormat("%5.3f%%", r.fShortFee * 100.0f), 7);
        }
    }
    return 1;
}

// Prints what the record holds; unlike iDrawTradeRow it asks for no live price and changes nothing
// in the row.
int32_t C_StockLedger::iDrawHistoryRow(int32_t iY) {
    const int32_t iRow = iRowAt(iY);
    if (iRow < 0) return 0;
    const int y = iLedgerScreenRowY(iY);
    vLedgerScreenText(2, y, sFormat("%3.0f", m_iX + iY), 7);
    const T_TradeRow& t = m_pHistory[static_cast<size_t>(iRow)];
    if (!t.bIsValid()) {
        vLedgerScreenText(26, y, "未  定", 7);
        return 1;
    }
    const T_TradeRecord& r = t.r;
    vLedgerScreenText(26, y, t.tLoc.sGetName().substr(0, 6), 14);
    if (r.iKind >= 0 && r.iKind <= 3) vLedgerScreenText(74, y, std::string(kTradeKindNames[r.iKind] + (r.iKind < 2 ? 0 : 2), 2), 7);
    if (r.iAccount >= 0 && r.iAccount <= 9) vLedgerScreenText(90, y, sAccountNumeral(r.iAccount), 14);
    vLedgerScreenText(106, y, sDate(r.nTradeDate), 7);
    if (r.iTradePrice >= 0) vLedgerScreenText(178, y, sLedgerScreenPrice(r.iTradePrice), 10);
    vLedgerScreenText(210, y, sFormat("%6.2f", r.fUnits), 7);
    vLedgerScreenText(314, y, sFormat("%5.0f", fHistoryCost(t)), 10);
    if (r.iLastPrice > 0) vLedgerScreenText(394, y, sLedgerScreenPrice(r.iLastPrice), 7);
    if (r.fMaintenance > 0)
        vLedgerScreenText(434, y, sFormat("%.2f", r.fMaintenance), r.fMaintenance > r.fMarginMaintenance * 100.0f ? 7 : 4);
    if (r.nCloseDate > 0) vLedgerScreenText(474, y, sDate(r.nCloseDate), 10);
    if (r.iClosePrice > 0) vLedgerScreenText(546, y, sLedgerScreenPrice(r.iClosePrice), 7);
    if (bUnitsPresent(r.fClosedUnits)) vLedgerScreenText(578, y, sFormat("%6.0f", r.fClosedUnits), 10);
    return 1;
}

int32_t C_StockLedger::iDrawBankRow(int32_t iY) {
    if (iY < 0 || iY > 9 || !m_pBank) return 0;
    const int y = iLedgerScreenRowY(iY);
    vLedgerScreenText(10, y, kAccountNames[iY], 7);
    const T_BankSlot& b = m_pBank[static_cast<size_t>(iY)];
    // strnlen bounds the read to the field, so an account number that fills it without a NUL is
    // still read within its limits.
    vLedgerScreenText(66, y, std::string(b.szAccount, ::strnlen(b.szAccount, sizeof b.szAccount)), 7);
    return 1;
}

int32_t C_StockLedger::iDrawRatesPage() {
    const int W = iGetScreenWidth();
    const int y1 = iLedgerScreenRowY(0), y2 = iTextRowY(8);
    vBar(0, y1, W - 1, y1 + kLedgerScreenF - 1, 0);
    vBar(0, y2, W - 1, y2 + kLedgerScreenF - 1, 0);
    const int32_t aiLine1[6] = {kRateDeposit, kRateStopPoint, kRateFee, kRateTax, kRateCollateral, kRateDepositInterest};
    const int32_t aiLine2[6] = {kRateMarginInterest, kRateMarginRatio, kRateMarginMaintenance,
                                kRateShortDeposit,   kRateShortFee,    kRateShortMaintenance};
    if (m_iY == 0 || m_iY == 1) {
        const int x = 8 * kRateCells[std::clamp(m_iZ, 0, 5)] + 10;
        vBar(x, m_iY == 0 ? y1 : y2, x + 79, (m_iY == 0 ? y1 : y2) + kLedgerScreenF - 1, 1);
    }
    const int ax1[6] = {2, 122, 210, 298, 386, 482};
    const int ax2[6] = {26, 122, 218, 298, 378, 458};
    for (int i = 0; i < 6; ++i) {
        // Rates are stored as fractions and printed as percentages: 0.001425 appears as 0.1425%.
        // The first value is the deposit, an amount, and is printed as it stands. Negative values
        // stay blank.
        const float v = m_afRates[aiLine1[i]];
        if (v < 0) continue;
        vLedgerScreenText(ax1[i], y1, i == 0 ? sFormat("%10.2f", v) : sFormat(i == 1 ? "%5.2f%%" : "%5.4f%%", v * 100.0f),
              i % 2 ? 10 : 7);
    }
    for (int i = 0; i < 6; ++i) {
        const float v = m_afRates[aiLine2[i]];
        if (v < 0 || (i >= 3 && v <= 0)) continue;
        vLedgerScreenText(ax2[i], y2, sFormat("%5.4f%%", v * 100.0f), i % 2 ? 10 : 7);
    }
    return 1;
}

// Runs in each round of the key loop for each line. A changed price or update counter repaints the
// price highlighted and arms the line's timer; later calls repaint it with the remaining count,
// and finally with -1, the plain look a row drawing uses.
void C_StockLedger::vRefreshLiveRow(int32_t iY) {
    const int32_t iRow = iRowAt(iY);
    if (iRow < 0 || iY < 0 || iY >= kPageRows) return;
    T_TradeRow& t = m_pLedger[static_cast<size_t>(iRow)];
    if (!t.bIsValid()) return;
    const int32_t iLive = iCurrentPrice(t);
    const int x = m_iPage == 5 ? 258 : 394;
    // The second half of the trade columns has no price column. The price and counters are still
    // tracked there, but nothing is painted.
    const bool bPriceShown = m_iPage == 5 || m_iHalf == 1;
    const bool bChanged = iLive != m_aiShownPrice[iY] || bUpdateFieldChanged(t.tLoc, m_atShownCounters[iY], 4);
    if (bChanged) {
        m_aiShownPrice[iY] = iLive;
        bCopyUpdateRow(t.tLoc, m_atShownCounters[iY]);
        m_tTimers.vArm(iY, 3);
        vApplyTrailingStop(t, iLive);
        if (bPriceShown) N_GUI::vDrawPriceCellSized(x, iLedgerScreenRowY(iY), iLive, t.tLoc, 3, kLedgerScreenF);
        if (fTotalUnrealized(m_iPage) != 0) vDrawTotalsLine();
        // The trailing stop may just have moved the stop and highest prices, which this page
        // shows, so the whole line is redrawn.
        if (m_iPage == 5) vDrawRow(iY);
        return;
    }
    if (bTimedRepeatDue(m_tTimers, iY)) {
        const int16_t n = m_tTimers.anRemaining[static_cast<size_t>(iY)];
        if (n < 1) m_tTimers.anRemaining[static_cast<size_t>(iY)] = -1;
        if (bPriceShown) N_GUI::vDrawPriceCellSized(x, iLedgerScreenRowY(iY), iLive, t.tLoc, n < 1 ? -1 : n, kLedgerScreenF);
    }
}

// ---------------------------------------------------------------- keys

// The pages, the columns, the sound and stop switches, the rates' defaults, the
// deletion and ENTER's edit.
int32_t C_StockLedger::iOnPageKey(int32_t k) {
    // Returns 1 to leave the screen, 0 when the key was handled and kKeyNotTaken to let iOnKey try
    // the next handler.
    auto vGoTo = [this](int32_t iPage) {
        m_iPage = iPage;
        vEnterPage();
    };
    switch (k) {
    case KEY_ESC:
    case KEY_CLOSING: return 1;
    case KEY_TAB: {
        // Steps through 0 to 6, 8 and 9. The modulus leaves out page 10 and the test skips 7, as
        // both are choosers and not pages to stop on.
        int32_t p = (m_iPage + 1) % 10;
        if (p == 7) p = 8;
        vGoTo(p);
        return 0;
    }
    case KEY_F1:
    case MOUSE_RBUTTON_DOWN:
    case MOUSE_LBUTTON_DBLCLK: {
        // A double click opens the page menu from the title and header rows only.
        int mx = 0, my = 0;
        if (k == MOUSE_LBUTTON_DBLCLK && (!bGetMousePos(mx, my) || my < 0 || my >= iTextRowY(4))) return 0;
        const int32_t c = iChooseLedgerPage();
        if (c == 11) return 1;
        if (c >= 0 && c <= 10) {
            // The account chooser is entered as a page, so the page to come back to must be kept
            // before m_iPage is overwritten.
            if (c == 7) m_iRememberedPage = m_iPage;
            vGoTo(c);
        } else {
            vDrawFrame();
            iDrawPage();
        }
        return 0;
    }
    case 'S':
    case 'T':
        if (m_iPage == 5) {
            (k == 'S' ? m_bySoundOff : m_byStopOff) ^= 1;
            vDrawFrame();
            iDrawPage();
        }
        return 0;
    case KEY_F1 + 5:   // F6
        if (m_iPage == 6 && m_fnAskYesNo && m_fnAskYesNo("確定要取回預設值？")) vSetDefaultRates();
        if (m_iPage == 6) {
            vDrawFrame();
            iDrawPage();
        }
        return 0;
    case KEY_LEFT:
    case KEY_RIGHT: {
        const int32_t n = iColumnCount();
        const int32_t iOldHalf = m_iHalf;
        if (k == KEY_RIGHT) m_iZ = (m_iZ + 1) % n;
        else m_iZ = (m_iZ + n - 1) % n;
        // Hops over column 0 on pages 1 to 4: RIGHT from 12 arrives at 1, LEFT from 1 arrives at
        // 12.
        if (m_iPage >= 1 && m_iPage <= 4 && m_iZ == 0) m_iZ = k == KEY_RIGHT ? 1 : 12;
        // On the overview, columns 0 to 5 of a continuation row belong to its head row, so moving
        // left into them wraps to column 12.
        if (m_iPage == 0 && k == KEY_LEFT && m_iZ <= 5) {
            const int32_t r = iCursorRow();
            if (r >= 0) {
                const T_TradeRecord& rr = m_pLedger[static_cast<size_t>(r)].r;
                if (bUnitsPresent(rr.fTradeUnits) && rr.fTradeUnits != rr.fUnits) m_iZ = 12;
            }
        }
        // Columns 0 to 8 form the first half and 9 to 12 the second. Crossing the border changes
        // the headers, so the frame is redrawn as well.
        if (bTradePage() || m_iPage == 9) m_iHalf = m_iZ < 9 ? 1 : 2;
        if (m_iHalf != iOldHalf) vDrawFrame();
        iDrawPage();
        return 0;
    }
    case KEY_DEL: {
        // On the overview a row is deleted only from its name column; DEL in another column just
        // redraws the page.
        if (m_iPage == 0 && m_iZ == 0) {
            const int32_t r = iCursorRow();
            if (r >= 0 && m_pLedger[static_cast<size_t>(r)].bIsValid() && m_fnAskYesNo && m_fnAskYesNo("確定要刪除？")) {
                vDeleteRow(r);
                vCompactLedger();
            }
        } else if (m_iPage == 9) {
            const int32_t r = iCursorRow();
            if (r >= 0 && m_pHistory[static_cast<size_t>(r)].bIsValid() && m_fnAskYesNo && m_fnAskYesNo("確定要刪除？"))
                vDeleteHistoryRow(r);
        }
        vBuildPageRows();
        vDrawFrame();
        iDrawPage();
        return 0;
    }
    case KEY_ENTER:
        vOnEnter();
        return 0;
    default: break;
    }
    return kKeyNotTaken;
}

// The row cursor: by page, to the first or last row, by row.
int32_t C_StockLedger::iOnRowKey(int32_t k) {
    // Serves as the modulus for paging, so it must not be 0.
    const int32_t R = std::max<int32_t>(1, m_iPageRowCount);
    switch (k) {
    case KEY_PGUP:
    case KEY_PGDN:
        if (m_iPage == 6 || m_iPage == 8) return 0;
        m_iX = k == KEY_PGDN ? (m_iX + 10) % R : std::max(0, m_iX - 10);
        if (k == KEY_PGDN && m_iX >= R) m_iX = 0;
        iDrawPage();
        return 0;
    case KEY_HOME:
        m_iX = m_iY = 0;
        iDrawPage();
        return 0;
    // Goes to the first page but leaves the cursor on its line, where plain HOME moves it to the
    // top line too.
    case 2 * 256 + KEY_HOME:
        m_iX = 0;
        iDrawPage();
        return 0;
    case KEY_END: {
        int32_t n = 0;
        for (int32_t i = 0; i < kRows; ++i)
            if ((m_iPage == 9 ? m_pHistory : m_pLedger)[static_cast<size_t>(i)].bIsValid()) ++n;
        if (n == 0) {
            m_iX = m_iY = 0;
        } else {
            m_iX = (((n - 1) / 10) * 10) % R;
            m_iY = (n - 1) % 10;
        }
        iDrawPage();
        return 0;
    }
    case 2 * 256 + KEY_END: {
        const T_TradeRow* p = m_iPage == 9 ? m_pHistory.get() : m_pLedger.get();
        int32_t n = 0;
        while (n < kRows && p[n].bIsValid()) ++n;
        // Goes to the page holding the first empty row and keeps the cursor line. With 20 used
        // rows it shows 20 to 29, where plain END shows 10 to 19. The cap keeps the last page full
        // when all rows are used.
        m_iX = std::min((n / 10) * 10, kRows - 10);
        iDrawPage();
        return 0;
    }
    case KEY_UP:
    case KEY_DOWN: {
        const bool bDown = k == KEY_DOWN;
        if (m_iPage == 6) {
            m_iY = m_iY == 0 ? 1 : 0;
            iDrawPage();
            return 0;
        }
        // On the overview, in columns 0 to 5, the cursor steps over continuation rows, whose cells
        // there cannot be edited. Elsewhere one step ends the loop. The guard bounds the search to
        // one pass over the rows.
        for (int guard = 0; guard < kRows; ++guard) {
            if (m_iPage == 8) {
                m_iY = (m_iY + (bDown ? 1 : 9)) % 10;
            } else if (bDown) {
                if (++m_iY > 9) {
                    m_iY = 0;
                    m_iX = m_iX + 10 >= R ? 0 : m_iX + 10;
                }
            } else if (--m_iY < 0) {
                m_iY = 9;
                // Going up from the first page wraps to the last one: with 200 rows the top
                // becomes 190.
                m_iX = m_iX - 10 < 0 ? std::max(0, ((R - 1) / 10) * 10) : m_iX - 10;
            }
            if (m_iPage != 0 || m_iZ > 5) break;
            const int32_t r = iCursorRow();
            if (r < 0) break;
            const T_TradeRecord& rr = m_pLedger[static_cast<size_t>(r)].r;
            const bool bContinuation = bUnitsPresent(rr.fTradeUnits) && rr.fTradeUnits != rr.fUnits;
            if (!bContinuation || !m_pLedger[static_cast<size_t>(r)].bIsValid()) break;
        }
        iDrawPage();
        return 0;
    }
    default: break;
    }
    return kKeyNotTaken;
}

// Dispatches in a fixed order: page letters, the account keys, the page handler, the row handler,
// and last the digits and the point, which open an entry field. Returns 1 when the screen is to be
// left.
int32_t C_StockLedger::iOnKey(int32_t k) {
    auto vGoTo = [this](int32_t iPage) {
        m_iPage = iPage;
        vEnterPage();
    };
    if (k >= 'A' && k <= 'K' && !(m_iPage == 5 && (k == 'S' || k == 'T'))) {
        if (k == 'H') m_iRememberedPage = m_iPage;
        vGoTo(k - 'A');
        return 0;
    }
    if (k >= 4 * 256 + '0' && k <= 4 * 256 + '9') {   // Alt+1..Alt+9, Alt+0
        const int d = k - 4 * 256 - '0';
        // The account index runs from 0 to 9: Alt+1 selects 0 and Alt+0 selects 9. The page is
        // entered again because its rows and deposit depend on the account.
        m_iCurrentAccount = d == 0 ? 9 : d - 1;
        vEnterPage();
        return 0;
    }
    for (const auto pfn : {&C_StockLedger::iOnPageKey, &C_StockLedger::iOnRowKey})
        if (const int32_t r = (this->*pfn)(k); r != kKeyNotTaken) return r;
    if ((k >= '0' && k <= '9') || k == '.') {
        if (m_iPage == 0) vEditTradeCell(k);
        else if (m_iPage == 5) vEditReminderCell(k);
        else if (m_iPage == 6) fEditRate(k);
        else return 0;
        // The entry field painted over the cell, so the line is redrawn, and the totals may have
        // changed with the value.
        vDrawRow(m_iY);
        vDrawTotalsLine();
    }
    return 0;
}

// Clears the whole row before setting it up, so a caller that wants to keep anything of it, as
// vOnEnter does with the trade id, must save it first. m_iLedgerCount grows to cover the row.
void C_StockLedger::vKeyInNewStock(int32_t iRow, const T_CommodityLocator& t) {
    T_TradeRow& row = m_pLedger[static_cast<size_t>(iRow)];
    row.vClear();
    row.tLoc = t;
    row.r.iKind = 0;
    row.r.iAccount = m_iPage == 0 ? 0 : m_iCurrentAccount;
    row.r.iTradeId = iNewTradeId();
    row.r.fUnits = 0;
    row.r.fTradeUnits = 0;
    if (iRow >= m_iLedgerCount) m_iLedgerCount = iRow + 1;
}

// Starts an edit with the typed key as its first character. Continuation rows are closed to it in
// columns 0 to 5, and an empty row accepts nothing but a stock code.
void C_StockLedger::vEditTradeCell(int32_t k) {
    const int32_t iRow = iCursorRow();
    if (iRow < 0 || iRow >= iLedgerCapacity()) return;
    T_TradeRow& t = m_pLedger[static_cast<size_t>(iRow)];
    const bool bContinuation = t.bIsValid() && bUnitsPresent(t.r.fTradeUnits) && t.r.fTradeUnits != t.r.fUnits;
    if (bContinuation && m_iZ <= 5) return;
    const int y = iLedgerScreenRowY(m_iY);
    const int x = m_iZ == 0 ? 26 : 8 * kTradeCells[m_iZ] + 66;
    if (m_iZ == 0) {
        // A stock can be entered in an empty row only if it is the first row or follows a used
        // one, so new entries leave no gaps.
        if (t.bIsValid() || (iRow > 0 && !m_pLedger[static_cast<size_t>(iRow - 1)].bIsValid())) return;
        T_CommodityLocator loc;
        int32_t iLength = 0;
        if (k == '.' || iKeyInStockCode(0, k, loc, 1, 0, &iLength) < 0 || !loc.bIsValid()) {
            vDrawFrame();
            iDrawPage();
            return;
        }
        vKeyInNewStock(iRow, loc);
        vBuildPageRows();
        vDrawFrame();
        iDrawPage();
        return;
    }
    if (!t.bIsValid()) return;
    switch (m_iZ) {
    case 1: {
        const int32_t c = iChooseTradeKind();
        if (c >= 0 && c <= 3) t.r.iKind = c;
        vDrawFrame();
        iDrawPage();
        return;
    }
    case 3: {
        const int32_t d = iKeyInRocDate(x, y, k);
        if (d >= 0) t.r.nTradeDate = static_cast<int16_t>(d);
        return;
    }
    case 4:
    case 7: {
        bool bPoint = false;
        int32_t v = iKeyInPrice(x, y, 7, k, &bPoint);
        // Prices typed without a point above 999.00 lost their point: 1234
        // is 123.40; a price typed with a point is taken as it stands.
        if (v > 99900 && !bPoint) v /= 10;
        // A cancelled entry arrives here as -1 and is passed on, as it is for the units and
        // closing fields below.
        if (m_iZ == 4) vEditTradePrice(iRow, v);
        else vEditClosePrice(iRow, v);
        break;
    }
    case 5: vEditUnits(iRow, fKeyInNumber(x, y, 9, k)); break;
    case 6: vEditCloseDate(iRow, iKeyInRocDate(x, y, k)); break;
    case 8: vEditClosedUnits(iRow, fKeyInNumber(x, y, 7, k)); break;
    default: return;
    }
    vBuildPageRows();
    iDrawPage();
}

// ENTER edits on two pages only: the account text on the bank page and the menus and stock dialog
// on the overview.
void C_StockLedger::vOnEnter() {
    if (m_iPage == 8) {
        if (!m_pBank || m_iY < 0 || m_iY > 9) return;
        T_BankSlot& b = m_pBank[static_cast<size_t>(m_iY)];
        const std::string s = vKeyInText(iLedgerScreenRowY(m_iY), 0, std::string(b.szAccount, ::strnlen(b.szAccount, sizeof b.szAccount)));
        if (!s.empty()) {
            std::memset(b.szAccount, 0, sizeof b.szAccount);
            // The field was zeroed and at most its size less one byte is copied, so the text stays
            // NUL-terminated.
            std::memcpy(b.szAccount, s.data(), std::min(s.size(), sizeof b.szAccount - 1));
        }
        iDrawPage();
        return;
    }
    if (m_iPage != 0) return;
    const int32_t iRow = iCursorRow();
    if (iRow < 0 || iRow >= iLedgerCapacity()) return;
    T_TradeRow& t = m_pLedger[static_cast<size_t>(iRow)];
    const bool bContinuation = t.bIsValid() && bUnitsPresent(t.r.fTradeUnits) && t.r.fTradeUnits != t.r.fUnits;
    if (bContinuation && m_iZ <= 5) return;
    // The rate menus are asked before the kind is written, so cancelling one leaves the row's kind
    // as it was.
    auto vKind = [&] {
        const int32_t c = iChooseTradeKind();
        if (c < 0 || c > 3) return;
        if (c == 2 && iChooseMarginRates(iRow, -1) < 0) return;
        if (c == 3 && iChooseShortRates(iRow, -1) < 0) return;
        t.r.iKind = c;
    };
    if (m_iZ == 2 && t.bIsValid()) {
        t.r.iAccount = std::max<int32_t>(0, iChooseAccount());
    } else if (m_iZ == 0 && !t.bIsValid() && (iRow == 0 || m_pLedger[static_cast<size_t>(iRow - 1)].bIsValid())) {
        N_GUI::T_ChooseOneStockHolder h;
        if (h.bRun() && h.m_pDialog && h.m_pDialog->m_tChosen.bIsValid()) {
            const T_CommodityLocator loc = h.m_pDialog->m_tChosen;
            // Read before vKeyInNewStock clears the row and assigns a new id; an id of 1 or more
            // that the empty row already had is put back.
            const int32_t iId = t.r.iTradeId;
            vKeyInNewStock(iRow, loc);
            if (iId >= 1) t.r.iTradeId = iId;
            vDrawFrame();
            iDrawPage();
            vKind();
        }
    } else if (m_iZ == 1 && t.bIsValid()) {
        vKind();
    } else if (m_iZ >= 9 && m_iZ <= 12 && t.bIsValid()) {
        // Columns 9 to 11 open one margin menu each. A short sale uses all four columns, 9 to 12,
        // which iChooseShortRates maps to its own order of steps.
        if (t.r.iKind == 2 && m_iZ <= 11) iChooseMarginRates(iRow, m_iZ - 9);
        if (t.r.iKind == 3) iChooseShortRates(iRow, m_iZ == 9 ? 0 : m_iZ == 10 ? 1 : m_iZ == 11 ? 2 : 3);
    }
    vBuildPageRows();
    vDrawFrame();
    iDrawPage();
}

namespace {

// One editable credit menu over rate-menu values [iFirst, iFirst + n): the
// chosen value / 100, -1 when cancelled. An edited line reads every value
// line back into the menu values.
float fCreditMenu(T_RateMenu& m, const char* pszTitle, int32_t iFirst, int32_t n) {
    std::vector<std::vector<char>> vBuf(static_cast<size_t>(n + 1), std::vector<char>(25, '\0'));
    std::snprintf(vBuf[0].data(), 25, "%s", pszTitle);
    for (int32_t i = 0; i < n; ++i) {
        char b[64];
        std::snprintf(b, sizeof b, "%f", static_cast<double>(m.af[iFirst + i]));
        std::string s = b;
        // Trailing zeros are stripped only behind a point: "60.000000" becomes "60" without losing
        // the zero of the whole part.
        if (s.find('.') != std::string::npos) {
            while (!s.empty() && s.back() == '0') s.pop_back();
            if (!s.empty() && s.back() == '.') s.pop_back();
        }
        std::snprintf(vBuf[static_cast<size_t>(i + 1)].data(), 25, "%s", s.c_str());
    }
    std::vector<char*> vp;
    for (auto& b : vBuf) vp.push_back(b.data());
    int16_t nChanges = 0;
    const int32_t c = N_Frame::iShowStringListMenu(vp.data(), " ABCDEF", n + 1, &nChanges, 2);
    if (c < 0) return -1.0f;
    if (nChanges >= 10)
        for (int32_t i = 0; i < n; ++i) m.af[iFirst + i] = static_cast<float>(std::atof(vp[static_cast<size_t>(i + 1)]));
    // Choosing the title line returns 0. The caller takes this as an answer, not as a cancel, and
    // stores a rate of 0.
    if (c == 0) return 0;
    return static_cast<float>(std::atof(vp[static_cast<size_t>(c)])) / 100.0f;
}

}  // namespace

// The rate-menu values: margin interest 0-5, margin ratio 6-9, margin
// maintenance 10-11, short deposit 12-15, short fee 16-19, short
// maintenance 20-21, short interest 22-25.
namespace {

// One menu of a sequence: its title, its slice of the rate-menu values and the record field that
// receives the choice. The member pointer lets one routine serve both the margin and the short
// menus.
struct T_CreditStep {
    const char* pszTitle;
    int32_t iFirst, n;   // the menu's rate-menu values
    float T_TradeRecord::*p;
};

// The menus of one sequence (iStep -1) or one step: the row's parameters
// and RATEMENU.DAT change only when every asked menu was answered.
int32_t iRunCreditMenus(T_TradeRecord& r, const T_CreditStep* pSteps, int32_t n, int32_t iStep, T_RateMenu& rKept) {
    // Works on a freshly loaded local copy, so edits made in the menus vanish when a later menu is
    // cancelled. rKept takes the copy over only after it was saved.
    T_RateMenu m;
    m.bLoad();
    float af[4] = {};
    for (int32_t i = 0; i < n; ++i) {
        if (iStep >= 0 && i != iStep) continue;
        af[i] = fCreditMenu(m, pSteps[i].pszTitle, pSteps[i].iFirst, pSteps[i].n);
        if (af[i] < 0) return -1;
    }
    for (int32_t i = 0; i < n; ++i)
        if (iStep < 0 || i == iStep) r.*pSteps[i].p = af[i];
    m.vSave();
    rKept = m;
    return 1;
}

}  // namespace

// A negative iOnly asks all three menus in turn; 0 to 2 asks just that one, matching columns 9 to
// 11 of the overview.
int32_t C_StockLedger::iChooseMarginRates(int32_t iRow, int32_t iOnly) {
    static const T_CreditStep kSteps[3] = {{"融資保證金  ", 6, 4, &T_TradeRecord::fMarginRatio},
                                           {"融資利率  ", 0, 6, &T_TradeRecord::fMarginInterest},
                                           {"融資維持率  ", 10, 2, &T_TradeRecord::fMarginMaintenance}};
    return iRunCreditMenus(m_pLedger[static_cast<size_t>(iRow)].r, kSteps, 3, iOnly < 0 ? -1 : std::min(iOnly, 2),
                           m_tRateMenu);
}

int32_t C_StockLedger::iChooseShortRates(int32_t iRow, int32_t iOnly) {
    // Asked in this order: deposit, fee, interest, maintenance.
    static const T_CreditStep kSteps[4] = {{"融券保證金  ", 12, 4, &T_TradeRecord::fShortDeposit},
                                           {"融券手續費  ", 16, 4, &T_TradeRecord::fShortFee},
                                           {"融券利率  ", 22, 4, &T_TradeRecord::fShortInterest},
                                           {"融券維持率  ", 20, 2, &T_TradeRecord::fShortMaintenance}};
    // iOnly counts the columns: 0 deposit, 1 interest, 2 maintenance, 3 fee.
    static const int32_t kColumnStep[4] = {0, 2, 3, 1};
    // Turns the screen's column order into the asking order: column 10 arrives as 1 and selects
    // step 2, the interest.
    return iRunCreditMenus(m_pLedger[static_cast<size_t>(iRow)].r, kSteps, 4,
                           iOnly < 0 ? -1 : kColumnStep[std::clamp(iOnly, 0, 3)], m_tRateMenu);
}

// Rates are typed as percentages and stored as fractions, so 0.1425 becomes 0.001425. A cancelled
// entry gives -1 and leaves the rate alone. The value typed is returned undivided.
float C_StockLedger::fEditRate(int32_t k) {
    const int32_t iZ = m_iZ < 0 ? 0 : m_iZ > 5 ? 5 : m_iZ;
    const int x = 8 * kRateCells[iZ] + 10;
    const int y = m_iY == 0 ? iLedgerScreenRowY(0) : iTextRowY(8);
    if (m_iY == 0 && iZ == 0) {
        const float f = fKeyInNumber(x, y, 8, k);
        if (f >= 0) {
            m_afRates[kRateDeposit] = f;
            // The deposit belongs to the current account, so it is also written to the bank table;
            // otherwise vEnterPage would replace it with the old amount on the next page change.
            if (m_pBank) m_pBank[static_cast<size_t>(m_iCurrentAccount)].fDeposit = f;
        }
        iDrawRatesPage();
        return f;
    }
    static const int32_t kLine1[6] = {kRateDeposit, kRateStopPoint, kRateFee, kRateTax, kRateCollateral,
                                      kRateDepositInterest};
    static const int32_t kLine2[6] = {kRateMarginInterest, kRateMarginRatio, kRateMarginMaintenance,
                                      kRateShortDeposit,   kRateShortFee,    kRateShortMaintenance};
    static const int32_t kWidth1[6] = {8, 7, 7, 5, 5, 5};
    const int32_t iWidth = m_iY == 0 ? kWidth1[iZ] : 5;
    const float f = fKeyInNumber(x, y, iWidth, k);
    if (f >= 0) m_afRates[(m_iY == 0 ? kLine1 : kLine2)[iZ]] = f / 100.0f;
    iDrawRatesPage();
    return f;
}
