#pragma once
// The indicator menus of the day and minute chart views (INS): the menu
// texts, the formula-chart names they list, and the run that answers the
// chosen row's key code for the screen to handle as if it had been typed.
#include <functional>
#include <string>
#include <vector>

// The day view's indicator menu over the formula-chart names given (one
// HIDE_KEY_HONGKONG<n> row each, in order).
std::string sDayIndicatorMenuText(const std::vector<std::string>& vFormulaCharts);
// The minute view's: the day menu without 含鉅量 and the data-source
// submenus, with its own futures and market-index rows.
std::string sMinuteIndicatorMenuText(const std::vector<std::string>& vFormulaCharts);

// The names of the formula-chart list, installed by the program; without
// one, no names, traced once when a menu asks.
void vSetFormulaChartNames(std::function<std::vector<std::string>()> fn);
std::vector<std::string> vFormulaChartNames();

// Runs the menu text centred: the chosen row's key code, 0 when cancelled.
int iRunIndicatorMenu(const std::string& sText);
