// The futures tick lists' rows: titles, row texts and colours, strip bars
// and the detail list's minute, over the fake futures kernel.
#include "support/GuiTestScreen.h"
#include "support/FutureTickKernel.h"

#include "decode/SecondsCount.h"
#include "kernel/ApKernel.h"
#include "screens/tick/FutureTickListRows.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>

using namespace futfix;

namespace {

// The UTC tick time of a Taipei time of day (the lists show the Taipei clock).
constexpr int hmsUtc(int h, int m, int s = 0) { return (h - 8) * 3600 + m * 60 + s; }

// Fixture for the list tests. It puts one contract's record and tick series into the fake kernel,
// and each test then changes that series and polls a list to see what it makes of the change.
// Every test gets a new fixture, so the series starts without ticks.
class FutureListTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_tManager.vAdd(&m_tKernel);
        // The lists find the kernel through this global manager, so it must be set before a list
        // is given its commodity.
        N_ApKernel::vSetLookupManager(&m_tManager);
        // The index creates the record. The tick list judges its price colours by these three
        // values: 18700 and 15300 are ten percent above and below the reference 17000.
        T_Record& r = m_tKernel.m_mRecords[m_tKey];
        r.mValues["參考價"] = 17000;
        r.mValues["漲停價"] = 18700;
        r.mValues["跌停價"] = 15300;
        // Points into the kernel's own series, so a tick added through it is what the list reads
        // at its next poll.
        m_pTicks = &m_tKernel.m_mSeries[m_tKey];
    }
    // Runs before the members are destroyed, so the global pointer never outlives m_tManager.
    void TearDown() override { N_ApKernel::vSetLookupManager(nullptr); }
    // Reads one cell of a row. iColumnValue returns the colour and fills in the text and number;
    // callers that want only the text leave out both pointers.
    std::string sText(N_Frame::I_Stock_Info* p, int iId, int* pColor = nullptr, int32_t* pValue = nullptr) {
        std::string s;
        int32_t l = 0;
        const int c = p->iColumnValue(iId, s, l);
        if (pColor) *pColor = c;
        if (pValue) *pValue = l;
        return s;
    }
    C_Kernel m_tKernel{"台指"};
    tickfake::C_Manager m_tManager;
    C_FakeServices m_tServices;
    T_StockInfoKeys m_tKey = tContract(0x94, 1, 0x61);
    T_Ticks* m_pTicks = nullptr;
};

}  // namespace

// Widths are counted in half-width cells, 8 pixels each at font size 16. The five columns share
// the row, and what is left over is split among the four gaps between them.
TEST(FutureListTitles, TickListFitsItsHalf) {
    struct T_Case {
        int iChars;
        int iGap;
        int aiWidths[5];
        const char* pszSecond;
    } const cases[] = {
        {40, 0, {8, 8, 8, 8, 7}, "    買進"},
        {33, (33 * 8 - 31 * 8) / 4, {8, 6, 6, 6, 5}, "  買進"},
        {30, 3, {8, 6, 6, 6, 5}, "  買進"},
        {36, 0, {8, 7, 7, 7, 6}, "   買進"},
    };
    // With 33 cells the columns take 8+6+6+6+5 = 31, so 264 - 248 = 16 pixels are left and each
    // gap gets 4. With 30 cells the same 31 no longer fit, and the gap is 3. With 40 and 36 the
    // columns take 39 and 35, and the one spare cell makes no gap.
    for (const T_Case& c : cases) {
        C_FutureTickListTitle t;
        t.vFit(c.iChars * 8, 16);
        EXPECT_EQ(t.iColumnGap(), c.iGap) << c.iChars;
        for (int i = 0; i < 5; ++i) EXPECT_EQ(t.m_vItems[size_t(i)].iWidth, c.aiWidths[i]) << c.iChars << " " << i;
        // The title is padded on the left to its column's width. Its two characters take two cells
        // each, so a width of 8 needs four spaces, 7 three and 6 two.
        EXPECT_STREQ(t.m_vItems[1].sTitle, c.pszSecond) << c.iChars;
    }
    C_FutureTickStripTitle s;
    EXPECT_EQ(s.iColumnGap(), 3);
    int32_t ai[8];
    EXPECT_EQ(s.iDefaultIds(ai, 8), 6);
    EXPECT_EQ(s.iDefaultIds(ai, 4), 4) << "never more than the caller's room";
}

