// The block commands through their key table: sorting and the automatic
// sort, page turning, the quote-type keys, the block count, the jumps with
// the cursor commodity, typed codes, notes, the column dialog and the
// screens for the cursor commodity, over fake dialogs and screens.
#include "QuoteTestFixture.h"

#include "decode/NameTableWriter.h"
#include "decode/StockNameLookup.h"
#include "foundation/DataSet.h"
#include "frame/PageCycle.h"
#include "gui/GridViewEntity.h"
#include "lists/Shuttle.h"
#include "lists/StockListFile.h"
#include "lists/StockListServices.h"
#include "lists/UserGroupEdit.h"
#include "shell/SystemConfig.h"
#include "screens/quote/QuoteBlockCommands.h"
#include "screens/quote/QuoteBlockServices.h"
#include "screens/quote/QuoteMain.h"
#include "screens/quote/QuoteTSEOTC.h"
#include "screens/quote/ReadWriteScreen.h"
#include "screens/quote/ShuttleKeyinNavigator.h"

#include <cstring>
#include <memory>

using namespace N_Quote;
using quotetest::C_QuoteScreenTest;

namespace {

// Answers the block's dialogs from preset fields and keeps the arguments for the test to check. It
// registers itself when constructed and unregisters when destroyed, so as a fixture member it is
// in place before SetUp runs. Tests of the program's own services set the pointer to null and then
// put m_services back.
class C_FakeBlockServices : public I_QuoteBlockServices {
public:
    C_FakeBlockServices() { vSetQuoteBlockServices(this); }
    ~C_FakeBlockServices() override { vSetQuoteBlockServices(nullptr); }

    std::string sPopMenu(const std::string& sText, const char* pszMode, int32_t iPreselected) override {
        sMenuText = sText;
        // A null mode becomes an empty text, since a std::string must not be assigned a null
        // pointer.
        sMenuMode = pszMode ? pszMode : "";
        iMenuPreselected = iPreselected;
        return sMenuAnswer;
    }
    bool bAskAutoSortTime(C_Quote_Base&, int32_t& i) override {
        // An answer of 0 or less plays a user who leaves the box: the result is false and the
        // caller's value stays untouched. The page-cycle dialog below works the same way.
        if (iSortTimeAnswer <= 0) return false;
        i = iSortTimeAnswer;
        return true;
    }
    bool bRunPageCycleDialog(int32_t& i) override {
        if (iPeriodAnswer <= 0) return false;
        i = iPeriodAnswer;
        return true;
    }
    void vShowMessage(const std::string& s, float f) override {
        // Messages pile up over the whole test, so their order can be checked; a test that wants
        // just the latest ones clears the list first. The display time keeps the last value only.
        vMessages.push_back(s);
        fMessageSeconds = f;
    }
    bool bInputText(std::string& s) override {
        // The text on entry is kept before it is overwritten, which lets a test see the old note
        // the user would be shown.
        sInputShown = s;
        ++iInputs;
        if (!bInputAccept) return false;
        s = sInputAnswer;
        return true;
    }
    void vSetUserNote(int32_t b, const T_StockInfoKeys& k, const std::string& s, int32_t n) override {
        iNoteBoard = b;
        tNoteKey = k;
        sNote = s;
        iNote = n;
    }
    int32_t iRunColumnDialog(C_Quote_Base& b, bool) override {
        // The callback changes the block's columns as a user would while the dialog is open,
        // before the answer decides their fate: 0 keeps them, 1 cancels, 2 asks for the defaults.
        if (fnColumns) fnColumns(b);
        return iColumnAnswer;
    }
    bool bAddToUserStockGroup(const T_StockInfoKeys& k, int32_t g) override {
        tAddedKey = k;
        iAddedGroup = g;
        return true;
    }
    int32_t iKeyInCommodity(int32_t iKey, C_SHUTTLE& nav, int32_t& iKind, const T_StockInfoKeys&) override {
        iTypedKey = iKey;
        // The callback runs on the navigator before the answer is given, like an entry box that
        // has already selected a list. The answer can be read only together with iKind.
        if (fnKeyIn) fnKeyIn(nav);
        iKind = iKeyInKind;
        return iKeyInAnswer;
    }
    bool bOpenPriceVolumeTable(C_SHUTTLE&) override { return bPriceVolume; }
    int32_t iRunStockNewsScreen(C_SHUTTLE&) override { return iNewsAnswer; }
    void vOpenBasicAnalysis(const std::string& s) override { sWebCode = s; }
    bool bPickIndexOption(C_SHUTTLE&, T_CommodityLocator& loc) override {
        if (!bOptionPicked) return false;
        loc.tKey = tPicked;
        return true;
    }
    int32_t iShowStockGroups(C_SHUTTLE&, int32_t& iHandle, T_CommodityLocator& loc) override {
        // The handle and the key are written whatever the answer is, so the caller has to judge by
        // the answer whether to use them.
        iHandle = iGroupHandle;
        loc.tKey = tPicked;
        return iGroupsAnswer;
    }
    // Exactly one stock has options. A default key stands there at first, so the listed stocks
    // have none until a test names one.
    bool bHasOptionRow(const T_StockInfoKeys& k) override { return k == tOptionStock; }
    int32_t iSectorKindToCode(int32_t) override { return iSectorCode; }
    void vRaiseLayoutSwitch() override { ++iLayoutRaised; }

