#pragma once
// What the back office broadcasts and what the day log keeps.
//
// Datagram (little-endian), read into a buffer of 256 bytes:
//   0      2  payload length L, at most 252 (not covered by the CRC)
//   2      L  payload; its first byte is the payload kind
//   2+L    2  CRC-16/ARC of the payload: the CRC of payload and CRC is 0
//
// Payload kinds:
//   '0'  stock trade-kind entry: 1-7 text, 8-16 code
//   '2', '4'  futures trade-kind entry: 1-7 text, 8-13 code
//   '1'  stock deal, 126 bytes
//   '3', '5'  futures or options deal, 131 bytes
// Text fields are NUL-terminated inside their width; a text that fills its
// field ends at the field's end.
//
// T_TdReportRecord (132 bytes), the unit of the day log TDLOG\YYYYMMDD.LOG
// (no header, arrival order) and of the channel "成交回報警示": byte 0 is
// the payload kind, then the deal payload from its kind byte on, so each
// payload field stands one byte further in the record. A futures record
// leaves payload bytes 57-61 out: record bytes 58-62 are zero. Bytes past
// a short payload are zero.
#include <cstdint>
#include <cstring>
#include <string>

namespace N_TradeReport {

constexpr int kTdDatagramBuffer = 256;
constexpr int kTdMaxPayload = 252;
constexpr int kTdRecordSize = 132;
constexpr int kTdStockDealSize = 126;
constexpr int kTdFutureDealSize = 131;

// The in and out numbers and the ports they give with their bytes swapped:
// the in port is the one bound. The IPX socket number is the in number.
constexpr uint16_t kTdInNumber = 25146;   // 0x623A
constexpr uint16_t kTdOutNumber = 27186;  // 0x6A32
constexpr uint16_t wTdSwapped(uint16_t w) { return static_cast<uint16_t>((w >> 8) | (w << 8)); }
constexpr uint16_t kTdUdpPort = wTdSwapped(kTdInNumber);    // 14946
constexpr uint16_t kTdOutPort = wTdSwapped(kTdOutNumber);   // 12906
constexpr uint16_t kTdIpxSocket = kTdInNumber;
static_assert(kTdUdpPort == 14946 && kTdOutPort == 12906);

constexpr const char* kTdReportChannel = "成交回報警示";
constexpr const char* kTdFileNoticeChannel = "與TS連線後異動的檔案";
constexpr const char* kTdLogFolder = "TDLOG\\";

struct T_TdField {
    int iOffset;
    int iSize;
};

// Kind-entry payload fields.
namespace N_TdEntry {
constexpr T_TdField kText{1, 7};
constexpr T_TdField kStockCode{8, 9};
constexpr T_TdField kFutureCode{8, 6};
}  // namespace N_TdEntry

// Stock deal, record offsets (payload offsets are one less).
namespace N_TdStock {
constexpr T_TdField kPrice{2, 17};
constexpr T_TdField kQuantity{19, 17};
constexpr T_TdField kAmount{36, 17};
constexpr T_TdField kBuySell{53, 9};
constexpr T_TdField kKindText{62, 9};
constexpr T_TdField kMarket{71, 9};
constexpr T_TdField kAccount{80, 9};
constexpr T_TdField kKindCode{89, 9};
constexpr T_TdField kCode{98, 7};
constexpr T_TdField kName{105, 9};
constexpr T_TdField kTime{114, 9};   // "hh:mm:ss"
constexpr T_TdField kReserved{123, 4};
}  // namespace N_TdStock

// Futures and options deal, record offsets (payload offsets are one less).
namespace N_TdFuture {
constexpr T_TdField kPrice{2, 17};   // integer text in hundredths
constexpr T_TdField kQuantity{19, 17};
constexpr T_TdField kAmount{36, 17};
constexpr T_TdField kBuySell{53, 5};
constexpr T_TdField kDropped{58, 5};  // payload 57-61, zero in the record
constexpr T_TdField kKindText{63, 7};
constexpr T_TdField kAccount{70, 9};
constexpr T_TdField kKindCode{79, 6};
constexpr T_TdField kCode{85, 17};
constexpr T_TdField kName{102, 17};
constexpr T_TdField kTime{119, 6};   // "hhmmss", no terminator
constexpr T_TdField kReserved{125, 7};
}  // namespace N_TdFuture
static_assert(N_TdStock::kReserved.iOffset + N_TdStock::kReserved.iSize == 1 + kTdStockDealSize);
static_assert(N_TdFuture::kReserved.iOffset + N_TdFuture::kReserved.iSize == 1 + kTdFutureDealSize);
static_assert(1 + kTdFutureDealSize == kTdRecordSize);

#pragma pack(push, 1)
struct T_TdReportRecord {
    uint8_t abyData[kTdRecordSize] = {};

    uint8_t byKind() const { return abyData[0]; }
    bool bIsFuture() const { return abyData[0] == '3' || abyData[0] == '5'; }
};
#pragma pack(pop)
static_assert(sizeof(T_TdReportRecord) == kTdRecordSize);

// The text of a field: up to its first NUL, at most its width.
inline std::string sTdFieldText(const uint8_t* p, T_TdField f) {
    const void* pEnd = std::memchr(p + f.iOffset, 0, size_t(f.iSize));
    const size_t n = pEnd ? size_t(static_cast<const uint8_t*>(pEnd) - (p + f.iOffset)) : size_t(f.iSize);
    return std::string(reinterpret_cast<const char*>(p + f.iOffset), n);
}
inline std::string sTdField(const T_TdReportRecord& r, T_TdField f) { return sTdFieldText(r.abyData, f); }
// The same field of a payload (one byte before its record place).
inline std::string sTdPayloadField(const uint8_t* pPayload, T_TdField f) {
    return sTdFieldText(pPayload, T_TdField{f.iOffset - 1, f.iSize});
}

}  // namespace N_TradeReport
