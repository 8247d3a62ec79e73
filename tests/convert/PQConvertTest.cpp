// The price-volume day archives: unpacking, the file's header and type
// records, decimals, the warrants' file, both ways of writing, the
// history's day range, and damaged files.
#include "convert/PQConvert.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "display/TeleChannel.h"
#include "download/TeleHistory.h"
#include "history/PQHisFile.h"
#include "platform/WinPath.h"
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/MarketData.h"
#include "quoteserver/PriceVolumeHistory.h"
#include "quoteserver/PriceVolumeTeleFiles.h"
#include "quoteserver/TeleDownload.h"

#include "support/TempRootFolder.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using N_QuoteServer::T_PQCommodityDay;

// The day that names the files and stands in their headers unless a case asks for another; the
// tests reach neighbouring days by adding to it.
constexpr int32_t kPqDay = 20450;

// Prices fall by 5 and volumes rise by 1, so vPairs(5000, 3) is 5000/10, 4995/11, 4990/12. No two
// pairs are alike, so a lost or swapped pair shows in a comparison.
std::vector<T_PQ_ITEM> vPairs(int32_t lPrice, int n) {
    std::vector<T_PQ_ITEM> v;
    for (int i = 0; i < n; ++i) v.push_back({lPrice - i * 5, 10 + i});
    return v;
}

// (price, volume) pairs, comparable.
std::vector<std::pair<int32_t, int32_t>> vPv(const std::vector<T_PQ_ITEM>& v) {
    // std::pair brings its own equality, which the vector comparisons in the tests rely on.
    std::vector<std::pair<int32_t, int32_t>> o;
    for (const T_PQ_ITEM& t : v) o.emplace_back(t.lPrice, t.lVolume);
    return o;
}

// Each test runs in its own root with an installed name table, and has one listed stock, one OTC
// stock and one warrant to write files for. The results are read back through PQHisFile, not from
// the converter.
class PQConvert : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        const std::vector<uint8_t> v = m_market.vNameTable();
        auto p = std::make_unique<C_StockNameTable>();
        ASSERT_TRUE(p->bLoadImage(v.data(), static_cast<int64_t>(v.size()), 8));
        vInstallStockNameTable(p.release());
        for (const auto& s : m_market.vStocks()) {
            if (!s.bOtc && !m_pListed) m_pListed = &s;
            if (s.bOtc && !m_pOtc) m_pOtc = &s;
        }
        // Warrants are kept in a list of their own, which may be empty; the pointer then stays
        // null and the assertion below stops the test.
        if (!m_market.vWarrants().empty()) m_pWarrant = &m_market.vWarrants().front();
        ASSERT_TRUE(m_pWarrant && m_pListed && m_pOtc);
        // The type numbers in the files are the kinds of this lookup: 0 listed, 1 OTC, 2 warrants.
        // A warrant the table did not know could not be converted under its code.
        ASSERT_NE(nullptr, pFindStockByKindCode(2, m_pWarrant->wCode));
        // The price cases expect amounts in hundredths, so the listed stock must have two
        // decimals.
        ASSERT_EQ(2, pFindStockByKindCode(0, m_pListed->wCode)->byDecimals);
    }
    void TearDown() override {
        vFreeNameTables();
        vRemoveRoot();
    }
    void vPut(const std::string& sName, const std::string& sBytes) {
        std::ofstream(N_Platform::sNativePath(sName), std::ios::binary) << sBytes;
    }
    // The extension picks both the stage and the group: .PQ4 is the stocks' archive and .P_4 its
    // unpacked file, .PQ5 and .P_5 the same for the warrants.
    std::string sFile(const char* pszExt, int32_t lDay = kPqDay) { return sTeleDayText(lDay) + pszExt; }
    // With byFlags at 0 the record's prices count as having two decimals, so they are stored
    // unchanged.
    T_PQCommodityDay tListed(int32_t lPrice, int n = 3, uint8_t byFlags = 0) {
        return {0, m_pListed->wCode, byFlags, vPairs(lPrice, n)};
    }
    std::vector<T_PQ_ITEM> vStored(const std::string& sCode, int iDay) {
        PQHisFile f(sCode, PQHisFile::READER);
        std::vector<T_PQ_ITEM> v;
        f.iGetDayPQ(iDay, v);
        return v;
    }
    // Gives the days in the order the file holds them; an empty result is how the tests see that a
    // stock got nothing.
    std::vector<int> vStoredDays(const std::string& sCode) {
        PQHisFile f(sCode, PQHisFile::READER);
        std::vector<int> v;
        for (int i = 0; i < f.iGetDayCount(); ++i) v.push_back(f.iGetDay(i));
        return v;
    }

    const N_QuoteServer::C_MarketData m_market{7};
    const N_QuoteServer::C_MarketData::T_Stock* m_pListed = nullptr;
    const N_QuoteServer::C_MarketData::T_Stock* m_pOtc = nullptr;
    const N_QuoteServer::C_MarketData::T_Stock* m_pWarrant = nullptr;
    // Filled by bReadPQFileMultiDay and emptied by iWritePQDayMap; the one-day conversion does not
    // take it.
    T_PQ_DAY_MAP m_map;
    C_TraceCapture m_trace;
};


