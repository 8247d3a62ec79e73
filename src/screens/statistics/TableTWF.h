#pragma once
// The rows of the foreign investor table ("外資分析表"): the 36-byte result
// record of a stock, its computation from the stocks' foreign-investor ring
// files "TWF\<code>.TWF" and the result files in "TWF\", the row source and
// its two views, the eight columns, the sort by a column and the item
// subtotal with the information line of the screen's foot.
#include "gui/GridView.h"
#include "screens/statistics/RecordTableData.h"
#include "screens/statistics/TableFile.h"

#include <cstdint>
#include <string>
#include <vector>

#pragma pack(push, 1)
struct T_TwfTableRecord {
    uint16_t wCode;          // the stock's code word
    uint8_t abyReserved[4];  // written as 0
    uint32_t dwIssued;       // 外資發行張數, the ring header's value
    float fRemainRate;       // 外資尚可投資率, a fraction
    uint32_t dwRemain;       // 外資尚可投資張數 at the end day
    uint32_t dwHeld;         // 外資持有張數 at the end day
    float fHoldRate;         // 外資持股率
    int32_t lChange;         // 外資持張增減量 over the range
    float fLimitRate;        // 法令投資上限率: the two rates' sum
    int16_t nReason;         // 前日異動原因 of the end day
};
#pragma pack(pop)
static_assert(sizeof(T_TwfTableRecord) == 36);

// The two rates of issued, remaining and held lots: over the issued lots,
// or over remaining + held when those exceed the issued lots (then they
// add up to 1); 0 with no base.
void vTwfRates(uint32_t dwIssued, uint32_t dwRemain, uint32_t dwHeld, float& fRemainRate, float& fHoldRate);

// The foreign investor table's result files: "TWF\%04X%04X.TBX" (listed)
// and ".TBO" (OTC) of the day before the start and the end day, six kept.
class C_TABLE_FILE_TWF : public C_KindTableFile<T_TwfTableRecord> {
public:
    explicit C_TABLE_FILE_TWF(int iKind);
protected:
    int iCompute(int32_t iStartDay, int32_t iEndDay, T_ResultArray& tArray) override;
};

namespace N_TableTWF {

using N_GUI::N_Controls::C_GridView;

class C_DataTWF : public C_RecordTableData<T_TwfTableRecord> {
public:
    class C_Name;
    class C_ForeignInvestRate;
    class C_ForeignInvestStockno;
    class C_HoldStockno;
    class C_HoldRate;
    class C_HoldDiff;
    class C_LawUplimitRate;
    class C_ReshuffleReason;

    C_DataTWF();
    // Larger values first: the rates as stored, the lots unsigned, the
    // change and the reason signed; 名稱 and any other name give 0.
    void vSortByColumn(const std::string& sBindingName);
};

// Row p of the table, and row n - 1 - p of all n rows.
class C_DataTWFOne : public C_RecordTableView { public: explicit C_DataTWFOne(C_DataTWF* p) : C_RecordTableView(p, false) {} };
class C_DataTWFTwo : public C_RecordTableView { public: explicit C_DataTWFTwo(C_DataTWF* p) : C_RecordTableView(p, true) {} };

void vBuildTwfColumns(C_GridView::I_Data& tView, C_DataTWF& tData);

// The item subtotal: remaining lots, held lots and change of the marked
// ranks. The sums are 64-bit: many stocks' lots overflow 32 bits.
struct T_TwfSubtotal : T_SubtotalSums<T_TwfSubtotal> {
    int64_t llRemain = 0, llHeld = 0, llChange = 0;

    void vReset();
    void vInsert(int32_t p, C_DataTWF& tData);
    void vSetEndMark(int32_t p, C_DataTWF& tData);
    void vSum(C_DataTWF& tData);
    // The information line: the subtotal, or the issued lots of the stock
    // under the cursor with the hint label.
    void vDraw(uint32_t dwIssued) const;
    std::string sCaption() const;
};

// The hint label at the foot's right end.
void vDrawTwfHint(bool bHover);

}  // namespace N_TableTWF
