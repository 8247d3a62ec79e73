#pragma once
// The rows of the spread quote list (476): one per spread of the spread
// kernel "價差", in the kernel's order, with a display order the screen
// sorts; the twelve columns the grid finds by field name; the two cells
// that print a signed spread price and a current volume with their colours.
#include "foundation/StockInfoKeys.h"
#include "gui/GridView.h"
#include "kernel/CurStatus.h"

#include <array>
#include <cstdint>
#include <vector>

namespace N_SpreadQuote {

using N_GUI::N_Controls::C_GridView;
using N_GUI::N_Controls::T_CellInfo;

// The no-value mark of a price field.
constexpr int32_t kNoValue = -100000000;

// Field indexes of a row's layout, looked up by name while still -1.
struct T_PriceFieldIndex {
    enum : int { kDecimals, kReference, kTrade, kBid, kAsk, kLimitUp, kLimitDown, kCount };
    std::array<int32_t, kCount> aiIndex{-1, -1, -1, -1, -1, -1, -1};

    // 小數位數, 參考價, 漲停價 and 跌停價.
    void vResolveLimits(const N_ApKernel::C_CurStatus& h);
    // 參考價, 成交價, 委買價一 and 委賣價一.
    void vResolve(const N_ApKernel::C_CurStatus& h);
    // The field's value, 0 while its index is unknown.
    int32_t iRead(const N_ApKernel::C_CurStatus& h, int iField) const;
};

struct T_SpreadQuoteRow {
    N_ApKernel::C_CurStatus oHandle;
    T_PriceFieldIndex tIndex;
};

// "+12" and compact "34" for 1234 with 2 decimals: explicit sign, the last d
// digits compact, coloured by the sign and the limits; empty for the mark.
void vFormatSpreadPriceCell(T_PriceFieldIndex& tIndex, int32_t v, N_ApKernel::C_CurStatus* pHandle,
                            T_CellInfo& tCell);
// The current volume, coloured by where the trade lies between bid and ask.
void vFormatSpreadVolumeCell(T_PriceFieldIndex& tIndex, int32_t v, N_ApKernel::C_CurStatus* pHandle,
                             T_CellInfo& tCell);

class C_SpreadData : public C_GridView::I_Data {
public:
    // The spread kernel's keys, each registered for push (never withdrawn).
    C_SpreadData();
    ~C_SpreadData() override;

    void* pGetRow(int32_t iIndex) override;
    int32_t iGetRowCount() override { return static_cast<int32_t>(m_vRows.size()); }
    // The key of the row shown at a display index, clamped to the last
    // entry; a negative index counts as 0. False without rows.
    bool bGetRowKey(int32_t iIndex, T_StockInfoKeys& tKey) const;

    std::vector<T_StockInfoKeys> m_vKeys;
    std::vector<T_SpreadQuoteRow> m_vRows;
    std::vector<int32_t> m_vOrder;
    bool m_bUseOrder = false;
};

// The spread kernel's current key list; empty without the kernel.
std::vector<T_StockInfoKeys> vSpreadKeys();

}  // namespace N_SpreadQuote
