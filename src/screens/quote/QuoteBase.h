#pragma once
// The base of every grid quote block of the quote main screen: one live
// quote grid of one quote type, with its row source, market tab strip,
// settings tables in NQUOSCRN.SET, stock-name column, default columns and
// the periodic step (page turning, automatic sorting, alternating display).
// Subclasses load the rows of their type and choose their columns.
#include "frame/PageCycle.h"
#include "gui/Control.h"
#include "gui/GridView.h"
#include "gui/TabbedPage.h"
#include "quotefields/QuoteData.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class C_SHUTTLE;
class C_ReadWrite_SCREEN;
struct T_StkScreen;

namespace N_Base {

class C_Base_View : public N_GUI::C_Control {
public:
    ~C_Base_View() override = default;
    C_SHUTTLE* m_pShuttle = nullptr;   // not owned
};

}  // namespace N_Base

namespace N_Quote {

// What a block tells its screen when the cursor moves.
struct T_QuoteCursorNotice {
    T_StockInfoKeys tKey;
    std::string sCodeText;
};
using PFN_QuoteCursor = void (*)(void* pObject, const T_QuoteCursorNotice& notice);

// The block's screen-level key handler; 0 means "stay". Blocks reach the
// block commands through it (QuoteBlockCommands); with none installed it
// answers 0 (traced once).
class I_QuoteBlockKeys {
public:
    virtual ~I_QuoteBlockKeys() = default;
    virtual int32_t iOnQuoteKey(class C_Quote_Base& block, N_GUI::T_GuiEvent* pEvent) = 0;
    // The commands that stay on the screen, after the grid had the event.
    virtual void vOnBlockEvent(class C_Quote_Base&, N_GUI::T_GuiEvent*) {}
};
void vSetQuoteBlockKeys(I_QuoteBlockKeys* p);   // null: the built-in "function off"

// The values the periodic step and the grid set-up read from CONFIG.DAT.
struct T_QuoteBlockConfig {
    bool bBlink = true;
    bool bQuoBar = true;
    bool bTvWall = false;
    int32_t iTvWallRefreshTime = 30;
    bool bHigherHint = false;
    bool bLowerHint = false;
    bool bStockIdLenFilter = false;
    bool bDayRsv = false, bMinRsv = false, bDayDifDm = true, bMinDifDm = true, bDayJ2 = false, bMinJ2 = false;
    bool abDayM[5] = {false, false, false, false, false};
    bool bBullIndex = false;
    bool bSelectSwitch = false;
};
// By default copied from the program's configuration at each use.
T_QuoteBlockConfig tQuoteBlockConfig();
// The screen's unified quote font: the second font (set by the U dialog), else the main font.
int iQuoteFontSize();
void vSetQuoteBlockConfig(const T_QuoteBlockConfig* p);   // null: the program's

class C_Quote_Base : public N_Base::C_Base_View {
public:
    C_Quote_Base();
    ~C_Quote_Base() override;

    // Slots 0-3.
    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override { vSetBounds(x, y, iWidth, iHeight); }
    virtual void vSetBounds(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight);
    void vOnKey(N_GUI::T_GuiEvent* pEvent) override { vOnEvent(pEvent); }
    virtual void vOnEvent(N_GUI::T_GuiEvent* pEvent);
    void vDraw() override;
    // Slots 4-17.
    virtual void vSetupGrid();
    virtual void vSetupTabs() {}
    virtual void vInitialQuoteData() = 0;
    virtual void vBuildFieldItems() = 0;
    virtual void vSetDefaultColumns() = 0;
    virtual void vResetSettings(int32_t iArg);
    virtual const char* szTableName() const = 0;
    virtual const char* szOldTableName() const { return ""; }
    virtual void vSetColumnsFromTitles(const int16_t* pList, int32_t iCount, int32_t n, int32_t iQuoteType);
    virtual void vAddSettingColumns() {}
    virtual void vSaveSettingValues() {}
    virtual void vLoadSettingValues() {}
    virtual void vFillTableVersions() {}
    virtual void vToggleSpecial() {}
    virtual int32_t iToggleQuoteTabs() { return 0; }
    virtual void vNextQuoteTab() {}
    virtual bool bIsTitleMarked(int32_t) { return false; }
    virtual bool bTakeReloadNotice(int32_t) { return false; }
    virtual void vAlternateColumns() {}
    // The block's commands (keys of the block and of the quote main screen).
    virtual int32_t iSlot18() { return 0; }
    virtual int32_t iToggleNearFar() { return 0; }
    virtual void vToggleAutoPage();
    virtual void vSetAutoPage();
    // Note n (1-6) of the cursor commodity.
    virtual void vEditNote(int32_t n);
    virtual int32_t iShowStockOptions();
    virtual int32_t iPickIndexOption();
    virtual int32_t iShowStockGroups();
    virtual int32_t iDeleteCursorStock() { return 0; }
    virtual void vToggleAutoSort();
    virtual void vAutoSortMenu();
    virtual void vSetAutoSortTime();
    virtual int32_t iSaveRowsToGroup() { return 0; }
    virtual int32_t iShowFundamentals();
    virtual int32_t iShowStockNews();
    virtual int32_t iShowStockSummary();
    virtual void vOpenBasicAnalysis();
    virtual int32_t iToggleBlockCount(int32_t iKey);
    virtual void vSortByColumn(const std::string& sName);
    virtual void vSaveShownStocks() {}
    // The column settings dialog ('-').
    virtual void vEditColumns();
    // The quote-type keys: the block prepares its grid for the switch.
    virtual void vOnQuoteTypeKey(int32_t iKey);
    // ENTER, F8, F9, C_F5, C_F6 with the cursor commodity.
    virtual int32_t iJumpWithCursor(int32_t iKey);
    // A digit or '.' typed: the typed-code entry.
    virtual int32_t iTypedCode(int32_t iKey);
    // Adds the cursor commodity to self-select group iGroup (-1: the user picks).
    virtual void vAddToUserGroup(int32_t iGroup);

