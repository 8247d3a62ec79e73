// The clean-up of old day folders in the shared tick path: only real
// folders named by a valid MMDD that no kept date names go; never today's,
// never through a link, never another name; nothing with six folders or
// without any kept date.
#include "platform/WinPath.h"
#include "tickfile/OldTickFolders.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using NTick::NKernel::iDayFolderDate;
using NTick::NKernel::iDeleteOldTickFolders;

namespace {

class OldTickFolders : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        fs::create_directories(m_sRoot + "/TICK");
        fs::create_directories(m_sRoot + "/outside");
        // Stands outside the tick path as the witness: it would be lost if the clean-up followed
        // the link 0103 to this folder.
        std::ofstream(m_sRoot + "/outside/keep.bin") << "x";
    }
    void TearDown() override {
        vRemoveRoot();
    }
    void vFolder(const std::string& s) {
        fs::create_directories(m_sRoot + "/TICK/" + s);
        // The file keeps the folder from being empty, so a removal that only takes empty folders
        // would fail here.
        std::ofstream(m_sRoot + "/TICK/" + s + "/Route.tck") << "ticks";
    }
    // symlink_status looks at the link itself, so 0103 counts as present by its own entry and not
    // by its target.
    bool bHas(const std::string& s) { return fs::exists(fs::symlink_status(m_sRoot + "/TICK/" + s)); }
};

TEST(DayFolderDate, TakesExactlyFourDigitsOfAValidMonthAndDay) {
    struct T_Case {
        const char* psz;
        int32_t iDate;
    };
    // No year is given, so 0229 passes while 0230 does not; 0100 fails on day 0 and 03160 on its
    // fifth digit.
    for (const T_Case& c : {T_Case{"0316", 316}, T_Case{"1231", 1231}, T_Case{"0229", 229}, T_Case{"0230", -1},
                            T_Case{"1301", -1}, T_Case{"0100", -1}, T_Case{"abcd", -1}, T_Case{"03160", -1},
                            T_Case{"316", -1}, T_Case{"03a6", -1}})
        EXPECT_EQ(iDayFolderDate(c.psz), c.iDate) << c.psz;
}

TEST_F(OldTickFolders, DeleteOnlyUnnamedDayFoldersNeverTodayNorLinksNorOtherNames) {
    // Only five of these are real folders with a valid date, yet two are deleted, so the limit of
    // six counts other entries too.
    for (const char* s : {"0316", "0313", "0101", "0102", "0317", "abcd", "1332"}) vFolder(s);
    fs::create_directory_symlink(m_sRoot + "/outside", m_sRoot + "/TICK/0103");
    EXPECT_EQ(iDeleteOldTickFolders(".\\TICK", {316, 313}, 317), 2);
    for (const char* s : {"0316", "0313", "0317", "abcd", "1332", "0103"}) EXPECT_TRUE(bHas(s)) << s;
    EXPECT_FALSE(bHas("0101"));
    EXPECT_FALSE(bHas("0102"));
    EXPECT_TRUE(fs::exists(m_sRoot + "/outside/keep.bin"));
}

TEST_F(OldTickFolders, SixFoldersOrNoKeptDateDeleteNothing) {
    for (const char* s : {"0101", "0102", "0103", "0104", "0105", "0106"}) vFolder(s);
    EXPECT_EQ(iDeleteOldTickFolders(".\\TICK", {316}, 317), 0);
    // The seventh folder comes first, so the zero below is due to the empty list and not to the
    // count.
    vFolder("0107");
    EXPECT_EQ(iDeleteOldTickFolders(".\\TICK", {}, 317), 0);
    EXPECT_TRUE(bHas("0101"));
    EXPECT_EQ(iDeleteOldTickFolders(".\\TICK", {316}, 317), 7);
}

}  // namespace
