/*
 * Answers the tick screens' questions by forwarding them to the tick lists, status tables, name
 * tables, history files and commodity kernel, and turns their failures into null, false, zero or
 * empty results. Callers reach it through rStockTickServices, which returns an installed
 * replacement or else the built-in object. Tick-list calls look up the current screen's list anew
 * on each call, so no list pointer is kept between calls. Lending ticks differ: they are bound
 * first and then held per thread, so polling and reading must happen on the thread that did the
 * binding.
 */
#include "screens/tick/StockTickServices.h"

#include "decode/CurStatus.h"
#include "decode/CurTables.h"
#include "decode/MemoryCurrentBest5.h"
#include "decode/NameTableRecords.h"
#include "decode/StockNameLookup.h"
#include "feed/TSEventBuffer.h"
#include "foundation/BugOut.h"
#include "feed/RequestPackets.h"
#include "feed/TickReqManger.h"
#include "history/HisKinds.h"
#include "history/RingFile.h"
#include "kernel/Commodity.h"
#include "kernel/CommodityPush.h"
#include "kernel/CurStatus.h"
#include "kernel/CurStatusInterface.h"
#include "kernel/KernelLookup.h"
#include "kernel/TickInterface.h"
#include "kernel/Tick.h"
#include "kernel/TickBackFillLink.h"
#include "frame/PopMenuWindow.h"
#include "lists/StockChooser.h"
#include "screens/tick/StockInfoPanel.h"
#include "shell/AppAccessors.h"
#include "shell/AppCycle.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"
#include "tickfile/TickList.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <optional>

namespace {

I_StockTickServices g_tStockTickServicesProgram;
// Holds a borrowed pointer: nothing here deletes it, so an installed object has to outlive its
// use. Null selects the built-in object above.
std::atomic<I_StockTickServices*> g_pStockTickServicesServices{nullptr};

// Null when the current screen has no tick list, so each caller tests the result before using it.
NTick::NKernel::C_TickList* pScreenTickList() { return NTick::NKernel::pTickListOf(iGetCurrentScreenIndex()); }

const T_CUR_STATUS* pAsRecord(const uint8_t* p) { return reinterpret_cast<const T_CUR_STATUS*>(p); }

// The commodity's kernel record with the indexes of the fields the screen
// follows, looked up by name once.
class C_KernelStatusReader : public I_StockStatusReader {
public:
    // Resolves the field names to indexes once, after the status has been filled, because bRead
    // runs repeatedly and should not repeat the name search. A negative index marks a field this
    // record does not have.
    explicit C_KernelStatusReader(const T_StockInfoKeys& tKey) : m_tCommodity(tKey) {
        m_tCommodity.oGetCurStatus(m_tStatus);
        // The order is a contract with bRead, which addresses these fields by position: 2 is
        // 試撮合狀態, 3 is 成交價. Moving or adding a name means changing the numbers there and kFields as
        // well.
        static const char* const kNames[kFields] = {"股名字體色", "股名背景色", "試撮合狀態", "成交價",
                                                     "預估量",     "暫停交易狀態", "趨漲跌狀態"};
        for (int i = 0; i < kFields; ++i) m_aiIndex[i] = m_tStatus.iGetIndexByName(kNames[i]);
    }
    bool bValid() const { return m_tCommodity.bIsValid() && m_tStatus.bIsReady(); }
    // Leaves t untouched when it returns false. On success it writes all eight members, so nothing
    // from an earlier read survives in a reused structure.
    bool bRead(T_StockStatusFields& t) override {
        if (!bValid()) return false;
        // Missing fields fall back to the defaults that T_StockStatusFields itself declares, so a
        // record without colours gives white on black rather than failing the read.
        auto iValue = [&](int i, int32_t iDefault) {
            return m_aiIndex[i] >= 0 ? m_tStatus.iGetInt32ByIndex(m_aiIndex[i]) : iDefault;
        };
        t.iNameColor = iValue(0, 0xFFFFFF);
        t.iNameBack = iValue(1, 0);
        t.iTrial = iValue(2, 0);
        // The same field is read twice, as a number and as its text, because the structure carries
        // both.
        t.sTrial = m_aiIndex[2] >= 0 ? m_tStatus.sGetTextByIndex(m_aiIndex[2], std::string()) : std::string();
        t.iPrice = iValue(3, 0);
        t.iEstimate = iValue(4, 0);
        t.iHalt = iValue(5, 0);
        t.iTrend = iValue(6, 0);
        return true;
    }

private:
    static constexpr int kFields = 7;
    C_Commodity m_tCommodity;
    N_ApKernel::C_CurStatus m_tStatus;
    int m_aiIndex[kFields] = {};
};

}  // namespace

