// The emerging-stock packets ("p", class 112) through the stock packet
// shell once their handlers are registered: which row fields each sub-key
// writes, the trade forms with their tick notices and counts.
#include "support/DecodeTestRoot.h"

#include "decode/PacketShell.h"
#include "decode/XnameCurStatus.h"
#include "kernel/XnameRow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace {

using namespace N_XnameRow;
using Bytes = std::vector<uint8_t>;

// Copies each pushed block into its own vector, so a test can still read it after the caller's
// buffer has gone, and reports success for each push.
struct C_Queue : I_NotifyQueue {
    std::vector<Bytes> blocks;
    bool bPush(const void* pData, int32_t iLength) override {
        auto* p = static_cast<const uint8_t*>(pData);
        blocks.emplace_back(p, p + iLength);
        return true;
    }
};

// Two decimals for any commodity, so no price check here depends on a lookup.
struct C_Decimals : I_CommodityDecimals {
    int32_t iGetDecimals(uint16_t, uint16_t) const override { return 2; }
};

// "p", the sub-key, the code word, then the payload.
struct B {
    // The packet lies in v as 'p' at 0, sub-key at 1, code word at 2 and 3, payload from 4. The
    // offsets read back further down count from this 'p'.
    Bytes v{'p'};
    B(uint8_t bySub, uint16_t wCode = kCode) {
        b(bySub);
        w(wCode);
    }
    B& b(uint8_t x) { v.push_back(x); return *this; }
    // Low byte first: the code word 0x1234 goes out as 0x34, 0x12.
    B& w(uint16_t x) { b(static_cast<uint8_t>(x)); return b(static_cast<uint8_t>(x >> 8)); }
    // Low word first, so 2000 becomes D0 07 00 00. The cast to unsigned makes the shift of a
    // negative value bring in zeros.
    B& d(int32_t x) { w(static_cast<uint16_t>(x)); return w(static_cast<uint16_t>(static_cast<uint32_t>(x) >> 16)); }
    static constexpr uint16_t kCode = 0x1234;
};

class OcsPacketHandlersTest : public DecodeTestRoot {
protected:
    // Builds a store with a single class-112 row and a shell whose handlers are filled in before
    // its Init. A failed ASSERT here makes gtest skip the test body, so the tests may rely on the
    // row being there.
    void SetUp() override {
        DecodeTestRoot::SetUp();
        std::vector<uint8_t> id(kIdentitySize, 0);
        // This kCode is an offset in the row; the code word the packets carry is B::kCode.
        std::memcpy(id.data() + kCode, "6547", 4);
        // Code word and class word must match what the packets and pRow use, since the row is
        // found by the key made of 112 and B::kCode.
        vSet16(id.data(), kCodeWord, B::kCode);
        vSet16(id.data(), kClassWord, 112);
        ASSERT_TRUE(m_store.InitFirst());
        ASSERT_TRUE(m_store.bAddItemRow(id.data(), true));
        ASSERT_TRUE(m_store.InitTable());
        m_store.vSetQueues(&m_tick, &m_breadth, &m_short, &m_status, &m_raw);
        vFillOcsHandlers(m_shell.OCS());
        ASSERT_TRUE(m_shell.Init());
    }
    bool bFeed(const Bytes& p) { return m_shell.bProcess(&m_store, p.data(), static_cast<uint16_t>(p.size())); }
    // Looks the row up again on each call, so no test keeps a row pointer across packets.
    uint8_t* pRow() { return m_store.pFindRow(uKey(112, B::kCode), false); }
    int32_t i(int at) { return iGet32(pRow(), at); }
    uint16_t w(int at) { return wGet16(pRow(), at); }
    // A tick notice's price, count word and whole number.
    static int32_t iNoticePrice(const Bytes& n) { return iGet32(n.data(), 10); }
    static uint16_t wNoticeCount(const Bytes& n) { return wGet16(n.data(), 18); }

    // Declared before the shell, which is given its address: members are built in this order and
    // destroyed in reverse, so it outlives the shell.
    C_Decimals m_decimals;
    L_PacketShell_Stock m_shell{&m_decimals};
    L_XnameCurStatus m_store;
    C_Queue m_tick, m_breadth, m_short, m_status, m_raw;
};

// A byte offset in the row and the 32-bit value expected there.
struct T_Write {
    int iAt;
    int32_t iValue;
};

