// The test server's answers to tick requests: the request packets the
// client builds name the stock and the range, the answer holds one 'D' 'T'
// packet per tick of the range in order, or the empty answer.
#include "feed/RequestPackets.h"
#include "quoteserver/IndexMarket.h"
#include "quoteserver/MarketData.h"
#include "quoteserver/SectorKindRows.h"
#include "quoteserver/TickHistory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using N_QuoteServer::C_MarketData;
using N_QuoteServer::C_TickHistory;
using N_QuoteServer::T_Packet;

// The numbers, codes and OTC marks of the answer packets; code 0 is the
// empty answer. False when a packet is not a 27-byte 'D' 'T' one.
struct T_Answer {
    // True when the packet starts with the extra 'O' byte, which moves the other fields one place
    // on.
    bool bOtc;
    uint16_t wCode;
    uint32_t dwNumber;
    bool operator==(const T_Answer&) const = default;
};
// Layout after an optional 'O': 'D', 'T', the code in bytes 2-3 and the number in bytes 4-7, both
// low byte first. On false, vOut holds just the packets read before the bad one.
bool bRead(const std::vector<T_Packet>& v, std::vector<T_Answer>& vOut) {
    vOut.clear();
    for (const T_Packet& a : v) {
        const bool bOtc = !a.empty() && a[0] == 'O';
        const uint8_t* p = a.data() + (bOtc ? 1 : 0);
        // The size is tested first, so an empty or short packet fails before its bytes are read.
        if (a.size() - (bOtc ? 1 : 0) != 27 || p[0] != 'D' || p[1] != 'T') return false;
        uint32_t dw;
        std::memcpy(&dw, p + 4, 4);
        vOut.push_back({bOtc, static_cast<uint16_t>(p[2] | (p[3] << 8)), dw});
    }
    return true;
}

// Fills the caller's key and hands it back for use inside a call. One array can serve a whole
// table of cases, because each request is built as a packet of its own before the next call
// overwrites the key.
uint8_t* pKey(uint8_t (&k)[11], uint16_t wKind, uint16_t wCode) {
    N_Feed::vSetCommodityKey(k, wKind, wCode);
    return k;
}

class TickHistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Trades 1, 2 and 3 of 2330 (listed) and 1, 2 of 5347 (OTC), each
        // after its book and price.
        const int32_t aiBid[5] = {1000, 995, 990, 985, 980}, aiAsk[5] = {1005, 1010, 1015, 1020, 1025};
        const int32_t aiVolume[5] = {1, 2, 3, 4, 5};
        // The totals run 10, 20, 30, so each of these trades has a volume of 10; the OTC totals 7
        // and 14 give 7 each.
        for (uint16_t w = 1; w <= 3; ++w) vTrade(false, 2330, w, 1000 + w, 10 * w, aiBid, aiAsk, aiVolume);
        for (uint16_t w = 1; w <= 2; ++w) vTrade(true, 5347, w, 500 + w, 7 * w, aiBid, aiAsk, aiVolume);
    }
    // The volume packet comes last since it completes the trade: the history takes the book and
    // price seen before it. Times are seconds of the day, 32400 being 09:00, so sequence 2 trades
    // at 32402.
    void vTrade(bool bOtc, uint16_t wCode, uint16_t wSequence, int32_t iLast, int32_t iTotal, const int32_t (&aiBid)[5],
                const int32_t (&aiAsk)[5], const int32_t (&aiVolume)[5]) {
        m_h.vObserve(C_MarketData::oStockBook(bOtc, wCode, aiBid, aiVolume, aiAsk, aiVolume));
        m_h.vObserve(C_MarketData::oStockPrice(bOtc, 't', wCode, iLast));
        m_h.vObserve(C_MarketData::oStockVolume(bOtc, true, wCode, wSequence, uint16_t(32400 + wSequence), iTotal));
    }
    std::vector<T_Answer> vAsk(const T_Packet& v) {
        std::vector<T_Packet> vOut;
        // An answer is expected even for an unknown stock or an empty range; false would mean that
        // the packet is no tick request.
        EXPECT_TRUE(m_h.bAnswer(v.data(), int(v.size()), vOut));
        std::vector<T_Answer> r;
        EXPECT_TRUE(bRead(vOut, r));
        return r;
    }
    C_TickHistory m_h;
};

