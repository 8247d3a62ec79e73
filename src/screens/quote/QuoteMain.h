#pragma once
// The quote main screen (screen 144): one or two quote blocks side by side
// or one above the other, the screen frame below them and the cursor label
// in the bottom-right corner. Every visit reads the window's settings
// record, builds the blocks from it, runs until an action gives a screen
// code, saves the record and the blocks' settings and returns the code;
// returning 144 is how every change of quote type or layout takes effect.
#include "foundation/Channel.h"
#include "frame/ScreenFrame.h"
#include "gui/Application.h"
#include "gui/Lable.h"
#include "foundation/StockInfoKeys.h"
#include "screens/quote/HotStockPage.h"
#include "screens/quote/ReadWriteScreen.h"

#include <cstdint>
#include <memory>
#include <string>

class C_SHUTTLE;

namespace N_Quote {
class C_Quote_Base;
class C_Quote_BigTrade;
struct T_QuoteCursorNotice;
}

class C_Quote_Main : public N_GUI::C_Application {
public:
    enum : int32_t { TWO_COLUMN = 0, TWO_ROW = 1 };

    explicit C_Quote_Main(C_SHUTTLE* pShuttle);
    ~C_Quote_Main() override;

    int32_t iPrepare();
    bool bInitQuoteMain();
    bool vInitialOneQuote(int32_t n);
    void vNewOneQuote(int32_t n);
    void vSetFrameLayout();
    void vPlaceCursorLabel();
    void vSetBounds();
    void vDrawQuote();
    bool bRegisterVisibleRows();
    void vRebuild();
    void vSetQuoteActivate();
    int32_t iRun();
    int32_t iOnKey(int32_t iKey);
    // iOnKey's groups; each answers kKeyNotTaken for a key not its own.
    int32_t iOnListKey(int32_t k);
    int32_t iOnBlockKey(int32_t k);
    int32_t iOnServiceKey(int32_t k);
    int32_t iOnMouse(const N_GUI::T_GuiEvent& ev);
    void vShowCursorText(const std::string& sText);
    // M: the hot-stock settings form; the page is made again from what it
    // returns (none while the function is off).
    void vResetHotStockPage();
    // Broadcasts the commodity to linked windows ("連動機制#00").
    static void vSendLinkage(const T_StockInfoKeys& key);
    // The F1 menu (bMouse false) or the right-button menu of a quote type;
    // the chosen row's key is typed into the screen's input.
    void vShowPopMenu(int32_t iQuoteType, bool bMouse);
    // The menu text vShowPopMenu runs.
    static std::string sPopMenuText(int32_t iQuoteType, bool bMouse, bool bLinked, int32_t iScreen);
    // The rows a column of that menu holds (0: as many as the screen has).
    static int32_t iPopMenuRows(int32_t iQuoteType, bool bMouse);
    // Saves the record and the blocks' settings (not during a layout switch).
    void vSaveAll();
    // The kernel-reload texts that restart the screen.
    static bool bIsReloadText(const std::string& sText);
    // The sector-linkage notices ("x,USER_STOCK_KIND,N" or
    // "x,USER_STOCK_KINDSELF,N") switch an active sector block; true when one did.
    bool bCheckQuoKindChannel();
    // Notices of changed user sectors; true when one is shown by a block.
    bool bCheckUserKindChannel();
    // C_E: the sector chooser, then the active block shows the chosen
    // sector (144) or stays (0).
    int32_t iChooseSector();
    // '?' and '/': the one-stock chooser; the chosen stock becomes the
    // navigator's current commodity and the tick screen follows (145).
    int32_t iChooseOneStockKey();
    // The list type the tick screen gets for the navigator's current commodity.
    int32_t iTickListTypeOfCurrent();
    // A_0 ... A_9: self-select list p in the active block, as the kind of
    // the list's first commodity (5, 11 or 31); 144.
    int32_t iShowUserList(int32_t p);
    // The self-select editor on list p; a saved list is then shown.
    int32_t iEditUserList(int32_t p);
    // C_0 ... C_9, A_F4: potential-stock group p in the active block; 144.
    int32_t iShowPotentialGroup(int32_t p);
    // The active block's quote type, kept in the record.
    void vSetActiveQuoteType(int32_t iType);

    C_SHUTTLE* m_pShuttle;
    C_ReadWrite_SCREEN m_oSettings;
    std::unique_ptr<N_Quote::C_Quote_Base> m_apBlocks[2];
    // The big-trade list, when one block is it (its slot in m_apBlocks stays empty).
    std::unique_ptr<N_Quote::C_Quote_BigTrade> m_pBigTrade;
    // The block the big-trade list is (0 or 1), -1 when there is none.
    int32_t iBigTradeBlock() const;
    N_GUI::N_Controls::C_Lable m_oCursorLabel;
    N_Frame::C_ScreenFrame m_oFrame;
    int32_t m_iQuoteTop = 0;
    int32_t m_iQuoteBottom = 0;
    N_System::N_Channel::C_Channel m_oKindLink;
    N_System::N_Channel::C_Channel m_oUserKind;
    T_HotStockSettings m_tHotStock;
    std::unique_ptr<C_HotStockPage> m_pHotStock;

private:
    void vShowSector(T_StkScreen& b, int32_t n);
    void vShowUserSector(T_StkScreen& b, int32_t n);
    static void vOnFirstBlockCursor(void* pObject, const N_Quote::T_QuoteCursorNotice& n);
    static void vOnSecondBlockCursor(void* pObject, const N_Quote::T_QuoteCursorNotice& n);
    void vOnBlockCursor(int32_t n, const N_Quote::T_QuoteCursorNotice& notice);
};

// The last linkage texts the quote main screen sent: for the tick screen
// ("走勢畫面,145,<key>") and for the chart ("技術分析,<key>"); the second is
// cleared when the screen closes.
std::string sLastTickLinkageText();
std::string sLastChartLinkageText();

// The one-row box asking a quote block's automatic-sort interval (ms, read
// and written): 2 to 999 s. ESC and the closing code leave the interval as
// it was and answer false, so the program can always close.
bool bAskAutoSortTime(N_Quote::C_Quote_Base* pBlock, int32_t& iInterval);

// One visit of the quote main screen with the calling screen's navigator.
int32_t iQuoteMain(C_SHUTTLE* pShuttle);
namespace N_Quote {
// The sector chooser C_E runs, answering as iChooseKind (lists/SectorChooser.h)
// does: 0 nothing, 301-400 user sector 0-99, else a category row in iRow.
// Null (the default) is iChooseKind itself; tests put in their own.
using PFN_ChooseKind = int32_t (*)(int32_t& iRow);
void vSetKindChooser(PFN_ChooseKind pfn);
// The one-stock chooser '?' and '/' run (iChooseOneStock); null is the real one.
using PFN_ChooseOneStock = int32_t (*)(T_CommodityLocator& out, bool bWithIndexes);
void vSetOneStockChooser(PFN_ChooseOneStock pfn);
}  // namespace N_Quote

// Registers the quote main screen as the owner of its screen codes.
void vRegisterQuoteMainScreen();
