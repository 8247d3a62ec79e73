// The dividend store rebuilt from its two archives: the rows of the yearly
// files, the check file that skips unchanged archives, and damaged or
// hostile archives that leave the old store and check file as they were.
#include "convert/DivTrans.h"

#include "chart/view/ChartDivTranslate.h"
#include "kernel/DivTranslate.h"
#include "kernel/TEKDivTranslate.h"
#include "foundation/SQLiteDb.h"
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/Universe.h"
#include "foundation/SQLiteDb.h"

#include "support/TempRootFolder.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <utime.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

using T_Entries = std::vector<std::pair<std::string, std::string>>;

// Days from 1970-01-01 of a calendar day (proleptic Gregorian, years from 1970).
int64_t llCivilDays(int y, unsigned m, unsigned d) {
    // The year is counted from March, so that the leap day falls at its end, and January and
    // February therefore belong to the year before. For 2024-01-05, y becomes 2023, era 5 and yoe
    // 23; doy is 306 + 4 = 310 and doe 8395 + 5 + 310 = 8710, which gives 730485 + 8710 - 719468 =
    // 19727.
    y -= m <= 2 ? 1 : 0;
    const int era = y / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return static_cast<int64_t>(era) * 146097 + doe - 719468;
}
int32_t iDayOf(int y, unsigned m, unsigned d) { return static_cast<int32_t>(llCivilDays(y, m, d)); }
// The store's ex-date: the seconds of the day at 00:00 in the program's
// count (the local wall clock as universal time, plus 18000).
int32_t lSecondsOf(int y, unsigned m, unsigned d) { return iDayOf(y, m, d) * 86400 + 18000; }
// The same count as decimal text, the way the lDate column holds it. For 2024-01-05 this is 19727
// * 86400 + 18000 = 1704430800.
std::string sSecondsOf(int y, unsigned m, unsigned d) { return std::to_string(lSecondsOf(y, m, d)); }

// One event line: code (6), month (2), day (2), stock and cash figures (10
// each), distribution year (4).
std::string sDivLine(const char* pszCode, const char* pszMonthDay, const char* pszExr, const char* pszDiv,
                     const char* pszYear) {
    // The precision in %-6.6s and %-4.4s cuts a long text as well as padding a short one, but %10s
    // only pads. A figure of more than ten characters would therefore shift the columns after it.
    // A regular line is 34 characters and the newline.
    char sz[80];
    std::snprintf(sz, sizeof sz, "%-6.6s%-4.4s%10s%10s%-4.4s\n", pszCode, pszMonthDay, pszExr, pszDiv, pszYear);
    return sz;
}

