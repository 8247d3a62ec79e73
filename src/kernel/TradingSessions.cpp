/*
 * Finds the trading session a time falls in, when it opened and when its trading day began, and
 * keeps process-wide exception rules that shift opening and closing times by weekday. Sessions are
 * appended raw and marked dirty; the next query normalizes them, giving neighbours margins that
 * meet halfway. They are either daily clock times, placed on a date per query, or, in trading-day
 * mode, used with their loaded times and no rule. The rules come from ExRule.DAT, which a lookup
 * rereads once the reload window has passed, and are shared between threads under two locks.
 */
#include "kernel/TradingSessions.h"

#include "foundation/BugOut.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetStream.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/StockInfoKeys.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <shared_mutex>

using N_TradeUtility::C_ExceptionRuleA;
using N_TradeUtility::T_RulePtr;

namespace {

struct T_ExceptionRuleEntry {
    int32_t iRoute = 0;
    int32_t iIndex = 0;
    int32_t iMonth = 0;  // 255: every month
    T_RulePtr oRule;
};

// Where both locks are needed, loadLock is taken before lock; the reverse order could deadlock
// with a lookup that is reloading. lock guards vEntries, loadLock the load times and bLoaded.
struct T_RuleSet {
    std::shared_mutex lock;
    std::vector<T_ExceptionRuleEntry> vEntries;
    std::mutex loadLock;  // one lookup decides on a reload at a time
    uint32_t dwLastLoad = 0;
    uint32_t dwNextLoad = 0;
    bool bLoaded = false;
};

T_RuleSet& rRules() {
    static T_RuleSet s;
    return s;
}

// A missing column reads as 0, the same as a cell holding 0.
int32_t iCellInt(C_DataSetTable* pTable, const char* pszColumn, int iRow) {
    const C_DataSetTableBody* pBody = pTable->pBody();
    const int iColumn = pBody ? pBody->iFindColumn(pszColumn) : -1;
    if (iColumn < 0) return 0;
    return C_DataSetCell(pTable, iColumn, iRow).lGetInt32();
}

// The weekday of a time in local time; false when it cannot be formed.
bool bWeekday(int64_t llTime, int& iWeekday) {
    if (llTime < 0) return false;
    iWeekday = N_Platform::tToLocalTime(llTime).iDayOfWeek;
    return iWeekday >= 0 && iWeekday <= 6;
}

}  // namespace

namespace N_TradeUtility {

const T_ExceptionRuleRow* C_ExceptionRuleA::pFind(int32_t iWeekday, int32_t iTrade) const {
    for (const T_ExceptionRuleRow& r : m_vRows)
        if (r.iWeekday == iWeekday && r.iTrade == iTrade) return &r;
    return nullptr;
}

// Keeps one row per weekday and trade number: a repeated pair overwrites the earlier shifts, so
// the last row loaded wins.
void C_ExceptionRuleA::vSetRow(int32_t iWeekday, int32_t iTrade, int32_t iOpenShift, int32_t iCloseShift) {
    for (T_ExceptionRuleRow& r : m_vRows)
        if (r.iWeekday == iWeekday && r.iTrade == iTrade) {
            r.iOpenShift = iOpenShift;
            r.iCloseShift = iCloseShift;
            return;
        }
    m_vRows.push_back({iWeekday, iTrade, iOpenShift, iCloseShift});
}

void C_ExceptionRuleA::vShiftSession(int64_t llTime, int iTrade, T_TradingSession& t) {
    int w = 0;
    if (!bWeekday(llTime, w)) return;
    const T_ExceptionRuleRow* p = pFind(w, iTrade);
    if (!p) return;
    // The outer bounds stay: the session's time only opens and closes elsewhere.
    t.iOpen += p->iOpenShift;
    // The margin takes the same shift as the opening: open 31500 with margin 1800 starts at 29700,
    // and after a shift of -900 it is 30600 - 900, still 29700.
    t.iBefore += p->iOpenShift;
    t.iClose += p->iCloseShift;
    t.iAfter -= p->iCloseShift;
    // A shift larger than the margin would turn it negative. At 0 the outer bound does move: open
    // 31500, margin 600 and shift -900 give 30600 instead of 30900.
    if (t.iBefore < 0) t.iBefore = 0;
    if (t.iAfter < 0) t.iAfter = 0;
}

// Looks at trade 0 of the following weekday, with Saturday (6) wrapping to Sunday (0). If that
// session opens earlier than usual, the time moves on by one full day.
void C_ExceptionRuleA::vNextDayShift(int64_t& llTime) {
    int w = 0;
    if (!bWeekday(llTime, w)) return;
    const T_ExceptionRuleRow* p = pFind((w + 1) % 7, 0);
    if (p && p->iOpenShift < 0) llTime += C_TradingSessions::kDay;
}

}  // namespace N_TradeUtility

