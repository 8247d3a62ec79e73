/*
 * Draws three panels for one emerging stock: a two-pane tick chart with a cursor readout, a grid
 * of current figures, and a quote panel whose four modes show the first level, five levels with
 * the latest ticks, or volume by price. The panels each hold a T_CommodityFieldIndex, whose bBind
 * turns field names into kernel positions; later reads go by position and give 0 for what cannot
 * be read. A setter binds the stock, vSetRect places the labels, and vServeTimer looks for changes
 * and redraws. A field's changed mark answers once, so the update that asks for it must also use
 * the value.
 */
#include "screens/indextick/EmergingTickPanels.h"

#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyNameTable.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "frame/PageCycle.h"
#include "gui/Application.h"
#include "gui/Clock.h"
#include "gui/Lable.h"
#include "kernel/Commodity.h"
#include "kernel/Data.h"
#include "kernel/Kernel.h"
#include "kernel/TickData.h"
#include "kernel/TickStructInfo.h"
#include "platform/Clock.h"
#include "screens/indextick/IndexTickPanels.h"
#include "screens/tick/TickCalculate.h"
#include "screens/tick/TickChart.h"
#include "screens/tick/TickFieldAccess.h"
#include "screens/tick/TickScreenCommon.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace N_OCS_Tick {

namespace {

using N_GUI::N_Controls::C_Lable;

int iHalfUp(double d) { return static_cast<int>(d + 0.5); }

// Digits move down by 0x20, from 0x30-0x39 to 0x10-0x19, so '5' (0x35) becomes 0x15. Signs and
// other characters stay as they are.
void vCompactFrom(std::string& s, size_t iFrom) {
    for (size_t i = iFrom; i < s.size(); ++i)
        if (s[i] >= '0' && s[i] <= '9') s[i] = static_cast<char>(s[i] - 0x20);
}

// "%.2f" with the point dropped and the two decimals as compact digits.
std::string sCompactTwoDecimals(double d) {
    char sz[64];
    std::snprintf(sz, sizeof sz, "%.2f", d);
    std::string s(sz);
    const size_t iDot = s.find('.');
    // An infinite or not-a-number value prints without a point and is passed through unchanged.
    // Otherwise 1.25 becomes "1" followed by the bytes 0x12 and 0x15, and a minus sign stays in
    // the whole part.
    if (iDot == std::string::npos) return s;
    std::string sDec = s.substr(iDot + 1);
    vCompactFrom(sDec, 0);
    return s.substr(0, iDot) + sDec;
}

// Sets text and colours together, so a label cannot keep the colour of its previous value.
// Painting is left to the caller, which runs vDraw on the label afterwards.
void vSetLabel(C_Lable& l, const std::string& s, int iFore, int iBack = 0) {
    l.vSetText(s);
    l.vSetTextColor(iFore);
    l.vSetBkColor(iBack);
}

int32_t iKey(const char* psz) { return iKeyNameToCodeSafe(psz); }

// The stock kernels publish their fields as Int32 items (their 64-bit
// reading answers 0): the 32-bit value, else the 64-bit one.
int64_t iCurInt(const N_ApKernel::C_CurStatus& c, int i) {
    // A negative index is the mark bBind leaves for a field name the kernel does not know; it
    // reads as 0.
    if (i < 0) return 0;
    const int32_t v = c.iGetInt32ByIndex(i);
    return v != 0 ? v : iGetCurFieldInt(c, i);
}


}  // namespace

// Reads one tick field as an integer, trying 32 bits first and 64 bits when that gives 0. A
// missing tick, closed data, an unknown field or an index past the item count also gives 0, so a
// caller cannot tell "absent" from a real zero.
int64_t iTickInt(const N_ApKernel::C_TickRow& r, int iField) {
    const N_ApKernel::C_Tick* p = r.pGetTick();
    if (!p || iField < 0 || !p->bIsUsable() || !p->bIsOpen() || !p->pGetData() || !p->pGetKernel()) return 0;
    N_ApKernel::C_TickStructInfo* pInfo = p->pGetKernel()->pGetTickStructInfo();
    if (!pInfo || iField >= pInfo->iGetItemCount()) return 0;
    N_ApKernel::T_TickStructItem* pItem = pInfo->pGetItem(iField);
    if (!pItem) return 0;
    const int32_t v = pItem->iGetInt32(p->pGetData(), r.iGetRow());
    return v != 0 ? v : pItem->llGetInt64(p->pGetData(), r.iGetRow());
}

// ---- the field-index record ----------------------------------------------------------

T_CommodityFieldIndex::T_CommodityFieldIndex() {
    // -1 means "not resolved". iCurInt and iTickInt answer 0 for it, and bChanged answers false,
    // so an unbound record can be read without a check.
    std::fill(std::begin(m_aiCur), std::end(m_aiCur), -1);
    std::fill(std::begin(m_aiTick), std::end(m_aiTick), -1);
}

// The position in this table is the C_ index, so the two orders must stay equal. The five levels
// of a group must also stay side by side, because bUpdateMode1 reaches level n as C_BID1 + n.
const char* T_CommodityFieldIndex::pszCurName(int i) {
    static const char* const k[C_COUNT] = {
        "委買價一", "委買價二", "委買價三", "委買價四", "委買價五", "委賣價一", "委賣價二", "委賣價三",
        "委賣價四", "委賣價五", "委買量一", "委買量二", "委買量三", "委買量四", "委買量五", "委賣量一",
        "委賣量二", "委賣量三", "委賣量四", "委賣量五", "成交價",   "現成交量", "最高價",   "最低價",
        "今日均",   "參考價",   "筆數",     "總成交量", "總金額",   "昨日均",   "開盤價",   "小數位數"};
    return i >= 0 && i < C_COUNT ? k[i] : nullptr;
}

// In the order of the T_ indexes; bBind looks these names up in the tick structure, not in the
// current status.
const char* T_CommodityFieldIndex::pszTickName(int i) {
    static const char* const k[T_COUNT] = {"時間", "委買價", "委賣價", "成交價", "成交量"};
    return i >= 0 && i < T_COUNT ? k[i] : nullptr;
}

bool bCommodityExists(C_Commodity* p) {
    if (!p || !p->bIsValid()) return false;
    // A new-form key is valid even when no kernel knows it: the commodity
    // exists once a kernel holds its current status.
    N_ApKernel::C_CurStatus c;
    p->oGetCurStatus(c);
    return c.pGetData() && c.pGetData()->bIsValid();
}

