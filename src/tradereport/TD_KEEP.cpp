/*
 * Lists one account's deposit file lines followed by its day's cash trades, sorted and drawn a
 * page at a time. bQuery rebuilds m_vRows from both sources and fills m_anSortOrder; bSortBy then
 * reorders only that index array, so the rows never move. vShowPage and bGroupSubtotal reach rows
 * by sort position through pAt, which makes a position meaningful only until the next sort or
 * query.
 */
#include "tradereport/TD_KEEP.h"

#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "tradereport/TD_DEAL.h"
#include "tradereport/TdBackOffice.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace N_TradeReport {

namespace {

// The leading number is the code that bSortBy and vShowPage branch on; a new column needs a case
// in vShowPage before it shows anything.
constexpr T_TdBalanceColumn kTdKeepColumns[] = {
    {12, "股    名", 16, true}, {22, "買賣", 5, true},     {20, "成交時間", 9, true}, {32, "集保股數", 9, true},
    {33, "集保小計", 9, true},  {11, "代碼", 5, false},    {7, "帳號", 7, false},
};

// "2330  " gives "2330"; a text without a blank comes back whole, because substr takes npos as up
// to the end.
std::string sTdKeepUpToBlank(const std::string& s) { return s.substr(0, s.find(' ')); }

}  // namespace

bool bTdKeepIsSale(const T_TdKeepRow& r) { return r.sBuySell.find("賣") != std::string::npos; }
bool bTdKeepIsTrade(const T_TdKeepRow& r) {
    return bTdKeepIsSale(r) || r.sBuySell.find("買") != std::string::npos;
}

C_TD_KEEP::C_TD_KEEP(I_TdQueryHost* pHost, C_TD_DEAL* pDeal) : C_TdBalanceQuery(pHost, pDeal) {}

C_TD_KEEP::~C_TD_KEEP() = default;

int C_TD_KEEP::bInitial() {
    vSetColumns(kTdKeepColumns, std::size(kTdKeepColumns));
    return 1;
}

void C_TD_KEEP::vShowTitle(int) {
    if (m_pHost) m_pHost->vDrawTdTitle("集保餘額查詢系統");
}

// An entry out of range or a code with no ordering leaves the order as it is and still returns 1,
// since bQuery draws the page only on 1.
int C_TD_KEEP::bSortBy(int16_t nEntry) {
    if (nEntry < 0 || size_t(nEntry) >= m_pFormat->vEntries.size()) return 1;
    const int iCode = m_pFormat->vEntries[size_t(nEntry)].cCode;
    std::function<std::string(const T_TdKeepRow&)> fnText;
    // Code and time in one key bring a stock's rows together. Sorted by another column, a stock
    // may fall into several groups, each with its own subtotal.
    if (iCode == 12) fnText = [](const T_TdKeepRow& r) { return sTdFixed(r.sCode, 6) + sTdFixed(r.sTime, 8); };
    else if (iCode == 20) fnText = [](const T_TdKeepRow& r) { return r.sTime; };
    else if (iCode == 7) fnText = [](const T_TdKeepRow& r) { return r.sAccount; };
    else if (iCode != 32) return 1;
    int16_t* pBegin = m_anSortOrder;
    int16_t* pEnd = m_anSortOrder + m_nRowCount;
    std::stable_sort(pBegin, pEnd, [&](int16_t a, int16_t b) {
        const T_TdKeepRow& ra = m_vRows[size_t(a)];
        const T_TdKeepRow& rb = m_vRows[size_t(b)];
        // No text function means code 32, the share count; calling the empty std::function would
        // throw.
        if (!fnText) return ra.iShares < rb.iShares;
        return iCompareTdTextKeys(fnText(ra), fnText(rb)) < 0;
    });
    return 1;
}

