/*
 * Builds the field layout of the "台指" view on top of the store's own layout. Items below the
 * store's field count wrap the store item of the same index, and the rest come from a table of
 * extra fields. An item finds the row through the data object it is handed, then either reads the
 * row itself, passes the call to the store item, or asks the layout object for market state and
 * trading hours. That layout object gets its tables from the entity on first use and shares them
 * among the items.
 */
#include "markets/futures/TFECurStatusStructInfo.h"

#include "decode/FutOpenCloseTable.h"
#include "kernel/FutureRow.h"
#include "decode/SecondsCount.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/LittleEndian.h"
#include "foundation/StockInfoKeys.h"
#include "kernel/DyCommodityTable.h"
#include "kernel/DyCurStatus.h"
#include "kernel/DyFieldNames.h"
#include "kernel/DyValue.h"
#include "kernel/MisQuoteRecord.h"
#include "markets/futures/RouteIndexKernel.h"
#include "markets/futures/TFECurStatusData.h"
#include "markets/futures/TFEKernelEntity.h"
#include "platform/Big5.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace N_ApKernel::N_Kernel {

namespace {

constexpr size_t kTfeNameMax = 49;
constexpr int32_t kTfeTimeShift = 46800;

using N_LittleEndian::i32;

// A name that fills its whole field has no terminating zero, so the length is capped at uMax.
std::string sTfeText(const uint8_t* p, size_t uMax) {
    return std::string(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), uMax));
}

// Null for a data object of another type, which the callers turn into 0, an empty string or no
// change.
T_RouteIndexCurStatusData* pTfeDataOf(N_ApKernel::T_Data* p) { return dynamic_cast<T_RouteIndexCurStatusData*>(p); }

const uint8_t* pTfeRowOf(N_ApKernel::T_Data* p) {
    T_RouteIndexCurStatusData* d = pTfeDataOf(p);
    return d ? d->m_pRow : nullptr;
}

// Row positions of the view's own values.
constexpr int32_t kLastPrice = N_FutureRow::iValueAt(MF_PRICE), kLastVolume = N_FutureRow::iValueAt(MF_VOLUME);
constexpr int32_t kLastTime = N_FutureRow::iValueAt(MF_LAST_TIME), kBook = N_FutureRow::iValueAt(MF_BID1);
constexpr int32_t kTrialBook = N_FutureRow::kTrial, kTrialPrice = N_FutureRow::kTrialPrice;
constexpr int32_t kTrialVolume = N_FutureRow::kTrialVolume, kInOut = N_FutureRow::kInOutState;
constexpr int32_t kTradeMonth = N_FutureRow::kTradeMonth, kTradeDay = N_FutureRow::kTradeDay;
constexpr int32_t kDecimals = N_FutureRow::kDecimals, kTfeName = N_FutureRow::kName, kNameWidth = 16;

// How an item of the view reads.
enum E_Own {
    OWN_STORE,      // as the store's item of the same index
    OWN_NAME,       // 0
    OWN_TRIAL,      // 6, 7, 13-32
    OWN_LAST_TIME,  // 41: the store's value, written raw
    OWN_DECIMALS,   // 49: the store's value, written as the low nibble
    OWN_TRADE_DAY,  // 57
    OWN_BASIS,      // 58
    OWN_IN_OUT,     // 59
    OWN_STATE,      // 60
    OWN_ROW_INT,    // 61-65
    OWN_ROW_NAME,   // 66
};

// iAt is a byte offset into the row and is read for the OWN_ROW_INT items.
struct T_Own {
    const char* pszName;
    E_Own eOwn;
    int32_t iAt;
};

