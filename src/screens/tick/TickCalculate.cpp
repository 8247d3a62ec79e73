/*
 * Turns the rows of tick tables into chart points, pixel columns and a value range for one pane.
 * vBind gets the handles and looks up the field numbers; vRecompute or bUpdate then appends points
 * to m_pData, and vUpdateYRange folds them into columns and sets the scale. The append pass leaves
 * its result in m_mChanged and m_mRebuilt, and the fold pass reads it there. Each append clears
 * the list of changed rows, so a fold belongs between two appends, or the columns miss points
 * until they are made anew. The derived classes choose the value field and add a second line,
 * either with its own prices or scaled to the main reference price.
 */
#include "screens/tick/TickCalculate.h"

#include "decode/StockNameLookup.h"
#include "foundation/BugOut.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "kernel/Commodity.h"
#include "kernel/CurStatus.h"
#include "kernel/Kernel.h"
#include "kernel/Tick.h"
#include "kernel/TickData.h"
#include "kernel/TickSet.h"
#include "kernel/TickStructInfo.h"
#include "screens/tick/TickFieldAccess.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace N_ChartGUI {

namespace {

constexpr int kNoValue = 0x7FFFFFFF;
constexpr int kNoReference = -100000000;
// Field 4 of a tick interface is the row's time.
constexpr int kInterfaceTimeId = 4;

}  // namespace

// Gives -1 while the handle cannot be used, the same value the callers treat as a field that was
// not found.
int iTickIndex(const N_ApKernel::C_Tick& t, const char* pszName) {
    if (!t.bIsUsable() || !t.pGetKernel() || !t.pGetKernel()->pGetTickStructInfo()) return -1;
    return t.pGetKernel()->pGetTickStructInfo()->iGetIndexByName(pszName);
}

bool bTickChanged(N_ApKernel::C_Tick* p) { return p && p->bIsUsable() && p->pGetData()->bHasChanged(); }

bool bRowExists(N_ApKernel::C_Tick& t, int i) { return t.bIsUsable() && t.pGetData()->bHasTickAt(i); }

// Holds the tick's lock for the life of the object, so every return path of a pass unlocks it. A
// null tick is accepted and locks nothing.
C_TickPass::C_TickPass(N_ApKernel::C_Tick* p) : m_p(p) {
    if (m_p) m_p->vLock();
}

C_TickPass::~C_TickPass() {
    if (m_p) m_p->vUnlock();
}

C_TickCalculate_Base::C_TickCalculate_Base() = default;

C_TickCalculate_Base::~C_TickCalculate_Base() {
    m_pCur.reset();
    m_pTick.reset();
    m_pData = nullptr;
    m_pAxis = nullptr;
    m_pOption = nullptr;
}

bool C_TickCalculate_Base::bCommodityLoaded() const { return m_pCommodity && m_pCommodity->bIsValid(); }

void C_TickCalculate_Base::vSetDayMode(const std::string& sMode) {
    if (bIsReady() && m_pTick->bIsUsable()) m_pTick->pGetData()->vSetRange(sMode.c_str());
}

bool C_TickCalculate_Base::bIsReady() { return m_pCur && m_pTick && bCommodityLoaded(); }

// A null main commodity leaves the former binding as it was. The handles are made once and filled
// again on later calls, while the field numbers are looked up anew each time because the reads go
// by index. The second commodity is left to the derived classes.
void C_TickCalculate_Base::vBind(C_Commodity* pMain, C_Commodity* pSecond) {
    (void)pSecond;
    if (!pMain) return;
    m_pCommodity = pMain;
    if (!m_pCur) m_pCur = std::make_unique<N_ApKernel::C_CurStatus>();
    if (!m_pTick) m_pTick = std::make_unique<N_ApKernel::C_Tick>();
    pMain->oGetCurStatus(*m_pCur);
    pMain->oGetTick(*m_pTick, nullptr);
    m_iReferenceField = m_pCur->iGetIndexByName("參考價");
    m_iDecimalsField = m_pCur->iGetIndexByName("小數位數");
    m_iLimitUpField = m_pCur->iGetIndexByName("漲停價");
    m_iLimitDownField = m_pCur->iGetIndexByName("跌停價");
    m_iSessionField = m_pCur->iGetIndexByName("開收盤時間");
    m_iTradeDayField = m_pCur->iGetIndexByName("交易日");
    m_iTimeField = iTickIndex(*m_pTick, "時間");
}

