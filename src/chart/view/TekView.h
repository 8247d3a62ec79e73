#pragma once
// The view of a technical-chart screen: the chart manager's boxes turned
// into one scrollable chart with a window of bars shown in every box, a
// cursor (a bar and a value), the redraw cycle that draws the cursor by
// exclusive-or, the value panel of the title row and the frame with the
// title column.
#include "chart/framework/ChartManager.h"
#include "chart/framework/ScaledValue.h"
#include "frame/ScreenHelpers.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class C_Commodity;
class C_IniRef;
class C_TEKCHART;
struct T_NameID;
struct T_StockInfoKeys;
class C_LINEMAN_NODE;

namespace N_GUI {
class C_Application;
namespace N_Controls {
class C_Marquee;
}
}  // namespace N_GUI

// The view's bits beside the manager's options.
enum : unsigned {
    VIEW_KEEP_OPTIONS = 0x10,
    VIEW_CURSOR_HIDDEN = 0x20,
    VIEW_TEXT_MODE = 0x40,
    VIEW_CURSOR_DRAWN = 0x80,
    VIEW_CURSOR_MOVED = 0x100,
    VIEW_WINDOW_CHANGED = 0x200,
    VIEW_FRAME = 0x400,
    VIEW_LINES = 0x800,
    VIEW_MARKS_HIDDEN = 0x1000,
};

// The share capital of a stock (chart/framework/StockCapital.h): without a
// source the title column has no capital row.

// The market word of the commodity's own key: the locator of a commodity of
// another market carries no key, so its word is not read there.
uint16_t wCommodityMarketWord(const C_Commodity& o);

// The value cells of the title row: left x, the row's top, the cell width
// (price cells), the font size, the value and the previous bar's value.
void vDrawPriceCell(int x, int iTop, int iWidth, int iSize, float v, float fPrev, int iDecimals, int iLimitKind);
void vDrawFittedPriceCell(int x, int iTop, int iWidth, int iSize, float v, float fPrev, int iDecimals);
void vDrawVolumeCell(int x, int iTop, int iSize, float v, float fPrev);
void vDrawAbbrevValueCell(int x, int iTop, int iSize, float v, float fPrev);
void vDrawAbbrevVolumeCell(int x, int iTop, int iSize, float v, float fPrev);

// The dialogs of the line editing: the direction of a trend-line alarm
// (0 breaking above, 1 breaking below, -1 none chosen), the colour menu
// (the chosen row's return text, empty for none), the refusal of an alarm on
// a chart it does not support and the text of a text mark. The program's
// are the standard dialogs; tests install their own.
class I_LineEditDialogs {
public:
    virtual ~I_LineEditDialogs() = default;
    virtual int iChooseAlarmDirection() = 0;
    virtual std::string sChooseColour(const std::string& sMenuText) = 0;
    virtual void vShowRefusal(const std::string& sText) = 0;
    virtual bool bAskMarkText(std::string& sText) = 0;
};
// Null restores the standard dialogs.
void vSetLineEditDialogs(I_LineEditDialogs* p);
I_LineEditDialogs& rLineEditDialogs();
// The colour menu's text and the palette index of a chosen name (15 for
// white, the title and no choice).
std::string sLineColourMenuText();
int iLineColourOfName(const std::string& sName);
// A box with the text until ESC or the time has passed, the keys polled
// every 10 ms on the clock given (milliseconds) and waited for by the sleep.
void vShowTimedNotice(const std::string& sText, int iMilliseconds, const std::function<int64_t()>& fnNow,
                      const std::function<int()>& fnPollKey, const std::function<void(int)>& fnSleep);

// The range statistics window's size: the column width, the window's width
// and height, its columns (1 or 2) and lines per column.
struct T_RangeWindowLayout {
    int iColumnWidth = 0;
    int iWidth = 0;
    int iHeight = 0;
    int iColumns = 1;
    int iRows = 0;
};
// The layout of the lines at font size fs with the window's top at iTop;
// a window that would reach the screen's bottom gets two columns, and a
// list of a day, week or month document is first filled up to 28 lines
// (the exit line last).
T_RangeWindowLayout tLayoutRangeWindow(std::vector<std::string>& vLines, int iFontSize, int iTop, int iScreenHeight,
                                       bool bMinuteDoc);

class C_TEK_VIEW : public C_TEK_CHART_MANAGER {
public:
    C_TEK_VIEW(C_IniRef* pTekIni, C_IniRef* pLineIni, const T_BoxRect& rView);
    ~C_TEK_VIEW() override;

