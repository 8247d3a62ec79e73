#pragma once
// The vocabulary of the formulas' data fields: every name a series may ask
// for, its field code, the data kind that serves the code and whether bars
// of the field may be summed when they are joined.
#include <cstdint>

namespace N_FormulaData {

// Supplementary data kinds (in the period field of a series).
enum E_DataKind : uint16_t {
    KIND_NEWBASIC = 100,
    KIND_JP = 101,
    KIND_YLOAN = 102,
    KIND_GHR = 103,
    KIND_OTHER = 104,
    KIND_BROKER = 105,
    KIND_TWF = 106,
    KIND_TOPJP = 108,
};

struct T_SeriesFieldName {
    const char* pszName;
    uint16_t wCode;
};
// The whole table, in code order; kSeriesFieldCount entries.
extern const T_SeriesFieldName kSeriesFields[];
extern const int kSeriesFieldCount;

// The code of a name (ASCII case ignored), 0 outside the table.
int iSeriesFieldCode(const char* pszName);
// True for every name of the table except "HOTPRICE".
bool bIsSeriesFieldName(const char* pszName);
// The supplementary kind that serves a code, else iDefaultKind.
int iDataKindOfField(int iCode, int iDefaultKind);
// False for the prices, ratios, levels and times, which are never summed.
bool bIsAdditiveField(int iCode);

}  // namespace N_FormulaData
