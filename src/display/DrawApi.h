#pragma once
// The drawing calls of every screen. A call takes no screen argument: it acts
// on the calling thread's screen (screen 0 for a thread that owns none) and
// does nothing when there is no screen. Coordinates are relative to the
// viewport; colours are palette indexes unless a colour kind says otherwise.
#include "display/DisplayTypes.h"

#include <cstdint>
#include <string>
#include <string_view>

class C_DDrawScreen;

struct T_ViewSettings {
    int left = 0;
    int top = 0;
    int right = 0;   // inclusive
    int bottom = 0;  // inclusive
    int clip = 0;
};

struct T_LineSettings {
    int linestyle = 0;
    uint32_t upattern = 0xFFFFFFFF;
    int thickness = 1;
};

struct T_FillSettings {
    int pattern = 1;
    int color = 15;
};

// A saved screen area; frees its buffer on destruction.
struct T_SavedImage {
    T_SavedImage() = default;
    T_SavedImage(int x2, int y2);
    ~T_SavedImage();
    T_SavedImage(const T_SavedImage&) = delete;
    T_SavedImage& operator=(const T_SavedImage&) = delete;
    void vFree();
    uint8_t* m_pBuffer = nullptr;
    int m_x = 0;
    int m_y = 0;
};

// The calling thread's screen (screen 0 when it owns none), or null.
C_DDrawScreen* pCurrentScreen();

void vDrawLine(int x1, int y1, int x2, int y2);
void vSetViewPort(int x1, int y1, int x2, int y2, int iClip);
void vSetColor(int iColor);
int iGetColor();
void vSetBkColorBlack(int iIgnored);
void vSetFillStyle(int iPattern, uint32_t dwColor, int iIgnored = 0, int iKind = COLOR_KIND_INDEX);
void vDrawBar(int x1, int y1, int x2, int y2);
void vSetLineStyle(int iStyle, uint16_t wUserPattern, int iThickness);
void vDrawCurve(int x1, int y1, int x2, int y2, int x3, int y3);
void vSetWriteMode(int iMode);
void vGetViewSettings(T_ViewSettings* pView);
int32_t lImageSize(int x1, int y1, int x2, int y2);
void vGetImage(int x1, int y1, int x2, int y2, void* pBuffer);
void vPutImage(int x, int y, const void* pBuffer);
int iGetMaxX();
int iGetMaxY();
void vFlushScreen();
void vPutPixel(int x, int y);
void vDrawRectangle(int x1, int y1, int x2, int y2);
void vDrawRectangleColor(int x1, int y1, int x2, int y2, int iColor);
void vDrawEllipse(int x, int y, int iStartAngle, int iEndAngle, int rx, int ry);
void vFillEllipse(int x, int y, int rx, int ry);
void vStartScreenTimer();
void vStopScreenTimer();
int iGetScreenHeight();
int iGetScreenWidth();
int iGetResolutionClass();
int iGetBytesPerPixel();
void vGetLineSettings(T_LineSettings* pLine);
void vGetFillSettings(T_FillSettings* pFill);
void vSetTextColorIndex(int iColor);
void vScrollLeft(int x1, int y1, int x2, int y2, int n, uint32_t dwColor, int iKind);
void vScrollRight(int x1, int y1, int x2, int y2, int n);
void vScrollUp(int x1, int y1, int x2, int y2, int n, int iColor);
void vScrollDown(int x1, int y1, int x2, int y2, int n, int iColor);
void vOutTextXY8x8(int x, int y, const std::string& sText);
void vDrawPolyline4(const T_Point* pPoints);
void vDrawStatusText(const std::string& sText);
// The drawn-text check of the caller's screen, which has drawn its frame
// and asks for a key (nothing without the check).
void vCheckDrawnText();
// The check's judgement of the caller's screen as it stands: a key was
// taken, and what it does may leave the screen.
void vJudgeDrawnText();
// Brackets the texts of a label that scrolls within its band (the drawn-text
// check lets them run past the band's ends and over each other there).
void vBeginScrollingText();
void vEndScrollingText();
// The texts drawn between these are a status message's (the drawn-text check
// tells one that stands long after it was drawn).
void vBeginStatusText();
void vEndStatusText();
void vFillPolygon(int nPoints, const T_Point* pPoints);
uint8_t* pAllocTitleFontBuffer(int32_t lSize);
void vFreeTitleFontBuffer();
// The title buffer now, or null.
uint8_t* pTitleFontBuffer();

// The start-up status line: y starts at 40; the start-up trace moves it on.
extern int g_iStatusTextY;

// Shortens sText to at most uBytes bytes on a Big5 character boundary: the
// one way a screen cuts a text to its room (a cell, a title, a list row, a
// legend, a news line). A figure is never cut into a different value: a
// figure that is the whole text first loses what does not change it (its
// blanks, trailing small zeros, thousands separators), then its decimals,
// and when even its whole part has no room it becomes a row of "*"; a
// figure inside a text goes whole with the rest. Under the drawn-text check
// the current screen is told what it was given and what is drawn, whenever
// the drawn text says less than the given one.
std::string sShortenedText(std::string_view sText, size_t uBytes);
// The same where the caller found the cut itself (uCut bytes, on a character
// boundary, at most uBytes): a grid cell's own walk over its text.
std::string sShortenedText(std::string_view sText, size_t uCut, size_t uBytes);
// The same for a text a screen shortened by a rule of its own (a row number
// keeping its last digits): sDrawn is what is left of sGiven.
std::string sShortenedText(std::string_view sGiven, std::string sDrawn);
