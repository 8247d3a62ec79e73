/*
 * Checks how stock ticks travel from a raw notice or a ready key into a tick manager, from there
 * into a day file, and back out through a reader. Trade ticks and balance ticks use separate
 * managers and separate files, in a folder named by the month and day of the key. The managers are
 * flushed before a file is measured or a reader attached. The tests run in a temporary root, on a
 * clock that moves only when a test moves it.
 */
#include "tickfile/StockTickFiles.h"
#include "tickfile/TickReader.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace N_ApKernel::N_Kernel;
using namespace NTick::NKernel;

namespace {

// A 44-byte trade notice as the stock packet shell queues it.
std::vector<uint8_t> vTradeNotice(uint16_t wCode, uint16_t wClass, int32_t lPrice, uint32_t dwSeq32,
                                  uint16_t wSeq16, bool bLive, const char* pszID) {
    std::vector<uint8_t> n(44, 0);
    // Offsets such as 2, 6 and 10 are not multiples of four, so the values are copied bytewise
    // instead of being written through a cast pointer.
    auto put16 = [&](size_t o, uint16_t v) { std::memcpy(&n[o], &v, 2); };
    auto put32 = [&](size_t o, uint32_t v) { std::memcpy(&n[o], &v, 4); };
    put16(0, 32400);
    put32(2, uint32_t(lPrice - 5));
    put32(6, uint32_t(lPrice + 5));
    put32(10, uint32_t(lPrice));
    put32(14, 3);
    // The notice carries two tick numbers, this one and a 32-bit one at offset 34; the flag given
    // to the decoder picks which is used.
    put16(18, wSeq16);
    put16(20, wCode);
    put16(22, wClass);
    // Copied without its terminator: the buffer is already zeroed, and an ID of up to nine
    // characters leaves a zero before offset 34.
    std::memcpy(&n[24], pszID, std::strlen(pszID));
    put32(34, dwSeq32);
    n[38] = bLive ? 0x80 : 0;
    return n;
}

class StockTickFilesTest : public C_TempDataRoot {
protected:
    void SetUp() override {
        C_TempDataRoot::SetUp();
        m_root = m_sRoot;
        m_clock.m_dwTick = 1000;
        N_Platform::vSetClock(&m_clock);
    }
    void TearDown() override {
        // The clock is a member of the fixture, so it is unhooked before it is destroyed.
        N_Platform::vSetClock(nullptr);
        C_TempDataRoot::TearDown();
    }
    fs::path m_root;
    N_Platform::C_ManualClock m_clock;
};

TEST_F(StockTickFilesTest, NoticesDecodeWithTheKernelsTickNumber) {
    // 70000 does not fit in 16 bits, so reading it back proves that the 32-bit field was used; the
    // same bytes give 123 with the flag off.
    auto n = vTradeNotice(2330, 0, 5800, 70000, 123, true, "2330");
    T_NoticeTick t{};
    ASSERT_TRUE(bDecodeTradeNotice(n.data(), n.size(), true, t));
    EXPECT_EQ(70000u, t.dwNumber);
    EXPECT_TRUE(t.bLive);
    EXPECT_EQ(32400, +t.tTick.lTime);
    EXPECT_EQ(5795, +t.tTick.lBid);
    EXPECT_EQ(5800, +t.tTick.lDeal);
    EXPECT_STREQ("2330", t.szID);
    ASSERT_TRUE(bDecodeTradeNotice(n.data(), n.size(), false, t));
    EXPECT_EQ(123u, t.dwNumber);
    // Only the deal price is zero here, bid and ask are -5 and 5, and that alone gets the notice
    // refused.
    auto zero = vTradeNotice(2330, 0, 0, 1, 1, true, "2330");
    EXPECT_FALSE(bDecodeTradeNotice(zero.data(), zero.size(), true, t));
    EXPECT_FALSE(bDecodeTradeNotice(n.data(), 43, true, t));
}

TEST_F(StockTickFilesTest, ListedTradeAndBalanceFiles) {
    C_StkATickManager trade;
    C_StkASSBTickManager balance;
    ASSERT_TRUE(trade.bInitial(".\\TICK", TICKMODE_WRITE));
    ASSERT_TRUE(balance.bInitial(".\\TICK", TICKMODE_WRITE));
    uint8_t key[11] = {0x1A, 0x09};  // code 2330, class 0
    auto k = tMakeStockKey<T_StkAKeyWithIDName>(key, "2330", 12, 14);
    trade.vAddTickA(k, 0, T_ComboTick{32400, 1, 2, 3, 4});
    auto kb = k;
    kb.byTickKind = 1;
    balance.vAddTickB(kb, 0, T_ComboSSBTick{32400, 1000, 7});
    trade.vFlush();
    balance.vFlush();
    const auto day = m_root / "TICK" / "1214";
    // Each file holds a single tick, yet the second part of its size is already 10000 or 6000
    // bytes, depending on the tick type.
    EXPECT_EQ(uintmax_t(33022 + 10000), fs::file_size(day / "STK"));
    EXPECT_EQ(uintmax_t(33022 + 6000), fs::file_size(day / "STKSSB"));
    EXPECT_EQ("STK 1214 2330", sTickKeyText(kb));  // the market word, not the file word
    EXPECT_EQ("STKSSB", sTickKindWord(kb));
    // Name text and kind flag take no part in the order.
    auto named = k;
    std::strcpy(named.szName, "台積電");
    named.byTickKind = 1;
    T_TickKeyOrder<T_StkAKeyWithIDName> less;
    // With neither key less than the other, an ordered container treats them as one, so a key
    // without the name finds the same ticks.
    EXPECT_FALSE(less(k, named) || less(named, k));

    C_TickReader<T_StkAKeyWithIDName, T_ComboTick, C_StkAFielRule> reader(&trade);
    named.byTickKind = 0;  // a trade manager only ever sees trade keys
    reader.vAttach(named);
    ASSERT_EQ(1u, reader.vTicks().size());
    EXPECT_EQ(3, reader.vTicks()[0].lDeal);
    EXPECT_FALSE(reader.bChanged());
}

TEST_F(StockTickFilesTest, WarrantFilesAreSubs) {
    C_StkCTickManager warrants(kWarrantBlockSize, kWarrantTableCapacity);
    ASSERT_TRUE(warrants.bInitial(".\\TICK", TICKMODE_WRITE));
    // Low byte first: 0x2710 is code 10000, which is independent of the ID text 030001.
    uint8_t key[11] = {0x10, 0x27};
    auto k = tMakeStockKey<T_StkCKeyWithIDName>(key, "030001", 12, 14);
    warrants.vAddTickA(k, 0, T_ComboTick{1, 2, 3, 4, 5});
    warrants.vFlush();
    EXPECT_EQ(uintmax_t(195022 + 2000), fs::file_size(m_root / "TICK" / "1214" / "SUBS"));
}

}  // namespace

