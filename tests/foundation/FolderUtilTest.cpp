/*
 * Checks path splitting, building and deleting folder trees, sizes, searching, wildcard matching,
 * copying and atomic writing, mostly on real files below a temporary data root. Splitting and
 * matching are table-driven and need no disk. The other tests lay out files with the root
 * fixture's helpers, call the function with a backslash path, then look at the disk itself, so a
 * wrong return value and a wrong effect show separately. The last part makes temporaries named
 * after live and ended processes and checks which of them the cleanup takes.
 */
#include "foundation/FolderUtil.h"

#include "support/TempRootFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace {

namespace fs = std::filesystem;

// vParts holds the expected levels. A drive, "." or ".." stays joined to the first level, each
// later level keeps its leading backslash, and a trailing backslash is dropped.
struct T_PartsCase {
    const char* pszPath;
    std::vector<std::string> vParts;
};

class PathPartsCases : public ::testing::TestWithParam<T_PartsCase> {};

TEST_P(PathPartsCases, SplitsIntoLevels) {
    const auto& c = GetParam();
    C_PathParts parts(c.pszPath);
    EXPECT_EQ(parts.vParts(), c.vParts);
    // Joining the levels gives the path without its trailing backslash: "C:\A" and "\B" become
    // "C:\A\B".
    std::string joined;
    for (const auto& p : c.vParts) joined += p;
    EXPECT_EQ(parts.sJoinAll(), joined);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, PathPartsCases,
    ::testing::Values(T_PartsCase{"C:\\A\\B\\", {"C:\\A", "\\B"}}, T_PartsCase{".\\SYSTEM\\01\\", {".\\SYSTEM", "\\01"}},
                      T_PartsCase{"SYSTEM\\01", {"SYSTEM", "\\01"}}, T_PartsCase{"D:\\X", {"D:\\X"}},
                      T_PartsCase{"..\\UP\\X", {"..\\UP", "\\X"}}, T_PartsCase{"\\TOP\\X", {"\\TOP", "\\X"}},
                      T_PartsCase{"", {}}, T_PartsCase{":bad\\x", {}},
                      // "許" is B3 5C: its trail byte is no separator.
                      T_PartsCase{"\xB3\x5C\\A", {"\xB3\x5C", "\\A"}},
                      T_PartsCase{"A\\\xB3\x5C\\", {"A", "\\\xB3\x5C"}}));

class FolderUtilTest : public C_TempDataRoot {};

TEST_F(FolderUtilTest, MakeTreeCreatesEveryLevelOuterFirst) {
    EXPECT_FALSE(bMakeDirectoryTree(""));
    ASSERT_TRUE(bMakeDirectoryTree(".\\A\\B\\C\\"));
    EXPECT_TRUE(fs::is_directory(sAt("A/B/C")));
    C_PathParts parts(".\\A\\B\\C\\");
    ASSERT_EQ(parts.uCount(), 3u);
    // The index is inclusive: 0 gives the first level, 1 the first two. These prefixes are the
    // folders to make in turn, outer before inner.
    EXPECT_EQ(parts.sJoinFirst(0), ".\\A");
    EXPECT_EQ(parts.sJoinFirst(1), ".\\A\\B");
    // Existing levels in another case are used, not doubled.
    ASSERT_TRUE(bMakeDirectoryTree("a\\b\\D"));
    EXPECT_TRUE(fs::is_directory(sAt("A/B/D")));
    EXPECT_FALSE(fs::exists(sAt("a")));
    EXPECT_TRUE(bMakeDirectoryTree("A\\B")) << "an existing tree answers true";
    vWrite("FILE", "x");
    // A plain file in the place of a level cannot hold a subfolder, so the call fails.
    EXPECT_FALSE(bMakeDirectoryTree("FILE\\SUB"));
}

TEST_F(FolderUtilTest, PathExistsIgnoresTrailingBackslash) {
    fs::create_directories(sAt("SYSTEM/01"));
    EXPECT_TRUE(bPathExists("SYSTEM\\01"));
    EXPECT_TRUE(bPathExists("system\\01\\"));
    EXPECT_FALSE(bPathExists("SYSTEM\\02"));
    EXPECT_FALSE(bPathExists(""));
}

