#pragma once
// The moving-average alignment columns: the flags "收上", "走上", "排上",
// "列上", "近上", "短上", the partial counts "收合", "走合", "排合", "列合",
// their sum "總合" and the level "小合", all on the hub's five daily averages
// of today, one and two trading days earlier; the combination columns
// "昨合", "前合", "合變" (the level of earlier days, the older averages
// rebuilt from the derived-data thread's sums of closes) and the totals
// "昨總", "總變".
#include "quotefields/PriceVolumeItems.h"

namespace N_Quote::C_Quote_Field {

class C_MaAlignmentField : public C_PriceVolumeField {
public:
    using C_PriceVolumeField::C_PriceVolumeField;
    // The same value for the previous trading day (0 for the columns without one).
    virtual int32_t iGetPrevValue() { return 0; }

    // A1..A5 of the given age: 0 today, 1 the day before, 2 two days before.
    struct T_Averages {
        double a[5];
    };

protected:
    T_Averages tAverages(int32_t iAge) const;
    void vDeclareAverages(std::initializer_list<int32_t> ages);
    // The averages iAge days before today from the "MA線" sums: each sum
    // over min(bars, period), in price units. False (all 0) without the
    // record, without iAge + 1 days of sums, or with a period of 0.
    bool bAveragesFromSums(int32_t iAge, T_Averages& t);
    // The trend level (0-4) of price p on the averages of iAge days ago
    // against the day before them.
    int32_t iLevelOf(int32_t p, int32_t iAge) const;
    // The sum of the four counts (2-20) likewise.
    int32_t iTotalOf(int32_t p, int32_t iAge) const;
    // Yesterday's level: the reference price on the previous averages
    // ("昨合", and the previous value of "小合").
    int32_t iYesterdayLevel() const { return iLevelOf(I(12), 1); }
    // The cell of "昨合" and "小合": hidden under the rank filter's minimum,
    // else coloured against the earlier level.
    static void vLevelCell(T_CellInfo& cell, int32_t v, int32_t iEarlier);
};

// Index 76-79, 82-86, 93, 95, 96, 144, 152, 153, 167, 173; null for other
// indexes.
C_Field_Base* pNewMaAlignmentItem(int32_t iIndex);

}  // namespace N_Quote::C_Quote_Field
