// The raw-data interface: registration, the alignment index, the aligned
// reads, the bar search and the stream form of the series list and index.
#include "formula/data/RawDataInterface.h"

#include "formula/data/TarnGetRTData.h"

#include "formula/data/SeriesFields.h"
#include "foundation/DataSetStream.h"
#include "foundation/LittleEndian.h"
#include "shell/ShellTrace.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <istream>
#include <ostream>

namespace N_FormulaData {

namespace {

// Leads the list, each series block and each axis block. The index that follows them carries no
// tag.
constexpr uint8_t kRawStreamTag = 0x8A;

// Series of these two kinds hold their times in minutes and the others in days, which is why the
// callers divide by 1440 before they compare across the two.
bool bRawIsIntraday(int iKind) { return iKind == PERIOD_MIN1 || iKind == PERIOD_MIN5; }

// Week key for kind 4, month key for kind 5, the value itself otherwise.
int32_t iRawPeriodKey(int32_t iValue, int iKind) {
    // Week and month keys are taken from a day count, so a minute value has to be divided by 1440
    // before it comes here.
    if (iKind == PERIOD_WEEK) return iWeekKey(iValue);
    if (iKind == PERIOD_MONTH) return iMonthKey(iValue);
    return iValue;
}

T_PeriodPair tRawPairOf(const T_RawSeries& r) { return {r.tHead.wPeriodKind, r.tHead.wMultiplier}; }

// ---- stream helpers -----------------------------------------------------

void vRawPut8(std::ostream& s, uint8_t b) { s.put(static_cast<char>(b)); }
// These writers fix the byte order as little-endian whatever the host, and C_RawStreamIn decodes
// the same way.
void vRawPut16(std::ostream& s, int16_t v) {
    char a[2];
    N_LittleEndian::vPutI16(a, 0, v);
    s.write(a, 2);
}
void vRawPut32(std::ostream& s, int32_t v) {
    char a[4];
    N_LittleEndian::vPutI32(a, 0, v);
    s.write(a, 4);
}
// The bit pattern is written, not a number text, so each double comes back exactly, NaN included.
void vRawPutDouble(std::ostream& s, double d) {
    uint64_t u;
    std::memcpy(&u, &d, 8);
    char a[8];
    N_LittleEndian::vPut64(a, 0, u);
    s.write(a, 8);
}

// Bounded reads: every count is checked against the bytes left when the
// stream can tell, and bulk reads go through vReadBytes in bounded steps.
class C_RawStreamIn {
public:
    // A negative m_iLeft stands for a stream that cannot tell its length. bFits then passes every
    // count that is not negative, and a short read is noticed only in bBytes.
    explicit C_RawStreamIn(std::istream& s) : m_s(s), m_iLeft(iRemainingInput(s)) {}
    bool bOk() const { return m_bOk; }
    // Returns false so that it can close a condition, as in "x == iWant || bFail()". The failure
    // sticks: every later bBytes, and so every later read, fails as well.
    bool bFail() {
        m_bOk = false;
        return false;
    }
    bool bFits(int64_t iBytes) const { return iBytes >= 0 && (m_iLeft < 0 || iBytes <= m_iLeft); }
    // The one place that takes bytes from the stream. The vector is cleared first, so after a
    // failed check or a count of 0 it holds nothing of the block before.
    bool bBytes(int64_t iCount, std::vector<uint8_t>& v) {
        v.clear();
        if (!m_bOk || !bFits(iCount)) return bFail();
        if (iCount == 0) return true;
        vReadBytes(m_s, iCount, v);
        if (!m_s || static_cast<int64_t>(v.size()) != iCount) return bFail();
        if (m_iLeft >= 0) m_iLeft -= iCount;
        return true;
    }
    bool bU8(uint8_t& b) {
        std::vector<uint8_t> v;
        if (!bBytes(1, v)) return false;
        b = v[0];
        return true;
    }
    bool bI16(int16_t& x) {
        std::vector<uint8_t> v;
        if (!bBytes(2, v)) return false;
        x = N_LittleEndian::i16(v.data());
        return true;
    }
    bool bI32(int32_t& x) {
        std::vector<uint8_t> v;
        if (!bBytes(4, v)) return false;
        x = N_LittleEndian::i32(v.data());
        return true;
    }
    // The number is consumed even when it differs, but a mismatch fails the whole reader, so
    // nothing reads on from there.
    bool bExpect(int32_t iWant) {
        int32_t x = 0;
        return bI32(x) && (x == iWant || bFail());
    }
    bool bTag() {
        uint8_t b = 0;
        return bU8(b) && (b == kRawStreamTag || bFail());
    }
    // An element size: 0 only with no elements, else exactly iSize.
    bool bElementSize(int32_t iGiven, int32_t iCount, int32_t iSize) {
        // Negative counts end here, which is what lets the readers cast a count to size_t
        // afterwards.
        if (iCount < 0) return bFail();
        if (iCount == 0) return iGiven == 0 || iGiven == iSize || bFail();
        return iGiven == iSize || bFail();
    }

private:
    std::istream& m_s;
    int64_t m_iLeft;
    bool m_bOk = true;
};

// Reads one series block in the order Write puts it: tag, seven numbers, head, values, parameters,
// times. The times come last although their size and count stand before those of the parameters.
bool bReadRawSeries(C_RawStreamIn& in, T_RawSeries& r) {
    int32_t iFixed, iValSize, iValCount, iTimeSize, iTimeCount, iParSize, iParCount;
    if (!in.bTag() || !in.bI32(iFixed) || !in.bI32(iValSize) || !in.bI32(iValCount) || !in.bI32(iTimeSize) ||
        !in.bI32(iTimeCount) || !in.bI32(iParSize) || !in.bI32(iParCount))
        return false;
    // The head is copied as raw memory below, so any size other than that of this program's
    // structure would put fields in the wrong places.
    if (iFixed != static_cast<int32_t>(sizeof(T_RawSeriesHead))) return in.bFail();
    if (!in.bElementSize(iValSize, iValCount, 8) || !in.bElementSize(iTimeSize, iTimeCount, 4) ||
        !in.bElementSize(iParSize, iParCount, 8))
        return false;
    // All three arrays and the head are weighed together before anything is allocated. For 100
    // values, 2 parameters and 100 times that is 800 + 16 + 400 bytes plus the head. The sums are
    // done in 64 bits because a 32-bit count times 8 can overflow.
    if (!in.bFits(int64_t{iValCount} * 8 + int64_t{iParCount} * 8 + int64_t{iTimeCount} * 4 + iFixed))
        return in.bFail();
    std::vector<uint8_t> v;
    if (!in.bBytes(iFixed, v)) return false;
    T_RawSeriesHead h;
    std::memcpy(&h, v.data(), sizeof h);
    r.vReset();
    std::memcpy(&r.tHead, &h, sizeof h);
    // Texts as the interface keeps them: terminated and zero-filled.
    r.vSetStockID(std::string(h.szStockID, strnlen(h.szStockID, sizeof h.szStockID)).c_str());
    r.vSetFieldName(std::string(h.szFieldName, strnlen(h.szFieldName, sizeof h.szFieldName)).c_str());
    if (!in.bBytes(int64_t{iValCount} * 8, v)) return false;
    r.vValues.resize(static_cast<size_t>(iValCount));
    for (int32_t i = 0; i < iValCount; ++i) {
        const uint64_t u = N_LittleEndian::u64(v.data(), i * 8);
        std::memcpy(&r.vValues[static_cast<size_t>(i)], &u, 8);
    }
    if (!in.bBytes(int64_t{iParCount} * 8, v)) return false;
    // Whatever count the block gives is taken here; bRawConsistent later refuses a series that
    // does not hold exactly kParameterCount parameters.
    r.vParameters.resize(static_cast<size_t>(iParCount));
    for (int32_t i = 0; i < iParCount; ++i) {
        const uint64_t u = N_LittleEndian::u64(v.data(), i * 8);
        std::memcpy(&r.vParameters[static_cast<size_t>(i)], &u, 8);
    }
    if (!in.bBytes(int64_t{iTimeCount} * 4, v)) return false;
    r.vTimes.resize(static_cast<size_t>(iTimeCount));
    for (int32_t i = 0; i < iTimeCount; ++i) r.vTimes[static_cast<size_t>(i)] = N_LittleEndian::i32(v.data(), i * 4);
    return true;
}

// The header length covers the count, kind and multiplier, 4 + 2 + 2 = 8 bytes, but not the tag
// and the element size before them. A stream that gives 12 has 4 more bytes dropped before the map
// starts.
bool bReadRawAxis(C_RawStreamIn& in, int32_t iAxisHeader, T_PeriodAxis& a) {
    int32_t iElemSize, iCount;
    if (!in.bTag() || !in.bI32(iElemSize) || !in.bI32(iCount) || !in.bI16(a.nPeriodKind) ||
        !in.bI16(a.nMultiplier))
        return false;
    std::vector<uint8_t> v;
    // A longer axis header: its unknown part is skipped.
    if (!in.bBytes(iAxisHeader - 8, v)) return false;
    if (!in.bElementSize(iElemSize, iCount, 4)) return false;
    if (!in.bBytes(int64_t{iCount} * 4, v)) return false;
    a.vMap.resize(static_cast<size_t>(iCount));
    for (int32_t i = 0; i < iCount; ++i) a.vMap[static_cast<size_t>(i)] = N_LittleEndian::i32(v.data(), i * 4);
    return true;
}

bool bReadRawList(C_RawStreamIn& in, T_RawSeriesList& l) {
    int32_t iSeries, iAxes, iAxisHeader;
    // The 16 and 28 have to be the very numbers Write puts, while the axis header length is read
    // as a variable and may be longer than the 8 written today.
    if (!in.bTag() || !in.bExpect(16) || !in.bI32(iSeries) || !in.bI32(iAxes) || !in.bExpect(28) ||
        !in.bI32(iAxisHeader))
        return false;
    // An axis header below 8 would give bReadRawAxis a negative number of bytes to skip.
    if (iSeries < 0 || iAxes < 0 || iAxisHeader < 8) return in.bFail();
    // Each series block holds at least 101 bytes, each axis block 13.
    if (!in.bFits(int64_t{iSeries} * 101 + int64_t{iAxes} * (int64_t{5} + iAxisHeader))) return in.bFail();
    // Sized only after the check above. A damaged count of 1,000,000 series asks for 101,000,000
    // bytes still in the stream and so fails before it allocates, provided the stream can tell its
    // length.
    l.vSeries.resize(static_cast<size_t>(iSeries));
    for (auto& r : l.vSeries)
        if (!bReadRawSeries(in, r)) return false;
    l.vAxes.resize(static_cast<size_t>(iAxes));
    for (auto& a : l.vAxes)
        if (!bReadRawAxis(in, iAxisHeader, a)) return false;
    return true;
}

// Reads the index that follows the list: ten fixed fields, the trim table, then the map from
// period pair to axis. The positions it holds are not checked here but in bRawConsistent, which
// has the list at hand.
bool bReadRawIndex(C_RawStreamIn& in, T_BarAlignIndex& x) {
    int32_t n, iTrimSize, m, iEntrySize;
    if (!in.bExpect(20) || !in.bExpect(12) || !in.bI32(n) || !in.bI32(iTrimSize) || !in.bI32(m) ||
        !in.bI32(iEntrySize))
        return false;
    // The entry loop decodes bytes 0 to 11 of each entry, so a shorter entry cannot be accepted.
    if (!in.bElementSize(iTrimSize, n, 4) || m < 0 || iEntrySize < 12) return in.bFail();
    int16_t nKind, nMult;
    if (!in.bI16(nKind) || !in.bI16(nMult) || !in.bI32(x.iBaseSeries) || !in.bI32(x.iFirstBaseBar)) return false;
    x.wFinestKind = static_cast<uint16_t>(nKind);
    x.wFinestMultiplier = static_cast<uint16_t>(nMult);
    if (!in.bFits(int64_t{n} * 4 + int64_t{m} * iEntrySize)) return in.bFail();
    std::vector<uint8_t> v;
    if (!in.bBytes(int64_t{n} * 4, v)) return false;
    x.vTrim.resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) x.vTrim[static_cast<size_t>(i)] = N_LittleEndian::i32(v.data(), i * 4);
    for (int32_t i = 0; i < m; ++i) {
        if (!in.bBytes(iEntrySize, v)) return false;  // a longer entry: the rest skipped
        const T_PeriodPair k{N_LittleEndian::u16(v.data(), 0), N_LittleEndian::u16(v.data(), 2)};
        // Bytes 4 to 7 give the axis position and 8 to 11 the first series of the pair. A pair
        // that occurs twice keeps its later entry.
        x.mapAxes[k] = {N_LittleEndian::i32(v.data(), 4), N_LittleEndian::i32(v.data(), 8)};
    }
    return true;
}

// What was read must hang together, so that no later read leaves a vector:
// every index names an existing series or axis of the same pair, and every
// map value lies inside the series it points into.
bool bRawConsistent(const T_RawSeriesList& l, const T_BarAlignIndex& x) {
    const int32_t nSeries = static_cast<int32_t>(l.vSeries.size());
    const int32_t nAxes = static_cast<int32_t>(l.vAxes.size());
    // An empty trim table passes, since Write produces one for series that were added but not yet
    // loaded. bMapBase then refuses to map until the table and the series list have the same
    // length.
    if (!x.vTrim.empty() && static_cast<int32_t>(x.vTrim.size()) != nSeries) return false;
    // A base series of -1 is allowed and means there is none, as in an empty list.
    if (x.iBaseSeries < -1 || x.iBaseSeries >= nSeries || x.iFirstBaseBar < 0) return false;
    for (const auto& r : l.vSeries)
        if (r.vParameters.size() != T_RawSeries::kParameterCount) return false;
    for (int32_t t : x.vTrim)
        if (t < 0) return false;
    std::vector<bool> vSeen(static_cast<size_t>(nAxes), false);
    for (const auto& [k, v] : x.mapAxes) {
        const auto [iAxis, iFirst] = v;
        if (iAxis < 0 || iAxis >= nAxes || iFirst < 0 || iFirst >= nSeries) return false;
        const T_PeriodAxis& a = l.vAxes[static_cast<size_t>(iAxis)];
        const T_RawSeries& r = l.vSeries[static_cast<size_t>(iFirst)];
        if (static_cast<uint16_t>(a.nPeriodKind) != k.first || static_cast<uint16_t>(a.nMultiplier) != k.second ||
            tRawPairOf(r) != k || vSeen[static_cast<size_t>(iAxis)])
            return false;
        vSeen[static_cast<size_t>(iAxis)] = true;
        // Map values count from the first bar ever loaded, trimmed bars included. With 10 bars
        // trimmed and 50 times held, values from -1 to 59 pass; those from 0 to 9 point at dropped
        // bars and are turned away later by bMapBase.
        const int64_t iHeld = int64_t{x.vTrim.empty() ? 0 : x.vTrim[static_cast<size_t>(iFirst)]} +
                              static_cast<int64_t>(r.vTimes.size());
        for (int32_t e : a.vMap)
            if (e < -1 || e >= iHeld) return false;
    }
    return true;
}

}  // namespace

