#include "kernel/DyNotifyRecord.h"

#include "kernel/DyPacketRecord.h"

#include <cstring>

bool C_DyNotifyRecord::bParse(const uint8_t* p, int32_t iLength) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_mValues.clear();
    m_sKey.clear();
    m_iKind = 0;
    m_iId = 0;
    if (!p || iLength < 4 || iLength > kDyRecordMax) return false;
    const void* pEnd = std::memchr(p + 3, 0, static_cast<size_t>(iLength - 3));
    if (!pEnd) return false;
    const int32_t kind = p[0];
    const int32_t iKind = kind & 0x7F;
    if (iKind != 1 && iKind != 2 && iKind != 3 && iKind != 4 && iKind != 11) return true;  // left empty
    m_iKind = kind;
    m_iId = p[1] | p[2] << 8;
    const int32_t iHeader = static_cast<int32_t>(static_cast<const uint8_t*>(pEnd) - p) + 1;
    m_sKey.assign(reinterpret_cast<const char*>(p + 3), static_cast<size_t>(iHeader - 4));
    if (iKind == 1 || iKind == 2) return true;
    int32_t at = iHeader, iUsed = 0;
    const int32_t iCount = iDecodeCountField(p + at, iLength - at, iUsed);
    at += iUsed;
    for (int32_t i = 0; i < iCount && at < iLength; ++i) {
        const uint8_t byLead = p[at];
        const int32_t iField = iDecodeFieldId(p + at, iLength - at, iUsed);
        if (iUsed == 0 && (byLead & 0xE0) != 0xE0) break;  // an id running past the message
        at += iUsed;
        if (at >= iLength) break;
        if (p[at] >= 0x80 && p[at] <= 0x85 && at + 1 >= iLength) break;
        const int32_t iSize = iDyValueSize(p + at);
        if (at + iSize > iLength) break;
        if (iUsed + iSize == 0) break;  // nothing to step over: the rest cannot be read
        C_DyValuePtr& v = m_mValues[iField];
        if (!v) v.vReset(new C_DyValue);
        v->bSetData(p + at, iSize);
        at += iSize;
    }
    return true;
}

int32_t C_DyNotifyRecord::iGetId() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_iId;
}

std::string C_DyNotifyRecord::sGetKey() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_sKey;
}

int32_t C_DyNotifyRecord::iGetKind() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_iKind & 0x7F;
}

C_DyValuePtr C_DyNotifyRecord::oGetValue(int32_t iFieldId) {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_mValues[iFieldId];
}

size_t C_DyNotifyRecord::uValueCount() const {
    std::lock_guard<std::mutex> hold(m_lock);
    size_t n = 0;
    for (const auto& [id, p] : m_mValues) n += p ? 1 : 0;
    return n;
}
