#pragma once
// The day conversion of the server's broker day files ("yyyymmdd.BK0": a
// zlib-framed data set with the tables WPBData, one row per broker, and
// BrkData, one row per stock and broker, every column decimal text) into
// the stores of broker/BrokerSchema.h, and their upkeep afterwards. One
// context per conversion run; every database is opened and closed by the
// step that uses it, and SQLite's busy wait is the only coordination with
// the screens reading the same files.
#include <cstdint>
#include <functional>
#include <string>

class C_DataSet;
class C_SQLiteDb;

// What the conversion asks of the program; tests replace it.
struct T_BrokerConvertEnv {
    // True for a stock code whose BrkData rows are left out (a warrant
    // while warrant data is not chosen); such rows still count.
    std::function<bool(const std::string&)> fnSkipStock;
    // The local seconds count of lGetNowSeconds (base +18000).
    std::function<int64_t()> fnNowSeconds;
    // Hands one input event to the screen between files.
    std::function<void()> fnPollScreen;
    // The boxes of the index command: the question, the error box (the
    // text alone, two seconds) and the status box.
    std::function<bool(const std::string&)> fnAskYesNo;
    std::function<void(const std::string&)> fnErrorBox;
    std::function<void(const std::string&)> fnStatusBox;
};
T_BrokerConvertEnv& rBrokerConvertEnv();

class C_BrokerDbConvert {
public:
    // Creates .\HIS\BROKER when missing.
    C_BrokerDbConvert();

    bool bConvertBk0File(const char* pszPath);
    bool bConvertInfoDb(C_DataSet& ds);
    bool bConvertTopDb(C_DataSet& ds);
    bool bConvertTurnoverDb(C_DataSet& ds);
    bool bCreateBrokerInfoTable(C_SQLiteDb& db);
    bool bCreateTopTables(C_SQLiteDb& db);
    bool bCreateTurnoverTable(C_SQLiteDb& db);

    // Deletes the oldest days beyond the history length, on rest days only.
    void vPurgeBrokerHistory();
    // Creates the missing indexes of Top after asking; false when nothing
    // was to be done or the user declined.
    bool bBuildTopIndexes(C_SQLiteDb& db);

    // True when the last failure came from the file itself (unreadable,
    // no broker rows, no valid date), not from a database step.
    bool bFileFault() const { return m_bFileFault; }
    const char* pszDate() const { return m_szDate; }

private:
    char m_szDate[11] = {};
    bool m_bFileFault = false;
};

// Reads one broker day set from the bytes of a file; false on a damaged
// stream or missing set markers.
bool bReadBrokerDaySet(const std::string& sBytes, C_DataSet& ds);

// The entries of the history download.
bool bConvertBrokerDay(int32_t lDay);
bool bConvertBrokerFile(const char* pszPath);
// Every "cvstrans\*.BK0": deleted after a conversion that succeeded or when
// the file itself is unusable; kept (and traced) when a database step
// failed, so that the next scan converts it.
void vConvertCvstransBk0();
void vMaintainBrokerDB();
// The stored range of TOP.DB as day numbers; false (outputs untouched) when
// it cannot be opened.
bool bGetTopDbDateRange(int32_t& lBegin, int32_t& lEnd);
void vSetBeginDayEndDay();
// The typed command INDEXBRK: builds the missing indexes of TOP.DB.
void vRebuildTopIndexes();

// The broker history length of HisDef.Dat (SYSTEM\01\), 365 by default.
bool bEnsureHisDef();
int iGetHisDefLength();
// Only the first screen writes; other screens get false.
bool bSetHisDefLength(int iDays);

// A Sunday, or a Saturday other than the first and third of its month.
bool bIsBrokerRestDay(int32_t lDay);
