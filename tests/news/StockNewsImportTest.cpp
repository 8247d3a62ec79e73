/*
 * Drives the daily stock news import from a zipped XML file to the rows in each stock's own store.
 * Most tests build an XML text, pack it under the day's name, convert that day and read the rows
 * back; others feed C_StockNewsXml directly to pin down dates, times and element order. Archive
 * and XML share a yyyymmdd name derived from a day number counted from 1970-01-01. The last tests
 * turn to broken and hostile archives and to an import that runs beside a reader.
 */
#include "news/StockNewsImport.h"

#include "HisNewsFixture.h"
#include "download/TeleServices.h"
#include "news/HisNewsStore.h"

#include <atomic>
#include <thread>

namespace {

using N_HisNewsTest::C_HisNewsFixture;
using N_HisNewsTest::T_Row;

constexpr int32_t kDay = 20455;  // 2026-01-02

// The tests fill this by position, so the order of the members matters. sStocks may name several
// codes, separated by blanks.
struct T_Item {
    std::string sStocks, sType, sTitle, sPubDate, sBody;
};

// Texts are inserted without escaping, so a caller must not pass markup characters. bDateLast
// moves the channel's date behind the items, an order the parser treats differently.
std::string sRss(const std::string& sChannelDate, const std::vector<T_Item>& vItems, bool bDateLast = false) {
    std::string s = "<?xml version=\"1.0\" encoding=\"big5\"?>\n<rss version=\"2.0\"><channel>";
    const std::string sDate = "<pubDate>" + sChannelDate + "</pubDate>";
    if (!bDateLast) s += sDate;
    for (const T_Item& t : vItems) {
        s += "<item STOCKID=\"" + t.sStocks + "\" TYPE=\"" + t.sType + "\"><title>" + t.sTitle + "</title><pubDate>" +
             t.sPubDate + "</pubDate><description>" + t.sBody + "</description></item>\n";
    }
    if (bDateLast) s += sDate;
    return s + "</channel></rss>\n";
}

class StockNewsImport : public C_HisNewsFixture {
protected:
    // Removing the conversion also runs after tests that never installed it; it keeps the global
    // handler from leaking into the next test.
    void TearDown() override {
        vRemoveStockNewsConversion();
        C_HisNewsFixture::TearDown();
    }
    // The folder is put straight in front of the name, so it must be empty or end in a slash.
    void vDay(const std::string& sFolder, int32_t lDay, const std::string& sXml) {
        const std::string sName = sNewsDayFileText(lDay);
        vZip(sFolder + sName + ".BNS", {{sName + ".XML", sXml}});
    }
    std::vector<std::string> vTitles(const std::string& sCode) {
        std::vector<std::string> v;
        for (const T_Row& r : vRows(sCode)) v.push_back(r.sTitle);
        return v;
    }
};

TEST_F(StockNewsImport, DayNumbersNameTheFilesAndThePurgeBoundary) {
    EXPECT_EQ(sNewsDayFileText(kDay), "20260102");
    // 1095 is three times 365, but 2024 had a leap day, so counting back from 2026-01-02 ends on
    // 2023-01-03, not 01-02.
    EXPECT_EQ(sNewsDayDate(kDay - 1095), "2023-01-03");
    EXPECT_EQ(sNewsDayDate(0), "1970-01-01");
}

// Slashes and dashes are both accepted, with exactly three numeric parts. A short year counts from
// 1911: 115 becomes 2026 and 999 becomes 2910. Year 3000 is the last one allowed, and year 0,
// month 13 and day 32 are refused.
TEST_F(StockNewsImport, NormalizesDateTexts) {
    struct T_Case {
        const char* pszIn;
        bool bOk;
        const char* pszOut;
    };
    const T_Case kCases[] = {
        {"115/1/2", true, "2026-01-02"}, {"2026-01-02", true, "2026-01-02"}, {"2026/1/2", true, "2026-01-02"},
        {"999/12/31", true, "2910-12-31"}, {"3000/1/1", true, "3000-01-01"}, {"3001/1/1", false, ""},
        {"0/1/1", false, ""},          {"2026/13/1", false, ""},         {"2026/1/32", false, ""},
        {"2026/1", false, ""},         {"2026/1/2/3", false, ""},        {"Fri, 02 Jan 2026", false, ""},
        {"", false, ""},               {"a/b/c", false, ""},
    };
    for (const T_Case& c : kCases) {
        std::string s;
        EXPECT_EQ(bNormalizeDateText(c.pszIn, s), c.bOk) << c.pszIn;
        if (c.bOk) EXPECT_EQ(s, c.pszOut) << c.pszIn;
    }
    // A channel date that cannot be normalized is kept as it came instead of being emptied.
    C_StockNewsXml x;
    x.vSetChannelDate("not a date");
    EXPECT_EQ(x.sChannelDate(), "not a date");
    x.vSetChannelDate("115/1/2");
    EXPECT_EQ(x.sChannelDate(), "2026-01-02");
}

// The text is taken as date, half-day mark and clock, separated by blanks. 下午 adds twelve hours
// except to hour 12, so 02:30:05 becomes 14:30:05 and 12:10:00 stays; 上午 turns hour 12 into 00.
// Parts fail separately: a clock without seconds leaves the date and a blank, a date with dashes
// leaves only the clock, and a text without the mark gives nothing. A one-digit morning hour is
// not padded.
TEST_F(StockNewsImport, ItemTimesBecomeSortableTexts) {
    struct T_Case {
        const char* pszIn;
        const char* pszOut;
    };
    const T_Case kCases[] = {
        {"115/1/2 下午 02:30:05", "2026-01-02 14:30:05"},
        {"115/1/2 下午 11:05:00", "2026-01-02 23:05:00"},
        {"2026/01/02 上午 09:15:00", "2026-01-02 09:15:00"},
        {"2026/01/02 下午 12:10:00", "2026-01-02 12:10:00"},
        // twelve in the morning is the day's first hour
        {"2026/01/02 上午 12:05:00", "2026-01-02 00:05:00"},
        {"2026/01/02  上午   9:15:00 ", "2026-01-02 9:15:00"},
        {"2026/01/02 下午 02:30", "2026-01-02 "},
        {"2026/01/02 AM 09:15:00", "2026-01-02 09:15:00"},
        {"2026-01-02 上午 09:15:00", " 09:15:00"},
        {"2026/01/02 14:30:05", ""},
        {"", ""},
    };
    for (const T_Case& c : kCases) {
        C_StockNewsXml x;
        x.vSetItemTime(c.pszIn);
        EXPECT_EQ(x.tCurrent().pubDate, c.pszOut) << c.pszIn;
    }
}

// The map leads from a stock code to positions in vItems. Item 1 names no stock, so it is kept in
// the list but no code points to it. Item 2 names 2317 twice and is entered twice, which gives {0,
// 2, 2}; the importer has to cope with such repeats.
TEST_F(StockNewsImport, ReadsTheItemsOfEachStockInFileOrder) {
    C_StockNewsXml x;
    ASSERT_TRUE(x.bParse(sRss("2026/01/02", {{"2330 2317", "A", "one", "115/1/2 上午 09:00:00", "b1"},
                                              {"", "A", "nobody", "115/1/2 上午 09:01:00", "b2"},
                                              {" 2317  2317 ", "B", "two", "115/1/2 下午 01:00:00", "b3"}})));
    EXPECT_TRUE(x.bHasItems());
    EXPECT_EQ(x.sChannelDate(), "2026-01-02");
    EXPECT_EQ(x.sStockId(), "2317");
    const std::map<std::string, std::vector<int32_t>> mWant = {{"2317", {0, 2, 2}}, {"2330", {0}}};
    EXPECT_EQ(x.mStocks(), mWant);
    ASSERT_EQ(x.vItems().size(), 3u);
    EXPECT_EQ(x.vItems()[2].title, "two");
    EXPECT_EQ(x.vItems()[2].type, "B");
    EXPECT_EQ(x.vItems()[2].pubDate, "2026-01-02 13:00:00");
    EXPECT_EQ(x.vItems()[2].description, "b3");
}

// The parser moves forward through the elements and does not go back. With the channel date behind
// the items it finds none, yet bParse still answers true, so success alone does not mean there is
// news. A channel date that is missing altogether does not hide the items.
TEST_F(StockNewsImport, ElementsAreReadInTheirOrderAndAChannelDateAfterTheItemsHidesThem) {
    C_StockNewsXml x;
    ASSERT_TRUE(x.bParse(sRss("2026/01/02", {{"2330", "", "t", "115/1/2 上午 09:00:00", "b"}}, true)));
    EXPECT_FALSE(x.bHasItems());
    EXPECT_TRUE(x.vItems().empty());
    C_StockNewsXml y;
    ASSERT_TRUE(y.bParse("<rss><channel><item STOCKID='2330'><description>d</description><title>t</title>"
                         "<pubDate>115/1/2 上午 09:00:00</pubDate></item></channel></rss>"));
    ASSERT_EQ(y.vItems().size(), 1u);
    EXPECT_EQ(y.vItems()[0].title, "t");
    EXPECT_EQ(y.vItems()[0].pubDate, "2026-01-02 09:00:00");
    EXPECT_EQ(y.vItems()[0].description, "") << "a description before the title is not read";
    EXPECT_EQ(y.sChannelDate(), "");
}

// The item for "2330 2317" must land in both stores, and the one without a code in neither. Rows
// come back newest first.
TEST_F(StockNewsImport, TwoDaysImportIntoEveryNamedStockOnceEach) {
    const std::string sDay1 = sRss("2026/01/02", {{"2330 2317", "1", "both", "115/1/2 上午 09:15:00", "body both"},
                                                  {"2330", "2", "tsmc", "115/1/2 下午 02:30:05", "body tsmc"},
                                                  {"", "3", "nobody", "115/1/2 下午 03:00:00", "x"}});
    const std::string sDay2 = sRss("115/1/3", {{"2317", "1", "next day", "115/1/3 上午 10:00:00", "n"}});
    vDay("", kDay, sDay1);
    vDay("", kDay + 1, sDay2);
    // The second pass repeats the import from the same archives, which are still there because the
    // delete argument is false. The rows must not double.
    for (int iPass = 0; iPass < 2; ++iPass) {
        ASSERT_TRUE(bConvertStockNewsDay(kDay, false, nullptr));
        ASSERT_TRUE(bConvertStockNewsDay(kDay + 1, false, nullptr));
    }
    const std::vector<T_Row> v2330 = {{"2026-01-02 14:30:05", "tsmc", "body tsmc", "2"},
                                      {"2026-01-02 09:15:00", "both", "body both", "1"}};
    const std::vector<T_Row> v2317 = {{"2026-01-03 10:00:00", "next day", "n", "1"},
                                      {"2026-01-02 09:15:00", "both", "body both", "1"}};
    EXPECT_EQ(vRows("2330"), v2330);
    EXPECT_EQ(vRows("2317"), v2317);
    EXPECT_FALSE(bExists("20260102.XML")) << "the XML goes after the import";
    EXPECT_TRUE(bExists("20260102.BNS")) << "the download deletes its archive itself";
}

// Before inserting, the import clears the rows of its own day, so "withdrawn" goes though the new
// file does not mention it, while "day before" stays. The purge removes what is older than 1095
// days: 2023-01-02 23:00:00 goes, and 2023-01-03 00:00:00, right on the boundary, is kept.
TEST_F(StockNewsImport, ADayReplacesItsEarlierRowsAndPurgesThreeYears) {
    {
        // The writer lives in its own block so that it is destroyed before the import opens the
        // same store.
        C_HisNewsWriter w;
        ASSERT_TRUE(w.bOpen("2330"));
        w.bInsertNews("2023-01-02 23:00:00", "too old", "", "");
        w.bInsertNews("2023-01-03 00:00:00", "kept old", "", "");
        w.bInsertNews("2026-01-02 08:00:00", "withdrawn", "", "");
        w.bInsertNews("2026-01-01 08:00:00", "day before", "", "");
    }
    vDay("", kDay, sRss("2026/01/02", {{"2330", "", "fresh", "115/1/2 上午 09:00:00", ""}}));
    ASSERT_TRUE(bConvertStockNewsDay(kDay, false, nullptr));
    EXPECT_EQ(vTitles("2330"), (std::vector<std::string>{"fresh", "day before", "kept old"}));
}

TEST_F(StockNewsImport, TheDropFolderLooksInItsFolderAndDeletesTheArchive) {
    vDay("cvstrans/", kDay, sRss("2026/01/02", {{"1101", "", "cement", "115/1/2 上午 09:00:00", ""}}));
    // The handler in place before the installation is remembered by address, to show that
    // installing really exchanges it.
    I_NewsConversion& r = rNewsConversion();
    vInstallStockNewsConversion();
    ASSERT_NE(&rNewsConversion(), &r);
    // The folder is given with a backslash and must still reach cvstrans/ on disk. Unlike a direct
    // call with false, this route deletes the archive.
    ASSERT_TRUE(rNewsConversion().bConvertStockNewsDay(kDay, "cvstrans\\"));
    EXPECT_EQ(vTitles("1101"), std::vector<std::string>{"cement"});
    EXPECT_FALSE(bExists("cvstrans/20260102.BNS"));
    EXPECT_FALSE(bExists("cvstrans/20260102.XML"));
    EXPECT_FALSE(bExists("20260102.XML"));
}

// Each kind of failure must answer false, trace the path it stumbled on and create no HIS folder.
// The archive is deleted on failure too, as the delete argument is true, so a broken file is not
// met again.
TEST_F(StockNewsImport, MissingOrBrokenDaysAreFalseAndTraceTheirPath) {
    struct T_Case {
        const char* pszWhat;
        std::function<void(StockNewsImport&)> fnMake;
        const char* pszTraced;
    };
    const std::string sName = sNewsDayFileText(kDay);
    const T_Case kCases[] = {
        {"no archive", [](StockNewsImport&) {}, "[cvstrans\\20260102.BNS]不存在"},
        {"0-byte archive", [&](StockNewsImport& t) { t.vWrite("cvstrans/" + sName + ".BNS", ""); },
         "[cvstrans\\20260102.BNS]解壓縮失敗"},
        {"truncated zip",
         [&](StockNewsImport& t) {
             t.vZip("cvstrans/" + sName + ".BNS", {{sName + ".XML", sRss("2026/01/02", {})}});
             // A zip keeps its central directory at the end, so cutting the file to 30 bytes
             // leaves nothing to look entries up in.
             std::filesystem::resize_file(t.sAt("cvstrans/" + sName + ".BNS"), 30);
         },
         "[cvstrans\\20260102.BNS]解壓縮失敗"},
        {"no XML in it", [&](StockNewsImport& t) { t.vZip("cvstrans/" + sName + ".BNS", {{"other.txt", "x"}}); },
         "[cvstrans\\20260102.XML]不存在"},
        {"an XML that is no document",
         [&](StockNewsImport& t) { t.vZip("cvstrans/" + sName + ".BNS", {{sName + ".XML", "<rss><channel>"}}); },
         "[cvstrans\\20260102.XML]"},
    };
    for (const T_Case& c : kCases) {
        c.fnMake(*this);
        EXPECT_FALSE(bConvertStockNewsDay(kDay, true, "cvstrans\\")) << c.pszWhat;
        EXPECT_TRUE(bTraced(c.pszTraced)) << c.pszWhat;
        EXPECT_FALSE(bExists("cvstrans/" + sName + ".BNS")) << c.pszWhat;
        EXPECT_FALSE(bExists("cvstrans/" + sName + ".XML")) << c.pszWhat;
        EXPECT_FALSE(bExists("HIS")) << c.pszWhat;
    }
}

// Bad entries and bad stock codes must not fail the import: the valid codes still get their rows,
// and refused codes are traced. Afterwards the test looks for stray files beside the root and for
// extra stores below it.
TEST_F(StockNewsImport, HostileArchivesWriteNothingOutsideTheDataRoot) {
    const std::string sName = sNewsDayFileText(kDay);
    const std::string sOutside = m_sRoot + "-outside";
    std::filesystem::create_directories(sOutside);
    // A failed ASSERT returns from the test at once, so the outside folder is removed by a
    // destructor. The error_code form keeps that from throwing.
    struct T_RemoveOutside {
        std::string s;
        ~T_RemoveOutside() {
            std::error_code e;
            std::filesystem::remove_all(s, e);
        }
    } tRemove{sOutside};
    // The root's parent folder is shared with other runs: a climbing entry
    // aims at a name of this run's own there, and the climbing code's "y" is
    // looked for only when no one else's was there before.
    const std::filesystem::path parent = std::filesystem::path(m_sRoot).parent_path();
    const std::string sClimbX = std::filesystem::path(m_sRoot).filename().string() + "-x";
    const bool bOthersY = std::filesystem::exists(parent / "y");
    // Among the codes of the first item only 2330 is usable; the others climb or contain a
    // separator. The second item's title is 1 << 20 = 1048576 characters long and must arrive
    // uncut.
    const std::string sGood = sRss("2026/01/02", {{"..\\x ../y a/b .. 2330 a\\b", "", "good", "115/1/2 上午 09:00:00", ""},
                                                  {"2317", "", std::string(1 << 20, 'T'), "115/1/2 上午 09:01:00", ""}});
    struct T_Case {
        const char* pszWhat;
        std::vector<std::pair<std::string, std::string>> vEntries;
    };
    const T_Case kCases[] = {
        {"a climbing entry", {{"..\\..\\" + sClimbX, "x"}, {"../../" + sClimbX, "x"}, {sName + ".XML", sGood}}},
        {"an absolute entry", {{sOutside + "/abs", "x"}, {sName + ".XML", sGood}}},
        {"hostile stock codes", {{sName + ".XML", sGood}}},
    };
    // All three cases import the same day into the same stores, so a single row per stock also
    // shows that each round replaced the one before.
    for (const T_Case& c : kCases) {
        vZip("cvstrans/" + sName + ".BNS", c.vEntries);
        EXPECT_TRUE(bConvertStockNewsDay(kDay, true, "cvstrans\\")) << c.pszWhat;
        EXPECT_EQ(vTitles("2330"), std::vector<std::string>{"good"}) << c.pszWhat;
        ASSERT_EQ(vRows("2317").size(), 1u) << c.pszWhat;
        EXPECT_EQ(vRows("2317")[0].sTitle.size(), size_t(1) << 20);
        EXPECT_TRUE(bTraced("[cvstrans\\20260102.BNS]股票代碼[..\\x]")) << c.pszWhat;
        EXPECT_TRUE(bTraced("[cvstrans\\20260102.BNS]股票代碼[a/b]")) << c.pszWhat;
    }
    std::error_code ec;
    EXPECT_TRUE(std::filesystem::is_empty(sOutside, ec));
    EXPECT_FALSE(std::filesystem::exists(parent / sClimbX));
    EXPECT_TRUE(bOthersY || !std::filesystem::exists(parent / "y"));
    // Only the two valid stores exist under HIS\NEWS.
    std::vector<std::string> vFiles;
    for (const auto& e : std::filesystem::recursive_directory_iterator(sAt("HIS")))
        if (e.is_regular_file()) vFiles.push_back(std::filesystem::relative(e.path(), sAt("HIS")).string());
    // Directory iteration has no defined order, so the names are sorted before comparing. A store
    // lies under the first two characters of its code: 2317 is NEWS/2/3/2317.
    std::sort(vFiles.begin(), vFiles.end());
    EXPECT_EQ(vFiles, (std::vector<std::string>{"NEWS/2/3/2317", "NEWS/2/3/2330"}));
}

// One thread keeps listing and reading stock 2330 while five imports replace its 400 rows. Neither
// side may fail or trace a lock.
TEST_F(StockNewsImport, AnImportRunsWhileTheViewerReadsTheSameStock) {
    std::vector<T_Item> vItems;
    // The minutes run from 10 to 59 and then repeat, so eight items share each time. All 400 must
    // survive, which means that equal times do not merge rows.
    for (int i = 0; i < 400; ++i)
        vItems.push_back({"2330", "", "item " + std::to_string(i), "115/1/2 上午 09:" + std::to_string(10 + i % 50) + ":00",
                          std::string(200, 'd')});
    const std::string sXml = sRss("2026/01/02", vItems);
    C_HisNewsDB db;
    ASSERT_TRUE(db.bOpen("2330"));
    std::atomic<bool> bDone{false};
    std::atomic<int> iReadFailures{0};
    std::thread tReader([&] {
        std::vector<T_HisNewsItem> v;
        std::string s;
        while (!bDone.load()) {
            if (!db.bLoadList(v, "")) ++iReadFailures;
            // The serial comes from the list just loaded; the call must still succeed if an import
            // replaced the rows in between.
            if (!v.empty() && !db.bGetDescription(v[0].serial, s)) ++iReadFailures;
        }
    });
    // Results are collected instead of asserted here: an ASSERT would leave the function with the
    // thread still joinable, and its destructor would then end the program.
    bool bAllOk = true;
    for (int iRun = 0; iRun < 5; ++iRun) {
        // The archive is packed anew in each run because the conversion deletes it.
        vDay("", kDay, sXml);
        // The conversion stands on the left of && so that it runs even after an earlier failure.
        bAllOk = bConvertStockNewsDay(kDay, true, nullptr) && bAllOk;
    }
    // The flag has to be set before the join, or the reader would loop forever.
    bDone = true;
    tReader.join();
    EXPECT_TRUE(bAllOk);
    EXPECT_EQ(iReadFailures.load(), 0);
    EXPECT_FALSE(bTraced("locked"));
    EXPECT_EQ(vRows("2330").size(), 400u);
}

}  // namespace
