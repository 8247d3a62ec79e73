/*
 * Fills the two text strips around the index tick charts: a title line for the tick under the
 * cursor and a two-row panel of current prices. Each strip has its own T_TickSource, set up for
 * the screen kind and filled by vBind, which also reads the reference and the decimals used to
 * colour and format prices. The owner binds first, then sets the font before the rectangle,
 * because the cell widths come from the font size, and then draws. Later vOnTickUpdate, vSetCursor
 * and vUpdate repaint labels from new data. The free functions turn numbers into label text with
 * compact digits in place of a decimal point.
 */
#include "screens/indextick/IndexTickPanels.h"

#include "decode/SecondsCount.h"
#include "display/BitmapFont.h"
#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "gui/Clock.h"
#include "gui/Lable.h"
#include "kernel/TickData.h"
#include "screens/tick/TickCalculate.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

using N_GUI::N_Controls::C_Lable;

// Moves the digits from iFrom on down by 0x20, so '0' (0x30) becomes 0x10 and '9' (0x39) becomes
// 0x19, the codes used here for compact digits. Other characters and the length stay as they are.
void vCompact(std::string& s, size_t iFrom) {
    for (size_t i = iFrom; i < s.size(); ++i)
        if (s[i] >= '0' && s[i] <= '9') s[i] = static_cast<char>(s[i] - 0x20);
}

// Sizes 32 and 40 are kept; any other size, such as 16 or 24, gives 20.
int iCompactSize(int f) { return f == 32 ? 32 : f == 40 ? 40 : 20; }

void vDrawLabel(C_Lable& l) { l.vDraw(); }

// Text and colour are both set before the draw, so the label is painted once, in its new state.
void vSetDrawn(C_Lable& l, const std::string& s, int iColor) {
    l.vSetText(s);
    l.vSetTextColor(iColor);
    l.vDraw();
}

}  // namespace

// Value 12345 with 2 decimals gives "123" followed by compact 45; value 5 gives "0" followed by
// compact 05. The colour compares the raw integers, so value and reference must have the same
// number of decimals.
std::string szFormatPrice(int64_t iValue, int64_t iReference, int iDecimals, int& iColor) {
    iColor = iValue == iReference ? 15 : iValue > iReference ? 12 : 11;
    if (iDecimals < 0) iDecimals = 0;
    if (iDecimals > 9) iDecimals = 9;
    char sz[32];
    // The width leaves at least one digit before the decimals, and a negative value needs one more
    // place for its sign: -5 with 2 decimals prints as "-005".
    std::snprintf(sz, sizeof sz, "%0*lld", iValue < 0 ? iDecimals + 2 : iDecimals + 1, static_cast<long long>(iValue));
    std::string s(sz);
    if (iDecimals > 0 && s.size() >= size_t(iDecimals)) vCompact(s, s.size() - size_t(iDecimals));
    return s;
}

// 1234.5 prints as "1234.500000", loses its trailing zeros and becomes "1234" followed by a
// compact 5; 1234.0 becomes plain "1234".
std::string sAmountText(double dValue) {
    // The first call only measures. A double near its upper limit prints over 300 characters with
    // "%f", so the buffer is sized from the result instead of being fixed.
    const int n = std::snprintf(nullptr, 0, "%f", dValue);
    if (n <= 0) return "0";
    std::string s(size_t(n) + 1, '\0');
    std::snprintf(s.data(), s.size(), "%f", dValue);
    // Drops the extra place that held the terminating zero; otherwise it would stay part of the
    // string and follow the text into the label.
    s.resize(size_t(n));
    const size_t iDot = s.find('.');
    if (iDot == std::string::npos) return s;  // inf or nan: no fraction to cut
    std::string sInt = s.substr(0, iDot), sFrac = s.substr(iDot + 1);
    while (!sFrac.empty() && sFrac.back() == '0') sFrac.pop_back();
    if (sFrac.empty()) return sInt;
    vCompact(sFrac, 0);
    return sInt + sFrac;
}

// 1.25 with bPositive gives "+1", compact 25 and "%". The caller decides on the plus sign, so a
// small rise that rounds to zero still shows it.
std::string sPercentText(double dPercent, bool bPositive) {
    char sz[64];
    std::snprintf(sz, sizeof sz, bPositive ? "+%.2f%%" : "%.2f%%", dPercent);
    std::string s(sz);
    const size_t iDot = s.find('.');
    // Text without a point and two characters after it, such as inf or nan, is returned as
    // printed.
    if (iDot == std::string::npos || iDot + 3 > s.size()) return s;
    std::string sDec = s.substr(iDot + 1, 2);
    vCompact(sDec, 0);
    return s.substr(0, iDot) + sDec + "%";
}

