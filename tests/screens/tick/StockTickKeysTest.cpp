// The stock tick screen's keys, menus and linkage, its quote block and
// stock name, and the stock information list ('Z').
#include "support/TypedCodeFakes.h"
#include "support/TypedCodeCases.h"
#include "support/TickTestFixture.h"

#include "decode/NameTableWriter.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "display/InputQueue.h"
#include "display/MessageBoxes.h"
#include "foundation/KeyCode.h"
#include "foundation/Channel.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetRow.h"
#include "foundation/ScreenSetting.h"
#include "screens/tick/StockInfoPanel.h"
#include "shell/LinkTexts.h"
#include "shell/SystemConfig.h"

#include "frame/MainMenu.h"
#include "platform/Big5.h"

#include <fstream>
#include <regex>

using namespace ticktest;

namespace {

// Shared by the key, menu, linkage and quote tests. pDrawn() draws the frame and then the data, so
// keys and mouse clicks meet a screen whose layout fields are already filled in.
class StockTickKeyTest : public C_TickScreenTest {
protected:
    std::unique_ptr<C_StockTickScreen> pDrawn() {
        auto p = pScreen();
        p->vDrawScreenFrame();
        p->vUpdateTickScreen(true, false);
        return p;
    }
    uint8_t By(const C_StockTickScreen& s, int i) const { return s.m_abState[static_cast<size_t>(i)]; }
};

// Keys that cycle a state byte and what each press answers.
struct T_CycleCase {
    const char* pszName;
    int32_t iKey;
    int iByte;
    // A list is one full cycle, so its last entry is the value the byte started from: the strips
    // start at 15 and go 12, 10, 8, 15.
    std::vector<int> vValues;  // the byte after each press
    int32_t iResult;
};

// Because a case ends on its starting value, the next screen starts from the same bytes even if
// the state was saved in between. That is why 'e' can expect 1, 2, 0 again after 'E'.
TEST_F(StockTickKeyTest, CyclingKeysStepTheirStateBytes) {
    const T_CycleCase aCases[] = {
        {"L: the frame strips", 'L', T_StockTickState::kStripMode, {12, 10, 8, 15}, 145},
        {"E: the order-size view", 'E', T_StockTickState::kOrderView, {1, 2, 0}, -1},
        {"e as E", 'e', T_StockTickState::kOrderView, {1, 2, 0}, -1},
        {"\\: the annotation", '\\', T_StockTickState::kAnnotation, {2, 0, 1}, -1},
        {"W: the overlay", 'W', T_StockTickState::kOverlay, {2, 3, 0, 1}, -1},
    };
    for (const T_CycleCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        auto p = pDrawn();
        std::vector<int> v;
        for (size_t i = 0; i < c.vValues.size(); ++i) {
            // The result is checked at each press: 'L' answers 145, the redraw code, while the
            // other keys answer -1 and stay on the screen.
            EXPECT_EQ(c.iResult, p->iHandleKey(c.iKey));
            v.push_back(By(*p, c.iByte));
        }
        EXPECT_EQ(c.vValues, v);
    }
}

struct T_JumpCase {
    const char* pszName;
    int32_t iKey;
    int32_t iResult;
};

TEST_F(StockTickKeyTest, JumpKeysAnswerTheirScreens) {
    // Answers are the codes of the screens to go to, and -1 means that nothing is left. Function
    // keys count up from KEY_F1, so F5 is KEY_F1 + 4.
    const T_JumpCase aCases[] = {
        {"ENTER", KEY_ENTER, 146},      {"SPACE", KEY_SPACE, 146},   {"F2", KEY_F1 + 1, 142},
        {"F5", KEY_F1 + 4, 147},        {"F6", KEY_F1 + 5, 148},     {"F7", KEY_F1 + 6, 150},
        {"F8", KEY_F1 + 7, 172},        {"F9", KEY_F1 + 8, 173},     {"C_F5", 660, 351},
        {"C_F6", 661, 174},             {"C_F10", 665, 491},         {"C_F11", 666, 280},
        {"A_F7", 1174, 153},            {"borrowed-stock ticks", 61187, 165},
        {"closing", KEY_CLOSING, 101},  {"redraw", KEY_REDRAW, 145}, {"ESC", KEY_ESC, 144},
        {"no key", 0, -1},
        // Trade-report keys stay without trade reports.
        {"T without trade reports", 'T', -1},
    };
    auto p = pDrawn();
    for (const T_JumpCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(c.iResult, p->iHandleKey(c.iKey));
    }
}

TEST_F(StockTickKeyTest, EscReturnsToTheScreenTheStockCameFrom) {
    auto p = pDrawn();
    // The flag and the return value are both set, and ESC then answers 157.
    m_nav.m_iViaCQ = 1;
    m_nav.rClassQuoReturn() = 1;
    EXPECT_EQ(157, p->iHandleKey(KEY_ESC));
    // With the flag cleared ESC answers 144 again, the same as on a screen that was reached
    // directly.
    m_nav.m_iViaCQ = 0;
    EXPECT_EQ(144, p->iHandleKey(KEY_ESC));
    m_nav.rFundamentalsReturn() = 1;
    EXPECT_EQ(272, p->iHandleKey(KEY_ESC));
}

TEST_F(StockTickKeyTest, LinkGroupKeysAreStoredInTheWindowsSettings) {
    auto p = pDrawn();
    // Loads the group into a newly made screen, so the value comes from the stored settings and
    // not from the member of the screen under test.
    auto iStored = [&]() {
        auto q = pScreen();
        q->vLoadLinkGroup();
        return q->m_iLinkGroup;
    };
    for (int g = 0; g <= 9; ++g) {
        SCOPED_TRACE(g);
        // The keys run on from 50544 for group 0 to 50553 for group 9. The one just before them,
        // 50543, switches the linkage off, which is stored as -1.
        EXPECT_EQ(-1, p->iHandleKey(g == 9 ? 50553 : 50544 + g));
        EXPECT_EQ(g, p->m_iLinkGroup);
        EXPECT_EQ(g, iStored());
    }
    EXPECT_EQ(-1, p->iHandleKey(50543));  // HIDE_KEY_LF: off
    EXPECT_EQ(-1, iStored());
    // A stored group outside -1..9 reads as 0.
    p->m_iLinkGroup = 12;
    // Saving corrects the member as well: 12 is out of range and becomes 0 on the screen itself.
    p->vSaveLinkGroup();
    EXPECT_EQ(0, p->m_iLinkGroup);
    // Now 12 is put into the stored table directly, past vSaveLinkGroup(), so that loading has to
    // do the range check on its own.
    C_DataSet set;
    ASSERT_TRUE(C_ScreenSetting::bLoadSetting(set));
    C_DataSetTable* t = set.pFindTable("連動機制");
    ASSERT_NE(nullptr, t);
    for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r)
        if (r.tGetCell("名稱").sGetString() == "連動") r.tGetCell("Data").vSetInt32(12);
    ASSERT_TRUE(C_ScreenSetting::bSaveSetting(set));
    EXPECT_EQ(0, iStored());
}

