/*
 * Keeps one stock market's status table, feeds it from packets and tells the rest of the program
 * what changed. bInitial must run first: it loads the files, matches the rows with the name table,
 * and connects the store to the queues. Decoding then changes rows and queues keys and tick units;
 * the queue steps compute the volume estimate, send notices and file ticks under the trade date.
 * Rows are written under m_dataLock, which a packet run keeps from one packet to the next until
 * vEndRunHold. vRoutine handles the slower work: dynamic records, tick flushing and history
 * updates.
 */
#include "markets/stock/StockKernelEntity.h"

#include "decode/PacketShell.h"
#include "decode/SecondsCount.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "decode/TradingClockFile.h"
#include "decode/TradeDate.h"
#include "feed/ServerEventLinks.h"
#include "feed/TickReqManger.h"
#include "foundation/BugOut.h"
#include "history/GuessTable.h"
#include "kernel/DyPacketRecord.h"
#include "markets/stock/StockDerivedData.h"
#include "markets/stock/StockDerivedThreads.h"
#include "markets/stock/StockKernelACurStatusData.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "shell/AppAccessors.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace N_ApKernel::N_Kernel {

namespace {

using T_EntityRow = T_StockKernelACurStatusData;

// Kind in the high word, code in the low one: kind 2, code 5 gives 0x00020005. Store lookups, the
// estimate cache and the run's notice list share this form.
uint32_t dwEntityRowKey(uint16_t wKind, uint16_t wCode) { return static_cast<uint32_t>(wKind) << 16 | wCode; }

int32_t iAt32(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

uint16_t wEntityAt16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

std::string sEntityText(const uint8_t* p, size_t n) {
    const char* c = reinterpret_cast<const char*>(p);
    // The fields may fill their whole width without a zero byte, so the length is bounded by n.
    return std::string(c, strnlen(c, n));
}

}  // namespace

// A file replaced in one step: written beside, then renamed over it.
static bool bReplaceFile(const std::string& sFile, bool (*pfnWrite)(L_XnameCurStatus&, const std::string&),
                  L_XnameCurStatus& r) {
    // The target is touched only by the rename, so a failed write leaves the previous file as it
    // was and removes the partial one.
    const std::string sTemp = sFile + ".tmp";
    if (!pfnWrite(r, sTemp)) {
        std::error_code ec;
        std::filesystem::remove(N_Platform::sNativePath(sTemp), ec);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(N_Platform::sNativePath(sTemp), N_Platform::sNativePath(sFile), ec);
    return !ec;
}

bool bSaveRowTableFile(L_XnameCurStatus& rTable, const std::string& sFile) {
    return bReplaceFile(sFile, [](L_XnameCurStatus& r, const std::string& s) { return r.bSaveFile(s); }, rTable);
}

// On failure lSeconds keeps the caller's value.
bool bReadTradeDateFile(const std::string& sPath, int32_t& lSeconds) {
    T_TradingClock t{};
    if (!bReadTradingClockFile(sPath, t)) return false;
    lSeconds = t.lDate;
    return true;
}

void vTradeMonthDay(int32_t lSeconds, uint8_t& byMonth, uint8_t& byDay) {
    T_PacketDate d{};
    T_PacketTime t{};
    vSecondsToDateTime(lSeconds, d, t);
    byMonth = d.byMonth;
    byDay = d.byDay;
}

// Gives one key per distinct code text, in code order. The stable sort keeps rows of equal code in
// table order, so the first of them supplies the key.
void vKeysByCodeText(L_XnameCurStatus& rTable, std::vector<T_StockInfoKeys>& vKeys) {
    vKeys.clear();
    std::vector<std::pair<std::string, T_StockInfoKeys>> v;
    rTable.vForEachRow([&](uint8_t* p) {
        T_StockInfoKeys k;
        vSetCommodityKey(k, wEntityAt16(p + T_EntityRow::kClassWord), wEntityAt16(p + T_EntityRow::kCodeWord));
        v.emplace_back(sEntityText(p + T_EntityRow::kCode, 10), k);
    });
    std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < v.size(); ++i)
        if (i == 0 || v[i].first != v[i - 1].first) vKeys.push_back(v[i].second);
}

// The row walk has no early exit, so bDone makes the remaining rows fall through and the first
// match stands. A null or unknown code returns the default key.
T_StockInfoKeys oKeyOfCodeText(L_XnameCurStatus& rTable, const char* pszCode) {
    T_StockInfoKeys tFound;
    if (!pszCode) return tFound;
    bool bDone = false;
    const std::string sCode(pszCode);
    rTable.vForEachRow([&](uint8_t* p) {
        if (bDone || sEntityText(p + T_EntityRow::kCode, 10) != sCode) return;
        vSetCommodityKey(tFound, wEntityAt16(p + T_EntityRow::kClassWord), wEntityAt16(p + T_EntityRow::kCodeWord));
        bDone = true;
    });
    return tFound;
}

namespace {

// The 60-byte identity of a name-table record.
void vIdentityOf(const T_StockNameRecord& r, uint8_t (&ab)[60]) {
    // Layout: code text at 0, short name at 10, code word at 20, kind at 22, full name at 39. The
    // zero fill together with copies of at most 9, 9 and 20 bytes leaves a terminator after each
    // text; the name ends at byte 58 at the latest, and byte 59 stays zero.
    std::memset(ab, 0, sizeof ab);
    const std::string sCode = sEntityText(reinterpret_cast<const uint8_t*>(r.szCode), sizeof r.szCode);
    const std::string sName = sEntityText(reinterpret_cast<const uint8_t*>(r.szName), sizeof r.szName);
    const std::string sAbbrev = sEntityText(reinterpret_cast<const uint8_t*>(&r.byLinkKind), 7);
    // A name under 7 bytes serves as its own short name. A longer one gives way to the
    // abbreviation, or to the code when there is none.
    std::string sShort = sName.size() < 7 ? sName : sAbbrev.empty() ? sCode : sAbbrev;
    std::memcpy(ab, sCode.data(), std::min<size_t>(sCode.size(), 9));
    std::memcpy(ab + 10, sShort.data(), std::min<size_t>(sShort.size(), 9));
    std::memcpy(ab + 20, &r.wCode, 2);
    const uint16_t wKind = r.byKind;
    std::memcpy(ab + 22, &wKind, 2);
    std::memcpy(ab + 39, sName.data(), std::min<size_t>(sName.size(), 20));
}

// The records of the name table's category "上市", in table order.
std::vector<const T_StockNameRecord*> vListedRecords(const char* pszCategory) {
    // The result is empty without a name table or when the category is unknown. The pointers refer
    // to the table's own records.
    std::vector<const T_StockNameRecord*> v;
    const C_StockNameTable* t = pGetStockNameTable();
    if (!t) return v;
    const int32_t iCategory = iFindCategoryByName(pszCategory);
    if (iCategory < 0) return v;
    std::vector<int32_t> aRows;
    t->iCollectByCategoryBit(iCategory, aRows);
    for (int32_t i : aRows)
        if (const T_StockNameRecord* p = t->pGetRecord(i)) v.push_back(p);
    return v;
}

}  // namespace

// A market without a hint file gets an empty name here, which later skips both loading and saving
// of the special flags.
C_StockKernelEntity::C_StockKernelEntity(const T_StockMarketConfig& rConfig, std::unique_ptr<I_StockTickSink> pTicks)
    : m_sCurFile(rConfig.pszCurFile), m_sHntFile(rConfig.pszHntFile ? rConfig.pszHntFile : ""),
      m_sDyCurFile(rConfig.pszDyCurFile),
      m_rConfig(rConfig), m_oDyPump(m_oDy, "Channel#003"), m_pTicks(std::move(pTicks)) {}

// The save needs the store and comes first. The store was given raw queue pointers, so they are
// taken back before the queues are freed, and the store itself goes last.
C_StockKernelEntity::~C_StockKernelEntity() {
    vSaveStatusFiles();
    m_pTicks.reset();
    if (m_pXnCurStatus) m_pXnCurStatus->vSetQueues(nullptr, nullptr, nullptr, nullptr, nullptr);
    m_opTickNotifyQueue.reset();
    m_opCurStatusNotifyQueue.reset();
    m_opSSBTickNotifyQueue.reset();
    m_opPacketShell.reset();
    m_pXnCurStatus.reset();
}

void C_StockKernelEntity::vSetDerived(I_StockDerivedData* pData, I_StockDerivedThreads* pThreads) {
    m_pDerived = pData;
    m_pThreads = pThreads;
}

I_StockDerivedThreads& C_StockKernelEntity::rThreads() const {
    return m_pThreads ? *m_pThreads : rNoStockDerivedThreads();
}

// Returns false in every case, so a failing step of bInitial can trace and leave in one statement.
// The init name replaces the listed prefix when the market has one; otherwise vTrace puts in the
// usual prefix.
bool C_StockKernelEntity::bFail(const char* pszText) {
    std::string s(pszText);
    static const std::string kListed = "[StkAKernel]";
    if (m_rConfig.pszInitName && s.compare(0, kListed.size(), kListed) == 0) {
        s.replace(0, kListed.size(), m_rConfig.pszInitName);
        iBugOut(0, "%s", s.c_str());
    } else {
        vTrace(pszText);
    }
    return false;
}

// Traces a text of the listed kernel with the market's own prefix.
void C_StockKernelEntity::vTrace(const char* pszText) {
    std::string s(pszText);
    static const std::string kListed = "[StkAKernel]";
    if (s.compare(0, kListed.size(), kListed) == 0) s.replace(0, kListed.size(), m_rConfig.pszPrefix);
    iBugOut(0, "%s", s.c_str());
}

// Used when the status file can't be loaded: the table starts from the name table's identities
// alone, so the market still has its rows.
void C_StockKernelEntity::vFillFromNameTable() {
    vTrace("[StkAKernel]ItemLoadAll失敗，先載XName8，start");
    int iAdded = 0;
    for (const T_StockNameRecord* p : vListedRecords(m_rConfig.pszCategory)) {
        uint8_t ab[60];
        vIdentityOf(*p, ab);
        if (m_pXnCurStatus->bAddItemRow(ab, true)) ++iAdded;
    }
    char sz[200];
    std::snprintf(sz, sizeof sz, "[StkAKernel]ItemLoadAll失敗，先載XName8，共加[%d]商品，end", iAdded);
    vTrace(sz);
}

// Brings the loaded rows in line with the name table: rows it no longer knows are removed, names
// are refreshed and missing stocks added. Without a name table nothing is touched, and the derived
// threads are not restarted from here either.
void C_StockKernelEntity::vReconcile() {
    const C_StockNameTable* t = pGetStockNameTable();
    if (!t) return;
    vTrace("[StkAKernel]檢查CUR檔與XName8，start");
    std::vector<uint8_t*> vRows;
    // The row pointers are gathered before the first removal, so the walk never runs over a table
    // that is changing. They are then visited from last to first, so those still to be used belong
    // to rows ahead of a removed one.
    m_pXnCurStatus->vForEachRow([&](uint8_t* p) { vRows.push_back(p); });
    int iDeleted = 0;
    for (auto it = vRows.rbegin(); it != vRows.rend(); ++it) {
        const std::string sCode = sEntityText(*it + T_EntityRow::kCode, 10);
        const T_StockNameRecord* r = t->pFindByCode(sCode.c_str());
        // A code that now belongs to another kind is removed just like an unknown one.
        if (!r || r->byKind != m_rConfig.byKind) {
            if (m_pXnCurStatus->bRemoveRowByCode(sCode.c_str())) ++iDeleted;
            continue;
        }
        // 21 bytes are cleared and at most 20 copied, so the name stays terminated and no tail of
        // a longer old name remains.
        std::memset(*it + T_EntityRow::kName, 0, 21);
        std::memcpy(*it + T_EntityRow::kName, r->szName, strnlen(r->szName, 20));
    }
    std::vector<std::array<uint8_t, 60>> vQueued;
    const std::vector<const T_StockNameRecord*> vListed = vListedRecords(m_rConfig.pszCategory);
    m_vCodes.clear();
    for (const T_StockNameRecord* p : vListed) {
        m_vCodes.push_back(sEntityText(reinterpret_cast<const uint8_t*>(p->szCode), sizeof p->szCode));
        if (!m_pXnCurStatus->pFindRow(dwEntityRowKey(p->byKind, p->wCode), false)) {
            std::array<uint8_t, 60> a;
            uint8_t ab[60];
            vIdentityOf(*p, ab);
            std::memcpy(a.data(), ab, 60);
            vQueued.push_back(a);
        }
    }
    int iAdded = 0;
    // The flag is true for the last queued row alone: three rows pass false, false, true.
    for (size_t i = 0; i < vQueued.size(); ++i)
        if (m_pXnCurStatus->bAddItemRow(vQueued[i].data(), i + 1 == vQueued.size())) ++iAdded;
    // The code list is handed over before the restarts, so the restarted work can find the current
    // codes.
    if (m_rConfig.bDerived) {
        rThreads().vSetCodes(m_vCodes);
        rThreads().vRestartChipAnalysis();
        rThreads().vRestartHisData();
        m_oHisDataUpdate.iOpenListener("HisDataUpdate");
    }
    char sz[200];
    std::snprintf(sz, sizeof sz, "[StkAKernel]檢查CUR檔與XName8[%d]，共加[%d]商品、共刪[%d]商品，end",
                  static_cast<int>(vListed.size()), iAdded, iDeleted);
    vTrace(sz);
}

// Read-only gives 0 and 0, read-write 1 and 1, and other text, or null, gives 2 and 3. File mode 1
// is the one that saves; mode 2 also refuses vClear. Tick mode 3 means that no tick queue or
// manager is set up.
void vModesFromAccess(const char* pszMode, int& iMode, int& iTickMode) {
    const std::string sMode = pszMode ? pszMode : "";
    if (sMode == "唯讀") {
        iMode = 0;
        iTickMode = 0;
    } else if (sMode == "讀寫") {
        iMode = 1;
        iTickMode = 1;
    } else {
        iMode = 2;
        iTickMode = 3;
    }
}

// Inside the window from the last save to the next one only a login makes a save due; outside it a
// save is due anyway. With last 4294967000 and an interval of 1000 the next time wraps to 704: a
// clock of 100 is still inside, 5000 is outside.
bool bSaveDueInWindow(uint32_t dwLast, uint32_t dwNext, uint32_t dwNow, bool bLogin) {
    bool bInside;
    if (dwNext >= dwLast)
        bInside = dwLast <= dwNow && dwNow <= dwNext;
    else  // the next time wrapped past 2^32
        bInside = dwNow <= dwNext || dwNow >= dwLast;
    return bInside ? bLogin : true;
}

bool bTakeClientLogins(N_System::N_Channel::C_Channel& c) {
    // Asked after every run of packets: the queue's count first, the drain
    // only when something was posted.
    if (c.iQueueSize() == 0) return false;
    bool bLogin = false;
    static const std::string kLogin = "Client登入";
    // The whole channel is drained, so several logins posted together count as one. The text ends
    // at its first zero byte or at the message size.
    N_System::N_Channel::iDrainChannel(c, INT_MAX, [&](const unsigned char* pData, int iSize) {
        const char* p = reinterpret_cast<const char*>(pData);
        if (p && std::string(p, strnlen(p, static_cast<size_t>(iSize))) == kLogin) bLogin = true;
    });
    return bLogin;
}

// The order matters. Rows come from the file or the name table before InitTable, and vReconcile
// runs on the finished table. The queues are connected only after that, so rows added while
// matching send nothing through them. The trade date comes late because setting it may file
// waiting ticks. A false return leaves the later members unset, which the other methods test for.
bool C_StockKernelEntity::bInitial(const char* pszMode) {
    vModesFromAccess(pszMode, m_iMode, m_iTickMode);
    m_pXnCurStatus = std::make_unique<L_XnameCurStatus>();
    if (!m_pXnCurStatus->InitFirst()) return bFail("[StkAKernel] initial失敗, m_pXnCurStatus->InitFirst() == false");
    if (!m_pXnCurStatus->bLoadFile(m_sCurFile)) vFillFromNameTable();
    if (!m_pXnCurStatus->InitTable()) return bFail("[StkAKernel] initial失敗, m_pXnCurStatus->InitTable() == false");
    if (!m_sHntFile.empty()) m_pXnCurStatus->bLoadSpecialFlags(m_sHntFile);
    // A dynamic status file that can't be read is only traced; the start goes on without its
    // values.
    try {
        char sz[200];
        const bool bLoaded = m_oDy.bLoadFile(m_sDyCurFile);
        if (m_rConfig.bDyLoadTraceNamesFile && bLoaded)
            std::snprintf(sz, sizeof sz, "%s %s Load OK All[%d]AliveSymbol[%d]", m_rConfig.pszPrefix,
                          m_sDyCurFile.c_str(), m_oDy.iSize(), m_oDy.iCountValid());
        else if (m_rConfig.bDyLoadTraceNamesFile)
            std::snprintf(sz, sizeof sz, "%s %s Load Fail", m_rConfig.pszPrefix, m_sDyCurFile.c_str());
        else if (bLoaded)
            std::snprintf(sz, sizeof sz, "%s Load CurrentStatus OK All[%d]AliveSymbol[%d]", m_rConfig.pszPrefix,
                          m_oDy.iSize(), m_oDy.iCountValid());
        else
            std::snprintf(sz, sizeof sz, "%s Load CurrentStatus fail [%s]", m_rConfig.pszPrefix, m_sDyCurFile.c_str());
        iBugOut(0, "%s", sz);
    } catch (const std::exception&) {
        iBugOut(0, "%s exception [%s][%d]", m_rConfig.pszPrefix, m_rConfig.pszDyCurKind ? m_rConfig.pszDyCurKind : __FILE__,
                __LINE__);
    }
    // The table's accepted records go on to the kernel's own notices.
    m_oDyPump.vOpenForwardChannels("", m_rConfig.pszDyNotices);
    m_oDyNotices.iOpenListener(m_rConfig.pszDyNotices);
    vReconcile();
    m_opPacketShell = std::make_unique<L_PacketShell_Stock>();
    if (!m_opPacketShell->Init()) return bFail("[StkAKernel] initial失敗, m_opPacketShell->Init() == false");
    m_opCurStatusNotifyQueue = std::make_unique<C_RowKeyQueue>();
    // In tick mode 3 these queues stay null, and the store is given null pointers for them below.
    if (m_iTickMode != 3) {
        m_opTickNotifyQueue = std::make_unique<C_NotifyFifo>();
        if (!m_pTicks || !m_pTicks->bInitialTrade(m_sTickPath, m_iTickMode))
            return bFail("[StkAKernel] initial失敗, m_opTickManager->bInitial(cpTickPathName, m_iTickMode) == false");
        if (m_rConfig.bBalanceTicks) {
            m_opSSBTickNotifyQueue = std::make_unique<C_NotifyFifo>();
            if (!m_pTicks->bInitialBalance(m_sTickPath, m_iTickMode))
                return bFail("[StkAKernel] initial失敗, m_opSSBTickManager->bInitial(cpTickPathName, m_iTickMode) == false");
        }
        // Set only when each tick manager the market needs has started, so the flush, clear and
        // filing steps can rely on it.
        m_bTicksReady = true;
    }
    m_pXnCurStatus->vSetQueues(m_opTickNotifyQueue.get(), nullptr, m_opSSBTickNotifyQueue.get(),
                               m_opCurStatusNotifyQueue.get(), nullptr);
    m_oClientLogin.iOpenListener("Client登入");
    m_oCurStatusNotice.iOpenBroadcaster(m_rConfig.pszHub);
    m_oTickNotice.iOpenBroadcaster(m_rConfig.pszHubTicks);
    vLoadTradeDate();
    // Say at start what is missing: the stand-ins trace once on first use.
    if (m_rConfig.bDerived && !m_pThreads) rNoStockDerivedThreads().vSetCodes({});
    if (m_rConfig.bDerived && !m_pDerived) {
        int32_t iUnused = 0;
        rNoStockDerivedData().bGetInt32(0, "", 0, iUnused);
    }
    return true;
}

// Files are written only in read-write mode and with a ready table. The destructor calls this too,
// so it must cope with an entity whose bInitial stopped early.
void C_StockKernelEntity::vSaveStatusFiles() {
    if (m_iMode != 1 || !m_pXnCurStatus || !m_pXnCurStatus->bReady()) return;
    bSaveRowTableFile(*m_pXnCurStatus, m_sCurFile);
    if (!m_sHntFile.empty())
        bReplaceFile(m_sHntFile, [](L_XnameCurStatus& r, const std::string& s) { return r.bSaveSpecialFlags(s); },
                     *m_pXnCurStatus);
    try {
        if (!m_oDy.bSaveFile(m_sDyCurFile)) iBugOut(0, "%s %s Save Fail", m_rConfig.pszPrefix, m_sDyCurFile.c_str());
    } catch (const std::exception&) {
        iBugOut(0, "%s exception [%s][%d]", m_rConfig.pszPrefix, m_rConfig.pszDyCurKind ? m_rConfig.pszDyCurKind : __FILE__,
                __LINE__);
    }
}

// The single-packet path: bDecodeRows has released its own hold on the rows before the save is
// considered.
bool C_StockKernelEntity::bDecodePacket(const uint8_t* pPacket, int32_t iLength) {
    const bool bTaken = bDecodeRows(pPacket, iLength);
    if (m_pXnCurStatus && m_opPacketShell && pPacket && iLength > 0 && iLength <= 0xFFFF)
        vCheckSave(N_Platform::dwGetTickCount());
    return bTaken;
}

bool C_StockKernelEntity::bDecodeRows(const uint8_t* pPacket, int32_t iLength, bool bGather) {
    // bProcess takes a 16-bit length. A packet of 65536 bytes would arrive as length 0, so longer
    // ones are refused here.
    if (!m_pXnCurStatus || !m_opPacketShell || !pPacket || iLength <= 0 || iLength > 0xFFFF) return false;
    // In a run the hold goes on to the next packet's decoding: two locked
    // instructions a stretch of packets, not a packet.
    if (bGather) {
        // The lock is kept in a member and survives the return. vEndRunHold must release it at the
        // end of the run, before notices are sent and files saved.
        if (!m_runHold.owns_lock()) m_runHold.lock();
        const bool bTaken = m_opPacketShell->bProcess(m_pXnCurStatus.get(), pPacket, static_cast<uint16_t>(iLength));
        // About half the packets of a run change no row.
        if (m_opCurStatusNotifyQueue && !m_opCurStatusNotifyQueue->bEmpty()) vProcessCurStatusNotifyQueue(true);
        return bTaken;
    }
    // One hold for the decoding and its notices: the notices' own holds
    // are re-entries then, without a locked instruction. The hub's sends
    // under it take only the channel's short locks.
    std::lock_guard<std::recursive_mutex> hold(m_dataLock);
    const bool bTaken = m_opPacketShell->bProcess(m_pXnCurStatus.get(), pPacket, static_cast<uint16_t>(iLength));
    vProcessCurStatusNotifyQueue(bGather);
    return bTaken;
}

// Unpacks each gathered key, 0x00020005 into kind 2 and code 5, and sends one notice for it. The
// list is cleared afterwards, so the next run starts empty.
void C_StockKernelEntity::vSendRunNotices() {
    for (uint32_t u : m_vRunNotices) {
        T_StockInfoKeys k;
        vSetCommodityKey(k, static_cast<uint16_t>(u >> 16), static_cast<uint16_t>(u));
        vNotifyCurStatus(k);
    }
    m_vRunNotices.clear();
}

void C_StockKernelEntity::vCheckSave(uint32_t dwNow) {
    if (!m_pXnCurStatus || !m_opPacketShell) return;
    // Logins are taken off the channel before the window is tested. One that arrives when a save
    // is due anyway is used up by that save and can't cause a second.
    const bool bLogin = bTakeClientLogins(m_oClientLogin);
    if (bSaveDueInWindow(m_dwLastSave, m_dwNextSave, dwNow, bLogin)) {
        if (bLogin) iBugOut(0, "%s", m_rConfig.pszLoginTrace);
        vSaveStatusFiles();
        // The window starts again from this moment, whether the time or a login caused the save.
        m_dwLastSave = dwNow;
        m_dwNextSave = dwNow + kSaveIntervalMs;
    }
}

void C_StockKernelEntity::vNotifyCurStatus(const T_StockInfoKeys& tKey) {
    // The message is four zero bytes followed by the 11-byte key.
    uint8_t ab[15] = {};
    std::memcpy(ab + 4, tKey.abyKey, 11);
    m_oCurStatusNotice.iSend(ab, sizeof ab);
}

// Writes the volume estimate into each changed row, then sends its notice or, in a run, remembers
// its key. The caller must hold the row lock. The queue is emptied only after the loop, so the
// indexes stay valid.
void C_StockKernelEntity::vProcessCurStatusNotifyQueue(bool bGather) {
    if (!m_opCurStatusNotifyQueue || !m_pXnCurStatus) return;
    C_RowKeyQueue& q = *m_opCurStatusNotifyQueue;
    for (size_t uAt = 0; uAt < q.uSize(); ++uAt) {
        // The key as the store pushed it: the code word, then the kind.
        const uint32_t uPushed = q.uKey(uAt);
        const uint16_t wCode = static_cast<uint16_t>(uPushed), wKind = static_cast<uint16_t>(uPushed >> 16);
        // A zero code with a kind below 256 names no row: 0x00020000 is skipped here, while
        // 0x01000000 goes on to the lookup.
        if (wCode == 0 && wKind < 256) continue;
        {
            // The row lock is the caller's (bDecodeRows holds it over the
            // decoding and these notices).
            uint8_t* pRow = m_pXnCurStatus->pFindRow(dwEntityRowKey(wKind, wCode), false);
            if (!pRow) continue;
            const int32_t iTotal = iAt32(pRow + T_EntityRow::kTotalVolume);
            // The estimate stays 0 without volume or without a guess table. It is written before
            // the notice goes out, so a reader woken by the notice finds it in the row.
            int32_t iEstimate = 0;
            if (iTotal != 0 && bHasGuessTable()) iEstimate = iEstimateVolume(iTotal, m_mEstimate[dwEntityRowKey(wKind, wCode)]);
            std::memcpy(pRow + T_EntityRow::kEstimate, &iEstimate, 4);
        }
        if (bGather) {
            const uint32_t u = dwEntityRowKey(wKind, wCode);
            // A row that changes three times in one run is listed once, and sends one notice at
            // the run's end.
            if (std::find(m_vRunNotices.begin(), m_vRunNotices.end(), u) == m_vRunNotices.end())
                m_vRunNotices.push_back(u);
            continue;
        }
        T_StockInfoKeys k;
        vSetCommodityKey(k, wKind, wCode);
        vNotifyCurStatus(k);
    }
    q.vClear();
}

// Builds the 54-byte tick message: the key in bytes 0 to 10, ten 32-bit values from 11 to 50, and
// three flag bytes. Totals, high, low and limits come from the row as it stands now, the rest from
// the tick. A tick without a row sends nothing.
void C_StockKernelEntity::vSendTickNotice(const T_StockInfoKeys& tKey, const NTick::NKernel::T_ComboTick& t) {
    const uint8_t* pRow = pFindRow(tKey);
    if (!pRow) return;
    uint8_t ab[54] = {};
    std::memcpy(ab, tKey.abyKey, 11);
    const int32_t aiValues[10] = {t.lTime,
                                  t.lBid,
                                  t.lAsk,
                                  t.lDeal,
                                  t.lVolume,
                                  iAt32(pRow + T_EntityRow::kTotalVolume),
                                  iAt32(pRow + T_EntityRow::kHigh),
                                  iAt32(pRow + T_EntityRow::kLow),
                                  iAt32(pRow + T_EntityRow::kLimitUp),
                                  iAt32(pRow + T_EntityRow::kLimitDown)};
    std::memcpy(ab + 11, aiValues, sizeof aiValues);
    // Entries 8 and 9 are the upper and lower limit prices; a deal exactly at one of them sets its
    // flag.
    ab[51] = t.lDeal == aiValues[8] ? 1 : 0;
    ab[52] = t.lDeal == aiValues[9] ? 1 : 0;
    ab[53] = static_cast<int16_t>(wEntityAt16(pRow + T_EntityRow::kTickSide)) == 12 ? 1 : 0;
    m_oTickNotice.iSend(ab, sizeof ab);
}

// Ticks are filed under the trade date: until the server's date (or the
// trade date file) has given one, the trade units wait in their queue, so
// that no tick file is made for month or day 0.
bool C_StockKernelEntity::bTradeDateKnown() {
    if (m_byMonth != 0 && m_byDay != 0) return true;
    if (!m_bDateWaitTraced) {
        // The wait is traced once for the life of the entity, not on every waiting tick.
        m_bDateWaitTraced = true;
        iBugOut(0, "%s 交易日期未知, ticks wait for the trade date", m_rConfig.pszPrefix);
    }
    return false;
}

// Files one queued trade unit per call and announces it if the tick manager accepts it. With an
// unknown date the unit stays queued.
void C_StockKernelEntity::vProcessTickNotifyQueue() {
    if (m_iTickMode == 3 || !m_opTickNotifyQueue || m_opTickNotifyQueue->bEmpty() || !bTradeDateKnown()) return;
    // Gives up the run's hold on the rows before the tick manager works; the next gathered packet
    // takes it again.
    vEndRunHold();
    uint8_t ab[1024];
    // A returned size above the buffer's 1024 bytes is refused by the next test.
    const int n = m_opTickNotifyQueue->iPop(sizeof ab, ab);
    // Units too short to hold the flag byte are dropped, not read past.
    if (n < kTradeUnitMin || n > static_cast<int>(sizeof ab)) return;
    NTick::NKernel::T_ComboTick tTick{};
    T_StockInfoKeys tKey;
    if (m_bTicksReady && m_pTicks->bAddTrade(ab, static_cast<size_t>(n), m_byMonth, m_byDay, tTick, tKey.abyKey))
        vSendTickNotice(tKey, tTick);
}

// Same steps as for trade units, with its own minimum size, but no tick notice follows.
void C_StockKernelEntity::vProcessSSBTickNotifyQueue() {
    if (m_iTickMode == 3 || !m_opSSBTickNotifyQueue || m_opSSBTickNotifyQueue->bEmpty() || !bTradeDateKnown())
        return;
    vEndRunHold();
    uint8_t ab[1024];
    const int n = m_opSSBTickNotifyQueue->iPop(sizeof ab, ab);
    if (n < kSSBUnitMin || n > static_cast<int>(sizeof ab) || !m_bTicksReady) return;
    m_pTicks->vAddBalance(ab, static_cast<size_t>(n), m_byMonth, m_byDay);
}

// An unchanged date returns at once. A later change of date only moves the month and day that
// following ticks are filed under; the queues are drained here only when the date first becomes
// known.
void C_StockKernelEntity::vSetTradeDate(int32_t lSeconds) {
    if (lSeconds == m_lTradeDate) return;
    const bool bWasKnown = m_byMonth != 0 && m_byDay != 0;
    m_lTradeDate = lSeconds;
    uint8_t byMonth = 0, byDay = 0;
    vTradeMonthDay(lSeconds, byMonth, byDay);
    // Month and day must be stored before the drain below, since each step asks bTradeDateKnown.
    m_byDay = byDay;
    m_byMonth = byMonth;
    // The loops below rely on these tests. Each step pops one unit only when the date is known and
    // the tick mode isn't 3; otherwise it would return without popping and the loop would never
    // end.
    if (bWasKnown || m_byMonth == 0 || m_byDay == 0 || m_iTickMode == 3) return;
    // The ticks that waited for the date go to its files now, in order.
    while (m_opTickNotifyQueue && !m_opTickNotifyQueue->bEmpty()) vProcessTickNotifyQueue();
    while (m_opSSBTickNotifyQueue && !m_opSSBTickNotifyQueue->bEmpty()) vProcessSSBTickNotifyQueue();
}

// If the file can't be read the date stays unknown, and ticks wait for the server's date.
void C_StockKernelEntity::vLoadTradeDate() {
    int32_t l = 0;
    if (bReadTradeDateFile(m_sTradeDateFile, l)) vSetTradeDate(l);
}

// Tells whether the trade date file carries today's date, and through bExists whether there is a
// file at all. Between checks both answers come from the members.
bool C_StockKernelEntity::bTodayInTradeDateFile(bool& bExists) {
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    // Read again at most once a second: the estimate asks on every change.
    if (!m_bTradeFileChecked || N_Platform::bTickElapsed(dwNow, m_dwTradeFileChecked, 1000)) {
        m_bTradeFileChecked = true;
        m_dwTradeFileChecked = dwNow;
        m_bTradeFileExists = false;
        m_bTradeFileToday = false;
        if (N_Platform::bPathExists(m_sTradeDateFile)) {
            m_bTradeFileExists = true;
            T_TradingClock t{};
            // Both sides are reduced to whole days of the same seconds count: 172799 is day 1 and
            // 172800 is day 2, so the time of day has no influence.
            if (bReadTradingClockFile(m_sTradeDateFile, t))
                m_bTradeFileToday = t.lDate / 86400 == (lGetNowSeconds() - kSecondsCountBase) / 86400;
        }
    }
    bExists = m_bTradeFileExists;
    return m_bTradeFileToday;
}

// Projects the day's volume from the volume so far, using the guess table's cumulative share at
// this time. Time runs in 5-minute slots from 9:00. The volume itself is returned outside the
// covered hours or when the date file is of another day.
int32_t C_StockKernelEntity::iEstimateVolume(int32_t v, T_EstimateCache& rCache) {
    int L = m_pfnTradingMinutes ? m_pfnTradingMinutes() : iGetTradingMinutes();
    // With 270 minutes there are 54 slots, and the session ends at 13:30.
    if (L <= 0) L = 270;
    // The time of day is the market's (the frame's clock): a computer on
    // another clock than the server's still estimates at the market's hour.
    const int32_t iSecond = iMarketSecondOfDay();
    const int iNowHour = iSecond / 3600, iNowMinute = iSecond / 60 % 60;
    int iHour = iNowHour, iMinute = iNowMinute;
    // The cache keeps the time at which this volume was first seen. While the volume stands still
    // during the session, that time is used again, so the estimate doesn't sink just because the
    // clock moves on.
    if (v != rCache.iLastVolume) {
        rCache = T_EstimateCache{v, iNowHour, iNowMinute, true};
    } else {
        const int iInSession = (iNowHour - 9) * 60 + iNowMinute;
        if (rCache.bValid && iInSession >= 0 && iInSession < L) {
            iHour = rCache.iHour;
            iMinute = rCache.iMinute;
        }
    }
    const int m = (iHour - 9) * 60 + iMinute;
    // Plain division would round negative minutes towards zero. Here 8:59 (m = -1) gives slot -1,
    // and 8:54 (m = -6) gives slot -2.
    const int k = m >= 0 ? m / 5 : -((-m + 4) / 5);  // floor
    const int r = iMinute % 5;
    int d = 60 * r;
    // Slot -7 ends at 8:29, so earlier times return the plain volume, as do times from the
    // session's end. From 8:30 to 8:59 the slot is negative but allowed, and the result stays 0.
    if (k < -6 || k >= L / 5) return v;
    int32_t iResult = 0;
    if (k >= 0) {
        std::shared_ptr<const T_GuessTable> p = pGetGuessTable();
        // A missing table or a slot outside it counts as 0, which leads to w = 0 and an estimate
        // of 0.
        auto W = [&](int i) { return p && i >= 0 && i < static_cast<int>(p->aiSlots.size()) ? p->aiSlots[size_t(i)] : 0; };
        int32_t w;
        if (k == 0) {
            // At exactly 9:00 no seconds have passed; counting a full minute keeps w from being 0
            // for that reason.
            if (d == 0) d = 60;
            w = (W(0) / 300) * d;
        } else {
            // Interpolates between slot ends. At 9:07, k is 1 and d is 120; with W(0) = 30000 and
            // W(1) = 60000, w is 30000 + 100 * 120 = 42000. With a day volume of 420000, a volume
            // of 1000 then gives 10000. The integer division comes first, so a remainder below 300
            // is dropped.
            w = W(k - 1) + ((W(k) - W(k - 1)) / 300) * d;
        }
        const int32_t S = p ? p->iDayVolume : 0;
        if (w > 0) iResult = static_cast<int32_t>(static_cast<float>(v) * (static_cast<float>(S) / static_cast<float>(w)) + 0.5f);
    }
    bool bExists = false;
    const bool bToday = bTodayInTradeDateFile(bExists);
    // Only a file that exists with another day's date blocks the estimate; without a file the
    // estimate stands.
    if (bExists && !bToday) return v;
    return iResult;
}

// Finding the row and making its handle happen under one hold, so the table can't be cleared in
// between. An unknown key returns null.
N_ApKernel::T_Data* C_StockKernelEntity::pNewCurStatusData(const T_StockInfoKeys& tKey) {
    std::lock_guard<std::recursive_mutex> hold(m_dataLock);
    uint8_t* pRow = pFindRow(tKey);
    if (!pRow) return nullptr;
    return pNewData(pRow);
}

// The handle for the listed market; the OTC and warrant entities override this to make their own
// over the same row.
N_ApKernel::T_Data* C_StockKernelEntity::pNewData(uint8_t* pRow) {
    return new T_StockKernelACurStatusData(this, pRow, m_pXnCurStatus.get(), &m_oDy, m_pDerived);
}

// Keys in the new form have no kind and code to look up here and count as not found, as do all
// keys until the table is ready.
uint8_t* C_StockKernelEntity::pFindRow(const T_StockInfoKeys& tKey) {
    if (!m_pXnCurStatus || !m_pXnCurStatus->bReady() || tKey.bIsNewForm()) return nullptr;
    return m_pXnCurStatus->pLookUpRow(dwEntityRowKey(tKey.wKind(), tKey.wCode()));
}

bool C_StockKernelEntity::bHasRow(const T_StockInfoKeys& tKey) { return pFindRow(tKey) != nullptr; }

void C_StockKernelEntity::vGetAllKeys(std::vector<T_StockInfoKeys>& vKeys) {
    vKeys.clear();
    if (m_pXnCurStatus) vKeysByCodeText(*m_pXnCurStatus, vKeys);
}

T_StockInfoKeys C_StockKernelEntity::oFindKeyByCode(const char* pszCode) {
    return m_pXnCurStatus ? oKeyOfCodeText(*m_pXnCurStatus, pszCode) : T_StockInfoKeys{};
}

void C_StockKernelEntity::vNotifyAllListed() {
    std::vector<T_StockInfoKeys> v;
    vGetAllKeys(v);
    vNotifyMarketKeys(v);
}

void C_StockKernelEntity::vNotifyMarketKeys(const std::vector<T_StockInfoKeys>& v) {
    // A list may hold keys of other kinds; those, and keys with a zero code, are passed over.
    for (const T_StockInfoKeys& k : v)
        if (k.wCode() != 0 && k.wKind() == m_rConfig.byKind) vNotifyCurStatus(k);
}

// Turns dynamic records into notices for this market's rows, at most kDrainLimit in one call so
// that a flood can't hold up the routine. Each path pops the front message, because the loop would
// otherwise meet the same one again.
void C_StockKernelEntity::vProcessDynamicNotices() {
    for (int32_t n = 0; n < kDrainLimit && m_oDyNotices.bHasMessage(); ++n) {
        const int iSize = m_oDyNotices.iFrontSize();
        T_DyPacketRecord r;
        // The size is tested before parsing. Records with 4-byte or 8-byte keys are dropped, since
        // the lookup below needs a code text.
        const bool bUse = iSize <= kDyRecordMax && r.bParse(m_oDyNotices.pFrontData(), iSize) && !r.bFourByteKey() &&
                          !r.bEightByteKey();
        if (!bUse) {
            m_oDyNotices.vPopFront();
            continue;
        }
        const std::string sKey = r.sGetKeyText();
        // Both stay 0 for a code the name table doesn't know. The status notice is then left out,
        // though a market with legacy packets still passes the record on.
        uint16_t wCode = 0, wKind = 0;
        if (const C_StockNameTable* t = pGetStockNameTable())
            if (const T_StockNameRecord* p = t->pFindByCode(sKey.c_str())) {
                wCode = p->wCode;
                wKind = p->byKind;
            }
        int32_t a217 = 0, a218 = 0, a219 = 0;
        bool bFirst234 = true;
        for (const T_DyPacketValue& v : r.vGetValues()) {
            C_DyValueHolder o = v.oValue;
            // Only the first value of field 234 in a "##TSE" record counts, and only when it
            // differs from the stored state. A change to state 2 sends a notice for each of the
            // market's rows; other changes are just remembered.
            if (v.iFieldId == 234 && bFirst234 && sKey == "##TSE") {
                bFirst234 = false;
                const int32_t iState = o.iGetInt32();
                if (iState != m_iMarketTrialState) {
                    m_iMarketTrialState = iState;
                    if (iState == 2) {
                        std::vector<T_StockInfoKeys> vKeys;
                        vGetAllKeys(vKeys);
                        iBugOut(0, m_rConfig.pszTrialTrace, iState, static_cast<int>(vKeys.size()));
                        vNotifyMarketKeys(vKeys);
                    }
                }
            }
            if (v.iFieldId == 217) a217 = o.iGetInt32();
            if (v.iFieldId == 218) a218 = o.iGetInt32();
            if (v.iFieldId == 219) a219 = o.iGetInt32();
        }
        // The legacy tables take the 15-byte form: type, kind, code, two
        // 32-bit values and a 16-bit one.
        uint8_t abLegacy[15] = {0x19};
        std::memcpy(abLegacy + 1, &wKind, 2);
        std::memcpy(abLegacy + 3, &wCode, 2);
        std::memcpy(abLegacy + 5, &a217, 4);
        std::memcpy(abLegacy + 9, &a218, 4);
        // The last value is cut to 16 bits: 70000 would become 4464.
        const int16_t i219 = static_cast<int16_t>(a219);
        std::memcpy(abLegacy + 13, &i219, 2);
        if (m_rConfig.bLegacyPacket) N_Feed::rLegacyPackets().iProcessLegacyPacket(abLegacy, sizeof abLegacy);
        if (wCode != 0 && wKind == m_rConfig.byKind) {
            T_StockInfoKeys k;
            vSetCommodityKey(k, wKind, wCode);
            vNotifyCurStatus(k);
        }
        m_oDyNotices.vPopFront();
    }
}

// Handles one message per call, so a second one waits for the next routine.
void C_StockKernelEntity::vProcessHisDataUpdate() {
    if (!m_oHisDataUpdate.bHasMessage()) return;
    const char* p = reinterpret_cast<const char*>(m_oHisDataUpdate.pFrontData());
    // The text is copied before the pop, because p points into the channel's front message.
    const std::string s(p, strnlen(p, static_cast<size_t>(m_oHisDataUpdate.iFrontSize())));
    m_oHisDataUpdate.vPopFront();
    I_StockDerivedThreads& r = rThreads();
    if (s == "updateDB" || s == "updateJP" || s == "updateOI" || s == "UpDateGHR") {
        r.vSetReloadFlag(s);
    } else if (s == "UpDateGorvatVerData") {
        r.vRestartHisData();
    } else {
        return;  // no other text asks for work
    }
    // Reached by the known texts alone: the analysis runs again, and all listed rows are announced
    // so that their readers fetch the new values.
    r.vRestartChipAnalysis();
    vNotifyAllListed();
}

void C_StockKernelEntity::vRoutine() {
    // The pump runs before vProcessDynamicNotices, so records it forwards can be answered in the
    // same turn.
    m_oDyPump.iDrain(kDrainLimit);
    if (m_iTickMode != 3 && m_bTicksReady) m_pTicks->vFlush();
    vProcessDynamicNotices();
    vProcessHisDataUpdate();
}

// Only the two clearing texts are accepted, and mode 2 ignores them. The rows, the dynamic values
// and the ticks are cleared under one hold, so a reader that takes the lock never sees some
// cleared and others not.
void C_StockKernelEntity::vClear(const char* pszReason) {
    if (m_iMode == 2 || !pszReason) return;
    const std::string s(pszReason);
    if (s != "手動清盤" && s != "清盤") return;
    {
        // Under the row lock, as every other writer of the rows: a screen's
        // record read holds it, and the clear frees and rebuilds the table's
        // index blocks under such a reader otherwise.
        std::lock_guard<std::recursive_mutex> hold(m_dataLock);
        if (m_pXnCurStatus) {
            m_pXnCurStatus->vClear();
            m_oDy.bClearFlags();
            m_oDy.bClearValues();
        }
        if (m_iTickMode != 3 && m_bTicksReady) m_pTicks->vClear();
    }
    // The reload message goes out after the lock is released. The size counts the terminating
    // zero, so the receiver gets a complete C string.
    N_System::N_Channel::C_Channel oReload;
    oReload.iOpenBroadcaster("需要重新Reload的Kernel");
    oReload.iSend(m_rConfig.pszReload, static_cast<int>(std::strlen(m_rConfig.pszReload) + 1));
}

// The 11 key bytes are copied into the closure, because the request runs later, when the caller's
// buffer may be gone. bBalance chooses between the lending and the trade back-fill.
void vRefillStockDay(const uint8_t* pbyKey, bool bBalance) {
    std::array<uint8_t, 11> aKey{};
    std::memcpy(aKey.data(), pbyKey, aKey.size());
    // The kernel's routine holds its lock here; the steps take it inside the manager's.
    rTickReqManger().vAskLater([aKey, bBalance] {
        if (bBalance) rTickReqManger().vReqLendingTickBackFill(aKey.data(), false);
        else rTickReqManger().vReqTickBackFillByKey(aKey.data(), false);
    });
}

}  // namespace N_ApKernel::N_Kernel
