// Any bytes as a formula or condition text: every token is read, parsed or
// refused with its message, and the list is complete or empty.
#include "formula/firstgen/FsError.h"
#include "formula/firstgen/FsParser.h"

#include "FuzzEntry.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
class C_FuzzFsErrors : public I_FsErrorSink {
public:
    void vReport(const std::string& sText) override {
        if (sText.size() > 79) std::abort();
        ++m_iCount;
    }
    int m_iCount = 0;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    static C_FuzzFsErrors s_tErrors;
    pSetFsErrorSink(&s_tErrors);
    std::string sText(reinterpret_cast<const char*>(data), size);
    vFuzzReached();
    for (int iItem : {0, 99}) {
        int iBefore = s_tErrors.m_iCount;
        T_FSExpr tExpr;
        tExpr.vTokenize(sText.c_str(), iItem);
        int iLinked = 0;
        for (const T_FSNode* p = tExpr.pHead.get(); p; p = p->pNext.get()) ++iLinked;
        if (iLinked != tExpr.iNodeCount) std::abort();
        if (s_tErrors.m_iCount != iBefore && tExpr.pHead) std::abort();
    }
    return 0;
}
