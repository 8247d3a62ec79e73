#pragma once
// A ring of length-prefixed records, laid out for other processes:
//   offset 0: 32-bit little-endian write position (from the start; 4 = empty)
//   offset 4: the circular record area; a record is a 16-bit length and its
//             bytes, and either part may continue at offset 4.
// There is no lock across processes: one writer side publishes the write
// position atomically once the record is in place; readers keep their own
// read positions.
#include <bit>
#include <cstdint>
#include <mutex>

static_assert(std::endian::native == std::endian::little, "the ring layout is little-endian");

class MulQueue {
public:
    static constexpr uint16_t kMaxRecord = 1024;
    static constexpr int kHeader = 4;

    MulQueue() = default;
    // A ring in memory of its own (in-process use and tests), empty.
    explicit MulQueue(int iSize);
    virtual ~MulQueue();
    MulQueue(const MulQueue&) = delete;
    MulQueue& operator=(const MulQueue&) = delete;

    // Points the ring at a mapped view. bCreator: the view is new, so its
    // write position is set to 4.
    void vAttach(unsigned char* pMemory, int iSize, bool bCreator);
    void vDetach();
    bool bMapped() const { return m_pMemory != nullptr; }

    // Appends one record; ignored for length 0, null data or no ring.
    int iPut(uint16_t wLength, const void* pData);
    // Takes the next record at the read position into a buffer of at least
    // kMaxRecord bytes; its length, or 0 when there is none.
    uint16_t iGet(void* pBuffer);
    // The same with a read position of the caller's.
    uint16_t iGet(int& iReadPos, void* pBuffer) const;

    uint32_t dwWritePos() const;
    int iReadPos() const { return m_iReadPos; }
    void vSetReadPos(int i) { m_iReadPos = i; }
    int iSize() const { return m_iSize; }
    bool bCreator() const { return m_bCreator; }
    unsigned char* pMemory() const { return m_pMemory; }

private:
    // The split rule: n bytes at q, continuing at offset 4; the position behind.
    int iWrite(int q, const unsigned char* p, int n);
    int iRead(int q, unsigned char* p, int n) const;

    unsigned char* m_pMemory = nullptr;
    uint32_t* m_pWritePos = nullptr;
    int m_iSize = 0;
    uint16_t m_wMaxRecord = kMaxRecord;
    std::mutex m_lock;  // writers inside this process
    bool m_bOwnBuffer = false;
    bool m_bCreator = false;
    int m_iReadPos = kHeader;  // the system's own read position
};
