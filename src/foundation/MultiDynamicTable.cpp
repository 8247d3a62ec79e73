#include "foundation/MultiDynamicTable.h"

#include "foundation/DyTableDataFileIO.h"
#include "foundation/DynamicTable.h"
#include "platform/WinPath.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace {

constexpr int32_t kKeyTableCapacity = 8;

const W_KeyTableRecord* pRecord(const W_DataNode* pNode) {
    return reinterpret_cast<const W_KeyTableRecord*>(pNode->pBlock);
}

const uint8_t* pNameKey(const W_DataNode* pNode) {
    if (!pNode->pBlock || pNode->iLength < static_cast<int32_t>(sizeof(W_KeyTableRecord))) return nullptr;
    W_KeyTableRecord r;
    std::memcpy(&r, pNode->pBlock, sizeof r);
    return reinterpret_cast<const uint8_t*>(r.pszName);
}

// A file path for a table: the caller's, or the name itself, which came
// from the server and so may not leave the data root.
bool bTablePath(const char* pszName, const char* pszPath, std::string& sPath) {
    if (pszPath) {
        sPath = pszPath;
        return true;
    }
    return N_Platform::bOutsidePath(pszName, sPath);
}

}  // namespace

W_MultiDyTableBase::~W_MultiDyTableBase() {
    delete m_pKeyTable;
    m_pKeyTable = nullptr;
}

bool W_MultiDyTableBase::bCreateKeyTable() {
    if (m_pKeyTable) return false;
    std::unique_ptr<W_DynamicTable> table(new (std::nothrow) W_DynamicTable);
    if (!table || !table->bCreateIndexes(3)) return false;
    constexpr int32_t ptr = static_cast<int32_t>(sizeof(void*));
    W_DataLink* link = &table->Link();
    if (!table->pIndex(kByName)->bBuild(link, 0, 0, kKeyTableCapacity, nullptr, nullptr, pNameKey) ||
        !table->pIndex(kByTable)->bBuild(link, ptr, offsetof(W_KeyTableRecord, pTable), kKeyTableCapacity) ||
        !table->pIndex(kByNamePointer)->bBuild(link, ptr, offsetof(W_KeyTableRecord, pszName), kKeyTableCapacity))
        return false;
    // The key table owns the names and the tables.
    link->vSetDelete([](uint8_t* pBlock, int32_t iLength) {
        if (!pBlock || iLength < static_cast<int32_t>(sizeof(W_KeyTableRecord))) return true;
        W_KeyTableRecord r;
        std::memcpy(&r, pBlock, sizeof r);
        delete[] r.pszName;
        delete r.pTable;
        return true;
    });
    m_pByName = table->pIndex(kByName);
    m_pByTable = table->pIndex(kByTable);
    m_pByNamePointer = table->pIndex(kByNamePointer);
    m_pKeyTable = table.release();
    return true;
}

const W_KeyTableRecord* W_MultiDyTableBase::pRecordOf(const W_DynamicTable* pTable) const {
    if (!m_pKeyTable || !pTable) return nullptr;
    W_DataEntry* e = m_pKeyTable->pFind(&pTable, kByTable);
    return e ? pRecord(e->pNode) : nullptr;
}

W_DynamicTable* W_MultiDyTableBase::pFindTable(const char* pszName) const {
    if (!m_pKeyTable || !pszName) return nullptr;
    W_DataEntry* e = m_pKeyTable->pFind(pszName, kByName);
    return e ? pRecord(e->pNode)->pTable : nullptr;
}

const char* W_MultiDyTableBase::pszNameOf(const W_DynamicTable* pTable) const {
    const W_KeyTableRecord* r = pRecordOf(pTable);
    return r ? r->pszName : nullptr;
}

int32_t W_MultiDyTableBase::iTableCount() const { return m_pKeyTable ? m_pKeyTable->iCount() : 0; }

void W_MultiDyTableBase::vForEachTable(
    const std::function<void(const char* pszName, W_DynamicTable* pTable)>& f) const {
    if (!m_pByName) return;
    for (int32_t i = 0; i < m_pByName->iCount(); ++i) {
        const W_KeyTableRecord* r = pRecord(m_pByName->pEntry(i)->pNode);
        f(r->pszName, r->pTable);
    }
}

bool W_MultiDynamicTable::bLoadTable(W_DynamicTable* pTable, const char* pszPath) {
    const W_KeyTableRecord* r = pRecordOf(pTable);
    std::string path;
    if (!r || !bTablePath(r->pszName, pszPath, path)) return false;
    bool ok = W_DyTableDataFileIO::bRead(path, pTable->Link(), r->pszName, kLoadMinRecord);
    pTable->vRefreshIndexes();
    return ok;
}

bool W_MultiDynamicTable::bSaveTable(const W_DynamicTable* pTable, const char* pszPath) {
    const W_KeyTableRecord* r = pRecordOf(pTable);
    std::string path;
    if (!r || !bTablePath(r->pszName, pszPath, path)) return false;
    return W_DyTableDataFileIO::bWrite(path, pTable->Link(), r->pszName);
}

bool W_MultiDynamicTable::bDeleteTable(W_DynamicTable*& pTable) {
    if (!m_pKeyTable || !pTable) return false;
    W_DataEntry* e = m_pKeyTable->pFind(&pTable, kByTable);
    if (!e) return false;
    m_pKeyTable->bDelete(e->pNode);
    pTable = nullptr;
    return true;
}

L_VexaUniKey_TableCenter::L_VexaUniKey_TableCenter() { bCreateKeyTable(); }

W_DynamicTable* L_VexaUniKey_TableCenter::pFindOrAddTable(const char* pszName) {
    if (!pszName || !m_pKeyTable) return nullptr;
    if (W_DynamicTable* t = pFindTable(pszName)) return t;
    size_t len = m_pByName->iKeyLength() > 0 ? static_cast<size_t>(m_pByName->iKeyLength())
                                             : std::strlen(pszName) + 1;
    std::unique_ptr<char[]> name(new (std::nothrow) char[len]());
    std::unique_ptr<W_DynamicTable> table(new (std::nothrow) W_DynamicTable);
    if (!name || !table) return nullptr;
    std::memcpy(name.get(), pszName, std::min(len, std::strlen(pszName) + 1));
    W_KeyTableRecord r{table.get(), name.get()};
    if (!m_pKeyTable->bInsert(&r, static_cast<int32_t>(sizeof r))) return nullptr;
    // The key table owns both now.
    name.release();
    return table.release();
}
