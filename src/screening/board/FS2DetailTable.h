#pragma once
// The tick detail table of the board's tick panel: every tick of the day of
// the current commodity as one row (time, bid, ask, trade price, volume),
// with the day's total volume and the page counter above the grid. It opens
// on the last page and, while the user stays there, moves on as new pages
// fill; a user who has paged back stays where he is.
#include "gui/GridView.h"
#include "gui/Lable.h"

#include <cstdint>
#include <memory>

namespace N_GUI {
struct T_GuiEvent;
}

namespace N_FS2MixQuo {

class C_FS2CommodityData;

// The rows of the table: one per tick of the commodity's default tick kind.
// A row is the commodity data with its current row set to the index.
class C_DetailDataProcess : public N_GUI::N_Controls::C_GridView::I_Data {
public:
    class C_TimeItem;
    class C_BuyItem;
    class C_SellItem;
    class C_TradeItem;
    class C_VolumeItem;

    C_DetailDataProcess();
    ~C_DetailDataProcess() override;

    // Null without valid commodity data or for an index beyond the ticks.
    void* pGetRow(int32_t iIndex) override;
    // The tick count read under the lock; 0 without valid data or ticks.
    int32_t iGetRowCount() override;

    C_FS2CommodityData* m_pData = nullptr;  // not owned
    int32_t m_iLastRowCount = 0;
};

class C_FS2DetailTable {
public:
    C_FS2DetailTable();
    ~C_FS2DetailTable();
    C_FS2DetailTable(const C_FS2DetailTable&) = delete;
    C_FS2DetailTable& operator=(const C_FS2DetailTable&) = delete;

    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight);
    void vSetCommodityData(C_FS2CommodityData* pData) { m_tRows.m_pData = pData; }
    void vDraw();
    void vOnKey(N_GUI::T_GuiEvent* pEvent);
    // From the owner's timer: follows new ticks while on the last page.
    void vRefresh();

    // Rows per page, never below 1 (a grid too small for one row shows one).
    int32_t iRowsPerPage() const;
    int32_t iFirstShown() const;
    int32_t iPageCount() const { return m_iPageCount; }
    const std::string& sPageText() const { return m_tPageLabel.m_sText; }
    const std::string& sTotalText() const { return m_tTotalLabel.m_sText; }
    N_GUI::N_Controls::C_GridView& rGrid() { return *m_pGrid; }
    C_DetailDataProcess& rRows() { return m_tRows; }

    // The table font of a screen font size: 16 up to 20, 20 up to 24, 24 up
    // to 32, else 32.
    static int32_t iTableFontSize(int32_t iScreenFont);

private:
    void vSendGridKey(int32_t iCode);
    void vUpdatePageLabel();
    void vUpdateTotalLabel();

    int32_t m_iX = 0, m_iY = 0, m_iWidth = 0, m_iHeight = 0;
    int32_t m_iGridX = 0, m_iGridY = 0, m_iGridWidth = 0, m_iGridHeight = 0;
    N_GUI::N_Controls::C_Lable m_tPageLabel;
    N_GUI::N_Controls::C_Lable m_tTotalLabel;
    std::unique_ptr<N_GUI::N_Controls::C_GridView> m_pGrid;
    C_DetailDataProcess m_tRows;
    int32_t m_iPageCount = 0;
};

}  // namespace N_FS2MixQuo