// The order is the item order: entry n is item kFieldCount of the store's layout plus n. Moving an
// entry moves the field for every reader that goes by index.
const T_Own kOwn[] = {
    {"交易日", OWN_TRADE_DAY, 0},   {"價差", OWN_BASIS, 0},        {"內外盤狀態", OWN_IN_OUT, kInOut},
    {"試撮合狀態", OWN_STATE, 0},   {"前開盤價", OWN_ROW_INT, N_FutureRow::iPrevDayAt(kPrevOpen - MF_PREV_DAY0)}, {"前收盤價", OWN_ROW_INT, N_FutureRow::iPrevDayAt(kPrevClose - MF_PREV_DAY0)},
    {"前最高價", OWN_ROW_INT, N_FutureRow::iPrevDayAt(kPrevHigh - MF_PREV_DAY0)}, {"前最低價", OWN_ROW_INT, N_FutureRow::iPrevDayAt(kPrevLow - MF_PREV_DAY0)}, {"前總量", OWN_ROW_INT, N_FutureRow::iPrevDayAt(kPrevVolume - MF_PREV_DAY0)},
    {"合約名稱", OWN_ROW_NAME, kTfeName},
};
// The constructor and eOwnOf index kOwn by item number without a range check, so a changed field
// count must fail here at compile time.
static_assert(C_RouteIndexCurStatusStructInfo::kFieldCount + sizeof kOwn / sizeof kOwn[0] ==
              C_TFECurStatusStructInfo::kFieldCount);

// The regular row position of a trial item, and its trial position.
bool bTrialPositions(int iIndex, int32_t& iRegular, int32_t& iTrial) {
    if (iIndex == 6) return iRegular = kLastPrice, iTrial = kTrialPrice, true;
    if (iIndex == 7) return iRegular = kLastVolume, iTrial = kTrialVolume, true;
    if (iIndex >= 13 && iIndex <= 32) {
        iRegular = kBook + 4 * (iIndex - 13);
        iTrial = kTrialBook + 4 * (iIndex - 13);
        return true;
    }
    return false;
}

// The order of the tests matters little, as the indices do not overlap, but the bounds do: an
// index from the store's field count on is looked up in kOwn.
E_Own eOwnOf(int iIndex) {
    int32_t a, b;
    if (iIndex == 0) return OWN_NAME;
    if (bTrialPositions(iIndex, a, b)) return OWN_TRIAL;
    if (iIndex == 41) return OWN_LAST_TIME;
    if (iIndex == 49) return OWN_DECIMALS;
    if (iIndex >= C_RouteIndexCurStatusStructInfo::kFieldCount) return kOwn[iIndex - C_RouteIndexCurStatusStructInfo::kFieldCount].eOwn;
    return OWN_STORE;
}

// The last trade time supplies the year, while month and day come from the row's trade date. With
// a last trade on 5 March and a trade date of 6 March the result is midnight of 6 March less 46800
// seconds. A time below the shift, also the 0 of a row without one, is raised to it first.
int32_t iTradeDay(const uint8_t* r) {
    if (!r) return 0;
    T_PacketDate tDate{};
    T_PacketTime tTime{};
    vSecondsToDateTime(std::max(i32(r, kLastTime), kTfeTimeShift), tDate, tTime);
    tDate.byMonth = r[kTradeMonth];
    tDate.byDay = r[kTradeDay];
    T_PacketTime tMidnight{};
    return static_cast<int32_t>(lDateTimeToSeconds(tDate, tMidnight) - kTfeTimeShift);
}

// A text or table item: the store's item of the same index, but for the
// view's name rule (item 0) and 合約名稱 (the row's name text).
struct T_TfeTextItem : N_ApKernel::T_CurStatusStructItem {
    // pStore is borrowed from the store layout that the view's layout object owns. It is null for
    // 合約名稱, which has no store item behind it.
    T_TfeTextItem(std::string sName, std::string sType, int iIndex, N_ApKernel::T_CurStatusStructItem* pStore)
        : T_CurStatusStructItem(std::move(sName), std::move(sType)), m_iIndex(iIndex), m_pStore(pStore) {}

