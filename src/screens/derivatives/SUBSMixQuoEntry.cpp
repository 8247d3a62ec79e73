/*
 * Serves the warrant quote codes in one of two ways, chosen by bOpen: it stores a quote type and
 * hands over to the quote main screen, or it runs the comprehensive quote until that ends.
 */
#include "screens/derivatives/SUBSMixQuoEntry.h"

#include "lists/Shuttle.h"
#include "screens/derivatives/SubsMixQuoScreen.h"
#include "screens/quote/ReadWriteScreen.h"
#include "shell/ScreenCodes.h"
#include "shell/ScreenEntries.h"

namespace N_SUBS_MixQuo {

int32_t iWarrantMixQuoteScreen(C_SHUTTLE* pNavigator, int32_t iType, bool bOpen) {
    if (!bOpen) {
        // 159-161: the quote main screen shows the warrant quote (type 3).
        C_ReadWrite_SCREEN t;
        t.bSetQuoType(static_cast<uint8_t>(kWarrantQuoteType));
        return SCREEN_QUOTE_MAIN;
    }
    C_SubsMixQuoManager m(pNavigator, iType);
    return m.iRun();
}

void vRegisterWarrantMixQuoteScreen() {
    vRegisterEntry("iWarrantQuote", [](T_EntryCall& c) {
        return iRunGuardedScreen("iWarrantQuote", [&c] {
            // The null navigator is fine on this path, which never reads it.
            if (c.iArg2 == 0) return iWarrantMixQuoteScreen(nullptr, c.iArg1, false);
            return iWarrantMixQuoteScreen(&rReadyScreenShuttle(), c.iArg1, true);
        });
    });
}

}  // namespace N_SUBS_MixQuo
