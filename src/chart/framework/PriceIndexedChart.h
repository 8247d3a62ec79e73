#pragma once
// The base of the charts drawn on the price scale of the K records: the
// range from the visible highs and lows with a blank margin, logarithmic
// and percentage scales, the cursor on a field of the bar, the close
// averages with the bull-bear lines, and the candle drawings.
#include "chart/framework/GridRec.h"
#include "chart/framework/TekChart.h"

class C_PRICE_INDEXED_CHART : public C_TEKCHART {
public:
    // The price charts' parameter panel (PriceChartSetup.h).
    class FO_SETUP;
    C_PRICE_INDEXED_CHART(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs, const char* pszName);
    ~C_PRICE_INDEXED_CHART() override;

    void vGetCursorValue(int iRecord, int iMode, T_ScaledValue& rValue) override;
    double dValueToY(float fValue) override;
    float dYToValue(int iRow, int iLogarithmic) override;
    int iValueToYRaw(float fValue) override;
    void vAddGridSteps(int n, T_ScaledValue& rValue) override;
    void vRecalcRange(int iFirst, int iCount) override;
    void vDrawValueAxis() override;
    void vCompute(int iFirst) override;
    bool bChangeMargin(int iDelta) override;
    const char* pszClassName() const override { return "C_PRICE_INDEXED_CHART"; }

    static T_ScaledValue oMinStepForPrice(float fPrice);
    void vRangeFromRecords();
    // The two halves of it: the highs and lows of the visible records (and
    // the bars of the visible high and low), then the grid step, the blank
    // margin and the logarithmic bounds of the range found.
    void vWidenByRecords();
    void vCompleteRange();
    void vPadRange();
    void vComputePlainAverages(int iFirst);
    // The charts whose lines may be the short or long trend line ("寶塔％",
    // "三陽線", "雙多空", "寶塔", "寶塔修", "新三價").
    bool bDrawsTrendLines() const;
    // One average of the close over n bars from iFirst, the routine fitting
    // the document: over the shown records while the adjustment is on,
    // re-based at the adjustment events on day, week and month documents,
    // plain otherwise; smoothed when bSmoothed.
    void vCloseAverage(std::vector<float>& vOut, int iFirst, int n, bool bSmoothed);
    // A series over the visible bars as the price lines are drawn: broken at
    // the adjustment events on unadjusted day, week and month documents,
    // else one polyline. The drawer's end x, or -1.
    int iDrawPriceSeries(const std::vector<float>& v, int iColour, int iKind, int iWidth);
    // Series n as one polyline over the visible bars in line n's colour,
    // kind and width, whatever the document: for lines that are no prices
    // of one basis. The drawer's end x, or -1.
    int iDrawStyledSeries(int n);
    // The mean of four simple averages of the close over all records.
    void vAverageOfFour(std::vector<float>& vOut, int a, int b, int c, int d);

    // Candles (all draw from view first to view end, then the labels).
    static void vCandleGeometry(int p, int& iLeftGap, int& iRightEdge, int& iPen, int& iWick);
    void vDrawCandles();
    void vDrawMirrorCandles();
    void vDrawAveragedCandles();
    void vDrawPriceVolumeCandles();
    void vDrawHighLowLabels();
    // The averaged candles' four values of every record (open, close, high, low).
    void vAveragedValues(std::vector<float>& vOpen, std::vector<float>& vClose, std::vector<float>& vHigh,
                         std::vector<float>& vLow);

    // The box's percentage (0x20) and logarithmic (0x10) options.
    void vSetPriceOptions(bool bPercent, bool bLog) {
        m_dwFlags = bPercent ? (m_dwFlags | TEK_PERCENT_LABELS) : (m_dwFlags & ~TEK_PERCENT_LABELS);
        m_dwFlags = bLog ? (m_dwFlags | TEK_LOG_SCALE) : (m_dwFlags & ~TEK_LOG_SCALE);
    }
    int iMargin() const { return m_nMargin; }
    // The cursor-position mode the last panel run left ("游標位置": 1 high,
    // 2 low, 3 open, 4 close; 0 none stored).
    int iCursorMode() const { return m_iCursorMode; }
    float fVisibleHigh() const { return m_fVisibleHigh; }
    float fVisibleLow() const { return m_fVisibleLow; }

protected:
    // The price charts' setup: reads "游標位置" of "通用/一般", runs the price
    // panel with the line limits, takes a confirmed mode and writes the mode
    // back after every run. True when the panel was confirmed. An empty name
    // shows the chart's own.
    bool bRunPriceSetup(const T_Rect& rRect, int iMaxLines, int iMinLines, const std::string& sPanelName = "");
    // A price chart's own panel run the same way: it answers the mode read
    // when confirmed (its m_iResult), so a confirm keeps the window's mode.
    bool bRunPanelWithCursorMode(FO_CHART_SETUP& rPanel);
    // The price axis: its grid values from the top value down, or (mirrored
    // charts) from the bottom value up, each placed by the chart's mapping.
    void vDrawPriceAxis(bool bAscending);
    // The step of "小數位數" for international indexes and rates.
    float fDecimalStep() const;
    bool bIsIntlOrForex() const;
    T_GRID_REC tShown(int iRecord) const;
    bool bShowAdjusted() const;

    std::string m_sChartName;
    float m_fVisibleHigh = 0;
    float m_fVisibleLow = 0;
    float m_fLogMax = 1;
    float m_fLogMin = 0;
    float m_fLogSpan = 1;
    int m_iHighBar = 0;
    int m_iLowBar = 0;
    int m_iCursorMode = 0;
};
