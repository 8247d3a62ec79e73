/*
 * Keeps a status table and tick store of its own for the kind-150 rows and serves keys, rows and
 * tick data from them. A packet goes through the shell into the table, which queues tick notices;
 * the same call then moves those ticks to the tick manager, and vRoutine flushes them after its
 * pump. The entity does this work without a lock, and the kernel class takes m_csKernel around its
 * calls. bInitial has to succeed before packets count. Removing rows steps a clear count, by which
 * data objects learn that their row pointer is dead.
 */
#include "markets/futures/PriceDifferenceKernel.h"

#include "decode/FutureCurStatus.h"
#include "kernel/FutureRow.h"
#include "decode/PacketShellMIS.h"
#include "decode/SecondsCount.h"
#include "decode/TradeDate.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "kernel/KernelFactory.h"
#include "kernel/KernelLink.h"
#include "markets/futures/FutureEntityStart.h"
#include "markets/futures/PriceDifferenceData.h"
#include "markets/futures/RouteIndexKernelEntity.h"
#include "platform/Big5.h"
#include "platform/Clock.h"
#include "tickfile/OldTickFolders.h"

#include <cstring>
#include <set>

namespace N_ApKernel::N_Kernel {

namespace {

using Hold = std::lock_guard<std::recursive_mutex>;

constexpr const char* kPriceDifferenceKernelSourceFile = "APKernel/PDKernel";
constexpr const char* kPlaceholderExchangeId = "------";

// The match is exact, so a text with an extra blank also gives iOther. The fallback is the
// caller's because the status and tick modes number their off state differently.
int32_t iModeOf(const std::string& s, int32_t iOther) {
    if (s == "唯讀") return 0;
    if (s == "讀寫") return 1;
    return iOther;
}

// Reads six bytes at most, so a field without a terminating zero is no problem. An empty id is not
// a placeholder.
bool bPlaceholder(const uint8_t* r) {
    return N_Platform::bBig5EqualNoCase(std::string(reinterpret_cast<const char*>(r + N_FutureRow::kExchangeId), strnlen(reinterpret_cast<const char*>(r + N_FutureRow::kExchangeId), 6)),
                                        kPlaceholderExchangeId);
}

}  // namespace

// ---- the entity ------------------------------------------------------------------

C_PriceDifferenceKernelEntity::C_PriceDifferenceKernelEntity(const std::string& sCurStatusMode,
                                                             const std::string& sTickMode)
    : m_iCurStatusMode(iModeOf(sCurStatusMode, 2)), m_iTickMode(iModeOf(sTickMode, NTick::NKernel::TICKMODE_NONE)) {}

C_PriceDifferenceKernelEntity::~C_PriceDifferenceKernelEntity() { vClose(); }

// The steps build on each other: the file is loaded between InitFirst and InitTable, and the
// filter is set before a packet can arrive. The result of bLoad is ignored on purpose, since a
// first start has no file. After a false return the members made so far stay until vClose.
bool C_PriceDifferenceKernelEntity::bInitial(const char* pszCurStatusFile, const char* pszTickPath) {
    if (m_iCurStatusMode == 2) return false;
    m_sCurStatusFile = pszCurStatusFile ? pszCurStatusFile : "";
    m_sTickPath = pszTickPath ? pszTickPath : "";
    m_opCurStatus = std::make_unique<L_FutureCurStatus>();
    if (!m_opCurStatus->InitFirst()) return false;
    if (!m_sCurStatusFile.empty()) m_opCurStatus->bLoad(m_sCurStatusFile, false);
    if (!m_opCurStatus->InitTable()) return false;
    if (!bSetCurStatusFilter()) return false;
    m_opPacketShell = std::make_unique<L_PacketShell_MIS>();
    if (!m_opPacketShell->Init()) return false;
    // With ticks off the table gets no tick queue, because bProcessPacket does not empty that
    // queue in this mode and it would only grow.
    m_opCurStatus->vSetNoticeQueues(&m_vCurStatusQueue, nullptr);
    if (m_iTickMode != NTick::NKernel::TICKMODE_NONE) {
        m_opCurStatus->vSetNoticeQueues(&m_vCurStatusQueue, &m_vTickQueue);
        if (!bStartTickManager(m_opTickManager, m_sTickPath, m_iTickMode, "PD")) return false;
    }
    m_bSaveTimer = true;
    m_dwSaveDue = N_Platform::dwGetTickCount() + kSpreadSaveIntervalMs;
    return true;
}

bool C_PriceDifferenceKernelEntity::bSetCurStatusFilter() {
    // Month 255 and code word 0xFFFF are wild: exactly the kind-150 rows.
    m_opCurStatus->FutFilter.vRemoveTable();
    return m_opCurStatus->FutFilter.RouteEnable(kSpreadKind, 0xFFFF, 0xFF, "", "");
}

// The result lies between 28800 and 115199. 50400 gives 3600 + 28800 = 32400; 140000 gives 93200,
// then 6800 after the modulo, and is stored as 35600.
int32_t C_PriceDifferenceKernelEntity::iStoredTime(int32_t iTime) {
    return static_cast<int32_t>((static_cast<uint32_t>(iTime) - 46800u) % 86400u) + 28800;
}

bool C_PriceDifferenceKernelEntity::bStoreTick(const T_MisTickNotice& n) {
    // Flag 0x40 or a zero price rules the notice out before any lookup.
    if (n.iPrice == 0 || (n.byFlags & 0x40)) return false;
    const bool bTrade = (n.byFlags & 0x80) != 0;
    uint8_t byMonth = n.byTradeMonth, byDay = n.byTradeDay;
    // A trade notice without a date borrows the trade date of its row; other notices must bring
    // their own, else they are dropped below.
    if (bTrade && (byMonth == 0 || byDay == 0)) {
        if (const uint8_t* r = m_opCurStatus->pFindRow(n.dwKey)) {
            byMonth = N_FutureRow::byTradeMonth(r);
            byDay = N_FutureRow::byTradeDay(r);
        }
    }
    if (byMonth == 0 || byDay == 0) return false;
    NTick::NKernel::T_OldStockInfoKeysWithNameID k{};
    // The row key fills the first four key bytes and the initializer leaves the rest zero, so one
    // spread and date gives the same tick key each time.
    std::memcpy(k.abyKey, &n.dwKey, 4);
    k.byMonth = byMonth;
    k.byDay = byDay;
    const NTick::NKernel::T_ComboTick t{iStoredTime(n.iTime), n.iBid, n.iAsk, n.iPrice, n.iVolume};
    // Flag 0x80 alone chooses between the two tick series; counter and tick are the same for both.
    if (bTrade) m_opTickManager->vAddTickA(k, n.wTickCounter, t);
    else m_opTickManager->vAddTickB(k, n.wTickCounter, t);
    return true;
}

bool C_PriceDifferenceKernelEntity::bProcessPacket(const uint8_t* p, int32_t iLength) {
    if (m_iCurStatusMode == 2) return false;
    bool bTaken = false;
    if (m_opPacketShell && m_opCurStatus) bTaken = m_opPacketShell->bProcess(m_opCurStatus.get(), p, iLength);
    // Both queues are drained per packet, so that no tick waits for a
    // later packet; a tick entry that cannot be used ends this drain.
    m_vCurStatusQueue.clear();
    if (bTaken) {
        const uint32_t dwNow = N_Platform::dwGetTickCount();
        // The save is looked at only after a packet was taken, so a silent feed causes no periodic
        // writes; vClose saves what is left.
        if (m_bSaveTimer && C_RouteIndexKernelEntity::bSaveDue(dwNow, m_dwSaveDue)) {
            vSaveCurStatus();
            // Counted from now and not from the old due time, so a late save is not followed by
            // several catching up.
            m_dwSaveDue = dwNow + kSpreadSaveIntervalMs;
        }
    }
    if (m_iTickMode != NTick::NKernel::TICKMODE_NONE && m_opTickManager) {
        size_t u = 0;
        while (u < m_vTickQueue.size())
            if (!bStoreTick(m_vTickQueue[u++])) break;
        // The index has already passed a refused entry, so that entry is erased too and cannot
        // block the next drain. With five queued and the third refused, three go and two stay.
        m_vTickQueue.erase(m_vTickQueue.begin(), m_vTickQueue.begin() + static_cast<std::ptrdiff_t>(u));
    }
    return bTaken;
}

void C_PriceDifferenceKernelEntity::vFlushTicks() {
    if (m_iTickMode == NTick::NKernel::TICKMODE_NONE || !m_opTickManager || !m_opTickManager->bIsOpen()) return;
    m_opTickManager->vFlush();
}

// Mode 1 is the only one that writes; in read-only mode the table changes in memory alone.
void C_PriceDifferenceKernelEntity::vSaveCurStatus() {
    if (m_iCurStatusMode != 1 || !m_opCurStatus || !m_opCurStatus->bReady() || m_sCurStatusFile.empty()) return;
    // A failed save is tried again at the next due time.
    if (!m_opCurStatus->bSave(m_sCurStatusFile)) iBugOut(0, "[PDKernel] %s Save Fail", m_sCurStatusFile.c_str());
}

// Tests the form of the key only: a valid key may still have no row, and pGetCurStatus then
// answers null.
bool C_PriceDifferenceKernelEntity::bIsValidKey(const T_StockInfoKeys& tKey) const {
    if (!m_opCurStatus || tKey.abyKey[3] == 0 || tKey.dwValue4() != 0) return false;
    return m_opCurStatus->FutFilter.bAccept(dwFutureRowKey(tKey));
}

// The pointer leads into the table and must not be used after the row is removed or the table
// cleared.
const uint8_t* C_PriceDifferenceKernelEntity::pGetCurStatus(const T_StockInfoKeys& tKey) const {
    return m_opCurStatus ? m_opCurStatus->pFindRow(dwFutureRowKey(tKey)) : nullptr;
}

void C_PriceDifferenceKernelEntity::vGetKeys(std::vector<T_StockInfoKeys>& vKeys) const {
    vKeys.clear();
    if (!m_opCurStatus || !m_opCurStatus->bReady()) return;
    std::vector<uint32_t> v;
    m_opCurStatus->vGetKeys(v);
    int32_t iReference = -1;  // the commodity row's trade date, once seen
    for (uint32_t dw : v) {
        const uint8_t* r = m_opCurStatus->pFindRow(dw);
        // This test comes first, so a commodity row that is itself a placeholder sets no reference
        // date.
        if (!r || bPlaceholder(r)) continue;
        // For kind 150 this is key 0x96000000, the smallest of the kind, so in key order it is met
        // before the spreads it is compared with.
        if ((dw & 0xFFFFFFu) == 0) {  // code word 0, month code 0
            iReference = N_FutureRow::iTradeDate(r);
            continue;
        }
        // Without a commodity row the reference stays -1 and spreads of any date are listed.
        if (iReference >= 0 && N_FutureRow::iTradeDate(r) != iReference) continue;
        vKeys.push_back(tFutureKeyOfRow(dw));
    }
}

bool C_PriceDifferenceKernelEntity::bDeleteInvalidRows(const std::vector<T_StockInfoKeys>& vKeys) {
    if (!m_opCurStatus) return false;
    std::set<uint32_t> setListed;
    for (const T_StockInfoKeys& k : vKeys) setListed.insert(dwFutureRowKey(k));
    // The keys are gathered first and removed afterwards, so that the table does not change while
    // its rows are examined.
    std::vector<uint32_t> v, vDelete;
    m_opCurStatus->vGetKeys(v);
    for (uint32_t dw : v) {
        const uint8_t* r = m_opCurStatus->pFindRow(dw);
        if (r && !setListed.count(dw) && bPlaceholder(r)) vDelete.push_back(dw);
    }
    for (uint32_t dw : vDelete) m_opCurStatus->bRemove(dw);
    if (vDelete.empty()) return false;
    // Rows went from under the data objects: they fetch theirs again.
    m_wClearCount = static_cast<uint16_t>(m_wClearCount + 1);
    return true;
}

void C_PriceDifferenceKernelEntity::vDeleteOldTickFolders() {
    std::vector<T_StockInfoKeys> v;
    vGetKeys(v);
    // The callback lets the helper read each listed key's dates from its row, so the table must
    // still be filled when this runs.
    vDeleteUnlistedDayFolders(m_sTickPath, v, [this](const T_StockInfoKeys& k) { return pGetCurStatus(k); });
}

void C_PriceDifferenceKernelEntity::vClear(const char* pszText) {
    if (m_iCurStatusMode == 2 || !m_opCurStatus || !pszText || std::strcmp(pszText, "手動清盤") != 0) return;
    iBugOut(0, "●● PDKernel手動清盤 ●●");
    m_opCurStatus->vClear();
    // Notices still queued belong to the rows just cleared; left in place, the next packet would
    // store their ticks into the emptied files.
    m_vCurStatusQueue.clear();
    m_vTickQueue.clear();
    m_wClearCount = static_cast<uint16_t>(m_wClearCount + 1);
    if (m_iTickMode != NTick::NKernel::TICKMODE_NONE) vEmptyTicks(m_opTickManager);
}

void C_PriceDifferenceKernelEntity::vClose() {
    if (m_bClosed) return;
    // Set before the work, so that the destructor after an explicit close does nothing, even if
    // that close failed halfway.
    m_bClosed = true;
    try {
        if (m_iCurStatusMode != 2 && m_opCurStatus) {
            std::vector<T_StockInfoKeys> v;
            vGetKeys(v);
            // Placeholder rows go before the save below, which keeps them out of the status file.
            bDeleteInvalidRows(v);
            if (m_iTickMode == NTick::NKernel::TICKMODE_WRITE) vDeleteOldTickFolders();
        }
        vSaveCurStatus();
        if (m_opTickManager) m_opTickManager->vFlush();
    } catch (...) {
        // The destructor ends up here too, and an exception leaving a destructor would end the
        // program.
        iBugOut(0, "[Kernel Exception][%s][%s][%d]", "價差", kPriceDifferenceKernelSourceFile, __LINE__);
    }
    m_opTickManager.reset();
    m_opPacketShell.reset();
    m_opCurStatus.reset();
}

// ---- the kernel ------------------------------------------------------------------

C_PriceDifferenceKernel::C_PriceDifferenceKernel(const std::string& sCurStatusMode, const std::string& sTickMode)
    : C_LockedEntityKernel("價差", 0, "1,TW") {
    Hold h(m_csKernel);
    m_pEntity = std::make_unique<C_PriceDifferenceKernelEntity>(sCurStatusMode, sTickMode);
    m_pCurStatusInfo = std::make_shared<C_PriceDifferenceCurStatusStructInfo>();
    m_pTickInfo = std::make_shared<C_PriceDifferenceTickStructInfo>();
    // Opened last, when the entity and both layouts exist for the packets it brings.
    bOpenOwnChannel("RIKernelPacket");
}

N_ApKernel::T_Data* C_PriceDifferenceKernel::pNewCurStatusData(const T_StockInfoKeys& tKey) {
    Hold h(m_csKernel);
    const uint8_t* r = m_pEntity ? m_pEntity->pGetCurStatus(tKey) : nullptr;
    // Row and clear count are read under one lock. A clear between the two would pair a dead row
    // with the new count, and the data object would never look it up again.
    return r ? new T_PriceDifferenceCurStatusData(this, tKey, r, m_pEntity->wClearCount()) : nullptr;
}

N_ApKernel::T_TickData* C_PriceDifferenceKernel::pNewTickData(const T_StockInfoKeys& tKey, const char*) {
    {
        Hold h(m_csKernel);
        // The manager is missing when ticks are off and also before bInitial has made one.
        if (!m_pEntity || !m_pEntity->pGetTickManager()) return nullptr;
    }
    return new T_PriceDifferenceTickData(this, tKey);
}

void C_PriceDifferenceKernel::vRoutine() {
    Hold h(m_csKernel);
    try {
        // If the pump throws, this pass skips the flush and the next one makes up for it.
        vPump();
        if (m_pEntity) m_pEntity->vFlushTicks();
    } catch (...) {
        iBugOut(0, "[Kernel Exception][%s][%s][%d]", "價差", kPriceDifferenceKernelSourceFile, __LINE__);
    }
}

void C_PriceDifferenceKernel::vGetAllKeys(std::vector<T_StockInfoKeys>& vKeys, const char*, const char*) {
    Hold h(m_csKernel);
    if (m_pEntity) m_pEntity->vGetKeys(vKeys);
    else vKeys.clear();
}

bool C_PriceDifferenceKernel::bInitial(const char* pszCurStatusFile, const char* pszTickPath) {
    Hold h(m_csKernel);
    return m_pEntity && m_pEntity->bInitial(pszCurStatusFile, pszTickPath);
}

void C_PriceDifferenceKernel::vReceiveClearMessage(const char* pszText) {
    Hold h(m_csKernel);
    if (!m_pEntity || m_pEntity->iCurStatusMode() == 2) return;
    N_System::N_Channel::C_Channel oReload;
    oReload.iOpenBroadcaster("需要重新Reload的Kernel");
    // sizeof counts the closing zero, so listeners receive a terminated text.
    static const char kszText[] = "台灣價差";
    oReload.iSend(kszText, sizeof kszText);
    oReload.vClose();
    // The broadcast is out before the table is emptied, but the lock is held throughout: another
    // thread that asks this kernel in response waits until the clear is done.
    m_pEntity->vClear(pszText);
}

const uint8_t* C_PriceDifferenceKernel::pFindRow(const T_StockInfoKeys& tKey) {
    Hold h(m_csKernel);
    return m_pEntity ? m_pEntity->pGetCurStatus(tKey) : nullptr;
}

uint16_t C_PriceDifferenceKernel::wClearCount() {
    Hold h(m_csKernel);
    return m_pEntity ? m_pEntity->wClearCount() : 0;
}

void vRegisterPriceDifferenceKernel() {
    C_KernelRegistry::T_Maker t;
    t.fnCreate = [](const std::string& sMode, C_KernelLink&) -> std::unique_ptr<C_Kernel> {
        return std::make_unique<C_PriceDifferenceKernel>(sMode, sMode);
    };
    t.fnStart = [](C_Kernel& r, const std::string&) {
        auto* p = dynamic_cast<C_PriceDifferenceKernel*>(&r);
        // With a mode text other than the two known ones the entity is in mode 2 and the start
        // reports false.
        return p && p->bInitial("CUR_PD.DAT", ".\\TICK");
    };
    t.fnClear = [](C_Kernel& r, const char* pszText) {
        if (auto* p = dynamic_cast<C_PriceDifferenceKernel*>(&r)) p->vReceiveClearMessage(pszText);
    };
    rKernelRegistry().vRegister(KR_PRICE_DIFF, t);
}

}  // namespace N_ApKernel::N_Kernel
