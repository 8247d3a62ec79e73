#pragma once
// The margin trading table screen (code 191, 融資融券統計): every listed or
// over-the-counter stock's margin purchases, short sales, balances, lending
// and day trades over a day range, in one of eight views, on the common
// statistics table frame with one full-width grid; T shows the market's
// margin totals, Ctrl+P prints the view.
#include "screens/statistics/StatTableScreen.h"
#include "screens/statistics/TableOIViews.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace N_StatTable {

// The screen's results besides the frame's: leave, and 97 + v for view v
// with the new rows.
enum : int32_t { OI_CLOSE = 5, OI_VIEW_BASE = 97 };

class C_TableOIScreen : public C_StatTableScreen {
public:
    // The view object of index 0..7 (a null one for another index).
    explicit C_TableOIScreen(int iView);
    ~C_TableOIScreen() override;

    // False for no rows. The array stays the caller's; a change of range
    // inside the view replaces its contents.
    bool bSetData(int32_t nCount, std::vector<T_OIRow>* pArray, int iKind);
    bool bShow(T_StatTableContext* pContext, int iKind);
    int32_t iRun();
    int32_t iHandleKey(N_GUI::T_GuiEvent& ev);
    int32_t iHandleMouse(N_GUI::T_GuiEvent& ev);
    // The date dialog of the current view, the new rows: 2 with them, 0 otherwise.
    int32_t iChangeDateRange();
    void vLayoutTitleLabels();
    void vSyncNavigator();
    void vShowNoDataOfStock(uint16_t wCode);
    void sBuildMenu(std::string& sText) const override;
    // Σ 資沖量 of all rows.
    uint32_t dwOffsetSum() const;

    std::unique_ptr<N_TableOI::C_TableOI> m_pView;
    N_TableOI::C_DataOITwo m_tTwo;
    std::vector<T_OIRow>* m_pArray = nullptr;
    int32_t m_nRows = 0;
    int m_iView;

protected:
    const char* pszCaption() const override { return m_pView ? m_pView->m_sTitle.c_str() : ""; }
    const char* pszSettingsTable() const override { return "融資融券報價格式"; }
    void vSetColumnTitles(int iGrid) override;
    int32_t iRowCount() const override { return m_pView ? m_pView->m_tData.m_nCount : 0; }
    bool bCodeAt(int32_t p, uint16_t& wCode) override;
    int32_t iFindCode(uint16_t wCode) override;
    void vSortByColumn(const std::string& sBinding) override;
    int32_t iSortColumnSlot() const override { return 0; }
    // No subtotal: the frame's foot shows the view's labels and notes.
    void vDrawSubtotal() override;
    void vPrint() override;
    void vDeleteRangeFile() override;
    bool bAskDateRange(int32_t& iStartDay, int32_t& iEndDay) override;

private:
    int32_t iSearch(uint16_t wCode, bool bValid);
    bool m_bJoined = false;
};

// The date dialogs: the margin ring of the market index ("1000", "4000"
// over the counter) or OIBro.DB's range preset; the days come back ordered.
bool bAskMarginDateRange(int iKind, int32_t& iStartDay, int32_t& iEndDay);
bool bAskBorrowDateRange(int32_t& iStartDay, int32_t& iEndDay);
// Tests answer the dialog: (first day, last day, start out, end out).
using PFN_RunOIDates = bool (*)(int32_t iFirst, int32_t iLast, int32_t& iStart, int32_t& iEnd);
void vSetOIDateRunner(PFN_RunOIDates pfn);  // null: the real dialog

// The popup menu text.
std::string sBuildOIMenu();

// The entry of screen 191: the next screen code (101 when the table ends,
// the chart's code when a chart screen leads elsewhere).
int32_t iTableOIMain(T_StatTableContext& tContext);
// Registers "iMarginTradingTable", the dispatcher's name for 191.
void vRegisterTableOIScreen();

}  // namespace N_StatTable
