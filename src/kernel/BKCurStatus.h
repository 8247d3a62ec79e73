#pragma once
// The background store of one board of the update hub: a record per
// commodity of the board's kernel with its own current-status handle, the
// sets of commodities that satisfy each registered current-status
// condition, a ring of the last 30 qualifying ticks per tick condition,
// and the mailboxes to tell. No lock of its own: the hub serialises it.
#include "foundation/Channel.h"
#include "foundation/StockInfoKeys.h"
#include "kernel/BKCurStatusField.h"
#include "kernel/BKMessages.h"
#include "kernel/HisDataLookup.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace N_ApKernel {
class C_ApKernel;
class C_CurStatus;
class C_Kernel;
}  // namespace N_ApKernel

// The price-volume alert board's parameters of the new-high and new-low
// tick conditions.
struct T_TickConditionParam {
    double dVolumeRatio = 0.0;
    double dChangeThreshold = 0.0;
    int32_t iMinTickVolume = 0;
    int32_t iMode = 0;  // 5 new high: change >= threshold; 9 new low: change <= threshold

    bool bMatch(int32_t iYesterdayVolume, int32_t iLast, int32_t iReference, const T_BKTickNotice& tNotice) const;
};

using T_CurConditionSet = std::map<std::string, T_StockInfoKeys>;  // input code -> key

class C_OneBKCurInfo;

// The commodities that satisfy one current-status condition, as the hub
// keeps them: the records in no order, each knowing its own place, so a
// flip costs a push or a swap with the last and no allocation or string
// compare. A record deleted while in the set leaves its code and key
// behind (readers still get them) until a record of that code comes back
// and takes its place again.
struct T_CurConditionMembers {
    std::vector<C_OneBKCurInfo*> vRecords;
    T_CurConditionSet mLeft;

    bool bEmpty() const { return vRecords.empty() && mLeft.empty(); }
};

struct T_TickConditionRing {
    int32_t iNewest = 29;
    std::vector<T_BKTickMessage> vRing = std::vector<T_BKTickMessage>(30, T_BKTickMessage{});
};

class C_OneBKCurInfo {
public:
    static constexpr int32_t kCounterWrap = 1000000000;

    C_OneBKCurInfo() = default;
    ~C_OneBKCurInfo();
    C_OneBKCurInfo(const C_OneBKCurInfo&) = delete;
    C_OneBKCurInfo& operator=(const C_OneBKCurInfo&) = delete;

    // False (nothing changed) without a usable handle; takes it otherwise.
    bool vInitial(const T_StockInfoKeys& tKey, std::unique_ptr<N_ApKernel::C_CurStatus> pHandle,
                  const C_BKCurStatusField* pField);
    int32_t lInt32(int32_t iId) const;
    // lInt32 of n ids, read from the record in one hold.
    void vInt32s(const int32_t* aiId, size_t n, int32_t* aiOut) const;
    void String(int32_t iId, std::string& sOut);
    bool bCheckCurCondition(int32_t iCondition, T_CurConditionMembers& tSet, bool bForce);
    bool bInSet(int32_t iCondition) const { return m_aiSlot[static_cast<size_t>(iCondition)] >= 0; }
    // Takes the record out of the condition's set (true when it was in).
    bool bLeaveSet(int32_t iCondition, T_CurConditionMembers& tSet);
    // The set forgets its records: they are told they are no longer in it.
    static void vForgetMembers(int32_t iCondition, T_CurConditionMembers& tSet);
    void vJoinSet(int32_t iCondition, T_CurConditionMembers& tSet);
    void vUpdateTickState(const T_BKTickNotice& tNotice);
    bool bCheckTickCondition(int32_t iCondition, T_BKTickMessage& tMessage);
    void vClearTickState();
    void vAdvanceCounter();

