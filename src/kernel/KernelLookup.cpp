/*
 * Finds the kernel that holds a commodity and binds value handles to it. Each search starts at
 * pGetLookupManager and walks that manager's kernels in list order, so the first kernel that
 * answers wins. Input codes become keys through GetKeyByText, and keys or name records become
 * handles through the vAttach calls. A miss gives an empty key or an unattached handle, not an
 * error.
 */
#include "kernel/KernelLookup.h"

#include "kernel/ApKernel.h"
#include "kernel/CurStatus.h"
#include "kernel/Kernel.h"
#include "kernel/TARNKernel.h"
#include "kernel/Tick.h"

#include <atomic>
#include <cstring>
#include <vector>

namespace N_ApKernel {

namespace {
std::atomic<C_ApKernel*> g_pLookupManager{nullptr};
constexpr const char* kszInputCode = "輸入碼";
}  // namespace

C_ApKernel* pGetLookupManager() {
    // The acquire pairs with the release in vSetLookupManager: a thread that sees the pointer also
    // sees what was written to the manager before it was set. The pointer is not owned, so the
    // manager must outlive its use here.
    C_ApKernel* p = g_pLookupManager.load(std::memory_order_acquire);
    return p ? p : g_pTARNKernel;
}

void vSetLookupManager(C_ApKernel* pManager) { g_pLookupManager.store(pManager, std::memory_order_release); }

// A key with only other bytes set still counts as not found, which is how the searches tell a miss
// from a hit.
bool bIsFoundKey(const T_StockInfoKeys& k) { return k.abyKey[3] != 0 || k.wCode() != 0; }

C_Kernel* C_ApKernel::pFindKernelByKey(const T_StockInfoKeys& tKey) const {
    for (C_Kernel* p : m_vKernels)
        if (p->bHasCommodity(tKey)) return p;
    return nullptr;
}

C_Kernel* C_ApKernel::pFindKernelByNameID(const T_NameID& tNameID) const {
    for (C_Kernel* p : m_vKernels)
        if (p->bHasCommodity(tNameID)) return p;
    return nullptr;
}

// The region only narrows the kernels asked; list order still decides between two that know the
// code.
T_StockInfoKeys C_ApKernel::oFindKeyInRegion(const char* pszCode, const char* pszRegion) const {
    if (!pszCode || !pszRegion) return {};
    std::vector<C_Kernel*> vInRegion;
    for (C_Kernel* p : m_vKernels)
        if (p->bIsInRegion(pszRegion)) vInRegion.push_back(p);
    for (C_Kernel* p : vInRegion) {
        T_StockInfoKeys k = p->GetKeyByText(kszInputCode, pszCode);
        if (bIsFoundKey(k)) return k;
    }
    return {};
}

bool bSplitCodeRegion(const char* pszText, std::string& sCode, std::string& sRegion) {
    if (!pszText) return false;
    // Codes and region words are ASCII; a Big5 trail byte is never '.'
    // (0x2E lies below every trail byte), so splitting by byte is safe.
    const std::string s(pszText, strnlen(pszText, 259));
    std::vector<std::string> vParts;
    size_t uFrom = 0;
    // For "2330.TW" the first pass cuts at 4 and goes on from 5; the second finds no dot, takes
    // the end 7 as the cut and sets uFrom to 8, which ends the loop.
    while (uFrom <= s.size()) {
        size_t uDot = s.find('.', uFrom);
        if (uDot == std::string::npos) uDot = s.size();
        if (uDot > uFrom) vParts.push_back(s.substr(uFrom, uDot - uFrom));
        uFrom = uDot + 1;
    }
    // "A.B.C" gives three parts and fails; ".A..B" gives two and passes. The outputs are left
    // untouched on failure.
    if (vParts.size() != 2) return false;
    sCode = vParts[0];
    sRegion = vParts[1];
    return true;
}

T_StockInfoKeys oFindKeyByInputCode(const char* pszText) {
    C_ApKernel* pManager = pGetLookupManager();
    if (!pManager || !pszText) return {};
    std::string sCode, sRegion;
    // Once the text splits, the region's answer is final: a miss there does not fall back to the
    // other kernels. Text that does not split is looked up whole as a code.
    if (bSplitCodeRegion(pszText, sCode, sRegion)) return pManager->oFindKeyInRegion(sCode.c_str(), sRegion.c_str());
    for (C_Kernel* p : pManager->vKernels()) {
        T_StockInfoKeys k = p->GetKeyByText(kszInputCode, pszText);
        if (bIsFoundKey(k)) return k;
    }
    return {};
}

T_StockInfoKeys oFindKeyByInputCodeInMarket(const char* pszCode, uint16_t wMarket) {
    C_ApKernel* pManager = pGetLookupManager();
    if (!pManager || !pszCode) return {};
    for (C_Kernel* p : pManager->vKernels()) {
        // Several kernels may share a market id, so a miss in one goes on to the next.
        if (p->wGetMarketId() != wMarket) continue;
        T_StockInfoKeys k = p->GetKeyByText(kszInputCode, pszCode);
        if (bIsFoundKey(k)) return k;
    }
    return {};
}

T_StockInfoKeys oParseKeyText(const char* pszText) {
    T_StockInfoKeys k;
    vSetStockKeyFromText(k, pszText);
    return k;
}

namespace {

C_Kernel* pKernelFor(const T_StockInfoKeys& tKey, const char* pszKernel) {
    C_ApKernel* pManager = pGetLookupManager();
    if (!pManager) return nullptr;
    // A named kernel is taken without asking whether it holds the key; only the search by key
    // makes sure of that.
    return pszKernel ? pManager->pFindKernel(pszKernel) : pManager->pFindKernelByKey(tKey);
}

}  // namespace

C_CurStatus oGetCurStatusByKey(const T_StockInfoKeys& tKey, const char* pszKernel) {
    C_CurStatus h;
    if (C_Kernel* p = pKernelFor(tKey, pszKernel)) h.vAttach(p, tKey);
    return h;
}

C_CurStatus oGetCurStatusFieldsByKey(const T_StockInfoKeys& tKey, const char* pszKernel) {
    C_CurStatus h;
    // Kernel choice is the same as in oGetCurStatusByKey; only the way of attaching differs.
    if (C_Kernel* p = pKernelFor(tKey, pszKernel)) h.vAttachFields(p, tKey);
    return h;
}

C_Tick oGetTickByKey(const T_StockInfoKeys& tKey, const char* pszKind, const char* pszKernel) {
    C_Tick h;
    if (C_Kernel* p = pKernelFor(tKey, pszKernel)) h.vAttach(p, tKey, pszKind);
    return h;
}

C_CurStatus oGetCurStatusByNameID(const T_NameID& tNameID) {
    C_CurStatus h;
    C_ApKernel* pManager = pGetLookupManager();
    // Has no kernel-name choice: it reaches only kernels that override the name-ID overload of
    // bHasCommodity, as the base one returns false.
    if (C_Kernel* p = pManager ? pManager->pFindKernelByNameID(tNameID) : nullptr) h.vAttachNameID(p, tNameID);
    return h;
}

C_Tick oGetTickByNameID(const T_NameID& tNameID) {
    C_Tick h;
    C_ApKernel* pManager = pGetLookupManager();
    if (C_Kernel* p = pManager ? pManager->pFindKernelByNameID(tNameID) : nullptr) h.vAttachNameID(p, tNameID);
    return h;
}

}  // namespace N_ApKernel
