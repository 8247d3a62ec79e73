// The quote main screen's sector keys and notices: a sector-linkage notice
// switches an active sector block, a changed-user-sector notice is matched
// against each block's user sector, and C_E runs the sector chooser.
#include "FakeCategoryTable.h"
#include "QuoteTestFixture.h"
#include "../../kernel/TraceCapture.h"

#include "foundation/Channel.h"
#include "lists/Shuttle.h"
#include "screens/quote/QuoteMain.h"
#include "screens/quote/ReadWriteScreen.h"

#include <cstring>

using namespace N_Quote;
using quotetest::C_QuoteScreenTest;

namespace {

int32_t g_iChosen = 0;
int32_t iFakeChooser(C_SHUTTLE&) { return g_iChosen; }

class QuoteSectorLinkTest : public C_QuoteScreenTest {
protected:
    void SetUp() override {
        C_QuoteScreenTest::SetUp();
        m_shuttle.m_aLists[0].bAlloc(50, 0);
        m_shuttle.m_aLists[1].bAlloc(50, 0);
    }
    // The screen on a saved record whose block 0 has the quote type.
    std::unique_ptr<C_Quote_Main> pScreen(uint8_t byType) {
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
    for (const Case& c : cases) {
        vSend("分類股連動機制", c.pszText);
        EXPECT_EQ(c.bChange, p->bCheckQuoKindChannel()) << c.pszText;
        EXPECT_EQ(c.byType, p->m_oSettings.blocks[0].user_type) << c.pszText;
    }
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
    C_TraceCapture trace;
    vSetKindChooser(nullptr);
    EXPECT_EQ(0, p->iOnKey(581));
    EXPECT_TRUE(trace.bHasLineStarting("[C_Quote_Main] 類股選擇畫面尚未建立"));
    vSetKindChooser(iFakeChooser);
    g_iChosen = 0;
    EXPECT_EQ(0, p->iOnKey(581));
    EXPECT_EQ(1, p->m_oSettings.blocks[0].user_type);
    g_iChosen = 305;
    EXPECT_EQ(144, p->iOnKey(581));
    EXPECT_EQ(33, p->m_oSettings.blocks[0].user_type);
    EXPECT_EQ(4, p->m_oSettings.blocks[0].user_kind_item);
    g_iChosen = 2;
    EXPECT_EQ(144, p->iOnKey(581));
    EXPECT_EQ(6, p->m_oSettings.blocks[0].user_type);
    EXPECT_EQ(2, p->m_oSettings.blocks[0].handle);
    vSetKindChooser(nullptr);
}

}  // namespace
