#include "foundation/DynamicTable.h"

#include <cstring>
#include <new>

W_DynamicTable::~W_DynamicTable() {
    m_pIndexes.reset();
    m_iIndexCount = 0;
    m_link.vClear();
}

bool W_DynamicTable::bCreateIndexes(int32_t iCount) {
    if (m_pIndexes || iCount <= 0) return false;
    m_pIndexes.reset(new (std::nothrow) W_DataTable[static_cast<size_t>(iCount)]);
    if (!m_pIndexes) return false;
    m_iIndexCount = iCount;
    return true;
}

W_DataEntry* W_DynamicTable::pFindIn(W_DataTable& index, const W_DataEntry& key, const W_DataNode* pOwner) {
    int32_t i = index.iSearch(key.pKey, key.iKeyLength);
    W_DataEntry* first = index.pEntry(i);
    if (!first || !pOwner) return first;
    for (W_DataEntry* e = first; e && index.iCompareKey(key.pKey, key.iKeyLength, *e) == 0; e = index.pEntry(++i))
        if (e->pNode == pOwner) return e;
    return first;
}

bool W_DynamicTable::bInsert(const void* pRecord, int32_t iLength) {
    if (!pRecord || iLength < 0) return false;
    if (iLength == 0) iLength = static_cast<int32_t>(std::strlen(static_cast<const char*>(pRecord)) + 1);
    if (m_iIndexCount == 0 || !m_pIndexes[0].bBuilt()) return false;

    // The record's keys, as each index would take them from it.
    W_DataNode probe;
    probe.pBlock = static_cast<uint8_t*>(const_cast<void*>(pRecord));
    probe.iLength = iLength;

    W_DataEntry* found = pFindIn(m_pIndexes[0], m_pIndexes[0].tKeyOf(&probe), nullptr);
    W_DataNode* owner = found ? found->pNode : nullptr;
    for (int32_t k = 1; k < m_iIndexCount; ++k) {
        W_DataTable& index = m_pIndexes[k];
        if (!index.bBuilt()) continue;
        W_DataEntry* other = pFindIn(index, index.tKeyOf(&probe), owner);
        if ((owner && (!other || other->pNode != owner)) || (!owner && other)) return false;
    }

    if (!owner) {
        if (!m_link.bInsertCopy(pRecord, iLength)) return false;
        vRefreshIndexes();
        return true;
    }
    if (owner->iLength >= iLength) {
        std::memmove(owner->pBlock, pRecord, static_cast<size_t>(iLength));
        owner->iLength = iLength;
    } else {
        uint8_t* block = W_DataLink::pAllocBlock(iLength);
        if (!block) return false;
        std::memcpy(block, pRecord, static_cast<size_t>(iLength));
        W_DataLink::vFreeBlock(owner->pBlock);
        owner->pBlock = block;
        owner->iLength = iLength;
        m_link.vNoteBlockMoved();
    }
    // Key lengths may follow the record length; entries of a moved block
    // would point into freed memory.
    for (int32_t k = 0; k < m_iIndexCount; ++k)
        if (m_pIndexes[k].bBuilt()) m_pIndexes[k].vRepoint(owner);
    return true;
}

W_DataEntry* W_DynamicTable::pFind(const void* pKey, int32_t iIndex, int32_t iKeyLength) {
    W_DataTable* index = pIndex(iIndex);
    if (!index || !pKey || !index->bBuilt()) return nullptr;
    if (iKeyLength < 0) iKeyLength = index->iKeyLength();
    int32_t i = index->iSearch(static_cast<const uint8_t*>(pKey), iKeyLength);
    return index->pEntry(i);
}

bool W_DynamicTable::bIndexesMatch() const {
    for (int32_t k = 0; k < m_iIndexCount; ++k)
        if (m_pIndexes[k].bBuilt() && m_pIndexes[k].iCount() != m_link.iCount()) return false;
    return true;
}

bool W_DynamicTable::bDelete(W_DataNode* pNode) {
    if (!pNode) return false;
    bool agreed = true;
    for (int32_t k = m_iIndexCount - 1; k >= 0; --k)
        if (m_pIndexes[k].bBuilt() && !m_pIndexes[k].bRemove(pNode)) agreed = false;
    m_link.bDelete(pNode);
    if (!agreed || !bIndexesMatch()) vRefreshIndexes();
    return agreed;
}

bool W_DynamicTable::bDeleteFromIndex(W_DataNode* pNode, int32_t iIndex) {
    W_DataTable* index = pIndex(iIndex);
    if (!pNode || !index) return false;
    bool agreed = index->bBuilt() && index->bRemove(pNode);
    m_link.bDelete(pNode);
    // The other indexes still hold the node: they are rebuilt.
    if (!agreed || !bIndexesMatch()) vRefreshIndexes();
    return agreed;
}

int32_t W_DynamicTable::iRemoveDuplicates(int32_t iIndex) {
    W_DataTable* index = pIndex(iIndex);
    if (!index || !index->bBuilt() || index->iCount() == 0) return -1;
    // Deleting from every index at once spares a rebuild of the others after
    // each removal; the records removed are the same. A refresh keeps the
    // order of what is left, so the walk goes on from where it is.
    int32_t removed = 0;
    for (int32_t i = index->iCount() - 1; i >= 1; --i) {
        if (i >= index->iCount()) i = index->iCount() - 1;
        if (i < 1) break;
        W_DataEntry* e = index->pEntry(i);
        if (index->iCompareEntries(*e, *index->pEntry(i - 1)) != 0) continue;
        bDelete(e->pNode);
        ++removed;
    }
    return removed;
}

void W_DynamicTable::vRefreshIndexes() {
    int32_t count = m_link.iCount();
    for (int32_t k = 0; k < m_iIndexCount; ++k) {
        W_DataTable& index = m_pIndexes[k];
        if (!index.bBuilt()) continue;
        index.vResetCursor();
        if (index.pLink() != &m_link) {
            index.bRebuild(&m_link, count);
        } else if (index.iCapacity() < count) {
            index.bRebuild(&m_link, count + (count + 1) / 3 + 1);
        } else if (index.iCount() < count) {
            index.bAppendNewest(count - index.iCount());
        } else {
            index.bRebuild(&m_link, index.iCapacity());
        }
    }
}

bool W_DynamicTable::bRebuildIndexes() {
    m_link.vClear();
    bool ok = true;
    for (int32_t k = 0; k < m_iIndexCount; ++k)
        if (m_pIndexes[k].bBuilt() && !m_pIndexes[k].bRebuild(&m_link, m_pIndexes[k].iCapacity())) ok = false;
    return ok;
}
