#pragma once
// The data side of the intraday tick chart: a pane's store of named series
// and their pixel columns, its option record, the time axis shared by the
// panes of one chart (trading sessions, visible window, x scale), the data
// controls that choose the window and hold the cursor, and the y scales
// with their grid lines. Times are seconds (below 86400 a time of day, else
// a full time stamp); values are in the commodity's integer units.
#include "kernel/TradingSessions.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace N_ChartGUI {

struct T_TickPoint {
    int iTime = 0;
    int iValue = 0;
};

// The points of one series that fall on one pixel column, folded.
struct T_PixelColumn {
    int iFirst = 0;   // value of the lowest point index
    int iLast = 0;    // value of the highest point index
    int iHigh = 0;
    int iLow = 0;
    int iLowIndex = 0;
    int iHighIndex = 0;
    void vFold(int iValue, int iIndex);
};

using T_Series = std::map<int, T_TickPoint>;
using T_Columns = std::map<int, T_PixelColumn>;

extern const char* const kszMainSeries;  // "主圖"
extern const char* const kszSubSeries;   // "副圖"

struct T_ScaleYSet;

struct T_TickChartData {
    T_TickChartData();
    ~T_TickChartData();
    T_TickChartData(const T_TickChartData&) = delete;
    T_TickChartData& operator=(const T_TickChartData&) = delete;

    // Null when the store has no such series.
    const T_Series* pSeries(const std::string& sName) const;
    void vClearAll() {
        mapSeries.clear();
        mapColumns.clear();
    }

    std::map<std::string, T_Series> mapSeries;
    std::map<std::string, T_Columns> mapColumns;
    int iReference = 0;
    int iDecimals = 0;
    int iLimitUp = 0;
    int iLimitDown = 0;
    int iTickCount = 0;
    std::unique_ptr<T_ScaleYSet> pScaleY;
};

struct T_TickPaneOption {
    std::string sGraphKind = "折線圖";
    std::string sDayMode = "當日Tick";
    std::string sTitle;
    std::string sTitleCorner = "左上角";
    std::string sLegendCorner = "右上角";
    uint8_t bShowTitle = 0;
    uint8_t bShowLegend = 0;
    uint8_t bKeepClear = 0;
    uint8_t bShowSub = 1;
    uint8_t bShowReference = 1;
    uint8_t bShowTimeLabels = 1;
    uint8_t bShowValueLabels = 1;
    uint8_t bJoinMissing = 0;
    int iFrameColor = 15;
    int iFrameWidth = 3;
    int iLineThickness = 1;
    std::vector<std::string> vLineColors;
    std::vector<std::string> vLegends;
};

// ---- x scales

struct T_ScaleXRange {
    int iRightTime = 0;
    int iLeftTime = 0;
    int iRightPixel = 0;
    int iLeftPixel = 0;
};

struct T_TickTimeAxis;

class C_ScaleX_ {
public:
    C_ScaleX_(T_TickChartData* pData, T_TickTimeAxis* pAxis, T_ScaleXRange* pRange);
    virtual ~C_ScaleX_() = default;
    virtual void vDrawGaps(int iTop, int iBottom) { (void)iTop, (void)iBottom; }
    virtual void vSetTimeRange(int iRight, int iLeft);
    virtual void vSetPixelRange(int iRight, int iLeft);
    virtual void vGetGridTimes(std::vector<int>& v) { v.clear(); }
    virtual int iTimeToX(int iTime) { (void)iTime; return 0; }

    // The label interval for a span of seconds over the pixel range.
    int iPickInterval(int64_t llSpan) const;
    void vSetLabelUnit(int i) { m_iLabelUnit = i; }

    T_TickChartData* m_pData;
    T_TickTimeAxis* m_pAxis;
    int m_iLabelUnit = 16;
    T_ScaleXRange* m_pRange;
    std::vector<int> m_vIntervals{3600, 7200, 10800, 14400, 18000};
};

