#pragma once
// The fundamentals field-name table: every field's code (0 to 211), display
// name, short name, the place of its figure among the figure columns of
// its record, whether it is a text, and its table's position in the
// BASIC.DB list (-1 for keys, other stores and derived figures). Built once
// by the construction step of the cycle, freed at its teardown; readers on
// any thread read it without a lock.
#include <cstdint>
#include <string>
#include <vector>

struct T_FieldInfo {
    int16_t iCode;
    int16_t iValueIndex;  // -1 for keys, texts and fields read otherwise
    int16_t iTextFlag;
    int16_t iTable;
    char szName[26];
    char szShortName[26];
};

struct T_FieldInfoTable {
    static constexpr int16_t kEntries = 212;

    // Indexed by field code, each the szName of its entry.
    std::vector<const char*> pNames;
    int16_t iCount = 0;
    std::vector<T_FieldInfo> pEntries;

    // The 212 entries, zero-filled; false (nothing kept) when they cannot be had.
    bool bAllocate();
    // Allocates, fills the entries in their storage order and the name array.
    bool bBuild();
    void vFree();
};

// The table of the running cycle; null before its construction step.
extern T_FieldInfoTable* opFieldInfo;

// The construction step: builds the table anew (an old one is freed), then
// the error log's purge. A failure draws "opFieldInfo配置失敗" or
// "opFieldInfo啟始失敗" at the top left and fails the step.
bool bInitFieldInfoTable();
// The teardown: frees the table and clears opFieldInfo.
void vFreeFieldInfoTable();

// The display name of a code; false (s untouched) for a code outside the
// table or without a table.
bool bGetFieldName(int16_t iCode, std::string& s);
// The value index of the entry of a code; -1 outside the table.
int16_t iGetFieldValueIndex(int16_t iCode);