void C_TradingSessions::vLoadTradingSessions(C_DataSetTable* pTable) {
    const C_DataSetTableBody* pBody = pTable ? pTable->pBody() : nullptr;
    const int iFirst = pBody ? pBody->iFirstRow() : -1;
    // The first row decides the mode for the whole table. In trading-day mode with m_iTradingDay
    // set, rows of other days are skipped; at 0 all rows are taken.
    m_byByTradingDay = iFirst >= 0 && iCellInt(pTable, "交易日", iFirst) != 0 ? 1 : 0;
    for (int i = iFirst; i >= 0; i = pBody->iNextRow(i)) {
        if (m_byByTradingDay && m_iTradingDay != 0 && iCellInt(pTable, "交易日", i) != m_iTradingDay) continue;
        vAddTradingSession(iCellInt(pTable, "開盤時間", i), iCellInt(pTable, "收盤時間", i));
    }
}

void C_TradingSessions::vAddTradingSession(int32_t iOpen, int32_t iClose) {
    // The margins stay 0 until normalizing fills them, which the dirty flag brings about at the
    // next query.
    m_vSessions.push_back({iOpen, iClose, 0, 0});
    m_byDirty = 1;
}

// An empty result also replaces the held rule, so a key without a rule drops the previous one.
void C_TradingSessions::vSetSessionExceptionRule(const uint8_t* pbyKey) {
    if (m_byByTradingDay) return;
    T_RulePtr o = oGetExceptionRule(pbyKey);
    if (o.pGet() != m_oRule.pGet()) m_oRule = o;
}

// Daily sessions 50000-60000 and 64000-70000 get inner margins of 2000 each, half the gap of 4000.
// The wrap over midnight gives (50000 - 70000 + 86400) / 2 = 33200 on the outer sides, so the
// ranges together span exactly one day.
void C_TradingSessions::vNormalizeTradingSessions() {
    std::vector<T_TradingSession>& s = m_vSessions;
    const size_t n = s.size();
    if (n == 0) return;
    auto vInner = [&] {
        for (size_t i = 1; i < n; ++i) {
            const int32_t h = (s[i].iOpen - s[i - 1].iClose) / 2;
            s[i - 1].iAfter = h;
            s[i].iBefore = h;
        }
    };
    auto vWrap = [&] {
        const int32_t h = (s[0].iOpen - s[n - 1].iClose + kDay) / 2;
        s[0].iBefore = h;
        s[n - 1].iAfter = h;
    };
    if (!m_byByTradingDay) {
        // Times are made to rise through the list before margins are computed: 70000-10000 becomes
        // 70000-96400, and a following 20000-30000 becomes 106400-116400.
        if (s[0].iClose < s[0].iOpen) s[0].iClose += kDay;
        for (size_t i = 1; i < n; ++i) {
            if (s[i].iOpen < s[i - 1].iClose) s[i].iOpen += kDay;
            if (s[i].iClose < s[i].iOpen) s[i].iClose += kDay;
        }
        vInner();
        vWrap();
    } else if (n == 1) {
        vWrap();
    } else {
        vInner();
        // Loaded times of a trading day do not wrap around, so the two outer margins are borrowed
        // from the inner ones; vInner has to run first.
        s[0].iBefore = s[n - 1].iBefore;
        s[n - 1].iAfter = s[0].iAfter;
    }
    m_byDirty = 0;
}

