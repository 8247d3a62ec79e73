#pragma once
// The entry "iFundamentalsTable" of the screen codes 271, 272 and 284-289:
// kinds 16 and 18-21 run their table (codes 289, 285-288), kind -1 (code
// 271) the fundamentals function menu, whose B-F open the tables; the home
// page (284) and the screening (272) are not in the program yet and leave
// for 101 with a trace line.
#include <cstdint>

namespace N_TableBAS {

// The screen code of a table kind (16, 18-21), else 0.
int32_t iBasTableCodeOfKind(int32_t iKind);
// The next screen code after the tables of one visit.
int32_t iRunFundamentalsEntry(int32_t iKind);
void vRegisterFundamentalsTables();

}  // namespace N_TableBAS
