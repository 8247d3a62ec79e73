/*
 * Loads fixed-size name records into one row vector, sorts it, and answers lookups by code text or
 * code word through two index vectors that hold row numbers. Adding a row marks the list dirty,
 * and the two find methods sort first when they see that mark, so row numbers hold until the next
 * sort. The free functions share one global list: loading replaces it, freeing destroys it, and
 * without it the lookups return -1 or null.
 */
#include "decode/OldNameList.h"

#include "decode/NameText.h"
#include "decode/OldKindCount.h"
#include "decode/SectionFile.h"
#include "platform/Big5.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace {

std::unique_ptr<C_OldNameList> g_pList;

int iCompareCode(const char* a, const char* b) { return N_NameText::iCompareBytes(a, b, 7); }

// The kind sits above the 16-bit code word, so it decides first: kind 112 with word 5 gives 112 x
// 65536 + 5 = 7340037.
int32_t iKey(const T_OldNameItem& t) { return t.byKind * 65536 + t.wCode; }

}  // namespace

void C_OldNameList::vClear() {
    m_aItems.clear();
    m_aByCode.clear();
    m_aByWord.clear();
    m_iCapacity = 0;
    m_bDirty = false;
}

// Old rows are dropped even when the call then fails. The capacity is set last, so after a failure
// it is 0 and bAdd refuses rows.
bool C_OldNameList::bReserve(int32_t iCapacity) {
    vClear();
    if (iCapacity <= 0) return false;
    try {
        m_aItems.reserve(static_cast<size_t>(iCapacity));
        if (m_bIndexes) {
            m_aByCode.reserve(static_cast<size_t>(iCapacity));
            m_aByWord.reserve(static_cast<size_t>(iCapacity));
        }
    } catch (const std::bad_alloc&) {
        vClear();
        return false;
    }
    m_iCapacity = iCapacity;
    return true;
}

bool C_OldNameList::bAdd(const char* pszCode, const char* pszName, uint8_t byKind, uint16_t wCode,
                         int32_t iNameLength) {
    if (!pszCode || iCount() >= m_iCapacity) return false;
    T_OldNameItem item{};
    N_NameText::vCopyBounded(item.szCode, sizeof item.szCode, pszCode);
    if (pszName) {
        // Reads no further than the caller's field, which may have no terminator, and copies at
        // most 20 bytes; the zeroed item supplies the ending NUL.
        size_t n = std::min<size_t>(static_cast<size_t>(std::max(iNameLength, 0)), sizeof item.szName - 1);
        std::memcpy(item.szName, pszName, strnlen(pszName, n));
    }
    item.byKind = byKind;
    item.wCode = wCode;
    m_aItems.push_back(item);
    m_bDirty = true;
    return true;
}

void C_OldNameList::vSort() {
    std::stable_sort(m_aItems.begin(), m_aItems.end(),
                     [](const T_OldNameItem& a, const T_OldNameItem& b) { return iKey(a) < iKey(b); });
    m_aByCode.clear();
    m_aByWord.clear();
    // Without indexes both vectors stay empty and the two find methods return -1.
    if (m_bIndexes) {
        for (int32_t r = 0; r < iCount(); ++r) {
            T_CodeEntry c{};
            std::memcpy(c.szCode, m_aItems[static_cast<size_t>(r)].szCode, sizeof c.szCode);
            c.iRow = r;
            m_aByCode.push_back(c);
            m_aByWord.push_back({m_aItems[static_cast<size_t>(r)].wCode, r});
        }
        // Entries were added in row order and the sort is stable, so a code that occurs twice
        // keeps its lowest row first, the one lower_bound reaches.
        std::stable_sort(m_aByCode.begin(), m_aByCode.end(),
                         [](const T_CodeEntry& a, const T_CodeEntry& b) { return iCompareCode(a.szCode, b.szCode) < 0; });
        std::stable_sort(m_aByWord.begin(), m_aByWord.end(),
                         [](const T_WordEntry& a, const T_WordEntry& b) { return a.wCode < b.wCode; });
    }
    m_bDirty = false;
}

int32_t C_OldNameList::iFindByCode(const char* pszCode) {
    if (m_aItems.empty() || !pszCode) return -1;
    if (m_bDirty) vSort();
    std::string text(pszCode, strnlen(pszCode, 15));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    // The zero fill is part of the key: "1234  " loses its blanks and is compared as 1234 followed
    // by three NULs.
    char key[7] = {};
    std::memcpy(key, text.data(), std::min<size_t>(text.size(), sizeof key));
    auto it = std::lower_bound(m_aByCode.begin(), m_aByCode.end(), key,
                               [](const T_CodeEntry& e, const char* k) { return iCompareCode(e.szCode, k) < 0; });
    return it != m_aByCode.end() && iCompareCode(it->szCode, key) == 0 ? it->iRow : -1;
}