TEST_F(FolderUtilTest, DeleteTreeRemovesReadOnlyFilesAndKeepsLinkTargets) {
    vWrite("T/A/ro.txt", "r");
    vWrite("T/A/B/f.txt", "f");
    fs::permissions(sAt("T/A/ro.txt"), fs::perms::owner_read);
    // Removing an entry needs write permission on its folder, not on the file. Without root
    // rights, f.txt can go only after B has been made writable again.
    fs::permissions(sAt("T/A/B"), fs::perms::owner_read | fs::perms::owner_exec);
    vWrite("KEEP/precious.txt", "p");
    fs::create_directory_symlink(sAt("KEEP"), sAt("T/A/link"));
    // ro.txt and f.txt hold one byte each. The byte in KEEP, reachable through the link, is not
    // counted.
    EXPECT_EQ(i64DirectorySize("T"), 2) << "links are not followed";
    EXPECT_TRUE(bDeleteDirectoryTree("T\\"));
    EXPECT_FALSE(fs::exists(sAt("T")));
    // Deleting has to unlink the symlink itself; going through it would empty KEEP.
    EXPECT_EQ(sRead("KEEP/precious.txt"), "p");
    EXPECT_FALSE(bDeleteDirectoryTree("T"));
}

TEST_F(FolderUtilTest, RemoveDirectoryRecursiveOrOnlyEmpty) {
    vWrite("F/file", "x");
    // With false the call refuses a folder that holds anything and leaves its contents alone.
    EXPECT_FALSE(bRemoveDirectory("F\\", false));
    EXPECT_TRUE(fs::exists(sAt("F/file")));
    EXPECT_TRUE(bRemoveDirectory("F\\", true));
    EXPECT_FALSE(fs::exists(sAt("F")));
    fs::create_directories(sAt("E"));
    EXPECT_TRUE(bRemoveDirectory("E\\", false));
    EXPECT_FALSE(fs::exists(sAt("E")));
}

TEST_F(FolderUtilTest, DirectorySizeSumsAllLevels) {
    vWrite("S/a", std::string(10, 'a'));
    vWrite("S/X/b", std::string(20, 'b'));
    vWrite("S/X/Y/c", std::string(30, 'c'));
    EXPECT_EQ(i64DirectorySize("S"), 60);
    EXPECT_EQ(i64DirectorySize("S\\"), 60);
    EXPECT_EQ(i64DirectorySize("NONE"), 0);
}

TEST_F(FolderUtilTest, FileLengthAndStat) {
    vWrite("L.DAT", std::string(1234, 'l'));
    EXPECT_EQ(lFileLength("l.dat"), 1234);
    // A missing file answers 0, so the length alone does not show that a file exists; bFileStat
    // does.
    EXPECT_EQ(lFileLength("NONE.DAT"), 0);
    struct stat st;
    EXPECT_TRUE(bFileStat("L.DAT", st));
    EXPECT_EQ(st.st_size, 1234);
    EXPECT_FALSE(bFileStat("NONE.DAT", st));
}

