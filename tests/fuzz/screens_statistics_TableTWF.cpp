// Any bytes as the foreign investor ring file ("TWF\<code>.TWF") of two of
// the three listed stocks (the first four bytes the day range asked for,
// the rest the file; the third stock has none), through the foreign
// investor table as its screen uses it: the rows computed over the range
// and written as the result file, read back from it the same, every column
// of both views shown and sorted by, the subtotal of all rows summed in 64
// bits, and the printed lines.
#include "screens/statistics/TableTWF.h"
#include "screens/statistics/TwfTableScreen.h"

#include "StatTableFuzzMarket.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    static const bool s_bReady = bSetUp();
    (void)s_bReady;
    if (uSize < 4 || uSize > 65536) return 0;
    vClearFuzzRoot();
    int16_t a = 0, b = 0;
    std::memcpy(&a, pData, 2);
    std::memcpy(&b, pData + 2, 2);
    vPutFuzzFile("TWF/1101.TWF", pData + 4, uSize - 4);
    vPutFuzzFile("TWF/1102.TWF", pData + 4, uSize - 4);
    vFuzzReached();
    std::vector<T_TwfTableRecord> v(3);
    T_ResultArray t = T_ResultArray::tOf(v);
    const int n = C_TABLE_FILE_TWF(0).iGetResults(a, b, t);
    if (n < 0 || n > 3) std::abort();
    std::vector<T_TwfTableRecord> w(3);
    T_ResultArray u = T_ResultArray::tOf(w);
    if (C_TABLE_FILE_TWF(0).iGetResults(a, b, u) != n || std::memcmp(v.data(), w.data(), sizeof(v[0]) * size_t(n)) != 0)
        std::abort();
    // Both stocks read the same ring: the same figures.
    if (n == 3 && (v[0].dwHeld != v[1].dwHeld || v[0].lChange != v[1].lChange)) std::abort();

    N_TableTWF::C_DataTWF d;
    d.vSetData(n, v.data(), 0);
    N_TableTWF::C_DataTWFOne one(&d);
    N_TableTWF::C_DataTWFTwo two(&d);
    N_TableTWF::vBuildTwfColumns(one, d);
    N_TableTWF::vBuildTwfColumns(two, d);
    for (N_GUI::N_Controls::C_GridView::I_Data* pView : {static_cast<N_GUI::N_Controls::C_GridView::I_Data*>(&one),
                                                          static_cast<N_GUI::N_Controls::C_GridView::I_Data*>(&two)})
        for (auto* pItem : pView->m_vItems) {
            d.vSortByColumn(pItem->m_sName);
            for (int p = 0; p < n; ++p) {
                N_GUI::N_Controls::T_CellInfo c;
                pItem->vGetCellInfo(pView->pGetRow(p), &c, false);
                if (c.strData.size() > 80) std::abort();
            }
        }
    N_TableTWF::T_TwfSubtotal s;
    if (n > 0) {
        s.vInsert(0, d);
        s.vInsert(n - 1, d);
        int64_t llHeld = 0;
        for (int p = 0; p < n; ++p) llHeld += static_cast<const T_TwfTableRecord*>(d.pGetRow(p))->dwHeld;
        if (n > 1 && s.llHeld != llHeld) std::abort();
        if (s.sCaption().size() > 95) std::abort();
    }
    const C_CPRN_TWF prn(0, v.data(), n, a, b, d.m_vSortIndex);
    for (int p = 0; p < n; ++p)
        if (prn.sLine(p, v[static_cast<size_t>(p)]).size() > 200) std::abort();
    return 0;
}
