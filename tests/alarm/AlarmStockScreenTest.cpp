// The alarm-stock grid on the headless screen over fake commodities: paging
// and its wrap, the column pages of a narrow screen, the column steps of
// sector indexes and futures, the duplicate question, what value entry and
// DEL store, the time dialog and the switch.
#include "support/GuiTestScreen.h"

#include "alarm/AlarmManager.h"
#include "alarm/AlarmMessage.h"
#include "alarm/AlarmStockScreen.h"
#include "foundation/KeyCode.h"
#include "display/SurfacePng.h"
#include "platform/WinPath.h"
#include "support/TempRootFolder.h"
#include "support/TestOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>
#include <stdlib.h>

using namespace N_OldAlarmUserInterface;

namespace {

// The key is built through vSetCommodityKey, as the grid's own keys have to match it; the fakes
// below then look only at the code word and ignore the kind.
T_StockInfoKeys tGridKey(uint16_t wKind, uint16_t wCode) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, wKind, wCode);
    return k;
}

// Resolves keys against the map that C_FakeGridServices owns, so a commodity added to or taken
// from that map is seen here at once.
class C_GridCommodities : public I_AlarmStockCommodities {
public:
    // Keeps a reference, not a copy: the map must outlive this object.
    explicit C_GridCommodities(std::map<uint16_t, T_AlarmGridCommodity>& m) : m_m(m) {}
    bool bResolveKey(const T_StockInfoKeys& k, std::string& sCode, int32_t& iDecimals) override {
        auto it = m_m.find(k.wCode());
        // A code word that is not in the map counts as a commodity that is gone; the outputs are
        // then left as they were.
        if (it == m_m.end()) return false;
        sCode = it->second.sCode;
        iDecimals = it->second.iDecimals;
        return true;
    }
    // No code text resolves here, so slots in these cases get their commodity from a key, never
    // from a code string.
    bool bResolveCode(const std::string&, T_StockInfoKeys&, int32_t&) override { return false; }
    std::map<uint16_t, T_AlarmGridCommodity>& m_m;
};

// Commodities by code word; keys and answers scripted; every dialog logged.
class C_FakeGridServices : public I_AlarmStockScreenServices {
public:
    // The four commodities differ in what the column rules depend on. After name, code and
    // decimals come the kind, the sector index flag and the futures flag: 9001 is the sector
    // index, 7000 the futures with kind 3 and no decimals, 5000 has kind 1, and 2330 is the plain
    // case.
    C_FakeGridServices() : m_tCommodities(m_mCommodities) {
        m_mCommodities[2330] = {"台積電", "2330", 2, 0, false, false};
        m_mCommodities[5000] = {"櫃股", "5000", 2, 1, false, false};
        m_mCommodities[9001] = {"電子類", "9001", 2, 0, true, false};
        m_mCommodities[7000] = {"台指", "TX", 0, 3, false, true};
    }
    bool bDescribe(const T_StockInfoKeys& k, T_AlarmGridCommodity& r) override {
        auto it = m_mCommodities.find(k.wCode());
        if (it == m_mCommodities.end()) return false;
        r = it->second;
        return true;
    }
    // The chooser always succeeds with m_tChosen, so a case picks the commodity by setting that
    // member before it sends the key.
    bool bChooseStock(T_StockInfoKeys& rOut) override {
        m_vLog.push_back("choose");
        rOut = m_tChosen;
        return true;
    }
    bool bKeyInStockCode(int32_t iFirstKey, T_StockInfoKeys& rOut) override {
        // The first key is logged as a decimal number: typing '2' gives "keyin 50".
        m_vLog.push_back("keyin " + std::to_string(iFirstKey));
        rOut = m_tChosen;
        return true;
    }
    bool bAskYesNo(const std::string& s) override {
        m_vLog.push_back("ask " + s);
        return m_bYes;
    }
    // The first two arguments are left out of the log. An entry started with '5' in a column of a
    // commodity with two decimals reads like "number 7,53,2", 53 being the character code of '5'.
    int32_t iKeyInNumber(int32_t, int32_t, int32_t w, int32_t k, int32_t d) override {
        m_vLog.push_back("number " + std::to_string(w) + "," + std::to_string(k) + "," + std::to_string(d));
        return m_iEntry;
    }
    // Logged under another word than iKeyInNumber, so a case can tell a whole-number column from
    // one with decimals.
    int32_t iKeyInInteger(int32_t, int32_t, int32_t w, int32_t k) override {
        m_vLog.push_back("integer " + std::to_string(w) + "," + std::to_string(k));
        return m_iEntry;
    }
    std::string sRunMenu(const std::string&, int32_t, int32_t) override {
        // Counted before the answer is looked up, so a showing that is answered with the empty
        // text counts too.
        ++m_iMenuShown;
        if (m_vMenuAnswers.empty()) return "";
        std::string s = m_vMenuAnswers.front();
        m_vMenuAnswers.erase(m_vMenuAnswers.begin());
        return s;
    }
    int32_t iReadKey() override {
        // When the script runs out the window appears to be closing, which lets a key loop end
        // instead of waiting for a key that never comes.
        if (m_dKeys.empty()) return KEY_CLOSING;
        const int32_t k = m_dKeys.front();
        m_dKeys.pop_front();
        return k;
    }
    // A new session for each call, with no kernel behind it and its folder set to the UserAlam
    // folder under the temporary root.
    std::unique_ptr<N_Alarm::T_AlarmManagerSession> pOpenSession() override {
        auto p = std::make_unique<N_Alarm::T_AlarmManagerSession>(nullptr);
        (*p)->vAlarmManSetFolder(".\\UserAlam\\");
        return p;
    }
    I_AlarmStockCommodities& rCommodities() override { return m_tCommodities; }
    // The log entry comes before the real save, so the log shows the attempt whether or not the
    // save succeeds.
    bool bSaveSettings(N_Alarm::T_AlarmManagerSession& r) override {
        m_vLog.push_back("save");
        return r->bAlarmManSave();
    }
    std::string sStoreFile() override { return ".\\UserAlam\\1G_ALARM.DAT"; }
    void vTellUser(const std::string& s) override { m_vLog.push_back("tell " + s); }
    int32_t iScreenIndex() override { return m_iScreen; }

