/*
 * Passes the visible window on to a chart and its overlays, and paints the frame, plot, title and
 * captions around them. The plot rectangle must be set before vSetWindow, which derives the
 * drawing size from it and has the charts work out the range and scale that the later drawing
 * relies on. Drawing inside the plot or the caption column uses a viewport with its own origin,
 * while frames and cursor lines use full-screen coordinates, so methods switch the viewport on
 * entry and put it back. Cursor lines and marks are drawn in exclusive-or mode, so the same call
 * made again removes them.
 */
#include "chart/framework/ChartBox.h"

#include "chart/framework/PriceIndexedChart.h"
#include "chart/framework/TekChart.h"
#include "chart/framework/TekDoc.h"
#include "display/DrawApi.h"
#include "display/KeyFilter.h"
#include "display/TextFileViewer.h"
#include "display/TextOut.h"
#include "foundation/AppFolders.h"
#include "foundation/KeyCode.h"
#include "frame/ScreenHelpers.h"
#include "gui/Application.h"
#include "gui/Clock.h"
#include "gui/EditBox.h"
#include "gui/GuiEvent.h"
#include "gui/Lable.h"
#include "gui/TextBase.h"
#include "kernel/Commodity.h"
#include "platform/Big5.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// The box fill pattern of the drawing layer's title cells.
constexpr int kBoxFillPattern = 1;
}  // namespace

C_TEKCHART_BOX::C_TEKCHART_BOX()
    : m_pMarquee(std::make_unique<N_GUI::N_Controls::C_Marquee>()), m_pApp(std::make_unique<N_GUI::C_Application>()) {
    m_pApp->vAddControl(m_pMarquee.get());
}

// The application holds a plain pointer to the marquee, so it is unregistered while both still
// exist. The charts go first, before any other member.
C_TEKCHART_BOX::~C_TEKCHART_BOX() {
    m_pChart.reset();
    for (auto& p : m_apOverlays) p.reset();
    m_pApp->vRemoveControl(m_pMarquee.get());
}

// Passing null detaches the chart. Nothing is scaled or drawn here, so a new chart needs
// vSetWindow before vDraw.
std::unique_ptr<C_TEKCHART> C_TEKCHART_BOX::pSetChart(std::unique_ptr<C_TEKCHART> p) {
    std::swap(p, m_pChart);
    return p;
}

// The box takes the overlay over in any case: with an index outside 0 to 3 it is destroyed on
// return.
void C_TEKCHART_BOX::vSetOverlay(int i, std::unique_ptr<C_TEKCHART> p) {
    if (i >= 0 && i < 4) m_apOverlays[i] = std::move(p);
}

bool C_TEKCHART_BOX::bRunMarqueeTimer() {
    // The flag is set only by vDrawCaptions when a name is too long for its place, so otherwise
    // the timers don't run.
    if (!m_bMarqueeRunning) return false;
    m_pApp->vRunTimers();
    return true;
}

std::string C_TEKCHART_BOX::sMarqueeText() const { return m_bMarqueeRunning ? m_pMarquee->sScrollText() : std::string(); }

void C_TEKCHART_BOX::vViewport(int x1, int y1, int x2, int y2, int iClip) { N_Frame::vSetViewPortTV(x1, y1, x2, y2, iClip); }

// Back to screen coordinates over the whole screen with clipping off.
void C_TEKCHART_BOX::vResetViewport() { N_Frame::vSetViewPortTV(0, 0, iGetMaxX(), iGetScreenHeight() - 1, 0); }

