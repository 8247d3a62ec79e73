// The broker top-trader ring "BROKER\<code>.TOP" as the date-range dialog
// reads it: the oldest record at the head slot, the newest day from the
// header or, when the header keeps none, from the record before the head.
#include "broker/TopRingFile.h"

#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class TopRingFileTest : public C_TempDataRoot {};

// A file of the given days in slot order, with the header's head and last key.
std::string sTopFile(const std::vector<int16_t>& vDays, int16_t sHead, int16_t sLastKey) {
    T_TopHeader h{};
    h.sHead = sHead;
    h.sLastKey = sLastKey;
    std::string s(reinterpret_cast<const char*>(&h), sizeof h);
    for (int16_t d : vDays) {
        std::string r(C_FILE_TOP::kRecordSize, '\x5A');
        std::memcpy(r.data(), &d, sizeof d);
        s += r;
    }
    return s;
}

std::vector<int16_t> vFullRingFrom(int16_t sOldest, int iHead) {
    std::vector<int16_t> v(C_FILE_TOP::kCapacity);
    for (int i = 0; i < C_FILE_TOP::kCapacity; ++i)
        v[static_cast<size_t>((iHead + i) % C_FILE_TOP::kCapacity)] = static_cast<int16_t>(sOldest + i);
    return v;
}

struct T_RangeCase {
    const char* pszName;
    std::string sFile;   // empty: no file
    bool bOffered;
    int32_t iFirst, iLast;
};

class TopRingRangeTest : public TopRingFileTest, public ::testing::WithParamInterface<int> {};

const std::vector<T_RangeCase>& vRangeCases() {
    static const std::vector<T_RangeCase> v = {
        {"filling ring, newest day in the header", sTopFile({20100, 20101, 20104}, 0, 20104), true, 20100, 20104},
        {"filling ring, header keeps no newest day", sTopFile({20100, 20101, 20104}, 0, -1), true, 20100, 20104},
        {"full ring with its head in the middle", sTopFile(vFullRingFrom(20000, 37), 37, 20119), true, 20000, 20119},
        {"full ring, newest read before the head", sTopFile(vFullRingFrom(20000, 37), 37, -1), true, 20000, 20119},
        {"no file", "", false, 0, 0},
        {"header only", sTopFile({}, 0, -1), false, 0, 0},
        {"a record cut short", sTopFile({20100, 20101}, 0, 20101).substr(0, 12 + C_FILE_TOP::kRecordSize + 100), false, 0, 0},
        {"head past the records", sTopFile({20100, 20101}, 5, 20101), false, 0, 0},
        {"newest day older than the oldest record", sTopFile({20100, 20101}, 0, 19000), false, 0, 0},
        {"undated records", sTopFile({0, 0}, 0, 0), false, 0, 0},
    };
    return v;
}

TEST_P(TopRingRangeTest, RangeOfTheStockFile) {
    const T_RangeCase& c = vRangeCases()[static_cast<size_t>(GetParam())];
    if (!c.sFile.empty()) vWrite("BROKER/2330.TOP", c.sFile);
    int32_t iFirst = -7, iLast = -7;
    ASSERT_EQ(bGetTopFileDateRange("2330", iFirst, iLast), c.bOffered) << c.pszName;
    if (c.bOffered) {
        EXPECT_EQ(iFirst, c.iFirst) << c.pszName;
        EXPECT_EQ(iLast, c.iLast) << c.pszName;
    } else {
        EXPECT_EQ(iFirst, -7) << c.pszName << ": a refused range changed the outputs";
        EXPECT_EQ(iLast, -7) << c.pszName;
    }
    if (!c.sFile.empty()) EXPECT_EQ(sRead("BROKER/2330.TOP"), c.sFile) << c.pszName << ": a reader changed the file";
}

INSTANTIATE_TEST_SUITE_P(Cases, TopRingRangeTest, ::testing::Range(0, static_cast<int>(vRangeCases().size())));

TEST_F(TopRingFileTest, ACodeThatIsNoFileNameReadsNothingOutsideTheFolder) {
    vWrite("2330.TOP", sTopFile({20100, 20101}, 0, 20101));
    vWrite("BROKER/2330.TOP", sTopFile({20100, 20101}, 0, 20101));
    int32_t iFirst = -7, iLast = -7;
    for (const char* psz : {"../2330", "..", "BROKER\\..\\..\\2330", "/2330"})
        EXPECT_FALSE(bGetTopFileDateRange(psz, iFirst, iLast)) << psz;
    EXPECT_EQ(iFirst, -7);
}