// ---- the interface -------------------------------------------------------

I_RawDataInterface::I_RawDataInterface(std::unique_ptr<I_RawDataSource> pSource)
    : m_pSource(pSource ? std::move(pSource) : pNewRawDataSource()) {}

I_RawDataInterface::~I_RawDataInterface() { vClearSeries(); }

// Only registers the series; its data comes with bLoad. A series added after a load has no trim
// entry, and as the table is then shorter than the list, bMapBase fails for the older series too
// until bLoad runs again.
bool I_RawDataInterface::bAddSeries(const char* pszStockID, const char* pszField, int32_t iPeriodKind,
                                    int32_t iMultiplier, const std::vector<double>* pParameters) {
    // The low 16 bits are what is tested and stored: -1 becomes 65535 and is refused, as are 0 and
    // 8.
    const uint16_t wKind = static_cast<uint16_t>(iPeriodKind);
    if (!pszField || !bIsSeriesName(pszField) || wKind < 1 || wKind > 7) return false;
    T_RawSeries r;
    r.vSetStockID(pszStockID);
    r.vSetFieldName(pszField);
    r.tHead.wFieldCode = static_cast<uint16_t>(iSeriesFieldCode(pszField));
    r.tHead.wPeriodKind = wKind;
    r.vSetMultiplier(static_cast<uint16_t>(iMultiplier));
    // Parameters beyond kParameterCount are ignored, and places the caller gives no value for keep
    // what a new T_RawSeries holds.
    if (pParameters)
        for (size_t i = 0; i < T_RawSeries::kParameterCount && i < pParameters->size(); ++i)
            r.vParameters[i] = (*pParameters)[i];
    m_tList.vSeries.push_back(std::move(r));
    return true;
}

