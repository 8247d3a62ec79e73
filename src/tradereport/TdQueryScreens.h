#pragma once
// The query objects the trade-report main screen runs: the deal query on
// 371, the margin balance query on 372, the depository balance query on
// 373, the futures query on 374 and the combined query on 375.
namespace N_TradeReport {

void vAttachTdQueryScreens();

}  // namespace N_TradeReport
