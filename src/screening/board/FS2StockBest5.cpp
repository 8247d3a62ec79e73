/*
 * Shows one stock's five best bids and asks, or its traded volume by price, in a framed panel with
 * four modes. In the ladder and side-by-side modes, status fields and ticks are turned into text
 * and colour cells, and the labels show a window of those cells from a scroll offset. In the two
 * table modes the ticks are summed into a price map, from which the labels are filled directly.
 * vBind supplies the data and mode but makes no labels; vSetRect or vSetMode does that through
 * vLayout. Ticks are read only between vLock and vUnlock.
 */
#include "screening/board/FS2StockBest5.h"

#include "screening/board/FS2CommodityData.h"

#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "display/TextOut.h"
#include "gui/GuiEvent.h"
#include "kernel/TickData.h"

#include <cstdio>

namespace N_FS2MixQuo {

namespace {

using E = C_FS2CommodityData::E_Status;

// Adds a half and lets the cast cut off the fraction, which rounds correctly from zero upwards:
// 97.5 gives 98 and 97.4 gives 97.
int32_t iBest5Round(double v) { return static_cast<int32_t>(v + 0.5); }

// Any mode outside 0 to 3 becomes 0, so the comparisons with the mode constants meet only values
// in that range.
int32_t iBest5Mode(int32_t iMode) { return iMode >= 0 && iMode <= 3 ? iMode : 0; }

bool bBest5TicksChanged(C_FS2CommodityData& d) {
    N_ApKernel::T_TickData* p = d.m_oTick.pGetData();
    return p && p->bHasChanged();
}

const char* const kBest5LadderNames[12] = {"總委賣量", "賣5", "賣4", "賣3", "賣2", "賣1",
                                           "買1",      "買2", "買3", "買4", "買5", "總委買量"};

}  // namespace

int32_t C_StockTypeBest5::iRowHeightFor(int32_t iScreenFont) {
    // Font 24 gives rows of 16, 25 to 32 rows of 20, and 33 upwards rows of 24. vLayout also uses
    // the row height as the labels' font size.
    return iScreenFont > 32 ? 24 : iScreenFont > 24 ? 20 : 16;
}

C_StockTypeBest5::C_StockTypeBest5() : m_iRowHeight(iRowHeightFor(iGetFontSize())) {}

int32_t C_StockTypeBest5::iVisibleRows() const {
    // Counts the labels that fit the panel, not the rows of data; vOnKey uses it as the page size.
    // It is zero until vLayout has run.
    return static_cast<int32_t>(m_iMode <= kSideBySide ? m_vLadder.size() : m_vTable.size());
}

void C_StockTypeBest5::vBind(C_FS2CommodityData* pData, int32_t iMode) {
    // A null pointer leaves the earlier data and mode in place.
    if (!pData) return;
    m_pData = pData;
    m_iMode = iBest5Mode(iMode);
    vSetModeState();
    // The reference price and decimals are kept here because the price texts and their colours are
    // built from them; bPriceCell renews the decimals when that field changes.
    m_iReference = pData->iStatus(C_FS2CommodityData::kReference);
    m_iDecimals = pData->iStatus(C_FS2CommodityData::kDecimals);
}

void C_StockTypeBest5::vSetMode(int32_t iMode) {
    m_iMode = iBest5Mode(iMode);
    vSetModeState();
    // Each mode has its own set of labels, so a change of mode needs a new layout even when the
    // size stays the same.
    vLayout();
}

void C_StockTypeBest5::vSetModeState() {
    // The two row modes need their captions rebuilt. The ladder's title is not set here but in
    // vLayout.
    if (m_iMode <= kSideBySide) {
        vBuildRows();
        return;
    }
    m_tTitle.vSetText(m_iMode == kPriceTable ? "分  價  表" : "分  量  表");
    m_tTitle.vSetTextColor(14);
    m_tTitle.vSetBkColor(6);
    // A newly chosen table starts at its top; vBuildRows does the same for the row modes.
    m_iTableOffset = 0;
}

void C_StockTypeBest5::vBuildRows() {
    m_vCells.clear();
    if (m_iMode == kLadder) {
        for (const char* psz : kBest5LadderNames) {
            T_CellRow4 r;
            // The name goes into all four cells, but only column 0 keeps it on screen:
            // bUpdateLadder overwrites the prices and volumes, and vShowRows skips the price
            // column of the two total rows, where the name would still stand.
            for (int k = 0; k < 4; ++k) {
                r.vSetText(k, psz);
                r.vSetColor(14, k);
            }
            m_vCells.push_back(r);
        }
    } else {
        // Row 0 heads the five quote levels in rows 1 to 5, and row 6 heads the eight trades in
        // rows 7 to 14.
        m_vCells.resize(15);
        const char* const kHeads[2][4] = {{"買五", "量", "賣五", "量"}, {"買進", "賣出", "成交", "現量"}};
        for (int h = 0; h < 2; ++h)
            for (int k = 0; k < 4; ++k) {
                m_vCells[h == 0 ? 0 : 6].vSetText(k, kHeads[h][k]);
                m_vCells[h == 0 ? 0 : 6].vSetColor(14, k);
            }
    }
    m_iRowCount = static_cast<int32_t>(m_vCells.size());
    m_iRowOffset = 0;
}

void C_StockTypeBest5::vSetRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    // The font may have changed since construction, and vLayout divides by the row height, so it
    // is renewed first.
    m_iRowHeight = iRowHeightFor(iGetFontSize());
    C_Control::vSetRect(x, y, w, h);
    vLayout();
}

