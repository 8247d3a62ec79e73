// The international indexes' day files: the day and minute records, the
// symbols' kinds, replacing rows, minute order, both modes, the kind-0 file
// missing, symbols that would leave their folder, and a generated day.
#include "convert/HisSymbolCheck.h"
#include "convert/TransNationalIndex.h"
#include "convert/DropFolder.h"
#include "download/TeleHistory.h"
#include "history/HisKinds.h"
#include "platform/WinPath.h"
#include "quoteserver/GlobalMarket.h"
#include "quoteserver/GlobalTeleFiles.h"
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/MarketData.h"
#include "quoteserver/RawMaterials.h"
#include "quoteserver/TeleDownload.h"
#include "quoteserver/Universe.h"

#include "support/TempRootFolder.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using N_QuoteServer::T_NationIndexRow;
using N_QuoteServer::T_NationIndexTables;

constexpr int32_t kNiDay = 20450;

T_NationIndexRow tNiRow(const std::string& sCode, int32_t iSeconds, double dClose) {
    T_NationIndexRow r;
    r.sCode = sCode;
    r.iSeconds = iSeconds;
    r.dClose = dClose;
    r.dOpen = dClose - 1;
    r.dHigh = dClose + 2;
    r.dLow = dClose - 3;
    r.dVolume = 1000;
    r.dAmount = 5000;
    r.dDecimals = 2;
    return r;
}

float fAt(const void* p, size_t at) {
    float f;
    std::memcpy(&f, static_cast<const uint8_t*>(p) + at, 4);
    return f;
}

class TransNationalIndex : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override { vMakeRoot(); }
    void TearDown() override { vRemoveRoot(); }
    void vPut(int iKind, const T_NationIndexTables& t, int32_t lDay = kNiDay, const std::string& sFolder = "") {
        if (!sFolder.empty()) std::filesystem::create_directories(N_Platform::sNativePath(sFolder));
        std::ofstream f(N_Platform::sNativePath(sFolder + sTeleDayText(lDay) + (iKind == 0 ? ".FFA" : ".FFI")),
                        std::ios::binary);
        f << N_QuoteServer::sNationIndexFileBytes(t);
    }
    std::vector<T_NationIndexDayRecord> vDays(const std::string& sCode, int iKind) {
        std::vector<T_NationIndexDayRecord> v;
        KIV::DayFloatHisFile f(true);
        if (!f.bOpen(sCode.c_str(), iKind)) return v;
        v.resize(f.m_iRecordCount);
        v.resize(static_cast<size_t>(std::max(0, f.iRead(0, v.data(), f.m_iRecordCount))));
        return v;
    }
    std::vector<long> vMinuteKeys(const std::string& sCode, int iKind, bool bFive) {
        std::vector<long> vKeys;
        KIV::MinFloatHisFile f(true);
        if (!f.bOpen(sCode.c_str(), iKind, bFive)) return vKeys;
        std::vector<T_NationIndexMinRecord> v(f.m_iRecordCount);
        const int n = f.iRead(0, v.data(), f.m_iRecordCount);
        for (int i = 0; i < n; ++i) vKeys.push_back(static_cast<long>(v[static_cast<size_t>(i)].m_Key));
        return vKeys;
    }
    bool bConvert(bool bSingle, T_NationIndexMaps& maps) {
        TELE_TRANS_NATIONAL_INDEX t;
        t.m_bSingleDay = bSingle;
        return t.bConvertDay(kNiDay, maps);
    }
    C_TraceCapture m_trace;
};

TEST_F(TransNationalIndex, RecordsCarryTheirFieldsAtTheirOffsets) {
    T_NationIndexTables t;
    t.vDay = {tNiRow("DJI", kNiDay * 86400 + 3600, 35000.5)};
    // A time past 2^31 seconds reads as unsigned.
    t.vMin5 = {tNiRow("DJI", static_cast<int32_t>(0x90000000u), 35001)};
    vPut(1, t);
    T_NationIndexMaps maps;
    ASSERT_TRUE(bConvert(true, maps));
    const auto v = vDays("DJI", 1584);
    ASSERT_EQ(1u, v.size());
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&v[0]);
    int16_t sDay;
    std::memcpy(&sDay, p, 2);
    EXPECT_EQ(kNiDay, sDay);
    struct {
        size_t at;
        float f;
    } aFields[] = {{2, 35000.5f}, {6, 34999.5f}, {10, 35002.5f}, {14, 34997.5f}, {18, 1000}, {22, 0}, {26, 5000},
                   {30, 0},       {34, 2},        {38, 0},        {42, 0}};
    for (const auto& x : aFields) EXPECT_EQ(x.f, fAt(p, x.at)) << x.at;
    EXPECT_EQ(std::vector<long>{static_cast<long>(0x90000000u / 60u)}, vMinuteKeys("DJI", 1584, true));
    EXPECT_TRUE(maps.mapDay.empty() && maps.map5.empty() && maps.map1.empty());  // single-day mode writes at once
}

