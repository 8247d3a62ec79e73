/*
 * Checks which path a file name gets under the screen, network and node settings, and which
 * folders are created while it is answered. Most tests run on a temporary data root with a fake
 * environment that vMode sets up. The answers are paths with backslashes, while sAt names the same
 * place in the real file system, so a test can compare the text and then look at the disk. The
 * extension cases at the end need neither.
 */
#include "foundation/AppFolders.h"

#include "support/FakeFolderEnvironment.h"
#include "support/TempRootFolder.h"
#include "platform/WinPath.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

class AppFoldersTest : public C_TempDataRoot {
protected:
    void SetUp() override {
        C_TempDataRoot::SetUp();
        vSetFolderEnvironment(&m_env);
        C_FakeFolderEnvironment::s_iScreen = 0;
    }
    void TearDown() override {
        vSetFolderEnvironment(nullptr);
        C_FakeFolderEnvironment::s_iScreen = 0;
        C_TempDataRoot::TearDown();
    }
    // iCurrent counts from 0 and the folders from 01, so current 1 means folder 02. The node
    // folder has an effect only with bNetwork true; tests pass it in other modes to show that it
    // is left out. The current screen is set for the calling thread only.
    void vMode(int iScreens, int iCurrent, bool bNetwork, const char* pszNode) {
        m_env.m_iScreens = iScreens;
        m_env.m_bNetwork = bNetwork;
        m_env.m_sNode = pszNode;
        C_FakeFolderEnvironment::s_iScreen = iCurrent;
    }
    C_FakeFolderEnvironment m_env;
};

struct T_TaskCase {
    int iScreens;
    int iCurrent;
    bool bNetwork;
    const char* pszFile;
    int iScreenArg;  // -1: sTaskFile, else sTaskFileOf with it
    const char* pszExpected;
};

class TaskFileCases : public AppFoldersTest, public ::testing::WithParamInterface<T_TaskCase> {};

TEST_P(TaskFileCases, PerScreenTaskFile) {
    const auto& c = GetParam();
    vMode(c.iScreens, c.iCurrent, c.bNetwork, "AB12\\");
    std::string got = c.iScreenArg == -1 ? sTaskFile(c.pszFile) : sTaskFileOf(c.pszFile, c.iScreenArg);
    EXPECT_EQ(got, c.pszExpected);
    // sTaskFile only puts the path together; whoever writes the file has to see that the folder
    // exists.
    EXPECT_FALSE(fs::exists(sAt("TASK"))) << "task folders are not created here";
}

// One screen uses SYSTEM, several use TASK with the screen's number, and network mode puts the
// node folder in front. USERPOP2.DAT is the exception and stays in the common SYSTEM folder even
// with a node or a given screen; its name is compared with case, so userpop2.dat goes the normal
// way. A negative screen such as -7 counts as 0 and gives TASK\01.
INSTANTIATE_TEST_SUITE_P(
    Modes, TaskFileCases,
    ::testing::Values(T_TaskCase{1, 0, false, "NQUOSCRN.SET", -1, "SYSTEM\\NQUOSCRN.SET"},
                      T_TaskCase{2, 1, false, "NQUOSCRN.SET", -1, "TASK\\02\\NQUOSCRN.SET"},
                      T_TaskCase{2, 1, true, "NQUOSCRN.SET", -1, "AB12\\TASK\\02\\NQUOSCRN.SET"},
                      T_TaskCase{1, 0, true, "NQUOSCRN.SET", -1, "AB12\\SYSTEM\\NQUOSCRN.SET"},
                      T_TaskCase{2, 1, true, "USERPOP2.DAT", -1, "SYSTEM\\USERPOP2.DAT"},
                      T_TaskCase{3, 2, false, "USERPOP2.DAT", 1, "SYSTEM\\USERPOP2.DAT"},
                      T_TaskCase{2, 1, false, "userpop2.dat", -1, "TASK\\02\\userpop2.dat"},
                      T_TaskCase{3, 2, false, "A.SET", 0, "TASK\\01\\A.SET"},
                      T_TaskCase{3, 2, false, "A.SET", -7, "TASK\\01\\A.SET"}));

TEST_F(AppFoldersTest, WindowSystemFileInNetworkModeCreatesNodeFolder) {
    vMode(1, 0, true, "AB12\\");
    EXPECT_EQ(sWindowSystemFile("SETTING.DAT"), "AB12\\SYSTEM\\01\\SETTING.DAT");
    EXPECT_TRUE(fs::is_directory(sAt("AB12/SYSTEM/01")));
    EXPECT_EQ(sWindowSystemFolderOf(-5), "AB12\\SYSTEM\\01\\");
    // The index is not held to the screen count: with one screen, 2 still gives folder 03 and
    // creates it.
    EXPECT_EQ(sWindowSystemFileOf("X.DAT", 2), "AB12\\SYSTEM\\03\\X.DAT");
    EXPECT_TRUE(fs::is_directory(sAt("AB12/SYSTEM/03")));
}

