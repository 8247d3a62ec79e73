#include "foundation/LZO1X_Compressor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

std::vector<uint8_t> vRandom(size_t n) {
    std::mt19937 gen(12345);
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = static_cast<uint8_t>(gen());
    return v;
}

std::vector<uint8_t> vRepetitive(size_t n) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>("ABCD"[i % 4]);
    return v;
}

}  // namespace

TEST(LZO1X_Compressor, IncompressibleInputFailsWithNoGainAndStaysUnchanged) {
    W_LZO1X_Compressor z;
    ASSERT_TRUE(z.bInit());
    auto data = vRandom(1000), copy = data;
    int n = -1;
    EXPECT_FALSE(z.bProcess(true, data.data(), 1000, 1000, nullptr, 0, &n));
    EXPECT_EQ(z.iResult(), W_LZO1X_Compressor::RESULT_NO_GAIN);
    EXPECT_EQ(data, copy);
    std::vector<uint8_t> out(2000);
    EXPECT_FALSE(z.bProcess(true, data.data(), 1000, 1000, out.data(), 2000, &n));
    EXPECT_EQ(z.iResult(), W_LZO1X_Compressor::RESULT_NO_GAIN);
}

TEST(LZO1X_Compressor, ARepetitiveBlockCompressesAndComesBack) {
    W_LZO1X_Compressor z;
    ASSERT_TRUE(z.bInit());
    auto original = vRepetitive(4095);
    auto data = original;
    int n = 0;
    ASSERT_TRUE(z.bProcess(true, data.data(), 4095, 4095, nullptr, 0, &n));
    EXPECT_EQ(z.iResult(), 0);
    EXPECT_LT(n, 4095);
    // In place, through the work target, then into a buffer of the caller.
    std::vector<uint8_t> packed(data.begin(), data.begin() + n);
    int m = 0;
    ASSERT_TRUE(z.bProcess(false, data.data(), n, 4095, nullptr, 0, &m));
    EXPECT_EQ(m, 4095);
    EXPECT_EQ(data, original);
    std::vector<uint8_t> out(4095);
    ASSERT_TRUE(z.bProcess(false, packed.data(), n, n, out.data(), 4095, &m));
    EXPECT_EQ(out, original);
}

TEST(LZO1X_Compressor, NothingIsWrittenPastACapacity) {
    W_LZO1X_Compressor z;
    ASSERT_TRUE(z.bInit());
    auto original = vRepetitive(4000);
    std::vector<uint8_t> packed(4000);
    int n = 0;
    ASSERT_TRUE(z.bProcess(true, original.data(), 4000, 4000, packed.data(), 4000, &n));
    packed.resize(static_cast<size_t>(n));

    struct Case {
        const char* pszWhat;
        bool bInPlace;
        int iCapacity;
    };
    const Case cases[] = {
        {"output buffer too small", false, 3999},
        {"input buffer too small for the in-place result", true, 3999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        // A guard area behind the capacity shows any overrun.
        std::vector<uint8_t> buf(static_cast<size_t>(c.iCapacity) + 64, 0xEE);
        int m = 0;
        bool ok;
        if (c.bInPlace) {
            std::memcpy(buf.data(), packed.data(), packed.size());
            ok = z.bProcess(false, buf.data(), n, c.iCapacity, nullptr, 0, &m);
        } else {
            ok = z.bProcess(false, packed.data(), n, n, buf.data(), c.iCapacity, &m);
        }
        EXPECT_FALSE(ok);
        EXPECT_LT(z.iResult(), 0);
        for (size_t i = static_cast<size_t>(c.iCapacity); i < buf.size(); ++i) ASSERT_EQ(buf[i], 0xEE) << i;
    }
    // Compressed output that would not fit the caller's buffer.
    std::vector<uint8_t> small(8, 0xEE);
    EXPECT_FALSE(z.bProcess(true, original.data(), 4000, 4000, small.data(), 4, &n));
    EXPECT_LT(z.iResult(), 0);
    // Garbage does not decompress.
    auto junk = vRandom(300);
    std::vector<uint8_t> out(8192);
    EXPECT_FALSE(z.bProcess(false, junk.data(), 300, 300, out.data(), 8192, &n));
}

TEST(LZO1X_Compressor, InitialisingTwiceReplacesTheStateAndReleaseEndsIt) {
    W_LZO1X_Compressor z;
    EXPECT_FALSE(z.bInitialised());
    auto data = vRepetitive(100);
    int n = 0;
    EXPECT_FALSE(z.bProcess(true, data.data(), 100, 100, nullptr, 0, &n));  // no state
    EXPECT_EQ(z.iResult(), W_LZO1X_Compressor::RESULT_NO_STATE);
    ASSERT_TRUE(z.bInit());
    ASSERT_TRUE(z.bInit());
    EXPECT_TRUE(z.bProcess(true, data.data(), 100, 100, nullptr, 0, &n));
    z.vRelease();
    EXPECT_FALSE(z.bInitialised());
    EXPECT_FALSE(z.bProcess(true, data.data(), 100, 100, nullptr, 0, &n));
}