    std::string sGetString(N_ApKernel::T_Data* pData, const std::string& sDefault) override {
        T_RouteIndexCurStatusData* d = pTfeDataOf(pData);
        // A missing row gives an empty string here and not sDefault, which only reaches the
        // store's item.
        if (!d || !d->m_pRow) return "";
        if (m_iIndex == 0) return sTFEName(d->m_tKey, d->m_pRow);
        if (!m_pStore) return sTfeText(d->m_pRow + kTfeName, kNameWidth);
        return m_pStore->sGetString(pData, sDefault);
    }
    void vGetTable(N_ApKernel::T_Data* pData, C_DataSetTable& tTable) override {
        if (m_pStore) m_pStore->vGetTable(pData, tTable);
    }

    int m_iIndex;
    N_ApKernel::T_CurStatusStructItem* m_pStore;
};

}  // namespace

// 開收盤時間: the trading periods of the contract's commodity; its data-set
// write is the commodity value, which changes with the periods.
struct C_TFECurStatusStructInfo::T_Item51 : N_ApKernel::T_CurStatusStructItem {
    // The item keeps a reference to the layout object, which holds the tables the periods are read
    // from.
    T_Item51(std::string sName, C_TFECurStatusStructInfo& rInfo)
        : T_CurStatusStructItem(std::move(sName), N_ApKernel::kszTypeTable), m_rInfo(rInfo) {}

    void vGetTable(N_ApKernel::T_Data* pData, C_DataSetTable& tTable) override { vFillTable(pData, tTable); }
    // The snapshot keeps the commodity value in an Int32 column of the name.
    void vPrepareColumn(C_DataSetTable* pTable) override { C_DataSetTableRef(pTable).bAddInt32Column(m_sName); }
    bool bUpdateColumn(N_ApKernel::T_Data* pData, C_DataSetTable* pTable) override { return bTableChanged(pData, pTable); }

    void vFillTable(N_ApKernel::T_Data* pData, C_DataSetTable& tTable) { m_rInfo.vFillTradingHours(pData, tTable); }
    // The tick data notice changed periods by this answer.
    bool bTableChanged(N_ApKernel::T_Data* pData, C_DataSetTable* pTable) {
        // The periods themselves are not compared. The commodity value is written to the snapshot
        // column, and the result of that write is the answer. Without an entity or a fitting data
        // object nothing is written and the answer is no change.
        T_RouteIndexCurStatusData* d = pTfeDataOf(pData);
        C_TFEKernelEntity* pEntity = m_rInfo.pEntity();
        if (!d || !pEntity) return false;
        return bWriteToDataSet(pEntity->iGetCommodityValue(d->m_tKey), pTable);
    }

    C_TFECurStatusStructInfo& m_rInfo;
};

// The view's integer items: two operations more than the base, the trial
// test and the market state of the data object's commodity.
struct T_TFEInt32Item : N_ApKernel::T_StructItemPrepareTableInt32 {
    // m_eOwn is fixed once from the index, and every read then switches on it. pStore is null for
    // the view's extra fields.
    T_TFEInt32Item(std::string sName, std::string sType, int iIndex, C_TFECurStatusStructInfo& rInfo,
                   N_ApKernel::T_CurStatusStructItem* pStore)
        : T_StructItemPrepareTableInt32(std::move(sName), std::move(sType)), m_iIndex(iIndex), m_eOwn(eOwnOf(iIndex)),
          m_rInfo(rInfo), m_pStore(pStore) {}

    virtual bool bIsTrialMatching(N_ApKernel::T_Data* pData) { return m_rInfo.bIsTrialMatching(pData); }
    virtual int32_t iGetMarketState(N_ApKernel::T_Data* pData) { return m_rInfo.iMarketState(pData); }

