#pragma once
// The market and sector index quote block ("類股", quote type 48): the
// indexes of the sector-index kernel in its order, with wide price columns
// and the weekly to yearly ranges.
#include "screens/quote/QuoteTSEOTC.h"

namespace N_Quote {

class C_Quote_IDX_TW : public C_Quote_TSEOTC {
public:
    C_Quote_IDX_TW();
    ~C_Quote_IDX_TW() override = default;

    void vInitialQuoteData() override;
    void vBuildFieldItems() override;
    void vSetDefaultColumns() override;
    const char* szTableName() const override { return "新大盤指數(637)"; }
    const char* szOldTableName() const override { return ""; }
    void vFillTableVersions() override { m_vTableNames.assign(1, "新大盤指數(637)"); }
};

}  // namespace N_Quote
