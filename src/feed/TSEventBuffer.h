#pragma once
// The server event buffer: the register through which option tick lists,
// option charts and quote tables and the day and minute charts subscribe
// the commodities they show. One subscribe packet "$+*" per key on its
// first registration, the unsubscribe "$-*" one second after its last one
// left (a screen closed and opened again costs nothing), and every key sent
// again each 59.4 s. A LAN data server sends one fixed subscription instead.
// Three registration lists of (kind, code) keys are only counted.
#include <array>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <set>

class C_TSEventBuffer {
public:
    static constexpr uint32_t kRefreshMs = 59400;
    static constexpr uint32_t kDelayMs = 1000;
    static constexpr int32_t kLists = 3;
    using T_Key = std::array<uint8_t, 4>;  // key bytes 0-3

    struct T_ListKey {
        uint16_t wKind = 0;
        uint16_t wCode = 0;
        bool operator==(const T_ListKey& o) const { return wKind == o.wKind && wCode == o.wCode; }
    };

    class T_SlotList {
    public:
        void vAddRef(const T_ListKey& k);
        // The walk starts at the front each time; iPosition counts from 0.
        bool bFind(const T_ListKey& k, int32_t& iPosition, int32_t*& pCount);
        bool bRemoveAt(int32_t iPosition);
        void vRemoveAll() { m_lEntries.clear(); }
        int32_t iSize() const { return static_cast<int32_t>(m_lEntries.size()); }

    private:
        struct T_Entry {
            T_ListKey tKey;
            int32_t iCount = 0;
        };
        std::list<T_Entry> m_lEntries;  // new entries at the front
    };

    C_TSEventBuffer();
    ~C_TSEventBuffer();
    C_TSEventBuffer(const C_TSEventBuffer&) = delete;
    C_TSEventBuffer& operator=(const C_TSEventBuffer&) = delete;

    bool bRegisterCommodity(const T_Key& tKey, int32_t iAdd);
    bool bRegisterSlotKey(int32_t iList, uint16_t wKind, uint16_t wCode, int32_t iAdd);
    bool bSendSubscribe(const T_Key& tKey, int32_t iAdd);
    void vRoutine();

    // Whether this installation is a LAN data server (null: the session's hook).
    void vSetLanDataServerQuery(bool (*pfn)()) { m_pfnLanDataServer = pfn; }
    // Bytes 0-3 of a commodity key, and the list key the screens use:
    // kind 4 for a dynamic key, else its kind word; the code word.
    static T_Key tKeyOf(const uint8_t* pbyKey11);
    static T_ListKey tListKeyOf(const uint8_t* pbyKey11);

    int32_t iCount(const T_Key& tKey);
    int32_t iListCount(int32_t iList, uint16_t wKind, uint16_t wCode);
    size_t uDelayed();

private:
    struct T_DelayedEvent {
        int32_t iType = 0;  // 0 a list key, 1 a commodity key
        T_Key tKey{};
        T_ListKey tListKey;
        int32_t iList = 0;
        uint32_t dwDue = 0;
    };
    struct T_Timer {
        uint32_t dwDue = 0;
        uint32_t dwSet = 0;
    };

    bool bRefreshDue() const;
    void vSetTimer();

    std::array<T_SlotList, kLists> m_aLists;
    std::multiset<T_Key> m_msCommodities;
    std::set<T_Key> m_sSent;
    std::deque<T_DelayedEvent> m_qDelayed;
    std::unique_ptr<T_Timer> m_pTimer;
    bool (*m_pfnLanDataServer)() = nullptr;
    std::recursive_mutex m_lock;
};

// The process-wide buffer: made by the environment set-up, freed at exit.
bool bCreateTSEventBuffer();
void vFreeTSEventBuffer();
C_TSEventBuffer* pTSEventBuffer();
