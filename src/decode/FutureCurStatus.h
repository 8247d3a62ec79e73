#pragma once
// The current status of the futures and options stores: one record per
// 4-byte key (month, code, market) with its option series under it. The
// market-information handlers write the records through I_MisQuoteStore;
// every record also lives as its 439-byte row (FutureRow.h), which readers
// see. Rows are allocated one by one and never move while they exist, so
// data objects may keep row pointers; only Clear() and Remove() free rows.
//
// No locks: the owning kernel guards the store with its own lock.
#include "decode/FutureFilter.h"
#include "kernel/FutureRow.h"
#include "kernel/MisPacketHandlers.h"
#include "kernel/MisQuoteRecord.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class C_PacketShellService_Dy;

class L_FutureCurStatus : public I_MisQuoteStore {
public:
    // The filter starts with mode 0.
    L_FutureCurStatus();
    ~L_FutureCurStatus() override;
    L_FutureCurStatus(const L_FutureCurStatus&) = delete;
    L_FutureCurStatus& operator=(const L_FutureCurStatus&) = delete;

    bool InitFirst();
    // Builds the key index; the store is ready afterwards.
    bool InitTable(int32_t iCapacity = 32);
    bool bReady() const { return m_bReady; }

    // The handlers' door. pFind and pFindOption mark what they hand out:
    // those records are written back to their rows by vSyncRows().
    T_MisQuoteRecord* pFind(uint32_t dwKey) override;
    bool bAdd(uint32_t dwKey) override;
    bool bAccepts(uint32_t dwKey) override { return FutFilter.bAccept(dwKey); }
    T_MisQuoteRecord* pFindOption(T_MisQuoteRecord& rFuture, int32_t iStrike, uint8_t byCallPut, bool bAdd,
                                  bool& bCreated) override;
    // 10^decimals of the record (the handlers' tick notices are scaled up
    // to the stored price units; 1 for whole prices).
    int32_t iPriceFactor(const T_MisQuoteRecord& r, uint32_t dwKey) override;
    void vResetDay(T_MisQuoteRecord& r) override;
    void vResetOptions(T_MisQuoteRecord& rFuture) override;
    // Writes every record handed out since the last call to its row.
    void vSyncRows();

    // Rows; null when absent. An option row is found by its series.
    const uint8_t* pFindRow(uint32_t dwKey) const;
    const uint8_t* pFindOptionRow(uint32_t dwKey, int32_t iStrike, uint8_t byCallPut) const;
    // A loaded or received row: the futures record (and, for a row with a
    // strike, its option series) is created when missing and takes the row.
    const uint8_t* pApplyRow(const uint8_t* pRow, int32_t iLength = kFutureRowSize);
    // The trading-period lists of a key's session row (month byte 0xF2 for
    // options, else 0xF1 for a contract, 0xF0 for a commodity row; market
    // 0x96 read as 0x94) and that row's state (byte 9 & 7); 0 without it.
    int32_t iGetState(uint32_t dwKey, bool bOption, std::array<std::vector<uint8_t>, 3>& avLists) const;
    // The session row's key of a key (as iGetState reads it).
    static uint32_t dwSessionKey(uint32_t dwKey, bool bOption);
    // The whole status byte of the same session row.
    uint8_t byGetStatePart(uint32_t dwKey, bool bOption) const;
    // Session rows clear bits 0-5 of their status only; others reset their
    // day fields when asked, then keep one option series (strike 1, call),
    // or reset every other series, or leave the options.
    void vResetFlags(uint32_t dwKey, bool bKeepOne, bool bResetRecord, bool bResetOptions);

    // The status file. Save writes the rows in key order (each futures row
    // and then its options), placeholders left out, into a temporary file
    // renamed over the old one. Load stops at the first short record; with
    // bDropPlaceholders a loaded placeholder futures row is removed.
    bool bSave(const std::string& sPath) const;
    bool bLoad(const std::string& sPath, bool bDropPlaceholders);

    // Futures keys in key order.
    void vGetKeys(std::vector<uint32_t>& vKeys) const;
    // The option series (strike, call/put) under a key, in series order;
    // empty without the key.
    void vGetOptionSeries(uint32_t dwKey, std::vector<std::pair<int32_t, uint8_t>>& vSeries) const;
    int32_t iCount() const { return static_cast<int32_t>(m_mFutures.size()); }
    void vClear();
    bool bRemove(uint32_t dwKey);

    // The dynamic-value sets of codes 50941 and 50942 (null: dropped).
    void vSetDynamicSets(C_PacketShellService_Dy* pFirst, C_PacketShellService_Dy* pSecond) {
        m_apDySet = {pFirst, pSecond};
    }
    C_PacketShellService_Dy* pDynamicSet(int i) const { return m_apDySet[static_cast<size_t>(i & 1)]; }

    // The owner's queues: the handlers' change and tick notices of the
    // packets applied since the owner last emptied them; null: not kept.
    void vSetNoticeQueues(std::vector<T_MisChangeNotice>* pChanges, std::vector<T_MisTickNotice>* pTicks) {
        m_pChanges = pChanges;
        m_pTicks = pTicks;
    }
    std::vector<T_MisChangeNotice>* pChangeQueue() const { return m_pChanges; }
    std::vector<T_MisTickNotice>* pTickQueue() const { return m_pTicks; }
    // Copies of the packets the handlers took (null: not kept).
    void vSetPacketCopies(std::vector<std::vector<uint8_t>>* p) { m_pCopies = p; }
    std::vector<std::vector<uint8_t>>* pPacketCopies() const { return m_pCopies; }

    // Handlers take only keys the filter accepts unless this is set.
    bool m_bAcceptAll = false;
    bool m_bSecondFlag = true;
    L_FutureFilter FutFilter;

private:
    struct T_Node {
        uint32_t dwKey = 0;
        int32_t iStrike = 0;
        uint8_t byCallPut = 0;
        T_MisQuoteRecord tRecord;
        uint8_t abyRow[kFutureRowSize] = {};
        std::map<std::pair<int32_t, uint8_t>, std::unique_ptr<T_Node>> mOptions;
    };
    T_Node* pNodeOf(const T_MisQuoteRecord& r) const;
    T_Node* pAddNode(uint32_t dwKey);
    void vForget(T_Node& n);
    void vEncode(T_Node& n);

    bool m_bOpened = false;
    bool m_bReady = false;
    std::map<uint32_t, std::unique_ptr<T_Node>> m_mFutures;
    std::unordered_map<const T_MisQuoteRecord*, T_Node*> m_mByRecord;
    std::unordered_set<T_Node*> m_sTouched;
    std::array<C_PacketShellService_Dy*, 2> m_apDySet{};
    std::vector<T_MisChangeNotice>* m_pChanges = nullptr;
    std::vector<T_MisTickNotice>* m_pTicks = nullptr;
    std::vector<std::vector<uint8_t>>* m_pCopies = nullptr;
};

// Price divisor of a row's price type: with bit 3 of the flags the decimals
// are bits 0-2 and the divisor 100 / 10^decimals (1 above two decimals);
// otherwise 100 for market 0x94 and types 0, 3 and 9, 10 for type 2, else 1.
int32_t iFuturePriceDivisor(uint8_t byFlags, uint8_t byMarket, int32_t iPriceType);
