/*
 * Describes a futures status row as a list of named items that screens and data sets can read. The
 * constructor turns each entry of one field table into an integer, text or trading-hours item, and
 * each item finds the row through the data object it is handed. Names and input codes are built by
 * two rule functions given to the constructor, so a view can bring its own while sharing the rest.
 * They take the caller's key besides the row, because only the key tells a near or far pseudo
 * month. Trading hours come from a separate table fetched from the kernel on first use.
 */
#include "markets/futures/RouteIndexCurStatusStructInfo.h"

#include "decode/FutOpenCloseTable.h"
#include "kernel/FutureRow.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/LittleEndian.h"
#include "foundation/StockInfoKeys.h"
#include "kernel/MisQuoteRecord.h"
#include "markets/futures/RouteIndexCurStatusData.h"
#include "markets/futures/RouteIndexKernel.h"
#include "platform/Big5.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace N_ApKernel::N_Kernel {

namespace {

// Indexed by month minus 1: month 3 gives H, month 12 gives Z.
constexpr char kMonthLetters[] = "FGHJKMNQUVXZ";
constexpr size_t kNameMax = 31;

using N_LittleEndian::i32;

// The length is bounded by the field, as a text that fills it has no terminating zero.
std::string sRouteText(const uint8_t* p, size_t uMax) { return std::string(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), uMax)); }

// The position comes from the Big5 helper instead of a plain byte count, since a Big5 character
// may take two bytes and must not be halved.
std::string sCut(std::string s) {
    s.resize(N_Platform::uBig5CutPos(s, kNameMax));
    return s;
}

// Null for a null pointer as well as for a data object of another class; the items then answer 0
// or an empty text.
const uint8_t* pRouteRowOf(N_ApKernel::T_Data* p) {
    auto* d = dynamic_cast<T_RouteIndexCurStatusData*>(p);
    return d ? d->m_pRow : nullptr;
}

// Compares the row's kind byte and its code word, low byte first, and takes the first match. The
// month plays no part, so all months of a product share one entry. The result points into the
// caller's table.
const T_FutureNameRow* pNameRow(const uint8_t* r, const T_FutureNameTable* pNames) {
    if (!pNames) return nullptr;
    const uint16_t wCode = static_cast<uint16_t>(r[1] | r[2] << 8);
    for (const T_FutureNameRow& n : *pNames)
        if (n.byKind == r[3] && n.wCode == wCode) return &n;
    return nullptr;
}

// Tells how the bytes at iAt are read: four bytes as they are, one byte, four bytes as a shifted
// time, or one byte with a flag for the decimals.
enum E_RouteKind { FK_INT32, FK_BYTE, FK_TIME, FK_DECIMALS };

struct T_RouteField {
    const char* pszName;
    int32_t iAt;  // -1: not a row value
    E_RouteKind eKind;
};

