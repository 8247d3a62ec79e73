/*
 * Saves a screen as a picture file in two stages. vSaveScreenSnapshot picks a free name under
 * g_snapshotLock, and C_ScreenBitmap reads the screen's colour numbers, packs them two to a byte
 * and writes a 4-bit bitmap. sConvertSnapshotToJpeg then reads that file back, decodes it to RGB
 * through the palette stored in it and lets libjpeg write the result. Since the file is the only
 * link between the stages, the header and row layout written here must stay within what
 * bDecodeBitmap4 accepts.
 */
#include "display/ScreenSnapshot.h"

#include "display/DDrawScreen.h"
#include "display/DisplayServices.h"
#include "display/DrawApi.h"
#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <mutex>

// Indexed by the screen's colour number: 0 comes out white and 15 black. Entries 4 and 12 are
// equal, so those two colours cannot be told apart in the picture.
const uint8_t g_aSnapshotPalette[16][3] = {
    {0xff, 0xff, 0xff}, {0x00, 0xff, 0xff}, {0x00, 0xff, 0x00}, {0xff, 0xff, 0x50},
    {0x50, 0x50, 0xff}, {0xff, 0x08, 0xee}, {0x00, 0x40, 0xc0}, {0x50, 0x50, 0x50},
    {0xcc, 0xcc, 0xcc}, {0xff, 0xcc, 0xcc}, {0x40, 0xcd, 0x40}, {0xff, 0x7f, 0x00},
    {0x50, 0x50, 0xff}, {0xbd, 0x00, 0xff}, {0x99, 0x00, 0x00}, {0x00, 0x00, 0x00},
};

namespace {

// 14 bytes of file header, 40 of info header and 16 palette entries of 4 bytes: 118, which is also
// where the pixels start.
constexpr int BMP_PIXEL_OFFSET = 16 * 4 + 54;

void vPut16(std::vector<uint8_t>& v, size_t at, uint16_t w) {
    v[at] = uint8_t(w);
    v[at + 1] = uint8_t(w >> 8);
}
void vPut32(std::vector<uint8_t>& v, size_t at, uint32_t d) {
    for (int i = 0; i < 4; ++i) v[at + size_t(i)] = uint8_t(d >> (8 * i));
}
uint32_t dwGet32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

bool bReadWholeFile(const std::string& sWinPath, std::vector<uint8_t>& v) {
    FILE* f = N_Platform::pOpenFile(sWinPath, "rb");
    if (!f) return false;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) v.insert(v.end(), buf, buf + n);
    std::fclose(f);
    return true;
}

// The 4-bit bitmap as top-down RGB rows; false when it is not one.
bool bDecodeBitmap4(const std::vector<uint8_t>& v, int& w, int& h, std::vector<uint8_t>& rgb) {
    if (v.size() < BMP_PIXEL_OFFSET || v[0] != 'B' || v[1] != 'M') return false;
    const uint32_t off = dwGet32(&v[10]);
    w = int(dwGet32(&v[18]));
    h = int(dwGet32(&v[22]));
    const int bits = v[28] | (v[29] << 8);
    // Only uncompressed 4-bit files pass. A height stored as negative, meaning top-down rows, is
    // refused, 65500 is libjpeg's largest side, and pixels may not start inside the palette.
    if (bits != 4 || dwGet32(&v[30]) != 0 || w <= 0 || h <= 0 || w > 65500 || h > 65500 || off < 54 + 64)
        return false;
    const size_t row = size_t(((w + 1) / 2 + 3) / 4 * 4);
    if (v.size() < off + row * size_t(h)) return false;
    const uint8_t* pal = &v[54];
    rgb.assign(size_t(w) * size_t(h) * 3, 0);
    for (int y = 0; y < h; ++y) {
        // Rows are stored bottom-up: with h = 600, picture row 0 is file row 599.
        const uint8_t* src = &v[off + row * size_t(h - 1 - y)];
        uint8_t* dst = &rgb[size_t(y) * size_t(w) * 3];
        for (int x = 0; x < w; ++x) {
            // Even columns sit in the high half of the byte: 0x3C is colour 3, then 12.
            const int idx = (x & 1) ? src[x / 2] & 0x0F : src[x / 2] >> 4;
            dst[3 * x] = pal[4 * idx + 2];
            dst[3 * x + 1] = pal[4 * idx + 1];
            dst[3 * x + 2] = pal[4 * idx];
        }
    }
    return true;
}