TEST_F(StockTickKeyTest, MenusOfferTheLinkItemOfTheGroupAndHotKeysFollowTheirKeys) {
    auto p = pDrawn();
    for (bool bFull : {true, false}) {
        // Off, the lowest group and one in the middle. Group 0 is a real group, so it must offer
        // the closing item just as 5 does.
        for (int32_t g : {-1, 0, 5}) {
            SCOPED_TRACE(std::string(bFull ? "full" : "flat") + " group " + std::to_string(g));
            p->m_iLinkGroup = g;
            std::string s;
            p->vBuildPopupMenuText(s, bFull);
            EXPECT_EQ(0u, s.find("<Menu>"));
            // "</Menu>" has seven characters, so it must start seven before the end, with nothing
            // after it.
            EXPECT_EQ(s.size() - 7, s.rfind("</Menu>"));
            const bool bOpen = s.find("<Item Return='HIDE_KEY_L0'\tHotKey=''>開啟連動視窗</Item>") != std::string::npos;
            const bool bClose = s.find("<Item Return='HIDE_KEY_LF'\tHotKey=''>關閉連動視窗</Item>") != std::string::npos;
            // Exactly one of the two items may be there, depending on whether a group is set.
            EXPECT_EQ(g == -1, bOpen);
            EXPECT_EQ(g != -1, bClose);
            // Each hot key is its key's name, but for the arrows and the hidden keys.
            const std::regex re("<Item Return='([^']*)'\tHotKey='([^']*)'>");
            // Counts the items found. The check after the loop needs more than 30 of them, since a
            // pattern that matched nothing would let the loop pass without comparing anything.
            int n = 0;
            for (auto it = std::sregex_iterator(s.begin(), s.end(), re); it != std::sregex_iterator(); ++it, ++n) {
                const std::string sKey = (*it)[1], sHot = (*it)[2];
                std::string sWant = sKey;
                // rfind with position 0 tests for the prefix alone. Hidden keys have no key the
                // user could press, so their hot key text is empty.
                if (sKey.rfind("HIDE_KEY_", 0) == 0) sWant = "";
                else if (sKey == "LEFT") sWant = "←";
                else if (sKey == "RIGHT") sWant = "→";
                else if (sKey == "S_LEFT") sWant = "S_←";
                else if (sKey == "S_RIGHT") sWant = "S_→";
                EXPECT_EQ(sWant, sHot) << sKey;
            }
            EXPECT_GT(n, 30);
        }
    }
    // F1 runs the full menu at width 0, the right button the flat one at 16.
    m_svc.m_vMenus.clear();
    // The fake service records the menu text and width and reports no choice, so the key answers
    // -1.
    EXPECT_EQ(-1, p->iHandleKey(KEY_F1));
    EXPECT_EQ(-1, p->iHandleKey(MOUSE_RBUTTON_DOWN));
    ASSERT_EQ(2u, m_svc.m_vMenus.size());
    EXPECT_EQ((std::vector<int>{0, 16}), m_svc.m_vMenuWidths);
    // The submenu is in the full menu and missing from the flat one, which shows that the two keys
    // ran different texts and not just different widths.
    EXPECT_NE(std::string::npos, m_svc.m_vMenus[0].find("<Item SubMenu='產品交流'"));
    EXPECT_EQ(std::string::npos, m_svc.m_vMenus[1].find("<Item SubMenu='產品交流'"));
}