TEST_F(TickHistoryTest, TradesKeepTheBookPriceAndVolumeOfTheirTime) {
    // Index 1 is the second trade. Its bid and ask are the first levels of the book, 1000 and
    // 1005, and its price is 1000 + 2.
    const auto v = m_h.vTrades(false, 2330);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[1].dwNumber, 2u);
    EXPECT_EQ(v[1].wTime, 32402);
    EXPECT_EQ(v[1].iBid, 1000);
    EXPECT_EQ(v[1].iAsk, 1005);
    EXPECT_EQ(v[1].iLast, 1002);
    EXPECT_EQ(v[1].iVolume, 10);  // total 20 after 10
    EXPECT_EQ(m_h.vTrades(true, 5347).size(), 2u);
    // Listed and OTC trades are kept apart: 2330 was played as listed only.
    EXPECT_TRUE(m_h.vTrades(true, 2330).empty());
}

TEST_F(TickHistoryTest, RequestsOfTheClientAreAnsweredByRange) {
    uint8_t k[11];
    const T_Answer kEmpty{false, 0, 0};
    // A first number of -1 asks for the newest tick alone, a last number of -1 for all up to the
    // newest. A last number beyond the newest is cut, so 2 to 40000 gives 2 and 3, while a range
    // that starts beyond it, such as 4 on, gives one empty answer.
    struct T_Case {
        const char* pszWhat;
        T_Packet v;
        std::vector<T_Answer> vWant;
    } const cases[] = {
        {"newest only", N_Feed::oTickRequest(pKey(k, 0, 2330), -1, -1), {{false, 2330, 3}}},
        {"from 2 on", N_Feed::oTickRequest(pKey(k, 0, 2330), 2, -1), {{false, 2330, 2}, {false, 2330, 3}}},
        {"whole day", N_Feed::oTickRequest(pKey(k, 0, 2330), 0, -1),
         {{false, 2330, 1}, {false, 2330, 2}, {false, 2330, 3}}},
        {"inclusive range", N_Feed::oTickRequest(pKey(k, 0, 2330), 1, 2), {{false, 2330, 1}, {false, 2330, 2}}},
        {"32-bit form", N_Feed::oTickRequest(pKey(k, 0, 2330), 2, 40000), {{false, 2330, 2}, {false, 2330, 3}}},
        {"OTC with its letter", N_Feed::oTickRequest(pKey(k, 1, 5347), 0, -1), {{true, 5347, 1}, {true, 5347, 2}}},
        {"past the newest", N_Feed::oTickRequest(pKey(k, 0, 2330), 4, -1), {kEmpty}},
        {"unknown stock", N_Feed::oTickRequest(pKey(k, 0, 1101), 0, -1), {kEmpty}},
        {"kind without stocks here", N_Feed::oTickRequest(pKey(k, 2, 2330), 0, -1), {kEmpty}},
        // A tick handle's range view: 00 'T' code, two 16-bit numbers.
        {"range view", {0x00, 'T', 0x1A, 0x09, 0x03, 0x00, 0x03, 0x00}, {{false, 2330, 3}}},
        {"by code text", N_Feed::oTicksByCodeRequest("2330", 0, 0xFFFF),
         {{false, 2330, 1}, {false, 2330, 2}, {false, 2330, 3}}},
    };
    for (const T_Case& c : cases) EXPECT_EQ(vAsk(c.v), c.vWant) << c.pszWhat;
    const T_Answer kOtcEmpty{true, 0, 0};
    // The OTC stock has ticks 1 and 2, so 9 to 9 finds none; the empty answer still carries the
    // 'O', unlike the one for a listed stock.
    EXPECT_EQ(vAsk(N_Feed::oTickRequest(pKey(k, 1, 5347), 9, 9)), std::vector<T_Answer>{kOtcEmpty});
}

