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

// ---- the screening robot's items and ROBOT.DAT

#pragma pack(push, 1)
// When an item runs and when it last completed.
struct T_RobotSchedule {
    int32_t iMode = 0;      // 0 timed (once a day), 1 repeated (every period within the day)
    int32_t iStart = 0;     // seconds since midnight
    int32_t iEnd = 0;       // seconds since midnight (repeated only)
    int32_t iPeriod = 0;    // seconds (repeated only)
    char szDone[30] = {};   // "%02d/%02d %02d:%02d" of the completion, "-" when none
    uint16_t wDoneMonth = 0;
    uint16_t wDoneDay = 0;
    uint16_t wDoneHour = 0;
    uint16_t wDoneMinute = 0;

    // Repeated 09:00-13:30 every hour, never completed.
    void vSetRepeatDefaults();
    // Stores the completion; the text is "-" unless month and day are both set.
    void vSetCompletion(int iMonth, int iDay, int iHour, int iMinute);
    // The cell text of a column of the robot's table: 6 the mode, 7 the
    // period, 8 the start, 9 the end, 10 the completion; "" for another.
    std::string sText(int iColumn) const;
};

// One robot item: the same bytes in memory and in ROBOT.DAT.
struct T_RobotItem {
    uint8_t byInUse;           // 1 a row is defined here
    int32_t iEnabled;          // non-zero: takes part in runs
    int32_t iEngine;           // 0 smart, 1 advanced, 2 gold
    int32_t iGroup;            // potential-stock group 0-9, -1 none
    T_RobotSchedule tSchedule;
    int32_t iCondition;        // smart: first-generation condition 0-99
    int32_t iReserved;         // written 0
    int32_t iGoldIndex;        // gold: the condition's index in the robot's alarm group, -1 none
    char szName[10];           // smart: the condition's cached name, "" not looked up yet
    T_FS2SearchSetting tSetting;  // advanced: the search's scope, list, category and condition

    T_RobotItem() { vInit(); }
    // All bytes 0, then no group and no gold condition.
    void vInit();
    // All bytes 0.
    void vZero();
    // A new row: in use, not enabled, smart, timed at 18:00, never completed.
    void vMakeNew();
    // An empty row that keeps its schedule.
    void vClear();
    void vCopyFrom(const T_RobotItem& o);
};
#pragma pack(pop)
static_assert(sizeof(T_RobotSchedule) == 54);
static_assert(offsetof(T_RobotSchedule, szDone) == 16);
static_assert(offsetof(T_RobotSchedule, wDoneMonth) == 46);
static_assert(offsetof(T_RobotSchedule, wDoneMinute) == 52);
static_assert(sizeof(T_RobotItem) == 1322);
static_assert(offsetof(T_RobotItem, iEnabled) == 1);
static_assert(offsetof(T_RobotItem, iEngine) == 5);
static_assert(offsetof(T_RobotItem, iGroup) == 9);
static_assert(offsetof(T_RobotItem, tSchedule) == 13);
static_assert(offsetof(T_RobotItem, iCondition) == 67);
static_assert(offsetof(T_RobotItem, iReserved) == 71);
static_assert(offsetof(T_RobotItem, iGoldIndex) == 75);
static_assert(offsetof(T_RobotItem, szName) == 79);
static_assert(offsetof(T_RobotItem, tSetting) == 89);

enum E_RobotEngine : int32_t { kRobotEngineSmart = 0, kRobotEngineAdvanced = 1, kRobotEngineGold = 2 };
enum E_RobotMode : int32_t { kRobotModeTimed = 0, kRobotModeRepeated = 1 };

constexpr int kRobotItemCount = 10;
constexpr size_t kRobotFileSize = kRobotItemCount * sizeof(T_RobotItem);  // 13220
constexpr int kRobotNewStart = 64800;      // 18:00
constexpr int kRobotRepeatStart = 32400;   // 09:00
constexpr int kRobotRepeatEnd = 48600;     // 13:30
constexpr int kRobotRepeatPeriod = 3600;
constexpr const char* kRobotItemFile = "ROBOT.DAT";
constexpr const char* kRobotLogFile = "ROBOT.LOG";
