/*
 * Answers code lookups from a bounded cache, asking the installed source once per entry and
 * remembering failures too. A new code first makes room, then gets its entry and a serial number,
 * and is resolved last. Two mirrored maps, serial to code and code to serial, give the eviction
 * order and must change together.
 */
#include "shell/DllCommodityCache.h"

#include "foundation/BugOut.h"

#include <atomic>

namespace {

class C_NoCommoditySource : public I_DllCommoditySource {
public:
    std::unique_ptr<I_DllCommodity> pResolve(const std::string& sCode) override {
        if (!m_bTraced.exchange(true)) iBugOut(0, "[TarnDllService] no market-data kernels attached: [%s] not found", sCode.c_str());
        return nullptr;
    }
    std::atomic<bool> m_bTraced{false};
};

C_NoCommoditySource g_tDllCommodityCacheNoSource;
std::atomic<I_DllCommoditySource*> g_pDllCommodityCacheSource{nullptr};

}  // namespace

void vSetDllCommoditySource(I_DllCommoditySource* p) { g_pDllCommodityCacheSource = p; }

I_DllCommoditySource& rDllCommoditySource() {
    I_DllCommoditySource* p = g_pDllCommodityCacheSource;
    return p ? *p : g_tDllCommodityCacheNoSource;
}

void T_DllCacheEntry::vResolve(const std::string& sCode) {
    if (bResolved) return;
    bResolved = true;
    pCommodity = rDllCommoditySource().pResolve(sCode);
}

I_DllCommodity* C_DllCommodityCache::pLookup(const std::string& sCode) {
    auto it = m_mapEntries.find(sCode);
    if (it == m_mapEntries.end()) {
        vMakeRoom();
        it = m_mapEntries.emplace(sCode, T_DllCacheEntry{}).first;
        m_mapOrder[m_uNext] = sCode;
        m_mapSerial[sCode] = m_uNext++;
    }
    it->second.vResolve(sCode);
    // The entry owns the commodity, so a later lookup that evicts it, or vClear, leaves this
    // pointer dangling.
    return it->second.pCommodity.get();
}

// Eviction follows creation order, not last use: with 2048 resolved entries, the lowest serial
// goes even if it was just read.
void C_DllCommodityCache::vMakeRoom() {
    if (m_mapEntries.size() < kMaxEntries) return;
    // Taken by value, because callers pass a string living in a map node that is erased here.
    auto vErase = [this](const std::string sCode) {
        auto s = m_mapSerial.find(sCode);
        if (s != m_mapSerial.end()) {
            m_mapOrder.erase(s->second);
            m_mapSerial.erase(s);
        }
        m_mapEntries.erase(sCode);
    };
    for (auto it = m_mapEntries.begin(); it != m_mapEntries.end();) {
        auto next = std::next(it);
        if (!it->second.pCommodity) vErase(it->first);
        it = next;
    }
    while (m_mapEntries.size() >= kMaxEntries && !m_mapOrder.empty()) vErase(m_mapOrder.begin()->second);
}

void C_DllCommodityCache::vClear() {
    m_mapEntries.clear();
    m_mapOrder.clear();
    m_mapSerial.clear();
}
