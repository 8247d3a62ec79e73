#pragma once
// The formula platform of the indicator editors: the formula selector in
// the window an editor gives, and the parameter editor over a chosen
// function's arguments.
class I_IndicatorFormulaPlatform;

// Installs the platform (done once at start).
void vInstallFormulaSelector();
// The platform itself, for tests.
I_IndicatorFormulaPlatform& rFormulaSelectorPlatform();
