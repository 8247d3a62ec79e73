#pragma once
// The index kernel's tick caches: per index id, the record of every
// sequence number of the day, ordered by number. A record is built from the
// one before it, and a repeated number folds its values into the record
// already cached, so the whole day stays here until the market clear.
// The newest records of an id lie as they are; every full chunk of 64 older
// ones is packed: per record the step from the number before, a mask of the
// fields that changed from the record before and those changes as small
// numbers. A day's ticks change few fields from one to the next, so they
// take a third of their size or less; a record in a packed chunk (a repeat
// or a late number, seldom) is unpacked for its write and packed again at the
// cache's next use.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace N_ApKernel::N_Kernel {

template <typename Tick>
class C_IDXTickCache {
    static_assert(std::is_trivially_copyable_v<Tick> && sizeof(Tick) % sizeof(int32_t) == 0,
                  "a tick record is packed as its 32-bit fields");

public:
    static constexpr size_t kChunk = 64;

    // The record of the id's sequence number, for the values of a record to
    // be written into; the reference holds until the cache's next call. A
    // number the id had: bRepeat, the record as it is. A new one: a copy of
    // the record of the id's highest number when bContinues and the id has
    // one, else zeros; the first number of an id starts from zeros.
    Tick& rRecord(const std::string& sID, uint32_t dwNumber, bool bContinues, bool& bRepeat) {
        vPackOpen();
        bRepeat = false;
        T_Id& id = m_mIds[sID];
        if (id.vPacked.empty() || dwNumber > id.vPacked.back().dwLast) {
            // Among the newest records.
            auto& v = id.vNewest;
            auto it = v.empty() || v.back().first < dwNumber ? v.end() : itLowerBound(v, dwNumber);
            if (it != v.end() && it->first == dwNumber) {
                bRepeat = true;
                return it->second;
            }
            const Tick tStart = bContinues && !v.empty() ? v.back().second : Tick{};
            const size_t uAt = static_cast<size_t>(it - v.begin());
            if (v.capacity() < kChunk + 1) v.reserve(kChunk + 1);
            v.insert(v.begin() + static_cast<std::ptrdiff_t>(uAt), T_Slot{dwNumber, tStart});
            if (v.size() <= kChunk) return v[uAt].second;
            // A full chunk of the oldest goes packed; the highest number stays
            // among the newest.
            id.vPacked.push_back(tPack(v.data(), kChunk));
            const T_Slot tKept = v[kChunk];
            v.clear();
            v.push_back(tKept);
            if (uAt < kChunk) {
                // The number landed in the chunk just packed (a late one).
                vOpen(id, id.vPacked.size() - 1);
                return itLowerBound(m_vOpen, dwNumber)->second;
            }
            return v.front().second;
        }
        // Within the packed chunks: the first whose last number is not below.
        size_t uChunk = 0;
        {
            size_t lo = 0, hi = id.vPacked.size() - 1;
            while (lo < hi) {
                const size_t mid = lo + (hi - lo) / 2;
                if (id.vPacked[mid].dwLast < dwNumber) lo = mid + 1;
                else hi = mid;
            }
            uChunk = lo;
        }
        // The highest number is never packed (the newest records hold it).
        const Tick tStart = bContinues && !id.vNewest.empty() ? id.vNewest.back().second : Tick{};
        vOpen(id, uChunk);
        auto it = itLowerBound(m_vOpen, dwNumber);
        if (it != m_vOpen.end() && it->first == dwNumber) {
            bRepeat = true;
            return it->second;
        }
        return m_vOpen.insert(it, T_Slot{dwNumber, tStart})->second;
    }

    void vClear() {
        m_pOpenId = nullptr;
        m_vOpen.clear();
        m_mIds.clear();
    }
    size_t uIdCount() const { return m_mIds.size(); }
    // The id's numbers in order (empty without the id).
    std::vector<uint32_t> vNumbers(const std::string& sID) {
        vPackOpen();
        std::vector<uint32_t> v;
        auto it = m_mIds.find(sID);
        if (it == m_mIds.end()) return v;
        std::vector<T_Slot> vSlots;
        for (const T_Packed& p : it->second.vPacked) {
            vUnpack(p, vSlots);
            for (const T_Slot& s : vSlots) v.push_back(s.first);
        }
        for (const T_Slot& s : it->second.vNewest) v.push_back(s.first);
        return v;
    }
    // The bytes the records take, packed and not (for the measurements).
    size_t uRecordBytes() const {
        size_t u = 0;
        for (const auto& [sID, id] : m_mIds) {
            u += id.vNewest.capacity() * sizeof(T_Slot) + id.vPacked.capacity() * sizeof(T_Packed);
            for (const T_Packed& p : id.vPacked) u += p.uBytes;
        }
        return u;
    }

private:
    using T_Slot = std::pair<uint32_t, Tick>;
    static constexpr size_t kFields = sizeof(Tick) / sizeof(int32_t);
    static constexpr size_t kMaskBytes = (kFields + 7) / 8;

