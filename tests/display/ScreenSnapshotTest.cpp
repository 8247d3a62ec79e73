// Print Screen snapshots: the 4-bit bitmap's layout and palette, the file
// names of a day, the JPEG read back through libjpeg, and the failure that
// must not lose the picture.
#include "foundation/KeyCode.h"
#include "display/ScreenSnapshot.h"
#include "support/ScreenFixture.h"
#include "SurfaceTestUtil.h"

#include <jpeglib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Drives the Print Screen path from single bitmap bytes up to the key press. The bitmap tests
// check header fields and pixel bytes at fixed offsets, with dw joining four bytes into a number.
// The SnapshotTest cases save a started screen and look for the result under m_root; one of them
// decodes the JPEG into a T_Jpeg through bReadJpeg and compares single pixels with bNear. The
// expected file names hold only because SetUp pins the date.
struct T_Jpeg {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* p(int x, int y) const { return &rgb[size_t((y * w + x) * 3)]; }
};

// False means only that the file could not be opened; a fatal decoding error goes to libjpeg's
// standard handler, which ends the process.
bool bReadJpeg(const fs::path& path, T_Jpeg& j) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    jpeg_decompress_struct d;
    jpeg_error_mgr e;
    d.err = jpeg_std_error(&e);
    jpeg_create_decompress(&d);
    jpeg_stdio_src(&d, f);
    jpeg_read_header(&d, TRUE);
    // Has to stand between reading the header, which sets the default, and starting decompression,
    // which fixes the output format. The three bytes per pixel in rgb depend on it.
    d.out_color_space = JCS_RGB;
    jpeg_start_decompress(&d);
    j.w = int(d.output_width);
    j.h = int(d.output_height);
    j.rgb.resize(size_t(j.w * j.h * 3));
    while (d.output_scanline < d.output_height) {
        // jpeg_read_scanlines advances output_scanline, so the target row is worked out anew each
        // time round.
        JSAMPROW row = &j.rgb[size_t(d.output_scanline) * size_t(j.w) * 3];
        jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    std::fclose(f);
    return true;
}

std::vector<uint8_t> vReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}
uint32_t dw(const std::vector<uint8_t>& v, size_t at) {
    // Lowest byte first. The top byte is widened to unsigned before the shift, because 0x80 or
    // more shifted by 24 would run into the sign bit of int.
    return v[at] | (v[at + 1] << 8) | (v[at + 2] << 16) | (uint32_t(v[at + 3]) << 24);
}

bool bNear(const uint8_t* rgb, int r, int g, int b) {
    // JPEG is lossy, so exact colours cannot be expected: for 0x99 (153) the values 130 to 176
    // pass.
    return std::abs(rgb[0] - r) < 24 && std::abs(rgb[1] - g) < 24 && std::abs(rgb[2] - b) < 24;
}

TEST(ScreenBitmapTest, RowBytesHoldTwoPixelsAByteInWholeWords) {
    struct Case { int width, bytes; };
    for (Case c : {Case{1023, 512}, Case{1024, 512}, Case{1, 4}, Case{8, 4}, Case{9, 8}, Case{1025, 516}}) {
        // The constructor takes the last column and row, not a size. At 4 bits a pixel, 1023
        // pixels need 511.5 bytes and get 512; 1025 need 512.5 and go up to the next multiple of
        // four, 516.
        C_ScreenBitmap b(nullptr, "x.bmp", c.width - 1, 0);
        EXPECT_EQ(b.iRowBytes(), c.bytes) << c.width;
    }
}

TEST(ScreenBitmapTest, HeadersCountThePaletteAndCarryThePaperPalette) {
    C_ScreenBitmap b(nullptr, "x.bmp", 1022, 2);
    const std::vector<uint8_t> h = b.vHeaders();
    ASSERT_EQ(h.size(), 118u);
    EXPECT_EQ(h[0], 'B');
    EXPECT_EQ(h[1], 'M');
    // 118 is 14 bytes of file header, 40 of info header and 16 palette entries of 4 bytes; three
    // rows of 512 bytes follow.
    EXPECT_EQ(dw(h, 2), 118u + 512u * 3u);
    EXPECT_EQ(dw(h, 10), 118u);
    EXPECT_EQ(dw(h, 14), 40u);
    EXPECT_EQ(dw(h, 18), 1023u);
    EXPECT_EQ(dw(h, 22), 3u);
    EXPECT_EQ(h[26] | (h[27] << 8), 1);
    EXPECT_EQ(h[28] | (h[29] << 8), 4);
    EXPECT_EQ(dw(h, 30), 0u);
    // Integer division makes the order of the steps matter: 639375 / 127 gives 5034 here, and 7500
    // / 381 gives 19 for the height.
    EXPECT_EQ(dw(h, 38), (1023u * 2500u / 4u) / 127u);
    EXPECT_EQ(dw(h, 42), 3u * 2500u / 381u);
    EXPECT_EQ(dw(h, 46), 16u);
    // Index 0 (black on screen) is white, 14 (yellow) dark blue: B G R 0.
    EXPECT_EQ(dw(h, 54), 0x00ffffffu);
    EXPECT_EQ(dw(h, 54 + 4 * 14), 0x00000099u);
    EXPECT_EQ(dw(h, 54 + 4 * 15), 0u);
}

