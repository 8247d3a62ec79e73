// The institutional day conversion: the store's schema and amounts, the
// stock files, a day converted twice, the option switch, the prune and the
// date range, and bad intermediate files.
#include "convert/JpFormat.h"
#include "convert/TransJP.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "download/FileArrReader.h"
#include "download/TeleHistory.h"
#include "kernel/CommoditySet.h"
#include "foundation/DyTableDataFileIO.h"
#include "platform/WinPath.h"
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/InstitutionalHistory.h"
#include "quoteserver/MarketData.h"

#include "support/TempRootFolder.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Days count from 1970-01-01, so 20450 is 2025-12-28, a Sunday. Tests step back from it by up to
// 400 days.
constexpr int32_t kJpDay = 20450;  // a day in 2025

// Zeroes the whole record first, so a field a test does not set counts as no lots and no shares.
// In these tests kind 0 is a listed stock, 1 an OTC stock, 2 a warrant and 95 an index.
T_QSDRecord tQsd(uint16_t wKind, uint16_t wCode, int32_t lForeignBuy = 0, int32_t lForeignSell = 0) {
    T_QSDRecord r{};
    r.wKind = wKind;
    r.wCode = wCode;
    r.lForeignBuy = lForeignBuy;
    r.lForeignSell = lForeignSell;
    return r;
}

// SQLite keeps a statement without its closing ';'.
std::string sWithoutSemicolon(std::string s) {
    if (!s.empty() && s.back() == ';') s.pop_back();
    return s;
}

// Copies the record as it lies in memory, so the file gets the struct's own layout. The result is
// a plain byte vector, which lets a test shorten it into a record of the wrong length.
std::vector<uint8_t> vBytes(const T_QSDRecord& r) {
    std::vector<uint8_t> v(sizeof r);
    std::memcpy(v.data(), &r, sizeof r);
    return v;
}

