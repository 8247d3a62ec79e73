/*
 * Turns a character code into the address of its bitmap and draws strings from those bitmaps.
 * bInit picks the folder and fixes rows and bytes per glyph before the files are read; vDrawText
 * then walks the text, and pFullGlyph or pHalfGlyph multiplies a glyph index by those sizes. Both
 * check the stored file length, so an absent glyph gives null and leaves a gap. The five sets
 * belong to g_apFonts: a set or glyph pointer is dead once its slot is replaced or freed.
 */
#include "display/BitmapFont.h"

#include "display/TextTarget.h"
#include "foundation/BugOut.h"
#include "platform/WinPath.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <new>

namespace {

const char* const kNames16[] = {"K.16", "SPC.16", "USR.16", "ASC.16"};
const char* const kNames20[] = {"M.20", "SPC.20", "USR.20", "ASC.20"};
const char* const kNames24[] = {"K.24", "SPC.24", "USR.24", "ASC.24"};
const char* const kNames32[] = {"M.32", "SPC.32", "USR.32", "ASC.32"};
const char* const kNames40[] = {"M.40", "SPC.40", "USR.40", "ASC.40"};

// The position of a size here is its slot in g_apFonts, so both arrays must keep the same length;
// 24 gives slot 2.
const int kSizes[5] = {16, 20, 24, 32, 40};
std::unique_ptr<C_BitmapFont> g_apFonts[5];

int iSlot(int iSize) {
    for (int i = 0; i < 5; ++i)
        if (kSizes[i] == iSize) return i;
    return -1;
}

std::atomic<T_StartupLineSink> g_pfnStartupLine{nullptr};

void vStartupLine(const char* pszLine) {
    iBugOut(0, "%s", pszLine);
    // The pointer is loaded once, so the test and the call see the same routine even if another
    // thread swaps it in between.
    if (T_StartupLineSink pfn = g_pfnStartupLine.load()) pfn(pszLine);
}

bool bReadWhole(const std::string& sPath, std::vector<uint8_t>& buf) {
    FILE* f = N_Platform::pOpenFile(sPath, "rb");
    if (!f) return false;
    buf.clear();
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) buf.insert(buf.end(), chunk, chunk + n);
    // fread returns 0 both at the end and on an error; ferror tells them apart. On failure buf may
    // hold part of the file, which bLoadFile then frees.
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

}  // namespace

// Closes the gap between the two trail-byte ranges: 0x40-0x7E give columns 0-62 and 0xA1-0xFE give
// 63-156, hence the 157 columns per lead byte in the index formulas.
int C_BitmapFont::iBig5Column(unsigned char t) {
    if (t >= 0x40 && t <= 0x7E) return t - 0x40;
    if (t >= 0xA1 && t <= 0xFE) return t - 0x62;
    return -1;
}

int C_BitmapFont::iChineseIndex(unsigned code) {
    int c = iBig5Column(code & 0xFF);
    if (c < 0) return -1;
    int lead = static_cast<int>(code >> 8);
    if (code >= 0xA440 && code <= 0xC67E) return (lead - 0xA4) * 157 + c;
    // The gap holds 408 codes (94 + 2 * 157), taken off so that the numbering runs on: 0xC67E is
    // 34 * 157 + 62 = 5400 and 0xC940 is 37 * 157 - 408 = 5401.
    if (code >= 0xC940 && code <= 0xF9FE) return (lead - 0xA4) * 157 + c - 408;
    return -1;  // 0xC6A1-0xC8FE lie between the two ranges
}

int C_BitmapFont::iSymbolIndex(unsigned code) {
    int c = iBig5Column(code & 0xFF);
    if (c < 0 || code < 0xA140 || code > 0xA3BF) return -1;
    return (static_cast<int>(code >> 8) - 0xA1) * 157 + c;
}

int C_BitmapFont::iUserIndex(unsigned code) {
    int c = iBig5Column(code & 0xFF);
    if (c < 0 || code < 0xFA40 || code > 0xFFFF) return -1;
    return (static_cast<int>(code >> 8) - 0xFA) * 157 + c;
}

