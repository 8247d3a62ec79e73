#pragma once
// The row source of the screened-stock board's quote grid: one row per
// commodity of the board's list, holding its current-status handle and the
// indexes of the fields the 19 columns read, and an optional sort index
// that the board fills.
//
// The columns' change tests carry information from column to column within
// one refresh: "成交" stores its answer for "漲跌" and "漲幅" (read in two
// steps, so that each flashes once), "總量"/"昨收量" for "量增率",
// "內盤"/"外盤" for "買賣氣" and "成交" again for "價差". The grid asks every
// column once per refresh, in grid order (C_GridViewEntity::vRefresh).
#include "foundation/StockInfoKeys.h"
#include "gui/GridView.h"
#include "kernel/CurStatus.h"

#include <cstdint>
#include <string>
#include <vector>

namespace N_FS2MixQuo {

using T_CellInfo = N_GUI::N_Controls::T_CellInfo;

// "%.2f" of |x| with its point and two decimals turned into two compact
// digits, then "%": 12.34 gives "12", the compact 3 and 4, and "%".
std::string szPercentText(float x);

struct T_FS2QuoRow {
    enum E_Field {
        kName, kInputCode, kBid, kAsk, kTrade, kHigh, kLow, kReference, kTotalVolume, kCurVolume,
        kInnerVolume, kOuterVolume, kInOutState, kPrevVolume, kFieldCount
    };
    static const char* const kFieldNames[kFieldCount];

    T_FS2QuoRow();
    // Fills the row from the key's commodity; false when it has no name or
    // does not resolve.
    bool bInit(const T_StockInfoKeys& tKey);

    bool bIsFutures() const { return m_bFutureA || m_bFutureB; }
    int32_t iValue(E_Field e) const { return iStatusValue(m_aiField[e]); }
    int32_t iStatusValue(int iIndex) const { return iIndex < 0 ? 0 : m_oStatus.iGetInt32ByIndex(iIndex); }
    std::string sText(E_Field e) const;
    int32_t iMark(E_Field e) const;
    // Whether the field changed since the column last asked (no data: no).
    bool bChanged(E_Field e) { return bStatusChanged(m_aiField[e]); }
    bool bStatusChanged(int iIndex) { return iIndex >= 0 && m_oStatus.bGetFieldToDataSet(iIndex); }
    // The price with the row's decimals as compact digits.
    std::string szPriceText(int32_t v) const;
    // The price cell of the price columns: 0 keeps the text (empty or "#")
    // in 0 on 0; else the limit colours or the colour against the reference.
    void vPriceCell(int32_t v, T_CellInfo& t) const;

    bool bTradeChanged = true;
    bool bTradeStep = false;
    bool bTotalVolumeChanged = false;
    bool bPrevVolumeChanged = false;
    bool bInnerChanged = false;
    bool bOuterChanged = false;
    int m_iDecimals = -1;
    int m_iLimitUp = -1;
    int m_iLimitDown = -1;
    std::string m_sKeyText;
    T_StockInfoKeys m_tKey;
    N_ApKernel::C_CurStatus m_oStatus;
    bool m_bFutureA = false;   // the "摩根" futures market
    bool m_bFutureB = false;   // the "台指" futures market
    bool m_bKind2 = false;
    bool m_bKind1 = false;
    int m_aiField[kFieldCount];
    N_ApKernel::C_CurStatus m_oSpotStatus;  // futures rows: the spot commodity
    int m_iSpotTrade = -1;
    int m_iOpenInterest = -1;
    bool bSpreadChanged = false;
};

class C_FS2QuoData : public N_GUI::N_Controls::C_GridView::I_Data {
public:
    class C_Item0; class C_Item1; class C_Item2; class C_Item3; class C_Item4; class C_Item5; class C_Item6;
    class C_Item7; class C_Item8; class C_Item9; class C_Item10; class C_Item11; class C_Item12; class C_Item13;
    class C_Item14; class C_Item15; class C_Item16; class C_Item17; class C_Item18;

    // The 19 columns, in grid order, owned.
    C_FS2QuoData();
    ~C_FS2QuoData() override;

    // Every load replaces the rows and empties the sort index; a key that
    // gives no row is traced and skipped.
    void vLoadKeys(const std::vector<T_StockInfoKeys>& vKeys);
    void vLoadKeyTexts(const std::vector<std::string>& vTexts);
    void* pGetRow(int32_t iIndex) override;
    int32_t iGetRowCount() override { return static_cast<int32_t>(m_vRows.size()); }

    std::vector<T_FS2QuoRow> m_vRows;
    // Row numbers in display order, filled by the board; empty: the rows' order.
    std::vector<int32_t> m_vSortIndex;
};

}  // namespace N_FS2MixQuo