// Paths given to the helpers are relative to the temporary data root and are resolved by sAt. A
// failed ASSERT inside a helper ends only that helper, not the test that called it.
class DivTransTest : public C_TempDataRoot {
protected:
    // Writes a new archive over any of that name, with the entries in the order given. Method 0
    // stores the bytes uncompressed, which the CRC case needs in order to find and change one of
    // them.
    void vZip(const std::string& sRel, const T_Entries& v, int iMethod = Z_DEFLATED) {
        zipFile z = zipOpen(sAt(sRel).c_str(), APPEND_STATUS_CREATE);
        ASSERT_NE(nullptr, z);
        for (const auto& [sName, sBytes] : v) {
            // The zeroed record gives the entries no time of their own, so equal contents make
            // equal archives whenever the test runs.
            zip_fileinfo zi{};
            ASSERT_EQ(ZIP_OK, zipOpenNewFileInZip(z, sName.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, iMethod, 6));
            zipWriteInFileInZip(z, sBytes.data(), static_cast<unsigned>(sBytes.size()));
            zipCloseFileInZip(z);
        }
        // Closing writes the zip's central directory; until then the file is not a readable
        // archive.
        zipClose(z, nullptr);
    }
    // Has to come after vZip, because writing the archive sets its modification time to the
    // present.
    void vSetTime(const std::string& sRel, time_t t) {
        struct utimbuf u{t, t};
        ASSERT_EQ(0, ::utime(sAt(sRel).c_str(), &u));
    }
    // The two archives of the usual fixture, 2023.DIV in the history one.
    void vUsualArchives() {
        // Stock 2330 has one event in each archive, so a reader has to join both to find its two.
        // In three of the four lines the distribution year is the one before the ex-date's year,
        // which tells the two apart.
        vZip("DIV_HIS.DIZ", {{"2023.DIV", sDivLine("2330", "0615", "0", "2.75", "2022") +
                                              sDivLine("1101", "0720", "0.5", "1.2", "2022")}});
        vZip("DIV_NOW.DIZ", {{"2024.DIV", sDivLine("2330", "0314", "0", "3.5", "2023") +
                                              sDivLine("6548", "1105", "1.25", "0", "2024")}});
        // Fixed times, together with equal contents, let a repeated call make archives that the
        // check file cannot tell from the earlier ones.
        vSetTime("DIV_HIS.DIZ", 1700000000);
        vSetTime("DIV_NOW.DIZ", 1704000000);
    }
    // Opens the store anew on each call, so it sees what the last conversion left. A store that
    // cannot be opened and a stock without events both give an empty list; callers that need the
    // difference check the size first.
    static std::vector<N_GUI::T_DivEvent> vEvents(const std::string& sCode) {
        N_GUI::C_DivDB db;
        std::vector<N_GUI::T_DivEvent> v;
        if (db.bOpen(0)) db.iReadDividends(v, sCode);
        return v;
    }
    // Every row of the store as text, in row order.
    std::vector<std::string> vRows() {
        C_SQLiteDb db;
        std::vector<std::string> v;
        // A store that cannot be opened gives no rows, just as an empty one does, so a test for an
        // empty store also has to check that the file exists.
        if (!db.bOpen(sAt("HIS/MISC/DIV/DIV_FILE").c_str(), true)) return v;
        // StockSerial is an INTEGER PRIMARY KEY and so the rowid itself, which makes this the
        // order of insertion. The typeof column shows that the date is stored as text and not as a
        // number.
        sqlite3_stmt* p = db.pPrepare("select ID,lYear,lDate,fEXR,fDIV,fZero,typeof(lDate) from DivTable order by rowid");
        if (!p) return v;
        while (sqlite3_step(p) == SQLITE_ROW) {
            std::string s;
            for (int i = 0; i < 7; ++i) {
                const unsigned char* psz = sqlite3_column_text(p, i);
                // A NULL column becomes empty text between its bars. A row with only the ID MARK
                // therefore reads "MARK||||||null", the last field being the type of its empty
                // date.
                s += std::string(i ? "|" : "") + (psz ? reinterpret_cast<const char*>(psz) : "");
            }
            v.push_back(s);
        }
        // The statement has to be released before db leaves its scope, since it must not outlive
        // its connection.
        sqlite3_finalize(p);
        return v;
    }
};

