/*
 * Puts the four analysis screens into the program by running each screen's own registration in
 * turn; a further screen would need its call here.
 */
#include "screens/analysis/AnalysisSubsystem.h"

#include "screens/analysis/LeadIndicatorScreen.h"
#include "screens/analysis/MarketAnalysisScreen.h"
#include "screens/analysis/OrderStatScreen.h"
#include "screens/analysis/SectorMoneyFlowScreen.h"

void vRegisterAnalysisSubsystem() {
    N_Analysis::vRegisterLeadIndicatorScreen();
    N_Analysis::vRegisterMarketAnalysisScreen();
    N_Analysis::vRegisterMarketOrderStatScreen();
    N_Analysis::vRegisterSectorMoneyFlowScreen();
}