    // Must stay declared before m_tCommodities: members are built in this order and destroyed in
    // reverse, and m_tCommodities holds a reference to this map.
    std::map<uint16_t, T_AlarmGridCommodity> m_mCommodities;
    C_GridCommodities m_tCommodities;
    std::vector<std::string> m_vLog;
    std::deque<int32_t> m_dKeys;
    // 2330 by default, the commodity most cases put in slot 0, so choosing without further setup
    // leads to the duplicate question.
    T_StockInfoKeys m_tChosen = tGridKey(0, 2330);
    bool m_bYes = true;
    // What either number entry returns; -1 stands for an entry left with ESC.
    int32_t m_iEntry = -1;
    std::vector<std::string> m_vMenuAnswers;  // one Return text each time the menu is shown
    int m_iMenuShown = 0;
    int32_t m_iScreen = 0;
};

// Runs a grid on a headless screen and a temporary root. The grid is made on first use, so a case
// can change the screen or the services beforehand and drop m_pGrid to start again.
class AlarmStockScreen : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    // The screen has to exist before the font size is set, and both before a grid is built,
    // because the grid lays out its columns from them in its constructor.
    void SetUp() override {
        C_GuiScreenTest::SetUp();
        ASSERT_TRUE(bSetFontSize(16));
        vMakeRoot();
        std::filesystem::create_directories(m_sRoot + "/UserAlam");
    }
    void TearDown() override {
        // The grid goes first, while its folder and its screen still exist; the base class then
        // takes the screen down last.
        m_pGrid.reset();
        vRemoveRoot();
        C_GuiScreenTest::TearDown();
    }
    // Builds and starts the grid at the first call after a reset. It is laid out for the screen of
    // that moment, so a case that changes the monitor must do so before calling this, vKeys or
    // vPut.
    C_AlarmStockScreen& rGrid() {
        if (!m_pGrid) {
            m_pGrid = std::make_unique<C_AlarmStockScreen>(m_tServices);
            m_pGrid->vStart();
        }
        return *m_pGrid;
    }
    void vKeys(std::initializer_list<int32_t> l) {
        for (int32_t k : l) rGrid().bOnKey(k);
    }
    // Writes the key straight into the slot, past the chooser and its duplicate question.
    // Thresholds already in the slot stay as they are.
    void vPut(int iSlot, uint16_t wCode) {
        rGrid().m_tTable.m_aSlots[iSlot].tKey = tGridKey(0, wCode);
    }

    C_FakeGridServices m_tServices;
    // Declared after m_tServices and so destroyed before it, as the grid works through those
    // services for as long as it lives.
    std::unique_ptr<C_AlarmStockScreen> m_pGrid;
};