// A warrant's trades (its packets are the stock packets after the type byte
// 'S') answer its tick requests ('S' 'T'), each answer with the 'S' first.
TEST(TickHistoryWarrant, TickRequestsGetTheTradesWithTheTypeByte) {
    C_TickHistory h;
    const int32_t aiBid[5] = {100, 99, 98, 97, 96}, aiAsk[5] = {101, 102, 103, 104, 105}, aiVolume[5] = {1, 2, 3, 4, 5};
    // Takes the packet by value, so the type byte goes into a copy.
    auto vWarrant = [](T_Packet v) {
        v.insert(v.begin(), 'S');
        return v;
    };
    // Book, price and volume in the same order as for stocks; the three sequence numbers become
    // three trades under the warrant's code.
    for (uint16_t w = 1; w <= 3; ++w) {
        h.vObserve(vWarrant(C_MarketData::oStockBook(false, 10001, aiBid, aiVolume, aiAsk, aiVolume)));
        h.vObserve(vWarrant(C_MarketData::oStockPrice(false, 't', 10001, 100 + w)));
        h.vObserve(vWarrant(C_MarketData::oStockVolume(false, true, 10001, w, uint16_t(32400 + w), 5 * w)));
    }
    ASSERT_EQ(h.vWarrantTrades(10001).size(), 3u);
    uint8_t k[11];
    struct {
        const char* pszWhat;
        int32_t iFrom, iTo;
        std::vector<uint32_t> vWant;  // numbers; 0 the empty answer
    } const cases[] = {{"newest only", -1, -1, {3}}, {"whole day", 0, -1, {1, 2, 3}}, {"from 2 on", 2, -1, {2, 3}},
                       {"past the newest", 4, -1, {0}}};
    for (const auto& c : cases) {
        std::vector<T_Packet> vOut;
        // Kind 2 selects warrants here, whereas the same kind with 2330 gets the empty answer in
        // the stock test, where no warrant was played.
        const T_Packet q = N_Feed::oTickRequest(pKey(k, 2, 10001), c.iFrom, c.iTo);
        ASSERT_TRUE(h.bAnswer(q.data(), int(q.size()), vOut)) << c.pszWhat;
        std::vector<uint32_t> vGot;
        for (const T_Packet& a : vOut) {
            // A warrant tick has 28 bytes, the 'S' and the 27 of a stock tick. The empty answer
            // comes without the 'S', so it must be read from its first byte.
            const bool bWarrant = a.size() == 28 && a[0] == 'S';
            std::vector<T_Answer> r;
            // Must succeed before r[0] is used: one packet passed in gives exactly one entry.
            ASSERT_TRUE(bRead({bWarrant ? T_Packet(a.begin() + 1, a.end()) : a}, r)) << c.pszWhat;
            vGot.push_back(r[0].dwNumber);
            // The 'S' has to be there exactly when the code is not 0. For "past the newest" the
            // code and number are both 0, which gives the expected list {0}.
            EXPECT_EQ(bWarrant, r[0].wCode != 0) << c.pszWhat;
            if (bWarrant) EXPECT_EQ(r[0].wCode, 10001) << c.pszWhat;
        }
        EXPECT_EQ(vGot, c.vWant) << c.pszWhat;
    }
}

// An emerging stock's ticks: its range views ask 'p' 'T', the code word and
// two 16-bit numbers (0xFFFF the newest); the answer is the trade packets
// as played, or the empty answer.
TEST(TickHistoryEmerging, TickRequestsGetTheTradesAsPlayed) {
    C_TickHistory h;
    std::vector<T_Packet> vPlayed;
    // Numbers start at 0 here, so a tick numbered 0 is a real trade; the cases therefore compare
    // whole packets instead of numbers.
    for (uint16_t w = 0; w < 4; ++w) {
        vPlayed.push_back(C_MarketData::oEmergingTrade(7402, w, 100 + w, 110 + w, 105 + w, 1000 * (w + 1), uint16_t(36000 + w)));
        h.vObserve(vPlayed.back());
    }
    // A second stock with its own number 0 shows that the codes do not mix.
    h.vObserve(C_MarketData::oEmergingTrade(7556, 0, 50, 52, 51, 2000, 36001));
    // Each word goes low byte first: 7402 is 0x1CEA and is sent as EA 1C.
    auto oAsk = [](uint16_t wCode, uint16_t wFrom, uint16_t wTo) {
        return T_Packet{'p', 'T', uint8_t(wCode), uint8_t(wCode >> 8), uint8_t(wFrom), uint8_t(wFrom >> 8), uint8_t(wTo),
                        uint8_t(wTo >> 8)};
    };
    const std::vector<T_Packet> vEmpty{C_TickHistory::oEmptyAnswer(false)};
    struct T_Case {
        const char* pszWhat;
        T_Packet v;
        std::vector<T_Packet> vWant;
    } const cases[] = {
        {"newest only", oAsk(7402, 0xFFFF, 0xFFFF), {vPlayed[3]}},
        {"from 1 on", oAsk(7402, 1, 0xFFFF), {vPlayed[1], vPlayed[2], vPlayed[3]}},
        {"inclusive range", oAsk(7402, 0, 1), {vPlayed[0], vPlayed[1]}},
        {"past the newest", oAsk(7402, 4, 0xFFFF), vEmpty},
        {"another stock", oAsk(7556, 0, 0xFFFF), {C_MarketData::oEmergingTrade(7556, 0, 50, 52, 51, 2000, 36001)}},
        {"not played", oAsk(7999, 0, 0xFFFF), vEmpty},
    };
    for (const T_Case& c : cases) {
        std::vector<T_Packet> vOut;
        EXPECT_TRUE(h.bAnswer(c.v.data(), int(c.v.size()), vOut)) << c.pszWhat;
        // Compares every byte and the order, so an answer rebuilt with any other value would fail.
        EXPECT_EQ(vOut, c.vWant) << c.pszWhat;
    }
    // Answering leaves the history as it was, with all four trades in playing order.
    EXPECT_EQ(h.vEmergingTrades(7402), vPlayed);
}

