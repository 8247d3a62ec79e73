// The minute arrangement's steps: the session map learnt from the ticks,
// the range table cut from it, the tick entries and the bars they sum into.
#include "formula/data/ArrangeMin2.h"

#include "decode/SecondsCount.h"
#include "foundation/BugOut.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace N_FormulaData {

namespace {

// A second count as a date and time, without the machine's zone.
std::string sArrangeTimeText(int32_t t) {
    T_PacketDate d{};
    T_PacketTime h{};
    vSecondsToDateTime(t, d, h);
    char sz[40];
    std::snprintf(sz, sizeof sz, "%04d/%02u/%02u %02u:%02u:%02u", static_cast<int>(d.iYear), d.byMonth, d.byDay,
                  h.byHour, h.byMinute, h.bySecond);
    return sz;
}

}  // namespace

void C_ArrangeMin2::vInitFromCommodity(const C_Commodity& rCommodity) {
    m_pOwned = pCommodityArrangeSource(rCommodity);
    if (m_pOwned) vInitFromSource(*m_pOwned);
}

// Only the address of the source is kept, and bRefresh and bGetBars call through it later, so a
// source passed in directly must outlive this object or its next init.
void C_ArrangeMin2::vInitFromSource(I_ArrangeSource& r) {
    m_pSource = &r;
    m_tFlags = r.tFlags();
    m_iTradeDay = r.iTradeDay();
    // Must run before any tick is read, since bTakeTick divides prices by the scale set here. With
    // 2 decimals the scale is 100 and a raw 1234500 becomes 12345.
    vReadStatus();
    m_vTicks.clear();
    // With no held index bSessionsChanged answers true, so the update below takes its full rebuild
    // path.
    m_iLastIndex = -1;
    m_iNextRead = 0;
    m_vPending.clear();
    m_mapSessions.clear();
    m_mapBars.clear();
    m_vRanges.clear();
    vLoadSessions();
    vUpdateFromTicks();
}

void C_ArrangeMin2::vReadStatus() {
    m_iDecimals = std::clamp(m_pSource->iDecimals(), 0, 9);
    m_dScale = std::pow(10.0, m_iDecimals);
    m_fReference = static_cast<float>(m_pSource->dReference() / m_dScale);
}

void C_ArrangeMin2::vLoadSessions() { m_pSource->vLoadSessions(); }

bool C_ArrangeMin2::bSessionsChanged() {
    // Until a tick is held there is nothing to compare with, so every update starts from scratch
    // and reads from index 0.
    bool bYes = m_iLastIndex < 0;
    if (!bYes) {
        m_pSource->vBeginRead();
        T_ArrangeTick t;
        // The last held tick serves as a probe: if its index is gone, unreadable or shows another
        // time, the store is taken as replaced. The held index keeps the m_vTicks access in range.
        if (m_pSource->iTickCount() <= m_iLastIndex || !m_pSource->bTick(m_iLastIndex, t) ||
            t.iTime != m_vTicks[m_iLastIndex].iTime)
            bYes = true;
        m_pSource->vEndRead();
    }
    // Asked even when the answer is already yes, because the source reports changes since the last
    // ask. An unasked change would force a second rebuild at the next update.
    if (m_pSource->bSessionFieldsChanged()) {
        m_iTradeDay = m_pSource->iTradeDay();
        vLoadSessions();
        bYes = true;
    }
    return bYes;
}

bool C_ArrangeMin2::bTakeTick(int i, bool& bSessionChange) {
    T_ArrangeTick t;
    if (!m_pSource->bTick(i, t)) return false;
    // Growing may leave gaps for indexes still pending. Taking 5 while 3 and 4 are incomplete
    // gives six entries, with 3 and 4 not held.
    if (static_cast<size_t>(i) >= m_vTicks.size()) m_vTicks.resize(static_cast<size_t>(i) + 1);
    T_TickEntry& e = m_vTicks[i];
    e.fPrice = static_cast<float>(t.dPrice / m_dScale);
    e.fVolume = static_cast<float>(m_tFlags.bInternational && !m_tFlags.bIntlTakesVolume ? t.dAmount : t.dVolume);
    e.fExtra1 = e.fExtra2 = 0;
    e.iTime = t.iTime;
    e.bHeld = true;
    m_iLastIndex = std::max(m_iLastIndex, i);
    const T_TradingSession s = m_pSource->tFindSession(t.iTime);
    // The map collects only sessions in which a tick was seen, keyed by open time. The first tick
    // of a session inserts it and so asks for a new range table; later ones change nothing.
    if (s.iOpen != 0 && m_mapSessions.emplace(s.iOpen, s).second) bSessionChange = true;
    return true;
}

