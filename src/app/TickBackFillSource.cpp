/*
 * Reports, for one commodity at a time, which held ticks are still missing, as a list with one
 * flag per tick position. Stocks go to a tick watch when a source exists and otherwise to the
 * kernel's tick handle; Hong Kong stocks, spreads and lending use handles too, each with its own
 * test for a missing tick. Contracts and indexes load a tick selection through the kernel record
 * link and release it after reading. A false return means that no ticks could be looked at, which
 * differs from true with an empty list.
 */
#include "app/TickBackFillSource.h"

#include "decode/SecondsCount.h"
#include "decode/TradeDate.h"
#include "foundation/BugOut.h"
#include "kernel/ContractName.h"
#include "kernel/Kernel.h"
#include "kernel/KernelLookup.h"
#include "kernel/Tick.h"
#include "kernel/TickStructInfo.h"
#include "tickfile/TickList.h"
#include "tickfile/TickWatch.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>

namespace {

T_StockInfoKeys tKeyOf(const T_TickReqKey& k) {
    T_StockInfoKeys t;
    // The request's key and the commodity key share their 11-byte layout, so the bytes go over
    // unchanged.
    std::memcpy(t.abyKey, k.abyKey, 11);
    return t;
}

// The ticks of a tick handle, a tick missing where the test says so. False
// when the handle has no tick data.
bool bHandleTicks(N_ApKernel::C_Tick& h, const std::function<bool(const N_ApKernel::C_TickRow&)>& fnMissing,
                  std::vector<bool>& vMissing) {
    vMissing.clear();
    if (!h.bIsUsable() || !h.pGetKernel()) return false;
    // The lock is held from the count to the last row, so that the rows tested are the rows
    // counted. A count of 0 or less gives an empty list and still returns true.
    h.vLock();
    const int n = h.iGetCount();
    vMissing.resize(static_cast<size_t>(n > 0 ? n : 0));
    for (int i = 0; i < n; ++i) vMissing[size_t(i)] = fnMissing(h.oGetRow(i));
    h.vUnlock();
    return true;
}

int iField(N_ApKernel::C_Tick& h, const char* pszName) {
    // Gives -1 when the handle has no kernel, the kernel has no tick description or no field has
    // the name. Callers look the index up once, before the loop over the rows.
    N_ApKernel::C_TickStructInfo* p = h.pGetKernel() ? h.pGetKernel()->pGetTickStructInfo() : nullptr;
    return p ? p->iGetIndexByName(pszName) : -1;
}

// The tick selection of a bound resolver: the fourth of an entry's five
// values is 0 for a tick not held.
bool bSelectionTicks(C_ContractName& r, uint8_t byMonth, uint8_t byDay, int iMode, std::vector<bool>& vMissing) {
    vMissing.clear();
    r.vLoadTicks(byMonth, byDay, iMode);
    const int n = r.iTickCount();
    vMissing.resize(static_cast<size_t>(n > 0 ? n : 0));
    for (int i = 0; i < n; ++i) {
        int32_t iValue = 0;
        // Each value takes 4 bytes, so the fourth starts at byte 12. An entry without a pointer
        // keeps the 0 and counts as missing.
        if (const uint8_t* p = r.pTickAt(i)) std::memcpy(&iValue, p + 12, 4);
        vMissing[size_t(i)] = iValue == 0;
    }
    // The flags are already copied out, so the selection can be released.
    r.vClearTicks();
    return true;
}

}  // namespace

namespace {
// Only before the kernels are made or after they are gone.
void vTraceNoRecordLink() {
    static std::atomic<bool> s_bTraced{false};
    // The exchange lets one caller alone see false, so the line is traced once even when several
    // threads arrive together.
    if (!s_bTraced.exchange(true))
        iBugOut(0, "[TickReq] a contract or index back-fill without the kernels' record link asks for the whole day");
}
}  // namespace

C_TickBackFillSource::C_TickBackFillSource(NTick::NKernel::I_TickWatchSource* pStocks, I_KernelRecordLink* pLink)
    : m_pStocks(pStocks), m_pLink(pLink) {}

I_KernelRecordLink* C_TickBackFillSource::pLink() {
    if (I_KernelRecordLink* p = m_pLink ? m_pLink : pKernelRecordLink()) return p;
    vTraceNoRecordLink();
    return nullptr;
}

bool C_TickBackFillSource::bWatchedStockTicks(const T_TickReqKey& tKey, std::vector<bool>& vMissing, bool& bTried) {
    NTick::NKernel::I_TickWatchSource* pSource = m_pStocks ? m_pStocks : NTick::NKernel::pStockTickSource();
    // Tells the caller whether a source existed at all, apart from whether it had ticks.
    bTried = pSource != nullptr;
    if (!pSource) return false;
    // The tick key of today's trade date.
    T_PacketDate d{};
    T_PacketTime t{};
    vSecondsToDateTime(g_lTradeDate.load(std::memory_order_relaxed), d, t);
    // Both words are stored low byte first: bytes 0x34, 0x12 give 0x1234.
    const uint16_t wCode = static_cast<uint16_t>(tKey.abyKey[0] | (tKey.abyKey[1] << 8));
    const uint16_t wKind = static_cast<uint16_t>(tKey.abyKey[2] | (tKey.abyKey[3] << 8));
    NTick::NKernel::C_TickWatch watch(pSource);
    // A watch that attaches but is not ready yet counts as having no ticks.
    if (!watch.bAttachStock(NTick::NKernel::vMakeStockTickKey(wCode, wKind, d.byMonth, d.byDay)) || !watch.bIsReady())
        return false;
    const int32_t n = watch.iCountStock();
    vMissing.resize(static_cast<size_t>(n > 0 ? n : 0));
    for (int32_t i = 0; i < n; ++i) {
        const NTick::NKernel::T_ONETICK k = watch.pGetStockEntry(i);
        // A tick is missing while its deal price and tick number are both 0.
        vMissing[size_t(i)] = k.lDeal == 0 && k.wTickLow == 0;
    }
    return true;
}