TEST_F(TickHistoryTest, OtherPacketsAreNotTickRequests) {
    std::vector<T_Packet> vOut;
    uint8_t k[11];
    // Four packets that must be left to other handlers: bAnswer returns false and adds nothing to
    // vOut. That differs from a tick request without ticks, which returns true.
    for (const T_Packet& v : {N_Feed::oNamedCommand("AP_REAL_TIME"), T_Packet{'T', 1, 2}, T_Packet{'C', 0x1A, 0x09},
                              N_Feed::oCurStatusRequest(pKey(k, 0, 2330), 0, 2330)})
        EXPECT_FALSE(m_h.bAnswer(v.data(), int(v.size()), vOut));
    EXPECT_TRUE(vOut.empty());
}

TEST_F(TickHistoryTest, AnswerCarriesTheTickAsTheClientStoresIt) {
    // The second OTC trade: price 500 + 2, and a volume of 7, being the total of 14 less the 7
    // before.
    const T_Packet v = C_TickHistory::oTickPacket(true, 5347, m_h.vTrades(true, 5347)[1]);
    // The 'O' and 27 bytes. After the 'O', the format is byte 8, the time bytes 9-10, and four
    // 32-bit values fill bytes 11-26: bid, ask, price and volume.
    ASSERT_EQ(v.size(), 28u);
    const uint8_t* p = v.data() + 1;
    int32_t aiValues[4];
    std::memcpy(aiValues, p + 11, 16);
    EXPECT_EQ(p[8], 0) << "format 0: two decimals";
    EXPECT_EQ(p[9] | (p[10] << 8), 32402);
    EXPECT_EQ(aiValues[0], 1000);
    EXPECT_EQ(aiValues[1], 1005);
    EXPECT_EQ(aiValues[2], 502);
    EXPECT_EQ(aiValues[3], 7);
}

