#pragma once
// The window backend's watch on its display connection. Xlib ends the
// process from inside whatever call notices a lost X connection, with the
// program's files unsaved and its threads still running; with the watch on,
// the call returns instead and the backend ends the program the orderly way.

struct SDL_Window;

using PFN_DisplayLost = void (*)(void* pContext);

// Called with a window of the backend (its display is the backend's). False
// when the window is not on X11 or the library cannot return from the loss;
// pfnLost then never runs. pfnLost runs on the thread whose Xlib call found
// the connection gone (the main thread) and must make no call to the display.
bool bWatchDisplayLoss(SDL_Window* pWindow, PFN_DisplayLost pfnLost, void* pContext);
// The socket of the window's X connection, for the main thread to sleep on
// until the server sends something; -1 when the window is not on X11.
int iDisplayConnectionFd(SDL_Window* pWindow);
