/*
 * Builds the rows and columns of a grid that compares large and small holders of stocks between
 * two days. vBuildRows makes a row per valid key, bLoad attaches the stored level records by day
 * and drops rows that got none, and the columns compute their figures from those records when
 * asked. m_vAll holds the rows, m_vShown the numbers of those that pass the conditions, and
 * m_vSortIndex orders m_vShown. A change to one layer therefore has to be followed by rebuilding
 * the layers above it, which bReload does in full. Sorting and conditions both work on a column's
 * dSortValue.
 */
#include "screens/statistics/EquityDistribution.h"

#include "display/DisplayServices.h"
#include "download/GHRTransManger.h"
#include "gui/QuoteCellFormat.h"
#include "kernel/DIRodeReader.h"
#include "screens/statistics/TableChoose.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

using N_GUI::N_Controls::C_GridView;
using N_GUI::N_Controls::GRID_NO_COLOR;
using N_GUI::N_Controls::T_CellInfo;

namespace {

// While this is null, bLoad reads through bReadEquityStore; setting a reader replaces that source,
// and setting null brings it back.
PFN_EquityRows g_pfnEquityRows = nullptr;

bool bReadEquityStore(std::vector<T_EquityStructureRecord>& v, int32_t iFrom, int32_t iTo) {
    GHRTransManger store;
    if (!store.bIsOpen()) return false;
    return store.bGetAllData(v, iFrom, iTo);
}

// Both colour kinds are set to 0 here, which is how vApplyConditions later tells a filled cell
// from one left alone.
void vEquityCell(T_CellInfo* p, const std::string& s, int iColor) {
    p->strData = s;
    p->iTextColor = iColor;
    p->iTextColorKind = 0;
    p->iBackColor = 0;
    p->iBackColorKind = 0;
}

// A fixed text field within its width (it need not end in a NUL).
std::string sEquityField(const char* p, size_t uWidth) { return std::string(p, ::strnlen(p, uWidth)); }

// 12 for a rise, 11 for a fall and 15 for no change; the colour conditions compare against these
// same numbers.
int iEquitySignColor(double d) { return d > 0 ? 12 : d < 0 ? 11 : 15; }

// The format must take one long long, as \"%lld\" does; 32 characters hold the longest 64-bit
// number with its sign.
std::string sEquityFormat(const char* pszFormat, int64_t ll) {
    char sz[32];
    std::snprintf(sz, sizeof sz, pszFormat, static_cast<long long>(ll));
    return sz;
}

std::string sEquityRate(double d) {
    char sz[32];
    std::snprintf(sz, sizeof sz, "%.2lf", d);
    return sz;
}

}  // namespace

void vSetEquityRowsReader(PFN_EquityRows pfn) { g_pfnEquityRows = pfn; }

// Sums a run of levels by their place in the list. With 17 levels, iLarge 12 takes places 12 to
// 15, and iRetail 5 takes places 1 to 4. Place 0 is thus outside the retail run and the last place
// outside the large one. A null list, or bounds that enclose nothing, gives zero sums.
T_EquitySums tEquitySums(const std::vector<T_EquityStructureRecord>* pLevels, bool bLarge, int32_t iRetail,
                         int32_t iLarge) {
    T_EquitySums t;
    if (!pLevels) return t;
    const int64_t n = static_cast<int64_t>(pLevels->size());
    const int64_t iFrom = bLarge ? iLarge : 1, iTo = bLarge ? n - 1 : iRetail;
    for (int64_t i = std::max<int64_t>(iFrom, 0); i < iTo && i < n; ++i) {
        const T_EquityStructureRecord& r = (*pLevels)[static_cast<size_t>(i)];
        t.llHeads += r.HeadCount;
        // The share count is text in a fixed field that may lack a NUL, so it is cut to the field
        // before strtod reads it.
        const double d = std::strtod(sEquityField(r.Share, sizeof r.Share).c_str(), nullptr);
        // Converting a double outside the int64_t range is undefined, and 9e18 lies just under
        // that limit. Infinite, NaN or larger values add nothing to the shares, though the level's
        // heads and rate still count.
        if (std::isfinite(d) && std::fabs(d) < 9e18) t.llShares += static_cast<int64_t>(std::trunc(d));
        t.dRate += r.HoldRate;
    }
    return t;
}