// The old sessions are freed before the readiness test, so an early return does not leave the
// sessions of a former commodity on the axis.
void C_TickCalculate_Base::vLoadSessions() {
    if (!m_pAxis) return;
    C_TradingSessions& r = m_pAxis->m_oSessions;
    r.vFreeTradingSessions();
    r.vSetTradingDay(0);
    if (!bIsReady() || m_iSessionField < 0) return;
    C_DataSetTable t;
    m_pCur->vGetOpenCloseTime(t);
    r.vLoadTradingSessions(&t);
    r.vSetSessionExceptionRule(m_pCommodity->pGetKey() ? m_pCommodity->pGetKey()->abyKey : nullptr);
    if (t.pBody()) t.pBody()->vClear();
}

bool C_TickCalculate_Base::bSessionsChanged() {
    if (!bIsReady() || !m_pAxis) return false;
    C_TradingSessions& r = m_pAxis->m_oSessions;
    // Both fields take their new value into the handle's snapshot.
    const bool bTimes = m_pCur->bGetFieldToDataSet(m_iSessionField);
    // Read into a variable of its own: joined to the first read with ||, it would be skipped
    // whenever the times had changed, and the trading day in the snapshot would stay old.
    const bool bDay = m_pCur->bGetFieldToDataSet(m_iTradeDayField);
    if (r.bDirty()) r.vNormalizeTradingSessions();
    bool bEmpty = false;
    // The count is tested first because session 0 can only be read when there is one. An empty
    // table counts as changed, so the caller hears true on each call until real times arrive.
    if (r.iCount() == 0 || r.oGetTradingSession(0).iClose == 0) {
        iBugOut(0, "[Tick圖元件] 開收盤時間為零 [%s][%d]", "screens/tick/TickCalculate.cpp", __LINE__);
        bEmpty = true;
    }
    return bTimes || bDay || bEmpty;
}

// Needs a non-null m_pTick, since only the lock holder accepts null; the callers in this class
// test bIsReady first.
void C_TickCalculate_Base::vStoreTickCount() {
    C_TickPass hold(m_pTick.get());
    if (m_pData) m_pData->iTickCount = m_pTick->iGetCount();
}

void C_TickCalculate_Base::vRecompute() {
    if (!bIsReady() || !m_pData) return;
    vStoreTickCount();
    const int iReference = m_iReferenceField >= 0 ? m_pCur->iGetInt32ByIndex(m_iReferenceField) : 0;
    // A reference price of 0 is replaced by the opening price: with reference 0 and an open of
    // 10250 the pane is reset around 10250.
    vResetPane(iReference != 0 ? iReference : m_pCur->iGetInt32ByName("開盤價"), m_pCur->iGetInt32ByIndex(m_iDecimalsField));
}

// The reference is stored before vCalculate runs because the scaled second line multiplies by
// m_pData->iReference. Needs m_pData and m_pCur, which vRecompute has tested.
void C_TickCalculate_Base::vResetPane(int iReference, int iDecimals) {
    m_pData->iReference = iReference;
    m_pData->iDecimals = iDecimals;
    m_pData->iLimitUp = m_pCur->iGetInt32ByIndex(m_iLimitUpField);
    m_pData->iLimitDown = m_pCur->iGetInt32ByIndex(m_iLimitDownField);
    m_pData->vClearAll();
    vCalculate();
}

bool C_TickCalculate_Base::bUpdate() {
    if (!bIsReady() || !m_pData) return false;
    bool bChanged = false;
    if (bTickChanged(m_pTick.get())) {
        vStoreTickCount();
        vCalculate();
        bChanged = true;
    }
    // The price fields stand on the left of || so that they are read even when ticks have already
    // changed; the other way round a new tick would hide a new reference or limit price.
    return bUpdatePriceFields() || bChanged;
}

// The update for calculators with a second line: it appends only the main series and leaves the
// second to the caller, where bUpdate goes through the virtual vCalculate.
bool C_TickCalculate_Base::bUpdateMainSeries(int iValueField) {
    bool bChanged = false;
    if (bTickChanged(m_pTick.get())) {
        vStoreTickCount();
        vAppendSeries(m_pTick.get(), m_iTimeField, iValueField, kszMainSeries);
        bChanged = true;
    }
    return bUpdatePriceFields() || bChanged;
}

