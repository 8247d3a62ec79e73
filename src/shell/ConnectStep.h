#pragma once
// The step that brings a screen to the quote server: the address check,
// the link, the login, the next screen code, the name-table check and the
// bulletin shown once per file date.
#include "shell/ScreenEntries.h"

#include <cstdint>
#include <string>

// The connect step; its result is the next code in nav.iNextCode.
void vConnectToServer(T_Shuttle& nav);
// The address check after a failed reset; repeats until the address is
// usable or the user gives up. True when a login succeeded (the cycle runs
// again), false when the program must end.
bool vRecheckServerAddress();

// The address as a host-order IPv4 number; false for an empty or invalid text.
bool bParseServerAddress(const std::string& sAddress, uint32_t& dwAddress);

// True when the bulletin of the current file date was shown already; else
// false with the date ("YYYYMMDD") in sDate (empty without a bulletin).
bool bIsBulletinSeen(std::string& sDate);
// The display time in seconds, with the title in sTitle (at most 99 bytes).
int iReadBulletinTitle(std::string& sTitle);
std::string sToTwoDigitText(int i);
