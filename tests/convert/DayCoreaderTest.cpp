// The day-file co-reader over hand-built index and plain day files: the
// layout and scale a path picks, the values of each layout, the skipped
// days, the ring order and the damaged files that yield nothing.
#include "convert/DayCoreader.h"
#include "convert/DayFileQuoteSources.h"
#include "convert/QuoteTableExport.h"

#include "foundation/LittleEndian.h"
#include "platform/WinPath.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace daycoreader {

// Builds day files byte by byte, reads them through the co-reader and checks which days and values
// come out. The path picks the layout and the scale: an index file has a 24-byte header and
// 154-byte records, a plain one a 6-byte header and 22-byte records. Both start with a record
// count and a start slot, and the records form a ring read from that slot. The later tests take
// the same files one level up, to the last two closes and the world table.
struct T_Path {
    const char* pszPath;
    bool bIndex;
    int iScale;
};

TEST(DayCoreaderPath, LayoutAndScaleByName) {
    // The match looks at the whole path, not at a leading code: "7010x9001" counts as an index
    // file because of its tail. Only 7005 and 7006 have a scale of 1000 here.
    const T_Path kCases[] = {
        {".\\data\\9000", true, 100},  {".\\data\\7005", true, 1000}, {".\\data\\7006", true, 1000},
        {".\\data\\7000", true, 100},  {".\\data\\90005", false, 100}, {".\\data\\90005\\9001", true, 100},
        {".\\data\\7010", false, 100}, {".\\data\\7010x9001", true, 100}, {".\\data\\9020", false, 100},
        {".\\data\\9099", false, 100}, {".\\data\\USJPY", false, 100}, {".\\data\\9001", true, 100},
        // The first "9000" decides: the "70" rule is not tried after it.
        {".\\data\\90005\\7000", false, 100},
    };
    for (const T_Path& c : kCases) {
        // Zero is no valid result, so a call that leaves the scale unset fails for plain files
        // too.
        int iScale = 0;
        EXPECT_EQ(c.bIndex, bIsIndexDayFile(c.pszPath, iScale)) << c.pszPath;
        EXPECT_EQ(c.iScale, iScale) << c.pszPath;
    }
}

// A record-array day file: the header (index: "DayData", version 256) and
// the records in physical order.
std::vector<uint8_t> vIndexFile(int iCount, int iStart, const std::vector<std::vector<uint32_t>>& vRecords,
                                const char* pszTag = "DayData", int iVersion = 256) {
    std::vector<uint8_t> v(24, 0);
    N_LittleEndian::vPutI16(v.data(), 0, static_cast<int16_t>(iCount));
    N_LittleEndian::vPutI16(v.data(), 2, static_cast<int16_t>(iStart));
    std::memcpy(v.data() + 6, pszTag, std::strlen(pszTag) + 1);
    N_LittleEndian::vPutI16(v.data(), 22, static_cast<int16_t>(iVersion));
    for (const std::vector<uint32_t>& r : vRecords) {
        std::vector<uint8_t> a(154, 0);
        N_LittleEndian::vPutI16(a.data(), 0, static_cast<int16_t>(r[0]));
        for (size_t i = 1; i < r.size(); ++i) N_LittleEndian::vPutI32(a.data(), static_cast<int>(2 + 4 * (i - 1)), static_cast<int32_t>(r[i]));
        v.insert(v.end(), a.begin(), a.end());
    }
    return v;
}

// Same idea with a day and up to five values, 2 + 5 * 4 = 22 bytes; a sixth value would be written
// past the record buffer. Header bytes 4 and 5 stay zero.
std::vector<uint8_t> vPlainFile(int iCount, int iStart, const std::vector<std::vector<int32_t>>& vRecords) {
    std::vector<uint8_t> v(6, 0);
    N_LittleEndian::vPutI16(v.data(), 0, static_cast<int16_t>(iCount));
    N_LittleEndian::vPutI16(v.data(), 2, static_cast<int16_t>(iStart));
    for (const std::vector<int32_t>& r : vRecords) {
        std::vector<uint8_t> a(22, 0);
        N_LittleEndian::vPutI16(a.data(), 0, static_cast<int16_t>(r[0]));
        for (size_t i = 1; i < r.size(); ++i) N_LittleEndian::vPutI32(a.data(), static_cast<int>(2 + 4 * (i - 1)), r[i]);
        v.insert(v.end(), a.begin(), a.end());
    }
    return v;
}

