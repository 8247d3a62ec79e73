// The receiver's handling of the back office's datagrams: the CRC, the
// records of both deal kinds at their offsets, the trade-kind dictionaries,
// the watched accounts, bad input, and the day log's clearings.
#include "TdReceiverFixture.h"

#include "foundation/Crc16.h"
#include "foundation/LittleEndian.h"
#include "kernel/TARNKernel.h"

#include "support/FakeKernels.h"

#include <gtest/gtest.h>

namespace {

using namespace N_TdTest;
using namespace N_TradeReport;

std::string sFieldAt(const T_TdReportRecord& r, T_TdField f) { return sTdField(r, f); }

// The range is half open: bZero(r, 127, 132) looks at bytes 127 to 131.
bool bZero(const T_TdReportRecord& r, int iFrom, int iTo) {
    for (int i = iFrom; i < iTo; ++i)
        if (r.abyData[i] != 0) return false;
    return true;
}

TEST(TdCrc, CheckValueOfTheStandardText) {
    EXPECT_EQ(0xBB3D, wCrc16Arc("123456789", 9));
    // Over payload and its CRC the result is 0: the receiver's test.
    uint8_t ab[11] = {'1', '2', '3', '4', '5', '6', '7', '8', '9', 0x3D, 0xBB};
    EXPECT_EQ(0, wCrc16Arc(ab, 11));
}

// 14946 is 0x3A62, and with its two bytes swapped it becomes 0x623A, the IPX socket number. The
// UDP port and the IPX socket therefore have to change together.
TEST(TdPorts, InPortIsTheInNumberWithItsBytesSwapped) {
    EXPECT_EQ(14946, kTdUdpPort);
    EXPECT_EQ(12906, kTdOutPort);
    EXPECT_EQ(0x623A, kTdIpxSocket);
}

// Without TWQUOTE_DEAL_PORT the program's receiver binds 14946, as a fresh
// receiver does; the test runs name a free port of their own there.
TEST(TdPorts, ReceiverBindsTheInPortUnlessTheEnvironmentNamesAnother) {
    EXPECT_EQ(14946, C_TD_Packet_Manager().wUdpPort());
    struct T_Case {
        const char* pszEnvironment;
        uint16_t wPort;
        bool bFromEnvironment;
        bool bValid;
    };
    // Null and the empty text both mean unset: the default port, and valid. Digits from 1 to 65535
    // are taken as the port. Anything else, such as a sign, a blank, a trailing letter, 0 or
    // 65536, falls back to 14946 with bValid false and bFromEnvironment false, so a caller can
    // tell a bad setting from a missing one.
    const T_Case acCases[] = {
        {nullptr, 14946, false, true}, {"", 14946, false, true},     {"23456", 23456, true, true},
        {"1", 1, true, true},          {"65535", 65535, true, true}, {"0", 14946, false, false},
        {"65536", 14946, false, false}, {"-5", 14946, false, false}, {"+80", 14946, false, false},
        {"80x", 14946, false, false},  {" 80", 14946, false, false}, {"port", 14946, false, false},
        {"99999999999999999999", 14946, false, false},
    };
    for (const T_Case& c : acCases) {
        const char* pszShown = c.pszEnvironment ? c.pszEnvironment : "(unset)";
        const T_DealPort t = tDealPort(c.pszEnvironment);
        EXPECT_EQ(c.wPort, t.wPort) << pszShown;
        EXPECT_EQ(c.bFromEnvironment, t.bFromEnvironment) << pszShown;
        EXPECT_EQ(c.bValid, t.bValid) << pszShown;
    }
}

// Follows one deal through both outputs. The record starts with the kind byte and the payload
// comes after it, so payload byte i lies at record byte i + 1. That is why the '1' of a stock deal
// is seen at bytes 0 and 1.
TEST_F(TdReceiverTest, StockDealOfAWatchedAccountIsLoggedAndSentAtItsOffsets) {
    T_StockDeal d;
    d.sMarket = "店頭";
    vFeed(vStockDeal(d));
    const auto v = vMessages();
    ASSERT_EQ(1u, v.size());
    const T_TdReportRecord& r = v[0];
    EXPECT_EQ('1', r.abyData[0]);
    EXPECT_EQ('1', r.abyData[1]);
    EXPECT_EQ("61.50", sFieldAt(r, N_TdStock::kPrice));
    EXPECT_EQ("2000", sFieldAt(r, N_TdStock::kQuantity));
    EXPECT_EQ("123000.00", sFieldAt(r, N_TdStock::kAmount));
    EXPECT_EQ("買", sFieldAt(r, N_TdStock::kBuySell));
    EXPECT_EQ("店頭", sFieldAt(r, N_TdStock::kMarket));
    EXPECT_EQ("1234", sFieldAt(r, N_TdStock::kAccount)) << "the record keeps the account as received";
    EXPECT_EQ("2330", sFieldAt(r, N_TdStock::kCode));
    EXPECT_EQ("台積電", sFieldAt(r, N_TdStock::kName));
    EXPECT_EQ("09:30:05", sFieldAt(r, N_TdStock::kTime));
    // A deal's 126 payload bytes fill record bytes 1 to 126; from 127 on the record must be zero.
    EXPECT_TRUE(bZero(r, 127, 132));
    const auto vFile = vLog();
    ASSERT_EQ(size_t(kTdRecordSize), vFile.size());
    // The log holds the very bytes that went out on the channel, with nothing added around them.
    EXPECT_EQ(0, std::memcmp(vFile.data(), r.abyData, kTdRecordSize));
}

// Both futures kinds, '3' and '5', share one layout, so the same payload is sent twice with only
// its first byte changed.
TEST_F(TdReceiverTest, FuturesRecordLeavesOutPayloadBytes57To61) {
    T_FutureDeal d;
    d.sAccount = "1234";
    std::vector<uint8_t> p = vFutureDeal(d);
    // Marks the gap with a visible letter. Payload bytes 57 to 61 would land at record bytes 58 to
    // 62, so an 'X' copied there fails the zero check below.
    for (int i = 57; i < 62; ++i) p[size_t(i)] = 'X';
    for (char c : {'3', '5'}) {
        p[0] = uint8_t(c);
        vFeed(p);
    }
    const auto v = vMessages();
    ASSERT_EQ(2u, v.size());
    EXPECT_EQ('3', v[0].abyData[0]);
    EXPECT_EQ('5', v[1].abyData[0]);
    for (const T_TdReportRecord& r : v) {
        EXPECT_TRUE(bZero(r, 58, 63));
        EXPECT_EQ("1712300", sFieldAt(r, N_TdFuture::kPrice));
        EXPECT_EQ("賣", sFieldAt(r, N_TdFuture::kBuySell));
        EXPECT_EQ("1234", sFieldAt(r, N_TdFuture::kAccount));
        EXPECT_EQ("TXFA6", sFieldAt(r, N_TdFuture::kCode));
        EXPECT_EQ("台指期", sFieldAt(r, N_TdFuture::kName));
        EXPECT_EQ("103015", sFieldAt(r, N_TdFuture::kTime));
    }
    EXPECT_EQ(size_t(2 * kTdRecordSize), vLog().size());
}

// An entry of kind '0' feeds the stock dictionary, while '2' and '4' both feed the futures one. A
// code keeps the first text it was given: K1 stays "資" although "券" follows, and F2 stays "市價"
// although "限價" follows.
TEST_F(TdReceiverTest, FirstAnnouncementOfAKindWinsAndFillsLaterDeals) {
    T_StockDeal d;
    d.sKindCode = "K1";
    d.sKindText = "現股";
    vFeed(vStockDeal(d));  // before the entry: the text as sent
    vFeed(vKindEntry('0', "資", "K1"));
    vFeed(vKindEntry('0', "券", "K1"));
    vFeed(vKindEntry('0', "", "K2"));   // empty text: nothing learnt
    vFeed(vKindEntry('2', "沖銷", "F1"));
    vFeed(vKindEntry('4', "市價", "F2"));
    vFeed(vKindEntry('4', "限價", "F2"));
    // With no text of its own, the second deal has to get "資" from the dictionary by its code K1.
    d.sKindText = "";
    vFeed(vStockDeal(d));
    T_FutureDeal f;
    f.sAccount = "1234";
    f.sKindCode = "F2";
    vFeed(vFutureDeal(f));
    EXPECT_EQ((std::map<std::string, std::string>{{"K1", "資"}}), m_pManager->rStockKinds());
    EXPECT_EQ((std::map<std::string, std::string>{{"F1", "沖銷"}, {"F2", "市價"}}), m_pManager->rFutureKinds());
    const auto v = vMessages();
    ASSERT_EQ(3u, v.size());
    // Records already sent are not changed by a later entry: the first deal keeps its own "現股".
    EXPECT_EQ("現股", sFieldAt(v[0], N_TdStock::kKindText));
    EXPECT_EQ("資", sFieldAt(v[1], N_TdStock::kKindText));
    EXPECT_EQ("市價", sFieldAt(v[2], N_TdFuture::kKindText));
}

// An account is padded with zeros to eight digits before it is looked up, so "1234" and "00001234"
// both match the watched "00001234". Of the first three deals only the last passes: "99" is not in
// the set and an empty account is refused.
TEST_F(TdReceiverTest, OnlyWatchedAccountsAreKeptAndAnEmptySetStillLearnsKinds) {
    m_pManager->bOpenDayLog();
    T_StockDeal d;
    d.sAccount = "99";
    vFeed(vStockDeal(d));  // not watched
    d.sAccount = "";
    vFeed(vStockDeal(d));  // empty
    d.sAccount = "00001234";
    vFeed(vStockDeal(d));  // the padded form itself
    EXPECT_EQ(1u, vMessages().size());
    // An empty set means no account is watched, not that all are. Deals stop, but kind entries are
    // still learnt, so the dictionary is ready when accounts are set later.
    m_pManager->vSetWatchedAccounts({});
    d.sAccount = "1234";
    vFeed(vStockDeal(d));
    vFeed(vKindEntry('0', "資", "K1"));
    EXPECT_TRUE(vMessages().empty());
    // One record in the log stands for the padded deal alone; the deal fed after the set was
    // emptied left no trace there.
    EXPECT_EQ(size_t(kTdRecordSize), vLog().size());
    EXPECT_EQ(1u, m_pManager->rStockKinds().count("K1"));
}

// 252 is the longest payload taken; 253 is among the bad cases below. Both datagrams go to the
// same receiver, the long one first, so bytes left over from it would show up in the short deal.
TEST_F(TdReceiverTest, APayloadOf252IsAcceptedAndAShortDealCarriesNothingOfTheLastOne) {
    T_StockDeal d;
    std::vector<uint8_t> p = vStockDeal(d);
    // The 'Z' filler stands behind the deal's own bytes and must not reach the record.
    p.resize(252, 'Z');
    vFeed(p);
    // 104 bytes: the account and code arrive, the name and time do not.
    d.sName = "";
    d.sTime = "";
    d.sCode = "2317";
    std::vector<uint8_t> s = vStockDeal(d);
    s.resize(104);
    vFeed(s);
    const auto v = vMessages();
    ASSERT_EQ(2u, v.size());
    EXPECT_TRUE(bZero(v[0], 127, 132)) << "bytes past a deal's 126 are not carried";
    EXPECT_EQ("2317", sFieldAt(v[1], N_TdStock::kCode));
    // 104 payload bytes fill record bytes 1 to 104, so the zeros have to begin at 105.
    EXPECT_TRUE(bZero(v[1], 105, 132)) << "bytes past L are zero, not the previous datagram's";
}

struct T_BadCase {
    const char* pszCase;
    std::vector<uint8_t> vDatagram;
    const char* pszSender;
    const char* pszTrace;  // a line that starts so, or null for none of the refusals
};

// Overwrites the two length bytes at the start of a copy, low byte first, and leaves payload and
// CRC as they were. The caller's datagram is not touched.
std::vector<uint8_t> vWithLength(std::vector<uint8_t> v, uint16_t w) {
    N_LittleEndian::vPut<uint16_t>(v.data(), 0, w);
    return v;
}

// Each case starts from a good stock deal or a correctly framed payload and spoils one thing, so
// that a refusal can be put down to that one check.
std::vector<T_BadCase> vBadCases() {
    T_StockDeal d;
    const std::vector<uint8_t> vGood = vDatagram(vStockDeal(d));
    // One byte above the longest payload. The first byte is set to '1' so that the kind is a known
    // one and only the length is at fault.
    std::vector<uint8_t> vLong(253, 'Q');
    vLong[0] = '1';
    std::vector<uint8_t> vBadCrc = vGood;
    // Flipping bits in the last byte breaks the match between payload and CRC while the length
    // stays right.
    vBadCrc.back() ^= 0x5A;
    std::vector<uint8_t> vShort40 = vStockDeal(d);
    // vDatagram gives this payload a matching length and CRC, so the datagram itself is whole; the
    // deal is dropped because 40 bytes are too few for it.
    vShort40.resize(40);
    T_StockDeal dotted = d, lower = d;
    dotted.sAccount = "..\\12";
    lower.sAccount = "abc1";
    return {
        {"length 253", vDatagram(vLong), "127.0.0.1", nullptr},
        {"length 0", vDatagram({}), "127.0.0.1", nullptr},
        {"bad CRC", vBadCrc, "127.0.0.1", "Get CRC error"},
        {"truncated", std::vector<uint8_t>(vGood.begin(), vGood.end() - 10), "127.0.0.1",
         "[C_TD_Packet_Manager] short datagram"},
        {"length above the bytes", vWithLength(vGood, 200), "127.0.0.1", "[C_TD_Packet_Manager] short datagram"},
        {"one byte", {0x05}, "127.0.0.1", "[C_TD_Packet_Manager] short datagram"},
        {"deal of 40 bytes", vDatagram(vShort40), "127.0.0.1", nullptr},
        {"sender not listed", vGood, "10.1.2.3", "[C_TD_Packet_Manager] datagram of 10.1.2.3 refused"},
        {"account with ..\\", vDatagram(vStockDeal(dotted)), "127.0.0.1", "[C_TD_Packet_Manager] deal of an account"},
        {"account in lower case", vDatagram(vStockDeal(lower)), "127.0.0.1", "[C_TD_Packet_Manager] deal of an account"},
        {"unknown kind", vDatagram({'9', 'x'}), "127.0.0.1", nullptr},
    };
}

// Runs every bad case against a receiver of its own, but all of them share one data root and one
// day log. A record written by any case would therefore also be seen in the checks that follow it.
TEST_F(TdReceiverTest, BadInputIsDroppedWithItsTraceAndWritesNothingOutsideTheLog) {
    // The refused account texts are watched in their padded forms, so only
    // the text check keeps them out.
    m_pManager->vSetWatchedAccounts({{"00001234", 0}, {"0000..\\12", 0}, {"0000abc1", 0}});
    m_pManager->bOpenDayLog();
    for (const T_BadCase& c : vBadCases()) {
        // A new receiver each time: a refusal is traced once a minute.
        m_pManager = std::make_unique<C_TD_Packet_Manager>();
        m_pManager->vSetSenders("127.0.0.1");
        m_pManager->vSetWatchedAccounts({{"00001234", 0}, {"0000..\\12", 0}, {"0000abc1", 0}});
        m_pManager->bOpenDayLog();
        // Capturing begins only after the receiver is set up, so the lines looked at come from
        // this one datagram.
        C_TraceCapture trace;
        vFeedRaw(c.vDatagram, c.pszSender);
        EXPECT_TRUE(vMessages().empty()) << c.pszCase;
        EXPECT_TRUE(vLog().empty()) << c.pszCase;
        const auto vLines = trace.vLines();
        if (c.pszTrace) EXPECT_TRUE(trace.bHasLineStarting(c.pszTrace)) << c.pszCase;
        else
            for (const std::string& s : vLines) {
                // rfind with position 0 can match only at the start of the line, so a result of 0
                // means the line begins with that text.
                EXPECT_NE(0u, s.rfind("Get CRC error", 0)) << c.pszCase;
                EXPECT_NE(0u, s.rfind("[C_TD_Packet_Manager]", 0)) << c.pszCase << ": " << s;
            }
    }
    // The listing covers the whole root: an account such as "..\12" must not have led to a file or
    // folder under its own name.
    EXPECT_EQ((std::vector<std::string>{"TDLOG", "TDLOG/20260102.LOG"}), vTree());
    // And the receiver still takes a good deal afterwards.
    vFeed(vStockDeal(T_StockDeal{}));
    EXPECT_EQ(1u, vMessages().size());
}

// The first five refusals fall on the same tick and give one line. After 60000 ms the sixth gives
// another, which makes 2 in all. The clock moves only when the test moves it, so the count does
// not depend on the speed of the machine.
TEST_F(TdReceiverTest, RefusedSendersAreTracedOnceAMinute) {
    C_TraceCapture trace;
    const auto v = vDatagram(vStockDeal(T_StockDeal{}));
    for (int i = 0; i < 5; ++i) vFeedRaw(v, "10.9.9.9");
    m_clock.m_dwTick += 60000;
    vFeedRaw(v, "10.9.9.9");
    int n = 0;
    for (const std::string& s : trace.vLines()) n += s.rfind("[C_TD_Packet_Manager] datagram of", 0) == 0;
    EXPECT_EQ(2, n);
}

// ---- the day log and its clearings ---------------------------------------------------------

class TdClearing : public TdReceiverTest {
protected:
    // Replaces the kernel's wait during a clearing, so the tests do not have to sit through it.
    static void vQuickWait(uint32_t) {}
    void SetUp() override {
        // The base comes first because the kernel is then built with the data root and the manual
        // clock already in place; TearDown goes the opposite way.
        TdReceiverTest::SetUp();
        m_tServices.pfnClearWait = vQuickWait;
        m_pKernel = std::make_unique<C_TARNKernel>("讀寫", &m_factory, m_tServices);
    }
    void TearDown() override {
        m_pKernel.reset();
        TdReceiverTest::TearDown();
    }
    // Plants a log of uRecords whole records filled with 'r'. The stream is a temporary and closes
    // at the end of the statement, so the file is complete on return.
    void vPutLog(const std::string& sName, size_t uRecords) {
        std::filesystem::create_directories(m_sRoot + "/TDLOG");
        std::ofstream(m_sRoot + "/TDLOG/" + sName, std::ios::binary) << std::string(uRecords * kTdRecordSize, 'r');
    }
    // The kernel has to send before the receiver looks, as vCheckClearing acts on what is already
    // on the channel.
    void vClear(const char* pszReason) {
        m_pKernel->vClearMarkets(pszReason);
        m_pManager->vCheckClearing();
    }