TEST(TickHistoryIndexes, IndexTickRequestsGetThePlayedRecordsAsRevisions) {
    using N_QuoteServer::C_IndexMarket;
    C_TickHistory h;
    // Three records of type 3 whose field 48 carries the number, 0 to 2, which is what the 'T'
    // requests select by.
    for (int i = 0; i < 3; ++i) h.vObserve(C_IndexMarket::oRecord(3, "M_010300", {{48, i}, {7, 1700000 + i}}));
    h.vObserve(C_IndexMarket::oRecord(5, "M_010300", {{60, 0}}));
    // Builds '!', the kind, four 32-bit integers with the range as the last two, and the index
    // name with its NUL. For "M_010300" that makes 2 + 16 + 9 = 27 bytes.
    auto vRequest = [](char cKind, int32_t iFirst, int32_t iLast, const char* pszID) {
        T_Packet v{'!', static_cast<uint8_t>(cKind)};
        // Copies the integers in the machine's own byte order, each from the loop's copy.
        for (int32_t i : {0x5F3, 20261217, iFirst, iLast})
            v.insert(v.end(), reinterpret_cast<uint8_t*>(&i), reinterpret_cast<uint8_t*>(&i) + 4);
        v.insert(v.end(), pszID, pszID + std::strlen(pszID) + 1);
        return v;
    };
    const struct {
        char cKind;
        int32_t iFirst, iLast;
        const char* pszID;
        std::vector<int32_t> vNumbers;  // the ticks answered
        // The type expected in byte 1 of an answer: 4 for 'T', 6 for 'B', 8 for 'S'.
        uint8_t byType;
    } kCases[] = {{'T', 1, 2, "M_010300", {1, 2}, 4}, {'T', 0, -1, "M_010300", {0, 1, 2}, 4},
                  {'T', 2, 9, "M_010300", {2}, 4},     {'B', 0, -1, "M_010300", {0}, 6},
                  {'S', 0, -1, "M_010300", {}, 8},     {'T', 0, -1, "M_020300", {}, 4}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(1, c.cKind) + c.pszID + std::to_string(c.iFirst));
        const T_Packet r = vRequest(c.cKind, c.iFirst, c.iLast, c.pszID);
        std::vector<T_Packet> v;
        ASSERT_TRUE(h.bAnswer(r.data(), static_cast<int>(r.size()), v));
        // An index without matching records is answered by no packet at all, where a stock would
        // get one empty answer; 'S' and "M_020300" check this.
        ASSERT_EQ(v.size(), c.vNumbers.size());
        for (size_t i = 0; i < v.size(); ++i) {
            EXPECT_EQ(v[i][1], c.byType);
            // An answer's type is one above that of the played record: 3 becomes 4 and 5 becomes
            // 6.
            const uint8_t by = static_cast<uint8_t>(c.byType - 1);
            T_Packet want = c.byType == 4 ? C_IndexMarket::oRecord(3, "M_010300", {{48, c.vNumbers[i]}, {7, 1700000 + c.vNumbers[i]}})
                                          : C_IndexMarket::oRecord(by, "M_010300", {{60, 0}});
            // The expected packet is the played record with just its type byte changed, so the
            // fields must come back untouched.
            want[1] = c.byType;
            EXPECT_EQ(v[i], want);
        }
    }
}

}  // namespace

namespace {

// The numbers and codes of '_' 'D' 'T' answers (code 0 the empty one).
std::vector<std::pair<uint16_t, uint32_t>> vKindAnswers(const std::vector<T_Packet>& v) {
    // Reads the layout of bRead moved on by the leading '_': code in bytes 3-4, number in bytes
    // 5-8. A malformed packet gives one pair of all-ones values, which no case expects, so the
    // comparison fails.
    std::vector<std::pair<uint16_t, uint32_t>> r;
    for (const T_Packet& a : v) {
        if (a.size() != 28 || a[0] != '_' || a[1] != 'D' || a[2] != 'T') return {{0xFFFF, 0xFFFFFFFF}};
        uint32_t dw;
        std::memcpy(&dw, a.data() + 5, 4);
        r.emplace_back(static_cast<uint16_t>(a[3] | (a[4] << 8)), dw);
    }
    return r;
}

// A server started at 10:00: the rows' first step plays the minutes from the
// open (09:01 ... 10:00, numbers 0-59), each after the row's summary.
class SectorKindTickHistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reference is set before the first step, and in both rounds the order rows step
        // before the index rows.
        m_rows.vSetReference(false, 2000000);
        std::vector<T_Packet> v;
        N_QuoteServer::C_SectorKindRows::T_Orders t;
        for (int i = 0; i < N_QuoteServer::C_SectorKindRows::kOrderRows; ++i) t.aiValues[i] = 100 + i;
        m_rows.vOrderStep(t, 36003, v);
        // 36003 is 10:00:03, so this first step plays the 60 minutes already past, all with the
        // values given here.
        m_rows.vStep(false, 2001000, 5000, 777, 36003, {}, v);
        // Changes the order values in place, so the second round differs from the first.
        for (int32_t& i : t.aiValues) i += 50;
        m_rows.vOrderStep(t, 36060, v);
        m_rows.vStep(false, 2003000, 5400, 790, 36060, {}, v);  // the minute ending at 10:01: #60
        // Summaries and ticks go to the history together, in the order in which they were played.
        for (const T_Packet& p : v) m_h.vObserve(p);
    }
    // Returns the raw packets, since one test reads only codes and numbers and the other looks at
    // the bytes. The kind 0x5F is the character '_' that leads the answers.
    std::vector<T_Packet> vAsk(uint16_t wCode, int32_t iFrom, int32_t iTo) {
        uint8_t k[11];
        N_Feed::vSetCommodityKey(k, 0x5F, wCode);
        const T_Packet q = N_Feed::oKeyTickRequest(k, iFrom, iTo, 12, 30);
        std::vector<T_Packet> vOut;
        EXPECT_TRUE(m_h.bAnswer(q.data(), int(q.size()), vOut));
        return vOut;
    }
    N_QuoteServer::C_SectorKindRows m_rows;
    C_TickHistory m_h;
};