void C_StockTypeBest5::vLayout() {
    // The width loses 6 pixels, 3 on each side, for the frame that vDrawFrame paints.
    const int32_t R = m_iRowHeight, x = m_iX, y = m_iY, W = m_iWidth - 6;
    auto place = [R](N_GUI::N_Controls::C_Lable& l, int32_t lx, int32_t ly, int32_t lw, int32_t iAlign) {
        l.vSetRect(lx, ly, lw, R);
        l.vSetFontSize(R);
        l.m_iHAlign = iAlign;
    };
    using N_GUI::N_Controls::ALIGN_LEFT;
    using N_GUI::N_Controls::ALIGN_RIGHT;
    // Both sets are emptied, so only the current mode has labels afterwards.
    m_vLadder.clear();
    m_vTable.clear();
    if (m_iMode != kSideBySide) place(m_tTitle, x + 3, y + 3, W, N_GUI::N_Controls::ALIGN_CENTER);
    if (m_iMode == kLadder) {
        m_tTitle.vSetText("買  賣  五  檔");
        m_tTitle.vSetTextColor(15);
        m_tTitle.vSetBkColor(6);
    }
    // Half and quarter widths: a panel 206 wide gives W 200, H 100 and Q 50. The ladder then puts
    // its names in 80 pixels and its price and volume in the third and fourth quarters.
    const int32_t H = iBest5Round(0.5 * W), Q = iBest5Round(0.5 * H);
    if (m_iMode <= kSideBySide) {
        const int32_t iTop = m_iMode == kLadder ? y + 3 + R : y + 3;
        // Whole rows between the frame lines, less one for the ladder's title: height 214 with
        // rows of 16 gives (214 - 16 - 6) / 16 = 12, just the twelve ladder rows.
        int32_t n = m_iMode == kLadder ? (m_iHeight - R - 6) / R : (m_iHeight - 6) / R;
        // A panel lower than its frame and title gives a negative count, which would turn into a
        // huge size in the resize below.
        if (n < 0) n = 0;
        m_vLadder.resize(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) {
            T_LabelQuad& q = m_vLadder[static_cast<size_t>(i)];
            const int32_t ly = iTop + i * R;
            if (m_iMode == kLadder) {
                place(*q.pLabel(0), x + 3, ly, iBest5Round(0.4 * W), ALIGN_LEFT);
                place(*q.pLabel(1), x + 3 + H, ly, Q, ALIGN_RIGHT);
                place(*q.pLabel(2), x + 3 + H + Q, ly, Q, ALIGN_RIGHT);
            } else {
                const int32_t ax[4] = {x + 3, x + 3 + Q, x + 3 + H, x + 3 + H + Q};
                for (int k = 0; k < 4; ++k) place(*q.pLabel(k), ax[k], ly, Q, ALIGN_RIGHT);
            }
        }
        return;
    }
    int32_t n = (m_iHeight - R - 6) / R;
    if (n < 0) n = 0;
    m_vTable.resize(static_cast<size_t>(n));
    // Two equal cells with a margin of half a row on either side: W 200 and R 16 give cells of 92,
    // and 8 + 92 + 92 + 8 makes 200 again. Labels 0 and 1 stay unused in the tables.
    const int32_t iCell = iBest5Round(0.5 * (W - R));
    for (int32_t i = 0; i < n; ++i) {
        T_LabelQuad& q = m_vTable[static_cast<size_t>(i)];
        const int32_t ly = y + 3 + R + i * R;
        place(*q.pLabel(2), x + 3 + R / 2, ly, iCell, ALIGN_RIGHT);
        place(*q.pLabel(3), x + 3 + R / 2 + iCell, ly, iCell, ALIGN_RIGHT);
        q.pLabel(2)->vSetText("");
        q.pLabel(3)->vSetText("");
    }
}

