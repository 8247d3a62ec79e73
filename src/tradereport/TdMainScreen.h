#pragma once
// The trade-report main screen of the codes 371-375: one query object of
// the code under a common screen with the key bar (account, password,
// stock code), the login check, the keys and the popup menu; and the
// process-wide values the screen keeps between its entries.
//
// The query objects come from I_TdQueryScreens; until the query screens
// install theirs a stand-in shows the title and no rows (traced at start).
#include "tradereport/TD_DATA.h"
#include "tradereport/TdPasswordStore.h"
#include "tradereport/TdSettingsFiles.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace N_TradeReport {

// Kept for the life of the process (the special user is never saved).
struct T_TdScreenSession {
    bool bSpecialUser = false;
    bool bStockField = true;
    bool bKeepAccount = false;
    bool bKeptKey = false;
    T_TdQueryKey tKept{};
    char szAccount[9] = {};
    char szPassword[9] = {};
    // The font size of the trade-report screens: TDUSER.FNT's at the start of
    // the trade-report system, U's choice; 0 leaves the third size as it is.
    int16_t nFontSize = 0;
};
bool bIsTdFontSize(int iSize);
T_TdScreenSession& rTdScreenSession();
// The kept key and the key bar's buffers wiped; the flags stay.
void vWipeTdKeptKey();

// The INQUIRE gates of the codes: 371 DEAL, 372 CASH, 373 GHR, 375 CASH or
// GHR, 374 none.
bool bTdScreenOpen(int iCode);
std::string sBuildTradeReportMenu();

// One key of the check-digit dialog (A_B): PGUP/UP move the position on,
// PGDN/DOWN back, over 0-3; the line at the position is the setting made:
// 0 margin files with the check digit, 1 without, 2 depository files with
// it, 3 without. Other keys change nothing.
void vTdCheckDigitKey(int& iPosition, int iKey, T_TdScreenConfig& t);

// The query objects of the codes 371-375.
class I_TdQueryScreens {
public:
    virtual ~I_TdQueryScreens() = default;
    virtual std::unique_ptr<C_TD_DATA> pMakeQuery(int iCode, I_TdQueryHost* pHost) = 0;
};
void vSetTdQueryScreens(I_TdQueryScreens* p);  // null: the stand-in
bool bTdQueryScreensAttached();

class C_TdMainScreen : public I_TdQueryHost {
public:
    struct T_Hooks {
        std::function<uint32_t()> fnNow;
        // The quote server sent a market state (the file check waits for it).
        std::function<bool()> fnMarketStateKnown;
    };
    C_TdMainScreen(int iCode, T_Hooks tHooks);
    ~C_TdMainScreen() override;
    C_TdMainScreen(const C_TdMainScreen&) = delete;
    C_TdMainScreen& operator=(const C_TdMainScreen&) = delete;

    // Builds the query and runs the login loop: the next screen code.
    int iRunTdScreen();
    // One key of the key step (0: none read): -1 nothing to do, 0 query
    // now, else the next screen code.
    int iTdMainKey(int iKey);
    // iTdMainKey's groups; each answers kKeyNotTaken for a key not its own.
    int iOnFieldKey(int iKey);
    int iOnScreenKey(int iKey);
    int iOnSettingKey(int iKey);
    // -2 refused, 0 no report file (deal query), 1 go on.
    int iCheckLogin();
    bool bReportFileChanged();
    void vDrawTdTitle(const std::string& sTitle) override;
    void vRedrawTdScreen(int iTitleMode);

    T_TdScreenConfig m_tConfig{};
    T_TdQueryKey m_tKey{};
    int m_iCode;
    // The launcher's current code, which a redraw request and U return:
    // the screen's code until C_F11 sets it to the combined information page.
    int m_iScreenCode;
    int m_iKind = 0;
    int m_nField = kTdAccountField;
    int16_t m_nFirstRow = 0;
    int16_t m_nChosenColumn = 0;
    int16_t m_nAppliedColumn = 0;
    bool m_bKeyComplete = false;
    uint32_t m_dwIdleDeadline = 0;
    uint32_t m_dwRefreshDeadline = 0;
    std::unique_ptr<C_TD_DATA> m_pQuery;

private:
    int iFieldCount() const;
    int iTypedKey(int iKey);
    void vNextField(int iStep);
    void vDrawKeyBar();
    void vSetIdleDeadline();
    int iSavedSortColumn() const;
    void vToggleSuperUser();
    void vChangeSpecialPassword();
    void vChangeCustomerPassword();
    int iReadTdKey();
    // A_0-A_2 (the deal query's column formats) and A_3/A_4 (分筆明細, 分價明細).
    int iDealFormatKey(int iKey);
    int iDetailModeKey(int iKey);
    // U: the third font's size dialog; a confirmed size becomes the
    // trade-report font size and settings field 0.
    int iFontSizeKey();

    T_Hooks m_tHooks;
    C_TdPasswordStore m_oStore;
    bool m_bStoreOpen = false;
};

// The entry of the codes 371-375: the gates, TD_CONF.DAT read and written
// back when changed, the process-wide flags copied in and out.
int iTradeReportScreen(int iCode, C_TdMainScreen::T_Hooks tHooks);

}  // namespace N_TradeReport