void vSetStockTickServices(I_StockTickServices* p) { g_pStockTickServicesServices.store(p); }

// The pointer is loaded once into a local, so the null test and the dereference see the same value
// even if another thread installs a replacement in between.
I_StockTickServices& rStockTickServices() {
    I_StockTickServices* p = g_pStockTickServicesServices.load();
    return p ? *p : g_tStockTickServicesProgram;
}

bool I_StockTickServices::bHasScreenEntry(const char* pszName) { return ::bHasEntry(pszName); }

int32_t I_StockTickServices::iRunScreenEntry(const char* pszName) {
    T_EntryCall c;
    c.pszName = pszName;
    // The leading :: is required: inside this class the plain name finds the member, which takes a
    // string and not a T_EntryCall.
    return ::iRunScreenEntry(c);
}

bool I_StockTickServices::bIsFuturesKey(const T_CommodityLocator& t) { return t.bIsFuture(); }

bool I_StockTickServices::bBindTickList(const T_CommodityLocator& t) {
    NTick::NKernel::C_TickList* p = pScreenTickList();
    return p && p->bSetCommodity(t);
}

void I_StockTickServices::vStopTickList() {
    if (NTick::NKernel::C_TickList* p = pScreenTickList()) p->vStop();
}

// The answer comes from the list's flags and not from the result of bPoll, so a change found by an
// earlier poll is still reported until vClearTickFlags is called.
bool I_StockTickServices::bPollTicks() {
    NTick::NKernel::C_TickList* p = pScreenTickList();
    if (!p) return false;
    p->bPoll();
    return p->bTicksChanged() || p->bNewTick();
}

void I_StockTickServices::vClearTickFlags() {
    if (NTick::NKernel::C_TickList* p = pScreenTickList()) p->vClearChangeFlags();
}

void I_StockTickServices::vMarkTickReload() {
    if (NTick::NKernel::C_TickList* p = pScreenTickList()) p->vMarkReload();
}

int32_t I_StockTickServices::iTickCount() {
    NTick::NKernel::C_TickList* p = pScreenTickList();
    return p ? p->iCount() : 0;
}

NTick::NKernel::T_ONETICK I_StockTickServices::tTick(int32_t i) {
    NTick::NKernel::C_TickList* p = pScreenTickList();
    return p ? p->pGetTick(i) : NTick::NKernel::T_ONETICK{};
}

// The row must lie in 0 to count - 1 for its kind: with 900 rows, row 899 is accepted and row 900
// gives null. Dynamic keys have no old record and are turned away first.
const T_CUR_STATUS* I_StockTickServices::pOldCurRecord(const T_CommodityLocator& t) {
    const int32_t iKind = t.iGetKind();
    if (t.bIsDynamicKey() || t.iCurrentRow < 0 || t.iCurrentRow >= iGetOldKindCount(iKind)) return nullptr;
    if (!bStatusTablesInstalled()) return nullptr;
    return pAsRecord(pGetOldCurRecord(iKind, t.iCurrentRow));
}

const T_CUR_STATUS* I_StockTickServices::pOldStoredRecord(const T_CommodityLocator& t) { return pGetOldStoredRecord(t); }

// Kinds 1, 2 and 6 need only their own fixed record, while kinds 0 and 5 need both a current
// record and a stored book. The other kinds have no such data here.
bool I_StockTickServices::bHasOldStyleQuote(const T_CommodityLocator& t) {
    if (!t.bIsValid() || t.bIsDynamicKey()) return false;
    switch (t.tKey.wKind()) {
    case 1: return pGetKind1CurRecord(t) != nullptr;
    case 2: return pGetKind2CurRecord(t) != nullptr;
    case 6: return pGetKind6CurRecord(t) != nullptr;
    case 0:
    case 5: {
        // A listed stock's current record with a five-level book.
        T_Best5Book b{};
        return pOldCurRecord(t) != nullptr && bBestFive(t, b);
    }
    default: return false;
    }
}

