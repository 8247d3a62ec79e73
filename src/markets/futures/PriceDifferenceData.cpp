/*
 * Presents a spread's futures row as named status fields and its trades as a tick list. The status
 * object borrows a row pointer from the kernel and looks it up again when the kernel's clear count
 * moves; the layout's items then read fixed offsets in that row. Prices are stored with an offset
 * that is taken off for readers but kept when a data set column is written. The tick side finds
 * its list by the spread's key plus trade date, and bRefresh moves it to a new key when that date
 * changes.
 */
#include "markets/futures/PriceDifferenceData.h"

#include "kernel/FutureRow.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/LittleEndian.h"
#include "kernel/CurStatusStructItem.h"
#include "kernel/Data.h"
#include "markets/futures/PriceDifferenceKernel.h"
#include "markets/futures/RouteIndexCurStatusStructInfo.h"

#include <cstring>
#include <memory>
#include <string>
#include <typeinfo>

namespace N_ApKernel::N_Kernel {

namespace {

constexpr int32_t kNoPrice = -999999999;
// The one trading period of every spread: 08:45:00 to 13:45:00.
constexpr int32_t kSpreadOpen = 31500, kSpreadClose = 49500;

using N_LittleEndian::i32;

// The length is bounded by the field's width, so a text that fills its field without a terminator
// does not run into the next one.
std::string sPdText(const uint8_t* p, size_t uMax) {
    return std::string(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), uMax));
}

const uint8_t* pRowOf(N_ApKernel::T_Data* p) {
    // The spread kernel's own records are looked at first: a cast down past
    // one level walks the class tree, and every field of every fill asks.
    if (p && typeid(*p) == typeid(T_PriceDifferenceCurStatusData))
        return static_cast<T_PriceDifferenceCurStatusData*>(p)->m_pRow;
    auto* d = dynamic_cast<T_RouteIndexCurStatusData*>(p);
    return d ? d->m_pRow : nullptr;
}

// The items whose value is a price: they read stored - 100000000.
bool bPriceItem(int i) {
    return (i >= 3 && i <= 6) || (i >= 10 && i <= 17) || (i >= 23 && i <= 27) || i == 39 || (i >= 46 && i <= 48);
}

enum E_PdKind { PK_PRICE, PK_INT32, PK_BYTE, PK_DECIMALS };

// One class serves the numeric items; the kind chosen by the layout decides how the bytes at m_iAt
// are read. iStored gives the row's own value and iGetInt32 the value meant for readers, and the
// two differ for prices and decimals.
struct T_SpreadIntItem : N_ApKernel::T_StructItemPrepareTableInt32 {
    T_SpreadIntItem(int i, E_PdKind e)
        : T_StructItemPrepareTableInt32(pszRouteIndexItemName(i), i == 50 ? "Int32 只顯示日" : N_ApKernel::kszTypeInt32),
          m_iAt(iRouteIndexItemAt(i)), m_e(e) {}

    int32_t iStored(const uint8_t* r) const {
        switch (m_e) {
        case PK_BYTE: return r[m_iAt];
        case PK_DECIMALS: return r[m_iAt] & 0x0F;
        default: return i32(r, m_iAt);
        }
    }
    int32_t iGetInt32(N_ApKernel::T_Data* pData) override {
        const uint8_t* r = pRowOf(pData);
        if (!r) return 0;
        switch (m_e) {
        // Spreads can be negative: a stored 100000150 reads as 150 and 99999950 as -50.
        case PK_PRICE: return i32(r, m_iAt) - kSpreadPriceOffset;
        // Bit 0x08 says that the low three bits hold a count of decimals; without it the answer is
        // 2. So 0x0B reads as 3 but 0x03 as 2, while iStored gives 11 and 3.
        case PK_DECIMALS: return (r[m_iAt] & 0x08) ? (r[m_iAt] & 7) : 2;
        default: return iStored(r);
        }
    }
    std::string sGetString(N_ApKernel::T_Data* pData, const std::string&) override {
        return std::to_string(iGetInt32(pData));
    }
    // The data set holds what the row holds: prices with their offset.
    bool bUpdateColumn(N_ApKernel::T_Data* pData, C_DataSetTable* pTable) override {
        const uint8_t* r = pRowOf(pData);
        // Without a row a plain 0 is written, for price columns too, with no offset added.
        return bWriteToDataSet(r ? iStored(r) : 0, pTable);
    }

    int32_t m_iAt;
    E_PdKind m_e;
};

// 名稱 (the row's name, no month suffix), 代碼 and 輸入碼 (both the code text).
struct T_SpreadTextItem : N_ApKernel::T_CurStatusStructItem {
    explicit T_SpreadTextItem(int i) : T_CurStatusStructItem(pszRouteIndexItemName(i), N_ApKernel::kszTypeString), m_i(i) {}
    std::string sGetString(N_ApKernel::T_Data* pData, const std::string&) override {
        const uint8_t* r = pRowOf(pData);
        if (!r) return "";
        return m_i == 0 ? sPdText(r + N_FutureRow::kName, 16) : sPdText(r + N_FutureRow::kCode, 11);
    }
    int m_i;
};

