#pragma once
// The layout of kernels whose records are dynamic values: an item exists
// for each dynamic field that somebody asked for by name, created on the
// first lookup. Index and dynamic field number are the same thing here.
#include "kernel/CurStatusStructInfo.h"

#include <map>

namespace N_ApKernel {

// A field read from a dynamic value; the dynamic kernels derive their
// items from it and convert the value to the asked type.
struct T_DynamicItem : T_CurStatusStructItem {
    T_DynamicItem(std::string sName, int iFieldNo)
        : T_CurStatusStructItem(std::move(sName), kszTypeDynamic), m_iFieldNo(iFieldNo) {}
    // An INT32 column named by the field; the item takes its position.
    void vPrepareColumn(C_DataSetTable* pTable) override;
    bool bUpdateColumn(T_Data* pData, C_DataSetTable* pTable) override;
    int iGetFieldNo() const { return m_iFieldNo; }

protected:
    int m_iFieldNo;
};

class C_DynamicCurStatusStructInfo : public C_CurStatusStructInfo {
public:
    // Returns the dynamic field number, -1 for a
    // name the field-name registry does not know.
    int iGetIndexByName(const std::string& sName) override;
    // The item of that dynamic field number, null when none was asked for.
    T_CurStatusStructItem* pGetItem(int iFieldNo) override;
    void vGetItems(const int* aiFieldNo, size_t n, T_CurStatusStructItem** apOut) override;

protected:
    // The name a lookup asks the registry for: "輸入碼" reads as "代碼"
    // unless a kernel keeps the input code as a field of its own.
    virtual std::string sRegistryName(const std::string& sAsked) { return sAsked == "輸入碼" ? "代碼" : sAsked; }
    // The field-name registry's number for the name; 0 or less: unknown.
    virtual int iGetDynamicFieldNumber(const std::string& sName) = 0;
    // The item that reads field iFieldNo from this kernel's data objects.
    virtual std::unique_ptr<T_DynamicItem> pNewDynamicItem(const std::string& sName, int iFieldNo);

private:
    std::mutex m_growLock;  // one creator per field number
    std::map<int, T_CurStatusStructItem*> m_mByFieldNo;
};

}  // namespace N_ApKernel
