#pragma once
// The trade-report screens' entries in the screen loop's registry; the
// program's composition root calls it once at start.
namespace N_TradeReport {

void vRegisterTradeReportScreens();

}  // namespace N_TradeReport