namespace {

std::vector<uint8_t> vBalanceNotice(uint16_t wCode, int32_t lTime, int32_t lBalance, uint32_t dwNumber) {
    std::vector<uint8_t> n(38, 0);
    std::memcpy(&n[0], &lTime, 4);
    std::memcpy(&n[4], &lBalance, 4);
    std::memcpy(&n[16], &wCode, 2);
    // The ID text is fixed, so only notices for code 6488 are consistent.
    std::memcpy(&n[20], "6488", 4);
    std::memcpy(&n[30], &dwNumber, 4);
    return n;
}

TEST_F(StockTickFilesTest, OtcKernelHandOverCutsOnlyOnLiveTicks) {
    C_StkBTickManager trade;
    C_StkBSSBTickManager balance;
    ASSERT_TRUE(trade.bInitial(".\\TICK", TICKMODE_WRITE));
    ASSERT_TRUE(balance.bInitial(".\\TICK", TICKMODE_WRITE));
    for (uint16_t i = 0; i < 6; ++i) {
        auto n = vTradeNotice(6488, 0, 100 + i, 0, i, true, "6488");
        // The 32-bit number is 0 in all six notices; the false makes the 16-bit one count, which
        // gives the ticks their places 0 to 5.
        ASSERT_TRUE((bHandOverTradeNotice<T_StkBKeyWithIDName>(trade, n.data(), n.size(), false, 12, 14)));
        auto b = vBalanceNotice(6488, 32400 + i, 1000 - i, i);
        ASSERT_TRUE((bHandOverBalanceNotice<T_StkBKeyWithIDName>(balance, b.data(), b.size(), 12, 14)));
    }
    auto zero = vTradeNotice(6488, 0, 0, 0, 9, true, "6488");
    EXPECT_FALSE((bHandOverTradeNotice<T_StkBKeyWithIDName>(trade, zero.data(), zero.size(), false, 12, 14)));
    trade.vFlush();
    balance.vFlush();
    m_clock.m_dwTick += 500;
    // A corrected tick overwrites; a live one going back cuts the file.
    auto fix = vTradeNotice(6488, 0, 555, 0, 2, false, "6488");
    bHandOverTradeNotice<T_StkBKeyWithIDName>(trade, fix.data(), fix.size(), false, 12, 14);
    auto back = vBalanceNotice(6488, 1, 1, 1);
    bHandOverBalanceNotice<T_StkBKeyWithIDName>(balance, back.data(), back.size(), 12, 14);
    trade.vFlush();
    balance.vFlush();
    m_clock.m_dwTick += 500;
    // Live number 3 arrives when six ticks are stored: it replaces the one at place 3 and drops 4
    // and 5. The corrected 555 at place 2 lies below the cut and stays.
    auto live = vTradeNotice(6488, 0, 777, 0, 3, true, "6488");
    bHandOverTradeNotice<T_StkBKeyWithIDName>(trade, live.data(), live.size(), false, 12, 14);
    trade.vFlush();

    uint8_t key[11] = {0x58, 0x19};
    C_TickReader<T_StkBKeyWithIDName, T_ComboTick, C_StkBFielRule> r(&trade);
    r.vAttach(tMakeStockKey<T_StkBKeyWithIDName>(key, "6488", 12, 14));
    // The trade prices are now 100, 101, 555, 777.
    ASSERT_EQ(4u, r.vTicks().size());
    EXPECT_EQ(555, r.vTicks()[2].lDeal);
    EXPECT_EQ(777, r.vTicks()[3].lDeal);
    auto kb = tMakeStockKey<T_StkBKeyWithIDName>(key, "6488", 12, 14);
    kb.byTickKind = 1;
    C_TickReader<T_StkBKeyWithIDName, T_ComboSSBTick, C_StkBFielRule> rb(&balance);
    rb.vAttach(kb);
    ASSERT_EQ(6u, rb.vTicks().size());  // never cut back
    // The late notice replaced the balance 999 at place 1 and left the five others standing.
    EXPECT_EQ(1, rb.vTicks()[1].lBalance);
    EXPECT_TRUE(fs::exists(m_root / "TICK" / "1214" / "OTC"));
    EXPECT_TRUE(fs::exists(m_root / "TICK" / "1214" / "OTCSSB"));
}

}  // namespace
