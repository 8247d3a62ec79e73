/*
 * Runs a tick chart of stacked panes that share one time axis. Each pane owns its data, a
 * calculator that fills them and a graph that draws them; the first pane is the master, whose
 * series determine the visible time window. Setters change panes by their option texts and mark
 * the layout as stale, and the next draw, refresh or cursor key lays the panes out again. A timer
 * drives the refresh, which redraws panes whose data or window changed. The cursor is an XOR line
 * over the whole chart, so it has to be taken off before anything is drawn beneath it.
 */
#include "screens/tick/TickChart.h"

#include "display/BitmapFont.h"
#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "display/TextTarget.h"
#include "gui/GuiRect.h"
#include "gui/TextSearch.h"
#include "kernel/Commodity.h"
#include "kernel/CurStatus.h"
#include "kernel/Tick.h"
#include "screens/tick/TickCalculateIndex.h"
#include "screens/tick/TickCalculateVolume.h"

#include <algorithm>

namespace N_ChartGUI {

namespace {

// Shifted arrows arrive as one combined code; constants are needed because the codes serve as case
// labels.
constexpr int kShiftLeft = KEY_SHIFT | KEY_LEFT;
constexpr int kShiftRight = KEY_SHIFT | KEY_RIGHT;

// Pairs an option text with a factory, so that each pane choosing the item gets a calculator of
// its own.
template <class T>
T_DataItem tItem(const char* psz) {
    return {psz, [] { return std::unique_ptr<C_TickCalculate_Base>(std::make_unique<T>()); }};
}

// The timer passes a plain control pointer. The cast holds because the chart registers this
// function for itself.
void vTimer(N_GUI::C_Control* p, N_GUI::T_GuiEvent*) { static_cast<C_NTickChart*>(p)->vRefresh(); }

// Drops empty parts, so "a,,b" gives two tokens and an empty text empties the list.
void vSplitTokens(const std::string& s, std::vector<std::string>& v) {
    std::vector<std::string> vAll;
    N_GUI::vSplitString(s, ",", vAll);
    v.clear();
    for (std::string& t : vAll)
        if (!t.empty()) v.push_back(std::move(t));
}

}  // namespace

// Built once, at the first call. An entry without a factory is a day mode, which iSetDataItem
// applies to the present calculator instead of replacing it.
const std::vector<T_DataItem>& rDataItems() {
    static const std::vector<T_DataItem> v = {
        {"同日TICK", nullptr},
        {"雙日TICK", nullptr},
        {"當日TICK", nullptr},
        tItem<C_TickCalculate_Price>("成交價"),
        tItem<C_TickCalculate_TwoPrice>("雙成交價"),
        tItem<C_TickCalculate_RatioPrice>("比例成交價"),
        tItem<C_TickCalculate_InOutVolume>("內外盤成交量"),
        tItem<C_TickCalculate_Volume>("成交量"),
        tItem<C_TickCalculate_Amount>("成交金額"),
        tItem<C_BSTickCalculate_BQuantity_And_SQuantity>("累計委買口數&累計委賣口數"),
        tItem<C_BSTickCalculate_BOrder_And_SOrder>("累計委買筆數&累計委賣筆數"),
        tItem<C_BSTickCalculate_AvgB_Sub_AvgS>("累計均買-累計均賣"),
        tItem<C_BSTickCalculate_AvgB_And_AvgS>("累計均買&累計均賣"),
        tItem<C_BSTickCalculate_AvgQuantity_And_AvgOrder>("累計委買口數/累計委賣口數&累計委買筆數/累計委賣筆數"),
        tItem<C_BSTickCalculate_SubQuantity_And_SubOrder>("累計委買口數-累計委賣口數&累計委買筆數-累計委賣筆數"),
        tItem<C_TickCalculate_Price_And_Weight>("成交價&大盤指數"),
        tItem<C_TickCalculate_Price_And_Kind>("成交價&類股指數"),
        tItem<C_TickCalculate_Price_And_Average>("成交價&均價"),
        tItem<C_TickCalculate_Price_And_Average2>("成交價&平均"),
        tItem<C_TickCalculate_Weight_Price>("大盤成交價"),
        tItem<C_TickCalculate_OutInVolumeDiff>("外盤-內盤"),
        tItem<C_TickCalculate_OutInTotalVolumeDiff>("累計(外盤-內盤)"),
        tItem<C_TickCalculate_IDX_Price>("新大盤類股成交價"),
        tItem<C_TickCalculate_IDX_Amount>("新大盤類股總成交金額"),
    };
    return v;
}

// Steps down to the next size: 33 gives 32, 32 gives 24, 24 gives 20, and 20 or less gives 16.
int iChartFontSize(int i) {
    if (i > 32) return 32;
    if (i >= 25) return 24;
    if (i >= 21) return 20;
    return 16;
}

// ---- panes

T_TickChartPane::T_TickChartPane()
    : m_pGraph(std::make_unique<C_BendLineChartGraph>()), m_pCalculator(std::make_unique<C_TickCalculate_Price>()) {}

// Calculator and graph were handed pointers to the pane's data and options, so they are released
// while those members still exist.
T_TickChartPane::~T_TickChartPane() {
    m_pCalculator.reset();
    m_pGraph.reset();
}

// A new graph knows neither its data nor its place, so this must run again whenever m_pGraph is
// replaced.
void T_TickChartPane::vApplyLinks() {
    m_pGraph->vLink(&m_oData, m_pAxis, &m_oOption, &m_oPen);
    m_pGraph->vSetPaneRect(m_iLeft, m_iTop, m_iRight, m_iBottom);
}

// The edges are kept in the pane as well, so that a graph made later can be given the same
// rectangle.
void T_TickChartPane::vSetRect(int iLeft, int iTop, int iRight, int iBottom) {
    m_iLeft = iLeft;
    m_iTop = iTop;
    m_iRight = iRight;
    m_iBottom = iBottom;
    m_pGraph->vSetPaneRect(iLeft, iTop, iRight, iBottom);
}

void T_TickChartPane::vBindCommodity(C_Commodity* pMain, C_Commodity* pSecond) {
    // Remembered for vRebindCalculator, which has to bind a newly chosen calculator to the same
    // commodities.
    m_pMain = pMain;
    m_pSecond = pSecond;
    m_pCalculator->vBind(pMain, pSecond);
    m_pCalculator->vLink(&m_oData, m_pAxis, &m_oOption);
    // The time window follows the master's data, so other panes leave the data control alone.
    if (m_pChart && m_pChart->m_pMaster == this) m_pChart->rDataControl().vAttachData(&m_oData);
    vApplyLinks();
}

// Gives the calculator the pane's commodities, data and day mode again. Columns and the sub series
// are emptied first, since a calculator with a single line would not overwrite what the former one
// left there.
void T_TickChartPane::vRebindCalculator() {
    m_oData.mapColumns.clear();
    m_oData.mapSeries[kszSubSeries].clear();
    m_pCalculator->vBind(m_pMain, m_pSecond);
    m_pCalculator->vLink(&m_oData, m_pAxis, &m_oOption);
    m_pCalculator->vSetDayMode(m_oOption.sDayMode);
}

// Returns 1 for a known text. An unknown one returns 0 but still rebinds the present calculator.
int T_TickChartPane::iSetDataItem(const std::string& sText) {
    for (const T_DataItem& t : rDataItems()) {
        if (sText != t.pszText) continue;
        if (!t.fMake) {
            m_pCalculator->vSetDayMode(sText);
            // Kept in the options so that a calculator chosen later starts in the same day mode.
            m_oOption.sDayMode = sText;
            return 1;
        }
        m_pCalculator = t.fMake();
        vRebindCalculator();
        return 1;
    }
    vRebindCalculator();
    return 0;
}

// An unknown style returns 0 before anything is replaced. Both bar styles record the same kind,
// which iSetYScaleOption tests to recognise a bar pane.
int T_TickChartPane::iSetGraphStyle(const std::string& sText) {
    std::unique_ptr<C_BaseChartGraph> p;
    const char* pszKind = "折線圖";
    if (sText == "柱狀圖") {
        p = std::make_unique<C_BarChartGraph>();
        pszKind = "柱狀圖";
    } else if (sText == "雙柱狀圖") {
        p = std::make_unique<C_TwoBarChartGraph>();
        pszKind = "柱狀圖";
    } else if (sText == "單折線圖") {
        p = std::make_unique<C_BendLineChartGraph>();
    } else if (sText == "雙折線圖") {
        p = std::make_unique<C_TwoBendLineChartGraph>();
    } else {
        return 0;
    }
    m_pGraph = std::move(p);
    m_oOption.sGraphKind = pszKind;
    vApplyLinks();
    return 1;
}

int T_TickChartPane::iSetYScaleOption(const std::string& sText) {
    if (sText != "平均刻度" && sText != "整數刻度" && sText != "最高最低模式" && sText != "漲停跌停模式") return 0;
    // A bar pane keeps its range from the values.
    const bool bBars = m_oOption.sGraphKind == "柱狀圖";
    // On a bar pane "漲停跌停模式" is replaced by "最高最低模式" and still counts as accepted. The graph kind
    // is read at this moment, so a style set afterwards doesn't revisit the mode.
    m_oData.pScaleY->vSetMode(bBars && sText == "漲停跌停模式" ? std::string("最高最低模式") : sText);
    return 1;
}

// Each row ties an on text and an off text to one option byte. The on text of bKeepClear is the
// negative one, "不允許圖擋文".
int T_TickChartPane::iSetDisplayOption(const std::string& sText) {
    struct T_Flag {
        const char* pszOn;
        const char* pszOff;
        uint8_t T_TickPaneOption::*pFlag;
    } static const k[] = {
        {"顯示副圖", "不顯示副圖", &T_TickPaneOption::bShowSub},
        {"顯示昨收", "不顯示昨收", &T_TickPaneOption::bShowReference},
        {"顯示X軸刻度", "不顯示X軸刻度", &T_TickPaneOption::bShowTimeLabels},
        {"顯示Y軸刻度", "不顯示Y軸刻度", &T_TickPaneOption::bShowValueLabels},
        {"顯示標題文字", "不顯示標題文字", &T_TickPaneOption::bShowTitle},
        {"顯示線色文字", "不顯示線色文字", &T_TickPaneOption::bShowLegend},
        {"不允許圖擋文", "允許圖擋文", &T_TickPaneOption::bKeepClear},
        {"Tick有缺時補線", "Tick有缺時不補線", &T_TickPaneOption::bJoinMissing},
    };
    for (const T_Flag& f : k) {
        if (sText == f.pszOn) m_oOption.*f.pFlag = 1;
        else if (sText == f.pszOff) m_oOption.*f.pFlag = 0;
        else continue;
        return 1;
    }
    return 0;
}

int T_TickChartPane::iSetLineNames(const std::string& sText) {
    // Setting the names also puts the line thickness back to 1, and the result is 1 for whatever
    // text is given.
    m_oOption.iLineThickness = 1;
    vSplitTokens(sText, m_oOption.vLineColors);
    return 1;
}

int T_TickChartPane::iSetLegend(const std::string& sText) {
    vSplitTokens(sText, m_oOption.vLegends);
    // Setting the legends also moves them back to this corner.
    m_oOption.sLegendCorner = "右上角";
    return 1;
}

// Derives the room for labels from the font height. At 16 the half height c is 8, so the value
// labels get 8 * 8 + 1 = 65 pixels, the time labels 17, and the top margin is 24 when texts must
// stay clear of the graph, otherwise 8. Without a screen the size stays 16.
void T_TickChartPane::vApplyFont() {
    int iSize = 16;
    if (m_oPen.m_pScreen) iSize = iFontSizeForResolution(m_oPen.m_pScreen->iWidth(), m_oPen.m_pScreen->iHeight());
    iSize = iChartFontSize(iSize);
    m_oPen.pSelectFontSize(iSize);
    // The font actually selected decides the spacing, as its size may differ from the one asked
    // for.
    const int h = m_oPen.m_pFont ? m_oPen.m_pFont->m_nSize : iSize;
    const int c = h / 2;
    if (m_pAxis) m_pAxis->rScale().vSetLabelUnit(h);
    m_oData.pScaleY->m_pDotLine->m_iLabelHeight = h;
    C_BaseChartGraph& g = *m_pGraph;
    g.m_iBandLeft = m_oOption.bShowValueLabels ? c * 8 + 1 : 0;
    g.m_iBandBottom = m_oOption.bShowTimeLabels ? c * 2 + 1 : 0;
    const bool bTexts = m_oOption.bShowTitle || m_oOption.bShowLegend;
    g.m_iMarginTop = m_oOption.bKeepClear && bTexts ? h + c : c;
    g.m_iMarginBottom = c;
    g.m_iMarginLeft = g.m_iMarginRight = 4;
    // Comes last, after the bands and margins it depends on have been set.
    g.vComputePlotRect();
}

// ---- the chart

C_NTickChart::C_NTickChart() : m_pControl(std::make_unique<C_DataControlA>(nullptr, &m_oAxis)) {
    vSetTimer(&vTimer, kRefreshMs);
}

C_NTickChart::~C_NTickChart() {
    // The timer goes first: its callback runs vRefresh, which uses the panes and the control
    // released below.
    vSetTimer(&vTimer, 0);
    m_vPanes.clear();
    m_pControl.reset();
}

template <class F>
void C_NTickChart::vForPanes(int iPane, F f) {
    // -1 stands for all panes. Any other index outside the list calls nothing, so setters that
    // collect results return 0 for it.
    if (iPane == -1) {
        for (auto& p : m_vPanes) f(*p);
    } else if (iPane >= 0 && iPane < int(m_vPanes.size())) {
        f(*m_vPanes[size_t(iPane)]);
    }
}

void C_NTickChart::vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) {
    C_Control::vSetRect(x, y, iWidth, iHeight);
    m_iTop = y;
    m_iBottom = N_GUI::iRectEdge(y, iHeight);
    vLayoutRects();
    m_byLayoutNeeded = 1;
}