int C_TD_KEEP::bQuery(T_TdQueryKey* pKey, int16_t nSortEntry, int16_t nFirstRow) {
    m_vRows.clear();
    m_nRowCount = 0;
    vClearListArea();
    if (!pKey) return 0;
    // The account field may fill all eight bytes without a closing NUL, so the length is bounded.
    const std::string sAccount(pKey->szAccount, strnlen(pKey->szAccount, 8));
    std::vector<std::string> vLines;
    const E_BkSearch e = eFindBkLines(E_BkFile::kDeposit, sAccount, m_nDepositCheckDigit != 0, vLines, kMaxRows);
    // A failed file costs only the holdings: lines read before the error are dropped, and the
    // day's trades are still listed.
    if (e == E_BkSearch::kMissing || e == E_BkSearch::kReadError) {
        iBugOut(0, "[TradeReports] depository query: %s of %s: no holdings shown",
                e == E_BkSearch::kMissing ? "no file" : "a read error", pszBkFileName(E_BkFile::kDeposit));
        vLines.clear();
    }
    for (const std::string& s : vLines) {
        if (!bTdBalanceNumberOk(s, 21, 28, pszBkFileName(E_BkFile::kDeposit))) continue;
        const T_BkHolding h = tBkHolding(s);
        // Shares are held within 0 and the 32-bit maximum: 3000000000 is kept as 2147483647.
        m_vRows.push_back({sBkLineKey(E_BkFile::kDeposit, s), h.sCode, "    ", std::string(8, ' '),
                           static_cast<int32_t>(std::clamp<int64_t>(h.llShares, 0, INT32_MAX))});
    }
    // Rows of an earlier load are cleared first, so a failed load cannot leave another account's
    // trades behind.
    m_pDeal->vClearRows();
    if (m_pDeal->bLoadDayReports(pKey, false)) {
        for (const auto& p : m_pDeal->vRows()) {
            if (int(m_vRows.size()) >= kMaxRows) break;
            // Trade kind 0 only; the margin query takes kinds 1 and 2 of the same rows, so no
            // trade is in both lists.
            if (p->nKind != 1 || p->nTradeKind != 0) continue;
            std::string sBuySell = sTdWithoutBlanks(p->sBuySell);
            sBuySell.erase(0, std::min<size_t>(2, sBuySell.size()));
            m_vRows.push_back({sAccount, sTdSixCharCode(p->sStockCode), sTdFixed(sBuySell, 4), p->sDealTime,
                               std::max<int32_t>(0, p->iDealQuantity)});
        }
    }
    if (m_vRows.empty()) return 0;
    m_nRowCount = static_cast<int16_t>(m_vRows.size());
    // The order must be filled before bSortBy, which only permutes the indices already there.
    bFillSortOrder(m_nRowCount);
    iBugOut(0, "[TdKeep] %s: %d rows", sAccount.c_str(), int(m_nRowCount));
    if (bSortBy(nSortEntry) == 1) vShowPage(pKey, nFirstRow);
    return 1;
}

const T_TdKeepRow* C_TD_KEEP::pAt(int i) const {
    const int iRow = iRowAt(i, m_vRows.size());
    return iRow >= 0 ? &m_vRows[size_t(iRow)] : nullptr;
}

// Walks back from the group's last row, also past the top of the page. A holding of 5000, a
// purchase of 2000 and a sale of 1000 give 6000 at the third row; the first two return false and
// leave llSum untouched.
bool C_TD_KEEP::bGroupSubtotal(int i, int64_t& llSum) const {
    const T_TdKeepRow* r = pAt(i);
    if (!r) return false;
    const T_TdKeepRow* pNext = pAt(i + 1);
    if (pNext && pNext->sCode == r->sCode) return false;
    llSum = 0;
    for (int k = i; k >= 0; --k) {
        const T_TdKeepRow* p = pAt(k);
        if (!p || p->sCode != r->sCode) break;
        llSum += bTdKeepIsSale(*p) ? -int64_t(p->iShares) : int64_t(p->iShares);
    }
    return true;
}

void C_TD_KEEP::vShowPage(T_TdQueryKey*, int16_t nFirstRow) {
    vClearListArea();
    const int iRows = std::max(0, iRowsPerPage());
    std::string sPrevious;
    int iLine = 0;
    for (int i = std::max<int>(0, nFirstRow); i < m_nRowCount && iLine < iRows; ++i) {
        const T_TdKeepRow* r = pAt(i);
        if (!r) continue;
        // The name stands at each change of code and again on the first line of a page, so a group
        // continued from the page before is still named.
        const bool bStart = iLine == 0 || r->sCode != sPrevious;
        sPrevious = r->sCode;
        for (int n = 0; n < m_nShownCount; ++n) {
            switch (m_pFormat->vEntries[size_t(m_anShown[n])].cCode) {
            case 7: vPutCell(iLine, n, r->sAccount, 15); break;
            case 11: vPutCell(iLine, n, sTdKeepUpToBlank(r->sCode), 15); break;
            case 12: {
                std::string s;
                if (bStart) {
                    s = m_fnStockName ? m_fnStockName(sTdKeepUpToBlank(r->sCode)) : std::string();
                    // Not known: the code up to its blank; a code that fills its six places shows nothing.
                    if (s.empty() && r->sCode.find(' ') != std::string::npos) s = sTdKeepUpToBlank(r->sCode);
                }
                vPutCell(iLine, n, s, bTdKeepIsTrade(*r) ? 15 : 14);
                break;
            }
            case 20: vPutCell(iLine, n, r->sTime, 15); break;
            case 22: vPutCell(iLine, n, r->sBuySell, 15); break;
            // bQuery stores no negative share count, so the unsigned conversion changes no value.
            case 32: vPutCell(iLine, n, std::to_string(uint32_t(r->iShares)), 10); break;
            case 33: {
                int64_t ll = 0;
                vPutCell(iLine, n, bGroupSubtotal(i, ll) ? std::to_string(ll) : std::string(), 15);
                break;
            }
            default: break;
            }
        }
        ++iLine;
    }
}

}  // namespace N_TradeReport
