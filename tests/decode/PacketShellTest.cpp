/*
 * Feeds hand-built packets to the stock packet shell and checks the bytes it leaves in the store's
 * rows and the notices it pushes. The fixture fills a store with four known rows, hangs five
 * recording queues on it and makes the shell ready; after that a packet goes from the builder
 * through bFeed into the shell, which finds or creates the row by class and code word. Tests then
 * read the row at fixed offsets and compare queue blocks byte for byte, in two cases also through
 * the tick file's own decoders. Rows and queues live as long as one test, so a loop over cases has
 * to zero the row data or empty the queues itself where leftovers would count.
 */
#include "support/TraceCapture.h"
#include "support/DecodeTestRoot.h"
#include "feed/RequestPackets.h"

#include "decode/PacketShell.h"
#include "decode/XnameCurStatus.h"
#include "kernel/XnameRow.h"
#include "foundation/DataLink.h"
#include "foundation/DynamicTable.h"
#include "tickfile/StockTickFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace N_XnameRow;
using Bytes = std::vector<uint8_t>;

// Copies each pushed block, so a whole notice can still be compared after the sender's buffer is
// gone. The push reports success whatever comes, so a full queue is not played out here.
struct C_ShellQueue : I_NotifyQueue {
    std::vector<Bytes> blocks;
    bool bPush(const void* pData, int32_t iLength) override {
        auto* p = static_cast<const uint8_t*>(pData);
        blocks.emplace_back(p, p + iLength);
        return true;
    }
};

// Gives one number of decimals for any commodity and ignores both arguments. A test may change
// iDecimals after the shell is built: with 2 an unscaled packet price is stored as it came (610
// stays 610), with 1 it is divided by 10 (6000 becomes 600).
struct C_ShellDecimals : I_CommodityDecimals {
    int32_t iDecimals = 2;
    int32_t iGetDecimals(uint16_t, uint16_t) const override { return iDecimals; }
};

// Records what the shell hands over and answers with sName. For the second set the answer matters:
// the shell looks up the row to notify by that text.
struct C_DySet : I_DyValueSet {
    std::string sName;
    std::vector<Bytes> applied;
    void vClearAll() override {}
    std::string sApplyPacket(const uint8_t* p, int32_t n) override {
        applied.emplace_back(p, p + n);
        return sName;
    }
};

// Packet builder: bytes, little-endian words.
struct Pk {
    Bytes v;
    Pk& b(uint8_t x) { v.push_back(x); return *this; }
    // Low byte first: 0x0307 goes out as 07 03. The larger writers are built on this one, so the
    // byte order is settled here.
    Pk& w(uint16_t x) { b(static_cast<uint8_t>(x)); return b(static_cast<uint8_t>(x >> 8)); }
    // Three bytes, the width of the volume totals in the short trade packets; bits above the 24th
    // are dropped.
    Pk& u24(uint32_t x) { w(static_cast<uint16_t>(x)); return b(static_cast<uint8_t>(x >> 16)); }
    // The cast to unsigned comes before the shift, so the upper half of a negative value is taken
    // bit for bit.
    Pk& d(int32_t x) { w(static_cast<uint16_t>(x)); return w(static_cast<uint16_t>(static_cast<uint32_t>(x) >> 16)); }
    // Writes exactly n bytes: a shorter text is filled up with zeros and a longer one is cut. A
    // text of exactly n characters therefore gets no terminator, as the 31-character note slices
    // show.
    Pk& s(const char* t, size_t n) { for (size_t i = 0; i < n; ++i) b(i < std::strlen(t) ? static_cast<uint8_t>(t[i]) : 0); return *this; }
    // Asks for one byte more than the text has, and the fill of s() supplies the terminator.
    Pk& z(const char* t) { return s(t, std::strlen(t) + 1); }
    Pk& pad(size_t n) { v.resize(v.size() + n, 0); return *this; }
};

// Builds just the identity part of a row. The same text goes in as first and second code, and the
// zero fill ends both strings, since the copies bring no terminator.
std::vector<uint8_t> aIdentity(uint16_t wClass, uint16_t wCode, const char* pszCode) {
    std::vector<uint8_t> id(kIdentitySize, 0);
    std::memcpy(id.data() + kCode, pszCode, std::strlen(pszCode));
    std::memcpy(id.data() + kSecondCode, pszCode, std::strlen(pszCode));
    vSet16(id.data(), kCodeWord, wCode);
    vSet16(id.data(), kClassWord, wClass);
    return id;
}

// Packets name the row by this word and their class, not by its text; 0x0B travels as 0B 00.
constexpr uint16_t kCode2330 = 0x0B;

// Rows are added between InitFirst and InitTable, and the shell is initialised last, because it
// applies nothing before its own Init. Create mode is on by default so that packets for classes
// without a prepared row, such as 80 or 95, can make one.
class PacketShellTest : public DecodeTestRoot {
protected:
    void SetUp() override {
        DecodeTestRoot::SetUp();
        ASSERT_TRUE(m_store.InitFirst());
        ASSERT_TRUE(m_store.bAddItemRow(aIdentity(0, kCode2330, "2330").data(), false));
        ASSERT_TRUE(m_store.bAddItemRow(aIdentity(1, 0x0C, "6488").data(), false));
        ASSERT_TRUE(m_store.bAddItemRow(aIdentity(0, 0x300, "M_010300").data(), false));
        ASSERT_TRUE(m_store.bAddItemRow(aIdentity(1, 0x301, "M_020300").data(), true));
        ASSERT_TRUE(m_store.InitTable());
        m_store.vSetMode(L_XnameCurStatus::kModeCreateRows);
        m_store.vSetQueues(&m_tick, &m_breadth, &m_short, &m_status, &m_raw);
        ASSERT_TRUE(m_shell.Init());
    }
    // The shell takes a 16-bit length, so a packet built here must stay below 65536 bytes.
    bool bFeed(const Bytes& p) { return m_shell.bProcess(&m_store, p.data(), static_cast<uint16_t>(p.size())); }
    // The false means look up without creating, so a null answer proves that no packet made the
    // row.
    uint8_t* pRow(uint16_t wClass, uint16_t wCode) { return m_store.pFindRow(uKey(wClass, wCode), false); }
    uint8_t* p2330() { return pRow(0, kCode2330); }
    void vClearQueues() {
        for (C_ShellQueue* q : {&m_tick, &m_breadth, &m_short, &m_status, &m_raw}) q->blocks.clear();
    }

    // Declared before m_shell, whose initialiser takes its address: it is built first and outlives
    // the shell.
    C_ShellDecimals m_decimals;
    L_PacketShell_Stock m_shell{&m_decimals};
    L_XnameCurStatus m_store;
    C_ShellQueue m_tick, m_breadth, m_short, m_status, m_raw;
};

// ---- dispatch -------------------------------------------------------------

