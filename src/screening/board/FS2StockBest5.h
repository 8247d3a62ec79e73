#pragma once
// The narrow side panel beside a stock's tick chart on the board, in one of
// four views of the current commodity (TAB in the tick panel cycles them):
//   0 the best-five ladder: total ask volume, asks five to one, bids one to
//     five, total bid volume;
//   1 the best five side by side with the eight most recent trades;
//   2 "分價表": traded volume per trade price, highest price first;
//   3 "分量表": one price per distinct traded volume, largest volume first.
// Modes 0 and 1 keep their texts in cell rows and scroll them by row; modes
// 2 and 3 read a price map built from the day's ticks and scroll by entry.
#include "gui/Control.h"
#include "gui/Lable.h"
#include "screening/board/FS2DisplayRows.h"

#include <cstdint>
#include <map>
#include <vector>

namespace N_FS2MixQuo {

class C_FS2CommodityData;

class C_StockTypeBest5 : public N_GUI::C_Control {
public:
    enum E_Mode { kLadder = 0, kSideBySide = 1, kPriceTable = 2, kVolumeTable = 3 };

    C_StockTypeBest5();

    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    // UP and DOWN scroll by one row or entry; other keys are left alone.
    void vOnKey(N_GUI::T_GuiEvent* pEvent) override;
    void vDraw() override;

    // Ignored for null data. A mode outside 0-3 is 0. Reads the reference
    // price and the decimals from the current status.
    void vBind(C_FS2CommodityData* pData, int32_t iMode);
    // The reference price and the decimals are not read again.
    void vSetMode(int32_t iMode);
    // From the tick panel's timer: redraws what changed.
    void vUpdate();

    int32_t iMode() const { return m_iMode; }
    int32_t iVisibleRows() const;
    // 24 above font 32, 20 above 24, else 16.
    static int32_t iRowHeightFor(int32_t iScreenFont);

    C_FS2CommodityData* m_pData = nullptr;  // not owned
    N_GUI::N_Controls::C_Lable m_tTitle;
    std::vector<T_CellRow4> m_vCells;
    std::vector<T_LabelQuad> m_vLadder;
    int32_t m_iRowCount = 0;
    int32_t m_iRowOffset = 0;
    std::vector<T_LabelQuad> m_vTable;
    std::map<int32_t, int32_t> m_mPrices;  // trade price to traded volume
    int32_t m_iRowHeight = 16;
    int32_t m_iReference = 0;
    int32_t m_iDecimals = 0;
    int32_t m_iMode = kLadder;
    int32_t m_iTableOffset = 0;

private:
    void vBuildRows();
    void vSetModeState();
    void vLayout();
    void vDrawFrame();
    bool bPriceCell(int32_t iRow, int iCol, int iField, bool bForce, int32_t iMarketColor);
    bool bVolumeCell(int32_t iRow, int iCol, int iField, bool bForce);
    bool bUpdateLadder(bool bForce);
    bool bUpdateSideBySide(bool bForce);
    void vShowRows();
    void vBuildPriceMap(bool bForce);
    void vShowTable(bool bForce);
};

}  // namespace N_FS2MixQuo
