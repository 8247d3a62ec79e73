#pragma once
// The quote grid of the trade-report comprehensive screen: one row per
// commodity of a stock list, its cells read live from the commodity's
// current-status record field by field (by display name), 21 columns, the
// shared price text with compact decimals and the limit colours, and the
// sort index by a column's values.
#include "foundation/StockInfoKeys.h"
#include "gui/GridView.h"
#include "kernel/CurStatus.h"

#include <cstdint>
#include <string>
#include <vector>

namespace N_TdQuoMixing {

using T_CellInfo = N_GUI::N_Controls::T_CellInfo;

struct T_TdQuoRow {
    // The slots of the field index cache.
    enum E_Field {
        kDecimals, kReference, kLast, kBid, kAsk, kLimitUp, kLimitDown, kCurVolume, kVolume, kBidVolume,
        kAskVolume, kHigh, kLow, kFieldCount
    };
    static constexpr int kCacheSlots = 15;

    uint8_t byPriceChanged = 1;
    uint8_t byChangeShown = 0;
    int32_t aiIndex[kCacheSlots] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    N_ApKernel::C_CurStatus oCur;
    uint8_t byFutureA = 0;
    uint8_t byFutureB = 0;
    uint8_t byKind2 = 0;
    uint8_t byKind1 = 0;
    // The layout index of each column's field, found on first use (-2 not yet).
    static constexpr int kItemSlots = 21;
    int32_t aiItemIndex[kItemSlots] = {-2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2,
                                       -2, -2, -2, -2, -2, -2, -2, -2, -2, -2};

    // The record-layout indexes of the cached fields; -1 without a layout.
    // A handle keeps its layout: the row looks them up once, on its own
    // handle, when it is built.
    void vFindFieldIndexes();
    // The layout index of column slot i's field (looked up once).
    int32_t iItemIndex(int32_t iSlot, const std::string& sName);
    // The field's int value through the index cache; 0 when missing.
    int32_t iValue(E_Field e) const;
    // The int value of any field by its display name; 0 when missing.
    int32_t iValueOf(const std::string& sName) const { return oCur.iGetInt32ByName(sName); }
    std::string sText(const std::string& sName) const { return oCur.sGetTextByName(sName, ""); }

    // The value with the row's decimals, the last of them as compact
    // digits (0x10-0x19, no decimal point), at least one digit before them;
    // its colour against the reference price (15 equal, 12 above, 11 below).
    // The text is returned by value: no buffer is shared between calls.
    std::string szFormatPrice(int32_t iValue, int32_t& iColor);
    // A price cell: empty for 0, else the text with the limit colours (14 on
    // 12 at or above the limit-up, 14 on 9 at or below the limit-down) or the
    // price colour on 0; the background is painted.
    void vGetPriceCell(int32_t iValue, T_CellInfo* p);
};

class C_TdQuoMixingData : public N_GUI::N_Controls::C_GridView::I_Data {
public:
    class C_Item0; class C_Item1; class C_Item2; class C_Item3; class C_Item4; class C_Item5; class C_Item6;
    class C_Item7; class C_Item8; class C_Item9; class C_Item10; class C_Item11; class C_Item12; class C_Item14;
    class C_Item15; class C_Item16; class C_Item17; class C_Item18; class C_Item19; class C_Item20; class C_Item21;

    C_TdQuoMixingData();
    ~C_TdQuoMixingData() override;

    // One row per key in list order; a key that names no valid commodity
    // gives a row with an empty handle. The sort index is emptied.
    void vSetCommodities(const std::vector<T_StockInfoKeys>& vKeys);
    // The row index by the values of a column (largest first); false for
    // "名稱" or without rows, the index then left as it was.
    bool bSortRows(const std::string& sKey);

    void* pGetRow(int32_t iIndex) override;
    int32_t iGetRowCount() override { return static_cast<int32_t>(m_vRows.size()); }

    std::vector<T_TdQuoRow> m_vRows;
    std::vector<int32_t> m_vSortIndex;
    // The keys of the rows, in list order (an invalid key included).
    std::vector<T_StockInfoKeys> m_vKeys;
};

// The sort value of a row for a key: "漲跌" last - reference, "漲跌幅"
// (last - reference) * 10000 / reference, both 0 unless both prices are
// nonzero; any other key the int value of that field.
int64_t llTdQuoSortValue(const T_TdQuoRow& r, const std::string& sKey);

}  // namespace N_TdQuoMixing
