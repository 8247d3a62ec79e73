/*
 * Lists one account's margin purchases, short sales and day's margin trades, with run totals and a
 * ratio in the footer. bQuery reads the two position files, then the ratio, then the trades of the
 * deal query, and gives up with no rows if a position file fails. bSortBy reorders m_anSortOrder
 * alone; vShowPage and bRunLots read the rows through it by sort position. The two text parsers at
 * the top turn the deal query's column texts back into numbers.
 */
#include "tradereport/TD_LOAN.h"

#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "lists/RocDateEntry.h"
#include "tradereport/TD_DEAL.h"
#include "tradereport/TD_KEEP.h"
#include "tradereport/TdBackOffice.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace N_TradeReport {

namespace {

// Codes 30 and 31 are tied to row kinds 1 and 2: vShowPage subtracts 29 to get the kind, so these
// numbers cannot change alone.
constexpr T_TdBalanceColumn kTdLoanColumns[] = {
    {12, "股    名", 16, true}, {22, "資券", 4, true},     {20, "成交日期", 8, true}, {15, "張數", 4, true},
    {18, "成交價", 7, true},    {19, "資金餘額", 8, true}, {30, "資小計", 8, true},   {31, "券小計", 8, true},
    {11, "代碼", 5, false},     {7, "帳號", 7, false},
};

// The text without the characters of pszDrop, and without NUL bytes.
std::string sTdLoanWithout(const std::string& s, const char* pszDrop) {
    bool abDrop[256] = {};
    // NUL goes too, because the callers parse c_str() and would stop at one inside the text.
    abDrop[0] = true;
    // The cast keeps bytes from 0x80 up from becoming negative indices where char is signed.
    for (const char* p = pszDrop; *p; ++p) abDrop[static_cast<unsigned char>(*p)] = true;
    std::string t;
    t.reserve(s.size());
    for (char c : s)
        if (!abDrop[static_cast<unsigned char>(c)]) t += c;
    return t;
}

// A signed decimal number at p as "%d" reads it (blanks first), its digit
// run held at ten billion; false without a digit.
bool bTdLoanNumber(const char*& p, int64_t& l) {
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    // p moves past whatever is read, a sign included, so the caller can go on behind the number.
    // Without a digit l keeps its old value.
    const bool bMinus = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    if (*p < '0' || *p > '9') return false;
    l = 0;
    // Holding the value at ten billion keeps l * 10 far inside 64 bits however long the digit run
    // is, and is still beyond 32 bits, so the caller's clamp takes effect.
    for (; *p >= '0' && *p <= '9'; ++p) l = std::min<int64_t>(l * 10 + (*p - '0'), 10000000000LL);
    if (bMinus) l = -l;
    return true;
}

}  // namespace

// "1,052.50" loses its comma, reads 1052 and 50, and gives 105250. A text that does not start with
// a number gives 0.
int32_t iTdLoanPriceText(const std::string& s) {
    const std::string t = sTdWithoutBlanks(sTdLoanWithout(s, ",$"));
    const char* p = t.c_str();
    int64_t lWhole = 0, lFraction = 0;
    if (!bTdLoanNumber(p, lWhole)) return 0;
    if (*p == '.') {
        ++p;
        // The result can be ignored: without digits after the point lFraction stays 0, so "52."
        // gives 5200.
        bTdLoanNumber(p, lFraction);
    }
    // A price past the 32-bit field shows as its largest value.
    return static_cast<int32_t>(std::clamp<int64_t>(lWhole * 100 + lFraction, INT32_MIN, INT32_MAX));
}

// Signs are dropped before parsing, so "-1,234" and "+1,234" both give 1234. Values too large for
// the field end at 2147483647.
int32_t iTdLoanAmountText(const std::string& s) {
    const std::string t = sTdWithoutBlanks(sTdLoanWithout(s, ",$+-"));
    return static_cast<int32_t>(std::clamp<long long>(std::strtoll(t.c_str(), nullptr, 10), 0, INT32_MAX));
}

