// Any bytes as a stock's margin ring file "YLOAN\<code>.TOI": the chip
// thread's reader takes whole records only, in ring order from any head,
// and the margin statistics of what it read stay finite.
#include "markets/index/ChipAnalysisThread.h"

#include "FuzzSupport.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    sFuzzRoot();
    vPutFuzzFile("YLOAN/2330.TOI", data, size);
    std::vector<N_ApKernel::T_ChipMarginRecord> v;
    vFuzzReached();
    const bool bRead = N_ApKernel::C_ChipAnalysisThread::bReadMarginFile("2330", v);
    const bool bWhole = size >= 10 + 62 && (size - 10) % 62 == 0;
    if (bRead != bWhole || v.size() != (bWhole ? (size - 10) / 62 : 0)) std::abort();
    std::map<std::string, N_ApKernel::T_ChipMarginStat> m;
    N_ApKernel::C_ChipAnalysisThread::vCalcMargin("2330", m, v);
    if (bRead) {
        const N_ApKernel::T_ChipMarginStat& t = m.at("2330");
        for (double d : {t.dShortMarginRatio, t.dPrevShortMarginRatio, t.dMarginUseRate, t.dPrevMarginUseRate,
                         t.dShortChange, t.dPrevShortChange})
            if (!std::isfinite(d)) std::abort();
    }
    return 0;
}
