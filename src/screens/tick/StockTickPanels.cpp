// The right-hand panel of the stock tick screen: the order book with the
// tick list, the price-volume tables by price and by volume, and the
// five-level ladder; TAB steps through them.
#include "screens/tick/StockTickScreen.h"

#include "decode/CurStatus.h"
#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "display/TextOut.h"
#include "gui/QuoteCellPainter.h"
#include "screens/tick/StockTickServices.h"

#include <cstdio>
#include <cstring>

using NTick::NKernel::T_ONETICK;

namespace {

// Paints the right-hand panel in the mode held in a state byte. vDrawLowerPanelFrame lays down the
// title, labels and ladder geometry, and vDrawLowerPanel then fills in the values, so the frame
// has to come first. Except for the price-volume table, each content drawer remembers what it last
// showed and returns early when nothing differs; vResetLowerPanelMarks drops those memories after
// a mode change. In the book modes the five levels are drawn before the best level, which then
// overwrites the first level with the bound quote's prices.
constexpr int32_t kMarket = kBest5MarketPrice;

const char* pszPanelTitle(int iMode) {
    switch (iMode) {
    case 1: return "分   價   表";
    case 2: return "分   量   表";
    default: return "買 賣 五 檔";
    }
}

// Inverted corners are ignored, so callers can pass computed edges of a panel too small for the
// area.
void vStockTickPanelsClearArea(int x1, int y1, int x2, int y2) {
    if (x2 < x1 || y2 < y1) return;
    vSetFillStyle(1, 0);
    vDrawBar(x1, y1, x2, y2);
}

void vVolumeText(int x, int y, int32_t v, int iColor, int iSize) {
    char sz[16];
    std::snprintf(sz, sizeof sz, "%6ld", static_cast<long>(v));
    vTextOutSize(x, y, sz, iColor, iSize);
}

}  // namespace

// The order of the tests decides the one-sided cases: a market bid counts as outer before the ask
// is looked at, and a lone bid is outer while a lone ask is inner. With neither quote the
// reference price decides.
bool C_StockTickScreen::bIsOuterTrade(int32_t iBid, int32_t iAsk, int32_t iPrice, int32_t iReference) {
    if (iPrice <= 0) return false;
    if (iBid == kMarket) return true;
    if (iAsk == 0 && iBid != 0) return true;
    if (iBid == 0 && iAsk == 0) return iPrice >= iReference;
    if (iAsk == kMarket || iBid == 0) return false;
    // Doubling the price avoids rounding the midpoint, in 64 bits so the sum cannot overflow. Bid
    // 100 and ask 103: a deal at 101 gives 202 < 203, inner; at 102 it gives 204, outer. A deal
    // exactly on the midpoint is outer.
    return 2LL * iPrice >= static_cast<int64_t>(iBid) + iAsk;
}

// A stored mode outside the current count reads as 0; the state byte itself stays as it was.
int C_StockTickScreen::iLowerPanelMode() const {
    const int m = m_abState[T_StockTickState::kLowerPanel];
    return m < m_iModeCount ? m : 0;
}

// Leaves room for six small-font rows, the book header and five levels. With S = 16 the header
// sits 100 pixels below the panel top, and the fifth level ends at 97.
int C_StockTickScreen::iTickHeaderY() const { return m_iPanelTop + 6 * m_iS + 4; }

void C_StockTickScreen::vResetLowerPanelMarks() {
    // A computed first tick is at least 0, so -1 can never match it and the next tick list is
    // painted.
    m_iTickFirstShown = m_iTickLastShown = -1;
    m_bBookShown = false;
    m_bBestOneShown = false;
}

