// The creation time that keeps the newest few files of a folder: the birth
// time where the file system records one, which a rewrite in place keeps,
// else the last-write time.
#include "platform/FileCreationTime.h"
#include "platform/WinPath.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <utime.h>

#include <cstdio>
#include <filesystem>

namespace {

class FileCreationTimeTest : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
    }
    void TearDown() override {
        vRemoveRoot();
    }
    void vWrite(const char* pszBytes) {
        FILE* f = N_Platform::pOpenFile("SUB\\A.TBX", "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(pszBytes, f);
        std::fclose(f);
    }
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
