/*
 * Checks how a list of records is saved to a file and read back, down to single bytes. A file is a
 * 4-byte total length, a 4-byte tag length, the tag, and then the records, each behind a length of
 * one to four bytes. The tests build such images by hand with the small byte helpers, or let
 * bWrite make them from a W_DataLink, and compare the bytes or the list that bRead fills. They
 * also fix what a failure leaves behind, in the list and in the folder.
 */
#include "foundation/DyTableDataFileIO.h"

#include "support/TableTestRoot.h"
#include "foundation/DataLink.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Copies the number in machine order. The expected files have the low byte first, so the helper
// matches them on a little-endian machine.
Bytes vInt32(int32_t v) {
    Bytes b(4);
    std::memcpy(b.data(), &v, 4);
    return b;
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes vText(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A file image with the correct total length in front.
Bytes vImage(int32_t iTagLength, const Bytes& tagAndRecords) {
    // The total counts its own four bytes: a 5-byte tag with 4 bytes of records gives 4 + 4 + 5 +
    // 4 = 17.
    Bytes body = vInt32(iTagLength) + tagAndRecords;
    return vInt32(static_cast<int32_t>(body.size() + 4)) + body;
}

std::vector<Bytes> vRecords(const W_DataLink& link) {
    std::vector<Bytes> out;
    // New nodes go in at the head, so the walk from the tail through pPrev gives the records in
    // the order of their insertion.
    for (W_DataNode* n = link.pTail(); n; n = n->pPrev) out.emplace_back(n->pBlock, n->pBlock + n->iLength);
    return out;
}

class DtdfFileTest : public TableTestRoot {};

}  // namespace

TEST(DynamicLong, EncodesLengthsInOneToFourBytes) {
    struct Case {
        uint32_t value;
        Bytes bytes;
    };
    // The top two bits of the first byte say how many bytes follow, and its low six bits are the
    // highest bits of the value. The following bytes hold the rest, lowest byte first: 300 is
    // 0x12C, so 0x41 carries the 1 and 0x2C follows, while 16384 is 0x4000 and becomes 0x80, 0x00,
    // 0x40. The cases sit on both sides of each step, at 6, 14, 22 and 30 bits.
    const std::vector<Case> cases = {
        {0, {0x00}},
        {63, {0x3F}},
        {64, {0x40, 0x40}},
        {300, {0x41, 0x2C}},
        {16383, {0x7F, 0xFF}},
        {16384, {0x80, 0x00, 0x40}},
        {4194303, {0xBF, 0xFF, 0xFF}},
        {4194304, {0xC0, 0x00, 0x00, 0x40}},
        {0x3FFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const auto& c : cases) {
        uint8_t out[4] = {0xAA, 0xAA, 0xAA, 0xAA};
        ASSERT_TRUE(vEncodeDynamicLong(c.value, out)) << c.value;
        int n = iDynamicLongSize(out[0]);
        EXPECT_EQ(Bytes(out, out + n), c.bytes) << c.value;
        EXPECT_EQ(iDecodeDynamicLong(out), static_cast<int32_t>(c.value)) << c.value;
        W_DynamicLong dl;
        ASSERT_TRUE(dl.bSet(c.value));
        EXPECT_EQ(dl.iSize(), static_cast<int>(c.bytes.size()));
        EXPECT_EQ(dl.iValue(), static_cast<int32_t>(c.value));
    }
}

TEST(DynamicLong, RefusesValuesAboveThirtyBits) {
    uint8_t out[4] = {0x11, 0x22, 0x33, 0x44};
    EXPECT_FALSE(vEncodeDynamicLong(0x40000000u, out));
    EXPECT_FALSE(vEncodeDynamicLong(0xFFFFFFFFu, out));
    // A refused value must leave the buffer alone, at least in its first byte.
    EXPECT_EQ(out[0], 0x11);
}

TEST_F(DtdfFileTest, EmptyTableWritesThirteenBytes) {
    W_DataLink list;
    ASSERT_TRUE(W_DyTableDataFileIO::bWrite("EMPTY.DAT", list));
    // 13 is 4 + 4 + 5: the default tag counts its closing zero byte, so its length is 5 and not 4.
    EXPECT_EQ(vFile("EMPTY.DAT"), (Bytes{0x0D, 0, 0, 0, 5, 0, 0, 0, 'D', 'T', 'D', 'F', 0}));
    W_DataLink back;
    EXPECT_TRUE(W_DyTableDataFileIO::bRead("EMPTY.DAT", back));
    EXPECT_EQ(back.iCount(), 0);
    EXPECT_EQ(vEntries(), std::vector<std::string>{"EMPTY.DAT"});  // no temporary left
}

TEST_F(DtdfFileTest, RoundTripKeepsTheWrittenOrderAndSkipsEmptyRecords) {
    W_DataLink list;
    std::vector<Bytes> written = {Bytes(10, 'a'), Bytes(64, 'b'), Bytes(300, 'c'), Bytes(1, 'd'),
                                  Bytes(20000, 'e')};
    for (const auto& r : written) ASSERT_TRUE(list.bInsertCopy(r.data(), static_cast<int32_t>(r.size())));
    // A node without bytes is skipped.
    uint8_t* hollow = W_DataLink::pAllocBlock(4);
    ASSERT_TRUE(list.bInsert(hollow, 4));
    // The block really has 4 bytes; only the node's length is falsified for the save, and it is
    // put back afterwards.
    list.pHead()->iLength = -1;
    ASSERT_TRUE(W_DyTableDataFileIO::bWrite("SUB\\T.DAT", list, "Fut_OCT.dat"));
    list.pHead()->iLength = 4;

    Bytes file = vFile("SUB/T.DAT");
    ASSERT_GE(file.size(), 20u);
    int32_t total;
    std::memcpy(&total, file.data(), 4);
    EXPECT_EQ(total, static_cast<int32_t>(file.size()));
    // Tag, then the 10-byte record with its one-byte length.
    const Bytes front = vInt32(12) + vText("Fut_OCT.dat") + Bytes{0, 10} + Bytes(4, 'a');
    EXPECT_EQ(Bytes(file.begin() + 4, file.begin() + 4 + front.size()), front);
    // Tag of 11 letters plus zero byte, then each record with its own length bytes: 10 and 1 need
    // one, 64 and 300 need two, 20000 needs three. The hollow node adds nothing, not even a zero
    // length.
    EXPECT_EQ(file.size(), 4 + 4 + 12u + (1 + 10) + (2 + 64) + (2 + 300) + (1 + 1) + (3 + 20000));

    W_DataLink back;
    // Written as SUB\T.DAT and read in lower case: both spellings must lead to the same file.
    ASSERT_TRUE(W_DyTableDataFileIO::bRead("sub\\t.dat", back, "Fut_OCT.dat"));
    EXPECT_EQ(vRecords(back), written);
}

TEST_F(DtdfFileTest, AnImageInMemoryIsTheFileASaveWrites) {
    const std::vector<Bytes> written = {Bytes(10, 'a'), Bytes(300, 'c'), Bytes(1, 'd')};
    W_DataLink list;
    for (const auto& r : written) ASSERT_TRUE(list.bInsertCopy(r.data(), static_cast<int32_t>(r.size())));
    ASSERT_TRUE(W_DyTableDataFileIO::bWrite("I.DAT", list, "Fut_OCT.dat"));
    EXPECT_EQ(W_DyTableDataFileIO::vImage(written, "Fut_OCT.dat"), vFile("I.DAT"));
    const Bytes v = W_DyTableDataFileIO::vImage(written);
    W_DataLink back;
    // A null tag stands for the default one, which vImage used here because it was given none.
    ASSERT_TRUE(W_DyTableDataFileIO::bParse(v.data(), static_cast<int64_t>(v.size()), back, nullptr, 0));
    EXPECT_EQ(vRecords(back), written);
}

TEST_F(DtdfFileTest, MinimumRecordSizePadsWithZeroBytes) {
    W_DataLink list;
    Bytes ten(10, 0x7A), fifty(50, 0x5B);
    ASSERT_TRUE(list.bInsertCopy(fifty.data(), 50));
    ASSERT_TRUE(list.bInsertCopy(ten.data(), 10));
    ASSERT_TRUE(W_DyTableDataFileIO::bWrite("PAD.DAT", list));
    W_DataLink back;
    ASSERT_TRUE(W_DyTableDataFileIO::bRead("PAD.DAT", back, nullptr, 40));
    auto recs = vRecords(back);
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0], fifty);
    // The buffer held the longer record before: its bytes must not show.
    EXPECT_EQ(recs[1], Bytes(10, 0x7A) + Bytes(30, 0));
}