// On failure nothing is touched and an earlier binding remains. Callers that want an empty record
// after a failure assign a fresh T_CommodityFieldIndex before calling.
bool T_CommodityFieldIndex::bBind(C_Commodity* p) {
    if (!bCommodityExists(p)) return false;
    m_pCommodity = p;
    m_oCur = N_ApKernel::C_CurStatus();
    m_oTick = N_ApKernel::C_Tick();
    p->oGetCurStatus(m_oCur);
    p->oGetTick(m_oTick, nullptr);
    for (int i = 0; i < C_COUNT; ++i) m_aiCur[i] = m_oCur.iGetIndexByName(pszCurName(i));
    // The tick may have no kernel or no structure description. The tick positions then become -1
    // while the current-status fields still work, and the bind still succeeds.
    N_ApKernel::C_TickStructInfo* pInfo =
        m_oTick.bIsUsable() && m_oTick.pGetKernel() ? m_oTick.pGetKernel()->pGetTickStructInfo() : nullptr;
    for (int i = 0; i < T_COUNT; ++i) m_aiTick[i] = pInfo ? pInfo->iGetIndexByName(pszTickName(i)) : -1;
    return true;
}

int64_t T_CommodityFieldIndex::iCur(int i) const {
    if (!m_pCommodity || i < 0 || i >= C_COUNT) return 0;
    return iCurInt(m_oCur, m_aiCur[i]);
}

// Asking uses the mark up, so a second call for the same change answers false. A field without a
// position never counts as changed; its cell is filled by forced updates alone.
bool T_CommodityFieldIndex::bChanged(int i) {
    if (!m_pCommodity || i < 0 || i >= C_COUNT || m_aiCur[i] < 0) return false;
    return m_oCur.bGetFieldToDataSet(m_aiCur[i]);
}

// The pass object lives until the count has been taken, as it does around the other row reads
// here. An unbound record or an unusable tick counts as 0.
int T_CommodityFieldIndex::iTickCount() {
    if (!m_pCommodity || !m_oTick.bIsUsable()) return 0;
    N_ChartGUI::C_TickPass pass(&m_oTick);
    return m_oTick.iGetCount();
}

bool T_CommodityFieldIndex::bTicksChanged() {
    return m_pCommodity && m_oTick.bIsUsable() && N_ChartGUI::bTickChanged(&m_oTick);
}

// ---- formatters ------------------------------------------------------------------------

std::string sFormatPrice(int64_t iPrice, int64_t iReference, int& iColor) {
    // Equal to the reference is 15, above is 12, below is 11: 1250 against 1200 gives 12. The
    // colour is set before the zero test, so a blank price still leaves iColor with a value.
    iColor = iPrice == iReference ? 15 : iPrice > iReference ? 12 : 11;
    if (iPrice == 0) return "";
    return szFormatPrice(iPrice, iReference, 2, iColor);
}

std::string sFormatPrice(int64_t iPrice, const T_CommodityFieldIndex& r, int& iColor) {
    int64_t iRef = r.iCur(T_CommodityFieldIndex::C_REFERENCE);
    // Without a usable reference price the opening price takes its place, so prices are coloured
    // against the open instead of against 0.
    if (r.m_aiCur[T_CommodityFieldIndex::C_REFERENCE] < 0 || iRef == 0) iRef = r.iCur(T_CommodityFieldIndex::C_OPEN);
    return sFormatPrice(iPrice, iRef, iColor);
}

// Adding 16 hours modulo 24 is the same as going 8 hours back: 61200 is 17:00:00 and prints as
// 09:00:00. gmtime_r keeps the machine's own time zone out of the result.
std::string sFormatTickTime(int32_t iTime) {
    const time_t t = static_cast<time_t>(iTime);
    struct tm tm {};
    gmtime_r(&t, &tm);
    char sz[32];
    std::snprintf(sz, sizeof sz, "%02d:%02d:%02d", (tm.tm_hour + 16) % 24, tm.tm_min, tm.tm_sec);
    return sz;
}

// A tick at 32400 seconds becomes 61200 and sFormatTickTime prints 09:00:00. Values of 86400 and
// more are taken as full timestamps and go through unshifted.
std::string sReadoutTime(int64_t iTime) {
    // The emerging-stock kernel keeps a tick's time as seconds after the
    // local midnight: as the formatter's 8 hours on, it reads the local clock.
    if (iTime >= 0 && iTime < 86400) iTime += 8 * 3600;
    return sFormatTickTime(static_cast<int32_t>(iTime));
}

std::string sFormatInteger(int64_t v) { return std::to_string(v); }

// Zero gets no special treatment here, unlike in sFormatPrice; bPriceCell deals with it before
// calling.
std::string sFormatPriceDecimals(int64_t iValue, int64_t iReference, int iDecimals, int& iColor) {
    return szFormatPrice(iValue, iReference, iDecimals, iColor);
}

// Up to 99999 the volume is written in full, below a million in thousands, and from there in
// millions. The divisions cut the rest off: 123456 gives "123K" and 1999999 gives "1M".
std::string sFormatVolume(int64_t v) {
    char sz[32];
    if (v == 0) return "0";
    if (v >= 1000000) std::snprintf(sz, sizeof sz, "%lldM", static_cast<long long>(v / 1000000));
    else if (v < 100000) std::snprintf(sz, sizeof sz, "%lld", static_cast<long long>(v));
    else std::snprintf(sz, sizeof sz, "%lldK", static_cast<long long>(v / 1000));
    return sz;
}

// Prices are in hundredths. 1250 against 1200 is a change of 0.50 and 5000 / 1200 = 4.17 percent,
// both with compact decimals. A zero reference leaves both texts empty and avoids the division.
void vChangeTexts(int64_t iPrice, int64_t iReference, std::string& sChange, std::string& sPercent) {
    sChange.clear();
    sPercent.clear();
    if (iReference == 0) return;
    sChange = sCompactTwoDecimals(double(iPrice - iReference) / 100.0);
    const float f = float((iPrice - iReference) * 100) / float(iReference);
    sPercent = sCompactTwoDecimals(double(f)) + "%";
}

// ---- the tick chart panel ------------------------------------------------------------

C_OCSTickChart::C_OCSTickChart()
    : m_pChart(std::make_unique<N_ChartGUI::C_NTickChart>()),
      m_pMarqueeApp(std::make_unique<N_GUI::C_Application>()),
      m_pMarquee(std::make_unique<N_GUI::N_Controls::C_Marquee>()) {
    // The panel owns the labels, while the parent is handed plain pointers; the destructor
    // therefore has to detach them.
    for (auto& p : m_apLabel) {
        p = std::make_unique<C_Lable>();
        vAddChild(p.get());
    }
    m_apLabel[L_NAME]->vSetTextColor(15);
    m_apLabel[L_NAME]->vSetBkColor(0);
    m_pChart->vSetPaneCount(2);
    m_pChart->vBindMasterPane();
    // The marquee lives in an application of its own and is not a child of this panel, so vDraw
    // and vSetRect have to serve it separately from the labels.
    m_pMarqueeApp->vAddControl(m_pMarquee.get());
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    m_dwFillStart = dwNow;
    m_dwFillDue = dwNow + kBackFillMs;
    m_dwTimer = dwNow;
    // A font size of zero or less is ignored and the member's default stays.
    const int f = iGetFontSize();
    if (f > 0) m_iFontSize = f;
}