TEST_F(PacketShellTest, DispatchByTypeByteAndKey) {
    // One byte holds a key but no body. The next packet has the full 10 bytes of a trade,
    // 1+2+2+2+3, so the null store is the sole reason for its refusal.
    EXPECT_FALSE(m_shell.bProcess(&m_store, Pk().b('V').v.data(), 1));
    EXPECT_FALSE(m_shell.bProcess(nullptr, Pk().b('V').w(1).w(0).w(0).u24(5).v.data(), 10));

    // Class 0: the first byte is the key and the whole packet the body.
    Bytes v0 = Pk().b('V').w(kCode2330).w(0).w(100).u24(5).v;
    ASSERT_TRUE(bFeed(v0));
    EXPECT_EQ(iGet32(p2330(), kTotalVolume), 5);
    // Type "O" is class 1: the same handler, one byte shorter.
    Bytes v1 = Pk().b('O').b('V').w(0x0C).w(0).w(100).u24(7).v;
    ASSERT_TRUE(bFeed(v1));
    EXPECT_EQ(iGet32(pRow(1, 0x0C), kTotalVolume), 7);
    // The raw copy of a class-1 row carries its type byte; class 0 none.
    ASSERT_EQ(m_raw.blocks.size(), 2u);
    EXPECT_EQ(m_raw.blocks[0], v0);
    EXPECT_EQ(m_raw.blocks[1], v1);
    ASSERT_EQ(m_status.blocks.size(), 2u);
    // A status notice is four bytes, the code word and then the class word: 0C 00 01 00 for this
    // row.
    EXPECT_EQ(m_status.blocks[1], Pk().w(0x0C).w(1).v);

    // "*" and "^" are never applied; "p" with "!" is known and refused.
    EXPECT_FALSE(bFeed(Pk().b('*').b('V').w(0x0C).w(0).w(100).u24(9).v));
    EXPECT_FALSE(bFeed(Pk().b('^').b('V').w(0x0C).w(0).w(100).u24(9).v));
    EXPECT_FALSE(bFeed(Pk().b('p').b('!').pad(8).v));
    // Keys without handlers and refused keys.
    for (uint8_t k : {uint8_t('&'), uint8_t('#'), uint8_t('$'), uint8_t(0x01)})
        EXPECT_FALSE(bFeed(Pk().b(k).w(kCode2330).pad(10).v)) << int(k);
}

// The head is 'P', a 4-byte row key and the key byte at offset 5. The first packet ends before
// that byte; the second reaches it but has no body for 'E'.
TEST_F(PacketShellTest, PublicPacketNeedsSixBytes) {
    EXPECT_FALSE(bFeed(Pk().b('P').d(static_cast<int32_t>(uKey(80, 1))).v));
    // 6 bytes reach the key at offset 5 ("E" takes 7 or more: refused by it).
    EXPECT_FALSE(bFeed(Pk().b('P').d(static_cast<int32_t>(uKey(80, 1))).b('E').v));
    // Create mode is on, yet the refused packets have left no row behind.
    EXPECT_EQ(pRow(80, 1), nullptr);
    EXPECT_TRUE(bFeed(Pk().b('P').d(static_cast<int32_t>(uKey(80, 1))).b('E').b(5).v));
    ASSERT_NE(pRow(80, 1), nullptr);
    // The flag byte 5 is stored as 1, so the row keeps set or not set rather than the packet's
    // number.
    EXPECT_EQ(pRow(80, 1)[293], 1);
}

// The packet is one that an initialised shell applies, so the missing Init is the whole
// difference.
TEST_F(PacketShellTest, NotReadyShellAppliesNothing) {
    L_PacketShell_Stock fresh(&m_decimals);
    Bytes v0 = Pk().b('V').w(kCode2330).w(0).w(100).u24(5).v;
    EXPECT_FALSE(fresh.bProcess(&m_store, v0.data(), static_cast<uint16_t>(v0.size())));
    EXPECT_EQ(iGet32(p2330(), kTotalVolume), 0);
}

// The word at offset 2 picks the set: 1523 goes to the first and 3 to the second. A set gets the
// packet without its leading '!', so the 8 bytes fed here arrive as 7.
TEST_F(PacketShellTest, DynamicValuePackets) {
    C_DySet first, second;
    second.sName = "6488 環球晶";
    m_store.vSetDyValueSets(&first, &second);
    Bytes a = Pk().b('!').b(1).w(1523).pad(4).v;
    EXPECT_TRUE(bFeed(a));
    ASSERT_EQ(first.applied.size(), 1u);
    EXPECT_EQ(first.applied[0], Bytes(a.begin() + 1, a.end()));
    // A packet for the first set notifies no row; the one for the second set below does.
    EXPECT_TRUE(m_status.blocks.empty());

    Bytes b = Pk().b('!').b(1).w(3).pad(4).v;
    EXPECT_TRUE(bFeed(b));
    ASSERT_EQ(second.applied.size(), 1u);
    // The name is cut at its blank and names the row notified; the row is
    // of class 1, so the raw copy takes the type byte back.
    ASSERT_EQ(m_status.blocks.size(), 1u);
    EXPECT_EQ(m_status.blocks[0], Pk().w(0x0C).w(1).v);
    EXPECT_EQ(m_raw.blocks[0], b);
    EXPECT_TRUE(bFeed(Pk().b('!').b(1).w(9).v));  // other words: taken, nothing done
}

// ---- trade volume ticks -----------------------------------------------------

struct T_VolumeCase {
    const char* pszName;
    uint8_t byKey;
    // Both are running totals: iStored stands in the row before the packet, iTotal comes with it.
    int32_t iStored, iTotal;
    bool bTaken;
    // The tick is the growth of the total, 130 - 100 = 30, and it is added to one of the two side
    // volumes.
    int32_t iTick, iInner, iOuter;
    uint8_t bySide;
};

