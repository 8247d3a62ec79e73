#pragma once
// One sorted index over a W_DataLink: an entry per record, ordered by a key
// taken from a fixed offset and length inside the record, or returned by a
// key function. Default order: keys are unsigned little-endian numbers over
// the shorter of the two lengths; a key length of 0 means terminated texts.
// Entries are in memory only, so they hold native pointers.
#include <cstdint>
#include <memory>

class W_DataLink;
struct W_DataNode;

struct W_DataEntry {
    W_DataNode* pNode = nullptr;
    const uint8_t* pKey = nullptr;
    int32_t iKeyLength = 0;
};

class W_DataTable {
public:
    using F_SortCompare = int (*)(const W_DataEntry& a, const W_DataEntry& b);
    // The searched key, its length, and the entry it is compared with.
    using F_SearchCompare = int (*)(const uint8_t* pKey, int32_t iKeyLength, const W_DataEntry& e);
    using F_Key = const uint8_t* (*)(const W_DataNode* pNode);

    W_DataTable() = default;
    virtual ~W_DataTable() = default;
    W_DataTable(const W_DataTable&) = delete;
    W_DataTable& operator=(const W_DataTable&) = delete;

    static int iCompareKeys(const uint8_t* pA, int32_t iLenA, const uint8_t* pB, int32_t iLenB);
    static int iDefaultSort(const W_DataEntry& a, const W_DataEntry& b);
    static int iDefaultSearch(const uint8_t* pKey, int32_t iKeyLength, const W_DataEntry& e);

    bool bReserve(int32_t iCapacity);
    bool bBuild(W_DataLink* pLink, int32_t iKeyLength, int32_t iKeyOffset, int32_t iMinCapacity,
                F_SortCompare fSort = nullptr, F_SearchCompare fSearch = nullptr, F_Key fKey = nullptr);
    // Rebuilds over pLink with the present key settings.
    bool bRebuild(W_DataLink* pLink, int32_t iMinCapacity);

    W_DataEntry* pFindEntry(const W_DataNode* pNode);
    // Index of the first entry whose key equals pKey, or -1.
    int32_t iSearch(const uint8_t* pKey, int32_t iKeyLength) const;
    bool bRemove(const W_DataNode* pNode);
    int32_t iRemoveDuplicates();

    // Appends entries for the iMissing newest records of the list and puts
    // them in order; equal keys keep their age order.
    bool bAppendNewest(int32_t iMissing);
    // Makes every entry of the node point at its key again (after its block
    // moved or its length changed).
    void vRepoint(const W_DataNode* pNode);

    // The index's own comparisons.
    int iCompareEntries(const W_DataEntry& a, const W_DataEntry& b) const { return m_fSort(a, b); }
    int iCompareKey(const uint8_t* pKey, int32_t iKeyLength, const W_DataEntry& e) const {
        return m_fSearch(pKey, iKeyLength, e);
    }

    // The key of a record as this index sees it.
    W_DataEntry tKeyOf(const W_DataNode* pNode) const;

    bool bBuilt() const { return m_pLink != nullptr; }
    W_DataLink* pLink() const { return m_pLink; }
    int32_t iCapacity() const { return m_iCapacity; }
    int32_t iCount() const { return m_iCount; }
    int32_t iKeyOffset() const { return m_iKeyOffset; }
    int32_t iKeyLength() const { return m_iKeyLength; }
    W_DataEntry* pEntry(int32_t i) const { return (i >= 0 && i < m_iCount) ? &m_pEntries[i] : nullptr; }

    // Walks the entries in key order; reset whenever the index changes.
    W_DataEntry* pFirst();
    W_DataEntry* pNext();
    void vResetCursor() { m_iCursor = -1; }

private:
    bool bFill();
    void vSort(int32_t iFrom);
    bool bSameKey(const W_DataEntry& a, const W_DataEntry& b) const { return m_fSort(a, b) == 0; }

    W_DataLink* m_pLink = nullptr;
    int32_t m_iCapacity = 0;
    int32_t m_iCount = 0;
    int32_t m_iKeyOffset = 0;
    int32_t m_iKeyLength = 0;
    std::unique_ptr<W_DataEntry[]> m_pEntries;
    int32_t m_iCursor = -1;
    F_SortCompare m_fSort = nullptr;
    F_SearchCompare m_fSearch = nullptr;
    F_Key m_fKey = nullptr;
};