// The controls are detached first because the members are destroyed before the base class;
// otherwise the base would still hold pointers to labels that are gone.
C_OCSTickChart::~C_OCSTickChart() {
    m_pMarqueeApp->vRemoveControl(m_pMarquee.get());
    for (auto& p : m_apLabel) vRemoveChild(p.get());
}

void C_OCSTickChart::vSetCommodity(C_Commodity* p) {
    m_pMarquee->vSetText("");
    if (bCommodityExists(p)) {
        m_tIndex.bBind(p);
        m_sName = p->sGetName();
        m_apLabel[L_NAME]->vSetText(m_sName);
        vSetupPanes();
        // Same rectangle, but the layout has to run again: the length of the new name decides
        // between label and marquee. m_sName must be set before this call.
        vSetRect(m_iX, m_iY, m_iWidth, m_iHeight);
        m_pMarquee->vSetText(m_sName);
        const uint32_t dwNow = N_Platform::dwGetTickCount();
        m_dwFillStart = dwNow;
        // Replaces the countdown begun in the constructor, so the first back fill for a new stock
        // comes after kFirstBackFillMs; later ones follow at kBackFillMs.
        m_dwFillDue = dwNow + kFirstBackFillMs;
    }
    vDraw();
}

void C_OCSTickChart::vSetupPanes() {
    N_ChartGUI::C_NTickChart& c = *m_pChart;
    // The range is put on the tick data before the panes are bound to the stock. The tick may have
    // no data yet, hence the test.
    if (N_ApKernel::T_TickData* d = m_tIndex.m_oTick.pGetData()) d->vSetRange(N_ApKernel::kszRangeToday);
    c.vBindPaneCommodity(0, m_tIndex.m_pCommodity, nullptr);
    for (auto& p : c.m_vPanes) p->iSetDataItem("當日TICK");
    N_ChartGUI::T_TickChartPane& p0 = *c.m_vPanes[0];
    // "成交" names no calculator of its own: the pane keeps the trade price.
    if (!p0.iSetDataItem("成交")) p0.iSetDataItem("成交價");
    c.vSetPaneGraphStyle("單折線圖", 0);
    c.iSetCursorOption("顯示昨收", 0);
    p0.iSetLineNames("黃,亮綠");
    // Pane 1 carries the volume as bars. The size test guards the index, since the constructor's
    // request for two panes is the sole source of that pane.
    if (c.m_vPanes.size() > 1) {
        N_ChartGUI::T_TickChartPane& p1 = *c.m_vPanes[1];
        c.vBindPaneCommodity(1, m_tIndex.m_pCommodity, nullptr);
        p1.iSetDataItem("成交量");
        c.vSetPaneGraphStyle("柱狀圖", 1);
        c.iSetCursorOption("不顯示昨收", 1);
        p1.iSetLineNames("亮紅,青綠");
    }
    c.iSetScaleOption("平均刻度", 0);
    c.iSetScaleOption("交易盤寬度", 0);
    c.iSetCursorOption("顯示Y軸刻度", 0);
    // The time scale is switched off for the price pane and on for the volume pane, so it appears
    // once, under the lower pane.
    c.iSetCursorOption("不顯示X軸刻度", 0);
    c.iSetCursorOption("顯示X軸刻度", 1);
    c.iSetScaleOption("最高最低模式", 0);
    // The day's range again: the data items above rebuilt the panes' series.
    for (auto& p : c.m_vPanes) p->iSetDataItem("當日TICK");
}

// Leaves a margin of 2 pixels, puts a header row of name, time, price and volume at the top and
// gives the chart the rest. It places things without painting; vDraw has to follow.
void C_OCSTickChart::vSetRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    C_Control::vSetRect(x, y, w, h);
    const int xi = x + 2, yi = y + 2, wi = w - 4, hi = h - 4;
    m_aiInner[0] = xi, m_aiInner[1] = yi, m_aiInner[2] = wi, m_aiInner[3] = hi;
    // Both values round up at one half, so half plus two quarters can exceed wi by 2. With wi 397
    // they are 199 and 100, together 399; the volume label's "quarter - 2" brings the row back to
    // 397.
    const int f = m_iFontSize, half = iHalfUp(wi * 0.5), quarter = iHalfUp(half * 0.5), row = f + 3;
    for (auto& p : m_apLabel) p->vSetFontSize(f);
    m_pMarquee->vSetFontSize(f);
    m_bMarquee = 0;
    // size() counts bytes, not characters. Up to 8 bytes go into the fixed label; from 9 on the
    // name scrolls in the marquee.
    if (m_sName.size() < 9) {
        m_apLabel[L_NAME]->vSetRect(xi, yi, quarter, row);
        vSetLabel(*m_apLabel[L_NAME], m_sName, 15);
    } else {
        m_pMarquee->vSetRect(xi, yi, 4 * f, f);
        m_pMarquee->vSetColors(15, 0, 0, 0);
        m_pMarquee->m_iStep = f / 2;
        const int s = f / 2;
        // The start of the last whole step inside the marquee. With font 16 the step is 8 and the
        // width 64, giving 8 * (8 - 1) = 56. The test on s prevents a division by zero for a font
        // size below 2.
        m_pMarquee->m_iLastColX = s > 0 ? s * (m_pMarquee->m_iWidth / s - 1) : 0;
        m_pMarquee->vSetText(m_sName);
        m_bMarquee = 1;
    }
    m_apLabel[L_TIME]->vSetRect(xi + quarter, yi, quarter, row);
    m_apLabel[L_PRICE]->vSetRect(xi + half, yi, quarter, row);
    m_apLabel[L_VOLUME]->vSetRect(xi + half + quarter, yi, quarter - 2, row);
    m_pChart->vSetRect(xi, yi + row, wi - 3, hi - row);
}

void C_OCSTickChart::vDraw() {
    vSetFillStyle(1, 0);
    vDrawBar(m_iX, m_iY, m_iX + m_iWidth - 1, m_iY + m_iHeight - 1);
    if (m_bMarquee) m_pMarquee->vDraw();
    else m_apLabel[L_NAME]->vDraw();
    if (m_tIndex.bBound()) m_pChart->vDraw();
    // The bar above has wiped the readout, so the remembered tick is forgotten. Without this
    // vUpdateReadout would see the same cursor index and return before painting.
    m_iReadout = -1;
    vUpdateReadout();
}

