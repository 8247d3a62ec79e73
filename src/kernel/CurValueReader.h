#pragma once
// Quote-value readers: numbered fields of the live record of whichever
// kernel holds a commodity, a baseline copy for change tests, and the
// commodity's code and display name (for futures and options the dated
// contract's). A reader never keeps a record pointer between calls.
//
// The kernels are reached through I_KernelRecordLink, the record side of
// the kernel link: sector-kind records for old-form keys, the futures
// store's records for futures keys, the options kernel's for options.
#include "foundation/StockInfoKeys.h"
#include "kernel/KernelTickLink.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#pragma pack(push, 1)
// The query record passed with a key by the weighted-kind interfaces and
// the index back-fill.
struct T_ReaderQuery {
    char szId[16] = {};
    char szName[16] = {};
    int32_t iQuery = 18;
};
static_assert(sizeof(T_ReaderQuery) == 36);
#pragma pack(pop)

// A live futures or option record as the link copies it: the futures
// store's and the options kernel's row.
constexpr size_t kLiveRecordSize = 439;
struct T_LiveRecord {
    uint8_t ab[kLiveRecordSize];
};

class I_KernelRecordLink {
public:
    virtual ~I_KernelRecordLink() = default;
    virtual bool bIsReady(int32_t iType, int32_t iEntry) = 0;
    // The contract key a near/far-month futures key stands for; false when none.
    virtual bool bMapNearFarKey(int32_t iType, const T_StockInfoKeys& tKey, T_StockInfoKeys& tOut) = 0;
    virtual int32_t iGetFuturesRecord(const T_StockInfoKeys& tKey) = 0;
    // Records: null when absent. Sector-kind records hold their value part
    // from byte 62.
    virtual const uint8_t* pGetKindRecord(const T_StockInfoKeys& tKey) = 0;
    virtual const uint8_t* pGetKindRecordByCode(const T_ReaderQuery& tQuery) = 0;
    // The sector-kind kernel's record for an id text; null when that kernel
    // is not linked.
    virtual const uint8_t* pGetSectorRecordByText(const char* pszId) = 0;
    // Copies of the futures store's and the options kernel's live records,
    // taken under the kernel's lock (its thread rewrites them meanwhile);
    // false when absent.
    virtual bool bCopyFuturesCurStatus(const T_StockInfoKeys& tKey, T_LiveRecord& rOut) = 0;
    virtual bool bCopyOptionRecord(const T_StockInfoKeys& tKey, T_LiveRecord& rOut) = 0;
    // The futures store's product table: the product code of a route and index.
    virtual bool bFindProduct(uint8_t byRoute, uint16_t wIndex, std::string& sCode) = 0;

    // The tick side. The defaults answer as a link whose kernels hand out
    // no ticks; the tick table's default traces that once.
    virtual bool bMapNearFarKeyOrSelf(int32_t iType, const T_StockInfoKeys& tKey, T_StockInfoKeys& tOut) {
        return bMapNearFarKey(iType, tKey, tOut);
    }
    virtual I_KernelTickTable* pGetTickTable(int32_t /*iType*/) {
        vTraceNoTickTable();
        return nullptr;
    }
    virtual int32_t iGetTickEntry(const T_ContractKey& /*tKey*/) { return 0; }
    // The futures store's change counter.
    virtual int32_t iGetFuturesValue() { return 0; }
    // The futures (type 1) or options (type 2) kernel's counter of a tick entry.
    virtual int32_t iGetTickCounter(int32_t /*iType*/, int32_t /*iTickEntry*/) { return 0; }
    // The contract's own update counter; false when the kernel gives none.
    virtual bool bGetIndexEntry(int32_t /*iType*/, int32_t /*iTickEntry*/, int32_t& /*iOut*/) { return false; }
    // The futures (type 1) or options (type 2) kernel's change counter,
    // read under its lock; false without that kernel.
    virtual bool bGetKernelChangeCounter(int32_t /*iType*/, uint16_t& /*wOut*/) { return false; }
    // Tick-list selectors: the current contract entry, the options value pair.
    virtual bool bGetCurrentContractEntry(uint8_t& /*by1*/, uint8_t& /*by2*/) { return false; }
    virtual bool bGetOptionPair(uint8_t& /*by1*/, uint8_t& /*by2*/) { return false; }
    // The options kernel's keys of one series (key byte 0, the word of bytes
    // 1-2, byte 3) in the kernel's order; false without that kernel or
    // without such keys. The default, a link without options, traces once.
    virtual bool bGetOptionKeys(std::vector<T_StockInfoKeys>& vKeys, uint8_t byMonth, uint16_t wIndex,
                                uint8_t byRoute);
};

