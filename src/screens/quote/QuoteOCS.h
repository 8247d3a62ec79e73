#pragma once
// The emerging-stock quote block ("興 櫃"): every commodity of the
// emerging-stock kernel with its own column set, the quote format kept in
// the window's SETTING.DAT ("興櫃報價格式") and an automatic-sort menu of the
// columns on screen.
#include "screens/quote/QuoteBase.h"

namespace N_Quote {

class C_Quote_OCS : public C_Quote_Base {
public:
    C_Quote_OCS();
    ~C_Quote_OCS() override = default;

    void vSetBounds(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vInitialQuoteData() override;
    void vBuildFieldItems() override;
    void vSetDefaultColumns() override;
    const char* szTableName() const override { return "興櫃(515)"; }
    void vEditNote(int32_t n) override;   // note 1 (key E) is not kept here
    void vAutoSortMenu() override;
    int32_t iShowStockNews() override { return 0; }
    int32_t iToggleQuoteTabs() override;
    void vNextQuoteTab() override;
    virtual void vApplyEmergingFormat();
    // The built-in default columns behind the name column.
    void vSetBuiltInColumns();

    // The menu text of the columns on screen.
    std::string sColumnSortMenuText();

    N_GUI::N_Controls::T_Rect4 m_tTabRect;
};

}  // namespace N_Quote
