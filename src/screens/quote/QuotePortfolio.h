#pragma once
// The portfolio quote blocks: one of the user's own lists, the ten
// self-select lists of USERSTK.DAT (stocks 5, futures 11, emerging stocks
// 31) or the ten potential-stock groups of FS_STK.DAT (8). With the tab mode
// on, a strip of one tab per non-empty list runs along the bottom edge; a
// tab leads to its list, and a list of another kind hands the switch to the
// quote main screen by posting the list's hot key (A_1 ... A_0, C_1 ... C_0).
#include "foundation/Channel.h"
#include "gui/TabbedPage.h"
#include "lists/StockListFile.h"
#include "lists/UserGroupEdit.h"
#include "screens/quote/QuoteBase.h"
#include "screens/quote/QuoteFutures.h"
#include "screens/quote/QuoteOCS.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace N_Quote {

// The screening robot's table of (screen number, potential-stock group)
// pairs it has results for. Until the robot is in the program no pair is
// there (traced once at start).
class I_RobotResultPairs {
public:
    virtual ~I_RobotResultPairs() = default;
    virtual bool bHasPair(int32_t iScreen, int32_t iGroup) = 0;
};
void vSetRobotResultPairs(I_RobotResultPairs* p);   // null: none
bool bRobotResultPairsAttached();
void vTraceMissingRobotPairs();

struct T_PortfolioPage {
    int32_t iList = 0;
    std::vector<T_StockInfoKeys> vKeys;
};

struct T_PortfolioPageSet {
    int32_t iTab = 0;
    int32_t iFileRows = -1;   // rows of the first read of the list file (futures block)
    int32_t iList = 0;
    int32_t iTabTextHeight = 16;
    C_StockListFile oFile;
    C_AddUserSelfFS oGroups;
    N_GUI::N_Controls::C_TabbedPage oTabs;
    T_PortfolioPage aPages[10];

    // Page n emptied, then list n's table (USERST<n>.DAT) read and expanded.
    void vLoadUserList(int32_t n);
    // The same without emptying and numbering; page n's keys.
    const std::vector<T_StockInfoKeys>& vReloadUserList(int32_t n);
    // Page n emptied, then potential-stock group n copied in when it reads.
    void vLoadPotentialGroup(int32_t n);
};

// What the four portfolio blocks share, over the block that owns it.
class C_PortfolioTabs {
public:
    C_PortfolioTabs(C_Quote_Base& rBlock, bool bPotential);
    virtual ~C_PortfolioTabs();

    // The list the block shows: user_stock_item (FS_stock_item) of the
    // block's own entry in the record; 0 when the entry cannot be used.
    int32_t iCurrentList() const;
    // "自選一" ... "自選十" ("潛力一" ...), "自選股" ("潛力股") for another n.
    static std::string sDefaultTitle(bool bPotential, int32_t n);
    // A tab title: at most 6 bytes, 5 when the sixth would split a Big5 pair.
    static std::string sCutTabTitle(const std::string& s);
    // The key a tab change posts for list n ("A_1" ... "A_0", "C_1" ... "C_0").
    static int32_t iListKey(bool bPotential, int32_t n);

    void vSetTitle();
    void vBuildPages();
    void vSetupPageTabs();
    void vLayout(int32_t x, int32_t y, int32_t w, int32_t h);
    // The tab strip (tab mode on) and the grid; the block draws its frame first.
    void vDrawTabsAndGrid();
    void vAttachTabs();
    void vNextTab();
    int32_t iToggleTabs();
    int32_t iDeleteCursor();
    void vSetUserList(int32_t iList);
    void vSetPotentialGroup(int32_t iList);
    // The tab chosen: list, page set, the class's reload.
    void vOnPageChanged(int32_t iTab);
    // Page n read again and shown (title, grid set-up, name column, rows, sort).
    void vReloadShown(const std::vector<T_StockInfoKeys>& vKeys);
    void vSortAgain();
    // The pages numbered, the current list's page read and its rows loaded.
    void vLoadCurrentPage();
    // The record's quote type of this block's entry.
    void vSetBlockQuoteType(int32_t iType);
    // The block's table in NQUOSCRN.SET carries "TagFlag" (the current list
    // number) and "頁籤模式"; only the first is written and read.
    void vSaveListNumber(const C_Quote_Base& b) const;
    void vLoadListNumber(const C_Quote_Base& b);
    bool bTwoBlocks() const;

    virtual void vReloadPage() = 0;

