/*
 * Drives the four index tick managers through their write, read, clear and closed modes, and
 * checks the day files byte by byte. The fixture's helpers add ticks to a manager's queue, and
 * vStep moves the clock past the write window and runs the routine that puts them on disk. The
 * checks then read the raw bytes, open the file through a second access object, or attach a
 * C_TickReader. Key tests without the fixture cover the file word, the key text and the sort order
 * on which the tables rest. A reader has to be detached before a step, because ticks for a held
 * entry wait.
 */
#include "tickfile/IDXTickManagers.h"
#include "tickfile/TickFileKinds.h"
#include "tickfile/TickReader.h"
#include "platform/TraceSink.h"
#include "TickFileTestRoot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace N_ApKernel::N_Kernel;
using namespace NTick::NKernel;

namespace {

T_StockInfoKeys tIndex(uint16_t wCode) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, kIDXCommodityKind, wCode);
    return k;
}

// A tick whose every byte differs, so that a field read from the wrong
// offset shows.
template <typename Tick>
Tick tPattern(uint8_t bySeed) {
    // The bytes are written straight over the object, so this suits only plain data types. The
    // cast wraps at 256: seed 250 gives 250 to 255 and then 0.
    Tick t;
    auto* p = reinterpret_cast<uint8_t*>(&t);
    for (size_t i = 0; i < sizeof t; ++i) p[i] = static_cast<uint8_t>(bySeed + i);
    return t;
}
template <typename Tick>
bool bSameBytes(const Tick& a, const Tick& b) {
    // Compares the raw storage, padding included, so both sides must have been filled byte for
    // byte or zeroed.
    return std::memcmp(&a, &b, sizeof a) == 0;
}


// Index 1, M_010300, in December.
T_IDXKeyWithIDName tIndexTickFilesKey(uint8_t byKind, uint8_t byDay = 14) {
    // The month is fixed at 12, so the default day lands in folder 1214 and day 15 in folder 1215.
    // The kind byte picks the file within that folder.
    return tMakeIDXKey(tIndex(1), kIDXBreadthID, byKind, 12, byDay);
}

// Builds the 22-byte wire form: the tilde at 0, flags at 1, six 16-bit counts at 2 to 13, the time
// at 14 and the tick number at 18. The fields are copied with memcpy because offsets such as 14
// and 18 are not aligned for a 32-bit store.
std::vector<uint8_t> vBreadthPacket(uint8_t byFlags, const int16_t (&an)[6], int32_t iTime, uint32_t dwNumber) {
    std::vector<uint8_t> p(kIDXBreadthPacketSize, 0);
    p[0] = '~';
    p[1] = byFlags;
    for (int i = 0; i < 6; ++i) std::memcpy(&p[2 + 2 * i], &an[i], 2);
    std::memcpy(&p[14], &iTime, 4);
    std::memcpy(&p[18], &dwNumber, 4);
    return p;
}

class IndexTickFilesTest : public C_TickFileTestRoot {
protected:
    // One routine step past the file set's write window.
    void vStep(C_IDXTickManagers& m) {
        // The order matters: the routine writes day files only when the window since the last
        // write has passed, so without this the ticks could stay queued and the file checks would
        // see old content.
        vPassWriteWindow();
        m.vRoutine();
    }
    // One tick numbered 0 of index 1 (M_010300) of each kind on 14 December.
    void vWriteOneOfEachKind(C_IDXTickManagers& m) {
        // Each kind gets its own seed, 1 to 4, so a tick that lands in another kind's file is
        // noticed by its bytes as well as by its size.
        m.pTrade()->vAddTickA(tIndexTickFilesKey(IDX_TICK_TRADE), 0, tPattern<T_IDX_Tick>(1));
        m.pBuySell()->vAddTickA(tIndexTickFilesKey(IDX_TICK_BUYSELL), 0, tPattern<T_IDX_BSTick>(2));
        m.pTradeStat()->vAddTickA(tIndexTickFilesKey(IDX_TICK_TRADESTAT), 0, tPattern<T_IDX_TSTick>(3));
        m.pBreadth()->vAddTickA(tIndexTickFilesKey(IDX_TICK_BREADTH), 0, tPattern<T_IDX_UD_COUNT_TICK>(4));
        vStep(m);
    }
    // Collects the trace lines sent while fn runs. The tap takes a plain function pointer, so the
    // lambda captures nothing and gets the vector through the void pointer.
    std::vector<std::string> vTrace(const std::function<void()>& fn) {
        std::vector<std::string> lines;
        N_Platform::vSetTraceTap(
            [](void* p, const N_Platform::T_TraceMessage& t) {
                static_cast<std::vector<std::string>*>(p)->push_back(t.sData.c_str());
            },
            &lines);
        fn();
        // The tap points at a local vector, so it must be removed before this function returns.
        N_Platform::vSetTraceTap(nullptr, nullptr);
        return lines;
    }
};

