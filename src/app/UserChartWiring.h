#pragma once
// The user-defined indicator charts and their list screen in the program:
// the charts' formula runs over the formula templates, chart id 221, the
// list screen's entry and the chart screens' picker.
void vRegisterUserChartScreens();
