/*
 * Runs the price-volume screen: a candle chart and a volume chart on the left, a price list and a
 * panel on the right, and a title row that follows the bar cursor. The entry functions at the end
 * decide whether a commodity can be shown, build the screen and catch what it throws. iRun then
 * loops over polling ticks, refreshing the source, redrawing what the change bits name and
 * handling one key. Cursor, marked price and selected list row are kept in step, and the cursor
 * lines are taken off before the screen beneath them changes. Settings are read from a small file
 * on opening and written back after changes and on closing.
 */
#include "screens/statistics/PQScreen.h"

#include "chart/framework/ChartBox.h"
#include "chart/framework/GridRec.h"
#include "chart/framework/TekDoc.h"
#include "chart/indicators/VolumeChart.h"
#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "display/KeyNameTable.h"
#include "display/TextOut.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/IniFile.h"
#include "foundation/WholeFile.h"
#include "frame/HelpMenus.h"
#include "frame/MainMenu.h"
#include "frame/ScreenHelpers.h"
#include "gui/Application.h"
#include "gui/Clock.h"
#include "kernel/Commodity.h"
#include "platform/WinPath.h"
#include "screens/statistics/PQDataSource.h"
#include "screens/statistics/PQKChart.h"
#include "shell/IniRef.h"
#include "shell/ScreenCodes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace {

constexpr int kCursorColour = 5;
constexpr const char* kDummySection = "DUMMY";
constexpr const char* kTekGeneral = "通用/一般";

// The exponent is held to -8 to 8, so a strange decimals value cannot produce 0 or infinity as a
// divisor.
double dPQPow10(int d) { return std::pow(10.0, std::clamp(d, -8, 8)); }

void vPQFill(int x1, int y1, int x2, int y2, int iColour) {
    vSetFillStyle(1, static_cast<uint32_t>(iColour));
    vDrawBar(x1, y1, x2, y2);
}

void vFullView() { vSetViewPort(0, 0, iGetScreenWidth() - 1, iGetScreenHeight() - 1, 1); }

// "%.*f" with the point dropped and the decimals as small digits.
std::string sPQSmallDecimals(double d, int iDecimals) {
    char sz[48];
    std::snprintf(sz, sizeof sz, "%.*f", std::clamp(iDecimals, 0, 6), d);
    std::string s;
    bool bAfter = false;
    for (const char* p = sz; *p; ++p) {
        if (*p == '.') {
            bAfter = true;
            continue;
        }
        // Digits after the point are moved down by 32 in the character table, where '3' (51)
        // becomes 19. So 12.34 gives the plain digits 1 and 2 followed by the codes 19 and 20,
        // with no point between them.
        s += bAfter && *p >= '0' && *p <= '9' ? static_cast<char>(*p - 32) : *p;
    }
    return s;
}

// The code 0050 itself passes, while a longer code containing it, such as 00501, is refused.
bool bPQRefusedCode(const std::string& sCode) { return sCode.find("0050") != std::string::npos && sCode != "0050"; }

// "模擬K線" is set to 0 while the screen runs and written back however the
// entry returns.
class C_SimulatedBarsGuard {
public:
    C_SimulatedBarsGuard() : m_oRef(sTaskFile("TEK.INI").c_str(), true), m_oSection(m_oRef, kTekGeneral) {
        // Read before the entry is overwritten below. m_bHad tells a missing entry from one with
        // an empty text, which sIniGetText with its empty default cannot.
        m_sSaved = sIniGetText(C_IniKey(m_oSection, "模擬K線"), "");
        m_bHad = m_oRef.pFile() && m_oRef.pFile()->pGetValue("模擬K線", kTekGeneral) != nullptr;
        bIniSetValue(C_IniKey(m_oSection, "模擬K線"), "0");
    }
    ~C_SimulatedBarsGuard() { bIniSetValue(C_IniKey(m_oSection, "模擬K線"), m_bHad ? m_sSaved.c_str() : nullptr); }

private:
    // Declared before m_oSection, which is built from it; members are constructed in this order.
    C_IniRef m_oRef;
    C_IniSection m_oSection;
    std::string m_sSaved;
    bool m_bHad = false;
};

}  // namespace

// Checks the size, the head value and the eight tag bytes before t is touched, so a refused record
// leaves the caller's t as it was. The bytes are copied out first, which spares p any need of
// alignment.
bool bParsePQSave(const void* p, size_t uSize, T_PQ_SAVE& t) {
    if (!p || uSize < sizeof(T_PQ_SAVE)) return false;
    T_PQ_SAVE r;
    std::memcpy(&r, p, sizeof r);
    if (r.wHead != 256 || std::memcmp(r.acTag, "PQCONFIG", 8) != 0) return false;
    t = r;
    return true;
}

// Brings each setting into the range that the dialog and the charts accept. The bar count passes
// unchanged, as vFitBars ignores a count that is not positive or does not fit the plot.
T_PQ_SAVE tClampPQSave(const T_PQ_SAVE& t) {
    T_PQ_SAVE r = t;
    r.sMode = static_cast<int16_t>(std::clamp<int>(t.sMode, 0, 2));
    r.sDecayRate = static_cast<int16_t>(std::clamp<int>(t.sDecayRate, 0, 100));
    r.sDecayDays = static_cast<int16_t>(std::clamp<int>(t.sDecayDays, 0, 90));
    r.asPeriod[0] = static_cast<int16_t>(std::clamp<int>(t.asPeriod[0], 1, 90));
    r.asPeriod[1] = static_cast<int16_t>(std::clamp<int>(t.asPeriod[1], 1, 90));
    r.sLines = static_cast<int16_t>(std::clamp<int>(t.sLines, 0, 2));
    return r;
}

// ---- construction and layout ---------------------------------------------------------

FO_PQ_SCREEN::FO_PQ_SCREEN(const C_Commodity& o, T_PQ_DATE_RANGE* pRange, I_PQScreenServices& rServices)
    : m_rServices(rServices), m_pCallerRange(pRange) {
    // Created before vInit, because the chart sections made there refer to it.
    m_pSettingsRef = std::make_unique<C_IniRef>();
    m_pSource = std::make_unique<C_PQ_SOURCE>(o, rServices.pScreenTickList());
    vInit();
}

FO_PQ_SCREEN::FO_PQ_SCREEN(std::unique_ptr<C_PQ_SOURCE> pSource, T_PQ_DATE_RANGE* pRange, I_PQScreenServices& rServices)
    : m_rServices(rServices), m_pCallerRange(pRange) {
    m_pSettingsRef = std::make_unique<C_IniRef>();
    m_pSource = std::move(pSource);
    vInit();
}

// The time of the cursor's bar goes back to the caller first, while the day document still exists.
// The marquee is then taken off the application before either is destroyed. The source goes last,
// since the K chart in the first box holds a plain pointer to it.
FO_PQ_SCREEN::~FO_PQ_SCREEN() {
    if (m_pCallerRange) {
        T_GRID_REC r;
        C_TEK_DOC* pDoc = m_pSource ? m_pSource->pGetDayDoc() : nullptr;
        const int i = iCursorBar();
        if (pDoc && i >= 0 && i < pDoc->iGetRecordCount()) m_pCallerRange->lCursorTime = pDoc->pGetRecord(&r, i)->lTime;
    }
    if (m_pApp && m_pMarquee) m_pApp->vRemoveControl(m_pMarquee.get());
    m_pView.reset();
    m_pBox0.reset();
    m_pBox1.reset();
    m_pSource.reset();
}

