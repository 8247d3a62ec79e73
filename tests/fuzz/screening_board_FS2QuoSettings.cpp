// Any bytes as the screened-stock board's settings: an even first byte
// makes the rest a "GridView設定值" blob (N_FS2MixQuo::bLoadGridLayout),
// an odd one the window's FS2Quo.set read by the board
// (N_FS2MixQuo::C_FS2QuoSettings::bReadSettings) and by its tick panel
// (N_FS2MixQuo::tReadTickSettings). Either way every value read lies in
// its range and a blob that does not decode leaves the grid's
// columns as they were.
#include "foundation/AppFolders.h"
#include "foundation/DataSet.h"
#include "gui/GridView.h"
#include "gui/GridViewEntity.h"
#include "screening/board/FS2QuoSettings.h"
#include "screening/board/FS2TickChart.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 65536) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    N_GUI::N_Controls::C_GridViewEntity grid;
    N_FS2MixQuo::T_FS2QuoBoardSettings t;
    N_FS2MixQuo::C_FS2QuoSettings settings(t, grid);
    settings.vSetDefaultColumns();
    const size_t uDefault = grid.pGetColumns()->size();
    if ((data[0] & 1) == 0) {
        vFuzzReached();
        if (!N_FS2MixQuo::bLoadGridLayout(data + 1, static_cast<int>(size - 1), grid) &&
            grid.pGetColumns()->size() != uDefault)
            std::abort();
        return 0;
    }
    std::string s = sWindowSystemFile(N_FS2MixQuo::kFS2QuoFile);
    for (char& c : s)
        if (c == '\\') c = '/';
    vPutFuzzFile(s, data + 1, size - 1);
    vFuzzReached();
    C_DataSet ds;
    N_FS2MixQuo::bLoadFS2QuoFile(ds);
    settings.bReadSettings(ds, false);
    if (t.iListKind < 0 || t.iListKind > 1 || t.iListIndex < 0 || t.iListIndex > 9) std::abort();
    if (t.iScreenMode < 0 || t.iScreenMode > 1 || t.iRefreshMs <= 0) std::abort();
    if (t.iLowerMode < 0 || t.iLowerMode > 4) std::abort();
    const N_FS2MixQuo::T_FS2TickSettings k = N_FS2MixQuo::tReadTickSettings(ds);
    if (k.iFuturesMode < 0 || k.iFuturesMode > 6 || k.iStockMode < 0 || k.iStockMode > 3) std::abort();
    return 0;
}
