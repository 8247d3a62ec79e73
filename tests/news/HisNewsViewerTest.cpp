// The history news screen's keys: the ESC chain, the mode keys and what
// PgUp/PgDn do in each mode, the closing code.
#include "support/NewsFixture.h"

#include "foundation/KeyCode.h"
#include "news/HisNewsViewer.h"
#include "frame/MainMenu.h"
#include "shell/SystemConfig.h"

namespace N_NewsTest {
namespace {

using N_HistoryNews::C_HisNewsScreen;

N_GUI::T_GuiEvent tHisNewsKey(int iCode) {
    N_GUI::T_GuiEvent e;
    e.iKind = N_GUI::GUI_EVENT_KEY;
    e.iCode = iCode;
    return e;
}

// Stores three items dated a day apart, then loads them as stock 2330. The rows run newest first,
// so row r holds headline h(2 - r) and description d(2 - r). The inserts are committed before
// iLoadStock, because the viewer reads its rows from the stored history.
class HisNewsScreen : public C_NewsFixture {
protected:
    void SetUp() override {
        C_NewsFixture::SetUp();
        C_HisNewsWriter w;
        ASSERT_TRUE(w.bOpen("2330"));
        w.bBegin();
        for (int i = 0; i < 3; ++i)
            w.bInsertNews("2026-01-0" + std::to_string(i + 1) + " 09:00:00", "h" + std::to_string(i), "d" + std::to_string(i), "");
        w.bCommit();
        // With no navigator a stock step has no list to move in, so the tests see the key handling
        // alone.
        m_screen.vCreate(nullptr);
        m_screen.pViewer()->iLoadStock("2330", "台積電");
    }
    void TearDown() override {
        m_screen.vDestroy();
        C_NewsFixture::TearDown();
    }
    // As the screen's loop: the screen first, then the viewer.
    int iPress(int iCode) {
        // The viewer gets a key only when the screen returned 0 and left the event unhandled, so a
        // key the screen has consumed does not act twice. The value returned is the screen's own:
        // 0 goes on, 1 leaves, -2 answers the closing code.
        N_GUI::T_GuiEvent e = tHisNewsKey(iCode);
        const int i = m_screen.iOnEvent(e);
        if (i == 0 && !e.bHandled) m_screen.pViewer()->vOnKey(&e);
        return i;
    }
    C_HisNewsScreen m_screen;
};

TEST_F(HisNewsScreen, TheFirstEscClearsTheKeywordsAndTheSecondLeaves) {
    m_screen.pViewer()->vSetKeywords("h1");
    m_screen.pViewer()->iReload();
    // Only one of the three items carries h1, so a reload that ignored the keywords would show
    // here as three rows.
    ASSERT_EQ(m_screen.pViewer()->rModel().vRows().size(), 1u);
    EXPECT_EQ(iPress(KEY_ESC), 0);
    EXPECT_FALSE(m_screen.pViewer()->bHasKeywords());
    EXPECT_EQ(m_screen.pViewer()->rModel().vRows().size(), 3u);
    EXPECT_EQ(iPress(KEY_ESC), 1);
    EXPECT_EQ(iPress(KEY_CLOSING), -2);
}

TEST_F(HisNewsScreen, ReadingModeStepsRowsAndEscGoesBackToTheList) {
    auto* v = m_screen.pViewer();
    v->m_list.iSetCurSel(0);
    EXPECT_EQ(iPress(KEY_ENTER), 0);
    ASSERT_EQ(v->iMode(), 1);
    EXPECT_EQ(iPress(KEY_PGDN), 0);
    EXPECT_EQ(v->iSelected(), 1);
    EXPECT_EQ(v->sContent(), "d1");
    EXPECT_EQ(iPress(KEY_PGUP), 0);
    EXPECT_EQ(v->iSelected(), 0);
    EXPECT_EQ(v->sContent(), "d2");
    EXPECT_EQ(iPress(KEY_ESC), 0) << "ESC in reading mode only leaves the mode";
    EXPECT_EQ(v->iMode(), 0);
    // In list mode PgDn steps the stock: without a navigator nothing moves.
    EXPECT_EQ(iPress(KEY_PGDN), 0);
    // The same key moved the selection to row 1 in reading mode; an unchanged row 0 shows that the
    // mode decides what PgDn does.
    EXPECT_EQ(v->iSelected(), 0);
    EXPECT_EQ(v->rModel().sCode(), "2330");
}

// The message must split at commas into exactly two fields, the first being the fixed title. The
// second field may be empty and still counts: the message is taken and the key comes back as an
// empty string.
TEST(HisNewsLinkage, OnlyATechnicalAnalysisMessageOfTwoFieldsNamesAStock) {
    const struct {
        const char* pszMessage;
        bool bTaken;
        const char* pszKey;
    } aCases[] = {
        {"技術分析,0002330", true, "0002330"},
        {"技術分析,", true, ""},
        {"走勢畫面,433,0002330", false, ""},
        {"技術分析,0002330,x", false, ""},
        {"技術分析0002330", false, ""},
        {"", false, ""},
    };
    for (const auto& c : aCases) {
        std::string s;
        EXPECT_EQ(N_HistoryNews::bTechLinkageKey(c.pszMessage, s), c.bTaken) << c.pszMessage;
        // The key is compared only for a message that is taken; what a refused one leaves in s is
        // not part of the contract.
        if (c.bTaken) EXPECT_EQ(s, c.pszKey) << c.pszMessage;
    }
}

TEST_F(HisNewsScreen, LinkageMessagesAreTakenOnlyWithQuoControlAndAGroup) {
    // The setting is global and outlives this test, so it is put back below. The loop uses EXPECT
    // and not ASSERT, so a failed case cannot return before that.
    const bool bSaved = g_tConfig.bQuoControl;
    const struct {
        bool bQuoControl;
        int iGroup;
        bool bTakes;
    } aCases[] = {{true, 0, true}, {true, 9, true}, {true, -1, false}, {false, 0, false}, {false, -1, false}};
    // Group 0 is a real group and -1 means none, so a test for a non-zero group would refuse the
    // first case.
    for (const auto& c : aCases) {
        g_tConfig.bQuoControl = c.bQuoControl;
        m_screen.vSetLinkGroup(c.iGroup);
        EXPECT_EQ(m_screen.bTakesLinkage(), c.bTakes) << c.bQuoControl << " " << c.iGroup;
    }
    g_tConfig.bQuoControl = bSaved;
    // A message of another form loads nothing.
    EXPECT_EQ(m_screen.iFollowLinkage("走勢畫面,433,0002330"), 0);
    EXPECT_EQ(m_screen.pViewer()->rModel().sCode(), "2330");
}

TEST_F(HisNewsScreen, TheMenuOpensOrClosesTheLinkageAndEscLeaves) {
    m_screen.vSetLinkGroup(-1);
    EXPECT_NE(m_screen.sMenuText().find("Return='HIDE_KEY_L0'\t\tHotKey=''>開啟連動視窗"), std::string::npos);
    const struct {
        int iCode, iResult, iGroup;
    } aCases[] = {{50544, 0, 0}, {50553, 0, 9}, {50543, 0, -1}, {50545, 0, 1}, {KEY_ESC, 1, 1}, {0, 0, 1}};
    // The cases build on each other, as the group persists between choices. Codes from 50544
    // choose a group by their offset: 50553 - 50544 = 9, and 50545 gives 1. 50543 closes the
    // linkage with -1. ESC and 0 leave the group at 1, and only ESC returns 1 to leave the screen.
    for (const auto& c : aCases) {
        EXPECT_EQ(m_screen.iApplyMenuChoice(c.iCode), c.iResult) << c.iCode;
        EXPECT_EQ(m_screen.iLinkGroup(), c.iGroup) << c.iCode;
    }
    EXPECT_EQ(N_Frame::iLoadLinkChannel(), 1) << "the group is stored in the screen's setting";
    EXPECT_NE(m_screen.sMenuText().find("Return='HIDE_KEY_LF'\t\tHotKey=''>關閉連動視窗"), std::string::npos);
}

}  // namespace
}  // namespace N_NewsTest
