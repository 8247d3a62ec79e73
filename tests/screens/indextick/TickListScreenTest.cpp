// The tick lists 472 and 478 over the real spread kernel "價差" fed with the
// server's packet forms: the signed and the reference-coloured cells, the
// tick times, the lower-panel flags and where they are kept, the shared
// column section, the rows of a store that shrinks and grows again, the
// strip switch, reload notices, the keys and the menus.
#include "screens/indextick/TickListScreen.h"

#include "support/MisPacketBuilder.h"
#include "support/DialogTestHost.h"
#include "foundation/KeyCode.h"
#include "display/KeyNameTable.h"
#include "foundation/Channel.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "frame/ScreenFrame.h"
#include "kernel/ApKernel.h"
#include "kernel/KernelLookup.h"
#include "lists/Shuttle.h"
#include "markets/futures/PriceDifferenceKernel.h"
#include "platform/Clock.h"
#include "screens/quote/ReadWriteScreen.h"
#include "screens/tick/StripTickSetFile.h"
#include "shell/ShellState.h"
#include "support/CompactDigits.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using N_ApKernel::N_Kernel::C_PriceDifferenceKernel;
using N_MisTest::P;
using Bytes = std::vector<uint8_t>;

namespace {

using N_TestSupport::sCompactShown;

// Prices travel in the packets with this amount added, so a zero field stands for -100000000, the
// kernel's no-value mark. A price of -15 is sent as 99999985.
constexpr int32_t kOffset = 100000000;

// The shift binds before the or: 0x63 gives 0x96000063. The packets' number has to name the same
// commodity as the key bytes in tSpread, so the two helpers must change together.
uint32_t dwSpread(uint8_t byMonth) { return byMonth | 0x96u << 24; }

T_StockInfoKeys tSpread(uint8_t byMonth) {
    T_StockInfoKeys k;
    k.abyKey[0] = byMonth;
    k.abyKey[3] = 0x96;
    return k;
}

// Keeps the bare pointer it is handed; the fixture's unique_ptr owns the kernel. TearDown
// therefore takes the manager out of the lookup before it destroys the kernel.
class C_OneKernelManager : public N_ApKernel::C_ApKernel {
public:
    void vAdd(N_ApKernel::C_Kernel* p) { m_vKernels.push_back(p); }
};

// What the recording runner was shown, and the choice it gives back. Both are globals because the
// runner is a plain function, so SetUp has to clear them between tests.
std::vector<std::string> g_vMenus;
std::string g_sMenuChoice;
// Takes the place of the menu on screen: it notes the text, ignores the position and answers at
// once, so a test does not wait for a click.
std::string sRecordMenu(const std::string& s, int32_t, int32_t) {
    g_vMenus.push_back(s);
    return g_sMenuChoice;
}

// Reads the word back from the settings file, apart from the screen's own loader. Each way to fail
// has its own text in angle brackets, so a failed comparison tells which step was missing.
std::string sStoredLower() {
    C_DataSet ds;
    if (!C_ScreenSetting::bLoadSetting(ds)) return "<no file>";
    C_DataSetTable* t = ds.pFindTable("共用設定");
    if (!t) return "<no table>";
    for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r)
        if (r.tGetCell("名稱").sGetString() == "Lower_Status") return r.tGetCell("Data").sGetString();
    return "<no row>";
}

// Saves a fresh data set that holds just this one row. The ASSERT leaves only this helper, so a
// test goes on after a failed save and shows it in its later checks.
void vStoreLower(const char* pszWord) {
    C_DataSet ds;
    C_DataSetTable* t = ds.pTable("共用設定");
    C_DataSetTableRef ref(t);
    ref.bAddStringColumn("名稱", "");
    ref.bAddStringColumn("Data", "");
    C_DataSetRow r = t->tBegin();
    r.vAppendRow();
    r.tGetCell("名稱").vSetString("Lower_Status");
    r.tGetCell("Data").vSetString(pszWord);
    ASSERT_TRUE(C_ScreenSetting::bSaveSetting(ds));
}

}  // namespace

// ---- texts and flags ---------------------------------------------------------------------

TEST(SpreadTickListTexts, PricesAreSignedWithDecimalGlyphsAndColouredBySign) {
    // The angle brackets are how sCompactShown spells the small decimal glyphs. -5 with two
    // decimals keeps its sign before a zero whole part, "-0<0><5>"; zero has no sign and is white;
    // -100000000 becomes a blank but still takes the colour of a fall; 12 decimals are out of
    // range and count as none.
    struct T_Case {
        int32_t iValue;
        int iDecimals;
        const char* pszText;
        int iColour;
    } kCases[] = {{-15, 1, "-1<5>", 11},     {15, 1, "+1<5>", 12},   {0, 1, "0<0>", 15},    {-5, 2, "-0<0><5>", 11},
                  {1234, 2, "+12<3><4>", 12}, {7, 0, "+7", 12},       {-7, 0, "-7", 11},     {0, 0, "0", 15},
                  {-100000000, 1, " ", 11},   {-100000000, 0, " ", 11}, {25, 12, "+25", 12}};
    for (const T_Case& c : kCases) {
        // No expected colour is -1, so a formatter that leaves the colour unset fails here.
        int iColour = -1;
        EXPECT_EQ(sCompactShown(sSpreadListPrice(c.iValue, c.iDecimals, iColour)), c.pszText) << c.iValue << "/" << c.iDecimals;
        EXPECT_EQ(iColour, c.iColour) << c.iValue << "/" << c.iDecimals;
    }
}

