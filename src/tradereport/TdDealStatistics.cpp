/*
 * Adds up the rows of a deal query per stock and per order, and shows the sums in a paged text
 * window. vRun collects once, draws the frame and the view, then passes keys to bKey until one
 * ends the loop. bKey changes the view number held in the deal query or the page number held in
 * this file, and vDrawView paints from those two and the collected lists. Text goes through
 * iPutText, which keeps a running cursor, so the pieces of a line have to be written from left to
 * right.
 */
#include "tradereport/TdDealStatistics.h"

#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/KeyScript.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "tradereport/TD_DEAL.h"
#include "tradereport/TD_DATA.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace N_TradeReport {

namespace {

// Indexed by view number, 0 to 2. The array outlives the window, so a page number can be too high
// for the next set of rows; vDrawView puts that right before using it.
int16_t g_anTdStatisticsPages[3] = {0, 0, 0};

// Strips spaces alone, at both ends; a text of nothing but spaces becomes empty.
std::string sTdStatTrim(const std::string& s) {
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// At most 9 bytes of a name, never half of a double-byte character.
std::string sTdStatName(const std::string& s) {
    const std::string t = sTdStatTrim(s);
    size_t n = 0;
    while (n < t.size()) {
        // A byte from 0x81 up takes the next byte with it. With five two-byte characters n reaches
        // 8 after four, and 8 + 2 is over 9, so the name ends at 8 bytes.
        const size_t step = uint8_t(t[n]) >= 0x81 && n + 1 < t.size() ? 2 : 1;
        if (n + step > 9) break;
        n += step;
    }
    return t.substr(0, n);
}

// Entry e of the format describes column e of the row. Both lengths are tested because a row may
// hold fewer columns than the format names; a code that is not found gives an empty text.
std::string sTdStatColumn(const C_TD_DEAL& d, const T_DealRow& r, int iCode) {
    for (size_t e = 0; e < d.m_pFormat->vEntries.size() && e < r.vColumns.size(); ++e)
        if (d.m_pFormat->vEntries[e].cCode == iCode) return r.vColumns[e];
    return {};
}

// The change text has to match one of the three words exactly once its spaces are gone. A changed
// quantity counts on the cancelled side as well.
bool bTdStatCancel(const std::string& s) {
    const std::string t = sTdStatTrim(s);
    return t == "刪除" || t == "取消" || t == "改量";
}

// The attribute lets the compiler check the arguments against the format. The result is cut at 159
// bytes.
std::string sTdStatFormat(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));
std::string sTdStatFormat(const char* pszFormat, ...) {
    char sz[160];
    va_list ap;
    va_start(ap, pszFormat);
    std::vsnprintf(sz, sizeof sz, pszFormat, ap);
    va_end(ap);
    return sz;
}

}  // namespace

// Hands out the live array, so a write through the pointer changes the page that is drawn next.
int16_t* pTdStatisticsPages() { return g_anTdStatisticsPages; }

// The test on the shares keeps the division from running on zero. An amount of 52500 over 1000
// shares gives 52.50.
double dTdAveragePrice(double dAmount, int32_t iShares) { return iShares != 0 && dAmount != 0 ? dAmount / iShares : 0.0; }

// Keeps a reference, so the deal query has to outlive this object.
T_DealStatistics::T_DealStatistics(C_TD_DEAL& rDeal) : m_rDeal(rDeal) {}

