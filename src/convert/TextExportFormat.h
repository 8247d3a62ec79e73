#pragma once
// Fixed-width number columns and the CR LF file writer of the text exports.
// Every column ends in two blanks; widths count bytes (Big5).
#include <string>

namespace N_TextExport {

// "%7ld.%02ld  " of the value rounded to cents; a negative value prints its
// sign once, in front of the whole part, within the same width.
void vAppendPrice2Dec(std::string& sOut, double dValue);
// "%6ld.%03ld  " of the value rounded to thousandths; sign as above.
void vAppendPrice3Dec(std::string& sOut, double dValue);
// "%10u  " of the value rounded to a whole unsigned number.
void vAppendVolume(std::string& sOut, double dValue);
// printf into the end of sOut.
void vAppendF(std::string& sOut, const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));

// The ROC date "113-0105" and its digits "1130105".
std::string sRocDate(int iDay);
std::string sRocDateDigits(int iDay);

// A commodity code as a file-name stem: cut at its first blank, then it must
// be a history-file id (no '\', no "..", no folder); empty (traced) when not.
std::string sCodeStem(const std::string& sCode);

// Writes the text (newlines "\n") as a file with CR LF line ends at the
// program-form path; false when it cannot be written, and then no file is
// left behind.
bool bWriteCrLfFile(const std::string& sWinPath, const std::string& sText);

}  // namespace N_TextExport
