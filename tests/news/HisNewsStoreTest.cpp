/*
 * Checks the reader C_HisNewsDB and the writer C_HisNewsWriter against real SQLite files under the
 * temporary root. Rows go in through the writer, which must be open and inside a transaction, and
 * come back either through the reader or through the fixture's own SQL, so the writer can be
 * judged without the reader. Both classes find a store by stock code alone, and a test that needs
 * a fresh store simply takes another code.
 */
#include "news/HisNewsStore.h"

#include "HisNewsFixture.h"

#include <algorithm>

namespace {

using N_HisNewsTest::C_HisNewsFixture;
using N_HisNewsTest::T_Row;

class HisNewsStore : public C_HisNewsFixture {
protected:
    // Each call is a transaction of its own, so two calls in a row show what a later batch does to
    // rows already committed.
    void vPut(C_HisNewsWriter& w, const std::vector<T_Row>& vRows) {
        ASSERT_TRUE(w.bBegin());
        for (const T_Row& r : vRows) ASSERT_TRUE(w.bInsertNews(r.sTime, r.sTitle, r.sBody, r.sType));
        ASSERT_TRUE(w.bCommit());
    }
    // Returns the titles in the order the reader gives them, so comparing the result checks the
    // order as well. EXPECT is used because ASSERT needs a function returning void.
    std::vector<std::string> vTitles(C_HisNewsDB& db, const std::string& sKeywords) {
        std::vector<T_HisNewsItem> v;
        EXPECT_TRUE(db.bLoadList(v, sKeywords));
        std::vector<std::string> vOut;
        for (const T_HisNewsItem& t : v) vOut.push_back(t.title);
        return vOut;
    }
};

TEST_F(HisNewsStore, OpensTheFileNamedByTheCodeUnderItsTwoLetterFolders) {
    C_HisNewsDB db;
    ASSERT_TRUE(db.bOpen("2330"));
    EXPECT_TRUE(bExists("HIS/NEWS/2/3/2330"));
    C_HisNewsWriter w;
    // The code is text, not a number: its leading zeros and the final letter are kept in the
    // folder and file names.
    ASSERT_TRUE(w.bOpen("00632R"));
    EXPECT_TRUE(bExists("HIS/NEWS/0/0/00632R"));
}

TEST_F(HisNewsStore, RefusesCodesThatCannotNameAStoreAndCreatesNothing) {
    // The first two are too short to give both folder letters. Others hold dots, separators or a
    // blank, which could lead out of the folder or change the path, and the last is 17 characters
    // long.
    const char* const kCodes[] = {"", "2", "..", "..\\x", "a/b", "23\\30", "23 30", "12345678901234567"};
    for (const char* psz : kCodes) {
        C_HisNewsDB db;
        C_HisNewsWriter w;
        EXPECT_FALSE(db.bOpen(psz)) << psz;
        EXPECT_FALSE(w.bOpen(psz)) << psz;
        // After a refused open there is no database behind either object, and the calls below must
        // report that with false.
        std::vector<T_HisNewsItem> v;
        std::string s;
        EXPECT_FALSE(db.bLoadList(v, "")) << psz;
        EXPECT_FALSE(db.bGetDescription(1, s)) << psz;
        EXPECT_FALSE(w.bBegin()) << psz;
        EXPECT_FALSE(w.bInsertNews("2026-01-02 09:00:00", "t", "d", "x")) << psz;
    }
    EXPECT_FALSE(bExists("HIS")) << "nothing created";
    std::error_code ec;
    // With an error code is_empty does not throw; if the root cannot be read it returns false and
    // the check fails.
    EXPECT_TRUE(std::filesystem::is_empty(m_sRoot, ec));
}

TEST_F(HisNewsStore, EitherSideMayCreateTheTableForTheOther) {
    for (const bool bReaderFirst : {true, false}) {
        // A different code for each order, so the second round does not find the table made by the
        // first.
        const std::string sCode = bReaderFirst ? "2330" : "2317";
        C_HisNewsDB db;
        C_HisNewsWriter w;
        if (bReaderFirst) {
            ASSERT_TRUE(db.bOpen(sCode));
            ASSERT_TRUE(w.bOpen(sCode));
        } else {
            ASSERT_TRUE(w.bOpen(sCode));
            ASSERT_TRUE(db.bOpen(sCode));
        }
        // Both sides already have the file open here; the reader must see the rows once they are
        // committed.
        vPut(w, {{"2026-01-02 09:00:00", "A", "a", "1"}, {"2026-01-02 10:00:00", "B", "b", "2"}});
        std::vector<T_HisNewsItem> v;
        ASSERT_TRUE(db.bLoadList(v, ""));
        ASSERT_EQ(v.size(), 2u) << sCode;
        EXPECT_EQ(v[0].title, "B");
        EXPECT_EQ(v[0].type, "2");
        EXPECT_GT(v[0].serial, 0) << "the serial is the row id";
        std::string s;
        // The serial from the list is the key to the text. v[1] is the older row, "A", since the
        // list runs from newest to oldest.
        ASSERT_TRUE(db.bGetDescription(v[1].serial, s));
        EXPECT_EQ(s, "a");
        w.vClose();
        EXPECT_EQ(vRows(sCode).size(), 2u);
    }
}

TEST_F(HisNewsStore, KeywordsMatchAllWordsInTheTitleOrAllInTheDescription) {
    C_HisNewsWriter w;
    ASSERT_TRUE(w.bOpen("2330"));
    // Every row has its own date, so the expected order of any result is fixed.
    vPut(w, {
                {"2026-01-01 09:00:00", "apple pear", "nothing", ""},
                {"2026-01-02 09:00:00", "nothing", "pear and apple", ""},
                {"2026-01-03 09:00:00", "apple only", "pear only", ""},
                {"2026-01-04 09:00:00", "O'Neil said", "", ""},
                {"2026-01-05 09:00:00", "APPLE PEAR upper", "", ""},
                {"2026-01-06 09:00:00", "rate 5% up", "", ""},
                {"2026-01-07 09:00:00", "rate 55 up", "", ""},
            });
    C_HisNewsDB db;
    ASSERT_TRUE(db.bOpen("2330"));
    struct T_Case {
        const char* pszKeywords;
        std::vector<std::string> vTitles;
    };
    const std::vector<std::string> vAll = {"rate 55 up", "rate 5% up", "APPLE PEAR upper", "O'Neil said",
                                           "apple only", "nothing",    "apple pear"};
    // For "apple pear" the row titled "nothing" matches through its description, while "apple
    // only" has one word on each side and is left out. In "5%" the percent sign matches any text,
    // so "rate 55 up" is found too; in "5_ up" the underscore stands for the one character "%" or
    // "5".
    const T_Case kCases[] = {
        {"", vAll},
        {" \t  \t", vAll},
        // never one word in the title and the other in the description
        {"apple pear", {"APPLE PEAR upper", "nothing", "apple pear"}},
        {"\tpear  apple ", {"APPLE PEAR upper", "nothing", "apple pear"}},
        // a quote is text, not part of the statement
        {"O'Neil", {"O'Neil said"}},
        {"'", {"O'Neil said"}},
        {"x' OR '1'='1", {}},
        // LIKE: ASCII case ignored, '%' and '_' are wildcards
        {"APPLE only", {"apple only"}},
        {"5%", {"rate 55 up", "rate 5% up"}},
        {"5_ up", {"rate 55 up", "rate 5% up"}},
    };
    for (const T_Case& c : kCases) EXPECT_EQ(vTitles(db, c.pszKeywords), c.vTitles) << "[" << c.pszKeywords << "]";
}

TEST_F(HisNewsStore, TheSameTimeAndTitleTwiceLeavesOneRowWithTheLaterTexts) {
    C_HisNewsWriter w;
    ASSERT_TRUE(w.bOpen("2330"));
    // Same time but another title: this row must survive, as time and title together identify an
    // item.
    vPut(w, {{"2026-01-02 09:00:00", "Title", "first", "1"}, {"2026-01-02 09:00:00", "Other", "kept", "1"}});
    vPut(w, {{"2026-01-02 09:00:00", "Title", "second", "7"}, {"2026-01-02 09:00:01", "Title", "new time", "1"}});
    w.vClose();
    // Four inserts leave three rows. The two rows at 09:00:00 are ordered by serial, and "Title"
    // comes after "Other" although it was first written before it: the replaced row gets a new
    // serial. A serial read from an earlier list may therefore no longer find its row.
    const std::vector<T_Row> vWant = {{"2026-01-02 09:00:01", "Title", "new time", "1"},
                                      {"2026-01-02 09:00:00", "Other", "kept", "1"},
                                      {"2026-01-02 09:00:00", "Title", "second", "7"}};
    EXPECT_EQ(vRows("2330"), vWant);
}

TEST_F(HisNewsStore, DeleteDayTakesThatDayOnlyAndDeleteBeforeKeepsItsDay) {
    // The times sit on the first and last second of a day, so a limit that is off by one second
    // shows up as a wrong row.
    const std::vector<T_Row> vAll = {{"2023-01-02 23:59:59", "old", "", ""},
                                     {"2023-01-03 00:00:00", "boundary", "", ""},
                                     {"2026-01-01 23:59:59", "eve", "", ""},
                                     {"2026-01-02 00:00:00", "day start", "", ""},
                                     {"2026-01-02 23:59:59", "day end", "", ""},
                                     {"2026-01-03 00:00:00", "next", "", ""}};
    struct T_Case {
        bool bDay;
        const char* pszDate;
        std::vector<std::string> vLeft;  // newest first
    };
    // Deleting the day 2026-01-02 removes both "day start" and "day end" but neither neighbour.
    // Deleting before 2023-01-03 removes only "old", and "boundary" at midnight of that date
    // stays.
    const T_Case kCases[] = {
        {true, "2026-01-02", {"next", "eve", "boundary", "old"}},
        {false, "2023-01-03", {"next", "day end", "day start", "eve", "boundary"}},
    };
    for (const T_Case& c : kCases) {
        // Each case gets its own store, because the first one deletes rows the second expects.
        const std::string sCode = c.bDay ? "1101" : "1102";
        C_HisNewsWriter w;
        ASSERT_TRUE(w.bOpen(sCode));
        vPut(w, vAll);
        ASSERT_TRUE(c.bDay ? w.bDeleteDay(c.pszDate) : w.bDeleteBefore(c.pszDate));
        w.vClose();
        std::vector<std::string> vLeft;
        for (const T_Row& r : vRows(sCode)) vLeft.push_back(r.sTitle);
        EXPECT_EQ(vLeft, c.vLeft) << c.pszDate;
    }
}

TEST_F(HisNewsStore, AMissingSerialGivesTrueAndAnEmptyText) {
    C_HisNewsDB db;
    ASSERT_TRUE(db.bOpen("2330"));
    // Filled beforehand to show that the call clears the text rather than leaving it alone.
    std::string s = "stale";
    // True means the query ran, not that a row was found; false is what a reader without an open
    // database gives.
    EXPECT_TRUE(db.bGetDescription(12345, s));
    EXPECT_EQ(s, "");
}

TEST_F(HisNewsStore, AFailedOpenClosesTheReaderOnThePreviousStock) {
    C_HisNewsWriter w;
    ASSERT_TRUE(w.bOpen("2330"));
    vPut(w, {{"2026-01-02 09:00:00", "T", "D", ""}});
    w.vClose();
    C_HisNewsDB db;
    ASSERT_TRUE(db.bOpen("2330"));
    // A folder where the file should be: the open fails.
    std::filesystem::create_directories(sAt("HIS/NEWS/9/9/9999"));
    // The same reader had 2330 open. After this failure it must not go on serving that stock's
    // rows, or they would appear under the wrong code.
    EXPECT_FALSE(db.bOpen("9999"));
    // One dummy item makes it visible whether a failed load touches the caller's list.
    std::vector<T_HisNewsItem> v = {T_HisNewsItem{}};
    EXPECT_FALSE(db.bLoadList(v, ""));
    EXPECT_EQ(v.size(), 1u) << "the output stays as it was";
}

}  // namespace