    std::string sMenuAnswer, sMenuText, sMenuMode;
    int32_t iMenuPreselected = -1;
    int32_t iSortTimeAnswer = 0, iPeriodAnswer = 0;
    std::vector<std::string> vMessages;
    float fMessageSeconds = 0;
    bool bInputAccept = true;
    std::string sInputAnswer, sInputShown, sNote;
    // -9 marks a call that never came. It has to differ from real values: board 0 is valid here,
    // and for the group below -1 is valid too.
    int32_t iInputs = 0, iNoteBoard = -9, iNote = 0;
    T_StockInfoKeys tNoteKey, tAddedKey, tPicked, tOptionStock;
    int32_t iAddedGroup = -9;
    int32_t iColumnAnswer = 1;
    std::function<void(C_Quote_Base&)> fnColumns;
    std::function<void(C_SHUTTLE&)> fnKeyIn;
    int32_t iTypedKey = 0, iKeyInKind = 1, iKeyInAnswer = 0;
    bool bPriceVolume = false, bOptionPicked = false;
    int32_t iNewsAnswer = 0, iGroupHandle = 0, iGroupsAnswer = 0, iSectorCode = 0, iLayoutRaised = 0;
    std::string sWebCode;
};

// Runs a real block of three rows over fake services. Two blocks made one after the other share
// the saved settings, so tests call pBlock() again to see what a later visit to the window would
// find.
class QuoteBlockCommandsTest : public C_QuoteScreenTest {
protected:
    void SetUp() override {
        C_QuoteScreenTest::SetUp();
        vSetQuoteBlockKeys(&rQuoteBlockCommands());
        m_shuttle.bInit();
        // Listed rows 1101, 2801, 123456 with rises of +1.5 %, -2 % and +3 %.
        m_record.blocks[0].isShowSpecial = 1;
        // The rises of -2 % and +3 % follow from 9800 and 10300 against a reference of 10000. The
        // stock with key 12345 reads "123456" in the code column.
        m_hub.rAdd(0, tStockKey(0, 2801)).mInt[6] = 9800;
        m_hub.rAdd(0, tStockKey(0, 12345)).mInt[6] = 10300;
    }
    void TearDown() override {
        // The key table is installed outside the fixture, so it is taken out again before the next
        // test.
        vSetQuoteBlockKeys(nullptr);
        C_QuoteScreenTest::TearDown();
    }
    // The order matters: the block is bound to its record first, then reads its saved settings,
    // and the grid is set up from those before it gets bounds and a first draw.
    std::unique_ptr<C_Quote_Base> pBlock(int32_t iBlock = 0) {
        auto p = std::make_unique<C_Quote_TSE>();
        EXPECT_TRUE(p->bInitBlock(&m_shuttle, &m_record, iBlock));
        p->vReadQuoteSettingFile(false);
        p->vSetupGrid();
        p->vSetBounds(0, 0, 640, 400);
        p->vDraw();  // lays the grid out: the cursor has rows to stand on
        return p;
    }
    static N_GUI::T_GuiEvent tKey(int32_t iCode) {
        N_GUI::T_GuiEvent e;
        e.iKind = N_GUI::GUI_EVENT_KEY;
        e.iCode = iCode;
        return e;
    }
    // A key the block has while it has the focus.
    void vBlockKey(C_Quote_Base& b, int32_t iCode) {
        // This route has no answer, so tests judge the key by the state of the block or by what
        // the services recorded.
        N_GUI::T_GuiEvent e = tKey(iCode);
        b.vOnEvent(&e);
    }
    // A key the quote main screen hands on.
    int32_t iScreenKey(C_Quote_Base& b, int32_t iCode) {
        N_GUI::T_GuiEvent e = tKey(iCode);
        // The answer tells the main screen what to do next: 0 stays, 144 rebuilds the quote
        // screen, and other codes name the screen to open.
        return b.iOnQuoteKey(&e);
    }
    // The leading column's header tells how the rows are ordered: the sort item while sorted, the
    // list's name after the sort key returns to natural order.
    static std::string sLeader(C_Quote_Base& b) { return b.m_oGrid.m_pEntity->m_tLeaderColumn.HeaderText; }
    // Reads the host's clock, not the real one, so due times can be compared exactly.
    uint32_t dwNow() const { return m_pHost->m_clock.m_dwTick; }

