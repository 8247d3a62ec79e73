#include "tickfile/KernelTickManager.h"
#include "platform/Clock.h"
#include "platform/TraceSink.h"
#include "platform/WinPath.h"
#include "TickFileTestRoot.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <type_traits>

namespace fs = std::filesystem;
using namespace NTick::NKernel;

namespace {

using T_Key = T_OldStockInfoKeysWithNameID;
using T_Manager = C_GenericKernelTickManager;
using T_Reader = C_BigTickFileAccess<T_Key, T_ComboTick, C_FutureTickRule>;

T_Key tKernelTickManagerKey(uint16_t wCode) {
    T_Key k{};
    k.abyKey[0] = static_cast<uint8_t>(wCode);
    k.abyKey[1] = static_cast<uint8_t>(wCode >> 8);
    k.byMonth = 12;
    k.byDay = 16;
    return k;
}
T_ComboTick tKernelTickManagerTick(int32_t v) { return T_ComboTick{v, 0, 0, v, 1}; }

class KernelTickManagerTest : public C_TickFileTestRoot {
protected:
    // What a reader on another installation sees in the day file.
    int iFileCount(uint16_t wCode) {
        T_Reader r;
        T_TickManagerFile p;
        p.wBlockSize = p.wTableCapacity = 500;
        p.sFolder = "1216\\";
        p.sName = "Stock2";
        if (!r.bSetPath(".\\TICK", false) || !r.bOpen(tKernelTickManagerKey(wCode), p)) return -1;
        return r.iCount(tKernelTickManagerKey(wCode));
    }
    std::vector<T_ComboTick> vTicks(T_Manager& m, uint16_t wCode) {
        auto* p = m.pAcquireTicks(tKernelTickManagerKey(wCode));
        std::vector<T_ComboTick> v = p ? *p : std::vector<T_ComboTick>{};
        m.vReleaseTicks(tKernelTickManagerKey(wCode));
        return v;
    }
};

TEST_F(KernelTickManagerTest, MemoryModeTouchesNoFile) {
    T_Manager m;
    ASSERT_TRUE(m.bInitial(".\\TICK", TICKMODE_MEMORY));
    m.pAcquireTicks(tKernelTickManagerKey(1));
    m.vReleaseTicks(tKernelTickManagerKey(1));
    m.vAddTickA(tKernelTickManagerKey(1), 0, tKernelTickManagerTick(5));
    m.vFlush();
    EXPECT_EQ(1u, vTicks(m, 1).size());
    EXPECT_FALSE(fs::exists(m_root / "TICK"));
}

TEST_F(KernelTickManagerTest, FilesAreWrittenAtMostEvery200ms) {
    T_Manager m;
    ASSERT_TRUE(m.bInitial(".\\TICK", TICKMODE_WRITE));
    m.vAddTickA(tKernelTickManagerKey(1), 0, tKernelTickManagerTick(1));
    m.vFlush();
    EXPECT_EQ(1, iFileCount(1));
    m.vAddTickA(tKernelTickManagerKey(1), 1, tKernelTickManagerTick(2));
    m_clock.m_dwTick += 200;  // still inside the window
    m.vFlush();
    EXPECT_EQ(1, iFileCount(1));
    m_clock.m_dwTick += 1;
    m.vFlush();
    EXPECT_EQ(2, iFileCount(1));
    m.vClear();
    m.vFlush();  // inside the new window: the reset still runs
    EXPECT_EQ(0, iFileCount(1));
}

// A LAN client's routine keeps the store but never writes the day files.
TEST_F(KernelTickManagerTest, TheRoutineWritesTheFilesOnlyWhereTheWriterIsAllowed) {
    T_Manager m;
    ASSERT_TRUE(m.bInitial(".\\TICK", TICKMODE_WRITE));
    m.vAddTickA(tKernelTickManagerKey(1), 0, tKernelTickManagerTick(1));
    m.vTickManagerRoutine(false);
    EXPECT_LE(iFileCount(1), 0) << "no tick reached the day file";
    m.vTickManagerRoutine(true);
    EXPECT_EQ(1, iFileCount(1)) << "the queued tick waited for the writer";
    EXPECT_EQ(1u, vTicks(m, 1).size());
}

TEST(TickKeyOrderTest, IdentityThenMonthThenDayAndTheTextsTakeNoPart) {
    struct T_Case {
        const char* pszWhat;
        int iByte;        // 0-8 the identity, 9 the month, 10 the day; -1 the texts
        uint8_t byFirst, bySecond;
        bool bLess, bGreater;
    } const kCases[] = {
        {"equal keys", 0, 5, 5, false, false},
        {"texts only", -1, 0, 0, false, false},
        {"first identity byte", 0, 1, 2, true, false},
        {"last identity byte, unsigned", 8, 0x7F, 0x80, true, false},
        {"month before day", 9, 11, 12, true, false},
        {"day", 10, 20, 3, false, true},
    };
    for (const T_Case& c : kCases) {
        T_Key a = tKernelTickManagerKey(7), b = a;
        if (c.iByte < 0) {
            std::strcpy(a.szName, "A");
            std::strcpy(b.szID, "B");
        } else if (c.iByte < 9) {
            a.abyKey[c.iByte] = c.byFirst;
            b.abyKey[c.iByte] = c.bySecond;
        } else if (c.iByte == 9) {
            a.byMonth = c.byFirst;
            b.byMonth = c.bySecond;
            a.byDay = 30;  // a later day of the earlier month still orders first
        } else {
            a.byDay = c.byFirst;
            b.byDay = c.bySecond;
        }
        EXPECT_EQ(c.bLess, bTickKeyLess(a, b)) << c.pszWhat;
        EXPECT_EQ(c.bGreater, bTickKeyLess(b, a)) << c.pszWhat;
    }
}

TEST_F(KernelTickManagerTest, WindowSurvivesTheTickCounterWrap) {
    T_Manager m;
    ASSERT_TRUE(m.bInitial(".\\TICK", TICKMODE_WRITE));
    m_clock.m_dwTick = 0xFFFFFFA0u;
    m.vAddTickA(tKernelTickManagerKey(1), 0, tKernelTickManagerTick(1));
    m.vFlush();
    m.vAddTickA(tKernelTickManagerKey(1), 1, tKernelTickManagerTick(2));
    m_clock.m_dwTick = 0x10;  // 112 ms later, inside the window
    m.vFlush();
    EXPECT_EQ(1, iFileCount(1));
    m_clock.m_dwTick = 0x80;  // 224 ms later
    m.vFlush();
    EXPECT_EQ(2, iFileCount(1));
}

TEST_F(KernelTickManagerTest, BackwardLiveTickCutsTheFileAndResentOnlyOverwrites) {
    T_Manager m;
    ASSERT_TRUE(m.bInitial(".\\TICK", TICKMODE_WRITE));
    for (uint32_t i = 0; i < 10; ++i) m.vAddTickA(tKernelTickManagerKey(1), i, tKernelTickManagerTick(int32_t(i)));
    m.vFlush();
    m_clock.m_dwTick += 500;
    m.vAddTickB(tKernelTickManagerKey(1), 3, tKernelTickManagerTick(33));
    m.vFlush();
    EXPECT_EQ(10, iFileCount(1));
    m_clock.m_dwTick += 500;
    m.vAddTickA(tKernelTickManagerKey(1), 4, tKernelTickManagerTick(44));
    std::vector<std::string> lines;
    N_Platform::vSetTraceTap(
        [](void* p, const N_Platform::T_TraceMessage& t) {
            static_cast<std::vector<std::string>*>(p)->push_back(t.sData.c_str());
        },
        &lines);
    m.vFlush();
    N_Platform::vSetTraceTap(nullptr, nullptr);
    EXPECT_EQ(5, iFileCount(1));
    ASSERT_EQ(lines.size(), 1u) << "the cut is traced";
    EXPECT_NE(lines[0].find("[9]>[4]即時Tick包的TickCount變小"), std::string::npos) << lines[0];
}

TEST_F(KernelTickManagerTest, PendingTicksMergeByKind) {
    T_Manager m;
    ASSERT_TRUE(m.bInitial(".\\TICK", TICKMODE_MEMORY));
    m.pAcquireTicks(tKernelTickManagerKey(1));
    m.vReleaseTicks(tKernelTickManagerKey(1));
    for (uint32_t i = 0; i < 6; ++i) m.vAddTickA(tKernelTickManagerKey(1), i, tKernelTickManagerTick(int32_t(i)));
    m.vFlush();
    m.vAddTickB(tKernelTickManagerKey(1), 2, tKernelTickManagerTick(20));  // replaces one tick
    m.vFlush();
    auto v = vTicks(m, 1);
    ASSERT_EQ(6u, v.size());
    EXPECT_EQ(20, v[2].lDeal);
    m.vAddTickA(tKernelTickManagerKey(1), 3, tKernelTickManagerTick(30));  // cuts what follows
    m.vAddTickB(tKernelTickManagerKey(1), 7, tKernelTickManagerTick(70));  // extends with zero ticks
    m.vFlush();
    v = vTicks(m, 1);
    ASSERT_EQ(8u, v.size());
    EXPECT_EQ(30, v[3].lDeal);
    EXPECT_EQ(0, v[4].lDeal) << "the live tick cut the old fourth one";
    EXPECT_EQ(0, v[5].lDeal);
    EXPECT_EQ(70, v[7].lDeal);
    m.vAddTickA(tKernelTickManagerKey(1), 10, tKernelTickManagerTick(100));  // a live tick past the end fills with zero ticks too
    m.vFlush();
    v = vTicks(m, 1);
    ASSERT_EQ(11u, v.size());
    EXPECT_EQ(70, v[7].lDeal);
    EXPECT_EQ(0, v[8].lDeal);
    EXPECT_EQ(0, v[9].lDeal);
    EXPECT_EQ(100, v[10].lDeal);
}

TEST_F(KernelTickManagerTest, CountersFollowChangesAndReaders) {
    T_Manager m;
    ASSERT_TRUE(m.bInitial(".\\TICK", TICKMODE_MEMORY));
    const int slot = m.iCounterSlot(tKernelTickManagerKey(1));
    EXPECT_EQ(1, m.byCounter(slot));
    // No entry yet: still bumped at the next flush.
    m.vAddTickA(tKernelTickManagerKey(1), 0, tKernelTickManagerTick(1));
    m.vFlush();
    EXPECT_EQ(2, m.byCounter(slot));
    // Held by a reader: the tick waits, and so does the bump.
    m.pAcquireTicks(tKernelTickManagerKey(1));
    m.vAddTickA(tKernelTickManagerKey(1), 0, tKernelTickManagerTick(2));
    m.vFlush();
    EXPECT_EQ(2, m.byCounter(slot));
    m.vReleaseTicks(tKernelTickManagerKey(1));
    m.vFlush();
    EXPECT_EQ(3, m.byCounter(slot));
    // The byte wraps.
    for (int i = 0; i < 253; ++i) {
        m.vAddTickB(tKernelTickManagerKey(1), 0, tKernelTickManagerTick(i));
        m.vFlush();
    }
    EXPECT_EQ(0, m.byCounter(slot));
    EXPECT_EQ(-1, m.iCounterSlot(tKernelTickManagerKey(1)) - slot - 1);  // same slot
    // Many ticks in one flush, with or without an entry: one bump.
    const int other = m.iCounterSlot(tKernelTickManagerKey(9));
    for (uint32_t i = 0; i < 5; ++i) {
        m.vAddTickA(tKernelTickManagerKey(1), i, tKernelTickManagerTick(1));
        m.vAddTickA(tKernelTickManagerKey(9), i, tKernelTickManagerTick(1));
    }
    m.vAddTickB(tKernelTickManagerKey(1), 0, tKernelTickManagerTick(2));
    m.vFlush();
    EXPECT_EQ(1, m.byCounter(slot));
    EXPECT_EQ(2, m.byCounter(other));
}

// Flushes that find nothing new skip the entries: what waits on a reader, a
// reset and a tick after quiet flushes must still land at the next flush.
TEST_F(KernelTickManagerTest, WorkLeftWaitingOutlastsQuietFlushes) {
    T_Manager m;
    ASSERT_TRUE(m.bInitial(".\\TICK", TICKMODE_MEMORY));
    const int slot = m.iCounterSlot(tKernelTickManagerKey(1));
    m.pAcquireTicks(tKernelTickManagerKey(1));
    m.vAddTickA(tKernelTickManagerKey(1), 0, tKernelTickManagerTick(5));
    m.vFlush();  // held: the tick waits
    m.vFlush();
    EXPECT_EQ(1, m.byCounter(slot));
    m.vReleaseTicks(tKernelTickManagerKey(1));
    m.vFlush();
    m.vFlush();
    EXPECT_EQ(2, m.byCounter(slot));
    ASSERT_EQ(1u, vTicks(m, 1).size());
    // A tick after quiet flushes.
    m.vFlush();
    m.vAddTickA(tKernelTickManagerKey(1), 1, tKernelTickManagerTick(6));
    m.vFlush();
    EXPECT_EQ(3, m.byCounter(slot));
    ASSERT_EQ(2u, vTicks(m, 1).size());
    // A reset while a reader holds the entry, then quiet flushes.
    m.pAcquireTicks(tKernelTickManagerKey(1));
    m.vClearCommodity(tKernelTickManagerKey(1));
    m.vFlush();
    m.vReleaseTicks(tKernelTickManagerKey(1));
    m.vFlush();
    EXPECT_TRUE(vTicks(m, 1).empty());
}

TEST_F(KernelTickManagerTest, CacheDropsOneOldUnheldEntryPerFlush) {
    T_Manager m;
    ASSERT_TRUE(m.bInitial(".\\TICK", TICKMODE_MEMORY));
    m.rStore().m_iCacheLimit = 600;
    for (uint16_t i = 0; i < 601; ++i) {
        m.pAcquireTicks(tKernelTickManagerKey(i));
        m.vReleaseTicks(tKernelTickManagerKey(i));
    }
    m.vFlush();  // every stamp is in the current second
    EXPECT_EQ(601u, m.rStore().uEntryCount());
    // Entry 0 is older, but a reader holds it: the next oldest goes.
    m_clock.m_llUnix += 1;
    m.pAcquireTicks(tKernelTickManagerKey(0));
    m_clock.m_llUnix += 1;
    m.vFlush();
    EXPECT_EQ(600u, m.rStore().uEntryCount());
    EXPECT_TRUE(m.rStore().bHasEntry(tKernelTickManagerKey(0)));
    m.vReleaseTicks(tKernelTickManagerKey(0));
}

TEST_F(KernelTickManagerTest, ClearEmptiesStoreCountersAndFiles) {
    T_Manager m;
    ASSERT_TRUE(m.bInitial(".\\TICK", TICKMODE_WRITE));
    for (uint16_t code : {1, 2})
        for (uint32_t i = 0; i < 3; ++i) m.vAddTickA(tKernelTickManagerKey(code), i, tKernelTickManagerTick(1));
    m.pAcquireTicks(tKernelTickManagerKey(1));
    m.vReleaseTicks(tKernelTickManagerKey(1));
    m.vFlush();
    ASSERT_EQ(3, iFileCount(2));
    m.vClear();
    m_clock.m_dwTick += 500;
    m.vFlush();
    EXPECT_TRUE(vTicks(m, 1).empty());
    EXPECT_EQ(0, m.byCounter(m.iCounterSlot(tKernelTickManagerKey(1))));
    EXPECT_EQ(0, iFileCount(1));
    EXPECT_EQ(0, iFileCount(2));
}

TEST_F(KernelTickManagerTest, ClearCommodityDropsOnlyThatOne) {
    T_Manager m;
    ASSERT_TRUE(m.bInitial(".\\TICK", TICKMODE_WRITE));
    m.vAddTickA(tKernelTickManagerKey(1), 0, tKernelTickManagerTick(1));
    m.vAddTickA(tKernelTickManagerKey(2), 0, tKernelTickManagerTick(1));
    m.vFlush();
    m.vAddTickA(tKernelTickManagerKey(1), 1, tKernelTickManagerTick(1));  // still queued when the clear comes
    m.vClearCommodity(tKernelTickManagerKey(1));
    m_clock.m_dwTick += 500;
    m.vFlush();
    EXPECT_EQ(0, iFileCount(1));
    EXPECT_EQ(1, iFileCount(2));
}

TEST_F(KernelTickManagerTest, UnselectableDayFileLosesNoRecord) {
    T_Manager m;
    ASSERT_TRUE(m.bInitial(".\\TICK", TICKMODE_WRITE));
    fs::create_directories(m_root / "TICK");
    std::ofstream(m_root / "TICK" / "1216") << "in the way";
    m.vAddTickA(tKernelTickManagerKey(1), 0, tKernelTickManagerTick(1));
    m.vAddTickA(tKernelTickManagerKey(1), 1, tKernelTickManagerTick(2));
    m.vFlush();
    fs::remove(m_root / "TICK" / "1216");
    m.vFlush();  // the failed pass stamped no window
    EXPECT_EQ(2, iFileCount(1));
}

TEST_F(KernelTickManagerTest, ADayFileThatStaysShutDropsOnlyItsOwnTicks) {
    T_Manager m;
    ASSERT_TRUE(m.bInitial(".\\TICK", TICKMODE_WRITE));
    fs::create_directories(m_root / "TICK");
    std::ofstream(m_root / "TICK" / "1215") << "in the way";
    T_Key shut = tKernelTickManagerKey(1);
    shut.byDay = 15;  // sorts before the other key, so it is taken first
    m.vAddTickA(shut, 0, tKernelTickManagerTick(1));
    m.vAddTickA(shut, 1, tKernelTickManagerTick(2));
    m.vAddTickA(tKernelTickManagerKey(2), 0, tKernelTickManagerTick(3));
    const int iRetries = std::remove_reference_t<decltype(m.rFiles())>::kOpenRetries;
    std::vector<std::string> lines;
    N_Platform::vSetTraceTap(
        [](void* p, const N_Platform::T_TraceMessage& t) {
            static_cast<std::vector<std::string>*>(p)->push_back(t.sData.c_str());
        },
        &lines);
    for (int i = 1; i < iRetries; ++i) m.vFlush();
    EXPECT_LT(iFileCount(2), 1) << "still waiting behind the shut file";
    m.vFlush();
    N_Platform::vSetTraceTap(nullptr, nullptr);
    EXPECT_EQ(1, iFileCount(2));
    const std::string sDropped = "Tick檔開不了[" + std::to_string(iRetries) + "]次，丟棄[2]筆";
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& s) { return s.find(sDropped) != std::string::npos; }),
              1);
}