// The menus byte for byte against golden texts written from the menu
// lists (UTF-8, one element a line; "@LAYOUT@" stands for the layout
// submenu, which follows the installed scenarios).
std::string sGoldenMenu(const char* pszFile) {
    std::ifstream f(std::string(TQ_TEST_DATA_DIR "/") + pszFile);
    // A missing file is reported by its name, since the empty golden text alone would look like a
    // wrong menu.
    EXPECT_TRUE(f) << pszFile;
    std::string sLayout, sGolden, sLine;
    // The layout part comes from the program and goes in unchanged. The other lines are read as
    // UTF-8 and turned into Big5, the encoding of the menu text. getline drops the line ends, so
    // the elements join without breaks.
    N_Frame::vAppendLayoutMenu(sLayout);
    while (std::getline(f, sLine)) sGolden += sLine == "@LAYOUT@" ? sLayout : N_Platform::sUtf8ToBig5(sLine);
    return sGolden;
}

// 2330 with or without a stock-option row on it in the name table.
void vInstallOptionNames(bool bWithOption) {
    C_NameTableWriter w;
    // Category rows 0 to 2 name the kinds 0, 1 and 7.
    w.vAddHeader({0, 2, 0, 0, 0, 0, 0, 0});
    std::vector<T_StockNameRecord> v = {C_NameTableWriter::tStock(0, 2330, "2330", "台積電")};
    if (bWithOption) {
        // The option has kind 7 and a code of its own, CDF. What ties it to the stock is the link
        // pair: kind 0, code 2330.
        T_StockNameRecord r = C_NameTableWriter::tStock(7, 1, "CDF", "台積電選");
        r.byLinkKind = 0;
        r.wLinkCode = 2330;
        v.push_back(r);
    }
    w.vAddStocks(v);
    std::vector<std::vector<int32_t>> vMembers;
    // One list for each stock row, in the same order, holding the category rows it belongs to.
    // Kind 7 is described by category row 2, so the kind cannot serve as the row number there;
    // kind 0 can.
    for (const T_StockNameRecord& r : v) vMembers.push_back({r.byKind == 7 ? 2 : r.byKind});
    w.vAddCategoryBits(vMembers, 4);
    w.vAddCategories({C_NameTableWriter::tCategory(0, "上市", "", "0"), C_NameTableWriter::tCategory(1, "櫃檯", "", "1"),
                      C_NameTableWriter::tCategory(2, "選擇權", "", "7")});
    const std::vector<uint8_t> a = w.aImage();
    auto p = std::make_unique<C_StockNameTable>();
    // A failed ASSERT leaves just this function, and the caller goes on. No table is installed in
    // that case.
    ASSERT_TRUE(p->bLoadImage(a.data(), int64_t(a.size()), 8));
    // Ownership goes to the installed table, hence release(). vFreeNameTables() ends its life, and
    // callers have to run it.
    vInstallStockNameTable(p.release());
}

TEST_F(StockTickKeyTest, MenusEqualTheirGoldenBytes) {
    struct T_Case {
        bool bFull;
        int32_t iLinkGroup;
        bool bOptions;
        const char* pszFile;
    };
    const T_Case aCases[] = {
        {true, -1, false, "stick_menu_full_unlinked.txt"},
        {true, 3, true, "stick_menu_full_linked_options.txt"},
        {false, -1, true, "stick_menu_flat_unlinked.txt"},
        {false, 0, false, "stick_menu_flat_linked.txt"},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszFile);
        // The name table has to be in place before the menu text is built, because the option
        // items depend on it.
        vInstallOptionNames(c.bOptions);
        auto p = pDrawn();
        p->m_iLinkGroup = c.iLinkGroup;
        std::string s;
        p->vBuildPopupMenuText(s, c.bFull);
        const std::string sGolden = sGoldenMenu(c.pszFile);
        // Compared as UTF-8 first so that a failure prints readable text. The second check is on
        // the raw bytes, as the conversion could make different bytes look alike.
        EXPECT_EQ(N_Platform::sBig5ToUtf8(s), N_Platform::sBig5ToUtf8(sGolden));
        EXPECT_TRUE(s == sGolden) << "the bytes differ";
        // Freed in each round so that the option row of one case cannot reach the next.
        vFreeNameTables();
    }
}

TEST_F(StockTickKeyTest, ALeftClickCyclesThePanelOnlyInsideIt) {
    m_svc.m_bOldStyle = true;
    auto p = pDrawn();
    // Five pixels left of the panel at a height inside it, so that x alone decides: the click must
    // leave the byte at 0.
    p->m_iMouseX = p->m_iRightLeft - 5;
    p->m_iMouseY = p->m_iPanelTop + 20;
    EXPECT_EQ(-1, p->iHandleKey(MOUSE_LBUTTON_DOWN));
    EXPECT_EQ(0, By(*p, T_StockTickState::kLowerPanel));
    // The same height, now 20 pixels inside the panel, and the click moves the byte on to 1.
    p->m_iMouseX = p->m_iRightLeft + 20;
    EXPECT_EQ(-1, p->iHandleKey(MOUSE_LBUTTON_DOWN));
    EXPECT_EQ(1, By(*p, T_StockTickState::kLowerPanel));
    // A double click elsewhere (not on the frame strips or the logo) opens the day chart.
    p->m_iMouseX = p->m_iChartLeft + 30;
    p->m_iMouseY = p->m_iChartTop + 30;
    EXPECT_EQ(172, p->iHandleKey(MOUSE_LBUTTON_DBLCLK));
    // Inside the panel a double click does not open the day chart; it answers -1.
    p->m_iMouseX = p->m_iRightLeft + 20;
    p->m_iMouseY = p->m_iPanelTop + 20;
    EXPECT_EQ(-1, p->iHandleKey(MOUSE_LBUTTON_DBLCLK));
}

