// The current-status field texts: compact decimals, limit colours, trade-side
// colours, volume abbreviations, the change test and the locator from a
// code text, over a handle whose layout names the fields they read.
#include "quotefields/CurStatusFields.h"

#include "support/FakeNameDirectory.h"
#include "kernel/CurStatusStructInfo.h"
#include "kernel/CurStatusStructItem.h"
#include "kernel/Data.h"
#include "kernel/Kernel.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

using N_SUBSQuo::C_CurStatusRow;
using N_SUBSQuo::T_CellInfo;

namespace {

using T_Values = std::map<std::string, int32_t>;

// A record whose values live in the test's map. The map is borrowed, so it must outlive the record
// and its clones, and a clone shows later changes instead of keeping the values of its moment.
struct T_MapData : N_ApKernel::T_Data {
    explicit T_MapData(T_Values* p) : m_p(p) {}
    T_Data* pClone() const override { return new T_MapData(m_p); }
    bool bIsValid() override { return true; }
    const char* szGetCode() override { return "2330"; }
    // The map's operator[] adds a missing name with the value 0, so a field the test never set
    // reads as 0.
    int32_t lGetLast() override { return (*m_p)["成交價"]; }
    T_Values* m_p;
};

// Looks its value up under its own name. The cast holds because C_MapKernel makes no other kind of
// current-status record than T_MapData.
struct T_MapItem : N_ApKernel::T_StructItemPrepareTableInt32 {
    explicit T_MapItem(const char* pszName) : T_StructItemPrepareTableInt32(pszName) {}
    int32_t iGetInt32(N_ApKernel::T_Data* p) override { return (*static_cast<T_MapData*>(p)->m_p)[sGetName()]; }
    double dGetDouble(N_ApKernel::T_Data* p) override { return iGetInt32(p); }
};

// An Int32 field as the stock kernels lay it out: only its integer getter answers.
struct T_MapInt32Item : N_ApKernel::T_StructItemPrepareTableInt32 {
    explicit T_MapInt32Item(const char* pszName) : T_StructItemPrepareTableInt32(pszName) {}
    int32_t iGetInt32(N_ApKernel::T_Data* p) override { return (*static_cast<T_MapData*>(p)->m_p)[sGetName()]; }
};

struct C_MapLayout : N_ApKernel::C_CurStatusStructInfo {
    C_MapLayout() {
        for (const char* psz : {"小數位數", "參考價", "成交價", "委買價一", "委賣價一", "漲停價", "跌停價"})
            iAddItem(std::make_unique<T_MapItem>(psz));
        // The one field without a double getter of its own, so dGetPrevVolume has to reach its
        // value through the integer getter.
        iAddItem(std::make_unique<T_MapInt32Item>("昨收量"));
    }
};

// One commodity's record with every field the helpers read.
class C_MapKernel : public N_ApKernel::C_Kernel {
public:
    C_MapKernel() : C_Kernel("上市", 0, "TW") { m_pCurStatusInfo = std::make_shared<C_MapLayout>(); }
    using C_Kernel::bHasCommodity;
    using C_Kernel::pNewCurStatusData;
    using C_Kernel::pNewTickData;
    // An override hides the base's other overloads of the same name; the using lines above keep
    // them callable.
    bool bHasCommodity(const T_StockInfoKeys&) override { return true; }
    // Each record points at the same m_mValues, so a test changes what an attached row reads by
    // writing to the map, without attaching again.
    N_ApKernel::T_Data* pNewCurStatusData(const T_StockInfoKeys&) override { return new T_MapData(&m_mValues); }
    N_ApKernel::T_TickData* pNewTickData(const T_StockInfoKeys&, const char*) override { return nullptr; }
    void vProcessPacket(const uint8_t*, int) override {}
    void vRoutine() override {}
    T_Values m_mValues;
};

class CurStatusFields : public ::testing::Test {
protected:
    void SetUp() override {
        T_StockInfoKeys k;
        vSetCommodityKey(k, 0, 2330);
        m_row.vAttach(&m_kernel, k);
        // The colour cases measure against these prices: above the reference of 1000 the text is
        // 12, below it 11 and at it 15, while a price at a limit gets 14.
        m_kernel.m_mValues = {{"小數位數", 2}, {"參考價", 1000}, {"漲停價", 1100}, {"跌停價", 900}};
    }
    T_Values& v() { return m_kernel.m_mValues; }
    // Declared before m_row and so destroyed after it: the row is attached to this kernel by
    // address.
    C_MapKernel m_kernel;
    C_CurStatusRow m_row;
};

// Appends each digit as a single byte, 0x10 plus the digit, so {4, 5} after "123" adds the bytes
// 0x14 and 0x15.
std::string sCompact(const std::string& sLead, std::initializer_list<int> vDigits) {
    std::string s = sLead;
    for (int d : vDigits) s += static_cast<char>(0x10 + d);
    return s;
}

TEST_F(CurStatusFields, PricesKeepTheirDecimalsAsCompactDigits) {
    struct T_Case {
        int32_t iValue, iDecimals;
        std::string sText;
        int32_t iColor;
    };
    // With 2 decimals 12345 splits into 123 and the compact digits 45, and -5 keeps its sign
    // although its whole part is 0. Decimals are held between 0 and 9: asked for 12, the value 7
    // gets eight zeros and a 7, and -4 counts as none.
    const T_Case kCases[] = {
        {12345, 2, sCompact("123", {4, 5}), 12}, {5, 2, sCompact("0", {0, 5}), 11},
        {-5, 2, sCompact("-0", {0, 5}), 11},     {12345, 0, "12345", 12},
        {1000, 2, sCompact("10", {0, 0}), 15},   {7, 12, sCompact("0", {0, 0, 0, 0, 0, 0, 0, 0, 7}), 11},
        {3, -4, "3", 11},
    };
    for (const T_Case& c : kCases) {
        v()["小數位數"] = c.iDecimals;
        // Starts at a value that no case expects, so a colour left unset fails the check.
        int32_t iColor = -1;
        EXPECT_EQ(N_SUBSQuo::pFormatPrice(m_row, c.iValue, iColor), c.sText) << c.iValue << " " << c.iDecimals;
        EXPECT_EQ(iColor, c.iColor) << c.iValue;
    }
}

TEST_F(CurStatusFields, LimitColoursWithLimitUpFirst) {
    struct T_Case {
        // In the third case both limits are 1000 and the price meets both; background 12 shows
        // that limit up wins. Between the limits the background stays at the -1 set below and its
        // kind says there is no colour.
        int32_t iUp, iDown, iValue, iColor, iBack, iBackKind;
    } kCases[] = {{1100, 900, 1100, 14, 12, 0}, {1100, 900, 900, 14, 9, 0},
                  {1000, 1000, 1000, 14, 12, 0}, {1100, 900, 1050, 12, -1, N_GUI::N_Controls::GRID_NO_COLOR}};
    for (const auto& c : kCases) {
        v()["漲停價"] = c.iUp, v()["跌停價"] = c.iDown;
        T_CellInfo t;
        t.iBackColor = -1;
        N_SUBSQuo::vFormatPriceCell(m_row, c.iValue, t);
        EXPECT_EQ(t.iTextColor, c.iColor) << c.iValue;
        EXPECT_EQ(t.iBackColor, c.iBack) << c.iValue;
        EXPECT_EQ(t.iBackColorKind, c.iBackKind) << c.iValue;
    }
}

TEST_F(CurStatusFields, VolumesAreShortenedAtTheirLimits) {
    v()["成交價"] = 1000;
    // Whole numbers are shortened from 100000 on and cut, not rounded: 999999 gives 999K.
    struct T_Case {
        int32_t iVolume;
        const char* pszText;
    } kCases[] = {{99999, "99999"}, {100000, "100K"}, {999999, "999K"}, {1000000, "1M"}, {0, "0"}};
    for (const auto& c : kCases) {
        T_CellInfo t;
        m_row.vFormatVolumeCell(c.iVolume, t);
        EXPECT_EQ(t.strData, c.pszText) << c.iVolume;
        if (c.iVolume == 0) {
            EXPECT_EQ(t.iTextColor, 15);
        }
    }
    // The double form differs in two ways: exactly 100000 is still written out, and the shortened
    // number is rounded, so 1500000 gives 2M where cutting would give 1M.
    struct T_Double {
        double x;
        const char* pszText;
    } kDoubles[] = {{100000.0, "100000"}, {100001.0, "100K"}, {1500000.0, "2M"}, {0.0, "0"}};
    for (const auto& c : kDoubles) {
        T_CellInfo t;
        m_row.vFormatVolumeDouble(c.x, t);
        EXPECT_EQ(t.strData, c.pszText) << c.x;
        EXPECT_EQ(t.iTextColor, 15);
    }
}

TEST_F(CurStatusFields, TradeSideColours) {
    // Between a bid of 1000 and an ask of 1010 the middle, 1005, decides: 1005 gives 12 and 1004
    // gives 11. A price of 0 means that side is missing: 1004 against the bid alone gives 12,
    // against the ask alone 11. With neither side the reference of 1000 decides, so 1000 gives 12
    // and 999 gives 11.
    struct T_Case {
        int32_t iTrade, iBid, iAsk, iColor;
    } kCases[] = {{1005, 1000, 1010, 12}, {1004, 1000, 1010, 11}, {1004, 1000, 0, 12},
                  {1004, 0, 1010, 11},    {1000, 0, 0, 12},       {999, 0, 0, 11}};
    for (const auto& c : kCases) {
        v()["成交價"] = c.iTrade, v()["委買價一"] = c.iBid, v()["委賣價一"] = c.iAsk;
        T_CellInfo t;
        m_row.m_tIndex.vFormatTradeVolume(5, &m_row, t);
        EXPECT_EQ(t.strData, "5");
        EXPECT_EQ(t.iTextColor, c.iColor) << c.iTrade << " " << c.iBid << " " << c.iAsk;
    }
    // A volume of 0 leaves the text empty here, whereas vFormatVolumeCell writes "0".
    T_CellInfo t;
    m_row.m_tIndex.vFormatTradeVolume(0, &m_row, t);
    EXPECT_EQ(t.strData, "");
}

TEST_F(CurStatusFields, ChangeTestOncePerChange) {
    v()["成交價"] = 1000;
    // The answer is not checked: this call only makes the row remember 1000, so that the next ones
    // have something to compare with.
    m_row.bIsFieldChanged("成交價");
    EXPECT_FALSE(m_row.bIsFieldChanged("成交價"));
    v()["成交價"] = 1005;
    // Asking also stores the new value, so one change is reported once and the same question right
    // after it says no.
    EXPECT_TRUE(m_row.bIsFieldChanged("成交價"));
    EXPECT_FALSE(m_row.bIsFieldChanged("成交價"));
    EXPECT_FALSE(m_row.bIsFieldChanged("沒有這欄"));
    v()["昨收量"] = 4321;
    EXPECT_EQ(m_row.dGetPrevVolume(), 4321.0);
}

// A row that was never attached has no fields to read. Decimals then count as 0, so 5 is written
// as "5", and the previous volume is 0.
TEST(CurStatusFieldsEmpty, AHandleWithoutLayout) {
    C_CurStatusRow row;
    EXPECT_FALSE(row.bIsFieldChanged("成交價"));
    EXPECT_EQ(row.dGetPrevVolume(), 0.0);
    int32_t iColor = -1;
    EXPECT_EQ(N_SUBSQuo::pFormatPrice(row, 5, iColor), "5");
    T_CellInfo t;
    row.vFormatVolumeCell(7, t);
    EXPECT_EQ(t.strData, "7");
    EXPECT_EQ(t.iTextColor, 12) << "a trade of 0 is not below a reference of 0";
    T_CellInfo tNone;
    // Filled beforehand to show that a null row leaves the cell as it was.
    tNone.strData = "kept";
    row.m_tIndex.vFormatTradeVolume(7, nullptr, tNone);
    EXPECT_EQ(tNone.strData, "kept");
}

TEST(CommodityLocatorFromText, CodeCutAtItsFirstBlank) {
    C_FakeNameDirectory dir;
    dir.vAdd(0, 2330, "2330", "台積電");
    dir.vAdd(2, 10003, "H-0003", "台積電購03");
    T_CommodityLocator a(0, "2330 XYZ");
    EXPECT_EQ(a.tKey.wCode(), 2330);
    EXPECT_EQ(a.tKey.wKind(), 0);
    // The text matches the entry for 2330, but that entry has kind 0 and kind 2 was asked for, so
    // the code stays 0, as it also does for a null text.
    T_CommodityLocator b(2, "2330");
    EXPECT_EQ(b.tKey.wCode(), 0) << "the entry's kind differs";
    T_CommodityLocator c(0, nullptr);
    EXPECT_EQ(c.tKey.wCode(), 0);
    // The code number comes from the directory's entry and not from the digits in the text: H-0003
    // gives 10003.
    T_CommodityLocator d(2, "H-0003");
    EXPECT_EQ(d.tKey.wCode(), 10003);
}

}  // namespace