    // Last time and decimals have no case here because their value is the store's. They differ
    // only in what bUpdateColumn writes.
    int32_t iGetInt32(N_ApKernel::T_Data* pData) override {
        const uint8_t* r = pTfeRowOf(pData);
        if (!r) return 0;
        switch (m_eOwn) {
        case OWN_TRIAL: {
            int32_t iRegular = 0, iTrial = 0;
            bTrialPositions(m_iIndex, iRegular, iTrial);
            // The choice is made at each read, so the same item moves between the trial and the
            // regular value as the market state changes.
            return i32(r, bIsTrialMatching(pData) ? iTrial : iRegular);
        }
        case OWN_TRADE_DAY: return iTradeDay(r);
        case OWN_BASIS: return iBasis(pData, r);
        case OWN_IN_OUT: return r[kInOut] == 12 ? 2 : r[kInOut] == 15 ? 1 : 0;
        case OWN_STATE: return iGetMarketState(pData);
        case OWN_ROW_INT: return i32(r, kOwn[m_iIndex - C_RouteIndexCurStatusStructInfo::kFieldCount].iAt);
        // The store item does the reading for all remaining kinds. An item without one gives 0.
        default: return m_pStore ? m_pStore->iGetInt32(pData) : 0;
        }
    }
    // Only the market state has texts of its own. A data object without a row counts as no state
    // and gives an empty string.
    std::string sGetString(N_ApKernel::T_Data* pData, const std::string& sDefault) override {
        if (m_eOwn != OWN_STATE) return T_StructItemPrepareTableInt32::sGetString(pData, sDefault);
        switch (pTfeRowOf(pData) ? iGetMarketState(pData) : TFE_STATE_NONE) {
        case TFE_STATE_NO_CANCEL: return "禁刪單";
        case TFE_STATE_TRIAL: return "試撮合";
        case TFE_STATE_HALT: return "暫停交易";
        default: return "";
        }
    }
    // What goes into the snapshot can differ from what iGetInt32 returns. The trade day is written
    // as the bare day of the month, not as seconds, and the decimals as the low nibble, so a byte
    // of 0x32 is written as 2.
    bool bUpdateColumn(N_ApKernel::T_Data* pData, C_DataSetTable* pTable) override {
        const uint8_t* r = pTfeRowOf(pData);
        switch (m_eOwn) {
        case OWN_LAST_TIME: return bWriteToDataSet(r ? i32(r, kLastTime) : 0, pTable);
        case OWN_DECIMALS: return bWriteToDataSet(r ? (r[kDecimals] & 0x0F) : 0, pTable);
        case OWN_TRADE_DAY: return bWriteToDataSet(r ? r[kTradeDay] : 0, pTable);
        case OWN_TRIAL:
            if (m_iIndex == 6 || m_iIndex == 7) {
                // A new market state is a change, whatever the value.
                const int32_t iState = r ? iGetMarketState(pData) : TFE_STATE_NONE;
                // The write comes before the state test, so the column receives the new value
                // whichever way the method returns.
                const bool bChanged = bWriteToDataSet(iGetInt32(pData), pTable);
                if (iState == m_iLastState) return bChanged;
                m_iLastState = iState;
                return true;
            }
            return bWriteToDataSet(iGetInt32(pData), pTable);
        default: return bWriteToDataSet(iGetInt32(pData), pTable);
        }
    }

    // The difference to the row of the same commodity whose key has month byte 0. With prices of
    // 17050 here and 17000 there the result is 50. A price of 0 on either side counts as no price
    // and gives 0, not a huge difference. Both sides use the regular last price, also during trial
    // matching.
    int32_t iBasis(N_ApKernel::T_Data* pData, const uint8_t* r) {
        C_TFEKernelEntity* pEntity = m_rInfo.pEntity();
        T_RouteIndexCurStatusData* d = pTfeDataOf(pData);
        if (!pEntity || !d) return 0;
        T_StockInfoKeys k{};
        k.abyKey[1] = d->m_tKey.abyKey[1];
        k.abyKey[2] = d->m_tKey.abyKey[2];
        k.abyKey[3] = d->m_tKey.abyKey[3];
        const uint8_t* c = pEntity->pGetCurStatus(k);
        const int32_t iThis = i32(r, kLastPrice), iBase = c ? i32(c, kLastPrice) : 0;
        return iThis == 0 || iBase == 0 ? 0 : iThis - iBase;
    }

