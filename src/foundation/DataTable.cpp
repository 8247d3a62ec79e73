#include "foundation/DataTable.h"

#include "foundation/DataLink.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

int W_DataTable::iCompareKeys(const uint8_t* pA, int32_t iLenA, const uint8_t* pB, int32_t iLenB) {
    // A record too short to reach its key has none; it sorts first.
    if (!pA || !pB) return (pA ? 1 : 0) - (pB ? 1 : 0);
    if (iLenA <= 0 || iLenB <= 0) {
        int r = std::strcmp(reinterpret_cast<const char*>(pA), reinterpret_cast<const char*>(pB));
        return (r > 0) - (r < 0);
    }
    for (int32_t i = std::min(iLenA, iLenB) - 1; i >= 0; --i)
        if (pA[i] != pB[i]) return pA[i] < pB[i] ? -1 : 1;
    return 0;
}

int W_DataTable::iDefaultSort(const W_DataEntry& a, const W_DataEntry& b) {
    return iCompareKeys(a.pKey, a.iKeyLength, b.pKey, b.iKeyLength);
}

int W_DataTable::iDefaultSearch(const uint8_t* pKey, int32_t iKeyLength, const W_DataEntry& e) {
    return iCompareKeys(pKey, iKeyLength, e.pKey, e.iKeyLength);
}

W_DataEntry W_DataTable::tKeyOf(const W_DataNode* pNode) const {
    W_DataEntry e;
    e.pNode = const_cast<W_DataNode*>(pNode);
    if (m_fKey) {
        e.pKey = m_fKey(pNode);
        e.iKeyLength = m_iKeyLength;
        return e;
    }
    if (!pNode->pBlock || pNode->iLength <= m_iKeyOffset) return e;
    e.pKey = pNode->pBlock + m_iKeyOffset;
    e.iKeyLength = m_iKeyLength == 0 ? 0 : std::min(m_iKeyLength, pNode->iLength - m_iKeyOffset);
    return e;
}

bool W_DataTable::bReserve(int32_t iCapacity) {
    if (iCapacity <= m_iCapacity && m_pEntries) return true;
    if (iCapacity < 1) iCapacity = 1;
    std::unique_ptr<W_DataEntry[]> p(new (std::nothrow) W_DataEntry[static_cast<size_t>(iCapacity)]);
    if (!p) return false;
    for (int32_t i = 0; i < m_iCount && i < iCapacity; ++i) p[i] = m_pEntries[i];
    m_pEntries = std::move(p);
    m_iCapacity = iCapacity;
    m_iCount = std::min(m_iCount, iCapacity);
    return true;
}

bool W_DataTable::bBuild(W_DataLink* pLink, int32_t iKeyLength, int32_t iKeyOffset, int32_t iMinCapacity,
                         F_SortCompare fSort, F_SearchCompare fSearch, F_Key fKey) {
    if (!pLink || iKeyLength < 0 || iKeyOffset < 0) return false;
    m_iKeyLength = iKeyLength;
    m_iKeyOffset = iKeyOffset;
    m_fSort = fSort ? fSort : iDefaultSort;
    m_fSearch = fSearch ? fSearch : iDefaultSearch;
    m_fKey = fKey;
    return bRebuild(pLink, iMinCapacity);
}

bool W_DataTable::bRebuild(W_DataLink* pLink, int32_t iMinCapacity) {
    if (!pLink || !m_fSort) return false;
    m_pLink = pLink;
    m_iCursor = -1;
    m_iCount = 0;
    if (!bReserve(std::max({iMinCapacity, 1, pLink->iCount()}))) return false;
    return bFill();
}

bool W_DataTable::bFill() {
    m_iCount = 0;
    for (W_DataNode* n = m_pLink->pTail(); n && m_iCount < m_iCapacity; n = n->pPrev)
        m_pEntries[m_iCount++] = tKeyOf(n);
    vSort(0);
    return m_iCount == m_pLink->iCount();
}

