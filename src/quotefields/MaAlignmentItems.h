#pragma once
// The moving-average alignment columns: the flags "收上", "走上", "排上",
// "列上", "近上", "短上", the partial counts "收合", "走合", "排合", "列合",
// their sum "總合" and the level "小合", all on the hub's five daily averages
// of today, one and two trading days earlier.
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
};

// Index 76-79, 82-86, 93, 95, 96; null for other indexes.
C_Field_Base* pNewMaAlignmentItem(int32_t iIndex);

}  // namespace N_Quote::C_Quote_Field
