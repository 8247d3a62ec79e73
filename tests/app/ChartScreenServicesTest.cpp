// The program's chart-screen services over the kernels' update counters: the
// day chart's copy of a commodity's stored current record is refreshed (and
// the title row asked to be drawn again) when a watched field of the
// commodity's counter row moves, and only then.
#include "app/ChartScreenWiring.h"
#include "chart/framework/ChartManager.h"
#include "chart/view/TekScreen.h"
#include "decode/IntlDailyData.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetStream.h"
#include "foundation/DataSetTableRef.h"
#include "kernel/Commodity.h"
#include "kernel/UpdateCounters.h"

#include "support/DayScreenFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace {

class ChartScreenServices : public C_DayScreenTest {
protected:
    void SetUp() override {
        C_DayScreenTest::SetUp();
        vAddStock(chartview::tStockKey(2330), 0, 2330, "台積電");
        m_pSaved = g_pUpdateCounters;
        g_pUpdateCounters = &m_oCounters;
        vRegisterChartScreens();
    }
    void TearDown() override {
        vSetTekScreenServices(nullptr);
        g_pUpdateCounters = m_pSaved;
        C_DayScreenTest::TearDown();
    }
    C_UpdateCounters m_oCounters;
    C_UpdateCounters* m_pSaved = nullptr;
};

// A box commodity's code is looked up in the international daily data.
TEST_F(ChartScreenServices, BoxCodesOfTheInternationalDailyDataAreKnown) {
    C_DataSet ds;
    C_DataSetTable t("ISTKDLYData");
    C_DataSetTableRef r(&t);
    r.bAddStringColumn("ID", "");
    r.bAddStringColumn("FULLNAME", "");
    C_DataSetRow row(&t);
    row.iAppendRow();
    row.tGetCell("ID").vSetString("0700;05");
    row.tGetCell("FULLNAME").vSetString("騰訊");
    ds.bAddTable(t);
    std::vector<uint8_t> v;
    vSaveDataSetToBuffer(v, ds);
    std::ofstream(m_sRoot + "/CUR_IMD.DAT", std::ios::binary).write(reinterpret_cast<const char*>(v.data()), long(v.size()));
    vResetIntlDailyData();
    vLoadIntlDailyData();
    I_IntlDailyNames* p = pIntlDailyNames();
    ASSERT_NE(p, nullptr) << "the chart screens install the look-up";
    EXPECT_TRUE(p->bKnownCode("0700;05"));
    EXPECT_FALSE(p->bKnownCode("0701;05"));
    EXPECT_FALSE(p->bKnownCode("GOLD")) << "no raw materials in the data";
    vResetIntlDailyData();
}

TEST_F(ChartScreenServices, TheStoredRecordIsCopiedWhenAWatchedFieldMoves) {
    const C_Commodity o(chartview::tStockKey(2330));
    const int32_t iRow = o.rLocator().iCurrentRow;
    ASSERT_GE(iRow, 0);
    for (int k = 0; k < C_UpdateCounters::kKinds; ++k) ASSERT_TRUE(m_oCounters.rTable(k).bAlloc(iRow + 1));
    C_UpdateCounterTable* pTable = m_oCounters.pGetTable(o.rLocator());
    ASSERT_NE(pTable, nullptr);
    I_TekScreenServices& r = rTekScreenServices();

    uint8_t aby[30] = {};
    EXPECT_TRUE(r.bGetCommodityInfoRecord(o, aby)) << "a fresh copy differs from the stored row";
    EXPECT_EQ(std::memcmp(aby, pTable->pRow(iRow)->aby, 30), 0);
    EXPECT_FALSE(r.bGetCommodityInfoRecord(o, aby)) << "nothing moved";

    // Each watched field, and one the title row does not show (a tick's arrival).
    const struct {
        int iByte;
        bool bChanged;
    } kCases[] = {{C_UpdateCounterTable::iGeneralByte(0x100), true}, {C_UpdateCounterTable::iGeneralByte(0x80), true},
                  {C_UpdateCounterTable::iGeneralByte(0x40), true},  {C_UpdateCounterTable::iGeneralByte(8), true},
                  {C_UpdateCounterTable::iGeneralByte(4), true},     {16, false}};
    for (const auto& c : kCases) {
        ASSERT_GE(c.iByte, 0);
        pTable->vBump(iRow, c.iByte);
        EXPECT_EQ(r.bGetCommodityInfoRecord(o, aby), c.bChanged) << c.iByte;
        EXPECT_EQ(aby[c.iByte] == pTable->pRow(iRow)->aby[c.iByte], c.bChanged) << c.iByte;
        EXPECT_FALSE(r.bGetCommodityInfoRecord(o, aby)) << c.iByte;
    }
}

}  // namespace