void C_StockTickScreen::vDrawLowerPanelFrame() {
    const int F = m_iF, S = m_iS;
    const int L = m_iRightLeft, T = m_iPanelTop, R = m_iRightRight, B = m_iPanelBottom;
    const int iMode = iLowerPanelMode();
    vStockTickPanelsClearArea(L, T, R, B);
    vSetFillStyle(1, 6);
    vDrawBar(L, T, R, T + F - 1);
    const std::string sTitle = pszPanelTitle(iMode);
    // Each byte counts as half a font width, so the centring suits text whose full-width
    // characters take two bytes.
    const int w = static_cast<int>(sTitle.size()) * (F / 2);
    vTextOut(L + std::max(0, (R - L - w) / 2), T, sTitle, 15);
    if (iMode == 1 || iMode == 2) return;
    if (iMode == 0) {
        if (m_pOldCur) {
            // With a quote bound, the two book headings replace the title bar just drawn; without
            // one the title stays.
            vStockTickPanelsClearArea(L, T, R, T + F);
            vTextOutSize(m_aiAuxColumns[1], T + 2, "買五    量", 14, S);
            vTextOutSize(m_aiAuxColumns[2], T + 2, "賣五    量", 14, S);
        }
        vTextOut(m_aiAuxColumns[3], iTickHeaderY(), "買進 賣出 成交  現量", 14);
        return;
    }
    if (!m_pOldCur) return;
    // Each half holds six steps: five levels and a total. With T = 0, F = 20 and B = 400, M is 209
    // and s is 31, so the asks climb from 175 to 51 and the bids descend from 213 to 337. Both
    // values are kept for the ladder drawers, which must use the same rows as these labels.
    const int M = (B + F + T - 1) / 2;
    const int s = (M - T - F) / 6;
    m_iLadderMiddle = M;
    m_iLadderStep = s;
    vSetFillStyle(1, 15);
    vDrawBar(L, M, R, M + 2);
    vTextOut(L, T + F, "總委賣量", 14);
    static const char* const kAsk[5] = {"賣1", "賣2", "賣3", "賣4", "賣5"};
    static const char* const kBid[5] = {"買1", "買2", "買3", "買4", "買5"};
    for (int k = 1; k <= 5; ++k) {
        vTextOut(L, M - 3 - s * k, kAsk[k - 1], 14);
        vTextOut(L, M + 4 + s * (k - 1), kBid[k - 1], 14);
    }
    vTextOut(L, M + 4 + 5 * s, "總委買量", 14);
}

void C_StockTickScreen::vCycleLowerPanelMode() {
    uint8_t& byMode = m_abState[T_StockTickState::kLowerPanel];
    // Wraps to 0 after the last mode; the lower bound of 1 prevents a division by zero when the
    // count is 0.
    const int iMode = (iLowerPanelMode() + 1) % std::max(1, m_iModeCount);
    byMode = static_cast<uint8_t>(iMode);
    vResetLowerPanelMarks();
    if (iMode == 1 || iMode == 2) m_iPvFirst = 0;
    m_iPvRememberedFirst = m_iPvRememberedPrice = m_iPvRememberedVolume = m_iPvRememberedCount = 0;
    m_bPvScrolled = m_bPvJustScrolled = false;
    vDrawLowerPanelFrame();
    vDrawLowerPanel();
    vWriteState();
}

void C_StockTickScreen::vDrawLowerPanel() {
    switch (iLowerPanelMode()) {
    case 0:
        // This must precede the best row: a new book clears that row too and drops its mark, so
        // the next call paints it again.
        vDrawBestFiveRows();
        vDrawBestOneRow();
        vDrawTickList();
        break;
    case 3:
        vDrawBestFiveLadder();
        vDrawBestOneLadder();
        break;
    default: vDrawPriceVolumeList(); break;
    }
}

// True means the book differs from the last one taken and is already recorded as shown, so the
// caller must draw it. A failed lookup leaves the previous book on screen.
bool C_StockTickScreen::bTakeBook(T_Best5Book& tBook) {
    if (!rStockTickServices().bBestFive(m_tStock, tBook)) return false;
    // The change bits are the writers' and the reader's business, not a new book.
    tBook.byFlags &= static_cast<uint8_t>(~kBest5Changed);
    if (m_bBookShown && std::memcmp(&tBook, &m_tShownBook, sizeof tBook) == 0) return false;
    m_tShownBook = tBook;
    m_bBookShown = true;
    return true;
}