TEST_F(TransNationalIndex, ExchangeRateCodesGoToTheirOwnKind) {
    struct {
        const char* pszCode;
        int iKind;
    } aCases[] = {{"EUR", 1024}, {"TWD", 1024}, {"CNY", 1024}, {"EURX", 1584}, {"eur", 1584}, {"DJI", 1584}};
    T_NationIndexTables t;
    for (const auto& c : aCases) {
        EXPECT_EQ(c.iKind, TELE_TRANS_NATIONAL_INDEX::iMarketKindOf(c.pszCode)) << c.pszCode;
        t.vDay.push_back(tNiRow(c.pszCode, kNiDay * 86400, 30));
    }
    vPut(1, t);
    T_NationIndexMaps maps;
    ASSERT_TRUE(bConvert(true, maps));
    EXPECT_TRUE(N_Platform::bPathExists("HIS\\DAY\\0400\\EUR"));
    EXPECT_EQ(1u, vDays("EURX", 1584).size());
    // "eur" and "EUR" are two symbols: the lower-case one lives with the world indexes.
    EXPECT_EQ(1u, vDays("eur", 1584).size());
    EXPECT_EQ(1u, vDays("EUR", 1024).size());
}

TEST_F(TransNationalIndex, LaterRowsReplaceAndMinutesArriveInOrder) {
    for (const bool bSingle : {true, false}) {
        SCOPED_TRACE(bSingle ? "single-day" : "multi-day");
        std::filesystem::remove_all(N_Platform::sNativePath("HIS"));
        T_NationIndexTables t;
        t.vDay = {tNiRow("DJI", kNiDay * 86400, 100), tNiRow("DJI", kNiDay * 86400 + 60, 200)};
        const int32_t s0 = kNiDay * 86400 + 9 * 3600;
        t.vMin1 = {tNiRow("DJI", s0 + 120, 3), tNiRow("DJI", s0, 1), tNiRow("DJI", s0 + 60, 2),
                   tNiRow("DJI", s0 + 60, 4)};
        vPut(1, t);
        T_NationIndexMaps maps;
        ASSERT_TRUE(bConvert(bSingle, maps));
        if (!bSingle) {
            ASSERT_EQ(2u, maps.mapDay["DJI"].size());
            TELE_TRANS_NATIONAL_INDEX w;
            w.m_bSingleDay = false;
            ASSERT_TRUE(w.bWriteCollected(maps));
        }
        const auto v = vDays("DJI", 1584);
        ASSERT_EQ(1u, v.size());
        EXPECT_EQ(200.0f, fAt(&v[0], 2));
        const long k0 = s0 / 60;
        EXPECT_EQ((std::vector<long>{k0, k0 + 1, k0 + 2}), vMinuteKeys("DJI", 1584, false));
        KIV::MinFloatHisFile f(true);
        ASSERT_TRUE(f.bOpen("DJI", 1584, false));
        T_NationIndexMinRecord r{};
        ASSERT_EQ(1, f.iRead(1, &r, 1));
        EXPECT_EQ(4.0f, r.m_aValue[0]);  // the later row of that minute
    }
}

TEST_F(TransNationalIndex, MultiDayWritingStoresEveryMapThatHoldsRecords) {
    T_NationIndexTables t;
    t.vDay = {tNiRow("DJI", kNiDay * 86400, 100)};
    t.vMin5 = {tNiRow("DJI", kNiDay * 86400 + 9 * 3600, 100)};
    vPut(1, t);
    T_NationIndexMaps maps;
    ASSERT_TRUE(bConvert(false, maps));
    ASSERT_TRUE(maps.map1.empty());
    TELE_TRANS_NATIONAL_INDEX w;
    w.m_bSingleDay = false;
    EXPECT_TRUE(w.bWriteCollected(maps));
    EXPECT_EQ(1u, vDays("DJI", 1584).size());
    EXPECT_EQ(1u, vMinuteKeys("DJI", 1584, true).size());

    T_NationIndexMaps empty;
    EXPECT_FALSE(w.bWriteCollected(empty));
    w.m_bSingleDay = true;
    EXPECT_FALSE(w.bWriteCollected(maps));
}

