#include "screens/derivatives/SUBSMixQuoEntry.h"

#include "foundation/BugOut.h"
#include "screens/quote/ReadWriteScreen.h"
#include "shell/ScreenEntries.h"

namespace N_SUBS_MixQuo {

int32_t iWarrantMixQuoteScreen(T_Shuttle* /*pNavigator*/, int32_t iType, bool bOpen) {
    if (!bOpen) {
        // 159-161: the quote main screen shows the warrant quote (type 3).
        C_ReadWrite_SCREEN t;
        t.bSetQuoType(static_cast<uint8_t>(kWarrantQuoteType));
        return 144;
    }
    iBugOut(0, "%s (type %d)", kScreen162Absent, iType);
    return 144;
}

void vRegisterWarrantMixQuoteScreen() {
    vRegisterEntry("iWarrantQuote", [](T_EntryCall& c) {
        return iRunGuardedScreen("iWarrantQuote", [&c] {
            return iWarrantMixQuoteScreen(c.pNav, c.iArg1, c.iArg2 != 0);
        });
    });
}

}  // namespace N_SUBS_MixQuo
