#include "foundation/WholeFile.h"
#include "platform/WinPath.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class WholeFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = fs::path(N_TestSupport::sMakeTempFolder("twquote_whole"));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "System" / "01");
        N_Platform::vSetDataRoot(m_root.string());
    }
    void TearDown() override { fs::remove_all(m_root); }
    void vWrite(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }
    fs::path m_root;
};

// What a program path reads as is what its native file reads as, whatever
// stands in the file's place: a file, nothing, a folder, a link to either,
// a dangling link, a pipe (answered without waiting for a writer).
TEST_F(WholeFileTest, AProgramPathReadsAsWhatStandsInItsPlace) {
    const fs::path dir = m_root / "System" / "01";
    vWrite(dir / "TELE.SET", std::string("set\0bytes", 9));
    vWrite(dir / "empty.dat", "");
    fs::create_directories(dir / "FOLDER.SET");
    fs::create_symlink(dir / "TELE.SET", dir / "link.set");
    fs::create_symlink(dir / "FOLDER.SET", dir / "linkdir.set");
    fs::create_symlink(dir / "nowhere", dir / "dangling.set");
    fs::create_symlink(dir / "link.set", dir / "linklink.set");
    ASSERT_EQ(0, ::mkfifo((dir / "PIPE.SET").c_str(), 0600));
    struct {
        const char* pszPath;
        E_FileRead e;
        std::string sBytes;
    } cases[] = {
        {"SYSTEM\\01\\TELE.SET", E_FileRead::kRead, std::string("set\0bytes", 9)},
        {"system\\01\\tele.set", E_FileRead::kRead, std::string("set\0bytes", 9)},
        {".\\System\\.\\01\\TELE.SET", E_FileRead::kRead, std::string("set\0bytes", 9)},
        {"System\\01\\empty.dat", E_FileRead::kRead, ""},
        {"System\\01\\NONE.SET", E_FileRead::kMissing, ""},
        {"System\\01\\TELE.SET\\X", E_FileRead::kMissing, ""},
        {"System\\01\\FOLDER.SET", E_FileRead::kNotRegular, ""},
        {"System\\01\\folder.set", E_FileRead::kNotRegular, ""},
        {"System\\01\\link.set", E_FileRead::kRead, std::string("set\0bytes", 9)},
        {"System\\01\\LINK.SET", E_FileRead::kRead, std::string("set\0bytes", 9)},
        {"System\\01\\linklink.set", E_FileRead::kRead, std::string("set\0bytes", 9)},
        {"System\\01\\linkdir.set", E_FileRead::kNotRegular, ""},
        {"System\\01\\dangling.set", E_FileRead::kMissing, ""},
        {"System\\01\\PIPE.SET", E_FileRead::kNotRegular, ""},
        {"System\\01", E_FileRead::kNotRegular, ""},
    };
    for (const auto& c : cases) {
        std::string sBytes = "left over";
        EXPECT_EQ(c.e, eReadWholeFile(c.pszPath, sBytes)) << c.pszPath;
        EXPECT_EQ(c.sBytes, sBytes) << c.pszPath;
        std::string sNativeBytes = "left over";
        EXPECT_EQ(c.e, eReadWholeNative(N_Platform::sNativePath(c.pszPath), sNativeBytes)) << c.pszPath;
        EXPECT_EQ(c.sBytes, sNativeBytes) << c.pszPath;
    }
    // The same name as what stands there changes: a file for the folder
    // (the link to it now leads to a file), the link that led to the file
    // turned to that link, the file grown.
    fs::remove(dir / "FOLDER.SET");
    vWrite(dir / "FOLDER.SET", "now a file");
    fs::remove(dir / "link.set");
    fs::create_symlink(dir / "linkdir.set", dir / "link.set");
    vWrite(dir / "TELE.SET", std::string(100000, 'x'));
    std::string s;
    EXPECT_EQ(E_FileRead::kRead, eReadWholeFile("SYSTEM\\01\\FOLDER.SET", s));
    EXPECT_EQ("now a file", s);
    EXPECT_EQ(E_FileRead::kRead, eReadWholeFile("SYSTEM\\01\\LINK.SET", s));
    EXPECT_EQ("now a file", s);
    fs::remove(dir / "FOLDER.SET");
    EXPECT_EQ(E_FileRead::kMissing, eReadWholeFile("SYSTEM\\01\\LINK.SET", s));
    EXPECT_EQ(E_FileRead::kMissing, eReadWholeFile("SYSTEM\\01\\FOLDER.SET", s));
    EXPECT_EQ(E_FileRead::kRead, eReadWholeFile("SYSTEM\\01\\TELE.SET", s));
    EXPECT_EQ(std::string(100000, 'x'), s);
}

}  // namespace
