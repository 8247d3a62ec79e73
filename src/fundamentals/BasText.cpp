/*
 * Turns dates, figures and long Big5 texts into display text, working on bytes throughout. The
 * number formatters produce plain digits first and then copy them with separators. The row
 * separater frees its old rows, allocates as many as the byte length calls for and fills them in
 * one pass, and these steps have to keep that order.
 */
#include "fundamentals/BasText.h"

#include <cmath>
#include <cstdio>
#include <cstring>

bool bFormatRocDate(int32_t lDate, std::string& s, size_t uSize) {
    // 20240315 splits into 2024, 3 and 15 and gives "113/03/15"; 20240101 passes through
    // "113/01/01" and ends as "113/--/--".
    const long lYear = lDate / 10000, lMonth = (lDate % 10000) / 100, lDay = lDate % 100;
    if (lYear < 1900 || lMonth < 1 || lMonth > 12 || lDay < 1 || lDay > 31) {
        s.clear();
        return false;
    }
    char sz[48];
    std::snprintf(sz, sizeof sz, "%ld/%02ld/%02ld", lYear - 1911, lMonth, lDay);
    s = sz;
    if (uSize == 0)
        s.clear();
    else if (s.size() > uSize - 1)
        s.resize(uSize - 1);
    // Marking follows the cut, so a text whose month or day was cut away stays unmarked.
    vMarkYearOnlyDate(s);
    return true;
}

void vMarkYearOnlyDate(std::string& s) {
    const size_t u1 = s.find('/');
    if (u1 == std::string::npos || s.compare(u1 + 1, 2, "01") != 0) return;
    const size_t u2 = s.find('/', u1 + 1);
    if (u2 == std::string::npos || s.compare(u2 + 1, 2, "01") != 0) return;
    s.resize(u1);
    s += "/--/--";
}

void vFormatThousands2(double dValue, std::string& s) {
    bool bMinus = false;
    double dMagnitude = dValue;
    if (dValue < 0) {
        dMagnitude = -dValue;
        // The magnitude times 100 truncated is not 0.
        bMinus = dMagnitude * 100 >= 1.0;
    }
    char szFormat[16];
    std::snprintf(szFormat, sizeof szFormat, "%%.%df", 2);
    const int n = std::snprintf(nullptr, 0, szFormat, dMagnitude);
    std::string sDigits(static_cast<size_t>(n > 0 ? n : 0), '\0');
    // The first call only measured; this one writes its closing null onto the string's own
    // terminator, hence size() + 1.
    std::snprintf(sDigits.data(), sDigits.size() + 1, szFormat, dMagnitude);
    const size_t uPoint = sDigits.find('.');
    const size_t uInteger = uPoint == std::string::npos ? sDigits.size() : uPoint;
    std::string sOut = bMinus ? "-" : "";
    for (size_t i = 0; i < uInteger; ++i) {
        sOut += sDigits[i];
        // A comma follows a digit when the digits still to come are a multiple of three: in
        // 1234567 six remain after the 1 and three after the 4, giving 1,234,567.
        if (i + 1 < uInteger && (uInteger - 1 - i) % 3 == 0) sOut += ',';
    }
    sOut += sDigits.substr(uInteger);
    if (sOut.size() > 49) sOut.resize(49);
    s = sOut;
}

void vFormatWholeNumber(int64_t llValue, std::string& s) {
    // The magnitude as unsigned, exact also for the smallest value.
    uint64_t u = llValue < 0 ? 0 - static_cast<uint64_t>(llValue) : static_cast<uint64_t>(llValue);
    std::string sDigits = std::to_string(u);
    std::string sOut;
    for (size_t i = 0; i < sDigits.size(); ++i) {
        sOut += sDigits[i];
        if (i + 1 < sDigits.size() && (sDigits.size() - 1 - i) % 3 == 0) sOut += ',';
    }
    s = (llValue < 0 ? "-" : "") + sOut;
}

void vPadLeft(int16_t iWidth, std::string& s) {
    if (iWidth > 0 && s.size() < static_cast<size_t>(iWidth)) s.insert(0, static_cast<size_t>(iWidth) - s.size(), ' ');
}

int C_CHINESE_ROW_SEPARATER::iSeparate(int16_t iWidth, const char* pszText) {
    if (!pszText || iWidth < 1) return 0;
    vFreeRows();
    iUsedRows = 0;
    const int iLen = static_cast<int>(std::strlen(pszText));
    const int w = 2 * iWidth;
    if (iLen <= w) {
        if (!bAllocateRows(1, w + 1)) return 0;
        pRows[0] = pszText;
        iUsedRows = 1;
        return 1;
    }
    // Rounded up: 9 bytes at width 2, which is 4 bytes a row, make 3 rows.
    const int iRows = iLen / w + (iLen % w ? 1 : 0);
    if (!bAllocateRows(iRows, iLen + 1)) return 0;
    vSplit(pszText, w);
    iUsedRows = static_cast<int16_t>(iRows);
    return iRows;
}

bool C_CHINESE_ROW_SEPARATER::bAllocateRows(int iCount, int iSize) {
    // Rows still held make this fail, so vFreeRows has to come first; 32767 is the most the 16-bit
    // counters can hold.
    if (iCount < 1 || iSize < 2 || !pRows.empty() || iCount > 32767) return false;
    pRows.assign(static_cast<size_t>(iCount), std::string());
    iRowCount = static_cast<int16_t>(iCount);
    return true;
}

void C_CHINESE_ROW_SEPARATER::vFreeRows() {
    pRows.clear();
    iRowCount = 0;
}

void C_CHINESE_ROW_SEPARATER::vSplit(const char* pszText, int iRowWidth) {
    if (!pszText || pRows.empty()) return;
    const char* p = pszText;
    for (std::string& sRow : pRows) {
        sRow.clear();
        while (*p) {
            if (static_cast<int>(sRow.size()) >= iRowWidth - 1) break;
            // A byte with its high bit set takes the next one along untested, since the second
            // byte of a Big5 character can lie in the ASCII range.
            if ((static_cast<unsigned char>(*p) & 0x80) && p[1]) {
                sRow.append(p, 2);
                p += 2;
            } else {
                sRow += *p++;
            }
        }
    }
    pRows.back() += p;
}
