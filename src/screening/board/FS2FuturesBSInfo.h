#pragma once
// The right-hand panel of a futures commodity's tick chart on the board:
// the best five at the top and, below, a scrollable list of sixteen order
// statistics computed from the cumulative order counts the exchange
// publishes for futures (the "期貨委買賣量" ticks), a few current-status
// fields and the day's ticks. With the chart's cursor on, the statistics
// follow the time of the tick under it; without, they show the latest.
#include "gui/Control.h"
#include "screening/board/FS2DisplayRows.h"

#include <cstdint>
#include <string>
#include <vector>

namespace N_FS2MixQuo {

class C_FS2CommodityData;

// The price as "%6ld" with its last decimals characters as compact digits,
// padded with zeros to decimals + 1 digits first.
std::string sFuturesStatPrice(int32_t iPrice, int32_t iDecimals);

class C_FuturesBSInfo : public N_GUI::C_Control {
public:
    static constexpr int kStatCount = 16;
    static constexpr int kBestRows = 6;
    // The first row of the statistics below the best five and an empty row.
    static constexpr int kFirstStatRow = 7;

    C_FuturesBSInfo();

    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    // UP and DOWN scroll the statistics; a change redraws.
    void vOnKey(N_GUI::T_GuiEvent* pEvent) override;
    void vDraw() override;

    // Binds the commodity data and starts over: the first statistic first,
    // nothing computed, every value "0" (so that no value of the previous
    // commodity shows).
    void vBind(C_FS2CommodityData* pData);
    // The tick row under the chart's cursor, -1 for none (the latest values).
    void vSetCursorTick(int32_t iRow);

    // The "期貨委買賣量" row for the cursor tick's time: the last row at or
    // before it (0 before the first); -1 without a cursor.
    int32_t iFindOrderStatRow();
    // True when any statistic was set.
    bool bRefreshStatistics(bool bForce);
    // False when the first visible statistic stays where it is.
    bool bScroll(int32_t iDelta);
    int32_t iVisibleStats() const { return static_cast<int32_t>(m_vStatLabels.size()); }

    static int32_t iRowHeightFor(int32_t iScreenFont);

    int32_t m_iRowHeight = 16;
    std::vector<T_LabelQuad> m_vBest;
    std::vector<T_CellRow2> m_vStats;
    std::vector<T_LabelPair> m_vStatLabels;
    int32_t m_iStatCount = kStatCount;
    int32_t m_iFirstStat = 0;
    int32_t m_iCursorTick = -1;
    int32_t m_iLastOrderCount = -1;
    int32_t m_iLastOrderRow = -1;
    C_FS2CommodityData* m_pData = nullptr;  // not owned

private:
    void vResetStats();
    void vRefreshBestFive(bool bForce);
    // Level iLevel's (1-5) price cell (column 0 bid, 2 ask) or volume cell
    // (1 bid, 3 ask) shows the value and draws itself.
    void vShowBestFivePrice(int iLevel, int iColumn, int32_t iPrice);
    void vShowBestFiveVolume(int iLevel, int iColumn, int32_t iVolume);
    void vShowStatistics();
    void vSetStat(int i, const std::string& s, int32_t iColor);
    void vSetRatio(int i, float f, float fMid);
};

}  // namespace N_FS2MixQuo
