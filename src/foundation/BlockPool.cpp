#include "foundation/BlockPool.h"

#include <cstdlib>
#include <new>

namespace N_System::N_Memory {

C_FixedBlockAllocator::~C_FixedBlockAllocator() {
    for (auto& c : m_vChunks) std::free(c.pData);
}

void C_FixedBlockAllocator::vInit(int iBlockSize) {
    m_iBlockSize = iBlockSize;
    int n = 4096 / iBlockSize;
    if (n < 8) n = 8;
    if (n > 255) n = 255;
    m_byBlocksPerChunk = static_cast<uint8_t>(n);
}

bool C_FixedBlockAllocator::bOwns(const T_BlockChunk& c, const unsigned char* p) const {
    return p >= c.pData && p < c.pData + static_cast<size_t>(m_byBlocksPerChunk) * m_iBlockSize;
}

bool C_FixedBlockAllocator::bNewChunk() {
    if (m_vChunks.size() == m_vChunks.capacity()) {
        try {
            m_vChunks.reserve(m_vChunks.empty() ? 8 : m_vChunks.size() * 2);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    T_BlockChunk c;
    // On a line: blocks of whole lines (the channels') lie on lines.
    const size_t uBytes = (static_cast<size_t>(m_byBlocksPerChunk) * m_iBlockSize + 63) & ~size_t(63);
    c.pData = static_cast<unsigned char*>(std::aligned_alloc(64, uBytes));
    if (!c.pData) return false;
    for (int k = 0; k < m_byBlocksPerChunk; ++k)
        c.pData[static_cast<size_t>(k) * m_iBlockSize] = static_cast<unsigned char>(k + 1);
    c.byFirstFree = 0;
    c.byFreeCount = m_byBlocksPerChunk;
    m_vChunks.push_back(c);
    m_iAlloc = static_cast<int>(m_vChunks.size()) - 1;
    m_iRelease = 0;
    return true;
}

void* C_FixedBlockAllocator::pAlloc() {
    if (m_iAlloc < 0 || m_vChunks[m_iAlloc].byFreeCount == 0) {
        if (m_iReserve >= 0) {
            m_iAlloc = m_iReserve;
            m_iReserve = -1;
        } else {
            m_iAlloc = -1;
            for (size_t i = 0; i < m_vChunks.size(); ++i) {
                if (m_vChunks[i].byFreeCount > 0) {
                    m_iAlloc = static_cast<int>(i);
                    break;
                }
            }
            if (m_iAlloc < 0 && !bNewChunk()) return nullptr;
        }
    }
    T_BlockChunk& c = m_vChunks[m_iAlloc];
    if (m_iAlloc == m_iReserve) m_iReserve = -1;
    unsigned char* p = c.pData + static_cast<size_t>(c.byFirstFree) * m_iBlockSize;
    c.byFirstFree = *p;
    --c.byFreeCount;
    return p;
}

void C_FixedBlockAllocator::vDropChunk(int i) {
    int last = static_cast<int>(m_vChunks.size()) - 1;
    std::free(m_vChunks[i].pData);
    if (i != last) m_vChunks[i] = m_vChunks[last];
    m_vChunks.pop_back();
    // Indices that pointed at the moved last chunk follow it.
    auto fix = [&](int& idx) {
        if (idx == i) idx = -1;
        else if (idx == last) idx = i;
    };
    fix(m_iAlloc);
    fix(m_iRelease);
    fix(m_iReserve);
    if (m_vChunks.empty()) {
        m_iAlloc = m_iRelease = m_iReserve = -1;
    } else if (m_iRelease < 0) {
        m_iRelease = 0;
    }
}

bool C_FixedBlockAllocator::bFree(void* pv) {
    auto* p = static_cast<unsigned char*>(pv);
    int n = static_cast<int>(m_vChunks.size());
    if (n == 0) return false;
    int start = (m_iRelease >= 0 && m_iRelease < n) ? m_iRelease : 0;
    int found = -1;
    // Outwards from the last release: one step down, one step up, in turn.
    for (int d = 0; d < n && found < 0; ++d) {
        int lo = start - d, hi = start + d;
        if (lo < 0 && hi >= n) break;
        if (lo >= 0 && bOwns(m_vChunks[lo], p)) found = lo;
        else if (hi < n && bOwns(m_vChunks[hi], p)) found = hi;
    }
    if (found < 0) return false;
    m_iRelease = found;
    T_BlockChunk& c = m_vChunks[found];
    *p = c.byFirstFree;
    c.byFirstFree = static_cast<uint8_t>((p - c.pData) / m_iBlockSize);
    ++c.byFreeCount;
    if (c.byFreeCount == m_byBlocksPerChunk) {
        if (m_iReserve < 0 || m_iReserve == found) {
            m_iReserve = found;
        } else {
            int last = static_cast<int>(m_vChunks.size()) - 1;
            int keep, drop;
            if (found == last) {
                drop = found;
                keep = m_iReserve;
            } else {
                drop = m_iReserve;
                keep = found;
            }
            m_iReserve = keep;
            vDropChunk(drop);  // moves the last chunk into the freed slot and fixes the indices
            if (m_iAlloc < 0 || m_vChunks[m_iAlloc].byFreeCount == 0) m_iAlloc = m_iReserve;
        }
    }
    return true;
}

bool C_FixedBlockAllocator::bReleaseSpare() {
    bool bFreed = false;
    if (m_iReserve >= 0) {
        vDropChunk(m_iReserve);
        m_iReserve = -1;
        bFreed = true;
    }
    m_vChunks.shrink_to_fit();
    return bFreed;
}

C_BlockPool::C_BlockPool() {
    for (int i = 0; i < kClasses; ++i) m_aClasses[i].vInit(kStep * (i + 1));
}

void C_BlockPool::vReturnKept(int iClass) {
    for (void* p : m_avKept[iClass]) m_aClasses[iClass].bFree(p);
    m_avKept[iClass].clear();
}

bool C_BlockPool::bReleaseSpare() {
    bool bFreed = false;
    for (int i = 0; i < kClasses; ++i) {
        vReturnKept(i);
        bFreed = m_aClasses[i].bReleaseSpare() || bFreed;
    }
    return bFreed;
}

void* C_BlockPool::pAlloc(size_t uSize) {
    std::lock_guard<std::mutex> lock(m_lock);
    int cls = iClassOf(uSize);
    if (cls < 0) {
        void* p = std::malloc(uSize);
        if (!p && bReleaseSpare()) p = std::malloc(uSize);
        return p;
    }
    void* p = m_aClasses[cls].pAlloc();
    if (!p) {
        bReleaseSpare();
        p = m_aClasses[cls].pAlloc();
    }
    return p;
}

void C_BlockPool::vFree(void* p, size_t uSize) {
    if (!p) return;
    std::lock_guard<std::mutex> lock(m_lock);
    int cls = iClassOf(uSize);
    if (cls < 0) {
        std::free(p);
        return;
    }
    m_aClasses[cls].bFree(p);
}

int C_BlockPool::iAllocMany(size_t uSize, void** apOut, int n) {
    const int cls = iClassOf(uSize);
    if (cls < 0) return 0;
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<void*>& vKept = m_avKept[cls];
    int i = 0;
    while (i < n && !vKept.empty()) {
        apOut[i++] = vKept.back();
        vKept.pop_back();
    }
    for (; i < n; ++i) {
        void* p = m_aClasses[cls].pAlloc();
        if (!p) {
            if (i > 0 || !bReleaseSpare() || !(p = m_aClasses[cls].pAlloc())) break;
        }
        apOut[i] = p;
    }
    return i;
}

void C_BlockPool::vFreeMany(void* const* ap, int n, size_t uSize) {
    const int cls = iClassOf(uSize);
    if (cls < 0) return;
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<void*>& vKept = m_avKept[cls];
    int i = 0;
    if (vKept.size() + static_cast<size_t>(n) <= static_cast<size_t>(iKeptFree(cls))) {
        try {
            if (vKept.capacity() == 0) vKept.reserve(static_cast<size_t>(iKeptFree(cls)));
            for (; i < n; ++i)
                if (ap[i]) vKept.push_back(ap[i]);
        } catch (const std::bad_alloc&) {
        }
    }
    for (; i < n; ++i)
        if (ap[i]) m_aClasses[cls].bFree(ap[i]);
}

}  // namespace N_System::N_Memory
