/*
 * Turns a commodity's tick stream into minute bars and keeps them current as ticks arrive, are
 * corrected or start over. Control enters through vStart, which reads the status, then the
 * sessions, then the ticks, then the order figures; bRefresh repeats the later steps when the
 * inputs report a change. Ticks are kept by their number in the stream; the sessions they fall in
 * are cut into slots, and a slot's key, the end of its period, names its bar. Order figures are
 * laid over finished bars, so they have to be taken after the ticks. bGetBars then walks the
 * slots, fills the empty ones and moves the keys to the chart's clock.
 */
#include "chart/view/ArrangeMinTick.h"

#include "decode/TradeDate.h"
#include "foundation/BugOut.h"
#include "foundation/DataSetTable.h"
#include "kernel/Commodity.h"
#include "kernel/CurStatus.h"
#include "kernel/Kernel.h"
#include "kernel/Tick.h"
#include "kernel/TickData.h"
#include "kernel/TickStructInfo.h"
#include "shell/MappingTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {
constexpr const char* kSource = "Tek\\TEKM5DOC";
constexpr int32_t kTzOffset = 18000;  // the pinned runtime time-zone offset
// World indexes and exchange rates stamp their ticks with the program's
// seconds count; the session lookup places a time-of-day table on the line
// of the futures' tick times, which runs this much behind that count.
constexpr int64_t kWorldClockToSessionLine = 46800;

// Time of day of t as hh:mm:ss. The double modulo wraps negative counts into the day: -3600
// becomes 82800 and prints 23:00:00.
std::string sTimeText(int64_t t) {
    char sz[32];
    const int64_t d = ((t % 86400) + 86400) % 86400;
    std::snprintf(sz, sizeof sz, "%02d:%02d:%02d", int(d / 3600), int(d / 60 % 60), int(d % 60));
    return sz;
}

