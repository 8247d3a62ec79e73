#pragma once
// The DIF signal columns: "M1", "M2", "M3" (today on day bars, carried one
// step from the derived-data thread's state with the live prices), their
// yesterday forms "昨M1", "昨M2", "昨M3", the new-signal columns "M01" and
// "M02", "M4" on today's five-minute bars, and the composite "M5", "M6",
// "M7" (the "M3" rule with the day's gain, the averages and the RSV). Each
// shows 1 or 0.
#include "quotefields/IndicatorHelpers.h"
#include "quotefields/PriceVolumeItems.h"

#include <vector>

namespace N_Quote::C_Quote_Field {

class C_DifSignalField : public C_PriceVolumeField {
public:
    enum E_Test { TEST_M1 = 1, TEST_M2 = 2, TEST_M3 = 3 };
    using C_PriceVolumeField::C_PriceVolumeField;
    // The same test for the previous trading day (0 for the columns without one).
    virtual int32_t iGetYesterdayValue() { return 0; }

protected:
    // The data sets: A (M1, M2, M01, M02, 昨M1), B (M3), yesterday (昨M2),
    // yesterday B (昨M3), minute (M4).
    enum E_Set { SET_DAY_A, SET_DAY_B, SET_YESTERDAY, SET_YESTERDAY_B, SET_MINUTE };
    void vDeclareSet(E_Set e);
    int32_t iTodayTest(E_Test e);
    int32_t iYesterdayTest(E_Test e);
    int32_t iMinuteTest(T_QuoteRow& row);
    // Yesterday's day bar of the "日RSV" record: the last but one when the
    // bars end with today, else the last; false without one.
    bool bYesterdayBar(T_IndicatorBar& b);
    // The hub's ex-rights record of an indicator as an adjuster.
    N_ApKernel::C_TEK_DivTranslate tAdjuster(const char* pszName) const;

    std::vector<T_FiveMinuteSlot> m_vSlots;
};

// Index 137 "M1", 138 "M2", 156 "M3", 154 "M01", 155 "M02", 163 "昨M1",
// 150 "昨M2", 157 "昨M3", 164 "M4", 165 "M5", 166 "M6", 171 "M7"; null for
// other indexes.
C_Field_Base* pNewDifSignalItem(int32_t iIndex);

}  // namespace N_Quote::C_Quote_Field
