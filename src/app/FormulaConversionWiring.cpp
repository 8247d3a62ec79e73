/*
 * Converts formula kinds 0 and 1 at the end of each cycle's construction and traces which sets
 * were saved.
 */
#include "app/FormulaConversionWiring.h"

#include "formula/FmaConverter.h"
#include "formula/firstgen/FsError.h"
#include "foundation/BugOut.h"
#include "shell/CycleServices.h"

int iConvertFormulasAtStart() {
    C_FsTraceErrorSink tErrors("[舊轉新] ");
    // The sink lives on this stack frame, so the previous one must be back before the return.
    I_FsErrorSink* pOld = pSetFsErrorSink(&tErrors);
    C_FmaConverter conv;
    conv.vSetErrorBox([](const std::string& s) { iBugOut(0, "[舊轉新] %s", s.c_str()); });
    conv.bConvertKind(0, 0);
    conv.bConvertKind(1, 0);
    pSetFsErrorSink(pOld);
    for (const std::string& s : conv.vSaved()) iBugOut(0, "[舊轉新] 轉換 %s", s.c_str());
    if (conv.vSaved().empty()) iBugOut(0, "[舊轉新] 舊公式與條件皆未變動,不轉換");
    return static_cast<int>(conv.vSaved().size());
}

void vInstallFormulaConversion() {
    vAddCycleHook(E_CycleHook::CONSTRUCT_END, [] { iConvertFormulasAtStart(); });
}