TEST_F(PQConvert, UnpackingTakesTheDaysFileOrOneLeftFromBefore) {
    // Neither the archive nor an unpacked file is there yet, so this call fails and names the
    // archive in the trace.
    EXPECT_FALSE(bUnzipPQFiles(kPqDay, 0, ""));
    EXPECT_TRUE(m_trace.bHasLineStarting("[分價量表] 中間檔案 " + sFile(".PQ4") + " 不存在"));

    const std::string sDay = N_QuoteServer::sPQDayFileBytes(static_cast<uint16_t>(kPqDay), {tListed(5000)});
    // The entry has to be named as the unpacked file, .P_4, while the archive around it is .PQ4.
    const std::vector<uint8_t> vZip = N_QuoteServer::vZipOneEntry(sFile(".P_4"), sDay);
    vPut(sFile(".PQ4"), std::string(vZip.begin(), vZip.end()));
    ASSERT_TRUE(bUnzipPQFiles(kPqDay, 0, ""));
    std::ifstream in(N_Platform::sNativePath(sFile(".P_4")), std::ios::binary);
    EXPECT_EQ(sDay, std::string(std::istreambuf_iterator<char>(in), {}));

    // The archive gone, its unpacked file still there: an interrupted run goes on.
    std::filesystem::remove(N_Platform::sNativePath(sFile(".PQ4")));
    EXPECT_TRUE(bUnzipPQFiles(kPqDay, 0, ""));

    // An archive whose entry is not the day's file unpacks nothing.
    const std::vector<uint8_t> vOther = N_QuoteServer::vZipOneEntry("..\\x.P_5", sDay);
    // The archive is readable and only its entry name is wrong: it points one folder up. The call
    // fails, and the last check looks for x.P_5 beside the data root, where that name would lead.
    vPut(sFile(".PQ5"), std::string(vOther.begin(), vOther.end()));
    EXPECT_FALSE(bUnzipPQFiles(kPqDay, 1, ""));
    EXPECT_TRUE(m_trace.bHasLineStarting("[分價量表] 中間檔案 " + sFile(".PQ5") + " 解壓縮失敗"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(N_Platform::sDataRoot()).parent_path() / "x.P_5"));
}