TEST_F(DivTransTest, TheArchivesYearlyFilesBecomeExactlyTheirRows) {
    vUsualArchives();
    vWrite("9999.DIV", sDivLine("STRAY", "0101", "1", "1", "9999"));  // lying in the working folder
    // A yearly file lying beside the store is a second trap: if the converter read loose files as
    // well as the archives' entries, a STRAY row would show up below.
    vWrite("HIS/MISC/DIV/8888.DIV", sDivLine("STRAY", "0101", "1", "1", "8888"));
    C_DivTrans t;
    ASSERT_TRUE(t.bConvertArchives(false));
    EXPECT_EQ((std::vector<std::string>{"2023.DIV", "2024.DIV"}), t.vDivFiles());
    // Ex-dates from the file's year whatever the distribution year says.
    // Each ex-date is kept as the seconds of that day at 00:00, decimal text.
    EXPECT_EQ((std::vector<std::string>{
                  "2330|2022|" + sSecondsOf(2023, 6, 15) + "|0.0000|2.7500|0.0000|text",
                  "1101|2022|" + sSecondsOf(2023, 7, 20) + "|0.5000|1.2000|0.0000|text",
                  "2330|2023|" + sSecondsOf(2024, 3, 14) + "|0.0000|3.5000|0.0000|text",
                  "6548|2024|" + sSecondsOf(2024, 11, 5) + "|1.2500|0.0000|0.0000|text",
              }),
              vRows());

    // SQLite keeps the text of the CREATE TABLE statement as it was written, so this comparison
    // also pins the quotes and the double blank after lDate. A change of spacing alone fails it.
    C_SQLiteDb db;
    ASSERT_TRUE(db.bOpen(sAt("HIS/MISC/DIV/DIV_FILE").c_str(), true));
    sqlite3_stmt* p = db.pPrepare("select sql from sqlite_master where name='DivTable'");
    ASSERT_TRUE(p && sqlite3_step(p) == SQLITE_ROW);
    EXPECT_STREQ("CREATE TABLE 'DivTable' ( 'StockSerial' INTEGER PRIMARY KEY,'ID' TEXT , 'lYear' TEXT , 'lDate' TEXT ,  "
                 "'fEXR' TEXT , 'fDIV' TEXT , 'fZero' TEXT)",
                 reinterpret_cast<const char*>(sqlite3_column_text(p, 0)));
    sqlite3_finalize(p);

    // The landed reader finds the blank-padded code by its bare text only.
    const std::vector<N_GUI::T_DivEvent> v = vEvents("2330");
    // Two events, in row order: index 0 comes from 2023.DIV and index 1 from 2024.DIV.
    ASSERT_EQ(2u, v.size());
    EXPECT_EQ(lSecondsOf(2024, 3, 14), v[1].lDate);
    EXPECT_FLOAT_EQ(3.5f, v[1].fDIV);
    EXPECT_TRUE(vEvents("2330  ").empty());
    // A finished conversion leaves neither of its two working names beside the store.
    EXPECT_FALSE(bExists("HIS/MISC/DIV/DIVTMP"));
    EXPECT_FALSE(bExists("HIS/MISC/DIV/DIV_FILE.new"));

    // This reader was never opened. The list starts with three elements, so finding it empty shows
    // that a failing read clears what the caller passed in.
    N_GUI::C_DivDB closed;
    std::vector<N_GUI::T_DivEvent> vOut(3);
    EXPECT_FALSE(closed.iReadDividends(vOut, "2330"));
    EXPECT_TRUE(vOut.empty());
}

