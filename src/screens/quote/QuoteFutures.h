#pragma once
// The futures quote block: index futures ("台指期", quote type 4) or stock
// futures ("個股期", type 46). The contract list follows the screen's
// near/far-month setting and the futures store's near/far state, and is
// rebuilt when the number of contracts changes (checked every 8 s).
#include "screens/quote/QuoteBase.h"

#include <vector>

namespace N_Quote {

// What the block reads of the futures kernels: by default the commodity
// collector and the program's kernel link; tests install their own.
class I_QuoteFuturesSource {
public:
    virtual ~I_QuoteFuturesSource() = default;
    virtual bool bHasLink() = 0;
    // Mode 0 index futures, 1 stock futures.
    virtual void vCollect(std::vector<T_StockInfoKeys>& v, bool bNearFar, int32_t iMode) = 0;
    virtual int32_t iNearFarValue() = 0;
};
I_QuoteFuturesSource& rQuoteFuturesSource();
void vSetQuoteFuturesSource(I_QuoteFuturesSource* p);   // null: the program's

class C_Quote_Futures : public C_Quote_Base {
public:
    explicit C_Quote_Futures(int32_t iKind);
    C_Quote_Futures();
    ~C_Quote_Futures() override = default;

    void vSetBounds(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vSetupGrid() override;
    void vInitialQuoteData() override;
    void vBuildFieldItems() override;
    void vSetDefaultColumns() override;
    const char* szTableName() const override { return "台指期貨(385R02)"; }
    int32_t iToggleNearFar() override;
    void vEditNote(int32_t n) override;   // note 1 (key E) is not kept here
    int32_t iShowStockGroups() override { return 0; }
    int32_t iShowStockNews() override { return 0; }
    int32_t iShowStockSummary() override { return 0; }
    void vOpenBasicAnalysis() override {}
    int32_t iToggleQuoteTabs() override;
    void vNextQuoteTab() override;
    void vAlternateColumns() override;
    virtual bool bCheckFutures();

    // Reloads when forced or when the number of contracts changed.
    bool bReloadIfChanged(bool bForce);
    // Stock futures by name text and month suffix; equal texts keep the first key.
    static void vOrderStockFutures(std::vector<T_StockInfoKeys>& v);

    int32_t m_iKernelNearFar = 0;
    int32_t m_iContractCount = 0;
    N_GUI::N_Controls::T_Rect4 m_tTabRect;

    // The 8000 ms timer's callback.
    static void vOnCheckTimer(N_GUI::C_Control* pControl, N_GUI::T_GuiEvent* pEvent);
};

}  // namespace N_Quote
