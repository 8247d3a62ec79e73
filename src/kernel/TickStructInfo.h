#pragma once
// A kernel's tick record layout: the fields of one tick row, read from a
// tick data object at a row number.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace N_ApKernel {

class C_TickStructInfo;
struct T_TickData;

struct T_TickStructItem {
    T_TickStructItem(std::string sName, std::string sType)
        : m_sName(std::move(sName)), m_sType(std::move(sType)) {}
    virtual ~T_TickStructItem() = default;
    T_TickStructItem(const T_TickStructItem&) = delete;
    T_TickStructItem& operator=(const T_TickStructItem&) = delete;

    virtual int32_t iGetInt32(T_TickData* pData, int iRow) { (void)pData; (void)iRow; return 0; }
    virtual int64_t llGetInt64(T_TickData* pData, int iRow) { (void)pData; (void)iRow; return 0; }
    virtual double dGetDouble(T_TickData* pData, int iRow) { (void)pData; (void)iRow; return 0.0; }
    virtual std::string sGetString(T_TickData* pData, int iRow, const std::string& sDefault) {
        (void)pData;
        (void)iRow;
        return sDefault;
    }

    const std::string& sGetName() const { return m_sName; }
    const std::string& sGetType() const { return m_sType; }
    int32_t iGetColumn() const { return -1; }
    C_TickStructInfo* pGetOwner() const { return m_pOwner; }
    void vSetOwner(C_TickStructInfo* pOwner) { m_pOwner = pOwner; }

protected:
    std::string m_sName;
    std::string m_sType;
    C_TickStructInfo* m_pOwner = nullptr;
};

class C_TickStructInfo {
public:
    C_TickStructInfo() = default;
    C_TickStructInfo(const C_TickStructInfo&) = delete;
    C_TickStructInfo& operator=(const C_TickStructInfo&) = delete;

    virtual void vDump();
    virtual ~C_TickStructInfo();

    // First item with exactly that name; -1 when none.
    int iGetIndexByName(const std::string& sName) const;
    // Null when the index is not below the item count.
    T_TickStructItem* pGetItem(int iIndex) const;
    int iGetItemCount() const { return static_cast<int>(m_vItems.size()); }

protected:
    int iAddItem(std::unique_ptr<T_TickStructItem> pItem);

    std::vector<std::unique_ptr<T_TickStructItem>> m_vItems;
};

}  // namespace N_ApKernel
