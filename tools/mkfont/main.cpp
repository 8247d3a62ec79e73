// mkfont: writes the program's bitmap font files from free fonts.
//
// For every size it writes the Chinese, symbol, user-defined and half-width
// files in their layouts, plus the title font. Glyphs come from Big5 bitmap
// fonts where one of the size exists (looked up by Big5 code directly) and
// otherwise from an outline font rendered in monochrome through FreeType,
// looked up by the Unicode of the Big5 code (iconv CP950). Half-width
// characters come from the half-width face (embedded bitmaps at small
// sizes) with the outline font as fallback.
#include "display/BitmapFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <iconv.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

struct T_Options {
    std::string sOut;
    std::string sOutline;     // CJK outline font
    std::string sHalf;        // face for half-width characters
    std::map<int, std::string> bitmapBySize;
    std::string sTitle = "行情報價";  // UTF-8: this tool runs with a UTF-8 execution charset
};

// A 1-bit cell, rows of (w + 7) / 8 bytes, bit 7 leftmost.
struct T_Cell {
    int w, h;
    std::vector<uint8_t> bits;
    T_Cell(int w_, int h_) : w(w_), h(h_), bits(static_cast<size_t>((w_ + 7) / 8 * h_), 0) {}
    void vSet(int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        bits[static_cast<size_t>(y * ((w + 7) / 8) + x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
    bool bEmpty() const {
        for (uint8_t b : bits)
            if (b) return false;
        return true;
    }
};

class C_Unicode {
public:
    C_Unicode() : m_cd(iconv_open("UTF-32LE", "CP950")) {}
    ~C_Unicode() {
        if (m_cd != reinterpret_cast<iconv_t>(-1)) iconv_close(m_cd);
    }
    bool bOk() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    // 0 when the code has no Unicode form.
    uint32_t uOf(unsigned code) {
        char in[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        unsigned char out[8];
        char* pin = in;
        char* pout = reinterpret_cast<char*>(out);
        size_t inLeft = 2, outLeft = sizeof out;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(m_cd, &pin, &inLeft, &pout, &outLeft) == static_cast<size_t>(-1) || inLeft != 0 ||
            sizeof out - outLeft != 4)
            return 0;
        return out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<uint32_t>(out[3]) << 24);
    }
    static uint32_t uDecodeUtf8(const std::string& s, size_t& i) {
        unsigned char c = static_cast<unsigned char>(s[i++]);
        int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        uint32_t u = more == 3 ? c & 7 : more == 2 ? c & 15 : more == 1 ? c & 31 : c;
        while (more-- > 0 && i < s.size()) u = (u << 6) | (static_cast<unsigned char>(s[i++]) & 63);
        return u;
    }

private:
    iconv_t m_cd;
};

class C_Renderer {
public:
    ~C_Renderer() {
        for (FT_Face f : m_faces)
            if (f) FT_Done_Face(f);
        if (m_lib) FT_Done_FreeType(m_lib);
    }
    bool bInit() { return FT_Init_FreeType(&m_lib) == 0; }

    FT_Face pOpen(const std::string& path, bool bBig5) {
        if (path.empty()) return nullptr;
        FT_Face f = nullptr;
        if (FT_New_Face(m_lib, path.c_str(), 0, &f) != 0) {
            std::fprintf(stderr, "mkfont: cannot open %s\n", path.c_str());
            return nullptr;
        }
        m_faces.push_back(f);
        if (bBig5) {
            // Bitmap fonts in Big5 encoding: the character codes are the Big5 codes.
            if (FT_Select_Charmap(f, FT_ENCODING_NONE) != 0 && f->num_charmaps > 0) FT_Set_Charmap(f, f->charmaps[0]);
            if (f->num_fixed_sizes > 0) FT_Select_Size(f, 0);
        } else {
            FT_Select_Charmap(f, FT_ENCODING_UNICODE);
        }
        return f;
    }

    // A bitmap-font glyph placed on the font's own baseline.
    static bool bBitmapGlyph(FT_Face f, unsigned code, T_Cell& cell) {
        FT_UInt gi = FT_Get_Char_Index(f, code);
        if (!gi || FT_Load_Glyph(f, gi, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return false;
        int ascent = static_cast<int>(f->size->metrics.ascender >> 6);
        vBlit(f->glyph, cell, f->glyph->bitmap_left, ascent - f->glyph->bitmap_top);
        return !cell.bEmpty();
    }

    // An outline glyph of pixel size px, centred in the cell, its baseline
    // at the share of the cell height that the font's ascender takes.
    static bool bOutlineGlyph(FT_Face f, uint32_t unicode, int px, T_Cell& cell, int cellAdvance) {
        if (!f || !unicode) return false;
        FT_UInt gi = FT_Get_Char_Index(f, unicode);
        if (!gi) return false;
        FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(px));
        if (FT_Load_Glyph(f, gi, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return false;
        int ascent = static_cast<int>(f->size->metrics.ascender >> 6);
        int descent = static_cast<int>(-(f->size->metrics.descender >> 6));
        int baseline = cell.h * ascent / (ascent + descent > 0 ? ascent + descent : 1);
        int adv = static_cast<int>(f->glyph->advance.x >> 6);
        int x = (cellAdvance - adv) / 2 + f->glyph->bitmap_left;
        int bw = static_cast<int>(f->glyph->bitmap.width);
        if (x < 0 || x + bw > cell.w) x = (cell.w - bw) / 2;  // keep wide glyphs inside
        int y = baseline - f->glyph->bitmap_top;
        int bh = static_cast<int>(f->glyph->bitmap.rows);
        if (y + bh > cell.h) y = cell.h - bh;
        if (y < 0) y = 0;
        vBlit(f->glyph, cell, x, y);
        return !cell.bEmpty();
    }

private:
    static void vBlit(FT_GlyphSlot g, T_Cell& cell, int x0, int y0) {
        const FT_Bitmap& bm = g->bitmap;
        for (unsigned r = 0; r < bm.rows; ++r)
            for (unsigned c = 0; c < bm.width; ++c) {
                const unsigned char* row = bm.buffer + static_cast<long>(r) * bm.pitch;
                bool on = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[c / 8] >> (7 - c % 8)) & 1 : row[c] >= 128;
                if (on) cell.vSet(x0 + static_cast<int>(c), y0 + static_cast<int>(r));
            }
    }

    FT_Library m_lib = nullptr;
    std::vector<FT_Face> m_faces;
};

bool bWrite(const std::string& path, const std::vector<uint8_t>& data) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "mkfont: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

void vAppend(std::vector<uint8_t>& out, const T_Cell& c) { out.insert(out.end(), c.bits.begin(), c.bits.end()); }

struct T_Faces {
    FT_Face outline = nullptr;
    FT_Face half = nullptr;
    FT_Face bitmap = nullptr;  // Big5 bitmap font of this size, if any
};

T_Cell tFullGlyph(const T_Faces& faces, C_Unicode& uni, unsigned code, int size, int rows, int* pMissing) {
    T_Cell cell(size, rows);
    if (faces.bitmap && C_Renderer::bBitmapGlyph(faces.bitmap, code, cell)) return cell;
    uint32_t u = uni.uOf(code);
    if (u == 0x3000 || u == 0x20) return cell;  // the full-width space stays empty
    if (!C_Renderer::bOutlineGlyph(faces.outline, u, rows, cell, size) &&
        !C_Renderer::bOutlineGlyph(faces.half, u, rows, cell, size))
        ++*pMissing;
    return cell;
}

bool bWriteSize(const T_Options& o, C_Renderer& r, C_Unicode& uni, const T_Faces& faces, int size) {
    int rows, halfBytes, fullBytes;
    C_BitmapFont::bMetrics(size, rows, halfBytes, fullBytes);
    const char* const* names = C_BitmapFont::ppszFileNames(size);
    int missing = 0;
    (void)r;

    // Chinese file: glyphs in index order, the gap 0xC6A1-0xC8FE left out.
    std::vector<uint8_t> chinese;
    for (unsigned lead = 0xA4; lead <= 0xF9; ++lead)
        for (unsigned t = 0x40; t <= 0xFE; ++t) {
            unsigned code = lead * 256 + t;
            int idx = C_BitmapFont::iChineseIndex(code);
            if (idx < 0) continue;
            if (static_cast<size_t>(idx) * static_cast<size_t>(fullBytes) != chinese.size()) {
                std::fprintf(stderr, "mkfont: index order broken at %04X\n", code);
                return false;
            }
            vAppend(chinese, tFullGlyph(faces, uni, code, size, rows, &missing));
        }

    std::vector<uint8_t> symbols;
    for (unsigned lead = 0xA1; lead <= 0xA3; ++lead)
        for (unsigned t = 0x40; t <= 0xFE; ++t) {
            unsigned code = lead * 256 + t;
            if (C_BitmapFont::iSymbolIndex(code) < 0) continue;
            vAppend(symbols, tFullGlyph(faces, uni, code, size, rows, &missing));
        }

    // User-defined characters: a 3-byte header (the code, then 0) before
    // each glyph; no free font has them, so they start empty.
    std::vector<uint8_t> user;
    for (unsigned lead = 0xFA; lead <= 0xFE; ++lead)
        for (unsigned t = 0x40; t <= 0xFE; ++t) {
            if (C_BitmapFont::iBig5Column(static_cast<unsigned char>(t)) < 0) continue;
            user.push_back(static_cast<uint8_t>(lead));
            user.push_back(static_cast<uint8_t>(t));
            user.push_back(0);
            vAppend(user, T_Cell(size, rows));
        }

    // Half-width: printable ASCII, and the compact digits at 0x10-0x19,
    // one column narrower and centred in it. They stand for the decimals
    // after an unwritten point, so they must read as small digits on the
    // baseline: at most two thirds of the row height.
    std::vector<uint8_t> half;
    int hw = size / 2;
    for (int v = 0; v < 256; ++v) {
        T_Cell cell(hw, rows);
        if (v > 0x20 && v < 0x7F) {
            if (!C_Renderer::bOutlineGlyph(faces.half, static_cast<uint32_t>(v), rows, cell, hw) &&
                !C_Renderer::bOutlineGlyph(faces.outline, static_cast<uint32_t>(v), rows, cell, hw))
                ++missing;
        } else if (v >= 0x10 && v <= 0x19) {
            FT_Face f = faces.half ? faces.half : faces.outline;
            for (int px = rows * 2 / 3; px >= rows / 2; --px) {
                T_Cell narrow(hw - 1, rows);
                if (!C_Renderer::bOutlineGlyph(f, static_cast<uint32_t>('0' + v - 0x10), px, narrow, hw - 1)) break;
                if (f->glyph->bitmap.width <= static_cast<unsigned>(hw - 1) || px == rows / 2) {
                    for (int y = 0; y < rows; ++y)
                        for (int x = 0; x < hw - 1; ++x)
                            if (narrow.bits[static_cast<size_t>(y * ((hw - 1 + 7) / 8) + x / 8)] & (0x80 >> (x % 8)))
                                cell.vSet(x, y);
                    break;
                }
            }
        }
        vAppend(half, cell);
    }

    const std::string dir = o.sOut + "/";
    bool ok = bWrite(dir + names[C_BitmapFont::FILE_CHINESE], chinese) &&
              bWrite(dir + names[C_BitmapFont::FILE_SYMBOLS], symbols) &&
              bWrite(dir + names[C_BitmapFont::FILE_USER], user) && bWrite(dir + names[C_BitmapFont::FILE_HALF], half);
    std::printf("mkfont: size %d written (%d characters without a glyph)\n", size, missing);
    return ok;
}

bool bWriteTitle(const T_Options& o, const T_Faces& faces) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < o.sTitle.size();) {
        uint32_t u = C_Unicode::uDecodeUtf8(o.sTitle, i);
        T_Cell cell(64, 64);
        if (!C_Renderer::bOutlineGlyph(faces.outline, u, 60, cell, 64)) std::fprintf(stderr, "mkfont: title glyph U+%04X missing\n", u);
        vAppend(out, cell);
    }
    return bWrite(o.sOut + "/TITLE.FNT", out);
}

void vUsage() {
    std::fprintf(stderr,
                 "usage: mkfont --out DIR --outline CJK.ttf [--half FACE] [--bitmap SIZE=FILE]... [--title TEXT]\n");
}

}  // namespace

int main(int argc, char** argv) {
    T_Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (a == "--out") o.sOut = next();
        else if (a == "--outline") o.sOutline = next();
        else if (a == "--half") o.sHalf = next();
        else if (a == "--title") o.sTitle = next();
        else if (a == "--bitmap") {
            std::string v = next();
            size_t eq = v.find('=');
            if (eq == std::string::npos) return vUsage(), 2;
            o.bitmapBySize[std::atoi(v.substr(0, eq).c_str())] = v.substr(eq + 1);
        } else {
            vUsage();
            return 2;
        }
    }
    if (o.sOut.empty() || o.sOutline.empty()) {
        vUsage();
        return 2;
    }
    ::mkdir(o.sOut.c_str(), 0755);

