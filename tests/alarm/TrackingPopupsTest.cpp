// The tracking systems: big trades and breakouts from ticks, their checked
// files and day histories, the popup queues and jumps, the price texts.
#include "alarm/TrackingPopups.h"

#include "display/LineScrambler.h"
#include "platform/WinPath.h"
#include "tickfile/TickFileFormat.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdlib.h>

using namespace N_Alarm;
namespace fs = std::filesystem;

namespace {

// Drives the two tracking systems, big trades as system 0 and breakouts as system 1, through one
// fake that is both their data source and their popup display. A test writes the list and settings
// files, starts tracking, feeds made-up ticks to vOnTick and then reads the queue counts, the
// tracked stock and the history files back. The fake's fields are either inputs, such as the day
// and the key pressed, or records of what was shown and hooked. Stopping and starting again over
// the same folder stands for a program restart, with only the files carrying state across.
class C_FakeTracking : public I_TrackingServices, public I_PopupDisplay {
public:
    // Codes "2330 " etc. of kind 1, row = the number.
    bool bLocateCode(const char* psz, int32_t iLen, int16_t& iKind, int16_t& iRow) override {
        const std::string s(psz, static_cast<size_t>(iLen));
        // "9999" is never found, while the m_sNotYet code is found as soon as a test clears that
        // field.
        if (s == "9999" || s == m_sNotYet) return false;
        iKind = 1;
        // atoi stops at the padding blank, so "2330 " gives row 2330; the modulo keeps the row
        // within int16_t.
        iRow = static_cast<int16_t>(std::atoi(s.c_str()) % 10000);
        return true;
    }
    void vCommodityTexts(int32_t, int32_t iRow, std::string& sCode, std::string& sName) override {
        sCode = std::to_string(iRow);
        sName = "台積電";
    }
    T_TrackCurValues tCurValues(int32_t, int32_t) override { return m_tCur; }
    bool bIsNetClient() override { return false; }
    // Day 15 gives the file name 20240115.POP; a test changes m_iDay between stop and start to get
    // the next day.
    void vLocalDate(int32_t& y, int32_t& m, int32_t& d) override { y = 2024, m = 1, d = m_iDay; }
    // No stored ticks are offered, so alerts can come only from the ticks a test passes to
    // vOnTick.
    int32_t iTickCount(int32_t, int32_t) override { return 0; }
    bool bReadTick(int32_t, int32_t, int32_t, NTick::NKernel::T_ONETICK&) override { return false; }
    void vSetTickHook(bool bOn) override { m_bHook = bOn; }
    bool bOnFirstScreen() override { return m_bFirst; }
    int32_t iShowPopup(int32_t iSystem, const T_PopupRecord& t, const T_TrackCurValues&, bool bBeep,
                       bool bWindow) override {
        m_vShown.push_back(std::to_string(iSystem) + ":" + t.szTime + (bBeep ? " beep" : "") + (bWindow ? " window" : ""));
        // The key decides what follows the popup: 13 asks for a jump to the stock, 27 empties that
        // system's queue.
        return m_iKey;
    }