// The packets all go to one row and some write the same field: 't' sets offset 74 to 2100, then
// 'U' sets it to 2200. The fields must therefore be checked straight after their own packet.
TEST_F(OcsPacketHandlersTest, EachSubKeyWritesItsFields) {
    struct T_Case {
        Bytes v;
        std::vector<T_Write> vWrites;
    };
    const T_Case aCases[] = {
        {B('C').d(101).d(102).b(7).w(0x0809).v, {{118, 101}, {62, 102}}},
        {B('B').d(2010).d(31).v, {{82, 2010}, {98, 31}}},
        {B('S').d(2020).d(32).v, {{86, 2020}, {102, 32}}},
        {B('t').d(1900).d(2100).d(1800).d(1950).d(2000).d(3).v,
         {{135, 1900}, {74, 2100}, {78, 1800}, {66, 1950}, {90, 2000}, {94, 3}}},
        {B('U').d(2200).d(1700).d(1750).v, {{74, 2200}, {78, 1700}, {66, 1750}}},
        {B('u').d(41).d(42).d(43).v, {{106, 41}, {110, 42}, {114, 43}}},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(static_cast<char>(c.v[1]));
        ASSERT_TRUE(bFeed(c.v));
        for (const T_Write& e : c.vWrites) EXPECT_EQ(i(e.iAt), e.iValue) << e.iAt;
    }
    // The one-byte and two-byte fields of the 'C' packet do not fit T_Write's 32-bit check. Still
    // holding their values here, they also show that the later packets left them alone.
    EXPECT_EQ(pRow()[130], 7);
    EXPECT_EQ(w(124), 0x0809);
    // Each applied packet went to the raw queue.
    EXPECT_EQ(m_raw.blocks.size(), std::size(aCases));
}

// The first pair goes to the same fields as a 'B' or 'S' packet writes, 82 and 98 or 86 and 102;
// the four pairs after it go to the further levels.
TEST_F(OcsPacketHandlersTest, BestFiveWritesTheLevelsOfItsSide) {
    B m('M');
    m.d(2000).d(10);
    for (int k = 0; k < 4; ++k) m.d(1990 - 10 * k).d(11 + k);
    ASSERT_TRUE(bFeed(m.v));
    B n('N');
    n.d(2010).d(20);
    for (int k = 0; k < 4; ++k) n.d(2020 + 10 * k).d(21 + k);
    ASSERT_TRUE(bFeed(n.v));
    EXPECT_EQ(i(82), 2000);
    EXPECT_EQ(i(98), 10);
    EXPECT_EQ(i(86), 2010);
    EXPECT_EQ(i(102), 20);
    // Both sides share 16-byte groups from 142: 'M' price, 'N' price, 'M' volume, 'N' volume. For
    // k = 3 they lie at 190, 194, 198 and 202. Checking after both packets shows that 'N' did not
    // overwrite what 'M' wrote.
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(i(142 + 16 * k), 1990 - 10 * k);
        EXPECT_EQ(i(150 + 16 * k), 11 + k);
        EXPECT_EQ(i(146 + 16 * k), 2020 + 10 * k);
        EXPECT_EQ(i(154 + 16 * k), 21 + k);
    }
}

TEST_F(OcsPacketHandlersTest, AZeroWordGoesToTheRawQueueAsTheStoredOne) {
    ASSERT_TRUE(bFeed(B('c').d(500).w(0x0A0B).v));
    EXPECT_EQ(w(126), 0x0A0B);
    ASSERT_TRUE(bFeed(B('c').d(600).w(0).v));
    EXPECT_EQ(i(70), 600);
    EXPECT_EQ(w(126), 0x0A0B);
    ASSERT_EQ(m_raw.blocks.size(), 2u);
    const Bytes& raw = m_raw.blocks[1];
    // Must stop the test on failure: with fewer than two bytes the unsigned size() - 2 below would
    // wrap.
    ASSERT_GE(raw.size(), 9u);
    EXPECT_EQ(wGet16(raw.data(), raw.size() - 2), 0x0A0B);
}

TEST_F(OcsPacketHandlersTest, CountedTradeWithTheSeenSequenceAndALowerCountGivesNoNotice) {
    ASSERT_TRUE(bFeed(B('T').w(7).d(2000).d(5).w(9).v));
    ASSERT_EQ(m_tick.blocks.size(), 1u);
    EXPECT_EQ(iNoticePrice(m_tick.blocks[0]), 2000);
    EXPECT_EQ(m_tick.blocks[0][38], kTickNoticeLive);
    // The count 9 is stored as 9 + 1 = 10, at 60 and at 295, while 122 keeps the sequence 7 as it
    // came.
    EXPECT_EQ(w(60), 10);
    EXPECT_EQ(i(295), 10);
    EXPECT_EQ(w(122), 7);
    // Sequence 7 again, count 4 below the row's 10: the price moves, no notice.
    ASSERT_TRUE(bFeed(B('T').w(7).d(2010).d(3).w(4).v));
    EXPECT_EQ(m_tick.blocks.size(), 1u);
    EXPECT_EQ(i(90), 2010);
    EXPECT_EQ(i(94), 3);
    EXPECT_EQ(w(60), 10);
    // The day range: first 2000, then the high follows.
    EXPECT_EQ(i(135), 2000);
    EXPECT_EQ(i(74), 2010);
    EXPECT_EQ(i(78), 2000);
}

