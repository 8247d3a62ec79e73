/*
 * Turns an option's raw row into named values through a table of field descriptions: the
 * constructor makes one item object per description, and the item decodes the row when asked.
 * Numbers are read at a byte offset according to their kind, the name is put together from the
 * kernel's dynamic records, and the trading sessions become a table of their own. Text and session
 * items reach the kernel through a reference to the layout, so the layout has to outlive them. A
 * missing row gives zeros or the caller's default text.
 */
#include "markets/futures/OptionCurStatusStructInfo.h"

#include "decode/FutOpenCloseTable.h"
#include "kernel/FutureRow.h"
#include "decode/SecondsCount.h"
#include "foundation/BugOut.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/LittleEndian.h"
#include "kernel/DyCommodityTable.h"
#include "kernel/DyCurStatus.h"
#include "kernel/DyValue.h"
#include "kernel/MisQuoteRecord.h"
#include "markets/futures/OptionKernel.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

namespace N_ApKernel::N_Kernel {

namespace {

// Taken off a stored time before it is shown or cut into days. A stored time below it counts as no
// time: 50000 becomes 3200, while 40000 becomes 0 instead of a negative number.
constexpr int32_t kTimeShift = 46800;
constexpr const char* kOptionHoursDay = "交易日";
constexpr const char* kOptionHoursCount = "交易日盤別";
constexpr const char* kOptionHoursSameDay = "同日範圍";
constexpr const char* kOptionHoursOpen = "開盤時間";
constexpr const char* kOptionHoursClose = "收盤時間";

using N_LittleEndian::i32;

// The length is capped at uMax, so a field that fills its whole width without a terminating zero
// does not run on into the bytes behind it.
std::string sText(const uint8_t* p, size_t uMax) {
    return std::string(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), uMax));
}

// Null for a null pointer and for data of another type, so callers test the result before they
// touch the row.
T_OptionCurStatusData* pDataOf(N_ApKernel::T_Data* p) { return dynamic_cast<T_OptionCurStatusData*>(p); }

