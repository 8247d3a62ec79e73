#pragma once
// The base of every chart of the technical-analysis screens: its parameter
// vector in TEK.INI, its line series over the document's records, its value
// range and grid as scaled values, the mapping of values to rows of its
// drawing area, its display flags, and the drawing routines that the
// indicator classes call (lines, bars, bands, value axis, date grid,
// captions, number formats).
#include "chart/framework/ChartArgs.h"
#include "chart/framework/ScaledValue.h"
#include "shell/IniRef.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C_TEK_DOC;
class FO_CHART_SETUP;
struct T_Rect;

// The large-trader charts' panels end with these after a switch of their
// group; the day screen builds the box's chart again (232 and 233).
struct EXP_JPTOP_CHANGED {};
struct EXP_JPTOP_LINE_CHANGED {};

// The range statistics a chart hands out for a range of bars.
class C_RANGE_TEXT {
public:
    // The text of item i; false past the last item.
    virtual bool bGetItem(int i, std::string& sText) = 0;
    virtual ~C_RANGE_TEXT() = default;
};

// The panel variants of the data-source charts: what a restored or added
// line gets (the institutional charts' line and bar forms, on futures too).
enum : int {
    SETUP_PLAIN = 0,
    SETUP_LINESPECIAL,
    SETUP_FUTURE_LINESPECIAL,
    SETUP_BARSPECIAL,
    SETUP_FUTURE_SPECIAL,
};

// The parameter panel that bOpenSetup runs; true when it ended with ENTER.
class I_ChartSetupPanel {
public:
    virtual ~I_ChartSetupPanel() = default;
    virtual bool bRunChartSetup(C_CHART_ARGS& rArgs, const T_Rect& rRect, const std::string& sChartName,
                                const T_IniSectionRef& rSection, int iMaxLines, int iMinLines, bool bEditable,
                                int iVariant) = 0;
    // Runs a panel a chart built itself (its own keys and rows); its iRun result.
    virtual int iRunPanel(FO_CHART_SETUP& rPanel) = 0;
};
// Null: the program's own panel (C_ChartSetupPanel).
void vSetChartSetupPanel(I_ChartSetupPanel* p);

// Display flags.
enum : uint32_t {
    TEK_GRID_LINES = 0x01,
    TEK_REFERENCE_LINES = 0x02,
    TEK_VALUE_LABELS = 0x04,
    TEK_DATE_LABELS = 0x08,
    TEK_LOG_SCALE = 0x10,
    TEK_PERCENT_LABELS = 0x20,
};

class C_TEKCHART {
public:
    C_TEKCHART(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs, const char* pszName);
    C_TEKCHART(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs, const char* pszName,
               const char* pszLineSuffix);
    C_TEKCHART(const C_TEKCHART&) = delete;
    C_TEKCHART& operator=(const C_TEKCHART&) = delete;

    // Virtual operations, in the order of the chart's table.
    virtual void vWriteUserSetLabel(const std::string& sText);
    virtual std::string sReadUserSetLabel();
    virtual int iGetDisplayKind();
    virtual void bLoadArgs();
    virtual void bSaveArgs();
    virtual void vResetRange();
    virtual void vSetViewRange(int iFirst, int iCount);
    virtual bool bIsBarDrawable(int iBar);
    virtual ~C_TEKCHART();
    virtual void vGetCursorValue(int iRecord, int iMode, T_ScaledValue& rValue);
    virtual double dValueToY(float fValue);
    virtual float dYToValue(int iRow, int iFlag);
    virtual int iValueToYRounded(float fValue);
    virtual int iValueToYRaw(float fValue);
    virtual void vAddGridSteps(int n, T_ScaledValue& rValue);
    virtual std::unique_ptr<C_RANGE_TEXT> pGetRangeInfo(int iFirst, int iEnd);
    virtual void vRecalcRange(int iFirst, int iCount);
    virtual bool bOpenSetup(const T_Rect& rRect);
    virtual void vDrawLines();
    virtual void vDrawValueAxis();
    virtual void vDrawCaptions(int iRecord, int iMode, int iWidth);
    virtual int iGetLineColour(int n);
    virtual int iGetLineKind(int n);
    virtual int iGetLineWidth(int n);
    virtual void vCompute(int iFirst) = 0;
    virtual void vCalcScale(int iWidth, int iHeight);
    virtual void vDrawDateGrid();
    virtual void vShowDateLabels(bool b);
    virtual void vShowGridLines(bool b);
    virtual void vSetOptionFlag(bool b);
    virtual int iGetBarOffset();
    virtual void vShowValueLabels(bool b);
    virtual std::vector<float>* pGetSeries();
    virtual bool bChangeMargin(int iStep);
    // The class's own name, as stored in LINE.INI and the alarm settings.
    virtual const char* pszClassName() const { return "C_TEKCHART"; }
    // A user-defined chart's K-overlap switch (0 or 1); -1 for every other chart.
    virtual int iOverlayState() { return -1; }

