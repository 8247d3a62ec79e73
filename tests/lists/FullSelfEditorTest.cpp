// The text-mode editor of the tracking system's own list (no stock name
// table) on the headless screen: what it loads, adding in overwrite and
// insert modes with the cursor's step, the moved duplicate, the class
// question, the list window's scrolling, the stock window over a market
// without kinds, the market step and what leaving writes.
#include "RecordingScreen.h"
#include "support/GuiTestScreen.h"
#include "support/ListFixture.h"

#include "lists/FullSelfEditor.h"
#include "lists/KindCounts.h"
#include "lists/SelfGroupSetScreen.h"
#include "lists/StockList.h"
#include "platform/WinPath.h"
#include "support/TempRootFolder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdlib.h>

using namespace N_StockBlocks;

namespace {

// TAB and ESC have their ASCII codes and the other keys lie above 127, so none of them collides
// with a typed digit or with ENTER, which is passed as 13.
enum : int { K_TAB = 9, K_ESC = 27, K_END = 131, K_HOME = 132, K_LEFT = 133, K_UP = 134, K_RIGHT = 135,
             K_DOWN = 136, K_PGDN = 130, K_INS = 141, K_DEL = 142, K_F2 = 145, K_SHIFT_DEL = 398 };

// Answers the editor's questions from a script and logs every call in one list, so that a test can
// check the order of beep and question as well as their text.
class C_Prompts : public I_SelfGroupPrompts {
public:
    std::vector<int> vAnswers;   // taken in order; 0 when none is left
    std::vector<std::string> vCalls;
    // Only the first of the three strings is logged. With no answer left it returns 0, which the
    // editor's tests treat as a refusal.
    int iAsk(const std::string& s, const std::string&, const std::string&) override {
        vCalls.push_back("ask " + s);
        if (vAnswers.empty()) return 0;
        const int a = vAnswers.front();
        vAnswers.erase(vAnswers.begin());
        return a;
    }
    void vBeep() override { vCalls.push_back("beep"); }
    void vMessage(const std::string& s) override { vCalls.push_back("msg " + s); }
    void vRefreshAlarms(const std::string& s) override { vCalls.push_back("alarm " + s); }
};

// Packs pairs of kind and code as the list file holds them: two 16-bit words, low byte first. {1,
// 6488} becomes the bytes 01 00 58 19, as 6488 is 0x1958.
std::string sRecords(const std::vector<std::pair<uint16_t, uint16_t>>& v) {
    std::string s;
    for (const auto& [a, b] : v)
        for (uint16_t x : {a, b}) {
            s.push_back(static_cast<char>(x & 0xFF));
            s.push_back(static_cast<char>(x >> 8));
        }
    return s;
}

class FullSelfEditorTest : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    void SetUp() override {
        // The base sets up the screen first; the font size below depends on it.
        C_GuiScreenTest::SetUp();
        ASSERT_TRUE(bSetFontSize(16));
        // A futures contract of old kind 3 (master row 10, after the
        // listed, OTC and warrant rows).
        m_fix.vRecords.push_back({3, 9, "TX", "台指"});
        vSetStockListServices(&m_services);
        vMakeRoot();
        // The output stream creates no folders, so SYSTEM must exist before a list is written or
        // saved.
        std::filesystem::create_directories(m_sRoot + "/SYSTEM");
    }
    void TearDown() override {
        // The editor goes first, while the services, the root folder and the screen it works with
        // are still in place.
        m_pEditor.reset();
        vSetStockListServices(nullptr);
        vRemoveRoot();
        C_GuiScreenTest::TearDown();
    }
    std::string sPath() const { return m_sRoot + "/SYSTEM/USERPOP2.DAT"; }
    void vWrite(const std::string& s) {
        // Opening truncates, so each case replaces the file of the case before. Binary mode keeps
        // a 0x0A inside a code from being translated.
        std::ofstream f(sPath(), std::ios::binary);
        f << s;
    }
    // A missing file reads as an empty string too; a test that must tell the two apart also checks
    // that the file exists.
    std::string sFile() const {
        std::ifstream f(sPath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    // Replaces the editor of an earlier call, so a reference from that call is dead afterwards.
    // The list itself is a member of the fixture and is shared by all the editors a test starts.
    C_FullSelfEditor& rStart() {
        m_pEditor = std::make_unique<C_FullSelfEditor>(m_list, m_prompts);
        m_pEditor->vStart();
        return *m_pEditor;
    }
    static T_CommodityLocator tRow(int iMasterRow) {
        T_CommodityLocator t;
        // EXPECT and not ASSERT, because an ASSERT can only stand in a function that returns void.
        EXPECT_TRUE(C_FullSelfEditor::bMasterRow(iMasterRow, t)) << iMasterRow;
        return t;
    }
    // The codes in list order. The kinds are left out, so entries of different kinds with equal
    // codes would look alike.
    std::vector<uint16_t> vCodes() const {
        std::vector<uint16_t> v;
        for (int i = 0; i < m_list.m_iCount; ++i) v.push_back(m_list.pEntry(i)->tKey.wCode());
        return v;
    }
    // The list window active and its cursor on position p.
    void vListTo(C_FullSelfEditor& e, int p) {
        // TAB is pressed only if needed, as it would otherwise lead away from the list. From the
        // first entry, p steps right reach position p; p equal to the count is the append
        // position. A failed ASSERT here leaves only this helper, and the test goes on.
        if (!e.m_bListActive) e.bOnKey(K_TAB);
        e.bOnKey(K_HOME);
        for (int i = 0; i < p; ++i) e.bOnKey(K_RIGHT);
        ASSERT_EQ(p, e.iListPos());
    }

    C_ListFixture m_fix;
    C_NoListServices m_services;
    C_Prompts m_prompts;
    C_StockList m_list;
    // Declared last and so destroyed first, since the editor is built on m_list and m_prompts.
    std::unique_ptr<C_FullSelfEditor> m_pEditor;
};

}  // namespace

TEST_F(FullSelfEditorTest, ThePageOfTheStockWindowByFontSize) {
    // The rows do not fall steadily as the font grows: size 20 holds 11, while 16 and 24 both hold
    // 12.
    struct {
        int iFont, iColumns, iRows;
    } cases[] = {{16, 3, 12}, {20, 3, 11}, {24, 3, 12}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.iColumns, C_FullSelfEditor::iStockColumns(c.iFont)) << c.iFont;
        EXPECT_EQ(c.iRows, C_FullSelfEditor::iStockRows(c.iFont)) << c.iFont;
    }
    EXPECT_EQ(36, C_FullSelfEditor::iStockColumns(16) * C_FullSelfEditor::iStockRows(16));
}

