#include "app/TickBackFillSource.h"
#include "tickfile/TickWatch.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using NTick::NKernel::T_ONETICK;

// One stock's ticks in a tick manager that is open.
class C_Stocks : public NTick::NKernel::I_TickWatchSource {
public:
    bool bIsOpen() override { return m_bOpen; }
    int32_t iTickSize() const override { return 24; }
    const void* pAcquire(const NTick::NKernel::T_OldStockInfoKeysWithNameID& k) override {
        m_tKey = k;
        return m_bHave ? &m_vTicks : nullptr;
    }
    void vRelease(const NTick::NKernel::T_OldStockInfoKeysWithNameID&) override { ++m_iReleased; }
    int32_t iCountOf(const void*) override { return int32_t(m_vTicks.size()); }
    const uint8_t* pTickOf(const void*, int32_t i) override {
        return i >= 0 && size_t(i) < m_vTicks.size() ? reinterpret_cast<const uint8_t*>(&m_vTicks[size_t(i)]) : nullptr;
    }
    int32_t iGetSlot(const NTick::NKernel::T_OldStockInfoKeysWithNameID&) override { return 0; }
    uint8_t byCounter(int32_t) override { return 1; }
    std::vector<T_ONETICK> m_vTicks;
    NTick::NKernel::T_OldStockInfoKeysWithNameID m_tKey{};
    bool m_bOpen = true, m_bHave = true;
    int m_iReleased = 0;
};

TEST(TickBackFillSource, StockTicksMissingWhenDealAndTickNumberAreZero) {
    C_Stocks stocks;
    stocks.m_vTicks.resize(4);
    stocks.m_vTicks[0].lDeal = 100;
    stocks.m_vTicks[1].wTickLow = 1;  // a tick number alone is held
    stocks.m_vTicks[3].lDeal = 101;
    C_TickBackFillSource source(&stocks);
    T_TickReqKey k;
    k.abyKey[0] = 0x1A;  // code word 2330
    k.abyKey[1] = 0x09;
    std::vector<bool> v;
    ASSERT_TRUE(source.bStockTicks(k, v));
    EXPECT_EQ(v, (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(stocks.m_tKey.abyKey[0], 0x1A);
    EXPECT_EQ(stocks.m_iReleased, 1);  // the watch lets the entry go
    stocks.m_bHave = false;
    EXPECT_FALSE(source.bStockTicks(k, v));
    EXPECT_TRUE(v.empty());
    T_TickReqInfo e;
    EXPECT_FALSE(source.bIndexTicks(e, v));
}

}  // namespace
