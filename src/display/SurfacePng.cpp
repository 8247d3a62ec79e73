#include "display/SurfacePng.h"

#include "display/DDrawScreen.h"

#include <cstdio>
#include <vector>

#ifdef TQ_HAVE_PNG
#include <png.h>
#include <zlib.h>
#endif

namespace {

// w x h pixels as PNG to sPath: the rows of pRgb (8-bit RGB) when given,
// else those of the screen's front buffer or off-screen surface.
bool bWriteRows(int w, int h, const std::string& sPath, bool bFast, const uint8_t* pRgb, const C_DDrawScreen* pScreen,
                bool bFront) {
#ifdef TQ_HAVE_PNG
    if (w <= 0 || h <= 0) return false;
    // Made before the error return point: a write that fails jumps back
    // there past any object made after it, which would never be freed.
    std::vector<png_byte> vRow(size_t(w) * 3);
    FILE* pFile = std::fopen(sPath.c_str(), "wb");
    if (!pFile) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        std::fclose(pFile);
        return false;
    }
    png_init_io(png, pFile);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (bFast) {
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_set_compression_level(png, 1);
        png_set_compression_strategy(png, Z_RLE);
    }
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) {
        if (pRgb) {
            png_write_row(png, pRgb + size_t(y) * vRow.size());
        } else {
            pScreen->bGetRgbRow(bFront, y, vRow.data());
            png_write_row(png, vRow.data());
        }
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(pFile) == 0;
#else
    (void)w;
    (void)h;
    (void)sPath;
    (void)bFast;
    (void)pRgb;
    (void)pScreen;
    (void)bFront;
    return false;
#endif
}

bool bWritePng(const C_DDrawScreen& screen, bool bFront, const std::string& sPath, bool bFast) {
    const int w = bFront ? screen.m_nFrontWidth : screen.m_nWidth;
    const int h = bFront ? screen.m_nFrontHeight : screen.m_nHeight;
    return bWriteRows(w, h, sPath, bFast, nullptr, &screen, bFront);
}

}  // namespace

bool bSaveOffScreenPng(const C_DDrawScreen& screen, const std::string& sNativePath) {
    return bWritePng(screen, false, sNativePath, false);
}

bool bSaveFrontBufferPng(const C_DDrawScreen& screen, const std::string& sNativePath, bool bFast) {
    return bWritePng(screen, true, sNativePath, bFast);
}

bool bSaveRgbPng(const uint8_t* pRgb, int iWidth, int iHeight, const std::string& sNativePath) {
    return bWriteRows(iWidth, iHeight, sNativePath, true, pRgb, nullptr, true);
}
