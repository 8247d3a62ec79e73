// The big-trade list: the trades that reach it on "NewTradeToQuote" become
// rows of a ring as long as the grid shows rows (a burst keeps only its
// newest), the limit flags, the self-select universe, the ring's resizing,
// the window's rows of the day in NEWTRADE.DAT, its layout keys and panel,
// and the settings dialog's toggles.
#include "QuoteTestFixture.h"

#include "foundation/AppFolders.h"
#include "foundation/Channel.h"
#include "frame/ScreenHelpers.h"
#include "gui/GridViewEntity.h"
#include "lists/Shuttle.h"
#include "platform/WinPath.h"
#include "screens/quote/NewTradeRegistry.h"
#include "screens/quote/QuoteBigTrade.h"
#include "screens/quote/ReadWriteScreen.h"

#include <ctime>
#include <filesystem>
#include <memory>
#include <utime.h>

using namespace N_Quote;
using quotetest::C_QuoteScreenTest;

namespace {

// The price limits are fixed at 9000 and 11000 around a reference of 10000, so a caller makes a
// limit trade by passing one of them as iPrice, while 10100 lies between them and sets neither
// limit flag. The side field is left alone; a test that needs one sets it afterwards.
T_NewTradeMessage tMessage(uint16_t wKind, uint16_t wCode, int32_t iPrice, int32_t iVolume, int32_t iUniverse = 0) {
    T_NewTradeMessage m;
    m.tRecord.nKind = static_cast<int16_t>(wKind);
    m.tRecord.wCode = wCode;
    using R = T_NewTradeRecord;
    m.tRecord.vSetAt(R::kReference, 10000);
    m.tRecord.vSetAt(R::kLimitUp, 11000);
    m.tRecord.vSetAt(R::kLimitDown, 9000);
    m.tRecord.vSetAt(R::kPrice, iPrice);
    m.tRecord.vSetAt(R::kVolume, iVolume);
    m.tRecord.vSetAt(R::kHigh, 11000);
    m.tRecord.vSetAt(R::kLow, 9000);
    m.iUniverse = iUniverse;
    return m;
}

// Records what the list tells its order-size panel, so a test can check the layout without real
// drawing: the commodity code, the height from the latest vSetArea and the number of draws.
class C_FakePanel : public I_OrderSizePanel {
public:
    void vSetCommodity(const std::string& s) override { sCode = s; }
    bool bHasCommodity() const override { return !sCode.empty(); }
    void vSetArea(int32_t, int32_t, int32_t, int32_t h, int32_t) override { iHeight = h; }
    void vForceRedraw() override {}
    void vDraw() override { ++iDraws; }
    std::string sCode;
    // -1 means no area was ever set, which a height of 0 could not tell.
    int32_t iHeight = -1;
    int iDraws = 0;
};
// Does not own the panel. The maker hands that out as a unique_ptr, so this pointer is good only
// while the receiver keeps the panel.
C_FakePanel* g_pPanel = nullptr;

class QuoteBigTradeTest : public C_QuoteScreenTest {
protected:
    void SetUp() override {
        C_QuoteScreenTest::SetUp();
        ASSERT_TRUE(m_shuttle.bInit());
        m_out.iOpenBroadcaster(C_NewTradeRegistry::kChannel);
    }
    // The maker is cleared after every test, also after those that never set one, because it is
    // installed outside the fixture and would otherwise reach lists made by later tests.
    void TearDown() override {
        m_out.vClose();
        vSetOrderSizePanelMaker(nullptr);
        C_QuoteScreenTest::TearDown();
    }
    // Makes a list on block 0 with its ring sized by hand, so a test does not depend on how many
    // rows a grid would show. The list gets the addresses of m_shuttle and m_record; the layout
    // test relies on this and reads the effect of keys from m_record.
    std::unique_ptr<C_Quote_BigTrade> pList(int32_t iCapacity) {
        auto p = std::make_unique<C_Quote_BigTrade>();
        EXPECT_TRUE(p->bInit(&m_shuttle, &m_record, 0));
        p->vInitGrid();
        p->vDefaultColumns();
        p->vResizeRing(iCapacity);
        return p;
    }
    // Sends the message as raw bytes. The tests see no row from it until they call vDrainChannel
    // on the list.
    void vSend(const T_NewTradeMessage& m) { m_out.iSend(&m, static_cast<int>(sizeof m)); }
    // The tests give their trades different volumes, so the volumes alone show which rows are left
    // and in what order.
    static std::vector<int32_t> vVolumes(const C_Quote_BigTrade& b) {
        std::vector<int32_t> v;
        for (const T_BigTradeRow& r : b.vRowsOldestFirst()) v.push_back(r.iTradeVolume);
        return v;
    }
    N_System::N_Channel::C_Channel m_out;
    C_SHUTTLE m_shuttle;
    C_ReadWrite_SCREEN m_record;
};

TEST_F(QuoteBigTradeTest, ABurstLeavesOnlyItsNewestTradesAndUnknownCommoditiesAreDropped) {
    auto p = pList(3);
    // Five trades meet a ring of three before one drain, so volumes 1 and 2 are gone and 3, 4 and
    // 5 fill slots 0 to 2.
    for (int i = 1; i <= 5; ++i) vSend(tMessage(0, 1101, 10100, i));
    p->vDrainChannel();
    EXPECT_EQ((std::vector<int32_t>{3, 4, 5}), vVolumes(*p));
    // iNewest is a slot index and not a count: the trade with volume 5 sits in slot 2.
    EXPECT_EQ(2, p->m_tRing.iNewest);
    // The row carries the hub's code, name and decimals.
    const T_BigTradeRow& r = p->m_tRing.vRecords[2];
    EXPECT_STREQ("1101", r.szCode);
    EXPECT_STREQ("N1101", r.szName);
    EXPECT_EQ(2, r.iDecimals);
    EXPECT_EQ(0, r.iMarket);
    // A commodity the hub does not know makes no row.
    vSend(tMessage(0, 4242, 10100, 9));
    p->vDrainChannel();
    EXPECT_EQ((std::vector<int32_t>{3, 4, 5}), vVolumes(*p));
    // The next trade overwrites the oldest slot in place.
    vSend(tMessage(1, 6488, 10100, 6));
    p->vDrainChannel();
    EXPECT_EQ((std::vector<int32_t>{4, 5, 6}), vVolumes(*p));
    // The slot after 2 wraps to 0, where volume 6 replaces volume 3. Oldest first the ring now
    // reads slots 1, 2, 0, which gives 4, 5, 6.
    EXPECT_EQ(0, p->m_tRing.iNewest);
    EXPECT_EQ(1, p->m_tRing.vRecords[0].iMarket);
}

// The flags are independent of each other: a trade at 9000 with side 12 sets both the lower-limit
// and the ask flag. Side 12 counts as a trade at the ask, sides 0 and 11 do not.
TEST_F(QuoteBigTradeTest, TradesAtTheLimitsAndAtTheAskAreFlagged) {
    auto p = pList(4);
    struct Case {
        int32_t iPrice, iSide;
        uint8_t byUp, byDown, byAsk;
    } cases[] = {{11000, 0, 1, 0, 0}, {9000, 12, 0, 1, 1}, {10100, 12, 0, 0, 1}, {10100, 11, 0, 0, 0}};
    for (const Case& c : cases) {
        T_NewTradeMessage m = tMessage(0, 1101, c.iPrice, 1);
        m.tRecord.vSetAt16(T_NewTradeRecord::kSide, static_cast<int16_t>(c.iSide));
        T_BigTradeRow r;
        // bMakeRow is called directly, so the flags are checked without the channel or the ring.
        ASSERT_TRUE(p->bMakeRow(m, r)) << c.iPrice;
        EXPECT_EQ(c.byUp, r.byAtLimitUp) << c.iPrice;
        EXPECT_EQ(c.byDown, r.byAtLimitDown) << c.iPrice;
        EXPECT_EQ(c.byAsk, r.byAtAsk) << c.iSide;
    }
}

// Universe 1 is checked against m_vSelfKeys and universe 4 against m_vPotentialKeys, so the same
// stock passes under one and fails under the other. Universes 0 and 3 let 6488 through although it
// is not among the self keys.
TEST_F(QuoteBigTradeTest, UniverseMessagesKeepOnlyTheWindowsOwnListStocks) {
    auto p = pList(4);
    p->m_vSelfKeys = {tStockKey(0, 1101)};
    p->m_vPotentialKeys = {tStockKey(1, 6488)};
    struct Case {
        uint16_t wKind, wCode;
        int32_t iUniverse;
        bool bRow;
    } cases[] = {{0, 1101, 1, true}, {1, 6488, 1, false}, {1, 6488, 4, true},
                 {0, 1101, 4, false}, {1, 6488, 0, true}, {1, 6488, 3, true}};
    for (const Case& c : cases) {
        T_BigTradeRow r;
        EXPECT_EQ(c.bRow, p->bMakeRow(tMessage(c.wKind, c.wCode, 10100, 1, c.iUniverse), r))
            << c.wCode << " universe " << c.iUniverse;
    }
}

TEST_F(QuoteBigTradeTest, ResizingKeepsTheNewestRowsInOrderAndCapacityZeroTakesNone) {
    auto p = pList(5);
    for (int i = 1; i <= 7; ++i) {
        T_BigTradeRow r;
        ASSERT_TRUE(p->bMakeRow(tMessage(0, 1101, 10100, i), r));
        p->vInsertRow(r);
    }
    // Seven rows in five slots mean the ring has wrapped, so the resize that follows has to pick
    // rows by age; cutting off the last slots would lose the wrong ones.
    EXPECT_EQ((std::vector<int32_t>{3, 4, 5, 6, 7}), vVolumes(*p));
    p->vResizeRing(3);
    EXPECT_EQ((std::vector<int32_t>{5, 6, 7}), vVolumes(*p));
    // A resize has to move iNewest along with the rows, or it could point past the smaller ring.
    EXPECT_EQ(7, p->m_tRing.vRecords[static_cast<size_t>(p->m_tRing.iNewest)].iTradeVolume);
    // Growing adds room but no rows: the three kept rows stay in order and the free slots do not
    // show up as empty trades.
    p->vResizeRing(6);
    EXPECT_EQ((std::vector<int32_t>{5, 6, 7}), vVolumes(*p));
    // With no slots a drain must still take the waiting trade without trying to store it.
    p->vResizeRing(0);
    vSend(tMessage(0, 1101, 10100, 8));
    p->vDrainChannel();
    EXPECT_TRUE(p->vRowsOldestFirst().empty());
}

TEST_F(QuoteBigTradeTest, TodaysRowsComeBackInOrderAndYesterdaysFileIsDeleted) {
    std::tm tm{};
    // tm_year counts from 1900 and tm_mon from 0, so month 11 here is the same month as iMonth =
    // 12 on the host's clock.
    tm.tm_year = 2026 - 1900;
    tm.tm_mon = 11;
    tm.tm_mday = 17;
    // Mid-morning keeps the subtraction of 24 hours below on the day before, even if a
    // daylight-saving change shifts it by an hour.
    tm.tm_hour = 10;
    tm.tm_isdst = -1;
    const std::time_t tToday = std::mktime(&tm);
    m_pHost->m_clock.m_tLocal.iYear = 2026;
    m_pHost->m_clock.m_tLocal.iMonth = 12;
    m_pHost->m_clock.m_tLocal.iDay = 17;
    {
        auto p = pList(4);
        p->vSetRect(0, 0, 400, 300);
        p->vDraw();   // the ring follows the rows the grid shows
        // The capacity now comes from the drawn grid and replaces the 4 given to pList. It must
        // exceed 3 or the first trade would already be lost before the save.
        ASSERT_GT(p->iCapacity(), 3);
        // The second trade uses code 50, which has to come back as the padded text "0050" with the
        // key of stock 50. Prices run from 10101 to 10103.
        for (int i = 1; i <= 3; ++i) vSend(tMessage(0, i == 2 ? 50 : 1101, 10100 + i, i));
        p->vDrainChannel();
    }   // saved when it goes
    const std::string sPath = N_Platform::sNativePath(sWindowSystemFile(C_Quote_BigTrade::kDataFile));
    ASSERT_TRUE(std::filesystem::exists(sPath));
    // Today goes first, because loading the file under yesterday's stamp deletes it.
    for (const std::time_t t : {tToday, tToday - 24 * 3600}) {
        const utimbuf u{t, t};
        // The age of the file is read from its time stamp, so changing that is enough to make it
        // yesterday's. It is set on each pass, since a list that goes away saves its rows again.
        ASSERT_EQ(0, ::utime(sPath.c_str(), &u));
        auto p = pList(4);
        p->vLoadBTVDataSetFile();
        if (t == tToday) {
            EXPECT_EQ((std::vector<int32_t>{1, 2, 3}), vVolumes(*p));
            EXPECT_STREQ("0050", p->m_tRing.vRecords[1].szCode);
            EXPECT_EQ(10102, p->m_tRing.vRecords[1].iTrade);
            EXPECT_EQ(tStockKey(0, 50), p->m_tRing.vRecords[1].tKey);
        } else {
            EXPECT_FALSE(std::filesystem::exists(sPath));
            EXPECT_TRUE(p->vRowsOldestFirst().empty());
        }
    }
}

TEST_F(QuoteBigTradeTest, LayoutKeysSwitchTheBlocksAndThePanelShowsBesideAGridOnly) {
    g_pPanel = nullptr;
    vSetOrderSizePanelMaker([]() -> std::unique_ptr<I_OrderSizePanel> {
        auto p = std::make_unique<C_FakePanel>();
        // The raw pointer is taken before the unique_ptr is returned, as p is empty afterwards.
        g_pPanel = p.get();
        return p;
    });
    auto p = pList(4);
    ASSERT_NE(nullptr, g_pPanel);
    // The panel already has a commodity when the list holds no row yet.
    EXPECT_EQ("1000", g_pPanel->sCode);
    N_GUI::T_GuiEvent ev;
    ev.iKind = N_GUI::GUI_EVENT_KEY;
    auto key = [&](int32_t k) {
        ev.iCode = k;
        return p->iOnKey(&ev);
    };
    // The list alone (block 0): INS makes it the second block beside a grid.
    m_record.quo_no = 1;
    m_record.blocks[0].quo_type = 2;
    // 144 answers a key that changed the layout. The record shows how: the grid takes block 0 and
    // the list moves to block 1 with user type 44.
    EXPECT_EQ(144, key(141));
    EXPECT_EQ(2, m_record.quo_no);
    EXPECT_EQ(1, m_record.blocks[0].quo_type);
    EXPECT_EQ(2, m_record.blocks[1].quo_type);
    EXPECT_EQ(44, m_record.blocks[1].user_type);
    // Beside a grid the panel takes the lower third; W hides it.
    p->vSetRect(0, 0, 400, 304);
    // Of the height of 304 the blocks share 300. A third of that is 100, less 6 gives a panel of
    // 94, and the grid keeps 200.
    EXPECT_EQ((300 / 3) - 6, g_pPanel->iHeight);
    ev.iCode = 'W';
    // W goes through vOnEvent and not through the key lambda, so ev is filled by hand; sending the
    // same event again below switches the panel back on.
    p->vOnEvent(&ev);
    EXPECT_FALSE(p->m_bShowPanel);
    EXPECT_EQ(300, p->m_oGrid.m_iHeight);
    p->vOnEvent(&ev);
    EXPECT_EQ(200, p->m_oGrid.m_iHeight);
    // S_INS with the list second: the list alone again.
    EXPECT_EQ(144, key(397));
    EXPECT_EQ(1, m_record.quo_no);
    EXPECT_EQ(2, m_record.blocks[0].quo_type);
    EXPECT_EQ(1, m_record.pos_flag);
    // Alone, the panel is never shown.
    p->vSetRect(0, 0, 400, 304);
    EXPECT_EQ(300, p->m_oGrid.m_iHeight);
    // C_F1 alone: two blocks, a grid and the list; again: one block.
    EXPECT_EQ(144, key(656));
    EXPECT_EQ(2, m_record.quo_no);
    EXPECT_EQ(0, m_record.pos_flag);
    EXPECT_EQ(2, m_record.blocks[1].quo_type);
    EXPECT_EQ(144, key(656));
    EXPECT_EQ(1, m_record.quo_no);
    // Going back to one block also turns the second block's type back into a grid, so no list is
    // left behind in the hidden block.
    EXPECT_EQ(1, m_record.blocks[1].quo_type);
    // A quote-type key turns the list's block into a grid of that type.
    m_record.quo_no = 2;
    m_record.blocks[1].quo_type = 2;
    EXPECT_EQ(144, key(1170));
    EXPECT_EQ(1, m_record.blocks[1].quo_type);
    EXPECT_EQ(2, m_record.blocks[1].user_type);
    // The cursor keys need a row; other keys are the screen's.
    EXPECT_EQ(0, key(13));
    EXPECT_EQ(0, key(76));
}

TEST_F(QuoteBigTradeTest, TheSettingsTogglesFollowTheirItems) {
    T_NewTradeSettings s;
    s.nCondition = 0;
    // Conditions: the other alone -> both; both -> the other alone; this one alone stays.
    s.iCursor = T_NewTradeSettings::kRiseItem;
    EXPECT_TRUE(s.bToggle(nullptr));
    // Condition 0 is the volume alone and 2 is both. Toggling the rise goes from 0 to 2 and back
    // to 0, while toggling the volume at 0 changes nothing, so one condition stays on.
    EXPECT_EQ(2, s.nCondition);
    EXPECT_TRUE(s.bToggle(nullptr));
    EXPECT_EQ(0, s.nCondition);
    s.iCursor = T_NewTradeSettings::kVolumeItem;
    EXPECT_TRUE(s.bToggle(nullptr));
    EXPECT_EQ(0, s.nCondition);
    // Universe items in order give 0, 3, 1, 2, 4; the sector item needs a sector.
    const int16_t aUniverse[] = {0, 3, 1, 2, 4};
    for (int i = 2; i <= 6; ++i) {
        s.iCursor = i;
        EXPECT_TRUE(s.bToggle([] { return 5; }));
        EXPECT_EQ(aUniverse[i - 2], s.nUniverse) << i;
        // iItemOfUniverse must undo the mapping: item 3 gives universe 3, item 4 gives universe 1,
        // and each leads back to its item.
        EXPECT_EQ(i, T_NewTradeSettings::iItemOfUniverse(s.nUniverse));
    }
    EXPECT_EQ(5, s.iSector);
    s.iCursor = 5;
    s.nUniverse = 0;
    // The picker's -1 means no sector was chosen. The toggle still answers true, so the dialog
    // goes on with the old universe.
    EXPECT_TRUE(s.bToggle([] { return -1; }));
    EXPECT_EQ(0, s.nUniverse) << "no sector chosen: the universe stays";
    s.iCursor = T_NewTradeSettings::kDoneItem;
    EXPECT_FALSE(s.bToggle(nullptr));
    EXPECT_TRUE(s.bReset);
    // The typed thresholds.
    s.iLimitPercent = 1000;
    struct Case {
        bool bRise;
        int32_t v;
        bool bTaken;
    } cases[] = {{false, 0, false}, {false, 1, true}, {false, 10000, true}, {false, 10001, false},
                 {true, -1, false}, {true, 0, true},  {true, 1000, true},   {true, 1001, false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.bTaken, c.bRise ? s.bSetRise(c.v) : s.bSetVolume(c.v)) << c.bRise << " " << c.v;
    // 10001 and 1001 were tried after the last good values, so these checks also show that a
    // refused value does not overwrite the threshold.
    EXPECT_EQ(10000, s.nVolume);
    EXPECT_EQ(1000, s.nRise);
}

}  // namespace

namespace {
// Writes each beep as "Hz/ms;" into one string, so a single comparison checks pitch, length and
// number of beeps.
class C_NewTradeBeeper : public N_Frame::I_Beeper {
public:
    void vBeep(int iHz, int iMs) override { m_s += std::to_string(iHz) + "/" + std::to_string(iMs) + ";"; }
    std::string m_s;
};
}  // namespace

// A typed threshold out of range beeps and leaves the threshold; one in
// range is taken without a beep.
TEST_F(QuoteBigTradeTest, TheSettingsDialogBeepsAtAThresholdOutOfRange) {
    ASSERT_TRUE(bStartNewTrade(1));
    C_NewTradeBeeper beeper;
    N_Frame::vSetBeeper(&beeper);
    struct {
        const char* pszTyped;
        const char* pszBeeps;
        int32_t iVolume;
    } cases[] = {{"0", "1000/200;", 200}, {"20000", "1000/200;", 200}, {"350", "", 350}};
    for (const auto& c : cases) {
        T_NewTradeSettings s;
        // The settings are taken out, changed and given back, so the dialog starts from known
        // values. 200 is the volume that must survive a refused entry.
        ASSERT_TRUE(bTakeNewTradeSettings(s));
        s.nVolume = 200;
        s.nCondition = 0;   // the cursor starts on the volume item
        vGiveNewTradeSettings(s);
        beeper.m_s.clear();
        // The keys are queued before the dialog runs, because the call returns only when the
        // dialog is left: the digits, then 13 to confirm the entry and 27 to leave.
        for (const char* p = c.pszTyped; *p; ++p) m_pHost->vPost(static_cast<unsigned char>(*p));
        m_pHost->vPost(13);
        m_pHost->vPost(27);
        vRunNewTradeSettings();
        EXPECT_EQ(c.pszBeeps, beeper.m_s) << c.pszTyped;
        ASSERT_TRUE(bTakeNewTradeSettings(s));
        EXPECT_EQ(c.iVolume, s.nVolume) << c.pszTyped;
    }
    // The beeper lives on this test's stack, so it is unhooked before it goes out of scope.
    N_Frame::vSetBeeper(nullptr);
    vEndNewTrade();
}