struct tm tmOfSecondsCount(int64_t llCount) {
    T_PacketDate d{};
    T_PacketTime t{};
    vSecondsToDateTime(llCount, d, t);
    struct tm tm {};
    // struct tm counts years from 1900 and months from 0, unlike the date that vSecondsToDateTime
    // fills in.
    tm.tm_year = d.iYear - 1900;
    tm.tm_mon = d.byMonth - 1;
    tm.tm_mday = d.byDay;
    tm.tm_hour = t.byHour;
    tm.tm_min = t.byMinute;
    tm.tm_sec = t.bySecond;
    // A plain calendar count: the weekday and the day of the year only.
    struct tm w = tm;
    // timegm works on the copy because it may normalise the fields it is given; the split date and
    // time in tm stay untouched. If it returns -1, weekday and day of the year remain 0.
    if (timegm(&w) != -1) {
        tm.tm_wday = w.tm_wday;
        tm.tm_yday = w.tm_yday;
    }
    return tm;
}

namespace N_IndexTick {

// ---- the title ------------------------------------------------------------------------

C_TickTitleBase::C_TickTitleBase(E_Screen eScreen)
    : m_eScreen(eScreen),
      // 492 reads the world indexes' tick fields (時間, 成交量, 成交金額), 542 the index ones.
      m_tSource(eScreen == S_NATIONAL ? T_TickSource::V_DETAIL : T_TickSource::V_INDEX),
      m_pMark(std::make_unique<N_GUI::N_Controls::C_KivMark>()) {
    vAddChild(m_pMark.get());
    for (auto& p : m_apLabel) {
        p = std::make_unique<C_Lable>();
        p->m_iHAlign = N_GUI::N_Controls::ALIGN_LEFT;
        vAddChild(p.get());
    }
    const int f = iGetFontSize();
    if (f > 0) m_iFontSize = f;
}

// The labels and the mark are taken out of the child list first, since the members are destroyed
// before the C_Control base is.
C_TickTitleBase::~C_TickTitleBase() {
    for (auto& p : m_apLabel) vRemoveChild(p.get());
    vRemoveChild(m_pMark.get());
}

void C_TickTitleBase::vBind(const T_NameID& tNameID, const std::string& sDayMode) {
    m_tSource.vBind(tNameID);
    vAfterBind(sDayMode);
}

void C_TickTitleBase::vBind(const T_StockInfoKeys& tKey, const std::string& sDayMode) {
    m_tSource.vBind(tKey);
    vAfterBind(sDayMode);
}

// The day range is set before the ticks are counted, so the count belongs to the chosen days. The
// cursor then starts on the newest tick; with no ticks it keeps its value, which is -1 on a new
// title.
void C_TickTitleBase::vAfterBind(const std::string& sDayMode) {
    N_ApKernel::C_Tick& t = m_tSource.m_oTick;
    if (t.pGetData()) t.pGetData()->vSetRange(sDayMode.c_str());
    N_ApKernel::C_CurStatus& c = m_tSource.m_oCur;
    m_apLabel[L_NAME]->vSetText(c.bIsReady() ? c.sGetTextByIndex(m_tSource.m_aiCur[T_TickSource::C_NAME], "") : "");
    m_apLabel[L_NAME]->vSetTextColor(14);
    for (int i = L_DATE; i < L_COUNT; ++i) m_apLabel[size_t(i)]->vSetTextColor(15);
    if (t.bIsUsable()) {
        N_ChartGUI::C_TickPass pass(&t);
        const int n = t.iGetCount();
        if (n > 0) m_iCursor = m_iLastTick = n - 1;
    }
    vReadReference(true);
}

// Reads the reference and the decimals again together when either one reports a change, or without
// a test when bAlways is set.
void C_TickTitleBase::vReadReference(bool bAlways) {
    N_ApKernel::C_CurStatus& c = m_tSource.m_oCur;
    const int iRef = m_tSource.m_aiCur[T_TickSource::C_REFERENCE], iDec = m_tSource.m_aiCur[T_TickSource::C_DECIMALS];
    // Both fields are asked before the test below, so a change in the first cannot skip the call
    // for the second.
    const bool bRef = c.bGetFieldToDataSet(iRef), bDec = c.bGetFieldToDataSet(iDec);
    if (bAlways || bRef || bDec) {
        m_iReference = iGetCurFieldInt(c, iRef);
        m_iDecimals = static_cast<int>(iGetCurFieldInt(c, iDec));
    }
}

void C_TickTitleBase::vSetFontSize(int f) {
    m_iFontSize = f;
    if (m_pMark->m_pPen) {
        m_pMark->m_pPen->pSelectFontSize(f);
        const int h = m_pMark->m_pPen->m_pFont ? m_pMark->m_pPen->m_pFont->m_nSize : f;
        // The mark is three font heights wide and one high. The qualified call uses C_Control's
        // own vSetRect, not an override in the mark.
        m_pMark->C_Control::vSetRect(m_pMark->m_iX, m_pMark->m_iY, 3 * h, h);
    }
    m_apLabel[L_NAME]->vSetFontSize(f);
    for (int i = L_DATE; i < L_COUNT; ++i) m_apLabel[size_t(i)]->vSetFontSize(iCompactSize(f));
}

// The labels run from left to right with 3 pixels before each one. With font 16 the compact size
// is 20, so the widths are 112, 100, 100, 100 and 120 and the labels start at x + 3, 118, 221, 324
// and 427.
void C_TickTitleBase::vSetRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    C_Control::vSetRect(x, y, w, h);
    const int f = m_iFontSize, c = iCompactSize(f);
    const int aiWidth[L_COUNT] = {7 * f, 5 * c, 5 * c, 5 * c, 6 * c};
    int iX = x;
    for (int i = 0; i < L_COUNT; ++i) {
        iX += 3;
        m_apLabel[size_t(i)]->vSetRect(iX, y, aiWidth[i], h);
        iX += aiWidth[i];
    }
}

