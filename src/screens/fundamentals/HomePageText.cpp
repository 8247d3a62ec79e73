#include "screens/fundamentals/HomePageText.h"

#include <cstdio>
#include <cstring>

namespace {

// Groups the integer digits of a printed positive number and appends the
// decimals unless they are all zero.
void vGroupDigits(char* pszOut, size_t uCapacity, const char* pszPrinted, bool bNegative, int iGroup,
                  const char* pszZeros) {
    const char* pPoint = std::strchr(pszPrinted, '.');
    if (!pPoint) {
        std::snprintf(pszOut, uCapacity, "%s", pszPrinted);
        return;
    }
    const int iDigits = static_cast<int>(pPoint - pszPrinted);
    std::string s;
    if (bNegative) s += '-';
    for (int i = 0; i < iDigits; ++i) {
        if (i > 0 && (iDigits - i) % iGroup == 0) s += ',';
        s += pszPrinted[i];
    }
    if (std::strcmp(pPoint, pszZeros) != 0) s += pPoint;
    std::snprintf(pszOut, uCapacity, "%s", s.c_str());
}

}  // namespace

void vFormatNumber2(char* pszOut, size_t uCapacity, double d) {
    if (!pszOut || uCapacity == 0) return;
    // In double precision: single precision would show 1234567.891 as
    // 1,234,567.88 and 123456789 as 123,456,792.
    bool bNegative = false;
    if (d < 0) {
        d = -d;
        // Whole hundredths, without casting a figure too large for an integer.
        bNegative = d * 100.0 >= 1.0;
    }
    char sz[400];
    std::snprintf(sz, sizeof sz, "%.2f", d);
    vGroupDigits(pszOut, uCapacity, sz, bNegative, 3, ".00");
}

void vFormatNumber3(char* pszOut, double d) {
    if (!pszOut) return;
    bool bNegative = false;
    if (d < 0) {
        d = -d;
        bNegative = d * 1000.0 >= 1.0;
    }
    char sz[400];
    std::snprintf(sz, sizeof sz, "%.3f", d);
    vGroupDigits(pszOut, 100, sz, bNegative, 4, ".000");
}

bool bIsZeroPrefixedCode(const std::string& sCode) {
    std::string s = sCode.substr(0, 6);
    if (!s.empty() && s.back() == ' ') s.pop_back();
    return s.compare(0, 2, "00") == 0;
}

double dYearEps(const T_BAS_INCOME_ROW* p, int iCount, int n) {
    if (!p || n < 0 || n > 43 || n >= iCount) return 0.0;
    const int iYear = p[n].sYqtr / 10 - 1911;
    int i = n;
    while (i > 0 && p[i - 1].sYqtr / 10 - 1911 == iYear) --i;
    return p[i].ad[BAS_INC_EPS];
}
