#pragma once
// Double-buffered queue of ticks waiting for the tick files. Kernels push
// onto the write buffer; the writer pops from the read buffer, which is
// sorted by key and tick number when the buffers change roles so that each
// day file is selected once per run of one key.
#include "tickfile/TickFileFormat.h"
#include "tickfile/TickKeys.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace NTick::NKernel {

#pragma pack(push, 1)
template <typename Key, typename Tick>
struct T_TickQueueRecord {
    Key tKey;
    Tick tTick;
    uint32_t dwNumber;
};
#pragma pack(pop)

template <typename Key, typename Tick>
class C_TickQueue {
public:
    using T_Record = T_TickQueueRecord<Key, Tick>;

    void vPush(const T_Record& r) { m_vBuffers[m_iWrite].push_back(r); }

    bool bPop(T_Record& r) {
        auto& read = m_vBuffers[1 - m_iWrite];
        if (m_iReadPos >= static_cast<int>(read.size())) {
            if (m_vBuffers[m_iWrite].empty()) return false;
            read.clear();
            // A backlog's buffer (a fast market, a file that would not open)
            // is let go once the ticks come at a fraction of it again; kept,
            // it would hold its peak for the rest of the day.
            if (read.capacity() > kKeptRecords && read.capacity() / 4 > m_vBuffers[m_iWrite].size())
                std::vector<T_Record>().swap(read);
            m_iWrite = 1 - m_iWrite;
            auto& fresh = m_vBuffers[1 - m_iWrite];
            T_TickKeyOrder<Key> less;
            // By key, then by tick number: each key's ticks are written in
            // one run and in their order.
            std::sort(fresh.begin(), fresh.end(), [&](const T_Record& a, const T_Record& b) {
                if (less(a.tKey, b.tKey)) return true;
                if (less(b.tKey, a.tKey)) return false;
                return a.dwNumber < b.dwNumber;
            });
            m_iReadPos = 0;
        }
        auto& buf = m_vBuffers[1 - m_iWrite];
        r = buf[static_cast<size_t>(m_iReadPos++)];
        m_tLastKey = r.tKey;
        return true;
    }

    // Puts the record just popped back at the front of the read buffer.
    void vUnpop() {
        if (m_iReadPos > 0) --m_iReadPos;
    }

    bool bNextIsSameKey() const {
        const auto& buf = m_vBuffers[1 - m_iWrite];
        if (m_iReadPos >= static_cast<int>(buf.size())) return false;
        T_TickKeyOrder<Key> less;
        const Key& k = buf[static_cast<size_t>(m_iReadPos)].tKey;
        return !less(k, m_tLastKey) && !less(m_tLastKey, k);
    }

    bool bEmpty() const {
        return m_iReadPos >= static_cast<int>(m_vBuffers[1 - m_iWrite].size()) && m_vBuffers[m_iWrite].empty();
    }

    // The records pushed and not yet popped.
    size_t uWaiting() const {
        return m_vBuffers[1 - m_iWrite].size() - std::min<size_t>(m_vBuffers[1 - m_iWrite].size(), static_cast<size_t>(m_iReadPos)) +
               m_vBuffers[m_iWrite].size();
    }

    void vRemoveKey(const Key& key) {
        T_TickKeyOrder<Key> less;
        auto same = [&](const T_Record& r) { return !less(r.tKey, key) && !less(key, r.tKey); };
        auto& read = m_vBuffers[1 - m_iWrite];
        // Records before the read position are gone already; keep the position
        // on the same next record.
        int removedBefore = static_cast<int>(
            std::count_if(read.begin(), read.begin() + std::min<size_t>(read.size(), static_cast<size_t>(m_iReadPos)), same));
        read.erase(std::remove_if(read.begin(), read.end(), same), read.end());
        m_iReadPos -= removedBefore;
        auto& write = m_vBuffers[m_iWrite];
        write.erase(std::remove_if(write.begin(), write.end(), same), write.end());
    }

    void vClear() {
        m_vBuffers[0].clear();
        m_vBuffers[1].clear();
        m_iReadPos = 0;
    }

    // With every record written, a backlog's buffers go (the flow may have
    // stopped, so no change of buffers would let them go).
    void vTrim() {
        if (!bEmpty()) return;
        auto& read = m_vBuffers[1 - m_iWrite];
        if (read.capacity() > kKeptRecords) {
            std::vector<T_Record>().swap(read);
            m_iReadPos = 0;
        }
        auto& write = m_vBuffers[m_iWrite];
        if (write.capacity() > kKeptRecords) std::vector<T_Record>().swap(write);
    }

    // The records the two buffers have room for.
    size_t uHeldRecords() const { return m_vBuffers[0].capacity() + m_vBuffers[1].capacity(); }

    static constexpr size_t kKeptRecords = 4096;

private:
    std::vector<T_Record> m_vBuffers[2];
    int m_iWrite = 0;
    int m_iReadPos = 0;
    Key m_tLastKey{};
};

// The tick file writer's names: one queued tick of the stock kernels (key,
// tick, tick number) and the double-buffered queue of them.
using T_PendingTick = T_TickQueueRecord<T_OldStockInfoKeysWithNameID, T_ONETICK>;
using T_PendingTickQueue = C_TickQueue<T_OldStockInfoKeysWithNameID, T_ONETICK>;

}  // namespace NTick::NKernel