void C_TickTitleBase::vOnKey(N_GUI::T_GuiEvent* pEvent) {
    m_pMark->vOnKey(pEvent);
    for (auto& p : m_apLabel) p->vOnKey(pEvent);
}

// The bar clears the strip up to its last pixel, hence the - 1 on both edges. Only mark and name
// are drawn here; vShowCursorTick handles the remaining labels.
void C_TickTitleBase::vDraw() {
    vSetFillStyle(1, 0);
    vDrawBar(m_iX, m_iY, m_iX + m_iWidth - 1, m_iY + m_iHeight - 1);
    m_pMark->vDraw();
    m_apLabel[L_NAME]->vDraw();
    vShowCursorTick();
}

void C_TickTitleBase::vOnTickUpdate() {
    N_ApKernel::C_Tick& t = m_tSource.m_oTick;
    if (!m_tSource.m_pCommodity || !t.bIsUsable() || !N_ChartGUI::bTickChanged(&t)) return;
    int n = 0;
    {
        // The braces end this pass before vShowCursorTick starts its own on the same tick.
        N_ChartGUI::C_TickPass pass(&t);
        n = t.iGetCount();
    }
    if (n > 0) {
        // The cursor follows the newest tick only while it stands on it.
        if (m_iCursor == m_iLastTick) m_iCursor = n - 1;
        // Must come after the comparison with the old last tick. With 100 ticks and the cursor on
        // 99, three new ones move both to 102; a cursor on 40 stays there.
        m_iLastTick = n - 1;
    } else {
        m_iCursor = m_iLastTick = -1;
    }
    vShowCursorTick();
}

// Leaves m_iLastTick alone, so a cursor moved back in time stays put when ticks arrive, and one
// put on the last tick follows them again.
void C_TickTitleBase::vSetCursor(int i) {
    if (i == m_iCursor || !m_tSource.m_pCommodity) return;
    N_ApKernel::C_Tick& t = m_tSource.m_oTick;
    int n = 0;
    if (t.bIsUsable()) {
        N_ChartGUI::C_TickPass pass(&t);
        n = t.iGetCount();
    }
    if (i < 0) i = 0;
    // An index past the end lands on the last tick. With no ticks n is 0, so the result is -1 and
    // the labels are blanked.
    m_iCursor = i >= n ? n - 1 : i;
    vShowCursorTick();
}