    int m_iIndex;
    E_Own m_eOwn;
    C_TFECurStatusStructInfo& m_rInfo;
    N_ApKernel::T_CurStatusStructItem* m_pStore;
    int32_t m_iLastState = TFE_STATE_NONE;
};

// The row must not be null. The key decides on 近 or 遠 before the row's month is looked at, because
// a pseudo key's row belongs to a real contract and would otherwise show its month number. For a
// plain key, a row month byte of 3 appends "03". A month byte of 0, or a low nibble outside 1 to
// 12, leaves the bare name, though the pseudo keys skip the nibble test.
std::string sTFEName(const T_StockInfoKeys& tKey, const uint8_t* r) {
    const std::string sName = sTfeText(r + kTfeName, kNameWidth);
    const uint8_t byMonth = r[0], byKeyMonth = tKey.abyKey[0];
    const int iMonth = byMonth & 0x0F;
    char a[96];
    if (byMonth == 0) return sName;
    if (byKeyMonth == kNearPseudoMonth) std::snprintf(a, sizeof a, "%s近", sName.c_str());
    else if (byKeyMonth == kFarPseudoMonth) std::snprintf(a, sizeof a, "%s遠", sName.c_str());
    else if (iMonth >= 1 && iMonth <= 12) std::snprintf(a, sizeof a, "%s%02d", sName.c_str(), iMonth);
    else return sName;
    std::string s(a);
    // Big5 characters take two bytes, so the cut position is asked for instead of cutting at a
    // fixed byte, which could split a character.
    s.resize(N_Platform::uBig5CutPos(s, kTfeNameMax));
    return s;
}

// The store's layout is built first because its items are wrapped one by one and must live as long
// as the wrappers do.
C_TFECurStatusStructInfo::C_TFECurStatusStructInfo(C_TFEKernelEntity* pEntity, C_RouteIndexKernel* pStore,
                                                   const T_FutureNameTable* pNames)
    : m_pEntity(pEntity), m_pStoreLayout(std::make_unique<C_RouteIndexCurStatusStructInfo>(pStore, pNames)) {
    for (int i = 0; i < kFieldCount; ++i) {
        std::unique_ptr<N_ApKernel::T_CurStatusStructItem> p;
        N_ApKernel::T_CurStatusStructItem* pStoreItem = m_pStoreLayout->pGetItem(i);
        // No store item at this index means the store's fields are used up and the view's own
        // begin.
        if (!pStoreItem) {
            const T_Own& o = kOwn[i - C_RouteIndexCurStatusStructInfo::kFieldCount];
            if (o.eOwn == OWN_ROW_NAME)
                p = std::make_unique<T_TfeTextItem>(o.pszName, N_ApKernel::kszTypeString, i, nullptr);
            else
                p = std::make_unique<T_TFEInt32Item>(o.pszName, N_ApKernel::kszTypeInt32, i, *this, nullptr);
        } else if (pStoreItem->sGetType() == N_ApKernel::kszTypeTable) {
            // A table item keeps only the store item's name; its content comes from
            // vFillTradingHours.
            p = std::make_unique<T_Item51>(pStoreItem->sGetName(), *this);
        } else if (pStoreItem->sGetType() == N_ApKernel::kszTypeString) {
            p = std::make_unique<T_TfeTextItem>(pStoreItem->sGetName(), pStoreItem->sGetType(), i, pStoreItem);
        } else {
            p = std::make_unique<T_TFEInt32Item>(pStoreItem->sGetName(), pStoreItem->sGetType(), i, *this, pStoreItem);
        }
        p->vSetOwner(this);
        // Items are added in index order, so an item's position agrees with the m_iIndex it was
        // given.
        iAddItem(std::move(p));
    }
}

C_TFECurStatusStructInfo::~C_TFECurStatusStructInfo() = default;