    C_SHUTTLE m_shuttle;
    C_ReadWrite_SCREEN m_record;
    C_FakeBlockServices m_services;
};

using V = std::vector<std::string>;

TEST_F(QuoteBlockCommandsTest, SortKeySortsByTheAutoSortItemThenReturnsToNaturalOrder) {
    auto p = pBlock();
    ASSERT_EQ((V{"1101", "2801", "123456"}), vCodes(*p));
    p->m_sAutoSortItem = "漲幅";
    p->vSetCursorPosition(2);
    // The clock moves on after the block is made, so a start time equal to now can only have been
    // set by the key.
    m_pHost->m_clock.m_dwTick += 777;
    vBlockKey(*p, 'S');
    EXPECT_EQ("漲幅", p->m_oRows.m_sSortName);
    // Largest rise first: +3 %, +1.5 %, -2 %.
    EXPECT_EQ((V{"123456", "1101", "2801"}), vCodes(*p));
    EXPECT_EQ("漲幅", sLeader(*p));
    // The cursor stood on row 2, so 0 shows that sorting moved it to the top.
    EXPECT_EQ(0, p->iCursorPosition());
    EXPECT_EQ(dwNow(), p->m_dwSortStart);
    EXPECT_EQ(dwNow() + 30000u, p->m_dwSortDue);
    // Saved at once: a new block of the window comes up sorted.
    EXPECT_EQ("漲幅", pBlock()->m_oRows.m_sSortName);

    vBlockKey(*p, 'S');
    // Sorting by "名稱" stands for the natural order of the list, not for an order by name.
    EXPECT_EQ("名稱", p->m_oRows.m_sSortName);
    EXPECT_EQ((V{"1101", "2801", "123456"}), vCodes(*p));
    EXPECT_EQ("上市股", sLeader(*p));
    EXPECT_EQ("名稱", pBlock()->m_oRows.m_sSortName);
}

TEST_F(QuoteBlockCommandsTest, SortKeyFromAFreshBlockSortsByTotalVolume) {
    auto p = pBlock();
    vBlockKey(*p, 'S');
    // With no item chosen yet the key falls back to the total volume, the default that the menu
    // test below also finds in m_sAutoSortItem.
    EXPECT_EQ("總量", p->m_oRows.m_sSortName);
    EXPECT_EQ("總量", sLeader(*p));
}

TEST_F(QuoteBlockCommandsTest, AutoSortMenuChoiceBecomesTheItemAndLeavingChangesNothing) {
    auto p = pBlock();
    vBlockKey(*p, 595);  // C_S, left without a choice
    // The empty answer of the fake plays a user who closes the menu, so the item and the order
    // checked below must be the old ones.
    EXPECT_EQ("游標頁循環", m_services.sMenuMode);
    EXPECT_EQ(2, m_services.iMenuPreselected);
    for (const char* s : {"Return='總量' \t\t\tHotKey=''", "Return='跌幅'\t\t\tHotKey=''", "Return='買賣氣'\t\tHotKey=''"})
        EXPECT_NE(std::string::npos, m_services.sMenuText.find(s)) << s;
    // A position of 0 means that the menu text begins with this title item, not merely that it
    // holds one.
    EXPECT_EQ(0u, m_services.sMenuText.find("<Menu>    <Item Set='標題' BColor='暗灰'>"));
    EXPECT_EQ("總量", p->m_sAutoSortItem);
    EXPECT_EQ("名稱", p->m_oRows.m_sSortName);

    m_services.sMenuAnswer = "跌幅";
    p->vSetCursorPosition(1);
    vBlockKey(*p, 595);
    EXPECT_EQ("跌幅", p->m_sAutoSortItem);
    EXPECT_EQ("跌幅", p->m_oRows.m_sSortName);
    EXPECT_EQ((V{"2801", "1101", "123456"}), vCodes(*p));  // falling by the rise
    EXPECT_EQ(0, p->iCursorPosition());
    // The item is saved as well as the sort, so a later press of the sort key uses it again.
    EXPECT_EQ("跌幅", pBlock()->m_sAutoSortItem);
}

TEST_F(QuoteBlockCommandsTest, AutoSortTimeIsKeptOnlyWhenTheBoxAnswers) {
    auto p = pBlock();
    vBlockKey(*p, 596);  // C_T, left
    // Leaving the box keeps the default of 30000.
    EXPECT_EQ(30000, p->m_iAutoSortTime);
    m_services.iSortTimeAnswer = 45000;
    vBlockKey(*p, 596);
    EXPECT_EQ(45000, p->m_iAutoSortTime);
    // The new interval counts from now, so the sort already pending does not have to run out under
    // the old one.
    EXPECT_EQ(dwNow() + 45000u, p->m_dwSortDue);
    EXPECT_EQ(45000, pBlock()->m_iAutoSortTime);
}

TEST_F(QuoteBlockCommandsTest, HeaderSortTogglesAndIsSaved) {
    auto p = pBlock();
    p->vSortByColumn("漲幅");
    EXPECT_EQ((V{"123456", "1101", "2801"}), vCodes(*p));
    EXPECT_EQ("漲幅", sLeader(*p));
    EXPECT_EQ("漲幅", pBlock()->m_oRows.m_sSortName);
    // The second press on the same header gives the natural order back, and that is saved too.
    p->vSortByColumn("漲幅");
    EXPECT_EQ("名稱", p->m_oRows.m_sSortName);
    EXPECT_EQ((V{"1101", "2801", "123456"}), vCodes(*p));
    EXPECT_EQ("名稱", pBlock()->m_oRows.m_sSortName);
}

// A three-state column ("代碼": text falling, text rising, natural order)
// comes back in the direction it was left in: the block keeps the row
// source's sort state as its sort mode.
TEST_F(QuoteBlockCommandsTest, ThreeStateHeaderSortComesBackInItsDirection) {
    auto p = pBlock();
    p->vSortByColumn("代碼");
    // Codes compare as text, character by character: "2801" comes before "123456", which comes
    // before "1101". As numbers 123456 would lead.
    EXPECT_EQ((V{"2801", "123456", "1101"}), vCodes(*p));
    // A fresh block must restore the direction along with the column, otherwise it would come up
    // in the wrong one of the two sorted states.
    auto q = pBlock();
    EXPECT_EQ("代碼", q->m_oRows.m_sSortName);
    EXPECT_EQ((V{"2801", "123456", "1101"}), vCodes(*q));
    p->vSortByColumn("代碼");
    EXPECT_EQ((V{"1101", "123456", "2801"}), vCodes(*p));
    q = pBlock();
    EXPECT_EQ((V{"1101", "123456", "2801"}), vCodes(*q));
    // The third press returns to natural order, and so does the next block.
    q->vSortByColumn("代碼");
    // The third press is made on the restored block q, not on p, which shows that q continues the
    // cycle from where it was left.
    EXPECT_EQ("名稱", q->m_oRows.m_sSortName);
    EXPECT_EQ((V{"1101", "2801", "123456"}), vCodes(*pBlock()));
}

TEST_F(QuoteBlockCommandsTest, PageTurnKeyTogglesTheCycleAndItsRecordFlag) {
    auto p = pBlock();
    vBlockKey(*p, 142);  // DEL
    EXPECT_TRUE(p->m_tPageCycle.m_bOn);
    // The record carries the flag along with the block's own state, so the two must change
    // together.
    EXPECT_EQ(1, m_record.blocks[0].cyclic_flag);
    vBlockKey(*p, 142);
    EXPECT_FALSE(p->m_tPageCycle.m_bOn);
    EXPECT_EQ(0, m_record.blocks[0].cyclic_flag);
    EXPECT_EQ((V{"自動翻頁開啟", "自動翻頁關閉"}), m_services.vMessages);
    EXPECT_FLOAT_EQ(1.0f, m_services.fMessageSeconds);
}

TEST_F(QuoteBlockCommandsTest, PageTurnPeriodIsStoredAndRestartsTheCountdown) {
    auto p = pBlock();
    vBlockKey(*p, 398);  // S_DEL, left
    T_PageCycle stored;
    // After leaving the dialog only the period is checked and not whether a stored setting was
    // found; once a period is chosen, the load below must succeed.
    bLoadPageCycleSettings(stored);
    EXPECT_EQ(30000, stored.m_iPeriod);
    m_services.iPeriodAnswer = 5000;
    vBlockKey(*p, 398);
    EXPECT_EQ(dwNow(), p->m_tPageCycle.m_uStart);
    // The countdown restarts with the new period: due is now plus 5000, not the rest of the old
    // 30000.
    EXPECT_EQ(dwNow() + 5000u, p->m_tPageCycle.m_uDue);
    EXPECT_EQ(0, p->m_tPageCycle.m_bLoaded);
    ASSERT_TRUE(bLoadPageCycleSettings(stored));
    EXPECT_EQ(5000, stored.m_iPeriod);
}

// Each case gives the block's type, the key, whether the cursor must jump to the top and whether
// the block must be marked as changed. F4 leaves type 1 where it is but moves type 2 to the top,
// and F3 leaves types 5, 31 and 11 in place. 'Q' is no type key and does nothing.
TEST_F(QuoteBlockCommandsTest, QuoteTypeKeysPutTheCursorAtTheTopUnlessTheTypeStays) {
    struct Case {
        int32_t iType, iKey;
        bool bTop, bChanged;
    } cases[] = {
        {1, 147, false, false},  {2, 147, true, false},   // F4
        {5, 146, false, false},  {1, 146, true, false},   // F3
        {31, 146, false, false}, {11, 146, false, false},
        {35, 403, false, false}, {1, 403, true, false},   // S_F4
        {2, 1170, false, false}, {1, 1170, true, false},  // A_F3
        {12, 657, false, false}, {3, 658, false, false},  // C_F2, C_F3
        {47, 592, false, false}, {14, 1175, false, false}, {1, 1175, true, false},
        {48, 1172, false, false}, {1, 1172, true, true},  // A_F5
        {1, 1169, true, false},  {1, 1173, true, false},  // A_F2, A_F6
        {1, 1024 + '3', true, true}, {1, 1024 + '0', true, true},
        {1, 'Q', false, false},
    };
    for (const Case& c : cases) {
        // The block is always built as type 1 and the case's type is written into the record
        // afterwards, so there are three rows to place the cursor on whatever type is tested.
        m_record.blocks[0].user_type = 1;
        auto p = pBlock();
        m_record.blocks[0].user_type = static_cast<uint8_t>(c.iType);
        p->vSetCursorPosition(2);
        // Cleared just before the key, so a mark left by building the block is not taken for the
        // key's work.
        p->m_bChanged = 0;
        vBlockKey(*p, c.iKey);
        EXPECT_EQ(c.bTop ? 0 : 2, p->iCursorPosition()) << c.iType << " key " << c.iKey;
        EXPECT_EQ(c.bChanged, p->m_bChanged != 0) << c.iType << " key " << c.iKey;
    }
}

TEST_F(QuoteBlockCommandsTest, InsertOpensAndClosesTheSecondBlockAndShiftInsertMovesTheFocus) {
    m_record.blocks[0].user_type = 5;
    // Type 5 and item 7 differ from the defaults, so finding them in block 1 proves they were
    // copied from block 0.
    m_record.blocks[0].vSetUserStockItem(7);
    auto p = pBlock();
    EXPECT_EQ(144, iScreenKey(*p, 141));  // INS
    EXPECT_EQ(2, m_record.quo_no);
    // The new block takes the focus at once.
    EXPECT_EQ(1, m_record.active);
    EXPECT_EQ(5, m_record.blocks[1].user_type);
    EXPECT_EQ(7, m_record.blocks[1].iUserStockItem());
    EXPECT_EQ(1, m_record.blocks[1].quo_type);
    EXPECT_EQ(1, p->m_bAllRows);
    // A second record read from the saved setting shows that the key stored the new layout and did
    // not just change it in memory.
    C_ReadWrite_SCREEN saved;
    ASSERT_TRUE(saved.bReadSetting());
    EXPECT_EQ(2, saved.quo_no);

    // S_INS with two blocks: only the focus moves.
    m_record.active = 0;
    EXPECT_EQ(144, iScreenKey(*p, 397));
    EXPECT_EQ(2, m_record.quo_no);
    EXPECT_EQ(1, m_record.active);
    // pos_flag remembers which of the two insert keys set the present layout. INS opened the
    // blocks, so S_INS first only moves the focus and sets the flag to 1; the same key pressed
    // again then closes the second block.
    EXPECT_EQ(1, m_record.pos_flag);

    // S_INS again (the same key): back to one block with the active type.
    m_record.blocks[1].user_type = 11;
    // The active block gets a type and an item of its own. When the layout shrinks to one block
    // these must win over those of block 0, which was 5 with item 7.
    m_record.blocks[1].vSetUserStockItem(3);
    EXPECT_EQ(144, iScreenKey(*p, 397));
    EXPECT_EQ(1, m_record.quo_no);
    EXPECT_EQ(0, m_record.active);
    EXPECT_EQ(11, m_record.blocks[0].user_type);
    EXPECT_EQ(3, m_record.blocks[0].iUserStockItem());
    ASSERT_TRUE(saved.bReadSetting());
    EXPECT_EQ(1, saved.quo_no);
}

TEST_F(QuoteBlockCommandsTest, OtherInsertKeyBesideABigTradeListChangesNothing) {
    auto p = pBlock();
    m_record.quo_no = 2;
    m_record.pos_flag = 0;
    // Quote type 2 is the big-trade list. With it as second block the key that did not open the
    // layout answers 0 and neither moves the focus nor touches the flag.
    m_record.blocks[1].quo_type = 2;
    EXPECT_EQ(0, iScreenKey(*p, 397));
    EXPECT_EQ(0, m_record.pos_flag);
    EXPECT_EQ(0, m_record.active);
    EXPECT_EQ(2, m_record.quo_no);
}

TEST_F(QuoteBlockCommandsTest, JumpKeysMakeTheCursorStockCurrentAndAnswerTheirScreens) {
    const T_StockInfoKeys kEmerging = tStockKey(112, 7777), kSector = tStockKey(95, 21);
    m_hub.rAdd(0, kEmerging);
    m_hub.rAdd(0, kSector);
    m_shuttle.m_vSectorKinds.resize(3);
    // "M_012" is the beginning of "M_012345", so code 12345 must match the whole text and find
    // entry 2, not stop at entry 0. Entry 1 stays empty.
    std::strcpy(m_shuttle.m_vSectorKinds[0].szText, "M_012");
    std::strcpy(m_shuttle.m_vSectorKinds[2].szText, "M_012345");
    m_services.iSectorCode = 12345;
    struct Case {
        T_StockInfoKeys tKey;
        int32_t iKey;
        bool bPriceVolume;
        int32_t iExpected, iSectorMode, iSectorIndex;
    } cases[] = {
        {tStockKey(0, 1101), 13, false, 145, 0, 0},    // ENTER
        {tStockKey(0, 1101), 151, false, 172, 0, 0},   // F8
        {tStockKey(0, 1101), 152, false, 173, 0, 0},   // F9
        {tStockKey(0, 1101), 661, false, 174, 0, 0},   // C_F6
        {tStockKey(0, 1101), 660, true, 351, 0, 0},    // C_F5
        {tStockKey(0, 1101), 660, false, 0, 0, 0},
        {kEmerging, 152, false, 0, 0, 0},              // F9 on an emerging stock
        {kEmerging, 151, false, 172, 0, 0},
        {kSector, 151, false, 172, 1, 2},              // a sector index finds its entry
        {kSector, 13, false, 145, 0, 0},
    };
    auto p = pBlock();
    for (const Case& c : cases) {
        // The tested stock is put in row 1 behind another one, so taking the first row by mistake
        // would be noticed.
        p->m_oRows.vInitial({tStockKey(0, 2801), c.tKey});
        p->vSetCursorPosition(1);
        m_services.bPriceVolume = c.bPriceVolume;
        // 9 is a value no case expects, so a jump that forgets to set the mode fails. The current
        // stock is cleared for the same reason.
        m_shuttle.m_iSectorMode = 9;
        m_shuttle.m_CurStock.vClear();
        EXPECT_EQ(c.iExpected, iScreenKey(*p, c.iKey)) << c.iKey;
        // The stock becomes current even when the answer is 0, as for F9 on the emerging stock or
        // C_F5 without a price-volume table.
        EXPECT_TRUE(m_shuttle.m_CurStock.tKey == c.tKey) << c.iKey;
        EXPECT_EQ(c.iSectorMode, m_shuttle.m_iSectorMode) << c.iKey;
        // The index must be reset as well: ENTER on the sector index comes right after the case
        // that left it at 2 and expects 0.
        EXPECT_EQ(c.iSectorIndex, m_shuttle.m_iSectorIndex) << c.iKey;
        // The rows of the block go along as the active list, two of them here.
        EXPECT_EQ(2, m_shuttle.rActive().m_iCount) << c.iKey;
    }
    // A sector index the list does not hold is opened by its own key, not by
    // the list's first entry (another index).
    m_services.iSectorCode = 1002;
    for (const int32_t iKey : {151, 152, 661}) {
        p->m_oRows.vInitial({tStockKey(0, 2801), kSector});
        p->vSetCursorPosition(1);
        m_shuttle.m_iSectorMode = 9;
        EXPECT_NE(0, iScreenKey(*p, iKey)) << iKey;
        EXPECT_TRUE(m_shuttle.m_CurStock.tKey == kSector) << iKey;
        // Mode 0 keeps the sector list out of use, so the current stock decides what is opened.
        EXPECT_EQ(0, m_shuttle.m_iSectorMode) << iKey;
        EXPECT_EQ(0, m_shuttle.m_iSectorIndex) << iKey;
    }
    // No row under the cursor: nothing happens.
    p->m_oRows.vInitial({});
    // Cleared first, so the default key found below shows that ENTER over an empty block set no
    // stock.
    m_shuttle.m_CurStock.vClear();
    EXPECT_EQ(0, iScreenKey(*p, 13));
    EXPECT_TRUE(m_shuttle.m_CurStock.tKey == T_StockInfoKeys());
}

// The kind decides how the answer is read. With kind 1 a 305 opens user sector 4 as type 33, -2
// gives type 6 and -3 takes type 24 from the navigator. Kinds 2 and 3 return the answer as a
// screen code, and kinds 0 and 4 ignore it.
TEST_F(QuoteBlockCommandsTest, TypedCodeAnswersBecomeTypesOrScreens) {
    struct Case {
        int32_t iAnswer, iKind, iExpected, iType;
    } cases[] = {
        {305, 1, 144, 33}, {492, 2, 492, 1}, {283, 3, 283, 1}, {-2, 1, 144, 6},
        {-3, 1, 144, 24},  {0, 1, 0, 1},     {305, 0, 0, 1},   {305, 4, 0, 1},
    };
    for (const Case& c : cases) {
        m_record.blocks[0].user_type = 1;
        auto p = pBlock();
        m_services.iKeyInAnswer = c.iAnswer;
        m_services.iKeyInKind = c.iKind;
        m_services.fnKeyIn = [](C_SHUTTLE& nav) {
            nav.rActive().m_iListType = 24;
            nav.rActive().m_iCategory = 17;
            // Three bytes, so that the terminating zero of "AB" is copied too.
            std::memcpy(nav.rActive().m_szSectorCode, "AB", 3);
        };
        p->vSetCursorPosition(2);
        EXPECT_EQ(c.iExpected, iScreenKey(*p, '7')) << c.iAnswer;
        EXPECT_EQ('7', m_services.iTypedKey);
        EXPECT_EQ(c.iType, m_record.blocks[0].user_type) << c.iAnswer;
        if (c.iExpected == 144) {
            // A new list starts at the top; where a screen is opened or nothing happens, the
            // cursor is not checked.
            EXPECT_EQ(0, p->iCursorPosition());
        }
        if (c.iAnswer == 305 && c.iExpected) {
            EXPECT_EQ(4, m_record.blocks[0].user_kind_item);
            // The navigator must hold the sector's own list file as well, not just the type in the
            // record.
            EXPECT_EQ("KINDST4.DAT", m_shuttle.rActive().m_File.m_sListName);
            EXPECT_EQ(33, m_shuttle.rActive().m_iListType);
        }
        if (c.iAnswer == -2) {
            EXPECT_EQ(17, m_record.blocks[0].handle);
            // The three bytes are first put into a string of fixed length, so the comparison does
            // not run past them if the field has no terminating zero.
            EXPECT_STREQ("AB", std::string(m_record.blocks[0].user_kind, 3).c_str());
        }
        if (c.iAnswer == 492) {
            EXPECT_EQ(492, m_shuttle.m_iScreenCode);
        }
    }
}

TEST_F(QuoteBlockCommandsTest, NoteKeysEditTheirNoteOfTheCursorStock) {
    // Text field 142 holds the third note, so this is the old text the entry must show for the key
    // 'h'.
    m_hub.rAdd(0, tStockKey(0, 2801)).mText[142] = "old three";
    auto p = pBlock();
    p->vSetCursorPosition(1);
    m_services.sInputAnswer = "new three";
    vBlockKey(*p, 'h');
    EXPECT_EQ("old three", m_services.sInputShown);
    EXPECT_EQ(3, m_services.iNote);
    EXPECT_EQ("new three", m_services.sNote);
    EXPECT_EQ(0, m_services.iNoteBoard);
    EXPECT_TRUE(m_services.tNoteKey == tStockKey(0, 2801));
    struct Case {
        // Upper and lower case letters run the same command. The notes 1 to 6 belong to E, F, H,
        // I, J and K, so G is left out.
        int32_t iKey, iNote;
    } cases[] = {{'E', 1}, {'f', 2}, {'I', 4}, {'j', 5}, {'K', 6}};
    for (const Case& c : cases) {
        vBlockKey(*p, c.iKey);
        EXPECT_EQ(c.iNote, m_services.iNote) << char(c.iKey);
    }
    // Left without confirming: nothing is stored.
    m_services.bInputAccept = false;
    // Reset to 0, since the last loop left 6 there and a store that should not happen could not be
    // told from it.
    m_services.iNote = 0;
    vBlockKey(*p, 'H');
    EXPECT_EQ(0, m_services.iNote);
    // A row without a commodity: the entry shows but stores nothing.
    m_services.bInputAccept = true;
    // The hub has no commodity for 4242, so the row exists but there is nothing to attach a note
    // to.
    p->m_oRows.vInitial({tStockKey(0, 4242)});
    p->vSetCursorPosition(0);
    vBlockKey(*p, 'H');
    EXPECT_EQ(0, m_services.iNote);
}

TEST_F(QuoteBlockCommandsTest, ColumnDialogAnswersKeepRevertOrResetTheColumns) {
    auto p = pBlock();
    const size_t uDefault = p->m_oGrid.pGetColumns()->size();
    // Plays a user who removes the last two columns, so a changed set can be told from the saved
    // one by its size.
    auto vDropTwo = [](C_Quote_Base& b) {
        b.m_oGrid.pGetColumns()->resize(b.m_oGrid.pGetColumns()->size() - 2);
    };
    // Cancelled: the saved columns come back.
    m_services.fnColumns = vDropTwo;
    m_services.iColumnAnswer = 1;
    // The dialog has already changed the grid when it is cancelled, so the block has to load the
    // saved columns again; leaving the grid alone would keep it two columns short.
    vBlockKey(*p, '-');
    EXPECT_EQ(uDefault, p->m_oGrid.pGetColumns()->size());
    // New columns: kept and saved for the next visit.
    m_services.iColumnAnswer = 0;
    vBlockKey(*p, '-');
    EXPECT_EQ(uDefault - 2, p->m_oGrid.pGetColumns()->size());
    EXPECT_EQ(uDefault - 2, pBlock()->m_oGrid.pGetColumns()->size());
    // Defaults: the block's default columns, saved.
    m_services.fnColumns = nullptr;
    m_services.iColumnAnswer = 2;
    // The width is changed by hand to show that asking for the defaults restores the name column
    // too, not just the number of columns.
    p->m_iNameWidth = 11;
    vBlockKey(*p, '-');
    EXPECT_EQ(uDefault, p->m_oGrid.pGetColumns()->size());
    EXPECT_EQ(p->m_iDefaultNameWidth, p->m_iNameWidth);
    EXPECT_EQ(uDefault, pBlock()->m_oGrid.pGetColumns()->size());
}

TEST_F(QuoteBlockCommandsTest, ScreensForTheCursorStock) {
    auto p = pBlock();
    p->vSetCursorPosition(1);
    const T_StockInfoKeys k2801 = tStockKey(0, 2801);
    // Looks at the shuttle each time it is called, so it can be used again after the current stock
    // is cleared.
    auto bCurrent = [&] { return m_shuttle.m_CurStock.tKey == k2801; };

    EXPECT_EQ(283, iScreenKey(*p, 154));  // F11
    EXPECT_TRUE(bCurrent());
    m_shuttle.m_CurStock.vClear();
    EXPECT_EQ(281, iScreenKey(*p, 666));  // C_F11
    EXPECT_TRUE(bCurrent());

    // The count of layout switches is not reset between the cases, so 1 throughout means that the
    // first answer, 116, raised it and the other three did not. Answers 116 and 101 are passed on;
    // 145 and 0 come back as 144.
    struct News {
        int32_t iAnswer, iExpected, iRaised;
    } news[] = {{116, 116, 1}, {101, 101, 1}, {145, 144, 1}, {0, 144, 1}};
    for (const News& n : news) {
        m_services.iNewsAnswer = n.iAnswer;
        EXPECT_EQ(n.iExpected, iScreenKey(*p, 1178)) << n.iAnswer;  // A_F11
        EXPECT_EQ(n.iRaised, m_services.iLayoutRaised) << n.iAnswer;
    }

    // '+', 'O', 'o': only a stock with options.
    for (int32_t k : {'+', 'O', 'o'}) EXPECT_EQ(0, iScreenKey(*p, k));
    // Up to here no listed stock had options, which is why the same three keys answered 0.
    m_services.tOptionStock = k2801;
    for (int32_t k : {'+', 'O', 'o'}) EXPECT_EQ(431, iScreenKey(*p, k));

    vBlockKey(*p, 410);  // S_F11
    EXPECT_EQ("2801", m_services.sWebCode);

    // A_L: the option screen's choice becomes current.
    EXPECT_EQ(0, iScreenKey(*p, 1100));
    m_services.bOptionPicked = true;
    m_services.tPicked = tStockKey(0, 1101);
    m_shuttle.m_iFutMode = 1;
    EXPECT_EQ(431, iScreenKey(*p, 1100));
    // With m_iFutMode at 1 the pick makes the active list type 46.
    EXPECT_EQ(46, m_shuttle.rActive().m_iListType);
    // The current stock is the one picked on the option screen, 1101, and not 2801 under the
    // cursor.
    EXPECT_TRUE(m_shuttle.m_CurStock.tKey == tStockKey(0, 1101));

    // The base answers 0 for the keys its subclasses take.
    for (int32_t k : {586, 1166, 1169, 1173}) EXPECT_EQ(0, iScreenKey(*p, k)) << k;
}

// Answer 14 becomes the block's list type, and 144 opens the group as type 6 under the panel's
// handle. 145, 142 and 155 are returned unchanged and leave the type alone, while -1, 64536 and 7
// count as no choice and give 0.
TEST_F(QuoteBlockCommandsTest, StockGroupsPanelAnswers) {
    struct Case {
        int32_t iAnswer, iExpected, iType;
    } cases[] = {{14, 144, 14}, {144, 144, 6}, {145, 145, 1}, {142, 142, 1},
                 {155, 155, 1}, {-1, 0, 1},    {64536, 0, 1}, {7, 0, 1}};
    for (const Case& c : cases) {
        m_record.blocks[0].user_type = 1;
        auto p = pBlock();
        p->vSetCursorPosition(1);
        m_services.iGroupsAnswer = c.iAnswer;
        m_services.iGroupHandle = 33;
        m_services.tPicked = tStockKey(0, 1101);
        EXPECT_EQ(c.iExpected, iScreenKey(*p, 'Z')) << c.iAnswer;
        EXPECT_EQ(c.iType, m_record.blocks[0].user_type) << c.iAnswer;
        if (c.iAnswer == 144) {
            EXPECT_EQ(33, m_record.blocks[0].handle);
        }
        // A new list type picks its own current stock; otherwise the cursor's
        // stock, or the panel's choice, is current.
        const T_StockInfoKeys tWant = c.iAnswer == 145 ? tStockKey(0, 1101) : tStockKey(0, 2801);
        // Type 1 means that the list did not change. Then the cursor's stock 2801 is current,
        // except after 145, where the panel's choice 1101 replaces it.
        if (c.iType == 1) {
            EXPECT_TRUE(m_shuttle.m_CurStock.tKey == tWant) << c.iAnswer;
        } else {
            EXPECT_EQ(c.iType, m_shuttle.rActive().m_iListType) << c.iAnswer;
        }
    }
}

TEST_F(QuoteBlockCommandsTest, SelfSelectKeysAddTheCursorStockToTheirGroup) {
    auto p = pBlock();
    p->vSetCursorPosition(2);
    struct Case {
        int32_t iKey, iGroup;
    } cases[] = {{1177, -1}, {50576, 0}, {50578, 2}, {50585, 9}};
    for (const Case& c : cases) {
        // Without this reset a key that does nothing would pass on the value of the case before
        // it.
        m_services.iAddedGroup = -9;
        vBlockKey(*p, c.iKey);
        EXPECT_EQ(c.iGroup, m_services.iAddedGroup) << c.iKey;
        EXPECT_TRUE(m_services.tAddedKey == tStockKey(0, 12345));
    }
}

}  // namespace