void C_NTickChart::vLayoutRects() {
    const int x = m_iX, iRight = N_GUI::iRectEdge(m_iX, m_iWidth);
    const size_t n = m_vPanes.size();
    if (n == 0) return;
    if (n == 2) {
        // Two panes share the height 60 to 40: from 0 to 300 the split lies at 180.
        const int iSplit = m_iTop + static_cast<int>((m_iBottom - m_iTop) * 0.6);
        m_vPanes[0]->vSetRect(x, m_iTop, iRight, iSplit);
        m_vPanes[1]->vSetRect(x, iSplit, iRight, m_iBottom);
        return;
    }
    // The fraction is dropped, so a few pixels may stay free at the bottom: 100 over three panes
    // gives 33 each and leaves 1.
    const int iHeight = static_cast<int>(double(m_iBottom - m_iTop) / double(n));
    int iTop = m_iTop;
    for (auto& p : m_vPanes) {
        p->vSetRect(x, iTop, iRight, iTop + iHeight);
        iTop += iHeight;
    }
}

// Replaces all panes. The new ones have a price calculator and no commodity, so binding, data
// items and styles must be set again.
void C_NTickChart::vSetPaneCount(int iCount) {
    m_vPanes.clear();
    m_pMaster = nullptr;
    for (int i = 0; i < iCount; ++i) {
        auto p = std::make_unique<T_TickChartPane>();
        p->m_pChart = this;
        p->m_pAxis = &m_oAxis;
        // Needs m_pAxis from the line before, as the graph is linked to that axis.
        p->vApplyLinks();
        m_vPanes.push_back(std::move(p));
    }
    if (!m_vPanes.empty()) {
        m_pMaster = m_vPanes.front().get();
        m_oAxis.m_pHolder->vSetData(&m_pMaster->m_oData);
    }
    vLayoutRects();
    m_byLayoutNeeded = 1;
}

