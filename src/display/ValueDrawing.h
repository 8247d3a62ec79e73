#pragma once
// Values drawn at pixel positions on the calling thread's screen: the
// two-part ratio bar with its percentages, a text over a cleared area, a
// signed number coloured by its sign and a right-aligned text.
#include <string>

// A framed bar from left to right split between the two shares, the
// percentages under its two ends; only the frame when the shares add up to
// less than 1.
void vDrawPercentBar(int iLeft, int iTop, float fFirst, float fSecond, int iRight, int iBottom);
// Clears the area the text will cover, then writes it in the main font.
void vDrawTextArea(int x, int y, const std::string& sText, int iColor);
// Right-aligned in 9 characters: colour 12 above zero, 10 at zero, 11 below.
void vDrawSignedNumber(int x, int y, long lValue);
// Right-aligned in the width ("%*s"), cut to 19 characters.
void vDrawPaddedText(int x, int y, const std::string& sText, int iColor, int iWidth);
