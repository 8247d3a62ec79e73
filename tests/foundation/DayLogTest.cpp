/*
 * Checks the daily log against a manual clock and a private data root, so that file names, time
 * stamps and file ages are fixed numbers. SetUp installs both before a test body makes its
 * C_DayLog, and that log is gone again before TearDown takes them away. The tests write through
 * the vWrite helper and then read the bytes back from the LOG folder under the root, or look at
 * which files are left there.
 */
#include "foundation/BugOut.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <cstdarg>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

class DayLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name are both in the path, so tests running at once in several
        // processes don't delete each other's folder.
        m_root = fs::temp_directory_path() / ("twquote-daylog-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        N_Platform::vSetDataRoot(m_root.string());
        m_clock.m_tLocal = {2026, 12, 15, 23, 59, 59, 999, 2};
        m_clock.m_llUnix = kNow;
        N_Platform::vSetClock(&m_clock);
    }
    void TearDown() override {
        N_Platform::vSetClock(nullptr);
        N_Platform::vSetDataRoot(fs::temp_directory_path().string());
        fs::remove_all(m_root);
    }
    static void vWrite(C_DayLog& log, const char* fmt, ...) {
        va_list args;
        va_start(args, fmt);
        log.vWrite(fmt, args);
        va_end(args);
    }
    std::string sRead(const std::string& name) {
        std::ifstream in(m_root / "LOG" / name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    void vMakeAged(const std::string& name, int64_t llSecondsAgo) {
        fs::create_directories(m_root / "LOG");
        auto path = (m_root / "LOG" / name).string();
        // The unnamed stream closes at the end of this statement. That must happen before utime,
        // because a later flush would set the write time to the real present again.
        std::ofstream(path) << "old";
        utimbuf t{static_cast<time_t>(kNow - llSecondsAgo), static_cast<time_t>(kNow - llSecondsAgo)};
        ASSERT_EQ(0, ::utime(path.c_str(), &t));
    }

    // 2026-12-15 12:00:00 UTC: day boundaries stay clear of the test's offsets.
    static constexpr int64_t kNow = 1797336000;
    fs::path m_root;
    N_Platform::C_ManualClock m_clock;
};

TEST_F(DayLogTest, MidnightSplitsIntoTwoFilesWithCrLf) {
    C_DayLog log;
    vWrite(log, "刪除[%s]檔案[%s][%d]", "日線", "1101", 3);
    // Only the local time moves on and m_llUnix stays put, so the new file name has to come from
    // m_tLocal.
    m_clock.m_tLocal = {2026, 12, 16, 0, 0, 0, 0, 3};
    vWrite(log, "second %d", 2);
    EXPECT_EQ("20261216.LOG", log.sOpenName());
    std::string first = sRead("20261215.LOG");
    EXPECT_EQ(std::string("<23:59:59.999> 刪除[日線]檔案[1101][3]\r\n"), first);
    EXPECT_EQ("<00:00:00.000> second 2\r\n", sRead("20261216.LOG"));
}

TEST_F(DayLogTest, LongMessageIsCutAt215) {
    C_DayLog log;
    std::string text(300, 'y');
    vWrite(log, "%s", text.c_str());
    // The limit covers the text alone: 15 bytes of stamp, 215 of text and CR LF make a line of 232
    // bytes.
    EXPECT_EQ("<23:59:59.999> " + std::string(215, 'y') + "\r\n", sRead("20261215.LOG"));
}

TEST_F(DayLogTest, PurgeJudgesByWholeDaysOfLastWrite) {
    const int64_t day = 86400;
    vMakeAged("OLD31.LOG", 31 * day);
    vMakeAged("OLD30.LOG", 30 * day);
    vMakeAged("TOMORROW.LOG", -1 * day);
    vMakeAged("OLD40.TXT", 40 * day);
    vMakeAged("lower.log", 45 * day);
    // Constructing the log is what purges; nothing is written in this test. A file 31 days old
    // goes and one of exactly 30 days stays, a write time in the future does no harm, and the
    // suffix matches in either case.
    C_DayLog log;
    EXPECT_FALSE(fs::exists(m_root / "LOG" / "OLD31.LOG"));
    EXPECT_FALSE(fs::exists(m_root / "LOG" / "lower.log"));
    EXPECT_TRUE(fs::exists(m_root / "LOG" / "OLD30.LOG"));
    EXPECT_TRUE(fs::exists(m_root / "LOG" / "TOMORROW.LOG"));
    EXPECT_TRUE(fs::exists(m_root / "LOG" / "OLD40.TXT"));
}

TEST_F(DayLogTest, ConcurrentWritersNeverMixLines) {
    C_DayLog log;
    constexpr int kLines = 10000;
    auto writer = [&](char c) {
        std::string body(40, c);
        for (int i = 0; i < kLines; ++i) vWrite(log, "%s", body.c_str());
    };
    std::thread a(writer, 'a'), b(writer, 'b');
    a.join();
    b.join();
    std::istringstream in(sRead("20261215.LOG"));
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        ++count;
        // 15 bytes of stamp, 40 letters and the CR make 56; getline has already taken the LF.
        ASSERT_EQ(15u + 40u + 1u, line.size());
        ASSERT_EQ('\r', line.back());
        std::string body = line.substr(15, 40);
        ASSERT_TRUE(body == std::string(40, 'a') || body == std::string(40, 'b')) << line;
    }
    EXPECT_EQ(2 * kLines, count);
}

TEST_F(DayLogTest, UnwritableFolderLosesOnlyTheLine) {
    // A file where the folder should be: opening fails, nothing throws,
    // and the next write tries again.
    std::ofstream(m_root / "LOG") << "not a folder";
    C_DayLog log;
    vWrite(log, "dropped");
    fs::remove(m_root / "LOG");
    vWrite(log, "kept");
    EXPECT_EQ("<23:59:59.999> kept\r\n", sRead("20261215.LOG"));
}

}  // namespace
