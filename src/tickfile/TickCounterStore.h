#pragma once
// One update-counter byte per commodity; screens poll their byte and redraw
// when it changes. A new key's byte starts at 1; it wraps 255 -> 0 and a
// market clear sets it to 0, which is harmless because watchers only test
// whether it differs from what they saw.
#include "foundation/BugOut.h"
#include "tickfile/TickKeys.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace NTick::NKernel {

template <typename Key>
class C_TickCounterStore {
public:
    int iGetSlot(const Key& key) {
        std::lock_guard<std::mutex> lock(m_lock);
        auto [it, added] = m_mapSlots.emplace(key, static_cast<int>(m_vCounters.size()));
        if (added) m_vCounters.push_back(1);
        return it->second;
    }
    int iFindSlot(const Key& key) {
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = m_mapSlots.find(key);
        return it == m_mapSlots.end() ? -1 : it->second;
    }
    void vBump(const Key& key) {
        int slot = iGetSlot(key);
        std::lock_guard<std::mutex> lock(m_lock);
        ++m_vCounters[static_cast<size_t>(slot)];  // wraps 255 -> 0
    }
    void vZero(const Key& key) {
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = m_mapSlots.find(key);
        if (it != m_mapSlots.end()) m_vCounters[static_cast<size_t>(it->second)] = 0;
    }
    void vZeroAll() {
        std::lock_guard<std::mutex> lock(m_lock);
        std::fill(m_vCounters.begin(), m_vCounters.end(), uint8_t{0});
    }
    // 0 for a slot outside the vector.
    uint8_t byRead(int iSlot) {
        std::lock_guard<std::mutex> lock(m_lock);
        if (iSlot < 0 || static_cast<size_t>(iSlot) >= m_vCounters.size()) return 0;
        return m_vCounters[static_cast<size_t>(iSlot)];
    }

    // Every key with its slot and byte to the trace.
    void vDump() {
        std::lock_guard<std::mutex> lock(m_lock);
        iBugOut(0, "FlagManager---- Size[%d]", static_cast<int>(m_vCounters.size()));
        for (const auto& [key, slot] : m_mapSlots)
            iBugOut(0, "Key[%s] Index[%d] Flag[%d]", sTickKeyText(key).c_str(), slot,
                    static_cast<int>(m_vCounters[static_cast<size_t>(slot)]));
        iBugOut(0, "<--------------");
    }

private:
    std::vector<uint8_t> m_vCounters;
    std::map<Key, int, T_TickKeyOrder<Key>> m_mapSlots;
    std::mutex m_lock;
};

}  // namespace NTick::NKernel