TEST_F(DtdfFileTest, DamagedFilesAreRefused) {
    const Bytes tag = vText("DTDF") + Bytes{0};
    const Bytes rec = Bytes{3, 'x', 'y', 'z'};
    struct Case {
        const char* what;
        Bytes file;
    };
    // The good file is 17 bytes long, so changing the low byte of its total by one gives 16 or 18
    // with no carry.
    Bytes good = vImage(5, tag + rec);
    Bytes shortTotal = good;
    shortTotal[0] -= 1;
    Bytes longTotal = good;
    longTotal[0] += 1;
    // Apart from the first three, the cases go through vImage and so have a correct total; each
    // can fail only for the damage it names. In the last one 0xC0 announces a length of four
    // bytes, of which two are there.
    const std::vector<Case> cases = {
        {"total one less than the file", shortTotal},
        {"total one more than the file", longTotal},
        {"shorter than the two lengths", Bytes{7, 0, 0, 0, 5, 0, 0}},
        {"wrong tag", vImage(5, vText("DTDX") + Bytes{0} + rec)},
        {"tag is a prefix", vImage(4, vText("DTD") + Bytes{0} + rec)},
        {"tag without its zero byte", vImage(5, vText("DTDFx") + rec)},
        {"tag length zero", vImage(0, tag + rec)},
        {"tag length negative", vImage(-8, tag + rec)},
        {"tag length beyond the file", vImage(1000, tag + rec)},
        {"tag length one past the file", vImage(static_cast<int32_t>(tag.size() + rec.size() + 1), tag + rec)},
        {"record length beyond the file", vImage(5, tag + Bytes{0x3F, 'x'})},
        {"huge record length", vImage(5, tag + Bytes{0xFF, 0xFF, 0xFF, 0xFF, 'x'})},
        {"length bytes cut by the end", vImage(5, tag + Bytes{0xC0, 0x01})},
    };
    for (const auto& c : cases) {
        vPutFile("BAD.DAT", c.file);
        W_DataLink list;
        EXPECT_FALSE(W_DyTableDataFileIO::bRead("BAD.DAT", list)) << c.what;
        EXPECT_EQ(list.iCount(), 0) << c.what;
    }
    vPutFile("BAD.DAT", good);
    W_DataLink list;
    EXPECT_TRUE(W_DyTableDataFileIO::bRead("BAD.DAT", list));
    EXPECT_EQ(vRecords(list), std::vector<Bytes>{vText("xyz")});
}

