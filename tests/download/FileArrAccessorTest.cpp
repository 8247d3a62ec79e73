// The record-array accessor: the byte layout of new files, the ring's
// append, replace, drop and insert, capacity changes, files left by a
// stopped update, the disk guard, and a random sequence against a plain
// model; the conversion-date file.
#include "download/ConvertDateLog.h"
#include "download/FileArrAccessor.h"
#include "download/FileArrReader.h"
#include "download/TeleSystem.h"

#include "support/TempRootFolder.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <random>
#include <string>
#include <vector>

namespace {

// Drives the record-array accessor against real files in a temporary root and checks the result
// two ways: the raw bytes on disk, and the records a separate reader walks from oldest to newest.
// Such a file is a 6-byte header (count, start slot, last key) followed by packed records, and
// most tests write through one or more accessor sessions before reading back. Free disk space and
// message boxes come from the fixture through global hooks, so a test can shorten the disk and see
// which box appeared. The random test compares the file with an in-memory model after each
// session, and the closing test covers the separate four-byte conversion-date file.
struct T_KeyValue {
    int16_t sKey;
    int16_t sValue;
};
// The readers are opened with a literal record size of 4 and file sizes are checked as 6 + 4 *
// count, so padding or a wider field would break both.
static_assert(sizeof(T_KeyValue) == 4);

// Keeps each box as "type:text", so one string comparison covers both. The wait for a key returns
// 27 at once, so code that asks for a key cannot block the test.
class C_BoxRecorder : public I_TeleScreen {
public:
    void vErrorBox(int iType, const std::string& sText) override { vBoxes.push_back(std::to_string(iType) + ":" + sText); }
    void vStatusBox(const std::string& sText) override { vStatus.push_back(sText); }
    void vClearStatusBox() override { vStatus.push_back("<clear>"); }
    int iWaitKey() override { return 27; }
    std::vector<std::string> vBoxes, vStatus;
};

class FileArrAccessor : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        // The lambda reads m_llFree at each call, so a test can change the free space while an
        // accessor is open. Both hooks point into the fixture and have to be cleared in TearDown
        // before it is destroyed.
        vSetTeleDiskFree([this] { return m_llFree; });
        vSetTeleScreen(&m_tBoxes);
    }
    void TearDown() override {
        vSetTeleScreen(nullptr);
        vSetTeleDiskFree(nullptr);
        vRemoveRoot();
    }
    // Writes the keys (value = key * 10) in one accessor session.
    static void vWriteKeys(const char* pszName, uint16_t usCapacity, const std::vector<int16_t>& vKeys) {
        C_FileArrAccessor<T_KeyValue, short> a(pszName, usCapacity);
        // A failed ASSERT leaves only this helper; the calling test goes on and its own checks
        // still run.
        for (int16_t k : vKeys) ASSERT_TRUE(a.bWrite(T_KeyValue{k, static_cast<int16_t>(k * 10)}));
        a.vClose();
    }
    // Returns the keys in the reader's order, oldest first, and an empty vector for a refused
    // file. The limit of 100 ends the loop even if a faulty ring walk never stops.
    static std::vector<int16_t> vWalk(const char* pszName) {
        C_FileArrReaderBase<short> r(pszName, 4, 6);
        std::vector<int16_t> v;
        T_KeyValue t;
        while (v.size() < 100 && r.bReadNext(&t)) v.push_back(t.sKey);
        return v;
    }
    static T_FileArrHeader tHeader(const std::string& sBytes) {
        T_FileArrHeader t;
        if (sBytes.size() >= 6) std::memcpy(&t, sBytes.data(), 6);
        return t;
    }
    int64_t m_llFree = 1 << 30;
    C_BoxRecorder m_tBoxes;
};