C_PQ_KCHART* FO_PQ_SCREEN::pPQKChart() const {
    // The cast holds because vBuildKChart is what puts a chart in this box, and it puts a
    // C_PQ_KCHART there.
    return m_pBox0 ? static_cast<C_PQ_KCHART*>(m_pBox0->pChart()) : nullptr;
}

int FO_PQ_SCREEN::iKey(const char* pszName) const { return iKeyNameToCodeSafe(pszName); }

// The order matters: the layout gives vFitBars its plot width, the bar count is needed for the box
// windows, and the marked price must be set before the view is made, as the view selects its row
// from it.
void FO_PQ_SCREEN::vInit() {
    if (m_pCallerRange) m_tRange = *m_pCallerRange;
    m_pBox0 = std::make_unique<C_TEKCHART_BOX>();
    m_pBox1 = std::make_unique<C_TEKCHART_BOX>();
    m_pMarquee = std::make_unique<N_GUI::N_Controls::C_Marquee>();
    m_pApp = std::make_unique<N_GUI::C_Application>();
    m_pApp->vAddControl(m_pMarquee.get());
    {
        // Kept in a block of its own so that this INI reference is released before the rest is
        // built.
        C_IniRef oTek(sTaskFile("TEK.INI").c_str());
        const std::string s = sIniGetText(C_IniKey(C_IniSection(oTek, kTekGeneral), "滑鼠作用"), "1");
        m_bMouseOn = std::atoi(s.c_str()) != 0;
    }
    vLayout();
    C_TEK_DOC* pDoc = m_pSource->pGetDayDoc();
    m_iBars = pDoc ? pDoc->iGetRecordCount() : 0;
    vTakeLimits();
    T_IniSectionRef tSection(*m_pSettingsRef, kDummySection);
    bIniSetValue2(tSection, "參數 VOL", "0");
    vBuildKChart();
    m_pBox1->pSetChart(std::make_unique<C_VOLUME>(pDoc, tSection, nullptr, -1, "VOL"));
    vComputeCharts();
    pPQKChart()->vComputeAverageLines(m_tSettings.asPeriod[0], m_tSettings.asPeriod[1]);
    pPQKChart()->vSetLineCount(m_tSettings.sLines);
    // The cursor counts bars from the right edge: 1 is the newest bar shown, and larger numbers
    // are older.
    m_iCursor = 1;
    vFitBars(50);
    vSetBoxWindows();
    // The view selects the row of the marked price: the newest close.
    if (pDoc && m_iBars > 0) {
        T_GRID_REC r;
        m_tMarked = T_ScaledValue{100, pDoc->pGetRecord(&r, m_iBars - 1)->fClose};
    }
    m_pView = pNewPQView(PQ_ACCUMULATED, *this, nullptr);
    m_pView->vSetListRect(m_rcList);
    m_pView->vSetPanelRect(m_rcPanel);
    m_pView->vRecompute();
    vMarkSelected();
}

// The day document takes the limits from its live columns when they change;
// until then the current record's limits stand in, so that the levels have
// their bounds from the first draw.
void FO_PQ_SCREEN::vTakeLimits() {
    C_TEK_DOC* pDoc = m_pSource->pGetDayDoc();
    // One limit that is not 0 is enough to leave both alone, so values the document already has
    // are not overwritten.
    if (!pDoc || pDoc->m_iLimitUp != 0 || pDoc->m_iLimitDown != 0) return;
    int32_t lUp = 0, lDown = 0;
    if (!m_rServices.bGetLimits(*m_pSource->pGetCommodity(), lUp, lDown)) return;
    pDoc->m_iLimitUp = lUp;
    pDoc->m_iLimitDown = lDown;
}

// Works from the right and bottom edges inward. On 1024 x 768 with font 24, the view is max(478,
// 349) = 478 pixels wide and starts at 546, the charts end at 480, and the value labels stand
// between them from 482 to 543. The lower boxes are max(186, 133) = 186 high and start at 581. The
// two minimum sizes grow with the font, so that the list and panel texts keep their room.
void FO_PQ_SCREEN::vLayout() {
    const int fs = iGetFontSize() > 0 ? iGetFontSize() : 16;
    m_R = iGetScreenWidth() - 1;
    m_B = iGetScreenHeight() - 1;
    m_T = fs + 5;
    const int W0 = std::max(fs * 29 / 2 + 1, 315), H0 = std::max(fs * 31 / 4, fs + 109);
    const int iViewWidth = std::max((m_R - 64) / 2 - 1, W0);
    m_iViewLeft = m_R - iViewWidth + 1;
    m_iChartsRight = m_R - iViewWidth - 65;
    m_iLowerTop = m_B - H0;
    m_pBox0->m_rcPlot = T_BoxRect{0, m_T, m_iChartsRight, m_iLowerTop - 10};
    m_pBox0->m_rcLabel = T_BoxRect{m_iChartsRight + 2, m_T, m_iViewLeft - 3, m_iLowerTop - 10};
    m_pBox1->m_rcPlot = T_BoxRect{0, m_iLowerTop, m_iChartsRight, m_B};
    m_pBox1->m_rcLabel = T_BoxRect{m_iChartsRight + 2, m_iLowerTop, m_iViewLeft - 3, m_B};
    m_rcList = T_PQ_RECT{static_cast<int16_t>(m_iViewLeft), static_cast<int16_t>(m_T), static_cast<int16_t>(m_R),
                         static_cast<int16_t>(m_iLowerTop - 6)};
    m_rcPanel = T_PQ_RECT{static_cast<int16_t>(m_iViewLeft), static_cast<int16_t>(m_iLowerTop),
                          static_cast<int16_t>(m_R), static_cast<int16_t>(m_B)};
}

// Replaces the chart in the first box by a new one. Its constructor builds the daily averages, but
// the average lines, the line count, vCompute and the window have to be applied again by the
// caller.
void FO_PQ_SCREEN::vBuildKChart() {
    T_IniSectionRef tSection(*m_pSettingsRef, kDummySection);
    bIniSetValue2(tSection, "參數 K", "0");
    auto p = std::make_unique<C_PQ_KCHART>(m_pSource.get(), tSection);
    // The screen's font, at most the largest size a chart writes in (32):
    // the 40 of 1280 x 1024 cut the value labels at the box's margin and ran
    // them over the chart's name box.
    const int fs = std::min(iGetFontSize() > 0 ? iGetFontSize() : 16, 32);
    p->vSetCharSize(fs, fs / 2);
    m_pBox0->pSetChart(std::move(p));
}

void FO_PQ_SCREEN::vComputeCharts() {
    for (C_TEKCHART_BOX* p : {m_pBox0.get(), m_pBox1.get()})
        if (p->pChart()) p->pChart()->vCompute(0);
}

void FO_PQ_SCREEN::vSetBoxWindows() {
    // The window ends at bar m_iBars - 1 and begins at bar 0 when fewer bars exist than fit.
    const int iFirst = std::max(0, m_iBars - m_iShown);
    m_pBox0->vSetWindow(iFirst, m_iShown, false, true, false, false, false);
    m_pBox1->vSetWindow(iFirst, m_iShown, false, true, false, false, false);
}

// Fits at least m bars by choosing a whole number of pixels per bar and then filling the plot. In
// a width of 478, m = 50 gives 9 pixels a bar and 53 bars shown. A count above the width would
// give 0 pixels, and the current number of bars then stays.
void FO_PQ_SCREEN::vFitBars(int m) {
    const int w = m_pBox0->m_rcPlot.right - m_pBox0->m_rcPlot.left - 2;
    if (m <= 0) return;
    const int p = w / m;
    if (p == 0) return;
    m_iShown = w / p;
    vClampCursor();
}

