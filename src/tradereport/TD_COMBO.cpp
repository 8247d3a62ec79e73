/*
 * Builds and draws one list of an account's margin purchases, short sales, holdings and trades of
 * the day. bQuery fills m_vRows from the back-office files and from m_pDeal, then sorts, shows a
 * page and draws the footer. vShowPage writes the rows, takes the subtotals from bRunSum, resets
 * the price memory and calls iRefreshPrices, which can run again on its own to redraw the prices
 * that changed. The order of m_vRows matters throughout, because runs and first lines are found by
 * comparing neighbouring rows.
 */
#include "tradereport/TD_COMBO.h"

#include "display/DisplayTypes.h"
#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "lists/RocDateEntry.h"
#include "tradereport/TD_DEAL.h"
#include "tradereport/TD_KEEP.h"
#include "tradereport/TD_LOAN.h"
#include "tradereport/TdBackOffice.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace N_TradeReport {

namespace {

// Each entry starts with the column code on which bSortBy and vShowPage switch. A new code needs a
// case in both: without one its cells stay empty and sorting by it is refused.
constexpr T_TdBalanceColumn kTdComboColumns[] = {
    {11, "代  號", 6, true}, {12, "股            名", 16, true}, {20, "成交時間", 8, true},
    {22, "買賣別", 6, true}, {30, "融資", 4, true},               {31, "融券", 4, true},
    {32, "集保股數", 8, true}, {28, "融資金額", 8, true},         {29, "融券金額", 8, true},
};

constexpr uint32_t kTdComboDarkGrey = 0x00323232;  // red, green and blue 50

}  // namespace

// pPrices is borrowed and has to outlive this object. Without one the program's own prices are
// used, so m_pPrices is never null.
C_TD_COMBO::C_TD_COMBO(I_TdQueryHost* pHost, C_TD_DEAL* pDeal, I_TdLivePrices* pPrices)
    : C_TdBalanceQuery(pHost, pDeal), m_fnUnit(iTdProgramUnit), m_pPrices(pPrices ? pPrices : &rProgramTdLivePrices()) {}

C_TD_COMBO::~C_TD_COMBO() = default;

int C_TD_COMBO::bInitial() {
    vSetColumns(kTdComboColumns, std::size(kTdComboColumns));
    return 1;
}

void C_TD_COMBO::vShowTitle(int) {
    if (m_pHost) m_pHost->vDrawTdTitle("融資券集保餘額查詢系統");
}

// nEntry indexes the format's entries, not the columns on screen. The result is 1 for an accepted
// order, also for 30 and 31, which leave the rows as they are, and 0 for a bad index or a code
// without an order.
int C_TD_COMBO::bSortBy(int16_t nEntry) {
    if (nEntry < 0 || size_t(nEntry) >= m_pFormat->vEntries.size()) return 0;
    const int iCode = m_pFormat->vEntries[size_t(nEntry)].cCode;
    // Dated rows begin with two blanks, and a blank sorts before a digit. Within a stock they
    // therefore stand ahead of the day's trades, whose text is a time.
    auto byDate = [](const T_TdComboRow& a, const T_TdComboRow& b) { return iCompareTdTextKeys(a.sDate, b.sDate) < 0; };
    // A stable sort: the code sort keeps the date order within a stock.
    switch (iCode) {
    case 11:
    case 12:
        std::stable_sort(m_vRows.begin(), m_vRows.end(), byDate);
        std::stable_sort(m_vRows.begin(), m_vRows.end(),
                         [](const T_TdComboRow& a, const T_TdComboRow& b) { return iCompareTdTextKeys(a.sCode, b.sCode) < 0; });
        break;
    case 20: std::stable_sort(m_vRows.begin(), m_vRows.end(), byDate); break;
    case 22:
        std::stable_sort(m_vRows.begin(), m_vRows.end(), [](const T_TdComboRow& a, const T_TdComboRow& b) {
            return iCompareTdTextKeys(a.sKindText, b.sKindText) > 0;
        });
        break;
    case 28:
    case 29:
        std::stable_sort(m_vRows.begin(), m_vRows.end(),
                         [](const T_TdComboRow& a, const T_TdComboRow& b) { return uint32_t(a.iAmount) > uint32_t(b.iAmount); });
        break;
    case 32:
        std::stable_sort(m_vRows.begin(), m_vRows.end(),
                         [](const T_TdComboRow& a, const T_TdComboRow& b) { return uint32_t(a.iShares) > uint32_t(b.iShares); });
        break;
    case 30:
    case 31: break;
    default: return 0;
    }
    iBugOut(0, "==========================");
    for (size_t i = 0; i < m_vRows.size(); ++i) iBugOut(0, "[%i][%s][%s]", int(i), m_vRows[i].sCode.c_str(), m_vRows[i].sDate.c_str());
    return 1;
}