// The axis holder and the data control must look at the same data, so both are pointed at the
// first pane.
void C_NTickChart::vBindMasterPane() {
    if (m_vPanes.empty()) return;
    m_pMaster = m_vPanes.front().get();
    m_oAxis.m_pHolder->vSetData(&m_pMaster->m_oData);
    m_pControl->vAttachData(&m_pMaster->m_oData);
    m_byLayoutNeeded = 1;
}

void C_NTickChart::vSetPaneGraphStyle(const std::string& sText, int iPane) {
    // Here -1 does not mean all panes; an index outside the list changes no graph.
    if (iPane >= 0 && iPane < int(m_vPanes.size())) m_vPanes[size_t(iPane)]->iSetGraphStyle(sText);
    m_byLayoutNeeded = 1;
}

void C_NTickChart::vBindPaneCommodity(int iPane, C_Commodity* pMain, C_Commodity* pSecond) {
    vForPanes(iPane, [&](T_TickChartPane& p) { p.vBindCommodity(pMain, pSecond); });
    m_byLayoutNeeded = 1;
}

// Tries the text as a width mode, then as a fold mode, and last as a value scale for the chosen
// panes. The first two concern the whole chart and ignore iPane. For the last, 1 means that at
// least one pane accepted the text.
int C_NTickChart::iSetScaleOption(const std::string& sText, int iPane) {
    m_byLayoutNeeded = 1;
    std::unique_ptr<C_DataControl> p;
    if (sText == "自動寬度") p = std::make_unique<C_DataControlA>(nullptr, &m_oAxis);
    else if (sText == "交易盤寬度") p = std::make_unique<C_DataControlB>(nullptr, &m_oAxis);
    else if (sText == "交易日寬度") p = std::make_unique<C_DataControlC>(nullptr, &m_oAxis);
    if (p) {
        // The new control gets the master's data before it takes over. The cursor index is part of
        // the control, so the old position is not carried along.
        if (m_pMaster) p->vAttachData(&m_pMaster->m_oData);
        m_pControl = std::move(p);
        return 1;
    }
    if (m_oAxis.m_pHolder->iSetFoldMode(sText)) {
        for (auto& k : m_vPanes) k->vApplyLinks();
        return 1;
    }
    int iDone = 0;
    vForPanes(iPane, [&](T_TickChartPane& k) { iDone |= k.iSetYScaleOption(sText); });
    return iDone;
}

