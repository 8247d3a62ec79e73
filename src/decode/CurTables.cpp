/*
 * Keeps the current-status rows of kinds 0 to 6 and 112, the trade-state rows and the stock flags
 * in memory, and loads and saves them as .DAT files. bBuildCurTables reads the name lists before
 * it creates the tables, because a commodity's code word finds its row through those lists; the
 * load functions then fill the rows. g_t holds the tables and g_csRows guards the rows. In memory
 * the record's mask word collects changes, while in the files the same word carries the code, so
 * loading clears it and saving puts the code into a copy.
 */
#include "decode/CurTables.h"

#include "decode/CurStatus.h"
#include "decode/LegacyData.h"
#include "decode/LegacyFile.h"
#include "decode/MarketStats.h"
#include "decode/OldKindCount.h"
#include "decode/OldNameList.h"
#include "decode/OptionQuoteStore.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "foundation/BugOut.h"
#include "foundation/StockInfoKeys.h"

#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>

namespace {

// The rows of one kind, in blocks (one block for the plain arrays).
class I_KindTable {
public:
    virtual ~I_KindTable() = default;
    virtual int32_t iRows() const = 0;
    virtual C_CUR_STATUS* pRow(int32_t i) = 0;
    // A single zeroed object of the table's row class; bLoadKindTable reads into it, so the
    // extension sizes match when it is copied to a row.
    virtual std::unique_ptr<C_CUR_STATUS> pMake() const = 0;
    virtual void vDescribe(T_KindTableView& v) const = 0;
};

template <class T>
class C_KindTable : public I_KindTable {
public:
    // A block size of 0 puts all rows in one block. 2500 rows in blocks of 1000 become blocks of
    // 1000, 1000 and 500. The blocks are not resized afterwards, so a row's address holds as long
    // as the table does.
    C_KindTable(int32_t iRows, int32_t iBlockRows) : m_iRows(iRows), m_iBlock(iBlockRows > 0 ? iBlockRows : iRows) {
        for (int32_t at = 0; at < iRows; at += m_iBlock)
            m_vBlocks.emplace_back(static_cast<size_t>(iRows - at < m_iBlock ? iRows - at : m_iBlock));
    }
    int32_t iRows() const override { return m_iRows; }
    T* pTyped(int32_t i) {
        // Takes the -1 of a failed lookup as well, so callers can pass iFindKindRow's answer on
        // unchecked. With blocks of 1000, row 2300 is element 300 of block 2.
        if (i < 0 || i >= m_iRows) return nullptr;
        return &m_vBlocks[static_cast<size_t>(i / m_iBlock)][static_cast<size_t>(i % m_iBlock)];
    }
    C_CUR_STATUS* pRow(int32_t i) override { return pTyped(i); }
    std::unique_ptr<C_CUR_STATUS> pMake() const override { return std::make_unique<T>(); }
    // Describes the rows as raw memory: vpBlocks point at the record of each block's first row,
    // and iStride, the whole object's size, leads from one record to the next. iRowBytes is
    // smaller than the stride by the bytes that lie before the record.
    void vDescribe(T_KindTableView& v) const override {
        v.iRows = m_iRows;
        v.iBlockRows = m_iBlock;
        v.iStride = static_cast<int32_t>(sizeof(T));
        v.vpBlocks.clear();
        // The object's bytes from its record on (the record lies behind the
        // object's own head).
        if (!m_vBlocks.empty()) {
            const T& r = m_vBlocks.front().front();
            v.iRowBytes = static_cast<int32_t>(reinterpret_cast<const uint8_t*>(&r) + sizeof(T) -
                                               reinterpret_cast<const uint8_t*>(&r.rRecord()));
        }
        for (const std::vector<T>& b : m_vBlocks)
            v.vpBlocks.push_back(reinterpret_cast<const uint8_t*>(&b.front().rRecord()));
    }

private:
    int32_t m_iRows, m_iBlock;
    std::vector<std::vector<T>> m_vBlocks;
};

// Null names mark files a kind does not have; the load and save functions test them to decide
// which side files to handle.
struct T_KindFiles {
    const char* pszMain;
    int32_t iRecord;         // main record: 76 + the stored extension
    const char* pszExt;      // 12-byte extension records (kinds 0 and 5)
    const char* pszTrade;    // 14-byte trade-state records
    const char* pszRef;      // 18-byte reference records
};

// Indexed by kind. iRecord must equal 76 plus the row class's iExtSize: 86 is 76 + 10, 102 is 76 +
// 26, 82 is 76 + 6 and 203 is 76 + 127. Kinds 0 and 5 stay at 76 because their extension goes to
// pszExt.
const T_KindFiles kFiles[7] = {
    {"CVS_CUR.DAT", 76, "CVS_EXT.DAT", "CUR_CVST.DAT", "CVS_REF.DAT"},
    {"OTC_CUR.DAT", 86, nullptr, "CUR_OTCT.DAT", "OTC_REF.DAT"},
    {"CVS_SUBC.DAT", 102, nullptr, "CUR_SUBT.DAT", "CVS_SUBR.DAT"},
    {"CVS_TWI.DAT", 82, nullptr, nullptr, nullptr},
    {"CVS_TFE.DAT", 203, nullptr, nullptr, nullptr},
    {"CVS_TDRC.DAT", 76, "CVS_TDRE.DAT", "CUR_TDRT.DAT", "CVS_TDRR.DAT"},
    {"CVS_TIGC.DAT", 86, nullptr, nullptr, "CVS_TIGR.DAT"},
};
constexpr char kOcsFile[] = "CVS_OCS.DAT";
constexpr char kFlagFile[] = "STK_FLAG.DAT";

struct T_Tables {
    std::unique_ptr<I_KindTable> apKind[7];
    // Made together with the kind's main table and with the same row count, so one row number
    // serves both.
    std::unique_ptr<C_KindTable<C_NEWTRADE_STATUS>> apTrade[7];  // kinds 0, 1, 2, 5
    std::vector<T_OcsStatus> vOcs;
    bool bOcs = false;
    std::unique_ptr<C_OptionQuoteStore> pOptions;
    std::unique_ptr<C_StockFlags> pFlags;
};
T_Tables g_t;
C_STK_CUR_STATUS g_tLatest;
// Recursive because functions that hold it call others that take it again, as bCreateKindTable
// does with vFreeKindTable.
std::recursive_mutex g_csRows;

bool bHasTrade(int32_t k) { return k == 0 || k == 1 || k == 2 || k == 5; }

std::string sPath(const char* pszName) { return sLegacyDataPath() + pszName; }

// The cast is unchecked: T must be the class bCreateKindTable uses for iKind, and iKind must lie
// in 0 to 6. Null when the table is absent or the code has no row.
template <class T>
T* pTypedRow(int32_t iKind, uint16_t wCode) {
    auto* t = static_cast<C_KindTable<T>*>(g_t.apKind[iKind].get());
    return t ? t->pTyped(iFindKindRow(wCode, iKind)) : nullptr;
}

void vAppend(std::string& s, const void* p, size_t n) { s.append(static_cast<const char*>(p), n); }

// A failed write is logged and not returned, so the save functions go on with their next file.
void vWrite(const char* pszName, const std::string& sBytes) {
    if (!bReplaceFile(sPath(pszName), sBytes)) iBugOut(0, "[LegacyData] %s cannot be written; the old file stays", pszName);
}

// Reads one record of a side file; zeros when the file is absent or short.
void vReadSide(int iFd, void* p, int32_t n) {
    if (iFd < 0 || !bReadExact(iFd, p, n)) std::memset(p, 0, static_cast<size_t>(n));
}

}  // namespace

