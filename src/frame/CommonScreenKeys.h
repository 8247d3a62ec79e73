#pragma once
// The keys every screen that hands on its unused keys shares: the function
// keys to the main screens, the layout-scenario keys, typed codes and the
// web-page keys.
#include <string>

namespace N_Frame {

class I_KeyinNavigator;

// True with iNext set when the key leads to another screen; false when it
// was not handled or was handled without leaving (iNext stays 0). A preset
// screen name makes a typed code resolve for that screen.
bool bHandleCommonScreenKey(int iKey, int& iNext, I_KeyinNavigator& rNavigator, const char* pszPreset);

}  // namespace N_Frame
