// The international-finance tick board (473) over a fake kernel
// "國際金融": its price and change texts, INDTICK.DAT, the commodity
// stepping with wrap, ENTER to the tick list with the panel key, the
// record saved only after a key that asks for it, the width mode kept, the
// reload notices, the drawn values and the cursor line's time.
#include "EmergingTickKernel.h"

#include "foundation/KeyCode.h"
#include "display/SurfacePng.h"
#include "foundation/AppFolders.h"
#include "lists/Shuttle.h"
#include "platform/WinPath.h"
#include "screens/indextick/IntlFinanceTickBoard.h"
#include "screens/indextick/TickListScreen.h"
#include "screens/quote/ReadWriteScreen.h"
#include "screens/tick/TickChart.h"
#include "support/TestOutput.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using emergingtest::sCompact;

namespace {

// A board price is right-aligned to seven characters, with the decimals as compact digits: 12345
// with two decimals is two spaces, "123" and the compact "45". Longer texts are cut at the right,
// so 123456789 loses both decimals and 12345678 only its last one.
TEST(IntlBoardTexts, PricesChangesAndSteps) {
    EXPECT_EQ(sIntlBoardPrice(12345, 2), "  123" + sCompact("45"));
    EXPECT_EQ(sIntlBoardPrice(5, 2), "    0" + sCompact("05"));
    EXPECT_EQ(sIntlBoardPrice(123, 0), "    123");
    // Longer than 7: cut, and the compact digits go with the excess.
    EXPECT_EQ(sIntlBoardPrice(123456789, 2), "1234567");
    EXPECT_EQ(sIntlBoardPrice(12345678, 2), "123456" + sCompact("7"));
    char c = 0;
    std::string s;
    int iColour = 0;
    // The change needs a price and a reference that are both nonzero and differ. In the other
    // three cases the function returns false and there is nothing to draw.
    EXPECT_FALSE(bIntlBoardChange(1000, 1000, 2, c, s, iColour)) << "no change is drawn";
    EXPECT_FALSE(bIntlBoardChange(0, 1000, 2, c, s, iColour));
    EXPECT_FALSE(bIntlBoardChange(1000, 0, 2, c, s, iColour));
    ASSERT_TRUE(bIntlBoardChange(995, 1000, 2, c, s, iColour));
    EXPECT_EQ(c, '-');
    EXPECT_EQ(iColour, 11);
    // The sign comes back separately in c, so the text holds only the size of the change: 995 -
    // 1000 = -5 gives '-' and 0.05.
    EXPECT_EQ(s, "    0" + sCompact("05"));
    ASSERT_TRUE(bIntlBoardChange(1012, 1000, 2, c, s, iColour));
    EXPECT_EQ(c, '+');
    EXPECT_EQ(iColour, 12);
    // Steps wrap within 0 to n - 1: from 2 of 3 forward to 0, from 0 back to 2. A position outside
    // the list counts as 0 before the step, so 7 steps to 1 and -4 steps back to 2. An empty list
    // gives 0.
    struct T_Step {
        int iPosition, n, iStep, iWant;
    } kSteps[] = {{2, 3, 1, 0}, {0, 3, -1, 2}, {1, 3, 1, 2}, {7, 3, 1, 1}, {0, 0, 1, 0}, {-4, 3, -1, 2}};
    for (const T_Step& t : kSteps) EXPECT_EQ(iIntlBoardStep(t.iPosition, t.n, t.iStep), t.iWant) << t.iPosition;
    // A notice is judged by its text and answered with a screen number: 144 leaves the board, 473
    // enters it again, and 0 ignores the notice.
    EXPECT_EQ(C_IntlFinanceTickBoard::iOnReloadNotice("台指期貨,手動清盤"), 144);
    EXPECT_EQ(C_IntlFinanceTickBoard::iOnReloadNotice("例外開收盤時間表異動"), 473);
    EXPECT_EQ(C_IntlFinanceTickBoard::iOnReloadNotice("台灣證券"), 0);
}

// The kernel "國際金融" with its keys in the kernel's order.
class C_FinanceKernel : public tickfake::C_Kernel<tickfake::T_Record, emergingtest::T_Ticks> {
public:
    C_FinanceKernel()
        : tickfake::C_Kernel<tickfake::T_Record, emergingtest::T_Ticks>("國際金融", vNames(), true,
                                                                        emergingtest::kaszTick, emergingtest::F_COUNT) {}
    // Static, because the constructor calls it for the base class's arguments, before this
    // object's own members exist.
    static std::vector<std::string> vNames() {
        return {"參考價", "委買價一", "委賣價一", "成交價", "總成交量", "開盤價", "最高價", "最低價", "未平倉量", "小數位數", "輸入碼"};
    }
    // Ignores both filter arguments and returns m_vOrder as it stands, so the tests decide the
    // order in which the page keys step.
    void vGetAllKeys(std::vector<T_StockInfoKeys>& v, const char*, const char*) override { v = m_vOrder; }
    std::vector<T_StockInfoKeys> m_vOrder;
};

// Sets up three commodities with a reference of 150.00 and a last price of 149.90, and makes the
// third one current. Clock and lookup manager are global pointers to members here, so TearDown
// resets both.
class IntlBoard : public guitest::C_DialogTest {
protected:
    void SetUp() override {
        C_DialogTest::SetUp();
        std::filesystem::create_directories(m_sRoot + "/SYSTEM");
        N_Platform::vSetClock(&m_clock);
        m_clock.m_dwTick = 100000;
        m_tManager.vAdd(&m_tKernel);
        N_ApKernel::vSetLookupManager(&m_tManager);
        int i = 0;
        for (uint16_t w : {7402, 7556, 7601}) {
            T_StockInfoKeys k;
            vSetCommodityKey(k, 112, w);
            tickfake::T_Record& r = m_tKernel.m_mRecords[k];
            r.sName = "日圓" + std::to_string(i++);
            r.mValues["參考價"] = 15000;
            r.mValues["成交價"] = 14990;
            r.mValues["小數位數"] = 2;
            // The bare subscript is not idle: it creates an empty tick series for the key, so a
            // commodity without ticks still has one.
            m_tKernel.m_mSeries[k];
            m_tKernel.m_vOrder.push_back(k);
        }
        m_nav.m_CurStock.tKey = m_tKernel.m_vOrder[2];
        // Writes a first record, so the tests that read the setting find one.
        C_ReadWrite_SCREEN rec;
        ASSERT_TRUE(rec.bSaveSetting());
    }
    void TearDown() override {
        N_ApKernel::vSetLookupManager(nullptr);
        N_Platform::vSetClock(nullptr);
        C_DialogTest::TearDown();
    }
    // Returns the state file byte for byte; binary mode keeps line-end translation from changing
    // the content or its size.
    std::string sState() {
        std::ifstream f(N_Platform::sNativePath(sTaskFile("INDTICK.DAT")), std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    void vState(const std::string& s) {
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the next read.
        std::ofstream(N_Platform::sNativePath(sTaskFile("INDTICK.DAT")), std::ios::binary) << s;
    }
    N_Platform::C_ManualClock m_clock;
    C_FinanceKernel m_tKernel;
    tickfake::C_Manager m_tManager;
    C_SHUTTLE m_nav;
};

// bInit finds its position from the navigator's key. The first board starts at 2 and PGDN wraps to
// 0; the second board starts from the key the first one left behind, and PGUP wraps back to 2.
TEST_F(IntlBoard, PageKeysWrapThroughTheKernelsCommodities) {
    C_IntlFinanceTickBoard b(&m_nav);
    ASSERT_TRUE(b.bInit());
    EXPECT_EQ(b.m_iPosition, 2);
    EXPECT_EQ(b.iOnKey(KEY_PGDN), 473);
    EXPECT_TRUE(b.m_bKeySave);
    EXPECT_EQ(m_nav.m_CurStock.tKey, m_tKernel.m_vOrder[0]) << "PGDN on the last shows the first";
    C_IntlFinanceTickBoard c(&m_nav);
    ASSERT_TRUE(c.bInit());
    EXPECT_EQ(c.iOnKey(KEY_PGUP), 473);
    EXPECT_EQ(m_nav.m_CurStock.tKey, m_tKernel.m_vOrder[2]) << "PGUP on the first shows the last";
    // An empty list: nothing moves.
    m_tKernel.m_vOrder.clear();
    // With no commodities the page key returns 0 instead of 473, so the board is not entered
    // again.
    C_IntlFinanceTickBoard d(&m_nav);
    ASSERT_TRUE(d.bInit());
    EXPECT_EQ(d.iOnKey(KEY_PGDN), 0);
}

// A_Q writes the back-fill request lists to the trace for support.
TEST_F(IntlBoard, AltQDumpsTheBackFillRequestLists) {
    C_IntlFinanceTickBoard b(&m_nav);
    ASSERT_TRUE(b.bInit());
    // The capture has to exist before the key is pressed, or the dump's first line could be
    // missed.
    C_TraceCapture trace;
    EXPECT_EQ(b.iOnKey(KEY_ALT | 'Q'), 0);
    EXPECT_TRUE(trace.bWaitForLine("====================C_TickReqManger DeBug Start===================="));
}

// Two stores are involved, both settled by the time vTeardown returns. The width mode goes to
// INDTICK.DAT whatever the last key was; the lower panel goes to the screen record only if the
// last key asked for a save.
TEST_F(IntlBoard, EnterHandsTheKeyToTheListAndTheRecordIsSavedOnlyAfterAKeySaveKey) {
    C_ReadWrite_SCREEN rec;
    T_PackedScreen p{};
    ASSERT_TRUE(rec.bReadSetting());
    ASSERT_TRUE(rec.bToPacked(&p));
    const uint8_t byBefore = p.lower_flag;
    {
        C_IntlFinanceTickBoard b(&m_nav);
        ASSERT_TRUE(b.bInit());
        EXPECT_EQ(b.iOnKey('L'), 473);
        EXPECT_EQ(b.m_tState.byDisplay, byNextTickListLower(byBefore));
        // TAB comes after L and withdraws its request, so the panel chosen with L is not written
        // to the record.
        EXPECT_EQ(b.iOnKey(KEY_TAB), 0);  // no key save
        b.vTeardown();
    }
    ASSERT_TRUE(rec.bReadSetting());
    ASSERT_TRUE(rec.bToPacked(&p));
    EXPECT_EQ(p.lower_flag, byBefore) << "the last key (TAB) did not ask for the save";
    {
        C_IntlFinanceTickBoard b(&m_nav);
        ASSERT_TRUE(b.bInit());
        EXPECT_EQ(+b.m_tState.wWidthMode, 3) << "TAB's width mode survived in INDTICK.DAT";
        EXPECT_EQ(b.iOnKey('L'), 473);
        b.vTeardown();
    }
    ASSERT_TRUE(rec.bReadSetting());
    ASSERT_TRUE(rec.bToPacked(&p));
    // One step past the old value, not two: the second board began from the unchanged record, not
    // from the panel the first board had shown.
    EXPECT_EQ(p.lower_flag, byNextTickListLower(byBefore));
    {
        C_IntlFinanceTickBoard b(&m_nav);
        ASSERT_TRUE(b.bInit());
        EXPECT_EQ(b.iOnKey(KEY_ENTER), 472);
        // ENTER leaves the shown commodity's key in the navigator's second key, where the tick
        // list 472 can pick it up.
        EXPECT_EQ(m_nav.m_tSecondKey, m_tKernel.m_vOrder[2]);
        EXPECT_EQ(b.iOnKey(KEY_ESC), 144);
        EXPECT_EQ(b.iOnKey(KEY_TAB), 0);
        b.vTeardown();
    }
    EXPECT_EQ(sState().size(), 5u);
    // Byte 1 is the low byte of the width mode. The first TAB made it 3 and this one turns it back
    // to 0.
    EXPECT_EQ(static_cast<uint8_t>(sState()[1]), 0) << "TAB twice: the first width mode again";
}

TEST_F(IntlBoard, IndTickKeepsFiveBytesAShortFileFillsOnlyItsOwn) {
    // The length is given because the string holds a zero byte. The layout is one display byte,
    // then two little-endian 16-bit values: 03 00 is 3 and FE FF is -2. The four bytes after them
    // are ignored on reading and gone after writing.
    vState(std::string("\x0F\x03\x00\xFE\xFF" "tail", 9));
    T_IndTickState t;
    ASSERT_TRUE(bReadIndTickState(t));
    // The unary plus passes an int copy, so EXPECT_EQ binds no reference to a two-byte member that
    // follows a single byte.
    EXPECT_EQ(+t.wWidthMode, 3);
    EXPECT_EQ(+t.iReserved, -2);
    ASSERT_TRUE(bWriteIndTickState(t));
    EXPECT_EQ(sState(), std::string("\x0F\x03\x00\xFE\xFF", 5)) << "bytes 3-4 are written back as read";
    // A file of one byte still reads successfully. The width mode was 3 from the read before and
    // must now be 0, so fields the file does not reach are cleared, not kept.
    vState(std::string("\x07", 1));
    ASSERT_TRUE(bReadIndTickState(t));
    EXPECT_EQ(t.byDisplay, 7);
    EXPECT_EQ(+t.wWidthMode, 0);
    // A width mode that is not known, such as 7, falls back to 0.
    EXPECT_EQ(wIndTickWidthMode(7), 0);
    EXPECT_EQ(wIndTickWidthMode(3), 3);
}

TEST_F(IntlBoard, ValuesAndTheCursorLine) {
    tickfake::T_Record& r = m_tKernel.m_mRecords[m_tKernel.m_vOrder[2]];
    emergingtest::T_Ticks& t = m_tKernel.m_mSeries[m_tKernel.m_vOrder[2]];
    // The time is on the chart's line: 3600 + 46800 = 50400. The seconds count reads that as
    // 09:00:00 and not 14:00:00, because its zero does not fall on midnight.
    t.vAdd(3600, 14980, 15000, 14990, 7);
    C_IntlFinanceTickBoard b(&m_nav);
    ASSERT_TRUE(b.bInit());
    b.vDrawStatic();
    // Finds a drawn text by its label. The pointer goes into m_vDrawn, which drawing may change,
    // so each check looks the entry up again.
    auto drawn = [&](const char* p) -> const C_IntlFinanceTickBoard::T_Drawn* {
        for (const auto& d : b.m_vDrawn)
            if (d.sWhat == p) return &d;
        return nullptr;
    };
    ASSERT_NE(drawn("漲跌"), nullptr);
    // 14990 - 15000 = -10, or -0.10 with two decimals. Three spaces, the sign, the zero and two
    // compact digits make the seven characters.
    EXPECT_EQ(drawn("漲跌")->sText, "   -0" + sCompact("10")) << "the sign before the digits, 7 characters";
    EXPECT_EQ(drawn("漲跌")->iColour, 11);
    EXPECT_EQ(drawn("成交")->iColour, 11);
    EXPECT_EQ(drawn("昨收")->iColour, 15);
    // The price back at the reference: no change is drawn.
    r.mValues["成交價"] = 15000;
    b.vDrawValues(true);
    // The entry is still there with an empty text, so the redraw replaces the old change and does
    // not leave it standing.
    EXPECT_EQ(drawn("漲跌")->sText, "");
    // The cursor line: t + 46 800 split by the seconds count.
    N_GUI::T_GuiEvent e;
    e.iKind = N_GUI::GUI_EVENT_KEY;
    e.iCode = KEY_END;
    // The cursor line needs a tick under the cursor. The END key, sent straight to the chart, puts
    // it there, and the check that follows stops the test if it did not.
    b.m_pChart->vOnKey(&e);
    ASSERT_GE(b.m_pChart->iGetCursorIndex(), 0);
    b.vDrawCursorLine();
    ASSERT_NE(drawn("游標時間"), nullptr);
    // Only the time is compared; the six characters before it are skipped.
    EXPECT_EQ(drawn("游標時間")->sText.substr(6), "09:00:00");
    // The board as drawn, for a look (the test output folder's intl_finance_board.png).
    EXPECT_TRUE(bSaveOffScreenPng(*m_pScreen, N_TestSupport::sTestOutputFolder() + "intl_finance_board.png"));
}

}  // namespace