// Gives each test its own root folder, a simulated market and a name table made from that market.
// Tests write a day file with vWriteDay, convert it, then read the results back from the database
// with vQuery and from the stock files with vJpFile.
class TransJP : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        const std::vector<uint8_t> v = m_market.vNameTable();
        auto p = std::make_unique<C_StockNameTable>();
        ASSERT_TRUE(p->bLoadImage(v.data(), static_cast<int64_t>(v.size()), 8));
        // release() gives up this function's ownership, because the table must outlive SetUp: the
        // converter looks up each stock through it. TearDown calls vFreeNameTables.
        vInstallStockNameTable(p.release());
        // The switch is a global that outlives the fixture, so it is cleared both here and in
        // TearDown. Otherwise the warrant test, which sets it, could change the tests that run
        // after it.
        g_bTeleStockOption = false;
        for (const auto& s : m_market.vStocks()) {
            // 2330 steers the prune, and 2002 and 2303 set the stored date range. The plain test
            // stocks must be none of these, or a test that expects the range to stay at 2008-01-01
            // would see it move.
            if (s.byType == 'S' || s.sCode == "2330" || s.sCode == "2002" || s.sCode == "2303") continue;
            if (s.bOtc && !m_pOtc) m_pOtc = &s;
            if (!s.bOtc && !m_pListed) m_pListed = &s;
        }
        // Only the listed stock is required here, as nearly every test uses it. A test that needs
        // the OTC stock asserts m_pOtc itself.
        ASSERT_NE(nullptr, m_pListed);
        // A code the name table cannot resolve is skipped by the converter, so without this check
        // a bad table would show up later as puzzling missing rows.
        ASSERT_NE(nullptr, pFindStockByKindCode(0, m_pListed->wCode));
    }
    void TearDown() override {
        g_bTeleStockOption = false;
        vFreeNameTables();
        vRemoveRoot();
    }
    // Tests write paths with backslashes, as the converter's own arguments do. The standard
    // streams, the filesystem library and SQLite need the platform's form.
    std::string sNative(const std::string& s) const { return N_Platform::sNativePath(s); }
    // The file name always follows lDay, while the tag inside the image follows sTag when one is
    // given. That is how a test makes a file whose content disagrees with its name; an empty sTag
    // gives the matching day.
    void vWriteDay(const std::string& sExt, const std::vector<std::vector<uint8_t>>& vRecords, int32_t lDay = kJpDay,
                   const std::string& sTag = "") {
        const std::vector<uint8_t> image =
            W_DyTableDataFileIO::vImage(vRecords, (sTag.empty() ? sTeleDayText(lDay) : sTag).c_str());
        // Opening truncates, so writing the same day again replaces the earlier file. Binary mode
        // keeps record bytes that look like line ends unchanged.
        std::ofstream f(sNative(sTeleDayText(lDay) + sExt), std::ios::binary);
        f.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    }
    // Rows of a query, columns joined by '|'.
    std::vector<std::string> vQuery(const std::string& sSql) {
        std::vector<std::string> v;
        sqlite3* db = nullptr;
        // Read-only mode does not create a missing database, so the query cannot itself produce
        // the store a test is checking for. A failed open gives an empty result, the same as a
        // query with no rows.
        if (sqlite3_open_v2(sNative("HIS\\MII\\MII.DB").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            // SQLite usually hands out a handle even when the open fails, and it still has to be
            // closed.
            sqlite3_close(db);
            return v;
        }
        sqlite3_stmt* p = nullptr;
        if (sqlite3_prepare_v2(db, sSql.c_str(), -1, &p, nullptr) == SQLITE_OK)
            while (sqlite3_step(p) == SQLITE_ROW) {
                std::string s;
                for (int i = 0; i < sqlite3_column_count(p); ++i) {
                    // The text form shows the column type: a real number of 5000 reads as
                    // "5000.0", hence the ".0" in the expected rows. NULL becomes an empty string.
                    const unsigned char* t = sqlite3_column_text(p, i);
                    s += (i ? "|" : "") + std::string(t ? reinterpret_cast<const char*>(t) : "");
                }
                v.push_back(s);
            }
        // If the prepare failed, p is still null, and finalizing null does nothing.
        sqlite3_finalize(p);
        sqlite3_close(db);
        return v;
    }
    std::vector<T_JP_DATA> vJpFile(const std::string& sCode) {
        std::vector<T_JP_DATA> v;
        const std::string sPath = "JP\\" + sCode + ".JP";
        // A missing file gives an empty vector, so callers can use empty() to say that nothing was
        // written for the stock.
        if (!N_Platform::bPathExists(sPath)) return v;
        C_FileArrReaderBase<short> r(sPath, 14, 6);
        T_JP_DATA t;
        while (r.bReadNext(&t)) v.push_back(t);
        return v;
    }

    // Built anew with each fixture object. The last test passes the same 7 and this market's
    // universe to its history objects, so that both describe the same stocks.
    const N_QuoteServer::C_MarketData m_market{7};
    const N_QuoteServer::C_MarketData::T_Stock* m_pListed = nullptr;
    const N_QuoteServer::C_MarketData::T_Stock* m_pOtc = nullptr;
};

