/*
 * Checks how best-five order book packets are unpacked and how a store keeps one book per stock.
 * C_Pack builds the packets, and L_Best5_Packer turns them into a T_Best5Book, from one whole
 * packet or from a bid half that has to be kept until its ask half arrives. C_ReferenceBook reads
 * the same layout step by step, and random packets must give the same answer and the same bytes in
 * both. The store tests load a stock name table first, build L_MemoryCurrent_Best5 on it, feed it
 * through bDecode and read it with bTake, also after a save and a reload.
 */
#include "support/DecodeTestRoot.h"

#include "decode/Best5Packer.h"
#include "decode/MemoryCurrentBest5.h"
#include "decode/NameTableWriter.h"
#include "decode/StockNameTable.h"
#include "foundation/DyTableDataFileIO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Packs compact integers the way the server does.
struct C_Pack {
    std::vector<uint8_t> a;
    C_Pack& b(uint8_t v) {
        a.push_back(v);
        return *this;
    }
    // Appends one integer of one to four bytes. The first byte tells the length, so that many
    // bytes of the scratch buffer are taken over: 5 adds 0x05, 1000 adds 0x43 0xE8. A value the
    // encoder refuses fails the running test.
    C_Pack& n(uint32_t v) {
        uint8_t out[4];
        EXPECT_TRUE(vEncodeDynamicLong(v, out));
        a.insert(a.end(), out, out + iDynamicLongSize(out[0]));
        return *this;
    }
    // Each pair is a price step and a volume step, before multipliers and base are applied.
    // Nothing in a level tells its side, only the counts in the head do, so bids must be listed
    // first.
    C_Pack& levels(std::initializer_list<std::pair<uint32_t, uint32_t>> steps) {
        for (auto [p, q] : steps) n(p).n(q);
        return *this;
    }
};

// Form 3 in bits 0-1, the bid count in bits 2-4 and the ask count in bits 5-7, so byWhole(2, 1) is
// 0x2B. Counts must stay below 8, because eight bids would spill into the ask bits.
uint8_t byWhole(int bids, int asks) { return static_cast<uint8_t>(3 | bids << 2 | asks << 5); }

std::vector<int32_t> aPairs(const T_Best5Book& b) {
    return std::vector<int32_t>(b.aiPair, b.aiPair + 2 * (iBest5BidLevels(b) + iBest5AskLevels(b)));
}

// Each row is a packet with the flags and levels it must give. In the second row the base is 1000
// with volume 5, so the steps (10, 1), (0, 2) and (20, 0) become 1010 with 6, 1000 with 7 and 1020
// with 5.
TEST(Best5Packer, UnpacksWholeBooks) {
    struct T_Case {
        const char* pszWhat;
        std::vector<uint8_t> packet;
        // A price is divided by ten for each decimal the two differ, whichever is larger. With 3
        // and 2, 12345 becomes 1234, the rest being dropped. With 1 and 2, 999999 stays as it is
        // while 1000000 becomes 100000.
        int32_t iCommodityDecimals, iPacketDecimals;
        // Expected flags are 0x11 with the bid count from bit 1 and the ask count from bit 5: two
        // bids and one ask give 0x11 | 0x04 | 0x20 = 0x35.
        uint8_t byFlags;
        std::vector<int32_t> pairs;
    } const cases[] = {
        {"empty", C_Pack().b(byWhole(0, 0)).b(0).n(0).n(0).a, 2, 2, 0x11, {}},
        {"steps over one base", C_Pack().b(byWhole(2, 1)).b(0).n(1000).n(5).levels({{10, 1}, {0, 2}, {20, 0}}).a, 2, 2,
         0x35, {1010, 6, 1000, 7, 1020, 5}},
        {"multipliers and tenfold base volume",
         C_Pack().b(byWhole(1, 1)).b(0x08 | 0x10 | 0x80).n(500).n(3).levels({{4, 2}, {7, 1}}).a, 2, 2, 0x33,
         {508, 40, 514, 35}},
        {"ten and ten", C_Pack().b(byWhole(1, 0)).b(0x30 | 0xC0).n(0).n(0).levels({{3, 3}}).a, 2, 2, 0x13, {30, 30}},
        {"market price kept, others divided", C_Pack().b(byWhole(1, 1)).b(0).n(999999).n(1).levels({{0, 0}, {1, 0}}).a,
         1, 2, 0x33, {999999, 1, 100000, 1}},
        {"absolute decimal difference", C_Pack().b(byWhole(1, 0)).b(0).n(12345).n(0).levels({{0, 9}}).a, 3, 2, 0x13,
         {1234, 9}},
        {"five a side", C_Pack().b(byWhole(5, 5)).b(0).n(100).n(1)
                            .levels({{5, 0}, {4, 0}, {3, 0}, {2, 0}, {1, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 0}}).a,
         2, 2, 0xBB, {105, 1, 104, 1, 103, 1, 102, 1, 101, 1, 106, 1, 107, 1, 108, 1, 109, 1, 110, 1}},
        {"six bids with two asks", C_Pack().b(byWhole(6, 2)).b(0).n(100).n(0)
                                       .levels({{6, 1}, {5, 1}, {4, 1}, {3, 1}, {2, 1}, {1, 1}, {7, 2}, {8, 2}}).a,
         2, 2, 0x5D, {106, 1, 105, 1, 104, 1, 103, 1, 102, 1, 101, 1, 107, 2, 108, 2}},
        {"seven bids with three asks, ten pairs",
         C_Pack().b(byWhole(7, 3)).b(0).n(0).n(0)
             .levels({{7, 0}, {6, 0}, {5, 0}, {4, 0}, {3, 0}, {2, 0}, {1, 0}, {8, 0}, {9, 0}, {10, 0}}).a,
         2, 2, 0x7F, {7, 0, 6, 0, 5, 0, 4, 0, 3, 0, 2, 0, 1, 0, 8, 0, 9, 0, 10, 0}},
        // Integers of one to four bytes, read inside the packet and at its
        // last bytes.
        {"every width, the widest last but one",
         C_Pack().b(byWhole(2, 0)).b(0).n(63).n(16383).levels({{4194303, 1u << 29}, {1u << 29, 4194303}}).a, 2, 2,
         0x15, {4194366, 536887295, 536870975, 4210686}},
        {"every width, the widest last",
         C_Pack().b(byWhole(1, 1)).b(0).n(16383).n(63).levels({{4194303, 64}, {64, (1u << 30) - 1 - 63}}).a, 2, 2,
         0x33, {4210686, 127, 16447, (1 << 30) - 1}},
    };
    for (const T_Case& c : cases) {
        T_Best5Book book{};
        ASSERT_TRUE(L_Best5_Packer::bUnpack(book, c.packet.data(), static_cast<int32_t>(c.packet.size()),
                                            c.iCommodityDecimals, c.iPacketDecimals))
            << c.pszWhat;
        EXPECT_EQ(book.byFlags, c.byFlags) << c.pszWhat;
        EXPECT_EQ(aPairs(book), c.pairs) << c.pszWhat;
    }
}

