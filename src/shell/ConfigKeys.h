#pragma once
// The key catalogue of CONFIG.DAT: the rules by which the full reader and
// the node reader turn each key of section SYSTEM into its setting.
#include <string>

class C_IniRef;
struct T_MonitorLists;

// Reads every key of the full reader (stand-alone installations and the LAN
// data server) in its order. Corrections (COM, COMBK, an empty IP_ADDR or
// IP_ADDRBK) are written into the reference and reach the disk on release.
void vApplyFullConfigKeys(C_IniRef& rRef);
// Reads the keys of a LAN client's node copy by the node rules.
void vApplyNodeConfigKeys(C_IniRef& rRef);
// Reads ISFULLSCREEN and TEKGUESSBAR of APSETUP.DAT; switches screen 0 when
// the full-screen flag differs from the screen manager's mode.
void vApplyApSetupKeys(C_IniRef& rRef);

// Appends one entry per recognised MONITORSHOW entry; false when none.
bool bParseMonitorShow(const std::string& sValue, T_MonitorLists& rLists);
// The one entry ISAUTOSPLIT gives when MONITORSHOW gives none.
void vApplyAutoSplit(const std::string& sValue, T_MonitorLists& rLists);
// Seconds of the day of a time text "hh:mm[:ss]" (leading blanks and tabs
// skipped, the seconds ignored).
int iTimeTextToSeconds(const std::string& sText);
