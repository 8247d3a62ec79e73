#pragma once
// The lists in the program: the one-stock chooser over the name table, the
// ledger's reminders of changed commodities, the tracking system's own-list
// editor (USERPOP2.DAT), and a trace of the history stores whose date ranges
// are not built yet. Registered after the alarms, so that a popup-alarm
// history screen, once there, keeps S_F7.
void vRegisterListsSubsystem();
