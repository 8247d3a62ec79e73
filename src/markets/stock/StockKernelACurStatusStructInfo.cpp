/*
 * Defines the field layout of a listed stock and reads each field from a record handle. The
 * constructor creates one item per table entry, and the item's index then selects its source: the
 * status row, the best-five store, the dynamic table, the special-stock table or the derived data.
 * For snapshots, vPrepareColumn must have created an item's columns before bUpdateColumn writes to
 * them; the trial mark kept there lets a switch between trial and normal matching count as a
 * change.
 */
#include "markets/stock/StockKernelACurStatusStructInfo.h"

#include "decode/MemoryCurrentBest5.h"
#include "decode/SecondsCount.h"
#include "decode/StockNameLookup.h"
#include "decode/TradeDate.h"
#include "decode/XnameCurStatus.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTableRef.h"
#include "kernel/DyCommodityTable.h"
#include "markets/stock/StockDerivedData.h"
#include "markets/stock/StockKernelACurStatusData.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace N_ApKernel::N_Kernel {

namespace {

using T_ARow = T_StockKernelACurStatusData;
using C_AInfo = C_StockKernelACurStatusStructInfo;

struct T_FieldName {
    const char* pszName;
    const char* pszType;
};

// The position in this table is the field index that the switches and range tests below use, so an
// entry can't be inserted or moved without renumbering them. The type text does not choose the
// snapshot column: entry 96 says Int32, yet bIsDoubleField gives it a double column.
const T_FieldName kAFields[C_AInfo::kFieldCount] = {
    {"名稱", "String"},
    {"代碼", "String"},
    {"輸入碼", "String"},
    {"開盤價", "Int32"},
    {"最高價", "Int32"},
    {"最低價", "Int32"},
    {"成交價", "Int32"},
    {"現成交量", "Int32"},
    {"總成交量", "Int32"},
    {"參考價", "Int32"},
    {"昨收量", "Int32"},
    {"漲停價", "Int32"},
    {"跌停價", "Int32"},
    {"漲停板量", "Int32"},
    {"跌停板量", "Int32"},
    {"委買價一", "Int32"},
    {"委買價二", "Int32"},
    {"委買價三", "Int32"},
    {"委買價四", "Int32"},
    {"委買價五", "Int32"},
    {"委買量一", "Int32"},
    {"委買量二", "Int32"},
    {"委買量三", "Int32"},
    {"委買量四", "Int32"},
    {"委買量五", "Int32"},
    {"委賣價一", "Int32"},
    {"委賣價二", "Int32"},
    {"委賣價三", "Int32"},
    {"委賣價四", "Int32"},
    {"委賣價五", "Int32"},
    {"委賣量一", "Int32"},
    {"委賣量二", "Int32"},
    {"委賣量三", "Int32"},
    {"委賣量四", "Int32"},
    {"委賣量五", "Int32"},
    {"內盤量", "Int32"},
    {"外盤量", "Int32"},
    {"定盤量", "Int32"},
    {"昨定盤量", "Int32"},
    {"小數位數", "Int32"},
    {"趨漲跌狀態", "Int32"},
    {"開收盤時間", "Table"},
    {"交易日月份", "Int32"},
    {"交易日日期", "Int32"},
    {"預估量", "Int32"},
    {"總委買量", "Double"},
    {"總委賣量", "Double"},
    {"交易日", "Int32"},
    {"暫停交易狀態", "Int32"},
    {"註記狀態", "Int32"},
    {"異常狀態", "Int32"},
    {"股名字體色", "Int32"},
    {"股名背景色", "Int32"},
    {"延後收盤狀態", "Int32"},
    {"買賣盤狀態", "Int32"},
    {"漲跌停狀態", "Int32"},
    {"權值股權值", "Int32"},
    {"權值股市值", "Int32"},
    {"內外盤狀態", "Int32"},
    {"試撮合狀態", "Int32"},
    {"延後開盤狀態", "Int32"},
    {"創今高", "Int32"},
    {"破今低", "Int32"},
    {"MOM", "Int32"},
    {"YOY", "Int32"},
    {"EPS", "Int32"},
    {"券資比", "Int32"},
    {"前券資比", "Int32"},
    {"券增量", "Int32"},
    {"前券增量", "Int32"},
    {"法人買賣超張數", "Int32"},
    {"前法人買賣超張數", "Int32"},
    {"股本", "Int32"},
    {"前EPS", "Int32"},
    {"毛利率", "Int32"},
    {"前毛利率", "Int32"},
    {"營益率", "Int32"},
    {"前營益率", "Int32"},
    {"本益比", "Int32"},
    {"前本益比", "Int32"},
    {"前MOM", "Int32"},
    {"前YOY", "Int32"},
    {"外資買賣超張數", "Int32"},
    {"前外資買賣超張數", "Int32"},
    {"投信買賣超張數", "Int32"},
    {"前投信買賣超張數", "Int32"},
    {"自營商買賣超張數", "Int32"},
    {"前自營商買賣超張數", "Int32"},
    {"對應法人買賣超總量", "Int32"},
    {"前對應法人買賣超總量", "Int32"},
    {"股價淨值比", "Int32"},
    {"前股價淨值比", "Int32"},
    {"殖利率", "Int32"},
    {"前殖利率", "Int32"},
    {"淨利率", "Int32"},
    {"前淨利率", "Int32"},
    {"MA1", "Int32"},
    {"前MA1", "Int32"},
    {"MA2", "Int32"},
    {"前MA2", "Int32"},
    {"MA3", "Int32"},
    {"前MA3", "Int32"},
    {"MA4", "Int32"},
    {"前MA4", "Int32"},
    {"MA5", "Int32"},
    {"前MA5", "Int32"},
    {"前參考量", "Int32"},
    {"資餘率", "Int32"},
    {"前資餘率", "Int32"},
    {"淨值", "Int32"},
    {"前淨值", "Int32"},
    {"負債比率", "Int32"},
    {"前負債比率", "Int32"},
    {"業外營收比率", "Int32"},
    {"前業外營收比率", "Int32"},
    {"股東權益報酬率", "Int32"},
    {"前股東權益報酬率", "Int32"},
    {"資產報酬率", "Int32"},
    {"前資產報酬率", "Int32"},
    {"現金股利", "Int32"},
    {"前現金股利", "Int32"},
    {"自由現金流", "Int32"},
    {"前自由現金流", "Int32"},
    {"大戶比", "Int32"},
    {"大戶增比", "Int32"},
    {"散戶比", "Int32"},
    {"散戶增比", "Int32"},
    {"前參考價", "Int32"},
    {"前前MA1", "Int32"},
    {"前前MA2", "Int32"},
    {"前前MA3", "Int32"},
    {"前前MA4", "Int32"},
    {"前前MA5", "Int32"},
    {"金額", "Int32"},
    {"股價淨值比區間最高", "Int32"},
    {"股價淨值比區間最低", "Int32"},
    {"當沖率", "Int32"},
    {"EPS去年同期", "Int32"},
    {"借券餘額", "Int32"},
    {"借券增減", "Int32"},
    {"週幅", "Int32"},
    {"月幅", "Int32"},
    {"季幅", "Int32"},
    {"年幅", "Int32"},
    {"大單外盤", "Int32"},
    {"大單內盤", "Int32"},
    {"中單外盤", "Int32"},
    {"中單內盤", "Int32"},
    {"小單外盤", "Int32"},
    {"小單內盤", "Int32"},
    {"長均", "Int32"},
    {"前長均", "Int32"},
    {"短均", "Int32"},
    {"前短均", "Int32"},
};

// An unchecked cast: the layout may only be given handles of T_StockKernelACurStatusData or of a
// type derived from it.
T_ARow* pARowOf(T_Data* p) { return static_cast<T_ARow*>(p); }

uint16_t wRow16(const uint8_t* pRow, int32_t iOffset) {
    uint16_t w;
    std::memcpy(&w, pRow + iOffset, sizeof w);
    return w;
}

std::string sARowText(const uint8_t* pRow, int32_t iOffset, size_t uSize) {
    const char* p = reinterpret_cast<const char*>(pRow + iOffset);
    // The length is bounded because a text that fills its field has no terminating zero.
    return std::string(p, strnlen(p, uSize));
}

// The row must not be null; callers check it first.
std::string sCodeOf(const T_ARow& h) { return sARowText(h.pGetRow(), T_ARow::kCode, 10); }

// A field of a code's dynamic record (added, empty, when missing); false
// without a record or without a value.
bool bDyField(C_DyCommodityTable* pDy, const std::string& sCode, int32_t iField, int32_t& iValue) {
    iValue = 0;
    if (!pDy) return false;
    C_DyCurStatusPtr p = pDy->oFind(sCode);
    if (p.bEmpty()) return false;
    C_DyValuePtr v = p->oGetValue(iField);
    // An entry that exists without a block counts as absent, which lets sHaltText tell "no state"
    // from a stored 0.
    if (v.bEmpty() || !v->bHasBlock()) return false;
    iValue = v->iGetInt32();
    return true;
}

// The stock's dynamic record; empty when it has none.
C_DyCurStatusPtr pDyRecord(const T_ARow& h) {
    if (!h.pGetDy() || !h.pGetRow()) return {};
    return h.pGetDy()->oFind(sCodeOf(h));
}

bool bDyInt(const T_ARow& h, int32_t iField, int32_t& iValue) {
    iValue = 0;
    return h.pGetRow() && bDyField(h.pGetDy(), sCodeOf(h), iField, iValue);
}

// Merges a missing value with a stored 0, for fields where the difference does not matter.
int32_t iDyOrZero(const T_ARow& h, int32_t iField) {
    int32_t v = 0;
    bDyInt(h, iField, v);
    return v;
}

// The special-stock category, -1 without an entry.
int32_t iSpecialCategory(const T_ARow& h) {
    if (!h.pGetStore() || !h.pGetRow()) return -1;
    uint32_t dwKey;
    std::memcpy(&dwKey, h.pGetRow() + T_ARow::kCodeWord, 4);
    const uint8_t* p = h.pGetStore()->pSpecialRecord(L_XnameCurStatus::kSpecial, dwKey, false);
    return p ? p[4] : -1;
}

int32_t iDecimals(const T_ARow& h) {
    const uint8_t* pRow = h.pGetRow();
    const T_StockNameRecord* p = pFindStockByKindCode(wRow16(pRow, T_ARow::kClassWord), wRow16(pRow, T_ARow::kCodeWord));
    // An unknown stock and a stored 0 both give 2 decimals, and dGetDouble passes this on as the
    // divisor's exponent.
    return p && p->byDecimals ? p->byDecimals : 2;
}

T_PacketDate tTradeDate() {
    T_PacketDate d{};
    T_PacketTime t{};
    vSecondsToDateTime(g_lTradeDate.load(std::memory_order_relaxed), d, t);
    return d;
}

// The one place that splits integer from double fields. iGetInt32 returns 0 for these indices and
// dGetDouble returns 0.0 for the others, while the column type and the update path follow the same
// test, so a field moved across changes in all four.
bool bIsDoubleField(int i) {
    return i == 45 || i == 46 || i == 66 || i == 67 || (i >= 96 && i <= 105) || (i >= 107 && i <= 126) ||
           (i >= 128 && i <= 132) || i == 136 || (i >= 140 && i <= 143) || (i >= 150 && i <= 153);
}

// These indices go to the derived data's bGetInt32. 66 and 67 are left out of the range because
// they are double fields.
bool bIsDerivedInt(int i) {
    return (i >= 63 && i <= 65) || (i >= 68 && i <= 95) || i == 127 || i == 134 || i == 135 ||
           (i >= 137 && i <= 139);
}

// Offsets of the plain row fields.
int32_t iRowOffset(int i) {
    switch (i) {
        case 3: return T_ARow::kOpen;
        case 4: return T_ARow::kHigh;
        case 5: return T_ARow::kLow;
        case 8: return T_ARow::kTotalVolume;
        case 9: return T_ARow::kReference;
        case 10: return T_ARow::kYesterdayVolume;
        case 11: return T_ARow::kLimitUp;
        case 12: return T_ARow::kLimitDown;
        case 13: return T_ARow::kLimitUpBoard;
        case 14: return T_ARow::kLimitDownBoard;
        case 35: return T_ARow::kInnerVolume;
        case 36: return T_ARow::kOuterVolume;
        case 37: return T_ARow::kFixedVolume;
        case 38: return T_ARow::kYesterdayFixedVolume;
        case 44: return T_ARow::kEstimate;
        case 61: return T_ARow::kNewHigh;
        case 62: return T_ARow::kNewLow;
        case 106: return T_ARow::kPrevReferenceVolume;
        case 144: return T_ARow::kLargeOut;
        case 145: return T_ARow::kLargeIn;
        case 146: return T_ARow::kMediumOut;
        case 147: return T_ARow::kMediumIn;
        case 148: return T_ARow::kSmallOut;
        case 149: return T_ARow::kSmallIn;
        default: return -1;
    }
}

const char* const kszTrialMark = "#試";  // the hidden column of a field's remembered trial state

}  // namespace