// m_iPage is the index of the first slot shown, not a page number. A page holds ten slots of two
// rows each, so rows run from 0 to 19 and the last page begins at 190. KEY_END then KEY_DOWN steps
// from row 19 of page 0 to row 0 of page 10, and from the last page to page 0.
TEST_F(AlarmStockScreen, PagingWrapsBetweenTheFirstAndLastPage) {
    struct T_Case {
        std::vector<int32_t> vKeys;
        int iPage, iRow;
    } const kaCases[] = {
        {{KEY_PGUP}, 190, 0},
        {{KEY_PGUP, KEY_PGDN}, 0, 0},
        {{KEY_END, KEY_DOWN}, 10, 0},
        {{KEY_PGUP, KEY_END, KEY_DOWN}, 0, 0},
        {{KEY_UP}, 190, 19},
        {{KEY_DOWN, KEY_DOWN, KEY_HOME}, 0, 0},
    };
    for (const T_Case& c : kaCases) {
        // A new grid for each case, so that every key list starts from page 0 and row 0.
        m_pGrid.reset();
        for (int32_t k : c.vKeys) rGrid().bOnKey(k);
        EXPECT_EQ(rGrid().m_iPage, +c.iPage) << c.vKeys.size();
        EXPECT_EQ(rGrid().m_iRow, +c.iRow) << c.vKeys.size();
    }
}

TEST_F(AlarmStockScreen, ColumnPagesFollowTheScreenWidth) {
    // Title bytes + 1 half-characters each, from 22 half-characters on.
    C_AlarmStockScreen wide(m_tServices);
    EXPECT_EQ(wide.m_byFirstPageEnd, 14);  // 1280 px of 16: 160 halves
    EXPECT_EQ(wide.iColumnX(1), 22 * 8);
    // The title of column 1 takes 7 bytes and one half-character of space, so column 2 begins 8
    // halves later; a half is 8 px at font size 16.
    EXPECT_EQ(wide.iColumnX(2), (22 + 8) * 8);

    vDropScreen();
    vMakeScreen("800x600", true);
    // The font size is set again after each change of screen, before the next grid measures its
    // columns.
    ASSERT_TRUE(bSetFontSize(16));
    // 100 halves: columns 1-11 end at 94, 買賣氣 would end at 101.
    C_AlarmStockScreen narrow(m_tServices);
    EXPECT_EQ(narrow.m_byFirstPageEnd, 11);
    EXPECT_EQ(narrow.m_bySecondPageEnd, 14);
    // Column pages count from 0, so column 12 is on the second page.
    EXPECT_EQ(narrow.iColumnPage(12), 1);
    // The first column of a later page starts at the same place as column 1, just right of the
    // fixed name and label area.
    EXPECT_EQ(narrow.iColumnX(12), 22 * 8);
    EXPECT_EQ(narrow.iColumnX(13), (22 + 7) * 8);

    vDropScreen();
    vMakeScreen("640x480", true);
    ASSERT_TRUE(bSetFontSize(24));
    // 640 px divided by 12 px halves gives 53, and the pages become columns 1-4, 5-9 and 10-14.
    C_AlarmStockScreen small(m_tServices);  // 53 halves: three pages
    EXPECT_EQ(small.m_byFirstPageEnd, 4);
    EXPECT_EQ(small.m_bySecondPageEnd, 9);
    EXPECT_EQ(small.iColumnX(10), 22 * 12);
    EXPECT_EQ(small.iColumnPage(14), 2);
}