namespace {

// The commands as the program installs them, driven through the quote main
// screen's loop: 'S' reaches the focused block, INS leaves with 144 and two
// blocks in the saved record.
TEST_F(QuoteBlockCommandsTest, MainScreenHandsItsKeysToTheActiveBlock) {
    // Both keys are queued before the loop starts. 'S' sorts and stays on the screen, so the loop
    // goes on to INS, whose 144 ends it.
    m_pHost->vPost('S');
    m_pHost->vPost(141);
    EXPECT_EQ(144, iQuoteMain(&m_shuttle));
    C_ReadWrite_SCREEN saved;
    ASSERT_TRUE(saved.bReadSetting());
    EXPECT_EQ(2, saved.quo_no);
    EXPECT_EQ(1, saved.active);
    // A fresh block on the saved record reads back the sort, which shows that 'S' reached block 0
    // before INS moved the focus to block 1.
    C_Quote_TSEOTC b;
    ASSERT_TRUE(b.bInitBlock(&m_shuttle, &saved, 0));
    b.vReadQuoteSettingFile(false);
    EXPECT_EQ("總量", b.m_oRows.m_sSortName);
}

}  // namespace

namespace {

// The program's entry box: "305" typed from the quote screen opens user
// sector 4 as a list of type 33.
TEST_F(QuoteBlockCommandsTest, TypedUserSectorThroughTheEntryBox) {
    auto p = pBlock();
    // Without registered services the block uses the program's own entry box. The fake is put back
    // before the checks, so the rest of the test and the fixture find it again.
    vSetQuoteBlockServices(nullptr);
    // The '3' that opens the box is passed to the block below and becomes its first digit, so only
    // '0', '5' and ENTER have to wait in the queue.
    m_pHost->vPost('0');
    m_pHost->vPost('5');
    m_pHost->vPost(13);
    const int32_t r = iScreenKey(*p, '3');
    vSetQuoteBlockServices(&m_services);
    EXPECT_EQ(144, r);
    EXPECT_EQ(33, m_record.blocks[0].user_type);
    EXPECT_EQ(4, m_record.blocks[0].user_kind_item);
    EXPECT_EQ("KINDST4.DAT", m_shuttle.rActive().m_File.m_sListName);
}

}  // namespace