    // An array of n empty series; null when the memory cannot be had.
    static std::unique_ptr<std::vector<float>[]> pNewSeriesArray(int n);
    void vSetSeries(std::unique_ptr<std::vector<float>[]> p, int n);

    void vCalcSpan();
    void vWidenRange(int n);
    void vClampToRange(T_ScaledValue& rValue);
    void vSetPercentRange(int iFirst, int iCount);
    // vOut := the close of every visible record of the document, view first
    // up to view end.
    void vCopyVisibleCloses(std::vector<float>& vOut) const;
    std::string sGetDisplayName() const { return m_sDisplayName; }
    std::string sGetHelpText() const { return m_sHelpText; }
    std::string sGetName() const { return m_sName; }
    int iGetPeriodKey(int iRecord) const;

    // Drawing routines (the pitch, lines, bars, bands, clipping).
    int iPitch() const;
    static void vBarGeometry(int p, int& iLeftGap, int& iRightEdge);
    int iDrawLine(const float* pFirst, const float* pEnd, int x, int iColour, int iKind, int iWidth);
    void vDrawOneLine(int n);
    void vDrawSeries(int n, int iColour);
    int iDrawNonZeroLine(int n, int iColour);
    int iDrawSegmentedLine(const std::vector<float>& v, int iColour, int iKind, int iWidth);
    int iDrawLineToLast(const float* pFirst, const float* pLast, int x, int iColour);
    void vDrawBars(const float* pFirst, const float* pEnd, bool bRawBase);
    void vDrawSeriesBars(int n);
    void vDrawTwoSeriesBars(const float* pA, const float* pB, const float* pEndA);
    void vDrawThresholdBars(int n, int iColourAbove, int iColourOther, float fThreshold);
    int iDrawBand(int a, int b, int c, int d);
    int iClipSeriesRange(int iSeriesLength, const float*& pFirst, const float*& pEnd, int& x);

    // Captions and labels.
    void iDrawCaptionRow(int iRecord, int iMode, int iWidth, int iLines, int& iRow);
    void vFormatCaptionValue(const std::vector<float>& v, int iRecord, int iWidth, int iRow, int iColour, bool bNegate,
                             bool bArrow);
    void vDrawAxisLabel(int iWidth, float fValue, int iRow);
    void vTextRightAligned(int xRight, int iRow, const std::string& sText);

    // Accessors the box, the view and the tests use.
    int iChartId() const { return m_iChartId; }
    // The factory's id of the chart (its help page); -1 for charts made otherwise.
    void vSetChartIdOf(int iChartId) { m_iChartId = iChartId; }
    C_CHART_ARGS* pArgs() const { return m_pArgs.get(); }
    uint32_t dwFlags() const { return m_dwFlags; }
    const T_ScaledValue& tMax() const { return m_tMax; }
    const T_ScaledValue& tMin() const { return m_tMin; }
    const T_ScaledValue& tSpan() const { return m_tSpan; }
    const T_ScaledValue& tGridStep() const { return m_tGridStep; }
    const T_ScaledValue& tFineStep() const { return m_tFineStep; }
    int iViewFirst() const { return m_iViewFirst; }
    int iViewEnd() const { return m_iViewEnd; }
    int iViewCount() const { return m_iViewCount; }
    int iSeriesCount() const { return m_iSeriesCount; }
    int iCursorLine() const { return m_iCursorLine; }
    void vSetCharSize(int iHeight, int iWidth) {
        m_iCharHeight = iHeight;
        m_iCharWidth = iWidth > 0 ? iWidth : 8;
    }
    C_TEK_DOC* pDoc() const { return m_pDoc; }
    // A text the chart wrote over its plot (its high and low labels), in the
    // plot interior's pixels.
    struct T_PlotLabel {
        int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
    };
    const std::vector<T_PlotLabel>& rPlotLabels() const { return m_vPlotLabels; }
    void vClearPlotLabels() { m_vPlotLabels.clear(); }
    bool m_bReady = true;
    bool m_bZeroIsValue = true;
    bool m_bShowAverages = true;

protected:
    // The value at a pixel row cut to a whole number, 0 outside the range or
    // without a plot height: the row reading of the charts of counts.
    float fWholeValueAtRow(int iRow) const;
    // Runs the installed parameter panel on the chart's vector with the line
    // count kept within [iMinLines, iMaxLines]; false without a vector.
    bool bRunSetupPanel(const T_Rect& rRect, int iMaxLines, int iMinLines, bool bEditable,
                        int iVariant = SETUP_PLAIN);
    // Runs a chart's own panel through the installed one: 0 when cancelled
    // or no panel is installed, else the panel's result.
    int iRunSetupPanel(FO_CHART_SETUP& rPanel);
    // Writes text in the chart's character height (the 8 x 8 set below 16).
    void vChartText(int x, int y, const std::string& sText, int iColour, int iHeight) const;
    // "計算中..." or "密度過大無法顯示" at (0, 0): false when drawing may go on.
    bool bCheckDrawable();
    std::string sLabelText(float fValue, int iDecimals) const;

