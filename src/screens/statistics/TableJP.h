#pragma once
// The rows of the three institutional investors table ("三大法人分析表"):
// the 27-byte result record of a stock, its computation from the stocks'
// institutional day files "JP\<code>.JP" and day histories over a day
// range, the result files in "JP\", and the row source with its two views,
// its ten columns, its ranking and its range filters.
#include "gui/GridView.h"
#include "screens/statistics/RecordTableData.h"
#include "screens/statistics/TableFile.h"

#include <cstdint>
#include <string>
#include <vector>

#pragma pack(push, 1)
struct T_JpTableRecord {
    uint16_t wCode;     // the stock's code word
    int32_t lForeign;   // 外資: the foreign investors' nets over the range
    int32_t lTrust;     // 投信
    int32_t lDealer;    // 自營商
    int32_t lTotal;     // 總量: the three added
    uint16_t wKind;     // 0 listed, 1 OTC
    uint16_t wRank;     // 名次, given by the row source when shown
    float fChangeRate;  // 漲跌幅 in percent
    uint8_t byMark;     // 1 stored; the filter pass clears it for a row that fails
};
#pragma pack(pop)
static_assert(sizeof(T_JpTableRecord) == 27);

// The capital of a stock (by code text) in lots, 0 when unknown; the
// program installs the fundamentals' capital table, null answers 0.
using PFN_JpStockCapital = int32_t (*)(const std::string& sCode);
void vSetJpCapitalLookup(PFN_JpStockCapital pfn);
int32_t iJpStockCapital(const std::string& sCode);

// The change rate of a day range from a day history: (high of the end day
// - low of the start day) x 100 / low of the start day; 0 when the file is
// missing, a day lies outside it or a low is 0.
float fJpChangeRate(const std::string& sCode, int32_t iStartDay, int32_t iEndDay);

// The table's result files: "JP\%04X%04X.TBX" (listed) and ".TBO" (OTC)
// of the start and end day, six of each kept.
class C_TABLE_FILE_JP : public C_KindTableFile<T_JpTableRecord> {
public:
    explicit C_TABLE_FILE_JP(int iKind);
protected:
    bool bAcceptRecord(const void* pRecord, T_ResultArray& tArray, int i) override;
    int iCompute(int32_t iStartDay, int32_t iEndDay, T_ResultArray& tArray) override;
};

namespace N_TableJP {

using N_GUI::N_Controls::C_GridView;

// A range filter of a column: its binding, the bound texts and the
// column's filter flag (kept, not read by the pass).
struct T_JpFilter {
    std::string sBinding;
    std::string sMax;
    std::string sMin;
    int32_t iFlag = 0;
};

// The sort value of a record by a column's binding name; 0 for a name
// without one (名稱, 名次 and any other).
double dJpSortValue(const T_JpTableRecord& r, const std::string& sBinding);

class C_DataJP : public C_GridView::I_Data {
public:
    class C_Name;
    class C_Rank;
    class C_FC;
    class C_IT;
    class C_DEALER;
    class C_TOTAL;
    class C_JPVolRate;
    class C_FCVolRate;
    class C_ITVolRate;
    class C_UpDownRate;

    C_DataJP();
    // Copies the records into the shown rows and all rows; false with none.
    bool bSetRows(const std::vector<T_JpTableRecord>& vRecords);
    void* pGetRow(int32_t iPosition) override;
    int32_t iGetRowCount() override;
    // Ranks the shown rows by a column (largest first) into the sort index.
    void vRankShown(const std::string& sSortItem);
    // Gives every row of all rows its rank over all rows.
    void vRankAll(const std::string& sSortItem);
    // Rebuilds the shown rows from all rows through the filters, ranks
    // them by the current sort item and redraws the grid; nothing while
    // the filter switch is off.
    void vApplyFilters();

    // The shown row at a display position, null past the rows (no side effect).
    const T_JpTableRecord* pShownAt(int32_t iPosition) const;

    C_GridView* m_pGrid = nullptr;  // not owned
    // The screen turns it on when rows are set or filters exist; the pass
    // turns it off when there are no filters.
    bool m_bFilterSwitch = false;
    std::vector<T_JpTableRecord> m_vShown;
    std::vector<T_JpTableRecord> m_vAll;
    std::vector<T_JpTableRecord> m_vWork;
    std::vector<int32_t> m_vSortIndex;
    std::vector<T_JpFilter> m_vFilters;
    int32_t m_iCurrent = 0;
    std::string m_sSortItem;
};

// The rows at their positions, and from the end: position p shows row
// n - 1 - p of all n rows. Each builds the table's columns.
class C_DataJPOne : public C_RecordTableView { public: explicit C_DataJPOne(C_DataJP* pData); };
class C_DataJPTwo : public C_RecordTableView { public: explicit C_DataJPTwo(C_DataJP* pData); };

// Replaces a view's columns with the ten of the table.
void vBuildJpColumns(C_GridView::I_Data& tView, C_DataJP& tData);

}  // namespace N_TableJP