namespace {

// The program's option test: a kind-7 row of the name table that links to
// the stock under the cursor.
TEST_F(QuoteBlockCommandsTest, StockOptionsNeedAnOptionRowLinkedToTheStock) {
    C_NameTableWriter w(8);
    w.vAddHeader({0, 1, 0, 0, 0, 0, 0, 0});  // kind categories: rows 0 and 1
    T_StockNameRecord opt = C_NameTableWriter::tStock(7, 1, "CDF", "台積選");
    opt.byLinkKind = 0;
    // Kind 0 and code 2801 point the option row at stock 2801. Nothing links to 1101, which serves
    // as the counterexample.
    opt.wLinkCode = 2801;
    w.vAddStocks({C_NameTableWriter::tStock(0, 1101, "1101", "N1101"), C_NameTableWriter::tStock(0, 2801, "2801", "N2801"),
                  opt});
    w.vAddCategories({C_NameTableWriter::tCategory(100, "上市", "K0", "0"),
                      C_NameTableWriter::tCategory(107, "選擇權", "K7", "7")});
    ASSERT_TRUE(w.bWrite("XNAME8.STK"));
    ASSERT_TRUE(bLoadStockNameTables());
    auto p = pBlock();
    vSetQuoteBlockServices(nullptr);
    p->vSetCursorPosition(1);
    // The answers are kept in variables and checked only after the fake services are back and the
    // name tables are freed, since those tables are shared by the whole program.
    const int32_t iWith = iScreenKey(*p, '+');
    p->vSetCursorPosition(0);
    const int32_t iWithout = iScreenKey(*p, 'O');
    vSetQuoteBlockServices(&m_services);
    vFreeNameTables();
    EXPECT_EQ(431, iWith);
    EXPECT_EQ(0, iWithout);
}

}  // namespace

