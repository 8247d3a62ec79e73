#pragma once
// The comprehensive trade-report screen's services in the program: the
// quote main screen's settings record, the menus, the font and list
// dialogs, the information and web pages, the typed-code entry.
void vInstallTdQuoMixingServices();
