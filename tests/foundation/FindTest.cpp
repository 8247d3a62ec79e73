/*
 * Checks folder creation, path lookup and wildcard search on real files below a temporary data
 * root. Paths go in with backslashes and in varying letter case, and the results are checked
 * directly on disk through m_root. The last test runs the two search classes over one folder and
 * compares the records they fill, name by name.
 */
#include "foundation/Find.h"
#include "foundation/FolderUtil.h"

#include "support/TempRootFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

class FindTest : public C_TempDataRoot {
protected:
    // The base SetUp has to come first, since m_root is copied from the m_sRoot it leaves.
    void SetUp() override {
        C_TempDataRoot::SetUp();
        m_root = m_sRoot;
    }
    void vTouch(const fs::path& p) {
        FILE* f = std::fopen(p.c_str(), "wb");
        // A failed ASSERT here leaves only vTouch; the calling test goes on with the failure
        // recorded.
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    fs::path m_root;
};

}  // namespace

// The last component counts as a file name, so TICK.DAT is not made.
TEST_F(FindTest, MakeFolderPathCreatesTheFoldersButNotTheFile) {
    ASSERT_TRUE(bMakeFolderPath("DATA\\2024\\TICK.DAT"));
    EXPECT_TRUE(fs::is_directory(m_root / "DATA"));
    EXPECT_TRUE(fs::is_directory(m_root / "DATA" / "2024"));
    EXPECT_FALSE(fs::exists(m_root / "DATA" / "2024" / "TICK.DAT"));
    // Existing folders in another letter case are used, not doubled.
    ASSERT_TRUE(bMakeFolderPath("data\\2024\\NEW\\X.DAT"));
    EXPECT_TRUE(fs::is_directory(m_root / "DATA" / "2024" / "NEW"));
    EXPECT_FALSE(fs::exists(m_root / "data"));
}

TEST_F(FindTest, ADrivePrefixIsNeverCreated) {
    ASSERT_TRUE(bMakeFolderPath("D:\\KIV\\A.TXT"));
    EXPECT_TRUE(fs::is_directory(m_root / "KIV"));
    EXPECT_FALSE(fs::exists(m_root / "D:"));
    // With the drive prefix and the file name taken off no folder is left to make, and that still
    // counts as success.
    ASSERT_TRUE(bMakeFolderPath("D:\\B.TXT"));
    EXPECT_FALSE(fs::exists(m_root / "D:"));
}

TEST_F(FindTest, AFileInTheWayFails) {
    vTouch(m_root / "FILE");
    EXPECT_FALSE(bMakeFolderPath("FILE\\SUB\\A.TXT"));
    EXPECT_FALSE(fs::exists(m_root / "FILE" / "SUB"));
}

TEST_F(FindTest, FoldersWithBig5NamesWhoseTrailByteIsABackslash) {
    // In Big5 the two characters are B3 5C and A5 5C. A byte-wise split at 5C would cut the name
    // inside a character.
    ASSERT_TRUE(bMakeFolderPath("許功\\A.TXT"));
    EXPECT_TRUE(fs::is_directory(m_root / "許功"));
}

TEST_F(FindTest, PathFoundReportsFoldersAndFiles) {
    fs::create_directories(m_root / "SUB");
    vTouch(m_root / "SUB" / "A.TXT");
    uint32_t attr = 0;
    ASSERT_TRUE(bPathFound("SUB", &attr));
    EXPECT_TRUE(attr & FIND_ATTRIB_SUBDIR);
    ASSERT_TRUE(bPathFound("SUB\\", &attr));
    ASSERT_TRUE(bPathFound("sub\\a.txt", &attr));
    EXPECT_FALSE(attr & FIND_ATTRIB_SUBDIR);
    ::chmod((m_root / "SUB" / "A.TXT").c_str(), 0444);
    // Mode 0444 has no write bit, which is reported as the read-only attribute.
    ASSERT_TRUE(bPathFound("SUB\\A.TXT", &attr));
    EXPECT_TRUE(attr & FIND_ATTRIB_READONLY);
    EXPECT_FALSE(bPathFound("SUB\\NONE.TXT", &attr));
}

TEST_F(FindTest, FindWalksMatchingNamesWithoutRegardToCase) {
    fs::create_directories(m_root / "D");
    for (const char* n : {"a.txt", "B.TXT", "c.dat"}) vTouch(m_root / "D" / n);
    auto names = [](const std::string& sPattern) {
        // A set makes the comparison independent of the order in which the folder yields its
        // names.
        std::set<std::string> s;
        W_Find f;
        for (bool b = f.bFindFirst(sPattern); b; b = f.bFindNext()) s.insert(f.rData().sName);
        return s;
    };
    EXPECT_EQ(names("D\\*.TXT"), (std::set<std::string>{"a.txt", "B.TXT"}));
    std::set<std::string> all = names("D\\*.*");
    // Only membership is tested, because *.* may yield further entries such as the folder's own.
    EXPECT_TRUE(all.count("c.dat") && all.count("a.txt") && all.count("B.TXT"));
    EXPECT_TRUE(names("D\\*.zip").empty());
    EXPECT_TRUE(names("NOFOLDER\\*.*").empty());
}

// Both searches fill the one find record (a program may link and include
// both): for the same folder they agree on every name, size, write time and
// the folder bit, which both set as 0x10.
TEST_F(FindTest, BothSearchesFillTheSameRecordAlike) {
    fs::create_directories(m_root / "E" / "SUB");
    vTouch(m_root / "E" / "a.txt");
    {
        FILE* f = std::fopen((m_root / "E" / "b.dat").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("12345", f);
        std::fclose(f);
    }
    std::map<std::string, T_FindData> byFind, byFindFile;
    W_Find w;
    // Each record is copied into the map, as the search moves on to the next entry with bFindNext.
    for (bool b = w.bFindFirst("E\\*.*"); b; b = w.bFindNext()) byFind[w.rData().sName] = w.rData();
    C_FindFile c;
    for (bool b = c.bFindFirst("E\\*.*"); b; b = c.bFindNext()) byFindFile[c.tData().sName] = c.tData();
    for (const char* n : {"a.txt", "b.dat", "SUB"}) {
        SCOPED_TRACE(n);
        // The presence checks come before operator[], which would otherwise insert an empty record
        // and compare that.
        ASSERT_TRUE(byFind.count(n));
        ASSERT_TRUE(byFindFile.count(n));
        const T_FindData& a = byFind[n];
        const T_FindData& b = byFindFile[n];
        EXPECT_EQ(a.dwAttributes & FIND_ATTRIB_SUBDIR, b.dwAttributes & kFindFolder);
        EXPECT_EQ(a.llWriteTime, b.llWriteTime);
        // Sizes are compared for files only; a folder's size is left open.
        if (!(b.dwAttributes & kFindFolder)) EXPECT_EQ(a.llSize, b.llSize);
    }
    EXPECT_EQ(byFind["b.dat"].llSize, 5);
    EXPECT_TRUE(byFindFile["SUB"].dwAttributes & kFindFolder);
}