namespace {

// Rounds down for negative values too: -1 over 86400 gives -1, where plain division gives 0, and
// the remainder is then 86399.
int64_t llFloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }
int64_t llFloorMod(int64_t a, int64_t b) { return a - llFloorDiv(a, b) * b; }

// Seconds counts are the local wall clock plus 18000: a day starts 18000
// above a multiple of 86400. The trading day of t is the date of t + 46800;
// M is its start.
constexpr int64_t kCountBase = 18000;
constexpr int64_t kTradingDayShift = 46800;
int64_t llDayStart(int64_t t) { return kCountBase + llFloorDiv(t - kCountBase, C_TradingSessions::kDay) * C_TradingSessions::kDay; }
// The trading day changes at 11:00 local time: the count 57600 gives (57600 + 28800) / 86400 = 1,
// while 57599 still gives 0.
int64_t llTradingDay(int64_t t) { return llFloorDiv(t + kTradingDayShift - kCountBase, C_TradingSessions::kDay); }
int64_t llTradingDayStart(int64_t t) { return llDayStart(t + kTradingDayShift); }

}  // namespace

// pIndex is written just for a daily session found by range, so callers preset it. A time on the
// bound two sessions share goes to the earlier one.
T_TradingSession C_TradingSessions::pFindSessionIndex(int64_t t, int* pIndex) {
    if (m_vSessions.empty()) return T_TradingSession{};
    if (m_byDirty) vNormalizeTradingSessions();
    if (m_byByTradingDay) {
        for (const T_TradingSession& s : m_vSessions)
            if (int64_t(s.iOpen) - s.iBefore <= t && t <= int64_t(s.iClose) + s.iAfter) return s;
        return T_TradingSession{};
    }
    if (t < kDay) return m_vSessions.front();
    // 133200 is one day plus kTradingDayShift, so the search starts a day early and then tries the
    // day itself, catching sessions that run past midnight. For t = 200000 the bases are 57600 and
    // 144000; with a single session 50000-60000 the second matches and gives 194000-204000.
    const int64_t llBase = llTradingDayStart(t) - 133200;
    for (int64_t b : {llBase, llBase + kDay}) {
        for (size_t i = 0; i < m_vSessions.size(); ++i) {
            const T_TradingSession& s = m_vSessions[i];
            if (b + s.iOpen - s.iBefore > t || t > b + s.iClose + s.iAfter) continue;
            T_TradingSession r = s;
            r.iOpen = static_cast<int32_t>(b + s.iOpen);
            r.iClose = static_cast<int32_t>(b + s.iClose);
            // The range test above uses the unshifted times; the rule changes just the returned
            // copy. It gets the regular opening for the weekday and the session's index as trade
            // number.
            if (N_TradeUtility::C_ExceptionRule* p = m_oRule.pGet()) p->vShiftSession(b + s.iOpen, int(i), r);
            if (pIndex) *pIndex = int(i);
            return r;
        }
    }
    return T_TradingSession{};
}

