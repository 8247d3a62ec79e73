#pragma once
// The history download's kinds: one object per data kind with its key, its
// request codes and its stored day in TELEDATE.SET; the kinds table with the
// user's choice and day range per row and the three option rows; the
// download settings file TELE.SET.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace N_System::N_Channel {
class C_Channel;
}
class C_DataSetTable;

// The option switches of a run and of a conversion, copied from the option
// rows "SUBS", "STOCK_OPTION", "RESERVE" and "USER_TICK" at their start.
extern std::atomic<bool> g_bTeleSubs;
extern std::atomic<bool> g_bTeleStockOption;
extern std::atomic<bool> g_bTeleReserve;
extern std::atomic<bool> g_bTeleUserTick;

// Today for the download: the seconds count less 18000, in whole days.
int32_t lTeleToday();
// A day as "yyyymmdd" (bDash: "yyyy-mm-dd"), the UTC date of day x 86400.
std::string sTeleDayText(int32_t lDay, bool bDash = false);

// Free bytes a day's download needs.
constexpr int64_t kTeleDayDiskGuard = 104857600;

namespace N_TeleHistory {

// How a kind requests one day from the server.
struct T_TeleKindSpec {
    enum E_Second { NO_SECOND, SECOND_WITH_SUBS, SECOND_ALWAYS };
    const char* pszKey;
    int iCode;
    E_Second eSecond;
    int iSecondCode;
    // The day's trace "<prefix>[<day>]<suffix>"; the day as yyyymmdd, or as
    // its number with bDayNumber.
    const char* pszTracePrefix;
    const char* pszTraceSuffix;
    bool bDayNumber;
    // The line after the attempts of each day ("" none): "<prefix>[<day>]<suffix>".
    const char* pszEndPrefix;
    const char* pszEndSuffix;
};

class C_HisData {
public:
    explicit C_HisData(const T_TeleKindSpec& tSpec);
    virtual ~C_HisData();
    C_HisData(const C_HisData&) = delete;
    C_HisData& operator=(const C_HisData&) = delete;

    // Sets the key, makes sure TELEDATE.SET has the kind's row and returns
    // its stored day (0 when none).
    virtual int32_t lInitKind();
    // Requests the kind's files of every day of the range from the server;
    // the result of the last day (false at once for an empty range).
    virtual bool bDownloadDays(int32_t lFirstDay, int32_t lLastDay);
    // The kind's conversion; a kind whose converters are not there yet
    // converts nothing and answers false.
    virtual bool bConvertDays(int32_t lFirstDay, int32_t lLastDay, bool bDeleteFiles);
    // The last day the kind converted; 0 for a kind without its conversion.
    virtual int32_t lLastConvertedDay();

    bool bLoadTeleDate();
    bool bSaveTeleDate();
    int32_t lGetTeleDate(const std::string& sKey) const;
    void vSetTeleDate(const std::string& sKey, int32_t lDay);
    bool bInitTeleDate();
    bool bRaiseTeleDate();
    void vWriteTeleDateTable(C_DataSetTable& tTable) const;

    const std::string& sKey() const { return m_sKey; }
    const char* pszKindKey() const { return m_tSpec.pszKey; }
    int32_t iErrorCode() const { return m_iErrorCode; }
    void vResetErrorCode() { m_iErrorCode = 0; }

protected:
    bool bRequestDay(int32_t lDay);

    std::string m_sTeleDateFile = "TELEDATE.SET";
    // The days as last read, shared with the other kinds that read the same
    // bytes; a change makes the kind its own copy.
    std::shared_ptr<const std::map<std::string, int32_t>> m_pTeleDate;
    std::string m_sKey;
    char m_szDate[11] = {};
    int32_t m_iErrorCode = 0;
    std::unique_ptr<N_System::N_Channel::C_Channel> m_chHisDataUpdate;
    T_TeleKindSpec m_tSpec;
};

// One row of the kinds table.
struct T_TeleKindItem {
    std::string sKey;
    std::string sName;
    bool bIsDataKind = false;
    std::unique_ptr<C_HisData> pHisData;
    bool bChosen = true;
    int32_t lStartDay = 0;
    int32_t lEndDay = 0;
    bool bResult = true;
};

class C_AllHisData {
public:
    C_AllHisData();
    ~C_AllHisData();
    C_AllHisData(const C_AllHisData&) = delete;
    C_AllHisData& operator=(const C_AllHisData&) = delete;

    int iCount() const { return static_cast<int>(m_vRows.size()); }
    // The row of index i; the default row beyond the table.
    T_TeleKindItem& rRow(int i);
    const T_TeleKindItem& rRow(int i) const;
    // The row of the key (exact match), else the default row; never null.
    T_TeleKindItem* pFindKind(const std::string& sKey);

    bool bIsDataKind(int i) const;
    void vSetKindDates(int i, int32_t lFirst, int32_t lLast);
    int32_t lGetStartDate(int i) const;
    int32_t lGetEndDate(int i) const;
    // The row in the download list: the name in 11 bytes, then the range.
    std::string sKindLine(int i) const;

    // The default range of a row: the day after its stored day to today.
    void vFileLastDate(const std::string& sKey, int32_t& lFirst, int32_t& lLast);
    void vLoadChoices();
    void vLoadDates();
    void vSaveChoices();
    void vSaveDates();

private:
    std::vector<T_TeleKindItem> m_vRows;
    std::map<std::string, int> m_mapIndex;
    T_TeleKindItem m_tDefault;
};

// TELE.SET: the user's choice and range per row key.
class C_TeleSetting {
public:
    struct T_Choice {
        bool bChosen = false;
        int32_t lFirst = 0;
        int32_t lLast = 0;
    };

    // Loads TELE.SET, or imports SYSTEM\TELE.ST once when it is missing.
    C_TeleSetting();

    bool bLoad();
    bool bSave();
    bool bImportOldTeleSet();
    void vSetChoice(const std::string& sKey, bool bChosen);
    void vSetDates(const std::string& sKey, int32_t lFirst, int32_t lLast);
    bool bGetChoice(const std::string& sKey, bool& bChosen) const;
    bool bGetDates(const std::string& sKey, int32_t& lFirst, int32_t& lLast) const;
    const std::map<std::string, T_Choice>& mapChoices() const { return m_map; }
    // Forgets the settings and days files as last read or saved (tests: the
    // next load reads them as a fresh process does).
    static void vForgetLastRead();

private:
    bool bLoadAt(const std::string& sPath);

    std::string m_sFile = "TELE.SET";
    std::map<std::string, T_Choice> m_map;
};

}  // namespace N_TeleHistory