// Shows time, price and volume of the tick under the chart's cursor. The cursor index is used
// directly as the tick row; with no ticks, a hidden cursor or an index past the end, the three
// labels are blanked.
void C_OCSTickChart::vUpdateReadout() {
    if (!m_tIndex.bBound()) return;
    N_ApKernel::C_Tick& t = m_tIndex.m_oTick;
    const int n = m_tIndex.iTickCount();
    const int c = n > 0 && m_pChart->m_byCursorShown ? m_pChart->iGetCursorIndex() : -1;
    C_Lable& rTime = *m_apLabel[L_TIME];
    C_Lable& rPrice = *m_apLabel[L_PRICE];
    C_Lable& rVolume = *m_apLabel[L_VOLUME];
    if (c != -1 && c < n) {
        // The cursor still stands on the tick already shown, so the timer does not repaint the
        // labels.
        if (c == m_iReadout) return;
        m_iReadout = c;
        int64_t iTime = 0, iPrice = 0, iVolume = 0;
        {
            // The block ends the pass as soon as the three numbers are copied; formatting and
            // drawing happen outside it.
            N_ChartGUI::C_TickPass pass(&t);
            const N_ApKernel::C_TickRow r = t.oGetRow(c);
            iTime = iTickInt(r, m_tIndex.m_aiTick[T_CommodityFieldIndex::T_TIME]);
            iPrice = iTickInt(r, m_tIndex.m_aiTick[T_CommodityFieldIndex::T_PRICE]);
            iVolume = iTickInt(r, m_tIndex.m_aiTick[T_CommodityFieldIndex::T_VOLUME]);
        }
        int iColor = 15;
        vSetLabel(rTime, sReadoutTime(iTime), 15);
        const std::string sPrice = sFormatPrice(iPrice, m_tIndex, iColor);
        vSetLabel(rPrice, sPrice, iColor);
        vSetLabel(rVolume, sFormatInteger(iVolume), 15);
    } else {
        m_iReadout = -1;
        rTime.vSetText("");
        rPrice.vSetText("");
        rVolume.vSetText("");
    }
    ++m_iReadoutDraws;
    rTime.vDraw();
    rPrice.vDraw();
    rVolume.vDraw();
}

// pszMode names the kind of fill and is handed to the tick as it is. It is also noted in
// m_vBackFills, even when there is no usable tick to ask and a message is logged instead.
void C_OCSTickChart::vBackFill(const char* pszMode) {
    m_vBackFills.emplace_back(pszMode);
    N_ApKernel::C_Tick& t = m_tIndex.m_oTick;
    if (t.bIsUsable()) t.vForEachTickData(pszMode);
    else iBugOut(0, "沒有 construct Tick");
}

void C_OCSTickChart::vOnTimer() {
    if (!m_tIndex.bBound()) return;
    // The chart is refreshed first, so the readout works from the cursor position after new ticks
    // have come in.
    m_pChart->vRefresh();
    vUpdateReadout();
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    if (bCountdownExpired(dwNow, m_dwFillStart, m_dwFillDue)) {
        vBackFill("正常回補");
        // The next period starts at the moment of this fill, not at the old due time, so a late
        // timer does not cause several fills in a row.
        m_dwFillStart = dwNow;
        m_dwFillDue = dwNow + kBackFillMs;
    }
}

void C_OCSTickChart::vServeTimer(uint32_t dwNow) {
    // Returns until kTimerMs has passed since the last run, so the caller may call as often as it
    // likes. Missed periods are not made up.
    if (!N_Platform::bTickElapsed(dwNow, m_dwTimer, kTimerMs)) return;
    m_dwTimer = dwNow;
    vOnTimer();
}

void C_OCSTickChart::vOnKey(N_GUI::T_GuiEvent* pEvent) {
    if (!pEvent || !m_tIndex.bBound()) return;
    // The chart handles the key before this panel does; the readout update below relies on the
    // cursor having moved already.
    m_pChart->vOnKey(pEvent);
    const int32_t k = pEvent->iCode;
    if (k == KEY_BACKSPACE) {
        // Flips the cursor's visibility. The full vDraw is needed because the readout must be
        // filled or emptied along with it.
        m_pChart->iSetCursorOption(m_pChart->m_byCursorShown ? "不顯示游標" : "顯示游標", 0);
        vDraw();
        return;
    }
    if (k == KEY_END || k == KEY_HOME || k == KEY_LEFT || k == KEY_RIGHT || k == iKey("S_LEFT") ||
        k == iKey("S_RIGHT")) {
        vUpdateReadout();
        return;
    }
    // The owner's menu returns the name of a key, which is posted to the input queue instead of
    // being run here. An empty name or one without a positive code posts nothing. The second
    // argument is true for F1 and false for the right button.
    if ((k == KEY_F1 || k == MOUSE_RBUTTON_DOWN) && m_pfnMenu) {
        const std::string s = m_pfnMenu(m_pMenuOwner, k == KEY_F1);
        const int32_t c = s.empty() ? 0 : iKey(s.c_str());
        if (c > 0) bPostKey(c, 0);
        return;
    }
    if (k == iKey("C_B")) {
        vBackFill("強迫回補");
        // A forced fill also restarts the countdown, so the regular fill does not follow right
        // behind it.
        const uint32_t dwNow = N_Platform::dwGetTickCount();
        m_dwFillStart = dwNow;
        m_dwFillDue = dwNow + kBackFillMs;
        return;
    }
    if (k == 0xC56F) {
        bSaveLinkSettings(-1);
        return;
    }
    // Ten consecutive codes map to the numbers 0 to 9: 0xC573 saves under 3.
    if (k >= 0xC570 && k <= 0xC579) bSaveLinkSettings(k - 0xC570);
}

// ---- the current-status panel --------------------------------------------------------

C_OCSCurChart::C_OCSCurChart() {
    for (auto& p : m_apLabel) {
        p = std::make_unique<C_Lable>();
        vAddChild(p.get());
    }
    // The captions follow the P_ order, and vSetRect places cell i at row i / 4, column i % 4.
    // Moving an entry therefore moves it on the screen and must be matched in the enum.
    static const char* const kCaptions[P_COUNT] = {"買進", "賣出", "成交", "現量", "漲跌", "漲幅",
                                                   "昨均", "今均", "開盤", "最高", "最低", "總量"};
    for (int i = 0; i < P_COUNT; ++i) vSetLabel(rCaption(i), kCaptions[i], 14);
    m_dwTimer = N_Platform::dwGetTickCount();
    const int f = iGetFontSize();
    if (f > 0) m_iFontSize = f;
}

C_OCSCurChart::~C_OCSCurChart() {
    for (auto& p : m_apLabel) vRemoveChild(p.get());
}

// The record is emptied first because a failed bBind would leave the previous stock in it. The
// flag makes the next vUpdateValues fill the cells whether or not their fields changed.
void C_OCSCurChart::vBind(C_Commodity* p) {
    m_tIndex = T_CommodityFieldIndex();
    m_tIndex.bBind(p);
    m_bFirstUpdate = 1;
}

