// The commodity service's market summary, index rows and counter words:
// the index commodities of the listed and OTC markets (weighted-kind
// commodities built from their index rows) over market tables and counter
// rows the test gives; a stock is not served.
#include "formula/data/CommodityIndexes.h"
#include "formula/data/CommodityService.h"
#include "formula/data/CommodityTicks.h"

#include "support/FakeNameDirectory.h"
#include "support/FakeCommodityServices.h"

#include "kernel/ApKernel.h"
#include "kernel/Commodity.h"
#include "kernel/CommodityServices.h"
#include "kernel/KernelLookup.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace N_FormulaData;

T_StockInfoKeys tOld(uint16_t wKind, uint16_t wCode) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, wKind, wCode);
    return k;
}

struct T_FakeIndexTables : I_ServiceIndexTables {
    const T_WeightedMinute* pWeightedMinute(int m) override { return bAbsent ? nullptr : &aMinute[m]; }
    const T_WeightedFive* pWeightedFive(int m) override { return bAbsent ? nullptr : &aFive[m]; }
    const T_NineMinute* pIndexSeries() override { return bAbsent ? nullptr : &oNine; }
    // Aligned as the program's tables are (the packed types' sizes are odd).
    struct alignas(8) T_Minute : T_WeightedMinute {};
    struct alignas(8) T_Five : T_WeightedFive {};
    T_Minute aMinute[2]{};
    T_Five aFive[2]{};
    alignas(8) T_NineMinute oNine{};
    bool bAbsent = false;
};

TEST(CommodityIndexes, TheSummaryIsTheMarketsWeightedIndexByMinuteElseByFiveMinutes) {
    enum E_Series { LISTED, OTC_MINUTE, OTC_FIVE };
    const struct {
        const char* pszCase;
        T_StockInfoKeys tKey;
        int iOtcMinuteSet;  // an OTC minute slot holding a value, -1 none
        int16_t nListedHigh;
        E_Series eSeries;
        int32_t iCount;
    } aCases[] = {
        {"listed weighted index", tOld(0, 0xFFE0), 3, 42, LISTED, 42},
        {"listed sector index", tOld(0, 0xFFE5), 3, 42, LISTED, 42},
        {"a sector code's empty locator", T_StockInfoKeys{}, -1, 7, LISTED, 7},
        {"OTC, first minute set", tOld(1, 0xFFB0), 1, 42, OTC_MINUTE, 17},
        {"OTC, fifth minute set", tOld(1, 0xFFB0), 5, 42, OTC_MINUTE, 17},
        {"OTC, only yesterday's close", tOld(1, 0xFFB0), 0, 42, OTC_FIVE, 4},
        {"OTC, nothing before the sixth minute", tOld(1, 0xFFB0), 6, 42, OTC_FIVE, 4},
        {"a damaged listed count", tOld(0, 0xFFE0), -1, 400, LISTED, -1},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        auto p = std::make_unique<T_FakeIndexTables>();
        p->aMinute[0].nHigh = c.nListedHigh;
        p->aMinute[1].nHigh = 17;
        p->aFive[1].cHigh = 4;
        if (c.iOtcMinuteSet >= 0) p->aMinute[1].al[0][c.iOtcMinuteSet] = 1234;
        // Each series marked in its last slot.
        p->aMinute[0].al[0][kMinuteSlots - 1] = 10;
        p->aMinute[1].al[0][kMinuteSlots - 1] = 11;
        p->aFive[1].al[0][kFiveSlots - 1] = 12;
        const T_IndexSeries t = tIndexSummaryOf(c.tKey, *p);
        const std::vector<int32_t> aExpected[] = {
            {p->aMinute[0].al[0], p->aMinute[0].al[0] + kMinuteSlots},
            {p->aMinute[1].al[0], p->aMinute[1].al[0] + kMinuteSlots},
            {p->aFive[1].al[0], p->aFive[1].al[0] + kFiveSlots}};
        EXPECT_EQ(t.vValues, aExpected[c.eSeries]);
        EXPECT_EQ(t.iCount, c.iCount);
    }
    T_FakeIndexTables none;
    none.bAbsent = true;
    EXPECT_EQ(tIndexSummaryOf(tOld(0, 0xFFE0), none).pValues(), nullptr);
    EXPECT_EQ(tIndexSummaryOf(tOld(1, 0xFFB0), none).iCount, 0);
}