// Pairs a kind byte with the file word and tick size it must lead to. The size fixes the file
// length: the trade file is 162022 + 100 * 36 = 165622 bytes, the buy/sell file 162022 + 100 * 260
// = 188022.
struct T_KindCase {
    uint8_t byKind;
    const char* pszWord;
    uint32_t dwTickSize;
};
const T_KindCase kKindCases[] = {
    {IDX_TICK_TRADE, "IDX", 36},
    {IDX_TICK_BUYSELL, "IDXBuySell", 260},
    {IDX_TICK_TRADESTAT, "IDXTS", 52},
    {IDX_TICK_BREADTH, "IDXUD", 16},
};

// Pins the on-disk layout, so a change to a key, a tick or the table capacity that would make
// existing day files unreadable fails here.
TEST_F(IndexTickFilesTest, EachKindWritesItsOwnDayFileWithTheFullIndexTable) {
    C_IDXTickManagers m;
    ASSERT_TRUE(m.bInitial(TICKMODE_WRITE));
    vWriteOneOfEachKind(m);
    for (const auto& c : kKindCases) {
        SCOPED_TRACE(c.pszWord);
        const std::string s = sRead("TICK/1214/" + std::string(c.pszWord));
        // The 162,022 bytes of a new file, then the first block of 100 ticks.
        ASSERT_EQ(162022u + 100 * c.dwTickSize, s.size());
        EXPECT_EQ(1, wFileU16(s, 0));
        EXPECT_EQ(18, wFileU16(s, 2));
        // The table is laid out in full from the start: a 22-byte header and 3000 entries of 54
        // bytes make 22 + 162000 = 162022, where the first block begins.
        EXPECT_EQ(3000, wFileU16(s, 4));
        EXPECT_EQ(1, wFileU16(s, 6)) << "one entry used";
        EXPECT_EQ(54, wFileU16(s, 8));
        EXPECT_EQ(0u, dwFileU32(s, 10));
        EXPECT_EQ(4u, dwFileU32(s, 14));
        EXPECT_EQ(0u, dwFileU32(s, 18));
        // Slot 0 at 22: the key, then block offset, count, first number,
        // next entry, own offset, capacity.
        const T_IDXKeyWithIDName k = tIndexTickFilesKey(c.byKind);
        // The key is stored as its raw 34 bytes, so the struct's layout is part of the file
        // format.
        EXPECT_EQ(0, std::memcmp(s.data() + 22, &k, sizeof k));
        EXPECT_EQ(162022u, dwFileU32(s, 22 + 34));
        // One tick is used out of a capacity of 100. The block still takes its full length on
        // disk, which is why the size check above multiplies by 100.
        EXPECT_EQ(1, wFileU16(s, 22 + 38));
        EXPECT_EQ(0u, dwFileU32(s, 22 + 40));
        EXPECT_EQ(0u, dwFileU32(s, 22 + 44));
        EXPECT_EQ(22u, dwFileU32(s, 22 + 48));
        EXPECT_EQ(100, wFileU16(s, 22 + 52));
        // tickdump lists the file at the sizes the family writes, with the key's text.
        const T_TickFileKind* kind = pFindTickFileKind(c.pszWord);
        ASSERT_NE(nullptr, kind);
        EXPECT_EQ(c.dwTickSize, kind->wTickSize);
        // An entry is the key followed by 20 bytes of bookkeeping (4 + 2 + 4 + 4 + 4 + 2), which
        // leaves 34 for the key.
        EXPECT_EQ(54u - 20u, kind->wKeySize);
        EXPECT_EQ("IDX 1214 M M_010300", kind->fnKeyText(reinterpret_cast<const uint8_t*>(s.data() + 22)));
    }
}

