#pragma once
// A condition's commodity entries and their resolution into KeyID texts.
// An entry is a tag character and a text: "0" and a code (any tag but 1-3
// is read so), "1" and a category of the stock name table, "2所有上市股" or
// "2所有上櫃股", "3潛力股n" or "3自選股n" (a stock list). KeyID holds one
// StockID text per watched commodity.
#include "alarm/AlarmSettings.h"
#include "foundation/StockInfoKeys.h"

#include <functional>
#include <string>
#include <vector>

class C_StockNameTable;

namespace N_FormulaData {
class I_StockKeySources;
}

namespace N_Alarm {

class C_AlarmCommodityResolver {
public:
    // The commodity key of a typed code; false when the code resolves to none.
    using T_CodeKey = std::function<bool(const std::string& sCode, T_StockInfoKeys& tKey)>;
    // The expanded keys of a stock list by name; false when it cannot be loaded.
    using T_ListKeys = std::function<bool(const std::string& sList, std::vector<T_StockInfoKeys>& vKeys)>;
    // The stock name table read anew; false when neither file loads.
    using T_NameTable = std::function<bool(C_StockNameTable& rTable)>;

    // Empty parts: the program's (C_Commodity, C_StockListFile, XNAME8.STK
    // then XNAME7.STK in the name-table folder).
    // pSources: how StockID texts are made (null: the program's).
    explicit C_AlarmCommodityResolver(bool bEnabled = true, T_CodeKey fnCode = {}, T_ListKeys fnList = {},
                                      T_NameTable fnTable = {}, N_FormulaData::I_StockKeySources* pSources = nullptr);

    bool bEnabled() const { return m_bEnabled; }
    void vSetEnabled(bool b) { m_bEnabled = b; }

    // Each adds to the output and never removes; nothing while disabled.
    void vGetCommodityIDText(std::string& sOut, const std::string& sCode) const;
    void vAddCategoryStocks(T_TextSet& sOut, const std::string& sCategory) const;
    void vAddMarketStocks(T_TextSet& sOut, const std::string& sMarket) const;
    void vAddListFileStocks(T_TextSet& sOut, const std::string& sList) const;

    // A futures key (byte 3 set, bytes 4 to 7 zero) of a code ending in "A"
    // gets month byte 0xFF, in "B" 0xFE: the two forms name their own months.
    static void vMarkFuturesMonth(T_StockInfoKeys& tKey, const std::string& sCode);
    // The list file a "潛力股n" or "自選股n" text names; empty for others.
    static std::string sListFileName(const std::string& sList);

private:
    bool m_bEnabled;
    T_CodeKey m_fnCode;
    T_ListKeys m_fnList;
    T_NameTable m_fnTable;
    N_FormulaData::I_StockKeySources* m_pSources;
};

// Replaces the condition's StockID and KeyID from the entries (an empty one
// is skipped but counts). ModifyTime.StockID is stamped when a single entry
// is new, when entries repeat or are empty, and when the resolved keys
// differ from the current KeyID as a set. Null resolver: single entries
// keep their bare codes and no category, market or list entry resolves.
void vSetConditionStocks(T_AlarmCondition& c, const std::vector<std::string>& vEntries,
                         const C_AlarmCommodityResolver* pResolver);

}  // namespace N_Alarm
