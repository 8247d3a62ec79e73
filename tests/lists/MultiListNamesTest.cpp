#include "support/FakeFolderEnvironment.h"
#include "support/TempRootFolder.h"

#include "foundation/AppFolders.h"
#include "lists/MultiListNames.h"
#include "platform/WinPath.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

class MultiListNamesTest : public C_TempDataRoot {
protected:
    void SetUp() override {
        C_TempDataRoot::SetUp();
        vSetFolderEnvironment(&m_env);
        C_FakeFolderEnvironment::s_iScreen = 0;
    }
    void TearDown() override {
        vSetFolderEnvironment(nullptr);
        C_TempDataRoot::TearDown();
    }
    std::string sPath() const { return N_Platform::sNativePath(sTaskFile("MutiUser.txt")); }
    void vWrite(const std::string& s) {
        std::filesystem::create_directories(std::filesystem::path(sPath()).parent_path());
        std::ofstream(sPath(), std::ios::binary) << s;
    }
    std::string sRead() const {
        std::ifstream f(sPath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    std::string sName(int n) {
        char ac[64] = {};
        EXPECT_EQ(iGetMultiListName(ac, n), n);
        return ac;
    }
    C_FakeFolderEnvironment m_env;
};

TEST_F(MultiListNamesTest, AMissingFileIsCreatedWithTheTenDefaultLinesInCrLf) {
    EXPECT_EQ(sName(0), "多重自選股");
    std::string sWant;
    for (int i = 0; i < 10; ++i) sWant += "[" + std::to_string((i + 1) % 10) + "]多重自選股\r\n";
    EXPECT_EQ(sRead(), sWant);
}

TEST_F(MultiListNamesTest, AnEmptyFileIsFilledWithTheDefaults) {
    vWrite("");
    EXPECT_EQ(sName(9), "多重自選股");
    const std::string sFirst = "[1]多重自選股\r\n";
    EXPECT_EQ(sRead().substr(0, sFirst.size()), sFirst);
}

TEST_F(MultiListNamesTest, LineEndsBlanksAndTabsBeforeALineAreDropped) {
    vWrite("[1]電子\r\n  \t[2]金融\r\n[3]航運\n");
    EXPECT_EQ(sName(0), "電子");
    EXPECT_EQ(sName(1), "金融");
    EXPECT_EQ(sName(2), "航運");
}

TEST_F(MultiListNamesTest, ALineLongerThanFortyCharactersIsCutAndTheNextLineStillRead) {
    vWrite("[1]" + std::string(50, 'x') + "\r\n[2]second\r\n");
    EXPECT_EQ(sName(0), std::string(37, 'x'));   // 40 characters read, 3 of them "[1]"
    EXPECT_EQ(sName(1), "second");
}

TEST_F(MultiListNamesTest, AShortFileAnswersItsLastLineForAListPastIt) {
    vWrite("[1]one\r\n[2]two\r\n");
    char ac[64] = {};
    EXPECT_EQ(iGetMultiListName(ac, 5), 1);
    EXPECT_EQ(iGetMultiListName(ac, 12), 10);
}

TEST_F(MultiListNamesTest, TheWrittenLineIsCutToTwentyFourBytesWithoutSplittingABig5Character) {
    // "[1]" and eleven two-byte characters: 25 bytes; the cut keeps 23.
    const std::string s = "[1]" + std::string("\xA4\x40", 2) + std::string("\xA4\x41\xA4\x42\xA4\x43\xA4\x44\xA4\x45"
                                                                             "\xA4\x46\xA4\x47\xA4\x48\xA4\x49\xA4\x4A");
    ASSERT_EQ(s.size(), 25u);
    EXPECT_EQ(sMultiListLine(s).size(), 23u);
    EXPECT_EQ(sMultiListLine("[2]abc"), "[2]abc");
    EXPECT_EQ(sMultiListLine("[3]" + std::string(30, 'a')).size(), 24u);
}

TEST_F(MultiListNamesTest, WritingTheNamesReplacesTheFileWhole) {
    vWrite("[1]old\r\n");
    std::vector<std::string> v;
    for (int i = 0; i < 10; ++i) v.push_back("[" + std::to_string((i + 1) % 10) + "]n" + std::to_string(i));
    ASSERT_TRUE(bWriteMultiListNames(v));
    EXPECT_EQ(sName(0), "n0");
    EXPECT_EQ(sName(9), "n9");
    EXPECT_FALSE(std::filesystem::exists(sPath() + ".new"));
}

TEST_F(MultiListNamesTest, ASecondOpenOfTheFileIsRefusedWhileTheFirstHoldsIt) {
    C_TaskTextFile a, b;
    ASSERT_TRUE(a.bOpenTaskTextFile("MutiUser.txt", "w+"));
    EXPECT_FALSE(b.bOpenTaskTextFile("MutiUser.txt", "r"));
    a.vClose();
    EXPECT_TRUE(b.bOpenTaskTextFile("MutiUser.txt", "r"));
}

TEST_F(MultiListNamesTest, ThePortfolioDialogsReaderAnswersTheNameOrNothing) {
    vWrite("[1]電子\r\n[2]\r\n");
    C_MultiUserNames t;
    std::string s;
    EXPECT_EQ(t.iReadMutiUserName(s, 0), 0);
    EXPECT_EQ(s, "電子");
    EXPECT_EQ(t.iReadMutiUserName(s, 1), 1);
    EXPECT_EQ(s, "");
    EXPECT_EQ(t.iReadMutiUserName(s, 4), -1);
}

}  // namespace
