#pragma once
// Little-endian packet bytes for the legacy handler's tests.
#include "decode/LegacyPackets.h"
#include "decode/SecondsCount.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

class C_Packet {
public:
    C_Packet() = default;
    C_Packet(std::initializer_list<uint8_t> il) : m_v(il) {}
    C_Packet& b(int v) {
        m_v.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    C_Packet& w(int v) { return b(v).b(v >> 8); }
    C_Packet& t(int32_t v) { return w(v).b(v >> 16); }
    C_Packet& l(int32_t v) { return w(v).w(v >> 16); }
    C_Packet& s(const char* psz, size_t uWidth) {
        const size_t n = std::strlen(psz);
        for (size_t i = 0; i < uWidth; ++i) b(i < n ? psz[i] : 0);
        return *this;
    }
    C_Packet& zeros(size_t n) {
        m_v.insert(m_v.end(), n, 0);
        return *this;
    }
    int32_t iRun() const {
        std::vector<uint8_t> v = m_v;
        return iProcessLegacyPacket(v.data(), static_cast<int32_t>(v.size()));
    }
    const std::vector<uint8_t>& vBytes() const { return m_v; }
    size_t uSize() const { return m_v.size(); }

private:
    std::vector<uint8_t> m_v;
};

// The leading bytes of a packet (a call, so that it can stand in a test macro).
template <class... T>
C_Packet P(T... a) {
    return C_Packet{static_cast<uint8_t>(a)...};
}

// 'D' + letter (10 bytes) of a prefix (0 for none).
inline C_Packet oPrice(uint8_t byPrefix, char cLetter, uint16_t wCode, int32_t v, uint8_t byFormat = 0) {
    C_Packet p;
    if (byPrefix) p.b(byPrefix);
    return p.b('D').b(cLetter).b(0).w(wCode).b(byFormat).l(v);
}

// 'V' / 'v' (10 bytes).
inline C_Packet oTrade(uint8_t byPrefix, char cSide, uint16_t wCode, uint16_t wTick, uint16_t wTime, int32_t lTotal) {
    C_Packet p;
    if (byPrefix) p.b(byPrefix);
    return p.b(cSide).w(wCode).w(wTick).w(wTime).t(lTotal);
}

// 'D' 'C' (21 bytes).
inline C_Packet oLimits(uint8_t byPrefix, uint16_t wCode, int32_t lYest, int32_t lRef, int32_t lUp, int32_t lDown) {
    C_Packet p;
    if (byPrefix) p.b(byPrefix);
    return p.b('D').b('C').w(wCode).b(0).l(lYest).l(lRef).l(lUp).l(lDown);
}

// The seconds count of a day's start.
inline int32_t lDay(int32_t iYear, int iMonth, int iDay) {
    T_PacketDate d{};
    d.iYear = iYear;
    d.byMonth = static_cast<uint8_t>(iMonth);
    d.byDay = static_cast<uint8_t>(iDay);
    return static_cast<int32_t>(lDateTimeToSeconds(d, T_PacketTime{}));
}