// A typed stock opens its tick screen; a number that names no stock, such
// as a user-sector number, opens no screen and leaves the stock as it was.
TEST_F(StockTickKeyTest, TypedCodesOpenTheTypedStocksTickScreenAndNothingElse) {
    // Stands for a code list in which 2317 is the one known stock. It has to live as long as the
    // typing goes on.
    typedtest::C_OneTypedStock codes("2317", 2317);
    auto p = pDrawn();
    for (const typedtest::T_TypedCase& c : typedtest::kTickScreenCases) {
        SCOPED_TRACE(c.pszTyped);
        // The screen and the current stock carry over from case to case, so the stock to compare
        // with is read anew before typing.
        const uint16_t wBefore = m_nav.m_CurStock.tKey.wCode();
        EXPECT_EQ(c.iResult, typedtest::iTypeCode(*m_pHost, c.pszTyped, [&](int32_t k) { return p->iHandleKey(k); }));
        // A wStockAfter of 0 means that the current stock must not have changed; other values are
        // the code it must have changed to.
        EXPECT_EQ(c.wStockAfter ? c.wStockAfter : wBefore, m_nav.m_CurStock.tKey.wCode());
    }
}

TEST_F(StockTickKeyTest, ChoosingAStockMakesItCurrent) {
    auto p = pDrawn();
    // m_bChoose is not yet set, so the choice counts as cancelled and the screen stays. With it
    // set, choosing answers 145 and shows this screen for the new stock.
    EXPECT_EQ(-1, p->iHandleKey('?'));  // cancelled
    m_svc.m_bChoose = true;
    m_svc.m_tChosen.tKey = tKey(0, 2603);
    m_svc.m_tChosen.iRow = m_svc.m_tChosen.iCurrentRow = 4;
    EXPECT_EQ(145, p->iHandleKey('/'));
    EXPECT_EQ(2603, m_nav.m_CurStock.tKey.wCode());
}

TEST_F(StockTickKeyTest, TheInformationListLeadsWhereItsLineSays) {
    struct T_Case {
        const char* pszName;
        int32_t iAnswer;
        int32_t iResult;
        int32_t iListType;  // -1: the list stays
    };
    // The answer of the list decides: 14 leads to screen 144 with list type 14, and 144 to the
    // same screen with list type 6. 155, 142 and 145 are passed on as they are, while -1 and 64536
    // both end as -1.
    const T_Case aCases[] = {
        {"nothing", -1, -1, -1},     {"ESC", 64536, -1, -1},        {"具有", 14, 144, 14},
        {"a category", 144, 144, 6}, {"related warrants", 155, 155, -1}, {"the index", 142, 142, -1},
        {"another stock", 145, 145, -1},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // Back to type 1 so that a type left by the case before cannot be taken for this one's
        // result.
        m_nav.iSetListType(1);
        auto p = pDrawn();
        m_svc.m_iInfoResult = c.iAnswer;
        m_svc.m_iInfoCategory = 9;
        // A stock is offered in each case, but it is checked in the 145 case, the answer that
        // stands for another stock.
        m_svc.m_tChosen.tKey = tKey(0, 1101);
        m_svc.m_tChosen.iRow = m_svc.m_tChosen.iCurrentRow = 1;
        EXPECT_EQ(c.iResult, p->iHandleKey('Z'));
        if (c.iListType >= 0) {
            EXPECT_EQ(c.iListType, m_nav.rActive().m_iListType);
            EXPECT_EQ(9, m_nav.rActive().m_iCategory);
        }
        if (c.iAnswer == 145) {
            EXPECT_EQ(1101, m_nav.m_CurStock.tKey.wCode());
        }
    }
}

// ---- linkage --------------------------------------------------------------------

TEST_F(StockTickKeyTest, LinkageMessagesMoveTheScreenOnlyToAnotherValidCommodity) {
    T_CommodityLocator tOther;
    tOther.tKey = tKey(0, 2603);
    tOther.iRow = tOther.iCurrentRow = 4;
    // The fake resolves these two texts to commodities. 2603 is another stock and 2330 the one
    // already shown, which must not cause a move.
    m_svc.m_mLinkTexts["T2603"] = tOther;
    m_svc.m_mLinkTexts["T2330"] = m_tStock;
    // 464 is the one known id, so the message with 464 leads to screen 492 and the one with 465 is
    // refused.
    m_svc.m_setLinkIds = {464};
    struct T_Case {
        const char* pszMessage;
        int32_t iResult;
    };
    const T_Case aCases[] = {
        {"走勢畫面,145,T2603", 145},
        {"走勢畫面,145,T2330", -1},   // the stock already shown
        {"走勢畫面,abc,T2603", -1},   // not a screen code
        {"走勢畫面,0,T2603", -1},
        {"走勢畫面,145,TFFFF", -1},   // not a valid commodity
        {"技術分析,T2603", -1},
        {"走勢畫面,145", -1},
        {"走勢畫面,492,464,US01", 492},
        {"走勢畫面,492,465,US02", -1},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszMessage);
        // An accepted message changes the current stock or id, so both are put back before each
        // case.
        m_nav.m_CurStock = m_tStock;
        m_nav.vSetCurId(T_IdText(0, ""));
        auto p = pDrawn();
        // Cleared first, because the mark has to be 1 afterwards for refused messages too.
        m_nav.rLinkageMark() = 0;
        EXPECT_EQ(c.iResult, p->iTakeLinkageMessage(c.pszMessage));
        EXPECT_EQ(1, m_nav.rLinkageMark());
        EXPECT_TRUE(p->m_vTokens.empty());
        // Just an answer of 145 changes the stock. The 492 message goes by id and leaves 2330 in
        // place.
        EXPECT_EQ(c.iResult == 145 ? 2603 : 2330, m_nav.m_CurStock.tKey.wCode());
    }
}

