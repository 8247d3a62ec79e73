#pragma once
// The number texts of the fundamentals home page and the code test the
// page's stock choices share.
#include <cstddef>
#include <string>

#include "fundamentals/BasicRecords.h"

// Two decimals in single precision, digits grouped by threes, ".00" left
// out; a value whose hundredths are zero never shows a sign.
void vFormatNumber2(char* pszOut, size_t uCapacity, double d);
// Three decimals in double precision, digits grouped by fours, ".000" left
// out; pszOut holds 100 bytes.
void vFormatNumber3(char* pszOut, double d);
// The first six bytes, one trailing blank removed, begin with "00".
bool bIsZeroPrefixedCode(const std::string& sCode);
// The yearly earnings per share of record n of the newest-first
// consolidated income statements: the newest record of record n's year
// (walking towards index 0). 0 outside 0-43 or past the count.
double dYearEps(const T_BAS_INCOME_ROW* p, int iCount, int n);
