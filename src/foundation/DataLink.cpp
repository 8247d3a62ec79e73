/*
 * Keeps records in malloc'ed blocks, each hung on its own node, and frees both when a record is
 * deleted. Insertion and pUnlink keep the links, the two ends, the count and the change counter in
 * step; bDelete and vClear build on pUnlink.
 */
#include "foundation/DataLink.h"

#include <cstdlib>
#include <cstring>
#include <new>

W_DataLink::~W_DataLink() { vClear(); }

uint8_t* W_DataLink::pAllocBlock(int32_t iLength) {
    if (iLength <= 0) return nullptr;
    return static_cast<uint8_t*>(std::malloc(static_cast<size_t>(iLength)));
}

void W_DataLink::vFreeBlock(uint8_t* pBlock) { std::free(pBlock); }

// The list owns the block only after true; on false it is still the caller's to free. Length 0
// measures the text, so "abc" is stored as 4 bytes.
bool W_DataLink::bInsert(uint8_t* pBlock, int32_t iLength) {
    if (!pBlock) return false;
    if (iLength == 0) iLength = static_cast<int32_t>(std::strlen(reinterpret_cast<const char*>(pBlock)) + 1);
    if (iLength < 0) return false;
    if (m_fValidate && !m_fValidate(pBlock, iLength)) return false;
    auto* node = new (std::nothrow) W_DataNode;
    if (!node) return false;
    node->pBlock = pBlock;
    node->iLength = iLength;
    node->pNext = m_pHead;
    if (m_pHead) m_pHead->pPrev = node;
    m_pHead = node;
    if (!m_pTail) m_pTail = node;
    ++m_iCount;
    ++m_uChanges;
    return true;
}

bool W_DataLink::bInsertCopy(const void* pData, int32_t iLength) {
    if (!pData) return false;
    if (iLength == 0) iLength = static_cast<int32_t>(std::strlen(static_cast<const char*>(pData)) + 1);
    uint8_t* block = pAllocBlock(iLength);
    if (!block) return false;
    std::memcpy(block, pData, static_cast<size_t>(iLength));
    if (bInsert(block, iLength)) return true;
    // The refused copy is still owned here and would leak otherwise.
    vFreeBlock(block);
    return false;
}

// The node and its block pass to the caller, who must free both. Its links are cleared, so
// unlinking it again is refused.
W_DataNode* W_DataLink::pUnlink(W_DataNode* pNode) {
    if (!pNode || !m_pHead) return nullptr;
    // A node of another list would corrupt this one: its neighbours must
    // point back at it, and an end node must be this list's end.
    if ((pNode->pPrev ? pNode->pPrev->pNext != pNode : m_pHead != pNode) ||
        (pNode->pNext ? pNode->pNext->pPrev != pNode : m_pTail != pNode))
        return nullptr;
    if (pNode->pPrev) pNode->pPrev->pNext = pNode->pNext;
    else m_pHead = pNode->pNext;
    if (pNode->pNext) pNode->pNext->pPrev = pNode->pPrev;
    else m_pTail = pNode->pPrev;
    pNode->pNext = pNode->pPrev = nullptr;
    --m_iCount;
    ++m_uChanges;
    return pNode;
}

bool W_DataLink::bDelete(W_DataNode* pNode) {
    if (!pUnlink(pNode)) return false;
    // The callback runs with the record already out of the list and the count lowered. Its false
    // becomes the answer but does not stop the freeing, which is why vClear's loop always moves on
    // to the next head.
    bool ok = m_fDelete ? m_fDelete(pNode->pBlock, pNode->iLength) : true;
    vFreeBlock(pNode->pBlock);
    delete pNode;
    return ok;
}

void W_DataLink::vClear() {
    while (m_pHead) bDelete(m_pHead);
}
