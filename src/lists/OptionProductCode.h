#pragma once
// Typed option product codes and their month letters: "7000" and its
// siblings name the index option products, any other four characters the
// stock option product of an underlying stock; a fifth character picks the
// month ('A' the futures' near month, 'B' the month after it, or a month
// letter). The result is the product key text: the product letters
// right-aligned in four characters, the month letter and the year digit.
#include <cstdint>

// January to December.
constexpr char kOptionMonthLetters[] = "FGHJKMNQUVXZ";
// Bytes of a product key text with its terminating zero.
constexpr int kOptionKeyTextSize = 7;

// pszKeyText holds kOptionKeyTextSize bytes, pszLetters (may be null) 10:
// the product letters without blanks, zero-padded. False when the code
// names no product (or names the near month while it is unknown); the key
// text is then all zeros.
bool bParseOptionProduct(const char* pszText, char* pszKeyText, int iStockOptionIndex, char* pszLetters);
// The n-th stock option product of the underlying stock whose code starts
// the text, right-aligned in the first four bytes of the key text; false
// when there is none or its code is longer than four characters.
bool bStockOptionProduct(const char* pszText, char* pszKeyText, int iIndex);
// The index futures' near month, 1-12: the futures kernel's near-month
// contract, else the name table's near-month entry; -1 when neither tells.
int iNearMonth();
// High nibble the year digit, low nibble the month number (0 for a letter
// that is not a month letter).
uint8_t cMonthCode(const char* pszKeyText);
// '0' plus the last digit of the contract year of a month letter, by the
// local date: a month already past this year belongs to the next one.
char cContractYearDigit(char cLetter);
