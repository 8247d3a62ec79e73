/*
 * Turns the rows of a commodity's ticks into the points of a main and a sub series, from which the
 * panes take their lines and bars. Binding comes first, since it fills the tick object and looks
 * up the field indices that the calculation then reads row by row. On an update a calculator
 * checks whether its tick changed and extends its series; asking for the value range afterwards
 * folds the points into pixel columns. State that runs from tick to tick, such as an average or a
 * net, is either saved or rebuilt from stored points.
 */
#include "screens/tick/TickCalculateVolume.h"

#include "kernel/Commodity.h"
#include "kernel/CurStatus.h"
#include "kernel/Tick.h"
#include "kernel/TickData.h"
#include "screens/tick/TickFieldAccess.h"

#include <algorithm>
#include <cstdlib>

namespace N_ChartGUI {

// ---- averages

C_TickCalculate_AverageLine::C_TickCalculate_AverageLine() : m_pAvgTick(std::make_unique<N_ApKernel::C_Tick>()) {}

C_TickCalculate_AverageLine::~C_TickCalculate_AverageLine() { m_pAvgTick.reset(); }

// The average reads its own tick object, so the day mode must reach both objects, or price and
// average would cover different ranges.
void C_TickCalculate_AverageLine::vSetDayMode(const std::string& sMode) {
    if (!C_TickCalculate_Base::bIsReady()) return;
    C_TickCalculate_Base::vSetDayMode(sMode);
    if (m_pAvgTick->bIsUsable()) m_pAvgTick->pGetData()->vSetRange(sMode.c_str());
}

// The base bind goes first because it fills m_pTick, which the first field lookup needs. A null
// main commodity leaves the former binding as it was.
void C_TickCalculate_AverageLine::vBind(C_Commodity* pMain, C_Commodity* pSecond) {
    if (!pMain) return;
    C_TickCalculate_Base::vBind(pMain, pSecond);
    m_iValueField = iTickIndex(*m_pTick, "成交價");
    m_bNoAverage = bNoAverageFor(pMain->rLocator().sGetCode()) ? 1 : 0;
    m_pAvgCommodity = pMain;
    pMain->oGetTick(*m_pAvgTick, nullptr);
    m_iAvgTimeField = iTickIndex(*m_pAvgTick, "時間");
    m_iAvgPriceField = iTickIndex(*m_pAvgTick, "成交價");
    m_iAvgVolumeField = iTickIndex(*m_pAvgTick, "成交量");
}

bool C_TickCalculate_AverageLine::bAverageReady() const {
    return m_pAvgCommodity && m_pAvgTick && m_pAvgCommodity->bIsValid() && !m_bNoAverage;
}

// The price series is appended to, while the average is folded again from the first tick, as
// vRecomputeAverage defaults to a full pass.
void C_TickCalculate_AverageLine::vCalculate() {
    if (bIsReady()) vAppendSeries(m_pTick.get(), m_iTimeField, m_iValueField, kszMainSeries);
    if (bAverageReady()) vRecomputeAverage();
}

bool C_TickCalculate_AverageLine::bUpdate() {
    bool bChanged = false;
    if (bIsReady() && m_pData) bChanged = bUpdateMainSeries(m_iValueField);
    // The average has a change test of its own, because its tick object is not the one behind the
    // price. A change here reports true even when the price series stood still.
    if (bAverageReady() && bTickChanged(m_pAvgTick.get())) {
        vRecomputeAverage(false);
        return true;
    }
    return bChanged;
}

// Gives 0 both for a missing series or point and for a stored 0, so a caller can't tell these
// apart.
int C_TickCalculate_AverageLine::iGetSubValue(int iIndex) {
    const T_Series* p = m_pData ? m_pData->pSeries(kszSubSeries) : nullptr;
    if (!p) return 0;
    auto it = p->find(iIndex);
    return it == p->end() ? 0 : it->second.iValue;
}

// Resumes from a saved pair: m_iResume is the next row to fold and m_tResume the state before it.
// Say rows 0 to 9 exist except row 6: the pass stores 0 to 5 and 7 to 9, but saves index 6 with
// the state after row 5. The next pass erases points from 6 on and folds them again, so a row 6
// that has arrived enters the average in its place.
void C_TickCalculate_AverageLine::vRecomputeAverage(bool bFull) {
    if (!m_pData) return;
    T_Series& s = m_pData->mapSeries[kszSubSeries];
    std::vector<int>& vChanged = m_mChanged[kszSubSeries];
    vChanged.clear();
    // Rows replaced or removed under the series restart it from the first tick.
    if (!bFull && !s.empty() && bNeedRebuild(m_pAvgTick.get(), m_iAvgTimeField, kszSubSeries)) bFull = true;
    C_TickPass hold(m_pAvgTick.get());
    const int n = m_pAvgTick->iGetCount();
    // A resume index beyond the count means rows have gone, so the saved state no longer fits
    // them.
    if (m_iResume > n) bFull = true;
    T_State st;
    int iStart = 0;
    if (bFull) {
        s.clear();
    } else {
        st = m_tResume;
        iStart = m_iResume;
    }
    // Points after a row that was missing are computed again: the columns fold anew.
    const bool bTail = !bFull && (s.empty() || s.rbegin()->first < iStart);
    // After a full clear this erases nothing; when resuming at a gap it drops the points computed
    // beyond it.
    if (!bTail) s.erase(s.lower_bound(iStart), s.end());
    // 0 tells the column fold that the rows in vChanged are enough; 1 asks it to start over. This
    // is why vChanged is filled in the tail case alone.
    m_mRebuilt[kszSubSeries] = bTail ? 0 : 1;
    bool bGap = false;
    // Assumes a pass without gaps; the first missing row overwrites it.
    m_iResume = n;
    for (int i = iStart; i < n; ++i) {
        if (!bRowExists(*m_pAvgTick, i)) {  // skipped, not kept pending
            // Later gaps must not move the resume point, or the earlier missing row would be left
            // out for good.
            if (!bGap) {
                bGap = true;
                m_iResume = i;
                m_tResume = st;
            }
            continue;
        }
        const N_ApKernel::C_TickRow r = m_pAvgTick->oGetRow(i);
        // The average is taken before s[i] is stored, because fNext may look up the previous point
        // in the same series.
        const float fAverage = fNext(st, i, static_cast<float>(r.iGetInt32ByIndex(m_iAvgPriceField)),
                                     static_cast<float>(r.iGetInt32ByIndex(m_iAvgVolumeField)));
        s[i] = T_TickPoint{iChartTickTime(r, m_iAvgTimeField), iSaturate(fAverage)};
        if (bTail) vChanged.push_back(i);
    }
    // With a gap, the state saved at the gap has to stay, as it belongs to m_iResume.
    if (!bGap) m_tResume = st;
}

// Volume-weighted average, carried forward from the last one. With 2 at 100 and then 1 at 106, the
// total is 3 and the result (1 * 106 + 2 * 100) / 3 = 102. A later tick of volume 0 leaves the
// average unchanged. The caller has checked m_pData.
float C_TickCalculate_Price_And_Average::fNext(T_State& st, int i, float P, float v) {
    const T_Series& s = m_pData->mapSeries[kszSubSeries];
    st.fVolume += v;
    float fAverage = P;
    // The total equals v as long as no earlier tick had volume; then the price itself is the
    // average. This also keeps a total of 0 with v = 0 out of the division.
    if (st.fVolume != v) {
        auto it = s.find(st.iPrevious);
        if (it != s.end()) {
            // The unrounded average in the state is preferred to the stored integer point, so that
            // rounding doesn't build up from tick to tick.
            const float A = st.fAverage != 0 ? st.fAverage : static_cast<float>(it->second.iValue);
            fAverage = (v * P + (st.fVolume - v) * A) / st.fVolume;
        }
    }
    st.fAverage = fAverage;
    st.iPrevious = i;
    return fAverage;
}

// Running mean of the prices, with index and volume ignored. Prices 100, 103 and 106 give 100,
// then (1 * 100 + 103) / 2 = 101.5, then (2 * 101.5 + 106) / 3 = 103.
float C_TickCalculate_Price_And_Average2::fNext(T_State& st, int, float P, float) {
    const float fMean = st.fCount != 0 && st.fAverage != 0 ? (st.fCount * st.fAverage + P) / (st.fCount + 1) : P;
    st.fAverage = fMean;
    st.fCount += 1;
    return fMean;
}

void C_TickCalculate_Price_And_Average2::vRecompute() {
    // Runs first so that the reference written below is the one that stays.
    C_TickCalculate_AverageLine::vRecompute();
    // The reference price as it stands, without the open as fallback.
    if (bIsReady() && m_pData) m_pData->iReference = m_pCur->iGetInt32ByIndex(m_iReferenceField);
}

// ---- the quantity panes

void C_TickCalculate_VolumeType::vRecompute() {
    if (!bIsReady() || !m_pData) return;
    vStoreTickCount();
    // iDecimals() is 0 except for futures types 0, 3 and 4, which return 2 because their values
    // are stored in hundredths.
    vResetPane(m_pCur->iGetInt32ByIndex(m_iReferenceField), iDecimals());
}

bool C_TickCalculate_VolumeType::bUpdate() {
    if (!bIsReady() || !m_pData) return false;
    bool bChanged = false;
    if (bTickChanged(m_pTick.get())) {
        vStoreTickCount();
        vCalculate();
        bChanged = true;
    }
    // The call stands left of the || so that the price fields are brought up to date even when the
    // ticks have already set bChanged.
    return bUpdatePriceFields(false) || bChanged;  // the decimals are the pane's own
}

void C_TickCalculate_Volume::vCalculate() {
    if (bIsReady()) vAppendSeries(m_pTick.get(), m_iTimeField, m_iValueField, kszMainSeries);
}

void C_TickCalculate_Volume::vBind(C_Commodity* pMain, C_Commodity* pSecond) {
    if (!pMain) return;
    C_TickCalculate_Base::vBind(pMain, pSecond);
    // The field name is virtual: the amount pane shares this bind and differs in the column it
    // reads.
    m_iValueField = iTickIndex(*m_pTick, pszValueName());
}

// ---- outer and inner volume

void C_TickCalculate_OutInBase::vBind(C_Commodity* pMain, C_Commodity* pSecond) {
    if (!pMain) return;
    C_TickCalculate_Base::vBind(pMain, pSecond);
    m_iBidField = iTickIndex(*m_pTick, "委買價");
    m_iAskField = iTickIndex(*m_pTick, "委賣價");
    m_iPriceField = iTickIndex(*m_pTick, "成交價");
    m_iVolumeField = iTickIndex(*m_pTick, "成交量");
}

// Settles one-sided and special quotes before the midpoint, so the order of the tests matters:
// with both sides special, the bid wins and the trade is outer. For bid 100 and ask 102, price 101
// is outer (202 > 202 is false) and price 100 is inner. With no quotes at all the reference price
// decides. The sums are 64-bit so that large prices can't overflow.
bool C_TickCalculate_OutInBase::bOuterBySide(int B, int A, int P, int R) {
    constexpr int kSpecial = 999999;
    if (P <= 0) return false;
    if (B != 0 && A == 0) return true;
    if (B == kSpecial) return true;
    if (B != 0 && A == kSpecial) return false;
    if (B != 0) return !(int64_t(A) + B > 2 * int64_t(P));
    if (A != 0) return false;
    return P >= R;
}

// The halving drops the fraction, unlike the doubled comparison in bOuterBySide. Bid 100 and ask
// 101 give a midpoint of 100, so price 100 is outer here but inner by the side rule.
bool C_TickCalculate_OutInBase::bOuterByMidpoint(int B, int A, int P) {
    const int64_t llMid = (int64_t(B) + A) / 2;
    return !(P < llMid);
}

// 125 becomes (2 + 1) * 60 = 180, while 120 is a full minute and stays.
int C_TickCalculate_OutInBase::lRoundUpToMinute(int t) { return t % 60 == 0 ? t : (t / 60 + 1) * 60; }

C_TickCalculate_OutInBase::T_Trade C_TickCalculate_OutInBase::tRead(N_ApKernel::C_Tick& t, int i) const {
    // The values below must keep the order of the fields in T_Trade: time, bid, ask, price,
    // volume.
    const N_ApKernel::C_TickRow r = t.oGetRow(i);
    return {iChartTickTime(r, m_iTimeField), r.iGetInt32ByIndex(m_iBidField), r.iGetInt32ByIndex(m_iAskField),
            r.iGetInt32ByIndex(m_iPriceField), r.iGetInt32ByIndex(m_iVolumeField)};
}

// Puts zero in the middle of the pane: 30 and -50 become 50 and -50. The magnitude is taken in 64
// bits, since that of the lowest int doesn't fit in 32, and is then capped.
void C_TickCalculate_OutInBase::vMakeSymmetric(int* pMax, int* pMin) {
    const int64_t M = std::max<int64_t>(*pMax, std::llabs(int64_t(*pMin)));
    *pMax = static_cast<int>(std::min<int64_t>(M, INT32_MAX));
    *pMin = -*pMax;
}

void C_TickCalculate_InOutVolume::vCalculate() {
    if (!bIsReady()) return;
    vAppendPairs(m_pTick.get(), m_iTimeField, 0, [this](N_ApKernel::C_Tick& t, int i, T_TickPoint& a, T_TickPoint& b) {
        const T_Trade k = tRead(t, i);
        const bool bOuter = bOuterByMidpoint(k.iBid, k.iAsk, k.iPrice);
        // Inner volume goes to the first series here, the reverse of
        // C_TickCalculate_OutInVolumeDiff. One of the two values is 0 for each tick.
        a = {k.iTime, bOuter ? 0 : k.iVolume};
        b = {k.iTime, bOuter ? k.iVolume : 0};
        return true;
    });
}

void C_TickCalculate_OutInVolumeDiff::vCalculate() {
    if (!bIsReady()) return;
    // Tick 0 is never classified.
    vAppendPairs(m_pTick.get(), m_iTimeField, 1, [this](N_ApKernel::C_Tick& t, int i, T_TickPoint& a, T_TickPoint& b) {
        const T_Trade k = tRead(t, i);
        const bool bOuter = bOuterBySide(k.iBid, k.iAsk, k.iPrice, m_pCur->iGetInt32ByIndex(m_iReferenceField));
        a = {k.iTime, bOuter ? k.iVolume : 0};
        b = {k.iTime, bOuter ? 0 : k.iVolume};
        return true;
    });
}

// Folds both series at once into net columns, one per pixel, with a positive net in the first and
// a negative net in the second. As one of the two is 0, their sum gives the signed net back. An
// outer 5 and then an inner 8 in one column give 5 and 0, then 5 + 0 - 8 = -3, stored as 0 and -3.
void C_TickCalculate_OutInVolumeDiff::vAggregateSeries(int* pMax, int* pMin, const std::string& sName) {
    if (!m_pData || !m_pAxis) return;
    const T_Series& a = m_pData->mapSeries[sName];
    const T_Series& b = m_pData->mapSeries[kszSubSeries];
    T_Columns& ca = m_pData->mapColumns[sName];
    T_Columns& cb = m_pData->mapColumns[kszSubSeries];
    int iMax = m_iMax, iMin = m_iMin;
    bool bFirst = true;
    const int L = m_pAxis->m_iLeft, R = m_pAxis->m_iRight;
    auto vFold = [&](int i) {
        auto pa = a.find(i);
        auto pb = b.find(i);
        if (pa == a.end() || pb == b.end()) return;
        // Brings the ticks of a minute to one x: times 125 and 170 both land on 180. The window
        // test uses the rounded time too.
        const int t = lRoundUpToMinute(pa->second.iTime);
        if (t < L || t > R) return;
        const int iDiff = pa->second.iValue - pb->second.iValue;
        const int x = m_pAxis->rScale().iTimeToX(t);
        if (bFirst) {
            iMax = iMin = iDiff;
            bFirst = false;
        }
        auto ka = ca.find(x);
        auto kb = cb.find(x);
        int iNet = iDiff;
        if (ka != ca.end() && kb != cb.end()) {
            iNet = ka->second.iLast + kb->second.iLast + iDiff;
        } else {
            T_PixelColumn c;
            c.iLowIndex = c.iHighIndex = i;
            ka = ca.insert_or_assign(x, c).first;
            kb = cb.insert_or_assign(x, c).first;
        }
        const int va = iNet >= 0 ? iNet : 0, vb = iNet < 0 ? iNet : 0;
        ka->second.iFirst = ka->second.iLast = ka->second.iHigh = ka->second.iLow = va;
        kb->second.iFirst = kb->second.iLast = kb->second.iHigh = kb->second.iLow = vb;
        ka->second.iHighIndex = kb->second.iHighIndex = i;
        iMax = std::max(iMax, iNet);
        iMin = std::min(iMin, iNet);
    };
    // A moved axis changes the x of the columns, so they are built again. Otherwise just the new
    // points are added, because folding a point twice would count its volume twice.
    if (m_mRebuilt[sName] || m_pAxis->m_byChanged) {
        ca.clear();
        cb.clear();
        for (const auto& e : a) vFold(e.first);
    } else {
        for (int i : m_mChanged[sName]) vFold(i);
    }
    vApplyGraphRules(&iMax, &iMin, false);
    *pMax = iMax;
    *pMin = iMin;
}

void C_TickCalculate_OutInVolumeDiff::vGetValueRange(int* pMax, int* pMin) {
    vAggregateSeries(pMax, pMin, kszMainSeries);
    vMakeSymmetric(pMax, pMin);
}

void C_TickCalculate_OutInTotalVolumeDiff::vCalculate() {
    if (!bIsReady() || !m_pData) return;
    int O = 0, I = 0, T = 0;
    // The accumulators come back from the split net of the point before.
    auto vRestore = [&](int f) {
        // Nothing precedes tick 0, so the sums start at zero there.
        O = I = T = 0;
        if (f <= 0) return;
        const T_Series& a = m_pData->mapSeries[kszMainSeries];
        const T_Series& b = m_pData->mapSeries[kszSubSeries];
        auto pa = a.find(f - 1);
        auto pb = b.find(f - 1);
        O = pa == a.end() ? 0 : pa->second.iValue;
        // The second series holds the net as a negative number, hence the abs. Sums of 120 and 100
        // come back as 20 and 0, which continue to the same nets.
        I = pb == b.end() ? 0 : std::abs(pb->second.iValue);
    };
    C_TradingSessions* pTable = m_pAxis ? &m_pAxis->m_oSessions : nullptr;
    vAppendPairs(
        m_pTick.get(), m_iTimeField, 0,
        [&](N_ApKernel::C_Tick& t, int i, T_TickPoint& a, T_TickPoint& b) {
            const T_Trade k = tRead(t, i);
            if (T != 0 && pTable && pTable->iCount() > 0) {
                int iSession = -1;
                // With two sessions the index must be 1. T is the time of the previous tick, so
                // once it has reached iOpen, further ticks keep adding.
                const T_TradingSession s = pTable->pFindSessionIndex(k.iTime, &iSession);
                // The net restarts when the day's last session begins.
                if (iSession >= 0 && iSession == pTable->iCount() - 1 && T < s.iOpen) O = I = 0;
            }
            T = k.iTime;
            const bool bOuter = bOuterBySide(k.iBid, k.iAsk, k.iPrice, m_pCur->iGetInt32ByIndex(m_iReferenceField));
            (bOuter ? O : I) += k.iVolume;
            const int iNet = O - I;
            a = {k.iTime, iNet >= 0 ? iNet : 0};
            b = {k.iTime, iNet < 0 ? iNet : 0};
            return true;
        },
        vRestore, vRestore);
}

void C_TickCalculate_OutInTotalVolumeDiff::vGetValueRange(int* pMax, int* pMin) {
    // The first fold overwrites the caller's values, so the second one gets copies of them.
    int iMax = *pMax, iMin = *pMin;
    vAggregateSeries(pMax, pMin, kszMainSeries);
    vAggregateSeries(&iMax, &iMin, kszSubSeries);
    *pMax = std::max(*pMax, iMax);
    *pMin = std::min(*pMin, iMin);
    vMakeSymmetric(pMax, pMin);
}

// ---- futures order book

void C_TickCalculate_FutureBuySell::vBind(C_Commodity* pMain, C_Commodity* pSecond) {
    (void)pSecond;
    if (!pMain) return;
    // The base bind is not called: this calculator needs a tick object of another kind and does
    // the setup itself. Existing objects are filled again on a rebind.
    m_pCommodity = pMain;
    if (!m_pCur) m_pCur = std::make_unique<N_ApKernel::C_CurStatus>();
    if (!m_pTick) m_pTick = std::make_unique<N_ApKernel::C_Tick>();
    pMain->oGetCurStatus(*m_pCur);
    pMain->oGetTick(*m_pTick, "期貨委買賣量");
    m_iReferenceField = m_pCur->iGetIndexByName("參考價");
    m_iDecimalsField = m_pCur->iGetIndexByName("小數位數");
    m_iLimitUpField = m_pCur->iGetIndexByName("漲停價");
    m_iLimitDownField = m_pCur->iGetIndexByName("跌停價");
    m_iSessionField = m_iTradeDayField = -1;
    m_iTimeField = iTickIndex(*m_pTick, "時間");
    m_iBuyOrderField = iTickIndex(*m_pTick, "累計委買筆數");
    m_iSellOrderField = iTickIndex(*m_pTick, "累計委賣筆數");
    m_iBuyQuantityField = iTickIndex(*m_pTick, "累計委買口數");
    m_iSellQuantityField = iTickIndex(*m_pTick, "累計委賣口數");
}

namespace {

// A single-precision quotient, times 100 in double, truncated; 0 below a divisor of 1.
float fQuotient(int a, int b) { return b < 1 ? 0.0f : static_cast<float>(a) / static_cast<float>(b); }
int iHundredths(float f) { return iSaturate(static_cast<double>(f) * 100.0); }

}  // namespace

// For 4 buy and 5 sell orders with 10 and 20 contracts, type 0 gives (2.5 - 4) * 100 = -150, type
// 3 gives 250 and 400, type 4 gives 50 and 80, and type 5 gives -10 and -1. An unknown type leaves
// both at 0.
void C_TickCalculate_FutureBuySell::vValues(int iType, int b, int s, int B, int S, int& rMain, int& rSub) {
    rMain = rSub = 0;
    switch (iType) {
    case 0: rMain = iSaturate((static_cast<double>(fQuotient(B, b)) - fQuotient(S, s)) * 100.0); break;
    case 1: rMain = b, rSub = s; break;
    case 2: rMain = B, rSub = S; break;
    case 3: rMain = iHundredths(fQuotient(B, b)), rSub = iHundredths(fQuotient(S, s)); break;
    case 4: rMain = iHundredths(fQuotient(B, S)), rSub = iHundredths(fQuotient(b, s)); break;
    case 5: rMain = B - S, rSub = b - s; break;
    default: break;
    }
}

void C_TickCalculate_FutureBuySell::vCalculate() {
    if (!bIsReady()) return;
    const int iKind = iType();
    auto vRead = [this, iKind](N_ApKernel::C_Tick& t, int i, T_TickPoint& a, T_TickPoint& b) {
        const N_ApKernel::C_TickRow r = t.oGetRow(i);
        int v = 0, w = 0;
        vValues(iKind, r.iGetInt32ByIndex(m_iBuyOrderField), r.iGetInt32ByIndex(m_iSellOrderField),
                r.iGetInt32ByIndex(m_iBuyQuantityField), r.iGetInt32ByIndex(m_iSellQuantityField), v, w);
        const int iTime = iChartTickTime(r, m_iTimeField);
        a = {iTime, v};
        b = {iTime, w};
        return true;
    };
    // Type 0 has a single line, so the second value that vRead delivers goes to a local and is
    // dropped.
    if (iKind == 0) {
        vAppendSeriesBy(m_pTick.get(), m_iTimeField, kszMainSeries, [&](N_ApKernel::C_Tick& t, int i, T_TickPoint& p) {
            T_TickPoint q;
            return vRead(t, i, p, q);
        });
        return;
    }
    vAppendPairs(m_pTick.get(), m_iTimeField, 0, vRead);
}

// The plain union counts zeros: 10 to 50 with 0 to 30 gives 0 to 50.
void C_TickCalculate_FutureBuySell::vUnion(int* pMax, int* pMin) {
    int iMax = *pMax, iMin = *pMin;
    vAggregateSeries(pMax, pMin, kszMainSeries);
    vAggregateSeries(&iMax, &iMin, kszSubSeries);
    *pMax = std::max(*pMax, iMax);
    *pMin = std::min(*pMin, iMin);
}

}  // namespace N_ChartGUI
