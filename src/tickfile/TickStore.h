#pragma once
// The realtime tick store: every commodity's day ticks in memory for the
// screens. Kernels append to pending lists; the periodic flush merges them
// into the tick vectors of entries no reader holds, bumps the update
// counters and, above the cache limit, drops the oldest unused entry.
#include "foundation/BugOut.h"
#include "platform/Clock.h"
#include "tickfile/TickCounterStore.h"

#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace NTick::NKernel {

template <typename Tick>
struct T_TickStoreEntry {
    int iUseCount = 0;    // readers holding it; -1 while merging
    int64_t llStamp = 0;  // seconds, when a reader last took or let go of it
    std::vector<Tick> vTicks;
    std::vector<std::pair<uint32_t, Tick>> vPendingA;
    std::vector<std::pair<uint32_t, Tick>> vPendingB;
    bool bReset = false;
    bool bChanged = false;
    bool bListed = false;  // its key is in the store's list of entries to merge
};

template <typename Key, typename Tick>
class C_TickStore {
public:
    using T_Entry = T_TickStoreEntry<Tick>;

    explicit C_TickStore(C_TickCounterStore<Key>* pCounters) : m_pCounters(pCounters) {}

    void vAddA(const Key& key, uint32_t dwNumber, const Tick& tick) { vAdd(key, dwNumber, tick, true); }
    void vAddB(const Key& key, uint32_t dwNumber, const Tick& tick) { vAdd(key, dwNumber, tick, false); }

    void vFlush() {
        std::lock_guard<std::mutex> mapLock(m_mapLock);
        const bool bOverLimit = static_cast<int>(m_mapEntries.size()) > m_iCacheLimit;
        // Every kernel pass flushes: below the cache limit only the entries
        // with ticks added or a reset since the last merge are looked at.
        if (!bOverLimit) vMergeListed();
        else vMergeAllAndDropOldest();
        for (const auto& key : m_setChanged) m_pCounters->vBump(key);
        m_setChanged.clear();
    }

    void vResetAll() {
        std::lock_guard<std::mutex> mapLock(m_mapLock);
        std::lock_guard<std::mutex> entryLock(m_entryLock);
        for (auto& [key, e] : m_mapEntries) vMarkReset(key, *e);
    }

    bool bResetKey(const Key& key) {
        std::lock_guard<std::mutex> mapLock(m_mapLock);
        auto it = m_mapEntries.find(key);
        if (it == m_mapEntries.end()) return false;
        std::lock_guard<std::mutex> entryLock(m_entryLock);
        vMarkReset(key, *it->second);
        return true;
    }

    // The key's tick vector for reading, creating an empty entry when there
    // is none; fill runs on a created entry under the entry lock.
    template <typename Fill>
    const std::vector<Tick>* pAcquire(const Key& key, bool& bCreated, Fill fill) {
        std::lock_guard<std::mutex> mapLock(m_mapLock);
        auto it = m_mapEntries.find(key);
        bCreated = it == m_mapEntries.end();
        if (bCreated) it = m_mapEntries.emplace(key, std::make_unique<T_Entry>()).first;
        std::lock_guard<std::mutex> entryLock(m_entryLock);
        T_Entry& e = *it->second;
        // The flush merges under the map lock, so no merge runs while we
        // hold it; the use count is never negative here.
        ++e.iUseCount;
        e.llStamp = N_Platform::llGetUnixTime();
        if (bCreated) fill(e.vTicks);
        return &e.vTicks;
    }

    void vRelease(const Key& key) {
        std::lock_guard<std::mutex> mapLock(m_mapLock);
        auto it = m_mapEntries.find(key);
        if (it == m_mapEntries.end()) return;
        std::lock_guard<std::mutex> entryLock(m_entryLock);
        if (it->second->iUseCount > 0) --it->second->iUseCount;
        it->second->llStamp = N_Platform::llGetUnixTime();
    }

    bool bHasEntry(const Key& key) {
        std::lock_guard<std::mutex> mapLock(m_mapLock);
        return m_mapEntries.count(key) != 0;
    }
    // The entry's use count, ticks and pending lists, for the dumps; false
    // when the key has no entry.
    bool bEntryInfo(const Key& key, int& iUse, size_t& uTicks, size_t& uPendingA, size_t& uPendingB) {
        std::lock_guard<std::mutex> mapLock(m_mapLock);
        auto it = m_mapEntries.find(key);
        if (it == m_mapEntries.end()) return false;
        std::lock_guard<std::mutex> entryLock(m_entryLock);
        iUse = it->second->iUseCount;
        uTicks = it->second->vTicks.size();
        uPendingA = it->second->vPendingA.size();
        uPendingB = it->second->vPendingB.size();
        return true;
    }
    size_t uEntryCount() {
        std::lock_guard<std::mutex> mapLock(m_mapLock);
        return m_mapEntries.size();
    }

    // Every key of the store to the trace.
    void vDump() {
        iBugOut(0, "CacheManager---->");
        {
            std::lock_guard<std::mutex> mapLock(m_mapLock);
            iBugOut(0, "=================測試CCacheManager 裡面的 Key==================");
            int i = 0;
            for (const auto& entry : m_mapEntries) iBugOut(0, "[%d] ID[%s]", i++, sTickKeyText(entry.first).c_str());
            iBugOut(0, "%s", std::string(63, '=').c_str());
        }
        iBugOut(0, "<----CacheManager");
    }

