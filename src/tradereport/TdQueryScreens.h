#pragma once
// The query objects the trade-report main screen runs: the deal query on
// 371, the margin balance query on 372, the depository balance query on 373
// and the futures query on 374; the combined query (375) keeps the main
// screen's stand-in (traced at start).
namespace N_TradeReport {

void vAttachTdQueryScreens();

}  // namespace N_TradeReport
