#pragma once
// The chip ranking table ("籌碼排行榜"): every listed or OTC stock scored 0
// to 6 over a day range from six chip signals (margin purchases fell, short
// sales rose, foreign investors, investment trusts and dealers bought, the
// lending balance fell), with the quantities behind them and the price
// change; the 52-byte result record, its computation from the stocks'
// institutional files "JP\<code>.JP", margin rings "YLOAN\<code>.TOI", the
// lending store and the day histories, the result files in "CHOOSE\" with
// their main-force filter stamp, the choice of the day range, and the grid's
// row source with its two display modes (marks and values).
#include "gui/GridView.h"
#include "screens/statistics/RecordTableData.h"
#include "screens/statistics/TableFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#pragma pack(push, 1)
struct T_ChooseTableRecord {
    uint16_t wCode = 0xFFFF;  // the stock's code word; 0xFFFF in a slot without a stock
    int32_t lTotal = 0;       // the sum of the marks, 0 to 6
    int32_t lFinance = 0;     // margin-purchase balance change, lots
    int32_t lMargin = 0;      // short-sale balance change, lots
    int32_t lForeign = 0;     // the nets summed over the range
    int32_t lTrust = 0;
    int32_t lDealer = 0;
    int32_t lMainForce = 0;   // always 0
    int32_t lBorrow = 0;      // lending balance change, lots
    float fUpDownRate = 0;    // (end high - start low) x 100 / start low
    int16_t nFinanceMark = 0;
    int16_t nMarginMark = 0;
    int16_t nForeignMark = 0;
    int16_t nTrustMark = 0;
    int16_t nDealerMark = 0;
    int16_t nMainForceMark = 0;
    int16_t nBorrowMark = 0;
};

// SYSTEM\FILTER.DAT and CHOOSE\CFILTER.DAT: 0 by ratio (hundredths of a
// percent), 1 by lots, 2 by rank.
struct T_MainForceFilter {
    int16_t nMode = 0;
    int16_t nParameter = 0;
};
#pragma pack(pop)
static_assert(sizeof(T_ChooseTableRecord) == 52);
static_assert(offsetof(T_ChooseTableRecord, fUpDownRate) == 34);
static_assert(offsetof(T_ChooseTableRecord, nBorrowMark) == 50);
static_assert(sizeof(T_MainForceFilter) == 4);

// The rise of a stock over a day range from its day history: the end day's
// high over the start day's low, in percent (a day without a record: the
// first record after the start, the last before the end); 0 without the
// file, without records in the range or with a low of 0.
float fHighOverLowRise(const std::string& sCode, int32_t iStartDay, int32_t iEndDay);

// The filter's title text: the mode's name, two spaces and the parameter
// ("以比例過濾   2.00%" for mode 0 with 200).
std::string sMainForceFilterText(const T_MainForceFilter& t);

// Test seams: the largest work buffer the computation may allocate (bytes;
// 0 restores no limit), the day the history download recorded for the "JP"
// kind (null: TELEDATE.SET), and the date dialog over [first, last] (null:
// the restricted date-range dialog).
void vSetChooseBufferLimit(size_t uBytes);
using PFN_ChooseJpDay = int32_t (*)();
void vSetChooseJpDayReader(PFN_ChooseJpDay pfn);
using PFN_RunChooseDates = bool (*)(int32_t iFirst, int32_t iLast, int32_t& iStart, int32_t& iEnd);
void vSetChooseDateRunner(PFN_RunChooseDates pfn);

class C_TABLE_FILE_CHOOSE : public C_KindTableFile<T_ChooseTableRecord> {
public:
    // iKind 0 listed, 1 OTC; reads SYSTEM\FILTER.DAT.
    explicit C_TABLE_FILE_CHOOSE(int iKind);
    ~C_TABLE_FILE_CHOOSE() override;

    // The table's own sequence: the cached file of the range when the "JP"
    // kind's day is the end day and CFILTER.DAT matches the filter, else a
    // computation; then prune, write and stamp CFILTER.DAT.
    int iGetResults(int32_t iStartDay, int32_t iEndDay, T_ResultArray& tArray);
    // The computation itself (public for the benchmark and the tests).
    int iComputeRange(int32_t iStartDay, int32_t iEndDay, T_ResultArray& tArray) {
        return iCompute(iStartDay, iEndDay, tArray);
    }

    T_MainForceFilter* m_pFilter;

protected:
    int iCompute(int32_t iStartDay, int32_t iEndDay, T_ResultArray& tArray) override;
};

// The day range of the table: with both days set no dialog; otherwise the
// dialog over the bounds of JP\2330.JP and the market's margin total ring.
// False when cancelled or neither file gives a bound. The days come back ordered.
bool bChooseDateRange(int32_t& iStartDay, int32_t& iEndDay, int iKind);

namespace N_TableCHOOSE {

using N_GUI::N_Controls::C_GridView;

class C_DataCHOOSE : public C_RecordTableData<T_ChooseTableRecord> {
public:
    class C_Name;

    C_DataCHOOSE();
    // Larger values first, by the marks or the values of the display mode.
    void vSortByTitle(const std::string& sBindingName);
    // The sort value of a record by a column's binding name.
    double dSortValue(const T_ChooseTableRecord& r, const std::string& sBindingName) const;
    // By the values (bValues) or by the marks.
    static double dValueOf(const T_ChooseTableRecord& r, const std::string& sBindingName, bool bValues);

    bool m_bShowValues = false;
};

// The straight view of the table.
class C_DataCHOOSEOne : public C_GridView::I_Data {
public:
    explicit C_DataCHOOSEOne(C_DataCHOOSE* pData) : m_pData(pData) {}
    void* pGetRow(int32_t iPosition) override { return m_pData->pGetRow(iPosition); }
    int32_t iGetRowCount() override { return m_pData->iGetRowCount(); }
    C_DataCHOOSE* m_pData;
};

void vBuildChooseColumns(C_GridView::I_Data& tView, C_DataCHOOSE& tData);

}  // namespace N_TableCHOOSE
