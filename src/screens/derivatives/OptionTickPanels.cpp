// What the option tick chart screen (433) draws: the title and cursor
// lines, the quote grid, the five-level book, the side panel of the last
// trades or the theoretical value and Greeks, and the theoretical record.
#include "screens/derivatives/OptionTickChart.h"

#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "frame/ScreenFrame.h"
#include "kernel/Commodity.h"
#include "kernel/CurValueReader.h"
#include "kernel/Tick.h"
#include "lists/Shuttle.h"
#include "platform/Clock.h"
#include "quotefields/OrderSizePanel.h"
#include "screens/derivatives/OptionQuoteTable.h"
#include "screens/derivatives/OptionTickFormat.h"
#include "screens/tick/TickCalculate.h"
#include "screens/tick/TickChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

using namespace N_OptionTick;

namespace {

int iKindSize(int iKind) { return iGetFontSizeByKind(iKind); }

}  // namespace

// Clears iClearWidth pixels before drawing, so a shorter or empty text leaves nothing of the old
// one behind. With width 0 nothing is cleared, and the caller must have wiped the area itself.
void C_OptionTickChartScreen::vPut(const char* pszWhat, int x, int y, const std::string& sText, int iColour,
                                   int iFontKind, int iClearWidth) {
    const int f = iKindSize(iFontKind);
    if (iClearWidth > 0) {
        vSetFillStyle(1, 0);
        vDrawBar(x, y, x + iClearWidth - 1, y + f - 1);
    }
    if (!sText.empty()) vTextOutByKind(x, y, sText, iColour, iFontKind);
    // Empty texts are recorded too, so the list tells what was put blank as well as what was
    // drawn. vRefreshPanels empties it at the start of each refresh.
    m_vDrawn.push_back(T_Drawn{pszWhat, sText, iColour});
}

// Every position is derived from the font size, the screen width and the frame top, so this has to
// run before any drawing and again when one of them changes. The order matters: the side panel
// hangs below the book and ends by the chart's bottom, and the order box hangs below the side
// panel. With fs = 16 and W = 800 the chart ends at x = 643 and the book starts at 656, which
// leaves room for its border.
void C_OptionTickChartScreen::vLayout() {
    const int32_t fs = iGetFontSize() > 0 ? iGetFontSize() : 16;
    m_iFs = fs;
    const int32_t W = iGetScreenWidth();
    // Without a frame the layout uses the full screen height.
    const int32_t d = m_pFrame ? m_pFrame->m_iFrameTop : iGetScreenHeight();
    m_tChart = {0, fs * 3 / 2, W - 9 * fs - 13, d - 3 * fs - 6};
    m_tBook = {W - fs * 17 / 2 - 8, fs * 3 / 2, W - 6, fs * 15 / 2 + 5};
    m_tSide = {m_tBook.left, m_tBook.bottom + 3, W - 6, m_tChart.bottom + fs / 2};
    m_tOrder = {m_tBook.left, m_tSide.bottom + 9, W - 6, d - 7};
    m_iGridX = 0;
    m_iGridY = m_tChart.bottom + 3;
}

void C_OptionTickChartScreen::vDrawStatic() {
    N_Frame::vDrawLogoBox(m_tLogo, 0, 0, FONT_KIND_MAIN);
    // Three nested outlines, 1 to 3 pixels outside each box, make a thick border that the clearing
    // bars inside the box do not touch.
    for (const N_Frame::T_HotRect* r : {&m_tBook, &m_tSide, &m_tOrder})
        for (int k = 1; k <= 3; ++k) vDrawRectangleColor(r->left - k, r->top - k, r->right + k, r->bottom + k, kWhite);
    vDrawTitle();
    vDrawQuoteLabels();
    vTextOutByKind(m_tBook.left + 2, m_tBook.top + 2, "買五  量 賣五  量", kYellow, FONT_KIND_MAIN);
    vDrawSidePanelLabels();
    if (m_pChart) m_pChart->vDraw();
}