void W_DataTable::vSort(int32_t iFrom) {
    // Stable, so that equal keys stay oldest first; the tail of new entries
    // is sorted alone and merged, which keeps the re-sort after an insert
    // linear in the table size.
    auto less = [this](const W_DataEntry& a, const W_DataEntry& b) { return m_fSort(a, b) < 0; };
    W_DataEntry* p = m_pEntries.get();
    if (iFrom > 0 && m_iCount - iFrom == 1) {
        // One new record, the common case: behind its equals.
        W_DataEntry* at = std::upper_bound(p, p + iFrom, p[iFrom], less);
        std::rotate(at, p + iFrom, p + m_iCount);
        return;
    }
    if (m_iCount - iFrom >= 2) std::stable_sort(p + iFrom, p + m_iCount, less);
    if (iFrom > 0 && iFrom < m_iCount) std::inplace_merge(p, p + iFrom, p + m_iCount, less);
}

bool W_DataTable::bAppendNewest(int32_t iMissing) {
    if (!m_pLink || iMissing <= 0) return iMissing == 0;
    if (!bReserve(m_iCount + iMissing)) return false;
    W_DataNode* n = m_pLink->pHead();
    for (int32_t k = 1; k < iMissing && n; ++k) n = n->pNext;
    int32_t from = m_iCount;
    for (; n; n = n->pPrev) m_pEntries[m_iCount++] = tKeyOf(n);
    m_iCursor = -1;
    vSort(from);
    return true;
}

int32_t W_DataTable::iSearch(const uint8_t* pKey, int32_t iKeyLength) const {
    if (!m_fSearch || m_iCount == 0 || !pKey) return -1;
    int32_t lo = 0, hi = m_iCount;
    while (lo < hi) {
        int32_t mid = lo + (hi - lo) / 2;
        if (m_fSearch(pKey, iKeyLength, m_pEntries[mid]) > 0) lo = mid + 1;
        else hi = mid;
    }
    return (lo < m_iCount && m_fSearch(pKey, iKeyLength, m_pEntries[lo]) == 0) ? lo : -1;
}

W_DataEntry* W_DataTable::pFindEntry(const W_DataNode* pNode) {
    if (!pNode || !m_fSort) return nullptr;
    W_DataEntry key = tKeyOf(pNode);
    // The node's own key: the first entry that does not sort before it.
    W_DataEntry* p = m_pEntries.get();
    auto less = [this](const W_DataEntry& a, const W_DataEntry& b) { return m_fSort(a, b) < 0; };
    W_DataEntry* it = std::lower_bound(p, p + m_iCount, key, less);
    for (; it != p + m_iCount && m_fSort(*it, key) == 0; ++it)
        if (it->pNode == pNode) return it;
    // An entry whose key bytes changed under it is found by a plain walk.
    for (int32_t i = 0; i < m_iCount; ++i)
        if (p[i].pNode == pNode) return &p[i];
    return nullptr;
}

bool W_DataTable::bRemove(const W_DataNode* pNode) {
    W_DataEntry* e = pFindEntry(pNode);
    if (!e) return false;
    W_DataEntry* end = m_pEntries.get() + m_iCount;
    std::copy(e + 1, end, e);
    --m_iCount;
    m_iCursor = -1;
    return true;
}

int32_t W_DataTable::iRemoveDuplicates() {
    if (m_iCount == 0 || !m_fSort || !m_pLink) return -1;
    int32_t removed = 0;
    for (int32_t i = m_iCount - 1; i >= 1; --i) {
        if (!bSameKey(m_pEntries[i], m_pEntries[i - 1])) continue;
        W_DataNode* node = m_pEntries[i].pNode;
        std::copy(m_pEntries.get() + i + 1, m_pEntries.get() + m_iCount, m_pEntries.get() + i);
        --m_iCount;
        m_pLink->bDelete(node);
        ++removed;
    }
    m_iCursor = -1;
    return removed;
}

void W_DataTable::vRepoint(const W_DataNode* pNode) {
    for (int32_t i = 0; i < m_iCount; ++i)
        if (m_pEntries[i].pNode == pNode) m_pEntries[i] = tKeyOf(pNode);
}

W_DataEntry* W_DataTable::pFirst() {
    m_iCursor = m_iCount > 0 ? 0 : -1;
    return pEntry(m_iCursor);
}

W_DataEntry* W_DataTable::pNext() {
    if (m_iCursor < 0) return nullptr;
    if (++m_iCursor >= m_iCount) m_iCursor = -1;
    return pEntry(m_iCursor);
}