// The caption has its own wording for 60 seconds and prints the number for 30. A period is taken
// only from a fixed list: 4 divides a minute evenly and still falls back to 60, as do zero,
// negative and larger values.
TEST(FutureListRules, PeriodsAndCaptions) {
    EXPECT_EQ(sStripCaption(60), "一分鐘分時明細彙整");
    EXPECT_EQ(sStripCaption(30), " 30 秒分時明細彙整");
    for (int32_t p : {0, -5, 4, 61, 120}) EXPECT_EQ(iStripPeriodOf(p), 60) << p;
    for (int32_t p : {1, 2, 3, 5, 10, 15, 30, 60}) EXPECT_EQ(iStripPeriodOf(p), p);
}

// The arguments after the time are bid, ask, trade price and volume, shown in columns 1 to 4. A
// bid or ask of 1 stands for a market-price order and prints as M.
TEST_F(FutureListTest, TickAndDetailRowsTextsAndColours) {
    m_pTicks->vAdd(hmsUtc(9, 0, 1), 1, 17010, 17005, 2);   // market-price bid
    m_pTicks->vAdd(hmsUtc(9, 0, 2), 0, 1, 18700, 3);       // no bid, market-price ask, at the limit-up
    m_pTicks->vAdd(hmsUtc(9, 0, 3), 16990, 17000, 15300, 4);
    m_pTicks->vAdd(hmsUtc(9, 0, 4), 0, 0, 0, 5);
    C_FutureTickListData d;
    ASSERT_TRUE(d.bSetCommodity(m_tKey, false));
    ASSERT_EQ(d.iRowCount(), 4);
    int c = 0;
    EXPECT_EQ(sText(d.pRow(0), 1, &c), "    M   ");
    // A colour holds the foreground in its high byte and the background in its low byte: 12 << 8
    // is colour 12 on 0, and 0x0E04 further down is 14 on 4.
    EXPECT_EQ(c, 12 << 8);
    EXPECT_EQ(sText(d.pRow(1), 2, &c), "    M   ");
    EXPECT_EQ(c, 11 << 8);
    EXPECT_EQ(sText(d.pRow(1), 1, &c), "-");
    EXPECT_EQ(c, 15 << 8);
    sText(d.pRow(1), 3, &c);
    EXPECT_EQ(c, 0x0E04) << "at the limit-up: yellow on red";
    sText(d.pRow(2), 3, &c);
    EXPECT_EQ(c, 0x0E01) << "at the limit-down: yellow on blue";
    sText(d.pRow(0), 4, &c);
    EXPECT_EQ(c, 12 << 8) << "traded above the bid";
    sText(d.pRow(3), 4, &c);
    EXPECT_EQ(c, 7 << 8) << "no trade price";
    // The stored time is UTC, here 3601 seconds; the row adds the eight hours of Taipei, which
    // gives 09:00:01.
    EXPECT_EQ(sText(d.pRow(0), 0), "09:00:01");
    // Four rows have the indexes 0 to 3, and the index equal to the count answers null.
    EXPECT_EQ(d.pRow(4), nullptr);

    C_FutureTickDetailData e;
    // The detail list shows the ticks of a single minute, so the minute is set before the
    // commodity. All four ticks fall within 09:00.
    e.m_iMinute = hmsUtc(9, 0);
    ASSERT_TRUE(e.bSetCommodity(m_tKey, false));
    ASSERT_EQ(e.iRowCount(), 4);
    EXPECT_EQ(sText(e.pRow(0), 1, &c), "   M  ");
    EXPECT_EQ(c, 12 << 8);
    // The tick list prints a dash for this same zero bid, so the two lists do not share this rule.
    EXPECT_EQ(sText(e.pRow(1), 1), "0") << "a zero bid is printed as a price";
    sText(e.pRow(1), 3, &c);
    // The tick is at the limit-up of 18700, which the tick list paints 0x0E04. Here it counts only
    // as a price above the reference of 17000.
    EXPECT_EQ(c, 12 << 8) << "the detail list keeps the reference colour";
}

