// The futures and options layouts read each field where kernel/FutureRow.h
// puts it: a distinct value at every header offset, read back by item name.
#include "kernel/FutureRow.h"
#include "foundation/LittleEndian.h"
#include "kernel/CurStatusStructItem.h"
#include "kernel/MisQuoteRecord.h"
#include "markets/futures/OptionCurStatusStructInfo.h"
#include "markets/futures/RouteIndexCurStatusData.h"
#include "markets/futures/RouteIndexCurStatusStructInfo.h"
#include "markets/futures/TFECurStatusStructInfo.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace N_ApKernel::N_Kernel;
namespace R = N_FutureRow;

namespace {

// Checks that the item layouts and the row accessors agree on where the fields of a futures row
// lie. vFill writes a number made from its own offset at each listed place, and vExpect finds the
// items by name and reads them back, so an item that reads elsewhere shows a different number. A
// layout test builds its case list, fills the row, then hands it to a data object and compares.
// The last test calls the accessors straight on a row filled by hand.
struct T_IntCase {
    const char* pszName;
    int32_t iAt;
};

// The plain 32-bit items that the option and the route layouts share.
const std::vector<T_IntCase>& vSharedInts() {
    // Built once and handed out by reference; the tests that add cases copy it first. Levels count
    // on from the first one, so the fifth bid price is at MF_BID1 + 4.
    static const std::vector<T_IntCase> v = {
        {"開盤價", R::iValueAt(MF_OPEN)},           {"最高價", R::iValueAt(MF_HIGH)},
        {"最低價", R::iValueAt(MF_LOW)},            {"成交價", R::iValueAt(MF_PRICE)},
        {"現成交量", R::iValueAt(MF_VOLUME)},        {"總成交量", R::iValueAt(MF_TOTAL_VOLUME)},
        {"總成交筆", R::iValueAt(MF_TOTAL_TRADES)},  {"參考價", R::iValueAt(MF_REFERENCE)},
        {"漲停價", R::iValueAt(MF_LIMIT_UP)},        {"跌停價", R::iValueAt(MF_LIMIT_DOWN)},
        {"委買價一", R::iValueAt(MF_BID1)},          {"委買價五", R::iValueAt(MF_BID1 + 4)},
        {"委買量一", R::iValueAt(MF_BID_VOL1)},      {"委買量三", R::iValueAt(MF_BID_VOL1 + 2)},
        {"委賣價二", R::iValueAt(MF_ASK1 + 1)},      {"委賣量五", R::iValueAt(MF_ASK_VOL1 + 4)},
        {"總委買筆", R::iValueAt(MF_TOTAL_BID_COUNT)}, {"總委買量", R::iValueAt(MF_TOTAL_BID_VOLUME)},
        {"總委賣筆", R::iValueAt(MF_TOTAL_ASK_COUNT)}, {"總委賣量", R::iValueAt(MF_TOTAL_ASK_VOLUME)},
        {"總買進成交筆", R::iValueAt(MF_BUY_TRADES)}, {"總賣出成交筆", R::iValueAt(MF_SELL_TRADES)},
        {"結算價", R::iValueAt(MF_SETTLEMENT)},      {"未平倉量", R::iValueAt(MF_OPEN_INTEREST)},
        {"當期最高價", R::iValueAt(MF_PERIOD_HIGH)},  {"當期最低價", R::iValueAt(MF_PERIOD_LOW)},
    };
    return v;
}

struct T_ByteCase {
    const char* pszName;
    int32_t iAt;
};
// One-byte fields, kept apart because 100000 plus the offset would not fit in them.
const T_ByteCase kSharedBytes[] = {{"交易日月份", R::kTradeMonth}, {"交易日日期", R::kTradeDay},
                                   {"前交易日月份", R::kPrevMonth}, {"前交易日日期", R::kPrevDay},
                                   {"到期日", R::kStatus}};

class FutureRowLayout : public ::testing::Test {
protected:
    // Every case's offset gets its own value; the bytes get theirs after.
    void vFill(const std::vector<T_IntCase>& v) {
        // A field at offset 40 would get 100040. No case here expects 0, so an item that reads an
        // unwritten part of the row fails too.
        for (const T_IntCase& c : v) N_LittleEndian::vPutI32(m_ab.data(), c.iAt, 100000 + c.iAt);
        // The offset itself is the value, and vExpect compares it uncut: one above 255 would lose
        // its upper bits here and fail there.
        for (const T_ByteCase& c : kSharedBytes) m_ab[static_cast<size_t>(c.iAt)] = static_cast<uint8_t>(c.iAt);
    }
    void vExpect(N_ApKernel::C_CurStatusStructInfo& rInfo, N_ApKernel::T_Data& rData,
                 const std::vector<T_IntCase>& v) {
        for (const T_IntCase& c : v) {
            N_ApKernel::T_CurStatusStructItem* p = rInfo.pGetItemByName(c.pszName);
            // A missing name ends vExpect here, before the null pointer is used.
            ASSERT_NE(p, nullptr) << c.pszName;
            EXPECT_EQ(p->iGetInt32(&rData), 100000 + c.iAt) << c.pszName;
        }
        for (const T_ByteCase& c : kSharedBytes) {
            N_ApKernel::T_CurStatusStructItem* p = rInfo.pGetItemByName(c.pszName);
            ASSERT_NE(p, nullptr) << c.pszName;
            EXPECT_EQ(p->iGetInt32(&rData), c.iAt) << c.pszName;
        }
    }