// The code box in the lower right corner keeps its seven half-widths for
// short codes; a longer code (a spread's "TXS0304") widens it leftward so
// that the text's last column stays left of the right border at right - 2.
TEST(TickListCodeBox, CodesNeverRunOntoTheRightBorder) {
    // With right 800 and font 24 the half-width is 12, and the seven-wide box starts at 800 - 84 -
    // 1 = 715. Seven characters would then end at 799, past the border at 798, so the left edge
    // must move to 713 or less. Six end at 787 and the box stays at 715.
    struct Case { int iRight, iFont; size_t n; };
    for (const Case c : {Case{800, 24, 7}, Case{800, 24, 4}, Case{1024, 16, 7}, Case{1280, 32, 8}, Case{800, 24, 6},
                         Case{1024, 20, 0}}) {
        // Packs the case into one number for the failure text: right 800, font 24 and 7 characters
        // read as 800247.
        SCOPED_TRACE(c.iRight * 1000 + c.iFont * 10 + static_cast<int>(c.n));
        const int h = c.iFont / 2;
        const int x1 = iTickCodeBoxLeft(c.iRight, c.iFont, c.n);
        // The box may grow to the left but may not get narrower than seven half-widths, even for
        // an empty code.
        EXPECT_LE(x1, c.iRight - 7 * h - 1);
        // The text starts at x1 + 1; its last column is x1 + n * h.
        EXPECT_LT(x1 + static_cast<int>(c.n) * h, c.iRight - 2);
        if (c.n <= 6) EXPECT_EQ(x1, c.iRight - 7 * h - 1);
    }
}

// The spread kernel's time already has the eight hours in it, so it is shown without a shift:
// 34200 is 09:30:00. It may pass 86400 and then wraps, 90000 giving 01:00:00; a negative time
// shows as zero.
TEST(SpreadTickListTexts, TickTimesAreTimesOfDay) {
    struct T_Case {
        int32_t iTime;
        const char* pszText;
    } kCases[] = {{34200, "09:30:00"}, {1, "00:00:01"}, {0, "00:00:00"}, {-5, "00:00:00"}, {86399, "23:59:59"},
                  {86400 + 3600, "01:00:00"}};
    for (const T_Case& c : kCases) EXPECT_EQ(sSpreadListTime(c.iTime), c.pszText) << c.iTime;
}

TEST(SpreadTickListFlags, FlagsGiveTheFrameModeTheLCycleAndTheStoredWords) {
    // 12, 10 and 8 act like 4, 2 and 0: the extra 8 changes neither the frame mode, the next step
    // nor the word. A lone 1 counts as no lower panel.
    struct T_Case {
        uint8_t byFlags;
        int32_t iMode;
        uint8_t byNext;
        const char* pszWord;
    } kCases[] = {{15, 5, 4, "LOWER_ALL"},  {4, 3, 2, "LOWER_NEWS"},   {12, 3, 2, "LOWER_NEWS"},
                  {2, 1, 0, "LOWER_LOWER"}, {10, 1, 0, "LOWER_LOWER"}, {0, 4, 15, "LOWER_NONE"},
                  {8, 4, 15, "LOWER_NONE"}, {1, 4, 15, "LOWER_NONE"}};
    for (const T_Case& c : kCases) {
        EXPECT_EQ(iTickListFrameMode(c.byFlags), c.iMode) << int(c.byFlags);
        EXPECT_EQ(byNextTickListLower(c.byFlags), c.byNext) << int(c.byFlags);
        EXPECT_STREQ(pszSpreadListLowerWord(c.byFlags), c.pszWord) << int(c.byFlags);
    }
    // Reading a word does not undo writing it bit for bit: 4 is stored as LOWER_NEWS and comes
    // back as 12, which has the same frame mode. The match is exact in case, and an empty or
    // unknown word gives 15. The option list's reader differs here, with LOWER_NEWS as 4.
    struct T_Word {
        const char* pszWord;
        uint8_t byFlags;
    } kWords[] = {{"LOWER_NONE", 8}, {"LOWER_LOWER", 10}, {"LOWER_NEWS", 12}, {"LOWER_ALL", 15}, {"", 15}, {"lower_none", 15}};
    for (const T_Word& w : kWords) EXPECT_EQ(bySpreadListLowerOf(w.pszWord), w.byFlags) << w.pszWord;
    // L from the stored LOWER_NONE: four presses come back through 15.
    uint8_t by = bySpreadListLowerOf("LOWER_NONE");
    std::vector<int> v;
    // The starting 8 is outside the ring, so the first press enters it at 15. From there the
    // presses give 4, 2 and 0, and one more would reach 15 again.
    for (int i = 0; i < 4; ++i) v.push_back(by = byNextTickListLower(by));
    EXPECT_EQ(v, (std::vector<int>{15, 4, 2, 0}));
}

