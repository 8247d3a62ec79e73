#pragma once
// One owned byte block with two counters: its size and the bytes in use.
// Destruction clears both and frees the block.
#include <cstdint>
#include <memory>

class W_Memory {
public:
    W_Memory() = default;
    virtual ~W_Memory();
    W_Memory(const W_Memory&) = delete;
    W_Memory& operator=(const W_Memory&) = delete;

    // Keeps the block when it is large enough (its used bytes stay), else
    // replaces it by a zero-filled one and keeps the used bytes; false when
    // memory runs out (the old block stays).
    bool bReserve(int32_t iSize);
    // Appends bytes behind the used ones, growing the block as needed.
    bool bAppend(const void* pData, int32_t iLength);
    void vFree();

    uint8_t* pBlock() const { return m_pBlock.get(); }
    int32_t iSize() const { return m_iSize; }
    int32_t iUsed() const { return m_iUsed; }
    void vSetUsed(int32_t iUsed) { m_iUsed = iUsed < 0 ? 0 : (iUsed > m_iSize ? m_iSize : iUsed); }

private:
    std::unique_ptr<uint8_t[]> m_pBlock;
    int32_t m_iSize = 0;
    int32_t m_iUsed = 0;
};