// Stock flags.

void C_StockFlags::vAllocate(int32_t k, int32_t iRows) {
    if (k < 0 || k > 7) return;
    // Also resets flags that were already there to zero. A count of zero or less leaves an empty
    // array that bHas still reports as present.
    m_av[k].assign(static_cast<size_t>(iRows > 0 ? iRows : 0), 0);
    m_ab[k] = true;
}
bool C_StockFlags::bHas(int32_t k) const { return k >= 0 && k < 8 && m_ab[k]; }
uint8_t* C_StockFlags::pFlags(int32_t k) { return bHas(k) ? m_av[k].data() : nullptr; }
int32_t C_StockFlags::iCount(int32_t k) const { return bHas(k) ? static_cast<int32_t>(m_av[k].size()) : 0; }
void C_StockFlags::vZeroAll() {
    for (std::vector<uint8_t>& v : m_av) std::fill(v.begin(), v.end(), uint8_t{0});
}
C_StockFlags* pGetStockFlags() { return g_t.pFlags.get(); }

// Lookups.

int32_t iFindKindRow(uint16_t wCode, int32_t iKind) {
    if (iKind == 112) return iFindOldNameRowByCodeWord(wCode);
    const C_StockNameTable* t = pGetStockNameTable();
    if (!t || !t->bLoaded()) return -1;
    const int32_t global = t->iFindRowByKindCode(iKind, wCode);
    return global < 0 ? -1 : iKindRowOfGlobal(*t, iKind, global);
}