TEST_F(TransNationalIndex, DayWithoutItsKindZeroFileConvertsFromKindOne) {
    T_NationIndexTables t;
    t.vDay = {tNiRow("DJI", kNiDay * 86400, 100)};
    vPut(1, t);
    T_NationIndexMaps maps;
    EXPECT_TRUE(bConvert(true, maps));
    const std::string sDay = sTeleDayText(kNiDay);
    EXPECT_TRUE(m_trace.bHasLineStarting("[NOT SPEC][國際指數][中間檔案] " + sDay + ".FFA 不存在"));
    EXPECT_TRUE(m_trace.bHasLineStarting("[NOT SPEC][國際指數][日期 " + sDay + "]轉檔[成功]"));

    std::filesystem::remove(N_Platform::sNativePath(sDay + ".FFI"));
    vPut(0, t);
    EXPECT_FALSE(bConvert(true, maps));  // the day's result is kind 1's
}

// The drop folder's step reads the day's two files from "cvstrans\".
TEST_F(TransNationalIndex, TheDropFolderStepConvertsFromItsFolder) {
    T_NationIndexTables t;
    t.vDay = {tNiRow("DJI", kNiDay * 86400, 100)};
    vPut(1, t, kNiDay, "cvstrans\\");
    ASSERT_TRUE(rProgramDropSteps().bStep(E_DropStep::INTL_INDEX, kNiDay, nullptr, 0));
    EXPECT_EQ(1u, vDays("DJI", 1584).size());
}

TEST_F(TransNationalIndex, FileThatDoesNotInflateIsRefused) {
    std::string s = N_QuoteServer::sNationIndexFileBytes({{tNiRow("DJI", kNiDay * 86400, 100)}, {}, {}});
    s.resize(s.size() / 2);
    std::ofstream(N_Platform::sNativePath(sTeleDayText(kNiDay) + ".FFI"), std::ios::binary) << s;
    T_NationIndexMaps maps;
    EXPECT_FALSE(bConvert(true, maps));
    EXPECT_TRUE(m_trace.bHasLineStarting("[NOT SPEC][國際指數]檔案[" + sTeleDayText(kNiDay) + ".FFI]開檔失敗"));
    EXPECT_FALSE(N_Platform::bPathExists("HIS"));
}

TEST_F(TransNationalIndex, SymbolsThatWouldLeaveTheirFolderAreSkipped) {
    for (const bool bSingle : {true, false}) {
        SCOPED_TRACE(bSingle ? "single-day" : "multi-day");
        T_NationIndexTables t;
        for (const char* psz : {"..\\x", "a/b", "C:x", "..", "", "DJI"}) {
            t.vDay.push_back(tNiRow(psz, kNiDay * 86400, 100));
            t.vMin1.push_back(tNiRow(psz, kNiDay * 86400 + 9 * 3600, 100));
        }
        vPut(1, t);
        T_NationIndexMaps maps;
        ASSERT_TRUE(bConvert(bSingle, maps));
        if (!bSingle) {
            EXPECT_EQ(1u, maps.mapDay.size());
            EXPECT_EQ(1u, maps.map1.size());
        }
        EXPECT_TRUE(m_trace.bHasLineStarting("[NOT SPEC][國際指數]代碼[a/b]不能當檔名，略過"));
        EXPECT_TRUE(m_trace.bHasLineStarting("[NOT SPEC][國際指數]代碼[C:x]不能當檔名，略過"));
    }
    // Nothing beside the day and minute folders of the one good symbol.
    std::vector<std::string> vFiles;
    for (auto& e : std::filesystem::recursive_directory_iterator(N_Platform::sNativePath("HIS")))
        if (e.is_regular_file()) vFiles.push_back(std::filesystem::relative(e.path(), N_Platform::sNativePath("HIS")));
    std::sort(vFiles.begin(), vFiles.end());
    EXPECT_EQ((std::vector<std::string>{"DAY/0630/DJI", "MIN1/0630/DJI"}), vFiles);
}

