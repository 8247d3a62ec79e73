// The program's services of the price-volume table screen.
#include "screens/statistics/PQScreen.h"
#include "screens/statistics/TableTJPScreen.h"

#include "chart/view/ChartMenus.h"
#include "chart/view/TekScreen.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/KeyScript.h"
#include "display/MessageBoxes.h"
#include "display/ScreenManager.h"
#include "frame/LayoutScenario.h"
#include "frame/StockPageHelpers.h"
#include "kernel/Commodity.h"
#include "lists/HistoryDateRange.h"
#include "lists/Shuttle.h"
#include "lists/StockChooser.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "shell/AppAccessors.h"
#include "shell/ExitCheck.h"
#include "screens/statistics/ChooseTableScreen.h"
#include "screens/statistics/EquityDistributionScreen.h"
#include "screens/statistics/GhrTableScreen.h"
#include "screens/statistics/JpTableScreen.h"
#include "screens/statistics/TwfTableScreen.h"
#include "screens/statistics/TableOIScreen.h"
#include "screens/statistics/StockInfoPage.h"
#include "shell/ScreenEntries.h"
#include "tickfile/TickList.h"

#include <atomic>
#include <cstring>

namespace {

// memcpy reads the number at any byte offset, where a cast pointer would need an aligned address.
// The record's length is not checked here.
int32_t lPQInt32At(const uint8_t* p, int iOffset) {
    int32_t l = 0;
    std::memcpy(&l, p + iOffset, sizeof l);
    return l;
}

// When the key's fourth byte and its wCode are both 0, the commodity is built from the locator's
// code string; with either one set, from the key itself.
C_Commodity oPQNavigatorCommodity(const T_CommodityLocator& l) {
    const bool bByCode = l.tKey.abyKey[3] == 0 && l.tKey.wCode() == 0;
    return bByCode ? C_Commodity(l.sGetCode().c_str()) : C_Commodity(l.tKey);
}

class C_ProgramPQScreenServices : public I_PQScreenServices {
public:
    int iCurrentRecordState(const C_Commodity& o) override {
        const T_CommodityLocator& l = o.rLocator();
        if (!l.tKey.bIsDynamic()) {
            // A negative row does not reach the lookup; it gives -1 just as a null record does.
            const uint8_t* p = l.iCurrentRow >= 0 ? pGetOldCurRecord(l.tKey.wKind(), l.iCurrentRow) : nullptr;
            if (!p) return -1;
            for (int i : {20, 24, 28, 40, 44})
                if (lPQInt32At(p, i) == 0) return 0;
            return 1;
        }
        C_Commodity c(o);
        // Dynamic commodities are not looked up in the record table; their values are asked by
        // number from a local copy. One 0 among the five is enough for the answer 0, and -1 does
        // not occur on this path.
        for (int i : {2, 3, 4, 9, 35})
            if (c.lGetValue(i) == 0) return 0;
        return 1;
    }
    bool bGetLimits(const C_Commodity& o, int32_t& lUp, int32_t& lDown) override {
        const T_CommodityLocator& l = o.rLocator();
        if (l.tKey.bIsDynamic() || l.iCurrentRow < 0) return false;
        const uint8_t* p = pGetOldCurRecord(l.tKey.wKind(), l.iCurrentRow);
        if (!p) return false;
        // Both outputs are written before the test, so they hold 0 after a false from here, while
        // the earlier returns leave them untouched. One limit that is not 0 is enough for true.
        lUp = lPQInt32At(p, 8);
        lDown = lPQInt32At(p, 12);
        return lUp != 0 || lDown != 0;
    }
    bool bIsDynamicSectorIndex(const C_Commodity& o) override { return o.bIsSectorCategory(); }
    bool bPathExists(const std::string& s) override { return N_Platform::bPathExists(s); }
    void vShowRefusal(const std::string& s, int ms) override {
        vShowErrorMessage(0, s, static_cast<float>(ms) / 1000.0f);
    }
    void vPause(int ms) override { N_Platform::vSleep(static_cast<uint32_t>(ms)); }
    int iPollKey() override {
        // The :: picks the queue's function; without it the name would find this method and call
        // itself. The exit flag is tested last, so KEY_CLOSING replaces a key just read. A
        // scripted key is offered here but not returned by this same call.
        const int k = ::iPollKey();
        // A scripted key goes in when the screen has read the queue empty.
        if (k == 0) bOfferScriptedKey();
        if (g_bExitAll.load()) return KEY_CLOSING;
        return k;
    }
    int iWaitKey() override { return ::iWaitKey(); }
    void vPostKey(int k) override { bPostKey(k, 0); }
    bool bMousePos(int& x, int& y) override { return bGetMousePos(x, y); }
    NTick::NKernel::C_TickList* pScreenTickList() override {
        return NTick::NKernel::pTickListOf(iGetCurrentScreenIndex());
    }
    void vPollTicks() override {
        if (NTick::NKernel::C_TickList* p = pScreenTickList()) p->bPoll();
    }
    bool bNextStock(int iStep) override { return rScreenShuttle().iNextStockInfo(iStep, 0) == 1; }
    void vSetListType(int t) override { rScreenShuttle().iSetListType(t); }
    void vSetNavigatorCommodity(const C_Commodity& o) override { rScreenShuttle().iSetCurStockKey(o.rLocator()); }
    std::unique_ptr<C_Commodity> pKeyInCommodity(int iKey) override {
        C_SHUTTLE& s = rScreenShuttle();
        // The box works on the navigator's own current stock, so that is saved, the choice copied
        // and the old stock put back before the result is looked at. The navigator thus ends where
        // it was, on refusal and on success alike.
        const T_CommodityLocator tBefore = s.m_CurStock;
        const int r = rTekScreenServices().iKeyInCommodity(iKey, s);
        const T_CommodityLocator tChosen = s.m_CurStock;
        s.iSetCurStockKey(tBefore);
        // Accepted are 2 and anything from 4 up; 0, 1, 3 and negative results give null.
        if (r < 4 && r != 2) return nullptr;
        return pValid(oPQNavigatorCommodity(tChosen));
    }
    std::unique_ptr<C_Commodity> pChooseCommodity() override {
        T_CommodityLocator t;
        if (iChooseOneStock(t, true) != 1) return nullptr;
        return pValid(oPQNavigatorCommodity(t));
    }
    // Turns a commodity that is not valid into null, so callers have a single test for no choice.
    // The copy belongs to the caller.
    static std::unique_ptr<C_Commodity> pValid(const C_Commodity& o) {
        return o.bIsValid() ? std::make_unique<C_Commodity>(o) : nullptr;
    }
    bool bChooseDateRange(const C_Commodity& o, int32_t& a, int32_t& b) override {
        return bRunPriceVolumeDateRange(o.rLocator(), a, b);
    }
    // The position asked for is ignored; the menu is given 2 and 22 whatever the caller passes.
    int iRunMenu(const std::string& s, int, int) override { return iRunChartMenu(s, 2, 22); }
    int iShowInfoPages() override {
        rTekScreenServices().bShowStockDocPage(rScreenShuttle());
        return N_Frame::iRequestedScreenCode();
    }
    int iRunNewsScreen() override { return rTekScreenServices().iRunStockNewsScreen(rScreenShuttle()); }
    void vOpenBasicAnalysis(const std::string& sCode) override { rTekScreenServices().vOpenBasicAnalysis(sCode); }
    void vAddToUserGroup(const C_Commodity& o) override { rTekScreenServices().bQuickSaveToUserList(o.rOwnKey(), false); }
    bool bSwitchLayout(int k) override { return N_Frame::bSwitchLayoutScenario(k); }
    void vSaveLayout() override { N_Frame::bSaveLayoutScenario(); }
    bool bExiting() override { return g_bExitAll.load(); }
    void vMarkExiting() override { g_bExitAll = true; }
};

// Borrowed, not owned: an object set here has to live as long as the screen may use it, and null
// selects the program's own.
std::atomic<I_PQScreenServices*> g_pPQScreenServices{nullptr};

}  // namespace