TEST_F(PQConvert, PricesAreBroughtToTheCommoditysDecimals) {
    // Surplus decimals are cut, not rounded: 123456 and 123459 with three decimals both become
    // 12345 with two. Going from four decimals to two divides by 100, and from one to two
    // multiplies by 10, so 1234 becomes 12340.
    struct {
        int32_t lPrice;
        int iRecord, iCommodity;
        int32_t lExpected;
    } aCases[] = {{123456, 3, 2, 12345}, {123459, 3, 2, 12345}, {1234, 2, 2, 1234}, {1234567, 4, 2, 12345},
                  // A record with fewer decimals than its commodity grows to them.
                  {1234, 1, 2, 12340}};
    for (const auto& c : aCases)
        EXPECT_EQ(c.lExpected, lPQScaledPrice(c.lPrice, c.iRecord, c.iCommodity)) << c.lPrice << " " << c.iRecord;

    // Flags with bit 3 give the record's decimals; without it they are 2.
    vPut(sFile(".P_4"), N_QuoteServer::sPQDayFileBytes(static_cast<uint16_t>(kPqDay),
                                                        {tListed(123456, 1, 0x08 | 3), {1, m_pOtc->wCode, 0x03, {{4567, 8}}}}));
    // The listed record has flags 0x0B, bit 3 and a 3, so 123456 is read with three decimals and
    // stored as 12345. The OTC record has 0x03 without bit 3, so its 3 is ignored and 4567 stays.
    ASSERT_EQ(1, iConvertPQFilesOneDay(0, kPqDay, ""));
    EXPECT_EQ(vPv((std::vector<T_PQ_ITEM>{{12345, 10}})), vPv(vStored(m_pListed->sCode, kPqDay)));
    EXPECT_EQ(vPv((std::vector<T_PQ_ITEM>{{4567, 8}})), vPv(vStored(m_pOtc->sCode, kPqDay)));
}

// Both halves put the same two types into a file, in opposite orders; the group number passed to
// the conversion decides which of them is stored.
TEST_F(PQConvert, EachFileTakesOnlyItsTypes) {
    const T_PQCommodityDay tWarrant{2, m_pWarrant->wCode, 0, vPairs(150, 2)};
    // Warrants first: the listed type that follows is skipped by the warrants' reader.
    const std::string sBytes = N_QuoteServer::sPQDayFileBytes(static_cast<uint16_t>(kPqDay), {tWarrant, tListed(5000)});
    vPut(sFile(".P_5"), sBytes);
    ASSERT_EQ(1, iConvertPQFilesOneDay(1, kPqDay, ""));
    EXPECT_EQ(vPv(vPairs(150, 2)), vPv(vStored(m_pWarrant->sCode, kPqDay)));
    EXPECT_TRUE(vStoredDays(m_pListed->sCode).empty());

    // The stocks' reader skips a warrant type at the end.
    vPut(sFile(".P_4"), N_QuoteServer::sPQDayFileBytes(static_cast<uint16_t>(kPqDay), {tListed(5000), tWarrant}));
    // The first half stored the warrant's pairs; without this removal the last check, that the
    // warrant has no days, would fail.
    std::filesystem::remove_all(N_Platform::sNativePath("HIS"));
    ASSERT_EQ(1, iConvertPQFilesOneDay(0, kPqDay, ""));
    EXPECT_EQ(vPv(vPairs(5000, 3)), vPv(vStored(m_pListed->sCode, kPqDay)));
    EXPECT_TRUE(vStoredDays(m_pWarrant->sCode).empty());
}