TEST(SpreadTickListTitle, ColumnWidthsFollowTheScreenWidthAndPricesAreTextCells) {
    // 1023 and 1024 stand on either side of the switch from the narrow to the wide columns.
    struct T_Case {
        int iWidth;
        int iPrice, iVolume;
    } kCases[] = {{800, 8, 5}, {1023, 8, 5}, {1024, 9, 6}, {1280, 9, 6}};
    for (const T_Case& c : kCases) {
        C_IndexSpreadListTitle t(c.iWidth);
        // The same section name as the title of 472, so both lists share one stored column setup
        // although their price columns have different types.
        EXPECT_EQ(t.m_sSection, "IndexTickList");
        ASSERT_EQ(t.m_vItems.size(), 5u);
        EXPECT_EQ(t.m_vItems[0].iWidth, 8);
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(t.m_vItems[size_t(i)].iWidth, c.iPrice) << c.iWidth;
            // The sign and the decimal glyphs are made by the formatter, so the three price
            // columns are text (0) while the volume stays a number column (2).
            EXPECT_EQ(t.m_vItems[size_t(i)].iType, 0) << "signed text";
        }
        EXPECT_EQ(t.m_vItems[4].iWidth, c.iVolume) << c.iWidth;
        EXPECT_EQ(t.m_vItems[4].iType, 2);
        for (const N_Frame::T_TitleItem& r : t.m_vItems) EXPECT_EQ(r.iAlign, 2);
    }
}

// ---- over the spread kernel ----------------------------------------------------------------

class SpreadTickList : public guitest::C_DialogTest {
protected:
    // The base goes first because it provides m_sRoot. The clock is in place before the kernel is
    // built, and the broadcaster opens before a test can send. Globals are reset here too, so that
    // nothing from an earlier test carries over.
    void SetUp() override {
        C_DialogTest::SetUp();
        std::filesystem::create_directories(m_sRoot + "/SYSTEM");
        // The tick moves only when a test adds to it, which makes the polling interval exact.
        // Month 3 and day 16 also stand at the end of the 2319 packets; keep the clock and those
        // packets on the same day.
        m_clock.m_dwTick = 5000;
        m_clock.m_tLocal.iYear = 2026;
        m_clock.m_tLocal.iMonth = 3;
        m_clock.m_tLocal.iDay = 16;
        N_Platform::vSetClock(&m_clock);
        m_pKernel = std::make_unique<C_PriceDifferenceKernel>("讀寫", "讀寫");
        ASSERT_TRUE(m_pKernel->bInitial("CUR_PD.DAT", ".\\TICK"));
        ASSERT_GE(m_oSend.iOpenBroadcaster("RIKernelPacket"), 0);
        m_tManager.vAdd(m_pKernel.get());
        N_ApKernel::vSetLookupManager(&m_tManager);
        g_tCycle.byLayoutReload = 0;
        g_vMenus.clear();
        g_sMenuChoice.clear();
        vSetTickListMenuRunner(sRecordMenu);
    }
    // Undoes SetUp roughly backwards. The lookup lets go of the kernel before it is destroyed, and
    // the clock is taken out after that, since it is a member and dies with the fixture.
    void TearDown() override {
        vSetTickListMenuRunner(nullptr);
        g_tCycle.byLayoutReload = 0;
        N_ApKernel::vSetLookupManager(nullptr);
        m_oSend.vClose();
        m_pKernel.reset();
        N_Platform::vSetClock(nullptr);
        C_DialogTest::TearDown();
    }
    // Sends one packet and at once gives the kernel a turn to read it, so the store is up to date
    // when this returns and a test can check without waiting.
    void vSend(const Bytes& v) {
        m_oSend.iSend(v.data(), static_cast<int>(v.size()));
        m_pKernel->vRoutine();
    }
    // Prepares the spread's record: a trade packet with no volume, then the decimals and the name,
    // then the code. Send it before binding, which reads name and decimals, and again after a
    // clearing. One decimal goes out as 0x09; the number must stay below 8 or it would run into
    // the 0x08 bit.
    void vSpreadDay(uint32_t k, int iDecimals, const char* pszName) {
        vSend(P(2319, k).d(0).d(0).d(30000).d(0).d(0).d(kOffset).b(3).b(12).w(0).b(3).b(16).v);
        vSend(P(322, k).b(static_cast<uint8_t>(0x08 | iDecimals)).b(0).b(0).b(0).b(0).z("TXS0304").z(pszName).v);
        vSend(P(422, k).z("TXS0304").v);
    }
    // Sets the best bid and ask alone. A tick takes the book that stands when its trade arrives,
    // so call this before vTrade; a later book does not change the rows already made.
    void vBook(uint32_t k, int32_t iBid, int32_t iAsk) {
        vSend(P(2311, k).d(kOffset + iBid).d(0).d(0).d(0).d(0).d(1).d(0).d(0).d(0).d(0).v);
        vSend(P(2312, k).d(kOffset + iAsk).d(0).d(0).d(0).d(0).d(1).d(0).d(0).d(0).d(0).v);
    }
    // A trade numbered iSequence at 09:30 + iSequence seconds (as stored).
    void vTrade(uint32_t k, int32_t iPrice, int32_t iVolume, int32_t iSequence) {
        // The time on the wire is a seconds count: 52200 less 46800 is 5400 UTC, and eight hours
        // more give the stored 34200, shown as 09:30:00. Sequence numbers start at 0 and go up by
        // one, and start at 0 again after a clearing.
        vSend(P(2319, k).d(kOffset + iPrice).d(iVolume).d(52200 + iSequence).d(10 + iSequence).d(1).d(0).d(iSequence)
                  .b(3).b(16).v);
    }
    // Makes a list of one commodity the active one and that commodity the current one, which is
    // where the screens take their key from.
    void vNavigateTo(const T_StockInfoKeys& k) {
        T_CommodityLocator l;
        l.vSetKey(k);
        m_nav.rActive().bAlloc(8, 0);
        m_nav.rActive().vSetLocators({l});
        m_nav.iSetCurStockKey(l);
    }
    // The cells of a row: time, bid, ask, trade (shown), volume, with the colours.
    std::string sRow(C_IndexSrdTickListData& d, int i) {
        // A row outside the count has no object, and the text says so instead of a null being
        // followed.
        N_Frame::I_Stock_Info* p = d.pRow(i);
        if (!p) return "<none>";
        std::string s;
        for (int iId = 0; iId <= 4; ++iId) {
            std::string sText;
            int32_t l = 0;
            // The colour sits above the low eight bits of the answer. Columns 0 to 3 give their
            // text and column 4 its number, so a cell reads like "-1<5>@11".
            const int c = p->iColumnValue(iId, sText, l);
            s += (iId ? "|" : "") + (iId == 4 ? std::to_string(l) : sCompactShown(sText)) + "@" + std::to_string(c >> 8);
        }
        return s;
    }

