#pragma once
// Picking or showing one commodity without a list screen: the
// choose-one-stock dialog (iChooseOneStock), the framed 12-row picker over
// one market (iPickStock), and the code box in the bottom-right corner
// (vDrawStockTitleBox), where the key-in box opens.
#include "foundation/StockInfoKeys.h"

#include <cstdint>
#include <vector>

class C_Commodity;

// 1 when a commodity was chosen (copied into out), -1 when cancelled. With
// bWithIndexes the codes beginning "10" and "40" are offered too.
int32_t iChooseOneStock(T_CommodityLocator& out, bool bWithIndexes);

// The chosen row of the type's kind (or futures commodity number), -1 when
// cancelled or when the type has nothing to list.
int32_t iPickStock(int32_t iType, T_CommodityLocator& out);

void vDrawStockTitleBox(const T_CommodityLocator& tLocator);

// The picker's state for one call of iPickStock; it draws and reads keys
// through the key-in box's screen (lists/KeyInBox.h).
class C_StockPicker {
public:
    static constexpr int16_t kRows = 12;

    C_StockPicker();
    ~C_StockPicker();
    C_StockPicker(const C_StockPicker&) = delete;
    C_StockPicker& operator=(const C_StockPicker&) = delete;

    void vReset();
    bool bInit(int32_t iType);
    bool bBuild();
    void vOpen();
    void vDrawAll();
    void vDrawRow(int32_t iRow, bool bHighlight);
    // The list position picked, -1 when cancelled.
    int32_t iRun(T_CommodityLocator& out);
    void vClose();
    void vFreeIndex();

    // The old kind the list shows: the type for 1 to 6, else 0.
    int32_t iKind() const { return m_iType >= 1 && m_iType <= 6 ? m_iType : 0; }
    bool bFutures() const { return m_iType == 3 || m_iType == 4; }

    int16_t m_iType = 0;
    int16_t m_bSwitchMarket = 0;
    int16_t m_bWithIndexRows = 0;
    int16_t m_iX = 0, m_iY = 0;
    int16_t m_iSourceCount = 0;
    int16_t m_iTotal = 0;
    int16_t m_iShown = 0;
    int16_t m_iTop = 0;
    std::vector<int16_t> m_vIndex;
    std::vector<uint8_t> m_vSavedImage;
    int m_iSavedBytesPerPixel = 0;
    std::vector<C_Commodity> m_vCommodities;

private:
    // Picks position p: out is set from it; the result is p.
    int32_t iTake(int32_t p, T_CommodityLocator& out);
    void vArea(int& x1, int& y1, int& x2, int& y2) const;
};

namespace N_GUI {
class I_ChooseStockSource;
}
// The choose-one-stock dialog's rows from the process-wide name table; the
// program installs it (gui/ChooseOneStockDialog.h, vSetChooseStockSource).
N_GUI::I_ChooseStockSource& rNameTableStockSource();
