#pragma once
// Process-wide allocator of the many short byte blocks that channels and
// dynamic values create and free at a high rate. Up to 256 bytes come from
// fixed-size blocks in chunks, one size class per 4 bytes; larger requests
// go to the heap.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace N_System::N_Memory {

struct T_BlockChunk {
    unsigned char* pData = nullptr;
    uint8_t byFirstFree = 0;
    uint8_t byFreeCount = 0;
};

class C_FixedBlockAllocator {
public:
    C_FixedBlockAllocator() = default;
    ~C_FixedBlockAllocator();
    C_FixedBlockAllocator(const C_FixedBlockAllocator&) = delete;
    C_FixedBlockAllocator& operator=(const C_FixedBlockAllocator&) = delete;

    void vInit(int iBlockSize);
    void* pAlloc();
    // False when the address is in none of this class's chunks.
    bool bFree(void* p);
    bool bReleaseSpare();

    int iBlockSize() const { return m_iBlockSize; }
    int iBlocksPerChunk() const { return m_byBlocksPerChunk; }
    size_t uChunkCount() const { return m_vChunks.size(); }
    bool bHasReserve() const { return m_iReserve >= 0; }

private:
    bool bNewChunk();
    bool bOwns(const T_BlockChunk& c, const unsigned char* p) const;
    void vDropChunk(int i);

    int m_iBlockSize = 0;
    uint8_t m_byBlocksPerChunk = 0;
    std::vector<T_BlockChunk> m_vChunks;
    int m_iAlloc = -1;    // chunk last used for allocating
    int m_iRelease = -1;  // chunk last used for releasing
    int m_iReserve = -1;  // the one completely free chunk kept
};

class C_BlockPool {
public:
    static constexpr int kMaxPooled = 256;
    static constexpr int kStep = 4;
    static constexpr int kClasses = kMaxPooled / kStep;

    C_BlockPool();
    void* pAlloc(size_t uSize);
    void vFree(void* p, size_t uSize);
    // Up to n blocks of one pooled size (at most kMaxPooled) under one hold
    // of the lock, for the callers that keep a few at hand; the number had.
    // The blocks given back by the batch are kept as they are (up to
    // iKeptFree of their class) and handed out again first: one thread's
    // batch of freed blocks is another's next batch without a walk of the
    // chunks. Beyond that they go back to their chunks.
    int iAllocMany(size_t uSize, void** apOut, int n);
    void vFreeMany(void* const* ap, int n, size_t uSize);
    static constexpr int kKeptBytes = 32 * 1024;
    static int iKeptFree(int iClass) {
        const int n = kKeptBytes / (kStep * (iClass + 1));
        return n < 128 ? 128 : n;
    }

    // Inspection for tests and the memory report.
    static int iClassOf(size_t uSize) {  // -1 for the heap
        if (uSize > static_cast<size_t>(kMaxPooled)) return -1;
        return uSize == 0 ? 0 : static_cast<int>((uSize + 3) / 4 - 1);
    }
    const C_FixedBlockAllocator& rClass(int i) const { return m_aClasses[i]; }

private:
    bool bReleaseSpare();
    void vReturnKept(int iClass);

    std::mutex m_lock;
    C_FixedBlockAllocator m_aClasses[kClasses];
    std::vector<void*> m_avKept[kClasses];  // free blocks of each class, given back by the batch
};

}  // namespace N_System::N_Memory
