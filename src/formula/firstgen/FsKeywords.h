#pragma once
// The vocabulary of the first-generation formula language: 72 keyword rows
// (0-51 indicator words, 52-53 formula and condition references, 54-70
// operators, 71 the editors' finish entry), the indicator type and output
// line of each indicator word, and the parameters each type requires.
#include <cstdint>

struct T_FSKeyword {
    char szKeyword[20];
    char szDisplay[20];  // Big5
    char szKeyLabel[10]; // "X", "A_X" (Alt) or "C_X" (Ctrl)
    uint16_t wKeyCode;   // character, +1024 for Alt, +512 for Ctrl
    int32_t lReserved;
};

constexpr int FS_KEYWORD_COUNT = 72;
constexpr int FS_INDICATOR_ROWS = 52;  // rows 0-51
constexpr int FS_INDICATOR_TYPES = 42; // types 0-41
constexpr int FS_ROW_FORM = 52;
constexpr int FS_ROW_COND = 53;
constexpr int FS_ROW_FIRST_OPERATOR = 54;
constexpr int FS_ROW_LAST_OPERATOR = 70;
constexpr int FS_ROW_FINISH = 71;

// Builds the table (once; later calls leave the same 72 rows).
void vBuildFSKeywordTable();
// The row of an index; an index at or beyond the row count gives row 71.
// A negative index gives row 0.
const T_FSKeyword* pGetFSKeyword(int iIndex);
// Row 0-51 whose keyword equals the text, ASCII case ignored; -1 when none.
int iFindFSKeyword(const char* pszText);
// The text equals (case-sensitive) one of the operator rows 54-70.
bool bIsFSOperator(const char* pszText);
// [digits "#"] ("FORM" | "COND", any case) then 1-9 or 10-99 (one or two
// digits, "0" and "00" refused), nothing else.
bool bIsFSFormulaRef(const char* pszText);
// Indicator type of a keyword row (0-41 for rows 0-51); rows 52 and above
// are returned unchanged.
int iFSIndicatorType(int iRow);
// Output line of a keyword row (0 where the row has none).
int iFSKeywordLine(int iRow);
// Parameters an indicator type requires: -1 one or more, 0 none, k at least
// k; 0 for a type outside 0-41.
int iFSRequiredParams(int iType);
// The argument group of a keyword row: its indicator type, which indexes the
// required-parameter table; -1 for rows that are no indicator word.
int iFsKeywordArgGroup(int iRow);