void FO_PQ_SCREEN::vClampCursor() {
    int iMax = m_iShown;
    // Within a date range the cursor is also held to the bars there are: 30 bars in a window of 53
    // allow positions 1 to 30.
    if (m_tRange.sStart > 0) iMax = std::min(iMax, std::max(1, m_iBars - std::max(0, m_iBars - m_iShown)));
    if (m_iCursor <= 0) m_iCursor = 1;
    if (m_iCursor > iMax) m_iCursor = iMax;
}

T_PQ_SAVE FO_PQ_SCREEN::tSaveRecord() const {
    T_PQ_SAVE t = m_tSettings;
    t.wHead = 256;
    std::memcpy(t.acTag, "PQCONFIG", 8);
    t.sMode = static_cast<int16_t>(m_iMode);
    // While a date range is on, the number of bars from before it is saved, so the fit made for
    // the range does not become the lasting setting.
    t.sBars = static_cast<int16_t>(m_tRange.sStart > 0 ? m_iShownBeforeRange : m_iShown);
    return t;
}

void FO_PQ_SCREEN::vTakeSaved(const T_PQ_SAVE& tSaved) {
    // Clamped first, because the mode picks which view class is made and a value outside 0 to 2
    // has none.
    const T_PQ_SAVE t = tClampPQSave(tSaved);
    vSetView(t.sMode);
    vFitBars(t.sBars);
    vClampCursor();
    vSetBoxWindows();
    m_tSettings = t;
    // The view was computed in vSetView under the earlier settings and bar count, so it is
    // computed again now that both have changed.
    m_pView->vRecompute();
    vApplySettings();
}

// Carries m_tSettings over to the charts: a new K chart, its window, its lines and, in the
// accumulated view, the levels. The view's own list is not recomputed here; the callers do that
// with vRecompute.
void FO_PQ_SCREEN::vApplySettings() {
    vBuildKChart();
    vComputeCharts();
    vSetBoxWindows();
    C_PQ_KCHART* p = pPQKChart();
    p->vComputeAverageLines(m_tSettings.asPeriod[0], m_tSettings.asPeriod[1]);
    p->vSetLineCount(m_tSettings.sLines);
    // The mode test is what makes this cast valid: m_iMode and the class of m_pView are changed
    // together in vSetView.
    if (m_iMode == PQ_ACCUMULATED) static_cast<C_PQ_ACCU_VIEW*>(m_pView.get())->vComputeLevels();
}

void FO_PQ_SCREEN::vSetView(int iMode) {
    // The new view is made with the old one at hand, so the old one must stay alive until the call
    // returns; the move after it then destroys it.
    std::unique_ptr<C_PQ_STOCK_VIEW> p = pNewPQView(iMode, *this, m_pView.get());
    m_pView = std::move(p);
    m_iMode = iMode;
    m_pView->vRecompute();
}

// The marked price follows the view's selection.
void FO_PQ_SCREEN::vMarkSelected() {
    const int d = iPQPriceDecimals(m_pSource.get());
    // The view's price is a whole number scaled by the decimals: 10025 with 2 decimals marks
    // 100.25.
    m_tMarked = T_ScaledValue{100, static_cast<float>(m_pView->iSelectedPrice() / dPQPow10(d))};
}

// The price asked for just steers the selection. The mark ends on the price of the row the view
// chose, which may differ from f.
void FO_PQ_SCREEN::vMarkPrice(float f) {
    m_tMarked = T_ScaledValue{100, f};
    m_pView->vSelectScreenPrice();
    vMarkSelected();
}

// ---- drawing ---------------------------------------------------------------------------

int FO_PQ_SCREEN::iCursorX() const {
    const int w = m_pBox0->m_rcPlot.right - m_pBox0->m_rcPlot.left;
    const int p = m_iShown > 0 ? (w - 1) / m_iShown : 0;
    // The middle of the cursor's slot, counted from the left. With a plot width of 480, 53 bars
    // shown and at least as many present, a slot is 9 pixels: cursor 1 gives 4 + 9 * 52 - 1 = 471
    // and cursor 53 gives 3. With fewer bars than fit, the newest one stands further left.
    return p / 2 + p * (std::min(m_iShown, m_iBars) - m_iCursor) - 1;
}

void FO_PQ_SCREEN::vShowCursors(bool bOn) {
    // The lines are drawn by XOR, so a second drawing removes them. Repeating the same state must
    // therefore draw nothing, or the lines would flip.
    if (bOn == m_bCursorsShown) return;
    if (bOn) {
        // The position and value are kept as drawn, so that removing the lines hits the same
        // pixels even after the cursor or the mark has moved.
        m_iShownX = iCursorX();
        m_fShownMark = m_tMarked.oNormalized().fValue;
    }
    if (m_iBars > 0) {
        m_pBox0->vXorBarLine(m_iShownX, kCursorColour);
        m_pBox1->vXorBarLine(m_iShownX, kCursorColour);
        m_pBox0->vXorValueLine(m_fShownMark, kCursorColour);
    }
    m_bCursorsShown = bOn;
}

void FO_PQ_SCREEN::vDrawBoxes() {
    // The lines are removed before the boxes are painted, and stay off on return; the caller shows
    // them again when the rest is drawn.
    vShowCursors(false);
    m_bCursorsShown = false;
    for (C_TEKCHART_BOX* p : {m_pBox0.get(), m_pBox1.get()}) {
        p->vDraw();
        p->vDrawTitle(false);
        p->vDrawCaptions(iCursorBar(), false, 0);
    }
    vFullView();
}

// Draws the fixed parts of the title row and sets the column positions that vDrawTitleValues uses,
// so it has to run before that method does.
void FO_PQ_SCREEN::vDrawTitle() {
    vFullView();
    const int fs = iGetFontSize() > 0 ? iGetFontSize() : 16;
    vPQFill(0, 0, m_R, m_T - 1, 0);
    N_Frame::T_LogoBox tLogo;
    N_Frame::vDrawLogoBox(tLogo, 0, 0, 0);
    m_iLogoRight = tLogo.tRect.right;
    std::string sName = m_pSource->pGetDayDoc() ? m_pSource->pGetDayDoc()->m_oCommodity.sGetName() : std::string();
    if (sName.empty()) sName = m_pSource->pGetCommodity()->sGetCode();
    const int xName = 3 * fs + 1;
    int iNameWidth;
    // Eight bytes fill the four font widths set aside for a name; a longer one runs in the marquee
    // of that width.
    m_bScrollName = sName.size() > 8;
    if (m_bScrollName) {
        iNameWidth = 4 * fs;
        m_pMarquee->vSetRect(xName, 1, 4 * fs, fs);
        m_pMarquee->vSetFontSize(fs);
        m_pMarquee->vSetTextColor(14, 0);
        m_pMarquee->vSetText(sName);
        m_pMarquee->vDraw();
    } else {
        iNameWidth = static_cast<int>(sName.size()) * fs / 2;
        vTextOut(xName, 1, sName, 14);
    }
    // With font 24, a right edge of 1023 and a name of 4 bytes, the name is 48 wide, the columns
    // start at 168 + 48 = 216 and stand 808 / 5 = 161 apart.
    m_iColumnStart = 7 * fs + iNameWidth;
    m_iColumnPitch = (m_R - m_iColumnStart + 1) / 5;
    static const char* const apszHead[5] = {"收", "開", "高", "低", "量"};
    for (int i = 0; i < 5; ++i) vTextOut(m_iColumnStart + i * m_iColumnPitch, 1, apszHead[i], 7);
    vDrawTitleValues();
}