    N_Platform::C_ManualClock m_clock;
    // Reset by hand in TearDown, after the lookup has been cleared and before the clock goes.
    std::unique_ptr<C_PriceDifferenceKernel> m_pKernel;
    N_System::N_Channel::C_Channel m_oSend;
    C_OneKernelManager m_tManager;
    C_SHUTTLE m_nav;
};

TEST_F(SpreadTickList, RowsShowTheSpreadsTicksWithSignedCells) {
    vSpreadDay(dwSpread(0x63), 1, "台指03/04");
    C_IndexSrdTickListData d;
    ASSERT_TRUE(d.bBind(tSpread(0x63)));
    EXPECT_EQ(d.m_sName, "台指03/04");
    EXPECT_EQ(d.m_iDecimals, 1);
    // Binding itself asks for the missing ticks, once and in the normal way; the forced kind is
    // counted apart in m_iForcedBackFills.
    EXPECT_EQ(d.m_iBackFills, 1) << "a normal back-fill at binding";
    vBook(dwSpread(0x63), -20, -10);
    vTrade(dwSpread(0x63), -15, 3, 0);
    vBook(dwSpread(0x63), 0, 20);
    vTrade(dwSpread(0x63), 15, 2, 1);
    EXPECT_TRUE(d.bTakeRows());
    ASSERT_EQ(d.iRowCount(), 2);
    // With one decimal the bid of -20 shows as "-2<0>" and all three prices are below zero, colour
    // 11. The volume is white whichever way the trade went, unlike in 472.
    EXPECT_EQ(sRow(d, 0), "09:30:00@15|-2<0>@11|-1<0>@11|-1<5>@11|3@15");
    // A bid of 0 is a real price on a spread and shows as a white "0<0>"; a missing bid would be a
    // blank.
    EXPECT_EQ(sRow(d, 1), "09:30:01@15|0<0>@15|+2<0>@12|+1<5>@12|2@15");
    EXPECT_EQ(d.pRow(2), nullptr);
}

TEST_F(SpreadTickList, NewTicksArePolledEvery990MsAndAShrunkStoreKeepsItsRows) {
    vSpreadDay(dwSpread(0x63), 1, "台指03/04");
    C_IndexSrdTickListData d;
    ASSERT_TRUE(d.bBind(tSpread(0x63)));
    EXPECT_EQ(d.iRowCount(), 0);
    vTrade(dwSpread(0x63), 5, 1, 0);
    EXPECT_TRUE(d.bTakeRows());
    ASSERT_EQ(d.iRowCount(), 1);
    // Kept to compare addresses later: whoever holds a row must find the same object there after
    // more ticks and after a clearing.
    N_Frame::I_Stock_Info* pFirst = d.pRow(0);
    vTrade(dwSpread(0x63), 6, 1, 1);
    // The rows were taken at 5000. At 5500 the new tick waits, and at 6000 the 990 ms have passed
    // and the poll takes it.
    m_clock.m_dwTick += 500;
    EXPECT_EQ(d.iPollChanged(0), 0) << "before 990 ms";
    m_clock.m_dwTick += 500;
    // Only one tick is new, yet the answer is 2, the same as the row count.
    EXPECT_EQ(d.iPollChanged(0), 2);
    EXPECT_EQ(d.iRowCount(), 2);
    EXPECT_EQ(d.pRow(0), pFirst) << "rows stay where they are";
    m_clock.m_dwTick += 1000;
    EXPECT_EQ(d.iPollChanged(0), 0) << "no new ticks";
    // The store emptied (a clearing): the count taken drops, a forced
    // back-fill goes out, the row objects stay for the ticks coming back.
    m_pKernel->vReceiveClearMessage("手動清盤");
    // Read after the clearing and before bTakeRows, so that the difference is the one request
    // bTakeRows makes when it finds fewer ticks than it had.
    const int iForced = d.m_iForcedBackFills;
    EXPECT_TRUE(d.bTakeRows());
    EXPECT_EQ(d.iRowCount(), 0);
    EXPECT_EQ(d.m_iForcedBackFills, iForced + 1);
    // m_vRows holds the objects made so far, not the rows shown. Use iRowCount for the number of
    // valid rows.
    EXPECT_EQ(d.m_vRows.size(), 2u);
    vSpreadDay(dwSpread(0x63), 1, "台指03/04");
    vTrade(dwSpread(0x63), -8, 4, 0);
    EXPECT_TRUE(d.bTakeRows());
    ASSERT_EQ(d.iRowCount(), 1);
    EXPECT_EQ(d.pRow(0), pFirst);
    // No book since the clearing: bid and ask have no value (a blank).
    EXPECT_EQ(sRow(d, 0), "09:30:00@15| @11| @11|-0<8>@11|4@15");
}