const char* const* C_BitmapFont::ppszFileNames(int iSize) {
    switch (iSize) {
    case 16: return kNames16;
    case 20: return kNames20;
    case 24: return kNames24;
    case 32: return kNames32;
    case 40: return kNames40;
    default: return nullptr;
    }
}

bool C_BitmapFont::bMetrics(int iSize, int& iRows, int& iHalfBytes, int& iFullBytes) {
    if (iSlot(iSize) < 0) return false;
    iRows = iSize == 16 ? 15 : iSize;  // the 16th row of a size-16 line stays empty
    // Each row is padded to whole bytes: size 20 needs 2 bytes for 10 half-width pixels and 3 for
    // 20, so 40 and 60 bytes a glyph. Size 16 gives 15 and 30.
    iHalfBytes = (iSize / 2 + 7) / 8 * iRows;
    iFullBytes = (iSize + 7) / 8 * iRows;
    return true;
}

bool C_BitmapFont::bInit(int iSize) {
    int rows, half, full;
    if (!bMetrics(iSize, rows, half, full)) return false;
    if (N_Platform::bIsFolder("SCREEN\\"))
        m_sFolder = "SCREEN\\";
    else if (N_Platform::bIsFolder("\\BKIV\\SCREEN\\"))
        m_sFolder = "\\BKIV\\SCREEN\\";
    else
        m_sFolder.clear();
    m_nSize = static_cast<uint16_t>(iSize);
    m_nRows = static_cast<uint16_t>(rows);
    m_nHalfBytes = static_cast<uint16_t>(half);
    m_nFullBytes = static_cast<uint16_t>(full);
    // bLoadFile leaves m_bLoaded at 0 through vFree, so this assignment is what opens the set to
    // vDrawText.
    m_bLoaded = bLoadFile(ppszFileNames(iSize)) ? 1 : 0;
    return m_bLoaded != 0;
}

bool C_BitmapFont::bLoadFile(const char* const apszNames[FILE_COUNT]) {
    vFree();
    for (int i = 0; i < FILE_COUNT; ++i) {
        std::string path = m_sFolder + apszNames[i];
        if (!N_Platform::bPathExists(path)) {
            // The length stays 0 from vFree, so user codes find no glyph and draw as blanks.
            if (i == FILE_USER) continue;
            iBugOut(0, "font file %s missing", path.c_str());
            vFree();
            return false;
        }
        if (!bReadWhole(path, m_abGlyphs[i])) {
            iBugOut(0, "font file %s cannot be read", path.c_str());
            vFree();
            return false;
        }
        m_adwFileLen[i] = static_cast<uint32_t>(m_abGlyphs[i].size());
    }
    return true;
}

void C_BitmapFont::vFree() {
    for (int i = 0; i < FILE_COUNT; ++i) {
        std::vector<uint8_t>().swap(m_abGlyphs[i]);
        m_adwFileLen[i] = 0;
    }
    m_bLoaded = 0;
}

const uint8_t* C_BitmapFont::pFullGlyph(unsigned code) const {
    // An index of -1 leaves offset at -1, which the final check rejects even though file is set.
    int file = -1;
    long long offset = -1;
    if (code >= 0xA440 && code <= 0xF9FE) {
        int i = iChineseIndex(code);
        if (i >= 0) offset = static_cast<long long>(i) * m_nFullBytes;
        file = FILE_CHINESE;
    } else if (code >= 0xA140 && code <= 0xA3BF) {
        int i = iSymbolIndex(code);
        if (i >= 0) offset = static_cast<long long>(i) * m_nFullBytes;
        file = FILE_SYMBOLS;
    } else if (code >= 0xFA40) {
        int i = iUserIndex(code);
        // A user glyph has 3 bytes in front of it, which are skipped: at size 16 (30 bytes) index
        // 1 starts at 3 + 33 = 36.
        if (i >= 0) offset = 3 + static_cast<long long>(i) * (m_nFullBytes + 3);
        file = FILE_USER;
    }
    // The whole glyph must lie inside the file: a truncated last glyph is
    // not read past the buffer.
    if (file < 0 || offset < 0 || offset + m_nFullBytes > m_adwFileLen[file]) return nullptr;
    return m_abGlyphs[file].data() + offset;
}