TEST_F(DivTransTest, TheCheckFileSkipsUnchangedArchivesOnly) {
    // fnChange runs between two conversions and bForce goes to the second one. bRebuilt is both
    // the second call's expected result and whether the marker row must be gone.
    struct T_Case {
        const char* pszName;
        std::function<void()> fnChange;
        bool bForce;
        bool bRebuilt;
    };
    // Each case changes one thing the check depends on. The short check file is cut to 20 bytes,
    // which keeps the first record of 18 whole and leaves 2 bytes of the second.
    const T_Case aCases[] = {
        {"unchanged", [this] {}, false, false},
        {"unchanged but forced", [this] {}, true, true},
        {"history archive's time", [this] { vSetTime("DIV_HIS.DIZ", 1700000001); }, false, true},
        {"current archive's size",
         [this] {
             // The new archive has one event line where the old had two, so its size differs. Its
             // old time is put back afterwards, so that the size alone must cause the rebuild.
             fs::remove(sAt("DIV_NOW.DIZ"));
             vZip("DIV_NOW.DIZ", {{"2024.DIV", sDivLine("2330", "0314", "0", "3.5", "2023")}});
             vSetTime("DIV_NOW.DIZ", 1704000000);
         },
         false, true},
        {"check file gone", [this] { fs::remove(sAt("HIS/MISC/DIV/Divcheck.LOG")); }, false, true},
        {"check file short", [this] { fs::resize_file(sAt("HIS/MISC/DIV/Divcheck.LOG"), 20); }, false, true},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // Without the folder there is no check file, so the first conversion must run even though
        // the archives look the same as in the case before.
        fs::remove_all(sAt("HIS"));
        fs::remove(sAt("DIV_HIS.DIZ"));
        fs::remove(sAt("DIV_NOW.DIZ"));
        vUsualArchives();
        ASSERT_TRUE(C_DivTrans().bConvertArchives(false));
        // The check file: per archive the first ten name bytes, size, time.
        const std::string sLog = sRead("HIS/MISC/DIV/Divcheck.LOG");
        // Two records of 10 + 4 + 4 bytes. The first starts at 0 and the second at 18, and within
        // a record the size lies at 10 and the time at 14.
        ASSERT_EQ(36u, sLog.size());
        EXPECT_EQ("DIV_HIS.DI", sLog.substr(0, 10));
        EXPECT_EQ("DIV_NOW.DI", sLog.substr(18, 10));
        int32_t l = 0;
        // The numbers lie at offsets that are not multiples of four, so they are copied out and
        // not read through a pointer.
        std::memcpy(&l, sLog.data() + 10, 4);
        EXPECT_EQ(static_cast<int32_t>(fs::file_size(sAt("DIV_HIS.DIZ"))), l);
        // Offset 32 is the second record's start, 18, plus its name and size, 14: the time of the
        // current archive.
        std::memcpy(&l, sLog.data() + 32, 4);
        EXPECT_EQ(1704000000, l);

        // A row the rebuild would drop shows whether it ran.
        {
            // The block closes this writable connection before the next conversion opens or
            // replaces the store.
            C_SQLiteDb db;
            ASSERT_TRUE(db.bOpen(sAt("HIS/MISC/DIV/DIV_FILE").c_str(), false));
            db.iExec("insert into DivTable (ID) values ('MARK')");
        }
        c.fnChange();
        // The result is false for a skipped conversion as well as for a failed one, so the marker
        // row is needed to show that the store was left alone.
        EXPECT_EQ(c.bRebuilt, C_DivTrans().bConvertArchives(c.bForce));
        // The marker was inserted last and so is the last row if it is still there. rfind with
        // position 0 tests only the start of the text. A rebuilt store has at least three rows
        // here, so back() has one to return.
        EXPECT_EQ(!c.bRebuilt, vRows().back().rfind("MARK", 0) == 0);
        // A rebuild must also write the check file whole again, including where it was gone or cut
        // to 20 bytes.
        if (c.bRebuilt) EXPECT_EQ(36u, fs::file_size(sAt("HIS/MISC/DIV/Divcheck.LOG")));
    }
}

// Finding no yearly file counts as success: the old rows are replaced by none, and the call
// returns true.
TEST_F(DivTransTest, ArchivesWithoutYearlyFilesLeaveAnEmptyStore) {
    vUsualArchives();
    // Fills the store first, so that its emptiness later shows a replacement and not a store that
    // never had rows.
    ASSERT_TRUE(C_DivTrans().bConvertArchives(false));
    fs::remove(sAt("DIV_HIS.DIZ"));
    fs::remove(sAt("DIV_NOW.DIZ"));
    vZip("DIV_HIS.DIZ", {{"README.TXT", "none"}});
    vZip("DIV_NOW.DIZ", {{"SUB/2024.DIV", sDivLine("2330", "0314", "0", "3.5", "2023")}});  // not at the top
    // No force is needed, as the new archives differ from the check file's records.
    EXPECT_TRUE(C_DivTrans().bConvertArchives(false));
    EXPECT_TRUE(vRows().empty());
    // Archives of no entries at all.
    vUsualArchives();
    // Fills the store again, so the empty result below has to come from the archives without
    // entries and not from the pair before.
    ASSERT_TRUE(C_DivTrans().bConvertArchives(false));
    fs::remove(sAt("DIV_HIS.DIZ"));
    fs::remove(sAt("DIV_NOW.DIZ"));
    vZip("DIV_HIS.DIZ", {});
    vZip("DIV_NOW.DIZ", {});
    // 22 bytes is the bare end record of a zip, with no entry and no comment. This confirms that
    // the archive is valid but empty.
    ASSERT_EQ(22u, fs::file_size(sAt("DIV_NOW.DIZ")));
    EXPECT_TRUE(C_DivTrans().bConvertArchives(false));
    EXPECT_TRUE(vRows().empty());
    // vRows gives nothing for an absent store too, so the file itself is checked.
    EXPECT_TRUE(bExists("HIS/MISC/DIV/DIV_FILE"));
}

