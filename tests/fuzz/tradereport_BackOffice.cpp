// The back office's text files from arbitrary bytes: the input as each of
// the four files, searched for a few accounts with the check digit on and
// off and every found line read for its fields: any line length, lines cut
// short, unsorted keys, never a read past a line; the balance queries'
// check of the quantity columns on every line found.
#include "tradereport/TD_KEEP.h"
#include "tradereport/TdBackOffice.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 200000) return 0;
    using N_TradeReport::E_BkFile;
    vClearFuzzRoot();
    for (E_BkFile e : {E_BkFile::kMarginBuy, E_BkFile::kShortSale, E_BkFile::kCustRate, E_BkFile::kDeposit})
        vPutFuzzFile(std::string("BKOFFICE/") + N_TradeReport::pszBkFileName(e), data, size);
    vFuzzReached();
    std::vector<std::string> v;
    for (E_BkFile e : {E_BkFile::kMarginBuy, E_BkFile::kShortSale, E_BkFile::kCustRate, E_BkFile::kDeposit})
        for (const char* pszAccount : {"00123456", "00000000", "99999999", "0012345A"})
            for (bool bCheckDigit : {false, true}) {
                N_TradeReport::eFindBkLines(e, pszAccount, bCheckDigit, v, 50);
                for (const std::string& s : v) {
                    // The balance queries' check of a line's quantity columns.
                    (void)N_TradeReport::bTdBalanceNumberOk(s, 21, 28, "CNTLDPST.DAT");
                    (void)N_TradeReport::bTdBalanceNumberOk(s, 95, 106, "SHRTSALE.DAT");
                    if (e == E_BkFile::kDeposit) (void)N_TradeReport::tBkHolding(s);
                    else if (e == E_BkFile::kCustRate) (void)N_TradeReport::dBkRatio(s);
                    else (void)N_TradeReport::tBkPosition(e, s);
                }
            }
    return 0;
}