int32_t iKindRowOfGlobal(const C_StockNameTable& rTable, int32_t iKind, int32_t iGlobal) {
    int32_t first = 0, count = 0;
    rTable.pGetKindRange(iKind, &first, &count);
    // With first 1000 and count 200, global row 1150 becomes row 150, while 1200 gives 200,
    // outside the kind, and so -1.
    const int32_t row = iGlobal - first;
    return row >= 0 && row < count ? row : -1;
}

// Numbers the rows through all kinds in order: with 1000 rows in kind 0 and 800 in kind 1, row 5
// of kind 2 is 1805. Kind 112 comes after kinds 0 to 7.
int32_t iGlobalRow(uint16_t wCode, int32_t iKind) {
    const int32_t row = iFindKindRow(wCode, iKind);
    if (row < 0 || row >= iGetOldKindCount(iKind)) return -1;
    int32_t below = 0;
    for (int32_t k = 0; k < 8 && k < iKind; ++k) below += iGetOldKindCount(k);
    return row + below;
}

// The reverse of iFindKindRow. wCode is left untouched when the row has no name, which is why the
// save functions preset it to 0.
bool bKindRowCode(int32_t iKind, int32_t iRow, uint16_t& wCode) {
    if (iKind == 112) {
        const T_OldNameItem* item = pGetOldNameItem(iRow);
        if (!item) return false;
        wCode = item->wCode;
        return true;
    }
    const C_StockNameTable* t = pGetStockNameTable();
    const T_StockNameRecord* r = t ? t->pGetRecordByKindRow(iKind, iRow) : nullptr;
    if (!r) return false;
    wCode = r->wCode;
    return true;
}

// Hands out the live row without taking the lock; the caller holds rLegacyRowsLock for as long as
// it uses the pointer.
C_CUR_STATUS* pGetKindRow(int32_t iKind, int32_t iRow) {
    if (iKind < 0 || iKind > 6 || !g_t.apKind[iKind]) return nullptr;
    return g_t.apKind[iKind]->pRow(iRow);
}

C_NEWTRADE_STATUS* pGetTradeRow(int32_t iKind, int32_t iRow) {
    // A kind without trade rows, a negative one included, gets kind 0's row here, whereas
    // pFindTradeRow answers null for it. The change also keeps the index below inside apTrade.
    if (!bHasTrade(iKind)) iKind = 0;
    return g_t.apTrade[iKind] ? g_t.apTrade[iKind]->pTyped(iRow) : nullptr;
}

C_NEWTRADE_STATUS* pFindTradeRow(uint16_t wCode, int32_t iKind) {
    if (!bHasTrade(iKind) || !g_t.apTrade[iKind]) return nullptr;
    return g_t.apTrade[iKind]->pTyped(iFindKindRow(wCode, iKind));
}

C_NEW_CUR_STATUS* pFindRow0(uint16_t wCode) { return pTypedRow<C_NEW_CUR_STATUS>(0, wCode); }
C_OTC_CUR_STATUS* pFindRow1(uint16_t wCode) { return pTypedRow<C_OTC_CUR_STATUS>(1, wCode); }
C_SUBS_CUR_STATUS* pFindRow2(uint16_t wCode) { return pTypedRow<C_SUBS_CUR_STATUS>(2, wCode); }
C_TDR_CUR_STATUS* pFindRow5(uint16_t wCode) { return pTypedRow<C_TDR_CUR_STATUS>(5, wCode); }
C_TIGER_CUR_STATUS* pFindRow6(uint16_t wCode) { return pTypedRow<C_TIGER_CUR_STATUS>(6, wCode); }

T_OcsStatus* pGetOcsRow(int32_t iRow) {
    if (iRow < 0 || static_cast<size_t>(iRow) >= g_t.vOcs.size()) return nullptr;
    return &g_t.vOcs[static_cast<size_t>(iRow)];
}

C_STK_CUR_STATUS& rLatestTrade() { return g_tLatest; }

std::recursive_mutex& rLegacyRowsLock() { return g_csRows; }