    int32_t iChangeCounter() const { return m_iCounter; }
    const T_StockInfoKeys& rKey() const { return m_tKey; }
    const std::string& sInputCode() const { return m_sInputCode; }
    void vSetTickParams(const T_TickConditionParam* pHigh, const T_TickConditionParam* pLow) {
        m_pHighParam = pHigh;
        m_pLowParam = pLow;
    }
    const N_ApKernel::C_CurStatus* pHandle() const { return m_pHandle.get(); }

private:
    int32_t m_iCounter = -1;
    T_StockInfoKeys m_tKey;
    std::string m_sInputCode, m_sName, m_sContractName;
    std::unique_ptr<N_ApKernel::C_CurStatus> m_pHandle;
    const C_BKCurStatusField* m_pField = nullptr;
    std::array<bool, 10> m_abCondition{};
    // The record's place in each condition's set of the store, -1 outside.
    // Kept across a new handle: the set still holds the record then.
    std::array<int32_t, 10> m_aiSlot{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    bool m_bAtLimitUp = false, m_bAtLimitDown = false;
    bool m_bLeftLimitUp = false, m_bLeftLimitDown = false;
    bool m_bNewHigh = false, m_bNewLow = false;
    int32_t m_iPrevHigh = 0, m_iPrevLow = 0;
    int32_t m_iMarkedRun = 0, m_iUnmarkedRun = 0, m_iBigRun = 0;
    const T_TickConditionParam* m_pHighParam = nullptr;
    const T_TickConditionParam* m_pLowParam = nullptr;
};

class C_BKCurStatus {
public:
    static constexpr int32_t kNoticesPerPass = 5000;

    C_BKCurStatus() = default;
    ~C_BKCurStatus();
    C_BKCurStatus(const C_BKCurStatus&) = delete;
    C_BKCurStatus& operator=(const C_BKCurStatus&) = delete;

    bool bInitial(int32_t iBoard, const std::string& sName, const std::string& sNoticeChannel,
                  const std::string& sTickChannel);
    // Rebuilds from the kernel of the board's name in pManager's list (null:
    // the program's kernel manager).
    void vConstructCurInfos(N_ApKernel::C_ApKernel* pManager = nullptr);
    void vClear();
    void vRoutine();

    bool bRegisterCurCondition(const std::string& sMailbox, int32_t iCondition);
    void vUnRegisterCurCondition(const std::string& sMailbox, int32_t iCondition);
    bool bRegisterTickCondition(const std::string& sMailbox, int32_t iCondition);
    bool bRegisterTickCondition(const std::string& sMailbox, int32_t iCondition, const T_TickConditionParam* pHigh,
                                const T_TickConditionParam* pLow);
    void vUnRegisterTickCondition(const std::string& sMailbox, int32_t iCondition);
    bool bGetCurConditionRespond(int32_t iCondition, T_CurConditionSet& tOut);
    // The same set's members appended in no order, their codes seen in the
    // store (valid until the store changes: under the hub's lock), for a
    // reader that wants the commodities without a map built for them.
    struct T_CurConditionMember {
        std::string_view sCode;
        T_StockInfoKeys tKey;
    };
    bool bGetCurConditionMembers(int32_t iCondition, std::vector<T_CurConditionMember>& vOut);
    bool bGetTickConditionRespond(int32_t iCondition, std::multimap<uint32_t, T_BKTickMessage>& mOut);

    bool bCheckCurNotify(const T_StockInfoKeys& tKey, int32_t& iLastSeen);
    bool bGetCurInt32(const T_StockInfoKeys& tKey, std::map<int32_t, int32_t>& mOut);
    bool bGetCurInt32s(const T_StockInfoKeys& tKey, const int32_t* aiId, size_t n, int32_t* aiOut);
    bool bGetCurDouble(const T_StockInfoKeys& tKey, std::map<int32_t, double>& mOut);
    bool bGetCurString(const T_StockInfoKeys& tKey, std::map<int32_t, std::string>& mOut);
    void vSetUserNoteToDataBase(const T_StockInfoKeys& tKey, const std::string& sNote, int32_t iNote);

    // The history-derived records of the board's derived-data manager: the
    // first entry of the map names the series and receives the record.
    // False without a manager or without a first entry.
    bool bGetMALine(const std::string& sCode, std::map<std::string, N_ApKernel::T_KBarValues>& mOut);
    bool bGetRSV(const std::string& sCode, std::map<std::string, N_ApKernel::T_RsvData>& mOut);
    bool bGetDIF(const std::string& sCode, std::map<std::string, N_ApKernel::T_DifData>& mOut);
    bool bGetHisRecord(const std::string& sCode, std::map<std::string, N_ApKernel::T_BullIndexCache>& mOut);
    // The first and, when there is one, the second entry; false until the
    // manager has prepared its data.
    bool bGetHisPair(const std::string& sCode, std::map<std::string, N_ApKernel::C_TEK_DivTranslate>& mOut);
    // By commodity: false when the record is missing.
    bool bGetJ2(const T_StockInfoKeys& tKey, std::map<std::string, N_ApKernel::T_J2Data>& mOut);

