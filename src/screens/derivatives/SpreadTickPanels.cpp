/*
 * Draws the text panels of the spread tick screen: title, best five, current status and order
 * statistics. Each panel owns a T_SpreadTickSource, which vBind points at one commodity and which
 * turns field numbers into kernel indexes. After binding, the font size must be set before the
 * rectangle, because label positions are multiples of it. vRedraw paints background, captions and
 * values, while vDraw in the three value panels touches only fields the source reports as changed.
 * Prices share one no-value mark, since zero and negative spreads are real prices.
 */
#include "screens/derivatives/SpreadTickPanels.h"

#include "display/BitmapFont.h"
#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "gui/Application.h"
#include "gui/Clock.h"
#include "gui/FixedPointText.h"
#include "gui/Lable.h"
#include "kernel/Commodity.h"
#include "kernel/CurStatus.h"
#include "kernel/Kernel.h"
#include "kernel/Tick.h"
#include "kernel/TickData.h"
#include "kernel/TickStructInfo.h"
#include "screens/tick/TickCalculate.h"
#include "screens/tick/TickFieldAccess.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using N_GUI::N_Controls::C_Lable;

namespace {

void vSetDrawn(C_Lable& l, const std::string& s, int iColour) {
    l.vSetText(s);
    l.vSetTextColor(iColour);
    l.vDraw();
}

// A fill of the rectangle's own corners: a zero size is x (or y) itself, a
// negative one reaches back from it.
void vFillRect(int x, int y, int w, int h) {
    // The far corner is inclusive: from x = 10 a width of 5 ends at 14, a width of 0 at 10 and a
    // width of -5 at 6.
    const int x2 = w > 0 ? x + w - 1 : w == 0 ? x : x + w + 1;
    const int y2 = h > 0 ? y + h - 1 : h == 0 ? y : y + h + 1;
    vSetFillStyle(1, 0);
    vDrawBar(x, y, x2, y2);
}

// Cuts toward zero, so fractional font multiples give whole pixels without rounding up.
int iTrunc(double d) { return static_cast<int>(d); }

std::string sDecimal(int32_t v) { return std::to_string(v); }

std::string sRatio(float f) {
    char sz[32];
    // Two decimals in a field at least six wide: 1.5 becomes two blanks and 1.50.
    std::snprintf(sz, sizeof sz, "%6.2f", static_cast<double>(f));
    return sz;
}

// 12 above 1, 11 below, 15 at exactly 1.
int iRatioColour(float f) { return f > 1.0f ? 12 : f < 1.0f ? 11 : 15; }

// The caller owns the label and the parent is given a plain pointer. The panel destructors
// therefore remove a label from its parent before freeing it.
std::unique_ptr<C_Lable> pLabel(N_GUI::C_Control& rParent) {
    auto p = std::make_unique<C_Lable>();
    rParent.vAddChild(p.get());
    return p;
}

}  // namespace

// ---- the source ------------------------------------------------------------------------

T_SpreadTickSource::T_SpreadTickSource() {
    // -1 marks a field without a kernel index, the state before vBind and for names the kernel
    // does not know.
    m_aiCur.fill(-1);
    m_aiTick.fill(-1);
}

T_SpreadTickSource::~T_SpreadTickSource() { vRelease(); }

// The tick and status objects were filled from the commodity, so they are released before it.
void T_SpreadTickSource::vRelease() {
    m_pTick.reset();
    m_pCur.reset();
    m_pCommodity.reset();
}

// The order of names must match the C_ field numbers, because vBind looks up entry i for field i.
// Levels one to five stand next to each other, which lets callers add an offset to the first.
const char* T_SpreadTickSource::pszCurName(int i) {
    static const char* const k[C_COUNT] = {
        "名稱",     "參考價",   "漲停價",   "跌停價",   "開盤價",   "最高價",   "最低價",   "成交價",
        "總成交量", "未平倉量", "委買價一", "委買價二", "委買價三", "委買價四", "委買價五", "委買量一",
        "委買量二", "委買量三", "委買量四", "委買量五", "委賣價一", "委賣價二", "委賣價三", "委賣價四",
        "委賣價五", "委賣量一", "委賣量二", "委賣量三", "委賣量四", "委賣量五", "小數位數", "總委買筆",
        "總委買量", "總委賣筆", "總委賣量", "總買進成交筆", "總賣出成交筆", "當期最高價", "當期最低價"};
    return i >= 0 && i < C_COUNT ? k[i] : "";
}

// Indexed by the T_ field numbers in the same way; a number out of range gives an empty name.
const char* T_SpreadTickSource::pszTickName(int i) {
    static const char* const k[T_COUNT] = {"時間", "委買價", "委賣價", "成交價", "成交量"};
    return i >= 0 && i < T_COUNT ? k[i] : "";
}

