/*
 * Queues requests for ticks that are not held and advances one of them by one step per vProcess
 * call. On a LAN client the entry points pass the request on, except raw packets, which are
 * wrapped and queued; otherwise they append an entry to one of two lists or raise the priority of
 * a matching one. vSelectNext puts the cursor on the latest request across both lists, and
 * vProcess waits for the deadline or an answer before it routes to a step function. A step sends
 * through the sender, sets the next deadline, and stores its progress in the entry. Lists, cursors
 * and deadline are shared under m_lock.
 */
#include "feed/TickReqManger.h"

#include "feed/LanRequest.h"
#include "feed/LtsSessionHolder.h"
#include "feed/RequestPackets.h"
#include "foundation/BugOut.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kTickReqMangerSourceFile = "DariRiru/TickReq";
// Stored low byte first in key bytes 9 and 10: 278 is 0x0116, so byte 9 holds 0x16 and byte 10
// holds 0x01. vProcess recognises a Hong Kong entry by that word.
constexpr uint16_t kHongKongMarket = 278;

// The request door's builders.
class C_DoorSender : public I_TickRequestSender {
public:
    void vReqTicks(const uint8_t* k, int32_t iFrom, int32_t iTo) override { N_Feed::vReqTicks(k, iFrom, iTo); }
    void vReqLendingTicks(const uint8_t* k, int32_t iFrom, int32_t iTo) override {
        N_Feed::vReqLendingTicks(k, iFrom, iTo);
    }
    void vReqSpreadTicks(const uint8_t* k, int32_t iFrom, int32_t iTo) override {
        N_Feed::vReqSpreadTicks(k, iFrom, iTo);
    }
    void vReqKeyTicks(const uint8_t* k, int32_t iFrom, int32_t iTo, uint8_t byMonth, uint8_t byDay) override {
        N_Feed::vReqKeyTicks(k, iFrom, iTo, byMonth, byDay);
    }
    void vSendRaw(const uint8_t* p, int iLength) override { N_Feed::iSendRawRequest(p, iLength); }
};

// Fallback of rSender when no sender was set; it has no state, so one instance serves every
// caller.
C_DoorSender g_door;

// Low byte first: 0x16, 0x01 reads as 278.
uint16_t wWord(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Key bytes 4 to 7, low byte first. The casts keep the shift of byte 7 unsigned. A zero result is
// what separates a spread from other 0x96 keys in vProcess.
uint32_t dwStrike(const uint8_t* k) {
    return k[4] | (uint32_t(k[5]) << 8) | (uint32_t(k[6]) << 16) | (uint32_t(k[7]) << 24);
}

// Runs of missing tick numbers, lowest first.
std::vector<T_TickRange> vMissingRuns(const std::vector<bool>& v) {
    // Both ends of a run are inclusive: marks {0,1,1,0,1} give {1,2} and {4,4}.
    std::vector<T_TickRange> r;
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i]) continue;
        size_t j = i;
        while (j + 1 < v.size() && v[j + 1]) ++j;
        r.emplace_back(static_cast<int32_t>(i), static_cast<int32_t>(j));
        // Jumps to the end of the run; the loop's own increment then steps past it, so no run is
        // reported twice.
        i = j;
    }
    return r;
}

// Returns -1 both when nothing is missing and when the list is empty, so callers use the list's
// size to tell where to go on.
int iFirstMissing(const std::vector<bool>& v) {
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i]) return static_cast<int>(i);
    return -1;
}

}  // namespace

// The reserved bytes take no part, so keys that differ only there are equal. The entry points test
// equality as "neither is less than the other".
bool bTickReqKeyLess(const T_TickReqKey& a, const T_TickReqKey& b) {
    const int c = std::memcmp(a.abyKey, b.abyKey, 11);
    if (c != 0) return c < 0;
    if (a.byMonth != b.byMonth) return a.byMonth < b.byMonth;
    return a.byDay < b.byDay;
}

// The second half covers the wrap of the 32-bit millisecond count: with a deadline of 0xFFFFFFF0
// and a count of 0x00000010 the first test fails although the time has passed.
bool bDeadlinePassed(uint32_t dwNow, uint32_t dwDeadline) {
    return dwNow >= dwDeadline || (dwNow < 0x10000000u && dwDeadline >= 0xF0000000u);
}

C_TickReqManger& rTickReqManger() {
    static C_TickReqManger s;
    return s;
}

// Starting with a deadline of now means the first request is not held back.
C_TickReqManger::C_TickReqManger() : m_dwDeadline(N_Platform::dwGetTickCount()) {}

I_TickRequestSender& C_TickReqManger::rSender() { return m_pSender ? *m_pSender : g_door; }

// 54 units are 2970 ms and 9 units are 495 ms, the same waits that other steps give directly in
// milliseconds.
void C_TickReqManger::vDeadlineUnits(uint32_t dwUnits) { m_dwDeadline = N_Platform::dwGetTickCount() + dwUnits * kUnitMs; }
void C_TickReqManger::vDeadlineMs(uint32_t dwMs) { m_dwDeadline = N_Platform::dwGetTickCount() + dwMs; }