std::string sEquityRiseText(float fRise) {
    char sz[64];
    // The sign is dropped here; the column shows the direction by colour instead.
    std::snprintf(sz, sizeof sz, "%.4f", std::fabs(static_cast<double>(fRise)));
    std::string s = sz;
    // A value printed without a point, such as an infinity, is returned as it is.
    const size_t uDot = s.find('.');
    if (uDot == std::string::npos || uDot + 2 >= s.size()) return s;
    std::string sOut = s.substr(0, uDot);
    // Keeps two of the four decimals, cut rather than rounded, and moves each down by 32 character
    // codes; the point itself is left out. For 1.2567 the result is \"1\", the codes 18 and 21,
    // and \"%\".
    for (size_t i = uDot + 1; i <= uDot + 2; ++i) sOut += static_cast<char>(s[i] - 32);
    return sOut + "%";
}

// ---- the columns -----------------------------------------------------------------------

class C_DataEquityDistribution::C_Column : public C_GridView::I_Item {
public:
    C_Column(const char* pszName, C_DataEquityDistribution* p) : I_Item(pszName), m_p(p) {}
    // The column's plain number, which the grid gets through dGetValue and which vSort and
    // vApplyConditions call directly. Those two cast entries of m_vItems to C_Column, so a new
    // column must derive from it.
    virtual double dSortValue(const T_EquityRow& r) = 0;
    double dGetValue(void* pRow) override { return pRow ? dSortValue(*static_cast<T_EquityRow*>(pRow)) : 0; }

protected:
    C_DataEquityDistribution* m_p;
};

class C_DataEquityDistribution::C_Name : public C_Column {
public:
    explicit C_Name(C_DataEquityDistribution* p) : C_Column("名稱", p) {}
    void vGetCellInfo(void* pRow, T_CellInfo* pInfo, bool) override {
        if (!pRow) return;
        const T_EquityRow& r = *static_cast<const T_EquityRow*>(pRow);
        T_CommodityLocator t;
        t.vSetKindCode(r.tKey.wKind(), r.tKey.wCode());
        if (!t.bIsValid()) return;
        char sz[81];
        // The row number comes from m_iCurrent, which pGetRow sets, so a cell has to be drawn
        // right after its row was fetched. Position 0 prints as \"  1\".
        std::snprintf(sz, sizeof sz, "%3d %s", m_p->m_iCurrent + 1, t.sGetName().c_str());
        vEquityCell(pInfo, sz, 14);
    }
    double dSortValue(const T_EquityRow&) override { return 0; }
};

class C_DataEquityDistribution::C_ID : public C_Column {
public:
    explicit C_ID(C_DataEquityDistribution* p) : C_Column("代碼", p) {}
    void vGetCellInfo(void* pRow, T_CellInfo* pInfo, bool) override {
        if (pRow) vEquityCell(pInfo, static_cast<const T_EquityRow*>(pRow)->sCode, 15);
    }
    // The same value for all rows: sorting by this column leaves the shown order unchanged,
    // because vSort is stable.
    double dSortValue(const T_EquityRow&) override { return 0; }
};