TEST_F(FutureListTest, ShrinkingStoreEmptiesTheListAndForcesBackFill) {
    for (int i = 0; i < 3; ++i) m_pTicks->vAdd(hmsUtc(9, 0, i), 17000, 17001, 17000, 1);
    C_FutureTickListData d;
    ASSERT_TRUE(d.bSetCommodity(m_tKey, false));
    ASSERT_EQ(d.iRowCount(), 3);
    // Drops whatever was requested while the commodity was set, so that the two requests counted
    // below come from the shrinking alone.
    m_tServices.m_vBackFill.clear();
    m_pTicks->vRows.resize(1);
    // vRows was cut directly, so the counter has to be raised by hand to tell the list that the
    // store has changed.
    ++m_pTicks->iCounter;
    d.iPollChanged(0);
    // The list drops all its rows at this poll, not just the two that went. The one tick still
    // held comes back at the next change.
    EXPECT_EQ(d.iRowCount(), 0);
    // Two requests go out in this order: a forced one for a range, then one without a range.
    ASSERT_EQ(m_tServices.m_vBackFill.size(), 2u);
    EXPECT_TRUE(m_tServices.m_vBackFill[0].bForced);
    EXPECT_TRUE(m_tServices.m_vBackFill[0].bRange);
    EXPECT_FALSE(m_tServices.m_vBackFill[1].bRange);
    ++m_pTicks->iCounter;
    d.iPollChanged(0);
    EXPECT_EQ(d.iRowCount(), 1) << "rows come back as the ticks arrive";
}

// Months 0xFF and 0xFE turn the minute separators on, while the ordinary month 0x61 leaves them
// off.
TEST_F(FutureListTest, PseudoMonthKeysDrawMinuteSeparators) {
    for (uint8_t m : {0xFF, 0xFE, 0x61}) {
        const T_StockInfoKeys k = tContract(0x94, 1, m);
        // The index alone creates an empty record for the key; no prices are needed here.
        m_tKernel.m_mRecords[k];
        C_FutureTickListData d;
        ASSERT_TRUE(d.bSetCommodity(k, false));
        EXPECT_EQ(d.m_bSeparators, m != 0x61) << int(m);
    }
}

