/*
 * Feeds handwritten byte vectors to the packet and notify record parsers and checks the id, key
 * and values that come out. The build test goes the other way: it sets a key and values, compares
 * the serialized bytes, then parses them back with a second record. A record is a lead byte, a
 * little-endian id, a key, a count and then pairs of field id and value. A cut in the key fails
 * the parse, while a cut among the values only ends the list.
 */
#include "kernel/DyNotifyRecord.h"
#include "kernel/DyPacketRecord.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using T_Bytes = std::vector<uint8_t>;

TEST(DyPacketRecord, FieldIdForms) {
    struct T_Case {
        int32_t iId;
        T_Bytes a;
    };
    // The high bits of the lead byte give the length of the id and its low bits start the value,
    // high part first. 300 is 0x012C, so it becomes 0x80 | 0x01 followed by 0x2C. 0x3FFF is the
    // largest id of two bytes; 0x12345 goes behind a 0xC0 lead and 0x1234567 behind 0xF0.
    for (const T_Case& c : {T_Case{0x7F, {0x7F}}, T_Case{300, {0x81, 0x2C}}, T_Case{0x3FFF, {0xBF, 0xFF}},
                            T_Case{0x12345, {0xC1, 0x23, 0x45}}, T_Case{0x1234567, {0xF1, 0x23, 0x45, 0x67}}}) {
        uint8_t out[4];
        const int32_t n = iEncodeFieldId(c.iId, out);
        EXPECT_EQ(T_Bytes(out, out + n), c.a) << c.iId;
        int32_t iUsed = 0;
        EXPECT_EQ(iDecodeLongFieldId(c.a.data(), int32_t(c.a.size()), iUsed), c.iId);
        EXPECT_EQ(iUsed, n);
    }
    uint8_t out[4];
    EXPECT_EQ(iEncodeFieldId(0x8000000, out), 0);
    // Starts at 9 so that the 0 expected below proves the decoder sets the length on failure too;
    // a caller stepping by it then stays in place.
    int32_t iUsed = 9;
    const T_Bytes aFour{0xF1, 0x23, 0x45, 0x67}, aE{0xE1, 0x00, 0x00};
    EXPECT_EQ(iDecodeFieldId(aFour.data(), 4, iUsed), 0) << "the notify dialect reads three bytes at most";
    EXPECT_EQ(iUsed, 0);
    EXPECT_EQ(iDecodeLongFieldId(aE.data(), 3, iUsed), 0);
    EXPECT_EQ(iUsed, 0);
    EXPECT_EQ(iDecodeLongFieldId(aFour.data(), 3, iUsed), 0) << "an id running past the end";
}

TEST(DyPacketRecord, ParsesEachKeyForm) {
    T_DyPacketRecord r;
    // Lead 0x81 selects the 4-byte key. Bytes 0x41 0x09 give id 0x941, and 03 00 12 34 read
    // little-endian give 0x34120003. Count 2 follows: field 7 holds 0x3039, field 9 holds 0x2710,
    // which is 10000.
    const T_Bytes a4{0x81, 0x41, 0x09, 0x03, 0x00, 0x12, 0x34, 0x02, 0x07, 0x21, 0x39, 0x30, 0x09, 0x01, 0x10, 0x27};
    ASSERT_TRUE(r.bParse(a4.data(), int32_t(a4.size())));
    EXPECT_TRUE(r.bFourByteKey());
    EXPECT_EQ(r.iGetId(), 0x941);
    EXPECT_EQ(r.dwGetKey4(), 0x34120003u);
    ASSERT_EQ(r.vGetValues().size(), 2u);
    EXPECT_EQ(r.vGetValues()[0].iFieldId, 7);
    C_DyValueHolder v;
    ASSERT_TRUE(r.bGetValue(9, v));
    EXPECT_EQ(v.iGetInt32(), 10000);
    EXPECT_FALSE(r.bGetValue(8, v));

    T_DyPacketRecord r8;
    // The header is 1 lead byte, 2 id bytes, 8 key bytes and the extra key 'C', 12 in all. The
    // last byte is a count of 0.
    const T_Bytes a8{0x42, 0x42, 0x09, 0x03, 0x34, 0x12, 0x94, 0xE8, 0x03, 0x00, 0x00, 'C', 0x00};
    ASSERT_TRUE(r8.bParse(a8.data(), int32_t(a8.size())));
    EXPECT_TRUE(r8.bEightByteKey());
    EXPECT_EQ(r8.byGetExtraKey(), 'C');
    EXPECT_EQ(r8.iGetHeaderLength(), 12);

    T_DyPacketRecord rt;
    const T_Bytes at{0x01, 0x03, 0x00, '2', '3', '3', '0', 0x00, 0x01, 0x81, 0x2C, 0x00, 0x05};
    ASSERT_TRUE(rt.bParse(at.data(), int32_t(at.size())));
    EXPECT_EQ(rt.sGetKeyText(), "2330");
    ASSERT_EQ(rt.vGetValues().size(), 1u);
    EXPECT_EQ(rt.vGetValues()[0].iFieldId, 300);
}

