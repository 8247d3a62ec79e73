// Back-office datagrams from arbitrary bytes: the input is a run of
// [uint16 length][bytes] chunks, each handed to the receiver as one
// datagram of a listed sender; an odd first byte mends each chunk's CRC so
// that the kinds behind the check are reached. A datagram is dropped or
// becomes a 132-byte record in the day log, never a crash, and nothing is
// written outside TDLOG.
#include "foundation/Crc16.h"
#include "foundation/LittleEndian.h"
#include "tradereport/TD_Packet_Manager.h"

#include "FuzzSupport.h"

#include <arpa/inet.h>

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    vClearFuzzRoot();
    const bool bMendCrc = size > 0 && (data[0] & 1);
    N_TradeReport::C_TD_Packet_Manager m;
    m.vSetSenders("127.0.0.1");
    m.vSetWatchedAccounts({{"00001234", 0}, {"0000ABCD", 0}, {"12345678", 0}});
    m.bOpenDayLog();
    const uint32_t dwSender = htonl(INADDR_LOOPBACK);
    size_t i = size > 0 ? 1 : 0;
    while (i + 2 <= size) {
        const size_t n = std::min<size_t>(N_LittleEndian::u16(data, std::ptrdiff_t(i)) % 300, size - i - 2);
        std::vector<uint8_t> v(data + i + 2, data + i + 2 + n);
        i += 2 + n;
        if (bMendCrc && v.size() >= 4) {
            const size_t L = std::min<size_t>(N_LittleEndian::u16(v.data(), 0), v.size() - 4);
            N_LittleEndian::vPut<uint16_t>(v.data(), 0, uint16_t(L));
            N_LittleEndian::vPut<uint16_t>(v.data(), std::ptrdiff_t(2 + L), wCrc16Arc(v.data() + 2, int(L)));
        }
        vFuzzReached();
        m.vHandleDatagram(v.data(), int(v.size()), dwSender);
    }
    m.vCheckClearing();
    m.vFlushDayLog();
    return 0;
}