TEST_F(FileArrAccessor, AFirstDayMakesAnEightByteConvDate) {
    std::filesystem::create_directories(sAt("JP"));
    {
        C_FileArrAccessor<T_JP_NEW_DATE, short> a("JP\\CONVDATE", 30);
        EXPECT_TRUE(a.bWrite(T_JP_NEW_DATE{100}));
        a.vClose();
    }
    // Count 1, start 0, last key 0x64 = 100, then the record, which is only the two-byte day: 6 +
    // 2 = 8 bytes. The length is passed because the literal contains zero bytes.
    EXPECT_EQ(sRead("JP/CONVDATE"), std::string("\x01\x00\x00\x00\x64\x00\x64\x00", 8));
}

TEST_F(FileArrAccessor, AFullRingDropsItsOldestAndOlderDays) {
    // 100 and 101 fill slots 0 and 1; 102 overwrites slot 0 and the start moves to slot 1, so the
    // walk reads slot 1, then slot 0.
    vWriteKeys("r.dat", 2, {100, 101, 102});
    const T_FileArrHeader h = tHeader(sRead("r.dat"));
    EXPECT_EQ(h.sCount, 2);
    EXPECT_EQ(h.sStart, 1);
    EXPECT_EQ(h.sLastKey, 102);
    EXPECT_EQ(vWalk("r.dat"), (std::vector<int16_t>{101, 102}));

    // 101 again replaces its record in place; 99 is older than the whole ring.
    {
        C_FileArrAccessor<T_KeyValue, short> a("r.dat", 2);
        EXPECT_TRUE(a.bWrite(T_KeyValue{101, 7}));
        // A key too old for a full ring is dropped, yet the write still reports success; false is
        // kept for real refusals such as a short disk.
        EXPECT_TRUE(a.bWrite(T_KeyValue{99, 9}));
        a.vClose();
    }
    const std::string s = sRead("r.dat");
    ASSERT_EQ(s.size(), 14u);
    EXPECT_EQ(tHeader(s).sCount, 2);
    EXPECT_EQ(tHeader(s).sStart, 1);
    EXPECT_EQ(vWalk("r.dat"), (std::vector<int16_t>{101, 102}));
    C_FileArrReaderBase<short> r("r.dat", 4, 6);
    T_KeyValue t{};
    // Index 0 counts from the oldest record, not from the first slot: here it is key 101 in slot
    // 1, with the replaced value 7.
    ASSERT_TRUE(r.bReadAt(0, &t));
    EXPECT_EQ(t.sValue, 7);
}

TEST_F(FileArrAccessor, AnOlderDayIsInsertedInOrderIntoALinearFile) {
    vWriteKeys("i.dat", 5, {100, 102});
    vWriteKeys("i.dat", 5, {101});
    const std::string s = sRead("i.dat");
    // 101 goes between its neighbours and 102 moves up one slot, while the header's last key stays
    // 102 (0x66). The values are 1000, 1010 and 1020, and 6 + 3 * 4 gives 18 bytes.
    EXPECT_EQ(s, std::string("\x03\x00\x00\x00\x66\x00"
                             "\x64\x00\xe8\x03"
                             "\x65\x00\xf2\x03"
                             "\x66\x00\xfc\x03",
                             18));
}

TEST_F(FileArrAccessor, CapacityChangesRepackTheRing) {
    // A wrapped ring of capacity 3 holding 3, 4, 5 (start 2).
    vWriteKeys("c.dat", 3, {1, 2, 3, 4, 5});
    ASSERT_EQ(tHeader(sRead("c.dat")).sStart, 2);
    // The repack lays 3, 4, 5 out from slot 0 before 6 is appended in slot 3. Without it the
    // wrapped order would be wrong for the larger capacity.
    vWriteKeys("c.dat", 5, {6});
    EXPECT_EQ(tHeader(sRead("c.dat")).sStart, 0);
    EXPECT_EQ(tHeader(sRead("c.dat")).sCount, 4);
    EXPECT_EQ(vWalk("c.dat"), (std::vector<int16_t>{3, 4, 5, 6}));
    // Down to 2: the newest two stay, then 7 goes on.
    vWriteKeys("c.dat", 2, {7});
    EXPECT_EQ(vWalk("c.dat"), (std::vector<int16_t>{6, 7}));
    // The slots of the larger ring must be cut off, since the file size has to agree with the
    // header's count.
    EXPECT_EQ(sRead("c.dat").size(), 6u + 2 * 4);
}

