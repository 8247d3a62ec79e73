#include "foundation/Crc16.h"
#include "foundation/ProgramFolders.h"

#include "support/FakeFolderEnvironment.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class ProgramFolders : public C_TempDataRoot {
protected:
    void SetUp() override {
        C_TempDataRoot::SetUp();
        vSetFolderEnvironment(&m_env);
        vSetProgramFolderPause(+[](uint32_t) {});
        vSetStationNumbers(T_StationNumbers{});
    }
    void TearDown() override {
        vSetFolderEnvironment(nullptr);
        vSetStationFileReadHook(nullptr);
        C_TempDataRoot::TearDown();
    }
    void vMkdir(const std::string& s) { std::filesystem::create_directories(sAt(s)); }
    C_FakeFolderEnvironment m_env;
};

const char* const kEight[] = {"SYSTEM", "XLOAN", "TWF", "GHR", "TICK", "HELP", "OTHER", "SUBS"};
const char* const kTrade[] = {"DEALQRY", "DEALDATA", "BKOFFICE"};

TEST_F(ProgramFolders, WithoutScreenFolderFailsAndCreatesNothing) {
    EXPECT_FALSE(bMakeProgramFolders());
    EXPECT_TRUE(std::filesystem::is_empty(m_sRoot));
}

TEST_F(ProgramFolders, WithoutDealSysMakesTheEightAndReportsTheMissingFolder) {
    vMkdir("SCREEN");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(bMakeProgramFolders());
    const std::string sErr = testing::internal::GetCapturedStderr();
    EXPECT_NE(sErr.find("\nCannot access DEALSYS\\ !!\n"), std::string::npos) << sErr;
    for (const char* p : kEight) EXPECT_TRUE(std::filesystem::is_directory(sAt(p))) << p;
    for (const char* p : kTrade) EXPECT_FALSE(bExists(p)) << p;
}

TEST_F(ProgramFolders, WithDealSysMakesTheTradeFoldersAndFindsExistingOnesInAnyCase) {
    vMkdir("screen");
    vMkdir("DealSys");
    vMkdir("system");
    EXPECT_TRUE(bMakeProgramFolders());
    for (const char* p : kTrade) EXPECT_TRUE(std::filesystem::is_directory(sAt(p))) << p;
    EXPECT_FALSE(bExists("SYSTEM")) << "the existing lower-case folder is used";
}

TEST_F(ProgramFolders, TaskFoldersOnePerWindowFromTwoWindows) {
    struct Case {
        int iWindows;
        bool bNetwork;
        std::vector<std::string> vExpected;
    };
    const Case cases[] = {
        {1, false, {}},
        {3, false, {"TASK/01", "TASK/02", "TASK/03"}},
        {2, true, {"AB12/TASK/01", "AB12/TASK/02"}},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(sAt("TASK"));
        std::filesystem::remove_all(sAt("AB12"));
        m_env.m_bNetwork = c.bNetwork;
        m_env.m_sNode = "AB12\\";
        vMakeTaskFolders(c.iWindows);
        for (const auto& s : c.vExpected) EXPECT_TRUE(std::filesystem::is_directory(sAt(s))) << s;
        if (c.vExpected.empty()) {
            EXPECT_FALSE(bExists("TASK"));
        }
        EXPECT_FALSE(bExists(c.bNetwork ? "AB12/TASK/03" : "TASK/04"));
        if (c.bNetwork) {
            EXPECT_FALSE(bExists("TASK"));
        }
    }
}

TEST_F(ProgramFolders, NodeFoldersTakeOverTheOldLayout) {
    m_env.m_bNetwork = true;
    m_env.m_sNode = "AB12\\";
    vWrite("SYSTEM/AB12/CONFIG.DAT", "old");
    vWrite("LINE/AB12/a.lin", "line");
    vMakeNodeFolders();
    EXPECT_EQ(sRead("AB12/SYSTEM/CONFIG.DAT"), "old");
    EXPECT_EQ(sRead("AB12/LINE/a.lin"), "line");
    EXPECT_FALSE(bExists("SYSTEM/AB12"));
    EXPECT_FALSE(bExists("LINE/AB12"));
    for (const char* p : {"AB12/QUICK", "AB12/BRKDEF"}) EXPECT_TRUE(std::filesystem::is_directory(sAt(p))) << p;
}

TEST_F(ProgramFolders, StationFileOfEveryLength) {
    struct Case {
        std::string sBytes;
        bool bFile;
        int iRead;
        T_StationNumbers t;
    };
    const Case cases[] = {
        {"", false, 0, {-1, -1, -1}},
        {std::string("\x05\x00", 2), true, 0, {-1, -1, -1}},
        {std::string("\x05\x00\x07\x00", 4), true, 2, {5, 7, -1}},
        {std::string("\x05\x00\x07\x00\x2C\x01", 6), true, 3, {5, 7, 300}},
        {std::string("\xFE\xFF\x07\x00\x00\x80", 6), true, 3, {-2, 7, -32768}},
    };
    static int s_iHook = 0;
    vSetStationFileReadHook(+[] { ++s_iHook; });
    for (const Case& c : cases) {
        std::filesystem::remove_all(sAt("SYSTEM"));
        if (c.bFile) vWrite("SYSTEM/USER_ID.DAT", c.sBytes);
        vSetStationNumbers({1, 2, 3});
        s_iHook = 0;
        EXPECT_EQ(iReadStationFile(), c.iRead) << c.sBytes.size();
        const T_StationNumbers t = tGetStationNumbers();
        EXPECT_EQ(t.nRack, c.t.nRack);
        EXPECT_EQ(t.nChannel, c.t.nChannel);
        EXPECT_EQ(t.nStation, c.t.nStation);
        EXPECT_EQ(s_iHook, c.iRead >= 2 ? 1 : 0);
    }
}

TEST_F(ProgramFolders, StationFileWriteReplacesItLittleEndian) {
    vMkdir("SYSTEM");
    vWrite("SYSTEM/USER_ID.DAT", "longer old content");
    vWriteStationFile();
    EXPECT_EQ(sRead("SYSTEM/USER_ID.DAT"), std::string(6, '\xFF'));
    vSetStationNumbers({0x0102, -2, 300});
    vWriteStationFile();
    EXPECT_EQ(sRead("SYSTEM/USER_ID.DAT"), std::string("\x02\x01\xFE\xFF\x2C\x01", 6));
    EXPECT_EQ(iReadStationFile(), 3);
    EXPECT_EQ(tGetStationNumbers().nStation, 300);
}

TEST_F(ProgramFolders, StationFileWriteWithoutSystemFolderWritesNothing) {
    vWriteStationFile();
    EXPECT_FALSE(bExists("SYSTEM"));
}

TEST(Crc16Arc, CatalogueValues) {
    struct Case {
        std::string s;
        uint16_t w;
    };
    const Case cases[] = {
        {"123456789", 0xBB3D},
        {"", 0},
        {"A", 0x30C0},
        {std::string("\x00", 1), 0},
        {std::string("\xFF\xFF", 2), 0xB001},
    };
    for (const Case& c : cases) EXPECT_EQ(wCrc16Arc(c.s.data(), static_cast<int>(c.s.size())), c.w) << c.s;
    EXPECT_EQ(wCrc16Arc(nullptr, 5), 0);
}

}  // namespace