int C_NTickChart::iSetCursorOption(const std::string& sText, int iPane) {
    m_byLayoutNeeded = 1;
    if (sText == "顯示游標") {
        m_byCursorShown = 1;
        vDrawCursor(true);
        return 1;
    }
    if (sText == "不顯示游標") {
        m_byCursorShown = 0;
        vDrawCursor(false);
        return 1;
    }
    int iDone = 0;
    vForPanes(iPane, [&](T_TickChartPane& k) { iDone |= k.iSetDisplayOption(sText); });
    return iDone;
}

// Brings the calculators, fonts and window up to date after a change of setup. Clearing
// m_byLayoutNeeded at the end keeps the next draw from repeating the work.
void C_NTickChart::vLayoutPanes() {
    for (auto& p : m_vPanes) {
        // The sessions are loaded before the master's own recompute, and once for the chart, since
        // the panes share one axis.
        if (p.get() == m_pMaster) p->m_pCalculator->vLoadSessions();
        p->m_pCalculator->vRecompute();
        p->vApplyFont();
    }
    m_pControl->vReset();
    m_iXBand = 1;
    if (!m_vPanes.empty()) {
        const T_TickChartPane& l = *m_vPanes.back();
        if (l.m_oOption.bShowTimeLabels && l.m_oPen.m_pFont) m_iXBand = l.m_oPen.m_pFont->m_nSize + 1;
    }
    // The cursor line crosses all panes and stops above the last pane's time labels. From 0 to 300
    // with a frame of 1 and a font of 16, the band is 17 and the line runs from 1 to 282.
    const int f = m_pMaster ? m_pMaster->m_oOption.iFrameWidth : 0;
    m_iCursorTop = m_iTop + f;
    m_iCursorBottom = m_iBottom - f - m_iXBand;
    m_byLayoutNeeded = 0;
}