TEST_F(FileArrAccessor, AReaderWithAnotherRecordSizeStillSeesTheLastKey) {
    std::filesystem::create_directories(sAt("JP"));
    {
        C_FileArrAccessor<T_JP_NEW_DATE, short> a("JP\\CONVDATE", 30);
        for (int16_t d : {19720, 19721, 19727}) ASSERT_TRUE(a.bWrite(T_JP_NEW_DATE{d}));
        a.vClose();
    }
    C_FileArrReaderBase<short> r("JP\\CONVDATE", static_cast<int>(sizeof(T_JP_DATA)), 6);
    // Three two-byte records make 12 bytes, which does not fit three records of T_JP_DATA. The
    // records are refused, but the last key comes from the header alone and remains readable.
    EXPECT_FALSE(r.bValid());
    EXPECT_EQ(r.sLastKey(), 19727);
    EXPECT_FALSE(r.bReadNext(nullptr));
}

TEST_F(FileArrAccessor, AFileLeftByAStoppedUpdateIsRefused) {
    // The header says 3 records, the file holds 2: the header of a later
    // write never reached the disk.
    vWrite("s.dat", std::string("\x03\x00\x00\x00\x03\x00\x01\x00\x0a\x00\x02\x00\x14\x00", 14));
    C_TraceCapture trace;
    EXPECT_TRUE(vWalk("s.dat").empty());
    {
        C_FileArrAccessor<T_KeyValue, short> a("s.dat", 5);
        EXPECT_FALSE(a.bValid());
        // Key 4 would be appended after the last key 3, and key 2 would replace an existing
        // record; both paths must refuse, because the 14 bytes do not match the 18 the header
        // implies.
        EXPECT_FALSE(a.bWrite(T_KeyValue{4, 40}));
        EXPECT_FALSE(a.bWrite(T_KeyValue{2, 40}));
        a.vClose();
    }
    EXPECT_TRUE(trace.bHasLineStarting("轉檔失敗"));
    EXPECT_EQ(sRead("s.dat").size(), 14u);
}

TEST_F(FileArrAccessor, AShortDiskStopsTheWriteWithTheBox) {
    m_llFree = 99999;
    {
        C_FileArrAccessor<T_KeyValue, short> a("d.dat", 5);
        EXPECT_FALSE(a.bWrite(T_KeyValue{4, 40}));
        // The limit is inclusive: 99999 bytes free refuses, 100000 accepts. The same accessor
        // carries on after the refusal, and the refused key 4 leaves no trace in the file.
        m_llFree = 100000;
        EXPECT_TRUE(a.bWrite(T_KeyValue{5, 50}));
        a.vClose();
    }
    EXPECT_EQ(m_tBoxes.vBoxes, (std::vector<std::string>{"2:日分線轉檔"}));
    EXPECT_EQ(vWalk("d.dat"), (std::vector<int16_t>{5}));
}

TEST_F(FileArrAccessor, SeekingFindsTheKeyOrTheNextGreater) {
    vWriteKeys("k.dat", 4, {10, 20, 30, 40, 50, 60});  // wrapped: 30 40 50 60
    C_FileArrAccessor<T_KeyValue, short> a("k.dat", 4);
    T_KeyValue t{};
    ASSERT_TRUE(a.bSeekKey(40, &t));
    EXPECT_EQ(t.sKey, 40);
    // The slots hold 50, 60, 30, 40, so going from 40 to 50 crosses from the last slot back to
    // slot 0.
    ASSERT_TRUE(a.bReadNext(&t));
    EXPECT_EQ(t.sKey, 50);
    ASSERT_TRUE(a.bSeekKey(35, &t));
    EXPECT_EQ(t.sKey, 40);
    ASSERT_TRUE(a.bSeekKey(1, &t));
    EXPECT_EQ(t.sKey, 30);
    EXPECT_FALSE(a.bSeekKey(61, &t));
    EXPECT_FALSE(a.bReadNext(&t));  // the failed seek ended the walk
    a.vClose();

    C_FileArrAccessor<T_KeyValue, short> e("empty.dat", 4);
    EXPECT_FALSE(e.bSeekKey(1, &t));
    EXPECT_FALSE(e.bReadNext(&t));
}