// The two locks are taken one after the other and never nested, which keeps m_askLock a lock under
// which no other is taken. The deadline is left as it is, so a wait already running still applies
// to the next request.
void C_TickReqManger::vClear() {
    {
        std::lock_guard<std::mutex> hold(m_askLock);
        m_vAskLater.clear();
    }
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    m_vectReqInfo.clear();
    m_vectRequest.clear();
    m_iCurReqInfo = m_iVectCurTwo = 0;
    m_bySecondChosen = 0;
}

// Returns a copy, so the caller can read it without the lock while the steps go on changing the
// list.
std::vector<T_TickReqInfo> C_TickReqManger::vFirstList() {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    return m_vectReqInfo;
}

// The copied requests share their range views with the queue through the shared pointer; only the
// bookkeeping is a snapshot.
std::vector<T_TickRequest> C_TickReqManger::vSecondList() {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    return m_vectRequest;
}

// ---- entry points ----------------------------------------------------------------

void C_TickReqManger::vReqTickBackFillOne(const T_TickReqKey& tKey, const std::string& sCode,
                                         const std::string& sName, int32_t iNameId, bool bForced) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    // A LAN client leaves before the list is touched: the data goes out as a forwarded request and
    // no local step follows.
    if (bLanClient()) {
        vForwardReaderReq(tKey.abyKey, vReaderBlock(sCode, sName, iNameId).data(), bForced, false);
        return;
    }
    T_TickReqKey k = tKey;
    // With month and day cleared, requests for the same contract on different days fall on one
    // entry. vReqTickBackFill keeps both and so queues one entry per day.
    k.byMonth = k.byDay = 0;
    for (T_TickReqInfo& e : m_vectReqInfo)
        if (e.iType == T_TickReqInfo::TYPE_CONTRACT && !bTickReqKeyLess(e.tKey, k) && !bTickReqKeyLess(k, e.tKey)) {
            // A repeat only moves the entry forward; its step, ranges and forced state stay, so
            // work already done is not started over.
            e.llPri = llNextPriority();
            return;
        }
    T_TickReqInfo e;
    e.iType = T_TickReqInfo::TYPE_CONTRACT;
    e.tKey = k;
    e.sCode = sCode.substr(0, 15);
    e.sName = sName.substr(0, 15);
    e.iNameId = iNameId;
    e.llPri = llNextPriority();
    e.iForced = bForced ? 1 : 0;
    // Step -1 enters the forced path of vContractMachine, which asks again for held ticks too;
    // step 0 asks only for the gaps.
    e.iStep = bForced ? -1 : 0;
    m_vectReqInfo.push_back(std::move(e));
}

void C_TickReqManger::vReqTickBackFill(const T_TickReqKey& tKey, bool bForced, bool bPreviousDay) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (bLanClient()) {
        vForwardContractReq(tKey.abyKey, bForced, bPreviousDay);
        return;
    }
    // The comparison includes month and day, so the same contract on another day becomes an entry
    // of its own.
    for (T_TickReqInfo& e : m_vectReqInfo)
        if (e.iType == T_TickReqInfo::TYPE_CONTRACT && !bTickReqKeyLess(e.tKey, tKey) &&
            !bTickReqKeyLess(tKey, e.tKey)) {
            e.llPri = llNextPriority();
            return;
        }
    T_TickReqInfo e;
    e.iType = T_TickReqInfo::TYPE_CONTRACT;
    e.tKey = tKey;
    e.llPri = llNextPriority();
    e.iForced = bForced ? 1 : 0;
    e.iStep = bForced ? -1 : 0;
    m_vectReqInfo.push_back(std::move(e));
}

// Shared body of the stock, lending and Hong Kong entry points. The key pointer must lead to at
// least 11 readable bytes; a null one is ignored.
void C_TickReqManger::vKeyEntry(int iType, const uint8_t* pbyKey, bool bForced, uint16_t wMarket, bool bHK) {
    if (!pbyKey) return;
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (bLanClient()) {
        vForwardKeyReq(pbyKey, bForced,
                       bHK ? "香港股票" : iType == T_TickReqInfo::TYPE_LENDING ? "台灣股票借券可賣" : "台灣股票");
        return;
    }
    T_TickReqKey k;
    std::memcpy(k.abyKey, pbyKey, 11);
    if (bHK) {
        // The stored key carries the market word, so duplicates compare with it.
        k.abyKey[9] = static_cast<uint8_t>(wMarket);
        // High byte of the market word. It has to be in place before the search below, because
        // queued Hong Kong keys already carry it.
        k.abyKey[10] = static_cast<uint8_t>(wMarket >> 8);
    }
    bool bFound = false;
    for (T_TickReqInfo& e : m_vectReqInfo) {
        if (e.iType != iType || std::memcmp(e.tKey.abyKey, k.abyKey, 11) != 0) continue;
        bFound = true;
        e.llPri = llNextPriority();
        // A forced repeat upgrades an entry that was queued as normal. An entry that is already
        // forced is left alone, so repeated forced requests cannot keep restarting its steps.
        if (bForced && !e.iForced && (bHK || (e.iKind != 3 && e.iKind != 4 && e.iKind != 7))) {
            e.iForced = 1;
            // Hong Kong entries jump to the step that asks for everything; the others go back to
            // step 0 and look for the newest tick again.
            e.iStep = bHK ? -1 : 0;
        }
    }
    if (bFound) return;
    T_TickReqInfo e;
    e.iType = iType;
    // Taken from key bytes 2 and 3, low byte first: 5F 00 gives 0x5F, the kind that vProcess sends
    // to vIndexProcess.
    e.iKind = wWord(pbyKey + 2);
    e.tKey = k;
    e.llPri = llNextPriority();
    e.iForced = bForced ? 1 : 0;
    // Only a forced Hong Kong request starts at -1. A forced stock or lending request starts at
    // step 0 like a normal one and differs only in its iForced mark.
    e.iStep = bForced && bHK ? -1 : 0;
    m_vectReqInfo.push_back(std::move(e));
}

