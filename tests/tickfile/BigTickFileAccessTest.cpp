#include "tickfile/BigTickFileAccess.h"
#include "platform/WinPath.h"
#include "support/TempRootFolder.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using namespace NTick::NKernel;

namespace {

using T_Key = T_OldStockInfoKeysWithNameID;
using T_Access = C_BigTickFileAccess<T_Key, T_ComboTick, C_BigFileRule>;

T_Key tKey(uint16_t wCode, uint8_t byMonth = 12, uint8_t byDay = 16) {
    T_Key k{};
    k.abyKey[0] = static_cast<uint8_t>(wCode);
    k.abyKey[1] = static_cast<uint8_t>(wCode >> 8);
    std::snprintf(k.szID, sizeof k.szID, "%u", wCode);
    k.byMonth = byMonth;
    k.byDay = byDay;
    return k;
}

// Fields wrap as the 32-bit record would: a tick number at the int limit is tested too.
T_ComboTick tTick(int32_t lValue) {
    auto f = [lValue](uint32_t d) { return static_cast<int32_t>(static_cast<uint32_t>(lValue) + d); };
    return T_ComboTick{lValue, f(1), f(2), f(3), f(4)};
}

class TickFileTest : public C_TempDataRoot {
protected:
    void SetUp() override {
        C_TempDataRoot::SetUp();
        m_root = m_sRoot;
    }
    void TearDown() override { C_TempDataRoot::TearDown(); }

    T_TickManagerFile tParams(uint16_t wBlock, uint16_t wTable) {
        T_TickManagerFile p;
        p.wBlockSize = wBlock;
        p.wTableCapacity = wTable;
        p.sFolder = "1216\\";
        p.sName = "Stock2";
        return p;
    }
    bool bOpen(T_Access& a, const T_TickManagerFile& p, bool bServer = true) {
        return a.bSetPath("TICK", bServer) && a.bOpen(tKey(0), p);
    }
    fs::path pFile() const { return m_root / "TICK" / "1216" / "Stock2"; }
    int iWrite(T_Access& a, uint16_t wCode, uint32_t n) { return a.iWrite(tKey(wCode), tTick(int32_t(n)), &n); }

