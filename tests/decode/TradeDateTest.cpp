// The server's date packet moves the process-wide trade date: announcing
// statuses need a new date twice in a row, the others set it at once, and
// unknown statuses or lengths leave it alone.
#include "LegacyPacketBuilder.h"

#include "decode/LegacyPackets.h"
#include "decode/SecondsCount.h"
#include "decode/TradeDate.h"

#include <gtest/gtest.h>

#include <vector>

namespace {


// Drives iProcessLegacyPacket with hand-built date packets and checks both its result and
// g_lTradeDate after each one. vDatePacket puts the status in byte 1 and the date in bytes 4 to 7,
// low byte first. The steps run in one sequence on shared state, so each expected date depends on
// the packets before it.
std::vector<uint8_t> vDatePacket(uint8_t byStatus, int32_t lDate) {
    std::vector<uint8_t> v{'Z', byStatus, 0x0E, 0x01};
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(static_cast<uint32_t>(lDate) >> (8 * i)));
    return v;
}

// The trade date outlives a test, so the fixture puts back the value it found.
class TradeDateTest : public ::testing::Test {
protected:
    void SetUp() override { m_lKept = g_lTradeDate.load(); }
    void TearDown() override { g_lTradeDate.store(m_lKept); }
    int32_t m_lKept = 0;
};

TEST_F(TradeDateTest, TheDatePacketMovesTheTradeDate) {
    const int32_t d0 = lDay(2026, 12, 17), d1 = lDay(2026, 12, 18), d2 = lDay(2026, 12, 21), d3 = lDay(2026, 12, 22),
                  d4 = lDay(2026, 12, 23), d5 = lDay(2026, 12, 24), d6 = lDay(2026, 12, 25);
    g_lTradeDate.store(d0);
    struct T_Step {
        const char* pszWhat;
        std::vector<uint8_t> vPacket;
        int32_t iResult;
        int32_t lTradeDate;
    } const steps[] = {
        {"status 0, a new date once: only pending", vDatePacket(0x00, d1), 1, d0},
        {"status 0, the same date again: taken", vDatePacket(0x00, d1), 1, d1},
        {"status 0, a new date", vDatePacket(0x00, d2), 1, d1},
        {"status 0, another new date", vDatePacket(0x00, d3), 1, d1},
        {"status 0, back to the first: not twice in a row", vDatePacket(0x00, d2), 1, d1},
        {"status 0xAA: at once", vDatePacket(0xAA, d4), 1, d4},
        {"unknown status 1: nothing", vDatePacket(0x01, d5), 0, d4},
        {"status 0xCC: at once", vDatePacket(0xCC, d5), 1, d5},
        {"status 0xFF: at once", vDatePacket(0xFF, d6), 1, d6},
        {"7 bytes: wrong length", std::vector<uint8_t>{'Z', 0xAA, 0x0E, 0x01, 1, 2, 3}, -2, d6},
    };
    // Order matters: after d1 is taken, d2 waits, d3 replaces it, and d2 then differs from the
    // waiting d3, so the date stays d1.
    for (const T_Step& s : steps) {
        SCOPED_TRACE(s.pszWhat);
        std::vector<uint8_t> v = s.vPacket;
        EXPECT_EQ(iProcessLegacyPacket(v.data(), static_cast<int32_t>(v.size())), s.iResult);
        EXPECT_EQ(g_lTradeDate.load(), s.lTradeDate);
    }
    // Nine bytes, the other side of the accepted eight. Status 0xAA with d0 would show at once if
    // the length were ignored, since the date now stands at d6.
    std::vector<uint8_t> v9 = vDatePacket(0xAA, d0);
    v9.push_back(0);
    EXPECT_EQ(iProcessLegacyPacket(v9.data(), 9), -2);
    EXPECT_EQ(g_lTradeDate.load(), d6);
}

}  // namespace