TEST_F(StockTickKeyTest, TheBroadcastIsKeptAsTheLastChartLinkText) {
    // The last link texts outlive a screen, so they are emptied to keep earlier tests out of the
    // checks below.
    N_Shell::vResetLastLinkTexts();
    auto p = pDrawn();
    N_System::N_Channel::C_Channel listener;
    // The listener has to be open before the broadcast for the message to reach it.
    ASSERT_GE(listener.iOpenListener("連動機制#00"), 0);
    // Without screen linkage nothing is sent.
    g_tConfig.bQuoControl = false;
    p->vBroadcastLinkage();
    EXPECT_FALSE(listener.bHasMessage());
    EXPECT_EQ("", N_Shell::sLastLinkText(N_Shell::kLinkChart, 0));
    g_tConfig.bQuoControl = true;
    m_nav.rLinkageMark() = 1;
    p->vBroadcastLinkage();
    // The setting is global. It goes back before the next ASSERT, which could end the test early.
    g_tConfig.bQuoControl = false;
    ASSERT_TRUE(listener.bHasMessage());
    const unsigned char* pData = nullptr;
    int n = 0;
    ASSERT_TRUE(listener.bFront(pData, n));
    // Built from the length and not as a C string, so the closing zero byte that is part of the
    // message stays visible to the comparison.
    const std::string sSent(reinterpret_cast<const char*>(pData), static_cast<size_t>(n));
    // The message carries a closing zero; the text kept for later does not.
    EXPECT_EQ("技術分析," + T_StockInfoKeys::sKeyText(m_tStock.tKey) + '\0', sSent);
    EXPECT_EQ("技術分析," + T_StockInfoKeys::sKeyText(m_tStock.tKey), N_Shell::sLastLinkText(N_Shell::kLinkChart, 0));
    EXPECT_EQ(0, m_nav.rLinkageMark());
    // The broadcast is kept under the chart link alone; the slot for the tick link stays empty.
    EXPECT_EQ("", N_Shell::sLastLinkText(N_Shell::kLinkTick, 0));
}

// ---- quote block and name -------------------------------------------------------------

TEST_F(StockTickKeyTest, StatusMarksTakeTheBidAskAndDealCells) {
    // Real bid, ask and deal prices are set, so a cell without a mark has something to show.
    m_svc.m_bStatus = true;
    m_svc.m_tRecord.lBid = 49900;
    m_svc.m_tRecord.lAsk = 50000;
    m_svc.m_tStatus.iPrice = 50000;
    // The colour of the mark in each cell, 0 for an empty cell, -1 for the price.
    struct T_Case {
        const char* pszName;
        int32_t iHalt, iTrend, iTrial;
        int iBid, iAsk, iDeal;
    };
    // A halt or resume puts its mark in the bid cell and leaves the other two prices. A single
    // trend puts its mark on one side and empties the other. Both trends together go to the deal
    // cell, unless trial matching is on, when the prices stay.
    const T_Case aCases[] = {
        {"halted", 1, 0, 0, 10, -1, -1},
        {"resumed", 2, 0, 0, 10, -1, -1},
        {"rising", 0, 1, 0, 12, 0, -1},
        {"falling", 0, 2, 0, 0, 11, -1},
        {"both", 0, 3, 0, -1, -1, 10},
        {"both while trial matching", 0, 3, 1, -1, -1, -1},
        {"plain", 0, 0, 0, -1, -1, -1},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        m_svc.m_tStatus.iHalt = c.iHalt;
        m_svc.m_tStatus.iTrend = c.iTrend;
        m_svc.m_tStatus.iTrial = c.iTrial;
        auto p = pDrawn();
        const int F = p->m_iF;
        const int x0 = p->m_iQuoteLeft + 2 * F, y0 = p->m_iQuoteRowY;
        // Counts the pixels of a cell, two full characters wide, in colours 1 to 15. Colour 0 is
        // the background and is left out, so 0 means an empty cell.
        auto iAll = [&](int x) {
            int n = 0;
            for (int iColour = 1; iColour < 16; ++iColour) n += iCount(x, y0, x + 2 * F - 1, y0 + F - 1, iColour);
            return n;
        };
        int iCell = 0;
        for (int iWant : {c.iBid, c.iAsk, c.iDeal}) {
            // Raises iCell as well, so the numbers in the failure messages start at 1.
            const int x = x0 + p->m_iQuotePitch * iCell++;
            if (iWant == 0) {
                EXPECT_EQ(0, iAll(x)) << iCell;
                continue;
            }
            EXPECT_GT(iAll(x), 0) << iCell;
            if (iWant > 0) {
                // A mark has a single colour, so the pixels in that colour must be all the pixels
                // of the cell.
                EXPECT_EQ(iAll(x), iCount(x, y0, x + 2 * F - 1, y0 + F - 1, iWant)) << iCell;
            } else {
                EXPECT_NE(iAll(x), iCount(x, y0, x + 2 * F - 1, y0 + F - 1, 10)) << iCell << ": a price, not a mark";
            }
        }
    }
}