// Drops the former commodity first, then resolves field names to indexes once, so that later reads
// need no name lookup. It can be called again for another commodity.
void T_SpreadTickSource::vBind(const T_StockInfoKeys& tKey) {
    vRelease();
    m_pCommodity = std::make_unique<C_Commodity>(tKey);
    m_pCur = std::make_unique<N_ApKernel::C_CurStatus>();
    m_pTick = std::make_unique<N_ApKernel::C_Tick>();
    m_pCommodity->oGetCurStatus(*m_pCur);
    m_pCommodity->oGetTick(*m_pTick, nullptr);
    // The tick store serves a range once one is named (the day's) and
    // follows the handle from its first opening on.
    if (N_ApKernel::T_TickData* d = m_pTick->pGetData()) {
        d->vSetRange("同日TICK");
        m_pTick->vLock();
        m_pTick->vUnlock();
    }
    // A status that is not ready leaves its indexes at -1 until the next vBind, since nothing else
    // fills them.
    for (int i = 0; i < C_COUNT; ++i) m_aiCur[size_t(i)] = m_pCur->bIsReady() ? m_pCur->iGetIndexByName(pszCurName(i)) : -1;
    N_ApKernel::C_TickStructInfo* pInfo =
        m_pTick->bIsUsable() && m_pTick->pGetKernel() ? m_pTick->pGetKernel()->pGetTickStructInfo() : nullptr;
    for (int i = 0; i < T_COUNT; ++i) m_aiTick[size_t(i)] = pInfo ? pInfo->iGetIndexByName(pszTickName(i)) : -1;
}

// An unbound source or a bad field number reads as 0, which the caller cannot tell from a real
// zero.
int32_t T_SpreadTickSource::iCur(int iField) const {
    if (!m_pCur || iField < 0 || iField >= C_COUNT) return 0;
    return m_pCur->iGetInt32ByIndex(m_aiCur[size_t(iField)]);
}

// Also gives 0 for a field the tick layout lacks. Where 0 would be mistaken for a price,
// fOuterInnerRatio tests m_aiTick itself.
int32_t T_SpreadTickSource::iTick(const N_ApKernel::C_TickRow& r, int iField) const {
    if (iField < 0 || iField >= T_COUNT || m_aiTick[size_t(iField)] < 0) return 0;
    return r.iGetInt32ByIndex(m_aiTick[size_t(iField)]);
}

bool T_SpreadTickSource::bChanged(int iField) {
    if (!m_pCur || iField < 0 || iField >= C_COUNT) return false;
    return m_pCur->bGetFieldToDataSet(m_aiCur[size_t(iField)]);
}

// ---- texts -----------------------------------------------------------------------------

std::string szSpreadPriceText(int32_t iValue, int iDecimals, int& iColour) {
    // The no-value mark returns before iColour is touched, so the caller's starting colour stands.
    if (iValue == kSpreadNoValue) return "";
    // Bounded like the spread list's cells: a count outside 0..9 is 0.
    const int d = iDecimals < 0 || iDecimals > 9 ? 0 : iDecimals;
    // The format pads with zeros so that at least one digit stands before the decimals. With 2
    // decimals, 5 gives +005, 0 gives 000 and -5 gives -005; the negative width is one larger
    // because the minus sign counts in it.
    char szFormat[20], sz[20];
    if (iValue == 0) {
        iColour = 15;
        std::snprintf(szFormat, sizeof szFormat, "%%0%dld", d + 1);
    } else if (iValue > 0) {
        iColour = 12;
        std::snprintf(szFormat, sizeof szFormat, "+%%0%dld", d + 1);
    } else {
        iColour = 11;
        std::snprintf(szFormat, sizeof szFormat, "%%0%dld", d + 2);
    }
    std::snprintf(sz, sizeof sz, szFormat, static_cast<long>(iValue));
    std::string s(sz);
    const size_t n = std::min(s.size(), static_cast<size_t>(d));
    // The text holds no decimal point. The decimal digits are moved from codes 0x30-0x39 to
    // 0x10-0x19 instead: 1250 with 2 decimals is +12 followed by 0x15 and 0x10.
    for (size_t i = s.size() - n; i < s.size(); ++i) s[i] = static_cast<char>(s[i] - 0x20);
    return s;
}

// Writes sText and iColour only when it returns true, so the caller must test the result before
// drawing.
bool bSpreadChangeText(int32_t p, int32_t r, int iDecimals, std::string& sText, int& iColour) {
    const int64_t d = p > 0 && r > 0 ? int64_t(p) - r : 0;
    if (d == kSpreadNoValue) return false;
    char sz[32];
    N_GUI::vFormatSignedChangeWide(sz, sizeof sz, static_cast<int32_t>(d), iDecimals);
    sText = sz;
    iColour = d > 0 ? 12 : 11;
    return true;
}

// Wraps the seconds into one day: 3661 gives 01:01:01, 90000 gives 01:00:00 and -1 gives 23:59:59.
// The remainder of a negative number is negative in C++, hence the added day.
std::string sSpreadTickTime(int32_t iTime) {
    int32_t t = iTime % 86400;
    if (t < 0) t += 86400;
    char sz[16];
    std::snprintf(sz, sizeof sz, "%02d:%02d:%02d", int(t / 3600), int(t % 3600 / 60), int(t % 60));
    return sz;
}

