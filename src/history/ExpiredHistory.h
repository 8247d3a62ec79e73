#pragma once
// The expired-commodity deletion: for each market of the name table it
// records the last trade day each commodity was seen (His\HisCheck.set),
// deletes the history files and database rows of those not seen for the
// expiry limit, and cuts from the history of every still-listed stock what
// an earlier commodity of the same code left before its effective day.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class C_DataSet;

namespace KIV {

// The cut of one price-volume file (His\PQL\c1\c2\code) at an effective
// day: it keeps its days from the day on; an empty file, or one whose days
// are all older, is deleted; a damaged one stays whole with a trace.
void vTrimPriceVolumeFile(const std::string& sPath, int32_t iDay);
// The same for an other-data ring file (OTHER\code.OTH): its records from
// the day on; deleted when all are older; left whole, traced, when unreadable.
void vTrimOtherFile(const std::string& sPath, int32_t iDay);

// The cut of an institutional record file (JP\<id>.JP) at an effective day.
// The files belong to the download's record-array accessor, so the program
// installs the cut that goes through it: the records dropped, 0 when none
// was older, -1 when the file does not read whole and is left as it is.
// Without one installed the files are left untouched, traced.
using T_JpFileTrim = int (*)(const std::string& sPath, int32_t iDay);
void vSetJpFileTrim(T_JpFileTrim pTrim);

using T_IdDays = std::map<std::string, int32_t>;

class C_DeleteExpiredHistoryData {
public:
    bool bLoad();
    void vDeleteSelected();

    void vLoadExpirySetting();
    // The limit from the table "電傳作業參數設定" of a mapping data set.
    void vReadExpirySetting(C_DataSet& rSet);
    bool bLoadHisCheckSet();
    bool bSaveHisCheckSet();
    void vCollectMarket(const char* pszMarket);
    void vSelectExpired();

    // The per-commodity deletion of one market's expired ids.
    void vDeleteCommodities(const std::vector<std::string>& vIds, const std::string& sMarket);
    void vDeleteTreeFiles(const std::vector<std::string>& vIds, const char* pszFolder, const char* pszExt);
    void vDeleteFlatFiles(const std::vector<std::string>& vIds, const char* pszFolder, const char* pszExt);
    void vTrimHistoryFiles(const std::string& sMarket);
    void vTrimBigVolumeFiles(const std::string& sMarket);
    void vTrimMarginFiles(const std::string& sMarket, const char* pszFolder, const char* pszExt);
    void vTrimForeignFiles(const std::string& sMarket, const char* pszFolder, const char* pszExt);
    void vTrimDepositoryFiles(const std::string& sMarket, const char* pszFolder, const char* pszExt);
    void vTrimOtherFiles(const std::string& sMarket, const char* pszFolder, const char* pszExt);
    void vTrimPriceVolumeFiles(const std::string& sMarket, const char* pszFolder);
    void vTrimJpFiles(const std::string& sMarket);
    void vTrimNewsDatabases(const std::string& sMarket, const char* pszFolder);
    void vDeleteBrokerRows(const std::vector<std::string>& vIds, const std::string& sMarket);
    void vDeleteMiiRows(const std::vector<std::string>& vIds, const std::string& sMarket);
    void vDeleteNoteRows(const std::vector<std::string>& vIds);

    std::map<std::string, T_IdDays> m_mapLastSeen;
    std::map<std::string, std::vector<std::string>> m_mapDeleteIds;
    std::map<std::string, T_IdDays> m_mapEffectiveDays;
    int32_t m_iTradeDay = 0;
    int32_t m_iExpiryDays = 90;

private:
    const T_IdDays& rEffective(const std::string& sMarket) const;
    template <class F>
    void vEachEffective(const std::string& sMarket, F&& f);
    template <class Ring>
    void vTrimRingFiles(const std::string& sMarket, const char* pszFolder, const char* pszExt);
};

}  // namespace KIV