TEST_F(FolderUtilTest, FdPrintfWritesAtMost255Characters) {
    int fd = ::open(sAt("P.TXT").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    C_FileDesc desc(fd);
    EXPECT_EQ(iFdPrintf(desc.iFd(), "%d-%s", 7, "x"), 3);
    // The result is the count of characters written, here the cut 255, not the 300 that printf
    // functions would report as the full length.
    EXPECT_EQ(iFdPrintf(desc.iFd(), "%s", std::string(300, 'z').c_str()), 255);
    EXPECT_TRUE(desc.bClose());
    EXPECT_EQ(desc.iFd(), -1);
    EXPECT_TRUE(desc.bClose()) << "closing a closed descriptor succeeds";
    EXPECT_EQ(sRead("P.TXT"), "7-x" + std::string(255, 'z'));
}

TEST_F(FolderUtilTest, FindFileListsMatchesThenCloses) {
    vWrite("LOG/20260101.LOG", "a");
    vWrite("LOG/20260102.log", "bb");
    vWrite("LOG/NOTE.TXT", "c");
    fs::create_directories(sAt("LOG/SUB"));
    C_FindFile find;
    std::vector<std::string> names;
    for (bool ok = find.bFindFirst("log\\*.LOG"); ok; ok = find.bFindNext()) names.push_back(find.sFileName());
    // Sorted first, as a folder lists its entries in no fixed order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"20260101.LOG", "20260102.log"}));
    EXPECT_FALSE(find.bOpen()) << "the end closes the search";
    // Closing a search that has already ended is allowed, and a further bFindNext just answers
    // false.
    find.vFindClose();
    EXPECT_FALSE(find.bFindNext());

    int folders = 0, all = 0;
    for (bool ok = find.bFindFirst("LOG\\*.*"); ok; ok = find.bFindNext()) {
        ++all;
        if (find.bIsFolder()) ++folders;
        if (find.sFileName() == "20260102.log") {
            EXPECT_EQ(find.tData().llSize, 2);
        }
    }
    // Three files, SUB, "." and ".." make 6; the last three of them are the folders.
    EXPECT_EQ(all, 6) << "*.* matches every name, '.' and '..' too";
    EXPECT_EQ(folders, 3);
    EXPECT_FALSE(find.bFindFirst("NONE\\*.*"));
}

// The creation time is the file's birth time (its last write where the file
// system keeps none), not the status-change time a later chmod moves.
TEST_F(FolderUtilTest, FindReportsTheBirthTimeAsTheCreationTime) {
    vWrite("LOG/OLD.LOG", "a");
    ::usleep(1100000);
    const struct timeval past[2] = {{946684800, 0}, {946684800, 0}};  // 2000-01-01
    ASSERT_EQ(::utimes(sAt("LOG/OLD.LOG").c_str(), past), 0);
    // utimes and chmod both set the status-change time to now. After the pause of 1.1 seconds this
    // differs from the birth time even in whole seconds, so the two cannot be mistaken for each
    // other below.
    ASSERT_EQ(::chmod(sAt("LOG/OLD.LOG").c_str(), 0600), 0);
    struct statx stx {};
    ASSERT_EQ(::statx(AT_FDCWD, sAt("LOG/OLD.LOG").c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &stx), 0);
    // Where statx reports no birth time, the expected value is the write time set above.
    const int64_t llBirth = (stx.stx_mask & STATX_BTIME) ? stx.stx_btime.tv_sec : 946684800;
    C_FindFile find;
    ASSERT_TRUE(find.bFindFirst("LOG\\OLD.LOG"));
    EXPECT_EQ(find.tData().llCreateTime, llBirth);
    EXPECT_NE(find.tData().llCreateTime, static_cast<int64_t>(stx.stx_ctime.tv_sec));
    EXPECT_EQ(find.tData().llWriteTime, 946684800);
}

struct T_WildCase {
    const char* pszPattern;
    const char* pszName;
    bool bMatch;
};

class WildcardCases : public ::testing::TestWithParam<T_WildCase> {};

TEST_P(WildcardCases, Matches) {
    EXPECT_EQ(bMatchWildcard(GetParam().pszPattern, GetParam().pszName), GetParam().bMatch)
        << GetParam().pszPattern << " vs " << GetParam().pszName;
}

// "A*B" on "AxxBxB" needs the star to reach past the first B. '?' must take exactly one character,
// so "KIVPRNT.EXE" fails. In the last case the trail bytes 5C and 7C are 0x20 apart, like the two
// cases of a letter, but they must not be folded together.
INSTANTIATE_TEST_SUITE_P(Patterns, WildcardCases,
                         ::testing::Values(T_WildCase{"*.*", "NODOT", true}, T_WildCase{"*.DAT", "a.dat", true},
                                           T_WildCase{"*.DAT", "a.dat.bak", false},
                                           T_WildCase{"KIVPRNT?.EXE", "KIVPRNT2.EXE", true},
                                           T_WildCase{"KIVPRNT?.EXE", "KIVPRNT.EXE", false},
                                           T_WildCase{"A*.*", "ABC", true}, T_WildCase{"A*B", "AxxBxB", true},
                                           // '?' takes a whole double-byte character.
                                           T_WildCase{"?.DAT", "\xB3\x5C.DAT", true},
                                           T_WildCase{"\xB3\x5C*", "\xB3\x7C", false}));

TEST_F(FolderUtilTest, CopyKeepsBytesAndTimes) {
    // The sizes lie at, just below and above a 60000-byte stretch, plus the empty file.
    for (size_t size : {size_t(0), size_t(59999), size_t(60000), size_t(150000)}) {
        std::string bytes(size, '\0');
        // The bytes differ from one stretch to the next: offset 0 holds 0 and offset 60000 holds
        // 161. A stretch repeated or swapped by the copy would show.
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 60000);
        vWrite("SRC.BIN", bytes);
        // The first entry is the access time, the second the write time.
        struct timespec times[2] = {{1000000000, 0}, {1234567890, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, sAt("SRC.BIN").c_str(), times, 0), 0);
        // Despite the b prefix, 0 means success and other values are error codes.
        ASSERT_EQ(bCopyFileKeepTime("SRC.BIN", "DST.BIN"), 0) << size;
        struct stat st;  // before reading the copy, which moves its access time
        ASSERT_EQ(::stat(sAt("DST.BIN").c_str(), &st), 0);
        EXPECT_EQ(sRead("DST.BIN"), bytes) << size;
        EXPECT_EQ(st.st_mtime, 1234567890) << size;
        EXPECT_EQ(st.st_atime, 1000000000) << size;
    }
}

