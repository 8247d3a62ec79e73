// The comprehensive screen's lower panes: the alert pane's lines (today's
// day log and the arrivals, newest at the top, the times of both kinds) and
// the news pane's lines from the running news store, their colours, their
// wrapping and their placing.
#include "tradereport/TdQuoMixingPanes.h"

#include "support/NewsFixture.h"
#include "TdReceiverFixture.h"
#include "tradereport/TdDatagram.h"

#include <gtest/gtest.h>

namespace {

using namespace N_TdTest;
using namespace N_TradeReport;
using N_TdQuoMixing::C_TdNewsScreen;
using N_TdQuoMixing::C_TdReportScreen;

// Goes through the datagram encoder and tMakeTdRecord, so the tests read packed record bytes and
// not hand-set fields. The default arguments give the line tail "00012345 台積電;2330" that the
// expectations below repeat.
T_TdReportRecord tPaneStock(const char* pszTime, const char* pszAccount = "00012345", const char* pszName = "台積電",
                            const char* pszCode = "2330") {
    T_StockDeal d;
    d.sTime = pszTime, d.sAccount = pszAccount, d.sName = pszName, d.sCode = pszCode;
    const auto p = vStockDeal(d);
    return tMakeTdRecord(p.data(), int(p.size()));
}
// The time is taken as raw text, so a case can pass "10:30", which is not six digits. The default
// kind '3' and the option kind '5' are both expected to give the same line form.
T_TdReportRecord tPaneFuture(const std::string& sTime, char cKind = '3') {
    T_FutureDeal d;
    d.cKind = cKind;
    d.sTime = sTime;
    d.sAccount = "00005678";
    const auto p = vFutureDeal(d);
    return tMakeTdRecord(p.data(), int(p.size()));
}

TEST(TdQuoPaneTexts, DealTimesAndLines) {
    T_TdReportRecord tFutureEight = tPaneFuture("103015");
    // Two more bytes after the six time digits do not change the time.
    tFutureEight.abyData[N_TdFuture::kTime.iOffset + 6] = '9';
    tFutureEight.abyData[N_TdFuture::kTime.iOffset + 7] = '9';
    T_TdReportRecord tEmpty;
    struct T_Case {
        const char* pszWhat;
        T_TdReportRecord r;
        std::string sTime, sLine;
        bool bKnown;
    };
    // A time that cannot be read spoils only the time part: "9:30:15" has one hour digit, so it
    // shows as dashes while account and name still follow and the record still counts as known.
    // "09301500" is read by its first six digits, giving 09:30:15.
    const T_Case kCases[] = {
        {"stock", tPaneStock("09:30:15"), "09:30:15", "09:30:15 00012345 台積電;2330", true},
        {"stock without colons", tPaneStock("09301500"), "09:30:15", "09:30:15 00012345 台積電;2330", true},
        {"stock time too short", tPaneStock("9:30:15"), "--:--:--", "--:--:-- 00012345 台積電;2330", true},
        {"futures, six digits and a zero", tPaneFuture("103015"), "10:30:15", "10:30:15 00005678 台指期 ", true},
        {"futures, six digits and two more", tFutureEight, "10:30:15", "10:30:15 00005678 台指期 ", true},
        {"option kind", tPaneFuture("084501", '5'), "08:45:01", "08:45:01 00005678 台指期 ", true},
        {"futures time not digits", tPaneFuture("10:30"), "--:--:--", "--:--:-- 00005678 台指期 ", true},
        {"zero record", tEmpty, "--:--:--", "", false},
    };
    for (const T_Case& c : kCases) {
        EXPECT_EQ(N_TdQuoMixing::szFormatDealTime(c.r), c.sTime) << c.pszWhat;
        // Starts non-empty so that the zero record proves something: bTdReportLine must clear the
        // string even when it returns false, or "x" would stay in it.
        std::string s = "x";
        EXPECT_EQ(N_TdQuoMixing::bTdReportLine(c.r, s), c.bKnown) << c.pszWhat;
        EXPECT_EQ(s, c.sLine) << c.pszWhat;
    }
}

class TdQuoAlertPane : public TdReceiverTest {
protected:
    // Writes the records back to back with no header between them. A uExtraBytes that is not a
    // whole record leaves a tail that a reader counting in steps of kTdRecordSize has to drop.
    void vWriteLog(const std::vector<T_TdReportRecord>& v, size_t uExtraBytes = 0) {
        std::filesystem::create_directories(m_sRoot + "/TDLOG");
        std::ofstream out(sLogFile(), std::ios::binary | std::ios::trunc);
        for (const auto& r : v) out.write(reinterpret_cast<const char*>(r.abyData), kTdRecordSize);
        out << std::string(uExtraBytes, 'x');
    }
    // Reads the list as last laid out, so a test must have the pane lay out its text first,
    // through vShowText or vReceiveReports.
    static std::vector<std::string> vShown(C_TdReportScreen& s) {
        std::vector<std::string> v;
        for (const auto& t : s.rList().m_vItems) v.push_back(t.sText);
        return v;
    }
};

TEST_F(TdQuoAlertPane, TenFontRowsShowTheNineNewestNewestFirst) {
    std::vector<T_TdReportRecord> v;
    // Written out of order: the pane sorts the log by time.
    for (int i : {3, 1, 2, 0, 4, 5, 6, 7, 8, 9, 10, 11}) {
        char sz[16];
        std::snprintf(sz, sizeof sz, "09:%02d:00", i);
        v.push_back(tPaneStock(sz));
    }
    vWriteLog(v, 100);  // and a torn record at the end
    C_TdReportScreen s;
    // The twelve whole records are loaded; the 100 trailing bytes must not become a thirteenth.
    ASSERT_EQ(s.vRecords().size(), 12u);
    s.vSetFont(16);
    // A height of 160 over a font of 16 gives ten rows. The header takes one, leaving nine lines:
    // of 09:00 to 09:11 the newest nine run from 09:11 down to 09:03.
    s.vSetRect(0, 0, 400, 10 * 16);
    s.vShowText();
    const std::vector<std::string> vLines = vShown(s);
    ASSERT_EQ(vLines.size(), 9u);
    EXPECT_EQ(vLines.front(), "09:11:00 00012345 台積電;2330");
    EXPECT_EQ(vLines.back(), "09:03:00 00012345 台積電;2330");
    EXPECT_EQ(s.rHeader().m_sText, "  時間    帳號   商品名稱 ");
    EXPECT_EQ(s.rHeader().m_iTextColor, 14);
    EXPECT_EQ(s.rHeader().m_iBkColor, 12);
    for (const auto& t : s.rList().m_vItems) EXPECT_EQ(t.iColor, 14);
}

TEST_F(TdQuoAlertPane, ArrivalsGoOnTopAndALongMessageGivesItsFirstRecord) {
    vWriteLog({tPaneStock("09:00:00")});
    C_TdReportScreen s;
    s.vSetFont(16);
    // Five rows less the header leave four lines, enough for the three records this test expects,
    // so none is cut off.
    s.vSetRect(0, 0, 400, 5 * 16);
    N_System::N_Channel::C_Channel tx;
    tx.iOpenBroadcaster(kTdReportChannel);
    const T_TdReportRecord f = tPaneFuture("101112");
    std::vector<uint8_t> vLong(f.abyData, f.abyData + kTdRecordSize);
    // The bytes after the first record are filled with 'Z', so the memcmp below would fail if the
    // record were taken from anywhere but the start of the message.
    vLong.resize(200, 'Z');
    tx.iSend(vLong.data(), int(vLong.size()));
    const uint8_t abyShort[3] = {'9', 'X', 'Y'};
    tx.iSend(abyShort, 3);
    // The capture has to begin before vReceiveReports, since the trace lines checked at the end
    // are written during that call.
    C_TraceCapture trace;
    s.vReceiveReports();
    ASSERT_EQ(s.vRecords().size(), 3u);
    // The stored records run oldest first, the log's record at index 0 and the arrivals after it,
    // while the shown lines run the other way round.
    EXPECT_EQ(std::memcmp(s.vRecords()[1].abyData, f.abyData, kTdRecordSize), 0);
    // The short message is a record of an unknown kind: an empty line.
    EXPECT_EQ(vShown(s), (std::vector<std::string>{"", "10:11:12 00005678 台指期 ", "09:00:00 00012345 台積電;2330"}));
    EXPECT_TRUE(trace.bHasLineStarting("GetPacket"));
    EXPECT_TRUE(trace.bHasLineStarting("vShowText error"));
    tx.vClose();
}

TEST_F(TdQuoAlertPane, NoLogAndNoHeightShowNothing) {
    std::filesystem::remove_all(m_sRoot + "/TDLOG");
    m_pManager.reset();
    C_TdReportScreen s;
    EXPECT_TRUE(s.vRecords().empty());
    s.vSetFont(16);
    // A height of 16 is one row, which the header uses up. Heights 0 and 10 give no row at all, so
    // rows less one is -1 and must not be taken as a line count.
    for (int32_t h : {0, 16, 10}) {
        s.vSetRect(0, 0, 400, h);
        s.vShowText();
        EXPECT_TRUE(s.rList().m_vItems.empty()) << h;
    }
    s.vSetFont(0);  // no font: no lines, no division
    s.vShowText();
    EXPECT_TRUE(s.rList().m_vItems.empty());
}

TEST(TdQuoNewsWrap, RowsOfLBytesEachFollowedByABlankRow) {
    const std::string s50(50, 'a');
    EXPECT_EQ(N_TdQuoMixing::sWrapNewsText(s50, 40), std::string(40, 'a') + "\r\n " + std::string(10, 'a') + "\r\n ");
    EXPECT_EQ(N_TdQuoMixing::sWrapNewsText("abc", 40), "abc\r\n ");
    // A text that fills its rows exactly, 80 bytes at 40 a row, ends after the second break and
    // gets no empty third row.
    EXPECT_EQ(N_TdQuoMixing::sWrapNewsText(std::string(80, 'b'), 40),
              std::string(40, 'b') + "\r\n " + std::string(40, 'b') + "\r\n ");
    // A row never ends inside a double-byte character.
    const std::string sBig5 = "ab台積電";  // 2 + 6 bytes
    // With a limit of 3, "ab" leaves one byte, which would split 台, so the row takes both its
    // bytes and grows to 4. The next row likewise holds 積電, 4 bytes.
    EXPECT_EQ(N_TdQuoMixing::sWrapNewsText(sBig5, 3), "ab台\r\n 積電\r\n ");
    // A limit of 0 still moves on by one byte a row; otherwise the wrapping would never end.
    EXPECT_EQ(N_TdQuoMixing::sWrapNewsText("abcd", 0), "a\r\n b\r\n c\r\n d\r\n ");
}

class TdQuoNewsPane : public N_NewsTest::C_NewsFixture {};

TEST_F(TdQuoNewsPane, TheNewest21HeadlinesNewestFirst) {
    C_TdNewsScreen s;
    s.vFillLines();
    EXPECT_TRUE(s.vLines().empty());  // the news store not running
    EXPECT_EQ(s.m_nLastSerial, -1);
    vStart();
    // Of serials 1 to 30 the newest 21 are 30 down to 10, so m_nLastSerial ends on the oldest line
    // shown, not on the newest item in the store.
    for (uint16_t i = 1; i <= 30; ++i) vFeedItem(1020, i, "news " + std::to_string(i));
    s.vFillLines();
    ASSERT_EQ(s.vLines().size(), 21u);
    EXPECT_EQ(s.vLines().front().sText.substr(0, 3), "30 ");
    EXPECT_NE(s.vLines().front().sText.find(" news 30"), std::string::npos);
    EXPECT_EQ(s.vLines().back().sText.substr(0, 3), "10 ");
    EXPECT_EQ(s.m_nLastSerial, 10);
}

TEST_F(TdQuoNewsPane, ColoursFollowImportanceAndAFrontColourKeepsThePrevious) {
    vStart();
    // Oldest first; the pane reads newest first.
    vFeedItem(1020, 1, "plain", "", N_NewsTest::kDay1Time, 0);
    vFeedItem(1020, 2, "two", "", N_NewsTest::kDay1Time, 2);
    // The literal is split after \x60 because a hex escape takes in every hex digit that follows;
    // unsplit, the digits of 2330 would join the escape.
    vFeedItem(1020, 3, "coloured\x7C\x60" "2330;14;3", "", N_NewsTest::kDay1Time, 1);
    vFeedItem(1020, 4, "one", "", N_NewsTest::kDay1Time, 1);
    // Importance 2 alone would give colour 10, as item 2 shows. The colour carried in the headline
    // takes precedence here, so 14 is expected.
    vFeedItem(1020, 5, "coloured first\x7C\x60" "2330;14;5", "", N_NewsTest::kDay1Time, 2);
    C_TdNewsScreen s;
    s.vFillLines();
    std::vector<int32_t> v;
    for (const auto& t : s.vLines()) v.push_back(t.iColor);
    // 5: a front colour before any line: 14; 4: importance 1; 3: a front
    // colour keeps 13; 2: importance 2; 1: any other importance.
    EXPECT_EQ(v, (std::vector<int32_t>{14, 13, 13, 10, 7}));
}

TEST_F(TdQuoNewsPane, PlacingWrapsAndStopsAtTheBottom) {
    vStart();
    vFeedItem(1020, 1, std::string(50, 'x'));
    vFeedItem(1020, 2, "short");
    C_TdNewsScreen s;
    s.m_iFont = 16;
    s.vFillLines();
    ASSERT_EQ(s.vLines().size(), 2u);
    // The shown text is longer than the 50 bytes fed, as the pane puts the serial and more in
    // front. The length is therefore checked to lie between 41 and 80, which guarantees two rows
    // of 40.
    const size_t uLong = s.vLines()[1].sText.size();
    ASSERT_GT(uLong, 40u);
    ASSERT_LE(uLong, 80u);
    // 20 cells wide: 40 bytes a row, the long headline takes two rows.
    s.vSetRect(10, 100, 20 * 16, 3 * 16);
    auto v = s.vPlaceLines();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].y, 100);
    EXPECT_EQ(v[0].iHeight, 16);
    EXPECT_EQ(v[1].y, 116);
    EXPECT_EQ(v[1].iHeight, 32);
    EXPECT_EQ(v[1].sText.substr(40, 3), "\r\n ");
    // Two rows high: the long headline no longer fits and the list stops.
    s.vSetRect(10, 100, 20 * 16, 2 * 16);
    EXPECT_EQ(s.vPlaceLines().size(), 1u);
    // Narrower than one cell, or no height: nothing is placed.
    for (int32_t w : {0, 15}) {
        s.vSetRect(10, 100, w, 3 * 16);
        EXPECT_TRUE(s.vPlaceLines().empty()) << w;
    }
    s.vSetRect(10, 100, 20 * 16, 0);
    EXPECT_TRUE(s.vPlaceLines().empty());
    // The font size is the divisor for the cells in a row, so zero must be caught before the
    // division, in placing as well as in the drawing call that ends the test.
    s.m_iFont = 0;
    s.vSetRect(10, 100, 20 * 16, 3 * 16);
    EXPECT_TRUE(s.vPlaceLines().empty());
    s.vDraw();
}

}  // namespace
