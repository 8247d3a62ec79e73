#include "tradereport/TdPrompts.h"

#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/MessageBoxes.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "tradereport/TD_DATA.h"
#include "tradereport/TdAccountWatcher.h"
#include "tradereport/TradeReportSystem.h"

#include <string.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace N_TradeReport {

namespace {

int iTdPromptKey() {
    if (rKeyFilterHooks().bCheckExitRequest()) return KEY_CLOSING;
    rInputHost().vFlushScreen();
    rInputHost().vSleep(10);
    T_InputEvent ev;
    if (iReadInputEvent(ev) == 0) return 0;
    vFilterGlobalKeyEvent(ev);
    return iTdEventKey(ev);
}

void vTdListMessage(const char* psz) {
    iBugOut(0, "[C_WatchedAccountList] %s", psz);
    vShowErrorMessage(0, psz, 0);
    for (int k = 0; (k = iTdPromptKey()) == 0;) {
    }
}

const char* pszTdPromptText(E_TdPrompt e) {
    switch (e) {
    case kTdAskAdmin: return "請系統管理者輸入密碼 :           ";
    case kTdAskSpecialNew: return "請輸入特別使用者新密碼 :           ";
    case kTdAskSpecialOld: return "請輸入特別使用者舊密碼 :           ";
    case kTdAskAccount: return "請輸入帳號 :           ";
    case kTdAskNew: return "請輸入新密碼 :           ";
    default: return "請輸入舊密碼 :           ";
    }
}

}  // namespace

int iEditCodeField(int x, int y, std::string& sText, bool bMasked) {
    const int F = iGetFontSize() > 0 ? iGetFontSize() : 16, w = F / 2;
    std::string s = bMasked || sText.empty() ? std::string() : sText.substr(0, 1);
    auto vDraw = [&] {
        vSetFillStyle(1, 0);
        vDrawBar(x, y, x + 9 * w, y + F);
        vTextOut(x, y, bMasked ? std::string(s.size(), 'X') : s, 15);
        vSetColor(14);
        vDrawLine(x + int(s.size()) * w, y + F - 1, x + int(s.size() + 1) * w - 1, y + F - 1);
    };
    vDraw();
    int iResult = 0;
    for (;;) {
        const int k = iTdPromptKey();
        if (k == 0 || (k >= 65498 && k <= 65509)) continue;
        if (k == KEY_ENTER) {
            iResult = 1;
            break;
        }
        if (k == KEY_ESC || k == KEY_CLOSING) break;
        if (k == KEY_BACKSPACE) {
            if (!s.empty()) s.pop_back();
        } else if (bIsTdAccountKey(k) && s.size() < 8) {
            s += char(k);
        } else {
            continue;
        }
        vDraw();
    }
    vSetFillStyle(1, 0);
    vDrawBar(x, y, x + 9 * w, y + F);
    if (!sText.empty()) explicit_bzero(sText.data(), sText.size());
    sText = s;
    explicit_bzero(s.data(), s.size());
    return iResult;
}

bool bAskTdPrompt(E_TdPrompt e, std::string& sText, char cFirst) {
    const std::string sPrompt = pszTdPromptText(e);
    const int F = iGetFontSize() > 0 ? iGetFontSize() : 16;
    const int iTextW = int(sPrompt.size()) * F / 2;
    const int x0 = iGetScreenWidth() / 2 - iTextW / 2 - 2, y0 = iGetScreenHeight() / 2 - 2 * F;
    const int x1 = x0 + iTextW + 4, y1 = y0 + F + 8;
    std::vector<uint8_t> vSaved(size_t(std::max<int32_t>(0, lImageSize(x0, y0, x1, y1))));
    if (!vSaved.empty()) vGetImage(x0, y0, x1, y1, vSaved.data());
    vSetFillStyle(1, 1);
    vDrawBar(x0, y0, x1, y1);
    vDrawRectangleColor(x0, y0, x1, y1, 15);
    vTextOut(x0 + 2, y0 + 4, sPrompt, 15);
    const size_t uColon = sPrompt.find(':');
    const bool bMasked = e != kTdAskAccount;
    sText = cFirst ? std::string(1, cFirst) : std::string();
    const int iOk = iEditCodeField(x0 + 2 + int(uColon + 2) * F / 2, y0 + 4, sText, bMasked);
    if (!vSaved.empty()) vPutImage(x0, y0, vSaved.data());
    if (!iOk) return false;
    if (e == kTdAskAccount) {
        if (sText.empty()) return false;
        sText = sPadTdAccount(sText);
    }
    return true;
}

int iTdAccountPages(int iCount) { return (iCount + kTdAccountsPerPage - 1) / kTdAccountsPerPage; }

