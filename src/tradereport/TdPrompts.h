#pragma once
// The prompts of the trade-report accounts (account, passwords) on the code
// field editor, and the active-report account list screen (F10).
#include <string>

namespace N_TradeReport {

class C_TdAccountWatcher;

// 1 on Enter, 0 on ESC: capital letters and digits, at most 8; a masked
// field shows "X". The text starts empty when masked or empty, else with
// its first character.
int iEditCodeField(int x, int y, std::string& sText, bool bMasked);

enum E_TdPrompt { kTdAskAdmin, kTdAskSpecialNew, kTdAskSpecialOld, kTdAskAccount, kTdAskNew, kTdAskOld };
// The prompt box centred on the screen; false on ESC (and for an empty
// account). An account comes back right-aligned into 8 with '0'.
bool bAskTdPrompt(E_TdPrompt e, std::string& sText, char cFirst = 0);
inline bool bAskAccount(std::string& sText, char cFirst = 0) { return bAskTdPrompt(kTdAskAccount, sText, cFirst); }
inline bool bAskPassword(bool bNew, std::string& s) { return bAskTdPrompt(bNew ? kTdAskNew : kTdAskOld, s); }
inline bool bAskSpecialPassword(bool bNew, std::string& s) {
    return bAskTdPrompt(bNew ? kTdAskSpecialNew : kTdAskSpecialOld, s);
}
inline bool bAskAdminPassword(std::string& s) { return bAskTdPrompt(kTdAskAdmin, s); }

// The list screen's state and keys (40 accounts a page).
struct T_TdAccountListState {
    int iPage = 0;    // from 1; 0 for an empty list
    int iCursor = -1; // 0..39 within the page
};
constexpr int kTdAccountsPerPage = 40;
int iTdAccountPages(int iCount);
// One key on the list; false when the screen leaves.
bool bTdAccountListKey(C_TdAccountWatcher& w, T_TdAccountListState& t, int iKey);
// The screen: until ESC, the window closing or a redraw request.
int iShowWatchedAccountList();
// The same over a watcher.
int iShowWatchedAccountList(C_TdAccountWatcher& w);

}  // namespace N_TradeReport