// m_fnUnit is public and can be replaced; if it is emptied, bQuery counts 1000 shares to a lot.
C_TD_LOAN::C_TD_LOAN(I_TdQueryHost* pHost, C_TD_DEAL* pDeal)
    : C_TdBalanceQuery(pHost, pDeal), m_fnUnit(iTdProgramUnit) {}

C_TD_LOAN::~C_TD_LOAN() = default;

int C_TD_LOAN::bInitial() {
    vSetColumns(kTdLoanColumns, std::size(kTdLoanColumns));
    return 1;
}

void C_TD_LOAN::vShowTitle(int) {
    if (m_pHost) m_pHost->vDrawTdTitle("融資券餘額查詢系統");
}

// Codes without a case, such as the run totals 30 and 31, keep the present order and return 1,
// which bQuery needs before it draws.
int C_TD_LOAN::bSortBy(int16_t nEntry) {
    if (nEntry < 0 || size_t(nEntry) >= m_pFormat->vEntries.size()) return 1;
    const int iCode = m_pFormat->vEntries[size_t(nEntry)].cCode;
    std::function<std::string(const T_TdLoanRow&)> fnText;
    std::function<int32_t(const T_TdLoanRow&)> fnNumber;
    switch (iCode) {
    case 15: fnNumber = [](const T_TdLoanRow& r) { return r.iLots; }; break;
    case 18: fnNumber = [](const T_TdLoanRow& r) { return r.iPrice; }; break;
    case 19: fnNumber = [](const T_TdLoanRow& r) { return r.iAmount; }; break;
    // Both parts are brought to fixed widths, so a short code cannot shift the date within the
    // key. Purchases and short sales of one stock may still alternate by date, and each stretch
    // then counts as a run of its own.
    case 12: fnText = [](const T_TdLoanRow& r) { return (r.sCode + "      ").substr(0, 6) + (r.sDate + "        ").substr(0, 8); }; break;
    case 20: fnText = [](const T_TdLoanRow& r) { return r.sDate; }; break;
    case 7: fnText = [](const T_TdLoanRow& r) { return r.sAccount; }; break;
    default: return 1;
    }
    std::stable_sort(m_anSortOrder, m_anSortOrder + m_nRowCount, [&](int16_t a, int16_t b) {
        const T_TdLoanRow& ra = m_vRows[size_t(a)];
        const T_TdLoanRow& rb = m_vRows[size_t(b)];
        // Past the switch exactly one of the two functions is set, so a missing number function
        // means the text one is there.
        if (fnNumber) return fnNumber(ra) < fnNumber(rb);
        return iCompareTdTextKeys(fnText(ra), fnText(rb)) < 0;
    });
    return 1;
}