bool C_TickCalculate_Base::bUpdatePriceFields(bool bDecimals) {
    bool bChanged = false;
    struct {
        int iField;
        int* pTarget;
    } const fields[] = {{m_iReferenceField, &m_pData->iReference},
                        {bDecimals ? m_iDecimalsField : -1, &m_pData->iDecimals},
                        {m_iLimitUpField, &m_pData->iLimitUp},
                        {m_iLimitDownField, &m_pData->iLimitDown}};
    // A field number of -1 is passed over, which covers both a name that was not found and the
    // decimals when the caller turned them off.
    for (const auto& f : fields)
        if (f.iField >= 0 && m_pCur->bGetFieldToDataSet(f.iField)) {
            *f.pTarget = m_pCur->iGetInt32ByIndex(f.iField);
            bChanged = true;
        }
    return bChanged;
}

int C_TickCalculate_Base::iGetSubValue(int iIndex) {
    (void)iIndex;
    return 0;
}

// Tries wider types in turn: 32 bits, then 64 bits, then double, going on while the result is
// 0x7FFFFFFF. A 64-bit result of 3000000000 is clamped to 2147483647 instead of wrapping to a
// negative price.
int C_TickCalculate_Base::iReadTickValue(N_ApKernel::C_Tick& rTick, int iIndex, int iField) {
    const N_ApKernel::C_TickRow r = rTick.oGetRow(iIndex);
    const int v = r.iGetInt32ByIndex(iField);
    if (v != kNoValue) return v;
    const int64_t ll = iGetTickFieldInt(r, iField);
    if (ll != kNoValue) return static_cast<int>(std::clamp<int64_t>(ll, INT_MIN, INT_MAX));
    return iSaturate(dGetTickFieldDouble(r, iField));
}

// Compares only the last stored point with the table. If that point is row 99, a count of 80 means
// the table was cut or restarted and the series must be rebuilt; with a count of 120 and an
// unchanged time in row 99, appending is enough. Asking for an unknown name creates an empty
// series, which also answers true.
bool C_TickCalculate_Base::bNeedRebuild(N_ApKernel::C_Tick* pTick, int iTimeField, const std::string& sName) {
    const T_Series& s = m_pData->mapSeries[sName];
    if (s.empty()) return true;
    if (!pTick) return true;
    C_TickPass hold(pTick);
    const auto& last = *s.rbegin();
    if (pTick->iGetCount() <= last.first) return true;
    if (!bRowExists(*pTick, last.first)) return true;
    return iChartTickTime(pTick->oGetRow(last.first), iTimeField) != last.second.iTime;
}

void C_TickCalculate_Base::vAppendSeries(N_ApKernel::C_Tick* pTick, int iTimeField, int iValueField,
                                         const std::string& sName) {
    vAppendSeriesBy(pTick, iTimeField, sName, [iTimeField, iValueField](N_ApKernel::C_Tick& t, int i, T_TickPoint& p) {
        p.iTime = iChartTickTime(t.oGetRow(i), iTimeField);
        p.iValue = iReadTickValue(t, i, iValueField);
        return true;
    });
}

// Brings one series up to date: first the rows that had to wait, then those after the last stored
// index. A rule must store the time that iChartTickTime gives for iTimeField, because bNeedRebuild
// compares the two and any other time would cause a rebuild on every pass.
void C_TickCalculate_Base::vAppendSeriesBy(N_ApKernel::C_Tick* pTick, int iTimeField, const std::string& sName,
                                           const F_Rule& fRule) {
    if (!m_pData || !pTick) return;
    T_Series& s = m_pData->mapSeries[sName];
    std::vector<int>& vChanged = m_mChanged[sName];
    std::vector<int>& vPending = m_mPending[sName];
    vChanged.clear();
    const bool bRebuilt = bNeedRebuild(pTick, iTimeField, sName);
    m_mRebuilt[sName] = bRebuilt ? 1 : 0;
    C_TickPass hold(pTick);
    // A readable row the rule accepts becomes a point under its own index.
    auto bTake = [&](int i) {
        if (!bRowExists(*pTick, i)) return false;
        T_TickPoint p;
        if (!fRule(*pTick, i, p)) return false;
        // emplace keeps a point that is already there, and only a really new index is listed for
        // the fold.
        if (s.emplace(i, p).second) vChanged.push_back(i);
        return true;
    };
    if (bRebuilt) {
        s.clear();
        vPending.clear();
    } else {
        std::vector<int> vStill;
        for (int i : vPending)
            if (!bTake(i)) vStill.push_back(i);
        vPending.swap(vStill);
    }
    const int n = pTick->iGetCount();
    // If rows 0 to 9 are stored, row 10 is refused and row 11 is taken, row 10 waits in vPending
    // and the next pass starts at 12. Without that list row 10 would be lost, since the start
    // depends only on the highest stored index.
    for (int i = s.empty() ? 0 : s.rbegin()->first + 1; i < n; ++i) {
        // An index already waiting is not queued twice (the last rows of a
        // pass are visited again by the next one while nothing follows them).
        if (!bTake(i) && std::find(vPending.begin(), vPending.end(), i) == vPending.end()) vPending.push_back(i);
    }
    // Keeps the retries of the next pass in row order.
    std::sort(vPending.begin(), vPending.end());
}