// The position in this table is the item number, so an entry put in the middle shifts the index
// constants below and the literal 50 in the constructor.
const T_RouteField kRouteFields[C_RouteIndexCurStatusStructInfo::kFieldCount] = {
    {"名稱", -1, FK_INT32},          {"代碼", -1, FK_INT32},          {"輸入碼", -1, FK_INT32},
    {"開盤價", N_FutureRow::iValueAt(MF_OPEN), FK_INT32},        {"最高價", N_FutureRow::iValueAt(MF_HIGH), FK_INT32},        {"最低價", N_FutureRow::iValueAt(MF_LOW), FK_INT32},
    {"成交價", N_FutureRow::iValueAt(MF_PRICE), FK_INT32},        {"現成交量", N_FutureRow::iValueAt(MF_VOLUME), FK_INT32},      {"總成交量", N_FutureRow::iValueAt(MF_TOTAL_VOLUME), FK_INT32},
    {"總成交筆", N_FutureRow::iValueAt(MF_TOTAL_TRADES), FK_INT32},     {"參考價", N_FutureRow::iValueAt(MF_REFERENCE), FK_INT32},        {"漲停價", N_FutureRow::iValueAt(MF_LIMIT_UP), FK_INT32},
    {"跌停價", N_FutureRow::iValueAt(MF_LIMIT_DOWN), FK_INT32},        {"委買價一", N_FutureRow::iValueAt(MF_BID1), FK_INT32},      {"委買價二", N_FutureRow::iValueAt(MF_BID1 + 1), FK_INT32},
    {"委買價三", N_FutureRow::iValueAt(MF_BID1 + 2), FK_INT32},      {"委買價四", N_FutureRow::iValueAt(MF_BID1 + 3), FK_INT32},      {"委買價五", N_FutureRow::iValueAt(MF_BID1 + 4), FK_INT32},
    {"委買量一", N_FutureRow::iValueAt(MF_BID_VOL1), FK_INT32},      {"委買量二", N_FutureRow::iValueAt(MF_BID_VOL1 + 1), FK_INT32},      {"委買量三", N_FutureRow::iValueAt(MF_BID_VOL1 + 2), FK_INT32},
    {"委買量四", N_FutureRow::iValueAt(MF_BID_VOL1 + 3), FK_INT32},      {"委買量五", N_FutureRow::iValueAt(MF_BID_VOL1 + 4), FK_INT32},      {"委賣價一", N_FutureRow::iValueAt(MF_ASK1), FK_INT32},
    {"委賣價二", N_FutureRow::iValueAt(MF_ASK1 + 1), FK_INT32},      {"委賣價三", N_FutureRow::iValueAt(MF_ASK1 + 2), FK_INT32},      {"委賣價四", N_FutureRow::iValueAt(MF_ASK1 + 3), FK_INT32},
    {"委賣價五", N_FutureRow::iValueAt(MF_ASK1 + 4), FK_INT32},     {"委賣量一", N_FutureRow::iValueAt(MF_ASK_VOL1), FK_INT32},     {"委賣量二", N_FutureRow::iValueAt(MF_ASK_VOL1 + 1), FK_INT32},
    {"委賣量三", N_FutureRow::iValueAt(MF_ASK_VOL1 + 2), FK_INT32},     {"委賣量四", N_FutureRow::iValueAt(MF_ASK_VOL1 + 3), FK_INT32},     {"委賣量五", N_FutureRow::iValueAt(MF_ASK_VOL1 + 4), FK_INT32},
    {"總委買筆", N_FutureRow::iValueAt(MF_TOTAL_BID_COUNT), FK_INT32},     {"總委買量", N_FutureRow::iValueAt(MF_TOTAL_BID_VOLUME), FK_INT32},     {"總委賣筆", N_FutureRow::iValueAt(MF_TOTAL_ASK_COUNT), FK_INT32},
    {"總委賣量", N_FutureRow::iValueAt(MF_TOTAL_ASK_VOLUME), FK_INT32},     {"總買進成交筆", N_FutureRow::iValueAt(MF_BUY_TRADES), FK_INT32}, {"總賣出成交筆", N_FutureRow::iValueAt(MF_SELL_TRADES), FK_INT32},
    {"結算價", N_FutureRow::iValueAt(MF_SETTLEMENT), FK_INT32},       {"未平倉量", N_FutureRow::iValueAt(MF_OPEN_INTEREST), FK_INT32},     {"最後成交時間", N_FutureRow::iValueAt(MF_LAST_TIME), FK_TIME},
    {"交易日月份", N_FutureRow::kTradeMonth, FK_BYTE},    {"交易日日期", N_FutureRow::kTradeDay, FK_BYTE},    {"前交易日月份", N_FutureRow::kPrevMonth, FK_BYTE},
    {"前交易日日期", N_FutureRow::kPrevDay, FK_BYTE},  {"前交易日參考價", N_FutureRow::kPrevReference, FK_INT32}, {"當期最高價", N_FutureRow::iValueAt(MF_PERIOD_HIGH), FK_INT32},
    {"當期最低價", N_FutureRow::iValueAt(MF_PERIOD_LOW), FK_INT32},   {"小數位數", N_FutureRow::kDecimals, FK_DECIMALS},  {"到期日", N_FutureRow::kStatus, FK_BYTE},
    {"開收盤時間", -1, FK_INT32},    {"衍生委買價", N_FutureRow::kDerived, FK_INT32},   {"衍生委買量", N_FutureRow::kDerived + 4, FK_INT32},
    {"衍生委賣價", N_FutureRow::kDerived + 8, FK_INT32},   {"衍生委賣量", N_FutureRow::kDerived + 12, FK_INT32},   {"期交所ID", -1, FK_INT32},
};

