#pragma once
// The list of option product key texts (7 bytes each) that the screens of
// this node show, with a use count per text and a second count per text
// for the users of the node. A LAN client asks its data server for a
// product only when the text is new here. One process-wide list under its
// own lock; every count saturates instead of wrapping.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

class C_SpecialStockList {
public:
    struct T_Entry {
        uint32_t dwUses = 0;
    };

    // Switched off, every text counts as listed.
    explicit C_SpecialStockList(bool bOn = true) : m_bOn(bOn) {}

    std::recursive_mutex& rLock() { return m_lock; }
    // The entry of a key text, null when absent.
    T_Entry* pGetNext(const char* pszKeyText);
    T_Entry* pAdd(const char* pszKeyText);
    // Lowers the use count and frees the entry at zero; false when absent.
    bool bRelease(const char* pszKeyText);
    bool bIsListed(const char* pszKeyText);
    void vAddUser(const char* pszKeyText);
    void vReleaseUser(const char* pszKeyText);

    uint32_t dwUses(const char* pszKeyText);
    uint32_t dwUsers(const char* pszKeyText);

private:
    static std::string sKey(const char* pszKeyText);

    bool m_bOn;
    std::recursive_mutex m_lock;
    std::map<std::string, T_Entry> m_mEntries;
    std::map<std::string, uint32_t> m_mUsers;
};

// The process-wide list (switched on); its first use traces that it is the
// option screens' own list.
C_SpecialStockList& rSpecialStockList();