// Gives 0 both for a stored state of 0 and for a stock without one.
int32_t iHaltState(C_DyCommodityTable* pDy, const std::string& sCode) {
    int32_t v = 0;
    bDyField(pDy, sCode, 219, v);
    return v;
}

std::string sHaltText(C_DyCommodityTable* pDy, const std::string& sCode, const std::string& sText) {
    int32_t iState = 0;
    // The caller's text survives when the state or its time is missing; a state other than 1 to 3
    // gives an empty text instead.
    if (!bDyField(pDy, sCode, 219, iState)) return sText;
    const char* pszFormat = iState == 1 ? "暫停交易%2d:%02d:%02d"
                            : iState == 2 ? "預備恢復%2d:%02d:%02d"
                            : iState == 3 ? "已恢復%2d:%02d:%02d" : nullptr;
    if (!pszFormat) return "";
    int32_t t = 0;
    // State 1 takes its time from field 217, states 2 and 3 from 218. The time is packed as
    // decimal digits: 93005 splits into 9, 30 and 5.
    if (!bDyField(pDy, sCode, iState == 1 ? 217 : 218, t)) return sText;
    char sz[20];
    std::snprintf(sz, sizeof sz, pszFormat, t / 10000, t / 100 % 100, t % 100);
    return sz;
}