TEST_F(AlarmStockScreen, CrossingAColumnPageRedrawsTheTitles) {
    vDropScreen();
    vMakeScreen("800x600", true);
    ASSERT_TRUE(bSetFontSize(16));
    vPut(0, 5000);  // old kind 1: columns up to 14
    C_AlarmStockScreen& g = rGrid();
    g.vDrawPage();
    const int iEnd = g.m_byFirstPageEnd;
    // This commodity skips no column, so 11 presses from the name cell end on column 11, the last
    // one of the first page. The press after that crosses to column 12 and the second page.
    for (int i = 0; i < iEnd; ++i) g.bOnKey(KEY_RIGHT);
    EXPECT_EQ(g.m_iColumn, iEnd);
    EXPECT_EQ(g.m_iShownColumnPage, 0);
    g.bOnKey(KEY_RIGHT);
    EXPECT_EQ(g.m_iShownColumnPage, 1);
    g.bOnKey(KEY_LEFT);
    EXPECT_EQ(g.m_iShownColumnPage, 0);
}

// The commodity in the slot decides both which columns are stepped over and where KEY_RIGHT stops,
// so each case needs its own commodity in slot 0 before the first key.
TEST_F(AlarmStockScreen, ColumnStepsAndLastColumnByCommodity) {
    struct T_Case {
        uint16_t wCode;
        int iRights;
        int iWant;
    } const kaCases[] = {
        {9001, 1, 3},   // sector index: 0 -> 3
        {9001, 5, 3},   // and no further
        {7000, 7, 8},   // futures: 6 -> 8 over 現量
        {7000, 20, 12}, // kind 3 stops at 12
        {5000, 20, 14}, // old kind 1 reaches 14
        {2330, 20, 12},
    };
    for (const T_Case& c : kaCases) {
        m_pGrid.reset();
        vPut(0, c.wCode);
        // For 7000, six presses reach column 6 and the seventh lands on 8; from there on presses
        // move by one until 12, where the rest have no effect.
        for (int i = 0; i < c.iRights; ++i) rGrid().bOnKey(KEY_RIGHT);
        EXPECT_EQ(rGrid().m_iColumn, +c.iWant) << c.wCode << " x" << c.iRights;
    }
    m_pGrid.reset();
    vPut(0, 7000);
    // Seven steps right end on column 8, and one step left goes back over column 7 to 6.
    vKeys({KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_LEFT});
    EXPECT_EQ(rGrid().m_iColumn, 6);
    // Six of the seven steps reach column 0 and the last one stays there, as the cursor does not
    // wrap sideways.
    vKeys({KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_LEFT});
    EXPECT_EQ(rGrid().m_iColumn, 0);
}

TEST_F(AlarmStockScreen, ADuplicateAsksBeforeItIsStoredAgain) {
    vPut(0, 2330);
    vKeys({KEY_DOWN, KEY_DOWN});  // slot 1
    m_tServices.m_bYes = false;
    // KEY_ENTER on an empty name cell opens the chooser. It returns 2330, which slot 0 already
    // holds, so the question follows, and the answer no leaves slot 1 empty.
    vKeys({KEY_ENTER});
    EXPECT_EQ(m_tServices.m_vLog, (std::vector<std::string>{"choose", "ask 本支已有設定,要繼續？"}));
    EXPECT_TRUE(rGrid().m_tTable.m_aSlots[1].bEmpty());
    m_tServices.m_bYes = true;
    // A digit goes to the code entry instead, with the digit handed on as its first key. The
    // duplicate check applies on this way in too, and the answer yes stores the commodity a second
    // time.
    vKeys({'2'});
    EXPECT_EQ(m_tServices.m_vLog.back(), "ask 本支已有設定,要繼續？");
    EXPECT_EQ(m_tServices.m_vLog[2], "keyin 50");
    EXPECT_EQ(rGrid().m_tTable.m_aSlots[1].tKey.wCode(), 2330);
    // A fresh commodity asks nothing; a lower row's name cell takes nothing.
    m_tServices.m_vLog.clear();
    m_tServices.m_tChosen = tGridKey(0, 5000);
    // Two steps down lead from slot 1 to the upper row of slot 2, where KEY_ENTER stores 5000. The
    // second KEY_ENTER is on the lower row, so the log keeps a single "choose".
    vKeys({KEY_DOWN, KEY_DOWN, KEY_ENTER, KEY_DOWN, KEY_ENTER});
    EXPECT_EQ(m_tServices.m_vLog, (std::vector<std::string>{"choose"}));
    EXPECT_EQ(rGrid().m_tTable.m_aSlots[2].tKey.wCode(), 5000);
}