// Needs no row, since the period is the same for each spread; the data object is ignored.
struct T_SpreadHoursItem : N_ApKernel::T_CurStatusStructItem {
    T_SpreadHoursItem() : T_CurStatusStructItem(pszRouteIndexItemName(51), N_ApKernel::kszTypeTable) {}
    void vGetTable(N_ApKernel::T_Data*, C_DataSetTable& tTable) override {
        // Filling the same table twice must still leave one row, so old content goes first. A
        // table may have no body yet, hence the test.
        if (tTable.pBody()) tTable.pBody()->vClear();
        C_DataSetTableRef ref(&tTable);
        ref.bAddInt32Column("開盤時間");
        ref.bAddInt32Column("收盤時間");
        C_DataSetRow tRow = tTable.tBegin();
        tRow.vAppendRow();
        tRow.tGetCell("開盤時間").vSetInt32(kSpreadOpen);
        tRow.tGetCell("收盤時間").vSetInt32(kSpreadClose);
    }
};

}  // namespace

// ---- the data object ---------------------------------------------------------------

T_PriceDifferenceCurStatusData::T_PriceDifferenceCurStatusData(C_PriceDifferenceKernel* pKernel,
                                                               const T_StockInfoKeys& tKey, const uint8_t* pRow,
                                                               uint16_t wClearCount)
    : T_RouteIndexCurStatusData(tKey, pRow, pKernel ? &pKernel->rLock() : nullptr), m_pKernel(pKernel),
      m_wClearCount(wClearCount) {}

// The clear count travels with the row pointer, so the clone can tell by itself when that pointer
// has gone stale.
N_ApKernel::T_Data* T_PriceDifferenceCurStatusData::pClone() const {
    return new T_PriceDifferenceCurStatusData(m_pKernel, m_tKey, m_pRow, m_wClearCount);
}

void T_PriceDifferenceCurStatusData::vRefresh() {
    if (!m_pKernel) return;
    // A row that went (or has not come back yet) is looked up again.
    const uint16_t w = m_pKernel->wClearCount();
    // A moved clear count means the old pointer may no longer lead to this key's row, so it must
    // not be read before the new lookup. A null row is looked up on each call, which lets a row
    // that arrives later be found.
    if (w == m_wClearCount && m_pRow) return;
    m_wClearCount = w;
    m_pRow = m_pKernel->pFindRow(m_tKey);
}

void T_PriceDifferenceCurStatusData::vLockRecord() {
    // The base takes the lock first, so the lookup and the reads that follow happen under the same
    // hold.
    T_RouteIndexCurStatusData::vLockRecord();
    vRefresh();
}

// The hold covers both reads, so they describe one state of the row. Both compare raw stored
// values; the price offset is not taken off before the test against kNoPrice.
bool T_PriceDifferenceCurStatusData::bIsValid() {
    N_ApKernel::C_RecordHold hold(this);
    return m_pRow && i32(m_pRow, 30) == 0 && i32(m_pRow, 38) != kNoPrice;
}

// ---- the layout ----------------------------------------------------------------------

C_PriceDifferenceCurStatusStructInfo::C_PriceDifferenceCurStatusStructInfo() {
    // Items are added in index order, so an item's position is its field number. Each number takes
    // the first branch that fits, and those named by none, such as 7 to 9, are plain 32-bit
    // values.
    for (int i = 0; i < kFieldCount; ++i) {
        std::unique_ptr<N_ApKernel::T_CurStatusStructItem> p;
        if (i <= 2) p = std::make_unique<T_SpreadTextItem>(i);
        else if (i == 51) p = std::make_unique<T_SpreadHoursItem>();
        else if (bPriceItem(i)) p = std::make_unique<T_SpreadIntItem>(i, PK_PRICE);
        else if (i == 49) p = std::make_unique<T_SpreadIntItem>(i, PK_DECIMALS);
        else if ((i >= 42 && i <= 45) || i == 50) p = std::make_unique<T_SpreadIntItem>(i, PK_BYTE);
        else p = std::make_unique<T_SpreadIntItem>(i, PK_INT32);
        p->vSetOwner(this);
        iAddItem(std::move(p));
    }
}

// ---- the tick data -------------------------------------------------------------------