void C_TickReqManger::vReqTickBackFillByKey(const uint8_t* pbyKey, bool bForced) {
    vKeyEntry(T_TickReqInfo::TYPE_KEY, pbyKey, bForced, 0, false);
}

void C_TickReqManger::vReqLendingTickBackFill(const uint8_t* pbyKey, bool bForced) {
    vKeyEntry(T_TickReqInfo::TYPE_LENDING, pbyKey, bForced, 0, false);
}

void C_TickReqManger::vReqHKStockTickBackFill(const uint8_t* pbyKey, bool bForced) {
    vKeyEntry(T_TickReqInfo::TYPE_KEY, pbyKey, bForced, kHongKongMarket, true);
}

void C_TickReqManger::vReqRawTickBackFill(const uint8_t* p, int iLength) {
    if (!p || iLength <= 0) return;
    // The limit applies to the caller's packet, before the four wrapper bytes of a LAN client are
    // added.
    if (iLength > kMaxRawPacket) {
        iBugOut(0, "[TickReq] raw back-fill of %d bytes refused (at most %d)", iLength, kMaxRawPacket);
        return;
    }
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    T_TickReqInfo e;
    e.iType = T_TickReqInfo::TYPE_RAW;
    // Unlike the other entry points, this one queues on a LAN client as well. The wrapper carries
    // the length low byte first: 300 bytes give 0x2C, 0x01. There is no duplicate search, and the
    // priority stays 0, so among such wrappers vSelectNext takes the last one added.
    if (bLanClient()) {
        // Wrapped for the data server; the whole wrapper is kept, never cut.
        e.vPacket = {0xD1, 0xCC, static_cast<uint8_t>(iLength), static_cast<uint8_t>(iLength >> 8)};
        e.vPacket.insert(e.vPacket.end(), p, p + iLength);
        m_vectReqInfo.push_back(std::move(e));
        return;
    }
    bool bFound = false;
    for (T_TickReqInfo& r : m_vectReqInfo)
        if (r.iType == T_TickReqInfo::TYPE_RAW && r.vPacket.size() >= size_t(iLength) &&
            std::memcmp(r.vPacket.data(), p, size_t(iLength)) == 0) {
            r.llPri = llNextPriority();
            bFound = true;
        }
    if (bFound) return;
    e.llPri = llNextPriority();
    e.vPacket.assign(p, p + iLength);
    m_vectReqInfo.push_back(std::move(e));
}

void C_TickReqManger::vReqTickDataBackFill(std::shared_ptr<I_TickRangeView> pData, const std::string& sKey,
                                          const std::string& sTickName, const std::string& sCommand,
                                          const std::string& sMode) {
    if (!pData) return;
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (bLanClient()) {
        bForwardTickDataReq(sKey, sTickName, sCommand, sMode);
        return;
    }
    // Any mode text other than kForcedMode counts as normal.
    const bool bForced = sMode == kForcedMode;
    bool bFound = false;
    for (T_TickRequest& t : m_vectRequest) {
        // Key, command and tick name together identify a request. On a match the queued view is
        // kept and the one passed in is released.
        if (t.cpKey != sKey || t.Command != sCommand || t.TickName != sTickName) continue;
        bFound = true;
        t.Priority = llNextPriority();
        // Status -1 restarts the request on the forced path, whatever step it had reached.
        // SendCmdNo is kept, so the limits on tries go on counting.
        if (bForced) {
            t.Mode = kForcedMode;
            t.Status = -1;
        }
    }
    if (bFound) return;
    T_TickRequest t;
    t.pTickData = std::move(pData);
    t.cpKey = sKey;
    t.TickName = sTickName;
    t.Command = sCommand;
    t.Priority = llNextPriority();
    t.Mode = bForced ? kForcedMode : kNormalMode;
    t.Status = bForced ? -1 : 0;
    m_vectRequest.push_back(std::move(t));
}

// 09:30:15.250 gives 34215 * 1000 + 250 = 34215250. Two requests within the same millisecond get
// equal values; vSelectNext settles such ties.
int64_t C_TickReqManger::llNextPriority() {
    const N_Platform::T_LocalTime t = N_Platform::tGetLocalTime();
    return ((t.iHour * 3600 + t.iMinute * 60 + t.iSecond) * 1000LL) + t.iMillisecond;
}

// ---- selection and the periodic step ------------------------------------------------