// Replaces any earlier file of that name, which the case loops rely on. The stream is a temporary,
// so it is flushed and closed before the function returns.
void vPut(const std::string& sWinPath, const std::vector<uint8_t>& v) {
    const std::string s = N_Platform::sNativePath(sWinPath);
    std::filesystem::create_directories(std::filesystem::path(s).parent_path());
    std::ofstream(s, std::ios::binary).write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size()));
}

// Every day the reader yields, each read into a record filled with 7.
std::vector<T_CommonDayRecord> vReadAll(const std::string& sPath) {
    C_FILE_DAY_COREADER f(sPath);
    std::vector<T_CommonDayRecord> v;
    T_CommonDayRecord r;
    for (;;) {
        // Refilled before each read, so a position the reader does not write shows up as 7 and not
        // as the previous day's value.
        for (float& x : r.afValue) x = 7;
        r.lTime = 7;
        if (!f.bReadNextDay(r)) break;
        v.push_back(r);
        // Stops a reader that never reports the end; the largest ring in these tests has eight
        // records.
        if (v.size() > 100) break;
    }
    return v;
}

class DayCoreaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::error_code ec;
        std::filesystem::remove_all(N_Platform::sNativePath(".\\data"), ec);
    }
    // Clears the folder afterwards as well, so that no day file is left for tests outside this
    // fixture.
    void TearDown() override { SetUp(); }
};

TEST_F(DayCoreaderTest, IndexRecordScalesAllButFourAndSix) {
    std::vector<uint32_t> r(39, 0);
    r[0] = 19727;
    // Each position gets its own value, so a shifted read shows. At scale 100 position 0 turns
    // 1000 into 10, at scale 1000 into 1, while positions 4 and 6 keep 5000 and 7000.
    for (int i = 0; i < 38; ++i) r[1 + i] = static_cast<uint32_t>(1000 * (i + 1));
    // Slot 0 is the day, so this is value position 3. All bits set tells an unsigned read from a
    // signed one, which would give -1.
    r[1 + 3] = 4294967295u;
    for (const auto& [pszPath, fScale] : {std::pair{".\\data\\9000", 100.0f}, std::pair{".\\data\\7005", 1000.0f}}) {
        vPut(pszPath, vIndexFile(1, 0, {r}));
        const std::vector<T_CommonDayRecord> v = vReadAll(pszPath);
        ASSERT_EQ(1u, v.size()) << pszPath;
        // A day is stamped at noon: 86400 seconds per day plus 43200.
        EXPECT_EQ(19727 * 86400 + 43200, v[0].lTime);
        for (int i = 0; i < 38; ++i) {
            const float fRaw = i == 3 ? 4294967295.0f : static_cast<float>(1000 * (i + 1));
            const float fWant = i == 4 || i == 6 ? fRaw : fRaw / fScale;
            EXPECT_FLOAT_EQ(fWant, v[0].afValue[i]) << pszPath << " position " << i;
        }
        EXPECT_GT(v[0].afValue[3], 0.0f);  // unsigned, not -1 / scale
    }
}

