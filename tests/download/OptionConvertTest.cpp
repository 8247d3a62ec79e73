// Options history from a downloaded day: which series a mode converts, the
// day record's rules and paths, the OD3/DO3, DO1 and minute fallbacks, the
// minute keys of each file, the CUR_OPT.DAT replacement by file day and the
// refusal of damaged files.
#include "download/OptionConvert.h"

#include "OptionFixture.h"
#include "support/TeleTestSupport.h"

#include "history/HisFileSys.h"
#include "history/HisKinds.h"
#include "shell/SystemConfig.h"
#include "quoteserver/TeleDownload.h"

#include <gtest/gtest.h>

#include <utime.h>
#include <filesystem>

using namespace N_OptionFixture;

namespace {

constexpr int32_t kOptDay = 19727;  // 2024-01-05
const char* const kTxoCall = "HIS\\DAY\\Option\\94\\0003\\51\\17000C";

TEST(OptionMode, IndexOptionsInModeZeroTheRestInModeOne) {
    const struct {
        uint8_t byMarket;
        uint16_t wCode;
        bool bMode0, bMode1;
    } aCases[] = {
        {0x94, 3, true, false},  {0x94, 4, false, true},  {0x94, 0, true, false},  {0x94, 9, true, false},
        {0x94, 16, true, false}, {0x94, 17, false, true}, {0x94, 78, true, false}, {0x94, 82, true, false},
        {0x94, 83, false, true}, {0x95, 3, true, true},   {0x81, 200, true, true},
    };
    for (const auto& c : aCases) {
        EXPECT_EQ(c.bMode0, bOptionModeTakes(c.byMarket, c.wCode, 0)) << int(c.byMarket) << "/" << c.wCode;
        EXPECT_EQ(c.bMode1, bOptionModeTakes(c.byMarket, c.wCode, 1)) << int(c.byMarket) << "/" << c.wCode;
    }
}

TEST(OptionDayRecord, OpenZeroTakesTheLastAndSettlementFallsBack) {
    const struct {
        const char* pszName;
        T_FutRow t;
        std::array<uint32_t, 4> a;  // close, open, high, low
        uint32_t uSettlement;
    } aCases[] = {
        {"no open: all the last", {.lHigh = 300, .lLow = 200, .lLast = 250}, {250, 250, 250, 250}, 250},
        {"the last widens high and low", {.lOpen = 100, .lHigh = 110, .lLow = 90, .lLast = 120}, {120, 100, 120, 90}, 120},
        {"a settlement", {.lOpen = 100, .lHigh = 110, .lLow = 90, .lLast = 95, .lSettlement = 97}, {95, 100, 110, 90}, 97},
        {"no scaling whatever the decimals", {.lOpen = 12, .lHigh = 13, .lLow = 11, .lLast = 12, .byDecimals = 0x09},
         {12, 12, 13, 11}, 12},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        const std::string s = sFutRowBytes(c.t);
        const KIV::DayRecord46 d = tOptionDayRecord(reinterpret_cast<const uint8_t*>(s.data()), kOptDay);
        EXPECT_EQ(kOptDay, d.m_Key) << "the conversion day, not the trade date";
        for (int i = 0; i < 4; ++i) EXPECT_EQ(c.a[size_t(i)], +d.m_aValue[i]) << "F" << i + 1;
        EXPECT_EQ(c.uSettlement, +d.m_aValue[7]);
    }
}

TEST(OptionPaths, NewAndOldForms) {
    const T_OptionKey k{0x94, 3, 0x51, 17000, 'P'};
    EXPECT_EQ("HIS\\DAY\\Option\\94\\0003\\51\\17000P", sOptionHisPath(OPTION_DAY, k, false));
    EXPECT_EQ("HIS\\MIN1\\Option\\94\\03\\51\\17000P", sOptionHisPath(OPTION_MIN1, k, true));
    EXPECT_EQ("HIS\\MIN5\\Option\\94\\0003\\51\\", sOptionHisFolder(OPTION_MIN5, k, false));
}

class OptionConvertTest : public C_TeleTest {
protected:
    void SetUp() override {
        C_TeleTest::SetUp();
        KIV::vSetHisSleep([](uint32_t) {});
        g_tConfig.bFutureTransOldPath = false;
        s_iReloads = 0;
        vSetOptionStatusReload([] {
            ++s_iReloads;
            return true;
        });
    }
    void TearDown() override {
        vSetOptionStatusReload(nullptr);
        g_tConfig.bFutureTransOldPath = false;
        KIV::vSetHisSleep(nullptr);
        C_TeleTest::TearDown();
    }
    template <class File>
    static std::vector<typename File::RecordType> vRecords(const std::string& sPath) {
        File f(true);
        std::vector<typename File::RecordType> v;
        if (!N_Platform::bPathExists(sPath) || !f.KIV::C_HisFileCore::bOpen(sPath.c_str(), true)) return v;
        v.resize(f.m_iRecordCount);
        f.vSeekRecord(0);
        v.resize(size_t(std::max(0, f.iReadRaw(v.data(), f.m_iRecordCount))));
        return v;
    }
    static std::vector<KIV::DayRecord46> vDays(const std::string& s) { return vRecords<KIV::TFEHisFile>(s); }
    static std::vector<KIV::MinRecord32> vMinutes(const std::string& s) { return vRecords<KIV::MinHisFile>(s); }
    // The file's modification time set to the given day (noon).
    void vSetFileDay(const std::string& sRel, int32_t lDay) {
        const time_t t = time_t(lDay) * 86400 + 18000 + 43200;
        const utimbuf u{t, t};
        ASSERT_EQ(0, ::utime(sAt(sRel).c_str(), &u));
    }
    static std::string sDayFile(int32_t lLast = 250) {
        return sOptStatusFile({{.t = {.wCode = 3, .byMonth = 0x51},
                                .v = {{.t = {.lOpen = 240, .lHigh = 260, .lLow = 230, .lLast = lLast, .lVolume = 9}},
                                      {.t = {.lLast = 80}, .cCallPut = 'P'}}},
                               {.t = {.wCode = 4, .byMonth = 0x51}, .v = {{.t = {.lLast = 50}}}}});
    }
    static inline int s_iReloads = 0;
    C_TraceCapture m_tTrace;
};

TEST_F(OptionConvertTest, DayFileWritesTheSeriesTheModeTakesAndThatTraded) {
    vWrite("20240105.DO3", sOptStatusFile({{.t = {.wCode = 3, .byMonth = 0x51},
                                             .v = {{.t = {.lOpen = 240, .lHigh = 260, .lLow = 230, .lLast = 250}},
                                                   {.t = {.lLast = 0}, .lStrike = 17100}}},
                                            {.t = {.wCode = 4, .byMonth = 0x51}, .v = {{.t = {.lLast = 50}}}},
                                            {.t = {.byMarket = 0x95, .wCode = 7}, .v = {{.t = {.lLast = 5}}}}}));
    ASSERT_TRUE(bConvertOptionDayFile("20240105.DO3", kOptDay, 0));
    const auto v = vDays(kTxoCall);
    ASSERT_EQ(1u, v.size());
    EXPECT_EQ(kOptDay, v[0].m_Key);
    EXPECT_EQ(250u, +v[0].m_aValue[0]);
    EXPECT_EQ(260u, +v[0].m_aValue[2]);
    EXPECT_FALSE(N_Platform::bPathExists("HIS\\DAY\\Option\\94\\0003\\51\\17100C")) << "no trade, no record";
    EXPECT_FALSE(N_Platform::bPathExists("HIS\\DAY\\Option\\94\\0004")) << "mode 0 skips code 4";
    EXPECT_EQ(1u, vDays("HIS\\DAY\\Option\\95\\0007\\53\\17000C").size()) << "another market in both modes";

    ASSERT_TRUE(bConvertOptionDayFile("20240105.DO3", kOptDay + 1, 1));
    EXPECT_EQ(1u, vDays("HIS\\DAY\\Option\\94\\0004\\51\\17000C").size());
    EXPECT_EQ(1u, vDays(kTxoCall).size()) << "mode 1 leaves the index options";
    EXPECT_EQ(2u, vDays("HIS\\DAY\\Option\\95\\0007\\53\\17000C").size());
}

TEST_F(OptionConvertTest, DamagedDayFilesAreRefusedAndWriteNothing) {
    std::string sOver = sDayFile();
    vFutPut32(sOver, 8, 99);  // a series count past the file's length
    const struct {
        const char* pszName;
        std::string s;
    } aCases[] = {{"empty", ""}, {"short header", std::string(20, '\1')}, {"count past the length", sOver.substr(0, 439 * 2 + 100)},
                  {"text", "damaged"}};
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        vWrite("20240105.DO3", c.s);
        bConvertOptionDayFile("20240105.DO3", kOptDay, 0);
        EXPECT_FALSE(N_Platform::bPathExists("HIS\\DAY\\Option\\94\\0003\\51\\17000P"));
    }
    vWrite("20240105.DO3", sOver.substr(0, 439 * 2 + 100));
    EXPECT_FALSE(bConvertOptionDayFile("20240105.DO3", kOptDay, 0));
    EXPECT_TRUE(m_tTrace.bHasLineStarting("[選擇權轉檔]狀態檔[20240105.DO3]筆數超過檔案長度"));
    vWrite("20240105.DO3", "damaged");
    EXPECT_FALSE(bConvertOptionDayFile("20240105.DO3", kOptDay, 0));
    EXPECT_TRUE(m_tTrace.bHasLineStarting("[選擇權轉檔]狀態檔[20240105.DO3]"));
}