void C_StockTickScreen::vDrawBestFiveRows() {
    T_Best5Book b{};
    if (!bTakeBook(b)) return;
    const int S = m_iS, T = m_iPanelTop;
    const int y0 = T + S + 2;
    vStockTickPanelsClearArea(m_iRightLeft, y0, m_iRightRight, iTickHeaderY() - 1);
    const int nBid = std::min(iBest5BidLevels(b), 5);
    const int nAsk = std::min(iBest5AskLevels(b), 5);
    // Bids come first in the pair array and asks follow directly. The offset is the uncapped bid
    // count: with 3 bids the first ask is at aiPair[6] and its volume at aiPair[7].
    const int iAskFirst = iBest5BidLevels(b);
    auto vSide = [&](int x, int n, int iFirst, int iMarketColor) {
        if (n == 0) {
            vTextOutSize(x, y0, "----   ---", 15, S);
            return;
        }
        for (int i = 0; i < n && iFirst + i < kBest5MaxPairs; ++i) {
            const int32_t p = b.aiPair[2 * (iFirst + i)], v = b.aiPair[2 * (iFirst + i) + 1];
            const int y = y0 + S * i;
            if (p == kMarket) vTextOutSize(x, y, "市價", iMarketColor, S);
            else if (p > 0) N_GUI::vDrawPriceCellSized(p >= 10000 ? x - 5 : x, y, p, m_tStock, -1, S);
            vStockTickPanelsClearArea(x + 2 * S, y, x + 5 * S - 1, y + S - 1);
            vVolumeText(x + 2 * S, y, v, 15, S);
        }
    };
    vSide(m_aiAuxColumns[1], nBid, 0, 12);
    vSide(m_aiAuxColumns[2], nAsk, iAskFirst, 11);
    m_bBestOneShown = false;
}

void C_StockTickScreen::vDrawBestOneRow() {
    const T_CUR_STATUS* r = m_pOldCur;
    if (!r) return;
    int32_t iBidVolume = 0, iAskVolume = 0;
    const bool bVolumes = rStockTickServices().bBestLevelVolumes(m_tStock, iBidVolume, iAskVolume);
    // Missing volumes compare as 0, because a failed lookup and a zero volume are both drawn as
    // dashes.
    const std::array<int32_t, 4> aiNow = {r->lBid, r->lAsk, bVolumes ? iBidVolume : 0, bVolumes ? iAskVolume : 0};
    if (m_bBestOneShown && aiNow == m_aiBestOneShown) return;
    m_aiBestOneShown = aiNow;
    m_bBestOneShown = true;
    const int S = m_iS;
    const int y = m_iPanelTop + S + 2;
    auto vCell = [&](int x, int32_t p, int32_t v, int iMarketColor) {
        vStockTickPanelsClearArea(x - 5, y, x + 5 * S - 1, y + S - 1);
        if (p == 0) vTextOutSize(x, y, "----", 15, S);
        else if (p == kMarket) vTextOutSize(x, y, "市價", iMarketColor, S);
        else N_GUI::vDrawPriceCellSized(p >= 10000 ? x - 5 : x, y, p, m_tStock, -1, S);
        if (!bVolumes || v == 0) vTextOutSize(x + 2 * S, y, "   ---", 15, S);
        else vVolumeText(x + 2 * S, y, v, 15, S);
    };
    vCell(m_aiAuxColumns[1], r->lBid, iBidVolume, 12);
    vCell(m_aiAuxColumns[2], r->lAsk, iAskVolume, 11);
}

