#pragma once
// The user's own stock lists: the self-select lists ("USERSTK.DAT",
// "USERST%d.DAT" in USERID.DAT), the potential-stock lists ("FS_STK.DAT",
// "FS_STK%02d.dat" in FS_ID.DAT), the OTC self-select list (OCSSELF.DAT) and
// the user sectors ("KINDSTK.DAT", "KINDST%d.DAT" in the shared
// USERKIND.DAT). One data set per file, one table per list, one "ID" row
// per commodity holding its key text. Every reader and writer of these lists
// goes through this object.
#include "foundation/DataSet.h"
#include "foundation/StockInfoKeys.h"

#include <cstdint>
#include <string>
#include <vector>

class C_StockListFile {
public:
    C_StockListFile() = default;
    ~C_StockListFile();
    C_StockListFile(const C_StockListFile& o);
    C_StockListFile& operator=(const C_StockListFile& o);

    // window -1: the calling window.
    const char* sGetPath(int32_t iWindow, bool bForWindow, const std::string& sName);
    bool bLoad(int32_t iWindow, const std::string& sName);
    void vParseTable(int32_t iWindow, const std::string& sTable);
    bool bSave(const std::string& sName);
    bool bSaveFor(int32_t iWindow, const std::string& sName);
    bool bLoadDataSet(const char* pszName);
    bool bHasGroup(int32_t n, const char* pszName) const;
    // Whether the read data set's table holds a row.
    bool bHasRows(const std::string& sTable) const;
    void vSetGroupKeys(const std::vector<T_StockInfoKeys>& vKeys);
    void vSetGroupKeysFor(const std::vector<T_StockInfoKeys>& vKeys, int32_t iWindow);
    void vAddKeys(const std::vector<T_StockInfoKeys>& vKeys);
    bool bResolvePending();
    bool bExpandKeys(std::vector<T_StockInfoKeys>& vOut);
    // Adds the old 4-byte-record file of the task place as a table (the
    // file's name unless another table name is given).
    void vImportOldFile(const std::string& sName, const std::string& sTable = std::string());
    void vMigrateOldFiles();

    // The table name of group n of a list.
    static std::string sGroupTableName(int32_t n, const std::string& sName);

    std::vector<T_StockInfoKeys> m_vKeys;
    std::vector<std::string> m_vPending;
    C_DataSet m_tDataSet;
    std::string m_sListName;
    std::string m_sPath;
    uint8_t m_byFirstWindow = 0;
    uint8_t m_byPush = 0;
    std::vector<T_StockInfoKeys> m_vKind2Keys;
    uint8_t m_byNoRewrite = 0;
    // Set by a load that found the file not read whole: the path of its
    // copy ("<name>.bad"), "-" when none could be made; "" otherwise.
    std::string m_sDamagedCopy;

private:
    void vSetGroupKeysAt(const std::vector<T_StockInfoKeys>& vKeys, int32_t iWindow, bool bForWindow);
    void vDropKind2Keys();
    bool bSaveTo(const std::string& sPath);
    // The file the last list came from: resolved texts go back there.
    std::string m_sLoadedPath;
};
