#pragma once
// A world index's or an exchange rate's current status as readers outside
// its kernel see it: the data object over one dynamic record, and the
// dynamic layout that names the record's fields by the field-name registry
// (19 items at start, one more for each new name asked for), with the
// current-status refill request the server answers with a whole record.
#include "kernel/Data.h"
#include "kernel/DyCurStatus.h"
#include "kernel/DynamicCurStatusStructInfo.h"

#include <cstdint>
#include <string>

namespace N_ApKernel::N_Kernel {

class C_GlobalKernelEntityBase;

struct T_InternationalCurStatusData : N_ApKernel::T_Data {
    T_InternationalCurStatusData(C_DyCurStatusPtr pRecord, C_GlobalKernelEntityBase* pEntity)
        : m_pRecord(std::move(pRecord)), m_pEntity(pEntity) {}
    N_ApKernel::T_Data* pClone() const override { return new T_InternationalCurStatusData(m_pRecord, m_pEntity); }

    C_DyCurStatusPtr m_pRecord;
    C_GlobalKernelEntityBase* m_pEntity;
};
using T_GlobalForeignExchangeCurStatusData = T_InternationalCurStatusData;

class C_InternalCurStructInfo : public N_ApKernel::C_DynamicCurStatusStructInfo {
public:
    static constexpr size_t kRequestBuffer = 512;
    // Longer IDs are never asked for: a tick key holds no more.
    static constexpr size_t kMaxRequestID = 40;

    // iTable: the table the refill asks for (0x630, or 0x400 for exchange rates).
    explicit C_InternalCurStructInfo(int32_t iTable = 0x630);

    // A field of the record: its integer, number, text or table, and the
    // change of its value for a handle's snapshot.
    struct T_DynamicItem : N_ApKernel::T_DynamicItem {
        using N_ApKernel::T_DynamicItem::T_DynamicItem;
        int32_t iGetInt32(N_ApKernel::T_Data* pData) override;
        int64_t llGetInt64(N_ApKernel::T_Data* pData) override;
        double dGetDouble(N_ApKernel::T_Data* pData) override;
        std::string sGetString(N_ApKernel::T_Data* pData, const std::string& sDefault) override;
        void vGetTable(N_ApKernel::T_Data* pData, C_DataSetTable& tTable) override;
        // Compares the value's change counter with the bound column.
        bool bUpdateColumn(N_ApKernel::T_Data* pData, C_DataSetTable* pTable) override;
    };

    // '8' 'C', the table (u32), the first ID of the comma-separated text and
    // its NUL, into "補CurrentStatus封包結構" with the length in "封包長度";
    // false, the table untouched, for a text without an ID or an ID too long.
    bool bMakeRefillRequest(const char* pszCode, C_DataSetTable& tTable);
    void vMakeRefillRequest(const char* pszCode, C_DataSetTable& tTable) override { bMakeRefillRequest(pszCode, tTable); }
    // The item of a field id; null while nobody asked for the field by name.
    N_ApKernel::T_CurStatusStructItem* pGetItemById(int iFieldId) { return pGetItem(iFieldId); }

protected:
    int iGetDynamicFieldNumber(const std::string& sName) override;
    std::unique_ptr<N_ApKernel::T_DynamicItem> pNewDynamicItem(const std::string& sName, int iFieldNo) override;

private:
    int32_t m_iTable;
};

// The exchange-rate layout: the same items, its refill for table 0x400.
class C_GlobalForeignCurStructInfo : public C_InternalCurStructInfo {
public:
    C_GlobalForeignCurStructInfo() : C_InternalCurStructInfo(0x400) {}
};

}  // namespace N_ApKernel::N_Kernel