void vFillSessionTable(C_DataSetTable& tTable, int32_t iOpen, int32_t iClose) {
    // Clearing first keeps a table that is filled again from collecting old rows.
    if (tTable.pBody()) tTable.pBody()->vClear();
    C_DataSetTableRef r(&tTable);
    r.bAddInt32Column("開盤時間");
    r.bAddInt32Column("收盤時間");
    C_DataSetRow tRow = tTable.tBegin();
    // The columns have to exist by now, since the new row's cells are found by their names.
    tRow.vAppendRow();
    tRow.tGetCell("開盤時間").vSetInt32(iOpen);
    tRow.tGetCell("收盤時間").vSetInt32(iClose);
}

// Layout.

C_StockKernelACurStatusStructInfo::C_StockKernelACurStatusStructInfo(const T_StockLayoutRules& tRules)
    : m_tRules(tRules) {
    // Items are added in index order, so an item's place in the layout matches its entry in
    // kAFields.
    for (int i = 0; i < kFieldCount; ++i) {
        const T_FieldName& f = kAFields[i];
        std::unique_ptr<N_ApKernel::T_CurStatusStructItem> p;
        // The item type fixes where a value comes from. Price and volume of one level share a
        // level number: 17 and 22 both give level 2, the third buy level. 45 and 46 are sell items
        // too, but their totals come from the inherited dGetDouble.
        if (i <= 2 || i == 41)
            p = std::make_unique<T_PlainItem>(i, f.pszName, f.pszType);
        else if (i >= 15 && i <= 24)
            p = std::make_unique<T_BestBuyItem>(i, f.pszName, f.pszType, (i - 15) % 5);
        else if ((i >= 25 && i <= 34) || i == 45 || i == 46)
            p = std::make_unique<T_BestSellItem>(i, f.pszName, f.pszType, i <= 34 ? (i - 25) % 5 : 0);
        else
            p = std::make_unique<T_StructItemPrepareTableInt32>(i, f.pszName, f.pszType);
        iAddItem(std::move(p));
    }
}