void FO_PQ_SCREEN::vDrawTitleValues() {
    vFullView();
    const int fs = iGetFontSize() > 0 ? iGetFontSize() : 16;
    C_TEK_DOC* pDoc = m_pSource->pGetDayDoc();
    const int i = iCursorBar();
    const int xDate = m_iColumnStart - 4 * fs;
    // The date and the five value fields are cleared before the bar is looked up, so a cursor
    // without a bar leaves them blank instead of showing the previous bar's values.
    vPQFill(xDate, 1, m_iColumnStart - 1, fs, 0);
    for (int c = 0; c < 5; ++c) {
        const int x = m_iColumnStart + c * m_iColumnPitch + fs;
        vPQFill(x, 1, std::min(m_R, m_iColumnStart + (c + 1) * m_iColumnPitch - 1), fs, 0);
    }
    if (!pDoc || i < 0 || i >= pDoc->iGetRecordCount()) return;
    T_GRID_REC r;
    pDoc->pGetRecord(&r, i);
    vTextOut(xDate, 1, pDoc->sGetBarDateText(i), 6);
    const int d = m_pSource->iGetDecimals();
    const float af[4] = {r.fClose, r.fOpen, r.fHigh, r.fLow};
    for (int c = 0; c < 4; ++c)
        vTextOut(m_iColumnStart + c * m_iColumnPitch + fs, 1, sPQSmallDecimals(af[c], d), 14);
    std::string sVolume;
    // A whole volume is written without decimals, any other with two in small digits.
    if (r.fVolume == std::floor(r.fVolume)) {
        char sz[32];
        std::snprintf(sz, sizeof sz, "%.0f", static_cast<double>(r.fVolume));
        sVolume = sz;
    } else {
        sVolume = sPQSmallDecimals(r.fVolume, 2);
    }
    if (sVolume.size() > 7) sVolume.resize(7);
    vTextOut(m_iColumnStart + 4 * m_iColumnPitch + fs, 1, sVolume, 14);
}

void FO_PQ_SCREEN::vDrawViewAll() {
    m_pView->vDrawPanelFrame();
    m_pView->vDrawList();
    m_pView->vDrawPanel();
}

void FO_PQ_SCREEN::vDrawAll() {
    vFullView();
    vPQFill(0, 0, m_R, m_B, 0);
    // The fill has wiped the cursor lines away. Without this reset, vDrawBoxes would try to remove
    // them by XOR and so draw them onto the cleared screen.
    m_bCursorsShown = false;
    vDrawTitle();
    vDrawBoxes();
    vDrawViewAll();
    vShowCursors(true);
}

// ---- the loop ----------------------------------------------------------------------------

int FO_PQ_SCREEN::iRun() {
    C_TEK_DOC* pDoc = m_pSource->pGetDayDoc();
    if (pDoc && m_rServices.bIsDynamicSectorIndex(pDoc->m_oCommodity)) return SCREEN_STOCK_TICK;
    vDrawAll();
    vTraceToday("IN");
    int k = 0;
    for (;;) {
        m_pApp->vRunTimers();
        m_rServices.vPollTicks();
        const int iBits = m_pSource->iRefresh();
        // Tried again on any change, as the limits may have been unavailable when the screen was
        // built; it does nothing once either limit is set.
        if (iBits) vTakeLimits();
        if (iBits & 2) {
            // Taken off before the bar count or the chart scale changes, since the lines belong to
            // the picture still on the screen.
            vShowCursors(false);
            // Under a date range the count stays at the end of the range, so new bars do not shift
            // the window.
            m_iBars = m_pSource->pGetDayDoc() && m_tRange.sStart <= 0 ? m_pSource->pGetDayDoc()->iGetRecordCount() : m_iBars;
            vComputeCharts();
            // Today's bar joins the daily averages once the document has it.
            if (C_PQ_KCHART* p = pPQKChart(); p && static_cast<int>(p->rDays().size()) + std::max(0, p->iFirstHistoryBar()) <
                                                       m_pSource->pGetDayDoc()->iGetRecordCount()) {
                p->vBuildDailyAverage();
                // The rebuild above leaves the line values at 0, so the two lines have to be
                // computed anew.
                p->vComputeAverageLines(m_tSettings.asPeriod[0], m_tSettings.asPeriod[1]);
            }
            vSetBoxWindows();
            vDrawBoxes();
            vDrawTitleValues();
        }
        if (iBits & 1) {
            vShowCursors(false);
            m_pView->vRecompute();
            // The levels are computed after vRecompute, so that they rest on the new distribution.
            if (m_iMode == PQ_ACCUMULATED) static_cast<C_PQ_ACCU_VIEW*>(m_pView.get())->vComputeLevels();
            m_pView->vDrawList();
            m_pView->vDrawPanel();
        }
        // Has no effect in a pass that changed nothing, because the lines are still on.
        vShowCursors(true);
        if (k == KEY_ESC || k == KEY_CLOSING) break;
        if (k) {
            int iResult = 0, r;
            // The handler's result steers the loop: 1 runs the key, possibly replaced, once more;
            // 2 leaves for the stock tick screen; 3 leaves with the code in iResult; anything else
            // stays.
            while ((r = iOnKey(&k, &iResult)) == 1) {
            }
            if (r == 2 || r == 3) {
                vTraceToday("OUT");
                return r == 2 ? SCREEN_STOCK_TICK : iResult;
            }
        }
        k = m_rServices.iPollKey();
    }
    vTraceToday("OUT");
    return SCREEN_STOCK_TICK;
}

// "[分價量表] IN 2330 價位[n] 量[v]": today's distribution, so that a run can
// tell the live day grew while the screen was open.
void FO_PQ_SCREEN::vTraceToday(const char* pszWhen) {
    std::vector<T_PQ_ITEM> v;
    m_pSource->iGetDayPQ(m_pSource->iTradeDay(), v);
    // Summed in 64 bits, as the volumes of many prices may pass 32 bits together.
    long long llVolume = 0;
    for (const T_PQ_ITEM& t : v) llVolume += t.lVolume;
    iBugOut(0, "[分價量表] %s %s 價位[%d] 量[%lld]", pszWhen, m_pSource->pGetCommodity()->sGetCode().c_str(),
            static_cast<int>(v.size()), llVolume);
}

// Clamps the new position first and returns if it equals the old one, so a key at the edge redraws
// nothing. Otherwise it erases what belongs to the old bar, moves, and redraws the title, the
// list, the panel and the captions.
void FO_PQ_SCREEN::vMoveCursor(int iNew) {
    const int iOld = m_iCursor;
    m_iCursor = iNew;
    vClampCursor();
    if (m_iCursor == iOld) return;
    const int iKept = m_iCursor;
    // The old position is put back while its day bars and cursor lines are removed, because
    // drawDayBars works from this screen's current state.
    m_iCursor = iOld;
    if (m_iMode == PQ_ACCUMULATED) static_cast<C_PQ_ACCU_VIEW*>(m_pView.get())->drawDayBars(false);
    vShowCursors(false);
    m_iCursor = iKept;
    vDrawTitleValues();
    T_GRID_REC r;
    C_TEK_DOC* pDoc = m_pSource->pGetDayDoc();
    const int i = iCursorBar();
    // The new bar's high becomes the mark. The view loads the day, and vMarkSelected then settles
    // the mark on the price of the selected row.
    if (pDoc && i >= 0 && i < pDoc->iGetRecordCount()) m_tMarked = T_ScaledValue{100, pDoc->pGetRecord(&r, i)->fHigh};
    m_pView->vLoadDay();
    vMarkSelected();
    // The list again: the new day's bars and the selection that followed
    // the marked price.
    m_pView->vDrawList();
    m_pView->vDrawPanel();
    for (C_TEKCHART_BOX* p : {m_pBox0.get(), m_pBox1.get()}) p->vDrawCaptions(iCursorBar(), false, 0);
    vShowCursors(true);
}

