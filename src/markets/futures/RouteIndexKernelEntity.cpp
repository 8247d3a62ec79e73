/*
 * Keeps the futures rows current from server packets and passes their changes on to tick files,
 * counters, the near/far mapping and the hub channels. vProcessPacket leads to the packet shell,
 * which updates the store; the store's notices land in two queues that are emptied right after,
 * one for row changes and one for ticks. vRoutine does the slower work: filter reloads,
 * market-state records and the mapping rebuild, which other methods request through
 * m_bMappingDirty. bInitial has to succeed before packets are useful, and vClose prunes, saves and
 * flushes. No method here locks; the kernel does so before calling in.
 */
#include "markets/futures/RouteIndexKernelEntity.h"

#include "kernel/FutureRow.h"
#include "decode/NameTableRecords.h"
#include "foundation/FolderUtil.h"
#include "shell/MappingTable.h"
#include "tickfile/OldTickFolders.h"
#include "decode/SecondsCount.h"
#include "decode/TradeDate.h"
#include "markets/futures/FutureEntityStart.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "foundation/BugOut.h"
#include "foundation/DataLink.h"
#include "foundation/DyTableDataFileIO.h"
#include "kernel/DyFieldNames.h"
#include "kernel/DyPacketRecord.h"
#include "platform/Big5.h"
#include "platform/Clock.h"

#include <cstring>
#include <set>