namespace {

// The built-in list services, except that one contract's market is not loaded.
class C_ContractNotLoaded : public I_StockListServices {
public:
    // The contract is kept as text, because bFindPresentKey looks keys up by their text.
    explicit C_ContractNotLoaded(const T_StockInfoKeys& k) : m_sText(T_StockInfoKeys::sKeyText(k)) {}
    bool bFindPresentKey(const std::string& s, T_StockInfoKeys& t) override {
        // The one contract is reported as not found without asking the real services; other keys
        // take the normal way.
        return s != m_sText && m_r.bFindPresentKey(s, t);
    }
    int32_t iCollectCommodities(std::vector<T_ListCommodity>& v) override { return m_r.iCollectCommodities(v); }
    void vKernelKeys(const char* psz, std::vector<T_StockInfoKeys>& v) override { m_r.vKernelKeys(psz, v); }
    bool bIsIndexFutures(const T_StockInfoKeys& k) override { return m_r.bIsIndexFutures(k); }
    void vRegisterCommodityList(const std::vector<T_StockInfoKeys>& v) override { m_r.vRegisterCommodityList(v); }
    void vUnregisterCommodityList(const std::vector<T_StockInfoKeys>& v) override { m_r.vUnregisterCommodityList(v); }
    bool bCollectCommodities(uint8_t by, int32_t i, std::vector<T_StockInfoKeys>& v) override {
        return m_r.bCollectCommodities(by, i, v);
    }
    int32_t iFsStockItemOf(int32_t i) override { return m_r.iFsStockItemOf(i); }

private:
    std::string m_sText;
    // The reference is bound when the object is constructed. The test constructs it before
    // installing it, so the calls are passed on to the services that were in use until then and
    // not back to this object.
    I_StockListServices& m_r = rStockListServices();
};

// The program's group store: the key joins its numbered group once, and the
// other groups of the file stay, as does a contract the group cannot resolve
// now (its market not loaded).
TEST_F(QuoteBlockCommandsTest, SelfSelectGroupKeyStoresTheStockInItsGroupOnce) {
    T_StockInfoKeys tContract;
    vSetRouteKey(tContract, 0x41, 0x77, 5);
    C_ContractNotLoaded notLoaded(tContract);
    vSetStockListServices(&notLoaded);
    // Puts the built-in services back on every way out, also when an ASSERT ends the test early.
    // It is declared after notLoaded and so destroyed before it, which means the pointer never
    // outlives the object.
    struct T_Restore {
        ~T_Restore() { vSetStockListServices(nullptr); }
    } restore;
    {
        C_StockListFile w;
        w.m_sListName = "USERST2.DAT";
        // The group starts with just the contract that cannot be resolved, so the keys added later
        // show whether saving the group loses it.
        w.vSetGroupKeys({tContract});
        ASSERT_TRUE(w.bSave("USERST2.DAT"));
    }
    auto p = pBlock();
    vSetQuoteBlockServices(nullptr);
    p->vSetCursorPosition(1);
    vBlockKey(*p, 50576);  // group 0
    p->vSetCursorPosition(2);
    vBlockKey(*p, 50578);  // group 2
    // The same key on the same stock a second time: group 2 must still hold 12345 once.
    vBlockKey(*p, 50578);
    p->vSetCursorPosition(0);
    vBlockKey(*p, 50578);
    vSetQuoteBlockServices(&m_services);
    C_StockListFile g0, g2;
    ASSERT_TRUE(g0.bLoad(-1, "USERST0.DAT"));
    ASSERT_TRUE(g2.bLoad(-1, "USERST2.DAT"));
    EXPECT_EQ((std::vector<T_StockInfoKeys>{tStockKey(0, 2801)}), g0.m_vKeys);
    EXPECT_EQ((std::vector<T_StockInfoKeys>{tStockKey(0, 12345), tStockKey(0, 1101)}), g2.m_vKeys);
    // A key that cannot be resolved is kept as text in m_vPending, apart from m_vKeys, and must
    // come through the load and save done by each added stock.
    EXPECT_EQ((std::vector<std::string>{T_StockInfoKeys::sKeyText(tContract)}), g2.m_vPending);
}

// Alt+F10 through the program's group editor: the group the user picks gets
// the cursor stock; a full group shows the limit and stays as it was, and a
// stock already there rewrites nothing.
TEST_F(QuoteBlockCommandsTest, AltF10AddsTheCursorStockToThePickedGroupWithinTheLimit) {
    struct C_Ui : I_UserGroupUi {
        int iPickUserGroup() override { return 3; }
        void vShowLimitMessage(const std::string& s) override { vShown.push_back(s); }
        std::vector<std::string> vShown;
    } ui;
    vSetUserGroupUi(&ui);
    const int32_t iOldLimit = g_tConfig.iSelfStockNo;
    // Restores the limit and both service pointers even if the test ends early. The configuration
    // is global, so a limit of 2 would otherwise affect later tests.
    struct T_Restore {
        int32_t i;
        ~T_Restore() {
            g_tConfig.iSelfStockNo = i;
            vSetUserGroupUi(nullptr);
            vSetQuoteBlockServices(nullptr);
        }
    } restore{iOldLimit};
    g_tConfig.iSelfStockNo = 2;
    auto p = pBlock();
    vSetQuoteBlockServices(nullptr);
    // Loads the file anew on each call, so the checks see what is stored and not what some object
    // still holds in memory.
    const auto fnGroup = [] {
        C_StockListFile f;
        f.bLoad(-1, "USERST3.DAT");
        return f.m_vKeys;
    };
    p->vSetCursorPosition(1);
    vBlockKey(*p, 1177);
    p->vSetCursorPosition(2);
    vBlockKey(*p, 1177);
    EXPECT_EQ((std::vector<T_StockInfoKeys>{tStockKey(0, 2801), tStockKey(0, 12345)}), fnGroup());
    // A third stock for a group limited to two: it must be refused with the message, and the file
    // must keep its two entries in order.
    p->vSetCursorPosition(0);
    vBlockKey(*p, 1177);
    EXPECT_EQ((std::vector<std::string>{"自選股已超過2支上限,無法再加入"}), ui.vShown);
    EXPECT_EQ((std::vector<T_StockInfoKeys>{tStockKey(0, 2801), tStockKey(0, 12345)}), fnGroup());
    // With room for a third stock the limit can no longer stop the addition, so an unchanged file
    // is due to the stock being there already.
    g_tConfig.iSelfStockNo = 3;
    C_StockListFile f;
    const std::string sFile = N_Platform::sNativePath(f.sGetPath(-1, false, "USERST3.DAT"));
    // An old stamp on the file shows whether anything wrote it.
    const auto tNow = std::filesystem::last_write_time(sFile);
    // Shifts the stamp by a hundredth of its distance from the file clock's epoch, far more than
    // any rounding of file times, so a rewrite would show clearly.
    const auto tOld = tNow - tNow.time_since_epoch() / 100;
    std::filesystem::last_write_time(sFile, tOld);
    p->vSetCursorPosition(1);
    vBlockKey(*p, 1177);
    EXPECT_TRUE(tOld == std::filesystem::last_write_time(sFile)) << "already there: nothing written";
}

}  // namespace

