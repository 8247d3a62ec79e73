#include "kernel/CurStatusRefill.h"

#include "feed/RequestPackets.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "kernel/ApKernel.h"
#include "kernel/CurStatusStructInfo.h"
#include "kernel/Kernel.h"
#include "kernel/KernelLookup.h"

#include <algorithm>

namespace N_ApKernel {

bool bBuildCurStatusRefill(const T_NameID& tNameID, std::vector<uint8_t>& vOut) {
    vOut.clear();
    C_ApKernel* pManager = pGetLookupManager();
    C_Kernel* pKernel = pManager ? pManager->pFindKernelByNameID(tNameID) : nullptr;
    C_CurStatusStructInfo* pLayout = pKernel ? pKernel->pGetCurStatusStructInfo() : nullptr;
    if (!pLayout) return false;
    C_DataSetTable t;
    pLayout->vMakeRefillRequest(tNameID.sName.c_str(), t);
    if (!t.pBody() || t.pBody()->iRowCount() <= 0) return false;
    C_DataSetRow row = t.tBegin();
    const int32_t iLength = row.tGetCell("封包長度").lGetInt32();
    int iSize = 0;
    const uint8_t* p = row.tGetCell("補CurrentStatus封包結構").pGetBinary(iSize);
    if (!p || iLength <= 0) return false;
    // Never more than the bytes the table holds.
    vOut.assign(p, p + std::min(iLength, iSize));
    return true;
}

void vAttachCurStatusRefill(bool bAttach) {
    N_Feed::vSetCurStatusRefillBuilder(bAttach ? &bBuildCurStatusRefill : nullptr);
}

}  // namespace N_ApKernel