// True counts a trade as outer, false as inner. The tests run from missing quotes to the midpoint,
// and the reference price decides only when neither side has a quote.
bool bSpreadTickIsOuter(int32_t iBid, int32_t iAsk, int32_t iPrice, int32_t iReference) {
    // A spread trades at zero and below, and quotes zero: only the no-value
    // mark means no price or no quote (an outright's rule of 0 and below
    // would count every trade of a negative spread as inner).
    const bool bBid = iBid != kSpreadNoValue, bAsk = iAsk != kSpreadNoValue;
    if (iPrice == kSpreadNoValue) return false;
    if (bBid && !bAsk) return true;
    // 999999 on either side decides the result at once, so that it never enters the midpoint sum
    // below.
    if (iBid == 999999) return true;
    if (iAsk == 999999) return false;
    // Doubling the price avoids halving an odd sum, and 64 bits keep the sums from overflowing.
    // With bid 10 and ask 13, a price of 12 gives 24 against 23 and is outer, while 11 gives 22
    // and is inner. A price exactly in the middle is outer.
    if (bBid) return 2 * int64_t(iPrice) >= int64_t(iBid) + iAsk;
    if (bAsk) return false;
    return iPrice >= iReference;
}

namespace N_PriceSpreadTick {

// ---- the shared panel base ---------------------------------------------------------------

C_SpreadPanel::C_SpreadPanel() {
    const int f = iGetFontSize();
    // A font size of zero or below is ignored and the member's initial value stays.
    if (f > 0) m_iFontSize = f;
}

C_SpreadPanel::~C_SpreadPanel() = default;

// Unconditional read, used after binding. vRefreshCaches is the cheaper form for later draws and
// takes over only what changed.
void C_SpreadPanel::vReadCaches() {
    m_iReference = m_tSource.iCur(T_SpreadTickSource::C_REFERENCE);
    m_iDecimals = m_tSource.iCur(T_SpreadTickSource::C_DECIMALS);
}

void C_SpreadPanel::vRefreshCaches() {
    if (m_tSource.bChanged(T_SpreadTickSource::C_REFERENCE))
        m_iReference = m_tSource.iCur(T_SpreadTickSource::C_REFERENCE);
    if (m_tSource.bChanged(T_SpreadTickSource::C_DECIMALS))
        m_iDecimals = m_tSource.iCur(T_SpreadTickSource::C_DECIMALS);
}

// The no-value mark leaves the label's former text and colour standing. For real values the caches
// are refreshed first, because the number of decimals shapes the text.
void C_SpreadPanel::vShowPrice(C_Lable& l, int32_t v) {
    if (v == kSpreadNoValue) return;
    vRefreshCaches();
    int iColour = 15;
    const std::string s = szSpreadPriceText(v, m_iDecimals, iColour);
    vSetDrawn(l, s, iColour);
}

void C_SpreadPanel::vFillBack() { vFillRect(m_iX, m_iY, m_iWidth, m_iHeight); }

// ---- the title ---------------------------------------------------------------------------

C_TickTitle::C_TickTitle()
    : m_pMark(std::make_unique<N_GUI::N_Controls::C_KivMark>()),
      m_pMarquee(std::make_unique<N_GUI::N_Controls::C_Marquee>()),
      m_pApp(std::make_unique<N_GUI::C_Application>()) {
    // The mark and labels are children of this panel, but the marquee is put in an application
    // object of its own. That is why it is drawn and removed separately.
    vAddChild(m_pMark.get());
    for (auto& p : m_apLabel) p = pLabel(*this);
    m_pApp->vAddControl(m_pMarquee.get());
}

C_TickTitle::~C_TickTitle() {
    // Children are taken out while they still exist. The marquee leaves its application before
    // either is freed, and the application goes first.
    for (auto& p : m_apLabel) vRemoveChild(p.get());
    vRemoveChild(m_pMark.get());
    m_pApp->vRemoveControl(m_pMarquee.get());
    m_pApp.reset();
    m_pMarquee.reset();
}

// The source is bound first because vSetName reads the name from it. The font size and rectangle
// have to follow, since vPlaceName chooses by the length of the name stored here.
void C_TickTitle::vBind(const T_StockInfoKeys& tKey) {
    m_tSource.vBind(tKey);
    vSetName();
    C_Lable& rTime = *m_apLabel[L_TIME];
    rTime.vSetTextColor(15);
    for (int i : {L_PRICE, L_VOLUME}) {
        m_apLabel[size_t(i)]->m_iHAlign = N_GUI::N_Controls::ALIGN_RIGHT;
        m_apLabel[size_t(i)]->vSetTextColor(15);
    }
    vReadCaches();
}

void C_TickTitle::vSetName() {
    C_Lable& l = *m_apLabel[L_NAME];
    l.vSetTextColor(14);
    const std::string s = m_tSource.m_pCur && m_tSource.m_pCur->bIsReady()
                              ? m_tSource.m_pCur->sGetTextByIndex(m_tSource.m_aiCur[T_SpreadTickSource::C_NAME], "")
                              : std::string();
    l.vSetText(s);
    // Keeps a copy cut to the buffer's size for vPlaceName; a source that is not ready gives an
    // empty name.
    std::snprintf(m_szName, sizeof m_szName, "%s", s.c_str());
}

void C_TickTitle::vSetFontSize(int f) {
    m_iFontSize = f;
    if (m_pMark->m_pPen) {
        m_pMark->m_pPen->pSelectFontSize(f);
        // The font actually selected may differ from the size asked for, so the mark is sized by
        // the font's own height, three times as wide as high. Without a font the requested size is
        // used.
        const int h = m_pMark->m_pPen->m_pFont ? m_pMark->m_pPen->m_pFont->m_nSize : f;
        m_pMark->C_Control::vSetRect(m_pMark->m_iX, m_pMark->m_iY, 3 * h, h);
    }
    for (auto& p : m_apLabel) p->vSetFontSize(f);
}

// Places name, time, price and volume from left to right with half a font size between them. With
// size 24 and x = 0 they start at 84, 336, 444 and 528. The width w does not limit them.
void C_TickTitle::vSetRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    C_Control::vSetRect(x, y, w, h);
    const int fs = m_iFontSize, half = fs / 2;
    const int x1 = iTrunc(x + 3.5 * fs);
    vPlaceName(x1, y, 10 * fs, h);
    const int x2 = x1 + 10 * fs + half;
    m_apLabel[L_TIME]->vSetRect(x2, y, 4 * fs, h);
    const int x3 = x2 + 4 * fs + half;
    m_apLabel[L_PRICE]->vSetRect(x3, y, 3 * fs, h);
    m_apLabel[L_VOLUME]->vSetRect(x3 + 3 * fs + half, y, iTrunc(2.5 * fs), h);
}