TEST_F(TransJP, SharesAreLotsAndRemainderAndTheNetIsOfLotsOnly) {
    T_QSDRecord r = tQsd(0, m_pListed->wCode, 1234, 234);
    // The odd shares are picked to tell two ways of netting apart. In shares the foreign net is
    // 1234567 - 234999 = 999568, less than 1000 lots; in lots alone it is 1234 - 234 = 1000, the
    // value expected in the stock file.
    r.nForeignBuyShares = 567;
    r.nForeignSellShares = 999;
    r.lTrustBuy = 10;
    r.lTrustSell = 30;
    r.nTrustSellShares = 1;
    r.lDealerBuy = 7;
    r.nDealerBuyShares = 5;
    // The index codes do not spell the stored ids: 0x1000 is stored as 1000, but 0x2000 as 4000.
    // Buys of 5 and 6 lots become 5000 and 6000 shares.
    vWriteDay(".qsd", {vBytes(r), vBytes(tQsd(95, 0x1000, 5)), vBytes(tQsd(95, 0x2000, 6))});
    ASSERT_TRUE(bConvertJPDay(kJpDay, ""));

    EXPECT_EQ(std::vector<std::string>{sTeleDayText(kJpDay, true) + "|" + m_pListed->sCode +
                                       "|1234567.0|234999.0|10000.0|30001.0|7005.0|0.0"},
              vQuery("select * from MII where StockId='" + m_pListed->sCode + "'"));
    const std::vector<T_JP_DATA> v = vJpFile(m_pListed->sCode);
    ASSERT_EQ(1u, v.size());
    EXPECT_EQ(kJpDay, v[0].sDate);
    // EXPECT_EQ takes its arguments by reference. The unary plus hands it a temporary value
    // instead of the field, since a field of a packed record cannot be bound to a reference.
    EXPECT_EQ(1000, +v[0].lForeign);
    EXPECT_EQ(-20, +v[0].lTrust);
    EXPECT_EQ(7, +v[0].lDealer);
    // The two indexes under their fixed codes.
    EXPECT_EQ((std::vector<std::string>{"1000|5000.0", "4000|6000.0"}),
              vQuery("select StockId, BuyQFII from MII where StockId in ('1000','4000') order by StockId"));
}

TEST_F(TransJP, ANewStoreHasTheExactSchemaAndStartsItsRangeIn2008) {
    vWriteDay(".qsd", {vBytes(tQsd(0, m_pListed->wCode, 1))});
    ASSERT_TRUE(bConvertJPDay(kJpDay, ""));
    // SQLite lists the indexes it makes by itself with a null sql, so the filter leaves them out.
    // Sorting by type descending puts tables before the index, and name descending puts MII before
    // DBInfo.
    EXPECT_EQ((std::vector<std::string>{std::string("MII|") + kMiiCreateTable, std::string("DBInfo|") + sWithoutSemicolon(kMiiCreateInfo),
                                        std::string("IndexStockId|") + kMiiCreateIndex}),
              vQuery("select name, sql from sqlite_master where sql is not null order by type desc, name desc"));
    // Neither 2002 nor 2303 has a row: the range keeps its start.
    EXPECT_EQ(std::vector<std::string>{"1|2008-01-01|2008-01-01"}, vQuery("select * from DBInfo"));
}

TEST_F(TransJP, TheSameDayTwiceChangesNothingAndTheSecondFileAddsItsStocks) {
    ASSERT_NE(nullptr, m_pOtc);
    vWriteDay(".qsd", {vBytes(tQsd(0, m_pListed->wCode, 9, 1))});
    vWriteDay(".qs1", {vBytes(tQsd(1, m_pOtc->wCode, 3, 1))});
    // The second file has its own entry point, so each round makes both calls. A second round that
    // appended instead of replacing would leave four rows in the store and two records in each
    // stock file.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(bConvertJPDay(kJpDay, ""));
        C_TransJP o;
        ASSERT_TRUE(o.bConvertQS1(kJpDay, ""));
    }
    EXPECT_EQ(std::vector<std::string>{"2"}, vQuery("select count(*) from MII"));
    EXPECT_EQ(1u, vJpFile(m_pListed->sCode).size());
    ASSERT_EQ(1u, vJpFile(m_pOtc->sCode).size());
    EXPECT_EQ(2, +vJpFile(m_pOtc->sCode)[0].lForeign);
}

TEST_F(TransJP, AMissingSecondFileIsTracedAndNotConverted) {
    // Must exist before the conversion starts, so that the lines traced during the call are
    // collected.
    C_TraceCapture trace;
    C_TransJP o;
    EXPECT_FALSE(o.bConvertQS1(kJpDay, ""));
    EXPECT_TRUE(trace.bHasLineStarting("[三大法人] 中間檔 " + sTeleDayText(kJpDay) + ".qs1 不存在"));
}