// The link of the program; null until the kernels that serve it exist.
void vSetKernelRecordLink(I_KernelRecordLink* pLink);
I_KernelRecordLink* pKernelRecordLink();

// Resolution types of a key.
enum E_ReaderType : int32_t { RT_OLD = 0, RT_FUTURES = 1, RT_OPTIONS = 2, RT_EMPTY = 4 };
int32_t iReaderType(const T_StockInfoKeys& tKey);

// The dated contract's code and name: m the month byte (high nibble year
// digit, low nibble month; 255 near month, 254 far month).
void vBuildContractName(uint8_t byMonth, std::string& sCode, std::string& sName, bool bNewForm);

// The live futures or option record's code and name (the option's product
// record filling blanks), dated by the key's month byte or the record's.
void vLiveContractTexts(I_KernelRecordLink& rLink, bool bFutures, uint8_t byKeyMonth, const uint8_t* r,
                        const uint8_t* pProduct, std::string& sCode, std::string& sName);

class C_CurValueReader {
public:
    C_CurValueReader() = default;
    // A copy is bound afresh to the source's key, query record and link.
    C_CurValueReader(const C_CurValueReader& o);
    C_CurValueReader& operator=(const C_CurValueReader& o);

    bool bBind(const T_StockInfoKeys* pKey, I_KernelRecordLink* pLink);
    bool bSetKey(const T_StockInfoKeys* pKey, const T_ReaderQuery* pQuery, I_KernelRecordLink* pLink);
    void vLoad();
    std::string sGetCode() const { return m_sCode; }
    std::string sGetName() const { return m_sName; }
    int32_t lGetValue(int32_t iField);
    bool bHasValue(int32_t iField);
    void vRefresh();
    // Modes: 1 the live value; 0 the change test (1 changed); 2 take the
    // live fields as the baseline.
    int32_t lGetOldValue(int32_t iField, int32_t iMode);
    int32_t lGetRawValue(int32_t iField, int32_t iMode);
    int32_t lGetNewValue(int32_t iField, int32_t iMode);

    int32_t iType() const { return m_iType; }
    bool bLoaded() const { return m_bLoaded; }
    // A byte of the head of the live futures (type 1) or option (type 2)
    // record (uAt below 16); -1 for another type or without the record.
    int32_t iLiveRecordByte(size_t uAt);
    const T_StockInfoKeys& rKey() const { return m_tKey; }

private:
    void vReset();
    static bool bEmptyKey(const T_StockInfoKeys& k);
    const uint8_t* pOldRecord();
    // Copies of the live futures or option record and of the option's
    // product record (pProduct null without it), the product's flags merged.
    struct T_LiveCopies {
        T_LiveRecord tRecord, tProduct;
        const uint8_t* pProduct = nullptr;
    };
    bool bLiveNew(T_LiveCopies& t, uint8_t& byFlags, int32_t& iNumber);
    bool bCopyLive(T_LiveRecord& r);

    int32_t m_iType = RT_OLD;
    std::unique_ptr<T_ReaderQuery> m_pQuery;
    T_StockInfoKeys m_tKey;
    bool m_bHasKey = false;
    T_StockInfoKeys m_tResolved;
    I_KernelRecordLink* m_pLink = nullptr;
    std::string m_sCode, m_sName;
    bool m_bLoaded = false;
    std::vector<uint8_t> m_vCopy;  // the baseline of the reader's kind
    uint8_t m_byFlags = 0;
    int32_t m_iNumber = 0;
    int32_t m_iEntry = 0;
};