void C_TEKCHART_BOX::vSetWindow(int iFirst, int iCount, bool bGrid, bool bValueLabels, bool bDateLabels,
                                bool bPercent, bool bLog) {
    // The frame takes one pixel on each side. With left 100 and right 300 the inside runs from 101
    // to 299, so its largest offset is 198.
    const int w = m_rcPlot.right - m_rcPlot.left - 2;
    const int h = m_rcPlot.bottom - m_rcPlot.top - 2;
    auto apply = [&](C_TEKCHART* p) {
        // The range of the visible bars comes first because the scale is fitted to it.
        p->vRecalcRange(iFirst, iCount);
        p->vCalcScale(w, h);
        p->vShowGridLines(bGrid);
        p->vShowValueLabels(bValueLabels);
        p->vShowDateLabels(bDateLabels);
    };
    auto options = [&](C_TEKCHART* p) {
        // Charts that are not price-indexed have no such options; they are left alone and the
        // answer is false.
        C_PRICE_INDEXED_CHART* pPrice = dynamic_cast<C_PRICE_INDEXED_CHART*>(p);
        if (!pPrice) return false;
        pPrice->vSetPriceOptions(bPercent, bLog);
        return true;
    };
    if (m_pChart) {
        apply(m_pChart.get());
        const int iKind = m_pChart->iGetDisplayKind();
        if ((iKind == 1 || iKind == -1) && options(m_pChart.get())) {
            // The log bit follows bLog only when the chart took the options; for any other chart
            // it keeps its former value.
            m_dwFlags = bLog ? (m_dwFlags | 2u) : (m_dwFlags & ~2u);
            // The first pass ran before the options were set, so range and scale are worked out
            // again with them.
            m_pChart->vRecalcRange(iFirst, iCount);
            m_pChart->vCalcScale(w, h);
        }
    }
    for (auto& p : m_apOverlays) {
        if (!p) continue;
        apply(p.get());
        options(p.get());
    }
}

void C_TEKCHART_BOX::vDrawTitle(bool bActive) {
    vResetViewport();
    vDrawRectangleColor(m_rcPlot.left, m_rcPlot.top, m_rcPlot.right, m_rcPlot.bottom, 6);
    const int fs = iGetFontSize();
    const int x1 = m_rcLabel.left, y1 = m_rcLabel.top, x2 = m_rcLabel.right, y2 = m_rcLabel.top + fs + 1;
    vSetFillStyle(kBoxFillPattern, bActive ? 4u : 0u);
    vDrawBar(x1, y1, x2, y2);
    vDrawRectangleColor(x1, y1, x2, y2, (bActive && kBoxFillPattern != 1) ? 4 : 15);
    if (!m_pChart) return;
    const std::string sName = m_pChart->sGetName();
    // Each byte counts as half a font size, so a double-byte character takes a full one. "VOL" at
    // size 16 is 24 wide; in a cell of 100 it starts 38 from the left.
    const int x = x1 + (x2 - x1 + 1 - static_cast<int>(sName.size()) * fs / 2) / 2;
    if (sName != "自定" && sName != "自設") vTextOut(x, y1 + 1, sName, 15);
    else vTextOut(x - fs / 2, y1 + 1, m_pChart->sGetDisplayName(), 15);
}

void C_TEKCHART_BOX::vDraw() {
    const int x1 = m_rcPlot.left + 1, y1 = m_rcPlot.top + 1, x2 = m_rcPlot.right - 1, y2 = m_rcPlot.bottom - 1;
    // Clipping stays off for the background, value axis and date grid, so these may reach past the
    // plot; it goes on before the lines, which must stay inside.
    vViewport(x1, y1, x2, y2, 0);
    vSetFillStyle(1, 0);
    vDrawBar(0, 0, x2 - x1, y2 - y1);
    if (m_pChart) m_pChart->vClearPlotLabels();
    for (auto& p : m_apOverlays)
        if (p) p->vClearPlotLabels();
    if (m_pChart) {
        m_pChart->vDrawValueAxis();
        m_pChart->vDrawDateGrid();
        vViewport(x1, y1, x2, y2, 1);
        m_pChart->vDrawLines();
    } else {
        vSetColor(15);
        vTextOut(0, 0, "圖表驅動器不存在", 15);
    }
    // Set again because the branch without a chart leaves clipping off. Overlays are drawn last
    // and so lie on top of the main chart's lines.
    vViewport(x1, y1, x2, y2, 1);
    for (auto& p : m_apOverlays)
        if (p) p->vDrawLines();
    vResetViewport();
}