// The standard time text of a count of seconds since 1970, without its
// line end.
std::string sTimeText(int32_t iSeconds) {
    const time_t t = iSeconds;
    char sz[32] = {};
    tm tmUtc{};
    // A failed conversion leaves the zeroed buffer alone, and the caller gets an empty text.
    if (localtime_r(&t, &tmUtc)) asctime_r(&tmUtc, sz);
    std::string s(sz);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

// Tells T_IntItem how to decode the bytes at a field's offset. The kind is needed beside the
// offset because some fields share one: both decimal counts sit in the same byte, and the last
// trade time and the trade date start from the same stored value.
enum E_Kind { OK_ROW, OK_LAST_TIME, OK_TRADE_MONTH, OK_TRADE_DAY, OK_BYTE, OK_DECIMALS, OK_STRIKE_DECIMALS, OK_TRADE_DATE };

// One entry of kFields. The entry's position is the item's number, so inserting or moving an entry
// also means changing kFieldCount, kTradingHours and the three text positions below.
struct T_Field {
    const char* pszName;
    int32_t iAt;  // into the row; -1 for the text and table items
    E_Kind eKind;
};

// The row offsets are those of T_FutureRow (kernel/FutureRow.h).
const T_Field kFields[C_OptionCurStatusStructInfo::kFieldCount] = {
    {"名稱", -1, OK_ROW},           {"代碼", -1, OK_ROW},            {"輸入碼", -1, OK_ROW},
    {"開盤價", N_FutureRow::iValueAt(MF_OPEN), OK_ROW},         {"最高價", N_FutureRow::iValueAt(MF_HIGH), OK_ROW},          {"最低價", N_FutureRow::iValueAt(MF_LOW), OK_ROW},
    {"成交價", N_FutureRow::iValueAt(MF_PRICE), OK_ROW},         {"現成交量", N_FutureRow::iValueAt(MF_VOLUME), OK_ROW},        {"總成交量", N_FutureRow::iValueAt(MF_TOTAL_VOLUME), OK_ROW},
    {"總成交筆", N_FutureRow::iValueAt(MF_TOTAL_TRADES), OK_ROW},      {"參考價", N_FutureRow::iValueAt(MF_REFERENCE), OK_ROW},          {"漲停價", N_FutureRow::iValueAt(MF_LIMIT_UP), OK_ROW},
    {"跌停價", N_FutureRow::iValueAt(MF_LIMIT_DOWN), OK_ROW},         {"委買價一", N_FutureRow::iValueAt(MF_BID1), OK_ROW},        {"委買價二", N_FutureRow::iValueAt(MF_BID1 + 1), OK_ROW},
    {"委買價三", N_FutureRow::iValueAt(MF_BID1 + 2), OK_ROW},       {"委買價四", N_FutureRow::iValueAt(MF_BID1 + 3), OK_ROW},        {"委買價五", N_FutureRow::iValueAt(MF_BID1 + 4), OK_ROW},
    {"委買量一", N_FutureRow::iValueAt(MF_BID_VOL1), OK_ROW},       {"委買量二", N_FutureRow::iValueAt(MF_BID_VOL1 + 1), OK_ROW},        {"委買量三", N_FutureRow::iValueAt(MF_BID_VOL1 + 2), OK_ROW},
    {"委買量四", N_FutureRow::iValueAt(MF_BID_VOL1 + 3), OK_ROW},       {"委買量五", N_FutureRow::iValueAt(MF_BID_VOL1 + 4), OK_ROW},        {"委賣價一", N_FutureRow::iValueAt(MF_ASK1), OK_ROW},
    {"委賣價二", N_FutureRow::iValueAt(MF_ASK1 + 1), OK_ROW},       {"委賣價三", N_FutureRow::iValueAt(MF_ASK1 + 2), OK_ROW},        {"委賣價四", N_FutureRow::iValueAt(MF_ASK1 + 3), OK_ROW},
    {"委賣價五", N_FutureRow::iValueAt(MF_ASK1 + 4), OK_ROW},      {"委賣量一", N_FutureRow::iValueAt(MF_ASK_VOL1), OK_ROW},       {"委賣量二", N_FutureRow::iValueAt(MF_ASK_VOL1 + 1), OK_ROW},
    {"委賣量三", N_FutureRow::iValueAt(MF_ASK_VOL1 + 2), OK_ROW},      {"委賣量四", N_FutureRow::iValueAt(MF_ASK_VOL1 + 3), OK_ROW},       {"委賣量五", N_FutureRow::iValueAt(MF_ASK_VOL1 + 4), OK_ROW},
    {"總委買筆", N_FutureRow::iValueAt(MF_TOTAL_BID_COUNT), OK_ROW},      {"總委買量", N_FutureRow::iValueAt(MF_TOTAL_BID_VOLUME), OK_ROW},       {"總委賣筆", N_FutureRow::iValueAt(MF_TOTAL_ASK_COUNT), OK_ROW},
    {"總委賣量", N_FutureRow::iValueAt(MF_TOTAL_ASK_VOLUME), OK_ROW},      {"總買進成交筆", N_FutureRow::iValueAt(MF_BUY_TRADES), OK_ROW},   {"總賣出成交筆", N_FutureRow::iValueAt(MF_SELL_TRADES), OK_ROW},
    {"結算價", N_FutureRow::iValueAt(MF_SETTLEMENT), OK_ROW},        {"未平倉量", N_FutureRow::iValueAt(MF_OPEN_INTEREST), OK_ROW},       {"最後成交時間", N_FutureRow::iValueAt(MF_LAST_TIME), OK_LAST_TIME},
    {"交易日月份", N_FutureRow::kTradeMonth, OK_TRADE_MONTH}, {"交易日日期", N_FutureRow::kTradeDay, OK_TRADE_DAY}, {"當期最高價", N_FutureRow::iValueAt(MF_PERIOD_HIGH), OK_ROW},
    {"當期最低價", N_FutureRow::iValueAt(MF_PERIOD_LOW), OK_ROW},    {"小數位數", N_FutureRow::kDecimals, OK_DECIMALS},  {"履約價小數位數", N_FutureRow::kDecimals, OK_STRIKE_DECIMALS},
    {"歷史波動率", N_FutureRow::kNumber, OK_ROW},    {"到期日", N_FutureRow::kStatus, OK_BYTE},          {"開收盤時間", -1, OK_ROW},
    {"交易日", N_FutureRow::iValueAt(MF_LAST_TIME), OK_TRADE_DATE},  {"前交易日月份", N_FutureRow::kPrevMonth, OK_BYTE},  {"前交易日日期", N_FutureRow::kPrevDay, OK_BYTE},
    {"前開盤價", N_FutureRow::iPrevDayAt(kPrevOpen - MF_PREV_DAY0), OK_ROW},      {"前收盤價", N_FutureRow::iPrevDayAt(kPrevClose - MF_PREV_DAY0), OK_ROW},       {"前最高價", N_FutureRow::iPrevDayAt(kPrevHigh - MF_PREV_DAY0), OK_ROW},
    {"前最低價", N_FutureRow::iPrevDayAt(kPrevLow - MF_PREV_DAY0), OK_ROW},      {"前總量", N_FutureRow::iPrevDayAt(kPrevVolume - MF_PREV_DAY0), OK_ROW},
};

// Positions in kFields of the items whose value is text.
constexpr int kName = 0, kCode = 1, kInputCode = 2;

// A zero byte in the row means that the row has no date of its own, and the kernel's trade date
// steps in. Month and day fall back separately. iAt has to be one of the two date offsets, as
// anything other than the month's offset picks the day.
uint8_t byTradeByte(const T_OptionCurStatusData& d, int iAt) {
    const uint8_t by = d.m_pRow[iAt];
    if (by != 0 || !d.m_pTradeDate) return by;
    return d.m_pTradeDate[iAt == N_FutureRow::kTradeMonth ? 0 : 1];
}

// Gives the trade day as seconds. The last trade time supplies the year, month and day are
// replaced by the row's (or the kernel's) trade date, and the time of day is set to midnight
// before the shift is taken off.
int32_t iTradeDate(const T_OptionCurStatusData& d) {
    // The lower bound gives a row without a trade a valid time to split.
    const int32_t t = std::max(N_FutureRow::iValue(d.m_pRow, MF_LAST_TIME), kTimeShift);
    T_PacketDate tDate{};
    T_PacketTime tTime{};
    vSecondsToDateTime(t, tDate, tTime);
    tDate.byMonth = byTradeByte(d, N_FutureRow::kTradeMonth);
    tDate.byDay = byTradeByte(d, N_FutureRow::kTradeDay);
    return static_cast<int32_t>(lDateTimeToSeconds(tDate, T_PacketTime{}) - kTimeShift);
}

// A numeric item. It serves two readers: iGetInt32 gives the decoded value, and bUpdateColumn
// writes the snapshot cell, which differs from it for two kinds.
struct T_IntItem : N_ApKernel::T_StructItemPrepareTableInt32 {
    explicit T_IntItem(const T_Field& f) : T_StructItemPrepareTableInt32(f.pszName), m_f(f) {}

    int32_t iGetInt32(N_ApKernel::T_Data* pData) override {
        const T_OptionCurStatusData* d = pDataOf(pData);
        if (!d || !d->m_pRow) return 0;
        const uint8_t* r = d->m_pRow;
        // Read before the kind is looked at, so the field needs an offset of 0 or more. The
        // constructor keeps the entries at -1 away from this type.
        const uint8_t by = r[m_f.iAt];
        switch (m_f.eKind) {
        case OK_LAST_TIME: return i32(r, m_f.iAt) < kTimeShift ? 0 : i32(r, m_f.iAt) - kTimeShift;
        case OK_TRADE_MONTH:
        case OK_TRADE_DAY: return byTradeByte(*d, m_f.iAt);
        case OK_BYTE: return by;
        // Bit 3 says that the low three bits hold a count; without it the count is 2. The byte
        // 0x9B gives 3, and 0x03 gives 2 because the bit is missing.
        case OK_DECIMALS: return (by & 0x08) ? (by & 0x0F & 7) : 2;
        // The same scheme in the upper half of the byte, with 0 as the default: 0x9B gives 1, and
        // 0x1B gives 0.
        case OK_STRIKE_DECIMALS: return (by & 0x80) ? (by >> 4 & 7) : 0;
        case OK_TRADE_DATE: return iTradeDate(*d);
        default: return i32(r, m_f.iAt);
        }
    }
    bool bUpdateColumn(N_ApKernel::T_Data* pData, C_DataSetTable* pTable) override {
        const T_OptionCurStatusData* d = pDataOf(pData);
        const uint8_t* r = d ? d->m_pRow : nullptr;
        // The last trade time goes out as stored; 交易日 as the trade day.
        if (m_f.eKind == OK_LAST_TIME) return bWriteToDataSet(r ? i32(r, m_f.iAt) : 0, pTable);
        // The cell gets the day of the month alone, whereas iGetInt32 gives the whole date in
        // seconds.
        if (m_f.eKind == OK_TRADE_DATE) return bWriteToDataSet(r ? byTradeByte(*d, N_FutureRow::kTradeDay) : 0, pTable);
        return bWriteToDataSet(iGetInt32(pData), pTable);
    }

    T_Field m_f;
};

// The name, the code and the input code. The last two read the same bytes of the row; the name
// needs no row, just the key and the kernel's dynamic table.
struct T_TextItem : N_ApKernel::T_CurStatusStructItem {
    T_TextItem(int iIndex, C_OptionCurStatusStructInfo& rInfo)
        : T_CurStatusStructItem(kFields[iIndex].pszName, N_ApKernel::kszTypeString), m_iIndex(iIndex), m_rInfo(rInfo) {}

    std::string sGetString(N_ApKernel::T_Data* pData, const std::string& sDefault) override {
        T_OptionCurStatusData* d = pDataOf(pData);
        if (m_iIndex != kName) return d && d->m_pRow ? sText(d->m_pRow + 192, 11) : sDefault;
        C_OptionKernel* k = m_rInfo.pKernel();
        C_DyCommodityTable* pDy = d && k ? k->pGetDyCommodityTable() : nullptr;
        // Covers foreign data, a layout without a kernel and a kernel without a dynamic table in
        // one test.
        if (!pDy) return sDefault;
        const uint8_t* key = d->m_tKey.abyKey;
        char sz[16];
        // The record name is made of key byte 3, the product index from bytes 1 and 2 (low byte
        // first) and a fixed 00. Key bytes 03 02 00 94 give "94/0002/00". The month in byte 0 is
        // left out, so all months of a product share one record.
        std::snprintf(sz, sizeof sz, "%02X/%04X/00", unsigned(key[3]), unsigned(key[1] | key[2] << 8));
        C_DyCurStatusPtr pRecord = pDy->oFind(sz);
        if (pRecord.bEmpty()) return sDefault;
        C_DyValuePtr pValue = pRecord->oGetValueIfKnown(1);
        if (pValue.bEmpty()) return sDefault;
        // A known value that carries no text still gives a name, with "XX" in place of the
        // product.
        const char* psz = pValue->bHasBlock() ? pValue->pGetText() : nullptr;
        return sOptionName(psz ? std::string(psz) : std::string("XX"), key[0]);
    }

    int m_iIndex;
    C_OptionCurStatusStructInfo& m_rInfo;
};

// 開收盤時間: the session table; its snapshot cell holds the session row's
// update stamp, which moves when the server sends new sessions.
struct T_HoursItem : N_ApKernel::T_CurStatusStructItem {
    // The item's type is a table, but its column in a snapshot is a plain integer. A reader
    // therefore notices new sessions by a changed number and then asks for the table itself.
    explicit T_HoursItem(C_OptionCurStatusStructInfo& rInfo)
        : T_CurStatusStructItem(kFields[C_OptionCurStatusStructInfo::kTradingHours].pszName, N_ApKernel::kszTypeTable),
          m_rInfo(rInfo) {}

    void vGetTable(N_ApKernel::T_Data* pData, C_DataSetTable& tTable) override { m_rInfo.vFillTradingHours(pData, tTable); }
    void vPrepareColumn(C_DataSetTable* pTable) override { C_DataSetTableRef(pTable).bAddInt32Column(m_sName); }
    bool bUpdateColumn(N_ApKernel::T_Data* pData, C_DataSetTable* pTable) override {
        return m_rInfo.bUpdateSessionStamp(pData, pTable, iGetColumn());
    }

    C_OptionCurStatusStructInfo& m_rInfo;
};

}  // namespace

