// The investment ledger screen and its price reminders with scripted keys
// on a headless screen: page keys, the account chooser, the entry fields,
// the cursor, the kind column with its credit menus, the reminder marks,
// box, beeps and trailing stop, the repeat timer, the ROC date entry and
// the hand-off of changed commodities from another thread.
#include "support/FakeFolderEnvironment.h"
#include "support/GuiTestScreen.h"
#include "support/ListFixture.h"

#include "foundation/KeyCode.h"
#include "display/SurfacePng.h"
#include "frame/ScreenFrame.h"
#include "frame/ScreenHelpers.h"
#include "gui/FixedPointText.h"
#include "lists/KindCounts.h"
#include "lists/RepeatTimer.h"
#include "lists/RocDateEntry.h"
#include "lists/StockLedger.h"
#include "lists/StockListServices.h"
#include "platform/TraceSink.h"
#include "platform/WinPath.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {


bool bLedgerScreenCapitalEmpty() { return true; }

// Records each beep and lets its time pass on the test clock.
class C_RecordingBeeper : public N_Frame::I_Beeper {
public:
    explicit C_RecordingBeeper(N_Platform::C_ManualClock& c) : m_rClock(c) {}
    void vBeep(int iHz, int iMs) override {
        m_vBeeps.emplace_back(iHz, iMs);
        m_rClock.m_dwTick += static_cast<uint32_t>(iMs);
        if (m_iKeyAfter > 0 && static_cast<int>(m_vBeeps.size()) == m_iKeyAfter && m_fnOnBeep) m_fnOnBeep();
    }
    N_Platform::C_ManualClock& m_rClock;
    std::vector<std::pair<int, int>> m_vBeeps;
    int m_iKeyAfter = 0;
    std::function<void()> m_fnOnBeep;
};

