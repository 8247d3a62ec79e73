// The creation time that keeps the newest few files of a folder: the birth
// time where the file system records one, which a rewrite in place keeps,
// else the last-write time.
#include "platform/FileCreationTime.h"
#include "platform/WinPath.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <utime.h>

#include <cstdio>
#include <filesystem>

namespace {

class FileCreationTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_sOld = N_Platform::sDataRoot();
        char tmpl[] = "/tmp/tq_ctime_XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        m_sRoot = tmpl;
        N_Platform::vSetDataRoot(m_sRoot);
    }
    void TearDown() override {
        N_Platform::vSetDataRoot(m_sOld);
        std::error_code ec;
        std::filesystem::remove_all(m_sRoot, ec);
    }
    void vWrite(const char* pszBytes) {
        FILE* f = N_Platform::pOpenFile("SUB\\A.TBX", "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(pszBytes, f);
        std::fclose(f);
    }
    std::string m_sOld, m_sRoot;
};

TEST_F(FileCreationTimeTest, AFileRewrittenInPlaceKeepsItsBirthTime) {
    std::filesystem::create_directory(m_sRoot + "/SUB");
    vWrite("one");
    N_Platform::T_CreationTime a, b;
    ASSERT_TRUE(N_Platform::bGetFileCreationTime("sub\\a.tbx", a));
    // The write time moves a day back; a birth time stays where it was.
    const std::string sNative = N_Platform::sNativePath("SUB\\A.TBX");
    struct utimbuf u = {a.llSeconds - 86400, a.llSeconds - 86400};
    ASSERT_EQ(::utime(sNative.c_str(), &u), 0);
    vWrite("two, longer");
    ASSERT_EQ(::utime(sNative.c_str(), &u), 0);
    ASSERT_TRUE(N_Platform::bGetFileCreationTime("SUB\\A.TBX", b));
    EXPECT_EQ(a.bBirthTime, b.bBirthTime);
    if (b.bBirthTime) {
        EXPECT_EQ(b.llSeconds, a.llSeconds);
        EXPECT_EQ(b.lNanoseconds, a.lNanoseconds);
    } else {
        EXPECT_EQ(b.llSeconds, a.llSeconds - 86400);
    }
}

TEST_F(FileCreationTimeTest, AMissingFileHasNone) {
    N_Platform::T_CreationTime t;
    EXPECT_FALSE(N_Platform::bGetFileCreationTime("SUB\\NONE.TBX", t));
}

}  // namespace
