/*
 * Checks the option quotes from the series key up to the saved file. The key and the test clock's
 * date give the settlement day and the expiry; the store keeps quotes by series, type and strike,
 * resets them daily and saves the live series to tfe_cur2.dat. A store built with true loads that
 * file when constructed, so the file tests save with one store and read with a second. The free
 * functions of the last test work on whichever store vSetOptionStore was given.
 */
#include "support/TraceCapture.h"
#include "support/DecodeTestRoot.h"

#include "decode/OptionQuoteStore.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Series keys: product "TXO ", month letter, year digit, one more byte.
struct T_Key {
    uint8_t ab[kSeriesKeySize];
    // Copies just the key's bytes; the terminating zero is not part of a key.
    explicit T_Key(const char* psz) { std::memcpy(ab, psz, kSeriesKeySize); }
};

class OptionQuoteStoreTest : public DecodeTestRoot {
protected:
    // Sets the test clock's local date. A key holds only one digit of its year, so what it means
    // depends on this date.
    void vToday(int y, int m, int d) {
        m_clock.m_tLocal.iYear = y;
        m_clock.m_tLocal.iMonth = m;
        m_clock.m_tLocal.iDay = d;
    }
    void SetUp() override {
        DecodeTestRoot::SetUp();
        vToday(2016, 1, 5);
    }
};

TEST_F(OptionQuoteStoreTest, SettlementDayIsTheThirdWednesday) {
    struct T_Case {
        const char* pszKey;
        int iYear, iDay;
    };
    // The first Wednesday plus 14: March 2016 began on a Tuesday, so the 2nd + 14 = 16. A day of 0
    // means the key gives no settlement day.
    const T_Case cases[] = {
        {"TXO H6A", 2016, 16},  // March 2016 began on a Tuesday
        {"TXO F6A", 2016, 20},  // January 2016 began on a Friday
        {"TXO J6A", 2016, 20},  // April 2016 began on a Friday
        {"TXO V6A", 2016, 19},  // October 2016 began on a Saturday
        {"TXO F7A", 2016, 18},  // January 2017 began on a Sunday
        {"TXO F5A", 2016, 0},   // 2025 is nine years ahead
        {"TXO A6A", 2016, 0},   // no month letter
        {"TXO FxA", 2016, 0},   // no year digit
    };
    for (const T_Case& c : cases) {
        vToday(c.iYear, 1, 1);
        EXPECT_EQ(iGetSettlementDay(T_Key(c.pszKey).ab), c.iDay) << c.pszKey;
    }
}

TEST_F(OptionQuoteStoreTest, ExpiryCountsFromTheDayAfterSettlement) {
    struct T_Case {
        const char* pszKey;
        int iMonth, iDay;
        bool bExpired;
    };
    // Year and month are compared before the day: 28 February is not past a March contract
    // although 28 is above 16. Z5A on 1 January 2016 is last December's, so here the digit 5 means
    // 2015, not 2025.
    const T_Case cases[] = {
        {"TXO H6A", 3, 16, false}, {"TXO H6A", 3, 17, true}, {"TXO H6A", 4, 1, true},
        {"TXO H6A", 2, 28, false}, {"TXO Z5A", 1, 1, true},  {"TXO H7A", 12, 31, false},
    };
    for (const T_Case& c : cases) {
        vToday(2016, c.iMonth, c.iDay);
        EXPECT_EQ(bIsContractExpired(T_Key(c.pszKey).ab, 16), c.bExpired) << c.pszKey << " " << c.iMonth << "/" << c.iDay;
    }
    vToday(2020, 1, 1);
    EXPECT_TRUE(bIsContractExpired(T_Key("TXO F9A").ab, 15));  // the digit of the previous year across a decade
}

