#pragma once
// The option quotation screen's manager: its setup section
// "OPTION_QUOTATION_MAIN" of SetupKIV.DAT (task file), read when the
// manager starts and written when it ends. Keys and read rules:
//   LowerStatus       LOWER_ALL 15, LOWER_NEWS 4, LOWER_LOWER 2, LOWER_NONE 0, else 15
//   ScreenNumber      0..1, else 0 (sub-screens less one)
//   ActiveScreen      0..ScreenNumber, else 0
//   ShowOptionDetail  0..1, else 0
//   per sub-screen i = 0..ScreenNumber:
//     HalfScreenFlag[i] 0..1   StockType[i] 0..49 else 13   StockCurPos[i] 0..5000
//     StockCursorPos[i] 0..50  TitleCurPos[i] 0..100        TitleCursorPos[i] 0..100
//     SortFlag[i] 0..1         SortItem[i] 0..100           (else 0 unless said)
//   UserFontSize      the third font size, no range; empty or missing: 16
#include <cstdint>
#include <memory>

class C_SHUTTLE;
class C_ReadWrite_SCREEN;
class C_QuotationMainOption;
class C_ShowOneCurStock;
namespace N_Frame {
class C_ScreenFrame;
}

struct T_OptionSetup {
    uint8_t byLowerMode = 15;
    int32_t iScreenNumber = 0;
    int32_t iActiveScreen = 0;
    int32_t iShowOptionDetail = 0;
    int32_t aiHalfScreenFlag[2] = {0, 0};
    int32_t aiStockType[2] = {13, 13};
    int32_t aiStockCurPos[2] = {0, 0};
    int32_t aiStockCursorPos[2] = {0, 0};
    int32_t aiTitleCurPos[2] = {0, 0};
    int32_t aiTitleCursorPos[2] = {0, 0};
    int32_t aiSortFlag[2] = {0, 0};
    int32_t aiSortItem[2] = {0, 0};
};

// The manager of screen 431: the setup section above, the
// window's quote-screen record, the screen frame and the main object
// (QuotationMainOption.h), laid out from the frame's work area.
class C_QuotationManagerOption {
public:
    static constexpr char kSetupSection[] = "OPTION_QUOTATION_MAIN";

    C_QuotationManagerOption();
    virtual ~C_QuotationManagerOption();
    C_QuotationManagerOption(const C_QuotationManagerOption&) = delete;
    C_QuotationManagerOption& operator=(const C_QuotationManagerOption&) = delete;

    // Reads the records, lays out the frame and the strike list and builds
    // the main object; false sends the window to 144.
    bool bInit(C_SHUTTLE* pNavigator);
    // The main object's loop, the reload notice and the record saves.
    int32_t iRun();
    // false while frozen, or (after the error box) when the store failed.
    bool bSaveScreenRecord();

    int32_t m_iLeft = 0, m_iTop = 0, m_iRight = 639, m_iBottom = 479;
    int32_t m_iFontSize = 16, m_iFontHeight = 16, m_iBorder = 2, m_iLineHeight = 18;
    int32_t m_iSecondFont = 16, m_iThirdFont = 16;
    int32_t m_iWorkTop = 0, m_iWorkBottom = 479;
    bool m_bFirstEntry = true;
    bool m_bStarted = false;
    C_SHUTTLE* m_pNavigator = nullptr;
    std::unique_ptr<C_ReadWrite_SCREEN> m_pRecord;
    std::unique_ptr<N_Frame::C_ScreenFrame> m_pFrame;
    std::unique_ptr<C_QuotationMainOption> m_pMain;
    std::unique_ptr<C_ShowOneCurStock> m_pPanel;  // the underlying's quote panel

    // false reads the section, true writes it (nothing while the settings
    // are frozen).
    void vReadWriteSetup(bool bWrite);

    char m_szSetupFile[260] = "SetupKIV.DAT";
    T_OptionSetup m_tSetup;
    int32_t m_iUserFontSize = 16;
    int32_t m_iSavedFontSize = 16;
};

// The remembered second font size of the option screens (0 none).
int32_t iRememberedOptionSecondFont();
// The entry of screen 431 with the window's navigator: the next code.
int32_t iOptionQuotationScreen(C_SHUTTLE* pNavigator);
// Registers "iOptionQuotation" (code 431) with the screen dispatcher.
void vRegisterOptionQuotationScreen();
