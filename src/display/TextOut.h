#pragma once
// Text output on the calling thread's screen with the bitmap fonts, the
// screen's three chosen sizes, the text pen, the title column of the start
// screen and the text-cell splitter of the text controls.
#include <cstdint>
#include <string_view>
#include <vector>

class C_BitmapFont;
class I_TextTarget;

// Font kinds: the screen's sizes and three fixed sets.
enum : int {
    FONT_KIND_MAIN = 0,
    FONT_KIND_THIRD = 1,
    FONT_KIND_SECOND = 2,
    FONT_KIND_16 = 3,
    FONT_KIND_32 = 4,
    FONT_KIND_24 = 5,
};

int iFontSizeForResolution(int iWidth, int iHeight);
class C_DDrawScreen;

// Null: the caller's screen. False without a screen.
bool bInitScreenFontSizes(C_DDrawScreen* pScreen = nullptr);
bool bInitScreenFontSizes(I_TextTarget* pScreen);
C_BitmapFont* pGetFontByKind(I_TextTarget* pScreen, int iKind);
int iGetFontSizeByKind(int iKind);

void vTextOut(int x, int y, std::string_view sText, uint32_t dwColor, int iIgnored = 0, int iColorKind = 0);
void vTextOutVertical(int x, int y, std::string_view sText);
bool bSetFontSize(int iSize);
bool bSetSecondFontSize(int iSize);
bool bSetThirdFontSize(int iSize);
void vTextOutSecondFont(int x, int y, std::string_view sText, int iColor);
void vTextOutThirdFont(int x, int y, std::string_view sText, uint32_t dwColor, C_DDrawScreen* pScreen = nullptr,
                       int iColorKind = 0);
void vTextOutThirdFont(int x, int y, std::string_view sText, uint32_t dwColor, I_TextTarget* pScreen,
                       int iColorKind);
void vTextOutByKind(int x, int y, std::string_view sText, int iColor, int iKind);
void vTextOutSize(int x, int y, std::string_view sText, int iColor, int iSize);
int iGetFontSize();
int iGetSecondFontSize();
int iGetThirdFontSize();
void vTextOutSizeDrawColor(int x, int y, std::string_view sText, int iSize);

class C_TextPen {
public:
    C_TextPen();
    // Selects the set of a size (none for other sizes).
    C_BitmapFont* pSelectFontSize(int iSize);
    void vTextOut(int x, int y, std::string_view sText);

    I_TextTarget* m_pScreen = nullptr;
    C_BitmapFont* m_pFont = nullptr;
    uint32_t m_dwColor = 15;
    int m_iColorKind = 0;
};

// The title font: 64 x 64 glyphs of 512 bytes, read into the drawing
// layer's title buffer (pAllocTitleFontBuffer) once.
void vLoadTitleFont();
// The TV mode of the command line moves the title column down on 640 x 480.
using T_TvModeQuery = bool (*)();
void vSetTvModeQuery(T_TvModeQuery pfn);
// True while the calling thread's screen is a 640 x 480 one in TV mode: its
// drawing area then starts 40 pixels down, below the TV title strip.
bool bTvModeScreen();

struct T_TextCell {
    uint8_t cByte = 0;
    uint8_t cAttr = 0;
    uint8_t cFlags = 0;   // bit 0 part of a double-byte character, bit 1 its trail byte
};
static_assert(sizeof(T_TextCell) == 3);
void vSplitTextCells(std::string_view sText, uint8_t cAttr, std::vector<T_TextCell>& cells);