// The case of the key letter picks the side: 'V' adds to the outer volume at 114, 'v' to the inner
// one at 110. An equal total is still a tick, with volume 0, side 15 and a notice of its own,
// while a total that goes back from 100 to 90 is refused before anything is written.
TEST_F(PacketShellTest, VolumeTickSides) {
    const T_VolumeCase cases[] = {
        {"V above", 'V', 100, 130, true, 30, 0, 30, 12},
        {"v above", 'v', 100, 130, true, 30, 30, 0, 11},
        {"equal", 'V', 100, 100, true, 0, 0, 0, 15},
        {"smaller dropped", 'V', 100, 90, false, 0, 0, 0, 0},
    };
    for (const T_VolumeCase& c : cases) {
        uint8_t* row = p2330();
        // Clears the data but keeps the identity, which the lookup of the row by its key still
        // needs.
        std::memset(row + kIdentitySize, 0, kDataSize);
        vSet32(row, kTotalVolume, c.iStored);
        vClearQueues();
        EXPECT_EQ(bFeed(Pk().b(c.byKey).w(kCode2330).w(4).w(33000).u24(static_cast<uint32_t>(c.iTotal)).v), c.bTaken)
            << c.pszName;
        EXPECT_EQ(iGet32(row, kTotalVolume), c.bTaken ? c.iTotal : c.iStored) << c.pszName;
        EXPECT_EQ(iGet32(row, kTickVolume), c.iTick) << c.pszName;
        EXPECT_EQ(iGet32(row, 110), c.iInner) << c.pszName;
        EXPECT_EQ(iGet32(row, 114), c.iOuter) << c.pszName;
        EXPECT_EQ(row[134], c.bySide) << c.pszName;
        EXPECT_EQ(m_tick.blocks.size(), c.bTaken ? 1u : 0u) << c.pszName;
        // The packet's sequence is 4 and the count afterwards is 5: the count stands one past the
        // last tick taken.
        EXPECT_EQ(wGet16(row, kTickCount), c.bTaken ? 5 : 0) << c.pszName;  // nothing changed when refused
    }
}

// Pins the notice twice, byte for byte and through the tick file's decoder, so that a change of
// layout on either side shows up.
TEST_F(PacketShellTest, TickNoticeMatchesTheTickFileReader) {
    uint8_t* row = p2330();
    vSet32(row, kBid, 5950);
    vSet32(row, kAsk, 5960);
    vSet32(row, kLast, 5955);
    // Count and sequence start equal at 7, so the number put in for the packet's zero can be
    // recognised in the notice.
    vSet16(row, kTickCount, 7);
    vSet32(row, kSequence, 7);
    // A zero sequence is filled from the row's count before the notice.
    ASSERT_TRUE(bFeed(Pk().b('V').w(kCode2330).w(0).w(33000).u24(12).v));
    ASSERT_EQ(m_tick.blocks.size(), 1u);
    const Bytes& n = m_tick.blocks[0];
    // 44 bytes: the time word, four 32-bit values, three words, 10 bytes of code, the sequence at
    // 34, the live flag at 38, the side at 39 and 4 bytes of padding.
    ASSERT_EQ(n.size(), 44u);
    Bytes expect = Pk().w(33000).d(5950).d(5960).d(5955).d(12).w(7).w(kCode2330).w(0).s("2330", 10).d(7).b(0x80).b(12).pad(4).v;
    EXPECT_EQ(n, expect);
    // The notice carries 7 and the row moves on to 8, so the notice is built before the count
    // grows.
    EXPECT_EQ(wGet16(row, kTickCount), 8);
    EXPECT_EQ(iGet32(row, kSequence), 8);
    EXPECT_EQ(wGet16(row, 299), 33000);

    N_ApKernel::N_Kernel::T_NoticeTick t{};
    ASSERT_TRUE(N_ApKernel::N_Kernel::bDecodeTradeNotice(n.data(), n.size(), true, t));
    EXPECT_EQ(t.dwNumber, 7u);
    EXPECT_TRUE(t.bLive);
    EXPECT_STREQ(t.szID, "2330");
    EXPECT_EQ(+t.tTick.lDeal, 5955);
    EXPECT_EQ(+t.tTick.lVolume, 12);

    // A non-zero sequence sets the count; 0x96 carries 32 bits and its side byte.
    ASSERT_TRUE(bFeed(Pk().b(0x96).w(kCode2330).b(1).d(70000).w(33010).d(20).v));
    // 70001 does not fit the 16-bit count, which stops at its cap, while the 32-bit sequence keeps
    // the full number.
    EXPECT_EQ(wGet16(row, kTickCount), kTickCountCap);
    EXPECT_EQ(iGet32(row, kSequence), 70001);
    // The total rises from 12 to 20, and side byte 1 puts the 8 on the inner volume.
    EXPECT_EQ(iGet32(row, 110), 8);
    EXPECT_EQ(iGet32(m_tick.blocks[1].data(), 34), 70000);
}

// The sequence holds the packet's u32 and grows by 1 after it is set; a
// side's volume grows by the trade. Neither wraps: at the end of its range
// it is kept, with a trace line.
TEST_F(PacketShellTest, VolumeTickSequenceAndSideKeepTheirRange) {
    // In the first case 0x7FFFFFFF + 1 is an ordinary unsigned step and leaves no trace line. In
    // the second 0xFFFFFFFF stays where it is. In the third INT32_MAX - 5 + 20 would overflow, so
    // the volume ends at INT32_MAX, with a line.
    struct T_Case {
        const char* pszWhat;
        uint32_t dwSequence;
        int32_t iOuter;
        uint32_t dwExpectedSequence;
        int32_t iExpectedOuter;
        bool bTraced;
    };
    const T_Case cases[] = {
        {"sequence past 31 bits", 0x7FFFFFFFu, 0, 0x80000000u, 20, false},
        {"sequence at the end of 32 bits", 0xFFFFFFFFu, 0, 0xFFFFFFFFu, 20, true},
        {"side volume at the end of 32 bits", 5, INT32_MAX - 5, 6, INT32_MAX, true},
    };
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        uint8_t* row = p2330();
        std::memset(row + kIdentitySize, 0, kDataSize);
        vSet32(row, 114, c.iOuter);
        // Made anew for each case, so the lines counted below belong to one packet.
        C_TraceCapture trace;
        ASSERT_TRUE(bFeed(Pk().b(0x96).w(kCode2330).b(0).d(static_cast<int32_t>(c.dwSequence)).w(33010).d(20).v));
        EXPECT_EQ(static_cast<uint32_t>(iGet32(row, kSequence)), c.dwExpectedSequence);
        EXPECT_EQ(iGet32(row, 114), c.iExpectedOuter);
        EXPECT_EQ(iGet32(row, kTotalVolume), 20);
        EXPECT_EQ(trace.vLines().size(), c.bTraced ? 1u : 0u);
    }
}

// The type byte '_' stands for class 95. Create mode makes the row and names it from its key in
// hexadecimal: 95 is 005F and code 3 is 0003.
TEST_F(PacketShellTest, Class95VolumeTick) {
    ASSERT_TRUE(bFeed(Pk().b('_').b('V').w(3).w(1).w(33000).u24(500).v));
    uint8_t* row = pRow(95, 3);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(row)), "#005F0003");
    // The volume lands at 110 although the key is 'V', which for class 0 adds to 114.
    EXPECT_EQ(iGet32(row, 110), 500);
    EXPECT_EQ(iGet32(row, kTickVolume), 500);
    vSet32(row, kBid, 77);
    ASSERT_TRUE(bFeed(Pk().b('_').b('V').w(3).w(2).w(33001).u24(400).v));
    // A total that falls from 500 to 400 is accepted here with a tick of 0, where class 0 refuses
    // it.
    EXPECT_EQ(iGet32(row, kTickVolume), 0);
    const Bytes& n = m_tick.blocks[1];
    EXPECT_EQ(iGet32(n.data(), 2), 0);
    // The notice is filled differently for this class: the slot at 10, which holds the last price
    // for class 0, carries the row's bid, and the slot at 2, the bid for class 0, is zero.
    EXPECT_EQ(iGet32(n.data(), 10), 77);
    EXPECT_EQ(iGet32(n.data(), 14), 500);
}