// The kernel's status and the streams of one commodity, rows read under the
// stream's lock.
class C_KernelMinTickInputs : public I_MinTickInputs {
public:
    // The status is read first because its kernel decides which kernel the ticks come from and
    // which column names bReadTick asks for. The order stream is opened just when bOrders is set;
    // otherwise m_oOrders stays as constructed and the usable tests below pass it over.
    C_KernelMinTickInputs(const C_Commodity& o, bool bOrders)
        : m_tKey(o.rOwnKey()), m_bWide(o.bIsIntlIndex() || o.bIsForex()) {
        const char* pszKernel = nullptr;
        o.oGetCurStatus(m_oStatus);
        if (m_oStatus.pGetKernel() && m_oStatus.pGetKernel()->rName() == "新大盤類股") pszKernel = "新大盤類股";
        o.oGetTick(m_oTick, nullptr, pszKernel);
        if (N_ApKernel::T_TickData* p = m_oTick.pGetData()) p->vSetRange(N_ApKernel::kszRangeTwoDays);
        const bool bNewIndex = pszKernel != nullptr;
        m_sTime = bNewIndex ? "成交時間" : "時間";
        m_sVolume = "成交量";
        m_sAmount = bNewIndex ? "總成交金額" : "成交金額";
        if (bOrders) {
            o.oGetTick(m_oOrders, "期貨委買賣量");
            if (N_ApKernel::T_TickData* p = m_oOrders.pGetData()) p->vSetRange(N_ApKernel::kszRangeTwoDays);
        }
    }
    // A column the status lacks reads as 0, so callers cannot tell a missing column from a stored
    // zero.
    int64_t llStatus(const char* s) override {
        const int i = m_oStatus.iGetIndexByName(s);
        return i < 0 ? 0 : m_oStatus.iGetInt32ByIndex(i);
    }
    bool bStatusChanged(const char* s) override {
        const int i = m_oStatus.iGetIndexByName(s);
        return i >= 0 && m_oStatus.bGetFieldToDataSet(i);
    }
    void vLoadSessions(C_TradingSessions& r) override {
        C_DataSetTable t;
        m_oStatus.vGetOpenCloseTime(t);
        r.vLoadTradingSessions(&t);
        r.vSetSessionExceptionRule(m_tKey.abyKey);
    }
    // Ticks are locked before orders and released in the reverse order. Both calls repeat the
    // usable test, so a stream that was not opened is skipped on both sides.
    void vLock() override {
        if (m_oTick.bIsUsable()) m_oTick.vLock();
        if (m_oOrders.bIsUsable()) m_oOrders.vLock();
    }
    void vUnlock() override {
        if (m_oOrders.bIsUsable()) m_oOrders.vUnlock();
        if (m_oTick.bIsUsable()) m_oTick.vUnlock();
    }
    int iTickCount() override { return m_oTick.bIsUsable() ? m_oTick.iGetCount() : 0; }
    // False means the row cannot be read now, and r is left untouched; vTakeTicks then keeps the
    // number and tries it again on a later pass.
    bool bReadTick(int i, T_MinTickRow& r) override {
        N_ApKernel::T_TickData* p = m_oTick.pGetData();
        if (!p || !p->bHasTickAt(i)) return false;
        const N_ApKernel::C_TickRow row = m_oTick.oGetRow(i);
        r.lTime = row.iGetInt32ByName(m_sTime);
        r.lPrice = row.iGetInt32ByName("成交價");
        r.dVolume = row.iGetInt32ByName(m_sVolume);
        r.dAmount = row.iGetInt32ByName(m_sAmount);
        if (m_bWide) {
            // World indexes and exchange rates keep the volume in 64 bits
            // and the amount as a double; their 32-bit readings only say
            // that the value does not fit.
            N_ApKernel::T_TickStructItem* v = pItem(m_sVolume);
            N_ApKernel::T_TickStructItem* a = pItem(m_sAmount);
            // Replaces the 32-bit reading made above; a column missing from the tick structure
            // gives 0 instead of leaving that reading in place.
            r.dVolume = v ? static_cast<double>(v->llGetInt64(p, i)) : 0.0;
            r.dAmount = a ? a->dGetDouble(p, i) : 0.0;
        }
        return true;
    }
    bool bTicksChanged() override {
        N_ApKernel::T_TickData* p = m_oTick.pGetData();
        return p && p->bHasChanged();
    }
    int iOrderCount() override { return m_oOrders.bIsUsable() ? m_oOrders.iGetCount() : 0; }
    // The counts are running totals (累計), which is why vTakeOrderTicks keeps the last row of a
    // slot rather than adding rows up.
    bool bReadOrder(int i, T_MinOrderRow& r) override {
        N_ApKernel::T_TickData* p = m_oOrders.pGetData();
        if (!p || !p->bHasTickAt(i)) return false;
        const N_ApKernel::C_TickRow row = m_oOrders.oGetRow(i);
        r.lTime = row.iGetInt32ByName("時間");
        r.lBuyOrders = row.iGetInt32ByName("累計委買筆數");
        r.lSellOrders = row.iGetInt32ByName("累計委賣筆數");
        r.lBuyLots = row.iGetInt32ByName("累計委買口數");
        r.lSellLots = row.iGetInt32ByName("累計委賣口數");
        return true;
    }

private:
    // Null when the stream is unusable or its kernel has no structure info; bReadTick tests the
    // result before reading through it.
    N_ApKernel::T_TickStructItem* pItem(const std::string& sName) {
        if (!m_oTick.bIsUsable()) return nullptr;
        N_ApKernel::C_TickStructInfo* p = m_oTick.pGetKernel()->pGetTickStructInfo();
        return p ? p->pGetItem(p->iGetIndexByName(sName)) : nullptr;
    }

    T_StockInfoKeys m_tKey;
    bool m_bWide;
    N_ApKernel::C_CurStatus m_oStatus;
    N_ApKernel::C_Tick m_oTick;
    N_ApKernel::C_Tick m_oOrders;
    std::string m_sTime, m_sVolume, m_sAmount;
};

