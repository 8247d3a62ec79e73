// International finance from a downloaded day: the two variants of the
// driver, its unzip failures and deletions, the day records as they stand,
// the minute file's fixed sizes and the 5-minute group.
#include "download/FinanceConvert.h"

#include "FutureFixture.h"
#include "support/TeleTestSupport.h"

#include "history/HisFileSys.h"
#include "history/HisKinds.h"
#include "shell/SystemConfig.h"
#include "quoteserver/TeleDownload.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace N_FutureFixture;

namespace {

// Feeds made-up finance day and minute files to the converter and reads the resulting history
// files back. Inputs are built by the fixture's helpers, either plain or zipped, and placed in the
// temporary root under the date's name. The driver tests pass the name tables and a conversion
// function to iConvertFinanceFiles and check its count, its trace lines and which inputs it
// deleted; the minute tests call the converter directly and look at the one-minute and five-minute
// records.
constexpr int32_t kFinDay = 19727;  // 2024-01-05
// The four tables are paired by index: entry i of a packed table is the zip that holds entry i of
// the matching unpacked one, so 20240105.fm1 contains 20240105.mf1. Reordering one table alone
// breaks the pairing.
const char* const kDayPacked[2] = {"fd1", "fd2"};
const char* const kDayUnpacked[2] = {"df1", "df2"};
const char* const kMinPacked[2] = {"fm1", "fm2"};
const char* const kMinUnpacked[2] = {"mf1", "mf2"};

class FinanceConvertTest : public C_TeleTest {
protected:
    void SetUp() override {
        C_TeleTest::SetUp();
        // The replaced sleep returns at once, so waits in the history file code cost the tests no
        // time.
        KIV::vSetHisSleep([](uint32_t) {});
        g_tConfig.bFutureTransOldPath = false;
    }
    void TearDown() override {
        KIV::vSetHisSleep(nullptr);
        C_TeleTest::TearDown();
    }
    template <class File>
    static std::vector<typename File::RecordType> vRecords(const std::string& sPath) {
        File f(true);
        std::vector<typename File::RecordType> v;
        // The qualified call runs the bOpen of C_HisFileCore itself, whatever the derived file
        // class declares. A missing or unopenable file gives an empty vector, which the callers'
        // size checks report.
        if (!N_Platform::bPathExists(sPath) || !f.KIV::C_HisFileCore::bOpen(sPath.c_str(), true)) return v;
        v.resize(f.m_iRecordCount);
        f.vSeekRecord(0);
        // Shrinks the vector to the records really read. A negative result is raised to 0 first,
        // as its conversion to size_t would ask for an enormous vector.
        v.resize(size_t(std::max(0, f.iReadRaw(v.data(), f.m_iRecordCount))));
        return v;
    }
    static std::vector<KIV::DayRecord46> vDays(const std::string& s) { return vRecords<KIV::TFEHisFile>(s); }
    static std::vector<KIV::MinRecord32> vMinutes(const std::string& s) { return vRecords<KIV::MinHisFile>(s); }
    static T_FutRow tDji(int32_t lLast = 12345, uint8_t byDecimals = 0x0A) {
        return T_FutRow{.byMarket = 0x81, .wCode = 0x18, .byMonth = 0x53, .lOpen = 12300, .lHigh = 12400, .lLow = 12200,
                        .lReference = 12000, .lLast = lLast, .byDecimals = byDecimals, .pszName = "DJI",
                        .byNearFar = 0x81};
    }
    // Bar i lies i minutes after the first and carries 100 + i, 110 + i, 90 - i and i + 1, so the
    // last, highest, lowest and summed values of a group are easy to predict. The parameters e and
    // r let a test declare sizes other than the accepted 23 and 28.
    static std::string sMinutes(int iBars, uint16_t e = 23, uint16_t r = 28) {
        T_FutEntry t{.byMarket = 0x81, .wCode = 0x18, .byMonth = 0x53, .pszName = "DJI", .byNearFar = 1, .byFlag = 0, .v = {}};
        const uint32_t t0 = uint32_t(kFinDay) * 86400u + 18000u + 9 * 3600u;
        for (int i = 0; i < iBars; ++i)
            t.v.push_back({t0 + 60u * uint32_t(i), 100 + i, 99, 110 + i, 90 - i, uint32_t(i + 1)});
        return sFutMinuteFile({t}, e, r, 0);
    }
    void vZip(const std::string& sPacked, const std::string& sEntry, const std::string& sBytes) {
        const auto v = N_QuoteServer::vZipOneEntry(sEntry, sBytes);
        vWrite(sPacked, std::string(v.begin(), v.end()));
    }
    C_TraceCapture m_tTrace;
};

TEST_F(FinanceConvertTest, DayVariantsCountAndPricesStandAsTheyAre) {
    const struct {
        const char* pszName;
        bool b1, b2;
        int iCount;
    } aCases[] = {{"both", true, true, 2}, {"only df2", false, true, 1}, {"none", false, false, 0}};
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // The driver is told not to delete here, so inputs and history of the previous case must
        // be removed; otherwise "only df2" would still find df1.
        std::filesystem::remove_all(sAt("HIS"));
        for (const char* psz : {"20240105.df1", "20240105.df2"}) std::filesystem::remove(sAt(psz));
        if (c.b1) vWrite("20240105.df1", sFutStatusFile({tDji(12345, 0x0A)}));
        if (c.b2) vWrite("20240105.df2", sFutStatusFile({tDji(12345, 0x08)}));
        EXPECT_EQ(c.iCount, iConvertFinanceFiles(kFinDay, kDayPacked, kDayUnpacked, bConvertFinanceDayFile, false, nullptr));
        if (!c.iCount) continue;
        for (const char* psz : {"HIS\\DAY\\future\\81\\0018\\53", "HIS\\DAY\\future\\81\\0018\\FF"}) {
            const auto v = vDays(psz);
            // One record even when both variants were converted, as they carry the same day.
            ASSERT_EQ(1u, v.size()) << psz;
            EXPECT_EQ(12345u, +v[0].m_aValue[0]) << "whatever the decimals";
            EXPECT_EQ(12400u, +v[0].m_aValue[2]);
            EXPECT_EQ(kFinDay, v[0].m_Key);
        }
    }
    EXPECT_TRUE(m_tTrace.bHasLineStarting("[國際金融][中間檔案][20240105.df1]載入失敗"));
}

