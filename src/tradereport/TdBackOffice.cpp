/*
 * Looks up one account's lines in sorted, fixed-length text files and cuts typed fields out of
 * them. eFindBkLines opens the file, builds the search key and hands both to eSearchBkFile, which
 * bisects on the key computed from each line it reads. The lines found go back to the caller as
 * raw text, which the converters at the end turn into codes, numbers and ratios by column
 * position. No state is kept between calls.
 */
#include "tradereport/TdBackOffice.h"

#include "foundation/BugOut.h"
#include "platform/WinPath.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace N_TradeReport {

namespace {

constexpr size_t kBkLongestLine = 4096;

bool bBkHasStockCode(E_BkFile e) { return e != E_BkFile::kCustRate; }
size_t uBkStockColumn(E_BkFile e) { return e == E_BkFile::kDeposit ? 0 : 7; }

// Columns beyond the end give a shorter or empty text, never an exception, so a short last line
// can be parsed like the others.
std::string sBkColumns(const std::string& s, size_t uFrom, size_t uCount) {
    if (uFrom >= s.size()) return std::string();
    return s.substr(uFrom, uCount);
}

bool bBkReadLine(FILE* f, int64_t llAt, size_t uLength, std::string& s) {
    s.assign(uLength, '\0');
    if (::fseeko(f, off_t(llAt), SEEK_SET) != 0) return false;
    return std::fread(s.data(), 1, uLength, f) == uLength;
}

}  // namespace

const char* pszBkFileName(E_BkFile e) {
    switch (e) {
    case E_BkFile::kMarginBuy: return "MRGNBUY.DAT";
    case E_BkFile::kShortSale: return "SHRTSALE.DAT";
    case E_BkFile::kCustRate: return "CUSTRATE.DAT";
    case E_BkFile::kDeposit: return "CNTLDPST.DAT";
    }
    return "";
}

std::string sBkLineKey(E_BkFile e, const std::string& sLine) {
    if (e == E_BkFile::kDeposit) return "0" + sBkColumns(sLine, 7, 7);
    return "00" + sBkColumns(sLine, 1, 6);
}

// Both forms compare with the eight characters of sBkLineKey. With the check digit off, "01234567"
// becomes "00123456", the key of a margin line whose columns 1-6 hold "123456".
std::string sBkSearchKey(const std::string& sAccount, bool bCheckDigit) {
    if (bCheckDigit) return sAccount;
    return "0" + sAccount.substr(0, 7);
}

E_BkSearch eSearchBkFile(FILE* f, E_BkFile e, const std::string& sSearchKey, std::vector<std::string>& vLines,
                         size_t uMaxRows) {
    vLines.clear();
    struct stat st;
    if (!f || ::fstat(::fileno(f), &st) != 0) return E_BkSearch::kMissing;
    const int64_t llSize = st.st_size;
    if (llSize <= 0) return E_BkSearch::kNotFound;
    // The line length: the first line with its line end.
    std::string sFirst(size_t(std::min<int64_t>(llSize, int64_t(kBkLongestLine))), '\0');
    if (!bBkReadLine(f, 0, sFirst.size(), sFirst)) return E_BkSearch::kReadError;
    const size_t uEnd = sFirst.find('\n');
    // Without a line end in the bytes read, all of them count as one line. The length is at least
    // 1 either way, so the division below is defined.
    const int64_t llLine = uEnd == std::string::npos ? int64_t(sFirst.size()) : int64_t(uEnd + 1);
    // A last line without its line end still counts.
    const int64_t llLines = (llSize + llLine - 1) / llLine;
    auto bRead = [&](int64_t i, std::string& s) {
        return bBkReadLine(f, i * llLine, size_t(std::min(llLine, llSize - i * llLine)), s);
    };
    // The first line whose key is not below the search key.
    int64_t lo = 0, hi = llLines;
    std::string s;
    // Lines before lo have smaller keys, lines from hi on do not. An equal key moves hi down, so
    // lo ends on the first of several lines of one account. This holds only while the file is
    // sorted by key.
    while (lo < hi) {
        const int64_t mid = lo + (hi - lo) / 2;
        if (!bRead(mid, s)) return E_BkSearch::kReadError;
        // A zero byte where the stock code starts ends the whole search, but only when the
        // bisection happens to read that line; the collecting loop below does not test for it.
        if (bBkHasStockCode(e) && uBkStockColumn(e) < s.size() && s[uBkStockColumn(e)] == '\0')
            return E_BkSearch::kNotFound;
        if (sBkLineKey(e, s) < sSearchKey)
            lo = mid + 1;
        else
            hi = mid;
    }
    for (int64_t i = lo; i < llLines && vLines.size() < uMaxRows; ++i) {
        // Lines collected before a failed read stay in vLines, so the result has to be looked at
        // before the lines are used.
        if (!bRead(i, s)) return E_BkSearch::kReadError;
        if (sBkLineKey(e, s) != sSearchKey) break;
        vLines.push_back(s);
    }
    return vLines.empty() ? E_BkSearch::kNotFound : E_BkSearch::kFound;
}

