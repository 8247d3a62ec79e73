#include "foundation/LittleEndian.h"

#include <gtest/gtest.h>

#include <array>

using namespace N_LittleEndian;

namespace {

// Bytes 1..9 after a pad byte, so every read below is unaligned.
constexpr std::array<uint8_t, 10> kBytes = {0xEE, 0x01, 0x80, 0xFE, 0xFF, 0x7F, 0x00, 0x10, 0x81, 0xC3};

}  // namespace

TEST(LittleEndian, ReadsTheLowByteFirstAtAnyOffsetAndKeepsTheSign) {
    const uint8_t* p = kBytes.data();
    EXPECT_EQ(u16(p, 1), 0x8001u);
    EXPECT_EQ(i16(p, 1), -32767);
    EXPECT_EQ(i16(p, 3), -2);
    EXPECT_EQ(u32(p, 1), 0xFFFE8001u);
    EXPECT_EQ(i32(p, 3), 0x007FFFFE);
    EXPECT_EQ(i32(p, 1), static_cast<int32_t>(0xFFFE8001u));
    EXPECT_EQ(u64(p, 1), 0x811000'7FFFFE8001ull);
    EXPECT_EQ(i64(p, 2), static_cast<int64_t>(0xC3811000'7FFFFE80ull));
    EXPECT_EQ(u24(p, 1), 0xFE8001);  // three bytes, never negative
    EXPECT_EQ(u16(p + 1), 0x8001u);  // no offset: the pointer's own bytes
}

TEST(LittleEndian, WritersPutTheBytesTheReadersRead) {
    std::array<uint8_t, 12> a{};
    vPut16(a.data(), 1, 0xBEEF);
    vPutI32(a.data(), 3, -2);
    vPutI16(a.data(), 7, -32767);
    EXPECT_EQ((std::array<uint8_t, 12>{0, 0xEF, 0xBE, 0xFE, 0xFF, 0xFF, 0xFF, 0x01, 0x80, 0, 0, 0}), a);
    std::array<uint8_t, 9> b{};
    vPutI64(b.data(), 1, INT64_MIN + 5);
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(b[1], 5);
    EXPECT_EQ(b[8], 0x80);
    EXPECT_EQ(i64(b.data(), 1), INT64_MIN + 5);
    vPut32(b.data(), 0, 0xA1B2C3D4u);
    EXPECT_EQ(u32(b.data()), 0xA1B2C3D4u);
    vPut64(b.data(), 1, 0x0102030405060708ull);
    EXPECT_EQ(b[1], 8);
    EXPECT_EQ(b[8], 1);
}
