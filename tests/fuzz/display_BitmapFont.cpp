// Any bytes as the four files of a screen font (C_BitmapFont::bLoadFile
// through bInit): the first byte picks the size (16, 20, 24, 32, 40) and
// whether the user file is there; the next six bytes give the lengths of
// the Chinese, symbol and user files (16 bits each, cut to what is there),
// the half-width file takes the rest. Every glyph found is read whole: no
// glyph reaches past its file.
#include "display/BitmapFont.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 7 || size > 262144) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    static const int kSizes[] = {16, 20, 24, 32, 40};
    const int iSize = kSizes[(data[0] & 0x0F) % 5];
    const bool bUser = (data[0] & 0x10) == 0;
    const char* const* ppszNames = C_BitmapFont::ppszFileNames(iSize);
    const uint8_t* p = data + 7;
    size_t n = size - 7;
    for (int i = 0; i < C_BitmapFont::FILE_COUNT; ++i) {
        size_t u = n;
        if (i < C_BitmapFont::FILE_HALF) {
            const size_t uWanted = static_cast<size_t>(data[1 + 2 * i] | data[2 + 2 * i] << 8);
            u = uWanted < n ? uWanted : n;
        }
        if (i != C_BitmapFont::FILE_USER || bUser) vPutFuzzFile(std::string("SCREEN/") + ppszNames[i], p, u);
        p += u;
        n -= u;
    }
    int iRows = 0, iHalf = 0, iFull = 0;
    C_BitmapFont::bMetrics(iSize, iRows, iHalf, iFull);
    C_BitmapFont font;
    vFuzzReached();
    if (!font.bInit(iSize)) return 0;
    volatile unsigned uSum = 0;
    for (unsigned uLead = 0x81; uLead <= 0xFE; ++uLead)
        for (unsigned uTrail : {0x00u, 0x3Fu, 0x40u, 0x7Eu, 0x7Fu, 0xA0u, 0xA1u, 0xFEu, 0xFFu})
            if (const uint8_t* g = font.pFullGlyph(uLead << 8 | uTrail))
                for (int i = 0; i < iFull; ++i) uSum = uSum + g[i];
    for (int c = 0; c < 256; ++c)
        if (const uint8_t* g = font.pHalfGlyph(static_cast<unsigned char>(c)))
            for (int i = 0; i < iHalf; ++i) uSum = uSum + g[i];
    return 0;
}