void C_TickTitle::vPlaceName(int32_t x, int32_t y, int32_t w, int32_t h) {
    // The length is counted in bytes: up to 15 the label shows the name, from 16 on the marquee
    // does. m_bMarquee then makes vRedraw draw the marquee in place of the label.
    if (std::strlen(m_szName) < 16) {
        m_apLabel[L_NAME]->vSetRect(x, y, w, h);
        return;
    }
    N_GUI::N_Controls::C_Marquee& m = *m_pMarquee;
    m.vSetFontSize(m_iFontSize);
    m.vSetRect(x, y, 7 * m_iFontSize, m_iFontSize);
    m.vSetColors(14, 0, 0, 0);
    m.vSetText(m_szName);
    m_bMarquee = true;
}

void C_TickTitle::vOnKey(N_GUI::T_GuiEvent* pEvent) {
    if (!pEvent) return;
    m_pMark->vOnKey(pEvent);
    for (auto& p : m_apLabel) p->vOnKey(pEvent);
    if (pEvent->iKind == N_GUI::GUI_EVENT_MOUSE) bHitMark(pEvent);
}

bool C_TickTitle::bHitMark(const N_GUI::T_GuiEvent* pEvent) {
    // Only event code 0xFFDE tests the position; any other event returns the last result, which
    // the screen's double-click handler reads.
    if (!pEvent || pEvent->iCode != 0xFFDE) return m_bMarkHit;
    const int dx = pEvent->iX - m_pMark->m_iX, dy = pEvent->iY - m_pMark->m_iY;
    // Both edges count: a mark 72 wide accepts offsets from 0 to 72.
    m_bMarkHit = dx >= 0 && dx <= m_pMark->m_iWidth && dy >= 0 && dy <= m_pMark->m_iHeight;
    return m_bMarkHit;
}

void C_TickTitle::vDraw() { vShowCursorTick(); }

void C_TickTitle::vShowCursorTick() {
    // -1 means no cursor, so time, price and volume are blanked while keeping their colours.
    if (m_iCursorTick == -1) {
        for (int i : {L_TIME, L_PRICE, L_VOLUME}) vSetDrawn(*m_apLabel[size_t(i)], "", m_apLabel[size_t(i)]->m_iTextColor);
        return;
    }
    N_ApKernel::C_Tick* t = m_tSource.m_pTick.get();
    if (!t || !t->bIsUsable()) return;
    int32_t iTime = 0, iPrice = 0, iVolume = 0;
    {
        // The values are copied out inside this block, so the pass object is gone before any
        // drawing starts.
        N_ChartGUI::C_TickPass pass(t);
        // A cursor past the ticks held (a day that changed) reads nothing.
        if (m_iCursorTick < 0 || m_iCursorTick >= t->iGetCount()) return;
        const N_ApKernel::C_TickRow r = t->oGetRow(m_iCursorTick);
        iTime = m_tSource.iTick(r, T_SpreadTickSource::T_TIME);
        iPrice = m_tSource.iTick(r, T_SpreadTickSource::T_PRICE);
        iVolume = m_tSource.iTick(r, T_SpreadTickSource::T_VOLUME);
    }
    vShowTime(iTime);
    vShowTickPrice(iPrice);
    vShowVolume(iVolume);
}

void C_TickTitle::vShowTime(int32_t iTime) { vSetDrawn(*m_apLabel[L_TIME], sSpreadTickTime(iTime), 15); }

void C_TickTitle::vShowTickPrice(int32_t iPrice) { vShowPrice(*m_apLabel[L_PRICE], iPrice); }

