#pragma once
// The RSV and DIF signal columns: seventeen flags ("標上" ... "中上") that
// extend the stored day history by today's live bar, each a day gate, the
// moving-average tests, a DIF step and an RSV step as its row of the table
// says, and "昨S", the previous trading day's RSV.
#include "quotefields/MaAlignmentItems.h"

namespace N_Quote::C_Quote_Field {

// Index 88, 90-92, 100, 101, 105-111, 129-131, 135, 136; null for others.
C_Field_Base* pNewRsvDifSignalItem(int32_t iIndex);

}  // namespace N_Quote::C_Quote_Field
