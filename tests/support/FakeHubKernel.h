/*
 * Keeps records of named fields by commodity key and serves them through the kernel interface.
 * C_FakeHubKernel finds the record and wraps a pointer to it in a T_HubData; the items of
 * C_HubLayout then look their own name up in it. Records are filled through rAdd or straight in
 * m_mRecords, and later changes show through data already handed out, so a record must outlive
 * that data.
 */
#pragma once
// A kernel with records of named integer and text fields for the update
// hub's tests, and a kernel list that holds it.
#include "kernel/ApKernel.h"
#include "kernel/CurStatusStructInfo.h"
#include "kernel/Data.h"
#include "kernel/HisDataLookup.h"
#include "kernel/Kernel.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct T_HubRecord {
    std::map<std::string, int32_t> mInt;
    std::map<std::string, std::string> mText;
};

struct T_HubData : N_ApKernel::T_Data {
    explicit T_HubData(T_HubRecord* p) : m_p(p) {}
    // The clone shares the record instead of copying its values.
    T_Data* pClone() const override { return new T_HubData(m_p); }
    T_HubRecord* m_p;
};

// Looks the field up without adding it, so reading leaves the record unchanged. A missing field is
// 0, and its text is "0" whatever default the caller passes.
struct T_HubIntItem : N_ApKernel::T_StructItemPrepareTableInt32 {
    explicit T_HubIntItem(const std::string& s) : T_StructItemPrepareTableInt32(s) {}
    int32_t iGetInt32(N_ApKernel::T_Data* p) override {
        auto& m = static_cast<T_HubData*>(p)->m_p->mInt;
        auto it = m.find(m_sName);
        return it == m.end() ? 0 : it->second;
    }
    std::string sGetString(N_ApKernel::T_Data* p, const std::string&) override {
        return std::to_string(iGetInt32(p));
    }
};

struct T_HubTextItem : N_ApKernel::T_CurStatusStructItem {
    explicit T_HubTextItem(const std::string& s) : T_CurStatusStructItem(s, N_ApKernel::kszTypeString) {}
    std::string sGetString(N_ApKernel::T_Data* p, const std::string& sDefault) override {
        auto& m = static_cast<T_HubData*>(p)->m_p->mText;
        auto it = m.find(m_sName);
        // The default stands in only for a missing field; one held as empty text comes back empty.
        return it == m.end() ? sDefault : it->second;
    }
};

class C_HubLayout : public N_ApKernel::C_CurStatusStructInfo {
public:
    explicit C_HubLayout(bool bWithDelayedOpen) {
        for (const char* s : {"輸入碼", "名稱", "合約名稱"}) iAddItem(std::make_unique<T_HubTextItem>(s));
        for (const char* s : {"小數位數", "成交價", "開盤價", "最高價", "最低價", "參考價", "內盤量", "外盤量", "昨收量",
                              "買賣盤狀態", "漲跌停狀態", "趨漲跌狀態", "暫停交易狀態", "延後收盤狀態", "異常狀態",
                              "註記狀態", "內外盤狀態"})
            iAddItem(std::make_unique<T_HubIntItem>(s));
        // Optional so that a test can have a kernel whose layout lacks this one field.
        if (bWithDelayedOpen) iAddItem(std::make_unique<T_HubIntItem>("延後開盤狀態"));
    }
};

class C_FakeHubKernel : public N_ApKernel::C_Kernel {
public:
    explicit C_FakeHubKernel(const char* pszName, bool bWithDelayedOpen = true) : C_Kernel(pszName, 0, "TW") {
        m_pCurStatusInfo = std::make_shared<C_HubLayout>(bWithDelayedOpen);
    }
    using C_Kernel::bHasCommodity;
    using C_Kernel::pNewCurStatusData;
    using C_Kernel::pNewTickData;
    bool bHasCommodity(const T_StockInfoKeys& k) override { return m_mRecords.count(k) > 0; }
    N_ApKernel::T_Data* pNewCurStatusData(const T_StockInfoKeys& k) override {
        auto it = m_mRecords.find(k);
        // A new object for each call, or null when the key has no record.
        return it == m_mRecords.end() ? nullptr : new T_HubData(&it->second);
    }
    N_ApKernel::T_TickData* pNewTickData(const T_StockInfoKeys&, const char*) override { return nullptr; }
    void vProcessPacket(const uint8_t*, int) override {}
    void vRoutine() override {}
    // Ignores both text arguments and appends the keys in map order without clearing v first.
    void vGetAllKeys(std::vector<T_StockInfoKeys>& v, const char*, const char*) override {
        for (auto& [k, r] : m_mRecords) v.push_back(k);
    }
    // Uses kind 2 as tHubKey does, so tHubKey with the same code finds this record. A second call
    // with that code rewrites the two texts and keeps the other fields.
    T_HubRecord& rAdd(uint16_t wCode, const std::string& sCode, const std::string& sName) {
        T_StockInfoKeys k;
        vSetCommodityKey(k, 2, wCode);
        T_HubRecord& r = m_mRecords[k];
        r.mText["輸入碼"] = sCode;
        r.mText["名稱"] = sName;
        return r;
    }
    // Null until a test sets m_pHisData.
    N_ApKernel::I_HisDataLookup* pGetHisDataManager() override { return m_pHisData; }
    std::map<T_StockInfoKeys, T_HubRecord> m_mRecords;
    N_ApKernel::I_HisDataLookup* m_pHisData = nullptr;
};

class C_FakeKernelList : public N_ApKernel::C_ApKernel {
public:
    // Stores the bare pointer, so the kernel has to stay alive while the list is in use.
    void vAdd(N_ApKernel::C_Kernel* p) { m_vKernels.push_back(p); }
};

inline T_StockInfoKeys tHubKey(uint16_t wCode) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, 2, wCode);
    return k;
}
