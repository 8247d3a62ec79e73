#pragma once
// Tiny synthetic font files in the documented layouts under a temporary
// data root. Every glyph starts with a tag of its own: the file letter and
// its index, so a test sees which glyph of which file landed where.
#include "display/BitmapFont.h"
#include "platform/WinPath.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fontfix {

enum : uint8_t { TAG_CHINESE = 'K', TAG_SYMBOL = 'S', TAG_USER = 'U', TAG_HALF = 'H' };

inline std::vector<uint8_t> vGlyph(uint8_t tag, int index, int bytes) {
    std::vector<uint8_t> g(static_cast<size_t>(bytes), 0);
    g[0] = tag;
    if (bytes > 1) g[1] = static_cast<uint8_t>(index & 0xFF);
    if (bytes > 2) g[2] = static_cast<uint8_t>(index >> 8);
    for (int i = 3; i < bytes; ++i) g[static_cast<size_t>(i)] = static_cast<uint8_t>(index * 7 + i);
    return g;
}

// (tag, index) of a drawn glyph.
inline std::pair<char, int> tWhich(const std::vector<uint8_t>& bits) {
    int idx = bits.size() > 2 ? bits[1] | (bits[2] << 8) : bits.size() > 1 ? bits[1] : 0;
    return {static_cast<char>(bits[0]), idx};
}

inline void vWriteFile(const std::filesystem::path& p, const std::vector<uint8_t>& data) {
    FILE* f = std::fopen(p.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    if (!data.empty()) std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);
}

struct T_Counts {
    int chinese = 13094;   // 0xA440-0xF9FE without the gap
    int symbols = 408;
    int user = 785;
};

// Writes the four files of one size into folder.
inline void vWriteSet(const std::filesystem::path& folder, int size, T_Counts counts = {}, bool bUser = true) {
    int rows, half, full;
    ASSERT_TRUE(C_BitmapFont::bMetrics(size, rows, half, full));
    const char* const* names = C_BitmapFont::ppszFileNames(size);
    std::vector<uint8_t> k, s, u, a;
    for (int i = 0; i < counts.chinese; ++i) {
        auto g = vGlyph(TAG_CHINESE, i, full);
        k.insert(k.end(), g.begin(), g.end());
    }
    for (int i = 0; i < counts.symbols; ++i) {
        auto g = vGlyph(TAG_SYMBOL, i, full);
        s.insert(s.end(), g.begin(), g.end());
    }
    for (int i = 0; i < counts.user; ++i) {
        u.insert(u.end(), {0xFA, 0x40, 0x00});  // header bytes, never drawn
        auto g = vGlyph(TAG_USER, i, full);
        u.insert(u.end(), g.begin(), g.end());
    }
    for (int i = 0; i < 256; ++i) {
        auto g = vGlyph(TAG_HALF, i, half);
        a.insert(a.end(), g.begin(), g.end());
    }
    vWriteFile(folder / names[0], k);
    vWriteFile(folder / names[1], s);
    if (bUser) vWriteFile(folder / names[2], u);
    vWriteFile(folder / names[3], a);
}

// A temporary data root with a SCREEN folder, made the data root for the test.
class C_TempRoot {
public:
    C_TempRoot() { std::filesystem::create_directories(root() / "SCREEN"); }
    std::filesystem::path screen() const { return root() / "SCREEN"; }
    std::filesystem::path root() const { return m_root.sRoot(); }

private:
    C_ScopedDataRoot m_root;
};

}  // namespace fontfix
