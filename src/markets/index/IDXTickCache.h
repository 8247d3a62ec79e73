#pragma once
// The index kernel's tick caches: per index id, the record of every
// sequence number of the day, ordered by number. A record is built from the
// one before it, and a repeated number folds its values into the record
// already cached, so the whole day stays here until the market clear.
// The records lie in fixed chunks (never moved when the day grows, no
// spare room beyond the last chunk), not one tree node each: the trade
// ticks of a day take about half the memory.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace N_ApKernel::N_Kernel {

template <typename Tick>
class C_IDXTickCache {
public:
    static constexpr size_t kChunk = 64;

    // The record of the id's sequence number, for the values of a record to
    // be written into. A number the id had: bRepeat, the record as it is. A
    // new one: a copy of the record of the id's highest number when bContinues
    // and the id has one, else zeros; the first number of an id starts from
    // zeros.
    Tick& rRecord(const std::string& sID, uint32_t dwNumber, bool bContinues, bool& bRepeat) {
        bRepeat = false;
        auto it = m_mIds.find(sID);
        if (it == m_mIds.end()) return m_mIds[sID].rInsert(0, dwNumber, Tick{});
        T_Id& id = it->second;
        const size_t uAt = id.uLowerBound(dwNumber);
        if (uAt < id.uSize && id.rAt(uAt).first == dwNumber) {
            bRepeat = true;
            return id.rAt(uAt).second;
        }
        const Tick tStart = bContinues && id.uSize ? id.rAt(id.uSize - 1).second : Tick{};
        return id.rInsert(uAt, dwNumber, tStart);
    }

    void vClear() { m_mIds.clear(); }
    size_t uIdCount() const { return m_mIds.size(); }
    // The id's numbers in order (empty without the id).
    std::vector<uint32_t> vNumbers(const std::string& sID) const {
        std::vector<uint32_t> v;
        auto it = m_mIds.find(sID);
        if (it != m_mIds.end())
            for (size_t i = 0; i < it->second.uSize; ++i) v.push_back(it->second.rAt(i).first);
        return v;
    }

private:
    using T_Slot = std::pair<uint32_t, Tick>;
    struct T_Id {
        std::vector<std::unique_ptr<std::array<T_Slot, kChunk>>> vChunks;
        size_t uSize = 0;

        T_Slot& rAt(size_t i) { return (*vChunks[i / kChunk])[i % kChunk]; }
        const T_Slot& rAt(size_t i) const { return (*vChunks[i / kChunk])[i % kChunk]; }
        // The first place whose number is not below n; numbers mostly come
        // in order, so the end is tried first.
        size_t uLowerBound(uint32_t n) const {
            if (uSize == 0 || rAt(uSize - 1).first < n) return uSize;
            size_t lo = 0, hi = uSize - 1;
            while (lo < hi) {
                const size_t mid = lo + (hi - lo) / 2;
                if (rAt(mid).first < n) lo = mid + 1;
                else hi = mid;
            }
            return lo;
        }
        Tick& rInsert(size_t uAt, uint32_t n, const Tick& t) {
            if (uSize == vChunks.size() * kChunk) vChunks.push_back(std::make_unique<std::array<T_Slot, kChunk>>());
            for (size_t i = uSize; i > uAt; --i) rAt(i) = rAt(i - 1);
            ++uSize;
            rAt(uAt) = T_Slot{n, t};
            return rAt(uAt).second;
        }
    };
    std::map<std::string, T_Id> m_mIds;
};

}  // namespace N_ApKernel::N_Kernel