void C_OCSCurChart::vSetRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    C_Control::vSetRect(x, y, w, h);
    const int xi = x + 2, yi = y + 2, wi = w - 4, hi = h - 4;
    for (auto& p : m_apLabel) p->vSetFontSize(m_iFontSize);
    for (int i = 0; i < P_COUNT; ++i) rValue(i).m_iHAlign = N_GUI::N_Controls::ALIGN_LEFT;
    // The left pair of columns takes 47 percent of the width, the right pair 53. With wi 400 the
    // columns start at 0, 94, 188 and 286; in the first one the caption is 38 wide and the value
    // begins at 40 with width 54.
    const int Lg = iHalfUp(wi * 0.47), o = iHalfUp(Lg * 0.5);
    const int Rg = iHalfUp(wi * 0.53), B = iHalfUp(Rg * 0.46), C4 = iHalfUp(Rg * 0.54);
    struct T_Col {
        int x, iCaption, iValueAt, iValue;
    };
    const T_Col aCols[4] = {
        {xi, iHalfUp(o * 0.4), iHalfUp(o * 0.43000000000000005), iHalfUp(o * 0.57)},
        {xi + o, iHalfUp(o * 0.4), iHalfUp(o * 0.43000000000000005), iHalfUp(o * 0.57)},
        {xi + Lg, iHalfUp(B * 0.4), iHalfUp(B * 0.43000000000000005), iHalfUp(B * 0.57)},
        {xi + Lg + iHalfUp(Rg * 0.45999999999999996), iHalfUp(C4 * 0.4), iHalfUp(C4 * 0.4), iHalfUp(C4 * 0.6)},
    };
    // Rows start at 0, 34 and 66 percent of the height: with hi 100 at 0, 34 and 66, with heights
    // 32, 33 and 34.
    const int aiRowY[3] = {yi, yi + iHalfUp(hi * 0.33999999999999997), yi + iHalfUp(hi * 0.6599999999999999)};
    const int aiRowH[3] = {iHalfUp(hi * 0.32), iHalfUp(iHalfUp(hi * 0.66) * 0.5), iHalfUp(hi * 0.34)};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            const int i = r * 4 + c;
            const T_Col& k = aCols[c];
            rCaption(i).vSetRect(k.x, aiRowY[r], k.iCaption, aiRowH[r]);
            rValue(i).vSetRect(k.x + k.iValueAt, aiRowY[r], k.iValue, aiRowH[r]);
        }
    vUpdateValues();
}

void C_OCSCurChart::vDraw() {
    vSetFillStyle(1, 0);
    vDrawBar(m_iX, m_iY, m_iX + m_iWidth - 1, m_iY + m_iHeight - 1);
    for (int i = 0; i < P_COUNT; ++i) {
        rCaption(i).vSetTextColor(14);
        rCaption(i).vDraw();
    }
    for (int i = 0; i < P_COUNT; ++i) rValue(i).vDraw();
}

void C_OCSCurChart::vUpdateValues() {
    using R = T_CommodityFieldIndex;
    // Leaves before anything is drawn and before the first-update flag is cleared, so the full
    // fill still happens once the stock has data.
    if (!bCommodityExists(m_tIndex.m_pCommodity)) return;
    struct T_Field {
        int iField, iCell;
        bool bPrice;
    };
    static const T_Field kFields[] = {
        {R::C_YESTERDAY_AVG, P_YESTERDAY_AVG, true}, {R::C_BID1, P_BID, true},     {R::C_ASK1, P_ASK, true},
        {R::C_PRICE, P_PRICE, true},                 {R::C_VOLUME, P_VOLUME, false}, {R::C_OPEN, P_OPEN, true},
        {R::C_TOTAL_VOLUME, P_TOTAL, false},         {R::C_HIGH, P_HIGH, true},    {R::C_LOW, P_LOW, true},
        {R::C_TODAY_AVG, P_TODAY_AVG, true}};
    for (const T_Field& f : kFields) {
        // bChanged stands first so that the mark is used up during the first update too; otherwise
        // the next timer run would write the same values again.
        if (!m_tIndex.bChanged(f.iField) && !m_bFirstUpdate) continue;
        const int64_t v = m_tIndex.iCur(f.iField);
        int iColor = 15;
        const std::string s = f.bPrice ? sFormatPrice(v, m_tIndex, iColor) : sFormatInteger(v);
        vSetLabel(rValue(f.iCell), s, iColor);
        // Only the trade price goes on to the change and percent cells, which share its colour.
        // They are recomputed when a trade price arrives.
        if (f.iField != R::C_PRICE) continue;
        std::string sChange, sPercent;
        vChangeTexts(v, m_tIndex.iCur(R::C_REFERENCE), sChange, sPercent);
        vSetLabel(rValue(P_CHANGE), sChange, iColor);
        vSetLabel(rValue(P_PERCENT), sPercent, iColor);
    }
    vDraw();
    if (m_bFirstUpdate) {
        vDraw();
        m_bFirstUpdate = 0;
    }
}

void C_OCSCurChart::vServeTimer(uint32_t dwNow) {
    if (!N_Platform::bTickElapsed(dwNow, m_dwTimer, kTimerMs)) return;
    m_dwTimer = dwNow;
    vUpdateValues();
}

// ---- the best-five panel -------------------------------------------------------------

T_FourLabelLine::T_FourLabelLine() {
    for (auto& p : apLabel) p = std::make_unique<C_Lable>();
}
T_FourLabelLine::~T_FourLabelLine() = default;
// A move takes the label pointers along and leaves the source line without labels, so a moved-from
// line must not be drawn. std::vector needs these operations to resize its lines.
T_FourLabelLine::T_FourLabelLine(T_FourLabelLine&&) noexcept = default;
T_FourLabelLine& T_FourLabelLine::operator=(T_FourLabelLine&&) noexcept = default;

C_StockTypeBest5::C_StockTypeBest5() : m_pTitle(std::make_unique<C_Lable>()) {
    m_dwTimer = N_Platform::dwGetTickCount();
}

C_StockTypeBest5::~C_StockTypeBest5() = default;

