#pragma once
// The working object of the option quotation screen (screen 431): the
// strike list (a C_QuoScreen over C_OPTQuoTitle and C_OPTData), the choice
// of the series (a product in a month, or the series of the navigator's
// contract), the month memory shared by all windows, the screen loop with
// its reload and near/far roll-over checks, and the screen's keys.
// The manager (QuotationManagerOption.h) owns it, lays it out and builds it.
#include "frame/QuoScreen.h"
#include "foundation/StockInfoKeys.h"
#include "screens/derivatives/OptionQuoteTable.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class C_SHUTTLE;
class C_ReadWrite_SCREEN;
class C_ShowOneCurStock;
class C_OptionDetail;
struct T_OptionSetup;
namespace N_Frame {
class C_ScreenFrame;
}
namespace N_System::N_Channel {
class C_Channel;
}

// One entry of the month table: the month letter and the menu text.
struct T_OptionMonth {
    char cLetter = 0;
    const char* pszText = "";
};
// January to December: "一月   F" .. "十二月 Z".
const std::array<T_OptionMonth, 12>& rOptionMonthTable();
// The five months a series can be chosen in, from the near month m (1-12):
// m, the month after, then the next three quarter months (March, June,
// September, December) after that one. An unknown near month (-1) starts
// from the current calendar month. Returns 5.
int iMonthList(int iNearMonth, std::array<T_OptionMonth, 5>& aOut);
// The series text: the code with the month letter appended when it has at
// most 4 characters, else with its last character replaced.
std::string sOptionSeriesText(const std::string& sCode, char cLetter);

// The process-wide month memory (one lock for all windows): the month last
// chosen for a product code. 0 when none.
char cRememberedOptionMonth(const std::string& sCode);
void vRememberOptionMonth(const std::string& sCode, char cLetter);
void vForgetOptionMonths();  // tests

// The process's last linkage texts of the option screen.
std::string sLastOptionTickLinkage();
std::string sLastOptionChartLinkage();

// The month chooser of a reused object (the help-window list): the chosen
// letter, or 0 for ESC / cancel. Null (the default) shows the list.
using PFN_ChooseOptionMonth = char (*)(const std::array<T_OptionMonth, 5>& aMonths);
void vSetOptionMonthChooser(PFN_ChooseOptionMonth pfn);
// The menu runner of F1 (bMouse false, at the screen's corner) and of the
// right button (at the pointer x, y): the chosen row's Return text, "" for
// none. Null (the default) shows the popup menu window.
using PFN_RunOptionMenu = std::string (*)(const std::string& sText, bool bMouse, int32_t x, int32_t y);
void vSetOptionMenuRunner(PFN_RunOptionMenu pfn);
// The F1 function menu and the right-button menu of screen 431 (menu texts
// of the popup menu window, the layout-scenario sub-menu at their end).
std::string sOptionFunctionMenuText();
// The right-button menu's text into sText.
void vMainMenuText(std::string& sText);

// The option product picker A_L runs; null is bPickOptionProduct.
using PFN_PickOptionProduct = bool (*)(T_StockInfoKeys& tKey);
void vSetOptionProductPicker(PFN_PickOptionProduct pfn);

class C_QuotationMainOption {
public:
    static constexpr uint32_t kMappingCheckMs = 1980;

    explicit C_QuotationMainOption(C_SHUTTLE* pNavigator);
    virtual ~C_QuotationMainOption();
    C_QuotationMainOption(const C_QuotationMainOption&) = delete;
    C_QuotationMainOption& operator=(const C_QuotationMainOption&) = delete;

    void vLayout(int32_t iLeft, int32_t iTop, int32_t iRight, int32_t iBottom, int32_t iSecondFont,
                 int32_t iThirdFont, T_OptionSetup* pSetup, C_ReadWrite_SCREEN* pRecord);
    bool bBuild();
    void vDrawAll();
    void vRefresh();
    void vDrawListFrame();
    int32_t iRun();