class C_DataEquityDistribution::C_Trade : public C_Column {
public:
    explicit C_Trade(C_DataEquityDistribution* p) : C_Column("成交", p) {}
    // Fields 6 (the price), 12 (reference), 13 and 14 (limits), 3 (decimals), 132 and 139 (states).
    static bool bFields(const T_EquityRow& r, std::map<int32_t, int32_t>& m) {
        // The map is refilled with the wanted field numbers at each call, so nothing stays from an
        // earlier read.
        m = {{6, 0}, {12, 0}, {13, 0}, {14, 0}, {3, 0}, {132, 0}, {139, 0}};
        return rDIRodeReader().bGetCurInt32(2, r.tKey, m);
    }
    void vGetCellInfo(void* pRow, T_CellInfo* pInfo, bool) override {
        if (!pRow) return;
        std::map<int32_t, int32_t> m;
        if (!bFields(*static_cast<const T_EquityRow*>(pRow), m)) return;
        N_GUI::N_Controls::sFormatWithSign(*pInfo, m[6], m[12], m[13], m[14], m[3], m[132], m[139]);
        // Set after the formatting, so the text colour kind is 0 whatever the formatter left
        // there.
        pInfo->iTextColorKind = 0;
    }
    bool bIsChanged(void* pRow, int32_t) override {
        if (!pRow) return false;
        T_EquityRow& r = *static_cast<T_EquityRow*>(pRow);
        std::map<int32_t, int32_t> m;
        // The price seen is stored as soon as it differs, so one change is reported once. A failed
        // read counts as unchanged and keeps the stored price.
        if (!bFields(r, m) || m[6] == r.lLastPrice) return false;
        r.lLastPrice = m[6];
        return true;
    }
    double dSortValue(const T_EquityRow& r) override {
        std::map<int32_t, int32_t> m;
        // The raw price is in hundredths: 2550 sorts as 25.5. A failed read sorts as 0.
        return bFields(r, m) ? m[6] / 100.0 : 0;
    }
};

class C_DataEquityDistribution::C_UpDownRate : public C_Column {
public:
    explicit C_UpDownRate(C_DataEquityDistribution* p) : C_Column("漲幅", p) {}
    void vGetCellInfo(void* pRow, T_CellInfo* pInfo, bool) override {
        if (!pRow) return;
        const float f = static_cast<const T_EquityRow*>(pRow)->fRise;
        vEquityCell(pInfo, sEquityRiseText(f), iEquitySignColor(f));
    }
    double dSortValue(const T_EquityRow& r) override { return r.fRise; }
};

// One of the twelve group columns: a group (large or retail), a figure
// (holders, lots, share) and whether it is the change over the range.
class C_DataEquityDistribution::C_Group : public C_Column {
public:
    enum E_Figure { HEADS, SHARES, RATE };
    C_Group(const char* pszName, C_DataEquityDistribution* p, bool bLarge, E_Figure e, bool bChange)
        : C_Column(pszName, p), m_bLarge(bLarge), m_eFigure(e), m_bChange(bChange) {}

    void vGetCellInfo(void* pRow, T_CellInfo* pInfo, bool) override {
        if (!pRow) return;
        const T_EquityRow& r = *static_cast<const T_EquityRow*>(pRow);
        const std::vector<T_EquityStructureRecord>* pEnd = pLevelsOf(r, m_p->m_iEndDay);
        // The text colour kind stays untouched here, so a colour condition finds no colour and
        // rejects the row. The plain columns do not come this way: without a list their sums are
        // zero and they print 0.
        if (m_bChange && !pEnd) {
            // No list for the end day: an empty cell.
            pInfo->iBackColor = 0;
            pInfo->iBackColorKind = 0;
            return;
        }
        const T_EquitySums e = tEquitySums(pEnd, m_bLarge, m_p->m_iRetail, m_p->m_iLarge);
        const T_EquitySums s = tStart(r);
        switch (m_eFigure) {
        case HEADS:
            if (m_bChange) vEquityCell(pInfo, sEquityFormat("%lld", e.llHeads - s.llHeads), iEquitySignColor(double(e.llHeads - s.llHeads)));
            else vEquityCell(pInfo, sEquityFormat("%lld", e.llHeads), 15);
            break;
        case SHARES: {
            // Each sum is truncated to lots before the difference.
            const int64_t d = e.llShares / 1000 - s.llShares / 1000;
            if (m_bChange) vEquityCell(pInfo, sEquityFormat("%lld", d), iEquitySignColor(double(d)));
            else vEquityCell(pInfo, sEquityFormat("%lld", e.llShares / 1000), 15);
            break;
        }
        case RATE:
            // The colour follows the unrounded difference: a rise of 0.001 prints 0.00 in colour
            // 12.
            if (m_bChange) vEquityCell(pInfo, sEquityRate(e.dRate - s.dRate), e.dRate > s.dRate ? 12 : e.dRate < s.dRate ? 11 : 15);
            else vEquityCell(pInfo, sEquityRate(e.dRate), 15);
            break;
        }
    }