TEST(ScreenBitmapTest, RowsAreStoredBottomUpHighHalfFirst) {
    auto s = pMakeScreen(3, 2);
    ASSERT_NE(s, nullptr);
    const fs::path dir = fs::temp_directory_path() / ("tq_bmp_" + std::to_string(getpid()));
    fs::create_directories(dir);
    s->m_vOffScreen.assign(s->m_vOffScreen.size(), 0);
    // Top row: 1 2 3; bottom row: 14 0 15.
    const int idx[2][3] = {{1, 2, 3}, {14, 0, 15}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const uint32_t v = s->m_adwPalettePixel[idx[y][x]];
            // Rows are m_nPitch bytes apart, which need not equal width times 4.
            std::memcpy(s->m_vOffScreen.data() + y * s->m_nPitch + x * 4, &v, 4);
        }
    const std::string name = (dir / "t.bmp").string();
    C_ScreenBitmap b(s.get(), name, 2, 1);
    ASSERT_TRUE(b.bWrite());
    const std::vector<uint8_t> v = vReadFile(name);
    ASSERT_EQ(v.size(), 118u + 4u * 2u);
    // The bottom row 14 0 15 comes first as E0 F0, its third pixel in a high half. Two bytes of
    // padding fill the word, so the top row 1 2 3 starts at 122 as 12 30.
    EXPECT_EQ(v[118], 0xE0);
    EXPECT_EQ(v[119], 0xF0);
    EXPECT_EQ(v[122], 0x12);
    EXPECT_EQ(v[123], 0x30);
    fs::remove_all(dir);
}

class SnapshotTest : public ScreenFixture {
protected:
    void SetUp() override {
        vStart("1024x768");
        m_host.m_clock.m_tLocal.iMonth = 3;
        m_host.m_clock.m_tLocal.iDay = 3;
    }
};

TEST_F(SnapshotTest, TwoSnapshotsOfADayGetTheNextNumbersAndLeaveNoBitmap) {
    vSetFillStyle(1, 0);
    vDrawBar(0, 0, 1023, 767);
    vSetFillStyle(1, 14);
    vDrawBar(100, 200, 299, 299);
    EXPECT_EQ(vSaveScreenSnapshot(), 1);
    EXPECT_EQ(vSaveScreenSnapshot(), 1);
    const fs::path dir = m_root / "BMP";
    EXPECT_TRUE(fs::exists(dir / "0303_000.jpeg"));
    EXPECT_TRUE(fs::exists(dir / "0303_001.jpeg"));
    for (auto& e : fs::directory_iterator(dir)) EXPECT_NE(e.path().extension(), ".bmp") << e.path();

    T_Jpeg j;
    ASSERT_TRUE(bReadJpeg(dir / "0303_000.jpeg", j));
    EXPECT_EQ(j.w, 1024);
    EXPECT_EQ(j.h, 768);
    EXPECT_TRUE(bNear(j.p(10, 10), 255, 255, 255)) << "black becomes white";
    EXPECT_TRUE(bNear(j.p(200, 250), 0, 0, 0x99)) << "yellow becomes dark blue";
}

TEST_F(SnapshotTest, TheLanEditionWritesIntoTheNodeFolder) {
    struct Case { const char* node; const char* folder; };
    m_svc.m_bLan = true;
    for (Case c : {Case{"", "FFFFFFFF"}, Case{"00A1", "00A1"}}) {
        m_svc.m_sNodeId = c.node;
        // An empty node id falls back to FFFFFFFF. Each case writes into a folder of its own, so
        // both start at number 000.
        EXPECT_EQ(sSnapshotFolder(), std::string(c.folder) + "\\BMP");
        EXPECT_EQ(vSaveScreenSnapshot(), 1);
        EXPECT_TRUE(fs::exists(m_root / c.folder / "BMP" / "0303_000.jpeg")) << c.folder;
    }
}

TEST_F(SnapshotTest, AFailedConversionKeepsTheBitmapAndReportsIt) {
    // Every name of the day is taken and the last one cannot be a file.
    const fs::path dir = m_root / "BMP";
    fs::create_directories(dir);
    char sz[32];
    for (int i = 0; i < 998; ++i) {
        std::snprintf(sz, sizeof sz, "0303_%03d.jpeg", i);
        std::ofstream(dir / sz) << "x";
    }
    // A directory under the last name makes the JPEG impossible to create, while the search still
    // returns 998.
    fs::create_directories(dir / "0303_998.jpeg");
    EXPECT_EQ(sSnapshotFileName("BMP", "jpeg", 3, 3), "BMP\\0303_998.jpeg");
    EXPECT_EQ(vSaveScreenSnapshot(), 0);
    // The bitmap is written before the conversion and numbered by its own extension, so it gets
    // 000 although the JPEG names are used up.
    EXPECT_TRUE(fs::exists(dir / "0303_000.bmp")) << "the picture is not lost";
}

TEST_F(SnapshotTest, PrintScreenAnsweredYesWritesTheJpeg) {
    struct C_Hooks : C_FakeKeyFilterHooks {
        void vSaveSnapshot() override { m_iResult = vSaveScreenSnapshot(); }
        int m_iResult = -1;
    } hooks;
    // "No" has to come first: a JPEG left by "yes" would make the check for a missing file fail.
    for (int answer : {0, 1}) {
        hooks.m_iAnswer = answer;
        vKey(KEY_PRINT_SCRN);
        // The key is used up by the filter whatever the answer, so the caller sees no key.
        EXPECT_EQ(iPollKey(), 0);
        EXPECT_EQ(hooks.m_sQuestion, "確定列印嗎?");
        EXPECT_EQ(fs::exists(m_root / "BMP" / "0303_000.jpeg"), answer == 1) << answer;
    }
    EXPECT_EQ(hooks.m_iResult, 1);
}

}  // namespace
