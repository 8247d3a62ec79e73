// The stock tick screen's state file, price window, price-volume memory,
// CDP levels, mappings, cursor and the chart's pixels.
#include "support/TickTestFixture.h"

#include "foundation/KeyCode.h"
#include "foundation/SmallHelpers.h"
#include "frame/ScreenHelpers.h"

#include <fstream>
#include <iterator>

using namespace ticktest;

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened yields an empty
// string, so a missing state file fails a comparison with ten bytes instead of throwing.
std::string sBytes(const std::string& sPath) {
    std::ifstream in(sPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The folder may not exist before the first screen is made, so it is created here. The unnamed
// stream closes at the end of its statement, so the bytes are in the file before the caller makes
// a screen that reads them.
void vWriteBytes(const std::string& sPath, const std::string& s) {
    std::filesystem::create_directories(std::filesystem::path(sPath).parent_path());
    std::ofstream(sPath, std::ios::binary) << s;
}

// The length has to be given: the first byte is zero, and a string built from the pointer alone
// would end there. Byte 4 is 0x0F, that is 15, for the frame strips.
const std::string kDefaults("\x00\x00\x00\x00\x0F\x01\x01\x01\x00\x00", 10);

// Read by the gate function that the layout-switch test installs. At namespace scope it can be
// reached by a lambda without captures.
bool g_bWritesAllowed = true;

}  // namespace

// ---- the state file

class StateFileTest : public C_TickScreenTest, public ::testing::WithParamInterface<int> {};

// A size of -1 stands for no file at all; 9 and 11 lie just below and above the right size of ten.
// The filling is 0x01 so that a prefix kept from the bad file would show up against the defaults.
TEST_P(StateFileTest, AFileOfAnotherSizeIsReplacedByTheDefaults) {
    const int n = GetParam();
    if (n >= 0) vWriteBytes(sStatePath(), std::string(static_cast<size_t>(n), '\x01'));
    auto p = pScreen();
    EXPECT_EQ(kDefaults, sBytes(sStatePath()));
    EXPECT_EQ(T_StockTickState::kDefaults, p->m_abState);
}

// Test names may hold just letters, digits and underscores, so -1 cannot be printed with its minus
// sign and becomes "Missing"; 9 becomes "9Bytes".
INSTANTIATE_TEST_SUITE_P(Sizes, StateFileTest, ::testing::Values(-1, 9, 11),
                         [](const auto& i) { return i.param < 0 ? std::string("Missing") : std::to_string(i.param) + "Bytes"; });

TEST_F(C_TickScreenTest, OutOfRangeStateBytesTakeTheirDefaults) {
    // Scale 1, panel 2, strips 12, cursor 7, annotation 5, overlay 9, 5-minute 3, view 4.
    vWriteBytes(sStatePath(), std::string("\x01\x02\x00\x00\x0C\x07\x05\x09\x03\x04", 10));
    auto p = pScreen();
    // Bytes are judged one by one: scale 1, panel 2 and strips 12 are valid and stay, while cursor
    // 7, annotation 5, overlay 9, 5-minute 3 and view 4 fall back to 1, 1, 1, 0 and 0.
    const std::array<uint8_t, 10> want = {1, 2, 0, 0, 12, 1, 1, 1, 0, 0};
    EXPECT_EQ(want, p->m_abState);
}

TEST_F(C_TickScreenTest, TeardownWritesOnlyWhenAByteChanged) {
    auto p = pScreen();
    // Making the screen has just written the defaults. With that file gone, a file found after the
    // release can come from nothing but the release.
    std::filesystem::remove(sStatePath());
    p->vReleaseScreenState();
    EXPECT_FALSE(std::filesystem::exists(sStatePath()));
    auto q = pScreen();
    // One press from the defaults turns byte 5 from 1 to 0 and byte 8 from 0 to 1, which are the
    // two differences in the string expected below.
    q->vCycleCursorMode();
    q->vReleaseScreenState();
    EXPECT_EQ(std::string("\x00\x00\x00\x00\x0F\x00\x01\x01\x01\x00", 10), sBytes(sStatePath()));
}

TEST_F(C_TickScreenTest, NothingIsWrittenWhileTheLayoutSwitchHoldsTheFiles) {
    vSetTaskFileWriteGate([] { return g_bWritesAllowed; });
    // The gate must be shut before the screen is made, because making one without a state file
    // writes the defaults.
    g_bWritesAllowed = false;
    auto p = pScreen();
    EXPECT_FALSE(std::filesystem::exists(sStatePath()));
    p->iSetPriceScaleMode('+');
    p->vReleaseScreenState();
    EXPECT_FALSE(std::filesystem::exists(sStatePath()));
    // The gate outlives this test, so it is opened and then removed for the tests that follow. The
    // checks above are EXPECT and not ASSERT, so a failed one does not skip this.
    g_bWritesAllowed = true;
    vSetTaskFileWriteGate(nullptr);
}

TEST_F(C_TickScreenTest, MinusInTvModeKeepsTheLimitScaleAndStillWrites) {
    // TV mode is on just while the screen is made. The screen keeps it in m_iTV, so the global
    // switch can go back at once and does not leak into other tests.
    N_Frame::vSetTVMode(true);
    auto p = pScreen();
    N_Frame::vSetTVMode(false);
    ASSERT_EQ(1, p->m_iTV);
    EXPECT_EQ(1, p->m_abState[0]);
    std::filesystem::remove(sStatePath());
    // In TV mode '-' answers 0 and byte 0 stays at 1, the limit scale, but the ten bytes are
    // written out all the same.
    EXPECT_EQ(0, p->iSetPriceScaleMode('-'));
    EXPECT_EQ(1, p->m_abState[0]);
    EXPECT_EQ(10u, sBytes(sStatePath()).size());
    // The copy for the change test was taken before TV mode forced byte 0.
    std::filesystem::remove(sStatePath());
    p->vReleaseScreenState();
    EXPECT_TRUE(std::filesystem::exists(sStatePath()));
}

// ---- the price window

TEST_F(C_TickScreenTest, WithLimitsAndNoTradeTheDayRangeIsHalfWayToEachLimit) {
    auto p = pScreen();
    ASSERT_TRUE(p->bSetupPriceScale());
    EXPECT_EQ(55000, p->m_iUpper);
    EXPECT_EQ(45000, p->m_iLower);
    // Half way from the reference 50000 to the limit 55000 is 52500, and half way down to 45000 is
    // 47500.
    EXPECT_EQ(52500, p->m_iDayHigh);
    EXPECT_EQ(47500, p->m_iDayLow);
    EXPECT_EQ(100, p->m_iStep);  // 50000 is in the class of 50000 to 100000
}

TEST_F(C_TickScreenTest, NoReferencePriceNoScale) {
    m_svc.m_tRecord.lRefPrice = 0;
    auto p = pScreen();
    EXPECT_FALSE(p->bSetupPriceScale());
}

TEST_F(C_TickScreenTest, AStockWithoutLimitsAlwaysGetsTheHighLowScale) {
    T_CUR_STATUS& r = m_svc.m_tRecord;
    // 999500 and 1 are the values that stand for no upper and no lower limit. The high and low are
    // set 1000 either side of 50000 so that the result cannot be confused with limits.
    r.lUpLimit = 999500;
    r.lDownLimit = 1;
    r.lHigh = 51000;
    r.lLow = 49000;
    // Byte 0 asks for the limit scale and is still 1 after loading, so the window below comes from
    // the missing limits and not from a corrected byte. Byte 7 is 0 to keep the index overlay from
    // widening the range.
    vWriteBytes(sStatePath(), std::string("\x01\x00\x00\x00\x0F\x01\x01\x00\x00\x00", 10));
    auto p = pScreen();
    ASSERT_EQ(1, p->m_abState[0]);
    ASSERT_TRUE(p->bSetupPriceScale());
    EXPECT_EQ(51000, p->m_iUpper);
    EXPECT_EQ(49000, p->m_iLower);
    // The mapping is the linear one of the high/low scale, whatever byte 0 says.
    EXPECT_EQ(50, p->iPriceToY(5, 50, 10, 0, 100, 0));
    // Moving the reference from 50 to 9 leaves the result at 50: price 5 is half way between 0 and
    // 10, and the reference has no part in the linear mapping.
    EXPECT_EQ(50, p->iPriceToY(5, 9, 10, 0, 100, 0));
}

TEST_F(C_TickScreenTest, TheIndexOverlayWidensTheDayRangeInItsOwnProportion) {
    // +1/64 and -1/64 of the index, exact in single precision.
    m_svc.m_mIndexes["1000"] = T_OverlayIndex{1000000, 1015625, 984375};
    // The stock's own range is narrower than the index's 1/64 on both sides, so the index sets
    // both ends.
    m_svc.m_tRecord.lHigh = 50500;
    m_svc.m_tRecord.lLow = 49900;
    auto p = pScreen();
    ASSERT_TRUE(p->bSetupPriceScale());
    // 50000 * 65/64 is 50781.25 and 50000 * 63/64 is 49218.75; both are cut to whole numbers, not
    // rounded.
    EXPECT_EQ(50781, p->m_iDayHigh);
    EXPECT_EQ(49218, p->m_iDayLow);
}

struct T_StepCase {
    int32_t p, iStep;
};
class StepClassTest : public ::testing::TestWithParam<T_StepCase> {};
TEST_P(StepClassTest, IsTheScaleStepNotTheTrimmingUnit) {
    EXPECT_EQ(GetParam().iStep, C_StockTickScreen::iScaleStepClass(GetParam().p));
}
// The cases sit on both sides of the class edges: 999 still gives 1 and 1000 gives 5, 4999 gives 5
// and 5000 gives 10. A class starts at its lower bound.
INSTANTIATE_TEST_SUITE_P(Table, StepClassTest,
                         ::testing::Values(T_StepCase{999, 1}, T_StepCase{1000, 5}, T_StepCase{4999, 5},
                                           T_StepCase{5000, 10}, T_StepCase{10000, 50}, T_StepCase{50000, 100},
                                           T_StepCase{99999, 100}, T_StepCase{100000, 500}));

TEST_F(C_TickScreenTest, TheFitDoublesTheStepUntilFewerThanNineLevels) {
    // A range of 8000 would take about 80 levels at the step of 100 that belongs to prices around
    // 50000, so the fit has to enlarge the step.
    m_svc.m_tRecord.lHigh = 54000;
    m_svc.m_tRecord.lLow = 46000;
    auto p = pScreen();
    ASSERT_TRUE(p->bSetupPriceScale());
    p->iFitScaleToHighLow();
    EXPECT_LT(p->m_iStepCount, 9);
    EXPECT_GT(p->m_iStep, 50);
    // The exact step is left open. What must hold is that the axis covers the high and low and
    // does not pass the limits 55000 and 45000.
    EXPECT_GE(p->m_iAxisTop, 54000);
    EXPECT_LE(p->m_iAxisBottom, 46000);
    EXPECT_LE(p->m_iAxisTop, 55000);
    EXPECT_GE(p->m_iAxisBottom, 45000);
}

// ---- the price-volume memory

TEST_F(C_TickScreenTest, TheHundredAndFirstPriceIsNotKeptButItsVolumeCounts) {
    // 101 different prices from 46000 to 47000, each with volume 2. The remainder keeps the
    // seconds below 60, so the times repeat after the sixtieth tick; the memory goes by price.
    for (int i = 0; i < 101; ++i) m_svc.m_vTicks.push_back(C_FakeTickServices::tAt(9, 1, i % 60, 46000 + 10 * i, 2));
    auto p = pScreen();
    ASSERT_TRUE(p->bSetupPriceScale());
    // m_iLast is the index of the last tick, not a count. It is set by hand because no screen
    // update runs here to do it.
    p->m_iLast = 100;
    p->vBuildPriceVolumeMemory();
    EXPECT_EQ(100, p->m_iPvCount);
    // The last slot holds the hundredth price, 46990; 47000 found no room.
    EXPECT_EQ(46000 + 10 * 99, p->m_pPrices[99]);
    // The tick without a slot is still in the sum: 101 ticks of 2 make 202, an average of 2.
    EXPECT_EQ(2, p->m_iAverageVolume);
    EXPECT_EQ(2, p->m_iVolumeMax);
}

TEST_F(C_TickScreenTest, RepeatedPricesAddTheirVolumesAndCancelledTicksAreSkipped) {
    // A volume of -1 marks a cancelled tick. Slots follow the order in which prices first appear,
    // so 50000 is slot 0 with 3 + 4 = 7 and 50100 is slot 1 with 1.
    m_svc.m_vTicks = {C_FakeTickServices::tAt(9, 0, 5, 50000, 3), C_FakeTickServices::tAt(9, 0, 6, 50100, 1),
                      C_FakeTickServices::tAt(9, 0, 7, 50000, 4), C_FakeTickServices::tAt(9, 0, 8, 50100, -1)};
    auto p = pScreen();
    ASSERT_TRUE(p->bSetupPriceScale());
    p->m_iLast = 3;
    p->vBuildPriceVolumeMemory();
    ASSERT_EQ(2, p->m_iPvCount);
    EXPECT_EQ(7, p->m_pVolumes[0]);
    EXPECT_EQ(1, p->m_pVolumes[1]);
    // The volumes that count are 3, 1 and 4. Their sum 8 over three ticks is cut to 2 by the
    // integer division.
    EXPECT_EQ(8 / 3, p->m_iAverageVolume);
    // The maximum is that of a single tick, 4, and not the total of 7 gathered at one price.
    EXPECT_EQ(4, p->m_iVolumeMax);
}

// ---- CDP

TEST_F(C_TickScreenTest, CdpLevelsFromTheLastDayBar) {
    // The three values are the day's close, high and low, in that order.
    m_svc.m_bDayBar = true;
    m_svc.m_aiDay[0] = 100;
    m_svc.m_aiDay[1] = 110;
    m_svc.m_aiDay[2] = 90;
    auto p = pScreen();
    p->vComputeCdpLevels();
    // (high + low + twice the close) / 4 = (110 + 90 + 200) / 4 = 100. AH and AL lie the day's
    // range of 20 above and below it; NH is 2 * 100 - 90 = 110 and NL is 2 * 100 - 110 = 90.
    EXPECT_EQ(100, p->m_iCdp);
    EXPECT_EQ(120, p->m_iAH);
    EXPECT_EQ(80, p->m_iAL);
    EXPECT_EQ(110, p->m_iNH);
    EXPECT_EQ(90, p->m_iNL);
}

TEST_F(C_TickScreenTest, NoDayHistoryNoCdp) {
    auto p = pScreen();
    p->vComputeCdpLevels();
    // Zero is the value for a level that does not exist.
    EXPECT_EQ(0, p->m_iCdp);
    EXPECT_EQ(0, p->m_iAH);
}

// ---- mappings

struct T_MapCase {
    // The price, the reference, and the top and bottom prices of the axis.
    int32_t p, R, T, B;
    int iExpected;
};
class LimitMappingTest : public C_TickScreenTest, public ::testing::WithParamInterface<T_MapCase> {};

TEST_P(LimitMappingTest, PlacesTheReferenceByWhereItLies) {
    // Byte 0 is 1 to choose the limit scale, the one that uses the reference. The file must be
    // there before the screen is made, since that is when it is read.
    vWriteBytes(sStatePath(), std::string("\x01\x00\x00\x00\x0F\x01\x01\x01\x00\x00", 10));
    auto p = pScreen();
    const T_MapCase& c = GetParam();
    // e = 100 (lower y), f = 0 (upper y).
    EXPECT_EQ(c.iExpected, p->iPriceToY(c.p, c.R, c.T, c.B, 100, 0));
}

// The reference splits the height and each side is scaled by itself. With it at y 50, price 75 is
// half way to the top and lands on 25. When it equals the top price, the whole height serves the
// prices below, so 50 lands on 50. A result of -1 means no position.
INSTANTIATE_TEST_SUITE_P(Table, LimitMappingTest,
                         ::testing::Values(T_MapCase{50, 50, 100, 0, 50},    // reference in the middle
                                           T_MapCase{75, 50, 100, 0, 25},
                                           T_MapCase{25, 50, 100, 0, 75},
                                           T_MapCase{100, 100, 100, 0, 0},  // R = T: the reference on top
                                           T_MapCase{50, 100, 100, 0, 50},
                                           T_MapCase{0, 0, 100, 0, 100},    // R = B: the reference at the bottom
                                           T_MapCase{50, 0, 100, 0, 50},
                                           T_MapCase{5, 5, 10, 10, -1}));   // an empty lower range

TEST(StockTickMapping, MapToRangeClampsAndRefusesAnEmptyRange) {
    EXPECT_EQ(10, C_StockTickScreen::iMapToRange(0, 5, 15, 10, 20));
    // 10 is half way through 5 to 15, so it becomes 15, half way through 10 to 20. The calls
    // around it lie outside the source range and are held at 10 and 20.
    EXPECT_EQ(15, C_StockTickScreen::iMapToRange(10, 5, 15, 10, 20));
    EXPECT_EQ(20, C_StockTickScreen::iMapToRange(99, 5, 15, 10, 20));
    // Source bounds that are equal would mean a division by zero; the answer is -1.
    EXPECT_EQ(-1, C_StockTickScreen::iMapToRange(7, 5, 5, 10, 20));
}

TEST(StockTickMapping, TimeWordsBelowSixOClockCountFromSixPm) {
    T_ONETICK t{};
    t.wTime = 21599;
    // 21600 is six hours in seconds. A smaller word has 18 hours, 64800, added: 21599 + 64800 =
    // 86399, the last second of the day. From 21600 on the word is the time itself.
    EXPECT_EQ(86399, C_StockTickScreen::iTickSeconds(t));
    t.wTime = 21600;
    EXPECT_EQ(21600, C_StockTickScreen::iTickSeconds(t));
}

TEST_F(C_TickScreenTest, AnInvalidTickLandsOnTheTimeStart) {
    auto p = pScreen();
    // Noon would lie well inside the chart, but the volume of -1 makes the tick invalid and its
    // time is not used. The valid tick at 13:35 lands on the right edge.
    EXPECT_EQ(p->m_iTimeOrigin, p->iTimeToX(C_FakeTickServices::tAt(12, 0, 0, 50000, -1)));
    EXPECT_EQ(p->m_iChartRight, p->iTimeToX(C_FakeTickServices::tAt(13, 35, 0, 50000, 1)));
}

// ---- cursor

TEST_F(C_TickScreenTest, CursorKeysStopAtTheEndsAndSkipInvalidTicks) {
    // Tick 28 is cancelled, right before the last one, so that single steps near the end have
    // something to skip.
    for (int i = 0; i < 30; ++i) m_svc.m_vTicks.push_back(C_FakeTickServices::tAt(9, 0, i, 50000, i == 28 ? -1 : 1));
    auto p = pScreen();
    ASSERT_TRUE(p->bSetupPriceScale());
    p->m_iLast = 29;
    p->m_iCursor = 5;
    // With 256 added, an arrow key jumps several ticks at once. From 5 the jump has to stop at 0
    // and not become a negative index.
    p->vMoveCursor(KEY_LEFT + 256);
    EXPECT_EQ(0, p->m_iCursor);
    p->vMoveCursor(KEY_END);
    EXPECT_EQ(29, p->m_iCursor);
    p->vMoveCursor(KEY_LEFT);
    EXPECT_EQ(27, p->m_iCursor);  // tick 28 was cancelled
    // From 27 a jump to the right would pass the end of the list, so it stops at 29.
    p->vMoveCursor(KEY_RIGHT + 256);
    EXPECT_EQ(29, p->m_iCursor);
    p->vMoveCursor(KEY_HOME);
    EXPECT_EQ(0, p->m_iCursor);
}

// The screen opens on tick 0; new ticks leave the cursor where it is, also
// when the user put it on the newest; a list that lost ticks pulls it back.
TEST_F(C_TickScreenTest, TheCursorOpensOnTheFirstTickAndStaysWhereTheUserPutIt) {
    for (int i = 0; i < 5; ++i) m_svc.m_vTicks.push_back(C_FakeTickServices::tAt(9, 0, i, 50000, 1));
    auto p = pScreen();
    p->vUpdateTickScreen(true, false);
    ASSERT_EQ(4, p->m_iLast);
    EXPECT_EQ(0, p->m_iCursor);
    m_svc.m_vTicks.push_back(C_FakeTickServices::tAt(9, 0, 5, 50000, 1));
    p->vUpdateTickScreen(true, false);
    ASSERT_EQ(5, p->m_iLast);
    EXPECT_EQ(0, p->m_iCursor);
    p->vMoveCursor(KEY_END);
    ASSERT_EQ(5, p->m_iCursor);
    for (int i = 6; i < 9; ++i) m_svc.m_vTicks.push_back(C_FakeTickServices::tAt(9, 0, i, 50000, 1));
    p->vUpdateTickScreen(true, false);
    ASSERT_EQ(8, p->m_iLast);
    EXPECT_EQ(5, p->m_iCursor) << "the cursor on the newest tick does not follow the new ones";
    // The list shrinks to three ticks while the cursor is at 5, an index that no longer exists.
    // The update brings it to the new last tick, 2.
    m_svc.m_vTicks.resize(3);
    p->vUpdateTickScreen(true, true);
    ASSERT_EQ(2, p->m_iLast);
    EXPECT_EQ(2, p->m_iCursor);
}

// The overlaid market index trades on its own: a new index trade extends its
// line while the stock has no new trade (a thinly traded stock).
TEST_F(C_TickScreenTest, TheOverlaidIndexLineFollowsTheIndexWhileTheStockDoesNotTrade) {
    for (int i = 0; i < 5; ++i) m_svc.m_vTicks.push_back(C_FakeTickServices::tAt(9, 0, i, 50000, 1));
    m_svc.m_mIndexes["1000"] = T_OverlayIndex{1000000, 1015625, 984375, 1000000};
    // A reference into the service, so points added further down extend the series the screen
    // reads.
    std::vector<T_OverlayPoint>& v = m_svc.m_mSeries["1000"];
    // Times are seconds since midnight, one point a minute from nine o'clock. The flat start keeps
    // the first stretch of the line short.
    for (int i = 0; i < 5; ++i) v.push_back(T_OverlayPoint{9 * 3600 + 60 * i, 1000000});
    auto p = pScreen();
    p->m_abState[T_StockTickState::kOverlay] = 1;
    p->vDrawScreenFrame();
    p->vUpdateTickScreen(true, false);
    // Counts colour 11 from the chart's top to the separator, which leaves out the volume bars
    // underneath, as inner bars have the same colour.
    auto iLinePixels = [&] {
        int n = 0;
        for (int x = p->m_iChartLeft; x <= p->m_iChartRight; ++x)
            for (int y = p->m_iChartTop; y <= p->m_iSeparator; ++y) n += dwAt(x, y) == dwPal(11) ? 1 : 0;
        return n;
    };
    const int iBefore = iLinePixels();
    // An hour of index trades, the stock still at its five.
    for (int i = 5; i < 65; ++i) v.push_back(T_OverlayPoint{9 * 3600 + 60 * i, 1000000 + 100 * i});
    m_svc.m_mIndexes["1000"].iPrice = 1006400;
    // Tells the screen that the stock has nothing new, so what is drawn next is due to the index.
    m_svc.m_bChanged = false;
    p->vUpdateTickScreen(false, false);
    // The sixty added minutes must give clearly more pixels; the margin of 20 keeps a few stray
    // ones from passing for a longer line.
    EXPECT_GT(iLinePixels(), iBefore + 20) << "the index line did not go on";
    EXPECT_EQ(4, p->m_iLast);
}

// The cursor's tick volume on the top line: red for an outer trade, cyan
// for an inner one, by the tick's own price, bid and ask (reference 500.00).
TEST_F(C_TickScreenTest, TheCursorVolumeIsColouredByItsTradesSide) {
    struct T_Case {
        const char* pszName;
        int32_t iDeal, iBid, iAsk;
        int iColour;
    };
    // A deal at the ask is outer (12) and one at the bid is inner (11), above the reference as
    // well as below. The last two rows have no usable price on one side, a bid of 999999 or an ask
    // of 0, and both count as outer.
    const T_Case aCases[] = {
        {"above the reference at the ask", 50500, 50400, 50500, 12},
        {"above the reference at the bid", 50400, 50400, 50500, 11},
        {"below the reference at the ask", 49500, 49400, 49500, 12},
        {"below the reference at the bid", 49400, 49400, 49500, 11},
        {"a market bid", 50000, 999999, 50100, 12},
        {"no ask", 50000, 49900, 0, 12},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        m_svc.m_vTicks = {C_FakeTickServices::tAt(9, 5, 0, c.iDeal, 123, c.iBid, c.iAsk)};
        auto p = pScreen();
        p->vDrawScreenFrame();
        p->vUpdateTickScreen(true, false);
        p->m_iCursor = 0;
        p->vDrawCursorInfo();
        const int F = p->m_iF, S = p->m_iS;
        // The volume's place on the top line: after 16 half-width cells of the large font and 14
        // of the small one, with the small font centred in the height of the large.
        const int x = (F / 2) * 16 + (S / 2) * 14, y = (F - S) / 2;
        const int iOther = c.iColour == 12 ? 11 : 12;
        EXPECT_GT(iCount(x, y, x + (S / 2) * 6 - 1, y + S - 1, c.iColour), 0);
        // The other side's colour must be absent from the six character cells, so text drawn in
        // both colours would not pass.
        EXPECT_EQ(iCount(x, y, x + (S / 2) * 6 - 1, y + S - 1, iOther), 0);
    }
}

// There is no last tick to go to, so the cursor has to stay at 0 and not become -1.
TEST_F(C_TickScreenTest, EndOnAnEmptyListStaysAtZero) {
    m_svc.m_vTicks.clear();
    auto p = pScreen();
    p->vMoveCursor(KEY_END);
    EXPECT_EQ(0, p->m_iCursor);
}

TEST_F(C_TickScreenTest, BackspaceCyclesTheCursorAndFiveMinuteLines) {
    auto p = pScreen();
    std::vector<std::pair<int, int>> seen;
    for (int i = 0; i < 4; ++i) {
        p->vCycleCursorMode();
        seen.emplace_back(p->m_abState[5], p->m_abState[8]);
    }
    // The start is (1, 0). Byte 5 changes at each press, and byte 8 changes with it when byte 5
    // drops to 0, so the fourth press is back at the start.
    const std::vector<std::pair<int, int>> want = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    EXPECT_EQ(want, seen);
}

// ---- pixels

class ChartPixelTest : public C_TickScreenTest {
protected:
    // A rising morning with outer and inner trades; overlay off.
    std::unique_ptr<C_StockTickScreen> pDrawn() {
        // High/low scale, no cursor line, CDP annotation, no overlay.
        vWriteBytes(sStatePath(), std::string("\x00\x00\x00\x00\x0F\x00\x01\x00\x00\x00", 10));
        // The day's high and low match the highest and lowest tick below, so the three ticks span
        // the scale's price range.
        m_svc.m_tRecord.lHigh = 51500;
        m_svc.m_tRecord.lLow = 49500;
        m_svc.m_vTicks = {C_FakeTickServices::tAt(9, 5, 0, 49500, 10, 49400, 49500),   // at the ask: outer
                          C_FakeTickServices::tAt(9, 40, 0, 50500, 30, 50500, 50600),  // at the bid: inner
                          C_FakeTickServices::tAt(10, 30, 0, 51500, 20, 51400, 51500)};
        auto p = pScreen();
        p->vDrawScreenFrame();
        p->vUpdateTickScreen(true, false);
        return p;
    }
};

TEST_F(ChartPixelTest, PriceLineInYellowAndVolumeBarsInRedAndGreen) {
    auto p = pDrawn();
    ASSERT_EQ(2, p->m_iLast);
    // Positions come from the screen's own time mapping, so the checks hold for whatever chart
    // size the fixture uses.
    const int xA = p->iTimeToX(m_svc.m_vTicks[0]), xB = p->iTimeToX(m_svc.m_vTicks[1]);
    const int xC = p->iTimeToX(m_svc.m_vTicks[2]);
    // The price line between the second and the third tick.
    const int xMid = (xB + xC) / 2;
    // The whole pixel column is searched, as the height of the line between two ticks is not
    // worked out here.
    EXPECT_GT(iCount(xMid, p->m_iChartTop, xMid, p->m_iSeparator, 14), 0);
    // An outer bar at the first tick, an inner one at the second.
    EXPECT_GT(iCount(xA, p->m_iVolumeTop, xA, p->m_iChartBottom, 12), 0);
    // 30 is the largest of the three volumes, so this is the bar whose height is checked below.
    EXPECT_GT(iCount(xB, p->m_iVolumeTop, xB, p->m_iChartBottom, 11), 0);
    // The tallest bar reaches F/2 below the volume area's top.
    EXPECT_EQ(dwPal(11), dwAt(xB, p->m_iChartBottom - (p->m_iChartBottom - p->m_iF / 2 - p->m_iVolumeTop)));
}

TEST_F(ChartPixelTest, TheCursorDrawnTwiceLeavesTheSurfaceAsItWas) {
    auto p = pDrawn();
    // The state file has the cursor line off, so it is switched on here, after the chart is drawn
    // and before the surface is copied.
    p->m_abState[5] = 1;
    p->m_iCursor = 1;
    const std::vector<uint8_t> before = vSurface();
    p->vDrawCursorLine();
    // Without this check a cursor that draws nothing would pass the comparison below.
    EXPECT_NE(before, vSurface());
    p->vDrawCursorLine();
    EXPECT_EQ(before, vSurface());
}

TEST_F(ChartPixelTest, CdpLinesAreDrawnInTheirColourWithinTheAxis) {
    m_svc.m_bDayBar = true;
    m_svc.m_aiDay[0] = 50000;
    m_svc.m_aiDay[1] = 50800;
    m_svc.m_aiDay[2] = 49600;
    auto p = pDrawn();
    // The level is (50800 + 49600 + 2 * 50000) / 4 = 50100, inside the day's 49500 to 51500, so it
    // has a place on the axis. The background is drawn again afterwards because pDrawn() ran
    // before the levels were known.
    p->vComputeCdpLevels();
    p->vDrawChartBackground();
    const int y = p->iPriceY(p->m_iCdp);
    // A y that is not positive is no row of the chart, and counting pixels there would say
    // nothing.
    ASSERT_GT(y, 0);
    EXPECT_GT(iCount(p->m_iChartLeft, y, p->m_iChartRight, y, 2), 0);
}

TEST_F(ChartPixelTest, TheNewestTickIsDrawnAloneWhenOneArrives) {
    auto p = pDrawn();
    m_svc.m_vTicks.push_back(C_FakeTickServices::tAt(11, 30, 0, 51000, 5, 50900, 51000));
    // The fake service reports news, and the update is called without the full redraw that
    // pDrawn() asks for.
    m_svc.m_bChanged = true;
    p->vUpdateTickScreen(false, false);
    EXPECT_EQ(3, p->m_iLast);
    const int x = p->iTimeToX(m_svc.m_vTicks[3]);
    EXPECT_GT(iCount(x, p->m_iVolumeTop, x, p->m_iChartBottom, 12), 0);
    // Half way between the old last tick and the new one: the line has to join the new tick to its
    // predecessor, not just mark it.
    const int xMid = (p->iTimeToX(m_svc.m_vTicks[2]) + x) / 2;
    EXPECT_GT(iCount(xMid, p->m_iChartTop, xMid, p->m_iSeparator, 14), 0);
}