bool C_TickBackFillSource::bStockTicks(const T_TickReqKey& tKey, std::vector<bool>& vMissing) {
    vMissing.clear();
    bool bTried = false;
    const bool bWatched = bWatchedStockTicks(tKey, vMissing, bTried);
    // Once a source exists its answer is final, even when it is false; the kernel's handle is
    // asked only when there is none.
    if (bTried) return bWatched;
    // The stock kernels keep 20-byte ticks without a tick number: a tick is
    // missing while its deal price and its time are both 0.
    N_ApKernel::C_Tick h = N_ApKernel::oGetTickByKey(tKeyOf(tKey), nullptr);
    const int iDeal = iField(h, "成交價"), iTime = iField(h, "時間");
    return bHandleTicks(
        h, [&](const N_ApKernel::C_TickRow& r) { return r.iGetInt32ByIndex(iDeal) == 0 && r.iGetInt32ByIndex(iTime) == 0; },
        vMissing);
}

bool C_TickBackFillSource::bHKStockTicks(const T_TickReqKey& tKey, std::vector<bool>& vMissing) {
    N_ApKernel::C_Tick h = N_ApKernel::oGetTickByKey(tKeyOf(tKey), nullptr);
    const int iDeal = iField(h, "成交價");
    return bHandleTicks(h, [&](const N_ApKernel::C_TickRow& r) { return r.iGetInt32ByIndex(iDeal) == 0; }, vMissing);
}

bool C_TickBackFillSource::bLendingTicks(const T_TickReqKey& tKey, std::vector<bool>& vMissing) {
    // Cleared here as well, because the return for other kinds comes before bHandleTicks would do
    // it.
    vMissing.clear();
    const uint16_t wKind = static_cast<uint16_t>(tKey.abyKey[2] | (tKey.abyKey[3] << 8));
    if (wKind > 1) return false;  // only listed and OTC stocks lend
    // Kind 0 reads the "上市" kernel and kind 1 the "上櫃" one.
    N_ApKernel::C_Tick h = N_ApKernel::oGetTickByKey(tKeyOf(tKey), "借券可賣", wKind == 0 ? "上市" : "上櫃");
    const int iTime = iField(h, "借券可賣餘額時間"), iBalance = iField(h, "借券可賣餘額");
    return bHandleTicks(
        h,
        [&](const N_ApKernel::C_TickRow& r) { return r.iGetInt32ByIndex(iTime) == 0 && r.iGetInt32ByIndex(iBalance) == 0; },
        vMissing);
}

bool C_TickBackFillSource::bSpreadTicks(const T_TickReqKey& tKey, std::vector<bool>& vMissing) {
    N_ApKernel::C_Tick h = N_ApKernel::oGetTickByKey(tKeyOf(tKey), nullptr);
    const int iDeal = iField(h, "成交價");
    // A spread is a difference of prices and may be 0, so 0 counts as held here and only
    // -100000000 marks a missing tick.
    return bHandleTicks(
        h, [&](const N_ApKernel::C_TickRow& r) { return r.iGetInt32ByIndex(iDeal) == -100000000; }, vMissing);
}

bool C_TickBackFillSource::bContractTicks(const T_TickReqKey& tKey, std::vector<bool>& vMissing) {
    vMissing.clear();
    I_KernelRecordLink* p = pLink();
    if (!p) return false;
    const T_StockInfoKeys k = tKeyOf(tKey);
    C_ContractName r;
    if (!r.bFind(&k, p)) return false;
    // The previous trading day's ticks are the selection's second list.
    const bool bPrevious = (r.lGetValue(52) & 0xFF) == tKey.byMonth && (r.lGetValue(53) & 0xFF) == tKey.byDay;
    return bSelectionTicks(r, tKey.byMonth, tKey.byDay, bPrevious ? 1 : 0, vMissing);
}

bool C_TickBackFillSource::bIndexTicks(const T_TickReqInfo& tEntry, std::vector<bool>& vMissing) {
    vMissing.clear();
    I_KernelRecordLink* p = pLink();
    if (!p) return false;
    T_ReaderQuery q;
    // Both copies stop one byte short of the field, so a long code or name is cut and the last
    // byte stays free for the terminator.
    std::memcpy(q.szId, tEntry.sCode.data(), std::min<size_t>(tEntry.sCode.size(), sizeof q.szId - 1));
    std::memcpy(q.szName, tEntry.sName.data(), std::min<size_t>(tEntry.sName.size(), sizeof q.szName - 1));
    q.iQuery = tEntry.iNameId;
    const T_StockInfoKeys k = tKeyOf(tEntry.tKey);
    C_ContractName r;
    if (!r.bFindByName(&k, &q, p)) return false;
    // An index is loaded with month, day and mode all 0; there is no choice of a previous day as
    // for contracts.
    return bSelectionTicks(r, 0, 0, 0, vMissing);
}