// The pointer is kept once it is found. While the entity has no table yet, each call asks again.
L_FutOpenCloseTable* C_TFECurStatusStructInfo::pOpenCloseTable() {
    if (!m_pOpenClose && m_pEntity) m_pOpenClose = m_pEntity->pGetOpenCloseTable();
    return m_pOpenClose;
}

// Fills the table from the store's period lists if it has them for this commodity, and from the
// open/close table otherwise. The old rows are cleared and the columns added before any early
// return, so a caller finds the columns even when there are no periods.
void C_TFECurStatusStructInfo::vFillTradingHours(N_ApKernel::T_Data* pData, C_DataSetTable& tTable) {
    if (tTable.pBody()) tTable.pBody()->vClear();
    C_DataSetTableRef ref(&tTable);
    for (const char* psz : {kHoursDay, kHoursCount, kHoursSameDay, kHoursOpen, kHoursClose}) ref.bAddInt32Column(psz);
    T_RouteIndexCurStatusData* d = pTfeDataOf(pData);
    if (!d) return;
    const T_StockInfoKeys& k = d->m_tKey;
    C_DataSetRow tRow = tTable.tBegin();
    auto vAppend = [&tRow](int32_t iDay, int32_t iCount, int32_t iSameDay, int32_t iOpen, int32_t iClose) {
        tRow.vAppendRow();
        tRow.tGetCell(kHoursDay).vSetInt32(iDay);
        tRow.tGetCell(kHoursCount).vSetInt32(iCount);
        tRow.tGetCell(kHoursSameDay).vSetInt32(iSameDay);
        tRow.tGetCell(kHoursOpen).vSetInt32(iOpen);
        tRow.tGetCell(kHoursClose).vSetInt32(iClose);
    };
    C_RouteIndexKernel* pStore = m_pEntity ? m_pEntity->pStore() : nullptr;
    std::array<std::vector<uint8_t>, 3> av;
    const int32_t n = pStore ? pStore->bGetCommodityTables(k, av) : 0;
    if (m_pEntity && n != 0) {
        // The period lists: list 2's, then list 1's; the same-day list marks.
        const uint32_t t = d->m_pRow ? static_cast<uint32_t>(i32(d->m_pRow, kLastTime)) : 0;
        // Rounds the shifted last trade time down to a whole day. A time of 1000000 gives 953200
        // after the shift, which is 11 full days or 950400. A time below the shift would wrap
        // around in unsigned arithmetic, so it gives 0.
        const int32_t iDay = t < static_cast<uint32_t>(kTfeTimeShift) ? 0 : static_cast<int32_t>((t - kTfeTimeShift) / 86400 * 86400);
        const std::vector<uint8_t>& vSame = av[2];
        for (const std::vector<uint8_t>* pList : {&av[1], &av[0]}) {
            // A record takes nine bytes, of which the open and the close, four bytes each, are
            // read here. An incomplete record at the end is skipped.
            for (size_t i = 0; i + 9 <= pList->size(); i += 9) {
                const int32_t iOpen = i32(pList->data() + i, 0), iClose = i32(pList->data() + i, 4);
                int32_t iSameDay = 0;
                // A period is marked when the same-day list has a record with both the same open
                // and the same close.
                for (size_t j = 0; j + 9 <= vSame.size(); j += 9)
                    if (i32(vSame.data() + j, 0) == iOpen && i32(vSame.data() + j, 4) == iClose) iSameDay = 1;
                vAppend(iDay, n, iSameDay, iOpen, iClose);
            }
        }
        // Once the store has answered, its lists are final, even if they hold no periods. The
        // open/close table is not mixed in.
        return;
    }
    L_FutOpenCloseTable* pTable = pOpenCloseTable();
    if (!pTable) return;
    // The first trading day after the near month rolled: the near pseudo
    // key's contract differs from the previous day's.
    bool bRoll = false;
    if (k.abyKey[0] == kNearPseudoMonth && pStore) {
        // Both days must map. If either lookup fails there is no roll, and the periods stay as the
        // table gives them.
        T_StockInfoKeys tBefore, tToday;
        bRoll = pStore->bMapNearFarKey(k, true, tBefore) && pStore->bMapNearFarKey(k, false, tToday) &&
                tBefore.abyKey[0] != tToday.abyKey[0];
    }
    // Packs the four key bytes with byte 0 lowest, so 01 02 03 04 becomes 0x04030201.
    const uint32_t dwKey = static_cast<uint32_t>(k.abyKey[0]) | static_cast<uint32_t>(k.abyKey[1]) << 8 |
                           static_cast<uint32_t>(k.abyKey[2]) << 16 | static_cast<uint32_t>(k.abyKey[3]) << 24;
    uint8_t a[kOpenCloseRecordMax];
    if (pTable->iFind(dwKey, a) == 0) return;
    // The low three bits of byte 4 give the number of periods, at most 7. They follow from byte 5
    // on, four bytes each.
    const int iPeriods = a[4] & 7;
    for (int i = 0; i < iPeriods; ++i) {
        const uint8_t* e = a + 5 + 4 * i;
        const int32_t iOpenMinutes = e[0] | e[1] << 8, iCloseMinutes = e[2] | e[3] << 8;
        // Minutes since midnight become seconds: 525 is 8 hours and 45 minutes, so 28800 + 2700 =
        // 31500.
        int32_t iOpen = iOpenMinutes / 60 * 3600 + iOpenMinutes % 60 * 60;
        int32_t iClose = iCloseMinutes / 60 * 3600 + iCloseMinutes % 60 * 60;
        if (iCloseMinutes < iOpenMinutes) iClose += 86400;  // the period ends after midnight
        // Comes after the midnight step, so the roll exceptions are handed a close that already
        // includes the extra day.
        if (bRoll && m_pEntity) m_pEntity->rRollExceptions().vShiftOpenClose(k, iOpen, iClose);
        // This source has no day and no count, so both columns are 0. All rows get the same-day
        // mark when there is more than one period.
        vAppend(0, 0, iPeriods > 1 ? 1 : 0, iOpen, iClose);
    }
}

