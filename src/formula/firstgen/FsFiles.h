#pragma once
// Layouts of the first-generation screening files, little-endian, packed:
// DISPITEM.CFG (the six screening groups of a window), TODAY.REG and
// YESTERDA.REG (which items a day has computed), TODAY.RST and YESTERDA.RST
// (an index, then one result record per stock). Fields are read through
// copies (memcpy or a local), never through a reference to a packed field.
#include <cstdint>

#pragma pack(push, 1)
struct T_FSDispGroupRecord {
    int16_t iSearchCode;
    int16_t aiDisplay[6];
};
static_assert(sizeof(T_FSDispGroupRecord) == 14);

struct T_FSDispItemFile {
    int16_t iGroup; // 0-5
    T_FSDispGroupRecord aGroups[6];
};
static_assert(sizeof(T_FSDispItemFile) == 86);

struct T_FSRegEntry {
    int16_t iFormula;   // 1: formula n computed into the day's RST file
    int16_t iCondition; // 1: condition n computed
};
static_assert(sizeof(T_FSRegEntry) == 4);

struct T_FSRegFile {
    T_FSRegEntry aEntries[100];
};
static_assert(sizeof(T_FSRegFile) == 400);

struct T_FSRstIndexEntry {
    int16_t iKind;
    uint16_t wCode;
};
static_assert(sizeof(T_FSRstIndexEntry) == 4);

struct T_FSResultRecord {
    int16_t iKind;
    uint16_t wCode;
    float afFormula[100];
    int16_t aiCondition[100]; // non-zero when condition n held
};
static_assert(sizeof(T_FSResultRecord) == 604);
#pragma pack(pop)

constexpr long FS_RST_ENTRY_BYTES = sizeof(T_FSRstIndexEntry) + sizeof(T_FSResultRecord); // 608
