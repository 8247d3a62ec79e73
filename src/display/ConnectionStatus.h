#pragma once
// The connection status panel of Ctrl+A: version, station and server data,
// packet counters and the network state over the top-left of the screen,
// the bands it covered kept per screen; and the disconnect messages.
#include <string>

class C_DDrawScreen;

// Puts back earlier bands, saves the panel's area, draws the panel. With a
// text, every line but the display line is appended to it (LF ends).
void vDrawConnectionStatus(std::string* pText);
// Puts back and frees the bands saved on the caller's screen.
void vRestoreStatusScreen();
// Bands held for a screen (0, 1 or 2).
int iSavedStatusBands(const C_DDrawScreen* pScreen);
// Why the server link is down, from the session state; returns the key
// read where the message waits for one, else 0.
int vShowDisconnectReason(int iQuiet);
// Every local IPv4 address (not loopback), separated by ","; the buffer is
// left as passed when there is none.
std::string& sLocalIPList(std::string& sBuffer);
// Stand-ins of the panel's system lines.
long lFreeMemoryKB();
std::string sProgramFileName();
// 0 no network, 1 an interface other than loopback is up.
int iNetworkState();