const char* C_StockKernelACurStatusStructInfo::pszFieldName(int i) {
    return i >= 0 && i < kFieldCount ? kAFields[i].pszName : "";
}

const char* C_StockKernelACurStatusStructInfo::pszFieldType(int i) {
    return i >= 0 && i < kFieldCount ? kAFields[i].pszType : "";
}

// Gives the byte offset of the book block within the status row, which differs by the kind in the
// class word; -1 means the kind has no such block here.
int32_t C_StockKernelACurStatusStructInfo::iBest5Block(uint16_t wKind) {
    switch (wKind) {
        case 0: case 5: case 254: return 150;
        case 1: case 6: case 253: return 148;
        case 2: case 251: case 252: return 164;
        default: return -1;
    }
}

// Sums the book volumes held in the row itself, whereas iStoreLevel reads the shared store. Both
// totals are zeroed before any check, so callers may ignore the result; the level counts are left
// untouched on failure. An empty book still returns true.
bool C_StockKernelACurStatusStructInfo::bRowBookTotals(const uint8_t* pRow, uint32_t& uBuy, uint32_t& uSell,
                                                       int32_t* piBuyLevels, int32_t* piSellLevels) {
    uBuy = uSell = 0;
    if (!pRow) return false;
    const int32_t iBlock = iBest5Block(wRow16(pRow, T_ARow::kClassWord));
    if (iBlock < 0) return false;
    const int32_t iEntry = iBlock + 2;
    const uint8_t byHeader = pRow[iEntry];
    // Bits 1 to 3 count the buy levels and bits 5 to 7 the sell levels: 0xAA gives 5 and 5. Each
    // count can reach 7, so together they may claim 14.
    const int32_t b = byHeader >> 1 & 7, s = byHeader >> 5 & 7;
    if (piBuyLevels) *piBuyLevels = b;
    if (piSellLevels) *piSellLevels = s;
    // The entry has room for 10 levels; levels the header claims beyond
    // them are absent, not read from the bytes that follow.
    for (int32_t k = 0; k < b + s && k < 10; ++k) {
        // A level takes 8 bytes with the volume in the last 4, and the buy levels come first. For
        // a block at 150 the header is at 152, the first level at 153 and its volume at 157.
        const int32_t iAt = iEntry + 1 + 8 * k;
        if (iAt + 8 > T_ARow::kRowSize) break;
        uint32_t uVolume;
        std::memcpy(&uVolume, pRow + iAt + 4, 4);
        (k < b ? uBuy : uSell) += uVolume;
    }
    return true;
}

