#pragma once
// The fixed table of the index ids and their 16-bit code words, and the
// text an index code is looked up by in SKINDIDX.XML when the table has
// no id for it.
#include <cstdint>
#include <string>

namespace N_ApKernel::N_Kernel {

// The id of a code word (first match in table order); empty when none.
std::string sIDXCodeToID(uint16_t wCode);
// The code word of an id (exact match); 0 when none.
uint16_t iIDXIDToCode(const std::string& sID);
// The input-code text of a code word absent from the table: five or more
// digits "M_0" and the digits (10200: "M_010200"), one digit followed by
// "000LI" (3: "3000LI"), else the digits.
std::string sIDXOldCodeText(uint16_t wCode);

}  // namespace N_ApKernel::N_Kernel