TEST_F(FinanceConvertTest, DamagedZipSkipsItsVariantUntouchedAndTheOtherIsTried) {
    vWrite("20240105.fm1", "not a zip");
    // A valid unpacked file is already there. The driver must not fall back to it when its zip is
    // damaged, so the count of 1 comes from the second variant alone.
    vWrite("20240105.mf1", sMinutes(3));
    vZip("20240105.fm2", "20240105.mf2", sMinutes(3));
    EXPECT_EQ(1, iConvertFinanceFiles(kFinDay, kMinPacked, kMinUnpacked, bConvertFinanceMinFile, true, nullptr));
    EXPECT_TRUE(m_tTrace.bHasLineStarting("[國際金融][中間檔案][20240105.fm1]解壓縮失敗"));
    EXPECT_TRUE(bExists("20240105.fm1")) << "no deletion after a failed unzip";
    EXPECT_TRUE(bExists("20240105.mf1"));
    EXPECT_FALSE(bExists("20240105.fm2")) << "deleted after its conversion";
    EXPECT_FALSE(bExists("20240105.mf2"));
    EXPECT_EQ(3u, vMinutes("HIS\\MIN1\\future\\81\\0018\\53").size()) << "once, from mf2";

    // A zip without the unpacked file: traced, nothing converted.
    vZip("20240108.fm1", "other.txt", "x");
    // Three days later is 20240108, which matches the zip's name. The archive opens but lacks the
    // expected entry, so it counts as a failed unzip and the zip stays.
    EXPECT_EQ(0, iConvertFinanceFiles(kFinDay + 3, kMinPacked, kMinUnpacked, bConvertFinanceMinFile, true, nullptr));
    EXPECT_TRUE(m_tTrace.bHasLineStarting("[國際金融][中間檔案][20240108.mf1]不存在"));
    EXPECT_TRUE(bExists("20240108.fm1"));
}