// Gives each series a trim of 0 and each distinct pair one axis, with the first series of the pair
// to supply its times. Kinds 3, 1, 3 with multiplier 1 give axis 0 from series 0, axis 1 from
// series 1, and base series 1. The axis list must be empty beforehand, because an axis is numbered
// by the length of that list.
void I_RawDataInterface::vBuildIndex() {
    // A second load without clearing would otherwise leave a trim table
    // longer than the series list and fail every mapping after it.
    m_tIndex.vClear();
    for (int32_t i = 0; i < iSeriesCount(); ++i) {
        const T_PeriodPair p = tRawPairOf(m_tList.vSeries[static_cast<size_t>(i)]);
        const T_PeriodPair finest{m_tIndex.wFinestKind, m_tIndex.wFinestMultiplier};
        // The comparison is strict, so among series of the same finest pair the first one stays
        // the base.
        if (i == 0 || p < finest) {
            m_tIndex.wFinestKind = p.first;
            m_tIndex.wFinestMultiplier = p.second;
            m_tIndex.iBaseSeries = i;
        }
        m_tIndex.vTrim.push_back(0);
        if (!m_tIndex.mapAxes.count(p)) {
            T_PeriodAxis a;
            a.nPeriodKind = static_cast<int16_t>(p.first);
            a.nMultiplier = static_cast<int16_t>(p.second);
            m_tIndex.mapAxes[p] = {static_cast<int32_t>(m_tList.vAxes.size()), i};
            m_tList.vAxes.push_back(std::move(a));
        }
    }
    m_tIndex.iFirstBaseBar = 0;
}

// An empty list counts as loaded. Otherwise the order matters: the old axes go before vBuildIndex
// numbers new ones, and the source fills the times before bAlign reads them.
bool I_RawDataInterface::bLoad() {
    if (m_tList.vSeries.empty()) return true;
    m_tList.vAxes.clear();
    vBuildIndex();
    m_pSource->vLoadAll(m_tList.vSeries);
    return bAlign(false);
}