TEST_F(IndexTickFilesTest, ReadOnlyManagersReadEveryKindBackFromTheDayFiles) {
    {
        // The inner scope destroys the writer first, so what the second set of managers returns
        // can come only from the files.
        C_IDXTickManagers writer;
        ASSERT_TRUE(writer.bInitial(TICKMODE_WRITE));
        vWriteOneOfEachKind(writer);
    }
    C_IDXTickManagers m;
    ASSERT_TRUE(m.bInitial(iTickModeFromAccess("唯讀")));
    // The type of tExpected selects the reader's tick type, so one lambda serves all four
    // managers. A failed ASSERT leaves only the lambda, and the other kinds are still checked.
    auto check = [&](auto* pManager, uint8_t byKind, auto tExpected) {
        using Tick = decltype(tExpected);
        C_TickReader<T_IDXKeyWithIDName, Tick, C_IDXTickRule> r(pManager);
        r.vAttach(tIndexTickFilesKey(byKind));
        ASSERT_EQ(1u, r.iCount()) << int(byKind);
        EXPECT_TRUE(bSameBytes(tExpected, *r.pGetTick(0)));
        EXPECT_TRUE(bSameBytes(Tick{}, *r.pGetTick(1))) << "the zero tick at the count";
        // An index past the count yields a zero tick and not a null pointer, so callers may
        // dereference the result. The largest unsigned value shows that the index is not taken as
        // -1.
        EXPECT_TRUE(bSameBytes(Tick{}, *r.pGetTick(0xFFFFFFFFu)));
    };
    check(m.pTrade(), IDX_TICK_TRADE, tPattern<T_IDX_Tick>(1));
    check(m.pBuySell(), IDX_TICK_BUYSELL, tPattern<T_IDX_BSTick>(2));
    check(m.pTradeStat(), IDX_TICK_TRADESTAT, tPattern<T_IDX_TSTick>(3));
    check(m.pBreadth(), IDX_TICK_BREADTH, tPattern<T_IDX_UD_COUNT_TICK>(4));
    // Another day is another key: nothing there.
    C_TickReader<T_IDXKeyWithIDName, T_IDX_Tick, C_IDXTickRule> other(m.pTrade());
    other.vAttach(tIndexTickFilesKey(IDX_TICK_TRADE, 15));
    EXPECT_EQ(0u, other.iCount());
}

// Unknown kind bytes such as 7 and 255 fall back to the trade word, so a key with a stray kind
// would share the trade file.
TEST(IndexTickKeyTest, TheFileWordComesFromKeyByte33Alone) {
    const struct {
        uint8_t byKind;
        const char* pszWord;
    } cases[] = {{0, "IDX"}, {1, "IDXBuySell"}, {2, "IDXTS"}, {3, "IDXUD"}, {7, "IDX"}, {255, "IDX"}};
    for (const auto& c : cases) {
        T_IDXKeyWithIDName k = tIndexTickFilesKey(c.byKind);
        char buf[100];
        EXPECT_STREQ(c.pszWord, k.szGetFileWord(buf)) << int(c.byKind);
        EXPECT_EQ(c.pszWord, sTickKindWord(k));
    }
    // A null buffer gives null back and is not written to.
    EXPECT_EQ(nullptr, tIndexTickFilesKey(0).szGetFileWord(nullptr));
}

