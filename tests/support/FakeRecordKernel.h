/*
 * A test writes records and tick series straight into the kernel's maps, and the kernel answers a
 * lookup with a new data object that points into them. The layout items take such an object, cast
 * it back to the fake type and read one field, so a change to a record shows at once through data
 * handed out earlier. Data objects hold plain pointers and must not be used after the kernel or
 * the map entry is gone. Several items share a name but return different values, which reveals the
 * item a lookup by name picked.
 */
#pragma once
// A kernel with records of its own and both layouts, for the handles and
// the commodity objects: a fixed current-status layout over plain records,
// a tick layout over a vector of ticks, and counters of what the handles did.
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "kernel/CurStatusStructInfo.h"
#include "kernel/Data.h"
#include "kernel/Kernel.h"
#include "kernel/TickData.h"
#include "kernel/TickStructInfo.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct T_FakeRecord {
    std::string sCode;
    std::string sName;
    int32_t iPrice = 0;
    int32_t iVolume = 0;
    int64_t llAmount = 0;
    double dRatio = 0.0;
    bool bValid = true;
};

struct T_FakeTick {
    int32_t iTime = 0;
    int32_t iPrice = 0;
};

// The lock counters sit here and not in the tick data, so locks and unlocks made through a handle
// and its clones add up in one place and can be compared at the end.
struct T_FakeSeries {
    std::vector<T_FakeTick> vToday;
    std::vector<T_FakeTick> vPrevious;
    int iLocks = 0;
    int iUnlocks = 0;
};

class C_FakeRecordKernel;

// A view of a record, not a copy: it does not own m_pRecord, and a clone points at the same
// record. The pointer must not be null, as no method checks it.
struct T_FakeData : N_ApKernel::T_Data {
    explicit T_FakeData(T_FakeRecord* p) : m_pRecord(p) {}
    T_Data* pClone() const override { return new T_FakeData(m_pRecord); }
    bool bIsValid() override { return m_pRecord->bValid; }
    const char* szGetCode() override { return m_pRecord->sCode.c_str(); }
    int32_t lGetLast() override { return m_pRecord->iPrice; }
    T_FakeRecord* m_pRecord;
};

// Also a view, over one of the two lists of a series. A clone shares the series and keeps the
// range, so it reads the same list.
struct T_FakeTickData : N_ApKernel::T_TickData {
    T_FakeTickData(T_FakeSeries* p, const std::string& sRange) : T_TickData("上市Tick", sRange), m_pSeries(p) {}
    T_TickData* pClone() const override { return new T_FakeTickData(m_pSeries, m_sRange); }
    // Counts the call and locks nothing, so it gives no protection between threads.
    void vLock() override { ++m_pSeries->iLocks; }
    void vUnlock() override { ++m_pSeries->iUnlocks; }
    int iGetCount() override { return static_cast<int>(rTicks().size()); }
    bool bHasChanged() override { return false; }
    bool bHasTickAt(int i) override { return i >= 0 && i < iGetCount(); }
    const std::vector<T_FakeTick>& rTicks() const {
        // Any range text other than the previous one reads today's ticks.
        return m_sRange == N_ApKernel::kszRangePrevious ? m_pSeries->vPrevious : m_pSeries->vToday;
    }
    T_FakeSeries* m_pSeries;
};

