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
    if (!bTraced.exchange(true)) iBugOut(0, "[C_Quote_Base] %s 尚未提供", pszWhat);
}

// The typed-code entry's view of a screen's navigator.
class C_ShuttleKeyinNavigator : public N_Frame::I_KeyinNavigator {
public:
    explicit C_ShuttleKeyinNavigator(C_SHUTTLE& r) : m_r(r) {}
    int iScreenCode() const override { return m_r.m_iScreenCode; }
    void vSetScreenCode(int iCode) override { m_r.m_iScreenCode = iCode; }
    int iActiveListType() const override { return m_r.rActive().m_iListType; }
    int iActiveKindHandle() const override { return m_r.rActive().m_iCategory; }
    void vSetActiveKindHandle(int iHandle) override { m_r.rActive().m_iCategory = iHandle; }
    std::string sActiveKindCode() const override {
        const C_StockList& l = m_r.rActive();
        return std::string(l.m_szSectorCode, ::strnlen(l.m_szSectorCode, sizeof l.m_szSectorCode));
    }
    void vSetActiveKindCode(const std::string& sCode) override {
        char* p = m_r.rActive().m_szSectorCode;
        std::memset(p, 0, 3);
        std::memcpy(p, sCode.data(), std::min<size_t>(sCode.size(), 2));
    }
    int iSetListType(int iType) override { return m_r.iSetListType(iType); }
    void vPositionActiveListAt(const T_CommodityLocator& tLocator) override {
        C_StockList& l = m_r.rActive();
        for (int32_t i = 0; i < l.m_iCount; ++i)
            if (l.pEntry(i)->tKey == tLocator.tKey) {
                l.m_iCurIndex = i;
                return;
            }
    }
    int iSetCurStockKey(const T_CommodityLocator& tLocator) override { return m_r.iSetCurStockKey(tLocator); }
    T_CommodityLocator tCurrentStock() const override { return m_r.m_CurStock; }
    void GetCurId(int32_t& iNumber, std::string& sText) const override {
        const T_IdText t = m_r.GetCurId();
        iNumber = t.iId;
        sText = t.sText;
    }
    void vSetCurId(int32_t iNumber, const std::string& sText) override { m_r.vSetCurId(T_IdText(iNumber, sText)); }
    bool bShowWeight() const override { return m_bShowWeight; }
    void vSetShowWeight(bool bOn) override { m_bShowWeight = bOn; }
    int iWeightPos() const override { return m_iWeightPos; }
    void vSetWeightPos(int iPos) override { m_iWeightPos = iPos; }
    int iSetCurStock(int iKind, uint16_t wCode) override { return m_r.iSetCurStock(iKind, wCode); }
    void vSetLinkId(int32_t iNumber, const std::string& sText) override { m_r.vSetLinkId(T_IdText(iNumber, sText)); }
    std::string sCurrentListName() const override { return m_r.rActive().m_File.m_sListName; }
    void vSelectNamedList(const std::string& sName) override { m_r.vSelectNamedList(sName.c_str()); }
    bool bSetListCategory(int iCategory, const T_CommodityLocator& tLocator) override {
        m_r.rActive().m_iCategory = iCategory;
        m_r.m_wMarketWord = tLocator.tKey.wMarket();
        return true;
    }
    bool bSetMarketCode(const T_CommodityLocator& tLocator) override {
        if (tLocator.tKey == T_StockInfoKeys()) return false;
        m_r.m_wMarketWord = tLocator.tKey.wMarket();
        return true;
    }
    void vClearHotKeyWord() override { m_r.m_iLastWord = -1; }

private:
    C_SHUTTLE& m_r;
    bool m_bShowWeight = false;
    int m_iWeightPos = 0;
};

std::atomic<PFN_StockInfoPanel> g_pfnStockInfoPanel{nullptr};

class C_ProgramBlockServices : public I_QuoteBlockServices {
public:
    std::string sPopMenu(const std::string& sText, const char* pszMode, int32_t iPreselected) override {
        N_PopMenu::T_PopMenuCall call(sText);
        call.m_iPreselected = iPreselected;
        if (!call.bRun(0, 0, pszMode)) return std::string();
        return call.m_sReturn;
    }
    bool bAskAutoSortTime(C_Quote_Base& rBlock, int32_t& iInterval) override {
        return ::bAskAutoSortTime(&rBlock, iInterval);
    }
    bool bRunPageCycleDialog(int32_t& iPeriod) override { return iRunPageCycleDialog(iPeriod); }
    void vShowMessage(const std::string& sText, float fSeconds) override { vShowErrorMessage(0, sText, fSeconds); }
    bool bInputText(std::string& sText) override { return bInputTitleDialog(sText); }
    void vSetUserNote(int32_t iBoard, const T_StockInfoKeys& tKey, const std::string& sNote, int32_t n) override {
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
    int32_t iKeyInCommodity(int32_t iKey, C_SHUTTLE& rNavigator, int32_t& iKind) override {
        C_ShuttleKeyinNavigator nav(rNavigator);
        T_StockInfoKeys tFound;
        int iLength = 0;
        int r = 0;
        {
            N_Frame::C_KeyinID box;
            r = N_Frame::iKeyInCommodity(box, iKey, &nav, tFound, iLength, T_StockInfoKeys());
        }
        // The entry box reads one kind of entry: a code typed at the box.
        iKind = 1;
        return r;
    }
    bool bOpenPriceVolumeTable(C_SHUTTLE&) override { return N_Frame::iOpenPriceVolumeTable(); }
    int32_t iRunStockNewsScreen(C_SHUTTLE&) override { return N_Frame::iRunStockNewsScreen(false); }
    void vOpenBasicAnalysis(const std::string& sCode) override { N_Frame::vOpenWebPage("基本分析", sCode.c_str()); }
    bool bPickIndexOption(C_SHUTTLE&, T_CommodityLocator& tChosen) override {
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
        const PFN_StockInfoPanel pfn = g_pfnStockInfoPanel.load();
        if (!pfn) {
            static std::atomic<bool> s{false};
            vTraceMissing(s, "個股資訊面板選擇");
            return 0;
        }
        const T_CommodityLocator& t = rNavigator.m_CurStock;
        if (t.bIsDynamicKey()) return 0;
        return pfn(t.tKey.wCode(), t.iGetKind(), tChosen, iHandle);
    }
    // An option row of the name table links to its underlying stock.
    bool bHasOptionRow(const T_StockInfoKeys& k) override {
        T_CommodityLocator t;
        t.tKey = k;
        return bHasStockOptions(t);
    }
    int32_t iSectorKindToCode(int32_t iCode) override { return ::iSectorKindToCode(iCode); }
    void vRaiseLayoutSwitch() override { g_tCycle.byLayoutReload = 1; }
};

C_ProgramBlockServices g_tProgram;
std::atomic<I_QuoteBlockServices*> g_pServices{nullptr};

}  // namespace

void vSetOptionSeriesPicker(PFN_PickOptionSeries pfn) { g_pfnOptionPicker.store(pfn); }

I_QuoteBlockServices& rQuoteBlockServices() {
    I_QuoteBlockServices* p = g_pServices.load();
    return p ? *p : g_tProgram;
}

void vSetQuoteBlockServices(I_QuoteBlockServices* p) { g_pServices.store(p); }

void vSetStockInfoPanel(PFN_StockInfoPanel pfn) { g_pfnStockInfoPanel.store(pfn); }

}  // namespace N_Quote
