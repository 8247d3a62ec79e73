#pragma once
// Values the hub keeps, or simple rates of a few of them: yesterday's
// change "漲昨", today's change against yesterday's "昨漲比", the amount
// "金額", the valuation verdict "評價" from the price-to-book band, today's
// amplitude on a new-high day "振今", the day-trade rate "當沖率", the EPS
// growth "EPS年增率" and the securities lending "借券增減", "借券餘額".
#include "quotefields/PriceVolumeItems.h"

namespace N_Quote::C_Quote_Field {

// Index 145-148, 158-162; null for other indexes.
C_Field_Base* pNewValueItem(int32_t iIndex);

}  // namespace N_Quote::C_Quote_Field
