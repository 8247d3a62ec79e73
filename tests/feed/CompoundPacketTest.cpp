#include "feed/CompoundPacket.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint8_t> compound(const std::vector<std::vector<uint8_t>>& items, int iCount = -1) {
    std::vector<uint8_t> v = {0xF6, 0xDA, 0, 0};
    uint16_t w = uint16_t(iCount < 0 ? int(items.size()) : iCount);
    v[2] = uint8_t(w);
    v[3] = uint8_t(w >> 8);
    for (const auto& it : items) {
        v.push_back(uint8_t(it.size()));
        v.insert(v.end(), it.begin(), it.end());
    }
    return v;
}

std::vector<uint8_t> item(const T_CompoundPacket& c, int i, bool& bOk) {
    uint8_t buf[256];
    uint8_t len = 0;
    bOk = c.bGetItem(i, buf, len);
    return bOk ? std::vector<uint8_t>(buf, buf + len) : std::vector<uint8_t>{};
}

TEST(CompoundPacket, ItemsComeOutInOrder) {
    const std::vector<std::vector<uint8_t>> items = {{0xE0, 0x07, 0x00}, {'Z', 1, 2}, {}, std::vector<uint8_t>(255, 'x')};
    auto v = compound(items);
    T_CompoundPacket c;
    ASSERT_TRUE(c.bLoad(v.data(), int(v.size())));
    EXPECT_EQ(c.wItemCount(), 4);
    for (int i = 0; i < 4; ++i) {
        bool bOk = false;
        EXPECT_EQ(item(c, i, bOk), items[size_t(i)]);
        EXPECT_TRUE(bOk) << i;
    }
    bool bOk = true;
    item(c, 4, bOk);
    EXPECT_FALSE(bOk);
    item(c, -1, bOk);
    EXPECT_FALSE(bOk);
}

TEST(CompoundPacket, CountBeyondTheBytesStopsAtTheEnd) {
    auto v = compound({{0xE0, 0, 0}, {'a', 'b'}}, 5);
    T_CompoundPacket c;
    ASSERT_TRUE(c.bLoad(v.data(), int(v.size())));
    bool bOk = false;
    item(c, 1, bOk);
    EXPECT_TRUE(bOk);
    item(c, 2, bOk);
    EXPECT_FALSE(bOk);
    // An item whose length runs past the used bytes.
    v.pop_back();
    ASSERT_TRUE(c.bLoad(v.data(), int(v.size())));
    item(c, 1, bOk);
    EXPECT_FALSE(bOk);
}

TEST(CompoundPacket, RefusesWhatIsNotACompoundPacket) {
    struct T_Case {
        const char* pszCase;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> tooLong(2049, 0);
    tooLong[0] = 0xF6;
    tooLong[1] = 0xDA;
    for (const T_Case& t : {T_Case{"wrong marker", {0xF6, 0xDB, 1, 0, 0}}, T_Case{"longer than the buffer", tooLong},
                            T_Case{"shorter than the header", {0xF6, 0xDA, 1}}}) {
        T_CompoundPacket c;
        auto good = compound({{1}});
        ASSERT_TRUE(c.bLoad(good.data(), int(good.size())));
        EXPECT_FALSE(c.bLoad(t.bytes.data(), int(t.bytes.size()))) << t.pszCase;
        EXPECT_EQ(c.wItemCount(), 0) << t.pszCase << ": the old content is cleared";
    }
    std::vector<uint8_t> full(2048, 0);
    full[0] = 0xF6;
    full[1] = 0xDA;
    T_CompoundPacket c;
    EXPECT_TRUE(c.bLoad(full.data(), int(full.size())));
}

}  // namespace
