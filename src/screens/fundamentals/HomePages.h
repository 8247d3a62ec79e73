#pragma once
// The page builders of the fundamentals home page, over the page view the
// home page hands them (C_BAS_HOMEPAGE's page operations call these).
#include "screens/fundamentals/HomePageView.h"

class C_ROW_BLOCK;

namespace N_HomePages {

// The overview's profile cells 0-13; false for a null code.
bool bSetProfileTexts(C_ROW_BLOCK& rBlock, const T_HomePageView& v, const char* pszCode);
// An empty or one-character text appends a blank.
void vAppendProfileText(C_ROW_BLOCK& rBlock, const char* psz, int iCell);
// Cells 11-13: the business note in rows of W / F - 8 full-width places.
bool bSetBusinessRows(C_ROW_BLOCK& rBlock, const T_HomePageView& v, const char* pszNote);

void vDrawOverview(const T_HomePageView& v);
void vDrawMonthRevenue(const T_HomePageView& v);
void vDrawDividends(const T_HomePageView& v);
void vDrawQuarterRevenue(const T_HomePageView& v);
void vDrawBalanceSheet(const T_HomePageView& v);
void vDrawFinRatios(const T_HomePageView& v);
// iMode 1 the year-to-date figures, 0 single quarters.
void vDrawCashFlow(const T_HomePageView& v, int iMode);

}  // namespace N_HomePages