void C_TEKCHART_BOX::vDrawCaptions(int iRecord, bool bTextMode, int iBottomReserve) {
    vResetViewport();
    const int fs = iGetFontSize();
    const int ts = iGetThirdFontSize() > 0 ? iGetThirdFontSize() : fs;
    // Starts just below the title cell: at font size 16 the cell ends at top + 17 and the captions
    // begin at top + 19.
    int y = fs + 3;
    const int ax1 = m_rcLabel.left, ay1 = m_rcLabel.top + y, ax2 = m_rcLabel.right,
              ay2 = m_rcLabel.bottom - iBottomReserve;
    // The marquee is stopped on each call and restarted only if the name needs it, otherwise the
    // timer would go on scrolling a name that is no longer shown.
    m_pMarquee->vSetText("");
    m_bMarqueeRunning = false;
    if (m_dwFlags & 1u) {
        vSetFillStyle(1, (m_dwFlags & 4u) ? 8u : 0u);
        vDrawBar(ax1, ay1, ax2, ay2);
        C_TEK_DOC* pDoc = m_pChart ? m_pChart->pDoc() : nullptr;
        if (pDoc && bTextMode) {
            const std::string sName = pDoc->m_oCommodity.sGetName();
            // Up to 8 bytes fit the 4 * ts pixels at the right edge and are drawn there,
            // right-aligned. Longer names scroll through a window of about that width.
            if (sName.size() < 9) {
                vTextOutThirdFont(m_rcLabel.right - static_cast<int>(sName.size()) * ts / 2, m_rcLabel.top + y, sName,
                                  15);
            } else {
                m_pMarquee->vSetRect(m_rcLabel.right - 4 * ts, m_rcLabel.top + y, 4 * ts - 2, ts);
                m_pMarquee->vSetFontSize(ts);
                m_pMarquee->vSetText(sName);
                m_pMarquee->vDraw();
                m_bMarqueeRunning = true;
            }
            y += ts;
        } else if (pDoc) {
            std::string sCode = pDoc->m_oCommodity.sGetCode();
            // Cut at a character boundary, so the code can't end in half a double-byte character.
            sCode.resize(N_Platform::uBig5CutPos(sCode, 80));
            vSetColor(15);
            vOutTextXY8x8(m_rcLabel.right - static_cast<int>(sCode.size()) * ts / 2, m_rcLabel.top + y, sCode);
            const int r = iGetResolutionClass();
            y += r == 1 ? 8 : r == 2 ? 9 : 10;
        }
    } else {
        vSetFillStyle(1, 0);
        vDrawBar(ax1, ay1, ax2, ay2);
    }
    if (!m_pChart || !m_pChart->pDoc()) return;
    const int o = m_pChart->iGetBarOffset();
    const int n = m_pChart->pDoc()->iGetRecordCount();
    int iShown;
    // The bar offset shifts the chart's records against the box's. With offset 5 and 100 records,
    // 104 shows record 99, 105 shows nothing, and 3, which lies before the first record, is passed
    // on as -1.
    if (o != 0) {
        if (iRecord >= n + o) return;
        iShown = (iRecord < o && o > 0) ? -1 : iRecord - o;
    } else {
        if (iRecord < 0 || iRecord >= n) return;
        iShown = iRecord;
    }
    // Begins below the commodity name or code, whose height was added to y, so the captions don't
    // overwrite it.
    vViewport(m_rcLabel.left, m_rcLabel.top + y, m_rcLabel.right, m_rcLabel.bottom - iBottomReserve, 1);
    m_pChart->vDrawCaptions(iShown, bTextMode ? 1 : 0, m_rcLabel.right - m_rcLabel.left);
    vResetViewport();
}

