#pragma once
// The foreign investor table screen (code 231, "外資分析表"): every listed
// or OTC stock with the foreign investors' remaining room, holdings, rates
// and the change over a chosen day range, in one grid on the statistics
// table frame; its market menu also leads to the depository holdings table.
#include "screens/statistics/RecordTableScreen.h"
#include "screens/statistics/TablePrinter.h"
#include "screens/statistics/TableTWF.h"

#include <cstdint>
#include <string>
#include <vector>

// The foreign investor table's printout: one rank a line.
class C_CPRN_TWF : public C_CPRN {
public:
    C_CPRN_TWF(int iKind, const T_TwfTableRecord* pArray, int32_t nArray, int32_t iStartDay, int32_t iEndDay,
               const std::vector<int32_t>& vSortIndex);
    void vPrintColumnHeads() override {}
    void vPrint() override;
    // The line of a record at print position p (rank p + 1), as printed.
    std::string sLine(int32_t p, const T_TwfTableRecord& r) const;

    const T_TwfTableRecord* m_pArray;
    int32_t m_nArray;
    std::vector<int32_t> m_vSortIndex;
    int m_iKind;
};

namespace N_StatTable {

class C_TwfTableScreen
    : public C_RecordTableScreen<N_TableTWF::C_DataTWF, N_TableTWF::C_DataTWFOne, N_TableTWF::C_DataTWFTwo,
                                 N_TableTWF::T_TwfSubtotal, C_TABLE_FILE_TWF, C_CPRN_TWF> {
public:
    C_TwfTableScreen();

    // The information line for the record under the focused grid's cursor.
    void vUpdateInfoLine();
    // C_F1: "TWFSTAT.TXT" in the text viewer.
    bool bShowReasonText();

    void vSetColumnTitles(int iGrid) override;
    int32_t iSortColumnSlot() const override;
    void vDrawSubtotal() override { vUpdateInfoLine(); }
    bool bTableKey(N_GUI::T_GuiEvent& ev, int32_t& iResult) override;
    // The hint label "C_F1": lit under the mouse, a click gives C_F1.
    bool bTableMouse(N_GUI::T_GuiEvent& ev, int32_t& iResult) override;
    void sBuildMenu(std::string& sText) const override;

    bool m_bHintHover = false;
};

void vSetTwfDateRunner(PFN_RunStatDates pfn);

// Registers "iForeignInvestorTable", the dispatcher's name for 231.
void vRegisterTwfTableScreen();

}  // namespace N_StatTable
