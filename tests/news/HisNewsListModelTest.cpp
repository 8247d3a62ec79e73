// What the history news viewer lists for a stock: today's real-time items
// naming it first, then its history; keywords, texts of the title row.
#include "support/NewsFixture.h"

#include "news/HisNewsListModel.h"

namespace N_NewsTest {
namespace {

// The year is counted from 1911 and padded to three digits, and month and day are joined: 2026 -
// 1911 = 115 gives "115-0102", 1999 gives "088-1231". Text without a date in front passes through
// unchanged.
TEST(HisNewsTexts, RocDatesCaptionsAndStockLists) {
    const struct {
        const char *pszIn, *pszOut;
    } aDates[] = {{"2026-01-02 14:30:00", "115-0102 14:30:00"},
                  {"2026-01-02 ", "115-0102 "},
                  {"1999-12-31 09:00:00", "088-1231 09:00:00"},
                  {"", ""},
                  {" 09:00:00", " 09:00:00"}};
    for (const auto& c : aDates) EXPECT_EQ(sToRocDateTime(c.pszIn), c.pszOut) << c.pszIn;

    // The caption shows at most seven bytes of the keywords, plus ".." when something was cut.
    // "seven b" is exactly seven and stays whole. In "abcdef\xA5\x78xyz" the seventh byte is the
    // first half of a character, so the cut moves to eight bytes rather than split it.
    const struct {
        std::string sKeywords, sCaption;
    } aCaptions[] = {
        {"", "個股歷史新聞"},
        {"seven b", "個股歷史新聞<seven b>"},
        {"nine byte", "個股歷史新聞<nine by..>"},
        {"abcdef\xA5\x78xyz", "個股歷史新聞<abcdef\xA5\x78..>"},  // a double-byte character at the seventh byte
        {"abcde\xA5\x78xyz", "個股歷史新聞<abcde\xA5\x78..>"},
    };
    for (const auto& c : aCaptions) EXPECT_EQ(sHisNewsCaption(c.sKeywords), c.sCaption) << c.sKeywords;

    // The code must match a whole entry of the list: both "23301" and "12330" contain "2330" but
    // do not name it.
    const struct {
        const char* pszStocks;
        bool bNames;
    } aLists[] = {{"2330", true}, {"2317 2330", true}, {"23301", false}, {"12330 2317", false}, {"", false}};
    for (const auto& c : aLists) EXPECT_EQ(bStockListNames(c.pszStocks, "2330"), c.bNames) << c.pszStocks;
}

class HisNewsListModel : public C_NewsFixture {
protected:
    // Stores the rows in one transaction. Each description is made from its title, so a test can
    // tell from the text alone which row it was read from.
    void vHistory(const std::string& sCode, const std::vector<std::pair<std::string, std::string>>& vTimeTitle) {
        C_HisNewsWriter w;
        ASSERT_TRUE(w.bOpen(sCode));
        w.bBegin();
        for (const auto& [t, s] : vTimeTitle) w.bInsertNews(t, s, "body of " + s, "");
        w.bCommit();
    }
};

TEST_F(HisNewsListModel, RealtimeItemsOfTheStockComeFirstThenItsHistory) {
    vStart();
    // The bytes \x7C\x60 stand between the headline and the stock codes. The literal is split
    // after them because a hex escape takes in every hex digit that follows, and the code's digits
    // would become part of it.
    vFeedItem(1020, 1, "first\x7C\x60" "2330 2317;A", "story 1", kDay1Time);
    // Contains "2330" only as part of a longer code, so it must be missing from the list and from
    // the count of three.
    vFeedItem(1020, 2, "other stock\x7C\x60" "23301;A", "x", kDay1Time + 60);
    vFeedItem(1020, 3, "second\x7C\x60" "2330;A", "story 3", kDay1Time + 120);
    vFeedItem(1020, 4, "third\x7C\x60" "1101 2330;A", "story 4", kDay1Time + 180);
    vHistory("2330", {{"2025-12-30 09:00:00", "older"}, {"2026-01-01 13:00:00", "newer"}});
    C_HisNewsListModel m;
    EXPECT_EQ(m.iLoadStock("2330", "台積電", -1), 0);
    ASSERT_EQ(m.vRows().size(), 5u);
    EXPECT_EQ(m.iRealtimeCount(), 3);
    EXPECT_EQ(m.wSource(), 1020);
    // Items were fed oldest first and are listed newest first, so the fourth one fed is row 0.
    // Only the date and the title are checked, not the time of day.
    EXPECT_NE(m.vRows()[0].find(" third"), std::string::npos) << m.vRows()[0];
    EXPECT_EQ(m.vRows()[0].rfind("115-0102 ", 0), 0u) << m.vRows()[0];
    EXPECT_NE(m.vRows()[1].find(" second"), std::string::npos);
    EXPECT_NE(m.vRows()[2].find(" first"), std::string::npos);
    EXPECT_EQ(m.vRows()[3], "115-0101 13:00:00 newer");
    EXPECT_EQ(m.vRows()[4], "114-1230 09:00:00 older");
    // Content is asked for by row number across both parts: rows 0 to 2 are real-time items, rows
    // 3 and 4 history.
    EXPECT_EQ(m.sContentOf(0), "story 4");
    EXPECT_EQ(m.sContentOf(3), "body of newer");
    EXPECT_TRUE(m.bIsHistoryRow(3));
    EXPECT_FALSE(m.bIsHistoryRow(2));
    // With five rows, 5 is one past the end and gives an empty text.
    EXPECT_EQ(m.sContentOf(5), "");
}

TEST_F(HisNewsListModel, KeywordsFilterBothPartsAndTheSameLoadReadsNothingAgain) {
    vStart();
    // "Capex" with a capital is there to be missed by the filter "capex"; the next item is found
    // through its story, not its title.
    vFeedItem(1020, 1, "Capex plan\x7C\x60" "2330;A", "nothing", kDay1Time);
    vFeedItem(1020, 2, "news\x7C\x60" "2330;A", "capex in story", kDay1Time + 60);
    vHistory("2330", {{"2026-01-01 13:00:00", "capex history"}, {"2026-01-01 14:00:00", "plain"}});
    C_HisNewsListModel m;
    m.iLoadStock("2330", "台積電", 0);
    // The count is compared with itself later, so the test does not depend on how many reads one
    // load takes.
    const int iLoads = m.rList().iLoads;
    m.iLoadStock("2330", "台積電", 0);
    EXPECT_EQ(m.rList().iLoads, iLoads) << "the same stock and keywords are not read again";
    m.vSetKeywords("capex");
    m.iReload(0);
    EXPECT_EQ(m.sCaption(), "個股歷史新聞<capex>");
    // The real-time filter compares bytes; the history query ignores ASCII case.
    ASSERT_EQ(m.vRows().size(), 2u);
    EXPECT_NE(m.vRows()[0].find(" news"), std::string::npos);
    EXPECT_EQ(m.vRows()[1], "115-0101 13:00:00 capex history");
    // Empty keywords lift the filter: two real-time items and two history rows make four.
    m.vSetKeywords("");
    m.iReload(0);
    EXPECT_EQ(m.vRows().size(), 4u);
}

TEST_F(HisNewsListModel, AStockWithoutADatabaseShowsNoHistoryOfThePreviousOne) {
    vHistory("2330", {{"2026-01-01 13:00:00", "tsmc"}});
    // A folder stands where the database file should be, so the open fails.
    std::filesystem::create_directories(sNative("HIS/NEWS/2/3/2317"));  // cannot be opened
    C_HisNewsListModel m;
    m.iLoadStock("2330", "台積電", 0);
    ASSERT_EQ(m.vRows().size(), 1u);
    EXPECT_EQ(m.iLoadStock("2317", "鴻海", 0), -1);
    EXPECT_TRUE(m.vRows().empty());
    // The count here is -1, not 0, so code that uses it as a size or row number has to allow for a
    // negative value.
    EXPECT_EQ(m.iRealtimeCount(), -1);
    EXPECT_EQ(m.sContentOf(0), "");
}

// A name of eight ASCII characters is shown in the label; with nine, its place is left blank and
// bMarquee turns true.
TEST_F(HisNewsListModel, TheStockLabelShowsShortNamesAndScrollsLongOnes) {
    const struct {
        const char* pszName;
        const char* pszLabel;
        bool bMarquee;
    } aCases[] = {
        {"12345678", "12345678 2330", false},
        {"123456789", "         2330", true},
        {"台積電", "台積電 2330", false},
    };
    for (const auto& c : aCases) {
        // A new model for each case, since the code is the same in all of them and a model does
        // not read the same stock again.
        C_HisNewsListModel m;
        m.iLoadStock("2330", c.pszName, -1);
        EXPECT_EQ(m.sStockLabel(), c.pszLabel) << c.pszName;
        EXPECT_EQ(m.bMarquee(), c.bMarquee) << c.pszName;
    }
    C_HisNewsListModel m;
    // Without a name the label is empty altogether; the code is not shown alone.
    m.iLoadStock("2330", "", -1);
    EXPECT_EQ(m.sStockLabel(), "");
}

TEST_F(HisNewsListModel, ANewRealtimeItemKeepsTheReadRowSelected) {
    vStart();
    vFeedItem(1020, 1, "first\x7C\x60" "2330;A", "s1", kDay1Time);
    vHistory("2330", {{"2026-01-01 13:00:00", "h1"}, {"2026-01-01 12:00:00", "h2"}});
    C_HisNewsListModel m;
    m.iLoadStock("2330", "台積電", 0);
    bool bContent = false;
    EXPECT_TRUE(m.bOnTimer(bContent));
    // Nothing was fed since the last call, so the timer reports no change.
    EXPECT_FALSE(m.bOnTimer(bContent));
    vFeedItem(1020, 2, "second\x7C\x60" "2330;A", "s2", kDay1Time + 60);
    EXPECT_TRUE(m.bOnTimer(bContent));
    bool bSkip = false;
    // The timer only reports the new item. The rows stay as they were until iAddRealtimeRows is
    // called, so h1 is still row 1.
    ASSERT_EQ(m.vRows()[1], "115-0101 13:00:00 h1");
    // Row 1, h1, is the selected one. The new item goes in at the top, giving second, first, h1,
    // h2, and the returned selection moves from 1 to 2 to stay on h1.
    const int iSel = m.iAddRealtimeRows(1, bSkip);
    EXPECT_EQ(iSel, 2);
    EXPECT_TRUE(bSkip);
    EXPECT_EQ(m.vRows()[size_t(iSel)], "115-0101 13:00:00 h1");
    EXPECT_EQ(m.iRealtimeCount(), 2);
}

}  // namespace
}  // namespace N_NewsTest