void C_StockTypeBest5::vDrawFrame() {
    const int32_t x2 = m_iX + m_iWidth - 1, y2 = m_iY + m_iHeight - 1;
    vSetFillStyle(1, 0);
    vDrawBar(m_iX, m_iY, x2, y2);
    // Three nested rectangles make the 3-pixel border that vLayout keeps clear.
    for (int i = 0; i < 3; ++i) vDrawRectangleColor(m_iX + i, m_iY + i, x2 - i, y2 - i, 15);
}

bool C_StockTypeBest5::bPriceCell(int32_t iRow, int iCol, int iField, bool bForce, int32_t iMarketColor) {
    if (!m_pData || iRow < 0 || iRow >= static_cast<int32_t>(m_vCells.size())) return false;
    C_FS2CommodityData& d = *m_pData;
    // Without bForce the cell is rewritten only when its field is reported as changed; the return
    // value says whether it was rewritten.
    if (!bForce && !d.m_oCurStatus.bGetFieldToDataSet(d.m_aiStatus[iField])) return false;
    // Has to come before the price is formatted, or a new number of decimals would show only at
    // the next price change.
    if (d.m_oCurStatus.bGetFieldToDataSet(d.m_aiStatus[C_FS2CommodityData::kDecimals]))
        m_iDecimals = d.iStatus(C_FS2CommodityData::kDecimals);
    T_CellRow4& r = m_vCells[static_cast<size_t>(iRow)];
    const int32_t v = d.iStatus(static_cast<E>(iField));
    if (v == 0) {
        r.vSetText(iCol, "----");
        r.vSetColor(15, iCol);
    } else if (v == kMarketOrderPrice) {
        r.vSetText(iCol, "市價");
        r.vSetColor(iMarketColor, iCol);
    } else {
        int32_t iColor = 15;
        // szCompactPrice also sets iColor from the reference price, so the text is made before the
        // colour is stored.
        r.vSetText(iCol, szCompactPrice(v, m_iReference, m_iDecimals, iColor));
        r.vSetColor(iColor, iCol);
    }
    return true;
}

bool C_StockTypeBest5::bVolumeCell(int32_t iRow, int iCol, int iField, bool bForce) {
    if (!m_pData || iRow < 0 || iRow >= static_cast<int32_t>(m_vCells.size())) return false;
    C_FS2CommodityData& d = *m_pData;
    if (!bForce && !d.m_oCurStatus.bGetFieldToDataSet(d.m_aiStatus[iField])) return false;
    T_CellRow4& r = m_vCells[static_cast<size_t>(iRow)];
    const int32_t v = d.iStatus(static_cast<E>(iField));
    if (v == 0) {
        r.vSetText(iCol, "----");
    } else {
        r.vSetText(iCol, sVolumeText(v));
        r.vSetColor(15, iCol);
    }
    return true;
}

