#pragma once
// Records of the stock name table files (XNAME8.STK, XNAME7.STK), as they lie
// in the file and in memory. Little-endian, no gaps; texts are Big5 and
// terminated inside their field when shorter than it.
#include <cstdint>

#pragma pack(push, 1)
struct T_NameTableSection {
    uint16_t wType;        // 0-10
    uint16_t wRecordSize;  // authoritative: readers take records of this size
    uint16_t wCount;
};
static_assert(sizeof(T_NameTableSection) == 6);

struct T_StockNameRecord {
    uint8_t byKind;
    uint16_t wCode;
    char szCode[7];
    uint8_t byLinkKind;
    uint16_t wLinkCode;
    uint8_t abyReserved[4];
    int32_t iEffective;  // seconds since 1970-01-01
    char szName[21];
    uint8_t byDecimals;
    double dTickSize;
};
static_assert(sizeof(T_StockNameRecord) == 51);

struct T_NameCategory {
    int32_t iNumber;
    char szName[25];
    char szCode[7];
    char szMarket[5];  // kind categories: the kind number; industries "01"/"02"
};
static_assert(sizeof(T_NameCategory) == 41);

// The older category layout of format 7.
struct T_NameCategory7 {
    int16_t iNumber;
    char szName[25];
    char szCode[7];
    char szMarket[5];
};
static_assert(sizeof(T_NameCategory7) == 39);

struct T_NameCategoryGroup {
    int16_t iFirst;  // category rows, both inclusive
    int16_t iLast;
    uint8_t abyCarried[25];
    char szCode[5];
};
static_assert(sizeof(T_NameCategoryGroup) == 34);

struct T_StockRedirect {
    int32_t iRow;
    int32_t iRowBefore;
    int32_t iRowAfter;
    int32_t iSwitchTime;  // from this time on the row stands for iRowAfter
};
static_assert(sizeof(T_StockRedirect) == 16);

struct T_DerivativeRecord {
    uint8_t byKind;
    uint16_t wCode;
    char szContract[7];
    char szUnderlying[7];
};
static_assert(sizeof(T_DerivativeRecord) == 17);

struct T_RollException {
    uint8_t byKind;
    uint16_t wCode;  // 0xFFFF: every contract of the kind
    int32_t iSession;
    int32_t iOpenShift;
    int32_t iCloseShift;
};
static_assert(sizeof(T_RollException) == 15);
#pragma pack(pop)

struct T_KindRange {
    int32_t iKind;
    int32_t iFirst;
    int32_t iCount;
};

// Section types of the name table files.
enum E_NameSection : uint16_t {
    kNameSecHeader = 0,
    kNameSecStocks = 1,
    kNameSecBits = 2,
    kNameSecGroups = 3,
    kNameSecCategories = 4,
    kNameSecRedirects = 5,
    kNameSecWarrants = 6,
    kNameSecExpiry = 7,
    kNameSecDates = 8,
    kNameSecDerivatives = 9,
    kNameSecRolls = 10,
};

constexpr int32_t kNameFileHeader = 7;  // u32 length, u16 format, byte section count
