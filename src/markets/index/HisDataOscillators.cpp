// RSV and DIF/DM of the derived-data manager, over day and five-minute records.
#include "markets/index/HisDataManger.h"

#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <cmath>

namespace N_ApKernel {

// The window is bars s to s + n - 1. When it runs past the end, the whole list is taken instead:
// with s = 1 and n = 9, ten bars give bars 1 to 9, but six bars give all six. The end is computed
// in 64 bits so that s + n cannot overflow.
float C_HisDataManger::fRsvOfBars(const std::vector<T_PriceBar>& v, int s, int n) {
    if (v.empty()) return 0.0f;
    int64_t e = static_cast<int64_t>(s) + n;
    int64_t iStart = s;
    if (e > static_cast<int64_t>(v.size())) {
        iStart = 0;
        e = static_cast<int64_t>(v.size());
    }
    if (iStart < 0 || iStart >= e) return 0.0f;
    float hi = v[static_cast<size_t>(iStart)].fHigh, lo = v[static_cast<size_t>(iStart)].fLow;
    for (int64_t i = iStart; i < e; ++i) {
        hi = std::max(hi, v[static_cast<size_t>(i)].fHigh);
        lo = std::min(lo, v[static_cast<size_t>(i)].fLow);
    }
    // A flat window has no range to divide by and counts as 0. Otherwise a low of 100, a high of
    // 110 and a last close of 105 give 0.5, returned as about 50.0005.
    if (hi == lo) return 0.0f;
    const float q = (v[static_cast<size_t>(e - 1)].fClose - lo) / (hi - lo);
    return static_cast<float>(static_cast<double>(q) * 100 + 0.0005);
}

// Keeps the newest n + 1 records so that one list serves two windows: bars 1 to n end at the
// newest record, bars 0 to n - 1 at the one before it. With n or fewer records both windows cover
// the whole list and the two values are equal.
T_RsvData C_HisDataManger::tRsvOf(const std::vector<T_KRecord>& vRecords, int n) {
    T_RsvData t;
    const int64_t iCount = static_cast<int64_t>(vRecords.size());
    for (int64_t i = std::max<int64_t>(iCount - n - 1, 0); i < iCount; ++i) {
        const T_KRecord& k = vRecords[static_cast<size_t>(i)];
        t.vBars.push_back({k.iTime, k.fHigh, k.fLow, k.fOpen, k.fClose});
    }
    t.fRsv = fRsvOfBars(t.vBars, 1, n);
    t.fPrevRsv = fRsvOfBars(t.vBars, 0, n);
    return t;
}

void C_HisDataManger::vCalcDayRsv(const std::string& sCode) {
    const T_CountSwitch& s = g_tConfig.tDayRsv;
    if (!s.bOn || s.iCount <= 0) return;
    // The records are the pass's own working list and are read without the lock, which is taken
    // just for the store. An empty list still leaves an entry, with an RSV of 0.
    T_RsvData t = tRsvOf(m_vDay, s.iCount);
    std::lock_guard<std::recursive_mutex> h(m_csData);
    m_mapDayRsv[sCode] = std::move(t);
}

void C_HisDataManger::vCalcMinuteRsv(const std::string& sCode) {
    const T_CountSwitch& s = g_tConfig.tMinRsv;
    if (!s.bOn || s.iCount <= 0) return;
    T_RsvData t = tRsvOf(m_vMinute, s.iCount);
    std::lock_guard<std::recursive_mutex> h(m_csData);
    m_mapMinuteRsv[sCode] = std::move(t);
}

// Falls back to 2 when the name table is not loaded, the code is not in it, or its stored count is
// 0.
int C_HisDataManger::iDecimalsOf(const std::string& sCode) {
    const C_StockNameTable* p = pGetStockNameTable();
    const T_StockNameRecord* r = p && p->bLoaded() ? p->pFindByCode(sCode.c_str()) : nullptr;
    return r && r->byDecimals ? r->byDecimals : 2;
}

// One output per record, oldest first, so that two periods over the same records line up index by
// index. A period of 0 or less returns before the clear and leaves vOut as it was.
void C_HisDataManger::vCalcEma(int n, const std::vector<T_KRecord>& v, int iDecimals, std::vector<float>& vOut) {
    if (n <= 0) return;
    vOut.clear();
    const float s = static_cast<float>(std::pow(10.0, iDecimals));
    float ema = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        const T_KRecord& k = v[i];
        // The close weighs twice as much as the high and the low, and the sum is scaled to a real
        // price: low 10000, high 10200, close 10100 with two decimals give 101.
        const float w = ((k.fLow * 0.25f + k.fHigh * 0.25f) + k.fClose * 2 * 0.25f) / s;
        // The first n values are a plain running mean, which seeds the average without a start
        // value. After that the newest price weighs 2 / (n + 1): with n = 3, an average of 100 and
        // a price of 104 give (2 * 100 + 2 * 104) / 4 = 102.
        if (static_cast<int64_t>(i) < n)
            ema = (w - ema) / static_cast<float>(i + 1) + ema;
        else
            ema = (static_cast<float>(n - 1) * ema + w * 2) / static_cast<float>(n + 1);
        vOut.push_back(ema);
    }
}

