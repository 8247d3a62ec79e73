/*
 * Keeps one flat table in which each old kind owns a run of consecutive slots, and one slot number
 * indexes both the locators and the held marks. bRebuildStockTable drops the previous table, then
 * runs vInit before bBuild, which fills the arrays and loads the marks. A commodity is turned into
 * its slot by iSlotOf for the held marks, while list membership is looked up by key in a window's
 * map. A negative window number means the current screen's, and the two queries answer false as
 * long as no table is installed.
 */
#include "lists/KindCounts.h"

#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "kernel/StockNameDirectory.h"
#include "lists/StockListFile.h"
#include "lists/StockListServices.h"
#include "lists/StockLedger.h"

#include <algorithm>
#include <atomic>
#include <new>

namespace {

T_KindCounts* g_pKindCounts = nullptr;
bool (*g_pfnCapitalEmpty)() = nullptr;
void (*g_pfnStatusBox)(const char*) = nullptr;

int32_t iWindowOf(int32_t iWindow) {
    return iWindow < 0 ? rFolderEnvironment().iCurrentScreenIndex() : iWindow;
}

}  // namespace

int32_t T_KindCounts::iIndexRowsOf(int32_t iKind) { return iKind == 0 ? 30 : iKind == 1 ? 21 : 0; }

// Adds the counts of the kinds that stand before iKind in kKinds. The kind is compared before its
// own count is added, so the result is its first slot: with counts 1000 and 500 for kinds 0 and 1,
// kind 2 starts at 1500.
int32_t T_KindCounts::iSumUpTo(int32_t iKind) const {
    int32_t iSum = 0;
    for (int32_t i = 0; i < 8; ++i) {
        if (kKinds[i] == iKind) return iSum;
        iSum += m_aiCounts[i];
    }
    return -1;
}

void T_KindCounts::vInit() {
    m_iTotal = 0;
    for (int32_t& n : m_aiCounts) n = 0;
    m_vWindowMarks.assign(static_cast<size_t>(std::max(rFolderEnvironment().iScreenCount(), 1)), {});
    m_pLocators.reset();
    m_pHeld.reset();
}

int32_t T_KindCounts::bBuild() {
    m_iTotal = 0;
    for (int32_t i = 0; i < 8; ++i) {
        m_aiCounts[i] = iGetOldKindCount(kKinds[i]) + iIndexRowsOf(kKinds[i]);
        m_iTotal += m_aiCounts[i];
    }
    // The extra element is the spare slot at index m_iTotal. It exists even when every count is 0,
    // so a lookup that fails still has a valid index.
    const size_t n = static_cast<size_t>(m_iTotal) + 1;
    m_pLocators.reset(new (std::nothrow) T_CommodityLocator[n]);
    m_pHeld.reset(new (std::nothrow) uint8_t[n]());
    if (!m_pLocators || !m_pHeld) {
        vFreeArrays();
        return 0;
    }
    N_ApKernel::I_StockNameDirectory& d = N_ApKernel::rStockNameDirectory();
    int32_t iSlot = 0;
    for (int32_t i = 0; i < 8; ++i) {
        for (int32_t iRow = 0; iRow < m_aiCounts[i]; ++iRow, ++iSlot) {
            T_CommodityLocator& t = m_pLocators[static_cast<size_t>(iSlot)];
            if (kKinds[i] == 112) {
                N_ApKernel::T_NameEntry e;
                if (d.bGetOldByKindRow(112, iRow, e)) vSetCommodityKey(t.tKey, 112, e.wCode);
                t.iRow = iRow;
            } else {
                t.vSetKindRow(kKinds[i], iRow);
                t.iCurrentRow = t.iGetRowInfo();
            }
        }
    }
    // The spare slot: code 0, kind 0xFFFF.
    vSetCommodityKey(m_pLocators[static_cast<size_t>(m_iTotal)].tKey, 0xFFFF, 0);
    vLoadListMarks("USERSTK.DAT", -1);
    vLoadHeldMarks();
    return 1;
}

void T_KindCounts::vFreeArrays() {
    m_pLocators.reset();
    m_pHeld.reset();
    m_iTotal = 0;
    for (int32_t& n : m_aiCounts) n = 0;
}

void T_KindCounts::vDelete() {
    vFreeArrays();
    m_vWindowMarks.clear();
    if (g_pKindCounts == this) g_pKindCounts = nullptr;
    delete this;
}

void T_KindCounts::vLoadListMarks(const char* pszList, int32_t iWindow) {
    iWindow = iWindowOf(iWindow);
    if (iWindow < 0 || !pszList) return;
    if (static_cast<size_t>(iWindow) >= m_vWindowMarks.size()) m_vWindowMarks.resize(static_cast<size_t>(iWindow) + 1);
    std::map<T_StockInfoKeys, bool>& m = m_vWindowMarks[static_cast<size_t>(iWindow)];
    // Emptied before the file is read, so a list that cannot be loaded or expanded leaves the
    // window without marks instead of with the old ones.
    m.clear();
    C_StockListFile f;
    f.m_byNoRewrite = 1;
    if (!f.bLoad(iWindow, pszList)) return;
    std::vector<T_StockInfoKeys> vKeys;
    if (!f.bExpandKeys(vKeys)) return;
    for (const T_StockInfoKeys& k : vKeys) {
        T_CommodityLocator t;
        t.vSetKey(k);
        const int32_t w = t.tKey.wKind();
        bool bTake = w == 112;
        // This count leaves out the index rows that bBuild adds, so a kind 0 locator on one of its
        // 30 index rows is not marked.
        if (!bTake && t.iRow >= 0 && t.iRow < iGetOldKindCount(t.iGetKind()))
            bTake = t.tKey.bIsDynamic() || w == 0 || w == 1 || w == 2 || w == 4 || w == 5 || w == 6 || w == 46;
        if (bTake) m.emplace(t.tKey, true);
    }
}