TEST_F(OptionConvertTest, DayFallsBackToDo1AndFromTheZippedOd3) {
    vWrite("20240105.DO1", sDayFile(111));
    EXPECT_EQ(1, bConvertOptionDay(kOptDay, 0, 0, nullptr));
    ASSERT_EQ(1u, vDays(kTxoCall).size());
    EXPECT_EQ(111u, +vDays(kTxoCall)[0].m_aValue[0]);

    const auto vZip = N_QuoteServer::vZipOneEntry("20240108.DO3", sDayFile(222));
    vWrite("20240108.OD3", std::string(vZip.begin(), vZip.end()));
    vWrite("20240108.DO1", sDayFile(333));
    EXPECT_EQ(1, bConvertOptionDay(kOptDay + 3, 0, 0, nullptr));
    EXPECT_EQ(222u, +vDays(kTxoCall).back().m_aValue[0]) << "OD3 first";
    EXPECT_EQ(0, bConvertOptionDay(kOptDay + 4, 0, 0, nullptr)) << "nothing for the day";
}

TEST_F(OptionConvertTest, MinuteFilesPerModeWithTheirKeysAndFallback) {
    const uint32_t t0 = uint32_t(kOptDay) * 86400u + 18000u + 8 * 3600u + 45 * 60u;
    const std::vector<T_FutBar> vBars{{t0, 10, 9, 11, 8, 1}, {t0 + 60, 12, 10, 13, 10, 2}};
    const struct {
        const char* pszName;
        int iMode;
        const char* pszFile;   // the file written
        uint16_t wCode;
        bool bMin1;            // keyed by time / 60
    } aCases[] = {
        {"mode 0 MO3", 0, "20240105.MO3", 3, false},
        {"mode 1 MO4", 1, "20240105.MO4", 4, false},
        {"mode 0 falls back to MO1", 0, "20240105.MO1", 3, true},
        {"mode 1 falls back to MO1", 1, "20240105.MO1", 4, true},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        for (const char* psz : {"20240105.MO3", "20240105.MO4", "20240105.MO1"}) std::filesystem::remove(sAt(psz));
        std::filesystem::remove_all(sAt("HIS"));
        // The wrong mode's file is there too, and is not read.
        vWrite(c.iMode == 1 ? "20240105.MO3" : "20240105.MO4", sOptMinuteFile({{.wCode = 7, .v = vBars}}));
        vWrite(c.pszFile, sOptMinuteFile({{.wCode = c.wCode, .byFlag = 5, .v = vBars}}));
        ASSERT_EQ(1, iConvertOptionMinute(kOptDay, c.iMode, nullptr));
        char sz[64];
        std::snprintf(sz, sizeof sz, "HIS\\MIN1\\Option\\94\\%04X\\51\\17000C", c.wCode);
        const auto v = vMinutes(sz);
        ASSERT_EQ(2u, v.size());
        EXPECT_EQ(int32_t(c.bMin1 ? t0 / 60 : (t0 - 18000) / 60), v[0].m_Key);
        EXPECT_EQ(c.bMin1 ? 0u : 0x500u, +v[0].m_aValue[5]) << "flag byte only from MO3/MO4";
        EXPECT_EQ(10u, +v[0].m_aValue[0]);
        std::snprintf(sz, sizeof sz, "HIS\\MIN5\\Option\\94\\%04X\\51\\17000C", c.wCode);
        const auto v5 = vMinutes(sz);
        ASSERT_EQ(1u, v5.size());
        EXPECT_EQ(v[1].m_Key, v5[0].m_Key);
        EXPECT_EQ(3u, +v5[0].m_aValue[4]);
        EXPECT_FALSE(N_Platform::bPathExists("HIS\\MIN1\\Option\\94\\0007"));
    }
}

