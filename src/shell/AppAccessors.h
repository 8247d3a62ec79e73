#pragma once
// Small application-wide accessors: the calling thread's screen, the trading
// session, the sector-index table, rows of the old current-status tables,
// the commodity lookup by code text and the market back-fill request.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "shell/CommodityLocator.h"
#include "shell/ShellServices.h"

class C_DyCommodityTable;
struct T_CUR_STATUS;

// One old fixed current-status table: rows held in blocks of iBlockSize
// rows (a plain array is one block of all rows). A row starts with its
// 76-byte record (kind 112: its 73-byte record); rows lie iRowStride bytes
// apart, or iOldCurRowSize bytes when iRowStride is 0. A row's bytes from
// its record on are iRowBytes (0: iOldCurRowSize, within the stride).
struct T_OldCurTable {
    int32_t iRowCount = 0;
    int32_t iBlockSize = 0;
    std::vector<const uint8_t*> vpBlocks;
    int32_t iRowStride = 0;
    int32_t iRowBytes = 0;
};

// An entry of an index's member listing.
struct T_IndexMember {
    std::array<uint8_t, 11> abValue{};     // first byte 0xFF or 0xFE: a dynamic value
    int32_t iType = 0;                     // of a dynamic value; 1: it refers to abReferred
    std::array<uint8_t, 11> abReferred{};
};

// The status tables, name tables and market data the accessors read.
class I_StatusTables {
public:
    virtual ~I_StatusTables() = default;
    // Null when the kind's table is not loaded.
    virtual const T_OldCurTable* pOldCurTable(int iKind) = 0;
    // The record of CVS_TI.DAT: trading minutes (0 unset) and the trade
    // date in seconds since 1970.
    virtual bool bTradeSession(uint16_t& wMinutes, uint32_t& dwTime) = 0;
    // The record table of code 1001 (the index records), or the default one
    // (bIndex1001 false); null while the kernel that keeps it is absent. It
    // lives as long as that kernel: callers ask again in a new cycle.
    virtual C_DyCommodityTable* pRecordTable(bool bIndex1001) = 0;
    virtual bool bHasDynamicNameTable() = 0;
    // Searches the dynamic name table by its 10-byte key.
    virtual bool bFindDynamicName(const uint8_t (&abKey)[10], int32_t& iType, uint16_t& wCode) = 0;
    virtual int iDynamicNameCount() = 0;
    // Entry i: its code text, code word and type (the kind of the commodity).
    virtual bool bDynamicNameEntry(int i, std::string& sCode, uint16_t& wCode, int32_t& iType) = 0;
    // The old name tables of kinds 0, 1, 3, 4, 5 and 6.
    virtual int iOldNameCount(int iKind) = 0;
    virtual bool bOldNameEntry(int iKind, int iRow, std::string& sCode, uint16_t& wCode) = 0;
    virtual int iFindStockRow(int iKind, uint16_t wCode) = 0;
    virtual int iGetRowInfo(const T_CommodityLocator& t) = 0;
    // Shows the commodity's display name in the second message area.
    virtual void vShowCommodityBox(const T_CommodityLocator& t) = 0;
    // The member listing of an index commodity, its price, volume and
    // reference fields selected; false when it has no current-status handle.
    virtual bool bListIndexMembers(const char* pszCode, std::vector<T_IndexMember>& v) = 0;
    virtual int iSendPacketToTS(int iLength, const uint8_t* pBytes, int iMarket) = 0;
    // The record tables of the old kinds beside the fixed rows: the stored
    // (trade-state) records of kinds 0, 1, 2 and 5 (kStoredRecords) and the
    // current records of kinds 5 and 6 (kKindCurRecords). Every record
    // starts with the common 76-byte record. Without the table: 0 and null.
    enum : int { kStoredRecords = 0, kKindCurRecords = 1 };
    virtual int iRecordCount(int /*iTable*/, int /*iKind*/) { return 0; }
    virtual const T_CUR_STATUS* pRecordAt(int /*iTable*/, int /*iKind*/, int /*iIndex*/) { return nullptr; }
    // The extension the record's class keeps beside it (the kind-5 current
    // record's 12 bytes, kind 6's 10, a stored record's 14): its bytes and
    // their count, 0 without one.
    virtual int iRecordExtAt(int /*iTable*/, int /*iKind*/, int /*iIndex*/, const uint8_t*& pExt) {
        pExt = nullptr;
        return 0;
    }
    // The lock the tables' writer holds while it changes rows and records
    // (null: tables no other thread changes). The accessors below read a
    // row or record only under it, into a copy.
    virtual std::recursive_mutex* pRowsLock() { return nullptr; }
};

