// The per-bar data of the day document read from other history files:
// futures institutional investors and large traders of the index futures,
// the market indexes' order and trade statistics, and volumes with block
// trades, matched to the bars by day, week or month.
#include "chart/view/DayDoc.h"

#include "platform/Clock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool bCodeIn(const std::string& s, std::initializer_list<const char*> l) {
    for (const char* p : l)
        if (s == p) return true;
    return false;
}

// The bar stamped at exactly the time, or null.
T_GRID_REC* pBarAt(std::vector<T_GRID_REC>& v, int64_t llTime) {
    const auto it = std::lower_bound(v.begin(), v.end(), llTime,
                                     [](const T_GRID_REC& r, int64_t t) { return static_cast<int64_t>(r.lTime) < t; });
    return it != v.end() && it->lTime == llTime ? &*it : nullptr;
}

// The first bar not earlier than the time (its index), or -1.
int iFirstBarFrom(const std::vector<T_GRID_REC>& v, int64_t llTime) {
    const auto it = std::lower_bound(v.begin(), v.end(), llTime,
                                     [](const T_GRID_REC& r, int64_t t) { return static_cast<int64_t>(r.lTime) < t; });
    return it == v.end() ? -1 : static_cast<int>(it - v.begin());
}

int64_t llDayNoon(int iDay) { return static_cast<int64_t>(iDay) * 86400 + 43200; }
int64_t llWMStamp(int iEndDay) { return static_cast<int64_t>(iEndDay) * 86400 - 43200; }

int iMonthsSince1970(int64_t llTime) {
    const N_Tek::T_CivilDate d = N_Tek::tCivilOf(llTime);
    return (d.iYear - 1970) * 12 + d.iMonth - 1;
}
int iBarWeek(int64_t llTime) { return static_cast<int>(((llTime - 43200) / 86400 + 4) / 7); }

// The period number of a bar and of a week/month record (end-day field e).
int iBarPeriod(int64_t llTime, int iWM) { return iWM == 1 ? iBarWeek(llTime) : iMonthsSince1970(llTime); }
int iRecordPeriod(int iEndDay, int iWM) {
    return iWM == 1 ? (iEndDay + 3) / 7 : iMonthsSince1970(llWMStamp(iEndDay));
}

// The second block-trade value: rounded down, in hundreds, kept to two
// decimals as its text shows them; never below 0.
float fBlockSecond(float f) {
    if (!(f > 0)) return 0;
    char sz[64];
    std::snprintf(sz, sizeof sz, "%.2f", std::floor(static_cast<double>(f)) / 100.0);
    const float r = static_cast<float>(std::strtod(sz, nullptr));
    return r < 0 ? 0 : r;
}

}  // namespace

bool C_DAY_DOC_MILD::bHasFuturesInst() const {
    return m_tFlags.bTfeFutures &&
           bCodeIn(m_oCommodity.sGetCode(), {"7000A", "7001A", "7002A", "7003A", "7009A", "7010A"});
}

bool C_DAY_DOC_MILD::bHasLargeTraders() const {
    return m_tFlags.bTfeFutures && bCodeIn(m_oCommodity.sGetCode(), {"7000A", "7001A", "7002A", "7009A", "7010A"});
}

bool C_DAY_DOC_MILD::bComputeHasBlockVolume() const {
    const C_Commodity& c = m_oCommodity;
    if (c.bIsTwiFutures() || c.bIsTfeFutures() || c.bIsIntlIndex() || c.bIsForex()) return false;
    return c.bIsKind1() || c.bIsKind2() || bIsMarketIndex() || (c.bIsKind0() && !c.bIsIntlDaily());
}

