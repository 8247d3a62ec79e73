/*
 * Connects the quote blocks to the program's dialogs, menus and screens through one replaceable
 * service object. rQuoteBlockServices returns the installed object, or the program's own when none
 * is set. Two of the program's services depend in turn on function pointers installed at run time,
 * for the option picker and the stock information panel. Until these are set, the services trace
 * once and report that nothing was chosen. The pointers are atomic, so they can be replaced while
 * another thread reads them.
 */
#include "screens/quote/QuoteBlockServices.h"

#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "display/MessageBoxes.h"
#include "display/TitleDialog.h"
#include "foundation/BugOut.h"
#include "foundation/Singleton.h"
#include "frame/KeyinID.h"
#include "frame/PageCycle.h"
#include "frame/PopMenuWindow.h"
#include "frame/StockPageHelpers.h"
#include "frame/WebPages.h"
#include "kernel/DIRode.h"
#include "lists/GridViewSetDialog.h"
#include "lists/Shuttle.h"
#include "lists/StockOptions.h"
#include "lists/UserGroupEdit.h"
#include "screens/quote/QuoteBase.h"
#include "screens/quote/QuoteMain.h"
#include "screens/quote/ShuttleKeyinNavigator.h"
#include "shell/AppAccessors.h"
#include "shell/ShellState.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace N_Quote {