TEST_F(DivTransTest, ADamagedOrHostileArchiveKeepsTheOldStoreAndCheckFile) {
    // fnDamage puts a bad current archive in place after a good conversion, and pszTrace is the
    // start of the line the second conversion must log.
    struct T_Case {
        const char* pszName;
        std::function<void()> fnDamage;
        const char* pszTrace;
    };
    // The 2000 blank lines make the entry longer without adding events, since an empty line parses
    // to no record.
    const std::string sNow = sDivLine("2330", "0314", "0", "3.5", "2023") + std::string(2000, '\n');
    const T_Case aCases[] = {
        {"truncated",
         [&] {
             vZip("DIV_NOW.DIZ", {{"2024.DIV", sNow}});
             // A zip's directory stands at its end, so cutting the file in half takes it away.
             fs::resize_file(sAt("DIV_NOW.DIZ"), fs::file_size(sAt("DIV_NOW.DIZ")) / 2);
         },
         "[DivTrans] DIV_NOW.DIZ"},
        {"CRC damaged",
         [&] {
             vZip("DIV_NOW.DIZ", {{"2024.DIV", sNow}}, 0);  // stored: the data bytes lie as they are
             std::string s = sRead("DIV_NOW.DIZ");
             // The entry's name does not contain 2330, so the first hit lies in the stored data.
             const size_t u = s.find("2330");
             ASSERT_NE(std::string::npos, u);
             // The line becomes one for stock 9330, with the same length and a valid form. Only
             // the checksum can reveal the change, and without that check a wrong event would
             // enter the store.
             s[u] = '9';
             vWrite("DIV_NOW.DIZ", s);
         },
         "[DivTrans] DIV_NOW.DIZ: entry [2024.DIV] is damaged"},
        {"entry outside its folder",
         [&] { vZip("DIV_NOW.DIZ", {{"2024.DIV", sNow}, {"..\\x.DIV", sNow}}); },
         "[DivTrans] DIV_NOW.DIZ: entry [..\\x.DIV] leaves its folder"},
        {"absolute entry", [&] { vZip("DIV_NOW.DIZ", {{"/tmp/x.DIV", sNow}}); },
         "[DivTrans] DIV_NOW.DIZ: entry [/tmp/x.DIV] leaves its folder"},
        {"missing", [&] {}, "[DivTrans] DIV_NOW.DIZ cannot be opened"},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        fs::remove_all(sAt("HIS"));
        fs::remove(sAt("DIV_HIS.DIZ"));
        fs::remove(sAt("DIV_NOW.DIZ"));
        vUsualArchives();
        ASSERT_TRUE(C_DivTrans().bConvertArchives(false));
        // Both files are kept as bytes, so the comparison after the failure covers their whole
        // content and not just the rows.
        const std::string sStore = sRead("HIS/MISC/DIV/DIV_FILE");
        const std::string sLog = sRead("HIS/MISC/DIV/Divcheck.LOG");
        // The removal alone is the damage in the case named missing; the others write their own
        // archive in its place.
        fs::remove(sAt("DIV_NOW.DIZ"));
        c.fnDamage();
        // Capturing starts only now, so a line logged by the good conversion cannot satisfy the
        // check.
        C_TraceCapture tTrace;
        // The conversion is forced because a skip would return false as well. This way false can
        // only mean that the archive was refused.
        EXPECT_FALSE(C_DivTrans().bConvertArchives(true));
        EXPECT_TRUE(tTrace.bHasLineStarting(c.pszTrace));
        EXPECT_EQ(sStore, sRead("HIS/MISC/DIV/DIV_FILE"));
        EXPECT_EQ(sLog, sRead("HIS/MISC/DIV/Divcheck.LOG"));
        // An entry that got out of its folder could land in the data root or, one step above the
        // store's folder, in HIS/MISC.
        EXPECT_FALSE(bExists("x.DIV"));
        EXPECT_FALSE(bExists("HIS/MISC/x.DIV"));
        // The unpacking folder has to go after a failure too, not only after a success.
        EXPECT_FALSE(bExists("HIS/MISC/DIV/DIVTMP"));
    }
}