    struct T_Packed {
        uint32_t dwFirst = 0;
        uint32_t dwLast = 0;
        uint32_t uCount = 0;
        uint32_t uBytes = 0;
        std::unique_ptr<uint8_t[]> pBytes;
    };
    struct T_Id {
        std::vector<T_Packed> vPacked;  // in number order, all below the newest
        std::vector<T_Slot> vNewest;    // in number order, holds the highest
    };

    static typename std::vector<T_Slot>::iterator itLowerBound(std::vector<T_Slot>& v, uint32_t n) {
        return std::lower_bound(v.begin(), v.end(), n, [](const T_Slot& s, uint32_t x) { return s.first < x; });
    }
    static void vFields(const Tick& t, uint32_t* p) { std::memcpy(p, &t, sizeof(Tick)); }

    static void vPutVarint(std::vector<uint8_t>& v, uint32_t u) {
        while (u >= 0x80) {
            v.push_back(static_cast<uint8_t>(u | 0x80));
            u >>= 7;
        }
        v.push_back(static_cast<uint8_t>(u));
    }
    static uint32_t uGetVarint(const uint8_t*& p) {
        uint32_t u = 0;
        for (int iShift = 0;; iShift += 7) {
            const uint8_t b = *p++;
            u |= static_cast<uint32_t>(b & 0x7F) << iShift;
            if (!(b & 0x80)) return u;
        }
    }

    // Steps are taken modulo 2^32 and stored zigzag, so that small steps
    // either way take one or two bytes.
    static T_Packed tPack(const T_Slot* pSlots, size_t uCount) {
        std::vector<uint8_t> v;
        v.reserve(uCount * (kMaskBytes + 4));
        uint32_t dwPrevNumber = 0;
        uint32_t auPrev[kFields] = {};
        for (size_t i = 0; i < uCount; ++i) {
            vPutVarint(v, pSlots[i].first - dwPrevNumber);
            dwPrevNumber = pSlots[i].first;
            uint32_t au[kFields];
            vFields(pSlots[i].second, au);
            const size_t uMask = v.size();
            v.resize(v.size() + kMaskBytes, 0);
            for (size_t f = 0; f < kFields; ++f) {
                if (au[f] == auPrev[f]) continue;
                v[uMask + f / 8] |= static_cast<uint8_t>(1u << (f % 8));
                const uint32_t d = au[f] - auPrev[f];
                vPutVarint(v, (d << 1) ^ (0u - (d >> 31)));
                auPrev[f] = au[f];
            }
        }
        T_Packed p;
        p.dwFirst = pSlots[0].first;
        p.dwLast = pSlots[uCount - 1].first;
        p.uCount = static_cast<uint32_t>(uCount);
        p.uBytes = static_cast<uint32_t>(v.size());
        p.pBytes = std::make_unique<uint8_t[]>(v.size());
        std::memcpy(p.pBytes.get(), v.data(), v.size());
        return p;
    }
    static void vUnpack(const T_Packed& p, std::vector<T_Slot>& vOut) {
        vOut.resize(p.uCount);
        const uint8_t* q = p.pBytes.get();
        uint32_t dwNumber = 0;
        uint32_t au[kFields] = {};
        for (T_Slot& s : vOut) {
            dwNumber += uGetVarint(q);
            const uint8_t* pMask = q;
            q += kMaskBytes;
            for (size_t f = 0; f < kFields; ++f) {
                if (!(pMask[f / 8] & (1u << (f % 8)))) continue;
                const uint32_t z = uGetVarint(q);
                au[f] += (z >> 1) ^ (0u - (z & 1));
            }
            s.first = dwNumber;
            std::memcpy(&s.second, au, sizeof(Tick));
        }
    }

    // One packed chunk at a time lies open for a write; it is packed again
    // (split in two when it has grown to twice a chunk) before anything else.
    void vOpen(T_Id& id, size_t uChunk) {
        vUnpack(id.vPacked[uChunk], m_vOpen);
        m_pOpenId = &id;
        m_uOpenChunk = uChunk;
    }
    void vPackOpen() {
        if (!m_pOpenId) return;
        auto& vPacked = m_pOpenId->vPacked;
        if (m_vOpen.size() < 2 * kChunk) {
            vPacked[m_uOpenChunk] = tPack(m_vOpen.data(), m_vOpen.size());
        } else {
            const size_t uHalf = m_vOpen.size() / 2;
            vPacked[m_uOpenChunk] = tPack(m_vOpen.data(), uHalf);
            vPacked.insert(vPacked.begin() + static_cast<std::ptrdiff_t>(m_uOpenChunk) + 1,
                           tPack(m_vOpen.data() + uHalf, m_vOpen.size() - uHalf));
        }
        m_pOpenId = nullptr;
        m_vOpen.clear();
    }

    std::map<std::string, T_Id> m_mIds;
    T_Id* m_pOpenId = nullptr;
    size_t m_uOpenChunk = 0;
    std::vector<T_Slot> m_vOpen;
};

}  // namespace N_ApKernel::N_Kernel
