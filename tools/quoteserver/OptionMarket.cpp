#include "quoteserver/OptionMarket.h"

#include "kernel/DyPacketRecord.h"
#include "kernel/DyValue.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

namespace N_QuoteServer {

namespace {

constexpr uint8_t kRoute = 0x94;
constexpr int32_t kTimeShift = 46800;  // seconds count - this = the tick times

void vOptionMarketPut16(T_Packet& v, uint16_t w) {
    v.push_back(static_cast<uint8_t>(w));
    v.push_back(static_cast<uint8_t>(w >> 8));
}
void vOptionMarketPut32(T_Packet& v, int32_t i) {
    for (int k = 0; k < 4; ++k) v.push_back(static_cast<uint8_t>(static_cast<uint32_t>(i) >> (8 * k)));
}
int32_t iOptionMarket32(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

uint32_t dwKeyOf(uint8_t byMonth, uint16_t wIndex) {
    return byMonth | static_cast<uint32_t>(wIndex) << 8 | static_cast<uint32_t>(kRoute) << 24;
}

}  // namespace

uint32_t C_OptionMarket::T_Series::dwProductKey() const { return dwKeyOf(byMonth, wProduct); }

C_OptionMarket::C_OptionMarket(const C_Universe& rUniverse, uint32_t dwSeed)
    : m_rUniverse(rUniverse), m_random(dwSeed * 2654435761u + 11), m_weeklyRandom(dwSeed * 2246822519u + 29) {
    // The monthly series of the two nearest expiries, then the weeklies
    // (products of their own), which trade in a turn of their own.
    std::set<uint8_t> setMonths;
    const std::vector<T_OptionSeries>& v = rUniverse.vOptions();
    for (const T_OptionSeries& s : v)
        if (!s.bWeekly && setMonths.size() < 2) setMonths.insert(s.byMonth);
    for (bool bWeekly : {false, true}) {
        for (size_t i = 0; i < v.size(); ++i) {
            const T_OptionSeries& s = v[i];
            if (s.bWeekly != bWeekly || (!s.bWeekly && !setMonths.count(s.byMonth))) continue;
            T_Series t;
            t.iUniverse = static_cast<int>(i);
            t.wProduct = rUniverse.wOptionProduct(s);
            t.sProductName = rUniverse.sOptionProductName(s);
            // The exchange's limits: the reference premium up or down by a tenth
            // of the underlying's reference (hundredths here, tenths in the series).
            int32_t iUnderlying = rUniverse.vIndexes().empty() ? 0 : rUniverse.vIndexes()[0].iReference;
            if (s.iProduct >= 0)
                iUnderlying = rUniverse.vStocks()[size_t(rUniverse.vStockOptionProducts()[size_t(s.iProduct)].iUnderlying)].iReference;
            t.iLimitMove = std::max<int32_t>(1, iUnderlying / 100);
            // Open interest: most near the money, where the premium is mid-range.
            t.iOpenInterest = 100 + static_cast<int32_t>(4000.0 / (1.0 + std::fabs(std::log(std::max(1, s.iReference) / 1500.0))));
            t.iStrike = s.iStrike;
            t.byCallPut = s.bCall ? 'C' : 'P';
            t.iReference = t.iLast = s.iReference;
            t.iDaysLeft = s.iDaysLeft;
            t.iVolatility = static_cast<int32_t>(std::lround(10000.0 * s.dVolatility));
            m_vSeries.push_back(t);
            if (!bWeekly) ++m_uMonthly;
        }
    }
    vSetTradeDate(2026, 1);
}

void C_OptionMarket::vSetTradeDate(int iYear, int iMonth) {
    for (T_Series& t : m_vSeries) {
        const T_OptionSeries& s = m_rUniverse.vOptions()[size_t(t.iUniverse)];
        t.byMonth = byFuturesMonthCode(iYear, iMonth, s.byMonth);
        char sz[24];
        std::snprintf(sz, sizeof sz, "%s%05d%c%d", m_rUniverse.sOptionProductCode(s).c_str(), t.iStrike % 100000,
                      static_cast<char>((s.bCall ? 'A' : 'M') + s.byMonth - 1), t.byMonth >> 4);
        t.sCode = sz;
    }
}

T_Packet C_OptionMarket::oSeriesPacket(uint16_t wCode, uint32_t dwKey, int32_t iStrike, uint8_t byCallPut) {
    T_Packet v{'|'};
    vOptionMarketPut16(v, wCode);
    vOptionMarketPut32(v, static_cast<int32_t>(dwKey));
    vOptionMarketPut32(v, iStrike);
    v.push_back(byCallPut);
    return v;
}

T_Packet C_OptionMarket::oNameRecord(uint16_t wProduct, const std::string& sName) {
    // '|', 50942, flag 0x41 (8-byte key, kind 1), id 0x942, the product's
    // key (month 0, index, route, no strike), the extra byte, one value:
    // field 1 (名稱) as text.
    T_Packet v{'|'};
    vOptionMarketPut16(v, 50942);
    v.insert(v.end(), {0x41, 0x42, 0x09, 0x00, static_cast<uint8_t>(wProduct), static_cast<uint8_t>(wProduct >> 8),
                       kRoute, 0, 0, 0, 0, 0, 1});
    uint8_t id[4], b[64];
    const int32_t n = iEncodeFieldId(1, id), m = iEncodeDyText(sName.c_str(), b);
    v.insert(v.end(), id, id + n);
    v.insert(v.end(), b, b + m);
    return v;
}

T_Packet C_OptionMarket::oTickRecord(uint32_t dwKey, int32_t iStrike, uint8_t byCallPut, const T_Trade& t) {
    T_Packet v = oSeriesPacket(2320, dwKey, iStrike, byCallPut);
    for (int32_t i : {t.iBid, t.iAsk, t.iPrice, t.iVolume, t.iTime, static_cast<int32_t>(t.dwSequence)}) vOptionMarketPut32(v, i);
    v.resize(38, 0);  // '|' and the 37 bytes of the record
    return v;
}

void C_OptionMarket::vSnapshot(int32_t iDayStart, int iMonth, int iDay, int iPrevMonth, int iPrevDay,
                               std::vector<T_Packet>& vOut) const {
    // The products (index and name) and each product's months, in the
    // order the series give them.
    std::vector<std::pair<uint16_t, std::string>> vProducts;
    std::vector<uint32_t> vProductMonths;
    for (const T_Series& t : m_vSeries) {
        if (std::find_if(vProducts.begin(), vProducts.end(), [&](const auto& p) { return p.first == t.wProduct; }) ==
            vProducts.end())
            vProducts.emplace_back(t.wProduct, t.sProductName);
        const uint32_t dwKey = dwKeyOf(t.byMonth, t.wProduct);
        if (std::find(vProductMonths.begin(), vProductMonths.end(), dwKey) == vProductMonths.end())
            vProductMonths.push_back(dwKey);
    }
    // A date-only 2319: the time, the previous reference, previous and
    // current trade date.
    auto oDate = [&](uint32_t dwKey, int32_t iStrike, uint8_t byCallPut, int32_t iPrevReference) {
        T_Packet v = oSeriesPacket(2319, dwKey, iStrike, byCallPut);
        for (int32_t i : {0, 0, iDayStart + 30600, 0, 0, iPrevReference}) vOptionMarketPut32(v, i);
        v.insert(v.end(), {static_cast<uint8_t>(iPrevMonth), static_cast<uint8_t>(iPrevDay), 0, 0,
                           static_cast<uint8_t>(iMonth), static_cast<uint8_t>(iDay)});
        return v;
    };
    for (uint32_t dwKey : vProductMonths) vOut.push_back(oDate(dwKey, 0, 0, 0));
    for (const auto& [wProduct, sName] : vProducts) vOut.push_back(oNameRecord(wProduct, sName));
    // The sessions of the trade date, as tick times: the day session, and
    // the night session that began the evening before (the stock options
    // are given the index options' rows: the test market keeps one
    // timetable for the exchange's options).
    const int32_t iMidnight = iDayStart - kTimeShift;
    const int32_t aiDay[2] = {iMidnight + 31500, iMidnight + 49500};
    const int32_t aiNight[2] = {iMidnight - 86400 + 54000, iMidnight + 18000};
    for (const auto& tProduct : vProducts) {
        const uint32_t dwSession = dwKeyOf(0xF2, tProduct.first);
        auto oList = [&](int iList, std::vector<const int32_t*> vPeriods) {
            T_Packet v{'|'};
            vOptionMarketPut16(v, 326);
            vOptionMarketPut32(v, static_cast<int32_t>(dwSession));
            v.push_back(static_cast<uint8_t>(iList | vPeriods.size() << 3));
            for (const int32_t* a : vPeriods) {
                vOptionMarketPut32(v, a[0]);
                vOptionMarketPut32(v, a[1]);
                v.push_back(0);
            }
            return v;
        };
        vOut.push_back(oList(0, {aiDay}));
        vOut.push_back(oList(1, {aiNight}));
        vOut.push_back(oList(2, {aiNight, aiDay}));
        T_Packet c{'|'};
        vOptionMarketPut16(c, 327);
        vOptionMarketPut32(c, static_cast<int32_t>(dwSession));
        c.push_back(2);
        vOut.push_back(c);
    }
    for (const T_Series& t : m_vSeries) {
        const uint32_t dwKey = t.dwProductKey();
        vOut.push_back(oDate(dwKey, t.iStrike, t.byCallPut, t.iReference));
        // 322: one decimal (bit 3 with 1), whole strikes; the code and name.
        T_Packet v = oSeriesPacket(322, dwKey, t.iStrike, t.byCallPut);
        v.push_back(0x09);
        v.insert(v.end(), 4, 0);
        v.insert(v.end(), t.sCode.begin(), t.sCode.end());
        v.push_back(0);
        v.insert(v.end(), t.sProductName.begin(), t.sProductName.end());
        v.push_back(0);
        vOut.push_back(v);
        // 322's 15-byte form: the volatility (row byte 188, 歷史波動率).
        T_Packet w = oSeriesPacket(322, dwKey, t.iStrike, t.byCallPut);
        vOptionMarketPut32(w, t.iVolatility);
        vOut.push_back(w);
        // 2317 (50 bytes): the contract info; byte 41 the days to expiry
        // (row byte 9, 到期日), the strike in 16 bits.
        T_Packet e{'|'};
        vOptionMarketPut16(e, 2317);
        vOptionMarketPut32(e, static_cast<int32_t>(dwKey));
        e.insert(e.end(), 6, 0);
        vOptionMarketPut16(e, static_cast<uint16_t>(t.iStrike));
        e.push_back(t.byCallPut);
        e.resize(1 + 41, 0);
        e.push_back(static_cast<uint8_t>(std::min(255, t.iDaysLeft)));
        e.resize(1 + 50, 0);
        vOut.push_back(e);
        T_Packet l = oSeriesPacket(2309, dwKey, t.iStrike, t.byCallPut);
        for (int32_t i : {t.iReference + t.iLimitMove, t.iReference, std::max<int32_t>(1, t.iReference - t.iLimitMove)})
            vOptionMarketPut32(l, i);
        vOut.push_back(l);
        if (t.vLast.empty()) vOut.push_back(oStatistics(t));
        vOut.insert(vOut.end(), t.vLast.begin(), t.vLast.end());
    }
}

T_Packet C_OptionMarket::oStatistics(const T_Series& t) {
    // 2316: a spare byte, the period's high and low (none kept), the
    // trades, the settlement (the reference) and the open interest.
    T_Packet v = oSeriesPacket(2316, t.dwProductKey(), t.iStrike, t.byCallPut);
    v.push_back(0);
    for (int32_t i : {0, 0, t.iBuyTrades + t.iSellTrades, t.iReference, t.iOpenInterest}) vOptionMarketPut32(v, i);
    return v;
}

void C_OptionMarket::vStep(const C_MarketModel& rModel, int32_t iTime, int iMonth, int iDay,
                           std::deque<T_Packet>& dOut) {
    if (m_vSeries.empty()) return;
    ++m_uTrades;
    // A monthly series' trade, then a weekly one's (on draws of their own,
    // so that the monthly series play as they would alone).
    if (m_uMonthly > 0) {
        vTrade(m_vSeries[m_uNext], m_random, rModel, iTime, iMonth, iDay, dOut);
        m_uNext = (m_uNext + 1) % m_uMonthly;
    }
    if (m_vSeries.size() > m_uMonthly) {
        vTrade(m_vSeries[m_uMonthly + m_uNextWeekly], m_weeklyRandom, rModel, iTime, iMonth, iDay, dOut);
        m_uNextWeekly = (m_uNextWeekly + 1) % (m_vSeries.size() - m_uMonthly);
    }
}

void C_OptionMarket::vTrade(T_Series& t, C_Random& r, const C_MarketModel& rModel, int32_t iTime, int iMonth, int iDay,
                            std::deque<T_Packet>& dOut) {
    const int32_t iBefore = t.iLast;
    t.iLast = std::max<int32_t>(1, static_cast<int32_t>(std::lround(rModel.dOption(t.iUniverse))));
    const int32_t iVolume = 1 + r.iBelow(10);
    t.iTotal += iVolume;
    (t.iLast >= iBefore ? t.iBuyTrades : t.iSellTrades) += 1;
    // A rising premium opens positions, a falling one closes some.
    t.iOpenInterest = std::max<int32_t>(0, t.iOpenInterest + (t.iLast >= iBefore ? iVolume : -iVolume / 2));
    const int32_t iStep = t.iLast >= 100 ? 5 : 1;
    int32_t aiBid[5], aiAsk[5], aiBidVolume[5], aiAskVolume[5];
    for (int i = 0; i < 5; ++i) {
        aiBid[i] = std::max<int32_t>(1, t.iLast - (i + 1) * iStep);
        aiAsk[i] = t.iLast + (i + 1) * iStep;
        aiBidVolume[i] = 1 + r.iBelow(30);
        aiAskVolume[i] = 1 + r.iBelow(30);
    }
    const uint32_t dwKey = t.dwProductKey();
    auto oBook = [&](bool bBid, const int32_t (&aiPrice)[5], const int32_t (&aiLots)[5]) {
        T_Packet v = oSeriesPacket(bBid ? 2311 : 2312, dwKey, t.iStrike, t.byCallPut);
        for (int32_t i : aiPrice) vOptionMarketPut32(v, i);
        for (int32_t i : aiLots) vOptionMarketPut32(v, i);
        return v;
    };
    T_Trade d;
    d.dwSequence = static_cast<uint32_t>(t.vTrades.size());
    d.iTime = iTime;
    d.iBid = aiBid[0];
    d.iAsk = aiAsk[0];
    d.iPrice = t.iLast;
    d.iVolume = iVolume;
    T_Packet p = oSeriesPacket(2319, dwKey, t.iStrike, t.byCallPut);
    for (int32_t i : {t.iLast, iVolume, iTime, t.iTotal, t.iBuyTrades, t.iSellTrades}) vOptionMarketPut32(p, i);
    vOptionMarketPut32(p, static_cast<int32_t>(d.dwSequence));
    p.push_back(static_cast<uint8_t>(iMonth));
    p.push_back(static_cast<uint8_t>(iDay));
    t.vTrades.push_back(d);
    t.vLast = {oBook(true, aiBid, aiBidVolume), oBook(false, aiAsk, aiAskVolume), oStatistics(t), p};
    dOut.insert(dOut.end(), t.vLast.begin(), t.vLast.end());
}

const C_OptionMarket::T_Series* C_OptionMarket::pFind(uint32_t dwKey, int32_t iStrike, uint8_t byCallPut) const {
    for (const T_Series& t : m_vSeries)
        if (t.dwProductKey() == dwKey && t.iStrike == iStrike && t.byCallPut == byCallPut) return &t;
    return nullptr;
}

bool C_OptionMarket::bAnswer(const uint8_t* p, int n, std::vector<T_Packet>& vOut) const {
    uint32_t dwKey = 0;
    int32_t iStrike = 0, iFirst = 0, iLast = 0;
    uint8_t byCallPut = 0;
    if (n == 22 && p[0] == 0x5B) {
        std::memcpy(&dwKey, p + 1, 4);
        iStrike = iOptionMarket32(p + 5);
        byCallPut = p[9];
        iFirst = iOptionMarket32(p + 10);
        iLast = iOptionMarket32(p + 14);
    } else if (n == 14 && p[0] == '*' && p[1] == 'T' && (p[2] | 0x80) == kRoute) {
        dwKey = dwKeyOf(p[4], p[3]);
        iStrike = iOptionMarket32(p + 5);
        byCallPut = p[9];
        iFirst = p[10] | p[11] << 8;
        iLast = p[12] | p[13] << 8;
    } else {
        return false;
    }
    if ((dwKey >> 24) != kRoute || iStrike == 0) return false;
    const T_Series* t = pFind(dwKey, iStrike, byCallPut);
    if (!t) return true;  // a series not played: nothing to send
    const int32_t iCount = static_cast<int32_t>(t->vTrades.size());
    for (int32_t i = std::max(0, iFirst); i <= iLast && i < iCount; ++i)
        vOut.push_back(oTickRecord(dwKey, iStrike, byCallPut, t->vTrades[size_t(i)]));
    return true;
}

}  // namespace N_QuoteServer