// A bar is built in the order the ticks arrive, not by their times. The 09:00:40 tick comes after
// the 09:00:59 one, so its 17000 is the close as well as the low; the volume is 2+3+1 = 6.
TEST_F(FutureListTest, StripBarsOfAPeriod) {
    m_pTicks->vAdd(hmsUtc(9, 0, 17), 0, 0, 17010, 2);
    m_pTicks->vAdd(hmsUtc(9, 0, 59), 0, 0, 17030, 3);
    m_pTicks->vAdd(hmsUtc(9, 0, 40), 0, 0, 17000, 1);
    C_FutureTickStripData s;
    ASSERT_TRUE(s.bSetCommodity(m_tKey, false));
    ASSERT_EQ(s.iRowCount(), 1);
    const T_TickBar& b = s.m_vBars[0];
    EXPECT_EQ(b.iOpen, 17010);
    EXPECT_EQ(b.iHigh, 17030);
    EXPECT_EQ(b.iLow, 17000);
    EXPECT_EQ(b.iClose, 17000);
    EXPECT_EQ(b.iVolume, 6);
    EXPECT_EQ(sText(s.pRow(0), 0), "09:00:00");
    m_pTicks->vAdd(hmsUtc(9, 1, 0), 0, 0, 17040, 1);
    // The strip's poll answers 1 when a bar is added and 0 when new ticks only change the last
    // bar, as the 09:01:05 tick does below.
    EXPECT_EQ(s.iPollChanged(0), 1);
    ASSERT_EQ(s.iRowCount(), 2) << "09:01:00 opens the next bar";
    // bColumnChanged clears the mark it reports, so asking twice gives true and then false.
    // Columns 1 to 5 are open, high, low, close and volume.
    EXPECT_TRUE(s.pRow(1)->bColumnChanged(1));
    EXPECT_FALSE(s.pRow(1)->bColumnChanged(1)) << "the mark is cleared by the test";
    m_pTicks->vAdd(hmsUtc(9, 1, 5), 0, 0, 17050, 1);
    EXPECT_EQ(s.iPollChanged(0), 0);
    // The bar holds 17040 and then 17050: the open stays 17040, while the high and the close both
    // move to 17050.
    EXPECT_FALSE(s.pRow(1)->bColumnChanged(1)) << "open unchanged";
    EXPECT_TRUE(s.pRow(1)->bColumnChanged(2)) << "high raised";
    EXPECT_TRUE(s.pRow(1)->bColumnChanged(4)) << "close changed";
    EXPECT_EQ(s.iFindBar(hmsUtc(9, 1, 30)), 1);
    // A time without a bar gives 0, the same answer as for the first bar, so a caller can't tell
    // the two apart by the result.
    EXPECT_EQ(s.iFindBar(hmsUtc(10, 0)), 0) << "none: 0";
    EXPECT_GE(s.m_vRows.size(), 31u) << "the row array grows with headroom";

    s.m_iPeriod = 30;
    // The bars already built are for 60 seconds. The flag makes the next poll build them again
    // with the new period: 09:00:17 goes into the first bar, :59 and :40 into the second, and both
    // 09:01 ticks into the third.
    s.m_bForced = true;
    EXPECT_EQ(s.iPollChanged(0), 1);
    EXPECT_EQ(s.iRowCount(), 3) << "30 seconds: 09:00:00, 09:00:30, 09:01:00";
    EXPECT_EQ(sText(s.pRow(1), 0), "09:00:30");
}