class LedgerScreenTest : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        vSetFolderEnvironment(&m_env);
        C_FakeFolderEnvironment::s_iScreen = 0;
        vSetStockListServices(&m_push);
        vSetShareCapitalEmptyTest(&bLedgerScreenCapitalEmpty);
        vMakeScreen(m_pszMonitors);
        ASSERT_TRUE(bSetFontSize(16));
        m_pBeeper = std::make_unique<C_RecordingBeeper>(m_pHost->m_clock);
        N_Frame::vSetBeeper(m_pBeeper.get());
        ASSERT_EQ(bRebuildStockTable(), 1);
        m_pLedger = std::make_unique<C_StockLedger>();
        C_StockLedger& l = *m_pLedger;
        l.m_pLedger.reset(new T_TradeRow[200]);
        l.m_pHistory.reset(new T_TradeRow[200]);
        l.m_pBank.reset(new T_BankSlot[C_StockLedger::kBankSlots]());
        l.m_fnPriceOf = [this](const T_CommodityLocator& t) { return m_mPrice[t.sGetCode()]; };
        l.m_fnLastTradeOf = [this](const T_CommodityLocator& t, int32_t& p) {
            auto it = m_mPrice.find(t.sGetCode());
            if (it == m_mPrice.end()) return false;
            p = it->second;
            return true;
        };
        l.m_fnAskYesNo = [this](const char* psz) {
            m_vAsked.push_back(psz);
            return m_bAnswer;
        };
        l.m_fnMessage = [](const char*) {};
    }
    void TearDown() override {
        m_pLedger.reset();
        N_Frame::vSetBeeper(nullptr);
        if (T_KindCounts* p = pGetKindCounts()) p->vDelete();
        vDropScreen();
        vSetShareCapitalEmptyTest(nullptr);
        vSetStockListServices(nullptr);
        vSetFolderEnvironment(nullptr);
        vRemoveRoot();
    }
    T_TradeRow& rPut(int iRow, uint16_t wKind, uint16_t wCode, int32_t iKind, int32_t iPrice, float fUnits) {
        C_StockLedger& l = *m_pLedger;
        T_TradeRow& t = l.m_pLedger[static_cast<size_t>(iRow)];
        t.vClear();
        t.tLoc.vSetKindCode(wKind, wCode);
        t.r.iTradeId = 201 + iRow;
        t.r.iKind = iKind;
        t.r.iAccount = 0;
        t.r.iTradePrice = t.r.iHighPrice = iPrice;
        t.r.nTradeDate = 20000;
        t.r.fUnits = t.r.fTradeUnits = fUnits;
        if (iRow >= l.m_iLedgerCount) l.m_iLedgerCount = iRow + 1;
        return t;
    }
    void vKeys(std::initializer_list<int> k) {
        for (int c : k) m_pHost->vPost(c);
    }
    void vType(const std::string& s) {
        for (char c : s) m_pHost->vPost(static_cast<unsigned char>(c));
    }
    // Enters a page the way its key does, with no key left queued.
    void vPage(int iPage) {
        m_pLedger->m_iPage = iPage;
        m_pLedger->vEnterPage();
    }
    std::string sFile(const char* pszName) {
        std::ifstream f(m_sRoot + "/SYSTEM/" + pszName, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    bool bFileExists(const char* pszName) { return std::filesystem::exists(m_sRoot + "/SYSTEM/" + pszName); }
    // The row's text in the test font at the ledger's row y, from x.
    std::string sRowText(int32_t iY, int x, int n, int iColor) { return sReadText(x, (4 + iY) * 16 + 6, n, 16, iColor); }
    void vSnapshot(const std::string& sName) {
        if (const char* d = std::getenv("TQ_SNAPSHOT_DIR"))
            bSaveOffScreenPng(*m_pScreen, std::string(d) + "/" + sName + ".png");
    }

    // A window's screen is the largest mode that fits its monitor: this
    // monitor gives the 1024x768 screen.
    const char* m_pszMonitors = "1280x1024";
    C_ListFixture m_fix;
    C_FakeFolderEnvironment m_env;
    C_NoListServices m_push;
    std::unique_ptr<C_RecordingBeeper> m_pBeeper;
    std::unique_ptr<C_StockLedger> m_pLedger;
    std::map<std::string, int32_t> m_mPrice;
    bool m_bAnswer = false;
    std::vector<std::string> m_vAsked;

public:
    std::vector<std::string> m_vTrace;
};

// ---------------------------------------------------------------- pages and cursor

TEST_F(LedgerScreenTest, TabPassesOverTheAccountChooserAndWraps) {
    C_StockLedger& l = *m_pLedger;
    vPage(0);
    const int kWant[] = {1, 2, 3, 4, 5, 6, 8, 9, 0};
    for (int iWant : kWant) {
        ASSERT_EQ(l.iOnKey(KEY_TAB), 0);
        EXPECT_EQ(l.m_iPage, iWant);
    }
}

TEST_F(LedgerScreenTest, APageClearsWhatTheQuoteScreenLeftDownToTheFrame) {
    // The quote screen's rows and strips under the ledger, in colour 2.
    const int W = iGetScreenWidth(), H = iGetScreenHeight();
    struct T_Case {
        int iMode;  // the frame's layout; -1: no frame object
    };
    for (const T_Case& c : {T_Case{-1}, T_Case{0}, T_Case{1}, T_Case{5}}) {
        vClear(2);
        m_pLedger->m_pFrame.reset();
        if (c.iMode >= 0) {
            m_pLedger->m_pFrame = std::make_unique<N_Frame::C_ScreenFrame>();
            m_pLedger->m_pFrame->m_iMode = c.iMode;
            m_pLedger->m_pFrame->vLayout();
        }
        const int iTop = c.iMode >= 0 ? m_pLedger->m_pFrame->m_iFrameTop : H;
        ASSERT_GT(iTop, 18 * 16 + 6 + 16) << c.iMode;
        vPage(0);
        // Below the totals rows, down to the frame's top: nothing of the old screen.
        for (int y : {18 * 16 + 6 + 1, (18 * 16 + 6 + iTop) / 2, iTop - 1})
            for (int x : {0, W / 2, W - 1}) EXPECT_EQ(dwAt(x, y), dwPal(0)) << c.iMode << " " << x << "," << y;
        // The frame's own rows are its to draw.
        if (iTop < H) EXPECT_EQ(dwAt(W / 2, H - 1), dwPal(2)) << c.iMode;
    }
}

TEST_F(LedgerScreenTest, ADoubleClickOnTheTitleRowsOpensThePageMenu) {
    C_StockLedger& l = *m_pLedger;
    struct T_Case {
        int y;
        int iPage;  // the page after the double click and the menu's key J
    };
    // The title line, the two header lines, then the first and a later trade row.
    for (const T_Case& c : {T_Case{6, 9}, T_Case{2 * 16 + 6, 9}, T_Case{4 * 16 + 5, 9}, T_Case{4 * 16 + 6, 0},
                            T_Case{7 * 16 + 6, 0}}) {
        vPage(0);
        m_pHost->vPost(MOUSE_MOVE, 0, 300, c.y);
        vKeys({'J'});
        EXPECT_EQ(l.iOnKey(MOUSE_LBUTTON_DBLCLK), 0);
        EXPECT_EQ(l.m_iPage, c.iPage) << "y " << c.y;
        T_InputEvent ev;
        while (pInputQueue(0)->bPop(ev)) {
        }
    }
}

TEST_F(LedgerScreenTest, EscapeInTheAccountChooserSelectsTheFirstAccount) {
    C_StockLedger& l = *m_pLedger;
    l.m_iCurrentAccount = 4;
    vPage(1);
    vKeys({KEY_ESC});
    l.iOnKey('H');
    EXPECT_EQ(l.m_iCurrentAccount, 0);
    EXPECT_EQ(l.m_iPage, 1) << "back on the page where H was pressed";
    vKeys({'3'});
    l.iOnKey('H');
    EXPECT_EQ(l.m_iCurrentAccount, 2) << "key 3 is 帳戶三";
    // From the bank page the chooser returns to the overview.
    vPage(8);
    vKeys({'1'});
    l.iOnKey('H');
    EXPECT_EQ(l.m_iPage, 0);
}

TEST_F(LedgerScreenTest, TypedPricesAreStoredInHundredths) {
    struct T_Case {
        const char* pszTyped;
        int32_t iWant;
    };
    // Without a point a price above 999.00 lost its point; with one it stands.
    const T_Case kCases[] = {{"1234", 12340}, {"12.5", 1250}, {"1234.5", 123450}, {"7", 700}, {"0.05", 5}};
    C_StockLedger& l = *m_pLedger;
    for (const T_Case& c : kCases) {
        rPut(0, 0, 2330, 0, 100, 1);
        vPage(0);
        l.m_iZ = 4;
        vType(std::string(c.pszTyped).substr(1));
        vKeys({KEY_ENTER});
        l.iOnKey(c.pszTyped[0]);
        EXPECT_EQ(l.m_pLedger[0].r.iTradePrice, c.iWant) << c.pszTyped;
    }
    // ESC leaves the price as it was.
    vKeys({'9', KEY_ESC});
    l.iOnKey('5');
    EXPECT_EQ(l.m_pLedger[0].r.iTradePrice, 5);
}

TEST_F(LedgerScreenTest, EndGoesToTheLastValidRow) {
    C_StockLedger& l = *m_pLedger;
    vPage(0);
    l.iOnKey(KEY_END);
    EXPECT_EQ(l.m_iX, 0);
    EXPECT_EQ(l.m_iY, 0) << "an empty ledger: the first row";
    for (int i = 0; i < 20; ++i) rPut(i, 0, i % 2 ? 1101 : 2330, 0, 1000, 1);
    vPage(0);
    l.iOnKey(KEY_END);
    EXPECT_EQ(l.m_iX, 10);
    EXPECT_EQ(l.m_iY, 9);
    l.iOnKey(KEY_HOME);
    EXPECT_EQ(l.m_iX + l.m_iY, 0);
    l.iOnKey(2 * 256 + KEY_END);
    EXPECT_EQ(l.m_iX, 20) << "the page of the first row that is not valid";
    // Down from the last cursor row turns the page.
    l.iOnKey(KEY_HOME);
    for (int i = 0; i < 10; ++i) l.iOnKey(KEY_DOWN);
    EXPECT_EQ(l.m_iX, 10);
    EXPECT_EQ(l.m_iY, 0);
}

TEST_F(LedgerScreenTest, PageRowsHoldTheMatchesThenTheEmptyRows) {
    C_StockLedger& l = *m_pLedger;
    rPut(0, 0, 2330, 0, 1000, 1);
    rPut(1, 0, 1101, 2, 1000, 1);
    rPut(2, 0, 1102, 1, 1000, 1).r.iAccount = 1;
    rPut(3, 1, 6488, 3, 1000, 2);
    vPage(1);
    EXPECT_EQ(l.m_iPageRowCount, 1);
    EXPECT_EQ(l.m_aiPageRows[0], 0);
    EXPECT_EQ(l.m_aiPageRows[1], 4) << "then the empty rows";
    vPage(2);
    EXPECT_EQ(l.m_iPageRowCount, 2);
    EXPECT_EQ(l.m_aiPageRows[1], 3);
    l.m_iCurrentAccount = 1;
    vPage(1);
    EXPECT_EQ(l.m_aiPageRows[0], 2);
    l.m_iCurrentAccount = 2;
    vPage(3);
    EXPECT_EQ(l.m_iPageRowCount, 1) << "no match still counts one row";
}

// The history page entered first pages over its own 200 rows: 23 closed
// trades taken into the history by the ledger, saved and read back.
TEST_F(LedgerScreenTest, TheHistoryPageEnteredFirstPagesOverItsOwnRows) {
    C_StockLedger& l = *m_pLedger;
    m_bAnswer = true;
    for (int i = 0; i < 23; ++i) {
        T_TradeRow& t = rPut(0, 0, i % 2 ? 1101 : 2330, 0, 1000 + i, 1);
        t.r.fClosedUnits = 1;
        t.r.iClosePrice = 1100;
        t.r.nCloseDate = 20010;
        l.vAskAddToHistory(0);
    }
    ASSERT_EQ(l.m_iHistoryCount, 23);
    ASSERT_TRUE(l.vSaveHistoryFile());
    struct T_Case {
        std::vector<int> vKeys;  // after J in the first menu, before ESC
        int32_t iX, iY;
        const char* pszFirstShown;  // the number of the first row shown
    };
    const T_Case kCases[] = {
        {{KEY_PGDN}, 10, 0, " 10"},
        {{KEY_PGDN, KEY_PGDN}, 20, 0, " 20"},
        {{KEY_END}, 20, 2, " 20"},
        {{KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN}, 10, 0, " 10"},
        {{KEY_UP}, 190, 9, "190"},
        {{KEY_PGDN, KEY_PGUP}, 0, 0, "  0"},
    };
    for (const T_Case& c : kCases) {
        m_pLedger = std::make_unique<C_StockLedger>();
        C_StockLedger& m = *m_pLedger;
        m.m_pLedger.reset(new T_TradeRow[200]);
        m.m_pHistory.reset(new T_TradeRow[200]);
        m.m_fnAskYesNo = [](const char*) { return false; };
        m.m_fnMessage = [](const char*) {};
        ASSERT_TRUE(m.bLoadHistoryFile());
        ASSERT_EQ(m.m_iHistoryCount, 23);
        vKeys({'J'});
        for (int k : c.vKeys) m_pHost->vPost(k);
        vKeys({KEY_ESC});
        EXPECT_EQ(m.iRun(), 0);
        EXPECT_EQ(m.m_iPage, 9);
        EXPECT_EQ(m.m_iX, c.iX) << c.pszFirstShown;
        EXPECT_EQ(m.m_iY, c.iY) << c.pszFirstShown;
        EXPECT_EQ(sRowText(0, 2, 3, 7), c.pszFirstShown);
    }
}

// Page 5 holds the heads of trades and the empty rows: its row count takes
// both, so it pages on into the empty rows.
TEST_F(LedgerScreenTest, TheReminderPageCountsTheEmptyRows) {
    C_StockLedger& l = *m_pLedger;
    rPut(0, 0, 2330, 0, 1000, 2);
    rPut(1, 0, 2330, 0, 1000, 1).r.fTradeUnits = 2;  // a continuation of row 0
    rPut(2, 0, 1101, 0, 1000, 1);
    rPut(3, 0, 1102, 0, 1000, 1);
    vPage(5);
    EXPECT_EQ(l.m_iPageRowCount, 199);
    struct T_Case {
        int32_t iAt, iWant;  // page row, ledger row
    };
    for (const T_Case& c : {T_Case{0, 0}, T_Case{1, 2}, T_Case{2, 3}, T_Case{3, 4}, T_Case{198, 199}, T_Case{199, -1}})
        EXPECT_EQ(l.m_aiPageRows[c.iAt], c.iWant) << c.iAt;
    l.iOnKey(KEY_PGDN);
    EXPECT_EQ(l.m_iX, 10) << "on into the empty rows";
}

TEST_F(LedgerScreenTest, DigitsInTheKindColumnAskNoCreditMenusButEnterDoes) {
    C_StockLedger& l = *m_pLedger;
    rPut(0, 0, 2330, 0, 5000, 2);
    vPage(0);
    l.m_iZ = 1;
    vKeys({'C'});
    l.iOnKey('1');
    EXPECT_EQ(l.m_pLedger[0].r.iKind, 2);
    EXPECT_FALSE(bFileExists("RATEMENU.DAT")) << "no rate menu was opened";

    // ENTER: the kind menu, then the ratio, interest and maintenance menus.
    // A cancelled sequence keeps the kind and drops the menu edits.
    l.m_pLedger[0].r.iKind = 0;
    T_RateMenu().vSave();
    const std::string sDefaults = sFile("RATEMENU.DAT");
    vKeys({'C', '5', '5', KEY_ENTER, KEY_ENTER, KEY_ESC});
    l.iOnKey(KEY_ENTER);
    EXPECT_EQ(l.m_pLedger[0].r.iKind, 0);
    EXPECT_EQ(sFile("RATEMENU.DAT"), sDefaults);

    vKeys({'C', '5', '5', KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_DOWN, KEY_ENTER});
    l.iOnKey(KEY_ENTER);
    const T_TradeRecord& r = l.m_pLedger[0].r;
    EXPECT_EQ(r.iKind, 2);
    EXPECT_FLOAT_EQ(r.fMarginRatio, 0.55f) << "the edited first ratio line";
    EXPECT_FLOAT_EQ(r.fMarginInterest, 0.0985f);
    EXPECT_FLOAT_EQ(r.fMarginMaintenance, 1.2f);
    T_RateMenu m;
    ASSERT_TRUE(m.bLoad());
    EXPECT_FLOAT_EQ(m.af[6], 55.0f) << "written once the sequence completed";
    EXPECT_FLOAT_EQ(m.af[7], 50.0f);
}

TEST_F(LedgerScreenTest, TheSecondHalfStartsAtColumnNine) {
    C_StockLedger& l = *m_pLedger;
    rPut(0, 0, 2330, 2, 5000, 2);
    vPage(0);
    for (int i = 0; i < 8; ++i) l.iOnKey(KEY_RIGHT);
    EXPECT_EQ(l.m_iHalf, 1);
    l.iOnKey(KEY_RIGHT);
    EXPECT_EQ(l.m_iZ, 9);
    EXPECT_EQ(l.m_iHalf, 2);
    l.iOnKey(KEY_LEFT);
    EXPECT_EQ(l.m_iHalf, 1);
    // Pages 1-4 pass over the name column.
    vPage(1);
    EXPECT_EQ(l.m_iZ, 1);
    l.iOnKey(KEY_LEFT);
    EXPECT_EQ(l.m_iZ, 12);
    l.iOnKey(KEY_RIGHT);
    EXPECT_EQ(l.m_iZ, 1);
}

TEST_F(LedgerScreenTest, RateEditsAreInPercentAndF6RestoresTheDefaults) {
    C_StockLedger& l = *m_pLedger;
    vPage(6);
    l.m_iZ = 2;
    vType(".15");
    vKeys({KEY_ENTER});
    l.iOnKey('0');
    EXPECT_FLOAT_EQ(l.m_afRates[kRateFee], 0.0015f) << "0.15 %";
    l.m_iZ = 0;
    vType("0000");
    vKeys({KEY_ENTER});
    l.iOnKey('5');
    EXPECT_FLOAT_EQ(l.m_afRates[kRateDeposit], 50000.0f);
    EXPECT_FLOAT_EQ(l.m_pBank[0].fDeposit, 50000.0f);
    m_bAnswer = true;
    l.iOnKey(KEY_F1 + 5);
    ASSERT_EQ(m_vAsked.size(), 1u);
    EXPECT_EQ(m_vAsked[0], "確定要取回預設值？");
    EXPECT_FLOAT_EQ(l.m_afRates[kRateFee], 0.001425f);
}

// ---------------------------------------------------------------- reminders

TEST_F(LedgerScreenTest, AStopReachedGivesMarkTwoAndTheBoxWording) {
    C_StockLedger& l = *m_pLedger;
    T_TradeRow& t = rPut(0, 0, 2330, 0, 2000, 1);
    t.r.iStopPrice = 1800;
    m_mPrice["2330"] = 1795;
    l.vMarkRow(0);
    EXPECT_EQ(t.byMark, 2);
    EXPECT_EQ(l.m_byMarksPending, 1);

    // Sound off: the marks stay pending and nothing is shown.
    l.m_bySoundOff = 1;
    EXPECT_FALSE(l.bLedgerReminderStep());
    EXPECT_EQ(t.byMark, 2);
    EXPECT_TRUE(m_pBeeper->m_vBeeps.empty());

    // Sound on: the next step shows the box until a key, then puts the
    // screen back as it was.
    l.m_bySoundOff = 0;
    const std::vector<uint8_t> vBefore = vSurface();
    N_Platform::vSetTraceTap(
        [](void* p, const N_Platform::T_TraceMessage& m) {
            if (m.sData.find("買賣提示") != std::string::npos) static_cast<LedgerScreenTest*>(p)->m_vTrace.push_back(m.sData);
        },
        this);
    m_pBeeper->m_iKeyAfter = 3;
    std::vector<uint8_t> vDuring;
    m_pBeeper->m_fnOnBeep = [this, &vDuring] {
        vDuring = vSurface();
        vKeys({'X'});
    };
    EXPECT_TRUE(l.bLedgerReminderStep());
    N_Platform::vSetTraceTap(nullptr, nullptr);
    EXPECT_EQ(t.byMark, 0);
    EXPECT_EQ(l.m_byMarksPending, 0);
    ASSERT_EQ(m_pBeeper->m_vBeeps.size(), 3u) << "the key ends the beeps at once";
    EXPECT_EQ(m_pBeeper->m_vBeeps[0], std::make_pair(1000, 200));
    EXPECT_EQ(vSurface(), vBefore) << "the area under the box is restored";
    EXPECT_NE(vDuring, vBefore);

    // The box's text: the trace has it whole; the test font reads back the
    // characters it has (not the brackets, not the small decimals).
    char buf[32];
    N_GUI::sFormatScaledCompact(buf, sizeof buf, 1795, 10, 2);
    const std::string sWant = std::string("【帳戶 1 】 2330 台積電  成交價 ") + buf + "  提醒您進場 ";
    ASSERT_EQ(m_vTrace.size(), 1u);
    EXPECT_NE(m_vTrace[0].find(sWant), std::string::npos) << m_vTrace[0];
    const int F = 16, w = static_cast<int>(sWant.size()) * (F / 2) + F;
    const int x1 = (iGetScreenWidth() - w) / 2, y1 = (iGetScreenHeight() - 5 * F - 3 * (F / 8) - 4) / 2;
    m_pScreen->m_vOffScreen = vDuring;
    EXPECT_GT(iCount(x1, y1, x1 + w, y1 + 2 * F, 5), 100) << "the box in colour 5";
    const size_t a = sWant.find(" 2330"), n = sWant.find(" 17");
    EXPECT_EQ(sReadText(x1 + F / 2, y1 + F / 2, static_cast<int>(n), F, 14).substr(a), sWant.substr(a, n - a));
}

TEST_F(LedgerScreenTest, MarksFollowTheTargetAndTheStopTable) {
    struct T_Case {
        int32_t iTarget, iStop, iLast;
        bool bRecord;
        uint8_t byMark;
    };
    const T_Case kCases[] = {
        {2200, 1800, 2200, true, 1}, {2200, 1800, 2300, true, 1}, {2200, 1800, 2000, true, 0},
        {2200, 1800, 1800, true, 2}, {-1, 1800, 1700, true, 2},   {2200, 1800, 0, true, 0},
        {2200, 1800, 1700, false, 0}, {2200, 2500, 2300, true, 2},  // the stop is tested first
    };
    C_StockLedger& l = *m_pLedger;
    for (const T_Case& c : kCases) {
        T_TradeRow& t = rPut(0, 0, 2330, 0, 2000, 1);
        t.r.iTargetPrice = c.iTarget;
        t.r.iStopPrice = c.iStop;
        m_mPrice.clear();
        if (c.bRecord) m_mPrice["2330"] = c.iLast;
        l.vClearAndMarkAll();
        EXPECT_EQ(t.byMark, c.byMark) << c.iTarget << "/" << c.iStop << " at " << c.iLast;
    }
}

TEST_F(LedgerScreenTest, TrailingStopFollowsTheHighestPrice) {
    C_StockLedger& l = *m_pLedger;
    T_TradeRow& t = rPut(0, 0, 2330, 0, 5000, 1);
    l.m_afRates[kRateStopPoint] = 0.3f;
    l.vApplyTrailingStop(t, 4000);
    EXPECT_EQ(t.r.iHighPrice, 5000);
    EXPECT_EQ(t.r.iStopPrice, 3500);
    EXPECT_EQ(t.r.iLastPrice, 4000);
    l.vApplyTrailingStop(t, 6000);
    EXPECT_EQ(t.r.iHighPrice, 6000);
    EXPECT_EQ(t.r.iStopPrice, 4200);
    // Stop off: a rising price moves neither.
    l.m_byStopOff = 1;
    l.vApplyTrailingStop(t, 7000);
    EXPECT_EQ(t.r.iHighPrice, 6000);
    EXPECT_EQ(t.r.iStopPrice, 4200);
    EXPECT_EQ(t.r.iLastPrice, 7000);
}

TEST_F(LedgerScreenTest, ReminderPageEditsAndTheLowerHighestPriceIsKept) {
    C_StockLedger& l = *m_pLedger;
    l.m_byStopOff = 1;
    T_TradeRow& t = rPut(0, 0, 2330, 0, 5000, 1);
    m_mPrice["2330"] = 5000;
    vPage(5);
    l.m_iZ = 0;
    vType("5.5");
    vKeys({KEY_ENTER});
    l.iOnKey('5');
    EXPECT_EQ(t.r.iTargetPrice, 5550) << "no division by 10 here";
    l.m_iZ = 2;
    vType("0");
    vKeys({KEY_ENTER});
    l.iOnKey('4');
    EXPECT_EQ(t.r.iHighPrice, 5000) << "a lower highest price is not taken";
    l.iOnKey('S');
    EXPECT_EQ(l.m_bySoundOff, 1);
    l.iOnKey('T');
    EXPECT_EQ(l.m_byStopOff, 0);
}

TEST_F(LedgerScreenTest, BeepsEndAfterTwoHundredOrAtAnExitRequest) {
    EXPECT_FALSE(C_StockLedger::bBeepUntilKey());
    EXPECT_EQ(m_pBeeper->m_vBeeps.size(), 200u);
    m_pBeeper->m_vBeeps.clear();
    m_pBeeper->m_iKeyAfter = 2;
    m_pBeeper->m_fnOnBeep = [this] { m_pHost->m_bExit = true; };
    EXPECT_TRUE(C_StockLedger::bBeepUntilKey());
    EXPECT_EQ(m_pBeeper->m_vBeeps.size(), 2u);
    m_pHost->m_bExit = false;
    // The pause after a beep lasts 165 ms, also across the counter's wrap.
    m_pBeeper->m_vBeeps.clear();
    m_pBeeper->m_iKeyAfter = 0;
    m_pHost->m_clock.m_dwTick = 0xFFFFFFFFu - 300;
    const uint32_t dwStart = m_pHost->m_clock.m_dwTick;
    C_StockLedger::bBeepUntilKey();
    EXPECT_EQ(m_pBeeper->m_vBeeps.size(), 200u);
    const uint32_t dwSpent = m_pHost->m_clock.m_dwTick - dwStart;
    EXPECT_GE(dwSpent, 200u * 365u);
    EXPECT_LE(dwSpent, 200u * 380u);
}

TEST_F(LedgerScreenTest, QueuedCommoditiesAreMarkedByTheStepOnlyWhenHeld) {
    C_StockLedger& l = *m_pLedger;
    T_TradeRow& t = rPut(0, 0, 2330, 0, 2000, 1);
    t.r.iTargetPrice = 2100;
    m_mPrice["2330"] = 2150;
    l.m_bySoundOff = 1;
    // Not held yet (the held marks come from the process ledger): queued, not marked.
    vPollLegacyCommodityNotice(0, 2330);   // no process ledger: nothing
    l.iMarkCommodity(t.tLoc);
    l.bLedgerReminderStep();
    EXPECT_EQ(t.byMark, 0);
    // Held: the step marks it.
    T_KindCounts* pCounts = pGetKindCounts();
    ASSERT_NE(pCounts, nullptr);
    pCounts->m_pHeld[static_cast<size_t>(pCounts->iSlotOf(t.tLoc))] = 1;
    l.iMarkCommodity(t.tLoc);
    l.bLedgerReminderStep();
    EXPECT_EQ(t.byMark, 1);
    EXPECT_EQ(l.m_byMarksPending, 1);
}

// Each changed commodity is queued once until the step takes the queue,
// whatever its key's shape, and queues again after; past 4,096 commodities
// the queue takes no more.
TEST_F(LedgerScreenTest, ACommodityIsQueuedOnceUntilTheStepTakesIt) {
    C_StockLedger& l = *m_pLedger;
    auto tLoc = [](uint16_t wKind, uint16_t wCode, uint8_t byMonth = 0) {
        T_CommodityLocator t;
        t.vSetKindCode(wKind, wCode);
        t.tKey.abyKey[4] = byMonth;  // not a plain kind and code
        return t;
    };
    const T_CommodityLocator a = tLoc(0, 2330), b = tLoc(6, 65535), c = tLoc(1, 2330), d = tLoc(0, 2330, 3),
                             e = tLoc(9, 7);
    for (const T_CommodityLocator* p : {&a, &b, &a, &c, &d, &a, &d, &e, &b, &e}) l.iMarkCommodity(*p);
    EXPECT_EQ(l.m_vQueued, (std::vector<T_StockInfoKeys>{a.tKey, b.tKey, c.tKey, d.tKey, e.tKey}));
    l.vTakeQueuedMarks();
    EXPECT_TRUE(l.m_vQueued.empty());
    for (const T_CommodityLocator* p : {&d, &a, &a, &e}) l.iMarkCommodity(*p);
    EXPECT_EQ(l.m_vQueued, (std::vector<T_StockInfoKeys>{d.tKey, a.tKey, e.tKey}));
    l.vTakeQueuedMarks();
    for (uint16_t w = 0; w < 5000; ++w) l.iMarkCommodity(tLoc(w % 2, w));
    EXPECT_EQ(l.m_vQueued.size(), 4096u);
    l.vTakeQueuedMarks();
    l.iMarkCommodity(tLoc(1, 4095));
    EXPECT_EQ(l.m_vQueued.size(), 1u) << "the bits of the taken queue are clear again";
}

// The legacy handler's thread queues commodities while the screen's thread
// compacts, sorts and marks the rows (run under the thread sanitizer).
TEST_F(LedgerScreenTest, CommoditiesQueueFromAnotherThreadWhileRowsMove) {
    C_StockLedger& l = *m_pLedger;
    for (int i = 0; i < 40; ++i) {
        T_TradeRow& t = rPut(i, 0, i % 2 ? 1101 : 2330, 0, 2000, 1);
        t.r.nTradeDate = static_cast<int16_t>(20000 - i);
        t.r.iStopPrice = 1900;
    }
    T_KindCounts* pCounts = pGetKindCounts();
    ASSERT_NE(pCounts, nullptr);
    for (int i = 0; i <= pCounts->m_iTotal; ++i) pCounts->m_pHeld[static_cast<size_t>(i)] = 1;
    m_mPrice["2330"] = 1800;
    m_mPrice["1101"] = 2500;
    T_CommodityLocator a, b;
    a.vSetKindCode(0, 2330);
    b.vSetKindCode(0, 1101);
    l.m_bySoundOff = 1;
    std::thread kernel([&] {
        for (int i = 0; i < 2000; ++i) l.iMarkCommodity(i % 2 ? a : b);
    });
    for (int i = 0; i < 200; ++i) {
        l.vSortTrades(false, i % 2 == 1);
        l.vCompactLedger();
        l.bLedgerReminderStep();
    }
    kernel.join();
    l.bLedgerReminderStep();
    int iMarked = 0;
    for (int i = 0; i < 40; ++i)
        if (l.m_pLedger[static_cast<size_t>(i)].byMark == 2) {
            ++iMarked;
            EXPECT_EQ(l.m_pLedger[static_cast<size_t>(i)].tLoc.sGetCode(), "2330");
        }
    EXPECT_EQ(iMarked, 1) << "the commodity's first row carries its reminder";
}

// ---------------------------------------------------------------- helpers

TEST_F(LedgerScreenTest, RepeatTimerFiresOnceMoreThanArmedThenStops) {
    T_RepeatTimerTable t(10, 2000);
    m_pHost->m_clock.m_dwTick = 1000;
    t.vArm(3, 3);
    int iFired = 0;
    uint32_t dwLast = 0;
    for (int i = 0; i < 100; ++i) {
        m_pHost->m_clock.m_dwTick += 500;
        if (bTimedRepeatDue(t, 3)) {
            ++iFired;
            if (dwLast) {
                EXPECT_GE(m_pHost->m_clock.m_dwTick - dwLast, 2000u);
            }
            dwLast = m_pHost->m_clock.m_dwTick;
        }
    }
    EXPECT_EQ(iFired, 4);
    EXPECT_FALSE(bTimedRepeatDue(t, 10)) << "the slot count is out of range";
    // Armed before the counter wraps: due only once it passed next.
    m_pHost->m_clock.m_dwTick = 0xFFFFFFFFu - 500;
    t.vArm(0, 0);
    m_pHost->m_clock.m_dwTick = 1000;
    EXPECT_FALSE(bTimedRepeatDue(t, 0));
    m_pHost->m_clock.m_dwTick = 1600;
    EXPECT_TRUE(bTimedRepeatDue(t, 0));
}

TEST(RocDateEntry, DigitsGiveDaysAndBadDatesNone) {
    struct T_Case {
        const char* psz;
        int iYear, iMonth, iDay;   // 0: not a date
    };
    const T_Case kCases[] = {{"1151217", 2026, 12, 17}, {"991231", 2010, 12, 31}, {"1130229", 2024, 2, 29},
                             {"1140229", 0, 0, 0},      {"1151301", 0, 0, 0},      {"0591231", 0, 0, 0},
                             {"1270101", 0, 0, 0},      {"1150100", 0, 0, 0},      {"1234", 0, 0, 0}};
    for (const T_Case& c : kCases)
        EXPECT_EQ(iRocDigitsToDay(c.psz), c.iYear ? N_Frame::iDayFromCivil(c.iYear, c.iMonth, c.iDay) : -1) << c.psz;
}

// ---------------------------------------------------------------- the whole loop and its pictures

class LedgerScreenPictureTest : public LedgerScreenTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        m_pszMonitors = std::string(GetParam()) == "800x600" ? "1024x768" : "1280x1024";
        LedgerScreenTest::SetUp();
        ASSERT_EQ(std::to_string(iGetScreenWidth()) + "x" + std::to_string(iGetScreenHeight()), GetParam());
    }
};