    // One key step: reads one event (the exit request as KEY_CLOSING) and
    // handles it with iHandleKey.
    int32_t iKeyStep();
    // One key step with a key already read: a screen code, 431 to rebuild,
    // -1 to stay.
    int32_t iHandleKey(int32_t iKey, int32_t iX = -1, int32_t iY = -1);
    // The function-key table: 1 with a screen code in iCode, else 0.
    int32_t iHandleFunctionKey(int32_t& iCode, int32_t& iKey);
    // Its groups; each answers kKeyNotTaken for a key not its own.
    int32_t iOnTableKey(int32_t& iCode, int32_t iKey);
    int32_t iOnServiceKey(int32_t& iCode, int32_t iKey);
    // The right-button menu at (x, y): the cursor goes to the clicked row,
    // the menu shows again while it answers "重新顯示選單"; the Return text.
    // The Return text goes to sReturn ("" none); the result is its key code,
    // 0 for none or a text that names no key.
    int32_t iRightClickMenu(std::string& sReturn, int32_t x, int32_t y);
    // Notes the navigator's list type in the quote-screen record.
    void vNoteListType(int32_t iListType);
    // "走勢畫面,433,<key>" and "技術分析,<key>" on 連動機制#00 (IS_QuoControl).
    void vSendLinkNotice();
    // The reload notice that ends the screen with 144.
    static bool bIsClearingNotice(const std::string& sText);
    // Empties the listener up to a clearing notice: true (traced with
    // pszTrace, one %s) when one came; other notices are dropped.
    static bool bTakeClearingNotice(N_System::N_Channel::C_Channel& rListener, const char* pszTrace);
    // The mapping check of the loop: true (OPTSCRN.DAT saved) when the
    // futures store's near/far handle changed; due 1980 ms apart, wrap-safe.
    bool bMappingChanged();
    // The call (or put) contract of the selected row, null without one.
    C_Commodity* pSelectedContract(bool bCall);
    // F8/F9: the selected row's call contract becomes the navigator's current commodity.
    bool bPrepareChart();
    // OPTSCRN.DAT from and to the selected row: the load is false (the row
    // unchanged) for a missing or short file or a negative row.
    bool bLoadCursorRow();
    bool bSaveCursorRow();

    C_SHUTTLE* m_pNavigator = nullptr;
    N_Frame::C_ScreenFrame* m_pFrame = nullptr;
    C_ShowOneCurStock* m_pPanel = nullptr;  // the underlying's panel, the manager's
    std::unique_ptr<C_OptionDetail> m_pDetail;
    T_OptionSetup* m_pSetup = nullptr;
    C_ReadWrite_SCREEN* m_pRecord = nullptr;
    int32_t m_iBorder = 2;
    int32_t m_aiLeft[2] = {0, 0}, m_aiTop[2] = {0, 0}, m_aiRight[2] = {640, 640}, m_aiBottom[2] = {480, 480};
    int32_t m_iSecondFont = 24, m_iThirdFont = 24, m_iThirdFontSaved = 24;
    std::unique_ptr<C_OPTQuoTitle> m_pTitle;
    std::unique_ptr<C_OPTData> m_pData;
    std::unique_ptr<N_Frame::C_QuoScreen> m_pList;
    int32_t m_iSelectedRow = 0;
    int32_t m_iFirstActive = -1;
    bool m_bRecordChanged = false;
    bool m_bFirstBuild = true;
    bool m_bLinkPending = false;
    uint32_t m_dwMappingLast = 0, m_dwMappingDue = 0;
    std::string m_sSeriesText;   // the underlying panel's first top text
    std::string m_sProductKey;   // its second: the product key text
    // Binds the detail panel to the selected row when that row changed.
    void vBindDetail();

private:
    bool bBuildProductSeries();
    bool bBuildContractSeries();
    bool bBuildList();
    void vReadCursorRow();
    void vLeaveForChart();
};
