#pragma once
// Byte layouts of the day's downloaded futures files, shared by the
// converters, the tests' fixture writers and the test quote server, so that
// the three never drift. Little-endian.
//
// Day files (".df0", ".df3", ".df4", ".df5", ".df6"): the status table file
// of the futures store (kernel/FutureRow.h), one 439-byte row per contract.
//
// Minute files (".mf0", ".mf3" .. ".mf6") and the buy/sell file (".bfm"):
// an 8-byte file header {u16 unused, u16 entry header size E, u16 record
// size R, u16 extra header length X}, X bytes, then entries to the end of
// the file, each an E-byte entry header and N records of R bytes. Headers
// and records are read into zero-filled buffers of at least the sizes
// below, so fields beyond E or R read as 0.
#include <cstdint>

namespace N_FutureFormat {

#pragma pack(push, 1)
struct T_FutureMinFileHeader {
    uint16_t wUnused;
    uint16_t wEntrySize;   // E
    uint16_t wRecordSize;  // R
    uint16_t wExtraSize;   // X: the first entry starts at 8 + X
};
static_assert(sizeof(T_FutureMinFileHeader) == 8);
#pragma pack(pop)

// ---- a minute file's entry header ----------------------------------------
constexpr int kMinEntryMarket = 0;    // u8
constexpr int kMinEntryCode = 1;      // u16
constexpr int kMinEntryMonth = 3;     // u8
constexpr int kMinEntryCount = 4;     // u16 N
constexpr int kMinEntryName = 6;      // text, NUL-terminated within the header
constexpr int kMinEntryNearFar = 22;  // u8: 1 near month, 2 far month
constexpr int kMinEntryFlag = 24;     // u8, into bits 8-15 of F6
constexpr int kMinEntryBuffer = 25;
// ---- a minute record -------------------------------------------------------
constexpr int kMinRecTime = 0;  // u32 seconds count
constexpr int kMinRecClose = 4, kMinRecOpen = 8, kMinRecHigh = 12, kMinRecLow = 16, kMinRecVolume = 20;
constexpr int kMinRecBuffer = 28;
constexpr int kSimexRecordSize = 28;  // the SIMEX reader's size, whatever R says

// ---- a buy/sell entry header and record ----------------------------------
constexpr int kBsEntryMarket = 0, kBsEntryCode = 1, kBsEntryMonth = 3, kBsEntryCount = 4, kBsEntryNearFar = 6;
constexpr int kBsEntryBuffer = 9;
constexpr int kBsRecTime = 0, kBsRecFirst = 4, kBsRecSecond = 8, kBsRecFloat = 12;  // the last a 4-byte float
constexpr int kBsRecBuffer = 16;

// Sizes a damaged header could give that the readers refuse: an entry
// header must hold its count, a minute record its prices; nothing above
// kMaxPartSize is a real layout.
constexpr int kMaxPartSize = 256;
constexpr int kMinEntryLeast = kMinEntryCount + 2;
constexpr int kMinRecordLeast = 24;
constexpr int kBsEntryLeast = kBsEntryCount + 2;
constexpr int kBsRecordLeast = 4;

// Records of one contract entry converted; the rest are skipped.
constexpr int kMaxEntryRecords = 2880;

}  // namespace N_FutureFormat