void C_TickTitle::vShowVolume(int32_t iVolume) { vSetDrawn(*m_apLabel[L_VOLUME], sDecimal(iVolume), 15); }

// The background is filled first, as it would cover anything drawn before it.
void C_TickTitle::vRedraw() {
    vFillBack();
    m_pMark->vDraw();
    if (m_bMarquee) m_pMarquee->vDraw();
    else m_apLabel[L_NAME]->vDraw();
    vShowCursorTick();
}

// ---- the best five -----------------------------------------------------------------------

C_TickBest5::C_TickBest5() {
    for (auto& p : m_apLabel) p = pLabel(*this);
}

C_TickBest5::~C_TickBest5() {
    for (size_t i = m_apLabel.size(); i-- > 0;) {
        vRemoveChild(m_apLabel[i].get());
        m_apLabel[i].reset();
    }
}

void C_TickBest5::vBind(const T_StockInfoKeys& tKey) {
    m_tSource.vBind(tKey);
    vInitStyles();
    vReadCaches();
}

void C_TickBest5::vInitStyles() {
    // These loops rely on the label numbers being consecutive: four headers from H_BID to
    // H_ASKVOL, then the value cells from V_BID up to L_COUNT.
    for (int i = H_BID; i <= H_ASKVOL; ++i) m_apLabel[size_t(i)]->vSetTextColor(14);
    m_apLabel[H_BIDVOL]->m_iHAlign = N_GUI::N_Controls::ALIGN_RIGHT;
    m_apLabel[H_ASKVOL]->m_iHAlign = N_GUI::N_Controls::ALIGN_RIGHT;
    for (int i = V_BID; i < L_COUNT; ++i) {
        m_apLabel[size_t(i)]->m_iHAlign = N_GUI::N_Controls::ALIGN_RIGHT;
        m_apLabel[size_t(i)]->vSetTextColor(15);
    }
}

void C_TickBest5::vSetFontSize(int f) {
    m_iFontSize = f;
    for (auto& p : m_apLabel) p->vSetFontSize(f);
}

void C_TickBest5::vSetRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    C_Control::vSetRect(x, y, w, h);
    const double fs = m_iFontSize;
    const int f = m_iFontSize;
    // Positions and widths in font sizes, for a column's header and for its cells. Bid and ask
    // headers are wider than their cells, so the volume cells start left of their headers. Both
    // rows end at 11 sizes: 9 + 2 and 8.5 + 2.5.
    struct T_Column {
        double dHeadX, dHeadW, dX, dW;
        int iHead, iCells;
    } const k[] = {{0, 3.5, 0, 3, H_BID, V_BID},
                   {3.5, 2, 3, 2.5, H_BIDVOL, V_BIDVOL},
                   {5.5, 3.5, 5.5, 3, H_ASK, V_ASK},
                   {9, 2, 8.5, 2.5, H_ASKVOL, V_ASKVOL}};
    for (const T_Column& c : k) {
        m_apLabel[size_t(c.iHead)]->vSetRect(iTrunc(x + c.dHeadX * fs), y, iTrunc(c.dHeadW * fs), f);
        // Level 1 stands one font height below the header and level 5 five heights below.
        for (int l = 1; l <= 5; ++l) rCell(c.iCells, l).vSetRect(iTrunc(x + c.dX * fs), y + l * f, iTrunc(c.dW * fs), f);
    }
}

void C_TickBest5::vOnKey(N_GUI::T_GuiEvent* pEvent) {
    for (auto& p : m_apLabel) p->vOnKey(pEvent);
}

void C_TickBest5::vDraw() {
    for (int l = 1; l <= 5; ++l) vUpdateLevel(l, false);
}

void C_TickBest5::vDrawHeaders() {
    static const char* const k[] = {"買進5檔", "量", "賣出5檔", "量"};
    // The loop variable also indexes the texts, so H_BID has to be 0 and the four headers have to
    // follow in this order.
    for (int i = H_BID; i <= H_ASKVOL; ++i) {
        m_apLabel[size_t(i)]->vSetText(k[i]);
        m_apLabel[size_t(i)]->vDraw();
    }
}

void C_TickBest5::vRedraw() {
    vFillBack();
    vDrawHeaders();
    for (int l = 1; l <= 5; ++l) vUpdateLevel(l, true);
}

// Level k becomes the offset o = k - 1 from the first field of each group; level 3 reads C_BID1 +
// 2, which is 委買價三. Levels outside 1 to 5 and an unbound source are ignored.
void C_TickBest5::vUpdateLevel(int k, bool bForce) {
    if (!m_tSource.m_pCur || k < 1 || k > 5) return;
    const int o = k - 1;
    // The change test stands before bForce, so the source is asked about the field even in a
    // forced redraw. The same order is used for the other cells.
    if (m_tSource.bChanged(T_SpreadTickSource::C_BID1 + o) || bForce)
        vShowPrice(rCell(V_BID, k), m_tSource.iCur(T_SpreadTickSource::C_BID1 + o));
    if (m_tSource.bChanged(T_SpreadTickSource::C_BIDVOL1 + o) || bForce)
        vSetDrawn(rCell(V_BIDVOL, k), sDecimal(m_tSource.iCur(T_SpreadTickSource::C_BIDVOL1 + o)), 15);
    if (m_tSource.bChanged(T_SpreadTickSource::C_ASK1 + o) || bForce)
        vShowPrice(rCell(V_ASK, k), m_tSource.iCur(T_SpreadTickSource::C_ASK1 + o));
    if (m_tSource.bChanged(T_SpreadTickSource::C_ASKVOL1 + o) || bForce)
        vSetDrawn(rCell(V_ASKVOL, k), sDecimal(m_tSource.iCur(T_SpreadTickSource::C_ASKVOL1 + o)), 15);
}

