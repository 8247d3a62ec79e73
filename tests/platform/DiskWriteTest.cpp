#include "platform/DiskWrite.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace {

class DiskWriteTest : public C_TempDataRoot {
protected:
    void SetUp() override {
        C_TempDataRoot::SetUp();
        m_iFd = ::open((m_sRoot + "/f").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(m_iFd, 0);
    }
    void TearDown() override {
        N_Platform::vSetDiskRoomForTests(-1);
        if (m_iFd >= 0) ::close(m_iFd);
        C_TempDataRoot::TearDown();
    }
    int64_t llSize() {
        struct stat st;
        return ::fstat(m_iFd, &st) == 0 ? st.st_size : -1;
    }
    std::string sBytes() {
        std::string s(static_cast<size_t>(llSize()), '\0');
        if (!s.empty() && ::pread(m_iFd, s.data(), s.size(), 0) != static_cast<ssize_t>(s.size())) return "?";
        return s;
    }
    int m_iFd = -1;
};

// The room counts only what a write adds to the file: bytes over old ones
// take none, a write that needs more writes what fits and says ENOSPC, and
// a cut gives its bytes back.
TEST_F(DiskWriteTest, TheRoomCountsWhatAFileGrowsBy) {
    ASSERT_EQ(N_Platform::uWriteFileAt(m_iFd, 0, "abcdef", 6), 6u);
    N_Platform::vSetDiskRoomForTests(3);
    struct {
        int64_t llAt;
        const char* psz;
        size_t uWritten;
        int64_t llRoomAfter;
        const char* pszFile;
    } cases[] = {
        {0, "XY", 2, 3, "XYcdef"},            // inside the file
        {5, "123", 3, 1, "XYcde123"},         // two of three bytes past the end
        {8, "pq", 1, 0, "XYcde123p"},         // one byte of room for two
        {2, "zz", 2, 0, "XYzze123p"},         // a full disk still takes writes inside the file
        {9, "w", 0, 0, "XYzze123p"},
    };
    for (const auto& c : cases) {
        errno = 0;
        const size_t uLen = std::char_traits<char>::length(c.psz);
        EXPECT_EQ(N_Platform::uWriteFileAt(m_iFd, c.llAt, c.psz, uLen), c.uWritten) << c.psz;
        if (c.uWritten < uLen) EXPECT_EQ(errno, ENOSPC) << c.psz;
        EXPECT_EQ(N_Platform::llDiskRoomForTests(), c.llRoomAfter) << c.psz;
        EXPECT_EQ(sBytes(), c.pszFile) << c.psz;
    }
    ASSERT_TRUE(N_Platform::bTruncateFileTo(m_iFd, 4));
    EXPECT_EQ(N_Platform::llDiskRoomForTests(), 5);
    EXPECT_EQ(N_Platform::uWriteFileAt(m_iFd, 4, "12345", 5), 5u);
    EXPECT_EQ(N_Platform::llDiskRoomForTests(), 0);
    N_Platform::vSetDiskRoomForTests(-1);
    EXPECT_EQ(N_Platform::uWriteFileAt(m_iFd, 9, "more", 4), 4u);
    EXPECT_EQ(sBytes(), "XYzz12345more");
}

}  // namespace