// The low four bits carry the month: 0x03 and 0x23 both append "03", while 0x0D is out of range
// and appends "00". A product text too long for the buffer is cut, and the month digits go first.
std::string sOptionName(const std::string& sProduct, uint8_t byMonthCode) {
    const int iMonth = byMonthCode & 0x0F;
    char sz[50];
    if (iMonth >= 1 && iMonth <= 12) std::snprintf(sz, sizeof sz, "%s%02d", sProduct.c_str(), iMonth);
    else std::snprintf(sz, sizeof sz, "%s00", sProduct.c_str());
    return sz;
}

// Builds the items in the order of kFields, so that an item's number equals its position there.
// The owner is set before the item is handed over, because the pointer is empty after the move.
C_OptionCurStatusStructInfo::C_OptionCurStatusStructInfo(C_OptionKernel* pKernel) : m_pKernel(pKernel) {
    for (int i = 0; i < kFieldCount; ++i) {
        std::unique_ptr<N_ApKernel::T_CurStatusStructItem> p;
        if (i == kName || i == kCode || i == kInputCode) p = std::make_unique<T_TextItem>(i, *this);
        else if (i == kTradingHours) p = std::make_unique<T_HoursItem>(*this);
        else p = std::make_unique<T_IntItem>(kFields[i]);
        p->vSetOwner(this);
        iAddItem(std::move(p));
    }
}

