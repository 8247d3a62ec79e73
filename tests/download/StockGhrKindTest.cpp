// The depository-holdings kind "GHR": where the ".GHX" reader finds the
// holdings block, a file shorter than its directory, the name-table and
// warrant rules, codes that may not name a file, and the kind's day loop
// with its deletions, the store import and the "UpDateGHR" notice.
#include "download/GHRTransManger.h"
#include "download/GhxConvert.h"
#include "download/TeleKinds.h"

#include "DayFileFixture.h"
#include "support/GhrFixture.h"
#include "support/TeleTestSupport.h"

#include "chart/datasource/ShareholdingData.h"
#include "download/TeleHistory.h"
#include "foundation/Channel.h"
#include "history/RingFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using N_GhrFixture::sGhxFile;
using N_GhrFixture::sGhxRecord;
using N_GhrFixture::T_GhxBlock;
constexpr int32_t kGhxDay = 19727;  // 2024-01-05

// Gives n records of iSize bytes filled with 'x', for blocks the reader has to pass over. If it
// took one of them, 2330 would not be found.
std::vector<std::string> vFiller(int n, int iSize) { return std::vector<std::string>(n, std::string(iSize, 'x')); }

// Writes ".GHX" and ".GHR" day files, converts them and reads the results back from the ring files
// and the store. In the name table 03001P stands for the warrants and 9999 is missing on purpose;
// the listener collects the notices for the kind's day loop.
class StockGhrKindTest : public C_TeleTest {
protected:
    void SetUp() override {
        C_TeleTest::SetUp();
        m_tNotices.iOpenListener("HisDataUpdate");
        N_DayFixture::vInstallNameTable({{0, 1, "2330"}, {0, 2, "1101"}, {2, 3, "03001P"}, {0, 4, "006208"}});
    }
    void TearDown() override {
        vInstallStockNameTable(nullptr);
        g_bTeleSubs = false;
        C_TeleTest::TearDown();
    }
    // "code:holding/ratio@day" of every record of the code's ring file.
    std::string sRing(const std::string& sCode) {
        C_FILE_GHR f;
        T_GHRRecord a[16];
        // The records are placed at the end of the buffer: with n = 2 they are a[14] and a[15], so
        // the loop starts at 16 - n.
        const int n = f.iReadFile(sCode.c_str(), 16, a, sizeof a);
        std::string s;
        for (int i = 16 - n; i < 16 && n > 0; ++i)
            s += std::to_string(a[i].alValue[0]) + "/" + std::to_string(a[i].alValue[1]) + "@" +
                 std::to_string(a[i].sDay) + ";";
        return s;
    }
    std::vector<std::string> vNotices() {
        std::vector<std::string> v;
        const unsigned char* p = nullptr;
        int iLength = 0;
        while (m_tNotices.bFront(p, iLength)) {
            // Built with its length, so zero bytes inside or after the text take part in the
            // comparison.
            v.push_back(std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(iLength)));
            m_tNotices.vPopFront();
        }
        return v;
    }
    N_System::N_Channel::C_Channel m_tNotices;
};

TEST_F(StockGhrKindTest, HoldingsBlockIsFoundByTypeAndSize) {
    struct T_Case {
        const char* pszName;
        std::string sFile;
        std::string s2330;
    };
    const std::string a2330 = sGhxRecord("2330", 1000, 7000), a1101 = sGhxRecord("1101", 20, 150);
    // Type and size have to match together: the third-entry case puts a block of the right type
    // and one of the right size in front. In the last case entry 0 holds 20-byte records but is
    // read in steps of 14 from offset 48: the first step gives 1101, the second starts inside the
    // padding "123456", so 2330 is not recognised.
    const std::vector<T_Case> vCases = {
        {"first entry", sGhxFile({{48, 14, {a2330, a1101}}}), "1000/7000@19727;"},
        {"third entry after blocks of other sizes",
         sGhxFile({{48, 20, vFiller(2, 20)}, {11, 14, vFiller(3, 14)}, {48, 14, {a2330, a1101}}}), "1000/7000@19727;"},
        // No entry of type 48 and size 14: entry 0's count, read from 48.
        {"no holdings entry", sGhxFile({{7, 14, {a2330, a1101}}, {9, 3, vFiller(1, 3)}}), "1000/7000@19727;"},
        {"no holdings entry, entry 0 of another size", sGhxFile({{7, 20, {a1101 + "123456", a2330 + "123456"}}}),
         ""},
    };
    for (const T_Case& c : vCases) {
        SCOPED_TRACE(c.pszName);
        std::filesystem::remove_all(sAt("GHR"));
        vWrite("20240105.GHX", c.sFile);
        // True even in the case that yields no record for 2330; what was written shows in the ring
        // file alone.
        EXPECT_TRUE(bConvertGhxDay(kGhxDay, nullptr));
        EXPECT_EQ(sRing("2330"), c.s2330);
    }
}