void C_OptionTickChartScreen::vDrawTitle() {
    if (!m_pOption) return;
    const int32_t fs = m_iFs;
    vPut("名稱", m_tChart.right - 7 * fs, 1, m_pOption->sGetName(), kGreen, FONT_KIND_MAIN);
    char a[24];
    std::snprintf(a, sizeof a, "%5ld", static_cast<long>(m_tOptionKey.dwValue4()));
    std::string s = a;
    const int iStrikeDec = m_pReader ? lGetStrikeDecimals(*m_pReader) : 0;
    // The strike's decimals turn small like those of a price: 12550 with one decimal reads 1255.0.
    // The minimum keeps the start index from wrapping below zero when there are more decimals than
    // characters.
    for (size_t i = s.size() - std::min<size_t>(s.size(), static_cast<size_t>(iStrikeDec)); i < s.size(); ++i)
        if (s[i] >= '0' && s[i] <= '9') s[i] = static_cast<char>(s[i] - 0x20);
    vPut("履約價", m_tChart.right + 2 * fs, 1, s, kYellow, FONT_KIND_MAIN);
    const bool bCall = m_tOptionKey.abyKey[8] == 'C';
    vPut("買賣權", m_tChart.right + 5 * fs, 1, bCall ? "C" : "P", bCall ? kRed : kCyan, FONT_KIND_MAIN);
}

void C_OptionTickChartScreen::vDrawQuoteLabels() {
    static const char* const kRows[3][5] = {{"買進", "賣出", "成交", "漲跌", "總量"},
                                            {"開盤", "最高", "最低", "昨收", "現量"},
                                            {"買量", "賣量", "漲幅", "隱含", "倉"}};
    // The column pitch must equal the one in vDrawQuoteValues. With fs = 16 it is 74 pixels: 32
    // for the label, 40 for the value and 2 to spare.
    const int32_t fs = m_iFs, w = fs * 9 / 2 + 2;
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 5; ++k) vTextOutByKind(m_iGridX + k * w, m_iGridY + r * fs, kRows[r][k], kYellow, FONT_KIND_MAIN);
}

// Redraws just the fields the reader reports, or all of them while m_bForce is set. Decimals
// (field 47) and reference price (field 7) are taken first, because the texts and colours below
// depend on them. The load here also serves vDrawBook, which reads the same reader without loading
// it.
void C_OptionTickChartScreen::vDrawQuoteValues() {
    if (!m_pReader) return;
    C_CurValueReader& rd = *m_pReader;
    rd.vLoad();
    auto changed = [&](int f) { return m_bForce || rd.bHasValue(f); };
    if (changed(47)) m_iDecimals = std::clamp<int32_t>(rd.lGetValue(47), 0, 9);
    if (changed(7)) {
        m_lReference = rd.lGetValue(7);
        // The flag holds the reference price back until its own cell is drawn further down, which
        // then resets it.
        m_bReferenceChanged = true;
    }
    const int32_t fs = m_iFs, w = fs * 9 / 2 + 2, cw = fs * 5 / 2;
    // iExtraLeft moves the start left and widens the cleared bar by the same amount, so the right
    // edge stays where it was.
    auto at = [&](int col, int row, const char* pszWhat, const std::string& s, int iColour, int iExtraLeft = 0) {
        vPut(pszWhat, m_iGridX + col * w + 2 * fs - iExtraLeft, m_iGridY + row * fs, s, iColour, FONT_KIND_MAIN,
             cw + iExtraLeft);
    };
    auto against = [&](int32_t v) { return v == m_lReference ? kWhite : v > m_lReference ? kRed : kCyan; };
    auto price = [&](int col, int row, const char* pszWhat, int32_t v, int iMarketColour) {
        // Only the best bid and ask pass a market colour; for the other prices 0 turns the "M"
        // text off.
        if (iMarketColour && v == kMarketPrice) {
            at(col, row, pszWhat, "  M  ", iMarketColour);
            return;
        }
        at(col, row, pszWhat, sPriceText(v, m_iDecimals), against(v));
    };
    auto volume = [&](int col, int row, const char* pszWhat, int32_t v, int iExtra = 0) {
        const std::string s = sVolumeText(v, 5);
        // Volumes of six characters or more start a quarter of a font size further left to gain
        // room.
        at(col, row, pszWhat, s, kWhite, (s.size() > 5 ? fs / 4 : 0) + iExtra);
    };
    if (changed(11)) price(0, 0, "買進", rd.lGetValue(11), kRed);
    if (changed(2)) price(0, 1, "開盤", rd.lGetValue(2), 0);
    if (changed(32)) volume(0, 2, "買量", rd.lGetValue(32));
    if (changed(21)) price(1, 0, "賣出", rd.lGetValue(21), kCyan);
    if (changed(3)) price(1, 1, "最高", rd.lGetValue(3), 0);
    if (changed(34)) volume(1, 2, "賣量", rd.lGetValue(34));
    // The last trade drives three cells and the theoretical record. The record is recomputed only
    // here, so the implied volatility below and the Greeks in the side panel stay as they are
    // until field 9 changes or a redraw is forced.
    if (changed(9)) {
        const int32_t lLast = rd.lGetValue(9);
        price(2, 0, "成交", lLast, 0);
        vComputeTheoreticals(lLast);
        at(2, 2, "漲幅", sPercentText(lLast, m_lReference), lLast > m_lReference ? kRed : kCyan);
        // With no trade or no reference the change counts as 0 and shows blank; otherwise a last
        // price of 0 against 1250 would read as a fall of 1250.
        const int32_t c = lLast < 1 || m_lReference < 1 ? 0 : lLast - m_lReference;
        at(3, 0, "漲跌", sChangeText(c, m_iDecimals), c > 0 ? kRed : kCyan);
    }
    if (changed(4)) price(2, 1, "最低", rd.lGetValue(4), 0);
    if (m_bReferenceChanged) {
        price(3, 1, "昨收", m_lReference, 0);
        m_bReferenceChanged = false;
    }
    // Drawn on each call without a change test, since it comes from m_tTheo and not from a field
    // of the reader.
    at(3, 2, "隱含", sRealText(0, m_tTheo.dImpliedVol, m_iDecimals), kWhite);
    if (changed(35)) volume(4, 0, "總量", rd.lGetValue(35));
    if (changed(10)) volume(4, 1, "現量", rd.lGetValue(10));
    if (changed(42)) volume(4, 2, "倉", rd.lGetValue(42), fs / 4);
}