// Installs the tables (null: none; the accessors answer as without tables).
void vSetStatusTables(I_StatusTables* p);
bool bStatusTablesInstalled();
// The locator's row found again from its key through the sorted name
// table; -1 without tables.
int iLocatorRowInfo(const T_CommodityLocator& t);

int iGetCurrentScreenIndex();
int iGetCurrentMonitorNumber();
void vGetCurrentMonitorRect(T_ScreenRect& r);

// Trading minutes, 270 while unset.
int iGetTradingMinutes();
// The same, 0 while unset (some rules tell an unset length apart).
int iGetTradingMinutesOrZero();
int iGetFiveMinuteBars();
int iGetFiveMinuteBarsPlusOne();

class C_PLOV_STOCK_SERVICE {
public:
    // Day number of the trade date (days since 1970).
    static int iGetTradeDay();
};

// Public index code of a sector-index kind; 0 when not in the table.
int iSectorKindToCode(int iKind);
// Kind of a public index code (its low 16 bits); 0 when absent.
int iSectorCodeToKind(int iCode);

// Row size of an old kind (any kind not listed counts as kind 0).
int iOldCurRowSize(int iKind);
// A copy of the row of the kind's table, taken under the tables' lock into
// the calling thread's own buffer: good until the thread's next call of
// this accessor (a caller that keeps a row keeps its own copy). A row
// outside the table, or a table not loaded, gives a record of zeros.
const uint8_t* pGetOldCurRecord(int iKind, int iRow);
const uint8_t* pGetOldCurRecord0(int iRow);
const uint8_t* pGetOldCurRecord1(int iRow);
const uint8_t* pGetOldCurRecord2(int iRow);
C_DyCommodityTable* pGetRecordTableByCode(int iCode);

// A commodity's record of an old kind, by its locator: null for a locator
// that is not valid, a dynamic key, another kind word, or a record index
// outside the kind's table. Kinds 1 and 2 give the fixed current row (90
// and 106 bytes), kinds 5 and 6 their current records. Each is a copy as
// pGetOldCurRecord's (one buffer for each getter): good until the thread's
// next call of the same getter. The whole record of its class is copied:
// the common 76 bytes, then at byte 76 the class's extension (12 bytes of
// kind 5, 10 of kind 6, 14 of a stored record).
const uint8_t* pGetKind1CurRecord(const T_CommodityLocator& t);
const uint8_t* pGetKind2CurRecord(const T_CommodityLocator& t);
const T_CUR_STATUS* pGetKind5CurRecord(const T_CommodityLocator& t);
const T_CUR_STATUS* pGetKind6CurRecord(const T_CommodityLocator& t);
// The stored record: the table of kind 1, 2 or 5, the kind-0 table for
// every other kind (a dynamic key counts as kind 4); null for a negative
// row, a row beyond the kind's commodities or a record index beyond the
// table.
const T_CUR_STATUS* pGetOldStoredRecord(const T_CommodityLocator& t);
// Seconds of the day of an old-format tick (16-bit time, then price and a
// second value): values below 21600 stand for 18:00 on; -1 when the price
// is not positive or the second value is negative.
int32_t iGetTickTimeOfDay(const void* pTick);

// Code word of a code text in the dynamic name table; 0 when absent.
int iLookupDynamicCode(const char* pszCode, int32_t& iType);
// Fills the locator for a code text ("1234.TW" is searched as "1234").
void vFindCommodityByCode(const char* pszCode, T_CommodityLocator& t);
// Asks the quote server to back-fill the members of indexes 1000 and 4000.
void vRequestMarketBackfill();

void vDeleteLock(std::unique_ptr<std::recursive_mutex>& pLock);
