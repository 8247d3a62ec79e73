#pragma once
// The sector quote blocks: a sector of the name table's category list or
// of a sector code ("類股"), and a user sector kept in "KINDST%d.DAT"
// ("自設類"). Their rows are the navigator's active list, so that stepping
// follows the sector; a sector holding a warrant takes the warrant layout.
#include "screens/quote/QuoteTSEOTC.h"

class C_StockList;

namespace N_Quote {

class C_Quote_Classified : public C_Quote_TSEOTC {
public:
    C_Quote_Classified();
    ~C_Quote_Classified() override = default;

    void vInitialQuoteData() override;
    void vBuildFieldItems() override;
    void vSetDefaultColumns() override;
    const char* szTableName() const override { return m_bWarrant ? "權證(500R01)" : "上市櫃(500R01)"; }
    const char* szOldTableName() const override { return m_bWarrant ? "權證(385R02)" : "上市櫃(385R02)"; }
    void vFillTableVersions() override { m_vTableNames.clear(); }
    void vToggleSpecial() override;
    int32_t iToggleQuoteTabs() override { return 0; }
    void vNextQuoteTab() override {}

    bool m_bWarrant = false;

protected:
    // The list's entries as rows: special-category stocks hidden unless
    // shown, the warrant flag set by any kind-2 key; traced with pszClass.
    void vLoadListRows(const C_StockList& list, bool bShowSpecial, const char* pszClass);
};

class C_Quote_UserClassified : public C_Quote_Classified {
public:
    C_Quote_UserClassified();
    void vInitialQuoteData() override;
};

}  // namespace N_Quote
