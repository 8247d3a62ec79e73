#pragma once
// The names the connect step and the screen loop ask the quote-server
// session for, answered from the session link and the kernel manager the
// program has. A name the session subsystem registered itself stays its
// own; these only fill what nobody registered.
class I_SessionLink;
class I_CycleSystem;

// bRealSession: false while the session is the stand-in, whose link can
// never come up: a connect then fails at once with the link message.
void vRegisterSessionEntries(I_SessionLink& rLink, I_CycleSystem& rSystem, bool bRealSession);

// Waits for the login answer: at most 90 s, true once the session is real
// time (state 6), false when it failed (2, 3, 5, 8) or the user pressed
// ESC, which breaks the connection off (state 5).
bool bWaitForLogin(I_SessionLink& rLink);