struct T_JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};
// libjpeg requires error_exit not to return, so this jumps back into bWriteJpeg. The cast works
// because mgr is the first member of T_JpegError.
void vJpegFail(j_common_ptr p) { longjmp(reinterpret_cast<T_JpegError*>(p->err)->jump, 1); }

bool bWriteJpeg(const std::string& sWinPath, int w, int h, const std::vector<uint8_t>& rgb, int iQuality) {
    FILE* f = N_Platform::pOpenFile(sWinPath, "wb");
    if (!f) return false;
    jpeg_compress_struct c;
    T_JpegError err;
    c.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = vJpegFail;
    // Must be armed before the first libjpeg call that can fail. A failure lands here with a
    // nonzero value; f has not changed since setjmp, so it can still be closed.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&c);
        std::fclose(f);
        return false;
    }
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = JDIMENSION(w);
    c.image_height = JDIMENSION(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, iQuality, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(&rgb[size_t(c.next_scanline) * size_t(w) * 3]);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    const bool bOk = std::ferror(f) == 0;
    return std::fclose(f) == 0 && bOk;
}

// One snapshot at a time: two screens must not pick the same name.
std::mutex g_snapshotLock;

}  // namespace

std::string sSnapshotFolder() {
    if (rDisplayServices().bLanEdition()) return sNodeIdOrDefault() + "\\BMP";
    return "BMP";
}

std::string sSnapshotFileName(const std::string& sFolder, const char* pszExt, int iMonth, int iDay) {
    char sz[512];
    for (int i = 0; i <= 998; ++i) {
        std::snprintf(sz, sizeof sz, "%s\\%02d%02d_%03d.%s", sFolder.c_str(), iMonth, iDay, i, pszExt);
        if (i == 998 || !N_Platform::bPathExists(sz)) break;
    }
    return sz;
}

C_ScreenBitmap::C_ScreenBitmap(C_DDrawScreen* pScreen, const std::string& sFileName, int iRight, int iBottom)
    : m_pScreen(pScreen), m_iRight(iRight), m_iBottom(iBottom) {
    vSetFileName(sFileName);
}

// Also derives the size from the edges, which are inclusive: right edge 1023 gives width 1024.
// After a change to an edge this must run again before vHeaders or bWrite.
void C_ScreenBitmap::vSetFileName(const std::string& sFileName) {
    m_sFileName = sFileName;
    m_iWidth = m_iRight - m_iLeft + 1;
    m_iHeight = m_iBottom - m_iTop + 1;
    m_iBitsPerPixel = 4;
    m_iColors = 16;
}

// Two pixels per byte, rounded up to a multiple of 4 as bitmap rows require: width 10 needs 5
// bytes and takes 8.
int C_ScreenBitmap::iRowBytes() const { return ((m_iWidth + 1) / 2 + 3) / 4 * 4; }

std::vector<uint8_t> C_ScreenBitmap::vHeaders() const {
    std::vector<uint8_t> v(BMP_PIXEL_OFFSET, 0);
    const uint32_t w = uint32_t(m_iWidth), h = uint32_t(m_iHeight);
    v[0] = 'B';
    v[1] = 'M';
    // The file size counts the palette too, so readers see the whole file.
    vPut32(v, 2, uint32_t(iRowBytes()) * h + BMP_PIXEL_OFFSET);
    vPut32(v, 10, BMP_PIXEL_OFFSET);
    vPut32(v, 14, 40);
    vPut32(v, 18, w);
    vPut32(v, 22, h);
    vPut16(v, 26, 1);
    vPut16(v, 28, 4);
    // Pixels per metre, derived from the size: 1024 x 768 gives 5039 both ways, so the picture
    // prints at about 20 x 15 cm whatever its pixel count.
    vPut32(v, 38, (w * 2500u / 4u) / 127u);
    vPut32(v, 42, h * 2500u / 381u);
    vPut32(v, 46, 16);
    vPut32(v, 50, 16);
    for (int i = 0; i < 16; ++i) {
        v[size_t(54 + 4 * i)] = g_aSnapshotPalette[i][0];
        v[size_t(55 + 4 * i)] = g_aSnapshotPalette[i][1];
        v[size_t(56 + 4 * i)] = g_aSnapshotPalette[i][2];
    }
    return v;
}