// "不摺疊無交易時間": time maps linearly onto the pixels.
class C_ScaleX_B : public C_ScaleX_ {
public:
    using C_ScaleX_::C_ScaleX_;
    void vGetGridTimes(std::vector<int>& v) override;
    int iTimeToX(int iTime) override;
};

struct T_TimeSegment {
    uint8_t byKind = 0;  // 1 trading session, 0 gap
    int iStart = 0;
    int iEnd = 0;
    int iStartPixel = 0;
    int iEndPixel = 0;
};

// "摺疊無交易時間": the sessions that hold data share the plot; each gap
// between them takes one pixel column.
class C_ScaleX_A : public C_ScaleX_ {
public:
    using C_ScaleX_::C_ScaleX_;
    void vDrawGaps(int iTop, int iBottom) override;
    void vSetTimeRange(int iRight, int iLeft) override;
    void vSetPixelRange(int iRight, int iLeft) override;
    void vGetGridTimes(std::vector<int>& v) override;
    int iTimeToX(int iTime) override;

    const std::vector<T_TimeSegment>& rSegments() const { return m_vSegments; }
    const std::vector<T_TradingSession>& rSessions() const { return m_vSessions; }

    std::vector<T_TradingSession> m_vSessions;
    std::vector<T_TimeSegment> m_vSegments;
    double m_dSecondsPerPixel = 0.0;
    int m_iGapWidth = 1;

private:
    void vCoverData();
    void vLayout();
    int64_t m_llTradingSeconds = 0;
};

struct T_ScaleXHolder {
    T_ScaleXHolder(T_TickChartData* pData, T_TickTimeAxis* pAxis);
    // "摺疊無交易時間" / "不摺疊無交易時間": 1 when the text chose a scale.
    int iSetFoldMode(const std::string& sText);
    void vSetData(T_TickChartData* pData);

    T_TickChartData* m_pData;
    T_TickTimeAxis* m_pAxis;
    std::unique_ptr<C_ScaleX_> m_pScale;
    T_ScaleXRange m_tRange;
};

// One per chart.
struct T_TickTimeAxis {
    T_TickTimeAxis();
    ~T_TickTimeAxis();
    T_TickTimeAxis(const T_TickTimeAxis&) = delete;
    T_TickTimeAxis& operator=(const T_TickTimeAxis&) = delete;

    C_ScaleX_& rScale() { return *m_pHolder->m_pScale; }
    // The session holding a time (lookup windows of the session table);
    // all zero when none. The chart shows a session from its open to its
    // close: the table's lookup windows are not drawn as margins.
    T_TradingSession tFindSession(int iTime);

    C_TradingSessions m_oSessions;
    uint8_t m_byChanged = 0;
    int m_iLeft = 0;
    int m_iRight = 0;
    int m_iFirstVisible = 0;
    int m_iLastVisible = 0;
    std::unique_ptr<T_ScaleXHolder> m_pHolder;
};

// ---- data controls

class C_DataControl {
public:
    C_DataControl(T_TickChartData* pData, T_TickTimeAxis* pAxis) : m_pData(pData), m_pAxis(pAxis) {}
    virtual ~C_DataControl() = default;
    virtual void vZoom(int iSteps) { (void)iSteps; }
    virtual void vScroll(int iSteps) { (void)iSteps; }
    virtual void vReset();
    virtual void vComputeWindow() {}
    virtual void vAttachData(T_TickChartData* pData);

    void vUpdateWindow();
    void vMoveCursor(int iPoints);
    void vScanData();
    void vComputeVisibleIndexes();
    int iRoundDown(int64_t t) const;
    int iRoundUp(int64_t t) const;
    // The newest point or no cursor: the window shows the newest data.
    bool bCursorOnNewest() const { return m_iCursor < 0 || m_iCursor == m_iTickCount - 1; }