TEST(HisSymbolCheck, AcceptsOnlyNamesThatStayInTheirFolder) {
    struct {
        const char* psz;
        bool bJoined, bAccepted;
    } aCases[] = {
        {"DJI", false, true},          {"..\\x", false, false},   {"a/b", false, false},
        {"C:x", false, false},         {"..", false, false},      {"", false, false},
        {"a;b", false, false},         {"AAPL;NASDAQ", true, true}, {"AAPL", true, false},
        {"AAPL;..", true, false},      {"a;b;c", true, false},    {";NYSE", true, false},
        {"\x81\x40", false, false},    {"123456789012345678901234567890123", false, false},
    };
    for (const auto& c : aCases) EXPECT_EQ(c.bAccepted, bHisSymbolAccepted(c.psz, c.bJoined)) << c.psz;
}

// A generated day of the server: converted, every symbol's day and minute
// bars of that day are the ones mkhistory stores for it.
TEST_F(TransNationalIndex, GeneratedDayGivesTheBarsTheHistoryHolds) {
    const N_QuoteServer::C_Universe u(N_QuoteServer::E_Universe::kSmall, 1, 0);
    const int iTradeDay = kNiDay + 1;
    const N_QuoteServer::C_HistoryMaker maker(u, 1, iTradeDay, 30, 3);
    const int iDay = maker.vTradingDays().back();
    const auto vFiles = N_QuoteServer::vNationIndexTeleDay(iDay, u, maker, 1);
    ASSERT_EQ(2u, vFiles.size());
    for (const auto& [sName, sBytes] : vFiles) std::ofstream(N_Platform::sNativePath(sName), std::ios::binary) << sBytes;
    TELE_TRANS_NATIONAL_INDEX t;
    T_NationIndexMaps maps;
    ASSERT_TRUE(t.bConvertDay(iDay, maps));
    const N_QuoteServer::C_GlobalMarket global(u, 1);
    ASSERT_FALSE(global.vSymbols().empty());
    for (const auto& x : global.vSymbols()) {
        SCOPED_TRACE(x.sID);
        const N_QuoteServer::T_ForeignHistory h = maker.tForeign(x.iUniverse);
        const auto v = vDays(x.sID, x.wTable);
        ASSERT_EQ(1u, v.size());
        EXPECT_EQ(0, std::memcmp(&v[0], &h.vDays.back(), sizeof v[0]));
        size_t nFive = 0;
        for (const auto& m : h.vMinute5) nFive += m.m_Key / 1440 == iDay;
        EXPECT_EQ(nFive, vMinuteKeys(x.sID, x.wTable, true).size());
    }
}

// The server's answer to the kind's request: a history day's two files,
// and none for the trade date before its close.
TEST_F(TransNationalIndex, ServerAnswersTheKindsRequestWithTheDaysFiles) {
    const N_QuoteServer::C_Universe u(N_QuoteServer::E_Universe::kSmall, 1, 0);
    const int iTradeDay = kNiDay + 1;
    N_QuoteServer::C_TeleDownload tele(u, 1, iTradeDay);
    const N_QuoteServer::C_HistoryMaker maker(u, 1, iTradeDay);
    const int iDay = maker.vTradingDays().back();
    std::vector<N_QuoteServer::T_TeleFile> v;
    ASSERT_EQ(N_QuoteServer::C_TeleDownload::SERVED, tele.eDayFiles(N_QuoteServer::kTeleCodeNationalIndex, iDay, {}, v));
    ASSERT_EQ(2u, v.size());
    EXPECT_EQ(sTeleDayText(iDay) + ".FFA", v[0].first);
    EXPECT_EQ(sTeleDayText(iDay) + ".FFI", v[1].first);
    for (const auto& [sName, vBytes] : v)
        std::ofstream(N_Platform::sNativePath(sName), std::ios::binary)
            .write(reinterpret_cast<const char*>(vBytes.data()), static_cast<std::streamsize>(vBytes.size()));
    TELE_TRANS_NATIONAL_INDEX t;
    T_NationIndexMaps maps;
    ASSERT_TRUE(t.bConvertDay(iDay, maps));
    const N_QuoteServer::C_GlobalMarket global(u, 1);
    for (const auto& x : global.vSymbols()) {
        const auto vStored = vDays(x.sID, x.wTable);
        ASSERT_EQ(1u, vStored.size()) << x.sID;
        EXPECT_EQ(0, std::memcmp(&vStored[0], &maker.tForeign(x.iUniverse).vDays.back(), sizeof vStored[0])) << x.sID;
    }
    EXPECT_EQ(N_QuoteServer::C_TeleDownload::NO_TRADING,
              tele.eDayFiles(N_QuoteServer::kTeleCodeNationalIndex, iTradeDay, {}, v));
}

