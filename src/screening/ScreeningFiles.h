#pragma once
// The second-generation smart selection's records and files: one formula
// reference, one search group, one result row, and the window's result file
// fs2resit.dat and candidate-key file fs2slfid.dat. Records are packed and
// little-endian, stored byte for byte; fields are read through copies.
#include "foundation/StockInfoKeys.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#pragma pack(push, 1)
// A formula of a formula group with its parameters and period.
struct T_FS2FormulaRef {
    char szTitle[33] = {};
    char szFormula[33] = {};
    char szGroup[33] = {};
    int16_t iParamCount = 0;
    uint8_t abyParams[64] = {};  // eight little-endian doubles
    uint8_t abyUnused[2] = {};
    uint16_t wPeriod = 0;
    uint16_t wMinutes = 0;

    double dParam(int i) const;
    void vSetParam(int i, double d);
    // Set when its title or its formula name is not empty.
    bool bIsSet() const { return szTitle[0] != 0 || szFormula[0] != 0; }
};

// One search group: the scope, six display items and the search condition.
struct T_FS2SearchSetting {
    int32_t iScope = 0;
    int32_t iCategory = -1;
    T_FS2FormulaRef atDisplay[6];
    T_FS2FormulaRef tSearch;
    int32_t aiCompiled[6] = {};
    int32_t iList = 0;
};

// One stock's row: the last value of each display item, 0 where unset.
struct T_FS2Result {
    T_StockInfoKeys tKey;
    uint8_t abyValues[48] = {};  // six little-endian doubles

    double dValue(int i) const;
    void vSetValue(int i, double d);
};
#pragma pack(pop)
static_assert(sizeof(T_FS2FormulaRef) == 171);
static_assert(offsetof(T_FS2FormulaRef, szFormula) == 33);
static_assert(offsetof(T_FS2FormulaRef, szGroup) == 66);
static_assert(offsetof(T_FS2FormulaRef, iParamCount) == 99);
static_assert(offsetof(T_FS2FormulaRef, abyParams) == 101);
static_assert(offsetof(T_FS2FormulaRef, abyUnused) == 165);
static_assert(offsetof(T_FS2FormulaRef, wPeriod) == 167);
static_assert(offsetof(T_FS2FormulaRef, wMinutes) == 169);
static_assert(sizeof(T_FS2SearchSetting) == 1233);
static_assert(offsetof(T_FS2SearchSetting, iCategory) == 4);
static_assert(offsetof(T_FS2SearchSetting, atDisplay) == 8);
static_assert(offsetof(T_FS2SearchSetting, tSearch) == 1034);
static_assert(offsetof(T_FS2SearchSetting, aiCompiled) == 1205);
static_assert(offsetof(T_FS2SearchSetting, iList) == 1229);
static_assert(sizeof(T_FS2Result) == 59);

// The scope codes of a search group.
enum E_FS2Scope : int32_t {
    kFS2ScopeAll = 0, kFS2ScopeSelf = 1, kFS2ScopeCategory = 2, kFS2ScopeListed50 = 3, kFS2ScopeOtc50 = 4,
    kFS2ScopeListed = 5, kFS2ScopeOtc = 6, kFS2ScopePotential = 7
};

// The screen's period codes into the platform's, in place: 0 and 2 day (3),
// 3 week (4), 4 month (5); 1 minutes: five-minute bars (2) with the count
// divided by 5 when the count is a multiple of 5, else one-minute bars (1).
void vConvertFS2Period(T_FS2FormulaRef& r);

constexpr const char* kFS2ResultFile = "fs2resit.dat";
constexpr const char* kFS2SelfIDFile = "fs2slfid.dat";
constexpr size_t kFS2ResultHead = 2 + sizeof(T_FS2SearchSetting);

// The window's file: window -1 the calling window.
std::string sFS2WindowFile(const char* pszFile, int iWindow);

// fs2slfid.dat: the count, then the keys. Read only when the length is
// exactly 2 + 11 n; a missing or damaged file leaves the list empty.
bool bWriteSelfIDFile(const std::vector<T_StockInfoKeys>& vKeys, int iWindow);
bool bReadSelfIDFile(std::vector<T_StockInfoKeys>& vKeys, int iWindow);
// The bytes' form of the readers, for tests and the fuzz replay.
bool bParseSelfIDBytes(const std::string& s, std::vector<T_StockInfoKeys>& vKeys);

// fs2resit.dat: the count, the search group, then the rows. Read only when
// the length is exactly 1235 + 59 n.
bool bWriteFS2Result(const std::vector<T_FS2Result>& vRows, const T_FS2SearchSetting& t, int iWindow);
bool bReadFS2Result(std::vector<T_FS2Result>& vRows, T_FS2SearchSetting& t, int iWindow);
bool bParseFS2ResultBytes(const std::string& s, std::vector<T_FS2Result>& vRows, T_FS2SearchSetting& t);
std::string sFS2ResultBytes(const std::vector<T_FS2Result>& vRows, const T_FS2SearchSetting& t);

// Whether a stored result may stand for the current group: the same scope
// (with its list or category) and the same references byte for byte (group,
// formula, title, parameters, period and minutes), and a result file newer
// than SYSTEM\TELTRANS.TIM and the stock name table. Deletes the window's
// fs2resit.dat when it answers false.
bool bSameFS2Setting(const T_FS2SearchSetting& tStored, const T_FS2SearchSetting& tCurrent, int iWindow);
// The comparison of the records alone.
bool bSameFS2References(const T_FS2SearchSetting& tStored, const T_FS2SearchSetting& tCurrent);
// Deletes the window's fs2resit.dat when it exists; always true.
bool bDeleteFS2Result(int iWindow);
