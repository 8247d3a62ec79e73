/*
 * Looks a pressed key up in a constant table and runs the function stored beside it. The code is
 * compared whole, modifier bits included, so a listed key pressed with one more modifier finds
 * nothing.
 */
#include "frame/ServiceKeys.h"

#include "foundation/KeyCode.h"
#include "frame/LayoutScenario.h"
#include "frame/WebPages.h"
#include "shell/ScreenEntries.h"

namespace N_Frame {

namespace {

void vRealtimeNews() { iCallService("vShowRealtimeNewsViewer", 0); }
void vIndustryOverview() { vOpenWebPage("產業總覽(加值功能)", ""); }
void vSaveLayout() { bSaveLayoutScenario(); }

const T_ServiceKey kServiceKeys[] = {
    {KEY_CTRL | 'N', "C_N", vRealtimeNews},
    {KEY_CTRL | 'I', "C_I", vIndustryOverview},
    {KEY_CTRL | KEY_ALT | KEY_F10, "CA_F10", vSaveLayout},
};

}  // namespace

const T_ServiceKey* pServiceKeys(size_t& nKeys) {
    nKeys = sizeof kServiceKeys / sizeof kServiceKeys[0];
    return kServiceKeys;
}

// The first match ends the search, so a second row with the same key would not run.
bool bRunServiceKey(int iKey) {
    for (const T_ServiceKey& t : kServiceKeys)
        if (t.iKey == iKey) {
            t.pfnRun();
            return true;
        }
    return false;
}

}  // namespace N_Frame