// Holds the inputs' lock for a scope, so early returns and continues still release it. Not
// copyable, because a copy would unlock a second time. The users below never nest it: bCheckReset
// releases its own hold before vTakeTicks takes one.
class C_LockHold {
public:
    explicit C_LockHold(I_MinTickInputs& r) : m_r(r) { m_r.vLock(); }
    ~C_LockHold() { m_r.vUnlock(); }
    C_LockHold(const C_LockHold&) = delete;
    C_LockHold& operator=(const C_LockHold&) = delete;

private:
    I_MinTickInputs& m_r;
};

// An empty name when the status has no kernel; it matches none of the names tFlagsOf compares
// with, so the kernel flags stay off.
std::string sKernelName(const C_Commodity& o) {
    N_ApKernel::C_CurStatus s;
    o.oGetCurStatus(s);
    return s.pGetKernel() ? s.pGetKernel()->rName() : std::string();
}
}  // namespace

std::unique_ptr<I_MinTickInputs> pNewKernelMinTickInputs(const C_Commodity& o, bool bOrders) {
    return std::make_unique<C_KernelMinTickInputs>(o, bOrders);
}

// Reads the digits standing directly before "分線": "15分線" gives 15. Text without "分線", without
// digits there, or with a zero gives 5.
int iPeriodOfText(const std::string& s) {
    const size_t u = s.find("分線");
    if (u == std::string::npos) return 5;
    size_t i = u;
    while (i > 0 && s[i - 1] >= '0' && s[i - 1] <= '9') --i;
    const int n = std::atoi(s.substr(i, u - i).c_str());
    return n > 0 ? n : 5;
}

// ---- bars -------------------------------------------------------------------

void T_MinBarAcc::vStart(const T_GRID_REC& t, int n) {
    // All four prices start from the close, since a tick record carries one price in all of them.
    // The first and last marks both point at this tick until vAdd moves them.
    tBar = T_GRID_REC{};
    tBar.fOpen = tBar.fHigh = tBar.fLow = tBar.fClose = t.fClose;
    tBar.fVolume = t.fVolume;
    tBar.fVolume2 = t.fVolume2;
    tBar.fOpenInterest = t.fOpenInterest;
    lFirst = lLast = t.lTime;
    iFirstNo = iLastNo = n;
}

// Ticks may come in any order, because a row that could not be read is added later. Open and close
// therefore go by time, then tick number: with the bar begun by tick 5 at 32460, a late tick 3 at
// 32460 compares smaller and takes over the open. Volumes are summed, so adding one tick twice
// would count it twice.
void T_MinBarAcc::vAdd(const T_GRID_REC& t, int n) {
    if (std::pair(t.lTime, n) < std::pair(lFirst, iFirstNo)) {
        lFirst = t.lTime;
        iFirstNo = n;
        tBar.fOpen = t.fOpen;
    }
    if (std::pair(t.lTime, n) > std::pair(lLast, iLastNo)) {
        lLast = t.lTime;
        iLastNo = n;
        tBar.fClose = t.fClose;
    }
    tBar.fHigh = std::max(tBar.fHigh, t.fHigh);
    tBar.fLow = std::min(tBar.fLow, t.fLow);
    tBar.fVolume += t.fVolume;
    tBar.fVolume2 += t.fVolume2;
    tBar.fOpenInterest += t.fOpenInterest;
}