TEST_F(FileArrAccessor, TheDestructorTracesAFailedHeaderWriteAndDoesNotThrow) {
    // The file is replaced by a folder during the update: the insertion's
    // rewrite cannot reopen it, and the header cannot go back at the end.
    C_TraceCapture trace;
    {
        C_FileArrAccessor<T_KeyValue, short> a("x.dat", 5);
        ASSERT_TRUE(a.bWrite(T_KeyValue{1, 1}));
        ASSERT_TRUE(a.bWrite(T_KeyValue{3, 1}));
        std::filesystem::remove(sAt("x.dat"));
        std::filesystem::create_directory(sAt("x.dat"));
        // Key 2 lies between 1 and 3, which forces the insertion path and its reopening of the
        // file.
        EXPECT_THROW(a.bWrite(T_KeyValue{2, 1}), EXP_OpenFileArr);
    }
    // The accessor's destructor has run by now. An exception leaving it would end the process, so
    // the failure is visible only as this trace line; the capture is declared outside the block to
    // outlive it.
    EXPECT_TRUE(trace.bHasLineStarting("[C_FileArrAccessorBase] EXP_OpenFileArr"));
    // A file that can be neither opened nor created.
    EXPECT_THROW((C_FileArrAccessor<T_KeyValue, short>("NOFOLDER\\x.dat", 5)), EXP_OpenFileArr);
}

// The model: at most capacity keys, sorted; a key older than the oldest of
// a full ring is dropped; a capacity below the count keeps the newest.
class C_RingModel {
public:
    void vWrite(int16_t k, int16_t v, size_t uCapacity) {
        while (m_d.size() > uCapacity) m_d.pop_front();
        auto it = std::lower_bound(m_d.begin(), m_d.end(), k, [](const T_KeyValue& a, int16_t b) { return a.sKey < b; });
        // The repeat is tested before the full-ring rule: otherwise rewriting the oldest key of a
        // full ring would be dropped instead of replaced.
        if (it != m_d.end() && it->sKey == k) {
            it->sValue = v;
            return;
        }
        if (m_d.size() == uCapacity && it == m_d.begin()) return;
        m_d.insert(it, T_KeyValue{k, v});
        // Example with capacity 2 holding 5 and 7: key 6 is inserted and 5 falls out, leaving 6
        // and 7, while key 4 has already returned above.
        if (m_d.size() > uCapacity) m_d.pop_front();
    }
    std::vector<std::pair<int, int>> vPairs() const {
        std::vector<std::pair<int, int>> v;
        for (const T_KeyValue& t : m_d) v.emplace_back(t.sKey, t.sValue);
        return v;
    }
    int16_t sNewest() const { return m_d.empty() ? 0 : m_d.back().sKey; }

private:
    std::deque<T_KeyValue> m_d;
};