void T_KindCounts::vLoadHeldMarks() {
    if (!m_pHeld) return;
    for (int32_t i = 0; i <= m_iTotal; ++i) m_pHeld[static_cast<size_t>(i)] = 0;
    // The holdings are the rows of the investment ledger, of the old kinds.
    const C_StockLedger* pLedger = pGetStockLedger();
    if (!pLedger || !pLedger->m_pLedger) return;
    for (int32_t i = 0; i < C_StockLedger::kRows; ++i) {
        const T_TradeRow& t = pLedger->m_pLedger[static_cast<size_t>(i)];
        if (!t.bIsValid() || t.tLoc.iGetKind() > 6) continue;
        const int32_t iSlot = iSlotOf(t.tLoc);
        // iSlotOf answers m_iTotal for a commodity outside the table; the test keeps the spare
        // slot's mark at 0.
        if (iSlot < m_iTotal) m_pHeld[static_cast<size_t>(iSlot)] = 1;
    }
}

// Slot = first slot of the kind + row, so row 7 of a kind starting at 1500 is slot 1507. A dynamic
// key uses its kind's first slot whatever its row, and kind 112 or an unknown kind yields the
// spare slot.
int32_t T_KindCounts::iSlotOf(const T_CommodityLocator& t) const {
    const int32_t iKind = t.iGetKind();
    const int32_t iFirst = iKind == 112 ? -1 : iSumUpTo(iKind);
    const int32_t iRow = t.tKey.bIsDynamic() ? 0 : t.iRow;
    const int32_t iSlot = iFirst < 0 ? -1 : iFirst + iRow;
    return iSlot >= 0 && iSlot < m_iTotal ? iSlot : m_iTotal;
}

T_KindCounts* pGetKindCounts() { return g_pKindCounts; }

// vDelete ends in "delete this", so the table must come from new and must not be touched
// afterwards. When the build fails the empty object stays installed: its total is 0 and its held
// array null, so bIsHeldStock answers false.
int32_t bRebuildStockTable() {
    if (g_pKindCounts) {
        g_pKindCounts->vFreeArrays();
        g_pKindCounts->vDelete();
        g_pKindCounts = nullptr;
    }
    g_pKindCounts = new T_KindCounts();
    g_pKindCounts->vInit();
    if (!g_pKindCounts->bBuild()) {
        g_pKindCounts->vFreeArrays();
        return 0;
    }
    if (g_pfnCapitalEmpty && g_pfnCapitalEmpty() && g_pfnStatusBox) g_pfnStatusBox("股本計算中");
    return 1;
}

bool bIsInListMarks(const T_CommodityLocator* pLocator, int32_t iWindow) {
    if (!pLocator || !g_pKindCounts) return false;
    iWindow = iWindowOf(iWindow);
    if (iWindow < 0 || static_cast<size_t>(iWindow) >= g_pKindCounts->m_vWindowMarks.size()) return false;
    return g_pKindCounts->m_vWindowMarks[static_cast<size_t>(iWindow)].count(pLocator->tKey) != 0;
}

// Passes on just the kind 2 members of the window's list, and makes no call when there are none.
void vPushListMarks(int32_t iWindow, bool bRegister) {
    if (!g_pKindCounts) return;
    iWindow = iWindowOf(iWindow);
    if (iWindow < 0 || static_cast<size_t>(iWindow) >= g_pKindCounts->m_vWindowMarks.size()) return;
    std::vector<T_StockInfoKeys> v;
    for (const auto& kv : g_pKindCounts->m_vWindowMarks[static_cast<size_t>(iWindow)])
        if (kv.first.wKind() == 2) v.push_back(kv.first);
    if (v.empty()) return;
    if (bRegister) rStockListServices().vRegisterCommodityList(v);
    else rStockListServices().vUnregisterCommodityList(v);
}

bool bIsHeldStock(const T_CommodityLocator& t) {
    if (!g_pKindCounts || !g_pKindCounts->m_pHeld) return false;
    const int32_t iSlot = g_pKindCounts->iSlotOf(t);
    if (iSlot == g_pKindCounts->m_iTotal) return false;   // the spare slot is never marked
    return g_pKindCounts->m_pHeld[static_cast<size_t>(iSlot)] != 0;
}

void vSetShareCapitalEmptyTest(bool (*pfnEmpty)()) { g_pfnCapitalEmpty = pfnEmpty; }
void vSetStockTableStatusBox(void (*pfnShow)(const char*)) { g_pfnStatusBox = pfnShow; }