namespace {

float fDifOf(float fShort, float fLong) {
    const float d = fShort - fLong;
    return static_cast<float>(static_cast<double>(d) * 100 + 0.0005);
}

int32_t iTimeOrZero(int32_t t) { return t < 0 ? 0 : t; }

}  // namespace

// p holds the short period, the long period and the DM smoothing period. On false, t is untouched,
// since it is reset only after both averages have come out.
bool C_HisDataManger::bDifOf(const std::vector<T_KRecord>& v, const int (&p)[3], int d, T_DifData& t) {
    if (p[0] <= 0 || p[1] <= 0) return false;
    std::vector<float> es, el;
    vCalcEma(p[0], v, d, es);
    vCalcEma(p[1], v, d, el);
    if (es.empty() || es.size() != el.size()) return false;
    const size_t N = es.size();
    t = T_DifData{};
    t.fDif = fDifOf(es[N - 1], el[N - 1]);
    t.fEmaShort = es[N - 1];
    t.fEmaLong = el[N - 1];
    // A single record has no predecessor, so the previous values then keep the defaults of the
    // reset above.
    if (N > 1) {
        t.fDifPrev = fDifOf(es[N - 2], el[N - 2]);
        t.fEmaShortPrev = es[N - 2];
        t.fEmaLongPrev = el[N - 2];
    }
    float dm = 0;
    for (size_t i = 0; i < N; ++i) {
        // DM is smoothed over the whole history from 0, moving 2 / (p[2] + 1) of the way to each
        // DIF: with p[2] = 9, a DM of 5 and a DIF of 10 give 6.
        dm = dm + (fDifOf(es[i], el[i]) - dm) * 2 / static_cast<float>(p[2] + 1);
        // The second newest record's DM is caught in passing, because the loop overwrites it on
        // the next step.
        if (i + 2 == v.size()) t.fPrevDm = dm;
    }
    t.fDm = dm;
    t.iCount = static_cast<int32_t>(v.size());
    t.iLastTime = iTimeOrZero(v.back().iTime);
    return true;
}

void C_HisDataManger::vCalcDayDif(const std::string& sCode) {
    const T_SystemConfig& c = g_tConfig;
    if (!c.bDayDifDm) return;
    T_DifData t;
    // On failure the map is not touched, so an entry already there stays.
    if (!bDifOf(m_vDay, c.aiDayDifDm, iDecimalsOf(sCode), t)) return;
    std::lock_guard<std::recursive_mutex> h(m_csData);
    m_mapDayDif[sCode] = t;
}

