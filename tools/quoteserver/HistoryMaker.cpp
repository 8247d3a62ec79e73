#include "quoteserver/HistoryMaker.h"
#include "quoteserver/DivArchives.h"
#include "quoteserver/ExRightsFiles.h"
#include "quoteserver/PriceVolumeHistory.h"

#include "quoteserver/GlobalMarket.h"
#include "quoteserver/RawMaterials.h"
#include "quoteserver/IndexMarket.h"
#include "quoteserver/MarketModel.h"
#include "quoteserver/OptionMarket.h"
#include "quoteserver/BrokerStores.h"
#include "quoteserver/ChipDayFiles.h"
#include "quoteserver/CompanyModel.h"
#include "quoteserver/InstitutionalHistory.h"
#include "quoteserver/FormulaGroups.h"

#include "decode/SecondsCount.h"
#include "download/FileArrReader.h"
#include "platform/WinPath.h"

#include "foundation/SQLiteDb.h"
#include "foundation/SQLiteStmt.h"
#include "foundation/FolderUtil.h"
#include "history/HisFileSys.h"
#include "history/HisKinds.h"
#include "history/HisPath.h"
#include "history/RingFile.h"
#include "history/RingFileFormat.h"
#include "history/WMPeriod.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <cmath>
#include <ctime>
#include <utility>

