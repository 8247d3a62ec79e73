#pragma once
// The stock quote blocks: listed and OTC stocks together ("上市櫃"), listed
// ("上市股"), OTC ("上櫃股"), the ETFs of both markets ("ETF股") and the
// stock options list ("選擇權"). They share one column set and one family
// of settings tables.
#include "screens/quote/QuoteBase.h"

#include <vector>

namespace N_Quote {

// The listed/OTC offered column set (with its CONFIG.DAT groups) in place
// of the row source's columns; stops once the column registry is gone.
void vBuildStockFieldItems(C_Quote_Data& rows);

class C_Quote_TSEOTC : public C_Quote_Base {
public:
    C_Quote_TSEOTC();
    ~C_Quote_TSEOTC() override = default;

    void vSetBounds(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vInitialQuoteData() override;
    void vBuildFieldItems() override;
    void vSetDefaultColumns() override;
    const char* szTableName() const override { return "上市櫃(500R01)"; }
    const char* szOldTableName() const override { return "上市櫃(385R02)"; }
    void vFillTableVersions() override;
    void vToggleSpecial() override;
    int32_t iToggleQuoteTabs() override;
    void vNextQuoteTab() override;
    void vAlternateColumns() override;

    N_GUI::N_Controls::T_Rect4 m_tTabRect;

protected:
    // The kept keys of one kernel: with bKeepUnnamed a key without a stock
    // record stays; the special categories follow isShowSpecial.
    void vCollect(const char* pszKernel, bool bKeepUnnamed, std::vector<T_StockInfoKeys>& vOut);
    // Drops codes longer than 4 characters when STOCKID_LEN_FILTER is on.
    void vApplyLengthFilter(std::vector<T_StockInfoKeys>& v);
};

class C_Quote_TSE : public C_Quote_TSEOTC {
public:
    C_Quote_TSE();
    void vInitialQuoteData() override;
};

class C_Quote_OTC : public C_Quote_TSEOTC {
public:
    C_Quote_OTC();
    void vInitialQuoteData() override;
};

class C_Quote_ETF : public C_Quote_TSEOTC {
public:
    C_Quote_ETF();
    void vInitialQuoteData() override;
};

class C_Quote_STKOption : public C_Quote_TSEOTC {
public:
    C_Quote_STKOption();
    void vInitialQuoteData() override;
    int32_t iToggleQuoteTabs() override { return 0; }
    void vNextQuoteTab() override {}
};

}  // namespace N_Quote