    void vSetChartId(int iChartId) override;
    bool bChangeMargin(int n) override;
    // The indicator menu of the view kind: the base view has none (0).
    virtual int iIndicatorMenu();

    void doc(C_TEK_DOC* pDoc);
    // The redraw cycle: a first call removes the cursor, a second redraws
    // what changed and draws the cursor again.
    void xorCursor(bool bRightmost);

    void vSetCursor(int iBar);
    void vMoveCursor(int n);
    void vCursorToFirstBar();
    void vCursorToLastBar();
    void vCursorToLastShown();
    void vScrollWindow(int n);
    void vSetWindow(int iFirst, int iCount);
    bool bZoomBy(int n);
    void vZoomOutStep();
    void vMouseToCursor(const T_LPOINT& tOrigin, const T_LPOINT& tMouse, bool bTakeValue);
    void vStepCursorValue(int iSelector);
    // The horizontal cursor line at that value (the UP/DOWN keys).
    void vSetCursorValue(const T_ScaledValue& t) {
        m_tCursorValue = t;
        vSet(VIEW_CURSOR_MOVED);
    }
    void vSelectBox(int n);
    // Another commodity in the current box (none: the document's own again),
    // then the cursor value from the box's new chart and a redraw.
    void vSetBoxCommodityByCode(const char* pszCode);
    void vSetBoxCommodity(const T_NameID& tNameID);
    void vSetBoxCommodityByKey(const T_StockInfoKeys& tKey);
    void vChooseLayout();
    void vToggleRightScale();
    void vCycleCursorMode();
    void vSaveOptions(bool bWithPositions);
    void vSaveDateLineFlag();
    // Setting group N: the manager's part, then the periods, the view options,
    // window and cursor, and the screen code that stored it.
    using C_TEK_CHART_MANAGER::vSaveSettingGroup;
    void vSaveSettingGroup(int iGroup, int iScreenCode);
    // 0 the group is not complete (defaults were taken), else 1 when it hides
    // the cursor, 2 when not; *pScreenCode the group's screen (172 default).
    int iLoadSettingGroup(int iGroup, int* pScreenCode);
    // The current box chart's user-set label.
    bool bSetChartUserSetLabel(const std::string& sText);
    bool bDispatchEvent();

    // "通用/一般" of the view's TEK.INI.
    int iGetDayMultiplier();
    void vSetDayMultiplier(int n);
    int iGetDayKind();
    void vSetDayKind(int n);
    int iGetMinuteKind();
    void vSetMinuteKind(int n);
    int iGetMinuteMultiplier();
    void vSetMinuteMultiplier(int n);
    void vReadCursorSelector();
    bool bShowDateLines(const std::string& sSection);
    static int iPanelFontSize(int iFontSize);

    void vDrawValuePanel();
    void vDrawFrame();

    // A date range picked by the user shown as the window, the cursor on its
    // first bar; false when cancelled or no bar lies in the range.
    bool bSelectPeriod();
    // 1 "日  線", 2 another section with "日", 3 "週  線", 4 "月  線", 0 else (minutes).
    static int iClassifySection(const std::string& sSection);
    // The bar whose date text starts with the text (binary search, case ignored).
    int iFindBarByDateText(const std::string& sText);
    // The first and last bars of the days [iFrom, iTo] (day numbers); false
    // with the message "您所選的日期沒有歷史資料" when no bar is of either day.
    bool bFindDayRange(int32_t iFrom, int32_t iTo, int& iFirst, int& iLast);
    // Seams of the period selection: the date-text range picker (null: the
    // bar picker over the document) and the message (null: a message box).
    std::function<bool(const std::string& sFirst, const std::string& sLast, std::string& sFrom, std::string& sTo)>
        m_fnPickDateTexts;
    std::function<void(const std::string&)> m_fnMessage;

    // Range statistics of the bars between the saved cursor (the bar where
    // edit mode 11 started) and the cursor: the lines of the charts built
    // for it, of the market index and of every box, merged.
    std::vector<std::string> vCollectRangeStatistics();
    // Shows them in a framed window over the chart area until ESC.
    void vShowRangeStatistics();
    // Keeps a pair line only when no earlier pair had its label.
    static void vMergeStatisticLines(std::vector<std::string>& vLines);
    // Starts edit mode 11 at the cursor bar; false without records.
    bool bStartRangeMode();
    // Seams of the range statistics: the market index's document (null:
    // the linked document of "1000") and the window's key wait (null: the
    // screen's keys).
    std::function<C_TEK_DOC*()> m_fnMarketIndexDoc;
    std::function<int()> m_fnWaitKey;

