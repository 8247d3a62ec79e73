#pragma once
// Writes a screen's off-screen surface or front buffer to a PNG file, so
// that what a test or a headless run drew can be looked at.
#include <cstdint>
#include <string>

class C_DDrawScreen;

bool bSaveOffScreenPng(const C_DDrawScreen& screen, const std::string& sNativePath);
// bFast: the fastest encoding (no row filter, run-length deflate), about a
// quarter of the default's time for files twice as large, the same pixels;
// for a headless run's frame dumps. The default encoding's bytes are what
// the tests' reference pictures hold.
bool bSaveFrontBufferPng(const C_DDrawScreen& screen, const std::string& sNativePath, bool bFast = false);
// iWidth x iHeight pixels of 8-bit RGB, row after row, in the fast encoding.
bool bSaveRgbPng(const uint8_t* pRgb, int iWidth, int iHeight, const std::string& sNativePath);
