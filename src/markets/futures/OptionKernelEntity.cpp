/*
 * Keeps the state of the options: the status rows, the dynamic records, the open/close table, the
 * stored ticks and the tick counters. bInitial has to run first, as it builds these parts in a
 * fixed order. After that each accepted packet makes one pass: it is applied to the rows or the
 * open/close table, the file is saved when due, and the notices that the status table queued are
 * worked off, with tick notices going to the tick files and counters. There is no lock in here, so
 * callers hold the kernel's.
 */
#include "markets/futures/OptionKernelEntity.h"
#include "markets/futures/FutureEntityStart.h"

#include "kernel/FutureRow.h"
#include "decode/SecondsCount.h"
#include "decode/TradeDate.h"
#include "decode/TradingClockFile.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "tickfile/OldTickFolders.h"

#include <cstdio>
#include <cstring>
#include <set>

namespace N_ApKernel::N_Kernel {

namespace {

constexpr const char* kOptionKernelEntitySourceFile = "APKernel/OPKernel";
constexpr const char* kOptionKernelEntityDyFile = "DYCUR_OPT.DAT";
constexpr int32_t kOptionKernelEntityTimeShift = 46800;

// Logs and gives false, so that a failing step of bInitial can do both in one return.
bool bOptionKernelEntityFail(const char* pszText) {
    iBugOut(0, "%s", pszText);
    return false;
}

// Copies the bytes because the offset need not be aligned for a 32-bit read.
int32_t iOptionKernelEntity32(const uint8_t* p, int32_t o) {
    int32_t v;
    std::memcpy(&v, p + o, 4);
    return v;
}

// Runs from 1 to 10000 and then back to 1, so 0 remains the mark of a slot without ticks since it
// was registered or cleared. The slot number has to be valid, as it is not checked here.
void vStepCounter(std::vector<uint32_t>& v, int32_t i) {
    uint32_t& c = v[static_cast<size_t>(i)];
    c = c >= 10000 ? 1 : c + 1;
}

// A slot number out of range gives 0, the same as a slot without ticks.
int32_t iCounterAt(const std::vector<uint32_t>& v, int32_t i) {
    return i >= 0 && static_cast<size_t>(i) < v.size() ? static_cast<int32_t>(v[static_cast<size_t>(i)]) : 0;
}

}  // namespace

// The tick mode is worked out from the adjusted status mode, not from the argument, so
// m_iCurStatusMode has to be declared ahead of m_iTickMode.
C_OptionKernelEntity::C_OptionKernelEntity(int32_t iCurStatusMode, int32_t iTickMode)
    : m_iCurStatusMode(iEntityStatusMode(iCurStatusMode)), m_iTickMode(iEntityTickMode(m_iCurStatusMode, iTickMode)) {}

// The folder cleanup lists the keys and rows of the status table, so it has to run here, while the
// members still exist. An exception that left a destructor would end the program, hence the catch.
C_OptionKernelEntity::~C_OptionKernelEntity() {
    vSave();
    try {
        if (m_iTickMode == NTick::NKernel::TICKMODE_WRITE) vDeleteOldTickFolders();
        if (m_opTickManager) m_opTickManager->vFlush();
    } catch (...) {
        iBugOut(0, "[Kernel Exception][%s][%s][%d]", "選擇權", kOptionKernelEntitySourceFile, __LINE__);
    }
}

// False means that the entity is not usable. Missing data files are merely logged, while a table,
// filter, packet shell or tick manager that cannot be set up stops the start.
bool C_OptionKernelEntity::bInitial(const char* pszCurStatusFile, const char* pszTickPath) {
    // Comes before the mode test, so the trade date is known even when the kernel is not in use. A
    // clock file that cannot be read leaves the date unchanged.
    if (T_TradingClock t{}; bReadTradingClockFile("CVS_TI.DAT", t)) vSetTradeDate(t.lDate);
    if (m_iCurStatusMode == OPT_STATUS_MODE_NOT_USE)
        return bOptionKernelEntityFail("OptionKernel initial失敗, m_iCurStatusMode == CUR_STATUS_MODE_NOT_USE");
    vLoadDynamicTable(m_oDyTable, kOptionKernelEntityDyFile, "[OPKernel]", "選擇權", kOptionKernelEntitySourceFile);
    m_sTickPath = pszTickPath ? pszTickPath : "";
    m_sCurStatusFile = pszCurStatusFile ? pszCurStatusFile : "";

    m_opCurStatus = std::make_unique<L_FutureCurStatus>();
    // InitFirst goes before the file is loaded and InitTable after it.
    if (!m_opCurStatus->InitFirst()) return bOptionKernelEntityFail("OptionKernel initial失敗, m_opCurStatus->InitFirst() == false");
    // A missing file is no failure. A downloaded day may carry withdrawn
    // products ("------"): they and their series are dropped.
    if (!m_sCurStatusFile.empty() && !m_opCurStatus->bLoad(m_sCurStatusFile, true))
        iBugOut(0, "[OPKernel] 讀取[%s]失敗或無檔, 已讀[%d]筆", m_sCurStatusFile.c_str(), m_opCurStatus->iCount());
    else if (!m_sCurStatusFile.empty())
        iBugOut(0, "[OPKernel] 讀取[%s], 已讀[%d]筆", m_sCurStatusFile.c_str(), m_opCurStatus->iCount());
    if (!m_opCurStatus->InitTable(0)) return bOptionKernelEntityFail("OptionKernel initial失敗, m_opCurStatus->InitTable() == false");
    // Drops the filter table that is there and sets up one with just the options route enabled.
    m_opCurStatus->FutFilter.vRemoveTable();
    if (!m_opCurStatus->FutFilter.Init(3)) return bOptionKernelEntityFail("OptionKernel initial失敗, m_opCurStatus->FutFilter.Init(3) == false");
    if (!m_opCurStatus->FutFilter.RouteEnable(kOptionRoute, 0xFFFF, 0xFF, "TFE", "台期"))
        return bOptionKernelEntityFail("OptionKernel initial失敗, m_opCurStatus->FutFilter.RouteEnable(0x94, 0xFFFF, 0xFF, TFE, 台期) == false");

    m_opPacketShell = std::make_unique<L_PacketShell_MIS>();
    if (!m_opPacketShell->Init()) return bOptionKernelEntityFail("OptionKernel initial失敗, m_opPacketShell->Init() == false");
    m_opCurStatusNotifyQueue = std::make_unique<std::vector<T_MisChangeNotice>>();
    // The status table gets plain pointers to queues that this object owns. The null second queue
    // stays in place when ticks are not kept; otherwise the call below replaces it.
    m_opCurStatus->vSetNoticeQueues(m_opCurStatusNotifyQueue.get(), nullptr);

    if (m_iTickMode != NTick::NKernel::TICKMODE_NONE) {
        m_opTickNotifyQueue = std::make_unique<std::vector<T_MisTickNotice>>();
        m_opCurStatus->vSetNoticeQueues(m_opCurStatusNotifyQueue.get(), m_opTickNotifyQueue.get());
        if (!bStartTickManager(m_opTickManager, m_sTickPath, m_iTickMode, "OP"))
            return bOptionKernelEntityFail("OptionKernel initial失敗, m_opTickManager->bInitial(m_caTickPath, m_iTickMode) == false");
    }
    // The dynamic records of "Channel#942" (the products' names among them).
    m_opDyService = std::make_unique<C_PacketShellService_0x942>(m_oDyTable);

    // Opens the first save window, so the first periodic save comes one interval after the start
    // at the earliest.
    m_dwSaveStart = N_Platform::dwGetTickCount();
    m_dwSaveDeadline = m_dwSaveStart + kOptionSaveIntervalMs;

    m_opFutOpenCloseTable = std::make_unique<L_FutOpenCloseTable>();
    // Without the file the start still succeeds: the empty table object is kept, and later packets
    // can fill it.
    if (!bLoadOpenCloseTable()) iBugOut(0, "[OPKernel] 開收盤時間表[%s]讀不到", kFutureOpenCloseFile);
    iBugOut(0, "OptionKernel initial OK");
    return true;
}

// Keeps the date both as seconds and as separate month and day bytes, which serve as the fallback
// for rows and ticks without a date.
void C_OptionKernelEntity::vSetTradeDate(int32_t iSeconds) {
    if (iSeconds == m_iTradeDate) return;
    m_iTradeDate = iSeconds;
    T_PacketDate d{};
    T_PacketTime t{};
    vSecondsToDateTime(iSeconds, d, t);
    m_abyTradeDate[0] = d.byMonth;
    m_abyTradeDate[1] = d.byDay;
}

// Due means that the present tick count lies outside the window from start to deadline, both ends
// included. The counter is 32 bits wide and can wrap inside the window: with a start of 0xFFFFFF00
// and a deadline of 0x2E8, a count of 0x100 is still inside and 0x300 is due. A plain comparison
// with the deadline would call the save due right at the start of such a window.
bool C_OptionKernelEntity::bSaveDue(uint32_t dwNow, uint32_t dwStart, uint32_t dwDeadline) {
    const bool bInside = dwDeadline >= dwStart ? dwNow >= dwStart && dwNow <= dwDeadline
                                               : dwNow >= dwStart || dwNow <= dwDeadline;
    return !bInside;
}

// The first byte picks the way. Null or empty input and unknown types are ignored.
void C_OptionKernelEntity::vProcessPacket(const uint8_t* p, int32_t iLength) {
    if (!p || iLength <= 0) return;
    switch (p[0]) {
    case '*':
        vRoutinePass(p, iLength);
        return;
    case '|':
        // Bytes 1 and 2, low byte first, hold a number that is compared here; a packet with this
        // one is dropped before it causes a pass. Packets of 3 bytes or fewer skip the test.
        if (iLength > 3 && (p[1] | p[2] << 8) == 0xC351) return;
        vRoutinePass(p, iLength);
        return;
    case 'Z':
        // The date is a 32-bit count at offset 4, so a packet of another length is ignored rather
        // than read past its end.
        if (iLength == 8) vSetTradeDate(iOptionKernelEntity32(p, 4));
        return;
    default: return;
    }
}

// One round of work per packet. Saving and the status notices depend on the packet having been
// applied to the rows; the dynamic records and the tick notices get their turn either way, which
// lets a backlog shrink even on packets that change nothing.
void C_OptionKernelEntity::vRoutinePass(const uint8_t* p, int32_t iLength) {
    if (m_iCurStatusMode == OPT_STATUS_MODE_NOT_USE) return;
    bool bApplied = false;
    if (m_opPacketShell && m_opCurStatus) {
        bApplied = m_opPacketShell->bProcess(m_opCurStatus.get(), p, iLength);
        // A packet that the shell did not take may be an open/close record instead. It is handed
        // on without its leading type byte.
        if (!bApplied && p[0] == '|' && iLength > 1 && m_opFutOpenCloseTable)
            m_opFutOpenCloseTable->bApply(p + 1, iLength - 1);
    }
    if (bApplied) {
        const uint32_t dwNow = N_Platform::dwGetTickCount();
        if (bSaveDue(dwNow, m_dwSaveStart, m_dwSaveDeadline)) {
            vSave();
            // The new window counts from the time read before saving, and starts again even if the
            // save failed, so a failing disk is not tried on each packet.
            m_dwSaveStart = dwNow;
            m_dwSaveDeadline = dwNow + kOptionSaveIntervalMs;
        }
        vDrainCurStatusNotices();
    }
    // The limit bounds the work on dynamic records in one pass; the tick notices follow in the
    // same pass.
    if (m_opDyService) m_opDyService->iDrain(kOptionDyDrainLimit);
    vTickNotices();
}

// Read notices stay in the queue behind the read position until the end is reached, and then the
// whole queue is emptied. With strikes 100, 0, 200 one pass reads two notices and leaves the
// position at 2; the next reads the last one and resets both.
void C_OptionKernelEntity::vDrainCurStatusNotices() {
    // Dropped: the kernel tells nobody of a changed record. A product's
    // notice (strike 0) ends the pass; the rest waits for the next.
    std::vector<T_MisChangeNotice>& q = *m_opCurStatusNotifyQueue;
    while (m_uCurStatusRead < q.size()) {
        const T_MisChangeNotice& n = q[m_uCurStatusRead++];
        if (n.iStrike == 0) break;
    }
    if (m_uCurStatusRead >= q.size()) {
        q.clear();
        m_uCurStatusRead = 0;
    }
}

// Turns queued tick notices into stored ticks and counter steps. It must run under the kernel's
// lock, since it changes the counters that readers poll.
void C_OptionKernelEntity::vTickNotices() {
    if (m_iTickMode == NTick::NKernel::TICKMODE_NONE || !m_opTickNotifyQueue) return;
    std::vector<T_MisTickNotice>& q = *m_opTickNotifyQueue;
    while (m_uTickRead < q.size()) {
        // Copied out, and the position moved on at once, so a notice that ends the pass is itself
        // used up and does not block the next pass.
        const T_MisTickNotice n = q[m_uTickRead++];
        // Ends the pass: the rest waits for the next one, unflushed.
        if (n.iPrice == 0 || n.iStrike == 0 || (n.byFlags & 0x40)) return;
        const bool bTrade = (n.byFlags & 0x80) != 0;
        T_StockInfoKeys tKey;
        // Rebuilds the option's key: bytes 0 to 3 are the product, 4 to 7 the strike and byte 8
        // the call or put mark.
        std::memcpy(tKey.abyKey, &n.dwKey, 4);
        std::memcpy(tKey.abyKey + 4, &n.iStrike, 4);
        tKey.abyKey[8] = n.byCallPut;
        // Starts from zeros, so the ID remains terminated after 15 bytes and the name stays empty.
        T_TickKey k{};
        std::memcpy(k.abyKey, tKey.abyKey, 9);
        std::memcpy(k.szID, n.szExchangeId, 15);
        // The tick's trade date: its own, else (a trade) its record's, else
        // the kernel's with the fallback time.
        uint8_t byMonth = n.byTradeMonth, byDay = n.byTradeDay;
        bool bFallback = false;
        if (byMonth == 0 || byDay == 0) {
            const uint8_t* r = bTrade ? pGetCurStatus(tKey) : nullptr;
            if (r && N_FutureRow::bHasTradeDate(r)) {
                byMonth = N_FutureRow::byTradeMonth(r);
                byDay = N_FutureRow::byTradeDay(r);
            } else {
                byMonth = m_abyTradeDate[0];
                byDay = m_abyTradeDate[1];
                bFallback = true;
            }
        }
        k.byMonth = byMonth;
        k.byDay = byDay;
        // Counters exist just for keys that somebody registered. A tick of another key moves no
        // counter but is still stored below.
        if (!m_mTickCounter.empty() && !m_vAllTicks.empty() && !m_vOtherTicks.empty() && !m_vTradeTicks.empty()) {
            auto it = m_mTickCounter.find(k);
            if (it != m_mTickCounter.end()) {
                vStepCounter(m_vAllTicks, it->second);
                // A tick moves two counters, the total and the one of its sort, so a reader can
                // watch trades alone.
                vStepCounter(bTrade ? m_vTradeTicks : m_vOtherTicks, it->second);
            }
        }
        // The two rows are looked up just for the fallback, because iNoticeTime does not use them
        // otherwise.
        const int32_t iTime = iNoticeTime(n.iTime, n.wTime, bFallback, bFallback ? pGetCurStatus(tKey) : nullptr,
                                          bFallback ? pGetFutureCurStatus(tKey) : nullptr);
        const NTick::NKernel::T_ComboTick t{iTime, n.iBid, n.iAsk, n.iPrice, n.iVolume};
        if (!m_opTickManager) continue;
        if (bTrade) m_opTickManager->vAddTickA(k, n.dwSequence, t);
        else m_opTickManager->vAddTickB(k, n.dwSequence, t);
    }
    // Reached when the whole queue has been read. The early return above skips this, which keeps
    // the unread notices and their position.
    q.clear();
    m_uTickRead = 0;
    if (m_opTickManager) m_opTickManager->vFlush();
}

// Normally the long time less the shift. When the date was a fallback and the long time is at most
// 86400, the day is rebuilt from the last trade in the rows. With a last trade at 1000000 the day
// is (1000000 - 46800) / 86400 = 11, and a short time of 40000 adds 29200, giving 979600. If
// neither row has a usable time the day is 0 and just the short part remains.
int32_t C_OptionKernelEntity::iNoticeTime(int32_t iLong, uint16_t wShort, bool bFallback, const uint8_t* pOption,
                                          const uint8_t* pProduct) {
    const int32_t iNormal = iLong < kOptionKernelEntityTimeShift ? 0 : iLong - kOptionKernelEntityTimeShift;
    if (!bFallback || iLong > 86400) return iNormal;
    // The day of the option's (else the product's) last trade, and the
    // short time past it.
    auto iDayOf = [](const uint8_t* r) { return r && iOptionKernelEntity32(r, 34) >= kOptionKernelEntityTimeShift ? (iOptionKernelEntity32(r, 34) - kOptionKernelEntityTimeShift) / 86400 : 0; };
    int32_t iDays = iDayOf(pOption);
    if (iDays == 0) iDays = iDayOf(pProduct);
    const int32_t iShort = wShort < 10800 ? 0 : wShort - 10800;
    return iDays * 86400 + iShort;
}

// Writes in the write mode alone. The two files are independent, so a failure of the first does
// not keep the second from being saved, and an exception is logged instead of reaching the packet
// pass or the destructor.
void C_OptionKernelEntity::vSave() {
    if (m_iCurStatusMode != OPT_STATUS_MODE_WRITE || !m_opCurStatus) return;
    try {
        if (!m_sCurStatusFile.empty() && !m_opCurStatus->bSave(m_sCurStatusFile))
            iBugOut(0, "[OPKernel] %s Save Fail", m_sCurStatusFile.c_str());
        if (!m_oDyTable.bSaveFile(kOptionKernelEntityDyFile)) iBugOut(0, "[OPKernel] %s Save Fail", kOptionKernelEntityDyFile);
    } catch (...) {
        iBugOut(0, "[Kernel Exception][%s][%s][%d]", "選擇權", kOptionKernelEntitySourceFile, __LINE__);
    }
}

// Counts 0 to 10000 and starts over at 0. Compare it for being different, not for being greater.
void C_OptionKernelEntity::vStepClearCount() {
    m_wClearCount = static_cast<uint16_t>(m_wClearCount + 1 > 10000 ? 0 : m_wClearCount + 1);
}

// The reload message goes out for any text, but the data is cleared just for the two texts tested
// below. The rows remain in the table and have their flags reset.
void C_OptionKernelEntity::vClear(const char* pszText) {
    if (m_iCurStatusMode == OPT_STATUS_MODE_NOT_USE) return;
    N_System::N_Channel::C_Channel oReload;
    oReload.iOpenBroadcaster("需要重新Reload的Kernel");
    static const char kszOptions[] = "台灣選擇權";
    // sizeof sends the terminating zero along with the text.
    oReload.iSend(kszOptions, sizeof kszOptions);
    const std::string sText = pszText ? pszText : "";
    if (sText == "手動清盤" || sText == "清盤") {
        std::vector<uint32_t> v;
        if (m_opCurStatus && m_opCurStatus->bReady()) m_opCurStatus->vGetKeys(v);
        // Without any product row the dynamic records are left alone as well.
        if (!v.empty()) {
            for (uint32_t k : v) m_opCurStatus->vResetFlags(k, true, true, true);
            m_oDyTable.bClearFlags();
            m_oDyTable.bClearValues();
        }
        if (m_iTickMode != NTick::NKernel::TICKMODE_NONE) {
            vEmptyTicks(m_opTickManager);
            // The counters are set to 0 in place and the key map is kept, so slot numbers handed
            // out earlier stay valid after a clear.
            for (auto* pv : {&m_vAllTicks, &m_vOtherTicks, &m_vTradeTicks})
                for (uint32_t& c : *pv) c = 0;
            vStepClearCount();
        }
    }
    oReload.vClose();
}

// A failed load gives false, sends no message and leaves the clear count as it was. Row pointers
// obtained earlier must not be used after a successful reload.
bool C_OptionKernelEntity::bReloadCurStatusTable() {
    if (m_iCurStatusMode == OPT_STATUS_MODE_NOT_USE || !m_opCurStatus) return false;
    if (!m_opCurStatus->bLoad(m_sCurStatusFile, true)) {
        iBugOut(0, "[OPKernel] 重新讀取[%s]失敗, 已讀[%d]筆", m_sCurStatusFile.c_str(), m_opCurStatus->iCount());
        return false;
    }
    iBugOut(0, "[OPKernel] 重新讀取[%s], 已讀[%d]筆", m_sCurStatusFile.c_str(), m_opCurStatus->iCount());
    // The rows the data objects point at are gone: they fetch theirs again.
    vStepClearCount();
    N_System::N_Channel::C_Channel oReload;
    oReload.iOpenBroadcaster("需要重新Reload的Kernel");
    static const char kszOptions[] = "台灣選擇權";
    oReload.iSend(kszOptions, sizeof kszOptions);
    oReload.vClose();
    return true;
}

// The second file is tried just when the first cannot be loaded.
bool C_OptionKernelEntity::bLoadOpenCloseTable() {
    if (m_iCurStatusMode == OPT_STATUS_MODE_NOT_USE || !m_opFutOpenCloseTable) return false;
    return m_opFutOpenCloseTable->bLoad(kFutureOpenCloseFile) || m_opFutOpenCloseTable->bLoad(kFutureOldOpenCloseFile);
}

// Listeners are told after a successful load, so the message means that new times are in the
// table.
bool C_OptionKernelEntity::bReloadOpenCloseTable() {
    if (!bLoadOpenCloseTable()) return false;
    N_System::N_Channel::C_Channel oReload;
    oReload.iOpenBroadcaster("需要重新Reload的Kernel");
    static const char kszText[] = "開收盤時間表異動";
    oReload.iSend(kszText, sizeof kszText);
    iBugOut(0, "[OptKernel]開收盤時間表異動");
    oReload.vClose();
    return true;
}

// A strike of 0 asks for the product itself, and the call or put byte is then passed as 0 whatever
// the key holds. The result points into the status table and is null when there is no such row.
const uint8_t* C_OptionKernelEntity::pGetCurStatus(const T_StockInfoKeys& tKey) const {
    if (m_iCurStatusMode == OPT_STATUS_MODE_NOT_USE || !m_opCurStatus) return nullptr;
    int32_t iStrike;
    std::memcpy(&iStrike, tKey.abyKey + 4, 4);
    return m_opCurStatus->pFindOptionRow(dwFutureRowKey(tKey), iStrike, iStrike ? tKey.abyKey[8] : 0);
}

const uint8_t* C_OptionKernelEntity::pGetFutureCurStatus(const T_StockInfoKeys& tKey) const {
    if (m_iCurStatusMode == OPT_STATUS_MODE_NOT_USE || !m_opCurStatus) return nullptr;
    uint32_t dwKey = dwFutureRowKey(tKey);
    // The product index is in the middle two bytes. Index 1 is looked up as 2: 0x94000103 becomes
    // 0x94000203, with route and month kept.
    if ((dwKey >> 8 & 0xFFFF) == 1) dwKey = (dwKey & 0xFF0000FFu) | 2u << 8;
    return m_opCurStatus->pFindRow(dwKey);
}

// Appends to vKeys without emptying it, product by product. With bLog each series is also written
// to the log, numbered from 0 again for each product.
void C_OptionKernelEntity::vGetAllKeys(std::vector<T_StockInfoKeys>& vKeys, bool bLog) const {
    if (m_iCurStatusMode == OPT_STATUS_MODE_NOT_USE || !m_opCurStatus || !m_opCurStatus->bReady()) return;
    std::vector<uint32_t> vProducts;
    m_opCurStatus->vGetKeys(vProducts);
    std::vector<std::pair<int32_t, uint8_t>> vSeries;
    for (uint32_t dwKey : vProducts) {
        m_opCurStatus->vGetOptionSeries(dwKey, vSeries);
        int iIndex = 0;
        for (const auto& [iStrike, byCallPut] : vSeries) {
            T_StockInfoKeys k;
            std::memcpy(k.abyKey, &dwKey, 4);
            std::memcpy(k.abyKey + 4, &iStrike, 4);
            k.abyKey[8] = byCallPut;
            if (bLog) {
                const uint8_t* r = m_opCurStatus->pFindOptionRow(dwKey, iStrike, byCallPut);
                // Copied into a zeroed row, so a series without a row is logged with zeros instead
                // of being read through a null pointer.
                T_FutureRow w{};
                if (r) std::memcpy(&w, r, sizeof w);
                iBugOut(0,
                        "[%d]Key[%02X,%04X,%02X][%ld%c]SymbolID[%.7s]ID[%.11s]ChiName[%.16s]ToExpire[%d]BeginDate[%d]"
                        "EndDate[%d]Date[%d/%d]PreDate[%d/%d]PriceExp[%02X]NewPriceExp[%02X]Ref[%d]PreRef[%d]",
                        iIndex, k.abyKey[3], static_cast<unsigned>(k.abyKey[1] | k.abyKey[2] << 8), k.abyKey[0],
                        static_cast<long>(iStrike), byCallPut ? byCallPut : ' ', w.szExchangeId, w.szCode, w.szName,
                        w.byStatus, 0, 0, w.byTradeMonth, w.byTradeDay, w.byPrevMonth, w.byPrevDay, w.byDecimals,
                        w.byDecimals, w.aiValues[MF_REFERENCE], w.iPrevReference);
            }
            vKeys.push_back(k);
            ++iIndex;
        }
    }
}

// Goes through all series and keeps the exact matches, so the cost grows with the whole table and
// not with the size of the answer. False means that nothing matched.
bool C_OptionKernelEntity::bGetKeys(std::vector<T_StockInfoKeys>& vKeys, uint8_t byRoute, uint16_t wIndex,
                                    uint8_t byMonth) const {
    vKeys.clear();
    std::vector<T_StockInfoKeys> vAll;
    vGetAllKeys(vAll, false);
    for (const T_StockInfoKeys& k : vAll)
        if (k.abyKey[3] == byRoute && k.wIndex() == wIndex && k.abyKey[0] == byMonth) vKeys.push_back(k);
    return !vKeys.empty();
}

// Cuts a tick-list key into its parts; p must give at least 45 bytes. Bytes 0 to 8 are the
// option's key, 9 and 10 are skipped, the ID starts at 11, the name at 27, and month and day are
// at 43 and 44.
C_OptionKernelEntity::T_TickKey C_OptionKernelEntity::tTickKeyOfList(const uint8_t* p) {
    T_TickKey k{};
    std::memcpy(k.abyKey, p, 9);
    std::memcpy(k.szID, p + 11, 16);
    std::memcpy(k.szName, p + 27, 16);
    k.byMonth = p[43];
    k.byDay = p[44];
    return k;
}

// The first key gets slot 0, the next new one slot 1, and a known key gets its old slot back. The
// slot is an index into all three counter lists, which therefore have to grow together. When ticks
// are not kept nothing is registered and the answer is 0.
int32_t C_OptionKernelEntity::iRegisterTickCounter(const T_TickKey& tKey) {
    if (m_iTickMode == NTick::NKernel::TICKMODE_NONE) return 0;
    auto it = m_mTickCounter.find(tKey);
    if (it != m_mTickCounter.end()) return it->second;
    const int32_t i = static_cast<int32_t>(m_vAllTicks.size());
    m_mTickCounter.emplace(tKey, i);
    m_vAllTicks.push_back(0);
    m_vOtherTicks.push_back(0);
    m_vTradeTicks.push_back(0);
    return i;
}

// This getter and the two after it read the same slot in different lists: all ticks, those that
// are not trades, and trades.
int32_t C_OptionKernelEntity::iGetTickCounter(int32_t i) const {
    return m_iTickMode == NTick::NKernel::TICKMODE_NONE ? 0 : iCounterAt(m_vAllTicks, i);
}
int32_t C_OptionKernelEntity::iGetOtherTickCounter(int32_t i) const {
    return m_iTickMode == NTick::NKernel::TICKMODE_NONE ? 0 : iCounterAt(m_vOtherTicks, i);
}
int32_t C_OptionKernelEntity::iGetTradeTickCounter(int32_t i) const {
    return m_iTickMode == NTick::NKernel::TICKMODE_NONE ? 0 : iCounterAt(m_vTradeTicks, i);
}

// The key list is thrown away; the call is made for the log lines that vGetAllKeys writes on the
// way.
void C_OptionKernelEntity::vShowAll() const {
    iBugOut(0, "=====================OPKernel Show All CurStatus Start===============================");
    std::vector<T_StockInfoKeys> v;
    vGetAllKeys(v, true);
    iBugOut(0, "=====================OPKernel Show All CurStatus End===============================");
    iBugOut(0, "=====================OPKernel Show All DyCurStatus Start===============================");
    m_oDyTable.vShowAll();
    iBugOut(0, "=====================OPKernel Show All DyCurStatus End===============================");
}

// Passes the present series and a way to fetch their rows, so it depends on a status table that is
// still loaded.
void C_OptionKernelEntity::vDeleteOldTickFolders() {
    std::vector<T_StockInfoKeys> v;
    vGetAllKeys(v, false);
    vDeleteUnlistedDayFolders(m_sTickPath, v, [this](const T_StockInfoKeys& k) { return pGetCurStatus(k); });
}

}  // namespace N_ApKernel::N_Kernel
