// The registry of process-wide objects: build order, reverse release, the
// folders made at start in a fresh data root, and the shared ranking table.
#include "shell/ProcessObjects.h"

#include "ShellDataRoot.h"
#include "foundation/IniKeeper.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

// The second vBuildAll must add nothing to the log, and after the release vBuilt is empty.
TEST(ProcessObjectsTest, StepsBuildInOrderOnceAndReleaseInReverse) {
    C_ProcessObjects r;
    std::string sLog;
    // psz is captured by value because the steps run after the loop has ended; sLog is captured by
    // reference so that all steps write to one log.
    for (const char* psz : {"a", "b", "c"})
        r.vAdd(psz, [&sLog, psz] { sLog += std::string("+") + psz; }, [&sLog, psz] { sLog += std::string("-") + psz; });
    // A step may come without a release. It still counts as built, but leaves no mark in the log
    // on the way back.
    r.vAdd("no release", [&sLog] { sLog += "+n"; });
    r.vBuildAll();
    r.vBuildAll();
    EXPECT_EQ(sLog, "+a+b+c+n") << "each object is built once";
    EXPECT_EQ(r.vBuilt(), (std::vector<std::string>{"a", "b", "c", "no release"}));
    r.vReleaseAll();
    EXPECT_EQ(sLog, "+a+b+c+n-c-b-a");
    EXPECT_TRUE(r.vBuilt().empty());
}

class ShellObjectsTest : public ::testing::Test {
protected:
    void SetUp() override { m_root.SetUp(); }
    void TearDown() override { m_root.TearDown(); }
    C_ShellDataRoot m_root;
};

TEST_F(ShellObjectsTest, AFreshFolderGetsTheStartFoldersFirst) {
    C_ProcessObjects r;
    vAddShellProcessObjects(r);
    // The keeper is process-wide and may exist already, so the state after the release is compared
    // with this one and not with null.
    const bool bKeeperBefore = pIniKeeper() != nullptr;
    r.vBuildAll();
    for (const char* psz : {"DATA", "MIN5N", "MIN1N", "JP", "PQL"})
        EXPECT_TRUE(std::filesystem::is_directory(m_root.sAt(psz))) << psz;
    // The folder names carry their trailing backslash.
    EXPECT_EQ(rStartFolder(0).sFolder, "DATA\\");
    EXPECT_EQ(rStartFolder(3).sFolder, "JP\\");
    EXPECT_EQ(rStartFolder(3).sExtension, ".JP");
    EXPECT_NE(pIniKeeper(), nullptr) << "the INI keeper exists before start-up";
    r.vReleaseAll();
    EXPECT_EQ(pIniKeeper() != nullptr, bKeeperBefore) << "released at exit unless another part made it";
}

TEST(RankingColumnsTest, TwentyFiveColumnsWithDatabaseFieldsInFourOfThem) {
    std::vector<int> vWithField;
    for (int i = 0; i < kRankingColumnCount; ++i)
        if (*kRankingColumns[i].pszField) vWithField.push_back(i);
    EXPECT_EQ(vWithField, (std::vector<int>{2, 7, 8, 9}));
    EXPECT_STREQ(kRankingColumns[21].pszHeader, "自由現金,流量(百萬)");
    EXPECT_STREQ(kRankingTitlePairs[9].pszWithUnit, "股本(億)");
}

}  // namespace