// The test server's maker writes the archives and a store of its own. The store's events are read
// first and serve as the expected result for the store converted from the archives.
TEST_F(DivTransTest, TheTestServersArchivesRebuildItsOwnStore) {
    // A seed whose small market has dividend events.
    const int iTradeDay = N_QuoteServer::C_HistoryMaker::iDayOf(2024, 1, 5);
    uint32_t dwSeed = 1;
    // Tries seeds until one stock has an event. If none up to 399 has, dwSeed ends at 400 and the
    // check of t.iEvents below decides.
    for (; dwSeed < 400; ++dwSeed) {
        const N_QuoteServer::C_Universe w(N_QuoteServer::E_Universe::kSmall, dwSeed);
        const N_QuoteServer::C_HistoryMaker h(w, dwSeed, iTradeDay, 800, 1);
        bool bAny = false;
        // The probe uses the same seed, day and remaining arguments as the maker m below, so the
        // events found here are those m will write.
        for (size_t i = 0; i < w.vStocks().size() && !bAny; ++i) bAny = !h.tStock(static_cast<int>(i)).vEvents.empty();
        if (bAny) break;
    }
    const N_QuoteServer::C_Universe u(N_QuoteServer::E_Universe::kSmall, dwSeed);
    N_QuoteServer::C_HistoryMaker m(u, dwSeed, iTradeDay, 800, 1);
    N_QuoteServer::C_HistoryMaker::T_Counts t;
    std::string sError;
    // The callback keeps the last message the maker reports, which is printed if writing fails.
    ASSERT_TRUE(m.bWriteAll(t, [&](const std::string& s) { sError = s; })) << sError;
    ASSERT_GT(t.iEvents, 0);
    std::map<std::string, std::vector<N_GUI::T_DivEvent>> mapMade;
    for (size_t i = 0; i < u.vStocks().size(); ++i) {
        const std::string& sCode = u.vStocks()[i].sCode;
        // Read through the same reader as the converted store, so a difference found later comes
        // from the stores and not from how they are read.
        if (!m.tStock(static_cast<int>(i)).vEvents.empty()) mapMade[sCode] = vEvents(sCode);
    }
    ASSERT_FALSE(mapMade.empty());
    // With the maker's store gone, the events compared below can only come from the conversion.
    fs::remove(sAt("HIS/MISC/DIV/DIV_FILE"));

    ASSERT_TRUE(C_DivTrans().bConvertArchives(false));
    size_t n = 0;
    for (const auto& [sCode, vMade] : mapMade) {
        SCOPED_TRACE(sCode);
        const std::vector<N_GUI::T_DivEvent> v = vEvents(sCode);
        ASSERT_EQ(vMade.size(), v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            EXPECT_EQ(vMade[i].lDate, v[i].lDate);
            EXPECT_EQ(vMade[i].lYear, v[i].lYear);
            // The figures pass through decimal text on the way, so they are compared within 0.0001
            // and not for equality. Date and year must match exactly.
            EXPECT_NEAR(vMade[i].fEXR, v[i].fEXR, 1e-4);
            EXPECT_NEAR(vMade[i].fDIV, v[i].fDIV, 1e-4);
        }
        n += v.size();
    }
    // The sum over the stocks equals the maker's own count, so no event was lost before the
    // comparison by stock.
    EXPECT_EQ(static_cast<size_t>(t.iEvents), n);
}