int64_t C_TradingSessions::iSessionOpen(int64_t t) {
    if (m_vSessions.empty()) return 0;
    if (m_byDirty) vNormalizeTradingSessions();
    const T_TradingSession& tFirst = m_vSessions.front();
    if (m_byByTradingDay) {
        const T_TradingSession* pFound = nullptr;
        for (const T_TradingSession& s : m_vSessions)
            if (llTradingDay(s.iOpen) == llTradingDay(t) && s.iOpen < t) pFound = &s;
        // The last session in the list that opened before t on the same trading day wins; a time
        // equal to the opening does not count.
        if (pFound) return pFound->iOpen;
        // The first session's clock time on the trading day of t.
        const int64_t llClock = llFloorMod(int64_t(tFirst.iOpen) + kTradingDayShift - kCountBase, kDay);
        // Moves the first session's clock time to the trading day of t, cut to the minute: an
        // opening of 200030 asked for its own day gives 144000 + 55980 = 199980.
        return llTradingDayStart(t) - kTradingDayShift + llClock / 60 * 60;
    }
    if (t < kDay) return tFirst.iOpen + (t - tFirst.iOpen) / kDay * kDay;
    const int64_t llBase = llTradingDayStart(t) - kTradingDayShift;
    bool bFound = false;
    int64_t llOpen = 0;
    for (const T_TradingSession& s : m_vSessions) {
        const int64_t o = llBase + s.iOpen % kDay, c = llBase + s.iClose % kDay;
        if (o <= t && t <= c) {
            llOpen = o;
            bFound = true;
        }
    }
    if (bFound) return llOpen;
    const T_TradingSession& tLast = m_vSessions.back();
    // For sessions 50000-60000 and 64000-70000 on base 144000, t = 205000 lies in the gap and gets
    // the first opening, 194000; t = 215000 is past the last close and gets 208000.
    return t > llBase + tLast.iClose ? llBase + tLast.iOpen : llBase + tFirst.iOpen;
}

int64_t C_TradingSessions::iTradingDayStart(int64_t t) {
    if (m_vSessions.empty()) return 0;
    if (m_byDirty) vNormalizeTradingSessions();
    const T_TradingSession& tFirst = m_vSessions.front();
    if (m_byByTradingDay || t < kDay) return tFirst.iOpen;
    // The day the session lookup moves the time's session to, else the
    // trading day's base that iSessionOpen uses.
    int i = -1;
    const T_TradingSession s = pFindSessionIndex(t, &i);
    // Steps back by the regular distance between the openings: a second session opening at 208000,
    // with regular openings 50000 and 64000, gives 208000 - 14000 = 194000. A rule's opening shift
    // stays in the result.
    if (i >= 0 && s.iOpen != 0) return int64_t(s.iOpen) - (int64_t(m_vSessions[size_t(i)].iOpen) - tFirst.iOpen);
    return llTradingDayStart(t) - kTradingDayShift + tFirst.iOpen % kDay;
}

T_TradingSession C_TradingSessions::oGetTradingSession(int i) {
    if (i < 0 || i >= iCount()) return T_TradingSession{};
    if (m_byDirty) vNormalizeTradingSessions();
    return m_vSessions[static_cast<size_t>(i)];
}

void C_TradingSessions::vFreeTradingSessions() {
    m_oRule = T_RulePtr();
    m_vSessions.clear();
    m_byDirty = 0;
}

// The key must have 11 readable bytes; a null key gives an empty pointer.
T_RulePtr oGetExceptionRule(const uint8_t* pbyKey) {
    T_RulePtr o;
    if (!pbyKey) return o;
    T_StockInfoKeys k;
    std::copy(pbyKey, pbyKey + 11, k.abyKey);
    // Futures contracts only: a dynamic key without strike.
    if (!k.bIsDynamic()) return o;
    bFindExceptionRule(pbyKey, o);
    return o;
}

bool bFindExceptionRule(const uint8_t* pbyKey, T_RulePtr& oRule) {
    T_RuleSet& r = rRules();
    {
        std::lock_guard<std::mutex> hold(r.loadLock);
        // The window's end may wrap past zero: with last 4294967290 and next 10, a tick count of 5
        // is inside and 500 is outside.
        const uint32_t dwNow = N_Platform::dwGetTickCount();
        // Outside [last, next] read as a range that may wrap past zero.
        const bool bInside = r.dwLastLoad <= r.dwNextLoad ? (dwNow >= r.dwLastLoad && dwNow <= r.dwNextLoad)
                                                          : !(dwNow > r.dwNextLoad && dwNow < r.dwLastLoad);
        if (!r.bLoaded || !bInside) {
            vLoadExceptionRules();
            // Set even when the file could not be read, so a missing file is tried again after the
            // window and not on every lookup.
            r.bLoaded = true;
            r.dwLastLoad = dwNow;
            r.dwNextLoad = dwNow + kExceptionRuleReloadMs;
        }
    }
    const int32_t iRoute = pbyKey[3];
    const int32_t iIndex = pbyKey[1] | (pbyKey[2] << 8);
    const int32_t iMonth = pbyKey[0];
    std::shared_lock<std::shared_mutex> hold(r.lock);
    const T_ExceptionRuleEntry* pEvery = nullptr;
    for (const T_ExceptionRuleEntry& e : r.vEntries) {
        if (e.iRoute != iRoute || e.iIndex != iIndex) continue;
        if (e.iMonth == iMonth) {
            oRule = e.oRule;
            return true;
        }
        // A rule for every month is just remembered while the scan goes on, because an entry for
        // the exact month may follow and takes precedence. Without a match oRule is left as it
        // was.
        if (e.iMonth == 255 && !pEvery) pEvery = &e;
    }
    if (!pEvery) return false;
    oRule = pEvery->oRule;
    return true;
}

