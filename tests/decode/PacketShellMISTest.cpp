// The futures packet shell: its code table, the road of a '|' packet into
// the store's rows, the dynamic-value codes and the refusals.
#include "support/MisPacketBuilder.h"
#include "support/DecodeTestRoot.h"

#include "decode/FutureCurStatus.h"
#include "decode/PacketShellMIS.h"
#include "kernel/DyCommodityTable.h"
#include "kernel/MisPacketHandlers.h"
#include "kernel/PacketShellService.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

using N_MisTest::P;

constexpr uint32_t kKey = 0x63 | 0x94u << 24;  // March 2026, code word 0, TAIFEX futures

int32_t i32(const uint8_t* r, int at) {
    int32_t v;
    std::memcpy(&v, r + at, 4);
    return v;
}

class PacketShellMISTest : public DecodeTestRoot {
protected:
    void SetUp() override {
        DecodeTestRoot::SetUp();
        ASSERT_TRUE(m_store.InitFirst());
        ASSERT_TRUE(m_store.InitTable());
        m_store.vSetNoticeQueues(&m_vChanges, &m_vTicks);
        m_store.vSetPacketCopies(&m_vCopies);
        ASSERT_TRUE(m_shell.Init());
    }
    bool bFeed(const Bytes& v) { return m_shell.bProcess(&m_store, v.data(), static_cast<int32_t>(v.size())); }

    L_FutureCurStatus m_store;
    L_PacketShell_MIS m_shell;
    std::vector<T_MisChangeNotice> m_vChanges;
    std::vector<T_MisTickNotice> m_vTicks;
    std::vector<Bytes> m_vCopies;
};

TEST_F(PacketShellMISTest, EveryListedCodeRoutesToItsHandler) {
    for (uint16_t w : vMisShellCodes()) {
        if (w == 0x5E00) {
            EXPECT_NE(m_shell.pHandlerOf(w), nullptr);
            continue;
        }
        EXPECT_EQ(m_shell.pHandlerOf(w), pMisHandler(w)) << w;
        EXPECT_NE(m_shell.pHandlerOf(w), nullptr) << w;
    }
    EXPECT_EQ(m_shell.vTable().size(), vMisShellCodes().size());
    EXPECT_EQ(m_shell.pHandlerOf(323), nullptr);  // the open/close table's, not the shell's
    EXPECT_EQ(m_shell.pHandlerOf(1), nullptr);
}

TEST_F(PacketShellMISTest, AContractsPacketsFillItsRow) {
    // The day's first packet with the trade date starts the day: a trade
    // form without price and volume, carrying the previous day (reference
    // at 31, month and day at 35).
    ASSERT_TRUE(bFeed(P(2319, kKey).d(0).d(0).d(30000).d(0).d(0).d(16800).b(3).b(12).w(0).b(3).b(16).v));
    ASSERT_TRUE(bFeed(P(322, kKey).b(0x08).b(0).b(0).b(0).b(0).z("TX").z("台指").v));
    ASSERT_TRUE(bFeed(P(422, kKey).z("TXFC6").v));
    ASSERT_TRUE(bFeed(P(2309, kKey).d(18700).d(17000).d(15300).v));
    ASSERT_TRUE(bFeed(P(324, kKey).b(3).b(13).d(16900).v));
    ASSERT_TRUE(bFeed(P(2311, kKey).d(17049).d(17048).d(17047).d(17046).d(17045).d(5).d(6).d(7).d(8).d(9).v));
    ASSERT_TRUE(bFeed(P(2313, kKey).d(300).d(1200).d(310).d(1180).d(40).v));
    // A trade with the trade date: price, volume, time, total, buy and sell
    // trades, sequence, month, day.
    ASSERT_TRUE(bFeed(P(2319, kKey).d(17050).d(2).d(60300).d(42).d(3).d(4).d(0).b(3).b(16).v));
    const uint8_t* r = m_store.pFindRow(kKey);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r[187], 0x08);
    EXPECT_STREQ(reinterpret_cast<const char*>(r + 192), "TX");
    EXPECT_STREQ(reinterpret_cast<const char*>(r + 203), "台指");
    EXPECT_STREQ(reinterpret_cast<const char*>(r + 180), "TXFC6");
    EXPECT_EQ(i32(r, 22), 18700);
    EXPECT_EQ(i32(r, 30), 17000);
    EXPECT_EQ(i32(r, 26), 15300);
    EXPECT_EQ(i32(r, 38), 17050);
    EXPECT_EQ(i32(r, 42), 2);
    EXPECT_EQ(i32(r, 34), 60300);
    EXPECT_EQ(i32(r, 142), 42);
    EXPECT_EQ(i32(r, 10), 17050);  // the first trade opens the day
    EXPECT_EQ(i32(r, 46), 17049);
    EXPECT_EQ(i32(r, 62), 17045);
    EXPECT_EQ(i32(r, 82), 9);
    EXPECT_EQ(i32(r, 126), 300);
    EXPECT_EQ(r[221], 3);
    EXPECT_EQ(r[222], 16);
    EXPECT_EQ(r[233], 3);
    EXPECT_EQ(r[234], 13);
    EXPECT_EQ(i32(r, 235), 16900);
    ASSERT_FALSE(m_vChanges.empty());
    EXPECT_EQ(+m_vChanges.back().dwKey, kKey);
    ASSERT_EQ(m_vTicks.size(), 1u);
    EXPECT_EQ(+m_vTicks[0].iPrice, 17050);
    EXPECT_EQ(+m_vTicks[0].byFlags, 0x80);
    EXPECT_EQ(m_vCopies.size(), 8u);
    EXPECT_EQ(m_vCopies[1][0], 322 & 0xFF);  // copies start after the '|'
}