// These are the entries with iAt -1. The constructor must give each its own item class, because
// T_RouteIntItem would read before the start of the row. A new entry with -1 needs the same care.
constexpr int kRouteName = 0, kRouteCode = 1, kRouteInputCode = 2, kTradingHours = 51, kExchangeId = 56;

struct T_RouteIntItem : N_ApKernel::T_StructItemPrepareTableInt32 {
    T_RouteIntItem(const T_RouteField& f, const char* pszType) : T_StructItemPrepareTableInt32(f.pszName, pszType), m_f(f) {}

    // Reads the row without locking, so the caller should hold the data object's record lock
    // against the store's thread.
    int32_t iGetInt32(N_ApKernel::T_Data* pData) override {
        const uint8_t* r = pRouteRowOf(pData);
        if (!r) return 0;
        switch (m_f.eKind) {
        case FK_BYTE: return r[m_f.iAt];
        case FK_TIME: {
            // A stored trade time answers 46800 less; 46799 or less is none.
            const int32_t t = i32(r, m_f.iAt);
            // A stored 50400 answers 3600.
            return t > 46799 ? t - 46800 : 0;
        }
        // Bit 3 says that the low three bits hold a count: 0x0B gives 3, while 0x03 lacks the flag
        // and gives the default 2.
        case FK_DECIMALS: return (r[m_f.iAt] & 0x08) ? (r[m_f.iAt] & 7) : 2;
        default: return i32(r, m_f.iAt);
        }
    }
    // The format argument is ignored: prices come out as raw integers with no decimal point.
    std::string sGetString(N_ApKernel::T_Data* pData, const std::string&) override {
        return std::to_string(iGetInt32(pData));
    }
    bool bUpdateColumn(N_ApKernel::T_Data* pData, C_DataSetTable* pTable) override {
        // The decimals column keeps the flag nibble as it lies in the row.
        if (m_f.eKind == FK_DECIMALS) {
            const uint8_t* r = pRouteRowOf(pData);
            // The two ways to read this item differ: for 0x0B the data set receives 11 and
            // iGetInt32 answers 3. A reader of the column has to test the flag itself.
            return bWriteToDataSet(r ? (r[m_f.iAt] & 0x0F) : 0, pTable);
        }
        return bWriteToDataSet(iGetInt32(pData), pTable);
    }

    T_RouteField m_f;
};

// Serves the four text entries. The layout owns its items, so the reference to it stays good as
// long as the item lives.
struct T_RouteTextItem : N_ApKernel::T_CurStatusStructItem {
    T_RouteTextItem(int iIndex, C_RouteIndexCurStatusStructInfo& rInfo)
        : T_CurStatusStructItem(kRouteFields[iIndex].pszName, N_ApKernel::kszTypeString), m_iIndex(iIndex), m_rInfo(rInfo) {}