// The lookup goes by kind and code, not by row. The record is taken into a local first, so tOut
// keeps its old contents when there is no book.
bool I_StockTickServices::bBestFive(const T_CommodityLocator& t, T_Best5Book& tOut) {
    if (!t.bIsValid() || t.bIsDynamicKey()) return false;
    L_MemoryCurrent_Best5& r = L_MemoryCurrent_Best5::rInstance();
    T_Best5Record tRecord{};
    if (!r.bBuilt() || !r.bTake(t.iGetKind(), t.tKey.wCode(), tRecord, false)) return false;
    tOut = tRecord.tBook;
    return true;
}

bool I_StockTickServices::bBestLevelVolumes(const T_CommodityLocator& t, int32_t& iBid, int32_t& iAsk) {
    const int32_t k = t.iGetKind();
    if (t.bIsDynamicKey() || !(k == 0 || k == 1 || k == 2 || k == 5 || k == 6)) return false;
    if (t.iCurrentRow < 0 || t.iCurrentRow >= iGetOldKindCount(k) || !bStatusTablesInstalled()) return false;
    // Every one of these kinds keeps the two volumes first in its extension,
    // right behind the 76-byte record of the row's copy.
    uint8_t ab[sizeof(T_CUR_STATUS) + 8];
    // A short copy is refused, because the volumes sit at the very end: with the 76-byte record,
    // bid is at bytes 76 to 79 and ask at 80 to 83, so all 84 bytes are needed. Both outputs stay
    // unchanged on failure.
    if (iCopyKindRow(k, t.iCurrentRow, ab, static_cast<int32_t>(sizeof ab)) < static_cast<int32_t>(sizeof ab))
        return false;
    std::memcpy(&iBid, ab + sizeof(T_CUR_STATUS), 4);
    std::memcpy(&iAsk, ab + sizeof(T_CUR_STATUS) + 4, 4);
    return true;
}

// A result of 0 can mean either no decimals or no name-table entry; the caller cannot tell them
// apart.
int32_t I_StockTickServices::iDecimals(const T_CommodityLocator& t) {
    const T_StockNameRecord* r = t.bIsDynamicKey() ? nullptr : pFindStockByKindCode(t.tKey.wKind(), t.tKey.wCode());
    return r ? r->byDecimals : 0;
}

std::string I_StockTickServices::sCode(const T_CommodityLocator& t) { return t.sGetCode(); }

std::string I_StockTickServices::sName(const T_CommodityLocator& t) { return t.sGetName(); }

// The first category whose market starts with "01" or "02" decides the result, and later ones are
// not looked at. Market "01" with category "24" gives "124"; market "02" gives "424", but only if
// the OTC checks pass, and otherwise an empty string.
std::string I_StockTickServices::sSectorIndexCode(const T_CommodityLocator& t) {
    if (!pGetStockNameTable()) return std::string();
    const std::string sCode = t.sGetCode().substr(0, 7);
    const int32_t iRow = iFindStockRowByCode(sCode.c_str());
    if (iRow < 0) return std::string();
    std::vector<int32_t> v;
    iCollectStockCategories(iRow, v);
    for (int32_t c : v) {
        const T_NameCategory* p = pGetCategory(c);
        if (!p || p->szMarket[0] != '0' || (p->szMarket[1] != '1' && p->szMarket[1] != '2')) continue;
        // The length is bounded by the array size, since a code that fills the whole field may
        // have no terminating zero.
        const std::string sCategory(p->szCode, ::strnlen(p->szCode, sizeof p->szCode));
        if (p->szMarket[1] == '1') return "1" + sCategory;
        // An OTC sector index only for an OTC stock with its fixed record.
        if (t.bIsValid() && !t.bIsDynamicKey() && t.tKey.wKind() == 1 && pGetKind1CurRecord(t)) return "4" + sCategory;
        return std::string();
    }
    return std::string();
}