TEST_F(DtdfFileTest, ACutRecordKeepsTheRecordsBeforeIt) {
    const Bytes tag = vText("DTDF") + Bytes{0};
    // One record "ab", then a record of length zero, then a length of 5 with only two bytes behind
    // it. The zero length adds no node, and the cut record makes the read fail without undoing
    // "ab". After a false return the list may therefore hold records.
    vPutFile("CUT.DAT", vImage(5, tag + Bytes{2, 'a', 'b', 0, 5, 'c', 'd'}));
    W_DataLink list;
    EXPECT_FALSE(W_DyTableDataFileIO::bRead("CUT.DAT", list));
    EXPECT_EQ(vRecords(list), std::vector<Bytes>{vText("ab")});
}

TEST_F(DtdfFileTest, ReadingAMissingFileFails) {
    W_DataLink list;
    EXPECT_FALSE(W_DyTableDataFileIO::bRead("NONE.DAT", list));
}

TEST_F(DtdfFileTest, AFailedSaveKeepsTheOldFile) {
    W_DataLink list;
    ASSERT_TRUE(list.bInsertCopy("old", 0));
    ASSERT_TRUE(W_DyTableDataFileIO::bWrite("KEEP.DAT", list));
    Bytes before = vFile("KEEP.DAT");
    // A record the length form cannot carry: the block is never read.
    ASSERT_TRUE(list.bInsert(W_DataLink::pAllocBlock(8), 0x40000000));
    EXPECT_FALSE(W_DyTableDataFileIO::bWrite("KEEP.DAT", list));
    EXPECT_EQ(vFile("KEEP.DAT"), before);
    EXPECT_EQ(vEntries(), std::vector<std::string>{"KEEP.DAT"});
    list.pHead()->iLength = 8;
}

TEST_F(DtdfFileTest, ASaveOverAFolderFailsAndLeavesNothingBehind) {
    // A folder under the target name blocks the save at its destination. The single entry left
    // shows that no temporary file stays behind.
    std::filesystem::create_directory(sNative("DIR.DAT"));
    W_DataLink list;
    ASSERT_TRUE(list.bInsertCopy("x", 0));
    EXPECT_FALSE(W_DyTableDataFileIO::bWrite("DIR.DAT", list));
    EXPECT_EQ(vEntries(), std::vector<std::string>{"DIR.DAT"});
}
