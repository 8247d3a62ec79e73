/*
 * Keeps records and tick series in two maps by commodity key, which a test fills by hand, and
 * gives out data handles that point into those maps instead of copying. A field is read through an
 * item registered in one of the two info classes: the item casts the handle back to this header's
 * own type and reads the record or row behind it. New ticks are noticed by comparing a series'
 * counter with the value the handle last saw. The maps' entries must therefore outlive the handles
 * made from them.
 */
#pragma once
// A kernel of the tick chart's tests and benchmarks: current-status records
// of named integer fields (with a session table) and tick rows of a fixed
// layout, each row readable or not, with a counter that the tick data's
// update test reads; and a kernel list that the commodity look-ups search.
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
#include "screens/tick/TickChartData.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace chartfix {

// Tick fields, in layout order.
enum E_Field { F_TIME, F_PRICE, F_VOLUME, F_TRADE_TIME, F_AMOUNT, F_BID, F_ASK, F_COUNT };
// The index is an E_Field value: T_TickItem(i) takes its name from here and its value from
// T_Row::a[i], so a field that is added or moved has to change in both lists together.
inline const char* const kaszFields[F_COUNT] = {"時間", "成交價", "成交量", "成交時間", "總成交金額", "委買價", "委賣價"};

struct T_Row {
    std::array<int, F_COUNT> a{};
    // When false, bHasTickAt refuses the row, but iGetCount still counts it and the items still
    // return its values.
    bool bReadable = true;
    // Keyed by E_Field and read only by llGetInt64. A total such as 3000000000, too large for
    // int32_t, goes here, while iGetInt32 keeps returning the entry in a.
    std::map<int, int64_t> mWide;     // 64-bit values of fields
    std::map<int, double> mDouble;    // double values of fields
};

struct T_Record {
    std::map<std::string, int32_t> mValues;
    // Opening and closing time in seconds of the day: 09:00 to 13:30 is {32400, 48600}.
    std::vector<std::pair<int, int>> vSessions;
    bool bValid = true;
};

struct T_Ticks {
    std::vector<T_Row> vRows;
    int iCounter = 0;  // moved by the test when ticks arrive
    std::string sRange;
    // Appends a row with time and price (and the other fields 0).
    void vAdd(int iTime, int iPrice, int iVolume = 1) {
        T_Row r;
        r.a[F_TIME] = iTime;
        r.a[F_PRICE] = iPrice;
        r.a[F_VOLUME] = iVolume;
        vRows.push_back(r);
        // Whoever pushes into vRows directly has to raise the counter too, or bHasChanged stays
        // false and the new rows go unnoticed.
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
    // The clone shares the series but starts from the counter as it is now. If this handle last
    // saw 3 and the counter is 5, this handle still reports a change and the clone does not.
    N_ApKernel::T_TickData* pClone() const override { return new T_TickData(m_p); }
    void vLock() override { ++m_iLocks; }
    void vUnlock() override {}
    int iGetCount() override { return static_cast<int>(m_p->vRows.size()); }
    // Asking uses the change up: a second call without new ticks returns false, and ten rows added
    // between two calls count as one change.
    bool bHasChanged() override {
        const bool b = m_p->iCounter != m_iSeen;
        m_iSeen = m_p->iCounter;
        return b;
    }
    bool bHasTickAt(int i) override { return i >= 0 && i < iGetCount() && m_p->vRows[size_t(i)].bReadable; }
    void vSetRange(const char* psz) override {
        N_ApKernel::T_TickData::vSetRange(psz);
        if (psz) m_p->sRange = psz;
    }
    T_Ticks* m_p;
    int m_iSeen;
    int m_iLocks = 0;
};

struct T_IntItem : N_ApKernel::T_StructItemPrepareTableInt32 {
    explicit T_IntItem(const std::string& s) : T_StructItemPrepareTableInt32(s) {}
    static T_Record& rOf(N_ApKernel::T_Data* p) { return *static_cast<T_Data*>(p)->m_p; }
    // The look-up by operator[] gives 0 for a name the test never set, and leaves that 0 in the
    // record.
    int32_t iGetInt32(N_ApKernel::T_Data* p) override { return rOf(p).mValues[m_sName]; }
    int64_t llGetInt64(N_ApKernel::T_Data* p) override { return rOf(p).mValues[m_sName]; }
    double dGetDouble(N_ApKernel::T_Data* p) override { return rOf(p).mValues[m_sName]; }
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

inline const char* const kaszCurFields[] = {"名稱", "參考價", "開盤價", "最高價", "最低價", "成交價", "總成交量",
                                            "小數位數", "漲停價", "跌停價", "交易日", "總成交金額"};

struct C_CurInfo : N_ApKernel::C_CurStatusStructInfo {
    C_CurInfo() {
        for (const char* p : kaszCurFields) iAddItem(std::make_unique<T_IntItem>(p));
        iAddItem(std::make_unique<T_SessionItem>());
    }
};

struct T_TickItem : N_ApKernel::T_TickStructItem {
    explicit T_TickItem(int i) : T_TickStructItem(kaszFields[i], "Int32"), m_i(i) {}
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

struct C_TickInfo : N_ApKernel::C_TickStructInfo {
    C_TickInfo() {
        for (int i = 0; i < F_COUNT; ++i) iAddItem(std::make_unique<T_TickItem>(i));
    }
};

class C_Kernel : public N_ApKernel::C_Kernel {
public:
    C_Kernel() : N_ApKernel::C_Kernel("上市", 0, "TW") {
        m_pCurStatusInfo = std::make_shared<C_CurInfo>();
        m_pTickInfo = std::make_shared<C_TickInfo>();
    }
    using N_ApKernel::C_Kernel::bHasCommodity;
    using N_ApKernel::C_Kernel::pNewCurStatusData;
    using N_ApKernel::C_Kernel::pNewTickData;
    bool bHasCommodity(const T_StockInfoKeys& k) override { return m_mRecords.count(k) > 0; }
    // Null for a key without a record. The handle keeps the address of the map's entry, which
    // stays valid when other stocks are added later but not when this one is erased.
    N_ApKernel::T_Data* pNewCurStatusData(const T_StockInfoKeys& k) override {
        auto it = m_mRecords.find(k);
        return it == m_mRecords.end() ? nullptr : new T_Data(&it->second);
    }
    // Ticks are looked up apart from records, so a stock that bHasCommodity accepts can still have
    // no tick data and give null here. The name argument plays no part.
    N_ApKernel::T_TickData* pNewTickData(const T_StockInfoKeys& k, const char*) override {
        auto it = m_mSeries.find(k);
        return it == m_mSeries.end() ? nullptr : new T_TickData(&it->second);
    }
    void vProcessPacket(const uint8_t*, int) override {}
    void vRoutine() override {}
    std::map<T_StockInfoKeys, T_Record> m_mRecords;
    std::map<T_StockInfoKeys, T_Ticks> m_mSeries;
};

class C_Manager : public N_ApKernel::C_ApKernel {
public:
    void vAdd(N_ApKernel::C_Kernel* p) { m_vKernels.push_back(p); }
};

inline T_StockInfoKeys tKey(uint16_t wKind, uint16_t wCode) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, wKind, wCode);
    return k;
}

}  // namespace chartfix