namespace {

// Every key of the screen's table once with the cursor on a stock and once
// over an empty block: the cursor commands answer 0 without a row.
TEST_F(QuoteBlockCommandsTest, EveryScreenKeyAnswersItsCodeAndNothingWithoutARow) {
    const T_StockInfoKeys kStock = tStockKey(0, 1101);
    // All services are set to give an answer other than 0. A 0 without a row then comes from the
    // missing row and not from a service that had nothing to offer.
    m_services.tOptionStock = kStock;
    m_services.bPriceVolume = true;
    m_services.iKeyInAnswer = 283;
    m_services.iGroupsAnswer = 145;
    m_services.tPicked = kStock;
    m_services.bOptionPicked = true;
    m_services.iNewsAnswer = 101;
    struct T_Case {
        int32_t iKey, iWithRow, iWithoutRow;
    };
    // Typed digits, '.', 409 and 1100 need no cursor stock and answer the same in both columns.
    // 'S' and '-' give 0 even with a row, because they belong to the block's own table, which the
    // screen's route does not run.
    const T_Case kCases[] = {
        {13, 145, 0},   {151, 172, 0},  {152, 173, 0},  {660, 351, 0},  {661, 174, 0},   {'+', 431, 0},
        {'O', 431, 0},  {'o', 431, 0},  {'.', 283, 283}, {'0', 283, 283}, {'9', 283, 283}, {'Z', 145, 0},
        {154, 283, 0},  {409, 144, 144},    {586, 0, 0},    {666, 281, 0},  {1100, 431, 431}, {1166, 0, 0},
        {1169, 0, 0},   {1173, 0, 0},   {1178, 101, 0}, {'S', 0, 0},    {'-', 0, 0},      {27, 0, 0},
    };
    for (const T_Case& c : kCases) {
        for (bool bRow : {true, false}) {
            // The record outlives the blocks, so each pass starts again from one block, whatever
            // the key before did to the layout.
            m_record.quo_no = 1;
            auto p = pBlock();
            p->m_oRows.vInitial(bRow ? std::vector<T_StockInfoKeys>{kStock} : std::vector<T_StockInfoKeys>{});
            p->vSetCursorPosition(0);
            EXPECT_EQ(bRow ? c.iWithRow : c.iWithoutRow, iScreenKey(*p, c.iKey)) << c.iKey << (bRow ? " row" : " none");
        }
    }
    // The block count keys answer 144 whatever the rows.
    m_record.quo_no = 1;
    auto p = pBlock();
    p->m_oRows.vInitial({});
    EXPECT_EQ(144, iScreenKey(*p, 141));
}

// Every key of the block's own table: the command it runs, seen through the
// services; without a row the cursor commands show and store nothing.
TEST_F(QuoteBlockCommandsTest, EveryBlockKeyRunsItsCommand) {
    const T_StockInfoKeys kStock = tStockKey(0, 1101);
    m_services.sInputAnswer = "n";
    m_services.iPeriodAnswer = 5000;
    m_services.iSortTimeAnswer = 9000;
    m_services.sMenuAnswer = "漲幅";
    int iColumnRuns = 0;
    m_services.fnColumns = [&iColumnRuns](C_Quote_Base&) { ++iColumnRuns; };
    for (bool bRow : {true, false}) {
        auto p = pBlock();
        p->m_oRows.vInitial(bRow ? std::vector<T_StockInfoKeys>{kStock} : std::vector<T_StockInfoKeys>{});
        p->vSetCursorPosition(0);
        // The counter is shared by both passes, so it is cleared to count the dialogs of this
        // block alone.
        iColumnRuns = 0;
        vBlockKey(*p, '-');
        EXPECT_EQ(1, iColumnRuns) << "the column dialog needs no row";
        for (int32_t k : {'E', 'f', 'H', 'i', 'J', 'k'}) {
            m_services.iNote = 0;
            vBlockKey(*p, k);
            // The expected note is the letter's place in "EFHIJK" plus one: 'H' is at index 2 and
            // gives note 3. Without a row it is 0, the reset value from above.
            EXPECT_EQ(bRow ? (std::string("EFHIJK").find(static_cast<char>(std::toupper(k))) + 1) : 0u,
                      static_cast<size_t>(m_services.iNote))
                << static_cast<char>(k);
        }
        m_services.iAddedGroup = -9;
        vBlockKey(*p, 1177);
        EXPECT_EQ(bRow ? -1 : -9, m_services.iAddedGroup);
        vBlockKey(*p, 50576 + 9);
        // Without a row the value is still the -9 set before the first of the two group keys, so
        // neither of them added anything.
        EXPECT_EQ(bRow ? 9 : -9, m_services.iAddedGroup);
        // Cleared, or the pass without a row would find "1101" from the pass before.
        m_services.sWebCode.clear();
        vBlockKey(*p, 410);
        EXPECT_EQ(bRow ? "1101" : "", m_services.sWebCode);
    }
    auto p = pBlock();
    vBlockKey(*p, 'S');
    // The total volume is still the sort item here, as nothing has been chosen from the menu yet;
    // the next key makes "漲幅" the item and sorts by it at once.
    EXPECT_EQ("總量", p->m_oRows.m_sSortName);
    vBlockKey(*p, 595);
    EXPECT_EQ("漲幅", p->m_oRows.m_sSortName);
    vBlockKey(*p, 596);
    EXPECT_EQ(9000, p->m_iAutoSortTime);
    m_services.vMessages.clear();
    vBlockKey(*p, 142);
    EXPECT_EQ(V{"自動翻頁開啟"}, m_services.vMessages);
}

}  // namespace

