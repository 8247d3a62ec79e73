// Any bytes as the lines of FORMULA.TXT and CONDITIO.TXT: every item
// compiles or is refused with its messages, a compiled list is linked as
// counted and holds no parenthesis, and the selection either compiles whole
// or leaves the registry empty; the requirements build from what compiled.
#include "formula/firstgen/FsCompiler.h"
#include "formula/firstgen/FsError.h"
#include "formula/firstgen/FsParser.h"
#include "formula/firstgen/FsRequirements.h"
#include "formula/firstgen/FsResultCache.h"
#include "formula/firstgen/FsStore.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
class C_FuzzCompileErrors : public I_FsErrorSink {
public:
    void vReport(const std::string&) override {}
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16384) return 0;
    static C_FuzzCompileErrors s_tErrors;
    pSetFsErrorSink(&s_tErrors);
    sFuzzRoot();
    vClearFuzzRoot();
    vPutFuzzFile("SYSTEM/FORMULA.TXT", data, size);
    vPutFuzzFile("SYSTEM/CONDITIO.TXT", data, size);
    vFuzzReached();
    vFuzzRequire(bLoadFormulaStoreOf(0), "store load");
    rFSRegTable(0) = T_FSRegFile{};
    rFSRegTable(1) = T_FSRegFile{};
    for (int i = 0; i < 8; ++i) {
        T_FSExpr t;
        if (!t.bCompile(i, i & 1, i & 3)) {
            if (t.pHead) std::abort();
            continue;
        }
        int iLinked = 0;
        for (const T_FSNode* p = t.pHead.get(); p; p = p->pNext.get(), ++iLinked)
            if (p->iKind == FS_NODE_OPERATOR && (p->iType == '(' || p->iType == ')')) std::abort();
        if (iLinked != t.iNodeCount || iLinked == 0) std::abort();
    }
    T_FSDispGroup tGroup;
    tGroup.iSearchCode = 3;
    for (int i = 0; i < 6; ++i) tGroup.aiDisplay[i] = static_cast<int16_t>(i * 2);
    if (bFSCompileSelection(tGroup)) {
        if (iFSExprCount() == 0 || iFSExprCount() > FS_MAX_EXPRS) std::abort();
        for (int iMinute : {0, 1}) {
            C_FSRequirementList r(iMinute);
            r.bBuild(54);
        }
    } else if (iFSExprCount() != 0) {
        std::abort();
    }
    vFSClearExprs();
    vReleaseFormulaStore();
    pSetFsErrorSink(nullptr);
    return 0;
}
