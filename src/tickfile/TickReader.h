#pragma once
// A screen's or tick data object's hold on one commodity's day ticks in a
// kernel tick manager, with the update-counter byte it last saw.
#include "tickfile/KernelTickManager.h"

namespace NTick::NKernel {

template <typename Key, typename Tick, typename Rule>
class C_TickReader {
public:
    using T_Manager = C_KernelTickManager<Key, Tick, Rule>;

    explicit C_TickReader(T_Manager* pManager = nullptr) : m_pManager(pManager) {}
    ~C_TickReader() { vDetach(); }
    C_TickReader(const C_TickReader&) = delete;
    C_TickReader& operator=(const C_TickReader&) = delete;

    void vAttach(const Key& key) {
        if (!m_pManager) return;
        vDetach();
        const std::vector<Tick>* p = m_pManager->pAcquireTicks(key);
        if (!p) return;
        m_pTicks = p;
        m_tKey = key;
        m_iSlot = m_pManager->iCounterSlot(key);
        m_byCounter = m_pManager->byCounter(m_iSlot);
    }

    void vDetach() {
        if (m_pTicks && m_pManager) m_pManager->vReleaseTicks(m_tKey);
        m_pTicks = nullptr;
    }

    // True once when the commodity's counter byte moved since last looked at.
    bool bChanged() {
        if (!m_pManager || m_iSlot < 0) return false;
        uint8_t now = m_pManager->byCounter(m_iSlot);
        if (now == m_byCounter) return false;
        m_byCounter = now;
        return true;
    }

    // Position i is the tick numbered i. Empty while detached.
    const std::vector<Tick>& vTicks() const { return m_pTicks ? *m_pTicks : m_vEmpty; }
    bool bAttached() const { return m_pTicks != nullptr; }
    uint32_t iCount() const { return m_pTicks ? static_cast<uint32_t>(m_pTicks->size()) : 0; }
    // The zero tick for a position that holds none.
    const Tick* pGetTick(uint32_t i) const { return i < iCount() ? &(*m_pTicks)[i] : &m_tZero; }

private:
    T_Manager* m_pManager;
    const std::vector<Tick>* m_pTicks = nullptr;
    Key m_tKey{};
    int m_iSlot = -1;
    uint8_t m_byCounter = 0;
    std::vector<Tick> m_vEmpty;
    const Tick m_tZero{};
};

}  // namespace NTick::NKernel
