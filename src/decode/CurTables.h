#pragma once
// The current-status tables of the old kinds: one table of record objects
// per kind (kinds 0-6), the trade-state tables of kinds 0, 1, 2 and 5, the
// emerging-stock table of kind 112, the option store (kind 101) and the stock
// flags, with their .DAT files in the legacy data folder. Rows are the
// positions of the commodities of a kind in the name tables.
//
// Main files hold records in row order with the commodity's code word in
// place of the change mask; the extension files of kinds 0 and 5 and the
// reference files likewise. Every save builds the file in memory and
// replaces the old one in one step; the rows are never touched by a save.
//
// CVS_REF.DAT and the other reference files: T_RefRecord per row.
// STK_FLAG.DAT: T_StockFlagHeader, then each kind's T_StockFlagEntry list.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class C_CUR_STATUS;
class C_NEW_CUR_STATUS;
class C_OTC_CUR_STATUS;
class C_SUBS_CUR_STATUS;
class C_TDR_CUR_STATUS;
class C_TIGER_CUR_STATUS;
class C_NEWTRADE_STATUS;
class C_STK_CUR_STATUS;
struct T_CUR_STATUS;
struct T_OcsStatus;

#pragma pack(push, 1)
struct T_RefRecord {
    uint16_t wCode;
    uint8_t abRecord[16];   // lYestVolume, lRefPrice, lUpLimit, lDownLimit
};
static_assert(sizeof(T_RefRecord) == 18);

struct T_StockFlagDirEntry {
    uint16_t wKind;
    uint16_t wCount;
    uint32_t dwOffset;
};
struct T_StockFlagHeader {
    uint16_t wEntries;      // written as 8; read only when 1 to 8
    T_StockFlagDirEntry at[8];
};
static_assert(sizeof(T_StockFlagHeader) == 66);

struct T_StockFlagEntry {
    uint16_t wCode;
    uint8_t byFlag;
};
static_assert(sizeof(T_StockFlagEntry) == 3);
#pragma pack(pop)

// Block sizes of kinds 0, 1 and 2 (each block under 64 KB in the original).
constexpr int32_t kBlockRows0 = 706;
constexpr int32_t kBlockRows1 = 722;
constexpr int32_t kBlockRows2 = 613;

// How a kind's rows lie in memory, for readers of the raw records: row i is
// at vpBlocks[i / iBlockRows] + (i % iBlockRows) * iStride and starts with
// the 76-byte record (kind 112: the 73-byte record), of which iRowBytes
// bytes belong to the row (the record and its extension). The rows are read
// only under rLegacyRowsLock.
struct T_KindTableView {
    int32_t iRows = 0;
    int32_t iBlockRows = 0;
    int32_t iStride = 0;
    std::vector<const uint8_t*> vpBlocks;
    int32_t iRowBytes = 0;
};
bool bDescribeKindTable(int32_t iKind, T_KindTableView& v);

// Per-commodity flags of kinds 0-7, one byte per row; the subsystems that
// set them give them their meaning.
class C_StockFlags {
public:
    void vAllocate(int32_t iKind, int32_t iRows);
    bool bHas(int32_t iKind) const;
    uint8_t* pFlags(int32_t iKind);
    int32_t iCount(int32_t iKind) const;
    void vZeroAll();

private:
    std::vector<uint8_t> m_av[8];
    bool m_ab[8] = {};
};
C_StockFlags* pGetStockFlags();

class C_StockNameTable;

// The lock of the rows of every table here (the kind, trade-state and
// emerging-stock rows and the latest-trade copy). The packet thread holds it
// through each legacy packet (one lock a packet, never one a field), and the
// tables' life cycle and saves hold it; a reader on any other thread takes a
// copy under it (the copies below) and keeps no row pointer. Recursive, as
// the clearing and a save may run inside a packet. Nothing that takes a
// screen's or a kernel's lock is called while it is held.
std::recursive_mutex& rLegacyRowsLock();

// Copies taken under the lock. A kind row (kinds 0-6): its 76-byte record,
// then its in-memory extension; kind 112: the 73-byte record. At most iMax
// bytes; the bytes copied, 0 without the row.
int32_t iCopyKindRow(int32_t iKind, int32_t iRow, uint8_t* pOut, int32_t iMax);
// The 76-byte record of a trade-state row (kinds 0, 1, 2, 5), or of a kind
// row; false without the row.
bool bCopyTradeRecord(int32_t iKind, int32_t iRow, T_CUR_STATUS& rOut);
bool bCopyKindRecord(int32_t iKind, int32_t iRow, T_CUR_STATUS& rOut);
// The latest-trade copy's record.
void vCopyLatestTrade(T_CUR_STATUS& rOut);

// Lookups (code: the commodity's code word; row: index within the kind).
int32_t iFindKindRow(uint16_t wCode, int32_t iKind);
// The row within its kind of the name table's row iGlobal (-1 outside the
// kind): for a caller that found the commodity's record itself.
int32_t iKindRowOfGlobal(const C_StockNameTable& rTable, int32_t iKind, int32_t iGlobal);
int32_t iGlobalRow(uint16_t wCode, int32_t iKind);
// The row's code word from the name tables; false without one.
bool bKindRowCode(int32_t iKind, int32_t iRow, uint16_t& wCode);
// The rows themselves: for the packet thread and the tables' own life cycle,
// under the rows' lock.
C_CUR_STATUS* pGetKindRow(int32_t iKind, int32_t iRow);
C_NEWTRADE_STATUS* pGetTradeRow(int32_t iKind, int32_t iRow);
C_NEWTRADE_STATUS* pFindTradeRow(uint16_t wCode, int32_t iKind);
C_NEW_CUR_STATUS* pFindRow0(uint16_t wCode);
C_OTC_CUR_STATUS* pFindRow1(uint16_t wCode);
C_SUBS_CUR_STATUS* pFindRow2(uint16_t wCode);
C_TDR_CUR_STATUS* pFindRow5(uint16_t wCode);
C_TIGER_CUR_STATUS* pFindRow6(uint16_t wCode);
T_OcsStatus* pGetOcsRow(int32_t iRow);
// The process-wide latest-trade copy.
C_STK_CUR_STATUS& rLatestTrade();

// Life cycle (folder and writer flag as given to iInitLegacyData).
bool bBuildCurTables();
void vFreeCurTables();
bool bCreateKindTable(int32_t iKind);
void vFreeKindTable(int32_t iKind);
bool bLoadKindTable(int32_t iKind);
bool bLoadAllTables();
void vSaveKindTable(int32_t iKind);
void vSaveOcsTable();
void vSaveAllTables();
bool bLoadRefFiles();
void vSaveRefFiles();
void vLoadStockFlags();
void vSaveStockFlags();
// 5 reference files, 6 all tables, 7 market statistics, 8 CVS_KVOL.DAT; a
// negative group does all four.
void vSaveGroup(int32_t iGroup);
