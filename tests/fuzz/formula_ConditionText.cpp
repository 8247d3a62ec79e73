// Any bytes as a condition text, compiled twice into a decision with one
// variable: the compile answers, never ends the process; an accepted text
// gives one expression whose items are whole and whose positions lie in
// the decision's variable and function lists.
#include "formula/ConditionParser.h"
#include "formula/Decision.h"

#include "FuzzEntry.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 16384) return 0;
    vFuzzReached();
    const std::string sText(reinterpret_cast<const char*>(pData), uSize);
    C_Decision d;
    d.vVariables = {{"$A", 1}};
    d.iAddCondition();
    d.iAddCondition();
    d.vConditions[0].Text = "g.f(1, 2) > $A";
    for (int k = 0; k < 2; ++k) {
        if (!d.bSetConditionText(1, sText)) {
            if (d.sLastError().empty() || d.sLastError().size() > 254) std::abort();
            continue;
        }
        const T_DecisionCondition& c = d.vConditions[1];
        if (c.vLogical.empty()) std::abort();
        for (const T_DecisionCode& x : c.vLogical) {
            if (x.cKind > kDecCodeBuiltin) std::abort();
            if (x.cKind == kDecCodeVariable && x.wPosition() >= d.vVariables.size()) std::abort();
            if (x.cKind == kDecCodeFunction && x.wPosition() >= c.vFunctions.size()) std::abort();
        }
        for (const T_DecisionFunction& f : c.vFunctions)
            for (const T_DecisionCode& x : f.vParamCode)
                if (x.cKind == kDecCodeVariable && x.wPosition() >= d.vVariables.size()) std::abort();
    }
    return 0;
}