TEST_F(AppFoldersTest, RootAppliesOnlyWhereNamed) {
    // The second of two screens is current, so each 01 below shows a function that keeps to the
    // first window whatever the current one is.
    vMode(2, 1, true, "AB12\\");
    // The default layouts come from the data root even in network mode; the custom ones lie under
    // the node folder.
    EXPECT_EQ(sLayoutDefaultFile("L1"), ".\\LAYOUT\\DEFAULT\\L1");
    EXPECT_EQ(sLayoutCustomFile("L1"), "AB12\\LAYOUT\\CUSTOM\\L1");
    EXPECT_EQ(sSystemFolder(true), "AB12\\SYSTEM\\");
    EXPECT_EQ(sSystemFolder(false), ".\\SYSTEM\\");
    EXPECT_EQ(sFirstWindowFile("TELE.SET", false), ".\\SYSTEM\\01\\TELE.SET");
    EXPECT_EQ(sFirstWindowFile("TASKMSET.Dat", true), "AB12\\SYSTEM\\01\\TASKMSET.Dat");
    EXPECT_EQ(sTdqScreenFile(), "AB12\\SYSTEM\\01\\TDQSCRN.DAT");
    EXPECT_EQ(sFirstTaskFile("T.DAT"), "AB12\\TASK\\01\\T.DAT");
    EXPECT_EQ(sSystemFile("CONFIG.DAT"), "SYSTEM\\CONFIG.DAT");
    EXPECT_EQ(sScreenFile("K.16"), "SCREEN\\K.16");
    EXPECT_EQ(sTxtFilePath("SUB", "A.TXT"), "AB12\\TXT\\SUB\\A.TXT");
    EXPECT_TRUE(fs::is_directory(sAt("AB12/TXT")));
    // Only TXT itself is created; a caller that writes into SUB has to make that folder.
    EXPECT_FALSE(fs::exists(sAt("AB12/TXT/SUB")));
    bool ok = false;
    EXPECT_EQ(sBackupFolder(&ok), "AB12\\BACKUP\\");
    EXPECT_TRUE(ok);
    EXPECT_EQ(sUserStockBackupFolder(), "AB12\\BACKUP\\USERSTK\\");
    EXPECT_TRUE(fs::is_directory(sAt("AB12/BACKUP/USERSTK")));
    // Off the network ".\" takes the place of the node folder, and with a single screen the first
    // task file moves from TASK\01 to SYSTEM.
    vMode(1, 0, false, "AB12\\");
    EXPECT_EQ(sFirstTaskFile("T.DAT"), ".\\SYSTEM\\T.DAT");
    EXPECT_EQ(sWindowSystemFile("SETTING.DAT"), ".\\SYSTEM\\01\\SETTING.DAT");
    EXPECT_EQ(sTaskFolderPath(), ".\\TASK\\");
    EXPECT_TRUE(fs::is_directory(sAt("TASK")));
}

// The first screen's folder as each start finds it: made when missing,
// taken as it is in another case, and a file or a link in its place kept
// as it was, with the same path answered each time.
TEST_F(AppFoldersTest, FirstScreenFolderIsMadeOnlyWhereNothingStands) {
    struct T_Case {
        const char* pszWhat;
        std::function<void(const std::string&)> fnPut;  // under the root's SYSTEM
        const char* pszFolder;                           // the folder after, "" none
        const char* pszKept;                             // a name kept as it was, "" none
    };
    const std::vector<T_Case> vCases = {
        {"nothing", [](const std::string&) {}, "SYSTEM/01", ""},
        {"the folder", [](const std::string& s) { fs::create_directories(s + "/01"); }, "SYSTEM/01", ""},
        {"the folder in another case", [](const std::string& s) { fs::create_directories(s + "/01"); }, "system/01",
         ""},
        {"a file", [](const std::string& s) { std::ofstream(s + "/01") << "not a folder"; }, "", "SYSTEM/01"},
        {"a dangling link", [](const std::string& s) { fs::create_symlink(s + "/gone", s + "/01"); }, "",
         "SYSTEM/01"},
        {"a link to a folder",
         [](const std::string& s) {
             fs::create_directories(s + "/elsewhere");
             fs::create_directory_symlink(s + "/elsewhere", s + "/01");
         },
         "SYSTEM/elsewhere", "SYSTEM/01"},
    };
    vMode(1, 0, false, "");
    for (const T_Case& c : vCases) {
        SCOPED_TRACE(c.pszWhat);
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(sAt(""), ec)) fs::remove_all(e.path(), ec);
        // The expected folder also picks the setup: for "system/01" the parent is created in lower
        // case, and the lookup of SYSTEM has to find it.
        const bool bOtherCase = std::string(c.pszFolder) == "system/01";
        fs::create_directories(sAt(bOtherCase ? "system" : "SYSTEM"));
        c.fnPut(sAt(bOtherCase ? "system" : "SYSTEM"));
        // symlink_status looks at the link itself. A check that followed it would report a
        // dangling link as nothing there.
        const fs::file_status tKeptBefore = fs::symlink_status(*c.pszKept ? sAt(c.pszKept) : sAt("none"));
        // The second call meets whatever the first one left behind and must give the same answer.
        for (int iCall = 0; iCall < 2; ++iCall) {
            EXPECT_EQ(sFirstWindowFile("TELE.SET", false), ".\\SYSTEM\\01\\TELE.SET");
            EXPECT_EQ(sFirstWindowFolder(false), ".\\SYSTEM\\01\\");
        }
        if (*c.pszFolder) EXPECT_TRUE(fs::is_directory(sAt(c.pszFolder)));
        // No second folder beside one in another case.
        size_t uEntries = 0;
        for (const auto& e : fs::directory_iterator(sAt(""), ec)) (void)e, ++uEntries;
        // The single entry is SYSTEM or system; a second one would mean that the folder was made
        // again in the other case.
        EXPECT_EQ(uEntries, 1u);
        if (*c.pszKept) {
            EXPECT_EQ(fs::symlink_status(sAt(c.pszKept)).type(), tKeptBefore.type());
            // Only the plain file has bytes to compare; for the links the unchanged type is the
            // check.
            if (fs::is_regular_file(fs::symlink_status(sAt(c.pszKept)))) {
                std::ifstream f(sAt(c.pszKept));
                std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
                EXPECT_EQ(s, "not a folder");
            }
        }
    }
}