// A day's list takes its ticks a few at a time, over thousands of rows: a
// row made keeps its place and its tick however many come after it, and
// after a clearing the same rows show the ticks coming back.
TEST_F(SpreadTickList, RowsTakenInStepsKeepTheirPlacesAndTheirTicks) {
    vSpreadDay(dwSpread(0x63), 1, "台指03/04");
    C_IndexSrdTickListData d;
    ASSERT_TRUE(d.bBind(tSpread(0x63)));
    // The row addresses in the order first seen. The list outlives the clearing, so the second
    // half of the test checks the reused rows against the first half's addresses.
    std::vector<N_Frame::I_Stock_Info*> vSeen;
    // Checks the first n rows and adds those not seen before to vSeen. An ASSERT in here leaves
    // the lambda only, not the test.
    auto vCheck = [&](int n) {
        ASSERT_EQ(d.iRowCount(), n);
        EXPECT_EQ(d.pRow(n), nullptr);
        for (int i = 0; i < n; ++i) {
            SCOPED_TRACE(i);
            N_Frame::I_Stock_Info* p = d.pRow(i);
            ASSERT_NE(p, nullptr);
            if (i < static_cast<int>(vSeen.size())) EXPECT_EQ(p, vSeen[size_t(i)]) << "a row keeps its place";
            else vSeen.push_back(p);
            std::string sTime;
            int32_t l = 0;
            p->iColumnValue(0, sTime, l);
            char ac[32];
            // Ticks are a second apart from 09:30, so row 399 is 09:36:39 and row 449 is 09:37:29.
            // The volume, one more than the index, tells each tick from its neighbours.
            std::snprintf(ac, sizeof ac, "09:%02d:%02d", 30 + i / 60, i % 60);
            EXPECT_EQ(sCompactShown(sTime), ac);
            std::string sVolume;
            p->iColumnValue(4, sVolume, l);
            EXPECT_EQ(l, i + 1) << "the row shows its own tick";
        }
    };
    int iSent = 0;
    // Stops just below, on and just above 64 and 128, sizes at which a growing array would be
    // likely to move its elements, then takes a large step.
    for (int n : {1, 63, 64, 65, 128, 129, 400}) {
        // iSent runs on across the steps, so the sequence has no gap. The prices go round from -3
        // to 3 and include falls, zero and rises.
        for (; iSent < n; ++iSent) vTrade(dwSpread(0x63), iSent % 7 - 3, iSent + 1, iSent);
        ASSERT_TRUE(d.bTakeRows());
        vCheck(n);
    }
    // Checks every pair, because one object handed out for two rows would otherwise pass as a row
    // that keeps its place.
    for (size_t i = 0; i < vSeen.size(); ++i)
        for (size_t j = i + 1; j < vSeen.size(); ++j) ASSERT_NE(vSeen[i], vSeen[j]) << i << " " << j;
    m_pKernel->vReceiveClearMessage("手動清盤");
    EXPECT_TRUE(d.bTakeRows());
    EXPECT_EQ(d.iRowCount(), 0);
    vSpreadDay(dwSpread(0x63), 1, "台指03/04");
    // 50 more than before the clearing: the first 400 rows must be the old objects, and the last
    // 50 are new ones.
    for (iSent = 0; iSent < 450; ++iSent) vTrade(dwSpread(0x63), iSent % 7 - 3, iSent + 1, iSent);
    ASSERT_TRUE(d.bTakeRows());
    vCheck(450);
}