// Tells the caller whether it may leave for the chosen commodity; on true the navigator already
// stands on it. A null choice, a refused code or a negative record state keeps this screen open.
bool FO_PQ_SCREEN::bTakeCommodity(const C_Commodity* p) {
    if (!p) return false;
    if (bPQRefusedCode(p->sGetCode())) {
        m_rServices.vShowRefusal("此商品不支援此功能", 2000);
        return false;
    }
    if (m_rServices.iCurrentRecordState(*p) < 0) return false;
    m_rServices.vSetNavigatorCommodity(*p);
    return true;
}

// Turns the date range on or off; sStart above 0 means it is on. Turning it on narrows the bars to
// the chosen days, and turning it off brings back the full bar count and the earlier zoom. A
// cancelled choice changes nothing.
void FO_PQ_SCREEN::vToggleRange() {
    if (m_tRange.sStart <= 0) {
        int32_t a = 0, b = 0;
        if (!m_rServices.bChooseDateRange(*m_pSource->pGetCommodity(), a, b)) return;
        if (a > b) std::swap(a, b);
        m_tRange.sStart = static_cast<int16_t>(a);
        m_tRange.uEnd = static_cast<uint16_t>(b);
        // Kept before the fit below changes m_iShown; both tSaveRecord and the way back out of the
        // range read it.
        m_iShownBeforeRange = m_iShown;
        C_TEK_DOC* pDoc = m_pSource->pGetDayDoc();
        int iFirst = -1, iLast = -1;
        T_GRID_REC r;
        // Finds the first bar on or after the start day and the last bar on or before the end day,
        // so either end may fall on a day without a bar.
        for (int i = 0; pDoc && i < pDoc->iGetRecordCount(); ++i) {
            const int32_t iDay = pDoc->pGetRecord(&r, i)->lTime / 86400;
            if (iDay >= a && iFirst < 0) iFirst = i;
            if (iDay <= b) iLast = i;
        }
        // The count ends just after the range's last bar, which makes that bar the newest one
        // shown. A range over bars 40 to 69 gives m_iBars = 70 and asks for 30 bars; a plot width
        // of 478 then fits 31.
        if (iLast >= 0) m_iBars = iLast + 1;
        vFitBars(iFirst >= 0 && iLast >= iFirst ? iLast - iFirst + 1 : m_iShown);
        vClampCursor();
    } else {
        m_tRange.sStart = 0;
        m_tRange.uEnd = 0;
        m_iBars = m_pSource->pGetDayDoc() ? m_pSource->pGetDayDoc()->iGetRecordCount() : 0;
        vFitBars(m_iShownBeforeRange);
    }
    vSetBoxWindows();
    m_pView->vRecompute();
    if (m_iMode == PQ_ACCUMULATED) static_cast<C_PQ_ACCU_VIEW*>(m_pView.get())->vComputeLevels();
    vMarkSelected();
    vDrawAll();
}

// Shows the function menu and yields the key of the chosen row, or 0 for none. With bPost the key
// goes back into the queue and reaches iRun as if typed; without it the caller handles the key
// itself.
int FO_PQ_SCREEN::iRunFunctionMenu(int x, int y, bool bPost) {
    for (;;) {
        // Each row on a line of its own, the first after the menu's head.
        constexpr auto row = [](const char* pszKey, const char* pszText, unsigned uWhen = 0, const char* pszLead = "",
                                const char* pszHotKey = nullptr) {
            return N_Frame::T_HelpMenuRow{pszKey, pszHotKey, pszText, pszLead, " ", uWhen, N_Frame::E_HelpMenuRow::Item, "\n"};
        };
        constexpr unsigned kMouseOn = 1, kMouseOff = 2;
        static const N_Frame::T_HelpMenuRow kRows[] = {
            row("ESC", "返回", 0, "\n"),
            row("A_F10", "加入自選股"),
            row("F2", "大盤走勢"),
            row("F4", "報價畫面"),
            row("F5", "九/ 十九類股走勢"),
            row("F6", "大盤分時明細"),
            row("F7", "潮汐分析圖"),
            row("F8", "日線技術分析"),
            row("F9", "分線技術分析"),
            row("F10", "價量參數設定"),
            row("T", "日期區間設定"),
            row("+", "增加分析時段"),
            row("-", "減少分析時段"),
            row("HIDE_MOUSE_ON_KCHART", "關閉滑鼠K線移動", kMouseOn, "", ""),
            row("HIDE_MOUSE_ON_KCHART", "開啟滑鼠K線移動", kMouseOff, "", ""),
            row("TAB", "切換當日分價分量"),
            row("?", "查詢個股"),
            row("C_B", "即時資料補送"),
        };
        // The two mouse rows share one key, and the bit passed here picks the one whose text fits
        // the present setting.
        const std::string s = N_Frame::sHelpMenuText(kRows, true, m_bMouseOn ? kMouseOn : kMouseOff);
        const int k = m_rServices.iRunMenu(s, x, y);
        if (k == 0) return 0;
        if (bPost) {
            m_rServices.vPostKey(k);
            return 0;
        }
        return k;
    }
}

int FO_PQ_SCREEN::iOnMouse(int k, int* pResult) {
    int x = 0, y = 0;
    if (!m_rServices.bMousePos(x, y)) return 0;
    auto inside = [&](const T_BoxRect& r) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; };
    auto insidePQ = [&](const T_PQ_RECT& r) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; };
    if (k == MOUSE_LBUTTON_DOWN) {
        // The setting governs the single click that moves the cursor; double clicks and the right
        // button work regardless.
        if (!m_bMouseOn) return 0;
        for (C_TEKCHART_BOX* p : {m_pBox0.get(), m_pBox1.get()}) {
            if (!inside(p->m_rcPlot)) continue;
            const int w = p->m_rcPlot.right - p->m_rcPlot.left - 2;
            if (w <= 0) return 0;
            // Scales the click to a bar and counts from the right. With 53 bars in a width of 478,
            // x = 0 gives 53 and x = 478 gives 0, which vMoveCursor raises to 1.
            vMoveCursor(m_iShown - (x - p->m_rcPlot.left) * m_iShown / w);
            return 0;
        }
        return 0;
    }
    // A double click is turned into the key for the area hit, the logo, the list or the panel, and
    // takes the same path as that key. Elsewhere it does nothing.
    if (k == MOUSE_LBUTTON_DBLCLK) {
        int iKey = 0;
        if (x <= m_iLogoRight && y < m_T) iKey = KEY_F1;
        else if (insidePQ(m_rcList)) iKey = KEY_TAB;
        else if (insidePQ(m_rcPanel)) iKey = KEY_F10;
        if (!iKey) return 0;
        return iOnKey(&iKey, pResult);
    }
    if (k == MOUSE_RBUTTON_DOWN) {
        int iKey = iRunFunctionMenu(x, y, false);
        // The menu's ESC row must leave the screen. It is answered here because iOnKey does not
        // handle ESC; iRun tests for it on its own.
        if (iKey == KEY_ESC) return 2;
        if (iKey == 0) return 0;
        return iOnKey(&iKey, pResult);
    }
    return 0;
}

