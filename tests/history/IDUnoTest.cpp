/*
 * Builds iduno.stk images byte by byte, loads them into the global table opIDUno and looks codes
 * up by kind and code word. The builder can falsify the length field and the element counts, which
 * lets the tests check that a bad file leaves no table behind, not even the one loaded before. Two
 * further tests need no file: they check the ordering of 7-byte keys and which locator keys count
 * as resolved. Since the table is global, the fixture frees it after each test.
 */
#include "history/IDUno.h"

#include "support/HisTestUtil.h"

#include <array>

namespace {

using his_test::C_Bytes;

// One section of the file. The size is written to the descriptor as given and is not checked
// against the elements, so a test can make the two disagree on purpose.
struct T_Section {
    uint16_t wType;
    uint16_t wSize;
    std::vector<std::string> vElements;  // each wSize bytes
};

// iduno.stk: {file length, version, n, descriptors, elements}.
std::string sIdUno(const std::vector<T_Section>& vSections, int16_t sVersion = 2, int iLengthDelta = 0,
                   int iCountDelta = 0) {
    C_Bytes body;
    body.i16(sVersion).u8(static_cast<uint8_t>(vSections.size()));
    for (const auto& s : vSections)
        body.u16(s.wType).u16(s.wSize).u16(static_cast<uint16_t>(s.vElements.size() + iCountDelta));
    for (const auto& s : vSections)
        for (const auto& e : s.vElements) body.text(e);
    // The length field counts its own four bytes. One section with one 27-byte entry has a body of
    // 2 + 1 + 6 + 27 = 36 bytes, so the field holds 40; the delta then makes it wrong on demand.
    return C_Bytes().i32(static_cast<int32_t>(4 + body.size()) + iLengthDelta).text(body.str()).str();
}

// A 27-byte entry: code, then the code word of kinds 0..9.
std::string sEntry(const std::string& sCode, std::vector<int16_t> vWords) {
    C_Bytes b;
    // The code fills exactly seven bytes. "2330" is followed by three zeros, but a seven-character
    // code has no terminator. Ten 16-bit words after it make 27 bytes.
    b.text(sCode.substr(0, 7)).zeros(7 - std::min<size_t>(7, sCode.size()));
    vWords.resize(10, 0);
    for (int16_t w : vWords) b.i16(w);
    return b.str();
}

class IDUnoTest : public his_test::C_HisDirTest {
protected:
    void TearDown() override {
        vFreeIDUno();
        C_HisDirTest::TearDown();
    }
};

TEST_F(IDUnoTest, LargeTableSpansBlocksAndFindsCodes) {
    T_Section s{0, 27, {}};
    // Entry i carries word i for kind 0 and -1 - i for kind 2. The count of 2408 is one more than
    // the first block holds, which forces a second block with a single entry.
    for (int i = 0; i < 2408; ++i) s.vElements.push_back(sEntry(std::to_string(1000 + i), {static_cast<int16_t>(i), 0, static_cast<int16_t>(-1 - i)}));
    s.vElements[2407] = sEntry("1234567", {2407, 0, -2408, 0, 0, 0, 0, 0, 0, 77});
    vWrite("iduno.stk", sIdUno({s}));
    ASSERT_TRUE(bLoadIDUno());
    ASSERT_NE(nullptr, opIDUno);
    EXPECT_EQ(2408, opIDUno->m_lCount);
    ASSERT_EQ(2, opIDUno->iBlockCount());
    EXPECT_EQ(2407, opIDUno->iBlockEntries(0));
    EXPECT_EQ(1, opIDUno->iBlockEntries(1));
    EXPECT_EQ(2407, opIDUno->iFindEntry(0, 2407));
    EXPECT_EQ("1234567", sGetIDUnoCode(0, 2407)) << "seven characters without a terminator";
    EXPECT_EQ("1234567", sGetIDUnoCode(9, 77));
    // Entry 5 has code 1005 and the kind 2 word -6, stored as 65530. The lookup must compare the
    // bit patterns and not a widened signed value.
    EXPECT_EQ("1005", sGetIDUnoCode(2, static_cast<uint16_t>(-6))) << "code words compare as 16 bits";
    EXPECT_EQ(-1, opIDUno->iFindEntry(10, 0));
    EXPECT_EQ(-1, opIDUno->iFindEntry(0, 9999));
    EXPECT_EQ("", sGetIDUnoCode(0, 9999));
    // One past the last entry gives a zeroed entry instead of foreign memory.
    EXPECT_EQ(std::string(27, '\0'), std::string(reinterpret_cast<const char*>(&opIDUno->tEntry(2408)), 27));
}

TEST_F(IDUnoTest, ElementSizesAreCutOrZeroFilled) {
    std::string sLong = sEntry("2330", {5, 6}) + "XYZ";
    // 7 + 2 * 2 = 11 bytes, so words 2 to 9 are absent from the file and must read as zero.
    std::string sShort = sEntry("2317", {8, 9}).substr(0, 11);  // code and the first two words
    vWrite("iduno.stk", sIdUno({{0, 30, {sLong}}}));
    ASSERT_TRUE(bLoadIDUno());
    EXPECT_EQ("2330", sGetIDUnoCode(1, 6));
    vWrite("iduno.stk", sIdUno({{0, 11, {sShort}}}));
    ASSERT_TRUE(bLoadIDUno());
    EXPECT_EQ("2317", sGetIDUnoCode(1, 9));
    // The word sits at an odd offset in the 27-byte entry. int16_t{} copies it, because EXPECT_EQ
    // takes its arguments by reference.
    EXPECT_EQ(0, int16_t{opIDUno->tEntry(0).m_asCode[2]});
}

TEST_F(IDUnoTest, LastTypeZeroSectionHoldsTheTable) {
    // A later section of type 0 replaces the earlier one and is not merged with it, so "A" is
    // lost. The type 5 section after it does not disturb the table.
    vWrite("iduno.stk", sIdUno({{0, 27, {sEntry("A", {1})}}, {0, 27, {sEntry("B", {2}), sEntry("C", {3})}},
                                {5, 4, {"zzzz"}}}));
    ASSERT_TRUE(bLoadIDUno());
    EXPECT_EQ(2, opIDUno->m_lCount);
    EXPECT_EQ("", sGetIDUnoCode(0, 1));
    EXPECT_EQ("C", sGetIDUnoCode(0, 3));
}

TEST_F(IDUnoTest, BadFilesLeaveNoTable) {
    const T_Section s{0, 27, {sEntry("2330", {1})}};
    struct T_Case {
        const char* pszName;
        std::string sBytes;
    };
    const std::vector<T_Case> vCases = {
        {"length field too small", sIdUno({s}, 2, -1)},
        {"length field too large", sIdUno({s}, 2, 1)},
        {"version 3", sIdUno({s}, 3)},
        {"element size 0", sIdUno({{0, 0, {""}}})},
        {"element size above 5120", sIdUno({{0, 5121, {std::string(5121, 'x')}}})},
        {"fewer elements than counted", sIdUno({s}, 2, 0, 1)},
        {"descriptors cut", sIdUno({s}).substr(0, 9)},
    };
    for (const auto& c : vCases) {
        SCOPED_TRACE(c.pszName);
        // A good file is loaded first, so the null table checked below shows that a failed load
        // also discards the previous one.
        vWrite("iduno.stk", sIdUno({s}));
        ASSERT_TRUE(bLoadIDUno());
        std::string sBytes = c.sBytes;
        // The cut leaves 2 of the descriptor's 6 bytes. The length field is set to the new size,
        // or the file would already be refused for its length and the descriptor check would go
        // untested.
        if (std::string(c.pszName) == "descriptors cut") {
            int32_t l = static_cast<int32_t>(sBytes.size());
            std::memcpy(sBytes.data(), &l, 4);
        }
        vWrite("iduno.stk", sBytes);
        EXPECT_FALSE(bLoadIDUno());
        EXPECT_EQ(nullptr, opIDUno);
        EXPECT_EQ("", sGetIDUnoCode(0, 1));
    }
    std::filesystem::remove(sNative("iduno.stk"));
    EXPECT_FALSE(bLoadIDUno());
    EXPECT_EQ(nullptr, opIDUno);
}

TEST(IDUnoKeys, SevenByteKeysOrderAsUnsignedBytes) {
    struct T_Case {
        std::string a, b;
        bool bLess;
    };
    // The explicit length of 7 keeps embedded zeros. Literals such as "\x01" "999999" are split
    // because a hex escape would otherwise swallow the digits. 0x7F against 0x80 fails if bytes
    // are compared as signed characters.
    const std::vector<T_Case> vCases = {
        {std::string("123456\x7F", 7), std::string("123456\x80", 7), true},
        {std::string("123456\x80", 7), std::string("123456\x7F", 7), false},
        {std::string("1234567", 7), std::string("1234567", 7), false},
        {std::string("\x01" "999999", 7), std::string("\xFF" "000000", 7), true},
        {std::string("2\0\0\0\0\0\0", 7), std::string("2\0\0\0\0\0\x01", 7), true},
    };
    for (const auto& c : vCases) EXPECT_EQ(c.bLess, bLessKey7(c.a.data(), c.b.data())) << c.a << " < " << c.b;
}

TEST(IDUnoKeys, LocatorResolvesToOldKindRows) {
    auto key = [](uint8_t b2, uint8_t b3, uint8_t b4) {
        std::array<uint8_t, 11> k{};
        k[0] = 0x12;
        k[2] = b2;
        k[3] = b3;
        k[4] = b4;
        return k;
    };
    struct T_Case {
        int32_t lRow;
        std::array<uint8_t, 11> k;
        bool bResolved;
    };
    // Bytes 2 and 3 form the kind word, low byte first, so 0 and 1 give 256. Kinds 7 and 4 resolve
    // here and kind 8 does not; a negative row fails even with a small kind.
    const std::vector<T_Case> vCases = {
        {0, key(7, 0, 0), true},   {5, key(8, 0, 0), false}, {-1, key(1, 0, 0), false},
        {3, key(0, 1, 0), true},   // dynamic key: kind 4
        {3, key(0, 1, 9), false},  // byte 3 set but not dynamic: kind word 256
    };
    for (const auto& c : vCases) EXPECT_EQ(c.bResolved, bIsLocatorResolved(c.lRow, c.k.data()));
}

}  // namespace