TEST_F(DayCoreaderTest, PlainRecordFillsSevenPositionsAndLeavesTheRest) {
    vPut(".\\data\\2330", vPlainFile(1, 0, {{100, 1234, 1250, 1260, 1220, 5000}}));
    const std::vector<T_CommonDayRecord> v = vReadAll(".\\data\\2330");
    ASSERT_EQ(1u, v.size());
    // The five stored values do not map straight through: the fifth, 5000, lands in position 5 as
    // 50, while positions 4 and 6 are set to zero. From position 7 on, the fill value of 7 must
    // survive.
    const float kWant[7] = {12.34f, 12.5f, 12.6f, 12.2f, 0, 50, 0};
    for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(kWant[i], v[0].afValue[i]) << i;
    for (int i = 7; i < 38; ++i) EXPECT_EQ(7.0f, v[0].afValue[i]) << i;
    EXPECT_EQ(100 * 86400 + 43200, v[0].lTime);
}

struct T_Ring {
    const char* pszWhat;
    std::vector<uint8_t> vFile;
    std::vector<int> vDays;  // the days yielded, in order
};

TEST_F(DayCoreaderTest, RingOrderSkippedDaysAndDamagedFiles) {
    std::vector<std::vector<int32_t>> vFull;
    // Slot i holds day 10 + i, so a start at slot 5 has to yield 15 to 17 and then wrap round to
    // 10 to 14.
    for (int i = 0; i < 8; ++i) vFull.push_back({10 + i, 1, 1, 1, 1, 1});
    std::vector<uint8_t> vLong = vPlainFile(3, 0, {{1, 1, 1, 1, 1, 1}, {2, 1, 1, 1, 1, 1}, {3, 1, 1, 1, 1, 1}});
    // Claims four records but holds two. The reader must reject the whole file, not return the two
    // days that are there.
    std::vector<uint8_t> vPastEnd = vPlainFile(4, 0, {{1, 1, 1, 1, 1, 1}, {2, 1, 1, 1, 1, 1}});
    std::vector<uint8_t> vShortIndex = vIndexFile(0, 0, {});
    vShortIndex.resize(20);
    const std::vector<T_Ring> kCases = {
        {"a full ring from slot 5", vPlainFile(8, 5, vFull), {15, 16, 17, 10, 11, 12, 13, 14}},
        {"a zero at position 2 skips its day",
         vPlainFile(3, 0, {{1, 5, 5, 5, 5, 5}, {2, 5, 5, 0, 5, 5}, {3, 5, 5, 5, 5, 5}}),
         {1, 3}},
        {"an empty ring", vPlainFile(0, 0, {}), {}},
        {"a count past the file's length", vPastEnd, {}},
        {"a start past the count", vPlainFile(2, 3, {{1, 1, 1, 1, 1, 1}, {2, 1, 1, 1, 1, 1}}), {}},
        {"a header shorter than its layout's", std::vector<uint8_t>(4, 0), {}},
        {"an intact file of three", vLong, {1, 2, 3}},
        // Their noons no 32-bit seconds count holds (2038 and 1901 on).
        {"days past the seconds count are left out",
         vPlainFile(4, 0, {{24854, 1, 1, 1, 1, 1}, {24855, 1, 1, 1, 1, 1}, {-24855, 1, 1, 1, 1, 1}, {-24854, 1, 1, 1, 1, 1}}),
         {24854, -24854}},
    };
    for (const T_Ring& c : kCases) {
        vPut(".\\data\\2330", c.vFile);
        std::vector<int> vDays;
        // Undoes the noon stamp to get the day number back: (100 * 86400 + 43200 - 43200) / 86400
        // = 100.
        for (const T_CommonDayRecord& r : vReadAll(".\\data\\2330")) vDays.push_back((r.lTime - 43200) / 86400);
        EXPECT_EQ(c.vDays, vDays) << c.pszWhat;
    }
    // Day 100 with every value at 100. The same record serves the good file and the ones with a
    // wrong tag or version, so the header alone decides whether the day is yielded.
    const std::vector<uint32_t> r(39, 100);
    const std::vector<T_Ring> kIndexCases = {
        {"the index tag and version", vIndexFile(1, 0, {r}), {100}},
        {"another tag", vIndexFile(1, 0, {r}, "DayDatX"), {}},
        {"another version", vIndexFile(1, 0, {r}, "DayData", 255), {}},
        {"a header shorter than 24 bytes", vShortIndex, {}},
    };
    for (const T_Ring& c : kIndexCases) {
        // The name matters: 9000 selects the index layout, so the tag and version get checked.
        vPut(".\\data\\9000", c.vFile);
        std::vector<int> vDays;
        for (const T_CommonDayRecord& x : vReadAll(".\\data\\9000")) vDays.push_back((x.lTime - 43200) / 86400);
        EXPECT_EQ(c.vDays, vDays) << c.pszWhat;
    }
    EXPECT_TRUE(vReadAll(".\\data\\9999").empty()) << "a missing file";
}

