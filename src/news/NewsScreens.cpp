/*
 * Puts the news screens into the screen registry under fixed names; both entries registered here
 * ignore their call argument and answer 1, and the history screen registers itself.
 */
#include "news/NewsScreens.h"

#include "news/HisNewsViewer.h"
#include "news/RealtimeMessage.h"
#include "news/RealtimeNewsViewer.h"
#include "shell/ScreenEntries.h"

namespace N_RealtimeNews {

void vRegisterNewsScreens() {
    vRegisterEntry("vOpenRealtimeMessageListener", [](T_EntryCall&) {
        vOpenRealtimeMessageListener();
        return 1;
    });
    vRegisterEntry("vShowRealtimeNewsViewer", [](T_EntryCall&) {
        vShowRealtimeNewsViewer();
        return 1;
    });
    N_HistoryNews::vRegisterHistoryNewsScreen();
}

}  // namespace N_RealtimeNews
