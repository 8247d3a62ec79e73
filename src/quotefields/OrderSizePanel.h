#pragma once
// The order-size panel: one commodity in a small rectangle of a host screen,
// in one of three views: 0 the day's price trend over a grid of trading
// hours, 1 the balance of big, medium and small orders at the ask and at
// the bid, 2 the trade price against the expensive, fair and cheap prices
// of the stock's price/book band. The order sizes come ready-made from the
// quote server into the stock kernels' fields; the panel only shows them.
//
// Host contract: place the panel (vSetArea) on layout, on a new commodity
// and on a new view, leaving three pixels free around it for its frame; set
// m_byForceRedraw before a full repaint; call the view's drawing operation
// (or vDraw) on every refresh: it draws nothing while nothing it shows
// changed.
#include "foundation/StockInfoKeys.h"

#include <cstdint>
#include <memory>

class C_Commodity;
namespace N_ApKernel {
class C_CurStatus;
class C_Tick;
}  // namespace N_ApKernel

class C_OrderSizePanel {
public:
    enum : int { VIEW_TREND = 0, VIEW_ORDER_SIZE = 1, VIEW_NET_VALUE = 2 };

    C_OrderSizePanel();
    ~C_OrderSizePanel();
    C_OrderSizePanel(const C_OrderSizePanel&) = delete;
    C_OrderSizePanel& operator=(const C_OrderSizePanel&) = delete;

    void vReset();
    // Inclusive screen rectangle; the commodity is not owned and must live
    // until the next placement or vReset.
    void vSetArea(int iLeft, int iTop, int iRight, int iBottom, C_Commodity* pCommodity, int iView);
    void vDrawTickTrend();
    void vDrawOrderSize();
    void vDrawNetValue();
    // The drawing operation of the placed view.
    void vDraw();

    int m_iLeft = 0, m_iTop = 0, m_iRight = 0, m_iBottom = 0;
    int m_iInnerLeft = 0, m_iInnerTop = 0, m_iInnerRight = 0, m_iInnerBottom = 0;
    int m_iStepCount = 0;
    int32_t m_iHighest = 0, m_iLowest = 0;
    int m_iFontSize = 0;
    int m_iView = 0;
    C_Commodity* m_pCommodity = nullptr;
    std::unique_ptr<N_ApKernel::C_CurStatus> m_pCurStatus;   // views 1 and 2
    // "大單外盤", "大單內盤", "中單外盤", "中單內盤", "小單外盤", "小單內盤".
    int m_aiField[6] = {-1, -1, -1, -1, -1, -1};
    T_CommodityLocator m_tLocator;
    uint8_t m_byForceRedraw = 0;

private:
    // The trend's ticks: the commodity's tick interface when it has one
    // (the indexes), else a tick handle on its kernel (the stocks).
    std::unique_ptr<N_ApKernel::C_Tick> m_pTick;
    int m_iTickCountSeen = -1;
    bool bTicksChanged();
    void vDrawFrame() const;
    void vDrawEmptyGrid(int iMinutes, float fStep) const;
};

