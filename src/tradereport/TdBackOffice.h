#pragma once
// The back office's text files in BKOFFICE\: open margin purchases
// (MRGNBUY.DAT), open short sales (SHRTSALE.DAT), maintenance ratios
// (CUSTRATE.DAT) and depository holdings (CNTLDPST.DAT). Lines have the
// length of the first line and are sorted by their account key; the lines
// of one account are found by a binary search, the file opened, searched
// and closed per query (another program rewrites it meanwhile).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace N_TradeReport {

enum class E_BkFile { kMarginBuy, kShortSale, kCustRate, kDeposit };
const char* pszBkFileName(E_BkFile e);

enum class E_BkSearch { kFound, kNotFound, kMissing, kReadError };

// The key of a line: "00" + columns 1-6 (margin, short sale, ratio) or
// "0" + columns 7-13 (depository).
std::string sBkLineKey(E_BkFile e, const std::string& sLine);
// The typed account (eight characters) itself, or with the check digit off
// "0" + its first seven characters: accounts that differ only in the last
// digit then find the same lines (the back office's key rule).
std::string sBkSearchKey(const std::string& sAccount, bool bCheckDigit);

// The matching lines of an account, in file order, at most uMaxRows. The
// last line may be shorter than the others (a file without a final line end).
E_BkSearch eSearchBkFile(FILE* f, E_BkFile e, const std::string& sSearchKey, std::vector<std::string>& vLines,
                         size_t uMaxRows = 2000);
// The same on BKOFFICE\<file> under the data root.
E_BkSearch eFindBkLines(E_BkFile e, const std::string& sAccount, bool bCheckDigit, std::vector<std::string>& vLines,
                        size_t uMaxRows = 2000);

// A decimal integer of the columns iFrom..iTo (leading zeros or blanks);
// missing columns read as nothing.
int64_t llBkNumber(const std::string& sLine, int iFrom, int iTo);
// Six characters of a stock code from column iAt; "70…" becomes "H-…".
std::string sBkStockCode(const std::string& sLine, int iAt);

// An open margin purchase or short sale.
struct T_BkPosition {
    std::string sCode;
    int32_t iDate = 0;  // ROC yymmdd
    int32_t iLots = 0;
    int64_t llAmount = 0;
};
T_BkPosition tBkPosition(E_BkFile e, const std::string& sLine);
// A depository holding.
struct T_BkHolding {
    std::string sCode;
    int32_t iDate = 0;
    int64_t llShares = 0;
};
T_BkHolding tBkHolding(const std::string& sLine);
// The maintenance ratio of CUSTRATE.DAT (columns 14-20); above 2000 it is
// in hundredths.
double dBkRatio(const std::string& sLine);

}  // namespace N_TradeReport
