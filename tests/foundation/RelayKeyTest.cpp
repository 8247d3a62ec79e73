/*
 * Builds records byte by byte and checks which of two body layouts a type and body length select,
 * and which fields bGetRelayKey takes from each. Each record is a lead byte '*', then a body that
 * starts with the type, low byte first. Body lengths leave out the lead byte, while the size
 * passed to bGetRelayKey includes it.
 */
#include "foundation/RelayKey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Body byte n sits at v[n + 1]. The guards let iBody be 0 or 1, where the type does not fit in
// full.
std::vector<uint8_t> vStar(uint16_t wType, int iBody) {
    std::vector<uint8_t> v(static_cast<size_t>(iBody) + 1, 0);
    v[0] = '*';
    if (iBody >= 1) v[1] = static_cast<uint8_t>(wType);
    if (iBody >= 2) v[2] = static_cast<uint8_t>(wType >> 8);
    // Body bytes 2 to 5.
    const uint8_t fill[] = {0x14, 0x21, 0x03, 0x94};
    // With iBody 5 the loop stops after three fill bytes, the last at v[5].
    for (int i = 0; i < 4 && 2 + i < iBody; ++i) v[static_cast<size_t>(3 + i)] = fill[i];
    return v;
}

}  // namespace

TEST(RelayKey, LayoutByTypeAndBodyLength) {
    struct Case {
        uint16_t wType;
        int iBody;
        int iLayout;
    };
    // Neither type nor length decides alone: 52 changes layout between 9 and 10 bytes, while 321
    // gives layout 2 at 44 and 11 gives layout 1.
    const Case cases[] = {
        {52, 9, 1},    {52, 10, 2},   {11, 44, 1},   {317, 43, 2},  {309, 22, 1},  {2309, 23, 2},
        {310, 36, 1},  {2310, 36, 1}, {311, 50, 1},  {2312, 49, 2}, {313, 30, 1},  {2318, 30, 1},
        {315, 42, 1},  {2315, 41, 2}, {316, 31, 1},  {2316, 32, 2}, {2317, 49, 1}, {2317, 50, 2},
        {321, 44, 2},  {327, 9, 2},   {2319, 30, 2}, {2321, 6, 2},  {320, 9, 1},   {2322, 100, 1},
        {1, 5, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.wType) + "/" + std::to_string(c.iBody));
        EXPECT_EQ(iRelayKeyLayout(c.wType, c.iBody), c.iLayout);
        auto v = vStar(c.wType, c.iBody);
        T_RelayKey k;
        ASSERT_TRUE(bGetRelayKey(v.data(), static_cast<int>(v.size()), k));
        EXPECT_EQ(k.iLayout, c.iLayout);
    }
}

TEST(RelayKey, FieldsOfBothLayouts) {
    auto v1 = vStar(52, 9);
    T_RelayKey k;
    ASSERT_TRUE(bGetRelayKey(v1.data(), static_cast<int>(v1.size()), k));
    EXPECT_EQ(k.byKind, 0x14 | 0x80);
    EXPECT_EQ(k.wCode, 0x21);
    EXPECT_EQ(k.byExtra, 0x03);

    auto v2 = vStar(52, 10);
    ASSERT_TRUE(bGetRelayKey(v2.data(), static_cast<int>(v2.size()), k));
    // Layout 2 takes the kind from body byte 5 and the code from bytes 3 and 4, low byte first:
    // 0x21, 0x03 gives 0x0321.
    EXPECT_EQ(k.byKind, 0x94);
    EXPECT_EQ(k.wCode, 0x0321);
    EXPECT_EQ(k.byExtra, 0x14);
}

TEST(RelayKey, ShortOrForeignRecordsGiveNoKey) {
    struct Case {
        uint16_t wType;
        int iBody;
    };
    // Layout 1 reads 5 body bytes, layout 2 reads 6.
    const Case cases[] = {{1, 0}, {1, 1}, {1, 4}, {321, 5}, {2319, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.wType) + "/" + std::to_string(c.iBody));
        // Exactly sized on the heap, so a read past it shows under the address sanitizer.
        auto v = vStar(c.wType, c.iBody);
        std::unique_ptr<uint8_t[]> p(new uint8_t[v.size()]);
        std::copy(v.begin(), v.end(), p.get());
        T_RelayKey k;
        EXPECT_FALSE(bGetRelayKey(p.get(), static_cast<int>(v.size()), k));
    }
    // Type 52 with ten body bytes would be long enough, so the lead byte alone rules it out.
    uint8_t plain[] = {'|', 52, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    T_RelayKey k;
    EXPECT_FALSE(bGetRelayKey(plain, sizeof plain, k));
    EXPECT_FALSE(bGetRelayKey(nullptr, 10, k));
}
