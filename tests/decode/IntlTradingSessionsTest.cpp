/*
 * Checks how a key of kind, code and extra byte is turned into a list of trading sessions, each an
 * open and a close in seconds. The futures table of an I_IntlOpenCloseSource is asked first; if it
 * is empty, the source's routines run once and it is copied again, and the built-in rows answer
 * whatever is still unknown. C_FakeSource plays that source and counts the calls, so the tests can
 * check the order of these steps as well as the result. Some tests load a table and search it
 * directly, others install the fake through SourceGuard and use the one-call lookup.
 */
#include "decode/IntlTradingSessions.h"

#include "foundation/StockInfoKeys.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// hh:mm on the trading-day line.
constexpr int32_t At(int h, int m) { return 18000 + 60 * (60 * h + m); }

// Byte 0 is the extra byte, bytes 1 and 2 the code with the low byte first, byte 3 the kind. Code
// 0x004F is stored as 4F 00. The other bytes stay as T_StockInfoKeys sets them.
T_StockInfoKeys tKey(uint8_t byKind, uint16_t wCode, uint8_t byExtra) {
    T_StockInfoKeys k;
    k.abyKey[0] = byExtra;
    k.abyKey[1] = static_cast<uint8_t>(wCode);
    k.abyKey[2] = static_cast<uint8_t>(wCode >> 8);
    k.abyKey[3] = byKind;
    return k;
}

// A code-323 record: key (extra, code, kind), count byte, minute pairs.
std::vector<uint8_t> vRecord(uint8_t byKind, uint16_t wCode, uint8_t byExtra, std::vector<std::pair<int, int>> v) {
    // The first two bytes are the record code, low byte first: 0x0143 is 323. The count takes a
    // single byte, so a record holds 255 pairs at most.
    std::vector<uint8_t> r = {0x43, 0x01, byExtra, static_cast<uint8_t>(wCode), static_cast<uint8_t>(wCode >> 8), byKind,
                              static_cast<uint8_t>(v.size())};
    // Minutes are 16-bit with the low byte first: the pair 1380, 300 is written as 64 05 2C 01.
    for (auto [o, c] : v) {
        r.push_back(static_cast<uint8_t>(o));
        r.push_back(static_cast<uint8_t>(o >> 8));
        r.push_back(static_cast<uint8_t>(c));
        r.push_back(static_cast<uint8_t>(c >> 8));
    }
    return r;
}

// Serves m_tTable until the routines have run with success, then m_tAfter. A test can thus fill
// only the second table to prove that the copy was repeated after the run.
class C_FakeSource : public I_IntlOpenCloseSource {
public:
    bool bCopyTable(L_FutOpenCloseTable& rOut) override {
        // Counted before the check, so a copy that fails is counted too.
        ++m_iCopies;
        if (!m_bHasTable) return false;
        rOut = m_bRoutinesRan ? m_tAfter : m_tTable;
        return true;
    }
    bool bRunOptionAndFuturesRoutines() override {
        ++m_iRuns;
        // After a failed run the flag stays false and m_tTable is still the one served.
        m_bRoutinesRan = m_bRoutinesSucceed;
        return m_bRoutinesSucceed;
    }
    bool m_bHasTable = true, m_bRoutinesSucceed = true, m_bRoutinesRan = false;
    L_FutOpenCloseTable m_tTable, m_tAfter;
    int m_iCopies = 0, m_iRuns = 0;
};

// The installed source is a plain pointer shared by all lookups. Declare the guard after the fake:
// locals are destroyed in reverse order, so the pointer is set to null before the fake it points
// to is gone.
struct SourceGuard {
    explicit SourceGuard(I_IntlOpenCloseSource* p) { vSetIntlOpenCloseSource(p); }
    ~SourceGuard() { vSetIntlOpenCloseSource(nullptr); }
};

}  // namespace

TEST(IntlTradingSessions, BuiltInTableHasThirtyRowsOfPackedSize) {
    const auto& v = vIntlSessionRows();
    ASSERT_EQ(v.size(), 30u);
    for (const T_IntlSessionEntry& e : v) {
        // gtest takes its arguments by reference; the unary plus hands it a temporary value
        // instead of the field itself.
        EXPECT_GE(+e.wCount, 1);
        EXPECT_LE(+e.wCount, 7);
        for (int i = 0; i < e.wCount; ++i) EXPECT_LT(+e.atSession[i].iOpen, +e.atSession[i].iClose);
    }
}

TEST(IntlTradingSessions, BuiltInLookups) {
    struct Case {
        uint8_t byKind;
        uint16_t wCode;
        uint8_t byExtra;
        std::vector<T_SessionPair> vWant;
    };
    // An empty vWant means that the lookup must fail. At(8, 45) is 18000 + 60 * 525 = 49500, and a
    // close on the next day has 86400 added.
    const Case cases[] = {
        // Another extra byte takes the fallback row.
        {148, 0x0003, 0x05, {{At(8, 45), At(13, 45)}}},
        {148, 0x0003, 0x00, {{At(9, 0), At(13, 30)}}},
        {148, 0x004F, 0xFF, {{At(8, 45), At(13, 45)}}},
        {148, 0x0004, 0x00, {}},
        {148, 0x0004, 0x05, {}},
        {138, 0x000F, 0x07, {{At(14, 45), At(22, 55)}, {At(8, 45), At(13, 50)}}},
        {138, 0x0012, 0x00, {{At(8, 0), At(10, 0)}, {At(11, 30), At(14, 0)}}},
        {138, 0x0012, 0x03, {{At(7, 45), At(10, 15)}, {At(11, 15), At(14, 30)}}},
        // Past midnight: 05:00 of the next day.
        {129, 0x0021, 0x02, {{At(6, 0), At(5, 0) + 86400}}},
        {133, 0x0000, 0x00, {{At(21, 30), At(4, 15) + 86400}}},
        {137, 0x000A, 0x00, {}},
    };
    T_IntlSessionTable t;
    bLoadSessionTable(t, nullptr);
    for (const Case& c : cases) {
        // Starts with a stale pair, so a lookup that finds nothing must also empty the list to
        // pass.
        std::vector<T_SessionPair> v = {{1, 2}};
        EXPECT_EQ(bFindSessions(t, c.byKind, c.wCode, c.byExtra, v), !c.vWant.empty()) << int(c.byKind) << " " << c.wCode;
        EXPECT_EQ(v, c.vWant) << int(c.byKind) << " " << c.wCode << " " << int(c.byExtra);
    }
}