// Puts the points into one column per pixel and reports their highest and lowest value. After a
// plain append only the new points are visited, so the result is their range and not that of the
// whole series; vUpdateYRange allows for this by only widening. Points at or after iMaxBefore do
// not raise the maximum, and 0 or less turns that limit off. With no point in view the current
// m_iMax and m_iMin come back.
void C_TickCalculate_Base::vFoldSeries(int* pMax, int* pMin, const std::string& sName, int iMaxBefore) {
    if (!m_pData || !m_pAxis) return;
    const T_Series& s = m_pData->mapSeries[sName];
    T_Columns& cols = m_pData->mapColumns[sName];
    const bool bRebuilt = m_mRebuilt[sName] != 0;
    const std::vector<int>& vChanged = m_mChanged[sName];
    int iMax = m_iMax, iMin = m_iMin;
    bool bFirst = true;
    C_ScaleX_& rScale = m_pAxis->rScale();
    const int L = m_pAxis->m_iLeft, R = m_pAxis->m_iRight;
    auto vFold = [&](int iIndex, const T_TickPoint& p) {
        // Points outside the visible time span count neither for the columns nor for the range.
        if (p.iTime < L || p.iTime > R) return;
        const int x = rScale.iTimeToX(p.iTime);
        auto it = cols.find(x);
        if (it == cols.end()) {
            T_PixelColumn c;
            c.iFirst = c.iLast = c.iHigh = c.iLow = p.iValue;
            c.iLowIndex = c.iHighIndex = iIndex;
            cols.emplace(x, c);
        } else {
            it->second.vFold(p.iValue, iIndex);
        }
        const bool bRaises = iMaxBefore <= 0 || p.iTime < iMaxBefore;
        // The first point replaces the starting values instead of being compared with them. With
        // m_iMax 10300 and new points 10250 and 10270 the result is 10270 and 10250, not 10300.
        if (bFirst) {
            if (bRaises) iMax = p.iValue;
            iMin = p.iValue;
            bFirst = false;
        } else {
            if (bRaises) iMax = std::max(iMax, p.iValue);
            iMin = std::min(iMin, p.iValue);
        }
    };
    // When the axis has changed, the same time may fall on another x, so the old columns are
    // useless and the whole series is folded again.
    if (bRebuilt || m_pAxis->m_byChanged) {
        cols.clear();
        for (const auto& [i, p] : s) vFold(i, p);
    } else {
        for (int i : vChanged) {
            auto it = s.find(i);
            if (it != s.end()) vFold(i, it->second);
        }
    }
    *pMax = iMax;
    *pMin = iMin;
}

// Adjusts the range to the kind of graph, a line (折線圖) when there is no option. The line rules
// take in the reference price and open up a flat range: 10250 to 10250 becomes 10260 to 10240, so
// the scale has a height.
void C_TickCalculate_Base::vApplyGraphRules(int* pMax, int* pMin, bool bLineRules) {
    const std::string sKind = m_pOption ? m_pOption->sGraphKind : "折線圖";
    if (bLineRules && sKind == "折線圖") {
        if (m_pData && (!m_pOption || m_pOption->bShowReference)) {
            *pMax = std::max(*pMax, m_pData->iReference);
            // The value for no reference is hugely negative: it cannot win the max, but it would
            // drag the minimum down, hence the test here only.
            if (m_pData->iReference != kNoReference) *pMin = std::min(*pMin, m_pData->iReference);
        }
        if (*pMax == *pMin) {
            *pMax += 10;
            *pMin -= 10;
        }
    }
    // Applies whatever bLineRules says: a lowest value of 120 becomes 0, while a negative minimum
    // stays.
    if (sKind == "柱狀圖" && *pMin >= 0) *pMin = 0;
}

void C_TickCalculate_Base::vAggregateSeries(int* pMax, int* pMin, const std::string& sName) {
    vFoldSeries(pMax, pMin, sName, 0);
    vApplyGraphRules(pMax, pMin, true);
}

