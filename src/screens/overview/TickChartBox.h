#pragma once
// The tick-chart box: one commodity's trading day in a small rectangle.
// Its name at the top, the day's trade prices as a line over the trading
// sessions with the reference price as a white line, and at the bottom the
// last price with its change or change rate. It keeps itself up to date
// from the commodity's ticks and current status, asks for a normal
// back-fill once a minute and, while its commodity is not there, tries to
// bind it again every 10 seconds once the quote server is connected.
// Coordinates are relative to the box: it draws inside its own viewport.
#include "feed/NameID.h"
#include "foundation/StockInfoKeys.h"
#include "gui/Control.h"
#include "kernel/TradingSessions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C_Commodity;
namespace N_ApKernel {
class C_CurStatus;
class C_Tick;
}  // namespace N_ApKernel

namespace N_Chart {

// ---- the box's computations ---------------------------------------------

// One price of the day: its time and its price (0: no trade, skipped).
struct T_TickPoint {
    int32_t iTime = 0;
    int32_t iPrice = 0;
};

// A one-pixel line of the chart in box coordinates.
struct T_TickSegment {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int32_t iColor = 15;
    bool operator==(const T_TickSegment& o) const {
        return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2 && iColor == o.iColor;
    }
};

struct T_TickChartPlot {
    bool bDrawn = false;  // false: no line and no reference line
    int32_t iHigh = 0, iLow = 0;
    int32_t iXScale = 0, iYScale = 0;
    int32_t iReferenceY = 0;
    std::vector<T_TickSegment> vSegments;
};

// The font one size below the screen's: 32, 24, 20 or 16.
int iSmallFontSize(int iFontSize);

// The chart's lines. iTotal is the sum of the sessions' lengths, iMargin
// the box's margin m, the inner sizes those of the box, fs its font size.
// Tick times of a seconds count are taken at their time of the day when
// the sessions are times of the day (see the .cpp).
T_TickChartPlot tPlotTicks(const std::vector<T_TickPoint>& vTicks, int32_t iReference,
                           const std::vector<T_TradingSession>& vSessions, int32_t iTotal, int32_t iInnerWidth,
                           int32_t iInnerHeight, int32_t iFontSize, int32_t iMargin = 2);

struct T_PriceLineText {
    std::string sText;
    int32_t iColor = 15;
};
// The bottom line: price p, reference r and decimal count d of the status
// record, as a change or (bRate) a change rate. d is clamped to 0..8.
T_PriceLineText tPriceLineText(int64_t p, int64_t r, int32_t d, bool bRate);

// The box's clocks: with last time a and due time b, due at t when, if
// b < a (the counter wrapped), b < t < a, and otherwise t < a or t > b.
bool bTickChartClockDue(uint32_t t, uint32_t a, uint32_t b);

// Whether the quote-server session is connected; tests replace it (null:
// the program's session).
using PFN_TickChartConnected = bool (*)();
void vSetTickChartConnected(PFN_TickChartConnected pfn);
bool bTickChartConnected();

// ---- the data part ------------------------------------------------------

class C_TickChartData {
public:
    static constexpr int32_t kRebindMs = 10000;
    static constexpr int32_t kBackFillMs = 60000;

    C_TickChartData();
    C_TickChartData(const C_TickChartData& o);
    C_TickChartData& operator=(const C_TickChartData&) = delete;
    ~C_TickChartData();

    // Builds the commodity from the id (binding kind 1) or the key and
    // loads the fields; false when the box stays unbound.
    bool bBind();
    void vLoadFields();
    void vLoadSessions();
    void vCheckTradingDay();
    void vSetBackFillPeriod(int32_t iPeriod);
    // A commodity, a status layout with valid data and a tick handle.
    bool bIsBound() const;

    void vDrawFrame();
    void vDrawChart();
    void vDrawPriceLine();
    void vDrawAll();
    void vRefresh();

    // The texts and values the drawing reads (tests too).
    std::string sName() const;
    int32_t iReference() const;
    int32_t iDecimals() const;
    int32_t iTradePrice() const;
    // The day's prices of the tick handle, under its reading lock.
    std::vector<T_TickPoint> vReadTicks();
    T_PriceLineText tPriceLine() const;

    uint8_t m_byBinding = 0;
    T_NameID m_tId;
    T_StockInfoKeys m_tKey{};
    std::unique_ptr<C_Commodity> m_pCommodity;
    std::unique_ptr<N_ApKernel::C_CurStatus> m_pCur;
    int32_t m_iName = -1, m_iReference = -1, m_iDecimals = -1, m_iPrice = -1, m_iTradingDay = -1;
    std::unique_ptr<N_ApKernel::C_Tick> m_pTick;
    int32_t m_iTickTime = -1, m_iTickPrice = -1, m_iTickVolume = -1;
    int32_t m_iTotal = 0;
    std::vector<T_TradingSession> m_vSessions;
    int32_t m_iFrameColor = 0;
    int32_t m_iMargin = 2;
    int32_t m_iFontSize = 16;
    int32_t m_iLeft = 0, m_iRight = 0, m_iTop = 0, m_iBottom = 0;
    int32_t m_iInnerWidth = 0, m_iInnerHeight = 0;
    int32_t m_iBackFillPeriod = kBackFillMs;
    uint8_t m_bRate = 0;
    uint32_t m_dwBackFillLast = 0, m_dwBackFillDue = 0;
    uint32_t m_dwRebindLast = 0, m_dwRebindDue = 0;
    // The last plot drawn (read by tests and the host).
    T_TickChartPlot m_tLastPlot;

private:
    void vDropBinding();
};

// ---- the control ----------------------------------------------------------

class C_TickChartBox : public N_GUI::C_Control {
public:
    explicit C_TickChartBox(const T_NameID& tId);
    C_TickChartBox(const C_TickChartBox& o);
    C_TickChartBox& operator=(const C_TickChartBox&) = delete;
    ~C_TickChartBox() override;

    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vDraw() override;

    void vSetId(const T_NameID& tId);
    // The id when bound by one with a service id and a symbol; else {0, ""}.
    T_NameID GetId() const;
    // The kernel's dump of its dynamic records to the trace, when bound.
    void vDumpKernel();

    C_TickChartData& rData() { return *m_pData; }
    const C_TickChartData& rData() const { return *m_pData; }

private:
    std::unique_ptr<C_TickChartData> m_pData;
};

}  // namespace N_Chart