void C_DAY_DOC_MILD::vLoadFuturesInst() {
    if (m_pfnBarKey != &iDayKey || !bHasFuturesInst()) return;
    std::vector<I_DayHistorySource::T_FuturesInstRecord> v;
    if (!m_pSource->bReadFuturesInst(m_oCommodity, v)) return;
    for (const auto& r : v) {
        T_GRID_REC* b = pBarAt(m_vRecords, llDayNoon(r.m_Key));
        if (!b) continue;
        const auto a = KIV::aValuesOf(r);
        b->rField(9) = static_cast<float>(a[0]);
        b->rField(10) = static_cast<float>(a[2]);
        b->rField(11) = static_cast<float>(a[1]);
        b->rField(12) = static_cast<float>(a[3]);
        b->rField(13) = static_cast<float>(a[5]);
        b->rField(14) = static_cast<float>(a[4]);
    }
}

void C_DAY_DOC_MILD::vLoadLargeTraders() {
    if (m_pfnBarKey != &iDayKey || !bHasLargeTraders()) return;
    std::vector<I_DayHistorySource::T_LargeTraderRecord> v;
    if (!m_pSource->bReadLargeTraders(m_oCommodity, v)) return;
    for (const auto& r : v) {
        T_GRID_REC* b = pBarAt(m_vRecords, llDayNoon(r.m_Key));
        if (!b) continue;
        const auto a = KIV::aValuesOf(r);
        b->rField(15) = static_cast<float>(static_cast<int64_t>(a[0]) - a[1]);
        b->rField(16) = static_cast<float>(static_cast<int64_t>(a[2]) - a[3]);
        for (int k = 0; k < 4; ++k) b->rField(17 + k) = static_cast<float>(a[k]);
    }
}

namespace {
// Fields 21-32 of the order and trade statistics r1-r26 (indexes 0-25).
template <class Values>
void vSetOrderStat(T_GRID_REC& b, const Values& a) {
    for (int k = 0; k < 8; ++k) b.rField(21 + k) = static_cast<float>(a[10 + k]);
    b.rField(29) = static_cast<float>(a[4]);
    b.rField(30) = static_cast<float>(a[6]);
    b.rField(31) = static_cast<float>(a[7]);
    b.rField(32) = static_cast<float>(a[9]);
}
}  // namespace

void C_DAY_DOC_MILD::vLoadLinkedLongShortPower() { vLoadLongShortPower(); }

void C_DAY_DOC_MILD::vLoadLongShortPower() {
    if (m_pfnBarKey != &iDayKey || !bIsMarketIndex()) return;
    std::vector<I_DayHistorySource::T_OrderStatRecord> v;
    if (!m_pSource->bReadOrderStat(m_oCommodity.sGetCode(), v)) return;
    for (const auto& r : v)
        if (T_GRID_REC* b = pBarAt(m_vRecords, llDayNoon(static_cast<int>(r.m_Key)))) vSetOrderStat(*b, KIV::aValuesOf(r));
}

void C_DAY_DOC_MILD::vLoadBlockVolume() {
    if (!m_bHasBlockVolume || m_vRecords.empty()) return;
    // Today's block trades are not in the file yet: the bar's own volumes stand for them.
    T_GRID_REC& rLast = m_vRecords.back();
    const int64_t llNow = N_Platform::llGetUnixTime();
    if (llNow - rLast.lTime < 86400 && llNow / 86400 == rLast.lTime / 86400) {
        rLast.fVolumeBlock = rLast.fVolume;
        rLast.fVolume2Block = rLast.fVolume2;
    }
    std::vector<I_DayHistorySource::T_BlockRecord> v;
    if (!m_pSource->bReadBlockVolume(m_oCommodity.sGetCode(), v)) return;
    for (const auto& r : v) {
        T_GRID_REC* b = pBarAt(m_vRecords, llDayNoon(r.m_Key));
        if (!b) continue;
        b->fVolumeBlock = r.m_aValue[0];
        b->fVolume2Block = fBlockSecond(r.m_aValue[1]);
    }
}

namespace {
// The week/month walk: each record's bar is the first not earlier than its
// stamp; the first record past the last bar ends the reading. fn(bar index,
// record) writes the fields when the periods match.
template <class R, class Fn>
void vWalkWM(std::vector<T_GRID_REC>& vBars, const std::vector<R>& v, Fn&& fn) {
    for (const R& r : v) {
        const int i = iFirstBarFrom(vBars, llWMStamp(r.m_sEndDay));
        if (i < 0) return;
        fn(i, r);
    }
}
}  // namespace

