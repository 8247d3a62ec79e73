/*
 * Keeps one counted store for each combination of manager, chart class, commodity and display
 * name. openLineManager looks for a match and raises its count, or has the installed maker build a
 * new node; closeLineManager lowers the count and destroys the node at zero. The list, the counts
 * and the maker are touched only under g_mxStores. A maker has to be set before the first open,
 * otherwise that open returns null.
 */
#include "chart/framework/LineStores.h"

#include "chart/framework/TekChart.h"
#include "chart/framework/TekDoc.h"
#include "foundation/BugOut.h"
#include "shell/AppAccessors.h"

#include <algorithm>
#include <list>
#include <mutex>

namespace {
std::mutex g_mxStores;
// The newest store first, as the list was walked.
std::list<std::unique_ptr<C_LINEMAN_NODE>> g_lStores;
F_MakeLineStore g_fnMaker;
bool g_bTracedNoMaker = false;
}  // namespace

void vSetLineStoreMaker(F_MakeLineStore fn) {
    std::lock_guard<std::mutex> l(g_mxStores);
    g_fnMaker = std::move(fn);
}

bool bLineStoreMakerSet() {
    std::lock_guard<std::mutex> l(g_mxStores);
    return static_cast<bool>(g_fnMaker);
}

C_LINEMAN_NODE* openLineManager(C_TEK_CHART_MANAGER* pManager, C_TEKCHART* pChart) {
    // Updated before each stage so that the trace in the catch block tells which stage threw.
    int iLine = __LINE__;
    try {
        std::lock_guard<std::mutex> l(g_mxStores);
        if (!pChart || !pChart->pDoc()) return nullptr;
        iLine = __LINE__;
        const std::string sClass = pChart->pszClassName();
        const C_Commodity& oCommodity = pChart->pDoc()->m_oCommodity;
        const std::string sName = pChart->sGetDisplayName();
        for (auto& p : g_lStores) {
            if (p->m_pManager == pManager && p->m_sClassName == sClass && p->m_oCommodity.bSameCommodity(oCommodity) &&
                p->m_sChartName == sName) {
                ++p->m_iRefCount;
                // The list keeps ownership, so each non-null result needs exactly one
                // closeLineManager call.
                return p.get();
            }
        }
        iLine = __LINE__;
        if (!g_fnMaker) {
            if (!g_bTracedNoMaker) iBugOut(0, "[Tek] not attached: user-line store (LINE.INI): no lines are drawn or kept");
            g_bTracedNoMaker = true;
            return nullptr;
        }
        // The maker runs with g_mxStores held and std::mutex is not recursive: a maker that calls
        // back into these functions would deadlock.
        std::unique_ptr<C_LINEMAN_NODE> pNew = g_fnMaker(pManager, sClass, oCommodity, sName, pChart->pDoc());
        if (!pNew) return nullptr;
        pNew->m_iRefCount = 1;
        g_lStores.push_front(std::move(pNew));
        return g_lStores.front().get();
    } catch (...) {
        iBugOut(0, "openLineManager error, line[%d], iMonitor[%d]", iLine, iGetCurrentScreenIndex());
        return nullptr;
    }
}

void closeLineManager(C_LINEMAN_NODE* pStore) {
    if (!pStore) return;
    std::unique_ptr<C_LINEMAN_NODE> pGone;
    {
        std::lock_guard<std::mutex> l(g_mxStores);
        const auto it = std::find_if(g_lStores.begin(), g_lStores.end(),
                                     [&](const std::unique_ptr<C_LINEMAN_NODE>& p) { return p.get() == pStore; });
        if (it == g_lStores.end()) return;
        // With two boxes on one store the first close takes the count from 2 to 1 and stops here;
        // the second reaches 0 and removes the node.
        if (--(*it)->m_iRefCount > 0) return;
        pGone = std::move(*it);
        g_lStores.erase(it);
    }
    // Deleted outside the lock: the store writes its changed lists then.
    pGone.reset();
}

size_t uLineStoreCount() {
    std::lock_guard<std::mutex> l(g_mxStores);
    return g_lStores.size();
}
