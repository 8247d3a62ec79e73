#pragma once
// The fundamentals screens' text helpers: ROC date texts, figures with
// thousands separators, right-alignment, and the splitting of a Big5 text
// into rows without dividing a double-byte character. Widths count bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// yyyymmdd as "yyy/mm/dd" in the ROC calendar (year - 1911), cut to
// uSize - 1 bytes; 1 January reads "yyy/--/--" (a year alone). Valid when
// the year is 1900 or later, the month 1 to 12 and the day 1 to 31 (not
// checked against the month); else the text is empty and false.
bool bFormatRocDate(int32_t lDate, std::string& s, size_t uSize = 50);
// "yyy/01/01" becomes "yyy/--/--"; any other text stays.
void vMarkYearOnlyDate(std::string& s);
// Two decimals with "," between the thousands, at most 49 characters; a
// minus sign only when the value rounds away from zero at the second
// decimal (-0.004 gives "0.00").
void vFormatThousands2(double dValue, std::string& s);
// The whole number with "," between the thousands, exact for every 64-bit
// value ("-1,234").
void vFormatWholeNumber(int64_t llValue, std::string& s);
// Blanks in front up to iWidth characters; a text that long or longer stays.
void vPadLeft(int16_t iWidth, std::string& s);

// A long Big5 text in rows of a given width (in double-byte characters).
class C_CHINESE_ROW_SEPARATER {
public:
    virtual ~C_CHINESE_ROW_SEPARATER() { vFreeRows(); }
    // The number of rows (also iUsedRows); 0 for a missing text, a width
    // below 1 or a failed allocation. Single-byte rows hold 2 * width - 1
    // bytes, a row ending in a double-byte character up to 2 * width, and
    // what is left after the last row is appended to it.
    int iSeparate(int16_t iWidth, const char* pszText);
    bool bAllocateRows(int iCount, int iSize);
    void vFreeRows();
    void vSplit(const char* pszText, int iRowWidth);

    int16_t iRowCount = 0;
    std::vector<std::string> pRows;
    int16_t iUsedRows = 0;
};