bool C_StockTypeBest5::bUpdateLadder(bool bForce) {
    if (!m_pData || m_vCells.size() < 12) return false;
    bool bAny = false;
    // Side 0 the asks (level one in row 5 up to level five in row 1), side 1
    // the bids (rows 6 to 10); the totals in rows 0 and 11.
    for (int iSide = 0; iSide < 2; ++iSide) {
        const int iPrice = iSide == 0 ? C_FS2CommodityData::kAsk1 : C_FS2CommodityData::kBid1;
        const int iVolume = iSide == 0 ? C_FS2CommodityData::kAskVol1 : C_FS2CommodityData::kBidVol1;
        bool bSide = false;
        int64_t llSum = 0;
        for (int i = 0; i < 5; ++i) {
            // Asks run upwards and bids downwards from the middle: level three (i = 2) goes to row
            // 3 as an ask and to row 8 as a bid.
            const int32_t iRow = iSide == 0 ? 5 - i : 6 + i;
            // The |= runs each call whatever came before; a short-circuiting || would stop
            // refreshing cells after the first change.
            bSide |= bPriceCell(iRow, 1, iPrice + i, bForce, iSide == 0 ? 11 : 12);
            bSide |= bVolumeCell(iRow, 2, iVolume + i, bForce);
        }
        if (bForce || bSide) {
            // One changed level is enough to add up all five again, since the total is not kept
            // between calls.
            for (int i = 0; i < 5; ++i) llSum += m_pData->iStatus(static_cast<E>(iVolume + i));
            T_CellRow4& r = m_vCells[iSide == 0 ? 0 : 11];
            const std::string s = llSum == 0 ? std::string() : sVolumeText(static_cast<int32_t>(llSum));
            for (int k = 2; k <= 3; ++k) {
                r.vSetText(k, s);
                if (llSum != 0) r.vSetColor(15, k);
            }
        }
        bAny |= bSide;
    }
    return bAny;
}

bool C_StockTypeBest5::bUpdateSideBySide(bool bForce) {
    if (!m_pData || m_vCells.size() < 15) return false;
    C_FS2CommodityData& d = *m_pData;
    bool bAny = false;
    for (int i = 0; i < 5; ++i) {
        bAny |= bPriceCell(1 + i, 0, C_FS2CommodityData::kBid1 + i, bForce, 12);
        bAny |= bVolumeCell(1 + i, 1, C_FS2CommodityData::kBidVol1 + i, bForce);
        bAny |= bPriceCell(1 + i, 2, C_FS2CommodityData::kAsk1 + i, bForce, 11);
        bAny |= bVolumeCell(1 + i, 3, C_FS2CommodityData::kAskVol1 + i, bForce);
    }
    // The quotes above follow the status fields, the trades below the ticks, so unchanged ticks
    // are not read again unless forced.
    if (!bBest5TicksChanged(d) && !bForce) return bAny;
    N_ApKernel::C_Tick& t = d.m_oTick;
    t.vLock();
    const int n = t.bIsOpen() ? t.iGetCount() : 0;
    if (n >= 1) {
        auto read = [&](const N_ApKernel::C_TickRow& r, int e) {
            // A tick field with a negative index reads as 0. If that is the volume, every tick is
            // skipped below.
            return d.m_aiTick[e] < 0 ? 0 : r.iGetInt32ByIndex(d.m_aiTick[e]);
        };
        // Filled from the bottom up: the last tick with a volume lands in row 14, the one before
        // in row 13, up to row 7. Ticks without volume are passed over and use up no row.
        int32_t iRow = 14;
        for (int i = n - 1; i >= 0 && iRow >= 7; --i) {
            const N_ApKernel::C_TickRow r = t.oGetRow(i);
            const int32_t iVolume = read(r, C_FS2CommodityData::kTickVolume);
            if (iVolume == 0) continue;
            const int32_t iBid = read(r, C_FS2CommodityData::kTickBid), iAsk = read(r, C_FS2CommodityData::kTickAsk);
            const int32_t iTrade = read(r, C_FS2CommodityData::kTickTrade);
            T_CellRow4& c = m_vCells[static_cast<size_t>(iRow--)];
            int32_t iColor = 15;
            auto quote = [&](int k, int32_t v, int32_t iMarket) {
                if (v == kMarketOrderPrice) {
                    c.vSetText(k, "市價");
                    c.vSetColor(iMarket, k);
                } else {
                    c.vSetText(k, szCompactPrice(v, m_iReference, m_iDecimals, iColor));
                    c.vSetColor(iColor, k);
                }
            };
            quote(0, iBid, 12);
            quote(1, iAsk, 11);
            c.vSetText(2, szCompactPrice(iTrade, m_iReference, m_iDecimals, iColor));
            c.vSetColor(iColor, 2);
            c.vSetText(3, sVolumeText(iVolume));
            // Compares the trade with the middle of bid and ask: with 100 and 102 the middle is
            // 101, so a trade at 100 gets colour 11 and one at 101 or above colour 12. The 64-bit
            // sum cannot overflow.
            c.vSetColor(iTrade < (static_cast<int64_t>(iBid) + iAsk) / 2 ? 11 : 12, 3);
        }
    } else {
        // With no ticks the trade rows are blanked, so that earlier trades do not stay on screen.
        for (size_t r = 7; r < 15; ++r)
            for (int k = 0; k < 4; ++k) m_vCells[r].vSetText(k, "");
    }
    t.vUnlock();
    return true;
}