bool C_ScreenBitmap::bWrite() {
    if (!m_pScreen || m_iWidth <= 0 || m_iHeight <= 0) return false;
    std::vector<uint8_t> vIndexes;
    vIndexes.reserve(size_t(m_iWidth) * size_t(m_iHeight));
    {
        // Held only while the colours are read; packing and file writing work on the copy and do
        // not need the lock.
        std::lock_guard<std::recursive_mutex> g(m_pScreen->m_csLock);
        // The whole surface, whatever viewport the screen's code has set.
        const T_Rect rcView = m_pScreen->m_rcViewport, rcClip = m_pScreen->m_rcClip;
        m_pScreen->m_rcViewport = T_Rect{0, 0, m_pScreen->m_nWidth, m_pScreen->m_nHeight};
        m_pScreen->m_rcClip = m_pScreen->m_rcViewport;
        const bool bOk = m_pScreen->bCollectColors(m_iLeft, m_iTop, m_iRight, m_iBottom, vIndexes);
        // Put back before the result is tested, so a failed read also leaves the screen's own
        // viewport and clip.
        m_pScreen->m_rcViewport = rcView;
        m_pScreen->m_rcClip = rcClip;
        if (!bOk || vIndexes.size() != size_t(m_iWidth) * size_t(m_iHeight)) return false;
    }
    std::vector<uint8_t> out = vHeaders();
    const size_t row = size_t(iRowBytes());
    out.resize(out.size() + row * size_t(m_iHeight), 0);
    uint8_t* p = out.data() + BMP_PIXEL_OFFSET;
    for (int y = m_iHeight - 1; y >= 0; --y, p += row) {
        const uint8_t* src = &vIndexes[size_t(y) * size_t(m_iWidth)];
        // The buffer starts as zeros, so each half byte can be ORed in and the padding stays 0:
        // colours 3 and 12 give 0x3C.
        for (int x = 0; x < m_iWidth; ++x) p[x / 2] |= uint8_t((src[x] & 0x0F) << ((x & 1) ? 0 : 4));
    }
    FILE* f = N_Platform::pOpenFile(m_sFileName, "wb");
    if (!f) return false;
    const bool bOk = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    return std::fclose(f) == 0 && bOk;
}

std::string sConvertSnapshotToJpeg(const std::string& sBitmapName, int iQuality) {
    std::string sFolder, sName;
    N_Platform::vSplitWinPath(sBitmapName, sFolder, sName);
    if (!sFolder.empty() && sFolder.back() == '\\') sFolder.pop_back();
    const N_Platform::T_LocalTime t = N_Platform::tGetLocalTime();
    // The date is taken anew, so a snapshot made at midnight can have a JPEG dated a day after its
    // bitmap.
    const std::string sJpeg = sSnapshotFileName(sFolder.empty() ? "." : sFolder, "jpeg", t.iMonth, t.iDay);
    std::vector<uint8_t> v, rgb;
    int w = 0, h = 0;
    if (!bReadWholeFile(sBitmapName, v) || !bDecodeBitmap4(v, w, h, rgb)) {
        iBugOut(0, "snapshot: %s cannot be read as a bitmap", sBitmapName.c_str());
        return std::string();
    }
    if (!bWriteJpeg(sJpeg, w, h, rgb, iQuality)) {
        std::remove(N_Platform::sNativePath(sJpeg).c_str());
        iBugOut(0, "snapshot: %s cannot be written; the bitmap %s is kept", sJpeg.c_str(), sBitmapName.c_str());
        return std::string();
    }
    std::remove(N_Platform::sNativePath(sBitmapName).c_str());
    return sJpeg;
}

void vConvertSnapshotToJpeg(const std::string& sBitmapName) { sConvertSnapshotToJpeg(sBitmapName); }

int vSaveScreenSnapshot(C_DDrawScreen* pScreen) {
    if (!pScreen) pScreen = pCurrentScreen();
    if (!pScreen) return 0;
    // Held through the conversion as well, because the JPEG's name is also chosen by looking for a
    // file that does not exist.
    std::lock_guard<std::mutex> g(g_snapshotLock);
    const std::string sFolder = sSnapshotFolder();
    if (!bMakeDirectoryTree(sFolder)) {
        iBugOut(0, "snapshot: folder %s cannot be made", sFolder.c_str());
        return 0;
    }
    const N_Platform::T_LocalTime t = N_Platform::tGetLocalTime();
    const std::string sBitmap = sSnapshotFileName(sFolder, "bmp", t.iMonth, t.iDay);
    C_ScreenBitmap bmp(pScreen, sBitmap, pScreen->m_nWidth - 1, pScreen->m_nHeight - 1);
    if (!bmp.bWrite()) {
        std::remove(N_Platform::sNativePath(sBitmap).c_str());
        iBugOut(0, "snapshot: the screen cannot be written to %s", sBitmap.c_str());
        return 0;
    }
    return sConvertSnapshotToJpeg(sBitmap).empty() ? 0 : 1;
}