// Commodities as the program builds them from index rows: the name table
// names each index row by a sector code, which makes it a weighted kind.
class C_IndexRowNames : public C_FakeNameDirectory {
public:
    std::string sCodeByKindRow(int32_t iKind, int32_t iRow) override {
        if (iRow < iGetKindRange(iKind, nullptr)) return C_FakeNameDirectory::sCodeByKindRow(iKind, iRow);
        return iKind == 0 ? "TSE01" : iKind == 1 ? "OTC01" : "";
    }
};

class C_SectorServices : public C_FakeCommodityServices {
public:
    C_SectorServices() { m_mSectors[0] = {{"TSE01", "水泥類"}, {"OTC01", "櫃買指數"}}; }
};

class C_NoKernels : public N_ApKernel::C_ApKernel {};

class C_CounterRows : public I_ServiceRecords {
public:
    int32_t iKindCount(int32_t) override { return 0; }
    const uint8_t* pCurRecordRow(int32_t, int32_t) override { return nullptr; }
    bool bCounterRow(const T_CommodityLocator& t, std::array<uint8_t, 30>& a) override {
        if (!bRows) return false;
        // Byte i of a row holds i + 16 × its kind.
        for (size_t i = 0; i < a.size(); ++i) a[i] = static_cast<uint8_t>(i + 16 * t.iGetKind());
        return true;
    }
    bool bCounterChanged(const T_CommodityLocator&, const std::array<uint8_t, 30>&, int) override { return false; }
    bool bRows = true;
};

class IndexCommodities : public ::testing::Test {
protected:
    void SetUp() override {
        m_names.vAdd(0, 2330, "2330", "台積電");
        m_names.vAdd(1, 6488, "6488", "環球晶");
        N_ApKernel::vSetLookupManager(&m_manager);
        vRebuildSectorMap();
        m_pTables = std::make_unique<T_FakeIndexTables>();
        m_service = std::make_unique<C_PLOV_STOCK_SERVICE>(nullptr, nullptr, &m_counters, m_pTables.get());
    }
    void TearDown() override {
        N_ApKernel::vSetLookupManager(nullptr);
        vRebuildSectorMap();
    }
    C_IndexRowNames m_names;
    C_SectorServices m_sectors;
    C_NoKernels m_manager;
    C_CounterRows m_counters;
    std::unique_ptr<T_FakeIndexTables> m_pTables;
    std::unique_ptr<C_PLOV_STOCK_SERVICE> m_service;
};

TEST_F(IndexCommodities, AnIndexKeyReadsItsRowOfTheTenIndexSeries) {
    m_pTables->oNine.nHigh = 63;
    const struct {
        uint16_t wCode;
        int iRow;  // -1: no row
    } aCases[] = {{0xFFE1, 1}, {0xFFE8, 8}, {0xFFE9, 0}, {0xFFEA, 9}, {0xFFE0, -1}, {0xFFC0, -1}};
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.wCode);
        const C_Commodity index(tOld(0, c.wCode));
        ASSERT_EQ(0, m_service->vCheckServed(index));
        for (int r = 0; r < 10; ++r) m_pTables->oNine.al[r][5] = 100 + r;
        const T_IndexSeries t = m_service->tGetIndexRow(index);
        if (c.iRow < 0) {
            EXPECT_EQ(t.pValues(), nullptr);
        } else {
            ASSERT_EQ(t.vValues.size(), static_cast<size_t>(kMinuteSlots));
            EXPECT_EQ(t.vValues[5], 100 + c.iRow);
        }
        EXPECT_EQ(t.iCount, c.iRow < 0 ? 0 : 63);
    }
    // The OTC market's index rows are no index keys.
    EXPECT_EQ(m_service->tGetIndexRow(C_Commodity(tOld(1, 0xFFB0))).pValues(), nullptr);
    m_pTables->bAbsent = true;
    const T_IndexSeries t = m_service->tGetIndexRow(C_Commodity(tOld(0, 0xFFE1)));
    EXPECT_EQ(t.pValues(), nullptr);
    EXPECT_EQ(t.iCount, 0);
}

