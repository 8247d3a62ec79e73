#pragma once
// One row of a quote grid: the commodity (hub board and key), the key of
// its market index, its ticks of the day and the last cell of every column.
#include "foundation/StockInfoKeys.h"
#include "gui/GridView.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace N_Quote {

// Column title -> the column's last cell for the row.
using T_RowTextCache = std::map<std::string, N_GUI::N_Controls::T_CellInfo>;

// One tick of a screen's shared tick list.
struct T_QuoteTick {
    int32_t iTime = 0;    // seconds after midnight
    uint16_t wFlag = 0;
    int32_t iPrice = 0;
};

// The tick list of the calling screen; the tick cache installs a provider.
class I_ScreenTickList {
public:
    virtual ~I_ScreenTickList() = default;
    virtual void vSetCommodity(const T_StockInfoKeys& key) = 0;
    virtual int32_t iNewTickCount() = 0;
    virtual void vCopyTo(std::vector<T_QuoteTick>& vOut) = 0;
    virtual void vClearNewTicks() = 0;
};
class I_ScreenTickLists {
public:
    virtual ~I_ScreenTickLists() = default;
    // The list of a screen index, null when it has none.
    virtual I_ScreenTickList* pForScreen(int32_t iScreen) = 0;
};
void vSetScreenTickLists(I_ScreenTickLists* pLists);
// The tick list of a screen index, null when none is installed or the screen has none.
I_ScreenTickList* pScreenTickList(int32_t iScreen);

bool bKeysDiffer(const T_StockInfoKeys& a, const T_StockInfoKeys& b);

struct T_QuoteRow {
    int32_t m_iMarket = -1;         // hub board; -1: no commodity
    T_StockInfoKeys m_tKey;
    T_StockInfoKeys m_tIndexKey;    // the row's market index (listed and OTC only)
    std::vector<T_QuoteTick> m_vTicks;
    int32_t m_iUpdateCount = 0;
    bool m_bChanged = false;
    T_RowTextCache m_mCells;
    float m_fRefPrice = 0;          // "參考價" for minute bars, 0 until needed
    bool m_bVisible = true;         // the row source's filter mark
    int32_t m_iShownPosition = -1;  // the row's place in the shown order, -1 until numbered

    bool bHasCommodity() const { return m_iMarket != -1; }
    // False (and no commodity) for an empty key or one no board holds.
    bool bSetCommodity(const T_StockInfoKeys& key);
    void sCodeText(std::string& sOut) const;
    void vCopyTicks(std::vector<T_QuoteTick>& vOut);
};

}  // namespace N_Quote
