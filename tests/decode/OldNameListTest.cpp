/*
 * Takes the old name list from the bytes of a section file up to the name queries. The first tests
 * cover the parts alone: the block CRC, the choice of a section by key, the clean-up of names and
 * the code prefixes. The fixture's tests then write ONAME2.STK or ONAME.STK into the test root,
 * call bLoadOldNameList and query the result. That list is reached through free functions and
 * outlives a test, so it is released in TearDown.
 */
#include "foundation/Crc16.h"
#include "support/DecodeTestRoot.h"

#include "decode/KindPrefix.h"
#include "decode/NameTableWriter.h"
#include "decode/OldKindCount.h"
#include "decode/OldNameList.h"
#include "decode/SectionFile.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Names = std::vector<C_SectionFileWriter::T_Name>;

// The bytes without the terminating zero, which would otherwise enter the CRC.
std::vector<uint8_t> aBytes(const char* psz) { return std::vector<uint8_t>(psz, psz + std::strlen(psz)); }

TEST(SectionFileCrc, IsCrc16ArcInOneBlockOrOverBlockCrcs) {
    std::vector<uint8_t> check = aBytes("123456789");
    // 0xBB3D is the published check value of CRC-16/ARC for these nine digits.
    EXPECT_EQ(wCrc16Arc(check.data(), int(check.size())), 0xBB3D);

    // One byte more than a 1024-byte block, the smallest input that needs a second block.
    std::vector<uint8_t> data(1025);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7 + 3);
    EXPECT_EQ(C_SectionFile::wComputeCrc(data.data(), 1024), wCrc16Arc(data.data(), int(1024)));
    uint16_t first = wCrc16Arc(data.data(), int(1024));
    uint16_t second = wCrc16Arc(data.data() + 1024, int(1));
    // Over one block, the result is the CRC of the block CRCs, each stored low byte first: here
    // four bytes, for blocks of 1024 and 1.
    uint8_t pair[4] = {static_cast<uint8_t>(first), static_cast<uint8_t>(first >> 8), static_cast<uint8_t>(second),
                       static_cast<uint8_t>(second >> 8)};
    EXPECT_EQ(C_SectionFile::wComputeCrc(data.data(), 1025), wCrc16Arc(pair, int(4)));
    EXPECT_NE(C_SectionFile::wComputeCrc(data.data(), 1025), wCrc16Arc(data.data(), int(1025)));
}

TEST(SectionFile, SelectsSectionsAndKeepsReadsInside) {
    C_SectionFileWriter w;
    // A section begins with its record count, low byte first; the letters after it are the
    // records.
    w.vAddSection(3, {2, 0, 'a', 'b'});
    w.vAddSection(7, {1, 0, 'x', 'y', 'z'});
    std::vector<uint8_t> image = w.aImage();

    C_SectionFile f;
    ASSERT_TRUE(f.bOpenImage(image, 7));
    EXPECT_EQ(f.iSectionCount(), 2);
    EXPECT_EQ(f.iRecordCount(), 1);
    char buf[8] = {};
    // Opening leaves the position just behind the two count bytes, so the first read starts at
    // 'x'. The zeroed buffer ends the string.
    EXPECT_TRUE(f.bRead(buf, 3));
    EXPECT_STREQ(buf, "xyz");
    EXPECT_FALSE(f.bRead(buf, 1));  // the section's end
    EXPECT_TRUE(f.bSeek(1));
    // Section 7 is five bytes long, two of count and three of data, so 6 lies outside it.
    EXPECT_FALSE(f.bSeek(6));
    ASSERT_TRUE(f.bSeekRecords());
    EXPECT_TRUE(f.bRead(buf, 1));
    EXPECT_EQ(buf[0], 'x');

    // A key the file lacks is an empty section.
    ASSERT_TRUE(f.bOpenImage(image, 9));
    EXPECT_EQ(f.iRecordCount(), 0);
    EXPECT_FALSE(f.bRead(buf, 1));

    // One flipped bit anywhere after the CRC field, or in it, rejects it.
    for (size_t at : {size_t{0}, size_t{2}, size_t{100}, image.size() - 1}) {
        std::vector<uint8_t> bad = image;
        bad[at] ^= 0x10;
        EXPECT_FALSE(f.bOpenImage(bad, 7)) << at;
    }
    EXPECT_FALSE(f.bOpenImage(std::vector<uint8_t>(image.begin(), image.begin() + 163), 7));

    // More than 16 sections or a section outside the file is refused.
    std::vector<uint8_t> many = image;
    many[2] = 17;
    // The CRC is made to fit again, so the refusal comes from the section count and not from a
    // wrong checksum. It covers the bytes from 2 on and is stored low byte first in bytes 0 and 1.
    uint16_t crc = C_SectionFile::wComputeCrc(many.data() + 2, many.size() - 2);
    many[0] = static_cast<uint8_t>(crc);
    many[1] = static_cast<uint8_t>(crc >> 8);
    EXPECT_FALSE(f.bOpenImage(many, 7));
    std::vector<uint8_t> outside = image;
    // Ten-byte section entries follow the first four bytes, so 4 + 10 + 2 = 16 is the offset field
    // of the second entry.
    outside[4 + 10 + 2] = 10;  // second section begins inside the header
    crc = C_SectionFile::wComputeCrc(outside.data() + 2, outside.size() - 2);
    outside[0] = static_cast<uint8_t>(crc);
    outside[1] = static_cast<uint8_t>(crc >> 8);
    EXPECT_FALSE(f.bOpenImage(outside, 7));
}