namespace N_FakeItems {

using N_ApKernel::T_Data;

// The cast is unchecked, so these items work only on data made as T_FakeData, such as this
// kernel's.
inline T_FakeRecord& rOf(T_Data* p) { return *static_cast<T_FakeData*>(p)->m_pRecord; }

struct T_Code : N_ApKernel::T_CurStatusStructItem {
    explicit T_Code(const char* pszName) : T_CurStatusStructItem(pszName, N_ApKernel::kszTypeString) {}
    // The default text is ignored, so an empty code comes back empty, unlike the name item, which
    // falls back to the default.
    std::string sGetString(T_Data* p, const std::string&) override { return rOf(p).sCode; }
};
struct T_Name : N_ApKernel::T_CurStatusStructItem {
    T_Name() : T_CurStatusStructItem("名稱", N_ApKernel::kszTypeString) {}
    std::string sGetString(T_Data* p, const std::string& sDefault) override {
        return rOf(p).sName.empty() ? sDefault : rOf(p).sName;
    }
};
struct T_Price : N_ApKernel::T_StructItemPrepareTableInt32 {
    T_Price() : T_StructItemPrepareTableInt32("成交價") {}
    int32_t iGetInt32(T_Data* p) override { return rOf(p).iPrice; }
};
// Two items share "總量": lookups by name find the later one (volume x 10).
struct T_VolumeA : N_ApKernel::T_StructItemPrepareTableInt32 {
    T_VolumeA() : T_StructItemPrepareTableInt32("總量") {}
    int32_t iGetInt32(T_Data* p) override { return rOf(p).iVolume; }
};
struct T_VolumeB : N_ApKernel::T_StructItemPrepareTableInt32 {
    T_VolumeB() : T_StructItemPrepareTableInt32("總量") {}
    // With a volume of 7 the earlier item gives 7 and this one 70, so the value tells which of the
    // two was found.
    int32_t iGetInt32(T_Data* p) override { return rOf(p).iVolume * 10; }
};
struct T_Amount : N_ApKernel::T_CurStatusStructItem {
    T_Amount() : T_CurStatusStructItem("成交金額", N_ApKernel::kszTypeInt64) {}
    int64_t llGetInt64(T_Data* p) override { return rOf(p).llAmount; }
};
struct T_Ratio : N_ApKernel::T_CurStatusStructItem {
    T_Ratio() : T_CurStatusStructItem("比率", N_ApKernel::kszTypeDouble) {}
    double dGetDouble(T_Data* p) override { return rOf(p).dRatio; }
};
struct T_Times : N_ApKernel::T_CurStatusStructItem {
    T_Times() : T_CurStatusStructItem("開收盤時間", N_ApKernel::kszTypeTable) {}
    void vGetTable(T_Data*, C_DataSetTable& t) override {
        C_DataSetTable tEmpty;
        // Assigning an empty table first drops columns and rows the caller's table may already
        // hold, so repeated calls do not pile up. The columns are then added before the row, whose
        // cells are addressed by column name.
        t = tEmpty;
        C_DataSetTableRef(&t).bAddInt32Column("開盤時間");
        C_DataSetTableRef(&t).bAddInt32Column("收盤時間");
        C_DataSetRow r = t.tBegin();
        r.vAppendRow();
        r.tGetCell("開盤時間").vSetInt32(32400);
        r.tGetCell("收盤時間").vSetInt32(48600);
    }
};

struct T_TickTime : N_ApKernel::T_TickStructItem {
    T_TickTime() : T_TickStructItem("時間", N_ApKernel::kszTypeInt32) {}
    int32_t iGetInt32(N_ApKernel::T_TickData* p, int r) override {
        auto& v = static_cast<T_FakeTickData*>(p)->rTicks();
        // A row outside the list gives 0 instead of failing, so a caller cannot tell it from a
        // tick whose time is 0; bHasTickAt can.
        return r >= 0 && r < int(v.size()) ? v[size_t(r)].iTime : 0;
    }
};
// Two tick items share "成交價": the tick layout finds the earlier one.
struct T_TickPrice : N_ApKernel::T_TickStructItem {
    // The scale marks the item: a price of 12 reads as 12 with scale 1 and as 1200 with scale 100.
    explicit T_TickPrice(int iScale) : T_TickStructItem("成交價", N_ApKernel::kszTypeInt32), m_iScale(iScale) {}
    int32_t iGetInt32(N_ApKernel::T_TickData* p, int r) override {
        auto& v = static_cast<T_FakeTickData*>(p)->rTicks();
        return r >= 0 && r < int(v.size()) ? v[size_t(r)].iPrice * m_iScale : 0;
    }
    int m_iScale;
};

}  // namespace N_FakeItems

// Field order: 0 代碼, 1 輸入碼, 2 名稱, 3 成交價, 4 總量 (A), 5 總量 (B),
// 6 成交金額, 7 比率, 8 開收盤時間.
class C_FakeCurStatusStructInfo : public N_ApKernel::C_CurStatusStructInfo {
public:
    C_FakeCurStatusStructInfo() {
        // The order of these calls fixes the field numbers listed above. An item added in the
        // middle would shift the later ones, and swapping the two volume items would change which
        // value a lookup by name returns.
        iAddItem(std::make_unique<N_FakeItems::T_Code>("代碼"));
        iAddItem(std::make_unique<N_FakeItems::T_Code>("輸入碼"));
        iAddItem(std::make_unique<N_FakeItems::T_Name>());
        iAddItem(std::make_unique<N_FakeItems::T_Price>());
        iAddItem(std::make_unique<N_FakeItems::T_VolumeA>());
        iAddItem(std::make_unique<N_FakeItems::T_VolumeB>());
        iAddItem(std::make_unique<N_FakeItems::T_Amount>());
        iAddItem(std::make_unique<N_FakeItems::T_Ratio>());
        iAddItem(std::make_unique<N_FakeItems::T_Times>());
    }
};