// ---- the current status ------------------------------------------------------------------

C_TickCurStatus::C_TickCurStatus() {
    for (auto& p : m_apLabel) p = pLabel(*this);
}

C_TickCurStatus::~C_TickCurStatus() {
    for (size_t i = m_apLabel.size(); i-- > 0;) {
        vRemoveChild(m_apLabel[i].get());
        m_apLabel[i].reset();
    }
}

void C_TickCurStatus::vBind(const T_StockInfoKeys& tKey) {
    m_tSource.vBind(tKey);
    vInitStyles();
    vReadCaches();
}

void C_TickCurStatus::vInitStyles() {
    for (int i = 0; i < P_COUNT; ++i) {
        rCaption(i).vSetTextColor(14);
        rValue(i).m_iHAlign = N_GUI::N_Controls::ALIGN_RIGHT;
        rValue(i).vSetTextColor(15);
    }
}

void C_TickCurStatus::vSetFontSize(int f) {
    m_iFontSize = f;
    for (auto& p : m_apLabel) p->vSetFontSize(f);
}

// Lays out caption and value pairs five to a row, centred in w. With size 24 and w = 700 the row
// takes 600 and starts at x + 50. Part 7 goes to the second row, third pair: its caption is 240
// and its value 288 past that start.
void C_TickCurStatus::vSetRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    C_Control::vSetRect(x, y, w, h);
    const int fs = m_iFontSize;
    const int x0 = x + (w - 25 * fs) / 2;
    for (int i = 0; i < P_COUNT; ++i) {
        const int k = i % 5, iY = y + (i / 5) * fs;
        rCaption(i).vSetRect(x0 + 5 * k * fs, iY, 2 * fs, fs);
        rValue(i).vSetRect(x0 + 5 * k * fs + 2 * fs, iY, 3 * fs, fs);
    }
}

void C_TickCurStatus::vOnKey(N_GUI::T_GuiEvent* pEvent) {
    for (auto& p : m_apLabel) p->vOnKey(pEvent);
}

void C_TickCurStatus::vDraw() { vUpdateValues(false); }

void C_TickCurStatus::vDrawCaptions() {
    // The captions follow the P_ part numbers, which vSetRect also uses for the position.
    static const char* const k[P_COUNT] = {"漲停", "跌停", "成交", "漲跌", "總量", "開盤", "最高", "最低", "昨收", "未平"};
    for (int i = 0; i < P_COUNT; ++i) {
        rCaption(i).vSetText(k[i]);
        rCaption(i).vDraw();
    }
}

void C_TickCurStatus::vRedraw() {
    vFillBack();
    vDrawCaptions();
    vUpdateValues(true);
}

// Redraws one price cell if its field changed or bForce is set; a no-value price leaves the cell
// as it is.
void C_TickCurStatus::vPriceStep(int iPart, int iField, bool bForce) {
    if (m_tSource.bChanged(iField) || bForce) vShowPrice(rValue(iPart), m_tSource.iCur(iField));
}

void C_TickCurStatus::vUpdateValues(bool bForce) {
    using S = T_SpreadTickSource;
    if (!m_tSource.m_pCur) return;
    vPriceStep(P_UP, S::C_UP, bForce);
    vPriceStep(P_DOWN, S::C_DOWN, bForce);
    if (m_tSource.bChanged(S::C_PRICE) || bForce) {
        vShowPrice(rValue(P_PRICE), m_tSource.iCur(S::C_PRICE));
        // The change, even when the price was the no-value mark.
        std::string s;
        int iColour = 11;
        // The change uses the cached reference and decimals, which vShowPrice has just refreshed
        // when the price was a real one.
        if (bSpreadChangeText(m_tSource.iCur(S::C_PRICE), m_iReference, m_iDecimals, s, iColour))
            vSetDrawn(rValue(P_CHANGE), s, iColour);
    }
    if (m_tSource.bChanged(S::C_VOLUME) || bForce)
        vSetDrawn(rValue(P_VOLUME), sDecimal(m_tSource.iCur(S::C_VOLUME)), 15);
    vPriceStep(P_OPEN, S::C_OPEN, bForce);
    vPriceStep(P_HIGH, S::C_HIGH, bForce);
    vPriceStep(P_LOW, S::C_LOW, bForce);
    if (m_tSource.bChanged(S::C_REFERENCE) || bForce) {
        const int32_t v = m_tSource.iCur(S::C_REFERENCE);
        // The cache is updated before the no-value test, so m_iReference can hold the mark while
        // the cell keeps its former text.
        m_iReference = v;
        if (v != kSpreadNoValue) {
            if (m_tSource.bChanged(S::C_DECIMALS)) m_iDecimals = m_tSource.iCur(S::C_DECIMALS);
            int iColour = 15;
            vSetDrawn(rValue(P_REFERENCE), szSpreadPriceText(v, m_iDecimals, iColour), iColour);
        }
    }
    if (m_tSource.bChanged(S::C_OPEN_INTEREST) || bForce)
        vSetDrawn(rValue(P_OPEN_INTEREST), sDecimal(m_tSource.iCur(S::C_OPEN_INTEREST)), 15);
}

