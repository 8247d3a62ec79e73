// The quote main screen's sector keys and notices: a sector-linkage notice
// switches an active sector block, a changed-user-sector notice is matched
// against each block's user sector, and C_E runs the sector chooser.
#include "FakeCategoryTable.h"
#include "QuoteTestFixture.h"
#include "support/TraceCapture.h"

#include "foundation/Channel.h"
#include "lists/Shuttle.h"
#include "screens/quote/QuoteMain.h"
#include "screens/quote/ReadWriteScreen.h"

#include <cstring>

using namespace N_Quote;
using quotetest::C_QuoteScreenTest;

namespace {

// The chooser is installed as a plain function pointer and cannot carry state, so a test passes
// the wanted answer through these globals.
int32_t g_iChosen = 0, g_iChosenRow = -1;
// Plays the three outcomes of the sector chooser. 0 means nothing was chosen and 301 to 400 names
// a user sector, and in both cases iRow stays untouched. Other values come with the chosen row.
int32_t iFakeChooser(int32_t& iRow) {
    if (g_iChosen != 0 && (g_iChosen < 301 || g_iChosen > 400)) iRow = g_iChosenRow;
    return g_iChosen;
}
T_CommodityLocator g_tPicked;
int32_t g_iPicked = -1;
// Fills out only for an answer of 1, so a cancelled choice leaves the caller's locator as it was.
int32_t iFakeOneStock(T_CommodityLocator& out, bool) {
    if (g_iPicked == 1) out = g_tPicked;
    return g_iPicked;
}

class QuoteSectorLinkTest : public C_QuoteScreenTest {
protected:
    void SetUp() override {
        C_QuoteScreenTest::SetUp();
        m_shuttle.m_aLists[0].bAlloc(50, 0);
        m_shuttle.m_aLists[1].bAlloc(50, 0);
    }
    // The screen on a saved record whose block 0 has the quote type.
    std::unique_ptr<C_Quote_Main> pScreen(uint8_t byType) {
        // The screen reads its blocks from the saved settings, so the quote type is stored before
        // the screen is made. The other fields keep their present values.
        C_ReadWrite_SCREEN r;
        r.bReadSetting();
        r.blocks[0].user_type = byType;
        EXPECT_TRUE(r.bSaveSetting());
        auto p = std::make_unique<C_Quote_Main>(&m_shuttle);
        EXPECT_EQ(144, p->iPrepare());
        EXPECT_TRUE(p->bInitQuoteMain());
        return p;
    }
    static void vSend(const char* pszChannel, const char* pszText) {
        N_System::N_Channel::C_Channel out;
        out.iOpenBroadcaster(pszChannel);
        // The closing zero is sent along, so even an empty text makes a message of one byte.
        out.iSend(pszText, static_cast<int>(std::strlen(pszText)) + 1);
        out.vClose();
    }
    quotetest::C_CategoryTable m_table;
    C_SHUTTLE m_shuttle;
};

TEST_F(QuoteSectorLinkTest, SectorLinkageSwitchesAnActiveSectorBlockAndIgnoresOtherNotices) {
    auto p = pScreen(6);
    C_TraceCapture trace;
    struct Case {
        const char* pszText;
        bool bChange;
        uint8_t byType;
    } cases[] = {
        {"x,USER_STOCK_KIND,2", true, 6},
        {"x,USER_STOCK_KINDSELF,7", true, 33},
        {"x,OTHER,1", false, 33},
        {"x,USER_STOCK_KIND", false, 33},
        {"x,USER_STOCK_KIND,abc", false, 33},   // not a sector number
        {"x,,USER_STOCK_KIND,,1", true, 6},      // empty fields are skipped
    };
    // All cases run on the same screen, so the type carries over: the 33 set by the second case
    // must still stand after the three ignored notices, until the last one turns it back to 6.
    for (const Case& c : cases) {
        vSend("分類股連動機制", c.pszText);
        EXPECT_EQ(c.bChange, p->bCheckQuoKindChannel()) << c.pszText;
        EXPECT_EQ(c.byType, p->m_oSettings.blocks[0].user_type) << c.pszText;
    }
    // The handle 1 comes from the last notice, while the user sector 7 dates from the second: a
    // switch to a plain sector leaves the user sector number alone.
    EXPECT_EQ(1, p->m_oSettings.blocks[0].handle);
    EXPECT_EQ(7, p->m_oSettings.blocks[0].user_kind_item);
    EXPECT_TRUE(trace.bHasLineStarting("[C_Quote_Main]bCheckQuoKindChannel[0][522]"));
    EXPECT_TRUE(trace.bHasLineStarting("[C_Quote_Main]bCheckQuoKindChannel[0][537]"));
    // A block that shows no sector is left alone.
    auto q = pScreen(1);
    vSend("分類股連動機制", "x,USER_STOCK_KIND,2");
    EXPECT_FALSE(q->bCheckQuoKindChannel());
    EXPECT_EQ(1, q->m_oSettings.blocks[0].user_type);
}

TEST_F(QuoteSectorLinkTest, ChangedUserSectorNoticeMatchesTheBlocksOwnUserSector) {
    auto p = pScreen(33);
    // Set straight on the screen's settings, since the notices are compared with the block's
    // present user sector.
    p->m_oSettings.blocks[0].user_kind_item = 3;
    struct Case {
        const char* pszText;
        bool bMatch;
    } cases[] = {{"1,3", true}, {"3 4,9", true}, {"5 6", false}, {"1,2,3", false}, {"x,y", false}, {"", false}};
    for (const Case& c : cases) {
        vSend("需要重新Reload的自設類股", c.pszText);
        EXPECT_EQ(c.bMatch, p->bCheckUserKindChannel()) << c.pszText;
    }
}

TEST_F(QuoteSectorLinkTest, ControlEShowsTheChosenSectorOrUserSector) {
    auto p = pScreen(1);
    vSetKindChooser(iFakeChooser);
    struct Case {
        int32_t iChosen, iRow;
        int32_t iResult, iType, iHandle, iUserItem;   // -1: not looked at
    };
    // The table has three categories: a row past them is no sector.
    const Case cases[] = {
        {0, 1, 0, 1, -1, -1},  {305, -1, 144, 33, -1, 4}, {1, 2, 144, 6, 2, -1},
        {7, 0, 144, 6, 0, -1}, {8, 1, 144, 6, 1, -1},      {1, 3, 0, 6, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iChosen * 100 + c.iRow);
        g_iChosen = c.iChosen;
        g_iChosenRow = c.iRow;
        // 581 is 512 + 'E', built like the other Ctrl keys.
        EXPECT_EQ(c.iResult, p->iOnKey(581));
        EXPECT_EQ(c.iType, p->m_oSettings.blocks[0].user_type);
        if (c.iHandle >= 0) {
            EXPECT_EQ(c.iHandle, p->m_oSettings.blocks[0].handle);
        }
        if (c.iUserItem >= 0) {
            EXPECT_EQ(c.iUserItem, p->m_oSettings.blocks[0].user_kind_item);
        }
    }
    // The chooser is global and would otherwise stay in place for later tests.
    vSetKindChooser(nullptr);
}

TEST_F(QuoteSectorLinkTest, QuestionMarkMakesTheChosenStockCurrentAndGoesToTheTickScreen) {
    auto p = pScreen(1);
    vSetOneStockChooser(iFakeOneStock);
    C_TraceCapture trace;
    g_iPicked = -1;
    // A copy of the key, so the comparison after the cancelled choice is with the earlier value
    // and not with the shuttle itself.
    const T_StockInfoKeys before = m_shuttle.m_CurStock.tKey;
    EXPECT_EQ(0, p->iOnKey('?'));
    EXPECT_TRUE(m_shuttle.m_CurStock.tKey == before);
    g_iPicked = 1;
    g_tPicked.vClear();
    vSetCommodityKey(g_tPicked.tKey, 0, 2330);
    // '/' must act as '?' does. Both return 145 after a choice, against the 0 of the cancelled
    // one.
    for (int32_t k : {'?', '/'}) {
        EXPECT_EQ(145, p->iOnKey(k));
        EXPECT_EQ(2330, m_shuttle.m_CurStock.tKey.wCode());
        // No name-table record carries the code: the tick screen's list type 3.
        EXPECT_EQ(3, m_shuttle.rActive().m_iListType);
    }
    EXPECT_TRUE(trace.bHasLineStarting("報價畫面 '?' 功能"));
    vSetOneStockChooser(nullptr);
}

}  // namespace