    std::string sGetString(N_ApKernel::T_Data* pData, const std::string&) override {
        auto* d = dynamic_cast<T_RouteIndexCurStatusData*>(pData);
        const uint8_t* r = d ? d->m_pRow : nullptr;
        if (!r) return "";
        switch (m_iIndex) {
        case kRouteName: return m_rInfo.sName(d->m_tKey, r);
        case kRouteCode: return sRouteText(r + N_FutureRow::kCode, 11);
        case kRouteInputCode: return m_rInfo.sInputCode(d->m_tKey, r);
        // Only the exchange id is left here, given the indexes the constructor passes.
        default: return sRouteText(r + N_FutureRow::kExchangeId, 7);
        }
    }

    int m_iIndex;
    C_RouteIndexCurStatusStructInfo& m_rInfo;
};

struct T_RouteHoursItem : N_ApKernel::T_CurStatusStructItem {
    explicit T_RouteHoursItem(C_RouteIndexCurStatusStructInfo& rInfo)
        : T_CurStatusStructItem(kRouteFields[kTradingHours].pszName, N_ApKernel::kszTypeTable), m_rInfo(rInfo) {}

    void vGetTable(N_ApKernel::T_Data* pData, C_DataSetTable& tTable) override {
        if (tTable.pBody()) tTable.pBody()->vClear();
        C_DataSetTableRef ref(&tTable);
        // The columns are added before the early returns, so a contract without known hours still
        // yields a table with both columns and no rows.
        ref.bAddInt32Column("開盤時間");
        ref.bAddInt32Column("收盤時間");
        auto* d = dynamic_cast<T_RouteIndexCurStatusData*>(pData);
        L_FutOpenCloseTable* pTable = m_rInfo.pOpenCloseTable();
        if (!d || !pTable) return;
        const uint8_t* k = d->m_tKey.abyKey;
        // The first four key bytes, lowest first. The casts come before the shifts because a byte
        // of 128 or more shifted by 24 would not fit a signed int.
        const uint32_t dwKey = static_cast<uint32_t>(k[0]) | static_cast<uint32_t>(k[1]) << 8 |
                               static_cast<uint32_t>(k[2]) << 16 | static_cast<uint32_t>(k[3]) << 24;
        uint8_t a[kOpenCloseRecordMax];
        if (pTable->iFind(dwKey, a) == 0) return;
        C_DataSetRow tRow = tTable.tBegin();
        // The low three bits of byte 4 count the periods, each four bytes from offset 5 on. Seven
        // periods reach byte 32, so the buffer has to hold at least 33 bytes.
        for (int i = 0; i < (a[4] & 7); ++i) {
            const uint8_t* e = a + 5 + 4 * i;
            // Both times are minutes of the day, low byte first: 525 is 8 hours and 45 minutes,
            // thus 31500 seconds.
            const int32_t iOpen = (e[0] | e[1] << 8) / 60 * 3600 + (e[0] | e[1] << 8) % 60 * 60;
            int32_t iClose = (e[2] | e[3] << 8) / 60 * 3600 + (e[2] | e[3] << 8) % 60 * 60;
            // Opening at 54000 and closing at 18000 gives 104400, so closing minus opening remains
            // the length. Equal times are left as they are.
            if (iClose < iOpen) iClose += 86400;  // the period ends after midnight
            tRow.vAppendRow();
            tRow.tGetCell("開盤時間").vSetInt32(iOpen);
            tRow.tGetCell("收盤時間").vSetInt32(iClose);
        }
    }

    C_RouteIndexCurStatusStructInfo& m_rInfo;
};

}  // namespace

// The text belongs to the static field table and needs no freeing; an index outside the table
// gives an empty text.
const char* pszRouteIndexItemName(int i) {
    return i >= 0 && i < C_RouteIndexCurStatusStructInfo::kFieldCount ? kRouteFields[i].pszName : "";
}

// The -1 for a bad index is the same as for an item that has no place in the row, so one test
// covers both.
int32_t iRouteIndexItemAt(int i) { return i >= 0 && i < C_RouteIndexCurStatusStructInfo::kFieldCount ? kRouteFields[i].iAt : -1; }