void C_TickReqManger::vSelectNext() {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    // Cleared first, so that each early return below leaves the first list chosen.
    m_bySecondChosen = 0;
    // Drops the oldest request, one per call. This comes before the cursor is set, since an erase
    // would shift the indexes behind it.
    if (m_vectReqInfo.size() > size_t(kMaxFirstList)) {
        auto it = std::min_element(m_vectReqInfo.begin(), m_vectReqInfo.end(),
                                   [](const T_TickReqInfo& a, const T_TickReqInfo& b) { return a.llPri < b.llPri; });
        m_vectReqInfo.erase(it);
    }
    m_iCurReqInfo = 0;
    int64_t llBest = 0;
    // The >= lets the later entry win a tie, so of two requests in the same millisecond the one
    // added last runs first.
    for (size_t i = 0; i < m_vectReqInfo.size(); ++i)
        if (i == 0 || m_vectReqInfo[i].llPri >= llBest) {
            llBest = m_vectReqInfo[i].llPri;
            m_iCurReqInfo = static_cast<int>(i);
        }
    if (m_vectReqInfo.empty()) llBest = 0;
    if (m_vectRequest.empty()) {
        m_iVectCurTwo = 0;
        return;
    }
    // Cuts by position, not by priority: with 260 requests the first 10 in the list go, even if
    // one of them was raised recently.
    if (m_vectRequest.size() > size_t(kMaxSecondList))
        m_vectRequest.erase(m_vectRequest.begin(), m_vectRequest.end() - kMaxSecondList);
    int iTaken = -1;
    // Starts from the best value of the first list and needs a strictly greater one, so on a tie
    // the first list keeps its turn.
    for (size_t i = 0; i < m_vectRequest.size(); ++i)
        if (m_vectRequest[i].Priority > llBest) {
            llBest = m_vectRequest[i].Priority;
            iTaken = static_cast<int>(i);
        }
    if (iTaken >= 0) {
        m_bySecondChosen = 1;
        m_iVectCurTwo = iTaken;
    } else {
        m_iVectCurTwo = 0;
    }
}

void C_TickReqManger::vAskLater(std::function<void()> fn) {
    // An empty function would throw when called, so it is not stored.
    if (!fn) return;
    std::lock_guard<std::mutex> hold(m_askLock);
    m_vAskLater.push_back(std::move(fn));
}

void C_TickReqManger::vRunAskedLater() {
    std::vector<std::function<void()>> vAsk;
    {
        std::lock_guard<std::mutex> hold(m_askLock);
        // Leaves early in the usual case, before the connection probe is called.
        if (m_vAskLater.empty()) return;
    }
    // Kept while the session is down: the step would drop what they queue,
    // and each is asked once (a screen opened at start asks before the login).
    if (!(m_fnConnected ? m_fnConnected() : ::bIsTSConnected())) return;
    {
        std::lock_guard<std::mutex> hold(m_askLock);
        // Taking the whole list out lets the functions run without m_askLock. One that calls
        // vAskLater again therefore does not deadlock; its new function waits for the next
        // vProcess.
        vAsk.swap(m_vAskLater);
    }
    for (const std::function<void()>& fn : vAsk) {
        // The guard is inside the loop, so a function that throws does not cost the remaining ones
        // their only run.
        try {
            fn();
        } catch (...) {
            iBugOut(0, "C_TickReqManger::vProcess() Exception");
        }
    }
}

void C_TickReqManger::vProcess() {
    // Must stay ahead of the lock below: these functions may take a kernel's lock, and the steps
    // take kernel locks while they hold m_lock. The opposite order could deadlock.
    vRunAskedLater();
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    try {
        // A pass does nothing until the wait is over, unless a finished tick answer opens the gate
        // early.
        if (!bDeadlinePassed(N_Platform::dwGetTickCount(), m_dwDeadline) && N_Feed::g_wTickAnswerDone.load() == 0)
            return;
        // The entry points only append, so between two steps the index still names the same entry.
        // A newer request takes over only when a step calls vSelectNext.
        const bool bFirst = m_iCurReqInfo >= 0 && size_t(m_iCurReqInfo) < m_vectReqInfo.size();
        if (!bFirst) {
            if (m_iVectCurTwo < 0 || size_t(m_iVectCurTwo) >= m_vectRequest.size()) {
                m_iCurReqInfo = m_iVectCurTwo = 0;
                return;
            }
            // Reached when only the second list has work and nothing has been chosen from it yet.
            if (!m_bySecondChosen) vSelectNext();
        }
        const bool bConnected = m_fnConnected ? m_fnConnected() : ::bIsTSConnected();
        // Without a session the queued requests are dropped, not kept for the reconnect. Functions
        // from vAskLater are not touched here.
        if (!bConnected) {
            m_vectReqInfo.clear();
            m_vectRequest.clear();
            m_iCurReqInfo = m_iVectCurTwo = 0;
            m_bySecondChosen = 0;
            return;
        }
        if (m_bySecondChosen) {
            vTickDataProcess();
            return;
        }
        if (m_iCurReqInfo < 0 || size_t(m_iCurReqInfo) >= m_vectReqInfo.size()) return;
        const T_TickReqInfo& e = m_vectReqInfo[size_t(m_iCurReqInfo)];
        const uint8_t* k = e.tKey.abyKey;
        // The order of these tests matters. Spread and index are recognised by key content and
        // kind before the entry type is looked at, and the Hong Kong test precedes the plain stock
        // case, which takes whatever is left.
        if (k[3] == 0x96 && dwStrike(k) == 0) vSpreadProcess();
        else if (e.iKind == 0x5F) vIndexProcess();
        else if (e.iType == T_TickReqInfo::TYPE_CONTRACT) vContractProcess();
        else if (k[3] == 0 && wWord(k) != 0 && wWord(k + 9) == kHongKongMarket) vHKStockProcess();
        else if (e.iType == T_TickReqInfo::TYPE_RAW) vRawPacketProcess();
        else if (e.iType == T_TickReqInfo::TYPE_LENDING) vStockSSBProcess();
        else vStockProcess();
    } catch (...) {
        // The state is dumped before it is cleared. Clearing both lists keeps an entry that throws
        // from throwing again on each pass.
        iBugOut(0, "C_TickReqManger::vProcess() Exception");
        vDebugDump();
        m_vectReqInfo.clear();
        m_vectRequest.clear();
        m_iCurReqInfo = m_iVectCurTwo = 0;
        m_bySecondChosen = 0;
    }
}