TEST_F(PacketShellTest, RowsAreCreatedOnlyInCreateMode) {
    // Replaces the fixture's mode. Code 0x77 has no prepared row, so the packet finds nothing to
    // write to and is refused.
    m_store.vSetMode(0);
    EXPECT_FALSE(bFeed(Pk().b('V').w(0x77).w(1).w(33000).u24(5).v));
    EXPECT_EQ(pRow(0, 0x77), nullptr);
}

TEST_F(PacketShellTest, TrialMatchValuesClearedByFirstTradeOrPrice) {
    struct {
        const char* pszName;
        Bytes packet;
    } clearers[] = {
        {"trade", Pk().b('V').w(kCode2330).w(1).w(33000).u24(5).v},
        {"price", Pk().b('D').b('t').b(0).w(kCode2330).b(0).d(600).v},
    };
    for (auto& c : clearers) {
        uint8_t* row = p2330();
        // Starts each clearer on an empty row, so that the values seen below come from this
        // round's packet.
        std::memset(row + kIdentitySize, 0, kDataSize);
        // Fills the trial values at 301 to 313 and sets the bytes at 293 and 314. The last value
        // is stored as raw bits, without conversion.
        ASSERT_TRUE(bFeed(Pk().b('D').b('}').w(kCode2330).d(9).b(0x0E).b(0).d(5900).d(0x42C80000).v)) << c.pszName;
        EXPECT_EQ(row[305], 0x0E);
        EXPECT_EQ(row[293], 1);
        EXPECT_EQ(row[314], 1);
        EXPECT_EQ(iGet32(row, 301), 9);
        EXPECT_EQ(iGet32(row, 306), 5900);
        EXPECT_EQ(iGet32(row, 310), 0x42C80000);  // the float 100.0
        ASSERT_TRUE(bFeed(c.packet)) << c.pszName;
        EXPECT_EQ(row[305], 0) << c.pszName;
        EXPECT_EQ(iGet32(row, 306), 0) << c.pszName;
        EXPECT_EQ(iGet32(row, 310), 0) << c.pszName;
    }
}

// ---- row fields ---------------------------------------------------------------

struct T_FieldCase {
    const char* pszName;
    Bytes packet;
    uint16_t wClass, wCode;
    // Offsets count from the start of the row, identity included.
    std::vector<std::pair<int32_t, int32_t>> fields;  // offset, i32 value
};

// One packet per form, each checked at the offsets it must fill.
TEST_F(PacketShellTest, PacketsWriteRowFields) {
    m_decimals.iDecimals = 1;  // packet decimals 2: prices divided by 10
    // In "D-c" the six prices are divided by 10, but the volumes 3, 1000, 400 and 600 are stored
    // as sent. In "D-C three decimals" the byte 0x0B makes the divisor 100, so 60000 becomes 600.
    // In "A2 three values" the list mixes widths: 0x41 0x00 is one two-byte value, 256, then 7 and
    // 9 take a byte each.
    const T_FieldCase cases[] = {
        {"y", Pk().b('y').w(kCode2330).d(11).d(22).v, 0, kCode2330, {{62, 11}, {335, 22}}},
        {"R", Pk().b('R').w(kCode2330).u24(6500).u24(5300).v, 0, kCode2330, {{70, 6500}, {74, 5300}}},
        {"e", Pk().b('e').w(kCode2330).d(123).v, 0, kCode2330, {{62, 123}}},
        {"j", Pk().b('j').w(kCode2330).d(456).v, 0, kCode2330, {{102, 456}}},
        {"J class 3", Pk().b('E').b('J').w(5).d(789).v, 3, 5, {{138, 789}}},
        {"X class 2", Pk().b('S').b('X').w(5).u24(3).d(4).d(5).d(6).v, 2, 5, {{146, 3}, {150, 4}, {154, 5}, {158, 6}}},
        {"D-C scaled", Pk().b('D').b('C').w(kCode2330).b(0).d(10).d(6000).d(6600).d(5400).v, 0, kCode2330,
         {{62, 10}, {66, 600}, {70, 660}, {74, 540}}},
        {"D-C three decimals", Pk().b('D').b('C').w(kCode2330).b(0x0B).d(10).d(60000).d(66000).d(54000).v, 0,
         kCode2330, {{66, 600}, {70, 660}, {74, 540}}},
        {"D-c", Pk().b('D').b('c').w(kCode2330).b(0).d(100).d(200).d(50).d(110).d(120).d(150).w(3).d(1000).d(400).d(600).v,
         0, kCode2330, {{78, 10}, {82, 20}, {86, 5}, {90, 11}, {94, 12}, {98, 15}, {106, 3}, {102, 1000}, {110, 400}, {114, 600}}},
        {"D-F", Pk().b('D').b('F').b(0).w(kCode2330).b(0).d(6000).v, 0, kCode2330, {{98, 600}, {78, 600}, {82, 600}, {86, 600}}},
        {"D-r class 95", Pk().b('_').b('D').b('r').b(0).w(7).b(0).d(6000).v, 95, 7, {{86, 600}}},
        {"0x98", Pk().b(0x98).w(kCode2330).d(1).d(2).v, 0, kCode2330, {{357, 1}, {361, 2}}},
        {"0x99", Pk().b(0x99).w(kCode2330).b('4').d(44).v, 0, kCode2330, {{377, 44}}},
        {"0x9A", Pk().b(0x9A).w(kCode2330).d(1).d(2).d(3).d(4).d(5).d(6).v, 0, kCode2330,
         {{365, 1}, {369, 2}, {373, 3}, {377, 4}, {381, 5}, {385, 6}}},
        {"0xB0 level 0", Pk().b('Y').b(0xB0).w(9).b(0).u24(321).v, 4, 9, {{143, 321}, {90, 321}}},
        {"0xC1 level 4", Pk().b('Y').b(0xC1).w(9).b(4).u24(55).v, 4, 9, {{219, 55}}},
        {"1 asks", Pk().b('Y').b('1').w(9).b('s').d(1).d(2).d(3).d(4).d(5).v, 4, 9, {{183, 1}, {199, 5}}},
        {"4 first trade", Pk().b('Y').b('4').w(9).w(0).d(18000 + 9 * 3600).u24(800).u24(3).d(30).d(10).d(20).v, 4, 9,
         {{98, 800}, {106, 3}, {102, 30}, {110, 10}, {114, 20}, {78, 800}, {82, 800}, {86, 800}}},
        {"A2 three values", Pk().b(0xA2).b(0).w(kCode2330).b(3).b(0x41).b(0x00).b(7).b(9).v, 0, kCode2330,
         {{118, 256}, {122, 7}, {126, 9}}},
    };
    for (const T_FieldCase& c : cases) {
        if (uint8_t* row = pRow(c.wClass, c.wCode)) std::memset(row + kIdentitySize, 0, kDataSize);
        // A 'D' packet does not create its row, even in create mode, so the row has to exist
        // first. With a type byte in front the 'D' stands at index 1.
        if (c.wClass == 95 || c.packet[1] == 'D') m_store.pFindRow(uKey(c.wClass, c.wCode), true);
        ASSERT_TRUE(bFeed(c.packet)) << c.pszName;
        // Looked up again, because the packet itself may have created the row.
        uint8_t* row = pRow(c.wClass, c.wCode);
        ASSERT_NE(row, nullptr) << c.pszName;
        for (auto [offset, value] : c.fields) EXPECT_EQ(iGet32(row, offset), value) << c.pszName << " @" << offset;
    }
}