TEST_F(OptionQuoteStoreTest, DailyResetTakesTheLastCloseAndRecomputesTheLimits) {
    // Fields get values other than 0 so that the checks can tell what the reset clears from what
    // it keeps: lValue36, abValue156 and lValue172 survive it.
    T_OptionQuote q{};
    q.lLastClose = 12345;
    q.lRefPrice = 999;
    q.alValue12[1] = 5;
    q.lValue36 = 36;
    q.alDay40[0] = 700;
    q.alDay128[6] = 9;
    q.abValue156[0] = 0x56;
    q.lValue164 = q.lValue172 = q.lValue176 = 1;
    q.wValue180 = 2;
    vResetOptionQuote(q);
    // The unary plus hands EXPECT_EQ a promoted copy instead of a reference to the record's field,
    // and makes byte fields print as numbers.
    EXPECT_EQ(+q.lRefPrice, 12345);
    // The step is 7 percent of the whole hundreds, rounded down and scaled back: 12345 gives 123,
    // 123 x 0.07 = 8.61 gives 8, so 800 is added and subtracted.
    EXPECT_EQ(+q.lUpLimit, 13145);
    EXPECT_EQ(+q.lDownLimit, 11545);
    EXPECT_EQ(+q.alValue12[1], 0);
    EXPECT_EQ(+q.lValue36, 36);
    EXPECT_EQ(+q.alDay40[0], 0);
    EXPECT_EQ(+q.alDay128[6], 0);
    EXPECT_EQ(+q.abValue156[0], 0x56);
    EXPECT_EQ(+q.lValue164, 0);
    // The last close is used up by becoming the reference, so a second reset cannot take it again.
    EXPECT_EQ(+q.lLastClose, 0);
    EXPECT_EQ(+q.lValue172, 1);
    EXPECT_EQ(+q.lValue176, 0);
    EXPECT_EQ(+q.wValue180, 0);

    // Without a last close the first day value serves; then nothing does.
    q.alDay40[0] = 550;
    vResetOptionQuote(q);
    EXPECT_EQ(+q.lRefPrice, 550);
    EXPECT_EQ(+q.lUpLimit, 550);  // 5 x 0.07 rounds down to 0
    // The reset before this one cleared the first day value too, so with no source left the
    // reference stays at 550.
    vResetOptionQuote(q);
    EXPECT_EQ(+q.lRefPrice, 550);
    // A reference of 0 gives limits of 0; the 7 set below shows that they are written and not just
    // left alone.
    q.lRefPrice = 0;
    q.lUpLimit = 7;
    vResetOptionQuote(q);
    EXPECT_EQ(+q.lUpLimit, 0);
    EXPECT_EQ(+q.lDownLimit, 0);
}

// The limits of a reference price near either end of 32 bits keep that end
// (the record's fields are 32-bit), with a trace line.
TEST_F(OptionQuoteStoreTest, LimitsOfAReferenceNearTheEndOf32BitsKeepTheEnd) {
    struct T_Case {
        int32_t lLastClose, lUp, lDown;
        bool bTraced;
    };
    // For the first case the step is 150323800: the upper limit would pass INT32_MAX and is held
    // there, while the lower one still fits. With a negative reference the step is negative too,
    // so the "up" value lies below the "down" value.
    const T_Case cases[] = {
        {INT32_MAX - 15, INT32_MAX, 1997159832, true},
        {2000000000, 2140000000, 1860000000, false},
        {INT32_MIN + 8, INT32_MIN, -1997159740, true},
        {-2000000000, -2140000100, -1859999900, false},  // 0.07 lies a little above 7 / 100
    };
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.lLastClose);
        T_OptionQuote q{};
        q.lLastClose = c.lLastClose;
        // Created anew for each case and before the reset, so a trace line from an earlier case
        // does not count.
        C_TraceCapture trace;
        vResetOptionQuote(q);
        EXPECT_EQ(+q.lRefPrice, c.lLastClose);
        EXPECT_EQ(+q.lUpLimit, c.lUp);
        EXPECT_EQ(+q.lDownLimit, c.lDown);
        EXPECT_EQ(trace.bHasLineStarting("[OptionQuote]"), c.bTraced);
    }
}

