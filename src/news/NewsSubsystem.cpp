/*
 * Registers the news screens, then installs the stock news conversion.
 */
#include "news/NewsSubsystem.h"

#include "news/NewsScreens.h"
#include "news/StockNewsImport.h"

void vRegisterNewsSubsystem() {
    N_RealtimeNews::vRegisterNewsScreens();
    vInstallStockNewsConversion();
}