I_PQScreenServices& rPQScreenServices() {
    static C_ProgramPQScreenServices s;
    // Loaded once into a local, so the test and the dereference see the same pointer even if
    // another thread changes it in between.
    I_PQScreenServices* p = g_pPQScreenServices.load();
    return p ? *p : s;
}

void vSetPQScreenServices(I_PQScreenServices* p) { g_pPQScreenServices = p; }

void vRegisterStatisticsScreens() {
    // Screen 251, the depository holdings table.
    N_StatTable::vRegisterGhrTableScreen();
    // Screen 231, the foreign investor table.
    N_StatTable::vRegisterTwfTableScreen();
    // 441 A, the three institutional investors table.
    N_StatTable::vRegisterJpTableScreen();
    // Screen 191, the margin trading table.
    N_StatTable::vRegisterTableOIScreen();
    // 461 A, the chip ranking.
    N_StatTable::vRegisterChooseTableScreen();
    // 461 B, the shareholding structure ranking.
    N_StatTable::vRegisterEquityDistributionScreen();
    // 441 B, C and D, the futures large-trader table and institutional investors screen.
    N_TableTJP::vRegisterTjpScreens();
    // Screens 280 and 281, the combined information page.
    vRegisterStockInfoPage();
    vRegisterEntry("iPQScreenMain", [](T_EntryCall&) {
        return iRunGuardedScreen("iPQScreenMain", [] {
            // The navigator's stock is read when the entry runs, not at registration. The
            // commodity is a local of this lambda, so the pointer stays good until iPQScreenMain
            // returns.
            const C_Commodity o = oPQNavigatorCommodity(rReadyScreenShuttle().m_CurStock);
            return iPQScreenMain(&o);
        });
    });
}
