#pragma once
// The books of every stock of the name tables (kinds 0 to 6) in memory, fed
// by the legacy packet path and read by the tick screens, with their file
// CUR_BST5.DAT: 83-byte slots, slot 0 the header ('W' 'X', u32 83, u16 kind
// count, per kind {u16 kind, u16 records, u32 first record}), record i in
// slot i + 1, in the kind order of the layout.
#include "decode/Best5Packer.h"
#include "foundation/Memory.h"
#include "foundation/ShortLock.h"
#include "foundation/RecordPlus.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class C_StockNameTable;

// A (kind, code word) to record number map built from a name table.
struct T_Best5KindIndex {
    struct T_Kind {
        int32_t iKind;
        int32_t iFirst;  // record number of the kind's first code
        std::vector<uint16_t> aCodes;  // sorted
    };
    std::vector<T_Kind> aKinds;
    int32_t iRecords = 0;

    void vBuild(const C_StockNameTable& tTable);
    int32_t iRecordOf(int32_t iKind, uint16_t wCode) const;
};

// The file side: the header being written and the record file.
class L_CurrentStatus_Best5 {
public:
    static constexpr int32_t kHeaderBytes = 91;
    static constexpr int32_t kMaxKinds = 7;

    L_CurrentStatus_Best5() = default;
    virtual ~L_CurrentStatus_Best5() = default;

    void vBuildHeader(const T_Best5KindIndex& tIndex);
    const uint8_t* pHeader() const { return m_abyHeader; }
    W_RecordPlus& File() { return m_file; }

private:
    uint8_t m_abyHeader[kHeaderBytes] = {};
    W_RecordPlus m_file;
};

class L_MemoryCurrent_Best5 {
public:
    L_MemoryCurrent_Best5() = default;
    virtual ~L_MemoryCurrent_Best5() = default;
    L_MemoryCurrent_Best5(const L_MemoryCurrent_Best5&) = delete;
    L_MemoryCurrent_Best5& operator=(const L_MemoryCurrent_Best5&) = delete;

    // The process-wide store.
    static L_MemoryCurrent_Best5& rInstance();

    // Lays the records out from the table (the global one when null) and
    // reads the saved books of the path; a saved record lands on the stock
    // of its kind and code word, unknown codes are dropped. False when the
    // table has no kinds.
    bool bBuild(const std::string& sPath, const C_StockNameTable* pTable = nullptr);
    bool bStore(int32_t iKind, const T_Best5Record& tRecord);
    // Copies the record out; with bClear the changed bits are cleared.
    bool bTake(int32_t iKind, uint16_t wCode, T_Best5Record& tOut, bool bClear);
    void vResetAll();
    // With paiBest: the first bid price and volume, first ask price and volume.
    bool bDecode(int32_t iKind, uint16_t wCode, int32_t iCommodityDecimals, int32_t iPacketDecimals,
                 const uint8_t* pData, int32_t iLength, int32_t (*paiBest)[4] = nullptr);
    bool bSave(const std::string& sPath);
    // Releases the books and the layout.
    void vFree();
    bool bBuilt() const { return !m_index.aKinds.empty(); }

    int32_t iRecordCount() const { return m_index.iRecords; }
    const T_Best5KindIndex& Index() const { return m_index; }

private:
    // A whole book as it came, decoded when its record is first read: the
    // packet road stores many more books than the screens read, and the
    // check of a book costs a fraction of its decoding.
    struct T_HeldBook {
        int32_t iCommodityDecimals;
        int32_t iPacketDecimals;
        uint16_t wCode;
        uint8_t byLength;  // 0: the record holds the newest book
        uint8_t abyBook[kBest5HalfSize];
    };

    T_Best5Record* pRecord(int32_t iNumber);
    // The record with its held book decoded into it.
    T_Best5Record* pSettled(int32_t iNumber);

    // The packet thread stores books while the screens read them. Nearly
    // every hold is a record's copy or one book's decoding, and the packet
    // thread takes it for every book: a short lock, not a mutex.
    N_System::C_ShortLock m_mx;
    L_CurrentStatus_Best5 m_file;
    T_Best5KindIndex m_index;
    W_Memory m_memory;
    L_Best5_Packer m_packer;
    std::vector<T_HeldBook> m_vHeld;  // one a record
};
