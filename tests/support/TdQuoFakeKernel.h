/*
 * Serves quote fields from plain maps through the kernel interfaces: a key finds a T_QuoRec in
 * m_mRecs, pNewCurStatusData wraps its address in a T_QuoRecData, and the layout's items read
 * their field from it by their own name. The data objects hold no values of their own, so a change
 * to a record shows at once through handles and clones already given out.
 */
#pragma once
// A stock kernel of records in memory for the comprehensive screen's grid:
// a record per key with its code, name and int fields behind a layout of
// the fields the grid reads, and a kernel manager that the commodities find
// it through.
#include "kernel/ApKernel.h"
#include "kernel/CurStatusStructInfo.h"
#include "kernel/CurStatusStructItem.h"
#include "kernel/Data.h"
#include "kernel/Kernel.h"

#include <map>
#include <memory>
#include <string>

namespace N_TdQuoTest {

// m is keyed by field name; a name never set reads as 0, because operator[] inserts it.
struct T_QuoRec {
    std::string sCode, sName;
    std::map<std::string, int32_t> m;
};

struct T_QuoRecData : N_ApKernel::T_Data {
    explicit T_QuoRecData(T_QuoRec* p) : m_p(p) {}
    T_Data* pClone() const override { return new T_QuoRecData(m_p); }
    bool bIsValid() override { return true; }
    const char* szGetCode() override { return m_p->sCode.c_str(); }
    int32_t lGetLast() override { return m_p->m["成交價"]; }
    T_QuoRec* m_p;
};

// The cast is unchecked: p must be a T_QuoRecData, as pNewCurStatusData returns.
inline T_QuoRec& rQuoOf(N_ApKernel::T_Data* p) { return *static_cast<T_QuoRecData*>(p)->m_p; }

struct T_QuoIntItem : N_ApKernel::T_StructItemPrepareTableInt32 {
    explicit T_QuoIntItem(const char* psz) : T_StructItemPrepareTableInt32(psz) {}
    int32_t iGetInt32(N_ApKernel::T_Data* p) override { return rQuoOf(p).m[sGetName()]; }
    double dGetDouble(N_ApKernel::T_Data* p) override { return rQuoOf(p).m[sGetName()]; }
};
struct T_QuoTextItem : N_ApKernel::T_CurStatusStructItem {
    explicit T_QuoTextItem(const char* psz) : T_CurStatusStructItem(psz, N_ApKernel::kszTypeString) {}
    std::string sGetString(N_ApKernel::T_Data* p, const std::string&) override {
        return sGetName() == "名稱" ? rQuoOf(p).sName : rQuoOf(p).sCode;
    }
};

struct C_QuoLayout : N_ApKernel::C_CurStatusStructInfo {
    explicit C_QuoLayout(bool bDecimals) {
        for (const char* psz : {"代碼", "輸入碼", "名稱"}) iAddItem(std::make_unique<T_QuoTextItem>(psz));
        // Without this item the layout has no 小數位數 field at all, which is not the same as a field
        // that reads 0.
        if (bDecimals) iAddItem(std::make_unique<T_QuoIntItem>("小數位數"));
        for (const char* psz : {"參考價", "成交價", "委買價一", "委賣價一", "漲停價", "跌停價", "總成交量", "現成交量",
                                "內盤量", "外盤量", "開盤價", "最高價", "最低價", "委買量一", "委賣量一", "昨收量", "停板量"})
            iAddItem(std::make_unique<T_QuoIntItem>(psz));
    }
};

class C_QuoKernel : public N_ApKernel::C_Kernel {
public:
    explicit C_QuoKernel(bool bDecimals = true) : C_Kernel("上市", 0, "TW") {
        m_pCurStatusInfo = std::make_shared<C_QuoLayout>(bDecimals);
    }
    using C_Kernel::bHasCommodity;
    using C_Kernel::pNewCurStatusData;
    using C_Kernel::pNewTickData;
    // The using lines keep any other overloads of the base visible, which these overrides would
    // otherwise hide.
    bool bHasCommodity(const T_StockInfoKeys& k) override { return m_mRecs.count(k) > 0; }
    // An unknown key gives null. The stored pointer stays good while other records are added,
    // since map nodes do not move, but not after its own record is erased.
    N_ApKernel::T_Data* pNewCurStatusData(const T_StockInfoKeys& k) override {
        auto it = m_mRecs.find(k);
        return it == m_mRecs.end() ? nullptr : new T_QuoRecData(&it->second);
    }
    N_ApKernel::T_TickData* pNewTickData(const T_StockInfoKeys&, const char*) override { return nullptr; }
    void vProcessPacket(const uint8_t*, int) override {}
    void vRoutine() override {}
    std::map<T_StockInfoKeys, T_QuoRec> m_mRecs;
};

class C_QuoManager : public N_ApKernel::C_ApKernel {
public:
    void vAdd(N_ApKernel::C_Kernel* p) { m_vKernels.push_back(p); }
};

}  // namespace N_TdQuoTest