TEST_F(FullSelfEditorTest, TheMasterTableRunsThroughTheOldKinds) {
    // Each kind's rows follow those of the kind before it: kind 0 has rows 0 to 4 and kind 1 has 5
    // to 7, so kind 2 begins at 5 + 3 = 8.
    struct {
        int iRow, iKind;
        uint16_t wCode;
    } cases[] = {{0, 0, 1101}, {4, 0, 1216}, {5, 1, 6488}, {8, 2, 3001}, {10, 3, 9}};
    for (const auto& c : cases) {
        T_CommodityLocator t = tRow(c.iRow);
        EXPECT_EQ(c.iKind, t.tKey.wKind()) << c.iRow;
        EXPECT_EQ(c.wCode, t.tKey.wCode()) << c.iRow;
    }
    T_CommodityLocator t;
    EXPECT_FALSE(C_FullSelfEditor::bMasterRow(-1, t));
    EXPECT_FALSE(C_FullSelfEditor::bMasterRow(15, t)) << "past the last kind";
    EXPECT_EQ(8, C_FullSelfEditor::iMasterFirst(2));
}

TEST_F(FullSelfEditorTest, TheRoomIsTheStockKindsAndFiftyOneMore) {
    vWrite(sRecords({{0, 2330}, {1, 6488}}));
    C_FullSelfEditor& e = rStart();
    // 61 entries in all. The contract that SetUp adds is of kind 3 and must not enlarge the room.
    EXPECT_EQ(5 + 3 + 2 + 51, m_list.m_iCapacity) << "kinds 0, 1, 2, 5 and 6; not the futures";
    EXPECT_EQ((std::vector<uint16_t>{2330, 6488}), vCodes());
    EXPECT_FALSE(e.m_bListActive) << "the stock window starts active";
    EXPECT_EQ(0, e.iListPos());
}