void C_StockTickScreen::vDrawTickList() {
    const int F = m_iF;
    const int hy = iTickHeaderY();
    const int B = m_iPanelBottom;
    // Whole rows only: with B = 400, hy = 124 and F = 20 there are 256 / 20 = 12.
    const int n = (B - (hy + F)) / F;
    if (n <= 0) return;
    const int32_t iLast = m_iLast;
    auto bCounts = [&](const T_ONETICK& t) { return t.lVolume >= 0 && t.lDeal >= m_iLower && t.lDeal <= m_iUpper; };
    // Walks back from the newest tick until n ticks inside the price range are found. The final
    // decrement steps past the last one counted, so i + 1 is the oldest tick to show, or 0 when
    // the ticks run out first.
    int32_t i = iLast, iCounted = 0;
    for (; i >= 0 && iCounted < n; --i)
        if (bCounts(tTick(i))) ++iCounted;
    int32_t iStart = i + 1;
    // Leading records without a deal are passed over; if nothing else remains, the start ends up
    // past iLast and the list is just cleared.
    while (iStart <= iLast) {
        const T_ONETICK t = tTick(iStart);
        if (t.lDeal >= 1 && t.lVolume >= 0) break;
        ++iStart;
    }
    if (iStart == m_iTickFirstShown && iLast == m_iTickLastShown) return;
    m_iTickFirstShown = iStart;
    m_iTickLastShown = iLast;
    vStockTickPanelsClearArea(m_iRightLeft, hy + F, m_iRightRight - 1, B - 1);
    const int x = m_aiAuxColumns[3];
    const int32_t iReference = m_pOldCur ? m_pOldCur->lRefPrice : m_iReference;
    int y = hy + F;
    for (int32_t j = iStart; j <= iLast && y + F <= B; ++j) {
        const T_ONETICK t = tTick(j);
        if (!bCounts(t)) continue;
        // From hour 14 on, both quotes show as dashes: 50399 seconds gives 13 and keeps them,
        // 50400 gives 14. Records without a deal get -1 and so keep their quotes.
        const int iHour = t.lDeal < 1 || t.lVolume < 0 ? -1 : iTickSeconds(t) / 3600;
        auto vSide = [&](int xc, int32_t p, int iMarketColor) {
            if (iHour >= 14) vTextOut(xc, y, "----", 15);
            else if (p == kMarket) vTextOut(xc, y, "市價", iMarketColor);
            else if (p > 0) N_GUI::vDrawPriceCell(xc, y, p, m_tStock, -1);
        };
        vSide(x, t.lBid, 12);
        vSide(x + (5 * F) / 2, t.lAsk, 11);
        if (t.lDeal > 0) N_GUI::vDrawPriceCell(x + 5 * F, y, t.lDeal, m_tStock, -1);
        vVolumeText(x + 7 * F, y, t.lVolume, bIsOuterTrade(t.lBid, t.lAsk, t.lDeal, iReference) ? 12 : 11, F);
        y += F;
    }
}

// Sorts the stored tables in place, largest key first. Prices and volumes are swapped together so
// each pair stays intact, and the key pointer aliases one of the two arrays, so it follows the
// swaps.
void C_StockTickScreen::vSortPriceVolume(bool bByVolume) {
    int32_t* p = m_pPrices.get();
    int32_t* v = m_pVolumes.get();
    if (!p || !v) return;
    const int32_t* aKey = bByVolume ? v : p;
    for (int32_t i = 0; i + 1 < m_iPvCount; ++i) {
        int32_t iMax = i;
        // The first maximum among equal keys.
        for (int32_t j = i + 1; j < m_iPvCount; ++j)
            if (aKey[j] > aKey[iMax]) iMax = j;
        if (iMax != i) {
            std::swap(p[i], p[iMax]);
            std::swap(v[i], v[iMax]);
        }
    }
}

