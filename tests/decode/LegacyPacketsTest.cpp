// The packed best five of the legacy packet road: the market prefix picks
// the old kind, the book lands in the shared store under the stock's kind
// and code word, scaled from the packet's decimals to the stock's own.
#include "support/DecodeTestRoot.h"

#include "decode/LegacyData.h"
#include "decode/LegacyPackets.h"
#include "decode/MemoryCurrentBest5.h"
#include "decode/NameTableWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using W = C_NameTableWriter;

class LegacyPacketsTest : public DecodeTestRoot {
protected:
    void SetUp() override {
        DecodeTestRoot::SetUp();
        W w;
        w.vAddHeader({0, 1, 0, 0, 0, 0, 0, 0});
        // 2330 keeps one decimal: books in hundredths are divided down.
        w.vAddStocks({W::tStock(0, 7, "1101", "台泥"), W::tStock(0, 9, "2330", "台積電", 1),
                      W::tStock(1, 7, "6488", "環球晶")});
        w.vAddCategories({W::tCategory(0, "上市", "K0", "0"), W::tCategory(1, "上櫃", "K1", "1")});
        ASSERT_TRUE(w.bWrite("XNAME8.STK"));
        ASSERT_EQ(iInitLegacyData(".\\", true), 2);
    }
    void TearDown() override {
        vExitLegacyData(0);
        DecodeTestRoot::TearDown();
    }
    // 'D' 'x' with one bid and one ask level: bid base + 0, ask base + 5.
    static std::vector<uint8_t> aBook(const char* pszPrefix, uint16_t wCode, uint8_t byFormat, uint8_t byBase) {
        std::vector<uint8_t> v(pszPrefix, pszPrefix + std::char_traits<char>::length(pszPrefix));
        const uint8_t ab[] = {'D', 'x', static_cast<uint8_t>(wCode), static_cast<uint8_t>(wCode >> 8), byFormat,
                              static_cast<uint8_t>(3 | 1 << 2 | 1 << 5), 0, byBase, 0, 0, 11, 5, 22};
        v.insert(v.end(), ab, ab + sizeof ab);
        return v;
    }
    static int32_t iRun(std::vector<uint8_t> v) { return iProcessLegacyPacket(v.data(), static_cast<int32_t>(v.size())); }
    static T_Best5Book tBook(int32_t iKind, uint16_t wCode) {
        T_Best5Record r{};
        EXPECT_TRUE(L_MemoryCurrent_Best5::rInstance().bTake(iKind, wCode, r, false));
        return r.tBook;
    }
};

TEST_F(LegacyPacketsTest, TheMarketPrefixPicksTheKindOfTheBook) {
    struct T_Case {
        const char* pszWhat;
        const char* pszPrefix;
        uint16_t wCode;
        uint8_t byFormat;
        int32_t iKind;
        int32_t aiPairs[4];
    } const cases[] = {
        {"listed, no prefix", "", 7, 0, 0, {40, 11, 45, 22}},
        {"OTC, same code word", "O", 7, 0, 1, {40, 11, 45, 22}},
        // Two decimals in the packet, one of the stock: divided by 10.
        {"packet decimals scaled to the stock's", "", 9, 0, 0, {4, 11, 4, 22}},
        {"decimals from the format byte", "", 9, 0x08 | 1, 0, {40, 11, 45, 22}},
    };
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        L_MemoryCurrent_Best5::rInstance().vResetAll();
        EXPECT_EQ(iRun(aBook(c.pszPrefix, c.wCode, c.byFormat, 40)), 1);
        const T_Best5Book b = tBook(c.iKind, c.wCode);
        EXPECT_EQ(b.byFlags, 0x33);
        EXPECT_EQ(std::vector<int32_t>(b.aiPair, b.aiPair + 4), std::vector<int32_t>(c.aiPairs, c.aiPairs + 4));
        // The other market's stock of the same code word keeps its empty book.
        if (c.wCode == 7) {
            EXPECT_EQ(tBook(1 - c.iKind, 7).byFlags, 0x11);
        }
    }
}

TEST_F(LegacyPacketsTest, PacketsItDoesNotDecodeLeaveTheBooksAlone) {
    struct T_Case {
        const char* pszWhat;
        std::vector<uint8_t> packet;
        int32_t iResult;
    } const cases[] = {
        {"a price packet of a short length is no book", {'D', 't', 7, 0, 0, 1, 0, 0, 0}, -2},
        {"a trade is no book", {'V', 7, 0, 1, 0, 2, 0, 3, 0, 0}, 1},
        {"a book too short for its header", {'D', 'x', 7, 0, 0}, -2},
        {"a book longer than 84 bytes", [] {
             std::vector<uint8_t> v = aBook("", 7, 0, 40);
             v.resize(85, 0);
             return v;
         }(), -2},
        {"a book of a stock the table lacks", aBook("", 8, 0, 40), 0},
        {"a book whose integers run out", [] {
             std::vector<uint8_t> v = aBook("", 7, 0, 40);
             v.resize(v.size() - 2);
             return v;
         }(), 0},
    };
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        L_MemoryCurrent_Best5::rInstance().vResetAll();
        EXPECT_EQ(iRun(c.packet), c.iResult);
        EXPECT_EQ(tBook(0, 7).byFlags, 0x11);
    }
    EXPECT_EQ(iProcessLegacyPacket(nullptr, 4), -1);
}

TEST_F(LegacyPacketsTest, WithoutAStoreABookIsTakenAndDropped) {
    vExitLegacyData(0);
    EXPECT_EQ(iRun(aBook("", 7, 0, 40)), 1);
}

}  // namespace