// Keeps the index and the trim table of the last load and rebuilds only the axis maps from the
// refreshed times.
bool I_RawDataInterface::bRefreshAll() {
    m_pSource->vRefreshSeries(m_tList.vSeries);
    return bAlign(true);
}

// A series finds its axis through its period pair, so series of the same pair share one map. Null
// means the pair has no entry, as with a new pair added since the last load. The pointer goes
// stale once the axis list is changed.
const T_PeriodAxis* I_RawDataInterface::pAxisOf(const T_RawSeries& r) const {
    const auto it = m_tIndex.mapAxes.find(tRawPairOf(r));
    if (it == m_tIndex.mapAxes.end()) return nullptr;
    const int32_t a = it->second.first;
    if (a < 0 || static_cast<size_t>(a) >= m_tList.vAxes.size()) return nullptr;
    return &m_tList.vAxes[static_cast<size_t>(a)];
}

// Gives each axis one map entry per base bar: the last bar of that axis whose period is not later
// than the base bar's. It fails when there is no base series or no axis, or when an axis has no
// usable index entry.
bool I_RawDataInterface::bAlign(bool bKeepNumbering) {
    if (!bValidSeries(m_tIndex.iBaseSeries) || m_tList.vAxes.empty()) return false;
    const T_RawSeries& rBase = m_tList.vSeries[static_cast<size_t>(m_tIndex.iBaseSeries)];
    const T_PeriodAxis* pBaseAxis = pAxisOf(rBase);
    // After bTrim has dropped 10 base bars the base axis begins with 10. A refresh goes on
    // numbering from there, so base bar numbers still agree with iFirstBaseBar, whereas a full
    // load starts again at 0.
    const int32_t iStart = bKeepNumbering && pBaseAxis && !pBaseAxis->vMap.empty() ? pBaseAxis->vMap.front() : 0;
    const int iBaseKind = rBase.tHead.wPeriodKind;
    for (T_PeriodAxis& a : m_tList.vAxes) {
        const auto it = m_tIndex.mapAxes.find(
            {static_cast<uint16_t>(a.nPeriodKind), static_cast<uint16_t>(a.nMultiplier)});
        if (it == m_tIndex.mapAxes.end() || !bValidSeries(it->second.second)) return false;
        const int32_t iFirst = it->second.second;
        const T_RawSeries& r = m_tList.vSeries[static_cast<size_t>(iFirst)];
        a.vMap.clear();
        const int iKind = static_cast<uint16_t>(a.nPeriodKind);
        const bool bBothIntraday = bRawIsIntraday(iBaseKind) && bRawIsIntraday(iKind);
        // Two minute kinds are compared in minutes. When only one side is a minute kind, that side
        // is cut down to days, so both sides are in one unit before the week or month key is
        // taken.
        const int32_t iBaseDiv = !bBothIntraday && bRawIsIntraday(iBaseKind) ? 1440 : 1;
        const int32_t iAxisDiv = !bBothIntraday && bRawIsIntraday(iKind) ? 1440 : 1;
        // The base series maps onto itself bar for bar. After vBuildIndex it is also the first
        // series of its pair, so comparing the two positions is enough to recognise the base axis.
        if (iFirst == m_tIndex.iBaseSeries) {
            a.vMap.reserve(rBase.vTimes.size());
            for (size_t i = 0; i < rBase.vTimes.size(); ++i) a.vMap.push_back(iStart + static_cast<int32_t>(i));
            continue;
        }
        const std::vector<int32_t>& vt = r.vTimes;
        const size_t n = vt.size();
        a.vMap.reserve(rBase.vTimes.size());
        // Kept outside the loop and moved only forward, so the axis is walked at most once for all
        // base bars. This relies on both time lists being in ascending order.
        size_t cur = 0;
        bool bSought = false;
        for (int32_t tBase : rBase.vTimes) {
            // For a base minute of 144540 and a day axis the key is 144540 / 1440 = 100. If the
            // axis holds days 98, 99 and 101, the entry is bar 1, the day 99.
            const int32_t g = iRawPeriodKey(tBase / iBaseDiv, iKind);
            // A base bar earlier than the whole axis still gets an entry, because the maps are
            // indexed by base bar. The test of n keeps vt[0] from being read on an empty axis.
            if (n == 0 || iRawPeriodKey(vt[0] / iAxisDiv, iKind) > g) {
                a.vMap.push_back(kNoIndex);
                continue;
            }
            if (!bSought) {
                // The first mapped bar by bisection: a base series of few
                // bars on a long day axis does not walk the whole axis.
                const auto it = std::partition_point(vt.begin(), vt.end(), [&](int32_t t) {
                    return iRawPeriodKey(t / iAxisDiv, iKind) <= g;
                });
                // The first axis bar passed the test above, so the bisection ends at 1 or later
                // and the subtraction cannot go below 0.
                cur = static_cast<size_t>(it - vt.begin()) - 1;
                bSought = true;
            }
            while (cur + 1 < n && iRawPeriodKey(vt[cur + 1] / iAxisDiv, iKind) <= g) ++cur;
            a.vMap.push_back(iStart + static_cast<int32_t>(cur));
        }
    }
    return true;
}

// The number counts trimmed bars as well: 50 bars loaded and 10 trimmed still give 49. An empty
// axis gives kNoIndex, a base series without an axis gives 0.
int32_t I_RawDataInterface::iLastBar() {
    if (!bValidSeries(m_tIndex.iBaseSeries)) return kNoIndex;
    const T_PeriodAxis* a = pAxisOf(m_tList.vSeries[static_cast<size_t>(m_tIndex.iBaseSeries)]);
    if (!a) return 0;
    return a->vMap.empty() ? kNoIndex : a->vMap.back();
}

// Gives the bar to which the last base bar maps, which can be earlier than the last bar the series
// itself holds.
int32_t I_RawDataInterface::iLastBarOf(int32_t iPeriodKind, int32_t iMultiplier) {
    const T_PeriodPair p{static_cast<uint16_t>(iPeriodKind), static_cast<uint16_t>(iMultiplier)};
    for (const T_RawSeries& r : m_tList.vSeries) {
        if (tRawPairOf(r) != p) continue;
        const T_PeriodAxis* a = pAxisOf(r);
        if (!a) return 0;
        return a->vMap.empty() ? kNoIndex : a->vMap.back();
    }
    return kNoIndex;
}

