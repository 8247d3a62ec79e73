#include "news/NewsScreens.h"

#include "news/RealtimeMessage.h"
#include "shell/ScreenEntries.h"

namespace N_RealtimeNews {

void vRegisterNewsScreens() {
    vRegisterEntry("vOpenRealtimeMessageListener", [](T_EntryCall&) {
        vOpenRealtimeMessageListener();
        return 1;
    });
}

}  // namespace N_RealtimeNews
