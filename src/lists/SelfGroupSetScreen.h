#pragma once
// "雪  鴞  設  定": the full-screen editor of the tracking system's own stock
// list "USERPOP2.DAT" while the stock name table is loaded. Three table
// views: the edited list in a band across the screen, below it the kinds of
// the current market and the stocks of the current kind. TAB moves the
// active table, ENTER adds the stock under the stock cursor, DEL and
// Backspace delete, INS toggles insert and overwrite, F2 steps the market,
// digits open the code key-in box, ESC saves and leaves.
#include "lists/StockBlocks.h"
#include "lists/TableView.h"
#include "lists/UserListModel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C_StockList;

namespace N_StockBlocks {

// What the screen asks the user and how it beeps; the program's answers go
// to the toolkit's dialogs, tests give their own.
class I_SelfGroupPrompts {
public:
    virtual ~I_SelfGroupPrompts() = default;
    // 1 yes, 0 no.
    virtual int iAsk(const std::string& sText, const std::string& sYes, const std::string& sNo) = 0;
    virtual void vBeep() = 0;
    virtual void vMessage(const std::string& sText) = 0;
    // The re-application of the alarm settings after a saved list of stocks.
    virtual void vRefreshAlarms(const std::string& sStatus) = 0;
};
I_SelfGroupPrompts& rProgramSelfGroupPrompts();

class C_SelfGroupSetScreen {
public:
    C_SelfGroupSetScreen(C_StockList& rList, N_GridViewSetSelf::I_UserListSources& rSources,
                         I_SelfGroupPrompts& rPrompts, int32_t iMaximum);
    ~C_SelfGroupSetScreen();

    // Loads the list, draws the screen and runs it; true when it was saved.
    bool bRun();

    // The steps of the run, for the tests.
    void vStart();
    // One key; true when the screen is to be left (after the save check).
    bool bOnKey(int iKey);
    bool bSave();
    void vSwitchMarket();
    void vAddItem(int iItem);
    void vDeleteAtCursor();
    void vDeleteBeforeCursor();
    void vSelectKind();
    void vFillStocks(int iCategory);
    void vCollectKinds();
    int iActive() const { return m_iActive; }
    // The item under the edited list's cursor (its size on the append cell).
    int iSelectedCursor() const;
    void vSetActive(int i);
    const char* pszMarketLabel() const;

    std::vector<int> m_vSelected, m_vKinds, m_vStocks;
    uint8_t m_byMode = 1;
    int m_iMarket = 0;
    bool m_bInsert = false;
    bool m_bEmerging = false;
    bool m_bSaved = false;

private:
    enum E_Class { kStocks, kFutures, kEmerging };
    E_Class eClassOfItem(int iItem, bool bEmergingItem) const;
    E_Class eListClass() const;
    bool bLimitCheck(int iShown);
    void vPutLimit();
    void vRedrawSelected(int iCursor);
    void vRedrawAll();
    void vDrawLabels();
    int iTableAt(int x, int y) const;
    // 0 the market label, 1 the mode label, -1 neither.
    int iLabelAt(int x, int y) const;
    void vShowPopMenu(int iPlacement);
    bool bLeave();
    void vTypedCode(int iKey);

    C_StockList& m_rList;
    N_GridViewSetSelf::I_UserListSources& m_rSources;
    I_SelfGroupPrompts& m_rPrompts;
    int32_t m_iMaximum;
    std::unique_ptr<C_SelectedBlock> m_pSelected;
    std::unique_ptr<C_KindBlock> m_pKinds;
    std::unique_ptr<C_StockBlock> m_pStocks;
    T_ViewBlock m_aViews[3];
    int m_iActive = 0;
    bool m_bFirstPass = true;
};

// The service "iEditPop2StockList": the editor on the calling screen's
// navigator list (this one while the stock name table is loaded).
int32_t iEditPop2StockList();
void vRegisterPop2ListEditors();

}  // namespace N_StockBlocks