// The cursor is not moved, so afterwards it names the following entry or lies past the end.
// References to the removed entry are dead, which is why callers go on to vSelectNext or return at
// once.
void C_TickReqManger::vRemoveCurrent() {
    if (m_iCurReqInfo >= 0 && size_t(m_iCurReqInfo) < m_vectReqInfo.size())
        m_vectReqInfo.erase(m_vectReqInfo.begin() + m_iCurReqInfo);
}

void C_TickReqManger::vRemoveCurrentTwo() {
    if (m_iVectCurTwo >= 0 && size_t(m_iVectCurTwo) < m_vectRequest.size())
        m_vectRequest.erase(m_vectRequest.begin() + m_iVectCurTwo);
}

// An entry whose commodity or ticks cannot be had would hold up both lists:
// after a few runs it is given up with a trace.
bool C_TickReqManger::bNoHandle(T_TickReqInfo& e) {
    // The first two calls return false and leave the entry at its step, to be tried again on a
    // later pass; the third gives it up. The count is never reset, so failures at different steps
    // add up.
    if (++e.iNoHandle < kNoHandleTries) return false;
    char sz[64];
    std::snprintf(sz, sizeof sz, "%02X %02X %02X %02X", e.tKey.abyKey[0], e.tKey.abyKey[1], e.tKey.abyKey[2],
                  e.tKey.abyKey[3]);
    iBugOut(0, "[TickReq] 無法取得商品的Tick，放棄回補 [%s]", sz);
    // The trace text is built before this point because e refers to the entry erased here. After a
    // true result callers must not use it.
    vRemoveCurrent();
    vSelectNext();
    return true;
}

// ---- stocks ---------------------------------------------------------------------------

void C_TickReqManger::vStockProcess() { vStockMachine(STOCK); }
void C_TickReqManger::vHKStockProcess() { vStockMachine(HK_STOCK); }
void C_TickReqManger::vStockSSBProcess() { vStockMachine(LENDING); }

// Steps: -1 asks for everything and ends, 0 asks for the newest tick, 1 looks for a gap, 2 asks
// for what follows the held ticks.
void C_TickReqManger::vStockMachine(E_StockKind eKind) {
    if (m_iCurReqInfo < 0 || size_t(m_iCurReqInfo) >= m_vectReqInfo.size()) {
        if (eKind == LENDING) iBugOut(0, "C_TickReqManger vStockSSBProcess 邏輯有誤 [%s][%d]", kTickReqMangerSourceFile, __LINE__);
        vSelectNext();
        return;
    }
    // Makes the deadline due now, so a step that sends nothing is followed on the next pass. Steps
    // that send set a longer wait afterwards.
    vDeadlineMs(0);
    T_TickReqInfo& e = m_vectReqInfo[size_t(m_iCurReqInfo)];
    auto vSend = [&](int32_t iFrom, int32_t iTo) {
        if (eKind == LENDING) rSender().vReqLendingTicks(e.tKey.abyKey, iFrom, iTo);
        else rSender().vReqTicks(e.tKey.abyKey, iFrom, iTo);
    };
    switch (e.iStep) {
    case -1:
        if (eKind == HK_STOCK) iBugOut(0, "強迫全部回補");
        vSend(0, -1);
        vDeadlineMs(4950);
        vRemoveCurrent();
        vSelectNext();
        return;
    case 0:
        if (eKind == HK_STOCK) iBugOut(0, "先送 -1 -1 跟 TS 要最後一根 tick");
        // The answer to this request shows how far the day has come; step 1 measures the gaps only
        // after it or the wait.
        vSend(-1, -1);
        vDeadlineMs(2970);
        e.iStep = 1;
        return;
    case 1: {
        std::vector<bool> vMissing;
        bool bHave = false;
        if (m_pSource) {
            bHave = eKind == STOCK     ? m_pSource->bStockTicks(e.tKey, vMissing)
                    : eKind == HK_STOCK ? m_pSource->bHKStockTicks(e.tKey, vMissing)
                                        : m_pSource->bLendingTicks(e.tKey, vMissing);
        }
        // A stock without a tick-manager entry counts no ticks; the others
        // need their commodity's tick handle.
        if (!bHave) {
            vMissing.clear();
            if (eKind != STOCK) {
                bNoHandle(e);
                return;
            }
        }
        e.vRanges.clear();
        e.iNextRange = 0;
        // One request runs from the first gap to the end: with tick 1 and tick 3 missing it asks
        // for (1, -1), which also brings the held tick 2 again. The entry is then finished.
        const int i = iFirstMissing(vMissing);
        if (i >= 0) {
            vSend(i, -1);
            vDeadlineMs(4950);
            vRemoveCurrent();
            vSelectNext();
            return;
        }
        // No gap: with 1200 ticks held the range is (1200, -1). A stock with no ticks gets (0,
        // -1), the whole day.
        e.vRanges.emplace_back(static_cast<int32_t>(vMissing.size()), -1);
        e.iStep = 2;
        return;
    }
    case 2:
        if (e.iNextRange >= 0 && size_t(e.iNextRange) < e.vRanges.size()) {
            const T_TickRange r = e.vRanges[size_t(e.iNextRange++)];
            vSend(r.first, r.second);
            // For an open end of -1 the difference is negative, so the minimum of 54 units
            // applies: (1200, -1) waits 2970 ms.
            vDeadlineUnits(static_cast<uint32_t>(std::max(54, (r.second - r.first) / 8)));
        } else {
            // Reached on the visit after the range was sent, when iNextRange has passed the end.
            vRemoveCurrent();
        }
        vSelectNext();
        return;
    default: e.iStep = 0; return;
    }
}