// ---- the order statistics ----------------------------------------------------------------

C_TickOther::C_TickOther() {
    for (auto& p : m_apLabel) p = pLabel(*this);
}

C_TickOther::~C_TickOther() {
    for (size_t i = m_apLabel.size(); i-- > 0;) {
        vRemoveChild(m_apLabel[i].get());
        m_apLabel[i].reset();
    }
}

void C_TickOther::vBind(const T_StockInfoKeys& tKey) {
    m_tSource.vBind(tKey);
    vInitStyles();
    vReadCaches();
}

void C_TickOther::vInitStyles() {
    for (int i = 0; i < kRows; ++i) {
        rCaption(i).m_iHAlign = N_GUI::N_Controls::ALIGN_LEFT;
        rCaption(i).vSetTextColor(14);
        rValue(i).m_iHAlign = N_GUI::N_Controls::ALIGN_RIGHT;
        rValue(i).vSetTextColor(15);
    }
}

void C_TickOther::vSetFontSize(int f) {
    m_iFontSize = f;
    for (auto& p : m_apLabel) p->vSetFontSize(f);
}

// With size 24 a row is a caption 156 wide followed by a value 108 wide, 11 sizes together; w and
// h do not change this.
void C_TickOther::vSetRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    C_Control::vSetRect(x, y, w, h);
    const int f = m_iFontSize;
    for (int k = 0; k < kRows; ++k) {
        rCaption(k).vSetRect(x, y + k * f, iTrunc(6.5 * f), f);
        rValue(k).vSetRect(iTrunc(x + 6.5 * f), y + k * f, iTrunc(4.5 * f), f);
    }
}

void C_TickOther::vOnKey(N_GUI::T_GuiEvent* pEvent) {
    for (auto& p : m_apLabel) p->vOnKey(pEvent);
}

void C_TickOther::vDraw() { vUpdateValues(false); }

void C_TickOther::vDrawCaptions() {
    // The position in this list is the row number. vUpdateValues writes to rows by literal number,
    // so reordering captions means renumbering there too.
    static const char* const k[kRows] = {"總委買口數",    "總委買筆數",    "均買 口/筆",    "總委賣口數",
                                         "總委賣筆數",    "均賣 口/筆",    "總買進成交筆",  "總賣出成交筆",
                                         "委買口 - 賣口", "委買筆 - 賣筆", "均買 - 均賣",   "委買口 / 賣口",
                                         "委買筆 / 賣筆", "外盤 / 內盤",   "當期最高價",    "當期最低價"};
    for (int i = 0; i < kRows; ++i) {
        rCaption(i).vSetText(k[i]);
        rCaption(i).vDraw();
    }
}

void C_TickOther::vRedraw() {
    vFillBack();
    vDrawCaptions();
    vUpdateValues(true);
}

void C_TickOther::vSet(int iRow, const std::string& s, int iColour) { vSetDrawn(rValue(iRow), s, iColour); }

// Adds up the volumes of outer and inner trades over the tick range and divides them: 300 outer
// and 200 inner give 1.5. Without inner volume the result is 0 and no division takes place. It
// walks the whole list, so vUpdateValues calls it only for new ticks or a forced redraw.
float C_TickOther::fOuterInnerRatio() {
    using S = T_SpreadTickSource;
    ++m_iTickWalks;
    // 64-bit totals, because a day's tick volumes are added up here.
    int64_t lOuter = 0, lInner = 0;
    N_ApKernel::C_Tick* t = m_tSource.m_pTick.get();
    if (t && t->bIsUsable()) {
        N_ChartGUI::C_TickPass pass(t);
        // A store that is not open counts as empty, and the ratio is then 0.
        const int n = t->bIsOpen() ? t->iGetCount() : 0;
        for (int i = 0; i < n; ++i) {
            // The reference is kept current because bSpreadTickIsOuter falls back on it for ticks
            // without quotes.
            if (m_tSource.bChanged(S::C_REFERENCE)) m_iReference = m_tSource.iCur(S::C_REFERENCE);
            const N_ApKernel::C_TickRow r = t->oGetRow(i);
            // A quote the tick does not carry reads as the no-value mark, and
            // so does a field the layout lacks: a spread of 0 is a price.
            auto price = [&](int iField) {
                return m_tSource.m_aiTick[size_t(iField)] < 0 ? kSpreadNoValue : m_tSource.iTick(r, iField);
            };
            const int32_t iAsk = price(S::T_ASK), iBid = price(S::T_BID);
            const int32_t iPrice = price(S::T_PRICE);
            const int64_t v = m_tSource.iTick(r, S::T_VOLUME);
            (bSpreadTickIsOuter(iBid, iAsk, iPrice, m_iReference) ? lOuter : lInner) += v;
        }
    }
    return lInner > 0 ? static_cast<float>(lOuter) / static_cast<float>(lInner) : 0.0f;
}