int C_TD_COMBO::bQuery(T_TdQueryKey* pKey, int16_t nSortEntry, int16_t nFirstRow) {
    m_vRows.clear();
    m_nRowCount = 0;
    vClearListArea();
    if (!pKey) return 0;
    const std::string sAccount(pKey->szAccount, strnlen(pKey->szAccount, 8));
    const bool bMarginDigit = m_nMarginCheckDigit != 0;
    // Drops the rows collected so far, so a list that lacks one of its sources is not left behind
    // as if it were complete.
    const auto fail = [&](E_BkFile e, E_BkSearch r) {
        iBugOut(0, "[TradeReports] combined query: %s of %s: no rows", r == E_BkSearch::kMissing ? "no file" : "a read error",
                pszBkFileName(e));
        m_vRows.clear();
        return 0;
    };
    for (E_BkFile e : {E_BkFile::kMarginBuy, E_BkFile::kShortSale}) {
        std::vector<std::string> vLines;
        const E_BkSearch r = eFindBkLines(e, sAccount, bMarginDigit, vLines);
        // An account without lines is no failure: vLines is then empty and the loop below adds
        // nothing.
        if (r == E_BkSearch::kMissing || r == E_BkSearch::kReadError) return fail(e, r);
        const int iLots = e == E_BkFile::kShortSale ? 95 : 65;
        for (const std::string& s : vLines) {
            // Two numbers of the line are checked before it is parsed, at 65 and 76 for purchases
            // and at 95 and 106 for short sales. A line that fails is left out and the others
            // still count.
            if (!bTdBalanceNumberOk(s, iLots, iLots + 11, pszBkFileName(e))) continue;
            const T_BkPosition p = tBkPosition(e, s);
            const bool bBuy = e == E_BkFile::kMarginBuy;
            // Two blanks and six date characters make eight, the width of the date column. The
            // clamp keeps the amount inside int32_t: 3000000000 is stored as 2147483647 and a
            // negative amount as 0.
            m_vRows.push_back({sBkLineKey(e, s), p.sCode, uint8_t(bBuy ? 1 : 2), bBuy ? "資買" : "券賣", "  " + s.substr(19, 6),
                               p.iLots, static_cast<int32_t>(std::clamp<int64_t>(p.llAmount, 0, INT32_MAX)), 0});
        }
    }
    m_dRatio = 0;
    std::vector<std::string> vRate;
    const E_BkSearch eRate = eFindBkLines(E_BkFile::kCustRate, sAccount, bMarginDigit, vRate, 1);
    // The ratio is optional: a missing file or an account without a line leaves it at 0, and only
    // a read error ends the query.
    if (eRate == E_BkSearch::kReadError) return fail(E_BkFile::kCustRate, eRate);
    if (!vRate.empty()) m_dRatio = dBkRatio(vRate[0]);
    std::vector<std::string> vDeposit;
    const E_BkSearch eDeposit = eFindBkLines(E_BkFile::kDeposit, sAccount, m_nDepositCheckDigit != 0, vDeposit);
    if (eDeposit == E_BkSearch::kMissing || eDeposit == E_BkSearch::kReadError) return fail(E_BkFile::kDeposit, eDeposit);
    for (const std::string& s : vDeposit) {
        if (!bTdBalanceNumberOk(s, 21, 28, pszBkFileName(E_BkFile::kDeposit))) continue;
        const T_BkHolding h = tBkHolding(s);
        m_vRows.push_back({sBkLineKey(E_BkFile::kDeposit, s), h.sCode, 0, "    ", "  " + s.substr(14, 6), 0, 0,
                           static_cast<int32_t>(std::clamp<int64_t>(h.llShares, 0, INT32_MAX))});
    }
    // The day's trades: kind 0 — their lots and amounts count in no sum.
    m_pDeal->vClearRows();
    if (m_pDeal->bLoadDayReports(pKey, false)) {
        for (const auto& p : m_pDeal->vRows()) {
            if (p->nKind != 1) continue;
            const std::string sCode = sTdSixCharCode(p->sStockCode);
            std::string sKind = sTdWithoutBlanks(p->sBuySell);
            // Of a six-byte text the last four bytes remain, the width of the other kind texts.
            // Two bytes or fewer leave an empty text.
            sKind.erase(0, std::min<size_t>(2, sKind.size()));
            sKind = sKind.substr(0, 4);
            T_TdComboRow r{sAccount, sCode, 0, sKind, p->sDealTime, 0, 0, 0};
            if (p->nTradeKind == 0) {
                r.iShares = std::max<int32_t>(0, p->iDealQuantity);
            } else {
                // The unit is at least 1, so the division below cannot be by zero; without a unit
                // function a lot is 1000 shares. 2500 shares at a unit of 1000 give 2 lots, the
                // rest cut off.
                const int iUnit = m_fnUnit ? std::max(1, m_fnUnit(sTdWithoutBlanks(sCode))) : 1000;
                r.iLots = p->iDealQuantity / iUnit;
                r.iAmount = iTdLoanAmountText(sTdDealColumn(*m_pDeal, *p, 28));
            }
            m_vRows.push_back(r);
        }
    }
    // Row numbers are int16_t, so rows past 32767 stay in m_vRows and in the footer's sums but are
    // not shown.
    m_nRowCount = static_cast<int16_t>(std::min<size_t>(m_vRows.size(), INT16_MAX));
    if (m_vRows.empty()) {
        vDrawFooter();
        return 0;
    }
    iBugOut(0, "[TdCombo] %s: %d rows, 整戶維持率:%.2f", sAccount.c_str(), int(m_nRowCount), m_dRatio);
    // A refused sort entry still returns 1: the rows are loaded, but no page is drawn.
    if (bSortBy(nSortEntry) != 1) return 1;
    vShowPage(pKey, nFirstRow);  // which clears the list area first
    vDrawFooter();
    return 1;
}