TEST_F(PacketShellTest, MalformedPacketsAreRefused) {
    // Many cases miss an accepted form by one detail. The 9-byte 'V' has a word where three bytes
    // of total belong, "D-x below 6" has 5 bytes, note slices are accepted at 0 and 30 but not at
    // 15, and the last A2 list announces two values and ends after one byte.
    const struct {
        const char* pszName;
        Bytes packet;
    } cases[] = {
        {"D of length 1", Pk().b('D').v},
        {"D-x below 6", Pk().b('D').b('x').w(kCode2330).b(0).v},
        {"D-x of a class without book", Pk().b('_').b('D').b('x').w(kCode2330).b(0).b(3).b(0).v},
        {"note slice offset 15", Pk().b(0xA1).b(0).w(kCode2330).b(15).s("x", 31).v},
        {"V of 9 bytes", Pk().b('V').w(kCode2330).w(1).w(1).w(5).v},
        {"D one price, unknown sub-key", Pk().b('D').b('q').b(0).w(kCode2330).b(0).d(1).v},
        {"D row missing", Pk().b('D').b('t').b(0).w(0x999).b(0).d(1).v},
        {"Q class 3", Pk().b('E').b('Q').w(kCode2330).b('b').u24(5).v},
        {"Q unknown side", Pk().b('Q').w(kCode2330).b('x').u24(5).v},
        {"J class 0", Pk().b('J').w(kCode2330).d(1).v},
        {"0x99 selector 7", Pk().b(0x99).w(kCode2330).b('7').d(1).v},
        {"class 4 level 5", Pk().b('Y').b(0xB0).w(9).b(5).u24(1).v},
        {"class 4 packet, class 0", Pk().b('2').w(kCode2330).pad(28).v},
        {"0x95 old form", Pk().b(0x95).w(kCode2330).pad(22).v},
        {"A2 byte 1 set", Pk().b(0xA2).b(1).w(kCode2330).b(1).b(5).v},
        {"A2 list past the end", Pk().b(0xA2).b(0).w(kCode2330).b(2).b(0xC0).v},
        {"z not class 0", Pk().b('O').b('z').pad(4).v},
    };
    for (auto& c : cases) {
        // Taken before each packet and compared over the full row, so a handler that writes first
        // and refuses afterwards is caught.
        const Bytes before(p2330(), p2330() + kRowSize);
        vClearQueues();
        EXPECT_FALSE(bFeed(c.packet)) << c.pszName;
        EXPECT_EQ(Bytes(p2330(), p2330() + kRowSize), before) << c.pszName;
        EXPECT_TRUE(m_status.blocks.empty()) << c.pszName;
        EXPECT_TRUE(m_tick.blocks.empty()) << c.pszName;
    }
}

// The sub-key tells what the price is. 'H' with 610 sets last and high and marks 610 at 315; 'L'
// with 570 sets the low, marks 570 at 319 and takes the mark at 315 away.
TEST_F(PacketShellTest, OnePriceHighAndLowMarkers) {
    uint8_t* row = p2330();
    vSet32(row, kHigh, 600);
    vSet32(row, kLow, 580);
    ASSERT_TRUE(bFeed(Pk().b('D').b('H').b(0).w(kCode2330).b(0).d(610).v));
    EXPECT_EQ(iGet32(row, kLast), 610);
    EXPECT_EQ(iGet32(row, kHigh), 610);
    EXPECT_EQ(iGet32(row, 315), 610);
    ASSERT_TRUE(bFeed(Pk().b('D').b('L').b(0).w(kCode2330).b(0).d(570).v));
    EXPECT_EQ(iGet32(row, kLow), 570);
    EXPECT_EQ(iGet32(row, 315), 0);
    EXPECT_EQ(iGet32(row, 319), 570);
    ASSERT_EQ(m_raw.blocks.size(), 2u);
    // Ten bytes is the whole packet: two key bytes, a byte, the code word, a byte and the price.
    EXPECT_EQ(m_raw.blocks[1].size(), 10u);
}

// A summary tick brings its own sequence, prices and volume, and its notice is marked as not live.
// Sequence 4 leaves count and sequence at 5, as a trade packet would.
TEST_F(PacketShellTest, TradeSummaryTickIsCorrected) {
    uint8_t* row = p2330();
    ASSERT_TRUE(bFeed(Pk().b('D').b('T').w(kCode2330).d(4).b(0).w(33100).d(5950).d(5960).d(5955).d(3).v));
    EXPECT_EQ(wGet16(row, kTickCount), 5);
    EXPECT_EQ(iGet32(row, kSequence), 5);
    EXPECT_EQ(iGet32(row, kOpen), 5955);
    EXPECT_EQ(wGet16(row, 299), 33100);
    ASSERT_EQ(m_tick.blocks.size(), 1u);
    EXPECT_EQ(m_tick.blocks[0][38], 0);  // not live
    EXPECT_EQ(iGet32(m_tick.blocks[0].data(), 34), 4);
    // An older sequence does not move the count back.
    ASSERT_TRUE(bFeed(Pk().b('D').b('T').w(kCode2330).d(2).b(0).w(33000).d(1).d(1).d(5999).d(3).v));
    // Sequence 2 would give a count of 3, so the count and the time at 299 stay. The price is
    // still used, and 5999 raises the high.
    EXPECT_EQ(wGet16(row, kTickCount), 5);
    EXPECT_EQ(iGet32(row, kHigh), 5999);
    EXPECT_EQ(wGet16(row, 299), 33100);
}

