#pragma once
// A value handle on one commodity's current-status record: the kernel that
// holds it, a data object the kernel made for it, and a snapshot row of its
// integer fields through which a reader learns what changed since it last
// looked. Every getter answers a default instead of failing.
#include "feed/NameID.h"
#include "foundation/DataSetTable.h"
#include "foundation/StockInfoKeys.h"

#include <cstdint>
#include <memory>
#include <string>

namespace N_ApKernel {

class C_Kernel;
struct T_Data;

class C_CurStatus {
public:
    C_CurStatus();
    C_CurStatus(const C_CurStatus& o);
    C_CurStatus& operator=(const C_CurStatus& o);
    // Hands the data object on instead of cloning it.
    C_CurStatus(C_CurStatus&& o) noexcept;
    virtual ~C_CurStatus();
    virtual void vReserved(int iValue);

    // Replace the data object by the kernel's new one for the commodity and
    // rebuild the snapshot from it. A null kernel leaves the handle empty.
    void vAttach(C_Kernel* pKernel, const T_StockInfoKeys& tKey);
    void vAttachNameID(C_Kernel* pKernel, const T_NameID& tNameID);
    // The data object alone, for a handle that only reads fields (by index
    // or name: the same values as an attached one); its snapshot stays
    // empty, so that bGetFieldToDataSet, bIsFieldChanged and rSnapshot are
    // of no use on it.
    void vAttachFields(C_Kernel* pKernel, const T_StockInfoKeys& tKey);
    // The binders under their snapshot-table names.
    void vBindByKey(C_Kernel* pKernel, const T_StockInfoKeys& tKey) { vAttach(pKernel, tKey); }
    void vBindByIdName(C_Kernel* pKernel, const T_NameID& tNameID) { vAttachNameID(pKernel, tNameID); }

    bool bIsReady() const;
    int iGetIndexByName(const std::string& sName) const;
    int32_t iGetInt32ByIndex(int iIndex) const;
    // The fields at n indexes in one read: the record held once, so the
    // values belong together; 0 where the getter above answers 0.
    void vGetInt32sByIndex(const int* aiIndex, size_t n, int32_t* aiOut) const;
    int32_t iGetInt32ByName(const std::string& sName) const;
    int64_t llGetInt64ByIndex(int iIndex) const;
    // The field of that name read as 64 bits; 0 without a layout, data or the field.
    int64_t llGetInt64ByName(const std::string& sName) const;
    double dGetDoubleByIndex(int iIndex) const;
    std::string sGetTextByIndex(int iIndex, const std::string& sDefault) const;
    std::string sGetTextByName(const std::string& sName, const std::string& sDefault) const;
    int32_t iGetMarkByIndex(int iIndex) const;
    // Fills the table from the field "開收盤時間"; untouched without one.
    void vGetOpenCloseTime(C_DataSetTable& tTable) const;
    // True once per change of the field's value since the handle last looked.
    bool bGetFieldToDataSet(int iIndex);
    // The same by display name: false without layout, data or field.
    bool bIsFieldChanged(const std::string& sName);
    // "昨收量", 0.0 when any piece is missing.
    double dGetPrevVolume() const;
    T_StockInfoKeys oGetKey() const { return m_tKey; }

    C_Kernel* pGetKernel() const { return m_pKernel; }
    T_Data* pGetData() const { return m_pData.get(); }
    const T_NameID& rNameID() const { return m_tNameID; }
    C_DataSetTable& rSnapshot() { return m_oSnapshot; }

private:
    void vCopyFrom(const C_CurStatus& o);
    void vRebuild();

    C_Kernel* m_pKernel = nullptr;
    std::unique_ptr<T_Data> m_pData;
    T_StockInfoKeys m_tKey;
    T_NameID m_tNameID;
    C_DataSetTable m_oSnapshot;
};

}  // namespace N_ApKernel
