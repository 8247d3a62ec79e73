/*
 * Appends day records to the ring file of one id and compares the whole file with an image built
 * by hand, so header, slot order and record bytes are checked together. Records from different
 * writings carry different tags, which shows which bytes an overwrite replaced and which it kept.
 * Further tests read the newest records back, search by day, and follow what happens to a file of
 * the wrong length. The capacity comes from the OTH_HIS setting, which has to be set before the
 * first append creates the file.
 */
#include "history/RingFile.h"

#include "support/HisTestUtil.h"

#include <cstring>

namespace {

using his_test::C_Bytes;

// A record of the day whose bytes 2-37 come from one writing (tag) and
// 38-41 from another, so that kept bytes show.
std::string sOthRecord(int16_t sDay, uint8_t byTag, uint8_t byTailTag) {
    // 2 + 36 + 4 = 42 bytes. The middle bytes depend on day, position and tag, cut to 8 bits: day
    // 100, tag 1, byte 2 gives 100 + 2 + 50 = 152. A shifted or mixed record therefore does not
    // match.
    C_Bytes b;
    b.i16(sDay);
    for (int k = 2; k < 38; ++k) b.u8(static_cast<uint8_t>(sDay + k + 50 * byTag));
    for (int k = 38; k < 42; ++k) b.u8(byTailTag);
    return b.str();
}
std::string sOthRecord(int16_t sDay, uint8_t byTag) { return sOthRecord(sDay, byTag, byTag); }

// Six bytes: the number of records held, the slot of the oldest one and the newest day. While the
// ring has not wrapped the start is 0.
std::string sOthHeader(int16_t sCount, int16_t sStart, int16_t sNewest) {
    return C_Bytes().i16(sCount).i16(sStart).i16(sNewest).str();
}

struct T_Write {
    int16_t sDay;
    uint8_t byTag;
};

struct T_RingCase {
    const char* pszName;
    int iCapacity;
    std::vector<T_Write> vWrites;
    bool bLastRefused;
    std::string sExpected;  // whole file afterwards
};

class OtherRingTest : public his_test::C_HisDirTest {
protected:
    void SetUp() override {
        C_HisDirTest::SetUp();
        m_settings.m_map = {{"OTH_HIS", 3}};
    }
    bool bAppend(int16_t sDay, uint8_t byTag) {
        // The record handed in carries no day: the ring sets it.
        std::string s = sOthRecord(sDay, byTag);
        s[0] = s[1] = 0;
        return m_file.bAppend("2330", s.data(), sDay);
    }
    // Days of the newest n records, oldest first. iReadLast may return fewer than n, so just the
    // records it reports are decoded.
    std::vector<int> vLastDays(int n) {
        std::vector<uint8_t> v(static_cast<size_t>(n) * C_FILE_OTHER::kRecordSize);
        const int m = m_file.iReadLast("2330", v.data(), n);
        std::vector<int> vDays;
        for (int i = 0; i < m; ++i) {
            int16_t s;
            std::memcpy(&s, &v[static_cast<size_t>(i) * C_FILE_OTHER::kRecordSize], 2);
            vDays.push_back(s);
        }
        return vDays;
    }
    C_FILE_OTHER m_file;
};

TEST_F(OtherRingTest, DayWritesKeepTheRingInTimeOrder) {
    // With capacity 3, day 103 goes into slot 0 over day 100 and the start moves to 1, so reading
    // from there gives 101, 102, 103. An older day put in between lays the records out in order
    // again from slot 0. Where a held day is written again, sOthRecord(day, 2, 1) stands for new
    // bytes 2-37 with the old 38-41.
    const T_RingCase aCases[] = {
        {"three days fill a new ring", 3, {{100, 1}, {101, 1}, {102, 1}}, false,
         sOthHeader(3, 0, 102) + sOthRecord(100, 1) + sOthRecord(101, 1) + sOthRecord(102, 1)},
        {"a fourth day overwrites the oldest slot", 3, {{100, 1}, {101, 1}, {102, 1}, {103, 1}}, false,
         sOthHeader(3, 1, 103) + sOthRecord(103, 1) + sOthRecord(101, 1) + sOthRecord(102, 1)},
        {"the newest day again keeps bytes 38-41", 3, {{100, 1}, {101, 1}, {102, 1}, {102, 2}}, false,
         sOthHeader(3, 0, 102) + sOthRecord(100, 1) + sOthRecord(101, 1) + sOthRecord(102, 2, 1)},
        {"the newest day of a wrapped ring again", 3, {{100, 1}, {101, 1}, {102, 1}, {103, 1}, {103, 2}}, false,
         sOthHeader(3, 1, 103) + sOthRecord(103, 2, 1) + sOthRecord(101, 1) + sOthRecord(102, 1)},
        {"an older day into a ring still filling", 4, {{100, 1}, {101, 1}, {102, 1}, {99, 1}}, false,
         sOthHeader(4, 0, 102) + sOthRecord(99, 1) + sOthRecord(100, 1) + sOthRecord(101, 1) + sOthRecord(102, 1)},
        {"an older day into a full ring drops the oldest", 3, {{100, 1}, {102, 1}, {104, 1}, {101, 1}}, false,
         sOthHeader(3, 0, 104) + sOthRecord(101, 1) + sOthRecord(102, 1) + sOthRecord(104, 1)},
        {"an older day held already keeps bytes 38-41", 3, {{100, 1}, {102, 1}, {104, 1}, {102, 2}}, false,
         sOthHeader(3, 0, 104) + sOthRecord(100, 1) + sOthRecord(102, 2, 1) + sOthRecord(104, 1)},
        {"a day older than a full ring changes nothing", 3, {{100, 1}, {101, 1}, {102, 1}, {98, 1}}, true,
         sOthHeader(3, 0, 102) + sOthRecord(100, 1) + sOthRecord(101, 1) + sOthRecord(102, 1)},
    };
    for (const T_RingCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // Each case needs a new file; otherwise it would append to the ring, and keep the
        // capacity, of the case before.
        std::filesystem::remove_all(sNative("OTHER"));
        m_settings.m_map = {{"OTH_HIS", c.iCapacity}};
        for (size_t i = 0; i < c.vWrites.size(); ++i) {
            // Only the last write of a case can be the refused one. The writes before it build the
            // ring and have to succeed.
            const bool bRefused = c.bLastRefused && i + 1 == c.vWrites.size();
            EXPECT_EQ(!bRefused, bAppend(c.vWrites[i].sDay, c.vWrites[i].byTag)) << i;
        }
        EXPECT_EQ(c.sExpected, sRead("OTHER/2330.OTH"));
    }
}

TEST_F(OtherRingTest, NewestReadsAndDayFindsFollowTheRing) {
    for (int16_t d : {100, 101, 102, 103}) ASSERT_TRUE(bAppend(d, 1));
    EXPECT_EQ((std::vector<int>{101, 102, 103}), vLastDays(3));
    EXPECT_EQ((std::vector<int>{102, 103}), vLastDays(2));
    EXPECT_EQ((std::vector<int>{101, 102, 103}), vLastDays(5));
    EXPECT_EQ(0, m_file.iReadLast("2330", nullptr, 0));

    // The result is a position in time order, not a slot: 103 lies in slot 0 but is found at 2. A
    // day before the oldest gives 0, one after the newest gives -2, and a negative day gives -1.
    struct {
        int iDay;
        int iExpected;
    } aFinds[] = {{104, -2}, {103, 2}, {102, 1}, {101, 0}, {50, 0}, {-1, -1}};
    for (const auto& f : aFinds) EXPECT_EQ(f.iExpected, m_file.iFindDay("2330", f.iDay)) << f.iDay;
    EXPECT_EQ(-1, m_file.iFindDay("1101", 100));  // no file
}

TEST_F(OtherRingTest, DayFindBetweenRecordsGivesTheLaterOne) {
    // The gaps matter: 101 is not held, so the search lands on 102 at position 1, the first record
    // not older than the day asked for.
    for (int16_t d : {100, 102, 104}) ASSERT_TRUE(bAppend(d, 1));
    EXPECT_EQ(1, m_file.iFindDay("2330", 101));
    EXPECT_EQ(2, m_file.iFindDay("2330", 103));
}

TEST_F(OtherRingTest, FileOfAWrongLengthIsSetAsideAndReplacedOnTheNextAppend) {
    // A correct file of two records has 6 + 2 * 42 = 90 bytes. The three extra bytes break that
    // rule although the header and both records are well formed.
    const std::string sBroken = sOthHeader(2, 0, 101) + sOthRecord(100, 1) + sOthRecord(101, 1) + "xyz";
    vWrite("OTHER/2330.OTH", sBroken);
    EXPECT_EQ(-1, m_file.iFindDay("2330", 100));
    EXPECT_EQ(0, m_file.iReadLast("2330", std::vector<uint8_t>(42).data(), 1));
    EXPECT_EQ(sBroken, sRead("OTHER/2330.OTH"));  // reads leave it alone

    ASSERT_TRUE(bAppend(102, 3));
    // The new ring starts with the appended record alone; the two readable records of the old file
    // are not carried over.
    EXPECT_EQ(sOthHeader(1, 0, 102) + sOthRecord(102, 3), sRead("OTHER/2330.OTH"));
    // The replaced ring's records are not thrown away unseen.
    EXPECT_EQ(sBroken, sRead("OTHER/2330.OTH.BAD"));
    bool bTraced = false;
    for (const std::string& s : vTraces()) bTraced = bTraced || s.find("OTHER\\2330.OTH.BAD") != std::string::npos;
    EXPECT_TRUE(bTraced);
}

TEST_F(OtherRingTest, CreateStartsTheFileOverWithOneRecord) {
    for (int16_t d : {100, 101}) ASSERT_TRUE(bAppend(d, 1));
    const std::string s = sOthRecord(90, 5);
    // Day 90 is older than both days held. It is accepted because creating discards the old ring,
    // so no time order has to be kept with it.
    ASSERT_TRUE(m_file.bCreate("2330", s.data(), 90));
    EXPECT_EQ(sOthHeader(1, 0, 90) + s, sRead("OTHER/2330.OTH"));
}

}  // namespace