    // The row under the grid's cursor, null when none.
    T_QuoteRow* pCursorRow();
    int32_t iCursorPosition() const;
    void vSetCursorPosition(int32_t i);
    // The automatic-sort countdown starts again from now.
    void vRestartSortCountdown();
    // The navigator's list from the rows, then the commodity made current.
    bool bMakeCurrent(const T_QuoteRow& row, bool bWithList);
    // The navigator's sector entry of the current stock's code, -1 when none.
    int32_t iIndexOfSectorCode();

    bool bInitBlock(C_SHUTTLE* pShuttle, C_ReadWrite_SCREEN* pRecord, int32_t iBlock);
    void vReadQuoteSettingFile(bool bUser);
    void vSaveQuoteSettingFile(bool bUser);
    int32_t iOnQuoteKey(N_GUI::T_GuiEvent* pEvent);
    void vSetNameColumn();
    void vSetBasicColumns();
    void vAddAllColumns();
    static int32_t iReadTitleFile(int16_t* pBuffer, int32_t n, int32_t iQuoteType);
    void vBuildFilterConditions();
    void vUpdateNavigatorList();
    void vSwapVolumeColumns();
    void vApplyFontSize();
    void vSetHandler(int32_t iCode, void* pObject, PFN_QuoteCursor pfn);
    void vBuildMarketTabs();
    // The periodic step (every 333 ms from the control timer).
    void vPeriodicStep();
    // The shown columns and up to 40 rows of cells as tab-separated text (Big5).
    void vDumpCells(const std::string& sPath);
    // The block's entry of the record; null (traced) for a block index
    // outside 0..1.
    T_StkScreen* pBlockRecord() const;
    // The record's isShowSpecial of this block (0 when unusable).
    bool bShowSpecial() const;

    N_GUI::N_Controls::C_GridView m_oGrid;
    C_Quote_Data m_oRows;
    std::string m_sTitle = "雲梭星";
    int32_t m_iNameWidth = 6;
    int32_t m_iNameStyle = 0;
    int32_t m_iDefaultNameWidth = 6;
    uint8_t m_bSelfSelect = 0;
    uint8_t m_bChanged = 0;
    int32_t m_iBlock = 0;
    uint32_t m_dwCellDump = 0;   // when the cells were last dumped (TWQUOTE_CELL_DUMP)
    C_ReadWrite_SCREEN* m_pRecord = nullptr;   // not owned
    uint32_t m_dwSortStart = 0, m_dwSortDue = 0;
    uint32_t m_dwRefreshStart = 0, m_dwRefreshDue = 0;
    int32_t m_iAutoSortTime = 30000;
    uint8_t m_bAllRows = 0;
    uint8_t m_bTabMode = 0;
    uint8_t m_bGridFlag = 0;
    uint8_t m_bLinked = 0;
    uint8_t m_bQuoteTabsEnabled = 0;
    uint8_t m_bQuoteTabsShown = 0;
    int32_t m_iQuoteTab = -1;
    N_GUI::N_Controls::C_TabbedPage m_oTabs;
    std::vector<std::string> m_vMarketTabs;
    int32_t m_iMarkedGroup = -1;
    uint8_t m_bTitleMarked = 0;
    std::string m_sAutoSortItem = "總量";
    T_PageCycle m_tPageCycle;
    std::vector<std::string> m_vTableNames;

    struct T_Handler {
        void* pObject = nullptr;
        PFN_QuoteCursor pfn = nullptr;
    };
    std::map<int32_t, T_Handler> m_mHandlers;

    // The keys the market tabs post, by tab.
    static const char* const kMarketTabKeys[10];

protected:
    // Draws the block's double frame in a colour.
    void vDrawFrame(int32_t iColor);
    // A tab strip that gains the focus hands it to the grid.
    static void vOnTabFocus(void* pData, N_GUI::T_GuiEvent* pEvent);

private:
    static void vOnTimer(N_GUI::C_Control* pControl, N_GUI::T_GuiEvent* pEvent);
    static void vOnFocus(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnGridFocus(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnGridCursor(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnGridHeader(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnGridActivate(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnTabChange(void* pData, N_GUI::T_GuiEvent* pEvent);
};

// The key code of a key name of the quote screens ("F4", "A_F3", "C_P" …);
// 0 for a name it does not know.
int32_t iQuoteKeyCode(const std::string& sName);

// The automatic-sort menu of key "C_S".
std::string sAutoSortMenuText();

}  // namespace N_Quote