// Prepares the logical rows, which are apart from the visible lines. Mode 0 has four rows. Mode 1
// has fifteen: header 0, levels 1 to 5, header 6 and ticks 7 to 14. Modes 2 and 3 take their
// content from m_mPriceVolume and need just a title.
void C_StockTypeBest5::vBuildRows() {
    m_iFirstRow = 0;
    if (m_iMode == 0) {
        m_vRows.assign(4, T_FourColumnRow());
        vSetLabel(*m_pTitle, "買  賣  五  檔", 15);
        m_pTitle->m_iHAlign = N_GUI::N_Controls::ALIGN_CENTER;
        // Top to bottom, asks above bids. bUpdateMode0 and vDrawLines address these rows by
        // number, so the order is fixed.
        const char* const k[4] = {"總委賣量", "賣1", "買1", "總委買量"};
        for (int i = 0; i < 4; ++i) {
            m_vRows[size_t(i)].vSetText(0, k[i]);
            m_vRows[size_t(i)].vSetColor(14, 0);
        }
    } else if (m_iMode == 1) {
        m_vRows.assign(15, T_FourColumnRow());
        const char* const k0[4] = {"買五", "量", "賣五", "量"};
        const char* const k6[4] = {"買進", "賣出", "成交", "現量"};
        for (int c = 0; c < 4; ++c) {
            m_vRows[0].vSetText(c, k0[c]);
            m_vRows[0].vSetColor(14, c);
            m_vRows[6].vSetText(c, k6[c]);
            m_vRows[6].vSetColor(14, c);
        }
        m_vRows[0].vClearBackground(0);
        m_vRows[6].vClearBackground(0);
    } else {
        vSetTitle();
    }
}

void C_StockTypeBest5::vSetTitle() {
    vSetLabel(*m_pTitle, m_iMode == 2 ? "分  價  表" : "分  量  表", 14);
    m_pTitle->m_iHAlign = N_GUI::N_Controls::ALIGN_CENTER;
    m_pTitle->vSetFontSize(m_iLineHeight);
    m_iFirstEntry = 0;
}

// Binds the stock and prepares the rows, but does not place lines or paint; vSetRect or vSetMode
// does the placing.
void C_StockTypeBest5::vSetCommodity(C_Commodity* p, int iMode) {
    m_tIndex = T_CommodityFieldIndex();
    m_tIndex.bBind(p);
    // A null m_pIndex is the sign for "nothing bound" that the update methods test first.
    m_pIndex = m_tIndex.bBound() ? &m_tIndex : nullptr;
    m_iMode = iMode >= 0 && iMode <= 3 ? iMode : 1;
    vBuildRows();
    // The sums belong to the previous stock. An empty map also makes vRecomputeTable build anew
    // even when no new tick has arrived.
    m_mPriceVolume.clear();
    if (m_pIndex) {
        m_iReference = m_tIndex.iCur(T_CommodityFieldIndex::C_REFERENCE);
        m_iDecimals = static_cast<int>(m_tIndex.iCur(T_CommodityFieldIndex::C_DECIMALS));
    }
}

void C_StockTypeBest5::vSetMode(int iMode) {
    m_iMode = iMode >= 0 && iMode <= 3 ? iMode : 1;
    vBuildRows();
    vLayout();
}

void C_StockTypeBest5::vSetRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    C_Control::vSetRect(x, y, w, h);
    const int f = iGetFontSize();
    // Font sizes above 32 give lines of 24, 25 to 32 give 20, and smaller ones 16.
    m_iLineHeight = f > 32 ? 24 : f > 24 ? 20 : 16;
    if (m_iMode < 0 || m_iMode > 3) m_iMode = 1;
    vLayout();
}

// Six pixels go to the frame above and below, and one line to the title except in mode 1. Height
// 246 with lines of 16 gives 15 lines in mode 1 and 14 in the others. A panel too low for one line
// gives 0.
int C_StockTypeBest5::iLineCount() const {
    const int lh = m_iLineHeight > 0 ? m_iLineHeight : 16;
    const int n = m_iMode == 1 ? (m_iHeight - 6) / lh : (m_iHeight - lh - 6) / lh;
    return n > 0 ? n : 0;
}

void C_StockTypeBest5::vLayout() {
    const int x = m_iX, y = m_iY, w = m_iWidth, lh = m_iLineHeight;
    const int n = iLineCount();
    m_pTitle->vSetRect(x + 3, y + 3, w - 6, lh);
    m_pTitle->vSetFontSize(lh);
    std::vector<T_FourLabelLine>& v = m_iMode <= 1 ? m_vLines : m_vTableLines;
    // The lines are rebuilt from nothing, so no position or alignment from another mode survives.
    // The new labels are empty until the next draw fills them.
    v.clear();
    v.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        T_FourLabelLine& l = v[size_t(i)];
        for (auto& p : l.apLabel) p->vSetFontSize(lh);
        if (m_iMode == 1) {
            const int iy = y + 3 + i * lh, half = iHalfUp((w - 10) * 0.5), q = iHalfUp(half * 0.5);
            const int ax[4] = {x + 3, x + 3 + q, x + 3 + half, x + 3 + half + q};
            for (int c = 0; c < 4; ++c) {
                l.apLabel[size_t(c)]->vSetRect(ax[c], iy, q, lh);
                l.apLabel[size_t(c)]->m_iHAlign = N_GUI::N_Controls::ALIGN_RIGHT;
            }
            continue;
        }
        const int iy = y + 3 + lh + i * lh;
        if (m_iMode == 0) {
            const int g = w - 6, half = iHalfUp((g - 4) * 0.5), quarter = iHalfUp(half * 0.5);
            l.apLabel[0]->vSetRect(x + 3, iy, iHalfUp((g - 4) * 0.4), lh);
            l.apLabel[0]->m_iHAlign = N_GUI::N_Controls::ALIGN_LEFT;
            l.apLabel[1]->vSetRect(x + 3 + half, iy, quarter, lh);
            l.apLabel[2]->vSetRect(x + 3 + half + quarter, iy, quarter, lh);
            l.apLabel[1]->m_iHAlign = l.apLabel[2]->m_iHAlign = N_GUI::N_Controls::ALIGN_RIGHT;
        } else {
            // The tables use labels 2 and 3 alone, for price and volume, indented by half a line
            // height. Labels 0 and 1 stay unplaced, and vDrawTable leaves them out.
            const int m = iHalfUp((w - 6 - lh) * 0.5), x2 = static_cast<int>(lh * 0.5 + x + 3);
            l.apLabel[2]->vSetRect(x2, iy, m, lh);
            l.apLabel[3]->vSetRect(x2 + m, iy, m, lh);
            l.apLabel[2]->m_iHAlign = l.apLabel[3]->m_iHAlign = N_GUI::N_Controls::ALIGN_RIGHT;
        }
    }
}

// Returns true when the cell was processed, not when its text differs. A false answer means
// nothing is bound, the row does not exist, or the field is unchanged and no update was forced.
bool C_StockTypeBest5::bPriceCell(bool bForce, int iField, int iRow, int iColumn) {
    using R = T_CommodityFieldIndex;
    if (!m_pIndex || size_t(iRow) >= m_vRows.size()) return false;
    if (!m_tIndex.bChanged(iField) && !bForce) return false;
    // The number of decimals may change with a new status, so it is renewed before the price is
    // formatted with it.
    if (m_tIndex.bChanged(R::C_DECIMALS)) m_iDecimals = static_cast<int>(m_tIndex.iCur(R::C_DECIMALS));
    T_FourColumnRow& r = m_vRows[size_t(iRow)];
    const int64_t v = m_tIndex.iCur(iField);
    if (v == 0) {
        if (iRow == 1) r.vSetText(iColumn, "----");
        r.vSetColor(15, iColumn);
    } else {
        int iColor = 15;
        r.vSetText(iColumn, sFormatPriceDecimals(v, m_iReference, m_iDecimals, iColor));
        r.vSetColor(iColor, iColumn);
    }
    return true;
}

