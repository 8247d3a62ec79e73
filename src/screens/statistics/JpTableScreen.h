#pragma once
// The three institutional investors table screen ("三大法人分析表", the A
// of the statistics menu 441): the listed stocks, the OTC stocks or both
// ranked by what foreign investors, investment trusts and dealers bought
// net over a chosen day range, in one grid on the statistics table frame.
// The user chooses its columns and their range bounds (which filter the
// rows) and can save the shown stocks as a potential-stock list.
#include "screens/statistics/StatTableScreen.h"
#include "screens/statistics/TableJP.h"

#include <cstdint>
#include <string>
#include <vector>

namespace N_StatTable {

class C_JpTableScreen : public C_StatTableScreen {
public:
    C_JpTableScreen();

    // The rows of a kind (2: listed rows first, then OTC); false with none.
    bool bSetData(const std::vector<T_JpTableRecord>& vRows, int iKind);
    // Before the first display: ranked by 總量, then the filters.
    void vFirstRanking();
    // The grid's columns into the row source's filters (bounds put in
    // order first); the filter switch goes on when there are any.
    void vCollectFilters();
    // Alt+F6: the shown stocks, in display order, into the chosen group's
    // potential-stock list; the group, or -1 when cancelled or refused.
    int32_t iSavePotentialStocks();
    // Key "-": the column settings dialog, then the settings and filters.
    void vEditColumns();
    // The default columns in a grid.
    void vSetDefaultColumns(int iGrid);
    // The potential-stock list of a group: "FS_STK.DAT" for 0, else
    // "FS_STK%02d.dat"; empty outside 0-99.
    static std::string sPotentialFile(int32_t iGroup);

    N_TableJP::C_DataJP m_tData;
    N_TableJP::C_DataJPOne m_tOne{&m_tData};
    N_TableJP::C_DataJPTwo m_tTwo{&m_tData};
    bool m_bColumnsSet[2] = {false, false};

    const char* pszCaption() const override { return "三大法人分析表"; }
    const char* pszSettingsTable() const override { return "三大法人報價格式"; }
    bool bLoadSettings(int32_t& iFontSize) override;
    bool bSaveSettings(int32_t iFontSize) override;
    void vSetColumnTitles(int iGrid) override;
    int32_t iRowCount() const override { return static_cast<int32_t>(m_tData.m_vShown.size()); }
    bool bCodeAt(int32_t p, uint16_t& wCode) override;
    uint16_t wKindAt(int32_t p) override;
    int32_t iChartListType() const override { return m_iKind == 2 ? 35 : m_iKind + 1; }
    int32_t iFindCode(uint16_t wCode) override;
    // One grid: the cursor goes to the stock's display position (counted
    // from the end when the second grid has the focus), the focus stays.
    bool bMoveCursorToCode(uint16_t wCode) override;
    void vSortByColumn(const std::string& sBinding) override;
    int32_t iSortColumnSlot() const override;
    bool bAskDateRange(int32_t& iStartDay, int32_t& iEndDay) override;
    bool bTableKey(N_GUI::T_GuiEvent& ev, int32_t& iResult) override;
    void sBuildMenu(std::string& sText) const override;

private:
    void vCopyColumnsToSecond();
};

void vSetJpDateRunner(PFN_RunStatDates pfn);
// The potential-stock group dialog: the group, negative when cancelled.
using PFN_AskJpGroup = int32_t (*)();
void vSetJpGroupRunner(PFN_AskJpGroup pfn);  // null: the real dialog
// The column settings dialog: its answer (0 written, 1 cancelled, 2 defaults).
using PFN_RunJpColumns = int32_t (*)(N_GUI::N_Controls::C_GridView& rGrid,
                                     N_GUI::N_Controls::C_GridView::I_Data& rSource, bool bFilters);
void vSetJpColumnRunner(PFN_RunJpColumns pfn);  // null: the real dialog

// The entry of 441 A: the next screen code (101 when the table ends, a chart's code).
int32_t iJpTableMain(T_StatTableContext& tContext);
// Registers "iInstitutionalInvestorsTable", the dispatcher's name for it.
void vRegisterJpTableScreen();

}  // namespace N_StatTable