void C_HisDataManger::vCalcMinuteDif(const std::string& sCode) {
    const T_SystemConfig& c = g_tConfig;
    if (!c.bMinDifDm) return;
    T_DifData t;
    if (!bDifOf(m_vMinute, c.aiMinDifDm, iDecimalsOf(sCode), t)) return;
    std::lock_guard<std::recursive_mutex> h(m_csData);
    m_mapMinuteDif[sCode] = t;
}

void C_HisDataManger::vCalcDayDifVectors(const std::string& sCode) {
    const T_SystemConfig& c = g_tConfig;
    const int(&p)[3] = c.aiDayDifDm;
    if (!c.bDayDifDm || p[0] <= 0 || p[1] <= 0) return;
    const int d = iDecimalsOf(sCode);
    std::vector<float> es, el;
    vCalcEma(p[0], m_vDay, d, es);
    vCalcEma(p[1], m_vDay, d, el);
    if (es.empty() || es.size() != el.size()) return;
    const size_t N = es.size();
    // The averages need the full history even though at most five of the newest DIF and average
    // values are kept.
    const size_t k = std::min<size_t>(N, 5);
    T_BullIndexCache t;
    for (size_t j = 0; j < k; ++j) {
        t.vDif.push_back(fDifOf(es[N - 1 - j], el[N - 1 - j]));
        t.vEmaShort.push_back(es[N - 1 - j]);
        t.vEmaLong.push_back(el[N - 1 - j]);
    }
    float dm = 0;
    for (size_t i = 0; i < N; ++i) {
        dm = dm + (fDifOf(es[i], el[i]) - dm) * 2 / static_cast<float>(p[2] + 1);
        if (N - i < k) t.vDm.push_back(dm);
    }
    // The loop collects DM oldest first; the reversal puts the newest at index 0, as in the other
    // lists.
    std::reverse(t.vDm.begin(), t.vDm.end());
    t.iCount = static_cast<int32_t>(m_vDay.size());
    // back() is valid here because a non-empty average list means m_vDay has records.
    t.iLastTime = iTimeOrZero(m_vDay.back().iTime);
    std::lock_guard<std::recursive_mutex> h(m_csData);
    m_mapDayDifVectors[sCode] = std::move(t);
}

bool C_HisDataManger::bGetRsv(const std::string& sCode, const std::string& sKind, T_RsvData& t) {
    std::lock_guard<std::recursive_mutex> h(m_csData);
    const std::map<std::string, T_RsvData>* m =
        sKind == "日RSV" ? &m_mapDayRsv : sKind == "分RSV" ? &m_mapMinuteRsv : nullptr;
    // For an unknown kind the iterator is a mere placeholder; the test of m below must come first,
    // before m->end() is evaluated.
    auto it = m ? m->find(sCode) : m_mapDayRsv.end();
    if (!m || it == m->end()) {
        t = T_RsvData{};
        return false;
    }
    t = it->second;
    return true;
}

bool C_HisDataManger::bGetDif(const std::string& sCode, const std::string& sKind, T_DifData& t) {
    std::lock_guard<std::recursive_mutex> h(m_csData);
    const std::map<std::string, T_DifData>* m =
        sKind == "日DIF" ? &m_mapDayDif : sKind == "分DIF" ? &m_mapMinuteDif : nullptr;
    auto it = m ? m->find(sCode) : m_mapDayDif.end();
    // A miss resets t, so a caller reusing one variable for several codes does not keep the
    // previous code's values.
    if (!m || it == m->end()) {
        t = T_DifData{};
        return false;
    }
    t = it->second;
    return true;
}

bool C_HisDataManger::bGetDifVectors(const std::string& sCode, T_BullIndexCache& t) {
    std::lock_guard<std::recursive_mutex> h(m_csData);
    auto it = m_mapDayDifVectors.find(sCode);
    if (it == m_mapDayDifVectors.end()) {
        t = T_BullIndexCache{};
        return false;
    }
    t = it->second;
    return true;
}

}  // namespace N_ApKernel