int C_TD_LOAN::bQuery(T_TdQueryKey* pKey, int16_t nSortEntry, int16_t nFirstRow) {
    m_vRows.clear();
    m_nRowCount = 0;
    vClearListArea();
    if (!pKey) return 0;
    const std::string sAccount(pKey->szAccount, strnlen(pKey->szAccount, 8));
    const bool bCheckDigit = m_nMarginCheckDigit != 0;
    for (E_BkFile e : {E_BkFile::kMarginBuy, E_BkFile::kShortSale}) {
        std::vector<std::string> vLines;
        // The second file may add only what the first left of kMaxRows.
        const E_BkSearch r = eFindBkLines(e, sAccount, bCheckDigit, vLines, size_t(kMaxRows) - m_vRows.size());
        if (r == E_BkSearch::kMissing || r == E_BkSearch::kReadError) {
            iBugOut(0, "[TradeReports] margin query: %s of %s: no rows", r == E_BkSearch::kMissing ? "no file" : "a read error",
                    pszBkFileName(e));
            // A failure of the second file also throws away the purchases already read, so half an
            // account is never shown as the whole.
            m_vRows.clear();
            return 0;
        }
        // The two files keep the lot count at different columns; a line whose number fails the
        // check is skipped.
        const int iLots = e == E_BkFile::kShortSale ? 95 : 65;
        for (const std::string& s : vLines) {
            if (!bTdBalanceNumberOk(s, iLots, iLots + 11, pszBkFileName(e))) continue;
            const T_BkPosition p = tBkPosition(e, s);
            char szDate[16];
            // Two blanks and the six bytes from offset 19 make eight characters, the width of the
            // date part in the sort key.
            std::snprintf(szDate, sizeof szDate, "  %.6s", s.substr(19, 6).c_str());
            const bool bBuy = e == E_BkFile::kMarginBuy;
            // The kind, 1 or 2, is what bRunLots groups by. File rows carry no price, so their
            // price column reads 0.00.
            m_vRows.push_back({sBkLineKey(e, s), p.sCode, bBuy ? "資買" : "券賣", uint8_t(bBuy ? 1 : 2), szDate, p.iLots,
                               static_cast<int32_t>(std::clamp<int64_t>(p.llAmount, 0, INT32_MAX)), 0});
        }
    }
    // Reset for each query, so an account without a ratio line does not show the one before it.
    m_dRatio = 0;
    std::vector<std::string> vRate;
    const E_BkSearch eRate = eFindBkLines(E_BkFile::kCustRate, sAccount, bCheckDigit, vRate, 1);
    // Only a read error empties the list here; a missing ratio file is traced and the rows stay,
    // with a ratio of 0.
    if (eRate == E_BkSearch::kReadError) {
        iBugOut(0, "[TradeReports] margin query: a read error of %s: no rows", pszBkFileName(E_BkFile::kCustRate));
        m_vRows.clear();
        return 0;
    }
    if (eRate == E_BkSearch::kMissing) iBugOut(0, "[TradeReports] margin query: no %s: the ratio is 0", pszBkFileName(E_BkFile::kCustRate));
    if (!vRate.empty()) m_dRatio = dBkRatio(vRate[0]);

    m_pDeal->vClearRows();
    if (m_pDeal->bLoadDayReports(pKey, false)) {
        for (const auto& p : m_pDeal->vRows()) {
            if (int(m_vRows.size()) >= kMaxRows) break;
            // Trade kinds 1 and 2 only; the depository query takes kind 0.
            if (p->nKind != 1 || (p->nTradeKind != 1 && p->nTradeKind != 2)) continue;
            const std::string sCode = sTdSixCharCode(p->sStockCode);
            std::string sKind = sTdWithoutBlanks(p->sBuySell);
            sKind.erase(0, std::min<size_t>(2, sKind.size()));
            // The floor of 1 keeps a unit of 0 from dividing by zero. Lots are whole: 2500 shares
            // at 1000 a lot give 2.
            const int iUnit = m_fnUnit ? std::max(1, m_fnUnit(sTdWithoutBlanks(sCode))) : 1000;
            // Kind 0 keeps the day's trades out of the run totals. Amount and price are parsed
            // from the deal query's own texts for columns 19 and 18.
            m_vRows.push_back({sAccount, sCode, sKind, 0, p->sDealTime, p->iDealQuantity / iUnit,
                               iTdLoanAmountText(sTdDealColumn(*m_pDeal, *p, 19)),
                               iTdLoanPriceText(sTdDealColumn(*m_pDeal, *p, 18))});
        }
    }
    if (m_vRows.empty()) return 0;
    m_nRowCount = static_cast<int16_t>(m_vRows.size());
    bFillSortOrder(m_nRowCount);
    iBugOut(0, "[TdLoan] %s: %d rows, 維持率:%.2f", sAccount.c_str(), int(m_nRowCount), m_dRatio);
    if (bSortBy(nSortEntry) == 1) {
        // vShowPage does not draw the footer; whoever needs it redrawn after paging must call
        // vDrawFooter too.
        vShowPage(pKey, nFirstRow);
        vDrawFooter();
    }
    return 1;
}

const T_TdLoanRow* C_TD_LOAN::pAt(int i) const {
    const int iRow = iRowAt(i, m_vRows.size());
    return iRow >= 0 ? &m_vRows[size_t(iRow)] : nullptr;
}