// Draws five rows of four columns: bid price, bid size, ask price, ask size. It relies on
// vDrawQuoteValues having run first for the loaded reader, the decimals and the reference price
// that sets the colours.
void C_OptionTickChartScreen::vDrawBook() {
    if (!m_pReader) return;
    C_CurValueReader& rd = *m_pReader;
    const int32_t fs = m_iFs, x = m_tBook.left + 2;
    const int f1 = iKindSize(FONT_KIND_THIRD);
    for (int i = 0; i < 5; ++i) {
        const int32_t y = m_tBook.top + fs + 4 + i * fs;
        for (int q = 0; q < 4; ++q) {
            // Each column is a run of five consecutive fields: 11 to 15, 16 to 20, 21 to 25 and 26
            // to 30. Row i = 2 of the ask prices is field 23.
            const int f = (q == 0 ? 11 : q == 1 ? 16 : q == 2 ? 21 : 26) + i;
            if (!m_bForce && !rd.bHasValue(f)) continue;
            const int32_t v = rd.lGetValue(f);
            const int32_t xq = q == 0 ? x : q == 1 ? x + 2 * fs : q == 2 ? x + fs * 9 / 2 : x + fs * 13 / 2;
            // The last column clears up to the box edge, the others two font sizes.
            const int32_t wq = q == 3 ? m_tBook.right - xq : 2 * fs;
            if (q == 0 || q == 2) {
                // Only the first level can show as a market price.
                if (i == 0 && v == kMarketPrice) {
                    vPut("五檔", xq, y, "  M ", q == 0 ? kRed : kCyan, FONT_KIND_THIRD, wq);
                    continue;
                }
                const int iColour = v == m_lReference ? kWhite : v > m_lReference ? kRed : kCyan;
                vPut("五檔", xq, y, sPriceText(v, m_iDecimals), iColour, FONT_KIND_THIRD, wq);
            } else {
                const std::string s = sVolumeText(v, 4);
                vPut("五檔", xq - (s.size() > 4 ? f1 / 4 : 0), y, s, kWhite, FONT_KIND_THIRD, wq);
            }
        }
    }
}

