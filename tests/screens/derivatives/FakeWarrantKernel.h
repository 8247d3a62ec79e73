#pragma once
// A warrant kernel of records in memory for the warrant screens' tests: a
// record per key with its code, name, int fields and text fields, behind a
// current-status layout of the fields those screens read, and a kernel
// manager that the commodity lookups find it through.
#include "kernel/ApKernel.h"
#include "kernel/CurStatusStructInfo.h"
#include "kernel/CurStatusStructItem.h"
#include "kernel/Data.h"
#include "kernel/Kernel.h"

#include <map>
#include <memory>
#include <string>

namespace {

struct T_Rec {
    std::string sCode, sName;
    std::map<std::string, int32_t> m;
    std::map<std::string, std::string> mText;
};

struct T_RecData : N_ApKernel::T_Data {
    explicit T_RecData(T_Rec* p) : m_p(p) {}
    T_Data* pClone() const override { return new T_RecData(m_p); }
    bool bIsValid() override { return true; }
    const char* szGetCode() override { return m_p->sCode.c_str(); }
    int32_t lGetLast() override { return m_p->m["成交價"]; }
    T_Rec* m_p;
};

inline T_Rec& rOf(N_ApKernel::T_Data* p) { return *static_cast<T_RecData*>(p)->m_p; }

struct T_IntItem : N_ApKernel::T_StructItemPrepareTableInt32 {
    explicit T_IntItem(const char* psz) : T_StructItemPrepareTableInt32(psz) {}
    int32_t iGetInt32(N_ApKernel::T_Data* p) override { return rOf(p).m[sGetName()]; }
    double dGetDouble(N_ApKernel::T_Data* p) override { return rOf(p).m[sGetName()]; }
};
// 代碼 and 輸入碼 read the code, 名稱 the name, any other its text field.
struct T_TextItem : N_ApKernel::T_CurStatusStructItem {
    explicit T_TextItem(const char* psz) : T_CurStatusStructItem(psz, N_ApKernel::kszTypeString) {}
    std::string sGetString(N_ApKernel::T_Data* p, const std::string&) override {
        const std::string s = sGetName();
        if (s == "名稱") return rOf(p).sName;
        if (s == "代碼" || s == "輸入碼") return rOf(p).sCode;
        return rOf(p).mText[s];
    }
};

struct C_WarrantLayout : N_ApKernel::C_CurStatusStructInfo {
    C_WarrantLayout() {
        for (const char* psz : {"代碼", "輸入碼", "名稱", "標的股名稱", "標的股代碼", "到期日"})
            iAddItem(std::make_unique<T_TextItem>(psz));
        for (const char* psz : {"小數位數", "參考價", "成交價", "委買價一", "委賣價一", "漲停價", "跌停價", "總成交量",
                                "現成交量", "內盤量", "外盤量", "開盤價", "最高價", "最低價", "委買量一", "委賣量一", "昨收量",
                                "交易模式", "量的單位", "漲停板量", "跌停板量"})
            iAddItem(std::make_unique<T_IntItem>(psz));
    }
};

class C_WarrantKernel : public N_ApKernel::C_Kernel {
public:
    C_WarrantKernel() : C_Kernel("權證", 0, "TW") { m_pCurStatusInfo = std::make_shared<C_WarrantLayout>(); }
    using C_Kernel::bHasCommodity;
    using C_Kernel::pNewCurStatusData;
    using C_Kernel::pNewTickData;
    bool bHasCommodity(const T_StockInfoKeys& k) override { return m_mRecs.count(k) > 0; }
    N_ApKernel::T_Data* pNewCurStatusData(const T_StockInfoKeys& k) override {
        auto it = m_mRecs.find(k);
        return it == m_mRecs.end() ? nullptr : new T_RecData(&it->second);
    }
    N_ApKernel::T_TickData* pNewTickData(const T_StockInfoKeys&, const char*) override { return nullptr; }
    void vProcessPacket(const uint8_t*, int) override {}
    void vRoutine() override {}
    std::map<T_StockInfoKeys, T_Rec> m_mRecs;
};

class C_Manager : public N_ApKernel::C_ApKernel {
public:
    void vAdd(N_ApKernel::C_Kernel* p) { m_vKernels.push_back(p); }
};

}  // namespace