    C_Unicode uni;
    if (!uni.bOk()) {
        std::fprintf(stderr, "mkfont: iconv has no CP950\n");
        return 1;
    }
    C_Renderer r;
    if (!r.bInit()) return 1;
    T_Faces base;
    base.outline = r.pOpen(o.sOutline, false);
    if (!base.outline) return 1;
    base.half = o.sHalf.empty() ? nullptr : r.pOpen(o.sHalf, false);

    for (int size : {16, 20, 24, 32, 40}) {
        T_Faces faces = base;
        auto it = o.bitmapBySize.find(size);
        if (it != o.bitmapBySize.end()) {
            faces.bitmap = r.pOpen(it->second, true);
            int rows, hb, fb;
            C_BitmapFont::bMetrics(size, rows, hb, fb);
            // A bitmap font counts only when its cells are the size's cells.
            if (faces.bitmap && (faces.bitmap->num_fixed_sizes < 1 || faces.bitmap->available_sizes[0].height != rows)) {
                std::fprintf(stderr, "mkfont: %s is not %d rows high, not used\n", it->second.c_str(), rows);
                faces.bitmap = nullptr;
            }
        }
        if (!bWriteSize(o, r, uni, faces, size)) return 1;
    }
    return bWriteTitle(o, base) ? 0 : 1;
}