TEST_F(OptionConvertTest, DamagedMinuteFileConvertsNothingAndTheFallbackIsTried) {
    const uint32_t t0 = uint32_t(kOptDay) * 86400u + 18000u + 9 * 3600u;
    vWrite("20240105.MO3", sOptMinuteFile({{.v = {{t0, 1, 1, 1, 1, 1}}, .iCountOverride = 5}}));
    vWrite("20240105.MO1", sOptMinuteFile({{.v = {{t0, 2, 2, 2, 2, 2}}}}));
    EXPECT_EQ(1, iConvertOptionMinute(kOptDay, 0, nullptr));
    const auto v = vMinutes("HIS\\MIN1\\Option\\94\\0003\\51\\17000C");
    ASSERT_EQ(1u, v.size());
    EXPECT_EQ(2u, +v[0].m_aValue[0]);
    EXPECT_TRUE(m_tTrace.bHasLineStarting("[選擇權分線]檔案[20240105.MO3]格式錯誤"));
    for (const uint16_t e : {uint16_t(10), uint16_t(257)}) {
        vWrite("20240105.MO1", sOptMinuteFile({{.v = {{t0, 2, 2, 2, 2, 2}}}}, e));
        EXPECT_FALSE(bConvertOptionMin1File("20240105.MO1", kOptDay, 0)) << e;
    }
}

