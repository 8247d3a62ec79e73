/*
 * Holds one in-memory result table per fundamentals grid and maps display rows to table rows
 * through an optional sort index. Constructing one of the five table classes builds its columns
 * and then runs its query into m_tTable; after that pGetRow places the table's single cursor on
 * the wanted row. Sorting fills m_vSortIndex without moving table rows, and an empty index means
 * the query's own order. vLoad leaves the index as it was, so vResort is what brings an active
 * sort in line with reloaded rows.
 */
#include "fundamentals/BasTableData.h"

#include "fundamentals/BasText.h"
#include "fundamentals/BrieflyResultSql.h"
#include "platform/Big5.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace N_TableBAS {

void vFormatBasValue(std::string& s, double dValue, int16_t iCompact) {
    // Both sides are guarded: a figure outside the 32-bit range reads "過大".
    if (!(dValue <= 2147483647.0 && dValue >= -2147483647.0)) {
        // NaN ends up here too: it fails both comparisons, and the negation turns that into a
        // match. The integer casts below rely on a finite, bounded value.
        s = "過大";
        return;
    }
    // Shifting half a hundredth away from zero and then truncating rounds to two decimals: 12.348
    // becomes 12.353, which gives i = 12 and h = 35.
    const double r = dValue >= 0 ? dValue + 0.005 : dValue - 0.005;
    const int64_t i = static_cast<int64_t>(r);
    const int64_t h = static_cast<int64_t>(std::fabs((r - static_cast<double>(i)) * 100));
    std::string sWhole;
    if (h == 0) {
        vFormatWholeNumber(i, sWhole);
        s = sWhole;
        // The test uses the rounded figure, so 99.996 (r = 100.001) prints as 100 without
        // decimals.
        if (std::fabs(r) < 100) s += iCompact ? std::string("\x10\x10") : std::string(".00");
        return;
    }
    char sz[8];
    std::snprintf(sz, sizeof sz, "%02ld", static_cast<long>(h % 100));
    std::string sDecimals;
    if (iCompact) {
        // Moves the ASCII digits 0x30-0x39 down to 0x10-0x19; hundredths of 35 become the bytes
        // 0x13 0x15.
        for (int k = 0; k < 2; ++k) sDecimals += static_cast<char>(sz[k] - 0x20);
    } else {
        sDecimals = std::string(".") + sz;
    }
    vFormatWholeNumber(i < 0 ? -i : i, sWhole);
    // The sign comes from dValue because -0.5 truncates to i = 0, which has no sign left to print.
    s = (dValue < 0 ? "-" : "") + sWhole + sDecimals;
}

int iCompareValueDesc(double a, double b) {
    const bool bNanA = std::isnan(a), bNanB = std::isnan(b);
    if (bNanA || bNanB) return bNanA == bNanB ? 0 : (bNanA ? 1 : -1);
    return a > b ? -1 : (a < b ? 1 : 0);
}

C_GridViewData::C_GridViewData(std::string sTitle, std::string sNaturalColumn)
    : m_sNaturalColumn(std::move(sNaturalColumn)), m_sTitle(std::move(sTitle)) {}

void* C_GridViewData::pGetRow(int32_t iIndex) {
    m_iCurrentRow = iIndex;
    if (iIndex < 0 || iIndex >= iGetRowCount()) return nullptr;
    int32_t iRow = iIndex;
    if (!m_vSortIndex.empty()) {
        // The index can be shorter than the table when rows were loaded after the last sort; such
        // display rows read as absent.
        if (iIndex >= static_cast<int32_t>(m_vSortIndex.size())) return nullptr;
        iRow = m_vSortIndex[static_cast<size_t>(iIndex)];
    }
    // Every successful call returns the same table object, so a row must be used before the next
    // call moves the cursor.
    m_tTable.vSetRow(iRow);
    return &m_tTable;
}

int32_t C_GridViewData::iGetRowCount() {
    const int n = m_tTable.iNumRows();
    return n < 0 ? 0 : n;
}

bool C_GridViewData::bSortByColumn(C_GridView::I_Item* pColumn, const std::string& sName) {
    if (iGetRowCount() == 0) return false;
    if (sName == m_sSortColumn && !m_vSortIndex.empty()) return false;
    if (sName == m_sNaturalColumn) {
        m_sSortColumn = sName;
        m_vSortIndex.clear();
        return true;
    }
    // Set before sorting because bSortRows picks its comparison by this name.
    m_sSortColumn = sName;
    return bSortRows(pColumn);
}

namespace {

// Reads the leading number of a text, so "12/05" counts as 12; an empty text gets the lowest
// double and sorts last. The length limit matters because a full record text has no terminating
// zero.
double dBasSortTextNumber(const char* psz, size_t n) {
    if (n == 0 || !psz[0]) return kBasLowestDouble;
    return std::strtod(std::string(psz, strnlen(psz, n)).c_str(), nullptr);
}

// Descending like iCompareValueDesc: the greater text goes first, so empty notes end up at the
// bottom.
int iCompareBasText(const T_BasSortRecord& a, const T_BasSortRecord& b) {
    const std::string_view sa(a.szText, strnlen(a.szText, sizeof a.szText));
    const std::string_view sb(b.szText, strnlen(b.szText, sizeof b.szText));
    // Byte order, unsigned; of a text and its prefix the longer is greater.
    const int c = sa.compare(sb);
    return c > 0 ? -1 : (c < 0 ? 1 : 0);
}

}  // namespace

