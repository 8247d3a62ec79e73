// Tick files on a disk that fills during the day and gets room back: a
// write that does not fit leaves the file at its last whole block and entry,
// the next start reads it whole, and once there is room again the ticks go
// on where they were.
#include "tickfile/BigTickFileAccess.h"
#include "tickfile/KernelTickManager.h"
#include "platform/DiskWrite.h"
#include "platform/WinPath.h"
#include "support/TraceCapture.h"
#include "TickFileTestRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace NTick::NKernel;

namespace {

using T_FullDiskKey = T_OldStockInfoKeysWithNameID;
using T_FullDiskAccess = C_BigTickFileAccess<T_FullDiskKey, T_ONETICK, C_BigFileRule>;

T_FullDiskKey tFullDiskKey(uint16_t wCode) {
    T_FullDiskKey k{};
    k.abyKey[0] = static_cast<uint8_t>(wCode);
    k.abyKey[1] = static_cast<uint8_t>(wCode >> 8);
    k.byMonth = 12;
    k.byDay = 16;
    return k;
}

T_ONETICK tFullDiskTick(uint16_t wCode, uint32_t n) {
    T_ONETICK t{};
    t.wTime = static_cast<uint16_t>(32400 + n);
    t.lDeal = 1000 + int32_t(wCode) * 10 + int32_t(n % 7);
    t.lVolume = int32_t(n) + 1;
    t.wTickLow = static_cast<uint16_t>(n);
    t.dwTick = n;
    return t;
}

bool bSameFullDiskTick(const T_ONETICK& a, const T_ONETICK& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class TickFileFullDiskTest : public C_TickFileTestRoot {
protected:
    void TearDown() override {
        N_Platform::vSetDiskRoomForTests(-1);
        C_TickFileTestRoot::TearDown();
    }
    static T_TickManagerFile tParams(uint16_t wBlock, uint16_t wTable) {
        T_TickManagerFile p;
        p.wBlockSize = wBlock;
        p.wTableCapacity = wTable;
        p.sFolder = "1216\\";
        p.sName = "Stock2";
        return p;
    }
    fs::path pDay() const { return fs::path(N_Platform::sNativePath(".\\TICK\\1216\\Stock2")); }
    static int iWrite(T_FullDiskAccess& a, uint16_t wCode, uint32_t n) {
        const T_ONETICK t = tFullDiskTick(wCode, n);
        return a.iWrite(tFullDiskKey(wCode), t, &n);
    }
    bool bNothingSetAside() const {
        for (const auto& e : fs::directory_iterator(pDay().parent_path()))
            if (e.path().filename().string().find(".bad") != std::string::npos) return false;
        return true;
    }
};

// Where the room runs out: the first block of a new commodity, the block
// after a full one, a new index table after its block went through, half a
// block. The write is refused and undone to the file's length before it;
// the ticks before stay; room back, the next tick is stored at its number
// (the lost ones read as empty records), and a new start reads it all.
struct T_FullDiskCase {
    const char* pszName;
    uint16_t wBlock, wTable;
    std::vector<std::pair<uint16_t, uint32_t>> vBefore;  // commodity, ticks 0..n-1 stored before
    uint16_t wCode;                                      // the commodity whose next tick finds the disk full
    int64_t llRoom;                                      // bytes left then
};

class TickFileFullDiskCaseTest : public TickFileFullDiskTest, public ::testing::WithParamInterface<T_FullDiskCase> {};

TEST_P(TickFileFullDiskCaseTest, AWriteThatDoesNotFitIsUndoneAndWritingGoesOnWhenRoomComesBack) {
    const T_FullDiskCase& c = GetParam();
    C_TraceCapture trace;
    uint32_t dwNext = 0;
    {
        T_FullDiskAccess a;
        ASSERT_TRUE(a.bSetPath(".\\TICK", true));
        ASSERT_TRUE(a.bOpen(tFullDiskKey(0), tParams(c.wBlock, c.wTable)));
        for (const auto& [wCode, n] : c.vBefore)
            for (uint32_t i = 0; i < n; ++i) ASSERT_EQ(iWrite(a, wCode, i), 1);
        a.vFlush();
        for (const auto& [wCode, n] : c.vBefore)
            if (wCode == c.wCode) dwNext = n;
        const uintmax_t uBefore = fs::file_size(pDay());
        N_Platform::vSetDiskRoomForTests(c.llRoom);
        EXPECT_EQ(iWrite(a, c.wCode, dwNext), -1);
        a.vFlush();
        EXPECT_EQ(fs::file_size(pDay()), uBefore) << "the refused write left bytes behind";
        EXPECT_EQ(a.iCount(tFullDiskKey(c.wCode)), static_cast<int>(dwNext));
        // A second refusal in the same minute adds no line.
        EXPECT_EQ(iWrite(a, c.wCode, dwNext + 1), -1);
        N_Platform::vSetDiskRoomForTests(-1);
        EXPECT_EQ(iWrite(a, c.wCode, dwNext + 2), 1);
    }
    // A new start reads the file whole.
    T_FullDiskAccess r;
    ASSERT_TRUE(r.bSetPath(".\\TICK", true));
    ASSERT_TRUE(r.bOpen(tFullDiskKey(0), tParams(c.wBlock, c.wTable)));
    EXPECT_FALSE(r.bSetAside());
    EXPECT_TRUE(bNothingSetAside());
    for (const auto& [wCode, n] : c.vBefore) {
        if (wCode == c.wCode) continue;
        std::vector<T_ONETICK> v;
        ASSERT_EQ(r.iRead(tFullDiskKey(wCode), v), static_cast<int>(n));
        for (uint32_t i = 0; i < n; ++i) EXPECT_TRUE(bSameFullDiskTick(v[i], tFullDiskTick(wCode, i))) << wCode << " #" << i;
    }
    std::vector<T_ONETICK> v;
    ASSERT_EQ(r.iRead(tFullDiskKey(c.wCode), v), static_cast<int>(dwNext + 3));
    for (uint32_t i = 0; i < dwNext; ++i) EXPECT_TRUE(bSameFullDiskTick(v[i], tFullDiskTick(c.wCode, i))) << "#" << i;
    EXPECT_TRUE(bSameFullDiskTick(v[dwNext], T_ONETICK{}));
    EXPECT_TRUE(bSameFullDiskTick(v[dwNext + 1], T_ONETICK{}));
    EXPECT_TRUE(bSameFullDiskTick(v[dwNext + 2], tFullDiskTick(c.wCode, dwNext + 2)));
    int iFailLines = 0, iBackLines = 0;
    for (const std::string& s : trace.vLines()) {
        if (s.find("寫入失敗") != std::string::npos) ++iFailLines;
        if (s.find("恢復寫入") != std::string::npos) ++iBackLines;
        EXPECT_EQ(s.find("損壞"), std::string::npos) << s;
    }
    EXPECT_EQ(iFailLines, 1);
    EXPECT_EQ(iBackLines, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TickFileFullDiskCaseTest,
    ::testing::Values(
        T_FullDiskCase{"first_block_of_a_new_commodity", 4, 8, {{1, 3}}, 2, 0},
        T_FullDiskCase{"block_after_a_full_one", 4, 8, {{1, 4}, {2, 2}}, 1, 0},
        // Room for the block (4 x 24 bytes) but not for the table after it.
        T_FullDiskCase{"index_table_after_its_block", 4, 2, {{1, 1}, {2, 1}}, 3, 4 * 24 + 10},
        T_FullDiskCase{"half_a_block", 4, 8, {{1, 4}}, 1, 2 * 24}),
    [](const auto& info) { return std::string(info.param.pszName); });

// A day of a hundred commodities whose disk fills for three minutes in the
// middle of it and then gets room back, through the kernel's tick manager
// (its passes, its file set): after a restart no file is set aside, every
// tick pushed after the room came back is in the day file, and the trace
// holds a few lines about the failed writes, not one per tick.
TEST_F(TickFileFullDiskTest, ADayThroughAFullDiskKeepsItsFileWholeAndTracesLittle) {
    using T_Manager = C_KernelTickManager<T_FullDiskKey, T_ONETICK, C_BigFileRule>;
    constexpr uint16_t kCommodities = 100;
    constexpr int kPassesBefore = 120, kPassesFull = 900, kPassesAfter = 150;  // 200 ms each
    C_TraceCapture trace;
    std::vector<uint32_t> vNext(kCommodities + 1, 0);
    std::vector<uint32_t> vFirstAfter(kCommodities + 1, 0);
    {
        // Small blocks and tables: many appends of both during the day.
        T_Manager m(20, 50);
        ASSERT_TRUE(m.bInitial(".\\TICK", TICKMODE_WRITE));
        auto vPass = [&](int iPass) {
            for (uint16_t w = 1; w <= kCommodities; ++w) {
                // Every commodity trades, the busy ones more.
                const int iTicks = 1 + (w % 3 == 0 && iPass % 2 == 0 ? 1 : 0);
                for (int k = 0; k < iTicks; ++k) {
                    m.vAddTickA(tFullDiskKey(w), vNext[w], tFullDiskTick(w, vNext[w]));
                    ++vNext[w];
                }
            }
            m_clock.m_dwTick += 201;
            m.vTickManagerRoutine(true);
        };
        int iPass = 0;
        for (; iPass < kPassesBefore; ++iPass) vPass(iPass);
        // 40 KB left: it fills a few passes into the full stretch.
        N_Platform::vSetDiskRoomForTests(40000);
        for (int i = 0; i < kPassesFull; ++i) vPass(iPass++);
        EXPECT_LT(N_Platform::llDiskRoomForTests(), 20 * 24) << "the disk never filled";
        N_Platform::vSetDiskRoomForTests(-1);
        vFirstAfter = vNext;
        for (int i = 0; i < kPassesAfter; ++i) vPass(iPass++);
    }
    // The restart.
    T_Manager m(20, 50);
    ASSERT_TRUE(m.bInitial(".\\TICK", TICKMODE_WRITE));
    bool bAsked = false;
    m.vSetDayRefill([&](const T_FullDiskKey&) { bAsked = true; });
    int iStoredAfter = 0;
    for (uint16_t w = 1; w <= kCommodities; ++w) {
        const std::vector<T_ONETICK>* p = m.pAcquireTicks(tFullDiskKey(w));
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->size(), vNext[w]) << w;
        for (uint32_t n = vFirstAfter[w]; n < vNext[w]; ++n) {
            EXPECT_TRUE(bSameFullDiskTick((*p)[n], tFullDiskTick(w, n))) << w << " #" << n;
            ++iStoredAfter;
        }
        for (uint32_t n = 0; n < 100; ++n) EXPECT_TRUE(bSameFullDiskTick((*p)[n], tFullDiskTick(w, n))) << w << " #" << n;
        m.vReleaseTicks(tFullDiskKey(w));
    }
    EXPECT_GT(iStoredAfter, kCommodities * kPassesAfter);
    EXPECT_FALSE(bAsked) << "a whole file asked the server for the day";
    EXPECT_TRUE(bNothingSetAside());
    int iFailLines = 0;
    for (const std::string& s : trace.vLines()) {
        if (s.find("寫入失敗") != std::string::npos || s.find("fail[") != std::string::npos) ++iFailLines;
        EXPECT_EQ(s.find("損壞"), std::string::npos) << s;
    }
    EXPECT_GT(iFailLines, 0);
    EXPECT_LT(iFailLines, 10);
}

// The disk is full before a kind's first tick of the day: its day file
// cannot be made, pass after pass. The ticks wait, then are dropped, and
// the trace says so once a minute, not once a thousand tries; room back,
// the file is made and the next ticks are in it.
TEST_F(TickFileFullDiskTest, ADayFileThatCannotBeMadeIsTracedOnceAMinute) {
    using T_Manager = C_KernelTickManager<T_FullDiskKey, T_ONETICK, C_BigFileRule>;
    C_TraceCapture trace;
    T_Manager m(20, 50);
    ASSERT_TRUE(m.bInitial(".\\TICK", TICKMODE_WRITE));
    N_Platform::vSetDiskRoomForTests(0);
    uint32_t n = 0;
    // Five minutes of passes 5 ms apart, a tick every tenth: sixty rounds
    // of a thousand failed tries, each dropping what waited.
    for (int i = 0; i < 60000; ++i) {
        if (i % 10 == 0) {
            m.vAddTickA(tFullDiskKey(1), n, tFullDiskTick(1, n));
            ++n;
        }
        m_clock.m_dwTick += 5;
        m.vTickManagerRoutine(true);
    }
    EXPECT_FALSE(fs::exists(pDay()));
    N_Platform::vSetDiskRoomForTests(-1);
    const uint32_t dwFirstAfter = n;
    for (int i = 0; i < 10; ++i) {
        m.vAddTickA(tFullDiskKey(1), n, tFullDiskTick(1, n));
        ++n;
        m_clock.m_dwTick += 201;
        m.vTickManagerRoutine(true);
    }
    m.rFiles().vFlushAll();
    T_FullDiskAccess r;
    ASSERT_TRUE(r.bSetPath(".\\TICK", false));
    ASSERT_TRUE(r.bOpen(tFullDiskKey(1), tParams(20, 50)));
    std::vector<T_ONETICK> v;
    ASSERT_EQ(r.iRead(tFullDiskKey(1), v), static_cast<int>(n));
    for (uint32_t k = dwFirstAfter; k < n; ++k) EXPECT_TRUE(bSameFullDiskTick(v[k], tFullDiskTick(1, k))) << k;
    int iLines = 0;
    for (const std::string& s : trace.vLines())
        if (s.find("開不了") != std::string::npos) ++iLines;
    EXPECT_GE(iLines, 1);
    EXPECT_LE(iLines, 6);
}

}  // namespace
