// Any bytes as DISPITEM.CFG, TODAY.REG, YESTERDA.REG, TODAY.RST and
// YESTERDA.RST: the group loads (or falls back to empty), the REG tables
// load or reset to 400 bytes, the caches open (a damaged RST is rebuilt) and
// every record read stays inside the file.
#include "formula/firstgen/FsCompiler.h"
#include "formula/firstgen/FsError.h"
#include "formula/firstgen/FsResultCache.h"
#include "formula/firstgen/FsStore.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    static C_FsTraceErrorSink s_tSink("[fuzz] ");
    pSetFsErrorSink(&s_tSink);
    sFuzzRoot();
    vClearFuzzRoot();
    for (const char* psz : {"SYSTEM/DISPITEM.CFG", "SYSTEM/TODAY.REG", "SYSTEM/YESTERDA.REG", "SYSTEM/TODAY.RST",
                            "SYSTEM/YESTERDA.RST"})
        vPutFuzzFile(psz, data, size);
    vFuzzReached();
    vFuzzRequire(bLoadFormulaStoreOf(0), "store load");
    bool bGroup = bLoadDispItemCfg(true);
    if (bGroup != (size == 86)) std::abort();
    const T_FSDispGroup& g = rFSCurrentGroup();
    if (g.iSearchCode > 99 || iFSCurrentGroupNumber() < 0 || iFSCurrentGroupNumber() > 5) std::abort();
    for (int16_t i : g.aiDisplay)
        if (i > 99) std::abort();
    bSaveDispItemCfg();
    vPrepareRegFiles();
    for (int iDay : {0, 1})
        if (std::filesystem::file_size(sFuzzNative(iDay ? "SYSTEM/YESTERDA.REG" : "SYSTEM/TODAY.REG")) != 400)
            std::abort();
    std::vector<T_FSRstIndexEntry> aRows = {{0, 2330}, {1, 4100}, {0, 0xFFB0}};
    rFSResultCache(0).vSetRows(&aRows);
    rFSResultCache(1).vSetRows(&aRows);
    if (bOpenResultCaches()) {
        for (int iDay : {0, 1}) {
            C_FSResultCache& r = rFSResultCache(iDay);
            T_FSResultRecord t{};
            for (int16_t iKind : {0, 1, 2})
                for (uint16_t wCode : {uint16_t(2330), uint16_t(4100), uint16_t(0), uint16_t(0xFFFF)})
                    r.bReadRecord(iKind, wCode, t);
            r.bWriteRecord(0, 2330, t);
        }
    }
    vCloseResultCaches();
    rFSResultCache(0).vSetRows(nullptr);
    rFSResultCache(1).vSetRows(nullptr);
    vFSClearExprs();
    vReleaseFormulaStore();
    pSetFsErrorSink(nullptr);
    return 0;
}
