#pragma once
// Big5 bitmap fonts. Each of the five sizes (16, 20, 24, 32, 40) has four
// files read whole into memory: Chinese characters, symbols, user-defined
// characters and half-width characters. A glyph is found by arithmetic on
// its code; nothing is searched.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class I_TextTarget;

class C_BitmapFont {
public:
    enum { FILE_CHINESE = 0, FILE_SYMBOLS = 1, FILE_USER = 2, FILE_HALF = 3, FILE_COUNT = 4 };

    C_BitmapFont() = default;
    virtual ~C_BitmapFont() = default;
    C_BitmapFont(const C_BitmapFont&) = delete;
    C_BitmapFont& operator=(const C_BitmapFont&) = delete;

    // Chooses the folder, sets the metrics of the size and loads its files.
    bool bInit(int iSize);
    // The four files in the order Chinese, symbols, user, half-width. The
    // user file may be missing; any other missing file fails.
    bool bLoadFile(const char* const apszNames[FILE_COUNT]);
    void vFree();

    void vDrawText(int x, int y, std::string_view sText, uint32_t dwColor, bool bVertical, I_TextTarget* pScreen,
                   int iColorKind) const;

    // The glyph of a double-byte code, or null (no file applies, bad trail
    // byte, a code between the two Chinese ranges, or past the file's end).
    const uint8_t* pFullGlyph(unsigned uCode) const;
    const uint8_t* pHalfGlyph(unsigned char c) const;

    // Glyph index of a Big5 code within its file, -1 when none.
    static int iChineseIndex(unsigned uCode);
    static int iSymbolIndex(unsigned uCode);
    static int iUserIndex(unsigned uCode);
    static int iBig5Column(unsigned char cTrail);
    // File names of a size (null for other sizes).
    static const char* const* ppszFileNames(int iSize);
    // Metrics of a size; false for other sizes.
    static bool bMetrics(int iSize, int& iRows, int& iHalfBytes, int& iFullBytes);

    uint8_t m_bLoaded = 0;
    std::string m_sFolder;
    std::vector<uint8_t> m_abGlyphs[FILE_COUNT];
    uint32_t m_adwFileLen[FILE_COUNT] = {0, 0, 0, 0};
    uint16_t m_nSize = 0;
    uint16_t m_nHalfBytes = 0;
    uint16_t m_nFullBytes = 0;
    uint16_t m_nRows = 0;
};

// The process-wide sets, loaded once at start-up and shared by all screens.
bool bLoadBitmapFonts();
void vFreeBitmapFonts();
// Set of size iSizeIndex + 16 (0-24), or null.
C_BitmapFont* pGetBitmapFont(int iSizeIndex);
// Installs a set for a size (tests and the loader); takes ownership.
void vSetBitmapFont(int iSize, C_BitmapFont* pFont);

// Where the start-up progress lines go (trace and start-up status line).
// The start-up sequence installs its routine; without one the lines go to
// the trace only.
using T_StartupLineSink = void (*)(const char* pszLine);
void vSetStartupLineSink(T_StartupLineSink pfn);