    double dSortValue(const T_EquityRow& r) override {
        const std::vector<T_EquityStructureRecord>* pEnd = pLevelsOf(r, m_p->m_iEndDay);
        // A stock without an end list sorts as no change, rather than as the loss of its whole
        // start value.
        if (m_bChange && !pEnd) return 0;
        const T_EquitySums e = tEquitySums(pEnd, m_bLarge, m_p->m_iRetail, m_p->m_iLarge);
        // The plain columns subtract an empty sum here, so one expression per figure serves both
        // kinds of column.
        const T_EquitySums s = m_bChange ? tStart(r) : T_EquitySums{};
        switch (m_eFigure) {
        case HEADS: return static_cast<double>(e.llHeads - s.llHeads);
        // The division comes after the subtraction, unlike in the cell, so sorting and conditions
        // see fractions of a lot: 2500 shares give 2.5.
        case SHARES: return static_cast<double>(e.llShares - s.llShares) / 1000.0;
        case RATE: return e.dRate - s.dRate;
        }
        return 0;
    }

private:
    // The start day's sums; zero without its list and when it is the end day
    // (the change then shows the whole end value).
    T_EquitySums tStart(const T_EquityRow& r) const {
        if (m_p->m_iStartDay == m_p->m_iEndDay) return T_EquitySums{};
        return tEquitySums(pLevelsOf(r, m_p->m_iStartDay), m_bLarge, m_p->m_iRetail, m_p->m_iLarge);
    }

    bool m_bLarge;
    E_Figure m_eFigure;
    bool m_bChange;
};

// This class and C_Retail fix which group is summed; the twelve classes below them add a title, a
// figure and the change flag. The titles are the names that sorting and conditions look up.
class C_DataEquityDistribution::C_Institutional : public C_Group {
public:
    C_Institutional(const char* pszName, C_DataEquityDistribution* p, E_Figure e, bool bChange)
        : C_Group(pszName, p, true, e, bChange) {}
};
class C_DataEquityDistribution::C_Retail : public C_Group {
public:
    C_Retail(const char* pszName, C_DataEquityDistribution* p, E_Figure e, bool bChange)
        : C_Group(pszName, p, false, e, bChange) {}
};

class C_DataEquityDistribution::C_InstitutionalPeople : public C_Institutional {
public:
    explicit C_InstitutionalPeople(C_DataEquityDistribution* p) : C_Institutional("大戶數", p, HEADS, false) {}
};
class C_DataEquityDistribution::C_InstitutionalInc : public C_Institutional {
public:
    explicit C_InstitutionalInc(C_DataEquityDistribution* p) : C_Institutional("大戶數增", p, HEADS, true) {}
};
class C_DataEquityDistribution::C_InstitutionalShares : public C_Institutional {
public:
    explicit C_InstitutionalShares(C_DataEquityDistribution* p) : C_Institutional("大戶張", p, SHARES, false) {}
};
class C_DataEquityDistribution::C_InstitutionalSharesInc : public C_Institutional {
public:
    explicit C_InstitutionalSharesInc(C_DataEquityDistribution* p) : C_Institutional("大戶張增", p, SHARES, true) {}
};
class C_DataEquityDistribution::C_InstitutionalRate : public C_Institutional {
public:
    explicit C_InstitutionalRate(C_DataEquityDistribution* p) : C_Institutional("大戶比", p, RATE, false) {}
};
class C_DataEquityDistribution::C_InstitutionalRateInc : public C_Institutional {
public:
    explicit C_InstitutionalRateInc(C_DataEquityDistribution* p) : C_Institutional("大戶增比", p, RATE, true) {}
};
class C_DataEquityDistribution::C_SmallPeople : public C_Retail {
public:
    explicit C_SmallPeople(C_DataEquityDistribution* p) : C_Retail("散戶數", p, HEADS, false) {}
};
class C_DataEquityDistribution::C_SmallInc : public C_Retail {
public:
    explicit C_SmallInc(C_DataEquityDistribution* p) : C_Retail("散戶數增", p, HEADS, true) {}
};
class C_DataEquityDistribution::C_SmallShares : public C_Retail {
public:
    explicit C_SmallShares(C_DataEquityDistribution* p) : C_Retail("散戶張", p, SHARES, false) {}
};
class C_DataEquityDistribution::C_SmallSharesInc : public C_Retail {
public:
    explicit C_SmallSharesInc(C_DataEquityDistribution* p) : C_Retail("散戶張增", p, SHARES, true) {}
};
class C_DataEquityDistribution::C_SmallRate : public C_Retail {
public:
    explicit C_SmallRate(C_DataEquityDistribution* p) : C_Retail("散戶比", p, RATE, false) {}
};
class C_DataEquityDistribution::C_SmallRateInc : public C_Retail {
public:
    explicit C_SmallRateInc(C_DataEquityDistribution* p) : C_Retail("散戶增比", p, RATE, true) {}
};

