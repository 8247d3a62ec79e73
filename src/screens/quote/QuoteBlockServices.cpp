#include "screens/quote/QuoteBlockServices.h"

#include "display/MessageBoxes.h"
#include "display/TitleDialog.h"
#include "foundation/BugOut.h"
#include "foundation/Singleton.h"
#include "frame/PageCycle.h"
#include "frame/PopMenuWindow.h"
#include "frame/StockPageHelpers.h"
#include "frame/WebPages.h"
#include "kernel/DIRode.h"
#include "screens/quote/QuoteMain.h"
#include "shell/AppAccessors.h"
#include "shell/ShellState.h"

#include <atomic>

namespace N_Quote {

namespace {

// Traces a missing screen or dialog the first time a key asks for it.
void vTraceMissing(std::atomic<bool>& bTraced, const char* pszWhat) {
    if (!bTraced.exchange(true)) iBugOut(0, "[C_Quote_Base] %s 尚未提供", pszWhat);
}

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
    int32_t iRunColumnDialog(C_Quote_Base&, bool) override {
        static std::atomic<bool> s{false};
        vTraceMissing(s, "報價欄位設定對話框");
        return 1;
    }
    bool bAddToUserStockGroup(const T_StockInfoKeys&, int32_t) override {
        static std::atomic<bool> s{false};
        vTraceMissing(s, "加入自選股群組");
        return false;
    }
    int32_t iKeyInCommodity(int32_t, C_SHUTTLE&, int32_t& iKind) override {
        static std::atomic<bool> s{false};
        vTraceMissing(s, "報價畫面代碼輸入");
        iKind = 0;
        return 0;
    }
    bool bOpenPriceVolumeTable(C_SHUTTLE&) override { return N_Frame::iOpenPriceVolumeTable(); }
    int32_t iRunStockNewsScreen(C_SHUTTLE&) override { return N_Frame::iRunStockNewsScreen(false); }
    void vOpenBasicAnalysis(const std::string& sCode) override { N_Frame::vOpenWebPage("基本分析", sCode.c_str()); }
    bool bPickIndexOption(C_SHUTTLE&, T_CommodityLocator&) override {
        static std::atomic<bool> s{false};
        vTraceMissing(s, "選擇權商品選擇");
        return false;
    }
    int32_t iShowStockGroups(C_SHUTTLE&, int32_t&, T_CommodityLocator&) override {
        static std::atomic<bool> s{false};
        vTraceMissing(s, "個股資訊面板選擇");
        return 0;
    }
    bool bHasOptionRow(const T_StockInfoKeys&) override {
        static std::atomic<bool> s{false};
        vTraceMissing(s, "個股選擇權名稱表");
        return false;
    }
    int32_t iSectorKindToCode(int32_t iCode) override { return ::iSectorKindToCode(iCode); }
    void vRaiseLayoutSwitch() override { g_tCycle.byLayoutReload = 1; }
};

C_ProgramBlockServices g_tProgram;
std::atomic<I_QuoteBlockServices*> g_pServices{nullptr};

}  // namespace

I_QuoteBlockServices& rQuoteBlockServices() {
    I_QuoteBlockServices* p = g_pServices.load();
    return p ? *p : g_tProgram;
}

void vSetQuoteBlockServices(I_QuoteBlockServices* p) { g_pServices.store(p); }

}  // namespace N_Quote
