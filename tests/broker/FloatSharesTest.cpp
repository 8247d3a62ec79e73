// FLOATSTK.DAT: the table of the listed and OTC rows, the file's values,
// the estimates for what it lacks, and a damaged file replaced.
#include "BrokerFixture.h"
#include "support/StatTableFixture.h"

#include "broker/FloatShares.h"
#include "foundation/AppFolders.h"
#include "platform/WinPath.h"

#include <atomic>
#include <cstring>
#include <thread>

namespace {

std::string sRecord(const char* pszCode, int32_t l) {
    T_FloatShareRecord r;
    std::strncpy(r.szCode, pszCode, 5);
    std::memcpy(r.abShares, &l, 4);
    return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

class FloatSharesTest : public C_BrokerTest {
protected:
    void SetUp() override {
        C_BrokerTest::SetUp();
        stattest::vInstallNames({{0, 1, "1101", "台泥"}, {0, 2, "2330", "台積電"}, {1, 3, "6488", "環球晶"},
                                 {2, 4, "03001P", "權證"}});
    }
    void TearDown() override {
        vFreeFloatShares();
        stattest::vDropNames();
        C_BrokerTest::TearDown();
    }
    std::string sPath() const { return N_Platform::sNativePath(sSystemFile("FLOATSTK.DAT")); }
    std::string sFile() const {
        std::ifstream in(sPath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void vPut(const std::string& s) const {
        std::filesystem::create_directories(std::filesystem::path(sPath()).parent_path());
        std::ofstream(sPath(), std::ios::binary | std::ios::trunc) << s;
    }
};

TEST_F(FloatSharesTest, TheFilesValuesAreTakenAndWhatItLacksIsEstimatedAndWrittenBack) {
    EXPECT_EQ(iGetFloatShares("2330"), 0);   // not built yet
    vPut(sRecord("2330", 25930380) + sRecord("9999", 7));
    ASSERT_TRUE(bLoadFloatShares());
    EXPECT_EQ(iGetFloatShares("2330"), 25930380);
    EXPECT_EQ(iGetFloatShares("1101"), 0);   // estimated without a capital table
    EXPECT_EQ(iGetFloatShares("6488"), 0);
    EXPECT_EQ(iGetFloatShares("03001P"), 0);   // warrants are not in the table
    EXPECT_EQ(iGetFloatShares(""), 0);
    // The table is written back whole, listed rows first, then OTC.
    EXPECT_EQ(sFile(), sRecord("1101", 0) + sRecord("2330", 25930380) + sRecord("6488", 0));
    // A complete file is left as it is.
    const std::string sWhole = sRecord("6488", 3) + sRecord("2330", 2) + sRecord("1101", 1);
    vPut(sWhole);
    ASSERT_TRUE(bLoadFloatShares());
    EXPECT_EQ(iGetFloatShares("1101"), 1);
    EXPECT_EQ(sFile(), sWhole);
}

TEST_F(FloatSharesTest, UnusableFilesAreReplacedByTheEstimates) {
    for (const std::string& s : {std::string(), sRecord("2330", 5).substr(0, 7), sRecord("2330", 5) + "x"}) {
        vPut(s);
        ASSERT_TRUE(bLoadFloatShares());
        EXPECT_EQ(iGetFloatShares("2330"), 0) << s.size();
        EXPECT_EQ(sFile().size(), 30u) << s.size();
    }
}

}  // namespace

// A chart's loader reads the table on its own thread while a screen
// rebuilds it: every read sees a whole table (the file's value), never a
// half-built one.
TEST_F(FloatSharesTest, ReadsOnAnotherThreadSeeWholeTablesWhileItIsRebuilt) {
    vPut(sRecord("1101", 1) + sRecord("2330", 2) + sRecord("6488", 3));
    ASSERT_TRUE(bLoadFloatShares());
    std::atomic<bool> bStop{false};
    std::atomic<int> iReads{0}, iWrong{0};
    std::thread t([&] {
        while (!bStop.load() || iReads.load() == 0) {
            if (iGetFloatShares("2330") != 2) ++iWrong;
            ++iReads;
        }
    });
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(bLoadFloatShares());
    bStop = true;
    t.join();
    EXPECT_EQ(iWrong.load(), 0);
    EXPECT_GT(iReads.load(), 0);
}
