#pragma once
// The one fake kernel of the tick tests and benchmarks: current-status
// records of named integer fields (with a name text and a session table) and
// tick rows of a chosen layout, each row readable or not, with a counter that
// the tick data's update test reads; the ticks of the kind "期貨委買賣量" are
// kept apart. The layouts and their row helpers live in TickChartKernel.h
// (the chart's stocks) and FutureTickKernel.h (the futures contracts).
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/StockInfoKeys.h"
#include "kernel/ApKernel.h"
#include "kernel/Commodity.h"
#include "kernel/CurStatusStructInfo.h"
#include "kernel/CurStatusStructItem.h"
#include "kernel/Data.h"
#include "kernel/Kernel.h"
#include "kernel/KernelLookup.h"
#include "kernel/TickData.h"
#include "kernel/TickStructInfo.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tickfake {

constexpr int kMaxFields = 12;

struct T_Row {
    std::array<int, kMaxFields> a{};
    bool bReadable = true;
    std::map<int, int64_t> mWide;   // 64-bit values of fields
    std::map<int, double> mDouble;  // double values of fields
};

struct T_Record {
    std::map<std::string, int32_t> mValues;
    std::vector<std::pair<int, int>> vSessions;
    std::string sName;
    bool bValid = true;
};

struct T_Ticks {
    std::vector<T_Row> vRows;
    int iCounter = 0;  // moved when ticks arrive
    std::string sRange;               // the last text given to the tick data
    std::vector<std::string> vTexts;  // every day range and back-fill mode, in order
    void vPush(const T_Row& r) {
        vRows.push_back(r);
        ++iCounter;
    }
};

struct T_Data : N_ApKernel::T_Data {
    explicit T_Data(T_Record* p) : m_p(p) {}
    N_ApKernel::T_Data* pClone() const override { return new T_Data(m_p); }
    bool bIsValid() override { return m_p->bValid; }
    T_Record* m_p;
};

struct T_TickData : N_ApKernel::T_TickData {
    // New ticks are those that arrive after the handle was made.
    explicit T_TickData(T_Ticks* p) : N_ApKernel::T_TickData("Tick"), m_p(p), m_iSeen(p->iCounter) {}
    N_ApKernel::T_TickData* pClone() const override { return new T_TickData(m_p); }
    void vLock() override { ++m_iLocks; }
    void vUnlock() override {}
    int iGetCount() override { return static_cast<int>(m_p->vRows.size()); }
    bool bHasChanged() override {
        const bool b = m_p->iCounter != m_iSeen;
        m_iSeen = m_p->iCounter;
        return b;
    }
    bool bHasTickAt(int i) override { return i >= 0 && i < iGetCount() && m_p->vRows[size_t(i)].bReadable; }
    void vSetRange(const char* psz) override {
        N_ApKernel::T_TickData::vSetRange(psz);
        if (!psz) return;
        m_p->sRange = psz;
        m_p->vTexts.emplace_back(psz);
    }
    T_Ticks* m_p;
    int m_iSeen;
    int m_iLocks = 0;
};

struct T_IntItem : N_ApKernel::T_StructItemPrepareTableInt32 {
    explicit T_IntItem(const std::string& s) : T_StructItemPrepareTableInt32(s) {}
    static T_Record& rOf(N_ApKernel::T_Data* p) { return *static_cast<T_Data*>(p)->m_p; }
    int32_t iGetInt32(N_ApKernel::T_Data* p) override { return rOf(p).mValues[m_sName]; }
    int64_t llGetInt64(N_ApKernel::T_Data* p) override { return rOf(p).mValues[m_sName]; }
    double dGetDouble(N_ApKernel::T_Data* p) override { return rOf(p).mValues[m_sName]; }
};

struct T_NameItem : N_ApKernel::T_CurStatusStructItem {
    T_NameItem() : T_CurStatusStructItem("名稱", "String") {}
    std::string sGetString(N_ApKernel::T_Data* p, const std::string&) override { return T_IntItem::rOf(p).sName; }
};

struct T_SessionItem : N_ApKernel::T_CurStatusStructItem {
    T_SessionItem() : T_CurStatusStructItem("開收盤時間", N_ApKernel::kszTypeTable) {}
    void vGetTable(N_ApKernel::T_Data* p, C_DataSetTable& t) override {
        C_DataSetTable tEmpty;
        t = tEmpty;
        C_DataSetTableRef(&t).bAddInt32Column("開盤時間");
        C_DataSetTableRef(&t).bAddInt32Column("收盤時間");
        C_DataSetRow r = t.tBegin();
        for (auto [o, c] : T_IntItem::rOf(p).vSessions) {
            r.vAppendRow();
            r.tGetCell("開盤時間").vSetInt32(o);
            r.tGetCell("收盤時間").vSetInt32(c);
        }
    }
};

