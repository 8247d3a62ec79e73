#pragma once
// Keys from a script instead of a keyboard (the headless backend, end-to-end
// runs): names of the key-name table separated by commas, e.g. "1,ESC,Q,Y";
// "TEXT:2330" types its ASCII characters as a keyboard does (a character
// event and its key each), for the edit boxes; a name of a character key
// ("2", "A", "SPACE") goes in the same way, "A" as the unshifted key types it.
// A key goes in only when a screen waits for one with nothing queued, so a
// script never races the program: a box that times out takes none.
// "N:NAME" (N a digit) gives the key to screen N only; the keys after it
// wait until it is taken, so several screens follow one script in order.
// "CODE:65503" posts a key code that has no name (the mouse codes).
// "POPUP:NAME" gives the key only to a popup window waiting for its answer
// (bOfferScriptedPopupKey); screens pass it by, and the keys after it wait.
// "WAIT:3000" holds the keys after it for 3000 ms (at most 65535) from the
// moment it comes first, the screens running on: data time to arrive.
#include <string>

// Replaces the script (empty: none). Unknown names are traced and skipped.
void vSetKeyScript(const std::string& sNames);
// Called by the waiting key reads: posts the next scripted key to the
// caller's queue when it is empty; true when a key was posted.
bool bOfferScriptedKey();
// The popup windows' waits: as bOfferScriptedKey, and also the "POPUP:" keys.
bool bOfferScriptedPopupKey();
// Keys still to come.
int iScriptedKeysLeft();