// With a changed axis the range is taken over whole and may shrink. Otherwise it only grows,
// because the values may come from the newest points alone: a range of 10200 to 10300 stays for a
// new 10250 and becomes 10200 to 10310 for a new 10310. A minimum of 0 is then taken as no value.
void C_TickCalculate_Base::vUpdateYRange() {
    if (!m_pData) return;
    int iMax = m_iMax, iMin = m_iMin;
    vGetValueRange(&iMax, &iMin);
    if (m_pAxis && m_pAxis->m_byChanged) {
        m_iMax = iMax;
        m_iMin = iMin;
    } else {
        if (iMax > m_iMax) m_iMax = iMax;
        if (iMin != 0 && iMin < m_iMin) m_iMin = iMin;
    }
    if (m_pData->pScaleY) m_pData->pScaleY->m_pScale->vSetRange(m_iMax, m_iMin);
}

// ---- "成交價"

void C_TickCalculate_Price::vCalculate() { vAppendSeries(m_pTick.get(), m_iTimeField, m_iPriceField, kszMainSeries); }

void C_TickCalculate_Price::vGetValueRange(int* pMax, int* pMin) { vAggregateSeries(pMax, pMin, kszMainSeries); }

// The base binding comes first because the field lookup needs a tick handle that is already
// filled.
void C_TickCalculate_Price::vBind(C_Commodity* pMain, C_Commodity* pSecond) {
    C_TickCalculate_Base::vBind(pMain, pSecond);
    if (m_pTick) m_iPriceField = iTickIndex(*m_pTick, "成交價");
}

// Joins the ranges of both series. A 0 from the second line counts as no value: 10300 and 10200
// joined with 10350 and 0 give 10350 and 10200. With bAlways false, an option that hides the
// second line leaves the main range alone.
void C_TickCalculate_Base::vTwoSeriesRange(int* pMax, int* pMin, bool bAlways) {
    vAggregateSeries(pMax, pMin, kszMainSeries);
    if (!bAlways && m_pOption && !m_pOption->bShowSub) return;
    int iMax = *pMax, iMin = *pMin;
    vAggregateSeries(&iMax, &iMin, kszSubSeries);
    if (iMax != 0 && iMax > *pMax) *pMax = iMax;
    if (iMin != 0 && iMin < *pMin) *pMin = iMin;
}

// Fills two series from one tick table in step: a row gives a point to both or to neither, so a
// single waiting list and a single rebuild test, kept under the main name, serve the two. Both
// hooks run while the tick is locked.
void C_TickCalculate_Base::vAppendPairs(N_ApKernel::C_Tick* pTick, int iTimeField, int iStartIfEmpty,
                                        const F_PairRule& fRule, const std::function<void(int)>& fBeforeRetry,
                                        const std::function<void(int)>& fBeforeMain) {
    if (!m_pData || !pTick) return;
    T_Series& a = m_pData->mapSeries[kszMainSeries];
    T_Series& b = m_pData->mapSeries[kszSubSeries];
    std::vector<int>& vChangedA = m_mChanged[kszMainSeries];
    std::vector<int>& vChangedB = m_mChanged[kszSubSeries];
    std::vector<int>& vPending = m_mPending[kszMainSeries];
    vChangedA.clear();
    vChangedB.clear();
    const bool bRebuilt = bNeedRebuild(pTick, iTimeField, kszMainSeries);
    m_mRebuilt[kszMainSeries] = m_mRebuilt[kszSubSeries] = bRebuilt ? 1 : 0;
    C_TickPass hold(pTick);
    auto bTake = [&](int i) {
        if (!bRowExists(*pTick, i)) return false;
        T_TickPoint p, q;
        if (!fRule(*pTick, i, p, q)) return false;
        if (a.emplace(i, p).second) vChangedA.push_back(i);
        if (b.emplace(i, q).second) vChangedB.push_back(i);
        return true;
    };
    if (bRebuilt) {
        a.clear();
        b.clear();
        vPending.clear();
    } else {
        // The list was sorted at the end of the last pass, so its front is the lowest waiting row;
        // -1 says that none waits. A rebuild skips this hook.
        if (fBeforeRetry) fBeforeRetry(vPending.empty() ? -1 : vPending.front());
        std::vector<int> vStill;
        for (int i : vPending)
            if (!bTake(i)) vStill.push_back(i);
        vPending.swap(vStill);
    }
    // iStartIfEmpty counts only while nothing is stored, and the rows before it are not queued
    // either.
    const int s = a.empty() ? iStartIfEmpty : a.rbegin()->first + 1;
    if (fBeforeMain) fBeforeMain(s);
    const int n = pTick->iGetCount();
    for (int i = s; i < n; ++i) {
        if (a.count(i)) continue;
        if (!bTake(i) && std::find(vPending.begin(), vPending.end(), i) == vPending.end()) vPending.push_back(i);
    }
    std::sort(vPending.begin(), vPending.end());
}