// ---- contracts and spreads -------------------------------------------------------------

void C_TickReqManger::vContractProcess() { vContractMachine(false); }
void C_TickReqManger::vSpreadProcess() { vContractMachine(true); }

// Steps: -1 and -2 prepare a full reload, 0 and 1 find the gaps, 2 sends them in batches, 3 looks
// again, and 4 sends what is still missing before the entry is removed.
void C_TickReqManger::vContractMachine(bool bSpread) {
    if (m_iCurReqInfo < 0 || size_t(m_iCurReqInfo) >= m_vectReqInfo.size()) {
        vSelectNext();
        return;
    }
    vDeadlineMs(0);
    T_TickReqInfo& e = m_vectReqInfo[size_t(m_iCurReqInfo)];
    auto vSend = [&](int32_t iFrom, int32_t iTo) {
        if (bSpread) rSender().vReqSpreadTicks(e.tKey.abyKey, iFrom, iTo);
        else rSender().vReqKeyTicks(e.tKey.abyKey, iFrom, iTo, e.tKey.byMonth, e.tKey.byDay);
    };
    // The held ticks; false (spreads only) when no tick handle can be had.
    auto bCount = [&](std::vector<bool>& v) {
        v.clear();
        const bool bHave = m_pSource && (bSpread ? m_pSource->bSpreadTicks(e.tKey, v) : m_pSource->bContractTicks(e.tKey, v));
        if (!bHave) v.clear();
        // A contract without ticks counts as holding none and goes on; a spread fails and is left
        // to bNoHandle.
        return bHave || !bSpread;
    };
    std::vector<bool> vMissing;
    switch (e.iStep) {
    case -1:
        vSend(-1, -1);
        vDeadlineMs(2970);
        e.iStep = -2;
        return;
    case -2: {
        if (!bCount(vMissing)) {
            bNoHandle(e);
            return;
        }
        const int32_t iCount = static_cast<int32_t>(vMissing.size());
        // Marks everything up to the held count as wanted, gaps or not. The lower bound turns a
        // count of 0 into {0, 0} instead of {0, -1}.
        e.vRanges = {{0, std::max(iCount - 1, 0)}};
        e.iNextRange = 0;
        e.iStep = 2;
        return;
    }
    case 0:
        vSend(-1, -1);
        vDeadlineMs(2970);
        e.iStep = 1;
        return;
    case 1:
    case 3:
        if (!bCount(vMissing)) {
            bNoHandle(e);
            return;
        }
        // Nothing held at all: one request for the whole day replaces the batches, and the entry
        // is finished.
        if (vMissing.empty()) {
            vSend(0, -1);
            vDeadlineMs(4950);
            vRemoveCurrent();
            vSelectNext();
            return;
        }
        e.vRanges = vMissingRuns(vMissing);
        // Starts with the last run, so the newest gaps are filled first.
        e.iNextRange = static_cast<int>(e.vRanges.size()) - 1;
        e.iStep = e.iStep == 1 ? 2 : 4;
        return;
    case 2:
    case 4: {
        if (e.vRanges.empty()) {
            // The first round leads to a second look at step 3; the second round ends the entry.
            // Gaps that stay unanswered therefore cannot keep it in the queue.
            if (e.iStep == 2) e.iStep = 3;
            else vRemoveCurrent();
            vSelectNext();
            return;
        }
        if (e.iNextRange < 0 || size_t(e.iNextRange) >= e.vRanges.size()) {
            e.iNextRange = static_cast<int>(e.vRanges.size()) - 1;
            vSelectNext();
            return;
        }
        T_TickRange& r = e.vRanges[size_t(e.iNextRange)];
        T_TickRange sent;
        // Cuts 512 numbers from the top of the run: {0, 1199} goes out as (688, 1199), (176, 687)
        // and (0, 175). A run of exactly 512, such as {0, 511}, is sent whole.
        if (r.first < r.second - 511) {
            sent = {r.second - 511, r.second};
            r.second -= 512;
        } else {
            // Copied before the erase, because r is a reference into the list; the wait below also
            // has to use the copy.
            sent = r;
            e.vRanges.erase(e.vRanges.begin() + e.iNextRange);
            --e.iNextRange;
        }
        vSend(sent.first, sent.second);
        // A full batch waits 512 / 4 = 128 units, 7040 ms; runs shorter than 40 ticks get the
        // minimum of 495 ms.
        vDeadlineUnits(static_cast<uint32_t>(std::max(9, (sent.second - sent.first + 1) / 4)));
        // Selecting after each batch lets a newer request go in between; this entry resumes later
        // from its stored ranges.
        vSelectNext();
        return;
    }
    default: e.iStep = 0; return;
    }
}