// The result is relative to the inside of the plot; without a chart it is 0.
double C_TEKCHART_BOX::dValueToY(float fValue) { return m_pChart ? m_pChart->dValueToY(fValue) : 0; }

// To erase a line, call again with the same value and colour before the scale or rectangle
// changes, since the row is calculated afresh each time.
void C_TEKCHART_BOX::vXorValueLine(float fValue, int iColour) {
    vResetViewport();
    vSetWriteMode(1);
    vSetColor(iColour);
    // Adding 0.5 rounds to the nearest row and the last 1 steps over the frame: top 50 and a value
    // at 20.6 give row 72.
    const int y = m_rcPlot.top + static_cast<int>(dValueToY(fValue) + 0.5) + 1;
    vDrawLine(m_rcPlot.left, y, m_rcPlot.right, y);
    vSetWriteMode(0);
}

void C_TEKCHART_BOX::vXorBarLine(int xOffset, int iColour) {
    vResetViewport();
    vSetWriteMode(1);
    vSetColor(iColour);
    const int x = m_rcPlot.left + xOffset + 1;
    // From the plot's top to its bottom, through whatever the plot holds.
    vDrawLine(x, m_rcPlot.top, x, m_rcPlot.bottom);
    // Left in exclusive-or mode, all later drawing would mix with what is already on the screen.
    vSetWriteMode(0);
}

// Marks, for each average line, the oldest bar its average at the cursor still includes. As with
// the cursor lines, an identical second call takes the marks away.
void C_TEKCHART_BOX::vDrawDeductionMarks(int xOffset, int p, int c) {
    if (!m_pChart || !m_pChart->pArgs()) return;
    const std::string sName = m_pChart->sGetName();
    int iMode;
    if (sName == "K" || sName == "布林") iMode = 2;
    else if (sName == "鏡射K") iMode = 1;
    else if (sName == "VOL") iMode = 0;
    else return;
    vResetViewport();
    vSetWriteMode(1);
    const int cx = m_rcPlot.left + xOffset + 1;
    // This chart gets a mark for its first line only.
    const int iLines = sName == "布林" ? 1 : m_pChart->pArgs()->iGetLineCount();
    for (int i = iLines - 1; i >= 0; --i) {
        const int iPeriod = m_pChart->pArgs()->iGetPeriod(i);
        // A damaged period never puts a mark to the right of the cursor.
        if (iPeriod < 1) continue;
        // Period 5 at 6 pixels a bar with the cursor on record 100 marks record 96, which lies 24
        // pixels to the left.
        const int x = cx - (iPeriod - 1) * p;
        const int iBar = c - iPeriod + 1;
        // Bars scrolled off the left edge or at or beyond the end of the view get no mark.
        if (x <= m_rcPlot.left || iBar >= m_pChart->iViewEnd()) continue;
        vSetColor(m_pChart->iGetLineColour(i));
        T_ScaledValue v{100, 0};
        m_pChart->vGetCursorValue(iBar, iMode, v);
        const int r = m_rcPlot.top + static_cast<int>(m_pChart->dValueToY(v.fValue) + 0.5);
        T_Point a[4];
        if (sName == "VOL") {
            int y = r - 7;
            // A volume mark sits above its value and points down. Too close to the top it is set
            // to a fixed place, where its upper edge is at top + 1, just inside the frame.
            if (y < m_rcPlot.top + 17) y = m_rcPlot.top + 11;
            a[0] = {x, y};
            a[1] = {x + p / 2, y - 10};
            a[2] = {x - p / 2, y - 10};
            a[3] = {x - 1, y - 1};
        } else {
            // On the other charts the mark sits below the value and points up.
            const int y = r + 7;
            a[0] = {x, y};
            a[1] = {x + p / 2, y + 10};
            a[2] = {x - p / 2, y + 10};
            a[3] = {x - 1, y + 1};
        }
        vDrawPolyline4(a);
    }
    vSetWriteMode(0);
}