void C_StockTypeBest5::vShowRows() {
    for (size_t i = 0; i < m_vLadder.size(); ++i) {
        // Label i shows cell row offset + i; the labels past the last cell row are not drawn.
        const int32_t r = m_iRowOffset + static_cast<int32_t>(i);
        if (r >= m_iRowCount || r >= static_cast<int32_t>(m_vCells.size())) break;
        const T_CellRow4& c = m_vCells[static_cast<size_t>(r)];
        T_LabelQuad& q = m_vLadder[i];
        // vLayout places only three labels per row in the ladder, so the fourth cell is not shown
        // there.
        for (int k = 0; k < (m_iMode == kLadder ? 3 : 4); ++k) {
            // The totals of the ladder have no price.
            if (m_iMode == kLadder && k == 1 && (r == 0 || r == 11)) continue;
            N_GUI::N_Controls::C_Lable& l = *q.pLabel(k);
            l.vSetText(c.m_asText[k]);
            l.vSetTextColor(c.m_aiFore[k]);
            if (m_iMode != kLadder || k != 0) l.vSetBkColor(c.m_aiBack[k]);
            l.vDraw();
        }
    }
}

void C_StockTypeBest5::vBuildPriceMap(bool bForce) {
    if (!m_pData) return;
    C_FS2CommodityData& d = *m_pData;
    // An empty map is built even when the ticks report no change, since there is nothing to reuse.
    if (!bForce && !bBest5TicksChanged(d) && !m_mPrices.empty()) return;
    N_ApKernel::C_Tick& t = d.m_oTick;
    t.vLock();
    const int n = t.bIsOpen() ? t.iGetCount() : 0;
    if (n >= 1 && d.m_aiTick[C_FS2CommodityData::kTickTrade] >= 0 && d.m_aiTick[C_FS2CommodityData::kTickVolume] >= 0) {
        // The sums are made anew from all ticks; adding to the old map would count earlier trades
        // twice.
        m_mPrices.clear();
        for (int i = 0; i < n; ++i) {
            const N_ApKernel::C_TickRow r = t.oGetRow(i);
            const int32_t v = r.iGetInt32ByIndex(d.m_aiTick[C_FS2CommodityData::kTickVolume]);
            // Adds the volume up per price: 5 at 100, 3 at 101 and 2 at 100 give 100 with 7 and
            // 101 with 3.
            if (v != 0) m_mPrices[r.iGetInt32ByIndex(d.m_aiTick[C_FS2CommodityData::kTickTrade])] += v;
        }
    }
    t.vUnlock();
}

