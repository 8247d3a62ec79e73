#pragma once
// The current-status store of one stock-market kernel: a 389-byte row per
// commodity in the named table "Cur_Data.dat" (indexes: 0 the 32-bit key at
// 20, 1 the code text, 2 the second code text), note texts, special flags
// and side records, the kernel's current-status file (CUR_STK.DAT and its
// twins) and the change notices pushed to the kernel's queues. No lock of
// its own: the kernel's routine thread uses it, readers hold the kernel's
// lock. Rows keep their address while the store lives.
#include "decode/Best5Packer.h"
#include "kernel/XnameRow.h"
#include "foundation/DataLink.h"
#include "foundation/MultiDynamicTable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

class W_DynamicTable;
struct W_DataNode;

// A kernel notify queue (a queue of byte blocks owned by the kernel).
class I_NotifyQueue {
public:
    virtual ~I_NotifyQueue() = default;
    virtual bool bPush(const void* pData, int32_t iLength) = 0;
};

// A dynamic-value set of the kernel framework, as the store and the packet
// shell need it.
class I_DyValueSet {
public:
    virtual ~I_DyValueSet() = default;
    virtual void vClearAll() = 0;
    // A dynamic-value packet (from its byte after the type byte); the name
    // text of the commodity whose values it updated, empty when none.
    virtual std::string sApplyPacket(const uint8_t* pPacket, int32_t iLength) = 0;
};

class L_XnameCurStatus {
public:
    static constexpr const char* kRows = "Cur_Data.dat";
    static constexpr const char* kNotes = "Cur_Note.dat";
    static constexpr const char* kSpecial = "Hnt_Spec.dat";
    static constexpr const char* kSpecialSubs = "Hnt_SUBS.dat";
    static constexpr const char* kSide = "Cur_Iso.dat";
    static constexpr int32_t kNoteSize = 69;
    static constexpr int32_t kSpecialSize = 40;
    static constexpr int32_t kSideSize = 28;
    static constexpr uint8_t kModeCreateRows = 0x01;
    static constexpr uint8_t kModeClearOnNewDate = 0x02;
    static constexpr uint32_t kMarketRowKey = 0x00FFFF00;  // class 255, code 0xFF00

    L_XnameCurStatus();
    virtual ~L_XnameCurStatus();
    L_XnameCurStatus(const L_XnameCurStatus&) = delete;
    L_XnameCurStatus& operator=(const L_XnameCurStatus&) = delete;

    bool InitFirst();
    bool InitTable();
    bool bOpened() const { return m_bOpened; }
    bool bReady() const { return m_bReady; }

    // Find-or-create by key, remembering the rows found (a slot per key
    // hash). A slot is trusted only while the row table's record list has not
    // changed since it was filled (a row added or removed, the table emptied
    // or reloaded, a block moved).
    uint8_t* pFindRow(uint32_t dwKey, bool bCreate) {
        if (m_bReady) {
            const T_RowSlot& slot = rRowSlot(dwKey);
            // A row's key may change in place (a renamed commodity): the key is
            // checked at the block, which the change count keeps from having been freed.
            if (slot.pRow && slot.uChanges == m_pRowLink->uChanges() && N_XnameRow::uRowKey(slot.pRow) == dwKey)
                return slot.pRow;
        }
        return pFindRowInTable(dwKey, bCreate);
    }
    // Find only, leaving the memory alone (readers on other threads).
    uint8_t* pLookUpRow(uint32_t dwKey);
    // iIndex 1: code text, 2: second code text.
    uint8_t* pFindRowByText(const char* pszText, int32_t iIndex);
    bool bAddRow(const uint8_t* pRow);
    bool bRemoveRowByCode(const char* pszCode);
    // A 60-byte identity part with an empty data part.
    bool bAddItemRow(const uint8_t* pIdentity, bool bRefreshIndexes);
    uint8_t* pSideRecord(const uint8_t* pRow);
    // Unlinks the row's side record, if it has one, and deletes it.
    void vDropSideRecord(const uint8_t* pRow);
    uint8_t* pSpecialRecord(const char* pszTable, uint32_t dwKey, bool bCreate);
    uint8_t* pMarketRow();
    // The row's key to the current-status queue, the packet to the raw
    // queue. For a row of a class other than 0 and a packet that starts
    // neither with 'P' nor '!', the type byte the shell stepped over goes
    // along: it is the first byte of the received packet (vSetReceived) when
    // pPacket is the byte after it. A packet that came without one goes as
    // it is; nothing before pPacket is read otherwise.
    void vNotify(const uint8_t* pRow, const uint8_t* pPacket, int32_t iLength);
    // The packet the shell is applying, as it came (its type byte first);
    // null once it is applied.
    void vSetReceived(const uint8_t* pPacket, int32_t iLength) {
        m_pReceived = pPacket;
        m_iReceived = pPacket ? iLength : 0;
    }

