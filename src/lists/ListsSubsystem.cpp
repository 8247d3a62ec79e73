#include "lists/ListsSubsystem.h"

#include "decode/LegacyPackets.h"
#include "gui/ChooseOneStockDialog.h"
#include "lists/HistoryDateRange.h"
#include "lists/SelfGroupSetScreen.h"
#include "lists/StockChooser.h"
#include "lists/StockLedger.h"

void vRegisterListsSubsystem() {
    N_GUI::vSetChooseStockSource(&rNameTableStockSource());
    vTraceHistoryRangeAbsences();
    // The legacy handler queues each changed commodity, the first screen's
    // background step shows what reached its prices.
    vSetLegacyCommodityNotice(&vPollLegacyCommodityNotice);
    N_StockBlocks::vRegisterPop2ListEditors();
}