int32_t I_RawDataInterface::iLastHistoryBar() {
    if (!bValidSeries(m_tIndex.iBaseSeries)) return kNoIndex;
    return m_tList.vSeries[static_cast<size_t>(m_tIndex.iBaseSeries)].tHead.iLastHistoryBar;
}

// Asks the source series by series and stops at the first yes. Nothing is read in here;
// bRefreshAll does that.
bool I_RawDataInterface::bAnyNewData() {
    for (const T_RawSeries& r : m_tList.vSeries)
        if (m_pSource->bHasNewRealTime(r)) return true;
    return false;
}

// Drops bars from the front of each series, one count per series. With 100 values and a count of
// 30, 70 remain and iFirstBarHeld is 30, so bar 45 now sits at place 15. A list of counts of the
// wrong length changes nothing.
bool I_RawDataInterface::bTrim(const std::vector<int32_t>& vCounts) {
    if (vCounts.size() != m_tList.vSeries.size()) return false;
    std::vector<int32_t> vKept(vCounts.size(), 0);
    for (size_t j = 0; j < vCounts.size(); ++j) {
        // A count of 0 or less (the callers pass -1 for a series they did
        // not read) leaves the series as it is.
        const int32_t n = vCounts[j];
        if (n <= 0) continue;
        vKept[j] = n;
        T_RawSeries& r = m_tList.vSeries[j];
        if (static_cast<size_t>(n) < r.vValues.size()) {
            r.vValues.erase(r.vValues.begin(), r.vValues.begin() + n);
            // The times can be fewer than the values, and erasing past the end of a vector is
            // undefined, hence the smaller of the two.
            r.vTimes.erase(r.vTimes.begin(), r.vTimes.begin() + std::min<size_t>(static_cast<size_t>(n), r.vTimes.size()));
            r.tHead.iFirstBarHeld = n;
        } else {
            r.vValues.clear();
            r.vTimes.clear();
        }
    }
    m_tIndex.vTrim = vKept;
    if (!bValidSeries(m_tIndex.iBaseSeries)) return false;
    const int32_t nBase = vKept[static_cast<size_t>(m_tIndex.iBaseSeries)];
    m_tIndex.iFirstBaseBar = nBase;
    // Each map loses as many entries as the base lost bars, so that its first entry again belongs
    // to base bar iFirstBaseBar. The entries keep their untrimmed numbers; bMapBase takes off the
    // series' own trim.
    if (nBase > 0)
        for (T_PeriodAxis& a : m_tList.vAxes)
            a.vMap.erase(a.vMap.begin(), a.vMap.begin() + std::min<size_t>(static_cast<size_t>(nBase), a.vMap.size()));
    return true;
}

// Finds the bar of a series that belongs to a base bar. False means it cannot be answered; true
// with kNoIndex means the series had not begun by then. With a first base bar of 10, base bar 12
// reads entry 2. If that is 45 and the series' trim is 30, the result is 15 with bAdjust, a place
// in the vectors, or 45 without, a bar number.
bool I_RawDataInterface::bMapBase(int32_t iSeries, int32_t iBaseBar, bool bAdjust, int32_t& rOut) const {
    rOut = kNoIndex;
    if (iBaseBar < m_tIndex.iFirstBaseBar || m_tIndex.vTrim.size() != m_tList.vSeries.size() ||
        !bValidSeries(iSeries))
        return false;
    const T_PeriodAxis* a = pAxisOf(m_tList.vSeries[static_cast<size_t>(iSeries)]);
    if (!a || a->vMap.empty()) return false;
    const int64_t i = int64_t{iBaseBar} - m_tIndex.iFirstBaseBar;
    if (i >= static_cast<int64_t>(a->vMap.size())) return false;
    const int32_t m = a->vMap[static_cast<size_t>(i)];
    if (m == kNoIndex) return true;
    const int32_t t = m_tIndex.vTrim[static_cast<size_t>(iSeries)];
    // The series had a bar here, but bTrim dropped it, so this is a failure and not a missing bar.
    if (m < t) return false;
    rOut = bAdjust ? m - t : m;
    return true;
}

// The result is never null: no bar gives m_dNoValue, a series without values m_dNoData. A mapped
// place of 15 and iBack 3 read value 12. A place beyond the values gives the last one, as the maps
// are built from the times and these can outnumber the values.
const double* I_RawDataInterface::pValueAligned(int32_t iSeries, int32_t iBaseBar, int32_t iBack) {
    int32_t m;
    if (!bMapBase(iSeries, iBaseBar, true, m) || m == kNoIndex || m < iBack) return &m_dNoValue;
    const std::vector<double>& v = m_tList.vSeries[static_cast<size_t>(iSeries)].vValues;
    if (v.empty()) return &m_dNoData;
    const size_t k = static_cast<size_t>(m - iBack);
    return k < v.size() ? &v[k] : &v.back();
}

// Takes a bar number of the series itself, as iMapToSeries returns it, and subtracts the trimmed
// part here. Bar 45 with iBack 5 and a first held bar of 30 reads place 10. A bar before the held
// ones gives m_dNoValue, one after them the last value.
const double* I_RawDataInterface::pValueAt(int32_t iSeries, int32_t iBar, int32_t iBack) {
    if (!bValidSeries(iSeries) || iBar < iBack) return &m_dNoValue;
    const T_RawSeries& r = m_tList.vSeries[static_cast<size_t>(iSeries)];
    const int64_t k = int64_t{iBar} - iBack - r.tHead.iFirstBarHeld;
    if (k < 0) return &m_dNoValue;
    if (r.vValues.empty()) return &m_dNoData;
    return static_cast<size_t>(k) < r.vValues.size() ? &r.vValues[static_cast<size_t>(k)] : &r.vValues.back();
}

// Lends out the stored values: p[k] is bar iFirst + k. The pointer lasts only until the series is
// trimmed, refreshed, loaded or cleared. On false the outputs are left untouched.
bool I_RawDataInterface::bHeldValues(int32_t iSeries, const double*& p, int32_t& iFirst, int32_t& n) {
    if (!bValidSeries(iSeries)) return false;
    const T_RawSeries& r = m_tList.vSeries[static_cast<size_t>(iSeries)];
    if (r.vValues.empty() || r.vValues.size() > static_cast<size_t>(INT32_MAX)) return false;
    p = r.vValues.data(), iFirst = r.tHead.iFirstBarHeld, n = static_cast<int32_t>(r.vValues.size());
    return true;
}