    bool bHasKey(const T_StockInfoKeys& tKey) const { return m_oFind.bHas(tKey); }
    int32_t iRecordCount() const { return static_cast<int32_t>(m_mRecords.size()); }
    int32_t iBoard() const { return m_iBoard; }
    const std::string& sName() const { return m_sName; }
    int32_t iCurBacklog() { return m_oNotices.iQueueSize(); }
    int32_t iTickBacklog() { return m_oTicks.iQueueSize(); }
    const C_BKCurStatusField& rField() const { return m_oField; }

private:
    // The mailboxes of one condition by name, and their routes in name
    // order for the sends (rebuilt at each registration and its end): the
    // store keeps its endpoints open on their names until it relists, so a
    // notice goes out through the routes without looking at the endpoints.
    struct T_Mailboxes {
        std::map<std::string, N_System::N_Channel::C_ChannelPtr> mByName;
        std::vector<N_System::N_Channel::T_ChannelRoute*> vRoutes;
        void vRelist();
    };
    using T_Registry = std::map<int32_t, T_Mailboxes>;
    // The records by key for the lookups of every notice: open addressing
    // in a table of twice their number or more (a power of two), the key
    // beside its record, so that a lookup mostly reads one slot and
    // compares its 11 bytes.
    class C_RecordIndex {
    public:
        C_OneBKCurInfo* pFind(const T_StockInfoKeys& tKey) const;
        void vSet(const T_StockInfoKeys& tKey, C_OneBKCurInfo* p);
        void vErase(const T_StockInfoKeys& tKey);
        void vClear();
        bool bHas(const T_StockInfoKeys& tKey) const { return pFind(tKey) != nullptr; }

    private:
        struct T_Slot {
            T_StockInfoKeys tKey;
            C_OneBKCurInfo* p = nullptr;  // null: free
        };
        static size_t uHash(const T_StockInfoKeys& k);
        void vGrow();

        std::vector<T_Slot> m_vSlots;
        size_t m_uUsed = 0;
    };

    C_OneBKCurInfo* pRecord(const T_StockInfoKeys& tKey) const { return m_oFind.pFind(tKey); }

    void vAddCurInfo(const T_StockInfoKeys& tKey);
    void vDeleteCurInfo(const T_StockInfoKeys& tKey);
    void vCheckCurCondRegistryList(C_OneBKCurInfo& r, bool bForce);
    void vCheckTickCondRegistryList(C_OneBKCurInfo& r, const T_BKTickNotice& tNotice);
    void vPrepareCurCondition(int32_t iCondition, N_System::N_Channel::C_Channel& rMailbox);
    void vPrepareTickCondition(int32_t iCondition, N_System::N_Channel::C_Channel& rMailbox);
    void vResetCurConditions();
    void vResetTickConditions();
    void vSendCur(int32_t iKind, int32_t iCondition);
    void vSendTick(const T_BKTickMessage& tMessage);
    void vForgetKernel();
    N_ApKernel::I_HisDataLookup* pManagerFor(const std::string& sCode) const;
    void vRoutineBody();

    int32_t m_iBoard = -1;
    std::string m_sName;
    N_ApKernel::C_Kernel* m_pKernel = nullptr;
    C_BKCurStatusField m_oField;
    std::map<T_StockInfoKeys, std::unique_ptr<C_OneBKCurInfo>> m_mRecords;
    // The same records by key for the lookups of every notice.
    C_RecordIndex m_oFind;
    std::map<std::string, T_StockInfoKeys> m_mCodes;
    std::map<int32_t, T_CurConditionMembers> m_mSets;
    std::map<int32_t, T_TickConditionRing> m_mRings;
    T_Registry m_mCurRegistry;
    T_Registry m_mTickRegistry;
    std::string m_sNoticeChannel, m_sTickChannel;
    N_System::N_Channel::C_Channel m_oNotices;
    N_System::N_Channel::C_Channel m_oTicks;
    // The latest registration's parameter records, given to every record
    // added later too.
    const T_TickConditionParam* m_pHighParam = nullptr;
    const T_TickConditionParam* m_pLowParam = nullptr;
};