// A tick answer clears the back-fill's answer flag; the empty one (code
// word 0) sets it and touches no row.
TEST_F(PacketShellTest, EmptyTickAnswerSetsTheAnswerFlag) {
    // Set beforehand so that the clearing by a real answer can be seen.
    N_Feed::g_wTickAnswerDone = 1;
    ASSERT_TRUE(bFeed(Pk().b('D').b('T').w(kCode2330).d(4).b(0).w(33100).d(5950).d(5960).d(5955).d(3).v));
    EXPECT_EQ(N_Feed::g_wTickAnswerDone.load(), 0);
    vClearQueues();
    // The empty answer has the full 27 bytes of a tick answer with zeros after the two keys; the
    // length makes it an answer, the code word makes it empty.
    ASSERT_TRUE(bFeed(Pk().b('D').b('T').w(0).d(0).b(0).w(0).d(0).d(0).d(0).d(0).v));
    EXPECT_EQ(N_Feed::g_wTickAnswerDone.load(), 1);
    EXPECT_TRUE(m_tick.blocks.empty());
    // Too short to be a tick answer: the flag stays.
    EXPECT_FALSE(bFeed(Pk().b('D').b('T').w(0).d(0).b(0).v));
    EXPECT_EQ(N_Feed::g_wTickAnswerDone.load(), 1);
    // The flag is global and outlasts the fixture, so it is put back for the tests that follow.
    N_Feed::g_wTickAnswerDone = 0;
}

TEST_F(PacketShellTest, BestVolumeAndBoardVolume) {
    uint8_t* row = p2330();
    vSet32(row, kBid, 650);
    // Bid and limit-up are both 650, so the bid volume 900 is written twice: as best volume at 138
    // and as board volume at 118.
    vSet32(row, kLimitUp, 650);
    ASSERT_TRUE(bFeed(Pk().b('Q').w(kCode2330).b('b').u24(900).v));
    EXPECT_EQ(iGet32(row, 138), 900);
    EXPECT_EQ(iGet32(row, 118), 900);
    ASSERT_TRUE(bFeed(Pk().b('Q').w(kCode2330).b('s').u24(40).v));
    EXPECT_EQ(iGet32(row, 142), 40);
    EXPECT_EQ(iGet32(row, 122), 0);  // no ask at the limit-down price
}

// ---- market statistics and breadth ----------------------------------------------

TEST_F(PacketShellTest, StatisticsGoToTheMarketRows) {
    // The six words do not land in packet order: the second goes to 130 and the fourth to 114.
    // Each 16-bit word fills a 32-bit field.
    ASSERT_TRUE(bFeed(Pk().b('a').w(1).w(2).w(3).w(4).w(5).w(6).v));
    uint8_t* row = m_store.pFindRowByText("M_010300", 1);
    for (auto [o, v] : {std::pair{118, 1}, {130, 2}, {122, 3}, {114, 4}, {134, 5}, {126, 6}}) EXPECT_EQ(iGet32(row, o), v);
    EXPECT_EQ(m_raw.blocks.back().size(), 12u);  // class 0: from offset 1
    ASSERT_TRUE(bFeed(Pk().b('O').b('a').w(7).w(2).w(3).w(4).w(5).w(6).v));
    EXPECT_EQ(iGet32(m_store.pFindRowByText("M_020300", 1), 118), 7);
    EXPECT_EQ(m_raw.blocks.back().size(), 14u);  // class 1: with the type byte
}

TEST_F(PacketShellTest, StatisticsReachTheRawQueueFromTheirOwnBytes) {
    // Each packet alone at the start of an allocation of its exact size, as
    // a kernel that feeds bare 'a' and 'm' packets holds them: the byte
    // before is not the packet's, and a classed row's raw copy is the packet
    // with its type byte, the one the shell stepped over or its own first.
    const Bytes counts = Pk().w(1).w(2).w(3).w(4).w(5).w(6).v;
    // Puts one or two head bytes before the same six counts, so the cases differ in nothing else.
    auto with = [&](std::initializer_list<uint8_t> head) {
        Bytes v(head);
        v.insert(v.end(), counts.begin(), counts.end());
        return v;
    };
    struct {
        Bytes packet;
        const char* pszRow;
        Bytes raw;
    } const kCases[] = {
        // Class 0, the listed market row: from the byte after 'a'.
        {with({'a'}), "M_010300", counts},
        // The OTC row is of class 1: a bare 'm' goes as it came.
        {with({'m'}), "M_020300", with({'m'})},
        {with({'O', 'a'}), "M_020300", with({'O', 'a'})},
        {with({'O', 'm'}), "M_020300", with({'O', 'm'})},
    };
    for (const auto& k : kCases) {
        vClearQueues();
        // A vector may own more memory than it uses. Here a read one byte outside the packet
        // leaves the allocation, where a memory checker can report it.
        std::unique_ptr<uint8_t[]> exact(new uint8_t[k.packet.size()]);
        std::memcpy(exact.get(), k.packet.data(), k.packet.size());
        ASSERT_TRUE(m_shell.bProcess(&m_store, exact.get(), static_cast<uint16_t>(k.packet.size()))) << k.pszRow;
        EXPECT_EQ(iGet32(m_store.pFindRowByText(k.pszRow, 1), 118), 1) << k.pszRow;
        ASSERT_EQ(m_raw.blocks.size(), 1u) << k.pszRow;
        EXPECT_EQ(m_raw.blocks[0], k.raw) << k.pszRow << " " << k.packet.size();
    }
}

// The packet has two 32-bit values after its six words: the one at 14 feeds the row's word at 333,
// the one at 18 the word at 331. With bit 7 set they are written outright.
TEST_F(PacketShellTest, BreadthWordsAndNotice) {
    uint8_t* row = m_store.pFindRowByText("M_010300", 1);
    auto breadth = [](uint8_t byFlags, uint32_t at14, uint32_t at18) {
        return Pk().b('~').b(byFlags).w(1).w(2).w(3).w(4).w(5).w(6).d(static_cast<int32_t>(at14)).d(static_cast<int32_t>(at18)).v;
    };
    ASSERT_TRUE(bFeed(breadth(0x80, 300, 400)));
    EXPECT_EQ(wGet16(row, 331), 400);
    EXPECT_EQ(wGet16(row, 333), 300);
    // Without bit 7 the words only grow; a zero at 18 takes the stored one.
    ASSERT_TRUE(bFeed(breadth(0, 200, 0)));
    // 200 is below the stored 300 and the zero at 18 is no value, so both words stay. The next
    // packet's 350 and 401 are larger and replace them.
    EXPECT_EQ(wGet16(row, 331), 400);
    EXPECT_EQ(wGet16(row, 333), 300);
    ASSERT_TRUE(bFeed(breadth(0, 350, 401)));
    EXPECT_EQ(wGet16(row, 331), 401);
    EXPECT_EQ(wGet16(row, 333), 350);
    EXPECT_EQ(iGet32(row, kPrevReferenceVolume), 0);  // the 16-bit words leave 335 alone
    ASSERT_EQ(m_breadth.blocks.size(), 3u);
    // The notice shows the packet's own 200 although the row keeps 300, while the zero is replaced
    // by the stored 400 in both its word and its 32-bit copy.
    Bytes expect = Pk().d(200).w(1).w(2).w(3).w(4).w(5).w(6).w(400).d(400).w(0x300).w(0).b(0).s("M_010300", 14).v;
    EXPECT_EQ(m_breadth.blocks[1], expect);
}