void C_ArrangeMin2::vUpdateFromTicks() {
    bool bSessionChange = false;
    std::vector<int> vChanged;
    if (bSessionsChanged()) {
        m_vTicks.clear();
        m_iLastIndex = -1;
        m_iNextRead = 0;
        m_vPending.clear();
        m_mapSessions.clear();
        bSessionChange = true;
    } else if (!m_vPending.empty()) {
        m_pSource->vBeginRead();
        std::vector<int> vStill;
        for (int i : m_vPending) {
            if (bTakeTick(i, bSessionChange))
                vChanged.push_back(i);
            else
                vStill.push_back(i);
        }
        m_vPending.swap(vStill);
        m_pSource->vEndRead();
    }
    m_pSource->vBeginRead();
    // The count is taken once, so ticks that arrive during the loop are left for the next update.
    const int n = m_pSource->iTickCount();
    for (int i = m_iNextRead; i < n; ++i) {
        // A held tick is skipped because feeding it again would add its volume twice.
        if (static_cast<size_t>(i) < m_vTicks.size() && m_vTicks[i].bHeld) {
            iBugOut(0, "C_ArrangeMin2邏輯有誤 FILE[%s] LINE[%d]", __FILE__, __LINE__);
            continue;
        }
        if (bTakeTick(i, bSessionChange))
            vChanged.push_back(i);
        else
            m_vPending.push_back(i);
    }
    // The next read starts after every index read, held or pending: a pending
    // tick past the last held one is retried from the pending list only.
    m_iNextRead = std::max(m_iNextRead, n);
    m_pSource->vEndRead();
    // A new session needs new ranges before its ticks can find a label. The full pass then covers
    // every held tick, so the list of changed ones isn't needed.
    if (bSessionChange) {
        vBuildRangeTable();
        vArrangeBars(nullptr);
    } else {
        vArrangeBars(&vChanged);
    }
}

void C_ArrangeMin2::vBuildRangeTable() {
    m_vRanges.clear();
    const int32_t b = iStep();
    // The map yields sessions by ascending open time, and lFindRangeTime's binary search depends
    // on that order.
    for (const auto& [iStart, s] : m_mapSessions) {
        (void)iStart;
        const int32_t O = s.iOpen, C = s.iClose, P = s.iBefore, Q = s.iAfter;
        // A session shorter than one bar is one bar, labelled by its close.
        if (O + b >= C) {
            m_vRanges.push_back({O - P, C + Q, C});
            continue;
        }
        // The margins widen only the first and last ranges. Open 600, close 780, margins 30 and
        // 20, step 60 give 570-659 labelled 660, 660-719 labelled 720 and 720-800 labelled 780. A
        // tick at exactly 660 thus belongs to the bar labelled 720.
        m_vRanges.push_back({O - P, O + b - 1, O + b});
        int32_t iPrev = O + b;
        for (int32_t L = iPrev + b; L < C; L += b) {
            m_vRanges.push_back({iPrev, L - 1, L});
            iPrev = L;
        }
        m_vRanges.push_back({iPrev, C + Q, C});
    }
}

int32_t C_ArrangeMin2::lFindRangeTime(int32_t t) const {
    if (m_vRanges.empty()) return 0;
    // Finds the first range starting after t, then steps back to the last one starting at or
    // before it. The end still has to be checked, as t may fall in a gap between sessions.
    auto it = std::upper_bound(m_vRanges.begin(), m_vRanges.end(), t,
                               [](int32_t x, const T_RangeEntry& r) { return x < r.iFrom; });
    if (it != m_vRanges.begin()) {
        --it;
        if (t <= it->iTo) return it->iLabel;
    }
    iBugOut(0, "C_ArrangeMin2邏輯有誤 FILE[%s] LINE[%d]", __FILE__, __LINE__);
    iBugOut(0, "lFindRangeTime[%s] between [%s] and [%s]", sArrangeTimeText(t).c_str(),
            sArrangeTimeText(m_vRanges.front().iLabel).c_str(), sArrangeTimeText(m_vRanges.back().iLabel).c_str());
    return 0;
}

