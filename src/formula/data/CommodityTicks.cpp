// The commodity service's tick slots over the calling thread's tick list,
// and its current records over the old current-record tables and the
// update counters.
#include "formula/data/CommodityService.h"
#include "formula/data/CommodityTicks.h"

#include "display/DrawApi.h"
#include "kernel/Commodity.h"
#include "kernel/UpdateCounters.h"
#include "shell/AppAccessors.h"
#include "tickfile/TickList.h"

#include <cstring>
#include <memory>

namespace N_FormulaData {

namespace {

// The adapter borrows the list and never deletes it, so whoever owns the list must keep it alive
// for as long as the adapter is used. Every call goes straight through; the adapter keeps no state
// besides the pointer.
class C_TickListAdapter final : public I_ServiceTickList {
public:
    explicit C_TickListAdapter(NTick::NKernel::C_TickList* p) : m_p(p) {}
    bool bSetCommodity(const T_CommodityLocator& t) override { return m_p->bSetCommodity(t); }
    void vStop() override { m_p->vStop(); }
    int32_t iLastCount() override { return m_p->iLastCount(); }
    NTick::NKernel::T_ONETICK tGetTick(int32_t i) override { return m_p->pGetTick(i); }
    T_StockInfoKeys tFollowed() override { return m_p->rCommodity().tKey; }

private:
    NTick::NKernel::C_TickList* m_p;
};

// A thread that runs no screen keeps its own list (and its adapter).
struct T_OwnTickList {
    // The list must stay declared before the adapter, whose initializer takes its address. That
    // address also ties the pair to one place in memory: a moved or copied struct would hold an
    // adapter that still points into the old one.
    NTick::NKernel::C_TickList oList;
    C_TickListAdapter oAdapter{&oList};
};

class C_ProgramRecords final : public I_ServiceRecords {
public:
    int32_t iKindCount(int32_t iKind) override { return iGetOldKindCount(iKind); }
    const uint8_t* pCurRecordRow(int32_t iKind, int32_t iRow) override { return pGetOldCurRecord(iKind, iRow); }
    // False leaves the caller's array untouched. The bytes are loaded one by one, so a row being
    // counted meanwhile can come out as a mix of older and newer bytes; each single byte is whole.
    bool bCounterRow(const T_CommodityLocator& t, std::array<uint8_t, 30>& a) override {
        const T_UpdateCounterRow* p = pStored(t);
        if (!p) return false;
        // The counting thread bumps each byte with relaxed atomic stores.
        for (size_t i = 0; i < a.size(); ++i) a[i] = __atomic_load_n(&p->aby[i], __ATOMIC_RELAXED);
        return true;
    }
    // False means either that the selected byte is equal or that the locator has no table, so a
    // caller cannot tell the two apart.
    bool bCounterChanged(const T_CommodityLocator& t, const std::array<uint8_t, 30>& a, int iMask) override {
        C_UpdateCounterTable* pTable = g_pUpdateCounters ? g_pUpdateCounters->pGetTable(t) : nullptr;
        if (!pTable) return false;
        T_UpdateCounterRow r;
        std::memcpy(r.aby, a.data(), a.size());
        return pTable->bFieldChanged(t.iCurrentRow, r, iMask);
    }

private:
    static const T_UpdateCounterRow* pStored(const T_CommodityLocator& t) {
        C_UpdateCounterTable* pTable = g_pUpdateCounters ? g_pUpdateCounters->pGetTable(t) : nullptr;
        return pTable ? pTable->pRow(t.iCurrentRow) : nullptr;
    }
};

}  // namespace

C_ThreadTickLists& rProgramTickLists() {
    static C_ThreadTickLists s_lists(C_ThreadTickLists::T_Hooks{
        [] { return pCurrentScreen() != nullptr; },
        [] { return iGetCurrentScreenIndex(); },
        [](int i) -> I_ServiceTickList* {
            // One adapter per screen list, made when first asked.
            thread_local std::unique_ptr<C_TickListAdapter> t_pAdapter;
            // The adapter is reused while the thread keeps asking for the same list. When the list
            // differs, the old adapter is destroyed, so a pointer from an earlier call must not be
            // kept across a change of list.
            thread_local NTick::NKernel::C_TickList* t_pFor = nullptr;
            NTick::NKernel::C_TickList* p = NTick::NKernel::pTickListOf(i);
            if (!p) return nullptr;
            if (p != t_pFor) {
                t_pAdapter = std::make_unique<C_TickListAdapter>(p);
                t_pFor = p;
            }
            return t_pAdapter.get();
        },
        []() -> I_ServiceTickList* {
            // The list is made at the thread's first call and destroyed when that thread ends; the
            // returned pointer must not outlive the thread.
            thread_local std::unique_ptr<T_OwnTickList> t_pOwn;
            if (!t_pOwn) t_pOwn = std::make_unique<T_OwnTickList>();
            return &t_pOwn->oAdapter;
        }});
    return s_lists;
}

I_ServiceRecords& rProgramServiceRecords() {
    static C_ProgramRecords s_records;
    return s_records;
}

// One differing mask is enough, because the whole row is copied and not just the byte that
// differed. The row is read into a local array first, so a failed read leaves the caller's record
// as it was.
bool bGetCommodityInfoRecord(const T_CommodityLocator& t, std::array<uint8_t, 30>& aRecord, I_ServiceRecords& r) {
    for (int iMask : {0x100, 0x80, 0x40, 8, 4}) {
        if (!r.bCounterChanged(t, aRecord, iMask)) continue;
        std::array<uint8_t, 30> a;
        if (!r.bCounterRow(t, a)) return false;
        aRecord = a;
        return true;
    }
    return false;
}

bool bGetCommodityInfoRecord(const C_Commodity& c, std::array<uint8_t, 30>& aRecord, I_ServiceRecords* p) {
    return bGetCommodityInfoRecord(c.rLocator(), aRecord, p ? *p : rProgramServiceRecords());
}

I_ServiceRecords& C_PLOV_STOCK_SERVICE::rRecords() { return m_pRecords ? *m_pRecords : rProgramServiceRecords(); }

bool bTickListOnCommodity(I_ServiceTickList* pList, const C_Commodity& rCommodity) {
    return pList && pList->tFollowed() == rCommodity.rLocator().tKey;
}

// Gives the calling thread's list only while it follows this commodity. The tick slots below go
// through here, so they neither read nor stop a list that has moved on to another commodity.
I_ServiceTickList* C_PLOV_STOCK_SERVICE::pListOn(const C_Commodity& c) {
    I_ServiceTickList* p = (m_pTickLists ? *m_pTickLists : rProgramTickLists()).pCallingList();
    return bTickListOnCommodity(p, c) ? p : nullptr;
}

bool C_PLOV_STOCK_SERVICE::bWatchTicks(const C_Commodity& c) {
    I_ServiceTickList* p = (m_pTickLists ? *m_pTickLists : rProgramTickLists()).pCallingList();
    return p && p->bSetCommodity(c.rLocator());
}

void C_PLOV_STOCK_SERVICE::vStopTicks(const C_Commodity& c) {
    if (I_ServiceTickList* p = pListOn(c)) p->vStop();
}

NTick::NKernel::T_ONETICK C_PLOV_STOCK_SERVICE::pGetTick(const C_Commodity& c, int32_t i) {
    I_ServiceTickList* p = pListOn(c);
    if (!p) throw EXP_CommodityService();
    return p->tGetTick(i);
}

// A last count of 41 gives 42 ticks, and -1 gives 0.
int32_t C_PLOV_STOCK_SERVICE::iGetTickCount(const C_Commodity& c) {
    I_ServiceTickList* p = pListOn(c);
    return p ? p->iLastCount() + 1 : 0;
}

const uint8_t* pCurRecordOf(const T_CommodityLocator& t, I_ServiceRecords& r) {
    const int32_t iKind = t.iGetKind();
    if (t.iRow < 0 || t.iRow >= r.iKindCount(iKind)) return nullptr;
    // The rows kept here start at the record's values (T_CUR_STATUS): the
    // leading word an old table row carried before them is not kept.
    return r.pCurRecordRow(iKind, t.iCurrentRow);
}

const uint8_t* C_PLOV_STOCK_SERVICE::pGetCurRecord(const C_Commodity& c) { return pCurRecordOf(c.rLocator(), rRecords()); }

// The price is bytes 4-7 of the record, copied out because the row pointer promises no alignment
// for an int32. A stored 12345 gives 123.45. A result of 0 can be a missing record as well as a
// stored zero.
double dCurPriceOf(const T_CommodityLocator& t, I_ServiceRecords& r) {
    const uint8_t* p = pCurRecordOf(t, r);
    if (!p) return 0;
    int32_t i = 0;
    std::memcpy(&i, p + 4, sizeof i);
    return i / 100.0;
}

double C_PLOV_STOCK_SERVICE::dGetCurPrice(const C_Commodity& c) { return dCurPriceOf(c.rLocator(), rRecords()); }

// The return value is 0 whenever there is one; refusal is reported by the exception alone.
int C_PLOV_STOCK_SERVICE::vCheckServed(const C_Commodity& c) {
    if (c.oGetCurStatusPtr().bEmpty()) throw EXP_CommodityService();
    return 0;
}

}  // namespace N_FormulaData