// A whole file written through the ring base reads back its own range: the
// header's head, newest day and next slot are where the reader looks.
TEST_F(TopRingFileTest, AWrittenFileGivesItsFirstAndLastDay) {
    struct C_Writer : C_FILE_TOP {
        void vSetHeaderNow(int iHead, int iLastKey, int iCount, const void* pLast) { vSetHeader(iHead, iLastKey, iCount, pLast, true); }
        const std::vector<uint8_t>& rHeader() const { return m_vHeader; }
    } w;
    std::vector<uint8_t> v(3 * C_FILE_TOP::kRecordSize, 0);
    const int16_t asDays[] = {20200, 20201, 20207};
    for (int i = 0; i < 3; ++i) std::memcpy(v.data() + i * C_FILE_TOP::kRecordSize, &asDays[i], 2);
    v[2 * C_FILE_TOP::kRecordSize + 2] = 0x11;
    v[2 * C_FILE_TOP::kRecordSize + 5] = 0x44;
    ASSERT_EQ(w.iWriteFile("2330", 3, v.data()), 3);
    int32_t iFirst = 0, iLast = 0;
    ASSERT_TRUE(bGetTopFileDateRange("2330", iFirst, iLast));
    EXPECT_EQ(iFirst, 20200);
    EXPECT_EQ(iLast, 20207);
    const std::string s = sRead("BROKER/2330.TOP");
    ASSERT_EQ(s.size(), 12u + 3 * C_FILE_TOP::kRecordSize);
    T_TopHeader h;
    std::memcpy(&h, s.data(), sizeof h);
    EXPECT_EQ(h.sHead, 0);
    EXPECT_EQ(h.sLastKey, 20207);
    EXPECT_EQ(h.sNext, 3);
    // The value taken from the newest record when asked for.
    w.vSetHeaderNow(0, 20207, 3, v.data() + 2 * C_FILE_TOP::kRecordSize);
    int32_t l = 0;
    std::memcpy(&l, w.rHeader().data() + 8, 4);
    EXPECT_EQ(l, 0x44000011);
}

}  // namespace

// The main-force ring under QUICK\: days behind its own 12-byte header (the
// head at 8, the newest day at 6), records of 18000 bytes.
TEST_F(TopRingFileTest, TheMainForceRingKeepsItsDaysBehindItsOwnHeader) {
    std::filesystem::create_directories(sAt("QUICK"));
    std::vector<uint8_t> vRecord(C_FILE_BIG_MAN::kRecordSize, 0x33);
    C_FILE_BIG_MAN f;
    ASSERT_TRUE(f.bWriteRecord("2330.BIG", vRecord.data(), 20100));
    ASSERT_TRUE(f.bWriteRecord("2330.BIG", vRecord.data(), 20101));
    const std::string s = sRead("QUICK/2330.BIG");
    ASSERT_EQ(s.size(), 12u + 2u * 18000u);
    int16_t sHead = -1, sLast = -1, sSecond = -1;
    std::memcpy(&sHead, s.data() + 8, 2);
    std::memcpy(&sLast, s.data() + 6, 2);
    std::memcpy(&sSecond, s.data() + 12 + 18000, 2);
    EXPECT_EQ(sHead, 0);
    EXPECT_EQ(sLast, 20101);
    EXPECT_EQ(sSecond, 20101);
    EXPECT_EQ(s.substr(12 + 2, 18000 - 2), std::string(18000 - 2, '\x33'));
    int iFirst = 0, iLast = 0;
    ASSERT_TRUE(f.bGetLastKeys("2330.BIG", iFirst, iLast));
    EXPECT_EQ(iFirst, 20100);
    EXPECT_EQ(iLast, 20101);
    // A name that leaves the folder names no file.
    EXPECT_FALSE(f.bWriteRecord("..\\2330.BIG", vRecord.data(), 20102));
    EXPECT_FALSE(std::filesystem::exists(sAt("2330.BIG")));
}
