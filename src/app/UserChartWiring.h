#pragma once
// The user-defined indicator charts and their list screen in the program:
// the charts' formula runs over the formula templates, chart id 221, the
// list screen's entry and the chart screens' picker.
#include <memory>
#include <string>

class I_UserChartRun;

// A chart's run over the formula templates of the folder (and the search
// folders added to it).
std::unique_ptr<I_UserChartRun> pNewTemplateUserChartRun(const std::string& sFolder);
void vRegisterUserChartScreens();