const uint8_t* C_BitmapFont::pHalfGlyph(unsigned char c) const {
    size_t offset = static_cast<size_t>(c) * m_nHalfBytes;
    if (offset + m_nHalfBytes > m_adwFileLen[FILE_HALF]) return nullptr;
    return m_abGlyphs[FILE_HALF].data() + offset;
}

void C_BitmapFont::vDrawText(int x, int y, std::string_view s, uint32_t dwColor, bool bVertical,
                             I_TextTarget* pScreen, int iColorKind) const {
    if (!m_bLoaded || !pScreen) return;
    C_TextTargetLock lock(*pScreen);
    pScreen->vSetTextColor(dwColor, iColorKind);
    pScreen->vBeginText(s);
    const int size = m_nSize, half = m_nSize / 2;
    for (size_t i = 0; i < s.size();) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        // A byte with the high bit set takes the next one as its trail byte. As the last byte of
        // the text it has no partner and is looked up in the half-width file instead.
        if ((b & 0x80) && i + 1 < s.size()) {
            unsigned code = b * 256u + static_cast<unsigned char>(s[i + 1]);
            if (const uint8_t* g = pFullGlyph(code)) pScreen->vDrawBitmap1(x, y, g, size, m_nRows);
            // The position moves on even without a glyph, so later characters keep their places.
            if (bVertical) y += size; else x += size;
            i += 2;
            continue;
        }
        if (const uint8_t* g = pHalfGlyph(b)) pScreen->vDrawBitmap1(x, y, g, half, m_nRows);
        if (bVertical)
            y += size;
        else
            x += (b >= 0x10 && b <= 0x19) ? half - 1 : half;  // compact digits
        ++i;
    }
    pScreen->vEndText();
}

bool bLoadBitmapFonts() {
    vFreeBitmapFonts();
    bool bAll = true;
    for (int i = 0; i < 5; ++i) {
        int size = kSizes[i];
        char line[64];
        std::snprintf(line, sizeof line, "載入 %dX%d 字型...", size, size);
        vStartupLine(line);
        // nothrow turns a failed allocation into a null slot, the one case that makes the function
        // return false.
        g_apFonts[i].reset(new (std::nothrow) C_BitmapFont());
        // A set whose files are missing stays, unloaded: its texts draw
        // nothing and start-up goes on. Its failure is traced all the same.
        if (!g_apFonts[i] || !g_apFonts[i]->bInit(size)) {
            std::snprintf(line, sizeof line, "載入 %dX%d 字型... 失敗", size, size);
            iBugOut(0, "%s", line);
        }
        if (!g_apFonts[i]) bAll = false;
    }
    vStartupLine("字型載入完成");
    return bAll;
}

void vFreeBitmapFonts() {
    for (auto& p : g_apFonts) p.reset();
}

C_BitmapFont* pGetBitmapFont(int iSizeIndex) {
    if (iSizeIndex < 0 || iSizeIndex > 24) return nullptr;
    // Only indexes 0, 4, 8, 16 and 24 name a size; 1 would be size 17 and gives null.
    int slot = iSlot(iSizeIndex + 16);
    return slot < 0 ? nullptr : g_apFonts[slot].get();
}

void vSetBitmapFont(int iSize, C_BitmapFont* pFont) {
    int slot = iSlot(iSize);
    // Ownership passes in every case, so a set for an unknown size is deleted here instead of
    // leaking.
    if (slot < 0) {
        delete pFont;
        return;
    }
    g_apFonts[slot].reset(pFont);
}

void vSetStartupLineSink(T_StartupLineSink pfn) { g_pfnStartupLine.store(pfn); }