// The month byte holds a year digit in the high nibble and the month in the low one. For 0x53 a
// product in the name table gets "03" appended, others "5-03". The row must not be null.
std::string sRouteIndexName(const T_StockInfoKeys& tKey, const uint8_t* r, const T_FutureNameTable* pNames) {
    const std::string sName = sRouteText(r + N_FutureRow::kName, 16);
    const uint8_t byMonth = r[0], byKeyMonth = tKey.abyKey[0];
    const int iMonth = byMonth & 0x0F, iYear = byMonth >> 4;
    char a[64];
    // Tested before the pseudo months, so a row without a month gets its bare name whatever the
    // key says.
    if (byMonth == 0) return sCut(sName);
    if (byKeyMonth == kNearPseudoMonth || byKeyMonth == kFarPseudoMonth) {
        std::snprintf(a, sizeof a, byKeyMonth == kNearPseudoMonth ? "%s近" : "%s遠", sName.c_str());
    } else if (pNameRow(r, pNames)) {
        if (iMonth < 1 || iMonth > 12) return sCut(sName);
        std::snprintf(a, sizeof a, "%s%02d", sName.c_str(), iMonth);
    } else {
        // Only month 0 is refused here, so nibbles 13 to 15 are printed, unlike in the branch
        // above.
        if (iMonth == 0) return sCut(sName);
        std::snprintf(a, sizeof a, "%s%d-%02d", sName.c_str(), iYear, iMonth);
    }
    return sCut(a);
}

// For month byte 0x53 a listed product with code ABC gives ".ABCH", without a year; an unlisted
// one gives "ABCH5". Near and far keys end in A and B for the first sort, in @N and @F for the
// second.
std::string sRouteIndexInputCode(const T_StockInfoKeys& tKey, const uint8_t* r, const T_FutureNameTable* pNames) {
    const uint8_t byMonth = r[0], byKeyMonth = tKey.abyKey[0];
    const int iMonth = byMonth & 0x0F, iYear = byMonth >> 4;
    const bool bNear = byKeyMonth == kNearPseudoMonth, bFar = byKeyMonth == kFarPseudoMonth;
    // Guards the index into the month letters; with a nibble of 0 or 13 to 15 the code stays
    // without a suffix.
    const bool bMonth = iMonth >= 1 && iMonth <= 12;
    std::string s;
    if (const T_FutureNameRow* n = pNameRow(r, pNames)) {
        const std::string sCode = sRouteText(reinterpret_cast<const uint8_t*>(n->szCode), sizeof n->szCode);
        // Without this a product lacking a code would answer a lone dot.
        if (sCode.empty()) return "";
        s = "." + sCode;
        if (byMonth == 0) return sCut(s);
        if (bNear) s += 'A';
        else if (bFar) s += 'B';
        else if (bMonth) s += kMonthLetters[iMonth - 1];
        return sCut(s);
    }
    s = sRouteText(r + N_FutureRow::kCode, 11);
    if (byMonth == 0) return sCut(s);
    if (bNear) s += "@N";
    else if (bFar) s += "@F";
    else if (bMonth) s += kMonthLetters[iMonth - 1] + std::to_string(iYear);
    return sCut(s);
}

namespace {
// The views' name: the plain text for month code 0, 近/遠 for pseudo keys,
// year digit and month for a month nibble within iLast.
std::string sViewName(const T_StockInfoKeys& tKey, const uint8_t* r, int iLast) {
    const std::string sName = sRouteText(r + N_FutureRow::kName, 16);
    const uint8_t byMonth = r[0], byKeyMonth = tKey.abyKey[0];
    const int iMonth = byMonth & 0x0F, iYear = byMonth >> 4;
    char a[64];
    // As in sRouteIndexName, a missing month outranks a pseudo key.
    if (byMonth == 0) return sCut(sName);
    if (byKeyMonth == kNearPseudoMonth || byKeyMonth == kFarPseudoMonth)
        std::snprintf(a, sizeof a, byKeyMonth == kNearPseudoMonth ? "%s近" : "%s遠", sName.c_str());
    else if (iMonth >= 1 && iMonth <= iLast)
        std::snprintf(a, sizeof a, "%s%1d-%02d", sName.c_str(), iYear, iMonth);
    else
        return sCut(sName);
    return sCut(a);
}
}  // namespace