    std::string m_sName;
    std::string m_sDisplayName;
    std::string m_sHelpText;
    int32_t m_iBarOffset = 0;
    int32_t m_iChartId = -1;
    std::unique_ptr<C_CHART_ARGS> m_pArgs;
    T_IniSectionRef m_tSection;
    std::string m_sLineSuffix;
    std::vector<std::string> m_vsLabels;
    std::vector<std::string> m_vsHeaders;
    int32_t m_iTextSize = 10;
    int32_t m_iViewFirst = 0;
    int32_t m_iViewEnd = 0;
    int32_t m_iViewCount = 0;
    T_ScaledValue m_tMax{100, 0};
    T_ScaledValue m_tMin{100, 0};
    T_ScaledValue m_tSpan{100, 0};
    T_ScaledValue m_tReference{100, 0};
    T_ScaledValue m_tGridStep{100, 0};
    T_ScaledValue m_tBaseGridStep{100, 0.1f};
    T_ScaledValue m_tFineStep{100, 0};
    int32_t m_iTopMargin = 2;
    int32_t m_iVertMargins = 4;
    int32_t m_iWidth = 0;
    int32_t m_iHeight = 0;
    std::unique_ptr<std::vector<float>[]> m_pSeries;
    int32_t m_iSeriesCount = 0;
    uint32_t m_dwFlags = 0;
    int16_t m_nMargin = 0;
    T_ScaledValue m_tDefaultCursor{100, 0};
    T_ScaledValue m_tMinSpan{100, 0.01f};
    // The colour of the 20 and 80 reference lines of a 0-100 range (50 is in 7).
    int32_t m_iOuterReferenceColour = 8;
    // The value axis ends with the trace "數值過大計算錯誤" when a grid step
    // leaves the top value unchanged on the top row (values too large for
    // their step in float).
    bool m_bEndAxisOnStuckTop = false;
    int32_t m_iCursorLine = 0;
    C_TEK_DOC* m_pDoc = nullptr;
    int32_t m_iCharHeight = 8;
    int32_t m_iCharWidth = 8;
    std::vector<T_PlotLabel> m_vPlotLabels;
};

// " 12.5": a blank or "-", the absolute value with d decimals, trailing zeros
// and then a trailing point removed when d > 0. Empty for 1e36 or non-finite values.
std::string vFormatSignedDecimal(int iDecimals, float fValue);
// " 12M" from 1,000,000 up, " 345K" from 100,000 up, else the signed decimal.
std::string vFormatVolumeText(int iDecimals, const T_ScaledValue& tValue);
// The futures tick of a code's first four characters.
float fFuturesTickOfCode(const std::string& sCode);
// Clips a segment to [0, maxX] x [0, maxY]; false when no part lies inside.
bool bClipSegmentToBox(int& x1, int& y1, int& x2, int& y2, int iMaxX, int iMaxY);
// The same; traces when the clipper cannot settle the segment.
bool bClipLineToPlot(int& x1, int& y1, int& x2, int& y2, int iMaxX, int iMaxY);
// The line-style choice of the parameter panel: six samples in the colour
// (solid 1-3 pixels, then dashed 1-3) at the rectangle's left and top, the
// current kind and width preselected. True with both replaced on a choice,
// false when cancelled.
bool bChooseLineStyle(int iColour, int& iKind, int& iWidth, const T_Rect& rRect);