namespace N_ApKernel::N_Kernel {

namespace {

constexpr const char* kRouteIndexKernelEntitySourceFile = "APKernel/RIKernel";
constexpr const char* kRouteIndexKernelEntityDyFile = "DYCUR_TFE.DAT";
// Index 0 has no file because bInitial sets that filter in code. Loops over this array therefore
// start at 1.
constexpr const char* kFilterFiles[3] = {nullptr, "Fut_Fil3.dat", "Fut_Fil1.dat"};
constexpr uint8_t kTaifexKind = 148;
// Rows of this kind stay in the store, but vTickIntake skips their ticks.
constexpr uint8_t kRouteIndexKernelEntitySpreadKind = 150;

// Returns false so that a failing step of bInitial can log its reason and leave in one statement.
bool bRouteIndexKernelEntityFail(const char* pszWhat) {
    iBugOut(0, "RouteIndexKernel initial失敗, %s", pszWhat);
    return false;
}

bool bPseudo(uint8_t byMonth) { return byMonth == kNearPseudoMonth || byMonth == kFarPseudoMonth; }

}  // namespace

// The tick mode is worked out from the member m_iCurStatusMode, not from the argument. Members
// initialise in declaration order, so m_iCurStatusMode has to stay declared before m_iTickMode.
C_RouteIndexKernelEntity::C_RouteIndexKernelEntity(int32_t iCurStatusMode, int32_t iTickMode)
    : m_iCurStatusMode(iEntityStatusMode(iCurStatusMode)), m_iTickMode(iEntityTickMode(m_iCurStatusMode, iTickMode)) {}

C_RouteIndexKernelEntity::~C_RouteIndexKernelEntity() {
    // The hubs must still be open here, because vClose may rebuild the mapping and announce
    // changed near/far keys through them.
    vClose();
    m_oMarketState.vClose();
    m_oOrderCounts.vClose();
    m_oFileNotify.vClose();
    for (int i = 0; i < 2; ++i) {
        m_aoHub[i].vClose();
        m_aoHubTick[i].vClose();
    }
}

void C_RouteIndexKernelEntity::vClose() {
    if (m_bClosed) return;
    // Set before the work, so the destructor's call after an explicit close does nothing, and a
    // close that threw is not tried again.
    m_bClosed = true;
    try {
        if (m_iCurStatusMode != CUR_STATUS_MODE_NOT_USE && m_opCurStatus) {
            // Rows that came since the last rebuild are listed too.
            vRebuildMapping();
            std::vector<T_StockInfoKeys> v;
            vGetAllKeys(v);
            // Pruning comes before the save below, so the dropped rows do not return from the file
            // at the next start.
            bDeleteUnlistedRecords(v);
            if (m_iTickMode == NTick::NKernel::TICKMODE_WRITE) vDeleteOldTickFolders();
        }
        vSaveCurStatus();
        if (m_opTickManager) m_opTickManager->vFlush();
        if (m_opFutBuySellTickManager) m_opFutBuySellTickManager->vFlush();
    } catch (...) {
        // The destructor runs this method, and an exception leaving a destructor would end the
        // program. Failures are logged and swallowed.
        iBugOut(0, "[Kernel Exception][%s][%s][%d]", "期貨與國際金融", kRouteIndexKernelEntitySourceFile, __LINE__);
    }
}

// m_sFolder is either empty or ends in a backslash, so plain joining gives a valid path.
std::string C_RouteIndexKernelEntity::sPathOf(const char* pszName) const { return m_sFolder + pszName; }

bool C_RouteIndexKernelEntity::bInitial(const char* pszCurStatusFile, const char* pszTickPath) {
    if (m_iCurStatusMode == CUR_STATUS_MODE_NOT_USE) return bRouteIndexKernelEntityFail("m_iCurStatusMode == CUR_STATUS_MODE_NOT_USE");
    vLoadDynamicTable(m_oDyTable, kRouteIndexKernelEntityDyFile, "[RIKernel]", "期貨與國際金融",
                      kRouteIndexKernelEntitySourceFile);
    m_sCurStatusFile = pszCurStatusFile ? pszCurStatusFile : "";
    // The second byte of a Big5 character can equal a backslash, so a plain byte search could cut
    // a folder name in half. For "D\CUR_FU.DAT" the cut is at 1 and the folder becomes "D\"; a
    // name without a backslash gives an empty folder.
    const size_t uCut = N_Platform::uBig5FindLast(m_sCurStatusFile, '\\');
    m_sFolder = uCut == std::string::npos ? "" : m_sCurStatusFile.substr(0, uCut + 1);
    m_sTickPath = pszTickPath ? pszTickPath : "";

    m_opCurStatus = std::make_unique<L_FutureCurStatus>();
    if (!m_opCurStatus->InitFirst()) return bRouteIndexKernelEntityFail("m_opCurStatus->InitFirst() == false");
    // A missing or unreadable file is logged and not fatal: the start goes on with the rows that
    // were read, and packets bring the rest. The InitFirst and InitTable steps around it do stop
    // the start.
    if (!m_sCurStatusFile.empty() && !m_opCurStatus->bLoad(m_sCurStatusFile, false))
        iBugOut(0, "[RIKernel] 讀取[%s]失敗或無檔, 已讀[%d]筆", m_sCurStatusFile.c_str(), m_opCurStatus->iCount());
    if (!m_opCurStatus->InitTable()) return bRouteIndexKernelEntityFail("m_opCurStatus->InitTable() == false");
    // Runs after the load so that the rows from the file get their flags too.
    vInitialFlagTable();
    // The store's own filter goes: the packets choose what it keeps.
    m_opCurStatus->FutFilter.vRemoveTable();

    m_opPacketShell = std::make_unique<L_PacketShell_MIS>();
    // The option names the channel on which order counts are announced. The listener on the next
    // line must use the same name, or vOrderBuySellIntake would find nothing to read.
    m_opPacketShell->bSetOption("OrdTickNotify=TFE委買賣量");
    m_oOrderCounts.iOpenListener("TFE委買賣量");
    if (!m_opPacketShell->Init()) return bRouteIndexKernelEntityFail("m_opPacketShell->Init() == false");

    // The store writes its notices into this entity's own vectors. Without ticks the second queue
    // stays null; in the other tick modes the call is repeated below with both.
    m_opCurStatus->vSetNoticeQueues(&m_vCurStatusQueue, nullptr);
    if (m_iTickMode != NTick::NKernel::TICKMODE_NONE) {
        m_bTickQueue = true;
        m_opCurStatus->vSetNoticeQueues(&m_vCurStatusQueue, &m_vTickQueue);
        if (!bStartTickManager(m_opTickManager, m_sTickPath, m_iTickMode, "RI"))
            return bRouteIndexKernelEntityFail("m_opTickManager->bInitial(m_caTickPath, m_iTickMode) == false");
        m_opFutBuySellTickManager = std::make_unique<C_BuySellTickManager>();
        if (!m_opFutBuySellTickManager->bInitial(m_sTickPath, m_iTickMode))
            return bRouteIndexKernelEntityFail("m_opFutBuySellTickManager->bInitial(m_caTickPath, m_iTickMode) == false");
        m_opFutBuySellTickManager->rStore().m_iCacheLimit = 600;
    }

    m_opFutOpenCloseTable = std::make_unique<L_FutOpenCloseTable>();
    // The older file is tried only when the newer one does not load. With neither, the start goes
    // on, and bCheckOpenCloseTable can load the table later.
    if (!m_opFutOpenCloseTable->bLoad(sPathOf(kFutureOpenCloseFile)) && !m_opFutOpenCloseTable->bLoad(sPathOf(kFutureOldOpenCloseFile)))
        iBugOut(0, "[RIKernel] 開收盤時間表[%s]讀不到", sPathOf(kFutureOpenCloseFile).c_str());

    m_aFilters[0].Init(3);
    // This one entry makes up filter 0. It comes from no file, so the reload in vRoutine does not
    // touch it.
    m_aFilters[0].RouteEnable(kTaifexKind, 0xFFFF, 0xFF, "", "");
    for (int i = 1; i < 3; ++i) vLoadFilter(i);

    const uint32_t dwNow = N_Platform::dwGetTickCount();
    m_bSaveTimer = true;
    // The first timed save falls one interval after the start, not at the first packet.
    m_dwSaveDue = dwNow + kSaveIntervalMs;
    m_dwMappingStart = dwNow;

    vLoadNameTable();
    for (int i = 0; i < 2; ++i) {
        m_aoHub[i].iOpenBroadcaster(kHubChannels[i]);
        m_aoHubTick[i].iOpenBroadcaster(kHubTickChannels[i]);
    }
    // vRebuildMapping returns at once unless the flag is set, so the first build has to be asked
    // for. It also needs the hubs opened just above, to announce the near/far keys it finds.
    m_bMappingDirty = true;
    vRebuildMapping();

    m_oFileNotify.iOpenListener("與TS連線後異動的檔案");
    m_opDyService = std::make_unique<C_PacketShellService_0x941>(m_oDyTable);
    m_opDyService->bOpenNotifyChannel("CurStatusNotify=0x0941Cur");
    // Listens on the channel named in the option just above; vRoutine hands what arrives there to
    // vMarketState.
    m_oMarketState.iOpenListener("0x0941Cur");
    iBugOut(0, "RouteIndexKernel initial OK");
    return true;
}

void C_RouteIndexKernelEntity::vLoadFilter(int i) {
    L_FutureFilter& f = m_aFilters[i];
    iBugOut(0, "[RIKernel] 讀[%s]檔", kFilterFiles[i]);
    f.Init(3);
    W_DataLink list;
    if (!W_DyTableDataFileIO::bRead(sPathOf(kFilterFiles[i]), list)) return;
    // The list is walked from its tail through pPrev, so entries are enabled from the last to the
    // first.
    for (W_DataNode* n = list.pTail(); n; n = n->pPrev) {
        // A block shorter than an entry would make the copy below read past its end, so it is
        // skipped.
        if (n->iLength < static_cast<int32_t>(sizeof(T_FutureFilterEntry))) continue;
        T_FutureFilterEntry e;
        std::memcpy(&e, n->pBlock, sizeof e);
        // The texts come straight from file bytes and may fill their arrays. The forced zeros keep
        // RouteEnable from reading beyond them.
        e.szSymbol[sizeof e.szSymbol - 1] = 0;
        e.szName[sizeof e.szName - 1] = 0;
        f.RouteEnable(e.byMarket, e.wCode, e.byMonth, e.szSymbol, e.szName);
    }
}

void C_RouteIndexKernelEntity::vLoadNameTable() {
    // The futures rows of the name table the program loaded (XNAME8.STK,
    // else XNAME7.STK); without any, the exchange's usual products.
    m_vNameTable.clear();
    if (const C_StockNameTable* t = pGetStockNameTable()) {
        for (int32_t i = 0; i < t->iStockCount(); ++i) {
            const T_StockNameRecord* r = t->pGetRecord(i);
            // Kinds below 128 are not futures kinds and stay out; 138 and 148, for instance, pass.
            if (!r || r->byKind < 0x80) continue;
            T_FutureNameRow n{};
            n.byKind = r->byKind;
            n.wCode = r->wCode;
            // The copy length is the smaller of the two arrays, and the row was zeroed before. The
            // next line ends the text even when the source fills the whole target.
            std::strncpy(n.szCode, r->szCode, sizeof r->szCode < sizeof n.szCode ? sizeof r->szCode : sizeof n.szCode);
            n.szCode[sizeof n.szCode - 1] = 0;
            m_vNameTable.push_back(n);
        }
    }
    if (!m_vNameTable.empty()) return;
    // A fallback so that codes can still be found without a loaded table: kind 148 with code word
    // 78 gives "7007". The codes do not rise with the code words, so look them up and do not
    // compute them.
    static const struct {
        uint8_t byKind;
        uint16_t wCode;
        const char* pszCode;
    } kBuiltIn[] = {{138, 15, "9000"}, {138, 16, "9001"}, {148, 0, "7000"},  {148, 1, "7001"},  {148, 2, "7002"},
                    {148, 3, "7003"},  {148, 9, "7004"},  {148, 10, "7005"}, {148, 11, "7006"}, {148, 78, "7007"},
                    {148, 79, "7008"}, {148, 8, "7009"},  {148, 81, "7010"}, {148, 82, "7011"}};
    for (const auto& b : kBuiltIn) {
        T_FutureNameRow n{};
        n.byKind = b.byKind;
        n.wCode = b.wCode;
        std::strncpy(n.szCode, b.pszCode, sizeof n.szCode - 1);
        m_vNameTable.push_back(n);
    }
}

void C_RouteIndexKernelEntity::vProcessPacket(const uint8_t* p, int32_t iLength) {
    if (!p || iLength <= 0) return;
    // The first byte chooses the route: 'Z' is the trade date, '|' a data packet. Packets starting
    // with another byte are dropped.
    if (p[0] == 'Z') vTradeDatePacket(p, iLength);
    else if (p[0] == '|') bPacketHandler(p, iLength);
}

void C_RouteIndexKernelEntity::vTradeDatePacket(const uint8_t* p, int32_t iLength) {
    if (!p || iLength != 8 || p[0] != 'Z') return;
    int32_t iDate;
    // The date is a seconds count at offset 4 of the 8-byte packet, copied out because the buffer
    // need not be aligned.
    std::memcpy(&iDate, p + 4, 4);
    if (iDate == m_iTradeDate) return;
    // Remembered before the range check, so a repeated bad value stops at the comparison above
    // while m_aiToday keeps the last good date.
    m_iTradeDate = iDate;
    T_PacketDate d{};
    T_PacketTime t{};
    vSecondsToDateTime(iDate, d, t);
    // Just the last digit of the year is kept: 2024 becomes 4.
    const int32_t iYearDigit = d.iYear % 10;
    if (iYearDigit < 0 || d.byMonth < 1 || d.byMonth > 12 || d.byDay < 1 || d.byDay > 31) return;
    m_aiToday[0] = iYearDigit;
    m_aiToday[1] = d.byMonth;
    m_aiToday[2] = d.byDay;
    ++m_iTodayChanges;
    // The new day alone does not move the near/far keys. They follow at the next rebuild, which
    // the flag requests.
    m_oMapping.vSetToday(iYearDigit, d.byMonth, d.byDay);
    m_bMappingDirty = true;
}

void C_RouteIndexKernelEntity::vGetToday(int32_t& iYearDigit, int32_t& iMonth, int32_t& iDay) const {
    iYearDigit = m_aiToday[0];
    iMonth = m_aiToday[1];
    iDay = m_aiToday[2];
}

// Tells whether the due time has passed on a 32-bit millisecond clock that starts over at 0 after
// about 49.7 days. With a due time of 0xFFFFFF00 and a clock that now reads 0x10, the first test
// fails, but the top digits F and 0 show that the clock has wrapped, so the save is due.
bool C_RouteIndexKernelEntity::bSaveDue(uint32_t dwNow, uint32_t dwDue) {
    if (dwNow >= dwDue) return true;
    return (dwDue & 0xF0000000u) == 0xF0000000u && (dwNow & 0xF0000000u) == 0;
}

bool C_RouteIndexKernelEntity::bPacketHandler(const uint8_t* p, int32_t iLength) {
    if (m_iCurStatusMode == CUR_STATUS_MODE_NOT_USE || !m_opCurStatus || !m_opPacketShell) return false;
    const bool bTaken = m_opPacketShell->bProcess(m_opCurStatus.get(), p, iLength);
    if (!bTaken) {
        // A packet the shell does not take may be an open/close table update. The table gets it
        // without the leading '|'.
        if (iLength > 1 && p[0] == '|' && m_opFutOpenCloseTable) m_opFutOpenCloseTable->bApply(p + 1, iLength - 1);
    } else {
        vDrainNotices();
        const uint32_t dwNow = N_Platform::dwGetTickCount();
        // Checked only after a packet was taken, so no timed save happens while the market is
        // silent. The next due time counts from now, not from the missed one.
        if (m_bSaveTimer && bSaveDue(dwNow, m_dwSaveDue)) {
            vSaveCurStatus();
            m_dwSaveDue = dwNow + kSaveIntervalMs;
        }
    }
    if (m_iTickMode != NTick::NKernel::TICKMODE_NONE) {
        // Runs even for a packet that was not taken, since an earlier call may have left ticks in
        // the queue.
        vTickIntake();
        vOrderBuySellIntake();
    }
    return bTaken;
}

void C_RouteIndexKernelEntity::vInitialFlagTable() {
    m_mFlagIndex.clear();
    m_vFlags.clear();
    std::vector<uint32_t> v;
    m_opCurStatus->vGetKeys(v);
    for (uint32_t k : v) vMarkFlag(k);
}

void C_RouteIndexKernelEntity::vMarkFlag(uint32_t dwKey) {
    // A new key gets the current size as its index, so with two keys known the third gets index 2.
    // A known key keeps its index and just has its flag raised again. Entries are not removed when
    // rows go, so indexes handed out earlier stay valid.
    auto [it, bNew] = m_mFlagIndex.emplace(dwKey, static_cast<int32_t>(m_vFlags.size()));
    if (bNew) m_vFlags.push_back(true);
    else m_vFlags[static_cast<size_t>(it->second)] = true;
}

int32_t C_RouteIndexKernelEntity::iGetFlagIndex(const T_StockInfoKeys& tKey) const {
    if (m_iCurStatusMode == CUR_STATUS_MODE_NOT_USE) return 0;
    // An unknown key has no index: -1, which bTestFlag answers false for
    // (0 would be the first key's bit).
    auto it = m_mFlagIndex.find(dwFutureRowKey(tKey));
    return it == m_mFlagIndex.end() ? -1 : it->second;
}

bool C_RouteIndexKernelEntity::bTestFlag(int32_t iIndex) const {
    if (m_iCurStatusMode == CUR_STATUS_MODE_NOT_USE || iIndex < 0) return false;
    return static_cast<size_t>(iIndex) < m_vFlags.size() && m_vFlags[static_cast<size_t>(iIndex)];
}

void C_RouteIndexKernelEntity::vDrainNotices() {
    for (const T_MisChangeNotice& n : m_vCurStatusQueue) {
        const T_StockInfoKeys k = tFutureKeyOfRow(n.dwKey);
        vMarkFlag(n.dwKey);
        const uint8_t* r = m_opCurStatus->pFindRow(n.dwKey);
        // While a row still carries the placeholder id, each of its notices asks for a rebuild,
        // because its place in the mapping is not settled.
        if (r && std::memcmp(r + N_FutureRow::kExchangeId, kPlaceholderId, 6) == 0) m_bMappingDirty = true;
        // A contract's new trade date changes which contracts share the
        // latest day and what the previous day was: the mapping follows.
        if (r) {
            // Month and day are packed into one word for comparison: March 20 becomes 0x0314.
            const uint16_t wDate = static_cast<uint16_t>(N_FutureRow::byTradeMonth(r) << 8 | N_FutureRow::byTradeDay(r));
            auto [it, bNew] = m_mTradeDates.emplace(n.dwKey, wDate);
            // The first sight of a key counts as a change as well.
            if (bNew || it->second != wDate) {
                it->second = wDate;
                m_bMappingDirty = true;
            }
        }
        // A null row is passed on too; listeners then get a notice flagged as having no valid row.
        vNotifyCurStatus(k, r);
    }
    m_vCurStatusQueue.clear();
}

void C_RouteIndexKernelEntity::vRoutine() {
    if (m_iCurStatusMode == CUR_STATUS_MODE_NOT_USE || !m_opCurStatus) return;
    try {
        if (m_oFileNotify.bHasMessage()) {
            // The length is limited to the message size, as a message might come without a
            // terminator.
            const std::string s(reinterpret_cast<const char*>(m_oFileNotify.pFrontData()),
                                strnlen(reinterpret_cast<const char*>(m_oFileNotify.pFrontData()),
                                        static_cast<size_t>(m_oFileNotify.iFrontSize())));
            for (int i = 1; i < 3; ++i)
                if (N_Platform::bBig5EqualNoCase(s, kFilterFiles[i])) m_abReloadFilter[i] = true;
            // One file message is handled per call, the others wait for the following calls.
            m_oFileNotify.vPopFront();
        }
        for (int i = 1; i < 3; ++i)
            if (m_abReloadFilter[i]) {
                m_abReloadFilter[i] = false;
                vLoadFilter(i);
            }
        if (m_opDyService) m_opDyService->iDrain(kRoutineDrainLimit);
        // The limit keeps a burst of messages from holding up the routine; the remainder stays
        // queued.
        for (int i = 0; i < kRoutineDrainLimit && m_oMarketState.bHasMessage(); ++i) {
            vMarketState(m_oMarketState.pFrontData(), m_oMarketState.iFrontSize());
            m_oMarketState.vPopFront();
        }
        if (m_opCurStatus->iCount() != m_iSeenCount) {
            m_iSeenCount = m_opCurStatus->iCount();
            m_bMappingDirty = true;
        }
        const uint32_t dwNow = N_Platform::dwGetTickCount();
        // The unsigned difference stays right across a clock wrap: from 0xFFFFFFF0 to 0x10 it is
        // 32 ms. Requests that gather within the window lead to a single rebuild.
        if (dwNow - m_dwMappingStart > kMappingWindowMs) {
            vRebuildMapping();
            m_dwMappingStart = dwNow;
        }
        if (m_opTickManager) m_opTickManager->vFlush();
        if (m_opFutBuySellTickManager) m_opFutBuySellTickManager->vFlush();
    } catch (...) {
        iBugOut(0, "[Kernel Exception][%s][%s][%d]", "期貨與國際金融", kRouteIndexKernelEntitySourceFile, __LINE__);
    }
}

void C_RouteIndexKernelEntity::vMarketState(const uint8_t* p, int32_t iLength) {
    if (!p || iLength <= 0 || iLength > 1024) return;
    T_DyPacketRecord r;
    // Goes on only for record 0x941 with a four-byte key, the form in which row keys can be
    // compared with it.
    if (!r.bParse(p, iLength) || r.iGetId() != 0x941 || !r.bFourByteKey()) return;
    static const int32_t kState = iDyFieldId("市場狀態");
    for (const T_DyPacketValue& v : r.vGetValues()) {
        if (v.iFieldId != kState) continue;
        iBugOut(0, "進入試撮合狀態");
        const uint32_t dwKey = r.dwGetKey4();
        // A record counts only when its month byte is 0, meaning it speaks for a whole commodity.
        if ((dwKey & 0xFF) != 0) continue;
        std::vector<uint32_t> vKeys;
        m_opCurStatus->vGetKeys(vKeys);
        for (uint32_t k : vKeys) {
            // Compares kind and code word and ignores the month. A record for 0x94000000 reaches
            // the row 0x94000003 as well as the commodity row itself, so the screens redraw every
            // contract month.
            if ((k & 0xFFFFFF00u) != (dwKey & 0xFFFFFF00u)) continue;
            vMarkFlag(k);
            vNotifyCurStatus(tFutureKeyOfRow(k), m_opCurStatus->pFindRow(k));
        }
    }
}

void C_RouteIndexKernelEntity::vSaveCurStatus() {
    // Nothing is written outside write mode, nor before the store is ready, when a save could
    // replace a good file with an unfinished one.
    if (m_iCurStatusMode != CUR_STATUS_MODE_WRITE || !m_opCurStatus || !m_opCurStatus->bReady()) return;
    try {
        if (!m_sCurStatusFile.empty() && !m_opCurStatus->bSave(m_sCurStatusFile))
            iBugOut(0, "[RIKernel] %s Save Fail", m_sCurStatusFile.c_str());
        if (!m_oDyTable.bSaveFile(sPathOf(kRouteIndexKernelEntityDyFile))) iBugOut(0, "[RIKernel] %s Save Fail", kRouteIndexKernelEntityDyFile);
    } catch (...) {
        iBugOut(0, "[Kernel Exception][%s][%s][%d]", "期貨與國際金融", kRouteIndexKernelEntitySourceFile, __LINE__);
    }
}

bool C_RouteIndexKernelEntity::bIsValidRow(const uint8_t* r) {
    if (!r) return false;
    // The seventh byte is tested too: an id that merely begins like the six-character placeholder
    // is a real one. Beyond that, a row needs a code or a name to count as valid.
    if (std::memcmp(r + N_FutureRow::kExchangeId, kPlaceholderId, 6) == 0 && N_FutureRow::pszExchangeId(r)[6] == 0) return false;
    return N_FutureRow::pszCode(r)[0] != 0 || N_FutureRow::pszName(r)[0] != 0;
}

bool C_RouteIndexKernelEntity::bMapNearFarKey(const T_StockInfoKeys& tKey, bool bBefore, T_StockInfoKeys& tOut) const {
    if (m_iCurStatusMode == CUR_STATUS_MODE_NOT_USE || !bPseudo(tKey.abyKey[0])) return false;
    // Two maps answer here, the previous trading day's and today's. When the key has no entry,
    // tOut stays untouched.
    const T_StockInfoKeys* p = bBefore ? m_oMapping.tpGetNearFarBeforMonthKey(tKey) : m_oMapping.pGetTodayKey(tKey);
    if (!p) return false;
    tOut = *p;
    return true;
}

const uint8_t* C_RouteIndexKernelEntity::pGetCurStatus(const T_StockInfoKeys& tKey) const {
    if (m_iCurStatusMode == CUR_STATUS_MODE_NOT_USE || !m_opCurStatus) return nullptr;
    T_StockInfoKeys k = tKey;
    // For a pseudo key, k is replaced by today's contract. Without one there is no row to show,
    // even if the store holds other months.
    if (bPseudo(tKey.abyKey[0]) && !bMapNearFarKey(tKey, false, k)) return nullptr;
    const uint8_t* r = m_opCurStatus->pFindRow(dwFutureRowKey(k));
    return bIsValidRow(r) ? r : nullptr;
}

bool C_RouteIndexKernelEntity::bIsValidKey(const T_StockInfoKeys& tKey) const {
    // The store is searched by the first four key bytes, so a key with bytes 4-7 in use cannot
    // belong to it.
    if (!m_opCurStatus || tKey.abyKey[3] == 0 || tKey.dwValue4() != 0) return false;
    return m_opCurStatus->FutFilter.bAccept(dwFutureRowKey(tKey));
}

void C_RouteIndexKernelEntity::vGetAllKeys(std::vector<T_StockInfoKeys>& vKeys) const {
    if (!m_opCurStatus) return;
    // Mapping.TBL's "國際金融畫面順序表" orders the commodities.
    C_MappingTable& rTable = rMappingTable();
    if (!rTable.bLoaded()) rTable.bLoad();
    std::vector<std::string> vOrder;
    rTable.iGetIntlFinanceMap(vOrder);
    // The keys come from the last rebuild, not from the store itself. Callers that delete by this
    // list rebuild first, or rows that arrived since then would count as unlisted.
    C_PrepareRouteIndexStkInfoKeys::vDisplayOrder(m_oMapping.vKeyList(), vOrder, vKeys);
}


void C_RouteIndexKernelEntity::vShowAll() const {
    if (!m_opCurStatus) return;
    std::vector<uint32_t> v;
    m_opCurStatus->vGetKeys(v);
    for (int iKind = 128; iKind <= 160; ++iKind) {
        iBugOut(0, "=====================RIKernel Show [%02X] CurStatus Start===============================", iKind);
        for (uint32_t k : v) {
            if ((k >> 24) != static_cast<uint32_t>(iKind)) continue;
            T_FutureRow r;
            std::memcpy(&r, m_opCurStatus->pFindRow(k), sizeof r);
            // Marks the first day after a roll, for example when a row flagged 0x81 has month 4
            // while the previous near month was 3.
            const bool bRollDay = r.byNearFar == 0x81 && r.byMonth != r.byPrevNear;
            iBugOut(0,
                    "(%02X,%04X,%02X)MD[%d/%d]BMD[%d/%d]ID[%.11s]Name[%.16s]SymbolID[%.7s]NearFar[%02X/%02X]"
                    "ToExpire[%d]Ref[%ld]PriceExp[%02X]%s",
                    r.byKind, r.wCode, r.byMonth, r.byTradeMonth, r.byTradeDay, r.byPrevMonth, r.byPrevDay, r.szCode,
                    r.szName, r.szExchangeId, r.byNearFar, r.byPrevNear, r.byStatus,
                    static_cast<long>(r.aiValues[MF_REFERENCE]), r.byDecimals, bRollDay ? "換月第一天" : "");
        }
        iBugOut(0, "=====================RIKernel Show [%02X] CurStatus End===============================", iKind);
    }
    iBugOut(0, "=====================RIKernel Show All DyCurStatus Start===============================");
    m_oDyTable.vShowAll();
    iBugOut(0, "=====================RIKernel Show All DyCurStatus End===============================");
    m_oMapping.vShowAll();
}

// ---- near/far mapping ----------------------------------------------------------

void C_RouteIndexKernelEntity::vRebuildMapping() {
    if (!m_bMappingDirty) return;
    // Cleared before the work, so a request raised during the rebuild is kept for the next one.
    m_bMappingDirty = false;
    if (!m_opCurStatus || !m_opCurStatus->bReady()) return;
    m_oMapping.vClearRows();
    std::vector<uint32_t> v;
    m_opCurStatus->vGetKeys(v);
    for (uint32_t k : v) m_oMapping.vAddRow(m_opCurStatus->pFindRow(k));
    std::vector<T_StockInfoKeys> vChanged;
    // vBuild reports the near keys whose mapping changed. The far keys are announced along with
    // them in vNotifyNearFarKeys.
    m_oMapping.vBuild(vChanged);
    vNotifyNearFarKeys(vChanged);
}

// Reverses the mapping. The month byte is swapped for the pseudo month, and the result counts only
// if today's map leads from it back to exactly this contract. If month 3 is asked for and the near
// key points to month 4, the answer is false and tKey is unchanged, so the caller can try the
// other pseudo month with it.
bool C_RouteIndexKernelEntity::bToPseudoKey(T_StockInfoKeys& tKey, uint8_t byPseudo) const {
    T_StockInfoKeys p = tKey;
    p.abyKey[0] = byPseudo;
    auto it = m_oMapping.mToday().find(p);
    if (it == m_oMapping.mToday().end() || !(it->second == tKey)) return false;
    tKey = p;
    return true;
}

// ---- hub notices ---------------------------------------------------------------

int32_t C_RouteIndexKernelEntity::iHubOf(const T_StockInfoKeys& tKey) const {
    // The order matters for a key that both filters accept: it goes to hub 0. A key accepted by
    // neither sends no notices.
    if (bFilterAccepts(0, tKey)) return 0;
    if (bFilterAccepts(1, tKey)) return 1;
    return -1;
}

bool C_RouteIndexKernelEntity::bFilterAccepts(int i, const T_StockInfoKeys& tKey) const {
    if (i < 0 || i > 2 || tKey.abyKey[3] == 0 || tKey.dwValue4() != 0) return false;
    return m_aFilters[i].bAccept(dwFutureRowKey(tKey));
}

void C_RouteIndexKernelEntity::vNotifyCurStatus(const T_StockInfoKeys& tKey, const uint8_t* pRow) {
    const int32_t iHub = iHubOf(tKey);
    if (iHub < 0) return;
    uint8_t ab[kCurStatusNoticeSize] = {};
    // The notice starts with this number: 0 for a valid row, 1 for none, 2 for a changed near/far
    // mapping. The 11 key bytes follow at offset 4.
    const int32_t iFlag = bIsValidRow(pRow) ? 0 : 1;
    std::memcpy(ab, &iFlag, 4);
    std::memcpy(ab + 4, tKey.abyKey, 11);
    m_aoHub[iHub].iSend(ab, sizeof ab);
    T_StockInfoKeys k = tKey;
    // Screens that watch a pseudo key hear of the change under that key, in a second notice. The
    // failed near test leaves k as it was, so the far test starts from the contract key again.
    if (bToPseudoKey(k, kNearPseudoMonth) || bToPseudoKey(k, kFarPseudoMonth)) {
        std::memcpy(ab + 4, k.abyKey, 11);
        m_aoHub[iHub].iSend(ab, sizeof ab);
    }
}

void C_RouteIndexKernelEntity::vNotifyTick(uint32_t dwKey, const NTick::NKernel::T_ComboTick& tTick) {
    const T_StockInfoKeys tKey = tFutureKeyOfRow(dwKey);
    const int32_t iHub = iHubOf(tKey);
    if (iHub < 0) return;
    const uint8_t* pRow = m_opCurStatus->pFindRow(dwKey);
    if (!bIsValidRow(pRow)) return;
    T_FutureRow r;
    std::memcpy(&r, pRow, sizeof r);
    uint8_t ab[kTickNoticeSize] = {};
    // The key fills bytes 0-10, the tick 11-30, five row values 31-50, and bytes 51 and 52 tell
    // whether the deal price equals the upper or lower limit. Listeners read by these offsets, so
    // both sides have to change together.
    std::memcpy(ab, tKey.abyKey, 11);
    std::memcpy(ab + 11, &tTick, 20);
    const int32_t aiRow[5] = {r.aiValues[MF_TOTAL_VOLUME], r.aiValues[MF_HIGH], r.aiValues[MF_LOW],
                              r.aiValues[MF_LIMIT_UP], r.aiValues[MF_LIMIT_DOWN]};
    std::memcpy(ab + 31, aiRow, sizeof aiRow);
    ab[51] = tTick.lDeal == r.aiValues[MF_LIMIT_UP] ? 1 : 0;
    ab[52] = tTick.lDeal == r.aiValues[MF_LIMIT_DOWN] ? 1 : 0;
    m_aoHubTick[iHub].iSend(ab, sizeof ab);
    T_StockInfoKeys k = tKey;
    if (bToPseudoKey(k, kNearPseudoMonth) || bToPseudoKey(k, kFarPseudoMonth)) {
        std::memcpy(ab, k.abyKey, 11);
        m_aoHubTick[iHub].iSend(ab, sizeof ab);
    }
}

void C_RouteIndexKernelEntity::vNotifyNearFarKeys(const std::vector<T_StockInfoKeys>& vChanged) {
    for (const T_StockInfoKeys& tNear : vChanged) {
        // vBuild is expected to report near keys only, because the far notice below is derived
        // from the near one.
        if (tNear.abyKey[0] != kNearPseudoMonth) {
            iBugOut(0, "[RIKernel]邏輯錯誤[%d]", 1245);
            continue;
        }
        const int32_t iHub = iHubOf(tNear);
        if (iHub < 0) continue;
        uint8_t ab[kCurStatusNoticeSize] = {};
        const int32_t iFlag = 2;
        std::memcpy(ab, &iFlag, 4);
        std::memcpy(ab + 4, tNear.abyKey, 11);
        m_aoHub[iHub].iSend(ab, sizeof ab);
        // Offset 4 is the month byte of the key, so this alone turns the near notice into the far
        // one.
        ab[4] = kFarPseudoMonth;
        m_aoHub[iHub].iSend(ab, sizeof ab);
    }
}

// ---- ticks ---------------------------------------------------------------------

NTick::NKernel::T_OldStockInfoKeysWithNameID C_RouteIndexKernelEntity::tTickKey(const uint8_t* pKey, uint8_t byMonth,
                                                                               uint8_t byDay) {
    NTick::NKernel::T_OldStockInfoKeysWithNameID k{};
    std::memcpy(k.abyKey, pKey, 4);
    k.byMonth = byMonth;
    k.byDay = byDay;
    return k;
}

int32_t C_RouteIndexKernelEntity::iRegisterTickCounter(const NTick::NKernel::T_OldStockInfoKeysWithNameID& tKey) {
    // Without ticks nothing is ever counted, so no index is handed out.
    if (m_iTickMode == NTick::NKernel::TICKMODE_NONE) return -1;
    auto it = m_mTickCounterIndex.find(tKey);
    if (it != m_mTickCounterIndex.end()) return it->second;
    const int32_t i = static_cast<int32_t>(m_vAllTickCounters.size());
    m_mTickCounterIndex.emplace(tKey, i);
    // The three vectors grow together, so one index serves all of them. Growing just one would
    // break every index handed out later.
    m_vAllTickCounters.push_back(0);
    m_vOtherTickCounters.push_back(0);
    m_vTradeTickCounters.push_back(0);
    return i;
}

namespace {
int32_t iAt(const std::vector<int32_t>& v, int32_t i) {
    // An index of -1, as given when registration is refused, reads as 0.
    return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : 0;
}
void vStep(std::vector<int32_t>& v, int32_t i) {
    int32_t& c = v[static_cast<size_t>(i)];
    // Runs from 1 to 10000 and then starts again at 1. The 0 is left for a key without ticks since
    // its registration or the last clear.
    c = c >= 10000 ? 1 : c + 1;
}
}  // namespace

int32_t C_RouteIndexKernelEntity::iGetTickCounter(int32_t i) const { return iAt(m_vAllTickCounters, i); }
int32_t C_RouteIndexKernelEntity::iGetOtherTickCounter(int32_t i) const { return iAt(m_vOtherTickCounters, i); }
int32_t C_RouteIndexKernelEntity::iGetTradeTickCounter(int32_t i) const { return iAt(m_vTradeTickCounters, i); }

void C_RouteIndexKernelEntity::vTickIntake() {
    // The handlers' typed 62-byte tick notices (the queue holds whole
    // entries, so no entry is ever short).
    while (m_uTickRead < m_vTickQueue.size()) {
        // Copied, with the read position moved on first, so an entry counts as consumed whichever
        // way the loop is left.
        const T_MisTickNotice n = m_vTickQueue[m_uTickRead++];
        // The spreads' ticks are filed by "價差", which reads the same
        // packets: one writer per day file.
        if ((n.dwKey >> 24) == kRouteIndexKernelEntitySpreadKind) continue;
        // Leaving here drops this entry and keeps those behind it queued for the next call, which
        // goes on from m_uTickRead.
        if (n.iPrice == 0 || n.byZero != 0 || (n.byFlags & 0x40)) break;
        const bool bTrade = (n.byFlags & 0x80) != 0;
        uint8_t byMonth = n.byTradeMonth, byDay = n.byTradeDay;
        // A trade without a date takes the date of its row. Other ticks without one end at the
        // check below.
        if (bTrade && (byMonth == 0 || byDay == 0)) {
            const uint8_t* r = m_opCurStatus->pFindRow(n.dwKey);
            if (!bIsValidRow(r)) break;
            byMonth = N_FutureRow::byTradeMonth(r);
            byDay = N_FutureRow::byTradeDay(r);
        }
        if (byMonth == 0 || byDay == 0) break;
        uint8_t abyKey[4];
        std::memcpy(abyKey, &n.dwKey, 4);
        NTick::NKernel::T_OldStockInfoKeysWithNameID k = tTickKey(abyKey, byMonth, byDay);
        std::memcpy(k.szID, n.szExchangeId, sizeof k.szID - 1);
        if (!m_mTickCounterIndex.empty() && !m_vAllTickCounters.empty() && !m_vOtherTickCounters.empty() &&
            !m_vTradeTickCounters.empty()) {
            // Counting happens for keys someone has registered; the others are filed without a
            // count.
            auto it = m_mTickCounterIndex.find(k);
            if (it != m_mTickCounterIndex.end()) {
                vStep(m_vAllTickCounters, it->second);
                vStep(bTrade ? m_vTradeTickCounters : m_vOtherTickCounters, it->second);
            }
        }
        const NTick::NKernel::T_ComboTick t{n.iTime, n.iBid, n.iAsk, n.iPrice, n.iVolume};
        // The counters have already moved at this point, so they run on even without a manager to
        // store the tick.
        if (!m_opTickManager) continue;
        if (bTrade) {
            // Trades go to the A series and to the hubs. Other ticks go to the B series and cause
            // no notice.
            m_opTickManager->vAddTickA(k, n.dwSequence, t);
            vNotifyTick(n.dwKey, t);
        } else {
            m_opTickManager->vAddTickB(k, n.dwSequence, t);
        }
    }
    // The queue is emptied only once all of it has been read. After an early exit both the entries
    // and the position must survive.
    if (m_uTickRead >= m_vTickQueue.size()) {
        m_vTickQueue.clear();
        m_uTickRead = 0;
        if (m_opTickManager) m_opTickManager->vFlush();
    }
}

void C_RouteIndexKernelEntity::vOrderBuySellIntake() {
    static const int32_t kTime = iDyFieldId("成交時間"), kDate = iDyFieldId("交易月日"), kCount = iDyFieldId("成交筆數"),
                         kBuyOrders = iDyFieldId("買進累計委託筆數"), kSellOrders = iDyFieldId("賣出累計委託筆數"),
                         kBuyLots = iDyFieldId("買進累計委託合約數"), kSellLots = iDyFieldId("賣出累計委託合約數");
    // A field that is missing or carries the no-value mark reads as 0, so a record without a time
    // is skipped below.
    auto iValue = [](const T_DyPacketRecord& r, int32_t iId) {
        C_DyValueHolder v;
        if (!r.bGetValue(iId, v) || v.iGetInt32() == kDyNoValue32) return 0;
        return v.iGetInt32();
    };
    while (m_oOrderCounts.bHasMessage()) {
        const uint8_t* p = m_oOrderCounts.pFrontData();
        const int32_t iLength = m_oOrderCounts.iFrontSize();
        T_DyPacketRecord r;
        if (p && iLength > 0 && iLength <= 1024 && r.bParse(p, iLength) && r.bFourByteKey() && iValue(r, kTime) != 0) {
            const int32_t iDate = iValue(r, kDate);
            // The date is month times 100 plus day: 320 gives month 3 and day 20.
            const int32_t iMonth = iDate / 100, iDay = iDate % 100;
            // The date names tick files and day folders: a month or day out
            // of range is not stored.
            if (iMonth < 1 || iMonth > 12 || iDay < 1 || iDay > 31) {
                iBugOut(0, "[RIKernel] 委買賣量交易月日錯誤[%d], 不存", iDate);
            } else if (m_opFutBuySellTickManager) {
                const uint32_t dwKey = r.dwGetKey4();
                NTick::NKernel::T_FutBuySellKeyWithIDName k{};
                std::memcpy(k.abyKey, &dwKey, 4);
                k.byMonth = static_cast<uint8_t>(iMonth);
                k.byDay = static_cast<uint8_t>(iDay);
                // Time, trades, buy and sell orders, buy and sell contracts.
                const NTick::NKernel::T_FutOrdBuySellTick t{iValue(r, kTime),      iValue(r, kCount),
                                                            iValue(r, kBuyOrders), iValue(r, kSellOrders),
                                                            iValue(r, kBuyLots),   iValue(r, kSellLots)};
                const uint32_t dwCount = static_cast<uint32_t>(iValue(r, kCount));
                // The trade count serves as the sequence number in both series. The low seven bits
                // of the record's flag choose between them.
                if ((r.iGetFlag() & 0x7F) == 5) m_opFutBuySellTickManager->vAddTickA(k, dwCount, t);
                else m_opFutBuySellTickManager->vAddTickB(k, dwCount, t);
            }
        }
        // Bad records are removed as well, otherwise the loop would not end.
        m_oOrderCounts.vPopFront();
    }
    if (m_opFutBuySellTickManager) m_opFutBuySellTickManager->vFlush();
}

// ---- clears --------------------------------------------------------------------

void C_RouteIndexKernelEntity::vDeleteRow(uint32_t dwKey) {
    m_opCurStatus->bRemove(dwKey);
    auto it = m_mFlagIndex.find(dwKey);
    // The index stays reserved and only the flag drops. If the key returns, vMarkFlag raises the
    // same index again.
    if (it != m_mFlagIndex.end()) m_vFlags[static_cast<size_t>(it->second)] = false;
}

void C_RouteIndexKernelEntity::vClearEverything() {
    std::vector<uint32_t> v;
    m_opCurStatus->vGetKeys(v);
    // Contract rows are deleted, while commodity rows, with month byte 0, stay and are reset
    // below. The loop runs over a copied key list, so deleting does not disturb it.
    for (uint32_t k : v)
        if ((k & 0xFF) != 0) vDeleteRow(k);
    v.clear();
    m_opCurStatus->vGetKeys(v);
    for (uint32_t k : v) m_opCurStatus->vResetFlags(k, true, true, true);
    m_oDyTable.bClearFlags();
    m_oDyTable.bClearValues();
    if (m_iTickMode != NTick::NKernel::TICKMODE_NONE) {
        vEmptyTicks(m_opTickManager);
        vEmptyTicks(m_opFutBuySellTickManager);
    }
    // Ticks still queued belong to the time before the clear and must not be filed after it.
    m_vTickQueue.clear();
    m_uTickRead = 0;
    // Zeroed but not removed, so indexes that callers hold remain valid.
    for (auto* pv : {&m_vAllTickCounters, &m_vOtherTickCounters, &m_vTradeTickCounters})
        for (int32_t& c : *pv) c = 0;
}

void C_RouteIndexKernelEntity::vStepManualClearCount() {
    // Counts up to 10000 and then returns to 0, so compare it for a difference and not for a
    // larger value.
    m_wManualClearCount = static_cast<uint16_t>(m_wManualClearCount + 1 > 10000 ? 0 : m_wManualClearCount + 1);
}

void C_RouteIndexKernelEntity::vClearMessage(const char* pszText) {
    if (m_iCurStatusMode == CUR_STATUS_MODE_NOT_USE || !m_opCurStatus || !pszText) return;
    // Two exact texts are acted on; others leave the store unchanged.
    if (std::strcmp(pszText, "手動清盤") == 0) {
        iBugOut(0, "●● RIKernel手動清盤 ●●");
        vClearEverything();
        m_oMapping.vReset();
        // The rebuild is left to vRoutine. Until then pseudo keys find no contract.
        m_bMappingDirty = true;
        vStepManualClearCount();
    } else if (std::strcmp(pszText, "刪除無效CurStatus") == 0) {
        iBugOut(0, "●● 刪除無效CurStatus ●●");
        // Brings the key list up to date first, otherwise rows that came since the last rebuild
        // could be deleted.
        vRebuildMapping();
        std::vector<T_StockInfoKeys> v;
        vGetAllKeys(v);
        bDeleteUnlistedRecords(v);
    }
}

// Takes the list by value because it appends to it.
bool C_RouteIndexKernelEntity::bDeleteUnlistedRecords(std::vector<T_StockInfoKeys> vKeys) {
    if (!m_opCurStatus) return false;
    // The trade date of each commodity's listed keys (the last one wins).
    std::map<uint32_t, int32_t> mDate;
    for (const T_StockInfoKeys& k : vKeys) {
        const uint8_t* r = pGetCurStatus(k);
        // The mask removes the month, so all months of a commodity share one entry: 0x94000003 and
        // 0x94000004 both fall under 0x94000000.
        mDate[dwFutureRowKey(k) & 0xFFFFFF00u] = r ? N_FutureRow::iTradeDate(r) : 0;
    }
    const size_t uListed = vKeys.size();
    // The bound is the original count, so the keys appended below are not visited themselves.
    for (size_t i = 0; i < uListed; ++i) {
        const T_StockInfoKeys& k = vKeys[i];
        if (k.abyKey[3] == 0) {
            iBugOut(0, "!!!!!!!!iterInputKeyBegin->tVexaComboKeys == NULL");
            continue;
        }
        if (k.abyKey[0] != kNearPseudoMonth) continue;
        // The previous trading day's near contract is kept even when it is no longer listed. The
        // append may move the vector's memory, so k must not be used after it.
        if (const T_StockInfoKeys* b = m_oMapping.tpGetNearFarBeforMonthKey(k)) vKeys.push_back(*b);
        else iBugOut(0, "!!!!!!!!tpGetNearFarBeforMonthKey(iterInputKeyBegin) == NULL");
    }
    std::set<uint32_t> setListed;
    for (const T_StockInfoKeys& k : vKeys) setListed.insert(dwFutureRowKey(k));
    std::vector<uint32_t> v, vDelete;
    m_opCurStatus->vGetKeys(v);
    for (uint32_t k : v) {
        if (setListed.count(k)) continue;
        auto it = mDate.find(k & 0xFFFFFF00u);
        const uint8_t* r = m_opCurStatus->pFindRow(k);
        // An unlisted row survives if it has the same trade date as its commodity's listed keys.
        // It goes if the date differs, as with an expired month, or if the commodity has no listed
        // key.
        if (it == mDate.end() || !r || N_FutureRow::iTradeDate(r) != it->second) vDelete.push_back(k);
    }
    for (uint32_t k : vDelete) vDeleteRow(k);
    // Without a deletion the clear count does not move, so data objects are not made to fetch
    // their rows again.
    if (vDelete.empty()) return false;
    // Rows went from under the data objects: they fetch theirs again.
    vStepManualClearCount();
    m_bMappingDirty = true;
    iBugOut(0, "[RIKernel] 刪除無效CurStatus[%d]筆", static_cast<int>(vDelete.size()));
    return true;
}

void C_RouteIndexKernelEntity::vDeleteOldTickFolders() {
    std::vector<T_StockInfoKeys> v;
    vGetAllKeys(v);
    // The callback supplies the row behind each listed key, with pseudo keys resolved to their
    // contract.
    vDeleteUnlistedDayFolders(m_sTickPath, v, [this](const T_StockInfoKeys& k) { return pGetCurStatus(k); });
}

bool C_RouteIndexKernelEntity::bCheckOpenCloseTable() {
    if (m_iCurStatusMode == CUR_STATUS_MODE_NOT_USE || !m_opFutOpenCloseTable) return false;
    // Tries the two files in the same order as bInitial. If neither loads, nothing is broadcast.
    if (!m_opFutOpenCloseTable->bLoad(sPathOf(kFutureOpenCloseFile)) && !m_opFutOpenCloseTable->bLoad(sPathOf(kFutureOldOpenCloseFile)))
        return false;
    N_System::N_Channel::C_Channel oReload;
    oReload.iOpenBroadcaster("需要重新Reload的Kernel");
    static const char kszText[] = "開收盤時間表異動";
    // Sent with its terminating zero, after the table was reloaded, so listeners that react at
    // once find the new times.
    oReload.iSend(kszText, sizeof kszText);
    oReload.vClose();
    iBugOut(0, "[RIKernel]開收盤時間表異動");
    return true;
}

}  // namespace N_ApKernel::N_Kernel