void C_StockTickScreen::vDrawPriceVolumeList() {
    const int iMode = iLowerPanelMode();
    if (iMode != 1 && iMode != 2) return;
    vSortPriceVolume(iMode == 2);
    const int32_t* p = m_pPrices.get();
    const int32_t* v = m_pVolumes.get();
    if (!p || !v) return;
    const int32_t n = m_iPvCount;
    const int32_t iRows = m_iRowCapacity + 1;
    // Once the user has scrolled, the row on top should stay there while new rows are sorted in
    // above it. The draw caused by the key itself normally skips this, since the top row was just
    // moved on purpose.
    if (m_bPvScrolled && (!m_bPvJustScrolled || (m_iPvRememberedFirst == 0 && m_iPvRememberedCount >= iRows)) &&
        m_iPvFirst < n) {
        if (iMode == 1) {
            // With 5200, 5100, 5000 and 5000 on top at index 2, a new 5150 puts 5100 there; 5100 >
            // 5000, so the index moves to 3 and 5000 stays on top. At most one step is made per
            // draw.
            if (n > m_iPvRememberedCount && p[m_iPvFirst] > m_iPvRememberedPrice) ++m_iPvFirst;
        } else if ((n > m_iPvRememberedCount || (n == m_iPvRememberedCount && iRows + m_iPvRememberedFirst < n)) &&
                   p[m_iPvFirst] != m_iPvRememberedPrice && v[m_iPvFirst] >= m_iPvRememberedVolume) {
            // By volume, a known price can also climb past the top row without the count growing.
            // If 5000 with 80 is on top at index 1 and 5100 rises from 70 to 90, the index moves
            // to 2.
            ++m_iPvFirst;
        }
    }
    // Keeps the top row inside a table that has shrunk; an empty table gives 0.
    if (m_iPvFirst >= n) m_iPvFirst = std::max(0, n - 1);
    vRememberPriceVolumeRow();
    m_bPvJustScrolled = false;
    const int F = m_iF, L = m_iRightLeft, T = m_iPanelTop;
    vStockTickPanelsClearArea(L, T + F, m_iRightRight, m_iPanelBottom);
    for (int32_t k = 0; k < iRows && m_iPvFirst + k < n; ++k) {
        const int y = T + F + F * k;
        const int32_t i = m_iPvFirst + k;
        if (p[i] == kMarket) vTextOut(L + 2 * F, y, "市價", 15);
        else N_GUI::vDrawPriceCell(L + 2 * F, y, p[i], m_tStock, -1);
        vStockTickPanelsClearArea(L + 6 * F, y, L + 9 * F - 1, y + F - 1);
        vVolumeText(L + 6 * F, y, v[i], 15, F);
    }
}

void C_StockTickScreen::vRememberPriceVolumeRow() {
    m_iPvRememberedFirst = m_iPvFirst;
    m_iPvRememberedCount = m_iPvCount;
    const bool bIn = m_iPvFirst >= 0 && m_iPvFirst < m_iPvCount && m_pPrices && m_pVolumes;
    m_iPvRememberedPrice = bIn ? m_pPrices[m_iPvFirst] : 0;
    m_iPvRememberedVolume = bIn ? m_pVolumes[m_iPvFirst] : 0;
}

// Returns true only if the list moved. A table shorter than one page does not scroll.
bool C_StockTickScreen::bScrollPriceVolumeList(int32_t iKey) {
    const int iMode = iLowerPanelMode();
    if (iMode != 1 && iMode != 2) return false;
    const int32_t iRows = m_iRowCapacity + 1;
    if (m_iPvCount < iRows) return false;
    if (iKey == KEY_UP) {
        if (m_iPvFirst <= 0) {
            m_iPvFirst = 0;
            vRememberPriceVolumeRow();
            return false;
        }
        --m_iPvFirst;
    } else if (iKey == KEY_DOWN) {
        // The last page stays full: with 10 rows and 12 entries the top index stops at 2.
        if (m_iPvFirst + iRows >= m_iPvCount) return false;
        ++m_iPvFirst;
    } else {
        return false;
    }
    m_bPvScrolled = m_bPvJustScrolled = true;
    vDrawPriceVolumeList();
    vRememberPriceVolumeRow();
    return true;
}

void C_StockTickScreen::vDrawBestFiveLadder() {
    T_Best5Book b{};
    // bTakeBook has to be tested last, because it records the book as shown; taken before the
    // other checks, a book could be marked without being drawn.
    if (!m_pOldCur || m_iLadderStep <= 0 || !bTakeBook(b)) return;
    const int F = m_iF, L = m_iRightLeft, R = m_iRightRight;
    const int M = m_iLadderMiddle, s = m_iLadderStep;
    const int nBid = std::min(iBest5BidLevels(b), 5);
    const int nAsk = std::min(iBest5AskLevels(b), 5);
    const int iAskFirst = iBest5BidLevels(b);
    auto vLevel = [&](int y, bool bHas, int32_t p, int32_t v, int iMarketColor) {
        vStockTickPanelsClearArea(L + 3 * F, y, R, y + F - 1);
        if (!bHas) {
            vTextOut(L + 3 * F, y, "----", 15);
            vTextOut(L + 6 * F + s, y, "----", 15);
            return;
        }
        if (p == kMarket) vTextOut(L + 3 * F, y, "市價", iMarketColor);
        else if (p > 0) N_GUI::vDrawPriceCell(L + 3 * F, y, p, m_tStock, -1);
        vVolumeText(L + 6 * F, y, v, 15, F);
    };
    for (int k = 1; k <= 5; ++k) {
        const bool bAsk = k <= nAsk && iAskFirst + k - 1 < kBest5MaxPairs;
        const int32_t pa = bAsk ? b.aiPair[2 * (iAskFirst + k - 1)] : 0;
        const int32_t va = bAsk ? b.aiPair[2 * (iAskFirst + k - 1) + 1] : 0;
        vLevel(M - 3 - s * k, bAsk, pa, va, 11);
        // Levels without an entry store 0, so the totals don't carry volumes over from an earlier
        // book.
        m_aiAskVolume[k - 1] = bAsk ? va : 0;
        const bool bBid = k <= nBid;
        const int32_t pb = bBid ? b.aiPair[2 * (k - 1)] : 0;
        const int32_t vb = bBid ? b.aiPair[2 * (k - 1) + 1] : 0;
        vLevel(M + 4 + s * (k - 1), bBid, pb, vb, 12);
        m_aiBidVolume[k - 1] = bBid ? vb : 0;
    }
    vDrawLadderTotals();
    m_bBestOneShown = false;
}