// Copies at most iMax bytes and returns how many were written, 0 for a missing row. Kind 1 with
// iMax 80 gives the 76-byte record and the first 4 bytes of its extension; with 86 or more it
// gives all 86.
int32_t iCopyKindRow(int32_t iKind, int32_t iRow, uint8_t* pOut, int32_t iMax) {
    if (!pOut || iMax <= 0) return 0;
    std::lock_guard<std::recursive_mutex> h(g_csRows);
    if (iKind == 112) {
        const T_OcsStatus* r = pGetOcsRow(iRow);
        if (!r) return 0;
        const int32_t n = iMax < static_cast<int32_t>(sizeof *r) ? iMax : static_cast<int32_t>(sizeof *r);
        std::memcpy(pOut, r, static_cast<size_t>(n));
        return n;
    }
    C_CUR_STATUS* r = pGetKindRow(iKind, iRow);
    if (!r) return 0;
    // The record, then the extension the object keeps behind it.
    int32_t n = iMax < static_cast<int32_t>(sizeof(T_CUR_STATUS)) ? iMax : static_cast<int32_t>(sizeof(T_CUR_STATUS));
    std::memcpy(pOut, &r->rRecord(), static_cast<size_t>(n));
    // The extension is copied from pExt and not by reading on past the record, so the output has
    // no gap between the two whatever the object's layout.
    if (const uint8_t* pExt = r->pExt(); pExt && n < iMax) {
        const int32_t e = iMax - n < r->iExtBytes() ? iMax - n : r->iExtBytes();
        std::memcpy(pOut + n, pExt, static_cast<size_t>(e));
        n += e;
    }
    return n;
}

// Copies under the lock, so the caller can read the result after the lock is released. The
// extension is not included.
bool bCopyTradeRecord(int32_t iKind, int32_t iRow, T_CUR_STATUS& rOut) {
    std::lock_guard<std::recursive_mutex> h(g_csRows);
    const C_NEWTRADE_STATUS* r = pGetTradeRow(iKind, iRow);
    if (!r) return false;
    rOut = r->rRecord();
    return true;
}

bool bCopyKindRecord(int32_t iKind, int32_t iRow, T_CUR_STATUS& rOut) {
    std::lock_guard<std::recursive_mutex> h(g_csRows);
    const C_CUR_STATUS* r = pGetKindRow(iKind, iRow);
    if (!r) return false;
    rOut = r->rRecord();
    return true;
}

void vCopyLatestTrade(T_CUR_STATUS& rOut) {
    std::lock_guard<std::recursive_mutex> h(g_csRows);
    rOut = g_tLatest.rRecord();
}

// The view holds pointers into the live tables, not copies. They outlast the lock taken here but
// not the table: vFreeKindTable or a new bCreateKindTable for the kind ends them.
bool bDescribeKindTable(int32_t iKind, T_KindTableView& v) {
    std::lock_guard<std::recursive_mutex> h(g_csRows);
    v = T_KindTableView();
    if (iKind == 112) {
        if (g_t.vOcs.empty()) return false;
        v.iRows = v.iBlockRows = static_cast<int32_t>(g_t.vOcs.size());
        v.iStride = v.iRowBytes = static_cast<int32_t>(sizeof(T_OcsStatus));
        v.vpBlocks.push_back(reinterpret_cast<const uint8_t*>(g_t.vOcs.data()));
        return true;
    }
    if (iKind < 0 || iKind > 6 || !g_t.apKind[iKind]) return false;
    g_t.apKind[iKind]->vDescribe(v);
    return true;
}

// Life cycle.

void vFreeKindTable(int32_t iKind) {
    std::lock_guard<std::recursive_mutex> h(g_csRows);
    if (iKind >= 0 && iKind <= 6) {
        g_t.apKind[iKind].reset();
        g_t.apTrade[iKind].reset();
    } else if (iKind == 112) {
        g_t.vOcs.clear();
        g_t.vOcs.shrink_to_fit();
        g_t.bOcs = false;
    } else if (iKind == 101) {
        // The shared pointer is cleared before the store is destroyed, so it is not left pointing
        // at freed memory.
        vSetOptionStore(nullptr);
        g_t.pOptions.reset();
    }
}

