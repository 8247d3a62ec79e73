#pragma once
// The home page's monthly revenue chart page and its income-statement page
// ("綜合損益表", the four newest year-to-date periods in 億), drawn from the
// buffer's newest-first records. The page object passes its row places and
// its stock header line.
#include "fundamentals/BasicRecords.h"

#include <functional>

// SALES records; none draws the empty grid and shows "無資料".
void vDrawHomeRevenueChart(const T_BAS_FIN_SOLD* p, int n, const std::function<void()>& fnHeader);
// Income statements and the financial analyses of the same quarters. Row r
// stands at fnRowY(r), -1 when it does not fit.
void vDrawHomeIncomeStatement(const T_BAS_INCOME_STAT_IFRS* p, int n, const T_BAS_FIN_ANALYSIS* pAnalysis,
                              int nAnalysis, const std::function<int(int)>& fnRowY,
                              const std::function<void()>& fnHeader);