// The view, the number of bars shown and the price range.
int FO_PQ_SCREEN::iOnViewKey(int k) {
    if (k == KEY_TAB) {
        vShowCursors(false);
        vSetView((m_iMode + 1) % 3);
        if (m_iMode == PQ_ACCUMULATED) static_cast<C_PQ_ACCU_VIEW*>(m_pView.get())->vComputeLevels();
        vMarkSelected();
        vDrawAll();
        vSaveSettings();
        return 0;
    }
    if (k == '+') {
        const int iFirst = m_iBars - std::min(m_iShown, m_iBars);
        // All bars are already in the window, so showing more would just add empty room.
        if (iFirst <= 0) return 0;
        // Asks for half as many bars again, and the fit may round up: 53 becomes 80, which at 5
        // pixels a bar fills the width of 478 with 95.
        vFitBars((m_iShown * 3 + 1) / 2);
        vSetBoxWindows();
        m_pView->vRecompute();
        vMarkSelected();
        vDrawAll();
        vSaveSettings();
        return 0;
    }
    if (k == '-') {
        const int w = m_pBox0->m_rcPlot.right - m_pBox0->m_rcPlot.left - 2;
        const bool bOnePixel = m_iShown > 0 && w / m_iShown <= 1;
        // At one pixel a bar, two thirds would not change the picture: 478 bars would become 318,
        // still one pixel each, and the fit would return to 478. Half gives 239 at two pixels.
        vFitBars(bOnePixel ? m_iShown / 2 : 2 * m_iShown / 3);
        vClampCursor();
        vSetBoxWindows();
        m_pView->vRecompute();
        vMarkSelected();
        vDrawAll();
        vSaveSettings();
        return 0;
    }
    if (k == 'T' || k == 't') {
        vShowCursors(false);
        vToggleRange();
        vSaveSettings();
        return 0;
    }
    return -1;
}

// The next stock, the bar cursor, the selection and the price marks.
int FO_PQ_SCREEN::iOnCursorKey(int k, int* pResult) {
    auto leave = [&](int iCode) {
        *pResult = iCode;
        return 3;
    };
    if (k == KEY_PGUP || k == KEY_PGDN) {
        if (m_rServices.bNextStock(k == KEY_PGUP ? -1 : 1)) return leave(351);
        return 0;
    }
    if (k == KEY_END) {
        vMoveCursor(1);
        return 0;
    }
    if (k == KEY_HOME) {
        vMoveCursor(m_iShown);
        return 0;
    }
    if (k == KEY_LEFT || k == KEY_RIGHT) {
        // The cursor counts from the right, so moving left to an older bar raises it.
        vMoveCursor(m_iCursor + (k == KEY_LEFT ? 1 : -1));
        return 0;
    }
    if (k == iKey("S_LEFT") || k == iKey("S_RIGHT")) {
        // Steps a quarter of the window, 13 bars out of 53, and at least one.
        vMoveCursor(m_iCursor + (k == iKey("S_LEFT") ? 1 : -1) * std::max(1, m_iShown / 4));
        return 0;
    }
    if (k == KEY_UP || k == KEY_DOWN || k == iKey("S_UP") || k == iKey("S_DOWN")) {
        const int n = k == KEY_UP ? -1 : k == KEY_DOWN ? 1 : k == iKey("S_UP") ? -5 : 5;
        vShowCursors(false);
        if (m_pView->bMoveSelection(n)) {
            vMarkSelected();
            // Just the day view can ask for its frame to be redrawn, hence the cast that gives
            // null for the other views.
            if (C_PQ_DAY_VIEW* p = dynamic_cast<C_PQ_DAY_VIEW*>(m_pView.get()); p && p->bFrameRedrawAsked())
                p->vDrawPanelFrame();
            m_pView->vDrawList();
            m_pView->vDrawPanel();
        }
        vShowCursors(true);
        return 0;
    }
    if (k == iKey("C_PGUP") || k == iKey("C_PGDN") || k == iKey("S_PGUP") || k == iKey("S_PGDN")) {
        T_GRID_REC r;
        C_TEK_DOC* pDoc = m_pSource->pGetDayDoc();
        const int i = iCursorBar();
        if (!pDoc || i < 0 || i >= pDoc->iGetRecordCount()) return 0;
        pDoc->pGetRecord(&r, i);
        // The four keys mark the cursor bar's high, low, open and close, in that order of the
        // tests.
        const float f = k == iKey("C_PGUP") ? r.fHigh : k == iKey("C_PGDN") ? r.fLow : k == iKey("S_PGUP") ? r.fOpen : r.fClose;
        vShowCursors(false);
        vMarkPrice(f);
        m_pView->vDrawList();
        m_pView->vDrawPanel();
        vShowCursors(true);
        return 0;
    }
    return -1;
}

// The menu, the parameters, the screens and pages, a stock typed or chosen.
int FO_PQ_SCREEN::iOnScreenKey(int k, int* pResult) {
    auto leave = [&](int iCode) {
        *pResult = iCode;
        return 3;
    };
    if (k == KEY_F1) {
        // The choice is posted, so it comes back through iPollKey on a later pass instead of being
        // handled inside this call.
        iRunFunctionMenu(2, m_T, true);
        return 0;
    }
    if (k == KEY_F2) return leave(142);
    if (k == KEY_F3 || k == KEY_F4) {
        m_rServices.vSetListType(k == KEY_F3 ? 5 : 1);
        return leave(144);
    }
    if (k == KEY_F5) return leave(147);
    if (k == KEY_F6) return leave(148);
    if (k == KEY_F7) return leave(150);
    if (k == KEY_F8) return leave(172);
    if (k == KEY_F9) return leave(173);
    if (k == KEY_F10) {
        vShowCursors(false);
        // An accepted edit has already updated the charts; the view is recomputed here. The full
        // redraw follows in both cases.
        if (bEditParameters()) {
            m_pView->vRecompute();
            vMarkSelected();
        }
        vDrawAll();
        vSaveSettings();
        return 0;
    }
    if (k == KEY_F11) {
        const int r = m_rServices.iShowInfoPages();
        static const int aiKept[] = {101, 116, 142, 144, 147, 148, 150, 172, 173};
        // A code in the list is passed on as the next screen; any other result leaves with 351.
        return leave(std::find(std::begin(aiKept), std::end(aiKept), r) != std::end(aiKept) ? r : 351);
    }
    if (k == iKey("A_F11")) {
        const int r = m_rServices.iRunNewsScreen();
        if (r == 116) {
            m_rServices.vMarkExiting();
            return leave(116);
        }
        return leave(r == 101 ? SCREEN_START : 144);
    }
    if (k == iKey("S_F11")) {
        const C_Commodity& o = *m_pSource->pGetCommodity();
        const bool bOld = o.bIsKind0() || o.bIsKind1() || o.bIsKind2() || o.bIsKind5() || o.bIsKind112();
        m_rServices.vOpenBasicAnalysis(bOld ? o.sGetCode() : std::string());
        return 0;
    }
    if (k == iKey("A_F10")) {
        m_rServices.vAddToUserGroup(*m_pSource->pGetCommodity());
        return 0;
    }
    if (k == iKey("CA_F10")) {
        m_rServices.vSaveLayout();
        return 0;
    }
    if (k == iKey("C_F5") || k == KEY_REDRAW) return leave(351);
    if (k == iKey("HIDE_MOUSE_ON_KCHART")) {
        m_bMouseOn = !m_bMouseOn;
        C_IniRef oTek(sTaskFile("TEK.INI").c_str(), true);
        // Written at once under the entry that vInit reads, so the choice holds the next time the
        // screen opens.
        bIniSetValue(C_IniKey(C_IniSection(oTek, kTekGeneral), "滑鼠作用"), m_bMouseOn ? "1" : "0");
        return 0;
    }
    if ((k >= '0' && k <= '9') || k == '.') {
        // The digit or point already typed is handed on, so that it becomes the start of the code
        // being entered.
        if (bTakeCommodity(m_rServices.pKeyInCommodity(k).get())) return leave(351);
        return 0;
    }
    if (k == '/' || k == '?') {
        if (bTakeCommodity(m_rServices.pChooseCommodity().get())) return leave(351);
        return 0;
    }
    return -1;
}