// Replaces the kind's table with a new zeroed one; the old rows are gone even when the new table
// cannot be made, and pointers to them end here. Kind 101 is a store and needs no row count.
bool bCreateKindTable(int32_t iKind) {
    std::lock_guard<std::recursive_mutex> h(g_csRows);
    if (iKind > 112 || iKind < 0) return false;
    vFreeKindTable(iKind);
    try {
        if (iKind == 101) {
            // A LAN client keeps only what its screens subscribe.
            g_t.pOptions = std::make_unique<C_OptionQuoteStore>(bLegacyDataWriter());
            vSetOptionStore(g_t.pOptions.get());
            return true;
        }
        if (iKind > 6 && iKind != 112) return false;
        const int32_t rows = iGetOldKindCount(iKind);
        if (rows <= 0) return iKind == 112 && g_t.bOcs;
        switch (iKind) {
            case 0: g_t.apKind[0] = std::make_unique<C_KindTable<C_NEW_CUR_STATUS>>(rows, kBlockRows0); break;
            case 1: g_t.apKind[1] = std::make_unique<C_KindTable<C_OTC_CUR_STATUS>>(rows, kBlockRows1); break;
            case 2: g_t.apKind[2] = std::make_unique<C_KindTable<C_SUBS_CUR_STATUS>>(rows, kBlockRows2); break;
            case 3: g_t.apKind[3] = std::make_unique<C_KindTable<C_TWI_CUR_STATUS>>(rows, 0); break;
            case 4: g_t.apKind[4] = std::make_unique<C_KindTable<C_TFE_CUR_STATUS>>(rows, 0); break;
            case 5: g_t.apKind[5] = std::make_unique<C_KindTable<C_TDR_CUR_STATUS>>(rows, 0); break;
            case 6: g_t.apKind[6] = std::make_unique<C_KindTable<C_TIGER_CUR_STATUS>>(rows, 0); break;
            case 112:
                g_t.vOcs.assign(static_cast<size_t>(rows), T_OcsStatus{});
                g_t.bOcs = true;
                return true;
        }
        // vSaveKindTable relies on this table having the main table's row count and uses its rows
        // without a null check.
        if (bHasTrade(iKind)) g_t.apTrade[iKind] = std::make_unique<C_KindTable<C_NEWTRADE_STATUS>>(rows, 0);
    } catch (const std::bad_alloc&) {
        // The main table may already exist when the trade table runs out of memory; both are
        // dropped so that a kind never stays half built.
        vFreeKindTable(iKind);
        iBugOut(0, "[LegacyData] no memory for the tables of kind %d", iKind);
        return false;
    }
    return true;
}

// Creates the tables but loads no rows. Fails when neither name list loads; otherwise one created
// table is enough for true.
bool bBuildCurTables() {
    g_t.pFlags = std::make_unique<C_StockFlags>();
    vSetNameTableFolder(sLegacyDataPath());
    const bool names = bLoadStockNameTables();
    const bool old = bLoadOldNameList(sLegacyDataPath());
    if (!names && !old) return false;
    bool any = false;
    // The call stands left of ||, so an earlier success does not keep the later kinds from being
    // created.
    for (int32_t k : {112, 101, 6, 5, 4, 3, 2, 1, 0}) any = bCreateKindTable(k) || any;
    return any;
}

void vFreeCurTables() {
    for (int32_t k : {0, 1, 2, 3, 4, 5, 6, 101, 112}) vFreeKindTable(k);
    g_t.pFlags.reset();
    vFreeNameTables();
    vFreeOldNameList();
}

namespace {

// Expects the caller to hold the rows' lock. Rows stored before a failed read keep their new
// values although the answer is false.
bool bLoadOcs() {
    if (g_t.vOcs.empty()) return false;
    const int fd = iOpenFile(sPath(kOcsFile), O_RDONLY);
    if (fd < 0) return false;
    const int32_t len = iFileLength(fd);
    // The file must be a whole number of 73-byte records: 730 bytes give 10, while 740 give 0 and
    // the load fails.
    const int32_t n = len > 0 && len % 73 == 0 ? len / 73 : 0;
    bool ok = n >= 1;
    for (int32_t i = 0; ok && i < n; ++i) {
        T_OcsStatus r;
        if (!bReadOcsStatus(fd, r)) {
            ok = false;
            break;
        }
        // In the file this word is the code, zero-extended, so its low 16 bits are enough to find
        // the row.
        T_OcsStatus* row = pGetOcsRow(iFindOldNameRowByCodeWord(static_cast<uint16_t>(r.dwChangeMask)));
        if (!row) continue;
        // Cleared before the copy; otherwise the code would look like change bits in the row.
        r.dwChangeMask = 0;
        *row = r;
    }
    iCloseFile(fd);
    return ok;
}

}  // namespace

