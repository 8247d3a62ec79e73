#pragma once
// Writes a screen's off-screen surface or front buffer to a PNG file, so
// that what a test or a headless run drew can be looked at.
#include <string>

class C_DDrawScreen;

bool bSaveOffScreenPng(const C_DDrawScreen& screen, const std::string& sNativePath);
bool bSaveFrontBufferPng(const C_DDrawScreen& screen, const std::string& sNativePath);
