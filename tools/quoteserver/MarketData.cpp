#include "quoteserver/MarketData.h"

#include "decode/SecondsCount.h"

namespace N_QuoteServer {

C_MarketData::C_MarketData(uint32_t dwSeed) : m_dwState(dwSeed ? dwSeed : 1) {
    // Three months of the index future and two of another route.
    m_vContracts = {{3, 0x1200, 0x34, 12345, 0}, {4, 0x1200, 0x34, 12360, 0}, {5, 0x1200, 0x34, 12380, 0},
                    {3, 0x1300, 0x35, 8120, 0}, {4, 0x1300, 0x35, 8135, 0}};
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
    T_Packet v{'Z', 1, 0x0E, 0x01};  // 270 trading minutes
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
    T_Contract& c = m_vContracts[m_uNext];
    m_uNext = (m_uNext + 1) % m_vContracts.size();
    const int iStep = static_cast<int>(dwRandom() % 7) - 3;  // -3 .. +3 tenths
    const int iPrice = static_cast<int>(c.wPrice) + iStep;
    if (iPrice > 100 && iPrice < 60000) c.wPrice = static_cast<uint16_t>(iPrice);
    c.wVolume = static_cast<uint16_t>(c.wVolume + 1 + dwRandom() % 20);
    return oFuturesRecord(c.byMonth, c.wIndex, c.byRoute, c.wPrice, c.wVolume);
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