// Fills the kind's rows from its main file and, where it has them, the extension and trade files.
// The table must exist already. Records are matched to rows by code, so the file's order need not
// be that of the name table.
bool bLoadKindTable(int32_t iKind) {
    std::lock_guard<std::recursive_mutex> h(g_csRows);
    if (iKind == 112) return bLoadOcs();
    if (iKind < 0 || iKind > 6 || !g_t.apKind[iKind]) return false;
    I_KindTable& table = *g_t.apKind[iKind];
    const T_KindFiles& f = kFiles[iKind];
    const int fd = iOpenFile(sPath(f.pszMain), O_RDONLY);
    if (fd < 0) return false;
    const int32_t len = iFileLength(fd);
    int32_t size = f.iRecord;
    bool bare = false, codeFirst = false;
    // Two other layouts are tried when the usual size does not fit. Kind 1 may have bare 76-byte
    // records: 7600 bytes are no multiple of 86 but make 100 of these. Kind 3 may have a 2-byte
    // code ahead of each record, 2 + 82 = 84, so 840 bytes make 10.
    if (len < 0 || len % size != 0) {
        if (iKind == 1 && len % 76 == 0) {
            size = 76;
            bare = true;
        } else if (iKind == 3 && len % 84 == 0) {
            size = 84;
            codeFirst = true;
        } else {
            iCloseFile(fd);
            iBugOut(0, "[LegacyData] %s: a length of %d fits no record size", f.pszMain, len);
            return false;
        }
    }
    const int32_t n = len / size;
    // An empty file passes the size test, as 0 divides by anything, and is refused here without a
    // message.
    if (n < 1) {
        iCloseFile(fd);
        return false;
    }
    const int ext = f.pszExt ? iOpenFile(sPath(f.pszExt), O_RDONLY) : -1;
    const int trade = f.pszTrade ? iOpenFile(sPath(f.pszTrade), O_RDONLY) : -1;
    // One step per main record: the side files' records stay paired with
    // theirs even when a commodity left the name table, and a short side
    // file gives zeros rather than stopping the load.
    std::unique_ptr<C_CUR_STATUS> rec = table.pMake();
    C_NEWTRADE_STATUS tr;
    bool ok = true;
    for (int32_t i = 0; i < n; ++i) {
        uint16_t code = 0;
        bool read;
        // The code lies ahead of the record, so it has to be read first; && keeps that order.
        if (codeFirst) read = bReadExact(fd, &code, 2) && rec->bReadWithExt(fd);
        else read = bare ? rec->bReadRecord(fd) : rec->bReadWithExt(fd);
        if (!read) {
            ok = false;
            break;
        }
        // Puts the leading code where the other layouts have it, so the next line serves all of
        // them.
        if (codeFirst) rec->wChangeMask = code;
        code = rec->wChangeMask;
        if (f.pszExt) {
            vReadSide(ext, rec->pExt(), rec->iExtBytes());
            // The extension file holds the code in this word too; it must not reach the row as a
            // change mask.
            rec->vSetExtMask(0);
        }
        if (f.pszTrade) {
            vReadSide(trade, tr.pExt(), tr.iExtBytes());
            tr.vSetExtMask(0);
        }
        const int32_t row = iFindKindRow(code, iKind);
        C_CUR_STATUS* dst = table.pRow(row);
        // The commodity is no longer in the name table. Its side records were read above, so
        // skipping here does not shift the pairing.
        if (!dst) continue;
        // Has to come before vCopyFrom, which takes the mask along with the record.
        rec->wChangeMask = 0;
        dst->vCopyFrom(*rec);
        if (bare) dst->vClear();
        // Just the 14-byte extension of tr comes from the file. Its 76-byte record was never
        // filled, so the trade row's record becomes zeros.
        if (C_NEWTRADE_STATUS* t = f.pszTrade ? pGetTradeRow(iKind, row) : nullptr) t->vCopyFrom(tr);
    }
    iCloseFile(fd);
    if (ext >= 0) iCloseFile(ext);
    if (trade >= 0) iCloseFile(trade);
    // Rows copied before the short record keep their values, but the kind gets no flags array.
    if (!ok) {
        iBugOut(0, "[LegacyData] %s ends inside a record", f.pszMain);
        return false;
    }
    // Gives the kind a zeroed flags array, so vLoadStockFlags has to run after this load: earlier
    // it would find no array to fill, and a later reload of the kind wipes its flags.
    if (g_t.pFlags) g_t.pFlags->vAllocate(iKind, table.iRows());
    return true;
}