// The upper row holds the "above" threshold and the lower row the "below" one. Stored numbers are
// scaled by the decimals, so 5000 is a price of 50.00. Zero is a real threshold in the change
// column and sets its flag in abySet.
TEST_F(AlarmStockScreen, ValueEntryStoresByRowAndColumn) {
    struct T_Case {
        int iColumn;
        bool bLowerRow;
        int32_t iEntry;
        std::string sCall;
        std::function<bool(const T_AlarmStockData&)> fnWant;
    } const kaCases[] = {
        {1, false, 5000, "number 7,53,2", [](const T_AlarmStockData& r) { return r.iBidAbove == 5000 && r.iBidBelow == -1; }},
        {1, true, 4000, "number 7,53,2", [](const T_AlarmStockData& r) { return r.iBidBelow == 4000 && r.iBidAbove == -1; }},
        {3, false, -1, "number 8,53,2", [](const T_AlarmStockData& r) { return r.iTradeAbove == -1; }},
        {4, false, 0, "number 4,53,2", [](const T_AlarmStockData& r) { return r.iChangeAbove == 0 && r.abySet[1] == 1; }},
        {4, true, -1, "number 4,53,2", [](const T_AlarmStockData& r) { return r.abySet[0] == 0; }},  // ESC: unchanged
        {5, true, -250, "number 4,53,2", [](const T_AlarmStockData& r) { return r.iChangePercentBelow == -250 && r.abySet[2] == 1; }},
        {6, false, 300, "integer 6,53", [](const T_AlarmStockData& r) { return r.iTotalVolumeAbove == 300; }},
        {6, true, 300, "", [](const T_AlarmStockData& r) { return r.iTotalVolumeAbove == -1; }},  // single threshold
        {12, true, 90, "number 6,53,2", [](const T_AlarmStockData& r) { return r.iPressureBelow == 90; }},
    };
    for (const T_Case& c : kaCases) {
        m_pGrid.reset();
        m_tServices.m_vLog.clear();
        vPut(0, 2330);
        // The row is chosen first, while the cursor is still in column 0; the steps to the right
        // keep it.
        if (c.bLowerRow) rGrid().bOnKey(KEY_DOWN);
        for (int i = 0; i < c.iColumn; ++i) rGrid().bOnKey(KEY_RIGHT);
        m_tServices.m_iEntry = c.iEntry;
        rGrid().bOnKey('5');
        // An empty log means that no entry was opened, which is what the lower row of a
        // single-threshold column has to give.
        EXPECT_EQ(m_tServices.m_vLog.empty() ? "" : m_tServices.m_vLog.back(), c.sCall) << c.iColumn;
        const T_AlarmStockData r = rGrid().m_tTable.m_aSlots[0];
        EXPECT_TRUE(c.fnWant(r)) << "column " << c.iColumn << (c.bLowerRow ? " lower" : " upper");
    }
    // No commodity in the slot: no entry opens.
    m_pGrid.reset();
    m_tServices.m_vLog.clear();
    // Slot 1 has no key, so a digit in its threshold column is ignored.
    vKeys({KEY_DOWN, KEY_DOWN, KEY_RIGHT, '5'});
    EXPECT_TRUE(m_tServices.m_vLog.empty());
}