TEST_F(StockTickKeyTest, LimitCellsStayEmptyForTheNoLimitValues) {
    m_svc.m_tRecord.lUpLimit = 999500;
    m_svc.m_tRecord.lDownLimit = 1;
    auto p = pDrawn();
    const int F = p->m_iF;
    // Two rows below the first row of the quote block; the first two columns there are the limit
    // cells.
    const int x0 = p->m_iQuoteLeft + 2 * F, y = p->m_iQuoteRowY + 2 * F;
    for (int c = 0; c < 2; ++c) {
        int n = 0;
        const int x = x0 + p->m_iQuotePitch * c;
        for (int iColour = 1; iColour < 16; ++iColour) n += iCount(x, y, x + 2 * F - 1, y + F - 1, iColour);
        EXPECT_EQ(0, n) << "cell " << c;
    }
}

// The value is written with at least four digits, and the last two become compact digits with the
// code 0x10 plus the digit: 1234 gives "12", 0x13, 0x14. A leading 0 turns blank. -50 is "-050",
// so it ends in 0x15, 0x10.
TEST(StockTickPE, TextOfThePECell) {
    const std::pair<int32_t, const char*> aCases[] = {
        {1234, "12\x13\x14"},   // 12.34
        {567, " 5\x16\x17"},    // "0567": the leading 0 a blank
        {5, " 0\x10\x15"},      // "0005"
        {12345, "123\x14"},      // cut to four characters
        {-50, "-0\x15\x10"},
    };
    for (auto [iPE, pszWant] : aCases) EXPECT_EQ(pszWant, sPEText(iPE)) << iPE;
}

// 本益 (column 3, row 2) shows the newest of the last two other-data
// records whose PE is not 0; none such leaves the cell empty.
TEST_F(StockTickKeyTest, ThePECellTakesTheNewestRecordWithAPE) {
    struct T_Case {
        // Oldest first, so the last entry is the newest: of 1500 and 1234 the cell shows 1234, and
        // when the newest is 0 the one before it is taken.
        std::vector<int32_t> vPE;
        const char* pszWant;  // null: nothing written
    };
    const T_Case aCases[] = {
        {{1500, 1234}, "12\x13\x14"},
        {{1234, 0}, "12\x13\x14"},
        {{0, 0}, nullptr},
        {{}, nullptr},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.vPE.size());
        m_svc.m_vPE = c.vPE;
        auto p = pDrawn();
        const int F = p->m_iF;
        const int x = p->m_iQuoteLeft + 2 * F + p->m_iQuotePitch * 3, y = p->m_iQuoteRowY + 2 * F;
        if (c.pszWant) {
            // A compact digit advances one pixel less than half the font, so
            // the last glyph's first column holds the one before's last.
            const std::string sWant = c.pszWant;
            EXPECT_EQ(sWant.substr(0, 3), sReadText(x, y, 3, F, 15));
            // Read by itself, one pixel to the left of the regular character grid. With F = 16 it
            // starts 23 pixels into the cell, not 24.
            const std::string sLast = sReadText(x + 3 * (F / 2) - 1, y, 1, F, 15);
            ASSERT_EQ(1u, sLast.size());
            EXPECT_EQ(sWant[3], sLast[0] & 0x7F);
        } else {
            int n = 0;
            // Nothing may be written, so colours 1 to 15 must all be missing from the cell.
            for (int iColour = 1; iColour < 16; ++iColour) n += iCount(x, y, x + 2 * F - 1, y + F - 1, iColour);
            EXPECT_EQ(0, n);
        }
    }
}

TEST_F(StockTickKeyTest, LongNamesScrollInTheMarqueeShortOnesStayInPlace) {
    m_svc.m_bStatus = true;
    m_svc.m_bNameFlagged = true;  // palette colour 5
    // Eight and nine characters, the two sides of the length at which the name starts to scroll.
    for (const char* pszName : {"12345678", "123456789"}) {
        SCOPED_TRACE(pszName);
        m_svc.m_sName = pszName;
        auto p = pDrawn();
        const bool bLong = std::strlen(pszName) >= 9;
        EXPECT_EQ(bLong, p->m_bMarqueeActive);
        if (!bLong) {
            // A short name stands still, so it can be read at its fixed place, seven half-width
            // cells from the left edge.
            EXPECT_EQ(pszName, sReadText((p->m_iF / 2) * 7, 0, 8, p->m_iF, 5));
        }
    }
}

TEST_F(StockTickKeyTest, BigPricesAndFourDecimalsUseTheSmallFont) {
    struct T_Case {
        int32_t iDecimals, iPrice;
        bool bSmall;
    };
    // With 0 or 2 decimals the small font starts at 1000000, and 999999 still fits the normal one.
    // Four decimals need it even at 100, while 1 and 3 decimals keep the normal font at 5000000.
    const T_Case aCases[] = {{2, 999999, false}, {2, 1000000, true}, {0, 1000000, true},
                             {4, 100, true},     {3, 5000000, false}, {1, 5000000, false}};
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.iDecimals << " decimals, " << c.iPrice);
        m_svc.m_iDecimals = c.iDecimals;
        m_svc.m_tRecord.lPrice = c.iPrice;
        auto p = pScreen();
        EXPECT_EQ(c.bSmall, p->bSmallPriceFont());
    }
}