TEST_F(SectorKindTickHistoryTest, IndexTickRequestsGetTheRowsMinutesByRange) {
    // Codes are taken from the rows, so the test does not depend on their numbering.
    const uint16_t wIndex = m_rows.rRow(N_QuoteServer::C_SectorKindRows::ROW_LISTED).wCode;
    const uint16_t wTrades = m_rows.rOrderRow(1).wCode;  // A_0103TC
    // Both ends are included: 0 to 60 gives 61 pairs, and 60 to 60 gives one.
    auto numbers = [](uint16_t w, uint32_t a, uint32_t b) {
        std::vector<std::pair<uint16_t, uint32_t>> v;
        for (uint32_t i = a; i <= b; ++i) v.emplace_back(w, i);
        return v;
    };
    // Even the empty answer is a 28-byte packet with the '_'; its code and number are 0.
    const std::vector<std::pair<uint16_t, uint32_t>> kEmpty{{0, 0}};
    struct T_Case {
        const char* pszWhat;
        uint16_t wCode;
        int32_t iFrom, iTo;
        std::vector<std::pair<uint16_t, uint32_t>> vWant;
    } const cases[] = {
        {"the whole day", wIndex, 0, -1, numbers(wIndex, 0, 60)},
        {"the newest only", wIndex, -1, -1, numbers(wIndex, 60, 60)},
        {"from the first missing on", wTrades, 59, -1, numbers(wTrades, 59, 60)},
        {"an inclusive range", wTrades, 10, 12, numbers(wTrades, 10, 12)},
        {"a range past the newest", wTrades, 58, 100, numbers(wTrades, 58, 60)},
        {"after the newest", wIndex, 61, -1, kEmpty},
        {"a code without a row", 0x7777, 0, -1, kEmpty},
    };
    // Ranges behave as for stocks: 58 to 100 stops at 60, and 61 on is empty as 60 is the newest.
    for (const T_Case& c : cases) EXPECT_EQ(vKindAnswers(vAsk(c.wCode, c.iFrom, c.iTo)), c.vWant) << c.pszWhat;
}

TEST_F(SectorKindTickHistoryTest, AnswerCarriesTheMinuteAsPlayed) {
    const uint16_t wIndex = m_rows.rRow(N_QuoteServer::C_SectorKindRows::ROW_LISTED).wCode;
    const std::vector<T_Packet> v = vAsk(wIndex, 0, -1);
    // Sixty minutes from the first step and one from the second.
    ASSERT_EQ(v.size(), 61u);
    struct T_Case {
        // Serves as index and tick number alike, as the numbers start at 0 without gaps. Tick n
        // ends at 32460 + 60 * n, so 59 gives 36000, or 10:00.
        size_t uAt;
        uint16_t wTime;
        int32_t iValue, iTotal;
    } const cases[] = {
        {0, 32460, 2001000, 5000},   // 09:01 at the first values
        {59, 36000, 2001000, 5000},  // 10:00
        {60, 36060, 2003000, 5400},  // 10:01 as the row stood then
    };
    for (const T_Case& c : cases) {
        const uint8_t* p = v[c.uAt].data() + 1;  // after the class byte
        int32_t ai[4];
        std::memcpy(ai, p + 11, 16);
        // Stock ticks carry 0 in this byte; the rows use 0x0A.
        EXPECT_EQ(p[8], 0x0A) << c.uAt << ": two decimals, as the summaries";
        EXPECT_EQ(p[9] | (p[10] << 8), c.wTime) << c.uAt;
        // A row has no bid or ask, so the first two values stay 0.
        EXPECT_EQ(ai[0], 0) << c.uAt;
        EXPECT_EQ(ai[1], 0) << c.uAt;
        EXPECT_EQ(ai[2], c.iValue) << c.uAt;
        // The last value is the running total, not the difference as in a stock tick: minute 60
        // holds 5400, not 400.
        EXPECT_EQ(ai[3], c.iTotal) << c.uAt;
    }
}

}  // namespace
