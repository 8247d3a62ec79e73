#pragma once
// What the quote block commands need beyond the block: the dialogs, menus
// and boxes they show, the hub's note store and the screens they hand the
// cursor commodity to. The program's services call the real ones; those
// whose screen is not in the program trace once and answer "nothing
// chosen". Tests install fakes.
#include "foundation/StockInfoKeys.h"

#include <cstdint>
#include <string>

class C_SHUTTLE;

namespace N_Quote {

class C_Quote_Base;

class I_QuoteBlockServices {
public:
    virtual ~I_QuoteBlockServices() = default;
    // The popup menu at its default place with a row preselected; the chosen
    // row's Return text, empty when the menu was left.
    virtual std::string sPopMenu(const std::string& sText, const char* pszMode, int32_t iPreselected) = 0;
    // The automatic-sort interval box (ms); false leaves it unchanged.
    virtual bool bAskAutoSortTime(C_Quote_Base& rBlock, int32_t& iInterval) = 0;
    // The page-turn period dialog (ms); false when left.
    virtual bool bRunPageCycleDialog(int32_t& iPeriod) = 0;
    virtual void vShowMessage(const std::string& sText, float fSeconds) = 0;
    // The one-line text entry "請輸入標題:"; false when left.
    virtual bool bInputText(std::string& sText) = 0;
    virtual void vSetUserNote(int32_t iBoard, const T_StockInfoKeys& tKey, const std::string& sNote, int32_t n) = 0;
    // The quote-grid column settings dialog: 0 new columns, 1 cancelled,
    // 2 back to the defaults, 3 the key 'U' (the blocks take it as 1).
    virtual int32_t iRunColumnDialog(C_Quote_Base& rBlock, bool bFilter) = 0;
    // Adds to self-select group iGroup (0-9, USERST0.DAT to USERST9.DAT)
    // within the SelfStockNO limit; -1 lets the user pick the group.
    virtual bool bAddToUserStockGroup(const T_StockInfoKeys& tKey, int32_t iGroup) = 0;
    // The typed-code entry started by a key; the entry kind it reports
    // (1-3) in iKind. The code is read beside tContext (a list row's
    // commodity); an empty key reads it beside the navigator's stock.
    virtual int32_t iKeyInCommodity(int32_t iKey, C_SHUTTLE& rNavigator, int32_t& iKind,
                                    const T_StockInfoKeys& tContext = T_StockInfoKeys()) = 0;
    virtual bool bOpenPriceVolumeTable(C_SHUTTLE& rNavigator) = 0;
    virtual int32_t iRunStockNewsScreen(C_SHUTTLE& rNavigator) = 0;
    // The web page "基本分析" for a code.
    virtual void vOpenBasicAnalysis(const std::string& sCode) = 0;
    // The option screen's commodity selection; true with the chosen one.
    virtual bool bPickIndexOption(C_SHUTTLE& rNavigator, T_CommodityLocator& tChosen) = 0;
    // The tick screen's stock information panel in selection mode: its
    // answer, with the chosen group's handle or the chosen commodity.
    virtual int32_t iShowStockGroups(C_SHUTTLE& rNavigator, int32_t& iHandle, T_CommodityLocator& tChosen) = 0;
    // The code and kind words are among the kind-7 rows of the name table.
    virtual bool bHasOptionRow(const T_StockInfoKeys& tKey) = 0;
    // The public index code of a sector's code word.
    virtual int32_t iSectorKindToCode(int32_t iCode) = 0;
    // Raises the layout-scenario flag (a called screen answered 116).
    virtual void vRaiseLayoutSwitch() = 0;
};

// The stock information list ('Z') of a commodity: its answer (-1 nothing,
// 64536 ESC, 14, 144, 142, 155, 145), with the chosen commodity or category
// row. The tick screens build it; the program installs it.
using PFN_StockInfoPanel = int32_t (*)(uint16_t wCode, int32_t iKind, T_CommodityLocator& tChosen, int32_t& iCategory);
void vSetStockInfoPanel(PFN_StockInfoPanel pfn);

I_QuoteBlockServices& rQuoteBlockServices();
// Null restores the program's services. The caller keeps it alive.
void vSetQuoteBlockServices(I_QuoteBlockServices* p);
// The option series picker bPickIndexOption runs (the program sets the
// option screens' picker; the quote screens do not depend on them). Null:
// the traced stand-in "選擇權商品選擇", nothing chosen.
using PFN_PickOptionSeries = bool (*)(T_StockInfoKeys& tKey);
void vSetOptionSeriesPicker(PFN_PickOptionSeries pfn);

}  // namespace N_Quote
