#pragma once
// The chip analysis thread's view of RCMDSTK.TJG: the six institutional
// tables of the recommended-stock data set, read through its reader.
#include "markets/index/ChipSources.h"

#include <memory>

std::unique_ptr<N_ApKernel::I_ChipRecommendSet> pNewRecommendSet();
// Installs it beside the chip sources already installed.
void vInstallRecommendSet();