// ---- indexes and raw packets -------------------------------------------------------------

void C_TickReqManger::vIndexProcess() {
    if (m_iCurReqInfo < 0 || size_t(m_iCurReqInfo) >= m_vectReqInfo.size()) {
        vSelectNext();
        return;
    }
    vDeadlineMs(0);
    T_TickReqInfo& e = m_vectReqInfo[size_t(m_iCurReqInfo)];
    // The only send of an index entry: it asks from iFrom to the end and removes the entry, so e
    // must not be used after the call.
    auto vWholeFrom = [&](int32_t iFrom) {
        rSender().vReqKeyTicks(e.tKey.abyKey, iFrom, -1, e.tKey.byMonth, e.tKey.byDay);
        vDeadlineMs(495);
        vRemoveCurrent();
        vSelectNext();
    };
    if (e.iStep == -1) {
        vWholeFrom(0);
    } else if (e.iStep == 0) {
        std::vector<bool> v;
        if (!m_pSource || !m_pSource->bIndexTicks(e, v)) v.clear();
        if (v.empty()) {
            vWholeFrom(0);
            return;
        }
        const int i = iFirstMissing(v);
        // Starts at the first gap or, without one, at the number after the last held tick: 300
        // held and none missing gives 300.
        vWholeFrom(i >= 0 ? i : static_cast<int32_t>(v.size()));
    } else {
        e.iStep = 0;
    }
}

void C_TickReqManger::vRawPacketProcess() {
    if (m_iCurReqInfo < 0 || size_t(m_iCurReqInfo) >= m_vectReqInfo.size()) {
        vSelectNext();
        return;
    }
    // No deadline of now is set here, unlike in the other step functions: the quiet test below
    // needs the deadline of the last send.
    T_TickReqInfo& e = m_vectReqInfo[size_t(m_iCurReqInfo)];
    if (e.vPacket.empty()) {
        vRemoveCurrent();
        return;
    }
    // True only if the wait ran out without an answer. When an answer opened the gate in vProcess,
    // the steps move on without sending again.
    const bool bQuietDue =
        N_Feed::g_wTickAnswerDone.load() == 0 && bDeadlinePassed(N_Platform::dwGetTickCount(), m_dwDeadline);
    switch (e.iStep) {
    case 0:
        rSender().vSendRaw(e.vPacket.data(), static_cast<int>(e.vPacket.size()));
        vDeadlineMs(4950);
        e.iStep = 1;
        return;
    case 1:
        // The packet is repeated once at most. With no answer the sends are 4950 ms apart, two
        // more waits follow, and the entry goes after about 19.8 seconds. Until then no other
        // request is selected.
        if (bQuietDue) {
            rSender().vSendRaw(e.vPacket.data(), static_cast<int>(e.vPacket.size()));
            vDeadlineMs(4950);
        }
        e.iStep = 2;
        return;
    case 2:
    case 3:
        if (bQuietDue) vDeadlineMs(4950);
        ++e.iStep;
        return;
    default:
        vRemoveCurrent();
        vSelectNext();
        return;
    }
}

// ---- range views of tick handles -------------------------------------------------------------

void C_TickReqManger::vSendTickDataRange(T_TickRequest& t, int32_t iFrom, int32_t iTo) {
    if (!t.pTickData) return;
    char sz[50];
    std::snprintf(sz, sizeof sz, "%d,%d", iFrom, iTo);
    // The view builds its own packet from the text "from,to". If it returns nothing, nothing is
    // sent, yet the caller's wait still applies.
    const std::vector<uint8_t> v = t.pTickData->vBackFillRequest(sz);
    if (!v.empty()) rSender().vSendRaw(v.data(), static_cast<int>(v.size()));
}