// The trade date's files past the close carry the played trades as 1- and
// 5-minute bars keyed as the history's (a bar named by the minute it ends,
// the 5-minute bars from 09:00): converted, every played symbol has a
// 1-minute bar for each minute it traded, ending on its last price.
TEST_F(TransNationalIndex, TheTradeDatesFilesGiveThePlayedMinutes) {
    N_QuoteServer::C_MarketData m(7);
    for (int i = 0; i < 160000; ++i) m.oNext();  // past 09:05: two 5-minute bars
    const auto& vSymbols = m.rGlobal().vSymbols();
    ASSERT_FALSE(vSymbols.empty());
    ASSERT_FALSE(vSymbols[0].vTrades.empty());
    const int iDay = vSymbols[0].vTrades.front().iTime / 86400;
    const std::vector<int> vHistory = N_QuoteServer::C_HistoryMaker(m.rUniverse(), 7, iDay, 30, 2).vTradingDays();
    const auto vFiles = N_QuoteServer::vNationIndexTeleToday(iDay, m, vHistory);
    ASSERT_EQ(2u, vFiles.size());
    for (const auto& [sName, sBytes] : vFiles) std::ofstream(N_Platform::sNativePath(sName), std::ios::binary) << sBytes;
    TELE_TRANS_NATIONAL_INDEX t;
    T_NationIndexMaps maps;
    ASSERT_TRUE(t.bConvertDay(iDay, maps));
    const long lFirst = long(iDay) * 1440 + 540 + 300;
    int iChecked = 0;
    for (const auto& x : vSymbols) {
        if (x.vTrades.empty()) continue;
        SCOPED_TRACE(x.sID);
        std::vector<long> vWant;
        for (const auto& a : x.vTrades)
            if (vWant.empty() || vWant.back() != a.iTime / 60 + 1) vWant.push_back(a.iTime / 60 + 1);
        EXPECT_EQ(vWant, vMinuteKeys(x.sID, x.wTable, false));
        EXPECT_EQ(lFirst + 1, vWant.front()) << "the first trade at 09:00:05 is in the bar of 09:01";
        const std::vector<long> v5 = vMinuteKeys(x.sID, x.wTable, true);
        ASSERT_GE(v5.size(), 2u) << vWant.back() - lFirst << " minutes played";
        for (long k : v5) EXPECT_EQ(0, (k - lFirst) % 5) << k;
        EXPECT_EQ((vWant.back() - lFirst + 4) / 5 * 5 + lFirst, v5.back());
        KIV::MinFloatHisFile f(true);
        ASSERT_TRUE(f.bOpen(x.sID.c_str(), x.wTable, false));
        T_NationIndexMinRecord r{};
        ASSERT_EQ(1, f.iRead(f.m_iRecordCount - 1, &r, 1));
        double dUnit = 1;
        for (int i = 0; i < x.iDecimals; ++i) dUnit *= 10;
        EXPECT_FLOAT_EQ(float(x.iLast / dUnit), r.m_aValue[0]);
        ++iChecked;
    }
    EXPECT_GE(iChecked, 2);
    // YDX, the day file the kind's converted day is read back from, ends on
    // the trade date at the next close of its walk over the history.
    std::vector<int> vWalk = vHistory;
    vWalk.push_back(iDay);
    const std::vector<N_QuoteServer::T_RawMaterialDay> vDollar = N_QuoteServer::vDollarIndexDays(7, vWalk);
    KIV::DayFloatHisFile f(true);
    ASSERT_TRUE(f.bOpen(N_QuoteServer::kDollarIndexId, 1584));
    ASSERT_GT(f.m_iRecordCount, 0u);
    KIV::CommonFloatRecord<short, 11> r{};
    ASSERT_EQ(1, f.iReadRaw(f.m_iRecordCount - 1, &r, 1));
    EXPECT_EQ(iDay, r.m_Key);
    EXPECT_FLOAT_EQ(float(vDollar.back().dClose), r.m_aValue[0]);
    EXPECT_FLOAT_EQ(float(vDollar.back().dHigh), r.m_aValue[2]);
}

}  // namespace