// The layout switch is offered the key first, then the three handlers in turn, and mouse events
// last. A key nobody takes gives 0, and the screen stays open.
int FO_PQ_SCREEN::iOnKey(int* pKey, int* pResult) {
    const int k = *pKey;
    if (m_rServices.bSwitchLayout(k)) {
        *pResult = 116;
        return 3;
    }
    if (const int r = iOnViewKey(k); r >= 0) return r;
    if (const int r = iOnCursorKey(k, pResult); r >= 0) return r;
    if (const int r = iOnScreenKey(k, pResult); r >= 0) return r;
    if (k == MOUSE_LBUTTON_DOWN || k == MOUSE_LBUTTON_DBLCLK || k == MOUSE_RBUTTON_DOWN) return iOnMouse(k, pResult);
    return 0;
}

// ---- the parameter dialog ------------------------------------------------------------------

bool FO_PQ_SCREEN::bEditParameters() {
    vFullView();
    const int fs = iGetFontSize() > 0 ? iGetFontSize() : 16;
    // Title, two settings, two line rows and the key help.
    const int w = 14 * fs, iHeight = 8 * fs + 8;
    const int x1 = (m_R + 1 - w) / 2, y1 = (m_B + 1 - iHeight) / 2, x2 = x1 + w - 1, y2 = y1 + iHeight - 1;
    // Room for the picture under the box. An image size of 0 or less leaves the buffer empty, and
    // the picture is then neither taken nor put back.
    std::vector<uint8_t> vSaved(static_cast<size_t>(std::max<int32_t>(0, lImageSize(x1, y1, x2, y2))));
    if (!vSaved.empty()) vGetImage(x1, y1, x2, y2, vSaved.data());
    // The whole record is copied, because the page keys change the number of lines as well as the
    // four fields.
    const T_PQ_SAVE tKept = m_tSettings;
    int16_t* apField[4] = {&m_tSettings.sDecayRate, &m_tSettings.sDecayDays, &m_tSettings.asPeriod[0], &m_tSettings.asPeriod[1]};
    static const int aiMin[4] = {0, 0, 1, 1}, aiMax[4] = {100, 90, 90, 90};
    int iField = 0;
    int iTyped = 0;
    int16_t sOld = *apField[0];
    // The two decay fields are there in every case, followed by one period for each line, so there
    // are 2 to 4 fields.
    auto fields = [&]() { return 2 + m_tSettings.sLines; };
    // Half-width columns of the rows: the labels from 2 font widths, a
    // setting's value in the blanks of its label.
    const int h = fs / 2;
    auto draw = [&](bool bWaiting) {
        vPQFill(x1, y1, x2, y2, 1);
        vDrawRectangleColor(x1, y1, x2, y2, 15);
        const std::string sTitle = "☆☆ 修 改 參 數 ☆☆";
        vTextOut(x1 + (w - static_cast<int>(sTitle.size()) * h) / 2, y1 + 4, sTitle, 14);
        const char* apszRow[2] = {"衰減率      ％", "共衰減      天"};
        for (int i = 0; i < fields(); ++i) {
            const int y = y1 + 4 + (i + 1) * fs;
            int xv;
            if (i < 2) {
                vTextOut(x1 + 4 * h, y, apszRow[i], 15);
                xv = x1 + 11 * h;
            } else {
                vTextOut(x1 + 4 * h, y, std::to_string(i - 1), kPQLineColour[i - 2]);
                vTextOut(x1 + 4 * h, y, "      日均價線", 15);
                xv = x1 + 6 * h;
            }
            char sz[16];
            // Reads the field through its pointer, so the box shows a typed number even before it
            // has passed its limits.
            std::snprintf(sz, sizeof sz, "%3d", *apField[i]);
            vPQFill(xv - 2, y, xv + 3 * h + 1, y + fs - 1, 0);
            vTextOut(xv, y, sz, i == iField && bWaiting ? 13 : 15);
        }
        const int yHelp1 = y2 - 2 * fs - 2, yHelp2 = y2 - fs - 2;
        vTextOut(x1 + h / 2, yHelp1, "ENTER", 14);
        vTextOut(x1 + 13 * h / 2, yHelp1, "修改設定", 15);
        vTextOut(x1 + 31 * h / 2, yHelp1, "ESC", 14);
        vTextOut(x1 + 39 * h / 2, yHelp1, "放棄修改", 15);
        vTextOut(x1 + h / 2, yHelp2, "PgUp", 14);
        vTextOut(x1 + 13 * h / 2, yHelp2, "減少均線", 15);
        vTextOut(x1 + 31 * h / 2, yHelp2, "PgDn", 14);
        vTextOut(x1 + 39 * h / 2, yHelp2, "增加均線", 15);
    };
    auto restore = [&]() {
        if (!vSaved.empty()) vPutImage(x1, y1, vSaved.data());
    };
    auto inLimits = [&](int i) { return *apField[i] >= aiMin[i] && *apField[i] <= aiMax[i]; };
    // Shows the refused number for a moment, then returns to the value the field had when it was
    // selected.
    auto refuse = [&](int i) {
        draw(false);
        m_rServices.vPause(500);
        *apField[i] = sOld;
    };
    auto select = [&](int i) {
        iField = i;
        iTyped = 0;
        sOld = *apField[i];
    };
    for (;;) {
        draw(true);
        const int k = m_rServices.iWaitKey();
        if (k == KEY_ESC || k == KEY_CLOSING) {
            restore();
            m_tSettings = tKept;
            return false;
        }
        if (k == KEY_ENTER || k == KEY_SPACE) {
            // Typing checks the upper limit alone, so a period of 0 can stand until here; leaving
            // the field or accepting the dialog catches it.
            if (!inLimits(iField)) {
                refuse(iField);
                iTyped = 0;
                continue;
            }
            restore();
            vApplySettings();
            return true;
        }
        if (k == KEY_UP || k == KEY_DOWN) {
            if (!inLimits(iField)) {
                refuse(iField);
                iTyped = 0;
                continue;
            }
            // Wraps at both ends: with 3 fields, UP from field 0 gives (0 + 2) % 3 = 2. Adding
            // fields() - 1 instead of subtracting 1 keeps the remainder from being negative.
            select((iField + (k == KEY_UP ? fields() - 1 : 1)) % fields());
            continue;
        }
        if (k >= '0' && k <= '9') {
            // The first digit after a selection replaces the value, and later ones are appended: 5
            // then 0 gives 50. The cap of 9999 below keeps the number within 16 bits until the
            // limit check.
            const int v = iTyped == 0 ? k - '0' : *apField[iField] * 10 + (k - '0');
            iTyped = 1;
            *apField[iField] = static_cast<int16_t>(std::min(v, 9999));
            if (*apField[iField] > aiMax[iField]) {
                refuse(iField);
                iTyped = 0;
            }
            continue;
        }
        if (k == KEY_BACKSPACE) {
            // Drops the last digit, so 25 becomes 2. A period of 5 would become 0, below its
            // minimum, and takes back the value it had on selection.
            const int v = *apField[iField] / 10;
            if (v < aiMin[iField]) *apField[iField] = sOld;
            else *apField[iField] = static_cast<int16_t>(v);
            continue;
        }
        if (k == KEY_PGUP) {
            if (m_tSettings.sLines > 0) --m_tSettings.sLines;
            // Removing a line may remove the selected field too; the selection then moves to the
            // last one left.
            if (iField >= fields()) select(fields() - 1);
            continue;
        }
        if (k == KEY_PGDN) {
            if (m_tSettings.sLines < 2) {
                ++m_tSettings.sLines;
                int16_t& s = m_tSettings.asPeriod[m_tSettings.sLines - 1];
                // A line that appears needs a period of at least 1 to lie within its limits.
                if (s < 1) s = 1;
            }
            continue;
        }
    }
}