void C_NTickChart::vRefresh() {
    if (!m_pMaster) return;
    if (m_byLayoutNeeded) vLayoutPanes();
    C_TickCalculate_Base& m = *m_pMaster->m_pCalculator;
    // New sessions change the time axis itself, so everything is laid out and drawn afresh instead
    // of being updated.
    if (m.bSessionsChanged()) {
        vLayoutPanes();
        vDraw();
        return;
    }
    // Must precede the redraws: drawing the XOR line over changed pixels would leave marks instead
    // of removing it.
    vDrawCursor(false);
    if (m.bUpdate()) {
        m_pControl->vUpdateWindow();
        m.vUpdateYRange();
        m_pMaster->m_pGraph->vRedraw();
    } else {
        // The window was not updated in this round, so a flag left from an earlier draw must not
        // make the other panes redraw.
        m_oAxis.m_byChanged = 0;
    }
    for (auto& p : m_vPanes) {
        if (p.get() == m_pMaster) continue;
        // bUpdate stands first so that the pane takes in its new ticks even when the moved axis
        // alone would force the redraw.
        if (p->m_pCalculator->bUpdate() || m_oAxis.m_byChanged) {
            p->m_pCalculator->vUpdateYRange();
            p->m_pGraph->vRedraw();
        }
    }
    if (m_byCursorShown) vDrawCursor(true);
}

