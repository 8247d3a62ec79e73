// A day log TDLOG\20260102.LOG from arbitrary bytes, read by the rows of the
// real-time message list and shown through every column: whole records
// only, any kind byte and any field bytes, never a crash.
#include "gui/GridView.h"
#include "platform/Clock.h"
#include "tradereport/DataProcess.h"

#include "FuzzSupport.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 200000) return 0;
    static N_Platform::C_ManualClock s_clock = [] {
        N_Platform::C_ManualClock c;
        c.m_tLocal.iYear = 2026;
        c.m_tLocal.iMonth = 1;
        c.m_tLocal.iDay = 2;
        return c;
    }();
    N_Platform::vSetClock(&s_clock);
    vClearFuzzRoot();
    vPutFuzzFile("TDLOG/20260102.LOG", data, size);
    vFuzzReached();
    N_TradeReport::C_DataProcess d;
    for (int32_t r = 0; r < d.iGetRowCount(); ++r)
        for (N_GUI::N_Controls::C_GridView::I_Item* p : d.m_vItems) {
            N_GUI::N_Controls::T_CellInfo c;
            p->vGetCellInfo(d.pGetRow(r), &c, false);
            (void)c.strData.size();
        }
    N_Platform::vSetClock(nullptr);
    return 0;
}