TEST_F(AlarmStockScreen, DeleteClearsTheFieldOrTheSlot) {
    vPut(0, 2330);
    // The reference stays valid for the set-up because the grid is not reset in this case; the
    // later checks read the slot again.
    T_AlarmStockData& r = rGrid().m_tTable.m_aSlots[0];
    r.iTotalVolumeAbove = 100;
    r.iChangeBelow = 0;
    r.abySet[0] = 1;
    // Both parts of a change threshold have to go: the value back to -1 and the flag to 0. The
    // value before was 0, which counts as set only through its flag.
    vKeys({KEY_DOWN, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_DEL});  // 漲跌 lower
    EXPECT_EQ(rGrid().m_tTable.m_aSlots[0].abySet[0], 0);
    // The plus sign makes a temporary int. The field is packed, and EXPECT_EQ would otherwise bind
    // a reference to it.
    EXPECT_EQ(+rGrid().m_tTable.m_aSlots[0].iChangeBelow, -1);
    // Column 6 has one threshold for both rows, so KEY_DEL clears it from the lower row as well.
    vKeys({KEY_RIGHT, KEY_RIGHT, KEY_DEL});  // 總量 from the lower row
    EXPECT_EQ(+rGrid().m_tTable.m_aSlots[0].iTotalVolumeAbove, -1);
    vKeys({KEY_HOME, KEY_DOWN, KEY_DEL});  // the code cell: nothing
    EXPECT_FALSE(rGrid().m_tTable.m_aSlots[0].bEmpty());
    // On the upper row of column 0 KEY_DEL empties the whole slot, commodity included.
    vKeys({KEY_UP, KEY_DEL});
    EXPECT_TRUE(rGrid().m_tTable.m_aSlots[0].bEmpty());
}

// The keys come from iReadKey, and the dialog returns the seconds to use. KEY_DOWN moves from the
// seconds to the mode, where KEY_RIGHT picks a single alarm and KEY_LEFT a continuous one; KEY_ESC
// gives back the seconds passed in.
TEST_F(AlarmStockScreen, TimeDialogSecondsAndMode) {
    struct T_Case {
        std::vector<int32_t> vKeys;
        int32_t iFrom, iWant;
        uint8_t byContinuous;
    } const kaCases[] = {
        {{'1', '2', KEY_ENTER}, 5, 12, 1},
        {{'0', '7', KEY_ENTER}, 9, 9, 1},                 // a leading zero keeps the old seconds
        {{KEY_BACKSPACE, KEY_ENTER}, 9, 5, 1},            // emptied: 5
        {{'4', KEY_BACKSPACE, KEY_BACKSPACE, KEY_ENTER}, 9, 5, 1},
        {{'1', '2', '3', '4', KEY_ENTER}, 9, 123, 1},     // three digits at most
        {{KEY_ENTER}, 9, 9, 1},
        {{'3', KEY_ESC}, 9, 9, 1},
        {{KEY_DOWN, KEY_RIGHT, KEY_ENTER}, 9, 9, 0},      // 單次警示
        {{KEY_DOWN, KEY_RIGHT, KEY_LEFT, KEY_ENTER}, 9, 9, 1},
        {{KEY_DOWN, KEY_LEFT, KEY_ESC}, 9, 9, 1},
    };
    for (const T_Case& c : kaCases) {
        // The mode is kept in the grid's table, so without a new grid a case that ends on a single
        // alarm would carry over to the next.
        m_pGrid.reset();
        m_tServices.m_dKeys.assign(c.vKeys.begin(), c.vKeys.end());
        EXPECT_EQ(rGrid().iTimeSettingDialog(c.iFrom), +c.iWant) << c.vKeys.size() << " keys from " << c.iFrom;
        EXPECT_EQ(rGrid().m_tTable.m_byContinuous, c.byContinuous);
    }
}

TEST_F(AlarmStockScreen, RunSavesWhateverEndsItAndFlagsTheFirstScreen) {
    // 'G' turns the switch on, 'T' opens the time dialog, which takes '7' and KEY_ENTER, and
    // KEY_TAB leaves for the advanced editor.
    m_tServices.m_dKeys = {'G', 'T', '7', KEY_ENTER, KEY_TAB};
    {
        C_AlarmStockScreen g(m_tServices);
        // The flag is already up after construction, before vRun; it has to be down again once the
        // block has ended.
        EXPECT_TRUE(N_Alarm::g_bAlarmStockScreenOpen.load());
        g.vRun();
        EXPECT_TRUE(g.m_bAdvanced);
        // Without a basic group the load gives the switch off; G turned it on.
        EXPECT_EQ(g.m_tTable.m_bySwitch, 1);
        EXPECT_EQ(g.m_tTable.m_iDisplaySeconds, 7);
    }
    EXPECT_FALSE(N_Alarm::g_bAlarmStockScreenOpen.load());
    EXPECT_EQ(m_tServices.m_vLog, (std::vector<std::string>{"save"}));
    C_AlarmStockTable t;
    N_Alarm::T_AlarmManagerSession s(nullptr);
    s->vAlarmManSetFolder(".\\UserAlam\\");
    // A new table and session read the store back, so the values checked come from the disk and
    // not from the grid's memory.
    t.bLoadAlarmStocks(".\\UserAlam\\1G_ALARM.DAT", s, m_tServices.m_tCommodities);
    EXPECT_EQ(t.m_bySwitch, 1);
    EXPECT_EQ(t.m_iDisplaySeconds, 7);

    // Only the grid on screen 0 raises the flag.
    m_tServices.m_iScreen = 1;
    C_AlarmStockScreen g2(m_tServices);
    EXPECT_FALSE(N_Alarm::g_bAlarmStockScreenOpen.load());
}

