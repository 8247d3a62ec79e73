/*
 * Tries a key against the fixed jumps, the layout keys, the single action keys and last the
 * characters that start a typed code, and the first group that takes it decides the answer. Key
 * 145, for example, returns true with iNext = 142.
 */
#include "frame/CommonScreenKeys.h"

#include "frame/KeyinID.h"
#include "frame/LayoutScenario.h"
#include "frame/WebPages.h"

namespace N_Frame {

bool bHandleCommonScreenKey(int iKey, int& iNext, I_KeyinNavigator& nav, const char* pszPreset) {
    iNext = 0;
    struct T_Jump {
        int iKey, iScreen;
    };
    static const T_Jump kJumps[] = {{145, 142}, {146, 144}, {147, 144}, {148, 147}, {149, 148},
                                    {150, 150}, {151, 172}, {152, 173}, {1174, 153}};
    for (const T_Jump& j : kJumps)
        if (iKey == j.iKey) {
            iNext = j.iScreen;
            return true;
        }
    if (iKey >= kLoadLayoutKeyFirst && iKey <= kLoadLayoutKeyLast) {
        // A failed switch leaves iNext at 0, so the caller stays on its screen.
        if (!bSwitchLayoutScenario(iKey)) return false;
        iNext = 116;
        return true;
    }
    switch (iKey) {
        case 1689: bSaveLayoutScenario(); return false;  // CA_F10: the screen stays
        case 54017: vOpenWebPage("雲梭星線上教學網頁", nullptr); return false;
        case 54018: vOpenWebPage("產品交流FB", nullptr); return false;
        case 54019: vOpenWebPage("投資筆記", nullptr); return false;
        default: break;
    }
    if ((iKey >= '0' && iKey <= '9') || iKey == '.') {
        int r;
        {
            // The inner braces end the input box's life before its result is acted on.
            C_KeyinID box;
            r = pszPreset ? box.iKeyInText(iKey, nav, T_StockInfoKeys(), pszPreset) : box.iKeyIn(iKey, nav);
        }
        // Zero or a negative result names no screen, so the typed code leads nowhere.
        if (r <= 0) return false;
        iNext = r;
        return true;
    }
    return false;
}

}  // namespace N_Frame