// Cuts sessions into slots with inclusive ends. Open 32400, close 48600 and 60 minutes give the
// keys 36000, 39600, 43200, 46800 and 48600, the last slot being the short remainder. A tick at
// exactly 36000 belongs to key 36000 normally, but to 39600 with bFutures, where slots end one
// second before their key. iBefore and iAfter widen just the first and last slot of a session.
std::vector<T_MinRange> C_ArrangeMinTick::vBuildRanges(const std::map<int64_t, T_TradingSession>& m, int iPeriod,
                                                       bool bFutures) {
    std::vector<T_MinRange> v;
    const int64_t P = int64_t(std::max(iPeriod, 1)) * 60;
    for (const auto& [lOpen, s] : m) {
        const int64_t O = s.iOpen, C = s.iClose;
        // A session with no length would yield a slot that ends before it starts.
        if (C <= O) continue;
        int64_t k = O + P;
        if (k >= C) {
            // A session shorter than one period is one slot up to the close.
            v.push_back({O - s.iBefore, C + s.iAfter, C});
            continue;
        }
        v.push_back({O - s.iBefore, bFutures ? k - 1 : k, k});
        // Stops short of the close, so a period that would end exactly on it is left to the
        // closing slot below. Otherwise open 32400 and close 39600 with 60 minutes would give the
        // key 39600 twice.
        for (k = O + 2 * P; k < C; k += P) v.push_back({bFutures ? k - P : k - P + 1, bFutures ? k - 1 : k, k});
        const int64_t lLastKey = v.back().lKey;
        // Reaches up to and including the close even with bFutures, so the closing tick stays in
        // the session's last bar.
        v.push_back({bFutures ? lLastKey : lLastKey + 1, C + s.iAfter, C});
    }
    return v;
}

// Takes the last slot starting at or before t, then checks its end; a time between sessions gives
// 0. The binary search needs m_vRanges ordered by start, which rests on the session map being
// ordered by open. Callers treat 0 as "no slot".
int64_t C_ArrangeMinTick::lFindRange(int64_t t) const {
    auto it = std::upper_bound(m_vRanges.begin(), m_vRanges.end(), t,
                               [](int64_t x, const T_MinRange& r) { return x < r.lStart; });
    if (it == m_vRanges.begin()) return 0;
    --it;
    return t <= it->lEnd ? it->lKey : 0;
}

// ---- start ------------------------------------------------------------------

C_ArrangeMinTick::T_Flags C_ArrangeMinTick::tFlagsOf(const C_Commodity& o) {
    T_Flags f;
    const std::string sKernel = sKernelName(o);
    f.bMsciFutures = sKernel == "摩根";
    f.bIndexFutures = sKernel == "台指";
    f.bIntlFinance = sKernel == "國際金融";
    f.bNewIndex = sKernel == "新大盤類股";
    f.bOption = o.bIsOption();
    f.bIntl = o.bIsIntlIndex() || o.bIsForex();
    if (f.bIntl) {
        C_MappingTable& t = rMappingTable();
        // The mapping table is loaded on first need. If loading fails the flag stays false, and
        // tTickRecord then uses the amount as the volume.
        f.bVolumeMap = (t.bLoaded() || t.bLoad()) && t.bIntlIndexShowsVolume(o.sGetCode().c_str());
    }
    return f;
}

void C_ArrangeMinTick::vStart(const C_Commodity& o, const std::string& sText, std::unique_ptr<I_MinTickInputs> p) {
    const T_Flags f = tFlagsOf(o);
    // The order stream of the index futures (the month letter test of the
    // MSCI futures is theirs; both kernels name their months so).
    const bool bOrders = f.bIndexFutures || (f.bMsciFutures && o.bHasFuturesMonthLetter());
    vStart(f, sText, p ? std::move(p) : pNewKernelMinTickInputs(o, bOrders));
}

// The order of the steps matters: tick prices need the decimals from the status, slots need the
// loaded sessions, and order figures need the bars. Without inputs nothing is read, and bRefresh
// returns false.
void C_ArrangeMinTick::vStart(const T_Flags& f, const std::string& sText, std::unique_ptr<I_MinTickInputs> p) {
    m_iPeriod = iPeriodOfText(sText);
    m_tFlags = f;
    m_pInputs = std::move(p);
    if (!m_pInputs) return;
    vReadStatus();
    iBugOut(0, "交易日[%s][%s][%d]", sTimeText(m_lTradingDay).c_str(), kSource, __LINE__);
    vLoadSessions();
    vTakeTicks();
    vTakeOrderTicks();
}

float C_ArrangeMinTick::fDivisor() const {
    // Powers of ten for 0 to 6 decimals: 2 gives 100, a negative count gives 1, and 9 is held at
    // 1000000.
    return static_cast<float>(std::pow(10.0, std::clamp(m_iDecimals, 0, 6)));
}

