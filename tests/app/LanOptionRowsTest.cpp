// A LAN data server's option-rows replies from the option quote store.
#include "app/LanOptionRows.h"

#include "decode/OptionQuoteStore.h"
#include "feed/LanLink.h"
#include "feed/LanRequest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The parts of one reply the tests compare: the list selector from its third byte, and the strike
// and reference price from the quote record it carries.
struct T_Reply {
    int iSelector;
    int32_t lStrike;
    int32_t lRefPrice;
};

class LanOptionRowsTest : public ::testing::Test {
protected:
    // The attachment and the store pointer are program-wide, so both are reset here and the next
    // test starts detached and without a store.
    void TearDown() override {
        vAttachLanOptionRows(false);
        vSetOptionStore(nullptr);
    }
    // The replies to a request for the series, as a LAN client reads them.
    std::vector<T_Reply> vAsk(const char* pszSeries) {
        std::vector<T_Reply> v;
        // A copy, so that the capturing fnReply never reaches the installed services. It is taken
        // at each call, so attach or detach before asking.
        T_LanRequestServices t = rLanRequestServices();
        t.fnReply = [&](const uint8_t* p, int n) {
            // A failed ASSERT leaves only this lambda: the reply is not added to v, and the
            // caller's count then shows it missing.
            ASSERT_EQ(kOptionRowReply, n);
            EXPECT_EQ('*', p[0]);
            EXPECT_EQ('%', p[1]);
            EXPECT_EQ(0, std::memcmp(p + 3, pszSeries, kSeriesKeySize)) << "the request's series id";
            T_OptionQuote q;
            // The seven characters of the series id fill bytes 3 to 9, so the record starts at 10.
            // The strike follows the series id inside the record's own key; both are copied out
            // because neither offset promises alignment.
            std::memcpy(&q, p + 10, sizeof q);
            int32_t lStrike;
            std::memcpy(&lStrike, q.abKey + kSeriesKeySize, 4);
            v.push_back({p[2], lStrike, q.lRefPrice});
        };
        vSendOptionRows(reinterpret_cast<const uint8_t*>(pszSeries), t);
        return v;
    }
    // Relies on pGetRecord giving a record for a strike the store has not seen yet.
    static void vQuote(C_OptionQuoteStore& s, const char* pszSeries, int iType, int32_t lStrike, int32_t lRef) {
        T_OptionQuote* p = s.pGetRecord(reinterpret_cast<const uint8_t*>(pszSeries), iType, lStrike);
        ASSERT_NE(nullptr, p);
        p->lRefPrice = lRef;
    }
};

TEST_F(LanOptionRowsTest, CallsThenPutsOfTheAskedSeriesOnly) {
    C_OptionQuoteStore store(true);
    vQuote(store, "TXO J6A", kCallQuotes, 15000, 310);
    vQuote(store, "TXO J6A", kCallQuotes, 15100, 255);
    vQuote(store, "TXO J6A", kPutQuotes, 15000, 120);
    // Same strike and type as the first quote but another series: a reply with 999 would mean the
    // series was not compared.
    vQuote(store, "TXO K6A", kCallQuotes, 15000, 999);
    vSetOptionStore(&store);
    vAttachLanOptionRows(true);
    std::vector<T_Reply> v = vAsk("TXO J6A");
    ASSERT_EQ(3u, v.size());
    EXPECT_EQ(2, v[0].iSelector);
    EXPECT_EQ(2, v[1].iSelector);
    EXPECT_EQ(3, v[2].iSelector) << "the puts are the second list";
    EXPECT_EQ(15000, v[0].lStrike);
    EXPECT_EQ(310, v[0].lRefPrice);
    EXPECT_EQ(15100, v[1].lStrike);
    EXPECT_EQ(255, v[1].lRefPrice);
    EXPECT_EQ(15000, v[2].lStrike);
    EXPECT_EQ(120, v[2].lRefPrice);
    EXPECT_TRUE(vAsk("TXO L6A").empty()) << "a series the store lacks";
}

TEST_F(LanOptionRowsTest, NoStoreOrDetachedSendsNothing) {
    // Each half lacks one of the two conditions: first attached without a store, then a store
    // without the attachment.
    vAttachLanOptionRows(true);
    EXPECT_TRUE(vAsk("TXO J6A").empty()) << "without the table";
    C_OptionQuoteStore store(true);
    vQuote(store, "TXO J6A", kCallQuotes, 15000, 310);
    vSetOptionStore(&store);
    vAttachLanOptionRows(false);
    // Detaching empties both row functions, so the request has no source to ask even while a
    // filled store is set.
    EXPECT_FALSE(rLanRequestServices().fnOptionRowCount || rLanRequestServices().fnOptionRow);
    EXPECT_TRUE(vAsk("TXO J6A").empty());
}

}  // namespace