// Draws changed fields directly and notes the four order fields in uFlags, so that a derived row
// is recalculated when one of its inputs changed.
void C_TickOther::vUpdateValues(bool bForce) {
    using S = T_SpreadTickSource;
    if (!m_tSource.m_pCur) return;
    // Bits 1, 2, 4 and 8 stand for bid lots, bid orders, ask lots and ask orders. Mask 3 is the
    // bid average, 12 the ask average, 5 both lots, 10 both orders and 15 any of the four.
    unsigned uFlags = 0;
    auto changed = [&](int iField) { return m_tSource.bChanged(iField) || bForce; };
    // A zero divisor gives 0 instead of infinity: 300 lots in 120 orders give 2.5, and 300 in 0
    // orders give 0.
    auto avg = [](int32_t a, int32_t b) { return b == 0 ? 0.0f : static_cast<float>(a) / static_cast<float>(b); };
    if (changed(S::C_BID_LOTS)) {
        vSet(0, sDecimal(m_tSource.iCur(S::C_BID_LOTS)), 12);
        uFlags |= 1;
    }
    if (changed(S::C_BID_ORDERS)) {
        vSet(1, sDecimal(m_tSource.iCur(S::C_BID_ORDERS)), 12);
        uFlags |= 2;
    }
    // Read even when unchanged, because a change on the ask side alone still needs the bid values
    // for the differences and ratios.
    const int32_t A = m_tSource.iCur(S::C_BID_LOTS), B = m_tSource.iCur(S::C_BID_ORDERS);
    if (uFlags & 3) vSet(2, sRatio(avg(A, B)), 15);
    if (changed(S::C_ASK_LOTS)) {
        vSet(3, sDecimal(m_tSource.iCur(S::C_ASK_LOTS)), 11);
        uFlags |= 4;
    }
    if (changed(S::C_ASK_ORDERS)) {
        vSet(4, sDecimal(m_tSource.iCur(S::C_ASK_ORDERS)), 11);
        uFlags |= 8;
    }
    const int32_t C = m_tSource.iCur(S::C_ASK_LOTS), D = m_tSource.iCur(S::C_ASK_ORDERS);
    if (uFlags & 12) vSet(5, sRatio(avg(C, D)), 15);
    if (changed(S::C_BUY_TRADES)) vSet(6, sDecimal(m_tSource.iCur(S::C_BUY_TRADES)), 12);
    if (changed(S::C_SELL_TRADES)) vSet(7, sDecimal(m_tSource.iCur(S::C_SELL_TRADES)), 11);
    if (uFlags & 5) {
        // Widened before subtracting so that the difference cannot overflow 32 bits. Zero takes
        // colour 12, like a positive difference.
        const int64_t d = int64_t(A) - C;
        vSet(8, std::to_string(d), d < 0 ? 11 : 12);
    }
    if (uFlags & 10) {
        const int64_t d = int64_t(B) - D;
        vSet(9, std::to_string(d), d < 0 ? 11 : 12);
    }
    if (uFlags & 15) {
        // The difference of the two averages has a neutral colour: 12 above zero, 11 below and 15
        // at exactly zero.
        const float d = avg(A, B) - avg(C, D);
        vSet(10, sRatio(d), d > 0 ? 12 : d < 0 ? 11 : 15);
    }
    if (uFlags & 5) {
        const float r = avg(A, C);
        // With no ask lots the ratio is 0 and is drawn in 11, the colour used for ratios below 1.
        vSet(11, sRatio(r), C == 0 ? 11 : iRatioColour(r));
    }
    if (uFlags & 10) {
        const float r = avg(B, D);
        vSet(12, sRatio(r), D == 0 ? 11 : iRatioColour(r));
    }
    N_ApKernel::C_Tick* t = m_tSource.m_pTick.get();
    // Asked before bForce is looked at, so a forced redraw also checks for new ticks. The data
    // test comes first and keeps bTickChanged from running without tick data.
    const bool bNewTicks = t && t->pGetData() && N_ChartGUI::bTickChanged(t);
    if (bNewTicks || bForce) {
        const float r = fOuterInnerRatio();
        vSet(13, sRatio(r), r == 0.0f ? 11 : iRatioColour(r));
    }
    // The period's high and low go through vShowPrice, so a no-value mark leaves the former text
    // in place.
    if (changed(S::C_PERIOD_HIGH)) vShowPrice(rValue(14), m_tSource.iCur(S::C_PERIOD_HIGH));
    if (changed(S::C_PERIOD_LOW)) vShowPrice(rValue(15), m_tSource.iCur(S::C_PERIOD_LOW));
}

}  // namespace N_PriceSpreadTick