TEST_F(FullSelfEditorTest, OverwriteReplacesInsertShiftsAndTheCursorSteps) {
    struct {
        bool bInsert;
        int iPos;
        // A master row: 5 is 6488 and 2 is 2330. Neither is in the starting list, so no duplicate
        // question gets in the way.
        int iRow;
        std::vector<uint16_t> vAfter;
        int iPosAfter;
    } cases[] = {
        {false, 0, 5, {6488, 1102}, 1},          // overwrite on an entry: same count
        {false, 2, 5, {1101, 1102, 6488}, 3},    // on the append position: one more
        {true, 0, 5, {6488, 1101, 1102}, 1},     // insert: the rest shift up
        {true, 1, 2, {1101, 2330, 1102}, 2},
    };
    for (const auto& c : cases) {
        vWrite(sRecords({{0, 1101}, {0, 1102}}));
        m_prompts.vCalls.clear();
        C_FullSelfEditor& e = rStart();
        // A new editor starts in overwrite mode, and INS switches it.
        if (c.bInsert) e.bOnKey(K_INS);
        EXPECT_EQ(c.bInsert, e.m_bInsert);
        vListTo(e, c.iPos);
        e.vAdd(tRow(c.iRow));
        EXPECT_EQ(c.vAfter, vCodes()) << c.bInsert << " at " << c.iPos;
        EXPECT_EQ(c.iPosAfter, e.iListPos());
        EXPECT_TRUE(e.m_bModified);
        EXPECT_TRUE(m_prompts.vCalls.empty());
    }
}

TEST_F(FullSelfEditorTest, ADuplicateMovesToTheCursorOnlyWhenTheUserAgrees) {
    // The list starts as 1101, 1102, 2330, 2303, and 1102 is added again. With the cursor on 3 and
    // a yes, 1102 leaves position 1, the two entries behind it move down and it lands on 3. The
    // count stays four, and the entry under the cursor is not overwritten even though the editor
    // is in overwrite mode.
    struct {
        int iPos, iAnswer;
        std::vector<uint16_t> vAfter;
        std::vector<std::string> vCalls;
    } cases[] = {
        {4, 1, {1101, 2330, 2303, 1102}, {"beep", "ask 取代現有股名?"}},   // to the append position: the end
        {3, 1, {1101, 2330, 2303, 1102}, {"beep", "ask 取代現有股名?"}},   // the entries between shift down
        {0, 1, {1102, 1101, 2330, 2303}, {"beep", "ask 取代現有股名?"}},
        {3, 0, {1101, 1102, 2330, 2303}, {"beep", "ask 取代現有股名?"}},
        {1, 1, {1101, 1102, 2330, 2303}, {"beep"}},                          // under the cursor: no question
    };
    for (const auto& c : cases) {
        vWrite(sRecords({{0, 1101}, {0, 1102}, {0, 2330}, {0, 2303}}));
        m_prompts.vCalls.clear();
        // Assigns the whole queue, so an answer left unused by one case cannot reach the next.
        m_prompts.vAnswers = {c.iAnswer};
        C_FullSelfEditor& e = rStart();
        vListTo(e, c.iPos);
        e.vAdd(tRow(1));   // 1102, at position 1
        EXPECT_EQ(c.vAfter, vCodes()) << c.iPos << "/" << c.iAnswer;
        EXPECT_EQ(c.vCalls, m_prompts.vCalls);
        EXPECT_EQ(c.iPos, e.iListPos()) << "the cursor stays";
    }
}

TEST_F(FullSelfEditorTest, AnotherClassAsksToEmptyTheList) {
    // Stocks and futures do not mix in one list. On a yes the old entries go and the new one
    // stands alone; on a no the list stays as it was and is not marked as modified.
    struct {
        std::string sFile;
        int iRow, iAnswer;
        std::vector<uint16_t> vAfter;
        std::string sAsk;
    } cases[] = {
        {sRecords({{0, 1101}, {0, 2330}}), 10, 0, {1101, 2330}, "ask 清除所有股票項目變為使用期貨項目?"},
        {sRecords({{0, 1101}, {0, 2330}}), 10, 1, {9}, "ask 清除所有股票項目變為使用期貨項目?"},
        {sRecords({{3, 9}}), 0, 1, {1101}, "ask 清除所有期貨項目變為使用股票項目?"},
    };
    for (const auto& c : cases) {
        vWrite(c.sFile);
        m_prompts.vCalls.clear();
        m_prompts.vAnswers = {c.iAnswer};
        C_FullSelfEditor& e = rStart();
        // On the append position, so a refused addition cannot be confused with an overwritten
        // entry.
        vListTo(e, m_list.m_iCount);
        e.vAdd(tRow(c.iRow));
        EXPECT_EQ(c.vAfter, vCodes()) << c.iAnswer;
        // Stops the test here if the count is wrong, since the next lines index both calls.
        ASSERT_EQ(2u, m_prompts.vCalls.size());
        EXPECT_EQ("beep", m_prompts.vCalls[0]);
        EXPECT_EQ(c.sAsk, m_prompts.vCalls[1]);
        EXPECT_EQ(c.iAnswer == 1, e.m_bModified);
    }
}