std::string sChartHelpFile(int iChartId) {
    char sz[32];
    // Chart 221 gives "TEK0221.HLP"; shorter ids are filled with zeros to four digits.
    std::snprintf(sz, sizeof sz, "TEK%04d.HLP", iChartId);
    return sHelpFile(sz);
}

namespace {
constexpr int kUserChartId = 221;
constexpr int kCodeNotPassed = 0xFF70;

// The user chart's own help text over the whole screen: the title on the
// top row, its definition file on the bottom row, the text between them
// until ESC or the closing code; the screen is put back afterwards.
void vShowUserChartHelp(C_TEKCHART& rChart, const std::string& sTitle) {
    const int SW = iGetScreenWidth(), SH = iGetScreenHeight(), fs = iGetFontSize();
    // The title and file rows take 2 * fs + 1 pixels, so a lower screen would leave the text box
    // no height.
    if (SW <= 0 || SH <= 2 * fs + 1) return;
    std::vector<uint8_t> vSaved;
    // When no image size is available the buffer stays empty; the help is still shown, but the
    // screen isn't restored at the end.
    if (const int32_t n = lImageSize(0, 0, SW - 1, SH - 1); n > 0) {
        vSaved.assign(static_cast<size_t>(n), 0);
        vGetImage(0, 0, SW - 1, SH - 1, vSaved.data());
    }
    N_GUI::N_Controls::C_Lable oTitle, oFile;
    for (N_GUI::N_Controls::C_Lable* p : {&oTitle, &oFile}) p->vSetFontSize(fs);
    oTitle.vSetRect(0, 0, SW, fs);
    oTitle.vSetText(sTitle);
    oTitle.vSetTextColor(14);
    oFile.vSetRect(0, SH - fs - 1, SW, fs);
    oFile.vSetText(".\\" + rChart.sReadUserSetLabel());
    oFile.vSetTextColor(15);
    N_GUI::N_Controls::C_TextBox oText;
    oText.vSetFontSize(fs);
    oText.vSetRect(0, fs, SW, SH - 2 * fs - 1);
    if (N_GUI::N_Controls::C_TextBase* t = oText.pText()) t->vSetText(rChart.sGetHelpText(), t->iFindStyle("document.default"));
    oTitle.vDraw();
    oFile.vDraw();
    oText.vDraw();
    for (;;) {
        const int k = iWaitKey();
        if (k == KEY_ESC || k == KEY_CLOSING) break;
        // This code is dropped before it reaches the text box; every other key is handed over and
        // the text redrawn, which is how scrolling shows.
        if (k == kCodeNotPassed) continue;
        N_GUI::T_GuiEvent ev;
        ev.iKind = N_GUI::GUI_EVENT_KEY;
        ev.iCode = k;
        oText.vOnKey(&ev);
        oText.vDraw();
    }
    if (!vSaved.empty()) vPutImage(0, 0, vSaved.data());
}
}  // namespace

void C_TEKCHART_BOX::vShowHelp() {
    // A negative chart id has no help page.
    if (!m_pChart || m_pChart->iChartId() < 0) return;
    std::string sTitle = m_pChart->sGetName() + "指標說明";
    sTitle.resize(N_Platform::uBig5CutPos(sTitle, 79));
    // The user chart brings its help text with it; the others have a file named after their id.
    if (m_pChart->iChartId() == kUserChartId) {
        vShowUserChartHelp(*m_pChart, sTitle);
        return;
    }
    C_TextFileViewer oViewer;
    // If the viewer can't be set up with the file, nothing is shown and no error is reported.
    if (oViewer.bSetup(sChartHelpFile(m_pChart->iChartId()), sTitle.c_str(), 0, 0, iGetMaxX(), iGetScreenHeight() - 1,
                       0, false))
        oViewer.iRun(0);
}

void C_TEKCHART_BOX::vSetUserSetLabel(const std::string& sText) {
    if (m_pChart) m_pChart->vWriteUserSetLabel(sText);
}