bool C_StockTypeBest5::bVolumeCell(bool bForce, int iField, int iRow, int iColumn) {
    if (!m_pIndex || size_t(iRow) >= m_vRows.size()) return false;
    if (!m_tIndex.bChanged(iField) && !bForce) return false;
    T_FourColumnRow& r = m_vRows[size_t(iRow)];
    const int64_t v = m_tIndex.iCur(iField);
    if (v != 0) {
        r.vSetText(iColumn, sFormatVolume(v));
        r.vSetColor(15, iColumn);
    } else if (iRow == 1) {
        r.vSetText(iColumn, "----");
    }
    return true;
}

bool C_StockTypeBest5::bUpdateMode0(bool bForce) {
    using R = T_CommodityFieldIndex;
    if (!m_pIndex || m_vRows.size() < 4) return false;
    // Each volume is read once for its cell and once for the total row:
    // the changed test of a field answers only once.
    const bool bAskPrice = bPriceCell(bForce, R::C_ASK1, 1, 1);
    const bool bAskVolume = bVolumeCell(bForce, R::C_ASKV1, 1, 2);
    // The two cells were updated in separate statements above; calling them inside this expression
    // would skip the second whenever the first was true.
    bool b = bAskPrice || bAskVolume || bForce;
    // Row 0 repeats the first ask volume and row 3 the first bid volume, empty instead of zero.
    if (bForce || bAskPrice || bAskVolume) {
        const int64_t v = m_tIndex.iCur(R::C_ASKV1);
        m_vRows[0].vSetText(2, v != 0 ? sFormatVolume(v) : "");
        m_vRows[0].vSetColor(15, 2);
    }
    const bool bBidPrice = bPriceCell(bForce, R::C_BID1, 2, 1);
    const bool bBidVolume = bVolumeCell(bForce, R::C_BIDV1, 2, 2);
    b = b || bBidPrice || bBidVolume;
    if (bForce || bBidPrice || bBidVolume) {
        const int64_t v = m_tIndex.iCur(R::C_BIDV1);
        m_vRows[3].vSetText(2, v != 0 ? sFormatVolume(v) : "");
        m_vRows[3].vSetColor(15, 2);
    }
    return b;
}

bool C_StockTypeBest5::bUpdateMode1(bool bForce) {
    using R = T_CommodityFieldIndex;
    if (!m_pIndex || m_vRows.size() < 15) return false;
    bool b = false;
    for (int n = 0; n < 5; ++n) {
        // The call stands left of "|| b" so that it runs even when an earlier cell has already
        // changed.
        b = bPriceCell(bForce, R::C_BID1 + n, 1 + n, 0) || b;
        b = bVolumeCell(bForce, R::C_BIDV1 + n, 1 + n, 1) || b;
        b = bPriceCell(bForce, R::C_ASK1 + n, 1 + n, 2) || b;
        b = bVolumeCell(bForce, R::C_ASKV1 + n, 1 + n, 3) || b;
    }
    if (!m_tIndex.bTicksChanged() && !bForce) return b;
    N_ApKernel::C_Tick& t = m_tIndex.m_oTick;
    // The tick rows are emptied first, since the loop below may fill fewer than eight of them.
    for (int r = 7; r < 15; ++r) m_vRows[size_t(r)] = T_FourColumnRow();
    if (!t.bIsUsable()) return true;
    N_ChartGUI::C_TickPass pass(&t);
    const int n = t.iGetCount();
    const int* f = m_tIndex.m_aiTick;
    // Ticks are written from the newest upward. With eight or more the newest goes to row 14; with
    // 3 it goes to row 9 and the block fills rows 7 to 9. With none, the loop does not run.
    int iRow = n >= 8 ? 14 : n + 6;
    for (int i = n - 1; i >= 0 && iRow >= 7; --i) {
        const N_ApKernel::C_TickRow row = t.oGetRow(i);
        const int64_t v = iTickInt(row, f[R::T_VOLUME]);
        // A tick without volume takes no row, as iRow moves only after a tick has been written.
        // The search goes on to older ticks until row 7 is filled.
        if (v == 0) continue;
        const int64_t iBid = iTickInt(row, f[R::T_BID]), iAsk = iTickInt(row, f[R::T_ASK]);
        const int64_t p = iTickInt(row, f[R::T_PRICE]);
        T_FourColumnRow& r = m_vRows[size_t(iRow)];
        int iColor = 15;
        if (iBid <= 0) r.vSetText(0, "-"), r.vSetColor(15, 0);
        else r.vSetText(0, sFormatPriceDecimals(iBid, m_iReference, m_iDecimals, iColor)), r.vSetColor(iColor, 0);
        if (iAsk <= 0) r.vSetText(1, "-"), r.vSetColor(15, 1);
        else r.vSetText(1, sFormatPriceDecimals(iAsk, m_iReference, m_iDecimals, iColor)), r.vSetColor(iColor, 1);
        r.vSetText(2, sFormatPriceDecimals(p, m_iReference, m_iDecimals, iColor));
        r.vSetColor(iColor, 2);
        r.vSetText(3, sFormatVolume(v));
        // Colour 11 is for a trade below the middle of bid and ask, 12 for the middle and above.
        // The division drops the half: 1200 and 1205 give 1202, so 1202 is 12 and 1201 is 11.
        r.vSetColor(p < (iBid + iAsk) / 2 ? 11 : 12, 3);
        --iRow;
    }
    return true;
}

void C_StockTypeBest5::vRecomputeTable(bool bForce) {
    if (!m_pIndex) return;
    const bool bNew = m_tIndex.bTicksChanged();
    // An unforced call with no new tick keeps the existing sums; an empty map is tried again each
    // time.
    if (!bForce && !bNew && !m_mPriceVolume.empty()) return;
    N_ApKernel::C_Tick& t = m_tIndex.m_oTick;
    if (!t.bIsUsable()) return;
    N_ChartGUI::C_TickPass pass(&t);
    // The loop adds up the whole tick list, so old sums must go first or they would be counted
    // twice.
    m_mPriceVolume.clear();
    const int* f = m_tIndex.m_aiTick;
    for (int i = 0; i < t.iGetCount(); ++i) {
        const N_ApKernel::C_TickRow row = t.oGetRow(i);
        const int64_t v = iTickInt(row, f[T_CommodityFieldIndex::T_VOLUME]);
        // A price seen for the first time starts at 0. Ticks of 3 at 1200, 2 at 1205 and 4 at 1200
        // give 7 for 1200 and 2 for 1205.
        if (v != 0) m_mPriceVolume[iTickInt(row, f[T_CommodityFieldIndex::T_PRICE])] += v;
    }
}

