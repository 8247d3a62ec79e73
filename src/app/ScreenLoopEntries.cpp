#include "app/ScreenLoopEntries.h"

#include "app/TaskStateWiring.h"
#include "display/DDrawScreen.h"
#include "display/DrawApi.h"
#include "lists/Shuttle.h"
#include "lists/StockListFile.h"
#include "screens/quote/ReadWriteScreen.h"
#include "shell/ScreenEntries.h"

namespace {

int iCallingScreen() {
    C_DDrawScreen* p = pCurrentScreen();
    return p ? p->m_nScreen : 0;
}

// The active list again by its type: market lists take the name tables of
// this cycle, user lists read their files.
void vReloadActiveList(C_SHUTTLE& n) {
    const int32_t iType = n.rActive().m_iListType;
    n.iSetListType(iType >= 1 && iType <= 48 ? iType : 1);
}

}  // namespace

void vRegisterScreenLoopEntries() {
    vRegisterEntry("bInitNavigator", [](T_EntryCall&) {
        // An older release's single-list files become this window's lists
        // before the navigator reads them.
        C_StockListFile().vMigrateOldFiles();
        C_SHUTTLE& n = rScreenShuttle();
        n.vFreeAndReset();
        if (!n.bInit()) return 0;
        n.iSetListType(1);
        return 1;
    });
    vRegisterEntry("vDestroyNavigator", [](T_EntryCall&) {
        rScreenShuttle().vFreeAndReset();
        return 0;
    });
    // The task state restored the list type into the loop's record and the
    // kind code, the commodity and the symbol into the screen's record; the
    // navigator takes them all.
    vRegisterEntry("vLoadNavigatorLists", [](T_EntryCall& c) {
        C_SHUTTLE& n = rScreenShuttle();
        if (!bScreenShuttleReady() && !n.bInit()) return 0;
        vGiveScreenNavigatorState(rScreenTaskRecord(iCallingScreen()), c.pNav ? c.pNav->iListType : 1);
        return 1;
    });
    vRegisterEntry("vNormaliseQuoteScreenSettings", [](T_EntryCall&) {
        vNormaliseQuoteScreenSettings();
        return 1;
    });
    vRegisterEntry("vReloadStockLists", [](T_EntryCall&) {
        if (bScreenShuttleReady()) vReloadActiveList(rScreenShuttle());
        return 1;
    });
    vRegisterEntry("vFreeNavigator", [](T_EntryCall&) {
        rScreenShuttle().vFreeAndReset();
        return 0;
    });
}
