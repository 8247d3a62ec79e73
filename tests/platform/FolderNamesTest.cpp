// The case-insensitive folder lookup behind the path layer: it answers what
// a scan of the folder answers (exact name, another case, none, two
// spellings, Big5 names), also after files are created, removed and renamed
// behind its back and after the folder itself is replaced, and it reads a
// folder once while files are created in it one after another.
#include "platform/FolderNames.h"
#include "platform/WinPath.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class FolderNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = std::filesystem::path(N_TestSupport::sMakeTempFolder("twquote_names"));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "his");
    }
    void TearDown() override { fs::remove_all(m_root); }
    void vTouch(const std::string& sName) { std::ofstream(m_root / "his" / sName) << "x"; }
    // The lookup's answer, checked against a scan of the folder.
    std::string sFound(const std::string& sName) {
        const std::string sFolder = (m_root / "his").string();
        std::string a, b;
        const bool bA = N_Platform::bFindFolderEntryNoCase(sFolder, sName, a);
        const bool bB = N_Platform::bScanFolderEntryNoCase(sFolder, sName, b);
        EXPECT_EQ(bA, bB) << sName;
        EXPECT_EQ(a, b) << sName;
        return bA ? a : std::string("-");
    }
    fs::path m_root;
};

TEST_F(FolderNamesTest, AnswersAsAScanOfTheFolderDoes) {
    vTouch("config.dat");
    vTouch("\xB3\x5C.dat");  // "許.dat": a trail byte that is '\'
    vTouch("\xA4\x61.DAT");  // a trail byte that is 'a'
    struct {
        const char* pszName;
        const char* pszFound;
    } aCases[] = {
        {"config.dat", "config.dat"},       {"CONFIG.DAT", "config.dat"}, {"Config.Dat", "config.dat"},
        {"CONFIG.DA", "-"},                 {"NEW.DAT", "-"},             {"\xB3\x5C.DAT", "\xB3\x5C.dat"},
        {"\xA4\x41.DAT", "-"},              {"\xA4\x61.dat", "\xA4\x61.DAT"},
    };
    for (int iRound = 0; iRound < 2; ++iRound)
        for (const auto& c : aCases) EXPECT_EQ(sFound(c.pszName), c.pszFound) << c.pszName << ", round " << iRound;
}

TEST_F(FolderNamesTest, FollowsTheFolderChangingBehindItsBack) {
    EXPECT_EQ(sFound("A.DAT"), "-");
    vTouch("a.dat");
    EXPECT_EQ(sFound("A.DAT"), "a.dat") << "a file created after the folder was read";
    fs::rename(m_root / "his" / "a.dat", m_root / "his" / "b.dat");
    EXPECT_EQ(sFound("A.DAT"), "-");
    EXPECT_EQ(sFound("B.DAT"), "b.dat") << "a rename";
    fs::rename(m_root / "his" / "b.dat", m_root / "b.dat");
    EXPECT_EQ(sFound("B.DAT"), "-") << "moved out of the folder";
    fs::rename(m_root / "b.dat", m_root / "his" / "Bb.dat");
    EXPECT_EQ(sFound("BB.DAT"), "Bb.dat") << "moved in";
    // Two spellings of one name: the exact one, else the one a scan gives.
    vTouch("c.dat");
    vTouch("C.DAT");
    EXPECT_EQ(sFound("C.DAT"), "C.DAT");
    EXPECT_EQ(sFound("c.dat"), "c.dat");
    sFound("c.Dat");
    fs::remove(m_root / "his" / "C.DAT");
    EXPECT_EQ(sFound("C.DAT"), "c.dat");
    fs::remove(m_root / "his" / "c.dat");
    EXPECT_EQ(sFound("C.DAT"), "-");
    fs::create_directory(m_root / "his" / "Day");
    EXPECT_EQ(sFound("DAY"), "Day") << "a folder made in it";
    // The folder itself replaced by another of the same path.
    fs::rename(m_root / "his", m_root / "old");
    EXPECT_EQ(sFound("BB.DAT"), "-");
    fs::create_directory(m_root / "his");
    vTouch("bB.DAT");
    EXPECT_EQ(sFound("BB.DAT"), "bB.DAT");
    fs::remove_all(m_root / "his");
    fs::rename(m_root / "old", m_root / "his");
    EXPECT_EQ(sFound("BB.DAT"), "Bb.dat");
}

// Writing a thousand new files into a folder of two thousand, each looked up
// first as the path layer does, reads the folder's listing once, not once
// per file; and every one of them is found again in another case.
TEST_F(FolderNamesTest, NewFilesInAFullFolderDoNotReadItAgain) {
    for (int i = 0; i < 2000; ++i) vTouch("OLD" + std::to_string(i) + ".DAT");
    const long long llBefore = N_Platform::llFolderReads();
    const std::string sRoot = N_Platform::sDataRoot();
    N_Platform::vSetDataRoot(m_root.string());
    for (int i = 0; i < 1000; ++i) {
        const std::string sName = "HIS\\N" + std::to_string(i) + ".DAT";
        const std::string sPath = N_Platform::sNativePath(sName);
        ASSERT_EQ(sPath, (m_root / "his" / ("N" + std::to_string(i) + ".DAT")).string());
        FILE* f = std::fopen(sPath.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    EXPECT_LE(N_Platform::llFolderReads() - llBefore, 2);
    for (int i = 0; i < 1000; i += 97)
        EXPECT_EQ(N_Platform::sNativePath("his\\n" + std::to_string(i) + ".dat"),
                  (m_root / "his" / ("N" + std::to_string(i) + ".DAT")).string());
    EXPECT_EQ(sFound("OLD1999.dat"), "OLD1999.DAT");
    N_Platform::vSetDataRoot(sRoot);
}

}  // namespace
