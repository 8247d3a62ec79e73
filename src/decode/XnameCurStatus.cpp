/*
 * Stores fixed-size status rows in one linked table with three indexes: 0 by the 4-byte key, 1 by
 * the code text and 2 by the second code text. InitFirst opens the tables, rows are then loaded or
 * added to the plain list, and InitTable builds the indexes that the finds rely on. Side, special
 * and note records live in tables of their own; side and special records start with a 4-byte key.
 * Changes are reported through queues owned by the caller, and the rows can be saved to and loaded
 * from a file of equal-sized records.
 */
#include "decode/XnameCurStatus.h"

#include "foundation/BugOut.h"
#include "foundation/DataLink.h"
#include "foundation/DataTable.h"
#include "foundation/DynamicTable.h"
#include "foundation/Record.h"

#include <fcntl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace N_XnameRow;

namespace {

// Lowest capacity an index is built with, so that an empty store still has room for its first
// rows.
constexpr int32_t kMinCapacity = 64;
// Place of the header text in record 0, behind the numeric fields, which end at byte 12.
constexpr int32_t kHeaderTextAt = 16;

// The classes whose volumes vClear looks at: 0 to 2, 5, 6 and 251 to 254.
bool bTradingClass(uint16_t wClass) {
    return wClass <= 2 || wClass == 5 || wClass == 6 || (wClass >= 251 && wClass <= 254);
}

// Writes the lowest byte first, whatever the host's byte order: 389 in two bytes becomes 85 01 in
// hexadecimal.
void vPutLe(uint8_t* p, uint32_t v, int32_t n) {
    for (int32_t i = 0; i < n; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Starts at the highest byte and shifts down, the inverse of vPutLe; n may be at most 4.
uint32_t uGetLe(const uint8_t* p, int32_t n) {
    uint32_t v = 0;
    for (int32_t i = n - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

}  // namespace

L_XnameCurStatus::L_XnameCurStatus() = default;

L_XnameCurStatus::~L_XnameCurStatus() = default;

// Can be called again: the row table, scratch row and slot cache are made once, and a repeated
// call clears the scratch row and looks up the notes table anew. After a failure m_bOpened stays
// false, so the next call tries again. A missing notes table does not make the call fail.
bool L_XnameCurStatus::InitFirst() {
    if (!m_bOpened) {
        m_pRows = m_centre.pFindOrAddTable(kRows);
        if (!m_pRows || (m_pRows->iIndexCount() == 0 && !m_pRows->bCreateIndexes(3))) return false;
        m_pScratch.reset(new uint8_t[kRowSize]());
        m_aRowSlots.reset(new T_RowSlot[size_t{1} << kRowSlotBits]());
        m_pRowLink = &m_pRows->Link();
        m_bOpened = true;
    }
    std::memset(m_pScratch.get(), 0, kRowSize);
    m_pNotes = m_centre.pFindOrAddTable(kNotes);
    if (m_pNotes && m_pNotes->iIndexCount() == 0 && m_pNotes->bCreateIndexes(1))
        m_pNotes->pIndex(0)->bBuild(&m_pNotes->Link(), 6, 0, 200);
    return m_bOpened;
}

// Turns the list into a searchable store. Rows added before this were not checked for repeats,
// which is why the duplicates are removed here.
bool L_XnameCurStatus::InitTable() {
    if (!m_bOpened) return false;
    if (!m_bReady) {
        W_DataLink* link = &m_pRows->Link();
        // Ten loaded rows still get room for 64 entries, 3000 rows get room for 3000.
        int32_t capacity = std::max(kMinCapacity, link->iCount());
        // Each index drops the rows that repeat its key.
        bool ok = m_pRows->pIndex(1)->bBuild(link, 0, kCode, capacity);
        if (ok) m_pRows->iRemoveDuplicates(1);
        ok = ok && m_pRows->pIndex(2)->bBuild(link, 0, kSecondCode, capacity);
        if (ok) m_pRows->iRemoveDuplicates(2);
        // The binary key has a size of 4, while the two text indexes above are built with size 0
        // and searched by text. A failed step skips the ones after it and leaves the store not
        // ready.
        ok = ok && m_pRows->pIndex(0)->bBuild(link, 4, kCodeWord, capacity);
        if (ok) m_pRows->iRemoveDuplicates(0);
        m_bReady = ok;
    }
    // Runs on repeated calls too, because the links hold node pointers that must match the side
    // table as it is now.
    if (m_bReady && (m_pSide = m_centre.pFindTable(kSide)) != nullptr) vRelinkSideRecords();
    return m_bReady;
}

// Searches the index directly and leaves the slot cache untouched.
uint8_t* L_XnameCurStatus::pLookUpRow(uint32_t dwKey) {
    if (!m_bReady) return nullptr;
    W_DataEntry* e = m_pRows->pFind(&dwKey, 0);
    return e ? e->pNode->pBlock : nullptr;
}

// Searches the index and notes the result in the key's cache slot, together with the list's change
// count at that moment. With bCreate a missing row is made.
uint8_t* L_XnameCurStatus::pFindRowInTable(uint32_t dwKey, bool bCreate) {
    if (!m_bReady) return nullptr;
    const W_DataLink& link = *m_pRowLink;
    T_RowSlot& slot = rRowSlot(dwKey);
    if (W_DataEntry* e = m_pRows->pFind(&dwKey, 0)) {
        slot.uChanges = link.uChanges();
        return slot.pRow = e->pNode->pBlock;
    }
    if (!bCreate) return nullptr;
    uint8_t row[kRowSize] = {};
    std::memcpy(row + kCodeWord, &dwKey, 4);
    char text[16];
    // A new row has no real code yet, but both code fields are indexed, so it gets a text that
    // differs for each key: 0x00050012 gives "#00050012". That is nine characters, and the ten
    // bytes copied include the terminating zero.
    std::snprintf(text, sizeof text, "#%04X%04X", dwKey >> 16, dwKey & 0xFFFF);
    std::memcpy(row + kCode, text, 10);
    std::memcpy(row + kSecondCode, text, 10);
    if (!m_pRows->bInsert(row, kRowSize)) return nullptr;
    // bInsert takes a local array and reports only success, so the stored block has to be looked
    // up. The change count is read after the insertion in order to cover it.
    W_DataEntry* e = m_pRows->pFind(&dwKey, 0);
    if (!e) return nullptr;
    T_RowSlot& made = rRowSlot(dwKey);
    made.uChanges = link.uChanges();
    return made.pRow = e->pNode->pBlock;
}

// Accepts the two text indexes only; index 0 would read the text as a binary key. The length test
// assures callers of a full row behind the pointer.
uint8_t* L_XnameCurStatus::pFindRowByText(const char* pszText, int32_t iIndex) {
    if (!m_bReady || !pszText || (iIndex != 1 && iIndex != 2)) return nullptr;
    W_DataEntry* e = m_pRows->pFind(pszText, iIndex);
    return e && e->pNode->iLength == kRowSize ? e->pNode->pBlock : nullptr;
}

// Before InitTable the row simply joins the list, repeats included. Afterwards a row whose key is
// already present is refused.
bool L_XnameCurStatus::bAddRow(const uint8_t* pRow) {
    if (!m_bOpened || !pRow) return false;
    if (!m_bReady) return m_pRows->Link().bInsertCopy(pRow, kRowSize);
    uint32_t key = uRowKey(pRow);
    W_DataEntry* e = m_pRows->pFind(&key, 0);
    if (e && e->pNode->iLength == kRowSize) return false;
    return m_pRows->bInsert(pRow, kRowSize);
}

bool L_XnameCurStatus::bRemoveRowByCode(const char* pszCode) {
    if (!m_bReady || !pszCode) return false;
    W_DataEntry* e = m_pRows->pFind(pszCode, 1);
    if (!e) return false;
    W_DataNode* node = e->pNode;
    // The key is read from the row's own block, so the link has to go before the node is deleted.
    m_sideLinks.erase(uRowKey(node->pBlock));
    return m_pRows->bDelete(node);
}

// Builds a row from the identity part alone, with its data zero, and does not look for an existing
// one. With bRefreshIndexes false the indexes are not refreshed here, so a series of additions can
// leave that to its last call.
bool L_XnameCurStatus::bAddItemRow(const uint8_t* pIdentity, bool bRefreshIndexes) {
    if (!m_bOpened || !pIdentity) return false;
    std::memset(m_pScratch.get(), 0, kRowSize);
    std::memcpy(m_pScratch.get(), pIdentity, kIdentitySize);
    // These eight bytes are also zeroed in newly loaded rows and in saved records, so no value of
    // them passes from one run to the next through the file.
    std::memset(m_pScratch.get() + kLinks, 0, 8);
    if (!m_pRows->Link().bInsertCopy(m_pScratch.get(), kRowSize)) return false;
    if (bRefreshIndexes) m_pRows->vRefreshIndexes();
    return true;
}

// Finds or creates the record that belongs to the row's key. The map keeps node pointers, so
// whatever deletes a side node must drop its link as well.
uint8_t* L_XnameCurStatus::pSideRecord(const uint8_t* pRow) {
    if (!pRow) return nullptr;
    uint32_t key = uRowKey(pRow);
    auto it = m_sideLinks.find(key);
    if (it != m_sideLinks.end()) return it->second->pBlock;
    if (!m_pSide) m_pSide = m_centre.pFindOrAddTable(kSide);
    if (!m_pSide) return nullptr;
    uint8_t record[kSideSize] = {};
    std::memcpy(record, &key, 4);
    if (!m_pSide->Link().bInsertCopy(record, kSideSize)) return nullptr;
    // Insertion puts the newest node at the head, so this is the record just added.
    W_DataNode* node = m_pSide->Link().pHead();
    m_sideLinks[key] = node;
    return node->pBlock;
}

// The node pointer is saved before the erase, which makes the iterator invalid.
void L_XnameCurStatus::vDropSideRecord(const uint8_t* pRow) {
    if (!pRow || !m_pSide) return;
    auto it = m_sideLinks.find(uRowKey(pRow));
    if (it == m_sideLinks.end()) return;
    W_DataNode* node = it->second;
    m_sideLinks.erase(it);
    m_pSide->Link().bDelete(node);
}

// Rebuilds the map from the side table and deletes records that are too short for a key or whose
// row is gone. It needs the key index, so InitTable calls it only once the store is ready.
void L_XnameCurStatus::vRelinkSideRecords() {
    m_sideLinks.clear();
    W_DataLink& link = m_pSide->Link();
    // Oldest first, so that a newer record of a key replaces an older one.
    for (W_DataNode* node = link.pTail(); node;) {
        // Read first, because the node may be deleted below.
        W_DataNode* newer = node->pPrev;
        uint32_t key = node->iLength >= 4 ? uGetLe(node->pBlock, 4) : 0;
        if (node->iLength < 4 || !m_pRows->pFind(&key, 0)) {
            link.bDelete(node);
        } else {
            auto it = m_sideLinks.find(key);
            if (it != m_sideLinks.end()) link.bDelete(it->second);
            m_sideLinks[key] = node;
        }
        node = newer;
    }
}

// Creates the table and its 4-byte key index on first use. A table whose index is not built is
// reported as null, so callers can search what they get.
W_DynamicTable* L_XnameCurStatus::pSpecialTable(const char* pszTable) {
    W_DynamicTable* t = m_centre.pFindOrAddTable(pszTable);
    if (t && t->iIndexCount() == 0 && t->bCreateIndexes(1)) t->pIndex(0)->bBuild(&t->Link(), 4, 0, 16);
    return t && t->pIndex(0) && t->pIndex(0)->bBuilt() ? t : nullptr;
}

// A new record is zero behind its key. Null means that the table is not usable, the record is
// absent and bCreate is false, or the insertion failed.
uint8_t* L_XnameCurStatus::pSpecialRecord(const char* pszTable, uint32_t dwKey, bool bCreate) {
    W_DynamicTable* t = pszTable ? pSpecialTable(pszTable) : nullptr;
    if (!t) return nullptr;
    if (W_DataEntry* e = t->pFind(&dwKey, 0)) return e->pNode->pBlock;
    if (!bCreate) return nullptr;
    uint8_t record[kSpecialSize] = {};
    std::memcpy(record, &dwKey, 4);
    if (!t->bInsert(record, kSpecialSize)) return nullptr;
    W_DataEntry* e = t->pFind(&dwKey, 0);
    return e ? e->pNode->pBlock : nullptr;
}

uint8_t* L_XnameCurStatus::pMarketRow() { return pFindRow(kMarketRowKey, true); }

// Pushes the row's key first and then the packet, so a reader can take one block from each queue
// in step. A null row is reported with key 0, and a call without a packet pushes the key alone.
void L_XnameCurStatus::vNotify(const uint8_t* pRow, const uint8_t* pPacket, int32_t iLength) {
    uint32_t key = pRow ? uRowKey(pRow) : 0;
    if (m_pCurStatusQueue) m_pCurStatusQueue->bPush(&key, 4);
    if (!m_pRawQueue || !pPacket || iLength <= 0) return;
    // Packets of a classed row came behind their type byte and go on with it; the
    // market row is fed by class-0 packets, which have no byte in front of them.
    // A bare packet (a kernel's own 'a' or 'm') has none either.
    const bool bBehindType = m_pReceived && m_iReceived > 1 && pPacket == m_pReceived + 1 &&
                             iLength <= m_iReceived - 1;
    // If 100 bytes were received and the packet is the 60 bytes after the type byte, 61 bytes are
    // pushed from the start of the buffer. Packets starting with 'P' or '!' go out as they are.
    if (bBehindType && pRow && wRowClass(pRow) != 0 && uRowKey(pRow) != kMarketRowKey && pPacket[0] != 'P' &&
        pPacket[0] != '!')
        m_pRawQueue->bPush(m_pReceived, iLength + 1);
    else
        m_pRawQueue->bPush(pPacket, iLength);
}

// Merges one file record. A row found by code text, or failing that by key, keeps its identity and
// takes only the data; otherwise a new row is built in the scratch row. A shorter record leaves
// the rest of an existing row as it was and of a new row zero, and a longer one is cut to
// kDataSize.
bool L_XnameCurStatus::bRowLoaded(const uint8_t* pRecord, int32_t iRecordSize) {
    const int32_t data = std::min(iRecordSize - kIdentitySize, kDataSize);
    uint8_t* row = nullptr;
    if (m_bReady) {
        // The eleventh byte stays zero, so a code that fills all ten bytes is still terminated.
        char code[11] = {};
        std::memcpy(code, pRecord + kCode, 10);
        row = pFindRowByText(code, 1);
        if (!row) {
            uint32_t key = uRowKey(pRecord);
            W_DataEntry* e = m_pRows->pFind(&key, 0);
            if (e && e->pNode->iLength == kRowSize) row = e->pNode->pBlock;
        }
    }
    if (row) {
        std::memcpy(row + kIdentitySize, pRecord + kIdentitySize, static_cast<size_t>(data));
        return true;
    }
    uint8_t* fresh = m_pScratch.get();
    std::memset(fresh, 0, kRowSize);
    std::memcpy(fresh, pRecord, kIdentitySize);
    std::memcpy(fresh + kIdentitySize, pRecord + kIdentitySize, static_cast<size_t>(data));
    std::memset(fresh + kLinks, 0, 8);
    bAddRow(fresh);
    return true;
}

// Reads the record size and row count from the header and accepts the file only if they explain
// its length exactly. If a later record cannot be read the result is false, but the rows before it
// stay loaded.
bool L_XnameCurStatus::bLoadFile(const std::string& sPath) {
    if (!m_bOpened) return false;
    W_Record file;
    if (!file.bOpenRead(sPath)) return false;
    const int64_t length = file.iFileLength();
    uint8_t head[kHeaderTextAt];
    if (length < kHeaderTextAt || !file.bReadFromStart(head, kHeaderTextAt, true)) return false;
    const int64_t size = uGetLe(head + 4, 4);
    const int64_t rows = uGetLe(head + 8, 4);
    // Record 0 is the header, hence the one extra: ten rows of 389 bytes need 11 * 389 = 4279
    // bytes. The lower bound keeps the data length computed in bRowLoaded from going negative.
    if (size < kIdentitySize || size > length || (rows + 1) * size != length) {
        iBugOut(0, "[CurStatus] %s: %lld bytes do not hold %lld records of %lld", sPath.c_str(),
                static_cast<long long>(length), static_cast<long long>(rows + 1), static_cast<long long>(size));
        return false;
    }
    std::vector<uint8_t> record(static_cast<size_t>(size));
    for (int64_t i = 1; i <= rows; ++i) {
        if (!file.bReadRecord(i, record.data(), static_cast<int32_t>(size))) return false;
        bRowLoaded(record.data(), static_cast<int32_t>(size));
    }
    return true;
}

// Writes the rows in the order of the key index, behind a header that is completed last.
bool L_XnameCurStatus::bSaveFile(const std::string& sPath) {
    if (!m_bReady || !m_pRows->pIndex(0)->bBuilt()) return false;
    W_Record file;
    if (!file.bOpen(sPath, 0, O_RDWR | O_CREAT)) return false;
    uint8_t record[kRowSize] = {};
    const int64_t length = file.iFileLength();
    // The header is blank while the rows are written. If the save breaks off here, the record size
    // reads as 0 and bLoadFile refuses the file.
    if (!file.bWriteRecord(0, record, kRowSize)) return false;
    // An existing file that is not made of whole rows is cut back to the header before new rows
    // follow.
    if (length <= 0 || length % kRowSize != 0) file.bTruncate(kRowSize);

    W_DataTable* index = m_pRows->pIndex(0);
    uint32_t written = 0;
    bool ok = true;
    for (int32_t i = 0; i < index->iCount(); ++i) {
        const W_DataNode* node = index->pEntry(i)->pNode;
        if (node->iLength != kRowSize) continue;
        std::memcpy(record, node->pBlock, kRowSize);
        std::memset(record + kLinks, 0, 8);
        if (!file.bWriteRecord(written + 1, record, kRowSize)) {
            ok = false;
            break;
        }
        // Counts only rows that were really written, so skipped nodes leave no gap and the
        // header's count matches the file.
        ++written;
    }
    std::memset(record, 0, kRowSize);
    vPutLe(record, 1, 2);
    vPutLe(record + 2, kIdentitySize, 2);
    vPutLe(record + 4, kRowSize, 4);
    vPutLe(record + 8, written, 4);
    // Fits in the record: vSetHeaderText limits the text to 255 bytes with its count, and 16 + 255
    // is 271 of 389.
    std::memcpy(record + kHeaderTextAt, m_sHeaderText.data(), m_sHeaderText.size());
    ok = file.bWriteRecord(0, record, kRowSize) && ok;
    // Cuts off records that a longer earlier file left behind; the load would otherwise reject the
    // length.
    ok = file.bTruncate(static_cast<int64_t>(kRowSize) * (written + 1)) && ok;
    // The close stands first so that it runs even when an earlier step failed.
    return file.bClose() && ok;
}

bool L_XnameCurStatus::bSaveSpecialFlags(const std::string& sPath) {
    W_DynamicTable* t = pSpecialTable(kSpecial);
    return t && m_centre.bSaveTable(t, sPath.c_str());
}

bool L_XnameCurStatus::bLoadSpecialFlags(const std::string& sPath) {
    W_DynamicTable* t = pSpecialTable(kSpecial);
    if (!t) return false;
    t->bRebuildIndexes();
    return m_centre.bLoadTable(t, sPath.c_str());
}

// Resets the rows in place and discards the day's side records; the rows themselves stay in the
// table.
void L_XnameCurStatus::vClear() {
    if (m_pNotes) m_pNotes->bRebuildIndexes();
    if (m_pRows) {
        // One answer serves all rows: whether any row of a trading class had volume. It has to be
        // known before the first row is reset, so the list is walked twice, the first time only up
        // to the first hit. A store that is not ready reports false.
        bool hadVolume = false;
        if (m_bReady)
            for (W_DataNode* n = m_pRows->Link().pTail(); n && !hadVolume; n = n->pPrev)
                hadVolume = n->iLength == kRowSize && bTradingClass(wRowClass(n->pBlock)) &&
                            (iGet32(n->pBlock, kTotalVolume) != 0 || iGet32(n->pBlock, kFixedVolume) != 0);
        for (W_DataNode* n = m_pRows->Link().pTail(); n; n = n->pPrev)
            if (n->iLength == kRowSize) vResetRowDayFields(n->pBlock, hadVolume);
    }
    // The links point at nodes of the side table, so they go before the table does. With m_pSide
    // null, pSideRecord makes a new table when it is next asked for a record.
    m_sideLinks.clear();
    if (W_DynamicTable* side = m_centre.pFindTable(kSide)) m_centre.bDeleteTable(side);
    m_pSide = nullptr;
    for (const char* name : {kSpecial, kSpecialSubs})
        if (W_DynamicTable* t = m_centre.pFindTable(name)) t->bRebuildIndexes();
    if (m_pDyFirst) m_pDyFirst->vClearAll();
    if (m_pDySecond) m_pDySecond->vClearAll();
}

// "ABC" is stored as the byte 4 followed by the three letters. The cut at 254 keeps the count
// within one byte.
void L_XnameCurStatus::vSetHeaderText(const std::string& sText) {
    // The first byte counts the text's bytes, itself included.
    std::string text = sText.substr(0, std::min<size_t>(sText.size(), 254));
    m_sHeaderText.assign(1, static_cast<char>(text.size() + 1));
    m_sHeaderText += text;
}

// The pointers are kept, not owned: the queues must outlive their use here, and a null in the last
// two switches off that part of vNotify.
void L_XnameCurStatus::vSetQueues(I_NotifyQueue* pTick, I_NotifyQueue* pBreadth, I_NotifyQueue* pShortSale,
                                  I_NotifyQueue* pCurStatus, I_NotifyQueue* pRaw) {
    m_pTickQueue = pTick;
    m_pBreadthQueue = pBreadth;
    m_pShortSaleQueue = pShortSale;
    m_pCurStatusQueue = pCurStatus;
    m_pRawQueue = pRaw;
}

void L_XnameCurStatus::vSetDyValueSets(I_DyValueSet* pFirst, I_DyValueSet* pSecond) {
    m_pDyFirst = pFirst;
    m_pDySecond = pSecond;
}

int32_t L_XnameCurStatus::iRowCount() const { return m_pRows ? m_pRows->iCount() : 0; }

// Walks the key index once it is built, and before that the list from its oldest node. The
// callback may change a row's data but must not add or remove rows, because the index or the node
// being walked would change under the loop.
void L_XnameCurStatus::vForEachRow(const std::function<void(uint8_t* pRow)>& f) {
    if (!m_pRows) return;
    if (m_bReady) {
        W_DataTable* index = m_pRows->pIndex(0);
        for (int32_t i = 0; i < index->iCount(); ++i) f(index->pEntry(i)->pNode->pBlock);
        return;
    }
    for (W_DataNode* n = m_pRows->Link().pTail(); n; n = n->pPrev) f(n->pBlock);
}