    bool bLoadFile(const std::string& sPath);
    bool bSaveFile(const std::string& sPath);
    bool bSaveSpecialFlags(const std::string& sPath);
    bool bLoadSpecialFlags(const std::string& sPath);
    // A new trading day.
    void vClear();

    // The kernel's header text for the current-status file.
    void vSetHeaderText(const std::string& sText);
    void vSetMode(uint8_t byMode) { m_byMode = byMode; }
    uint8_t byMode() const { return m_byMode; }
    void vSetQueues(I_NotifyQueue* pTick, I_NotifyQueue* pBreadth, I_NotifyQueue* pShortSale, I_NotifyQueue* pCurStatus,
                    I_NotifyQueue* pRaw);
    void vSetDyValueSets(I_DyValueSet* pFirst, I_DyValueSet* pSecond);

    int32_t iRowCount() const;
    // Rows in key order (after InitTable).
    void vForEachRow(const std::function<void(uint8_t* pRow)>& f);
    L_Best5_Packer& Best5() { return m_best5; }
    L_VexaUniKey_TableCenter& Tables() { return m_centre; }
    I_NotifyQueue* pTickQueue() const { return m_pTickQueue; }
    I_NotifyQueue* pBreadthQueue() const { return m_pBreadthQueue; }
    I_NotifyQueue* pShortSaleQueue() const { return m_pShortSaleQueue; }
    I_DyValueSet* pDyFirst() const { return m_pDyFirst; }
    I_DyValueSet* pDySecond() const { return m_pDySecond; }
    W_DynamicTable* pRowTable() const { return m_pRows; }

private:
    uint8_t* pFindRowInTable(uint32_t dwKey, bool bCreate);
    W_DynamicTable* pSpecialTable(const char* pszTable);
    void vRelinkSideRecords();
    bool bRowLoaded(const uint8_t* pRecord, int32_t iRecordSize);

    std::unique_ptr<uint8_t[]> m_pScratch;
    W_DynamicTable* m_pRows = nullptr;
    bool m_bOpened = false;
    bool m_bReady = false;
    std::string m_sHeaderText;  // length byte first
    struct T_RowSlot {
        uint8_t* pRow = nullptr;
        uint64_t uChanges = 0;  // the record list's change count when pRow was found
    };
    // Enough for a market's commodities to find their rows in one step.
    static constexpr uint32_t kRowSlotBits = 10;
    T_RowSlot& rRowSlot(uint32_t dwKey) {
        return m_aRowSlots[(dwKey ^ (dwKey >> 16)) * 0x9E3779B1u >> (32 - kRowSlotBits)];
    }
    std::unique_ptr<T_RowSlot[]> m_aRowSlots;
    const W_DataLink* m_pRowLink = nullptr;  // the row table's record list
    I_DyValueSet* m_pDyFirst = nullptr;
    I_DyValueSet* m_pDySecond = nullptr;
    uint8_t m_byMode = 0;
    L_VexaUniKey_TableCenter m_centre;
    W_DynamicTable* m_pSide = nullptr;
    W_DynamicTable* m_pNotes = nullptr;
    L_Best5_Packer m_best5;
    I_NotifyQueue* m_pTickQueue = nullptr;
    I_NotifyQueue* m_pBreadthQueue = nullptr;
    I_NotifyQueue* m_pShortSaleQueue = nullptr;
    I_NotifyQueue* m_pCurStatusQueue = nullptr;
    I_NotifyQueue* m_pRawQueue = nullptr;
    const uint8_t* m_pReceived = nullptr;
    int32_t m_iReceived = 0;
    // Row key to side record: the links live here, not in the row bytes.
    std::unordered_map<uint32_t, W_DataNode*> m_sideLinks;
};
