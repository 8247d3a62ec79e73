#pragma once
// The market data the test server plays: generated from a seed (a trade
// date packet, then dynamic records of a few futures contracts walking at
// random), or replayed from a record file.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace N_QuoteServer {

using T_Packet = std::vector<uint8_t>;

class C_MarketData {
public:
    explicit C_MarketData(uint32_t dwSeed);

    // The 8-byte 'Z' trade date packet of today (status 1, 270 minutes).
    static T_Packet oDatePacket(int iYear, int iMonth, int iDay);
    // A futures dynamic record: '|' 50941, 4-byte key month/index/route,
    // last price (tenths) and total volume.
    static T_Packet oFuturesRecord(uint8_t byMonth, uint16_t wIndex, uint8_t byRoute, uint16_t wPriceTenths,
                                   uint16_t wVolume);
    // The next generated packet.
    T_Packet oNext();

private:
    uint32_t dwRandom();
    struct T_Contract {
        uint8_t byMonth;
        uint16_t wIndex;
        uint8_t byRoute;
        uint16_t wPrice;
        uint16_t wVolume;
    };
    uint32_t m_dwState;
    std::vector<T_Contract> m_vContracts;
    size_t m_uNext = 0;
};

// The record format of the packet record files: a uint16 length, then the
// bytes, per packet.
bool bAppendRecord(FILE* f, const uint8_t* p, int iLength);
// Every packet of a record file; false when the file cannot be read or a
// record runs past its end (the whole records before it are kept).
bool bReadRecords(const std::string& sPath, std::vector<T_Packet>& vOut);

}  // namespace N_QuoteServer