// Reads one price or volume from the shared best-five store, looked up by the row's class and code
// words. Anything not found, from an unbuilt store to a level the book lacks, reads as 0.
int32_t C_StockKernelACurStatusStructInfo::iStoreLevel(const uint8_t* pRow, bool bBuy, int iLevel, bool bVolume) {
    if (!pRow) return 0;
    L_MemoryCurrent_Best5& rStore = L_MemoryCurrent_Best5::rInstance();
    if (!rStore.bBuilt() || rStore.iRecordCount() <= 0) return 0;
    T_Best5Record tEntry;
    if (!rStore.bTake(wRow16(pRow, T_ARow::kClassWord), wRow16(pRow, T_ARow::kCodeWord), tEntry, false)) return 0;
    const int32_t b = iBest5BidLevels(tEntry.tBook), s = iBest5AskLevels(tEntry.tBook);
    int32_t iPair;
    if (bBuy) {
        // Without this check a buy level past the last one would read the first sell pair.
        if (iLevel >= b) return 0;
        iPair = iLevel;
    } else {
        if (iLevel >= s) return 0;
        // Sell pairs follow directly after the buy pairs actually present: with 3 buy levels, sell
        // level 2 is pair 5, whose price is at index 10 and volume at 11.
        iPair = b + iLevel;
    }
    // Counts from the server are unchecked: a pair beyond the entry's ten
    // levels is absent.
    if (iPair >= 10) return 0;
    return tEntry.tBook.aiPair[2 * iPair + (bVolume ? 1 : 0)];
}

// Items.

const T_StockLayoutRules& C_AInfo::T_StructItemPrepareTableInt32::rRules() const {
    static const T_StockLayoutRules kListed;
    // An item whose owner is not this layout falls back to default-built rules.
    const auto* pInfo = dynamic_cast<const C_AInfo*>(pGetOwner());
    return pInfo ? pInfo->rRules() : kListed;
}

// Differs from bStateTest in whether the market-wide trial field is added when missing; which of
// the two adds it depends on the handle type. Either call can clear the row's trial bits, so even
// these reads may write to the row.
bool C_AInfo::T_StructItemPrepareTableInt32::bValueTest(T_Data* pData) {
    if (!pData) return false;
    return pARowOf(pData)->bIsTrialMatching();
}

bool C_AInfo::T_StructItemPrepareTableInt32::bStateTest(T_Data* pData) {
    return pData && pARowOf(pData)->bTrialState();
}

bool C_AInfo::T_StructItemPrepareTableInt32::bDelayedOpenTest(T_Data* pData) {
    return pData && pARowOf(pData)->bDelayedOpen();
}

int32_t C_AInfo::T_StructItemPrepareTableInt32::iGetMark(T_Data* pData) {
    if ((m_iIndex == 6 || m_iIndex == 7) && rRules().bTrialMark) return bStateTest(pData) ? 1 : 0;
    return 0;
}

