#pragma once
// The expert picks (quote type 43, "專家選"): the block that lists the stocks
// that meet the chosen condition (fundamentals/ExpertRecords.h) under a strip
// of condition tabs.
#include "fundamentals/ExpertRecords.h"
#include "screens/quote/QuoteTSEOTC.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace N_Quote {

// The help text of HIDE_KEY_HELPPAGE_1 and its dialog.
std::string sFinExpertHelpText();
void vShowFinExpertHelp();

class C_FinExpertQuo : public C_Quote_TSEOTC {
public:
    C_FinExpertQuo();
    ~C_FinExpertQuo() override;

    void vSetBounds(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vDraw() override;
    void vSetupTabs() override;
    void vInitialQuoteData() override;
    void vSetDefaultColumns() override;
    const char* szTableName() const override { return ""; }
    const char* szOldTableName() const override { return ""; }
    void vFillTableVersions() override;
    void vSaveSettingValues() override;
    void vLoadSettingValues() override;
    int32_t iSaveRowsToGroup() override;
    void vNextQuoteTab() override;
    int32_t iToggleQuoteTabs() override { return 0; }
    void vToggleSpecial() override {}
    void vAlternateColumns() override {}

    // One record per key, in key order, appended to the record list; the
    // records stay empty (m_bDatabaseRead false) when the database cannot
    // be read.
    void vLoadExpertRecords(const std::vector<T_StockInfoKeys>& vKeys);
    void vFilterByCondition(int32_t iCondition, std::vector<T_StockInfoKeys>& vOut) const;
    void vChangeCondition(int32_t iCondition);

    int32_t m_iCondition = 0;
    std::vector<T_ExpertRecord> m_vRecords;
    std::vector<T_StockInfoKeys> m_vShown;
    bool m_bDatabaseRead = false;

private:
    static void vOnConditionChange(void* pData, N_GUI::T_GuiEvent* pEvent);
};

}  // namespace N_Quote
