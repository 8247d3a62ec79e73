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

class C_QuotationManagerOption {
public:
    static constexpr char kSetupSection[] = "OPTION_QUOTATION_MAIN";

    // false reads the section, true writes it (nothing while the settings
    // are frozen).
    void vReadWriteSetup(bool bWrite);

    char m_szSetupFile[260] = "SetupKIV.DAT";
    T_OptionSetup m_tSetup;
    int32_t m_iUserFontSize = 16;
    int32_t m_iSavedFontSize = 16;
};