TEST_F(DayCoreaderTest, LastTwoClosesOfADayFile) {
    double dPrev = -1, dLast = -1;
    EXPECT_FALSE(bDayFileLastTwo("USJPY", dPrev, dLast));
    vPut(".\\data\\USJPY", vPlainFile(1, 0, {{1, 10000, 1, 1, 1, 1}}));
    ASSERT_TRUE(bDayFileLastTwo("USJPY", dPrev, dLast));
    // With a single day there is no earlier close, so the previous one is reported as 0 and the
    // call still succeeds.
    EXPECT_DOUBLE_EQ(0, dPrev);
    EXPECT_DOUBLE_EQ(100, dLast);
    // In physical order the days are 3, 1, 2; from start slot 1 they read 1, 2, 3. The last two
    // closes are therefore 120.25 and 130.50. Taking the last two slots of the file would give
    // 110.00 and 120.25.
    vPut(".\\data\\USJPY", vPlainFile(3, 1, {{3, 13050, 1, 1, 1, 1}, {1, 11000, 1, 1, 1, 1}, {2, 12025, 1, 1, 1, 1}}));
    ASSERT_TRUE(bDayFileLastTwo("USJPY", dPrev, dLast));
    EXPECT_FLOAT_EQ(120.25f, static_cast<float>(dPrev));
    EXPECT_FLOAT_EQ(130.5f, static_cast<float>(dLast));
}

// From 07:00 to 08:45 the world table reads the day files: a symbol without
// one writes zeros and the table (with the tables after it) is still written.
TEST_F(DayCoreaderTest, TheWorldTableWritesZerosForASymbolWithoutADayFile) {
    vPut(".\\data\\USJPY", vPlainFile(2, 0, {{1, 11000, 1, 1, 1, 1}, {2, 12025, 1, 1, 1, 1}}));
    N_TextExport::C_DayFileQuoteSources sources;
    N_TextExport::vSetQuoteTableSources(&sources);
    std::filesystem::create_directories(N_Platform::sNativePath(".\\data\\CurTXT"));
    const int iResult = N_TextExport::iExportWorldTable(".\\data\\CurTXT", 7, 30);
    // Unset before the ASSERT, because a failing ASSERT returns at once and would leave the global
    // pointing at the destroyed local sources object.
    N_TextExport::vSetQuoteTableSources(nullptr);
    ASSERT_EQ(0, iResult);
    std::ifstream in(N_Platform::sNativePath(".\\data\\CurTXT\\M_INDEX.TXT"), std::ios::binary);
    const std::string sText((std::istreambuf_iterator<char>(in)), {});
    // Position 0 means that the file begins with this text. The yen row comes from the two closes
    // above, 120.25 - 110.00 = +10.25. The euro has no day file and gets zeros in its own four
    // decimals.
    EXPECT_EQ(0u, sText.find("名稱,昨收,現價,漲跌\r\n日圓,110.00,120.25,+10.25\r\n歐元,0.0000,0.0000,+0.0000\r\n")) << sText;
    // A row further down proves that the table went on past the symbols without a file; this one
    // prints its zeros without decimals.
    EXPECT_NE(std::string::npos, sText.find("\r\n恆生,0,0,+0\r\n")) << sText;
}

}  // namespace daycoreader