TEST(DyPacketRecord, CountFieldsAndTruncatedRecords) {
    struct T_Case {
        const char* pszName;
        T_Bytes a;
        bool bParsed;
        size_t uValues;
    };
    // bParsed tells only whether the key was complete; uValues is what could be read before the
    // data ran out. In "value past the end", field 7 is kept, but type 0x03 of field 8 needs four
    // bytes and has one, so it is dropped. The two-byte count 0x80 0x02 means 2. The short 8-byte
    // key has 11 bytes where its header needs 12.
    const T_Case cases[] = {
        {"count 0xC0: no values", {0x01, 0x03, 0x00, 'A', 0x00, 0xC0, 0x07, 0x00, 0x01}, true, 0},
        {"count 0xFF", {0x01, 0x03, 0x00, 'A', 0x00, 0xFF}, true, 0},
        {"two-byte count", {0x01, 0x03, 0x00, 'A', 0x00, 0x80, 0x02, 0x07, 0x00, 0x01, 0x08, 0x00, 0x02}, true, 2},
        {"value past the end", {0x01, 0x03, 0x00, 'A', 0x00, 0x02, 0x07, 0x00, 0x01, 0x08, 0x03, 0x01}, true, 1},
        {"long type byte at the end", {0x01, 0x03, 0x00, 'A', 0x00, 0x01, 0x07, 0x84}, true, 0},
        {"id past the end", {0x01, 0x03, 0x00, 'A', 0x00, 0x01, 0xC1}, true, 0},
        {"count says more", {0x01, 0x03, 0x00, 'A', 0x00, 0x05, 0x07, 0x00, 0x01}, true, 1},
        {"no count field", {0x01, 0x03, 0x00, 'A', 0x00}, true, 0},
        // The next id is read where the invalid value began (id 0x60 here).
        {"invalid type stored empty", {0x01, 0x03, 0x00, 'A', 0x00, 0x02, 0x07, 0x60, 0x00, 0x01}, true, 2},
        // An unread id leaves its byte in place and a lead byte of 0x86 or
        // more sizes to 0: nothing is stepped over, so the record ends there.
        {"unread id, value of no size", {0x01, 0x03, 0x00, 'A', 0x00, 0xBF, 0xFF, 0xE0, 0x86}, true, 0},
        {"unterminated text key", {0x01, 0x03, 0x00, 'A', 'B'}, false, 0},
        {"short 4-byte key", {0x81, 0x41, 0x09, 0x03, 0x00}, false, 0},
        {"short 8-byte key", {0x41, 0x42, 0x09, 0x03, 0x00, 0, 0, 0, 0, 0, 0}, false, 0},
    };
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Copied to an exact-size heap block so that an overread shows under ASan.
        std::unique_ptr<uint8_t[]> p(new uint8_t[c.a.size()]);
        std::copy(c.a.begin(), c.a.end(), p.get());
        T_DyPacketRecord r;
        EXPECT_EQ(r.bParse(p.get(), int32_t(c.a.size())), c.bParsed);
        EXPECT_EQ(r.vGetValues().size(), c.uValues);
    }
    T_DyPacketRecord r;
    const T_Bytes big(1025, 0x01);
    EXPECT_FALSE(r.bParse(big.data(), 1025));
}