bool bLoadAllTables() {
    bool all = true;
    // A kind that fails turns the answer false, yet the remaining ones are still loaded, because
    // the call stands before &&.
    for (int32_t k : {112, 6, 5, 4, 3, 2, 1, 0}) all = bLoadKindTable(k) && all;
    return all;
}

void vSaveKindTable(int32_t iKind) {
    // The file's bytes are built under the rows' lock, written after it.
    std::unique_lock<std::recursive_mutex> h(g_csRows);
    // Without the writer role nothing is saved, so the files are left as they are.
    if (!bLegacyDataWriter() || iKind < 0 || iKind > 6 || !g_t.apKind[iKind]) return;
    I_KindTable& table = *g_t.apKind[iKind];
    const T_KindFiles& f = kFiles[iKind];
    const int32_t rows = table.iRows();
    std::string main, ext, trade;
    for (int32_t i = 0; i < rows; ++i) {
        C_CUR_STATUS* r = table.pRow(i);
        uint16_t code = 0;
        bKindRowCode(iKind, i, code);
        // The code word goes in a copy; the row's mask is never touched.
        T_CUR_STATUS out = r->rRecord();
        out.wChangeMask = code;
        vAppend(main, &out, sizeof out);
        // Adds nothing for kinds 0 and 5, whose iExtSize is 0; their extension goes to its own
        // file below.
        vAppend(main, r->pExt(), static_cast<size_t>(r->iExtSize()));
        if (f.pszExt) {
            T_NewCurExt e;
            std::memcpy(&e, r->pExt(), sizeof e);
            // This copy gets the code as well, in the word that collects extension changes in
            // memory.
            e.wExtMask = code;
            vAppend(ext, &e, sizeof e);
        }
        if (f.pszTrade) {
            C_NEWTRADE_STATUS* t = pGetTradeRow(iKind, i);
            // No code is put in here: a trade record belongs to the main record at the same
            // position, which is the pairing bLoadKindTable reads by.
            vAppend(trade, t->pExt(), static_cast<size_t>(t->iExtBytes()));
        }
    }
    // Released before the disk is touched, so a slow write does not hold up those who need the
    // rows.
    h.unlock();
    vWrite(f.pszMain, main);
    if (f.pszTrade) vWrite(f.pszTrade, trade);
    if (f.pszExt) vWrite(f.pszExt, ext);
}

void vSaveOcsTable() {
    std::unique_lock<std::recursive_mutex> h(g_csRows);
    if (!bLegacyDataWriter() || g_t.vOcs.empty()) return;
    std::string out;
    for (size_t i = 0; i < g_t.vOcs.size(); ++i) {
        T_OcsStatus r = g_t.vOcs[i];
        uint16_t code = 0;
        bKindRowCode(112, static_cast<int32_t>(i), code);
        // Widens the 16-bit code to the 32-bit word that bLoadOcs narrows again.
        r.dwChangeMask = code;
        vAppend(out, &r, sizeof r);
    }
    h.unlock();
    vWrite(kOcsFile, out);
}

void vSaveAllTables() {
    if (!bLegacyDataWriter()) return;
    vSaveBest5Store();
    for (int32_t k = 0; k <= 6; ++k) vSaveKindTable(k);
    vSaveOcsTable();
    if (g_t.pOptions) g_t.pOptions->bSave();
    if (g_t.pFlags) vSaveStockFlags();
}

// Reference files.

bool bLoadRefFiles() {
    std::lock_guard<std::recursive_mutex> h(g_csRows);
    bool all = true;
    for (int32_t k : {6, 5, 2, 1, 0}) {
        std::string bytes;
        C_CUR_STATUS* any = pGetKindRow(k, 0);
        if (!any || !bReadWholeFile(sPath(kFiles[k].pszRef), bytes) || bytes.empty() ||
            bytes.size() % sizeof(T_RefRecord) != 0) {
            all = false;
            continue;
        }
        for (size_t at = 0; at < bytes.size(); at += sizeof(T_RefRecord)) {
            T_RefRecord r;
            std::memcpy(&r, bytes.data() + at, sizeof r);
            // Just the first bytes of the record are replaced, from lYestVolume on; the later
            // fields, the change mask and the extension stay. A code without a row is passed over.
            if (C_CUR_STATUS* row = pGetKindRow(k, iFindKindRow(r.wCode, k)))
                std::memcpy(&row->rRecord(), r.abRecord, sizeof r.abRecord);
        }
    }
    return all;
}

