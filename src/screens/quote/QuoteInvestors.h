#pragma once
// The recommended-stock quote pages (quote types 41 "法人買" and 42
// "法人賣"): the pages of RCMDSTK.TJG as tabs under a listed/OTC grid, the
// data date as the title, the shown stocks savable as a potential-stock
// list. A changed RCMDSTK.TJG reloads the block.
#include "foundation/Channel.h"
#include "screens/quote/ExtraContents.h"
#include "screens/quote/QuoteTSEOTC.h"

#include <string>
#include <vector>

namespace N_Quote {

// The block's INT32 "TagFlag" in its settings table of NQUOSCRN.SET (the
// column is added on the first write); false without table, row or column.
bool bReadTagFlag(const C_Quote_Base& b, int32_t& v);
// pszAlso: a further INT32 column the table carries, added (0) when missing.
void vWriteTagFlag(const C_Quote_Base& b, int32_t v, const char* pszAlso = nullptr);
// Asks for a potential-stock group and saves the keys into its file
// ("FS_STK.DAT", "FS_STK02.dat" …), then re-applies the alarm settings;
// the chosen group, or negative when cancelled.
int32_t iSavePotentialGroup(const std::vector<T_StockInfoKeys>& v, const char* pszBlock);

// The grid over a 32-pixel strip of page tabs at the block's foot, and the
// strip's tabs (fixed length 8, text 16) with one of them marked.
void vPlaceGridOverStrip(C_Quote_Base& b, int32_t x, int32_t y, int32_t iWidth, int32_t iHeight);
void vFillPageStrip(N_GUI::N_Controls::C_TabbedPage& t, const std::vector<std::string>& vNames, int32_t iSelected);

class C_Quote_Investors : public C_Quote_TSEOTC {
public:
    // 5: 法人買, 6: 法人賣 (anything else: "法人", traced).
    explicit C_Quote_Investors(int32_t iKind);
    ~C_Quote_Investors() override;

    void vSetBounds(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vDraw() override;
    void vSetupTabs() override;
    void vInitialQuoteData() override;
    void vSetDefaultColumns() override;
    const char* szTableName() const override { return "推薦股(500R01)"; }
    const char* szOldTableName() const override { return "推薦股(390R01)"; }
    void vFillTableVersions() override;
    void vSaveSettingValues() override;
    void vLoadSettingValues() override;
    void vNextQuoteTab() override;
    int32_t iToggleQuoteTabs() override { return 0; }
    void vToggleSpecial() override {}
    void vAlternateColumns() override {}
    void vSaveShownStocks() override;

    // The pages of the reader's data set; the current page's rows loaded.
    void vBuildPages();
    void vReloadPage();
    void vChangePage(int32_t iPage);
    // The timer's step: a notice of a changed file asks for the block again.
    void vCheckChangedFiles();
    // The key that asks the quote main screen for this block's type again.
    void vPostOwnTypeKey();
    // The file a save dialog's answer writes ("FS_STK.DAT", "FS_STK02.dat" …).
    static std::string sPotentialFile(int32_t iChoice);

    struct T_Page {
        std::vector<T_StockInfoKeys> vKeys;
    };
    std::string m_sGroup;
    std::vector<std::string> m_vPageNames;
    std::vector<T_Page> m_vPages;
    int32_t m_iPage = 0;
    C_Extra_Contents m_oContents;
    N_System::N_Channel::C_Channel m_oChanged;
    bool m_bLoaded = false;

private:
    static void vOnPageChange(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnChangedTimer(N_GUI::C_Control* pControl, N_GUI::T_GuiEvent* pEvent);
};

}  // namespace N_Quote
