// The listed-stock record layout over hand-built rows, a real dynamic
// commodity table and a status table with its special-stock table.
#include "decode/TradeDate.h"
#include "decode/SecondsCount.h"
#include "decode/XnameCurStatus.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTableRef.h"
#include "kernel/DyCommodityTable.h"
#include "kernel/DyValue.h"
#include "markets/stock/StockKernelACurStatusData.h"
#include "markets/stock/StockKernelACurStatusStructInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using N_ApKernel::N_Kernel::C_StockKernelACurStatusStructInfo;
using N_ApKernel::N_Kernel::T_StockKernelACurStatusData;
using T_Row = T_StockKernelACurStatusData;

namespace {

struct T_Triple {
    int iIndex;
    const char* pszName;
    const char* pszType;
};

const T_Triple kTriples[] = {
    {0, "名稱", "String"},
    {1, "代碼", "String"},
    {2, "輸入碼", "String"},
    {3, "開盤價", "Int32"},
    {4, "最高價", "Int32"},
    {5, "最低價", "Int32"},
    {6, "成交價", "Int32"},
    {7, "現成交量", "Int32"},
    {8, "總成交量", "Int32"},
    {9, "參考價", "Int32"},
    {10, "昨收量", "Int32"},
    {11, "漲停價", "Int32"},
    {12, "跌停價", "Int32"},
    {13, "漲停板量", "Int32"},
    {14, "跌停板量", "Int32"},
    {15, "委買價一", "Int32"},
    {16, "委買價二", "Int32"},
    {17, "委買價三", "Int32"},
    {18, "委買價四", "Int32"},
    {19, "委買價五", "Int32"},
    {20, "委買量一", "Int32"},
    {21, "委買量二", "Int32"},
    {22, "委買量三", "Int32"},
    {23, "委買量四", "Int32"},
    {24, "委買量五", "Int32"},
    {25, "委賣價一", "Int32"},
    {26, "委賣價二", "Int32"},
    {27, "委賣價三", "Int32"},
    {28, "委賣價四", "Int32"},
    {29, "委賣價五", "Int32"},
    {30, "委賣量一", "Int32"},
    {31, "委賣量二", "Int32"},
    {32, "委賣量三", "Int32"},
    {33, "委賣量四", "Int32"},
    {34, "委賣量五", "Int32"},
    {35, "內盤量", "Int32"},
    {36, "外盤量", "Int32"},
    {37, "定盤量", "Int32"},
    {38, "昨定盤量", "Int32"},
    {39, "小數位數", "Int32"},
    {40, "趨漲跌狀態", "Int32"},
    {41, "開收盤時間", "Table"},
    {42, "交易日月份", "Int32"},
    {43, "交易日日期", "Int32"},
    {44, "預估量", "Int32"},
    {45, "總委買量", "Double"},
    {46, "總委賣量", "Double"},
    {47, "交易日", "Int32"},
    {48, "暫停交易狀態", "Int32"},
    {49, "註記狀態", "Int32"},
    {50, "異常狀態", "Int32"},
    {51, "股名字體色", "Int32"},
    {52, "股名背景色", "Int32"},
    {53, "延後收盤狀態", "Int32"},
    {54, "買賣盤狀態", "Int32"},
    {55, "漲跌停狀態", "Int32"},
    {56, "權值股權值", "Int32"},
    {57, "權值股市值", "Int32"},
    {58, "內外盤狀態", "Int32"},
    {59, "試撮合狀態", "Int32"},
    {60, "延後開盤狀態", "Int32"},
    {61, "創今高", "Int32"},
    {62, "破今低", "Int32"},
    {63, "MOM", "Int32"},
    {64, "YOY", "Int32"},
    {65, "EPS", "Int32"},
    {66, "券資比", "Int32"},
    {67, "前券資比", "Int32"},
    {68, "券增量", "Int32"},
    {69, "前券增量", "Int32"},
    {70, "法人買賣超張數", "Int32"},
    {71, "前法人買賣超張數", "Int32"},
    {72, "股本", "Int32"},
    {73, "前EPS", "Int32"},
    {74, "毛利率", "Int32"},
    {75, "前毛利率", "Int32"},
    {76, "營益率", "Int32"},
    {77, "前營益率", "Int32"},
    {78, "本益比", "Int32"},
    {79, "前本益比", "Int32"},
    {80, "前MOM", "Int32"},
    {81, "前YOY", "Int32"},
    {82, "外資買賣超張數", "Int32"},
    {83, "前外資買賣超張數", "Int32"},
    {84, "投信買賣超張數", "Int32"},
    {85, "前投信買賣超張數", "Int32"},
    {86, "自營商買賣超張數", "Int32"},
    {87, "前自營商買賣超張數", "Int32"},
    {88, "對應法人買賣超總量", "Int32"},
    {89, "前對應法人買賣超總量", "Int32"},
    {90, "股價淨值比", "Int32"},
    {91, "前股價淨值比", "Int32"},
    {92, "殖利率", "Int32"},
    {93, "前殖利率", "Int32"},
    {94, "淨利率", "Int32"},
    {95, "前淨利率", "Int32"},
    {96, "MA1", "Int32"},
    {97, "前MA1", "Int32"},
    {98, "MA2", "Int32"},
    {99, "前MA2", "Int32"},
    {100, "MA3", "Int32"},
    {101, "前MA3", "Int32"},
    {102, "MA4", "Int32"},
    {103, "前MA4", "Int32"},
    {104, "MA5", "Int32"},
    {105, "前MA5", "Int32"},
    {106, "前參考量", "Int32"},
    {107, "資餘率", "Int32"},
    {108, "前資餘率", "Int32"},
    {109, "淨值", "Int32"},
    {110, "前淨值", "Int32"},
    {111, "負債比率", "Int32"},
    {112, "前負債比率", "Int32"},
    {113, "業外營收比率", "Int32"},
    {114, "前業外營收比率", "Int32"},
    {115, "股東權益報酬率", "Int32"},
    {116, "前股東權益報酬率", "Int32"},
    {117, "資產報酬率", "Int32"},
    {118, "前資產報酬率", "Int32"},
    {119, "現金股利", "Int32"},
    {120, "前現金股利", "Int32"},
    {121, "自由現金流", "Int32"},
    {122, "前自由現金流", "Int32"},
    {123, "大戶比", "Int32"},
    {124, "大戶增比", "Int32"},
    {125, "散戶比", "Int32"},
    {126, "散戶增比", "Int32"},
    {127, "前參考價", "Int32"},
    {128, "前前MA1", "Int32"},
    {129, "前前MA2", "Int32"},
    {130, "前前MA3", "Int32"},
    {131, "前前MA4", "Int32"},
    {132, "前前MA5", "Int32"},
    {133, "金額", "Int32"},
    {134, "股價淨值比區間最高", "Int32"},
    {135, "股價淨值比區間最低", "Int32"},
    {136, "當沖率", "Int32"},
    {137, "EPS去年同期", "Int32"},
    {138, "借券餘額", "Int32"},
    {139, "借券增減", "Int32"},
    {140, "週幅", "Int32"},
    {141, "月幅", "Int32"},
    {142, "季幅", "Int32"},
    {143, "年幅", "Int32"},
    {144, "大單外盤", "Int32"},
    {145, "大單內盤", "Int32"},
    {146, "中單外盤", "Int32"},
    {147, "中單內盤", "Int32"},
    {148, "小單外盤", "Int32"},
    {149, "小單內盤", "Int32"},
    {150, "長均", "Int32"},
    {151, "前長均", "Int32"},
    {152, "短均", "Int32"},
    {153, "前短均", "Int32"},
};

void vStockLayoutPut32(uint8_t* p, int iOffset, int32_t v) { std::memcpy(p + iOffset, &v, 4); }

void vStockLayoutSetDy(C_DyCommodityTable& t, const std::string& sKey, int32_t iField, int32_t iValue) {
    t.bAddOrUpdate(sKey, 0, 1);
    uint8_t ab[8];
    const int32_t n = iEncodeDyInt32(iValue, ab);
    t.oFind(sKey)->oGetValue(iField)->bSetData(ab, n);
}

class StockLayout : public ::testing::Test {
protected:
    void SetUp() override {
        std::memcpy(m_abyRow, "2330", 5);
        std::memcpy(m_abyRow + T_Row::kSecondCode, "台積", 5);
        m_abyRow[T_Row::kCodeWord] = 0x1A;
        m_abyRow[T_Row::kCodeWord + 1] = 0x09;
        ASSERT_TRUE(m_oStore.InitFirst());
    }
    int32_t iInt(int i) { return m_oInfo.pGetItem(i)->iGetInt32(&m_tData); }
    std::string sText(int i, const char* psz = "原") { return m_oInfo.pGetItem(i)->sGetString(&m_tData, psz); }