    fs::path m_root;
};

TEST_F(TickFileTest, NewFileIsPreambleHeaderAndZeroSlots) {
    struct { uint16_t wTable; uintmax_t uSize; } cases[] = {{2000, 126022}, {500, 31522}};
    for (auto c : cases) {
        T_Access a;
        ASSERT_TRUE(bOpen(a, tParams(500, c.wTable)));
        a.bClose();
        EXPECT_EQ(c.uSize, fs::file_size(pFile()));
        std::ifstream in(pFile(), std::ios::binary);
        unsigned char b[22];
        in.read(reinterpret_cast<char*>(b), sizeof b);
        const unsigned char expect[22] = {1, 0, 18, 0, static_cast<unsigned char>(c.wTable & 0xFF),
                                          static_cast<unsigned char>(c.wTable >> 8), 0, 0, 63, 0, 0, 0, 0, 0, 4, 0, 0, 0};
        EXPECT_EQ(0, std::memcmp(expect, b, sizeof b));
        fs::remove(pFile());
    }
}

TEST_F(TickFileTest, FirstWriteFillsTheGapWithZeroTicks) {
    T_Access a;
    ASSERT_TRUE(bOpen(a, tParams(1000, 2000)));
    const auto before = fs::file_size(pFile());
    EXPECT_EQ(1, iWrite(a, 1101, 5));
    std::vector<T_Access::T_Index> idx;
    ASSERT_TRUE(a.bFindIndex(tKey(1101), idx));
    ASSERT_EQ(1u, idx.size());
    EXPECT_EQ(6, +idx[0].wCount);
    EXPECT_EQ(0u, +idx[0].dwFirstTick);
    EXPECT_EQ(22u, +idx[0].dwOwnOffset);
    EXPECT_EQ(before, +idx[0].dwBlockOffset);
    EXPECT_EQ(0u, +idx[0].dwNextEntry);
    std::vector<T_ComboTick> v;
    ASSERT_EQ(6, a.iRead(tKey(1101), v));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(0, v[i].lDeal);
    EXPECT_EQ(8, v[5].lDeal);
    // Overwriting keeps the count.
    uint32_t n = 2;
    EXPECT_EQ(1, a.iWrite(tKey(1101), tTick(77), &n));
    EXPECT_EQ(6, a.iCount(tKey(1101)));
    a.iRead(tKey(1101), v);
    EXPECT_EQ(77, v[2].lTime);
    // Another day of the same code is another key; texts take no part.
    T_Key sameOtherName = tKey(1101);
    std::snprintf(sameOtherName.szName, sizeof sameOtherName.szName, "x");
    EXPECT_EQ(6, a.iCount(sameOtherName));
    EXPECT_EQ(0, a.iCount(tKey(1101, 12, 15)));
}

struct T_GrowCase {
    const char* pszName;
    uint32_t dwFill;   // ticks 0..dwFill-1 first
    uint32_t dwWrite;  // then this number
    std::vector<uint16_t> vCounts;
    std::vector<uint32_t> vFirsts;
};

class TickFileGrowTest : public TickFileTest, public ::testing::WithParamInterface<T_GrowCase> {};

TEST_P(TickFileGrowTest, BlocksCoverConsecutiveRanges) {
    const auto& c = GetParam();
    T_Access a;
    ASSERT_TRUE(bOpen(a, tParams(1000, 2000)));
    for (uint32_t i = 0; i < c.dwFill; ++i) ASSERT_EQ(1, iWrite(a, 2330, i));
    ASSERT_EQ(1, iWrite(a, 2330, c.dwWrite));
    std::vector<T_Access::T_Index> idx;
    ASSERT_TRUE(a.bFindIndex(tKey(2330), idx));
    ASSERT_EQ(c.vCounts.size(), idx.size());
    for (size_t i = 0; i < idx.size(); ++i) {
        EXPECT_EQ(c.vCounts[i], +idx[i].wCount) << i;
        EXPECT_EQ(c.vFirsts[i], +idx[i].dwFirstTick) << i;
        EXPECT_EQ(i + 1 < idx.size() ? +idx[i + 1].dwOwnOffset : 0u, +idx[i].dwNextEntry) << i;
    }
    // The same after reopening: what is cached is what is on disk.
    a.bClose();
    T_Access b;
    ASSERT_TRUE(bOpen(b, tParams(1000, 2000)));
    std::vector<T_ComboTick> v;
    EXPECT_EQ(int(c.dwWrite + 1), b.iRead(tKey(2330), v));
    EXPECT_EQ(int32_t(c.dwWrite), v.back().lTime);
    if (c.dwFill) {
        EXPECT_EQ(int32_t(c.dwFill - 1), v[c.dwFill - 1].lTime);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TickFileGrowTest,
    ::testing::Values(T_GrowCase{"next_block", 1000, 1000, {1000, 1}, {0, 1000}},
                      T_GrowCase{"skip_a_block", 500, 2500, {1000, 1000, 501}, {0, 1000, 2000}},
                      T_GrowCase{"extend_in_block", 10, 700, {701}, {0}},
                      T_GrowCase{"first_write_spans_blocks", 0, 1500, {1000, 501}, {0, 1000}}),
    [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(TickFileTest, FullTableChainsANewOneAndReopenLoadsBoth) {
    T_Access a;
    ASSERT_TRUE(bOpen(a, tParams(4, 2)));
    // Three commodities, one block each: the third entry needs a second table.
    for (uint16_t code : {1, 2, 3}) ASSERT_EQ(1, iWrite(a, code, 0));
    // And a fourth block for commodity 1 goes into that second table too.
    ASSERT_EQ(1, iWrite(a, 1, 5));
    a.bClose();
    T_Access b;
    ASSERT_TRUE(bOpen(b, tParams(4, 2)));
    for (uint16_t code : {1, 2, 3}) EXPECT_EQ(code == 1 ? 6 : 1, b.iCount(tKey(code))) << code;
    std::vector<T_ComboTick> v;
    ASSERT_EQ(6, b.iRead(tKey(1), v));
    EXPECT_EQ(5, v[5].lTime);
}

// A writer that keeps its file open leaves the same bytes as one that opens
// the file again before each write (and so reads every index table anew):
// new commodities and new blocks that fill tables and chain new ones, one
// new tick spanning three blocks, writes into blocks already there.
TEST_F(TickFileTest, AWriterKeptOpenLeavesTheBytesOfOneOpenedAgainForEachWrite) {
    const std::pair<uint16_t, uint32_t> kWrites[] = {{1, 0}, {2, 0}, {3, 2}, {1, 4},  {4, 0},  {2, 9},  {5, 0},
                                                     {1, 5}, {3, 3}, {6, 1}, {2, 30}, {7, 0},  {1, 12}, {4, 8},
                                                     {8, 0}, {5, 4}, {9, 0}, {1, 13}, {6, 25}, {3, 7}};
    auto sWritten = [&](bool bReopenEach) {
        {
            T_Access a;
            EXPECT_TRUE(bOpen(a, tParams(4, 3)));
            for (const auto& [wCode, n] : kWrites) {
                if (bReopenEach) {
                    a.bClose();
                    EXPECT_TRUE(bOpen(a, tParams(4, 3)));
                }
                EXPECT_EQ(1, iWrite(a, wCode, n)) << wCode << " " << n;
            }
            a.bClose();
        }
        std::ifstream in(pFile(), std::ios::binary);
        std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        fs::remove(pFile());
        return s;
    };
    const std::string sKept = sWritten(false);
    const std::string sReopened = sWritten(true);
    EXPECT_GT(sKept.size(), 3000u);
    EXPECT_TRUE(sKept == sReopened) << "sizes " << sKept.size() << " and " << sReopened.size();
}

TEST_F(TickFileTest, TruncateClearAndRefill) {
    T_Access a;
    ASSERT_TRUE(bOpen(a, tParams(1000, 2000)));
    for (uint32_t i = 0; i < 20; ++i) iWrite(a, 1, i);
    iWrite(a, 2, 3);
    uint32_t L = 9;
    EXPECT_EQ(1, a.iTruncate(tKey(1), &L));
    EXPECT_EQ(10, a.iCount(tKey(1)));
    EXPECT_EQ(-1, a.iTruncate(tKey(99), &L));
    EXPECT_EQ(1, iWrite(a, 1, 10));
    EXPECT_EQ(11, a.iCount(tKey(1)));

    const auto size = fs::file_size(pFile());
    EXPECT_TRUE(a.bClearAll());
    std::vector<T_ComboTick> v;
    EXPECT_EQ(0, a.iRead(tKey(1), v));
    EXPECT_EQ(0, a.iCount(tKey(2)));
    for (uint32_t i = 0; i < 5; ++i) iWrite(a, 1, i);
    EXPECT_EQ(5, a.iCount(tKey(1)));
    EXPECT_EQ(size, fs::file_size(pFile()));  // refilled in place
    EXPECT_TRUE(a.bClear(tKey(1)));
    EXPECT_FALSE(a.bClear(tKey(42)));
}

TEST_F(TickFileTest, TruncatedTicksDoNotReturnWhenTheFileGrows) {
    T_Access a;
    ASSERT_TRUE(bOpen(a, tParams(4, 10)));
    for (uint32_t i = 0; i < 4; ++i) iWrite(a, 1, i);
    uint32_t L = 1;
    a.iTruncate(tKey(1), &L);
    iWrite(a, 1, 4);  // a new block: the first counts as full again
    std::vector<T_ComboTick> v;
    ASSERT_EQ(5, a.iRead(tKey(1), v));
    EXPECT_EQ(0, v[2].lDeal);
    EXPECT_EQ(0, v[3].lDeal);
    a.bClose();
    T_Access b;
    ASSERT_TRUE(bOpen(b, tParams(4, 10)));
    EXPECT_EQ(5, b.iCount(tKey(1)));
}

TEST_F(TickFileTest, ClientModeRefusesEveryChangeAndDeletesNothing) {
    {
        T_Access w;
        ASSERT_TRUE(bOpen(w, tParams(100, 20)));
        iWrite(w, 1, 3);
    }
    const auto size = fs::file_size(pFile());
    T_Access r;
    ASSERT_TRUE(bOpen(r, tParams(100, 20), false));
    EXPECT_EQ(-1, iWrite(r, 1, 4));
    uint32_t L = 0;
    EXPECT_EQ(-1, r.iTruncate(tKey(1), &L));
    EXPECT_FALSE(r.bClear(tKey(1)));
    EXPECT_FALSE(r.bClearAll());
    EXPECT_FALSE(r.bReset());
    EXPECT_EQ(4, r.iCount(tKey(1)));
    EXPECT_EQ(size, fs::file_size(pFile()));

    // A reader that finds no file creates none.
    T_Access missing;
    T_TickManagerFile p = tParams(100, 20);
    p.sName = "Index";
    ASSERT_TRUE(missing.bSetPath("TICK", false));
    EXPECT_FALSE(missing.bOpen(tKey(0), p));
    EXPECT_FALSE(fs::exists(m_root / "TICK" / "1216" / "Index"));
}

// Writes are kept until a flush and then go out merged: the writer's own
// reads and a reader opened after the flush both see every tick, a tick
// written twice with its later value, across block and key boundaries.
TEST_F(TickFileTest, KeptWritesReachTheFileAtAFlushTheLaterOnesWinning) {
    T_Access w;
    ASSERT_TRUE(bOpen(w, tParams(4, 3)));
    for (uint32_t n = 0; n < 10; ++n) iWrite(w, 1, n);
    uint32_t n3 = 3;
    w.iWrite(tKey(1), tTick(300), &n3);
    w.iWrite(tKey(1), tTick(301), &n3);
    for (uint16_t wCode = 2; wCode < 6; ++wCode) iWrite(w, wCode, 6);  // chains a second index table
    struct {
        uint16_t wCode;
        int iCount;
        std::vector<std::pair<int, int32_t>> vTimes;  // slot, lTime
    } const aCases[] = {
        {1, 10, {{0, 0}, {2, 2}, {3, 301}, {4, 4}, {9, 9}}},
        {2, 7, {{0, 0}, {5, 0}, {6, 6}}},
        {5, 7, {{6, 6}}},
    };
    auto vCheck = [&](T_Access& a, const char* pszWho) {
        for (const auto& c : aCases) {
            std::vector<T_ComboTick> v;
            ASSERT_EQ(c.iCount, a.iRead(tKey(c.wCode), v)) << pszWho << " " << c.wCode;
            for (auto [i, lTime] : c.vTimes) EXPECT_EQ(lTime, v[size_t(i)].lTime) << pszWho << " " << c.wCode << "@" << i;
        }
    };
    vCheck(w, "writer");
    w.vFlush();
    T_Access r;
    ASSERT_TRUE(bOpen(r, tParams(4, 3), false));
    vCheck(r, "reader");
}

// A backlog's room for kept writes is let go once the flushes are small again
// (or empty: the flow stopped), and kept while they stay large.
TEST_F(TickFileTest, ABacklogsRoomForKeptWritesIsLetGo) {
    struct T_Case {
        const char* pszCase;
        uint32_t dwNextTicks;  // written before the second flush
        bool bKept;
    };
    const T_Case aCases[] = {{"anEmptyFlush", 0, false}, {"aQuietFlush", 1, false}, {"anotherBacklog", 5000, true}};
    for (const T_Case& c : aCases) {
        T_Access w;
        ASSERT_TRUE(bOpen(w, tParams(500, 100)));
        for (uint32_t n = 0; n < 5000; ++n) iWrite(w, 1, n);
        w.vFlush();
        EXPECT_GT(w.uHeldPendingBytes(), T_Access::kKeptPendingBytes) << c.pszCase;
        for (uint32_t n = 5000; n < 5000 + c.dwNextTicks; ++n) iWrite(w, 1, n);
        w.vFlush();
        EXPECT_EQ(w.uHeldPendingBytes() > T_Access::kKeptPendingBytes, c.bKept) << c.pszCase;
        std::vector<T_ComboTick> v;
        EXPECT_EQ(int(5000 + c.dwNextTicks), w.iRead(tKey(1), v)) << c.pszCase;
        w.bClose();
        fs::remove(pFile());
    }
}

TEST_F(TickFileTest, SecondWriterIsLockedOutWithoutHarm) {
    T_Access w;
    ASSERT_TRUE(bOpen(w, tParams(100, 20)));
    iWrite(w, 1, 0);
    w.vFlush();
    T_Access other;
    EXPECT_FALSE(bOpen(other, tParams(100, 20)));
    EXPECT_TRUE(fs::exists(pFile()));
    EXPECT_EQ(1, w.iCount(tKey(1)));
}

TEST_F(TickFileTest, MarkerBlocksOpenAndReset) {
    T_Access a;
    ASSERT_TRUE(bOpen(a, tParams(100, 20)));
    iWrite(a, 1, 9);
    std::ofstream(m_root / "TICK" / "1216" / "Stock2.c").close();
    EXPECT_FALSE(a.bReset());
    a.bClose();
    T_Access b;
    EXPECT_FALSE(bOpen(b, tParams(100, 20)));
    fs::remove(m_root / "TICK" / "1216" / "Stock2.c");
    ASSERT_TRUE(bOpen(b, tParams(100, 20)));
    EXPECT_EQ(10, b.iCount(tKey(1)));
    // A reset leaves an empty new file and no marker or temp behind.
    EXPECT_TRUE(b.bReset());
    EXPECT_EQ(0, b.iCount(tKey(1)));
    EXPECT_EQ(uintmax_t(4 + 18 + 20 * 63), fs::file_size(pFile()));
    EXPECT_FALSE(fs::exists(m_root / "TICK" / "1216" / "Stock2.c"));
    EXPECT_FALSE(fs::exists(m_root / "TICK" / "temp"));
}

TEST_F(TickFileTest, HugeTickNumberIsRefusedBeforeAllocating) {
    T_Access a;
    ASSERT_TRUE(bOpen(a, tParams(1000, 2000)));
    EXPECT_EQ(-1, iWrite(a, 1, 0x7FFFFFFF));
    EXPECT_EQ(-1, iWrite(a, 1, 65535));
    EXPECT_EQ(1, iWrite(a, 1, 65534));
    EXPECT_EQ(-1, iWrite(a, 1, 65534 + 1000 + 65535));
    EXPECT_EQ(65535, a.iCount(tKey(1)));
}

// Damaged files: each is refused by the index check. A reader leaves it as
// it is; the writer moves it aside once and stores the day's ticks in a new file.
struct T_CorruptCase {
    const char* pszName;
    long lOffset;
    std::vector<unsigned char> vBytes;
    bool bCutInHalf = false;
};

class TickFileCorruptTest : public TickFileTest, public ::testing::WithParamInterface<T_CorruptCase> {};

TEST_P(TickFileCorruptTest, DamagedIndexIsMovedAsideByTheWriter) {
    {
        T_Access a;
        ASSERT_TRUE(bOpen(a, tParams(4, 2)));
        for (uint16_t code : {1, 2, 3}) iWrite(a, code, 0);
    }
    const auto& c = GetParam();
    if (c.bCutInHalf) {
        fs::resize_file(pFile(), fs::file_size(pFile()) / 2);
    } else {
        std::fstream f(pFile(), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(c.lOffset);
        f.write(reinterpret_cast<const char*>(c.vBytes.data()), std::streamsize(c.vBytes.size()));
    }
    std::ifstream in(pFile(), std::ios::binary);
    const std::string sDamaged((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const fs::path pAside = pFile().string() + ".bad";

    C_TraceCapture trace;
    T_Access reader;
    EXPECT_FALSE(bOpen(reader, tParams(4, 2), false));
    EXPECT_FALSE(reader.bOpen(tKey(0), tParams(4, 2)));
    EXPECT_EQ(fs::file_size(pFile()), sDamaged.size()) << "a reader changes nothing";
    EXPECT_FALSE(fs::exists(pAside));

    T_Access writer;
    ASSERT_TRUE(bOpen(writer, tParams(4, 2)));
    std::ifstream kept(pAside, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>()), sDamaged);
    EXPECT_EQ(0, writer.iCount(tKey(1)));
    EXPECT_EQ(1, iWrite(writer, 1, 0));
    EXPECT_EQ(1, iWrite(writer, 1, 1));
    writer.bClose();
    T_Access again;
    ASSERT_TRUE(bOpen(again, tParams(4, 2), false));
    EXPECT_EQ(2, again.iCount(tKey(1))) << "the day's ticks are stored";
    int iNamed = 0;
    for (const std::string& s : trace.vLines()) iNamed += s.find(pAside.filename().string()) != std::string::npos;
    EXPECT_EQ(iNamed, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TickFileCorruptTest,
    ::testing::Values(T_CorruptCase{"entry_size", 4 + 4, {62, 0}},
                      T_CorruptCase{"used_over_capacity", 4 + 2, {3, 0}},
                      T_CorruptCase{"next_points_back", 4 + 6, {4, 0, 0, 0}},
                      T_CorruptCase{"next_past_end", 4 + 6, {0, 0, 0, 0x10}},
                      T_CorruptCase{"block_outside_file", 4 + 18 + 43, {0, 0, 0, 0x10}},
                      T_CorruptCase{"wrong_file_type", 0, {2, 0}},
                      T_CorruptCase{"cut_in_half", 0, {}, true}),
    [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(TickFileTest, AnOlderDamagedCopyIsNotReplaced) {
    fs::create_directories(m_root / "TICK" / "1216");
    for (const char* pszBytes : {"\x02" "first", "\x02second"}) {
        std::ofstream(pFile(), std::ios::binary) << pszBytes;
        T_Access writer;
        ASSERT_TRUE(bOpen(writer, tParams(4, 2)));
    }
    std::ifstream first(pFile().string() + ".bad"), second(pFile().string() + ".bad1");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(first)), std::istreambuf_iterator<char>()), "\x02" "first");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(second)), std::istreambuf_iterator<char>()), "\x02second");
}

TEST(TickRecordTest, OldTickTimeFoldsEveningSeconds) {
    EXPECT_EQ(64900u, dwUnpackTickTime(100));
    EXPECT_EQ(32400u, dwUnpackTickTime(32400));
    EXPECT_EQ(100, wPackTickTime(64900));
    EXPECT_EQ(32400, wPackTickTime(32400));
}

TEST(TickKeyTest, KindWordsAndOrder) {
    struct { uint8_t b2, b3; uint32_t dwOption; const char* pszWord; } cases[] = {
        {0, 0, 0, "Stock2"}, {95, 0, 0, "Index"}, {112, 0, 0, "OCS"},
        {0, 150, 0, "Spread"}, {0, 3, 0, "Route"}, {0, 3, 9000, "Option"}};
    for (auto c : cases) {
        uint8_t k[11] = {};
        k[2] = c.b2;
        k[3] = c.b3;
        std::memcpy(k + 4, &c.dwOption, 4);
        EXPECT_EQ(c.pszWord, sKindWordOfKey(k));
    }
    T_TickKeyOrder<T_Key> less;
    T_Key a = tKey(0x7F), b = tKey(0x80);
    EXPECT_TRUE(less(a, b));  // unsigned bytes
}

}  // namespace
