// The tracking system's own-list editor on the headless screen: the list it
// loads from USERPOP2.DAT, adding in overwrite and insert modes, the moved
// duplicate, the class change it asks about, the item limit, deleting, the
// market step and what leaving saves.
#include "RecordingScreen.h"
#include "support/GuiTestScreen.h"
#include "support/ListFixture.h"
#include "UserListFakes.h"

#include "display/KeyFilter.h"
#include "foundation/KeyCode.h"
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

class C_SelfGroupSetScreenPrompts : public I_SelfGroupPrompts {
public:
    std::vector<int> vAnswers;   // taken in order; 0 when none is left
    std::vector<std::string> vCalls;
    int iAsk(const std::string& s, const std::string& sYes, const std::string&) override {
        vCalls.push_back("ask " + s + (sYes.empty() ? "" : " [" + sYes + "]"));
        if (vAnswers.empty()) return 0;
        const int a = vAnswers.front();
        vAnswers.erase(vAnswers.begin());
        return a;
    }
    void vBeep() override { vCalls.push_back("beep"); }
    void vMessage(const std::string& s) override { vCalls.push_back("msg " + s); }
    void vRefreshAlarms(const std::string& s) override { vCalls.push_back("alarm " + s); }
};

std::string sSelfGroupSetScreenRecords(std::initializer_list<std::pair<uint16_t, uint16_t>> v) {
    std::string s;
    for (const auto& [a, b] : v)
        for (uint16_t x : {a, b}) {
            s.push_back(static_cast<char>(x & 0xFF));
            s.push_back(static_cast<char>(x >> 8));
        }
    return s;
}

class SelfGroupSetScreenTest : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    void SetUp() override {
        C_GuiScreenTest::SetUp();
        ASSERT_TRUE(bSetFontSize(16));
        vMakeRoot();
        std::filesystem::create_directories(m_sRoot + "/SYSTEM");
    }
    void TearDown() override {
        m_pScreen2.reset();
        vRemoveRoot();
        C_GuiScreenTest::TearDown();
    }
    void vWrite(const std::string& s) {
        std::ofstream f(m_sRoot + "/SYSTEM/USERPOP2.DAT", std::ios::binary);
        f << s;
    }
    std::string sFile() const {
        std::ifstream f(m_sRoot + "/SYSTEM/USERPOP2.DAT", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    C_SelfGroupSetScreen& rStart(int32_t iMaximum = 500) {
        m_pScreen2 = std::make_unique<C_SelfGroupSetScreen>(m_list, m_src, m_prompts, iMaximum);
        m_pScreen2->vStart();
        return *m_pScreen2;
    }
    // Puts the edited list's cursor on item i (the append cell at the end).
    // Left (133) and right (135) step one item.
    void vCursorTo(C_SelfGroupSetScreen& s, int i) {
        s.vSetActive(0);
        for (int n = 0; n < 50 && s.iSelectedCursor() > i; ++n) s.bOnKey(133);
        for (int n = 0; n < 50 && s.iSelectedCursor() < i; ++n) s.bOnKey(135);
        ASSERT_EQ(i, s.iSelectedCursor());
    }
    userlisttest::C_FakeSources m_src;
    C_SelfGroupSetScreenPrompts m_prompts;
    C_StockList m_list;
    std::unique_ptr<C_SelfGroupSetScreen> m_pScreen2;
};

}  // namespace

TEST_F(SelfGroupSetScreenTest, TheFileBecomesRowsOrEmergingCodes) {
    struct {
        std::string sFile;
        std::vector<int> vSelected;
        bool bEmerging;
        int iMarket;
    } cases[] = {
        {sSelfGroupSetScreenRecords({{1, 6488}, {0, 2330}, {0, 9999}, {0, 1101}}), {3, 1, 0}, false, 1},   // an unknown stock is dropped
        {sSelfGroupSetScreenRecords({{112, 7001}, {112, 7002}}), {7001, 7002}, true, 112},
        {"", {}, false, 0},
        {sSelfGroupSetScreenRecords({{0, 1101}}) + "xy", {}, false, 0},                                       // a damaged file: nothing
    };
    for (const auto& c : cases) {
        vWrite(c.sFile);
        C_SelfGroupSetScreen& s = rStart();
        EXPECT_EQ(c.vSelected, s.m_vSelected) << c.iMarket;
        EXPECT_EQ(c.bEmerging, s.m_bEmerging) << c.iMarket;
        EXPECT_EQ(c.iMarket, s.m_iMarket);
        EXPECT_EQ(static_cast<int>(c.vSelected.size()), s.iSelectedCursor()) << "the cursor starts on the append cell";
    }
}