// ---- the row source --------------------------------------------------------------------

C_DataEquityDistribution::C_DataEquityDistribution() {
    // Each item gets a pointer back to this object, from which it reads the days, the limits and
    // the current position at drawing time. Changing those needs no new columns.
    m_vItems.push_back(new C_Name(this));
    m_vItems.push_back(new C_ID(this));
    m_vItems.push_back(new C_Trade(this));
    m_vItems.push_back(new C_UpDownRate(this));
    m_vItems.push_back(new C_InstitutionalPeople(this));
    m_vItems.push_back(new C_InstitutionalInc(this));
    m_vItems.push_back(new C_InstitutionalShares(this));
    m_vItems.push_back(new C_InstitutionalSharesInc(this));
    m_vItems.push_back(new C_InstitutionalRate(this));
    m_vItems.push_back(new C_InstitutionalRateInc(this));
    m_vItems.push_back(new C_SmallPeople(this));
    m_vItems.push_back(new C_SmallInc(this));
    m_vItems.push_back(new C_SmallShares(this));
    m_vItems.push_back(new C_SmallSharesInc(this));
    m_vItems.push_back(new C_SmallRate(this));
    m_vItems.push_back(new C_SmallRateInc(this));
}

C_DataEquityDistribution::~C_DataEquityDistribution() = default;

const std::vector<T_EquityStructureRecord>* C_DataEquityDistribution::pLevelsOf(const T_EquityRow& r, int32_t iDay) {
    const auto it = r.mLevels.find(iDay);
    // Null means the row has no records for that day, which callers treat differently from a list
    // whose sums are zero.
    return it == r.mLevels.end() ? nullptr : &it->second;
}

void* C_DataEquityDistribution::pGetRow(int32_t iPosition) {
    // Stored before the range checks, so it follows the last position asked for even when no row
    // is returned.
    m_iCurrent = iPosition;
    if (iPosition < 0 || iPosition >= static_cast<int32_t>(m_vShown.size())) return nullptr;
    int32_t i = iPosition;
    if (!m_vSortIndex.empty()) {
        if (iPosition >= static_cast<int32_t>(m_vSortIndex.size())) return nullptr;
        i = m_vSortIndex[static_cast<size_t>(iPosition)];
    }
    if (i < 0 || i >= static_cast<int32_t>(m_vShown.size())) return nullptr;
    // Two steps lead to the row. With sort index {1, 0} and m_vShown {0, 3}, position 0 gives
    // entry 1, which is row 3 of m_vAll. The pointer refers into m_vAll, so it must not be kept
    // across bLoad or bReload.
    return &m_vAll[static_cast<size_t>(m_vShown[static_cast<size_t>(i)])];
}

int32_t C_DataEquityDistribution::iGetRowCount() { return static_cast<int32_t>(m_vShown.size()); }

