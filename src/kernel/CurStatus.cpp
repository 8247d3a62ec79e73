#include "kernel/CurStatus.h"

#include "foundation/DataSetTableBody.h"
#include "kernel/CurStatusStructInfo.h"
#include "kernel/Data.h"
#include "kernel/Kernel.h"

#include <algorithm>
#include <mutex>

namespace N_ApKernel {

C_CurStatus::C_CurStatus() = default;

C_CurStatus::C_CurStatus(const C_CurStatus& o) { vCopyFrom(o); }

C_CurStatus::C_CurStatus(C_CurStatus&& o) noexcept
    : m_pKernel(o.m_pKernel), m_pData(std::move(o.m_pData)), m_tKey(o.m_tKey), m_tNameID(std::move(o.m_tNameID)) {
    if (o.m_oSnapshot.pBody()) {
        std::lock_guard<std::recursive_mutex> hold(o.m_oSnapshot.pBody()->rLock());
        m_oSnapshot = o.m_oSnapshot;
    }
}

C_CurStatus& C_CurStatus::operator=(const C_CurStatus& o) {
    if (this == &o) return *this;
    m_pData.reset();
    vCopyFrom(o);
    return *this;
}

C_CurStatus::~C_CurStatus() {
    m_pData.reset();
    if (m_oSnapshot.pBody()) m_oSnapshot.pBody()->vClear();
}

void C_CurStatus::vCopyFrom(const C_CurStatus& o) {
    m_pKernel = o.m_pKernel;
    m_tKey = o.m_tKey;
    m_tNameID = o.m_tNameID;
    m_pData.reset(o.m_pData ? o.m_pData->pClone() : nullptr);
    if (o.m_oSnapshot.pBody()) {
        std::lock_guard<std::recursive_mutex> hold(o.m_oSnapshot.pBody()->rLock());
        m_oSnapshot = o.m_oSnapshot;
    }
}

void C_CurStatus::vReserved(int iValue) {
    C_CurStatusStructInfo* pInfo = m_pKernel ? m_pKernel->pGetCurStatusStructInfo() : nullptr;
    if (pInfo) pInfo->vReserved(iValue);
}

void C_CurStatus::vRebuild() {
    C_CurStatusStructInfo* pInfo = m_pKernel ? m_pKernel->pGetCurStatusStructInfo() : nullptr;
    if (pInfo && m_pData) pInfo->vFillSnapshot(&m_oSnapshot, m_pData.get());
}

void C_CurStatus::vAttach(C_Kernel* pKernel, const T_StockInfoKeys& tKey) {
    vAttachFields(pKernel, tKey);
    vRebuild();
}

void C_CurStatus::vAttachFields(C_Kernel* pKernel, const T_StockInfoKeys& tKey) {
    m_pData.reset();
    m_pKernel = pKernel;
    m_tKey = tKey;
    if (pKernel) m_pData.reset(pKernel->pNewCurStatusData(tKey));
}

void C_CurStatus::vAttachNameID(C_Kernel* pKernel, const T_NameID& tNameID) {
    m_pData.reset();
    m_pKernel = pKernel;
    m_tNameID = tNameID;
    if (pKernel) m_pData.reset(pKernel->pNewCurStatusData(tNameID));
    vRebuild();
}

bool C_CurStatus::bIsReady() const {
    return m_pKernel && m_pKernel->pGetCurStatusStructInfo() && m_pData && m_pData->bIsValid();
}

namespace {

T_CurStatusStructItem* pItemOf(const C_CurStatus& h, int iIndex) {
    if (!h.bIsReady()) return nullptr;
    return h.pGetKernel()->pGetCurStatusStructInfo()->pGetItem(iIndex);
}

}  // namespace

int C_CurStatus::iGetIndexByName(const std::string& sName) const {
    C_CurStatusStructInfo* pInfo = m_pKernel ? m_pKernel->pGetCurStatusStructInfo() : nullptr;
    return pInfo ? pInfo->iGetIndexByName(sName) : -1;
}

int32_t C_CurStatus::iGetInt32ByIndex(int iIndex) const {
    T_CurStatusStructItem* p = pItemOf(*this, iIndex);
    C_RecordHold hold(p ? m_pData.get() : nullptr);
    return p ? p->iGetInt32(m_pData.get()) : 0;
}

void C_CurStatus::vGetInt32sByIndex(const int* aiIndex, size_t n, int32_t* aiOut) const {
    if (!bIsReady()) {
        std::fill(aiOut, aiOut + n, 0);
        return;
    }
    C_CurStatusStructInfo* pInfo = m_pKernel->pGetCurStatusStructInfo();
    // The items are looked up before the record is held, as one read does.
    constexpr size_t kChunk = 32;
    T_CurStatusStructItem* apItems[kChunk];
    for (size_t uFirst = 0; uFirst < n; uFirst += kChunk) {
        const size_t uCount = std::min(kChunk, n - uFirst);
        pInfo->vGetItems(aiIndex + uFirst, uCount, apItems);
        C_RecordHold hold(m_pData.get());
        for (size_t i = 0; i < uCount; ++i) aiOut[uFirst + i] = apItems[i] ? apItems[i]->iGetInt32(m_pData.get()) : 0;
    }
}

int32_t C_CurStatus::iGetInt32ByName(const std::string& sName) const {
    return iGetInt32ByIndex(iGetIndexByName(sName));
}

int64_t C_CurStatus::llGetInt64ByIndex(int iIndex) const {
    T_CurStatusStructItem* p = pItemOf(*this, iIndex);
    C_RecordHold hold(p ? m_pData.get() : nullptr);
    return p ? p->llGetInt64(m_pData.get()) : 0;
}

int64_t C_CurStatus::llGetInt64ByName(const std::string& sName) const {
    return llGetInt64ByIndex(iGetIndexByName(sName));
}

double C_CurStatus::dGetDoubleByIndex(int iIndex) const {
    T_CurStatusStructItem* p = pItemOf(*this, iIndex);
    C_RecordHold hold(p ? m_pData.get() : nullptr);
    return p ? p->dGetDouble(m_pData.get()) : 0.0;
}

std::string C_CurStatus::sGetTextByIndex(int iIndex, const std::string& sDefault) const {
    T_CurStatusStructItem* p = pItemOf(*this, iIndex);
    C_RecordHold hold(p ? m_pData.get() : nullptr);
    return p ? p->sGetString(m_pData.get(), sDefault) : sDefault;
}

std::string C_CurStatus::sGetTextByName(const std::string& sName, const std::string& sDefault) const {
    return sGetTextByIndex(iGetIndexByName(sName), sDefault);
}

int32_t C_CurStatus::iGetMarkByIndex(int iIndex) const {
    T_CurStatusStructItem* p = pItemOf(*this, iIndex);
    C_RecordHold hold(p ? m_pData.get() : nullptr);
    return p ? p->iGetMark(m_pData.get()) : 0;
}

void C_CurStatus::vGetOpenCloseTime(C_DataSetTable& tTable) const {
    if (!bIsReady()) return;
    T_CurStatusStructItem* p = m_pKernel->pGetCurStatusStructInfo()->pGetItemByName("開收盤時間");
    C_RecordHold hold(p ? m_pData.get() : nullptr);
    if (p) p->vGetTable(m_pData.get(), tTable);
}

bool C_CurStatus::bGetFieldToDataSet(int iIndex) {
    T_CurStatusStructItem* p = pItemOf(*this, iIndex);
    C_RecordHold hold(p ? m_pData.get() : nullptr);
    return p ? p->bUpdateColumn(m_pData.get(), &m_oSnapshot) : false;
}

bool C_CurStatus::bIsFieldChanged(const std::string& sName) { return bGetFieldToDataSet(iGetIndexByName(sName)); }

// The field's value in its own type: the stock kernels keep it as Int32,
// whose double getter answers 0, so yesterday's volume would never show.
double C_CurStatus::dGetPrevVolume() const {
    const int i = iGetIndexByName("昨收量");
    T_CurStatusStructItem* p = pItemOf(*this, i);
    if (!p) return 0.0;
    if (p->sGetType() == kszTypeInt32) return iGetInt32ByIndex(i);
    if (p->sGetType() == kszTypeInt64) return static_cast<double>(llGetInt64ByIndex(i));
    return dGetDoubleByIndex(i);
}

}  // namespace N_ApKernel
