#pragma once
// The fundamentals and chip columns: growth, earnings, margins, valuation
// and balance-sheet ratios, margin trading and securities lending, the net
// buying of institutional investors and the large and small holders' shares,
// each one hub field (and its previous value) of the row's commodity.
#include "quotefields/PriceVolumeItems.h"

namespace N_Quote::C_Quote_Field {

// Index 50-55, 58-61, 65-67, 94, 116-126; null for other indexes.
C_Field_Base* pNewFundamentalItem(int32_t iIndex);

}  // namespace N_Quote::C_Quote_Field
