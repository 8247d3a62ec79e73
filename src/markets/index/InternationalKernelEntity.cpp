/*
 * Keeps one kernel's current-status store and its ticks up to date. The base part owns the pump,
 * the status file and the login and reload notices, and the template adds the tick manager for its
 * tick type. bInitial has to run first, as it sets the modes and creates that manager; vRoutine
 * then does one pass over all channels. The pump announces ticks on a channel that the entity
 * itself listens to, and bHandleTickNotice checks and stores them. World indexes and exchange
 * rates share this code and differ in their texts and one flag.
 */
#include "markets/index/InternationalKernelEntity.h"

#include "decode/SecondsCount.h"
#include "foundation/BugOut.h"
#include "kernel/DyPacketRecord.h"
#include "markets/stock/StockKernelEntity.h"
#include "platform/Clock.h"

#include <cstring>

namespace N_ApKernel::N_Kernel {

// The values are matched to the struct's fields by position. Two texts swapped would still
// compile, so a new field needs its value at the same place in both tables.
const T_GlobalKernelTexts kInternationalTexts = {
    "國際指數",
    0x630,
    "Channel#630",
    "GF_國際指數_Tick_Notify",
    "GF_國際指數_CurStatusNotify",
    "GBF_Cur.dat",
    "國際指數Tick",
    "國際指數 Tick Initial 失敗",
    "GB_Cur.dat Save Fail",
    "Client Login 寫IF CurrentStatus檔案",
    "InternationalKernel",
    "InternationalKernel清盤",
    "=====================InternationalKernel Show All DyCurStatus Start=============================",
    "=====================InternationalKernel Show All DyCurStatus End===============================",
    "[InterFut Kernel]",
    "@@@@@@ C_InternationalKernelEntity: vProcessTickNotifyQueue() DyNotify有問題!! ",
    "APKernel\\KERNEL\\InterFut",
    false,
};

// The closing true switches on the exchange-rate branches, among them other limits per pass, no
// Mapping.TBL order and no creation of missing values.
const T_GlobalKernelTexts kGlobalForeignExchangeTexts = {
    "國際外匯",
    0x400,
    "Channel#400",
    "GF_國際外匯_Tick_Notify",
    "GF_國際外匯_CurStatusNotify",
    "GFE_Cur.dat",
    "國際外匯Tick",
    "國際外匯 Tick Initial 失敗",
    "GFE_Cur.dat Save Fail",
    "Client Login GFKernel寫CurrentStatus檔案",
    "GlobalForeignExchangeKernel",
    "DUroExchange清盤",
    "=====================GlobalForeignExchangeKernel Show All DyCurStatus Start=============================",
    "=====================GlobalForeignExchangeKernel Show All DyCurStatus End===============================",
    "[GF Kernel]",
    "@@@@@@ C_GlobalForeignExchangeKernelEntity: vProcessTickNotifyQueue() DyNotify有問題 ",
    "APKernel\\KERNEL\\GForExchange",
    true,
};

namespace {

constexpr const char* kszReloadChannel = "需要重新Reload的Kernel";

void vSendReload(const char* pszText) {
    N_System::N_Channel::C_Channel o;
    o.iOpenBroadcaster(kszReloadChannel);
    // The length counts the closing NUL, so the text arrives terminated.
    o.iSend(pszText, static_cast<int>(std::strlen(pszText) + 1));
}

// The readings of a notice's values (absent values read 0).
int32_t i32Of(const T_DyPacketRecord& r, int32_t iField) {
    C_DyValueHolder o;
    // Only a missing value becomes 0. One that is present but marked as no value comes through as
    // kDyNoValue32, which the trade-date check relies on.
    if (!r.bGetValue(iField, o) || !o.pGetData()) return 0;
    return o.iGetInt32();
}
int64_t i64Of(const T_DyPacketRecord& r, int32_t iField) {
    C_DyValueHolder o;
    if (!r.bGetValue(iField, o) || !o.pGetData()) return 0;
    return o.llGetInt64();
}
double dOf(const T_DyPacketRecord& r, int32_t iField) {
    C_DyValueHolder o;
    if (!r.bGetValue(iField, o) || !o.pGetData()) return 0.0;
    return o.dGetNumber();
}

// The same of a record's values; bCreate: a field the record lacks gets
// an empty value, as the world-index kernel reads them.
C_DyValuePtr oRecordValue(C_DyCurStatus& r, int32_t iField, bool bCreate) {
    C_DyValuePtr v = bCreate ? r.oGetValue(iField) : r.oGetValueIfKnown(iField);
    // A value without data is returned as null, so that callers have a single case to test.
    return v && v->pGetData() ? v : C_DyValuePtr();
}

// The amount of a tick: world indexes keep the number, exchange rates the
// mantissa as sent, for every tick they store.
void vSetAmount(T_Internationalal_Tick& t, const T_DyPacketRecord& r) { t.dAmount = dOf(r, 52); }
// The overloads are picked by the tick type, which lets the template fill either amount field
// without a branch.
void vSetAmount(T_GlobalForeignExchangeal_Tick& t, const T_DyPacketRecord& r) { t.llAmount = i64Of(r, 52); }
void vSetAmount(T_Internationalal_Tick& t, const C_DyValuePtr& v) { t.dAmount = v ? v->dGetNumber() : 0.0; }
void vSetAmount(T_GlobalForeignExchangeal_Tick& t, const C_DyValuePtr& v) { t.llAmount = v ? v->llGetInt64() : 0; }
double dAmountOf(const T_Internationalal_Tick& t) { return t.dAmount; }
double dAmountOf(const T_GlobalForeignExchangeal_Tick& t) { return static_cast<double>(t.llAmount); }

// Tests the range of each part by itself, not whether the month has that day.
bool bValidSplit(const T_PacketDate& d) {
    return d.iYear >= 1969 && d.iYear <= 2038 && d.byMonth >= 1 && d.byMonth <= 12 && d.byDay >= 1 && d.byDay <= 31;
}

}  // namespace

// ---- the common part ---------------------------------------------------

C_GlobalKernelEntityBase::C_GlobalKernelEntityBase(const T_GlobalKernelTexts& rTexts)
    : m_sStatusFile(rTexts.pszStatusFile),
      m_rTexts(rTexts),
      m_oPump(&m_oDy, rTexts.iTable, rTexts.pszPacketChannel) {
    // The pump sends no notices until these two settings are made. The entity listens below under
    // the same two names, so it receives what its own pump sends.
    m_oPump.bSetNotifyChannel(std::string("TickNotify=") + rTexts.pszTickNotify);
    m_oPump.bSetNotifyChannel(std::string("CurStatusNotify=") + rTexts.pszCurNotify);
    m_oChangedFiles.iOpenListener("與TS連線後異動的檔案");
    m_oTickNotify.iOpenListener(rTexts.pszTickNotify);
    m_oClientLogin.iOpenListener("Client登入");
    m_oCurNotify.iOpenListener(rTexts.pszCurNotify);
    // Read once: a new Mapping.TBL counts from the next cycle.
    if (!rTexts.bForeignExchange) m_oMapping.bLoad();
}

C_GlobalKernelEntityBase::~C_GlobalKernelEntityBase() = default;

bool C_GlobalKernelEntityBase::bInitial(const char* pszMode) {
    // The modes must be known before the tick manager is created, since its creation takes the
    // tick mode.
    vModesFromAccess(pszMode, m_iCurStatusMode, m_iTickMode);
    if (!bCreateTickManager()) return false;
    // A status file that cannot be loaded is only logged; the tick manager alone can make the
    // start fail.
    if (bLoadDyCurStatusFile(&m_oDy, m_sStatusFile)) {
        if (!m_rTexts.bForeignExchange) {
            iBugOut(0, "◢==========InternationalKernel==========");
            iBugOut(0, "◢AllAliveSymbol◣[%d][%d]", m_oDy.iSize(), m_oDy.iCountValid());
            iBugOut(0, "◢=======================");
        }
    } else {
        iBugOut(0, "GBKernel Load CurrentStatus fail [%s]", m_sStatusFile.c_str());
    }
    return true;
}

void C_GlobalKernelEntityBase::vRoutine() {
    if (m_iTickMode != 3) vFlushTicks();
    vProcessChangedFiles();
    // Runs ahead of the tick queue, so that a tick-size notice finds its record with the whole
    // packet stored, including values sent after the trade count.
    m_oPump.vProcess();
    vProcessClientLogin();
    vProcessTickNotifyQueue();
}

void C_GlobalKernelEntityBase::vProcessChangedFiles() {
    // Each message taken sends one reload notice; the rest wait for the next pass.
    const int iLimit = m_rTexts.bForeignExchange ? 1 : kChangedFileLimit;
    for (int n = 0; n < iLimit && m_oChangedFiles.bHasMessage(); ++n) {
        vSendReload(m_rTexts.pszReloadName);
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        m_oChangedFiles.vPopFront();
    }
}

void C_GlobalKernelEntityBase::vProcessClientLogin() {
    // The status notices are only thrown away here, to keep the queue from filling. -1 means no
    // limit, so world indexes empty the queue in one go.
    const int iLimit = m_rTexts.bForeignExchange ? kChangedFileLimit : -1;
    for (int n = 0; (iLimit < 0 || n < iLimit) && m_oCurNotify.bHasMessage(); ++n) m_oCurNotify.vPopFront();
    if (!bTakeClientLogins(m_oClientLogin)) return;
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    // Due only outside the window of the last save (wrap-aware).
    if (!bSaveDueInWindow(m_dwLastSave, m_dwNextSave, dwNow, false)) return;
    iBugOut(0, "%s", m_rTexts.pszLoginSave);
    vSaveCurStatus();
    m_dwLastSave = dwNow;
    // The sum may wrap past 32 bits: 0xFFFFFFF0 plus 0x20 gives 0x10. The due test is therefore
    // given both ends of the window. The window starts whether or not the file could be written.
    m_dwNextSave = dwNow + kLoginSaveWindowMs;
}

void C_GlobalKernelEntityBase::vSaveCurStatus() {
    if (m_iCurStatusMode != 1) return;
    if (!m_oDy.bSaveFile(m_sStatusFile)) iBugOut(0, "%s", m_rTexts.pszSaveFail);
}

void C_GlobalKernelEntityBase::vClearAll() {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    m_oDy.bClearFlags();
    if (m_iTickMode != 3) vClearTicks();
    // Sent last, so that whoever reloads on this notice meets the cleared data.
    vSendReload(m_rTexts.pszClearNotice);
}

void C_GlobalKernelEntityBase::vGetAllKeys(std::vector<T_NameID>& vOut) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    std::vector<std::string> vKeys;
    m_oDy.vGetNames(vKeys);
    if (vKeys.empty()) return;
    std::vector<std::string> vOrder;
    if (!m_rTexts.bForeignExchange) m_oMapping.iGetIntlIndexOrder(vOrder);
    // Exchange rates never fill vOrder, and world indexes may get an empty one; both then list the
    // store's names as they come.
    if (vOrder.empty()) {
        for (const std::string& s : vKeys) vOut.push_back({m_rTexts.iTable, s});
        return;
    }
    // With an order given, it decides both sequence and membership. A store of A, B, C and the
    // order C, X, A give C, A: B is left out because the order lacks it, X because the store does.
    for (const std::string& s : vOrder)
        if (m_oDy.oFind(s)) vOut.push_back({m_rTexts.iTable, s});
}