TEST(IntlTradingSessions, FuturesTableComesFirstAndWrapsPastMidnight) {
    C_FakeSource s;
    // Minute 1380 is 23:00 and 300 is 05:00. The open is 18000 + 82800 = 100800; the close, 18000
    // + 18000 = 36000, lies before it and gets a day added, which makes 122400. The second pair
    // does not wrap, and the record's order is kept.
    const auto r = vRecord(148, 0x0003, 0x05, {{1380, 300}, {525, 825}});
    ASSERT_TRUE(s.m_tTable.bApply(r.data(), static_cast<int32_t>(r.size())));
    SourceGuard g(&s);
    std::vector<T_SessionPair> v;
    ASSERT_TRUE(bGetIntlTradingSessions(tKey(148, 0x0003, 0x05), v));
    const std::vector<T_SessionPair> want = {{100800, 122400}, {At(8, 45), At(13, 45)}};
    EXPECT_EQ(v, want);
    // A futures table with rows in it is used as it is, without running the routines.
    EXPECT_EQ(s.m_iRuns, 0);
    // A key the futures table does not know falls back to the built-in rows.
    ASSERT_TRUE(bGetIntlTradingSessions(tKey(138, 0x0010, 0x01), v));
    EXPECT_EQ(v, (std::vector<T_SessionPair>{{At(8, 45), At(13, 50)}}));
}

TEST(IntlTradingSessions, EmptyFuturesTableRunsTheRoutinesOnce) {
    C_FakeSource s;
    const auto r = vRecord(129, 0x0018, 0x01, {{480, 600}});
    // Only the table served after the routines has the record, so the session 08:00 to 10:00
    // (minutes 480 and 600) proves a second copy.
    ASSERT_TRUE(s.m_tAfter.bApply(r.data(), static_cast<int32_t>(r.size())));
    T_IntlSessionTable t;
    bLoadSessionTable(t, &s);
    EXPECT_EQ(s.m_iRuns, 1);
    EXPECT_TRUE(t.bFutures);
    std::vector<T_SessionPair> v;
    ASSERT_TRUE(bFindSessions(t, 129, 0x0018, 0x01, v));
    EXPECT_EQ(v, (std::vector<T_SessionPair>{{At(8, 0), At(10, 0)}}));

    // Routines that fail leave the built-in rows.
    C_FakeSource f;
    f.m_bRoutinesSucceed = false;
    T_IntlSessionTable u;
    bLoadSessionTable(u, &f);
    EXPECT_EQ(f.m_iRuns, 1);
    EXPECT_FALSE(u.bFutures);
    ASSERT_TRUE(bFindSessions(u, 129, 0x0018, 0x01, v));
    // The built-in session for this key differs from the futures one above, so the value itself
    // shows which table answered.
    EXPECT_EQ(v, (std::vector<T_SessionPair>{{At(6, 0), At(5, 0) + 86400}}));

    // No futures kernel: no routines run.
    C_FakeSource n;
    n.m_bHasTable = false;
    T_IntlSessionTable w;
    bLoadSessionTable(w, &n);
    EXPECT_EQ(n.m_iRuns, 0);
    EXPECT_EQ(w.vRows.size(), 30u);
}

TEST(IntlTradingSessions, KeyWithoutKindOrWithStrikeIsRejectedBeforeAnyTable) {
    C_FakeSource s;
    SourceGuard g(&s);
    std::vector<T_SessionPair> v = {{1, 2}};
    T_StockInfoKeys k = tKey(0, 0x0003, 0x00);
    EXPECT_FALSE(bGetIntlTradingSessions(k, v));
    EXPECT_TRUE(v.empty());
    k = tKey(148, 0x0003, 0x00);
    // A nonzero byte 6 is enough for the key to be refused, even with a valid kind and code.
    k.abyKey[6] = 1;
    EXPECT_FALSE(bGetIntlTradingSessions(k, v));
    // Both refusals came before the source was asked for its table.
    EXPECT_EQ(s.m_iCopies, 0);
    k.abyKey[6] = 0;
    // The same key with a kind byte reads the (empty) futures table, then
    // again after the kernels' routines.
    EXPECT_TRUE(bGetIntlTradingSessions(k, v));
    // The first copy is empty, the routines run, and the second copy is empty too, as this fake
    // never got a record. The lookup still succeeds, from the built-in rows.
    EXPECT_EQ(s.m_iCopies, 2);
    EXPECT_EQ(s.m_iRuns, 1);
}