TEST_F(FullSelfEditorTest, AnAdditionFromCellThirtyNineScrollsByOneEntry) {
    std::vector<std::pair<uint16_t, uint16_t>> v;
    // 39 entries fill cells 0 to 38 of a window of 40 cells, which leaves the last cell for the
    // append position.
    for (uint16_t i = 0; i < 39; ++i) v.push_back({0, static_cast<uint16_t>(3000 + i)});
    vWrite(sRecords(v));
    C_FullSelfEditor& e = rStart();
    e.bOnKey(K_TAB);
    e.bOnKey(K_END);
    EXPECT_EQ(0, e.m_iOffset);
    EXPECT_EQ(38, e.m_iCursor) << "the last entry";
    e.bOnKey(K_RIGHT);
    EXPECT_EQ(39, e.m_iCursor) << "the append position in cell 39";
    e.vAdd(tRow(2));
    EXPECT_EQ(40, m_list.m_iCount);
    // With 40 entries the append position is 40, one past the last cell. The window moves by one
    // entry and the cursor keeps its cell: 1 + 39 = 40.
    EXPECT_EQ(1, e.m_iOffset);
    EXPECT_EQ(39, e.m_iCursor);
    e.bOnKey(K_LEFT);
    EXPECT_EQ(38, e.m_iCursor);
    e.bOnKey(K_HOME);
    e.bOnKey(K_LEFT);
    EXPECT_EQ(0, e.iListPos()) << "nothing before the first entry";
    e.bOnKey(K_DOWN);
    // One line of the list window holds ten entries, so DOWN moves by ten.
    EXPECT_EQ(10, e.iListPos());
    e.bOnKey(K_UP);
    EXPECT_EQ(0, e.iListPos());
    e.bOnKey(K_PGDN);
    EXPECT_EQ(40, e.m_iOffset) << "40 entries: the next page starts at the append position";
    EXPECT_EQ(0, e.m_iCursor);
}

TEST_F(FullSelfEditorTest, DeleteAndShiftDeleteChangeTheList) {
    vWrite(sRecords({{0, 1101}, {0, 1102}, {0, 2330}}));
    C_FullSelfEditor& e = rStart();
    vListTo(e, 1);
    e.bOnKey(K_DEL);
    EXPECT_EQ((std::vector<uint16_t>{1101, 2330}), vCodes());
    // Two entries are left, so position 2 is the append position.
    vListTo(e, 2);
    e.bOnKey(K_DEL);
    EXPECT_EQ(2, m_list.m_iCount) << "the append position deletes nothing";
    // Empties the list at once, although no answer is queued.
    e.bOnKey(K_SHIFT_DEL);
    EXPECT_EQ(0, m_list.m_iCount);
    EXPECT_EQ(0, e.iListPos());
    EXPECT_TRUE(e.bOnKey(K_ESC));
    EXPECT_EQ("", sFile()) << "an emptied list is saved empty";
    EXPECT_TRUE(std::filesystem::exists(sPath()));
}

TEST_F(FullSelfEditorTest, TheStockWindowOfAMarketWithoutKinds) {
    C_FullSelfEditor& e = rStart();
    e.vSetMarket(2);
    EXPECT_EQ(8, e.m_iFirst);
    EXPECT_EQ(2, e.m_iCount);
    // The steps run on one editor and each starts where the last one ended: from row 8 the cursor
    // goes 9, 8, 9, 8, 9, 9, 9.
    struct {
        int iKey, iRow;
    } steps[] = {
        {K_RIGHT, 9}, {K_RIGHT, 8},   // past the last: cell 0, and Page Down finds no next kind
        {K_LEFT, 9},                  // from cell 0: the last page's last stock
        {K_HOME, 8}, {K_END, 9},
        {K_DOWN, 9}, {K_UP, 9},       // the column kept: one row of two stocks
    };
    for (const auto& s : steps) {
        e.bOnKey(s.iKey);
        EXPECT_EQ(s.iRow, e.iStockRow()) << "key " << s.iKey;
    }
    // The steps ended on row 9, the second stock of kind 2. No list file was written, so 3002
    // becomes the only entry and the list cursor moves on to 1.
    e.bOnKey(13);
    EXPECT_EQ((std::vector<uint16_t>{3002}), vCodes()) << "ENTER adds the stock under the stock cursor";
    EXPECT_EQ(1, e.iListPos());
}

