#include "screens/quote/QuoteSubsystem.h"

#include "display/ScreenManager.h"
#include "kernel/UpdateCounters.h"
#include "screens/quote/AdvisorPicks.h"
#include "screens/quote/HNTQuoManager.h"
#include "screens/quote/NewTradeRegistry.h"
#include "screens/quote/QuoteBase.h"
#include "screens/quote/QuoteBigTrade.h"
#include "screens/quote/QuoteBlockCommands.h"
#include "screens/quote/QuoteMain.h"
#include "shell/CycleServices.h"

#include <algorithm>

void vRegisterQuoteSubsystem() {
    vRegisterQuoteMainScreen();
    N_HNT_QUO::vRegisterHNTQuoScreen();
    // Screen 475, the advisor picks page (Alt+N on screen 144).
    N_AdvisorPicks::vRegisterAdvisorPicksScreen();
    vAddCycleHook(E_CycleHook::CONSTRUCT_END, [] { bStartNewTrade(std::max(1, g_nScreenCount)); });
    vAddCycleHook(E_CycleHook::TEARDOWN_BEGIN, [] { vEndNewTrade(); });
    vSetNewTradeChangeSource(&bTakeNewTradeChange);
    // The big-trade list's lower third shows the order-size panel of the market index.
    N_Quote::vSetOrderSizePanelMaker(&N_Quote::pMakeCommodityOrderSizePanel);
    N_Quote::vSetQuoteBlockKeys(&N_Quote::rQuoteBlockCommands());
}