// Every reader of the store built by the converter takes its ex-dates as the
// days they are, and so does a store kept from before in the yyyymmdd form
// (the same store with each date put back in that form). 2330's events: a
// cash dividend of 2.75 from 15 June 2023, of 3.5 from 14 March 2024.
TEST_F(DivTransTest, EveryReaderTakesTheStoresExDaysInEitherForm) {
    vUsualArchives();
    ASSERT_TRUE(C_DivTrans().bConvertArchives(false));
    // The price 100 of a bar of the given day on the basis of 31 December 2024.
    struct T_Reader {
        const char* pszName;
        // Returns the adjusted price, or -1 when the reader cannot load the stock. The lowest
        // expected price is 93.75, so -1 can never pass as a result.
        std::function<float(int32_t iDay)> fnAdjust;
    };
    const int32_t iReference = iDayOf(2024, 12, 31);
    const T_Reader aReaders[] = {
        {"the adjuster",
         [&](int32_t iDay) {
             N_GUI::C_DivTranslate t;
             if (!t.vLoad("2330")) return -1.0f;
             // The adjusters get times of different hours: this one the store's own offset of
             // 18000, the next 13:30, the charts noon. The same expected prices for all three show
             // that only the day decides.
             t.m_uReferenceDate = static_cast<uint32_t>(iReference) * 86400 + 18000;
             return t.fAdjustPrice(100.0f, static_cast<uint32_t>(iDay) * 86400 + 18000);
         }},
        {"the kernels' adjuster of K records",
         [&](int32_t iDay) {
             N_ApKernel::C_TEK_DivTranslate t;
             if (!t.vLoad("2330")) return -1.0f;
             // The reference and the bars use the same time of day. The reference lies after both
             // ex-dates, so both dividends can apply.
             t.vSetReferenceTime(iReference * 86400 + 48600);
             T_KRecord k, a;
             k.fClose = k.fOpen = k.fHigh = k.fLow = 100.0f;
             k.iTime = iDay * 86400 + 48600;  // 13:30 of the day
             t.bTranslateRecord(k, a, N_ApKernel::iDayKeyOfSeconds);
             return a.fClose;
         }},
        {"the charts",
         [&](int32_t iDay) {
             C_ChartDivTranslate t;
             if (!t.bLoad("2330")) return -1.0f;
             t.m_lRefTime = iReference * 86400 + 43200;
             T_GRID_REC b, a;
             b.lTime = iDay * 86400 + 43200;
             b.fClose = b.fOpen = b.fHigh = b.fLow = 100.0f;
             // iDayKey is passed in to turn a bar's time into the day that is compared with the
             // ex-dates.
             t.bTranslateRecord(b, a, &iDayKey);
             return a.fClose;
         }},
    };
    // A dividend is taken off bars before its ex-date, not off the bar of that day. 14 June 2023
    // lies before both, which gives 100 - 3.5 - 2.75 = 93.75; one day later only 3.5 is left to
    // take off, giving 96.5, and from 14 March 2024 the price stays 100.
    const struct {
        int32_t iDay;
        float fAdjusted;
    } aBars[] = {
        {iDayOf(2023, 6, 14), 100.0f - 3.5f - 2.75f},
        {iDayOf(2023, 6, 15), 100.0f - 3.5f},
        {iDayOf(2024, 3, 13), 100.0f - 3.5f},
        {iDayOf(2024, 3, 14), 100.0f},
        {iDayOf(2024, 12, 31), 100.0f},
    };
    // The order matters: the second pass rewrites the dates in place, so the seconds form has to
    // be tested first.
    for (const char* pszForm : {"seconds", "yyyymmdd"}) {
        if (std::string(pszForm) == "yyyymmdd") {
            C_SQLiteDb db;
            ASSERT_TRUE(db.bOpen(sAt("HIS/MISC/DIV/DIV_FILE").c_str(), false));
            // All four rows of the usual archives must change. Subtracting 18000 turns the text
            // into a number and brings it to midnight: 1710392400 becomes 1710374400, which is
            // written as 20240314.
            ASSERT_EQ(4, db.iExec("UPDATE DivTable SET lDate=strftime('%Y%m%d', lDate - 18000, 'unixepoch');"));
        }
        SCOPED_TRACE(pszForm);
        const std::vector<N_GUI::T_DivEvent> v = vEvents("2330");
        ASSERT_EQ(2u, v.size());
        // The reader gives seconds for both forms, so callers need not know which one the store
        // holds.
        EXPECT_EQ(lSecondsOf(2023, 6, 15), v[0].lDate);
        EXPECT_EQ(iDayOf(2024, 3, 14), v[1].lDate / 86400);
        for (const T_Reader& r : aReaders)
            for (const auto& b : aBars)
                EXPECT_NEAR(b.fAdjusted, r.fnAdjust(b.iDay), 1e-4) << r.pszName << ", day " << b.iDay;
    }
}

