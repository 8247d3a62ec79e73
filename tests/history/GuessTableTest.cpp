// The estimated-volume table from GUESS.DAT and from the index's 5-minute
// history.
#include "history/GuessTable.h"
#include "history/HisKinds.h"

#include "support/HisTestUtil.h"

#include <filesystem>
#include <fstream>
#include <thread>

namespace {

// The loaded table outlives a single test, so it is freed before the base class tears down;
// otherwise the next test's load would keep the old table.
class GuessTable : public his_test::C_HisDirTest {
protected:
    void TearDown() override {
        vFreeGuessTable();
        C_HisDirTest::TearDown();
    }
    // The layout is a 2-byte slot count, a 4-byte day volume, then 4-byte slots. The count is
    // written apart from v, so a test can promise more slots than it supplies: n = 3 with one
    // value gives a 10-byte file.
    void vWriteGuess(int16_t n, int32_t s, std::vector<int32_t> v) {
        std::ofstream f(sNative("GUESS.DAT"), std::ios::binary);
        f.write(reinterpret_cast<const char*>(&n), 2);
        f.write(reinterpret_cast<const char*>(&s), 4);
        f.write(reinterpret_cast<const char*>(v.data()), std::streamsize(v.size() * 4));
    }
    // Days of 5-minute bars: each day a list of volumes (value 5).
    void vWriteHistory(const std::vector<std::vector<uint32_t>>& vDays) {
        KIV::MinHisFile f(false);
        ASSERT_TRUE(f.bOpen("1000", true));
        int32_t iDay = 20000;
        for (const auto& vBars : vDays) {
            // Minutes count from day 0, so day 20000 starts at 28800000 and its first bar lies 540
            // minutes later, at 09:00.
            int32_t iMinute = iDay * 1440 + 540;
            for (uint32_t uVolume : vBars) {
                KIV::MinHisFile::RecordType r;
                r.m_Key = iMinute;
                r.m_aValue[4] = uVolume;
                ASSERT_EQ(f.iWrite(r), 1);
                iMinute += 5;
            }
            ++iDay;
        }
    }
};

TEST_F(GuessTable, FileGivesTheSlots) {
    vWriteGuess(3, 1000, {100, 250, 300});
    ASSERT_TRUE(bLoadGuessTable());
    EXPECT_EQ(fGetEstVolumeFactor(1), 250);
    // Three slots have the indexes 0 to 2, so 3 and -1 both lie outside and read as 0.
    EXPECT_EQ(fGetEstVolumeFactor(3), 0);
    EXPECT_EQ(fGetEstVolumeFactor(-1), 0);
    EXPECT_EQ(pGetGuessTable()->iDayVolume, 1000);
    // A second load without a free keeps the table.
    vWriteGuess(1, 5, {5});
    EXPECT_TRUE(bLoadGuessTable());
    EXPECT_EQ(fGetEstVolumeFactor(1), 250);
    vFreeGuessTable();
    EXPECT_EQ(fGetEstVolumeFactor(0), 0);
    ASSERT_TRUE(bLoadGuessTable());
    EXPECT_EQ(fGetEstVolumeFactor(0), 5);
}

TEST_F(GuessTable, AShortFileLeavesZerosAndAnEmptyOneIsBuiltFromHistory) {
    vWriteGuess(3, 10, {7});
    ASSERT_TRUE(bLoadGuessTable());
    EXPECT_EQ(fGetEstVolumeFactor(0), 7);
    EXPECT_EQ(fGetEstVolumeFactor(2), 0);
    vFreeGuessTable();

    vWriteGuess(0, 10, {});
    // Two days of two bars with L = 10 (2 bars a day): cumulative 10, 30 and
    // 20, 40.
    vWriteHistory({{10, 20}, {20, 20}});
    ASSERT_TRUE(bLoadGuessTable(10));
    // A slot is the mean over the days of the cumulative volume: (10 + 20) / 2 = 15, then (30 +
    // 40) / 2 = 35. The day volume equals the last slot.
    EXPECT_EQ(fGetEstVolumeFactor(0), 15);
    EXPECT_EQ(fGetEstVolumeFactor(1), 35);
    EXPECT_EQ(pGetGuessTable()->iDayVolume, 35);
}

// A 0-byte file holds no bars: the read starts it as an empty file (its
// 12-byte header) and gives no table.
TEST_F(GuessTable, AZeroByteHistoryFileGivesNoTable) {
    vWriteHistory({});
    std::filesystem::path p;
    for (const auto& e : std::filesystem::recursive_directory_iterator(sNative("")))
        if (e.path().filename() == "1000") p = e.path();
    // Stops the test here if the file was not found, before resize_file gets an empty path.
    ASSERT_FALSE(p.empty());
    std::filesystem::resize_file(p, 0);
    EXPECT_FALSE(bLoadGuessTable(10));
    ASSERT_TRUE(std::filesystem::exists(p));
    EXPECT_EQ(std::filesystem::file_size(p), 12u);
    vFreeGuessTable();
}

TEST_F(GuessTable, TooLittleHistoryGivesNoTable) {
    // A day of 270 minutes needs 54 five-minute bars, so one day of 53 falls one short.
    vWriteHistory({std::vector<uint32_t>(53, 1)});
    EXPECT_FALSE(bLoadGuessTable(270));
    EXPECT_EQ(pGetGuessTable(), nullptr);
    vFreeGuessTable();
}

TEST_F(GuessTable, ReadersKeepTheirTableAcrossAReload) {
    vWriteGuess(2, 100, {40, 100});
    ASSERT_TRUE(bLoadGuessTable());
    std::shared_ptr<const T_GuessTable> pHeld = pGetGuessTable();
    std::thread t([] {
        for (int i = 0; i < 200; ++i) {
            vFreeGuessTable();
            bLoadGuessTable();
        }
    });
    // The result is dropped because it depends on timing: a call between a free and the next load
    // finds no table.
    for (int i = 0; i < 200; ++i) (void)fGetEstVolumeFactor(1);
    t.join();
    // The held pointer shares ownership, so its slots outlive the 200 frees in the other thread.
    EXPECT_EQ(pHeld->aiSlots[1], 100);
}

}  // namespace