TEST_F(PQConvert, BadFilesAreRefusedOrCutAtTheDamage) {
    // Two commodities, three listed pairs and then four OTC pairs. The order matters for the cut
    // cases: losing three bytes at the end damages the OTC record alone.
    const std::string sGood = N_QuoteServer::sPQDayFileBytes(static_cast<uint16_t>(kPqDay),
                                                              {tListed(5000), {1, m_pOtc->wCode, 0, vPairs(300, 4)}});
    // A result of 1 does not mean that each commodity was stored. With the last one cut, the
    // listed stock before it is kept; with an empty and an unknown commodity first, the OTC stock
    // after them still gets its pairs.
    struct T_Case {
        const char* pszName;
        std::string sBytes;
        int iResult;
        bool bListedStored, bOtcStored;
        const char* pszTrace;
    } aCases[] = {
        {"another day in the header",
         N_QuoteServer::sPQDayFileBytes(static_cast<uint16_t>(kPqDay - 1), {tListed(5000)}), 0, false, false, "檔頭有誤"},
        {"a short header", sGood.substr(0, 5), 0, false, false, "檔頭有誤"},
        {"no type records", N_QuoteServer::sPQDayFileBytes(static_cast<uint16_t>(kPqDay), {}), 0, false, false, ""},
        {"type records cut", sGood.substr(0, 10), 0, false, false, "讀入變數[tPQ_Data_info]"},
        {"the last commodity running past the end", sGood.substr(0, sGood.size() - 3), 1, true, false, "讀入變數[tData]"},
        {"a commodity of no pairs and one not in the name table",
         N_QuoteServer::sPQDayFileBytes(static_cast<uint16_t>(kPqDay),
                                        {{0, m_pListed->wCode, 0, {}}, {0, 0xFFF0, 0, vPairs(10, 1)},
                                         {1, m_pOtc->wCode, 0, vPairs(300, 4)}}),
         1, false, true, "無效Xname"},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // The history is cleared for each case, so the two stored flags speak of this file alone.
        std::filesystem::remove_all(N_Platform::sNativePath("HIS"));
        vPut(sFile(".P_4"), c.sBytes);
        EXPECT_EQ(c.iResult, iConvertPQFilesOneDay(0, kPqDay, ""));
        EXPECT_EQ(c.bListedStored, !vStoredDays(m_pListed->sCode).empty());
        EXPECT_EQ(c.bOtcStored, !vStoredDays(m_pOtc->sCode).empty());
        const auto v = m_trace.vLines();
        EXPECT_TRUE(std::any_of(v.begin(), v.end(), [&](const std::string& s) { return s.find(c.pszTrace) != std::string::npos; }));
    }
    EXPECT_EQ(0, iConvertPQFilesOneDay(0, kPqDay + 5, ""));  // no file

    // The name says kPqDay and the header the day before. The message shown to the user must give
    // the requested day, not the one found in the header.
    vPut(sFile(".P_4"), N_QuoteServer::sPQDayFileBytes(static_cast<uint16_t>(kPqDay - 1), {tListed(5000)}));
    EXPECT_EQ(0, iConvertPQFilesOneDay(0, kPqDay, ""));
    EXPECT_EQ(sTeleDayText(kPqDay) + "日期不符！", sCurrentTeleMessage());
}

TEST_F(PQConvert, MultiDayBatchWritesEveryGatheredDayOnce) {
    // Each day gets its own file and its own first price, 5000 and then 5001, so a day stored
    // under the wrong number would be noticed.
    for (int32_t d : {kPqDay, kPqDay + 1}) {
        vPut(sFile(".P_4", d), N_QuoteServer::sPQDayFileBytes(static_cast<uint16_t>(d), {tListed(5000 + d - kPqDay)}));
        ASSERT_TRUE(bReadPQFileMultiDay(0, d, m_map));
    }
    // A day read again replaces what the map held for it.
    vPut(sFile(".P_4"), N_QuoteServer::sPQDayFileBytes(static_cast<uint16_t>(kPqDay), {tListed(4000)}));
    ASSERT_TRUE(bReadPQFileMultiDay(0, kPqDay, m_map));
    // The map is keyed by stock code first and by day below that, so two days of one stock make a
    // single entry.
    ASSERT_EQ(1u, m_map.size());
    // Writing also clears the map, so the same map can gather the next batch without storing these
    // days again.
    EXPECT_EQ(2, iWritePQDayMap(m_map));
    EXPECT_TRUE(m_map.empty());
    EXPECT_EQ((std::vector<int>{kPqDay, kPqDay + 1}), vStoredDays(m_pListed->sCode));
    EXPECT_EQ(vPv(vPairs(4000, 3)), vPv(vStored(m_pListed->sCode, kPqDay)));
    EXPECT_EQ(vPv(vPairs(5001, 3)), vPv(vStored(m_pListed->sCode, kPqDay + 1)));

    // An empty map gives 1, so that result must not be read as one day written.
    EXPECT_EQ(1, iWritePQDayMap(m_map));  // empty
    m_map["x"][static_cast<uint16_t>(kPqDay)] = vPairs(1, 1);  // a code that names no file
    m_map["2330"][static_cast<uint16_t>(kPqDay)] = vPairs(1, 1);
    EXPECT_EQ(1, iWritePQDayMap(m_map));
    // The code that names no file does not stay behind: the map is emptied of it as well.
    EXPECT_TRUE(m_map.empty());
}

