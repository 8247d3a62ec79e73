#pragma once
// Variable-length records in memory with any number of sorted indexes.
// Inserting a record whose index-0 key exists replaces that record; a record
// never collides with another one in a secondary key. No locks: the owner
// guards a table with its own critical section.
#include "foundation/DataLink.h"
#include "foundation/DataTable.h"

#include <cstdint>
#include <memory>

class W_DynamicTable {
public:
    W_DynamicTable() = default;
    virtual ~W_DynamicTable();
    W_DynamicTable(const W_DynamicTable&) = delete;
    W_DynamicTable& operator=(const W_DynamicTable&) = delete;

    // Once; each index is then built by the owner with W_DataTable::bBuild
    // over Link().
    bool bCreateIndexes(int32_t iCount);
    // iLength 0: a terminated text, the terminator counted.
    bool bInsert(const void* pRecord, int32_t iLength);
    // iKeyLength < 0: the index's key length.
    W_DataEntry* pFind(const void* pKey, int32_t iIndex, int32_t iKeyLength = -1);
    bool bDelete(W_DataNode* pNode);
    bool bDeleteFromIndex(W_DataNode* pNode, int32_t iIndex);
    int32_t iRemoveDuplicates(int32_t iIndex);
    void vRefreshIndexes();
    bool bRebuildIndexes();

    W_DataLink& Link() { return m_link; }
    const W_DataLink& Link() const { return m_link; }
    W_DataTable* pIndex(int32_t i) { return (i >= 0 && i < m_iIndexCount) ? &m_pIndexes[i] : nullptr; }
    int32_t iIndexCount() const { return m_iIndexCount; }
    int32_t iCount() const { return m_link.iCount(); }

private:
    // The entry of an index that holds a record with pKey, preferring pOwner.
    W_DataEntry* pFindIn(W_DataTable& index, const W_DataEntry& key, const W_DataNode* pOwner);
    bool bIndexesMatch() const;

    std::unique_ptr<W_DataTable[]> m_pIndexes;
    int32_t m_iIndexCount = 0;
    W_DataLink m_link;
};