// New rows take the decimals and the reference the record holds when they
// are taken; rows made before keep theirs, and while the record does not
// read (a reference on a spread) the last ones read stay.
TEST_F(SpreadTickList, NewRowsTakeTheRecordsDecimalsOfTheMomentTheyAreTaken) {
    vSpreadDay(dwSpread(0x63), 1, "台指03/04");
    C_IndexSrdTickListData d;
    ASSERT_TRUE(d.bBind(tSpread(0x63)));
    // Sends the name packet again with other decimals; nothing else of the record changes.
    auto vDecimals = [&](int i) {
        vSend(P(322, dwSpread(0x63)).b(static_cast<uint8_t>(0x08 | i)).b(0).b(0).b(0).b(0).z("TXS0304").z("台指03/04").v);
    };
    // A reference price on a spread makes its record unreadable to the list, and the packet of
    // zeros takes the reference away again.
    const Bytes oReference = P(2309, dwSpread(0x63)).d(kOffset + 300).d(kOffset + 200).d(kOffset + 100).v;
    const Bytes oNoReference = P(2309, dwSpread(0x63)).d(0).d(0).d(0).v;
    // Each step changes the record first and then adds one tick. Three decimals arrive while the
    // record does not read, so that row still gets 2; once the reference is gone the next row gets
    // the 3 sent earlier.
    struct T_Step {
        const char* pszWhat;
        std::function<void()> vBefore;
        int iDecimals;
    } aSteps[] = {
        {"the bound decimals", [] {}, 1},
        {"new decimals", [&] { vDecimals(2); }, 2},
        {"the same again", [&] { vDecimals(2); }, 2},
        {"a record that does not read", [&] { vSend(oReference); vDecimals(3); }, 2},
        {"the record reads again", [&] { vSend(oNoReference); }, 3},
        {"fewer decimals", [&] { vDecimals(0); }, 0},
    };
    int i = 0;
    for (const T_Step& st : aSteps) {
        SCOPED_TRACE(st.pszWhat);
        st.vBefore();
        vTrade(dwSpread(0x63), 5 + i, 1, i);
        ASSERT_TRUE(d.bTakeRows());
        ASSERT_EQ(d.iRowCount(), i + 1);
        EXPECT_EQ(d.pRow(i)->iColumnDecimals(3), st.iDecimals);
        // The reference stays the no-value mark in the step that sends one too, because that
        // record is not read.
        EXPECT_EQ(d.m_vRows[size_t(i)]->m_iReference, -kOffset) << "a spread's no-value reference";
        ++i;
    }
    // Each row kept what it was given.
    for (int j = 0; j < i; ++j) EXPECT_EQ(d.pRow(j)->iColumnDecimals(3), aSteps[j].iDecimals) << j;
}

TEST_F(SpreadTickList, KeysLeaveToTheChartAndLCyclesAndSavesTheFlags) {
    vSpreadDay(dwSpread(0x63), 1, "台指03/04");
    vNavigateTo(tSpread(0x63));
    vStoreLower("LOWER_NONE");
    C_SpreadTickListScreen s(&m_nav);
    // Load the flags before bInit, which picks the frame mode from them: LOWER_NONE reads as 8 and
    // gives mode 4.
    s.vLoadLower();
    EXPECT_EQ(s.m_byLower, 8);
    ASSERT_TRUE(s.bInit());
    EXPECT_EQ(s.m_pFrame->m_iMode, 4);
    // 477 leaves for the spread chart. 0 means the key was used or ignored and the list stays.
    struct T_Case {
        const char* pszKey;
        int32_t iResult;
    } kCases[] = {{"ESC", 477}, {"SPACE", 477}, {"HOME", 0}, {"END", 0}, {"PGUP", 0}, {"x", 0}};
    for (const T_Case& c : kCases) EXPECT_EQ(s.iOnKey(iKeyNameToCodeSafe(c.pszKey)), c.iResult) << c.pszKey;
    EXPECT_EQ(s.iOnKey(0xFC19), 101);
    EXPECT_EQ(s.iOnKey(0xFF69), 478);
    // None of the keys so far touched the flags. Only a change by L sets this mark, and the answer
    // 478 makes the screen start again with the new panels.
    EXPECT_FALSE(s.m_bLowerChanged);
    EXPECT_EQ(s.iOnKey('L'), 478);
    EXPECT_EQ(s.m_byLower, 15);
    EXPECT_TRUE(s.m_bLowerChanged);
    s.vSaveLower();
    EXPECT_EQ(sStoredLower(), "LOWER_ALL");
    // While a layout reloads nothing is written.
    s.m_byLower = 2;
    // Set without a reset here; TearDown puts it back even if a check fails first.
    g_tCycle.byLayoutReload = 1;
    s.vSaveLower();
    EXPECT_EQ(sStoredLower(), "LOWER_ALL");
    // C_B asks for a forced back-fill of the key.
    const int iForced = s.m_tData.m_iForcedBackFills;
    EXPECT_EQ(s.iOnKey(578), 0);
    EXPECT_EQ(s.m_tData.m_iForcedBackFills, iForced + 1);
}

// END shows the newest ticks: the list's last page, whose last row is the
// last tick; HOME the first page again.
TEST_F(SpreadTickList, EndShowsTheLastPagesTicksAndHomeTheFirst) {
    vSpreadDay(dwSpread(0x63), 1, "台指03/04");
    for (int i = 0; i < 300; ++i) vTrade(dwSpread(0x63), i % 7 - 3, 1, i);
    vNavigateTo(tSpread(0x63));
    C_SpreadTickListScreen s(&m_nav);
    s.vLoadLower();
    ASSERT_TRUE(s.bInit());
    // The list takes its ticks when it gets a key, so an idle 0 is enough to fill it before rows
    // and pages are counted.
    s.m_pList->iOnKey(0);  // the rows are taken
    const int n = s.m_tData.iRowCount(), R = s.m_pList->iRowsPerPage();
    ASSERT_EQ(n, 300);
    ASSERT_GT(R, 0);
    // With only two pages END could not be told from a single page down.
    ASSERT_GT(s.m_pList->iPageCount(), 2) << "more than two pages";
    EXPECT_EQ(s.iOnKey(KEY_END), 0);
    EXPECT_EQ(s.m_iPage, s.m_pList->iPageCount());
    // The n - 1 matters when the last page is full: 300 rows at 20 a page start the last page at
    // 280, where n / R would give 300, past the end.
    EXPECT_EQ(s.m_pList->m_iFirstRow, R * ((n - 1) / R));
    EXPECT_EQ(s.m_pList->m_iLastRow, n - 1) << "the newest tick is shown";
    EXPECT_EQ(s.iOnKey(KEY_HOME), 0);
    // Pages count from 1 and rows from 0.
    EXPECT_EQ(s.m_iPage, 1);
    EXPECT_EQ(s.m_pList->m_iFirstRow, 0);
}

