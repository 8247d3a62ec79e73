#pragma once
// The chip ranking table screen (461 A, "籌碼排行榜"): every listed or OTC
// stock with its chip score and the six signals over a day range, in one
// full-width grid on the statistics table frame, ranked by the score; TAB
// shows the quantities instead of the marks, and the title row carries the
// main-force filter beside the caption and the dates.
#include "screens/statistics/StatTableScreen.h"
#include "screens/statistics/TableChoose.h"

#include <cstdint>
#include <string>

namespace N_StatTable {

class C_ChooseTableScreen : public C_StatTableScreen {
public:
    C_ChooseTableScreen();
    ~C_ChooseTableScreen() override;

    bool bSetData(int32_t nCount, T_ChooseTableRecord* pArray, int iKind);
    // The frame's showing, with the filter label and the title label's handlers.
    bool bShowChoose(T_StatTableContext* pContext, const std::string& sStartText, const std::string& sEndText);
    // Sorted by 總分 with the title cursor on it, then the frame's loop.
    int32_t iRunChoose();
    void vSortByTitle(const std::string& sBinding);
    void vOnTitleLabelHover(bool bOver);
    void vOnTitleLabelClick();

    N_TableCHOOSE::C_DataCHOOSE m_tData;
    N_TableCHOOSE::C_DataCHOOSEOne m_tOne{&m_tData};
    N_GUI::N_Controls::C_Lable m_tFilter;
    C_TABLE_FILE_CHOOSE* m_pTableFile = nullptr;

    const char* pszCaption() const override { return "籌碼排行榜"; }
    const char* pszSettingsTable() const override { return "籌碼排行榜報價格式"; }
    void vSetColumnTitles(int iGrid) override;
    int32_t iRowCount() const override { return m_tData.m_nCount; }
    bool bCodeAt(int32_t p, uint16_t& wCode) override;
    int32_t iFindCode(uint16_t wCode) override;
    void vSortByColumn(const std::string& sBinding) override { vSortByTitle(sBinding); }
    int32_t iSortColumnSlot() const override;
    // No subtotal line: the filter label is drawn with the titles instead.
    void vDrawSubtotal() override;
    bool bAskDateRange(int32_t& iStartDay, int32_t& iEndDay) override;
    bool bTableKey(N_GUI::T_GuiEvent& ev, int32_t& iResult) override;
    void sBuildMenu(std::string& sText) const override;

private:
    void vPlaceFilterLabel();
    static void vTitleHoverThunk(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vTitleClickThunk(void* pData, N_GUI::T_GuiEvent* pEvent);
};

// The entry of 461 A: the next screen code (101 when the table ends, a chart's code).
int32_t iChooseTableMain(T_StatTableContext& tContext);
// Registers "iBrokerInstitutionalTable", the dispatcher's name for 461 A.
void vRegisterChooseTableScreen();

}  // namespace N_StatTable