// The text is "IDX", month and day in two digits each, the first letter of the ID, then the ID.
// Index code 0 and keys of another commodity kind give an empty text.
TEST(IndexTickKeyTest, KeyTextNamesOnlyIndexKeys) {
    T_StockInfoKeys stock;
    vSetCommodityKey(stock, 0, 2330);
    const struct {
        T_IDXKeyWithIDName k;
        const char* pszText;
    } cases[] = {
        {tMakeIDXKey(tIndex(1), "M_010300", 0, 1, 3), "IDX 0103 M M_010300"},
        {tMakeIDXKey(tIndex(7), "E_260000", 3, 12, 14), "IDX 1214 E E_260000"},
        // An ID of the field's full width has no NUL of its own.
        {tMakeIDXKey(tIndex(7), "ABCDEFGHIJKLMNOPQR", 0, 12, 14), "IDX 1214 A ABCDEFGHIJKLMNOP"},
        {tMakeIDXKey(tIndex(0), "M_010300", 0, 12, 14), ""},
        {tMakeIDXKey(stock, "2330", 0, 12, 14), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.pszText, sTickKeyText(c.k));
    // The buffer starts filled, so an empty result proves that a terminator was written and the
    // old content was not merely left alone.
    char buf[8] = "garbage";
    EXPECT_STREQ("", cases[3].k.szToText(buf, sizeof buf));
    EXPECT_EQ(nullptr, cases[0].k.szToText(nullptr, 10));
}

TEST(IndexTickKeyTest, EveryKeyByteTakesPartInTheOrder) {
    const T_IDXKeyWithIDName base = tIndexTickFilesKey(IDX_TICK_TRADE);
    T_TickKeyOrder<T_IDXKeyWithIDName> less;
    for (size_t i = 0; i < sizeof base; ++i) {
        T_IDXKeyWithIDName k = base;
        // Flipping the top bit moves a byte by 128. A byte of 0x00 becomes 0x80 and must sort
        // later, which a signed comparison would reverse; a byte such as 0xF3 becomes 0x73 and
        // must sort earlier.
        reinterpret_cast<uint8_t*>(&k)[i] ^= 0x80;  // high bit: unsigned order
        const bool bUp = (reinterpret_cast<const uint8_t*>(&base)[i] & 0x80) == 0;
        EXPECT_EQ(bUp, less(base, k)) << "byte " << i;
        EXPECT_EQ(!bUp, less(k, base)) << "byte " << i;
    }
    // The trade and breadth keys of one index and day differ in the market
    // word and the kind byte.
    const T_IDXKeyWithIDName ud = tIndexTickFilesKey(IDX_TICK_BREADTH);
    // The unary plus hands the macro a copy of the value, so no reference binds to the key's field
    // itself.
    EXPECT_EQ(kIDXMarketWord, +base.iMarket);
    EXPECT_EQ(0, +ud.iMarket);
    // Byte 27 decides before the kind byte at 33 is reached, so the breadth key sorts first
    // although its kind, 3, is the larger.
    EXPECT_TRUE(less(ud, base)) << "byte 27: 0x00 before 0xF3";
}

TEST_F(IndexTickFilesTest, BreadthPacketLandsInTheBreadthDayFile) {
    C_IDXTickManagers m;
    ASSERT_TRUE(m.bInitial(TICKMODE_WRITE));
    const auto p = vBreadthPacket(0x80, {512, 300, 100, 7, 1200, -9}, 34200, 0);
    // The packet carries no index and no date, so the caller supplies both for the key.
    ASSERT_TRUE(bHandOverBreadthPacket(*m.pBreadth(), p.data(), p.size(), tIndex(1), 12, 14));
    vStep(m);
    // A separate access object reads the file back, so the result does not depend on what the
    // manager holds in memory. Its block size, capacity, folder and name have to match those the
    // manager writes with.
    C_BigTickFileAccess<T_IDXKeyWithIDName, T_IDX_UD_COUNT_TICK, C_IDXTickRule> f;
    T_TickManagerFile params;
    params.wBlockSize = kIDXBlockSize;
    params.wTableCapacity = kIDXTableCapacity;
    params.sFolder = "1214\\";
    params.sName = "IDXUD";
    ASSERT_TRUE(f.bSetPath(".\\TICK", false));
    ASSERT_TRUE(f.bOpen(tIndexTickFilesKey(IDX_TICK_BREADTH), params));
    std::vector<T_IDX_UD_COUNT_TICK> v;
    ASSERT_EQ(1, f.iRead(tIndexTickFilesKey(IDX_TICK_BREADTH), v));
    EXPECT_EQ(34200, +v[0].iTime);
    EXPECT_EQ(512, +v[0].nUpCount);
    EXPECT_EQ(300, +v[0].nDownCount);
    EXPECT_EQ(100, +v[0].nFlatCount);
    EXPECT_EQ(7, +v[0].anOtherCount[0]);
    EXPECT_EQ(1200, +v[0].anOtherCount[1]) << "the fifth count at offset 12";
    // The last three counts of the packet fill anOtherCount in order. The negative one shows that
    // the sign survives.
    EXPECT_EQ(-9, +v[0].anOtherCount[2]);
    EXPECT_FALSE(fs::exists(m_root / "TICK" / "1214" / "IDX")) << "no other family touched";
}

// The length must be exactly 22 and the first byte a tilde. The cases vary one at a time: 21 and
// 23 bytes with a good start, then 22 bytes with a wrong start.
TEST(IndexTickKeyTest, OnlyA22ByteTildePacketIsABreadthPacket) {
    auto good = vBreadthPacket(0, {1, 2, 3, 4, 5, 6}, 1, 3);
    T_IDXBreadthPacket b;
    ASSERT_TRUE(bDecodeBreadthPacket(good.data(), good.size(), b));
    EXPECT_FALSE(b.bLive);
    EXPECT_EQ(3u, b.dwNumber);
    auto other = good;
    other[0] = '!';
    auto longer = good;
    longer.push_back(0);
    const struct {
        const std::vector<uint8_t>& p;
        size_t uLen;
    } bad[] = {{good, 21}, {longer, 23}, {other, 22}, {good, 0}};
    for (const auto& c : bad) EXPECT_FALSE(bDecodeBreadthPacket(c.p.data(), c.uLen, b)) << c.uLen;
    EXPECT_FALSE(bDecodeBreadthPacket(nullptr, 22, b));
}

// Ticks 0 to 9 are on disk when live tick 5 arrives. The file keeps 0 to 4, takes the new 5 and
// drops 6 to 9, which leaves six ticks and one trace line.
TEST_F(IndexTickFilesTest, ALiveBreadthTickBelowTheLastCutsTheFileBack) {
    C_IDXTickManagers m;
    ASSERT_TRUE(m.bInitial(TICKMODE_WRITE));
    for (uint32_t n = 0; n <= 9; ++n)
        m.pBreadth()->vAddTickA(tIndexTickFilesKey(IDX_TICK_BREADTH), n, tPattern<T_IDX_UD_COUNT_TICK>(uint8_t(n)));
    vStep(m);
    m.pBreadth()->vAddTickA(tIndexTickFilesKey(IDX_TICK_BREADTH), 5, tPattern<T_IDX_UD_COUNT_TICK>(50));
    const auto lines = vTrace([&] { vStep(m); });
    ASSERT_EQ(1u, lines.size());
    EXPECT_NE(std::string::npos,
              lines[0].find("[CFileManager][IDXUD][IDX 1214 M M_010300][9]>[5]即時Tick包的TickCount變小"))
        << lines[0];
    auto* pFiles = m.pBreadth()->rFiles().pFiles();
    ASSERT_TRUE(pFiles->bOpen(tIndexTickFilesKey(IDX_TICK_BREADTH), m.pBreadth()->rFiles().tFileParams()));
    std::vector<T_IDX_UD_COUNT_TICK> v;
    ASSERT_EQ(6, pFiles->iRead(tIndexTickFilesKey(IDX_TICK_BREADTH), v));
    EXPECT_TRUE(bSameBytes(tPattern<T_IDX_UD_COUNT_TICK>(50), v[5]));
}

// Initialising succeeds in this mode, so callers can use the managers without testing for null.
// Adding, clearing and stepping are accepted and leave nothing on disk.
TEST_F(IndexTickFilesTest, ModeThreeManagersExistButStayClosed) {
    C_IDXTickManagers m;
    ASSERT_TRUE(m.bInitial(iTickModeFromAccess("其他")));
    ASSERT_TRUE(m.pTrade() && m.pBuySell() && m.pTradeStat() && m.pBreadth());
    EXPECT_FALSE(m.pTrade()->bIsOpen() || m.pBuySell()->bIsOpen() || m.pTradeStat()->bIsOpen() ||
                 m.pBreadth()->bIsOpen());
    vWriteOneOfEachKind(m);
    m.vClear();
    vStep(m);
    EXPECT_FALSE(fs::exists(m_root / "TICK"));
    C_TickReader<T_IDXKeyWithIDName, T_IDX_BSTick, C_IDXTickRule> r(m.pBuySell());
    r.vAttach(tIndexTickFilesKey(IDX_TICK_BUYSELL));
    EXPECT_FALSE(r.bAttached());
    EXPECT_EQ(0u, r.iCount());
    EXPECT_TRUE(bSameBytes(T_IDX_BSTick{}, *r.pGetTick(0)));
}

TEST_F(IndexTickFilesTest, ReadersSeeNewTicksOnceAndAMarketClearOnce) {
    C_IDXTickManagers m;
    ASSERT_TRUE(m.bInitial(TICKMODE_WRITE));
    C_TickReader<T_IDXKeyWithIDName, T_IDX_Tick, C_IDXTickRule> trade(m.pTrade());
    C_TickReader<T_IDXKeyWithIDName, T_IDX_UD_COUNT_TICK, C_IDXTickRule> breadth(m.pBreadth());
    // Attaching registers the key and notes its counter, which starts at 1. Detaching at once
    // frees the entry, so that the next step can merge ticks into it.
    trade.vAttach(tIndexTickFilesKey(IDX_TICK_TRADE));
    breadth.vAttach(tIndexTickFilesKey(IDX_TICK_BREADTH));
    trade.vDetach();
    breadth.vDetach();
    EXPECT_EQ(1, m.pTrade()->byCounter(m.pTrade()->iCounterSlot(tIndexTickFilesKey(IDX_TICK_TRADE)))) << "a new key starts at 1";
    EXPECT_FALSE(trade.bChanged());
    m.pTrade()->vAddTickA(tIndexTickFilesKey(IDX_TICK_TRADE), 0, tPattern<T_IDX_Tick>(9));
    vStep(m);
    EXPECT_TRUE(trade.bChanged());
    // bChanged remembers the counter it has just seen, so a second call without a new change is
    // false.
    EXPECT_FALSE(trade.bChanged()) << "once";
    EXPECT_FALSE(breadth.bChanged()) << "another kind's counter";
    trade.vAttach(tIndexTickFilesKey(IDX_TICK_TRADE));
    EXPECT_EQ(1u, trade.iCount());
    trade.vDetach();
    m.vClear();
    EXPECT_TRUE(trade.bChanged());
    // Breadth got no tick at all, so its change comes only from the counter going from 1 to 0.
    EXPECT_TRUE(breadth.bChanged()) << "the clear zeroes every kind's counters";
    // The clear reaches the day file only at the next step, so the file count below needs this
    // one.
    vStep(m);
    trade.vAttach(tIndexTickFilesKey(IDX_TICK_TRADE));
    EXPECT_EQ(0u, trade.iCount());
    EXPECT_EQ(0, m.pTrade()->rFiles().pFiles()->iCount(tIndexTickFilesKey(IDX_TICK_TRADE))) << "the day file is cleared too";
}

}  // namespace