// The store there but unreadable: the grid says once, when it opens, that
// nothing changed on it is saved, and the folder in its place stays as it is.
TEST_F(AlarmStockScreen, AnUnreadableStoreIsSaidOnceAndNotSavedOver) {
    const std::string sStore = m_sRoot + "/UserAlam/1G_ALARM.DAT";
    // A folder with the store's name is there but cannot be read as a file. It also stays visible
    // to the checks below if anything tries to replace it.
    std::filesystem::create_directory(sStore);
    m_tServices.m_dKeys = {'G', KEY_ESC};
    {
        C_AlarmStockScreen g(m_tServices);
        g.vRun();
    }
    // A second opening with the same services: the message is counted over both runs and may
    // appear only once in total.
    m_tServices.m_dKeys = {KEY_ESC};
    {
        C_AlarmStockScreen g(m_tServices);
        g.vRun();
    }
    const auto itTold = std::find(m_tServices.m_vLog.begin(), m_tServices.m_vLog.end(), "tell 1G_ALARM.DAT 不是檔案, 不寫入");
    EXPECT_NE(itTold, m_tServices.m_vLog.end());
    EXPECT_EQ(1, std::count_if(m_tServices.m_vLog.begin(), m_tServices.m_vLog.end(),
                               [](const std::string& s) { return s.rfind("tell ", 0) == 0; }));
    EXPECT_TRUE(std::filesystem::is_directory(sStore));
    EXPECT_TRUE(std::filesystem::is_empty(sStore));
}

TEST_F(AlarmStockScreen, TheMenuAnswerActsAsTyped) {
    struct T_Case {
        std::vector<std::string> vAnswers;
        bool bLeaves, bAdvanced;
        int iShown;
    } const k[] = {
        {{"TAB"}, true, true, 1},
        {{""}, false, false, 1},
        {{"ESC"}, true, false, 1},
        {{"重新顯示選單", "重新顯示選單", "TAB"}, true, true, 3},  // shown again until an item is taken
        {{"重新顯示選單", ""}, false, false, 2},
    };
    for (const T_Case& c : k) {
        // A new grid for each case, because m_bAdvanced stays set once TAB has been taken.
        m_pGrid.reset();
        m_tServices.m_vMenuAnswers = c.vAnswers;
        m_tServices.m_iMenuShown = 0;
        // The return value of bOnKey says whether the grid is to be left: true for TAB and ESC,
        // false when the menu is closed without an answer.
        EXPECT_EQ(rGrid().bOnKey(MOUSE_RBUTTON_DOWN), c.bLeaves) << c.vAnswers.back();
        EXPECT_EQ(rGrid().m_bAdvanced, c.bAdvanced) << c.vAnswers.back();
        EXPECT_EQ(m_tServices.m_iMenuShown, c.iShown) << c.vAnswers.back();
    }
}