// Wipes the whole box, so switching between the two modes leaves nothing of the other behind. The
// values go with it; in mode 1 the trades come back only when m_bForce is set or the tick count
// changes.
void C_OptionTickChartScreen::vDrawSidePanelLabels() {
    const N_Frame::T_HotRect& r = m_tSide;
    vSetFillStyle(1, 0);
    vDrawBar(r.left, r.top, r.right, r.bottom);
    const int32_t fs = m_iFs;
    if (m_iSideMode == 1) {
        const int32_t y = r.top + 2;
        vTextOutByKind(r.left + 2, y, "買進", kYellow, FONT_KIND_MAIN);
        vTextOutByKind(r.left + 2 + fs * 5 / 2 - 4, y, "賣出", kYellow, FONT_KIND_MAIN);
        vTextOutByKind(r.left + 2 + 5 * fs - 8, y, "成交", kYellow, FONT_KIND_MAIN);
        vTextOutByKind(r.left + 2 + fs * 15 / 2, y, "量", kYellow, FONT_KIND_MAIN);
        return;
    }
    static const char* const kLabels[] = {"理論價", "Delta值", "Theta值", "Gamma值", "Vega值", "Rho值"};
    for (int i = 0; i < 6; ++i) vTextOutByKind(r.left + 2, r.top + 2 + i * fs, kLabels[i], kYellow, FONT_KIND_MAIN);
}

// Mode 1 lists the latest trades, any other mode the theoretical value and the Greeks. It has to
// run after vDrawQuoteValues, which updates the decimals and m_tTheo.
void C_OptionTickChartScreen::vDrawSidePanel() {
    const N_Frame::T_HotRect& r = m_tSide;
    const int32_t fs = m_iFs;
    if (m_iSideMode == 1) {
        // The handle counts and reads its ticks only while held open.
        N_ChartGUI::C_TickPass pass(m_pTick.get());
        const int32_t iCount = m_pTick ? m_pTick->iGetCount() : 0;
        // An unchanged count means no new trades, so the list is left as it stands.
        if (m_bForce || iCount != m_iTickCountSeen) {
            m_iTickCountSeen = iCount;
            vSetFillStyle(1, 0);
            vDrawBar(r.left, r.top + fs + 3, r.right, r.bottom);
            int32_t y = r.top + fs + 4;
            const int f1 = iKindSize(FONT_KIND_THIRD);
            // At most the last seven rows, oldest on top: 100 ticks give rows 93 to 99, and 3
            // ticks give rows 0 to 2.
            for (int32_t i = std::max(0, iCount - 7); i < iCount && m_pTick; ++i) {
                const N_ApKernel::C_TickRow t = m_pTick->oGetRow(i);
                // A row without a time is skipped before y moves on, so it leaves no gap in the
                // list.
                if (t.iGetInt32ByName("時間") == 0) continue;
                const int32_t b = t.iGetInt32ByName("委買價"), a = t.iGetInt32ByName("委賣價"),
                              p = t.iGetInt32ByName("成交價"), v = t.iGetInt32ByName("成交量");
                auto side = [&](int32_t x, int32_t q, int iMarket) {
                    if (q == kMarketPrice)
                        vPut("成交明細", x, y, "  M ", iMarket, FONT_KIND_THIRD);
                    else
                        vPut("成交明細", x, y, sPriceText(q, m_iDecimals),
                             q == m_lReference ? kWhite : q > m_lReference ? kRed : kCyan, FONT_KIND_THIRD);
                };
                side(r.left + 2, b, kRed);
                side(r.left + 2 + fs * 5 / 2 - 4, a, kCyan);
                side(r.left + 2 + 5 * fs - 8, p, 0);
                const std::string s = sVolumeText(v, 3);
                vPut("成交明細", r.left + 2 + 7 * fs - (s.size() > 3 ? f1 / 4 : 0), y, s, kWhite, FONT_KIND_THIRD);
                y += fs;
            }
        }
    } else {
        const int32_t x = r.left + 5 * fs + 2;
        vSetFillStyle(1, 0);
        // One bar clears the value column first, so a value that has turned empty, such as a Greek
        // below 0.01, leaves nothing of its old text.
        vDrawBar(x, r.top + 2, std::min(r.right, x + fs * 7 / 2 - 1), r.top + 2 + 8 * fs - 1);
        // The order must match the label rows of vDrawSidePanelLabels. Index 0, the theoretical
        // value, is formatted with the price decimals, the rest with two fixed ones.
        const double ad[6] = {m_tTheo.dTheoValue, m_tTheo.dDelta, m_tTheo.dTheta,
                              m_tTheo.dGamma,     m_tTheo.dVega,  m_tTheo.dRho};
        static const char* const kWhat[6] = {"理論價", "Delta值", "Theta值", "Gamma值", "Vega值", "Rho值"};
        for (int i = 0; i < 6; ++i)
            vPut(kWhat[i], x, r.top + 2 + i * fs, sRealText(i == 0 ? 2 : 1, ad[i], m_iDecimals), kGrey,
                 FONT_KIND_MAIN);
    }
    // Reset here because this is the last of the drawers that read the flag. Clearing it earlier
    // would leave the later panels only partly redrawn.
    m_bForce = false;
}