T_PriceDifferenceTickData::C_TickDataA::C_TickDataA(C_PriceDifferenceKernel* pKernel, const T_StockInfoKeys& tKey)
    : m_pKernel(pKernel), m_tKey(tKey) {
    if (!m_pKernel) return;
    {
        // The entity is reached under the kernel's lock, and a kernel without one leaves the
        // manager null, in which case rTickAt answers zero ticks.
        std::lock_guard<std::recursive_mutex> h(m_pKernel->rLock());
        C_PriceDifferenceKernelEntity* e = m_pKernel->pEntity();
        m_pManager = e ? e->pGetTickManager() : nullptr;
    }
    m_oHandle.vAttachFields(m_pKernel, m_tKey);
    // The indexes are looked up once here, so bRefresh can read both date fields by number.
    m_aiDateItem[0] = m_oHandle.iGetIndexByName("交易日月份");
    m_aiDateItem[1] = m_oHandle.iGetIndexByName("交易日日期");
    uint8_t byMonth = 0, byDay = 0;
    {
        // The row pointer is used only while the lock is held, and the two date bytes are copied
        // out. Without a row the date stays 0/0 until bRefresh reads a real one.
        std::lock_guard<std::recursive_mutex> h(m_pKernel->rLock());
        if (const uint8_t* r = m_pKernel->pFindRow(m_tKey)) {
            byMonth = N_FutureRow::byTradeMonth(r);
            byDay = N_FutureRow::byTradeDay(r);
        }
    }
    vTickKey(byMonth, byDay);
}

// Sets the list's key and the remembered date together; bRefresh compares against that date, so
// they must not drift apart. The list is not opened here.
void T_PriceDifferenceTickData::C_TickDataA::vTickKey(uint8_t byMonth, uint8_t byDay) {
    NTick::NKernel::T_OldStockInfoKeysWithNameID k{};
    std::memcpy(k.abyKey, m_tKey.abyKey, 4);
    k.byMonth = byMonth;
    k.byDay = byDay;
    m_tTickKey = k;
    m_tList.tKey = k;
    m_tList.bKey = true;
    m_aiDate[0] = byMonth;
    m_aiDate[1] = byDay;
}

void T_PriceDifferenceTickData::C_TickDataA::vOpen() {
    if (!m_pManager) return;
    m_tList.vOpen(m_pManager);
}

void T_PriceDifferenceTickData::C_TickDataA::vClose() {
    if (m_pManager && m_pManager->bIsOpen()) m_tList.vClose(m_pManager);
}

// The zero tick is one shared static object, so the reference stays valid even when there is no
// manager or pAt finds nothing.
const T_PriceDifferenceTickData::T_Tick& T_PriceDifferenceTickData::C_TickDataA::rTickAt(int i) const {
    static const T_Tick s_tZero{};
    const T_Tick* p = m_pManager ? m_tList.pAt(i) : nullptr;
    return p ? *p : s_tZero;
}

bool T_PriceDifferenceTickData::C_TickDataA::bRefresh() {
    // Only a row that reads (no reference price, a last price) tells its
    // date; the two fields are read in one hold of the record.
    int32_t aiNow[2] = {0, 0};
    bool bReads = false;
    {
        N_ApKernel::C_RecordHold hold(m_oHandle.pGetData());
        bReads = m_oHandle.bIsReady();
        if (bReads) m_oHandle.vGetInt32sByIndex(m_aiDateItem, 2, aiNow);
    }
    if (bReads && (aiNow[0] != m_aiDate[0] || aiNow[1] != m_aiDate[1])) {
        // The list is closed while it still carries the old key, and only then rekeyed. It is left
        // closed, so vOpen has to follow before ticks of the new date are read.
        vClose();
        vTickKey(static_cast<uint8_t>(aiNow[0]), static_cast<uint8_t>(aiNow[1]));
        return true;
    }
    // Reached also when the row does not read: the old date then stays in force and just the list
    // is checked for changes.
    return m_tList.bChanged(m_pManager);
}

T_PriceDifferenceTickData::T_PriceDifferenceTickData(C_PriceDifferenceKernel* pKernel, const T_StockInfoKeys& tKey)
    : T_TickData("", kszRangeToday), m_pKernel(pKernel), m_tKey(tKey),
      m_pKind(std::make_unique<C_TickDataA>(pKernel, tKey)) {}

// The copy builds its own view from the kernel and key instead of sharing the source's, so it
// looks up the manager and trade date afresh.
T_PriceDifferenceTickData::T_PriceDifferenceTickData(const T_PriceDifferenceTickData& o)
    : T_TickData(o), m_pKernel(o.m_pKernel), m_tKey(o.m_tKey), m_pKind(std::make_unique<C_TickDataA>(o.m_pKernel, o.m_tKey)) {}

T_PriceDifferenceTickData::~T_PriceDifferenceTickData() = default;

void T_PriceDifferenceTickData::vSetRange(const char* pszRange) {
    T_TickData::vSetRange(pszRange);
    // Whatever the range name, the view is of the same kind. The old one is destroyed before its
    // successor is built, so the two never exist side by side.
    m_pKind.reset();
    m_pKind = std::make_unique<C_TickDataA>(m_pKernel, m_tKey);
}

// ---- the tick layout -----------------------------------------------------------------

C_PriceDifferenceTickStructInfo::C_PriceDifferenceTickStructInfo() {
    // The time is stored as a time of day already.
    for (int i = 0; i < 5; ++i)
        iAddItem(std::make_unique<T_ComboTickItem<T_PriceDifferenceTickData>>(
            i, [](int32_t t) { return t; }, kSpreadPriceOffset));
}

}  // namespace N_ApKernel::N_Kernel