void C_DAY_DOC_MILD::vLoadFuturesInstWM(int n, int iWM) {
    if (!bHasFuturesInst() || (iWM != 1 && iWM != 2)) return;
    std::vector<KIV::WMFutureJPRecord> v;
    if (!m_pSource->bReadFuturesInstWM(m_oCommodity, iWM == 1, v)) return;
    if (n < 1) n = 1;
    vWalkWM(m_vRecords, v, [&](int i, const KIV::WMFutureJPRecord& r) {
        T_GRID_REC& b = m_vRecords[static_cast<size_t>(i)];
        const int p = iBarPeriod(b.lTime, iWM), q = iRecordPeriod(r.m_sEndDay, iWM);
        // One of the n periods that end with the bar's.
        if (q > p || q <= p - n) return;
        const auto a = KIV::aValuesOf(r);
        b.rField(9) += static_cast<float>(a[0]);
        b.rField(10) += static_cast<float>(a[2]);
        b.rField(11) += static_cast<float>(a[1]);
        b.rField(12) = static_cast<float>(a[3]);
        b.rField(13) = static_cast<float>(a[5]);
        b.rField(14) = static_cast<float>(a[4]);
    });
}

void C_DAY_DOC_MILD::vLoadLargeTradersWM(int n, int iWM) {
    if (!bHasLargeTraders() || (iWM != 1 && iWM != 2)) return;
    std::vector<KIV::WMFutureTOPJPRecord> v;
    if (!m_pSource->bReadLargeTradersWM(m_oCommodity, iWM == 1, v)) return;
    if (n < 1) n = 1;
    vWalkWM(m_vRecords, v, [&](int i, const KIV::WMFutureTOPJPRecord& r) {
        T_GRID_REC& b = m_vRecords[static_cast<size_t>(i)];
        const int p = iBarPeriod(b.lTime, iWM), q = iRecordPeriod(r.m_sEndDay, iWM);
        if (q > p || q <= p - n) return;
        const auto a = KIV::aValuesOf(r);
        for (int k = 0; k < 4; ++k) b.rField(17 + k) += static_cast<float>(a[k]);
        b.rField(15) = static_cast<float>(static_cast<int64_t>(a[0]) - a[1]);
        b.rField(16) = static_cast<float>(static_cast<int64_t>(a[2]) - a[3]);
    });
}

void C_DAY_DOC_MILD::vLoadBlockVolumeWM(int iWM) {
    if (!m_bHasBlockVolume || (iWM != 1 && iWM != 2)) return;
    std::vector<KIV::WMBigVolRecord> v;
    if (!m_pSource->bReadBlockVolumeWM(m_oCommodity.sGetCode(), iWM == 1, v)) return;
    vWalkWM(m_vRecords, v, [&](int i, const KIV::WMBigVolRecord& r) {
        T_GRID_REC& b = m_vRecords[static_cast<size_t>(i)];
        if (iBarPeriod(b.lTime, iWM) != iRecordPeriod(r.m_sEndDay, iWM)) return;
        b.fVolumeBlock = r.m_aValue[0];
        b.fVolume2Block = fBlockSecond(r.m_aValue[1]);
    });
}

void C_DAY_DOC_MILD::vLoadLongShortPowerWM(int iWM) {
    if (!bIsMarketIndex() || (iWM != 1 && iWM != 2)) return;
    std::vector<KIV::WMIndexRecord> v;
    if (!m_pSource->bReadOrderStatWM(m_oCommodity.sGetCode(), iWM == 1, v)) return;
    // The week/month file keeps these values as floats: copied as they are.
    vWalkWM(m_vRecords, v, [&](int i, const KIV::WMIndexRecord& r) {
        T_GRID_REC& b = m_vRecords[static_cast<size_t>(i)];
        if (iBarPeriod(b.lTime, iWM) == iRecordPeriod(r.m_sEndDay, iWM)) vSetOrderStat(b, KIV::aValuesOf(r));
    });
}
