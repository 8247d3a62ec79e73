#pragma once
// The trade-report queries' keys as the market overview and analysis
// screens take them while the back office is in use: 'T' or F12 the deal
// query, Ctrl+F12 the cash, Alt+F12 the holdings, each -1 where the settings
// do not allow that query; kKeyNotTaken for another key or without the
// back office.
#include "foundation/KeyCode.h"
#include "foundation/KeyGroup.h"
#include "shell/ScreenCodes.h"
#include "shell/SystemConfig.h"

inline int iTradeReportKey(int k) {
    if (!g_tConfig.bUsedDeal) return kKeyNotTaken;
    if (k == 'T' || k == KEY_F12) return g_tConfig.bInquireDeal ? SCREEN_TRADE_REPORT : -1;
    if (k == (KEY_CTRL | KEY_F12)) return g_tConfig.bInquireCash ? SCREEN_TRADE_REPORT_CASH : -1;
    if (k == (KEY_ALT | KEY_F12)) return g_tConfig.bInquireGhr ? SCREEN_TRADE_REPORT_HOLDINGS : -1;
    return kKeyNotTaken;
}