bool C_TD_COMBO::bRunSum(int i, uint8_t cKind, bool bAmount, int64_t& llSum) const {
    if (i < 0 || i >= m_nRowCount || m_vRows[size_t(i)].cKind != cKind) return false;
    const T_TdComboRow& r = m_vRows[size_t(i)];
    // The sum belongs to the last row of a run. For one stock with purchases of 2 and 3 lots
    // followed by a short sale, row 0 gives false, row 1 gives 5, and the short sale ends a run of
    // its own.
    if (i + 1 < m_nRowCount && m_vRows[size_t(i + 1)].sCode == r.sCode && m_vRows[size_t(i + 1)].cKind == cKind) return false;
    llSum = 0;
    // Walks back past the top of the page if need be, so a run that began on an earlier page still
    // shows its full sum.
    for (int k = i; k >= 0 && m_vRows[size_t(k)].sCode == r.sCode && m_vRows[size_t(k)].cKind == cKind; --k)
        llSum += bAmount ? uint32_t(m_vRows[size_t(k)].iAmount) : uint32_t(m_vRows[size_t(k)].iLots);
    return true;
}

void C_TD_COMBO::vPut(int x, int y, const std::string& s, int iColour) const {
    vTextOutThirdFont(x, y, s, uint32_t(iColour));
    if (m_fnProbe) m_fnProbe(x, y, s, iColour);
}