// The store cuts its list back when a live tick comes in below its end (the
// tick replaces that place, every tick after it goes) and a back-fill fills
// gaps in place: the bars must be those of the ticks the store holds now,
// however the change lines up with the list's looks.
TEST_F(FutureListTest, StripBarsFollowAStoreCutBackOrFilledIn) {
    // Fills only time, price and volume, in places 0, 3 and 4 of the row; the bid and ask keep
    // their initial values.
    auto tTick = [](int t, int p, int v) {
        T_Row r;
        r.a[0] = t, r.a[3] = p, r.a[4] = v;
        return r;
    };
    // The store each case starts from: four places with an unreadable one at index 2. They make
    // two bars, 09:00 with volume 4 and 09:01 with volume 2.
    auto vBase = [&](T_Ticks& k) {
        k.vRows.clear();
        k.vPush(tTick(hmsUtc(9, 0, 10), 17010, 2));
        k.vPush(tTick(hmsUtc(9, 0, 20), 17020, 2));
        T_Row gap;
        gap.bReadable = false;  // a tick not here yet: the back-fill brings it
        k.vPush(gap);
        k.vPush(tTick(hmsUtc(9, 1, 5), 17030, 2));
    };
    struct T_Case {
        const char* pszWhat;
        std::function<void(T_Ticks&)> fnChange;
        int iPoll;  // what the list's poll answers: 1 draws the bars whole
        // The values of a bar are time, open, high, low, close, volume. The time is that of the
        // bar's first tick, 09:00:10, and not the start of its minute.
        std::vector<T_TickBar> vWant;
    };
    const T_Case aCases[] = {
        {"a live tick below the end cuts what followed it",
         [&](T_Ticks& k) {
             // Leaves ticks 0 and 1 and replaces the second. The volume becomes 2+1 = 3, the close
             // 17005, and the 09:01 bar must go.
             k.vRows.resize(2);
             k.vRows[1] = tTick(hmsUtc(9, 0, 30), 17005, 1);
             // A case that pushes no tick raises the counter itself.
             ++k.iCounter;
         },
         1,
         {{hmsUtc(9, 0, 10), 17010, 17010, 17005, 17005, 3}}},
        {"cut back and grown to the old count before the next look",
         [&](T_Ticks& k) {
             // One kept and three pushed make four again, so a comparison of row counts would see
             // no change. The first bar is now 17010, 17000, 17001 with volume 2+3+1 = 6.
             k.vRows.resize(1);
             k.vPush(tTick(hmsUtc(9, 0, 40), 17000, 3));
             k.vPush(tTick(hmsUtc(9, 0, 45), 17001, 1));
             k.vPush(tTick(hmsUtc(9, 1, 10), 17050, 1));
         },
         1,
         {{hmsUtc(9, 0, 10), 17010, 17010, 17000, 17001, 6}, {hmsUtc(9, 1, 10), 17050, 17050, 17050, 17050, 1}}},
        {"cut back and grown past the old end",
         [&](T_Ticks& k) {
             // Two kept and three pushed make five. Reading on from index 4 would add the new end
             // to bars whose ticks are gone; built whole, the first bar has volume 2+5 = 7 and the
             // second 1+2 = 3.
             k.vRows.resize(2);
             k.vRows[1] = tTick(hmsUtc(9, 0, 25), 17025, 5);
             k.vPush(tTick(hmsUtc(9, 1, 0), 17015, 1));
             k.vPush(tTick(hmsUtc(9, 1, 30), 17035, 2));
             k.vPush(tTick(hmsUtc(9, 2, 0), 17040, 1));
         },
         1,
         {{hmsUtc(9, 0, 10), 17010, 17025, 17010, 17025, 7},
          {hmsUtc(9, 1, 0), 17015, 17035, 17015, 17035, 3},
          {hmsUtc(9, 2, 0), 17040, 17040, 17040, 17040, 1}}},
        {"a gap filled in by a back-fill",
         [&](T_Ticks& k) {
             // The count stays at four and the last tick is the same, yet the first bar gets a new
             // low and close of 17000 and a volume of 2+2+4 = 8.
             k.vRows[2] = tTick(hmsUtc(9, 0, 50), 17000, 4);
             ++k.iCounter;
         },
         1,
         {{hmsUtc(9, 0, 10), 17010, 17020, 17000, 17000, 8}, {hmsUtc(9, 1, 5), 17030, 17030, 17030, 17030, 2}}},
        {"new ticks after the last one taken",
         [&](T_Ticks& k) { k.vPush(tTick(hmsUtc(9, 1, 40), 17045, 3)); },
         0,
         {{hmsUtc(9, 0, 10), 17010, 17020, 17010, 17020, 4}, {hmsUtc(9, 1, 5), 17030, 17045, 17030, 17045, 5}}},
    };
    for (const T_Case& c : aCases) {
        // Each case starts from the same four places and a new strip, so no case sees what an
        // earlier one left.
        vBase(*m_pTicks);
        C_FutureTickStripData s;
        ASSERT_TRUE(s.bSetCommodity(m_tKey, false)) << c.pszWhat;
        ASSERT_EQ(s.iRowCount(), 2) << c.pszWhat;
        c.fnChange(*m_pTicks);
        // Only the last case answers 0: its tick goes on the end of the 09:01 bar, raising the
        // volume from 2 to 5, and nothing before it is touched.
        EXPECT_EQ(s.iPollChanged(0), c.iPoll) << c.pszWhat;
        EXPECT_EQ(s.iRowCount(), static_cast<int>(c.vWant.size())) << c.pszWhat;
        // Bounded by both sizes, because the count check above does not stop the test and a
        // missing bar must not be read.
        for (size_t i = 0; i < c.vWant.size() && i < s.m_vBars.size(); ++i) {
            const T_TickBar& b = s.m_vBars[i];
            const T_TickBar& w = c.vWant[i];
            EXPECT_EQ(b.iTime, w.iTime) << c.pszWhat << ", bar " << i;
            EXPECT_EQ(b.iOpen, w.iOpen) << c.pszWhat << ", bar " << i;
            EXPECT_EQ(b.iHigh, w.iHigh) << c.pszWhat << ", bar " << i;
            EXPECT_EQ(b.iLow, w.iLow) << c.pszWhat << ", bar " << i;
            EXPECT_EQ(b.iClose, w.iClose) << c.pszWhat << ", bar " << i;
            EXPECT_EQ(b.iVolume, w.iVolume) << c.pszWhat << ", bar " << i;
            // The rows are kept apart from the bars, so right bars alone do not prove that the
            // screen shows them. Column 5 is the volume.
            int32_t l = 0;
            sText(s.pRow(static_cast<int>(i)), 5, nullptr, &l);
            EXPECT_EQ(l, w.iVolume) << c.pszWhat << ": the row shows bar " << i;
        }
    }
}