void C_GlobalKernelEntityBase::vShowAll() {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    iBugOut(0, "%s", m_rTexts.pszDumpStart);
    m_oDy.vShowAll();
    iBugOut(0, "%s", m_rTexts.pszDumpEnd);
}

// Only the name counts here; the table in the name ID is not checked.
C_DyCurStatusPtr C_GlobalKernelEntityBase::oFindCurStatus(const T_NameID& tNameID) { return m_oDy.oFind(tNameID.sName); }

// ---- the ticks ---------------------------------------------------------

template <typename Traits>
T_GlobalKernelEntity<Traits>::~T_GlobalKernelEntity() {
    // Teardown writes the status file in every mode: a read-only node, which
    // saves nothing while it runs, still starts next time from what it
    // last showed.
    m_opTickManager.reset();
    if (!m_oDy.bSaveFile(m_sStatusFile)) iBugOut(0, "%s", m_rTexts.pszSaveFail);
    vSaveCurStatus();
}

template <typename Traits>
bool T_GlobalKernelEntity<Traits>::bCreateTickManager() {
    return NTick::NKernel::bCreateKernelTickManager(m_opTickManager, m_iTickMode, m_rTexts.pszTickInitFail);
}

template <typename Traits>
void T_GlobalKernelEntity<Traits>::vFlushTicks() {
    // The manager can exist without being open, so both are tested before it is flushed or
    // cleared.
    if (m_opTickManager && m_opTickManager->bIsOpen()) m_opTickManager->vFlush();
}

