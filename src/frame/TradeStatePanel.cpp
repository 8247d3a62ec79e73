/*
 * Counts the rows of a table by trade state and paints the six counts as a framed grid of labelled
 * numbers. vInit fixes the row count and the rectangle, bDrawFrame then saves the pixels below and
 * draws grid and labels, and vUpdate recounts and repaints the numbers once its period has passed
 * or when forced. Each count has a baseline beside it, and -1 in both means that nothing has been
 * counted since the last reset.
 */
#include "frame/TradeStatePanel.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "foundation/StockInfoKeys.h"
#include "platform/Clock.h"
#include "shell/AppAccessors.h"

namespace N_Frame {

namespace {

class C_ShellRows : public I_TradeStateRows {
public:
    int iCount() override { return iGetOldKindCount(0); }
    const uint8_t* pRow(int i) override { return pGetOldCurRecord0(i); }
};
C_ShellRows g_tShellRows;
std::atomic<I_TradeStateRows*> g_pRows{nullptr};

I_TradeStateRows& rRows() {
    I_TradeStateRows* p = g_pRows.load();
    return p ? *p : g_tShellRows;
}

const char* const kLabels[6] = {"外盤成交", "內盤成交", "買    進", "賣    出", "漲停鎖單", "跌停鎖單"};

int32_t iAt(const uint8_t* p, int iOffset) {
    int32_t v = 0;
    std::memcpy(&v, p + iOffset, 4);
    return v;
}

int F() { return iGetFontSize(); }

}  // namespace

void vSetTradeStateRows(I_TradeStateRows* p) { g_pRows = p; }

C_TradeStatePanel::C_TradeStatePanel() {
    for (int i = 0; i < 6; ++i) m_aiOld[i] = m_aiNew[i] = -1;
    m_uLast = N_Platform::dwGetTickCount();
    m_uDue = m_uLast;
}

void C_TradeStatePanel::vReset() {
    m_vSaved.clear();
    m_iSavedSize = 0;
    for (int i = 0; i < 6; ++i) m_aiOld[i] = m_aiNew[i] = -1;
}

void C_TradeStatePanel::vInit(int x, int y) {
    vReset();
    // The row count stays as read here until the next vInit; vCount walks just these rows.
    m_iCount = static_cast<int16_t>(rRows().iCount());
    m_iX1 = static_cast<int16_t>(x);
    m_iY1 = static_cast<int16_t>(y);
    m_iX2 = static_cast<int16_t>(x + 12 * F());
    m_iY2 = static_cast<int16_t>(y + 8 * F());
}

// Two columns of three cells; a cell covers two grid quarters across and two of the six grid rows
// down, label above value. With a font size of 24 the panel is 288 by 192, so q is 71 and r is 31,
// and cell 3 starts 144 right of and 64 below the corner.
void C_TradeStatePanel::vCellOrigin(int i, int& x, int& y) const {
    const int q = (m_iX2 - m_iX1 - 4) / 4, r = (m_iY2 - m_iY1 - 4) / 6;
    x = m_iX1 + 2 + (i % 2 ? 2 * q : 0);
    y = m_iY1 + 2 + (i / 2) * 2 * r;
}

void C_TradeStatePanel::vValuePos(int i, int& x, int& y) const {
    vCellOrigin(i, x, y);
    const int r = (m_iY2 - m_iY1 - 4) / 6;
    x += 4;
    y += r + 2;
}

bool C_TradeStatePanel::bDrawFrame() {
    const int32_t lSize = lImageSize(m_iX1, m_iY1, m_iX2, m_iY2);
    bool bSaved = false;
    if (lSize > 0) {
        m_vSaved.assign(static_cast<size_t>(lSize), 0);
        vGetImage(m_iX1, m_iY1, m_iX2, m_iY2, m_vSaved.data());
        m_iSavedSize = lSize;
        bSaved = true;
    }
    vSetFillStyle(1, 0);
    vDrawBar(m_iX1, m_iY1, m_iX2, m_iY2 - 2);
    vDrawRectangleColor(m_iX1, m_iY1, m_iX2, m_iY2 - 2, 15);
    vDrawRectangleColor(m_iX1 + 2, m_iY1 + 2, m_iX2 - 2, m_iY2 - 2, 15);
    const int q = (m_iX2 - m_iX1 - 4) / 4, r = (m_iY2 - m_iY1 - 4) / 6;
    vSetColor(15);
    for (int k = 0; k <= 3; ++k) vDrawLine(m_iX1 + 2 + k * q, m_iY1 + 2, m_iX1 + 2 + k * q, m_iY2 - 2);
    for (int k = 0; k <= 5; ++k) vDrawLine(m_iX1 + 2, m_iY1 + 2 + k * r, m_iX2 - 2, m_iY1 + 2 + k * r);
    for (int i = 0; i < 6; ++i) {
        int x = 0, y = 0;
        vCellOrigin(i, x, y);
        vTextOut(x + 4, y + 2, kLabels[i], 10);
    }
    for (int i = 0; i < 6; ++i) m_aiOld[i] = m_aiNew[i] = -1;
    m_uLast = N_Platform::dwGetTickCount();
    m_uDue = m_uLast + static_cast<uint32_t>(m_iPeriod) * 55u;
    return bSaved;
}

void C_TradeStatePanel::vCount(bool bForce) {
    // A forced update takes the preceding counts as the baseline; unforced ones leave it. After 5,
    // a forced 7 shows a rise, and a later unforced 6 still does, being compared with 5.
    if (bForce)
        for (int i = 0; i < 6; ++i) m_aiOld[i] = m_aiNew[i];
    int aiCount[6] = {};
    I_TradeStateRows& rows = rRows();
    for (int row = 0; row < m_iCount; ++row) {
        const uint8_t* p = rows.pRow(row);
        if (!p) continue;
        // The 76-byte record: limit up 8, limit down 12, bid 28, ask 32, trade 36, total volume 40.
        const int32_t up = iAt(p, 8), down = iAt(p, 12), bid = iAt(p, 28), ask = iAt(p, 32), trade = iAt(p, 36),
                      volume = iAt(p, 40);
        if (trade <= 0 && volume <= 0) continue;
        // A row falls in exactly one of the first two states but may add to later ones too: bid
        // and limit up 110, ask 0 and trade 110 count in 1, 2 and 4.
        ++aiCount[trade == ask ? 0 : 1];
        if (bid != 0 && ask == 0) ++aiCount[2];
        if (ask != 0 && bid == 0) ++aiCount[3];
        if (ask == 0 && bid == up && trade >= up) ++aiCount[4];
        if (bid == 0 && ask == down && trade >= down) ++aiCount[5];
    }
    for (int i = 0; i < 6; ++i) {
        m_aiNew[i] = static_cast<int16_t>(aiCount[i]);
        // The first count becomes its own baseline, so no mark shows.
        if (m_aiOld[i] == -1) m_aiOld[i] = m_aiNew[i];
    }
}

void C_TradeStatePanel::vUpdate(bool bForce) {
    const uint32_t uNow = N_Platform::dwGetTickCount();
    if (!bForce && N_Platform::iTickDiff(uNow, m_uDue) < 0) return;
    m_uLast = uNow;
    m_uDue = uNow + static_cast<uint32_t>(m_iPeriod) * 55u;
    vCount(bForce);
    const int f = F(), h = f / 2;
    for (int i = 0; i < 6; ++i) {
        int x = 0, y = 0;
        vValuePos(i, x, y);
        vSetFillStyle(1, 0);
        // Clears four half-width digits and the mark's place, so an old mark goes when the counts
        // are equal.
        vDrawBar(x, y, x + 5 * h - 1, y + f - 1);
        char sz[16];
        std::snprintf(sz, sizeof sz, "%4d", m_aiNew[i]);
        vTextOut(x, y, sz, i % 2 == 0 ? 12 : 11);
        if (m_aiNew[i] > m_aiOld[i])
            vTextOut(x + 4 * h, y, std::string(1, '\x0E'), 12);
        else if (m_aiNew[i] < m_aiOld[i])
            vTextOut(x + 4 * h, y, std::string(1, '\x0F'), 11);
    }
}

}  // namespace N_Frame