// The packet thread writes the tables under their lock: what a lookup hands
// on is read under that lock, and a later write leaves it as it was.
TEST_F(IndexCommodities, ASeriesHandedOnIsACopyALaterPacketLeavesAlone) {
    m_pTables->aMinute[0].nHigh = 3;
    m_pTables->aMinute[0].al[0][3] = 17000;
    m_pTables->oNine.nHigh = 3;
    m_pTables->oNine.al[1][3] = 900;
    const T_IndexSeries summary = m_service->tGetIndexSummary(C_Commodity(tOld(0, 0xFFE0)));
    const T_IndexSeries row = m_service->tGetIndexRow(C_Commodity(tOld(0, 0xFFE1)));
    m_pTables->aMinute[0].al[0][3] = 17100;
    m_pTables->oNine.al[1][3] = 950;
    ASSERT_EQ(summary.iCount, 3);
    EXPECT_EQ(summary.vValues[3], 17000);
    ASSERT_EQ(row.iCount, 3);
    EXPECT_EQ(row.vValues[3], 900);
}

TEST_F(IndexCommodities, EachMarketsIndexReadsItsOwnSummary) {
    m_pTables->aMinute[0].nHigh = 12;
    m_pTables->aMinute[1].nHigh = 11;
    m_pTables->aMinute[1].al[0][2] = 15000;
    m_pTables->aMinute[0].al[0][2] = 9000;
    const T_IndexSeries listed = m_service->tGetIndexSummary(C_Commodity(tOld(0, 0xFFE0)));
    EXPECT_EQ(listed.vValues.at(2), 9000);
    EXPECT_EQ(listed.iCount, 12);
    const T_IndexSeries otc = m_service->tGetIndexSummary(C_Commodity(tOld(1, 0xFFB0)));
    EXPECT_EQ(otc.vValues.at(2), 15000);
    EXPECT_EQ(otc.iCount, 11);
}

TEST_F(IndexCommodities, MarketWordsAreTheCounterBytesOneToFourAndFiveToEight) {
    const C_Commodity listed(tOld(0, 0xFFE1));
    const C_Commodity otc(tOld(1, 0xFFB0));
    EXPECT_EQ(m_service->iGetMarketWord1(listed), 0x04030201);
    EXPECT_EQ(m_service->iGetMarketWord5(listed), 0x08070605);
    EXPECT_EQ(m_service->iGetMarketWord1(otc), 0x14131211);
    EXPECT_EQ(m_service->iGetMarketWord5(otc), 0x18171615);
    m_counters.bRows = false;
    EXPECT_EQ(m_service->iGetMarketWord1(listed), 0);
}

TEST_F(IndexCommodities, AStockIsNotServed) {
    const C_Commodity stock(tOld(0, 2330));
    ASSERT_TRUE(stock.bIsValid());
    EXPECT_THROW(m_service->tGetIndexSummary(stock), EXP_CommodityService);
    EXPECT_THROW(m_service->tGetIndexRow(stock), EXP_CommodityService);
    EXPECT_THROW(m_service->vCheckServed(stock), EXP_CommodityService);
    EXPECT_EQ(m_service->iGetMarketWord1(stock), 0);
    EXPECT_EQ(m_service->iGetMarketWord5(stock), 0);
}

}  // namespace