// Starts from empty lists, so a second call does not add the same rows twice.
bool T_DealStatistics::bCollect() {
    m_vStocks.clear();
    m_vOrders.clear();
    const auto& vRows = m_rDeal.vRows();
    std::vector<const T_DealRow*> v;
    for (const auto& p : vRows) v.push_back(p.get());
    // Sorting by trimmed code brings a stock's rows together, which the comparison with back()
    // below depends on. The stable sort leaves rows with equal keys in the query's own order.
    std::stable_sort(v.begin(), v.end(), [](const T_DealRow* a, const T_DealRow* b) {
        return iCompareTdTextKeys(sTdStatTrim(a->sStockCode), sTdStatTrim(b->sStockCode)) < 0;
    });
    for (const T_DealRow* r : v) {
        const std::string sCode = sTdStatTrim(r->sStockCode);
        const std::string sName = sTdStatName(sTdStatColumn(m_rDeal, *r, 12));
        if (m_vStocks.empty() || m_vStocks.back().sCode != sCode) {
            // At the limit the whole pass ends. The rows are sorted, so the stocks already listed
            // have had their rows added by then.
            if (m_vStocks.size() >= size_t(C_TD_DATA::kMaxRows)) break;
            T_DealStockEntry e;
            e.sCode = sCode;
            e.sName = sName;
            m_vStocks.push_back(e);
        }
        T_DealStockEntry& s = m_vStocks.back();
        // The first row of a stock may lack a name; a later one fills it in.
        if (s.sName.empty()) s.sName = sName;
        if (r->nBuy) {
            s.dBuyAmount += r->dDealAmount;
            s.iBuyShares += r->iDealQuantity;
        } else {
            s.dSellAmount += r->dDealAmount;
            s.iSellShares += r->iDealQuantity;
        }
        // A row's order quantity goes to one side alone. A row of 5000 followed by a cancelling
        // row of 2000 under the same number leaves 5000 ordered and 2000 cancelled.
        const bool bCancel = bTdStatCancel(r->sChange);
        (bCancel ? s.iCancelled : s.iOrdered) += r->iOrderQuantity;
        // The order's entry, by stock and order number.
        const std::string sNumber = sTdStatTrim(r->sOrderNumber);
        auto it = std::find_if(m_vOrders.begin(), m_vOrders.end(),
                               [&](const T_DealOrderEntry& o) { return o.sCode == sCode && o.sOrderNumber == sNumber; });
        if (it == m_vOrders.end()) {
            // A full order list skips the new order but goes on with the rows, so the stock
            // totals, added above, still take them in.
            if (m_vOrders.size() >= size_t(C_TD_DATA::kMaxRows)) continue;
            T_DealOrderEntry o;
            o.sName = sName;
            o.sCode = sCode;
            o.sOrderNumber = sNumber;
            o.sBuySell = sTdStatTrim(r->sBuySell);
            o.sOrderPrice = sTdStatTrim(sTdStatColumn(m_rDeal, *r, 1));
            m_vOrders.push_back(o);
            // The push may have moved the vector's storage, so the iterator is taken afresh.
            it = m_vOrders.end() - 1;
        }
        if (it->sOrderPrice.empty()) it->sOrderPrice = sTdStatTrim(sTdStatColumn(m_rDeal, *r, 1));
        (bCancel ? it->iCancelled : it->iOrdered) += r->iOrderQuantity;
    }
    return true;
}

// 116 is the 42 above the first line plus the 74 kept below, and a line takes the font size plus
// 2. The floor of 1 keeps the page arithmetic moving on a very low screen.
int T_DealStatistics::iLinesPerPage() {
    const int T = iGetThirdFontSize();
    return std::max(1, (iGetScreenHeight() - 116) / (T + 2));
}

int T_DealStatistics::iEntryCount(int iView) const {
    return iView == 1 ? int(m_vOrders.size()) : int(m_vStocks.size());
}

int T_DealStatistics::iPutText(const std::string& sText, int iColour, int iLineMode) {
    const int T = iGetThirdFontSize();
    if (iLineMode == 1) {
        m_x = 20;
        m_y = 42;
    } else if (iLineMode == 2) {
        m_x = 20;
        m_y += T + 2;
    }
    // A byte counts as half the font size, so a two-byte character takes a full cell. A refused
    // text leaves m_x where it was.
    const int iWidth = int(sText.size()) * (T / 2);
    if (m_x + iWidth >= iGetScreenWidth() - 20) return 3;
    if (m_y + T >= iGetScreenHeight() - 74) return 4;
    vTextOutThirdFont(m_x, m_y, sText, uint32_t(iColour));
    if (m_fnProbe) m_fnProbe(m_x, m_y, sText, iColour);
    m_x += iWidth + 2;
    return 5;
}

void T_DealStatistics::vDrawFrame() {
    const int W = iGetScreenWidth(), H = iGetScreenHeight();
    vSetFillStyle(1, 0);
    vDrawBar(10, 32, W - 10, H - 72);
    vDrawRectangleColor(10, 32, W - 10, H - 72, 14);
    vDrawRectangleColor(12, 34, W - 12, H - 74, 14);
}

