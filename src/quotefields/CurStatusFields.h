#pragma once
// The field texts of a commodity's current-status handle for grid cells:
// prices with compact decimals and limit colours, volumes coloured by the
// side of the last trade and shortened to K and M, and the grid row of the
// related-warrants list with its cache of field indexes. Every formatter
// returns its own text: screen threads format at the same time.
#include "gui/GridView.h"
#include "kernel/CurStatus.h"

#include <cstdint>
#include <string>

namespace N_SUBSQuo {

using T_CellInfo = N_GUI::N_Controls::T_CellInfo;

// "%0*d" of the value with at least one digit before the decimals, its last
// d digits as compact-digit codes (d the record's "小數位數", clamped to
// 0..9 and to the text's length); the colour against "參考價": 15 equal,
// 12 above, 11 below.
std::string pFormatPrice(const N_ApKernel::C_CurStatus& h, int32_t iValue, int32_t& iColor);
// The same cell with the limit colours: 14 on 12 at "漲停價" (tested
// first), 14 on 9 at "跌停價", else the price colour on the row's fill.
void vFormatPriceCell(const N_ApKernel::C_CurStatus& h, int32_t iValue, T_CellInfo& tCell);

// Field indexes cached per row, each looked up again while still -1.
struct T_PriceFieldIndex {
    enum E_Field { kDecimals, kReference, kTrade, kBid, kAsk, kLimitUp, kLimitDown, kCount };
    int32_t aiIndex[kCount] = {-1, -1, -1, -1, -1, -1, -1};
    int32_t iFillColor = 0;
    int32_t iFillColorKind = 0;

    // The reference, trade, bid and ask indexes still -1.
    void vResolve(const N_ApKernel::C_CurStatus& h);
    // "%d" of the volume (empty for 0), coloured 12 for an outer trade
    // (at least as near the ask as the bid), 11 for an inner one; with one
    // side only by that side, without both by the trade against the
    // reference. Nothing without a handle.
    void vFormatTradeVolume(int32_t iVolume, const N_ApKernel::C_CurStatus* pHandle, T_CellInfo& tCell);
    // "%.0f" in colour 15 on the row's fill.
    void vSetDoubleCell(double x, T_CellInfo& tCell) const;
};

// A grid row of the related-warrants list: the handle, its index cache and
// the flag of a changed trade price that the change columns read.
class C_CurStatusRow : public N_ApKernel::C_CurStatus {
public:
    C_CurStatusRow() = default;

    // Side-coloured; 0 is "0" in colour 15; 1,000,000 on "%dM", 100,000 on
    // "%dK" (truncating).
    void vFormatVolumeCell(int32_t iVolume, T_CellInfo& tCell);
    // Rounded; above 1,000,000 "%.0fM", above 100,000 "%.0fK".
    void vFormatVolumeDouble(double x, T_CellInfo& tCell) const;

    T_PriceFieldIndex m_tIndex;
    bool bTradeChanged = true;
};

}  // namespace N_SUBSQuo
