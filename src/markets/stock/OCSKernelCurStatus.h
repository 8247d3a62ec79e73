#pragma once
// The emerging-stock record handle and layout: 47 named fields over the
// 389-byte emerging-stock row (a single best bid and ask with four further
// levels, the average prices, trade counts, amounts and packed dates) and
// the stock's dynamic record. Field indexes are stable.
#include "decode/EmergingRowFormat.h"
#include "kernel/CurStatusStructInfo.h"
#include "kernel/CurStatusStructItem.h"
#include "kernel/Data.h"

#include <cstdint>
#include <string>

class C_DyCommodityTable;
class L_XnameCurStatus;

namespace N_ApKernel::N_Kernel {

class C_OCSKernelEntity;

struct T_OCSKernel_CurStatusData : N_ApKernel::T_Data {
    // Offsets of the emerging-stock row.
    using enum N_EmergingRow::E_Offset;
    static constexpr int32_t kRowSize = N_EmergingRow::kRowSize;

    T_OCSKernel_CurStatusData(uint8_t* pRow, C_OCSKernelEntity* pEntity, L_XnameCurStatus* pStore,
                              C_DyCommodityTable* pDy)
        : m_pRow(pRow), m_pEntity(pEntity), m_pStore(pStore), m_pDy(pDy) {}
    T_Data* pClone() const override { return new T_OCSKernel_CurStatusData(*this); }
    bool bIsValid() override { return true; }
    void vReserved(int) override {}
    const char* szGetCode() override { return m_pRow ? reinterpret_cast<const char*>(m_pRow + kCode) : nullptr; }
    int32_t lGetHigh() override { return iRow32(kHigh); }
    int32_t lGetLow() override { return iRow32(kLow); }
    int32_t lGetOpen() override { return iRow32(kOpen); }
    int32_t lGetLast() override { return iRow32(kLast); }
    int32_t lGetReference() override { return iRow32(kYesterdayAverage); }
    // The kernel's rows' lock (none without a kernel).
    void vLockRecord() override;
    void vUnlockRecord() override;

    int32_t iRow32(int32_t iOffset) const;
    uint16_t wRow16(int32_t iOffset) const;
    uint8_t* pGetRow() const { return m_pRow; }
    C_DyCommodityTable* pGetDy() const { return m_pDy; }

private:
    uint8_t* m_pRow;
    C_OCSKernelEntity* m_pEntity;
    L_XnameCurStatus* m_pStore;
    C_DyCommodityTable* m_pDy;
};

class C_OCSKernel_CurStatusStructInfo : public N_ApKernel::C_CurStatusStructInfo {
public:
    static constexpr int kFieldCount = 47;

    // An integer field with its INT32 snapshot column.
    struct T_StructItemPrepareTableInt32 : N_ApKernel::T_StructItemPrepareTableInt32 {
        T_StructItemPrepareTableInt32(int iIndex, const char* pszName, const char* pszType)
            : N_ApKernel::T_StructItemPrepareTableInt32(pszName, pszType), m_iIndex(iIndex) {}
        int32_t iGetInt32(T_Data* pData) override;
        std::string sGetString(T_Data* pData, const std::string& sText) override;
        bool bUpdateColumn(T_Data* pData, C_DataSetTable* pTable) override;
        int m_iIndex;
    };
    // Names, codes, the session table and the date texts.
    struct T_PlainItem : N_ApKernel::T_CurStatusStructItem {
        T_PlainItem(int iIndex, const char* pszName, const char* pszType)
            : T_CurStatusStructItem(pszName, pszType), m_iIndex(iIndex) {}
        std::string sGetString(T_Data* pData, const std::string& sText) override;
        void vGetTable(T_Data* pData, C_DataSetTable& tTable) override;
        int m_iIndex;
    };

    C_OCSKernel_CurStatusStructInfo();
    // A packed date: day in the low byte, month in bits 8-11, a year figure
    // in bits 12-15; as "%02d-%02d-%02d" of year figure, month and day.
    static std::string sPackedDate(uint16_t wDate);
};

}  // namespace N_ApKernel::N_Kernel