// Current-status layout: an optional name text, the integer fields, the sessions.
struct C_CurInfo : N_ApKernel::C_CurStatusStructInfo {
    C_CurInfo(const std::vector<std::string>& vInts, bool bNameText) {
        if (bNameText) iAddItem(std::make_unique<T_NameItem>());
        for (const std::string& s : vInts) iAddItem(std::make_unique<T_IntItem>(s));
        iAddItem(std::make_unique<T_SessionItem>());
    }
};

struct T_TickItem : N_ApKernel::T_TickStructItem {
    T_TickItem(const char* pszName, int i) : T_TickStructItem(pszName, "Int32"), m_i(i) {}
    const T_Row* pRow(N_ApKernel::T_TickData* p, int r) {
        auto& v = static_cast<T_TickData*>(p)->m_p->vRows;
        return r >= 0 && r < int(v.size()) ? &v[size_t(r)] : nullptr;
    }
    int32_t iGetInt32(N_ApKernel::T_TickData* p, int r) override {
        const T_Row* q = pRow(p, r);
        return q ? q->a[size_t(m_i)] : 0;
    }
    int64_t llGetInt64(N_ApKernel::T_TickData* p, int r) override {
        const T_Row* q = pRow(p, r);
        if (!q) return 0;
        auto it = q->mWide.find(m_i);
        return it != q->mWide.end() ? it->second : q->a[size_t(m_i)];
    }
    double dGetDouble(N_ApKernel::T_TickData* p, int r) override {
        const T_Row* q = pRow(p, r);
        if (!q) return 0;
        auto it = q->mDouble.find(m_i);
        return it != q->mDouble.end() ? it->second : double(q->a[size_t(m_i)]);
    }
    int m_i;
};

// Tick layout: the field names in row order.
struct C_TickInfo : N_ApKernel::C_TickStructInfo {
    C_TickInfo(const char* const* ppszNames, int n) {
        for (int i = 0; i < n && i < kMaxFields; ++i) iAddItem(std::make_unique<T_TickItem>(ppszNames[i], i));
    }
};

// A kernel of records of type R and tick stores of type K (both made from
// the types above, with the layout's own helpers).
template <class R, class K>
class C_Kernel : public N_ApKernel::C_Kernel {
public:
    C_Kernel(const char* pszName, const std::vector<std::string>& vCurInts, bool bNameText,
             const char* const* ppszTick, int nTick)
        : N_ApKernel::C_Kernel(pszName, 0, "TW") {
        m_pCurStatusInfo = std::make_shared<C_CurInfo>(vCurInts, bNameText);
        m_pTickInfo = std::make_shared<C_TickInfo>(ppszTick, nTick);
    }
    using N_ApKernel::C_Kernel::bHasCommodity;
    using N_ApKernel::C_Kernel::pNewCurStatusData;
    using N_ApKernel::C_Kernel::pNewTickData;
    bool bHasCommodity(const T_StockInfoKeys& k) override { return m_mRecords.count(k) > 0; }
    N_ApKernel::T_Data* pNewCurStatusData(const T_StockInfoKeys& k) override {
        auto it = m_mRecords.find(k);
        return it == m_mRecords.end() ? nullptr : new T_Data(&it->second);
    }
    N_ApKernel::T_TickData* pNewTickData(const T_StockInfoKeys& k, const char* pszKind) override {
        auto& m = pszKind && std::string(pszKind) == "期貨委買賣量" ? m_mOrders : m_mSeries;
        auto it = m.find(k);
        return it == m.end() ? nullptr : new T_TickData(&it->second);
    }
    void vProcessPacket(const uint8_t*, int) override {}
    void vRoutine() override {}
    std::map<T_StockInfoKeys, R> m_mRecords;
    std::map<T_StockInfoKeys, K> m_mSeries;  // the default ticks
    std::map<T_StockInfoKeys, K> m_mOrders;  // the ticks "期貨委買賣量"
};

// The kernel list that the commodity look-ups search.
class C_Manager : public N_ApKernel::C_ApKernel {
public:
    void vAdd(N_ApKernel::C_Kernel* p) { m_vKernels.push_back(p); }
};

}  // namespace tickfake