namespace N_QuoteServer {

namespace {

constexpr double kMarketVolatility[3] = {0.011, 0.013, 0.018};
constexpr int kMinutes = 270;     // 09:00-13:30
constexpr int kFirstMinute = 540;  // 09:00
constexpr int kFuturesMinutes = 300;     // 08:45-13:45
constexpr int kFuturesFirstMinute = 525;  // 08:45
constexpr int kContractDays = 60;
constexpr int kWeeklyDays = 10;

bool bWeekday(int iDay) {
    const int w = (iDay + 4) % 7;  // 1970-01-01 was a Thursday; 0 is Sunday
    return w != 0 && w != 6;
}

uint32_t uOnTick(double d) { return static_cast<uint32_t>(iOnTick(std::max(d, 100.0))); }

// A generator of its own per commodity: one commodity's history does not
// depend on which others are made.
C_Random tRandomOf(uint32_t dwSeed, uint32_t dwWhat, uint32_t dwWhich) {
    return C_Random(dwSeed * 2654435761u ^ (dwWhat * 40503u + dwWhich * 97u + 12345u));
}

// A day minute by minute: a bridge from the open to the close over the
// session's minutes; the day's high and low become those of its minutes,
// the volume is spread heavy at the open and the close. fnRound puts a
// price on the commodity's steps; bAmount adds the amount (thousands of
// NT$ of a price in hundredths).
template <class Round>
void vMinuteBars(KIV::DayRecord46& d, double dVolatility, int iFirstMinute, int iMinutes, bool bAmount, C_Random& r,
                 const Round& fnRound, std::vector<KIV::MinRecord32>& v1, std::vector<KIV::MinRecord32>& v5) {
    const double dOpen = d.m_aValue[1], dClose = d.m_aValue[0];
    const double dStep = dVolatility * dOpen / std::sqrt(double(iMinutes));
    std::vector<double> vWalk(size_t(iMinutes) + 1, 0.0);
    for (int j = 1; j <= iMinutes; ++j) vWalk[size_t(j)] = vWalk[size_t(j - 1)] + dStep * r.dNormal();
    std::vector<uint32_t> vPath(size_t(iMinutes) + 1);
    for (int j = 0; j <= iMinutes; ++j) {
        const double t = double(j) / iMinutes;
        vPath[size_t(j)] = fnRound(dOpen + (dClose - dOpen) * t + vWalk[size_t(j)] - vWalk[size_t(iMinutes)] * t);
    }
    vPath[0] = d.m_aValue[1];
    vPath[size_t(iMinutes)] = d.m_aValue[0];
    double dWeights = 0;
    std::vector<double> vWeight(static_cast<size_t>(iMinutes));
    for (int j = 0; j < iMinutes; ++j)
        dWeights += vWeight[size_t(j)] = 1.0 + 2.0 * std::exp(-j / 20.0) + 2.0 * std::exp(-(iMinutes - 1 - j) / 15.0);
    uint32_t uLeft = d.m_aValue[4], uHigh = 0, uLow = UINT32_MAX;
    const int iBase = static_cast<int>(d.m_Key) * 1440 + iFirstMinute;
    for (int j = 0; j < iMinutes; ++j) {
        KIV::MinRecord32 m;
        m.m_Key = iBase + j + 1;  // a bar is named by the minute it ends
        m.m_aValue[1] = vPath[size_t(j)];
        m.m_aValue[0] = vPath[size_t(j + 1)];
        m.m_aValue[2] = std::max(+m.m_aValue[0], +m.m_aValue[1]);
        m.m_aValue[3] = std::min(+m.m_aValue[0], +m.m_aValue[1]);
        const uint32_t uVolume =
            j == iMinutes - 1 ? uLeft
                              : std::min(uLeft, static_cast<uint32_t>(d.m_aValue[4] * vWeight[size_t(j)] / dWeights));
        uLeft -= uVolume;
        m.m_aValue[4] = uVolume;
        m.m_aValue[5] = bAmount ? static_cast<uint32_t>(uVolume * m.m_aValue[0] / 100.0) : 0;
        uHigh = std::max(uHigh, +m.m_aValue[2]);
        uLow = std::min(uLow, +m.m_aValue[3]);
        v1.push_back(m);
        if (j % 5 == 0) {
            v5.push_back(m);
            v5.back().m_Key = iBase + j + 5;
        } else {
            KIV::MinRecord32& f = v5.back();
            f.m_aValue[0] = m.m_aValue[0];
            f.m_aValue[2] = std::max(+f.m_aValue[2], +m.m_aValue[2]);
            f.m_aValue[3] = std::min(+f.m_aValue[3], +m.m_aValue[3]);
            f.m_aValue[4] += m.m_aValue[4];
            f.m_aValue[5] += m.m_aValue[5];
        }
    }
    d.m_aValue[2] = uHigh;
    d.m_aValue[3] = uLow;
}

// The same of a world index or an exchange rate in float units: its
// session's minutes (the server plays them 09:00-13:30) keyed on the clock of
// the live ticks, the program's seconds count in minutes (the exchange's
// clock plus five hours), which the minute chart takes back to the record
// times of today's bars; each minute's turnover its volume x close, the
// day's high, low and turnover its minutes'.
template <class Round>
void vForeignMinuteBars(KIV::CommonFloatRecord<short, 11>& d, double dVolatility, const Round& fnPrice, C_Random& r,
                        std::vector<KIV::CommonFloatRecord<long, 7>>& v1,
                        std::vector<KIV::CommonFloatRecord<long, 7>>& v5) {
    constexpr int kCountMinutes = static_cast<int>(kSecondsCountBase / 60);
    const double dOpen = d.m_aValue[1], dClose = d.m_aValue[0];
    const double dStep = dVolatility * dOpen / std::sqrt(double(kMinutes));
    std::vector<double> vWalk(size_t(kMinutes) + 1, 0.0);
    for (int j = 1; j <= kMinutes; ++j) vWalk[size_t(j)] = vWalk[size_t(j - 1)] + dStep * r.dNormal();
    std::vector<float> vPath(size_t(kMinutes) + 1);
    for (int j = 0; j <= kMinutes; ++j) {
        const double t = double(j) / kMinutes;
        vPath[size_t(j)] = fnPrice(dOpen + (dClose - dOpen) * t + vWalk[size_t(j)] - vWalk[size_t(kMinutes)] * t);
    }
    vPath[0] = d.m_aValue[1];
    vPath[size_t(kMinutes)] = d.m_aValue[0];
    double dWeights = 0;
    std::vector<double> vWeight(static_cast<size_t>(kMinutes));
    for (int j = 0; j < kMinutes; ++j)
        dWeights += vWeight[size_t(j)] = 1.0 + 2.0 * std::exp(-j / 20.0) + 2.0 * std::exp(-(kMinutes - 1 - j) / 15.0);
    double dLeft = d.m_aValue[4], dTurnover = 0;
    float fHigh = vPath[0], fLow = vPath[0];
    const int32_t iBase = static_cast<int32_t>(d.m_Key) * 1440 + kFirstMinute + kCountMinutes;
    for (int j = 0; j < kMinutes; ++j) {
        KIV::CommonFloatRecord<long, 7> m;
        m.m_Key = iBase + j + 1;  // a bar is named by the minute it ends
        m.m_aValue[1] = vPath[size_t(j)];
        m.m_aValue[0] = vPath[size_t(j + 1)];
        m.m_aValue[2] = std::max(+m.m_aValue[0], +m.m_aValue[1]);
        m.m_aValue[3] = std::min(+m.m_aValue[0], +m.m_aValue[1]);
        const double dVolume =
            j == kMinutes - 1 ? dLeft : std::min(dLeft, std::floor(d.m_aValue[4] * vWeight[size_t(j)] / dWeights));
        dLeft -= dVolume;
        m.m_aValue[4] = static_cast<float>(dVolume);
        m.m_aValue[6] = static_cast<float>(dVolume * m.m_aValue[0]);
        dTurnover += double(m.m_aValue[6]);
        fHigh = std::max(fHigh, +m.m_aValue[2]);
        fLow = std::min(fLow, +m.m_aValue[3]);
        v1.push_back(m);
        if (j % 5 == 0) {
            v5.push_back(m);
            v5.back().m_Key = iBase + j + 5;
        } else {
            KIV::CommonFloatRecord<long, 7>& f = v5.back();
            f.m_aValue[0] = m.m_aValue[0];
            f.m_aValue[2] = std::max(+f.m_aValue[2], +m.m_aValue[2]);
            f.m_aValue[3] = std::min(+f.m_aValue[3], +m.m_aValue[3]);
            f.m_aValue[4] += m.m_aValue[4];
            f.m_aValue[6] += m.m_aValue[6];
        }
    }
    d.m_aValue[2] = fHigh;
    d.m_aValue[3] = fLow;
    d.m_aValue[6] = static_cast<float>(dTurnover);
}

}  // namespace

C_CompanyModel C_HistoryMaker::tCompanyOf(const T_UniverseStock& s, int iOrdinal) const {
    const int32_t iToday = iDateOf(m_iTradeDay);
    return C_CompanyModel(s, iOrdinal, iToday / 10000, iToday / 100 % 100);
}

int C_HistoryMaker::iDayOf(int iYear, int iMonth, int iDay) { return KIV::iDayOfDate(iYear, iMonth, iDay); }

int32_t C_HistoryMaker::iDateOf(int iDay) {
    const time_t t = static_cast<time_t>(iDay) * 86400;
    tm tmDay{};
    gmtime_r(&t, &tmDay);
    return (tmDay.tm_year + 1900) * 10000 + (tmDay.tm_mon + 1) * 100 + tmDay.tm_mday;
}

C_HistoryMaker::C_HistoryMaker(const C_Universe& rUniverse, uint32_t dwSeed, int iTradeDay, int iDays,
                               int iMinuteDays)
    : m_rUniverse(rUniverse), m_dwSeed(dwSeed), m_iTradeDay(iTradeDay),
      m_iMinuteDays(std::clamp(iMinuteDays, 0, iDays)) {
    for (int d = iTradeDay - 1; static_cast<int>(m_vDays.size()) < iDays; --d)
        if (bWeekday(d)) m_vDays.push_back(d);
    std::reverse(m_vDays.begin(), m_vDays.end());
    for (uint8_t b = 0; b < 3; ++b) m_avMarket[b] = vMarketReturns(b);
}

std::vector<double> C_HistoryMaker::vMarketReturns(uint8_t byMarket) const {
    C_Random r = tRandomOf(m_dwSeed, 1, byMarket);
    std::vector<double> v(m_vDays.size());
    for (double& d : v) d = kMarketVolatility[byMarket] * r.dNormal();
    return v;
}

T_StockHistory C_HistoryMaker::tStock(int iStock) const {
    const T_UniverseStock& s = m_rUniverse.vStocks()[size_t(iStock)];
    C_Random r = tRandomOf(m_dwSeed, 2, s.wCode * 4u + s.byMarket);
    T_StockHistory h;
    const int n = static_cast<int>(m_vDays.size());
    if (n == 0) return h;
    // A tenth of the stocks go ex-rights or ex-dividend once a year, in
    // the summer.
    std::vector<int> vExIndex;
    if (r.iBelow(10) == 0 && !s.bEtf) {
        for (int k = n - 1; k > 0; --k) {
            const int32_t iDate = iDateOf(m_vDays[size_t(k)]);
            const int32_t iPrevious = iDateOf(m_vDays[size_t(k - 1)]);
            if (iDate % 10000 >= 715 && iPrevious % 10000 < 715) {
                T_DividendEvent e;
                e.iDate = iDate;
                // A company pays its model's dividend of that year; an
                // emerging stock, which has no statements, a share of its price.
                e.dCash = std::round(s.iReference / 100.0 * (0.02 + 0.04 * r.dUniform()) * 100.0) / 100.0;
                if (const int iOrdinal = iCompanyOrdinal(m_rUniverse, iStock); iOrdinal >= 0)
                    e.dCash = tCompanyOf(s, iOrdinal).dCashDividend(iDate / 10000);
                if (r.iBelow(3) == 0) e.dStock = 0.5 * (1 + r.iBelow(3));
                if (e.dCash <= 0 && e.dStock <= 0) e.dStock = 0.5;
                h.vEvents.insert(h.vEvents.begin(), e);
                vExIndex.push_back(k);
            }
        }
    }
    // The closes, backwards from the reference: the market's day and the
    // stock's own, within the day's limits; before an ex day the price
    // held the rights and the dividend.
    std::vector<double> vClose(static_cast<size_t>(n));
    vClose[size_t(n - 1)] = s.iReference;
    const std::vector<double>& vMarket = m_avMarket[s.byMarket % 3];
    for (int k = n - 1; k > 0; --k) {
        const double dReturn = std::clamp(s.dBeta * vMarket[size_t(k)] + s.dVolatility * r.dNormal(), -0.095, 0.095);
        double dBefore = vClose[size_t(k)] / std::exp(dReturn);
        for (size_t e = 0; e < vExIndex.size(); ++e)
            if (vExIndex[e] == k) {
                const T_DividendEvent& ev = h.vEvents[vExIndex.size() - 1 - e];
                dBefore = dBefore * (1.0 + ev.dStock / 10.0) + ev.dCash * 100.0;
            }
        vClose[size_t(k - 1)] = std::clamp(dBefore, 100.0, 500000.0);
    }
    h.vDays.resize(size_t(n));
    for (int k = 0; k < n; ++k) {
        KIV::DayRecord46& d = h.vDays[size_t(k)];
        const double dPrevious = k ? vClose[size_t(k - 1)] : vClose[0];
        const uint32_t uClose = k == n - 1 ? static_cast<uint32_t>(s.iReference) : uOnTick(vClose[size_t(k)]);
        const uint32_t uOpen = uOnTick(dPrevious * std::exp(0.3 * s.dVolatility * r.dNormal()));
        const double dSwing = 0.5 * s.dVolatility;
        uint32_t uHigh = uOnTick(std::max(uOpen, uClose) * (1.0 + dSwing * std::fabs(r.dNormal())));
        uint32_t uLow = uOnTick(std::min(uOpen, uClose) * (1.0 - dSwing * std::fabs(r.dNormal())));
        uHigh = std::max({uHigh, uOpen, uClose});
        uLow = std::min({uLow, uOpen, uClose});
        const double dLots = std::max(1.0, s.iDailyVolume * std::exp(0.6 * r.dNormal() - 0.18));
        d.m_Key = static_cast<int16_t>(m_vDays[size_t(k)]);
        d.m_aValue[0] = uClose;
        d.m_aValue[1] = uOpen;
        d.m_aValue[2] = uHigh;
        d.m_aValue[3] = uLow;
        d.m_aValue[4] = static_cast<uint32_t>(dLots);
        // Field 6 holds the day's trade word of the status row the download
        // converts a day from: 1, the stock traded (the amount lives in the
        // minute bars).
        d.m_aValue[5] = 1;
    }
    // The last days minute by minute.
    for (int k = n - m_iMinuteDays; k < n; ++k)
        vMinuteBars(h.vDays[size_t(k)], s.dVolatility, kFirstMinute, kMinutes, true, r, uOnTick, h.vMinute1, h.vMinute5);
    return h;
}

std::vector<KIV::DayRecord46> C_HistoryMaker::vIndexDays(int iIndex) const {
    const T_IndexCommodity& x = m_rUniverse.vIndexes()[size_t(iIndex)];
    C_Random r = tRandomOf(m_dwSeed, 3, static_cast<uint32_t>(iIndex));
    const int n = static_cast<int>(m_vDays.size());
    std::vector<KIV::DayRecord46> v(static_cast<size_t>(n));
    if (n == 0) return v;
    const std::vector<double>& vMarket = m_avMarket[x.byMarket % 3];
    std::vector<double> vClose(static_cast<size_t>(n));
    vClose[size_t(n - 1)] = x.iReference;
    for (int k = n - 1; k > 0; --k)
        vClose[size_t(k - 1)] = vClose[size_t(k)] / std::exp(vMarket[size_t(k)] + (x.iIndustry >= 0 ? 0.006 * r.dNormal() : 0));
    for (int k = 0; k < n; ++k) {
        KIV::DayRecord46& d = v[size_t(k)];
        const double dClose = vClose[size_t(k)], dOpen = k ? vClose[size_t(k - 1)] * (1 + 0.002 * r.dNormal()) : dClose;
        d.m_Key = static_cast<int16_t>(m_vDays[size_t(k)]);
        d.m_aValue[0] = static_cast<uint32_t>(std::lround(k == n - 1 ? x.iReference : dClose));
        d.m_aValue[1] = static_cast<uint32_t>(std::lround(dOpen));
        d.m_aValue[2] = static_cast<uint32_t>(std::lround(std::max(dOpen, dClose) * (1 + 0.004 * std::fabs(r.dNormal()))));
        d.m_aValue[3] = static_cast<uint32_t>(std::lround(std::min(dOpen, dClose) * (1 - 0.004 * std::fabs(r.dNormal()))));
        d.m_aValue[2] = std::max({d.m_aValue[2], d.m_aValue[0], d.m_aValue[1]});
        d.m_aValue[3] = std::min({d.m_aValue[3], d.m_aValue[0], d.m_aValue[1]});
        d.m_aValue[4] = static_cast<uint32_t>(3e6 * std::exp(0.3 * r.dNormal()));  // lots of the market
        d.m_aValue[5] = 1;  // the trade word, as for the stocks
    }
    return v;
}

T_StockHistory C_HistoryMaker::tIndexMinutes(int iIndex) const {
    std::vector<KIV::DayRecord46> v = vIndexDays(iIndex);
    C_Random r = tRandomOf(m_dwSeed, 9, static_cast<uint32_t>(iIndex));
    auto uPoints = [](double d) { return static_cast<uint32_t>(std::max<long>(1, std::lround(d))); };
    T_StockHistory h;
    for (size_t k = v.size() - std::min(v.size(), size_t(m_iMinuteDays)); k < v.size(); ++k)
        vMinuteBars(v[k], 0.004, kFirstMinute, kMinutes, false, r, uPoints, h.vMinute1, h.vMinute5);
    return h;
}

T_StockHistory C_HistoryMaker::tWarrant(int iWarrant, const T_StockHistory& u) const {
    const T_Warrant& w = m_rUniverse.vWarrants()[size_t(iWarrant)];
    T_StockHistory h;
    if (u.vDays.empty()) return h;
    C_Random r = tRandomOf(m_dwSeed, 10, static_cast<uint32_t>(iWarrant));
    const int iLastDay = u.vDays.back().m_Key;
    // Priced on the stocks' tick table, as the server prices its reference.
    auto uPrice = [&](uint32_t uSpot, int iDay) {
        const double d = C_MarketModel::dWarrantAt(m_rUniverse, iWarrant, uSpot, w.iDaysLeft + (iLastDay - iDay));
        return static_cast<uint32_t>(iOnTick(d));
    };
    // A call's high from the underlying's high, a put's from its low.
    // The records are packed: their values are read through an aligned copy
    // and written member by member.
    auto vBar = [&](const auto& rIn, int iDay, auto& rOut) {
        const auto a = KIV::aValuesOf(rIn);
        const uint32_t uClose = uPrice(a[0], iDay), uOpen = uPrice(a[1], iDay);
        const uint32_t uHigh = uPrice(a[w.bCall ? 2 : 3], iDay), uLow = uPrice(a[w.bCall ? 3 : 2], iDay);
        rOut.m_aValue[0] = uClose;
        rOut.m_aValue[1] = uOpen;
        rOut.m_aValue[2] = std::max({uHigh, uClose, uOpen});
        rOut.m_aValue[3] = std::min({uLow, uClose, uOpen});
    };
    const size_t n = u.vDays.size(), uFirst = n - std::min(n, size_t(kWarrantDays));
    const int iMinuteDays = std::min(m_iMinuteDays, kWarrantMinuteDays);
    const int iFirstMinuteDay = iMinuteDays > 0 && n > size_t(iMinuteDays) ? u.vDays[n - size_t(iMinuteDays)].m_Key : 0;
    for (size_t k = uFirst; k < n; ++k) {
        const KIV::DayRecord46& s = u.vDays[k];
        KIV::DayRecord46 d{};
        d.m_Key = s.m_Key;
        vBar(s, s.m_Key, d);
        d.m_aValue[4] = static_cast<uint32_t>(std::max(1.0, std::round(600.0 * std::exp(0.8 * r.dNormal()))));
        d.m_aValue[5] = 1;  // the trade word, as for the stocks
        if (iMinuteDays > 0 && d.m_Key >= iFirstMinuteDay) {
            // The day's volume over its bars as the underlying's: each bar
            // the step of the running share, so they add up to the day.
            uint64_t uAll = 0, uSoFar = 0;
            std::vector<const KIV::MinRecord32*> vOfDay;
            for (const KIV::MinRecord32& m : u.vMinute5)
                if (m.m_Key / 1440 == d.m_Key) {
                    vOfDay.push_back(&m);
                    uAll += m.m_aValue[4];
                }
            uint32_t uGiven = 0, uHigh = 0, uLow = UINT32_MAX;
            for (const KIV::MinRecord32* p : vOfDay) {
                KIV::MinRecord32 m{};
                m.m_Key = p->m_Key;
                vBar(*p, d.m_Key, m);
                uSoFar += p->m_aValue[4];
                const uint32_t uTo = uAll ? static_cast<uint32_t>(uSoFar * d.m_aValue[4] / uAll) : 0;
                m.m_aValue[4] = (p == vOfDay.back() ? +d.m_aValue[4] : uTo) - uGiven;
                uGiven += m.m_aValue[4];
                m.m_aValue[5] = static_cast<uint32_t>(m.m_aValue[4] * m.m_aValue[0] / 100.0);
                uHigh = std::max(uHigh, +m.m_aValue[2]);
                uLow = std::min(uLow, +m.m_aValue[3]);
                h.vMinute5.push_back(m);
            }
            // The day's high and low are its bars'.
            if (!vOfDay.empty()) {
                d.m_aValue[2] = uHigh;
                d.m_aValue[3] = uLow;
            }
        }
        h.vDays.push_back(d);
    }
    return h;
}

std::vector<KIV::CommonFloatRecord<short, 11>> C_HistoryMaker::vForeignDays(int iForeign) const {
    return tForeign(iForeign).vDays;
}

T_ForeignHistory C_HistoryMaker::tForeign(int iForeign) const {
    const T_Foreign& x = m_rUniverse.vForeign()[size_t(iForeign)];
    C_Random r = tRandomOf(m_dwSeed, 7, static_cast<uint32_t>(iForeign));
    const int n = static_cast<int>(m_vDays.size());
    T_ForeignHistory h;
    std::vector<KIV::CommonFloatRecord<short, 11>>& v = h.vDays;
    v.resize(static_cast<size_t>(n));
    if (n == 0) return h;
    // Prices on the symbol's decimals, as its live stream quotes them.
    const double dUnit = std::pow(10.0, std::clamp(x.iDecimals, 0, 6));
    auto price = [dUnit](double d) { return static_cast<float>(std::max(std::round(d * dUnit), 1.0) / dUnit); };
    std::vector<double> vClose(static_cast<size_t>(n));
    vClose[size_t(n - 1)] = x.iReference / dUnit;
    for (int k = n - 1; k > 0; --k) vClose[size_t(k - 1)] = vClose[size_t(k)] / std::exp(x.dVolatility * r.dNormal());
    for (int k = 0; k < n; ++k) {
        KIV::CommonFloatRecord<short, 11>& d = v[size_t(k)];
        const float fClose = k == n - 1 ? static_cast<float>(x.iReference / dUnit) : price(vClose[size_t(k)]);
        const float fOpen = price((k ? vClose[size_t(k - 1)] : vClose[0]) * std::exp(0.2 * x.dVolatility * r.dNormal()));
        const double dSwing = 0.5 * x.dVolatility;
        d.m_Key = static_cast<int16_t>(m_vDays[size_t(k)]);
        d.m_aValue[0] = fClose;
        d.m_aValue[1] = fOpen;
        d.m_aValue[2] = std::max({price(std::max(fOpen, fClose) * (1.0 + dSwing * std::fabs(r.dNormal()))), fOpen, fClose});
        d.m_aValue[3] = std::min({price(std::min(fOpen, fClose) * (1.0 - dSwing * std::fabs(r.dNormal()))), fOpen, fClose});
        if (!x.bCurrency) {
            d.m_aValue[4] = std::round(static_cast<float>(6e5 * std::exp(0.3 * r.dNormal())));
            d.m_aValue[6] = d.m_aValue[4] * fClose;
        }
    }
    // The last days minute by minute, on a generator of their own so that
    // the days stay those of a history without minutes.
    C_Random rMinutes = tRandomOf(m_dwSeed, 8, static_cast<uint32_t>(iForeign));
    for (int k = std::max(0, n - m_iMinuteDays); k < n; ++k)
        vForeignMinuteBars(v[size_t(k)], x.dVolatility, price, rMinutes, h.vMinute1, h.vMinute5);
    return h;
}

T_FuturesBookMinute tFuturesBookMinute(int32_t lKey, const T_FuturesOrderTotals& t) {
    auto fPerOrder = [](int32_t lLots, int32_t lOrders) {
        return lOrders > 0 ? static_cast<float>(lLots) / static_cast<float>(lOrders) : 0.0f;
    };
    return {lKey, t.iBuyOrders - t.iSellOrders, t.iBuyLots - t.iSellLots,
            fPerOrder(t.iBuyLots, t.iBuyOrders) - fPerOrder(t.iSellLots, t.iSellOrders)};
}

std::vector<T_FuturesBookMinute> vFuturesBookMinutes(const std::vector<KIV::MinRecord32>& vMinute1) {
    std::vector<T_FuturesBookMinute> v;
    v.reserve(vMinute1.size());
    int32_t iBuy = 0, iSell = 0, iVolume = 0;
    for (size_t i = 0; i < vMinute1.size(); ++i) {
        const KIV::MinRecord32& m = vMinute1[i];
        const bool bNewDay = i == 0 || vMinute1[i - 1].m_Key / 1440 != m.m_Key / 1440;
        if (bNewDay) iBuy = iSell = iVolume = 0;
        const uint32_t uBefore = bNewDay ? m.m_aValue[1] : vMinute1[i - 1].m_aValue[0];
        const int32_t iLots = static_cast<int32_t>(m.m_aValue[4]);
        (m.m_aValue[0] >= uBefore ? iBuy : iSell) += std::max(1, (iLots + 5) / 10);
        iVolume += iLots;
        v.push_back(tFuturesBookMinute(m.m_Key, tFuturesOrderTotals(iBuy, iSell, iVolume)));
    }
    return v;
}

T_FuturesHistory C_HistoryMaker::tFutures(int iContract, bool bAllMonths) const {
    const T_FuturesContract& c = m_rUniverse.vFutures()[size_t(iContract)];
    const T_FuturesProduct& p = m_rUniverse.vFuturesProducts()[size_t(c.iProduct)];
    C_Random r = tRandomOf(m_dwSeed, bAllMonths ? 5 : 4, static_cast<uint32_t>(iContract));
    T_FuturesHistory h;
    const int32_t iToday = iDateOf(m_iTradeDay);
    h.byMonth = bAllMonths ? 0xFF : byFuturesMonthCode(iToday / 10000, iToday / 100 % 100, c.byMonth);
    h.wIndex = p.wIndex;
    h.byRoute = p.byRoute;
    const int n = static_cast<int>(m_vDays.size());
    if (n == 0) return h;
    // The underlying's closes, at the contract's basis to it: an index
    // future's days follow the index its commodity row quotes (also where
    // its live contracts walk on their own near it).
    std::vector<double> vClose(static_cast<size_t>(n));
    const int iIndex = p.iUnderlyingIndex >= 0 ? p.iUnderlyingIndex : iSpotIndex(p);
    if (iIndex >= 0 || p.iUnderlyingStock >= 0) {
        const std::vector<KIV::DayRecord46> v = iIndex >= 0 ? vIndexDays(iIndex) : tStock(p.iUnderlyingStock).vDays;
        const double dBasis = c.iReference / std::max(1.0, double(v.back().m_aValue[0]));
        for (int k = 0; k < n; ++k) vClose[size_t(k)] = v[size_t(k)].m_aValue[0] * dBasis;
    } else if (p.iUnderlyingForeign >= 0) {
        // The foreign rate's own closes, in its decimals.
        const T_ForeignHistory x = tForeign(p.iUnderlyingForeign);
        const double dUnit = std::pow(10.0, std::clamp(p.iDecimals, 0, 6));
        for (int k = 0; k < n && k < static_cast<int>(x.vDays.size()); ++k)
            vClose[size_t(k)] = x.vDays[size_t(k)].m_aValue[0] * dUnit;
    } else {
        vClose[size_t(n - 1)] = c.iReference;
        for (int k = n - 1; k > 0; --k) vClose[size_t(k - 1)] = vClose[size_t(k)] / std::exp(0.01 * r.dNormal());
    }
    // Contracts a day: the index futures' thousands, a stock future's tens.
    const double dVolume = p.iUnderlyingStock >= 0 ? 300.0 : p.sCode == "TX" ? 90000.0 : 20000.0;
    // Prices on the contract's steps (in its decimals), as its live stream.
    auto uOnTick = [&p](double d) { return static_cast<uint32_t>(iFuturesOnTick(p, d)); };
    auto uWhole = [](double d) { return static_cast<uint32_t>(std::max<long>(1, std::lround(d))); };
    const int iFirst = bAllMonths ? 0 : std::max(0, n - kContractDays);
    for (int k = iFirst; k < n; ++k) {
        KIV::DayRecord46 d;
        const uint32_t uClose = k == n - 1 ? static_cast<uint32_t>(c.iReference) : uOnTick(vClose[size_t(k)]);
        const uint32_t uOpen = uOnTick((k ? vClose[size_t(k - 1)] : vClose[0]) * (1 + 0.003 * r.dNormal()));
        d.m_Key = static_cast<int16_t>(m_vDays[size_t(k)]);
        d.m_aValue[0] = uClose;
        d.m_aValue[1] = uOpen;
        const double dSwing = 0.004 * uClose;
        d.m_aValue[2] = uOnTick(std::max(uOpen, uClose) + dSwing * std::fabs(r.dNormal()));
        d.m_aValue[3] = uOnTick(std::min(uOpen, uClose) - dSwing * std::fabs(r.dNormal()));
        d.m_aValue[4] = uWhole(dVolume * std::exp(0.5 * r.dNormal()));
        h.vDays.push_back(d);
    }
    for (size_t k = h.vDays.size() - std::min(h.vDays.size(), size_t(m_iMinuteDays)); k < h.vDays.size(); ++k)
        vMinuteBars(h.vDays[k], 0.01, kFuturesFirstMinute, kFuturesMinutes, false, r, uOnTick, h.vMinute1, h.vMinute5);
    return h;
}

std::vector<KIV::DayRecord46> C_HistoryMaker::vOptionDays(int iSeries) const { return tOption(iSeries).vDays; }

T_FuturesHistory C_HistoryMaker::tOption(int iSeries) const {
    const T_OptionSeries& o = m_rUniverse.vOptions()[size_t(iSeries)];
    T_FuturesHistory h;
    std::vector<KIV::DayRecord46>& v = h.vDays;
    const int n = static_cast<int>(m_vDays.size());
    if (n == 0) return h;
    C_Random r = tRandomOf(m_dwSeed, 6, static_cast<uint32_t>(iSeries));
    // Premiums walk back from the reference; an option moves several
    // percent a day, and never below one tick. A weekly series is listed
    // two weeks before its expiry.
    const int iFirst = std::max(0, n - (o.bWeekly ? kWeeklyDays : kContractDays));
    std::vector<double> vClose(static_cast<size_t>(n - iFirst));
    vClose.back() = std::max(1, o.iReference);
    for (size_t k = vClose.size() - 1; k > 0; --k) vClose[k - 1] = std::max(1.0, vClose[k] / std::exp(0.06 * r.dNormal()));
    auto uTenths = [](double d) { return static_cast<uint32_t>(std::max<long>(1, std::lround(d))); };
    for (int k = iFirst; k < n; ++k) {
        const size_t i = static_cast<size_t>(k - iFirst);
        KIV::DayRecord46 d;
        const uint32_t uClose = i + 1 == vClose.size() ? static_cast<uint32_t>(vClose[i]) : uTenths(vClose[i]);
        const uint32_t uOpen = uTenths((i ? vClose[i - 1] : vClose[0]) * (1 + 0.02 * r.dNormal()));
        const double dSwing = 0.03 * uClose;
        d.m_Key = static_cast<int16_t>(m_vDays[size_t(k)]);
        d.m_aValue[0] = uClose;
        d.m_aValue[1] = uOpen;
        d.m_aValue[2] = uTenths(std::max(uOpen, uClose) + dSwing * std::fabs(r.dNormal()));
        d.m_aValue[3] = uTenths(std::max(1.0, std::min(uOpen, uClose) - dSwing * std::fabs(r.dNormal())));
        d.m_aValue[4] = uTenths(2000.0 * std::exp(0.7 * r.dNormal()));
        v.push_back(d);
    }
    for (size_t k = v.size() - std::min(v.size(), size_t(m_iMinuteDays)); k < v.size(); ++k)
        vMinuteBars(v[k], 0.03, kFuturesFirstMinute, kFuturesMinutes, false, r, uTenths, h.vMinute1, h.vMinute5);
    return h;
}

namespace {

template <class File, class Record>
bool bWriteRecords(File& f, const std::vector<Record>& v) {
    return v.empty() || f.iWrite(v.data(), static_cast<uint32_t>(v.size())) == static_cast<int>(v.size());
}

// A file the futures kinds open only when it exists: made here, folder and
// all, then written.
template <class File, class Record>
bool bWriteNew(File& f, const std::string& sFolder, const std::string& sName, const std::vector<Record>& v) {
    if (!bMakeDirectoryTree(sFolder)) return false;
    const bool bOk = f.C_HisFileCore::bOpen((sFolder + sName).c_str(), false) && bWriteRecords(f, v);
    f.vClose();
    return bOk;
}

// The breadth of both markets: the history files "HIS\MISC\ADL\1000.ADL"
// and "4000.ADL" (32-bit counts) and the older record-array files
// "DATA\ADL.DAT" and "DATA\OTCADL.DAT" (16-bit counts) of the same days.
bool bWriteBreadth(const std::map<int, std::array<uint32_t, 3>> (&am)[2]) {
    if (!bMakeDirectoryTree("HIS\\MISC\\ADL\\") || !bMakeDirectoryTree("DATA\\")) return false;
    const char* const aszMarket[2] = {"1000", "4000"};
    const char* const aszOld[2] = {"DATA\\ADL.DAT", "DATA\\OTCADL.DAT"};
#pragma pack(push, 1)
    struct T_Old {
        int16_t s[5];
    };
#pragma pack(pop)
    for (int m = 0; m < 2; ++m) {
        std::vector<KIV::CommonRecord<short, 4>> v;
        std::vector<T_Old> vOld;
        for (const auto& [iDay, a] : am[m]) {
            KIV::CommonRecord<short, 4> r;
            r.m_Key = static_cast<int16_t>(iDay);
            for (int k = 0; k < 3; ++k) r.m_aValue[k] = a[static_cast<size_t>(k)];
            r.m_aValue[3] = a[0] + a[1] + a[2];
            v.push_back(r);
            vOld.push_back({{static_cast<int16_t>(iDay), static_cast<int16_t>(a[0]), static_cast<int16_t>(a[1]),
                             static_cast<int16_t>(a[2]), static_cast<int16_t>(r.m_aValue[3])}});
        }
        // The history file is written afresh.
        std::remove(N_Platform::sNativePath(std::string("HIS\\MISC\\ADL\\") + aszMarket[m] + ".ADL").c_str());
        KIV::ADLHisFile f(false);
        if (!f.bOpen(aszMarket[m]) || !bWriteRecords(f, v)) return false;
        f.vClose();
        if (!bWriteLinearFileArr(aszOld[m], vOld.data(), static_cast<int>(std::min<size_t>(vOld.size(), 32767)),
                                 static_cast<int>(sizeof(T_Old))))
            return false;
    }
    return true;
}

// The week and month files folded from the day file just written, as the
// history conversion folds them.
bool bWriteWeekMonth(KIV::WMHisFile& w, bool bIndex, const std::string& sId) {
    for (bool bWeek : {true, false}) {
        if (!(bIndex ? w.bOpenIndex(sId.c_str(), bWeek) : w.bOpen(sId.c_str(), bWeek))) return false;
        const bool bOk = w.bRebuild(0);
        w.vClose();
        if (!bOk) return false;
    }
    return true;
}

// A week/month kind folded from the day file of the id just written.
template <class WM, class Rebuild>
bool bWriteFolds(WM& w, bool bIndex, const std::string& sId, Rebuild&& fnRebuild) {
    for (bool bWeek : {true, false}) {
        if (!(bIndex ? w.bOpenIndex(sId.c_str(), bWeek) : w.bOpen(sId.c_str(), bWeek))) return false;
        const bool bOk = fnRebuild(w);
        w.vClose();
        if (!bOk) return false;
    }
    return true;
}

// A stock's volumes with block trades (HIS\DD4): a block trade on every
// fifth trading day of a tenth of the day's volume; both values in the day
// file's volume unit, the third the block volume alone.
std::vector<KIV::CommonFloatRecord<short, 4>> vBlockDays(const std::vector<KIV::DayRecord46>& vDays) {
    std::vector<KIV::CommonFloatRecord<short, 4>> v;
    v.reserve(vDays.size());
    for (const KIV::DayRecord46& d : vDays) {
        KIV::CommonFloatRecord<short, 4> r;
        r.m_Key = d.m_Key;
        const float fVolume = static_cast<float>(d.m_aValue[4]);
        const float fBlock = d.m_Key % 5 == 0 ? std::floor(fVolume / 10) : 0;
        r.m_aValue[0] = r.m_aValue[1] = fVolume + fBlock;
        r.m_aValue[2] = fBlock;
        v.push_back(r);
    }
    return v;
}

// An index's order and trade statistics of each day (HIS\IBS): the
// values the long/short-power charts read (r5, r7, r8, r10, r11-r18),
// from the day's volume and its move, deterministic from the day.
std::vector<KIV::CommonRecord<long, 26>> vOrderStatDays(const std::vector<KIV::DayRecord46>& vDays) {
    std::vector<KIV::CommonRecord<long, 26>> v;
    v.reserve(vDays.size());
    for (size_t k = 0; k < vDays.size(); ++k) {
        const KIV::DayRecord46& d = vDays[k];
        KIV::CommonRecord<long, 26> r;
        r.m_Key = d.m_Key;
        const double dVolume = d.m_aValue[4];
        const double dMove = k ? (static_cast<double>(d.m_aValue[0]) - vDays[k - 1].m_aValue[0]) /
                                     std::max<double>(vDays[k - 1].m_aValue[0], 1)
                               : 0;
        const double dBuy = 1 + std::clamp(dMove * 20, -0.4, 0.4), dSell = 2 - dBuy;
        const double dWobble = 1 + 0.05 * std::sin(d.m_Key * 0.7);
        auto u = [](double x) { return static_cast<uint32_t>(std::max(0.0, std::round(x))); };
        r.m_aValue[4] = u(dVolume);                    // r5: traded lots
        r.m_aValue[6] = u(dVolume / 4 * dWobble);      // r7: trades
        r.m_aValue[7] = u(dVolume * dWobble);          // r8: lots of the trades
        r.m_aValue[9] = u(dVolume / 3);                // r10: average lots x 1000 / trades
        r.m_aValue[10] = u(dVolume * 0.9 * dBuy);      // r11-r14: buy / sell lots and orders of the day
        r.m_aValue[11] = u(dVolume * 0.9 * dSell);
        r.m_aValue[12] = u(dVolume / 5 * dBuy);
        r.m_aValue[13] = u(dVolume / 5 * dSell);
        r.m_aValue[14] = u(dVolume * 1.2 * dBuy * dWobble);  // r15-r18: order lots and counts in the book
        r.m_aValue[15] = u(dVolume / 4 * dBuy);
        r.m_aValue[16] = u(dVolume * 1.2 * dSell / dWobble);
        r.m_aValue[17] = u(dVolume / 4 * dSell);
        v.push_back(r);
    }
    return v;
}

}  // namespace

std::vector<uint8_t> C_HistoryMaker::vOtherRecords(int iStock, const T_StockHistory& h, int iDays) const {
    const T_UniverseStock& s = m_rUniverse.vStocks()[size_t(iStock)];
    std::vector<uint8_t> v;
    if (s.byMarket == kMarketEmerging || h.vDays.empty()) return v;
    // The company's earnings of its newest four quarters and book value
    // (NT$ a share); without dividend events its model's cash dividend of
    // the day's year. A loss leaves the P/E at 0.
    const C_CompanyModel company = tCompanyOf(s, iCompanyOrdinal(m_rUniverse, iStock));
    const double dEps = company.dTrailingEps();
    const double dBook = company.dBookPerShare();
    const size_t n = std::min(h.vDays.size(), static_cast<size_t>(std::max(iDays, 0)));
    const size_t uFirst = h.vDays.size() - n;
    v.assign(n * 42, 0);
    auto put = [](uint8_t* p, int iOffset, int32_t l) { std::memcpy(p + iOffset, &l, sizeof l); };
    for (size_t k = 0; k < n; ++k) {
        const KIV::DayRecord46& d = h.vDays[uFirst + k];
        const double dClose = std::max<double>(d.m_aValue[0], 1.0);  // hundredths
        const int32_t iDate = iDateOf(d.m_Key);
        double dDividend = h.vEvents.empty() ? company.dCashDividend(iDate / 10000) : 0;
        for (const T_DividendEvent& e : h.vEvents)
            if (e.iDate <= iDate) dDividend = e.dCash;
        uint8_t* p = v.data() + k * 42;
        const int16_t sDay = d.m_Key;
        std::memcpy(p, &sDay, sizeof sDay);
        put(p, 2, dEps > 0 ? static_cast<int32_t>(std::lround(dClose / dEps)) : 0);
        int32_t lYield = static_cast<int32_t>(std::lround(dDividend * 1000000.0 / dClose));
        if (!h.vEvents.empty() && n - k <= 40 && k % 3 == 0) lYield = -1;
        put(p, 10, lYield);
        put(p, 14, static_cast<int32_t>(std::lround(dClose / dBook)));
    }
    return v;
}

bool C_HistoryMaker::bWriteAll(T_Counts& t, const std::function<void(const std::string&)>& fnError) const {
    t = T_Counts{};
    // Nobody else writes these files while they are made: the history
    // files' pauses between tries (one follows even the delete of a file
    // that is not there, before a new file is made) would only wait.
    KIV::vSetHisSleep([](uint32_t) {});
    struct T_RestoreSleep {
        ~T_RestoreSleep() { KIV::vSetHisSleep(nullptr); }
    } tRestore;
    auto bFail = [&](const std::string& s) {
        if (fnError) fnError(s);
        return false;
    };
    KIV::DayHisFile day(false);
    KIV::WMHisFile wm(false);
    KIV::MinHisFile minute(false);
    KIV::BigVolDayHisFile block(false);
    KIV::WMBigVolHisFile blockWM(false);
    KIV::IndexDayHisFile stat(false);
    KIV::WMIndexHisFile statWM(false);
    C_FILE_OTHER other;
    C_FILE_GHR ghr;
    C_BrokerStoreWriter oBroker(m_dwSeed);
    // The institutional nets the JP files hold (mkhistory's walk).
    const C_InstitutionalHistory tJp(m_rUniverse, m_dwSeed, vTradingDays());
    if (!oBroker.bOpen()) return bFail("the broker stores (HIS\\Broker\\TOP.DB, StkVol.DB, HIS\\MII\\MII.DB)");
    std::vector<std::pair<std::string, T_DividendEvent>> vEvents;
    // The breadth of the listed and the OTC market: each day's rising,
    // falling and unchanged closes of its stocks.
    std::map<int, std::array<uint32_t, 3>> amBreadth[2];
    // The weekly holdings by day, for the shareholding distribution store.
    T_WeeklyHoldings mapHoldings;
    // The warrants' underlyings' day and five-minute bars, kept from the pass.
    std::map<int, T_StockHistory> mapUnderlyings;
    for (const T_Warrant& w : m_rUniverse.vWarrants()) mapUnderlyings[w.iUnderlying];
    for (size_t i = 0; i < m_rUniverse.vStocks().size(); ++i) {
        const std::string& sCode = m_rUniverse.vStocks()[i].sCode;
        const T_StockHistory h = tStock(static_cast<int>(i));
        if (auto it = mapUnderlyings.find(static_cast<int>(i)); it != mapUnderlyings.end()) {
            it->second.vDays = h.vDays;
            it->second.vMinute5 = h.vMinute5;
        }
        const uint8_t byMarket = m_rUniverse.vStocks()[i].byMarket;
        if (byMarket == kMarketListed || byMarket == kMarketOtc)
            for (size_t k = 1; k < h.vDays.size(); ++k) {
                const uint32_t c = h.vDays[k].m_aValue[0], p = h.vDays[k - 1].m_aValue[0];
                ++amBreadth[byMarket][h.vDays[k].m_Key][c > p ? 0 : c < p ? 1 : 2];
            }
        if (!day.bOpen(sCode.c_str()) || !bWriteRecords(day, h.vDays)) return bFail(sCode + ": day file");
        day.vClose();
        if (!h.vDays.empty() && !bWriteWeekMonth(wm, false, sCode)) return bFail(sCode + ": week or month file");
        if ((byMarket == kMarketListed || byMarket == kMarketOtc) && !h.vDays.empty()) {
            if (!block.bOpen(sCode.c_str()) || !bWriteRecords(block, vBlockDays(h.vDays)))
                return bFail(sCode + ": block-trade day file");
            block.vClose();
            if (!bWriteFolds(blockWM, false, sCode, [](KIV::WMBigVolHisFile& w) { return w.bRebuild(0); }))
                return bFail(sCode + ": block-trade week or month file");
        }
        if (!minute.bOpen(sCode.c_str(), false) || !bWriteRecords(minute, h.vMinute1))
            return bFail(sCode + ": one-minute file");
        minute.vClose();
        if (!minute.bOpen(sCode.c_str(), true) || !bWriteRecords(minute, h.vMinute5))
            return bFail(sCode + ": five-minute file");
        minute.vClose();
        for (const T_DividendEvent& e : h.vEvents) vEvents.emplace_back(sCode, e);
        if (const std::vector<uint8_t> vOther = vOtherRecords(static_cast<int>(i), h); !vOther.empty()) {
            const int nOther = static_cast<int>(vOther.size() / C_FILE_OTHER::kRecordSize);
            if (other.iWriteFile(sCode.c_str(), nOther, vOther.data()) != nOther) return bFail(sCode + ": other-data file");
            ++t.iOtherFiles;
        }
        if (byMarket == kMarketListed || byMarket == kMarketOtc) {
            if (!oBroker.bAddStock(m_rUniverse.vStocks()[i], h.vDays, tJp.vStock(static_cast<int>(i))))
                return bFail(sCode + ": broker rows");
            if (!h.vDays.empty() && !bWritePriceVolumeHistory(sCode, h.vDays)) return bFail(sCode + ": price-volume file");
            const std::vector<uint8_t> vGhr = vGhrRecords(m_dwSeed, m_rUniverse.vStocks()[i], h.vDays);
            const int nGhr = static_cast<int>(vGhr.size() / sizeof(T_GHRRecord));
            if (nGhr > 0 && ghr.iWriteFile(sCode.c_str(), nGhr, vGhr.data()) != nGhr)
                return bFail(sCode + ": depository file");
            for (int k = 0; k < nGhr; ++k) {
                T_GHRRecord g;
                std::memcpy(&g, vGhr.data() + static_cast<size_t>(k) * sizeof g, sizeof g);
                const int iRecordDay = g.sDay;
                mapHoldings[iRecordDay].emplace_back(sCode, g);
            }
        }
        ++t.iStocks;
        t.iDayRecords += static_cast<int>(h.vDays.size());
        t.iMinuteRecords += static_cast<int>(h.vMinute1.size() + h.vMinute5.size());
    }
    // The warrants: day, week and month files and five-minute files under
    // their codes, as the download's conversion writes them.
    for (size_t j = 0; j < m_rUniverse.vWarrants().size(); ++j) {
        const T_Warrant& w = m_rUniverse.vWarrants()[j];
        const T_StockHistory h = tWarrant(static_cast<int>(j), mapUnderlyings[w.iUnderlying]);
        if (h.vDays.empty()) continue;
        if (!day.bOpen(w.sCode.c_str()) || !bWriteRecords(day, h.vDays)) return bFail(w.sCode + ": warrant day file");
        day.vClose();
        if (!bWriteWeekMonth(wm, false, w.sCode)) return bFail(w.sCode + ": warrant week or month file");
        if (!h.vMinute5.empty()) {
            if (!minute.bOpen(w.sCode.c_str(), true) || !bWriteRecords(minute, h.vMinute5))
                return bFail(w.sCode + ": warrant five-minute file");
            minute.vClose();
        }
        ++t.iWarrants;
        t.iDayRecords += static_cast<int>(h.vDays.size());
        t.iMinuteRecords += static_cast<int>(h.vMinute5.size());
    }
    mapUnderlyings.clear();
    if (!oBroker.bClose()) return bFail("the broker stores");
    // The distribution of the last twelve weekly records, as the chip
    // download stores it.
    if (!bWriteShareholdingStore(mapHoldings, 12, t.iShareholdingRows, fnError)) return false;
    mapHoldings.clear();
    t.iBrokerRows = oBroker.iRows();
    if (!bWriteBreadth(amBreadth)) return bFail("the breadth files (HIS\\MISC\\ADL, DATA\\ADL.DAT)");
    // Under the record ids the server plays them with: the index kernel's
    // derived-data thread opens "M_" ids in each kind's Index folder.
    const C_IndexMarket oPlayed(m_rUniverse, m_dwSeed);
    for (const C_IndexMarket::T_Index& x : oPlayed.vIndexes()) {
        const std::string& sName = x.sID;
        const std::vector<KIV::DayRecord46> v = vIndexDays(x.iUniverse);
        if (!day.bOpenIndex(sName.c_str()) || !bWriteRecords(day, v)) return bFail(sName + ": index day file");
        day.vClose();
        if (!v.empty() && !bWriteWeekMonth(wm, true, sName)) return bFail(sName + ": index week or month file");
        // Its five-minute bars where the download's conversion writes an
        // index class's (HIS\MIN5\Index\<id>).
        if (const T_StockHistory h = tIndexMinutes(x.iUniverse); !h.vMinute5.empty()) {
            if (!minute.bOpenIndex(sName.c_str(), true) || !bWriteRecords(minute, h.vMinute5))
                return bFail(sName + ": index five-minute file");
            minute.vClose();
            t.iMinuteRecords += static_cast<int>(h.vMinute5.size());
        }
        if (!v.empty()) {
            // The market's volumes with block trades, as the stocks'.
            if (!block.bOpenIndex(sName.c_str()) || !bWriteRecords(block, vBlockDays(v)))
                return bFail(sName + ": index block-trade day file");
            block.vClose();
            if (!bWriteFolds(blockWM, true, sName, [](KIV::WMBigVolHisFile& w) { return w.bRebuild(0); }))
                return bFail(sName + ": index block-trade week or month file");
            if (!stat.bOpenIndex(sName.c_str()) || !bWriteRecords(stat, vOrderStatDays(v)))
                return bFail(sName + ": order-statistics day file");
            stat.vClose();
            if (!bWriteFolds(statWM, true, sName, [](KIV::WMIndexHisFile& w) { return w.bRebuild(); }))
                return bFail(sName + ": order-statistics week or month file");
        }
        ++t.iIndexes;
        t.iDayRecords += static_cast<int>(v.size());
    }
    // The weighted index's minute bars under the code "1000" (no stock has
    // it), where the estimated-day-volume table reads how the market's
    // volume builds through a day.
    for (size_t i = 0; i < m_rUniverse.vIndexes().size(); ++i) {
        const T_IndexCommodity& x = m_rUniverse.vIndexes()[i];
        if (x.byMarket != kMarketListed || x.iIndustry >= 0) continue;
        const T_StockHistory hMinutes = tIndexMinutes(static_cast<int>(i));
        const std::vector<KIV::MinRecord32>&v1 = hMinutes.vMinute1, &v5 = hMinutes.vMinute5;
        if (!minute.bOpen("1000", false) || !bWriteRecords(minute, v1)) return bFail("1000: index one-minute file");
        minute.vClose();
        if (!minute.bOpen("1000", true) || !bWriteRecords(minute, v5)) return bFail("1000: index five-minute file");
        minute.vClose();
        t.iMinuteRecords += static_cast<int>(v1.size() + v5.size());
        break;
    }
    // The listed and the OTC market's day bars under "1000" and "4000", where
    // the margin totals panel sums the market's volume over a range.
    bool abMarketDays[2] = {false, false};  // the market's first index only
    for (size_t i = 0; i < m_rUniverse.vIndexes().size(); ++i) {
        const T_IndexCommodity& x = m_rUniverse.vIndexes()[i];
        if ((x.byMarket != kMarketListed && x.byMarket != kMarketOtc) || x.iIndustry >= 0) continue;
        const char* pszMarket = x.byMarket == kMarketListed ? "1000" : "4000";
        if (std::exchange(abMarketDays[x.byMarket == kMarketListed ? 0 : 1], true)) continue;
        if (!day.bOpen(pszMarket) || !bWriteRecords(day, vIndexDays(static_cast<int>(i))))
            return bFail(std::string(pszMarket) + ": market day file");
        day.vClose();
    }
    // Futures: each contract's files and each product's all-months series
    // (from its first contract, the near month), where the futures history
    // kinds find them: HIS\DAY\future\<route>\<contract>\<month> (lower-case
    // hex) and HIS\MIN1|MIN5\future\... (upper-case).
    KIV::TFEHisFile future(false);
    std::vector<int> vProducts;
    for (size_t u = 0; u < m_rUniverse.vFutures().size(); ++u) {
        const int iProduct = m_rUniverse.vFutures()[u].iProduct;
        const bool bFirst = std::find(vProducts.begin(), vProducts.end(), iProduct) == vProducts.end();
        if (bFirst) vProducts.push_back(iProduct);
        for (bool bAllMonths : {false, true}) {
            if (bAllMonths && !bFirst) continue;
            const T_FuturesHistory h = tFutures(static_cast<int>(u), bAllMonths);
            const T_FuturesProduct& tProduct = m_rUniverse.vFuturesProducts()[size_t(iProduct)];
            // The futures history files hold prices in hundredths, as the
            // download's conversion writes them and the futures charts read
            // them; the contract's own units are its decimals.
            uint32_t uToHundredths = 1;
            for (int i = tProduct.iDecimals; i < 2; ++i) uToHundredths *= 10;
            auto vHundredths = [uToHundredths](auto v) {
                for (auto& r : v)
                    for (int k = 0; k < 4; ++k) r.m_aValue[k] *= uToHundredths;
                return v;
            };
            const std::string sKey = KIV::sHisFormat("%02X\\%04X\\", h.byRoute, h.wIndex);
            if (!bWriteNew(future, "HIS\\DAY\\future\\" + sKey, KIV::sHisFormat("%02x", h.byMonth),
                           vHundredths(h.vDays)) ||
                !bWriteNew(minute, "HIS\\MIN1\\future\\" + sKey, KIV::sHisFormat("%02X", h.byMonth),
                           vHundredths(h.vMinute1)) ||
                !bWriteNew(minute, "HIS\\MIN5\\future\\" + sKey, KIV::sHisFormat("%02X", h.byMonth),
                           vHundredths(h.vMinute5)))
                return bFail(sKey + KIV::sHisFormat("%02X", h.byMonth) + ": futures file");
            // An index future's order book minutes beside its minute bars,
            // where its minute chart reads them (as the download's old-format
            // step writes them): the book of each minute, and of each fifth
            // minute of a day for the five-minute bar it ends.
            if (tProduct.byRoute == kTaifexKind && tProduct.iUnderlyingStock < 0) {
                std::vector<KIV::CommonInt32Record<long, 3>> v1, v5;
                const std::vector<T_FuturesBookMinute> vBook = vFuturesBookMinutes(h.vMinute1);
                for (size_t i = 0, iOfDay = 0; i < vBook.size(); ++i) {
                    if (i > 0 && vBook[i - 1].lKey / 1440 != vBook[i].lKey / 1440) iOfDay = 0;
                    const T_FuturesBookMinute& b = vBook[i];
                    KIV::CommonInt32Record<long, 3> r{};
                    r.m_Key = b.lKey;
                    r.m_aValue[0] = b.iOrders;
                    r.m_aValue[1] = b.iLots;
                    r.m_aValue[2] = static_cast<int32_t>(b.fAverageLots * 1000.0f);
                    v1.push_back(r);
                    if (++iOfDay % 5 == 0) v5.push_back(r);
                }
                KIV::BuySellHisFile book(false);
                if (!bWriteNew(book, "HIS\\MIN1\\future\\BS\\" + sKey, KIV::sHisFormat("%02X", h.byMonth), v1) ||
                    !bWriteNew(book, "HIS\\MIN5\\future\\BS\\" + sKey, KIV::sHisFormat("%02X", h.byMonth), v5))
                    return bFail(sKey + KIV::sHisFormat("%02X", h.byMonth) + ": futures order book file");
            }
            // The near-month series of an index future again under the code
            // the terminal types for it ("7000A"), where its day charts read
            // prices in hundredths (the index futures' two decimals).
            // Each contract's own bars the same under the code of its month
            // letter ("7000F" January ... "7000Z" December), the code the
            // futures block lists it by.
            const int iMonth = h.byMonth & 0x0F;
            if (const std::string sCode = sIndexFuturesCode(tProduct);
                !sCode.empty() && (bAllMonths || (iMonth >= 1 && iMonth <= 12))) {
                const std::vector<KIV::DayRecord46> v = vHundredths(h.vDays);
                const std::string sName = sCode + (bAllMonths ? 'A' : "FGHJKMNQUVXZ"[iMonth - 1]);
                if (!day.bOpenNoMap(sName.c_str()) || !bWriteRecords(day, v))
                    return bFail(sName + ": index futures day file");
                day.vClose();
            }
            ++t.iFutures;
            t.iDayRecords += static_cast<int>(h.vDays.size());
            t.iMinuteRecords += static_cast<int>(h.vMinute1.size() + h.vMinute5.size());
        }
    }
    // The index futures' commodity rows (month code 0, the spot "7000" ...
    // their contracts' codes name): the bars of the index each quotes, as
    // its own files hold them (hundredths), under the row's key and its
    // days again under its code.
    for (const T_FuturesProduct& tProduct : m_rUniverse.vFuturesProducts()) {
        const int i = iSpotIndex(tProduct);
        if (i < 0 || static_cast<size_t>(i) >= m_rUniverse.vIndexes().size()) continue;
        const std::vector<KIV::DayRecord46> v = vIndexDays(i);
        const T_StockHistory hMinutes = tIndexMinutes(i);
        const std::string sKey = KIV::sHisFormat("%02X\\%04X\\", tProduct.byRoute, tProduct.wIndex);
        const std::string sCode = sIndexFuturesCode(tProduct);
        if (!bWriteNew(future, "HIS\\DAY\\future\\" + sKey, "00", v) ||
            !bWriteNew(minute, "HIS\\MIN1\\future\\" + sKey, "00", hMinutes.vMinute1) ||
            !bWriteNew(minute, "HIS\\MIN5\\future\\" + sKey, "00", hMinutes.vMinute5) || !day.bOpenNoMap(sCode.c_str()) ||
            !bWriteRecords(day, v))
            return bFail(sCode + ": spot index files");
        day.vClose();
        ++t.iFutures;
        t.iDayRecords += static_cast<int>(v.size());
        t.iMinuteRecords += static_cast<int>(hMinutes.vMinute1.size() + hMinutes.vMinute5.size());
    }
    // Option series: each series' day file where the day document of
    // the series finds it, HIS\DAY\Option\<route>\<product>\<month> (lower-case
    // hex) and the strike with the call/put letter as the name.
    // The minute bars beside them, HIS\MIN1\Option\... and HIS\MIN5\Option\...
    // (upper-case hex), where the series' minute chart reads them.
    KIV::TFEHisFile option(false);
    const int32_t iToday = iDateOf(m_iTradeDay);
    for (size_t u = 0; u < m_rUniverse.vOptions().size(); ++u) {
        const T_OptionSeries& o = m_rUniverse.vOptions()[u];
        const T_FuturesHistory h = tOption(static_cast<int>(u));
        if (h.vDays.empty()) continue;
        const uint16_t wProduct = m_rUniverse.wOptionProduct(o);
        const uint8_t byMonth = byFuturesMonthCode(iToday / 10000, iToday / 100 % 100, o.byMonth);
        const std::string sFolder = KIV::sHisFormat("HIS\\DAY\\Option\\%02X\\%04X\\%02x\\", 0x94, wProduct, byMonth);
        const std::string sName = KIV::sHisFormat("%d%c", o.iStrike, o.bCall ? 'C' : 'P');
        if (!bWriteNew(option, sFolder, sName, h.vDays)) return bFail(sFolder + sName + ": option series file");
        const std::string sKey = KIV::sHisFormat("Option\\%02X\\%04X\\%02X\\", 0x94, wProduct, byMonth);
        if (!bWriteNew(minute, "HIS\\MIN1\\" + sKey, sName, h.vMinute1) ||
            !bWriteNew(minute, "HIS\\MIN5\\" + sKey, sName, h.vMinute5))
            return bFail(sKey + sName + ": option series minute file");
        ++t.iOptions;
        t.iDayRecords += static_cast<int>(h.vDays.size());
        t.iMinuteRecords += static_cast<int>(h.vMinute1.size() + h.vMinute5.size());
    }
    // World indexes and exchange rates: float day files under their IDs
    // and tables, HIS\DAY\0630\DJI and HIS\DAY\0400\TWD, where their day
    // charts read them.
    KIV::DayFloatHisFile foreign(false);
    KIV::MinFloatHisFile foreignMinute(false);
    const C_GlobalMarket oGlobal(m_rUniverse, m_dwSeed);
    for (const C_GlobalMarket::T_Symbol& x : oGlobal.vSymbols()) {
        const T_ForeignHistory h = tForeign(x.iUniverse);
        const std::vector<KIV::CommonFloatRecord<short, 11>>& v = h.vDays;
        if (v.empty()) continue;
        if (!foreign.bOpen(x.sID.c_str(), x.wTable) || !bWriteRecords(foreign, v))
            return bFail(x.sID + ": float day file");
        foreign.vClose();
        // Their minute charts' files, HIS\MIN1|MIN5\0630\DJI.
        for (bool bFive : {false, true}) {
            if (!foreignMinute.bOpen(x.sID.c_str(), x.wTable, bFive) ||
                !bWriteRecords(foreignMinute, bFive ? h.vMinute5 : h.vMinute1))
                return bFail(x.sID + (bFive ? ": float five-minute file" : ": float one-minute file"));
            foreignMinute.vClose();
        }
        t.iMinuteRecords += static_cast<int>(h.vMinute1.size() + h.vMinute5.size());
        ++t.iForeign;
        t.iDayRecords += static_cast<int>(v.size());
    }
    // The international stocks and raw materials: float day files by kind
    // and ID (HIS\DAY\01E0\GOLD, HIS\DAY\01D0\1C\AAPL), the walk the
    // raw-materials kind continues on the trade date, and their last day as
    // the daily data file CUR_IMD.DAT, which lists them.
    {
        std::vector<int> vWalk = vTradingDays();
        vWalk.push_back(m_iTradeDay);
        const C_RawMaterials oRaw(m_dwSeed, vWalk);
        for (const T_RawMaterial& x : oRaw.vSymbols()) {
            std::vector<KIV::CommonFloatRecord<short, 11>> v;
            for (const T_RawMaterialDay& d : x.vDays) {
                if (d.iDay >= m_iTradeDay) continue;
                KIV::CommonFloatRecord<short, 11> r{};
                r.m_Key = static_cast<short>(d.iDay);
                const double ad[6] = {d.dClose, d.dOpen, d.dHigh, d.dLow, d.dVolume, d.dCount};
                for (int k = 0; k < 6; ++k) r.m_aValue[k] = static_cast<float>(ad[k]);
                v.push_back(r);
            }
            if (!foreign.bOpen(x.sId.c_str(), x.bStock ? KIV::kMarket464 : KIV::kMarket480) || !bWriteRecords(foreign, v))
                return bFail(x.sId + ": raw-materials day file");
            foreign.vClose();
            t.iDayRecords += static_cast<int>(v.size());
        }
        // YDX, the world index the international index kind reads its
        // converted day back from: close, open, high, low, decimals in value 9.
        {
            std::vector<KIV::CommonFloatRecord<short, 11>> v;
            for (const T_RawMaterialDay& d : vDollarIndexDays(m_dwSeed, vWalk)) {
                if (d.iDay >= m_iTradeDay) continue;
                KIV::CommonFloatRecord<short, 11> r{};
                r.m_Key = static_cast<short>(d.iDay);
                const double ad[4] = {d.dClose, d.dOpen, d.dHigh, d.dLow};
                for (int k = 0; k < 4; ++k) r.m_aValue[k] = static_cast<float>(ad[k]);
                r.m_aValue[8] = 2;
                v.push_back(r);
            }
            if (!foreign.bOpen(kDollarIndexId, 1584) || !bWriteRecords(foreign, v)) return bFail("YDX: float day file");
            foreign.vClose();
            t.iDayRecords += static_cast<int>(v.size());
        }
        if (!vWalk.empty() && vWalk.size() > 1) {
            const std::string s = oRaw.sCurrentFile(vWalk[vWalk.size() - 2]);
            FILE* f = N_Platform::pOpenFile("CUR_IMD.DAT", "wb");
            if (!f || std::fwrite(s.data(), 1, s.size(), f) != s.size()) {
                if (f) std::fclose(f);
                return bFail("CUR_IMD.DAT: cannot be written");
            }
            if (std::fclose(f) != 0) return bFail("CUR_IMD.DAT: cannot be written");
        }
    }
    // The dividend store the ex-rights adjuster reads.
    // The dividend store's name and table, as its reader opens them.
    const std::string sPath = "HIS\\MISC\\DIV\\DIV_FILE";
    const std::string sFolder = sPath.substr(0, sPath.rfind('\\') + 1);
    if (!bMakeDirectoryTree(sFolder)) return bFail(sFolder + ": cannot be made");
    C_SQLiteDb db;
    if (!db.bOpen(sPath.c_str(), false)) return bFail(sPath + ": cannot be opened");
    db.iExec("CREATE TABLE IF NOT EXISTS DivTable (ID TEXT, lYear INTEGER, lDate INTEGER, fEXR REAL, fDIV REAL, "
             "fZero INTEGER)");
    db.iExec("BEGIN");
    C_SQLiteStmt tDelete = db.tGenStatement("DELETE FROM DivTable WHERE ID=?");
    C_SQLiteStmt tInsert = db.tGenStatement("INSERT INTO DivTable VALUES (?,?,?,?,?,0)");
    if (!tDelete.bIsValid() || !tInsert.bIsValid()) return bFail(sPath + ": " + db.sLastErrorText());
    std::string sLast;
    for (const auto& [sCode, e] : vEvents) {
        if (sCode != sLast) {
            tDelete.bBindText(1, sCode);
            tDelete.iExecute();
            sLast = sCode;
        }
        tInsert.bBindText(1, sCode);
        tInsert.bBindInt(2, e.iDate / 10000);
        // The ex-date as the seconds of that day at 00:00, as the program's
        // converter stores it.
        const T_PacketDate tDay{e.iDate / 10000, static_cast<uint8_t>(e.iDate % 100), static_cast<uint8_t>(e.iDate / 100 % 100)};
        tInsert.bBindInt(3, static_cast<int32_t>(lDateTimeToSeconds(tDay, T_PacketTime{})));
        tInsert.bBindDouble(4, e.dStock);
        tInsert.bBindDouble(5, e.dCash);
        if (tInsert.iExecute() != 1) return bFail(sPath + ": " + tInsert.sLastErrorText());
        ++t.iEvents;
    }
    db.iExec("COMMIT");
    // The same events as the server's two archives of yearly files.
    if (std::string sError; !bWriteDivArchives(vEvents, sError)) return bFail(sError);
    if (std::string sError; !bWriteExRightsFiles(vEvents, sError)) return bFail(sError);
    if (std::string sError; !bWriteFormulaGroups(sError)) return bFail(sError);
    if (std::string sError; !bWriteFirstGenFormulas(sError)) return bFail(sError);
    return true;
}

}  // namespace N_QuoteServer
