#include "quoteserver/MarketData.h"

#include "decode/NameTableWriter.h"
#include "decode/SecondsCount.h"
#include "foundation/DyTableDataFileIO.h"

#include <algorithm>

namespace N_QuoteServer {

C_MarketData::C_MarketData(uint32_t dwSeed) : m_dwState(dwSeed ? dwSeed : 1) {
    // Three months of the index future and two of another route.
    m_vContracts = {{3, 0x1200, 0x34, 12345, 0}, {4, 0x1200, 0x34, 12360, 0}, {5, 0x1200, 0x34, 12380, 0},
                    {3, 0x1300, 0x35, 8120, 0}, {4, 0x1300, 0x35, 8135, 0}};
    // Four listed and two OTC stocks, reference prices in hundredths.
    m_vStocks = {{false, 1101, "1101", "台泥", 3350},  {false, 2317, "2317", "鴻海", 18250},
                 {false, 2330, "2330", "台積電", 105000}, {false, 2603, "2603", "長榮", 19800},
                 {true, 5347, "5347", "世界", 9870},   {true, 6488, "6488", "環球晶", 41200}};
    for (T_Stock& t : m_vStocks) t.iLast = t.iReference;
}

namespace {

void vPut16(T_Packet& v, uint16_t w) {
    v.push_back(static_cast<uint8_t>(w));
    v.push_back(static_cast<uint8_t>(w >> 8));
}
void vPut32(T_Packet& v, int32_t i) {
    for (int k = 0; k < 4; ++k) v.push_back(static_cast<uint8_t>(static_cast<uint32_t>(i) >> (8 * k)));
}
T_Packet oStart(bool bOtc) { return bOtc ? T_Packet{'O'} : T_Packet{}; }

// The price step of the exchange's tick table, in hundredths.
int32_t iTick(int32_t iPrice) {
    return iPrice < 1000 ? 1 : iPrice < 5000 ? 5 : iPrice < 10000 ? 10 : iPrice < 50000 ? 50 : iPrice < 100000 ? 100 : 500;
}

}  // namespace

T_Packet C_MarketData::oStockLimits(bool bOtc, uint16_t wCode, int32_t iReference, int32_t iUp, int32_t iDown) {
    // 'D' 'C' code, format, yesterday's volume, reference, up and down limit.
    T_Packet v = oStart(bOtc);
    v.push_back('D');
    v.push_back('C');
    vPut16(v, wCode);
    v.push_back(0);
    vPut32(v, 0);
    vPut32(v, iReference);
    vPut32(v, iUp);
    vPut32(v, iDown);
    return v;
}

T_Packet C_MarketData::oStockPrice(bool bOtc, char cWhat, uint16_t wCode, int32_t iPrice) {
    // 'D' sub, one spare byte, code, format, price.
    T_Packet v = oStart(bOtc);
    v.push_back('D');
    v.push_back(static_cast<uint8_t>(cWhat));
    v.push_back(0);
    vPut16(v, wCode);
    v.push_back(0);
    vPut32(v, iPrice);
    return v;
}

T_Packet C_MarketData::oStockVolume(bool bOtc, bool bAtAsk, uint16_t wCode, uint16_t wSequence, uint16_t wTime,
                                    int32_t iTotal) {
    // 'V'/'v' code, sequence, time, total volume in three bytes.
    T_Packet v = oStart(bOtc);
    v.push_back(bAtAsk ? 'V' : 'v');
    vPut16(v, wCode);
    vPut16(v, wSequence);
    vPut16(v, wTime);
    v.push_back(static_cast<uint8_t>(iTotal));
    v.push_back(static_cast<uint8_t>(iTotal >> 8));
    v.push_back(static_cast<uint8_t>(iTotal >> 16));
    return v;
}

T_Packet C_MarketData::oStockSummary(bool bOtc, uint16_t wCode, const T_Summary& t) {
    // 'D' 'c' code, format, six prices, tick volume (u16), three volumes.
    T_Packet v = oStart(bOtc);
    v.push_back('D');
    v.push_back('c');
    vPut16(v, wCode);
    v.push_back(0);
    for (int32_t i : {t.iOpen, t.iHigh, t.iLow, t.iBid, t.iAsk, t.iLast}) vPut32(v, i);
    vPut16(v, t.wTickVolume);
    for (int32_t i : {t.iTotal, t.iInner, t.iOuter}) vPut32(v, i);
    return v;
}

T_Packet C_MarketData::oStockBook(bool bOtc, uint16_t wCode, const int32_t (&aiBid)[5], const int32_t (&aiBidVolume)[5],
                                  const int32_t (&aiAsk)[5], const int32_t (&aiAskVolume)[5]) {
    // 'D' 'x' code, format, then the packed book: form 3 with five levels a
    // side, scale byte 0 (steps of one), the base price (the lowest bid)
    // and base volume 0, then per level the price above the base and the
    // volume, compact integers.
    T_Packet v = oStart(bOtc);
    v.push_back('D');
    v.push_back('x');
    vPut16(v, wCode);
    v.push_back(0);
    v.push_back(static_cast<uint8_t>(3 | 5 << 2 | 5 << 5));
    v.push_back(0);
    auto vCompact = [&v](int32_t i) {
        uint8_t ab[4];
        vEncodeDynamicLong(static_cast<uint32_t>(std::max(i, 0)), ab);
        v.insert(v.end(), ab, ab + iDynamicLongSize(ab[0]));
    };
    const int32_t iBase = aiBid[4];
    vCompact(iBase);
    vCompact(0);
    for (int i = 0; i < 5; ++i) {
        vCompact(aiBid[i] - iBase);
        vCompact(aiBidVolume[i]);
    }
    for (int i = 0; i < 5; ++i) {
        vCompact(aiAsk[i] - iBase);
        vCompact(aiAskVolume[i]);
    }
    return v;
}

std::vector<uint8_t> C_MarketData::vNameTable() const {
    using W = C_NameTableWriter;
    W w;
    // Category rows 0 and 1 are the kinds 0 (listed) and 1 (OTC): the kind
    // directory, the kind counts and the best-five layout come from them.
    w.vAddHeader({0, 1, 0, 0, 0, 0, 0, 0});
    std::vector<T_StockNameRecord> vRecords;
    std::vector<std::vector<int32_t>> vMembership;
    for (const T_Stock& t : m_vStocks) {
        vRecords.push_back(W::tStock(t.bOtc ? 1 : 0, t.wCode, t.pszCode, t.pszName));
        vMembership.push_back({t.bOtc ? 1 : 0});
    }
    w.vAddStocks(vRecords);
    // The kernels take their rows by these category names.
    w.vAddCategoryBits(vMembership, 4);
    w.vAddCategories({W::tCategory(0, "上市", "K0", "0"), W::tCategory(1, "櫃檯", "K1", "1")});
    return w.aImage();
}

std::vector<T_Packet> C_MarketData::vSnapshot() const {
    std::vector<T_Packet> v;
    for (const T_Stock& t : m_vStocks) {
        // The rows' change and colour columns need the reference and the
        // limits, 10% either side.
        v.push_back(oStockLimits(t.bOtc, t.wCode, t.iReference, t.iReference * 11 / 10, t.iReference * 9 / 10));
        if (t.wSequence == 0) continue;
        v.push_back(oStockSummary(t.bOtc, t.wCode,
                                  {t.iOpen, t.iHigh, t.iLow, t.iBestBid, t.iBestAsk, t.iLast,
                                   static_cast<uint16_t>(std::min(t.iTickVolume, 0xFFFF)), t.iTotal, t.iInner,
                                   t.iOuter}));
        v.push_back(t.vBook);
    }
    for (const T_Contract& c : m_vContracts)
        if (c.wVolume) v.push_back(oFuturesRecord(c.byMonth, c.wIndex, c.byRoute, c.wPrice, c.wVolume));
    return v;
}

void C_MarketData::vNextRound() {
    // One futures record, then one trade of the next stock with its best
    // bid and ask around it.
    T_Contract& c = m_vContracts[m_uNext];
    m_uNext = (m_uNext + 1) % m_vContracts.size();
    const int iStep = static_cast<int>(dwRandom() % 7) - 3;  // -3 .. +3 tenths
    const int iPrice = static_cast<int>(c.wPrice) + iStep;
    if (iPrice > 100 && iPrice < 60000) c.wPrice = static_cast<uint16_t>(iPrice);
    c.wVolume = static_cast<uint16_t>(c.wVolume + 1 + dwRandom() % 20);
    m_dPending.push_back(oFuturesRecord(c.byMonth, c.wIndex, c.byRoute, c.wPrice, c.wVolume));

    T_Stock& t = m_vStocks[m_uNextStock];
    m_uNextStock = (m_uNextStock + 1) % m_vStocks.size();
    const int32_t iTicks = static_cast<int32_t>(dwRandom() % 5) - 2;  // -2 .. +2 ticks
    const int32_t iNew = t.iLast + iTicks * iTick(t.iLast);
    if (iNew >= t.iReference * 9 / 10 && iNew <= t.iReference * 11 / 10) t.iLast = iNew;
    const bool bAtAsk = iTicks >= 0;
    const int32_t iBefore = t.iTotal;
    t.iTotal = std::min(t.iTotal + 1 + static_cast<int32_t>(dwRandom() % 50), 0xFFFFFF);
    t.iTickVolume = t.iTotal - iBefore;
    (bAtAsk ? t.iOuter : t.iInner) += t.iTickVolume;
    // The client numbers a day's ticks from 0: the first trade is tick 0.
    const uint16_t wNumber = t.wSequence++;
    // Seconds of the day from 09:00, one per trade of the stock, to 13:30.
    const uint16_t wTime = static_cast<uint16_t>(32400 + std::min<int>(t.wSequence, 16200));
    // The book around the trade: a trade at the ask leaves the best ask
    // at its price, one at the bid the best bid.
    const int32_t iStepPrice = iTick(t.iLast);
    const int32_t iBestBid = bAtAsk ? t.iLast - iStepPrice : t.iLast;
    int32_t aiBid[5], aiBidVolume[5], aiAsk[5], aiAskVolume[5];
    for (int i = 0; i < 5; ++i) {
        aiBid[i] = iBestBid - i * iStepPrice;
        aiAsk[i] = iBestBid + (i + 1) * iStepPrice;
        aiBidVolume[i] = 1 + static_cast<int32_t>(dwRandom() % 300);
        aiAskVolume[i] = 1 + static_cast<int32_t>(dwRandom() % 300);
    }
    t.iBestBid = aiBid[0];
    t.iBestBidVolume = aiBidVolume[0];
    t.iBestAsk = aiAsk[0];
    t.iBestAskVolume = aiAskVolume[0];
    t.vBook = oStockBook(t.bOtc, t.wCode, aiBid, aiBidVolume, aiAsk, aiAskVolume);
    m_dPending.push_back(t.vBook);
    m_dPending.push_back(oStockPrice(t.bOtc, 't', t.wCode, t.iLast));
    // Open, high and low come as prices of their own.
    if (t.iHigh == 0) m_dPending.push_back(oStockPrice(t.bOtc, 'o', t.wCode, t.iOpen = t.iLast));
    if (t.iLast > t.iHigh) m_dPending.push_back(oStockPrice(t.bOtc, 'h', t.wCode, t.iHigh = t.iLast));
    if (t.iLow == 0 || t.iLast < t.iLow) m_dPending.push_back(oStockPrice(t.bOtc, 'l', t.wCode, t.iLow = t.iLast));
    m_dPending.push_back(oStockVolume(t.bOtc, bAtAsk, t.wCode, wNumber, wTime, t.iTotal));
}

uint32_t C_MarketData::dwRandom() {
    // xorshift32: the same seed plays the same market.
    m_dwState ^= m_dwState << 13;
    m_dwState ^= m_dwState >> 17;
    m_dwState ^= m_dwState << 5;
    return m_dwState;
}

T_Packet C_MarketData::oDatePacket(int iYear, int iMonth, int iDay) {
    T_PacketDate tDate{};
    tDate.iYear = iYear;
    tDate.byMonth = static_cast<uint8_t>(iMonth);
    tDate.byDay = static_cast<uint8_t>(iDay);
    T_PacketTime tTime{};
    const int32_t iSeconds = static_cast<int32_t>(lDateTimeToSeconds(tDate, tTime));
    T_Packet v{'Z', 0xAA, 0x0E, 0x01};  // status 0xAA: the day at once; 270 trading minutes
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(static_cast<uint32_t>(iSeconds) >> (8 * i)));
    return v;
}