    C_Quote_Base& m_rBlock;
    bool m_bPotential;
    T_PortfolioPageSet m_tSet;
    std::vector<T_PortfolioPage> m_vShown;
    bool m_bFirstSwitch = false;   // the futures block: set by the title, cleared by vReloadPage
    bool m_bAlsoGroup = false;     // the emerging-stock block also stores the potential-stock page
    bool m_bSortOnDelete = true;   // A_DEL sorts again (not the futures block)

private:
    // The stored name of list n through the name dialog, empty when none.
    std::string sStoredName(const std::vector<std::string>& vNames, int32_t n) const;
    std::vector<std::string> vLoadNames() const;
    static void vOnPageTab(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnPageTabFocus(void* pData, N_GUI::T_GuiEvent* pEvent);
};

class C_Quote_Portfolio : public C_Quote_Base, public C_PortfolioTabs {
public:
    C_Quote_Portfolio();
    ~C_Quote_Portfolio() override;

    void vSetBounds(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override { vLayout(x, y, iWidth, iHeight); }
    void vDraw() override {
        vDrawFrame(m_bFocus ? 3 : 0);
        vDrawTabsAndGrid();
    }
    void vSetupGrid() override;
    void vSetupTabs() override { vSetupPageTabs(); }
    void vInitialQuoteData() override;
    void vBuildFieldItems() override;
    void vSetDefaultColumns() override;
    const char* szTableName() const override { return "自選股(500R01)"; }
    const char* szOldTableName() const override { return "自選股(385R02)"; }
    void vFillTableVersions() override;
    int32_t iDeleteCursorStock() override { return iDeleteCursor(); }
    int32_t iToggleQuoteTabs() override { return iToggleTabs(); }
    void vNextQuoteTab() override { vNextTab(); }
    void vAlternateColumns() override;
    void vReloadPage() override;
    // "TagFlag", the current list number, in the block's row of its table.
    void vSaveSettingValues() override { vSaveListNumber(*this); }
    void vLoadSettingValues() override { vLoadListNumber(*this); }
    virtual void vCheckNearFarFlag();

    int32_t m_iNearFar = 0;

protected:
    explicit C_Quote_Portfolio(bool bPotential);

private:
    static void vOnNearFarTimer(N_GUI::C_Control* pControl, N_GUI::T_GuiEvent* pEvent);
};

class C_Quote_PortfolioFS : public C_Quote_Portfolio {
public:
    C_Quote_PortfolioFS();
    ~C_Quote_PortfolioFS() override;

    void vInitialQuoteData() override;
    const char* szTableName() const override { return "潛力股(500R01)"; }
    const char* szOldTableName() const override { return "潛力股(390R01)"; }
    bool bIsTitleMarked(int32_t iGroup) override;
    bool bTakeReloadNotice(int32_t iGroup) override;
    void vReloadPage() override;

private:
    std::mutex m_mx;
    N_System::N_Channel::C_Channel m_oRobot;
};

class C_Quote_PortfolioFutures : public C_Quote_Futures, public C_PortfolioTabs {
public:
    C_Quote_PortfolioFutures();
    ~C_Quote_PortfolioFutures() override;

    void vSetBounds(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override { vLayout(x, y, iWidth, iHeight); }
    void vDraw() override {
        vDrawFrame(m_bFocus ? 3 : 0);
        vDrawTabsAndGrid();
    }
    void vSetupTabs() override { vSetupPageTabs(); }
    void vInitialQuoteData() override;
    const char* szTableName() const override { return "自選期(390R01)"; }
    int32_t iToggleNearFar() override { return 0; }
    int32_t iDeleteCursorStock() override { return iDeleteCursor(); }
    int32_t iToggleQuoteTabs() override { return iToggleTabs(); }
    void vNextQuoteTab() override { vNextTab(); }
    bool bCheckFutures() override;
    void vReloadPage() override;
    void vSaveSettingValues() override { vSaveListNumber(*this); }
    void vLoadSettingValues() override { vLoadListNumber(*this); }
    // The list's rows checked against the file; with bReload page n is read
    // again and shown. Page n's key count.
    int32_t iLoadCurrentList(bool bReload);

    int32_t m_iKeptCount = 0;
};

class C_Quote_PortfolioOCS : public C_Quote_OCS, public C_PortfolioTabs {
public:
    C_Quote_PortfolioOCS();
    ~C_Quote_PortfolioOCS() override;

    void vSetBounds(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override { vLayout(x, y, iWidth, iHeight); }
    void vDraw() override {
        vDrawFrame(m_bFocus ? 3 : 0);
        vDrawTabsAndGrid();
    }
    void vSetupTabs() override { vSetupPageTabs(); }
    void vInitialQuoteData() override;
    void vSetDefaultColumns() override;
    const char* szTableName() const override { return "自選興(390R01)"; }
    int32_t iDeleteCursorStock() override { return iDeleteCursor(); }
    int32_t iToggleQuoteTabs() override { return iToggleTabs(); }
    void vNextQuoteTab() override { vNextTab(); }
    void vReloadPage() override;
};

}  // namespace N_Quote