namespace {

int iTdEntriesOnPage(int iCount, int iPage) {
    if (iPage <= 0) return 0;
    return std::min(kTdAccountsPerPage, iCount - (iPage - 1) * kTdAccountsPerPage);
}

void vTdListEnd(C_TdAccountWatcher& w, T_TdAccountListState& t) {
    const int n = w.iAccountCount();
    t.iPage = iTdAccountPages(n);
    t.iCursor = t.iPage ? iTdEntriesOnPage(n, t.iPage) - 1 : -1;
}

void vDrawTdAccountList(C_TdAccountWatcher& w, const T_TdAccountListState& t) {
    const int W = iGetScreenWidth(), H = iGetScreenHeight(), F = iGetFontSize() > 0 ? iGetFontSize() : 16;
    const int n = w.iAccountCount();
    vSetFillStyle(1, 0);
    vDrawBar(0, 0, W - 1, H - 1);
    char sz[80];
    std::snprintf(sz, sizeof sz, "主 動 回 報 帳 號     Page(%i/%i)", t.iPage, iTdAccountPages(n));
    vTextOut(W / 2 - int(strlen(sz)) * F / 4, 2, sz, 15);
    const int iCellW = W / 4, iTop = 2 * F + 8;
    for (int i = 0; i < iTdEntriesOnPage(n, t.iPage); ++i) {
        const int x = (i / 10) * iCellW + 4, y = iTop + (i % 10) * (F + 6);
        vSetFillStyle(1, i == t.iCursor ? 2 : 1);
        vDrawBar(x, y, x + iCellW - 9, y + F + 1);
        vTextOut(x + 4, y + 1, w.sWatchedAccountAt((t.iPage - 1) * kTdAccountsPerPage + i).substr(0, 8), 15);
    }
    vTextOut(4, H - 2 * F - 4, "       DEL 刪除     ESC 離開     A_S 存檔     A_L 讀檔     ", 15);
    vTextOut(4, H - F - 2, "  UP/DOWN/HOME/END 移動游標     PGUP/PGDN/S_HOME/S_END 翻頁", 15);
}

}  // namespace

bool bTdAccountListKey(C_TdAccountWatcher& w, T_TdAccountListState& t, int iKey) {
    const int n = w.iAccountCount();
    const int iOnPage = iTdEntriesOnPage(n, t.iPage);
    switch (iKey) {
    case KEY_ESC:
    case KEY_CLOSING:
    case KEY_REDRAW: return false;
    case KEY_PGUP:
        if (t.iPage >= 2) t = {t.iPage - 1, 0};
        return true;
    case KEY_PGDN:
        if (t.iPage < iTdAccountPages(n)) t = {t.iPage + 1, 0};
        return true;
    case KEY_HOME:
        if (iOnPage) t.iCursor = 0;
        return true;
    case KEY_END:
        if (iOnPage) t.iCursor = iOnPage - 1;
        return true;
    case KEY_UP:
        if (t.iCursor > 0) --t.iCursor;
        return true;
    case KEY_DOWN:
        if (t.iCursor >= 0 && t.iCursor < iOnPage - 1) ++t.iCursor;
        return true;
    case KEY_SHIFT | KEY_HOME:
        if (t.iPage != 0) t = {1, 0};
        return true;
    case KEY_SHIFT | KEY_END: vTdListEnd(w, t); return true;
    case KEY_DEL: {
        if (t.iCursor < 0) return true;
        w.bDeleteWatchedAccountAt((t.iPage - 1) * kTdAccountsPerPage + t.iCursor);
        const int m = w.iAccountCount();
        const int iLeft = iTdEntriesOnPage(m, t.iPage);
        if (iLeft <= 0) {
            // The page became empty: the new last page, or none.
            vTdListEnd(w, t);
        } else if (t.iCursor > iLeft - 1) {
            t.iCursor = iLeft - 1;
        }
        return true;
    }
    case KEY_ALT | 'L':
        if (w.bLoadAccounts()) {
            t = w.iAccountCount() ? T_TdAccountListState{1, 0} : T_TdAccountListState{};
        } else {
            const std::string sDamaged = w.sTakeDamagedMessage();
            vTdListMessage(sDamaged.empty() ? "讀檔失敗 " : sDamaged.c_str());
        }
        return true;
    case KEY_ALT | 'S': vTdListMessage(w.bSaveWatchedAccounts() ? "存檔成功 " : "存檔失敗"); return true;
    default:
        if (bIsTdAccountKey(iKey)) {
            std::string sAccount, sPassword;
            if (!bAskAccount(sAccount, char(iKey))) return true;
            if (!w.bIsNewAccount(sAccount)) {
                vTdListMessage(" 新增主動回報帳號失敗!");
                return true;
            }
            if (!bAskPassword(false, sPassword)) return true;
            const C_TdAccountWatcher::E_AddResult e = w.eAddWatchedAccount(sAccount, sPassword);
            explicit_bzero(sPassword.data(), sPassword.size());
            if (e == C_TdAccountWatcher::kAccountAdded)
                vTdListEnd(w, t);
            else
                vTdListMessage(e == C_TdAccountWatcher::kAccountListed ? " 新增主動回報帳號失敗!" : "密碼輸入錯誤");
        }
        return true;
    }
}

int iShowWatchedAccountList() {
    C_TdAccountWatcher* p = pTdAccountWatcher();
    if (!p) {
        iBugOut(0, "[C_WatchedAccountList] the trade reports are not started (USED_DEAL)");
        return 0;
    }
    return iShowWatchedAccountList(*p);
}

int iShowWatchedAccountList(C_TdAccountWatcher& w) {
    C_TdAccountWatcher* p = &w;
    T_TdAccountListState t = p->iAccountCount() ? T_TdAccountListState{1, 0} : T_TdAccountListState{};
    iBugOut(0, "[C_WatchedAccountList] IN: %d accounts", p->iAccountCount());
    // A damaged ACCOUNT.SAV is said once, here where its accounts are listed.
    std::string sDamaged = p->sTakeDamagedMessage();
    for (;;) {
        vDrawTdAccountList(*p, t);
        if (!sDamaged.empty()) vTdListMessage(std::exchange(sDamaged, std::string()).c_str());
        const int k = iTdPromptKey();
        if (k == 0 || k == KEY_F1) continue;
        if (!bTdAccountListKey(*p, t, k)) break;
    }
    iBugOut(0, "[C_WatchedAccountList] OUT");
    return 0;
}

}  // namespace N_TradeReport