// The fourth value appears again behind the code text. The reader gives 4 as the number and takes
// the second value, 2, as the balance.
TEST_F(PacketShellTest, ShortSaleNoticeMatchesTheTickFileReader) {
    ASSERT_TRUE(bFeed(Pk().b(0x97).w(kCode2330).d(1).d(2).d(3).d(4).v));
    uint8_t* row = p2330();
    for (auto [o, v] : {std::pair{340, 1}, {344, 2}, {348, 3}, {352, 4}}) EXPECT_EQ(iGet32(row, o), v);
    ASSERT_EQ(m_short.blocks.size(), 1u);
    const Bytes& n = m_short.blocks[0];
    EXPECT_EQ(n, Pk().d(1).d(2).d(3).d(4).w(kCode2330).w(0).s("2330", 10).d(4).pad(4).v);
    N_ApKernel::N_Kernel::T_NoticeBalance b{};
    ASSERT_TRUE(N_ApKernel::N_Kernel::bDecodeBalanceNotice(n.data(), n.size(), b));
    EXPECT_EQ(b.dwNumber, 4u);
    EXPECT_EQ(b.tTick.lBalance, 2);
    EXPECT_STREQ(b.szID, "2330");
}

// ---- market time, trade date, notes ------------------------------------------

TEST_F(PacketShellTest, TradeDateClearsOnlyOnANewDateInClearMode) {
    const struct {
        uint8_t byMode;
        // iStored is the date in the market row before the packet. Rows are cleared when clear
        // mode is on, a date is stored and the packet's differs; a stored 0 means no earlier day,
        // so nothing is cleared.
        int32_t iStored, iDate;
        bool bCleared;
    } cases[] = {
        {L_XnameCurStatus::kModeClearOnNewDate, 20261216, 20261216, false},
        {L_XnameCurStatus::kModeClearOnNewDate, 20261216, 20261217, true},
        {0, 20261216, 20261217, false},
        {L_XnameCurStatus::kModeClearOnNewDate, 0, 20261217, false},
    };
    for (auto& c : cases) {
        m_store.vSetMode(static_cast<uint8_t>(c.byMode | L_XnameCurStatus::kModeCreateRows));
        // The market row keeps the trade date in the field that holds the limit-up price in other
        // rows.
        vSet32(m_store.pMarketRow(), kLimitUp, c.iStored);
        // A marker in an ordinary row: it becomes 0 exactly when the clearing ran.
        vSet32(p2330(), kLast, 600);
        vClearQueues();
        const Bytes packet = Pk().b('Z').b(1).b(2).b(3).d(c.iDate).v;
        ASSERT_TRUE(bFeed(packet));
        // The market row is fed by class-0 packets: the raw copy starts at the packet itself.
        ASSERT_FALSE(m_raw.blocks.empty());
        EXPECT_EQ(m_raw.blocks.back(), packet);
        EXPECT_EQ(iGet32(p2330(), kLast) == 0, c.bCleared) << c.iStored << "→" << c.iDate << " mode " << int(c.byMode);
        uint8_t* market = m_store.pMarketRow();
        // The new date is stored in every case, whether or not the rows were cleared.
        EXPECT_EQ(iGet32(market, kLimitUp), c.iDate);
        // The packet's first four bytes are kept as they came, key letter included; the 'z' packet
        // below does the same at offset 62.
        EXPECT_EQ(Bytes(market + kReference, market + kReference + 4), Pk().b('Z').b(1).b(2).b(3).v);
    }
    ASSERT_TRUE(bFeed(Pk().b('z').b(9).b(10).b(0).v));
    EXPECT_EQ(iGet32(m_store.pMarketRow(), 62), 'z' | 9 << 8 | 10 << 16);
}

TEST_F(PacketShellTest, NoteSlices) {
    W_DynamicTable* notes = m_store.Tables().pFindTable(L_XnameCurStatus::kNotes);
    ASSERT_NE(notes, nullptr);
    // Slices are 31 characters but start 30 apart, so the second overwrites the last character of
    // the first: 30 times A and 31 times B make 61.
    std::string first(31, 'A'), second(31, 'B');
    ASSERT_TRUE(bFeed(Pk().b(0xA1).b(2).w(kCode2330).b(0).s(first.c_str(), 31).v));
    ASSERT_TRUE(bFeed(Pk().b(0xA1).b(2).w(kCode2330).b(30).s(second.c_str(), 31).v));
    // A note's key is the code word, the kind byte from the packet and zeros.
    uint8_t key[6] = {kCode2330, 0, 2, 0, 0, 0};
    W_DataEntry* e = notes->pFind(key, 0);
    ASSERT_NE(e, nullptr);
    const uint8_t* note = e->pNode->pBlock;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(note + 6), 61), std::string(30, 'A') + std::string(31, 'B'));
    // The text starts at 6 and has 61 characters, so 67 is the byte right after it; it holds a
    // line feed.
    EXPECT_EQ(note[67], 10);
    // A slice at offset 0 shortens the note to its 31 characters.
    ASSERT_TRUE(bFeed(Pk().b(0xA1).b(2).w(kCode2330).b(0).s("short", 31).v));
    EXPECT_STREQ(reinterpret_cast<const char*>(note + 6), "short");
    // Codes above 8999 take kind 1.
    ASSERT_TRUE(bFeed(Pk().b(0xA1).b(7).w(9001).b(0).s("x", 31).v));
    // The packet says kind 7, but for code 9001 the note is filed under kind 1.
    uint8_t key2[6] = {9001 & 0xFF, 9001 >> 8, 1, 0, 0, 0};
    EXPECT_NE(notes->pFind(key2, 0), nullptr);
    // A note's status notice is four zero bytes instead of a code word and class.
    EXPECT_EQ(m_status.blocks.back(), Bytes(4, 0));
    EXPECT_EQ(m_raw.blocks.back().size(), 36u);
}

// ---- public packets ---------------------------------------------------------------