// Sums the stored level volumes, in 64 bits because five 32-bit values can exceed 32. Both ladder
// drawers call it after updating those volumes.
void C_StockTickScreen::vDrawLadderTotals() {
    const int F = m_iF, L = m_iRightLeft, T = m_iPanelTop;
    const int M = m_iLadderMiddle, s = m_iLadderStep;
    int64_t llAsk = 0, llBid = 0;
    for (int k = 0; k < 5; ++k) {
        llAsk += m_aiAskVolume[k];
        llBid += m_aiBidVolume[k];
    }
    auto vTotal = [&](int y, int64_t ll) {
        vStockTickPanelsClearArea(L + 6 * F, y, m_iRightRight, y + F - 1);
        char sz[24];
        std::snprintf(sz, sizeof sz, "%6lld", static_cast<long long>(ll));
        vTextOut(L + 6 * F, y, sz, 15);
    };
    vTotal(T + F, llAsk);
    vTotal(M + 4 + 5 * s, llBid);
}

void C_StockTickScreen::vDrawBestOneLadder() {
    const T_CUR_STATUS* r = m_pOldCur;
    if (!r || m_iLadderStep <= 0) return;
    int32_t iBidVolume = 0, iAskVolume = 0;
    const bool bVolumes = rStockTickServices().bBestLevelVolumes(m_tStock, iBidVolume, iAskVolume);
    const std::array<int32_t, 4> aiNow = {r->lBid, r->lAsk, bVolumes ? iBidVolume : 0, bVolumes ? iAskVolume : 0};
    if (m_bBestOneShown && aiNow == m_aiBestOneShown) return;
    m_aiBestOneShown = aiNow;
    m_bBestOneShown = true;
    const int F = m_iF, L = m_iRightLeft, R = m_iRightRight;
    const int M = m_iLadderMiddle, s = m_iLadderStep;
    auto vLevel = [&](int y, int32_t p, int32_t v, int iMarketColor) {
        vStockTickPanelsClearArea(L + 3 * F, y, R - 5, y + F - 1);
        if (p == 0) vTextOut(L + 3 * F, y, "----", 15);
        else if (p == kMarket) vTextOut(L + 3 * F, y, "市價", iMarketColor);
        else N_GUI::vDrawPriceCell(L + 3 * F, y, p, m_tStock, -1);
        if (!bVolumes || v == 0) vTextOut(L + 6 * F + s, y, "----", 15);
        else vVolumeText(L + 6 * F, y, v, 15, F);
    };
    vLevel(M - 3 - s, r->lAsk, iAskVolume, 11);
    vLevel(M + 4, r->lBid, iBidVolume, 12);
    // Only the first level is replaced before the totals are redrawn: asks of 10, 20, 30, 40 and
    // 50 make 150, and a new first volume of 15 makes 155.
    m_aiAskVolume[0] = bVolumes ? iAskVolume : 0;
    m_aiBidVolume[0] = bVolumes ? iBidVolume : 0;
    vDrawLadderTotals();
}
