/*
 * Turns numbers, dates and codes into the text pieces the exporters join, and writes the finished
 * text to disk. The column helpers append to a string the caller owns, and all of them end in
 * vAppendF. Nothing reaches the disk until bWriteCrLfFile receives the complete text.
 */
#include "convert/TextExportFormat.h"

#include "download/TeleDayRecord.h"
#include "foundation/BugOut.h"
#include "frame/ScreenHelpers.h"
#include "platform/WinPath.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace N_TextExport {

namespace {

// The whole part right-aligned in iWidth with the sign once, then the fraction.
void vAppendFixed(std::string& sOut, double dValue, long lScale, int iWidth, int iFracDigits) {
    // Rounding to a whole number of units first lets the carry reach the whole part: 12.999 at
    // scale 100 becomes 1300 and prints "13.00". The sign goes into the text because a whole part
    // of 0 would lose it: -0.05 gives "-0" and "05". lScale must be 10 to the power iFracDigits.
    const long long n = std::llround(dValue * static_cast<double>(lScale));
    const long long a = n < 0 ? -n : n;
    char whole[32];
    std::snprintf(whole, sizeof whole, "%s%lld", n < 0 ? "-" : "", a / lScale);
    vAppendF(sOut, "%*s.%0*lld  ", iWidth, whole, iFracDigits, a % lScale);
}

}  // namespace

void vAppendF(std::string& sOut, const char* pszFormat, ...) {
    char buf[512];
    va_list ap;
    va_start(ap, pszFormat);
    const int n = std::vsnprintf(buf, sizeof buf, pszFormat, ap);
    va_end(ap);
    if (n < 0) return;
    // vsnprintf returns the full length without the terminator, so 511 bytes still fit; from 512
    // on the text is formatted again into a string of the right size.
    if (static_cast<size_t>(n) < sizeof buf) {
        sOut.append(buf, static_cast<size_t>(n));
        return;
    }
    std::string big(static_cast<size_t>(n) + 1, '\0');
    // The first pass used up the argument list, so it must be started anew.
    va_start(ap, pszFormat);
    std::vsnprintf(big.data(), big.size(), pszFormat, ap);
    va_end(ap);
    sOut.append(big.data(), static_cast<size_t>(n));
}

void vAppendPrice2Dec(std::string& sOut, double dValue) { vAppendFixed(sOut, dValue, 100, 7, 2); }

void vAppendPrice3Dec(std::string& sOut, double dValue) { vAppendFixed(sOut, dValue, 1000, 6, 3); }

void vAppendVolume(std::string& sOut, double dValue) {
    const double d = dValue + 0.5;
    // Clamped before the cast, because converting a double outside the unsigned range is
    // undefined; 12.5 gives 13 and -3 gives 0.
    const unsigned u = d <= 0 ? 0u : d >= 4294967295.0 ? 4294967295u : static_cast<unsigned>(d);
    vAppendF(sOut, "%10u  ", u);
}

std::string sRocDate(int iDay) {
    char buf[32] = {};
    N_Frame::sFormatTradeDate(iDay, buf, sizeof buf, 1);
    return buf;
}

std::string sRocDateDigits(int iDay) {
    char buf[32] = {};
    // This formatter is told no size, so buf must stay large enough for its text and terminator.
    N_Frame::vFormatRocDateDigits(iDay, buf);
    return buf;
}

std::string sCodeStem(const std::string& sCode) {
    // Only the part before the blank is checked and returned: "2330 A" gives "2330". Callers must
    // treat an empty result as "write no file".
    const std::string s = sCode.substr(0, sCode.find(' '));
    if (!bIsHistoryFileId(s) || s.find("..") != std::string::npos) {
        iBugOut(0, "[轉換成文字檔] 代碼[%s]不能當檔名，略過", sCode.c_str());
        return {};
    }
    return s;
}

bool bWriteCrLfFile(const std::string& sWinPath, const std::string& sText) {
    std::string sBytes;
    sBytes.reserve(sText.size() + sText.size() / 16);
    for (char c : sText) {
        // The text must hold bare "\n"; an existing "\r\n" would come out as "\r\r\n". The file is
        // opened in binary mode so that these bytes stay as they are.
        if (c == '\n') sBytes += '\r';
        sBytes += c;
    }
    // The TXT folder exists; its sub-folder is made here.
    std::string sFolder, sName;
    N_Platform::vSplitWinPath(sWinPath, sFolder, sName);
    std::error_code ec;
    // An error here is not reported by itself; if the folder is missing, the open below fails and
    // is traced.
    if (!sFolder.empty()) std::filesystem::create_directories(N_Platform::sNativePath(sFolder), ec);
    FILE* f = N_Platform::pOpenFile(sWinPath, "wb");
    if (!f) {
        iBugOut(0, "[轉換成文字檔] 無法開檔[%s]", sWinPath.c_str());
        return false;
    }
    const bool bWritten = std::fwrite(sBytes.data(), 1, sBytes.size(), f) == sBytes.size();
    // Closing flushes buffered bytes and can fail when the write seemed fine, so both results
    // count. The file is closed even after a short write.
    const bool bClosed = std::fclose(f) == 0;
    if (bWritten && bClosed) return true;
    iBugOut(0, "[轉換成文字檔] 寫檔失敗[%s]", sWinPath.c_str());
    std::remove(N_Platform::sNativePath(sWinPath).c_str());
    return false;
}

}  // namespace N_TextExport
