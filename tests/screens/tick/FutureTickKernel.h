/*
 * Gives the tick-trend tests a kernel and a set of services that run on plain maps and fields. A
 * test fills the kernel's records, ticks and order ticks by contract key; the kernel then hands
 * out small data objects that point into those maps, and the struct items read single fields
 * through them. Nothing is copied, so a row added later shows up in objects already handed out,
 * and a map entry has to outlive every object made from it. The services answer from public fields
 * and log several of the requests for the test to check.
 */
#pragma once
// A futures kernel of the tick-trend tests: named integer fields and a name
// per contract, the default ticks and the order statistics ticks
// "期貨委買賣量" of one tick layout; its name ("台指" or "摩根") is chosen.
#include "TickChartKernel.h"

#include "kernel/CurStatusStructInfo.h"
#include "kernel/CurStatusStructItem.h"
#include "kernel/Kernel.h"
#include "kernel/TickData.h"
#include "kernel/TickStructInfo.h"
#include "screens/tick/FutureTickTrend.h"

#include <map>
#include <string>
#include <vector>

namespace futfix {

// The position in this list is also the index into T_Row::a, so the order here, the indices in
// vAdd and vAddOrders, and kTickFields have to change together.
inline const char* const kaszTick[] = {"時間",         "委買價",       "委賣價",       "成交價",      "成交量",
                                       "累計委買筆數", "累計委賣筆數", "累計委買口數", "累計委賣口數"};
constexpr int kTickFields = 9;

// Fields that a tick kind doesn't fill stay 0: a row from vAdd has zeros in 5 to 8, one from
// vAddOrders in 1 to 4.
struct T_Row {
    int a[kTickFields] = {};
};

// iCounter is what T_TickData watches for changes. A test that edits a row in place has to raise
// it too, or the change goes unnoticed.
struct T_Ticks {
    std::vector<T_Row> vRows;
    int iCounter = 0;
    std::string sRange;
    // time, bid, ask, price, volume
    void vAdd(int t, int b, int s, int p, int v) {
        T_Row r;
        r.a[0] = t, r.a[1] = b, r.a[2] = s, r.a[3] = p, r.a[4] = v;
        vRows.push_back(r);
        ++iCounter;
    }
    // time, bid orders, ask orders, bid contracts, ask contracts
    void vAddOrders(int t, int bo, int so, int bc, int sc) {
        T_Row r;
        r.a[0] = t, r.a[5] = bo, r.a[6] = so, r.a[7] = bc, r.a[8] = sc;
        vRows.push_back(r);
        ++iCounter;
    }
};

struct T_Record {
    std::map<std::string, int32_t> mValues;
    std::string sName = "台指近";
    // Open and close in seconds since midnight: 08:45 is 31500 and 13:45 is 49500. Each pair
    // becomes one row of the session table.
    std::vector<std::pair<int, int>> vSessions{{8 * 3600 + 45 * 60, 13 * 3600 + 45 * 60}};
};

// Only borrows the record, and a clone points to the same one, so both see later edits.
struct T_Data : N_ApKernel::T_Data {
    explicit T_Data(T_Record* p) : m_p(p) {}
    N_ApKernel::T_Data* pClone() const override { return new T_Data(m_p); }
    bool bIsValid() override { return true; }
    T_Record* m_p;
};

// Starts from the counter as it is at construction, so rows already there don't count as a change.
// A clone does the same: a change its source has not yet reported is not passed on to it.
struct T_TickData : N_ApKernel::T_TickData {
    explicit T_TickData(T_Ticks* p) : N_ApKernel::T_TickData("Tick"), m_p(p), m_iSeen(p->iCounter) {}
    N_ApKernel::T_TickData* pClone() const override { return new T_TickData(m_p); }
    void vLock() override {}
    void vUnlock() override {}
    int iGetCount() override { return static_cast<int>(m_p->vRows.size()); }
    // Asking uses the change up: with the counter at 3 on creation, one vAdd makes the next call
    // true and the call after it false. Several rows added between two calls are reported once.
    bool bHasChanged() override {
        const bool b = m_p->iCounter != m_iSeen;
        m_iSeen = m_p->iCounter;
        return b;
    }
    bool bHasTickAt(int i) override { return i >= 0 && i < iGetCount(); }
    void vSetRange(const char* psz) override {
        N_ApKernel::T_TickData::vSetRange(psz);
        // The range is kept in the shared T_Ticks, where the test can read it after the object is
        // gone. A null leaves the last one in place.
        if (psz) m_p->sRange = psz;
    }
    T_Ticks* m_p;
    int m_iSeen;
};

struct T_IntItem : N_ApKernel::T_StructItemPrepareTableInt32 {
    explicit T_IntItem(const std::string& s) : T_StructItemPrepareTableInt32(s) {}
    // The cast is unchecked, so the items work only with data objects made by this kernel.
    static T_Record& rOf(N_ApKernel::T_Data* p) { return *static_cast<T_Data*>(p)->m_p; }
    // A field the test has not set reads as 0, and the lookup adds it to the record's map with
    // that value.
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
        // Emptying the table first keeps columns and rows from piling up when the caller passes
        // one that is already filled.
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

struct C_CurInfo : N_ApKernel::C_CurStatusStructInfo {
    C_CurInfo() {
        iAddItem(std::make_unique<T_NameItem>());
        // The names are taken from the screen's own binding, so a field added there gets an item
        // here without an edit.
        for (int i = 0; i < T_FutureTickBinding::C_COUNT; ++i)
            iAddItem(std::make_unique<T_IntItem>(T_FutureTickBinding::pszCurName(i)));
        iAddItem(std::make_unique<T_SessionItem>());
    }
};

struct T_TickItem : N_ApKernel::T_TickStructItem {
    explicit T_TickItem(int i) : T_TickStructItem(kaszTick[i], "Int32"), m_i(i) {}
    // A row outside the list reads as 0; the 64-bit and double getters go through here and share
    // that rule.
    int32_t iGetInt32(N_ApKernel::T_TickData* p, int r) override {
        auto& v = static_cast<T_TickData*>(p)->m_p->vRows;
        return r >= 0 && r < int(v.size()) ? v[size_t(r)].a[m_i] : 0;
    }
    int64_t llGetInt64(N_ApKernel::T_TickData* p, int r) override { return iGetInt32(p, r); }
    double dGetDouble(N_ApKernel::T_TickData* p, int r) override { return iGetInt32(p, r); }
    int m_i;
};

struct C_TickInfo : N_ApKernel::C_TickStructInfo {
    C_TickInfo() {
        for (int i = 0; i < kTickFields; ++i) iAddItem(std::make_unique<T_TickItem>(i));
    }
};

class C_Kernel : public N_ApKernel::C_Kernel {
public:
    explicit C_Kernel(const char* pszName) : N_ApKernel::C_Kernel(pszName, 0, "TW") {
        m_pCurStatusInfo = std::make_shared<C_CurInfo>();
        m_pTickInfo = std::make_shared<C_TickInfo>();
    }
    using N_ApKernel::C_Kernel::bHasCommodity;
    using N_ApKernel::C_Kernel::pNewCurStatusData;
    using N_ApKernel::C_Kernel::pNewTickData;
    // A contract exists once it has a record; ticks alone don't make it known.
    bool bHasCommodity(const T_StockInfoKeys& k) override { return m_mRecords.count(k) > 0; }
    // Each call allocates a new object that the kernel doesn't keep track of. Its pointer into the
    // map stays good while other contracts are added, but not once its own entry is erased.
    N_ApKernel::T_Data* pNewCurStatusData(const T_StockInfoKeys& k) override {
        auto it = m_mRecords.find(k);
        return it == m_mRecords.end() ? nullptr : new T_Data(&it->second);
    }
    N_ApKernel::T_TickData* pNewTickData(const T_StockInfoKeys& k, const char* pszKind) override {
        // Only the exact order kind selects the order ticks; a null or any other kind gets the
        // default ones. A contract without an entry gives null, so an empty tick list needs an
        // empty entry.
        auto& m = pszKind && std::string(pszKind) == "期貨委買賣量" ? m_mOrders : m_mTicks;
        auto it = m.find(k);
        return it == m.end() ? nullptr : new T_TickData(&it->second);
    }
    void vProcessPacket(const uint8_t*, int) override {}
    void vRoutine() override {}
    std::map<T_StockInfoKeys, T_Record> m_mRecords;
    std::map<T_StockInfoKeys, T_Ticks> m_mTicks;
    std::map<T_StockInfoKeys, T_Ticks> m_mOrders;
};

// A contract key: route, index, month.
inline T_StockInfoKeys tContract(uint8_t byRoute, uint16_t wIndex, uint8_t byMonth) {
    T_StockInfoKeys k;
    k.vSetNew(byRoute, wIndex, byMonth);
    return k;
}

// Services that record what the area asks for.
class C_FakeServices : public I_FutureTickServices {
public:
    // The object installs itself for its lifetime, and the destructor sets the services to null
    // whichever object is installed by then, so keep one alive at a time.
    C_FakeServices() { vSetFutureTickServices(this); }
    ~C_FakeServices() override { vSetFutureTickServices(nullptr); }
    bool bRegisterPush(const T_StockInfoKeys& k) override {
        m_vPushed.push_back(k);
        return true;
    }
    void vReqTickBackFill(const C_Commodity& c, bool bForced, bool bRange) override {
        m_vBackFill.push_back({c.rOwnKey().abyKey[0], bForced, bRange});
    }
    bool bRouteIndexReady() override { return m_bReady; }
    bool bRouteIndexRecord(const T_StockInfoKeys& k, std::string& s) override {
        // Only the index and key bytes 0 and 3 are compared. On a miss the string is left as it
        // was.
        for (const T_StockInfoKeys& t : m_vKnown)
            if (t.abyKey[0] == k.abyKey[0] && t.wIndex() == k.wIndex() && t.abyKey[3] == k.abyKey[3]) {
                s = "known";
                return true;
            }
        return false;
    }
    bool bFuturesValue(int32_t& v) override {
        // The value is written even when m_bReady is false; the result alone tells whether it
        // counts.
        v = m_iValue;
        return m_bReady;
    }
    // No menu opens: the text and width are logged and the preset answer comes back at once.
    int32_t iRunPopMenu(const std::string& s, int iWidth) override {
        m_vMenus.push_back(s);
        m_vWidths.push_back(iWidth);
        return m_iMenuAnswer;
    }
    bool bAllowsLimitScale(const T_StockInfoKeys& k) override { return m_bLimitScale && k.abyKey[0] != 0; }

    struct T_BackFill {
        uint8_t byMonth;
        bool bForced, bRange;
        // Lets a test compare the whole back-fill log with an expected list.
        bool operator==(const T_BackFill&) const = default;
    };
    std::vector<T_StockInfoKeys> m_vPushed;
    std::vector<T_BackFill> m_vBackFill;
    std::vector<T_StockInfoKeys> m_vKnown;
    bool m_bReady = true;
    int32_t m_iValue = 0;
    std::vector<std::string> m_vMenus;
    std::vector<int> m_vWidths;
    int32_t m_iMenuAnswer = 0;
    bool m_bLimitScale = false;
};

}  // namespace futfix