// ---- the settings file ---------------------------------------------------------------------

FO_PQ_PERSIST_SUBFUNC::FO_PQ_PERSIST_SUBFUNC(const C_Commodity& o, T_PQ_DATE_RANGE* pRange,
                                             const std::string& sSavePath, I_PQScreenServices& rServices)
    : FO_PQ_SCREEN(o, pRange, rServices), m_sSavePath(sSavePath) {
    // Runs after the base constructor has built the charts and the view, all of which vTakeSaved
    // changes.
    vLoad();
}

FO_PQ_PERSIST_SUBFUNC::FO_PQ_PERSIST_SUBFUNC(std::unique_ptr<C_PQ_SOURCE> pSource, T_PQ_DATE_RANGE* pRange,
                                             const std::string& sSavePath, I_PQScreenServices& rServices)
    : FO_PQ_SCREEN(std::move(pSource), pRange, rServices), m_sSavePath(sSavePath) {
    vLoad();
}

// Saves here and not in the base destructor, because a virtual call made there would no longer
// reach this class, and m_sSavePath would be gone.
FO_PQ_PERSIST_SUBFUNC::~FO_PQ_PERSIST_SUBFUNC() { vSaveSettings(); }

void FO_PQ_PERSIST_SUBFUNC::vLoad() {
    std::istringstream f;
    bOpenWholeNative(N_Platform::sNativePath(m_sSavePath), f);
    // Without a readable file, the settings the screen was built with stay in force.
    if (!f) return;
    char ab[sizeof(T_PQ_SAVE)];
    f.read(ab, sizeof ab);
    T_PQ_SAVE t;
    // A short file fails on its byte count, which keeps the unread rest of the buffer from being
    // used.
    if (!bParsePQSave(ab, static_cast<size_t>(f.gcount()), t)) return;
    vTakeSaved(t);
}

void FO_PQ_PERSIST_SUBFUNC::vSaveSettings() {
    if (m_rServices.bExiting()) return;
    const T_PQ_SAVE t = tSaveRecord();
    // The file is the bare T_PQ_SAVE record and is replaced as a whole, so a change to the layout
    // of that struct changes the file format and what bParsePQSave accepts.
    std::ofstream f(N_Platform::sNativePath(m_sSavePath), std::ios::binary | std::ios::trunc);
    if (!f) {
        iBugOut(0, "[PQ] %s not written", m_sSavePath.c_str());
        return;
    }
    f.write(reinterpret_cast<const char*>(&t), sizeof t);
}

// ---- the entry -------------------------------------------------------------------------------

namespace {

// Builds the screen inside the try block, so a failure while it is being constructed ends on the
// stock tick screen just like one in the loop. The message text must take a string and a number,
// in that order.
int iRunPQScreen(const C_Commodity& o, I_PQScreenServices& rServices, const char* pszException) {
    try {
        T_PQ_DATE_RANGE tRange;
        FO_PQ_PERSIST_SUBFUNC oScreen(o, &tRange, sTaskFile("PQ.SAV"), rServices);
        return oScreen.iRun();
    } catch (const std::exception&) {
        iBugOut(0, pszException, "PQ\\PQSCRN", __LINE__);
        return SCREEN_STOCK_TICK;
    } catch (...) {
        iBugOut(0, pszException, "PQ\\PQSCRN", __LINE__);
        return SCREEN_STOCK_TICK;
    }
}

// The first two characters of the code name the folders, so a shorter code has no path: 2330 is
// looked for as his\PQL\2\3\2330 and his\DAY\2\3\2330. Both must exist.
bool bPQHistoryFilesExist(const std::string& sCode, I_PQScreenServices& rServices) {
    if (sCode.size() < 2) return false;
    char szPql[96], szDay[96];
    std::snprintf(szPql, sizeof szPql, "his\\PQL\\%c\\%c\\%s", sCode[0], sCode[1], sCode.c_str());
    std::snprintf(szDay, sizeof szDay, "his\\DAY\\%c\\%c\\%s", sCode[0], sCode[1], sCode.c_str());
    return rServices.bPathExists(szPql) && rServices.bPathExists(szDay);
}

}  // namespace

int iPQScreenMain(const C_Commodity* pCommodity, I_PQScreenServices& rServices) {
    // Stands before every return, so the INI entry is put back whichever way this function ends,
    // including the path into iPQScreenFutures.
    C_SimulatedBarsGuard tGuard;
    if (!pCommodity) return -1;
    C_Commodity o(*pCommodity);
    // Futures and options turn off here, before the refused codes and the record state are tested.
    if (C_PQ_SOURCE::bTakesFuturesSource(o)) return iPQScreenFutures(&o, rServices);
    const std::string sCode = o.sGetCode();
    if (bPQRefusedCode(sCode)) {
        rServices.vShowRefusal("此商品不支援此功能", 2000);
        return SCREEN_STOCK_TICK;
    }
    const int iState = rServices.iCurrentRecordState(o);
    if (iState < 0) return SCREEN_STOCK_TICK;
    // A state of 0 is accepted if both history files exist, since the screen can then show past
    // days. A negative state has already been turned away, and a positive one needs no files.
    if (iState == 0 && !bPQHistoryFilesExist(sCode, rServices)) {
        iBugOut(0, "分價量表 CurStatus資訊不完整 [%s][%d]", "PQ\\PQSCRN", __LINE__);
        return SCREEN_STOCK_TICK;
    }
    return iRunPQScreen(o, rServices, "分價量表 Exception [%s][%d]");
}

int iPQScreenFutures(const C_Commodity* pCommodity, I_PQScreenServices& rServices) {
    if (!pCommodity) return -1;
    C_Commodity o(*pCommodity);
    const std::string sCode = o.sGetCode();
    // State 0 without history files is the one case stopped here; other states go straight on to
    // the screen.
    if (rServices.iCurrentRecordState(o) == 0 && !bPQHistoryFilesExist(sCode, rServices)) {
        iBugOut(0, "分價量表 CurStatus資訊不完整 [%s][%d]", "PQ\\PQSCRN", __LINE__);
        return SCREEN_STOCK_TICK;
    }
    return iRunPQScreen(o, rServices, "期貨分價量表 Exception [%s][%d]");
}
