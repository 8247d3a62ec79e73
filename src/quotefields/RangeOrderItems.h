#pragma once
// Values the hub keeps for each commodity: the ranges of the last week,
// month, quarter and year ("週幅" ... "年幅"), today's volume split by
// order size on the outer and inner side ("大單外盤" ... "小單內盤"), the
// order size that dominates ("大單"), the outer-inner difference ("大差額")
// and the turnover rate ("周轉率").
#include "quotefields/PriceVolumeItems.h"

namespace N_Quote::C_Quote_Field {

// Index 176-188; null for other indexes.
C_Field_Base* pNewRangeOrderItem(int32_t iIndex);

}  // namespace N_Quote::C_Quote_Field