void vLoadExceptionRules() {
    FILE* f = N_Platform::pOpenFile("ExRule.DAT", "rb");
    if (!f) return;
    std::vector<uint8_t> v;
    uint8_t ab[4096];
    for (size_t n; (n = std::fread(ab, 1, sizeof ab, f)) > 0;) v.insert(v.end(), ab, ab + n);
    std::fclose(f);
    C_DataSet tSet;
    if (!bLoadDataSetFromBuffer(v.data(), v.size(), tSet)) {
        iBugOut(0, "[ExRule] ExRule.DAT 無法讀取，例外規則不變");
        return;
    }
    C_DataSetTable* pTable = tSet.pFindTable("RuleA");
    T_RuleSet& r = rRules();
    // The file is read and parsed before this lock is taken, so lookups wait just for the rebuild,
    // and a missing or unreadable file keeps the old rules. A readable file without the RuleA
    // table empties them.
    std::unique_lock<std::shared_mutex> hold(r.lock);
    r.vEntries.clear();
    const C_DataSetTableBody* pBody = pTable ? pTable->pBody() : nullptr;
    for (int i = pBody ? pBody->iFirstRow() : -1; i >= 0; i = pBody->iNextRow(i)) {
        const int32_t iRoute = iCellInt(pTable, "route", i), iIndex = iCellInt(pTable, "index", i),
                      iMonth = iCellInt(pTable, "month", i);
        C_ExceptionRuleA* pRule = nullptr;
        // Rows with the same route, index and month collect in one rule. The cast holds because
        // entries are created here alone, as C_ExceptionRuleA.
        for (T_ExceptionRuleEntry& e : r.vEntries)
            if (e.iRoute == iRoute && e.iIndex == iIndex && e.iMonth == iMonth)
                pRule = static_cast<C_ExceptionRuleA*>(e.oRule.pGet());
        if (!pRule) {
            pRule = new C_ExceptionRuleA();
            r.vEntries.push_back({iRoute, iIndex, iMonth, T_RulePtr(pRule)});
        }
        pRule->vSetRow(iCellInt(pTable, "weekday", i), iCellInt(pTable, "trade", i), iCellInt(pTable, "openshift", i),
                       iCellInt(pTable, "closeshift", i));
    }
}

void vFreeExceptionRules() {
    T_RuleSet& r = rRules();
    std::lock_guard<std::mutex> hold(r.loadLock);
    std::unique_lock<std::shared_mutex> write(r.lock);
    r.vEntries.clear();
    // Makes the next lookup read the file again at once.
    r.bLoaded = false;
    r.dwLastLoad = r.dwNextLoad = 0;
}

int iExceptionRuleCount() {
    T_RuleSet& r = rRules();
    std::shared_lock<std::shared_mutex> hold(r.lock);
    return static_cast<int>(r.vEntries.size());
}

namespace {
// Holds a pointer without owning it: null until set, and the setter must keep the service alive
// while others may use it.
std::atomic<I_CommodityService*> g_pCommodityService{nullptr};
}

void vSetCommodityService(I_CommodityService* p) { g_pCommodityService.store(p); }
I_CommodityService* pCommodityService() { return g_pCommodityService.load(); }