TEST_F(KernelTickManagerTest, TicksSurviveARestart) {
    {
        T_Manager m;
        ASSERT_TRUE(m.bInitial(".\\TICK", TICKMODE_WRITE));
        for (uint32_t i = 0; i < 700; ++i) m.vAddTickA(tKernelTickManagerKey(7), i, tKernelTickManagerTick(int32_t(i)));
        for (int pass = 0; pass < 10; ++pass) {
            m_clock.m_dwTick += 300;
            m.vFlush();
        }
    }
    T_Manager again;
    ASSERT_TRUE(again.bInitial(".\\TICK", TICKMODE_WRITE));
    auto v = vTicks(again, 7);
    ASSERT_EQ(700u, v.size());
    EXPECT_EQ(699, v.back().lDeal);
}

// A reader's first look at a commodity fills its entry from the day file;
// the ticks that came before the entry and still wait for the file's next
// window are part of that day, so the reader sees them as the file will
// hold them. (A server that began its day again sends a lower live number:
// the file is cut, and the reader must not keep the old ticks.)
TEST_F(KernelTickManagerTest, AReaderSeesTheTicksStillWaitingForTheFile) {
    struct T_Queued {
        bool bLive;
        uint32_t dwNumber;
        int32_t lDeal;
    };
    struct T_Case {
        const char* pszName;
        std::vector<T_Queued> vQueued;
        std::vector<int32_t> vExpected;  // the deals the reader sees
    } cases[] = {
        {"a day begun again cuts the old ticks", {{true, 2, 92}}, {0, 1, 92}},
        {"live ticks past the file's end", {{true, 8, 98}, {true, 9, 99}}, {0, 1, 2, 3, 4, 5, 6, 7, 98, 99}},
        {"a back-filled tick replaces one", {{false, 3, 33}}, {0, 1, 2, 33, 4, 5, 6, 7}},
        {"a back-filled tick past the end", {{false, 9, 99}}, {0, 1, 2, 3, 4, 5, 6, 7, 0, 99}},
    };
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        fs::remove_all(m_root / "TICK");
        T_Manager m;
        ASSERT_TRUE(m.bInitial(".\\TICK", TICKMODE_WRITE));
        for (uint32_t i = 0; i < 8; ++i) m.vAddTickA(tKernelTickManagerKey(4), i, tKernelTickManagerTick(int32_t(i)));
        m.vFlush();
        ASSERT_EQ(8, iFileCount(4));
        // No reader holds key 4 yet; the window of the last write is open.
        for (const T_Queued& q : c.vQueued) {
            if (q.bLive) m.vAddTickA(tKernelTickManagerKey(4), q.dwNumber, tKernelTickManagerTick(q.lDeal));
            else m.vAddTickB(tKernelTickManagerKey(4), q.dwNumber, tKernelTickManagerTick(q.lDeal));
        }
        m.vFlush();
        std::vector<int32_t> seen;
        for (const T_ComboTick& t : vTicks(m, 4)) seen.push_back(t.lDeal);
        EXPECT_EQ(c.vExpected, seen);
        EXPECT_EQ(static_cast<int>(c.vExpected.size()), iFileCount(4));
    }
}

}  // namespace

