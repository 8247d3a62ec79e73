#pragma once
// Stand-in for the trace viewer window: a Unix datagram socket at a per-user
// path. A trace line is one datagram: wParam, dwData and cbData as 32-bit
// little-endian words, then cbData bytes (the line with its NUL). Lines are
// dropped when nobody listens, and the sender never blocks.
#include <cstdint>
#include <string>

namespace N_Platform {

// The socket path: the setting when given, else $TWQUOTE_BUGOUT, else
// $XDG_RUNTIME_DIR/BugOut, else BugOut in a 0700 folder of this user under
// the temporary folder.
std::string sTraceSocketPath();
void vSetTraceSocketPath(const std::string& sPath);  // empty: back to default

// Cheap test whether a viewer may be listening (the socket exists): no system
// call as a rule; the socket is looked for again a quarter second after the
// last look, and at once after this process opens or closes a listener.
bool bTraceViewerPresent();

// Sends one datagram. 1 when it was delivered, 0 when no viewer listens or
// its queue is full.
int iSendTrace(uint32_t wParam, uint32_t dwData, const void* pData, uint32_t cbData);

struct T_TraceMessage {
    uint32_t wParam = 0;
    uint32_t dwData = 0;
    uint32_t cbData = 0;
    std::string sData;  // cbData bytes as sent
};

// The viewer's side. Creates the folder (0700) when it is the default one,
// replaces a stale socket, binds; returns the descriptor or -1.
int iOpenTraceListener(const std::string& sPath);
// Waits up to iTimeoutMs (-1 for ever) for one message.
bool bReadTraceMessage(int fd, T_TraceMessage& msg, int iTimeoutMs);
void vCloseTraceListener(int fd, const std::string& sPath);

// An in-process listener that receives every line as it is sent, none
// dropped: a reader that must see each line (a test) cannot rely on the
// socket, whose short queue drops lines while its reader is not scheduled.
// While a tap is set a viewer counts as present. vSetTraceTap(nullptr, …)
// returns only once no call of the old tap is running. The tap must not
// trace itself.
using T_TraceTap = void (*)(void* pContext, const T_TraceMessage& msg);
void vSetTraceTap(T_TraceTap pfnTap, void* pContext);

}  // namespace N_Platform
