// The add-on's line scrambler: exact both ways, line ends and the excluded
// bytes in place, a blank never left a blank, and the stored form pinned
// (files scrambled once must read the same way for good).
#include "display/LineScrambler.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string sScrambled(std::string s) {
    vScrambleLine(s.data());
    return s;
}
std::string sUnscrambled(std::string s) {
    vUnscrambleLine(s.data());
    return s;
}

TEST(LineScrambler, StoredFormOfKnownLines) {
    struct T_Case {
        std::string sPlain, sStored;
    } const kaCases[] = {
        {"", ""},
        {"7", "7"},  // one byte stays
        {"2330,1\r\n", "\xec\xed\xef\xec\xee\xf3\r\n"},
        {"2330,10\r\n", "\xec\xed\xef\xec\xee\xf3\xef\r\n"},  // a byte paired with the CR is masked in place
        {"2330,1\n", "\xec\xed\xef\xec\xee\xf3\n"},
        {"a b", "\xff\xbe" "b"},
        {"\xa5\x78\r\n", "\xa7\x7a\r\n"},
    };
    for (const T_Case& c : kaCases) {
        EXPECT_EQ(sScrambled(c.sPlain), c.sStored) << c.sPlain;
        EXPECT_EQ(sUnscrambled(c.sStored), c.sPlain) << c.sPlain;
    }
}

TEST(LineScrambler, EveryPairComesBackAndKeepsTheExcludedBytes) {
    const std::string sExcluded("\x0a\x0d\x1a\xdf\xd5\xd2\xc5", 7);
    for (int a = 1; a < 256; ++a) {
        for (int b = 1; b < 256; ++b) {
            const std::string s{static_cast<char>(a), static_cast<char>(b)};
            const std::string t = sScrambled(s);
            ASSERT_EQ(sUnscrambled(t), s) << a << "," << b;
            ASSERT_EQ(t.size(), 2u);
            for (size_t i = 0; i < 2; ++i) {
                const bool bWasExcluded = sExcluded.find(s[i]) != std::string::npos;
                const bool bIsExcluded = sExcluded.find(t[i]) != std::string::npos;
                if (bWasExcluded) ASSERT_EQ(t[i], s[i]) << a << "," << b;  // in place, unchanged
                ASSERT_EQ(bIsExcluded, bWasExcluded) << a << "," << b;
            }
            // Only 0xFF, which no text holds, becomes a blank.
            if (s.find('\xff') == std::string::npos) ASSERT_EQ(t.find(' '), std::string::npos) << a << "," << b;
        }
    }
}

TEST(LineScrambler, ABlankNeverStaysABlank) {
    for (const std::string s : {"  ", "a  b", "2330, 500 \r\n"}) {
        const std::string t = sScrambled(s);
        EXPECT_EQ(t.find(' '), std::string::npos) << s;
    }
}

}  // namespace