// Kinds are ignored; when two kinds share a word, the row of the lower kind is found, because rows
// are sorted by kind first.
int32_t C_OldNameList::iFindByCodeWord(uint16_t wCode) {
    if (m_aItems.empty()) return -1;
    if (m_bDirty) vSort();
    auto it = std::lower_bound(m_aByWord.begin(), m_aByWord.end(), wCode,
                               [](const T_WordEntry& e, uint16_t w) { return e.wCode < w; });
    return it != m_aByWord.end() && it->wCode == wCode ? it->iRow : -1;
}

const T_OldNameItem* C_OldNameList::pItem(int32_t iRow) const {
    return iRow >= 0 && iRow < iCount() ? &m_aItems[static_cast<size_t>(iRow)] : nullptr;
}

bool C_OldNameList::bLoad(const std::string& sPath, uint16_t wSection) {
    vClear();
    C_SectionFile file;
    if (!file.bOpen(sPath, wSection) || file.iRecordCount() <= 0) return false;
    if (!bReserve(file.iRecordCount())) return false;
    file.bSeekRecords();
    const bool wide = wSection != kSection19;
    for (int32_t i = 0; i < m_iCapacity; ++i) {
        if (wide) {
            T_OldNameItem r;
            // A failed read skips that record, so the list can end with fewer rows than its
            // capacity.
            if (!file.bRead(&r, sizeof r)) continue;
            char code[8] = {};
            std::memcpy(code, r.szCode, 7);
            bAdd(code, r.szName, r.byKind, r.wCode, sizeof r.szName);
        } else {
            T_OldNameItem19 r;
            if (!file.bRead(&r, sizeof r)) continue;
            char code[8] = {};
            std::memcpy(code, r.szCode, 7);
            bAdd(code, r.szName, r.byKind, r.wCode, sizeof r.szName);
        }
    }
    vSort();
    return true;
}

std::string sNormalizeOldName(const char* pszName, size_t uField) {
    std::string name(pszName, strnlen(pszName, uField));
    name.resize(N_Platform::uBig5CutPos(name, 20));
    // A blank is never the trail byte of a Big5 character.
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    // Four bytes that form two characters become six with the blanks; four single-byte letters
    // stay as they are.
    if (name.size() == 4 && N_Platform::uBig5CharLen(name, 0) == 2 && N_Platform::uBig5CharLen(name, 2) == 2)
        name.insert(2, "  ");
    return name;
}

// Only the name bytes change, not the sort keys, so row order and both indexes stay valid.
// Clearing the field first leaves no tail of a longer name.
void C_OldNameList::vNormalizeNames() {
    for (T_OldNameItem& item : m_aItems) {
        std::string name = sNormalizeOldName(item.szName, sizeof item.szName);
        std::memset(item.szName, 0, sizeof item.szName);
        std::memcpy(item.szName, name.data(), std::min(name.size(), sizeof item.szName - 1));
    }
}

bool bLoadOldNameFile(const std::string& sPath) {
    if (!g_pList) return false;
    char old[64];
    std::snprintf(old, sizeof old, ".\\%s", "ONAME.STK");
    uint16_t section = sPath == old ? C_OldNameList::kSection19 : C_OldNameList::kSection40;
    if (!g_pList->bLoad(sPath, section)) return false;
    g_pList->vNormalizeNames();
    return true;
}

// If both files fail, an empty list remains and lookups find nothing.
bool bLoadOldNameList(const std::string& sFolder) {
    g_pList = std::make_unique<C_OldNameList>(true);
    if (!bLoadOldNameFile(sFolder + "ONAME2.STK") && !bLoadOldNameFile(sFolder + "ONAME.STK")) return false;
    vSetOldKindCount(112, g_pList->iCount());
    return true;
}

int32_t iFindOldNameRowByCodeWord(uint16_t wCode) { return g_pList ? g_pList->iFindByCodeWord(wCode) : -1; }

int32_t iFindOldNameRowByCode(const char* pszCode) { return g_pList ? g_pList->iFindByCode(pszCode) : -1; }

const T_OldNameItem* pGetOldNameItem(int32_t iRow) { return g_pList ? g_pList->pItem(iRow) : nullptr; }

void vFreeOldNameList() {
    g_pList.reset();
    vSetOldKindCount(112, 0);
}
