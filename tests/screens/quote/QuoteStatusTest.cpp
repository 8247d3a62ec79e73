// The order-status blocks over a fake hub of conditions: the mode's title,
// condition and quote type; change notices ask the hub once per step, a
// clear notice empties the block whatever the hub still lists, notices of
// another condition or too short are dropped; header clicks and the sort
// keys do nothing; INS and C_K/C_L on the quote main screen.
#include "QuoteTestFixture.h"
#include "support/TraceCapture.h"

#include "foundation/Channel.h"
#include "gui/GridViewEntity.h"
#include "kernel/BKMessages.h"
#include "lists/Shuttle.h"
#include "screens/quote/QuoteMain.h"
#include "screens/quote/QuoteStatus.h"
#include "screens/quote/ReadWriteScreen.h"

#include <memory>

using namespace N_Quote;
using quotetest::C_QuoteScreenTest;

namespace {

// Installs itself as the hub for its whole life, so it has to exist before a status block is built
// and outlast it. It remembers one channel name only, which means that notices go to the block
// registered last.
class C_FakeConditions : public I_QuoteConditionHub {
public:
    C_FakeConditions() { vSetQuoteConditionHub(this); }
    ~C_FakeConditions() override { vSetQuoteConditionHub(nullptr); }
    // Counting up gives every registration its own channel, StatusTest[1], then StatusTest[2], so
    // a block built later in a test cannot receive what was sent to an earlier one.
    bool bRegister(N_System::N_Channel::C_Channel& r, int32_t iBoard, int32_t iCondition) override {
        m_sName = "StatusTest[" + std::to_string(++m_iRegistered) + "]";
        r.iOpenListener(m_sName);
        m_iBoard = iBoard;
        m_iCondition = iCondition;
        return true;
    }
    // Storing the negated condition lets one field tell both events apart: a block of condition 3
    // leaves 3 after registering and -3 after unregistering.
    void vUnregister(N_System::N_Channel::C_Channel&, int32_t, int32_t iCondition) override {
        ++m_iUnregistered;
        m_iCondition = -iCondition;
    }
    // Hands the members over in the order the test set them, so any sorting seen in the rows is
    // the block's own work. The counter shows how many notices led to a query.
    bool bGetMembers(int32_t, int32_t, std::vector<T_StockInfoKeys>& v) override {
        ++m_iQueries;
        v = m_vMembers;
        return true;
    }
    void vSend(const void* p, int n) {
        N_System::N_Channel::C_Channel out;
        out.iOpenBroadcaster(m_sName);
        out.iSend(p, n);
    }
    // The tests use kind 1 for a change, kind 3 for a clear and kind 2 as one the block must
    // reject.
    void vNotice(int32_t iKind, int32_t iCondition) {
        const T_BKCurMessage m{iKind, iCondition};
        vSend(&m, sizeof m);
    }
    std::string m_sName;
    int m_iRegistered = 0, m_iUnregistered = 0, m_iQueries = 0;
    int32_t m_iBoard = -1, m_iCondition = 0;
    std::vector<T_StockInfoKeys> m_vMembers;
};

class QuoteStatusTest : public C_QuoteScreenTest {
protected:
    // Both lists need their storage before pBlock passes the shuttle to a block.
    void SetUp() override {
        C_QuoteScreenTest::SetUp();
        m_shuttle.m_aLists[0].bAlloc(50, 0);
        m_shuttle.m_aLists[1].bAlloc(50, 0);
    }
    // The constructor already registers with the hub, so notices can be sent as soon as this
    // returns. The block is given pointers to the fixture's shuttle and record, so it must be
    // destroyed before the fixture.
    std::unique_ptr<C_Quote_Status> pBlock(int32_t iMode, int32_t iBlock = 0) {
        auto p = std::make_unique<C_Quote_Status>(iMode);
        EXPECT_TRUE(p->bInitBlock(&m_shuttle, &m_record, iBlock));
        p->vReadQuoteSettingFile(false);
        p->vSetupGrid();
        return p;
    }
    // As a fixture member it is built before the test body and destroyed after it, so blocks local
    // to a test can still unregister.
    C_FakeConditions m_hub2;
    C_SHUTTLE m_shuttle;
    C_ReadWrite_SCREEN m_record;
};

// Modes 3 to 6 pair up with types 39, 40, 37 and 38 in both directions. Mode 7 is the fallback: it
// shares condition 1 with mode 5, takes the ordinary type 1 and logs a logic error.
TEST_F(QuoteStatusTest, EachModeHasItsTitleConditionAndQuoteType) {
    struct Case {
        int32_t iMode;
        const char* pszTitle;
        int32_t iCondition, iType;
    };
    const Case cases[] = {{3, "漲  停", 3, 39}, {4, "跌  停", 4, 40}, {5, "買  盤", 1, 37}, {6, "賣  盤", 2, 38},
                          {7, "狀  態", 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iMode);
        C_TraceCapture trace;
        {
            // No initialisation is needed here, because title and registration come from the
            // constructor. The inner scope destroys the block before the unregistration is
            // checked.
            C_Quote_Status b(c.iMode);
            EXPECT_EQ(c.pszTitle, b.m_sTitle);
            EXPECT_EQ(c.iCondition, m_hub2.m_iCondition);
            EXPECT_EQ(2, m_hub2.m_iBoard);
            EXPECT_EQ(c.iType, C_Quote_Status::iQuoteTypeOfMode(c.iMode));
            // The way back is not symmetric for the fallback: 3 gives 39 and 39 gives 3 again, but
            // 7 gives 1 and 1 gives 0.
            EXPECT_EQ(c.iType == 1 ? 0 : c.iMode, C_Quote_Status::iModeOfQuoteType(c.iType));
        }
        EXPECT_EQ(-c.iCondition, m_hub2.m_iCondition) << "unregistered at destruction";
        EXPECT_EQ(c.iMode == 7, trace.bHasLineStarting("[C_Quote_Status]C_Quote_Status[7]邏輯有誤[33]"));
    }
}

TEST_F(QuoteStatusTest, ChangeNoticesAskTheHubOnceAndAClearEmptiesTheBlock) {
    auto p = pBlock(3);
    m_hub2.m_vMembers = {tStockKey(1, 6488), tStockKey(0, 1101)};
    // Members listed by the hub do not count as news; without a notice the check returns false.
    EXPECT_FALSE(p->bCheckBKChannel());
    // Three notices waiting in the channel are drained by one step and lead to a single query.
    for (int i = 0; i < 3; ++i) m_hub2.vNotice(1, 3);
    p->vStatusStep();
    EXPECT_EQ(1, m_hub2.m_iQueries);
    EXPECT_EQ((std::vector<std::string>{"1101", "6488"}), vCodes(*p)) << "in key order";

    // A clear wins over a change in the same step, whatever the hub still lists.
    m_hub2.vNotice(1, 3);
    m_hub2.vNotice(3, 3);
    p->vStatusStep();
    // The count stays at 1, so the clear suppressed the query that the change before it would have
    // caused.
    EXPECT_EQ(1, m_hub2.m_iQueries);
    EXPECT_TRUE(vCodes(*p).empty());

    C_TraceCapture trace;
    // One call must get past all three bad messages: condition 4 sent to a block of condition 3,
    // the unknown kind 2, and a message cut to four bytes. Each leaves its own trace line and none
    // causes a query.
    m_hub2.vNotice(1, 4);
    m_hub2.vNotice(2, 3);
    const int32_t iShort = 1;
    m_hub2.vSend(&iShort, sizeof iShort);
    EXPECT_FALSE(p->bCheckBKChannel());
    EXPECT_EQ(1, m_hub2.m_iQueries);
    EXPECT_TRUE(trace.bHasLineStarting("[C_Quote_Status]DIRode似乎丟錯頻道me[3]bk[4]"));
    EXPECT_TRUE(trace.bHasLineStarting("[C_Quote_Status]bCheckBKChannel[3,3]邏輯錯誤[111]"));
    EXPECT_TRUE(trace.bHasLineStarting("[C_Quote_Status]bCheckBKChannel 訊息長度[4]不足"));
}

TEST_F(QuoteStatusTest, HeaderClicksAndTheSortKeysDoNothing) {
    auto p = pBlock(5);
    m_hub2.m_vMembers = {tStockKey(1, 6488), tStockKey(0, 1101)};
    // Mode 5 listens for condition 1, so the notice carries 1 and not the mode number.
    m_hub2.vNotice(1, 1);
    p->vStatusStep();
    const std::vector<std::string> before = vCodes(*p);
    const std::string sSortBefore = p->m_oRows.m_sSortName;
    p->vToggleAutoSort();
    p->vAutoSortMenu();
    N_GUI::N_Controls::C_GridViewEntity* e = p->m_oGrid.m_pEntity.get();
    ASSERT_NE(nullptr, e);
    ASSERT_FALSE(p->m_oGrid.pGetColumns()->empty());
    // The notified column is set by hand because the test calls vNotify directly instead of
    // sending a mouse click through the grid.
    e->m_pNotifiedColumn = &p->m_oGrid.pGetColumns()->front();
    N_GUI::T_GuiEvent ev;
    e->vNotify(0, &ev);
    EXPECT_EQ(before, vCodes(*p));
    EXPECT_EQ(sSortBefore, p->m_oRows.m_sSortName);
}

// The kept list sits in block 1, the active one. Going down to one block moves it to block 0 as
// type 39, the type of mode 3, and active has to follow to 0.
TEST_F(QuoteStatusTest, InsOnTwoBlocksKeepsThisListAlone) {
    m_record.quo_no = 2;
    m_record.active = 1;
    auto p = pBlock(3, 1);
    EXPECT_EQ(144, p->iToggleBlockCount(141));
    EXPECT_EQ(1, m_record.quo_no);
    EXPECT_EQ(39, m_record.blocks[0].user_type);
    EXPECT_EQ(0, m_record.active);
    EXPECT_EQ(0, m_record.pos_flag);
    // One block: the grid shows one block and the status display key is posted.
    EXPECT_EQ(0, p->iToggleBlockCount(397));
    EXPECT_EQ(1, m_record.quo_no);
    EXPECT_EQ(1, m_record.pos_flag);
}

TEST_F(QuoteStatusTest, ControlKAndControlLTurnTheScreenIntoTwoStatusBlocksAndBack) {
    struct Case {
        int32_t iKey;
        int16_t iStatus0, iStatus1;
    };
    for (const Case& c : {Case{587, 3, 4}, Case{588, 5, 6}}) {
        SCOPED_TRACE(c.iKey);
        // The main screen takes its settings from the saved file, so the start state is written
        // first. The second case finds the file left by the first, hence the explicit reset of the
        // count, sort key and type.
        C_ReadWrite_SCREEN r;
        r.bReadSetting();
        r.quo_no = 1;
        r.sort_key = 0;
        // Type 2 differs from the type 1 expected at the end, which shows that the second key
        // press sets the listed type and does not restore the earlier one.
        r.blocks[0].user_type = 2;
        ASSERT_TRUE(r.bSaveSetting());
        {
            C_Quote_Main m(&m_shuttle);
            ASSERT_EQ(144, m.iPrepare());
            ASSERT_TRUE(m.bInitQuoteMain());
            EXPECT_EQ(144, m.iOnKey(c.iKey));
            EXPECT_EQ(c.iKey, m.m_oSettings.sort_key);
            EXPECT_EQ(2, m.m_oSettings.quo_no);
            EXPECT_EQ(c.iStatus0, m.m_oSettings.blocks[0].sort_status);
            EXPECT_EQ(c.iStatus1, m.m_oSettings.blocks[1].sort_status);
            m.vSaveAll();
        }
        {
            // A new main screen reads what the first one saved. With key 587 the saved statuses 3
            // and 4 become the modes of its two blocks.
            C_Quote_Main m(&m_shuttle);
            ASSERT_EQ(144, m.iPrepare());
            ASSERT_TRUE(m.bInitQuoteMain());
            for (int n = 0; n < 2; ++n) {
                auto* s = dynamic_cast<C_Quote_Status*>(m.m_apBlocks[n].get());
                ASSERT_NE(nullptr, s);
                EXPECT_EQ(n == 0 ? c.iStatus0 : c.iStatus1, s->m_iMode);
            }
            // The same key again: one ordinary listed block.
            EXPECT_EQ(144, m.iOnKey(c.iKey));
            EXPECT_EQ(0, m.m_oSettings.sort_key);
            EXPECT_EQ(1, m.m_oSettings.quo_no);
            EXPECT_EQ(1, m.m_oSettings.blocks[0].user_type);
            m.vSaveAll();
        }
    }
}

// Here the sort key is 0, so the stored quote type alone must select the status block; type 39,
// for example, gives mode 3.
TEST_F(QuoteStatusTest, QuoteTypesThirtySevenToFortyAreStatusBlocks) {
    for (uint8_t t : {37, 38, 39, 40}) {
        SCOPED_TRACE(t);
        C_ReadWrite_SCREEN r;
        r.bReadSetting();
        r.quo_no = 1;
        r.sort_key = 0;
        r.blocks[0].user_type = t;
        ASSERT_TRUE(r.bSaveSetting());
        C_Quote_Main m(&m_shuttle);
        ASSERT_EQ(144, m.iPrepare());
        ASSERT_TRUE(m.bInitQuoteMain());
        auto* s = dynamic_cast<C_Quote_Status*>(m.m_apBlocks[0].get());
        ASSERT_NE(nullptr, s);
        EXPECT_EQ(C_Quote_Status::iModeOfQuoteType(t), s->m_iMode);
    }
}

}  // namespace
