// Any bytes as a decision file, and as the runtime and per-stock archives:
// the load either fails or gives a decision whose code items are whole;
// the runtime computes and builds over it without reading outside its
// lists, and an archive never yields more handles than its bytes hold.
#include "formula/Decision.h"
#include "formula/DecisionRuntime.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 65536) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    vPutFuzzFile("f.dec", pData, uSize);
    vFuzzReached();

    C_Decision d;
    if (d.bLoad("f.dec")) {
        C_DecisionHandle h;
        *h.pDecision() = d;
        for (int i = 0; i < h.iConditionCount(); ++i) {
            std::vector<std::pair<std::string, double>> v;
            h.tCondition(i).vGetParameters(v);
            const T_DecisionCondition& c = d.vConditions[static_cast<size_t>(i)];
            if (v.size() > (c.vFunctions.empty() ? 0 : c.vFunctions[0].vParamCode.size())) std::abort();
            for (const T_DecisionAction& a : d.vConditions[static_cast<size_t>(i)].vActions)
                if (!a.Alarm_Sound.empty() && !bDecisionSoundAllowed(a.Alarm_Sound)) std::abort();
            C_DecisionRuntime r;
            if (r.bLoadCondition("f.dec", d.vConditions[static_cast<size_t>(i)].Function_ID, {1, 2, 3})) {
                r.bComputeArguments();
                if (r.bBuild(3, 1)) std::abort();  // no template maker in this program
            }
        }
    }
    const std::string sBytes(reinterpret_cast<const char*>(pData), uSize);
    {
        std::istringstream in(sBytes);
        C_DecisionRuntime r;
        r.vReadArchive(in);
        if (r.vHandles().size() > uSize) std::abort();
    }
    {
        std::istringstream in(sBytes);
        C_DecisionStockData s;
        s.vReadArchive(in);
        if (s.sStockID().size() > uSize) std::abort();
    }
    return 0;
}
