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

// Files of other parts whose layouts those parts own: the price-volume
// table and the other-statistics ring files. Each trims one file to the
// records from a day on (deleting it when nothing is left).
class I_ExpiredFileKinds {
public:
    virtual ~I_ExpiredFileKinds() = default;
    virtual void vTrimPriceVolumeFile(const std::string& sPath, int32_t iDay) = 0;
    virtual void vTrimOtherFile(const std::string& sPath, int32_t iDay) = 0;
};
I_ExpiredFileKinds& rExpiredFileKinds();
// Tests; null restores the program's, which traces that the kinds are absent.
void vSetExpiredFileKinds(I_ExpiredFileKinds* p);
bool bExpiredFileKindsInstalled();
// The trace of a kind whose layout is not provided: an existing file stays uncut.
void vTraceUncutFile(const char* pszKind, const std::string& sPath);
// The price-volume files trimmed through their own class, the other-data
// ring files through theirs: each keeps its days from the effective one on.
class C_PriceVolumeFileKinds : public I_ExpiredFileKinds {
public:
    // A file that is new, empty or wholly older than the day is deleted;
    // else the days before it go.
    void vTrimPriceVolumeFile(const std::string& sPath, int32_t iDay) override;
    void vTrimOtherFile(const std::string& sPath, int32_t iDay) override;
};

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

// One 14-byte record of a stock's institutional file JP\<id>.JP.
constexpr int kJpRecordSize = 14;

}  // namespace KIV