TEST_F(SelfGroupSetScreenTest, AddingInOverwriteAndInsertModes) {
    vWrite(sSelfGroupSetScreenRecords({{0, 1101}, {0, 2330}}));
    C_SelfGroupSetScreen& s = rStart();
    s.vAddItem(3);   // on the append cell: appended
    EXPECT_EQ((std::vector<int>{0, 1, 3}), s.m_vSelected);
    EXPECT_TRUE(m_prompts.vCalls.empty());

    // Overwrite on an item asks first; no keeps it.
    vCursorTo(s, 1);
    s.vAddItem(4);
    EXPECT_EQ((std::vector<int>{0, 1, 3}), s.m_vSelected);
    EXPECT_EQ("ask 取代現有股名?", m_prompts.vCalls.back());
    m_prompts.vAnswers = {1};
    vCursorTo(s, 1);
    s.vAddItem(4);
    EXPECT_EQ((std::vector<int>{0, 4, 3}), s.m_vSelected);

    // Insert mode puts it before the cursor and asks nothing.
    s.bOnKey(141);
    EXPECT_TRUE(s.m_bInsert);
    vCursorTo(s, 0);
    m_prompts.vCalls.clear();
    s.vAddItem(1);
    EXPECT_EQ((std::vector<int>{1, 0, 4, 3}), s.m_vSelected);
    EXPECT_TRUE(m_prompts.vCalls.empty());

    // A stock already there moves to the cursor once the user agrees.
    m_prompts.vAnswers = {1};
    vCursorTo(s, 4);
    s.vAddItem(0);
    EXPECT_EQ((std::vector<int>{1, 4, 3, 0}), s.m_vSelected);
    m_prompts.vAnswers = {0};
    vCursorTo(s, 0);
    s.vAddItem(3);
    EXPECT_EQ((std::vector<int>{1, 4, 3, 0}), s.m_vSelected) << "refused: unchanged";
}

TEST_F(SelfGroupSetScreenTest, AnotherClassAsksToClearTheList) {
    struct {
        uint8_t byMode;
        int iItem;
        int iAnswer;
        std::vector<int> vAfter;
        bool bEmerging;
        std::string sAsk;
    } cases[] = {
        {kEmergingMode, 7001, 0, {0, 1}, false, "ask 清除所有股票項目變為使用興櫃項目?"},
        {kEmergingMode, 7001, 1, {7001}, true, "ask 清除所有股票項目變為使用興櫃項目?"},
        {0, 1, 1, {0, 1}, false, ""},   // same class: no question (the duplicate is refused below)
    };
    for (const auto& c : cases) {
        vWrite(sSelfGroupSetScreenRecords({{0, 1101}, {0, 2330}}));
        m_prompts.vCalls.clear();
        m_prompts.vAnswers = {c.iAnswer};
        C_SelfGroupSetScreen& s = rStart();
        s.m_byMode = c.byMode;
        if (c.sAsk.empty()) m_prompts.vAnswers = {0};
        s.vAddItem(c.iItem);
        EXPECT_EQ(c.vAfter, s.m_vSelected) << c.iAnswer;
        EXPECT_EQ(c.bEmerging, s.m_bEmerging);
        if (!c.sAsk.empty()) {
            ASSERT_GE(m_prompts.vCalls.size(), 2u);
            EXPECT_EQ("beep", m_prompts.vCalls[0]);
            EXPECT_EQ(c.sAsk, m_prompts.vCalls[1]);
        }
    }
}

