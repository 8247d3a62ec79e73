#pragma once
// A look at a grid's saved settings before any grid loads them.
class C_DataSet;

namespace N_GUI::N_Controls {

// Whether a grid loading these settings ends with any column of its own:
// one past the leader (when the settings use one) that is still offered.
bool bSavedSettingsHaveColumns(C_DataSet& ds);

}  // namespace N_GUI::N_Controls