TEST_F(FutureListTest, StripRebuildsEveryFiftyNineSecondsAndAHalf) {
    guitest::C_ScriptedHost host;
    m_pTicks->vAdd(hmsUtc(9, 0, 17), 0, 0, 17010, 2);
    C_FutureTickStripData s;
    ASSERT_TRUE(s.bSetCommodity(m_tKey, false));
    // Emptied behind the list's back. The store has not changed, so the bars can only return
    // through the timed rebuild.
    s.m_vBars.clear();
    host.m_clock.m_dwTick += 59000;
    EXPECT_EQ(s.iPollChanged(0), 0);
    // At 59,000 ms after the commodity was set nothing happens; at 59,400 ms the poll rebuilds.
    host.m_clock.m_dwTick += 400;
    EXPECT_EQ(s.iPollChanged(0), 1);
    EXPECT_EQ(s.iRowCount(), 1) << "rebuilt from tick 0";
}

// A list that stands on the last minute moves on with new ticks, and one paged back to an older
// minute stays there. A step only selects the minute; the poll after it brings the rows.
TEST_F(FutureListTest, DetailMinuteStepsAndFollowsTheNewestMinute) {
    C_FutureTickDetailData e;
    ASSERT_TRUE(e.bSetCommodity(m_tKey, false));
    EXPECT_EQ(e.iRowCount(), 0);
    EXPECT_TRUE(e.m_bLastMinute) << "an empty store";
    m_pTicks->vAdd(hmsUtc(9, 0, 5), 0, 0, 17000, 1);
    EXPECT_EQ(e.iPollChanged(0), 1);
    EXPECT_EQ(e.iRowCount(), 1) << "the first tick selects its minute";
    m_pTicks->vAdd(hmsUtc(9, 1, 5), 0, 0, 17000, 1);
    m_pTicks->vAdd(hmsUtc(9, 1, 9), 0, 0, 17000, 1);
    EXPECT_EQ(e.iPollChanged(0), 1);
    // Compared as whole minutes, so the test does not depend on which second m_iMinute holds.
    EXPECT_EQ(e.m_iMinute / 60, hmsUtc(9, 1) / 60) << "the list follows the newest minute";
    EXPECT_EQ(e.iRowCount(), 2);
    EXPECT_FALSE(e.iStepMinute(1)) << "PGDN on the last minute keeps it";
    EXPECT_TRUE(e.iStepMinute(-1));
    e.iPollChanged(0);
    EXPECT_EQ(e.m_iMinute / 60, hmsUtc(9, 0) / 60);
    EXPECT_FALSE(e.iStepMinute(-1)) << "PGUP on the first minute keeps it";
    // The list was stepped back to 09:00, so this 09:02 tick must neither move it nor count as a
    // change.
    m_pTicks->vAdd(hmsUtc(9, 2, 0), 0, 0, 17000, 1);
    EXPECT_EQ(e.iPollChanged(0), 0) << "an older minute does not follow";
    EXPECT_EQ(e.m_iMinute / 60, hmsUtc(9, 0) / 60);

    C_FutureTickDetailData f;
    ASSERT_TRUE(f.bSetCommodity(m_tKey, false));
    EXPECT_EQ(f.iRowCount(), 0) << "a non-empty store and no minute: empty";
    // With no minute chosen, the step does not go back from the newest minute but selects it:
    // 09:02, not 09:01.
    EXPECT_TRUE(f.iStepMinute(-1)) << "paging without a minute selects the last tick's";
    f.iPollChanged(0);
    EXPECT_EQ(f.m_iMinute / 60, hmsUtc(9, 2) / 60);
}

