#pragma once
// An index record as readers outside the index kernel see it, and the
// layout that names its fields: 86 items over the record's dynamic values
// by field id, the decimal count fixed at 2 and the week, month, quarter
// and year change rates against the derived-data thread's period bars.
#include "kernel/Data.h"
#include "kernel/DyCurStatus.h"
#include "kernel/DynamicCurStatusStructInfo.h"

#include <cstdint>
#include <string>

namespace N_ApKernel::N_Kernel {

class C_IDXKernelEntity;

struct T_IDXCurStatusData : N_ApKernel::T_Data {
    T_IDXCurStatusData(C_DyCurStatusPtr pRecord, C_IDXKernelEntity* pEntity)
        : m_pRecord(std::move(pRecord)), m_pEntity(pEntity) {}
    N_ApKernel::T_Data* pClone() const override { return new T_IDXCurStatusData(m_pRecord, m_pEntity); }

    C_DyCurStatusPtr m_pRecord;
    C_IDXKernelEntity* m_pEntity;
};

class C_IDXCurStructInfo : public N_ApKernel::C_DynamicCurStatusStructInfo {
public:
    // The 86 fields, in their order.
    C_IDXCurStructInfo();

    // A plain field of the record: its integer, text or number.
    struct T_DynamicItem : N_ApKernel::T_DynamicItem {
        using N_ApKernel::T_DynamicItem::T_DynamicItem;
        int32_t iGetInt32(N_ApKernel::T_Data* pData) override;
        int64_t llGetInt64(N_ApKernel::T_Data* pData) override;
        double dGetDouble(N_ApKernel::T_Data* pData) override;
        std::string sGetString(N_ApKernel::T_Data* pData, const std::string& sDefault) override;
    };
    // "小數位數": index values carry two decimals, whatever the record says.
    struct T_PriceExp : T_DynamicItem {
        using T_DynamicItem::T_DynamicItem;
        int32_t iGetInt32(N_ApKernel::T_Data*) override { return 2; }
        int64_t llGetInt64(N_ApKernel::T_Data*) override { return 2; }
        double dGetDouble(N_ApKernel::T_Data*) override { return 2; }
        bool bUpdateColumn(N_ApKernel::T_Data*, C_DataSetTable*) override { return false; }
    };
    // The change rate of a period (bars of the derived-data thread, E_BarKind).
    struct T_UpdownRate : T_DynamicItem {
        T_UpdownRate(std::string sName, int iFieldNo, int iBarKind)
            : T_DynamicItem(std::move(sName), iFieldNo), m_iBarKind(iBarKind) {}
        int32_t iGetInt32(N_ApKernel::T_Data* pData) override { return static_cast<int32_t>(dGetDouble(pData)); }
        int64_t llGetInt64(N_ApKernel::T_Data* pData) override { return static_cast<int64_t>(dGetDouble(pData)); }
        double dGetDouble(N_ApKernel::T_Data* pData) override;
        void vPrepareColumn(C_DataSetTable* pTable) override;
        bool bUpdateColumn(N_ApKernel::T_Data* pData, C_DataSetTable* pTable) override;
        int m_iBarKind;
    };
    struct T_WeekUpdownRate : T_UpdownRate {
        T_WeekUpdownRate(std::string s, int i);
    };
    struct T_MonthUpdownRate : T_UpdownRate {
        T_MonthUpdownRate(std::string s, int i);
    };
    struct T_QuarterUpdownRate : T_UpdownRate {
        T_QuarterUpdownRate(std::string s, int i);
    };
    struct T_YearUpdownRate : T_UpdownRate {
        T_YearUpdownRate(std::string s, int i);
    };

    // The rate of a price against the newest two closes of a period, with
    // the period of the newest bar told by bCurrent: 0 when a close is 0; a
    // price of 0 gives the change from close1 to close0.
    static double dRate(int32_t iPrice, bool bHasPrice, double dClose0, double dClose1, bool bCurrent);

protected:
    std::string sRegistryName(const std::string& sAsked) override { return sAsked; }
    int iGetDynamicFieldNumber(const std::string& sName) override;
    std::unique_ptr<N_ApKernel::T_DynamicItem> pNewDynamicItem(const std::string& sName, int iFieldNo) override;
};

}  // namespace N_ApKernel::N_Kernel
