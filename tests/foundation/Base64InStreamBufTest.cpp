// The Base64 stream buffer: padding, lines split anywhere, and damaged text
// that ends the stream instead of giving made-up bytes.
#include "foundation/Base64InStreamBuf.h"

#include <gtest/gtest.h>

#include <istream>
#include <sstream>
#include <string>

using N_System::N_Convert::C_Base64InStreamBuf;
using N_System::N_Convert::sBase64Encode;

namespace {

std::string sDecode(const std::string& sText, bool* pDamaged = nullptr) {
    std::istringstream in(sText);
    C_Base64InStreamBuf buf(in.rdbuf());
    std::istream s(&buf);
    std::string o((std::istreambuf_iterator<char>(s)), std::istreambuf_iterator<char>());
    if (pDamaged) *pDamaged = buf.bDamaged();
    return o;
}

}  // namespace

TEST(Base64InStreamBuf, GroupsAndPadding) {
    struct {
        const char* pszText;
        std::string sBytes;
    } cases[] = {
        {"", ""},
        {"TWFu", "Man"},
        {"TWE=", "Ma"},
        {"TQ==", "M"},
        {"AP8A", std::string("\x00\xff\x00", 3)},
        {"5Y+w5rOl", "\xe5\x8f\xb0\xe6\xb3\xa5"},
    };
    for (const auto& c : cases) {
        bool bDamaged = true;
        EXPECT_EQ(c.sBytes, sDecode(c.pszText, &bDamaged)) << c.pszText;
        EXPECT_FALSE(bDamaged) << c.pszText;
        EXPECT_EQ(c.pszText, sBase64Encode(c.sBytes, 0));
    }
}

TEST(Base64InStreamBuf, LinesOfAnyLengthDecodeAsOneLine) {
    std::string sBytes;
    for (int i = 0; i < 300; ++i) sBytes.push_back(static_cast<char>(i * 37 + 11));
    const std::string sOne = sBase64Encode(sBytes, 0);
    for (int iLine = 1; iLine <= 80; ++iLine) {
        EXPECT_EQ(sBytes, sDecode(sBase64Encode(sBytes, iLine))) << iLine;
        // Bare line feeds and a trailing line break too.
        std::string s;
        for (size_t i = 0; i < sOne.size(); ++i) {
            if (i > 0 && i % static_cast<size_t>(iLine) == 0) s += '\n';
            s += sOne[i];
        }
        EXPECT_EQ(sBytes, sDecode(s + "\r\n")) << iLine;
    }
}

TEST(Base64InStreamBuf, DamagedTextEndsTheStream) {
    struct {
        const char* pszText;
        std::string sBefore;
    } cases[] = {
        {"TWFu*WFu", "Man"},     // a character outside the alphabet
        {"TWFuTW", "Man"},       // a group cut short
        {"TW=u", ""},            // "=" before the last two places
        {"TWFu TWFu", "Man"},    // a space is no line break
    };
    for (const auto& c : cases) {
        bool bDamaged = false;
        EXPECT_EQ(c.sBefore, sDecode(c.pszText, &bDamaged)) << c.pszText;
        EXPECT_TRUE(bDamaged) << c.pszText;
    }
}