    T_TrackCurValues m_tCur;
    std::string m_sNotYet;  // a code the name tables do not hold yet
    int32_t m_iDay = 15;
    bool m_bHook = false;
    bool m_bFirst = true;
    int32_t m_iKey = 0;
    std::vector<std::string> m_vShown;
};

// Times are seconds since midnight: 32700 is 9 x 3600 + 300, or 09:05:00. The 16-bit field ends at
// 65535, which is 18:12:15. Bid and ask left at 0 mean that no side can be told.
NTick::NKernel::T_ONETICK tTick(int32_t lSeconds, int32_t lPrice, int32_t lVolume, int32_t lBid = 0, int32_t lAsk = 0) {
    NTick::NKernel::T_ONETICK t{};
    t.wTime = static_cast<uint16_t>(lSeconds);
    t.lDeal = lPrice;
    t.lVolume = lVolume;
    t.lBid = lBid;
    t.lAsk = lAsk;
    return t;
}

class Tracking : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        fs::create_directories(m_sRoot + "/SYSTEM");
        vSetTrackingServices(&m_tFake, &m_tFake);
    }
    void TearDown() override {
        // Stopping comes first because it writes the settings files and switches the tick hook
        // off, so the folder and the fake must still be there.
        vStopTracking();
        vSetLineUnscrambler(nullptr);
        vSetTrackingServices(nullptr, nullptr);
        vRemoveRoot();
    }
    void vWrite(const std::string& sRel, const std::string& s) {
        fs::create_directories(fs::path(m_sRoot + "/" + sRel).parent_path());
        // Binary mode keeps CR LF and zero bytes as given. The temporary stream closes at the end
        // of the statement, so the file is complete before tracking starts.
        std::ofstream(m_sRoot + "/" + sRel, std::ios::binary) << s;
    }
    // A file that does not exist reads as an empty string, which vStatusesOf turns into an empty
    // list.
    std::string sRead(const std::string& sRel) {
        std::ifstream f(m_sRoot + "/" + sRel, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    bool bExists(const std::string& sRel) { return fs::exists(m_sRoot + "/" + sRel); }
    // IWARDEN.TXT with the lines, 雪鴞's own list with the rows, popups on.
    void vStart(const std::string& sList, std::vector<uint16_t> vOwn = {}) {
        vWrite("IWARDEN.TXT", sList);
        std::string s;
        // One record is four bytes, 01 00 and then the row with its low byte first: 2330 is
        // 0x091A, so 01 00 1A 09. The explicit length 2 keeps the zero byte in the string.
        for (uint16_t w : vOwn) s += std::string("\x01\x00", 2) + static_cast<char>(w & 0xff) + static_cast<char>(w >> 8);
        vWrite("SYSTEM/USERPOP2.DAT", s);
        vWrite("SYSTEM/POPUP1.DAT", std::string("\x01\x01\x00\x00", 4));
        // POPUP1.DAT is rewritten on every call, but POPUP2.DAT only when absent, so a test can
        // put its own settings there beforehand.
        if (!bExists("SYSTEM/POPUP2.DAT")) vWrite("SYSTEM/POPUP2.DAT", std::string("\x01\x01\x02\x00", 4));
        ASSERT_TRUE(bStartTracking());
    }
    C_FakeTracking m_tFake;
};

// The status texts of the history lines of a day file (column 5, tags cut).
std::vector<std::string> vStatusesOf(const std::string& sFile) {
    std::vector<std::string> v;
    std::istringstream ss(sFile);
    std::string sLine;
    std::getline(ss, sLine);  // header
    while (std::getline(ss, sLine)) {
        std::vector<std::string> vCells;
        std::stringstream sc(sLine);
        for (std::string c; std::getline(sc, c, ',');) vCells.push_back(c);
        if (vCells.size() < 5) continue;
        // "<f=12>▲▲" becomes "▲▲". Without a '>' the position npos + 1 wraps to 0 and the whole
        // cell is kept.
        v.push_back(vCells[4].substr(vCells[4].find('>') + 1));
    }
    return v;
}

TEST(TrackingLists, SortDescendingOfTheFirstValues) {
    // The last index is inclusive: with 1, {1, 5, 9} has only its first two values sorted and
    // becomes {5, 1, 9}. A negative index leaves the list as it is.
    struct T_Case {
        std::vector<int32_t> v;
        int32_t iLast;
        std::vector<int32_t> vWant;
    } const kaCases[] = {
        {{5, 9, 1}, 2, {9, 5, 1}},
        {{5, 9, 1}, 1, {9, 5, 1}},
        {{1, 5, 9}, 1, {5, 1, 9}},
        {{5, 9, 1}, 3, {5, 9, 1}},  // a last index equal to the count changes nothing
        {{5, 9, 1}, -1, {5, 9, 1}},
    };
    for (const T_Case& c : kaCases) {
        std::vector<int32_t> v = c.v;
        vListSortDescending(v, c.iLast);
        EXPECT_EQ(v, c.vWant) << c.iLast;
    }
}

TEST(TrackingPrices, StepsByTheirTable) {
    // Prices are whole hundredths, so 500 is 5.00. A boundary already belongs to the higher band:
    // 499 steps by 1, 500 by 5.
    const std::pair<int32_t, int32_t> kaCases[] = {
        {499, 1},       {500, 5},        {1499, 5},        {1500, 10},      {4999, 10},    {5000, 50},
        {14999, 50},    {15000, 100},    {99999, 100},     {100000, 500},   {200000, 1000}, {500000, 5000},
        {1500000, 100000}, {9999999, 100000}, {10000000, 500000},
    };
    for (auto [p, step] : kaCases) EXPECT_EQ(lPriceStep(p), step) << p;
}

TEST(TrackingPrices, CompactTextAndItsInverse) {
    // Decimals are stored as single bytes of 0x10 plus the digit, without a point character: 1234
    // is "12", 0x13, 0x14 for 12.34. The text holds four bytes at most here, so the inverse gives
    // back only what survived the cut.
    struct T_Case {
        int32_t l;
        const char* pszWant;
        float f;
    } const kaCases[] = {
        {1234, "12\x13\x14", 12.34f},
        {12345, "123\x14", 123.4f},  // cut to 4 bytes
        {123456, "1234", 1234.0f},
        {5, "\x15", 0.5f},  // a lone compact digit reads back as tenths
        {0, "\x10", 0.0f},
    };
    for (const T_Case& c : kaCases) {
        char sz[12];
        vFormatPriceText(sz, c.l);
        EXPECT_EQ(std::string(sz), c.pszWant) << c.l;
        EXPECT_FLOAT_EQ(fParsePriceText(sz), c.f) << c.l;
    }
    // A leading minus applies to the whole value, decimals included.
    EXPECT_FLOAT_EQ(fParsePriceText("-12\x13\x14"), -12.34f);
}

TEST_F(Tracking, BigTradeThresholdsBeforeAndAfterTheOpening) {
    // List fields are code, threshold and an optional opening threshold that holds up to and
    // including 32700. Without the third field, 500 goes with 1500 for the opening. A negative
    // threshold is compared by its size, but turns the marker round, so a buy shows ▼▼.
    struct T_Case {
        const char* pszList;
        int32_t lSeconds, lVolume;
        bool bAlert;
        const char* pszStatus;
    } const kaCases[] = {
        {"2330,500\r\n", 32701, 500, true, "▲▲"},
        {"2330,500\r\n", 32701, 499, false, ""},
        {"2330,500\r\n", 32700, 500, false, ""},  // 09:05:00 is still the opening
        {"2330,500\r\n", 32700, 1500, true, "▲▲"},
        {"2330,500,800\r\n", 32000, 800, true, "▲▲"},
        {"2330,-500\r\n", 33000, 500, true, "▼▼"},  // inverted direction
        {"2330,-500\r\n", 33000, 499, false, ""},
        {"2330,-500\r\n", 32000, 1500, true, "▼▼"},
    };
    for (const T_Case& c : kaCases) {
        // Each case needs a fresh folder: rows of earlier cases would otherwise stand in the same
        // day file, and the checked file could hold a trade back as a repeat.
        fs::remove_all(m_sRoot + "/POPUPHIS");
        vStart(c.pszList);
        // Bid 99 and ask 100 under a trade of 100: the buy side.
        vOnTick(2330, tTick(c.lSeconds, 100, c.lVolume, 99, 100), 1);
        EXPECT_EQ(uQueuedPopups(0), c.bAlert ? 1u : 0u) << c.pszList << " " << c.lSeconds << " " << c.lVolume;
        const std::vector<std::string> v = vStatusesOf(sRead("POPUPHIS/20240115.POP"));
        if (c.bAlert) {
            EXPECT_EQ(v, std::vector<std::string>{c.pszStatus}) << c.pszList;
        }
        // The next case counts from an empty queue, which the stop and the new start provide.
        vStopTracking();
    }
}

TEST_F(Tracking, BigTradeDirectionMarkers) {
    // A trade at the ask is a buy and one at the bid a sell. With neither known, or at the
    // limit-up price, the marker is neutral even though 110 equals the ask.
    struct T_Case {
        int32_t lPrice, lBid, lAsk;
        const char* pszStatus;
    } const kaCases[] = {
        {100, 99, 100, "▲▲"},
        {100, 100, 101, "▼▼"},
        {100, 0, 0, "！！"},
        {110, 109, 110, "！！"},  // at the limit-up price
        {100, 999999, 0, "▲▲"},   // market-price bid
    };
    m_tFake.m_tCur.lReference = 100;
    m_tFake.m_tCur.lLimitUp = 110;
    m_tFake.m_tCur.lLimitDown = 90;
    vStart("2330,500\r\n");
    int32_t l = 33000;
    std::vector<std::string> vWant;
    for (const T_Case& c : kaCases) {
        // Each tick gets its own second, because the equal volume of 600 would otherwise make them
        // look like repeats of one trade.
        vOnTick(2330, tTick(++l, c.lPrice, 600, c.lBid, c.lAsk), 1);
        vWant.push_back(c.pszStatus);
    }
    EXPECT_EQ(vStatusesOf(sRead("POPUPHIS/20240115.POP")), vWant);
}

TEST_F(Tracking, BreakoutSequenceAndQuietStocks) {
    // After the code come two volume thresholds, resistance, support and the quiet flag. With
    // resistance 4000 the band is 3980 to 4020: 4010 challenges, 4030 breaks out, 3950 fails.
    // Below the support band of 3780 to 3820, 3700 breaks down and 3900 fails again. The quiet
    // flag leaves out the two approach alerts, so 4000 and 3800 give nothing in the second case.
    struct T_Case {
        const char* pszList;
        std::vector<int32_t> vPrices;
        std::vector<std::string> vWant;
    } const kaCases[] = {
        {"2330,99999,99999,4000,3800,0\r\n",
         {4010, 4030, 3950, 3700, 3900},
         {"挑戰壓力", "突破壓力", "突破失敗", "跌破支撐", "跌破失敗"}},
        {"2330,99999,99999,4000,3800,1\r\n", {4000, 4100, 3900, 3800}, {"突破壓力", "突破失敗"}},
        {"2330,99999\r\n", {4000, 4100, 3900}, {"突破壓力"}},  // R = S = 0: one alert, then none
        {"2330,99999,99999,4000,3800,0\r\n", {3820, 3780, 3779, 3900}, {"測試支撐", "跌破支撐", "跌破失敗"}},
    };
    for (const T_Case& c : kaCases) {
        // This also removes the checked file, which would carry the breakout state of the previous
        // case into the next start.
        fs::remove_all(m_sRoot + "/SYSTEM/POPUPHIS");
        vStart(c.pszList, {2330});
        int32_t l = 33000;
        // The seconds must rise, since a stock gives no second breakout within the second of its
        // last event.
        for (int32_t p : c.vPrices) vOnTick(2330, tTick(++l, p, 1), 1);
        EXPECT_EQ(vStatusesOf(sRead("SYSTEM/POPUPHIS/POP2HIS/20240115.POP")), c.vWant) << c.pszList;
        EXPECT_EQ(uQueuedPopups(1), c.vWant.size());
        vStopTracking();
    }
}

TEST_F(Tracking, ToleranceFollowsTheTickPrice) {
    // The band is two price steps of the tick's own price, not of the resistance. At 4980 the step
    // is 10 and the band 20 wide, so 4980 is still inside and 4979 is not; from 5000 the step is
    // 50, so 5100 is inside and 5101 is a breakout.
    struct T_Case {
        int32_t lPrice;
        uint8_t byState;
    } const kaCases[] = {{4980, 1}, {4999, 1}, {5000, 1}, {5100, 1}, {4979, 0}, {5101, 2}};
    for (const T_Case& c : kaCases) {
        fs::remove_all(m_sRoot + "/SYSTEM/POPUPHIS");
        vStart("2330,99999,99999,5000,1000,0\r\n", {2330});
        vOnTick(2330, tTick(33000, c.lPrice, 1), 1);
        T_TrackedStock t;
        ASSERT_TRUE(bTrackedStockOf(1, 2330, t));
        EXPECT_EQ(t.byState, c.byState) << c.lPrice;
        vStopTracking();
    }
}

TEST_F(Tracking, OneSecondNeverGivesTwoBreakouts) {
    vStart("2330,99999,99999,4000,3800,0\r\n", {2330});
    vOnTick(2330, tTick(33000, 4010, 1), 1);
    vOnTick(2330, tTick(33000, 4030, 1), 1);
    vOnTick(2330, tTick(32000, 4030, 1), 1);  // before the last event
    EXPECT_EQ(uQueuedPopups(1), 1u);
    // The same price counts one second later, so the suppressed ticks did not move the state on:
    // the breakout is delayed, not lost.
    vOnTick(2330, tTick(33001, 4030, 1), 1);
    EXPECT_EQ(uQueuedPopups(1), 2u);
}

TEST_F(Tracking, ListLinesAndOwnStocks) {
    // Too few fields, a long code, a non-number, an unknown code: skipped.
    vStart("\r\n2330\r\n1234567,500\r\nabcd,500\r\n9999,500\r\n2317,700,900\r\n", {2317, 5000});
    T_TrackedStock t;
    EXPECT_FALSE(bTrackedStockOf(1, 2330, t));
    ASSERT_TRUE(bTrackedStockOf(1, 2317, t));
    EXPECT_EQ(t.lBigTrade, 700);
    EXPECT_EQ(t.lOpening, 900);
    EXPECT_EQ(t.byOwlOn, 1);
    // 2317 stands in both lists and 5000 only in the own list, and either way a stock counts once.
    EXPECT_EQ(iPop2StockCount(), 2);
    EXPECT_TRUE(bMarkPop2Stocks(false));
    // The struct is filled by the call, so the changed mark shows only after asking again.
    ASSERT_TRUE(bTrackedStockOf(1, 2317, t));
    EXPECT_EQ(t.byOwlOn, 0);
    vStopTracking();
    vWrite("SYSTEM/USERPOP2.DAT", "\x01\x00\xed");  // not whole records
    vWrite("IWARDEN.TXT", "2317,700\r\n");
    ASSERT_TRUE(bStartTracking());
    // A file whose size is no multiple of four gives no own stocks at all, while 2317 stays
    // tracked through IWARDEN.TXT.
    EXPECT_EQ(iPop2StockCount(), 0);
    ASSERT_TRUE(bTrackedStockOf(1, 2317, t));
    EXPECT_EQ(t.byOwlOn, 0);
}

// The list as the add-on keeps it: each line scrambled with its line end; a
// plain line unscrambles into no stock and is skipped, the others read.
TEST_F(Tracking, ScrambledListLinesReadThroughTheUnscrambler) {
    // Set before vStart, because the list is read during the start.
    vSetLineUnscrambler(&vUnscrambleLine);
    // The line is scrambled in place, so the lambda takes its string by value and returns the
    // changed copy.
    const auto sScrambled = [](std::string s) {
        vScrambleLine(s.data());
        return s;
    };
    vStart(sScrambled("2330,500\r\n") + "2317,700\r\n" + sScrambled("1101,1,2,4000,3800,1\n") +
           sScrambled("2303,9,\r\n") + "\r\n");
    T_TrackedStock t;
    ASSERT_TRUE(bTrackedStockOf(1, 2330, t));
    EXPECT_EQ(t.lBigTrade, 500);
    // The line names no opening threshold, so the one derived for 500 is used.
    EXPECT_EQ(t.lOpening, 1500);
    EXPECT_FALSE(bTrackedStockOf(1, 2317, t)) << "a plain line is not read as plain";
    ASSERT_TRUE(bTrackedStockOf(1, 1101, t));
    EXPECT_EQ(t.lResistance, 4000);
    EXPECT_EQ(t.lSupport, 3800);
    EXPECT_EQ(t.byQuiet, 1);
    ASSERT_TRUE(bTrackedStockOf(1, 2303, t)) << "odd length: its last byte paired with the CR";
    EXPECT_EQ(t.lBigTrade, 9);
}

TEST_F(Tracking, CodesUnknownAtStartAreTrackedOnceFound) {
    m_tFake.m_sNotYet = "2330";
    vStart("2330,500\r\n2317,500\r\n", {2330});
    T_TrackedStock t;
    EXPECT_FALSE(bTrackedStockOf(1, 2330, t));
    // The result is the number of codes newly found by this call: 0 while 2330 is unknown, 1 once
    // it is known, then 0 again as nothing is pending.
    EXPECT_EQ(iResolvePendingCodes(), 0);
    m_tFake.m_sNotYet.clear();
    EXPECT_EQ(iResolvePendingCodes(), 1);
    EXPECT_EQ(iResolvePendingCodes(), 0);
    ASSERT_TRUE(bTrackedStockOf(1, 2330, t));
    EXPECT_EQ(t.byOwlOn, 1);  // its own-list mark comes with it
    EXPECT_TRUE(bTrackedStockOf(1, 2317, t));
    // The volume of 600 passes the 500 of the list line, so the threshold was kept while the code
    // was pending.
    vOnTick(2330, tTick(33000, 1234, 600), 1);
    EXPECT_EQ(uQueuedPopups(0), 1u);
}

TEST_F(Tracking, FirstAlertOfADayStartsTheFileAndTheIndex) {
    // With the new day there are four files, and three are kept: the 12th is deleted, and the
    // index lists the 15th, 14th and 13th, newest first.
    for (int d : {12, 13, 14}) vWrite("POPUPHIS/202401" + std::to_string(d) + ".POP", "x\n");
    vWrite("POPUPHIS/CHECKED.DAT", std::string(26, '\0'));
    vStart("2330,500\r\n");
    vOnTick(2330, tTick(33000, 1234, 600, 1233, 1234), 1);
    vOnTick(2330, tTick(33001, 1234, 600, 1233, 1234), 1);
    const std::string s = sRead("POPUPHIS/20240115.POP");
    EXPECT_EQ(s.substr(0, s.find('\n') + 1), kszPopupHistoryHeader);
    EXPECT_EQ(vStatusesOf(s).size(), 2u);
    EXPECT_EQ(sRead("POPUPHIS/HISFILE.IDX"), "2024/01/15\n2024/01/14\n2024/01/13\n全部的資料");
    EXPECT_FALSE(bExists("POPUPHIS/20240112.POP"));
    // The old checked file went with the new day; the second alert is in the new one.
    EXPECT_EQ(sRead("POPUPHIS/CHECKED.DAT").size(), 26u);
}

TEST_F(Tracking, TwoDaysGiveTwoIndexLines) {
    vWrite("SYSTEM/POPUPHIS/POP2HIS/20240114.POP", "x\n");
    vStart("2330,99999\r\n", {2330});
    // Resistance is 0 here, so the first price is already a breakout and starts the day file.
    vOnTick(2330, tTick(33000, 4000, 1), 1);
    // The index always offers every day at its end.
    EXPECT_EQ(sRead("SYSTEM/POPUPHIS/POP2HIS/HISFILE.IDX"), "2024/01/15\n2024/01/14\n全部的資料");
}

TEST_F(Tracking, RepeatSuppressedAfterARestart) {
    // With today's file already present the first alert does not start a new day, which would drop
    // the checked file. Its record is therefore there for the restart to compare with.
    vWrite("POPUPHIS/20240115.POP", kszPopupHistoryHeader);
    vStart("2330,500\r\n");
    vOnTick(2330, tTick(33000, 1234, 600), 1);
    vStopTracking();
    ASSERT_TRUE(bStartTracking());
    vOnTick(2330, tTick(33000, 1234, 600), 1);  // the same second, commodity and volume
    EXPECT_EQ(uQueuedPopups(0), 0u);
    // One unit more in volume makes it another trade, so only the exact repeat is missing from the
    // day file.
    vOnTick(2330, tTick(33000, 1234, 601), 1);
    EXPECT_EQ(uQueuedPopups(0), 1u);
    EXPECT_EQ(vStatusesOf(sRead("POPUPHIS/20240115.POP")).size(), 2u);
}

TEST_F(Tracking, DamagedCheckedAndDayFilesAreWrittenAnew) {
    vWrite("POPUPHIS/20240115.POP", "<TITLE>");  // cut inside the header
    // 25 bytes is no whole number of 26-byte records, so the content is discarded; the 26 bytes
    // checked below are the new alert's single record.
    vWrite("POPUPHIS/CHECKED.DAT", std::string(25, '\x7f'));
    vStart("2330,500\r\n");
    vOnTick(2330, tTick(33000, 1234, 600), 1);
    EXPECT_EQ(uQueuedPopups(0), 1u);
    EXPECT_EQ(sRead("POPUPHIS/CHECKED.DAT").size(), 26u);
    const std::string s = sRead("POPUPHIS/20240115.POP");
    EXPECT_EQ(s.substr(0, s.find('\n') + 1), kszPopupHistoryHeader);
    EXPECT_EQ(vStatusesOf(s).size(), 1u);
}

std::string sOwlChecked(int32_t y, uint8_t m, uint8_t d, int32_t lSeconds, int32_t lVolume, int32_t lPrice, uint8_t by,
                        int32_t lLast) {
    // A 6-byte date header, with the day before the month, is followed by one 26-byte record:
    // seconds, kind, row, volume, price, the state byte twice and the last event, which ends at
    // byte 32.
    std::string s(6 + 26, '\0');
    auto put = [&](size_t at, int32_t v) {
        // Writes four bytes, lowest first, whatever the byte order of the machine.
        for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
    };
    put(0, y);
    s[4] = static_cast<char>(d);
    s[5] = static_cast<char>(m);
    put(6, lSeconds);
    put(10, 1);
    put(14, 2330);
    put(18, lVolume);
    put(22, lPrice);
    s[26] = s[27] = static_cast<char>(by);
    put(28, lLast);
    return s;
}

TEST_F(Tracking, OwlCheckedRecordsMatchOnPriceOrVolume) {
    // Within the same second, an equal price or an equal volume is enough for a repeat: against
    // 4030 and 7, the tick 4040 and 5 differs in both and alerts.
    struct T_Case {
        int32_t lPrice, lVolume;
        bool bAlert;
    } const kaCases[] = {{4030, 5, false}, {4040, 7, false}, {4040, 5, true}};
    for (const T_Case& c : kaCases) {
        fs::remove_all(m_sRoot + "/SYSTEM/POPUPHIS");
        // Recorded today at 33000: price 4030, volume 7; the state left at 0.
        vWrite("SYSTEM/POPUPHIS/POP2HIS/CHECKED.DAT", sOwlChecked(2024, 1, 15, 33000, 7, 4030, 0, 0));
        // State 0 and last event 0 in the file mean that only the recorded price and volume can
        // hold the alert back; both tick prices lie above the band's 4020.
        vStart("2330,99999,99999,4000,3800,0\r\n", {2330});
        vOnTick(2330, tTick(33000, c.lPrice, c.lVolume), 1);
        EXPECT_EQ(uQueuedPopups(1), c.bAlert ? 1u : 0u) << c.lPrice << " " << c.lVolume;
        vStopTracking();
    }
}

TEST_F(Tracking, OwlStateKeptTodayAndForgottenTomorrow) {
    vWrite("SYSTEM/POPUPHIS/POP2HIS/CHECKED.DAT", sOwlChecked(2024, 1, 15, 33000, 7, 4030, 2, 33000));
    vStart("2330,99999,99999,4000,3800,0\r\n", {2330});
    T_TrackedStock t;
    ASSERT_TRUE(bTrackedStockOf(1, 2330, t));
    EXPECT_EQ(t.byState, 2);
    EXPECT_EQ(t.lLastEvent, 33000);
    vStopTracking();
    m_tFake.m_iDay = 16;
    ASSERT_TRUE(bStartTracking());
    ASSERT_TRUE(bTrackedStockOf(1, 2330, t));
    EXPECT_EQ(t.byState, 0);
    // 32400 is 09:00:00, the last event a stock starts the day with.
    EXPECT_EQ(t.lLastEvent, 32400);
    EXPECT_FALSE(bExists("SYSTEM/POPUPHIS/POP2HIS/CHECKED.DAT"));
}

TEST_F(Tracking, HistoryLineOfABigTrade) {
    // The change column is the price less this reference: 1234 - 1200 = 34, written as a plus sign
    // and the two compact decimals. The last two volumes come from the fields below.
    m_tFake.m_tCur.lReference = 1200;
    m_tFake.m_tCur.lTotalVolume = 9000;
    m_tFake.m_tCur.lYesterdayVolume = 8000;
    vStart("2330,500\r\n");
    vOnTick(2330, tTick(33000, 1234, 600, 1233, 1234), 1);
    const std::string s = sRead("POPUPHIS/20240115.POP");
    EXPECT_EQ(s.substr(s.find('\n') + 1),
              "01/15,09:10:00,<f=14>台積電,2330,<f=12>▲▲,<f=12><b=0>12\x13\x14,<f=12>+\x13\x14,600,9000,8000\n");
}

TEST_F(Tracking, PopupsShownDroppedAndJumped) {
    vStart("2330,500\r\n2317,500\r\n", {2317});
    // Window and beep off: taken off the queue without showing.
    rTrackingPopupManager().vSetAlarmOn(false);
    vOnTick(2330, tTick(33000, 1234, 600), 1);
    // True although nothing was shown: the popup was taken off the queue.
    EXPECT_TRUE(bShowNextPopup());
    EXPECT_TRUE(m_tFake.m_vShown.empty());
    EXPECT_EQ(uQueuedPopups(0), 0u);

    // Beep only, then Enter: the jump is still asked for.
    vStopTracking();
    // The first byte switches the beep and the second the window.
    vWrite("SYSTEM/POPUP1.DAT", std::string("\x01\x00\x00\x00", 4));
    ASSERT_TRUE(bStartTracking());
    // A later second than the tick before the restart, so the repeat check has nothing to match.
    vOnTick(2330, tTick(33002, 1234, 600), 1);
    m_tFake.m_iKey = 13;
    EXPECT_TRUE(bShowNextPopup());
    EXPECT_EQ(m_tFake.m_vShown, std::vector<std::string>{"0:09:10:02 beep"});
    int32_t iKind = 0, iRow = 0;
    EXPECT_EQ(iTakePopupJump(iKind, iRow), 145);
    EXPECT_EQ(iRow, 2330);
    // A jump is handed out once; the second call finds none.
    EXPECT_EQ(iTakePopupJump(iKind, iRow), -1);

    // Another screen's thread takes nothing.
    vOnTick(2330, tTick(33003, 1234, 600), 1);
    m_tFake.m_bFirst = false;
    EXPECT_FALSE(bShowNextPopup());
    EXPECT_EQ(uQueuedPopups(0), 1u);

    // Esc empties only its own system's queue.
    vOnTick(2330, tTick(33004, 1234, 600), 1);
    // This one tick feeds both queues: 600 passes the big trade threshold, and 2317 is an own
    // stock with resistance 0. Queue 0 now holds three popups, and Esc on the first removes them
    // all.
    vOnTick(2317, tTick(33004, 4000, 600), 1);
    ASSERT_EQ(uQueuedPopups(1), 1u);
    m_tFake.m_bFirst = true;
    m_tFake.m_iKey = 27;
    EXPECT_TRUE(bShowNextPopup());
    EXPECT_EQ(uQueuedPopups(0), 0u);
    EXPECT_EQ(uQueuedPopups(1), 1u);

    // Enter on a 雪鴞 popup jumps to its stock.
    m_tFake.m_iKey = 13;
    EXPECT_TRUE(bShowNextPopup2());
    EXPECT_EQ(iTakePopupJump(iKind, iRow), 145);
    EXPECT_EQ(iRow, 2317);
}

TEST_F(Tracking, SettingsReadAtStartWrittenAtStop) {
    // The sound and message switches are the first two bytes of POPUP2.DAT, here off and on. The
    // alarm switch stands for both bytes of POPUP1.DAT, so turning it off clears them together.
    // The 5 in the third byte must survive the rewrite at stop.
    vWrite("SYSTEM/POPUP2.DAT", std::string("\x00\x01\x05\x00", 4));
    vStart("2330,500\r\n");
    I_PopupAlarmManager& r = rTrackingPopupManager();
    EXPECT_TRUE(r.bMessageOn());
    EXPECT_FALSE(r.bSoundOn());
    EXPECT_TRUE(r.bAlarmOn());
    r.vSetSoundOn(true);
    r.vSetAlarmOn(false);
    vStopTracking();
    EXPECT_EQ(sRead("SYSTEM/POPUP2.DAT"), std::string("\x01\x01\x05\x00", 4));
    EXPECT_EQ(sRead("SYSTEM/POPUP1.DAT"), std::string(4, '\0'));
}

TEST_F(Tracking, NoTickWorksAfterTheTeardown) {
    vStart("2330,500\r\n");
    EXPECT_TRUE(m_tFake.m_bHook);
    vStopTracking();
    EXPECT_FALSE(m_tFake.m_bHook);
    // This volume would alert while tracking runs, so the absent day file shows that the tick was
    // ignored.
    vOnTick(2330, tTick(33000, 1234, 600), 1);
    EXPECT_FALSE(bTrackingRunning());
    EXPECT_FALSE(bExists("POPUPHIS/20240115.POP"));
    EXPECT_TRUE(bExists("POPUPHIS"));  // both systems' folders are made at start
    EXPECT_TRUE(bExists("SYSTEM/POPUPHIS/POP2HIS"));
}

TEST_F(Tracking, NewLinesCountedPerSystem) {
    vStart("2330,500\r\n");
    vOnTick(2330, tTick(33000, 1234, 600), 1);
    I_PopupAlarmManager& r = rTrackingPopupManager();
    EXPECT_EQ(r.iNewLines(0), 1);
    EXPECT_EQ(r.iNewLines(1), 0);
    // The count stays until it is cleared, and clearing names one system.
    r.vClearNewLines(0);
    EXPECT_EQ(r.iNewLines(0), 0);
}

}  // namespace
