#include "quotefields/QuoteData.h"

#include "foundation/BugOut.h"
#include "kernel/DIRodeReader.h"

#include <map>

namespace N_Quote {

void C_Quote_Data::sRemarkText(const T_QuoteRow& row, std::string& sOut, int32_t n) {
    sOut.clear();
    if (!row.bHasCommodity()) return;
    if (n < 1 || n > 6) {
        iBugOut(0, "[Exception] 錯誤的備註index=[%d]", n);
        return;
    }
    std::map<int32_t, std::string> m{{139 + n, std::string()}};
    if (rDIRodeReader().bGetCurString(row.m_iMarket, row.m_tKey, m)) sOut = m[139 + n];
}

}  // namespace N_Quote