void T_DealStatistics::vDrawView() {
    const int W = iGetScreenWidth(), H = iGetScreenHeight();
    vSetFillStyle(1, 0);
    // Clears inside the inner rectangle of vDrawFrame, so turning a page does not need the frame
    // drawn again.
    vDrawBar(14, 36, W - 14, H - 76);
    const int iView = std::clamp<int>(m_rDeal.m_nStatisticsView, 0, 2);
    static const std::vector<std::string> kHeaders[3] = {
        {"股票名稱 ", "買進股數 ", "平均買價 ", "買進金額 ", "賣出股數 ", "平均賣價 ", "賣出金額", " 證交稅 ", "手續費 ", "代碼 "},
        {"股票名稱 ", " 代碼  ", " 買賣 ", " 委託價 ", " 委託量 ", " 取消量 "},
        {"股票名稱 ", " 代碼  ", " 總委託量 ", " 總取消量 "},
    };
    int iMode = 1;
    for (const std::string& s : kHeaders[iView]) {
        iPutText(s, 15, iMode);
        iMode = 0;
    }
    const int iLines = iLinesPerPage();
    int16_t& nPage = g_anTdStatisticsPages[iView];
    // A kept page that starts past the end goes back to the first: with 26 lines a page, page 2
    // starts at entry 52, which 40 entries do not reach.
    if (nPage < 0 || nPage * iLines >= std::max(1, iEntryCount(iView))) nPage = 0;
    const float fFee = m_rDeal.m_pFormat->fBrokerFee, fTax = m_rDeal.m_pFormat->fTaxFee;
    for (int i = nPage * iLines; i < iEntryCount(iView) && i < (nPage + 1) * iLines; ++i) {
        if (iView == 1) {
            const T_DealOrderEntry& o = m_vOrders[size_t(i)];
            iPutText(sTdStatFormat(" %s ", o.sName.c_str()), 14, 2);
            iPutText(sTdStatFormat("%6s", o.sCode.c_str()), 14, 0);
            // rfind with position 0 tests the beginning of the text alone, so whatever follows the
            // first character does not change the colour.
            iPutText(sTdStatFormat(" %6s", o.sBuySell.c_str()), o.sBuySell.rfind("買", 0) == 0 ? 13 : 11, 0);
            iPutText(sTdStatFormat(" %s", o.sOrderPrice.c_str()), 15, 0);
            iPutText(sTdStatFormat("%8ld", long(o.iOrdered)), 15, 0);
            iPutText(sTdStatFormat("%8ld", long(o.iCancelled)), 15, 0);
            continue;
        }
        const T_DealStockEntry& s = m_vStocks[size_t(i)];
        iPutText(sTdStatFormat(" %s ", s.sName.c_str()), 14, 2);
        if (iView == 2) {
            iPutText(sTdStatFormat("%6s", s.sCode.c_str()), 14, 0);
            iPutText(sTdStatFormat("%10ld", long(s.iOrdered)), 15, 0);
            iPutText(sTdStatFormat("%10ld", long(s.iCancelled)), 15, 0);
            continue;
        }
        iPutText(sTdStatFormat("%8ld", long(s.iBuyShares)), 15, 0);
        iPutText(sTdStatFormat("%9.2f", dTdAveragePrice(s.dBuyAmount, s.iBuyShares)), 15, 0);
        iPutText(sTdStatFormat("%10.0f", s.dBuyAmount), 13, 0);
        iPutText(sTdStatFormat("%8ld", long(s.iSellShares)), 15, 0);
        iPutText(sTdStatFormat("%9.2f", dTdAveragePrice(s.dSellAmount, s.iSellShares)), 15, 0);
        iPutText(sTdStatFormat("%10.0f", s.dSellAmount), 11, 0);
        iPutText(sTdStatFormat("%7" PRId64, llTdFeeOf(s.dSellAmount, fTax)), 15, 0);
        // The tax above is taken on sales, the fee on both sides. Absolute values keep amounts of
        // opposite sign from cancelling out: -100000 and 120000 are charged as 220000.
        iPutText(sTdStatFormat("%7" PRId64, llTdFeeOf(std::fabs(s.dBuyAmount) + std::fabs(s.dSellAmount), fFee)), 15, 0);
        iPutText(s.sCode, 14, 0);
    }
}

// Unknown keys return true and are swallowed.
bool T_DealStatistics::bKey(int iKey) {
    const int iView = std::clamp<int>(m_rDeal.m_nStatisticsView, 0, 2);
    int16_t& nPage = g_anTdStatisticsPages[iView];
    switch (iKey) {
    case KEY_TAB:
        m_rDeal.m_nStatisticsView = static_cast<int16_t>((iView + 1) % 3);
        vDrawFrame();
        vDrawView();
        return true;
    case KEY_PGUP:
        if (nPage > 0) {
            --nPage;
            vDrawView();
        }
        return true;
    case KEY_PGDN:
        // Moves on when the next page has at least one entry: with 26 lines, 27 entries allow page
        // 1 and 26 do not.
        if ((nPage + 1) * iLinesPerPage() < iEntryCount(iView)) {
            ++nPage;
            vDrawView();
        }
        return true;
    case KEY_ALT | '1': vDrawView(); return true;
    case KEY_ESC:
    case KEY_CLOSING: return false;
    default: return true;
    }
}

// Does not restore the screen beneath; the caller has to redraw it afterwards.
void T_DealStatistics::vRun() {
    bCollect();
    iBugOut(0, "[TdDeal] statistics: %zu stocks, %zu orders", m_vStocks.size(), m_vOrders.size());
    vDrawFrame();
    vDrawView();
    for (;;) {
        if (rKeyFilterHooks().bCheckExitRequest()) return;
        T_InputEvent ev;
        if (!bTdPollEvent(ev)) continue;
        const int iKey = iTdEventKey(ev);
        if (iKey != 0 && !bKey(iKey)) return;
    }
}

}  // namespace N_TradeReport
