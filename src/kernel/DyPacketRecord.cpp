#include "kernel/DyPacketRecord.h"

#include "foundation/BugOut.h"

#include <cstring>

int32_t iDecodeLongFieldId(const uint8_t* p, int32_t iLeft, int32_t& iUsed) {
    iUsed = 0;
    if (iLeft < 1) return 0;
    const uint8_t b = p[0];
    int32_t n, id;
    if (b < 0x80) {
        n = 1;
        id = b;
    } else if ((b & 0xC0) == 0x80) {
        n = 2;
        id = b & 0x3F;
    } else if ((b & 0xE0) == 0xC0) {
        n = 3;
        id = b & 0x1F;
    } else if ((b & 0xF8) == 0xF0) {
        n = 4;
        id = b & 0x07;
    } else {
        return 0;
    }
    if (n > iLeft) return 0;
    for (int32_t i = 1; i < n; ++i) id = id << 8 | p[i];
    iUsed = n;
    return id;
}

int32_t iDecodeFieldId(const uint8_t* p, int32_t iLeft, int32_t& iUsed) {
    iUsed = 0;
    if (iLeft < 1 || (p[0] & 0xE0) == 0xE0) return 0;
    return iDecodeLongFieldId(p, iLeft, iUsed);
}

int32_t iEncodeFieldId(int32_t iId, uint8_t* pOut) {
    if (iId < 0 || iId > 0x7FFFFFF) return 0;
    if (iId < 0x80) {
        pOut[0] = static_cast<uint8_t>(iId);
        return 1;
    }
    if (iId <= 0x3FFF) {
        pOut[0] = static_cast<uint8_t>(0x80 | iId >> 8);
        pOut[1] = static_cast<uint8_t>(iId);
        return 2;
    }
    if (iId <= 0x1FFFFF) {
        pOut[0] = static_cast<uint8_t>(0xC0 | iId >> 16);
        pOut[1] = static_cast<uint8_t>(iId >> 8);
        pOut[2] = static_cast<uint8_t>(iId);
        return 3;
    }
    pOut[0] = static_cast<uint8_t>(0xF0 | iId >> 24);
    pOut[1] = static_cast<uint8_t>(iId >> 16);
    pOut[2] = static_cast<uint8_t>(iId >> 8);
    pOut[3] = static_cast<uint8_t>(iId);
    return 4;
}

int32_t iDySafeValueSize(const uint8_t* p, int32_t iLeft) {
    if (!p || iLeft < 1) return -1;
    if (p[0] >= 0x80 && p[0] <= 0x85 && iLeft < 2) return -1;
    const int32_t n = iDyValueSize(p);
    return n <= iLeft ? n : -1;
}

int32_t iDecodeCountField(const uint8_t* p, int32_t iLeft, int32_t& iUsed) {
    iUsed = 0;
    if (iLeft < 1) return -1;
    if (p[0] < 0x80) {
        iUsed = 1;
        return p[0];
    }
    if ((p[0] & 0xC0) == 0x80) {
        if (iLeft < 2) return -1;
        iUsed = 2;
        return (p[0] & 0x3F) << 8 | p[1];
    }
    iUsed = 1;
    return -1;
}

namespace {

bool bWritableId(int32_t iId) { return iId >= 0 && iId <= 0x7FFFFFF; }

}  // namespace

void T_DyPacketRecord::vClear() {
    m_pHeader.reset();
    m_pOutput.reset();
    m_iHeaderCapacity = 0;
    m_iHeaderLength = 0;
    m_iCountLength = 0;
    m_iSerializedLength = 0;
    m_iValueCount = 0;
    m_vValues.clear();
    m_iFlag = 0;
    m_iId = 0;
    m_sKeyText.clear();
    m_dwKey4 = 0;
    std::memset(m_abKey8, 0, sizeof m_abKey8);
    m_byExtraKey = 0;
}

bool T_DyPacketRecord::bParse(const uint8_t* p, int32_t iLength) {
    if (m_pOutput || !p || iLength < 3 || iLength > kDyRecordMax) return false;
    const uint8_t byFlag = p[0];
    int32_t iHeader;
    if (byFlag & 0x80) {
        iHeader = 7;
    } else if (byFlag & 0x40) {
        iHeader = 12;
    } else {
        const void* pEnd = std::memchr(p + 3, 0, static_cast<size_t>(iLength - 3));
        if (!pEnd) return false;
        iHeader = static_cast<int32_t>(static_cast<const uint8_t*>(pEnd) - p) + 1;
    }
    if (iHeader > iLength) return false;
    vClear();
    m_iFlag = byFlag;
    m_iId = p[1] | p[2] << 8;
    if (byFlag & 0x80) {
        std::memcpy(&m_dwKey4, p + 3, 4);
    } else if (byFlag & 0x40) {
        std::memcpy(m_abKey8, p + 3, 8);
        m_byExtraKey = p[11];
    } else {
        m_sKeyText.assign(reinterpret_cast<const char*>(p + 3), static_cast<size_t>(iHeader - 4));
        if (static_cast<int32_t>(m_sKeyText.size()) > kDyKeyTextMax) m_sKeyText.resize(kDyKeyTextMax);
    }
    m_pHeader.reset(new uint8_t[static_cast<size_t>(iHeader)]);
    m_iHeaderCapacity = iHeader;
    std::memcpy(m_pHeader.get(), p, static_cast<size_t>(iHeader));
    m_iHeaderLength = iHeader;

    int32_t at = iHeader;
    int32_t iUsed = 0;
    const int32_t iCount = iDecodeCountField(p + at, iLength - at, iUsed);
    at += iUsed;
    for (int32_t i = 0; i < iCount && at < iLength; ++i) {
        int32_t iIdLength = 0;
        const int32_t iField = iDecodeLongFieldId(p + at, iLength - at, iIdLength);
        const uint8_t byLead = p[at];
        const bool bUnread = (byLead & 0xF0) == 0xE0 || (byLead & 0xF8) == 0xF8;
        if (iIdLength == 0 && !bUnread) break;  // an id running past the message
        at += iIdLength;
        const int32_t iSize = iDySafeValueSize(p + at, iLength - at);
        if (iSize < 0) break;  // a value running past the message
        if (iIdLength + iSize == 0) break;  // an unread id and a value of no size: nothing left to step over
        T_DyPacketValue v;
        v.iFieldId = iField;
        v.oValue.bSetData(p + at, iSize);
        m_vValues.push_back(std::move(v));
        at += iSize;
    }
    m_iValueCount = static_cast<int32_t>(m_vValues.size());
    return true;
}

