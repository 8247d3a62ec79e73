// Compressed block streams over zlib and LZO.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "foundation/BlockHeader.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetStream.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/StreamAdapter.h"

namespace {

using namespace N_System::N_Compress;
using namespace N_System::N_IO;

// Built with push_back rather than from a string literal, so zero bytes and values above 0x7F go
// in as they stand.
std::string sBytes(std::initializer_list<int> l) {
    std::string s;
    for (int b : l) s.push_back(static_cast<char>(b));
    return s;
}

// Bytes that a compressor cannot shrink. The fixed seed gives the same bytes on each run, so a
// failure can be repeated.
std::string sRandom(size_t n, unsigned uSeed) {
    std::mt19937 gen(uSeed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(gen());
    return s;
}

// Text that compresses well. The 16 characters are walked in steps of 7, and i / 13 shifts the
// walk by one every 13 bytes: i = 1 gives index 7, i = 13 gives (91 + 1) % 16 = 12. The text
// repeats after 208 bytes.
std::string sPatterned(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>("0123456789 tick,"[(i * 7 + i / 13) % 16]);
    return s;
}

// The records of a written stream: each block's compressed length and the
// number of stream bytes it holds.
template <typename T_Compresser>
std::vector<std::pair<int, int>> vRecords(const std::string& s) {
    std::vector<std::pair<int, int>> v;
    T_Compresser c;
    size_t i = 0;
    // One or two stray bytes after the last record end the loop with i short of the size, which
    // the check after the loop reports.
    while (i + 3 <= s.size()) {
        const int iLength = iDecodeBlockHeader(reinterpret_cast<const uint8_t*>(s.data() + i));
        EXPECT_GE(iLength, 1);
        EXPECT_LE(iLength, 4095);
        i += 3;
        // ASSERT_ macros need a function that returns void, so this one records the failure and
        // leaves the loop before reading past the string.
        if (i + iLength > s.size()) {
            ADD_FAILURE() << "record runs past the end";
            break;
        }
        v.emplace_back(iLength, c.iDecompress(s.data() + i, iLength, 4095));
        i += iLength;
    }
    EXPECT_EQ(i, s.size());
    return v;
}

// Ties a writer to the reader of the same format, since a typed test takes a single type
// parameter.
template <typename T_Out, typename T_In>
struct T_Kind {
    using Out = T_Out;
    using In = T_In;
};

template <typename T>
class BlockStream : public ::testing::Test {};
using Kinds = ::testing::Types<T_Kind<C_ZlibOutStream, C_ZlibInStream>, T_Kind<C_LzoOutStream, C_LzoInStream>>;
struct T_KindName {
    template <typename T>
    static std::string GetName(int i) {
        // The index follows the order of Kinds: a kind added or moved there needs its name changed
        // here.
        return i == 0 ? "Zlib" : "Lzo";
    }
};
TYPED_TEST_SUITE(BlockStream, Kinds, T_KindName);

// Takes the compressor type from the stream's own buffer, so the tests unpack with what the writer
// used. Nothing is constructed; the reference is stripped so that the result can be declared as an
// object.
template <typename T_Stream>
using T_CompresserOf = std::remove_reference_t<decltype(std::declval<T_Stream&>().rBuffer().rCompresser())>;

// The fixed bytes pin the format itself. A round trip alone would still pass if encoder and
// decoder changed together.
TEST(BlockHeader, FourGivenLengths) {
    struct Case {
        int iLength;
        uint8_t a[3];
    } cases[] = {{1, {0x28, 0x2C, 0x70}}, {291, {0x68, 0xAC, 0xF0}}, {1000, {0xE8, 0xAF, 0x32}}, {4095, {0xEB, 0xEF, 0xF3}}};
    for (const auto& c : cases) {
        uint8_t a[3];
        vEncodeBlockHeader(c.iLength, a);
        EXPECT_EQ(a[0], c.a[0]) << c.iLength;
        EXPECT_EQ(a[1], c.a[1]) << c.iLength;
        EXPECT_EQ(a[2], c.a[2]) << c.iLength;
        EXPECT_EQ(iDecodeBlockHeader(c.a), c.iLength);
    }
    // All 4096 values of 12 bits, with 0 among them, although a reader takes a length of 0 as the
    // end. ASSERT stops at the first mismatch instead of reporting thousands.
    for (int i = 0; i <= 4095; ++i) {
        uint8_t a[3];
        vEncodeBlockHeader(i, a);
        ASSERT_EQ(iDecodeBlockHeader(a), i);
    }
}

TYPED_TEST(BlockStream, RecordsAppearOnlyOnAFullBufferOrAFlush) {
    using T_C = T_CompresserOf<typename TypeParam::Out>;
    std::stringstream target;
    typename TypeParam::Out out(target);
    out.flush();
    EXPECT_EQ(target.str(), "");  // nothing held: nothing written

    const std::string s = sPatterned(10000);
    out.write(s.data(), 4094);
    EXPECT_EQ(target.str(), "");
    // A block holds at most 4094 stream bytes, so this byte pushes the first 4094 out and stays
    // held itself.
    out.put(s[4094]);  // the 4095th byte sends the first block
    EXPECT_EQ(vRecords<T_C>(target.str()).size(), 1u);
    out.write(s.data() + 4095, 10000 - 4095);
    out.flush();
    // The second flush finds nothing held and must add no record: 10000 bytes make 4094 + 4094 +
    // 1812, three records.
    out.flush();
    EXPECT_TRUE(out.good());
    const auto v = vRecords<T_C>(target.str());
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].second, 4094);
    EXPECT_EQ(v[1].second, 4094);
    EXPECT_EQ(v[2].second, 1812);