TEST_F(TransJP, WarrantRecordsOnlyWithTheStockOptionSwitch) {
    const N_QuoteServer::C_MarketData::T_Stock* pWarrant = nullptr;
    for (const auto& s : m_market.vWarrants())
        if (pFindStockByKindCode(2, s.wCode)) {
            pWarrant = &s;
            break;
        }
    ASSERT_NE(nullptr, pWarrant);
    vWriteDay(".qsd", {vBytes(tQsd(0, m_pListed->wCode, 1)), vBytes(tQsd(2, pWarrant->wCode, 1))});
    const std::string sSql = "select count(*) from MII where StockId='" + pWarrant->sCode + "'";
    ASSERT_TRUE(bConvertJPDay(kJpDay, ""));
    EXPECT_EQ(std::vector<std::string>{"0"}, vQuery(sSql));
    g_bTeleStockOption = true;
    // Converts the same file again: only the switch has changed, so the new row can come from
    // nothing else.
    ASSERT_TRUE(bConvertJPDay(kJpDay, ""));
    EXPECT_EQ(std::vector<std::string>{"1"}, vQuery(sSql));
}

TEST_F(TransJP, BadRecordsAreTracedAndSkippedAndTheRestConverts) {
    C_TraceCapture trace;
    // The short record buys 77 lots for the same stock as the good one. Had it been used, 77000.0
    // could appear in the store in place of 2000.0.
    std::vector<uint8_t> vShort = vBytes(tQsd(0, m_pListed->wCode, 77));
    vShort.resize(39);
    // The good record stands last, so it is reached only if the loop goes on after each bad one.
    // The traces print the codes in decimal: 0xFFFE is 65534 and 0x3000 is 12288.
    vWriteDay(".qsd", {vShort, vBytes(tQsd(0, 0xFFFE, 1)), vBytes(tQsd(95, 0x3000, 1)),
                       vBytes(tQsd(0, m_pListed->wCode, 2))});
    ASSERT_TRUE(bConvertJPDay(kJpDay, ""));
    EXPECT_EQ(std::vector<std::string>{m_pListed->sCode + "|2000.0"}, vQuery("select StockId, BuyQFII from MII"));
    EXPECT_TRUE(trace.bHasLineStarting("[三大法人] 中間檔 " + sTeleDayText(kJpDay) + ".qsd 記錄長度 39"));
    EXPECT_TRUE(trace.bHasLineStarting("此商品[0][65534]無法判別[Function\\TRANSJP][765]"));
    EXPECT_TRUE(trace.bHasLineStarting("此商品[IDX_TYPE][12288]無法判別[Function\\TRANSJP][759]"));
}

TEST_F(TransJP, AFileThatCannotBeLoadedConvertsNothing) {
    struct T_Case {
        const char* pszWhat;
        // A value of -2 writes a file without any record.
        int iCut;  // bytes cut from the end; -1: another tag
    };
    for (const T_Case& c : {T_Case{"shorter than its header", 1000}, T_Case{"cut in a record", 10},
                            T_Case{"a tag that is not its day", -1}, T_Case{"no record", -2}}) {
        SCOPED_TRACE(c.pszWhat);
        if (c.iCut == -2) {
            vWriteDay(".qsd", {});
        } else {
            vWriteDay(".qsd", {vBytes(tQsd(0, m_pListed->wCode, 1))}, kJpDay, c.iCut == -1 ? "20250101" : "");
            if (c.iCut > 0) {
                const std::string s = sNative(sTeleDayText(kJpDay) + ".qsd");
                // A cut as long as the file or longer leaves 3 bytes, because subtracting it from
                // the unsigned size would reach zero or wrap to a huge number.
                std::filesystem::resize_file(s, std::filesystem::file_size(s) > static_cast<uintmax_t>(c.iCut)
                                                    ? std::filesystem::file_size(s) - c.iCut
                                                    : 3);
            }
        }
        EXPECT_FALSE(bConvertJPDay(kJpDay, ""));
        EXPECT_TRUE(vJpFile(m_pListed->sCode).empty());
    }
}