TEST_F(StockGhrKindTest, ShortFileWritesWhatWasReadAndShortHeadIsRefused) {
    // The 40 makes the directory promise more records than the two that follow. Both are written,
    // and the trace repeats the directory's 40, not the number read.
    vWrite("20240105.GHX", sGhxFile({{48, 14, {sGhxRecord("2330", 5, 6), sGhxRecord("1101", 7, 8)}}}, 40));
    C_TraceCapture trace;
    EXPECT_TRUE(bConvertGhxDay(kGhxDay, nullptr));
    EXPECT_EQ(sRing("2330"), "5/6@19727;");
    EXPECT_EQ(sRing("1101"), "7/8@19727;");
    EXPECT_TRUE(trace.bHasLineStarting("[集保庫存] [GHX]總轉檔數=[40] 權證數=[0]"));
    // A record cut in the middle is not written.
    vWrite("20240106.GHX", sGhxFile({{48, 14, {sGhxRecord("2330", 9, 9)}}}).substr(0, 48 + 10));
    // The file has the 48-byte head and 10 of the record's 14 bytes. That counts as converted, but
    // no figures of 19728 reach the ring.
    EXPECT_TRUE(bConvertGhxDay(kGhxDay + 1, nullptr));
    EXPECT_EQ(sRing("2330"), "5/6@19727;");
    // One byte less than the 48-byte head, which is refused; a day without a file is refused too
    // and traced.
    vWrite("20240107.GHX", std::string(47, '\0'));
    EXPECT_FALSE(bConvertGhxDay(kGhxDay + 2, nullptr));
    EXPECT_FALSE(bConvertGhxDay(kGhxDay + 3, nullptr));
    EXPECT_TRUE(trace.bHasLineStarting("[集保庫存]中間檔 20240108.GHX 不存在"));
}

TEST_F(StockGhrKindTest, NameTableAndWarrantRulesDecideWhatIsWritten) {
    const std::string sFile = sGhxFile({{48, 14,
                                         {sGhxRecord("2330", 1, 2), sGhxRecord("03001P", 3, 4), sGhxRecord("9999", 5, 6),
                                          sGhxRecord("006208", 7, 8)}}});
    struct T_Case {
        const char* pszName;
        bool bTable, bSubs;
        std::string sWarrant, sUnlisted, sLong;
        const char* pszTotals;
    };
    // A code the table does not list (9999) is written like a stock. The warrant total counts
    // those left out: 1 with SUBS off and 0 with SUBS on.
    const std::vector<T_Case> vCases = {
        {"subs off", true, false, "", "5/6@19727;", "7/8@19727;", "[集保庫存] [GHX]總轉檔數=[4] 權證數=[1]"},
        {"subs on", true, true, "3/4@19727;", "5/6@19727;", "7/8@19727;", "[集保庫存] [GHX]總轉檔數=[4] 權證數=[0]"},
        // Without a table nothing can be placed, and nothing is counted.
        {"no table", false, false, "", "", "", "[集保庫存] [GHX]總轉檔數=[4] 權證數=[0]"},
    };
    for (const T_Case& c : vCases) {
        SCOPED_TRACE(c.pszName);
        std::filesystem::remove_all(sAt("GHR"));
        // The table is not put back inside the loop, so the case without a table has to stay the
        // last one.
        if (!c.bTable) vInstallStockNameTable(nullptr);
        g_bTeleSubs = c.bSubs;
        vWrite("20240105.GHX", sFile);
        C_TraceCapture trace;
        EXPECT_TRUE(bConvertGhxDay(kGhxDay, nullptr));
        EXPECT_EQ(sRing("03001P"), c.sWarrant);
        EXPECT_EQ(sRing("9999"), c.sUnlisted);
        EXPECT_EQ(sRing("006208"), c.sLong);
        EXPECT_TRUE(trace.bHasLineStarting(c.pszTotals));
    }
}