namespace {

TEST_F(KernelTickManagerTest, ReadersAndTheKernelThreadShareTheStore) {
    T_Manager m;
    ASSERT_TRUE(m.bInitial(".\\TICK", TICKMODE_WRITE));
    // The entry exists from the start, so every tick of key 3 reaches it.
    m.pAcquireTicks(tKernelTickManagerKey(3));
    m.vReleaseTicks(tKernelTickManagerKey(3));
    std::atomic<bool> done{false};
    std::thread kernel([&] {
        for (uint32_t i = 0; i < 3000; ++i) {
            m.vAddTickA(tKernelTickManagerKey(uint16_t(i % 7)), i / 7, tKernelTickManagerTick(int32_t(i)));
            if (i % 50 == 0) m.vFlush();
        }
        done = true;
    });
    std::thread screen([&] {
        size_t seen = 0;
        while (!done) {
            auto* p = m.pAcquireTicks(tKernelTickManagerKey(3));
            if (p) seen = std::max(seen, p->size());
            m.vReleaseTicks(tKernelTickManagerKey(3));
        }
        EXPECT_LE(seen, 3000u / 7 + 1);
    });
    kernel.join();
    screen.join();
    m.vFlush();
    EXPECT_EQ(3000u / 7 + 1, vTicks(m, 3).size());
}

TEST(TickFileHelpersTest, AnyMarkedLooksAtBitSevenOfByte13) {
    std::map<T_Key, uint32_t, T_TickKeyOrder<T_Key>> map;
    map[tKernelTickManagerKey(1)] = 0;
    EXPECT_FALSE(bAnyMarked(map));
    T_Key marked = tKernelTickManagerKey(2);
    marked.szID[4] = char(0x80);  // byte 13 of the element: key byte 13
    map[marked] = 0;
    EXPECT_TRUE(bAnyMarked(map));
}

}  // namespace

