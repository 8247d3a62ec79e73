#pragma once
// Mapping.TBL: a small read-only store of lookup tables (screen orders of
// international items, futures routes, the chart's Ctrl+R order, old
// global-futures hot keys, main-screen parameters), held as one typed data
// set in an LZO block stream.
#include <mutex>
#include <string>
#include <vector>

#include "foundation/DataSet.h"

struct T_GlobalFutureSymbol {
    int iService = 0;
    std::string sSymbol;
};

class C_MappingTable : public C_DataSet {
public:
    C_MappingTable();
    ~C_MappingTable() override;

    // Reads Mapping.TBL of the working folder, replacing the content. False
    // when the file is missing or cannot be opened, and also when it does not
    // hold a whole data set: a damaged file loads as nothing, never as part.
    bool bLoad();
    bool bLoaded() const { return m_bLoaded; }

    // The text is an old hot key or an old id of the hot-key table (exact).
    bool bGetGlobalFutureHotKey(const char* pszText);
    // The first hot-key row of the text.
    T_GlobalFutureSymbol tFindSymbol(const char* pszText);
    int iGetIntlIndexOrder(std::vector<std::string>& vOut);
    int iGetIntlFinanceMap(std::vector<std::string>& vOut);
    int iGetIndexFuturesMap(std::vector<std::string>& vOut);
    int iGetStockFuturesMap(std::vector<std::string>& vOut);
    int iGetTekCtrlROrder(std::vector<std::string>& vOut);
    // The chart of the index shows volume ("V") rather than amount.
    bool bIntlIndexShowsVolume(const char* pszSymbol);
    // A main-screen parameter by name ("洽詢電話"); false when absent.
    bool bGetMainScreenParameter(const std::string& sName, std::string& sValue);

private:
    int iColumnList(const char* pszTable, const char* pszColumn, std::vector<std::string>& vOut);
    int iRouteList(const char* pszTable, std::vector<std::string>& vOut);

    bool m_bLoaded = false;
    std::mutex m_csLock;
};

// The process-wide instance (the hot-key correspondence), alive from load to exit.
C_MappingTable& rMappingTable();
// On the process-wide table: service and symbol of an old hot key or id.
T_GlobalFutureSymbol tFindGlobalFutureSymbol(const char* pszText);

// Appends the pieces of the text between ','; empty pieces are not made.
void vSplitByComma(const std::string& sText, std::vector<std::string>& vOut);
