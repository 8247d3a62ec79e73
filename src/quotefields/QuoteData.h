#pragma once
// The quote grid's row source: its rows, one per commodity, and its columns.
#include "quotefields/QuoteRow.h"

#include <cstdint>
#include <string>

namespace N_Quote {

class C_Quote_Data {
public:
    // The user's remark n (1-6) of the row's commodity; empty otherwise.
    static void sRemarkText(const T_QuoteRow& row, std::string& sOut, int32_t n);
};

}  // namespace N_Quote