TEST_F(OptionConvertTest, ConvertedDayFileReplacesAnOlderStatusFileOnly) {
    const struct {
        const char* pszName;
        bool bCurrent;        // CUR_OPT.DAT there
        int32_t lCurDay;      // its file day
        int32_t lDo3Day;      // the DO3's file day
        int32_t lLastConverted;
        bool bReplaced;
    } aCases[] = {
        {"a later day replaces it", true, kOptDay - 1, kOptDay, kOptDay - 1, true},
        {"the same day does not", true, kOptDay, kOptDay, 0, false},
        {"an older day does not", true, kOptDay, kOptDay - 1, 0, false},
        {"a day below the last converted does not", true, kOptDay - 2, kOptDay - 1, kOptDay, false},
        {"none there: it becomes the file", false, 0, kOptDay, 0, true},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        std::filesystem::remove(sAt("CUR_OPT.DAT"));
        std::filesystem::remove_all(sAt("HIS"));
        s_iReloads = 0;
        if (c.bCurrent) {
            vWrite("CUR_OPT.DAT", "old");
            vSetFileDay("CUR_OPT.DAT", c.lCurDay);
        }
        const std::string sDay = sDayFile();
        vWrite("20240105.DO3", sDay);
        vSetFileDay("20240105.DO3", c.lDo3Day);
        ASSERT_EQ(1, bConvertOptionDay(kOptDay, c.lLastConverted, 0, nullptr));
        EXPECT_EQ(c.bReplaced ? sDay : std::string("old"), sRead("CUR_OPT.DAT"));
        EXPECT_EQ(!c.bReplaced, bExists("20240105.DO3")) << "the DO3 is renamed away";
        EXPECT_EQ(c.bReplaced ? 1 : 0, s_iReloads);
    }
}

TEST_F(OptionConvertTest, RenamedDo3IsFoundAgainFromTheOd3ForTheNextKind) {
    const auto vZip = N_QuoteServer::vZipOneEntry("20240105.DO3", sDayFile());
    vWrite("20240105.OD3", std::string(vZip.begin(), vZip.end()));
    ASSERT_EQ(1, bConvertOptionDay(kOptDay, 0, 0, nullptr));
    EXPECT_TRUE(bExists("CUR_OPT.DAT"));
    EXPECT_FALSE(bExists("20240105.DO3"));
    ASSERT_EQ(1, bConvertOptionDay(kOptDay, 0, 1, nullptr)) << "re-extracted from the OD3";
    EXPECT_EQ(1u, vDays("HIS\\DAY\\Option\\94\\0004\\51\\17000C").size());
    std::filesystem::remove(sAt("20240105.OD3"));
    std::filesystem::remove(sAt("20240105.DO3"));
    vWrite("20240105.DO1", sDayFile());
    EXPECT_EQ(1, bConvertOptionDay(kOptDay, 0, 1, nullptr)) << "else from the DO1";
}

}  // namespace