void C_TD_COMBO::vPutThirdFontCell(int iLine, int iPosition, const std::string& s, int iColour) const {
    if (iPosition < 0 || iPosition >= m_nShownCount) return;
    const int iWidth = m_pFormat->vEntries[size_t(m_anShown[iPosition])].cWidth;
    std::string t = s;
    // Right-aligns by padding on the left: "12" in a column of width 4 becomes two blanks and 12.
    // A longer text is not cut.
    if (iWidth > 0 && int(t.size()) < iWidth) t.insert(0, size_t(iWidth) - t.size(), ' ');
    vPut(m_anColumnX[iPosition], iRowY(iLine), t, iColour);
}

void C_TD_COMBO::vShowPage(T_TdQueryKey*, int16_t nFirstRow) {
    vClearListArea();
    const int iRows = std::max(0, iRowsPerPage());
    const int X = iGetMaxX(), T = iGetThirdFontSize();
    m_nPageFirst = std::max<int16_t>(0, nFirstRow);
    std::string sPrevious;
    int iLine = 0;
    for (int i = m_nPageFirst; i < m_nRowCount && iLine < iRows; ++i, ++iLine) {
        const T_TdComboRow& r = m_vRows[size_t(i)];
        if (iLine % 2 == 1) {
            vSetFillStyle(1, kTdComboDarkGrey, 0, COLOR_KIND_COLORREF);
            vDrawBar(2, iRowY(iLine), X - 2, iRowY(iLine) + T);
            if (m_fnOddLine) m_fnOddLine(iLine);
        }
        // Code and name stand on a stock's first line. The top line of a page counts as one even
        // if the stock began on the page before, so no page opens with an unnamed row.
        const bool bStart = iLine == 0 || r.sCode != sPrevious;
        sPrevious = r.sCode;
        const int iColour = r.cKind == 1 ? 13 : r.cKind == 2 ? 11 : 15;
        for (int n = 0; n < m_nShownCount; ++n) {
            const int iCode = m_pFormat->vEntries[size_t(m_anShown[n])].cCode;
            int64_t ll = 0;
            switch (iCode) {
            case 11: vPutThirdFontCell(iLine, n, bStart ? sTdWithoutBlanks(r.sCode) : std::string(), 14); break;
            case 12: vPutThirdFontCell(iLine, n, bStart && m_fnStockName ? m_fnStockName(sTdWithoutBlanks(r.sCode)) : std::string(), 14); break;
            case 20: vPutThirdFontCell(iLine, n, sRocDateText(r.sDate), iColour); break;
            case 22: vPutThirdFontCell(iLine, n, r.sKindText, iColour); break;
            case 28: vPutThirdFontCell(iLine, n, bRunSum(i, 1, true, ll) ? std::to_string(ll) : std::string(), iColour); break;
            case 29: vPutThirdFontCell(iLine, n, bRunSum(i, 2, true, ll) ? std::to_string(ll) : std::string(), iColour); break;
            case 30: vPutThirdFontCell(iLine, n, bRunSum(i, 1, false, ll) ? std::to_string(ll) : std::string(), iColour); break;
            case 31: vPutThirdFontCell(iLine, n, bRunSum(i, 2, false, ll) ? std::to_string(ll) : std::string(), iColour); break;
            case 32: vPutThirdFontCell(iLine, n, r.iShares != 0 ? std::to_string(uint32_t(r.iShares)) : std::string(), 10); break;
            default: break;
            }
        }
    }
    // The list area was cleared above, so remembered prices no longer match the screen. Empty
    // entries make the refresh draw each price again.
    m_vPriceMemory.assign(size_t(iRows), T_PriceMemory{});
    iRefreshPrices(m_nPageFirst);
}

