// The whole-block LZO and zlib compressor objects.
#include <gtest/gtest.h>

#include <random>
#include <thread>
#include <zlib.h>

#include "foundation/LzoCompresser.h"
#include "foundation/ZlibCompresser.h"

using N_System::N_Compress::C_LzoCompresser;
using N_System::N_Compress::C_LzoCompressEntity;
using N_System::N_Compress::C_ZlibCompresser;

namespace {

// A fixed seed gives the same bytes on every run, so a failure can be repeated.
std::vector<uint8_t> vRandom(size_t n, unsigned uSeed) {
    std::mt19937 gen(uSeed);
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = static_cast<uint8_t>(gen());
    return v;
}

TEST(LzoCompresser, IncompressibleBlockStaysWithinTheBound) {
    C_LzoCompresser lzo;
    ASSERT_TRUE(lzo.bIsValid());
    const auto v = vRandom(4095, 1);
    C_LzoCompressEntity& e = *lzo.pEntity();
    const int n = e.iCompress(v.data(), static_cast<int>(v.size()));
    EXPECT_GT(n, 0);
    // Random bytes do not shrink, so the output may outgrow the input. The limit is 4095 + 4095 /
    // 16 (255, rounded down) + 67 = 4417 bytes, LZO's worst case for this length.
    EXPECT_LE(n, 4095 + 255 + 67);
    EXPECT_EQ(static_cast<int>(e.rOutput().size()), n);
    EXPECT_TRUE(e.bResult());
    // A copy is needed because rOutput() shows the latest result: the next call replaces the
    // packed bytes with the unpacked ones.
    const std::vector<uint8_t> vPacked = e.rOutput();
    ASSERT_EQ(e.iDecompress(vPacked.data(), n), 4095);
    EXPECT_EQ(e.rOutput(), v);
}

// Output far above four times the input: found by doubling, up to the cap.
TEST(LzoCompresser, DecompressionDoublesUpToItsCap) {
    C_LzoCompresser lzo;
    const std::vector<uint8_t> vZeros(8192, 0);
    C_LzoCompressEntity& e = *lzo.pEntity();
    const int n = e.iCompress(vZeros.data(), 8192);
    ASSERT_GT(n, 0);
    // Makes sure the input suits the test: four times the packed size must still fall short of
    // 8192, or no doubling would be needed.
    ASSERT_LT(n * 4, 8192);
    const std::vector<uint8_t> vPacked = e.rOutput();
    EXPECT_EQ(e.iDecompress(vPacked.data(), n), 8192);
    EXPECT_EQ(e.rOutput(), vZeros);
    EXPECT_EQ(e.iDecompress(vPacked.data(), n, 8191), 0);  // one byte too many: dropped
    EXPECT_FALSE(e.bResult());
}

TEST(LzoCompresser, DamagedBlocksGiveZero) {
    C_LzoCompresser lzo;
    const auto v = vRandom(3000, 2);
    std::vector<uint8_t> vText(3000);
    // The phrase has 11 characters, so i % 11 repeats it without its terminating zero. Repeated
    // text packs well, which gives a real block to damage.
    for (size_t i = 0; i < vText.size(); ++i) vText[i] = "quote tick "[i % 11];
    C_LzoCompressEntity& e = *lzo.pEntity();
    const int n = e.iCompress(vText.data(), 3000);
    std::vector<uint8_t> vPacked = e.rOutput();
    struct Case {
        const char* pszWhat;
        std::vector<uint8_t> v;
    } cases[] = {
        {"cut in half", std::vector<uint8_t>(vPacked.begin(), vPacked.begin() + n / 2)},
        {"end marker lost", std::vector<uint8_t>(vPacked.begin(), vPacked.end() - 3)},
        {"random bytes", v},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(e.iDecompress(c.v.data(), static_cast<int>(c.v.size())), 0) << c.pszWhat;
        EXPECT_FALSE(e.bResult()) << c.pszWhat;
    }
    EXPECT_EQ(e.iCompress(nullptr, 5), 0);
    // The pointer is good here and the length is zero; above it is the other way round. Either one
    // alone gives 0.
    EXPECT_EQ(e.iDecompress(vPacked.data(), 0), 0);
}

TEST(ZlibCompresser, RoundTripAndCappedDoubling) {
    C_ZlibCompresser z;
    ASSERT_TRUE(z.bIsValid());
    auto& e = *z.pEntity();
    const std::vector<uint8_t> vZeros(4095, 0);
    const int n = e.iCompress(vZeros.data(), 4095);
    ASSERT_GT(n, 0);
    const std::vector<uint8_t> vPacked = e.rOutput();
    EXPECT_EQ(e.iUncompress(vPacked.data(), n), 4095);
    EXPECT_EQ(e.rOutput(), vZeros);
    // The cap is one byte below the 4095 needed, and the result is 0 rather than the part that
    // would fit.
    EXPECT_EQ(e.iUncompress(vPacked.data(), n, 4094), 0);
    // A cut stream also reports a short buffer: the cap ends the loop.
    EXPECT_EQ(e.iUncompress(vPacked.data(), n - 4), 0);
    const auto vJunk = vRandom(100, 3);
    EXPECT_EQ(e.iUncompress(vJunk.data(), 100), 0);
    EXPECT_FALSE(e.bResult());
}

// Every block packs to the bytes zlib's own compress() gives it, whatever
// blocks the thread packed before (a short one after a long one, one after
// a failure) and whatever another thread packs meanwhile.
TEST(ZlibCompresser, EachBlockPacksAsZlibPacksItAlone) {
    // Sizes swing between 1 and 300000 bytes so that state left by a long block would show in the
    // short one after it.
    std::vector<std::vector<uint8_t>> vBlocks = {
        std::vector<uint8_t>(4095, 0), vRandom(4095, 1), std::vector<uint8_t>(1, 'A'), vRandom(17, 2),
        std::vector<uint8_t>(65536, 'x'), vRandom(300000, 4), std::vector<uint8_t>(2, 0)};
    std::vector<uint8_t> vText;
    for (int i = 0; i < 400; ++i)
        for (char c : std::string("TeleSet Key IsChoice StartDate EndDate ")) vText.push_back(static_cast<uint8_t>(c + i % 3));
    vBlocks.push_back(vText);
    // Reference result from zlib itself. n goes in as the capacity and comes back as the size
    // used, hence the resize. EXPECT is used because ASSERT cannot stand in a function that
    // returns a value.
    auto vZlib = [](const std::vector<uint8_t>& v) {
        std::vector<uint8_t> vOut(compressBound(v.size()));
        uLongf n = vOut.size();
        EXPECT_EQ(compress(vOut.data(), &n, v.data(), v.size()), Z_OK);
        vOut.resize(n);
        return vOut;
    };
    auto vRun = [&](unsigned uRounds) {
        C_ZlibCompresser z;
        auto& e = *z.pEntity();
        for (unsigned r = 0; r < uRounds; ++r)
            for (size_t i = 0; i < vBlocks.size(); ++i) {
                // Round r starts at block r. With eight blocks, round 0 ends on block 7 and round
                // 1 opens with block 1, a pair that does not occur within a round.
                const auto& v = vBlocks[(i + r) % vBlocks.size()];
                SCOPED_TRACE(v.size());
                const int n = e.iCompress(v.data(), static_cast<int>(v.size()));
                ASSERT_TRUE(e.bResult());
                ASSERT_EQ(e.rOutput(), vZlib(v));
                ASSERT_EQ(n, static_cast<int>(e.rOutput().size()));
                // An empty block fails on purpose, so the next real block is packed straight after
                // a failure.
                EXPECT_EQ(e.iCompress(v.data(), 0), 0);
                EXPECT_FALSE(e.bResult());
            }
    };
    vRun(2);
    // Both threads only read vBlocks and each makes its own compresser. The join must come before
    // the captured locals go out of scope.
    std::thread other([&] { vRun(3); });
    vRun(3);
    other.join();
}

}  // namespace
