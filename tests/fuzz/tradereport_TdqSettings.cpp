// The comprehensive trade-report screen's outside bytes: TDQSCRN.DAT read
// by the screen (the grid block inside it tried first on a spare grid),
// written back on leaving and read again, and the same bytes as report
// records of the alert pane (times and lines of any kind) and as a
// headline to wrap, never a read past the bytes.
#include "foundation/AppFolders.h"
#include "foundation/DataSet.h"
#include "foundation/ScreenSetting.h"
#include "gui/GridViewEntity.h"
#include "tradereport/TdQuoMixingPanes.h"
#include "tradereport/TdQuoMixingScreen.h"

#include "FuzzFolders.h"
#include "FuzzSupport.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 200000) return 0;
    vClearFuzzFiles();
    vPutFuzzFile("SYSTEM/01/TDQSCRN.DAT", data, size);
    vFuzzReached();
    {
        // The screen's own read; leaving writes the file back.
        N_TdQuoMixing::C_TdQuoMixingManager m;
        m.bLoadSetting();
    }
    {
        // The next visit reads what the last one wrote.
        N_TdQuoMixing::C_TdQuoMixingManager m;
        m.bLoadSetting();
    }
    C_DataSet ds;
    C_ScreenSetting::bLoadDataSet(ds, sTdqScreenFile());
    N_GUI::N_Controls::C_GridViewEntity grid;
    N_TdQuoMixing::vWriteTdqSettings(ds, &grid, N_TdQuoMixing::tReadTdqSettings(ds, &grid));
    for (size_t at = 0; at < size; at += N_TradeReport::kTdRecordSize) {
        N_TradeReport::T_TdReportRecord r;
        std::memcpy(r.abyData, data + at, std::min<size_t>(size - at, N_TradeReport::kTdRecordSize));
        std::string s;
        (void)N_TdQuoMixing::szFormatDealTime(r);
        (void)N_TdQuoMixing::bTdReportLine(r, s);
    }
    std::string sText(reinterpret_cast<const char*>(data), std::min<size_t>(size, 4096));
    for (int32_t L : {0, 1, 3, 40}) (void)N_TdQuoMixing::sWrapNewsText(sText, L);
    return 0;
}