// Field order: 0 時間, 1 成交價 (x1), 2 成交價 (x100).
class C_FakeTickStructInfo : public N_ApKernel::C_TickStructInfo {
public:
    C_FakeTickStructInfo() {
        iAddItem(std::make_unique<N_FakeItems::T_TickTime>());
        // The unscaled price comes first, so a lookup that finds the earlier item gives the plain
        // price.
        iAddItem(std::make_unique<N_FakeItems::T_TickPrice>(1));
        iAddItem(std::make_unique<N_FakeItems::T_TickPrice>(100));
    }
};

class C_FakeRecordKernel : public N_ApKernel::C_Kernel {
public:
    explicit C_FakeRecordKernel(const char* pszName = "上市", uint16_t wMarket = 0, const char* pszRegion = "TW",
                                bool bLayouts = true)
        : C_Kernel(pszName, wMarket, pszRegion) {
        // With bLayouts false neither layout is assigned here, and both pointers keep what the
        // base class gave them.
        if (bLayouts) {
            m_pCurStatusInfo = std::make_shared<C_FakeCurStatusStructInfo>();
            m_pTickInfo = std::make_shared<C_FakeTickStructInfo>();
        }
    }
    using C_Kernel::bHasCommodity;
    using C_Kernel::pNewCurStatusData;
    using C_Kernel::pNewTickData;

    // Lookups by key and by name use separate maps. A commodity reachable both ways needs an entry
    // in each, and those are two records: changing one does not change the other.
    bool bHasCommodity(const T_StockInfoKeys& k) override { return m_mRecords.count(k) > 0; }
    bool bHasCommodity(const T_NameID& t) override { return m_mByName.count(t.sName) > 0; }
    N_ApKernel::T_Data* pNewCurStatusData(const T_StockInfoKeys& k) override {
        // Counts each request by key, including those that find nothing; requests by name are not
        // counted.
        ++m_iDataMade;
        auto it = m_mRecords.find(k);
        // The address of a map entry stays valid while other entries are added, but erasing this
        // one leaves the data object dangling.
        return it == m_mRecords.end() ? nullptr : new T_FakeData(&it->second);
    }
    N_ApKernel::T_Data* pNewCurStatusData(const T_NameID& t) override {
        auto it = m_mByName.find(t.sName);
        return it == m_mByName.end() ? nullptr : new T_FakeData(&it->second);
    }
    // The range text passed in is ignored; m_sRange decides which list the new tick data reads.
    N_ApKernel::T_TickData* pNewTickData(const T_StockInfoKeys& k, const char*) override {
        auto it = m_mSeries.find(k);
        return it == m_mSeries.end() ? nullptr : new T_FakeTickData(&it->second, m_sRange);
    }
    N_ApKernel::T_TickData* pNewTickData(const T_NameID& t) override {
        auto it = m_mSeriesByName.find(t.sName);
        return it == m_mSeriesByName.end() ? nullptr : new T_FakeTickData(&it->second, m_sRange);
    }
    void vProcessPacket(const uint8_t*, int) override {}
    void vRoutine() override {}
    T_StockInfoKeys GetKeyByText(const char* pszField, const char* pszText) override {
        // Logged as "field=text" before the search, so misses are noted too. The search compares
        // the text with the record's code whatever field was named, takes the first match in key
        // order, and returns a default key if there is none.
        m_vAsked.push_back(std::string(pszField) + "=" + pszText);
        for (auto& [k, r] : m_mRecords)
            if (r.sCode == pszText) return k;
        return T_StockInfoKeys{};
    }

    std::map<T_StockInfoKeys, T_FakeRecord> m_mRecords;
    std::map<std::string, T_FakeRecord> m_mByName;
    std::map<T_StockInfoKeys, T_FakeSeries> m_mSeries;
    std::map<std::string, T_FakeSeries> m_mSeriesByName;
    std::string m_sRange = N_ApKernel::kszRangeToday;
    std::vector<std::string> m_vAsked;
    int m_iDataMade = 0;
};