// A day file found damaged is set aside and the day starts a new one; the
// ticks before the damage are the server's to send again. Each commodity
// looked at afterwards is handed to the kernel's refill once, as the look
// ends (outside the store's and the files' locks), however often it is
// looked at again;
// a whole file, or a reader that leaves the damage alone, asks for nothing.
struct T_DamagedDayCase {
    const char* pszName;
    int iTickMode;
    long lOffset;  // -1: cut in half; -2: emptied
    std::vector<unsigned char> vBytes;
    bool bRefilled;
};

class KernelTickManagerDamagedDayTest : public KernelTickManagerTest,
                                        public ::testing::WithParamInterface<T_DamagedDayCase> {};

TEST_P(KernelTickManagerDamagedDayTest, ACommodityLookedAtAfterTheSetAsideIsRefilledOnce) {
    {
        T_Manager m;
        ASSERT_TRUE(m.bInitial(".\\TICK", TICKMODE_WRITE));
        for (uint16_t wCode : {1, 2, 3})
            for (uint32_t i = 0; i < 5; ++i) m.vAddTickA(tKernelTickManagerKey(wCode), i, tKernelTickManagerTick(int32_t(i)));
        m.vFlush();
    }
    const fs::path pDay = fs::path(N_Platform::sNativePath(".\\TICK\\1216\\Stock2"));
    ASSERT_TRUE(fs::exists(pDay)) << pDay;
    const T_DamagedDayCase& c = GetParam();
    if (c.lOffset == -1) fs::resize_file(pDay, fs::file_size(pDay) / 2);
    else if (c.lOffset == -2) fs::resize_file(pDay, 0);
    else if (!c.vBytes.empty()) {
        std::fstream f(pDay, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(c.lOffset);
        f.write(reinterpret_cast<const char*>(c.vBytes.data()), std::streamsize(c.vBytes.size()));
    }

    T_Manager m;
    ASSERT_TRUE(m.bInitial(".\\TICK", c.iTickMode));
    std::vector<uint16_t> vRefilled;
    m.vSetDayRefill([&](const T_Key& k) {
        EXPECT_EQ(k.byMonth, 12);
        EXPECT_EQ(k.byDay, 16);
        vRefilled.push_back(static_cast<uint16_t>(k.abyKey[0] | (k.abyKey[1] << 8)));
    });
    vTicks(m, 2);
    vTicks(m, 2);
    m.vAddTickA(tKernelTickManagerKey(3), 5, tKernelTickManagerTick(5));  // a live tick alone asks for nothing
    m_clock.m_dwTick += 300;
    m.vTickManagerRoutine(true);
    vTicks(m, 1);
    // The cache lets go of them: the next looks read the file again.
    m.rStore().m_iCacheLimit = 0;
    for (int i = 0; i < 5 && m.rStore().uEntryCount() > 0; ++i) {
        m_clock.m_llUnix += 1;
        m.vTickManagerRoutine(true);
    }
    ASSERT_EQ(0u, m.rStore().uEntryCount());
    vTicks(m, 2);
    vTicks(m, 1);
    for (int i = 0; i < 3; ++i) {
        m_clock.m_dwTick += 300;
        m.vTickManagerRoutine(true);
    }
    const std::vector<uint16_t> vExpected = c.bRefilled ? std::vector<uint16_t>{2, 1} : std::vector<uint16_t>{};
    EXPECT_EQ(vRefilled, vExpected);
    EXPECT_EQ(fs::exists(pDay.string() + ".bad"), c.bRefilled);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KernelTickManagerDamagedDayTest,
    ::testing::Values(T_DamagedDayCase{"whole", TICKMODE_WRITE, 0, {}, false},
                      T_DamagedDayCase{"wrong_file_type", TICKMODE_WRITE, 0, {2, 0}, true},
                      T_DamagedDayCase{"entry_size", TICKMODE_WRITE, 4 + 4, {62, 0}, true},
                      T_DamagedDayCase{"cut_in_half", TICKMODE_WRITE, -1, {}, true},
                      T_DamagedDayCase{"emptied", TICKMODE_WRITE, -2, {}, true},
                      T_DamagedDayCase{"reader_leaves_it", TICKMODE_READ, 0, {2, 0}, false}),
    [](const auto& info) { return std::string(info.param.pszName); });
