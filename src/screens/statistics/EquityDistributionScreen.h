#pragma once
// The shareholding structure ranking screen (461 B, "大戶散戶排行榜"): the
// market menu, a range of the shareholding store's data dates, the ranking
// grid on the statistics table frame (LEFT/RIGHT step one data date) and
// the holder-level dialog that moves the line between retail and large
// holders. No result file and no printout: the rows are read anew each time.
#include "screens/statistics/EquityDistribution.h"
#include "screens/statistics/StatTableScreen.h"

#include <cstdint>
#include <string>
#include <vector>

namespace N_StatTable {

// The holder levels the dialog offers, with their upper bounds in lots.
struct T_HolderLevel {
    int32_t iLevel;
    int32_t iLots;
};
extern const T_HolderLevel kHolderLevels[8];

class C_HolderLevelDialog {
public:
    explicit C_HolderLevelDialog(const std::string& sSettingsName);
    ~C_HolderLevelDialog();
    C_HolderLevelDialog(const C_HolderLevelDialog&) = delete;
    C_HolderLevelDialog& operator=(const C_HolderLevelDialog&) = delete;

    // Until ENTER (the levels written), ESC or the closing; 1 written, 0 not.
    int32_t iRun();
    // 1 when the dialog closes.
    int32_t iHandleKey(int32_t iCode);
    void vDraw();
    // The lots of a level; a level not in the list counts as the first.
    static int32_t iLotsOf(int32_t iLevel);

    int32_t m_iLine = 0;  // 0 retail, 1 large holders
    int32_t m_iRetail = 8;
    int32_t m_iLarge = 11;
    bool m_bWritten = false;

private:
    bool bWriteLevels();
    std::string m_sSettingsName;
};

class C_EquityDistributionScreen : public C_StatTableScreen {
public:
    C_EquityDistributionScreen();
    ~C_EquityDistributionScreen() override;

    int32_t iLoad(int iMarket, int32_t iStartDay, int32_t iEndDay, const std::vector<int32_t>& vDates);
    bool bShowEquity(T_StatTableContext* pContext, const std::string& sStartText, const std::string& sEndText);
    // LEFT (bForward false) and RIGHT: both ends one data date on.
    void vStepWeek(bool bForward);
    // 'R': the level dialog, then the settings read again and applied.
    void vRunLevelDialog();
    // '-': the column settings dialog.
    void vRunColumnDialog();
    void vCopyConditions();
    void vSetDefaultColumns();
    void vSetNameColumn();
    std::string sDateText() const;

    C_DataEquityDistribution m_tData;
    int m_iMarket = 0;
    std::vector<int32_t> m_vDates;
    int32_t m_iStartDay = 0;
    int32_t m_iEndDay = 0;
    int32_t m_iRetail = 8;
    int32_t m_iLarge = 11;
    int32_t m_iNameWidth = 12;
    int32_t m_iNameStyle = 0;
    const std::string m_sSettingsName = "股權結構報價格式(605R02)";

    const char* pszCaption() const override { return "大戶散戶排行榜"; }
    const char* pszSettingsTable() const override { return m_sSettingsName.c_str(); }
    bool bLoadSettings(int32_t& iFontSize) override;
    bool bSaveSettings(int32_t iFontSize) override;
    void vSetColumnTitles(int iGrid) override;
    int32_t iRowCount() const override;
    bool bCodeAt(int32_t p, uint16_t& wCode) override;
    int32_t iFindCode(uint16_t wCode) override { return m_tData.iFindRowOfCode(wCode); }
    void vSortByColumn(const std::string& sBinding) override;
    int32_t iSortColumnSlot() const override;
    bool bAskDateRange(int32_t& iStartDay, int32_t& iEndDay) override;
    bool bTableKey(N_GUI::T_GuiEvent& ev, int32_t& iResult) override;
    void sBuildMenu(std::string& sText) const override;
};

// The data dates of 2330's odd-lot level and the range chosen over them
// (the list dialog when a day is 0); false without dates or when cancelled.
bool bAskEquityDateRange(int32_t& iStartDay, int32_t& iEndDay, std::vector<int32_t>& vDates);

// Test seams: the list date dialog and the market's commodity keys.
using PFN_RunEquityDates = bool (*)(const std::vector<int32_t>& vDates, int32_t& iStart, int32_t& iEnd);
void vSetEquityDateRunner(PFN_RunEquityDates pfn);  // null: the list date-range dialog
using PFN_EquityKeys = bool (*)(int iMarket, std::vector<T_StockInfoKeys>& v);
void vSetEquityKeysReader(PFN_EquityKeys pfn);  // null: the market's kernel

// The entry of 461 B: 101 when the user leaves, a chart's code.
int32_t iEquityDistributionMain(T_StatTableContext& tContext);
// Registers "iShareholdingStructureTable", the dispatcher's name for 461 B.
void vRegisterEquityDistributionScreen();

}  // namespace N_StatTable
