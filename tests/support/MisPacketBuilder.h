#pragma once
// A market-information packet written field by field for the tests: '|',
// the code, the 4-byte key, a zero strike and call/put byte, then the
// payload; little-endian.
#include <cstdint>
#include <cstring>
#include <vector>

namespace N_MisTest {

struct P {
    std::vector<uint8_t> v{'|'};
    P(uint16_t wCode, uint32_t dwKey) {
        w(wCode);
        d(static_cast<int32_t>(dwKey));
        d(0);
        v.push_back(0);
    }
    P& b(uint8_t x) { v.push_back(x); return *this; }
    P& w(uint16_t x) { b(static_cast<uint8_t>(x)); return b(static_cast<uint8_t>(x >> 8)); }
    P& d(int32_t x) { w(static_cast<uint16_t>(x)); return w(static_cast<uint16_t>(static_cast<uint32_t>(x) >> 16)); }
    P& z(const char* s) { v.insert(v.end(), s, s + std::strlen(s) + 1); return *this; }
};

}  // namespace N_MisTest