TEST(Best5Packer, RefusesBooksItCannotHoldAndKeepsTheOldOne) {
    std::vector<uint8_t> good = C_Pack().b(byWhole(1, 1)).b(0).n(100).n(1).levels({{1, 1}, {2, 2}}).a;
    const std::vector<std::vector<uint8_t>> bad = {
        // Eleven pairs, complete: more than the book holds.
        C_Pack().b(byWhole(7, 4)).b(0).n(1).n(1)
            .levels({{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}).a,
        C_Pack().b(byWhole(0, 7)).b(0).n(1).n(1).a,  // seven asks announced, none sent
        std::vector<uint8_t>(good.begin(), good.end() - 1),  // a level short
        C_Pack().b(byWhole(1, 0)).b(0).n(100).n(1).b(0xC0).a,  // a 4-byte integer cut after 1
        {0x03},
        C_Pack().b(0x02).b(1).n(1).n(1).n(1).n(1).a,  // an ask half alone
        C_Pack().b(0x00).b(0).a,
    };
    T_Best5Book book{};
    ASSERT_TRUE(L_Best5_Packer::bUnpack(book, good.data(), static_cast<int32_t>(good.size()), 2, 2));
    // A good book goes in first. A refused packet that had written even one of its levels would
    // then show up in the comparison with this copy, which covers the unused slots too.
    const T_Best5Book before = book;
    for (const auto& packet : bad) {
        EXPECT_FALSE(L_Best5_Packer::bUnpack(book, packet.data(), static_cast<int32_t>(packet.size()), 2, 2))
            << packet.size();
        EXPECT_EQ(std::memcmp(&book, &before, sizeof book), 0);
    }
    EXPECT_FALSE(L_Best5_Packer::bUnpack(book, nullptr, 10, 2, 2));
}

TEST(Best5Packer, JoinsHalvesOfTheSameCommodityOnly) {
    // Bid half: scale byte with the bid count in bits 0-2 and volume x10.
    std::vector<uint8_t> bid = C_Pack().b(0x01).b(0x08 | 2).n(2000).n(1).levels({{10, 0}, {0, 3}}).a;
    std::vector<uint8_t> ask = C_Pack().b(0x02).b(1).n(2020).n(4).levels({{5, 1}}).a;
    std::vector<uint8_t> whole = C_Pack().b(byWhole(0, 1)).b(0).n(77).n(1).levels({{0, 0}}).a;

    L_Best5_Packer packer;
    T_Best5Record rec{};
    int32_t best[4] = {9, 9, 9, 9};
    EXPECT_FALSE(packer.bUnpackHalves(rec, 0, 0x0102, 2, 2, ask.data(), static_cast<int32_t>(ask.size())));
    // A bid half returns false even when it is good and kept, so this answer does not tell a kept
    // half from a refused one. The matching ask half below does.
    EXPECT_FALSE(packer.bUnpackHalves(rec, 0, 0x0102, 2, 2, bid.data(), static_cast<int32_t>(bid.size())));
    EXPECT_EQ(rec.tBook.byFlags, 0);  // nothing until the ask half
    // Another code, and then another kind with the right code, must not pick up the half kept for
    // kind 0 and code 0x0102. They must not drop it either, or the matching call after them would
    // fail.
    EXPECT_FALSE(packer.bUnpackHalves(rec, 0, 0x0103, 2, 2, ask.data(), static_cast<int32_t>(ask.size())));
    EXPECT_FALSE(packer.bUnpackHalves(rec, 1, 0x0102, 2, 2, ask.data(), static_cast<int32_t>(ask.size())));
    ASSERT_TRUE(packer.bUnpackHalves(rec, 0, 0x0102, 2, 2, ask.data(), static_cast<int32_t>(ask.size()), &best));
    EXPECT_EQ(rec.wCode, 0x0102);
    EXPECT_EQ(rec.tBook.byFlags, 0x11 | 2 << 1 | 1 << 5);
    // The ask half takes the bid half's scale: its base volume is x10 too.
    EXPECT_EQ(aPairs(rec.tBook), (std::vector<int32_t>{2010, 10, 2000, 13, 2025, 41}));
    // The best bid pair, then the best ask pair. The ask is found behind the two bids, as the
    // third pair: 2020 + 5 = 2025, and 4 * 10 + 1 = 41.
    EXPECT_EQ(std::vector<int32_t>(best, best + 4), (std::vector<int32_t>{2010, 10, 2025, 41}));

    // The bid half stays until the next one replaces it.
    T_Best5Record again{};
    EXPECT_TRUE(packer.bUnpackHalves(again, 0, 0x0102, 2, 2, ask.data(), static_cast<int32_t>(ask.size())));
    // A whole book passes through the same call and needs no kept half, so kind 5 with code 9, not
    // used before, succeeds at once. Having no bids, it gives 0 for both best bid values.
    ASSERT_TRUE(packer.bUnpackHalves(rec, 5, 9, 2, 2, whole.data(), static_cast<int32_t>(whole.size()), &best));
    EXPECT_EQ(rec.wCode, 9);
    EXPECT_EQ(std::vector<int32_t>(best, best + 4), (std::vector<int32_t>{0, 0, 77, 1}));

    // Halves carry the ask count in a whole byte: six bids with four asks
    // fill the book, eight asks are more than a side holds.
    auto vHalves = [&](int iBids, int iAsks) {
        C_Pack b;
        b.b(0x01).b(static_cast<uint8_t>(iBids)).n(100).n(0);
        for (int i = 0; i < iBids; ++i) b.n(0).n(1);
        C_Pack a;
        a.b(0x02).b(static_cast<uint8_t>(iAsks)).n(200).n(0);
        for (int i = 0; i < iAsks; ++i) a.n(0).n(1);
        T_Best5Record r{};
        // The answer is dropped because a bid half returns false either way; the ask half on the
        // next line shows whether it was kept.
        packer.bUnpackHalves(r, 3, 4, 2, 2, b.a.data(), static_cast<int32_t>(b.a.size()));
        return packer.bUnpackHalves(r, 3, 4, 2, 2, a.a.data(), static_cast<int32_t>(a.a.size())) ? r.tBook.byFlags : -1;
    };
    EXPECT_EQ(vHalves(6, 4), 0x11 | 6 << 1 | 4 << 5);
    // Two and eight make ten pairs, which the book has room for, yet eight does not fit the three
    // bits the flags have for a side's count.
    EXPECT_EQ(vHalves(2, 8), -1);
    EXPECT_EQ(vHalves(7, 4), -1);

    // A damaged bid half is not kept.
    std::vector<uint8_t> cut(bid.begin(), bid.end() - 2);
    // The two bytes cut off are the second bid level, (0, 3). Code 7 has had no earlier bid half,
    // so the refusal of the ask half that follows shows that the cut one was not stored.
    EXPECT_FALSE(packer.bUnpackHalves(rec, 0, 7, 2, 2, cut.data(), static_cast<int32_t>(cut.size())));
    EXPECT_FALSE(packer.bUnpackHalves(rec, 0, 7, 2, 2, ask.data(), static_cast<int32_t>(ask.size())));
}

TEST(Best5Packer, TheCheckOfAWholeBookAnswersAsItsDecoding) {
    // Each packet and every shorter cut of it: the check takes exactly what
    // the decoding takes, with the decoded book's first levels.
    struct T_Case {
        const char* pszWhat;
        std::vector<uint8_t> packet;
        int32_t iCommodityDecimals, iPacketDecimals;
    } const cases[] = {
        {"empty", C_Pack().b(byWhole(0, 0)).b(0).n(0).n(0).a, 2, 2},
        {"asks only", C_Pack().b(byWhole(0, 2)).b(0).n(700).n(3).levels({{1, 1}, {2, 0}}).a, 2, 2},
        {"bids only", C_Pack().b(byWhole(3, 0)).b(0).n(700).n(3).levels({{3, 1}, {2, 0}, {1, 5}}).a, 2, 2},
        {"multipliers and tenfold base volume",
         C_Pack().b(byWhole(2, 2)).b(0x08 | 0x10 | 0x80).n(500).n(3).levels({{4, 2}, {3, 1}, {7, 1}, {8, 0}}).a, 2, 2},
        {"market price kept, others divided",
         C_Pack().b(byWhole(1, 2)).b(0).n(999999).n(1).levels({{0, 0}, {1, 0}, {2, 2}}).a, 1, 2},
        {"every width", C_Pack().b(byWhole(2, 2)).b(0).n(63).n(16383)
                            .levels({{4194303, 1u << 29}, {1u << 29, 4194303}, {64, 1}, {(1u << 30) - 1, 63}}).a,
         3, 2},
        {"seven bids with three asks",
         C_Pack().b(byWhole(7, 3)).b(0).n(0).n(0)
             .levels({{7, 0}, {6, 0}, {5, 0}, {4, 0}, {3, 0}, {2, 0}, {1, 0}, {8, 0}, {9, 0}, {10, 0}}).a,
         2, 2},
        {"eleven pairs", C_Pack().b(byWhole(7, 4)).b(0).n(1).n(1)
                             .levels({{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
                                      {0, 0}}).a,
         2, 2},
        {"a 4-byte integer cut after 1", C_Pack().b(byWhole(1, 0)).b(0).n(100).n(1).b(0xC0).a, 2, 2},
        {"a bid half", C_Pack().b(0x01).b(1).n(1).n(1).n(1).n(1).a, 2, 2},
    };
    // Two functions that refused everything would agree as well, so the test counts accepted
    // packets and asks for at least one.
    int iTaken = 0;
    for (const T_Case& c : cases) {
        for (size_t n = 0; n <= c.packet.size(); ++n) {
            T_Best5Book book{};
            const bool bDecoded = L_Best5_Packer::bUnpack(book, c.packet.data(), static_cast<int32_t>(n),
                                                          c.iCommodityDecimals, c.iPacketDecimals);
            int32_t expected[4] = {};
            L_Best5_Packer::bGetBestPrices(book, expected);
            // Starting at -1 shows that a side without levels is really written as 0. In the row
            // with asks only, the base 700 with 3 and the step (1, 1) must give 0, 0, 701, 4.
            int32_t best[4] = {-1, -1, -1, -1};
            ASSERT_EQ(L_Best5_Packer::bCheckWhole(c.packet.data(), static_cast<int32_t>(n), c.iCommodityDecimals,
                                                  c.iPacketDecimals, best),
                      bDecoded)
                << c.pszWhat << " cut to " << n;
            if (!bDecoded) continue;
            ++iTaken;
            EXPECT_EQ(std::vector<int32_t>(best, best + 4), std::vector<int32_t>(expected, expected + 4))
                << c.pszWhat << " cut to " << n;
        }
    }
    EXPECT_GT(iTaken, 0);
    int32_t best[4];
    EXPECT_FALSE(L_Best5_Packer::bCheckWhole(nullptr, 10, 2, 2, best));
}

// A plain reading of a book for the random table below: integer by
// integer, each checked against its part's end, as the books are laid out.
class C_ReferenceBook {
public:
    // Works on a local book and copies it to tOut as the last step, so a refusal at any point
    // leaves the caller's book alone. Sums are kept in 64 bits, because a 30-bit step taken ten
    // times does not fit in 32.
    static bool bUnpack(T_Best5Book& tOut, const uint8_t* d, int32_t n, int32_t iCommodityDecimals,
                        int32_t iPacketDecimals) {
        if (n < 2) return false;
        // Multipliers are picked by two bits each of the second byte, bits 4-5 for price steps and
        // bits 6-7 for volume steps. The byte 0x98 has 1 and 2 there, so price steps count twice
        // and volume steps five times.
        const int32_t k[4] = {1, 2, 5, 10};
        const int64_t llPrice = k[d[1] >> 4 & 3], llVolume = k[d[1] >> 6 & 3];
        int64_t llDivisor = 1;
        for (int32_t i = 0; i < std::min(std::abs(iPacketDecimals - iCommodityDecimals), 9); ++i) llDivisor *= 10;
        // Starts zeroed, so the slots behind the last level are 0 and two books can be compared
        // byte for byte.
        T_Best5Book book{};
        int32_t bids = 0, asks = 0, at = 0, pos = 2;
        int64_t base = 0, baseVolume = 0;
        // A part of the packet from pos on: its base (when it has one), then
        // its levels.
        auto part = [&](const uint8_t* p, int32_t iEnd, int32_t iLevels, bool bBase) {
            auto read = [&](int64_t& v) {
                // The first byte is tested against the end before its length bits are read, then
                // the last byte of the integer is tested. A lone 0xC0 at the end asks for three
                // more bytes and is refused.
                if (pos >= iEnd || pos + (p[pos] >> 6) >= iEnd) return false;
                const int32_t extra = p[pos] >> 6;
                uint32_t u = p[pos] & 0x3F;
                // The low six bits of the first byte are the top of the value; the bytes after it
                // follow lowest first. For 0x81 0x45 0x23, 1 moves up by 16 bits and 0x45 and
                // 0x2300 are added, which gives 0x012345.
                for (int32_t i = 1; i <= extra; ++i) u = u << 8;
                for (int32_t i = 1; i <= extra; ++i) u |= uint32_t(p[pos + i]) << (8 * (i - 1));
                v = u;
                pos += 1 + extra;
                return true;
            };
            if (bBase) {
                // The ask part of a whole packet comes with bBase false and goes on with the base
                // price and volume read for the bids. The bid part must therefore run first, even
                // when it has no levels.
                if (!read(base) || !read(baseVolume)) return false;
                // Looks at d, the start of the packet, and not at p, so an ask half is scaled by
                // the bid half's byte.
                if (d[1] & 0x08) baseVolume *= 10;
            }
            for (int32_t i = 0; i < iLevels; ++i) {
                int64_t q = 0, v = 0;
                if (!read(q) || !read(v)) return false;
                int64_t price = q * llPrice + base;
                // The market price is recognised in the undivided sum and kept. Other prices are
                // divided while still 64 bits wide, before the cast below.
                if (llDivisor != 1 && price != kBest5MarketPrice) price /= llDivisor;
                book.aiPair[at++] = static_cast<int32_t>(price);
                book.aiPair[at++] = static_cast<int32_t>(v * llVolume + baseVolume);
            }
            return true;
        };
        if ((d[0] & 3) == 3) {
            bids = d[0] >> 2 & 7;
            asks = d[0] >> 5 & 7;
            // The count check has to come first: a book has room for ten pairs, and part writes
            // them without looking at bounds.
            if (!bBest5CountsFit(bids, asks) || !part(d, n, bids, true) || !part(d, n, asks, false)) return false;
        } else if ((d[0] & 3) == 1) {
            // A joined book needs the full bid half and at least the two head bytes of the ask
            // half, so 79 + 2 = 81 bytes.
            if (n < kBest5HalfSize + 2) return false;
            const uint8_t* ask = d + kBest5HalfSize;
            bids = d[1] & 7;
            // The ask count is a whole byte here and can claim up to 255 levels, while the bid
            // count has three bits. The count check below turns large claims away before a level
            // is read.
            asks = ask[1];
            if ((ask[0] & 3) != 2 || !bBest5CountsFit(bids, asks) || !part(d, kBest5HalfSize, bids, true))
                return false;
            pos = 2;  // the ask half has its own head and base
            // The end counts from the ask pointer: a packet cut at 100 bytes leaves 21 for this
            // half. Bytes past the size of a half are not read.
            if (!part(ask, std::min(n - kBest5HalfSize, kBest5HalfSize), asks, true)) return false;
        } else {
            return false;
        }
        book.byFlags = static_cast<uint8_t>(kBest5Changed | bids << 1 | asks << 5);
        tOut = book;
        return true;
    }
};

// A random book: counts (sometimes more than a book holds), scale, and
// integers of every width, some of them cut.
std::vector<uint8_t> aRandomBook(std::mt19937& rng, uint8_t byForm) {
    std::vector<uint8_t> v;
    const int32_t bids = static_cast<int32_t>(rng() % 8), asks = static_cast<int32_t>(rng() % 8);
    v.push_back(byForm == 3 ? static_cast<uint8_t>(3 | bids << 2 | asks << 5) : byForm);
    // An ask half has its plain count here. The other forms get random scale bits above the bid
    // count; a whole book repeats that count in the low bits, where the reading above does not
    // look.
    v.push_back(byForm == 2 ? static_cast<uint8_t>(asks) : static_cast<uint8_t>((rng() & 0xF8) | bids));
    const int32_t integers = 2 + 2 * (byForm == 3 ? bids + asks : byForm == 1 ? bids : asks);
    for (int32_t i = 0; i < integers; ++i) {
        const uint32_t bits[4] = {6, 14, 22, 30};
        // Masks the random number to 6, 14, 22 or 30 bits, the room an integer has in one to four
        // bytes. A full 32-bit number would often be too large to encode.
        const uint32_t u = static_cast<uint32_t>(rng()) & ((1u << bits[rng() % 4]) - 1);
        uint8_t out[4];
        vEncodeDynamicLong(u, out);
        v.insert(v.end(), out, out + iDynamicLongSize(out[0]));
    }
    // Now and then a stray byte (it may start a wide integer at the end).
    if (rng() % 4 == 0) v.push_back(static_cast<uint8_t>(rng()));
    return v;
}

TEST(Best5Packer, RandomBooksDecodeAsThePlainReadingOfThem) {
    // Whole books and joined halves, each at its full length and cut at a
    // random point, at random decimals: taken or refused as the plain
    // reading takes them, byte for byte the same book; the check of a whole
    // book answers the same with the decoded book's first levels.
    std::mt19937 rng(54);
    int iTaken = 0, iRefused = 0;
    for (int round = 0; round < 4000; ++round) {
        const int32_t cd = static_cast<int32_t>(rng() % 4), pd = static_cast<int32_t>(rng() % 4);
        std::vector<uint8_t> packet;
        if (round % 4 != 3) {
            packet = aRandomBook(rng, 3);
        } else {
            // A form-1 book: a bid half of 79 bytes then its ask half.
            packet = aRandomBook(rng, 1);
            // This pads and does not cut: the longest bid half is 2 head bytes, 16 integers of 4
            // bytes and a stray byte, 67 in all.
            packet.resize(kBest5HalfSize, 0);
            const std::vector<uint8_t> ask = aRandomBook(rng, 2);
            packet.insert(packet.end(), ask.begin(), ask.end());
        }
        for (const size_t n : {packet.size(), static_cast<size_t>(rng() % (packet.size() + 1))}) {
            T_Best5Book expected{}, got{};
            // Both books start with the same fill. After a refusal it must still be there, and
            // after a success the unused slots must have been set to 0, or the comparison finds
            // the difference.
            std::memset(&expected, 0xA5, sizeof expected);
            std::memset(&got, 0xA5, sizeof got);
            const bool bExpected = C_ReferenceBook::bUnpack(expected, packet.data(), static_cast<int32_t>(n), cd, pd);
            ASSERT_EQ(L_Best5_Packer::bUnpack(got, packet.data(), static_cast<int32_t>(n), cd, pd), bExpected)
                << "round " << round << " cut to " << n;
            ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << "round " << round << " cut to " << n;
            (bExpected ? iTaken : iRefused)++;
            if (packet[0] != 0 && (packet[0] & 3) == 3) {
                int32_t best[4] = {-1, -1, -1, -1}, firsts[4] = {};
                L_Best5_Packer::bGetBestPrices(expected, firsts);
                ASSERT_EQ(L_Best5_Packer::bCheckWhole(packet.data(), static_cast<int32_t>(n), cd, pd, best), bExpected)
                    << "round " << round << " cut to " << n;
                if (bExpected)
                    EXPECT_EQ(std::vector<int32_t>(best, best + 4), std::vector<int32_t>(firsts, firsts + 4));
            }
        }
    }
    // Both answers are common in the table.
    EXPECT_GT(iTaken, 1000);
    // 4000 rounds at two lengths make 8000 answers, so each kind must be more than one in eight.
    EXPECT_GT(iRefused, 1000);
}

TEST(Best5Packer, BestPricesAndPacketDecimals) {
    T_Best5Book book{};
    int32_t out[4];
    EXPECT_FALSE(L_Best5_Packer::bGetBestPrices(book, out));
    EXPECT_EQ(std::vector<int32_t>(out, out + 4), (std::vector<int32_t>{0, 0, 0, 0}));
    // With bit 3 set the low bits give the decimals, 3 for 0x0B and 0 for 0x08. In 0x03 that bit
    // is clear, and the answer is 2.
    EXPECT_EQ(L_Best5_Packer::iPacketDecimals(0x0B), 3);
    EXPECT_EQ(L_Best5_Packer::iPacketDecimals(0x03), 2);
    EXPECT_EQ(L_Best5_Packer::iPacketDecimals(0x08), 0);
}

// ---- the memory store and CUR_BST5.DAT -------------------------------------

class Best5StoreTest : public DecodeTestRoot {
protected:
    static bool bTable(C_StockNameTable& t, const std::vector<T_StockNameRecord>& stocks) {
        C_NameTableWriter w;
        w.vAddHeader({0, 1, 0, 0, 0, 0, 0, 0});
        w.vAddStocks(stocks);
        w.vAddCategories({C_NameTableWriter::tCategory(0, "上市", "K0", "0"),
                          C_NameTableWriter::tCategory(1, "上櫃", "K1", "1")});
        return w.bWrite("XNAME8.STK") && t.bLoad("XNAME8.STK");
    }
    static std::vector<T_StockNameRecord> aStocks() {
        return {C_NameTableWriter::tStock(0, 30, "2330", "a"), C_NameTableWriter::tStock(0, 10, "1101", "b"),
                C_NameTableWriter::tStock(1, 5, "6488", "c")};
    }
    // One bid at base with volume 1 and one ask at base + 1 with volume 2, so the first price of a
    // stored book tells which packet it came from.
    static std::vector<uint8_t> aBook(uint32_t base) {
        return C_Pack().b(byWhole(1, 1)).b(0).n(base).n(1).levels({{0, 0}, {1, 1}}).a;
    }
};

TEST_F(Best5StoreTest, SavesAndReloadsIdentically) {
    C_StockNameTable table;
    ASSERT_TRUE(bTable(table, aStocks()));
    L_MemoryCurrent_Best5 store;
    ASSERT_TRUE(store.bBuild("CUR_BST5.DAT", &table));  // no file yet: empty books
    EXPECT_EQ(store.iRecordCount(), 3);
    T_Best5Record r{};
    // The last argument decides whether taking a book clears its changed bits. With false they
    // stay; the new empty book shows them as 0x11, without levels.
    ASSERT_TRUE(store.bTake(0, 10, r, false));
    EXPECT_EQ(r.tBook.byFlags, 0x11);
    std::vector<uint8_t> book = aBook(500);
    ASSERT_TRUE(store.bDecode(0, 30, 2, 2, book.data(), static_cast<int32_t>(book.size())));
    book = aBook(900);
    ASSERT_TRUE(store.bDecode(1, 5, 2, 2, book.data(), static_cast<int32_t>(book.size())));
    EXPECT_FALSE(store.bDecode(1, 6, 2, 2, book.data(), static_cast<int32_t>(book.size())));
    ASSERT_TRUE(store.bTake(0, 30, r, true));
    ASSERT_TRUE(store.bSave("CUR_BST5.DAT"));

    std::vector<uint8_t> file = vFile("CUR_BST5.DAT");
    // One block of 83 bytes for the header, then three records of 83: two bytes of code, one of
    // flags and 80 for ten pairs.
    ASSERT_EQ(file.size(), 4u * 83);
    // After the mark come the record size 83 and the number of kinds, 2, then a row for each kind:
    // kind 0 has 2 records from record 0, kind 1 has 1 record from record 2.
    const uint8_t header[] = {'W', 'X', 83, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 0, 0, 1, 0, 1, 0, 2, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + sizeof header),
              std::vector<uint8_t>(header, header + sizeof header));

    L_MemoryCurrent_Best5 reloaded;
    ASSERT_TRUE(reloaded.bBuild("CUR_BST5.DAT", &table));
    for (auto [kind, code] : {std::pair{0, 10}, {0, 30}, {1, 5}}) {
        T_Best5Record a{}, b{};
        ASSERT_TRUE(store.bTake(kind, static_cast<uint16_t>(code), a, false));
        ASSERT_TRUE(reloaded.bTake(kind, static_cast<uint16_t>(code), b, false));
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << kind << " " << code;
    }
    ASSERT_TRUE(reloaded.bTake(0, 30, r, false));
    EXPECT_EQ(r.tBook.byFlags & 0x11, 0);  // taken before the save
    EXPECT_EQ(+r.tBook.aiPair[0], 500);
    reloaded.vResetAll();
    ASSERT_TRUE(reloaded.bTake(1, 5, r, false));
    EXPECT_EQ(r.tBook.byFlags, 0x11);
    EXPECT_EQ(r.wCode, 5);
}

TEST_F(Best5StoreTest, AWholeBookReadsAsIfDecodedWhenItCame) {
    C_StockNameTable table;
    ASSERT_TRUE(bTable(table, aStocks()));
    // The base volume 5 counts as 50, and decimals 3 against 2 divide prices by ten. The bids
    // become 101 with 51 and 100 with 52, the ask 102 with 50, which gives the best prices checked
    // below.
    const std::vector<uint8_t> whole = C_Pack().b(byWhole(2, 1)).b(0x08).n(1000).n(5).levels({{10, 1}, {0, 2}, {20, 0}}).a;
    const std::vector<uint8_t> other = aBook(400);
    const std::vector<uint8_t> bid = C_Pack().b(0x01).b(1).n(2000).n(1).levels({{10, 0}}).a;
    const std::vector<uint8_t> ask = C_Pack().b(0x02).b(1).n(2020).n(4).levels({{5, 1}}).a;
    const std::vector<uint8_t> refused(whole.begin(), whole.end() - 1);
    T_Best5Book decoded{};
    ASSERT_TRUE(L_Best5_Packer::bUnpack(decoded, whole.data(), static_cast<int32_t>(whole.size()), 3, 2));
    auto bSend = [](L_MemoryCurrent_Best5& s, const std::vector<uint8_t>& v, int32_t (*paiBest)[4] = nullptr) {
        return s.bDecode(0, 30, 3, 2, v.data(), static_cast<int32_t>(v.size()), paiBest);
    };
    // What the store gives after each way of changing a record after a whole
    // book: the whole book, or the book that followed it.
    enum E_Then { READ, SAVED, REFUSED, BID_HALF, HALVES, STORED, RESET };
    struct T_Case {
        E_Then eThen;
        bool bWholeStays;
    };
    for (const T_Case& c : {T_Case{READ, true}, T_Case{SAVED, true}, T_Case{REFUSED, true}, T_Case{BID_HALF, true},
                            T_Case{HALVES, false}, T_Case{STORED, false}, T_Case{RESET, false}}) {
        L_MemoryCurrent_Best5 store;
        ASSERT_TRUE(store.bBuild("CUR_BST5.DAT", &table));
        ASSERT_TRUE(bSend(store, other));
        int32_t best[4] = {};
        ASSERT_TRUE(bSend(store, whole, &best));
        EXPECT_EQ(std::vector<int32_t>(best, best + 4), (std::vector<int32_t>{101, 51, 102, 50}));
        T_Best5Record r{};
        switch (c.eThen) {
        case READ: break;
        case SAVED: {
            // The file must hold the decoded book with its changed bits. Saving must not clear
            // them in the store either, because the take after the switch still expects them.
            ASSERT_TRUE(store.bSave("CUR_BST5.DAT"));
            L_MemoryCurrent_Best5 reloaded;
            ASSERT_TRUE(reloaded.bBuild("CUR_BST5.DAT", &table));
            ASSERT_TRUE(reloaded.bTake(0, 30, r, false));
            EXPECT_EQ(std::memcmp(&r.tBook, &decoded, sizeof decoded), 0) << "saved";
            break;
        }
        case REFUSED: EXPECT_FALSE(bSend(store, refused)); break;
        // A bid half alone is set aside and gives no book, so the record stays as it is until the
        // ask half arrives, as in the next case.
        case BID_HALF: EXPECT_FALSE(bSend(store, bid)); break;
        case HALVES:
            EXPECT_FALSE(bSend(store, bid));
            EXPECT_TRUE(bSend(store, ask));
            break;
        case STORED: {
            T_Best5Record put{};
            put.wCode = 30;
            put.tBook.byFlags = 0x13;
            put.tBook.aiPair[0] = 77;
            ASSERT_TRUE(store.bStore(0, put));
            break;
        }
        case RESET: store.vResetAll(); break;
        }
        // Taking with true returns the changed bits and then clears them in the store. The
        // comparison below covers the flags, so it needs the bits here, while the second take must
        // find them gone.
        ASSERT_TRUE(store.bTake(0, 30, r, true));
        EXPECT_EQ(r.wCode, 30);
        EXPECT_EQ(std::memcmp(&r.tBook, &decoded, sizeof decoded) == 0, c.bWholeStays) << int(c.eThen);
        ASSERT_TRUE(store.bTake(0, 30, r, false));
        EXPECT_EQ(r.tBook.byFlags & kBest5Changed, 0) << "taken once " << int(c.eThen);
    }
}

TEST_F(Best5StoreTest, BooksFollowTheirStocksWhenTheTableChanges) {
    C_StockNameTable before;
    ASSERT_TRUE(bTable(before, aStocks()));
    L_MemoryCurrent_Best5 store;
    ASSERT_TRUE(store.bBuild("CUR_BST5.DAT", &before));
    std::vector<uint8_t> book = aBook(300);
    ASSERT_TRUE(store.bDecode(0, 30, 2, 2, book.data(), static_cast<int32_t>(book.size())));
    book = aBook(700);
    ASSERT_TRUE(store.bDecode(1, 5, 2, 2, book.data(), static_cast<int32_t>(book.size())));
    ASSERT_TRUE(store.bSave("CUR_BST5.DAT"));

    // A new listed stock sorts before 2330's code and 1101 is gone.
    C_StockNameTable after;
    ASSERT_TRUE(bTable(after, {C_NameTableWriter::tStock(0, 30, "2330", "a"),
                               C_NameTableWriter::tStock(0, 20, "2002", "d"),
                               C_NameTableWriter::tStock(1, 5, "6488", "c")}));
    L_MemoryCurrent_Best5 moved;
    // The file was written under the old table, so its records have to find their stocks by kind
    // and code. Code 20 has none and starts empty; code 10 has one but is no longer in the table.
    ASSERT_TRUE(moved.bBuild("CUR_BST5.DAT", &after));
    T_Best5Record r{};
    ASSERT_TRUE(moved.bTake(0, 30, r, false));
    EXPECT_EQ(+r.tBook.aiPair[0], 300);
    ASSERT_TRUE(moved.bTake(0, 20, r, false));
    EXPECT_EQ(r.tBook.byFlags, 0x11);
    EXPECT_EQ(+r.tBook.aiPair[0], 0);
    ASSERT_TRUE(moved.bTake(1, 5, r, false));
    EXPECT_EQ(+r.tBook.aiPair[0], 700);
    EXPECT_FALSE(moved.bTake(0, 10, r, false));
}

TEST_F(Best5StoreTest, DamagedFilesLoadNoBooks) {
    C_StockNameTable table;
    ASSERT_TRUE(bTable(table, aStocks()));
    std::vector<uint8_t> notOurs(83 * 4, 0x55);
    std::vector<uint8_t> headerOnly = {'W', 'X', 83, 0, 0, 0};
    // Two blocks make 166 bytes, far less than the header claims, so a loader that went by the
    // counts would read past the end.
    std::vector<uint8_t> hugeKinds(83 * 2, 0);
    hugeKinds[0] = 'W';
    hugeKinds[1] = 'X';
    hugeKinds[2] = 83;
    hugeKinds[6] = 0xFF;  // 255 kinds claimed
    hugeKinds[10] = 0xFF;
    hugeKinds[11] = 0xFF;  // 65535 records from record 0
    for (const auto& bytes : {notOurs, headerOnly, hugeKinds}) {
        vPutFile("CUR_BST5.DAT", bytes);
        L_MemoryCurrent_Best5 store;
        // The build still succeeds: a file that cannot be used leads to the same empty books as no
        // file.
        ASSERT_TRUE(store.bBuild("CUR_BST5.DAT", &table));
        T_Best5Record r{};
        ASSERT_TRUE(store.bTake(0, 30, r, false));
        EXPECT_EQ(r.tBook.byFlags, 0x11);
    }
    C_StockNameTable empty;
    L_MemoryCurrent_Best5 store;
    // This table was never loaded and has no stocks, so there is nothing to build on, and the
    // store then refuses to save as well.
    EXPECT_FALSE(store.bBuild("CUR_BST5.DAT", &empty));
    EXPECT_FALSE(store.bSave("CUR_BST5.DAT"));
}

}  // namespace