// An unknown series gives an empty vector instead of null. Place 0 is the first held bar, which
// after bTrim is no longer bar 0.
const std::vector<double>* I_RawDataInterface::pValues(int32_t iSeries) {
    return bValidSeries(iSeries) ? &m_tList.vSeries[static_cast<size_t>(iSeries)].vValues : &m_vNoValues;
}

const std::vector<int32_t>* I_RawDataInterface::pTimes(int32_t iSeries) {
    return bValidSeries(iSeries) ? &m_tList.vSeries[static_cast<size_t>(iSeries)].vTimes : &m_vNoTimes;
}

// Answers from the first series of the pair, the same one whose times bAlign used for the axis.
const std::vector<int32_t>* I_RawDataInterface::pTimesOf(int32_t iPeriodKind, int32_t iMultiplier) {
    const T_PeriodPair p{static_cast<uint16_t>(iPeriodKind), static_cast<uint16_t>(iMultiplier)};
    for (const T_RawSeries& r : m_tList.vSeries)
        if (tRawPairOf(r) == p) return &r.vTimes;
    return &m_vNoTimes;
}

// Needs no series, only the pair, and gives a bar number that still counts trimmed bars. An
// unknown pair, a base bar outside the map and a missing bar all come back as kNoIndex.
int32_t I_RawDataInterface::iMapToPeriod(int32_t iPeriodKind, int32_t iMultiplier, int32_t iBaseBar) {
    if (iBaseBar < m_tIndex.iFirstBaseBar || m_tList.vAxes.empty()) return kNoIndex;
    const auto it =
        m_tIndex.mapAxes.find({static_cast<uint16_t>(iPeriodKind), static_cast<uint16_t>(iMultiplier)});
    if (it == m_tIndex.mapAxes.end()) return kNoIndex;
    const int32_t iAxis = it->second.first;
    if (iAxis < 0 || iAxis >= iPeriodCount()) return kNoIndex;
    const std::vector<int32_t>& vMap = m_tList.vAxes[static_cast<size_t>(iAxis)].vMap;
    const int64_t i = int64_t{iBaseBar} - m_tIndex.iFirstBaseBar;
    if (i >= static_cast<int64_t>(vMap.size())) return kNoIndex;
    const int32_t m = vMap[static_cast<size_t>(i)];
    // The trim entry looked at is the one at the axis' position.
    const int32_t t =
        static_cast<size_t>(iAxis) < m_tIndex.vTrim.size() ? m_tIndex.vTrim[static_cast<size_t>(iAxis)] : 0;
    return m < t ? kNoIndex : m;
}

// Folds bMapBase's failure and its "no bar yet" into one kNoIndex. The trim is left in the number
// because pValueAt subtracts it itself.
int32_t I_RawDataInterface::iMapToSeries(int32_t iSeries, int32_t iBaseBar) {
    int32_t m;
    return bMapBase(iSeries, iBaseBar, false, m) ? m : kNoIndex;
}

void I_RawDataInterface::vValuesAcross(int32_t iSeries, int32_t iFromBase, int32_t nBars, int32_t iBack,
                                       double* pOut) {
    // The base class's loop without a virtual call a bar.
    for (int32_t i = 0; i < nBars; ++i) {
        // The qualified names bind to this class, so a derived class that overrides iMapToSeries
        // or pValueAt has to override this loop too. Bars without a mapping come out as 0.0, not
        // as m_dNoValue.
        const int32_t iBar = I_RawDataInterface::iMapToSeries(iSeries, iFromBase + i);
        pOut[i] = iBar < 0 ? 0.0 : *I_RawDataInterface::pValueAt(iSeries, iBar, iBack);
    }
}

// bMapBase's checks of the series and its axis once, then one look-up a bar.
void I_RawDataInterface::vMapToSeriesAcross(int32_t iSeries, int32_t iFromBase, int32_t nBars, int32_t* pOut) {
    const T_PeriodAxis* a = nullptr;
    if (m_tIndex.vTrim.size() == m_tList.vSeries.size() && bValidSeries(iSeries))
        a = pAxisOf(m_tList.vSeries[static_cast<size_t>(iSeries)]);
    const int32_t t = a ? m_tIndex.vTrim[static_cast<size_t>(iSeries)] : 0;
    for (int32_t i = 0; i < nBars; ++i) {
        // Worked out in 64 bits, since iFromBase + i could overflow 32. When the series or its
        // axis is missing, the loop still runs and fills pOut with kNoIndex.
        const int64_t b = int64_t{iFromBase} + i - m_tIndex.iFirstBaseBar;
        int32_t m = kNoIndex;
        if (a && b >= 0 && b < static_cast<int64_t>(a->vMap.size())) m = a->vMap[static_cast<size_t>(b)];
        pOut[i] = m == kNoIndex || m < t ? kNoIndex : m;
    }
}

// Tells whether nBars base bars fall on as many successive bars of the series, so that one stretch
// can stand for the single look-ups. Entries 30, 31, 32 give true with rFirst 30. Entries 30, 30,
// 31, as on a coarser axis, give false and leave rFirst alone.
bool I_RawDataInterface::bMapsInARow(int32_t iSeries, int32_t iFromBase, int32_t nBars, int32_t& rFirst) {
    if (nBars <= 0 || m_tIndex.vTrim.size() != m_tList.vSeries.size() || !bValidSeries(iSeries)) return false;
    const T_PeriodAxis* a = pAxisOf(m_tList.vSeries[static_cast<size_t>(iSeries)]);
    const int64_t b = int64_t{iFromBase} - m_tIndex.iFirstBaseBar;
    // The whole stretch has to lie inside the map before the raw pointer is formed, because the
    // loop below checks no bounds.
    if (!a || b < 0 || b + nBars > static_cast<int64_t>(a->vMap.size())) return false;
    const int32_t* m = a->vMap.data() + b;
    // Rising one a bar from a held bar: every one is held.
    if (m[0] == kNoIndex || m[0] < m_tIndex.vTrim[static_cast<size_t>(iSeries)]) return false;
    for (int32_t i = 1; i < nBars; ++i)
        if (m[i] != m[0] + i) return false;
    rFirst = m[0];
    return true;
}