TEST_F(FileArrAccessor, ARandomSequenceMatchesTheModel) {
    // The fixed seed repeats the same sequence on each run, so a failing session number can be
    // reproduced.
    std::mt19937 rng(170);
    C_RingModel model;
    size_t uCapacity = 6;
    int16_t sNext = 10;
    for (int iSession = 0; iSession < 60; ++iSession) {
        // Sessions 9, 19 and so on pick a new capacity from 2 to 9. The file is kept between
        // sessions, so the accessor opened next has to repack or trim it.
        if (iSession % 10 == 9) uCapacity = 2 + rng() % 8;
        C_FileArrAccessor<T_KeyValue, short> a("m.dat", static_cast<uint16_t>(uCapacity));
        const int iWrites = 1 + static_cast<int>(rng() % 5);
        for (int i = 0; i < iWrites; ++i) {
            // Mostly newer days, some repeats and older ones.
            int16_t k;
            const unsigned r = rng() % 10;
            if (r < 6)
                k = sNext++;
            else
                k = static_cast<int16_t>(sNext - 1 - static_cast<int>(rng() % 12));
            const auto v = static_cast<int16_t>(rng() % 1000);
            ASSERT_TRUE(a.bWrite(T_KeyValue{k, v})) << iSession << " " << k;
            model.vWrite(k, v, uCapacity);
        }
        a.vClose();
        SCOPED_TRACE(iSession);
        C_FileArrReaderBase<short> r("m.dat", 4, 6);
        ASSERT_TRUE(r.bValid());
        std::vector<std::pair<int, int>> vGot;
        T_KeyValue t;
        while (vGot.size() < 50 && r.bReadNext(&t)) vGot.emplace_back(t.sKey, t.sValue);
        ASSERT_EQ(vGot, model.vPairs());
        EXPECT_EQ(r.sLastKey(), model.sNewest());
        // No stale slots may remain, even after the capacity has dropped.
        EXPECT_EQ(sRead("m.dat").size(), 6u + 4u * vGot.size());
    }
}

class ConvertDateLog : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override { vMakeRoot(); }
    void TearDown() override { vRemoveRoot(); }
};

TEST_F(ConvertDateLog, FilesReadAsTheyAreAndGetFourBytesOnlyWhenChanged) {
    struct Case {
        const char* pszName;
        const char* pszBytes;
        size_t uSize;
        int32_t lInitial;
        int32_t lExpected;
    };
    const Case cases[] = {
        {"empty", "", 0, 0, 0},
        {"empty_initial", "", 0, 19000, 19000},
        {"short", "\x10\x27", 2, 19000, 10000},
        // Two bytes over the initial day 0x00014A38: its upper bytes stay.
        {"short_upper", "\x10\x27", 2, 0x00014A38, 0x00012710},
        {"whole", "\x0f\x4d\x00\x00", 4, 0, 19727},
        {"long", "\x0f\x4d\x00\x00\x99", 5, 0, 19727},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        const std::string sPath = std::string("His\\") + c.pszName + ".log";
        vWrite(std::string("His/") + c.pszName + ".log", std::string(c.pszBytes, c.uSize));
        C_ConvertDateLog log;
        log.Open(sPath, c.lInitial);
        EXPECT_EQ(log.lDay(), c.lExpected);
        EXPECT_TRUE(log.Close());
        // Without vSetDay, closing leaves the bytes alone: the initial day 19000 is reported for
        // an empty file but not stored, and the fifth byte of the long file survives.
        EXPECT_EQ(sRead(std::string("His/") + c.pszName + ".log"), std::string(c.pszBytes, c.uSize));
    }
    std::filesystem::create_directories(sAt("His"));
    {
        C_ConvertDateLog log;
        // Opening creates the missing file, empty, and the day is 0 when no initial value is
        // given.
        log.Open("His\\DM.log");
        EXPECT_EQ(log.lDay(), 0);
        EXPECT_TRUE(log.Close());
    }
    EXPECT_TRUE(bExists("His/DM.log"));
    EXPECT_EQ(sRead("His/DM.log").size(), 0u);
    {
        C_ConvertDateLog log;
        log.Open("His\\DM.log");
        log.vSetDay(19727);
    }  // closed by its destructor
    EXPECT_EQ(sRead("His/DM.log"), std::string("\x0f\x4d\x00\x00", 4));
    {
        C_ConvertDateLog log;
        log.Open("His\\short.log");
        log.vSetDay(19730);
        EXPECT_TRUE(log.Close());
    }
    // A changed day is written whole: the two-byte file grows to four bytes, 0x4D12 = 19730.
    EXPECT_EQ(sRead("His/short.log"), std::string("\x12\x4d\x00\x00", 4));
}

}  // namespace
