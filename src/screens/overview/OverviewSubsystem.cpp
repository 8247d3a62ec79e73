/*
 * Gathers the registration of the five overview screens in one call, so program start needs to
 * know just this function; a further screen adds its call here.
 */
#include "screens/overview/OverviewSubsystem.h"

#include "screens/overview/AbroadIndex.h"
#include "screens/overview/IndexesBoard.h"
#include "screens/overview/QuoInternationalScreen.h"
#include "screens/overview/SectorTrendScreen.h"
#include "screens/overview/WaveScreen.h"

void vRegisterOverviewSubsystem() {
    N_Overview::vRegisterWaveAnalysisScreen();
    N_Overview::vRegisterSectorTrendScreen();
    N_Overview::vRegisterAbroadIndexScreen();
    N_Overview::vRegisterIndexesBoardScreen();
    N_QuoInternational::vRegisterQuoInternationalScreen();
}
