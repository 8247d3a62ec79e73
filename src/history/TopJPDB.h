#pragma once
// The futures large-trader store "HIS\MISC\TJP\TOPJP": one SQLite database
// with a row per series in [Indx] and a row per series and day in [Data]
// (the positions of the five and ten largest traders and the open interest,
// stored as decimal text). C_TopJPDB writes and serves the table screens;
// T_CppSQLiteHolder reads whole series for the formulas. Every outside
// value reaches SQL as a bound parameter.
#include "foundation/CppSQLite3DB.h"
#include "foundation/SQLiteDb.h"

#include <cstdint>
#include <vector>

#pragma pack(push, 1)
struct T_TopJPRecord {
    uint8_t byMonth = 0;    // 0xFF for the all-months series
    uint16_t wContract = 0;
    uint8_t byRoute = 0;    // market
    uint8_t byPutCall = 0;  // 0 for futures
    char szCode[10] = {};   // zero-terminated
    int32_t g5b = 0, g5s = 0, g10b = 0, g10s = 0, oi = 0;
    int32_t s5b = 0, s5s = 0, s10b = 0, s10s = 0, s_oi = 0;
};
#pragma pack(pop)
static_assert(sizeof(T_TopJPRecord) == 55);

// The series of a record or of an 11-byte commodity key (both begin with
// month, contract, route and call/put).
struct T_TopJPSeries {
    int iYrMon = 0;  // 255 for the all-months series, else 0
    int iIdx = 0;
    int iRoute = 0;
    int iPutCall = 0;
};
T_TopJPSeries tTopJPSeries(const T_TopJPRecord& r);
T_TopJPSeries tTopJPSeriesOfKey(const void* pKey11);

constexpr const char* kTopJPFolder = "HIS\\MISC\\TJP";
constexpr const char* kTopJPName = "TOPJP";

class C_TopJPDB {
public:
    C_TopJPDB() = default;
    ~C_TopJPDB();
    bool bOpen();
    bool bBegin();
    bool bCommit();
    bool bGetMaxDate(int& iDay);
    bool bGetDateRange(const T_TopJPSeries& k, int& iFirst, int& iLast);
    bool bHasDay(const T_TopJPSeries& k, int iDay);
    // The series key of the record is filled in by the caller.
    bool bReadDay(T_TopJPRecord& r, int iDay);
    bool bWriteDay(const T_TopJPRecord& r, int iDay);
    bool bDeleteOld();
    // The names other parts of the program use.
    bool bSaveDay(const T_TopJPRecord& r, int iDay) { return bWriteDay(r, iDay); }
    bool bGetDayRange(const T_TopJPSeries& k, int& iFirst, int& iLast) { return bGetDateRange(k, iFirst, iLast); }

    bool m_bOpen = false;
    C_SQLiteDb m_db;

private:
    bool bEnsureTables();
    // -1 on a database error, else the number of [Indx] rows of the series
    // (the serial of the first in iSerial).
    int iFindSeries(const T_TopJPSeries& k, int& iSerial);
    bool bInsertData(int iSerial, const T_TopJPRecord& r, int iDay);
};

class T_CppSQLiteHolder {
public:
    ~T_CppSQLiteHolder();
    bool bOpenTopJP();
    // Every day of the series in ascending order; the records carry the
    // series key and the ten values, not the code.
    bool bReadTopJPSeries(const void* pKey11, std::vector<T_TopJPRecord>& vRecords, std::vector<int>& vDays);

    CppSQLite3DB m_db;
    bool m_bOpen = false;
};