// ---- the stock information list ---------------------------------------------------------

class StockInfoListTest : public C_TickScreenTest {
protected:
    // The base fixture goes first, then a name table with one stock, two warrants on it and the
    // index. TearDown() undoes this in reverse order.
    void SetUp() override {
        C_TickScreenTest::SetUp();
        C_NameTableWriter w;
        w.vAddHeader({0, 1, 0, 0, 0, 0, 0, 0});
        // Rows: 0 台積電 (kind 0), 1 a warrant on it, 2 another warrant, 3 the index 1000.
        w.vAddStocks({C_NameTableWriter::tStock(0, 2330, "2330", "台積電"),
                      C_NameTableWriter::tStock(2, 30001, "030001", "台積甲購01"),
                      C_NameTableWriter::tStock(2, 30002, "030002", "台積乙購02"),
                      C_NameTableWriter::tStock(0, 1000, "1000", "加權指數")});
        // One list for each stock row: 2330 is in category rows 0 and 1, the two warrants in 2,
        // the index in 0.
        w.vAddCategoryBits({{0, 1}, {2}, {2}, {0}}, 4);
        w.vAddCategories({C_NameTableWriter::tCategory(0, "上市", "", "0"),
                          C_NameTableWriter::tCategory(1, "半導體", "0153", "01"),
                          C_NameTableWriter::tCategory(2, "權證", "", "2")});
        // A pair is the warrant's row followed by the row of its stock, so both warrants point to
        // row 0.
        w.vAddWarrantPairs({{1, 0}, {2, 0}});
        const std::vector<uint8_t> a = w.aImage();
        auto p = std::make_unique<C_StockNameTable>();
        ASSERT_TRUE(p->bLoadImage(a.data(), int64_t(a.size()), 8));
        vInstallStockNameTable(p.release());
    }
    void TearDown() override {
        vFreeNameTables();
        C_TickScreenTest::TearDown();
    }
    // Finds the first line that contains the text, or null. The pointer goes into the list's own
    // storage, so it holds as long as the list is neither changed nor destroyed.
    const T_StockInfoLine* pLine(const T_StockInfoList& t, const std::string& sPart) {
        for (const T_StockInfoLine& l : t.vLines)
            if (l.sText.find(sPart) != std::string::npos) return &l;
        return nullptr;
    }
};

TEST_F(StockInfoListTest, AStockListsItsSectorsAndTheHeadingToItsWarrants) {
    T_StockInfoList t;
    ASSERT_TRUE(bBuildStockInfoLines(2330, 0, t));
    ASSERT_GE(t.vLines.size(), 3u);
    EXPECT_EQ("2330 台積電 上市", t.vLines[0].sText);
    // No unit and currency lines without unit data.
    EXPECT_EQ(nullptr, pLine(t, "股數單位"));
    EXPECT_EQ(nullptr, pLine(t, "幣別"));
    const T_StockInfoLine* pSector = pLine(t, "半導體");
    ASSERT_NE(nullptr, pSector);
    // The return text is the sector's number from the category table; the choice further down
    // turns it into the category row.
    EXPECT_EQ("0153", pSector->sReturn);
    const T_StockInfoLine* pHead = pLine(t, "==相關權證==");
    ASSERT_NE(nullptr, pHead);
    // The warrants get no line of their own; their keys are still kept
    // for the related-warrants screen the heading leads to.
    EXPECT_EQ(nullptr, pLine(t, "台積甲購01"));
    EXPECT_EQ(nullptr, pLine(t, "台積乙購02"));
    for (const T_StockInfoLine& l : t.vLines) EXPECT_NE(T_StockInfoLine::kStock, l.byType) << l.sText;
    ASSERT_EQ(2u, t.vWarrantKeys.size());
    EXPECT_EQ(30001, t.vWarrantKeys[0].wCode());
    EXPECT_EQ(30002, t.vWarrantKeys[1].wCode());

    // What each line leads to.
    T_CommodityLocator tChosen;
    int32_t iCategory = -1;
    EXPECT_EQ(144, iStockInfoChoice(*pSector, tChosen, iCategory));
    EXPECT_EQ(1, iCategory);  // the sector's category row
    // The heading opens the related-warrants screen, which works from the keys kept above.
    EXPECT_EQ(155, iStockInfoChoice(*pHead, tChosen, iCategory));
    // Built by hand, as the list of 2330 has no line for the index. A stock line for 1000 leads to
    // the index screen 142 and not to a tick screen.
    T_StockInfoLine tIndex;
    tIndex.byType = T_StockInfoLine::kStock;
    tIndex.sReturn = "1000";
    EXPECT_EQ(142, iStockInfoChoice(tIndex, tChosen, iCategory));
    T_StockInfoLine tDot = *pSector;
    // The same sector line with a return text that begins with a dot leads nowhere.
    tDot.sReturn = ".70";
    EXPECT_EQ(-1, iStockInfoChoice(tDot, tChosen, iCategory));
    EXPECT_EQ(-1, iStockInfoChoice(t.vLines[0], tChosen, iCategory));  // the title line
}