E_BkSearch eFindBkLines(E_BkFile e, const std::string& sAccount, bool bCheckDigit, std::vector<std::string>& vLines,
                        size_t uMaxRows) {
    // Cleared here as well, since a missing file returns before eSearchBkFile could do it.
    vLines.clear();
    FILE* f = N_Platform::pOpenFile(std::string("BKOFFICE\\") + pszBkFileName(e), "rb");
    if (!f) return E_BkSearch::kMissing;
    const E_BkSearch r = eSearchBkFile(f, e, sBkSearchKey(sAccount, bCheckDigit), vLines, uMaxRows);
    std::fclose(f);
    if (r == E_BkSearch::kReadError) iBugOut(0, "[TD] BKOFFICE\\%s: read error", pszBkFileName(e));
    return r;
}

// Both columns are inclusive. Leading blanks and one sign are skipped, then digits are taken up to
// the first other character: "  -12 3" gives -12, and a blank field gives 0.
int64_t llBkNumber(const std::string& sLine, int iFrom, int iTo) {
    const std::string s = sBkColumns(sLine, size_t(iFrom), size_t(iTo - iFrom + 1));
    int64_t ll = 0;
    size_t i = s.find_first_not_of(' ');
    bool bNegative = false;
    if (i != std::string::npos && (s[i] == '-' || s[i] == '+')) bNegative = s[i++] == '-';
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) ll = ll * 10 + (s[i] - '0');
    return bNegative ? -ll : ll;
}

std::string sBkStockCode(const std::string& sLine, int iAt) {
    std::string s = sBkColumns(sLine, size_t(iAt), 6);
    // Cuts the text at its first zero byte; blanks stay, so a four-digit code keeps its two
    // trailing ones.
    s.resize(strnlen(s.c_str(), s.size()));
    if (s.compare(0, 2, "70") == 0) s.replace(0, 2, "H-");
    return s;
}

T_BkPosition tBkPosition(E_BkFile e, const std::string& sLine) {
    T_BkPosition t;
    t.sCode = sBkStockCode(sLine, 7);
    t.iDate = static_cast<int32_t>(llBkNumber(sLine, 19, 24));
    // The amount follows the four lot columns directly: lots 65-68 and amount 69-76 for margin
    // purchases, 95-98 and 99-106 for short sales.
    const int iLots = e == E_BkFile::kShortSale ? 95 : 65;
    t.iLots = static_cast<int32_t>(llBkNumber(sLine, iLots, iLots + 3));
    t.llAmount = llBkNumber(sLine, iLots + 4, iLots + 11);
    return t;
}

T_BkHolding tBkHolding(const std::string& sLine) {
    T_BkHolding t;
    t.sCode = sBkStockCode(sLine, 0);
    t.iDate = static_cast<int32_t>(llBkNumber(sLine, 14, 19));
    t.llShares = llBkNumber(sLine, 21, 28);
    return t;
}

double dBkRatio(const std::string& sLine) {
    const std::string s = sBkColumns(sLine, 14, 7);
    const double d = std::strtod(s.c_str(), nullptr);
    // 15050 becomes 150.5, while 166.5 and exactly 2000 stay as they are.
    return d > 2000 ? d / 100 : d;
}

}  // namespace N_TradeReport