    // str() copied the target without moving its read position, so the reader still starts at the
    // first record.
    typename TypeParam::In in(target);
    std::string sBack((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(sBack, s);
}

// Random data does not shrink: the writer splits such a block so that no
// header needs more than 12 bits, and the data read back are equal.
TYPED_TEST(BlockStream, IncompressibleBlocksAreSplitIntoRecordsThatFit) {
    using T_C = T_CompresserOf<typename TypeParam::Out>;
    std::stringstream target;
    typename TypeParam::Out out(target);
    const std::string s = sRandom(3 * 4094 + 17, 7);
    out.write(s.data(), static_cast<std::streamsize>(s.size()));
    out.flush();
    ASSERT_TRUE(out.good());
    const auto v = vRecords<T_C>(target.str());
    // Unsplit, the 12299 bytes would make four records, three full ones and one of 17 bytes. A
    // fifth shows that a block was split.
    EXPECT_GT(v.size(), 4u);
    int iTotal = 0;
    for (const auto& r : v) iTotal += r.second;
    EXPECT_EQ(iTotal, static_cast<int>(s.size()));

    typename TypeParam::In in(target);
    std::string sBack((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(sBack, s);
}

TYPED_TEST(BlockStream, DestroyingWithoutFlushLeavesHeldBytesUnwritten) {
    std::stringstream target;
    {
        // The inner scope runs the writer's destructor before the target is checked.
        typename TypeParam::Out out(target);
        out << "held only";
    }
    EXPECT_EQ(target.str(), "");
}

TYPED_TEST(BlockStream, DataSetRoundTripsThroughTheStream) {
    C_DataSet ds;
    ds.vSetName("SETTING");
    C_DataSetTableRef ref(ds.pTable("畫面"));
    ref.bAddStringColumn("名稱", "");
    ref.bAddBinaryColumn("Data");
    ref.bAddInt32Column("n");
    C_DataSetRow row = ds.pTable("畫面")->tBegin();
    for (int i = 0; i < 500; ++i) {
        row.vAppendRow();
        row.tGetCell("名稱").vSetString("報價" + std::to_string(i));
        row.tGetCell("n").vSetInt32(i * i);
        // Lengths run from 0 to 39, so every 40th row holds an empty blob.
        const std::string sBlob = sRandom(i % 40, i);
        row.tGetCell("Data").vSetBinary(sBlob.data(), static_cast<int>(sBlob.size()));
    }
    std::stringstream target;
    typename TypeParam::Out out(target);
    ds.vWrite(out);
    // The tail of the data set is still held in the buffer; without this flush the reader would
    // miss it.
    out.flush();
    ASSERT_TRUE(out.good());

    C_DataSet back;
    typename TypeParam::In in(target);
    back.vRead(in);
    EXPECT_TRUE(in.good());
    // The two sets are compared through their saved bytes, which covers names, columns and cells
    // in one step.
    std::vector<uint8_t> a, b;
    vSaveDataSetToBuffer(a, ds);
    vSaveDataSetToBuffer(b, back);
    EXPECT_EQ(a, b);
}

// Hand-made sources around one valid record of the stream text "abc".
TYPED_TEST(BlockStream, ReaderSkipsJunkAndEndsOnBadRecords) {
    std::stringstream one;
    {
        typename TypeParam::Out out(one);
        out << "abc";
        out.flush();
    }
    const std::string sRecord = one.str();
    // The block without its three header bytes, used to build a body of the right length that
    // cannot be unpacked.
    const std::string sBlock = sRecord.substr(3);
    struct Case {
        const char* pszWhat;
        std::string sSource;
        std::string sExpect;
    } cases[] = {
        {"leading junk", sBytes({0x00, 0xFF, 0x01}) + sRecord, "abc"},
        {"restart at the second first byte", sBytes({0x28}) + sRecord, "abc"},
        {"broken third byte", sBytes({0x28, 0x2C, 0x00}) + sRecord, "abc"},
        {"length 0 ends the stream", sBytes({0x28, 0x2C, 0x30}) + sRecord, ""},
        {"no header at all", sBytes({0x00, 0x01, 0x02, 0x03}), ""},
        {"short block", sRecord.substr(0, sRecord.size() - 1), ""},
        {"block that does not unpack", sRecord.substr(0, 3) + std::string(sBlock.size(), '\x55'), ""},
        {"two records", sRecord + sRecord, "abcabc"},
    };
    for (const auto& c : cases) {
        std::istringstream src(c.sSource);
        typename TypeParam::In in(src);
        std::string sBack((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(sBack, c.sExpect) << c.pszWhat;
    }
    // The first 0x28 is followed by another instead of 0x2C, so the search must restart at the
    // second and find 28 2C 70, length 1. The next call meets the end of the source.
    std::istringstream src(sBytes({0x00, 0x28, 0x28, 0x2C, 0x70}));
    C_InStreamBufAdapter<T_CompresserOf<typename TypeParam::Out>> buf(src.rdbuf());
    EXPECT_EQ(buf.iReadBlockHeader(), 1);
    EXPECT_EQ(buf.iReadBlockHeader(), kNoBlockHeader);
}

// A small block that unpacks to more than a block may hold ends the stream.
TYPED_TEST(BlockStream, OversizedBlockEndsTheStream) {
    using T_C = T_CompresserOf<typename TypeParam::Out>;
    T_C c;
    const std::string sZeros(20000, '\0');
    const int n = c.iCompress(sZeros.data(), static_cast<int>(sZeros.size()));
    // The premise of the test: the packed block must fit a valid header, so that the unpacked size
    // of 20000 is the one thing wrong with it.
    ASSERT_GT(n, 0);
    ASSERT_LE(n, 4095);
    uint8_t aHeader[3];
    vEncodeBlockHeader(n, aHeader);
    std::string sSource(reinterpret_cast<char*>(aHeader), 3);
    sSource.append(reinterpret_cast<const char*>(c.rOutput().data()), n);
    std::istringstream src(sSource);
    typename TypeParam::In in(src);
    EXPECT_EQ(in.get(), std::char_traits<char>::eof());
    EXPECT_TRUE(in.eof());
}

TEST(BlockStreamMismatch, LzoStreamReadWithTheZlibReaderEndsAtTheFirstBlock) {
    std::stringstream target;
    C_LzoOutStream out(target);
    // 6000 bytes make two records. Both formats share the header, so the zlib reader finds the
    // first block, fails to unpack it and must not go on to the second.
    const std::string s = sPatterned(6000);
    out << s;
    out.flush();
    C_ZlibInStream in(target);
    std::string sBack((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(sBack, "");
}

// Stands in for a compressor whose library fails.
struct C_FailingCompresser {
    // Static because the adapters construct their compressor themselves, leaving the test no
    // object to set.
    static inline bool s_bValid = true;
    bool bIsValid() const { return s_bValid; }
    // Claims success at start-up but yields no bytes, which the adapters must treat as a failure.
    int iCompress(const void*, int) { return 0; }
    int iDecompress(const void*, int, int) { return 0; }
    const std::vector<uint8_t>& rOutput() const { return m_v; }
    std::vector<uint8_t> m_v;
};

TEST(BlockStreamFailure, FailedOrMissingCompressionSetsTheBadFlag) {
    for (bool bValid : {true, false}) {
        C_FailingCompresser::s_bValid = bValid;
        std::stringstream target;
        C_OutStreamAdapter<C_OutStreamBufAdapter<C_FailingCompresser>> out(target);
        C_DataSet ds;
        ds.pTable("T");
        ds.vWrite(out);
        // The few bytes written do not fill a block, so the compressor has not been asked yet.
        EXPECT_TRUE(out.good()) << bValid;  // still held
        out.flush();
        EXPECT_TRUE(out.bad()) << bValid;
        // No header may go out ahead of a block that could not be made.
        EXPECT_EQ(target.str(), "") << bValid;

        // A valid header of length 1 with its one block byte, so the reader gets as far as the
        // failing compressor.
        std::istringstream src(sBytes({0x28, 0x2C, 0x70, 0x00}));
        C_InStreamAdapter<C_InStreamBufAdapter<C_FailingCompresser>> in(src);
        EXPECT_EQ(in.get(), std::char_traits<char>::eof());
    }
    // The flag is shared by all objects of the type, so it goes back to its default for the tests
    // that follow.
    C_FailingCompresser::s_bValid = true;
}

TEST(BlockStreamFailure, FullBufferThatCannotBeCompressedFailsTheWrite) {
    std::stringstream target;
    C_OutStreamAdapter<C_OutStreamBufAdapter<C_FailingCompresser>> out(target);
    // More than the 4094 bytes a block holds, so write() itself must compress and fails without a
    // flush.
    const std::string s(5000, 'x');
    out.write(s.data(), static_cast<std::streamsize>(s.size()));
    EXPECT_TRUE(out.bad());
}

// A target that takes nothing: the flush reports it.
class C_RefusingBuf : public std::streambuf {
protected:
    // The buffer has no put area, so written characters end up here and are refused.
    int_type overflow(int_type) override { return traits_type::eof(); }
};

TEST(BlockStreamFailure, TargetThatRefusesBytesSetsTheBadFlag) {
    C_RefusingBuf refusing;
    C_ZlibOutStream out(&refusing);
    out << "lost";
    // "lost" fits in the buffer, so the target is first met here.
    out.flush();
    EXPECT_TRUE(out.bad());
}

}  // namespace
