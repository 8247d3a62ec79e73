/*
 * Turns one row's hub values into a grid cell or a sort key. The void pointer entry points used by
 * the grid check for null and pass on to the typed methods, which run vFetch first and then the
 * derived column's vFormat or value method. The request maps serve both as the list of wanted
 * fields and as the place their answers land, so one column object works on one row at a time.
 * Finished cells are kept in the row under the column's title, and a change is found by comparing
 * against that copy.
 */
#include "quotefields/FieldBase.h"

#include <cstdio>
#include <string>

namespace N_Quote::C_Quote_Field {

namespace {
const char* const kRowNumberTitle = "項次";

// Resets the values but keeps the keys, because the keys are the column's declared requests;
// clearing the map would make the next fetch ask for nothing.
template <typename M>
void vZero(M& m) {
    for (auto& kv : m) kv.second = typename M::mapped_type();
}
}  // namespace

C_Field_Base::~C_Field_Base() = default;

T_CellInfo C_Field_Base::tFreshCell() { return T_CellInfo(); }

T_CellInfo C_Field_Base::tEmptyCell() {
    T_CellInfo c;
    c.iTextColorKind = N_GUI::N_Controls::GRID_NO_COLOR;
    c.iBackColorKind = N_GUI::N_Controls::GRID_NO_COLOR;
    return c;
}

bool C_Field_Base::bStringEquals(const T_CellInfo& a, const T_CellInfo& b) {
    return a.strData == b.strData && a.iTextColor == b.iTextColor && a.iTextColorKind == b.iTextColorKind &&
           a.iBackColor == b.iBackColor && a.iBackColorKind == b.iBackColorKind;
}

int32_t C_Field_Base::I(int32_t iId) const {
    // A lookup with find, not operator[], so that reading an undeclared id cannot add it to the
    // requests.
    auto it = m_mInt.find(iId);
    return it == m_mInt.end() ? 0 : it->second;
}
double C_Field_Base::D(int32_t iId) const {
    auto it = m_mDouble.find(iId);
    return it == m_mDouble.end() ? 0.0 : it->second;
}
const std::string& C_Field_Base::S(int32_t iId) const {
    static const std::string sNone;
    auto it = m_mString.find(iId);
    return it == m_mString.end() ? sNone : it->second;
}
int32_t C_Field_Base::IndexI(int32_t iId) const {
    auto it = m_mIndexInt.find(iId);
    return it == m_mIndexInt.end() ? 0 : it->second;
}

void C_Field_Base::vFetch(T_QuoteRow& row) {
    vZero(m_mInt);
    vZero(m_mDouble);
    vZero(m_mString);
    vZero(m_mIndexInt);
    vZero(m_mRSV);
    vZero(m_mMALines);
    vZero(m_mDIF);
    vZero(m_mSeries);
    vZero(m_mJ2);
    vZero(m_mDivTranslate);
    // Reset before the early return below, so a row without commodity cannot keep the found flags
    // of the row before it.
    m_bRSVFound = m_bMALinesFound = m_bDIFFound = m_bSeriesFound = m_bJ2Found = false;

    // The code text costs a hub read: only the lookups by code take it.
    const bool bByCode = !m_mRSV.empty() || !m_mMALines.empty() || !m_mDIF.empty() || !m_mSeries.empty() ||
                         !m_mDivTranslate.empty();
    if (bByCode) row.sCodeText(m_sCode);
    else m_sCode.clear();
    if (!row.bHasCommodity()) return;
    I_DIRodeReader& hub = rDIRodeReader();
    const int32_t m = row.m_iMarket;
    if (!m_mInt.empty()) hub.bGetCurInt32(m, row.m_tKey, m_mInt);
    if (!m_mDouble.empty()) hub.bGetCurDouble(m, row.m_tKey, m_mDouble);
    if (!m_mString.empty()) hub.bGetCurString(m, row.m_tKey, m_mString);
    // The index values come from market 3 under the row's own index key, not from the commodity's
    // market and key.
    if (!m_mIndexInt.empty()) hub.bGetCurInt32(3, row.m_tIndexKey, m_mIndexInt);
    if (!m_mRSV.empty()) m_bRSVFound = hub.bGetRSV(m, m_sCode, m_mRSV);
    if (!m_mMALines.empty()) m_bMALinesFound = hub.bGetMALines(m, m_sCode, m_mMALines);
    if (!m_mDIF.empty()) m_bDIFFound = hub.bGetDIF(m, m_sCode, m_mDIF);
    if (!m_mSeries.empty()) m_bSeriesFound = hub.bGetSeries(m, m_sCode, m_mSeries);
    if (!m_mDivTranslate.empty()) hub.bGetDivTranslate(m, m_sCode, m_mDivTranslate);
    if (!m_mJ2.empty()) m_bJ2Found = hub.bGetJ2(m, row.m_tKey, m_mJ2);
}

bool C_Field_Base::bRefresh(T_QuoteRow& row, int32_t iPosition) {
    // The first refresh creates a default cell here, so a column whose fresh cell stays at the
    // defaults reports no change.
    T_CellInfo& cached = row.m_mCells[m_sName];
    T_CellInfo fresh = tFreshCell();
    if (m_sName == kRowNumberTitle) {
        char ac[16];
        std::snprintf(ac, sizeof ac, "%d", iPosition + 1);
        fresh.strData = ac;
    }
    // Fetching must come before formatting, since vFormat reads the request maps.
    vFetch(row);
    vFormat(row, fresh);
    if (bStringEquals(fresh, cached)) return false;
    cached = fresh;
    return true;
}

void C_Field_Base::vGetCellInfo(T_QuoteRow& row, T_CellInfo& out) {
    if (!row.bHasCommodity()) {
        out = tEmptyCell();
        return;
    }
    // The row-number column shows the row's place in the shown order; a row
    // not numbered yet keeps the position of its last refresh.
    const bool bNumber = m_sName == kRowNumberTitle;
    auto vNumber = [&row, bNumber](T_CellInfo& c) {
        if (bNumber && row.m_iShownPosition >= 0) c.strData = std::to_string(row.m_iShownPosition + 1);
    };
    auto it = row.m_mCells.find(m_sName);
    // A cell not cached yet is built and stored here, so a later bRefresh with the same result
    // reports no change.
    if (it == row.m_mCells.end()) {
        out = tFreshCell();
        vFetch(row);
        vFormat(row, out);
        vNumber(out);
        row.m_mCells.emplace(m_sName, out);
        return;
    }
    T_CellInfo fresh = tFreshCell();
    vFetch(row);
    vFormat(row, fresh);
    vNumber(fresh);
    // For the row-number column the cache is replaced only when the row has a shown position; with
    // a negative position the number written by the last bRefresh is returned instead.
    if (!bStringEquals(fresh, it->second) && (!bNumber || row.m_iShownPosition >= 0)) it->second = fresh;
    out = it->second;
}

void C_Field_Base::vShownCellInfo(T_QuoteRow& row, T_CellInfo& out) {
    if (!row.bHasCommodity()) {
        out = tEmptyCell();
        return;
    }
    if (auto it = row.m_mCells.find(m_sName); it != row.m_mCells.end()) {
        out = it->second;
        return;
    }
    vFreshCellInfo(row, out);
}

void C_Field_Base::vFreshCellInfo(T_QuoteRow& row, T_CellInfo& out) {
    if (!row.bHasCommodity()) {
        out = tEmptyCell();
        return;
    }
    out = tFreshCell();
    vFetch(row);
    vFormat(row, out);
    if (m_sName == kRowNumberTitle && row.m_iShownPosition >= 0) out.strData = std::to_string(row.m_iShownPosition + 1);
}

int32_t C_Field_Base::iGetSortInt(T_QuoteRow& row) {
    if (!row.bHasCommodity()) return 0;
    // iGetValue takes no row argument, so the row is left here for columns that need more than the
    // fetched maps.
    m_pCurRow = &row;
    vFetch(row);
    return iGetValue();
}

double C_Field_Base::dGetSortDouble(T_QuoteRow& row) {
    if (!row.bHasCommodity()) return 0.0;
    m_pCurRow = &row;
    vFetch(row);
    return dGetValue();
}

std::string C_Field_Base::sGetSortText(T_QuoteRow& row) {
    std::string s;
    if (!row.bHasCommodity()) return s;
    vFetch(row);
    sGetValue(s);
    return s;
}

// Reads the row's change flag without fetching, and leaves the flag set.
bool C_Field_Base::bIsRowUpdated(T_QuoteRow& row) { return row.bHasCommodity() && row.m_bChanged; }

bool C_Field_Base::bIsChanged(void* pRow, int32_t iPosition) {
    return pRow && bRefresh(*static_cast<T_QuoteRow*>(pRow), iPosition);
}
void C_Field_Base::vGetCellInfo(void* pRow, T_CellInfo* pInfo, bool) {
    if (pRow && pInfo) vGetCellInfo(*static_cast<T_QuoteRow*>(pRow), *pInfo);
}
int32_t C_Field_Base::iGetIntValue(void* pRow) { return pRow ? iGetSortInt(*static_cast<T_QuoteRow*>(pRow)) : 0; }
double C_Field_Base::dGetValue(void* pRow) { return pRow ? dGetSortDouble(*static_cast<T_QuoteRow*>(pRow)) : 0.0; }
std::string C_Field_Base::sGetText(void* pRow) {
    return pRow ? sGetSortText(*static_cast<T_QuoteRow*>(pRow)) : std::string();
}

}  // namespace N_Quote::C_Quote_Field