TEST_F(OptionQuoteStoreTest, QuotesAreKeyedBySeriesTypeAndStrike) {
    C_OptionQuoteStore store(false);
    const T_Key k("TXO H6A");
    // pGetRecord creates the quote when it is missing and returns the same record when asked
    // again.
    T_OptionQuote* call = store.pGetRecord(k.ab, kCallQuotes, 8000);
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(+call->bySettleDay, 16);
    EXPECT_EQ(store.pGetRecord(k.ab, kCallQuotes, 8000), call);
    EXPECT_NE(store.pGetRecord(k.ab, kPutQuotes, 8000), call);
    EXPECT_EQ(store.pGetRecord(k.ab, 1, 8000), nullptr);
    EXPECT_EQ(store.pGetRecord(nullptr, kCallQuotes, 8000), nullptr);
    // Calls and puts of a series share one slot, and the two refused requests above took none.
    EXPECT_EQ(store.iSlotsUsed(), 1);
    // A key without a month gets day 28.
    EXPECT_EQ(store.pGetRecord(T_Key("TXO A6A").ab, kCallQuotes, 1)->bySettleDay, 28);
    EXPECT_TRUE(store.bIsSeriesWanted(k.ab));
    EXPECT_FALSE(store.bIsSeriesWanted(T_Key("TXO J6A").ab));
    // A store built with true wants a series it does not hold; one built with false wants only
    // those it has.
    EXPECT_TRUE(C_OptionQuoteStore(true).bIsSeriesWanted(T_Key("TXO J6A").ab));
}

TEST_F(OptionQuoteStoreTest, AReleasedSlotIsReusedFirst) {
    C_OptionQuoteStore store(false);
    const T_Key a("TXO H6A"), b("TXO J6A"), c("TXO K6A");
    store.pGetRecord(a.ab, kCallQuotes, 1);
    store.pGetRecord(b.ab, kCallQuotes, 1);
    EXPECT_TRUE(store.bReleaseSeries(a.ab));
    EXPECT_FALSE(store.bReleaseSeries(a.ab));
    EXPECT_EQ(store.iFreeSlots(), 1);
    EXPECT_EQ(store.pFindSeries(a.ab), nullptr);
    store.pGetRecord(c.ab, kPutQuotes, 1);
    // The used count includes released slots: it stays at 2 because the third series moved into
    // the first one's slot.
    EXPECT_EQ(store.iSlotsUsed(), 2);
    EXPECT_EQ(store.iFreeSlots(), 0);
    // Only the new put is there; nothing of the released series is left in the reused slot.
    EXPECT_EQ(store.pFindSeries(c.ab)->tPuts.dqQuotes.size(), 1u);
}

TEST_F(OptionQuoteStoreTest, SavedSeriesLoadAgainAndFreedOrExpiredOnesAreLeftOut) {
    vToday(2016, 3, 20);  // after the March settlement
    {
        // The inner block ends this store before the file is read and a second one is built.
        C_OptionQuoteStore store(true);
        const T_Key kept("TXO J6A"), freed("TXO K6A"), expired("TXO H6A");
        T_OptionQuote* q = store.pGetRecord(kept.ab, kCallQuotes, 8000);
        q->lLastClose = 321;
        store.pGetRecord(kept.ab, kPutQuotes, 8100)->lValue36 = 4;
        store.pGetRecord(kept.ab, kPutQuotes, 8200);
        store.pGetRecord(freed.ab, kCallQuotes, 8000);
        store.pGetRecord(expired.ab, kCallQuotes, 8000);
        ASSERT_TRUE(store.bReleaseSeries(freed.ab));
        ASSERT_TRUE(store.bSave());
        // Saving is what marks the expired series: it stays in memory with its flag set and is
        // only left out of the file.
        EXPECT_EQ(+store.pFindSeries(expired.ab)->byExpired, 1);
    }
    const std::vector<uint8_t> f = vFile("tfe_cur2.dat");
    // A 16-byte header, 11 bytes for the one series and 182 for each of its three quotes: 573
    // bytes.
    ASSERT_EQ(f.size(), 16u + 11 + 3 * 182);
    EXPECT_EQ(std::string(f.begin(), f.begin() + 14), "VexaTFE_Option");
    EXPECT_EQ(f[14] | f[15] << 8, 1);  // three slots used, one free, one expired

    C_OptionQuoteStore again(true);
    T_OptionSeries* s = again.pFindSeries(T_Key("TXO J6A").ab);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(+s->iRefCount, 1);
    ASSERT_EQ(s->tCalls.dqQuotes.size(), 1u);
    ASSERT_EQ(s->tPuts.dqQuotes.size(), 2u);
    EXPECT_EQ(+s->tCalls.dqQuotes[0].lLastClose, 321);
    EXPECT_EQ(+s->tPuts.dqQuotes[0].lValue36, 4);
    // A LAN client's store does not load.
    EXPECT_EQ(C_OptionQuoteStore(false).pFindSeries(T_Key("TXO J6A").ab), nullptr);
}