    C_FakeFactory m_factory;
    N_ApKernel::T_KernelServices m_tServices;
    std::unique_ptr<C_TARNKernel> m_pKernel;
};

// A new date alone does not change the file. The deal of 3 January, hour 0, is appended to
// 20260102.LOG, and only a clearing moves the receiver on.
TEST_F(TdClearing, WithoutAClearingTheNextDayGoesOnInTheOldFile) {
    m_pManager->bOpenDayLog();
    vFeed(vStockDeal(T_StockDeal{}));
    m_clock.m_tLocal = tDay(3, 0);
    vFeed(vStockDeal(T_StockDeal{}));
    EXPECT_EQ(size_t(2 * kTdRecordSize), vLog().size());
    EXPECT_FALSE(std::filesystem::exists(sLogFile("20260103.LOG")));
}

// After the clock moves to 3 January the clearing closes 20260102.LOG and deletes it along with
// 20251231.log, whose lower-case ending counts as well. It keeps 20260103.LOG and leaves files
// that are not logs alone.
TEST_F(TdClearing, DailyClearingKeepsTheNewDatesLogAndDeletesTheOthers) {
    m_pManager->bOpenDayLog();
    vFeed(vStockDeal(T_StockDeal{}));
    vPutLog("20260103.LOG", 1);
    vPutLog("20251231.log", 1);
    std::ofstream(m_sRoot + "/TDLOG/NOTES.TXT") << "kept";
    m_clock.m_tLocal = tDay(3, 8);
    C_TraceCapture trace;
    vClear("清盤");
    EXPECT_TRUE(trace.bHasLineStarting("Deal 收到清盤包"));
    EXPECT_EQ((std::vector<std::string>{"TDLOG", "TDLOG/20260103.LOG", "TDLOG/NOTES.TXT"}), vTree());
    EXPECT_EQ("TDLOG\\20260103.LOG", m_pManager->sLogPath());
    vFeed(vStockDeal(T_StockDeal{}));
    // One planted record and one new deal make two, which shows that the kept file was opened for
    // appending.
    EXPECT_EQ(size_t(2 * kTdRecordSize), vLog("20260103.LOG").size()) << "appended to the kept log";
}

// Unlike the daily text, the manual one does not spare the current date. 20260102.LOG is still
// listed afterwards because it was opened anew, with length 0, and the next deal becomes its first
// record.
TEST_F(TdClearing, ManualClearingDeletesTodaysLogTooAndReopensItEmpty) {
    m_pManager->bOpenDayLog();
    vFeed(vStockDeal(T_StockDeal{}));
    vPutLog("20260101.LOG", 2);
    vClear("手動清盤");
    EXPECT_EQ((std::vector<std::string>{"TDLOG", "TDLOG/20260102.LOG"}), vTree());
    EXPECT_TRUE(vLog().empty());
    vFeed(vStockDeal(T_StockDeal{}));
    EXPECT_EQ(size_t(kTdRecordSize), vLog().size());
}

TEST_F(TdClearing, OtherTextsOnTheChannelChangeNothing) {
    m_pManager->bOpenDayLog();
    vFeed(vStockDeal(T_StockDeal{}));
    N_System::N_Channel::C_Channel c;
    c.iOpenBroadcaster(kTdFileNoticeChannel);
    // The length 13 covers the 12 characters and the closing zero.
    c.iSend("FUT_FIL1.DAT", 13);
    c.iSend("清盤X", 6);
    m_pManager->vCheckClearing();
    EXPECT_EQ(size_t(kTdRecordSize), vLog().size());
    EXPECT_TRUE(m_pManager->bDayLogOpen());
}

}  // namespace