void C_ArrangeMinTick::vReadStatus() {
    m_lTradingDay = static_cast<int32_t>(m_pInputs->llStatus("交易日"));
    m_iDecimals = static_cast<int>(m_pInputs->llStatus("小數位數"));
    m_fReference = static_cast<float>(m_pInputs->llStatus("參考價")) / fDivisor();
    // Prices of this kernel are scaled by 100 whatever the status says, so a stored 1234567
    // becomes 12345.67.
    if (m_tFlags.bNewIndex) m_iDecimals = 2;
}

void C_ArrangeMinTick::vLoadSessions() {
    m_oSessions.vFreeTradingSessions();
    m_oSessions.vSetByTradingDay(false);
    // No trading day is fixed on the table: its rows are the commodity's
    // current day, and a futures row's 交易日 (the day start) is not the
    // status field's (midnight less 46800), so a fixed day dropped them all.
    if (m_tFlags.bNewIndex) m_oSessions.vAddTradingSession(32400, 48600);
    else m_pInputs->vLoadSessions(m_oSessions);
}

// ---- ticks ------------------------------------------------------------------

T_GRID_REC C_ArrangeMinTick::tTickRecord(const T_MinTickRow& r) const {
    T_GRID_REC t;
    t.fClose = t.fOpen = t.fHigh = t.fLow = static_cast<float>(r.lPrice) / fDivisor();
    t.lTime = r.lTime;
    if (m_tFlags.bNewIndex) {
        // This kernel's bars show the traded amount as volume, in both volume fields.
        t.fVolume = t.fVolume2 = static_cast<float>(static_cast<int64_t>(r.dAmount));
        // Drops the date: 122400 becomes 36000. The resulting keys lie below 86400, which is how
        // bGetBars knows it must add the day.
        t.lTime = ((r.lTime % 86400) + 86400) % 86400;
    } else if (m_tFlags.bIntl && !m_tFlags.bVolumeMap) {
        t.fVolume = static_cast<float>(r.dAmount);
    } else {
        t.fVolume = static_cast<float>(static_cast<int64_t>(r.dVolume));
    }
    return t;
}

// The session a tick time falls in, with iOpen 0 for none. Times below kDay are looked up
// unshifted. For a world index tick at 200000 the lookup is made at 153200, and a session found
// there opening at 150000 is returned as opening at 196800.
T_TradingSession C_ArrangeMinTick::tSessionOf(int64_t lTime) {
    if (!m_tFlags.bIntl || lTime < C_TradingSessions::kDay || m_oSessions.bByTradingDay())
        return m_oSessions.pFindSession(lTime);
    // Found on the lookup's line, the session is given back on the ticks' own
    // clock, so that its slots, keys and bars are of the day the ticks are.
    T_TradingSession s = m_oSessions.pFindSession(lTime - kWorldClockToSessionLine);
    // Must come before the shift: adding 46800 to the "none" mark would make it look like a real
    // session.
    if (s.iOpen == 0) return s;
    s.iOpen = static_cast<int32_t>(s.iOpen + kWorldClockToSessionLine);
    s.iClose = static_cast<int32_t>(s.iClose + kWorldClockToSessionLine);
    return s;
}

// True just the first time a session is met, telling the caller that slots are missing and have to
// be built again.
bool C_ArrangeMinTick::bMeetSession(int32_t lTime) {
    const T_TradingSession s = tSessionOf(lTime);
    if (s.iOpen == 0 || m_mSessionsMet.count(s.iOpen)) return false;
    m_mSessionsMet[s.iOpen] = s;
    return true;
}

