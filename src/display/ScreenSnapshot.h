#pragma once
// Print Screen: the whole screen written as a 16-colour bitmap with a
// palette that suits white paper, converted to JPEG, the bitmap removed.
#include <cstdint>
#include <string>
#include <vector>

class C_DDrawScreen;

// The palette of the snapshot file (blue, green, red), not the screen's.
extern const uint8_t g_aSnapshotPalette[16][3];

// The folder: "BMP", in the LAN edition "<node id>\BMP".
std::string sSnapshotFolder();
// "<folder>\MMDD_NNN.<ext>" with the first counter 0-998 whose file does not
// exist yet (998 is written over when all exist).
std::string sSnapshotFileName(const std::string& sFolder, const char* pszExt, int iMonth, int iDay);

class C_ScreenBitmap {
public:
    C_ScreenBitmap(C_DDrawScreen* pScreen, const std::string& sFileName, int iRight, int iBottom);
    void vSetFileName(const std::string& sFileName);
    int iRowBytes() const;
    // The 118-byte headers and palette of the file.
    std::vector<uint8_t> vHeaders() const;
    bool bWrite();

    C_DDrawScreen* m_pScreen = nullptr;
    std::string m_sFileName;
    int m_iLeft = 0;
    int m_iTop = 0;
    int m_iRight = 0;
    int m_iBottom = 0;
    int m_iWidth = 0;
    int m_iHeight = 0;
    int m_iBitsPerPixel = 4;
    int m_iColors = 16;
    int m_iPaletteSet = 0;
};

// Writes the JPEG next to the bitmap (its own counter) and deletes the
// bitmap. A failed conversion keeps the bitmap, so the picture is not lost.
// Returns the JPEG's name, empty on failure.
std::string sConvertSnapshotToJpeg(const std::string& sBitmapName, int iQuality = 75);
void vConvertSnapshotToJpeg(const std::string& sBitmapName);
// Null: the caller's screen. 1 when the JPEG was written, 0 otherwise.
int vSaveScreenSnapshot(C_DDrawScreen* pScreen = nullptr);
