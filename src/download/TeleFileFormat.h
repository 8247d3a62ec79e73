#pragma once
// Byte layouts of the day's downloaded stock files, shared by the
// converters, the tests' fixture writers and the test quote server's
// writer, so that the three never drift. Everything is little-endian.
//
// ".d_5" / ".D_6": a record file. Record 0 is the header (bytes 2-5 key
// length K, 6-9 record length R, 10-13 row count N); records 1..N hold K
// key bytes and R - K value bytes, which become one 389-byte current-status
// row: min(K, 60) key bytes at 0, min(R - K, 329) value bytes at 60.
//
// ".5_4" / ".5_5": a 48-byte header (day, length, five group entries), then
// per group its blocks, each a 6-byte block header and n 28-byte records.
#include <cstddef>
#include <cstdint>

namespace N_TeleFormat {

// ---- the day status file (.d_5 / .D_6) ----------------------------------
constexpr int kDayHeadKeyLength = 2;    // u32 K
constexpr int kDayHeadRecordLength = 6; // i32 R
constexpr int kDayHeadRowCount = 10;    // u32 N
constexpr int kDayHeadBytes = 14;       // what the reader needs of record 0
constexpr int kRowBytes = 389;
constexpr int kRowKeyPart = 60;
constexpr int kRowValuePart = kRowBytes - kRowKeyPart;  // 329

// Row offsets used by the day-line, minute-line and advance/decline steps.
constexpr int kRowId = 0;         // NUL-terminated text, 9 characters looked up
constexpr int kRowIdLookup = 9;
constexpr int kRowText = 10;      // progress text
constexpr int kRowUno = 20;       // u16
constexpr int kRowType = 22;      // u16: 0 listed, 1 OTC, 2 warrant, 5, 95 index class
constexpr int kRowDecimals = 30;  // byte: bit 3 set, low three bits the decimals; else 2
constexpr int kRowTrade = 60;     // u16, 0: no trade that day
constexpr int kRowTraceUno = 62;  // u16
constexpr int kRowTraceType = 64; // u16
constexpr int kRowReference = 66; // i32 (stock rows); index rows: the class code text
constexpr int kRowIndexCode = 66;
constexpr int kRowStockOpen = 78;
constexpr int kRowStockHigh = 82;
constexpr int kRowStockLow = 86;
constexpr int kRowStockClose = 98;
constexpr int kRowStockVolume = 102;
constexpr int kRowIndexMark = 86;  // 0: no record; also the no-trade price
constexpr int kRowIndexF1 = 90;
constexpr int kRowIndexF2 = 94;
constexpr int kRowIndexF3 = 98;
constexpr int kRowIndexF4 = 102;
constexpr int kRowIndexF5 = 142;
constexpr int kRowIndexF10 = 242;
constexpr int kRowIndexF11 = 246;
constexpr int kRowAdlFirst = 118;   // i16 each
constexpr int kRowAdlSecond = 130;
constexpr int kRowAdlThird = 122;
constexpr int kRowF8 = 265;
constexpr int kRowF7 = 269;

constexpr uint16_t kTypeListed = 0, kTypeOtc = 1, kTypeWarrant = 2, kTypeFive = 5, kTypeIndex = 95;

static_assert(kRowKeyPart + kRowValuePart == kRowBytes);
static_assert(kRowF7 + 4 <= kRowBytes && kRowIndexF11 + 4 <= kRowBytes);
static_assert(kRowTrade == kRowKeyPart, "the value part starts with the trade word");

// ---- the minute file (.5_4 / .5_5) --------------------------------------
#pragma pack(push, 1)
struct T_MinGroupEntry {
    uint16_t wType;
    uint16_t wBlocks;
    uint8_t abyReserved[4];
};
struct T_MinFileHeader {
    uint16_t wDay;
    uint8_t abyReserved[2];
    uint32_t dwLength;
    T_MinGroupEntry atGroup[5];
};
struct T_MinBlockHeader {
    uint8_t byKind;  // the one-letter type code, '_' index classes, 2 warrants
    uint16_t wUno;
    uint16_t wCount;
    uint8_t byDecimals;  // bit 3 set: low three bits the decimals; else 2
};
// Group 0x2010: prices as floats.
struct T_MinBigRecord {
    float afPrice[4];
    uint8_t abyReserved[4];
    float fVolume;
    uint32_t dwSeconds;
};
// Group 0x2011: prices as integers in the block's decimals.
struct T_MinSmallRecord {
    uint32_t adwPrice[4];
    float fVolume;
    uint8_t abyReserved[4];
    uint32_t dwSeconds;
};
#pragma pack(pop)

constexpr uint16_t kGroupBig = 0x2010, kGroupSmall = 0x2011;
constexpr uint8_t kKindIndexBlock = '_', kKindWarrantBlock = 2;

static_assert(sizeof(T_MinGroupEntry) == 8);
static_assert(sizeof(T_MinFileHeader) == 48);
static_assert(offsetof(T_MinFileHeader, dwLength) == 4 && offsetof(T_MinFileHeader, atGroup) == 8);
static_assert(sizeof(T_MinBlockHeader) == 6);
static_assert(sizeof(T_MinBigRecord) == 28 && offsetof(T_MinBigRecord, fVolume) == 20 &&
              offsetof(T_MinBigRecord, dwSeconds) == 24);
static_assert(sizeof(T_MinSmallRecord) == 28 && offsetof(T_MinSmallRecord, fVolume) == 16 &&
              offsetof(T_MinSmallRecord, dwSeconds) == 24);

// The decimals a row's or a block's flag byte gives.
constexpr int iFlagDecimals(uint8_t by) { return (by & 0x08) ? (by & 0x07) : 2; }

}  // namespace N_TeleFormat