void C_TickReqManger::vTickDataProcess() {
    if (m_vectRequest.empty() || m_iVectCurTwo < 0 || size_t(m_iVectCurTwo) >= m_vectRequest.size()) {
        vSelectNext();
        return;
    }
    T_TickRequest& t = m_vectRequest[size_t(m_iVectCurTwo)];
    I_TickRangeView* p = t.pTickData.get();
    // Destroys t, and the view too if the queue held the last reference; each caller returns right
    // after it.
    auto vDone = [&] {
        vRemoveCurrentTwo();
        vSelectNext();
    };
    if (!p) {
        vDone();
        return;
    }
    const int iBatch = p->iGetBackFillBatch();
    // The count is read under the view's lock, which is released before anything is sent.
    p->vLock();
    const int iCount = p->iGetCount();
    p->vUnlock();
    switch (t.Status) {
    case 0:
        vSendTickDataRange(t, -1, -1);
        ++t.SendCmdNo;
        vDeadlineMs(2970);
        t.Status = 1;
        return;
    case 1: {
        if (iCount <= 0) {
            // SendCmdNo grows with each request for the newest tick, so a view that stays empty is
            // asked three times and then dropped.
            if (t.SendCmdNo > 2) vDone();
            else t.Status = 0;
            return;
        }
        if (++t.SendCmdNo > 10) {
            vDone();
            return;
        }
        t.vRanges.clear();
        p->vLock();
        // Walks from the newest tick down, so the ranges come out newest first: of 6 ticks with 1,
        // 2 and 4 missing it makes {4,4} and {1,2}.
        for (int i = iCount - 1; i >= 0; --i) {
            if (p->bHasTickAt(i)) continue;
            int j = i;
            while (j - 1 >= 0 && !p->bHasTickAt(j - 1)) --j;
            t.vRanges.emplace_back(j, i);
            i = j;
        }
        p->vUnlock();
        if (t.vRanges.empty()) vDone();
        else t.Status = 2;
        return;
    }
    case 2: {
        if (t.vRanges.empty()) {
            vDone();
            return;
        }
        T_TickRange& r = t.vRanges.front();
        // A view that asks for everything at once (batch 0) gets each range whole.
        if (iBatch > 0 && r.second - r.first >= iBatch) {
            // With a batch of 100, {0, 250} goes out as 150 to 250, 50 to 150 and 0 to 50;
            // neighbouring requests share their boundary number. The entry stays selected until
            // its ranges are used up.
            vSendTickDataRange(t, r.second - iBatch, r.second);
            r.second -= iBatch;
        } else {
            vSendTickDataRange(t, r.first, r.second);
            t.vRanges.erase(t.vRanges.begin());
        }
        vDeadlineMs(4950);
        return;
    }
    case -1:
        // Without a batch size one request covers everything and ends the entry.
        if (iBatch <= 0) {
            vSendTickDataRange(t, 0, -1);
            vDeadlineMs(2970);
            vDone();
            return;
        }
        // The pair {-1, -1} marks that no batch has been cut yet; status -2 replaces it once the
        // count is known.
        t.vRanges = {{-1, -1}};
        vSendTickDataRange(t, -1, -1);
        vDeadlineMs(4400);
        t.Status = -2;
        return;
    case -2: {
        if (iCount <= 0) {
            // Still no ticks: falls back to the normal path at status 0 while few requests have
            // been counted, otherwise gives up.
            if (t.SendCmdNo < 2) t.Status = 0;
            else vDone();
            return;
        }
        // Each visit counts, which bounds the number of batches even for a very long day.
        if (++t.SendCmdNo > 10) {
            vDone();
            return;
        }
        // Fewer ticks than one batch: a single request for everything is enough.
        if (iCount < iBatch || t.vRanges.empty()) {
            vSendTickDataRange(t, 0, -1);
            vDeadlineMs(2970);
            vDone();
            return;
        }
        T_TickRange& r = t.vRanges.front();
        vDeadlineMs(2970);
        if (r == T_TickRange{-1, -1}) {
            // First batch, from the top: with 1000 ticks and a batch of 400 it is (600, 1000).
            // Later visits move down to (200, 600).
            r = {iCount - iBatch, iCount};
            vSendTickDataRange(t, r.first, r.second);
            return;
        }
        r.second = r.first;
        r.first -= iBatch;
        if (r.first >= 0) {
            vSendTickDataRange(t, r.first, r.second);
        } else {
            // The lower end went below zero, so the last batch is cut at tick 0: in the same
            // example (0, 200) instead of (-200, 200).
            vSendTickDataRange(t, 0, r.second);
            vDone();
        }
        return;
    }
    default: vDone(); return;
    }
}

// ---- dump --------------------------------------------------------------------------------------

void C_TickReqManger::vDebugDump() {
    // vProcess calls this from its handler with the lock already held, which works because the
    // mutex is recursive.
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    iBugOut(0, "====================C_TickReqManger DeBug Start====================");
    iBugOut(0, "舊m_vectReqInfo[%d] m_iCurReqInfo[%d]", static_cast<int>(m_vectReqInfo.size()), m_iCurReqInfo);
    for (const T_TickReqInfo& e : m_vectReqInfo) {
        const uint8_t* k = e.tKey.abyKey;
        // Milliseconds of one day stay below 86400000, so the priority fits an int.
        const int iPri = static_cast<int>(e.llPri);
        if (e.iType == T_TickReqInfo::TYPE_KEY) iBugOut(0, "Pri[%d] ID[%s]", iPri, e.sID.c_str());
        else if (k[3] == 0 && wWord(k) != 0) iBugOut(0, "[%d](%02X %02X)", iPri, wWord(k + 2), wWord(k));
        else if (k[3] != 0 && dwStrike(k) == 0) iBugOut(0, "[%d](%02X %02X %02X)", iPri, k[3], wWord(k + 1), k[0]);
        else if (k[3] != 0)
            iBugOut(0, "[%d](%02X %02X %02X %d %c)", iPri, k[3], wWord(k + 1), k[0], static_cast<int>(dwStrike(k)), k[8]);
    }
    iBugOut(0, "新m_vectRequest[%d] m_iVectCurTwo[%d]", static_cast<int>(m_vectRequest.size()), m_iVectCurTwo);
    for (const T_TickRequest& t : m_vectRequest)
        iBugOut(0, "cpKey[%s]Command[%s]Mode[%s]Priority[%d]Status[%d]SendCmdNo[%d]", t.cpKey.c_str(), t.Command.c_str(),
                t.Mode.c_str(), static_cast<int>(t.Priority), t.Status, t.SendCmdNo);
    iBugOut(0, "====================C_TickReqManger DeBug End====================");
}