TEST_F(SpreadTickList, F1ShowsTheMenuAndPostsTheChosenKey) {
    vSpreadDay(dwSpread(0x63), 1, "台指03/04");
    vNavigateTo(tSpread(0x63));
    C_SpreadTickListScreen s(&m_nav);
    ASSERT_TRUE(s.bInit());
    g_sMenuChoice = "ESC";
    // From the keyboard the choice is posted as a key for later, so F1 itself answers 0.
    EXPECT_EQ(s.iOnKey(iKeyNameToCodeSafe("F1")), 0);
    ASSERT_EQ(g_vMenus.size(), 1u);
    const std::string& m = g_vMenus[0];
    size_t at = 0;
    for (const char* psz : {"返回", "即時資料補送", "上一頁", "下一頁", "第一筆價位", "最後一筆價位"}) {
        // Each search starts where the last text was found, which checks the order as well. A
        // missing text leaves the place as it was, so the remaining ones are still tested.
        const size_t i = m.find(psz, at);
        EXPECT_NE(i, std::string::npos) << psz;
        at = i == std::string::npos ? at : i;
    }
    // The right button handles the choice at once.
    EXPECT_EQ(s.iOnKey(0xFFDF, 100, 100), 477);
}

TEST_F(SpreadTickList, TheRunStartsOnTheLastPageAndEndsWithTheKeysCode) {
    vSpreadDay(dwSpread(0x63), 1, "台指03/04");
    for (int i = 0; i < 3; ++i) vTrade(dwSpread(0x63), i - 1, 1, i);
    vNavigateTo(tSpread(0x63));
    vStoreLower("LOWER_NEWS");
    // One key is enough: L changes the flags from 12 to 2 and ends the run with the list's own
    // number, and the run saves the word on its way out.
    vScript({{'L'}});
    EXPECT_EQ(iSpreadTickListScreen(&m_nav), 478);
    EXPECT_EQ(sStoredLower(), "LOWER_LOWER") << "L from 12 gives 2";
    // 27 is ESC, which ends the second run with the chart's number.
    vScript({{27}});
    EXPECT_EQ(iSpreadTickListScreen(&m_nav), 477);
}

// ---- screen 472 ----------------------------------------------------------------------------

TEST(IndexTickListTexts, TickTimesAreUtcPlusEightHours) {
    // These times are UTC: 3600 plus 28800 is 09:00:00, and 57600 reaches 86400 and wraps to
    // midnight. A time of 0 is an exception and stays 00:00:00 instead of 08:00:00.
    struct T_Case {
        int32_t iTime;
        const char* pszText;
    } kCases[] = {{3600, "09:00:00"}, {1, "08:00:01"}, {0, "00:00:00"}, {5400, "09:30:00"}, {57599, "23:59:59"},
                  {57600, "00:00:00"}};
    for (const T_Case& c : kCases) EXPECT_EQ(sIndexListTime(c.iTime), c.pszText) << c.iTime;
}

TEST(IndexTickListTitle, NumbersInTheSharedSection) {
    for (int w : {800, 1024}) {
        C_IndexTickListTitle t(w);
        EXPECT_EQ(t.m_sSection, "IndexTickList");
        for (int i = 1; i <= 3; ++i) {
            // Unlike the spread list's signed text, these prices are number cells and keep their
            // decimals apart.
            EXPECT_EQ(t.m_vItems[size_t(i)].iType, 1);
            EXPECT_EQ(t.m_vItems[size_t(i)].iWidth, w >= 1024 ? 9 : 8);
        }
        EXPECT_STREQ(t.m_vItems[4].sTitle, w >= 1024 ? "    量" : "   量");
    }
}

// A notice that concerns the futures clearing sends the user to screen 144; other notices, and an
// empty one, give 0 and the list stays.
TEST(IndexTickListNotices, OnlyTheFuturesClearingLeadsToTheQuoteMainScreen) {
    EXPECT_EQ(C_IndexTickListScreen::iOnReloadNotice("台指期貨,手動清盤"), 144);
    EXPECT_EQ(C_IndexTickListScreen::iOnReloadNotice("台灣上市"), 0);
    EXPECT_EQ(C_IndexTickListScreen::iOnReloadNotice(""), 0);
}

class IndexTickList : public SpreadTickList {
protected:
    // 472 keeps its flags in the quote screen's record, not in the shared settings table, so a
    // record must exist before a screen reads it. The base runs first to set up the test's
    // folders.
    void SetUp() override {
        SpreadTickList::SetUp();
        C_ReadWrite_SCREEN rw;
        rw.lower_flag = 15;
        ASSERT_TRUE(rw.bSaveSetting());
    }
    // 0xFF stands for a record that could not be read; none of the tests expects it as a flag
    // value.
    static uint8_t byStoredLower() {
        C_ReadWrite_SCREEN rw;
        return rw.bReadSetting() ? rw.lower_flag : 0xFF;
    }
};