TEST_F(AppFoldersTest, FailedCreationIsReportedButPathAnswered) {
    vMode(1, 0, false, "");
    // A file under the folder's name makes the creation fail for any user, root included. ok
    // starts as true, so the false below must come from the call.
    vWrite("TXT", "a file where the folder should be");
    bool ok = true;
    EXPECT_EQ(sTxtFolder(&ok), ".\\TXT\\");
    EXPECT_FALSE(ok);
}

TEST_F(AppFoldersTest, CallingThreadChoosesItsScreenFolder) {
    vMode(2, 0, false, "");
    std::string fromScreen1;
    std::thread t([&] {
        // Each thread has its own screen number, so 1 set here does not reach the main thread,
        // which still gets folder 01 after the join.
        C_FakeFolderEnvironment::s_iScreen = 1;
        fromScreen1 = sWindowSystemFile("SETTING.DAT");
    });
    t.join();
    EXPECT_EQ(fromScreen1, ".\\SYSTEM\\02\\SETTING.DAT");
    EXPECT_EQ(sWindowSystemFile("SETTING.DAT"), ".\\SYSTEM\\01\\SETTING.DAT");
}

TEST_F(AppFoldersTest, Big5NameWithBackslashTrailByteStaysOneName) {
    vMode(1, 0, false, "");
    // The second byte of 許 in Big5 is 5C, the same as a backslash. Code that looks at single bytes
    // would take it for a separator and split the name into a folder B3 and a file ".DAT"; opening
    // the file shows that the path is also taken apart by whole characters.
    std::string path = sWindowSystemFile("許.DAT");  // B3 5C
    EXPECT_EQ(path, ".\\SYSTEM\\01\\\xB3\x5C.DAT");
    FILE* f = N_Platform::pOpenFile(path, "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(fs::exists(sAt("SYSTEM/01/\xB3\x5C.DAT")));
}

TEST_F(AppFoldersTest, FirstUseMakesTheFolderSet) {
    // The set is made once per process: look at a fresh one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child can hand back only its exit code, so the folder checks are folded into 0 or 1.
    // std::_Exit skips TearDown, which is why the child removes its root itself.
    EXPECT_EXIT(
        {
            vMode(3, 0, true, "N1\\");
            sWindowSystemFolder();
            bool ok = fs::is_directory(sAt("N1/SYSTEM/01")) && fs::is_directory(sAt("N1/SYSTEM/02")) &&
                      fs::is_directory(sAt("N1/SYSTEM/03")) && fs::is_directory(sAt("N1/LAYOUT/DEFAULT")) &&
                      fs::is_directory(sAt("N1/LAYOUT/CUSTOM"));
            std::error_code ec;
            fs::remove_all(m_sRoot, ec);
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

struct T_ExtCase {
    const char* pszPath;
    const char* pszExt;
    bool bHas;
};

class ExtensionCases : public ::testing::TestWithParam<T_ExtCase> {};

TEST_P(ExtensionCases, HasExtension) {
    const auto& c = GetParam();
    // Streaming a null char pointer is undefined, hence the word in its place.
    EXPECT_EQ(bHasExtension(c.pszPath, c.pszExt), c.bHas) << (c.pszPath ? c.pszPath : "null");
}

// The extension is given without its dot and compared without case. The dot must stand directly
// before it, so "ADAT" fails and so does "AT" for "A.DAT", and a name must stand before the dot,
// so ".DAT" has no extension. Null on either side answers false.
INSTANTIATE_TEST_SUITE_P(Cases, ExtensionCases,
                         ::testing::Values(T_ExtCase{"A.DAT", "dat", true}, T_ExtCase{".DAT", "DAT", false},
                                           T_ExtCase{"ADAT", "DAT", false}, T_ExtCase{"X\\A.set", "SET", true},
                                           T_ExtCase{"A.DAT", "AT", false}, T_ExtCase{nullptr, "DAT", false},
                                           T_ExtCase{"A.DAT", nullptr, false}));

}  // namespace