// ---- "雙成交價"

C_TickCalculate_TwoPrice::~C_TickCalculate_TwoPrice() { m_pSecondTick.reset(); }

bool C_TickCalculate_TwoPrice::bSecondLoaded() const {
    return m_pSecond && m_pSecond->bIsValid() && m_pSecondTick && m_pSecondTick->bIsUsable();
}

void C_TickCalculate_TwoPrice::vSetDayMode(const std::string& sMode) {
    C_TickCalculate_Base::vSetDayMode(sMode);
    if (m_pSecondTick && m_pSecondTick->bIsUsable()) m_pSecondTick->pGetData()->vSetRange(sMode.c_str());
}

// Each series is keyed by the row numbers of its own commodity, so equal indexes in the two need
// not mean equal times.
void C_TickCalculate_TwoPrice::vCalculate() {
    vAppendSeries(m_pTick.get(), m_iTimeField, m_iPriceField, kszMainSeries);
    if (bSecondLoaded()) vAppendSeries(m_pSecondTick.get(), m_iSecondTimeField, m_iSecondPriceField, kszSubSeries);
}

void C_TickCalculate_TwoPrice::vGetValueRange(int* pMax, int* pMin) { vTwoSeriesRange(pMax, pMin, false); }

bool C_TickCalculate_TwoPrice::bUpdate() {
    if (!bIsReady() || !m_pData) return false;
    bool bChanged = bUpdateMainSeries(m_iPriceField);
    if (bSecondLoaded() && bTickChanged(m_pSecondTick.get())) {
        vAppendSeries(m_pSecondTick.get(), m_iSecondTimeField, m_iSecondPriceField, kszSubSeries);
        bChanged = true;
    }
    return bChanged;
}

void C_TickCalculate_TwoPrice::vBind(C_Commodity* pMain, C_Commodity* pSecond) {
    C_TickCalculate_Base::vBind(pMain, pSecond);
    if (m_pTick) m_iPriceField = iTickIndex(*m_pTick, "成交價");
    // Without a new second commodity the one bound earlier stays in use.
    if (!pSecond) return;
    m_pSecond = pSecond;
    if (!m_pSecondTick) m_pSecondTick = std::make_unique<N_ApKernel::C_Tick>();
    pSecond->oGetTick(*m_pSecondTick, nullptr);
    m_iSecondTimeField = iTickIndex(*m_pSecondTick, "時間");
    m_iSecondPriceField = iTickIndex(*m_pSecondTick, "成交價");
}

// ---- the scaled second line

C_TickCalculate_Scaled::~C_TickCalculate_Scaled() { vReleaseSecond(); }

// Lets go of the handles before forgetting the commodity they came from. The reference of 0 left
// behind makes vUpdateScaledLine return at once. Repeated calls do no harm, which the destructors
// of the derived classes rely on.
void C_TickCalculate_Scaled::vReleaseSecond() {
    m_pSecondCur.reset();
    m_pSecondTick.reset();
    m_pSecondCurIf.vRelease();
    m_pSecondTickIf.vRelease();
    m_pSecond = nullptr;
    m_byInterface = 0;
    m_iSecondReference = 0;
    m_iSecondReferenceField = m_iSecondTimeField = m_iSecondPriceField = -1;
}

// Moves a price of the second commodity to the main one's level by its relative change. A price of
// 125 against a reference of 100 is up a quarter, so with a main reference of 2000 the point lies
// at 2500. A second reference of 0 gives 0 instead of a division by zero.
int C_TickCalculate_Scaled::iScaledValue(int iPrice, int iSecondReference, int iReference) {
    if (iSecondReference == 0) return 0;
    // The ratio and the product stay in single precision.
    const float f = (static_cast<float>(iPrice - iSecondReference) / static_cast<float>(iSecondReference) + 1.0f) *
                    static_cast<float>(iReference);
    return iSaturate(f);
}

void C_TickCalculate_Scaled::vBindMain(C_Commodity* pMain) {
    C_TickCalculate_Base::vBind(pMain, nullptr);
    if (m_pTick) m_iPriceField = iTickIndex(*m_pTick, "成交價");
}