TEST(DyPacketRecord, BuildsAndSerializes) {
    T_DyPacketRecord r;
    ASSERT_TRUE(r.bSetTextKey(1, 1523, "IX0001"));
    r.bAddValue(7, 255);
    r.bAddValue(300, -1);
    r.bAddValue(0x8000000, 5);  // not writable: left out and not counted
    const uint8_t* p = r.pSerialize();
    ASSERT_NE(p, nullptr);
    // Id 1523 is 0x05F3, stored low byte first. The count is 2 because the refused field is not in
    // it. 255 is written as 00 FF, and -1 as 10 01, where 0x10 marks the sign and 01 is the
    // magnitude.
    const T_Bytes expected{0x01, 0xF3, 0x05, 'I', 'X', '0', '0', '0', '1', 0x00, 0x02,
                           0x07, 0x00, 0xFF, 0x81, 0x2C, 0x10, 0x01};
    EXPECT_EQ(T_Bytes(p, p + r.iGetSerializedLength()), expected);
    EXPECT_EQ(r.pSerialize(), p) << "current form is reused";

    T_DyPacketRecord back;
    ASSERT_TRUE(back.bParse(p, r.iGetSerializedLength()));
    EXPECT_EQ(back.sGetKeyText(), "IX0001");
    EXPECT_EQ(back.vGetValues().size(), 2u);
    EXPECT_FALSE(r.bParse(p, r.iGetSerializedLength())) << "a built record does not parse over itself";

    T_DyPacketRecord wide;
    wide.bSetTextKey(1, 3, "K");
    // 128 values need the two-byte count. With a one-letter key the count starts at index 5, after
    // lead, id, 'K' and the zero, and reads 0x80 | 0, then 128.
    for (int i = 0; i < 128; ++i) wide.bAddValue(i + 1, i);
    const uint8_t* pw = wide.pSerialize();
    ASSERT_NE(pw, nullptr);
    EXPECT_EQ(pw[5], 0x80);
    EXPECT_EQ(pw[6], 128);
    T_DyPacketRecord wideBack;
    ASSERT_TRUE(wideBack.bParse(pw, wide.iGetSerializedLength()));
    EXPECT_EQ(wideBack.vGetValues().size(), 128u);

    T_DyPacketRecord tooMany;
    tooMany.bSetTextKey(1, 3, "K");
    // 16384 is 0x4000, one more than the 0x3FFF that a two-byte count can hold. A failed build
    // gives a null pointer and a length of 0, so the two answers agree.
    for (int i = 0; i < 16384; ++i) tooMany.bAddValue(1, 1);
    EXPECT_EQ(tooMany.pSerialize(), nullptr);
    EXPECT_EQ(tooMany.iGetSerializedLength(), 0);

    T_DyPacketRecord tooLong;
    tooLong.bSetTextKey(1, 3, "K");
    // 100000 needs three magnitude bytes, so with the id and type byte each value takes 5, and 300
    // of them come to 1500 bytes.
    for (int i = 0; i < 300; ++i) tooLong.bAddValue(1, 100000);  // 5 bytes each
    EXPECT_EQ(tooLong.pSerialize(), nullptr) << "never past 1024 bytes";
    EXPECT_FALSE(T_DyPacketRecord().bSetTextKey(1, 3, std::string(125, 'k')));
}

TEST(DyNotifyRecord, KindsAndValues) {
    // One record is parsed again and again, so the empty counts further down also show that a new
    // parse drops the values of the last one.
    C_DyNotifyRecord r;
    // The kind comes from the low bits of the lead byte: 0x83 is kind 3. Field 300 uses the same
    // two-byte id form as in packet records.
    const T_Bytes a3{0x83, 0x30, 0x06, 'U', 'S', 'D', 0x00, 0x02, 0x07, 0x21, 0x39, 0x30, 0x81, 0x2C, 0x00, 0x05};
    ASSERT_TRUE(r.bParse(a3.data(), int32_t(a3.size())));
    EXPECT_EQ(r.iGetKind(), 3);
    EXPECT_EQ(r.iGetId(), 0x630);
    EXPECT_EQ(r.sGetKey(), "USD");
    EXPECT_EQ(r.oGetValue(7)->iGetInt32(), 12345);
    EXPECT_EQ(r.oGetValue(300)->iGetInt32(), 5);
    EXPECT_FALSE(r.oGetValue(8)) << "absent: an empty pointer";

    const T_Bytes a1{0x01, 0x30, 0x06, 'J', 'P', 'Y', 0x00, 0x01, 0x07, 0x00, 0x01};
    ASSERT_TRUE(r.bParse(a1.data(), int32_t(a1.size())));
    EXPECT_EQ(r.sGetKey(), "JPY");
    EXPECT_EQ(r.uValueCount(), 0u) << "kind 1 carries only its key";

    // Kind 5 yields neither key nor values, even though the bytes behind the id would parse as
    // both.
    const T_Bytes a5{0x05, 0x30, 0x06, 'X', 0x00, 0x01, 0x07, 0x00, 0x01};
    ASSERT_TRUE(r.bParse(a5.data(), int32_t(a5.size())));
    EXPECT_EQ(r.sGetKey(), "");
    EXPECT_EQ(r.uValueCount(), 0u);

    // Field 8 has a type byte asking for two magnitude bytes and none follow, so only field 7
    // remains and the parse still succeeds.
    const T_Bytes aCut{0x04, 0x30, 0x06, 'X', 0x00, 0x02, 0x07, 0x00, 0x01, 0x08, 0x01};
    ASSERT_TRUE(r.bParse(aCut.data(), int32_t(aCut.size())));
    EXPECT_EQ(r.uValueCount(), 1u);
}

}  // namespace