// ENTER on a line that leads nowhere (the title) leaves the list open; the
// sector's line below it then opens the sector.
TEST_F(StockInfoListTest, EnterOnTheTitleKeepsTheListOpen) {
    // The panel reads its keys while it runs, so they are queued beforehand. If the first ENTER
    // closed the list, the answer would be -1 and the last two keys would go unused.
    for (int k : {KEY_ENTER, KEY_DOWN, KEY_ENTER}) m_pHost->vPost(k);
    T_CommodityLocator tChosen;
    int32_t iCategory = -1;
    EXPECT_EQ(144, vDrawStockInfoPanel(2330, 0, tChosen, iCategory));
    EXPECT_EQ(1, iCategory);
}

TEST_F(StockInfoListTest, AWarrantListsItsStockGroup) {
    T_StockInfoList t;
    // Seen from the warrant, the pair table is read the other way round: the list names the stock
    // 2330 and gathers no warrant keys.
    ASSERT_TRUE(bBuildStockInfoLines(30001, 2, t));
    EXPECT_NE(nullptr, pLine(t, "==股票組合=="));
    EXPECT_EQ("", pLine(t, "==股票組合==")->sReturn);
    EXPECT_NE(nullptr, pLine(t, "台積電"));
    EXPECT_TRUE(t.vWarrantKeys.empty());
}

TEST_F(StockInfoListTest, UnknownStocksShowNothing) {
    T_StockInfoList t;
    EXPECT_FALSE(bBuildStockInfoLines(9999, 0, t));
    T_CommodityLocator tChosen;
    int32_t iCategory = 0;
    // No key is queued here: for a stock that is not in the table the panel must return at once
    // and not wait for input.
    EXPECT_EQ(-1, vDrawStockInfoPanel(9999, 0, tChosen, iCategory));
}

TEST_F(StockInfoListTest, RelatedWarrantsAreKeptInTheWindowsSettings) {
    T_StockInfoKeys a = tKey(2, 30001), b = tKey(2, 30002);
    vSaveRelatedWarrants({a, b});
    C_DataSet set;
    ASSERT_TRUE(C_ScreenSetting::bLoadSetting(set));
    C_DataSetTable* p = set.pFindTable("相關權證資料");
    ASSERT_NE(nullptr, p);
    std::vector<std::pair<int, int>> v;
    // The code is read as a signed 16-bit number and turned back to unsigned, so codes above 32767
    // would compare correctly too. The rows must keep the order in which the keys were given.
    for (C_DataSetRow r = p->tBegin(); r.bIsValid(); ++r)
        v.emplace_back(r.tGetCell("Type").iGetInt16(), static_cast<uint16_t>(r.tGetCell("Uno").iGetInt16()));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{2, 30001}, {2, 30002}}), v);
    // Saved again, the table holds the new list only.
    vSaveRelatedWarrants({b});
    // Loaded afresh from the stored settings. One row means that the second save replaced the
    // first list and did not add to it, which would give three.
    C_DataSet again;
    ASSERT_TRUE(C_ScreenSetting::bLoadSetting(again));
    int n = 0;
    for (C_DataSetRow r = again.pFindTable("相關權證資料")->tBegin(); r.bIsValid(); ++r) ++n;
    EXPECT_EQ(1, n);
}

TEST(StockInfoText, BlanksAreNeverNegative) {
    std::string s = "ab";
    // A negative count must add nothing; turned into an unsigned length it would be a huge number.
    vPadBlanks(s, -3);
    EXPECT_EQ("ab", s);
    vPadBlanks(s, 2);
    EXPECT_EQ("ab  ", s);
}

}  // namespace

namespace {

// A screen whose price-volume arrays cannot be had.
class C_NoMemoryTickScreen : public C_StockTickScreen {
protected:
    // Makes the allocation fail on demand, so the error path can be run without a real shortage of
    // memory.
    bool bAllocPriceVolumeMemory() override { return false; }
};

TEST_F(StockTickKeyTest, WithoutThePriceVolumeMemoryTheSetUpShowsTheBoxAndWaitsForAKey) {
    m_nav.m_CurStock = m_tStock;
    C_NoMemoryTickScreen s;
    // The error box waits for a key inside the call below, so the key has to be in the queue first
    // or the test would hang.
    m_pHost->vPost(KEY_ESC);
    // 0 is the answer when the memory could not be had.
    EXPECT_EQ(s.vInitPV_Mem(&m_nav), 0);
    T_InputEvent ev;
    // The queue must be empty now: the box took the key and did not return while it was still
    // there.
    EXPECT_FALSE(pInputQueue(0)->bPop(ev)) << "the key was waited for";
    // The error box in the middle of the screen, its text in colour 14.
    const std::string sText = sErrorMessageText(1, "vInitPV_Mem() ");
    const int F = 16, n = static_cast<int>(sText.size());
    // The corner of the box: half the text width plus one cell left of the middle, and three cells
    // above it. For 40 characters of 8 pixels that is 160 + 16 = 176 pixels to the left. The text
    // starts one cell in from the corner, both across and down.
    const int x0 = m_pScreen->m_nWidth / 2 - (n * (F / 2)) / 2 - F, y0 = m_pScreen->m_nHeight / 2 - 3 * F;
    EXPECT_EQ(sReadText(x0 + F, y0 + F, n, F, 14), sText);
}

}  // namespace
