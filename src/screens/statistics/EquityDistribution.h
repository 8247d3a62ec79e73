#pragma once
// The rows of the shareholding structure ranking ("大戶散戶排行榜"): for
// every stock of a market, the depository shareholding distribution of the
// start and the end data date of a range (the store GHR\GHR.db), summed into
// large holders (levels above L) and retail holders (levels 2 to R): holders,
// lots and share of the issue with their changes, beside the trade price and
// the price rise over the range. The row source filters by the grid
// columns' bounds and colours and sorts by a column.
#include "chart/datasource/ShareholdingData.h"
#include "foundation/StockInfoKeys.h"
#include "gui/GridView.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

using T_EquityStructureRecord = T_EquityData;

struct T_EquityRow {
    std::string sCode;  // as the name table spells it
    T_StockInfoKeys tKey;
    int32_t lLastPrice = 0;  // what 成交 showed last
    float fRise = 0;
    uint8_t byPass = 1;
    // Day number -> the day's levels in the store's order (index i is level
    // i + 1, the total row last).
    std::map<int32_t, std::vector<T_EquityStructureRecord>> mLevels;
};

struct T_EquityCondition {
    std::string sColumn;
    std::string sUpper;  // empty: no bound
    std::string sLower;
    int iColor = 0;      // 0 none, 1 colour 15, 2 colour 12, 3 colour 11; others fail every row
};

// The store's rows of a day range (GHRTransManger::bGetAllData); a test seam.
using PFN_EquityRows = bool (*)(std::vector<T_EquityStructureRecord>& v, int32_t iFrom, int32_t iTo);
void vSetEquityRowsReader(PFN_EquityRows pfn);  // null: the store

class C_DataEquityDistribution : public N_GUI::N_Controls::C_GridView::I_Data {
public:
    class C_Column;
    class C_Name;
    class C_ID;
    class C_Trade;
    class C_UpDownRate;
    class C_Group;
    // The large-holder columns and their retail twins.
    class C_Institutional;
    class C_Retail;
    class C_InstitutionalPeople;
    class C_InstitutionalInc;
    class C_InstitutionalShares;
    class C_InstitutionalSharesInc;
    class C_InstitutionalRate;
    class C_InstitutionalRateInc;
    class C_SmallPeople;
    class C_SmallInc;
    class C_SmallShares;
    class C_SmallSharesInc;
    class C_SmallRate;
    class C_SmallRateInc;

    C_DataEquityDistribution();
    ~C_DataEquityDistribution() override;

    void* pGetRow(int32_t iPosition) override;
    int32_t iGetRowCount() override;

    // One row per key whose commodity the name table knows.
    void vBuildRows(const std::vector<T_StockInfoKeys>& vKeys);
    // Every store row of [start, end] onto its stock's row; rows left
    // without a day are dropped. False when the store could not be read.
    bool bLoad(int32_t iStartDay, int32_t iEndDay);
    // Clears the sort index and the rows, rebuilds them from the kept keys and loads the range.
    bool bReload(int32_t iStartDay, int32_t iEndDay);
    bool bSetSortColumn(const std::string& sName);
    void vSort();
    int32_t iFindRowOfCode(uint16_t wCode);
    void vApplyConditions();

    // The sort value of a row by a column's name; 0 for a name without a column.
    double dSortValue(const std::string& sColumn, const T_EquityRow& r);
    // The levels of a day, null when the row has none.
    static const std::vector<T_EquityStructureRecord>* pLevelsOf(const T_EquityRow& r, int32_t iDay);

    int32_t m_iCurrent = 0;
    std::vector<int32_t> m_vShown;  // indexes into m_vAll, in order
    std::vector<T_EquityRow> m_vAll;
    std::vector<int32_t> m_vSortIndex;
    std::vector<T_EquityCondition> m_vConditions;
    std::vector<T_StockInfoKeys> m_vKeys;
    int32_t m_iStartDay = 0;
    int32_t m_iEndDay = 0;
    std::string m_sSortColumn = "名稱";
    int32_t m_iRetail = 8;
    int32_t m_iLarge = 11;
};

// The sums of one group over a level list: retail 1 <= i < R, large
// L <= i < n - 1 (the total row left out).
struct T_EquitySums {
    int64_t llHeads = 0;
    int64_t llShares = 0;
    double dRate = 0;
};
T_EquitySums tEquitySums(const std::vector<T_EquityStructureRecord>* pLevels, bool bLarge, int32_t iRetail,
                         int32_t iLarge);

// The rise column's text: the whole percent, two compact decimals and "%".
std::string sEquityRiseText(float fRise);