// Copies value and text of every row into records first, then sorts those, so the column is asked
// once per row and not on each comparison. Table rows are read directly, not through the old
// index, which makes the result independent of the previous order. The table cursor is left on the
// last row.
bool C_GridViewData::bSortRows(C_GridView::I_Item* pColumn) {
    if (!pColumn) return false;
    m_pSortColumn = pColumn;
    const int32_t n = iGetRowCount();
    if (n == 0) return false;
    std::vector<T_BasSortRecord> v(static_cast<size_t>(n));
    for (int32_t r = 0; r < n; ++r) {
        m_tTable.vSetRow(r);
        T_BasSortRecord& t = v[static_cast<size_t>(r)];
        t.dwRow = static_cast<uint32_t>(r);
        t.dValue = pColumn->dGetValue(&m_tTable);
        const std::string s = pColumn->sGetText(&m_tTable);
        const std::string_view sz(s.c_str());   // up to the first zero byte
        const size_t u = N_Platform::uBig5CutPos(sz, sizeof t.szText);
        std::memcpy(t.szText, sz.data(), u);
    }
    const bool bMonth = m_sTitle == "營收盈餘" && m_sSortColumn == "年度月份";
    const bool bNote = m_sSortColumn == "備註";
    auto fnLess = [bMonth, bNote](const T_BasSortRecord& a, const T_BasSortRecord& b) {
        if (bNote) return iCompareBasText(a, b) < 0;
        const int c = iCompareValueDesc(a.dValue, b.dValue);
        // Rows with equal values are decided by the number in their text, for the month column of
        // this one table; elsewhere they count as equal.
        if (c != 0 || !bMonth) return c < 0;
        return iCompareValueDesc(dBasSortTextNumber(a.szText, sizeof a.szText),
                                 dBasSortTextNumber(b.szText, sizeof b.szText)) < 0;
    };
    // Stable: equal rows keep the query's order.
    std::stable_sort(v.begin(), v.end(), fnLess);
    m_vSortIndex.clear();
    m_vSortIndex.reserve(v.size());
    // Position is the display row, content the table row: records in the order 2, 0, 1 make
    // display row 0 show table row 2.
    for (const T_BasSortRecord& t : v) m_vSortIndex.push_back(static_cast<int32_t>(t.dwRow));
    return true;
}

void C_GridViewData::vResort() {
    // Tested by name first, since m_pSortColumn still points to the last sorted column after a
    // return to the natural order.
    if (m_sSortColumn == m_sNaturalColumn) {
        m_vSortIndex.clear();
        return;
    }
    if (m_pSortColumn) bSortRows(m_pSortColumn);
}

// ---- the five tables -------------------------------------------------------------------

namespace {

// The reader object lives just for this call; the rows outlast it in the caller's m_tTable. fnRead
// runs before the return, so the lambdas may capture this.
template <typename F>
void vReadBasSummary(bool bCnsod, F fnRead) {
    C_BRIEFLY_RESULT_SQL t;
    t.bOpen();
    t.m_bCnsod = bCnsod;
    fnRead(t);
}

}  // namespace

C_DataFicDivCash::C_DataFicDivCash() : C_GridViewData("除權除息增資", "名稱") {
    vBuildDivCashColumns(*this);
    vLoad();
}
void C_DataFicDivCash::vLoad() {
    vReadBasSummary(false, [this](C_BRIEFLY_RESULT_SQL& t) { t.GetBuildDIVCASH(m_tTable); });
}

// bSortRows compares this title to enable its month tie-break, so the two strings have to change
// together.
C_DataFinSoldEarn::C_DataFinSoldEarn() : C_GridViewData("營收盈餘", "名稱") {
    vBuildSoldEarnColumns(*this);
    vLoad();
}
void C_DataFinSoldEarn::vLoad() {
    vReadBasSummary(true, [this](C_BRIEFLY_RESULT_SQL& t) { t.GetBuildSOLDEARN(m_tTable); });
}

C_DataIncomeAbility::C_DataIncomeAbility() : C_GridViewData("營業能力", "名稱") {
    vBuildIncomeAbilityColumns(*this);
    vLoad();
}
void C_DataIncomeAbility::vLoad() {
    vReadBasSummary(true, [this](C_BRIEFLY_RESULT_SQL& t) { t.GetBuildINCOMEAB(m_tTable); });
}

C_DataFinanceStatus::C_DataFinanceStatus() : C_GridViewData("重要財務指標", "名稱") {
    vBuildFinanceStatusColumns(*this);
    vLoad();
}
void C_DataFinanceStatus::vLoad() {
    vReadBasSummary(true, [this](C_BRIEFLY_RESULT_SQL& t) { t.GetBuildFINANCE(m_tTable); });
}

// Rows here are named by period, so the natural column differs from the 名稱 of the other four
// tables and matches the leader column's binding.
C_DataCurencyStat::C_DataCurencyStat() : C_GridViewData("總體經濟", "年月季") {
    vBuildCurencyStatColumns(*this);
    vLoad();
}
void C_DataCurencyStat::vLoad() {
    vReadBasSummary(false, [this](C_BRIEFLY_RESULT_SQL& t) { t.GetCURRENCY_STAT(m_tTable); });
}

}  // namespace N_TableBAS
