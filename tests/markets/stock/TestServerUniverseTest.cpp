// The test quote server's universes as the client reads them: the full
// one has the exchange's sizes, codes in their markets' ranges that never
// meet, names of two to four characters, today's six stocks kept, and a
// name table the client's reader takes whole; the same seed gives the
// same bytes. Its played prices stay on the tick table inside the limits.
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "quoteserver/MarketData.h"
#include "quoteserver/StockNewsHistory.h"
#include "quoteserver/Universe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

using namespace N_QuoteServer;

namespace {

// Characters of a Big5 text; -1 when a byte is not part of a full-width one.
int iWideCharacters(const std::string& s) {
    int n = 0;
    for (size_t i = 0; i < s.size(); i += 2, ++n)
        if (static_cast<uint8_t>(s[i]) < 0x81 || i + 1 >= s.size()) return -1;
    return n;
}

const C_Universe& rFull() {
    static const C_Universe u(E_Universe::kFull, 1);
    return u;
}

TEST(TestServerUniverse, FullUniverseHasTheExchangesSizes) {
    const C_Universe& u = rFull();
    EXPECT_NEAR(u.iCount(kMarketListed), 1000, 60);
    EXPECT_NEAR(u.iCount(kMarketOtc), 800, 50);
    EXPECT_EQ(u.iCount(kMarketEmerging), 300);
    EXPECT_EQ(u.vWarrants().size(), 5000u);
    EXPECT_NEAR(double(u.vOptions().size()), 1000, 50);
    int iEtfs = 0, iIntl = 0, iFx = 0;
    for (const T_UniverseStock& t : u.vStocks()) iEtfs += t.bEtf;
    for (const T_Foreign& f : u.vForeign()) (f.bCurrency ? iFx : iIntl) += 1;
    EXPECT_EQ(iEtfs, 60);
    EXPECT_EQ(iIntl, 20);
    EXPECT_EQ(iFx, 10);
    // The index futures (four products), stock futures on a hundred, the
    // MSCI-Taiwan futures, the yen spot rate and three international-finance
    // products in two months.
    std::set<std::string> setProducts;
    for (const T_FuturesProduct& p : u.vFuturesProducts()) setProducts.insert(p.sCode);
    for (const char* psz : {"TX", "MTX", "TE", "TF", "STW", "USJPY", "GC", "CL", "DX"})
        EXPECT_EQ(setProducts.count(psz), 1u) << psz;
    EXPECT_EQ(setProducts.size(), 109u);
    EXPECT_EQ(C_Universe(E_Universe::kFull, 1, 200).vWarrants().size(), 200u);
}

TEST(TestServerUniverse, CodesAndNamesAreUniqueAndTodaysStocksStay) {
    const C_Universe& u = rFull();
    std::set<std::string> setCodes, setNames;
    std::map<uint16_t, uint8_t> mapMarketOfCode;
    for (const T_UniverseStock& t : u.vStocks()) {
        SCOPED_TRACE(t.sCode);
        EXPECT_TRUE(setCodes.insert(t.sCode).second);
        EXPECT_TRUE(setNames.insert(t.sName).second);
        EXPECT_TRUE(mapMarketOfCode.emplace(t.wCode, t.byMarket).second) << "code word taken twice";
        const int n = iWideCharacters(t.sName);
        if (!t.bEtf) {
            EXPECT_GE(n, 2);
            EXPECT_LE(n, 4);
        }
        EXPECT_EQ(std::stoi(t.sCode), t.wCode);
        EXPECT_GE(t.iReference, 1000);
        EXPECT_LE(t.iReference, 105000);  // 1,000 NT$, and today's dearest stock
        EXPECT_GT(t.iDailyVolume, 0);
    }
    const C_Universe small(E_Universe::kSmall, 1);
    ASSERT_EQ(small.vStocks().size(), 8u);  // and two emerging stocks, drawn anew in the full one
    EXPECT_EQ(small.iCount(kMarketEmerging), 2);
    EXPECT_EQ(small.vWarrants().size(), 2u);
    for (const T_UniverseStock& t : small.vStocks()) {
        if (t.byMarket == kMarketEmerging) continue;
        SCOPED_TRACE(t.sCode);
        auto it = std::find_if(u.vStocks().begin(), u.vStocks().end(),
                               [&t](const T_UniverseStock& f) { return f.sCode == t.sCode; });
        ASSERT_NE(it, u.vStocks().end());
        EXPECT_EQ(it->sName, t.sName);
        EXPECT_EQ(it->byMarket, t.byMarket);
        EXPECT_EQ(it->iReference, t.iReference);
    }
}

TEST(TestServerUniverse, SameSeedSameBytesOtherSeedOtherMarket) {
    EXPECT_EQ(C_Universe(E_Universe::kFull, 1).vNameTable(), rFull().vNameTable());
    EXPECT_NE(C_Universe(E_Universe::kFull, 2).vNameTable(), rFull().vNameTable());
    C_MarketData a(5, E_Universe::kFull), b(5, E_Universe::kFull);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(a.oNext(), b.oNext()) << i;
}

// The client's name table reader takes the full table: both markets'
// rows by their categories, each industry a category of its market, the
// ETFs in category "06".
TEST(TestServerUniverse, ClientReadsTheFullNameTable) {
    const C_Universe& u = rFull();
    const std::vector<uint8_t> v = u.vNameTable();
    C_StockNameTable t;
    ASSERT_TRUE(t.bLoadImage(v.data(), int64_t(v.size()), 8));
    const int iStocks = u.iCount(kMarketListed) + u.iCount(kMarketOtc);
    ASSERT_EQ(t.iStockCount(), iStocks + int(u.vWarrants().size()) + int(u.vStockOptionProducts().size()));
    std::vector<int32_t> vListed, vOtc;
    t.iCollectByCategoryBit(0, vListed);
    t.iCollectByCategoryBit(1, vOtc);
    EXPECT_EQ(int(vListed.size()), u.iCount(kMarketListed));
    EXPECT_EQ(int(vOtc.size()), u.iCount(kMarketOtc));
    int iEtfRows = 0;
    for (int32_t iRow = 0; iRow < iStocks; ++iRow) {
        const T_StockNameRecord* p = t.pGetRecord(iRow);
        ASSERT_NE(p, nullptr);
        std::vector<int32_t> vCategories;
        t.iCollectStockCategories(iRow, vCategories);
        ASSERT_EQ(vCategories.size(), 2u) << p->szCode;  // its market and its industry
        EXPECT_EQ(vCategories[0], p->byKind);
        const T_NameCategory* c = t.pCategory(vCategories[1]);
        ASSERT_NE(c, nullptr);
        const std::string sCode(c->szCode);
        if (sCode == "06") ++iEtfRows;
        else EXPECT_STREQ(c->szMarket, p->byKind == 0 ? "01" : "02") << p->szCode;
    }
    EXPECT_EQ(iEtfRows, 60);
    // The warrants: kind 2 in category "權證", each linked to its underlying
    // stock, each with an expiry.
    std::vector<int32_t> vWarrants;
    t.iCollectByCategoryBit(2, vWarrants);
    EXPECT_EQ(vWarrants.size(), u.vWarrants().size());
    EXPECT_STREQ(t.pCategory(2)->szName, "權證");
    EXPECT_EQ(t.mWarrantToUnderlying().size(), u.vWarrants().size());
    EXPECT_EQ(t.mDates().size(), u.vWarrants().size());
    for (const auto& [iWarrant, iUnderlying] : t.mWarrantToUnderlying()) {
        ASSERT_EQ(t.pGetRecord(iWarrant)->byKind, 2);
        ASSERT_LE(t.pGetRecord(iUnderlying)->byKind, 1);
    }
    // The stock option product: a kind-7 row in its kind category, linked
    // to 2330, its code word the product index over the route byte + 128.
    int32_t iFirst = -1, iCount = 0;
    t.pGetKindRange(7, &iFirst, &iCount);
    ASSERT_EQ(iCount, 1);
    EXPECT_STREQ(t.pCategory(3)->szName, "股票選擇權");
    const T_StockNameRecord* p = t.pGetRecordByKindRow(7, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->szCode, "CDO");
    EXPECT_EQ(p->byLinkKind, kMarketListed);
    EXPECT_EQ(+p->wLinkCode, 2330);
    EXPECT_EQ(+p->wCode, 0x4114);
    std::vector<int32_t> vKind7;
    t.iCollectByCategoryBit(3, vKind7);
    EXPECT_EQ(vKind7, std::vector<int32_t>{iFirst});
    // The kinds before it keep their ranges.
    for (int iKind : {0, 1, 2}) {
        int32_t f = -1, n = 0;
        t.pGetKindRange(iKind, &f, &n);
        EXPECT_EQ(n, iKind == 2 ? int32_t(u.vWarrants().size()) : u.iCount(uint8_t(iKind))) << iKind;
    }
}

// Whatever the walk does, every played price lies on the tick table inside
// the day's limits, and the futures follow the index they track.
TEST(TestServerUniverse, PlayedPricesStayOnTicksInsideTheLimits) {
    C_MarketData m(3, E_Universe::kFull, 100);
    for (int i = 0; i < 60000; ++i) m.oNext();
    int iTraded = 0;
    for (const C_MarketData::T_Stock& t : m.vStocks()) {
        if (!t.wSequence) continue;
        ++iTraded;
        SCOPED_TRACE(t.sCode);
        for (int32_t i : {t.iLast, t.iHigh, t.iLow, t.iOpen}) {
            EXPECT_EQ(i % iStockTick(i), 0) << i;
            EXPECT_GE(i, t.iDown);
            EXPECT_LE(i, t.iUp);
        }
        EXPECT_LE(t.iLow, t.iLast);
        EXPECT_GE(t.iHigh, t.iLast);
    }
    EXPECT_GT(iTraded, 500);
}

struct T_LimitCase {
    int32_t iReference, iUp, iDown;
};
class TestServerLimits : public ::testing::TestWithParam<T_LimitCase> {};

// Limits on the tick table, never past 10%.
TEST_P(TestServerLimits, TenPercentOnTheTickTable) {
    const T_LimitCase& c = GetParam();
    EXPECT_EQ(iLimitUp(c.iReference), c.iUp);
    EXPECT_EQ(iLimitDown(c.iReference), c.iDown);
}
INSTANTIATE_TEST_SUITE_P(Prices, TestServerLimits,
                         ::testing::Values(T_LimitCase{3350, 3685, 3015}, T_LimitCase{18250, 20050, 16450},
                                           T_LimitCase{105000, 115500, 94500}, T_LimitCase{1000, 1100, 900},
                                           T_LimitCase{950, 1045, 855}, T_LimitCase{47000, 51700, 42300}));

struct T_WarrantLimitCase {
    bool bCall;
    double dRatio;
    int32_t iReference, iUnderlying, iUp, iDown;
};
class TestServerWarrantLimits : public ::testing::TestWithParam<T_WarrantLimitCase> {};

// The exchange's rule: the warrant's reference moved by its underlying's
// limit moves times the exercise ratio, inside the tick table, the lower
// limit one tick at the least.
TEST_P(TestServerWarrantLimits, TheUnderlyingsMovesTimesTheRatio) {
    const T_WarrantLimitCase& c = GetParam();
    const T_WarrantLimits t = tWarrantLimits(c.bCall, c.dRatio, c.iReference, c.iUnderlying);
    EXPECT_EQ(t.iUp, c.iUp);
    EXPECT_EQ(t.iDown, c.iDown);
}
INSTANTIATE_TEST_SUITE_P(
    Warrants, TestServerWarrantLimits,
    ::testing::Values(T_WarrantLimitCase{true, 0.5, 18, 3340, 183, 1},          // a cheap call: down to one tick
                      T_WarrantLimitCase{false, 0.1, 240, 100000, 1240, 1},     // a put on 1000.00
                      T_WarrantLimitCase{true, 0.2, 2500, 30000, 3100, 1900},   // deep in the money
                      T_WarrantLimitCase{false, 1.0, 123, 950, 218, 28},        // a put: up by the fall
                      T_WarrantLimitCase{true, 0.33, 2000, 18250, 2590, 1410},  // onto the 0.05 ticks
                      T_WarrantLimitCase{true, 0.5, 5, 3340, 170, 1}));         // 0.05 has room above

// No played warrant has a limit on its reference: each can move both ways.
TEST(TestServerUniverse, EveryWarrantHasRoomAboveAndBelowItsReference) {
    C_MarketData m(3, E_Universe::kFull, 5000);
    ASSERT_FALSE(m.vWarrants().empty());
    for (const C_MarketData::T_Stock& t : m.vWarrants()) {
        SCOPED_TRACE(t.sCode);
        EXPECT_GT(t.iUp, t.iReference);
        if (t.iReference > 1) EXPECT_LT(t.iDown, t.iReference);
        EXPECT_GE(t.iDown, 1);
    }
}

TEST(TestServerPrices, OptionsAndWarrantsFollowTheirUnderlying) {
    // Put-call parity of the model's European prices, and the smile's
    // shape: dearer away from the money.
    const double S = 23000, K = 23500, T = 30 / 365.0, r = 0.015, v = 0.16;
    EXPECT_NEAR(dBlackScholes(true, S, K, T, r, v) - dBlackScholes(false, S, K, T, r, v), S - K * std::exp(-r * T),
                1e-6);
    EXPECT_GT(dSmile(0.16, S, 20000), dSmile(0.16, S, 23000));
    EXPECT_GT(dSmile(0.16, S, 26000), dSmile(0.16, S, 23000));
    const C_Universe& u = rFull();
    for (const T_OptionSeries& s : u.vOptions()) ASSERT_GE(s.iReference, 1);
    // A call dearer at a lower strike, same expiry.
    EXPECT_GT(dBlackScholes(true, S, 22000, T, r, v), dBlackScholes(true, S, 24000, T, r, v));
}


// The yen spot of the international-finance kind is the foreign market's
// dollar-yen rate itself: at every moment of a played stretch it quotes
// the rate's last price, its reference and its decimals, in both universes.
TEST(TestServerPrices, TheYenSpotQuotesTheDollarYenRate) {
    for (const E_Universe e : {E_Universe::kSmall, E_Universe::kFull}) {
        SCOPED_TRACE(e == E_Universe::kSmall ? "small" : "full");
        C_MarketData m(3, e, 100);
        const C_Universe& u = m.rUniverse();
        size_t uSpot = u.vFutures().size();
        for (size_t i = 0; i < u.vFutures().size(); ++i)
            if (u.vFuturesProducts()[size_t(u.vFutures()[i].iProduct)].sCode == "USJPY") uSpot = i;
        ASSERT_LT(uSpot, u.vFutures().size());
        const C_GlobalMarket::T_Symbol* pRate = nullptr;
        for (const C_GlobalMarket::T_Symbol& x : m.rGlobal().vSymbols())
            if (x.sID == "JPY") pRate = &x;
        ASSERT_NE(pRate, nullptr);
        const C_MarketData::T_Contract& c = m.vContracts()[uSpot];
        EXPECT_EQ(c.iReference, pRate->iReference);
        EXPECT_EQ(c.iDecimals, pRate->iDecimals);
        int iRateTicks = 0;
        for (int i = 0; i < 40000; ++i) {
            const int32_t iBefore = pRate->iLast;
            m.oNext();
            if (pRate->iLast != iBefore) ++iRateTicks;
            if (pRate->iLast > 0) ASSERT_EQ(c.iPrice, pRate->iLast) << "after packet " << i;
        }
        EXPECT_GT(iRateTicks, 3);
    }
}


// A history news item is filed under every stock it names, and its title
// and text name each of them: a stock's list holds no item about another
// stock alone.
TEST(TestServerNews, AnItemNamesEveryStockItIsFiledUnder) {
    const C_Universe& u = rFull();
    std::map<std::string, std::string> mNames;
    for (const T_UniverseStock& t : u.vStocks()) mNames[t.sCode] = t.sName;
    const C_StockNewsHistory h(u, 1, {20450, 20451});
    int iShared = 0;
    for (const T_StockNewsDayItem& t : h.vDayItems(20451)) {
        std::vector<std::string> vCodes;
        for (size_t i = 0, j; i < t.sStocks.size(); i = j + 1) {
            j = t.sStocks.find(' ', i);
            if (j == std::string::npos) j = t.sStocks.size();
            vCodes.push_back(t.sStocks.substr(i, j - i));
        }
        iShared += vCodes.size() > 1;
        for (const std::string& sCode : vCodes) {
            ASSERT_TRUE(mNames.count(sCode)) << sCode;
            EXPECT_NE(t.sTitle.find(mNames[sCode]), std::string::npos) << sCode << ": " << t.sTitle;
            EXPECT_NE(t.sBody.find("(" + sCode + ")"), std::string::npos) << sCode << ": " << t.sBody;
        }
    }
    EXPECT_GT(iShared, 10);
}

}  // namespace
