#pragma once
// The strategy runtime's template and per-stock state made of CTemplate and
// CData, and the maker the program installs.
class I_DecisionEngineMaker;

// The one maker of templates and execution states over CTemplate and CData.
I_DecisionEngineMaker& rTemplateEngineMaker();
// Installs it as the strategy runtime's maker (false: none).
void vInstallTemplateEngine(bool bInstall);