C_DyCommodityTable* C_TFECurStatusStructInfo::pDyCommodityTable() {
    if (!m_pDy && m_pEntity) m_pDy = m_pEntity->pGetDyCommodityTable();
    return m_pDy;
}

// Looks up the state of the whole commodity, not of one contract: the key's month byte is left out
// and the last part is a fixed 00. Key bytes 1 to 3 of 34 12 05 give "05/1234/00". A missing
// table, record or value, or a text not listed below, means no state.
int32_t C_TFECurStatusStructInfo::iMarketState(N_ApKernel::T_Data* pData) {
    T_RouteIndexCurStatusData* d = pTfeDataOf(pData);
    C_DyCommodityTable* pDy = d && m_pEntity ? pDyCommodityTable() : nullptr;
    if (!pDy) return TFE_STATE_NONE;
    const uint8_t* k = d->m_tKey.abyKey;
    char sz[16];
    std::snprintf(sz, sizeof sz, "%02X/%04X/00", unsigned(k[3]), unsigned(k[1] | k[2] << 8));
    C_DyCurStatusPtr pRecord = pDy->oFind(sz);
    if (pRecord.bEmpty()) return TFE_STATE_NONE;
    // The field id is looked up on the first call that gets this far and kept for all later ones.
    static const int32_t kState = iDyFieldId("市場狀態");
    C_DyValuePtr pValue = pRecord->oGetValueIfKnown(kState);
    if (pValue.bEmpty() || !pValue->bHasBlock()) return TFE_STATE_NONE;
    const std::string s = pValue->sGetText();
    if (s == "試撮") return TFE_STATE_TRIAL;
    if (s == "禁刪") return TFE_STATE_NO_CANCEL;
    if (s == "暫停") return TFE_STATE_HALT;
    return TFE_STATE_NONE;
}

}  // namespace N_ApKernel::N_Kernel
