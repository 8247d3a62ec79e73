/*
 * Serves the fields of a dynamic record by name and builds the request that asks for a record
 * again. An item holds only a field number; each getter looks the value up in the record it is
 * handed and falls back to zero, the given default or an untouched table when there is none.
 * bUpdateColumn works from the value's change counter instead, and bMakeRefillRequest uses no
 * record at all, only the table number and a code.
 */
#include "markets/index/InternalCurStructInfo.h"

#include "foundation/BugOut.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTableRef.h"
#include "kernel/DyFieldNames.h"
#include "shell/MappingTable.h"

#include <cstring>

namespace N_ApKernel::N_Kernel {

namespace {

const char* const kaszInternalCurStructInfoItems[] = {"名稱",     "代碼",     "輸入碼",   "開盤價",     "最高價",   "最低價",   "成交價",
                                 "現成交量", "總成交量", "參考價",   "昨收量",     "小數位數", "交易日",   "前交易日",
                                 "成交筆數", "總成交金額", "成交時間", "開收盤時間", "現成交金額", "INDEX"};

// The record's value of the field; empty without a record or a value
// with data. Reading never adds a value to the record.
C_DyValuePtr oInternalCurStructInfoValueOf(N_ApKernel::T_Data* pData, int iFieldNo) {
    // The cast gives null for a null pointer as well as for data of another type, so the getters
    // need no check of their own.
    auto* p = dynamic_cast<T_InternationalCurStatusData*>(pData);
    if (!p || !p->m_pRecord) return {};
    C_DyValuePtr v = p->m_pRecord->oGetValueIfKnown(iFieldNo);
    return v && v->pGetData() ? v : C_DyValuePtr();
}

}  // namespace

C_InternalCurStructInfo::C_InternalCurStructInfo(int32_t iTable) : m_iTable(iTable) {
    // Any virtual call the base makes during these lookups reaches this class's overrides, since a
    // derived class isn't constructed yet.
    for (const char* psz : kaszInternalCurStructInfoItems) iGetIndexByName(psz);
}

int C_InternalCurStructInfo::iGetDynamicFieldNumber(const std::string& sName) { return iDyFieldId(sName); }

std::unique_ptr<N_ApKernel::T_DynamicItem> C_InternalCurStructInfo::pNewDynamicItem(const std::string& sName,
                                                                                    int iFieldNo) {
    return std::make_unique<T_DynamicItem>(sName, iFieldNo);
}

int32_t C_InternalCurStructInfo::T_DynamicItem::iGetInt32(N_ApKernel::T_Data* pData) {
    C_DyValuePtr v = oInternalCurStructInfoValueOf(pData, m_iFieldNo);
    return v ? v->iGetInt32() : 0;
}

int64_t C_InternalCurStructInfo::T_DynamicItem::llGetInt64(N_ApKernel::T_Data* pData) {
    C_DyValuePtr v = oInternalCurStructInfoValueOf(pData, m_iFieldNo);
    return v ? v->llGetInt64() : 0;
}

double C_InternalCurStructInfo::T_DynamicItem::dGetDouble(N_ApKernel::T_Data* pData) {
    C_DyValuePtr v = oInternalCurStructInfoValueOf(pData, m_iFieldNo);
    return v ? v->dGetNumber() : 0.0;
}

std::string C_InternalCurStructInfo::T_DynamicItem::sGetString(N_ApKernel::T_Data* pData,
                                                               const std::string& sDefault) {
    C_DyValuePtr v = oInternalCurStructInfoValueOf(pData, m_iFieldNo);
    // The default stands in only for a null text; an empty one is returned as it is. The text is
    // copied while v still holds the value.
    const char* psz = v ? v->pGetText() : nullptr;
    return psz ? std::string(psz) : sDefault;
}

void C_InternalCurStructInfo::T_DynamicItem::vGetTable(N_ApKernel::T_Data* pData, C_DataSetTable& tTable) {
    C_DyValuePtr v = oInternalCurStructInfoValueOf(pData, m_iFieldNo);
    if (!v) return;
    const std::string sBytes = v->sGetBytes();
    if (!sBytes.empty()) bDyValueToTable(reinterpret_cast<const uint8_t*>(sBytes.data()), tTable);
}

bool C_InternalCurStructInfo::T_DynamicItem::bUpdateColumn(N_ApKernel::T_Data* pData, C_DataSetTable* pTable) {
    auto* p = dynamic_cast<T_InternationalCurStatusData*>(pData);
    if (!p || !p->m_pRecord || iGetColumn() < 0) return false;
    // Looks the value up directly, not through the helper above, so a value without data still
    // passes on its change counter. A value the record doesn't have counts as 0.
    C_DyValuePtr v = p->m_pRecord->oGetValueIfKnown(m_iFieldNo);
    return bWriteToDataSet(v ? v->byChangeCounter() : 0, pTable);
}

bool C_InternalCurStructInfo::bMakeRefillRequest(const char* pszCode, C_DataSetTable& tTable) {
    // Only the part before the first comma is used as the id. Both refusals below come before the
    // table is touched.
    std::vector<std::string> vParts;
    vSplitByComma(pszCode ? pszCode : "", vParts);
    if (vParts.empty()) return false;
    const std::string& sID = vParts[0];
    // This check bounds the copy into ab, so kRequestBuffer has to be at least kMaxRequestID + 7.
    if (sID.size() > kMaxRequestID) {
        iBugOut(0, "[GF Kernel] 回補CurStatus代碼過長[%.40s]", sID.c_str());
        return false;
    }
    uint8_t ab[kRequestBuffer] = {'8', 'C'};
    const uint32_t dwTable = static_cast<uint32_t>(m_iTable);
    std::memcpy(ab + 2, &dwTable, 4);
    std::memcpy(ab + 6, sID.data(), sID.size());
    // Two letters, four bytes of table number, the id and a closing NUL that the zeroed buffer
    // already holds: an id of 4 characters makes 11 bytes.
    const int32_t iLength = static_cast<int32_t>(sID.size()) + 7;
    // Clears what an earlier use left, so that the table holds this request alone; a table without
    // a body has nothing to clear.
    if (tTable.pBody()) tTable.pBody()->vClear();
    C_DataSetTableRef r(&tTable);
    r.bAddBinaryColumn("補CurrentStatus封包結構");
    r.bAddInt32Column("封包長度");
    C_DataSetRow tRow = tTable.tBegin();
    tRow.vAppendRow();
    // The cells are found by column name, so these texts must match the two columns added above.
    tRow.tGetCell("補CurrentStatus封包結構").vSetBinary(ab, iLength);
    tRow.tGetCell("封包長度").vSetInt32(iLength);
    return true;
}

}  // namespace N_ApKernel::N_Kernel