// The value lies 2 bytes into each record, so the second is read at kRecordSize + 2; memcpy is
// used because that offset need not be aligned for an int32_t. Entries of aiPE past the returned
// count are not written.
int32_t I_StockTickServices::iLastOtherPE(const T_CommodityLocator& t, int32_t (&aiPE)[2]) {
    uint8_t ab[2 * C_FILE_OTHER::kRecordSize] = {};
    C_FILE_OTHER f;
    const int n = std::min(f.iReadLast(sCode(t).c_str(), ab, 2), 2);
    for (int i = 0; i < n; ++i) std::memcpy(&aiPE[i], ab + i * C_FILE_OTHER::kRecordSize + 2, sizeof aiPE[i]);
    return n;
}

bool I_StockTickServices::bLastDayBar(const std::string& sCode, int32_t& iClose, int32_t& iHigh, int32_t& iLow) {
    KIV::DayHisFile f(true);
    // Set before bOpen so that the open already works under this setting.
    f.m_bExistingOnly = true;
    if (!f.bOpen(sCode.c_str()) || f.m_iRecordCount == 0) return false;
    KIV::DayRecord46 r{};
    if (f.iReadLast(&r, 1) != 1) return false;
    // The record's value order is not the parameter order: close is value 0, high is value 2 and
    // low is value 3. The outputs are written only after one whole record has been read.
    iClose = r.m_aValue[0];
    iHigh = r.m_aValue[2];
    iLow = r.m_aValue[3];
    return true;
}

int32_t I_StockTickServices::iClearingCounter() { return iQuoteFieldUpdateCounter(); }

bool I_StockTickServices::bIndexExists(const std::string& sCode) { return C_Commodity(sCode.c_str()).bIsValid(); }

// Tries two sources in turn: the status interface where the commodity offers one, otherwise the
// kernel's status record read by field name. Once the interface exists its answer is final, even
// when that answer is false.
bool I_StockTickServices::bIndexStatus(const std::string& sCode, T_OverlayIndex& t) {
    C_Commodity c(sCode.c_str());
    if (!c.bIsValid()) return false;
    // The market and sector indexes are served through their interface.
    if (auto p = c.oGetCurStatusPtr(); !p.bEmpty()) {
        N_APKernel::N_Interface::I_CurStatus* q = p.pGet();
        const int iRef = q->iGetIdByName("參考價"), iHigh = q->iGetIdByName("最高價"), iLow = q->iGetIdByName("最低價");
        const int iPrice = q->iGetIdByName("成交價");
        // The reference price is the one field that must exist; a missing high, low or trade price
        // is reported as 0 instead.
        if (iRef < 0) return false;
        t.iReference = q->iGetInt32(iRef);
        t.iHigh = iHigh >= 0 ? q->iGetInt32(iHigh) : 0;
        t.iLow = iLow >= 0 ? q->iGetInt32(iLow) : 0;
        t.iPrice = iPrice >= 0 ? q->iGetInt32(iPrice) : 0;
        return true;
    }
    N_ApKernel::C_CurStatus cur;
    c.oGetCurStatus(cur);
    if (!cur.bIsReady()) return false;
    t.iReference = cur.iGetInt32ByName("參考價");
    t.iHigh = cur.iGetInt32ByName("最高價");
    t.iLow = cur.iGetInt32ByName("最低價");
    t.iPrice = cur.iGetInt32ByName("成交價");
    return true;
}

// A series without times of its own is read one record a minute from 09:00;
// the index kernel's records carry their seconds of the day (five apart).
bool I_StockTickServices::bIndexSeries(const std::string& sCode, std::vector<T_OverlayPoint>& v) {
    // Cleared before any test, so a failed call leaves an empty series and not the points of the
    // previous index.
    v.clear();
    C_Commodity c(sCode.c_str());
    if (!c.bIsValid()) return false;
    // 32400 is 09:00 in seconds, so record 5 without a time gets 32700, or 09:05. A time counts as
    // present only from 1 to 86399; 0, which is also passed when the time column is missing, falls
    // back to the row number.
    auto iTimeOf = [](int32_t t, int i) { return t > 0 && t < 86400 ? t : 32400 + 60 * i; };
    if (auto p = c.oGetTickPtr(); !p.bEmpty()) {
        N_APKernel::N_Interface::I_Tick* q = p.pGet();
        const int iValue = q->iGetIdByName("成交價"), iTime = q->iGetIdByName("時間");
        if (iValue < 0) return false;
        const int n = q->iGetCount(iValue);
        // A negative count is turned into 0 first, because cast to size_t it would become an
        // enormous reservation.
        v.reserve(static_cast<size_t>(n > 0 ? n : 0));
        q->vBeginBatch();
        for (int i = 0; i < n; ++i) {
            // Selects the row that both iGetValue calls in the next statement read from, so it has
            // to come before them.
            q->vSetRow(i);
            v.push_back(T_OverlayPoint{iTimeOf(iTime >= 0 ? q->iGetValue(iTime) : 0, i), q->iGetValue(iValue)});
        }
        q->vEndBatch();
        return true;
    }
    N_ApKernel::C_Tick tick;
    c.oGetTick(tick, nullptr);
    if (!tick.bIsUsable()) return false;
    // The lock is held from the count to the last row, so the row numbers used in the loop stay
    // within the count just read. There is no return between here and vUnlock, and none may be
    // added without unlocking.
    tick.vLock();
    const int n = tick.iGetCount();
    v.reserve(static_cast<size_t>(n > 0 ? n : 0));
    for (int i = 0; i < n; ++i) v.push_back(T_OverlayPoint{32400 + 60 * i, tick.oGetRow(i).iGetInt32ByName("成交價")});
    tick.vUnlock();
    return true;
}