void vSaveRefFiles() {
    if (!bLegacyDataWriter()) return;
    // Kind 6 is not written here, although bLoadRefFiles reads a reference file for it.
    for (int32_t k : {0, 1, 2, 5}) {
        if (!g_t.apKind[k]) continue;
        std::string out;
        std::unique_lock<std::recursive_mutex> h(g_csRows);
        for (int32_t i = 0; i < g_t.apKind[k]->iRows(); ++i) {
            T_RefRecord r{};
            uint16_t code = 0;
            bKindRowCode(k, i, code);
            r.wCode = code;
            std::memcpy(r.abRecord, &g_t.apKind[k]->pRow(i)->rRecord(), sizeof r.abRecord);
            vAppend(out, &r, sizeof r);
        }
        h.unlock();
        vWrite(kFiles[k].pszRef, out);
    }
}

// Stock flags file.

void vLoadStockFlags() {
    C_StockFlags* flags = g_t.pFlags.get();
    std::string bytes;
    if (!flags || !bReadWholeFile(sPath(kFlagFile), bytes) || bytes.size() < 2) return;
    uint16_t entries = 0;
    std::memcpy(&entries, bytes.data(), 2);
    if (entries < 1 || entries > 8) {
        iBugOut(0, "[LegacyData] %s: %d directory entries, ignored", kFlagFile, entries);
        return;
    }
    if (bytes.size() < 2 + entries * sizeof(T_StockFlagDirEntry)) return;
    for (uint16_t e = 0; e < entries; ++e) {
        T_StockFlagDirEntry d;
        std::memcpy(&d, bytes.data() + 2 + e * sizeof d, sizeof d);
        // The sum is made in 64 bits: an offset of 0xFFFFFFFF with one entry would wrap to 2 in 32
        // bits and pass the test.
        if (d.wKind > 7 || bytes.size() < static_cast<uint64_t>(d.dwOffset) + 3ull * d.wCount) {
            iBugOut(0, "[LegacyData] %s: a bad directory entry; every flag is cleared", kFlagFile);
            // Flags set from earlier directory entries go too, so a damaged file does not leave a
            // part of its flags behind.
            flags->vZeroAll();
            return;
        }
        uint8_t* p = flags->pFlags(d.wKind);
        // For a kind without a flags array p is null and n is 0, so the row test below leaves the
        // loop before p is used.
        const int32_t n = flags->iCount(d.wKind);
        for (uint16_t i = 0; i < d.wCount; ++i) {
            T_StockFlagEntry f;
            std::memcpy(&f, bytes.data() + d.dwOffset + 3u * i, sizeof f);
            const int32_t row = iFindKindRow(f.wCode, d.wKind);
            if (row < 0 || row >= n) break;
            p[row] = f.byFlag;
        }
    }
}

void vSaveStockFlags() {
    C_StockFlags* flags = g_t.pFlags.get();
    if (!bLegacyDataWriter() || !flags) return;
    T_StockFlagHeader h{};
    h.wEntries = 8;
    std::string body;
    // Offsets count from the start of the file, so the first kind's entries begin right behind the
    // header. With two flagged rows in kind 0, kind 1 starts 6 bytes further on.
    uint32_t offset = sizeof h;
    for (uint16_t k = 0; k < 8; ++k) {
        uint16_t count = 0;
        const uint8_t* p = flags->pFlags(k);
        for (int32_t row = 0; p && row < flags->iCount(k); ++row) {
            // Zero flags are left out of the file; vAllocate's zeroed array stands for them at the
            // next load.
            if (!p[row]) continue;
            uint16_t code = 0;
            bKindRowCode(k, row, code);
            const T_StockFlagEntry f{code, p[row]};
            vAppend(body, &f, sizeof f);
            ++count;
        }
        // A kind without flags still gets its directory entry, with a count of 0, because the
        // header has all eight.
        h.at[k] = {k, count, offset};
        offset += 3u * count;
    }
    std::string out;
    vAppend(out, &h, sizeof h);
    out += body;
    vWrite(kFlagFile, out);
}

// Groups 5 to 8 save one set of files each and a negative group saves all four sets in this order;
// other numbers do nothing.
void vSaveGroup(int32_t iGroup) {
    if (!bLegacyDataWriter()) return;
    if (iGroup == 5 || iGroup < 0) vSaveRefFiles();
    if (iGroup == 6 || iGroup < 0) vSaveAllTables();
    if (iGroup == 7 || iGroup < 0) vSaveStatFiles();
    if (iGroup == 8 || iGroup < 0) vSaveSectorVolume(sPath("CVS_KVOL.DAT"));
}
