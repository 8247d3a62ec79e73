/*
 * Turns grid positions into stock rows, and rows into cells, change answers and sort values for
 * the columns built on the base class here. Wherever something is computed, vFetchData runs first
 * and fills the request maps the column declared; the column's own virtual functions then read
 * those maps. The maps belong to the column and not to the row, so they hold one row's values at a
 * time. Finished cells are kept in the row under the column's name: bRefresh renews them, while
 * the sort getters go past them. Derived records come from a replaceable source, by default an
 * adapter over C_DIRode.
 */
#include "screens/sector/KindQuoData.h"

#include "gui/QuoteCellFormat.h"
#include "kernel/DIRode.h"
#include "kernel/DIRodeReader.h"
#include "quotefields/FieldBase.h"

#include <atomic>

namespace N_ClassQuo {

using R = T_KindQuoRow;

namespace {

class C_HubRecords : public I_KindQuoRecords {
public:
    bool bGetRSV(int32_t b, const std::string& s, std::map<std::string, N_ApKernel::T_RsvData>& m) override {
        return C_DIRode::rInstance().bGetRSV(b, s, m);
    }
    bool bGetMALine(int32_t b, const std::string& s, std::map<std::string, N_ApKernel::T_KBarValues>& m) override {
        return C_DIRode::rInstance().bGetMALine(b, s, m);
    }
    bool bGetDIF(int32_t b, const std::string& s, std::map<std::string, N_ApKernel::T_DifData>& m) override {
        return C_DIRode::rInstance().bGetDIF(b, s, m);
    }
    bool bGetHisRecord(int32_t b, const std::string& s,
                       std::map<std::string, N_ApKernel::T_BullIndexCache>& m) override {
        return C_DIRode::rInstance().bGetHisRecord(b, s, m);
    }
    bool bGetHisPair(int32_t b, const std::string& s,
                     std::map<std::string, N_ApKernel::C_TEK_DivTranslate>& m) override {
        return C_DIRode::rInstance().bGetHisPair(b, s, m);
    }
    bool bGetJ2(int32_t b, const T_StockInfoKeys& k, std::map<std::string, N_ApKernel::T_J2Data>& m) override {
        return C_DIRode::rInstance().bGetJ2(b, k, m);
    }
};

C_HubRecords g_tHubRecords;
std::atomic<I_KindQuoRecords*> g_pRecords{nullptr};

// The keys are the column's requests, so only the values are reset; clearing the map would make
// the next fetch skip this record kind altogether.
template <class M>
void vZeroValues(M& m) {
    for (auto& kv : m) kv.second = typename M::mapped_type();
}

template <class M, class K>
auto tValue(const M& m, const K& k) {
    // A plain find, so asking for an undeclared id gives an empty value and never adds a request.
    auto it = m.find(k);
    return it == m.end() ? typename M::mapped_type() : it->second;
}

}  // namespace

I_KindQuoRecords& rKindQuoRecords() {
    // Loaded once, so the null test and the dereference see the same pointer even if another
    // source is installed in between.
    I_KindQuoRecords* p = g_pRecords.load();
    return p ? *p : g_tHubRecords;
}

// Nothing here deletes the installed source: it stays the caller's and must outlive its use.
void vSetKindQuoRecords(I_KindQuoRecords* p) { g_pRecords = p; }

// ---------------------------------------------------------------- the row source

// The columns are deleted by the grid's row-source base.
C_KindQuoData::~C_KindQuoData() = default;

void* C_KindQuoData::pGetRow(int32_t i) {
    if (i < 0) return nullptr;
    // An empty index means stored order. With the index {2, 0, 1}, position 0 gives m_vRows[2].
    // The row number taken from the index is range-checked again below, so an entry beyond the
    // rows gives null.
    if (!m_vSortIndex.empty()) {
        if (i >= static_cast<int32_t>(m_vSortIndex.size())) return nullptr;
        i = m_vSortIndex[static_cast<size_t>(i)];
    }
    return i >= 0 && i < static_cast<int32_t>(m_vRows.size()) ? &m_vRows[static_cast<size_t>(i)] : nullptr;
}

// ---------------------------------------------------------------- the column base

using C_Base = C_KindQuoData::C_Field_Base;

C_Base::C_Field_Base(std::string sTitle, int32_t iWidth, E_Gate eGate) : I_Item(std::move(sTitle)), m_eGate(eGate) {
    m_iData = iWidth;
    // The maps stay empty here because a virtual call from this constructor would not reach the
    // derived vDeclareData.
    vClearRequests();
}

C_Base::~C_Field_Base() {
    vClearRequests();
    m_sName.clear();
    m_iData = 0;
}

void C_Base::vClearRequests() {
    m_mapIndexInt.clear();
    m_mapInt.clear();
    m_mapText.clear();
    m_mapDouble.clear();
    m_mapMaLine.clear();
    m_mapRsv.clear();
    m_mapDif.clear();
    m_mapBullIndex.clear();
    m_mapJ2.clear();
    m_mapDivTranslate.clear();
    m_bRsvFound = false;
    m_bDifFound = false;
    m_pRow = nullptr;
}

int32_t C_Base::I(int32_t iId) const { return tValue(m_mapInt, iId); }
int32_t C_Base::IndexI(int32_t iId) const { return tValue(m_mapIndexInt, iId); }
double C_Base::D(int32_t iId) const { return tValue(m_mapDouble, iId); }
std::string C_Base::S(int32_t iId) const { return tValue(m_mapText, iId); }

void C_Base::vFetchData(R& row) {
    std::string sCode;
    row.sGetCode(sCode);
    I_DIRodeReader& hub = rDIRodeReader();
    I_KindQuoRecords& rec = rKindQuoRecords();
    if (!m_mapInt.empty()) hub.bGetCurInt32(row.iMarket, row.tKey, m_mapInt);
    if (!m_mapText.empty()) hub.bGetCurString(row.iMarket, row.tKey, m_mapText);
    if (!m_mapDouble.empty()) hub.bGetCurDouble(row.iMarket, row.tKey, m_mapDouble);
    // Index fields are asked with board 3 and the row's index key, not the stock's own market and
    // key.
    if (!m_mapIndexInt.empty()) hub.bGetCurInt32(3, row.tIndexKey, m_mapIndexInt);
    // A record the hub does not hold for the stock reads as its empty form.
    if (!m_mapRsv.empty() && !(m_bRsvFound = rec.bGetRSV(row.iMarket, sCode, m_mapRsv))) vZeroValues(m_mapRsv);
    // The empty test comes first, so the record source is called, and the found flag written, only
    // for a column that declared such records.
    if (!m_mapMaLine.empty() && !(m_bMaLineFound = rec.bGetMALine(row.iMarket, sCode, m_mapMaLine)))
        vZeroValues(m_mapMaLine);
    if (!m_mapDif.empty() && !(m_bDifFound = rec.bGetDIF(row.iMarket, sCode, m_mapDif))) vZeroValues(m_mapDif);
    if (!m_mapBullIndex.empty() && !(m_bBullIndexFound = rec.bGetHisRecord(row.iMarket, sCode, m_mapBullIndex)))
        vZeroValues(m_mapBullIndex);
    if (!m_mapDivTranslate.empty()) rec.bGetHisPair(row.iMarket, sCode, m_mapDivTranslate);
    if (!m_mapJ2.empty()) m_bJ2Found = rec.bGetJ2(row.iMarket, row.tKey, m_mapJ2);
}

bool C_Base::bGateOpen(R& row) const {
    const uint8_t* f = row.abyFlags;
    switch (m_eGate) {
    case E_Gate::kBase:
    case E_Gate::kUngated: return true;
    // Either flag is enough to open the gate; with both clear, bRefresh returns before fetching
    // and the cached cell stays.
    case E_Gate::kTrade: return f[R::fLast] || f[R::fTrend];
    case E_Gate::kChange: return f[R::fLast] || f[R::fReference];
    case E_Gate::kTickVolume: return row.bChangedSecond(R::kTickVolume) || row.bChangedSecond(R::kInOutState);
    case E_Gate::kStatus:
        return row.bChangedSecond(R::kAfterHoursState) || f[R::fTrend] || f[R::fHalt] || f[R::fTrial];
    }
    return true;
}

bool C_Base::bRefresh(R& row, int32_t iRowIndex) {
    if (row.bEmpty() || !bGateOpen(row)) return false;
    T_CellInfo& cached = row.mCells[m_sName];
    T_CellInfo cell;
    // Numbered from one: row index 0 gives "1".
    if (m_eGate == E_Gate::kBase && m_sName == "項次") cell.strData = std::to_string(iRowIndex + 1);
    vFetchData(row);
    vFormatCell(row, cell);
    // An equal cell leaves the cache alone and reports no change to the grid.
    if (N_Quote::C_Quote_Field::C_Field_Base::bStringEquals(cell, cached)) return false;
    cached = cell;
    return true;
}

void C_Base::vGetCellInfo(R& row, T_CellInfo& cell) {
    if (row.bEmpty()) {
        cell = T_CellInfo();
        N_GUI::N_Controls::vEmptyCell(cell);
        return;
    }
    // A cached cell is returned without a fetch, so it is only as recent as the last bRefresh or
    // first request. An empty row never gets this far and leaves no cache entry.
    auto it = row.mCells.find(m_sName);
    if (it != row.mCells.end()) {
        cell = it->second;
        return;
    }
    cell = T_CellInfo();
    vFetchData(row);
    vFormatCell(row, cell);
    row.mCells[m_sName] = cell;
}

void C_Base::vFreshCellInfo(R& row, T_CellInfo& cell) {
    cell = T_CellInfo();
    if (row.bEmpty()) return N_GUI::N_Controls::vEmptyCell(cell);
    vFetchData(row);
    vFormatCell(row, cell);
}

int32_t C_Base::iGetSortInt(R& row) {
    if (row.bEmpty()) return 0;
    // iValue, dValue and vTextValue take no row, so the sort getters leave it in m_pRow for them.
    // It must be set, and the fetch done, before the value is asked for.
    m_pRow = &row;
    vFetchData(row);
    return iValue();
}

double C_Base::dGetSortDouble(R& row) {
    if (row.bEmpty()) return 0.0;
    m_pRow = &row;
    vFetchData(row);
    return dValue();
}

std::string C_Base::sGetSortText(R& row) {
    std::string s;
    if (row.bEmpty()) return s;
    m_pRow = &row;
    vFetchData(row);
    vTextValue(s);
    return s;
}

// A null row counts as unchanged.
bool C_Base::bIsChanged(void* p, int32_t iRowIndex) { return p && bRefresh(*static_cast<R*>(p), iRowIndex); }

void C_Base::vGetCellInfo(void* p, T_CellInfo* pInfo, bool) {
    if (p && pInfo) vGetCellInfo(*static_cast<R*>(p), *pInfo);
}

int32_t C_Base::iGetIntValue(void* p) { return p ? iGetSortInt(*static_cast<R*>(p)) : 0; }
double C_Base::dGetValue(void* p) { return p ? dGetSortDouble(*static_cast<R*>(p)) : 0.0; }
std::string C_Base::sGetText(void* p) { return p ? sGetSortText(*static_cast<R*>(p)) : std::string(); }

}  // namespace N_ClassQuo
