// The frame's news ticker over a scripted news source on a headless
// screen: the hint before any news, the newest headline's text and colour,
// a late gap headline, and the frame round the box.
#include "support/GuiTestScreen.h"
#include "news/NewsMarquee.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kF = 16;

class C_ScriptedNews : public I_MarqueeNews {
public:
    int iHeadlineCount() override { return m_iCount; }
    T_MarqueeHeadline tNewest() override {
        ++m_iAsked;
        return m_tNewest;
    }
    int m_iCount = 0;
    int m_iAsked = 0;
    T_MarqueeHeadline m_tNewest;
};

T_MarqueeHeadline tHeadline(int iSerial, const char* pszHeadline, int iImportance = 0, int iColor = 0) {
    T_MarqueeHeadline t;
    t.bValid = true;
    t.iSerial = iSerial;
    t.sTime = "09:15:00";
    t.sHeadline = pszHeadline;
    t.iImportance = iImportance;
    t.iColorFront = iColor;
    return t;
}

class NewsMarqueeTest : public guitest::C_GuiScreenTest {
protected:
    C_ScriptedNews m_news;
};

TEST_F(NewsMarqueeTest, TheHintScrollsInGreyUntilTheFirstHeadline) {
    C_NewsMarquee m(m_news);
    EXPECT_EQ(kNoNewsHint, m.sText());
    EXPECT_EQ(7, m.iTextColor());
    // Not ready: the count 0 differs from the first mark once, the source
    // has no item, the hint stays.
    m.vStep();
    m.vStep();
    EXPECT_EQ(kNoNewsHint, m.sText());
    EXPECT_EQ(1, m_news.m_iAsked) << "asked again only when the count changes";
    m_news.m_iCount = 1;
    m_news.m_tNewest = tHeadline(12, "rates held");
    m.vStep();
    EXPECT_EQ("12 09:15:00 rates held", m.sText());
}

// The text colour of a new headline: by importance when the item has no
// colour of its own, else the colour the ticker had.
TEST_F(NewsMarqueeTest, HeadlineColoursTable) {
    struct T_Case {
        int iImportance, iColorFront, iBefore, iAfter;
    } const aCases[] = {
        {1, 0, 7, 13}, {2, 0, 7, 10}, {0, 0, 13, 7}, {5, 0, 10, 7}, {1, 3, 10, 10}, {2, 9, 7, 7},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(::testing::Message() << c.iImportance << "/" << c.iColorFront);
        C_NewsMarquee m(m_news);
        // The colour before: a first headline of importance that gives it.
        m_news.m_iCount = 1;
        m_news.m_tNewest = tHeadline(1, "first", c.iBefore == 13 ? 1 : c.iBefore == 10 ? 2 : 0);
        m.vStep();
        ASSERT_EQ(c.iBefore, m.iTextColor());
        m_news.m_iCount = 2;
        m_news.m_tNewest = tHeadline(2, "second", c.iImportance, c.iColorFront);
        m.vStep();
        EXPECT_EQ(c.iAfter, m.iTextColor());
        EXPECT_EQ("2 09:15:00 second", m.sText());
    }
}

TEST_F(NewsMarqueeTest, AGapHeadlineOfAnOlderSerialLeavesTheText) {
    C_NewsMarquee m(m_news);
    m_news.m_iCount = 5;
    m_news.m_tNewest = tHeadline(30, "newest", 2);
    m.vStep();
    ASSERT_EQ("30 09:15:00 newest", m.sText());
    // Serial 17 came late: the count moves, the source's newest is still 30.
    m_news.m_iCount = 6;
    m_news.m_tNewest.iImportance = 1;
    m.vStep();
    EXPECT_EQ("30 09:15:00 newest", m.sText());
    EXPECT_EQ(10, m.iTextColor());
}

TEST_F(NewsMarqueeTest, DrawnWithAYellowFrameOnePixelOutside) {
    C_NewsMarquee m(m_news);
    m.vSetFontSize(kF);
    m.vSetRect(100, 300, 160, kF);
    m_news.m_iCount = 1;
    m_news.m_tNewest = tHeadline(7, "up", 1);
    m.vStep();
    m.vDraw();
    for (const auto& [x, y] : {std::pair{99, 299}, {260, 299}, {99, 316}, {260, 316}, {180, 299}, {99, 308}})
        EXPECT_EQ(dwPal(14), dwAt(x, y)) << x << "," << y;
    EXPECT_NE(dwPal(14), dwAt(100, 300)) << "the box itself is the marquee's";
    EXPECT_EQ(" 7 09:15:00 up", sReadText(100, 300, 14, kF, 13));
}

}  // namespace
