#pragma once
// Keys from a script instead of a keyboard (the headless backend, end-to-end
// runs): names of the key-name table separated by commas, e.g. "1,ESC,Q,Y".
// Every key goes in as the window messages a US keyboard gives for it: the
// modifier keys going down (Shift, Ctrl, Alt), the key's key-down (the
// system form with Alt), the character it types (none with Ctrl or Alt;
// keys such as ENTER and ESC type none), then the key-ups in reverse. So
// "C_D" is Ctrl down, D down, D up, Ctrl up; "A" the unshifted key, which
// types "a"; "%" Shift and 5. "TEXT:2330" types its ASCII characters so,
// one key each, for the edit boxes.
// The messages take the window's own path: with a wake installed (the
// program's event pumps) they are delivered on the main thread by
// vDeliverScriptedKeys, which the backends' pumps call, through the screen
// window procedure, as a window backend delivers a keyboard's; without one
// (tests) at once through uPostInputMessage.
// A key goes in only when a screen waits for one with nothing queued and
// no key before it still on its way, so a script never races the program:
// a box that times out takes none. Each key is traced "[keys] NAME" when it
// is offered.
// "N:NAME" (N a digit) gives the key to screen N only; the keys after it
// wait until it is taken, so several screens follow one script in order.
// "CODE:65503" posts a key code as it is to the screen's queue (the mouse
// codes, which no keyboard gives); so do the names of codes no key gives.
// "POPUP:NAME" gives the key only to a popup window waiting for its answer
// (bOfferScriptedPopupKey); screens pass it by, and the keys after it wait.
// Once every key is taken and a screen waits for one more with its queue
// empty, "[keys-end]" is traced (once a script): the last key's work is done.
// "WAIT:3000" holds the keys after it for 3000 ms (at most 65535) from the
// moment it comes first, the screens running on: data time to arrive.
#include <string>
#include <vector>

struct T_WindowMessage;

// Replaces the script (empty: none). Unknown names are traced and skipped.
void vSetKeyScript(const std::string& sNames);
// Called by the waiting key reads: offers the next scripted key to the
// caller's screen when its queue is empty; true when a key was offered.
bool bOfferScriptedKey();
// The popup windows' waits: as bOfferScriptedKey, and also the "POPUP:" keys.
bool bOfferScriptedPopupKey();
// Keys still to come.
int iScriptedKeysLeft();

// Hands the keys offered to the main thread: pfnWake (called on the
// offering thread) wakes its event pump, which calls vDeliverScriptedKeys.
// Null: the keys go in at once on the offering thread.
void vSetScriptedKeyWake(void (*pfnWake)());
// The main thread's pump: delivers the window messages of the keys offered.
void vDeliverScriptedKeys();

// The window messages a US keyboard gives for a key code, or with bTyped
// for typing the ASCII character iCode; false when no key gives it.
bool bKeyboardMessages(int iCode, bool bTyped, std::vector<T_WindowMessage>& out);