void C_TickCalculate_Scaled::vBindSecond(C_Commodity* pSecond) {
    vReleaseSecond();
    if (!pSecond) return;
    m_pSecond = pSecond;
    m_pSecondCurIf = pSecond->oGetCurStatusPtr();
    m_pSecondTickIf = pSecond->oGetTickPtr();
    // The interface path is used only when both pointers were obtained; with one of them empty,
    // both are released and the handles take over. m_byInterface records the choice for the later
    // reads.
    m_byInterface = !m_pSecondCurIf.bEmpty() && !m_pSecondTickIf.bEmpty() ? 1 : 0;
    if (m_byInterface) {
        m_iSecondTimeField = m_pSecondTickIf->iGetIdByName("時間");
        m_iSecondPriceField = m_pSecondTickIf->iGetIdByName("成交價");
        m_iSecondReferenceField = m_pSecondCurIf->iGetIdByName("參考價");
        m_iSecondReference = m_iSecondReferenceField == -1 ? 0 : m_pSecondCurIf->iGetInt32(m_iSecondReferenceField);
        return;
    }
    m_pSecondCurIf.vRelease();
    m_pSecondTickIf.vRelease();
    m_pSecondCur = std::make_unique<N_ApKernel::C_CurStatus>();
    m_pSecondTick = std::make_unique<N_ApKernel::C_Tick>();
    pSecond->oGetCurStatus(*m_pSecondCur);
    pSecond->oGetTick(*m_pSecondTick, nullptr);
    m_iSecondTimeField = iTickIndex(*m_pSecondTick, "時間");
    m_iSecondPriceField = iTickIndex(*m_pSecondTick, "成交價");
    m_iSecondReferenceField = m_pSecondCur->iGetIndexByName("參考價");
    m_iSecondReference = m_pSecondCur->iGetInt32ByIndex(m_iSecondReferenceField);
}

bool C_TickCalculate_Scaled::bSecondLoaded() const { return m_pSecond && m_pSecond->bIsValid(); }

// Goes through all rows of the second tick on every call, so rows that were unreadable before are
// picked up without a waiting list. A known row with the same time keeps its stored value.
void C_TickCalculate_Scaled::vUpdateScaledLine() {
    if (!m_pData || m_iSecondReference == 0) return;
    T_Series& s = m_pData->mapSeries[kszSubSeries];
    std::vector<int>& vChanged = m_mChanged[kszSubSeries];
    uint8_t& byRebuilt = m_mRebuilt[kszSubSeries];
    vChanged.clear();
    byRebuilt = 0;
    auto vPut = [&](int i, int iTime, int iPrice) {
        const int v = iScaledValue(iPrice, m_iSecondReference, m_pData->iReference);
        auto it = s.find(i);
        if (it == s.end()) {
            s.emplace(i, T_TickPoint{iTime, v});
            // Once a rebuild is marked, the fold visits the whole series and needs no list.
            if (!byRebuilt) vChanged.push_back(i);
        } else if (it->second.iTime != iTime) {
            it->second = T_TickPoint{iTime, v};
            // A row whose time differs belongs to other data than before, and its old value
            // already sits in a column. Marking a rebuild makes the fold clear the columns.
            byRebuilt = 1;
            vChanged.clear();
        }
    };
    if (m_byInterface) {
        N_APKernel::N_Interface::I_Tick* p = m_pSecondTickIf.pGet();
        if (!p) return;
        p->vBeginBatch();
        const int n = iRefresh(m_pSecondTickIf);
        C_TickSet oSet = oGetTickSet(m_pSecondTickIf, 0);
        for (int i = 0; i < n; ++i) {
            // Rows whose time is not set yet are stepped over.
            if (oSet.iGetValue(kInterfaceTimeId) >= 1)
                vPut(i, oSet.iGetValue(m_iSecondTimeField), oSet.iGetValue(m_iSecondPriceField));
            // Also runs for the rows stepped over, so that i stays the number of the row being
            // read.
            p->iMoveRow(1);
        }
        p->vEndBatch();
        return;
    }
    if (!m_pSecondTick || !m_pSecondTick->bIsUsable()) return;
    C_TickPass hold(m_pSecondTick.get());
    const int n = m_pSecondTick->iGetCount();
    for (int i = 0; i < n; ++i) {
        if (!bRowExists(*m_pSecondTick, i)) continue;
        const N_ApKernel::C_TickRow r = m_pSecondTick->oGetRow(i);
        vPut(i, iChartTickTime(r, m_iSecondTimeField), r.iGetInt32ByIndex(m_iSecondPriceField));
    }
}

void C_TickCalculate_Scaled::vCalculate() {
    vAppendSeries(m_pTick.get(), m_iTimeField, m_iPriceField, kszMainSeries);
    vUpdateScaledLine();
}