C_OptionCurStatusStructInfo::~C_OptionCurStatusStructInfo() { m_pKernel = nullptr; }

// Fills the table from the first source that has something: the server's session lists, then the
// open/close table, then one fixed session. Without a kernel the table is left as it was; with
// data of another type it ends up with columns and no rows. The two server and file sources use
// different units, as the lists hold full times in seconds and the open/close record holds minutes
// of a day.
void C_OptionCurStatusStructInfo::vFillTradingHours(N_ApKernel::T_Data* pData, C_DataSetTable& tTable) {
    if (!m_pKernel) return;
    if (tTable.pBody()) tTable.pBody()->vClear();
    C_DataSetTableRef ref(&tTable);
    // The columns have to exist before the first row is appended, since the cells below are found
    // by column name.
    for (const char* psz : {kOptionHoursDay, kOptionHoursCount, kOptionHoursSameDay, kOptionHoursOpen, kOptionHoursClose}) ref.bAddInt32Column(psz);
    T_OptionCurStatusData* d = pDataOf(pData);
    if (!d) return;
    C_DataSetRow tRow = tTable.tBegin();
    std::array<std::vector<uint8_t>, 3> av;
    const int32_t n = m_pKernel->iGetSessionLists(d->m_tKey, av);
    if (n != 0) {
        const int32_t t = d->m_pRow ? N_FutureRow::iValue(d->m_pRow, MF_LAST_TIME) : 0;
        // Cuts the shifted time down to the start of its day: 140000 less 46800 is 93200, which
        // gives 86400. No row, or a time below the shift, gives 0.
        const int32_t iDay = t < kTimeShift ? 0 : (t - kTimeShift) / 86400 * 86400;
        iBugOut(0, "==========================================");
        iBugOut(0, "OPTKernel取新的開收盤機制，交易日為[%s]第[%d]盤", sTimeText(iDay).c_str(), n);
        const std::vector<uint8_t>& vSame = av[2];
        // A session record takes 9 bytes, with the opening at 0 and the closing at 4. The bound
        // ignores an incomplete record at the end.
        for (size_t j = 0; j + 9 <= vSame.size(); j += 9)
            iBugOut(0, "[同日]第[%d]盤 Open[%s] Close[%s]", static_cast<int>(j / 9),
                    sTimeText(i32(vSame.data() + j, 0)).c_str(), sTimeText(i32(vSame.data() + j, 4)).c_str());
        int iRow = 0;
        // The second list goes first, so its sessions come out above those of the first list.
        for (const std::vector<uint8_t>* pList : {&av[1], &av[0]}) {
            for (size_t i = 0; i + 9 <= pList->size(); i += 9) {
                const int32_t iOpen = i32(pList->data() + i, 0), iClose = i32(pList->data() + i, 4);
                tRow.vAppendRow();
                tRow.tGetCell(kOptionHoursDay).vSetInt32(iDay);
                tRow.tGetCell(kOptionHoursCount).vSetInt32(n);
                tRow.tGetCell(kOptionHoursOpen).vSetInt32(iOpen);
                tRow.tGetCell(kOptionHoursClose).vSetInt32(iClose);
                tRow.tGetCell(kOptionHoursSameDay).vSetInt32(0);
                iBugOut(0, "[同日]第[%d]盤 Open[%s] Close[%s]", iRow++, sTimeText(iOpen).c_str(), sTimeText(iClose).c_str());
                // A session is marked as same-day when the third list holds a record with exactly
                // the same opening and closing; a mere overlap does not count.
                for (size_t j = 0; j + 9 <= vSame.size(); j += 9)
                    if (i32(vSame.data() + j, 0) == iOpen && i32(vSame.data() + j, 4) == iClose) {
                        tRow.tGetCell(kOptionHoursSameDay).vSetInt32(1);
                        iBugOut(0, "同日範圍內");
                    }
            }
        }
        iBugOut(0, "==========================================");
        // A session number other than 0 settles the matter even if the lists gave no row: the
        // open/close table is not consulted.
        return;
    }
    L_FutOpenCloseTable* pTable = m_pKernel->pGetOpenCloseTable();
    if (!pTable) return;
    const uint8_t* k = d->m_tKey.abyKey;
    // Key bytes 0 to 3 as one number, byte 0 lowest, which is the form the table is searched by.
    const uint32_t dwKey = static_cast<uint32_t>(k[0]) | static_cast<uint32_t>(k[1]) << 8 |
                           static_cast<uint32_t>(k[2]) << 16 | static_cast<uint32_t>(k[3]) << 24;
    uint8_t a[kOpenCloseRecordMax];
    if (pTable->iFind(dwKey, a) == 0) {
        tRow.vAppendRow();
        // 08:45 and 13:45 as seconds of the day. The other three cells are not set.
        tRow.tGetCell(kOptionHoursOpen).vSetInt32(31500);
        tRow.tGetCell(kOptionHoursClose).vSetInt32(49500);
        return;
    }
    // The low three bits limit the count to 7 sessions. With 4 bytes each after a head of 5, the
    // buffer must hold up to 33 bytes.
    const int iSessions = a[4] & 7;
    for (int i = 0; i < iSessions; ++i) {
        const uint8_t* e = a + 5 + 4 * i;
        const int32_t iOpen = e[0] | e[1] << 8, iClose = e[2] | e[3] << 8;
        tRow.vAppendRow();
        if (iSessions >= 2) tRow.tGetCell(kOptionHoursSameDay).vSetInt32(1);
        tRow.tGetCell(kOptionHoursOpen).vSetInt32(iOpen * 60);
        // A session that closes after midnight.
        tRow.tGetCell(kOptionHoursClose).vSetInt32(iClose * 60 + (iClose < iOpen ? 86400 : 0));
    }
}

// Needs a snapshot that already has a row, since it compares with the stamp in the first row's
// cell and overwrites it there. A stamp that falls back to 0 counts as a change too.
bool C_OptionCurStatusStructInfo::bUpdateSessionStamp(N_ApKernel::T_Data* pData, C_DataSetTable* pTable, int32_t iColumn) {
    T_OptionCurStatusData* d = pDataOf(pData);
    if (!d || !m_pKernel || !pTable || !pTable->pBody() || pTable->pBody()->iRowCount() <= 0 || iColumn < 0)
        return false;
    const int32_t iStamp = m_pKernel->iGetSessionStamp(d->m_tKey);
    const int32_t iOld = pTable->tBegin().tGetCellAt(iColumn).lGetInt32();
    if (iStamp == iOld) return false;
    iBugOut(0, "OPTKernel更新收開盤時間，Old[%s]New[%s]", sTimeText(iOld).c_str(), sTimeText(iStamp).c_str());
    pTable->tBegin().tGetCellAt(iColumn).vSetInt32(iStamp);
    return true;
}

}  // namespace N_ApKernel::N_Kernel