// The form without a count: sequences 3, 3, 4 give two notices and a count of 2. The repeated 3
// still moves the prices, as the low of 1980 at 78 comes from that packet.
TEST_F(OcsPacketHandlersTest, ShortTradeCountsNewSequencesOnly) {
    ASSERT_TRUE(bFeed(B('T').w(3).d(1990).d(2).v));
    ASSERT_TRUE(bFeed(B('T').w(3).d(1980).d(1).v));
    ASSERT_TRUE(bFeed(B('T').w(4).d(1985).d(6).v));
    EXPECT_EQ(m_tick.blocks.size(), 2u);
    EXPECT_EQ(w(60), 2);
    EXPECT_EQ(i(90), 1985);
    EXPECT_EQ(i(78), 1980);
}

TEST_F(OcsPacketHandlersTest, LongTradesKeepTheWholeSequenceAndCapTheCount) {
    struct T_Case {
        Bytes v;
        int32_t iSequence;  // 295
        uint16_t wCount;    // 60
    };
    // An empty trade has no bid and no price or volume.
    auto vLong95 = [](uint32_t dwSequence, int32_t iPrice) {
        B b(0x95);
        b.d(static_cast<int32_t>(dwSequence)).d(iPrice ? 1995 : 0).d(2005).d(iPrice).d(iPrice ? 4 : 0).w(33000).b(0);
        return b.v;  // 26 bytes after "p": the long form
    };
    auto vLongT = [](uint16_t wSequence, int32_t iPrice) {
        B b('T');
        b.w(wSequence).d(1995).d(2005).d(iPrice).d(4).w(33000);
        return b.v;
    };
    // Offset 295 holds the whole 32-bit number, while the word at 60 stops at 65500: 70000 with a
    // trade gives 70001 and 65500.
    const T_Case aCases[] = {
        {vLong95(70000, 2000), 70001, 65500},  // a trade: one past the sequence, capped in the count
        {vLong95(65000, 0), 65000, 65000},     // empty: the sequence itself
        {vLong95(99999, 0), 99999, 65500},
        {vLongT(12, 2000), 13, 13},
    };
    for (const T_Case& c : aCases) {
        // Cleared before each packet, so a count left by the case before, such as 65500, cannot
        // pass for this one's.
        vSet16(pRow(), 60, 0);
        ASSERT_TRUE(bFeed(c.v));
        EXPECT_EQ(i(295), c.iSequence);
        EXPECT_EQ(w(60), c.wCount);
        ASSERT_FALSE(m_tick.blocks.empty());
        // The expected price is read from the packet itself. The sequence takes four bytes in the
        // 0x95 form and two in 'T', which puts the price at 16 or 14; an empty trade still gives a
        // notice, with price 0.
        EXPECT_EQ(iNoticePrice(m_tick.blocks.back()), iGet32(c.v.data(), c.v[1] == 0x95 ? 16 : 14));
        EXPECT_EQ(m_tick.blocks.back()[38], 0);
    }
}

TEST_F(OcsPacketHandlersTest, WrongLengthsUnknownCodesAndTheBangAreRefused) {
    // The 'U' packet has the right length and fails only on its code word, which no row has. Each
    // other entry names the row's own code, so its length or sub-key is the cause.
    const Bytes aRefused[] = {
        B('C').d(1).v,                  // short
        B('B').d(1).d(2).b(0).v,        // long
        B('T').w(1).d(2).v,             // no trade form
        B(0x95).w(1).d(2).v,            // no 0x95 form
        B('U', 0x4321).d(1).d(2).d(3).v,  // no class-112 row
        B('!').d(1).v,                  // known, no handler
    };
    for (const Bytes& v : aRefused) EXPECT_FALSE(bFeed(v)) << static_cast<int>(v[1]) << " " << v.size();
    EXPECT_TRUE(m_raw.blocks.empty());
    EXPECT_TRUE(m_tick.blocks.empty());
}

}  // namespace
