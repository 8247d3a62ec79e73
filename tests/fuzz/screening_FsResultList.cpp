// Any bytes as what the first-generation result list reads: the first byte
// picks the group's scope and whether the day result files (TODAY.RST,
// YESTERDA.RST) are the input's or built by the program with records the
// input gives; the next six the display items; then the two REG tables
// (400 bytes each), then the RST files or the records' values. The list is
// built for the three listed stocks as the result screen builds it, every
// value cell shown, sorted by each column, the cursor moved by keys the
// rest gives, and the stocks saved as a potential-stock group, which reads
// back the same keys. No crash; every value cell eight characters.
#include "formula/firstgen/FsCompiler.h"
#include "formula/firstgen/FsError.h"
#include "formula/firstgen/FsFiles.h"
#include "formula/firstgen/FsResultCache.h"
#include "formula/firstgen/FsStore.h"
#include "foundation/KeyCode.h"
#include "screening/FsResultList.h"

#include "FuzzBytes.h"
#include "StatTableFuzzMarket.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void vPutPiece(const char* pszRel, C_FuzzBytes& in, size_t uLength) {
    std::string s;
    for (size_t i = 0; i < uLength && !in.bEmpty(); ++i) s.push_back(static_cast<char>(in.u8()));
    vPutFuzzFile(pszRel, reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    static const bool s_bReady = bSetUp();
    (void)s_bReady;
    if (uSize > 1 << 15) return 0;
    static C_FsTraceErrorSink s_tSink("[fuzz] ");
    pSetFsErrorSink(&s_tSink);
    vClearFuzzRoot();
    C_FuzzBytes in(pData, uSize);
    const uint8_t byMode = in.u8();
    static const int16_t kScopes[] = {FS_SCOPE_AFTER_LISTED, FS_SCOPE_LISTED, FS_SCOPE_OTC, FS_SCOPE_SELF_LIST, -1, 0, 1, 99};
    T_FSDispGroup g;
    g.iSearchCode = kScopes[byMode % 8];
    for (int16_t& i : g.aiDisplay) i = static_cast<int8_t>(in.u8());
    vPutPiece("SYSTEM/TODAY.REG", in, sizeof(T_FSRegFile));
    vPutPiece("SYSTEM/YESTERDA.REG", in, sizeof(T_FSRegFile));
    const bool bOwnRst = (byMode & 8) != 0;
    if (bOwnRst) {
        vPutPiece("SYSTEM/TODAY.RST", in, in.u16());
        vPutPiece("SYSTEM/YESTERDA.RST", in, in.u16());
    }
    vFuzzReached();
    vFuzzRequire(bLoadFormulaStoreOf(0), "store load");
    vPrepareRegFiles();
    if (!bOwnRst && bOpenResultCaches()) {
        for (int iDay : {0, 1})
            for (uint16_t w = 1; w <= 3; ++w) {
                T_FSResultRecord r{};
                r.wCode = w;
                for (int16_t f : g.aiDisplay)
                    if (f >= 0 && f < 100) {
                        const uint32_t u = in.u32();
                        std::memcpy(&r.afFormula[f], &u, sizeof u);
                    }
                if (g.iSearchCode >= 0 && g.iSearchCode < 100) r.aiCondition[g.iSearchCode] = static_cast<int16_t>(in.u8() & 1);
                rFSResultCache(iDay).bWriteRecord(0, w, r);
            }
    }
    vCloseResultCaches();
    std::vector<T_StockInfoKeys> vSelf(3);
    for (uint16_t w = 1; w <= 3; ++w) vSetCommodityKey(vSelf[w - 1u], 0, w);
    T_FSResultCursor v;
    if (bBuildFSResultList(g, v.a, &vSelf)) {
        if (v.a.size() > 3) std::abort();
        for (const T_FSResultEntry& e : v.a)
            for (float f : e.afValue)
                if (sFSValueCellText(f, e.iDecimals).size() != 8) std::abort();
        for (int c = -1; c < 6; ++c) bSortResults(v.a, c);
        v.iPage = 1 + in.u8() % 4;
        static const int kKeys[] = {KEY_PGUP, KEY_PGDN, KEY_HOME, KEY_END, KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT,
                                    KEY_SHIFT | KEY_DEL};
        for (int i = 0; i < 32 && !in.bEmpty(); ++i) {
            vFSResultKey(v, kKeys[in.u8() % 9]);
            if (!v.a.empty() && (v.iEntry(v.iRow) < 0 || v.iEntry(v.iRow) >= v.iW() || v.iRow >= v.iRowsShown()))
                std::abort();
        }
        std::vector<T_StockInfoKeys> vKeys;
        for (const T_FSResultEntry& e : v.a) {
            if (!bFSResultGoTo(v, e.tKey)) std::abort();
            vKeys.push_back(e.tKey);
        }
        if (!vKeys.empty()) {
            vSaveFSPotential(0, vKeys, true);
            if (aFSPotentialKeys(0).size() != vKeys.size()) std::abort();
        }
    }
    vFSClearExprs();
    vReleaseFormulaStore();
    pSetFsErrorSink(nullptr);
    return 0;
}