void C_NTickChart::vDraw() {
    if (m_byLayoutNeeded) vLayoutPanes();
    m_pControl->vUpdateWindow();
    // Set after the window update so that it holds through the loop below, where it makes panes
    // fold their columns again.
    m_oAxis.m_byChanged = 1;
    vDrawCursor(false);
    for (auto& p : m_vPanes) {
        p->m_pCalculator->vUpdateYRange();
        p->m_pGraph->vRedraw();
    }
    if (m_byCursorShown) vDrawCursor(true);
}

// Copies the control's window to the axis. The time scale is set again only when an edge moved,
// while the visible indices are taken over in either case.
void C_NTickChart::vTakeWindow() {
    C_DataControl& c = *m_pControl;
    const bool bChanged = m_oAxis.m_iLeft != c.m_iLeft || m_oAxis.m_iRight != c.m_iRight;
    m_oAxis.m_byChanged = bChanged ? 1 : 0;
    m_oAxis.m_iLeft = c.m_iLeft;
    m_oAxis.m_iRight = c.m_iRight;
    if (bChanged) m_oAxis.rScale().vSetTimeRange(c.m_iRight, c.m_iLeft);
    m_oAxis.m_iFirstVisible = c.m_iFirstVisible;
    m_oAxis.m_iLastVisible = c.m_iLastVisible;
}