int32_t C_AInfo::T_StructItemPrepareTableInt32::iGetInt32(T_Data* pData) {
    if (!pData || !pARowOf(pData)->pGetRow() || bIsDoubleField(m_iIndex)) return 0;
    T_ARow& h = *pARowOf(pData);
    const uint8_t* pRow = h.pGetRow();
    const int32_t iOffset = iRowOffset(m_iIndex);
    // Plain row fields are settled first, then derived ones, so the switch below holds just the
    // fields that need a rule of their own.
    if (iOffset >= 0) return h.iRow32(iOffset);
    if (bIsDerivedInt(m_iIndex) || m_iIndex == 72) {
        int32_t v = 0;
        // The return value can be ignored because v starts at 0. The price handed over is the
        // row's last trade, not the trial price, so trial matching does not enter derived values.
        h.rDerived().bGetInt32(m_iIndex, sCodeOf(h), h.iRow32(T_ARow::kLast), v);
        return v;
    }
    switch (m_iIndex) {
        case 6: return bValueTest(pData) ? h.iRow32(T_ARow::kTrialPrice) : h.iRow32(T_ARow::kLast);
        case 7: return bValueTest(pData) ? h.iRow32(T_ARow::kTrialVolume) : h.iRow32(T_ARow::kTickVolume);
        case 39: return iDecimals(h);
        case 40: {
            // Swaps the middle codes: status bits 1 become 2 and 2 become 1. sGetString indexes
            // its texts with the unswapped bits.
            static const int32_t kTrend[4] = {0, 2, 1, 3};
            return kTrend[pRow[T_ARow::kPacket6Status] & 3];
        }
        case 42: return tTradeDate().byMonth;
        case 43: return tTradeDate().byDay;
        case 47: return g_lTradeDate.load(std::memory_order_relaxed);
        case 48: return iDyOrZero(h, 219);
        case 49: {
            // The flags are tested in a fixed priority, 222 before 223 before 221, so a stock with
            // several of them reports the first match.
            if (pDyRecord(h).bEmpty()) return 0;
            if (iDyOrZero(h, 222)) return 2;
            if (iDyOrZero(h, 223)) return 3;
            if (iDyOrZero(h, 221)) return 1;
            return 0;
        }
        case 50: {
            const int32_t c = iSpecialCategory(h);
            return c < 0 ? 0 : c;
        }
        case 51: {
            // The order is the priority: delayed open or the state flag wins over a halt, and a
            // halt over the special category. Category 0, one above 7 or none at all gets the
            // layout's default colour.
            if (bDelayedOpenTest(pData) || pRow[T_ARow::kStateFlag]) return 0xFFFFFF;
            if (iDyOrZero(h, 219)) return 0x8000FF;
            static const int32_t kColours[8] = {0, 0x6060FF, 0xFF00FF, 0xFFFFFF, 0x5DAFFB, 0xFFC0C0, 0xFF6060, 0x4070C0};
            const int32_t c = iSpecialCategory(h);
            return c >= 1 && c <= 7 ? kColours[c] : rRules().iDefaultNameColour;
        }
        case 52:
            if (bDelayedOpenTest(pData)) return 0xE65788;
            return pRow[T_ARow::kStateFlag] ? 0x808000 : 0;
        case 53: return pRow[T_ARow::kStateFlag] ? 1 : 0;
        case 54: {
            uint32_t u1, u2;
            int32_t b = 0, s = 0;
            // Without a trade or a readable book the state is 0, the same as for a book with both
            // sides. Otherwise 1 means buy levels only, 2 sell levels only and 3 an empty book.
            if (h.iRow32(T_ARow::kLast) == 0 || !C_AInfo::bRowBookTotals(pRow, u1, u2, &b, &s)) return 0;
            if (b && s) return 0;
            return b ? 1 : s ? 2 : 3;
        }
        case 55: {
            const int32_t p = h.iRow32(T_ARow::kLast);
            // Returning early keeps a stock without a trade from matching a limit price that is
            // itself still 0.
            if (p == 0) return 0;
            if (p == h.iRow32(T_ARow::kLimitUp)) return 1;
            if (p == h.iRow32(T_ARow::kLimitDown)) return 2;
            return 0;
        }
        case 56: return iDyOrZero(h, 224);
        case 57: return iDyOrZero(h, 225);
        case 58: {
            const int16_t w = static_cast<int16_t>(wRow16(pRow, T_ARow::kTickSide));
            return w == 12 ? 2 : w == 15 ? 1 : 0;
        }
        case 59: return bStateTest(pData) ? 1 : 0;
        case 60: return bDelayedOpenTest(pData) ? 1 : 0;
        case 133: {
            uint64_t u;
            std::memcpy(&u, pRow + T_ARow::kAmount, 8);
            // The 64-bit amount is cut to whole millions to fit the field: 2345678901 becomes
            // 2345.
            return static_cast<int32_t>(static_cast<uint32_t>(u / 1000000u));
        }
        default: return 0;
    }
}