TEST_P(LedgerScreenPictureTest, PagesDrawTheirRowsAndTotals) {
    C_StockLedger& l = *m_pLedger;
    rPut(0, 0, 2330, 0, 50000, 2);
    rPut(1, 1, 6488, 2, 42000, 1);
    T_TradeRow& t = rPut(2, 0, 1101, 3, 4000, 3);
    t.r.iTargetPrice = 3500;
    m_mPrice = {{"2330", 51500}, {"6488", 41000}, {"1101", 3950}};
    vPage(0);
    EXPECT_EQ(sRowText(0, 26, 6, 14), "台積電");
    EXPECT_EQ(sRowText(3, 26, 6, 7), "未  定");
    vSnapshot(std::string("ledger-page0-") + GetParam());
    if (std::string(GetParam()) == "800x600") {
        for (int i = 0; i < 9; ++i) l.iOnKey(KEY_RIGHT);
        vSnapshot("ledger-page0-half2-800x600");
    }
    vPage(5);
    EXPECT_EQ(sRowText(2, 10, 6, 14), "台泥");
    vSnapshot(std::string("ledger-page5-") + GetParam());
    vPage(6);
    vSnapshot(std::string("ledger-page6-") + GetParam());
    // The whole loop: the page menu, a key and ESC.
    vKeys({'A', KEY_TAB, KEY_ESC});
    EXPECT_EQ(l.iRun(), 0);
    EXPECT_EQ(l.m_iPage, 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, LedgerScreenPictureTest, ::testing::Values("1024x768", "800x600"),
                         [](const auto& i) { return std::string(i.param) == "800x600" ? "Narrow" : "Wide"; });

}  // namespace
