// Any bytes as a pop-up day file: the table loads, every cell and column is
// within what the line held, colours stay in the palette, and a sort on any
// column keeps the rows.
#include "alarm/MarkupTable.h"

#include "FuzzEntry.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 65536) return 0;
    vFuzzReached();
    const std::string s(reinterpret_cast<const char*>(pData), uSize);
    for (bool bReset : {true, false}) {
        N_Alarm::C_MarkupTable t;
        t.bLoadText(bReset, s);
        const int32_t iRows = t.iRowCount();
        for (int32_t r = 0; r < iRows; ++r)
            for (int32_t c = 0; c < t.iCellCount(r); ++c) {
                const N_Alarm::T_MarkupCell* p = t.pCell(r, c);
                if (p == nullptr || p->sText.size() > N_Alarm::kMarkupCellMax) std::abort();
                if (p->iColor < 0 || p->iColor > 15 || p->iBack < 0 || p->iBack > 15) std::abort();
                if (c >= t.iColumnCount() || static_cast<int32_t>(p->sText.size()) > t.pColumn(c)->iWidth)
                    std::abort();
            }
        for (int32_t c : {0, 3, 5, 7, 12}) {
            t.vSortByColumn(c);
            if (t.iRowCount() != iRows) std::abort();
        }
    }
    return 0;
}
