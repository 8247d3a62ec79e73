/*
 * Keeps two separate tallies by key text: entries whose use count is raised through the pointer
 * pAdd returns, and plain user counts raised by vAddUser. Lookups in both maps go through sKey, so
 * they agree on what counts as one product. A release drops its record at zero, which lets
 * bIsListed answer from mere presence in the map.
 */
#include "screens/derivatives/SpecialStockList.h"

#include "foundation/BugOut.h"

#include <cstring>
#include <limits>

namespace {
constexpr uint32_t kMaxCount = std::numeric_limits<uint32_t>::max();
}

// Null gives the empty key. Longer texts are cut, so "ABCDEFGH" and "ABCDEFG" share one entry;
// strnlen also accepts a 7-byte field without a terminator.
std::string C_SpecialStockList::sKey(const char* p) {
    if (!p) return std::string();
    return std::string(p, strnlen(p, 7));
}

C_SpecialStockList::T_Entry* C_SpecialStockList::pGetNext(const char* pszKeyText) {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    auto it = m_mEntries.find(sKey(pszKeyText));
    return it == m_mEntries.end() ? nullptr : &it->second;
}

// Does not count a use itself: a new entry starts at 0, an existing one keeps its count.
C_SpecialStockList::T_Entry* C_SpecialStockList::pAdd(const char* pszKeyText) {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    return &m_mEntries[sKey(pszKeyText)];
}

bool C_SpecialStockList::bRelease(const char* pszKeyText) {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    auto it = m_mEntries.find(sKey(pszKeyText));
    if (it == m_mEntries.end()) return false;
    // An entry still at 0 is not lowered, which would wrap, but is erased below.
    if (it->second.dwUses > 0 && it->second.dwUses < kMaxCount) --it->second.dwUses;
    if (it->second.dwUses == 0) m_mEntries.erase(it);
    return true;
}

bool C_SpecialStockList::bIsListed(const char* pszKeyText) {
    if (!m_bOn) return true;
    std::lock_guard<std::recursive_mutex> g(m_lock);
    return m_mEntries.count(sKey(pszKeyText)) != 0;
}

void C_SpecialStockList::vAddUser(const char* pszKeyText) {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    uint32_t& n = m_mUsers[sKey(pszKeyText)];
    if (n < kMaxCount) ++n;
}

void C_SpecialStockList::vReleaseUser(const char* pszKeyText) {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    auto it = m_mUsers.find(sKey(pszKeyText));
    if (it == m_mUsers.end()) return;
    // A count that reached the top stays there: the uses past it were not counted.
    if (it->second < kMaxCount) --it->second;
    if (it->second == 0) m_mUsers.erase(it);
}

uint32_t C_SpecialStockList::dwUses(const char* pszKeyText) {
    T_Entry* p = pGetNext(pszKeyText);
    return p ? p->dwUses : 0;
}

uint32_t C_SpecialStockList::dwUsers(const char* pszKeyText) {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    auto it = m_mUsers.find(sKey(pszKeyText));
    return it == m_mUsers.end() ? 0 : it->second;
}

C_SpecialStockList& rSpecialStockList() {
    // Never deleted, so the list stays usable while other statics are destroyed at exit.
    static C_SpecialStockList* s = [] {
        iBugOut(0, "[選擇權] 商品清單: 選擇權畫面自備的特殊商品清單");
        return new C_SpecialStockList(true);
    }();
    return *s;
}