T_Packet C_MarketData::oFuturesRecord(uint8_t byMonth, uint16_t wIndex, uint8_t byRoute, uint16_t wPrice,
                                      uint16_t wVolume) {
    // '|' and 50941, then the record: flag 0x81 (4-byte key, kind 1), id
    // 0x941, key bytes month, index, route; two values: field 7 (last price,
    // one decimal) and field 9 (total volume).
    return {0x7C, 0xFD, 0xC6, 0x81, 0x41, 0x09, byMonth, static_cast<uint8_t>(wIndex), static_cast<uint8_t>(wIndex >> 8),
            byRoute, 0x02, 0x07, 0x21, static_cast<uint8_t>(wPrice), static_cast<uint8_t>(wPrice >> 8), 0x09, 0x01,
            static_cast<uint8_t>(wVolume), static_cast<uint8_t>(wVolume >> 8)};
}

T_Packet C_MarketData::oNext() {
    if (m_dPending.empty()) vNextRound();
    T_Packet v = std::move(m_dPending.front());
    m_dPending.pop_front();
    return v;
}

bool bAppendRecord(FILE* f, const uint8_t* p, int iLength) {
    if (!f || iLength <= 0 || iLength > 0xFFFF) return false;
    const uint8_t ab[2] = {static_cast<uint8_t>(iLength), static_cast<uint8_t>(iLength >> 8)};
    return std::fwrite(ab, 1, 2, f) == 2 && std::fwrite(p, 1, static_cast<size_t>(iLength), f) == size_t(iLength);
}

bool bReadRecords(const std::string& sPath, std::vector<T_Packet>& vOut) {
    FILE* f = std::fopen(sPath.c_str(), "rb");
    if (!f) return false;
    bool bOk = true;
    for (;;) {
        uint8_t ab[2];
        const size_t n = std::fread(ab, 1, 2, f);
        if (n == 0) break;
        const int iLength = ab[0] | (ab[1] << 8);
        T_Packet v(static_cast<size_t>(iLength));
        if (n != 2 || std::fread(v.data(), 1, v.size(), f) != v.size()) {
            bOk = false;
            break;
        }
        if (iLength > 0) vOut.push_back(std::move(v));
    }
    std::fclose(f);
    return bOk;
}

}  // namespace N_QuoteServer
