#pragma once
// The indicator columns: the moving averages "MA1" to "MA5", the J2 lines
// "日J2" and "分J2", the RSV "日RSV" and "分RSV" and the MACD family "日DIF",
// "分DIF", "日MACD", "分MACD", "日D-M", "分D-M", each extending the hub's
// stored record by today's bar (day) or today's five-minute bars (minute).
#include "quotefields/IndicatorHelpers.h"
#include "quotefields/PriceVolumeItems.h"

#include <vector>

namespace N_Quote::C_Quote_Field {

// Index 42-45, 48, 49, 56, 57, 68-72, 127, 128; null for other indexes.
C_Field_Base* pNewIndicatorItem(int32_t iIndex);

}  // namespace N_Quote::C_Quote_Field
