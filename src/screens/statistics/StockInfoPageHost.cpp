// The program's host of the combined information page: the key queue, the
// screen navigator, the frame of the page state, the dialogs and screens of
// the other parts.
#include "screens/statistics/StockInfoPage.h"

#include "chart/view/TekScreen.h"
#include "display/KeyFilter.h"
#include "display/KeyScript.h"
#include "display/MessageBoxes.h"
#include "feed/TickReqManger.h"
#include "frame/ScreenLoopServices.h"
#include "frame/StockPageHelpers.h"
#include "frame/WebPages.h"
#include "lists/HistoryDateRange.h"
#include "lists/Shuttle.h"
#include "lists/StockChooser.h"
#include "platform/Clock.h"
#include "shell/ExitCheck.h"
#include "shell/ScreenEntries.h"
#include "shell/StockInfoPageState.h"
#include "shell/SystemConfig.h"

namespace {

// Passes the page's requests on to the program's services. The shuttle is shared with the other
// screens, so calls about a given stock often set that stock on it first. The frame state is a
// member and lives exactly as long as this host.
class C_ProgramStockInfoHost : public I_StockInfoPageHost {
public:
    int iReadKey() override {
        // The exit flag is tested before the queue, so once it is set every read gives 0xFC19 and
        // keys still waiting are left unpolled.
        if (g_bExitAll.load()) return 0xFC19;
        const int k = ::iPollKey();
        if (k == 0) {
            // A scripted key goes in when the page has read the queue empty.
            bOfferScriptedKey();
            N_Platform::vSleep(10);
        }
        // 0xFF70 reaches the page as no key, but without the scripted key or the pause of a truly
        // empty queue.
        return k == 0xFF70 ? 0 : k;
    }
    void vShowNextPopups() override { N_Frame::rPopupAlarmWindow().vShowNextPopups(); }
    int iTakePopupJump() override { return N_Frame::rPopupAlarmWindow().iTakePopupJump(&rScreenShuttle()); }
    bool bUsedDeal() override { return g_tConfig.bUsedDeal; }
    bool bInquire(int iScreen) override {
        return iScreen == 371 ? g_tConfig.bInquireDeal : iScreen == 372 ? g_tConfig.bInquireCash : g_tConfig.bInquireGhr;
    }
    void vPostponeNotice() override { N_Frame::rTradeReportNotices().vPostponeNoticeCheck(); }
    void vSetFrameMode(int iMode) override {
        // Mode 0 skips only the mode change; the layout still runs, so the frame is laid out on
        // each call.
        if (iMode > 0) m_tState.rFrame().vSetMode(iMode);
        m_tState.rFrame().vLayout();
    }
    void vUpdateFrame(bool bRedraw) override { m_tState.rFrame().bUpdate(bRedraw ? 1 : 0); }
    int iChooseStock(T_CommodityLocator& t) override { return iChooseOneStock(t, true) == 1 ? 1 : 0; }
    int iKeyInStock(int iKey, T_CommodityLocator& t) override {
        C_SHUTTLE& s = rScreenShuttle();
        // The typed-code box works on the shared shuttle, so its current stock is saved first and
        // put back afterwards; the choice leaves only through t.
        const T_CommodityLocator tBefore = s.m_CurStock;
        const int r = rTekScreenServices().iKeyInCommodity(iKey, s);
        const T_CommodityLocator tChosen = s.m_CurStock;
        s.iSetCurStockKey(tBefore);
        // Results 2 and 4 or more count as a choice; 0, 1, 3 and negative ones leave t as it was.
        if (r < 4 && r != 2) return 0;
        t = tChosen;
        return 1;
    }
    bool bStepStock(int iStep, T_CommodityLocator& t) override {
        C_SHUTTLE& s = rScreenShuttle();
        // The step starts from the page's own stock, not from wherever the shuttle stood. When it
        // fails, t keeps its value.
        s.iSetCurStockKey(t);
        if (s.iNextStockInfo(iStep, 0) != 1) return false;
        t = s.m_CurStock;
        return true;
    }
    bool bRefuseDuringTrading() override { return !N_Frame::bNotDuringTrading(); }
    bool bRunDateRange(int32_t& iStart, int32_t& iEnd) override {
        // The presets are copied because iStart and iEnd also receive the dialog's result; without
        // the copies input and output would share storage.
        const int32_t a = iStart, b = iEnd;
        return bRunDateRangeDialog(a, b, iStart, iEnd);
    }
    int iRunDocViewer(const T_CommodityLocator& t) override {
        rScreenShuttle().iSetCurStockKey(t);
        rTekScreenServices().bShowStockDocPage(rScreenShuttle());
        return N_Frame::iRequestedScreenCode();
    }
    int iRunPopupHistory(int iKind) override { return iCallService("iPop2Main", 0, iKind); }
    void vOpenBasicAnalysis(const std::string& sCode) override {
        // The page's address gets the code percent-encoded; the browser is
        // started without a shell.
        N_Frame::vOpenWebPage("基本分析", sCode.c_str());
        N_Frame::bOpenBrowserWindow("基本分析", sCode);
    }
    void vRequestTickBackFill(const T_CommodityLocator& t) override {
        rTickReqManger().vReqTickBackFillByKey(t.tKey.abyKey, true);
    }
    void vAddToUserGroup(const T_CommodityLocator& t) override { rTekScreenServices().bQuickSaveToUserList(t.tKey, false); }
    int iRunNewsScreen(const T_CommodityLocator& t) override {
        rScreenShuttle().iSetCurStockKey(t);
        return rTekScreenServices().iRunStockNewsScreen(rScreenShuttle());
    }
    bool bExiting() override { return g_bExitAll.load(); }
    void vMarkExiting() override { g_bExitAll = true; }
    void vShowOutOfMemory() override {
        vShowErrorMessage(1, " 記憶體不足 !!", 0);
        ::iWaitKey();
    }

private:
    C_StockInfoPageState m_tState;
};

}  // namespace

void vRegisterStockInfoPage() {
    vRegisterEntry("iStockCombinedInfo", [](T_EntryCall&) {
        return iRunGuardedScreen("iStockCombinedInfo", [] {
            C_ProgramStockInfoHost tHost;
            // The page works on a copy of the current stock, and the copy is written back whatever
            // code the page returns, so the next screen opens on the stock last held there.
            T_CommodityLocator t = rReadyScreenShuttle().m_CurStock;
            const int iCode = iStockInfoPageMain(t, tHost);
            rScreenShuttle().iSetCurStockKey(t);
            return iCode;
        });
    });
}