// Decides whether the held ticks still belong to the stream. They do not when the stream is now
// shorter than the last held number (tick 99 needs a count of at least 100), or when that row is
// unreadable or has another time. A changed session or trading-day column also reloads the
// sessions, which makes the slots and bars out of date.
bool C_ArrangeMinTick::bCheckReset() {
    bool bReset = m_mTicks.empty();
    if (!bReset) {
        const auto& [iLast, tLast] = *m_mTicks.rbegin();
        C_LockHold h(*m_pInputs);
        T_MinTickRow r;
        bReset = m_pInputs->iTickCount() < iLast + 1 || !m_pInputs->bReadTick(iLast, r) || r.lTime != tLast.lTime;
    }
    for (const char* s : {"開收盤時間", "交易日", "前交易日日期"}) {
        if (!m_pInputs->bStatusChanged(s)) continue;
        m_lTradingDay = static_cast<int32_t>(m_pInputs->llStatus("交易日"));
        vLoadSessions();
        iBugOut(0, "重取開收盤時間，交易日[%s]", sTimeText(m_lTradingDay).c_str());
        return true;
    }
    return bReset;
}

void C_ArrangeMinTick::vTakeTicks() {
    // Called before the lock below is taken, since it locks for itself.
    bool bNew = bCheckReset();
    std::vector<int> vNew;
    {
        C_LockHold h(*m_pInputs);
        if (bNew) {
            m_mTicks.clear();
            m_vPending.clear();
            m_sPending.clear();
            m_mSessionsMet.clear();
        } else {
            std::vector<int> vStill;
            // Pending numbers are retried here because the loop further down starts after the
            // highest held tick. With 0 to 9 and 11 held and 10 pending, that loop starts at 12
            // and would never reach 10.
            for (size_t i = 0; i < m_vPending.size(); ++i) {
                const int n = m_vPending[i];
                T_MinTickRow r;
                if (!m_pInputs->bReadTick(n, r)) {
                    vStill.push_back(n);
                    continue;
                }
                m_sPending.erase(n);
                const T_GRID_REC t = tTickRecord(r);
                // A number already held is not passed on, so its volume cannot enter a bar twice.
                if (!m_mTicks.emplace(n, t).second) continue;
                vNew.push_back(n);
                if (bMeetSession(t.lTime)) {
                    bNew = true;
                    iBugOut(0, "[test] 更新時收到 TickCount[%d] TickTime[%s]", int(i), sTimeText(t.lTime).c_str());
                }
            }
            m_vPending.swap(vStill);
        }
        const int iCount = m_pInputs->iTickCount();
        for (int n = m_mTicks.empty() ? 0 : m_mTicks.rbegin()->first + 1; n < iCount; ++n) {
            T_MinTickRow r;
            if (!m_pInputs->bReadTick(n, r)) {
                // A tick asked for again is still counted once.
                if (m_sPending.insert(n).second) m_vPending.push_back(n);
                continue;
            }
            const T_GRID_REC t = tTickRecord(r);
            if (!m_mTicks.emplace(n, t).second) {
                iBugOut(0, "C_ArrangeMin2邏輯有誤 TickTime=[%s] FILE[%s] LINE[%d]", sTimeText(t.lTime).c_str(), kSource,
                        __LINE__);
                continue;
            }
            // m_sPending and m_vPending hold the same numbers, the set for quick tests and the
            // vector for the retry order. A tick read here must leave both.
            if (m_sPending.erase(n)) m_vPending.erase(std::find(m_vPending.begin(), m_vPending.end(), n));
            vNew.push_back(n);
            if (bMeetSession(t.lTime)) bNew = true;
        }
    }
    // Slots have to be ready before vUpdateBars, which places ticks through lFindRange. bNew also
    // makes that call start from all held ticks, as those already in bars were placed by the
    // former slots.
    if (bNew) m_vRanges = vBuildRanges(m_mSessionsMet, m_iPeriod, bFuturesBins());
    vUpdateBars(bNew, vNew);
    // The closing tick corrected after the close: its bar is built again.
    C_LockHold h(*m_pInputs);
    const int iCount = m_pInputs->iTickCount();
    T_MinTickRow r;
    if (iCount < 1 || !m_pInputs->bReadTick(iCount - 1, r)) return;
    const T_TradingSession s = tSessionOf(r.lTime);
    auto it = m_mTicks.find(iCount - 1);
    // Applies just when the stream's newest row is stamped exactly with the session's close and is
    // already held; a tick at any other time is left as first read.
    if (s.iOpen == 0 || r.lTime != s.iClose || it == m_mTicks.end()) return;
    const T_GRID_REC t = tTickRecord(r);
    if (it->second.fClose == t.fClose) return;
    it->second = t;
    // A bar holds sums and extremes from which one tick cannot be taken out again, so the whole
    // slot is recomputed from the held ticks.
    vRebuildBar(lFindRange(t.lTime));
}

