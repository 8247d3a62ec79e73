/*
 * Maps Windows names, with backslashes and in any letter case, onto files below a data root, and
 * checks the existence and folder questions asked with the same kind of names. The fixture builds
 * a fresh tree holding only system/config.dat, makes it the data root and removes it afterwards.
 * Two tests change the tree between questions about one name, so an earlier answer must not
 * outlive what it described. The last test covers names that come from outside, which must end
 * below the root or be refused.
 */
#include "platform/WinPath.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class WinPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = std::filesystem::path(N_TestSupport::sMakeTempFolder("twquote_path"));
        // Emptied first, since the cases count on names such as NOPE and NEWS being absent.
        fs::remove_all(m_root);
        fs::create_directories(m_root / "system");
        std::ofstream(m_root / "system" / "config.dat") << "x";
        N_Platform::vSetDataRoot(m_root.string());
    }
    void TearDown() override { fs::remove_all(m_root); }
    fs::path m_root;
};

TEST_F(WinPathTest, ResolvesWindowsNamesInAnyCase) {
    EXPECT_EQ((m_root / "system" / "config.dat").string(), N_Platform::sNativePath("SYSTEM\\CONFIG.DAT"));
    EXPECT_EQ((m_root / "system" / "config.dat").string(), N_Platform::sNativePath(".\\System\\Config.Dat"));
    EXPECT_TRUE(N_Platform::bPathExists("SYSTEM\\CONFIG.DAT"));
    // A missing tail keeps the case it was given, for creation.
    EXPECT_EQ((m_root / "system" / "NEW" / "A.DAT").string(), N_Platform::sNativePath("SYSTEM\\NEW\\A.DAT"));
}

TEST_F(WinPathTest, ExistenceFollowsTheResolvedName) {
    fs::create_directories(m_root / "His" / "Day");
    std::ofstream(m_root / "His" / "Day" / "2330") << "x";
    // The link's target does not exist, but the link itself does, and bPathExists counts that as
    // there; a check that follows links would say no.
    fs::create_symlink(m_root / "nowhere", m_root / "system" / "dangling");
    // The empty name stands for the root itself, and 2330\X is absent because 2330 is a file and
    // can hold nothing.
    struct { const char* pszName; bool bThere; } cases[] = {
        {"His\\Day\\2330", true},      {"HIS\\DAY\\2330", true},   {"his\\day\\", true},
        {".\\HIS\\.\\DAY\\2330", true}, {"HIS\\DAY\\2303", false}, {"HIS\\WEEK\\2330", false},
        {"HIS\\DAY\\2330\\X", false}, {"SYSTEM\\DANGLING", true},  {"system\\dangling", true},
        {"", true},                       {"NOPE", false},
    };
    for (auto c : cases) EXPECT_EQ(c.bThere, N_Platform::bPathExists(c.pszName)) << c.pszName;
    // A name found in another case, then gone, is gone; made again in
    // another case, it is there.
    fs::remove(m_root / "His" / "Day" / "2330");
    EXPECT_FALSE(N_Platform::bPathExists("HIS\\DAY\\2330"));
    std::ofstream(m_root / "His" / "Day" / "2330.a") << "x";
    fs::rename(m_root / "His" / "Day" / "2330.a", m_root / "His" / "Day" / "2330");
    EXPECT_TRUE(N_Platform::bPathExists("HIS\\DAY\\2330"));
}

TEST_F(WinPathTest, AFolderIsWhatTheNameLeadsToAfterItsLinks) {
    fs::create_directories(m_root / "His" / "Day");
    std::ofstream(m_root / "His" / "Day" / "2330") << "x";
    fs::create_symlink(m_root / "His" / "Day", m_root / "system" / "daylink");
    fs::create_symlink(m_root / "His" / "Day" / "2330", m_root / "system" / "filelink");
    fs::create_symlink(m_root / "nowhere", m_root / "system" / "dangling");
    // A link to a link: the folder question has to follow both steps to reach Day.
    fs::create_symlink(m_root / "system" / "daylink", m_root / "system" / "linktolink");
    // The dangling link, which bPathExists counts as there, is no folder, because here the end of
    // the link decides.
    struct { const char* pszName; bool bFolder; } cases[] = {
        {"His\\Day", true},          {"HIS\\DAY\\", true},          {".\\his\\.\\day", true},
        {"", true},                  {"SYSTEM", true},              {"His\\Day\\2330", false},
        {"HIS\\DAY\\2330", false},   {"system\\daylink", true},     {"SYSTEM\\DAYLINK\\", true},
        {"system\\linktolink", true}, {"system\\filelink", false},  {"system\\dangling", false},
        {"SYSTEM\\DANGLING", false}, {"NOPE", false},               {"His\\Day\\2330\\X", false},
        {"system\\daylink\\2330", false},
    };
    for (auto c : cases) EXPECT_EQ(c.bFolder, N_Platform::bIsFolder(c.pszName)) << c.pszName;
    // The same name as the thing under it changes.
    fs::remove(m_root / "His" / "Day" / "2330");
    fs::create_directories(m_root / "His" / "Day" / "2330");
    EXPECT_TRUE(N_Platform::bIsFolder("HIS\\DAY\\2330"));
    EXPECT_TRUE(N_Platform::bIsFolder("His\\Day\\2330"));
    // Only daylink is replaced, now leading to a file. linktolink is not touched, yet its answer
    // must change as well, because it goes through daylink.
    fs::remove(m_root / "system" / "daylink");
    fs::create_symlink(m_root / "system" / "config.dat", m_root / "system" / "daylink");
    EXPECT_FALSE(N_Platform::bIsFolder("system\\daylink"));
    EXPECT_FALSE(N_Platform::bIsFolder("system\\linktolink"));
}

TEST_F(WinPathTest, Big5TrailBackslashStaysInTheName) {
    // The second byte, 5C, is also the code of the backslash; taken as a separator it would split
    // the name into a folder B3 and a file .DAT.
    std::string name = "\xB3\x5C.DAT";  // "許.DAT"
    EXPECT_EQ((m_root / "system" / name).string(), N_Platform::sNativePath("SYSTEM\\" + name));
}

TEST_F(WinPathTest, OutsideNamesStayInsideTheRoot) {
    // A link inside the root that leads out of it: escape\passwd has neither ".." nor a leading
    // slash, so only following the link shows where it ends.
    fs::create_symlink("/etc", m_root / "escape");
    // The root itself is refused too: "", "." and "SYSTEM\.." all end there. NEWS\A.TXT passes
    // although nothing of that name exists, so a name for a new file is allowed.
    struct { const char* pszName; bool bOk; } cases[] = {
        {"SYSTEM\\CONFIG.DAT", true}, {"NEWS\\A.TXT", true},
        {"..\\etc\\passwd", false},   {"SYSTEM\\..\\..\\x", false},
        {"/etc/passwd", false},       {"\\etc\\passwd", false},
        {"C:\\WINDOWS\\X", false},    {"escape\\passwd", false},
        {"", false},                  {".", false},
        {".\\", false},               {"SYSTEM\\..", false},
        {".\\SYSTEM", true},
    };
    for (auto c : cases) {
        std::string native;
        EXPECT_EQ(c.bOk, N_Platform::bOutsidePath(c.pszName, native)) << c.pszName;
    }
}

}  // namespace
