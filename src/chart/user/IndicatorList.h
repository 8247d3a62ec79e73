#pragma once
// The user-defined indicators as files: the definition lists of the user's
// and the published folders, the chart screens' picker, new definitions by
// number, deletion with the user's preferences, the preview, and the
// indicator list screen 323 ("自 定 指 標 編 輯 二").
#include <string>
#include <vector>

struct T_Rect;

// The definitions that load, in folder order: their paths and shown names.
void vListIndicatorDefinitions(bool bBrand, std::vector<std::string>& vPaths, std::vector<std::string>& vNames);
// The published definitions' shown names; true when there is one.
bool bListBrandIndicators(std::vector<std::string>& vNames);
// The indicator menus' formula charts: the published definitions' shown
// names, whose positions number the keys HIDE_KEY_HONGKONG0 … 99.
void vListFormulaCharts(std::vector<std::string>& vNames);
// With the brand flag and a number other than -1 the definition of that
// number; otherwise a pick list of the shown names. False when none chosen.
bool bPickIndicatorDefinition(std::string& sPath, int iNumber, bool bBrand);
// The path of definition number n ("userfma\cht\csm%03d.cht" under the root).
std::string sIndicatorDefinitionPath(int n);
// The lowest number 0-999 without a file; -1 when all exist.
int iFreeDefinitionNumber();
// The number chooser "選擇號碼": the number typed, -1 when cancelled.
int iChooseDefinitionNumber();
// Asks a free number and runs the definition editor on a new definition;
// true when it was saved.
bool bNewIndicatorDefinition();
// Removes the definition's entries under "Preference" from every
// usrChart.cfg of the tasks and of SYSTEM; only files that had one are written.
void vRemoveIndicatorPreferences(const std::string& sPath);
// Deletes the file and its preferences.
void vDeleteIndicatorDefinition(const std::string& sPath);
// The definition's item panel in the rectangle, "檔案無法讀取" when it does not load.
void vPreviewIndicatorDefinition(const std::string& sPath, const T_Rect& rRect);
// Screen 323: the next screen code.
int iIndicatorListScreen();
// Registers the entry "iUserChartIndicators".
void vRegisterIndicatorListScreen();
