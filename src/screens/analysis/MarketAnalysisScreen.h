#pragma once
// Screen 143, market analysis: the day of the listed market's leading index
// "1000LI" (5-second slots from 08:30:00) with the five-minute points of the
// weighted index "1000" in the upper day chart, and the latest hour of the
// leading index at a chosen time scale in the lower detail chart, with a
// cursor and its read-out. Its state lives in the window's "RT_RIDX.DAT".
#include "frame/ScreenHelpers.h"
#include "screens/analysis/LeadIndicatorFeed.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C_SHUTTLE;
namespace N_Frame {
class C_ScreenFrame;
}

namespace N_Analysis {

// The 29 bytes of "RT_RIDX.DAT" (little-endian).
struct T_MarketAnalysisState {
    static constexpr size_t kSize = 29;
    static constexpr const char* kFileName = "RT_RIDX.DAT";
    int32_t iLevel = 1;         // time scale 1-4
    int32_t iFirstSlot = 0;     // first shown slot of the detail chart in the window
    int32_t iShownSlots = 720;  // slots the detail chart shows
    int32_t iStartTime = 30600;
    int32_t iHigh = 0, iLow = 0;
    int32_t iCursorColour = 14;  // 0 hides the cursor
    uint8_t byFrameCode = 15;
    std::array<uint8_t, kSize> aBytes() const;
    static T_MarketAnalysisState tFromBytes(const std::array<uint8_t, kSize>& a);
};

// The two charts over the frame whose lower strips begin at B.
struct T_MarketAnalysisLayout {
    int iDayTop = 0, iDayBottom = 0, iDetailTop = 0, iDetailBottom = 0, iUnit = 0;
};
T_MarketAnalysisLayout tMarketAnalysisLayout(int F, int B);

// The vertical grid step in slots of g slots over M minutes with n lines;
// 0 when the grid has too few slots to draw.
int iGridStep(int g, int M, int n);

// The process-wide "first back-fill" byte (initially set); tests reset it.
void vResetMarketAnalysisProcessFlags();

class C_MarketAnalysisScreen {
public:
    C_MarketAnalysisScreen();
    ~C_MarketAnalysisScreen();
    C_MarketAnalysisScreen(const C_MarketAnalysisScreen&) = delete;
    C_MarketAnalysisScreen& operator=(const C_MarketAnalysisScreen&) = delete;

    // ---- data and state
    // Reads the state file and builds the commodities; false when either
    // commodity cannot be built.
    bool bStart(C_SHUTTLE* pShuttle);
    void vBuildIndexSeries();
    void vBuildLeadSeries();
    void vBuildDetailWindow();
    void vComputeDetailView();
    // '+' (-1) or '-' (+1); true when the level changed.
    bool bChangeLevel(int iStep);
    void vPeriodicBackFill();
    void vForcedBackFill();
    void vWriteState();
    // Writes the state file when it differs from the file as read.
    void vLeave();
    int iDaySlots() const { return m_iDaySlots; }

    // ---- drawing
    void vLayout();
    void vDrawWholeScreen();
    void vClearChart(int iTop, int iBottom) const;
    void vDrawTimePriceGrid(int x1, int y1, int x2, int y2, int iHigh, int iLow, int iStart, int g, int M,
                            int n) const;
    void vDrawSeries(int x1, int y1, int x2, int y2, int iHigh, int iLow, const int* piValues, int g,
                     int iCount) const;
    void vDrawDayChart();
    void vDrawDetailOnDay() const;
    void vDrawFiveMinutePoints() const;
    void vDrawDetailChart();
    void vDrawDetailSeries() const;
    void vRefreshCharts();
    // The cursor line (exclusive-or: a second call removes it) and the read-out.
    void vToggleCursor() const;

    // ---- keys and loop
    // END, HOME, LEFT, RIGHT, Shift+LEFT, Shift+RIGHT.
    void vCursorKey(int iKey);
    // One key (0 none); the next screen code or -1.
    int iOnKey(int iKey);
    void vIdlePass();
    // Traces the series' sizes whenever the index or the leading index
    // starts (or stops) having rows: what the charts have to draw, as a
    // watcher of the trace sees it.
    void vTraceSeriesState();
    int iRun();
    void vBuildMenuText(std::string* pText) const;

    // ---- fields
    C_SHUTTLE* m_pShuttle = nullptr;
    std::unique_ptr<I_TrendCommodity> m_pIndex, m_pLead;  // "1000", "1000LI"
    char m_bFirstPass = 1;
    uint32_t m_dwLastBackFill = 0, m_dwNextBackFill = 0;
    // The detail window.
    int m_iWindowStart = 30600, m_iSlotSeconds = 5, m_iWindowSlots = 720;
    int m_iDetailCount = 0, m_iWindowHigh = 0, m_iWindowLow = 0;
    std::vector<int> m_vIndex, m_vLead, m_vDetail;
    int m_iDayHigh = 0, m_iDayLow = 0;
    int m_iCursor = 0, m_bFollow = 1;
    int m_iDaySlots = 3720;
    T_MarketAnalysisState m_tState, m_tStateRead;
    // Layout.
    int m_iDayTop = 0, m_iDayBottom = 0, m_iDetailTop = 0, m_iDetailBottom = 0, m_iUnit = 0;
    // Day flags: bit 0 the detail window on the day chart, bit 1 the whole
    // day chart, bit 2 the five-minute points. Detail flags: bit 0 the
    // detail series, bit 1 the whole detail chart.
    uint8_t m_byDayFlags = 0, m_byDetailFlags = 0;
    // What the refresh pass last saw.
    int m_iSeenIndexRef = 0, m_iSeenIndexRows = -1, m_iSeenLeadRows = -1;
    int m_iSeenLeadRef = 0, m_iSeenLeadHigh = 0, m_iSeenLeadLow = 0;
    int m_iSeriesTraced = -1;  // bits: the index, the leading index had rows
    std::unique_ptr<N_Frame::C_ScreenFrame> m_pFrame;
    N_Frame::T_LogoBox m_tLogo;
    int m_iMouseX = 0, m_iMouseY = 0;

private:
    int iDoubleClick();
    int iTradingMinutes() const;
};

// The entry: the next screen code (142 when the screen cannot start).
int iRunMarketAnalysis(C_SHUTTLE* pShuttle);
void vRegisterMarketAnalysisScreen();

}  // namespace N_Analysis