TEST_F(StockGhrKindTest, CodesThatCannotNameAFileStayInTheFolder) {
    vWrite("20240105.GHX", sGhxFile({{48, 14, {sGhxRecord("..\\..", 1, 1), sGhxRecord("../x", 2, 2),
                                              sGhxRecord("a\\b", 3, 3), sGhxRecord("2330", 4, 4)}}}));
    // The odd codes are skipped and the conversion goes on, so 2330 behind them is still written.
    EXPECT_TRUE(bConvertGhxDay(kGhxDay, nullptr));
    std::vector<std::string> v;
    for (const auto& e : std::filesystem::recursive_directory_iterator(sAt("")))
        if (e.is_regular_file()) v.push_back(std::filesystem::relative(e.path(), sAt("")).string());
    // 2330.GHR is the one file that may exist in the GHR folder; files elsewhere in the data root,
    // such as the day file, pass the first half of the condition.
    for (const std::string& s : v) EXPECT_TRUE(s.rfind("GHR/", 0) != 0 || s == "GHR/2330.GHR") << s;
    EXPECT_EQ(sRing("2330"), "4/4@19727;");
}

TEST_F(StockGhrKindTest, KindConvertsEachDayDeletesItsFilesAndAnnounces) {
    N_TeleHistory::C_StockGhrHisData kind;
    EXPECT_EQ(kind.lLastConvertedDay(), 0);  // no ring file of 2330 yet
    vWrite("20240105.GHX", sGhxFile({{48, 14, {sGhxRecord("2330", 100, 200)}}}));
    vWrite("20240105.GHR", N_GhrFixture::sGhrStream({{"2330", 20240105, "1-999", 3, "4", 0.5},
                                                      {"006208", 20240105, "1-999", 5, "6", 0.7}}));
    // The next day has only its distribution: the ".GHR" step runs anyway.
    vWrite("20240112.GHR", N_GhrFixture::sGhrStream({{"2330", 20240112, "1-999", 9, "9", 0.9}}));
    // Eight days, from 19727 to 19734 (2024-01-12). The six in between have neither file and do
    // not stop the loop.
    ASSERT_TRUE(kind.bConvertDays(kGhxDay, kGhxDay + 7, true));
    EXPECT_EQ(sRing("2330"), "100/200@19727;");
    // The last day comes from the holdings, so 2024-01-12, which brought only a distribution, does
    // not move it.
    EXPECT_EQ(kind.lLastConvertedDay(), kGhxDay);
    for (const char* psz : {"20240105.GHX", "20240105.GHR", "20240112.GHR"}) EXPECT_FALSE(bExists(psz)) << psz;
    GHRTransManger store;
    std::vector<T_EquityData> v;
    ASSERT_TRUE(store.bGetData("2330", v));
    // Two days for 2330 and below one for 006208: the store received the distributions of both
    // ".GHR" files.
    EXPECT_EQ(v.size(), 2u);
    v.clear();
    ASSERT_TRUE(store.bGetData("006208", v));
    EXPECT_EQ(v.size(), 1u);
    // One notice for the whole range. It is ten bytes with its closing zero, and the length is
    // given because a string built from the literal alone would stop before that zero.
    EXPECT_EQ(vNotices(), (std::vector<std::string>{std::string("UpDateGHR\0", 10)}));
}

TEST_F(StockGhrKindTest, KeptFilesAndAnEmptyRangeStillEndAndAnnounce) {
    vWrite("20240105.GHX", sGhxFile({{48, 14, {sGhxRecord("2330", 1, 1)}}}));
    vWrite("20240105.GHR", N_GhrFixture::sGhrStream({{"2330", 20240105, "1-999", 3, "4", 0.5}}));
    N_TeleHistory::C_StockGhrHisData kind;
    ASSERT_TRUE(kind.bConvertDays(kGhxDay, kGhxDay, false));
    EXPECT_TRUE(bExists("20240105.GHX"));
    EXPECT_TRUE(bExists("20240105.GHR"));
    // The first day lies after the last, so no day is run and nothing is deleted despite the flag,
    // but the call succeeds and sends its notice, which makes two in all.
    ASSERT_TRUE(kind.bConvertDays(kGhxDay + 1, kGhxDay, true));
    EXPECT_TRUE(bExists("20240105.GHX"));
    EXPECT_EQ(vNotices().size(), 2u);
}

}  // namespace