// The strip bars of a morning of ticks for each chooser period, against
// the bars pandas resampling made of the same ticks (data/strip_bars.py).
TEST_F(FutureListTest, StripBarsAgreeWithResampling) {
    std::ifstream f(TQ_TEST_DATA_DIR "/strip_bars.txt");
    ASSERT_TRUE(f) << "data/strip_bars.txt";
    std::map<int, std::vector<T_TickBar>> mWant;
    std::string sLine;
    while (std::getline(f, sLine)) {
        std::istringstream in(sLine);
        std::string sTag;
        in >> sTag;
        // A T line is a tick with time, price and volume; a B line is a wanted bar, with its
        // period in front.
        if (sTag == "T") {
            int t = 0, p = 0, v = 0;
            in >> t >> p >> v;
            m_pTicks->vAdd(t, 0, 0, p, v);
        } else if (sTag == "B") {
            int iPeriod = 0;
            T_TickBar b;
            in >> iPeriod >> b.iTime >> b.iOpen >> b.iHigh >> b.iLow >> b.iClose >> b.iVolume;
            // Bars keep the order of the file within their period, and are compared by index
            // below.
            mWant[iPeriod].push_back(b);
        }
    }
    // Without this check a file with no bars would pass, since the loop below would have nothing
    // to compare.
    ASSERT_EQ(mWant.size(), 4u);
    for (auto& [iPeriod, vWant] : mWant) {
        C_FutureTickStripData s;
        // Set before the commodity, so that the first build already uses this period.
        s.m_iPeriod = iPeriod;
        ASSERT_TRUE(s.bSetCommodity(m_tKey, false));
        ASSERT_EQ(s.iRowCount(), static_cast<int>(vWant.size())) << iPeriod;
        for (size_t i = 0; i < vWant.size(); ++i) {
            const T_TickBar& b = s.m_vBars[i];
            const T_TickBar& w = vWant[i];
            // A bar keeps its first tick's time while the file holds the start of the period. With
            // 60 seconds, 3617 / 60 * 60 gives 3600. The row's text shows that start as well.
            EXPECT_EQ(b.iTime / iPeriod * iPeriod, w.iTime) << iPeriod << " bar " << i;
            EXPECT_EQ(sText(s.pRow(static_cast<int>(i)), 0), sTaipeiTickTime(w.iTime));
            EXPECT_EQ(b.iOpen, w.iOpen);
            EXPECT_EQ(b.iHigh, w.iHigh);
            EXPECT_EQ(b.iLow, w.iLow);
            EXPECT_EQ(b.iClose, w.iClose);
            EXPECT_EQ(b.iVolume, w.iVolume);
        }
    }
}
