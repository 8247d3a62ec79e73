/*
 * Sums the net trades of three investor groups per stock over a day range and presents the records
 * as a ranked, filtered table. iCompute walks the stocks of one kind, adds up each day file
 * between the two days and takes the price change from fJpChangeRate. C_DataJP keeps such records
 * in a list of all rows and a list of shown rows; vApplyFilters rebuilds the second from the first
 * and then ranks it. Ranking never moves a row: it writes the rank into the record and the order
 * into an index that pGetRow follows. The two views hold their own columns, bound to the one
 * table.
 */
#include "screens/statistics/TableJP.h"

#include "chart/datasource/JpRecordFormat.h"
#include "decode/OldKindCount.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "display/DisplayServices.h"
#include "display/MessageBoxes.h"
#include "download/FileArrReader.h"
#include "foundation/StockInfoKeys.h"
#include "frame/StockPageHelpers.h"
#include "gui/GridViewEntity.h"
#include "history/HisKinds.h"
#include "kernel/CommoditySet.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace {

// Null until a lookup is installed. It is atomic so that installing on one thread and looking up
// on another do not race.
std::atomic<PFN_JpStockCapital> g_pfnJpCapital{nullptr};

// Copies the 27 bytes because the packed record may stand at any address, where direct use of its
// 4-byte fields could be misaligned. Changes to the copy do not reach the row.
T_JpTableRecord tJpRecordOf(const void* pRow) {
    T_JpTableRecord r;
    std::memcpy(&r, pRow, sizeof r);
    return r;
}

}  // namespace

void vSetJpCapitalLookup(PFN_JpStockCapital pfn) { g_pfnJpCapital = pfn; }

// Loads the pointer once, so the null test and the call use the same function even if
// vSetJpCapitalLookup runs in between.
int32_t iJpStockCapital(const std::string& sCode) {
    const PFN_JpStockCapital pfn = g_pfnJpCapital.load();
    return pfn ? pfn(sCode) : 0;
}

// A start low of 50 and an end high of 55 give (55 - 50) x 100 / 50 = 10 percent. A missing file,
// an empty range, a short read or a zero low also ends in 0, so the result does not tell a flat
// price from absent data.
float fJpChangeRate(const std::string& sCode, int32_t a, int32_t b) {
    KIV::DayHisFile f(true);
    // A pass over every stock creates no day file.
    f.m_bExistingOnly = true;
    if (!f.bOpen(sCode.c_str())) return 0;
    uint32_t i0 = 0, u1 = 0;
    f.bFindDate(a, i0);
    const bool bEndFound = f.bFindDate(b, u1);
    // Without an exact hit the end index steps back by one: u1 = 8 gives 8 when found and 7 when
    // not. An unfound 0 becomes -1, which is why the index is signed and 64 bits wide; the range
    // test below rejects it.
    const int64_t i1 = static_cast<int64_t>(u1) - (bEndFound ? 0 : 1);
    const int64_t n = f.m_iRecordCount;
    float fRate = 0;
    KIV::DayRecord46 r0{}, r1{};
    // The index tests stand before the reads. Once i0 <= i1 holds, i1 cannot be negative, so its
    // cast to unsigned is exact.
    if (static_cast<int64_t>(i0) <= i1 && i0 < n && i1 < n && f.iRead(i0, &r0, 1) == 1 &&
        f.iRead(static_cast<uint32_t>(i1), &r1, 1) == 1) {
        const auto v0 = KIV::aValuesOf(r0);
        const auto v1 = KIV::aValuesOf(r1);
        const int32_t lLow0 = static_cast<int32_t>(v0[3]);
        const int32_t lHigh1 = static_cast<int32_t>(v1[2]);
        const int32_t lLow1 = static_cast<int32_t>(v1[3]);
        // The end day's low is no part of the rate; it only has to be non-zero, while the start
        // day's low is also the divisor. Subtracting in double keeps the difference from
        // overflowing 32 bits.
        if (lLow0 != 0 && lLow1 != 0)
            fRate = static_cast<float>((static_cast<double>(lHigh1) - lLow0) * 100.0 / lLow0);
    }
    f.vClose();
    return fRate;
}