// Month nibbles 13 to 15 fall back to the bare name. The unused parameter is there to fit the
// common rule signature.
std::string sTWIName(const T_StockInfoKeys& tKey, const uint8_t* r, const T_FutureNameTable*) {
    return sViewName(tKey, r, 12);
}

// 15 is the largest nibble, so any month but 0 is shown: 0x5D gives "5-13" here and the bare name
// in sTWIName.
std::string sInterFinanceName(const T_StockInfoKeys& tKey, const uint8_t* r, const T_FutureNameTable*) {
    return sViewName(tKey, r, 15);
}

std::string sInterFinanceInputCode(const T_StockInfoKeys& tKey, const uint8_t* r, const T_FutureNameTable*) {
    std::string s = r ? sRouteText(r + N_FutureRow::kCode, 11) : "";
    const uint8_t byKeyMonth = tKey.abyKey[0];
    // The row's code is taken as complete, and a pseudo key replaces its last two characters:
    // "ABCH5" becomes "ABC@N". A code of two characters or fewer is left alone, as nothing would
    // remain before the mark.
    if ((byKeyMonth == kNearPseudoMonth || byKeyMonth == kFarPseudoMonth) && s.size() > 2)
        s.replace(s.size() - 2, 2, byKeyMonth == kNearPseudoMonth ? "@N" : "@F");
    return s;
}

C_RouteIndexCurStatusStructInfo::C_RouteIndexCurStatusStructInfo(C_RouteIndexKernel* pKernel,
                                                                 const T_FutureNameTable* pNames)
    : C_RouteIndexCurStatusStructInfo(pKernel, pNames, kFieldCount, sRouteIndexName, sRouteIndexInputCode) {}

C_RouteIndexCurStatusStructInfo::C_RouteIndexCurStatusStructInfo(C_RouteIndexKernel* pKernel,
                                                                 const T_FutureNameTable* pNames, int iItems,
                                                                 T_NameRule fnName, T_NameRule fnInputCode)
    : m_pKernel(pKernel), m_fnName(fnName), m_fnInputCode(fnInputCode), m_pNames(pNames) {
    // A smaller iItems takes that many entries from the front, so a shorter layout keeps the same
    // item numbers; a larger one is capped at the table's size.
    for (int i = 0; i < iItems && i < kFieldCount; ++i) {
        std::unique_ptr<N_ApKernel::T_CurStatusStructItem> p;
        if (i == kRouteName || i == kRouteCode || i == kRouteInputCode || i == kExchangeId)
            p = std::make_unique<T_RouteTextItem>(i, *this);
        else if (i == kTradingHours)
            p = std::make_unique<T_RouteHoursItem>(*this);
        else
            p = std::make_unique<T_RouteIntItem>(kRouteFields[i], i == 50 ? "Int32 只顯示日" : N_ApKernel::kszTypeInt32);
        // The owner is set while p still holds the item; the move on the next line empties it.
        p->vSetOwner(this);
        iAddItem(std::move(p));
    }
}

// Fetched at first need and then kept; the table is borrowed from the kernel. A null answer is not
// remembered, so the next call asks again, and without a kernel the hours stay empty.
L_FutOpenCloseTable* C_RouteIndexCurStatusStructInfo::pOpenCloseTable() {
    if (!m_pOpenClose && m_pKernel) m_pOpenClose = m_pKernel->pGetOpenCloseTable();
    return m_pOpenClose;
}

}  // namespace N_ApKernel::N_Kernel