bool T_DyPacketRecord::bSetTextKey(int32_t iFlag, int32_t iId, const std::string& sText) {
    vClear();
    if (static_cast<int32_t>(sText.size()) > kBuiltHeader - 4 || sText.find('\0') != std::string::npos) return false;
    m_pHeader.reset(new uint8_t[kBuiltHeader]());
    m_iHeaderCapacity = kBuiltHeader;
    m_pHeader[0] = static_cast<uint8_t>(iFlag);
    m_pHeader[1] = static_cast<uint8_t>(iId);
    m_pHeader[2] = static_cast<uint8_t>(iId >> 8);
    std::memcpy(m_pHeader.get() + 3, sText.data(), sText.size());
    m_iHeaderLength = static_cast<int32_t>(sText.size()) + 4;
    m_iFlag = iFlag;
    m_iId = iId;
    m_sKeyText = sText.substr(0, kDyKeyTextMax);
    return true;
}

bool T_DyPacketRecord::bAddValue(int32_t iFieldId, int32_t iValue) {
    uint8_t a[5];
    const int32_t n = iEncodeDyInt32(iValue, a);
    T_DyPacketValue v;
    v.iFieldId = iFieldId;
    v.oValue.bSetData(a, n);
    m_vValues.push_back(std::move(v));
    ++m_iValueCount;
    m_iCountLength = 0;
    m_iSerializedLength = 0;
    return true;
}

bool T_DyPacketRecord::bAddEncodedValue(int32_t iFieldId, const C_DyValueHolder& oValue) {
    T_DyPacketValue v;
    v.iFieldId = iFieldId;
    v.oValue = oValue;
    m_vValues.push_back(std::move(v));
    ++m_iValueCount;
    m_iCountLength = 0;
    m_iSerializedLength = 0;
    return true;
}

const uint8_t* T_DyPacketRecord::pFinishHeader() {
    if (!m_pHeader) return nullptr;
    if (m_iCountLength > 0) return m_pHeader.get();
    if (m_iValueCount > 16383 || m_iHeaderLength + 2 > m_iHeaderCapacity) {
        vClear();
        return nullptr;
    }
    // Values whose id cannot be written are left out, so they are not counted.
    int32_t n = 0;
    for (const T_DyPacketValue& v : m_vValues) n += bWritableId(v.iFieldId) ? 1 : 0;
    uint8_t* p = m_pHeader.get() + m_iHeaderLength;
    if (n <= 127) {
        p[0] = static_cast<uint8_t>(n);
        m_iCountLength = 1;
    } else {
        p[0] = static_cast<uint8_t>(0x80 | n >> 8);
        p[1] = static_cast<uint8_t>(n);
        m_iCountLength = 2;
    }
    return m_pHeader.get();
}

const uint8_t* T_DyPacketRecord::pSerialize() {
    if (m_pOutput && m_iSerializedLength > 0) return m_pOutput.get();
    if (!m_pHeader) return nullptr;
    const std::string sKey = m_sKeyText;
    const int32_t iId = m_iId;
    if (!pFinishHeader()) {
        iBugOut(0, "[T_DyPacketRecord][pSerialize]欄位過多[%04X][%s]", static_cast<unsigned>(iId), sKey.c_str());
        return nullptr;
    }
    if (!m_pOutput) m_pOutput.reset(new uint8_t[kDyRecordMax]());
    uint8_t* out = m_pOutput.get();
    int32_t at = m_iHeaderLength + m_iCountLength;
    std::memcpy(out, m_pHeader.get(), static_cast<size_t>(at));
    for (const T_DyPacketValue& v : m_vValues) {
        uint8_t aId[4];
        const int32_t nId = iEncodeFieldId(v.iFieldId, aId);
        if (nId == 0) continue;  // ids above 0x7FFFFFF are not written
        const std::string sBytes = v.oValue.sGetBytes();
        if (at + nId + static_cast<int32_t>(sBytes.size()) > kDyRecordMax) {
            // A cut record would lie about its count: send none.
            iBugOut(0, "[T_DyPacketRecord][pSerialize]超過%d位元組[%04X][%s]", kDyRecordMax,
                    static_cast<unsigned>(iId), sKey.c_str());
            m_iSerializedLength = 0;
            return nullptr;
        }
        std::memcpy(out + at, aId, static_cast<size_t>(nId));
        at += nId;
        if (!sBytes.empty()) std::memcpy(out + at, sBytes.data(), sBytes.size());
        at += static_cast<int32_t>(sBytes.size());
    }
    m_iSerializedLength = at;
    return out;
}

bool T_DyPacketRecord::bGetValue(int32_t iFieldId, C_DyValueHolder& oOut) const {
    for (const T_DyPacketValue& v : m_vValues) {
        if (v.iFieldId != iFieldId) continue;
        oOut = v.oValue;
        return true;
    }
    return false;
}