// Runs at most once per kPanelMs unless bNow is set, and a forced run also moves the next due
// time. The three drawers must keep this order: the first loads the reader and sets what the
// others use, and the last ends the forced redraw.
void C_OptionTickChartScreen::vRefreshPanels(bool bNow) {
    if (!m_pOption) return;
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    if (!bNow && !bDue(dwNow, m_dwPanelDue)) return;
    m_dwPanelStart = dwNow;
    m_dwPanelDue = dwNow + kPanelMs;
    m_vDrawn.clear();
    vDrawQuoteValues();
    vDrawBook();
    vDrawSidePanel();
    if (m_pOrderPanel) m_pOrderPanel->vDraw();
    // Comes after the drawing, once the panels have finished with the reader's change marks.
    if (m_pReader) m_pReader->vRefresh();
}

// Shows time, price and volume of the tick under the chart's cursor. It returns early while the
// cursor stays on the same tick, unless m_bCursorPending asks for a redraw.
void C_OptionTickChartScreen::vDrawCursorInfo() {
    if (!m_pOption || !m_pChart) return;
    const int32_t fs = m_iFs;
    const int32_t x = m_tChart.left + fs * 7 / 2, y = 2;
    const int i = m_pChart->iGetCursorIndex();
    // A negative index means no cursor. Storing -1 makes the next tick pointed at count as a
    // change.
    if (i < 0) {
        vSetFillStyle(1, 0);
        vDrawBar(x, y, x + 9 * fs, y + fs + 1);
        m_iLastCursor = -1;
        return;
    }
    if (i == m_iLastCursor && !m_bCursorPending) return;
    m_iLastCursor = i;
    N_ChartGUI::C_TickPass pass(m_pTick.get());
    const int32_t iCount = m_pTick ? m_pTick->iGetCount() : 0;
    // The chart's index can lie beyond the ticks held now. Returning here leaves m_bCursorPending
    // as it was, so a pending redraw is tried again on the next call.
    if (i >= iCount) return;
    const N_ApKernel::C_TickRow t = m_pTick->oGetRow(i);
    int iMonth = 0, iDay = 0, h = 0, m = 0, s = 0;
    vOptionTickTime(t.iGetInt32ByName("時間"), iMonth, iDay, h, m, s);
    const int32_t p = t.iGetInt32ByName("成交價"), v = t.iGetInt32ByName("成交量");
    char a[48];
    vSetFillStyle(1, 0);
    int32_t xPrice = 0, xVolume = 0;
    // With two days on the chart the date is needed to tell them apart. Its 14 characters at half
    // a font size each take 7 fs, so the price starts at 7.5 fs; the 8 characters of a plain time
    // take 4 fs and the price starts at 4.5 fs.
    if (m_bTwoDay) {
        vDrawBar(x - 5, y, x + 12 * fs - 5, y + fs + 1);
        std::snprintf(a, sizeof a, "%02d/%02d %02d:%02d:%02d", iMonth, iDay, h, m, s);
        vPut("游標時間", x - 5, y, a, kWhite, FONT_KIND_MAIN);
        xPrice = x - 5 + fs * 15 / 2;
        xVolume = x - 5 + fs * 19 / 2;
    } else {
        vDrawBar(x, y, x + 10 * fs, y + fs + 1);
        std::snprintf(a, sizeof a, "%02d:%02d:%02d", h, m, s);
        vPut("游標時間", x, y, a, kWhite, FONT_KIND_MAIN);
        xPrice = x + fs * 9 / 2;
        xVolume = x + fs * 13 / 2;
    }
    vPut("游標價", xPrice, y, sPriceText(p, m_iDecimals),
         p == m_lReference ? kWhite : p > m_lReference ? kRed : kCyan, FONT_KIND_MAIN);
    const std::string sv = sVolumeText(v, 5);
    vPut("游標量", xVolume - (sv.size() > 5 ? fs / 4 : 0), y, sv, kWhite, FONT_KIND_MAIN);
    m_bCursorPending = false;
}

