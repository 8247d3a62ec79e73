// The option kinds' runs: the date file pair of TFE_OPTION, the failure
// and success of a day, and what each kind deletes with both chosen.
#include "download/TeleKinds.h"

#include "OptionFixture.h"
#include "support/TeleTestSupport.h"

#include "download/ConvertDateLog.h"
#include "download/OptionConvert.h"
#include "download/TeleHistory.h"
#include "foundation/AppFolders.h"
#include "history/HisFileSys.h"
#include "platform/WinPath.h"

#include <gtest/gtest.h>

#include <utime.h>
#include <filesystem>

using namespace N_OptionFixture;

namespace {

class OptionKindsTest : public C_TeleTest {
protected:
    void SetUp() override {
        C_TeleTest::SetUp();
        KIV::vSetHisSleep([](uint32_t) {});
        std::filesystem::create_directories(sAt("His"));
    }
    void TearDown() override {
        g_bTeleStockOption = false;
        KIV::vSetHisSleep(nullptr);
        C_TeleTest::TearDown();
    }
    static int32_t lLog(const std::string& sPath) {
        C_ConvertDateLog l;
        l.Open(sPath);
        const int32_t d = l.lDay();
        l.Close();
        return d;
    }
    static void vSetLog(const std::string& sPath, int32_t lDay) {
        C_ConvertDateLog l;
        l.Open(sPath);
        l.vSetDay(lDay);
        l.Close();
    }
    void vSetFileDay(const std::string& sRel, int32_t lDay) {
        const time_t t = time_t(lDay) * 86400 + 18000 + 43200;
        const utimbuf u{t, t};
        ASSERT_EQ(0, ::utime(sAt(sRel).c_str(), &u));
    }
    void vWriteDay(int32_t lDay) {
        const std::string s = sTeleDayText(lDay);
        vWrite(s + ".DO3", sOptStatusFile({{.t = {.wCode = 3, .byMonth = 0x51}, .v = {{.t = {.lLast = 250}}}},
                                           {.t = {.wCode = 4, .byMonth = 0x51}, .v = {{.t = {.lLast = 50}}}}}));
        const uint32_t t0 = uint32_t(lDay) * 86400u + 18000u + 9 * 3600u;
        vWrite(s + ".MO1", sOptMinuteFile({{.wCode = 3, .v = {{t0, 1, 1, 1, 1, 1}}}, {.wCode = 4, .v = {{t0, 1, 1, 1, 1, 1}}}}));
    }
    C_TraceCapture m_tTrace;
};

TEST_F(OptionKindsTest, NewDateFileTakesTheSystemCopyAndMovesOnlyOnAConvertedDay) {
    const std::string sSystem = sSystemFile("opttrans.log");
    vSetLog(sSystem, 20100);
    N_TeleHistory::C_OptionHisData k;
    EXPECT_EQ(20100, k.lLastConvertedDay());
    EXPECT_EQ(20100, lLog("His\\opttrans.log"));

    std::filesystem::remove(sAt("His/opttrans.log"));
    ASSERT_TRUE(k.bConvertDays(20101, 20101, false)) << "a day without files";
    EXPECT_EQ(20100, lLog("His\\opttrans.log"));
    EXPECT_TRUE(m_tTrace.bHasLineStarting("[台指選擇權] 20250113 轉檔失敗"));

    // The day converts with 20100 as the last converted day: a day file of
    // a file day before it does not become CUR_OPT.DAT.
    vWrite("CUR_OPT.DAT", "old");
    vSetFileDay("CUR_OPT.DAT", 20090);
    vWriteDay(20101);
    vSetFileDay("20250113.DO3", 20099);
    ASSERT_TRUE(k.bConvertDays(20101, 20101, false));
    EXPECT_EQ(20101, lLog("His\\opttrans.log"));
    EXPECT_TRUE(m_tTrace.bHasLineStarting("[台指選擇權]寫入轉檔日期[20250113]"));
    EXPECT_EQ("old", sRead("CUR_OPT.DAT"));
    EXPECT_TRUE(N_Platform::bPathExists("HIS\\DAY\\Option\\94\\0003\\51\\17000C"));
    EXPECT_FALSE(N_Platform::bPathExists("HIS\\DAY\\Option\\94\\0004"));
}

TEST_F(OptionKindsTest, WithBothKindsChosenOnlyStockOptionsDeletes) {
    constexpr int32_t kDay = 19727;
    const std::vector<std::string> vExt{".TOD", ".DTO", ".TOM", ".MTO", ".OD3", ".OM3", ".OM4", ".MO3", ".MO4", ".OD1", ".DO1", ".OM1"};
    vWriteDay(kDay);
    for (const std::string& s : vExt) vWrite("20240105" + s, "x");
    vWriteDay(kDay);  // the day and minute files over the placeholders
    std::filesystem::remove(sAt("20240105.OD3"));
    std::filesystem::remove(sAt("20240105.MO3"));
    std::filesystem::remove(sAt("20240105.MO4"));
    std::filesystem::remove(sAt("20240105.OD1"));
    std::filesystem::remove(sAt("20240105.DO1"));
    g_bTeleStockOption = true;
    N_TeleHistory::C_OptionHisData tIndex;
    ASSERT_TRUE(tIndex.bConvertDays(kDay, kDay, true));
    for (const char* psz : {"20240105.TOD", "20240105.MTO", "20240105.OM3", "20240105.MO1"})
        EXPECT_TRUE(bExists(psz)) << psz;
    // The first run renamed the DO3 to CUR_OPT.DAT; the second finds its day
    // file again.
    vWriteDay(kDay);
    N_TeleHistory::C_StockOptionHisData tStock;
    ASSERT_TRUE(tStock.bConvertDays(kDay, kDay, true));
    EXPECT_EQ(kDay, lLog("His\\stockopt.log"));
    for (const char* psz : {"TOD", "DTO", "TOM", "MTO", "DO3", "OM4", "MO1", "OM1"})
        EXPECT_FALSE(bExists(std::string("20240105.") + psz)) << psz;
    EXPECT_TRUE(bExists("20240105.OM3")) << "not in the stock options' list";
    EXPECT_TRUE(N_Platform::bPathExists("HIS\\DAY\\Option\\94\\0004\\51\\17000C"));
}

}  // namespace