void C_StockTypeBest5::vShowTable(bool bForce) {
    int n = 0;
    if (m_pData) {
        N_ApKernel::C_Tick& t = m_pData->m_oTick;
        t.vLock();
        n = t.bIsOpen() ? t.iGetCount() : 0;
        t.vUnlock();
    }
    for (T_LabelQuad& q : m_vTable)
        for (int k = 2; k <= 3; ++k) {
            q.pLabel(k)->vSetText("");
            // An unforced update with ticks holds back the blanks, because the labels that get new
            // text are drawn further down.
            if (n <= 0 || bForce) q.pLabel(k)->vDraw();
        }
    // Without ticks the blanked labels are the whole table, whatever m_mPrices still holds from
    // before.
    if (n <= 0) return;
    std::vector<std::pair<int32_t, int32_t>> vShown;  // price, volume, in table order
    if (m_iMode == kPriceTable) {
        // The map is ordered by rising price, so walking it backwards lists the highest price
        // first.
        for (auto it = m_mPrices.rbegin(); it != m_mPrices.rend(); ++it) vShown.emplace_back(it->first, it->second);
    } else {
        std::map<int32_t, int32_t> mByVolume;  // a volume keeps its first, higher price
        for (auto it = m_mPrices.rbegin(); it != m_mPrices.rend(); ++it) mByVolume.emplace(it->second, it->first);
        // Walks from the largest volume down and swaps each pair back to price and volume: 100
        // with 7 comes before 101 with 3.
        for (auto it = mByVolume.rbegin(); it != mByVolume.rend(); ++it) vShown.emplace_back(it->second, it->first);
    }
    size_t iEntry = m_iTableOffset < 0 ? 0 : static_cast<size_t>(m_iTableOffset);
    for (size_t i = 0; i < m_vTable.size() && iEntry < vShown.size(); ++i, ++iEntry) {
        int32_t iColor = 15;
        N_GUI::N_Controls::C_Lable& p = *m_vTable[i].pLabel(2);
        N_GUI::N_Controls::C_Lable& v = *m_vTable[i].pLabel(3);
        p.vSetText(szCompactPrice(vShown[iEntry].first, m_iReference, m_iDecimals, iColor));
        p.vSetTextColor(iColor);
        char sz[16];
        std::snprintf(sz, sizeof sz, "%d", vShown[iEntry].second);
        v.vSetText(sz);
        v.vSetTextColor(15);
        p.vDraw();
        v.vDraw();
    }
}

void C_StockTypeBest5::vDraw() {
    vDrawFrame();
    if (m_iMode == kLadder) {
        m_tTitle.vDraw();
        // Forced, because the cells may have just been rebuilt and hold nothing but captions.
        bUpdateLadder(true);
        vShowRows();
    } else if (m_iMode == kSideBySide) {
        bUpdateSideBySide(true);
        vShowRows();
    } else {
        m_tTitle.vDraw();
        vBuildPriceMap(true);
        vShowTable(true);
    }
}

void C_StockTypeBest5::vUpdate() {
    if (!m_pData) return;
    if (m_iMode <= kSideBySide) {
        const bool bChanged = m_iMode == kLadder ? bUpdateLadder(false) : bUpdateSideBySide(false);
        if (!bChanged) return;
        // The rebuild empties the cells and returns the scrolling to the top; vDraw then fills
        // them all again.
        vBuildRows();
        vDraw();
        return;
    }
    // The map is rebuilt only for new ticks, yet the table is shown again on each call.
    vBuildPriceMap(false);
    vShowTable(false);
}

void C_StockTypeBest5::vOnKey(N_GUI::T_GuiEvent* pEvent) {
    if (!pEvent || (pEvent->iCode != KEY_UP && pEvent->iCode != KEY_DOWN)) return;
    const int32_t iDelta = pEvent->iCode == KEY_UP ? -1 : 1, n = iVisibleRows();
    if (m_iMode <= kSideBySide) {
        if (m_iRowCount < n) return;
        const int32_t iNew = m_iRowOffset + iDelta;
        // Stops when the last row is in view: 15 rows with 10 visible allow offsets 0 to 5. A step
        // above the top is held at 0.
        if (iNew > m_iRowCount - n) return;
        m_iRowOffset = iNew < 0 ? 0 : iNew;
        vDraw();
        return;
    }
    const int32_t iEntries = static_cast<int32_t>(m_mPrices.size());
    // A table with fewer entries than label rows has nothing to scroll, so the key is ignored.
    if (iEntries < n) return;
    // Bounded by the entries left after a full page, so that every entry can be shown.
    const int32_t iNew = m_iTableOffset + iDelta;
    if (iNew <= iEntries - n) m_iTableOffset = iNew < 0 ? 0 : iNew;
    vDraw();
}

}  // namespace N_FS2MixQuo
