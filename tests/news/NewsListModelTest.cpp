// What the real-time news viewer lists: umbrella sources, filters, the
// title, line colours and the reader's place across a new item.
#include "support/NewsFixture.h"

#include "news/NewsListModel.h"

namespace N_NewsTest {
namespace {

using N_RealtimeNews::C_NewsListModel;

TEST(NewsViewerTexts, LineColoursAndTitleKeywords) {
    const struct {
        int iImportance, iColor;
    } aColours[] = {{0, 7}, {1, 12}, {2, 10}, {3, 7}, {255, 7}};
    for (const auto& c : aColours) EXPECT_EQ(N_RealtimeNews::iNewsLineColor(c.iImportance), c.iColor) << c.iImportance;

    // A keyword of up to twelve bytes is shown whole; a longer one is cut there and gets two dots.
    // The cut never splits a double-byte character: when its first byte is the twelfth, thirteen
    // bytes are kept.
    const struct {
        std::string sKeyword, sShown;
    } aTitles[] = {
        {"twelve bytes", "twelve bytes"},
        {"thirteen byte", "thirteen byt.."},
        {"abcdefghijk\xA5\x78xyz", "abcdefghijk\xA5\x78.."},  // a double-byte character at the twelfth byte
        {"abcdefghij\xA5\x78xyz", "abcdefghij\xA5\x78.."},
    };
    for (const auto& c : aTitles) EXPECT_EQ(N_RealtimeNews::sTitleKeyword(c.sKeyword), c.sShown) << c.sKeyword;
}

// Every word must occur in the headline, or every word in the story. In the third case each part
// holds just one of the two words, so there is no match.
TEST(NewsViewerTexts, KeywordsMatchWithinOnePart) {
    const struct {
        const char* pszHeadline;
        const char* pszStory;
        bool bMatch;
    } aCases[] = {
        {"TSMC capex up", "", true},
        {"", "capex of TSMC", true},
        {"TSMC news", "capex plans", false},
        {"tsmc capex", "", false},  // case-sensitive
    };
    for (const auto& c : aCases)
        EXPECT_EQ(N_RealtimeNews::bKeywordMatches({"TSMC", "capex"}, c.pszHeadline, c.pszStory), c.bMatch)
            << c.pszHeadline << " / " << c.pszStory;
}

class NewsListModel : public C_NewsFixture {};

TEST_F(NewsListModel, UmbrellaSourceReadsItsTensOrTheNextOneUp) {
    vStart();
    C_NewsListModel m;
    m.vSelectSource(1029, " news ");
    EXPECT_FALSE(m.bHasData());
    EXPECT_FALSE(m.bOnTimer());
    EXPECT_FALSE(m.bOnTimer());
    // The whole source is asked for at the choice and each second after.
    EXPECT_EQ(m_vRequests, (std::vector<T_Request>{{1029, 0, 0}, {1029, 0, 0}, {1029, 0, 0}}));
    // With 1020 still empty, the search goes on upwards from the tens and settles on 1021.
    vFeedItem(1021, 1, "only 1021");
    EXPECT_TRUE(m.bOnTimer());
    EXPECT_EQ(m.wSource(), 1021);
    vFeedItem(1020, 1, "now 1020");
    // Choosing 1029 again repeats the search from the tens, and 1020 now has an item and comes
    // first.
    m.vSelectSource(1029, " news ");
    EXPECT_EQ(m.wSource(), 1020);
    bool bKeep = false;
    m.iRebuild(0, false, bKeep);
    ASSERT_EQ(m.vLines().size(), 1u);
    EXPECT_EQ(m.vLines()[0].sText, "1 09:30:00 now 1020");
}

TEST_F(NewsListModel, FiltersAndTitle) {
    vStart();
    // The literal is split after \x60 because a hex escape takes in all the hex digits that
    // follow, and the 2330 would become part of it.
    vFeedItem(1020, 1, "TSMC capex\x7C\x60" "2330;14", "", kDay1Time, 1);
    vFeedItem(1020, 2, "TSMC news\x7C\x60" "2330;2", "capex plans", kDay1Time, 2);
    vFeedItem(1020, 3, "Bank\x7C\x60" "2882;4", "TSMC capex in the story", kDay1Time);
    C_NewsListModel m;
    m.vSelectSource(1020, "Src");
    bool bKeep = false;
    const struct {
        const char* pszKeyword;
        const char* pszTypeCode;
        std::vector<uint16_t> vSerials;
        const char* pszTitle;
    } aCases[] = {
        {"", "", {3, 2, 1}, " Src "},
        {"TSMC capex", "", {3, 1}, " Src<TSMC capex> "},
        {" \tcapex  ", "", {3, 2, 1}, " Src< \tcapex  > "},
        {"", "4", {3, 1}, " Src [T] "},
        {"", "2", {2}, " Src [T] "},
    };
    // Keyword matching ignores the blanks round the word, while the title shows them as typed.
    // Serial 2 has TSMC in its headline and capex in its story, so the two words together miss it.
    // Type 4 takes both 14 and 4; type 2 takes only serial 2, so the digits of the stock number
    // before the semicolon do not count.
    for (const auto& c : aCases) {
        m.vSetKeyword(c.pszKeyword);
        m.vSetTypeFilter(c.pszTypeCode, *c.pszTypeCode ? "T" : "");
        m.iRebuild(0, false, bKeep);
        std::vector<uint16_t> v;
        for (const auto& l : m.vLines()) v.push_back(l.wSerial);
        EXPECT_EQ(v, c.vSerials) << c.pszKeyword << "/" << c.pszTypeCode;
        EXPECT_EQ(m.sTitle(), c.pszTitle) << c.pszKeyword << "/" << c.pszTypeCode;
    }
    m.vSetKeyword("");
    m.vSetTypeFilter("", "");
    m.iRebuild(0, false, bKeep);
    EXPECT_EQ(m.vLines()[1].iColor, 10);
    EXPECT_EQ(m.vLines()[2].iColor, 12);
    EXPECT_EQ(m.sStoryOf(0), "TSMC capex in the story");
}

TEST_F(NewsListModel, SelectedLineFollowsANewItemAtTheTop) {
    vStart();
    for (uint16_t w = 1; w <= 8; ++w) vFeedItem(1020, w, "h" + std::to_string(w), "s" + std::to_string(w));
    C_NewsListModel m;
    m.vSelectSource(1020, "Src");
    bool bKeep = false;
    m.iRebuild(0, false, bKeep);
    EXPECT_FALSE(bKeep);
    vFeedItem(1020, 9, "h9");
    EXPECT_TRUE(m.bOnTimer());
    // The timer reports a change once; without another item the next call returns false.
    EXPECT_FALSE(m.bOnTimer());
    EXPECT_EQ(m.iRebuild(4, true, bKeep), 5);  // the fifth line, serial 4, is now the sixth
    EXPECT_TRUE(bKeep);
    EXPECT_EQ(m.vLines()[5].wSerial, 4);
    // On the first line: the selection stays on the newest.
    vFeedItem(1020, 10, "h10");
    EXPECT_EQ(m.iRebuild(0, true, bKeep), 0);
    EXPECT_FALSE(bKeep);
}

}  // namespace
}  // namespace N_NewsTest