double C_AInfo::T_StructItemPrepareTableInt32::dGetDouble(T_Data* pData) {
    if (!pData || !pARowOf(pData)->pGetRow() || !bIsDoubleField(m_iIndex)) return 0.0;
    T_ARow& h = *pARowOf(pData);
    if (m_iIndex == 45 || m_iIndex == 46) {
        uint32_t uBuy, uSell;
        // On failure both totals are already 0, so the result needs no check.
        C_AInfo::bRowBookTotals(h.pGetRow(), uBuy, uSell);
        return static_cast<double>(m_iIndex == 45 ? uBuy : uSell);
    }
    double d = 0.0;
    // The decimals let the averages come back as real prices instead of integer price units.
    h.rDerived().bGetDouble(m_iIndex, sCodeOf(h), h.iRow32(T_ARow::kLast), iDecimals(h), d);
    return d;
}

// sText is the fallback for fields without a text of their own and for values that have none. An
// empty string is different: it states that the condition does not hold.
std::string C_AInfo::T_StructItemPrepareTableInt32::sGetString(T_Data* pData, const std::string& sText) {
    if (!pData || !pARowOf(pData)->pGetRow()) return sText;
    T_ARow& h = *pARowOf(pData);
    const uint8_t* pRow = h.pGetRow();
    switch (m_iIndex) {
        case 40: {
            static const char* const kTexts[4] = {nullptr, "趨跌", "趨漲", "延長交易"};
            const char* p = kTexts[pRow[T_ARow::kPacket6Status] & 3];
            return p ? p : sText;
        }
        case 48: return sHaltText(h.pGetDy(), sCodeOf(h), sText);
        case 49: {
            static const char* const kTexts[4] = {nullptr, "非十元面額註記", "異常推介個股註記", "特殊異常證券註記"};
            // The mask keeps the index within the four texts.
            const char* p = kTexts[iGetInt32(pData) & 3];
            return p ? p : sText;
        }
        case 50: {
            static const char* const kTexts[8] = {"", "注意", "處置", "注意 + 處置", "再次處置", "注意 + 再次處置",
                                                  "彈性處置", "注意 + 彈性處置"};
            const int32_t c = iSpecialCategory(h);
            // No entry keeps the caller's text, while an entry with category 0 or one above 7
            // gives an empty one.
            if (c < 0) return sText;
            return c >= 1 && c <= 7 ? kTexts[c] : "";
        }
        case 53: return pRow[T_ARow::kStateFlag] ? "盤後延續撮合" : "";
        case 54: {
            static const char* const kTexts[4] = {"", "買盤", "賣盤", "買賣盤"};
            return kTexts[iGetInt32(pData) & 3];
        }
        case 55: {
            const int32_t v = iGetInt32(pData);
            return v == 1 ? "漲停" : v == 2 ? "跌停" : "";
        }
        case 59:
            // Outside trial matching the text is empty whatever the other flags say; within it the
            // state flag takes precedence over delayed open.
            if (!bStateTest(pData)) return "";
            if (pRow[T_ARow::kStateFlag]) return "盤後延續撮合";
            return bDelayedOpenTest(pData) ? "延後開盤" : "試撮合";
        case 60: return bDelayedOpenTest(pData) ? "延後開盤" : "";
        default: return sText;
    }
}

void C_AInfo::T_StructItemPrepareTableInt32::vGetTable(T_Data*, C_DataSetTable&) {}

void C_AInfo::T_StructItemPrepareTableInt32::vPrepareColumn(C_DataSetTable* pTable) {
    C_DataSetTableRef r(pTable);
    // Double values keep their fractions in a DOUBLE column.
    if (bIsDoubleField(m_iIndex))
        r.bAddDoubleColumn(m_sName, 0.0);
    else
        r.bAddInt32Column(m_sName);
    // The extra column remembers the trial state last seen by this snapshot. bSwapTrialMark finds
    // it by the same name, and bUpdateColumn uses it for the same three fields.
    if (m_iIndex == 6 || m_iIndex == 7 || m_iIndex == 59) r.bAddInt32Column(m_sName + kszTrialMark);
}

