// The tick key a futures or options kernel's watch takes from the 45-byte
// tick-stream record of a contract.
#include "kernel/KernelTickLink.h"
#include "tickfile/TickKeys.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(ContractTickKey, TakesTheKeyWithoutItsMarketWordThenIdNameMonthAndDay) {
    T_ContractKey c;
    for (int i = 0; i < 11; ++i) c.abyKey[i] = static_cast<uint8_t>(0xA0 + i);
    for (int i = 0; i < 34; ++i) c.abyRest[i] = static_cast<uint8_t>(i + 1);  // bytes 11-44
    const NTick::NKernel::T_OldStockInfoKeysWithNameID k(c);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(k.abyKey[i], 0xA0 + i) << i;
    EXPECT_EQ(std::memcmp(k.szID, c.abyRest, 16), 0);
    EXPECT_EQ(std::memcmp(k.szName, c.abyRest + 16, 16), 0);
    EXPECT_EQ(k.byMonth, 33);  // byte 43
    EXPECT_EQ(k.byDay, 34);    // byte 44
    const NTick::NKernel::T_OldStockInfoKeysWithNameID z{};
    EXPECT_EQ(z.abyKey[0], 0) << "a default key stays zero";
}

}  // namespace
