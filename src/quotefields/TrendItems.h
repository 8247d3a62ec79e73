#pragma once
// "趨勢": the trend state of the price against the long and short averages
// and their previous values; "項次": the rows' numbers.
#include "quotefields/PriceVolumeItems.h"

namespace N_Quote::C_Quote_Field {

// Index 175 and 189; null for other indexes.
C_Field_Base* pNewTrendItem(int32_t iIndex);

}  // namespace N_Quote::C_Quote_Field