TEST_F(FolderUtilTest, CopyErrorCodes) {
    vWrite("SRC.BIN", "abc");
    fs::create_directories(sAt("AFOLDER"));
    EXPECT_EQ(bCopyFileKeepTime(nullptr, "X"), 1);
    EXPECT_EQ(bCopyFileKeepTime("SRC.BIN", nullptr), 1);
    EXPECT_EQ(bCopyFileKeepTime("NONE.BIN", "DST.BIN"), 2);
    EXPECT_FALSE(bExists("DST.BIN"));
    // The codes tell the failures apart: 1 for a null name, 2 for a missing source, 4 for a source
    // that is a folder, 5 for a target that cannot be created.
    EXPECT_EQ(bCopyFileKeepTime("AFOLDER", "DST.BIN"), 4);
    EXPECT_EQ(bCopyFileKeepTime("SRC.BIN", "NODIR\\DST.BIN"), 5);
}

TEST_F(FolderUtilTest, AtomicWriteReplacesWholeAndKeepsMode) {
    vWrite("W.DAT", "old");
    ::chmod(sAt("W.DAT").c_str(), 0640);
    ASSERT_TRUE(bWriteFileAtomic("w.dat", "new bytes"));
    EXPECT_EQ(sRead("W.DAT"), "new bytes");
    EXPECT_FALSE(bExists("w.dat"));
    struct stat st;
    ::stat(sAt("W.DAT").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_FALSE(bWriteFileAtomic("NODIR\\W.DAT", "x"));
    // One entry in the root means that neither a second file in the other letter case nor a
    // temporary is left, after the failed write too.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_sRoot), {}), 1);
}

}  // namespace

namespace {

class LeftoverTemporaries : public C_TempDataRoot {};

// The pid of a process that has ended.
pid_t iEndedPid() {
    const pid_t p = ::fork();
    // _exit skips the exit handlers and stream flushing that the child inherited from the test
    // program.
    if (p == 0) ::_exit(0);
    // The child must be waited for: until then it stays in the process table as a zombie and its
    // pid still exists.
    int iStatus = 0;
    ::waitpid(p, &iStatus, 0);
    return p;
}

TEST_F(LeftoverTemporaries, OnlyTheTemporariesOfAProcessThatEndedGo) {
    const std::string sOwn = ".B.SET.tq" + std::to_string(::getpid()) + "_1";
    // The parent process is running while the test does, so its pid stands for another live
    // program.
    const std::string sLive = ".C.SET.tq" + std::to_string(::getppid()) + "_2";
    const std::string sEnded = std::to_string(iEndedPid());
    // A temporary's name is a dot, the file name, ".tq", the pid in digits, "_" and a serial. The
    // last cases each break one of these parts and must be kept.
    const struct {
        const char* pszWhat;
        std::string sRel;
        bool bGoes;
    } aCases[] = {
        {"a killed save's temporary", ".NQUOSCRN.SET.tq" + sEnded + "_3", true},
        {"one in a folder below", "SYSTEM/01/.CVS_EXT.DAT.tq" + sEnded + "_0", true},
        {"this process's own", sOwn, false},
        {"another running process's, in the middle of its save", sLive, false},
        {"the user's file", "NQUOSCRN.SET", false},
        {"no leading dot", "X.SET.tq12_2", false},
        {"no serial", ".X.SET.tq12_", false},
        {"no pid", ".X.SET.tq_4", false},
        {"a letter in the pid", ".X.SET.tq1a_4", false},
    };
    for (const auto& c : aCases) vWrite(c.sRel, "x");
    const std::vector<std::string> v = vRemoveLeftoverTemporaries();
    EXPECT_EQ(v.size(), 2u);
    for (const auto& c : aCases) EXPECT_EQ(bExists(c.sRel), !c.bGoes) << c.pszWhat;
}

}  // namespace