    T_TickChartData* m_pData;
    T_TickTimeAxis* m_pAxis;
    int m_iLeft = 0;
    int m_iRight = 0;
    int m_iFirstVisible = 0;
    int m_iLastVisible = 0;
    int m_iFirstTime = 0;
    int m_iLastTime = 0;
    int m_iFirstIndex = 0;
    int m_iLastIndex = 0;
    int m_iTickCount = 0;
    int m_iPrevTickCount = 0;
    int m_iOrigin = 0;
    int m_iDay = 86400;
    int m_iInitialWidth = 2700;
    int m_iStep = 900;
    int m_iZoomLevel = 0;
    int m_iWidth = 0;
    int m_iCursor = -1;

protected:
    void vSetWindow(int64_t llLeft, int64_t llRight);
};

// "自動寬度"
class C_DataControlA : public C_DataControl {
public:
    using C_DataControl::C_DataControl;
    void vZoom(int iSteps) override;
    void vScroll(int iSteps) override;
    void vComputeWindow() override;

    uint8_t m_byFollowing = 1;
};

// "交易盤寬度"
class C_DataControlB : public C_DataControl {
public:
    using C_DataControl::C_DataControl;
    void vComputeWindow() override;
};

// "交易日寬度"
class C_DataControlC : public C_DataControl {
public:
    using C_DataControl::C_DataControl;
    void vComputeWindow() override;
    // Days a window may span at most (a guard against a wild point time).
    static constexpr int kMaxDays = 31;
};

// ---- y scales and grid lines

struct T_ScaleYRange {
    int iMax = 1;
    int iMin = 0;
    int iBottom = 0;
    int iTop = 0;
};

class C_ScaleY_ {
public:
    C_ScaleY_(T_TickChartData* pData, T_ScaleYRange* pRange) : m_pData(pData), m_pRange(pRange) {}
    virtual ~C_ScaleY_() = default;
    virtual void vSetRange(int iMax, int iMin);
    virtual void vSetPixelRange(int iBottom, int iTop);
    virtual int iValueToY(int iValue);

    T_TickChartData* m_pData;
    T_ScaleYRange* m_pRange;
};

// "最高最低模式"
class C_ScaleY_A : public C_ScaleY_ {
public:
    using C_ScaleY_::C_ScaleY_;
};

// "漲停跌停模式": the limit prices make the range; values clamp to it.
class C_ScaleY_B : public C_ScaleY_ {
public:
    using C_ScaleY_::C_ScaleY_;
    void vSetRange(int iMax, int iMin) override;
    int iValueToY(int iValue) override;
};

class C_DotLineY_ {
public:
    C_DotLineY_(T_TickChartData* pData, C_ScaleY_* pScale) : m_pData(pData), m_pScale(pScale) {}
    virtual ~C_DotLineY_() = default;
    virtual void vGetGridValues(std::vector<int>& v) = 0;

    T_TickChartData* m_pData;
    int m_iLabelHeight = 16;
    C_ScaleY_* m_pScale;
};

// "整數刻度"
class C_DotLineY_A : public C_DotLineY_ {
public:
    using C_DotLineY_::C_DotLineY_;
    void vGetGridValues(std::vector<int>& v) override;
    static const int kaiSteps[28];
};

// "平均刻度"
class C_DotLineY_B : public C_DotLineY_ {
public:
    using C_DotLineY_::C_DotLineY_;
    void vGetGridValues(std::vector<int>& v) override;
};

struct T_ScaleYSet {
    explicit T_ScaleYSet(T_TickChartData* pData);
    // "整數刻度", "平均刻度", "最高最低模式", "漲停跌停模式"; others change nothing.
    void vSetMode(const std::string& sText);

    T_TickChartData* m_pData;
    T_ScaleYRange m_tRange;
    std::unique_ptr<C_ScaleY_> m_pScale;
    std::unique_ptr<C_DotLineY_> m_pDotLine;
};

// A double to int, truncated toward zero; NaN gives 0 and values past the
// int range saturate.
int iSaturate(double d);

}  // namespace N_ChartGUI
