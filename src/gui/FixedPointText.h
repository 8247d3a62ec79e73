// Scaled integers (a price of 12.35 with two decimals is 1235) turned into
// short cell texts whose decimals are written in the font's compact digits
// (codes 0x10-0x19), the tick-size rule of stock prices, the text-export
// printers and the one-row number entry fields.
#pragma once

#include "foundation/PriceTick.h"
#include <cstdint>
#include <cstdio>

namespace N_GUI {

using ::iTickSizeForPrice;

inline char cCompactDigit(char c) { return (c >= '0' && c <= '9') ? static_cast<char>(c - 0x20) : c; }

// Formatting; buffers hold at least 32 bytes unless a size is given.
char* sFormatScaledCompact(char* pBuf, int iSize, int32_t v, int iCut, int iDecimals);
void vCompactDecimals(char* pText);
void vFormatCompactTail(char* pBuf, int32_t v, int iDecimals);
void vFormatVolume(char* pBuf, int32_t v);
void vFormatMillis(char* pBuf, int32_t v);
void vFormatSignedChange(char* pBuf, int32_t v, int iDecimals);
void vFormatSignedChangeWide(char* pBuf, int iSize, int32_t v, int iDecimals);

// 2 for an outer trade (at or above the middle of bid and ask, a market
// bid, no ask; without bid and ask at or above the reference), else 0.
// 999999 stands for a market price.
int iPriceMarkKind(int32_t iPrice, int32_t iBid, int32_t iAsk, int32_t iReference);

// Text-export printers.
void vPrintScaledValue(FILE* pFile, int32_t v, int iDecimals);
void vPrintCreditMark(FILE* pFile, const char* pCode);
void vPrintCount(FILE* pFile, int32_t n);

// Number entry in a one-row field on the calling thread's screen. Keys are
// read with the screen's blocking key read; tests install a script.
using PFN_KeyInReader = int (*)();
void vSetKeyInReader(PFN_KeyInReader pfn);  // null restores the screen's key read
int32_t lKeyInNumber(int y, int x, int w, int iFirstKey, int iDecimals);
int32_t lKeyInInteger(int x, int y, int w, int iFirstKey);
int iKeyInText(int x, int y, char* pBuf, int n);
// A centred one-row box with the label, then iKeyInText of at most
// 16 - label length bytes behind it; the screen under the box comes back.
int iKeyInTextBox(const char* pszLabel, char* pBuf);

}  // namespace N_GUI
