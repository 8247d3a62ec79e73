#pragma once
// What the program installs and registers at start, in start-up order: the
// process-wide objects, then the services every screen reaches by name. The
// program builds them once in main(); a test builds the same ones to see
// what the running program has.
#include "app/DisplayServices.h"
#include "app/KernelQuoteSources.h"
#include "app/PriceVolumeHistory.h"
#include "app/QuoteSystem.h"
#include "app/ScreenLayerServices.h"
#include "app/SessionEntries.h"
#include "app/StockInfoPageServices.h"
#include "app/StockPageServices.h"
#include "feed/QuoteSession.h"
#include "lists/MultiListNames.h"
#include "shell/ConfigSettings.h"

#include <memory>
#include <string>
#include <vector>

// The hooks and stores the first reads of the data root need, then the
// process-wide objects (released by rProcessObjects().vReleaseAll()).
void vBuildProgramProcessObjects();

class C_ProgramParts {
public:
    // The display options are taken out of the switches.
    explicit C_ProgramParts(std::vector<std::string>& vSwitches);
    ~C_ProgramParts();
    C_ProgramParts(const C_ProgramParts&) = delete;
    C_ProgramParts& operator=(const C_ProgramParts&) = delete;

private:
    C_DisplayServices m_tDisplay;
    C_ConfigSettings m_tSettings;
    C_QuoteSessionLink m_tSession;
    C_QuoteSystem m_tSystem;
    std::unique_ptr<C_ScreenLayerServices> m_pScreenLayer;
    std::unique_ptr<C_KernelQuoteSources> m_pQuoteSources;
    std::unique_ptr<C_StockInfoPageServices> m_pPageServices;
    std::unique_ptr<C_StockPageServices> m_pStockPages;
    C_MultiUserNames m_tMultiUserNames;
    std::unique_ptr<C_PriceVolumeHistoryWiring> m_pPriceVolumeHistory;
};