    // Zeroed for each test, as the fixture is built anew, and aligned to 4 bytes; a row on an odd
    // address is left to the accessor test.
    alignas(4) std::array<uint8_t, kFutureRowSize> m_ab{};
    T_StockInfoKeys m_tKey;
};

TEST_F(FutureRowLayout, TheOptionLayoutReadsTheHeadersOffsets) {
    std::vector<T_IntCase> v = vSharedInts();
    v.push_back({"歷史波動率", R::kNumber});
    // The kPrev numbers include MF_PREV_DAY0 while iPrevDayAt takes the index without it, hence
    // the subtraction.
    v.push_back({"前開盤價", R::iPrevDayAt(kPrevOpen - MF_PREV_DAY0)});
    v.push_back({"前最高價", R::iPrevDayAt(kPrevHigh - MF_PREV_DAY0)});
    v.push_back({"前最低價", R::iPrevDayAt(kPrevLow - MF_PREV_DAY0)});
    v.push_back({"前收盤價", R::iPrevDayAt(kPrevClose - MF_PREV_DAY0)});
    v.push_back({"前總量", R::iPrevDayAt(kPrevVolume - MF_PREV_DAY0)});
    // Filled before the data object is built, so the check holds however that object keeps the
    // row.
    vFill(v);
    C_OptionCurStatusStructInfo oInfo(nullptr);
    T_OptionCurStatusData d(m_tKey, m_ab.data(), nullptr);
    vExpect(oInfo, d, v);
}

TEST_F(FutureRowLayout, TheRouteLayoutReadsTheHeadersOffsets) {
    std::vector<T_IntCase> v = vSharedInts();
    v.push_back({"前交易日參考價", R::kPrevReference});
    // Four 32-bit values, 4 bytes apart: bid price and volume, then ask price and volume.
    v.push_back({"衍生委買價", R::kDerived});
    v.push_back({"衍生委買量", R::kDerived + 4});
    v.push_back({"衍生委賣價", R::kDerived + 8});
    v.push_back({"衍生委賣量", R::kDerived + 12});
    vFill(v);
    C_RouteIndexCurStatusStructInfo oInfo(nullptr, nullptr);
    T_RouteIndexCurStatusData d(m_tKey, m_ab.data());
    vExpect(oInfo, d, v);
}

TEST_F(FutureRowLayout, TheTaiexFuturesViewsOwnRowItemsReadThePreviousDay) {
    // A list of its own instead of the shared one: the previous day's values and the last price.
    // The data object is the route one, read through this view's layout.
    const std::vector<T_IntCase> v = {
        {"前開盤價", R::iPrevDayAt(kPrevOpen - MF_PREV_DAY0)},   {"前最高價", R::iPrevDayAt(kPrevHigh - MF_PREV_DAY0)},
        {"前最低價", R::iPrevDayAt(kPrevLow - MF_PREV_DAY0)},    {"前收盤價", R::iPrevDayAt(kPrevClose - MF_PREV_DAY0)},
        {"前總量", R::iPrevDayAt(kPrevVolume - MF_PREV_DAY0)},   {"成交價", R::iValueAt(MF_PRICE)},
    };
    vFill(v);
    C_TFECurStatusStructInfo oInfo(nullptr, nullptr, nullptr);
    T_RouteIndexCurStatusData d(m_tKey, m_ab.data());
    vExpect(oInfo, d, v);
}

TEST(FutureRowAccessors, ReadTheNamedBytesOfARowAtAnyAddress) {
    // One byte in front: the row starts on an odd address.
    std::array<uint8_t, kFutureRowSize + 1> a{};
    // The array has one byte to spare, so the shifted row still fits.
    uint8_t* r = a.data() + 1;
    r[R::kTradeMonth] = 3;
    r[R::kTradeDay] = 16;
    r[R::kPrevMonth] = 3;
    r[R::kPrevDay] = 13;
    // A negative number shows that the value comes back signed.
    N_LittleEndian::vPutI32(r, R::iValueAt(MF_LAST_TIME), -5);
    // Month times 100 plus day: 3 * 100 + 16 = 316.
    EXPECT_EQ(R::iTradeDate(r), 316);
    EXPECT_EQ(R::iPrevDate(r), 313);
    EXPECT_TRUE(R::bHasTradeDate(r));
    EXPECT_EQ(R::iValue(r, MF_LAST_TIME), -5);
    // Takes the day from the trade date alone; the previous date keeps its 3 and 13 and must still
    // count.
    r[R::kTradeDay] = 0;
    EXPECT_FALSE(R::bHasTradeDate(r));  // a month alone is no date
    EXPECT_TRUE(R::bHasPrevDate(r));
}

}  // namespace
