#include "screens/tick/TickSubsystem.h"

#include "screens/quote/QuoteBlockServices.h"
#include "screens/tick/StockInfoPanel.h"
#include "screens/tick/StockTickScreen.h"
#include "screens/tick/StripTickScreen.h"

void vRegisterTickSubsystem() {
    vRegisterTickScreens();
    // Screen 158: ENTER/TAB on the index tick list 472.
    vRegisterStripTickScreen();
    N_Quote::vSetStockInfoPanel(&vDrawStockInfoPanel);
}