void C_DataEquityDistribution::vBuildRows(const std::vector<T_StockInfoKeys>& vKeys) {
    // The keys are kept whole, invalid ones included, because bLoad later removes rows and bReload
    // has to start again from the full list.
    m_vKeys = vKeys;
    for (const T_StockInfoKeys& k : vKeys) {
        T_CommodityLocator t;
        t.vSetKindCode(k.wKind(), k.wCode());
        if (!t.bIsValid()) continue;
        T_EquityRow r;
        r.sCode = t.sGetCode();
        r.tKey = k;
        // Rows are appended to what m_vAll already holds; a caller wanting a fresh set clears it
        // first, as bReload does.
        m_vAll.push_back(std::move(r));
    }
    m_vShown.clear();
    for (size_t i = 0; i < m_vAll.size(); ++i) m_vShown.push_back(static_cast<int32_t>(i));
}

bool C_DataEquityDistribution::bLoad(int32_t iStartDay, int32_t iEndDay) {
    m_iStartDay = iStartDay;
    m_iEndDay = iEndDay;
    std::vector<T_EquityStructureRecord> v;
    // A failed read does not end the load: whatever records arrived are still spread over the
    // rows, and the failure is reported by the return value.
    const bool bRead = (g_pfnEquityRows ? g_pfnEquityRows : bReadEquityStore)(v, iStartDay, iEndDay);
    // Rows are found by the whole code as the store keeps it (six-character
    // codes included), through one map.
    std::unordered_map<std::string, size_t> mRows;
    // emplace keeps the first entry, so with a repeated code the records go to its first row.
    for (size_t i = 0; i < m_vAll.size(); ++i) mRows.emplace(m_vAll[i].sCode, i);
    static const char* const kSpinner[] = {"讀檔中  ＼  ", "讀檔中  ｜  ", "讀檔中  ／  ", "讀檔中 －－ "};
    std::vector<bool> vTouched(m_vAll.size(), false);
    for (size_t n = 0; n < v.size(); ++n) {
        // The status box changes every 2500 records: record 7500 shows the fourth text, and 10000
        // starts over with the first.
        if (n % 2500 == 0) rDisplayServices().vShowStatusBox(kSpinner[(n % 10000) / 2500]);
        const T_EquityStructureRecord& r = v[n];
        const auto it = mRows.find(sEquityField(r.id, sizeof r.id));
        if (it == mRows.end()) continue;
        // Records stay in the order they were read, and tEquitySums picks levels by place, so the
        // reader must deliver a day's levels in their proper order.
        m_vAll[it->second].mLevels[r.ym].push_back(r);
        vTouched[it->second] = true;
    }
    std::vector<T_EquityRow> vKept;
    for (size_t i = 0; i < m_vAll.size(); ++i) {
        // A row without a record in the range is dropped for good, which also spares it the price
        // lookup for the rise.
        if (!vTouched[i]) continue;
        m_vAll[i].fRise = fHighOverLowRise(m_vAll[i].sCode, iStartDay, iEndDay);
        vKept.push_back(std::move(m_vAll[i]));
    }
    m_vAll = std::move(vKept);
    // Dropping rows has renumbered m_vAll, so the old numbers in m_vShown no longer fit.
    m_vShown.clear();
    for (size_t i = 0; i < m_vAll.size(); ++i) m_vShown.push_back(static_cast<int32_t>(i));
    return bRead;
}

bool C_DataEquityDistribution::bReload(int32_t iStartDay, int32_t iEndDay) {
    m_vSortIndex.clear();
    m_vAll.clear();
    m_vShown.clear();
    // A copy, because vBuildRows assigns its argument to m_vKeys.
    const std::vector<T_StockInfoKeys> vKeys = m_vKeys;
    vBuildRows(vKeys);
    const bool b = bLoad(iStartDay, iEndDay);
    // Also sorts again at its end: the index was cleared above, but the sort column's name was
    // kept.
    vApplyConditions();
    return b;
}

double C_DataEquityDistribution::dSortValue(const std::string& sColumn, const T_EquityRow& r) {
    for (C_GridView::I_Item* p : m_vItems)
        if (p->m_sName == sColumn) return static_cast<C_Column*>(p)->dSortValue(r);
    return 0;
}