int C_TD_COMBO::iRefreshPrices(int16_t nFirstRow) {
    if (m_vRows.empty()) return 0;
    const int F = iGetFontSize(), T = iGetThirdFontSize(), X = iGetMaxX(), x = X - 3 * T;
    // The heading lies in the band that vDrawColumnTitles clears, so it is written again with each
    // refresh.
    vPut(x, 2 * F + 8, "現 價", 10);
    // The smaller count keeps iLine inside the price memory, which is sized by vShowPage; before
    // the first page it is empty and no line is visited.
    const int iRows = std::min<int>(int(m_vPriceMemory.size()), std::max(0, iRowsPerPage()));
    std::string sPrevious;
    int iLine = 0;
    for (int i = std::max<int16_t>(0, nFirstRow); i < m_nRowCount && iLine < iRows; ++i, ++iLine) {
        const T_TdComboRow& r = m_vRows[size_t(i)];
        const bool bStart = iLine == 0 || r.sCode != sPrevious;
        sPrevious = r.sCode;
        T_PriceMemory& m = m_vPriceMemory[size_t(iLine)];
        const int y = iRowY(iLine);
        T_CommodityLocator t;
        // The price belongs to a stock's first line. If that line finds no price, its cell is
        // cleared only when something had been drawn there.
        if (!bStart || !m_pPrices->bFind(sTdWithoutBlanks(r.sCode), t)) {
            if (m.bDrawn || !bStart) {
                vSetFillStyle(1, 0);
                vDrawBar(x, y, X - 2, y + T);
            }
            m = T_PriceMemory{};
            continue;
        }
        const int32_t iPrice = m_pPrices->iPrice(t);
        const std::string sCode = sTdWithoutBlanks(r.sCode);
        // A price is redrawn when the line is new, when it now shows another stock, or when the
        // price moved. Movement is read from the update counters if a snapshot was taken, else
        // from the price itself.
        bool bChanged = !m.bDrawn || m.sCode != sCode;
        if (!bChanged) bChanged = m.bCounted ? m_pPrices->bPriceChanged(t, m.tCounters) : m.iPrice != iPrice;
        if (!bChanged) continue;
        m_pPrices->vDrawPrice(x, y, iPrice, t);
        // The flash: the cell inverted and back, then drawn again.
        vSetWriteMode(1);
        vSetFillStyle(1, 15);
        vDrawBar(x, y, X - 2, y + T);
        vDrawRectangleColor(x, y, X - 2, y + T, 15);
        vDrawBar(x, y, X - 2, y + T);
        vDrawRectangleColor(x, y, X - 2, y + T, 15);
        vSetWriteMode(0);
        // A bar is filled with the copy writer whatever the write mode: the
        // flash left the cell white, and it is cleared before the price goes back.
        vSetFillStyle(1, 0);
        vDrawBar(x, y, X - 2, y + T);
        m_pPrices->vDrawPrice(x, y, iPrice, t);
        if (m_fnProbe) m_fnProbe(x, y, std::to_string(iPrice), -1);
        m.bDrawn = true;
        m.sCode = sCode;
        m.iPrice = iPrice;
        // Taken after the drawing, so the next refresh compares with what is now on screen.
        m.bCounted = m_pPrices->bSnapshot(t, m.tCounters);
    }
    // Counts the lines visited, not the prices redrawn.
    return iLine;
}

void C_TD_COMBO::vDrawFooter() {
    double dBuy = 0, dShort = 0;
    // Sums all rows, not just the page shown. Rows of kind 0 add nothing, so the day's trades do
    // not change the credit used.
    for (const T_TdComboRow& r : m_vRows) {
        if (r.cKind == 1) dBuy += double(uint32_t(r.iAmount));
        if (r.cKind == 2) dShort += double(uint32_t(r.iAmount));
    }
    const int F = iGetFontSize(), X = iGetMaxX(), H = iGetScreenHeight();
    vSetFillStyle(1, 1);
    // With a font size of 24 and a screen height of 768 the bar runs from y 696 to 721. The list
    // area ends at 694, so clearing it leaves the footer standing.
    vDrawBar(2, H - 3 * F / 4 - 2 * F - 6, X - 2, H - 3 * F / 4 - F - 5);
    char sz[160];
    std::snprintf(sz, sizeof sz, "%s:%.2f     %s:%.0f     %s:%.0f", "整戶維持率", m_dRatio, "融資已使用額度", dBuy,
                  "融券已使用額度", dShort);
    vPut(4, H - 2 * F - 3 * F / 4 - 5, sz, 15);
}

}  // namespace N_TradeReport
