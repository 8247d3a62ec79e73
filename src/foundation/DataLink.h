#pragma once
// A doubly-linked list of owned variable-length records. New records go in
// at the head; walking from the tail by pPrev visits them oldest first.
// Blocks handed to bInsert come from pAllocBlock (the list frees them).
#include <cstdint>
#include <functional>

struct W_DataNode {
    uint8_t* pBlock = nullptr;
    int32_t iLength = 0;
    W_DataNode* pNext = nullptr;  // towards the tail (older)
    W_DataNode* pPrev = nullptr;  // towards the head (newer)
};

class W_DataLink {
public:
    // Refuses a record before insertion by returning false.
    using F_Validate = std::function<bool(const uint8_t* pBlock, int32_t iLength)>;
    // Sees a record's block just before it is freed; its answer is bDelete's.
    using F_Delete = std::function<bool(uint8_t* pBlock, int32_t iLength)>;

    W_DataLink() = default;
    virtual ~W_DataLink();
    W_DataLink(const W_DataLink&) = delete;
    W_DataLink& operator=(const W_DataLink&) = delete;

    static uint8_t* pAllocBlock(int32_t iLength);
    static void vFreeBlock(uint8_t* pBlock);

    // iLength 0: a terminated text, the terminator counted.
    bool bInsert(uint8_t* pBlock, int32_t iLength);
    bool bInsertCopy(const void* pData, int32_t iLength);
    W_DataNode* pUnlink(W_DataNode* pNode);
    bool bDelete(W_DataNode* pNode);
    void vClear();

    W_DataNode* pTail() const { return m_pTail; }
    W_DataNode* pHead() const { return m_pHead; }
    int32_t iCount() const { return m_iCount; }
    // Counts every record put in, taken out (freed or not) or given a new
    // block: a pointer into a block found at one count is valid while the
    // count stays the same.
    uint64_t uChanges() const { return m_uChanges; }
    // An owner that swaps a node's block counts the change here.
    void vNoteBlockMoved() { ++m_uChanges; }

    void vSetValidate(F_Validate f) { m_fValidate = std::move(f); }
    void vSetDelete(F_Delete f) { m_fDelete = std::move(f); }

private:
    W_DataNode* m_pTail = nullptr;
    W_DataNode* m_pHead = nullptr;
    int32_t m_iCount = 0;
    uint64_t m_uChanges = 0;  // wide enough never to come round again
    F_Validate m_fValidate;
    F_Delete m_fDelete;
};