// Drawing the same XOR line twice restores the pixels, so the last line's coordinates are kept to
// remove it later. Showing the cursor may first scroll the window until the cursor lies inside;
// m_byScrolled then tells vCursorKey to redraw the chart.
void C_NTickChart::vDrawCursor(bool bShow) {
    auto vXorLine = [](const int* a) {
        vSetWriteMode(1);
        vSetColor(11);
        vSetLineStyle(0, 0, 1);
        vDrawLine(a[0], a[1], a[2], a[3]);
        // Back to normal writing, or later drawing would be XORed as well.
        vSetWriteMode(0);
    };
    if (!bShow) {
        // The remembered line is taken off whatever the data say now.
        if (m_byCursorDrawn) vXorLine(m_aiCursorLine);
        m_byCursorDrawn = 0;
        return;
    }
    const T_Series* s = m_pMaster ? m_pMaster->m_oData.pSeries(kszMainSeries) : nullptr;
    if (!s || s->empty()) return;
    C_DataControl& c = *m_pControl;
    while (c.m_iCursor >= 0 && c.m_iCursor < c.m_iFirstVisible) {
        m_byScrolled = 1;
        const int iBefore = c.m_iFirstVisible;
        c.vScroll(-1);
        c.vComputeWindow();
        vTakeWindow();
        // When the window can't move further left, the cursor is pulled to its edge; without this
        // the loop would not end.
        if (c.m_iFirstVisible == iBefore) {
            c.m_iCursor = c.m_iFirstVisible;
            break;
        }
    }
    while (c.m_iCursor > c.m_iLastVisible) {
        m_byScrolled = 1;
        const int iBefore = c.m_iLastVisible;
        c.vScroll(+1);
        c.vComputeWindow();
        vTakeWindow();
        // The same stop at the right end.
        if (c.m_iLastVisible == iBefore) {
            c.m_iCursor = c.m_iLastVisible;
            break;
        }
    }
    auto it = s->find(c.m_iCursor);
    // An index without a point, such as -1, draws nothing, and a line already on screen stays.
    if (it == s->end()) return;
    const int x = m_oAxis.rScale().iTimeToX(it->second.iTime);
    // The old line comes off before the new one is drawn and its coordinates are overwritten.
    if (m_byCursorDrawn) vXorLine(m_aiCursorLine);
    const int a[4] = {x, m_iCursorTop, x, m_iCursorBottom};
    vXorLine(a);
    std::copy(a, a + 4, m_aiCursorLine);
    m_byCursorDrawn = 1;
}

void C_NTickChart::vCursorKey(int iCode) {
    if (m_byLayoutNeeded) vLayoutPanes();
    // Cleared before the move, so that a set flag further down stems from this key.
    m_byScrolled = 0;
    C_DataControl& c = *m_pControl;
    const T_Series* s = m_pMaster ? m_pMaster->m_oData.pSeries(kszMainSeries) : nullptr;
    const int n = m_pMaster ? m_pMaster->m_oData.iTickCount : 0;
    const bool bTicks = s && !s->empty() && n > 0;
    switch (iCode) {
    // The last point may lie before the last tick: with 100 ticks and a last point at 97, the
    // cursor goes to 97. Without points it becomes -1.
    case KEY_END: c.m_iCursor = bTicks ? std::min(n - 1, s->rbegin()->first) : -1; break;
    case KEY_HOME: c.m_iCursor = bTicks ? std::max(0, s->begin()->first) : -1; break;
    case KEY_LEFT: c.vMoveCursor(-1); break;
    case KEY_RIGHT: c.vMoveCursor(1); break;
    case kShiftLeft: c.vMoveCursor(-50); break;
    case kShiftRight: c.vMoveCursor(50); break;
    default: return;
    }
    if (m_byCursorShown) vDrawCursor(true);
    // Scrolling changed the window but not the panes, so they are drawn again, and vDraw puts the
    // cursor back on top.
    if (m_byScrolled) vDraw();
}

// Marks just the keys used here as handled; others return early and stay open for other receivers.
void C_NTickChart::vOnKey(N_GUI::T_GuiEvent* pEvent) {
    if (!pEvent || pEvent->bHandled || pEvent->iKind != N_GUI::GUI_EVENT_KEY) return;
    switch (pEvent->iCode) {
    case '+':
    case '-':
        m_pControl->vZoom(pEvent->iCode == '+' ? 1 : -1);
        // Zooming changes the window for all panes, so the whole chart is drawn.
        vDraw();
        break;
    case KEY_END:
    case KEY_HOME:
    case KEY_LEFT:
    case KEY_RIGHT:
    case kShiftLeft:
    case kShiftRight: vCursorKey(pEvent->iCode); break;
    default: return;
    }
    pEvent->bHandled = 1;
}

// -1 without a master pane; otherwise the control's index, which may be -1 as well.
int C_NTickChart::iGetCursorIndex() const { return m_pMaster ? m_pControl->m_iCursor : -1; }

// Asks the master's calculator; without a master the value is 0.
int C_NTickChart::iGetSubSeriesValue(int iIndex) {
    return m_pMaster && m_pMaster->m_pCalculator ? m_pMaster->m_pCalculator->iGetSubValue(iIndex) : 0;
}

}  // namespace N_ChartGUI