    int m_iCacheLimit = 150;

private:
    void vAdd(const Key& key, uint32_t dwNumber, const Tick& tick, bool bFirstKind) {
        std::lock_guard<std::mutex> mapLock(m_mapLock);
        auto it = m_mapEntries.find(key);
        if (it == m_mapEntries.end()) {
            m_setChanged.insert(key);
            return;
        }
        std::lock_guard<std::mutex> entryLock(m_entryLock);
        (bFirstKind ? it->second->vPendingA : it->second->vPendingB).emplace_back(dwNumber, tick);
        vList(key, *it->second);
    }

    // Under both locks: the entry waits for a merge.
    void vList(const Key& key, T_Entry& e) {
        if (e.bListed) return;
        e.bListed = true;
        m_vListed.push_back(key);
    }
    static bool bWaits(const T_Entry& e) { return e.bReset || !e.vPendingA.empty() || !e.vPendingB.empty(); }

    // Under the map lock: merges what waits; an entry a reader holds stays listed.
    void vMergeListed() {
        if (m_vListed.empty()) return;
        std::vector<Key> vLeft;
        for (const Key& key : m_vListed) {
            auto it = m_mapEntries.find(key);
            if (it == m_mapEntries.end()) continue;
            bool bChanged = false;
            {
                std::lock_guard<std::mutex> entryLock(m_entryLock);
                T_Entry& e = *it->second;
                vMerge(e);
                bChanged = e.bChanged;
                e.bChanged = false;
                if (bWaits(e)) vLeft.push_back(key);
                else e.bListed = false;
            }
            if (bChanged) m_pCounters->vBump(key);
        }
        m_vListed.swap(vLeft);
    }

    // Under the map lock, above the cache limit: every entry, then the
    // oldest one no reader holds goes.
    void vMergeAllAndDropOldest() {
        const int64_t llNow = N_Platform::llGetUnixTime();
        m_vListed.clear();
        auto oldest = m_mapEntries.end();
        for (auto it = m_mapEntries.begin(); it != m_mapEntries.end(); ++it) {
            bool bChanged = false;
            bool bFree;
            int64_t llStamp;
            {
                std::lock_guard<std::mutex> entryLock(m_entryLock);
                T_Entry& e = *it->second;
                vMerge(e);
                e.bListed = false;
                if (bWaits(e)) vList(it->first, e);
                if (e.bChanged) {
                    e.bChanged = false;
                    bChanged = true;
                }
                bFree = e.iUseCount == 0;
                llStamp = e.llStamp;
            }
            if (bChanged) m_pCounters->vBump(it->first);
            // An entry a reader holds is never dropped.
            if (bFree && llStamp < llNow && (oldest == m_mapEntries.end() || llStamp < oldest->second->llStamp))
                oldest = it;
        }
        if (oldest != m_mapEntries.end()) m_mapEntries.erase(oldest);
    }

    // The ticks added before the reset go now; those added after it, before
    // the next merge, belong to the new list and stay.
    void vMarkReset(const Key& key, T_Entry& e) {
        e.vPendingA.clear();
        e.vPendingB.clear();
        e.bReset = true;
        vList(key, e);
    }

    // Only while no reader holds the entry; pending ticks wait otherwise.
    static void vMerge(T_Entry& e) {
        if (e.iUseCount != 0) return;
        e.iUseCount = -1;
        if (e.bReset) {
            e.vTicks.clear();
            e.bReset = false;
        }
        for (const auto& [n, tick] : e.vPendingA) {
            if (!bPlausible(e, n)) continue;
            // A live tick below the end cuts what follows it.
            if (n < e.vTicks.size()) e.vTicks.resize(n + 1);
            else if (n > e.vTicks.size()) e.vTicks.resize(static_cast<size_t>(n) + 1, Tick{});
            else e.vTicks.emplace_back();
            e.vTicks[n] = tick;
            e.bChanged = true;
        }
        for (const auto& [n, tick] : e.vPendingB) {
            if (!bPlausible(e, n)) continue;
            if (n >= e.vTicks.size()) e.vTicks.resize(static_cast<size_t>(n) + 1, Tick{});
            e.vTicks[n] = tick;
            e.bChanged = true;
        }
        e.vPendingA.clear();
        e.vPendingB.clear();
        e.iUseCount = 0;
    }

    // Tick numbers come from the server: one far past the end would make
    // the vector huge, so it is dropped, as the tick files refuse it.
    static bool bPlausible(const T_Entry& e, uint32_t n) { return n < e.vTicks.size() + 65535u; }

    std::map<Key, std::unique_ptr<T_Entry>, T_TickKeyOrder<Key>> m_mapEntries;
    std::set<Key, T_TickKeyOrder<Key>> m_setChanged;
    // Under the map lock: the keys of the entries with ticks added or a
    // reset not merged yet (each once, marked in its entry).
    std::vector<Key> m_vListed;
    std::mutex m_entryLock;
    std::mutex m_mapLock;
    C_TickCounterStore<Key>* m_pCounters;
};

}  // namespace NTick::NKernel
