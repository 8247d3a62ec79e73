/*
 * Reads tick fields at one row of a shared tick interface, and works out its row count and whether
 * new ticks came. Making an accessor or calling bSetRow moves the shared cursor, so read one
 * accessor before placing the next. iRefresh and bHasNewTicks ask the readers the interface hands
 * out, or the price field when there are none.
 */
#include "kernel/TickSet.h"

#include <algorithm>

namespace {
constexpr int kTimeId = 4;
constexpr int kPriceId = 7;
constexpr int kReferenceAsk = 9999;
}  // namespace

C_TickSet::C_TickSet(const T_TickPtr& pTick, int iRow) : m_pTick(pTick) {
    if (m_pTick) m_pTick->vSetRow(iRow);
}

C_TickSet::~C_TickSet() { m_mReaders.clear(); }

int32_t C_TickSet::iGetValue(int iId) const {
    if (iId == -1 || !m_pTick) return 0;
    return m_pTick->iGetValue(iId);
}

bool C_TickSet::bHasTick() const { return iGetValue(kTimeId) > 0; }

bool C_TickSet::bSetRow(int iRow) {
    if (!m_pTick) return false;
    m_pTick->vSetRow(iRow);
    return bHasTick();
}

std::string C_TickSet::sGetTextByName(const std::string& sName) const {
    if (!m_pTick) return {};
    const int iId = m_pTick->iGetIdByName(sName);
    return iId == -1 ? std::string() : m_pTick->sGetText(iId);
}

C_TickSet oGetTickSet(const T_TickPtr& p, int iRow) { return C_TickSet(p, iRow); }

int iRefresh(const T_TickPtr& p) {
    if (!p) return 0;
    std::map<int, C_TickValueReader*> mReaders;
    p->vGetReaders(mReaders);
    if (mReaders.empty()) return p->iGetCount(kPriceId);
    int iMost = 0;
    for (auto& [iQuery, pReader] : mReaders) {
        C_TickSelection& rSel = pReader->rSelection();
        rSel.vLoad(0, 0, 0);
        int n = rSel.iCount();
        // The extra row counts only on top of real ticks: 5 ticks become 6, while an empty stream
        // stays 0. The count is taken before vClear, which ends this temporary load.
        if (n > 0 && p->bIsExtraRowCode(pReader->sGetCode())) ++n;
        rSel.vClear();
        iMost = std::max(iMost, n);
    }
    return iMost;
}

bool bHasNewTicks(const T_TickPtr& p) {
    if (!p) return false;
    if (p->bIsChanged(kReferenceAsk)) return true;
    std::map<int, C_TickValueReader*> mReaders;
    p->vGetReaders(mReaders);
    if (mReaders.empty()) return p->bIsChanged(kPriceId);
    for (auto& [iQuery, pReader] : mReaders)
        if (pReader->rSelection().bHasChanged()) return true;
    return false;
}