// The first page as drawn, read back from the surface as a golden table of
// cells, on a narrow and a wide screen: the title row, the column titles of
// the shown column page, a slot's name, labels and a threshold.
TEST_F(AlarmStockScreen, FirstPageOnANarrowAndAWideScreen) {
    struct T_Cell {
        int x, y, iColumns, iColor;
        std::string sText;
    };
    for (const char* pszMonitor : {"800x600", "1280x1024"}) {
        SCOPED_TRACE(pszMonitor);
        // The old grid is dropped before its screen, and rGrid() below then measures the new one.
        m_pGrid.reset();
        vDropScreen();
        vMakeScreen(pszMonitor, true);
        ASSERT_TRUE(bSetFontSize(16));
        const int F = 16, W = iGetScreenWidth();
        C_AlarmStockScreen& g = rGrid();
        g.m_tTable.m_aSlots[0].tKey = tGridKey(0, 2330);
        // 60000 at two decimals is a price of 600, the text expected in the trade column.
        g.m_tTable.m_aSlots[0].iTradeAbove = 60000;
        g.m_tTable.m_aSlots[0].iTotalVolumeAbove = 500;
        g.m_tTable.m_bySwitch = 1;
        g.vDrawFrame();
        g.vDrawPage();
        // Row 0 is the title line and row F the column titles, so slot 0 starts at 2 * F. Slot 1
        // follows at 4 * F + 3, which is 67 at this font size.
        const int y0 = 2 * F, y1 = 3 * F;  // the slot's two rows (3 px apart per slot from the second on)
        std::vector<T_Cell> v = {
            {0, 0, 9, 15, "G功能開啟"},
            {4 * F + 10, 0, 10, 15, "|T時間設定"},
            {W - 8 * F, 0, 9, 15, "進階(TAB)"},
            {W - 3 * F, 0, 2, 11, "第"},
            {W - 2 * F, 0, 2, 11, " 1"},
            {0, F, 6, 14, "股  名"},
            {g.iColumnX(1), F, 7, 14, "買   進"},
            {g.iColumnX(3), F, 8, 14, " 成  交 "},
            {0, y0, 6, 14, "台積電"},
            {17 * F / 2, y0, 4, 14, "上限"},
            {0, y1, 4, 14, "2330"},
            {17 * F / 2, y1, 4, 14, "下限"},
            {g.iColumnX(3), y0, 3, 12, "600"},
            {0, 2 * F + 2 * F + 3, 6, 7, "未  定"},
        };
        if (std::string(pszMonitor) == "800x600") {
            EXPECT_EQ(g.m_byFirstPageEnd, 11);
            // 總量 is on the first page: its value in 15.
            v.push_back({g.iColumnX(6), y0, 6, 15, "   500"});
        } else {
            EXPECT_EQ(g.m_byFirstPageEnd, 14);
            // Column 14 has a place on the first page only on the wide screen.
            v.push_back({g.iColumnX(14), F, 4, 14, "賣量"});
            v.push_back({g.iColumnX(6), y0, 6, 15, "   500"});
        }
        for (const T_Cell& c : v)
            EXPECT_EQ(sReadText(c.x, c.y, c.iColumns, F, c.iColor), c.sText) << c.x << "," << c.y;
        EXPECT_TRUE(bSaveOffScreenPng(*m_pScreen, N_TestSupport::sTestOutputFolder() + "alarm_stock_grid_" + pszMonitor + ".png"));
    }
}

// KEY_CTRL with KEY_HOME goes to the page of the first free slot, and a slot whose commodity no
// longer resolves counts as free. KEY_CTRL with KEY_END goes to the last page.
TEST_F(AlarmStockScreen, GoneCommoditiesAreClearedAndFoundByCtrlHome) {
    for (int i = 0; i < 25; ++i) vPut(i, 2330);
    vPut(3, 4444);  // no longer resolves
    rGrid().bOnKey(KEY_CTRL | KEY_HOME);
    EXPECT_EQ(rGrid().m_iPage, 0);
    rGrid().vDrawPage();  // its upper row clears it
    EXPECT_TRUE(rGrid().m_tTable.m_aSlots[3].bEmpty());
    vPut(3, 2330);
    rGrid().bOnKey(KEY_CTRL | KEY_HOME);
    // Slots 0 to 24 are taken again, so the first free one is 25, on the page that begins at 20.
    EXPECT_EQ(rGrid().m_iPage, 20);
    rGrid().bOnKey(KEY_CTRL | KEY_END);
    EXPECT_EQ(rGrid().m_iPage, 190);
}

}  // namespace
