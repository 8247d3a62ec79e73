#include "tradereport/TD_KEEP.h"

#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "tradereport/TD_DEAL.h"
#include "tradereport/TdBackOffice.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>

namespace N_TradeReport {

namespace {

struct T_TdKeepColumn {
    uint8_t cCode;
    const char* pszTitle;
    int iWidth;
    bool bShown;
};
constexpr T_TdKeepColumn kTdKeepColumns[] = {
    {12, "股    名", 16, true}, {22, "買賣", 5, true},     {20, "成交時間", 9, true}, {32, "集保股數", 9, true},
    {33, "集保小計", 9, true},  {11, "代碼", 5, false},    {7, "帳號", 7, false},
};

std::string sTdKeepFixed(const std::string& s, size_t n) {
    std::string t = s.substr(0, std::min(s.size(), n));
    t.resize(n, ' ');
    return t;
}

std::string sTdKeepTrim(const std::string& s) {
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

std::string sTdKeepUpToBlank(const std::string& s) { return s.substr(0, s.find(' ')); }

}  // namespace

bool bTdBalanceNumberOk(const std::string& sLine, int iFrom, int iTo, const char* pszFile) {
    bool bOk = int(sLine.size()) > iTo;
    for (int i = iFrom; bOk && i <= iTo; ++i) bOk = sLine[size_t(i)] == ' ' || (sLine[size_t(i)] >= '0' && sLine[size_t(i)] <= '9');
    if (!bOk) iBugOut(0, "[TradeReports] %s: a line of %zu bytes without a number in columns %d-%d: left out", pszFile, sLine.size(), iFrom, iTo);
    return bOk;
}

std::string sTdSixCharCode(const std::string& sCode) {
    std::string s;
    for (char c : sCode)
        if (c != ' ' && c != '\0') s += c;
    return sTdKeepFixed(s, 6);
}

std::string sTdProgramStockName(const std::string& sCode) {
    const C_StockNameTable* p = pGetStockNameTable();
    if (!p || sCode.empty()) return {};
    const T_StockNameRecord* r = p->pFindByCode(sCode.c_str());
    if (!r) return {};
    char sz[sizeof r->szName + 1] = {};
    std::memcpy(sz, r->szName, sizeof r->szName);
    return sz;
}

bool bTdKeepIsSale(const T_TdKeepRow& r) { return r.sBuySell.find("賣") != std::string::npos; }
bool bTdKeepIsTrade(const T_TdKeepRow& r) {
    return bTdKeepIsSale(r) || r.sBuySell.find("買") != std::string::npos;
}

C_TD_KEEP::C_TD_KEEP(I_TdQueryHost* pHost, C_TD_DEAL* pDeal)
    : C_TD_DATA(pHost), m_fnStockName(sTdProgramStockName), m_pDeal(pDeal) {
    if (!m_pDeal) {
        m_pOwnDeal = std::make_unique<C_TD_DEAL>();
        m_pOwnDeal->bInitial();
        m_pDeal = m_pOwnDeal.get();
    }
}

C_TD_KEEP::~C_TD_KEEP() = default;

int C_TD_KEEP::bInitial() {
    std::vector<T_TdColumn> v;
    for (const T_TdKeepColumn& c : kTdKeepColumns) {
        v.push_back(tTdColumn(c.cCode, " ", c.pszTitle, c.iWidth));
        v.back().cShown = c.bShown ? 1 : 0;
    }
    m_pFormat->vSetEntries(std::move(v));
    vLayoutColumns();
    return 1;
}

void C_TD_KEEP::vShowTitle(int) {
    if (m_pHost) m_pHost->vDrawTdTitle("集保餘額查詢系統");
}

int C_TD_KEEP::bSortBy(int16_t nEntry) {
    if (nEntry < 0 || size_t(nEntry) >= m_pFormat->vEntries.size()) return 1;
    const int iCode = m_pFormat->vEntries[size_t(nEntry)].cCode;
    std::function<std::string(const T_TdKeepRow&)> fnText;
    if (iCode == 12) fnText = [](const T_TdKeepRow& r) { return sTdKeepFixed(r.sCode, 6) + sTdKeepFixed(r.sTime, 8); };
    else if (iCode == 20) fnText = [](const T_TdKeepRow& r) { return r.sTime; };
    else if (iCode == 7) fnText = [](const T_TdKeepRow& r) { return r.sAccount; };
    else if (iCode != 32) return 1;
    int16_t* pBegin = m_anSortOrder;
    int16_t* pEnd = m_anSortOrder + m_nRowCount;
    std::stable_sort(pBegin, pEnd, [&](int16_t a, int16_t b) {
        const T_TdKeepRow& ra = m_vRows[size_t(a)];
        const T_TdKeepRow& rb = m_vRows[size_t(b)];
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
    const std::string sAccount(pKey->szAccount, strnlen(pKey->szAccount, 8));
    std::vector<std::string> vLines;
    const E_BkSearch e = eFindBkLines(E_BkFile::kDeposit, sAccount, m_nDepositCheckDigit != 0, vLines, kMaxRows);
    if (e == E_BkSearch::kMissing || e == E_BkSearch::kReadError) {
        iBugOut(0, "[TradeReports] depository query: %s of %s: no holdings shown",
                e == E_BkSearch::kMissing ? "no file" : "a read error", pszBkFileName(E_BkFile::kDeposit));
        vLines.clear();
    }
    for (const std::string& s : vLines) {
        if (!bTdBalanceNumberOk(s, 21, 28, pszBkFileName(E_BkFile::kDeposit))) continue;
        const T_BkHolding h = tBkHolding(s);
        m_vRows.push_back({sBkLineKey(E_BkFile::kDeposit, s), h.sCode, "    ", std::string(8, ' '),
                           static_cast<int32_t>(std::clamp<int64_t>(h.llShares, 0, INT32_MAX))});
    }
    m_pDeal->vClearRows();
    if (m_pDeal->bLoadDayReports(pKey, false)) {
        for (const auto& p : m_pDeal->vRows()) {
            if (int(m_vRows.size()) >= kMaxRows) break;
            if (p->nKind != 1 || p->nTradeKind != 0) continue;
            std::string sBuySell = sTdKeepTrim(p->sBuySell);
            sBuySell.erase(0, std::min<size_t>(2, sBuySell.size()));
            m_vRows.push_back({sAccount, sTdSixCharCode(p->sStockCode), sTdKeepFixed(sBuySell, 4), p->sDealTime,
                               std::max<int32_t>(0, p->iDealQuantity)});
        }
    }
    if (m_vRows.empty()) return 0;
    m_nRowCount = static_cast<int16_t>(m_vRows.size());
    bFillSortOrder(m_nRowCount);
    iBugOut(0, "[TdKeep] %s: %d rows", sAccount.c_str(), int(m_nRowCount));
    if (bSortBy(nSortEntry) == 1) vShowPage(pKey, nFirstRow);
    return 1;
}

const T_TdKeepRow* C_TD_KEEP::pAt(int i) const {
    if (i < 0 || i >= m_nRowCount) return nullptr;
    const int iRow = m_anSortOrder[i];
    return iRow >= 0 && size_t(iRow) < m_vRows.size() ? &m_vRows[size_t(iRow)] : nullptr;
}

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

void C_TD_KEEP::vPutCell(int iLine, int iPosition, const std::string& s, int iColour) const {
    if (iPosition < 0 || iPosition >= m_nShownCount) return;
    vDrawCell(iLine, iPosition, s, iColour);
    if (m_fnProbe) {
        const int iWidth = m_pFormat->vEntries[size_t(m_anShown[iPosition])].cWidth;
        std::string t = s;
        if (iWidth > 0 && int(t.size()) < iWidth) t.insert(0, size_t(iWidth) - t.size(), ' ');
        m_fnProbe(m_anColumnX[iPosition], iRowY(iLine), t, iColour);
    }
}

void C_TD_KEEP::vShowPage(T_TdQueryKey*, int16_t nFirstRow) {
    vClearListArea();
    const int iRows = std::max(0, iRowsPerPage());
    std::string sPrevious;
    int iLine = 0;
    for (int i = std::max<int>(0, nFirstRow); i < m_nRowCount && iLine < iRows; ++i) {
        const T_TdKeepRow* r = pAt(i);
        if (!r) continue;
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
                    if (s.empty()) s = sTdKeepUpToBlank(r->sCode);
                }
                vPutCell(iLine, n, s, bTdKeepIsTrade(*r) ? 15 : 14);
                break;
            }
            case 20: vPutCell(iLine, n, r->sTime, 15); break;
            case 22: vPutCell(iLine, n, r->sBuySell, 15); break;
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