// ---- the result files ------------------------------------------------------------------

C_TABLE_FILE_JP::C_TABLE_FILE_JP(int iKind) : C_KindTableFile(iKind, "JP") {}

// Refuses an index outside the array and a record whose kind and code give no valid stock. The
// mark is set to 1 whatever the record held, because the filter pass drops a row that arrives with
// another value.
bool C_TABLE_FILE_JP::bAcceptRecord(const void* pRecord, T_ResultArray& tArray, int i) {
    if (i < 0 || i >= tArray.iCapacity) return false;
    T_JpTableRecord r = tJpRecordOf(pRecord);
    T_CommodityLocator t;
    t.vSetKindCode(r.wKind, r.wCode);
    if (!t.bIsValid()) return false;
    r.byMark = 1;
    std::memcpy(tArray.pAs<T_JpTableRecord>() + i, &r, sizeof r);
    return true;
}

// Fills the array from the front and returns the number of records. A stock without usable figures
// still gets a record, with zero sums and a zero rate. The result is 0 when the work buffer, the
// name table or the array is not available.
int C_TABLE_FILE_JP::iCompute(int32_t a, int32_t b, T_ResultArray& tArray) {
    auto* pOut = tArray.pAs<T_JpTableRecord>();
    std::vector<T_JP_DATA> vWork;
    try {
        // A starting size for one buffer that serves all stocks; it grows below for a longer file
        // and is not shrunk again.
        vWork.resize(2400);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    rDisplayServices().vShowStatusBox("計算中, 請稍待");
    const C_StockNameTable* pTable = pGetStockNameTable();
    if (!pTable || !pOut || tArray.iCapacity <= 0) return 0;
    const C_CommodityFilePath oPath("JP", ".JP");
    int iCount = 0;
    // The capacity test comes first, so a full array ends the loop without advancing the walk.
    for (C_KindStockWalk tWalk(pTable, m_iKind); iCount < tArray.iCapacity && tWalk.bNext();) {
        const T_StockNameRecord* pRow = &tWalk.rRow();
        tWalk.vShowBox();
        T_JpTableRecord r{};
        r.wCode = pRow->wCode;
        r.wKind = static_cast<uint16_t>(m_iKind);
        r.byMark = 1;
        const std::string& sCode = tWalk.sCode();
        // Called at once: a return inside ends the work on this stock only, and the record is
        // stored after it.
        [&] {
            C_FileArrReaderBase<short> f(oPath.szGetPath(sCode, 255), static_cast<int>(sizeof(T_JP_DATA)), 6);
            const int m = f.bValid() ? f.sCount() : 0;
            if (m <= 0) return;
            try {
                if (vWork.size() < static_cast<size_t>(m)) vWork.resize(static_cast<size_t>(m));
            } catch (const std::bad_alloc&) {
                return;
            }
            std::vector<T_JP_DATA> vRead;
            vRead.reserve(static_cast<size_t>(m));
            T_JP_DATA d;
            while (static_cast<int>(vRead.size()) < m && f.bReadNext(&d)) vRead.push_back(d);
            const int u = static_cast<int>(vRead.size());
            if (u == 0) return;
            // Places the records against the end of the first m slots, so the last one read stands
            // at m - 1 even when fewer than m came. With m = 5 and u = 3 they fill slots 2 to 4.
            // The clearing removes what the previous stock left there.
            std::fill(vWork.begin(), vWork.begin() + m, T_JP_DATA{});
            std::copy(vRead.begin(), vRead.end(), vWork.begin() + (m - u));
            // The last record counts as the newest. If it lies before the start day nothing can be
            // in range, and the rate stays 0 as well.
            if (vWork[static_cast<size_t>(m - 1)].sDate < a) return;
            int32_t lForeign = 0, lTrust = 0, lDealer = 0;
            // Walks from the newest record back and relies on ascending dates in the file. With
            // days 3, 4, 5, 6 and the range 4 to 5, day 6 is skipped, 5 and 4 are added, and 3
            // ends the loop.
            for (int k = m - 1; k >= m - u; --k) {
                const T_JP_DATA& e = vWork[static_cast<size_t>(k)];
                if (e.sDate > b) continue;
                if (e.sDate < a) break;
                // Sums as the files hold them; a wrap of 32 bits stays a wrap.
                lForeign = static_cast<int32_t>(static_cast<uint32_t>(lForeign) + static_cast<uint32_t>(e.lForeign));
                lTrust = static_cast<int32_t>(static_cast<uint32_t>(lTrust) + static_cast<uint32_t>(e.lTrust));
                lDealer = static_cast<int32_t>(static_cast<uint32_t>(lDealer) + static_cast<uint32_t>(e.lDealer));
            }
            r.lForeign = lForeign;
            r.lTrust = lTrust;
            r.lDealer = lDealer;
            r.lTotal = static_cast<int32_t>(static_cast<uint32_t>(lForeign) + static_cast<uint32_t>(lTrust) +
                                            static_cast<uint32_t>(lDealer));
            // Reached even when no record fell inside the range, so a row can have zero sums and
            // still a rate.
            r.fChangeRate = fJpChangeRate(sCode, a, b);
        }();
        std::memcpy(pOut + iCount, &r, sizeof r);
        ++iCount;
    }
    return iCount;
}

// ---- the row source ----------------------------------------------------------------------

namespace N_TableJP {

using N_GUI::N_Controls::T_CellInfo;

// The names must match the binding texts of the columns below, since both sorting and filtering
// find their value through them. 法本比 divides the total of the three sums. An invalid stock or a
// capital of 0 gives 0 instead of a division by zero.
double dJpSortValue(const T_JpTableRecord& r, const std::string& s) {
    const int32_t lForeign = r.lForeign, lTrust = r.lTrust, lDealer = r.lDealer, lTotal = r.lTotal;
    if (s == "外資") return lForeign;
    if (s == "投信") return lTrust;
    if (s == "自營商") return lDealer;
    if (s == "總量") return lTotal;
    if (s == "漲跌幅") return r.fChangeRate;
    const bool bRatio = s == "外本比" || s == "投本比" || s == "法本比";
    if (!bRatio) return 0;
    T_CommodityLocator t;
    t.vSetKindCode(r.wKind, r.wCode);
    const uint32_t dwCapital = static_cast<uint32_t>(t.bIsValid() ? iJpStockCapital(t.sGetCode()) : 0);
    if (dwCapital == 0) return 0;
    const double d = s == "外本比" ? lForeign : s == "投本比" ? lTrust : lTotal;
    return d / dwCapital;
}

namespace {

void vJpCell(T_CellInfo* p, const char* psz, int iColor) { vSetTableCell(p, psz, iColor); }

int iJpSignColor(double v) { return v > 0 ? 12 : v < 0 ? 11 : 15; }

T_CommodityLocator tJpLocator(const T_JpTableRecord& r) {
    T_CommodityLocator t;
    t.vSetKindCode(r.wKind, r.wCode);
    return t;
}

// The sum of a record a column shows: 0 foreign, 1 trust, 2 dealer, 3 total
// (read by value: the record is packed).
int32_t lJpSumOf(const T_JpTableRecord& r, int iSum) {
    switch (iSum) {
    case 0: return r.lForeign;
    case 1: return r.lTrust;
    case 2: return r.lDealer;
    default: return r.lTotal;
    }
}

// An amount column: "%7d" of one sum, coloured by its sign; its numeric
// value is the sum.
class C_JpAmount : public C_GridView::I_Item {
public:
    C_JpAmount(const char* pszBinding, int iSum) : I_Item(pszBinding), m_iSum(iSum) {}
    void vGetCellInfo(void* pRow, T_CellInfo* pInfo, bool) override {
        // The blank cell is written first, so a null row leaves an empty text and not that of an
        // earlier cell.
        vJpCell(pInfo, "", 15);
        if (!pRow) return;
        const int32_t v = lJpSumOf(tJpRecordOf(pRow), m_iSum);
        char sz[10];
        std::snprintf(sz, sizeof sz, "%7d", static_cast<int>(v));
        vJpCell(pInfo, sz, iJpSignColor(v));
    }
    double dGetValue(void* pRow) override { return pRow ? dJpSortValue(tJpRecordOf(pRow), m_sName) : 0; }

private:
    int m_iSum;
};

// A ratio to capital: "%.2lf%%" of the sum / capital x 1000.
class C_JpRatio : public C_GridView::I_Item {
public:
    C_JpRatio(const char* pszBinding, int iSum) : I_Item(pszBinding), m_iSum(iSum) {}
    void vGetCellInfo(void* pRow, T_CellInfo* pInfo, bool) override {
        vJpCell(pInfo, "", 15);
        if (!pRow) return;
        const T_JpTableRecord r = tJpRecordOf(pRow);
        const int32_t v = lJpSumOf(r, m_iSum);
        const T_CommodityLocator t = tJpLocator(r);
        const uint32_t dwCapital = static_cast<uint32_t>(t.bIsValid() ? iJpStockCapital(t.sGetCode()) : 0);
        // A sum of 500 on a capital of 20000 shows as 25.00%. The colour follows the sum and not
        // the rounded text, so a small negative ratio keeps the colour of a loss.
        const double d = dwCapital == 0 ? 0.0 : static_cast<double>(v) / dwCapital * 1000.0;
        char sz[50];
        std::snprintf(sz, sizeof sz, "%.2lf%%", d);
        vJpCell(pInfo, sz, iJpSignColor(v));
    }
    double dGetValue(void* pRow) override { return pRow ? dJpSortValue(tJpRecordOf(pRow), m_sName) : 0; }

private:
    int m_iSum;
};

}  // namespace

class C_DataJP::C_Name : public C_RankNameItem {
public:
    // Hands over the address of the table's current position, not a copy, so the item sees the
    // position pGetRow last stored. The table must outlive the items of its views for this reason.
    explicit C_Name(C_DataJP* p) : C_RankNameItem(&p->m_iCurrent) {}

protected:
    void vLocate(const void* pRow, int& iKind, uint16_t& wCode) const override {
        iKind = tJpRecordOf(pRow).wKind;
        wCode = tJpRecordOf(pRow).wCode;
    }
};

// Shows the rank stored in the record, so it is current only after a ranking pass. A record
// without a valid stock stays blank and counts as 0.
class C_DataJP::C_Rank : public C_GridView::I_Item {
public:
    C_Rank() : I_Item("名次") {}
    void vGetCellInfo(void* pRow, T_CellInfo* pInfo, bool) override {
        vJpCell(pInfo, "", 14);
        if (!pRow) return;
        const T_JpTableRecord r = tJpRecordOf(pRow);
        if (!tJpLocator(r).bIsValid()) return;
        char sz[81];
        std::snprintf(sz, sizeof sz, "%4d", static_cast<int>(r.wRank));
        pInfo->strData = sz;
    }
    double dGetValue(void* pRow) override {
        if (!pRow) return 0;
        const T_JpTableRecord r = tJpRecordOf(pRow);
        return tJpLocator(r).bIsValid() ? r.wRank : 0;
    }
    int32_t iGetIntValue(void* pRow) override { return static_cast<int32_t>(dGetValue(pRow)); }
};

// In this and the following classes the number picks the sum that is drawn and the name picks the
// sort value. The two have to agree, or a column would show one figure and sort by another.
class C_DataJP::C_FC : public C_JpAmount {
public:
    C_FC() : C_JpAmount("外資", 0) {}
};
class C_DataJP::C_IT : public C_JpAmount {
public:
    C_IT() : C_JpAmount("投信", 1) {}
};
class C_DataJP::C_DEALER : public C_JpAmount {
public:
    C_DEALER() : C_JpAmount("自營商", 2) {}
};
class C_DataJP::C_TOTAL : public C_JpAmount {
public:
    C_TOTAL() : C_JpAmount("總量", 3) {}
};
class C_DataJP::C_JPVolRate : public C_JpRatio {
public:
    C_JPVolRate() : C_JpRatio("法本比", 3) {}
};
class C_DataJP::C_FCVolRate : public C_JpRatio {
public:
    C_FCVolRate() : C_JpRatio("外本比", 0) {}
};
class C_DataJP::C_ITVolRate : public C_JpRatio {
public:
    C_ITVolRate() : C_JpRatio("投本比", 1) {}
};

class C_DataJP::C_UpDownRate : public C_GridView::I_Item {
public:
    C_UpDownRate() : I_Item("漲跌幅") {}
    void vGetCellInfo(void* pRow, T_CellInfo* pInfo, bool) override {
        vJpCell(pInfo, "", 15);
        if (!pRow) return;
        const float f = tJpRecordOf(pRow).fChangeRate;
        char sz[50];
        std::snprintf(sz, sizeof sz, "%7.2f%%", static_cast<double>(f));
        vJpCell(pInfo, sz, iJpSignColor(f));
    }
    double dGetValue(void* pRow) override { return pRow ? tJpRecordOf(pRow).fChangeRate : 0; }
};

// The view owns its items, so the old ones are deleted before the list is refilled; pointers to
// them are void afterwards. The order of the calls is the order of the columns.
void vBuildJpColumns(C_GridView::I_Data& tView, C_DataJP& tData) {
    for (C_GridView::I_Item* p : tView.m_vItems) delete p;
    tView.m_vItems.clear();
    tView.m_vItems.push_back(new C_DataJP::C_Name(&tData));
    tView.m_vItems.push_back(new C_DataJP::C_Rank);
    tView.m_vItems.push_back(new C_DataJP::C_FC);
    tView.m_vItems.push_back(new C_DataJP::C_IT);
    tView.m_vItems.push_back(new C_DataJP::C_DEALER);
    tView.m_vItems.push_back(new C_DataJP::C_TOTAL);
    tView.m_vItems.push_back(new C_DataJP::C_JPVolRate);
    tView.m_vItems.push_back(new C_DataJP::C_FCVolRate);
    tView.m_vItems.push_back(new C_DataJP::C_ITVolRate);
    tView.m_vItems.push_back(new C_DataJP::C_UpDownRate);
}

// The table is its own view here, which gives vApplyFilters the items it looks up by binding name.
C_DataJP::C_DataJP() { vBuildJpColumns(*this, *this); }

// Drops the sort index because its entries count into the former rows. The filters and the sort
// item stay, ready for the next pass.
bool C_DataJP::bSetRows(const std::vector<T_JpTableRecord>& v) {
    m_vShown = v;
    m_vAll = v;
    m_vSortIndex.clear();
    m_iCurrent = 0;
    return !v.empty();
}

// Notes the position even when there is no row for it. An empty index means stored order; with the
// index {2, 0, 1}, position 0 gives shown row 2. The pointer leads into m_vShown and is void once
// that list is replaced.
void* C_DataJP::pGetRow(int32_t iPosition) {
    m_iCurrent = iPosition;
    if (iPosition < 0 || iPosition >= static_cast<int32_t>(m_vShown.size())) return nullptr;
    if (m_vSortIndex.empty()) return &m_vShown[static_cast<size_t>(iPosition)];
    if (iPosition >= static_cast<int32_t>(m_vSortIndex.size())) return nullptr;
    const int32_t i = m_vSortIndex[static_cast<size_t>(iPosition)];
    return i >= 0 && i < static_cast<int32_t>(m_vShown.size()) ? &m_vShown[static_cast<size_t>(i)] : nullptr;
}

// pGetRow moves the current position that the name column reads, so it is saved and put back
// around the call.
const T_JpTableRecord* C_DataJP::pShownAt(int32_t iPosition) const {
    const int32_t iCurrent = m_iCurrent;
    const void* p = const_cast<C_DataJP*>(this)->pGetRow(iPosition);
    const_cast<C_DataJP*>(this)->m_iCurrent = iCurrent;
    return static_cast<const T_JpTableRecord*>(p);
}

int32_t C_DataJP::iGetRowCount() { return static_cast<int32_t>(m_vShown.size()); }

namespace {

// (index, value) pairs by descending value; equal values keep their order.
std::vector<std::pair<int32_t, double>> vJpRanked(const std::vector<T_JpTableRecord>& v, const std::string& s) {
    std::vector<std::pair<int32_t, double>> vPairs;
    vPairs.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) vPairs.emplace_back(static_cast<int32_t>(i), dJpSortValue(v[i], s));
    std::stable_sort(vPairs.begin(), vPairs.end(), [](const auto& x, const auto& y) { return x.second > y.second; });
    return vPairs;
}

// Holds ranks above 65535 at that value; a plain cast would turn 65536 into 0.
void vJpSetRank(T_JpTableRecord& r, size_t k) { r.wRank = static_cast<uint16_t>(std::min<size_t>(k, 0xFFFF)); }

}  // namespace

// The values 3, 9, 5 give the index {1, 2, 0} and the ranks 3, 1, 2, while the records stay where
// they are.
void C_DataJP::vRankShown(const std::string& sSortItem) {
    m_vSortIndex.clear();
    const auto vPairs = vJpRanked(m_vShown, sSortItem);
    m_sSortItem = sSortItem;
    for (size_t k = 0; k < vPairs.size(); ++k) {
        vJpSetRank(m_vShown[static_cast<size_t>(vPairs[k].first)], k + 1);
        m_vSortIndex.push_back(vPairs[k].first);
    }
}

void C_DataJP::vRankAll(const std::string& sSortItem) {
    // Every row first gets the rank after the last, 6 in a list of 5. The loop below replaces it
    // in m_vAll only, so shown rows keep it until vRankShown runs.
    for (auto* v : {&m_vShown, &m_vAll, &m_vWork})
        for (T_JpTableRecord& r : *v) vJpSetRank(r, v->size() + 1);
    const auto vPairs = vJpRanked(m_vAll, sSortItem);
    m_sSortItem = sSortItem;
    for (size_t k = 0; k < vPairs.size(); ++k) vJpSetRank(m_vAll[static_cast<size_t>(vPairs[k].first)], k + 1);
}

void C_DataJP::vApplyFilters() {
    if (!m_pGrid || !m_bFilterSwitch) return;
    // Comes before the filters because a filter on 名次 reads the rank this call writes.
    vRankAll(m_sSortItem);
    for (const T_JpFilter& f : m_vFilters) {
        C_GridView::I_Item* pItem = pFindItem(f.sBinding);
        for (T_JpTableRecord& r : m_vAll) {
            if (r.byMark != 1) continue;
            // Every column gives its sort value; 名次 its rank over all rows.
            const double v = pItem ? pItem->dGetValue(&r) : 0.0;
            // Both bounds are inclusive and an empty text leaves its side open: with 5 and 10 as
            // bounds, 5 and 10 pass and 10.5 fails. A row has to pass every filter.
            const bool bUnder = f.sMax.empty() || !(v > std::atof(f.sMax.c_str()));
            const bool bOver = f.sMin.empty() || !(v < std::atof(f.sMin.c_str()));
            if (!(bUnder && bOver)) r.byMark = 0;
        }
    }
    m_vWork.clear();
    for (T_JpTableRecord& r : m_vAll) {
        // A failed row gets its mark back for the next pass. It also stays in m_vAll, so a wider
        // filter can bring it back.
        if (r.byMark == 1) m_vWork.push_back(r);
        else r.byMark = 1;
    }
    m_vShown = m_vWork;
    m_pGrid->m_pEntity->bNeedLayout = 1;
    // Has to follow the new m_vShown, since the old index counts into the former rows. It also
    // renumbers: a row ranked 7 among all can become 1 among the shown.
    vRankShown(m_sSortItem);
    m_pGrid->vDraw();
    // A pass without filters has just restored all rows, so the next ones can be skipped until the
    // switch is set again.
    if (m_vFilters.empty()) m_bFilterSwitch = false;
}

// Each view builds its own item objects, but all of them read the current position of the shared
// table.
C_DataJPOne::C_DataJPOne(C_DataJP* pData) : C_RecordTableView(pData, false) { vBuildJpColumns(*this, *pData); }

C_DataJPTwo::C_DataJPTwo(C_DataJP* pData) : C_RecordTableView(pData, true) { vBuildJpColumns(*this, *pData); }

}  // namespace N_TableJP