template <typename Traits>
void T_GlobalKernelEntity<Traits>::vClearTicks() {
    if (m_opTickManager && m_opTickManager->bIsOpen()) m_opTickManager->vClear();
}

template <typename Traits>
void T_GlobalKernelEntity<Traits>::vDropTickManager() {
    // The other methods test the pointer for null, so notices are still taken and checked after
    // this, but no tick is stored.
    m_opTickManager.reset();
}

template <typename Traits>
void T_GlobalKernelEntity<Traits>::vProcessTickNotifyQueue() {
    int iTaken = 0;
    const unsigned char* p = nullptr;
    int iLength = 0;
    for (;;) {
        // Taken anew for each notice, which lets other threads in between two of them. It covers
        // the handling and the pop, as p points into the front message until then.
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        if (!m_oTickNotify.bFront(p, iLength)) return;
        ++iTaken;
        const bool bStored = bHandleTickNotice(p, iLength);
        m_oTickNotify.vPopFront();
        // The count covers all notices taken, but the pass ends only on a stored one: after
        // kTickPassLimit + 1 notices, refused ones still go by until the next is stored. Exchange
        // rates go on until the queue is empty.
        if (bStored && !m_rTexts.bForeignExchange && iTaken > kTickPassLimit) return;
    }
}

template <typename Traits>
bool T_GlobalKernelEntity<Traits>::bHandleTickNotice(const uint8_t* p, int32_t iLength) {
    const char* pszLog = m_rTexts.pszTickLog;
    T_DyPacketRecord r;
    // Null and length are tested before p[3] is read. Number keys are refused because the rest
    // needs a text ID, and a NUL at offset 3 means an empty one.
    if (!p || iLength < 4 || iLength > kDyRecordMax || !r.bParse(p, iLength) || r.bFourByteKey() ||
        r.bEightByteKey() || p[3] == 0) {
        iBugOut(0, "%s", m_rTexts.pszEmptyIdLog);
        return false;
    }
    // The ID as sent (the parsed key text is cut shorter than a tick key).
    const std::string sID(reinterpret_cast<const char*>(p + 3), strnlen(reinterpret_cast<const char*>(p + 3),
                                                                          static_cast<size_t>(iLength - 3)));
    T_Tick t{};
    const int32_t iCount = static_cast<int32_t>(i64Of(r, 48));
    // The same field ids are read from the record for a tick-size notice below, so a change to one
    // list belongs in the other too.
    t.iTime = i32Of(r, 50);
    t.iOpen = i32Of(r, 4);
    t.iHigh = i32Of(r, 5);
    t.iLow = i32Of(r, 6);
    t.iPrice = i32Of(r, 7);
    t.llVolume = i64Of(r, 8);
    vSetAmount(t, r);
    const int32_t iDate = i32Of(r, 45);
    // Tested before the date is split, so that a value marked as absent gets its own log text.
    if (iDate == kDyNoValue32) {
        iBugOut(0, "%sTick[%s]收到不合法交易日[GF_Int32_ERROR]", pszLog, sID.c_str());
        return false;
    }
    // 20240315 / 100 is 202403, and % 100 of that gives month 3; 20240315 % 100 gives day 15.
    const int iMonth = iDate / 100 % 100, iDay = iDate % 100;
    if (iMonth < 1 || iMonth > 12 || iDay < 1 || iDay > 31 || iDate < C_InternationalChannelPump::kFirstDate ||
        iDate > C_InternationalChannelPump::kLastDate) {
        iBugOut(0, "%sTick[%s]收到不合法交易日[%d][%d][%d]", pszLog, sID.c_str(), iDate, iMonth, iDay);
        return false;
    }
    // The key is made from the ID, month and day; the year is checked above but not passed on.
    const T_Key tKey = tMakeGlobalTickKey<T_Key>(sID.c_str(), static_cast<uint8_t>(iMonth), static_cast<uint8_t>(iDay));
    T_Manager* pManager = m_opTickManager.get();
    const int iType = r.iGetFlag();
    if (iType == 3 || iType == 4) {
        const char* pszKind = iType == 3 ? "即時Tick" : "回補Tick";
        // A sent tick must bring its own time. Only the tick-size path below may fall back on the
        // clock.
        if (t.iTime == 0) {
            iBugOut(0, "%s%s收到不合法的Tick[%s]TC[%d]T[%d]O[%d]H[%d]L[%d]C[%d]V[%d]A[%d]", pszLog, pszKind, sID.c_str(),
                    iCount, t.iTime, t.iOpen, t.iHigh, t.iLow, t.iPrice, static_cast<int>(t.llVolume),
                    static_cast<int>(dAmountOf(t)));
            return false;
        }
        T_PacketDate d{};
        T_PacketTime tm{};
        // The split serves the check and the log alone; the tick keeps its time in seconds as
        // received.
        vSecondsToDateTime(t.iTime, d, tm);
        if (!bValidSplit(d)) {
            iBugOut(0, "%s%s收到不合法的Tick[%s] TradeDay[%02d%02d] Count[%d] Time[%d%02d%02d %d:%d:%d]", pszLog,
                    pszKind, sID.c_str(), iMonth, iDay, iCount, d.iYear, d.byMonth, d.byDay, tm.byHour, tm.byMinute,
                    tm.bySecond);
            return false;
        }
        if (pManager) {
            // Live ticks (3) and refilled ones (4) enter through different calls, both with the
            // count as sent.
            if (iType == 3) pManager->vAddTickA(tKey, static_cast<uint32_t>(iCount), t);
            else pManager->vAddTickB(tKey, static_cast<uint32_t>(iCount), t);
        }
        // Also true without a manager: the notice was valid and is done with.
        return true;
    }
    if (iType != C_InternationalChannelPump::kTickSizeType) return false;
    iBugOut(0, "%s縮Tick機制 ID[%s]NotifyTickSize[%d]", pszLog, sID.c_str(), iCount);
    // A count of 0 means the day has no trades, so the ticks under this ID and day are cleared and
    // no tick is added.
    if (iCount == 0) {
        if (pManager && pManager->bIsOpen()) pManager->vClearCommodity(tKey);
        iBugOut(0, "%s縮Tick機制 清空Tick", pszLog);
        return true;
    }
    // The notice carries just the date and the count, so prices, volume, amount and time have to
    // come from the stored record.
    C_DyCurStatusPtr pRecord = m_oDy.oFind(sID);
    if (!pRecord) {
        iBugOut(0, "%s縮Tick機制 取Cur失敗", pszLog);
        return false;
    }
    const bool bCreate = !m_rTexts.bForeignExchange;
    auto i32 = [&](int32_t iField) {
        C_DyValuePtr v = oRecordValue(*pRecord, iField, bCreate);
        return v ? v->iGetInt32() : 0;
    };
    T_Tick tSize{};
    tSize.iTime = i32(50);
    tSize.iOpen = i32(4);
    tSize.iHigh = i32(5);
    tSize.iLow = i32(6);
    tSize.iPrice = i32(7);
    C_DyValuePtr vVolume = oRecordValue(*pRecord, 8, bCreate);
    tSize.llVolume = vVolume ? vVolume->llGetInt64() : 0;
    vSetAmount(tSize, oRecordValue(*pRecord, 52, bCreate));
    if (tSize.iTime == 0) {
        // The program's own seconds count of now, the base of every tick time.
        iBugOut(0, "%s縮Tick機制 取系統時間", pszLog);
        tSize.iTime = static_cast<int32_t>(lGetNowSeconds());
    }
    // Here the count is a total while the manager wants a position from zero: a count of 5 puts
    // the tick at 4. A count of 0 has already returned above, so the subtraction cannot turn it
    // into a huge position.
    if (pManager) pManager->vAddTickA(tKey, static_cast<uint32_t>(iCount - 1), tSize);
    return true;
}

// The template's bodies are in this file, so each set of traits in use has to be instantiated
// here.
template class T_GlobalKernelEntity<T_InternationalTraits>;
template class T_GlobalKernelEntity<T_GlobalForeignExchangeTraits>;

}  // namespace N_ApKernel::N_Kernel