    int iCursor() const { return m_iCursor; }
    int iFirstBar() const { return m_iFirst; }
    int iBarCount() const { return m_iCount; }
    int iCursorMode() const { return m_iCursorMode; }
    const T_ScaledValue& tCursorValue() const { return m_tCursorValue; }
    int iSeenCount() const { return m_iSeenCount; }
    // The records from n on count as not seen: the next drawing computes them again.
    void vLowerSeenCount(int n) {
        if (m_iSeenCount > n) m_iSeenCount = n > 0 ? n : 0;
    }
    int iLeftPartWidth() const { return m_iLeftPartWidth; }
    int iCellWidth() const { return m_iCellWidth; }
    int iDateWidth() const { return m_iDateWidth; }
    // The date-line flag of the minute screen's toggle (never the cursor bit).
    bool m_bDateLines = true;
    N_Frame::T_LogoBox m_tHotAreas;
    int m_iEditMode = 0;

    // ---- line editing ----
    // Starts or ends an edit mode; a mode whose lines or records are missing
    // becomes 0.
    void vSetEditMode(int iMode);
    // The current box's line store, null without one.
    C_LINEMAN_NODE* pCurrentLines();
    // The cursor's bar (time and overshoot) and value.
    T_CHART_POINT tCursorPoint();
    void vFinishNewLine();
    int iAddParallel();
    void vAddSegment();
    void vAddCircleOrEllipse();
    // True when the arc was added (the second confirmation).
    bool bAddArc();
    void vAddFibonacciRight();
    void vAddFibonacciLeft();
    bool bDeleteGannLine();
    bool bDeleteStraightLine();
    bool bDeleteShape();
    bool bDeleteGoldenLinear();
    bool bDeleteGoldenLog();
    bool bDeleteHalfLinear();
    bool bDeleteHalfLog();
    int iAddParallelGroup();
    bool bToggleTrendLineAlarm();
    int iSetStraightLineColour();
    int iSetShapeColour();
    int iSetGannColour();
    int iAddBarHorizontalLine();
    int iAddPriceHorizontalLine();
    int iAddNumberMark(bool bAbove);
    bool bAddTextMark(const std::string& sText);
    int iAddGannLine(bool bRising);
    int iSelectNextLinePoint();
    void pSelectPrevLinePoint();
    // The previous / next entry of the list the mode works on (wrapping).
    void vStepModeSelection(int n);
    void vShiftGoldenLinear(int n, bool bScaled);
    void vShiftGoldenLog(int n, bool bScaled);
    int iMoveGoldenLinear(int n);
    int iMoveGoldenLog(int n);
    // The preview of the mode, drawn by exclusive-or (twice removes it).
    void vXorEditPreview();
    // Whether the mode works on a list that has no entry left.
    bool bModeListEmpty(int iMode);
    T_CHART_POINT m_tAnchor1{};
    T_CHART_POINT m_tAnchor2{};
    int m_iAnchorCount = 0;
    int m_iSavedCursor = -1;

protected:
    // P of box 0 (plot right - left - 1) and the pixels per bar of the window.
    int iPlotWidth();
    int iPixelsPerBar();
    void vReadTimeText(const char* pszKey, int& iBar, bool& bParsed);
    void vDrawCursorParts(bool bDrawing);
    void vDrawValueLabel(bool bDrawing, int iCursorY);
    void vDrawModeMarks(int iCursorY);
    std::string sCursorLabel();
    void vFitWindowToCursor();
    // The current box has a new chart: its cursor value, edit mode 0, a redraw.
    void vTakeBoxChart();
    int iLimitState();
    // The commodity's price decimals as its current quote gives them (field 47).
    int iQuoteDecimals() const;

    int m_iCursorMode = 0;
    T_ScaledValue m_tCursorValue{100, 0};
    T_ScaledValue m_tAnchorValue{100, 0};
    std::unique_ptr<N_GUI::N_Controls::C_Marquee> m_pMarquee;
    std::unique_ptr<N_GUI::C_Application> m_pApp;
    bool m_bMarqueeActive = false;
    int m_iLeftPartWidth = 0;
    int m_iCellWidth = 0;
    int m_iDateWidth = 0;
    int m_iSeenCount = 0;
    double m_dCursorFraction = 0;
    std::vector<uint8_t> m_vLabelSaved;
    int m_iLabelX = 0, m_iLabelY = 0;
    bool m_bLabelSaved = false;
    int m_iPanelFontSize = 16;
    int m_iCursor = -1;
    int m_iFirst = 0;
    int m_iCount = 4;
    int m_iSelector = 0;
};
