#pragma once
// The query objects the trade-report main screen runs: the deal query on
// 371 and the futures query on 374; the margin, depository and combined
// queries (372, 373, 375) keep the main screen's stand-in (traced at start).
namespace N_TradeReport {

void vAttachTdQueryScreens();

}  // namespace N_TradeReport