// The typed-code entry's weighted-index flag and position are the
// navigator's sector-list mode and entry, which the charts open first: a
// typed index code leaves its entry pending, any other code drops it.
TEST(ShuttleKeyinNavigator, TheWeightedIndexFlagIsTheSectorListMode) {
    // Needs no fixture: the navigator reads and writes the fields of this one shuttle, so changes
    // made through nav can be checked on s directly.
    C_SHUTTLE s;
    s.m_vSectorKinds.resize(3);
    std::strcpy(s.m_vSectorKinds[1].szText, "M_010303");
    s.m_iSectorMode = 1;
    s.m_iSectorIndex = 2;
    C_ShuttleKeyinNavigator nav(s);
    EXPECT_TRUE(nav.bShowWeight());
    EXPECT_EQ(nav.iWeightPos(), 2);
    // Any other typed code.
    nav.vSetShowWeight(false);
    // Flag and position are dropped separately, and both must reach the shuttle, or the old entry
    // 2 would stay pending for the charts.
    nav.vSetWeightPos(0);
    EXPECT_EQ(s.m_iSectorMode, 0);
    EXPECT_EQ(s.m_iSectorIndex, 0);
    // A typed index code: its entry by name, then the flag.
    nav.vSelectNamedList("m_010303");
    nav.vSetShowWeight(true);
    EXPECT_EQ(s.m_iSectorMode, 1);
    // The name was given with a small "m" and still finds "M_010303" at entry 1, so the lookup
    // ignores case. The index was 0 before, so it was this lookup that set it.
    EXPECT_EQ(s.m_iSectorIndex, 1);
}