    uint8_t m_abyRow[T_Row::kRowSize] = {};
    L_XnameCurStatus m_oStore;
    C_DyCommodityTable m_oDy;
    T_Row m_tData{nullptr, m_abyRow, &m_oStore, &m_oDy};
    C_StockKernelACurStatusStructInfo m_oInfo;
};

TEST_F(StockLayout, AllFieldsByIndexNameAndTypeWord) {
    ASSERT_EQ(m_oInfo.iGetItemCount(), 154);
    for (const T_Triple& t : kTriples) {
        const N_ApKernel::T_CurStatusStructItem* p = m_oInfo.pGetItem(t.iIndex);
        ASSERT_NE(p, nullptr) << t.iIndex;
        EXPECT_EQ(p->sGetName(), t.pszName) << t.iIndex;
        EXPECT_EQ(p->sGetType(), t.pszType) << t.iIndex;
        EXPECT_EQ(m_oInfo.iGetIndexByName(t.pszName), t.iIndex) << t.iIndex;
    }
    EXPECT_EQ(m_oInfo.iGetIndexByName("成交價"), 6);
    EXPECT_EQ(m_oInfo.iGetIndexByName("前短均"), 153);
    EXPECT_EQ(m_oInfo.iGetIndexByName("成交價 "), -1);
    EXPECT_EQ(m_oInfo.pGetItem(154), nullptr);
}

TEST_F(StockLayout, DirectFieldsReadTheirOffsets) {
    const struct {
        int iField;
        int iOffset;
    } aCases[] = {{3, 78},    {4, 82},    {5, 86},    {8, 102},   {9, 66},    {10, 62},   {11, 70},   {12, 74},
                  {13, 118},  {14, 122},  {35, 110},  {36, 114},  {37, 126},  {38, 130},  {44, 327},  {61, 315},
                  {62, 319},  {106, 335}, {144, 365}, {145, 377}, {146, 369}, {147, 381}, {148, 373}, {149, 385}};
    for (const auto& c : aCases) vStockLayoutPut32(m_abyRow, c.iOffset, 1000 + c.iOffset);
    for (const auto& c : aCases) EXPECT_EQ(iInt(c.iField), 1000 + c.iOffset) << c.iField;
    vStockLayoutPut32(m_abyRow, T_Row::kLast, 555);
    vStockLayoutPut32(m_abyRow, T_Row::kTickVolume, 3);
    EXPECT_EQ(iInt(6), 555);
    EXPECT_EQ(iInt(7), 3);
    EXPECT_EQ(m_tData.lGetLast(), 555);
    EXPECT_EQ(m_tData.lGetHigh(), 1082);
    const uint64_t u = 12345678901ULL;
    std::memcpy(m_abyRow + T_Row::kAmount, &u, 8);
    EXPECT_EQ(iInt(133), 12345);
    EXPECT_EQ(sText(0), "台積");  // no full name: the short name
    std::memcpy(m_abyRow + T_Row::kName, "台灣積體電路", 13);
    EXPECT_EQ(sText(0), "台灣積體電路");
    EXPECT_EQ(sText(1), "2330");
    EXPECT_EQ(sText(2), "2330");
    EXPECT_EQ(iInt(39), 2);  // no name table
}

TEST_F(StockLayout, TrialMatchingFollowsTheMarketState) {
    vStockLayoutPut32(m_abyRow, T_Row::kLast, 500);
    vStockLayoutPut32(m_abyRow, T_Row::kTrialPrice, 510);
    vStockLayoutPut32(m_abyRow, T_Row::kTickVolume, 4);
    vStockLayoutPut32(m_abyRow, T_Row::kTrialVolume, 40);
    const struct {
        int iState;  // -1: no "##TSE" record at all
        int32_t iPrice, iVolume, iMark;
        uint8_t byFlagsAfter;
    } aCases[] = {
        {-1, 510, 40, 1, 0x0E},
        {0, 510, 40, 1, 0x0E},
        {1, 510, 40, 1, 0x0E},
        {2, 500, 4, 0, 0x00},
    };
    for (const auto& c : aCases) {
        C_DyCommodityTable oDy;
        if (c.iState >= 0) vStockLayoutSetDy(oDy, "##TSE", 234, c.iState);
        T_Row tData(nullptr, m_abyRow, &m_oStore, &oDy);
        m_abyRow[T_Row::kTrialFlags] = 0x0E;
        EXPECT_EQ(m_oInfo.pGetItem(6)->iGetInt32(&tData), c.iPrice) << c.iState;
        EXPECT_EQ(m_oInfo.pGetItem(7)->iGetInt32(&tData), c.iVolume) << c.iState;
        EXPECT_EQ(tData.lGetLast(), c.iPrice) << c.iState;
        EXPECT_EQ(m_oInfo.pGetItem(6)->iGetMark(&tData), c.iMark) << c.iState;
        EXPECT_EQ(m_abyRow[T_Row::kTrialFlags], c.byFlagsAfter) << c.iState;
    }
    // The value test never adds field 234; the state test does.
    C_DyCommodityTable oDy;
    oDy.bAddOrUpdate("##TSE", 0, 1);
    T_Row tData(nullptr, m_abyRow, &m_oStore, &oDy);
    m_abyRow[T_Row::kTrialFlags] = 0x08;
    m_oInfo.pGetItem(6)->iGetInt32(&tData);
    EXPECT_FALSE(oDy.oFind("##TSE")->bHasField(234));
    m_oInfo.pGetItem(59)->iGetInt32(&tData);
    EXPECT_TRUE(oDy.oFind("##TSE")->bHasField(234));
}

TEST_F(StockLayout, SnapshotsReportOnlyChangesAndTrialSwitches) {
    vStockLayoutPut32(m_abyRow, T_Row::kLast, 500);
    vStockLayoutPut32(m_abyRow, T_Row::kTrialPrice, 500);
    m_abyRow[T_Row::kPacket6Status] = 1;
    C_DataSetTable t;
    m_oInfo.vFillSnapshot(&t, &m_tData);
    for (int i = 0; i < 154; ++i) EXPECT_FALSE(m_oInfo.pGetItem(i)->bUpdateColumn(&m_tData, &t)) << i;
    EXPECT_EQ(iInt(40), 2);
    EXPECT_EQ(t.tBegin().tGetCell("趨漲跌狀態").lGetInt32(), 1);
    EXPECT_EQ(t.tBegin().tGetCell("交易日月份").lGetInt32(), g_lTradeDate.load());

    // Into the trial phase at an equal price: 6, 7 and 59 report a change.
    m_abyRow[T_Row::kTrialFlags] = 0x08;
    for (int i = 0; i < 154; ++i) {
        const bool bChange = i == 6 || i == 7 || i == 59;
        EXPECT_EQ(m_oInfo.pGetItem(i)->bUpdateColumn(&m_tData, &t), bChange) << i;
    }
    EXPECT_FALSE(m_oInfo.pGetItem(6)->bUpdateColumn(&m_tData, &t));

    // Field 45 writes nothing without a row.
    T_Row tNoRow(nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(m_oInfo.pGetItem(45)->bUpdateColumn(&tNoRow, &t));
}

TEST_F(StockLayout, TablesOrderedDifferentlyKeepTheirOwnCells) {
    vStockLayoutPut32(m_abyRow, T_Row::kOpen, 11);
    vStockLayoutPut32(m_abyRow, T_Row::kHigh, 22);
    C_DataSetTable tLayout;
    m_oInfo.vFillSnapshot(&tLayout, &m_tData);
    C_DataSetTable tOther;
    C_DataSetTableRef(&tOther).bAddInt32Column("最高價");
    C_DataSetTableRef(&tOther).bAddInt32Column("開盤價");
    tOther.tBegin().vAppendRow();
    EXPECT_TRUE(m_oInfo.pGetItem(3)->bUpdateColumn(&m_tData, &tOther));
    EXPECT_TRUE(m_oInfo.pGetItem(4)->bUpdateColumn(&m_tData, &tOther));
    EXPECT_EQ(tOther.tBegin().tGetCell("開盤價").lGetInt32(), 11);
    EXPECT_EQ(tOther.tBegin().tGetCell("最高價").lGetInt32(), 22);

    // The trial state is remembered per table.
    m_abyRow[T_Row::kTrialFlags] = 0x08;
    C_DataSetTable tSecond;
    m_oInfo.vFillSnapshot(&tSecond, &m_tData);
    EXPECT_FALSE(m_oInfo.pGetItem(59)->bUpdateColumn(&m_tData, &tSecond));
    EXPECT_TRUE(m_oInfo.pGetItem(59)->bUpdateColumn(&m_tData, &tLayout));
}

TEST_F(StockLayout, StateFieldsAndTheirTexts) {
    vStockLayoutSetDy(m_oDy, "2330", 219, 1);
    vStockLayoutSetDy(m_oDy, "2330", 217, 91530);
    EXPECT_EQ(iInt(48), 1);
    EXPECT_EQ(sText(48), "暫停交易 9:15:30");
    vStockLayoutSetDy(m_oDy, "2330", 219, 3);
    EXPECT_EQ(sText(48), "原");  // no resumption time yet
    vStockLayoutSetDy(m_oDy, "2330", 218, 101500);
    EXPECT_EQ(sText(48), "已恢復10:15:00");
    EXPECT_EQ(iInt(51), 0x8000FF);  // halted

    vStockLayoutSetDy(m_oDy, "2330", 221, 1);
    vStockLayoutSetDy(m_oDy, "2330", 223, 1);
    EXPECT_EQ(iInt(49), 3);
    EXPECT_EQ(sText(49), "特殊異常證券註記");

    EXPECT_EQ(sText(50), "原");  // no special entry
    uint32_t dwKey;
    std::memcpy(&dwKey, m_abyRow + T_Row::kCodeWord, 4);
    uint8_t* pSpecial = m_oStore.pSpecialRecord(L_XnameCurStatus::kSpecial, dwKey, true);
    ASSERT_NE(pSpecial, nullptr);
    pSpecial[4] = 5;
    EXPECT_EQ(iInt(50), 5);
    EXPECT_EQ(sText(50), "注意 + 再次處置");
    vStockLayoutSetDy(m_oDy, "2330", 219, 0);
    EXPECT_EQ(iInt(51), 0xFFC0C0);
    // Delayed opening comes first among the colour rules.
    m_abyRow[T_Row::kTrialFlags] = 0x04;
    EXPECT_EQ(iInt(51), 0xFFFFFF);
    EXPECT_EQ(iInt(52), 0xE65788);
    EXPECT_EQ(sText(60), "延後開盤");

    vStockLayoutPut32(m_abyRow, T_Row::kLast, 700);
    vStockLayoutPut32(m_abyRow, T_Row::kLimitUp, 700);
    EXPECT_EQ(iInt(55), 1);
    EXPECT_EQ(sText(55), "漲停");
    m_abyRow[134] = 12;
    EXPECT_EQ(iInt(58), 2);
    EXPECT_EQ(sText(58), "原");
}

TEST_F(StockLayout, RowBookTotalsIgnoreLevelsBeyondTheEntry) {
    const int iEntry = 152;
    // 2 buy and 1 sell level.
    m_abyRow[iEntry] = (2 << 1) | (1 << 5);
    vStockLayoutPut32(m_abyRow, iEntry + 1 + 4, 10);
    vStockLayoutPut32(m_abyRow, iEntry + 9 + 4, 20);
    vStockLayoutPut32(m_abyRow, iEntry + 17 + 4, 7);
    vStockLayoutPut32(m_abyRow, T_Row::kLast, 1);
    EXPECT_DOUBLE_EQ(m_oInfo.pGetItem(45)->dGetDouble(&m_tData), 30.0);
    EXPECT_DOUBLE_EQ(m_oInfo.pGetItem(46)->dGetDouble(&m_tData), 7.0);
    EXPECT_EQ(iInt(45), 0);
    EXPECT_EQ(iInt(54), 0);
    // 7 and 7 claimed: only the entry's ten levels count.
    m_abyRow[iEntry] = (7 << 1) | (7 << 5);
    for (int k = 0; k < 14; ++k) vStockLayoutPut32(m_abyRow, iEntry + 1 + 8 * k + 4, 1);
    EXPECT_DOUBLE_EQ(m_oInfo.pGetItem(45)->dGetDouble(&m_tData), 7.0);
    EXPECT_DOUBLE_EQ(m_oInfo.pGetItem(46)->dGetDouble(&m_tData), 3.0);
    m_abyRow[iEntry] = 1 << 5;
    EXPECT_EQ(iInt(54), 2);
    EXPECT_EQ(sText(54), "賣盤");
}

TEST_F(StockLayout, OpenCloseTimesAndTradeDate) {
    C_DataSetTable t;
    C_DataSetTableRef(&t).bAddInt32Column("舊");
    m_oInfo.pGetItem(41)->vGetTable(&m_tData, t);
    EXPECT_EQ(t.pBody()->iFindColumn("舊"), -1);
    EXPECT_EQ(t.tBegin().tGetCell("開盤時間").lGetInt32(), 32400);
    EXPECT_EQ(t.tBegin().tGetCell("收盤時間").lGetInt32(), 48600);
    const int32_t lSaved = g_lTradeDate.load();
    T_PacketDate d{2026, 17, 12};
    g_lTradeDate = static_cast<int32_t>(lDateTimeToSeconds(d, T_PacketTime{0, 0, 0, 0}));
    EXPECT_EQ(iInt(42), 12);
    EXPECT_EQ(iInt(43), 17);
    EXPECT_EQ(iInt(47), g_lTradeDate.load());
    g_lTradeDate = lSaved;
}

}  // namespace