TEST_F(OptionQuoteStoreTest, DamagedFilesLoadAsAnEmptyStore) {
    {
        C_OptionQuoteStore store(true);
        store.pGetRecord(T_Key("TXO J6A").ab, kCallQuotes, 1);
        store.pGetRecord(T_Key("TXO K6A").ab, kCallQuotes, 1);
        ASSERT_TRUE(store.bSave());
    }
    const std::vector<uint8_t> good = vFile("tfe_cur2.dat");
    struct T_Case {
        const char* pszName;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> three = good, cut = good, foreign = good, badKey = good;
    // The low byte of the series count, which follows the 14-byte signature.
    three[14] = 3;                         // announces 3, holds 2
    cut.resize(cut.size() - 1);            // the last quote short
    foreign[0] = 'X';
    // 16 of header and 11 of series lead to the first quote, whose own copy of the key has its
    // month letter at 4. 'A' is no month, so the key is not valid.
    badKey[16 + 11 + 4] = 'A';             // the first quote's month letter
    const T_Case cases[] = {{"three", three}, {"cut", cut}, {"foreign", foreign}, {"badKey", badKey}};
    for (const T_Case& c : cases) {
        vPutFile("tfe_cur2.dat", c.bytes);
        C_OptionQuoteStore store(true);
        // Loading is all or nothing: in the "cut" file the first series is whole, and it is not
        // kept either.
        EXPECT_EQ(store.iSlotsUsed(), 0) << c.pszName;
        EXPECT_EQ(store.pFindSeries(T_Key("TXO K6A").ab), nullptr) << c.pszName;
    }
}

TEST_F(OptionQuoteStoreTest, TheDailyResetTouchesEveryHeldQuote) {
    C_OptionQuoteStore store(false);
    store.pGetRecord(T_Key("TXO J6A").ab, kPutQuotes, 1)->lLastClose = 12345;
    store.vDailyReset();
    // The same 12345 as in the reset test, so the same 800 is added.
    EXPECT_EQ(store.pGetRecord(T_Key("TXO J6A").ab, kPutQuotes, 1)->lUpLimit, 13145);
}

TEST_F(OptionQuoteStoreTest, CountersWrapToOneAndFollowTheirSubscribers) {
    C_OptionQuoteStore store(false);
    // The free functions below reach the store through this pointer, so it has to be set before
    // they are used.
    vSetOptionStore(&store);
    const T_Key k("TXO J6A");
    EXPECT_FALSE(bHasOptionCounters(k.ab));
    // Two subscriptions, so the counters must outlast the first unsubscribe and go with the
    // second.
    vSubscribeOptionCounters(k.ab);
    vSubscribeOptionCounters(k.ab);
    T_OptionCounters* c = pGetOptionCounters(k.ab, kCallQuotes, 8000);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(pGetOptionCounters(k.ab, kCallQuotes, 8000), c);
    EXPECT_EQ(pGetOptionCounters(k.ab, 4, 8000), nullptr);
    // 255 marks fill the byte; the next one goes to 1 and not to 0, so a counter that has been
    // marked does not look untouched.
    for (int i = 0; i < 255; ++i) c->vMark(7);
    EXPECT_EQ(+c->abCounter[7], 255);
    c->vMark(7);
    EXPECT_EQ(+c->abCounter[7], 1);
    c->vMarkAll();
    EXPECT_EQ(+c->abCounter[0], 1);
    EXPECT_EQ(+c->abCounter[7], 2);
    vUnsubscribeOptionCounters(k.ab);
    EXPECT_TRUE(bHasOptionCounters(k.ab));
    vUnsubscribeOptionCounters(k.ab);
    EXPECT_FALSE(bHasOptionCounters(k.ab));
    vUnsubscribeOptionCounters(k.ab);  // no subscribers: unchanged
    EXPECT_FALSE(bHasOptionCounters(k.ab));
    // The quotes do not depend on the counters: a record can be had after the last subscriber has
    // left.
    EXPECT_NE(pGetOptionRecord(k.ab, kCallQuotes, 1), nullptr);
    EXPECT_TRUE(bReleaseOptionSeries(k.ab));
    // The store is local to this test, so the pointer to it must be cleared before it is
    // destroyed. Without a store the request gives null.
    vSetOptionStore(nullptr);
    EXPECT_EQ(pGetOptionRecord(k.ab, kCallQuotes, 1), nullptr);
}

}  // namespace