// A run is neighbouring rows of the same code and kind. Purchases of 3 and 2 lots followed by a
// short sale of 4 give 5 at the second row for kind 1 and 4 at the third for kind 2. Any row of
// another kind between them, a day's trade included, splits the run.
bool C_TD_LOAN::bRunLots(int i, uint8_t cKind, int64_t& llSum) const {
    const T_TdLoanRow* r = pAt(i);
    if (!r || r->cKind != cKind) return false;
    const T_TdLoanRow* pNext = pAt(i + 1);
    if (pNext && pNext->sCode == r->sCode && pNext->cKind == cKind) return false;
    llSum = 0;
    for (int k = i; k >= 0; --k) {
        const T_TdLoanRow* p = pAt(k);
        if (!p || p->sCode != r->sCode || p->cKind != cKind) break;
        llSum += uint32_t(p->iLots);
    }
    return true;
}

void C_TD_LOAN::vShowPage(T_TdQueryKey*, int16_t nFirstRow) {
    vClearListArea();
    const int iRows = std::max(0, iRowsPerPage());
    std::string sPrevious;
    int iLine = 0;
    for (int i = std::max<int>(0, nFirstRow); i < m_nRowCount && iLine < iRows; ++i) {
        const T_TdLoanRow* r = pAt(i);
        if (!r) continue;
        const bool bStart = iLine == 0 || r->sCode != sPrevious;
        sPrevious = r->sCode;
        // rfind at position 0 tests the beginning of the text. Day's trades have kind 0, so their
        // colour can only come from this text.
        const bool bMarginText = r->sKindText.rfind("資", 0) == 0, bShortText = r->sKindText.rfind("券", 0) == 0;
        const int iColour = r->cKind == 1 ? 13 : r->cKind == 2 ? 11 : bShortText ? 7 : 15;
        for (int n = 0; n < m_nShownCount; ++n) {
            const int iCode = m_pFormat->vEntries[size_t(m_anShown[n])].cCode;
            switch (iCode) {
            case 7: vPutCell(iLine, n, r->sAccount, iColour); break;
            case 11: vPutCell(iLine, n, sTdWithoutBlanks(r->sCode), iColour); break;
            case 12: {
                std::string s;
                if (bStart) {
                    s = m_fnStockName ? m_fnStockName(sTdWithoutBlanks(r->sCode)) : std::string();
                    if (s.empty()) s = sTdWithoutBlanks(r->sCode);
                }
                const int iName = r->cKind != 0 ? 14 : bMarginText ? 15 : bShortText ? 7 : 14;
                vPutCell(iLine, n, s, iName);
                break;
            }
            case 15: vPutCell(iLine, n, std::to_string(uint32_t(r->iLots)), 10); break;
            case 18: {
                char sz[32];
                std::snprintf(sz, sizeof sz, "%.2f", r->iPrice / 100.0);
                vPutCell(iLine, n, sz, 15);
                break;
            }
            case 19: vPutCell(iLine, n, std::to_string(uint32_t(r->iAmount)), iColour); break;
            case 20: vPutCell(iLine, n, sRocDateText(r->sDate), iColour); break;
            case 22: vPutCell(iLine, n, r->sKindText, iColour); break;
            case 30:
            case 31: {
                int64_t ll = 0;
                // A row that does not end a run of the column's kind gets an empty cell, so no row
                // fills both total columns.
                vPutCell(iLine, n, bRunLots(i, uint8_t(iCode - 29), ll) ? std::to_string(ll) : std::string(), iColour);
                break;
            }
            default: break;
            }
        }
        ++iLine;
    }
}

// Everything is placed from the bottom edge in font heights. With a height of 480 and a font of 16
// the bar runs from 430 to 447 and the text starts at 431, one pixel below its top.
void C_TD_LOAN::vDrawFooter() {
    const int F = iGetFontSize(), X = iGetMaxX(), H = iGetScreenHeight();
    vSetFillStyle(1, 1);
    vDrawBar(2, H - 3 * F / 4 - 2 * F - 6, X - 2, H - 3 * F / 4 - F - 5);
    char sz[64];
    std::snprintf(sz, sizeof sz, "%s:%.2f", "維持率", m_dRatio);
    const int y = H - 2 * F - 3 * F / 4 - 5;
    vTextOutThirdFont(4, y, sz, 15);
    if (m_fnProbe) m_fnProbe(4, y, sz, 15);
}

}  // namespace N_TradeReport