// Copies the tick's values while the pass is open and draws after it has ended. A cursor of -1 or
// a missing commodity blanks the labels; an unusable tick or a cursor past the end leaves them as
// they are.
void C_TickTitleBase::vShowCursorTick() {
    if (m_iCursor < -1) return;
    if (m_iCursor == -1 || !m_tSource.m_pCommodity) {
        for (int i = L_DATE; i < L_COUNT; ++i) {
            m_apLabel[size_t(i)]->vSetText("");
            vDrawLabel(*m_apLabel[size_t(i)]);
        }
        return;
    }
    N_ApKernel::C_Tick& t = m_tSource.m_oTick;
    if (!t.bIsUsable()) return;
    int64_t iTime = 0, iPrice = 0;
    double dAmount = 0;
    {
        N_ChartGUI::C_TickPass pass(&t);
        if (m_iCursor >= t.iGetCount()) return;
        const N_ApKernel::C_TickRow r = t.oGetRow(m_iCursor);
        const int* f = m_tSource.m_aiTick;
        iTime = iGetTickFieldInt(r, f[T_TickSource::T_TIME]);
        iPrice = iGetTickFieldInt(r, f[T_TickSource::T_PRICE]);
        // 492 takes the amount as a double and shows it unscaled, 542 takes an integer and divides
        // it by 1000. Volumes are not scaled on either screen.
        if (m_eScreen == S_NATIONAL)
            dAmount = m_bVolume ? double(iGetTickFieldInt(r, f[T_TickSource::T_VOLUME]))
                                : dGetTickFieldDouble(r, f[T_TickSource::T_AMOUNT]);
        else
            dAmount = m_bVolume ? double(iGetTickFieldInt(r, f[T_TickSource::T_VOLUME]))
                                : double(iGetTickFieldInt(r, f[T_TickSource::T_AMOUNT])) / 1000.0;
    }
    C_Lable& rDate = *m_apLabel[L_DATE];
    C_Lable& rTime = *m_apLabel[L_TIME];
    // Blanked first, so a tick without a time shows neither date nor time, and 542 shows no date
    // at all.
    rDate.vSetText("");
    rTime.vSetText("");
    char sz[64];
    if (iTime != 0) {
        if (m_eScreen == S_NATIONAL) {
            const struct tm tm = tmOfSecondsCount(iTime);
            std::snprintf(sz, sizeof sz, "%02d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
            rDate.vSetText(sz);
            std::snprintf(sz, sizeof sz, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
            rTime.vSetText(sz);
        } else {
            // Here the time is split as seconds since midnight: 32405 gives 09:00:05.
            std::snprintf(sz, sizeof sz, "%02d:%02d:%02d", int(iTime / 3600), int(iTime % 3600 / 60), int(iTime % 60));
            rTime.vSetText(sz);
        }
    }
    rDate.vDraw();
    rTime.vDraw();
    // Refreshed before the price is formatted, since its colour and its decimals depend on these
    // two values.
    vReadReference(false);
    int iColor = 15;
    const std::string sPrice = szFormatPrice(iPrice, m_iReference, m_iDecimals, iColor);
    vSetDrawn(*m_apLabel[L_PRICE], sPrice, iColor);
    vShowAmount(dAmount);
}

void C_TickTitleBase::vShowAmount(double d) { vSetDrawn(*m_apLabel[L_AMOUNT], sAmountText(d), 15); }

// ---- the current-status panel ----------------------------------------------------------

C_TickCurStatusBase::C_TickCurStatusBase(E_Screen eScreen)
    : m_eScreen(eScreen), m_tSource(eScreen == S_NATIONAL ? T_TickSource::V_DETAIL : T_TickSource::V_INDEX) {
    for (auto& p : m_apLabel) p = std::make_unique<C_Lable>();
    // Captions sit at even positions of m_apLabel and values at the odd ones after them; both are
    // reached through rCaption and rValue. The labels must exist before either is called.
    for (int i = 0; i < P_COUNT; ++i) vAddChild(&rCaption(i));
    for (int i = 0; i < P_COUNT; ++i) vAddChild(&rValue(i));
    for (int i = 0; i < P_COUNT; ++i) rCaption(i).vSetTextColor(14);
    const int f = iGetFontSize();
    if (f > 0) m_iFontSize = f;
}

C_TickCurStatusBase::~C_TickCurStatusBase() {
    for (auto& p : m_apLabel) vRemoveChild(p.get());
}

void C_TickCurStatusBase::vBind(const T_NameID& tNameID) {
    m_tSource.vBind(tNameID);
    vAfterBind();
}

void C_TickCurStatusBase::vBind(const T_StockInfoKeys& tKey) {
    m_tSource.vBind(tKey);
    vAfterBind();
}

// Reads reference and decimals without testing for a change, so the first prices already have
// something to be compared with. Nothing is drawn yet.
void C_TickCurStatusBase::vAfterBind() {
    for (int i = 0; i < P_COUNT; ++i) {
        rCaption(i).vSetTextColor(14);
        rValue(i).m_iHAlign = i == P_AMOUNT ? N_GUI::N_Controls::ALIGN_LEFT : N_GUI::N_Controls::ALIGN_RIGHT;
        rValue(i).vSetTextColor(15);
    }
    N_ApKernel::C_CurStatus& c = m_tSource.m_oCur;
    m_iReference = iGetCurFieldInt(c, m_tSource.m_aiCur[T_TickSource::C_REFERENCE]);
    m_iDecimals = static_cast<int>(iGetCurFieldInt(c, m_tSource.m_aiCur[T_TickSource::C_DECIMALS]));
}

void C_TickCurStatusBase::vSetFontSize(int f) {
    m_iFontSize = f;
    for (auto& p : m_apLabel) p->vSetFontSize(f);
}

// With font 16 a caption is 40 pixels wide (56 for the three-character 漲跌幅) and a value 64, or 128
// for the amount. The rows start at y - 12 and y + 4 and are 480 and 432 pixels long, whatever
// width is passed in.
void C_TickCurStatusBase::vSetRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    C_Control::vSetRect(x, y, w, h);
    const int f = m_iFontSize, d = static_cast<int>(2.5 * f), e = static_cast<int>(3.5 * f);
    struct T_Cell {
        int iPart, iCaption, iValue;
    };
    const T_Cell aRow1[] = {{P_OPEN, d, 4 * f}, {P_HIGH, d, 4 * f}, {P_LAST, d, 4 * f}, {P_AMOUNT, d, 8 * f}};
    const T_Cell aRow2[] = {{P_REFERENCE, d, 4 * f}, {P_LOW, d, 4 * f}, {P_CHANGE, d, 4 * f}, {P_PERCENT, e, 4 * f}};
    const T_Cell* apRows[2] = {aRow1, aRow2};
    for (int r = 0; r < 2; ++r) {
        int iX = x;
        const int iY = y - 12 + r * f;
        for (int k = 0; k < 4; ++k) {
            const T_Cell& c = apRows[r][k];
            rCaption(c.iPart).vSetRect(iX, iY, c.iCaption, f);
            iX += c.iCaption;
            rValue(c.iPart).vSetRect(iX, iY, c.iValue, f);
            iX += c.iValue;
        }
    }
}

void C_TickCurStatusBase::vDraw() {
    vSetFillStyle(1, 0);
    vDrawBar(m_iX, m_iY, m_iX + m_iWidth - 1, m_iY + m_iHeight - 1);
    // The order must match the P_ enumeration, whose values index this table.
    static const char* const kCaptions[P_COUNT] = {"昨收", "開盤", "最高", "最低", "成交", "金額", "漲跌", "漲跌幅"};
    for (int i = 0; i < P_COUNT; ++i) {
        rCaption(i).vSetText(kCaptions[i]);
        rCaption(i).vDraw();
    }
    vUpdate(true);
}

bool C_TickCurStatusBase::bChanged(int iField, bool bFull) {
    // Called before bFull is looked at, so a full update asks for the field too.
    const bool b = m_tSource.m_oCur.bGetFieldToDataSet(m_tSource.m_aiCur[iField]);
    return b || bFull;
}

// The volume is returned as it stands. Amounts are divided by 1000 on 542 and by 100 for TWI and
// TWO on 492, so 250000 becomes 250 or 2500; other world indexes are not scaled.
double C_TickCurStatusBase::dPanelAmount() {
    N_ApKernel::C_CurStatus& c = m_tSource.m_oCur;
    const int* a = m_tSource.m_aiCur;
    if (m_bVolume) return double(iGetCurFieldInt(c, a[T_TickSource::C_VOLUME]));
    const double d = dGetCurFieldDouble(c, a[T_TickSource::C_AMOUNT]);
    if (m_eScreen == S_TAIWAN) return d / 1000.0;
    const std::string& s = m_tSource.m_pCommodity ? m_tSource.m_pCommodity->rNameID().sName : std::string();
    return s == "TWI" || s == "TWO" ? d / 100.0 : d;
}

// A price of 0 counts as absent and blanks the label. Otherwise changed reference or decimals are
// taken over first, so the text and colour match them.
void C_TickCurStatusBase::vPriceLabel(int iPart, int iField) {
    N_ApKernel::C_CurStatus& c = m_tSource.m_oCur;
    const int64_t v = iGetCurFieldInt(c, m_tSource.m_aiCur[iField]);
    C_Lable& l = rValue(iPart);
    if (v != 0) {
        if (c.bGetFieldToDataSet(m_tSource.m_aiCur[T_TickSource::C_REFERENCE]))
            m_iReference = iGetCurFieldInt(c, m_tSource.m_aiCur[T_TickSource::C_REFERENCE]);
        if (c.bGetFieldToDataSet(m_tSource.m_aiCur[T_TickSource::C_DECIMALS]))
            m_iDecimals = static_cast<int>(iGetCurFieldInt(c, m_tSource.m_aiCur[T_TickSource::C_DECIMALS]));
        int iColor = 15;
        l.vSetText(szFormatPrice(v, m_iReference, m_iDecimals, iColor));
        l.vSetTextColor(iColor);
    } else {
        l.vSetText("");
    }
    l.vDraw();
}

// The reference comes first because the prices below are formatted against it. Change and
// percentage are worked out again only when the last price changes or bFull is set.
void C_TickCurStatusBase::vUpdate(bool bFull) {
    if (!m_tSource.m_pCommodity) return;
    N_ApKernel::C_CurStatus& c = m_tSource.m_oCur;
    const int* a = m_tSource.m_aiCur;
    if (bChanged(T_TickSource::C_REFERENCE, bFull)) {
        m_iReference = iGetCurFieldInt(c, a[T_TickSource::C_REFERENCE]);
        C_Lable& l = rValue(P_REFERENCE);
        if (m_iReference != 0) {
            if (c.bGetFieldToDataSet(a[T_TickSource::C_DECIMALS]) || bFull)
                m_iDecimals = static_cast<int>(iGetCurFieldInt(c, a[T_TickSource::C_DECIMALS]));
            int iColor = 15;
            l.vSetText(szFormatPrice(m_iReference, m_iReference, m_iDecimals, iColor));
            l.vSetTextColor(iColor);
        } else {
            l.vSetText("");
        }
        l.vDraw();
    }
    if (bChanged(T_TickSource::C_AMOUNT, bFull)) vShowAmount(dPanelAmount());
    if (bChanged(T_TickSource::C_OPEN, bFull)) vPriceLabel(P_OPEN, T_TickSource::C_OPEN);
    if (bChanged(T_TickSource::C_HIGH, bFull)) vPriceLabel(P_HIGH, T_TickSource::C_HIGH);
    if (bChanged(T_TickSource::C_LOW, bFull)) vPriceLabel(P_LOW, T_TickSource::C_LOW);
    // Nothing below depends on any field but the last price, the reference and the decimals, so an
    // unchanged price ends the update here.
    if (!bChanged(T_TickSource::C_PRICE, bFull)) return;
    vPriceLabel(P_LAST, T_TickSource::C_PRICE);
    const int64_t iLast = iGetCurFieldInt(c, a[T_TickSource::C_PRICE]);
    C_Lable& rChange = rValue(P_CHANGE);
    C_Lable& rPercent = rValue(P_PERCENT);
    if (iLast == 0) {
        rChange.vSetText("");
        rPercent.vSetText("");
        rChange.vDraw();
        rPercent.vDraw();
        return;
    }
    // Without a positive price and reference the change counts as 0. With last 10500, reference
    // 10000 and 2 decimals, d is 500: the change reads "+5" with compact 00, and the percentage is
    // 50000 / 10000 = 5.00.
    const int64_t d = iLast > 0 && m_iReference > 0 ? iLast - m_iReference : 0;
    int iColor = 15;
    std::string s = szFormatPrice(d, m_iReference, m_iDecimals, iColor);
    // szFormatPrice has compared the difference with the reference, which says nothing about its
    // direction, so the colour is chosen again from the sign.
    iColor = d > 0 ? 12 : d < 0 ? 11 : 15;
    if (d > 0) s = "+" + s;
    vSetDrawn(rChange, s, iColor);
    // Without a reference above 0 the percentage has no meaning: it reads 0.00%.
    const float fPercent = m_iReference > 0 ? float(d * 100) / float(m_iReference) : 0.0f;
    vSetDrawn(rPercent, sPercentText(fPercent, d > 0), iColor);
}

// Sets no colour; the label keeps the 15 that vAfterBind gave it.
void C_TickCurStatusBase::vShowAmount(double dValue) {
    C_Lable& l = rValue(P_AMOUNT);
    l.vSetText(sAmountText(dValue));
    l.vDraw();
}

}  // namespace N_IndexTick