void C_TickCalculate_Scaled::vGetValueRange(int* pMax, int* pMin) { vTwoSeriesRange(pMax, pMin, false); }

// The main update comes first because it may store a new main reference, and the second reference
// is read before the second ticks, so new points are scaled with current values of both.
bool C_TickCalculate_Scaled::bUpdate() {
    if (!bIsReady() || !m_pData) return false;
    bool bChanged = bUpdateMainSeries(m_iPriceField);
    if (!bSecondLoaded()) return bChanged;
    if (m_byInterface) {
        if (m_iSecondReferenceField != -1 && m_pSecondCurIf->bIsChanged(m_iSecondReferenceField)) {
            m_iSecondReference = m_pSecondCurIf->iGetInt32(m_iSecondReferenceField);
            bChanged = true;
        }
        if (bHasNewTicks(m_pSecondTickIf)) {
            vUpdateScaledLine();
            bChanged = true;
        }
        return bChanged;
    }
    if (m_pSecondCur && m_iSecondReferenceField >= 0 && m_pSecondCur->bGetFieldToDataSet(m_iSecondReferenceField)) {
        m_iSecondReference = m_pSecondCur->iGetInt32ByIndex(m_iSecondReferenceField);
        bChanged = true;
    }
    if (bTickChanged(m_pSecondTick.get())) {
        vUpdateScaledLine();
        bChanged = true;
    }
    return bChanged;
}

void C_TickCalculate_RatioPrice::vBind(C_Commodity* pMain, C_Commodity* pSecond) {
    vBindMain(pMain);
    if (pSecond) vBindSecond(pSecond);
}

C_TickCalculate_Price_And_Weight::~C_TickCalculate_Price_And_Weight() {
    // The handles came from the commodity owned here and are released before it is destroyed.
    vReleaseSecond();
    m_pOwnSecond.reset();
}

// Ignores the caller's second commodity and makes its own from the main one's kind. vReleaseSecond
// must precede the reset, or handles of the former commodity would outlive it.
void C_TickCalculate_Price_And_Weight::vBind(C_Commodity* pMain, C_Commodity* pSecond) {
    (void)pSecond;
    vBindMain(pMain);
    vReleaseSecond();
    m_pOwnSecond.reset();
    if (!m_pCommodity) return;
    m_pOwnSecond = std::make_unique<C_Commodity>(pszIndexCode(m_pCommodity->rLocator().iGetKind()));
    vBindSecond(m_pOwnSecond.get());
}

C_TickCalculate_Price_And_Kind::~C_TickCalculate_Price_And_Kind() {
    vReleaseSecond();
    m_pOwnSecond.reset();
}

// Builds the code from the first category whose market starts with '0' and goes on with '1' or
// '2'. Market "01" with code "23" gives "123"; market "02" gives "423", or an empty string when
// bValidKind1 is false, without looking at later categories.
std::string C_TickCalculate_Price_And_Kind::sSectorIndexCode(const std::string& sStockCode, bool bValidKind1) {
    const int32_t iRow = iFindStockRowByCode(sStockCode.substr(0, 7).c_str());
    if (iRow < 0) return {};
    std::vector<int32_t> v;
    iCollectStockCategories(iRow, v);
    for (int32_t i : v) {
        const T_NameCategory* p = pGetCategory(i);
        if (!p || p->szMarket[0] != '0') continue;
        // The length is bounded by the array because a code that fills it has no closing zero.
        const std::string sCode(p->szCode, strnlen(p->szCode, sizeof p->szCode));
        if (p->szMarket[1] == '1') return "1" + sCode;
        if (p->szMarket[1] == '2') return bValidKind1 ? "4" + sCode : std::string();
    }
    return {};
}

void C_TickCalculate_Price_And_Kind::vBind(C_Commodity* pMain, C_Commodity* pSecond) {
    (void)pSecond;
    vBindMain(pMain);
    vReleaseSecond();
    m_pOwnSecond.reset();
    if (!m_pCommodity) return;
    const T_CommodityLocator& l = m_pCommodity->rLocator();
    const std::string sCode = sSectorIndexCode(l.sGetCode(), l.bIsValid() && l.iGetKind() == 1);
    if (sCode.empty()) return;
    m_pOwnSecond = std::make_unique<C_Commodity>(sCode.c_str());
    // An invalid commodity is kept but not bound, so bSecondLoaded stays false and only the main
    // line is updated.
    if (m_pOwnSecond->bIsValid()) vBindSecond(m_pOwnSecond.get());
}

}  // namespace N_ChartGUI
