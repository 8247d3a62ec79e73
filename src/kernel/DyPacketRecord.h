#pragma once
// Dynamic records on the wire. Packet dialect:
//   flag byte (bit 7: 4-byte key; else bit 6: 8-byte key and an extra
//   byte; else a NUL-terminated text key; other bits the record kind),
//   id (u16), key, count field, then (field id, encoded value) pairs.
// Count field: 0xxxxxxx one byte; 10xxxxxx xxxxxxxx two bytes (14 bits);
// 11xxxxxx no values. Field ids take 1 to 4 bytes, high bits first.
// Parsing and building never pass the message or the 1024-byte record.
#include "kernel/DyValue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

constexpr int32_t kDyRecordMax = 1024;
// Option key texts with a seven-digit strike need 20 characters; the key
// texts hold up to 31 so that call and put never collide.
constexpr int32_t kDyKeyTextMax = 31;

// Reading a field id at p (iLeft bytes there): the id, and the bytes used
// in iUsed (0 for an unread lead byte or one running past the end).
int32_t iDecodeLongFieldId(const uint8_t* p, int32_t iLeft, int32_t& iUsed);  // 1 to 4 bytes
int32_t iDecodeFieldId(const uint8_t* p, int32_t iLeft, int32_t& iUsed);      // 1 to 3 bytes
// The shortest form into pOut (4 bytes); 0 for an id above 0x7FFFFFF.
int32_t iEncodeFieldId(int32_t iId, uint8_t* pOut);
// The count field at p: the count (-1 for "no values") and its length.
int32_t iDecodeCountField(const uint8_t* p, int32_t iLeft, int32_t& iUsed);
// The size of the encoded value at p when the iLeft bytes hold all of it,
// else -1 (0 for an invalid type byte).
int32_t iDySafeValueSize(const uint8_t* p, int32_t iLeft);

struct T_DyPacketValue {
    int32_t iFieldId = 0;
    C_DyValueHolder oValue;
};

class T_DyPacketRecord {
public:
    static constexpr int32_t kBuiltHeader = 128;

    T_DyPacketRecord() { vClear(); }
    T_DyPacketRecord(const T_DyPacketRecord&) = delete;
    T_DyPacketRecord& operator=(const T_DyPacketRecord&) = delete;

    void vClear();
    // False when the header does not fit the message or this record holds
    // a built form; the values are read as far as the message holds them.
    bool bParse(const uint8_t* pBytes, int32_t iLength);
    bool bSetTextKey(int32_t iFlag, int32_t iId, const std::string& sText);
    bool bAddValue(int32_t iFieldId, int32_t iValue);
    // An already encoded value (copied).
    bool bAddEncodedValue(int32_t iFieldId, const C_DyValueHolder& oValue);
    const uint8_t* pFinishHeader();
    // Null when the record holds more than 16383 values or would not fit
    // in 1024 bytes.
    const uint8_t* pSerialize();
    int32_t iGetSerializedLength() const { return m_iSerializedLength; }
    bool bGetValue(int32_t iFieldId, C_DyValueHolder& oOut) const;

    int32_t iGetFlag() const { return m_iFlag; }
    int32_t iGetId() const { return m_iId; }
    bool bFourByteKey() const { return (m_iFlag & 0x80) != 0; }
    bool bEightByteKey() const { return (m_iFlag & 0xC0) == 0x40; }
    const std::string& sGetKeyText() const { return m_sKeyText; }
    uint32_t dwGetKey4() const { return m_dwKey4; }
    const uint8_t* pGetKey8() const { return m_abKey8; }
    uint8_t byGetExtraKey() const { return m_byExtraKey; }
    int32_t iGetHeaderLength() const { return m_iHeaderLength; }
    int32_t iGetValueCount() const { return m_iValueCount; }
    const std::vector<T_DyPacketValue>& vGetValues() const { return m_vValues; }

private:
    std::unique_ptr<uint8_t[]> m_pHeader;
    std::unique_ptr<uint8_t[]> m_pOutput;
    int32_t m_iHeaderCapacity = 0;
    int32_t m_iHeaderLength = 0;
    int32_t m_iCountLength = 0;
    int32_t m_iSerializedLength = 0;
    int32_t m_iValueCount = 0;
    std::vector<T_DyPacketValue> m_vValues;
    int32_t m_iFlag = 0;
    int32_t m_iId = 0;
    std::string m_sKeyText;
    uint32_t m_dwKey4 = 0;
    uint8_t m_abKey8[8] = {};
    uint8_t m_byExtraKey = 0;
};