// The year passed in, 2024, makes the ex-date together with the line's month and day, while lYear
// comes from the line's last column. In the first case the two differ: the date is in 2024 and
// lYear is 2023.
TEST(DivLine, ColumnsAreReadLikeAtoiAndAtof) {
    struct T_Case {
        const char* pszName;
        std::string sLine;
        bool bRecord;
        const char* pszId;
        int32_t lDate;
        float fExr;
        float fDiv;
        int32_t lYear;
    };
    // The columns start at 0, 6, 8, 10, 20 and 30. In the short line the month is 3 and the day is
    // absent and so 0, which is the day before 1 March: 29 February 2024.
    const T_Case aCases[] = {
        {"full line", std::string("2330  ") + "0615" + "      0.50" + "      2.75" + "2023\n", true, "2330", lSecondsOf(2024, 6, 15), 0.5f, 2.75f, 2023},
        {"six-character code", "00632R0101         1         0\n", true, "00632R", lSecondsOf(2024, 1, 1), 1, 0, 0},
        {"numbers stop at the first unusable character",
         std::string("1101  ") + "07x9" + "   1.5abc " + "    -2.0x " + "20y3", true, "1101",
         lSecondsOf(2024, 6, 30), 1.5f, -2, 20},  // day 0 of July: the day before the 1st
        {"short line: missing columns are 0", "2002  03", true, "2002", lSecondsOf(2024, 2, 29), 0, 0, 0},
        {"blank code: no event", std::string("      ") + "0615" + "      0.50" + "      2.75" + "2023\n", false, "", 0, 0, 0, 0},
        {"empty line", "\n", false, "", 0, 0, 0, 0},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        T_DivRecord r;
        ASSERT_EQ(c.bRecord, C_DivTrans::bParseDivLine(c.sLine.c_str(), 2024, r));
        // For a line without an event only the result counts; what r holds then is not checked.
        if (!c.bRecord) continue;
        EXPECT_EQ(c.pszId, r.ID);
        EXPECT_EQ(c.lDate, r.lDate);
        EXPECT_FLOAT_EQ(c.fExr, r.fEXR);
        EXPECT_FLOAT_EQ(c.fDiv, r.fDIV);
        EXPECT_EQ(c.lYear, r.lYear);
    }
}

}  // namespace