TEST_F(PQConvert, DayRangeIsTheReferenceStocksFirstAndLastDay) {
    int32_t lFirst = 0, lLast = 0;
    // The reference stock, 2330, has no history yet, so there is no range to give.
    EXPECT_FALSE(bGetPQDayRange(lFirst, lLast));
    {
        // The inner block ends the writing object's life before the range is read from the same
        // stock's history.
        PQHisFile f("2330");
        f.putDayPQ(kPqDay - 3, vPairs(10, 1));
        f.putDayPQ(kPqDay, vPairs(10, 1));
    }
    ASSERT_TRUE(bGetPQDayRange(lFirst, lLast));
    EXPECT_EQ(kPqDay - 3, lFirst);
    EXPECT_EQ(kPqDay, lLast);
    // A stock without a history has no range of its own; the reference stock's range does not
    // stand in for it.
    EXPECT_FALSE(bGetPQDayRangeOf("1101", lFirst, lLast));
}

// The server's answer to the kind's request, a history day's archive,
// unpacked and converted, gives each stock the pairs mkhistory stores for
// that day.
TEST_F(PQConvert, ServedDayGivesThePairsTheHistoryHolds) {
    // The server and the maker get the same universe, seed and day, and so make the same history;
    // that is what lets the maker's bars serve as the expected values.
    N_QuoteServer::C_TeleDownload tele(m_market.rUniverse(), 7, kPqDay + 1);
    const N_QuoteServer::C_HistoryMaker maker(m_market.rUniverse(), 7, kPqDay + 1);
    const int iDay = maker.vTradingDays().back();
    std::vector<N_QuoteServer::T_TeleFile> vFiles;
    ASSERT_EQ(N_QuoteServer::C_TeleDownload::SERVED,
              tele.eDayFiles(N_QuoteServer::kTeleCodePriceVolume, iDay, {}, vFiles));
    ASSERT_EQ(1u, vFiles.size());
    EXPECT_EQ(sFile(".PQ4", iDay), vFiles[0].first);
    // The archive is saved under the name the server gave it, which the line above has checked to
    // be the one bUnzipPQFiles looks for.
    vPut(vFiles[0].first, std::string(vFiles[0].second.begin(), vFiles[0].second.end()));
    ASSERT_TRUE(bUnzipPQFiles(iDay, 0, ""));
    ASSERT_EQ(1, iConvertPQFilesOneDay(0, iDay, ""));
    // Both markets come from the one stocks' file, so one conversion of group 0 has to fill both.
    // The maker is asked by the stock's position in the universe, not by its code.
    for (const auto* p : {m_pListed, m_pOtc}) {
        const N_QuoteServer::T_StockHistory h = maker.tStock(p->iUniverse);
        ASSERT_FALSE(h.vDays.empty());
        EXPECT_EQ(vPv(N_QuoteServer::vPriceVolumeOfBar(h.vDays.back())), vPv(vStored(p->sCode, iDay))) << p->sCode;
    }
    // The trade date before its close has none yet: the kind asks again.
    EXPECT_EQ(N_QuoteServer::C_TeleDownload::NO_TRADING,
              tele.eDayFiles(N_QuoteServer::kTeleCodePriceVolume, kPqDay + 1, {}, vFiles));
}

}  // namespace
