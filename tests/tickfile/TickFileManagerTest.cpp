/*
 * Runs the per-day tick file managers against real files in a temporary root: which file an open
 * picks from its key, what writes and counts return before an open, after a switch and after a
 * close, and how a buy-sell key becomes an old tick key. A manager has one current file, set by
 * the last bOpen, and iWrite and iCount go to it whatever day or kind their own key names, so the
 * order of the opens decides the counts.
 */
#include "tickfile/BigTickFileAccessManager.h"
#include "platform/WinPath.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace NTick::NKernel;

namespace {

// The code is stored low byte first: 1101 is 0x044D, so abyKey[0] is 0x4D and abyKey[1] is 0x04.
T_OldStockInfoKeysWithNameID tOld(uint16_t wCode, uint8_t byKind, uint8_t byMonth, uint8_t byDay) {
    T_OldStockInfoKeysWithNameID k{};
    k.abyKey[0] = static_cast<uint8_t>(wCode);
    k.abyKey[1] = static_cast<uint8_t>(wCode >> 8);
    k.abyKey[2] = byKind;
    k.byMonth = byMonth;
    k.byDay = byDay;
    return k;
}

class TickFileManagerTest : public C_TempDataRoot {
protected:
    void SetUp() override {
        C_TempDataRoot::SetUp();
        m_root = m_sRoot;
        // The exact file sizes asserted below hold for these two values. No folder or name is set
        // here: the same params open different files, because bOpen takes both from the key, such
        // as 1214 from month 12 and day 14.
        m_params.wBlockSize = 500;
        m_params.wTableCapacity = 500;
    }
    void TearDown() override { C_TempDataRoot::TearDown(); }
    fs::path m_root;
    T_TickManagerFile m_params;
};

TEST_F(TickFileManagerTest, EachDayAndKindWordGetsItsFile) {
    C_ComboTickFiles m;
    ASSERT_TRUE(m.bSetPath(".\\TICK\\", true));
    const auto stock = tOld(1101, 0, 12, 14), index = tOld(1, 95, 12, 14), nextDay = tOld(1101, 0, 12, 15);
    ASSERT_TRUE(m.bOpen(stock, m_params));
    EXPECT_EQ(uintmax_t(31522), fs::file_size(m_root / "TICK" / "1214" / "Stock2"));
    uint32_t n = 0;
    T_ComboTick t{9, 1, 2, 3, 4};
    EXPECT_EQ(1, m.iWrite(stock, t, &n));
    // Without a bOpen of its own, a key of another day lands in the current file.
    EXPECT_EQ(1, m.iWrite(nextDay, t, &n));
    EXPECT_EQ(1, m.iCount(nextDay));
    ASSERT_TRUE(m.bOpen(nextDay, m_params));
    // The tick written under this key went into the 1214 file, so the day's own file is still
    // empty.
    EXPECT_EQ(0, m.iCount(nextDay));
    ASSERT_TRUE(m.bOpen(index, m_params));
    EXPECT_EQ(1, m.iWrite(index, t, &n));
    EXPECT_TRUE(fs::exists(m_root / "TICK" / "1214" / "Index"));
    ASSERT_TRUE(m.bOpen(stock, m_params));
    EXPECT_EQ(1, m.iCount(stock));
    EXPECT_EQ(0, m.iCount(index));  // a file of its own, not Stock2
    // Stock2 of 1214, the file of 1215 and Index of 1214: two kinds on one date count as two.
    EXPECT_EQ(3u, m.uDayCount());
    // bClose closes every day; a server reopen of a known day stays closed.
    EXPECT_TRUE(m.bClose());
    EXPECT_TRUE(m.bOpen(stock, m_params));
    EXPECT_EQ(-1, m.iWrite(stock, t, &n));
}

TEST_F(TickFileManagerTest, ClientWithoutADayFileKeepsNoDay) {
    C_ComboTickFiles m;
    ASSERT_TRUE(m.bSetPath(".\\TICK\\", false));
    EXPECT_FALSE(m.bOpen(tOld(1101, 0, 12, 14), m_params));
    EXPECT_EQ(0u, m.uDayCount());
    EXPECT_EQ(0, m.iCount(tOld(1101, 0, 12, 14)));
    uint32_t n = 0;
    // With no file open a write returns 0, not the -1 of a closed day.
    EXPECT_EQ(0, m.iWrite(tOld(1101, 0, 12, 14), T_ComboTick{}, &n));
}

TEST_F(TickFileManagerTest, FuturesBuySellFileAndOldKey) {
    C_FutBuySellTickFiles m;
    ASSERT_TRUE(m.bSetPath(".\\TICK\\", true));
    T_FutBuySellKeyWithIDName k{};
    k.abyKey[3] = 4;
    k.abyKey[9] = 0x12;
    k.abyKey[10] = 0x34;
    std::snprintf(k.szID, sizeof k.szID, "TXF");
    k.byMonth = 12;
    k.byDay = 14;
    // A plain futures contract: bytes 9-10 clear.
    T_FutBuySellKeyWithIDName plain = k;
    plain.abyKey[9] = plain.abyKey[10] = 0;
    ASSERT_TRUE(m.bOpen(plain, m_params));
    EXPECT_EQ(uintmax_t(32522), fs::file_size(m_root / "TICK" / "1214" / "FBuySell"));

    auto a = vMakeOldTickKey(k, 7), b = vMakeOldTickKey(plain, 0);
    EXPECT_EQ(0, std::memcmp(&a.tKey, &b.tKey, sizeof a.tKey));  // bytes 9-10 dropped
    EXPECT_STREQ("TXF", a.tKey.szID);
    EXPECT_EQ(12, a.tKey.byMonth);
    EXPECT_EQ(14, a.tKey.byDay);
    EXPECT_EQ(7u, a.dwValue);
}

}  // namespace