// Walking the map backwards lists the highest price first, which is the order of mode 2. With 7 at
// 1200, 2 at 1205 and 7 at 1210, mode 3 gives 1210, 1200, 1205.
std::vector<std::pair<int64_t, int64_t>> C_StockTypeBest5::vTableEntries() const {
    std::vector<std::pair<int64_t, int64_t>> v(m_mPriceVolume.rbegin(), m_mPriceVolume.rend());
    // Equal volumes keep the higher price first.
    if (m_iMode == 3)
        std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return v;
}

// Moves the window over rows or table entries and tells whether it moved. A step past the end is
// refused and one above the top stops at 0. With 15 rows and 10 lines the first row can be 5 at
// most.
bool C_StockTypeBest5::bScroll(int iStep) {
    const int L = iLineCount();
    if (m_iMode <= 1) {
        const int R = static_cast<int>(m_vRows.size());
        if (R < L) return false;
        const int n = m_iFirstRow + iStep;
        if (n > R - L) return false;
        const int o = m_iFirstRow;
        m_iFirstRow = n < 0 ? 0 : n;
        return m_iFirstRow != o;
    }
    const int E = static_cast<int>(m_mPriceVolume.size());
    if (E < L) return false;
    const int n = m_iFirstEntry + iStep;
    if (n > E - L) return false;
    const int o = m_iFirstEntry;
    m_iFirstEntry = n < 0 ? 0 : n;
    return m_iFirstEntry != o;
}

void C_StockTypeBest5::vOnKey(N_GUI::T_GuiEvent* pEvent) {
    if (!pEvent) return;
    const int32_t k = pEvent->iCode;
    if (k != KEY_UP && k != KEY_DOWN) return;
    const bool bMoved = bScroll(k == KEY_UP ? -1 : 1);
    // The tables are repainted even when the scroll has hit an end; the row modes only after a
    // real move.
    if (m_iMode >= 2 || bMoved) vDraw();
}

void C_StockTypeBest5::vDrawLines() {
    const int iLines = static_cast<int>(m_vLines.size());
    for (int i = 0; i < iLines && m_iFirstRow + i < static_cast<int>(m_vRows.size()); ++i) {
        const T_FourColumnRow& r = m_vRows[size_t(m_iFirstRow + i)];
        T_FourLabelLine& l = m_vLines[size_t(i)];
        if (m_iMode == 0) {
            const int iRow = m_iFirstRow + i;
            vSetLabel(*l.apLabel[0], r.asText[0], r.aiFore[0]);
            vSetLabel(*l.apLabel[2], r.asText[2], r.aiFore[2], r.aiBack[2]);
            l.apLabel[0]->vDraw();
            l.apLabel[2]->vDraw();
            // Rows 0 and 3 hold a volume without a price, so the price label is drawn for the two
            // middle rows alone.
            if (iRow == 1 || iRow == 2) {
                vSetLabel(*l.apLabel[1], r.asText[1], r.aiFore[1], r.aiBack[1]);
                l.apLabel[1]->vDraw();
            }
            continue;
        }
        iBugOut(0, "iDisplayCount = %d , E_BUY_PRICE = %s E_BUY_VOL = %s E_SELL_PRICE = %s E_SELL_VOL = %s", i,
                r.asText[0].c_str(), r.asText[1].c_str(), r.asText[2].c_str(), r.asText[3].c_str());
        for (int c = 0; c < 4; ++c) {
            vSetLabel(*l.apLabel[size_t(c)], r.asText[size_t(c)], r.aiFore[size_t(c)], r.aiBack[size_t(c)]);
            l.apLabel[size_t(c)]->vDraw();
        }
    }
}

void C_StockTypeBest5::vDrawTable(bool bForce) {
    const int n = m_tIndex.iTickCount();
    // The texts are emptied on each pass, but the blanks are painted only on a forced draw or
    // without ticks. Otherwise the new text goes straight over the old one.
    for (T_FourLabelLine& l : m_vTableLines)
        for (int c = 2; c < 4; ++c) {
            l.apLabel[size_t(c)]->vSetText("");
            if (n == 0 || bForce) l.apLabel[size_t(c)]->vDraw();
        }
    if (n == 0) return;
    const std::vector<std::pair<int64_t, int64_t>> v = vTableEntries();
    size_t iLine = 0;
    // A negative start would turn into a huge size_t and skip the whole table, hence the lower
    // bound of 0.
    for (size_t i = size_t(std::max(0, m_iFirstEntry)); i < v.size() && iLine < m_vTableLines.size(); ++i, ++iLine) {
        T_FourLabelLine& l = m_vTableLines[iLine];
        int iColor = 15;
        vSetLabel(*l.apLabel[2], sFormatPriceDecimals(v[i].first, m_iReference, m_iDecimals, iColor), iColor);
        vSetLabel(*l.apLabel[3], std::to_string(v[i].second), 15);
        l.apLabel[2]->vDraw();
        l.apLabel[3]->vDraw();
    }
}

void C_StockTypeBest5::vDraw() {
    vSetFillStyle(1, 0);
    vDrawBar(m_iX, m_iY, m_iX + m_iWidth - 1, m_iY + m_iHeight - 1);
    // Three nested rectangles make a frame 3 pixels thick, which is the margin vLayout keeps free.
    for (int d = 0; d < 3; ++d) vDrawRectangleColor(m_iX + d, m_iY + d, m_iX + m_iWidth - 1 - d, m_iY + m_iHeight - 1 - d, 15);
    if (m_iMode == 0) {
        m_pTitle->vDraw();
        // Forced, because a full redraw has to fill cells whose fields have not changed since the
        // last pass.
        bUpdateMode0(true);
        vDrawLines();
    } else if (m_iMode == 1) {
        bUpdateMode1(true);
        vDrawLines();
    } else {
        m_pTitle->vDraw();
        vRecomputeTable(true);
        vDrawTable(true);
    }
}

// The row modes repaint only when an update reports a change. The tables are written again on each
// run, while their sums are rebuilt only for new ticks or an empty map.
void C_StockTypeBest5::vOnTimer() {
    if (m_iMode == 0) {
        if (bUpdateMode0(false)) vDrawLines();
    } else if (m_iMode == 1) {
        if (bUpdateMode1(false)) vDrawLines();
    } else {
        vRecomputeTable(false);
        vDrawTable(false);
    }
}

void C_StockTypeBest5::vServeTimer(uint32_t dwNow) {
    if (!N_Platform::bTickElapsed(dwNow, m_dwTimer, kTimerMs)) return;
    m_dwTimer = dwNow;
    vOnTimer();
}

}  // namespace N_OCS_Tick
