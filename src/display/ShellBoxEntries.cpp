#include "display/ShellBoxEntries.h"

#include "display/ConnectionStatus.h"
#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "display/KeyFilter.h"
#include "display/MessageBoxes.h"
#include "display/StartScreen.h"
#include "foundation/BugOut.h"
#include "shell/ScreenEntries.h"

namespace {

void vRegisterIfAbsent(const char* pszName, T_Entry fn) {
    if (!bHasEntry(pszName)) vRegisterEntry(pszName, std::move(fn));
}

}  // namespace

void vRegisterDisplayEntries() {
    // The shell's messages are traced as well: what the user was told is
    // in the trace of a run.
    vRegisterEntry("vShowErrorMessage", [](T_EntryCall& c) {
        iBugOut(0, "[box] %s", c.sText.c_str());
        vShowErrorMessage(0, c.sText, float(c.iArg1) / 1000.0f);
        return 0;
    });
    vRegisterEntry("vMessageBoxF", [](T_EntryCall& c) {
        iBugOut(0, "[box] %s", c.sText.c_str());
        vMessageBoxF(c.iArg1, "%s", c.sText.c_str());
        return 0;
    });
    vRegisterEntry("vShowStatusBox", [](T_EntryCall& c) {
        iBugOut(0, "[status] %s", c.sText.c_str());
        vShowStatusBox(c.sText);
        return 0;
    });
    vRegisterEntry("bConfirmExit", [](T_EntryCall&) { return bConfirmExit(); });
    vRegisterEntry("bAskContinueDuringConversion", [](T_EntryCall&) { return int(bAskContinueDuringConversion()); });
    vRegisterEntry("iConfirmText", [](T_EntryCall& c) { return iConfirmText(c.sText); });
    vRegisterEntry("vPostKey", [](T_EntryCall& c) { return int(bPostKey(c.iArg1, 0)); });
    vRegisterEntry("iWaitKey", [](T_EntryCall&) { return iWaitKey(); });
    vRegisterEntry("vShowStartScreen", [](T_EntryCall&) {
        ::vShowStartScreen();
        vFlushScreen();
        return 0;
    });
    vRegisterEntry("vShowDisconnectReason", [](T_EntryCall& c) { return vShowDisconnectReason(c.iArg1); });
    // Until the menus subsystem registers its main function menu, the menu
    // is a key read: the keys of the menu still work.
    vRegisterIfAbsent("iMainFunctionMenu", [](T_EntryCall&) {
        vShowStatusBox("主選單: Q 離開");
        return iWaitKey();
    });
}
