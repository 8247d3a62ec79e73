#pragma once
// The clean-up checks of price histories: futures (day, minute, FOQ and
// TLD series), options, warrants with the folder Subs\, and the technical
// histories of listed, OTC and emerging stocks and of indexes.
#include "history/HisCheck.h"

namespace KIV {

class C_CheckFutureHistoryFile : public C_CheckHistory {
public:
    bool bCheck();
    bool bBuildKeepList();
    void vAddContract(const T_StockInfoKeys& tKey, const char* pszPeriod);
    void vAddSeries(const T_StockInfoKeys& tKey, const char* pszSeries, const char* pszPeriod);
    bool bCheckFolder(const std::string& sFolder);

    std::set<std::string> m_setFiles;
    std::set<std::string> m_setFolders;
    std::vector<T_StockInfoKeys> m_vTfe, m_vTwi, m_vIntl;  // "台指", "摩根", "國際金融"
};

class C_CheckOptionHistoryFile : public C_CheckHistory {
public:
    bool bBuildKeepList();
    void vAddContract(const T_StockInfoKeys& tKey, const char* pszPeriod);
    bool bCheckFolder(const std::string& sFolder);

    std::set<std::string> m_setFiles;
    std::vector<T_StockInfoKeys> m_vKeys;
};

class C_CheckSubsHistoryFile : public C_CheckHistory {
public:
    bool bCheck();
    bool bBuildKeepList();
    void vAddId(const std::string& sCode, const char* pszPeriod);
    bool bCheckFolder(const std::string& sFolder);
    bool bCheckDocFolder(const std::string& sFolder);

    std::set<std::string> m_setIds;
    std::set<std::string> m_setFolders;
    std::vector<T_StockInfoKeys> m_vKeys;
};

class C_CheckDMHistoryFile : public C_CheckHistory {
public:
    bool bCheck();
    bool bBuildKeepList();
    void vAddId(const std::string& sId, bool bIndex, const char* pszPeriod);
    bool bCheckFolder(const std::string& sFolder);

    std::set<std::string> m_setIds;
    std::set<std::string> m_setFolders;
    std::set<std::string> m_setIndexIds;
    std::vector<T_StockInfoKeys> m_vKeys;
};

// Cuts a reused code's history before its effective day: the day file
// before iDay, week and month rebuilt from it, and (bMinute) the 5-minute
// file before minute iDay × 1440. An index is opened by its index-file name.
void vCutHistoryBefore(const std::string& sId, bool bIndex, int32_t iDay, bool bMinute);

}  // namespace KIV