TEST_F(PacketShellMISTest, RefusedPacketsChangeNothing) {
    const Bytes vShort322 = P(322, kKey).b(0x08).v;  // 13 bytes after '|': no form of 322
    struct T_Case {
        Bytes v;
        const char* pszWhy;
    };
    for (const T_Case& c : {T_Case{{'|', 0x42}, "two bytes"}, T_Case{{'|'}, "the bar alone"},
                            T_Case{P(323, kKey).b(0).v, "not a shell code"}, T_Case{vShort322, "wrong length"},
                            T_Case{P(2309, kKey).d(1).d(2).v, "short limits"}}) {
        EXPECT_FALSE(bFeed(c.v)) << c.pszWhy;
    }
    EXPECT_EQ(m_store.pFindRow(kKey), nullptr);
    EXPECT_TRUE(m_vCopies.empty());
    EXPECT_FALSE(m_shell.bProcess(nullptr, vShort322.data(), 20));
    L_PacketShell_MIS notReady;
    const Bytes v = P(2309, kKey).d(18700).d(17000).d(15300).v;
    EXPECT_FALSE(notReady.bProcess(&m_store, v.data(), static_cast<int32_t>(v.size())));
}

TEST_F(PacketShellMISTest, TheStoresFilterRefusesNewRecordsUnlessBypassed) {
    const uint32_t kOther = 0x63 | 0x42u << 24;  // a market no filter group lists
    const Bytes v = P(2309, kOther).d(110).d(100).d(90).v;
    EXPECT_FALSE(bFeed(v));
    EXPECT_EQ(m_store.pFindRow(kOther), nullptr);
    m_store.m_bAcceptAll = true;
    EXPECT_TRUE(bFeed(v));
    EXPECT_NE(m_store.pFindRow(kOther), nullptr);
}

TEST_F(PacketShellMISTest, DynamicCodesGoToTheStoresSets) {
    C_DyCommodityTable table;
    C_PacketShellService_0x941 service(table);
    m_store.vSetDynamicSets(&service, nullptr);
    // 50941, then a record: flag 0x81 (4-byte key), id 0x941, the key, one
    // value (field 7, a compact 16-bit integer).
    const Bytes v{'|', 0xFD, 0xC6, 0x81, 0x41, 0x09, 0x63, 0x00, 0x00, 0x94, 0x01, 0x07, 0x21, 0x10, 0x27};
    EXPECT_TRUE(bFeed(v));
    EXPECT_EQ(table.iSize(), 1);
    // Without a second set the packet is still the shell's, and dropped.
    const Bytes v2{'|', 0xFE, 0xC6, 0x81, 0x42, 0x09, 0x63, 0x00, 0x00, 0x94, 0x00};
    EXPECT_TRUE(bFeed(v2));
    EXPECT_TRUE(m_vCopies.empty());
}

}  // namespace