TEST_F(IndexTickList, CellsTakeTheReferenceColourAndTheVolumeTheTradeSide) {
    vSpreadDay(dwSpread(0x63), 1, "台指03/04");
    C_IndexTickListData d;
    ASSERT_TRUE(d.bBind(tSpread(0x63)));
    // A spread has no reference (the kernel's no-value mark).
    EXPECT_EQ(d.m_iReference, -100000000);
    vBook(dwSpread(0x63), 0, 20);
    vTrade(dwSpread(0x63), 15, 3, 0);  // above the reference and the bid
    vBook(dwSpread(0x63), -5, 10);
    vTrade(dwSpread(0x63), -5, 2, 1);  // below the reference, at the bid
    ASSERT_TRUE(d.bTakeRows());
    ASSERT_EQ(d.iRowCount(), 2);
    // The rows' reference as an index's record gives one: 0.
    for (auto& r : d.m_vRows) r->m_iReference = 0;
    // Starts at column 1, leaving out the time, and reads the number of each cell, since the
    // prices here are not text.
    auto sCells = [&](int i) {
        std::string s;
        for (int iId = 1; iId <= 4; ++iId) {
            std::string t;
            int32_t l = 0;
            const int c = d.pRow(i)->iColumnValue(iId, t, l);
            s += (iId > 1 ? "|" : "") + std::to_string(l) + "@" + std::to_string(c >> 8);
        }
        return s;
    };
    // The bid equals the reference and is white. The trade at 15 is above the bid of 0, so the
    // volume takes 12; in the next row the trade at -5 is the bid itself and the volume takes 11.
    EXPECT_EQ(sCells(0), "0@15|20@12|15@12|3@12");
    EXPECT_EQ(sCells(1), "-5@11|10@12|-5@11|2@11");
    EXPECT_EQ(d.pRow(0)->iColumnDecimals(3), 1);
    EXPECT_EQ(d.pRow(0)->iColumnDecimals(4), 0);
}

TEST_F(IndexTickList, KeysStripSwitchAndFlagsInTheQuoteScreenRecord) {
    vSpreadDay(dwSpread(0x63), 1, "台指03/04");
    vNavigateTo(tSpread(0x63));
    {
        // The block ends this screen before the stored flags are read and the next screen is made.
        C_IndexTickListScreen s(&m_nav);
        ASSERT_TRUE(s.bReadRecord());
        EXPECT_EQ(s.m_byLower, 15);
        ASSERT_TRUE(s.bInit());
        EXPECT_EQ(s.m_pFrame->m_iMode, 5);
        struct T_Case {
            const char* pszKey;
            int32_t iResult;
        } kCases[] = {{"ESC", 473}, {"SPACE", 473}, {"ENTER", 158}, {"END", 0}, {"HOME", 0}};
        for (const T_Case& c : kCases) EXPECT_EQ(s.iOnKey(iKeyNameToCodeSafe(c.pszKey)), c.iResult) << c.pszKey;
        EXPECT_EQ(s.iOnKey('L'), 472);
        EXPECT_EQ(s.m_byLower, 4);
        s.vSaveLower();
    }
    EXPECT_EQ(byStoredLower(), 4);
    // TAB sets the strip switch: the next entry goes straight to 158.
    {
        C_IndexTickListScreen s(&m_nav);
        ASSERT_TRUE(s.bReadRecord());
        ASSERT_TRUE(s.bInit());
        EXPECT_EQ(s.iOnKey(iKeyNameToCodeSafe("TAB")), 158);
    }
    T_StripTickSetting f;
    ASSERT_TRUE(f.bOpen());
    EXPECT_EQ(f.m_iStripSwitch, 1);
    // The setting file is closed before the entry runs, as the entry looks at the same switch. No
    // key is scripted, so the 158 comes from the switch alone.
    f.vClose();
    EXPECT_EQ(iIndexFinanceTickListScreen(&m_nav), 158);
}

TEST_F(IndexTickList, TheRunTakesTheNavigatorsCommodityAndLeavesWithItsKey) {
    vSpreadDay(dwSpread(0x63), 1, "台指03/04");
    vNavigateTo(tSpread(0x63));
    vScript({{'L'}});
    EXPECT_EQ(iIndexFinanceTickListScreen(&m_nav), 472);
    EXPECT_EQ(byStoredLower(), 4) << "the changed flags are saved at the end";
    vScript({{27}});
    EXPECT_EQ(iIndexFinanceTickListScreen(&m_nav), 473);
    // Two runs leave the navigator on the same commodity.
    EXPECT_EQ(m_nav.m_CurStock.tKey, tSpread(0x63));
}

TEST_F(IndexTickList, WithoutTheQuoteScreenRecordTheEntryGivesUp) {
    // SetUp has already saved a record, so it is removed wherever it may lie under the test's
    // root. The entry then answers 471 without a scripted key.
    std::filesystem::remove_all(m_sRoot + "/SYSTEM");
    for (const auto& e : std::filesystem::recursive_directory_iterator(m_sRoot))
        if (e.path().filename() == "NQUOSCRN.SET") std::filesystem::remove(e.path());
    vNavigateTo(tSpread(0x63));
    EXPECT_EQ(iIndexFinanceTickListScreen(&m_nav), 471);
}