// With bFull the bars are made anew from all held ticks and vNew is ignored; otherwise just the
// new numbers are added. Ticks that fall in no slot stay in m_mTicks but reach no bar.
void C_ArrangeMinTick::vUpdateBars(bool bFull, const std::vector<int>& vNew) {
    auto add = [this](const T_GRID_REC& t, int n) {
        const int64_t k = lFindRange(t.lTime);
        if (k == 0) return;
        auto it = m_mBars.find(k);
        if (it == m_mBars.end()) m_mBars[k].vStart(t, n);
        else it->second.vAdd(t, n);
    };
    if (bFull) {
        m_mBars.clear();
        for (const auto& [n, t] : m_mTicks) add(t, n);
        return;
    }
    for (int n : vNew) add(m_mTicks[n], n);
}

// Goes through all held ticks to find those of one slot. The new bar starts without order figures;
// vTakeOrderTicks puts them back afterwards.
void C_ArrangeMinTick::vRebuildBar(int64_t lKey) {
    if (lKey == 0) return;
    m_mBars.erase(lKey);
    for (const auto& [n, t] : m_mTicks) {
        if (lFindRange(t.lTime) != lKey) continue;
        auto it = m_mBars.find(lKey);
        if (it == m_mBars.end()) m_mBars[lKey].vStart(t, n);
        else it->second.vAdd(t, n);
    }
}

void C_ArrangeMinTick::vTakeOrderTicks() {
    if (!m_tFlags.bIndexFutures || !m_pInputs) return;
    C_LockHold h(*m_pInputs);
    const int n = m_pInputs->iOrderCount();
    // Fewer rows than are held means the stream has started over, so the held rows and the slot
    // figures taken from them are dropped.
    if (n < static_cast<int>(m_mOrders.size())) {
        m_mOrders.clear();
        m_mOrdersPerBar.clear();
    }
    // Average lots per order, 0 when there are no orders. 300 lots in 100 buy orders against 200
    // lots in 100 sell orders give 3 - 2 = 1 in afBook[2], 100 in afBook[1] and 0 in afBook[0].
    auto quotient = [](int32_t a, int32_t b) { return b > 0 ? static_cast<float>(a) / static_cast<float>(b) : 0.0f; };
    for (int i = 0; i < n; ++i) {
        T_MinOrderRow r;
        if (!m_pInputs->bReadOrder(i, r)) continue;
        T_GRID_REC t;
        t.afBook[0] = static_cast<float>(r.lBuyOrders - r.lSellOrders);
        t.afBook[1] = static_cast<float>(r.lBuyLots - r.lSellLots);
        t.afBook[2] = quotient(r.lBuyLots, r.lBuyOrders) - quotient(r.lSellLots, r.lSellOrders);
        t.lTime = r.lTime;
        m_mOrders[i] = t;
    }
    // Rows are visited by number, so a later row overwrites an earlier one and the slot ends up
    // with its last running totals.
    for (const auto& [i, t] : m_mOrders)
        if (const int64_t k = lFindRange(t.lTime); k != 0) m_mOrdersPerBar[k] = t;
    for (const auto& [k, t] : m_mOrdersPerBar)
        if (auto it = m_mBars.find(k); it != m_mBars.end()) std::copy(t.afBook, t.afBook + 3, it->second.tBar.afBook);
    // The two streams need not have reached the same slot. When their newest slots differ, the
    // newest bar shows the latest order figures instead of those of its own slot.
    if (!m_mOrdersPerBar.empty() && !m_mBars.empty() && m_mOrdersPerBar.rbegin()->first != m_mBars.rbegin()->first) {
        const T_GRID_REC& t = m_mOrdersPerBar.rbegin()->second;
        std::copy(t.afBook, t.afBook + 3, m_mBars.rbegin()->second.tBar.afBook);
    }
}