// iMapToPeriod's look-up of the axis once.
void I_RawDataInterface::vMapToPeriodAcross(int32_t iPeriodKind, int32_t iMultiplier, int32_t iFromBase,
                                            int32_t nBars, int32_t* pOut) {
    const std::vector<int32_t>* pMap = nullptr;
    int32_t t = 0;
    const auto it = m_tIndex.mapAxes.find({static_cast<uint16_t>(iPeriodKind), static_cast<uint16_t>(iMultiplier)});
    if (!m_tList.vAxes.empty() && it != m_tIndex.mapAxes.end()) {
        const int32_t iAxis = it->second.first;
        if (iAxis >= 0 && iAxis < iPeriodCount()) {
            pMap = &m_tList.vAxes[static_cast<size_t>(iAxis)].vMap;
            if (static_cast<size_t>(iAxis) < m_tIndex.vTrim.size()) t = m_tIndex.vTrim[static_cast<size_t>(iAxis)];
        }
    }
    for (int32_t i = 0; i < nBars; ++i) {
        const int64_t b = int64_t{iFromBase} + i - m_tIndex.iFirstBaseBar;
        int32_t m = kNoIndex;
        // Base bars before iFirstBaseBar or past the end of the map get kNoIndex, so all nBars
        // places of pOut are written.
        if (pMap && b >= 0 && b < static_cast<int64_t>(pMap->size())) {
            m = (*pMap)[static_cast<size_t>(b)];
            if (m < t) m = kNoIndex;
        }
        pOut[i] = m;
    }
}

// List and index go together, because the index holds positions in the list. The registrations are
// lost too, so bAddSeries has to run again before the next load.
void I_RawDataInterface::vClearSeries() {
    m_tIndex.vClear();
    m_tList.vSeries.clear();
    m_tList.vAxes.clear();
}

bool I_RawDataInterface::bIsSeriesName(const char* pszField) { return pszField && bIsSeriesFieldName(pszField); }

// Finds the bar for a time given in minutes. A time before the first bar gives kNoIndex, and a
// search that ends past the last bar gives the last one. In between an exact hit wins; without
// one, the rules further down decide by multiplier and kind.
int32_t I_RawDataInterface::iFind(int32_t iSeries, int64_t llMinuteKey, bool bTrace) {
    if (!bValidSeries(iSeries)) return kNoIndex;
    const T_RawSeries& r = m_tList.vSeries[static_cast<size_t>(iSeries)];
    const int iKind = r.tHead.wPeriodKind;
    int32_t d = static_cast<int32_t>(llMinuteKey);
    // Series that are not of a minute kind hold days, so 144540 becomes day 100 for them.
    if (!bRawIsIntraday(iKind)) d /= 1440;
    const std::vector<int32_t>& vt = r.vTimes;
    if (bTrace) vShellTrace("Search_time[%ld] [%ld]", static_cast<long>(d), static_cast<long>(vt.empty() ? 0 : vt[0]));
    if (vt.empty()) return kNoIndex;
    const int32_t kd = iRawPeriodKey(d, iKind);
    if (kd < iRawPeriodKey(vt[0], iKind)) return kNoIndex;
    // A series added after the last load has no trim entry yet and is treated as having no bars.
    if (static_cast<size_t>(iSeries) >= m_tIndex.vTrim.size()) return kNoIndex;
    bool bFound = false;
    int32_t pos;
    // Weeks and months are searched by key, so any day within the period hits its bar. For the
    // kinds above month the key is the value itself.
    if (iKind >= PERIOD_WEEK) {
        std::vector<int32_t> vKeys;
        vKeys.reserve(vt.size());
        for (int32_t t : vt) vKeys.push_back(iRawPeriodKey(t, iKind));
        pos = iSearchAscending(vKeys, kd, bFound);
    } else {
        pos = iSearchAscending(vt, d, bFound);
    }
    const int32_t n = static_cast<int32_t>(vt.size());
    if (pos >= n) return n - 1;
    // For a multiplier other than 1 the place the search ended at is the answer even without an
    // exact hit. The walk below is for single periods only.
    if (bFound || r.tHead.wMultiplier != 1) return pos;
    if (iKind > PERIOD_MONTH) return kNoIndex;
    // Walks back for a bar of the same day, week or month. For minute bars 144500 and 146000 and a
    // key of 144540, a search that ends at bar 1 finds day 101 there, steps back to bar 0 of day
    // 100 and returns 0. A day bar has to match exactly, so a day without trading gives kNoIndex.
    for (int32_t i = pos; i >= 0; --i) {
        const int32_t t = vt[static_cast<size_t>(i)];
        if (iKind == PERIOD_DAY) {
            if (bTrace) vShellTrace("[%ld]", static_cast<long>(t));
            if (t == d) return i;
        } else if (iKind == PERIOD_WEEK || iKind == PERIOD_MONTH) {
            if (iRawPeriodKey(t, iKind) == kd) return i;
        } else if (t / 1440 == d / 1440) {
            return i;
        }
    }
    return kNoIndex;
}

int32_t I_RawDataInterface::iFindBar(int32_t iSeries, int64_t llMinuteKey) { return iFind(iSeries, llMinuteKey, true); }

// Only the first series of the pair is searched; when it has no such bar, the others are not
// tried. This path writes no trace.
int32_t I_RawDataInterface::iFindBarOf(int32_t iPeriodKind, int32_t iMultiplier, int64_t llMinuteKey) {
    const T_PeriodPair p{static_cast<uint16_t>(iPeriodKind), static_cast<uint16_t>(iMultiplier)};
    for (int32_t i = 0; i < iSeriesCount(); ++i)
        if (tRawPairOf(m_tList.vSeries[static_cast<size_t>(i)]) == p) return iFind(i, llMinuteKey, false);
    return kNoIndex;
}