// Volumes are added, so a tick may be fed only once between clearings of the bars.
void C_ArrangeMin2::vFeed(int i) {
    const T_TickEntry& e = m_vTicks[i];
    const int32_t iLabel = lFindRangeTime(e.iTime);
    if (iLabel == 0) return;
    auto [it, bNew] = m_mapBars.try_emplace(iLabel);
    T_Bar& r = it->second;
    if (bNew) {
        r.fClose = r.fOpen = r.fHigh = r.fLow = e.fPrice;
        r.fVolume = e.fVolume;
        r.fSum1 = e.fExtra1;
        r.fSum2 = e.fExtra2;
        r.iLowest = r.iHighest = i;
        return;
    }
    // Retried ticks can come late, so the index and not the feeding order decides open and close.
    // After 5 and 7, a late 6 touches neither, while a late 4 replaces the open.
    if (i < r.iLowest) {
        r.iLowest = i;
        r.fOpen = e.fPrice;
    }
    if (i > r.iHighest) {
        r.iHighest = i;
        r.fClose = e.fPrice;
    }
    r.fHigh = std::max(r.fHigh, e.fPrice);
    r.fLow = std::min(r.fLow, e.fPrice);
    r.fVolume += e.fVolume;
    r.fSum1 += e.fExtra1;
    r.fSum2 += e.fExtra2;
}

void C_ArrangeMin2::vArrangeBars(const std::vector<int>* pChanged) {
    if (!pChanged) {
        // The full pass feeds every held tick again, so sums left from before would be doubled.
        m_mapBars.clear();
        for (int i = 0; i <= m_iLastIndex && static_cast<size_t>(i) < m_vTicks.size(); ++i)
            if (m_vTicks[i].bHeld) vFeed(i);
        return;
    }
    for (int i : *pChanged) vFeed(i);
}

bool C_ArrangeMin2::bRefresh() {
    if (!m_pSource) return false;
    bool bChanged = false;
    if (m_pSource->bReferenceChanged()) {
        m_fReference = static_cast<float>(m_pSource->dReference() / m_dScale);
        bChanged = true;
    }
    if (m_pSource->bDecimalsChanged()) {
        m_iDecimals = std::clamp(m_pSource->iDecimals(), 0, 9);
        m_dScale = std::pow(10.0, m_iDecimals);
        bChanged = true;
    }
    if (m_pSource->bNewTicks()) {
        vUpdateFromTicks();
        bChanged = true;
    }
    return bChanged;
}

bool C_ArrangeMin2::bGetBars(std::vector<T_MinuteBar>& vOut) const {
    vOut.clear();
    if (m_mapBars.empty()) return false;
    // Midnight of the trade day: 1000000 becomes 950400.
    const int32_t iBase = m_iTradeDay > 0 ? m_iTradeDay - m_iTradeDay % 86400 : 0;
    const int32_t iLast = m_mapBars.rbegin()->first;
    const bool bDayShift =
        m_tFlags.bTwiFutures || m_tFlags.bTfeFutures || m_tFlags.bIntlFinance || m_tFlags.bExtendedKind;
    const int32_t iBias = m_tFlags.bInternational ? m_pSource->iTimeZoneBias() : 18000;
    float fPrev = m_fReference;
    for (const T_RangeEntry& r : m_vRanges) {
        // Ranges after the last bar are left out, so minutes not yet traded don't show as flat
        // bars.
        if (r.iLabel > iLast) break;
        T_MinuteBar o;
        const auto it = m_mapBars.find(r.iLabel);
        if (it != m_mapBars.end()) {
            const T_Bar& b = it->second;
            o.fClose = b.fClose;
            o.fOpen = b.fOpen;
            o.fHigh = b.fHigh;
            o.fLow = b.fLow;
            o.fVolume = b.fVolume;
            o.fVolume2 = b.fSum1;
            o.iExtra = static_cast<int32_t>(b.fSum2);
        } else {
            // A range without ticks repeats the previous close with zero volume; before the first
            // bar that is the reference price.
            o.fClose = o.fOpen = o.fHigh = o.fLow = fPrev;
        }
        fPrev = o.fClose;
        // Labels within one day get the trade day's midnight added: 36000 on base 950400 gives
        // 986400. Larger ones already count days and are only shifted: 1000000 with the day shift
        // and a bias of 18000 gives 1028800.
        o.iTime = r.iLabel > 86399 ? r.iLabel + (bDayShift ? 46800 : 0) - iBias : r.iLabel + iBase;
        vOut.push_back(o);
    }
    return true;
}

}  // namespace N_FormulaData
