#pragma once
// The warrant quote block ("權 證"): every warrant of the warrant kernel,
// with expiry date and underlying stock among its columns. The sector
// blocks take its column set and defaults when a sector holds a warrant.
#include "screens/quote/QuoteBase.h"

namespace N_Quote {

class C_Quote_Warrant : public C_Quote_Base {
public:
    C_Quote_Warrant();
    ~C_Quote_Warrant() override = default;

    void vSetBounds(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vInitialQuoteData() override;
    void vBuildFieldItems() override;
    void vSetDefaultColumns() override;
    const char* szTableName() const override { return "權證(500R01)"; }
    const char* szOldTableName() const override { return "權證(385R02)"; }
    int32_t iToggleQuoteTabs() override;
    void vNextQuoteTab() override;

    // The warrant column set and default columns, shared with the sector blocks.
    static void vBuildWarrantItems(C_Quote_Base& b);
    static void vSetWarrantColumns(C_Quote_Base& b);

    N_GUI::N_Controls::T_Rect4 m_tTabRect;
};

}  // namespace N_Quote