Bytes aPub(uint32_t dwKey, char cKey) { return Pk().b('P').d(static_cast<int32_t>(dwKey)).b(static_cast<uint8_t>(cKey)).v; }
// Joins a public head and a body; the left side is taken by value, so the head can be extended in
// place.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The body is a word for the row's kind and two terminated texts, the first and second code. Both
// lookups follow the row: after the rename XYZ finds it and EFG no longer does.
TEST_F(PacketShellTest, PublicSymbolCreatesRenamesAndWithdraws) {
    const uint32_t key = uKey(80, 0x21);
    ASSERT_TRUE(bFeed(aPub(key, 'S') + Pk().w(0x0307).z("ABCD").z("EFG").v));
    uint8_t* row = m_store.pFindRowByText("ABCD", 1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(uRowKey(row), key);
    EXPECT_EQ(m_store.pFindRowByText("EFG", 2), row);
    EXPECT_EQ(wGet16(row, kKindByte), 0x0307);
    // A new name re-sorts the index.
    ASSERT_TRUE(bFeed(aPub(key, 'S') + Pk().w(1).z("ABCD").z("XYZ").v));
    EXPECT_EQ(m_store.pFindRowByText("XYZ", 2), row);
    EXPECT_EQ(m_store.pFindRowByText("EFG", 2), nullptr);
    // A code without its terminator inside the packet is refused.
    EXPECT_FALSE(bFeed(aPub(key, 'S') + Pk().w(1).s("QQ", 2).v));
    // Moving a code onto another row's key is refused.
    EXPECT_FALSE(bFeed(aPub(uKey(0, kCode2330), 'S') + Pk().w(1).z("ABCD").z("XYZ").v));
    // A '-' as code with a real second text is refused; the row is withdrawn when both texts are
    // '-'. Afterwards neither the text nor the key finds it.
    EXPECT_FALSE(bFeed(aPub(key, 'S') + Pk().w(1).z("-").z("other").v));
    ASSERT_TRUE(bFeed(aPub(key, 'S') + Pk().w(1).z("-").z("-").v));
    EXPECT_EQ(m_store.pFindRowByText("ABCD", 1), nullptr);
    EXPECT_EQ(pRow(80, 0x21), nullptr);
}

TEST_F(PacketShellTest, PublicPatchSideHintAndFlag) {
    const uint32_t key = uKey(0, kCode2330);
    // Patches: to 60+38 = 98, and one cut at the row's end.
    ASSERT_TRUE(bFeed(aPub(key, 'D') + Pk().b(4).w(38).d(777).b(4).w(327).d(0x01020304).b(0).v));
    uint8_t* row = p2330();
    EXPECT_EQ(iGet32(row, kLast), 777);
    // The second patch starts at 60 + 327 = 387 with the bytes 04 03 02 01. Two fit before the
    // row's end and the rest is dropped, so nothing is written past the row.
    EXPECT_EQ(row[387], 4);
    EXPECT_EQ(row[388], 3);

    // Bytes 1 to 24 are all different, so a copy shifted by one would not compare equal.
    Bytes side(24);
    for (size_t i = 0; i < side.size(); ++i) side[i] = static_cast<uint8_t>(i + 1);
    ASSERT_TRUE(bFeed(aPub(key, 'O') + side));
    const uint8_t* rec = m_store.pSideRecord(row);
    EXPECT_EQ(Bytes(rec + 4, rec + 28), side);

    ASSERT_TRUE(bFeed(aPub(key, 'H') + Pk().d(5).b('A').s("hint", 16).d(9).v));
    const uint8_t* pSpecial = m_store.pSpecialRecord(L_XnameCurStatus::kSpecial, key, false);
    ASSERT_NE(pSpecial, nullptr);
    EXPECT_EQ(iGet32(pSpecial, 4), 5);
    EXPECT_EQ(pSpecial[8], 'A');
    EXPECT_STREQ(reinterpret_cast<const char*>(pSpecial + 9), "hint");
    // With a zero integer the letter 'Y' sends the hint to the second table; the record has the
    // same layout, with the last value at 9 + 16 = 25.
    ASSERT_TRUE(bFeed(aPub(key, 'H') + Pk().d(0).b('Y').s("subs", 16).d(9).v));
    const uint8_t* subs = m_store.pSpecialRecord(L_XnameCurStatus::kSpecialSubs, key, false);
    ASSERT_NE(subs, nullptr);
    EXPECT_EQ(iGet32(subs, 25), 9);
    EXPECT_FALSE(bFeed(aPub(key, 'H') + Pk().d(0).b('A').s("x", 16).v));  // zero int, not "Y"

    ASSERT_TRUE(bFeed(aPub(key, 'E') + Pk().b(3).v));
    EXPECT_EQ(row[293], 1);
    ASSERT_TRUE(bFeed(aPub(key, 'E') + Pk().b(0).v));
    EXPECT_EQ(row[293], 0);
}

// Unlike the short trade forms, this packet brings the trade's volume itself besides the total, so
// no difference is taken: volume 3 stands next to a total of 1000.
TEST_F(PacketShellTest, PublicTradeTick) {
    const uint32_t key = uKey(0, kCode2330);
    uint8_t* row = p2330();
    vSet32(row, kBid, 10);
    vSet32(row, kAsk, 12);
    auto trade = [&](char c, int32_t price, int32_t vol, uint16_t serial) {
        return aPub(key, c) + Pk().d(33000).d(price).d(vol).d(1000).d(55).b('N').w(serial).w(0).v;
    };
    ASSERT_TRUE(bFeed(trade('V', 11, 3, 4)));
    EXPECT_EQ(iGet32(row, kOpen), 11);
    EXPECT_EQ(iGet32(row, kTotalVolume), 1000);
    EXPECT_EQ(iGet32(row, 269), 55);
    EXPECT_EQ(row[147], 'N');
    EXPECT_EQ(row[134], 12);
    EXPECT_EQ(wGet16(row, kTickCount), 5);  // after the notice
    ASSERT_EQ(m_tick.blocks.size(), 1u);
    // The byte 'N' takes the place that holds the side in other trade notices, while the side 12
    // is kept in the row at 134.
    EXPECT_EQ(m_tick.blocks[0], Pk().w(33000).d(10).d(12).d(11).d(3).w(4).w(kCode2330).w(0).s("2330", 10).w(4).w(0).b(0x80).b('N').pad(4).v);
    ASSERT_TRUE(bFeed(trade('v', 9, 2, 5)));
    EXPECT_EQ(iGet32(row, kLow), 9);
    // For this packet the side volumes at 110 and 114 are floats, where the short trade packets
    // keep integers at the same offsets. They are copied out, because the offsets are not aligned
    // for a float.
    float inner, outer;
    std::memcpy(&inner, row + 110, 4);
    std::memcpy(&outer, row + 114, 4);
    EXPECT_EQ(inner, 2.0f);
    EXPECT_EQ(outer, 3.0f);
    // The form is exactly 31 bytes, 6 of head and 25 of body; one more byte and it is refused.
    EXPECT_FALSE(bFeed(trade('V', 9, 2, 5) + Pk().b(0).v));  // 32 bytes
}

}  // namespace
