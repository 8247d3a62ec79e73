#pragma once
// The chart screens in the program: screen 172 (the day chart, F8) and the
// program's services behind them (typed codes, the task state).
void vRegisterChartScreens();
