/*
 * Writes generated font files into a temporary root, loads them and checks which glyph is drawn
 * where. The glyph bits let a recorded draw be traced back to its file and index, so a wrong
 * offset shows up as a wrong glyph. Layout is covered by a table of byte strings; the other tests
 * damage, remove or rename files between writing and loading. The last test goes through the
 * process-wide font sets and frees them at the end.
 */
#include "display/BitmapFont.h"
#include "display/TextOut.h"

#include "FakeTextTarget.h"
#include "FontFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace fontfix;

namespace {

class BitmapFontTest : public ::testing::Test {
protected:
    // Writes the files of one size once (the Chinese files are megabytes).
    void vWrite(int size) {
        // A size is written once per test, so a file that a test changes after this call is not
        // restored when rLoad calls it again.
        if (m_written.insert(size).second) vWriteSet(m_root.screen(), size);
    }
    // Replaces the previous font, so a reference from an earlier call must not be used any more. A
    // failed load is recorded, but the reference is still returned.
    C_BitmapFont& rLoad(int size) {
        vWrite(size);
        m_font = std::make_unique<C_BitmapFont>();
        EXPECT_TRUE(m_font->bInit(size));
        return *m_font;
    }
    // Declared before the font, so the folder outlives it: members are destroyed in reverse order.
    C_TempRoot m_root;
    std::set<int> m_written;
    std::unique_ptr<C_BitmapFont> m_font;
    C_FakeTextTarget m_screen;
};

// One expected draw: position, width, the file as a letter (H half-width, K Chinese, S symbols, U
// user) and the glyph's index in that file.
struct T_Glyph {
    int x, y, w;
    char tag;
    int index;
};

struct T_TextCase {
    const char* name;
    int size;
    std::string text;
    bool vertical;
    std::vector<T_Glyph> glyphs;
};

// Takes plain ints because codes above 0x7F do not fit a signed char in a braced list.
std::string sBytes(std::initializer_list<int> b) {
    std::string s;
    for (int c : b) s += static_cast<char>(c);
    return s;
}

// GoogleTest finds this through the type's namespace and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const T_TextCase& c, std::ostream* os) { *os << c.name; }

class TextLayoutTest : public BitmapFontTest, public ::testing::WithParamInterface<T_TextCase> {};

TEST_P(TextLayoutTest, GlyphsLandWhereTheCodesSay) {
    const T_TextCase& c = GetParam();
    rLoad(c.size).vDrawText(100, 50, c.text, 12, c.vertical, &m_screen, 0);
    // A fatal check, so the loop below cannot index past the recorded draws.
    ASSERT_EQ(m_screen.m_aDraws.size(), c.glyphs.size());
    // Size 16 is the exception: its glyphs have 15 rows.
    int rows = c.size == 16 ? 15 : c.size;
    for (size_t i = 0; i < c.glyphs.size(); ++i) {
        const auto& d = m_screen.m_aDraws[i];
        const auto& g = c.glyphs[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(d.x, g.x);
        EXPECT_EQ(d.y, g.y);
        EXPECT_EQ(d.w, g.w);
        EXPECT_EQ(d.h, rows);
        EXPECT_EQ(tWhich(d.bits), std::make_pair(g.tag, g.index));
        EXPECT_EQ(d.color, 12u);
        EXPECT_EQ(d.lockDepth, 1) << "a text is drawn under the screen lock";
    }
}

// A lead byte covers 157 glyphs: 63 for trail bytes 0x40 to 0x7E, then 94 for 0xA1 to 0xFE. So
// 0xA4A4 is 63 + 3 = 66, and 0xC67E is 34 * 157 + 62 = 5400. The second range starts at 0xC940
// with 5401, which makes 0xF9FE 5401 + 48 * 157 + 156 = 13093. Symbols count from 0xA1 and user
// glyphs from 0xFA in the same way: 0xA3BF is 2 * 157 + 93 = 407.
INSTANTIATE_TEST_SUITE_P(
    Codes, TextLayoutTest,
    ::testing::Values(
        // "A中" at 24: 'A' 12 wide, 中 (0xA4A4, index 66) at x + 12.
        T_TextCase{"HalfThenFull24", 24, "A中", false, {{100, 50, 12, 'H', 'A'}, {112, 50, 24, 'K', 66}}},
        // Compact digits advance size / 2 - 1, an ordinary digit size / 2.
        T_TextCase{"CompactDigits16", 16, sBytes({0x10, 0x19, '0', '1'}), false,
                   {{100, 50, 8, 'H', 0x10}, {107, 50, 8, 'H', 0x19}, {114, 50, 8, 'H', '0'},
                    {122, 50, 8, 'H', '1'}}},
        // The second Chinese range follows the first directly.
        T_TextCase{"ChineseRanges", 16, sBytes({0xC6, 0x7E, 0xC9, 0x40, 0xF9, 0xFE}), false,
                   {{100, 50, 16, 'K', 5400}, {116, 50, 16, 'K', 5401}, {132, 50, 16, 'K', 13093}}},
        // Codes between the ranges draw nothing but take a full width.
        T_TextCase{"GapCodes", 16, sBytes({0xC6, 0xA1, 0xC8, 0xFE, 'B'}), false, {{132, 50, 8, 'H', 'B'}}},
        T_TextCase{"Symbols", 20, sBytes({0xA1, 0x40, 0xA3, 0xBF}), false,
                   {{100, 50, 20, 'S', 0}, {120, 50, 20, 'S', 407}}},
        T_TextCase{"UserFile", 32, sBytes({0xFA, 0x40, 0xFA, 0xA1, 0xFE, 0xFE}), false,
                   {{100, 50, 32, 'U', 0}, {132, 50, 32, 'U', 63}, {164, 50, 32, 'U', 784}}},
        // A trail byte outside both column ranges, and a lead byte without
        // a font file, still take a full width.
        T_TextCase{"BadTrailAndNoFile", 24, sBytes({0xA4, 0x20, 0x81, 0x40, 'C'}), false, {{148, 50, 12, 'H', 'C'}}},
        // A lone lead byte at the end comes from the half-width file.
        T_TextCase{"TrailingLead", 40, sBytes({'Z', 0xA4}), false,
                   {{100, 50, 20, 'H', 'Z'}, {120, 50, 20, 'H', 0xA4}}},
        // Vertical text: every character one size below the previous one.
        T_TextCase{"Vertical20", 20, "A中B", true,
                   {{100, 50, 10, 'H', 'A'}, {100, 70, 20, 'K', 66}, {100, 90, 10, 'H', 'B'}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Half and full are bytes per glyph: rows times the width rounded up to whole bytes. At 20, a half
// glyph is 10 wide, so 2 * 20 = 40 bytes, and a full one 3 * 20 = 60.
TEST_F(BitmapFontTest, MetricsOfEverySize) {
    struct {
        int size, rows, half, full;
    } cases[] = {{16, 15, 15, 30}, {20, 20, 40, 60}, {24, 24, 48, 72}, {32, 32, 64, 128}, {40, 40, 120, 200}};
    for (const auto& c : cases) {
        int rows, half, full;
        ASSERT_TRUE(C_BitmapFont::bMetrics(c.size, rows, half, full));
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(half, c.half);
        EXPECT_EQ(full, c.full);
    }
    int r, h, f;
    // A size without fonts is refused, not rounded to a neighbour.
    EXPECT_FALSE(C_BitmapFont::bMetrics(18, r, h, f));
}

TEST_F(BitmapFontTest, TruncatedLastGlyphIsNotRead) {
    // Chinese file cut in the middle of glyph 66 (中): only whole glyphs draw.
    vWrite(24);
    std::vector<uint8_t> k;
    for (int i = 0; i < 66; ++i) {
        auto g = vGlyph(TAG_CHINESE, i, 72);
        k.insert(k.end(), g.begin(), g.end());
    }
    // 40 of the 72 bytes of glyph 66. They are set bits, so reading them would draw something
    // visible.
    k.insert(k.end(), 40, 0xFF);
    // Must come after vWrite, which would otherwise put the complete file back during rLoad.
    vWriteFile(m_root.screen() / "K.24", k);
    rLoad(24).vDrawText(0, 0, sBytes({0xA4, 0xA4, 0xA4, 0xA3, 'x'}), 1, false, &m_screen, 0);
    // Three characters, two draws: glyph 66 is skipped but keeps its width of 24, so glyph 65
    // lands at 24 and 'x' at 48.
    ASSERT_EQ(m_screen.m_aDraws.size(), 2u);
    EXPECT_EQ(tWhich(m_screen.m_aDraws[0].bits), std::make_pair('K', 65));
    EXPECT_EQ(m_screen.m_aDraws[0].x, 24);
    EXPECT_EQ(m_screen.m_aDraws[1].x, 48);
}

TEST_F(BitmapFontTest, MissingUserFileStillLoads) {
    vWrite(24);
    std::filesystem::remove(m_root.screen() / "USR.24");
    C_BitmapFont& f = rLoad(24);
    EXPECT_TRUE(f.m_bLoaded);
    // The user code finds no file, draws nothing and still advances 24, which puts 'A' at 24.
    f.vDrawText(0, 0, sBytes({0xFA, 0x40, 'A'}), 1, false, &m_screen, 0);
    ASSERT_EQ(m_screen.m_aDraws.size(), 1u);
    EXPECT_EQ(m_screen.m_aDraws[0].x, 24);
}

TEST_F(BitmapFontTest, MissingRequiredFileLeavesTheSetUnloaded) {
    for (const char* name : {"K.24", "SPC.24", "ASC.24"}) {
        SCOPED_TRACE(name);
        // The set is written again in every pass because the previous pass removed one of its
        // files.
        vWriteSet(m_root.screen(), 24, {10, 10, 0});
        std::filesystem::remove(m_root.screen() / name);
        C_BitmapFont f;
        EXPECT_FALSE(f.bInit(24));
        EXPECT_FALSE(f.m_bLoaded);
        f.vDrawText(0, 0, "A中", 1, false, &m_screen, 0);
        EXPECT_TRUE(m_screen.m_aDraws.empty());
        // An unloaded font returns before it takes the screen lock.
        EXPECT_EQ(m_screen.m_iLocks, 0);
    }
}

TEST_F(BitmapFontTest, FolderFallsBackToTheWorkingFolder) {
    // No SCREEN folder: the files are looked for in the data root itself.
    std::filesystem::rename(m_root.screen(), m_root.root() / "elsewhere");
    vWriteSet(m_root.root(), 16, {10, 10, 0});
    C_BitmapFont f;
    EXPECT_TRUE(f.bInit(16));
    EXPECT_EQ(f.m_sFolder, "");
}

TEST_F(BitmapFontTest, FileNamesMatchByLetterCase) {
    vWrite(20);
    // Renamed after vWrite has recorded the size, so rLoad does not write the upper-case name
    // again.
    std::filesystem::rename(m_root.screen() / "ASC.20", m_root.screen() / "asc.20");
    EXPECT_TRUE(rLoad(20).m_bLoaded);
}

// Global because the line sink is a plain function pointer and cannot carry a test object.
std::vector<std::string> g_lines;
void vCollect(const char* psz) { g_lines.emplace_back(psz); }

TEST_F(BitmapFontTest, LoadAllSetsReportsProgress) {
    for (int size : {16, 20, 24, 32, 40}) vWriteSet(m_root.screen(), size, {10, 10, 0});
    g_lines.clear();
    vSetStartupLineSink(&vCollect);
    std::filesystem::remove(m_root.screen() / "M.32");
    EXPECT_TRUE(bLoadBitmapFonts()) << "every set exists, even the unloaded one";
    // Taken out again so that later loads do not go on adding to g_lines.
    vSetStartupLineSink(nullptr);
    // The 32 set is announced like the others although one of its files is missing, and the
    // closing line still comes.
    std::vector<std::string> want = {"載入 16X16 字型...", "載入 20X20 字型...", "載入 24X24 字型...",
                                     "載入 32X32 字型...", "載入 40X40 字型...", "字型載入完成"};
    EXPECT_EQ(g_lines, want);
    for (int size : {16, 20, 24, 40}) {
        // A set is found under its size minus 16: 0, 4, 8, 16 and 24.
        ASSERT_NE(pGetBitmapFont(size - 16), nullptr);
        EXPECT_TRUE(pGetBitmapFont(size - 16)->m_bLoaded) << size;
    }
    // Index 16 is size 32: the object exists but is not loaded, so callers must look at m_bLoaded
    // and not just at the pointer.
    ASSERT_NE(pGetBitmapFont(16), nullptr);
    EXPECT_FALSE(pGetBitmapFont(16)->m_bLoaded);
    // Indexes outside the range and in the gaps between sizes give null.
    for (int idx : {-1, 1, 3, 7, 15, 23, 25}) EXPECT_EQ(pGetBitmapFont(idx), nullptr) << idx;
    // The sets outlive the test unless they are freed here; afterwards a lookup gives null again.
    vFreeBitmapFonts();
    EXPECT_EQ(pGetBitmapFont(0), nullptr);
}

}  // namespace
