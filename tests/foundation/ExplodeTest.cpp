/*
 * Checks the decompressor at two levels: iExplode, fed from memory through a read and a write
 * callback, and W_PAK::bExplodeInPlace, which works on files in a temporary data root. The result
 * codes tell a bad header from a stream that breaks off, and the file tests fix what remains on
 * disk.
 */
#include "foundation/Explode.h"
#include "platform/WinPath.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

int iRun(const std::vector<unsigned char>& in, std::string& out, unsigned uChunk = 2048) {
    size_t pos = 0;
    std::vector<unsigned char> work(kExplodeWorkSize);
    out.clear();
    return iExplode(
        [&](unsigned char* p, unsigned n) {
            unsigned k = static_cast<unsigned>(std::min<size_t>({n, uChunk, in.size() - pos}));
            if (k) std::memcpy(p, in.data() + pos, k);  // an empty input has no data() to copy from
            // Once the input is used up the callback returns 0, which is how the decoder learns
            // that there is no more. uChunk limits each read, so a test can force refills at any
            // byte.
            pos += k;
            return k;
        },
        [&](const unsigned char* p, unsigned n) { out.append(reinterpret_cast<const char*>(p), n); }, work.data());
}

// The worked example of the format: plain literals, 1024-byte dictionary.
const std::vector<unsigned char> kExample = {0x00, 0x04, 0x82, 0x24, 0x25, 0x8f, 0x80, 0x7f};

TEST(ExplodeTest, WorkedExampleDecodes) {
    std::string out;
    EXPECT_EQ(EXPLODE_OK, iRun(kExample, out));
    EXPECT_EQ("AIAIAIAIAIAIA", out);
    // Byte by byte reads change nothing.
    EXPECT_EQ(EXPLODE_OK, iRun(kExample, out, 1));
    EXPECT_EQ("AIAIAIAIAIAIA", out);
}

TEST(ExplodeTest, HeaderAndDamageResults) {
    struct { std::vector<unsigned char> vIn; int iResult; } cases[] = {
        {{0x00, 0x07, 0x82, 0x24, 0x25}, EXPLODE_BAD_DICTIONARY},
        {{0x00, 0x03, 0x82, 0x24, 0x25}, EXPLODE_BAD_DICTIONARY},
        {{0x02, 0x06, 0x82, 0x24, 0x25}, EXPLODE_BAD_LITERAL_MODE},
        {{0x00, 0x06, 0x82, 0x24}, EXPLODE_BAD_DATA},
        {{0x00, 0x04, 0x82, 0x24, 0x25, 0x8f}, EXPLODE_ABORTED},  // cut before the end code
        {{}, EXPLODE_ABORTED},
        // A copy reaching before the first byte of output.
        {{0x00, 0x04, 0xff, 0xff, 0xff, 0xff, 0xff}, EXPLODE_ABORTED},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(c.iResult, iRun(c.vIn, out)) << c.vIn.size();
    }
}

class ExplodeFileTest : public C_TempDataRoot {
protected:
    void vWriteBytes(const char* name, const std::vector<unsigned char>& v) {
        vWrite(name, std::string(v.begin(), v.end()));
    }
};

TEST_F(ExplodeFileTest, InPlaceReplacesTheFileAndLeavesNoTemp) {
    vWriteBytes("A.PSQ", kExample);
    // A read-only leftover from an earlier run is replaced.
    vWriteBytes("TEMP.CPR", {1, 2, 3});
    ::chmod(sAt("TEMP.CPR").c_str(), 0444);
    ASSERT_TRUE(W_PAK::bExplodeInPlace("A.PSQ"));
    EXPECT_EQ("AIAIAIAIAIAIA", sRead("A.PSQ"));
    EXPECT_FALSE(bExists("TEMP.CPR"));
}

TEST_F(ExplodeFileTest, DamagedStreamLeavesNoOutputAndKeepsTheData) {
    vWriteBytes("B.PSQ", {0x00, 0x04, 0x82, 0x24, 0x25, 0x8f});
    EXPECT_FALSE(W_PAK::bExplodeInPlace("B.PSQ"));
    EXPECT_FALSE(bExists("B.PSQ"));
    // The compressed bytes now sit in TEMP.CPR, so a failed run loses no data although B.PSQ is
    // gone. As the test above shows, a later run replaces that file.
    EXPECT_EQ(6u, sRead("TEMP.CPR").size());
}

}  // namespace