TEST_F(FullSelfEditorTest, TheMarketStepSkipsTheFuturesMarkets) {
    C_FullSelfEditor& e = rStart();
    std::vector<int> v;
    for (int i = 0; i < 6; ++i) {
        e.bOnKey(K_F2);
        v.push_back(e.m_iMarket);
    }
    // Markets 3 and 4 are passed over, and after 7 the step wraps to 0.
    EXPECT_EQ((std::vector<int>{1, 2, 5, 6, 7, 0}), v);
    // Market 3 can still be set directly; stepping on from it passes over 4 too.
    e.vSetMarket(3);
    e.vSwitchMarket();
    EXPECT_EQ(5, e.m_iMarket);
}

TEST_F(FullSelfEditorTest, LeavingWritesOnlyAChangedList) {
    const std::string sBefore = sRecords({{1, 6488}, {0, 2330}});
    vWrite(sBefore);
    // An hour back, so that even a quick rewrite would show on a file system with coarse times.
    // The time is then read back, as it may have been rounded when stored.
    std::filesystem::last_write_time(sPath(), std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    const auto tBefore = std::filesystem::last_write_time(sPath());
    {
        C_FullSelfEditor& e = rStart();
        e.bOnKey(K_TAB);
        // Moving the cursor alone must not count as a change.
        e.bOnKey(K_RIGHT);
        EXPECT_TRUE(e.bOnKey(K_ESC));
        EXPECT_FALSE(e.m_bSaved);
        EXPECT_EQ(tBefore, std::filesystem::last_write_time(sPath())) << "ESC without a change writes nothing";
    }
    C_FullSelfEditor& e = rStart();
    vListTo(e, 2);
    e.vAdd(tRow(0));
    // Drops what the addition logged, so that only the calls made on leaving are compared.
    m_prompts.vCalls.clear();
    EXPECT_TRUE(e.bOnKey(0xFC19)) << "the program's closing saves as ESC does";
    EXPECT_TRUE(e.m_bSaved);
    // The old bytes stay in front and the new entry follows as 00 00 4D 04, as 1101 is 0x044D.
    EXPECT_EQ(sBefore + sRecords({{0, 1101}}), sFile()) << "the 4-byte records the popup-alarm screens read";
    EXPECT_EQ((std::vector<std::string>{"alarm 自選股重整中..."}), m_prompts.vCalls);
}

TEST_F(FullSelfEditorTest, ATypedCodeIsAddedWhateverItsRow) {
    struct {
        const char* pszTyped;
        // 1101 sits on master row 0, so a found row of 0 must not be taken for no match.
        std::vector<uint16_t> vAdded;
    } cases[] = {
        {"1101", {1101}},   // the first stock of its kind: the key-in answers row 0
        {"2330", {2330}},
        {"6488", {6488}},   // an OTC stock: the market steps to it first
        {"110", {}},        // three characters move the cursor only
    };
    ASSERT_EQ(bRebuildStockTable(), 1);   // the key-in's code table
    for (const auto& c : cases) {
        // This test writes no list file and the list outlives each editor, so the entry added by
        // the case before is dropped by hand.
        m_list.m_iCount = 0;
        C_FullSelfEditor& e = rStart();
        C_RecordingScreen screen;
        // The rest of the code and the ENTER are queued before the first character is sent,
        // because that character opens the key-in, which reads the others from the screen during
        // the same call.
        screen.vType(std::string(c.pszTyped + 1) + "\r");
        e.bOnKey(static_cast<unsigned char>(c.pszTyped[0]));
        EXPECT_EQ(c.vAdded, vCodes()) << c.pszTyped;
    }
    // Frees the kind counts, if there are any, so that they do not carry over into later tests.
    if (T_KindCounts* p = pGetKindCounts()) p->vDelete();
}