// iWhich: 0 dates, 1 times of day, 2 date-times.
std::vector<int32_t> I_RawDataInterface::vTimesVia(int32_t iSeries, int iWhich) {
    std::vector<int32_t> out;
    const int32_t iLast = iLastBar();
    if (!bValidSeries(iSeries) || iLast == kNoIndex) return out;
    const T_RawSeries& r = m_tList.vSeries[static_cast<size_t>(iSeries)];
    if (r.vTimes.empty()) return out;
    const bool bIntraday = bRawIsIntraday(r.tHead.wPeriodKind);
    for (int32_t i = 0; i <= iLast; ++i) {
        int32_t j;
        // All or nothing: one base bar without a held bar of the series empties the result, so a
        // list that does come back has an entry for every base bar from 0 on. Once base bars are
        // trimmed, bar 0 fails and the result is empty.
        if (!bMapBase(iSeries, i, true, j) || j < 0 || static_cast<size_t>(j) >= r.vTimes.size()) return {};
        const int32_t t = r.vTimes[static_cast<size_t>(j)];
        // All three forms come out in minutes. Minute 144540 gives date 144000, time of day 540
        // and date-time 144540; day 100 gives 144000, 0 and 144000.
        if (bIntraday)
            out.push_back(iWhich == 0 ? t / 1440 * 1440 : iWhich == 1 ? t % 1440 : t);
        else if (iWhich == 1)
            out.push_back(0);
        else if (t > INT32_MAX / 1440 || t < INT32_MIN / 1440)
            return {};  // a day whose minutes no 32-bit count holds: the stream is damaged
        else
            out.push_back(t * 1440);
    }
    return out;
}

std::vector<int32_t> I_RawDataInterface::vDates(int32_t iSeries) { return vTimesVia(iSeries, 0); }
std::vector<int32_t> I_RawDataInterface::vTimesOfDay(int32_t iSeries) { return vTimesVia(iSeries, 1); }
std::vector<int32_t> I_RawDataInterface::vDateTimes(int32_t iSeries) { return vTimesVia(iSeries, 2); }

// Writes the list, then the index, in the order bReadRawList and bReadRawIndex expect, so a change
// here needs the same change there. A stream that is not good gets nothing.
std::ostream& I_RawDataInterface::Write(std::ostream& s) {
    if (!s.good()) return s;
    vRawPut8(s, kRawStreamTag);
    vRawPut32(s, 16);
    vRawPut32(s, iSeriesCount());
    vRawPut32(s, iPeriodCount());
    vRawPut32(s, 28);
    vRawPut32(s, 8);
    for (const T_RawSeries& r : m_tList.vSeries) {
        vRawPut8(s, kRawStreamTag);
        vRawPut32(s, static_cast<int32_t>(sizeof(T_RawSeriesHead)));
        // An empty array is written with an element size of 0, which bElementSize accepts only
        // together with a count of 0.
        vRawPut32(s, r.vValues.empty() ? 0 : 8);
        vRawPut32(s, static_cast<int32_t>(r.vValues.size()));
        vRawPut32(s, r.vTimes.empty() ? 0 : 4);
        vRawPut32(s, static_cast<int32_t>(r.vTimes.size()));
        vRawPut32(s, r.vParameters.empty() ? 0 : 8);
        vRawPut32(s, static_cast<int32_t>(r.vParameters.size()));
        // The head is written from a copy whose two texts are set afresh, so that leftover bytes
        // behind a terminator do not reach the stream and the held series stays unchanged.
        T_RawSeries tCopy;
        std::memcpy(&tCopy.tHead, &r.tHead, sizeof r.tHead);
        tCopy.vSetStockID(r.tHead.szStockID);
        tCopy.vSetFieldName(r.tHead.szFieldName);
        char aHead[sizeof(T_RawSeriesHead)];
        std::memcpy(aHead, &tCopy.tHead, sizeof aHead);
        s.write(aHead, sizeof aHead);
        for (double d : r.vValues) vRawPutDouble(s, d);
        for (double d : r.vParameters) vRawPutDouble(s, d);
        for (int32_t t : r.vTimes) vRawPut32(s, t);
    }
    for (const T_PeriodAxis& a : m_tList.vAxes) {
        vRawPut8(s, kRawStreamTag);
        vRawPut32(s, a.vMap.empty() ? 0 : 4);
        vRawPut32(s, static_cast<int32_t>(a.vMap.size()));
        vRawPut16(s, a.nPeriodKind);
        vRawPut16(s, a.nMultiplier);
        for (int32_t e : a.vMap) vRawPut32(s, e);
    }
    // The index starts here without a tag; 20 and 12 are the numbers bReadRawIndex insists on.
    vRawPut32(s, 20);
    vRawPut32(s, 12);
    vRawPut32(s, static_cast<int32_t>(m_tIndex.vTrim.size()));
    vRawPut32(s, m_tIndex.vTrim.empty() ? 0 : 4);
    vRawPut32(s, static_cast<int32_t>(m_tIndex.mapAxes.size()));
    vRawPut32(s, 12);
    vRawPut16(s, static_cast<int16_t>(m_tIndex.wFinestKind));
    vRawPut16(s, static_cast<int16_t>(m_tIndex.wFinestMultiplier));
    vRawPut32(s, m_tIndex.iBaseSeries);
    vRawPut32(s, m_tIndex.iFirstBaseBar);
    for (int32_t t : m_tIndex.vTrim) vRawPut32(s, t);
    for (const auto& [k, v] : m_tIndex.mapAxes) {
        vRawPut16(s, static_cast<int16_t>(k.first));
        vRawPut16(s, static_cast<int16_t>(k.second));
        vRawPut32(s, v.first);
        vRawPut32(s, v.second);
    }
    return s;
}

// The stream replaces the list and the index; a damaged stream leaves the
// interface empty with the stream's bad state set.
std::istream& I_RawDataInterface::Read(std::istream& s) {
    // A stream already bad on entry leaves the old content in place. After this test the old
    // content is gone, whatever the outcome.
    if (!s.good()) return s;
    vClearSeries();
    C_RawStreamIn in(s);
    T_RawSeriesList l;
    T_BarAlignIndex x;
    // Everything is read into local objects and moved over only when all three steps succeed, so a
    // half-read list never becomes visible.
    if (!bReadRawList(in, l) || !bReadRawIndex(in, x) || !bRawConsistent(l, x)) {
        vShellTrace("raw data stream damaged: nothing read");
        s.setstate(std::ios::badbit);
        return s;
    }
    m_tList = std::move(l);
    m_tIndex = std::move(x);
    return s;
}

// Installing makes the reader-writer build its raw data through this class; false puts an empty
// factory in its place.
void vInstallRawDataFactory(bool bInstall) {
    if (bInstall)
        N_User_RW_Interface::vSetRawDataFactory([] { return std::make_unique<I_RawDataInterface>(); });
    else
        N_User_RW_Interface::vSetRawDataFactory({});
}

}  // namespace N_FormulaData