bool C_DataEquityDistribution::bSetSortColumn(const std::string& sName) {
    // Choosing the sorted column a second time goes back to the unsorted order, for which 名稱
    // stands.
    if (!m_vSortIndex.empty() && sName == m_sSortColumn) {
        m_vSortIndex.clear();
        m_sSortColumn = "名稱";
        return true;
    }
    m_sSortColumn = sName;
    vSort();
    return true;
}

void C_DataEquityDistribution::vSort() {
    m_vSortIndex.clear();
    if (m_sSortColumn == "名稱") return;
    C_Column* pColumn = nullptr;
    for (C_GridView::I_Item* p : m_vItems)
        if (p->m_sName == m_sSortColumn) pColumn = static_cast<C_Column*>(p);
    if (!pColumn) return;
    std::vector<std::pair<int32_t, double>> v;
    for (size_t i = 0; i < m_vShown.size(); ++i)
        v.emplace_back(static_cast<int32_t>(i), pColumn->dSortValue(m_vAll[static_cast<size_t>(m_vShown[i])]));
    // Largest first, with ties in their shown order: the values 3, 7, 7 give the index {1, 2, 0}.
    std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& p : v) m_vSortIndex.push_back(p.first);
}

int32_t C_DataEquityDistribution::iFindRowOfCode(uint16_t wCode) {
    for (int32_t p = 0; p < iGetRowCount(); ++p) {
        // Searches in displayed order through pGetRow, which moves m_iCurrent along. The result is
        // 0 when no row has the code, the same as for the first row.
        const auto* r = static_cast<const T_EquityRow*>(pGetRow(p));
        if (r && r->tKey.wCode() == wCode) return p;
    }
    return 0;
}

void C_DataEquityDistribution::vApplyConditions() {
    for (const T_EquityCondition& c : m_vConditions) {
        C_Column* pColumn = nullptr;
        for (C_GridView::I_Item* p : m_vItems)
            if (p->m_sName == c.sColumn) pColumn = static_cast<C_Column*>(p);
        if (!pColumn) continue;
        for (T_EquityRow& r : m_vAll) {
            // The conditions add up: a row that failed one is not tested against the next. A
            // condition naming an unknown column was passed over above.
            if (r.byPass != 1) continue;
            const double v = pColumn->dSortValue(r);
            // The limits are inclusive: an upper limit of 10 keeps 10 and drops 10.01. An empty
            // text sets no limit on that side.
            if (!c.sUpper.empty() && v > std::strtod(c.sUpper.c_str(), nullptr)) r.byPass = 0;
            if (!c.sLower.empty() && v < std::strtod(c.sLower.c_str(), nullptr)) r.byPass = 0;
            if (c.iColor != 0 && r.byPass == 1) {
                static const int kColors[] = {15, 12, 11};
                T_CellInfo cell;
                // The marker is set before the cell is drawn; if it is still there afterwards, the
                // column gave no text colour and the row fails.
                cell.iTextColorKind = GRID_NO_COLOR;
                pColumn->vGetCellInfo(&r, &cell, false);
                // Colour 1 asks for an unchanged value (15), 2 for a rise (12) and 3 for a fall
                // (11). Other choices fail the row before they can index the table.
                if (c.iColor < 1 || c.iColor > 3 || cell.iTextColorKind == GRID_NO_COLOR ||
                    cell.iTextColor != kColors[c.iColor - 1])
                    r.byPass = 0;
            }
        }
    }
    // Built from the whole of m_vAll, so rows hidden by an earlier set of conditions come back
    // when they pass now.
    m_vShown.clear();
    for (size_t i = 0; i < m_vAll.size(); ++i) {
        if (m_vAll[i].byPass == 1) m_vShown.push_back(static_cast<int32_t>(i));
        // Reset for the next run, which skips rows not marked 1.
        m_vAll[i].byPass = 1;
    }
    // Must come last, as the sort index refers to the m_vShown just built.
    vSort();
}