TEST_F(SelfGroupSetScreenTest, TheLimitStopsAppendingAndGuardsTheSave) {
    vWrite(sSelfGroupSetScreenRecords({{0, 1101}, {0, 2330}}));
    C_SelfGroupSetScreen& s = rStart(2);
    s.vAddItem(3);
    EXPECT_EQ((std::vector<int>{0, 1}), s.m_vSelected);
    EXPECT_EQ("msg 自選股已超過2支上限,無法再加入", m_prompts.vCalls.back());
    s.bOnKey(141);
    s.vAddItem(3);
    EXPECT_EQ(2u, s.m_vSelected.size()) << "inserting counts too";

    // A list over the limit (a longer file) is not saved on ESC: yes edits on.
    vWrite(sSelfGroupSetScreenRecords({{0, 1101}, {0, 2330}, {1, 6488}}));
    const std::string sBefore = sFile();
    C_SelfGroupSetScreen& t = rStart(2);
    ASSERT_EQ(3u, t.m_vSelected.size());
    m_prompts.vCalls.clear();
    m_prompts.vAnswers = {1};
    EXPECT_FALSE(t.bOnKey(27));
    EXPECT_EQ("ask 自選股已達上限2支，請重新設定。 [繼續編輯(Y)]", m_prompts.vCalls.back());
    m_prompts.vAnswers = {0};
    EXPECT_TRUE(t.bOnKey(27));
    EXPECT_FALSE(t.m_bSaved);
    EXPECT_EQ(sBefore, sFile());
}

TEST_F(SelfGroupSetScreenTest, DeleteAndBackspace) {
    struct {
        int iKey, iCursor;
        std::vector<int> vAfter;
    } cases[] = {
        {142, 1, {0, 3}},    // DEL: the item under the cursor
        {142, 3, {0, 1, 3}}, // DEL on the append cell: nothing
        {8, 1, {1, 3}},      // Backspace: the item before it
        {8, 0, {0, 1, 3}},   // Backspace at the start: nothing
        {8, 3, {0, 1}},      // Backspace on the append cell: the last item
    };
    for (const auto& c : cases) {
        vWrite(sSelfGroupSetScreenRecords({{0, 1101}, {0, 2330}, {1, 6488}}));
        C_SelfGroupSetScreen& s = rStart();
        s.bOnKey(0xFFFF);   // the first pass puts the cursor at the end
        vCursorTo(s, c.iCursor);
        s.bOnKey(c.iKey);
        EXPECT_EQ(c.vAfter, s.m_vSelected) << c.iKey << " at " << c.iCursor;
    }
}

TEST_F(SelfGroupSetScreenTest, F2StepsTheMarketsThatHaveStocks) {
    m_src.vEmptyKinds = {2};
    vWrite("");
    C_SelfGroupSetScreen& s = rStart();
    std::vector<int> vSeen;
    for (int i = 0; i < 5; ++i) {
        s.bOnKey(145);
        vSeen.push_back(s.m_iMarket);
    }
    // Kind 2 has no rows; 5 and 7 are never offered; 6 is the emerging board.
    EXPECT_EQ((std::vector<int>{1, 3, 4, 6, 0}), vSeen);
    s.bOnKey(145);
    EXPECT_EQ(1, s.m_iMarket);
    EXPECT_EQ(0, s.m_byMode);
    EXPECT_EQ(std::vector<int>{3}, s.m_vStocks) << "the OTC rows";
    s.bOnKey(145);
    s.bOnKey(145);
    s.bOnKey(145);
    EXPECT_EQ(kEmergingMode, s.m_byMode);
    EXPECT_EQ((std::vector<int>{7001, 7002}), s.m_vStocks);
    EXPECT_TRUE(s.m_vKinds.empty());
}

// A left click on the market label steps the market as F2 does, one on the
// mode label switches insert and overwrite as Insert does.
TEST_F(SelfGroupSetScreenTest, ClicksOnTheLabelsActAsF2AndInsert) {
    vWrite("");
    C_SelfGroupSetScreen& s = rStart();
    const int F = iGetFontSize(), W = iGetScreenWidth();
    auto vClick = [&](int x, int y) {
        m_pHost->vPost(0xFFE5, 0, x, y);
        m_pHost->vPost(MOUSE_LBUTTON_DOWN, 0, x, y);
        for (int n = 0; n < 4; ++n) {
            const int k = iPollKey();
            if (k == 0 || k == 0xFFE5) continue;
            s.bOnKey(k);
            return;
        }
    };
    const int y = F / 2 + F / 2;
    const bool bInsert = s.m_bInsert;
    vClick(W - 1 - static_cast<int>(2.5 * F) + F, y);
    EXPECT_NE(bInsert, s.m_bInsert) << "the mode label";
    const int iMarket = s.m_iMarket;
    vClick(W - 1 - static_cast<int>(7.5 * F) + F, y);
    EXPECT_NE(iMarket, s.m_iMarket) << "the market label";
    EXPECT_EQ(1, s.m_iMarket);
    EXPECT_NE(bInsert, s.m_bInsert);
}

