/*
 * Runs one visit to the fundamentals screens as a loop of choices. A kind becomes a menu index,
 * and the index opens the home page of a chosen stock, the screening, the quote window or one of
 * the tables. What a table's run returns then selects another index, brings the menu back or ends
 * the visit with a screen code for the caller. The screens share one navigator, whose list type,
 * screen code and current stock are set before control passes on. The stock chooser can be
 * replaced, and its slot is guarded by a mutex.
 */
#include "screens/fundamentals/BasTableEntry.h"

#include "display/KeyFilter.h"
#include "display/MessageBoxes.h"
#include "foundation/BugOut.h"
#include "foundation/StockInfoKeys.h"
#include "frame/FunctionMenus.h"
#include "frame/ScreenHelpers.h"
#include "frame/TaskState.h"
#include "screens/fundamentals/BasTableScreen.h"
#include "lists/Shuttle.h"
#include "lists/StockChooser.h"
#include "platform/Clock.h"
#include "screens/quote/ShuttleKeyinNavigator.h"
#include "shell/ScreenDispatch.h"
#include "shell/ScreenCodes.h"
#include "shell/ScreenEntries.h"

#include <mutex>

namespace N_TableBAS {

namespace {

std::mutex g_mxBasChooser;
// Empty means that iBasChooseStock falls back to iChooseOneStock. It is read and written under
// g_mxBasChooser.
FnBasChooseStock g_fnBasChooser;

int32_t iBasChooseStock(T_CommodityLocator& t) {
    FnBasChooseStock fn;
    {
        // The lock covers just the copy. The chooser runs after it is released, so a chooser that
        // itself calls vSetBasStockChooser does not deadlock.
        std::lock_guard<std::mutex> h(g_mxBasChooser);
        fn = g_fnBasChooser;
    }
    return fn ? fn(t) : iChooseOneStock(t, false);
}

int32_t iBasLeave(C_SHUTTLE& nav, int32_t iCode) {
    nav.iSetListType(1);
    nav.m_iScreenCode = iCode;
    return iCode;
}

// The codes the home page may pass on to the caller. With any other code left in the navigator,
// iBasHomePagePath answers 0 and the menu returns.
bool bBasHomeLeavesFor(int32_t c) {
    return c == 101 || c == 142 || c == 144 || c == 147 || c == 148 || c == 150 || c == 172 || c == 173;
}

// The home page of one chosen stock: 0 back to the function menu, else the
// next screen.
int32_t iBasHomePagePath(C_SHUTTLE& nav) {
    const int iMarket = N_Frame::iMenuListedOtcBoth();
    // Every answer other than A or B (Q, "C 上市櫃", leaving the menu) goes
    // back to the function menu: run as 284 again, the same menu would
    // never let the user out.
    if (iMarket != 'A' && iMarket != 'B') return 0;
    T_CommodityLocator t;
    if (iBasChooseStock(t) != 1) return 0;
    // Tests the prefix, not the whole code: "0050" is refused here, while "1100" passes because
    // its "00" is not at position 0.
    if (t.sGetCode().rfind("00", 0) == 0) {
        vShowStatusBox("必須選擇非基金類股票");
        N_Frame::vBeep(1000, 200);
        N_Platform::vSleep(20);
        iWaitKey();
        return 0;
    }
    nav.iSetCurStockKey(t);
    // Taken before the page runs and put back afterwards, since the page works on the same
    // navigator. A saved type above 48 is put back as 0.
    const int32_t iListType = nav.rActive().m_iListType;
    nav.m_iScreenCode = 284;
    T_EntryCall c;
    c.pszName = "iShowStockDocPage";
    c.iCode = 283;
    const C_ScreenOnTop top(c.iCode);
    int n = 0;
    // An answer of 3 shows the page again. The counter ends the loop after the 1000th such answer,
    // so the page cannot hold the user here for good.
    while (iCallService(c, 0) == 3 && ++n < 1000) {
    }
    nav.rActive().m_iListType = iListType > 48 ? 0 : iListType;
    return bBasHomeLeavesFor(nav.m_iScreenCode) ? nav.m_iScreenCode : 0;
}

}  // namespace

int32_t iBasTableCodeOfKind(int32_t iKind) {
    switch (iKind) {
    case 16: return SCREEN_FUNDAMENTALS_289;
    case 18: return SCREEN_FUNDAMENTALS_285;
    case 19: return SCREEN_FUNDAMENTALS_286;
    case 20: return SCREEN_FUNDAMENTALS_287;
    case 21: return SCREEN_FUNDAMENTALS_288;
    default: return 0;
    }
}

// For the tables the index is the screen code less 284: kind 18 gives 1 for 285, and kind 16 gives
// 5 for 289. Keep both switches in step with that sum.
int32_t iBasIndexOfKind(int32_t iKind) {
    switch (iKind) {
    case -1: return -1;
    case 16: return 5;
    case 17: return 0;
    case 18: return 1;
    case 19: return 2;
    case 20: return 3;
    case 21: return 4;
    case 22: return 6;
    default: return -2;
    }
}

void vSetBasStockChooser(FnBasChooseStock fn) {
    std::lock_guard<std::mutex> h(g_mxBasChooser);
    g_fnBasChooser = std::move(fn);
}

int32_t iTableBASMain(int32_t iKind) {
    C_SHUTTLE& nav = rReadyScreenShuttle();
    int32_t iPending = iKind;
    for (;;) {
        int32_t i = iBasIndexOfKind(iPending);
        // Index -1 asks the menu; an unknown kind becomes -1 only after that test, so it fails the
        // range check below and leaves with 101.
        if (i == -1) i = N_Frame::iMenuBasicAnalysis();
        else if (i == -2) i = -1;
        // The kind from the caller counts for the first round only; from then on the outer loop
        // asks the menu.
        iPending = -1;
        // One choice, and the choices a table's letters lead to without the menu.
        bool bMenu = false;
        while (!bMenu) {
            if (i < 0 || i > 7) return iBasLeave(nav, 101);
            if (i == 0) {
                const int32_t r = iBasHomePagePath(nav);
                if (r == 0) {
                    bMenu = true;
                    continue;
                }
                nav.iSetListType(1);
                return r;
            }
            if (i == 6) {
                if (!iCallService("bAskContinueDuringConversion", 1)) return iBasLeave(nav, 101);
                T_EntryCall c;
                c.pszName = "iFinSelfScreenMain";
                c.iCode = 272;
                nav.m_iScreenCode = 272;
                return iRunScreenEntry(c);
            }
            if (i == 7) {
                // The window's first quote block becomes the financial-expert list (type 43).
                iCallService("vSetQuoteScreenKind", 0, 43);
                return iBasLeave(nav, 144);
            }
            const int32_t iCode = 284 + i;
            nav.m_iScreenCode = iCode;
            // The window's task state records the table, so that the layout
            // restore reopens it.
            N_Frame::vRememberCurrentScreen(C_ShuttleKeyinNavigator(nav));
            int32_t r = C_TableBAS::kLeave, iNext = 101;
            {
                // The inner block destroys the table, then the on-top marker, before the result is
                // acted on. That is why r and iNext are copied out first.
                const C_ScreenOnTop top(iCode);
                const std::unique_ptr<C_TableBAS> p = pNewTableBAS(iCode);
                if (!p->bStart()) return iBasLeave(nav, 101);
                r = p->iRun();
                iNext = p->m_iNextCode;
            }
            N_Frame::vRememberCurrentScreen(C_ShuttleKeyinNavigator(nav));
            if (r == C_TableBAS::kLeave) {
                bMenu = true;
            } else if (r >= 97 && r <= 102) {
                iBugOut(0, "table_kind = %d", static_cast<int>(r - 97));
                // 97 to 102 stand for the letters A to F: C gives 99, so index 2 and screen 286,
                // without passing through the menu.
                i = r - 97;
            } else if (r == C_TableBAS::kChartChose || r == C_TableBAS::kScreenCode) {
                nav.iSetListType(1);
                nav.m_iScreenCode = iNext;
                return iNext;
            } else if (r == C_TableBAS::kLayoutSwitch) {
                return iBasLeave(nav, 116);
            } else {
                return iBasLeave(nav, 101);
            }
        }
    }
}

void vRegisterFundamentalsTables() {
    vRegisterEntry("iFundamentalsTable", [](T_EntryCall& call) {
        const int32_t iKind = call.iArg1;
        return iRunGuardedScreen("iFundamentalsTable", [iKind] { return iTableBASMain(iKind); });
    });
}

}  // namespace N_TableBAS