void I_StockTickServices::vBackFillIndex(const std::string& sCode, bool bForced) {
    C_Commodity c(sCode.c_str());
    if (c.bIsValid()) vReqTickBackFillAll(c, bForced, false);
}

void I_StockTickServices::vRegisterStock(const T_CommodityLocator& t, bool bOn) {
    // A LAN client gets its quotes through the data server: nothing to register.
    if (bIsNetClient()) return;
    const uint16_t wKind = static_cast<uint16_t>(t.iGetKind());
    // List 1 of the event buffer is this screen's (list 0 is the option screens').
    if (C_TSEventBuffer* p = pTSEventBuffer()) p->bRegisterSlotKey(1, wKind, t.tKey.wCode(), bOn ? 1 : 0);
    // Only kind 2 also needs the commodity push; other kinds are done after the event buffer.
    // Switching on and off take the same path, so a call with bOn false undoes what the matching
    // call with true registered.
    if (t.bIsDynamicKey() || wKind != 2) return;
    T_StockInfoKeys k;
    std::memcpy(k.abyKey, t.tKey.abyKey, 4);
    if (bOn) bRegisterCommodityPush(k);
    else vUnregisterCommodityPush(k);
}

void I_StockTickServices::vBackFillStock(const T_CommodityLocator& t, bool bForced) {
    rTickReqManger().vReqTickBackFillByKey(t.tKey.abyKey, bForced);
}

namespace {

// The lending ticks a window shows: each window runs its screens on its own thread.
struct T_LendingBinding {
    N_ApKernel::C_Tick tTick;
    bool bBound = false;
    // Starts at -1, a value no real count has, so the first poll reports a change even when there
    // are no ticks yet.
    int32_t iSeen = -1;
};
// A thread that has not bound anything sees its own empty binding: its count is 0 and its ticks
// are zero.
thread_local T_LendingBinding t_tLending;

// The code word and the kind word (4 for a dynamic key), the other bytes 0.
T_StockInfoKeys tLendingKey(const T_CommodityLocator& t) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, static_cast<uint16_t>(t.bIsDynamicKey() ? 4 : t.tKey.wKind()), t.tKey.wCode());
    return k;
}

}  // namespace

bool I_StockTickServices::bBindLendingTicks(const T_CommodityLocator& t) {
    // The old binding is dropped before the kind is checked, so a failed bind cannot leave the
    // previous stock's ticks showing under the new one.
    vUnbindLendingTicks();
    if (t.bIsDynamicKey() || t.tKey.wKind() > 1) return false;
    t_tLending.tTick = N_ApKernel::oGetTickByKey(tLendingKey(t), "借券可賣", t.tKey.wKind() == 0 ? "上市" : "上櫃");
    t_tLending.bBound = t_tLending.tTick.bIsUsable();
    return t_tLending.bBound;
}

// Assigning a fresh binding also puts iSeen back to -1, which makes the next poll report a change.
void I_StockTickServices::vUnbindLendingTicks() { t_tLending = T_LendingBinding(); }