TEST_F(SelfGroupSetScreenTest, LeavingSavesTheRecordsAndRefreshesAlarms) {
    struct {
        std::string sFile;
        int iAdd;
        std::string sSaved;
        bool bAlarm;
    } cases[] = {
        {sSelfGroupSetScreenRecords({{0, 2330}}), 3, sSelfGroupSetScreenRecords({{0, 2330}, {1, 6488}}), true},
        {sSelfGroupSetScreenRecords({{112, 7001}}), -1, sSelfGroupSetScreenRecords({{112, 7001}}), false},   // emerging lists refresh no alarms
        {"", -1, "", true},
    };
    for (const auto& c : cases) {
        vWrite(c.sFile);
        m_prompts.vCalls.clear();
        C_SelfGroupSetScreen& s = rStart();
        if (c.iAdd >= 0) s.vAddItem(c.iAdd);
        EXPECT_TRUE(s.bOnKey(27));
        EXPECT_TRUE(s.m_bSaved);
        EXPECT_EQ(c.sSaved, sFile());
        const bool bAlarm = !m_prompts.vCalls.empty() && m_prompts.vCalls.back() == "alarm 自選股重整中...";
        EXPECT_EQ(c.bAlarm, bAlarm) << c.iAdd;
    }
}

// A typed code is added whatever its row in the key-in's code table: the
// first stock of a kind answers row 0.
TEST_F(SelfGroupSetScreenTest, ATypedCodeIsAddedWhateverItsRow) {
    C_ListFixture fix;
    C_NoListServices services;
    vSetStockListServices(&services);
    ASSERT_EQ(bRebuildStockTable(), 1);
    struct {
        const char* pszTyped;
        std::vector<int> vSelected;   // rows of the editor's sources
    } cases[] = {{"1101", {0}}, {"2330", {1}}, {"6488", {3}}};
    for (const auto& c : cases) {
        vWrite("");
        C_SelfGroupSetScreen& s = rStart();
        C_RecordingScreen screen;
        screen.vType(std::string(c.pszTyped + 1) + "\r");
        s.bOnKey(static_cast<unsigned char>(c.pszTyped[0]));
        EXPECT_EQ(c.vSelected, s.m_vSelected) << c.pszTyped;
    }
    if (T_KindCounts* p = pGetKindCounts()) p->vDelete();
    vSetStockListServices(nullptr);
}

// A typed category code switches to the market of the category's first
// stock, shows the category and puts the kind cursor on it.
TEST_F(SelfGroupSetScreenTest, ATypedCategorySwitchesToItsMarket) {
    C_ListFixture fix;   // category 0, code "24", begins with a listed stock
    C_NoListServices services;
    vSetStockListServices(&services);
    ASSERT_EQ(bRebuildStockTable(), 1);
    m_src.mCategoryRows[0] = {0, 1};
    C_SelfGroupSetScreen& s = rStart();
    s.bOnKey(145);   // F2: the OTC market
    ASSERT_EQ(1, s.m_iMarket);
    C_RecordingScreen screen;
    screen.vType("4\r");
    s.bOnKey('2');
    EXPECT_EQ(0, s.m_iMarket);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), s.m_vKinds);
    EXPECT_EQ((std::vector<int>{0, 1}), s.m_vStocks);
    EXPECT_TRUE(s.m_vSelected.empty()) << "a category adds nothing";
    if (T_KindCounts* p = pGetKindCounts()) p->vDelete();
    vSetStockListServices(nullptr);
}

// Two typed characters that name no category show the stocks whose codes
// begin with them, under the one group "NN類股".
TEST_F(SelfGroupSetScreenTest, ATypedCodePrefixShowsItsStocksUnderOneGroup) {
    C_ListFixture fix;
    C_NoListServices services;
    vSetStockListServices(&services);
    ASSERT_EQ(bRebuildStockTable(), 1);
    C_SelfGroupSetScreen& s = rStart();
    const int iActive = s.iActive();
    C_RecordingScreen screen;
    screen.vType("3\r");
    s.bOnKey('2');
    EXPECT_EQ((std::vector<int>{1, 2}), s.m_vStocks) << "2330 and 23301";
    EXPECT_EQ((std::vector<int>{-23}), s.m_vKinds);
    EXPECT_EQ(iActive, s.iActive());
    EXPECT_TRUE(s.m_vSelected.empty()) << "a prefix adds nothing";
    if (T_KindCounts* p = pGetKindCounts()) p->vDelete();
    vSetStockListServices(nullptr);
}
