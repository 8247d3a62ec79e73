#pragma once
// What the futures tests send a store: contract keys and the packets of a
// contract's day (a date-only 2319, 322, 422, 2309), as the server's long
// forms.
#include "support/MisPacketBuilder.h"

#include "foundation/StockInfoKeys.h"

#include <cstdint>
#include <vector>

namespace N_FuturesTest {

inline T_StockInfoKeys tKey(uint8_t byMonth, uint16_t wCode, uint8_t byKind) {
    T_StockInfoKeys k;
    k.abyKey[0] = byMonth;
    k.abyKey[1] = static_cast<uint8_t>(wCode);
    k.abyKey[2] = static_cast<uint8_t>(wCode >> 8);
    k.abyKey[3] = byKind;
    return k;
}

// The trade date March 16 (previous day March 12), the code and name
// texts, the exchange id and the limits 18700/17000/15300.
inline std::vector<std::vector<uint8_t>> vContractDay(uint32_t k, const char* pszCode, const char* pszName,
                                                      const char* pszId) {
    using N_MisTest::P;
    return {P(2319, k).d(0).d(0).d(30000).d(0).d(0).d(16800).b(3).b(12).w(0).b(3).b(16).v,
            P(322, k).b(0x08).b(0).b(0).b(0).b(0).z(pszCode).z(pszName).v, P(422, k).z(pszId).v,
            P(2309, k).d(18700).d(17000).d(15300).v};
}

}  // namespace N_FuturesTest
