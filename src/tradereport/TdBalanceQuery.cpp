/*
 * Gives the balance queries their common ground: text and number helpers for fixed-column lines,
 * lookups of stock name and trading unit, and the base class that lays out columns and draws
 * cells. A derived query sets its columns once, then for each line maps a sort position to a row
 * with iRowAt and draws through vPutCell, which also feeds the probe.
 */
#include "tradereport/TdBalanceQuery.h"

#include "decode/IntlDailyData.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "foundation/BugOut.h"
#include "tradereport/TD_DEAL.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace N_TradeReport {

std::string sTdWithoutBlanks(const std::string& s) {
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

std::string sTdFixed(const std::string& s, size_t n) {
    std::string t = s.substr(0, std::min(s.size(), n));
    t.resize(n, ' ');
    return t;
}

bool bTdBalanceNumberOk(const std::string& sLine, int iFrom, int iTo, const char* pszFile) {
    // A line that is too short fails here first, so the loop never indexes past its end. Blanks
    // pass anywhere, even in a wholly blank field, but a sign does not.
    bool bOk = int(sLine.size()) > iTo;
    for (int i = iFrom; bOk && i <= iTo; ++i) bOk = sLine[size_t(i)] == ' ' || (sLine[size_t(i)] >= '0' && sLine[size_t(i)] <= '9');
    if (!bOk) iBugOut(0, "[TradeReports] %s: a line of %zu bytes without a number in columns %d-%d: left out", pszFile, sLine.size(), iFrom, iTo);
    return bOk;
}

// Zero bytes are dropped along with blanks, and a code longer than six characters is cut.
std::string sTdSixCharCode(const std::string& sCode) {
    std::string s;
    for (char c : sCode)
        if (c != ' ' && c != '\0') s += c;
    return sTdFixed(s, 6);
}

std::string sTdProgramStockName(const std::string& sCode) {
    const C_StockNameTable* p = pGetStockNameTable();
    if (!p || sCode.empty()) return {};
    const T_StockNameRecord* r = p->pFindByCode(sCode.c_str());
    if (!r) return {};
    // One byte longer than the field and zeroed, so a name that fills szName completely is still
    // terminated.
    char sz[sizeof r->szName + 1] = {};
    std::memcpy(sz, r->szName, sizeof r->szName);
    return sz;
}

int iTdProgramUnit(const std::string& sCode) {
    const int i = GetStockUnitCurrency(sCode).iUnit;
    return i > 0 ? i : 1000;
}

std::string sTdDealColumn(const C_TD_DEAL& d, const T_DealRow& r, int iCode) {
    const auto& v = d.m_pFormat->vEntries;
    // The row's texts run parallel to the format's entries, so the entry's position, not its code,
    // picks the text. A row with fewer texts gives an empty one.
    for (size_t e = 0; e < v.size(); ++e)
        if (v[e].cCode == iCode) return e < r.vColumns.size() ? r.vColumns[e] : std::string();
    return {};
}

C_TdBalanceQuery::C_TdBalanceQuery(I_TdQueryHost* pHost, C_TD_DEAL* pDeal)
    : C_TD_DATA(pHost), m_fnStockName(sTdProgramStockName), m_pDeal(pDeal) {
    // A deal query passed in is only borrowed: it must outlive this object, and bInitial is not
    // called on it here. One made here is owned by m_pOwnDeal.
    if (!m_pDeal) {
        m_pOwnDeal = std::make_unique<C_TD_DEAL>();
        m_pOwnDeal->bInitial();
        m_pDeal = m_pOwnDeal.get();
    }
}

// Defined here because destroying m_pOwnDeal needs the complete C_TD_DEAL, which the header only
// declares.
C_TdBalanceQuery::~C_TdBalanceQuery() = default;

void C_TdBalanceQuery::vSetColumns(const T_TdBalanceColumn* pColumns, size_t uCount) {
    std::vector<T_TdColumn> v;
    for (size_t i = 0; i < uCount; ++i) {
        v.push_back(tTdColumn(pColumns[i].cCode, " ", pColumns[i].pszTitle, pColumns[i].iWidth));
        v.back().cShown = pColumns[i].bShown ? 1 : 0;
    }
    m_pFormat->vSetEntries(std::move(v));
    // vPutCell reaches vEntries through m_anShown, so the layout has to be renewed whenever the
    // entries are replaced.
    vLayoutColumns();
}

int C_TdBalanceQuery::iRowAt(int i, size_t uRows) const {
    if (i < 0 || i >= m_nRowCount) return -1;
    const int iRow = m_anSortOrder[i];
    // The sort order may point past the rows the caller holds, so the stored index is checked too.
    return iRow >= 0 && size_t(iRow) < uRows ? iRow : -1;
}

void C_TdBalanceQuery::vPutCell(int iLine, int iPosition, const std::string& s, int iColour) const {
    if (iPosition < 0 || iPosition >= m_nShownCount) return;
    vDrawCell(iLine, iPosition, s, iColour);
    if (m_fnProbe) {
        const int iWidth = m_pFormat->vEntries[size_t(m_anShown[iPosition])].cWidth;
        std::string t = s;
        // The probe gets the text right-aligned: "123" in a column of width 8 arrives with five
        // blanks before it.
        if (iWidth > 0 && int(t.size()) < iWidth) t.insert(0, size_t(iWidth) - t.size(), ' ');
        m_fnProbe(m_anColumnX[iPosition], iRowY(iLine), t, iColour);
    }
}

}  // namespace N_TradeReport