TEST_F(TransJP, AFailingStockFileFailsTheDayAndStopsTheFilesAfterIt) {
    ASSERT_NE(nullptr, m_pOtc);
    // A folder where the listed stock's file belongs: it cannot be opened.
    std::filesystem::create_directories(sNative("JP\\" + m_pListed->sCode + ".JP"));
    C_TraceCapture trace;
    // Both stocks are in one file and the listed one's stock file is written first. Its failure
    // must therefore keep the OTC stock's file from appearing, although both rows are already in
    // the store.
    vWriteDay(".qsd", {vBytes(tQsd(0, m_pListed->wCode, 1)), vBytes(tQsd(1, m_pOtc->wCode, 1))});
    EXPECT_FALSE(bConvertJPDay(kJpDay, ""));
    EXPECT_TRUE(trace.bHasLineStarting("◢█◣三大法人指標寫檔失敗[" + m_pListed->sCode + "]"));
    // The store's rows stay; the files after the failing one are not written.
    EXPECT_EQ(std::vector<std::string>{"2"}, vQuery("select count(*) from MII"));
    EXPECT_TRUE(vJpFile(m_pOtc->sCode).empty());
}

TEST_F(TransJP, ThePruneKeepsTheHistoryLengthBefore2330sNewestDay) {
    const N_QuoteServer::C_MarketData::T_Stock* p2330 = nullptr;
    for (const auto& st : m_market.vStocks())
        if (st.sCode == "2330") p2330 = &st;
    ASSERT_NE(nullptr, p2330);
    // Another stock's older rows go by 2330's newest day, not by their own.
    vWriteDay(".qsd", {vBytes(tQsd(0, m_pListed->wCode, 1))}, kJpDay - 400);
    ASSERT_TRUE(bConvertJPDay(kJpDay - 400, ""));
    EXPECT_EQ(std::vector<std::string>{"1"}, vQuery("select count(*) from MII"));
    // The days rise, so 2330's newest day moves forward with each conversion. Only the last one
    // brings the limit to kJpDay - 365, which removes the rows at -400 and -366 and keeps the one
    // exactly on the limit.
    for (int32_t d : {kJpDay - 366, kJpDay - 365, kJpDay}) {
        vWriteDay(".qsd", {vBytes(tQsd(0, p2330->wCode, 1)), vBytes(tQsd(0, m_pListed->wCode, 1))}, d);
        ASSERT_TRUE(bConvertJPDay(d, ""));
    }
    // 365 days (the history setting's default) before the newest day stay.
    EXPECT_EQ((std::vector<std::string>{sTeleDayText(kJpDay - 365, true), sTeleDayText(kJpDay, true)}),
              vQuery("select distinct Date from MII order by Date"));
}

TEST_F(TransJP, TheDateRangeComesFrom2002And2303AndNeverFallsTo1970) {
    struct T_Case {
        const char* pszWhat;
        std::vector<int> v2002, v2303;  // days before kJpDay with a row
        std::string sMax, sMin;
    };
    const std::string sOld = "2008-01-01";
    // The range spans both stocks together. In the first case 2002 has rows 5 and 1 days back and
    // 2303 has rows 9 and 0 days back, so the newest is day 0 and the oldest day 9. A stock
    // without rows must not count as day 0 of the calendar, 1970-01-01.
    const std::vector<T_Case> vCases = {
        {"both", {5, 1}, {9, 0}, sTeleDayText(kJpDay, true), sTeleDayText(kJpDay - 9, true)},
        {"no 2303", {5, 1}, {}, sTeleDayText(kJpDay - 1, true), sTeleDayText(kJpDay - 5, true)},
        {"no 2002", {}, {3}, sTeleDayText(kJpDay - 3, true), sTeleDayText(kJpDay - 3, true)},
        {"neither", {}, {}, sOld, sOld},
    };
    for (const T_Case& c : vCases) {
        SCOPED_TRACE(c.pszWhat);
        // Each case needs a fresh store, or the rows of the case before it would widen the range.
        // The conversion below creates the tables again.
        std::filesystem::remove(sNative("HIS\\MII\\MII.DB"));
        vWriteDay(".qsd", {vBytes(tQsd(0, m_pListed->wCode, 1))});
        ASSERT_TRUE(bConvertJPDay(kJpDay, ""));
        sqlite3* db = nullptr;
        ASSERT_EQ(SQLITE_OK, sqlite3_open(sNative("HIS\\MII\\MII.DB").c_str(), &db));
        for (const auto& [psz, v] : {std::pair{"2002", c.v2002}, std::pair{"2303", c.v2303}})
            for (int d : v) {
                const std::string sSql = "insert into MII values('" + sTeleDayText(kJpDay - d, true) + "','" + psz +
                                         "',1,1,1,1,1,1)";
                ASSERT_EQ(SQLITE_OK, sqlite3_exec(db, sSql.c_str(), nullptr, nullptr, nullptr));
            }
        sqlite3_close(db);
        // The rows were inserted past the converter, so the range has to be recomputed by hand.
        // The connection above is closed first, so that it cannot hold a lock on the database.
        C_TransJP().vUpdateDBInfo();
        EXPECT_EQ(std::vector<std::string>{c.sMax + "|" + c.sMin}, vQuery("select MaxDate, MinDate from DBInfo"));
    }
}