TEST_F(FinanceConvertTest, FailedConversionIsStillDeleted) {
    vWrite("20240105.df1", "damaged");
    // The count is 0, yet the input goes: deletion depends on the flag and on getting past the
    // unzip step, not on a successful conversion.
    EXPECT_EQ(0, iConvertFinanceFiles(kFinDay, kDayPacked, kDayUnpacked, bConvertFinanceDayFile, true, nullptr));
    EXPECT_FALSE(bExists("20240105.df1"));
}

TEST_F(FinanceConvertTest, ThreeMinutesMakeOneFiveMinuteRecordKeyedByTheThird) {
    vWrite("20240105.mf1", sMinutes(3));
    ASSERT_TRUE(bConvertFinanceMinFile("20240105.mf1", kFinDay));
    const auto v1 = vMinutes("HIS\\MIN1\\future\\81\\0018\\53");
    ASSERT_EQ(3u, v1.size());
    const uint32_t t0 = uint32_t(kFinDay) * 86400u + 18000u + 9 * 3600u;
    // Keys are minutes, taken after the 18000 seconds are subtracted: 19727 * 1440 + 540 =
    // 28407420 for the first bar at 09:00.
    EXPECT_EQ(int32_t((t0 - 18000) / 60), v1[0].m_Key);
    EXPECT_EQ(0u, +v1[0].m_aValue[5]);
    for (const char* psz : {"HIS\\MIN5\\future\\81\\0018\\53", "HIS\\MIN5\\future\\81\\0018\\FF"}) {
        const auto v5 = vMinutes(psz);
        ASSERT_EQ(1u, v5.size()) << psz;
        // The group takes the key of its last bar, 09:02. Its values are the last price 102, the
        // highest 112, the lowest 88 and the sum 1 + 2 + 3 = 6.
        EXPECT_EQ(v1[2].m_Key, v5[0].m_Key);
        EXPECT_EQ(102u, +v5[0].m_aValue[0]);
        EXPECT_EQ(112u, +v5[0].m_aValue[2]);
        EXPECT_EQ(88u, +v5[0].m_aValue[3]);
        EXPECT_EQ(6u, +v5[0].m_aValue[4]);
    }
}

TEST_F(FinanceConvertTest, MinuteFilesOfOtherSizesAreRefused) {
    const struct {
        // Each case moves one size away from 23/28, below and above, so both checks have to be
        // exact.
        uint16_t e, r;
    } aCases[] = {{22, 28}, {24, 28}, {23, 24}, {23, 32}};
    for (const auto& c : aCases) {
        vWrite("20240105.mf1", sMinutes(2, c.e, c.r));
        EXPECT_FALSE(bConvertFinanceMinFile("20240105.mf1", kFinDay)) << c.e << "/" << c.r;
    }
    EXPECT_TRUE(m_tTrace.bHasLineStarting("[國際金融][分線][20240105.mf1]格式錯誤 E[22]"));
    // The refusal comes before any history is written; not even the folder appears.
    EXPECT_FALSE(bExists("HIS/MIN1"));
    std::string s = sMinutes(2);
    // One byte less leaves the second record incomplete although the sizes are right, and the
    // whole file is refused.
    s.resize(s.size() - 1);
    vWrite("20240105.mf1", s);
    EXPECT_FALSE(bConvertFinanceMinFile("20240105.mf1", kFinDay)) << "records past the end";
}

}  // namespace
