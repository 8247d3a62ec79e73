#pragma once
// The (id, text) identifier under which the international kernel lists the
// record a value handle reads; the international quote list, the chart
// documents and the trade reports take it. Apart from KernelLookup.h: the
// international daily data has a type of the same name.
#include "foundation/IdText.h"
#include "kernel/CurStatus.h"

namespace N_ApKernel {

inline T_IdText GetIntlQuoteCurId(const C_CurStatus& h) { return T_IdText(h.rNameID().iID, h.rNameID().sName); }

}  // namespace N_ApKernel