// Blanks are dropped first and the characters counted after that, so a name that is already spread
// comes out spread in the same way.
TEST(OldName, NamesLoseTheirBlanksAndTwoCharacterNamesAreSpread) {
    struct {
        const char* pszIn;
        const char* pszOut;
    } const cases[] = {
        {"  台  積  ", "台  積"}, {"台積", "台  積"},       {"台 積 電", "台積電"}, {"ABCD", "ABCD"},
        {"A 台 B", "A台B"},       {"一二三四五六七八九十", "一二三四五六七八九十"}, {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(sNormalizeOldName(c.pszIn, 21), c.pszOut) << c.pszIn;
}

TEST(KindPrefix, TablesAreTriedInTheirOrder) {
    struct {
        const char* pszCode;
        int32_t iKind;
    } const cases[] = {
        {"0050", 0},  {"00", 0},     {"2330", 0},  {"3008", 0},  {"6488", 6},  {"4102", 1},  {"8901", 1},
        {"0512", 2},  {"h-1", 2},    {"H-AB", 2},  {"9011", 3},  {"9012", -1},  {"9000", 3},  {"7008", 4},
        {"7010", -1}, {"3101", -1},  {"1", -1},    {"", -1},     {"9101", 5},  {"6401", 6},  {"8001", 6}, {"8000", 6},
    };
    // The order matters where tables overlap: "8000" gives 6 here although bIsKind3Code below
    // accepts it too, so the kind-6 prefixes are tried before the kind-3 ones.
    for (const auto& c : cases) EXPECT_EQ(iGetOldKindByCodePrefix(c.pszCode), c.iKind) << c.pszCode;
    EXPECT_EQ(iGetOldKindByCodePrefix(nullptr), -1);
    EXPECT_TRUE(bIsKind3Code("8000"));
    EXPECT_FALSE(bIsKind3Code("800"));
    EXPECT_TRUE(bIsKind0Code("3012"));
    EXPECT_TRUE(bIsKind1Code("6211"));
    EXPECT_TRUE(bIsKind4Code("7001"));
    EXPECT_TRUE(bIsKind5Code("9200"));
    EXPECT_TRUE(bIsKind6Code("8401"));
    EXPECT_FALSE(bIsKind2Code(nullptr));
}

class OldNameListTest : public DecodeTestRoot {
protected:
    // The list and the name tables are not members of the fixture; without these calls the next
    // test would start with this one's rows.
    void TearDown() override {
        vFreeOldNameList();
        vFreeNameTables();
        DecodeTestRoot::TearDown();
    }
    static void vWrite(const std::string& sPath, uint16_t wKey, const Names& names, bool bWide) {
        C_SectionFileWriter w;
        // An empty section in front puts the wanted one second, so the loader has to find it by
        // key and not by position.
        w.vAddSection(1, {0, 0});
        w.vAddSection(wKey, C_SectionFileWriter::aNameList(names, bWide));
        ASSERT_TRUE(w.bWrite(sPath));
    }
};

// Code, name, kind and code word, deliberately not in sorted order.
const Names kNames = {
    {"7777", "  台  積  ", 112, 0x0203},
    {"5555", "新 光 金", 112, 0x0101},
    {"ABC", "甲乙丙丁", 112, 0x0001},
    {"9999", "電子", 111, 0x0500},
};

TEST_F(OldNameListTest, LoadsONAME2SortedWithIndexes) {
    vWrite("ONAME2.STK", 7, kNames, true);
    ASSERT_TRUE(bLoadOldNameList());
    // The count covers the whole list: four, although only three of the names are of kind 112.
    EXPECT_EQ(iGetOldKindCount(112), 4);
    // Kind x 65536 + code word: the kind-111 item first.
    struct {
        int32_t iRow;
        const char* pszCode;
        const char* pszName;
    } const rows[] = {{0, "9999", "電  子"}, {1, "ABC", "甲乙丙丁"}, {2, "5555", "新光金"}, {3, "7777", "台  積"}};
    for (const auto& r : rows) {
        const T_OldNameItem* item = pGetOldNameItem(r.iRow);
        ASSERT_NE(item, nullptr);
        // The length is bounded by 7 because a code may fill its field without a terminating zero.
        EXPECT_EQ(std::string(item->szCode, strnlen(item->szCode, 7)), r.pszCode);
        EXPECT_STREQ(item->szName, r.pszName);
        EXPECT_EQ(iFindOldNameRowByCode(r.pszCode), r.iRow);
    }
    EXPECT_EQ(pGetOldNameItem(4), nullptr);
    EXPECT_EQ(pGetOldNameItem(-1), nullptr);
    EXPECT_EQ(iFindOldNameRowByCode("5555   "), 2);  // trailing blanks cut
    EXPECT_EQ(iFindOldNameRowByCode("555"), -1);
    EXPECT_EQ(iFindOldNameRowByCodeWord(0x0203), 3);
    EXPECT_EQ(iFindOldNameRowByCodeWord(0x0204), -1);

    // The kind-112 rows through the name-table queries.
    EXPECT_STREQ(pGetStockCodeByKindRow(112, 1), "ABC");
    EXPECT_EQ(sGetStockNameByKindRow(112, 2), "新光金");
    EXPECT_EQ(sGetStockNameByKindRow(112, 9), "");
    C_StockNameTable table;
    EXPECT_EQ(table.pGetOldRecord(112, 3), pGetOldNameItem(3));
    EXPECT_EQ(table.pGetOldRecord(0, 3), nullptr);

    vFreeOldNameList();
    EXPECT_EQ(iGetOldKindCount(112), 0);
    EXPECT_EQ(pGetOldNameItem(0), nullptr);
}

TEST_F(OldNameListTest, FallsBackToONAMEWhenONAME2IsUnusable) {
    vWrite("ONAME.STK", 4, {{"1234", "龍", 112, 9}, {"1235", "鳳", 112, 10}}, false);
    // Despite its name this is an intact image: the flipped copy is made from it, and it is put
    // back at the end to show that ONAME2 is preferred when usable.
    std::vector<uint8_t> bad;
    {
        C_SectionFileWriter w;
        w.vAddSection(7, C_SectionFileWriter::aNameList(kNames, true));
        bad = w.aImage();
    }
    std::vector<uint8_t> flipped = bad;
    flipped[200] ^= 1;
    // A header of zeros passes the CRC check, since CRC-16/ARC over zeros is 0; it fails for
    // having no section 7.
    std::vector<uint8_t> noSections(C_SectionFile::kHeaderSize, 0);
    std::vector<uint8_t> zeroCount = C_SectionFileWriter::aNameList({}, true);
    C_SectionFileWriter empty;
    empty.vAddSection(7, zeroCount);
    C_SectionFileWriter wrongKey;
    wrongKey.vAddSection(4, C_SectionFileWriter::aNameList(kNames, true));

    const std::vector<std::vector<uint8_t>> unusable = {flipped, noSections, empty.aImage(), wrongKey.aImage(), {1, 2}};
    // Each image is loaded over the list of the pass before, with no release between, and the two
    // rows of ONAME must come back each time.
    for (const auto& image : unusable) {
        vPutFile("ONAME2.STK", image);
        ASSERT_TRUE(bLoadOldNameList()) << image.size();
        EXPECT_EQ(iGetOldKindCount(112), 2);
        EXPECT_STREQ(pGetOldNameItem(1)->szName, "鳳");
    }
    vPutFile("ONAME2.STK", bad);
    ASSERT_TRUE(bLoadOldNameList());
    EXPECT_EQ(iGetOldKindCount(112), 4);

    // Neither file: false, the count keeps its value, the list is empty.
    std::filesystem::remove(sNative("ONAME2.STK"));
    std::filesystem::remove(sNative("ONAME.STK"));
    EXPECT_FALSE(bLoadOldNameList());
    // After a failed load the count no longer matches the list, so a caller must go by the return
    // value or a null item and not by the count.
    EXPECT_EQ(iGetOldKindCount(112), 4);
    EXPECT_EQ(pGetOldNameItem(0), nullptr);
}

TEST_F(OldNameListTest, ASectionShorterThanItsCountKeepsTheWholeRecords) {
    std::vector<uint8_t> payload = C_SectionFileWriter::aNameList(kNames, true);
    // The low byte of the record count. The 20 bytes added below are too few for a fifth record,
    // so the loader has to stop at the last whole one.
    payload[0] = 6;  // claims six records, holds four and a half
    payload.resize(payload.size() + 20, 0x41);
    C_SectionFileWriter w;
    w.vAddSection(7, payload);
    ASSERT_TRUE(w.bWrite("ONAME2.STK"));
    ASSERT_TRUE(bLoadOldNameList());
    EXPECT_EQ(iGetOldKindCount(112), 4);
}

}  // namespace