// Returns 0 for a missing handle or data, a negative field and a tick out of range, so a caller
// cannot tell these from a stored 0.
int32_t C_OptionTickChartScreen::lGetTickFieldValue(int iField, int32_t iTick) {
    if (!m_pTick || !m_pTick->pGetData() || iField < 0) return 0;
    N_ChartGUI::C_TickPass pass(m_pTick.get());
    if (iTick < 0 || iTick >= m_pTick->iGetCount()) return 0;
    return m_pTick->oGetRow(iTick).iGetInt32ByIndex(iField);
}

// Looks up the navigator's current stock first and falls back to the product's underlying. A
// result of 0 means no price was found, and the theoretical record then stays all zeros.
double C_OptionTickChartScreen::dUnderlyingPrice() {
    if (!m_pNavigator) return 0;
    T_OptionUnderlying u;
    u.tLocator = m_pNavigator->m_CurStock;
    double S = u.dPrice();
    // The product and month of an option keep no price of their own: their
    // underlying stands for them (a stock option's stock, an index option's
    // futures near month).
    if (S == 0 && u.tLocator.tKey.bIsNewForm()) {
        T_OptionUnderlying n;
        n.tLocator = tOptionProductUnderlying(u.tLocator.tKey);
        S = n.dPrice();
    }
    // The flag limits the trace to one line, as this runs each time the last price is redrawn.
    if (S == 0 && !m_bTheoTraced) {
        m_bTheoTraced = true;
        iBugOut(0, "[選擇權走勢圖]標的[%s]沒有價格,理論價空白",
                T_StockInfoKeys::sKeyText(m_pNavigator->m_CurStock.tKey).c_str());
    }
    return S;
}

// Gathers the inputs from the reader and the option key. m_iDecimals must already be up to date,
// because it scales lLast: 1250 with two decimals is priced as 12.50.
void C_OptionTickChartScreen::vComputeTheoreticals(int32_t lLast) {
    if (!m_pOption || !m_pReader) return;
    C_CurValueReader& rd = *m_pReader;
    T_TheoInputs t;
    t.dDaysToExpiry = rd.lGetValue(1);
    t.lVolatility = rd.lGetValue(48);
    t.lLast = lLast;
    t.iPriceDecimals = m_iDecimals;
    t.dwStrike = m_tOptionKey.dwValue4();
    t.iStrikeDecimals = lGetStrikeDecimals(rd);
    t.cLetter = m_tOptionKey.abyKey[8] == 'P' ? 'P' : 'C';
    t.dUnderlying = dUnderlyingPrice();
    // The namespace is needed: inside the class the plain name finds this method, which hides the
    // free function.
    N_OptionTick::vComputeTheoreticals(t, m_tTheo);
    if (m_tTheo.dTheoValue != 0 && !m_bTheoValueTraced) {
        m_bTheoValueTraced = true;
        iBugOut(0, "[選擇權走勢圖]理論價[%.4f]Delta[%.2f]隱含[%.2f]S[%.2f]", m_tTheo.dTheoValue, m_tTheo.dDelta,
                m_tTheo.dImpliedVol, t.dUnderlying);
    }
}