namespace {

std::atomic<PFN_PickOptionSeries> g_pfnOptionPicker{nullptr};

// Traces a missing screen or dialog the first time a key asks for it.
void vTraceMissing(std::atomic<bool>& bTraced, const char* pszWhat) {
    // exchange returns the previous value, so even with simultaneous calls a single one sees false
    // and writes the trace. Each caller passes its own static flag, so one missing screen doesn't
    // silence the message for another.
    if (!bTraced.exchange(true)) iBugOut(0, "[C_Quote_Base] %s 尚未提供", pszWhat);
}

std::atomic<PFN_StockInfoPanel> g_pfnStockInfoPanel{nullptr};

// Has no data members: each call builds what it needs or forwards to a global function, so nothing
// carries over in this object between calls.
class C_ProgramBlockServices : public I_QuoteBlockServices {
public:
    std::string sPopMenu(const std::string& sText, const char* pszMode, int32_t iPreselected) override {
        N_PopMenu::T_PopMenuCall call(sText);
        // Must be set before bRun, which shows the menu.
        call.m_iPreselected = iPreselected;
        if (!call.bRun(0, 0, pszMode)) return std::string();
        return call.m_sReturn;
    }
    bool bAskAutoSortTime(C_Quote_Base& rBlock, int32_t& iInterval) override {
        // The leading :: is needed because the member's name hides the global function inside the
        // class.
        return ::bAskAutoSortTime(&rBlock, iInterval);
    }
    // The int32_t result becomes a bool, so any nonzero answer counts as true.
    bool bRunPageCycleDialog(int32_t& iPeriod) override { return iRunPageCycleDialog(iPeriod); }
    void vShowMessage(const std::string& sText, float fSeconds) override { vShowErrorMessage(0, sText, fSeconds); }
    bool bInputText(std::string& sText) override { return bInputTitleDialog(sText); }
    void vSetUserNote(int32_t iBoard, const T_StockInfoKeys& tKey, const std::string& sNote, int32_t n) override {
        // During shutdown the singleton may already be gone; the note is then dropped instead of
        // reaching for a destroyed hub.
        if (N_System::N_Memory::C_Singleton<C_DIRode>::bDestroyed()) return;
        C_DIRode::rInstance().vSetUserNoteToDataBase(iBoard, tKey, sNote, n);
    }
    int32_t iRunColumnDialog(C_Quote_Base& rBlock, bool bFilter) override {
        // The block's title chooses the lists ("台指期", "個股期" the futures ones).
        return N_GridViewSet::iRunGridViewSetDialog(rBlock.m_oGrid, rBlock.m_oRows, bFilter, rBlock.m_bSelfSelect,
                                                    rBlock.m_sTitle);
    }
    bool bAddToUserStockGroup(const T_StockInfoKeys& tKey, int32_t iGroup) override {
        C_UserGroupEdit edit;
        return ::bAddToUserStockGroup(edit, tKey, iGroup);
    }
    // Returns the entry box's answer and sets iKind to 1 whatever that answer is. The key found
    // and its length stay local, so the caller doesn't receive them from here.
    int32_t iKeyInCommodity(int32_t iKey, C_SHUTTLE& rNavigator, int32_t& iKind,
                            const T_StockInfoKeys& tContext) override {
        // Declared outside the inner block so that it outlives the box, which holds its address
        // during the call.
        C_ShuttleKeyinNavigator nav(rNavigator);
        T_StockInfoKeys tFound;
        int iLength = 0;
        int r = 0;
        {
            N_Frame::C_KeyinID box;
            r = N_Frame::iKeyInCommodity(box, iKey, &nav, tFound, iLength, tContext);
        }
        // The entry box reads one kind of entry: a code typed at the box.
        iKind = 1;
        return r;
    }
    bool bOpenPriceVolumeTable(C_SHUTTLE&) override { return N_Frame::iOpenPriceVolumeTable(); }
    int32_t iRunStockNewsScreen(C_SHUTTLE&) override { return N_Frame::iRunStockNewsScreen(false); }
    void vOpenBasicAnalysis(const std::string& sCode) override { N_Frame::vOpenWebPage("基本分析", sCode.c_str()); }
    bool bPickIndexOption(C_SHUTTLE&, T_CommodityLocator& tChosen) override {
        // With a picker installed, tChosen is written after a successful choice; if the user
        // leaves, it keeps its old value.
        if (PFN_PickOptionSeries pfn = g_pfnOptionPicker.load()) {
            T_StockInfoKeys k;
            if (!pfn(k)) return false;
            tChosen.vSetKey(k);
            return true;
        }
        static std::atomic<bool> s{false};
        vTraceMissing(s, "選擇權商品選擇");
        return false;
    }
    int32_t iShowStockGroups(C_SHUTTLE& rNavigator, int32_t& iHandle, T_CommodityLocator& tChosen) override {
        // Loaded once into a local, so the pointer tested for null is the one called even if
        // another thread replaces it in between.
        const PFN_StockInfoPanel pfn = g_pfnStockInfoPanel.load();
        if (!pfn) {
            static std::atomic<bool> s{false};
            vTraceMissing(s, "個股資訊面板選擇");
            return 0;
        }
        const T_CommodityLocator& t = rNavigator.m_CurStock;
        // A dynamic key is answered with 0 before the panel runs, leaving iHandle and tChosen
        // untouched.
        if (t.bIsDynamicKey()) return 0;
        // The panel takes the chosen commodity before the handle, the reverse of this method's
        // parameter order.
        return pfn(t.tKey.wCode(), t.iGetKind(), tChosen, iHandle);
    }
    // An option row of the name table links to its underlying stock.
    bool bHasOptionRow(const T_StockInfoKeys& k) override {
        // The lookup takes a locator, so the bare key is wrapped in one whose other fields keep
        // their defaults.
        T_CommodityLocator t;
        t.tKey = k;
        return bHasStockOptions(t);
    }
    // Without the leading :: this would call itself without end.
    int32_t iSectorKindToCode(int32_t iCode) override { return ::iSectorKindToCode(iCode); }
    void vRaiseLayoutSwitch() override { g_tCycle.byLayoutReload = 1; }
};

C_ProgramBlockServices g_tProgram;
std::atomic<I_QuoteBlockServices*> g_pServices{nullptr};

}  // namespace

void vSetOptionSeriesPicker(PFN_PickOptionSeries pfn) { g_pfnOptionPicker.store(pfn); }

// The pointer is read on each call, so a replacement takes effect at the next one. A reference
// obtained earlier still points to the previous object, so callers shouldn't hold on to it across
// a change.
I_QuoteBlockServices& rQuoteBlockServices() {
    I_QuoteBlockServices* p = g_pServices.load();
    return p ? *p : g_tProgram;
}

void vSetQuoteBlockServices(I_QuoteBlockServices* p) { g_pServices.store(p); }

void vSetStockInfoPanel(PFN_StockInfoPanel pfn) { g_pfnStockInfoPanel.store(pfn); }

}  // namespace N_Quote