bool C_AInfo::T_StructItemPrepareTableInt32::bUpdateColumn(T_Data* pData, C_DataSetTable* pTable) {
    if (bIsDoubleField(m_iIndex)) {
        if (!pData) return false;
        // The buy total is left unwritten without a row; the other double fields write 0.0 in that
        // case.
        if (m_iIndex == 45 && !pARowOf(pData)->pGetRow()) return false;
        return bWriteDoubleToDataSet(dGetDouble(pData), pTable);
    }
    switch (m_iIndex) {
        // The decimal places get a column but are not refreshed here.
        case 39: return false;
        case 40: return pData && pARowOf(pData)->pGetRow() &&
                        bWriteToDataSet(pARowOf(pData)->pGetRow()[T_ARow::kPacket6Status] & 3, pTable);
        // All three columns receive the whole trade date value; month and day are split out in
        // iGetInt32 alone.
        case 42: case 43: case 47: return bWriteToDataSet(g_lTradeDate.load(std::memory_order_relaxed), pTable);
        case 6: case 7: case 59: {
            // Both steps must run, so their results are stored before they are combined; a direct
            // || would skip the value write after a switch. If last and trial price are both 5000,
            // the mark going from 0 to 1 still makes the update return true.
            const bool bSwitched = bSwapTrialMark(pTable, bStateTest(pData) ? 1 : 0);
            const bool bWritten = bWriteToDataSet(iGetInt32(pData), pTable);
            return bSwitched || bWritten;
        }
        default: return bWriteToDataSet(iGetInt32(pData), pTable);
    }
}

// The remembered trial state lives in the caller's snapshot table, so
// handles and stocks never share it.
bool C_AInfo::T_StructItemPrepareTableInt32::bSwapTrialMark(C_DataSetTable* pTable, int32_t iState) const {
    C_DataSetTableBody* pBody = pTable && pTable->bHasBody() ? pTable->pBody() : nullptr;
    if (!pBody) return false;
    // Held from the lookup to the write, so the cell can't move and two updates of the snapshot
    // can't both see the old state.
    std::lock_guard<std::recursive_mutex> hold(pBody->rLock());
    const int iColumn = pBody->iFindColumn(m_sName + kszTrialMark);
    uint8_t* pCell = iColumn >= 0 ? pBody->pFixedValue(iColumn, pBody->iFirstRow()) : nullptr;
    // Without the mark column, which vPrepareColumn creates, no switch is reported.
    if (!pCell) return false;
    int32_t iOld;
    std::memcpy(&iOld, pCell, 4);
    std::memcpy(pCell, &iState, 4);
    return iOld != iState;
}

int32_t C_AInfo::T_BestBuyItem::iGetInt32(T_Data* pData) {
    if (!pData) return 0;
    // Indices 15 to 19 are prices and 20 to 24 volumes.
    return C_AInfo::iStoreLevel(pARowOf(pData)->pGetRow(), true, m_iLevel, m_iIndex >= 20);
}

int32_t C_AInfo::T_BestSellItem::iGetInt32(T_Data* pData) {
    // The sell total (46) and buy total (45) are built as this type as well; they have no integer
    // value and are read through dGetDouble.
    if (!pData || m_iIndex > 34) return 0;
    return C_AInfo::iStoreLevel(pARowOf(pData)->pGetRow(), false, m_iLevel, m_iIndex >= 30);
}

std::string C_AInfo::T_PlainItem::sGetString(T_Data* pData, const std::string& sText) {
    if (!pData || !pARowOf(pData)->pGetRow()) return sText;
    const uint8_t* pRow = pARowOf(pData)->pGetRow();
    switch (m_iIndex) {
        case 0: {
            const std::string s = sARowText(pRow, T_ARow::kName, 21);
            // A stock without a name shows its second code instead.
            return s.empty() ? sARowText(pRow, T_ARow::kSecondCode, 10) : s;
        }
        case 1: case 2: return sARowText(pRow, T_ARow::kCode, 10);
        default: return sText;
    }
}

double C_AInfo::T_PlainItem::dGetDouble(T_Data*) { return 0.0; }

void C_AInfo::T_PlainItem::vGetTable(T_Data*, C_DataSetTable& tTable) {
    // Just the session field fills a table; for the other plain items the caller's table stays as
    // it was.
    if (m_iIndex == 41) vFillSessionTable(tTable, 32400, 48600);
}

// Plain items own no snapshot column, which is why bUpdateColumn below has nothing to write and
// reports no change.
void C_AInfo::T_PlainItem::vPrepareColumn(C_DataSetTable*) {}

bool C_AInfo::T_PlainItem::bUpdateColumn(T_Data*, C_DataSetTable*) { return false; }

}  // namespace N_ApKernel::N_Kernel