// ---- refresh and the bars as records ---------------------------------------

bool C_ArrangeMinTick::bRefresh() {
    if (!m_pInputs) return false;
    bool b = false;
    if (m_pInputs->bStatusChanged("參考價")) {
        m_fReference = static_cast<float>(m_pInputs->llStatus("參考價")) / fDivisor();
        b = true;
    }
    if (m_pInputs->bStatusChanged("小數位數")) {
        m_iDecimals = m_tFlags.bNewIndex ? 2 : static_cast<int>(m_pInputs->llStatus("小數位數"));
        b = true;
    }
    // vTakeTicks may throw bars away and start them afresh, losing their order figures, so the
    // order step has to follow it. The session and trading-day columns are looked at on this path
    // too, through bCheckReset.
    if (m_pInputs->bTicksChanged()) {
        vTakeTicks();
        vTakeOrderTicks();
        return true;
    }
    return b;
}

// Gives an unbroken run of bars from the first slot to the newest one holding ticks. No bars, or
// no trading day, gives an empty v and still true.
bool C_ArrangeMinTick::bGetBars(std::vector<T_GRID_REC>& v) const {
    v.clear();
    if (m_mBars.empty()) return true;
    // A trading day of 0 or less: the day start of the program's trade date.
    int64_t lDay = m_lTradingDay > 0 ? m_lTradingDay : g_lTradeDate.load(std::memory_order_relaxed);
    if (lDay <= 0) {
        iBugOut(0, "[Tek] 分線 無交易日，不產生今日K線");
        return true;
    }
    // Rounds down to the start of the day: 200000 becomes 172800.
    lDay = lDay / 86400 * 86400;
    const bool bShift = m_tFlags.bMsciFutures || m_tFlags.bIndexFutures || m_tFlags.bOption || m_tFlags.bIntlFinance;
    const int64_t lLastKey = m_mBars.rbegin()->first;
    T_GRID_REC tPrev;
    bool bFirst = true;
    for (const T_MinRange& r : m_vRanges) {
        // Slots after the newest bar have not traded yet, and filling them would draw flat bars
        // ahead of the last tick.
        if (r.lKey > lLastKey) break;
        T_GRID_REC b;
        if (auto it = m_mBars.find(r.lKey); it != m_mBars.end()) {
            const T_GRID_REC& a = it->second.tBar;
            b.fClose = a.fClose;
            b.fOpen = a.fOpen;
            b.fHigh = a.fHigh;
            b.fLow = a.fLow;
            b.fVolume = a.fVolume;
            b.fVolume2 = a.fVolume2;
            b.fOpenInterest = a.fOpenInterest;
            std::copy(a.afBook, a.afBook + 3, b.afBook);
        } else {
            // A slot without ticks becomes a flat bar at the previous close, or at the reference
            // price when nothing precedes it. As tPrev may itself be a filled bar, a long gap
            // repeats the same price.
            const float f = bFirst ? m_fReference : tPrev.fClose;
            b.fClose = b.fOpen = b.fHigh = b.fLow = f;
            if (!bFirst) std::copy(tPrev.afBook, tPrev.afBook + 3, b.afBook);
        }
        int64_t t = r.lKey;
        // A key below 86400 is a time of day and gets the trading day added: 36000 on day 172800
        // becomes 208800. Larger keys carry their date and are just moved to the chart's clock, by
        // 46800 - 18000 = 28800 with bShift and by -18000 without.
        if (t < 86400) {
            t += lDay;
        } else {
            if (bShift) t += 46800;
            t -= m_tFlags.bIntl ? kTzOffset : 18000;
        }
        b.lTime = static_cast<int32_t>(t);
        v.push_back(b);
        tPrev = b;
        bFirst = false;
    }
    return true;
}