// Compares counts only. After a bind, counts of 0, 0 and 12 on successive polls answer true, false
// and true.
bool I_StockTickServices::bPollLendingTicks() {
    const int32_t n = iLendingTickCount();
    if (n == t_tLending.iSeen) return false;
    t_tLending.iSeen = n;
    return true;
}

int32_t I_StockTickServices::iLendingTickCount() {
    if (!t_tLending.bBound) return 0;
    t_tLending.tTick.vLock();
    const int32_t n = t_tLending.tTick.iGetCount();
    t_tLending.tTick.vUnlock();
    return n;
}

I_StockTickServices::T_LendingTick I_StockTickServices::tLendingTick(int32_t i) {
    T_LendingTick r;
    if (!t_tLending.bBound) return r;
    N_ApKernel::C_Tick& h = t_tLending.tTick;
    h.vLock();
    // The index is checked again under the lock, since the count may have changed after the caller
    // asked for it. Outside the range the result keeps its zeros.
    if (i >= 0 && i < h.iGetCount()) {
        const N_ApKernel::C_TickRow row = h.oGetRow(i);
        r.iTime = row.iGetInt32ByName("借券可賣餘額時間");
        r.iBalance = row.iGetInt32ByName("借券可賣餘額");
    }
    h.vUnlock();
    return r;
}

// Works from the key alone, so the ticks need not be bound first.
void I_StockTickServices::vBackFillLending(const T_CommodityLocator& t) {
    const T_StockInfoKeys k = tLendingKey(t);
    rTickReqManger().vReqLendingTickBackFill(k.abyKey, true);
}

void I_StockTickServices::vRequestAllLending(const T_CommodityLocator& t) {
    const T_StockInfoKeys k = tLendingKey(t);
    N_Feed::vReqAllLendingTicks(k.abyKey);
}

std::unique_ptr<I_StockStatusReader> I_StockTickServices::pBindStatus(const T_CommodityLocator& t) {
    if (t.bIsDynamicKey() || !t.bIsValid()) return nullptr;
    // The key of the commodity: code word, kind word, the other bytes 0.
    T_StockInfoKeys k;
    std::memcpy(k.abyKey, t.tKey.abyKey, 4);
    auto p = std::make_unique<C_KernelStatusReader>(k);
    // A reader is handed out only when both the commodity and its status are usable, so callers
    // test for null once; bRead still checks again on each call.
    if (!p->bValid()) return nullptr;
    return p;
}

int32_t I_StockTickServices::iRunPopMenu(const std::string& sText, int iWidth) {
    N_PopMenu::T_PopMenuCall call(sText);
    if (!call.bRun(2, iWidth, nullptr)) return 0;
    return call.m_iKeyCode;
}

bool I_StockTickServices::bChooseOneStock(T_CommodityLocator& t) { return ::iChooseOneStock(t, false) == 1; }

// The flag bytes run parallel to the rows of a kind, so the row is checked against that kind's
// count before indexing. Only bit 0 is looked at: a byte of 3 answers true and a byte of 2 false.
bool I_StockTickServices::bNameFlagged(const T_CommodityLocator& t) {
    const int32_t iKind = t.iGetKind();
    if (t.bIsDynamicKey() || t.iCurrentRow < 0 || iKind < 0 || iKind > 7) return false;
    C_StockFlags* p = pGetStockFlags();
    if (!p || !p->bHas(iKind) || t.iCurrentRow >= p->iCount(iKind)) return false;
    const uint8_t* pb = p->pFlags(iKind);
    return pb && (pb[t.iCurrentRow] & 1) != 0;
}

int32_t I_StockTickServices::iShowStockInfoPanel(const T_CommodityLocator& t, T_CommodityLocator& tChosen,
                                                int32_t& iCategory) {
    return vDrawStockInfoPanel(t.tKey.wCode(), t.iGetKind(), tChosen, iCategory);
}

// tOut is assigned only for a valid commodity, so the caller's locator survives text that names
// none.
bool I_StockTickServices::bResolveLinkText(const std::string& sText, T_CommodityLocator& tOut) {
    C_Commodity c(sText.c_str());
    if (!c.bIsValid()) return false;
    tOut = c.rLocator();
    return true;
}

bool I_StockTickServices::bResolveLinkId(int32_t iId, const std::string& sName) {
    T_NameID t;
    t.iID = iId;
    t.sName = sName;
    return C_Commodity(t).bIsValid();
}