// The test server's day files continue mkhistory's JP files: converting
// the history's last day gives each stock the nets mkhistory wrote for it.
TEST_F(TransJP, TheServersDayFilesConvertToTheHistorysNets) {
    const N_QuoteServer::C_Universe& u = m_market.rUniverse();
    const N_QuoteServer::C_HistoryMaker maker(u, 7, kJpDay + 1, 30);
    const N_QuoteServer::C_InstitutionalHistory h(u, 7, maker.vTradingDays(), 20);
    // The last trading day is taken from the list because kJpDay itself falls on a Sunday.
    const int iDay = maker.vTradingDays().back();
    for (bool bOtc : {false, true}) {
        const std::vector<uint8_t> v = h.vQsdFile(iDay, bOtc);
        ASSERT_FALSE(v.empty());
        // The second file's extension is in upper case here and in lower case in the earlier test;
        // the converter has to find it either way.
        std::ofstream f(sNative(sTeleDayText(iDay) + (bOtc ? ".QS1" : ".qsd")), std::ios::binary);
        f.write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size()));
    }
    EXPECT_TRUE(h.vQsdFile(iDay + 1000, false).empty());
    ASSERT_TRUE(bConvertJPDay(iDay, ""));
    C_TransJP o;
    ASSERT_TRUE(o.bConvertQS1(iDay, ""));
    int iStocks = 0;
    int64_t llListedForeign = 0;
    for (size_t i = 0; i < u.vStocks().size(); ++i) {
        const std::vector<N_QuoteServer::T_InstitutionalDay> vDays = h.vStock(static_cast<int>(i));
        // Stocks without institutional days get no row, so they are left out of the count compared
        // with the store below.
        if (vDays.empty()) continue;
        SCOPED_TRACE(u.vStocks()[i].sCode);
        const std::vector<T_JP_DATA> v = vJpFile(u.vStocks()[i].sCode);
        ASSERT_EQ(1u, v.size());
        EXPECT_EQ(iDay, v[0].sDate);
        EXPECT_EQ(+vDays.back().lForeign, +v[0].lForeign);
        EXPECT_EQ(vDays.back().lTrust, +v[0].lTrust);
        EXPECT_EQ(vDays.back().lDealer, +v[0].lDealer);
        if (u.vStocks()[i].byMarket == N_QuoteServer::kMarketListed) llListedForeign += vDays.back().lForeign;
        ++iStocks;
    }
    // The two extra rows are the indexes, one from each market's file.
    EXPECT_EQ(std::vector<std::string>{std::to_string(iStocks + 2)}, vQuery("select count(*) from MII"));
    // The shares agree with the nets: bought less sold is the net in lots
    // give or take the shares beyond the lots.
    const std::vector<std::string> vIndex = vQuery("select BuyQFII - SellQFII from MII where StockId='1000'");
    ASSERT_EQ(1u, vIndex.size());
    // The store holds shares and the sum holds lots, hence the factor of 1000. The odd shares on
    // each side are less than one lot, so they can shift the difference by less than 1000 either
    // way.
    EXPECT_NEAR(static_cast<double>(llListedForeign) * 1000.0, std::stod(vIndex[0]), 1000.0);
}

}  // namespace
